/*
 * Drives the employees' loans and advances window through the real main window. Each test seeds an
 * employee with an hourly contract and opens the window from its menu entry. It then lists and
 * selects the employee and edits the ledger grid, either through its model or through the grid's
 * own editors. Each check then looks at the screen, the messages shown and the rows left in
 * TeachersLoans. SetUp runs before every test, so each starts from the same employee and contract,
 * and LoanDateTest reuses it with one typed date per instance.
 */
#include "pay/inputs/frm_teachers_loans.h"
#include "shell/controls/array_grid.h"
#include "testing/held_elsewhere.h"
#include "testing/shell/shell_test_support.h"
#include "testing/window_grab.h"
#include "windows_fixture.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

using namespace inputstest;
namespace loan = payinputs::loan;

namespace {

// The menu entry that opens the window; the tests expect it disabled while the window is open and
// enabled again once it closes.
const QString kLoansEntry = QStringLiteral("mnuPay_0");

class LoansWindowTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        // The "12" is the number shown in brackets in the employee label checked by the first
        // test.
        employee = AddEmployee(db(), QStringLiteral("Βασιλείου"), QStringLiteral("12"));
        // Without a contract the window refuses the employee, as the test that deletes
        // TeachersRelations shows.
        contract = AddHourlyContract(db(), employee, AddContractType(db(), "Ωρομίσθιοι"),
                                     QDate(2024, 9, 1));
    }

    // Null when no child of that name opened or it is another class, so callers assert on it
    // before using Loans().
    payinputs::frmTeachersLoans *OpenLoans()
    {
        return qobject_cast<payinputs::frmTeachersLoans *>(
            OpenFromMenu(kLoansEntry, QStringLiteral("frmTeachersLoans")));
    }
    payinputs::frmTeachersLoans &Loans()
    {
        // Dereferences without a check: valid only after an OpenLoans that returned non-null.
        return *qobject_cast<payinputs::frmTeachersLoans *>(window);
    }
    // setData on this model bypasses the grid's editor and returns false where the model refuses a
    // cell.
    shell::ArrayGridModel &Grid() { return Loans().Ledger().Model(); }

    Employee employee;
    std::int64_t contract = 0;
};

