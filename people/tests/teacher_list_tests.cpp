/*
 * Drives the teachers' list window through its filter face, its list and the main window's menu
 * entries, using the PeopleTest helpers to add employees, open windows and press buttons by name.
 * Most tests build their own rows, open the main window and then the list window, and check widget
 * state, menu entries and the messages recorded in answers. The hold tests shorten the busy
 * timeout and take a database hold in a scope around one action, so the action meets the hold and
 * the checks after the scope see the state it left. The last test checks the list statement's text
 * directly.
 */
#include "people/tests/people_fixture.h"

#include "people/current_employee.h"
#include "people/teacher_store.h"
#include "shell/windows/find_window.h"
#include "shell/windows/sort_window.h"
#include "testing/held_elsewhere.h"
#include "testing/window_grab.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <gtest/gtest.h>

namespace {

using peopletest::PeopleTest;

// Reads the enabled state of a main-window menu entry found by its object name; the entry must
// exist, since MenuEntry's result is used without a check.
bool EntryEnabled(shell::frmMdi &mdi, const char *name)
{
    return mdi.MenuEntry(QString::fromLatin1(name))->isEnabled();
}

TEST_F(PeopleTest, TheMenuEntryOpensTheWindowOnItsFiltersOnceAndTheListEnablesTheOtherEntries)
{
    AddEmployee(QStringLiteral("Άλφα"), QStringLiteral("Άννα"));
    shell::frmMdi &main = OpenMain();
    people::frmTeachers *window = OpenTeachers();
    ASSERT_NE(window, nullptr);
    // While the window sits on its filters, the grid is hidden, both boxes show their first
    // choices and entries 0 and 1 are off; entry 0 comes back only once the window closes.
    EXPECT_FALSE(shelltest::Find<QWidget>(window, QStringLiteral("sspFilters"))->isHidden());
    EXPECT_TRUE(window->ListGrid()->isHidden());
    EXPECT_EQ(shelltest::Find<QComboBox>(window, QStringLiteral("cmbOrder"))->currentText(),
              QStringLiteral("Αλφαβητικά"));
    EXPECT_EQ(shelltest::Find<QComboBox>(window, QStringLiteral("cmbPause"))->currentText(),
              QStringLiteral("Όλων των Εργαζομένων"));
    EXPECT_FALSE(EntryEnabled(main, "mnuTeachers_0"));
    EXPECT_FALSE(EntryEnabled(main, "mnuTeachers_1"));

    // Continue fills the list; with one employee listed, entries 1 and 2 turn on and the grid
    // replaces the filters.
    Click(window, QStringLiteral("cmdContinueSelect"));
    EXPECT_TRUE(EntryEnabled(main, "mnuTeachers_1"));
    EXPECT_TRUE(EntryEnabled(main, "mnuTeachers_2"));
    EXPECT_FALSE(window->ListGrid()->isHidden());

    // Back on the filters the entries go off; closing gives "Γενικά Στοιχεία" back.
    Click(window, QStringLiteral("cmdExit"));
    EXPECT_FALSE(EntryEnabled(main, "mnuTeachers_1"));
    Click(window, QStringLiteral("cmdExitFilters"));
    EXPECT_TRUE(Closed(QStringLiteral("frmTeachers")));
    EXPECT_TRUE(EntryEnabled(main, "mnuTeachers_0"));
    EXPECT_FALSE(EntryEnabled(main, "mnuTeachers_2"));
}

TEST_F(PeopleTest, AUserBarredFromTheContractsWindowFindsItsEntryOffWhileTheListHasRows)
{
    // Bar denies this user the contracts window before the main window opens, so entry 1 stays off
    // even with a row listed, while entry 2 still turns on.
    Bar(QStringLiteral("frmTeachersRelations"));
    AddEmployee(QStringLiteral("Άλφα"), QStringLiteral("Άννα"));
    shell::frmMdi &main = OpenMain();
    ASSERT_NE(OpenList(), nullptr);
    EXPECT_FALSE(EntryEnabled(main, "mnuTeachers_1"));
    EXPECT_TRUE(EntryEnabled(main, "mnuTeachers_2"));
}

TEST_F(PeopleTest, EachFilterAndOrderListsTheCompanysEmployeesOnce)
{
    // Άλφα is linked to both companies; Γάμμα only to the other one.
    const std::int64_t alpha =
        AddEmployee(QStringLiteral("Άλφα"), QStringLiteral("Άννα"), QStringLiteral("9"), true);
    // The extra link to company 2 must not make Άλφα appear twice, and Γάμμα, linked only to
    // company 2, must never appear.
    Link(alpha, 2, false);
    const std::int64_t beta =
        AddEmployee(QStringLiteral("Βήτα"), QStringLiteral("Βασίλης"), QStringLiteral("10"), false);
    Link(AddPerson({{QStringLiteral("SurName"), QStringLiteral("Γάμμα")}}), 2, false);
    const std::int64_t delta =
        AddEmployee(QStringLiteral("Δέλτα"), QStringLiteral("Δήμος"), QStringLiteral("2"), true);

    // Each case gives the order and pause indexes and the ids expected in list order. Pause 0
    // keeps the employees added with the flag true (Άλφα, Δέλτα), pause 1 those added false
    // (Βήτα), pause 2 all three. Order 1 sorts the registry numbers as text, so "10" < "2" < "9"
    // gives Βήτα, Δέλτα, Άλφα.
    const struct {
        int order;
        int pause;
        QList<std::int64_t> ids;
    } cases[] = {
        {0, 2, {alpha, beta, delta}},
        {0, 0, {alpha, delta}},
        {0, 1, {beta}},
        {1, 2, {beta, delta, alpha}}, // "10" before "2" before "9"
    };
    OpenMain();
    people::frmTeachers *window = OpenTeachers();
    ASSERT_NE(window, nullptr);
    // cmdExit returns to the filters after each case, so the next Continue starts from the same
    // face.
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "order " << c.order << ", selection " << c.pause);
        shelltest::Find<QComboBox>(window, QStringLiteral("cmbOrder"))->setCurrentIndex(c.order);
        shelltest::Find<QComboBox>(window, QStringLiteral("cmbPause"))->setCurrentIndex(c.pause);
        Click(window, QStringLiteral("cmdContinueSelect"));
        EXPECT_EQ(ListIds(window), c.ids);
        // The row label carries the count of listed persons, e.g. "Από:3" for the first case and
        // "Από:1" for the third.
        EXPECT_EQ(shelltest::Find<QLabel>(window, QStringLiteral("lbRows"))->text(),
                  QStringLiteral("Από:%1").arg(c.ids.size()));
        Click(window, QStringLiteral("cmdExit"));
    }
}

