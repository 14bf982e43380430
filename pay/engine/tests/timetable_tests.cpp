/*
 * Tests the weekly timetable loader, the day-line builder and the hours-period check against a
 * fixture database. The tests create contracts through the fixture and store timetable rows,
 * either directly in TeachersWorkingHours or through AddWeek and AddDayHours. LoadWeeklyTimetable
 * reads those rows into two WeekTimetable tables. BuildDayLines turns a date range plus those
 * tables into one line per day, updating the week number and last-line index it takes by
 * reference. CheckHoursPeriod is tested on its own, including how it narrows an accepted period in
 * place.
 */
#include "engine_fixture.h"
#include "pay/engine/day_lines.h"
#include "pay/engine/timetable.h"

#include <gtest/gtest.h>

using namespace enginetest;
using pay::DayLines;
using pay::WeekTimetable;
namespace line = pay::line;
namespace week = pay::week;

namespace {

// Each test gets a fresh DataFolder holding one company and one contract type. company and type
// are initialised from folder.db(), so folder must stay declared before them or they would use an
// unconstructed folder.
class TimetableTest : public ::testing::Test {
protected:
    db::Database &db() { return folder.db(); }
    // A null end date makes an open-ended contract; the period-check cases rely on this to leave
    // the typed end untouched.
    std::int64_t NewContract(const QDate &start = QDate(2020, 1, 1), const QDate &end = {})
    {
        return AddContract(db(), company, type, start, end);
    }

