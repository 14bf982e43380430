/*
 * Runs one monthly pay through the whole engine and checks every total against fixed expected
 * figures. The fixture's constructor builds the database: a Greek locale, a cover package whose
 * rates match the F01 rule, ceilings, two earnings rules with items, three deduction rules and a
 * loan. Compute goes through the same steps as the pay window: prepare, check the package, then
 * Recompute. Recompute computes the deductions, the loan repayment and the payable amount, in that
 * order. Each call builds a fresh PayEngine over the same PayState, so several passes can run on
 * one state.
 */
#include "deduction_fixture.h"
#include "pay/engine/coverage_package.h"
#include "pay/engine/deductions.h"
#include "pay/engine/pay_preparation.h"
#include "pay/engine/pay_totals.h"
#include "platform/locale/regional.h"

#include <gtest/gtest.h>

// A monthly pay from contract to payable amount, against the hand-computed sheet in
// sheets/monthly_pay.md.
namespace {

using deductiontest::AddCompany;
using deductiontest::AddContract;
using deductiontest::AddDeductionRule;
using deductiontest::AddLoan;
using deductiontest::AddStoredPay;
using fixturerows::Id;
using paytest::RuleFor;

const QString kCompanyTaxNo = QStringLiteral("094000001");

class MonthlyPay : public ::testing::Test {
protected:
    MonthlyPay()
    {
        // The comma decimals used below, in the S03 formula and in the package rates, depend on
        // this locale being current.
        regional::SetCurrent(regional::Greek());
        db::Database &db = fixture.db();
        // The company's tax number is written here so it matches CurrentCompanyTaxNo in Context();
        // the two-company test relies on that match.
        db.Execute(QStringLiteral("UPDATE Companies SET TaxNo = ? WHERE Id = ?"),
                   {kCompanyTaxNo, Id(fixture.company)});
        fixture.SetEmployee(QStringLiteral("TaxNo"), QStringLiteral("123456789"));
        fixture.SetContract(QStringLiteral("BasicRelation"), db::kYes);
        fixture.SetContract(QStringLiteral("TCoverPackCode"), QStringLiteral("9901"));
        // The package's cPRC and mPRC, 13,87 and 22,29, equal F01's clientPrc and masterPrc, so
        // CheckCoverPackage in Compute finds the contract's code 9901 consistent.
        db.Execute(QStringLiteral("INSERT INTO Osyk_Kpk (Code, Description, cPRC, mPRC, aPRC, "
                                  "DateFrom) VALUES ('9901', 'Πακέτο', '13,87', '22,29', "
                                  "'36,16', '201701')"));
        // Monthly 7500 and daily 300 stay above this pay's gross of 1650 and daily amount of 66.
        fixture.AddCeilings(QDate(2020, 1, 1), {}, 7500, 300);

        // S01 carries the item amount 1500; S03 is 10% of it through its formula, 1500 * 0,1 =
        // 150, so the gross is 1650.
        const std::int64_t s01 = fixture.AddRuleWithItem(RuleFor("S01", 1), {1500});
        const std::int64_t s03 = fixture.AddRuleWithItem(RuleFor("S03", 2, 0, "S01*0,1"));
        // F01 is based on S01 and S03: employee 1650 * 13.87% = 228.86, employer 367.78.
        AddDeductionRule(fixture,
                         {.code = QStringLiteral("F01"), .clientPrc = 13.87, .masterPrc = 22.29},
                         {s01, s03});
        // The levy and tax rule ids are kept so tests can match deduction lines and stored pays to
        // them.
        levyRule = AddDeductionRule(fixture, {.code = QStringLiteral("F21"), .orderNo = 8});
        taxRule =
            AddDeductionRule(fixture, {.code = QStringLiteral("F06"), .orderNo = 9}, {s01, s03});
        // The loan gives the repayment of 300 that Recompute proposes through LoanBalance.
        AddLoan(fixture, fixture.company, 300, 0);
    }

    pay::EngineContext Context(bool overAllPays = false) const
    {
        pay::EngineContext context = fixture.Context(QDate(2024, 5, 31), 5);
        context.CurrentCompanyTaxNo = kCompanyTaxNo;
        // With overAllPays set, the tax is worked out over every pay under the same tax number;
        // otherwise each pay is taxed on its own.
        context.SysFMYIsGlobal = overAllPays;
        return context;
    }

