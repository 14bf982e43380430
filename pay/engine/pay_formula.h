#pragma once

#include "pay/engine/pay_state.h"

#include <QString>
#include <functional>
#include <stdexcept>

// The formula language of earnings rules: item codes ("S01"), numbers with a decimal comma
// ("0,125"), the employee's children ("#C"), parentheses and the four operations, evaluated as
// ordinary arithmetic (left to right, "*" and "/" before "+" and "-"), every step in cents.
namespace pay {

// Positions 1 to 99 hold a formula; a longer one is refused, never cut.
constexpr int kFormulaMaxLength = 99;

// A formula that cannot be given a value: it refers to itself through other items, it is longer
// than the language allows, or its operands and signs do not form an expression. The text is the
// message for the user.
class FormulaError : public std::runtime_error {
public:
    explicit FormulaError(const QString &text);
    QString text() const { return text_; }
    // The earnings item whose formula failed; empty until the amount routine names it.
    QString item() const { return item_; }
    void setItem(const QString &code) { item_ = code; }
    // The text with the item it belongs to.
    QString message() const;

private:
    QString text_;
    QString item_;
};

// The message of a formula longer than kFormulaMaxLength.
QString FormulaTooLongText();

// The value of a formula with code values from `codeValue` and `children` for "#C". The text is
// read as EvaluatePayFormula reads it (upper-cased first). Throws FormulaError.
using FormulaCodeValue = std::function<double(const QString &code)>;
double EvaluateFormulaText(const QString &formula, const FormulaCodeValue &codeValue,
                           double children);

// The formula box's check of a formula against the codes of its list (entries from 1 on: the
// code padded to five characters, then its description). On a fault returns false with its
// message and the 1-based position of the character at fault; a blank formula returns false and
// leaves both alone. Formula is upper-cased in place.
bool ValidatePayFormula(QString &Formula, QString &ErrorText, int &ErrorPosition,
                        const FormulaCodeList &CodeList);

} // namespace pay
