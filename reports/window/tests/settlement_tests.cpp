/*
 * Tests for the settlement check of report 514. SettlementTest seeds a data folder with three
 * companies, five employees, their contracts and their May 2024 pays, then calls the selection,
 * listing and findings functions directly. SettlementWindowTest drives the report window instead,
 * through its menu, filter buttons and year box, and reads the dialogs and messages that the run
 * produced. An empty string from FixBrowseSql(true) marks a run that stopped, and a non-empty one
 * marks a run that built its query. gtest builds each fixture anew for every test, so the UPDATE
 * and the extra pays below affect only their own test.
 */
#include "reports/window/frm_teachers_reports0.h"
#include "reports/window/report_selection.h"
#include "reports/window/settlement_check.h"
#include "reports/window/tests/report_choice.h"
#include "reports/window/windows.h"
#include "shell/window_registry.h"
#include "testing/data_folder_fixture.h"
#include "testing/shell/mdi_fixture.h"
#include "testing/window_grab.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QListWidget>
#include <QSpinBox>
#include <gtest/gtest.h>

namespace {

// Companies 6 and 7 share an insurance number, company 8 is another employer. Employees:
// 1 entitled from 1 January 2024 with pays but no settlement; 2 entitled from 2 January;
// 3 with the settlement pay; 4 a namesake of 1 without register number, like 5; 1 also works
// for company 8, entitled, without settlement there.
class SettlementTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Companies 6 and 7 carry the same IKANo, and the scope test expects that shared value to
        // group them; company 8 has its own.
        db().Execute(
            QStringLiteral("INSERT INTO Companies (Id, Company, TaxNo, CompanyType, IKANo) VALUES "
                           "(6, 'Έξι', '094014202', 1, '1234567890'), (7, 'Επτά', '094014203', 1, "
                           "'1234567890'), (8, 'Οκτώ', '094014204', 1, '999')"));
        db().Execute(QStringLiteral(
            "INSERT INTO Relations (Id, Relation, RelationType) VALUES (3, 'Αορίστου', 1)"));
        // Employee 4 has a NULL RegNo and employee 5 an empty one; the listing test expects
        // neither of them to get a bracketed number.
        db().Execute(QStringLiteral(
            "INSERT INTO TeachersMaster (Id, RegNo, SurName, Name, FathersName) VALUES "
            "(1, '11', 'Αλεξίου', 'Άννα', 'Γεώργιος'), (2, '12', 'Βασιλείου', 'Βάσω', 'Νίκος'), "
            "(3, '13', 'Γεωργίου', 'Γιώργος', 'Πέτρος'), (4, NULL, 'Δήμου', 'Δέσποινα', 'Α'), "
            "(5, '', 'Δήμου', 'Δέσποινα', 'Β')"));
        db().Execute(QStringLiteral(
            "INSERT INTO TeachersCompanies (TeachersCompaniesMasterId, TeachersCompaniesCompanyId, "
            "TeachersCompaniesPaused) VALUES (1, 6, 0), (2, 6, 0), (3, 7, 0), (4, 6, 0), (5, 6, "
            "0), "
            "(1, 8, 0)"));
        // EnabledRelation and HaveFMY are -1 on the contracts that the findings test treats as
        // entitled, while relations 4 and 5 have HaveFMY 0 and are expected to pass. Relation 2
        // starts on 2 January 2024, and relation 6 ties employee 1 to company 8.
        db().Execute(QStringLiteral(
            "INSERT INTO TeachersRelations (Id, MasterId, CompanyId, RelationId, StartDate, "
            "EnabledRelation, HaveFMY) VALUES (1, 1, 6, 3, '2024-01-01', -1, -1), "
            "(2, 2, 6, 3, '2024-01-02', -1, -1), (3, 3, 7, 3, '2023-09-01', -1, -1), "
            "(4, 4, 6, 3, '2023-09-01', -1, 0), (5, 5, 6, 3, '2023-09-01', -1, 0), "
            "(6, 1, 8, 3, '2023-09-01', -1, -1)"));
        // Each pair is {relation Id, term}. The SELECT copies that relation's employee into
        // PayMasterId, so {3, 17} gives employee 3 a May 2024 pay of term 17, the settlement pay
        // that the findings test expects to clear him.
        const int pays[][2] = {{1, 5}, {2, 5}, {3, 5}, {3, 17}, {4, 5}, {5, 5}, {6, 5}};
        for (const auto &pay : pays)
            db().Execute(QStringLiteral("INSERT INTO TeachersPay (PayMasterId, "
                                        "PayTeacherRelationId, PayYear, PayMonth, PayTermId, "
                                        "PaySchools_ID) SELECT MasterId, Id, 2024, 5, ?, 0 FROM "
                                        "TeachersRelations WHERE Id = ?"),
                         {pay[1], pay[0]});
    }

    db::Database &db() { return folder.db(); }

    fixtures::DataFolder folder;
};

