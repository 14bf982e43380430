/*
 * Tests the readers of a stored pay: loading its pay-in and pay-out rows with their rule codes,
 * rule texts with fallbacks for missing rules, insurable amounts, employer and employee totals by
 * '#'-separated code lists, and the check for stored deduction amounts. SetUp builds one contract
 * type with pay-in rules S01 and S02 and pay-out rules F01, F02, F06 and F21. It links S01 to F01
 * and F02 and S02 to F01 only, then stores one pay with three pay-in rows and four pay-out rows,
 * one of each pointing at a rule id that has no row. Each test gets a fresh data folder.
 */
#include "engine_fixture.h"
#include "pay/engine/stored_pay_readers.h"

#include <gtest/gtest.h>

using namespace enginetest;

namespace {

class StoredPayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        type = AddContractType(db(), QStringLiteral("Μισθωτοί"));
        s01 = PayInRule("S01");
        s02 = PayInRule("S02");
        f01 = PayOutRule("F01");
        f02 = PayOutRule("F02");
        f06 = PayOutRule("F06");
        f21 = PayOutRule("F21");
        // These links decide which pay-ins feed which contributions; the InsurableAmount cases
        // depend on them.
        Link(s01, f01);
        Link(s01, f02);
        Link(s02, f01);

        const std::int64_t contract = AddContract(db(), AddCompany(db()), type, QDate(2020, 1, 1));
        payId = Insert(db(),
                       QStringLiteral("INSERT INTO TeachersPay (PayMasterId, PayTeacherRelationId, "
                                      "PayTermId, PayMonth, PayYear, PaySchools_ID) VALUES (0, ?, "
                                      "3, 3, 2024, 0)"),
                       {contract});
        AddPayIn(s01, 1000);
        AddPayIn(s02, 200);
        // The kGone rows exercise the fallbacks: a pay-in loads with code "ErrorCode", a pay-out
        // with an empty code.
        AddPayIn(kGone, 50); // its rule was deleted
        // Arguments go to MasterPayOutAmnt, ClientPayOutAmnt and ClientPayOutExtraAmnt in that
        // order, so F01 holds 10, 5 and 1, and F06 holds 150 on the employee side only.
        AddPayOut(f01, 10, 5, 1);
        AddPayOut(f02, 0, 0, 0);
        AddPayOut(f06, 0, 150, 0);
        AddPayOut(kGone, 3, 3, 0);
    }

    db::Database &db() { return folder.db(); }

    std::int64_t PayInRule(const char *code)
    {
        // The rule id comes from the SystemPayIn row with that code, through INSERT…SELECT.
        return Insert(db(),
                      QStringLiteral("INSERT INTO RelationsPayIn (Relations_ID, SystemPayIn_ID, "
                                     "OrderNo) SELECT ?, ID, 1 FROM SystemPayIn WHERE Code = ?"),
                      {type, QString::fromLatin1(code)});
    }
    std::int64_t PayOutRule(const char *code)
    {
        return Insert(db(),
                      QStringLiteral("INSERT INTO RelationsPayOut (Relations_ID, SystemPayOut_ID, "
                                     "OrderNo) SELECT ?, ID, 1 FROM SystemPayOut WHERE Code = ?"),
                      {type, QString::fromLatin1(code)});
    }
    void Link(std::int64_t payIn, std::int64_t payOut)
    {
        db().Execute(QStringLiteral("INSERT INTO RelationsPayInOut (RelationsPayIn_ID, "
                                    "RelationsPayOut_ID) VALUES (?, ?)"),
                     {payIn, payOut});
    }
    void AddPayIn(std::int64_t rule, double amount, std::int64_t payId = 0)
    {
        // PayIn_ID is always 7; a zero payId means the fixture's own pay.
        db().Execute(QStringLiteral("INSERT INTO TeachersPayIn (TeachersPay_PayID, "
                                    "RelationsPayIn_ID, PayIn_ID, PayInAmnt) VALUES (?, ?, 7, ?)"),
                     {payId ? payId : this->payId, rule, amount});
    }
    void AddPayOut(std::int64_t rule, double employer, double employee, double extra)
    {
        // Every pay-out row gets the percentages 1.5 and 2.5, which
        // LoadedRowsKeepTheirOrderAndCodes reads back.
        db().Execute(QStringLiteral("INSERT INTO TeachersPayOut (TeachersPay_PayID, "
                                    "RelationsPayOut_ID, MasterPayOutAmnt, ClientPayOutAmnt, "
                                    "ClientPayOutExtraAmnt, MasterPayOutPRC, ClientPayOutPRC) "
                                    "VALUES (?, ?, ?, ?, ?, 1.5, 2.5)"),
                     {payId, rule, employer, employee, extra});
    }

    // An id that no rule row has, used for rows whose rule is gone.
    static constexpr std::int64_t kGone = 999999;
    fixtures::DataFolder folder;
    std::int64_t type = 0, s01 = 0, s02 = 0, f01 = 0, f02 = 0, f06 = 0, f21 = 0, payId = 0;
};