// "Συνέχεια" under a hold that begins at the read of the new list's first person: the list and
// the card stay as they were, whole, told once.
TEST_F(PeopleTest, AListAskedForUnderAHoldLeavesTheListAndTheCardShown)
{
    // Registry numbers "2" and "1" make the order matter: alphabetical order lists Άλφα first,
    // order 1 would list Βήτα first, so an unchanged list proves the new read was dropped whole.
    const std::int64_t alpha =
        AddEmployee(QStringLiteral("Άλφα"), QStringLiteral("Άννα"), QStringLiteral("2"));
    const std::int64_t beta =
        AddEmployee(QStringLiteral("Βήτα"), QStringLiteral("Βάσω"), QStringLiteral("1"));
    OpenMain();
    people::frmTeachers *window = OpenList();
    ASSERT_NE(window, nullptr);
    const QList<std::int64_t> listed{alpha, beta};
    ASSERT_EQ(ListIds(window), listed);
    auto *surname = shelltest::Find<QLineEdit>(window, QStringLiteral("tbSurName"));
    ASSERT_EQ(surname->text(), QStringLiteral("Άλφα"));
    Click(window, QStringLiteral("cmdExit"));
    shelltest::Find<QComboBox>(window, QStringLiteral("cmbOrder"))->setCurrentIndex(1);
    // A 50 ms busy timeout makes the held statement give up quickly instead of waiting.
    db().SetBusyTimeout(50);
    answers.Clear();
    {
        // The hold is taken when a statement containing this text runs, i.e. the read of one
        // person by Id after the list itself; taken() confirms the hold was actually reached.
        const fixtures::HeldAtStatement hold(db(), QStringLiteral("FROM TeachersMaster WHERE Id"));
        Click(window, QStringLiteral("cmdContinueSelect"));
        EXPECT_TRUE(hold.taken());
    }
    // Exactly one message, the busy text; the transcript is printed if the count differs.
    ASSERT_EQ(answers.messages().size(), 1u) << answers.Transcript().toStdString();
    EXPECT_EQ(answers.messages().front().text, fixtures::BusyText());
    EXPECT_EQ(ListIds(window), listed);
    EXPECT_EQ(window->Employee().Id(), alpha);
    EXPECT_EQ(surname->text(), QStringLiteral("Άλφα"));
}

