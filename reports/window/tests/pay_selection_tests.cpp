/*
 * Checks how the pay reports turn a filter snapshot into SQL, against a data folder holding one
 * company, one employee and nine pay rows. SetUp seeds that data. Each test fills a FilterSnapshot
 * (control values, combo positions, chosen extra terms, report code), and Build hands it to
 * BuildReportSelection for company 5. The resulting condition text and SQL are compared with
 * expected strings, and with row counts that Count reads from the database. gtest builds a fresh
 * fixture, and so a fresh DataFolder, for each test.
 */
#include "reports/window/report_dispatch.h"
#include "reports/window/report_selection.h"
#include "testing/data_folder_fixture.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

using reports::FilterSnapshot;

// Company 5 with one employee whose contract has pays of 2019 and 2020: the monthly terms 3
// (2019), 2, 3, 5, 6 and 7, the special term 13 in July, term 38 in May and term 35 in August.
class PaySelectionTest : public ::testing::Test {
protected:
    // Rows go in parents first: company, relation type with its insurance row, employee, the
    // employee's link to company 5, the contract, then the pays. Every row count below rests on
    // exactly this data.
    void SetUp() override
    {
        db().Execute(
            QStringLiteral("INSERT INTO Companies (Id, Company, TaxNo, CompanyType, IKANo) VALUES "
                           "(5, 'Πέντε', '094014201', 1, ' ')"));
        db().Execute(QStringLiteral(
            "INSERT INTO Relations (Id, Relation, RelationType) VALUES (3, 'Αορίστου', 1)"));
        db().Execute(QStringLiteral("INSERT INTO RelationsPayIKAAmnts (Relations_ID, ConstIKA, "
                                    "Expired) VALUES (3, 0, 0)"));
        db().Execute(
            QStringLiteral("INSERT INTO TeachersMaster (Id, RegNo, SurName, Name, FathersName) "
                           "VALUES (1, '1', 'Αλεξίου', 'Άννα', 'Γεώργιος')"));
        db().Execute(QStringLiteral(
            "INSERT INTO TeachersCompanies (TeachersCompaniesMasterId, TeachersCompaniesCompanyId, "
            "TeachersCompaniesPaused) VALUES (1, 5, 0)"));
        // MasterSupportPrc is 0, so the 518 condition (MasterSupportPRC > 0) finds no rows.
        db().Execute(QStringLiteral(
            "INSERT INTO TeachersRelations (Id, MasterId, CompanyId, RelationId, PayWay, "
            "StartDate, EnabledRelation, MasterSupportPrc) VALUES "
            "(1, 1, 5, 3, 1, '2019-01-01', -1, 0)"));
        // Each triple is year, month, term. Monthly terms match their month, while 38 sits in May,
        // 13 in July and 35 in August, so month bounds and term bounds give different counts:
        // months 5 to 7 of 2020 hold five rows, but terms 5 to 7 hold only three.
        const int pays[][3] = {{2019, 3, 3},  {2020, 2, 2},  {2020, 3, 3},
                               {2020, 5, 5},  {2020, 6, 6},  {2020, 5, 38},
                               {2020, 7, 13}, {2020, 8, 35}, {2020, 7, 7}};
        // Every pay has PaySchools_ID 0, which the departments' piece
        // (TeachersPay.PaySchools_ID=0) expected in ConditionTable matches.
        for (const auto &pay : pays)
            db().Execute(QStringLiteral("INSERT INTO TeachersPay (PayMasterId, "
                                        "PayTeacherRelationId, PayYear, PayMonth, PayTermId, "
                                        "PaySchools_ID, PayTotalBaseAmnt) VALUES (1, 1, ?, ?, ?, "
                                        "0, 100)"),
                         {pay[0], pay[1], pay[2]});
    }

    // Company 5 gives the " Where TeachersCompaniesCompanyId=5 And" scope that starts every
    // expected condition.
    reports::ReportSelection Build(const FilterSnapshot &f)
    {
        return reports::BuildReportSelection(db(), {5, false}, f, true);
    }

