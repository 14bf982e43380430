#include "pay/engine/month_hours.h"
#include "pay/engine/engine_values.h"

#include "common/money.h"
#include "common/values.h"
#include "pay/engine/day_hours_store.h"
#include "pay/engine/pay_terms.h"

#include <QHash>
#include <QStringList>
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

namespace pay {

using namespace pay::terms;

namespace {

constexpr double kMaxMonthAmount = 9999999;
constexpr double kMaxIkaDays = 25;

struct MonthSums {
    double amount = 0;
    double hours = 0;
    double days = 0;
};

// How a month's rows are summed: stored rows count only slots with an amount; rows generated
// for a regeneration (DeleteFirst) also count the hours of slots without one.
struct SumRule {
    bool generated = false;
    bool deleteFirst = false;
};

class WorkTypeKinds {
public:
    explicit WorkTypeKinds(db::Database &database) : database_(database) {}

    // Work types "ΑΝ" and "ΜΕ" are not paid by the month hours.
    bool IsUnpaid(const db::Value &typeId)
    {
        const std::int64_t id = typeId.toInt();
        auto it = kinds_.constFind(id);
        if (it == kinds_.constEnd()) {
            const QString kind = database_
                                     .Scalar(QStringLiteral("SELECT WorkTypeType FROM WorkTypes "
                                                            "WHERE Id = ?"),
                                             {Id(id)})
                                     .toString()
                                     .trimmed();
            it = kinds_.insert(id, kind);
        }
        return it.value() == QStringLiteral("ΑΝ") || it.value() == QStringLiteral("ΜΕ");
    }

private:
    db::Database &database_;
    QHash<std::int64_t, QString> kinds_;
};

// The columns SumRows reads of a day's row: the date, then slot by slot work type, amount and
// hours.
QString SumColumns()
{
    QStringList columns = {QStringLiteral("PayDate")};
    for (int slot = 0; slot < kWeekSlots; ++slot) {
        const QString n = QString::number(slot);
        columns << QStringLiteral("PayTypeId") + n << QStringLiteral("PayAmnt") + n
                << QStringLiteral("PayHours") + n;
    }
    return columns.join(QLatin1Char(','));
}

// A day's row as the sums read it: its date, and slot by slot the work type, amount and hours.
struct DaySlots {
    QDate day;
    std::array<db::Value, kWeekSlots> type;
    std::array<double, kWeekSlots> amount{};
    std::array<double, kWeekSlots> hours{};
};

// Adds a day of the month to the sums; a day of another month counts nothing.
void AddDay(WorkTypeKinds &workTypes, const DaySlots &row, int month, int year, SumRule rule,
            MonthSums &sums)
{
    const QString plus = QStringLiteral("+");
    if (row.day.year() != year || row.day.month() != month)
        return;
    double slotAmount = 0;
    double dayHours = 0;
    for (int slot = 0; slot < kWeekSlots; ++slot) {
        if (workTypes.IsUnpaid(row.type[slot]))
            continue;
        const double amount = row.amount[slot];
        const double hours = row.hours[slot];
        if (amount == 0 && !(rule.generated && rule.deleteFirst))
            continue;
        if (hours == 0) {
            slotAmount = amount; // a fixed amount for the slot
            sums.amount = ComputeDouble(sums.amount, plus, amount);
            continue;
        }
        slotAmount = ComputeDouble(amount, QStringLiteral("*"), hours);
        sums.amount = ComputeDouble(sums.amount, plus, slotAmount);
        sums.hours = ComputeDouble(sums.hours, plus, hours);
        if (rule.generated)
            dayHours = ComputeDouble(dayHours, plus, hours);
    }
    const bool countsByHours = rule.generated && rule.deleteFirst && dayHours > 0;
    if (slotAmount > 0 || countsByHours)
        sums.days += 1;
}

// Rows of SumColumns().
MonthSums SumRows(db::Database &database, db::Recordset &rows, int month, int year, SumRule rule)
{
    WorkTypeKinds workTypes(database);
    MonthSums sums;
    DaySlots row;
    for (; !rows.Eof(); rows.MoveNext()) {
        row.day = rows.Field(0).toDate();
        for (int slot = 0; slot < kWeekSlots; ++slot) {
            const int first = 1 + 3 * slot;
            row.type[slot] = rows.Field(first);
            row.amount[slot] = ToDouble(rows.Field(first + 1));
            row.hours[slot] = ToDouble(rows.Field(first + 2));
        }
        AddDay(workTypes, row, month, year, rule, sums);
    }
    return sums;
}

// A number as a REAL column gives it back: NaN is stored as NULL, which reads as 0.
double AsStored(double value)
{
    return std::isnan(value) ? 0.0 : value;
}

// The lines up to `lastLine` with the values SaveDayHours stores of them, so that they sum as
// the stored rows would.
MonthSums SumLines(db::Database &database, const DayLines &lines, int lastLine, int month, int year,
                   SumRule rule)
{
    WorkTypeKinds workTypes(database);
    MonthSums sums;
    DaySlots row;
    const int last = std::min(lastLine, int(lines.size()) - 1);
    for (int i = 0; i <= last; ++i) {
        const DayLine &dayLine = lines[std::size_t(i)];
        row.day = DayLineDate(dayLine);
        for (int slot = 0; slot < kWeekSlots; ++slot) {
            row.type[slot] =
                db::Value(static_cast<long long>(DayLineNumber(dayLine[line::TypeOf(slot)])));
            row.amount[slot] = AsStored(DayLineNumber(dayLine[line::AmountOf(slot)]));
            row.hours[slot] = AsStored(DayLineNumber(dayLine[line::HoursOf(slot)]));
        }
        AddDay(workTypes, row, month, year, rule, sums);
    }
    return sums;
}

struct Period {
    QDate start;
    QDate end;
};

// The part of the month that the contract covers: from the month's first day, or the contract's
// later start, to `last`, or the contract's earlier end.
Period ContractPeriod(const PayState &state, const QDate &first, const QDate &last)
{
    Period period{first, last};
    if (state.PayRelationStartDate.isValid() && state.PayRelationStartDate > first)
        period.start = state.PayRelationStartDate;
    if (state.PayRelationEndDate.isValid() && state.PayRelationEndDate < last)
        period.end = state.PayRelationEndDate;
    return period;
}

// Generates the period's days from the timetable, stores them (the working month in
// TeachersPayHours, another month in the work copy) and sums them as stored.
MonthSums GenerateMonth(db::Database &database, const EngineContext &context, PayState &state,
                        bool useWorkDate, std::int64_t relationId, bool twoWeeks,
                        const Period &period, int payTermId, bool deleteFirst)
{
    int week = 1;
    BuildDayLines(database, relationId, period.start, period.end, week, state.PayLastDayLine,
                  twoWeeks, state.PayDayLines, state.PayWeek1Timetable, state.PayWeek2Timetable,
                  false);

    // The rows are written and read back under the same pay term.
    EngineContext writeContext = context;
    if (!useWorkDate) {
        writeContext.CurrentPayTermId = payTermId;
        ClearHoursWorkTable(database);
    }
    SaveDayHours(database, writeContext, relationId, state.PayDayLines, state.PayLastDayLine, false,
                 !useWorkDate);

    // The month held no row before (or only the rows these lines update): its rows are the
    // lines just written, summed as written rather than read back.
    return SumLines(database, state.PayDayLines, state.PayLastDayLine, period.start.month(),
                    period.start.year(), SumRule{true, deleteFirst});
}

int MonthRowCount(db::Database &database, std::int64_t relationId, const QDate &day)
{
    return int(database
                   .Scalar(QStringLiteral("SELECT count(*) FROM TeachersPayHours WHERE "
                                          "TeacherRelationId = ? AND PayYear = ? AND PayMonth = ?"),
                           {Id(relationId), day.year(), day.month()})
                   .toInt());
}

// The working month regenerated from the timetable when its stored rows already are what the
// regeneration would write (a month computed again, a contract's next department): the rows stay
// and the lines are summed as written. Empty when the month must be deleted and written anew.
std::optional<MonthSums> UnchangedWorkMonth(db::Database &database, const EngineContext &context,
                                            PayState &state, std::int64_t relationId, bool twoWeeks,
                                            const Period &period)
{
    if (period.start > period.end)
        return std::nullopt;
    // A new month holds no row: one count settles it before the timetable is read.
    if (MonthRowCount(database, relationId, period.start) != period.start.daysTo(period.end) + 1)
        return std::nullopt;
    LoadWeeklyTimetable(database, twoWeeks, relationId, state.PayWeek1Timetable,
                        state.PayWeek2Timetable, false);
    int week = 1;
    BuildTimetableDayLines(period.start, period.end, week, state.PayLastDayLine, twoWeeks,
                           state.PayDayLines, state.PayWeek1Timetable, state.PayWeek2Timetable,
                           false);
    if (!StoredDayHoursMatch(database, context, relationId, state.PayDayLines,
                             state.PayLastDayLine))
        return std::nullopt;
    return SumLines(database, state.PayDayLines, state.PayLastDayLine, period.start.month(),
                    period.start.year(), SumRule{true, true});
}

double WithoutTimetable(const PayState &state)
{
    return ComputeDouble(state.PayWeeklyHours, QStringLiteral("*"), state.PayAverageAmnt);
}

// The stored rows of the contract's month are now lines 0 to PayLastDayLine, when there is one.
void RememberWrittenMonth(PayState &state, std::int64_t relationId, int month, int year)
{
    if (std::min(state.PayLastDayLine, int(state.PayDayLines.size()) - 1) >= 0)
        state.PayWrittenMonth = PayState::WrittenMonth{relationId, month, year};
}

void SetMonthFigures(PayState &state, const MonthSums &sums, bool deleteFirst)
{
    if (!deleteFirst)
        state.PayWeeklyHours = sums.hours;
    state.PayIkaDays = std::min(sums.days, kMaxIkaDays);
}

} // namespace

double ComputeMonthHours(db::Database &database, const EngineContext &context, PayState &state,
                         bool UseWorkDate, std::int64_t TeacherRelationId, bool TwoWeeks,
                         int PayMonth, int PayYear, int PayTermId, bool DeleteFirst,
                         bool BuildDayLines)
{
    if (!state.PayExistTimetable)
        return WithoutTimetable(state);

    const QDate workDate = context.WorkDate;
    const int month = UseWorkDate ? workDate.month() : PayMonth;
    const int year = UseWorkDate ? workDate.year() : PayYear;
    // Asked without a month (the registry's wage of a contract): no days, so no hours, as a
    // month outside the contract gives.
    if (month == 0 && year == 0)
        return 0;
    const QDate firstDay(year, month, 1);
    if (!firstDay.isValid())
        throw std::invalid_argument("no pay month for the month hours");

    // The month's rows are the lines in memory: they sum as the rows would, without reading them.
    const std::optional<PayState::WrittenMonth> written =
        std::exchange(state.PayWrittenMonth, std::nullopt);
    if (!DeleteFirst && written && written->relationId == TeacherRelationId &&
        written->month == month && written->year == year) {
        const MonthSums sums = SumLines(database, state.PayDayLines, state.PayLastDayLine, month,
                                        year, SumRule{false, false});
        state.PayWrittenMonth = written;
        SetMonthFigures(state, sums, false);
        return std::min(sums.amount, kMaxMonthAmount);
    }

    // The deletion of a month and its regeneration stand or fall together. The month's hours
    // follow the timetable as a pay is prepared: no record of the clerk's.
    const db::Bookkeeping keeping(database);
    db::Transaction transaction(database);
    if (DeleteFirst && UseWorkDate && BuildDayLines) {
        const std::optional<MonthSums> unchanged =
            UnchangedWorkMonth(database, context, state, TeacherRelationId, TwoWeeks,
                               ContractPeriod(state, firstDay, workDate));
        if (unchanged) {
            transaction.Commit();
            RememberWrittenMonth(state, TeacherRelationId, month, year);
            SetMonthFigures(state, *unchanged, DeleteFirst);
            return std::min(unchanged->amount, kMaxMonthAmount);
        }
    }
    if (DeleteFirst) {
        database.Execute(QStringLiteral("DELETE FROM TeachersPayHours WHERE TeacherRelationId = ? "
                                        "AND PayMonth = ? AND PayYear = ?"),
                         {Id(TeacherRelationId), workDate.month(), workDate.year()});
    }

    // The working month was just emptied: nothing to read of it.
    const bool emptied = DeleteFirst && UseWorkDate;
    db::Recordset stored =
        emptied ? db::Recordset()
                : database.Query(QStringLiteral("SELECT %1 FROM TeachersPayHours WHERE "
                                                "TeacherRelationId = ? AND PayMonth = ? AND "
                                                "PayYear = ?")
                                     .arg(SumColumns()),
                                 {Id(TeacherRelationId), month, year});
    MonthSums sums;
    if (!stored.IsEmpty()) {
        sums = SumRows(database, stored, month, year, SumRule{false, DeleteFirst});
    } else {
        if (!BuildDayLines && (UseWorkDate || state.PayBatchMode)) {
            transaction.Commit();
            state.PayIkaDays = 0;
            return WithoutTimetable(state);
        }

        LoadWeeklyTimetable(database, TwoWeeks, TeacherRelationId, state.PayWeek1Timetable,
                            state.PayWeek2Timetable, false);
        const QDate lastDay = UseWorkDate ? workDate : QDate(year, month, firstDay.daysInMonth());
        const Period period = ContractPeriod(state, firstDay, lastDay);
        if (period.start <= period.end) {
            sums = GenerateMonth(database, context, state, UseWorkDate, TeacherRelationId, TwoWeeks,
                                 period, PayTermId, DeleteFirst);
            // Only the emptied working month holds no row but those just written.
            if (emptied)
                RememberWrittenMonth(state, TeacherRelationId, month, year);
        } else if (!UseWorkDate) {
            transaction.Commit();
            return 0;
        } else {
            // An empty period of the working month generates nothing and counts nothing.
            state.PayDayLines.clear();
            state.PayLastDayLine = -1;
        }
    }
    transaction.Commit();

    SetMonthFigures(state, sums, DeleteFirst);
    return std::min(sums.amount, kMaxMonthAmount);
}

std::int64_t FindTeacherPayInId(db::Database &database, const QString &Code,
                                std::int64_t TeacherRelationId)
{
    // Each step reads one id; a step without one ends the search.
    QString code = Code;
    code.remove(QStringLiteral("\r\n"));
    code.remove(QLatin1Char('\''));
    const db::Value item = database.Scalar(
        QStringLiteral("SELECT ID FROM SystemPayIn WHERE Code = ? ORDER BY ID LIMIT 1"),
        {code.trimmed()});
    if (item.isNull())
        return 0;
    const db::Value type =
        database.Scalar(QStringLiteral("SELECT RelationID FROM TeachersRelations WHERE ID = ?"),
                        {Id(TeacherRelationId)});
    if (type.isNull())
        return 0;
    const db::Value rule =
        database.Scalar(QStringLiteral("SELECT ID FROM RelationsPayIn WHERE SystemPayIn_ID = ? AND "
                                       "Relations_ID = ? AND Expired = 0 ORDER BY ID LIMIT 1"),
                        {item, type});
    if (rule.isNull())
        return 0;
    // Through the contract's few rows, whatever the statistics say: led by the item, the search
    // would walk every contract that has it.
    const db::Value own = database.Scalar(
        QStringLiteral("SELECT RelationsPayIn_ID FROM TeachersRelationsPayIn INDEXED BY "
                       "ix_TeachersRelationsPayIn_TeachersRelations_ID WHERE "
                       "RelationsPayIn_ID = ? AND TeachersRelations_ID = ? ORDER BY ID LIMIT 1"),
        {rule, Id(TeacherRelationId)});
    return own.toInt();
}

void ReadObligationHours(const EngineContext &context, PayState &state, const db::Recordset *Row,
                         bool DepartmentTotals)
{
    if (Row) {
        const QString prefix = DepartmentTotals ? QStringLiteral("s") : QString();
        const auto read = [&](const char *column) {
            const std::optional<double> value =
                NumericValue(Row->Field(prefix + QLatin1String(column)));
            if (!value)
                throw std::invalid_argument(std::string("no number in ") + column);
            return *value;
        };
        state.PayObligationHours = read("ObligationHours");
        state.PayRealHours = read("RealHours");
        const int term = context.CurrentPayTermId;
        const bool bonusTerm = IsBonusOrAllowanceTerm(term);
        if (!bonusTerm) {
            state.PayObligationIKADays = read("ObligationDays");
            state.PayRealDays = read("RealDays");
        }
    }
    state.PayHoursFactor =
        state.PayObligationHours > 0 ? state.PayRealHours / state.PayObligationHours : 1.0;
    state.PayDaysFactor =
        state.PayObligationIKADays > 0 ? state.PayRealDays / state.PayObligationIKADays : 1.0;
}

} // namespace pay