// A sort asked for while another workstation holds the file: the list keeps its persons, their
// order and the person it stands on, the card that person, told once.
TEST_F(PeopleTest, ASortUnderAHoldKeepsTheListAndTheCard)
{
    AddEmployee(QStringLiteral("Άλφα"), QStringLiteral("Άννα"));
    const std::int64_t beta = AddEmployee(QStringLiteral("Βήτα"), QStringLiteral("Βάσω"));
    OpenMain();
    people::frmTeachers *window = OpenList();
    ASSERT_NE(window, nullptr);
    // Moving to Βήτα first means a card back on the first row would show up in the checks at the
    // end.
    Show(window, beta);
    const QList<std::int64_t> listed = ListIds(window);
    auto *surname = shelltest::Find<QLineEdit>(window, QStringLiteral("tbSurName"));
    ASSERT_EQ(surname->text(), QStringLiteral("Βήτα"));
    db().SetBusyTimeout(50);
    answers.Clear();
    {
        // An exclusive hold on the database file from another connection makes the sort's read
        // fail; frmSort acts on the window given through pSActiveFrm.
        const fixtures::HeldElsewhere hold(data.databasePath(), fixtures::ExclusiveHold());
        shell::frmSort sort(messages);
        sort.pSActiveFrm(window);
        shelltest::Find<QComboBox>(&sort, QStringLiteral("cmbAscending"))->setCurrentIndex(1);
        shelltest::Find<QPushButton>(&sort, QStringLiteral("cmdSort"))->click();
    }
    ASSERT_EQ(answers.messages().size(), 1u) << answers.Transcript().toStdString();
    EXPECT_EQ(answers.messages().front().text, fixtures::BusyText());
    EXPECT_EQ(ListIds(window), listed);
    EXPECT_EQ(window->Employee().Id(), beta);
    EXPECT_EQ(surname->text(), QStringLiteral("Βήτα"));
}