    // Counts rows by stepping the recordset to Eof; an empty result gives 0.
    int Count(const QString &sql)
    {
        int rows = 0;
        for (db::Recordset rs = db().Query(sql); !rs.Eof(); rs.MoveNext())
            ++rows;
        return rows;
    }

    // The database belongs to the data folder, so it lives as long as the fixture.
    db::Database &db() { return folder.db(); }

    fixtures::DataFolder folder;
};

// The pay-term and year filters of the pay panel.
void Period(FilterSnapshot &f, int yearFrom, int from, int yearTo, int to, bool monthlyOnly)
{
    f.values[QStringLiteral("mhYearFrom")] = yearFrom;
    f.values[QStringLiteral("mhYearTo")] = yearTo;
    f.values[QStringLiteral("cmbPayTermFrom")] = from;
    f.values[QStringLiteral("cmbPayTermTo")] = to;
    // Terms 1 to 12 sit at combo position term − 1, and any higher term sits at position 12: term
    // 3 gives 2, and term 13 gives 12.
    f.positions[QStringLiteral("cmbPayTermFrom")] = from <= 12 ? from - 1 : 12;
    f.positions[QStringLiteral("cmbPayTermTo")] = to <= 12 ? to - 1 : 12;
    // Monthly only picks position 1 of cmbViewExtra and clears viewExtraFirst. The cases show that
    // the other setting switches the builders from term bounds to month bounds and adds the chosen
    // extra terms.
    f.positions[QStringLiteral("cmbViewExtra")] = monthlyOnly ? 1 : 0;
    f.viewExtraFirst = !monthlyOnly;
}