TEST_F(SettlementTest, ListsEachEmployeeWithPaysOnce)
{
    reports::FilterSnapshot f;
    f.code = 514;
    // This is the selection of report 514 for company 6; SettlementListEntries narrows its sql to
    // the employees who have pays in the given year.
    const reports::ReportSelection list = reports::BuildReportSelection(db(), {6, false}, f, false);
    QStringList texts;
    std::vector<std::int64_t> ids;
    for (const reports::SettlementEntry &entry :
         reports::SettlementListEntries(db(), list.sql, 2024)) {
        texts << entry.text;
        ids.push_back(entry.masterId);
    }
    // Both namesakes stay; nobody of the other employer.
    EXPECT_EQ(texts, (QStringList{
                         QStringLiteral("Αλεξίου Άννα (11)"), QStringLiteral("Βασιλείου Βάσω (12)"),
                         QStringLiteral("Γεωργίου Γιώργος (13)"), QStringLiteral("Δήμου Δέσποινα"),
                         QStringLiteral("Δήμου Δέσποινα")}));
    // Employee 1 appears once although she has pays under companies 6 and 8, and employee 3
    // appears although he works only for company 7.
    EXPECT_EQ(ids, (std::vector<std::int64_t>{1, 2, 3, 4, 5}));
    // Every seeded pay is of 2024, so the year 2023 finds nobody.
    EXPECT_TRUE(reports::SettlementListEntries(db(), list.sql, 2023).empty());
}

TEST_F(SettlementTest, FindsOpenEntitledContractsWithoutTheSettlementPay)
{
    // For report 514, company 6 takes in company 7 through the shared IKANo and leaves company 8
    // out.
    const std::vector<std::int64_t> scope = reports::CompaniesInScope(db(), 6, 514);
    EXPECT_EQ(scope, (std::vector<std::int64_t>{6, 7}));
    const std::vector<reports::SettlementFinding> findings =
        reports::SettlementFindings(db(), {1, 2, 3, 4, 5}, scope, 2024);
    // From 1 January: listed, once (the contract with company 8 lies outside the scope).
    // From 2 January: not examined. With the settlement or not entitled: fine.
    ASSERT_EQ(findings.size(), 1u);
    EXPECT_EQ(findings[0].surname, QStringLiteral("Αλεξίου"));
    EXPECT_EQ(findings[0].name, QStringLiteral("Άννα"));
    EXPECT_EQ(findings[0].fathersName, QStringLiteral("Γεώργιος"));

    // Company 8 on its own checks its own contract.
    EXPECT_EQ(reports::SettlementFindings(db(), {1}, reports::CompaniesInScope(db(), 8, 712), 2024)
                  .size(),
              1u);
    // A closed contract is not examined.
    db().Execute(
        QStringLiteral("UPDATE TeachersRelations SET EndDate = '2024-06-30' WHERE Id = 1"));
    // Once relation 1 is closed, employee 1 has no open contract left in scope; her relation 6
    // with company 8 lies outside it.
    EXPECT_TRUE(reports::SettlementFindings(db(), {1, 2, 3}, scope, 2024).empty());
}

