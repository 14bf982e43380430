/*
 * Tests the personal notes window and the suspension-dates dialog, both driven through the main
 * window's menu entries over a seeded database. NotesTest opens the notes after the employee list,
 * since the notes track the list's current employee. SuspensionTest opens the dialog, reads its
 * lines and reads each contract's stored dates. Every test queues its answers before the click
 * that asks, then checks the recorded messages and the table rows. The hold tests open the same
 * database file from another connection, with a short busy timeout, to check that refused saves
 * and cancels keep the typed text. The screenshot tests run only when grabs are wanted.
 */
#include "people/tests/people_fixture.h"

#include "people/current_employee.h"
#include "people/frm_select_teachers.h"
#include "people/frm_teachers_personal_notes.h"
#include "shell/messages/guard.h"
#include "testing/held_elsewhere.h"
#include "testing/shell/shell_test_support.h"
#include "testing/window_grab.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>

namespace {

using peopletest::PeopleTest;
using shelltest::Find;

// --- Personal notes -------------------------------------------------------------------------

class NotesTest : public PeopleTest {
protected:
    // Triggers the notes entry and looks the window up by object name; qobject_cast gives null if
    // no such child exists or it is of another class, so callers assert on the result.
    people::frmTeachersPersonalNotes *OpenNotes()
    {
        mdi->MenuEntry(QStringLiteral("mnuTeachers_2"))->trigger();
        return qobject_cast<people::frmTeachersPersonalNotes *>(
            mdi->ChildWindow(QStringLiteral("frmTeachersPersonalNotes")));
    }
    // Reads the note as shown in the editor, not as stored; the stored value is read separately
    // through db().Scalar.
    QString Note(QWidget *notes)
    {
        return Find<QPlainTextEdit>(notes, QStringLiteral("tbPersonalNotes"))->toPlainText();
    }
    // A whole edit cycle: edit, replace the text, save. It checks nothing itself, so a refused
    // save leaves the window in edit mode for the caller to inspect.
    void Write(QWidget *notes, const QString &text)
    {
        Click(notes, QStringLiteral("cmdEdit"));
        Find<QPlainTextEdit>(notes, QStringLiteral("tbPersonalNotes"))->setPlainText(text);
        Click(notes, QStringLiteral("cmdSave"));
    }
};

TEST_F(NotesTest, TheFirstSaveAddsTheNoteAndTheNextChangesIt)
{
    // Alpha has no TeachersRest row, while beta gets one below with a NULL memo, so the table
    // starts with exactly one row.
    const std::int64_t alpha = AddEmployee(QStringLiteral("Άλφα"), QStringLiteral("Άννα"));
    const std::int64_t beta = AddEmployee(QStringLiteral("Βήτα"), QString());
    db().Execute(QStringLiteral("INSERT INTO TeachersRest (MasterId, MasterMemo) VALUES (?, NULL)"),
                 {qlonglong(beta)});
    shell::frmMdi &main = OpenMain();
    ASSERT_NE(OpenList(), nullptr);
    people::frmTeachersPersonalNotes *notes = OpenNotes();
    ASSERT_NE(notes, nullptr);
    // With the notes open, their own menu entry is switched off, so a second copy cannot be
    // opened.
    EXPECT_FALSE(main.MenuEntry(QStringLiteral("mnuTeachers_2"))->isEnabled());
    // The label is surname, space, first name, space, so "Άλφα" with "Άννα" gives "Άλφα Άννα " and
    // an empty first name gives two trailing spaces.
    EXPECT_EQ(Find<QLabel>(notes, QStringLiteral("lbGeneral"))->text(),
              QStringLiteral("Άλφα Άννα "));
    EXPECT_EQ(Note(notes), QString());

    // Saving without a change writes nothing.
    Click(notes, QStringLiteral("cmdEdit"));
    // While a note is being edited the Files menu is off; it comes back once the edit ends, as
    // checked after the writes.
    EXPECT_FALSE(main.Menu(QStringLiteral("mnuFiles"))->menuAction()->isEnabled());
    Click(notes, QStringLiteral("cmdSave"));
    EXPECT_FALSE(notes->EditMode());
    // Still one row, namely beta's, so an unchanged save created nothing for alpha.
    EXPECT_EQ(Count(QStringLiteral("TeachersRest")), 1);

    // The first write inserts alpha's row and the second updates it in place: the count for alpha
    // stays 1 and the memo holds only the latest text.
    Write(notes, QStringLiteral("Πρώτη γραμμή\nΔεύτερη"));
    Write(notes, QStringLiteral("Άλλη"));
    EXPECT_EQ(
        Count(QStringLiteral("TeachersRest"), QStringLiteral("MasterId = ?"), {qlonglong(alpha)}),
        1);
    EXPECT_EQ(db().Scalar(QStringLiteral("SELECT MasterMemo FROM TeachersRest WHERE MasterId = ?"),
                          {qlonglong(alpha)})
                  .toString(),
              QStringLiteral("Άλλη"));
    EXPECT_TRUE(main.Menu(QStringLiteral("mnuFiles"))->menuAction()->isEnabled());

    // A note without text shows empty; a cancelled change shows the stored note again.
    Click(notes, QStringLiteral("cmdNext"));
    EXPECT_EQ(Find<QLabel>(notes, QStringLiteral("lbGeneral"))->text(), QStringLiteral("Βήτα  "));
    EXPECT_EQ(Note(notes), QString());
    Click(notes, QStringLiteral("cmdPrevious"));
    Click(notes, QStringLiteral("cmdEdit"));
    Find<QPlainTextEdit>(notes, QStringLiteral("tbPersonalNotes"))
        ->setPlainText(QStringLiteral("x"));
    // Cancel asks for confirmation, so the Yes is queued before the click; LastMessage then shows
    // that the question was the one asked.
    answers.Answer(shell::Answer::Yes);
    Click(notes, QStringLiteral("cmdCancel"));
    EXPECT_EQ(Note(notes), QStringLiteral("Άλλη"));
    EXPECT_EQ(LastMessage(), QStringLiteral("Ακύρωση εγγραφής! Είσαστε σίγουροι;"));
}

TEST_F(NotesTest, NextAndPreviousFollowTheEmployeeListAndStopAtItsEnds)
{
    const std::int64_t ids[] = {AddEmployee(QStringLiteral("Άλφα"), QString()),
                                AddEmployee(QStringLiteral("Βήτα"), QString()),
                                AddEmployee(QStringLiteral("Γάμμα"), QString())};
    OpenMain();
    people::frmTeachers *window = OpenList();
    ASSERT_NE(window, nullptr);
    people::frmTeachersPersonalNotes *notes = OpenNotes();
    ASSERT_NE(notes, nullptr);
    auto *next = Find<QToolButton>(notes, QStringLiteral("cmdNext"));
    auto *previous = Find<QToolButton>(notes, QStringLiteral("cmdPrevious"));
    // On the first employee there is nothing before, so Previous starts disabled; the loop then
    // steps to ids[1] and ids[2], and the list window's fields follow each step.
    EXPECT_FALSE(previous->isEnabled());
    for (int step = 1; step < 3; ++step) {
        Click(notes, QStringLiteral("cmdNext"));
        EXPECT_EQ(window->Employee().Id(), ids[step]);
        EXPECT_EQ(Find<QLineEdit>(window, QStringLiteral("tbSurName"))->text(),
                  window->Employee().SurName());
    }
    EXPECT_FALSE(next->isEnabled());
    // Calling the slot directly gets past the disabled button; the employee stays on ids[2], so
    // the slot itself stops at the end of the list.
    notes->NextClicked();
    EXPECT_EQ(window->Employee().Id(), ids[2]);
    Click(notes, QStringLiteral("cmdPrevious"));
    Click(notes, QStringLiteral("cmdPrevious"));
    EXPECT_EQ(window->Employee().Id(), ids[0]);
    EXPECT_FALSE(previous->isEnabled());
    EXPECT_EQ(Find<QLabel>(notes, QStringLiteral("lbGeneral"))->text(), QStringLiteral("Άλφα  "));

    // The list moved by the employees window: the notes follow.
    Show(window, ids[1]);
    EXPECT_EQ(Find<QLabel>(notes, QStringLiteral("lbGeneral"))->text(), QStringLiteral("Βήτα  "));

    // Closing the employees window closes the notes and keeps their entry off.
    Click(window, QStringLiteral("cmdExit"));
    // The notes are checked as closed only after both clicks have taken the employees window away.
    Click(window, QStringLiteral("cmdExitFilters"));
    EXPECT_TRUE(Closed(QStringLiteral("frmTeachersPersonalNotes")));
    EXPECT_FALSE(mdi->MenuEntry(QStringLiteral("mnuTeachers_2"))->isEnabled());
}

TEST_F(NotesTest, AUserWithoutTheEditRightCannotEdit)
{
    // A rights row for user 1 on the notes window with UserEdit set to 0, while the other columns
    // hold -1.
    db().Execute(QStringLiteral("INSERT INTO UsersAuthorities (Userid, UserObject, UserUse, "
                                "UserNew, UserEdit, UserDelete) VALUES (1, "
                                "'frmTeachersPersonalNotes', -1, -1, 0, -1)"));
    AddEmployee(QStringLiteral("Άλφα"), QString());
    OpenMain();
    ASSERT_NE(OpenList(), nullptr);
    people::frmTeachersPersonalNotes *notes = OpenNotes();
    ASSERT_NE(notes, nullptr);
    EXPECT_FALSE(ButtonOf(notes, QStringLiteral("cmdEdit"))->isEnabled());
    // Called directly, past the disabled button, the slot still refuses to enter edit mode.
    notes->EditClicked();
    EXPECT_FALSE(notes->EditMode());
}

TEST_F(NotesTest, ASaveRefusedByAHoldElsewhereKeepsTheNoteForTheNextSave)
{
    AddEmployee(QStringLiteral("Άλφα"), QString());
    OpenMain();
    ASSERT_NE(OpenList(), nullptr);
    people::frmTeachersPersonalNotes *notes = OpenNotes();
    ASSERT_NE(notes, nullptr);
    // Another workstation writes, on a thread of its own.
    auto other = std::make_unique<fixtures::HeldElsewhere>(
        data.databasePath(), QStringList{QStringLiteral("BEGIN IMMEDIATE"),
                                         QStringLiteral("UPDATE Companies SET Company = Company")});
    // A 50 ms busy timeout makes the write give up quickly against the other connection's BEGIN
    // IMMEDIATE instead of waiting.
    db().SetBusyTimeout(50);
    Write(notes, QStringLiteral("κείμενο"));
    // The hold is released before the checks, so the window's state reflects the refusal and not a
    // save still blocked.
    other.reset();
    ASSERT_EQ(answers.messages().size(), 1u) << answers.Transcript().toStdString();
    EXPECT_EQ(answers.messages()[0].icon, shell::MessageIcon::Warning);
    EXPECT_EQ(answers.messages()[0].text,
              fixtures::BusySaveText(QStringLiteral("η παρατήρηση δεν αποθηκεύτηκε")));
    // The refusal keeps the window open in edit mode with the typed text, writes no row and leaves
    // the Files menu off, so the same Save can be pressed again.
    ASSERT_FALSE(Closed(QStringLiteral("frmTeachersPersonalNotes")));
    EXPECT_TRUE(notes->EditMode());
    EXPECT_EQ(Note(notes), QStringLiteral("κείμενο"));
    EXPECT_EQ(Count(QStringLiteral("TeachersRest")), 0);
    EXPECT_FALSE(mdi->Menu(QStringLiteral("mnuFiles"))->menuAction()->isEnabled());

    // The hold gone, the same save stores the note.
    answers.Clear();
    Click(notes, QStringLiteral("cmdSave"));
    EXPECT_TRUE(answers.messages().empty()) << answers.Transcript().toStdString();
    EXPECT_FALSE(notes->EditMode());
    EXPECT_EQ(Count(QStringLiteral("TeachersRest")), 1);
    EXPECT_TRUE(mdi->Menu(QStringLiteral("mnuFiles"))->menuAction()->isEnabled());
}

// A changed note cancelled under another workstation's hold: the stored note cannot be read to
// show again, so the note stays in edit mode as typed, never shown as stored; once the hold is
// gone the cancel shows the stored note.
TEST_F(NotesTest, ACancelUnderAHoldKeepsTheTypingInEditMode)
{
    AddEmployee(QStringLiteral("Άλφα"), QString());
    OpenMain();
    ASSERT_NE(OpenList(), nullptr);
    people::frmTeachersPersonalNotes *notes = OpenNotes();
    ASSERT_NE(notes, nullptr);
    Write(notes, QStringLiteral("αποθηκευμένη"));
    // The save's event ends before the next press.
    QApplication::processEvents();
    Click(notes, QStringLiteral("cmdEdit"));
    Find<QPlainTextEdit>(notes, QStringLiteral("tbPersonalNotes"))
        ->setPlainText(QStringLiteral("πληκτρολογημένη"));
    db().SetBusyTimeout(50);
    answers.Clear();
    {
        // The hold lives only for this block, so just the first cancel meets it and the second
        // cancel runs freely.
        const fixtures::HeldElsewhere hold(data.databasePath(), fixtures::ExclusiveHold());
        answers.Answer(shell::Answer::Yes);
        Click(notes, QStringLiteral("cmdCancel"));
    }
    // Two messages: the cancel confirmation first, then the busy warning that the cancel did not
    // happen.
    ASSERT_EQ(answers.messages().size(), 2u) << answers.Transcript().toStdString();
    EXPECT_EQ(answers.messages().back().text,
              QStringLiteral("Τα αρχεία του συστήματος χρησιμοποιούνται αυτή τη στιγμή από άλλο "
                             "σταθμό εργασίας και η ακύρωση δεν έγινε. Δοκιμάστε ξανά σε λίγο."));
    EXPECT_TRUE(notes->EditMode());
    EXPECT_EQ(Note(notes), QStringLiteral("πληκτρολογημένη"));

    answers.Clear();
    answers.Answer(shell::Answer::Yes);
    Click(notes, QStringLiteral("cmdCancel"));
    EXPECT_FALSE(notes->EditMode());
    EXPECT_EQ(Note(notes), QStringLiteral("αποθηκευμένη"));
}

// Another workstation's hold taken after the note's commit, at the rights read as the edit ends:
// the note is stored once and told so, never as work to do again; the window and the menus go on.
TEST_F(NotesTest, AHoldAfterTheCommitIsToldOnceAsStored)
{
    AddEmployee(QStringLiteral("Άλφα"), QString());
    OpenMain();
    ASSERT_NE(OpenList(), nullptr);
    people::frmTeachersPersonalNotes *notes = OpenNotes();
    ASSERT_NE(notes, nullptr);
    db().SetBusyTimeout(50);
    answers.Clear();
    {
        // The hold is taken after the note's commit, so the write itself succeeds and only what
        // follows it meets the busy database.
        const fixtures::HeldAfterCommit hold(db());
        Write(notes, QStringLiteral("κείμενο"));
        // Asserts that the hold really happened, otherwise the test would pass without testing the
        // hold at all.
        ASSERT_TRUE(hold.taken());
        // Events queued by the save run while the hold is still in place.
        QCoreApplication::processEvents();
    }
    // The helper yields an empty string when the messages meet its check against the
    // stored-not-refreshed text.
    EXPECT_EQ(shelltest::ToldOnceAsStored(answers.messages(), shell::StoredNotRefreshedText()), "");
    EXPECT_EQ(Count(QStringLiteral("TeachersRest")), 1);
    ASSERT_FALSE(Closed(QStringLiteral("frmTeachersPersonalNotes")));
    EXPECT_FALSE(notes->EditMode());
    EXPECT_TRUE(mdi->Menu(QStringLiteral("mnuFiles"))->menuAction()->isEnabled());
    // The main window's pay-term button still shows, another sign that the busy read left the
    // shell usable.
    EXPECT_TRUE(mdi->ButtonShown(shell::kChangePayTermButton));

    answers.Clear();
    Click(notes, QStringLiteral("cmdEdit"));
    EXPECT_TRUE(notes->EditMode());
    // The next edit starts without any message, so the earlier hold left no pending notice behind.
    EXPECT_TRUE(answers.messages().empty()) << answers.Transcript().toStdString();
}

// --- Suspension dates -----------------------------------------------------------------------

class SuspensionTest : public PeopleTest {
protected:
    people::frmSelectTeachers *OpenSuspension()
    {
        // Some tests open the dialog without first opening the main window, so it is opened here
        // when missing.
        if (!mdi)
            OpenMain();
        mdi->MenuEntry(QStringLiteral("TeachersSuspend"))->trigger();
        return qobject_cast<people::frmSelectTeachers *>(
            mdi->ChildWindow(QStringLiteral("frmSelectTeachers")));
    }
    QStringList Lines(QWidget *window)
    {
        QStringList lines;
        auto *list = Find<QListWidget>(window, QStringLiteral("lstTeachers"));
        for (int row = 0; row < list->count(); ++row)
            lines << list->item(row)->text();
        return lines;
    }
    void Check(QWidget *window, int row)
    {
        Find<QListWidget>(window, QStringLiteral("lstTeachers"))
            ->item(row)
            ->setCheckState(Qt::Checked);
    }
    // Joins the two dates with a space and shows '-' for NULL; a start of '2024-03-01' with no end
    // gives "2024-03-01 -".
    QString Dates(std::int64_t contract)
    {
        return db()
            .Scalar(QStringLiteral("SELECT ifnull(SuspendDateFrom, '-') || ' ' || "
                                   "ifnull(SuspendDateTo, '-') FROM TeachersRelations "
                                   "WHERE Id = ?"),
                    {qlonglong(contract)})
            .toString();
    }
};

TEST_F(SuspensionTest, TheDatesGoOnEveryActiveContractOfTheCheckedEmployeesHere)
{
    // The third argument shows in the list as "(12)" after the name.
    const std::int64_t papa = AddEmployee(QStringLiteral("Παπαδόπουλος"), QStringLiteral("Γιάννης"),
                                          QStringLiteral("12"));
    const std::int64_t first = AddContract(papa, 1);
    const std::int64_t second = AddContract(papa, 1);
    // Of Παπαδόπουλος's contracts, only first and second are active and in company 1; the inactive
    // one and the company 2 one serve as the contracts the update must leave alone.
    const std::int64_t inactive = AddContract(papa, 1, false);
    Link(papa, 2);
    const std::int64_t elsewhere = AddContract(papa, 2);
    const std::int64_t nikou = AddEmployee(QStringLiteral("Νίκου"), QString());
    const std::int64_t alone = AddContract(nikou, 1);
    // Every contract gets a start date, and only alone also gets an end date, so each one's later
    // value shows whether the update touched it.
    db().Execute(QStringLiteral("UPDATE TeachersRelations SET SuspendDateFrom = '2024-03-01'"));
    db().Execute(QStringLiteral("UPDATE TeachersRelations SET SuspendDateTo = '2024-03-31' WHERE "
                                "Id = ?"),
                 {qlonglong(alone)});

    people::frmSelectTeachers *window = OpenSuspension();
    ASSERT_NE(window, nullptr);
    // A small dialog of fixed size beside the other windows.
    auto *frame = qobject_cast<QMdiSubWindow *>(window->parentWidget());
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->isVisible());
    EXPECT_FALSE(frame->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(frame->minimumSize(), frame->maximumSize());
    // Only active company 1 contracts are listed, one line each, so Παπαδόπουλος appears twice.
    // The dates show as dd/MM/yyyy in brackets, with "-" between them and one more "-" before the
    // end, so a missing end reads "[01/03/2024-]".
    EXPECT_EQ(Lines(window),
              (QStringList{QStringLiteral("Νίκου --> [01/03/2024--31/03/2024]"),
                           QStringLiteral("Παπαδόπουλος Γιάννης (12) --> [01/03/2024-]"),
                           QStringLiteral("Παπαδόπουλος Γιάννης (12) --> [01/03/2024-]")}));

    // Nothing checked: nothing happens.
    Click(window, QStringLiteral("cmdCloseTeachers_0"));
    EXPECT_TRUE(answers.messages().empty());

    Find<QLineEdit>(window, QStringLiteral("mhDateFrom"))->setText(QStringLiteral("01/02/2025"));
    Find<QLineEdit>(window, QStringLiteral("mhDateTo"))->setText(QStringLiteral("28/02/2025"));
    // Only the second Παπαδόπουλος line is checked, yet first and second both get the dates: the
    // update covers every active contract here of each checked person.
    Check(window, 2);
    Click(window, QStringLiteral("cmdCloseTeachers_0"));
    EXPECT_EQ(LastMessage(),
              QStringLiteral("Η Ενημέρωση των ημερομηνιών αναστολής ολοκληρώθηκε επιτυχώς."));
    EXPECT_EQ(Dates(first), QStringLiteral("2025-02-01 2025-02-28"));
    EXPECT_EQ(Dates(second), QStringLiteral("2025-02-01 2025-02-28"));
    EXPECT_EQ(Dates(inactive), QStringLiteral("2024-03-01 -"));
    EXPECT_EQ(Dates(elsewhere), QStringLiteral("2024-03-01 -"));
    EXPECT_EQ(Dates(alone), QStringLiteral("2024-03-01 2024-03-31"));
    // The other, unchecked line of the same person also shows the new dates, and its check state
    // is Unchecked.
    EXPECT_EQ(Lines(window).at(1),
              QStringLiteral("Παπαδόπουλος Γιάννης (12) --> [01/02/2025--28/02/2025]"));
    EXPECT_EQ(Find<QListWidget>(window, QStringLiteral("lstTeachers"))->item(1)->checkState(),
              Qt::Unchecked);

    // Empty inputs remove the dates; a start after the end is refused.
    Find<QLineEdit>(window, QStringLiteral("mhDateFrom"))->setText(QStringLiteral("01/03/2025"));
    Check(window, 0);
    Click(window, QStringLiteral("cmdCloseTeachers_0"));
    // With a start of 01/03/2025 against an end of 28/02/2025 the update is refused and alone's
    // dates stay as they were.
    EXPECT_TRUE(LastMessage().startsWith(QStringLiteral("Η Έναρξη της Αναστολής")));
    EXPECT_EQ(Dates(alone), QStringLiteral("2024-03-01 2024-03-31"));
    Find<QLineEdit>(window, QStringLiteral("mhDateFrom"))->clear();
    Find<QLineEdit>(window, QStringLiteral("mhDateTo"))->clear();
    // After this click the update with both inputs empty clears the dates on Νίκου's and
    // Παπαδόπουλος's contracts, and a line without dates shows the bare name.
    Click(window, QStringLiteral("cmdSelectTeachers"));
    Click(window, QStringLiteral("cmdCloseTeachers_0"));
    EXPECT_EQ(Dates(alone), QStringLiteral("- -"));
    EXPECT_EQ(Dates(first), QStringLiteral("- -"));
    EXPECT_EQ(Lines(window).at(0), QStringLiteral("Νίκου"));
}

TEST_F(SuspensionTest, NoActiveContractOpensNoWindow)
{
    const std::int64_t person = AddEmployee(QStringLiteral("Άλφα"), QString());
    AddContract(person, 1, false);
    // An employee whose only contract is inactive gives the dialog nothing to list, so no window
    // opens and the filter message is shown instead.
    EXPECT_EQ(OpenSuspension(), nullptr);
    EXPECT_EQ(LastMessage(), QStringLiteral("Δεν υπάρχουν εγγραφές που να ικανοποιούν τα φίλτρα! "
                                            "Παρακαλώ διορθώστε..."));
    EXPECT_EQ(mdi->ChildWindow(QStringLiteral("frmSelectTeachers")), nullptr);
}

TEST_F(SuspensionTest, TheContractsWindowsRightsGovernIt)
{
    const std::int64_t person = AddEmployee(QStringLiteral("Άλφα"), QString());
    AddContract(person, 1);
    // The UserEdit 0 here is on the contracts window, not on the dialog, and it is what disables
    // the dialog's update button.
    db().Execute(QStringLiteral("INSERT INTO UsersAuthorities (Userid, UserObject, UserUse, "
                                "UserNew, UserEdit, UserDelete) VALUES (1, "
                                "'frmTeachersRelations', -1, -1, 0, -1)"));
    people::frmSelectTeachers *window = OpenSuspension();
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(ButtonOf(window, QStringLiteral("cmdCloseTeachers_0"))->isEnabled());
    Check(window, 0);
    // The slot, called directly with a row checked, shows no message.
    window->UpdateClicked();
    EXPECT_TRUE(answers.messages().empty());

    // Barred from the contracts window: the entry is off.
    mdi.reset();
    Bar(QStringLiteral("frmTeachersRelations"));
    OpenMain();
    EXPECT_FALSE(mdi->MenuEntry(QStringLiteral("TeachersSuspend"))->isEnabled());
    // With the entry off, asking for the window by name also returns null, so the bar cannot be
    // got round by opening the window directly.
    EXPECT_EQ(mdi->OpenWindow(QStringLiteral("frmSelectTeachers")), nullptr);
}

TEST_F(SuspensionTest, ScreenshotOfTheSuspensionDialog)
{
    // The grab tests skip unless the screenshot directory is set, so ordinary runs write no files.
    if (!fixtures::GrabsWanted())
        GTEST_SKIP() << "RAVELT_SCREENSHOT_DIR is not set";
    const std::int64_t papa = AddEmployee(QStringLiteral("Παπαδόπουλος"), QStringLiteral("Γιάννης"),
                                          QStringLiteral("12"));
    AddContract(papa, 1);
    const std::int64_t nikou = AddEmployee(QStringLiteral("Νίκου"), QStringLiteral("Ελένη"));
    AddContract(nikou, 1);
    db().Execute(QStringLiteral("UPDATE TeachersRelations SET SuspendDateFrom = '2025-02-01', "
                                "SuspendDateTo = '2025-02-28' WHERE MasterId = ?"),
                 {qlonglong(papa)});
    people::frmSelectTeachers *window = OpenSuspension();
    ASSERT_NE(window, nullptr);
    // One line is checked so the image shows a check mark.
    Check(window, 1);
    EXPECT_TRUE(fixtures::GrabWindow(window, QStringLiteral("frmSelectTeachers")));
}

TEST_F(NotesTest, ScreenshotOfThePersonalNotes)
{
    if (!fixtures::GrabsWanted())
        GTEST_SKIP() << "RAVELT_SCREENSHOT_DIR is not set";
    const std::int64_t person =
        AddEmployee(QStringLiteral("Παπαδόπουλος"), QStringLiteral("Γιάννης"));
    AddEmployee(QStringLiteral("Νίκου"), QStringLiteral("Ελένη"));
    // A two-line memo is stored directly, so the image shows a wrapped, multi-line note.
    db().Execute(QStringLiteral("INSERT INTO TeachersRest (MasterId, MasterMemo) VALUES (?, ?)"),
                 {qlonglong(person), QStringLiteral("Άδεια άνευ αποδοχών 3/2025.\nΠτυχίο: ΑΠΘ.")});
    OpenMain();
    ASSERT_NE(OpenList(), nullptr);
    people::frmTeachersPersonalNotes *notes = OpenNotes();
    ASSERT_NE(notes, nullptr);
    Click(notes, QStringLiteral("cmdNext"));
    EXPECT_TRUE(fixtures::GrabWindow(notes, QStringLiteral("frmTeachersPersonalNotes")));
}

} // namespace