TEST_F(StoredPayTest, LoadedRowsKeepTheirOrderAndCodes)
{
    // Rows come back in insertion order, with the orphan row last.
    const std::vector<pay::PayInItem> payIns = pay::LoadPayInsOfPay(db(), payId);
    ASSERT_EQ(payIns.size(), 3u);
    EXPECT_EQ(payIns[0].Code, QStringLiteral("S01"));
    EXPECT_EQ(payIns[0].RelationsPayIn_Id, s01);
    EXPECT_EQ(payIns[0].PayIn_ID, 7);
    EXPECT_DOUBLE_EQ(payIns[0].PayInAmnt, 1000);
    EXPECT_EQ(payIns[1].Code, QStringLiteral("S02"));
    EXPECT_EQ(payIns[2].Code, QStringLiteral("ErrorCode"));

    const std::vector<pay::PayOutItem> payOuts = pay::LoadPayOutsOfPay(db(), payId);
    ASSERT_EQ(payOuts.size(), 4u);
    EXPECT_EQ(payOuts[0].Code, QStringLiteral("F01"));
    EXPECT_DOUBLE_EQ(payOuts[0].MasterPayOutAmnt, 10);
    EXPECT_DOUBLE_EQ(payOuts[0].ClientPayOutAmnt, 5);
    EXPECT_DOUBLE_EQ(payOuts[0].ClientPayOutExtraAmnt, 1);
    EXPECT_DOUBLE_EQ(payOuts[0].MasterPayOutPRC, 1.5);
    EXPECT_DOUBLE_EQ(payOuts[0].ClientPayOutPRC, 2.5);
    // A pay-out row with no rule loads with an empty code, unlike the "ErrorCode" of pay-ins.
    EXPECT_EQ(payOuts[3].Code, QString());

    // A pay id with no rows yields an empty vector.
    EXPECT_TRUE(pay::LoadPayInsOfPay(db(), 123456).empty());
}

TEST_F(StoredPayTest, APayHasAsManyRowsAsWereStored)
{
    // Sixty more rows plus the three from SetUp make 63, so the loader returns every row a pay
    // has.
    for (int i = 0; i < 60; ++i)
        AddPayIn(s01, i);
    EXPECT_EQ(pay::LoadPayInsOfPay(db(), payId).size(), 63u);
}

TEST_F(StoredPayTest, RuleTexts)
{
    EXPECT_EQ(pay::PayInCodeText(db(), s01), QStringLiteral("S01#Βασικός Μισθός"));
    EXPECT_EQ(pay::PayInCodeText(db(), kGone), QStringLiteral("ErrorCode#ErrorDescr"));
    EXPECT_EQ(pay::DeductionDescription(db(), f21), QStringLiteral("Ειδική Εισφορά Αλληλεγγύης"));
    EXPECT_EQ(pay::DeductionDescription(db(), kGone), QStringLiteral("Λάθος Περιγραφή Κράτησης"));
    EXPECT_EQ(pay::DeductionCode(db(), f06), QStringLiteral("F06"));
    EXPECT_EQ(pay::DeductionCode(db(), kGone), QString());
}

