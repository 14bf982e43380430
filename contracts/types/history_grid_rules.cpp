/*
 * Gates typing in the ceilings history grid in three steps: BeforeEdit decides whether a cell may
 * be opened, BeforeTake checks and reshapes the typed value, and AfterTake fills the cells that
 * depend on it. Wire must run first to hang these on the array's hooks. All three treat every row
 * but the last as stored (StoredRows is RowCount - 1) and the last as the new one. Typing an end
 * date on the newest stored row unlocks the new row, which starts the day after. Every outcome
 * reaches the tab only through the RuleTabHost.
 */
#include "contracts/types/history_grid_rules.h"

#include "common/money.h"
#include "common/texts.h"
#include "common/values.h"
#include "contracts/types/relation_stores.h"
#include "contracts/types/type_values.h"

namespace contracts {

namespace {

using internal::ValueOf;

using Take = shell::ArrayGridModel::Take;

} // namespace

QString EnterEndDateText()
{
    return QStringLiteral("Παρακαλώ εισάγετε την Ημερομηνία Λήξης Ισχύος στην τελευταία "
                          "συμπληρωμένη εγγραφή του παραπάνω πίνακα.");
}

CeilingsGridRules::CeilingsGridRules(shell::ArrayGridModel &array, RuleTabHost &host)
    : array_(array), host_(host)
{
}

// The hooks capture `this`, so this object must outlive the array's use of them.
void CeilingsGridRules::Wire()
{
    array_.SetBeforeEdit([this](int row, int cell) { return BeforeEdit(row, cell); });
    array_.SetBeforeTake([this](int row, int cell, QVariant &value, const QVariant &old) {
        return BeforeTake(row, cell, value, old);
    });
    array_.SetAfterTake([this](int row, int cell) { AfterTake(row, cell); });
}

// With three rows, stored is 2: row 1 may open only its end date, row 0 opens nothing, and row 2
// opens its amount cells once row 1 has an end.
bool CeilingsGridRules::BeforeEdit(int row, int cell)
{
    const int stored = StoredRows();
    if (row < stored) {
        // On the newest stored row, only the end date can be opened, and any earlier error is
        // cleared.
        if (row == stored - 1 && cell == kCeilingValidTo) {
            host_.ShowError(QString(), false);
            return true;
        }
        host_.ShowError(QStringLiteral("Δεν μπορείτε να τροποποιήσετε αυτή τη τιμή. Μόνο αλλαγή "
                                       "της 'Ημ/νίας Λήξης Ισχύος' μπορείτε να κάνετε σε αυτή τη "
                                       "γραμμή."),
                        true);
        return false;
    }
    // On the new row, cells at or past kCeilingValidFrom are refused, because the dates there are
    // set by the rules.
    if (cell >= kCeilingValidFrom) {
        host_.ShowError(QStringLiteral("Δεν μπορείτε να τροποποιήσετε αυτή τη τιμή. Μόνο αλλαγή "
                                       "των 'Ποσών' μπορείτε να κάνετε σε αυτή τη γραμμή."),
                        true);
        return false;
    }
    // Until the newest stored row has a valid end date, the new row stays locked and save stays
    // off.
    const std::optional<QDate> start = NewRowStart(array_);
    if (!start) {
        host_.ShowError(QStringLiteral("Δεν μπορείτε να τροποποιήσετε αυτή την γραμμή ακόμα. "
                                       "Πρέπει να εισάγετε 'Ημ/νία Λήξης Ισχύος' για την "
                                       "παραπάνω γραμμή."),
                        true);
        host_.EnableSave(false);
        return false;
    }
    // A row closed before this edit began has its end already: the new row starts after it.
    array_.SetCell(kCeilingValidFrom, row, *start);
    host_.EnableSave(true);
    return true;
}

// Answers with Take (keep the value as now set), Restore (return to the old value) or Refuse.
Take CeilingsGridRules::BeforeTake(int row, int cell, QVariant &value, const QVariant &old)
{
    (void)old;
    const int stored = StoredRows();
    if (row < stored) {
        // On a stored row, a change to any cell but the end date is undone.
        if (cell != kCeilingValidTo)
            return Take::Restore;
        const db::Value typed = ValueOf(value);
        // A blank end date is kept as empty text and unticks expired; save is left as it was.
        if (ValueText(typed).trimmed().isEmpty()) {
            array_.SetCell(kCeilingExpired, row, false);
            host_.Instruct(EnterEndDateText());
            value = QString();
            return Take::Take;
        }
        // Text that is not a date is undone, and save is turned off.
        const std::optional<QDate> end = DateValue(typed);
        if (!end) {
            array_.SetCell(kCeilingExpired, row, false);
            host_.Instruct(EnterEndDateText());
            host_.EnableSave(false);
            return Take::Restore;
        }
        // The end must fall strictly after the start, so an end on the start day itself is
        // refused.
        if (DateKey(*end) <= DateKey(ValueOf(array_.Cell(kCeilingValidFrom, row)))) {
            host_.ShowError(QStringLiteral("Προσοχή! Η 'Ημ/νία Λήξης Ισχύος' δεν μπορεί να είναι "
                                           "μικρότερή ή ίση από την 'Ημ/νία Έναρξης Ισχύος'. "
                                           "Παρακαλώ Διορθώστε."),
                            true);
            host_.EnableSave(false);
            return Take::Restore;
        }
        // Stores the parsed date, not the typed text.
        value = *end;
        // Expired is ticked when the end is today or earlier.
        array_.SetCell(kCeilingExpired, row, DateKey(*end) <= DateKey(host_.Today()));
        host_.Instruct(QStringLiteral("Παρακαλώ συμπληρώστε τα νέα στοιχεία των Ανώτατων Ορίων "
                                      "στην τελευταία κενή γραμμή της παραπάνω λίστας."));
        host_.EnableSave(true);
        return Take::Take;
    }

    if (cell >= kCeilingValidFrom) {
        host_.ShowError(QStringLiteral("Δεν μπορείτε να τροποποιήσετε αυτή τη τιμή. Μόνο αλλαγή "
                                       "των 'Ποσών' μπορείτε να κάνετε σε αυτή τη γραμμή."),
                        true);
        return Take::Refuse;
    }
    if (cell == kCeilingConst) {
        value = shell::IsTicked(value);
        return Take::Take;
    }
    const db::Value typed = ValueOf(value);
    const std::optional<double> number = NumericValue(typed);
    // A blank or negative amount becomes 0 without an error, so typing -5 stores 0.
    if (ValueText(typed).trimmed().isEmpty() || (number && *number < 0)) {
        value = 0.0;
        host_.ShowError(QString(), false);
    } else if (number) {
        // Every cell but the tick is an amount, kept to the cent it shows.
        value = RoundedToCents(*number);
        host_.ShowError(QString(), false);
    } else {
        // Text that is not a number is also taken as 0, but it shows a steady, non-blinking error.
        value = 0.0;
        host_.ShowError(QStringLiteral("Προσοχή! Η τιμή που εισάγατε δεν είναι αποδεκτή. "
                                       "Παρακαλώ διορθώστε."),
                        false);
    }
    return Take::Take;
}

// Works on a stored row's end date and on the new row's monthly amounts.
void CeilingsGridRules::AfterTake(int row, int cell)
{
    const int stored = StoredRows();
    if (row < stored) {
        const int next = row + 1;
        if (const std::optional<QDate> end =
                DateValue(ValueOf(array_.Cell(kCeilingValidTo, row)))) {
            array_.SetCell(kCeilingValidFrom, next, end->addDays(1));
            host_.EnableSave(true);
        } else {
            // Relies on the cells from kCeilingMaxAmnt to kCeilingConstAmnt lying next to each
            // other; each is zeroed on the new row.
            for (int amount = kCeilingMaxAmnt; amount <= kCeilingConstAmnt; ++amount)
                array_.SetCell(amount, next, 0);
            array_.SetCell(kCeilingValidFrom, next, QString());
            host_.EnableSave(false);
        }
        array_.Refresh();
        host_.GoToRow(next, kCeilingMaxAmnt);
        return;
    }
    // Each daily ceiling is its monthly one divided by 25, so a monthly 2500 gives a daily 100.
    const auto daily = [this, row](int monthly, int dailyCell) {
        array_.SetCell(dailyCell, row,
                       ComputeDouble(ValueOf(array_.Cell(monthly, row)), QStringLiteral("/"), 25));
        array_.Refresh();
    };
    if (cell == kCeilingMaxAmnt)
        daily(kCeilingMaxAmnt, kCeilingMaxDaily);
    else if (cell == kCeilingMaxAmntNew)
        daily(kCeilingMaxAmntNew, kCeilingMaxDailyNew);
}

std::optional<QDate> CeilingsGridRules::NewRowStart(const shell::ArrayGridModel &array)
{
    // The row before the last one; with fewer than two rows there is no stored row, so nothing is
    // returned.
    const int newest = array.RowCount() - 2;
    if (newest < 0)
        return std::nullopt;
    const std::optional<QDate> end = DateValue(ValueOf(array.Cell(kCeilingValidTo, newest)));
    if (!end)
        return std::nullopt;
    return end->addDays(1);
}

} // namespace contracts
