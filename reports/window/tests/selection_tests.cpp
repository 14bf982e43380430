/*
 * Tests BuildReportSelection, which turns a company scope, a FilterSnapshot and a report-or-list
 * flag into SQL text and related pieces, against a database seeded in SetUp. Each test fills only
 * the snapshot fields it is about, builds the selection, compares condition, order and other
 * pieces as exact strings, and usually also runs the SQL to count or name the rows, so both the
 * text and its effect on the seed data are checked. The scope is given as the company id and the
 * two-week timetable flag; the last argument picks a report build (true) or a list build (false).
 * A refused selection carries an empty sql and no lastReportCondition.
 */
#include "reports/window/report_selection.h"
#include "testing/data_folder_fixture.h"

#include <QDate>
#include <functional>
#include <gtest/gtest.h>

namespace {

using reports::FilterSnapshot;

// Company 5 with two employees on contracts of types 3 and 7 (branch "002" on the second);
// companies 6 and 7 share an insurance number, company 8 has none and company 9 only zeros.
class SelectionTest : public ::testing::Test {
protected:
    // Seeded before each test; the row counts in GoldenConditions depend on every value inserted
    // here.
    void SetUp() override
    {
        db().Execute(QStringLiteral(
            "INSERT INTO Companies (Id, Company, TaxNo, CompanyType, IKANo) VALUES "
            "(5, 'Πέντε', '094014201', 1, ' '), (6, 'Έξι', '094014202', 1, '1234567890'), "
            "(7, 'Επτά', '094014203', 1, '1234567890'), (8, 'Οκτώ', '094014204', 1, ' '), "
            "(9, 'Εννέα', '094014205', 1, '0000000000')"));
        // Contract types 3 and 7, named by the relation filters below.
        db().Execute(QStringLiteral("INSERT INTO Relations (Id, Relation, RelationType) VALUES "
                                    "(3, 'Αορίστου', 90), (7, 'Ορισμένου', 91)"));
        db().Execute(QStringLiteral(
            "INSERT INTO TeachersMaster (Id, RegNo, SurName, Name, FathersName, TeachersCategory) "
            "VALUES (1, '1', 'Αλεξίου', 'Άννα', 'Γεώργιος', 'Καθηγητές'), "
            "(2, '2', 'Βασιλείου', 'Βασίλης', 'Νίκος', 'Διοικητικοί'), "
            "(3, '3', 'Γεωργίου', 'Γιώργος', 'Πέτρος', 'Καθηγητές')"));
        // All links are unpaused, so "without active contract" finds no one; employee 3 is linked
        // to companies 6 and 9 only, never to 5.
        db().Execute(QStringLiteral(
            "INSERT INTO TeachersCompanies (TeachersCompaniesMasterId, TeachersCompaniesCompanyId, "
            "TeachersCompaniesPaused) VALUES (1, 5, 0), (2, 5, 0), (3, 6, 0), (3, 9, 0)"));
        // Employee 1 has type 3, PayWay 1 and branch 001; employee 2 has type 7, PayWay 0 and
        // branch 002; all contracts are enabled. The PayWay=1 cases therefore find employee 1
        // alone.
        db().Execute(QStringLiteral(
            "INSERT INTO TeachersRelations (MasterId, CompanyId, RelationId, PayWay, StartDate, "
            "EndDate, EnabledRelation, TBranch) VALUES "
            "(1, 5, 3, 1, '2024-09-01', '2025-06-30', -1, '001'), "
            "(2, 5, 7, 0, '2025-01-10', '2025-12-31', -1, '002'), "
            "(3, 6, 3, 1, '2024-09-01', '2025-06-30', -1, '001')"));
    }

    // Every statement runs against the database owned by the fixture's folder.
    db::Database &db() { return folder.db(); }

