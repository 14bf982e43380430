/*
 * Tests for LoadStoredPay. Each test writes a stored TeachersPay row, with its earnings,
 * deductions and absence dates, into the fixture's database. It then runs the loader through a
 * PayEngine built on the shared PayState and notice collector, and checks the state fields, grid
 * lines, line tables and indicators the load fills. SetUp switches to the Greek regional symbols,
 * which is why formatted amounts read "216,25"; TearDown restores the earlier symbols. A
 * parameterised suite checks which ceiling row is chosen for the working date, and the last tests
 * cover the statuses and exceptions for missing or malformed input.
 */
#include "fixture_rows.h"
#include "pay/engine/load_stored_pay.h"
#include "pay/engine/pay_preparation.h"
#include "pay_fixture.h"
#include "platform/locale/regional.h"

#include <gtest/gtest.h>

using namespace paytest;
using LoadStatus = pay::LoadResult::Status;

namespace {

using fixturerows::Id;

class LoadStoredPayTest : public ::testing::Test {
protected:
    // Contract columns are set before any test. The loaded state shows RelationType as 2 and both
    // -1 flags as true.
    void SetUp() override
    {
        // The current symbols are kept so TearDown can put them back; otherwise later tests in the
        // same process would format with the Greek symbols.
        symbols = regional::Current();
        regional::SetCurrent(regional::Greek());
        fixture.SetContract(QStringLiteral("RelationType"), 2);
        fixture.SetContract(QStringLiteral("ComputeOtherPayTermsWithDays"), -1);
        fixture.SetContract(QStringLiteral("HaveMinusPRC"), -1);
        // The padded code checks that the loader trims it: LoadsThePayAsStored expects "101".
        fixture.SetContract(QStringLiteral("TCoverPackCode"), QStringLiteral(" 101 "));
    }
    void TearDown() override { regional::SetCurrent(symbols); }

    db::Database &db() { return fixture.db(); }

    // Writes one pay of month 3, year 2023, term 3 with fixed figures the tests check: 25
    // insurance days, 20 hours, 216.25 constant amount, 50 loan and an absence start of 2 March.
    // PayIsSendToAPD -1 loads as true. A contract of 0 means the fixture's own contract.
    std::int64_t AddPay(std::int64_t contract = 0)
    {
        db().Execute(
            QStringLiteral(
                "INSERT INTO TeachersPay (PayMasterId, PayTeacherRelationId, PayTermId, PayMonth, "
                "PayYear, PaySchools_ID, PayIkaDays, PayHours, PayObligationHours, "
                "PayObligationIKADays, PayConstAmnt, PayTotalBaseAmnt, PayOutAmnt, PayCleanAmnt, "
                "PayTotalAmnt, PayFinalAmnt, PayLoanAmnt, PayIsSendToAPD, PayAbsentStartDate) "
                "VALUES (?, ?, 3, 3, 2023, 0, 25, 20, 30, 25, 216.25, 1400.13, 190.2, 1209.93, "
                "1072.53, 1022.53, 50, -1, '2023-03-02')"),
            {Id(fixture.master), Id(contract ? contract : fixture.contract)});
        return db().LastInsertId();
    }
    // PayIn_ID is always 77, which the loaded grid line shows as TeachersRelationsPayInId. An
    // empty comment is stored as NULL.
    void AddPayIn(std::int64_t payId, std::int64_t rule, double amount, const QString &comment)
    {
        db().Execute(QStringLiteral("INSERT INTO TeachersPayIn (TeachersPay_PayID, "
                                    "RelationsPayIn_ID, PayIn_ID, PayInAmnt, PayInComments) "
                                    "VALUES (?, ?, 77, ?, ?)"),
                     {Id(payId), Id(rule), amount, comment.isEmpty() ? db::Value() : comment});
    }
    // Attaches a SystemPayOut code to the fixture's contract type with INSERT ... SELECT, so an
    // unknown code inserts no row.
    std::int64_t AddPayOutRule(const char *code)
    {
        db().Execute(QStringLiteral("INSERT INTO RelationsPayOut (Relations_ID, SystemPayOut_ID, "
                                    "OrderNo) SELECT ?, ID, 1 FROM SystemPayOut WHERE Code = ?"),
                     {Id(fixture.type), QString::fromLatin1(code)});
        return db().LastInsertId();
    }
    // The percentages are fixed at 1.5 for the employee and 2.5 for the employer; the loaded line
    // is expected to show MasterPRC 2.5.
    void AddPayOut(std::int64_t payId, std::int64_t rule, double employee, double employer = 0)
    {
        db().Execute(QStringLiteral("INSERT INTO TeachersPayOut (TeachersPay_PayID, "
                                    "ClientPayOutAmnt, ClientPayOutPRC, ClientPayOutExtraAmnt, "
                                    "MasterPayOutAmnt, MasterPayOutPRC, RelationsPayOut_ID) "
                                    "VALUES (?, ?, 1.5, 0, ?, 2.5, ?)"),
                     {Id(payId), employee, employer, Id(rule)});
    }
    void AddDate(std::int64_t payId, const db::Value &date)
    {
        db().Execute(QStringLiteral("INSERT INTO TeachersPayDates (PayId, AbsentDate) "
                                    "VALUES (?, ?)"),
                     {Id(payId), date});
    }