// Each case gives a report code, a change to an empty snapshot, the report's own condition and the
// number of rows it should find in the fixture data.
TEST_F(PaySelectionTest, ConditionTable)
{
    using Change = std::function<void(FilterSnapshot &)>;
    struct Case {
        const char *name;
        int code;
        Change change;
        const char *piece; // the report's own conditions
        int rows;
    };
    // Every expected condition starts with the company scope that Build fixes.
    const QString scope = QStringLiteral(" Where TeachersCompaniesCompanyId=5 And");
    const Case cases[] = {
        {"513 third two-month", 513,
         [](FilterSnapshot &f) {
             // The expected piece shows this value selecting months 5 and 6: rows (5,5) and (6,6)
             // pass, and (5,38) falls to the term exclusion, giving 2.
             f.values[QStringLiteral("cmbFMY_Month")] = 53;
             f.values[QStringLiteral("mhFMY_Year")] = 2020;
         },
         " PayMonth>=5 and PayMonth<=6 And PayYear=2020 And PayTermId not in (38,40,41) And ", 2},
        {"513 March", 513,
         [](FilterSnapshot &f) {
             f.values[QStringLiteral("cmbFMY_Month")] = 3;
             f.values[QStringLiteral("mhFMY_Year")] = 2020;
         },
         " PayMonth=3 and PayYear=2020 And PayTermId not in (38,40,41) And ", 1},
        {"514 without the uncollected pays", 514,
         [](FilterSnapshot &f) { f.values[QStringLiteral("mhFMY_Year")] = 2020; },
         " (PayYear=2020) and PayTermId not in (35) And PayTermId not in (38,40,41) And ", 6},
        {"514 with the uncollected pays", 514,
         [](FilterSnapshot &f) {
             f.values[QStringLiteral("mhFMY_Year")] = 2020;
             // Without this box term 35 is excluded as well, so the eight 2020 rows lose 35 and 38
             // and leave 6; with it only 38 goes, leaving 7.
             f.values[QStringLiteral("chkIncludeType07514")] = 1;
         },
         " (PayYear=2020) and PayTermId not in (38,40,41) And ", 7},
        {"712 without the uncollected pays", 712,
         [](FilterSnapshot &f) { f.values[QStringLiteral("mhYear")] = 2020; },
         " PayYear=2020 And PayTermId not in (35) And PayTermId not in (38,40,41) And ", 6},
        {"712 with the uncollected pays", 712,
         [](FilterSnapshot &f) {
             f.values[QStringLiteral("mhYear")] = 2020;
             // The same rule as 514 under its own control names, giving 6 and 7 rows.
             f.values[QStringLiteral("chkIncludeType07")] = 1;
         },
         " PayYear=2020 And PayTermId not in (38,40,41) And ", 7},
        {"504 monthly, March 2019 to February 2020", 504,
         [](FilterSnapshot &f) { Period(f, 2019, 3, 2020, 2, true); },
         " DateSerial(PayYear,PayMonth,1) >= Dateserial(2019,3,1) and "
         "DateSerial(PayYear,PayMonth,1) <= Dateserial(2020,2,1) and PayTermId<=12 and ",
         2},
        {"504 monthly, one year", 504, [](FilterSnapshot &f) { Period(f, 2020, 3, 2020, 6, true); },
         " (PayTermId>=3 And PayTermId<=6 And PayYear>=2020 and PayYear<=2020) AND ", 3},
        {"504 with extra pays, one year", 504,
         [](FilterSnapshot &f) {
             // Not monthly only, so the bounds become months 5 to 7 and term 13 joins the terms up
             // to 12. Of the five rows in those months only term 38 falls out, giving 4.
             Period(f, 2020, 5, 2020, 7, false);
             f.payTerms.data = {13};
         },
         " (PayMonth>=5 And PayMonth<=7 And PayYear>=2020 and PayYear<=2020) And  (PayTermId<=12 "
         "or PayTermId In (13)) And ",
         4},
        {"510 monthly, a special term in July", 510,
         [](FilterSnapshot &f) {
             // Term 13 maps to position 12. The month comes from position 7 of cmbPayMonths, and
             // the single July row of term 13 matches.
             Period(f, 2020, 13, 2020, 13, true);
             f.positions[QStringLiteral("cmbPayMonths")] = 7;
         },
         " PayTermId=13 And PayYear=2020 And PayMonth=7 and ", 1},
        {"510 with extra pays never takes them", 510,
         [](FilterSnapshot &f) {
             // 510 takes the month bounds but no term list, so all five rows from May to July
             // count, term 38 included.
             Period(f, 2020, 5, 2020, 7, false);
             f.payTerms.data = {13};
         },
         " (PayMonth>=5 And PayMonth<=7 And PayYear>=2020 and PayYear<=2020) And ", 5},
        {"506 monthly without a display month", 506,
         [](FilterSnapshot &f) { Period(f, 2020, 7, 2020, 7, true); },
         " PayTermId=7 And PayYear=2020 and ", 1},
        {"710 with extra pays", 710,
         [](FilterSnapshot &f) {
             // July holds terms 7 and 13, and the term list keeps both, giving 2.
             Period(f, 2020, 7, 2020, 7, false);
             f.payTerms.data = {13};
         },
         " PayMonth=7 And PayYear=2020 and  (PayTermId<=12 or PayTermId In (13)) And ", 2},
        {"508 across years", 508, [](FilterSnapshot &f) { Period(f, 2019, 3, 2020, 2, true); },
         " DateSerial(PayYear,PayMonth,1) >= Dateserial(2019,3,1) and "
         "DateSerial(PayYear,PayMonth,1) <= Dateserial(2020,2,1) and ",
         2},
        {"720 third quarter", 720,
         [](FilterSnapshot &f) {
             // Frequency position 1 with month position 2 gives months 7 to 9, where the fixture
             // has terms 13, 35 and 7. All 3 rows pass Expired = 0 from the relation's row.
             f.positions[QStringLiteral("cmbAPD_Freq")] = 1;
             f.positions[QStringLiteral("cmbAPD_Month")] = 2;
             f.values[QStringLiteral("mhAPD_Year")] = 2020;
         },
         " PayMonth>=7 And PayMonth<=9 And PayYear=2020 And  RelationsPayIKAAmnts.Expired = 0 "
         "And ",
         3},
        {"720 one month", 720,
         [](FilterSnapshot &f) {
             // With frequency position 0 the month comes from the value 5, not from position 4.
             // May holds terms 5 and 38, and no term exclusion applies here, giving 2.
             f.positions[QStringLiteral("cmbAPD_Freq")] = 0;
             f.positions[QStringLiteral("cmbAPD_Month")] = 4;
             f.values[QStringLiteral("cmbAPD_Month")] = 5;
             f.values[QStringLiteral("mhAPD_Year")] = 2020;
         },
         " PayMonth=5 And PayYear=2020 And  RelationsPayIKAAmnts.Expired = 0 And ", 2},
        {"524 month from the position", 524,
         [](FilterSnapshot &f) {
             // Here position 2 gives PayMonth=3, and the value 40 plays no part; March 2020 has
             // one pay.
             f.positions[QStringLiteral("cmbFMY_Month")] = 2;
             f.values[QStringLiteral("cmbFMY_Month")] = 40;
             f.values[QStringLiteral("mhFMY_Year")] = 2020;
         },
         " (PayYear=2020) and  (PayMonth=3) And PayTermId not in (38,40,41) And ", 1},
        {"517 leave pays", 517, [](FilterSnapshot &f) { Period(f, 2020, 1, 2020, 12, true); },
         " DateSerial(PayYear,PayMonth,1) >= Dateserial(2020,1,1) and "
         "DateSerial(PayYear,PayMonth,1) <= Dateserial(2020,12,1) and PayTermId=34 and ",
         0},
        {"722 one year", 722, [](FilterSnapshot &f) { Period(f, 2020, 1, 2020, 12, true); },
         " (PayMonth>=1 And PayMonth<=12 And PayYear>=2020 and PayYear<=2020) And  PayTermId in "
         "(1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,18,19,22,23,25,26,27,28,29,30,31,33,34,38,40,41,"
         "42) And ",
         7},
        {"518 subsidised contracts", 518, [](FilterSnapshot &) {},
         " TeachersRelations.MasterSupportPRC > 0 and", 0},
    };
    // Each case starts from a fresh snapshot with only the code set, applies its change, then
    // builds and compares.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FilterSnapshot f;
        f.code = c.code;
        c.change(f);
        const reports::ReportSelection s = Build(f);
        // Every case here must build with an empty refusal before its condition is compared.
        ASSERT_TRUE(s.refusal.isEmpty());
        // The departments' piece (the pay as a whole) follows the report's own conditions,
        // except where the report reads no pays.
        const QString department =
            c.code == 518 ? QString() : QStringLiteral(" (TeachersPay.PaySchools_ID=0) And ");
        QString expected = scope + QString::fromUtf8(c.piece) + department;
        // Drops the last four characters and trims, cutting the trailing joiner. "
        // (TeachersPay.PaySchools_ID=0) And " loses "And " and then the space, while 518's piece,
        // ending " and", loses " and" outright.
        expected = expected.left(expected.size() - 4).trimmed();
        // A missing condition compares as an empty string and fails against the non-empty
        // expectation.
        EXPECT_EQ(s.lastReportCondition.value_or(QString()), expected);
        // On a wrong count the generated SQL is printed with the failure.
        EXPECT_EQ(Count(s.sql), c.rows) << s.sql.toStdString();
    }
}

