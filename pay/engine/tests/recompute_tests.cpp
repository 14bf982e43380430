/*
 * Checks that a pay computed by the engine, stored, and loaded back holds the same amounts, pay-in
 * grid lines, deduction lines and indicators, both right after loading and after RecomputePay runs
 * on the loaded state. One synthetic company of ten contracts, with months one to six stored, is
 * built once per suite and shared by every test and parameter, so pays stored by earlier tests
 * stay in the data. The parameterised test runs over a month and three bonus terms. A second test
 * checks that summing employee deductions on a loaded retroactive pay leaves the stored net
 * unchanged on repeated calls.
 */
#include "pay/engine/compute_pay.h"
#include "pay/engine/load_stored_pay.h"
#include "pay/engine/pay_totals.h"
#include "synthetic_company.h"
#include "testing/data_folder_fixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The amounts a stored pay keeps, as the state holds them.
void ExpectSamePay(const pay::PayState &loaded, const pay::PayState &computed)
{
    // Amounts are compared with EXPECT_DOUBLE_EQ, so they must agree to within a few units in the
    // last place, not merely after rounding to cents.
    EXPECT_DOUBLE_EQ(loaded.PayIkaDays, computed.PayIkaDays);
    EXPECT_DOUBLE_EQ(loaded.PayWeeklyHours, computed.PayWeeklyHours);
    EXPECT_DOUBLE_EQ(loaded.PayObligationIKADays, computed.PayObligationIKADays);
    EXPECT_DOUBLE_EQ(loaded.PayDayAmnt, computed.PayDayAmnt);
    EXPECT_DOUBLE_EQ(loaded.PayConstAmnt, computed.PayConstAmnt);
    EXPECT_DOUBLE_EQ(loaded.PayTotalBaseAmnt, computed.PayTotalBaseAmnt);
    EXPECT_DOUBLE_EQ(loaded.PayOutAmnt, computed.PayOutAmnt);
    EXPECT_DOUBLE_EQ(loaded.PayMinusCleanAmnt, computed.PayMinusCleanAmnt);
    EXPECT_DOUBLE_EQ(loaded.PayCleanAmnt, computed.PayCleanAmnt);
    EXPECT_DOUBLE_EQ(loaded.PayFMYAmnt, computed.PayFMYAmnt);
    EXPECT_DOUBLE_EQ(loaded.PayEEAAmnt, computed.PayEEAAmnt);
    EXPECT_DOUBLE_EQ(loaded.PayTotalAmnt, computed.PayTotalAmnt);
    EXPECT_DOUBLE_EQ(loaded.PayFinalAmnt, computed.PayFinalAmnt);
    // An ASSERT here returns from the helper on a mismatch, so the loop below only indexes rows
    // when both states report the same last row; the bound is inclusive.
    ASSERT_EQ(loaded.PayInLastRow, computed.PayInLastRow);
    for (int row = 0; row <= computed.PayInLastRow; ++row) {
        const pay::PayInGridLine &a = loaded.PayInGridLines[std::size_t(row)];
        const pay::PayInGridLine &b = computed.PayInGridLines[std::size_t(row)];
        EXPECT_EQ(a.Code, b.Code);
        EXPECT_EQ(a.Description, b.Description);
        EXPECT_DOUBLE_EQ(a.Amount, b.Amount);
        EXPECT_EQ(a.RelationsPayInId, b.RelationsPayInId);
    }
    ASSERT_EQ(loaded.PayDeductionLastRow, computed.PayDeductionLastRow);
    // Every slot of the fixed-size deduction table is walked, but slots whose computed
    // RelationsPayOutId is zero or negative are skipped, so unused slots are not compared.
    for (int row = 0; row < pay::kDeductionLines; ++row) {
        const pay::DeductionLine &a = loaded.DeductionLineTable[std::size_t(row)];
        const pay::DeductionLine &b = computed.DeductionLineTable[std::size_t(row)];
        if (b.RelationsPayOutId <= 0)
            continue;
        EXPECT_EQ(a.Description, b.Description) << "row " << row;
        EXPECT_DOUBLE_EQ(a.EmployeeAmnt, b.EmployeeAmnt) << "row " << row;
        EXPECT_DOUBLE_EQ(a.EmployerAmnt, b.EmployerAmnt) << "row " << row;
        EXPECT_DOUBLE_EQ(a.ClientPRC, b.ClientPRC) << "row " << row;
    }
    EXPECT_EQ(loaded.Indicators.lbEEAAmntVisible, computed.Indicators.lbEEAAmntVisible);
    EXPECT_EQ(loaded.Indicators.lbPayConstAmntVisible, computed.Indicators.lbPayConstAmntVisible);
}

