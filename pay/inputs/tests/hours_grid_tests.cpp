/*
 * Tests the hours-entry pieces that work without a window. It covers the default period taken from
 * a work date and a contract's dates, and the per-cell rules that check a typed value and fill the
 * rest of its slot. It also covers the day grid's model, with its locked columns, running totals
 * and blue unsaved days, and the helpers that clear a day's slots or rewrite them from a weekly
 * timetable. The fixture stores one hourly contract with a wage of 9,5 and two work types, one of
 * amount 0 and one of 12,5. Day() gives each test the same sample line.
 */
#include "inputs_fixture.h"
#include "pay/inputs/hours_day_grid.h"
#include "pay/inputs/hours_period.h"
#include "shell/controls/array_grid.h"
#include "testing/shell/mdi_fixture.h"

#include <gtest/gtest.h>

using namespace inputstest;
using pay::DayLine;
namespace line = pay::line;

namespace {

TEST(HoursPeriodDefault, FromTheMonthOrTheContractToTheWorkDateOrTheContractsEnd)
{
    const QDate workDate(2025, 3, 25);
    struct Case {
        QDate start, end;
        QDate expectedStart, expectedEnd;
    };
    // The expected dates follow one rule. The period starts at the later of the contract's start
    // and the first of the work date's month. It ends at the earlier of the contract's end and the
    // work date, and an empty date sets no limit. So the last case gives 1 to 25 March, and the
    // second gives 1 to 20 March.
    const Case cases[] = {
        {QDate(2025, 3, 10), {}, QDate(2025, 3, 10), workDate}, // started this month
        {QDate(2024, 9, 1), QDate(2025, 3, 20), QDate(2025, 3, 1), QDate(2025, 3, 20)}, // ended
        {QDate(2024, 9, 1), QDate(2025, 6, 30), QDate(2025, 3, 1), workDate}, // ends later
        {QDate(2025, 3, 1), QDate(2025, 3, 25), QDate(2025, 3, 1), workDate}, // ends on the day
        {{}, {}, QDate(2025, 3, 1), workDate},                                // no dates
    };
    for (const Case &c : cases) {
        const payinputs::HoursPeriod period =
            payinputs::HoursPeriodDefault(workDate, c.start, c.end);
        EXPECT_EQ(period.start, c.expectedStart) << c.start.toString().toStdString();
        EXPECT_EQ(period.end, c.expectedEnd) << c.end.toString().toStdString();
    }
}

class HoursGridTest : public shelltest::MdiTest {
protected:
    void SetUp() override
    {
        MdiTest::SetUp();
        type = AddContractType(db(), QStringLiteral("Ωρομίσθιοι"));
        contract = AddHourlyContract(db(), AddEmployee(db(), QStringLiteral("Αλεξίου"), "7"), type,
                                     QDate(2024, 9, 1));
        // The wage 9,5 is what an empty slot takes when given the type of amount 0, as the first
        // CellRules case expects.
        SetHourlyWage(db(), type, contract, 9.5);
        freeType = AddWorkType(db(), QStringLiteral("ΔΙΔ"), 0);
        pricedType = AddWorkType(db(), QStringLiteral("ΕΠΙ"), 12.5);
    }

    // A day with slot 0 worked (type 1, 3 hours at 10) and slot 1 empty.
    static DayLine Day()
    {
        DayLine day;
        day[line::Date] = QStringLiteral("05/03/2025Τετάρτη");
        day[line::TotalHours] = QStringLiteral("3");
        day[line::TypeOf(0)] = QStringLiteral("1");
        day[line::HoursOf(0)] = QStringLiteral("3");
        day[line::AmountOf(0)] = QStringLiteral("10");
        day[line::HoursOf(1)] = QStringLiteral("0");
        day[line::AmountOf(1)] = QStringLiteral("0");
        return day;
    }

