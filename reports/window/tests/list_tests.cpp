/*
 * Exercises the selection lists of the frmTeachersReports0 window (employees, contract types,
 * categories, departments) through the MDI shell against a seeded database. SetUp puts three
 * employees and four contracts in company 1. OpenCode opens the shell once per test, picks a
 * report by code and steps past the main filters. Each test then presses buttons by object name,
 * ticks rows and reads back list texts, button bold, panel visibility, logged messages and the
 * generated browse SQL.
 */
#include "reports/window/frm_teachers_reports0.h"
#include "reports/window/tests/report_choice.h"
#include "reports/window/windows.h"
#include "shell/window_registry.h"
#include "testing/shell/mdi_fixture.h"
#include "testing/window_grab.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QListWidget>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace {

using shelltest::Find;

// Company 1's employees: two namesakes without register numbers, one with two contracts.
class SelectionListTest : public shelltest::MdiTest {
protected:
    void SetUp() override
    {
        // Base setup runs first so the database exists before the rows below are inserted.
        MdiTest::SetUp();
        db().Execute(QStringLiteral("INSERT INTO Relations (Id, Relation, RelationType) VALUES "
                                    "(3, 'Αορίστου', 90), (7, 'Ορισμένου', 91)"));
        // Employees 1 and 2 share a full name and differ only in a NULL versus a blank RegNo, and
        // the expected entries show neither with a bracketed number. Employee 3 holds contracts 13
        // and 14, of relations 3 and 7, so one person carries two contract types.
        db().Execute(QStringLiteral(
            "INSERT INTO TeachersMaster (Id, RegNo, SurName, Name, FathersName) VALUES "
            "(1, NULL, 'Παπαδόπουλος', 'Γιώργος', 'Νίκος'), "
            "(2, ' ', 'Παπαδόπουλος', 'Γιώργος', 'Νίκος'), "
            "(3, '17', 'Αλεξίου', 'Άννα', 'Πέτρος')"));
        db().Execute(QStringLiteral(
            "INSERT INTO TeachersCompanies (TeachersCompaniesMasterId, TeachersCompaniesCompanyId) "
            "VALUES (1, 1), (2, 1), (3, 1)"));
        db().Execute(QStringLiteral(
            "INSERT INTO TeachersRelations (Id, MasterId, CompanyId, RelationId, EnabledRelation) "
            "VALUES (11, 1, 1, 3, -1), (12, 2, 1, 3, -1), (13, 3, 1, 3, -1), (14, 3, 1, 7, -1)"));
    }

    // Builds the shell only while no MDI exists, so later calls in the same test reuse that one
    // window and just re-pick the report. After PickReport the main-filter panel is closed and
    // Continue pressed, and the tests below press list buttons from that state.
    reports::frmTeachersReports0 *OpenCode(int code)
    {
        if (!mdi) {
            Open(shell::ProgramWindows({reports::RegisterReportWindows})).resize(1000, 720);
            mdi->show();
            mdi->MenuEntry(QStringLiteral("mnuReport_0"))->trigger();
        }
        auto *window = qobject_cast<reports::frmTeachersReports0 *>(
            mdi->ChildWindow(QStringLiteral("frmTeachersReports0")));
        reportwintest::PickReport(db(), window, code);
        Click(window, QStringLiteral("cmdCloseMainFilters"));
        Click(window, QStringLiteral("cmdContinue"));
        return window;
    }

    static void Click(QWidget *window, const QString &name) { reportwintest::Click(window, name); }

    static QStringList Entries(QWidget *window, const QString &list)
    {
        // Collects the row texts top to bottom; an empty list gives an empty QStringList, which is
        // how the tests detect a cleared list.
        QStringList entries;
        auto *widget = Find<QListWidget>(window, list);
        for (int i = 0; i < widget->count(); ++i)
            entries << widget->item(i)->text();
        return entries;
    }

    static void Tick(QWidget *window, const QString &list, int row)
    {
        // Only ever sets Checked. The row must exist, since QListWidget::item returns null out of
        // range.
        Find<QListWidget>(window, list)->item(row)->setCheckState(Qt::Checked);
    }