    fixtures::DataFolder folder;
    std::int64_t company = AddCompany(folder.db());
    std::int64_t type = AddContractType(folder.db(), QStringLiteral("Ωρομίσθιοι"));
};

// --- Week tables ---------------------------------------------------------------------------

TEST_F(TimetableTest, RowsFillTheDaysInOrderWhateverTheirNumbers)
{
    const std::int64_t contract = NewContract();
    // Order numbers run 2 to 8, not 1 to 7, so the test shows rows are placed by their sorted
    // position. Day 3 gets the row with order 5 and therefore 5 hours.
    for (int orderNo = 2; orderNo <= 8; ++orderNo) {
        db().Execute(QStringLiteral("INSERT INTO TeachersWorkingHours (TeacherRelationId, "
                                    "WorkingWeek, WorkingOrderNo, WorkingSumHours, WorkingHours0) "
                                    "VALUES (?, 1, ?, ?, ?)"),
                     {db::Value(static_cast<long long>(contract)), orderNo, orderNo, orderNo});
    }
    WeekTimetable week1, week2;
    // Loads one week only and asks for day names, so week1 alone is checked.
    pay::LoadWeeklyTimetable(db(), false, contract, week1, week2, true);

    for (int day = 0; day < 7; ++day) {
        EXPECT_EQ(week1[day][week::HoursOf(0)].toDouble(), day + 2) << day;
        // Null columns read as empty texts, a null work type stays null.
        EXPECT_EQ(week1[day][week::AmountOf(0)].toString(), QString()) << day;
        // The literal cell is typed as text even when its column is null, unlike the work-type
        // cell checked next.
        EXPECT_EQ(week1[day][week::LiteralOf(0)].type(), db::Value::Type::Text) << day;
        EXPECT_TRUE(week1[day][week::TypeOf(0)].isNull()) << day;
    }
    // The first row carries the Monday name and the seventh the Sunday name, matching the
    // Monday-first order of the rows.
    EXPECT_EQ(week1[0][week::DayName].toString(), QStringLiteral("Δευτέρα"));
    EXPECT_EQ(week1[6][week::DayName].toString(), QStringLiteral("Κυριακή"));
}

TEST_F(TimetableTest, EveryLoadStartsFromEmptyTables)
{
    const std::int64_t withTimetable = NewContract();
    const std::int64_t without = NewContract();
    AddWeek(db(), withTimetable, 1, OfficeWeek());
    AddWeek(db(), withTimetable, 2, OfficeWeek(3));

    WeekTimetable week1, week2;
    pay::LoadWeeklyTimetable(db(), true, withTimetable, week1, week2, false);
    // Shows week2 really held data before the loop, so any emptiness found later comes from the
    // reload, not from never being filled.
    ASSERT_EQ(week2[0][week::HoursOf(0)].toDouble(), 3);

    struct Case {
        bool twoWeeks;
        bool dayNames;
    };
    for (const Case c : {Case{false, false}, Case{true, false}, Case{false, true}}) {
        // Refills both tables before every case, so loading the contract without rows must clear
        // stale cells under each combination of flags.
        pay::LoadWeeklyTimetable(db(), true, withTimetable, week1, week2, false);
        pay::LoadWeeklyTimetable(db(), c.twoWeeks, without, week1, week2, c.dayNames);
        for (int day = 0; day < 7; ++day) {
            // Cells from 1 up must be empty whatever the flags; the day-name cell is checked
            // separately below.
            for (int cell = 1; cell < pay::kWeekCells; ++cell) {
                EXPECT_EQ(week1[day][cell].toString(), QString()) << day << "/" << cell;
                EXPECT_EQ(week2[day][cell].toString(), QString()) << day << "/" << cell;
            }
            // Day names appear only when the final argument asks for them.
            EXPECT_EQ(week1[day][week::DayName].toString().isEmpty(), !c.dayNames);
        }
    }
}

// --- Day lines -----------------------------------------------------------------------------

TEST_F(TimetableTest, DayLinesNeverLeaveTheFirstMonth)
{
    struct Case {
        QDate from, to;
        int lines;
        QString first, last;
    };
    // Lines stop at the end of the start date's month: 25 March to 5 April gives 25 to 31 March, 7
    // lines. February gives 29 lines in 2024 and 28 in 2023. Reversed or null dates give none.
    const Case cases[] = {
        {QDate(2024, 3, 25), QDate(2024, 4, 5), 7, "25/03/2024Δευτέρα", "31/03/2024Κυριακή"},
        {QDate(2024, 2, 1), QDate(2024, 2, 29), 29, "01/02/2024Πέμπτη", "29/02/2024Πέμπτη"},
        {QDate(2024, 2, 1), QDate(2024, 3, 31), 29, "01/02/2024Πέμπτη", "29/02/2024Πέμπτη"},
        {QDate(2023, 2, 1), QDate(2023, 3, 31), 28, "01/02/2023Τετάρτη", "28/02/2023Τρίτη"},
        {QDate(2023, 12, 20), QDate(2024, 1, 10), 12, "20/12/2023Τετάρτη", "31/12/2023Κυριακή"},
        {QDate(2024, 1, 31), QDate(2024, 1, 31), 1, "31/01/2024Τετάρτη", "31/01/2024Τετάρτη"},
        {QDate(2024, 3, 10), QDate(2024, 3, 9), 0, {}, {}},
        {QDate(), QDate(2024, 3, 9), 0, {}, {}},
        {QDate(2024, 3, 1), QDate(), 0, {}, {}},
    };
    const std::int64_t contract = NewContract();
    WeekTimetable week1, week2;
    for (const Case &c : cases) {
        // Starting with three old lines and lastLine 30 shows the build replaces earlier content.
        // lastLine always ends at the line count minus one, which is -1 when no line is made.
        DayLines lines(3); // left over from an earlier period
        int weekNo = 1, lastLine = 30;
        pay::BuildDayLines(db(), contract, c.from, c.to, weekNo, lastLine, false, lines, week1,
                           week2, false);
        ASSERT_EQ(int(lines.size()), c.lines) << c.from.toString() << c.to.toString();
        EXPECT_EQ(lastLine, c.lines - 1);
        if (c.lines == 0)
            continue;
        // With the final argument false, the date cell holds the dd/MM/yyyy date followed directly
        // by the weekday name.
        EXPECT_EQ(lines.front()[line::Date], c.first);
        EXPECT_EQ(lines.back()[line::Date], c.last);
    }
}

TEST_F(TimetableTest, WeeksTurnOverOnMondaysAfterTheFirstLine)
{
    struct Case {
        QDate from, to;
        int startWeek;
        bool twoWeeks;
        QString weeks; // column 23 of each line
        QString hours; // slot-0 hours of each line: week 1 gives 2, week 2 gives 3
        int endWeek;
    };
    // 4 March 2024 is a Monday, so 21 days give weeks 1, 2, 1 in runs of seven. Weekdays take 2
    // hours from week 1 or 3 from week 2, and weekends 0. weekNo ends as the week of the last
    // line.
    const Case cases[] = {
        {QDate(2024, 3, 4), QDate(2024, 3, 24), 1, true, "111111122222221111111",
         "222220033333002222200", 1},
        {QDate(2024, 3, 4), QDate(2024, 3, 24), 2, true, "222222211111112222222",
         "333330022222003333300", 2},
        // A month starting on a Wednesday: week 2 begins on the first Monday.
        {QDate(2024, 5, 1), QDate(2024, 5, 14), 1, true, "11111222222211", "22200333330022", 1},
        // A one-week company: the weeks still alternate, every day takes week 1.
        {QDate(2024, 3, 4), QDate(2024, 3, 17), 1, false, "11111112222222", "22222002222200", 2},
    };
    const std::int64_t contract = NewContract();
    AddWeek(db(), contract, 1, OfficeWeek(2));
    AddWeek(db(), contract, 2, OfficeWeek(3));
    WeekTimetable week1, week2;
    pay::LoadWeeklyTimetable(db(), true, contract, week1, week2, false);

    for (const Case &c : cases) {
        DayLines lines;
        // weekNo is both the starting week and, on return, the week reached at the end of the
        // range.
        int weekNo = c.startWeek, lastLine = 0;
        pay::BuildDayLines(db(), contract, c.from, c.to, weekNo, lastLine, c.twoWeeks, lines, week1,
                           week2, false);
        QString weeks, hours;
        for (const pay::DayLine &dayLine : lines) {
            weeks += dayLine[line::Week];
            hours += dayLine[line::HoursOf(0)];
        }
        EXPECT_EQ(weeks, c.weeks) << c.from.toString();
        EXPECT_EQ(hours, c.hours) << c.from.toString();
        EXPECT_EQ(weekNo, c.endWeek) << c.from.toString();
    }
}

TEST_F(TimetableTest, TimetableLinesCarryTheSlotsOfTheirWeekday)
{
    const std::int64_t contract = NewContract();
    AddWeek(db(), contract, 1, OfficeWeek(2.5, 12.75));
    // An empty work type on Saturday reads as no type instead of failing.
    db().Execute(QStringLiteral("UPDATE TeachersWorkingHours SET WorkingTypeId0 = NULL, "
                                "WorkingHours0 = 1 WHERE WorkingOrderNo = 6"));
    WeekTimetable week1, week2;
    pay::LoadWeeklyTimetable(db(), false, contract, week1, week2, false);

    DayLines lines;
    int weekNo = 1, lastLine = 0;
    // The final argument true leaves the date cell as the date plus a trailing space, with no
    // weekday name.
    pay::BuildDayLines(db(), contract, QDate(2024, 3, 4), QDate(2024, 3, 10), weekNo, lastLine,
                       false, lines, week1, week2, true);
    ASSERT_EQ(lines.size(), 7u);
    const pay::DayLine &tuesday = lines[1];
    EXPECT_EQ(tuesday[line::Date], QStringLiteral("05/03/2024 "));
    // Numbers are written with a comma as the decimal separator, so 2.5 hours reads "2,5".
    EXPECT_EQ(tuesday[line::TotalHours], QStringLiteral("2,5"));
    EXPECT_EQ(tuesday[line::TypeOf(0)], QStringLiteral("1"));
    EXPECT_EQ(tuesday[line::HoursOf(0)], QStringLiteral("2,5"));
    EXPECT_EQ(tuesday[line::AmountOf(0)], QStringLiteral("12,75"));
    EXPECT_EQ(tuesday[line::LiteralOf(0)], QString());
    EXPECT_EQ(tuesday[line::Weekday], QStringLiteral("2"));
    // PayHoursId 0 and an empty ChangeByUser mark a line built from the timetable rather than from
    // a stored day.
    EXPECT_EQ(tuesday[line::PayHoursId], QStringLiteral("0"));
    EXPECT_EQ(tuesday[line::ChangeByUser], QString());
    // lines[5] is Saturday 9 March, the row changed above.
    EXPECT_EQ(lines[5][line::TypeOf(0)], QStringLiteral("0"));
    EXPECT_EQ(lines[5][line::HoursOf(0)], QStringLiteral("1"));
}

TEST_F(TimetableTest, OneStoredDaySuppressesTheTimetableForThePeriod)
{
    const std::int64_t contract = NewContract();
    AddWeek(db(), contract, 1, OfficeWeek());
    // Stores 6 hours at amount 15, type 1 and literal "09-15" for Sunday 10 March; Slot fills slot
    // 0 only.
    const std::int64_t stored =
        AddDayHours(db(), contract, QDate(2024, 3, 10), Slot{6, 15, 1, QStringLiteral("09-15")});
    // Slots 1 to 4 hold no hours.
    WeekTimetable week1, week2;
    pay::LoadWeeklyTimetable(db(), false, contract, week1, week2, false);

    DayLines lines;
    int weekNo = 1, lastLine = 0;
    pay::BuildDayLines(db(), contract, QDate(2024, 3, 1), QDate(2024, 3, 31), weekNo, lastLine,
                       false, lines, week1, week2, false);
    // March has 31 days, so the last index is 30.
    ASSERT_EQ(lastLine, 30);
    for (int i = 0; i <= lastLine; ++i) {
        const pay::DayLine &dayLine = lines[std::size_t(i)];
        // Index 9 is 10 March. It carries the stored row's id, with ChangeByUser set to "-1".
        if (i == 9) {
            EXPECT_EQ(dayLine[line::PayHoursId], QString::number(stored));
            EXPECT_EQ(dayLine[line::TotalHours], QStringLiteral("6"));
            EXPECT_EQ(dayLine[line::HoursOf(0)], QStringLiteral("6"));
            EXPECT_EQ(dayLine[line::AmountOf(0)], QStringLiteral("15"));
            EXPECT_EQ(dayLine[line::LiteralOf(0)], QStringLiteral("09-15"));
            EXPECT_EQ(dayLine[line::HoursOf(1)], QString());
            EXPECT_EQ(dayLine[line::ChangeByUser], QStringLiteral("-1"));
            continue;
        }
        // Every other day is empty even though the contract has an office week, because one stored
        // day replaces the timetable for the whole period.
        EXPECT_EQ(dayLine[line::PayHoursId], QStringLiteral("0")) << i;
        EXPECT_EQ(dayLine[line::HoursOf(0)], QString()) << i;
        EXPECT_EQ(dayLine[line::TotalHours], QString()) << i;
    }
}

// --- The hours window's period check -------------------------------------------------------

TEST_F(TimetableTest, PeriodCheck)
{
    using Focus = pay::HoursPeriodCheck::Focus;
    // focus names the field that a refused period points the user to. checkedStart and checkedEnd
    // give the period expected after an accepted check.
    struct Case {
        const char *name;
        QDate contractStart, contractEnd, start, end;
        bool accepted;
        Focus focus;
        QDate checkedStart, checkedEnd;
    };
    const QDate march1(2024, 3, 1), march10(2024, 3, 10), march20(2024, 3, 20),
        march30(2024, 3, 30), march31(2024, 3, 31);
    // A period is accepted only inside one calendar month with both dates set and start not after
    // end. The start is raised to a later contract start in that month, and the end is lowered to
    // an earlier contract end. The last case shows matching month numbers are not enough when the
    // years differ.
    const Case cases[] = {
        {"start moves onto the contract start",
         march10,
         {},
         march1,
         march31,
         true,
         Focus::None,
         march10,
         march31},
        {"start in an earlier month",
         march10,
         {},
         QDate(2024, 2, 20),
         march31,
         false,
         Focus::StartDate,
         {},
         {}},
        {"end moves onto the contract end", march1, march20, march1, march30, true, Focus::None,
         march1, march20},
        {"no contract end leaves the end",
         march1,
         {},
         march1,
         march31,
         true,
         Focus::None,
         march1,
         march31},
        {"no start", march1, {}, {}, march31, false, Focus::StartDate, {}, {}},
        {"start after the contract end",
         march1,
         march10,
         march20,
         march30,
         false,
         Focus::StartDate,
         {},
         {}},
        {"no end", march1, {}, march1, {}, false, Focus::EndDate, {}, {}},
        {"start after end", march1, {}, march20, march10, false, Focus::StartDate, {}, {}},
        {"two months", march1, {}, march20, QDate(2024, 4, 5), false, Focus::StartDate, {}, {}},
        {"same month of another year",
         QDate(2023, 3, 1),
         {},
         QDate(2023, 3, 5),
         QDate(2024, 3, 6),
         false,
         Focus::StartDate,
         {},
         {}},
    };
    for (const Case &c : cases) {
        // Each case gets its own contract so the contract dates differ per row.
        const std::int64_t contract = NewContract(c.contractStart, c.contractEnd);
        QDate start = c.start, end = c.end;
        // start and end are passed by reference; the check narrows them only when it accepts.
        const pay::HoursPeriodCheck check = pay::CheckHoursPeriod(db(), contract, start, end);
        EXPECT_EQ(check.accepted, c.accepted) << c.name;
        EXPECT_EQ(check.focus, c.focus) << c.name;
        // An accepted check returns an empty message and title; a refused one returns the shared
        // period message and the hours-update title.
        EXPECT_EQ(check.message, c.accepted ? QString() : pay::kHoursPeriodMessage) << c.name;
        EXPECT_EQ(check.title, c.accepted ? QString() : QStringLiteral("Ενημέρωση Ωρών")) << c.name;
        // A refused period is handed back as it was typed.
        EXPECT_EQ(start, c.accepted ? c.checkedStart : c.start) << c.name;
        EXPECT_EQ(end, c.accepted ? c.checkedEnd : c.end) << c.name;
    }
}

} // namespace
