#pragma once

#include "platform/db/database.h"

#include <array>
#include <cstdint>

namespace pay {

// One week of a contract's timetable: 7 day rows (0 Monday .. 6 Sunday) by 32 cells.
// Column 0 is the day's name, 1 the day's total hours; slot k (0..4) takes columns 2 + 6k to
// 7 + 6k: work type, hours, amount per hour, start time, end time, free text. A stored null
// becomes an empty text, except in the work-type columns, where it stays null.
constexpr int kWeekDays = 7;
constexpr int kWeekCells = 32;
constexpr int kWeekSlots = 5;
using WeekDayRow = std::array<db::Value, kWeekCells>;
using WeekTimetable = std::array<WeekDayRow, kWeekDays>;

namespace week {
constexpr int DayName = 0;
constexpr int SumHours = 1;
constexpr int TypeOf(int slot)
{
    return 2 + 6 * slot;
}
constexpr int HoursOf(int slot)
{
    return 3 + 6 * slot;
}
constexpr int AmountOf(int slot)
{
    return 4 + 6 * slot;
}
constexpr int FromOf(int slot)
{
    return 5 + 6 * slot;
}
constexpr int ToOf(int slot)
{
    return 6 + 6 * slot;
}
constexpr int LiteralOf(int slot)
{
    return 7 + 6 * slot;
}
} // namespace week

// Fills the week tables of a contract from TeachersWorkingHours: week 1 always, week 2 when
// TwoWeeks is set. Both tables are emptied first, so that nothing of an earlier contract stays
// behind; with SetDayNames the day names are written into column 0. Stored rows are placed by
// their position in WorkingOrderNo order (the first on Monday); a week of more than seven rows
// fills the days again from its eighth row on.
void LoadWeeklyTimetable(db::Database &database, bool TwoWeeks, std::int64_t TeacherRelationId,
                         WeekTimetable &Week1, WeekTimetable &Week2, bool SetDayNames);

} // namespace pay