TEST_F(LoansWindowTest, TheLedgerOfTheSelectedEmployeeIsEditedAndSaved)
{
    // The pay ties the second loan to a pay run, which makes its row read-only in the grid.
    const std::int64_t pay = AddPay(db(), contract);
    AddLoan(db(), employee.link, QDate(2024, 10, 1), QStringLiteral("Δάνειο"), 500, 0);
    AddLoan(db(), employee.link, QDate(2024, 11, 30), QStringLiteral("Δόση"), 0, 100, pay);
    // The ledger lists the later loan first: row 0 is 30/11/2024, row 1 is 1/10/2024, and row 2 is
    // the blank row for a new entry.
    ASSERT_NE(OpenLoans(), nullptr);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Δάνεια/Προκαταβολές Εργαζόμενων"));
    // While the window is open its own entry is off, but the next pay entry stays available.
    EXPECT_FALSE(mdi->MenuEntry(kLoansEntry)->isEnabled());
    EXPECT_TRUE(mdi->MenuEntry(QStringLiteral("mnuPay_1"))->isEnabled());
    ListAndSelect();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Δάνεια/Προκαταβολές"));
    EXPECT_TRUE(Loans().Editing());
    // The Tools menu stays off for as long as the ledger is being edited and comes back after the
    // save.
    EXPECT_FALSE(mdi->Menu(QStringLiteral("mnuTools"))->menuAction()->isEnabled());
    EXPECT_EQ(shelltest::Find<QLabel>(window, "lbGeneral")->text(),
              QStringLiteral("Βασιλείου Μαρία Νικόλαος (12)"));
    auto *grid = shelltest::Find<QTableView>(window, "tdbgLoans");
    // Relies on the columns from Id to PayId being contiguous in the enum.
    for (int column = loan::Id; column <= loan::PayId; ++column)
        EXPECT_TRUE(grid->isColumnHidden(column)) << column;
    EXPECT_EQ(Grid().index(0, loan::Date).data().toString(), QStringLiteral("30/11/2024"));

    // Row 2 is the blank row, so 150 here becomes a third loan.
    EXPECT_TRUE(Grid().setData(Grid().index(2, loan::In), QStringLiteral("150")));
    // Row 0 belongs to the pay added above, so the model rejects the change.
    EXPECT_FALSE(Grid().setData(Grid().index(0, loan::Out), QStringLiteral("90"))); // a pay's
    Click(QStringLiteral("cmdSave"));
    EXPECT_FALSE(Loans().Editing());
    EXPECT_TRUE(mdi->Menu(QStringLiteral("mnuTools"))->menuAction()->isEnabled());
    // The new row had no date typed and no pay, so it is stored with today's date and a null
    // LoanPayId.
    EXPECT_EQ(CountRows(db(),
                        QStringLiteral("SELECT COUNT(*) FROM TeachersLoans WHERE "
                                       "LoanInAmnt = 150 AND LoanPayId IS NULL AND "
                                       "LoanDate = ?"),
                        {db::Value(QDate::currentDate())}),
              1);
    // Two seeded loans plus the one new row; the refused edit added nothing.
    EXPECT_EQ(CountRows(db(), QStringLiteral("SELECT COUNT(*) FROM TeachersLoans")), 3);

    // A user without the right to edit may look and type, but not save.
    Rights(QStringLiteral("frmTeachersLoans"), true, false, true);
    // Drops the main window so the next OpenLoans builds a fresh one under the rights just
    // inserted.
    mdi.reset();
    ASSERT_NE(OpenLoans(), nullptr);
    ListAndSelect();
    EXPECT_FALSE(shelltest::Find<QPushButton>(window, "cmdSave")->isEnabled());
    // After the save there are three stored rows, so row 3 is the blank one; typing is still
    // accepted.
    EXPECT_TRUE(Grid().setData(Grid().index(3, loan::In), QStringLiteral("10")));
    answers.Clear();
    // The queued Yes answers the cancel question, which is asked because the grid was changed.
    answers.Answer(shell::Answer::Yes);
    Click(QStringLiteral("cmdCancel"));
    EXPECT_EQ(MessageTexts(), QStringList{QStringLiteral("Ακύρωση εγγραφής! Είσαστε σίγουροι;")});
    EXPECT_FALSE(Loans().Editing());
}

// A debit or a credit keeps the cent it shows: typed into the grid's own editor, or stored before
// with more decimals and its row changed, it is stored as shown.
TEST_F(LoansWindowTest, AmountsAreKeptAndStoredToTheCentTheyShow)
{
    // Stored with three decimals, so row 0 shows it rounded to 250,13 before anything is typed.
    AddLoan(db(), employee.link, QDate(2024, 10, 1), QStringLiteral("Δάνειο"), 250.125, 0);
    ASSERT_NE(OpenLoans(), nullptr);
    ListAndSelect();
    struct Case {
        const char *name;
        int row, column;
        const char *typed; // nothing: as stored before
        const char *description;
        const char *shown;
        double kept; // by a typed cell, and stored
    };
    // The typed amounts round half up to the cent: 100,005 to 100,01, 4,015 to 4,02, and 12,344
    // down to 12,34. Each case fills the blank row left after the one before it.
    const Case cases[] = {
        {"a debit stored before", 0, loan::In, nullptr, "Δάνειο Β", "250,13", 250.13},
        {"a debit typed", 1, loan::In, "100,005", "Προκαταβολή", "100,01", 100.01},
        {"a credit typed", 2, loan::Out, "4,015", "Επιστροφή", "4,02", 4.02},
        {"a debit typed, a thousandth", 3, loan::In, "12,344", "Δόση", "12,34", 12.34},
    };
    auto *grid = shelltest::Find<QTableView>(window, "tdbgLoans");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The description is set even for row 0, which has nothing typed; changing it is what
        // makes the stored row be rewritten with the shown cent.
        ASSERT_TRUE(Grid().setData(Grid().index(c.row, loan::Description),
                                   QString::fromUtf8(c.description)));
        if (!c.typed)
            continue;
        ASSERT_TRUE(shelltest::TypeIntoCell(*grid, Grid().index(c.row, c.column),
                                            QString::fromLatin1(c.typed)));
        // Lets the editor commit, and lets the closed editor's deferred deletion run before the
        // next cell is edited.
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Cell takes the column first, unlike index(row, column).
        EXPECT_EQ(Grid().Cell(c.column, c.row).toDouble(), c.kept);
    }
    for (const Case &c : cases)
        EXPECT_EQ(Grid().index(c.row, c.column).data().toString(), QString::fromLatin1(c.shown))
            << c.name;
    Click(QStringLiteral("cmdSave"));
    ASSERT_FALSE(Loans().Editing());
    // Each row is found by its description, which is unique across the cases; In and Out map to
    // the two amount columns.
    for (const Case &c : cases)
        EXPECT_EQ(db().Scalar(QStringLiteral("SELECT %1 FROM TeachersLoans WHERE "
                                             "LoanDescription = ?")
                                  .arg(c.column == loan::In ? QStringLiteral("LoanInAmnt")
                                                            : QStringLiteral("LoanOutAmnt")),
                              {QString::fromUtf8(c.description)})
                      .toDouble(),
                  c.kept)
            << c.name;
}