class SettlementWindowTest : public shelltest::MdiTest {
protected:
    // An employee of company 1, entitled from 1 January 2024, with a May pay of that year.
    reports::frmTeachersReports0 *OpenAnnualReturn()
    {
        db().Execute(QStringLiteral(
            "INSERT INTO Relations (Id, Relation, RelationType) VALUES (3, 'Αορίστου', 1)"));
        db().Execute(QStringLiteral("INSERT INTO TeachersMaster (Id, RegNo, SurName, Name, "
                                    "FathersName) VALUES (1, '11', 'Αλεξίου', 'Άννα', "
                                    "'Γεώργιος')"));
        db().Execute(QStringLiteral("INSERT INTO TeachersCompanies (TeachersCompaniesMasterId, "
                                    "TeachersCompaniesCompanyId) VALUES (1, 1)"));
        db().Execute(QStringLiteral(
            "INSERT INTO TeachersRelations (Id, MasterId, CompanyId, RelationId, StartDate, "
            "EnabledRelation, HaveFMY) VALUES (1, 1, 1, 3, '2024-01-01', -1, -1)"));
        db().Execute(QStringLiteral("INSERT INTO TeachersPay (PayMasterId, PayTeacherRelationId, "
                                    "PayYear, PayMonth, PayTermId, PaySchools_ID) VALUES "
                                    "(1, 1, 2024, 5, 5, 0)"));
        // Only the report windows are registered; the report window is then opened through its
        // menu entry, as a user would open it.
        Open(shell::ProgramWindows({reports::RegisterReportWindows}));
        mdi->show();
        mdi->MenuEntry(QStringLiteral("mnuReport_0"))->trigger();
        auto *window = qobject_cast<reports::frmTeachersReports0 *>(
            mdi->ChildWindow(QStringLiteral("frmTeachersReports0")));
        // Picks report 514, closes the main filters and continues, which reaches the year box
        // whose value the tests below see in SelectedReportYear.
        reportwintest::PickReport(db(), window, 514);
        reportwintest::Click(window, QStringLiteral("cmdCloseMainFilters"));
        reportwintest::Click(window, QStringLiteral("cmdContinue"));
        shelltest::Find<QSpinBox>(window, QStringLiteral("mhFMY_Year"))->setValue(2024);
        // Drops whatever opening the window put into answers, so each test sees only the dialogs
        // and messages of its own run.
        answers.Clear();
        return window;
    }
};

TEST_F(SettlementWindowTest, ScreenshotOfTheMissingSettlements)
{
    // The test runs only when fixtures::GrabsWanted reports that screenshots are wanted.
    if (!fixtures::GrabsWanted())
        GTEST_SKIP() << "RAVELT_SCREENSHOT_DIR is not set";
    reports::frmTeachersReports0 *window = OpenAnnualReturn();
    bool grabbed = false;
    // The results dialog is shown and grabbed under the name frmTeachersResults_514, and the
    // handler gives 0 as its answer; the run still stops.
    answers.Drive([&grabbed](QDialog &dialog) {
        dialog.show();
        grabbed = fixtures::GrabWindow(&dialog, QStringLiteral("frmTeachersResults_514"));
        return 0;
    });
    EXPECT_TRUE(window->FixBrowseSql(true).isEmpty());
    EXPECT_TRUE(grabbed);
}

// The annual return stops, listing the employee, until the settlement pay exists.
TEST_F(SettlementWindowTest, MissingSettlementStopsTheReturn)
{
    reports::frmTeachersReports0 *window = OpenAnnualReturn();

    // Employee 1 is entitled from 1 January and has no term-17 pay, so the run stops with an empty
    // query and opens only the results dialog.
    EXPECT_TRUE(window->FixBrowseSql(true).isEmpty());
    EXPECT_EQ(answers.dialogs(), std::vector<QString>{QStringLiteral("frmTeachersResults")})
        << answers.Transcript().toStdString();
    EXPECT_EQ(context.SelectedReportYear, QStringLiteral("2024"));
    // The results list names the employee in the same "Surname Name (RegNo)" form that
    // SettlementListEntries uses.
    auto *list = shelltest::Find<QListWidget>(window, QStringLiteral("lstTeachers"));
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("Αλεξίου Άννα (11)"));

    // A term-17 pay filed in month 12 is enough to clear the finding.
    db().Execute(QStringLiteral("INSERT INTO TeachersPay (PayMasterId, PayTeacherRelationId, "
                                "PayYear, PayMonth, PayTermId, PaySchools_ID) VALUES "
                                "(1, 1, 2024, 12, 17, 0)"));
    answers.Clear();
    // With that pay in place, the run goes on to build its query and opens no dialog.
    EXPECT_FALSE(window->FixBrowseSql(true).isEmpty());
    EXPECT_TRUE(answers.dialogs().empty());

    // No employee with pays in the year: told, and nothing built.
    list->clear();
    // No pays exist in 2020, so the run shows the filter message once and builds nothing.
    shelltest::Find<QSpinBox>(window, QStringLiteral("mhFMY_Year"))->setValue(2020);
    answers.Clear();
    EXPECT_TRUE(window->FixBrowseSql(true).isEmpty());
    ASSERT_EQ(answers.messages().size(), 1u);
    EXPECT_EQ(answers.messages()[0].text,
              QStringLiteral("Δεν υπάρχουν εγγραφές που να ικανοποιούν τα φίλτρα! Παρακαλώ "
                             "διορθώστε..."));
}

} // namespace
