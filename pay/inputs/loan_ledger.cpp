/*
 * Keeps one employee's loan and advance rows in an array grid, decides what each typed cell may
 * become, and writes the changes back to TeachersLoans. Load reads the rows of one link, newest
 * first, and remembers each stored row by id. ApplyLoanCell, through the grid's before-take hook,
 * checks every typed date, description and amount. Save compares the grid with the rows read: a
 * stored row whose date was cleared, or which is left dated with no amount, is deleted, and a new
 * dated row is inserted, each under the add and remove rights. Rows with a pay id are never edited
 * or written.
 */
#include "pay/inputs/loan_ledger.h"

#include "common/money.h"
#include "common/record_gone.h"
#include "common/values.h"
#include "platform/locale/regional.h"
#include "shell/controls/array_grid.h"

#include <QApplication>
#include <algorithm>
#include <utility>
#include <vector>

namespace payinputs {

namespace {

// The rows a ledger shows at least, as the window always did.
constexpr int kLedgerRows = 200;

bool IsEmpty(const QVariant &cell)
{
    return shell::GridCellText(cell).trimmed().isEmpty();
}

// Empty, or a number equal to 0.
bool EmptyOrZero(const QVariant &cell)
{
    if (IsEmpty(cell))
        return true;
    // A cell that is not a number counts as neither empty nor zero.
    const std::optional<double> number = NumericValue(db::Value::fromVariant(cell));
    return number && *number == 0;
}

std::optional<QDate> CellDate(const QVariant &cell)
{
    // An invalid QDate counts as no date; text is parsed in the regional date format.
    if (cell.typeId() == QMetaType::QDate)
        return cell.toDate().isValid() ? std::optional<QDate>(cell.toDate()) : std::nullopt;
    if (IsEmpty(cell))
        return std::nullopt;
    return regional::ParseDate(shell::GridCellText(cell).trimmed());
}

std::optional<double> CellNumber(const QVariant &cell)
{
    // Numeric cells pass straight through; text goes through the regional parser, so text that is
    // not a number gives no value.
    if (cell.typeId() == QMetaType::Double || cell.typeId() == QMetaType::Int ||
        cell.typeId() == QMetaType::LongLong)
        return cell.toDouble();
    return regional::ParseNumber(shell::GridCellText(cell));
}

void EmptyMovement(LoanCells &row)
{
    // Clears the date, description and both amounts; the ids stay, so a stored row emptied this
    // way is deleted on save.
    for (int cell = loan::Date; cell <= loan::Out; ++cell)
        row[std::size_t(cell)] = QString();
}

bool IsStored(const LoanCells &row)
{
    // A row is stored when its id is a number other than 0.
    return !EmptyOrZero(row[loan::Id]);
}

// A stored value as a grid cell: no value is the empty text.
QVariant StoredCell(const db::Value &value)
{
    return value.isNull() ? QVariant(QString()) : value.toVariant();
}

// An amount to the cent the ledger shows.
db::Value AmountValue(const QVariant &cell)
{
    // A cell that is not a number is stored as 0.
    return db::Value(RoundedToCents(CellNumber(cell).value_or(0.0)));
}

// A description as the ledger stores it: on one line, one blank for none.
db::Value DescriptionValue(const QVariant &cell)
{
    QString text = shell::GridCellText(cell);
    text.remove(QLatin1Char('\r'));
    text.remove(QLatin1Char('\n'));
    // A single blank stands for no description; for example, "part one\r\npart two" is stored as
    // "part onepart two".
    return db::Value(text.isEmpty() ? QStringLiteral(" ") : text);
}

// The words for a stored row, named by its date as read, that another workstation deleted.
QString RowGoneText(const LoanCells &read)
{
    const std::optional<QDate> date = CellDate(read[loan::Date]);
    return QStringLiteral("Η εγγραφή Δανείου/Προκαταβολής της %1 έχει διαγραφεί από άλλο Χρήστη!")
        .arg(date ? regional::ShortDateText(*date) : shell::GridCellText(read[loan::Date]));
}

QString MovementText(const LoanCells &row)
{
    QString text;
    // Date, description and amounts as text, each followed by a comma. The ids are left out, so
    // equal texts mean an unchanged movement.
    for (int cell = loan::Date; cell <= loan::Out; ++cell)
        text += shell::GridCellText(row[std::size_t(cell)]) + QLatin1Char(',');
    return text;
}

} // namespace

bool IsPayRow(const LoanCells &row)
{
    // A pay id above 0 marks a row written by a pay.
    const std::optional<double> payId = NumericValue(db::Value::fromVariant(row[loan::PayId]));
    return payId && *payId > 0;
}

bool IsKeptRow(const LoanCells &row)
{
    // A row is kept when it is dated and at least one amount is not 0; a dated row with 0 and an
    // empty amount is dropped on save.
    return CellDate(row[loan::Date]) &&
           !(EmptyOrZero(row[loan::In]) && EmptyOrZero(row[loan::Out]));
}

LoanCellVerdict ApplyLoanCell(LoanCells &row, int column, QVariant &value, const QDate &today,
                              const LoanRights &rights)
{
    // Every refusal puts the old value back and beeps.
    const LoanCellVerdict restore{LoanTake::Restore, true};
    // Pay rows and the id columns are never taken.
    if (IsPayRow(row) || column < loan::Date || column > loan::Out)
        return restore;
    const bool stored = IsStored(row);
    // A new row needs the right to add.
    if (!stored && !rights.add)
        return restore;

    if (column == loan::Date) {
        // A typed date is kept as a QDate.
        if (const std::optional<QDate> date = CellDate(value)) {
            value = *date;
            return {};
        }
        // Clearing the date of a stored row deletes it on save, so that needs the right to remove.
        // Otherwise the whole movement is emptied and the empty value is taken with a beep.
        if (stored && !rights.remove)
            return restore;
        EmptyMovement(row);
        value = QString();
        return {LoanTake::Take, true};
    }

    LoanCellVerdict verdict;
    if (column == loan::In || column == loan::Out) {
        // A row carries either a charge or a credit: any number is refused while the other column
        // holds an amount, and negative numbers are refused too. Text that is not a number becomes
        // 0, and other numbers are rounded to the cent.
        const int other = column == loan::In ? loan::Out : loan::In;
        const std::optional<double> number = CellNumber(value);
        if (number && *number < 0) {
            verdict = restore;
        } else if (!number) {
            value = 0.0;
        } else if (!EmptyOrZero(row[std::size_t(other)])) {
            verdict = restore;
        } else {
            value = RoundedToCents(*number);
        }
        // Without the right to remove, a stored row keeps an amount.
        if (verdict.take == LoanTake::Take && stored && !rights.remove && EmptyOrZero(value) &&
            EmptyOrZero(row[std::size_t(other)]))
            verdict = restore;
    }
    // Any description or amount that reaches here gives an undated row the date today.
    if (!CellDate(row[loan::Date]))
        row[loan::Date] = today;
    return verdict;
}

// --- The ledger -------------------------------------------------------------------------------

LoanLedger::LoanLedger(QObject *parent)
    : QObject(parent), model_(new shell::ArrayGridModel(loan::kCells, loan::Out, this)),
      today_(QDate::currentDate())
{
    using Kind = shell::GridColumn::Kind;
    const QString amountFormat = QStringLiteral("#,###,##0.00");
    model_->SetColumns({
        {QStringLiteral("Id"), {}, Kind::Text, {}, true},
        {QStringLiteral("LoanQuickId"), {}, Kind::Text, {}, true},
        {QStringLiteral("LoanPayId"), {}, Kind::Text, {}, true},
        {QStringLiteral("Ημ/νία"), {}, Kind::Date},
        {QStringLiteral("Περιγραφή")},
        {QStringLiteral("Ποσό / Χρέωση"), {}, Kind::Number, amountFormat},
        {QStringLiteral("Ποσό / Πίστωση"), {}, Kind::Number, amountFormat},
    });
    model_->SetAllowUpdate(false);
    // Only the date, description and amount columns of a non-pay row open, and those of an
    // unstored row only with the right to add.
    model_->SetBeforeEdit([this](int row, int cell) {
        const LoanCells cells = Row(row);
        return cell >= loan::Date && !IsPayRow(cells) && (IsStored(cells) || rights_.add);
    });
    model_->SetBeforeTake([this](int row, int cell, QVariant &value, const QVariant &) {
        LoanCells cells = Row(row);
        const LoanCellVerdict verdict = ApplyLoanCell(cells, cell, value, today_, rights_);
        // beeps_ counts every take that beeped.
        if (verdict.beep) {
            ++beeps_;
            QApplication::beep();
        }
        // ApplyLoanCell may have emptied or dated the row, so its other movement cells are written
        // back; the edited cell's value goes through value.
        for (int c = loan::Date; c <= loan::Out; ++c)
            if (c != cell)
                model_->SetCell(c, row, cells[std::size_t(c)]);
        return verdict.take == LoanTake::Take ? shell::ArrayGridModel::Take::Take
                                              : shell::ArrayGridModel::Take::Restore;
    });
    // After each take, a blank row is added below when the last row now holds anything.
    model_->SetAfterTake([this](int, int) { KeepEmptyRowAtEnd(); });
}

LoanCells LoanLedger::Row(int row) const
{
    LoanCells cells;
    for (int cell = 0; cell < loan::kCells; ++cell)
        cells[std::size_t(cell)] = model_->Cell(cell, row);
    return cells;
}

void LoanLedger::SetRow(int row, const LoanCells &cells)
{
    for (int cell = 0; cell < loan::kCells; ++cell)
        model_->SetCell(cell, row, cells[std::size_t(cell)]);
}

void LoanLedger::KeepEmptyRowAtEnd()
{
    // For example, typing into the last of 200 rows makes 201 rows.
    const int last = model_->RowCount() - 1;
    if (last < 0)
        return;
    const LoanCells cells = Row(last);
    for (int cell = loan::Date; cell <= loan::Out; ++cell)
        if (!IsEmpty(cells[std::size_t(cell)])) {
            model_->SetRowCount(last + 2);
            return;
        }
}

void LoanLedger::Load(db::Database &database, std::int64_t linkId)
{
    // linkId_ is the link that Save writes under.
    linkId_ = linkId;
    stored_.clear();
    db::Recordset rows = database.Query(
        QStringLiteral("SELECT LoanId, LoanTeachersCompaniesId, LoanPayId, LoanDate, "
                       "LoanDescription, LoanInAmnt, LoanOutAmnt FROM TeachersLoans "
                       "WHERE LoanTeachersCompaniesId = ? ORDER BY LoanDate DESC, LoanId DESC"),
        {db::Value(static_cast<long long>(linkId))});
    // The grid is emptied first. It then gets at least 200 rows and one blank row past the stored
    // ones: 250 stored rows give 251.
    model_->SetRowCount(0);
    model_->SetRowCount(std::max(kLedgerRows, rows.RecordCount() + 1));
    model_->ClearCells();
    for (int row = 0; !rows.Eof(); rows.MoveNext(), ++row) {
        LoanCells cells;
        for (int cell = 0; cell < loan::kCells; ++cell)
            cells[std::size_t(cell)] = StoredCell(rows.Field(cell));
        // A valid stored date goes into the grid as a QDate, the form a typed date takes.
        if (const QDate date = rows.Field(loan::Date).toDate(); date.isValid())
            cells[loan::Date] = date;
        SetRow(row, cells);
        // stored_ keeps the rows as read, by id: WriteRows compares against them and names a
        // vanished row by its date as read.
        stored_.emplace(rows.Field(loan::Id).toInt(), cells);
    }
    model_->Refresh();
    // snapshot_ holds the movement text of every row just loaded.
    snapshot_ = Snapshot();
}

void LoanLedger::SetEditable(bool editable)
{
    model_->SetAllowUpdate(editable);
}

QString LoanLedger::Snapshot() const
{
    QString text;
    for (int row = 0; row < model_->RowCount(); ++row)
        text += MovementText(Row(row));
    return text;
}

LoanSaveCounts LoanLedger::Save(db::Database &database)
{
    LoanSaveCounts counts;
    // Without a change, nothing is written and the counts are returned as constructed.
    if (!Changed())
        return counts;

    // A dated row without amounts is not kept; a save that fails puts it back as typed.
    std::vector<std::pair<int, LoanCells>> emptied;
    for (int row = 0; row < model_->RowCount(); ++row) {
        LoanCells cells = Row(row);
        // Only rows typed here that are dated but have no amount other than 0 are emptied.
        if (!IsPayRow(cells) && CellDate(cells[loan::Date]) && !IsKeptRow(cells)) {
            emptied.emplace_back(row, cells);
            EmptyMovement(cells);
            SetRow(row, cells);
        }
    }
    try {
        return WriteRows(database);
    } catch (...) {
        for (const auto &[row, cells] : emptied)
            SetRow(row, cells);
        model_->Refresh();
        throw;
    }
}

LoanSaveCounts LoanLedger::WriteRows(db::Database &database)
{
    LoanSaveCounts counts;
    const db::Value link(static_cast<long long>(linkId_));
    // All writes go into one transaction, committed only after the last row.
    db::Transaction transaction(database);
    // Deleted meanwhile by another workstation, the employee's link takes his ledger with it.
    RequireRecord(database, QStringLiteral("TeachersCompanies"),
                  QStringLiteral("TeachersCompaniesId = ?"), {link}, EmployeeGoneText());
    for (int row = 0; row < model_->RowCount(); ++row) {
        const LoanCells cells = Row(row);
        if (IsPayRow(cells))
            continue;
        const std::optional<QDate> date = CellDate(cells[loan::Date]);
        if (!IsStored(cells)) {
            // A new row is inserted only with a date and the right to add; its pay id is NULL, so
            // it stays a row typed here.
            if (!date || !rights_.add)
                continue;
            database.Execute(
                QStringLiteral("INSERT INTO TeachersLoans (LoanTeachersCompaniesId, LoanPayId, "
                               "LoanDate, LoanDescription, LoanInAmnt, LoanOutAmnt) "
                               "VALUES (?, NULL, ?, ?, ?, ?)"),
                {link, db::Value(*date), DescriptionValue(cells[loan::Description]),
                 AmountValue(cells[loan::In]), AmountValue(cells[loan::Out])});
            ++counts.inserted;
            continue;
        }
        const db::Value id(static_cast<long long>(
            NumericValue(db::Value::fromVariant(cells[loan::Id])).value_or(0)));
        const auto original = stored_.find(id.toInt());
        // Rows not among those read, or whose movement text is unchanged, are not written.
        if (original == stored_.end() || MovementText(original->second) == MovementText(cells))
            continue;
        // Only rows typed here: a pay's row, or one that became a pay's meanwhile, stays.
        const QString own = QStringLiteral(" WHERE LoanId = ? AND LoanTeachersCompaniesId = ? AND "
                                           "COALESCE(LoanPayId, 0) = 0");
        // A stored row without a date is deleted only with the right to remove; Changes() adds 0
        // when another workstation deleted it first.
        if (!date) {
            if (!rights_.remove)
                continue;
            // Deleted meanwhile elsewhere, the row is gone as the clerk meant: not told.
            database.Execute(QStringLiteral("DELETE FROM TeachersLoans") + own, {id, link});
            counts.deleted += database.Changes();
            continue;
        }
        database.Execute(QStringLiteral("UPDATE TeachersLoans SET LoanDate = ?, "
                                        "LoanDescription = ?, LoanInAmnt = ?, LoanOutAmnt = ?") +
                             own,
                         {db::Value(*date), DescriptionValue(cells[loan::Description]),
                          AmountValue(cells[loan::In]), AmountValue(cells[loan::Out]), id, link});
        // Deleted meanwhile elsewhere, the row takes the correction nowhere.
        RequireChanged(database, RowGoneText(original->second));
        ++counts.updated;
    }
    transaction.Commit();
    return counts;
}

} // namespace payinputs
