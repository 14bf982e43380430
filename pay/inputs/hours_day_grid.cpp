/*
 * Puts the day lines of the hours window into an array grid and controls what each typed cell may
 * become. In grid order, column 0 is the day and column 1 the day's total, then four columns per
 * slot: work type, hours, hourly amount and remarks. HoursCellRules decides a typed slot value and
 * may change the rest of its slot. The grid's before-take hook passes it the whole row and writes
 * the slot back; the after-take hook sums the day's hours and emits linesChanged. Free functions
 * clear the lines, refill them from a timetable or total them outside the grid.
 */
#include "pay/inputs/hours_day_grid.h"

#include "common/money.h"
#include "pay/engine/month_hours.h"
#include "platform/locale/regional.h"
#include "shell/controls/array_grid.h"

#include <QApplication>
#include <QColor>
#include <algorithm>

namespace payinputs {

using namespace pay;

namespace {

const QString kZero = QStringLiteral("0");
// How the grid shows the day's hours, a slot's hours and its hourly amount.
const QString kNumberFormat = QStringLiteral("#,###,##0.00");

// Empty, or a value of 0.
bool EmptyOrZero(const QString &text)
{
    return text.trimmed().isEmpty() || DayLineNumber(text) == 0;
}

// The slot whose work-type column is `column`, or -1 for the other columns; the same for the
// slot's hours and amount columns.
int SlotOfType(int column)
{
    // Type columns are 2, 6, 10, 14 and 18, one per slot and four columns apart; column 10 gives
    // (10 - 2) / 4 = slot 2.
    return column >= 2 && column <= 18 && (column - 2) % 4 == 0 ? (column - 2) / 4 : -1;
}
int SlotOfNumber(int column)
{
    if (column < 3 || column > 20)
        return -1;
    // Offset 1 is a slot's hours and offset 2 its amount; offset 0 (type) and offset 3 (remarks)
    // give -1 here. Column 8 gives offset 2, the amount of slot 1.
    const int offset = (column - 2) % 4;
    return offset == 1 || offset == 2 ? (column - 2) / 4 : -1;
}

// A slot's hours to the decimals the grid shows, its hourly amount to the cent.
QString HoursAsShown(double hours)
{
    return DayLineNumberText(regional::RoundedAsShown(hours, kNumberFormat));
}
QString AmountAsShown(double amount)
{
    return DayLineNumberText(RoundedToCents(amount));
}

// Gives the slots of a line the hours and the amounts the grid shows for them; a day whose hours
// that changes adds its slots again, so that its total is the sum of what it shows.
void KeepAsShown(DayLine &dayLine)
{
    // Amounts are rounded too, but only a change in hours leads to the day being totalled again,
    // since amounts never enter the total.
    bool hoursChanged = false;
    for (int slot = 0; slot < kWeekSlots; ++slot) {
        QString &hours = dayLine[line::HoursOf(slot)];
        QString &amount = dayLine[line::AmountOf(slot)];
        if (!hours.trimmed().isEmpty()) {
            const QString shown = HoursAsShown(DayLineNumber(hours));
            hoursChanged = hoursChanged || shown != hours;
            hours = shown;
        }
        if (!amount.trimmed().isEmpty())
            amount = AmountAsShown(DayLineNumber(amount));
    }
    // When no slot's hours needed rounding, the stored total is kept as read.
    if (hoursChanged)
        dayLine[line::TotalHours] = DayTotalText(dayLine);
}

// A cleared slot has no type but hours and amount of "0", unlike ClearDaySlots, which leaves all
// its cells empty.
void ClearSlot(DayLine &dayLine, int slot)
{
    dayLine[line::TypeOf(slot)].clear();
    dayLine[line::HoursOf(slot)] = kZero;
    dayLine[line::AmountOf(slot)] = kZero;
}

// A timetable value as a day-line text; a work type without a value is "0".
QString TimetableText(const db::Value &value, bool type = false)
{
    // A missing work type reads as "0", the no-type entry of the grid's lists; missing hours or
    // amounts stay empty.
    if (value.isNull())
        return type ? kZero : QString();
    // Text values pass as they are; any other value is formatted as a number.
    if (value.type() == db::Value::Type::Text)
        return value.toString();
    return DayLineNumberText(value.toDouble());
}

const QColor kNotStored(0, 0, 255);

} // namespace

HoursCellRules::HoursCellRules(db::Database &database, std::int64_t contractId)
    : database_(database), contractId_(contractId)
{
}

double HoursCellRules::ContractHourlyAmount()
{
    // The amount is read once per rules object, and a null amount is cached as 0. SetContract
    // builds new rules, so the cached amount goes with its contract.
    if (!hourlyAmount_) {
        const std::int64_t item = FindTeacherPayInId(database_, QStringLiteral("S01"), contractId_);
        const db::Value amount = database_.Scalar(
            QStringLiteral("SELECT NewAmnt FROM TeachersRelationsPayIn WHERE RelationsPayIn_ID = ? "
                           "AND TeachersRelations_ID = ?"),
            {db::Value(static_cast<long long>(item)),
             db::Value(static_cast<long long>(contractId_))});
        hourlyAmount_ = amount.isNull() ? 0.0 : amount.toDouble();
    }
    return *hourlyAmount_;
}

bool HoursCellRules::Apply(DayLine &dayLine, int column, QString &value)
{
    // A typed work type: an empty or 0 type empties the slot with a beep, an unknown type does the
    // same, and a type over existing hours or amounts is taken on its own.
    if (const int slot = SlotOfType(column); slot >= 0) {
        const QString hours = dayLine[line::HoursOf(slot)];
        const QString amount = dayLine[line::AmountOf(slot)];
        if (EmptyOrZero(value)) {
            ClearSlot(dayLine, slot);
            value.clear();
            return true;
        }
        // A slot that already has hours or an amount keeps them; only the type changes, without a
        // beep.
        if (!EmptyOrZero(hours) || !EmptyOrZero(amount))
            return false;
        db::Recordset type =
            database_.Query(QStringLiteral("SELECT WorkTypeAmnt FROM WorkTypes WHERE Id = ?"),
                            {db::Value(static_cast<long long>(DayLineNumber(value)))});
        if (type.Eof()) {
            ClearSlot(dayLine, slot);
            value.clear();
            return true;
        }
        const double typeAmount = type.Field(0).toDouble();
        // A known type on an empty slot brings one hour at the type's amount, or at the contract's
        // hourly amount when the type's amount is 0. For example, a type with amount 0 and a
        // contract amount of 12.5 gives 1 hour at 12.5.
        dayLine[line::HoursOf(slot)] = DayLineNumberText(1);
        dayLine[line::AmountOf(slot)] =
            AmountAsShown(typeAmount != 0 ? typeAmount : ContractHourlyAmount());
        return false;
    }
    if (const int slot = SlotOfNumber(column); slot >= 0) {
        const std::optional<double> number = regional::ParseNumber(value);
        // In an hours or amount column, text that is not a number, a negative number, or any
        // number in a slot with no work type becomes "0" with a beep.
        if (!number || *number < 0 || EmptyOrZero(dayLine[line::TypeOf(slot)])) {
            value = kZero;
            return true;
        }
        // Accepted numbers are rounded as the grid shows them: hours to its two decimals, an
        // amount to the cent.
        value = column == line::HoursOf(slot) ? HoursAsShown(*number) : AmountAsShown(*number);
    }
    return false;
}

QString DayTotalText(const DayLine &dayLine)
{
    double total = 0;
    for (int slot = 0; slot < kWeekSlots; ++slot)
        total += DayLineNumber(dayLine[line::HoursOf(slot)]); // hours, not money
    return DayLineNumberText(total);
}

double PeriodTotalHours(const DayLines &lines, int lastLine)
{
    double total = 0;
    const int last = std::min(lastLine, int(lines.size()) - 1);
    for (int i = 0; i <= last; ++i)
        total = ComputeDouble(total, QStringLiteral("+"),
                              DayLineNumber(lines[std::size_t(i)][line::TotalHours]));
    return total;
}

void ClearDaySlots(DayLines &lines, int lastLine)
{
    const int last = std::min(lastLine, int(lines.size()) - 1);
    for (int i = 0; i <= last; ++i) {
        DayLine &dayLine = lines[std::size_t(i)];
        dayLine[line::TotalHours] = kZero;
        // Every cell from the first slot's type through line::LiteralOf of the last slot is
        // emptied, so types become empty rather than "0".
        for (int column = line::TypeOf(0); column <= line::LiteralOf(kWeekSlots - 1); ++column)
            dayLine[column].clear();
    }
}

void RewriteFromTimetable(DayLines &lines, int lastLine, bool twoWeeks, const WeekTimetable &week1,
                          const WeekTimetable &week2)
{
    const int last = std::min(lastLine, int(lines.size()) - 1);
    for (int i = 0; i <= last; ++i) {
        DayLine &dayLine = lines[std::size_t(i)];
        // A line whose weekday is outside 1 to kWeekDays is left untouched.
        const int weekday = int(DayLineNumber(dayLine[line::Weekday]));
        if (weekday < 1 || weekday > kWeekDays)
            continue;
        // With two weeks, every line whose week is not exactly "1" reads week 2, an empty week
        // included.
        const bool secondWeek = twoWeeks && dayLine[line::Week] != QLatin1String("1");
        const WeekDayRow &day = (secondWeek ? week2 : week1)[std::size_t(weekday - 1)];
        dayLine[line::TotalHours] = TimetableText(day[week::SumHours]);
        for (int slot = 0; slot < kWeekSlots; ++slot) {
            dayLine[line::TypeOf(slot)] = TimetableText(day[week::TypeOf(slot)], true);
            dayLine[line::HoursOf(slot)] = TimetableText(day[week::HoursOf(slot)]);
            dayLine[line::AmountOf(slot)] = TimetableText(day[week::AmountOf(slot)]);
        }
    }
}

// --- The grid ---------------------------------------------------------------------------------

HoursDayGrid::HoursDayGrid(db::Database &database, QObject *parent)
    : QObject(parent), database_(database),
      // Every cell but the engine's own (weekday, week, stored id and mark) is served.
      model_(new shell::ArrayGridModel(kDayLineCells, line::LiteralOf(kWeekSlots - 1), this))
{
    using Kind = shell::GridColumn::Kind;
    std::vector<shell::GridColumn> columns;
    columns.push_back({QStringLiteral("Ημέρες"), {}, Kind::DatedDay});
    columns.push_back({QStringLiteral("Σύνολο Ωρών"), {}, Kind::Number, kNumberFormat, false, 6});
    for (int slot = 0; slot < kWeekSlots; ++slot) {
        columns.push_back({QStringLiteral("Απασχόληση"), {}, Kind::ValueList});
        columns.push_back(
            {QStringLiteral("Πλήθος Ωρών"), {}, Kind::Number, kNumberFormat, false, 5});
        columns.push_back({QStringLiteral("Ωρομίσθιο"), {}, Kind::Number, kNumberFormat, false, 8});
        columns.push_back({QStringLiteral("Παρατηρήσεις"), {}, Kind::Text, {}, false, 50});
    }
    // The four cells after the slots get columns with a caption only.
    for (const char *caption : {"OrderNo", "Week", "Id", "ChangeByUser"})
        columns.push_back({QString::fromLatin1(caption)});
    model_->SetColumns(std::move(columns));
    // The grid stays read-only until SetEditable(true).
    model_->SetAllowUpdate(false);

    // Columns 0 (day) and 1 (total) never open an editor.
    model_->SetBeforeEdit([](int, int cell) { return cell > line::TotalHours; });
    model_->SetBeforeTake([this](int row, int cell, QVariant &value, const QVariant &) {
        // Before SetContract there are no rules, so every typed value is put back.
        if (!rules_)
            return shell::ArrayGridModel::Take::Restore;
        DayLine dayLine;
        for (int c = 0; c < kDayLineCells; ++c)
            dayLine[c] = shell::GridCellText(model_->Cell(c, row));
        QString text = shell::GridCellText(value);
        if (rules_->Apply(dayLine, cell, text))
            QApplication::beep();
        // The rules may have changed the rest of the row. Every slot cell except the edited one is
        // written back here, and the edited cell's value returns through value and is always
        // taken.
        for (int c = line::TypeOf(0); c <= line::LiteralOf(kWeekSlots - 1); ++c)
            if (c != cell)
                model_->SetCell(c, row, dayLine[c]);
        value = text;
        return shell::ArrayGridModel::Take::Take;
    });
    model_->SetAfterTake([this](int row, int) {
        DayLine dayLine;
        for (int slot = 0; slot < kWeekSlots; ++slot)
            dayLine[line::HoursOf(slot)] =
                shell::GridCellText(model_->Cell(line::HoursOf(slot), row));
        // The day's total is summed from the hours cells after every take, including edits of a
        // type or remarks; the window then hears linesChanged.
        model_->SetCell(line::TotalHours, row, DayTotalText(dayLine));
        emit linesChanged();
    });
    // The days the save will insert show blue until they are stored.
    model_->SetCellColours(
        [this](int row, int) -> std::optional<shell::ArrayGridModel::CellColours> {
            // Only a row whose stored-id cell reads exactly "0" shows blue text on white; any
            // other text, empty included, keeps the grid's colours.
            if (shell::GridCellText(model_->Cell(line::PayHoursId, row)) != kZero)
                return std::nullopt;
            return shell::ArrayGridModel::CellColours{kNotStored, QColor(Qt::white)};
        });
}

void HoursDayGrid::FillWorkTypeLists()
{
    // "0" with no text heads each list as the no-type choice. Each type then shows as "code -
    // (amount)", ordered by code.
    std::vector<shell::GridValueItem> items{{kZero, QString()}};
    db::Recordset types = database_.Query(QStringLiteral(
        "SELECT Id, WorkTypeCode, WorkTypeAmnt FROM WorkTypes ORDER BY WorkTypeCode"));
    for (; !types.Eof(); types.MoveNext())
        items.push_back({QString::number(types.Field(0).toInt()),
                         types.Field(1).toString() + QStringLiteral(" - (") +
                             regional::PlainNumberText(types.Field(2).toDouble()) +
                             QStringLiteral(")")});
    // All five slots share the same list.
    for (int slot = 0; slot < kWeekSlots; ++slot)
        model_->SetValueItems(line::TypeOf(slot), items);
}

void HoursDayGrid::SetContract(std::int64_t contractId)
{
    // Replacing the rules also drops the cached hourly amount of the previous contract.
    rules_.emplace(database_, contractId);
}

void HoursDayGrid::SetLines(const DayLines &lines, int lastLine)
{
    // For example, lastLine 40 over 31 lines shows 31 rows, and an empty list shows none.
    const int rows = std::min(lastLine, int(lines.size()) - 1) + 1;
    model_->SetRowCount(std::max(rows, 0));
    model_->ClearCells();
    for (int row = 0; row < rows; ++row) {
        // Timetables and stored days may carry more decimals than the grid shows.
        DayLine dayLine = lines[std::size_t(row)];
        // Only this copy is rounded; the caller's lines are left as given.
        KeepAsShown(dayLine);
        for (int cell = 0; cell < kDayLineCells; ++cell)
            model_->SetCell(cell, row, dayLine[cell]);
    }
    model_->Refresh();
}

DayLines HoursDayGrid::Lines() const
{
    // Every shown row is read back as text, whatever form SetLines was given.
    DayLines lines(std::size_t(model_->RowCount()));
    for (int row = 0; row < model_->RowCount(); ++row)
        for (int cell = 0; cell < kDayLineCells; ++cell)
            lines[std::size_t(row)][cell] = shell::GridCellText(model_->Cell(cell, row));
    return lines;
}

int HoursDayGrid::LastLine() const
{
    // Returns -1 when there are no rows, which the free functions treat as no lines.
    return model_->RowCount() - 1;
}

void HoursDayGrid::ClearLines()
{
    model_->ClearCells();
    model_->Refresh();
}

void HoursDayGrid::SetEditable(bool editable)
{
    model_->SetAllowUpdate(editable);
}

} // namespace payinputs