TEST_F(StoredPayTest, InsurableAmount)
{
    const auto payIns = pay::LoadPayInsOfPay(db(), payId);
    const auto payOuts = pay::LoadPayOutsOfPay(db(), payId);
    // Each expected amount equals the pay-in rows not linked to every listed contribution: for F01
    // only the orphan's 50; for F02, or for all contributions, S02's 200 plus the orphan's 50 =
    // 250.
    struct Case {
        const char *codes;
        double amount;
    };
    // S01 feeds F01 and F02, S02 only F01, the orphan row neither.
    const Case cases[] = {
        {"", 250},                                      // every contribution: S02 misses F02
        {"F01", 50},                                    // S01 and S02 both feed F01
        {"F02", 250}, {"F01#F02", 250}, {"F06#F21", 0}, // tax and levy are no contributions
        {"F05", 0},                                     // the pay has no such contribution
    };
    for (const Case &c : cases) {
        EXPECT_DOUBLE_EQ(pay::InsurableAmount(db(), payIns, payOuts, QString::fromLatin1(c.codes)),
                         c.amount)
            << c.codes;
    }
    // With no pay-in rows there is nothing to sum, so the result is 0.
    EXPECT_DOUBLE_EQ(pay::InsurableAmount(db(), {}, payOuts, QString()), 0);
}

TEST_F(StoredPayTest, TotalsByDeductionCodes)
{
    struct Case {
        const char *codes;
        double employer, employee;
    };
    // F01 gives employer 10 and employee 6 = 5 plus the extra 1; F02 stored zeros, so F01#F02 adds
    // nothing. F01#F06 gives 6 + 150 = 156 on the employee side, and "F0" shows codes are not
    // matched by prefix.
    const Case cases[] = {
        {"F01#F02", 10, 6},   {"F01", 10, 6}, {"F06", 0, 150},
        {"F01#F06", 10, 156}, {"F0", 0, 0}, // whole codes only
        {"F99", 0, 0},        {"", 0, 0},   // the row without a code matches nothing
        {"#", 0, 0},
    };
    for (const Case &c : cases) {
        // Seeded with -1 so that a case matching no row shows whether the function writes its
        // zeros.
        double employer = -1, employee = -1;
        pay::DeductionTotalsByCodes(db(), payId, QString::fromLatin1(c.codes), employer, employee);
        EXPECT_DOUBLE_EQ(employer, c.employer) << c.codes;
        EXPECT_DOUBLE_EQ(employee, c.employee) << c.codes;
        // The contribution total must equal employer plus employee for every case, for example 10
        // + 156 = 166 for F01#F06.
        EXPECT_DOUBLE_EQ(pay::ContributionTotalByCodes(db(), payId, QString::fromLatin1(c.codes)),
                         c.employer + c.employee)
            << c.codes;
    }
}

TEST_F(StoredPayTest, HasDeductionAmounts)
{
    // A second pay whose only F02 row holds nothing but an extra amount of 12.5, so the extra
    // alone must count as an amount.
    const std::int64_t otherPay = Insert(
        db(), QStringLiteral("INSERT INTO TeachersPay (PayMasterId, PayTermId) VALUES (0, 3)"));
    db().Execute(QStringLiteral("INSERT INTO TeachersPayOut (TeachersPay_PayID, "
                                "RelationsPayOut_ID, MasterPayOutAmnt, ClientPayOutAmnt, "
                                "ClientPayOutExtraAmnt) VALUES (?, ?, 0, 0, 12.5)"),
                 {otherPay, f02});
    struct Case {
        const char *name;
        std::int64_t type;
        const char *codes;
        std::int64_t payId;
        bool expected;
    };
    const std::int64_t p = payId;
    // F21 answers true on a pay that stored no F21 row, while a zero pay, a zero type or an empty
    // code list each answer false.
    const Case cases[] = {
        {"amounts stored", type, "F01", p, true},
        {"only zeros stored", type, "F02", p, false},
        {"an extra amount alone", type, "F02", otherPay, true},
        {"a levy rule answers without amounts", type, "F21", otherPay, true},
        {"one of several codes", type, "F99#F01", p, true},
        {"a code the type lacks", type, "F03", p, false},
        {"no pay", type, "F21", 0, false},
        {"no type", 0, "F21", p, false},
        {"no codes", type, "", p, false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(pay::HasDeductionAmounts(db(), c.type, QString::fromLatin1(c.codes), c.payId),
                  c.expected)
            << c.name;
    }
}

} // namespace