    std::int64_t type = 0, contract = 0, freeType = 0, pricedType = 0;
};

TEST_F(HoursGridTest, CellRules)
{
    const QString free = QString::number(freeType), priced = QString::number(pricedType);
    const QString ofMills = QString::number(AddWorkType(db(), QStringLiteral("ΕΡΓ"), 12.345));
    struct Case {
        const char *what;
        int column;
        QString typed;
        QString kept;
        bool beep;
        // the slot's type, hours and amount afterwards
        QString type, hours, amount;
    };
    // The cases show the rules. A type put into an empty slot sets its hours to 1 and its amount
    // to the wage, for a type of amount 0, or else to the type's own amount rounded to two
    // decimals (12,345 gives 12,35). A slot that already has hours keeps them. A refused value
    // beeps and is replaced by the empty text or "0".
    const Case cases[] = {
        {"type of amount 0 in an empty slot", line::TypeOf(1), free, free, false, free, "1", "9,5"},
        {"type of 12,50 in an empty slot", line::TypeOf(1), priced, priced, false, priced, "1",
         "12,5"},
        {"type of 12,345 in an empty slot", line::TypeOf(1), ofMills, ofMills, false, ofMills, "1",
         "12,35"},
        {"type in a slot with hours", line::TypeOf(0), priced, priced, false, priced, "3", "10"},
        {"the empty type", line::TypeOf(0), "0", "", true, "", "0", "0"},
        {"a type deleted meanwhile", line::TypeOf(1), "999", "", true, "", "0", "0"},
        {"hours", line::HoursOf(0), "2,5", "2,5", false, "1", "2,5", "10"},
        {"negative hours", line::HoursOf(0), "-2", "0", true, "1", "0", "10"},
        {"letters for hours", line::HoursOf(0), "αβ", "0", true, "1", "0", "10"},
        {"an emptied amount", line::AmountOf(0), "", "0", true, "1", "3", "0"},
        {"an amount", line::AmountOf(0), "1.234,5", "1234,5", false, "1", "3", "1234,5"},
        {"hours without a type", line::HoursOf(1), "2", "0", true, "", "0", "0"},
    };
    for (const Case &c : cases) {
        // A fresh rules object and a fresh Day() for each case, so no case sees another's edits.
        payinputs::HoursCellRules rules(db(), contract);
        DayLine day = Day();
        QString value = c.typed;
        // Apply may rewrite both the value and other cells of the day. The returned flag marks a
        // value refused or corrected. The test then writes the kept value into the day, as the
        // grid would.
        const bool beep = rules.Apply(day, c.column, value);
        day[c.column] = value;
        // Each slot takes four columns starting at column 2, so for example column 6 belongs to
        // slot 1.
        const int slot = (c.column - 2) / 4;
        EXPECT_EQ(value, c.kept) << c.what;
        EXPECT_EQ(beep, c.beep) << c.what;
        EXPECT_EQ(day[line::TypeOf(slot)], c.type) << c.what;
        EXPECT_EQ(day[line::HoursOf(slot)], c.hours) << c.what;
        EXPECT_EQ(day[line::AmountOf(slot)], c.amount) << c.what;
    }
}

TEST_F(HoursGridTest, TheGridKeepsTheDayTotalAndShowsDaysNotStoredInBlue)
{
    payinputs::HoursDayGrid grid(db());
    grid.FillWorkTypeLists();
    grid.SetContract(contract);
    DayLine stored = Day();
    // A nonzero PayHoursId marks a day already stored, and 0 a day built afresh. The grid shows
    // the fresh day in blue, as the last check expects.
    stored[line::PayHoursId] = QStringLiteral("41");
    DayLine fresh = Day();
    fresh[line::PayHoursId] = QStringLiteral("0");
    grid.SetLines({stored, fresh}, 1);
    grid.SetEditable(true);
    shell::ArrayGridModel &model = grid.Model();

    // Date and total are locked; the fifth remark is typed like the others.
    EXPECT_FALSE(model.MayEdit(model.index(0, line::Date)));
    EXPECT_FALSE(model.MayEdit(model.index(0, line::TotalHours)));
    EXPECT_TRUE(model.setData(model.index(0, line::LiteralOf(4)), QStringLiteral("εκδρομή")));
    EXPECT_TRUE(model.setData(model.index(0, line::TypeOf(2)), QString::number(freeType)));
    // Slot 2 gets 1,5 hours on top of slot 0's 3, so the day's total becomes 4,5.
    EXPECT_TRUE(model.setData(model.index(0, line::HoursOf(2)), QStringLiteral("1,5")));

    const pay::DayLines lines = grid.Lines();
    EXPECT_EQ(lines[0][line::LiteralOf(4)], QStringLiteral("εκδρομή"));
    EXPECT_EQ(lines[0][line::TotalHours], QStringLiteral("4,5"));
    EXPECT_EQ(lines[0][line::PayHoursId], QStringLiteral("41")); // travels unchanged
    // 4,5 for the edited day plus 3 for the untouched fresh day gives 7,5.
    EXPECT_EQ(payinputs::PeriodTotalHours(lines, 1), 7.5);
    EXPECT_EQ(model.index(0, line::HoursOf(2)).data().toString(), QStringLiteral("1,50"));
    // Hours show with two decimals, and a type shows as its name with its amount in brackets.
    EXPECT_EQ(model.index(0, line::TypeOf(2)).data().toString(), QStringLiteral("ΔΙΔ - (0)"));

    EXPECT_FALSE(model.index(0, 0).data(Qt::ForegroundRole).isValid());
    EXPECT_EQ(model.index(1, 0).data(Qt::ForegroundRole).value<QColor>(), QColor(0, 0, 255));
}

TEST_F(HoursGridTest, ClearAndRewriteTouchOnlyTheSlots)
{
    std::array<Slot, 7> week = OfficeWeek(2, 10);
    AddWeek(db(), contract, 1, week);
    week[2] = Slot{4, 20, int(freeType)};
    AddWeek(db(), contract, 2, week);
    pay::WeekTimetable week1, week2;
    pay::LoadWeeklyTimetable(db(), true, contract, week1, week2, false);

    // Weekday 3 and week 2 send the rewrite to week 2's entry at index 2, the one changed to 4
    // hours at 20. The stored id and the remark show what the helpers leave alone.
    DayLine wednesday = Day(); // 05/03/2025
    wednesday[line::Weekday] = QStringLiteral("3");
    wednesday[line::Week] = QStringLiteral("2");
    wednesday[line::PayHoursId] = QStringLiteral("17");
    wednesday[line::LiteralOf(0)] = QStringLiteral("αναπλήρωση");
    pay::DayLines lines{wednesday};

    // With the third argument true, the rewrite follows the line's own week. It replaces the slots
    // and the total but keeps remark 0.
    payinputs::RewriteFromTimetable(lines, 0, true, week1, week2);
    EXPECT_EQ(lines[0][line::TotalHours], QStringLiteral("4"));
    EXPECT_EQ(lines[0][line::TypeOf(0)], QString::number(freeType));
    EXPECT_EQ(lines[0][line::AmountOf(0)], QStringLiteral("20"));
    EXPECT_EQ(lines[0][line::LiteralOf(0)], QStringLiteral("αναπλήρωση"));
    payinputs::RewriteFromTimetable(lines, 0, false, week1, week2); // one week: week 1 always
    EXPECT_EQ(lines[0][line::HoursOf(0)], QStringLiteral("2"));

    // Clearing empties every cell from TypeOf(0) through LiteralOf(4) and sets the total to 0. The
    // date and the stored id are kept.
    payinputs::ClearDaySlots(lines, 0);
    EXPECT_EQ(lines[0][line::TotalHours], QStringLiteral("0"));
    for (int column = line::TypeOf(0); column <= line::LiteralOf(4); ++column)
        EXPECT_TRUE(lines[0][column].isEmpty()) << column;
    EXPECT_EQ(lines[0][line::PayHoursId], QStringLiteral("17"));
    EXPECT_EQ(lines[0][line::Date], wednesday[line::Date]);
}

} // namespace