    // A new engine is built for each call, but over the same state and notices. Whatever an
    // earlier load in the same test left stays visible. The working date of 31 March 2023 is the
    // date the ceiling cases are judged against.
    pay::LoadResult Load(std::optional<std::int64_t> payId,
                         std::optional<std::int64_t> contract = std::nullopt)
    {
        pay::PayEngine engine(db(), fixture.Context(QDate(2023, 3, 31), 3), state, &notices);
        return pay::LoadStoredPay(engine, contract ? contract : fixture.contract, payId);
    }

    // A pay of five contributions, the withheld tax and the levy, two earnings and two dates.
    std::int64_t AddFullPay()
    {
        // One open-ended ceiling row from 2020: 7000 a month and 280 a day.
        fixture.AddCeilings(QDate(2020, 1, 1), {}, 7000, 280);
        const std::int64_t s01 = fixture.AddRule(RuleFor("S01"));
        const std::int64_t s03 = fixture.AddRule(RuleFor("S03", 2));
        const std::int64_t payId = AddPay();
        // The amount 1200.125 is stored as is. The grid line later shows it rounded to 1200.13,
        // while the line table keeps 1200.125.
        AddPayIn(payId, s01, 1200.125, {});
        AddPayIn(payId, s03, 200, QStringLiteral("σχόλιο"));
        for (const char *code : {"F01", "F02", "F03", "F04", "F08"})
            AddPayOut(payId, AddPayOutRule(code), 10, 20);
        AddPayOut(payId, 0, 99); // no rule: never loaded
        AddPayOut(payId, AddPayOutRule("F06"), 125.40);
        AddPayOut(payId, AddPayOutRule("F21"), 12.00);
        AddDate(payId, db::Value(QDate(2023, 3, 10)));
        // A NULL date between two real ones. The loaded list holds it as an empty text, and it
        // comes first.
        AddDate(payId, db::Value());
        AddDate(payId, db::Value(QDate(2023, 3, 11)));
        return payId;
    }