// A date typed into a row with an amount, through the grid's real editor.
struct LoanDateCase {
    const char *typed;
    // The third case below expects this empty QDate.
    QDate stored; // invalid: not a date, the row emptied with a beep
};

class LoanDateTest : public LoansWindowTest, public ::testing::WithParamInterface<LoanDateCase> {};

TEST_P(LoanDateTest, ADateTypedInTheGridIsTakenOrEmptiesTheRowWithABeep)
{
    const LoanDateCase &given = GetParam();
    ASSERT_NE(OpenLoans(), nullptr);
    ListAndSelect();
    // An amount in row 0 gives the row content, so a rejected date has something to empty.
    ASSERT_TRUE(Grid().setData(Grid().index(0, loan::In), QStringLiteral("150")));
    const int beeps = Loans().Ledger().Beeps();
    auto *grid = shelltest::Find<QTableView>(window, "tdbgLoans");
    const QModelIndex date = Grid().index(0, loan::Date);
    // Focus and the current index are set first so that edit() opens the grid's real delegate
    // editor on the date cell.
    grid->setFocus();
    grid->setCurrentIndex(date);
    grid->edit(date);
    auto *editor = qobject_cast<QLineEdit *>(grid->indexWidget(date));
    ASSERT_NE(editor, nullptr);
    // Replaces whatever date the cell already shows.
    editor->selectAll();
    // Collects editor warnings while in scope; a second close of the same editor would show up
    // here.
    shelltest::EditorWarnings warnings;
    QTest::keyClicks(editor, QString::fromLatin1(given.typed));
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(warnings.seen, QStringList()) << "the editor was closed once";
    // Enter commits the cell and moves the current index one column right.
    EXPECT_EQ(grid->currentIndex(), Grid().index(0, loan::Date + 1)) << "Enter steps on";

    if (!given.stored.isValid()) {
        EXPECT_EQ(Loans().Ledger().Beeps(), beeps + 1);
        // A rejected date clears every cell from Date through Out, not only the date.
        for (int column = loan::Date; column <= loan::Out; ++column)
            EXPECT_EQ(Grid().index(0, column).data().toString(), QString()) << column;
        return;
    }
    EXPECT_EQ(Loans().Ledger().Beeps(), beeps);
    Click(QStringLiteral("cmdSave"));
    EXPECT_EQ(CountRows(db(),
                        QStringLiteral("SELECT COUNT(*) FROM TeachersLoans WHERE "
                                       "LoanInAmnt = 150 AND LoanDate = ?"),
                        {db::Value(given.stored)}),
              1);
}

