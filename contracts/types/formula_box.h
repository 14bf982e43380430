#pragma once

// The work behind the formula box of an earnings rule: putting a code or sign into the formula
// and the trial of the way of computation.

#include "pay/engine/pay_state.h"

#include <QString>
#include <optional>

namespace contracts {

struct FormulaInsertion {
    QString text;
    int cursor = 0; // after the formula's last character
    // A code already in the formula: nothing was put in.
    bool refused = false;
};

// Puts the trimmed `selection` into `formula` where the cursor stands: after it at its end,
// before it at its start, else between. A code (a selection with an "S") goes in once per
// formula. Nothing for a blank selection.
std::optional<FormulaInsertion> InsertIntoFormula(const QString &formula, int cursor,
                                                  const QString &selection);

// The message of a code put into a formula a second time.
QString CodeTwiceText(const QString &selection);

// The trial of a way of computation: the fixed amount plus the formula's value, every code of
// the formula valued in test mode from the rules `codes` lists; a table is never valued.
struct FormulaTrial {
    bool valid = true;
    QString error; // the check's reason when the formula is not valid
    int errorPosition = 0;
    double amount = 0;  // 'Ποσό'
    double formula = 0; // 'Τύπος'
    double total = 0;
};

// `amount` and `formula` are given when their boxes are ticked. The engine's earnings lines are
// emptied first, whatever follows. Throws pay::FormulaError for a formula that leads back to
// itself.
FormulaTrial TryComputation(pay::PayEngine &engine, std::optional<double> amount,
                            std::optional<QString> formula, const pay::FormulaCodeList &codes);

// The two lines the trial shows: the total, and the amount and formula apart.
QString TrialTotalText(const FormulaTrial &trial);
QString TrialAnalysisText(const FormulaTrial &trial);

} // namespace contracts
