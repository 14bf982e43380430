/*
 * Tests ComputeSupportAmount, which returns the employer's subsidy for a pay and may rewrite the
 * rate it gets by reference. Each parameterized case starts from Employer's March 2024 pay of 25
 * days, lets its change function alter it, and may store a regular pay of the month. The case then
 * checks both the amount and the rate after the call. Ceilings, with each case's daily amount, are
 * stored before the call. A last test passes a joined database row instead of a SupportPay.
 */
#include "fixture_rows.h"
#include "pay/engine/employment_subsidy.h"
#include "pay_fixture.h"

#include <gtest/gtest.h>

#include <functional>

using namespace paytest;

namespace {

using fixturerows::Id;

// name is also the test's name through the name generator, so each must be unique and made of
// letters, digits or underscores.
struct SupportCase {
    const char *name;
    // Optional; nullptr leaves Employer's pay unchanged.
    std::function<void(pay::SupportPay &)> change;
    double expected;
    // Rate expected after the call. It is 0 where the dates or program type refuse the subsidy;
    // the other zero results leave it at 40.
    double prcAfter = 40;
    double base = 1500;
    // The rate applies to these amounts by category: category 1 takes the employer's 250 (40% =
    // 100), and category 3 takes both, (250 + 150) × 40% = 160.
    double employer = 250;
    double employee = 150;
    double prc = 40;
    bool onlyTypeOne = false;
    // Daily insurance ceiling that AddCeilings stores beside the monthly 6500.
    double dailyCeiling = 280;
    double regularPay = 0; // > 0: the employee's regular pay of the month
};

// A full March pay of the employer's contributions, without dates or ceiling.
pay::SupportPay Employer(const PayFixture &fixture)
{
    // Category 1 with no dates, program type or ceiling flag, so the subsidy defaults to the full
    // employer contribution.
    pay::SupportPay pay;
    pay.SupportOAEDCategory = 1;
    // RelationId gets the contract type, not the contract; NoCeilingRowAtAll sets it to 0.
    pay.RelationId = fixture.type;
    pay.PayTermId = 3;
    pay.payYear = 2024;
    pay.payMonth = 3;
    pay.payIkaDays = 25;
    pay.PayObligationIKADays = 25;
    pay.PayMasterId = fixture.master;
    return pay;
}

class SupportAmountTest : public ::testing::TestWithParam<SupportCase> {};

TEST_P(SupportAmountTest, Subsidy)
{
    const SupportCase &c = GetParam();
    PayFixture fixture;
    // Ceilings in force from 2020 with no end date.
    fixture.AddCeilings(QDate(2020, 1, 1), {}, 6500, c.dailyCeiling);
    pay::SupportPay pay = Employer(fixture);
    if (c.change)
        c.change(pay);
    // Stores a regular pay only when the case gives one, so the bonus cases can compare results
    // with and without it.
    if (c.regularPay > 0)
        fixture.db().Execute(QStringLiteral("INSERT INTO TeachersPay (PayMasterId, "
                                            "PayTeacherRelationId, PayTermId, PayMonth, PayYear, "
                                            "PaySchools_ID, PayTotalBaseAmnt) "
                                            "VALUES (?, ?, ?, ?, ?, 0, ?)"),
                             {Id(fixture.master), Id(fixture.contract), pay.payMonth, pay.payMonth,
                              pay.payYear, c.regularPay});
    // Copied because the call may rewrite the rate, which the second check reads.
    double prc = c.prc;
    const double amount = pay::ComputeSupportAmount(fixture.db(), pay, c.base, c.employer,
                                                    c.employee, prc, c.onlyTypeOne);
    EXPECT_DOUBLE_EQ(amount, c.expected);
    EXPECT_DOUBLE_EQ(prc, c.prcAfter);
}

void Period(pay::SupportPay &pay, const QDate &from, const QDate &to)
{
    // An invalid date is stored as a null value, so an empty QDate leaves that end open.
    pay.SupportFromDate = from.isValid() ? db::Value(from) : db::Value();
    pay.SupportToDate = to.isValid() ? db::Value(to) : db::Value();
}

// Ten days of a month of 25 without the earnings ceiling.
void TenDays(pay::SupportPay &pay)
{
    // Only insurance days change; PayObligationIKADays stays 25, so the pay covers 10 of 25 days.
    pay.payIkaDays = 10;
}

INSTANTIATE_TEST_SUITE_P(
    Pays, SupportAmountTest,
    ::testing::Values(
        SupportCase{"InForceOnTheLastDayOfTheMonth",
                    [](auto &p) {
                        // The period covers 31 March, the last day of the pay's month.
                        Period(p, {2024, 3, 15}, {2024, 6, 15});
                    },
                    100},
        SupportCase{"EndsBeforeTheLastDay",
                    [](auto &p) {
                        // A June pay whose period ends on 15 June, before 30 June: refused, with
                        // the rate set to 0.
                        Period(p, {2024, 3, 15}, {2024, 6, 15});
                        p.payMonth = 6;
                        p.PayTermId = 6;
                    },
                    0, 0},
        SupportCase{"StartsAfterTheMonth",
                    [](auto &p) {
                        // A period starting in April cannot cover March: refused, with the rate
                        // set to 0.
                        Period(p, {2024, 4, 1}, {});
                    },
                    0, 0},
        SupportCase{"NoDates", nullptr, 100},
        SupportCase{"OnlyTypeOneRefusesAnother", [](auto &p) { p.SupportProgramType = 2; }, 0, 0,
                    1500, 250, 150, 40, true},
        SupportCase{"AnyTypeAllowed", [](auto &p) { p.SupportProgramType = 2; }, 100},
        SupportCase{"TermWithoutSubsidy", [](auto &p) { p.PayTermId = 16; }, 0},
        SupportCase{"NoCategoryEvenOnEarnings",
                    [](auto &p) {
                        // With no category the result is 0 even with the earnings flag, yet the
                        // rate stays 40.
                        p.SupportOAEDCategory = 0;
                        p.SupportIsForBaseAmnt = true;
                    },
                    0},
        SupportCase{"BothContributions", [](auto &p) { p.SupportOAEDCategory = 3; }, 160},
        SupportCase{"OnTheEarnings",
                    [](auto &p) {
                        // Category 2 on earnings takes the base: 1500 × 40% = 600.
                        p.SupportOAEDCategory = 2;
                        p.SupportIsForBaseAmnt = true;
                    },
                    600},
        // 250 × 1000 / 1500 = 166.67, × 40 = 6666.80, / 100 = 66.67.
        SupportCase{"EarningsCeiling",
                    [](auto &p) {
                        // The flag makes MaxLimit apply; without it the amount caps nothing, as
                        // the stale-amount case shows.
                        p.HasMaxLimit = true;
                        p.MaxLimit = 1000.0;
                    },
                    66.67},
        // 250.55 × 33 / 100 = 82.6815, in cents.
        SupportCase{"PartMonthWithoutCeiling", TenDays, 82.68, 33, 1500, 250.55, 0, 33},
        // A ceiling amount without the ceiling's flag caps nothing.
        SupportCase{"PartMonthStaleCeilingAmount",
                    [](auto &p) {
                        TenDays(p);
                        p.MaxLimit = 100.0;
                    },
                    82.68, 33, 1500, 250.55, 0, 33},
        // Full month 1500 capped at 1000, 400 for the 10 days, against 600 earned: 100 of 150.
        SupportCase{"PartMonthWithCeiling",
                    [](auto &p) {
                        TenDays(p);
                        p.HasMaxLimit = true;
                        p.MaxLimit = 1000.0;
                    },
                    50, 50, 600, 150, 0, 50, false, 100},
        // The month's regular pay of 2000: the ceiling takes half of the 1000 bonus.
        SupportCase{"BonusBesideRegularPay",
                    [](auto &p) {
                        // A term 13 bonus in April with 2 insurance days, capped at 1000, where
                        // the stored regular pay of 2000 decides how much of the bonus stays under
                        // the ceiling.
                        p.PayTermId = 13;
                        p.payMonth = 4;
                        p.payIkaDays = 2;
                        p.HasMaxLimit = true;
                        p.MaxLimit = 1000.0;
                    },
                    40, 40, 1000, 200, 0, 40, false, 600, 2000},
        SupportCase{"BonusWithoutRegularPay",
                    [](auto &p) {
                        // The same bonus with no stored regular pay gives 51,20 instead of 40.
                        p.PayTermId = 13;
                        p.payMonth = 4;
                        p.payIkaDays = 2;
                        p.HasMaxLimit = true;
                        p.MaxLimit = 1000.0;
                    },
                    51.20, 40, 1000, 200, 0, 40, false, 600},
        SupportCase{"NoCeilingRowAtAll",
                    [](auto &p) {
                        TenDays(p);
                        p.HasMaxLimit = true;
                        p.MaxLimit = 1000.0;
                        // With RelationId 0 the result 40 still equals 150 × (1000 × 10 / 25) /
                        // 600 × 40%, the same proration as in PartMonthWithCeiling.
                        p.RelationId = 0;
                    },
                    40, 40, 600, 150}),
    [](const auto &info) { return std::string(info.param.name); });

// Takes its settings from a joined pay and contract row: category 1 from 15 March 2024, program
// type 1 and rate 40. With onlyTypeOne set, the employer's 250 gives 100.
TEST(SupportAmount, ReadsTheCallersRow)
{
    PayFixture fixture;
    fixture.AddCeilings(QDate(2020, 1, 1), {}, 6500, 280);
    fixture.SetContract(QStringLiteral("SupportOAEDCategory"), 1);
    fixture.SetContract(QStringLiteral("SupportFromDate"), db::Value(QDate(2024, 3, 15)));
    fixture.SetContract(QStringLiteral("MasterSupportPrc"), 40.0);
    fixture.SetContract(QStringLiteral("SupportProgramType"), 1);
    fixture.db().Execute(QStringLiteral("INSERT INTO TeachersPay (PayMasterId, "
                                        "PayTeacherRelationId, PayTermId, PayMonth, PayYear, "
                                        "PaySchools_ID, PayIkaDays, PayObligationIKADays) "
                                        "VALUES (?, ?, 3, 3, 2024, 0, 25, 25)"),
                         {Id(fixture.master), Id(fixture.contract)});
    db::Recordset rows = fixture.db().Query(
        QStringLiteral("SELECT * FROM TeachersPay INNER JOIN TeachersRelations "
                       "ON TeachersPay.PayTeacherRelationId = TeachersRelations.Id"));
    // Like the SupportPay cases, the rate is read first and passed in by reference.
    double prc = rows.Field(QStringLiteral("MasterSupportPrc")).toDouble();
    EXPECT_DOUBLE_EQ(pay::ComputeSupportAmount(fixture.db(), rows, 1500, 250, 0, prc, true), 100);
}

} // namespace