// Report 520 over a range of months, February to May, groups by year; a single month switches it
// back to grouping by month.
TEST_F(PaySelectionTest, AccountingEntrySumsByYearOnlyForARange)
{
    FilterSnapshot f;
    f.code = 520;
    Period(f, 2020, 2, 2020, 5, true);
    reports::ReportSelection s = Build(f);
    EXPECT_TRUE(s.logisticByYear);
    EXPECT_TRUE(s.sql.contains(QStringLiteral("GROUP BY PayTerms.PayTerm, TeachersPay.PayYear, "
                                              "TeachersPay.PayTermId ORDER BY "
                                              "TeachersPay.PayTermId")));
    EXPECT_TRUE(s.logisticAdjustSql.endsWith(QStringLiteral(" GROUP BY TeachersPay.PayYear")));
    // Without pay items or deductions only the adjustment sums the pays.
    EXPECT_EQ(Count(s.sql), 0);
    // Grouped by year, the adjustment returns one row, since every pay from February to May falls
    // in 2020.
    EXPECT_EQ(Count(s.logisticAdjustSql), 1);
    EXPECT_EQ(Count(s.logisticFundSql), 0);

    // The same window, later, one month: by month again.
    Period(f, 2020, 5, 2020, 5, true);
    s = Build(f);
    EXPECT_FALSE(s.logisticByYear);
    EXPECT_TRUE(s.logisticFundSql.endsWith(
        QStringLiteral(" GROUP BY SystemPayOut.Description, TeachersPay.PayMonth, "
                       "TeachersPay.PayYear ORDER BY TeachersPay.PayMonth")));
    // The one-month statement bounds the terms with "(PayTermId>=5" right after the company scope.
    EXPECT_TRUE(s.sql.contains(QStringLiteral(
        "TeachersCompanies.TeachersCompaniesCompanyId) Where TeachersCompaniesCompanyId=5 And "
        "(PayTermId>=5")));
    // Without pay items or deductions only the adjustment sums the pays.
    EXPECT_EQ(Count(s.sql), 0);
    EXPECT_EQ(Count(s.logisticAdjustSql), 1);
    EXPECT_EQ(Count(s.logisticFundSql), 0);

    // The run hands both statements and the grouping to the provider.
    const std::optional<reports::PlannedRun> run = reports::PlanReportCall(520, f, s, QString());
    ASSERT_TRUE(run);
    EXPECT_EQ(run->call.sql2, s.logisticFundSql);
    EXPECT_EQ(run->call.sql3, s.logisticAdjustSql);
    // The tenth filter carries the grouping, which is false after the one-month build.
    EXPECT_EQ(run->call.filters[9], QVariant(false));
}