    fixtures::DataFolder folder;
};

// Code 100 with nothing chosen: the condition is the company scope alone.
TEST_F(SelectionTest, WorkedExample)
{
    FilterSnapshot f;
    f.code = 100;
    const reports::ReportSelection s = reports::BuildReportSelection(db(), {5, false}, f, true);
    EXPECT_EQ(s.sql,
              QStringLiteral("SELECT DISTINCT TeachersCompanies.*, TeachersMaster.* FROM "
                             "TeachersCompanies INNER JOIN TeachersMaster ON "
                             "TeachersCompanies.TeachersCompaniesMasterId = TeachersMaster.ID "
                             "Where TeachersCompaniesCompanyId=5 Order By "
                             "SurName,Name,FathersName"));
    EXPECT_EQ(s.lastReportCondition, QStringLiteral("Where TeachersCompaniesCompanyId=5"));
    // The condition for the run keeps a leading space and a trailing And, ready for more terms to
    // be appended; the last report condition has neither.
    EXPECT_EQ(s.sqlCondition, QStringLiteral(" Where TeachersCompaniesCompanyId=5 And"));
    EXPECT_EQ(s.sqlOrder, QStringLiteral(" Order By SurName,Name,FathersName"));
    db::Recordset rs = db().Query(s.sql);
    QStringList names;
    for (; !rs.Eof(); rs.MoveNext())
        names << rs.Field(QStringLiteral("SurName")).toString();
    // Only employees 1 and 2 are on company 5, in surname order.
    EXPECT_EQ(names, (QStringList{QStringLiteral("Αλεξίου"), QStringLiteral("Βασιλείου")}));
}

TEST_F(SelectionTest, GoldenConditions)
{
    using Change = std::function<void(FilterSnapshot &)>;
    const auto none = [](FilterSnapshot &) {};
    struct Case {
        const char *name;
        int code;
        bool reportBuild;
        std::int32_t company;
        bool twoWeeks;
        Change change;
        const char *condition;
        const char *order;
        int rows; // -1: not counted
    };
    // Each row is a code, a build kind, a scope and a snapshot change, with the exact condition
    // and order expected and the row count on the seed data.
    const Case cases[] = {
        {"contract types after the branch", 200, true, 5, false,
         [](FilterSnapshot &f) {
             // Branch 002 with types 3 and 7 leaves employee 2 alone, one row.
             f.branchIndex = 2;
             f.branchText = QStringLiteral("002");
             f.relations = {true, {3, 7}, {}};
         },
         "Where TeachersCompaniesCompanyId=5 And(TBranch = '002' ) And  "
         "(TeachersRelations.RelationId In (3,7))",
         " Order By SurName,Name,FathersName", 1},
        {"ticked list not bold is ignored, ticked employees act", 200, true, 5, false,
         [](FilterSnapshot &f) {
             // A list with its first field false is ignored, except the employee list, which still
             // limits the result to employee 2.
             f.relations = {false, {3}, {}};
             f.categories = {false, {}, {QStringLiteral("Καθηγητές")}};
             f.teachers = {false, {2}, {}};
         },
         "Where TeachersCompaniesCompanyId=5 And TeachersCompanies.TeachersCompaniesMasterId "
         "In (2)",
         " Order By SurName,Name,FathersName", 1},
        {"categories in force", 100, true, 5, false,
         [](FilterSnapshot &f) {
             f.categories = {true, {}, {QStringLiteral("Καθηγητές")}};
         },
         "Where TeachersCompaniesCompanyId=5 And (TeachersMaster.TeachersCategory In "
         "('Καθηγητές'))",
         " Order By SurName,Name,FathersName", 1},
        {"active contracts test the contract for 200", 200, true, 5, false,
         [](FilterSnapshot &f) { f.pauseIndex = 1; },
         "Where TeachersCompaniesCompanyId=5 And(TeachersCompanies.TeachersCompaniesPaused = 0) "
         "and EnabledRelation<>0",
         " Order By SurName,Name,FathersName", 2},
        {"active contracts without the contract for 100", 100, true, 5, false,
         [](FilterSnapshot &f) { f.pauseIndex = 1; },
         "Where TeachersCompaniesCompanyId=5 And(TeachersCompanies.TeachersCompaniesPaused = 0)",
         " Order By SurName,Name,FathersName", 2},
        {"active contracts without the contract for 300", 300, true, 5, false,
         [](FilterSnapshot &f) { f.pauseIndex = 1; },
         "Where TeachersCompaniesCompanyId=5 And(TeachersCompanies.TeachersCompaniesPaused = 0)",
         " Order By SurName,Name,FathersName", 0},
        {"without active contract", 100, true, 5, false,
         [](FilterSnapshot &f) { f.pauseIndex = 0; },
         "Where TeachersCompaniesCompanyId=5 And(TeachersCompanies.TeachersCompaniesPaused <> 0)",
         " Order By SurName,Name,FathersName", 0},
        {"order position 3", 100, true, 5, false, [](FilterSnapshot &f) { f.orderIndex = 3; },
         "Where TeachersCompaniesCompanyId=5", " Order By Bank,SurName,Name,FathersName", 2},
        {"order position 1", 100, true, 5, false, [](FilterSnapshot &f) { f.orderIndex = 1; },
         "Where TeachersCompaniesCompanyId=5", " Order By RegNo,SurName,Name,FathersName", 2},
        {"401 with only To", 401, true, 5, false,
         [](FilterSnapshot &f) { f.values[QStringLiteral("mhDateTo")] = QDate(2025, 3, 14); },
         "Where TeachersCompaniesCompanyId=5 And PayDate<='2025-03-14'",
         " Order By SurName,Name,FathersName", 0},
        {"401 with both", 401, true, 5, false,
         [](FilterSnapshot &f) {
             f.values[QStringLiteral("mhDateFrom")] = QDate(2025, 3, 1);
             f.values[QStringLiteral("mhDateTo")] = QDate(2025, 3, 14);
         },
         "Where TeachersCompaniesCompanyId=5 And PayDate>='2025-03-01' And "
         "PayDate<='2025-03-14'",
         " Order By SurName,Name,FathersName", 0},
        {"401 without dates", 401, true, 5, false, none, "Where TeachersCompaniesCompanyId=5",
         " Order By SurName,Name,FathersName", 0},
        {"403 with one-week timetables", 403, true, 5, false, none,
         "Where TeachersCompaniesCompanyId=5 And WorkingWeek=1 And ExistTimeTable<>0 And "
         "EnabledRelation<>0",
         " Order By SurName,Name,FathersName", 0},
        {"403 with two-week timetables", 403, true, 5, true, none,
         "Where TeachersCompaniesCompanyId=5", " Order By SurName,Name,FathersName", 0},
        {"200 dates and the labour-registry files", 200, true, 5, false,
         [](FilterSnapshot &f) {
             f.values[QStringLiteral("mhStartDateFrom")] = QDate(2025, 1, 1);
             f.values[QStringLiteral("mhExpireDateTo")] = QDate(2025, 12, 31);
             f.xmlOption = 4;
         },
         "Where TeachersCompaniesCompanyId=5 And StartDate >= '2025-01-01' and  EndDate <= "
         "'2025-12-31' and  EnabledRelation<>0",
         " Order By SurName,Name,FathersName", 1},
        {"704 without dates selects nothing", 704, true, 5, false, none,
         "Where TeachersCompaniesCompanyId=5 And EndDate >= Null and  EndDate <= Null and "
         "SubRelation<>0",
         " Order By SurName,Name,FathersName", 0},
        {"400 report", 400, true, 5, false, none, "Where TeachersCompaniesCompanyId=5 And PayWay=1",
         " Order By SurName,Name,FathersName", 1},
        {"402 report", 402, true, 5, false,
         [](FilterSnapshot &f) {
             f.values[QStringLiteral("mhMonth")] = 3;
             f.values[QStringLiteral("mhYear")] = 2025;
         },
         "Where TeachersCompaniesCompanyId=5 And PayMonth=3 And PayYear=2025",
         " Order By SurName,Name,FathersName", 0},
        {"404 report", 404, true, 5, false, none,
         "Where TeachersCompaniesCompanyId=5 And EnabledRelation<>0",
         " Order By SurName,Name,FathersName", 0},
        {"406 report", 406, true, 5, false, none,
         "Where TeachersCompaniesCompanyId=5 And PayWay=1 and EnabledRelation<>0",
         " Order By SurName,Name,FathersName", 1},
        {"701 report", 701, true, 5, false, none,
         "Where TeachersCompaniesCompanyId=5 And EnabledRelation<>0",
         " Order By SurName,Name,FathersName", 2},
        {"301 report", 301, true, 5, false, none, "Where TeachersCompaniesCompanyId=5",
         " Order By SurName,Name,FathersName", 0},
        // The list build: only the conditions of 400, 406, 701, 702 and 705, no employees.
        {"list of 400", 400, false, 5, false, [](FilterSnapshot &f) { f.teachers.data = {1}; },
         "Where TeachersCompaniesCompanyId=5 And PayWay=1", " Order By SurName,Name,FathersName",
         1},
        {"list of 705", 705, false, 5, false, none,
         "Where TeachersCompaniesCompanyId=5 And EnabledRelation<>0",
         " Order By SurName,Name,FathersName", 2},
        {"list of 200 without its dates", 200, false, 5, false,
         [](FilterSnapshot &f) {
             f.values[QStringLiteral("mhStartDateFrom")] = QDate(2025, 1, 1);
             f.teachers.data = {1};
         },
         "Where TeachersCompaniesCompanyId=5", " Order By SurName,Name,FathersName", 2},
        {"list of 300", 300, false, 5, false, none, "Where TeachersCompaniesCompanyId=5",
         " Order By SurName,Name,FathersName", 2},
        {"list of 504 without departments", 504, false, 5, false,
         [](FilterSnapshot &f) {
             f.schools = {true, {1}, {QStringLiteral("Α")}};
         },
         "Where TeachersCompaniesCompanyId=5", " Order By SurName,Name,FathersName", 2},
        // The insurance number scope only for a number that names an employer.
        {"513 by insurance number", 513, false, 6, false, none,
         "where Companies.IKANo ='1234567890'", " Order By SurName,Name,FathersName", 1},
        {"513 with zeros scopes the company", 513, false, 9, false, none,
         "Where TeachersCompaniesCompanyId=9", " Order By SurName,Name,FathersName", 0},
        {"720 with a blank number scopes the company", 720, false, 8, false, none,
         "Where TeachersCompaniesCompanyId=8", " Order By SurName,Name,FathersName", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FilterSnapshot f;
        f.code = c.code;
        c.change(f);
        const reports::ReportSelection s =
            reports::BuildReportSelection(db(), {c.company, c.twoWeeks}, f, c.reportBuild);
        // No case in the table may be refused.
        ASSERT_TRUE(s.refusal.isEmpty());
        ASSERT_TRUE(s.lastReportCondition.has_value());
        EXPECT_EQ(*s.lastReportCondition, QString::fromUtf8(c.condition));
        EXPECT_EQ(s.sqlOrder, QString::fromUtf8(c.order));
        // The whole query must hold the condition and the order together, preceded by a space.
        EXPECT_TRUE(s.sql.contains(QLatin1Char(' ') + *s.lastReportCondition + s.sqlOrder));
        // No condition may end with a dangling connector in any capitalisation, whichever terms
        // were dropped.
        for (const char *connector : {"And", "and", "AND"})
            EXPECT_FALSE(s.lastReportCondition->endsWith(QLatin1String(connector)));
        // A list build never names employees to the run.
        if (!c.reportBuild) {
            EXPECT_TRUE(s.teacherIdList.isEmpty());
        }
        int rows = 0;
        for (db::Recordset rs = db().Query(s.sql); !rs.Eof(); rs.MoveNext())
            ++rows;
        // A case with -1 skips the count but still executes its SQL.
        if (c.rows >= 0) {
            EXPECT_EQ(rows, c.rows) << s.sql.toStdString();
        }
    }
}

TEST_F(SelectionTest, PiecesKeptForTheRun)
{
    FilterSnapshot f;
    // Code 504 with every list in force, to see the pieces kept beside the SQL.
    f.code = 504;
    f.teachers.data = {1, 2};
    f.relations = {true, {3}, {}};
    // The apostrophe inside a category name is removed in the quoted list, as the expected text
    // shows.
    f.categories = {true, {}, {QStringLiteral("Καθηγητές"), QStringLiteral("Δι'οικητικοί")}};
    f.schools = {true, {11, 12}, {QStringLiteral("Τμήμα Α"), QStringLiteral("Τμήμα Β")}};
    f.viewExtraFirst = true;
    f.payTerms.data = {13, 14};
    const reports::ReportSelection s = reports::BuildReportSelection(db(), {5, false}, f, true);
    EXPECT_EQ(s.teacherIdList, QStringLiteral("1,2"));
    EXPECT_EQ(s.schoolNames, QStringLiteral("Τμήμα Α, Τμήμα Β"));
    EXPECT_EQ(s.categoryList, QStringLiteral("'Καθηγητές','Διοικητικοί'"));
    // With viewExtraFirst and pay terms 13 and 14 chosen, the piece admits every term up to 12
    // plus those two.
    EXPECT_EQ(s.extraPayTermPiece, QStringLiteral(" (PayTermId<=12 or PayTermId In (13,14)) And "));
    EXPECT_EQ(s.sqlCondition,
              QStringLiteral(" Where TeachersCompaniesCompanyId=5 And "
                             "TeachersCompanies.TeachersCompaniesMasterId In (1,2) And  "
                             "(TeachersRelations.RelationId In (3)) And  "
                             "(TeachersMaster.TeachersCategory In ('Καθηγητές','Διοικητικοί')) "
                             "And  (TeachersPay.PaySchools_ID In (11,12)) And "
                             "TeachersPay.PayTotalBaseAmnt <> 0 And "));

    // Departments not offered: the pay as a whole.
    f.schools.inForce = false;
    // With departments off, the pay is limited to department 0 instead of a department list.
    EXPECT_TRUE(reports::BuildReportSelection(db(), {5, false}, f, true)
                    .sqlCondition.endsWith(QStringLiteral(" (TeachersPay.PaySchools_ID=0) And ")));
}

TEST_F(SelectionTest, MissingCompanyIsRefused)
{
    // Company 42 is not seeded; both a plain code and the insurance-number code 513 are refused.
    for (int code : {100, 513}) {
        FilterSnapshot f;
        f.code = code;
        const reports::ReportSelection s =
            reports::BuildReportSelection(db(), {42, false}, f, true);
        EXPECT_TRUE(s.sql.isEmpty()) << code;
        EXPECT_FALSE(s.refusal.isEmpty()) << code;
        EXPECT_FALSE(s.lastReportCondition.has_value()) << code;
    }
}

// "Εργαζομένων με ενεργή σύμβαση" over statements that read the contract and statements that
// read only the employee: each runs, and lists only employees with an active contract.
TEST_F(SelectionTest, ActiveContractsWithOrWithoutTheContractTable)
{
    // Employee 4 is linked unpaused to company 5 but has a disabled contract, so only the contract
    // test can leave them out.
    db().Execute(QStringLiteral(
        "INSERT INTO TeachersMaster (Id, RegNo, SurName, Name) VALUES (4, '4', 'Δημητρίου', "
        "'Δήμητρα')"));
    db().Execute(QStringLiteral("INSERT INTO TeachersCompanies (TeachersCompaniesMasterId, "
                                "TeachersCompaniesCompanyId, TeachersCompaniesPaused) VALUES "
                                "(4, 5, 0)"));
    db().Execute(QStringLiteral(
        "INSERT INTO TeachersRelations (MasterId, CompanyId, RelationId, PayWay, StartDate, "
        "EnabledRelation) VALUES (4, 5, 3, 1, '2020-09-01', 0)"));
    // Report and list builds, of statements that join the contract and statements that do not.
    const struct {
        const char *name;
        int code;
        bool report;
    } cases[] = {{"notice 707", 707, true},
                 {"employee list of 707", 707, false},
                 {"employee list of 517", 517, false},
                 {"contract listing 200", 200, true},
                 {"employee list of 720", 720, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        FilterSnapshot f;
        f.code = c.code;
        f.pauseIndex = 1;
        const reports::ReportSelection s =
            reports::BuildReportSelection(db(), {5, false}, f, c.report);
        ASSERT_FALSE(s.sql.isEmpty());
        QStringList names;
        for (db::Recordset rs = db().Query(s.sql); !rs.Eof(); rs.MoveNext())
            names << rs.Field(QStringLiteral("SurName")).toString();
        // A join over contracts may repeat an employee; only the distinct names and their order
        // are compared.
        names.removeDuplicates();
        // Employee 4 must be missing in every case, and employees 1 and 2 listed in surname order.
        EXPECT_EQ(names, (QStringList{QStringLiteral("Αλεξίου"), QStringLiteral("Βασιλείου")}))
            << s.sql.toStdString();
    }
}

} // namespace
