/*
 * Checks the declaration's row builder against the stored pays of the fixture's school. Each row
 * case edits the pay of contract 0, its contract or its employee inside a transaction. It then
 * re-reads the pay through the declaration's own SELECT/FROM filtered by PayId and checks
 * IsDeclaredPay. For declared pays it also checks chosen fields of the row from BuildApdRows, as
 * text from FieldText. Two further tests check the contribution arithmetic of a month pay, and
 * that the subsidy fields are zero once the payouts are zeroed.
 */
#include "payslip_fixture.h"

#include "reports/other/declaration_rows.h"

#include <utility>
#include <vector>

namespace {

using payslipstest::PayslipTest;

class DeclarationRowsTest : public PayslipTest {
protected:
    // Appends a PayId filter to the declaration's SELECT/FROM, so the recordset has the same
    // columns that IsDeclaredPay and BuildApdRows read.
    db::Recordset PayRow(std::int64_t payId)
    {
        return db().Query(reports::DeclarationSelectFrom() +
                              QStringLiteral(" WHERE TeachersPay.PayId = ?"),
                          {static_cast<long long>(payId)});
    }
};

// A change of the stored pay of contract 0, its contract and its employee, and the fields the
// row must then hold ("-" : the pay is not declared).
struct RowCase {
    const char *name;
    int term;                // 5 (May 2024) or 14 (Christmas bonus 2024)
    const char *paySet;      // SET clause of TeachersPay, or ""
    const char *contractSet; // SET clause of TeachersRelations, or ""
    const char *masterSet;   // SET clause of TeachersMaster, or ""
    // The expected IsDeclaredPay result. When it is false, fields is left empty and no row is
    // built.
    bool declared;
    // Pairs of field index and expected FieldText.
    std::vector<std::pair<int, QString>> fields;
};

const std::vector<RowCase> &RowCases()
{
    // Worked examples from these cases: 25.4 days shows as "25", and a NULL EndDate leaves field
    // 17 empty. A NULL IKANumber becomes nine zeros, while a 12-digit number keeps its first nine
    // digits. A day wage of 48.5 shows as "48,5", and branch 12 with activity 8532 as "12 / 8532".
    // Term 36 is not declared in 2016 but is declared in 2017. With TFullTime -1, field 9 is empty
    // for a fixed amount but "Ναι" for term 42.
    static const std::vector<RowCase> cases = {
        {"MonthFromContractStart",
         5,
         "PayIkaDays = 25.4, PayConstAmnt = 0",
         "StartDate = '2024-05-10', EndDate = NULL, TCoverPackCode = '101'",
         "",
         true,
         {{18, "001"}, {19, "25"}, {16, "10/05/2024"}, {17, ""}, {15, "5 / 2024"}}},
        {"FixedAmount",
         5,
         "PayConstAmnt = 500",
         "TFullTime = -1",
         "",
         true,
         {{18, "013"}, {21, "500"}, {9, ""}, {10, "Όχι"}}},
        {"InternshipKeepsFullTime",
         5,
         "PayTermId = 42, PayConstAmnt = 500",
         "TFullTime = -1",
         "",
         true,
         {{18, "013"}, {9, "Ναι"}}},
        {"ChristmasBonus",
         14,
         "",
         "TFullTime = -1",
         "",
         true,
         {{18, "003"}, {19, ""}, {16, ""}, {17, ""}, {9, ""}, {10, ""}}},
        {"SuspendedEaster2020",
         5,
         "PayTermId = 40, PayYear = 2020",
         "",
         "",
         true,
         {{18, "019"}, {19, ""}}},
        {"SuspendedEaster2021",
         5,
         "PayTermId = 40, PayYear = 2021",
         "",
         "",
         true,
         {{18, "123"}, {19, ""}}},
        {"BoardFees2016", 5, "PayTermId = 36, PayYear = 2016", "", "", false, {}},
        {"BoardFees2017",
         5,
         "PayTermId = 36, PayYear = 2017, PayAbsentStartDate = '2017-03-01', "
         "PayAbsentEndDate = '2017-03-31'",
         "",
         "",
         true,
         {{18, "014"}, {19, ""}, {16, "01/03/2017"}, {17, "31/03/2017"}}},
        {"TaxSettlementNotDeclared", 5, "PayTermId = 17", "", "", false, {}},
        {"Package1720", 5, "", "TCoverPackCode = '1720'", "", true, {{18, "098"}, {19, ""}}},
        {"Package1720February2014",
         5,
         "PayTermId = 2, PayMonth = 2, PayYear = 2014",
         "TCoverPackCode = '1720'",
         "",
         true,
         {{18, "098"}, {16, "17/09/2013"}, {17, "28/02/2014"}}},
        {"Package071",
         5,
         "PayIkaDays = 25",
         "TCoverPackCode = '071', StartDate = '2020-09-01'",
         "",
         true,
         {{18, "194"}, {19, "25"}, {16, "01/05/2024"}, {17, "31/05/2024"}}},
        {"Package1110",
         5,
         "PayIkaDays = 25",
         "TCoverPackCode = '1110', StartDate = '2020-09-01'",
         "",
         true,
         {{18, "094"}, {19, ""}, {16, "01/05/2024"}, {17, "31/05/2024"}}},
        {"SubsidisedMonth",
         5,
         "",
         "SupportProgramType = 1, SupportOAEDCategory = 1, MasterSupportPrc = 50, "
         "SupportFromDate = NULL, SupportToDate = NULL",
         "",
         true,
         {{18, "901"}, {26, "50"}}},
        {"SubsidisedSickPay",
         5,
         "PayTermId = 22",
         "SupportProgramType = 1, SupportOAEDCategory = 1, MasterSupportPrc = 50, "
         "SupportFromDate = NULL, SupportToDate = NULL",
         "",
         true,
         {{18, "907"}}},
        {"SubsidisedRetroactiveContributions",
         5,
         "PayTermId = 32",
         "SupportProgramType = 1, SupportOAEDCategory = 1, MasterSupportPrc = 50, "
         "SupportFromDate = NULL, SupportToDate = NULL",
         "",
         true,
         {{18, "017"}}},
        {"NoRegisterNumber", 5, "", "", "IKANumber = NULL", true, {{1, "000000000"}}},
        {"LongRegisterNumber", 5, "", "", "IKANumber = '123456789012'", true, {{1, "123456789"}}},
        {"DayWage", 5, "PayDayAmnt = 48.5", "PayWay = 2", "", true, {{20, "48,5"}}},
        {"BranchAndActivity", 5, "", "TBranch = '12', TKAD = '8532'", "", true, {{0, "12 / 8532"}}},
    };
    // The static vector is built on the first call and shared by later calls.
    return cases;
}

TEST_F(DeclarationRowsTest, RowsOfStoredPays)
{
    for (const RowCase &c : RowCases()) {
        SCOPED_TRACE(c.name);
        db::Transaction change(db());
        // c.term picks the stored pay of contract 0: 5 for the May pay, 14 for the Christmas
        // bonus.
        const std::int64_t payId = PayOf(0, c.term);
        const auto &contract = school().contracts[0];
        // Each of the three updates runs only when its SET clause is non-empty.
        if (*c.paySet)
            db().Execute(QStringLiteral("UPDATE TeachersPay SET %1 WHERE PayId = ?")
                             .arg(QString::fromUtf8(c.paySet)),
                         {static_cast<long long>(payId)});
        if (*c.contractSet)
            db().Execute(QStringLiteral("UPDATE TeachersRelations SET %1 WHERE Id = ?")
                             .arg(QString::fromUtf8(c.contractSet)),
                         {static_cast<long long>(contract.id)});
        if (*c.masterSet)
            db().Execute(QStringLiteral("UPDATE TeachersMaster SET %1 WHERE Id = ?")
                             .arg(QString::fromUtf8(c.masterSet)),
                         {static_cast<long long>(contract.master)});
        // The pay is read only after all three updates, so the row sees the changed values.
        db::Recordset pay = PayRow(payId);
        ASSERT_FALSE(pay.Eof());
        EXPECT_EQ(reports::IsDeclaredPay(db(), pay), c.declared);
        if (!c.declared)
            continue;
        // Fresh totals for each case, since BuildApdRows adds the row's amounts into them.
        reports::DeclarationTotals totals;
        const reports::DeclarationRow row = reports::BuildApdRows(db(), pay, totals);
        for (const auto &[field, expected] : c.fields)
            EXPECT_EQ(reports::FieldText(row[std::size_t(field)]), expected) << "field " << field;
    }
}

// Runs on the unchanged May pay. Fields 22 and 23 must be positive, field 24 must be their sum,
// and field 28 must equal field 24. The totals' employee contribution must equal field 22.
TEST_F(DeclarationRowsTest, AmountsOfAMonthPay)
{
    const std::int64_t payId = PayOf(0, 5);
    db::Recordset pay = PayRow(payId);
    reports::DeclarationTotals totals;
    const reports::DeclarationRow row = reports::BuildApdRows(db(), pay, totals);
    EXPECT_GT(row[22].toDouble(), 0);
    EXPECT_GT(row[23].toDouble(), 0);
    EXPECT_DOUBLE_EQ(row[24].toDouble(), row[22].toDouble() + row[23].toDouble());
    EXPECT_DOUBLE_EQ(row[28].toDouble(), row[24].toDouble());
    EXPECT_DOUBLE_EQ(totals.RowEmployeeContribution, row[22].toDouble());
}

// With all payouts zeroed the pay is no longer declared, yet BuildApdRows still builds a row.
// Fields 26 to 28 must then be 0 even with a 25% support rate on the contract.
TEST_F(DeclarationRowsTest, NoContributionsNoSubsidy)
{
    const std::int64_t payId = PayOf(0, 5);
    db().Execute(QStringLiteral("UPDATE TeachersPayOut SET MasterPayOutAmnt = 0, "
                                "ClientPayOutAmnt = 0, ClientPayOutExtraAmnt = 0 "
                                "WHERE TeachersPay_PayID = ?"),
                 {static_cast<long long>(payId)});
    db().Execute(QStringLiteral("UPDATE TeachersRelations SET MasterSupportPrc = 25 WHERE Id = ?"),
                 {static_cast<long long>(school().contracts[0].id)});
    db::Recordset pay = PayRow(payId);
    EXPECT_FALSE(reports::IsDeclaredPay(db(), pay));
    reports::DeclarationTotals totals;
    const reports::DeclarationRow row = reports::BuildApdRows(db(), pay, totals);
    for (const int field : {26, 27, 28})
        EXPECT_EQ(row[std::size_t(field)].toDouble(), 0.0) << "field " << field;
}

} // namespace
