/*
 * Reads a contract's stored working hours into week tables of db::Value, one row per day.
 * LoadWeeklyTimetable empties both tables with ClearWeek. ReadWeek then queries one week with the
 * column list from DayColumns. CopyDay copies each result row into a day row, one cell to the
 * right of its field, which leaves cell 0 for the day name.
 */
#include "pay/engine/timetable.h"

#include "common/texts.h"

#include <QStringList>

namespace pay {

namespace {

void ClearWeek(WeekTimetable &week, bool setDayNames)
{
    for (int day = 0; day < kWeekDays; ++day) {
        // Work-type cells start as empty text too; only a stored row can put a null into one.
        week[day].fill(db::Value(QString()));
        if (setDayNames)
            week[day][week::DayName] = ::DayNames().at(day);
    }
}

// A stored value as a cell: null becomes an empty text.
db::Value TextCell(const db::Value &value)
{
    return value.isNull() ? db::Value(QString()) : value;
}

// The stored columns of a day, in the order of the cells from week::TypeOf(0) on: slot by slot,
// work type, hours, amount, start, end and free text.
QString DayColumns()
{
    QStringList columns = {QStringLiteral("WorkingSumHours")};
    for (int slot = 0; slot < kWeekSlots; ++slot) {
        const QString n = QString::number(slot);
        columns << QStringLiteral("WorkingTypeId") + n << QStringLiteral("WorkingHours") + n
                << QStringLiteral("WorkingAmnt") + n << QStringLiteral("WorkingHoursFrom") + n
                << QStringLiteral("WorkingHoursTo") + n
                << QStringLiteral("WorkingHoursLiteral") + n;
    }
    return columns.join(QLatin1Char(','));
}

void CopyDay(const db::Recordset &row, WeekDayRow &day)
{
    day[week::SumHours] = TextCell(row.Field(0));
    for (int cell = week::TypeOf(0); cell < kWeekCells; ++cell) {
        // The field is the cell less one: cell 2, the first work type, reads field 1, and cell 31
        // reads field 30, the last of the 31 columns.
        const db::Value value = row.Field(cell - week::SumHours);
        day[cell] = (cell - week::TypeOf(0)) % 6 == 0 ? value : TextCell(value);
    }
}

void ReadWeek(db::Database &database, std::int64_t relationId, int weekNo, WeekTimetable &week)
{
    static const QString select =
        QStringLiteral("SELECT %1 FROM TeachersWorkingHours WHERE TeacherRelationId = ? AND "
                       "WorkingWeek = ? ORDER BY WorkingOrderNo")
            .arg(DayColumns());
    db::Recordset rows =
        database.Query(select, {db::Value(static_cast<long long>(relationId)), db::Value(weekNo)});
    // CopyDay writes every cell but the name, so a row that wraps onto a filled day leaves none of
    // the earlier row's values.
    for (int i = 0; !rows.Eof(); ++i, rows.MoveNext())
        CopyDay(rows, week[i % kWeekDays]);
}

} // namespace

void LoadWeeklyTimetable(db::Database &database, bool TwoWeeks, std::int64_t TeacherRelationId,
                         WeekTimetable &Week1, WeekTimetable &Week2, bool SetDayNames)
{
    ClearWeek(Week1, SetDayNames);
    ClearWeek(Week2, SetDayNames);
    ReadWeek(database, TeacherRelationId, 1, Week1);
    if (TwoWeeks)
        ReadWeek(database, TeacherRelationId, 2, Week2);
}

} // namespace pay
