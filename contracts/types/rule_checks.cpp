/*
 * Checks the row a contract-type tab is about to save and returns the first rule it breaks: a
 * Greek message, the control to focus and, for a formula, a character position. CheckRelationRules
 * picks one tab check by input.tab. Each check reads cells through Rows: the grid's last row is
 * the one being saved, and for a new validity the row above it is the one being closed. Every
 * check stops at its first failure. FormulaCodesOf turns the formula box's combo items into the
 * code list that the earnings check hands to the formula validator.
 */
#include "contracts/types/rule_checks.h"

#include "common/money.h"
#include "common/values.h"
#include "pay/engine/pay_formula.h"
#include "shell/controls/array_grid.h"

#include <QComboBox>

namespace contracts {

namespace {

const QString kEndDate =
    QStringLiteral("Προσοχή! Μη αποδεκτή Ημ/νία Λήξης Ισχύος. Παρακαλώ διορθώστε");
const QString kStartDate =
    QStringLiteral("Προσοχή! Μη αποδεκτή Ημ/νία Έναρξης Ισχύος. Παρακαλώ διορθώστε");
const QString kOrderNo =
    QStringLiteral("Προσοχή! Μη αποδεκτός Α/Α Ταξινόμησης. Παρακαλώ διορθώστε");

// The cells of the two rows a save reads: the last row (saved) and the one before it (closed by
// a new validity). No value outside the array.
class Rows {
public:
    explicit Rows(const shell::ArrayGridModel *rows) : rows_(rows) {}
    db::Value Saved(int cell) const { return At(cell, 1); }
    db::Value Closing(int cell) const { return At(cell, 2); }

private:
    // fromEnd counts back from the row count, so 1 is the last row and 2 the row above it. With no
    // array, every cell comes back as an empty value.
    db::Value At(int cell, int fromEnd) const
    {
        if (!rows_)
            return db::Value();
        return db::Value::fromVariant(rows_->Cell(cell, rows_->RowCount() - fromEnd));
    }
    const shell::ArrayGridModel *rows_;
};

// Only an empty text or exactly "0" fails, so a text such as "00" passes.
bool IsEmptyOrZero(const db::Value &cell)
{
    const QString text = ValueText(cell);
    return text.isEmpty() || text == QLatin1String("0");
}

RuleCheckFailure Fail(const QString &message, RuleFocus focus)
{
    return RuleCheckFailure{message, focus, -1};
}

// An in-place edit checks only the name. Otherwise the closed row must have its end date in cell
// 8, and the saved row's cell 1 must read as a number.
std::optional<RuleCheckFailure> CheckGeneral(const RuleChecksInput &input, const Rows &rows)
{
    if (input.inPlace) {
        if (input.relationName.trimmed().isEmpty())
            return Fail(QStringLiteral("Λανθασμένη Περιγραφή Σύμβασης. Παρακαλώ διορθώστε"),
                        RuleFocus::Name);
        return std::nullopt;
    }
    if (!IsDate(rows.Closing(8)))
        return Fail(kEndDate, RuleFocus::CeilingsGrid);
    if (!IsNumeric(rows.Saved(1)))
        return Fail(QStringLiteral("Προσοχή! Τα ποσά στην τελευταία γραμμή του πίνακα δεν είναι "
                                   "Αποδεκτά. Παρακαλώ διορθώστε."),
                    RuleFocus::CeilingsGrid);
    return std::nullopt;
}

std::optional<RuleCheckFailure> CheckPayOut(const RuleChecksInput &input, const Rows &rows)
{
    const RuleFocus grid = RuleFocus::PayOutGrid;
    // The closing row's end date (cell 7) is checked only for a new validity, when the item is
    // neither new nor edited in place. The cells follow the deduction layout of rule_grids.cpp: 1
    // kind, 2 order, 3 and 4 the two percentages, 6 start.
    if (!input.newItem && !input.inPlace && !IsDate(rows.Closing(7)))
        return Fail(kEndDate, grid);
    if (IsEmptyOrZero(rows.Saved(1)))
        return Fail(QStringLiteral("Προσοχή! Μη αποδεκτή Περιγραφή Κράτησης. Παρακαλώ διορθώστε"),
                    grid);
    if (IsEmptyOrZero(rows.Saved(2)))
        return Fail(kOrderNo, grid);
    // An unreadable percentage counts as 0. For example, 60 and 40 sum to 100 and fail, while 60
    // and 39.99 sum to 99.99 and pass.
    const double percents =
        ComputeDouble(NumericValue(rows.Saved(3)).value_or(0), QStringLiteral("+"),
                      NumericValue(rows.Saved(4)).value_or(0));
    if (percents > 99.99)
        return Fail(QStringLiteral("Προσοχή! Το άθροισμα των ποσοστών Κρατήσεων δεν μπορούν να "
                                   "ξεπερνούν το 99.99%. Παρακαλώ διορθώστε"),
                    grid);
    if (!IsDate(rows.Saved(6)))
        return Fail(kStartDate, grid);
    return std::nullopt;
}

std::optional<RuleCheckFailure> CheckPayIn(const RuleChecksInput &input, const Rows &rows)
{
    const RuleFocus grid = RuleFocus::PayInGrid;
    // Same new-validity-only end check as deductions, using the earnings layout: 5 end, 2 item, 3
    // order, 4 start.
    if (!input.newItem && !input.inPlace && !IsDate(rows.Closing(5)))
        return Fail(kEndDate, grid);
    if (IsEmptyOrZero(rows.Saved(2)))
        return Fail(QStringLiteral("Προσοχή! Μη αποδεκτή Περιγραφή Αμοιβής. Παρακαλώ διορθώστε"),
                    grid);
    if (IsEmptyOrZero(rows.Saved(3)))
        return Fail(kOrderNo, grid);
    if (!IsDate(rows.Saved(4)))
        return Fail(kStartDate, grid);
    // The formula is validated only while its box is ticked; an unticked box passes once the row
    // checks pass.
    if (!input.parserTicked)
        return std::nullopt;

    // The formula is passed as a local copy, and reason and position receive the validator's
    // explanation and place. A true result means the formula is accepted.
    QString formula = input.parserText;
    QString reason;
    int position = 0;
    if (pay::ValidatePayFormula(formula, reason, position, input.codes))
        return std::nullopt;
    // The validator's position is treated as 1-based and turned 0-based for selectStart. For
    // example, 5 selects from character 4, while 0 or less gives -1, meaning no selection.
    return RuleCheckFailure{
        QStringLiteral("Προσοχή! Ο Τύπος που έχετε συμπληρώσει επιστρέφει λάθος αποτέλεσμα.\n") +
            reason + QStringLiteral("\n\nΠαρακαλώ διορθώστε."),
        RuleFocus::Formula, position >= 1 ? position - 1 : -1};
}

} // namespace

std::optional<RuleCheckFailure> CheckRelationRules(const RuleChecksInput &input)
{
    const Rows rows(input.rows);
    switch (input.tab) {
    case 0:
        return CheckGeneral(input, rows);
    case 1:
        return CheckPayOut(input, rows);
    case 2:
        return CheckPayIn(input, rows);
    default:
        return std::nullopt;
    }
}

pay::FormulaCodeList FormulaCodesOf(const QComboBox &codes)
{
    pay::FormulaCodeList list;
    // Each combo item becomes a pair of its text and its item data read as a 64-bit integer. Item
    // data that cannot convert gives 0.
    for (int i = 0; i < codes.count(); ++i)
        list.push_back({codes.itemText(i), codes.itemData(i).toLongLong()});
    return list;
}

} // namespace contracts