// Every pay, tax and insurance statement runs, and the documents' rows carry the fields their
// providers read.
TEST_F(PaySelectionTest, StatementsRunAndCarryTheFieldsRead)
{
    // The codes cover the pay, tax and insurance statements; each must build and open with every
    // filter source set to July 2020.
    for (int code : {504, 505, 506, 507, 508, 509, 510, 512, 513, 514, 517, 518, 520, 524, 710, 711,
                     712, 720, 722}) {
        SCOPED_TRACE(code);
        FilterSnapshot f;
        f.code = code;
        // All the filter controls that the different builders read are set, because each code
        // takes its period from its own controls.
        Period(f, 2020, 7, 2020, 7, true);
        f.values[QStringLiteral("mhFMY_Year")] = 2020;
        f.values[QStringLiteral("cmbFMY_Month")] = 7;
        f.values[QStringLiteral("mhYear")] = 2020;
        f.values[QStringLiteral("mhAPD_Year")] = 2020;
        f.values[QStringLiteral("cmbAPD_Month")] = 7;
        f.positions[QStringLiteral("cmbAPD_Freq")] = 0;
        const reports::ReportSelection s = Build(f);
        db::Recordset rs = db().Query(s.sql);
        // Only 710, 711 and 720 have their rows inspected; for the other codes, building and
        // opening the statement is the whole check.
        if (code == 710 || code == 711) {
            // July 2020 has pays of terms 13 and 7, so these statements must return a row.
            ASSERT_FALSE(rs.Eof());
            for (const char *field :
                 {"PayId", "PayMasterId", "PayTermId", "surname", "Name", "FathersName",
                  "TeachersMaster.ID", "TeachersMaster.TaxNo", "Companies.TaxNo",
                  "Companies.TaxOffice", "Companies.Address", "Company", "PayWay", "RelationId",
                  "RelationType", "ExistTimeTable", "dbHourAmnt", "PayFinalAmnt"})
                EXPECT_TRUE(rs.HasField(QString::fromLatin1(field))) << field;
            // Both values come from the fixture: employee 1 and company 5's tax number.
            EXPECT_EQ(rs.Field(QStringLiteral("TeachersMaster.ID")).toInt(), 1);
            EXPECT_EQ(rs.Field(QStringLiteral("Companies.TaxNo")).toString(),
                      QStringLiteral("094014201"));
        }
        if (code == 720) {
            ASSERT_FALSE(rs.Eof());
            for (const char *field : {"PayId", "PayMasterId", "PayTermId", "PayYear", "PayMonth",
                                      "RelationId", "ConstIKA", "IKANo"})
                EXPECT_TRUE(rs.HasField(QString::fromLatin1(field))) << field;
            // The contract uses relation 3.
            EXPECT_EQ(rs.Field(QStringLiteral("RelationId")).toInt(), 3);
        }
    }
}

} // namespace
