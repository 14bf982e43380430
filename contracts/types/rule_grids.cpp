/*
 * Decides which cells of the earnings and deductions history grids a user may edit, and what each
 * typed value becomes. RuleGridRules::Wire hooks three callbacks into the array. BeforeEdit
 * decides whether a cell may open, BeforeTake checks and rewrites the typed value and returns a
 * Take verdict, and AfterTake fills the cells that depend on it. Every callback branches on
 * context_.edit(): a new item, an in-place change, or a new validity that closes the row above the
 * last and opens the last. The host shows errors and instructions and enables save, while the
 * record list of stored items supplies order numbers and duplicate checks.
 */
#include "contracts/types/rule_grids.h"

#include "common/money.h"
#include "common/sql_literals.h"
#include "common/texts.h"
#include "common/values.h"
#include "contracts/types/relation_stores.h"
#include "contracts/types/rule_writes.h"
#include "contracts/types/type_values.h"
#include "platform/locale/regional.h"
#include "shell/controls/record_list.h"

namespace contracts {

namespace {

using internal::ValueOf;

using Take = shell::ArrayGridModel::Take;

// Earnings cells.
enum PayInCell { kInId, kInCode, kInItem, kInOrder, kInFrom, kInTo, kInExpired };
// Deduction cells.
enum PayOutCell {
    // The enumerators are cell indices, so their order matters. Loops run from kOutOrder to kOutTo
    // and to kOutExtraRow, and rule_checks.cpp reads deduction cells by these same positions.
    kOutId,
    kOutKind,
    kOutOrder,
    kOutMaster,
    kOutClient,
    kOutAmnt,
    kOutFrom,
    kOutTo,
    kOutExpired,
    kOutFictitious,
    kOutKad,
    kOutSpeciality,
    kOutCoverPack,
    kOutExtraRow,
};

// Messages shared by the earnings and deductions checks below.
const QString kNotAcceptable =
    QStringLiteral("Προσοχή! Η τιμή που εισάγατε δεν είναι αποδεκτή. Παρακαλώ διορθώστε.");
const QString kOrderRefused =
    QStringLiteral("Προσοχή! O Α/Α που εισάγατε δεν είναι αποδεκτός. Παρακαλώ διορθώστε.");
const QString kEndNotAfterStart =
    QStringLiteral("Προσοχή! Η 'Ημ/νία Λήξης Ισχύος' δεν μπορεί να είναι μικρότερή ή ίση από την "
                   "'Ημ/νία Έναρξης Ισχύος'. Παρακαλώ Διορθώστε.");
const QString kStartNotBeforeEnd =
    QStringLiteral("Προσοχή! Η 'Ημ/νία Έναρξης Ισχύος' δεν μπορεί να είναι μεγαλύτερη ή ίση από "
                   "την 'Ημ/νία Λήξης Ισχύος'. Παρακαλώ Διορθώστε.");
const QString kEnterStart =
    QStringLiteral("Παρακαλώ εισάγετε την Ημερομηνία Έναρξης Ισχύος στην τελευταία συμπληρωμένη "
                   "εγγραφή του παραπάνω πίνακα.");
const QString kNewPayIn = QStringLiteral("Παρακαλώ εισάγετε τα στοιχεία της Νεας Αμοιβής στην "
                                         "κενή γραμμή του παραπάνω πίνακα.(Περιγραφή κλπ)");
const QString kStartRefused =
    QStringLiteral("Προσοχή! Η Ημ/νία Έναρξης που εισάγατε δεν είναι αποδεκτή. Παρακαλώ "
                   "διορθώστε.");
const QString kStartAfterToday =
    QStringLiteral("Προσοχή! Η Ημ/νία Έναρξης που εισάγατε δεν είναι αποδεκτή. Δεν μπορεί να "
                   "είναι μεγαλύτερη από τη Σημερινή. Παρακαλώ διορθώστε.");

// The grid text is trimmed, so a cell holding only spaces counts as blank.
bool Blank(const QVariant &value)
{
    return shell::GridCellText(value).trimmed().isEmpty();
}

// "0" counts as empty after trimming, but "0.0" or "00" do not.
bool BlankOrZero(const QString &text)
{
    return text.trimmed().isEmpty() || text.trimmed() == QLatin1String("0");
}

// bound is the highest order accepted, and it is shown to the user in the message.
QString OrderTooHigh(int bound)
{
    return QStringLiteral("Προσοχή! O Α/Α που εισάγατε δεν μπορεί να είναι μεγαλύτερος του (") +
           QString::number(bound) + QStringLiteral("). Παρακαλώ διορθώστε.");
}

// A warning, not a refusal: the typed order is accepted, but it will reorder the items named by
// items.
QString OrderMoves(const QVariant &value, const QString &items)
{
    return QStringLiteral("O Α/Α που εισάγατε (") + shell::GridCellText(value) +
           QStringLiteral(") θα τροποποιήσει την ταξινόμιση των ") + items + QStringLiteral(".");
}

} // namespace

// --- Shared steps ----------------------------------------------------------------------------

RuleGridRules::RuleGridRules(shell::ArrayGridModel &array, RuleTabHost &host,
                             RuleGridContext context)
    : array_(array), host_(host), context_(std::move(context))
{
}

void RuleGridRules::Wire()
{
    // Each lambda captures this, so this rules object must outlive the array's callbacks.
    array_.SetBeforeEdit([this](int row, int cell) { return BeforeEdit(row, cell); });
    array_.SetBeforeTake([this](int row, int cell, QVariant &value, const QVariant &old) {
        return BeforeTake(row, cell, value, old);
    });
    array_.SetAfterTake([this](int row, int cell) { AfterTake(row, cell); });
}

db::Value RuleGridRules::At(int cell, int row) const
{
    return ValueOf(array_.Cell(cell, row));
}

QString RuleGridRules::ShownText(int cell, const QVariant &value) const
{
    // A cell index inside the column list is rendered with that column's display rules. Any other
    // index falls back to the raw cell text.
    const auto &columns = array_.Columns();
    if (cell >= 0 && cell < int(columns.size()))
        return shell::GridShownText(columns[cell], value);
    return shell::GridCellText(value);
}

QString RuleGridRules::ShownText(int cell, int row) const
{
    return ShownText(cell, array_.Cell(cell, row));
}

// Reads OrderNo of the list's last record and caches it in the shared *maxOrderNo, which other
// checks read directly. An empty list leaves the cached value as it was. The value is narrowed to
// 16 bits.
int RuleGridRules::HighestListedOrder()
{
    const shell::RecordList &list = *context_.list;
    if (!list.IsEmpty())
        *context_.maxOrderNo =
            std::int16_t(list.Value(list.RecordCount() - 1, QStringLiteral("OrderNo")).toInt());
    return *context_.maxOrderNo;
}

// Duplicates are found by exact, case-sensitive comparison of the shown description with each
// stored record's Description.
bool RuleGridRules::Listed(const QString &description) const
{
    const shell::RecordList &list = *context_.list;
    for (int row = 0; row < list.RecordCount(); ++row)
        if (list.Value(row, QStringLiteral("Description")).toString() == description)
            return true;
    return false;
}

// Returns the stored order of the record being changed, found by changedRowId. It is 0 when the
// record is not listed, so any typed order then counts as a move.
int RuleGridRules::StoredOrder() const
{
    const shell::RecordList &list = *context_.list;
    const int row = list.FindRow(QStringLiteral("ID"), context_.changedRowId());
    return row < 0 ? 0 : int(list.Value(row, QStringLiteral("OrderNo")).toInt());
}

// Returns false so that BeforeEdit can return the refusal directly. BeforeTake callers ignore the
// result and return their own verdict.
bool RuleGridRules::Refuse(const QString &text)
{
    host_.ShowError(text, true);
    return false;
}

bool RuleGridRules::NotLaterThanToday(const QDate &date) const
{
    // Compares date keys, so a date equal to today counts as not later.
    return DateKey(date) <= DateKey(host_.Today());
}

bool RuleGridRules::ClosingRowEdit(int row, int cell, int toCell)
{
    // Under a new validity, only the end-date cell of the row just above the last may change.
    // Opening that cell clears any error.
    if (row == LastRow() - 1 && cell == toCell) {
        host_.ShowError(QString(), false);
        return true;
    }
    return Refuse(QStringLiteral("Δεν μπορείτε να τροποποιήσετε αυτή τη τιμή. Μόνο αλλαγή "
                                 "της 'Ημ/νίας Λήξης Ισχύος' μπορείτε να κάνετε στην "
                                 "τελευταία γραμμή."));
}

// Handles a start date changed in place. An unreadable date unticks expired, asks for a start date
// and blocks save. A start on or after an existing end date is refused. Both cases return
// RestoreInEdit.
Take RuleGridRules::TakeStartInPlace(int row, QVariant &value, int toCell, int expiredCell)
{
    const std::optional<QDate> start = DateValue(ValueOf(value));
    if (!start) {
        array_.SetCell(expiredCell, row, false);
        host_.Instruct(kEnterStart);
        host_.ShowError(QString(), false);
        host_.EnableSave(false);
        return Take::RestoreInEdit;
    }
    if (IsDate(At(toCell, row)) && DateKey(*start) >= DateKey(At(toCell, row))) {
        Refuse(kStartNotBeforeEnd);
        host_.EnableSave(false);
        return Take::RestoreInEdit;
    }
    // The parsed QDate replaces the typed value, so the cell holds a date rather than text.
    value = *start;
    host_.EnableSave(true);
    return Take::Take;
}

// End-date check shared by earnings and deductions. The end must be strictly after the row's
// start, so an end equal to the start is refused.
Take RuleGridRules::TakeEndDate(int row, QVariant &value, int fromCell, int expiredCell,
                                const QString &notAfterStart)
{
    const std::optional<QDate> end = DateValue(ValueOf(value));
    if (!end) {
        array_.SetCell(expiredCell, row, false);
        host_.Instruct(EnterEndDateText());
        host_.ShowError(QString(), false);
        host_.EnableSave(false);
        return Take::RestoreInEdit;
    }
    if (DateKey(*end) <= DateKey(At(fromCell, row))) {
        Refuse(notAfterStart);
        host_.EnableSave(false);
        return Take::RestoreInEdit;
    }
    value = *end;
    // The expired tick follows the end date: it is set when the end is today or earlier and
    // cleared when the end lies ahead.
    array_.SetCell(expiredCell, row, NotLaterThanToday(*end));
    host_.EnableSave(true);
    return Take::Take;
}

// --- Earnings --------------------------------------------------------------------------------

bool PayInGridRules::BeforeEdit(int row, int cell)
{
    // In place, the code and item stay fixed. The expired tick may change only once the row's end
    // date is today or earlier.
    switch (context_.edit()) {
    case RuleEdit::InPlace:
        if (cell == kInCode || cell == kInItem)
            return Refuse(QStringLiteral("Δεν μπορείτε να τροποποιήσετε αυτή τη τιμή. Μόνο αλλαγή "
                                         "του Α/Α και Ημ/νίας Λήξης μπορείτε να κάνετε."));
        if (cell == kInExpired) {
            const std::optional<QDate> end = DateValue(At(kInTo, row));
            if (!end || !NotLaterThanToday(*end))
                return Refuse(QStringLiteral("Δεν μπορείτε να τροποποιήσετε αυτή τη τιμή. Μόνο "
                                             "αλλαγή του Α/Α μπορείτε να κάνετε."));
        }
        return true;
    case RuleEdit::NewValidity:
        // Rows above the last go to ClosingRowEdit. The last row never opens here. Save is enabled
        // once the row above has an end date; when it has none, the second message replaces the
        // first and save is blocked.
        if (row < LastRow())
            return ClosingRowEdit(row, cell, kInTo);
        Refuse(QStringLiteral("Δεν μπορείτε να τροποποιήσετε αυτή τη τιμή. ΚΑΜΙΑ Αλλαγή δεν "
                              "μπορείτε να κάνετε σε αυτή τη γραμμή."));
        if (IsDate(At(kInTo, row - 1))) {
            host_.EnableSave(true);
        } else {
            host_.ShowError(QStringLiteral("Δεν μπορείτε να τροποποιήσετε αυτή την γραμμή. Πρέπει "
                                           "να εισάγετε 'Ημ/νία Λήξης Ισχύος' στη παραπάνω "
                                           "γραμμή."),
                            true);
            host_.EnableSave(false);
        }
        return false;
    // For a new item, only the item cell is open until an item is chosen.
    case RuleEdit::NewItem:
        if (cell == kInItem)
            return true;
        if (BlankOrZero(shell::GridCellText(array_.Cell(kInItem, row))))
            return Refuse(QStringLiteral("Δεν μπορείτε να τροποποιήσετε αυτή τη τιμή. Πρέπει να "
                                         "επιλέξετε πρώτα 'Περιγραφή'."));
        host_.ShowError(QString(), false);
        return true;
    }
    return false;
}

// In-place and new-item changes have their own handlers, while a new validity continues below.
Take PayInGridRules::BeforeTake(int row, int cell, QVariant &value, const QVariant &old)
{
    (void)old;
    switch (context_.edit()) {
    case RuleEdit::InPlace:
        return InPlace(row, cell, value);
    case RuleEdit::NewItem:
        return NewItem(row, cell, value);
    case RuleEdit::NewValidity:
        break;
    }
    // A change with a new validity: only the closing row's end reaches here.
    if (row == LastRow() || cell != kInTo)
        return row == LastRow() ? Take::Take : Take::Restore;
    // A blank closing end is stored empty, with the tick cleared and an instruction to enter the
    // date. Save is left as it was.
    if (Blank(value)) {
        array_.SetCell(kInExpired, row, false);
        host_.Instruct(EnterEndDateText());
        value = QString();
        return Take::Take;
    }
    return TakeEndDate(row, value, kInFrom, kInExpired, kEndNotAfterStart);
}

Take PayInGridRules::InPlace(int row, int cell, QVariant &value)
{
    switch (cell) {
    case kInCode:
    case kInItem:
        Refuse(QStringLiteral("Δεν μπορείτε να τροποποιήσετε αυτή τη τιμή. Μόνο αλλαγή του Α/Α "
                              "μπορείτε να κάνετε.."));
        return Take::Refuse;
    case kInOrder: {
        // An in-place order is bounded by the highest stored order, because it only reorders
        // existing earnings.
        const int bound = HighestListedOrder();
        const std::optional<double> number = NumericValue(ValueOf(value));
        if (!number || *number <= 0) {
            host_.Instruct(kNewPayIn);
            Refuse(kOrderRefused);
            host_.EnableSave(false);
            return Take::Refuse;
        }
        if (*number > bound) {
            Refuse(OrderTooHigh(bound));
            host_.EnableSave(false);
            return Take::Refuse;
        }
        // The order is stored truncated to an integer, so 3.6 becomes 3. A value different from
        // the record's stored order warns that earnings will be reordered.
        value = int(*number);
        host_.EnableSave(true);
        if (int(*number) != StoredOrder())
            host_.ShowError(OrderMoves(value, QStringLiteral("Αμοιβών")), true);
        else
            host_.ShowError(QString(), false);
        return Take::Take;
    }
    case kInFrom:
        return TakeStartInPlace(row, value, kInTo, kInExpired);
    case kInTo: {
        // A blank end is accepted as an open-ended validity and enables save.
        if (Blank(value)) {
            value = QString();
            host_.EnableSave(true);
            return Take::Take;
        }
        return TakeEndDate(row, value, kInFrom, kInExpired, kEndNotAfterStart);
    }
    default:
        return Take::Take;
    }
}

Take PayInGridRules::NewItem(int row, int cell, QVariant &value)
{
    switch (cell) {
    case kInItem: {
        // Clearing the item empties the order and both dates as well.
        if (BlankOrZero(shell::GridCellText(value))) {
            for (const int emptied : {kInOrder, kInFrom, kInTo})
                array_.SetCell(emptied, row, QString());
            return Take::Take;
        }
        // With no stored earnings there is nothing to duplicate, so the item is taken without
        // further checks.
        if (context_.list->IsEmpty())
            return Take::Take;
        // On a duplicate, the row's code, order and dates are emptied and the change is refused.
        if (Listed(ShownText(kInItem, value))) {
            Refuse(QStringLiteral("Προσοχή! Η Αμοιβή που επιλέξατε έχει καταχωρηθεί ήδη σε αυτή τη "
                                  "Σύμβαση. Παρακαλώ διορθώστε."));
            for (const int emptied : {kInCode, kInOrder, kInFrom, kInTo})
                array_.SetCell(emptied, row, QString());
            array_.Refresh();
            return Take::Refuse;
        }
        host_.ShowError(QString(), false);
        host_.ShowFormulaBox(true);
        host_.EnableSave(true);
        return Take::Take;
    }
    case kInOrder: {
        // A new item may take one past the highest order; *maxOrderNo was refreshed by AfterTake
        // when the item was picked. For example, with a highest of 4, typing 5 appends silently, 3
        // warns of reordering and 6 is refused. Rejected values still return Take with an empty
        // string, so the cell is cleared rather than restored.
        const int bound = *context_.maxOrderNo + 1;
        const std::optional<double> number = NumericValue(ValueOf(value));
        if (!number || *number <= 0) {
            Refuse(kOrderRefused);
            value = QString();
            host_.EnableSave(false);
            return Take::Take;
        }
        if (*number > bound) {
            Refuse(OrderTooHigh(bound));
            value = QString();
            host_.ShowFormulaBox(false);
            host_.EnableSave(false);
            return Take::Take;
        }
        value = int(*number);
        if (*number < bound)
            host_.ShowError(OrderMoves(value, QStringLiteral("Αμοιβών")), true);
        host_.ShowFormulaBox(true);
        host_.EnableSave(true);
        return Take::Take;
    }
    case kInFrom: {
        const std::optional<QDate> start = DateValue(ValueOf(value));
        if (!start) {
            Refuse(kStartRefused);
            host_.EnableSave(false);
            return Take::RestoreInEdit;
        }
        // A start later than today is refused, and save is not touched in that case.
        if (!NotLaterThanToday(*start)) {
            Refuse(kStartAfterToday);
            return Take::RestoreInEdit;
        }
        value = *start;
        host_.ShowError(QString(), false);
        host_.EnableSave(true);
        return Take::Take;
    }
    default:
        return Take::Take;
    }
}

void PayInGridRules::AfterTake(int row, int cell)
{
    const RuleEdit edit = context_.edit();
    // Once the closing row's end is taken, the last row is prepared. With an end date, it gets the
    // same code, item and order and starts the day after: an end on the 31st gives a start on the
    // 1st of the next month. Without an end date, its fields are emptied and save is blocked.
    // Either way, focus moves to the new row's order cell.
    if (edit == RuleEdit::NewValidity && row < LastRow()) {
        const int next = row + 1;
        if (const std::optional<QDate> end = DateValue(At(kInTo, row))) {
            const QDate start = end->addDays(1);
            array_.SetCell(kInCode, next, array_.Cell(kInCode, row));
            array_.SetCell(kInItem, next, array_.Cell(kInItem, row));
            array_.SetCell(kInOrder, next, array_.Cell(kInOrder, row));
            array_.SetCell(kInFrom, next, start);
            host_.ShowFormulaBox(true);
            host_.FocusAmount();
            host_.EnableSave(true);
            host_.Instruct(QStringLiteral("Μπορείτε τώρα αν θέλετε, να τροποποιήσετε το τρόπο "
                                          "υπολογισμού Αμοιβής, ο οποίος θα ισχύει από την ") +
                           regional::ShortDateText(start) + QStringLiteral("."));
            host_.ShowError(QString(), false);
        } else {
            for (const int emptied : {kInOrder, kInFrom, kInTo})
                array_.SetCell(emptied, next, QString());
            host_.EnableSave(false);
            host_.ShowFormulaBox(false);
        }
        array_.Refresh();
        host_.GoToRow(next, kInOrder);
        return;
    }
    if (edit != RuleEdit::NewItem)
        return;
    // Picking an item fills in its code from SystemPayIn by item ID, the next order after the
    // highest stored one, a start on the first day of the current year, and no end.
    if (cell == kInItem) {
        if (!BlankOrZero(shell::GridCellText(array_.Cell(kInItem, row)))) {
            host_.EnableSave(true);
            host_.ShowFormulaBox(true);
            array_.SetCell(kInCode, row,
                           GetFieldValues(*context_.database, QStringLiteral("SystemPayIn"),
                                          QStringLiteral("ID = ?"), {At(kInItem, row)},
                                          QStringLiteral("Code"), false, QString()));
            array_.SetCell(kInOrder, row, HighestListedOrder() + 1);
            array_.SetCell(kInFrom, row, QDate(host_.Today().year(), 1, 1));
            array_.SetCell(kInTo, row, QString());
            host_.FocusAmount();
            host_.Instruct(QStringLiteral("Παρακαλώ επιλέξτε τον τρόπο Υπολογισμού της Αμοιβής "
                                          "από το παραπάνω πλαίσιο. (Ποσό, Τύπος, .. κλπ)"));
        } else {
            for (const int emptied : {kInCode, kInOrder, kInFrom, kInTo, kInExpired})
                array_.SetCell(emptied, row, QString());
            host_.EnableSave(false);
            host_.ShowFormulaBox(false);
            host_.Instruct(kNewPayIn);
        }
        host_.ShowError(QString(), false);
        array_.Refresh();
    } else if (cell == kInOrder) {
        // Save needs both an order and a start date.
        host_.EnableSave(!BlankOrZero(shell::GridCellText(array_.Cell(kInOrder, row))) &&
                         IsDate(At(kInFrom, row)));
    }
}

// --- Deductions ------------------------------------------------------------------------------

void PayOutGridRules::Wire()
{
    RuleGridRules::Wire();
    // The lump-sum cell switches to the rate format when the row's kind makes the lump sum a rate.
    // Amount rounds by this same cell format.
    array_.SetCellFormat([this](int row, int cell) -> std::optional<QString> {
        if (cell == kOutAmnt && LumpSumIsRateAt(row))
            return regional::kRateFormat.toString();
        return std::nullopt;
    });
}

bool PayOutGridRules::LumpSumIsRateAt(int row) const
{
    // The decision is made from the kind's shown text, not its stored value.
    return LumpSumIsRate(ShownText(kOutKind, row));
}

bool PayOutGridRules::BeforeEdit(int row, int cell)
{
    const QString onlyAmountsAndOrder =
        QStringLiteral("Δεν μπορείτε να τροποποιήσετε αυτή τη τιμή. Μόνο αλλαγή των 'Ποσών' και "
                       "του Α/Α μπορείτε να κάνετε.");
    switch (context_.edit()) {
    case RuleEdit::NewItem:
        // As with earnings, only the kind cell is open until a kind is chosen; the check reads the
        // shown kind text.
        if (cell == kOutKind)
            return true;
        if (BlankOrZero(ShownText(kOutKind, row)))
            return Refuse(QStringLiteral("Δεν μπορείτε να τροποποιήσετε αυτή τη τιμή. Πρέπει να "
                                         "επιλέξετε πρώτα [Περιγραφή]."));
        host_.ShowError(QString(), false);
        return true;
    case RuleEdit::InPlace:
        if (cell == kOutKind)
            return Refuse(onlyAmountsAndOrder);
        if (cell == kOutExpired) {
            const std::optional<QDate> end = DateValue(At(kOutTo, row));
            if (!end || !NotLaterThanToday(*end))
                return Refuse(onlyAmountsAndOrder);
        }
        return true;
    case RuleEdit::NewValidity: {
        // On the last row of a new validity, only amounts may change. Row 0 has no row above and
        // returns at once. On other rows, the whole row, amounts included, stays shut and save is
        // blocked until the row above has an end date.
        if (row < LastRow())
            return ClosingRowEdit(row, cell, kOutTo);
        bool allowed = true;
        if (cell == kOutKind || cell == kOutOrder || cell == kOutFrom || cell == kOutTo ||
            cell == kOutExpired)
            allowed = Refuse(QStringLiteral("Δεν μπορείτε να τροποποιήσετε αυτή τη τιμή. Μόνο "
                                            "αλλαγή των 'Ποσών' μπορείτε να κάνετε σε αυτή τη "
                                            "γραμμή."));
        if (row == 0)
            return allowed;
        if (IsDate(At(kOutTo, row - 1))) {
            host_.EnableSave(true);
            return allowed;
        }
        host_.EnableSave(false);
        return Refuse(QStringLiteral("Δεν μπορείτε να τροποποιήσετε αυτή την γραμμή ακόμα. Πρέπει "
                                     "να εισάγετε 'Ημ/νία Λήξης Ισχύος' για την παραπάνω "
                                     "γραμμή."));
    }
    }
    return false;
}

Take PayOutGridRules::BeforeTake(int row, int cell, QVariant &value, const QVariant &old)
{
    (void)old;
    switch (context_.edit()) {
    case RuleEdit::NewItem:
        return NewItem(row, cell, value);
    case RuleEdit::InPlace:
        return InPlace(row, cell, value);
    case RuleEdit::NewValidity:
        return NewValidity(row, cell, value);
    }
    // Any edit mode outside the three handled above is refused.
    return Take::Refuse;
}

// Blank or negative values become 0 silently. Unreadable text becomes 0 with an error shown, and
// it is still taken. The two percentage cells cap at 99.99: with refuseTooHigh the value is
// refused and save blocked, otherwise 0 is stored instead. For example, typing 120 on a new item
// stores 0.
Take PayOutGridRules::Amount(int row, int cell, QVariant &value, bool refuseTooHigh)
{
    const std::optional<double> number = NumericValue(ValueOf(value));
    if (Blank(value) || (number && *number < 0)) {
        value = 0.0;
        host_.ShowError(QString(), false);
        return Take::Take;
    }
    if (!number) {
        value = 0.0;
        Refuse(kNotAcceptable);
        return Take::Take;
    }
    if ((cell == kOutMaster || cell == kOutClient) && *number > 99.99) {
        Refuse(kNotAcceptable);
        if (refuseTooHigh) {
            host_.EnableSave(false);
            return Take::Refuse;
        }
        value = 0.0;
        return Take::Take;
    }
    // Kept as the cell shows it: an amount to the cent, as the money routine rounds it, a rate
    // to the decimals of its column (the lump sum of "ΕΛΙΓΕ" is one).
    if (cell == kOutAmnt)
        value = KeptLumpSum(*number, LumpSumIsRateAt(row));
    else if (cell == kOutFictitious)
        value = RoundedToCents(*number);
    else
        value = regional::RoundedAsShown(*number, array_.CellFormat(row, cell));
    host_.ShowError(QString(), false);
    return Take::Take;
}

// In place, the bound is the highest stored order and a move is any value different from the
// record's own. For a new item, the bound is one past the highest and a move is any value below
// it. Only the in-place path clears the error when nothing moves.
Take PayOutGridRules::OrderNumber(QVariant &value, int bound, bool inPlace)
{
    const std::optional<double> number = NumericValue(ValueOf(value));
    if (!number || *number <= 0 || BlankOrZero(shell::GridCellText(value))) {
        Refuse(kOrderRefused);
        host_.EnableSave(false);
        return Take::Refuse;
    }
    if (*number > bound) {
        Refuse(OrderTooHigh(bound));
        host_.EnableSave(false);
        return Take::Refuse;
    }
    value = int(*number);
    const bool moves = inPlace ? int(*number) != StoredOrder() : *number < bound;
    if (moves) {
        host_.ShowError(OrderMoves(value, QStringLiteral("Κρατήσεων")), true);
    } else if (inPlace) {
        host_.ShowError(QString(), false);
    }
    host_.EnableSave(true);
    return Take::Take;
}

Take PayOutGridRules::NewItem(int row, int cell, QVariant &value)
{
    switch (cell) {
    case kOutKind: {
        // Because of the enum order, this loop empties the order, both percentages, the lump sum,
        // the start and the end.
        const auto emptyCells = [this, row] {
            for (int emptied = kOutOrder; emptied <= kOutTo; ++emptied)
                array_.SetCell(emptied, row, QString());
            array_.Refresh();
        };
        if (BlankOrZero(shell::GridCellText(value))) {
            emptyCells();
            host_.EnableSave(false);
            return Take::Take;
        }
        if (context_.list->IsEmpty())
            return Take::Take;
        // On a duplicate, the row is emptied, save is blocked and the change is refused.
        if (Listed(ShownText(kOutKind, value))) {
            Refuse(QStringLiteral("Προσοχή! Η Κράτηση που επιλέξατε έχει καταχωρηθεί ήδη σε αυτή "
                                  "τη Σύμβαση. Παρακαλώ διορθώστε."));
            emptyCells();
            host_.EnableSave(false);
            return Take::Refuse;
        }
        host_.ShowError(QString(), false);
        host_.EnableSave(true);
        return Take::Take;
    }
    case kOutOrder:
        return OrderNumber(value, *context_.maxOrderNo + 1, false);
    case kOutMaster:
    case kOutClient:
    case kOutAmnt:
    case kOutFictitious:
        // refuseTooHigh is false here, so a percentage over 99.99 is stored as 0.
        return Amount(row, cell, value, false);
    case kOutFrom: {
        const std::optional<QDate> start = DateValue(ValueOf(value));
        if (!start) {
            // These start errors go through ShowError with false rather than through Refuse. The
            // start must be a date, not later than today, and not before the fixed earliest date
            // below.
            host_.ShowError(kStartRefused, false);
            host_.EnableSave(false);
            return Take::RestoreInEdit;
        }
        if (!NotLaterThanToday(*start)) {
            host_.ShowError(kStartAfterToday, false);
            return Take::RestoreInEdit;
        }
        if (DateKey(*start) < DateKey(QDate(1990, 1, 1))) {
            host_.ShowError(QStringLiteral("Προσοχή! Η Ημ/νία Έναρξης που εισάγατε δεν είναι "
                                           "αποδεκτή. Δεν μπορεί να είναι μικρότερη από την "
                                           "'1/1/1990'. Παρακαλώ διορθώστε."),
                            false);
            return Take::RestoreInEdit;
        }
        value = *start;
        host_.ShowError(QString(), false);
        host_.EnableSave(true);
        return Take::Take;
    }
    default:
        return Take::Take;
    }
}

Take PayOutGridRules::InPlace(int row, int cell, QVariant &value)
{
    switch (cell) {
    case kOutKind:
        Refuse(QStringLiteral("Δεν μπορείτε να τροποποιήσετε αυτή τη τιμή. Μόνο αλλαγή των "
                              "'Ποσών' και του Α/Α μπορείτε να κάνετε.."));
        return Take::Refuse;
    case kOutOrder:
        // The in-place bound is the highest stored order, read fresh from the list.
        return OrderNumber(value, HighestListedOrder(), true);
    case kOutFrom:
        return TakeStartInPlace(row, value, kOutTo, kOutExpired);
    case kOutTo:
        return TakeEndDate(row, value, kOutFrom, kOutExpired,
                           QStringLiteral("Προσοχή! Η 'Ημ/νία Λήξης Ισχύος' δεν μπορεί να είναι "
                                          "μικρότερη ή ίση από την 'Ημ/νία Έναρξης Ισχύος'. "
                                          "Παρακαλώ Διορθώστε."));
    case kOutMaster:
    case kOutClient:
    case kOutAmnt:
    case kOutFictitious: {
        // The checks of a new item hold here too, so that nothing typed is stored as 0 unseen.
        const Take verdict = Amount(row, cell, value, true);
        if (verdict == Take::Take)
            host_.EnableSave(true);
        return verdict;
    }
    default:
        // All remaining cells are taken as typed, and save is enabled.
        host_.ShowError(QString(), false);
        host_.EnableSave(true);
        return Take::Take;
    }
}

Take PayOutGridRules::NewValidity(int row, int cell, QVariant &value)
{
    // On rows above the last, only the end cell is taken. A blank end is stored empty with the
    // tick cleared. Otherwise the end must be a date after the start, and it then sets the expired
    // tick and asks for the new row's data.
    if (row < LastRow()) {
        if (cell != kOutTo)
            return Take::Restore;
        if (Blank(value)) {
            array_.SetCell(kOutExpired, row, false);
            host_.Instruct(EnterEndDateText());
            value = QString();
            return Take::Take;
        }
        const std::optional<QDate> end = DateValue(ValueOf(value));
        if (!end) {
            array_.SetCell(kOutExpired, row, false);
            host_.Instruct(EnterEndDateText());
            host_.EnableSave(false);
            return Take::RestoreInEdit;
        }
        if (DateKey(*end) <= DateKey(At(kOutFrom, row))) {
            Refuse(kEndNotAfterStart);
            host_.EnableSave(false);
            return Take::RestoreInEdit;
        }
        value = *end;
        array_.SetCell(kOutExpired, row, NotLaterThanToday(*end));
        host_.Instruct(QStringLiteral("Παρακαλώ συμπληρώστε τα νέα στοιχεία της Κράτησης στην "
                                      "τελευταία κενή γραμμή της παραπάνω λίστας."));
        host_.EnableSave(true);
        return Take::Take;
    }
    switch (cell) {
    case kOutKind:
    case kOutOrder:
    case kOutFrom:
    case kOutTo:
    case kOutExpired:
        Refuse(QStringLiteral("Δεν μπορείτε να τροποποιήσετε αυτή τη τιμή. Μόνο αλλαγή των "
                              "'Ποσών' μπορείτε να κάνετε σε αυτή γραμμή."));
        return Take::Refuse;
    case kOutMaster:
    case kOutClient:
    case kOutAmnt:
    case kOutFictitious: {
        // tooHigh is worked out before calling Amount, because Amount overwrites a too-high
        // percentage with 0. Blocking save keeps that 0 from being saved unseen.
        const bool tooHigh = (cell == kOutMaster || cell == kOutClient) &&
                             NumericValue(ValueOf(value)).value_or(0) > 99.99;
        const Take verdict = Amount(row, cell, value, false);
        if (tooHigh)
            host_.EnableSave(false);
        return verdict;
    }
    default:
        host_.ShowError(QString(), false);
        return Take::Take;
    }
}

void PayOutGridRules::AfterTake(int row, int cell)
{
    const RuleEdit edit = context_.edit();
    if (edit == RuleEdit::NewValidity && row < LastRow()) {
        const int next = row + 1;
        // With the closing end set, the new row takes the kind and order and starts the day after
        // that end; its amounts are not touched here. Without an end, the amounts and extra row
        // are zeroed, the other fields emptied and save blocked. Focus then goes to the new row's
        // first percentage.
        if (const std::optional<QDate> end = DateValue(At(kOutTo, row))) {
            array_.SetCell(kOutKind, next, array_.Cell(kOutKind, row));
            array_.SetCell(kOutOrder, next, array_.Cell(kOutOrder, row));
            array_.SetCell(kOutFrom, next, end->addDays(1));
            host_.EnableSave(true);
        } else {
            for (const int zero : {kOutMaster, kOutClient, kOutAmnt, kOutFictitious, kOutExtraRow})
                array_.SetCell(zero, next, 0);
            for (const int emptied :
                 {kOutOrder, kOutFrom, kOutTo, kOutKad, kOutSpeciality, kOutCoverPack})
                array_.SetCell(emptied, next, QString());
            host_.EnableSave(false);
        }
        array_.Refresh();
        host_.GoToRow(next, kOutMaster);
        return;
    }
    if (edit != RuleEdit::NewItem)
        return;
    if (cell == kOutKind) {
        const QString kind = ShownText(kOutKind, row);
        if (kind.trimmed().isEmpty()) {
            // Because of the enum order, this loop clears every cell after the kind.
            for (int emptied = kOutOrder; emptied <= kOutExtraRow; ++emptied)
                array_.SetCell(emptied, row, QString());
            host_.EnableSave(false);
            array_.Refresh();
            return;
        }
        host_.EnableSave(true);
        // The two initial percentages come back as one text joined by '#'. After splitting, a
        // missing or unreadable part counts as 0.
        const QString percents = GetFieldValues(*context_.database, QStringLiteral("SystemPayOut"),
                                                QStringLiteral("ID = ?"), {At(kOutKind, row)},
                                                QStringLiteral("InitialMasterPRC,InitialClientPRC"),
                                                false, QStringLiteral("#"));
        const QStringList parts = percents.split(QLatin1Char('#'));
        const auto percent = [&parts](int part) {
            return part < parts.size() ? NumericValue(db::Value(parts[part])).value_or(0) : 0.0;
        };
        array_.SetCell(kOutOrder, row, HighestListedOrder() + 1);
        array_.SetCell(kOutMaster, row, percent(0));
        array_.SetCell(kOutClient, row, percent(1));
        // A rate-type lump sum starts at 0.5, any other kind at 0.
        array_.SetCell(kOutAmnt, row, LumpSumIsRate(kind) ? 0.5 : 0.0);
        array_.SetCell(kOutFrom, row, QDate(host_.Today().year(), 1, 1));
        array_.SetCell(kOutTo, row, QString());
        array_.SetCell(kOutFictitious, row, 0);
        for (const int emptied : {kOutKad, kOutSpeciality, kOutCoverPack})
            array_.SetCell(emptied, row, QString());
        array_.SetCell(kOutExtraRow, row, 0);
        array_.Refresh();
    } else if (cell == kOutOrder) {
        // Save follows whether an order is present.
        host_.EnableSave(!BlankOrZero(shell::GridCellText(array_.Cell(kOutOrder, row))));
    }
}

// --- Links and ticks -------------------------------------------------------------------------

void WireLinkRules(shell::ArrayGridModel &links, RuleTabHost &host, RuleGridContext context,
                   std::function<std::int64_t()> payInRowId)
{
    // links and host are captured by reference, so both must outlive the grid. context is copied,
    // and payInRowId is called at edit time, so the current earnings row is used. Only unticking a
    // ticked link in place is checked, and it is refused when PayHoldsLink reports a hold for that
    // earnings row and the link's deduction ID. Every other edit opens with the error cleared.
    links.SetBeforeEdit([&links, &host, context, payInRowId](int row, int cell) {
        host.ShowError(QString(), false);
        if (cell != kLinkTick || context.edit() != RuleEdit::InPlace ||
            !shell::IsTicked(links.Cell(kLinkTick, row)))
            return true;
        if (!PayHoldsLink(*context.database, payInRowId(),
                          links.Cell(kLinkPayOutId, row).toLongLong()))
            return true;
        host.ShowError(QStringLiteral("Προσοχή! Δεν μπορείτε να αφαιρέσετε την Κράτηση γιατί έχει "
                                      "συνδεθεί με την Αμοιβή σε παλαιότερες μισθοδοσίες"),
                       true);
        return false;
    });
    // Any change taken in the links grid also enables save.
    WireTickSave(links, host);
}

void WireTickSave(shell::ArrayGridModel &ticks, RuleTabHost &host)
{
    // host is captured by reference and must outlive the grid, and every taken value enables save.
    ticks.SetAfterTake([&host](int, int) { host.EnableSave(true); });
}

} // namespace contracts
