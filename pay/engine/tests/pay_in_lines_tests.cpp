/*
 * Checks the pay-in line table held in PayState. SetPayInLine writes into the column picked by
 * PayColumn and moves PayInLineCount, and ClearPayInLines empties one column or all of them.
 * IsValidAtWorkDate tests a rule's date range, and ComputePayInLine turns one contract earnings
 * row into at most one line. The last test builds a fresh fixture, state and engine for each case,
 * since the engine works on the state it is given and lines would otherwise pile up across cases.
 */
#include "engine_fixture.h"
#include "pay/engine/pay_in_lines.h"
#include "pay_fixture.h"

#include <gtest/gtest.h>

#include <functional>

using namespace paytest;

namespace {

QStringList Codes(const pay::PayState &state, int column)
{
    QStringList codes;
    for (const pay::PayInLine &line : state.PayInLineTable[column])
        codes << line.Code;
    while (!codes.isEmpty() && codes.last().isEmpty())
        codes.removeLast();
    return codes;
}

TEST(PayInLines, WritersFillTheCurrentColumn)
{
    pay::PayState state;
    // Every write below lands in column 3 until PayColumn changes.
    state.PayColumn = 3;
    pay::SetPayInLine(state, QStringLiteral("S01"), 1, 0, 0, QString(), 0);
    pay::SetPayInLine(state, QStringLiteral("S02"), 2, 0, 0, QString(), 0);
    pay::SetPayInLine(state, QStringLiteral("S23"), 3, 0, 7, QString(), 0);
    EXPECT_EQ(Codes(state, 3), (QStringList{"", "S01", "S02", "S23"}));

    // A positive last argument writes that line number directly; the S05 append that follows lands
    // at 8, so the count has moved up to 7.
    pay::SetPayInLine(state, QStringLiteral("S23"), 4, 0, 8, QString(), 7);
    pay::SetPayInLine(state, QStringLiteral("S05"), 5, 0, 0, QString(), 0);
    EXPECT_EQ(state.PayInLineCount, 8);
    EXPECT_EQ(state.PayInLineTable[3][8].Code, QStringLiteral("S05"));

    // Update-all: the lines of S23 with row 7 only; the count stays (it was -1 once, so that an
    // append after it overwrote line 1).
    pay::SetPayInLine(state, QStringLiteral("S23"), 10.005, 99, 7, QStringLiteral("x"), -1);
    EXPECT_DOUBLE_EQ(state.PayInLineTable[3][3].Amount, 10.01);
    EXPECT_EQ(state.PayInLineTable[3][3].RelationsPayInId, 99);
    EXPECT_DOUBLE_EQ(state.PayInLineTable[3][7].Amount, 4);
    EXPECT_EQ(state.PayInLineCount, 8);
    EXPECT_TRUE(state.PayInLineTable[3][3].Active);

    pay::SetPayInLine(state, QStringLiteral("S02"), 1, 0, 0, QString(), 0);
    state.PayColumn = 0;
    pay::SetPayInLine(state, QStringLiteral("S02"), 1, 0, 0, QString(), 1);
    // Clearing column 3 resets the count to 0 but leaves column 0's line in place.
    pay::ClearPayInLines(state, 3);
    EXPECT_TRUE(Codes(state, 3).isEmpty());
    EXPECT_EQ(Codes(state, 0), (QStringList{"", "S02"}));
    EXPECT_EQ(state.PayInLineCount, 0);
    // kAllPayInColumns clears every column in one call.
    pay::ClearPayInLines(state, pay::kAllPayInColumns);
    EXPECT_TRUE(Codes(state, 0).isEmpty());

    // A line index of 50 is out of the table's range and throws instead of writing.
    EXPECT_THROW(pay::SetPayInLine(state, QStringLiteral("S02"), 1, 0, 0, QString(), 50),
                 std::exception);
}

// Both the from and the to date count as valid days, and a null bound leaves that side open; with
// no dates at all, any working date is valid.
TEST(PayInLines, ValidityAtTheWorkingDate)
{
    struct Case {
        QDate from, to, workDate;
        bool valid;
    };
    const Case cases[] = {
        {QDate(2024, 9, 1), {}, QDate(2024, 9, 15), true},
        {QDate(2024, 9, 1), {}, QDate(2024, 8, 31), false},
        {QDate(2024, 9, 1), {}, QDate(2024, 9, 1), true},
        {QDate(2024, 1, 1), QDate(2024, 9, 30), QDate(2024, 9, 30), true},
        {QDate(2024, 1, 1), QDate(2024, 9, 30), QDate(2024, 10, 1), false},
        {{}, {}, QDate(2024, 10, 1), true},
    };
    for (const Case &c : cases) {
        // An invalid QDate in the case table is passed as a null db::Value, the form a missing
        // bound takes.
        const db::Value from = c.from.isValid() ? db::Value(c.from) : db::Value();
        const db::Value to = c.to.isValid() ? db::Value(c.to) : db::Value();
        EXPECT_EQ(pay::IsValidAtWorkDate(from, to, c.workDate), c.valid)
            << qPrintable(c.from.toString()) << " " << qPrintable(c.to.toString()) << " "
            << qPrintable(c.workDate.toString());
    }
}

// The line of one contract row in March 2024, as a pay computes it.
TEST(PayInLines, LineOfAContractRow)
{
    // One earnings row: the rule and item stored for it, the pay way (0 by the month, 1 by the
    // hour, 2 by the day, as the case names use them), the factors and quantities placed on the
    // state, an optional set-up, and whether a line is expected and with what amount.
    struct Case {
        const char *name;
        Rule rule;
        Item item;
        int payWay = 0;
        double hoursFactor = 1, daysFactor = 1;
        double weeklyHours = 0, ikaDays = 0;
        std::function<void(PayFixture &, pay::PayState &)> setUp = {};
        bool written = true;
        double amount = 0;
    };
    // Builds a rule for a code with a fixed value, a formula in the parser field and a table id;
    // the table id lets the S06 cases take a table value, here from the FamilyBonus row their
    // set-up inserts.
    auto code = [](const char *c, double value = 0, const char *parser = " ", int table = 0) {
        Rule rule = RuleFor(c, 1, value, parser);
        rule.tableId = table;
        return rule;
    };
    auto valid = [&](QDate from, QDate to) {
        Rule rule = code("S02", 10);
        rule.validFrom = from;
        rule.validTo = to;
        return rule;
    };
    // Linked only to term 4 while every case runs term 3, so no line is written.
    Rule otherTerm = code("S02", 10);
    otherTerm.terms = {4};
    auto familyBonus = [](PayFixture &f, pay::PayState &) {
        f.db().Execute(QStringLiteral("INSERT INTO FamilyBonus (Year, Condition0, Condition1, "
                                      "Condition2) VALUES (2024, 20, 10, 12)"));
    };
    // Pre-writes S01 = 1000, so the formula S01*0,1 (with a decimal comma) gives 100, and with the
    // rule's fixed 50 the S03 line is 150.
    auto baseSalaryLine = [](PayFixture &, pay::PayState &state) {
        pay::SetPayInLine(state, QStringLiteral("S01"), 1000, 0, 0, QString(), 0);
    };
    // An hourly contract whose base salary item has no rate of its own: the average hourly wage
    // and the timetable's priced hours carry it.
    auto averageWage = [](PayFixture &, pay::PayState &state) { state.PayAverageAmnt = 12; };
    // The two days price 3 and 2 hours at 12, so the line is 36 + 24 = 60 and the average wage of
    // 9 is not used.
    auto timetableHours = [](PayFixture &f, pay::PayState &state) {
        state.PayExistTimetable = true;
        state.PayAverageAmnt = 9;
        enginetest::AddDayHours(f.db(), f.contract, QDate(2024, 3, 4), {3, 12}, 3, true);
        enginetest::AddDayHours(f.db(), f.contract, QDate(2024, 3, 5), {2, 12}, 3, true);
    };
    // The same days at 10 an hour give 30 + 20 = 50, which replaces the 80 hours × 12.5 = 1000 of
    // the case without day hours.
    auto dayHours = [](PayFixture &f, pay::PayState &state) {
        state.PayExistTimetable = true;
        enginetest::AddDayHours(f.db(), f.contract, QDate(2024, 3, 4), {3, 10}, 3, true);
        enginetest::AddDayHours(f.db(), f.contract, QDate(2024, 3, 5), {2, 10}, 3, true);
    };

    // clang-format off
    const Case cases[] = {
        {"allowance, own amount, pro rata", code("S02"), {100}, 0, 0.5, 1, 0, 0, {}, true, 50},
        {"allowance, own amount, whole", code("S02"), {100, false, true}, 0, 0.5, 1, 0, 0, {}, true, 100},
        {"fixed amount of the rule, pro rata", code("S02", 80), {0}, 0, 0.5, 1, 0, 0, {}, true, 40},
        {"fixed amount and formula", code("S03", 50, "S01*0,1"), {}, 0, 1, 1, 0, 0, baseSalaryLine, true, 150},
        {"table value: family allowance", code("S06", 0, " ", 2), {}, 0, 1, 1, 0, 0, familyBonus, true, 42},
        {"table value, pro rata", code("S06", 0, " ", 2), {}, 0, 0.5, 1, 0, 0, familyBonus, true, 21},
        {"inactive row without own amount", code("S02", 80), {0, true}, 0, 1, 1, 0, 0, {}, true, 0},
        {"inactive row with own amount", code("S02", 80), {70, true}, 0, 1, 1, 0, 0, {}, true, 70},
        {"base salary by the month, pro rata", code("S01"), {1500}, 0, 0.5, 1, 0, 0, {}, true, 750},
        {"base salary by the hour, no timetable", code("S01"), {12.5}, 1, 1, 1, 80, 0, {}, true, 1000},
        // Changed: the hourly amount was scaled twice (the rate, then the amount).
        {"base salary by the hour, part time", code("S01"), {12.5}, 1, 0.5, 1, 80, 0, {}, true, 500},
        {"base salary by the hour from the month's day hours", code("S01"), {12.5}, 1, 1, 1, 80, 0, dayHours, true, 50},
        {"base salary by the hour, the average wage as the rate", code("S01"), {0}, 1, 1, 1, 45, 0, averageWage, true, 540},
        {"base salary by the hour, no rate at all", code("S01"), {0}, 1, 1, 1, 45, 0, {}, true, 0},
        {"base salary by the hour, the timetable's priced hours", code("S01"), {0}, 1, 1, 1, 45, 0, timetableHours, true, 60},
        {"base salary by the month keeps the rule without an own amount", code("S01", 900), {0}, 0, 1, 1, 45, 0, averageWage, true, 900},
        {"base salary by the day", code("S01"), {40}, 2, 0.5, 0.5, 0, 25, {}, true, 1000},
        {"base salary by the day without days", code("S01"), {40}, 2, 1, 1, 0, 0, {}, true, 40},
        {"rule not linked to the term", otherTerm, {}, 0, 1, 1, 0, 0, {}, false, 0},
        {"rule starting on the working date", valid(QDate(2024, 3, 31), {}), {}, 0, 1, 1, 0, 0, {}, true, 10},
        {"rule starting after the working date", valid(QDate(2024, 4, 1), {}), {}, 0, 1, 1, 0, 0, {}, false, 0},
        {"rule ending on the working date", valid(QDate(2024, 1, 1), QDate(2024, 3, 31)), {}, 0, 1, 1, 0, 0, {}, true, 10},
        {"rule ended before the working date", valid(QDate(2024, 1, 1), QDate(2024, 3, 30)), {}, 0, 1, 1, 0, 0, {}, false, 0},
    };
    // clang-format on
    for (const Case &c : cases) {
        // A fresh fixture, state and engine per case, so each case starts with an empty line
        // table.
        PayFixture fixture;
        pay::PayState state;
        // Working date 2024-03-31 and term 3; the validity cases turn on March 31, with both ends
        // of a range counted.
        pay::PayEngine engine(fixture.db(), fixture.Context(QDate(2024, 3, 31), 3), state);
        state.PayRelationId = fixture.contract;
        state.PayMasterId = fixture.master;
        state.PayWayOfRelation = c.payWay;
        state.PayHoursFactor = c.hoursFactor;
        state.PayDaysFactor = c.daysFactor;
        state.PayWeeklyHours = c.weeklyHours;
        state.PayIkaDays = c.ikaDays;
        if (c.setUp)
            c.setUp(fixture, state);

        pay::ContractPayInRow row;
        row.Code = c.rule.code;
        row.RelationsPayIn_Id = fixture.AddRule(c.rule);
        row.id = fixture.AddItem(row.RelationsPayIn_Id, c.item);
        row.Inactive = c.item.inactive;
        row.HasNewAmnt = c.item.newAmnt.has_value();
        row.NewAmnt = c.item.newAmnt.value_or(0);
        row.isWholeAmnt = c.item.whole;
        const int countBefore = state.PayInLineCount;
        // Examples from the cases: an own amount of 100 with a hours factor of 0.5 gives 50 unless
        // the item is whole. An hourly rate of 12.5 over 80 hours with a factor of 0.5 gives 500,
        // scaled once. A daily rate of 40 over 25 days gives 1000 with both factors left out, and
        // with no days it gives the rate itself. An inactive row gives its own amount, or 0
        // without one.
        pay::ComputePayInLine(engine, true, row, fixture.contract, false, 0, 0, 0, 0);

        // The lines written are counted as the rise in PayInLineCount; a case expects exactly one
        // or none.
        const int written = state.PayInLineCount - countBefore;
        EXPECT_EQ(written == 1, c.written) << c.name;
        if (written == 1) {
            // The appended line sits at the new count in column 0, the column this state starts
            // on.
            const pay::PayInLine &line = state.PayInLineTable[0][state.PayInLineCount];
            EXPECT_EQ(line.Code, c.rule.code) << c.name;
            EXPECT_DOUBLE_EQ(line.Amount, c.amount) << c.name;
            EXPECT_EQ(line.RelationsPayInId, row.RelationsPayIn_Id) << c.name;
            EXPECT_EQ(line.TeachersRelationsPayInId, row.id) << c.name;
        }
    }
}

} // namespace