    // What the pay window does: prepare, check the package, compute, then propose the loan
    // repayment and work out the payable amount.
    void Compute(pay::PayState &state, bool overAllPays = false)
    {
        pay::PayEngine engine(fixture.db(), Context(overAllPays), state, &notices);
        const pay::PrepareResult prepared =
            pay::PreparePay(engine, fixture.contract, false, true, 0, 0, 0);
        // An ASSERT in this helper returns from the helper only, so the calling test carries on
        // and then reports on whatever the state holds.
        ASSERT_TRUE(prepared.ok()) << prepared.message.toStdString();
        QString message;
        ASSERT_TRUE(pay::CheckCoverPackage(engine, state.PayCoverPackCode, message))
            << message.toStdString();
        Recompute(state, overAllPays);
    }

    void Recompute(pay::PayState &state, bool overAllPays = false)
    {
        pay::PayEngine engine(fixture.db(), Context(overAllPays), state, &notices);
        pay::ComputeDeductions(engine);
        // The loan amount is stored in the state before PayableAmount runs, because the payable
        // amount takes it off the net: 1257.66 - 300 + 15 = 972.66.
        state.PayLoanAmnt = pay::LoanBalance(engine);
        state.PayFinalAmnt = pay::PayableAmount(engine);
    }

    paytest::PayFixture fixture;
    pay::CollectedNotices notices;
    std::int64_t taxRule = 0;
    std::int64_t levyRule = 0;
};

TEST_F(MonthlyPay, MatchesTheHandComputedSheet)
{
    pay::PayState state;
    Compute(state);

    struct Total {
        const char *name;
        double actual;
        double expected;
    };
    // The lines are expected in rule order: F01, then F21 (orderNo 8), then F06 (orderNo 9).
    const pay::DeductionLine &ika = state.DeductionLineTable[0];
    const pay::DeductionLine &levy = state.DeductionLineTable[1];
    const pay::DeductionLine &tax = state.DeductionLineTable[2];
    // Worked chain: taxable 1650 - 228.86 = 1421.14; net 1421.14 - 12.41 - 151.07 = 1257.66. The
    // subsidy of 15 is the contract's ClientSupportAmnt.
    const std::vector<Total> totals = {
        {"S01", state.PayInGridLines[0].Amount, 1500},
        {"S03", state.PayInGridLines[1].Amount, 150},
        {"gross", state.PayTotalBaseAmnt, 1650},
        {"insurance days", state.PayIkaDays, 25},
        {"daily amount", state.PayDayAmnt, 66},
        {"F01 employee", ika.EmployeeAmnt, 228.86},
        {"F01 employer", ika.EmployerAmnt, 367.78},
        {"F01 employee %", ika.ClientPRC, 13.87},
        {"F01 employer %", ika.MasterPRC, 22.29},
        {"imputed base", state.PayConstAmnt, 0},
        {"employee deductions", state.PayOutAmnt, 228.86},
        {"untaxed part", state.PayMinusCleanAmnt, 0},
        {"taxable amount", state.PayCleanAmnt, 1421.14},
        {"levy", state.PayEEAAmnt, 12.41},
        {"levy line", levy.EmployeeAmnt, 12.41},
        {"tax", state.PayFMYAmnt, 151.07},
        {"tax line", tax.EmployeeAmnt, 151.07},
        {"flat tax rate", state.PayFMYPrc, 0},
        {"net", state.PayTotalAmnt, 1257.66},
        {"loan repayment", state.PayLoanAmnt, 300},
        {"subsidy", state.PayClientSupportAmnt, 15},
        {"payable", state.PayFinalAmnt, 972.66},
    };
    // SCOPED_TRACE names the failing total, because every row goes through the same EXPECT.
    for (const Total &total : totals) {
        SCOPED_TRACE(total.name);
        EXPECT_DOUBLE_EQ(total.actual, total.expected);
    }
    EXPECT_EQ(ika.Description, QStringLiteral("ΙΚΑ+ΕΤΕΑΕΠ"));
    EXPECT_EQ(levy.Description, QStringLiteral("Ειδική Εισφορά Αλληλεγγύης"));
    EXPECT_EQ(tax.RelationsPayOutId, taxRule);
    EXPECT_EQ(state.PayDeductionLastRow, 0);
    EXPECT_TRUE(state.Indicators.lbEEAAmntVisible);
    EXPECT_FALSE(state.Indicators.lbPayConstAmntVisible);
    // A pay that matches the sheet is expected to raise no notice at all.
    EXPECT_TRUE(notices.entries.empty());
}

TEST_F(MonthlyPay, ComputingAgainGivesTheSamePay)
{
    pay::PayState once;
    // `once` gets one full pass. `twice` gets a full pass and then a further Recompute on the
    // already computed state; any amount that builds up across passes would show up as a
    // difference.
    Compute(once);
    pay::PayState twice;
    Compute(twice);
    Recompute(twice);

    const auto totals = [](const pay::PayState &s) {
        return std::vector<double>{s.PayTotalBaseAmnt,
                                   s.PayDayAmnt,
                                   s.PayOutAmnt,
                                   s.PayMinusCleanAmnt,
                                   s.PayCleanAmnt,
                                   s.PayEEAAmnt,
                                   s.PayFMYAmnt,
                                   s.PayFMYPrc,
                                   s.PayTotalAmnt,
                                   s.PayLoanAmnt,
                                   s.PayFinalAmnt,
                                   s.PayConstAmnt,
                                   double(s.PayDeductionLastRow)};
    };
    // The comparisons are exact, not within a tolerance: a second pass must give bit-for-bit the
    // same figures.
    EXPECT_EQ(totals(twice), totals(once));
    // Every row up to kDeductionLines is compared, including the unused ones, so a stray line left
    // by a pass is caught.
    for (int row = 0; row < pay::kDeductionLines; ++row) {
        SCOPED_TRACE(row);
        const pay::DeductionLine &a = once.DeductionLineTable[row];
        const pay::DeductionLine &b = twice.DeductionLineTable[row];
        EXPECT_EQ(b.Description, a.Description);
        EXPECT_EQ(b.EmployeeAmnt, a.EmployeeAmnt);
        EXPECT_EQ(b.EmployerAmnt, a.EmployerAmnt);
        EXPECT_EQ(b.ExtraAmnt, a.ExtraAmnt);
        EXPECT_EQ(b.RelationsPayOutId, a.RelationsPayOutId);
    }
}

TEST_F(MonthlyPay, SameTaxNumberAtTwoCompanies)
{
    // The second company shares kCompanyTaxNo, so its stored pay of 1000 with tax 50 and levy 3.14
    // counts when tax is worked out over all pays.
    const std::int64_t second =
        AddCompany(fixture, QStringLiteral("Φροντιστήριο Β"), kCompanyTaxNo);
    AddStoredPay(fixture, {.contract = AddContract(fixture, second),
                           .clean = 1000,
                           .taxRule = taxRule,
                           .tax = 50,
                           .levyRule = levyRule,
                           .levy = 3.14});
    // This company has a different tax number. Its larger pay, with tax 500, sits alongside the
    // second company's pay, and the expected figures below were set with it present.
    const std::int64_t other =
        AddCompany(fixture, QStringLiteral("Άλλος Εργοδότης"), QStringLiteral("094999999"));
    AddStoredPay(fixture, {.contract = AddContract(fixture, other),
                           .clean = 5000,
                           .taxRule = taxRule,
                           .tax = 500,
                           .levyRule = levyRule,
                           .levy = 50});

    struct Case {
        const char *name;
        bool overAllPays;
        double tax;
        double levy;
        double net;
    };
    // Net follows each row: 1421.14 - 63.23 - 422.89 = 935.02 when summed, and 1421.14 - 12.41 -
    // 151.07 = 1257.66 when each pay stands alone.
    const std::vector<Case> cases = {
        {"taxed on the sum, less the first pay's tax", true, 422.89, 63.23, 935.02},
        {"each pay on its own", false, 151.07, 12.41, 1257.66},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty state, so the summed case leaves nothing behind for the
        // separate case.
        pay::PayState state;
        Compute(state, c.overAllPays);
        EXPECT_DOUBLE_EQ(state.PayFMYAmnt, c.tax);
        EXPECT_DOUBLE_EQ(state.PayEEAAmnt, c.levy);
        EXPECT_DOUBLE_EQ(state.PayTotalAmnt, c.net);
    }
}

} // namespace