// "05112025" and "5/11/2025" both give 5 Nov 2025; "31022025" names 31 February, which does not
// exist, so it is rejected.
INSTANTIATE_TEST_SUITE_P(Typed, LoanDateTest,
                         ::testing::Values(LoanDateCase{"05112025", QDate(2025, 11, 5)},
                                           LoanDateCase{"5/11/2025", QDate(2025, 11, 5)},
                                           LoanDateCase{"31022025", QDate()}));

TEST_F(LoansWindowTest, AFailedSaveChangesNothingAndClosesTheWindow)
{
    AddLoan(db(), employee.link, QDate(2024, 10, 1), QStringLiteral("Δάνειο"), 500, 0);
    ASSERT_NE(OpenLoans(), nullptr);
    ListAndSelect();
    // Row 0 is the stored loan being changed; row 1 is a new one, so the save both updates and
    // inserts.
    EXPECT_TRUE(Grid().setData(Grid().index(0, loan::In), QStringLiteral("450")));
    EXPECT_TRUE(Grid().setData(Grid().index(1, loan::In), QStringLiteral("50")));
    // Makes any insert into TeachersLoans fail during the save.
    FailInserts(db(), QStringLiteral("TeachersLoans"), QStringLiteral("1"));
    answers.Clear();
    Click(QStringLiteral("cmdSave"));
    ASSERT_EQ(answers.messages().size(), 1u);
    EXPECT_TRUE(MessageTexts()[0].contains(QStringLiteral("Αποθήκευση Δανείων/Προκαταβολών")));
    // The update of row 0 was rolled back along with the failed insert, so the save is all or
    // nothing.
    EXPECT_EQ(db().Scalar(QStringLiteral("SELECT LoanInAmnt FROM TeachersLoans")).toDouble(), 500);
    EXPECT_EQ(CountRows(db(), QStringLiteral("SELECT COUNT(*) FROM TeachersLoans")), 1);
    // A failed save closes the window and restores its menu entry and the Tools menu.
    EXPECT_EQ(mdi->ChildWindow(QStringLiteral("frmTeachersLoans")), nullptr);
    EXPECT_TRUE(mdi->MenuEntry(kLoansEntry)->isEnabled());
    EXPECT_TRUE(mdi->Menu(QStringLiteral("mnuTools"))->menuAction()->isEnabled());
}