TEST_F(PeopleTest, AnEmptyListClearsTheCardAndClosesTheWindowsThatWorkOnIt)
{
    AddEmployee(QStringLiteral("Άλφα"), QStringLiteral("Άννα"), QStringLiteral("1"), true);
    shell::frmMdi &main = OpenMain();
    people::frmTeachers *window = OpenList();
    ASSERT_NE(window, nullptr);
    // The two windows that work on the listed person are opened so they can be seen to close when
    // the list empties.
    ASSERT_NE(main.OpenWindow(QStringLiteral("frmTeachersRelations")), nullptr);
    ASSERT_NE(main.OpenWindow(QStringLiteral("frmTeachersPersonalNotes")), nullptr);

    // Only the employees with an active contract: none.
    Click(window, QStringLiteral("cmdExit"));
    // The only employee was added with the flag true, so pause index 1 lists no one.
    shelltest::Find<QComboBox>(window, QStringLiteral("cmbPause"))->setCurrentIndex(1);
    Click(window, QStringLiteral("cmdContinueSelect"));
    EXPECT_TRUE(Closed(QStringLiteral("frmTeachersRelations")));
    EXPECT_TRUE(Closed(QStringLiteral("frmTeachersPersonalNotes")));
    EXPECT_EQ(shelltest::Find<QLabel>(window, QStringLiteral("lbRows"))->text(),
              QStringLiteral("Από:0"));
    EXPECT_FALSE(ButtonOf(window, QStringLiteral("cmdEdit"))->isEnabled());
    EXPECT_FALSE(ButtonOf(window, QStringLiteral("cmdDelete"))->isEnabled());
    EXPECT_FALSE(EntryEnabled(main, "mnuTeachers_1"));
    // With no rows the card is cleared and Edit, Delete and entry 1 are off.
    EXPECT_TRUE(shelltest::Find<QLineEdit>(window, QStringLiteral("tbSurName"))->text().isEmpty());
}

TEST_F(PeopleTest, AFindBySurnameMovesTheListAndLoadsTheCard)
{
    AddEmployee(QStringLiteral("Άλφα"), QStringLiteral("Άννα"));
    const std::int64_t gamma = AddEmployee(QStringLiteral("Γάμμα"), QStringLiteral("Γιώργος"));
    AddEmployee(QStringLiteral("Δέλτα"), QStringLiteral("Δήμος"));
    OpenMain();
    people::frmTeachers *window = OpenList();
    ASSERT_NE(window, nullptr);

    // frmFind searches the window passed in, using the context's symbols.
    shell::frmFind find(messages, context.Symbols(), window);
    shelltest::Find<QComboBox>(&find, QStringLiteral("cmbField_0"))
        ->setCurrentText(QStringLiteral("Επώνυμο"));
    shelltest::Find<QComboBox>(&find, QStringLiteral("cmbAction_0"))
        ->setCurrentText(QStringLiteral("="));
    // The value is typed in lower case, so the "=" match must not depend on the case of the stored
    // surname Γάμμα.
    shelltest::Find<QLineEdit>(&find, QStringLiteral("tbValue"))->setText(QStringLiteral("γάμμα"));
    Click(&find, QStringLiteral("cmdFindFirst"));
    // A match moves the list and loads the card: the id, the first name and the general label all
    // follow the found person.
    EXPECT_EQ(window->Employee().Id(), gamma);
    EXPECT_EQ(shelltest::Find<QLineEdit>(window, QStringLiteral("tbName"))->text(),
              QStringLiteral("Γιώργος"));
    EXPECT_EQ(shelltest::Find<QLabel>(window, QStringLiteral("lbGeneral_0"))->text(),
              QStringLiteral("Γάμμα Γιώργος ()"));
}

TEST_F(PeopleTest, ListStatementNamesTheCompanyAsANumberAndTheFilterAndOrder)
{
    using people::ListOrder;
    using people::PauseFilter;
    // Company 7 is written into the statement as a number; PauseFilter::Paused becomes
    // "TeachersCompaniesPaused <> 0" and ListOrder::RegNo becomes "ORDER BY RegNo".
    EXPECT_EQ(people::BuildTeacherListSql(7, PauseFilter::Paused, ListOrder::RegNo),
              QStringLiteral("SELECT TeachersCompanies.*, TeachersMaster.* FROM TeachersCompanies "
                             "INNER JOIN TeachersMaster ON "
                             "TeachersCompanies.TeachersCompaniesMasterId = TeachersMaster.Id "
                             "WHERE (TeachersCompanies.TeachersCompaniesPaused <> 0) AND "
                             "TeachersCompaniesCompanyId = 7 ORDER BY RegNo"));
}

} // namespace