    PayFixture fixture;
    pay::PayState state;
    pay::CollectedNotices notices;
    regional::Symbols symbols;
};

TEST_F(LoadStoredPayTest, LoadsThePayAsStored)
{
    const std::int64_t payId = AddFullPay();
    // Lines of an earlier pay in the column must not survive.
    state.PayInLineTable[0][3].Active = true;
    state.PayInLineTable[0][3].Amount = 5;

    ASSERT_TRUE(Load(payId).ok());
    EXPECT_EQ(state.PayStoredId, payId);
    EXPECT_EQ(state.PayMasterId, fixture.master);
    EXPECT_EQ(state.PayContractTypeId, fixture.type);
    EXPECT_EQ(state.PayCalcMonth, 3);
    EXPECT_EQ(state.PayCalcYear, 0); // no tax year stored
    EXPECT_TRUE(state.PaySentToAPD);
    EXPECT_FALSE(state.PaySentToFMY);
    EXPECT_DOUBLE_EQ(state.PayIkaDays, 25);
    EXPECT_DOUBLE_EQ(state.PayWeeklyHours, 20);
    EXPECT_DOUBLE_EQ(state.PayObligationHours, 30);
    EXPECT_DOUBLE_EQ(state.PayTotalBaseAmnt, 1400.13);
    EXPECT_DOUBLE_EQ(state.PayTotalAmnt, 1072.53);
    EXPECT_DOUBLE_EQ(state.PayFinalAmnt, 1022.53);
    EXPECT_DOUBLE_EQ(state.PayLoanAmnt, 50);
    EXPECT_EQ(state.PaySuspendFrom, QDate(2023, 3, 2));
    // The ceilings come from the row AddCeilings wrote, not from the pay row.
    EXPECT_DOUBLE_EQ(state.PayMaxAmntIKA, 7000);
    EXPECT_DOUBLE_EQ(state.PayMaxDailyAmntIKA, 280);
    EXPECT_EQ(state.PayCoverPackCode, QStringLiteral("101"));
    EXPECT_EQ(state.PayChildren, 2);
    EXPECT_EQ(state.PayDateOfBirth, QDate(1980, 4, 12));
    // What a recomputation reads of the contract.
    EXPECT_EQ(state.PayRelationType, 2);
    EXPECT_TRUE(state.PayComputeOtherTermsWithDays);
    EXPECT_TRUE(state.PayHaveMinusPRC);

    // PayInLastRow is the index of the last filled grid line: two earnings give 1, and none gives
    // -1.
    ASSERT_EQ(state.PayInLastRow, 1);
    const pay::PayInGridLine &first = state.PayInGridLines[0];
    EXPECT_EQ(first.Code, QStringLiteral("S01"));
    EXPECT_EQ(first.Description, QStringLiteral("Βασικός Μισθός"));
    EXPECT_DOUBLE_EQ(first.Amount, 1200.13);
    EXPECT_EQ(first.TeachersRelationsPayInId, 77);
    EXPECT_EQ(state.PayInGridLines[1].Comment, QStringLiteral("σχόλιο"));
    const pay::PayInLineColumn &column = state.PayInLineTable[0];
    EXPECT_TRUE(column[1].Active);
    EXPECT_DOUBLE_EQ(column[1].Amount, 1200.125); // as stored
    EXPECT_EQ(column[2].Code, QStringLiteral("S03"));
    EXPECT_FALSE(column[3].Active);

    EXPECT_DOUBLE_EQ(state.PayFMYAmnt, 125.40);
    EXPECT_DOUBLE_EQ(state.PayEEAAmnt, 12.00);
    EXPECT_EQ(state.PayDeductionLastRow, 4);
    EXPECT_EQ(state.DeductionLineTable[5].Description, QStringLiteral("Φόρος Μισθωτών Υπηρεσιών"));
    EXPECT_EQ(state.DeductionLineTable[6].Description,
              QStringLiteral("Ειδική Εισφορά Αλληλεγγύης"));
    EXPECT_DOUBLE_EQ(state.DeductionLineTable[0].EmployerAmnt, 20);
    EXPECT_DOUBLE_EQ(state.DeductionLineTable[0].MasterPRC, 2.5);
    EXPECT_EQ(state.DeductionLineTable[7].RelationsPayOutId, 0);

    EXPECT_EQ(state.PayLeaveDates, (std::vector<QString>{QString(), QStringLiteral("2023-03-10"),
                                                         QStringLiteral("2023-03-11")}));

    const pay::PayIndicators &shown = state.Indicators;
    EXPECT_FALSE(shown.lblNotEligeVisible);
    EXPECT_TRUE(shown.lbEEAAmntVisible);
    EXPECT_TRUE(shown.lbPayConstAmntVisible);
    // The tooltip derives the constant amount as a daily 8.65 times 25 insurance days, which is
    // 216.25, written with the Greek decimal comma.
    EXPECT_TRUE(shown.lbPayConstAmntCaption.endsWith(QStringLiteral("Μισθό: 216,25")));
    EXPECT_TRUE(shown.lbPayConstAmntToolTip.endsWith(QStringLiteral("=> 8,65 * 25 => 216,25")))
        << shown.lbPayConstAmntToolTip.toStdString();
}

// With a constant amount of 0, no earnings and one F10 deduction, the load hides the
// constant-amount and levy labels and shows the not-eligible label.
TEST_F(LoadStoredPayTest, IndicatorsFollowTheLoadedRows)
{
    fixture.AddCeilings(QDate(2020, 1, 1), {}, 7000, 280);
    const std::int64_t payId = AddPay();
    db().Execute(QStringLiteral("UPDATE TeachersPay SET PayConstAmnt = 0 WHERE PayId = ?"),
                 {Id(payId)});
    AddPayOut(payId, AddPayOutRule("F10"), 3);
    // The levy label is preset to visible so the test proves the loader clears it rather than
    // keeping the old value.
    state.Indicators.lbEEAAmntVisible = true;

    ASSERT_TRUE(Load(payId).ok());
    EXPECT_TRUE(state.Indicators.lblNotEligeVisible);
    EXPECT_FALSE(state.Indicators.lbEEAAmntVisible);
    EXPECT_FALSE(state.Indicators.lbPayConstAmntVisible);
    EXPECT_EQ(state.PayInLastRow, -1);
    EXPECT_EQ(state.PayDeductionLastRow, 0);
}

// An invalid "to" date leaves the row open-ended. A newMonthly of 0 means the row has no separate
// ceiling for the newly insured.
struct CeilingRow {
    QDate from;
    QDate to;
    double monthly;
    double newMonthly = 0;
};

struct CeilingCase {
    const char *name;
    std::vector<CeilingRow> rows;
    bool newInsured;
    LoadStatus status;
    // PayMaxAmntIKA expected after the load, 0 when the load stops.
    double monthly; // loaded
};

class LoadCeilingsTest : public LoadStoredPayTest,
                         public ::testing::WithParamInterface<CeilingCase> {};

TEST_P(LoadCeilingsTest, RowValidAtTheWorkingDate)
{
    const CeilingCase &c = GetParam();
    // Each daily ceiling is taken as a 25th of the monthly one; for example 6000 gives 240.
    for (const CeilingRow &row : c.rows)
        fixture.AddCeilings(row.from, row.to, row.monthly, row.monthly / 25, row.newMonthly,
                            row.newMonthly / 25);
    fixture.SetEmployee(QStringLiteral("IsNewInsurance"), db::YesNo(c.newInsured));
    const std::int64_t payId = AddPay();

    EXPECT_EQ(Load(payId).status, c.status);
    EXPECT_DOUBLE_EQ(state.PayMaxAmntIKA, c.monthly);
    // Only the duplicate status leaves a notice, exactly one, carrying kDuplicateCeilingsText.
    const bool duplicate = c.status == LoadStatus::DuplicateCeilings;
    EXPECT_EQ(notices.entries.size(), duplicate ? 1u : 0u);
    if (duplicate) {
        EXPECT_EQ(notices.entries[0].text, pay::kDuplicateCeilingsText);
    }
    // PayStoredId is set only for a Loaded status, so a ceiling failure stops the load before the
    // pay is taken.
    EXPECT_EQ(state.PayStoredId, c.status == LoadStatus::Loaded ? payId : 0);
}

// Judged at 31 March 2023. An open row begun before the date holds. A closed row covering the date
// wins over a later one. When only later rows exist, the newest, 7500, is taken. Two open rows
// both holding give DuplicateCeilings, and no row gives NoCeilings. The newly insured take
// newMonthly when it is non-zero and otherwise fall back to monthly.
INSTANTIATE_TEST_SUITE_P(
    Rows, LoadCeilingsTest,
    ::testing::Values(
        CeilingCase{
            "OpenRowStartedBefore", {{{2020, 1, 1}, {}, 6000}}, false, LoadStatus::Loaded, 6000},
        CeilingCase{"ClosedRowHoldingTheDate",
                    {{{2020, 1, 1}, {2023, 12, 31}, 6500}, {{2024, 1, 1}, {}, 7000}},
                    false,
                    LoadStatus::Loaded,
                    6500},
        CeilingCase{"OnlyLaterRowsTakeTheNewest",
                    {{{2024, 1, 1}, {}, 7000}, {{2025, 1, 1}, {}, 7500}},
                    false,
                    LoadStatus::Loaded,
                    7500},
        CeilingCase{"TwoOpenRows",
                    {{{2020, 1, 1}, {}, 6000}, {{2022, 1, 1}, {}, 6500}},
                    false,
                    LoadStatus::DuplicateCeilings,
                    0},
        CeilingCase{"NoRow", {}, false, LoadStatus::NoCeilings, 0},
        CeilingCase{"NewInsured", {{{2020, 1, 1}, {}, 6000, 9000}}, true, LoadStatus::Loaded, 9000},
        CeilingCase{"NewInsuredWithoutOwnCeiling",
                    {{{2020, 1, 1}, {}, 6000}},
                    true,
                    LoadStatus::Loaded,
                    6000}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(LoadStoredPayTest, StopsWithoutThePay)
{
    fixture.AddCeilings(QDate(2020, 1, 1), {}, 7000, 280);
    const std::int64_t payId = AddPay();
    // No pay id gives NoArguments. An unknown contract gives NoContract, yet PayRelationId still
    // takes the asked id. An id with no row gives NoPay.
    EXPECT_EQ(Load(std::nullopt).status, LoadStatus::NoArguments);
    EXPECT_EQ(Load(payId, 999999).status, LoadStatus::NoContract);
    EXPECT_EQ(state.PayRelationId, 999999);
    EXPECT_EQ(Load(payId + 1).status, LoadStatus::NoPay);

    // A pay of another contract is not loaded under this one.
    db().Execute(QStringLiteral("INSERT INTO TeachersRelations (MasterId, CompanyId, RelationId) "
                                "VALUES (?, ?, ?)"),
                 {Id(fixture.master), Id(fixture.company), Id(fixture.type)});
    const std::int64_t other = AddPay(db().LastInsertId());
    EXPECT_EQ(Load(other).status, LoadStatus::NoPay);
    EXPECT_EQ(state.PayStoredId, 0);
    EXPECT_EQ(state.PayInLastRow, -1);
}

TEST_F(LoadStoredPayTest, EmptyRequiredColumnFailsTheLoad)
{
    fixture.AddCeilings(QDate(2020, 1, 1), {}, 7000, 280);
    const std::int64_t payId = AddPay();
    // A NULL in a required column makes the load throw instead of returning a status.
    db().Execute(QStringLiteral("UPDATE TeachersPay SET PayMonth = NULL WHERE PayId = ?"),
                 {Id(payId)});
    EXPECT_ANY_THROW(Load(payId));
}

TEST_F(LoadStoredPayTest, MoreEarningsRowsThanTheWindowHoldsFailTheLoad)
{
    fixture.AddCeilings(QDate(2020, 1, 1), {}, 7000, 280);
    const std::int64_t rule = fixture.AddRule(RuleFor("S01"));
    const std::int64_t payId = AddPay();
    // The loop runs from 0 through kPayInGridRows, so it writes one earnings row more than the
    // grid holds.
    for (int n = 0; n <= pay::kPayInGridRows; ++n)
        AddPayIn(payId, rule, 1, {});
    EXPECT_ANY_THROW(Load(payId));
}

} // namespace