// The name becomes the test-name suffix, and the work date and term are passed to
// company->Context.
struct TermCase {
    const char *name;
    QDate workDate;
    int term;
};

// A company of ten contracts with the first half of the year paid.
class RecomputeTest : public ::testing::TestWithParam<TermCase> {
protected:
    // Runs once for the whole suite; each of the six months must store exactly one pay per
    // contract, ten in all, before any test runs.
    static void SetUpTestSuite()
    {
        folder = std::make_unique<fixtures::DataFolder>();
        company = std::make_unique<synthetic::SyntheticCompany>(folder->db(),
                                                                synthetic::Shape{10, 2024, 11});
        for (int month = 1; month <= 6; ++month)
            ASSERT_EQ(company->StoreMonthlyPays(month), 10);
    }
    static void TearDownTestSuite()
    {
        // The company was built on folder->db(), so it is released before the folder.
        company.reset();
        folder.reset();
    }

    static std::unique_ptr<fixtures::DataFolder> folder;
    static std::unique_ptr<synthetic::SyntheticCompany> company;
};

std::unique_ptr<fixtures::DataFolder> RecomputeTest::folder;
std::unique_ptr<synthetic::SyntheticCompany> RecomputeTest::company;

// A pay computed, stored, loaded back and computed again without edits is the pay it was.
TEST_P(RecomputeTest, LoadedPayComputesToItsStoredAmounts)
{
    const TermCase &c = GetParam();
    const pay::EngineContext context = company->Context(c.workDate, c.term);
    for (const synthetic::Contract &contract : company->contracts) {
        SCOPED_TRACE(testing::Message()
                     << "contract " << contract.id << " way " << int(contract.way));
        pay::PayState computed;
        pay::PayEngine computing(folder->db(), context, computed);
        ASSERT_TRUE(pay::ComputePay(computing, contract.id).ok());
        // Non-zero totals keep the comparison from passing trivially on two all-zero states.
        ASSERT_GT(computed.PayTotalBaseAmnt, 0);
        ASSERT_GT(computed.PayOutAmnt, 0);
        const std::int64_t payId = synthetic::StorePay(folder->db(), context, computed);

        pay::PayState loaded;
        pay::PayEngine loading(folder->db(), context, loaded);
        ASSERT_TRUE(pay::LoadStoredPay(loading, contract.id, payId).ok());
        // Loading records the stored row's id in the state, so later stores can refer back to it.
        EXPECT_EQ(loaded.PayStoredId, payId);
        ExpectSamePay(loaded, computed);

        // RecomputePay works in place on the loaded state, which is then compared to the first
        // computation again.
        pay::RecomputePay(loading);
        ExpectSamePay(loaded, computed);
    }
}

// Retroactive contributions keep the untaxed part that the user took off the net: a stored pay of
// that term loads and sums its net without taking that part off a second time.
TEST_F(RecomputeTest, RetroactivePayKeepsItsUntaxedPartAcrossALoad)
{
    const pay::EngineContext context = company->Context({2024, 7, 31}, 32);
    const synthetic::Contract &contract = company->contracts.front();
    pay::PayState stored;
    pay::PayEngine computing(folder->db(), context, stored);
    ASSERT_TRUE(pay::ComputePay(computing, contract.id).ok());
    // The computed amounts are replaced so the stored row holds known figures: base 100, untaxed
    // part 10, net 90 = 100 - 10. If the load took the untaxed part off again, the net would read
    // 80.
    stored.PayTotalBaseAmnt = 100;
    stored.PayOutAmnt = 0;
    stored.PayMinusCleanAmnt = 10;
    stored.PayCleanAmnt = 90;
    const std::int64_t payId = synthetic::StorePay(folder->db(), context, stored);

    pay::PayState loaded;
    pay::PayEngine loading(folder->db(), context, loaded);
    ASSERT_TRUE(pay::LoadStoredPay(loading, contract.id, payId).ok());
    // Two runs show the summing is repeatable: a second call must not subtract the untaxed 10
    // again.
    for (int run = 0; run < 2; ++run) {
        pay::SumEmployeeDeductions(loading);
        EXPECT_DOUBLE_EQ(loaded.PayCleanAmnt, 90) << "run " << run;
    }
}

// The lambda names each instance by its case, so a failure reads, for example,
// Terms/RecomputeTest.LoadedPayComputesToItsStoredAmounts/Easter.
INSTANTIATE_TEST_SUITE_P(Terms, RecomputeTest,
                         ::testing::Values(TermCase{"July", {2024, 7, 31}, 7},
                                           TermCase{"Easter", {2024, 4, 20}, 13},
                                           TermCase{"LeaveAllowance", {2024, 6, 30}, 15},
                                           TermCase{"Christmas", {2024, 12, 20}, 14}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
