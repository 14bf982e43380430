/*
 * Tests the pay engine's bonus-term arithmetic in layers. The layers are: the reference period and
 * counted terms a bonus term gives for a work date, the summing of earlier stored pays over that
 * period, the spreading of their obligation days, and the capping of bonus days. The last layer is
 * whole pay preparation, where each earnings code beside "S01" gets its own days from the period's
 * stored earnings. The database tests insert stored pays through PayFixture rows and then run the
 * engine on a work date, so each expected figure follows from the rows inserted just before it.
 */
#include "fixture_rows.h"
#include "pay/engine/bonus_amounts.h"
#include "pay/engine/bonus_periods.h"
#include "pay/engine/pay_preparation.h"
#include "pay_fixture.h"

#include <gtest/gtest.h>

using namespace paytest;

namespace {

using fixturerows::Id;

// Term lists are compared as text with a period's CountedTerms; kTwelve is kMonthly with 38 added,
// and kSuspension holds 38 alone.
const QString kMonthly = QStringLiteral("1,2,3,4,5,6,7,8,9,10,11,12,22,34");
const QString kSuspension = QStringLiteral("38");
const QString kTwelve = QStringLiteral("1,2,3,4,5,6,7,8,9,10,11,12,22,34,38");

// A default-constructed expected period stands for a term that gives no period.
struct PeriodCase {
    QDate workDate;
    int term;
    pay::BonusPeriod expected;
};

class BonusReferencePeriodTest : public ::testing::TestWithParam<PeriodCase> {};

TEST_P(BonusReferencePeriodTest, MonthsYearsAndCountedTerms)
{
    const PeriodCase &c = GetParam();
    const pay::BonusPeriod period = pay::BonusReferencePeriod(c.workDate, c.term);
    EXPECT_EQ(period.FromMonth, c.expected.FromMonth);
    EXPECT_EQ(period.FromYear, c.expected.FromYear);
    EXPECT_EQ(period.ToMonth, c.expected.ToMonth);
    EXPECT_EQ(period.ToYear, c.expected.ToYear);
    EXPECT_EQ(period.CountedTerms, c.expected.CountedTerms);
}

// Term 15 on 30 June 2024 looks back twelve months, from July 2023. Term 33 in March and term 34
// in November do the same from the following month a year back. Term 16 covers the work date's
// calendar year, term 13 runs January to April, and term 14 runs May to December. Terms 40 and 41
// keep the periods of 13 and 14 but count only term 38. Terms 18 and 5 give the empty period.
INSTANTIATE_TEST_SUITE_P(
    Terms, BonusReferencePeriodTest,
    ::testing::Values(PeriodCase{{2024, 6, 30}, 15, {7, 6, 2023, 2024, kTwelve}},
                      PeriodCase{{2025, 1, 20}, 15, {2, 1, 2024, 2025, kTwelve}},
                      PeriodCase{{2024, 12, 31}, 16, {1, 12, 2024, 2024, kTwelve}},
                      PeriodCase{{2024, 3, 15}, 33, {4, 3, 2023, 2024, kTwelve}},
                      PeriodCase{{2024, 11, 30}, 34, {12, 11, 2023, 2024, kTwelve}},
                      PeriodCase{{2024, 4, 10}, 13, {1, 4, 2024, 2024, kMonthly}},
                      PeriodCase{{2024, 4, 10}, 40, {1, 4, 2024, 2024, kSuspension}},
                      PeriodCase{{2024, 12, 20}, 14, {5, 12, 2024, 2024, kMonthly}},
                      PeriodCase{{2024, 12, 20}, 41, {5, 12, 2024, 2024, kSuspension}},
                      PeriodCase{{2024, 12, 20}, 18, {}}, PeriodCase{{2024, 5, 31}, 5, {}}));

// A stored pay of the fixture's contract in department 0.
struct Pay {
    int term;
    int month;
    double ikaDays;
    double hours = 0;
    double obligationHours = 0;
    // The defaults of 25 obligation days and the year 2024 hold unless a case sets them.
    double obligationDays = 25;
    int year = 2024;
};

// counted, allFull and obligationDaysSum are the expected PayBonusMonths, PayBonusAllMonths and
// PayBonusObligationDays.
struct SumCase {
    const char *name;
    int term;       // the bonus term being computed
    int payWay = 0; // of the contract
    std::vector<Pay> pays;
    double realDays;
    double realHours;
    int counted;
    bool allFull;
    double obligationDaysSum;
};

class SumEarlierPayDaysTest : public ::testing::TestWithParam<SumCase> {};

TEST_P(SumEarlierPayDaysTest, DaysHoursAndCountedPays)
{
    const SumCase &c = GetParam();
    PayFixture fixture;
    for (const Pay &pay : c.pays)
        fixture.db().Execute(
            QStringLiteral("INSERT INTO TeachersPay (PayMasterId, PayTeacherRelationId, "
                           "PayTermId, PayMonth, PayYear, PaySchools_ID, PayIkaDays, PayHours, "
                           "PayObligationHours, PayObligationIKADays) "
                           "VALUES (?, ?, ?, ?, ?, 0, ?, ?, ?, ?)"),
            {Id(fixture.master), Id(fixture.contract), pay.term, pay.month, pay.year, pay.ikaDays,
             pay.hours, pay.obligationHours, pay.obligationDays});
    // A pay of another department never counts.
    fixture.db().Execute(QStringLiteral("INSERT INTO TeachersPay (PayTeacherRelationId, "
                                        "PayTermId, PayMonth, PayYear, PaySchools_ID, "
                                        "PayIkaDays) VALUES (?, 6, 6, 2024, 7, 25)"),
                         {Id(fixture.contract)});

    pay::PayState state;
    state.PayWayOfRelation = c.payWay;
    // The work date is fixed at 20 December 2024, so for terms 14 and 41 the decoy June pay of
    // department 7 lies inside the period and only its department keeps it out.
    pay::PayEngine engine(fixture.db(), fixture.Context(QDate(2024, 12, 20), c.term), state);
    const pay::BonusPeriod period = pay::BonusReferencePeriod(engine.context.WorkDate, c.term);
    // Presetting 99 makes any sum that adds to the old value instead of replacing it fail.
    state.PayRealDays = 99; // the sums start from nothing
    // Department 0 is asked for. Days and hours go to the two fields passed; the counted pays, the
    // all-full flag and obligation days are read from state afterwards, through the engine built
    // on it.
    pay::SumEarlierPayDays(engine, period, fixture.contract, 0, state.PayRealDays,
                           state.PayRealHours);
    EXPECT_DOUBLE_EQ(state.PayRealDays, c.realDays);
    EXPECT_DOUBLE_EQ(state.PayRealHours, c.realHours);
    EXPECT_EQ(state.PayBonusMonths, c.counted);
    EXPECT_EQ(state.PayBonusAllMonths, c.allFull);
    EXPECT_DOUBLE_EQ(state.PayBonusObligationDays, c.obligationDaysSum);
}

// In ChristmasMonthlyPays the April pay lies before May, leaving 25 + 22 = 47 days, 150 hours, two
// pays and 50 obligation days. SicknessAlone adds an August term 22 pay to July's: 35 days, 110
// hours and 25 + 12 = 37 obligation days. DailyShortMonth has only 18 of 25 days under pay way 2,
// so not all months are full. SuspendedChristmas drops the term 7 pay and the March one.
INSTANTIATE_TEST_SUITE_P(
    Pays, SumEarlierPayDaysTest,
    ::testing::Values(
        SumCase{"ChristmasMonthlyPays",
                14,
                0,
                {{5, 5, 25, 80, 100}, {6, 6, 22, 70, 100}, {4, 4, 25, 80, 100}},
                47,
                150,
                2,
                true,
                50},
        // A sickness pay of a month with a monthly pay adds its days only.
        SumCase{"SicknessBesideMonthlyPay",
                14,
                0,
                {{6, 6, 20, 60}, {22, 6, 5, 20}},
                25,
                60,
                1,
                true,
                25},
        // A sickness pay of a month without one is counted once.
        SumCase{
            "SicknessAlone", 14, 0, {{7, 7, 25, 80}, {22, 8, 10, 30, 0, 12}}, 35, 110, 2, true, 37},
        SumCase{"DailyShortMonth", 14, 2, {{5, 5, 25}, {6, 6, 18}}, 43, 0, 2, false, 50},
        // The Christmas bonus of a suspended contract counts only pays of term 38.
        SumCase{"SuspendedChristmas",
                41,
                0,
                {{38, 6, 10, 30}, {38, 3, 10, 30}, {7, 7, 25, 80}},
                10,
                30,
                1,
                true,
                25}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(BonusFraction, SpreadsTheAverageOfTheCountedPaysOverTheTerm)
{
    pay::PayState state;
    state.PayBonusMonths = 3;
    state.PayBonusObligationDays = 25 + 25 + 20;
    state.PayBonusHours = 240;
    pay::BonusFraction(state, 13);
    EXPECT_NEAR(state.PayObligationIKADays, 4.0 / 3.0 * 70, 1e-9);
    EXPECT_DOUBLE_EQ(state.PayObligationHours, 240);

    // With no counted pays the obligation days stay as they were, here 7.
    pay::PayState none;
    none.PayObligationIKADays = 7;
    pay::BonusFraction(none, 13);
    EXPECT_DOUBLE_EQ(none.PayObligationIKADays, 7);
}

struct CapCase {
    int term;
    int payWay;
    bool countEarlier;
    bool subtractEarlier;
    double earlier;
    double current;
    double expected;
};

class CapBonusDaysTest : public ::testing::TestWithParam<CapCase> {};

TEST_P(CapBonusDaysTest, Days)
{
    const CapCase &c = GetParam();
    pay::PayState state;
    state.PayWayOfRelation = c.payWay;
    state.PayCountEarlier = c.countEarlier;
    state.PaySubtractEarlier = c.subtractEarlier;
    state.PayEarlierDays = c.earlier;
    state.PayIkaDays = c.current;
    pay::CapBonusDays(state, c.term);
    EXPECT_DOUBLE_EQ(state.PayIkaDays, c.expected);
}

// Take term 15 with both flags: 10 earlier and 5 current days give 2.5 under pay way 0 and 3 under
// ways 1 and 2, while 20 earlier days give 0. Without subtraction the 5 stay. Term 33 cuts 26 days
// to 25, term 34 with 5 earlier turns 20 into 15, and term 16 with 30 earlier gives 0. With
// PayCountEarlier false, or for term 13, the days are kept.
INSTANTIATE_TEST_SUITE_P(
    Terms, CapBonusDaysTest,
    ::testing::Values(CapCase{15, 0, true, true, 10, 5, 2.5}, CapCase{15, 1, true, true, 10, 5, 3},
                      CapCase{15, 2, true, true, 10, 5, 3}, CapCase{15, 0, true, true, 20, 5, 0},
                      CapCase{15, 0, true, false, 10, 5, 5}, CapCase{16, 0, true, false, 30, 20, 0},
                      CapCase{33, 0, true, false, 0, 26, 25},
                      CapCase{34, 0, true, false, 5, 20, 15},
                      CapCase{16, 0, false, true, 30, 20, 20},
                      CapCase{15, 0, false, true, 10, 5, 5},
                      CapCase{13, 0, true, true, 10, 20, 20}));

// A contract with a base salary and a meal allowance, and the stored pays of a bonus term's
// period behind it.
class BonusPayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fixture.AddCeilings(QDate(2020, 1, 1), {}, 7000, 280);
        fixture.SetContract(QStringLiteral("PayWay"), 2);
        fixture.SetContract(QStringLiteral("AverageAmnt"), 40.0);
        fixture.SetContract(QStringLiteral("HaveExtraPRC"), 0);
    }

    // Returns the earnings rule id that AddMonth's earnings rows refer to; the rule is valid for
    // the one term given.
    std::int64_t AddItem(const char *code, int orderNo, double own, int term = 13)
    {
        Rule rule = RuleFor(code, orderNo);
        rule.terms.push_back(term);
        return fixture.AddRuleWithItem(rule, {own});
    }

    // A monthly pay with one earnings row per rule.
    void AddMonth(int month, double days, const std::vector<std::pair<std::int64_t, double>> &in)
    {
        // PayTermId is set to the month itself; every pay is of 2024, department 0, with 25
        // obligation days.
        fixture.db().Execute(
            QStringLiteral("INSERT INTO TeachersPay (PayMasterId, PayTeacherRelationId, "
                           "PayTermId, PayMonth, PayYear, PaySchools_ID, PayIkaDays, PayHours, "
                           "PayObligationHours, PayObligationIKADays) "
                           "VALUES (?, ?, ?, ?, 2024, 0, ?, 0, 0, 25)"),
            {Id(fixture.master), Id(fixture.contract), month, month, days});
        // This is read right after the pay insert, before the earnings inserts below change the
        // last inserted id.
        const std::int64_t payId = fixture.db().LastInsertId();
        for (const auto &[rule, amount] : in)
            fixture.db().Execute(QStringLiteral("INSERT INTO TeachersPayIn (TeachersPay_PayID, "
                                                "RelationsPayIn_ID, PayIn_ID, PayInAmnt) "
                                                "VALUES (?, ?, 0, ?)"),
                                 {Id(payId), Id(rule), amount});
    }

    // The default is term 13 on 15 April 2024, whose period is January to April.
    pay::PrepareResult Prepare(const QDate &workDate = QDate(2024, 4, 15), int term = 13)
    {
        pay::PayEngine engine(fixture.db(), fixture.Context(workDate, term), state);
        engine.bonus = &bonus;
        return pay::PreparePay(engine, fixture.contract, false, true, 0, 0, 0);
    }

    // Returns -1 when no row from 0 to PayInLastRow has the code, so a missing line is told apart
    // from a zero one.
    double LineOf(const char *code) const
    {
        for (int row = 0; row <= state.PayInLastRow; ++row)
            if (state.PayInGridLines[std::size_t(row)].Code == QLatin1String(code))
                return state.PayInGridLines[std::size_t(row)].Amount;
        return -1;
    }

    PayFixture fixture;
    pay::PayState state;
    pay::BonusTerms bonus;
};

using EasterPayTest = BonusPayTest;

// The line of a code other than "S01" beside the base salary: each is paid for the days the term
// gives it, and the pay keeps the base salary's days.
struct LineCase {
    const char *name;
    int term;
    QDate workDate;
    int payWay;
    int role; // 2: a private-school teacher
    bool withDays;
    bool fixedBase;
    std::vector<int> months; // of 2024, each with one pay
    double daysPerPay;
    double otherPerPay; // the other code's earnings in each pay
    double otherDays;
    double otherAmount;
    double payDays;
    double baseSalary;
};

// Each case runs with "S16" ordered both before and after "S01", and both runs must agree.
class BonusLineTest : public BonusPayTest,
                      public ::testing::WithParamInterface<std::tuple<LineCase, bool>> {};

TEST_P(BonusLineTest, EachCodeHasItsOwnDaysWhateverTheOrder)
{
    const auto &[c, otherFirst] = GetParam();
    fixture.SetContract(QStringLiteral("PayWay"), c.payWay);
    fixture.SetContract(QStringLiteral("RelationType"), c.role);
    fixture.SetContract(QStringLiteral("ComputeOtherPayTermsWithDays"), db::YesNo(c.withDays));
    fixture.SetContract(QStringLiteral("HaveMinusPRC"), db::YesNo(c.fixedBase));
    // "S16" has no own amount, so its line rests only on the stored earnings.
    const std::int64_t other = AddItem("S16", otherFirst ? 1 : 2, 0, c.term);
    const std::int64_t salary = AddItem("S01", otherFirst ? 2 : 1, 40, c.term);
    for (int month : c.months)
        AddMonth(month, c.daysPerPay, {{salary, 1000}, {other, c.otherPerPay}});

    ASSERT_TRUE(Prepare(c.workDate, c.term).ok());
    EXPECT_DOUBLE_EQ(LineOf("S16"), c.otherAmount);
    EXPECT_DOUBLE_EQ(LineOf("S01"), c.baseSalary);
    EXPECT_DOUBLE_EQ(state.PayIkaDays, c.payDays);

    // BonusLineDays is asked directly for a row carrying just the code and rule id.
    pay::PayEngine engine(fixture.db(), fixture.Context(c.workDate, c.term), state);
    pay::ContractPayInRow row;
    row.Code = QStringLiteral("S16");
    row.RelationsPayIn_Id = other;
    EXPECT_DOUBLE_EQ(pay::BonusLineDays(engine, c.term, row.Code, row), c.otherDays);
}

// EasterDaily: four pays give 100 days and 200 of "S16", 2.00 a day, so 12.5 days pay 25.
// ChristmasDaily: 160 days and 320 give 160 × 2 / 19 = 16.84 days at 2.00, paying 33.68.
// LeaveAllowanceSchoolDaily: 300 over 100 days is 3.00, so 12.5 days pay 37.5.
INSTANTIATE_TEST_SUITE_P(
    Terms, BonusLineTest,
    ::testing::Combine(
        ::testing::Values(
            // A full period: "S01" 15 days of its daily wage, the other code 100 / 8 days of
            // 2.00 a day.
            LineCase{"EasterDaily",
                     13,
                     {2024, 4, 15},
                     2,
                     1,
                     false,
                     false,
                     {1, 2, 3, 4},
                     25,
                     50,
                     12.5,
                     25,
                     15,
                     600},
            // "S01" 25 days of its daily wage, the other code 160 × 2 / 19 days of 2.00.
            LineCase{"ChristmasDaily",
                     14,
                     {2024, 12, 20},
                     2,
                     1,
                     false,
                     false,
                     {5, 6, 7, 8, 9, 10, 11, 12},
                     20,
                     40,
                     16.84,
                     33.68,
                     25,
                     1000},
            // 8 leave days for "S01"; the other code 100 / 8 days of 3.00.
            LineCase{"LeaveAllowanceSchoolDaily",
                     15,
                     {2024, 6, 30},
                     2,
                     2,
                     true,
                     false,
                     {1, 2, 3, 4},
                     25,
                     75,
                     12.5,
                     37.5,
                     8,
                     320},
            // The fixed base and its 12.5 days are "S01"'s; the other code 13 days of 2.00.
            LineCase{"EasterSchoolHourlyFixedBase",
                     13,
                     {2024, 4, 15},
                     1,
                     2,
                     true,
                     true,
                     {1, 2, 3, 4},
                     25,
                     50,
                     13,
                     26,
                     12.5,
                     250}),
        ::testing::Bool()),
    [](const auto &info) {
        return std::string(std::get<0>(info.param).name) +
               (std::get<1>(info.param) ? "_OtherFirst" : "_BaseSalaryFirst");
    });

// Four pays of 17 days and 680 give 8.5 days and 8.5 × 40 = 340 for "S01". "S03" has its own
// amount of 500 but no stored earnings, so it gets 0.
TEST_F(EasterPayTest, CodeWithoutEarningsInThePeriodGetsZero)
{
    const std::int64_t salary = AddItem("S01", 1, 40);
    AddItem("S03", 2, 500);
    for (int month = 1; month <= 4; ++month)
        AddMonth(month, 17, {{salary, 680}});
    ASSERT_TRUE(Prepare().ok());
    EXPECT_DOUBLE_EQ(state.PayIkaDays, 8.5); // 68 days / 8
    EXPECT_DOUBLE_EQ(LineOf("S01"), 340);
    EXPECT_DOUBLE_EQ(LineOf("S03"), 0);
}

// With no stored pays in January to April, one zero "S01" line is still written at row 0.
TEST_F(EasterPayTest, PeriodWithoutPaysGivesZeroLines)
{
    AddItem("S01", 1, 40);
    ASSERT_TRUE(Prepare().ok());
    EXPECT_EQ(state.PayInLastRow, 0);
    EXPECT_DOUBLE_EQ(LineOf("S01"), 0);
    EXPECT_DOUBLE_EQ(state.PayIkaDays, 0);
}

} // namespace
