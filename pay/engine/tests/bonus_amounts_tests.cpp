#include "pay/engine/bonus_amounts.h"
#include "pay_fixture.h"

#include <gtest/gtest.h>

using namespace paytest;

namespace {

// One bonus line: the period as the state holds it, the code's earnings in it, and the line's
// rule with the contract's own amount for it.
struct AmountCase {
    const char *name;
    int term;
    const char *code;
    double earlier;
    int way;  // 0 salaried, 1 hourly, 2 daily
    int role; // 0 tutoring, 1 other, 2 school teacher, 3 freelancer
    bool withDays;
    double realDays;
    int counted;
    double expectedDays;
    double expectedAmount;
    double averageAmnt = 0;
    double own = 0; // the contract's own amount of the line's rule
    // The period's hours and obligation days; 0 leaves the factors at 1.
    double realHours = 0;
    double obligationHours = 0;
    double obligationDays = 0;
    bool raised = false;
    double calendarDays = 0; // > 0: Christmas days from calendar days
    QDate start = QDate(2020, 9, 1);
    double termPrc = 0; // > 0: the term's extra percent applies
};

class BonusAmountTest : public ::testing::TestWithParam<AmountCase> {};

TEST_P(BonusAmountTest, DaysAndAmount)
{
    const AmountCase &c = GetParam();
    PayFixture fixture;
    const QString code = QString::fromLatin1(c.code);
    const std::int64_t rule = fixture.AddRule(RuleFor(c.code));
    pay::ContractPayInRow row;
    row.Code = code;
    row.RelationsPayIn_Id = rule;
    row.HasNewAmnt = c.own != 0;
    row.NewAmnt = c.own;
    row.id = fixture.AddItem(rule, {c.own});

    pay::PayState state;
    state.PayRelationId = fixture.contract;
    state.PayInRuleRow.kind = pay::PayInRuleRows::Kind::PayRun;
    state.PayInRuleRow.current = row;
    state.PayWayOfRelation = c.way;
    state.PayRelationType = c.role;
    state.PayComputeOtherTermsWithDays = c.withDays;
    state.PayRealDays = c.realDays;
    state.PayBonusMonths = c.counted;
    state.PayBonusAllMonths = true;
    state.PayAverageAmnt = c.averageAmnt;
    state.PayRealHours = c.realHours;
    state.PayObligationHours = c.obligationHours;
    state.PayObligationIKADays = c.obligationDays;
    state.PayHasRaisedAllowance = c.raised;
    state.PayBonusOnCalendarDays = c.calendarDays > 0;
    state.PayCalendarDays = c.calendarDays;
    state.PayRelationStartDate = c.start;
    state.PayHaveExtraPRC = true;
    state.PayCalcTermPrc = c.termPrc;

    pay::PayEngine engine(fixture.db(), fixture.Context(QDate(2024, 12, 20), c.term), state);
    pay::SetBonusPayDays(engine, c.term);
    double amount = -1;
    switch (c.term) {
    case 13:
        amount = pay::ComputeEasterBonus(engine, c.earlier, c.term, code, row, true);
        break;
    case 14:
        amount = pay::ComputeChristmasBonus(engine, c.earlier, c.term, code, row, true);
        break;
    case 15:
        amount = pay::ComputeLeaveAllowance(engine, c.earlier, c.term, code, row, true);
        break;
    default:
        amount = pay::ComputeTwelveMonthBonus(engine, c.earlier, c.term, code, row, true);
        break;
    }
    EXPECT_DOUBLE_EQ(state.PayIkaDays, c.expectedDays);
    EXPECT_NEAR(amount, c.expectedAmount, 1e-9);
}

AmountCase With(AmountCase c, void (*change)(AmountCase &))
{
    change(c);
    return c;
}

INSTANTIATE_TEST_SUITE_P(
    Terms, BonusAmountTest,
    ::testing::Values(
        With({"EasterDailyFullPeriod", 13, "S01", 4000, 2, 1, false, 100, 4, 15, 600},
             [](AmountCase &c) { c.averageAmnt = 40; }),
        With({"EasterDailyPartPeriod", 13, "S01", 2800, 2, 1, false, 70, 4, 8.75, 350},
             [](AmountCase &c) { c.averageAmnt = 40; }),
        // Started after 1 January: a quarter of the period's earnings, halved, each in cents.
        With({"EasterSalariedStartedInJanuary", 13, "S01", 4321.50, 0, 0, false, 80, 4, 12.31,
              540.19},
             [](AmountCase &c) { c.start = QDate(2024, 1, 15); }),
        // No rule amount: 1000 / 4 = 250, scaled by 0.8 × 0.8 to 160, halved to 80.
        With({"EasterSchoolSalariedFromDays", 13, "S05", 1000, 0, 2, true, 80, 4, 12.31, 80},
             [](AmountCase &c) {
                 c.realHours = 24;
                 c.obligationHours = 30;
                 c.obligationDays = 100;
             }),
        With({"EasterExtraPercent", 13, "S01", 4000, 0, 0, false, 100, 4, 15.38, 520},
             [](AmountCase &c) {
                 c.start = QDate(2024, 2, 1);
                 c.termPrc = 1.04;
             }),
        With({"EasterWithoutExtraPercent", 13, "S01", 4000, 0, 0, false, 100, 4, 15.38, 500},
             [](AmountCase &c) { c.start = QDate(2024, 2, 1); }),
        AmountCase{"EasterFreelancer", 13, "S01", 4000, 0, 3, true, 100, 4, 0, 0},
        With({"ChristmasCalendarDays", 14, "S01", 2000, 1, 0, true, 200, 8, 25, 250},
             [](AmountCase &c) { c.calendarDays = 237.5; }),
        // The daily wage for 25 days.
        With({"ChristmasDailyFullPeriod", 14, "S01", 8000, 2, 1, false, 160, 8, 25, 1250},
             [](AmountCase &c) { c.own = 50; }),
        AmountCase{"ChristmasFreelancer", 14, "S01", 4000, 0, 3, true, 200, 8, 0, 0},
        // 24 leave days: 12.5 and half the month's amount.
        With({"LeaveSchoolSalaried", 15, "S01", 12000, 0, 2, true, 300, 12, 12.5, 500},
             [](AmountCase &c) { c.own = 1000; }),
        With({"LeaveRaisedHourly", 15, "S01", 1500, 1, 0, false, 150, 6, 13, 130},
             [](AmountCase &c) { c.raised = true; }),
        AmountCase{"LeaveFewDays", 15, "S01", 1000, 0, 0, false, 100, 4, 8, 80},
        // A daily rate of 33.33 for 21.6 leave days.
        AmountCase{"TwelveMonthTerm", 16, "S01", 9000, 0, 0, false, 270, 11, 21.6, 719.93}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
