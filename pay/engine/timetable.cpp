#include "pay/engine/timetable.h"

#include "common/texts.h"

namespace pay {

namespace {

void ClearWeek(WeekTimetable &week, bool setDayNames)
{
    for (int day = 0; day < kWeekDays; ++day) {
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

void CopyDay(const db::Recordset &row, WeekDayRow &day)
{
    day[week::SumHours] = TextCell(row.Field(QStringLiteral("WorkingSumHours")));
    for (int slot = 0; slot < kWeekSlots; ++slot) {
        const QString n = QString::number(slot);
        day[week::TypeOf(slot)] = row.Field(QStringLiteral("WorkingTypeId") + n);
        day[week::HoursOf(slot)] = TextCell(row.Field(QStringLiteral("WorkingHours") + n));
        day[week::AmountOf(slot)] = TextCell(row.Field(QStringLiteral("WorkingAmnt") + n));
        day[week::FromOf(slot)] = TextCell(row.Field(QStringLiteral("WorkingHoursFrom") + n));
        day[week::ToOf(slot)] = TextCell(row.Field(QStringLiteral("WorkingHoursTo") + n));
        day[week::LiteralOf(slot)] = TextCell(row.Field(QStringLiteral("WorkingHoursLiteral") + n));
    }
}

void ReadWeek(db::Database &database, std::int64_t relationId, int weekNo, WeekTimetable &week)
{
    db::Recordset rows = database.Query(
        QStringLiteral("SELECT * FROM TeachersWorkingHours WHERE TeacherRelationId = ? AND "
                       "WorkingWeek = ? ORDER BY WorkingOrderNo"),
        {db::Value(static_cast<long long>(relationId)), db::Value(weekNo)});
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