    static bool Bold(QWidget *window, const QString &name)
    {
        // The list buttons mark an active choice with a bold font, so this reads that marker.
        return Find<QWidget>(window, name)->font().bold();
    }

    static bool Shown(QWidget *window, const QString &name)
    {
        // isHidden reads the widget's own hidden flag, so the result does not depend on whether
        // its ancestors are visible.
        return !Find<QWidget>(window, name)->isHidden();
    }
};

TEST_F(SelectionListTest, EmployeeEntries)
{
    struct Case {
        const char *name;
        // Index into cmbOrder; the expected texts show that 2 adds the contract type to each
        // entry.
        int order;
        QStringList entries;
    };
    // Three entries for four contracts: the namesakes stay as two identical lines, and only
    // employee 3, whose RegNo is not blank, gets its number in brackets.
    const Case cases[] = {
        {"by name",
         0,
         {"Αλεξίου Άννα Πέτρος (17)", "Παπαδόπουλος Γιώργος Νίκος", "Παπαδόπουλος Γιώργος Νίκος"}},
        // With the contract type an employee of two contracts is still one entry.
        {"by contract",
         2,
         {"Αλεξίου Άννα Πέτρος (17) Αορίστου", "Παπαδόπουλος Γιώργος Νίκος Αορίστου",
          "Παπαδόπουλος Γιώργος Νίκος Αορίστου"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // From the second pass on, this reuses the same window and re-picks report 200, so the
        // order is set before cmdTeachers fills the list.
        reports::frmTeachersReports0 *window = OpenCode(200);
        Find<QComboBox>(window, QStringLiteral("cmbOrder"))->setCurrentIndex(c.order);
        Click(window, QStringLiteral("cmdTeachers"));
        EXPECT_TRUE(Shown(window, QStringLiteral("sspTeachers")));
        EXPECT_FALSE(Shown(window, QStringLiteral("cmdShow")));
        // While a list is open the main filters are disabled and cmdShow is hidden; closing the
        // list brings cmdShow back.
        EXPECT_FALSE(Find<QWidget>(window, QStringLiteral("sspMainFilters"))->isEnabled());
        EXPECT_EQ(Entries(window, QStringLiteral("lstTeachers")), c.entries);
        Click(window, QStringLiteral("cmdCloseTeachers"));
        EXPECT_TRUE(Shown(window, QStringLiteral("cmdShow")));
    }
}

TEST_F(SelectionListTest, MarkersAndTheirEffect)
{
    reports::frmTeachersReports0 *window = OpenCode(200);
    Click(window, QStringLiteral("cmdTeachers"));
    // Under the default name order row 0 is employee 3, which is why the browse SQL must restrict
    // the master Id to 3.
    Tick(window, QStringLiteral("lstTeachers"), 0);
    Click(window, QStringLiteral("cmdCloseTeachers"));
    EXPECT_TRUE(Bold(window, QStringLiteral("cmdTeachers")));
    EXPECT_TRUE(window->FixBrowseSql(true).contains(
        QStringLiteral("TeachersCompanies.TeachersCompaniesMasterId In (3)")));

    // A second click shows the choice as it was left.
    Click(window, QStringLiteral("cmdTeachers"));
    EXPECT_EQ(Find<QListWidget>(window, QStringLiteral("lstTeachers"))->item(0)->checkState(),
              Qt::Checked);
    Click(window, QStringLiteral("cmdCloseTeachers"));

    // Choosing contract types empties the employee list and removes its bold.
    Click(window, QStringLiteral("cmdRelations"));
    // Opening the contract-type list drops the employee choice: the employee list empties and its
    // button loses its bold before any type is ticked.
    EXPECT_TRUE(Entries(window, QStringLiteral("lstTeachers")).isEmpty());
    EXPECT_FALSE(Bold(window, QStringLiteral("cmdTeachers")));
    Tick(window, QStringLiteral("lstRelations"),
         Entries(window, QStringLiteral("lstRelations")).indexOf(QStringLiteral("Ορισμένου")));
    Click(window, QStringLiteral("cmdCloseRelations"));
    EXPECT_TRUE(Bold(window, QStringLiteral("cmdRelations")));
    Click(window, QStringLiteral("cmdTeachers"));
    // With only relation 7 chosen, just employee 3 remains, through contract 14, labelled with
    // that type.
    EXPECT_EQ(Entries(window, QStringLiteral("lstTeachers")),
              QStringList{QStringLiteral("Αλεξίου Άννα Πέτρος (17) Ορισμένου")});
    Click(window, QStringLiteral("cmdCloseTeachers"));
    EXPECT_FALSE(Bold(window, QStringLiteral("cmdTeachers")));

    // Select all and clear.
    Click(window, QStringLiteral("cmdRelations"));
    Click(window, QStringLiteral("cmdClearRelations"));
    Click(window, QStringLiteral("cmdCloseRelations"));
    EXPECT_FALSE(Bold(window, QStringLiteral("cmdRelations")));
    Click(window, QStringLiteral("cmdCategories"));
    Click(window, QStringLiteral("cmdSelectCategories"));
    Click(window, QStringLiteral("cmdCloseCategories"));
    // Select-all bolds the button only when there are rows to select, so the expectation follows
    // whatever the categories list holds.
    EXPECT_EQ(Bold(window, QStringLiteral("cmdCategories")),
              !Entries(window, QStringLiteral("lstCategories")).isEmpty());
}

// Department 01 in company 1 gives report 504 one row to tick. After chkVirtualFMY is checked,
// clearing the departments must both remove the bold and leave that box unchecked.
TEST_F(SelectionListTest, DepartmentsClosedWithoutATick)
{
    db().Execute(QStringLiteral("INSERT INTO Schools (SchoolCode, SchoolDescription, SchoolAA, "
                                "Companies_ID) VALUES ('01', 'Τμήμα Α', 1, 1)"));
    reports::frmTeachersReports0 *window = OpenCode(504);
    auto *virtualSplit = Find<QCheckBox>(window, QStringLiteral("chkVirtualFMY"));
    Click(window, QStringLiteral("cmdSchools"));
    Tick(window, QStringLiteral("lstSchools"), 0);
    Click(window, QStringLiteral("cmdCloseSchools"));
    EXPECT_TRUE(Bold(window, QStringLiteral("cmdSchools")));
    virtualSplit->setChecked(true);
    Click(window, QStringLiteral("cmdSchools"));
    Click(window, QStringLiteral("cmdClearSchools"));
    Click(window, QStringLiteral("cmdCloseSchools"));
    EXPECT_FALSE(Bold(window, QStringLiteral("cmdSchools")));
    EXPECT_FALSE(virtualSplit->isChecked());
}

TEST_F(SelectionListTest, NoEmployeeToList)
{
    // 524 lists only employees paid in the chosen month.
    reports::frmTeachersReports0 *window = OpenCode(524);
    Click(window, QStringLiteral("cmdTeachers"));
    // The fixture has no pay records for report 524, so exactly one critical message is logged and
    // the list is not opened.
    ASSERT_EQ(answers.messages().size(), 1u);
    EXPECT_EQ(answers.messages().front().icon, shell::MessageIcon::Critical);
    EXPECT_EQ(answers.messages().front().text,
              QStringLiteral("Δεν υπάρχουν εγγραφές που να ικανοποιούν τα φίλτρα! Παρακαλώ "
                             "διορθώστε..."));
    EXPECT_FALSE(Shown(window, QStringLiteral("sspTeachers")));
    // The window is left as before the click: main filters enabled and the button plain.
    EXPECT_TRUE(Find<QWidget>(window, QStringLiteral("sspMainFilters"))->isEnabled());
    EXPECT_FALSE(Bold(window, QStringLiteral("cmdTeachers")));
}

TEST_F(SelectionListTest, ScreenshotOfTheEmployeeList)
{
    // Runs only when screenshots are requested, so the test is reported as skipped instead of
    // passing.
    if (!fixtures::GrabsWanted())
        GTEST_SKIP() << "RAVELT_SCREENSHOT_DIR is not set";
    reports::frmTeachersReports0 *window = OpenCode(200);
    Click(window, QStringLiteral("cmdTeachers"));
    Tick(window, QStringLiteral("lstTeachers"), 1);
    EXPECT_TRUE(fixtures::GrabWindow(window, QStringLiteral("frmTeachersReports0_employees")));
}

} // namespace