TEST_F(LoansWindowTest, ASaveRefusedByAnotherWorkstationsHoldKeepsTheLedgerForTheNextSave)
{
    const QString busyText = fixtures::BusySaveText(
        QStringLiteral("τα δάνεια/προκαταβολές του εργαζομένου δεν αποθηκεύτηκαν"));
    struct Case {
        const char *name;
        QStringList begin; // the other workstation's hold: refused at the start or the commit
    };
    // The other workstation's hold is either a writer's or a reader's, so the busy error can come
    // at the start of the save or at its commit.
    const std::vector<Case> cases = {
        {"a writer's hold", fixtures::WritersHold()},
        {"a reader's hold", fixtures::ReadersHold(QStringLiteral("TeachersLoans"))}};
    // The other workstation's hold outlasts this short wait, not the program's own.
    db().SetBusyTimeout(50);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts again from the single stored loan.
        db().Execute(QStringLiteral("DELETE FROM TeachersLoans"));
        AddLoan(db(), employee.link, QDate(2024, 10, 1), QStringLiteral("Δάνειο"), 500, 0);
        mdi.reset();
        ASSERT_NE(OpenLoans(), nullptr);
        ListAndSelect();
        // A stored row changed, a new one, and a dated row without amounts that is not kept.
        ASSERT_TRUE(Grid().setData(Grid().index(0, loan::In), QStringLiteral("450")));
        ASSERT_TRUE(Grid().setData(Grid().index(1, loan::In), QStringLiteral("150")));
        ASSERT_TRUE(Grid().setData(Grid().index(2, loan::Date), QStringLiteral("05/11/2025")));
        // Taken before the refused save so the test can check that the typed ledger survives
        // unchanged.
        const QString typed = Loans().Ledger().Snapshot();
        const QString typedDate = Grid().index(2, loan::Date).data().toString();
        ASSERT_FALSE(typedDate.isEmpty());
        answers.Clear();
        {
            // The hold lasts only for this block, so it is released before the second save below.
            fixtures::HeldElsewhere hold(db().path(), c.begin);
            Click(QStringLiteral("cmdSave"));
        }
        ASSERT_EQ(answers.messages().size(), 1u) << answers.Transcript().toStdString();
        EXPECT_EQ(answers.messages().front().icon, shell::MessageIcon::Warning);
        EXPECT_EQ(answers.messages().front().text, busyText);
        // Nothing was written: the stored loan still has 500 and is still the only row.
        EXPECT_EQ(db().Scalar(QStringLiteral("SELECT LoanInAmnt FROM TeachersLoans")).toDouble(),
                  500);
        EXPECT_EQ(CountRows(db(), QStringLiteral("SELECT COUNT(*) FROM TeachersLoans")), 1);
        // Unlike a failed save, a busy refusal leaves the window open and still editing.
        ASSERT_NE(mdi->ChildWindow(QStringLiteral("frmTeachersLoans")), nullptr);
        EXPECT_TRUE(Loans().Editing());
        EXPECT_EQ(Loans().Ledger().Snapshot(), typed);
        EXPECT_EQ(Grid().index(2, loan::Date).data().toString(), typedDate);
        EXPECT_FALSE(mdi->Menu(QStringLiteral("mnuTools"))->menuAction()->isEnabled());

        answers.Clear();
        Click(QStringLiteral("cmdSave"));
        EXPECT_TRUE(answers.messages().empty()) << answers.Transcript().toStdString();
        EXPECT_FALSE(Loans().Editing());
        // The changed row and the new row are stored; the dated row without amounts is dropped.
        EXPECT_EQ(CountRows(db(), QStringLiteral("SELECT COUNT(*) FROM TeachersLoans")), 2);
        EXPECT_EQ(CountRows(db(), QStringLiteral("SELECT COUNT(*) FROM TeachersLoans WHERE "
                                                 "LoanInAmnt = 450 AND LoanDate = '2024-10-01'")),
                  1);
        // The new row had no date typed, so it is stored with today's date.
        EXPECT_EQ(CountRows(db(),
                            QStringLiteral("SELECT COUNT(*) FROM TeachersLoans WHERE "
                                           "LoanInAmnt = 150 AND LoanDate = ?"),
                            {db::Value(QDate::currentDate())}),
                  1);
    }
}

TEST_F(LoansWindowTest, AnEmployeeWithoutContractsIsNotOpened)
{
    // With no relations left, the employee has no contracts.
    db().Execute(QStringLiteral("DELETE FROM TeachersRelations"));
    ASSERT_NE(OpenLoans(), nullptr);
    answers.Clear();
    ListAndSelect();
    EXPECT_EQ(MessageTexts(), QStringList{QStringLiteral(
                                  "Ο Εργαζόμενος που έχετε επιλέξει δεν έχει καμία σύμβαση")});
    EXPECT_FALSE(Loans().Editing());
    // The window stays on the employee list, so another employee can still be chosen.
    EXPECT_TRUE(shelltest::Find<QPushButton>(window, "cmdSelect")->isVisible());
}

TEST_F(LoansWindowTest, ScreenshotOfTheLedger)
{
    // Runs only when pictures are wanted; the skip message names the variable that turns them on.
    if (!fixtures::GrabsWanted())
        GTEST_SKIP() << "RAVELT_SCREENSHOT_DIR names where the picture goes";
    const std::int64_t pay = AddPay(db(), contract);
    AddLoan(db(), employee.link, QDate(2024, 10, 1), QStringLiteral("Δάνειο για σπουδές"), 1500, 0);
    AddLoan(db(), employee.link, QDate(2024, 11, 30), QStringLiteral("Παρακράτηση Νοεμβρίου"), 0,
            250, pay);
    AddLoan(db(), employee.link, QDate(2024, 12, 5), QStringLiteral("Προκαταβολή"), 200, 0);
    ASSERT_NE(OpenLoans(), nullptr);
    ListAndSelect();
    EXPECT_TRUE(fixtures::GrabWindow(mdi.get(), QStringLiteral("frmTeachersLoans_ledger")));
}

} // namespace
