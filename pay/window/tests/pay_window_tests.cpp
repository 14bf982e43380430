/*
 * Drives the pay window over the fixture's monthly contract and checks what the clerk sees and can
 * do. It covers a new pay that matches the engine's own computation, a stored pay shown read-only,
 * the warnings that leave no pay, the user's rights, the hold a shown pay puts on the main window,
 * and the card's layout at its opening size. Each test changes rows through db() before OpenWindow
 * and ShowPay, because the window reads the database as it shows the pay. Answers are queued on
 * answers before the step that raises a box, and answers.messages() is read after that step.
 */
#include "pay_window_fixture.h"

#include "pay/engine/compute_pay.h"
#include "pay/inputs/employee_panel.h"
#include "pay/inputs/engine_context_fill.h"
#include "pay/window/daily_wage.h"
#include "pay/window/windows.h"
#include "platform/locale/regional.h"
#include "shell/controls/locale_inputs.h"
#include "shell/main_window.h"
#include "shell/window_registry.h"
#include "testing/shell/shell_test_support.h"
#include "testing/window_grab.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>

namespace {

using paywindow::frmTeachersPay;

// Finds a number input of the window by object name and reads its value. An input without a value
// reads -1, so a missing amount fails any comparison with a real figure instead of reading as
// zero. The name must exist, since the result of findChild is dereferenced without a check.
double Shown(frmTeachersPay &window, const char *name)
{
    return window.findChild<shell::NumberInput *>(QString::fromLatin1(name))->Value().value_or(-1);
}

TEST_F(PayWindowTest, ANewPayShowsWhatTheEngineComputes)
{
    // The engine runs first on its own state, over the same context and contract, so the window's
    // figures are checked against a separate computation rather than against constants alone.
    pay::PayState expected;
    pay::PayEngine engine(db(), pay::WorkingEngineContext(context), expected);
    ASSERT_TRUE(pay::ComputePay(engine, fixture.contract).ok());

    frmTeachersPay &payWindow = OpenWindow();
    ShowPay(payWindow);
    // The transcript of every box raised so far is printed with the failure, so a wrong mode shows
    // which message stopped the window.
    EXPECT_EQ(payWindow.Mode(), 4) << answers.Transcript().toStdString();
    EXPECT_TRUE(payWindow.PayIsLive());
    // 1650 is the salary of 1.500,00 plus its 10% allowance of 150,00.
    EXPECT_EQ(Shown(payWindow, "mhTotalBaseAmnt"), 1650);
    EXPECT_EQ(Shown(payWindow, "mhTotalBaseAmnt"), expected.PayTotalBaseAmnt);
    EXPECT_EQ(Shown(payWindow, "mhOutAmnt"), expected.PayOutAmnt);
    EXPECT_EQ(Shown(payWindow, "mhTotalAmnt"), expected.PayTotalAmnt);
    // The 300 is the fixture's advance, taken whole in this month's pay.
    EXPECT_EQ(Shown(payWindow, "mhLoanAmnt"), 300);
    EXPECT_EQ(Shown(payWindow, "mhFinalAmnt"), expected.PayFinalAmnt);
    EXPECT_FALSE(Find<QTabWidget>(QStringLiteral("ssNewEdit"))->isHidden());
    EXPECT_EQ(Find<QLabel>(QStringLiteral("lbNewPay"))->text(), QStringLiteral("2024/Μάιος"));
    EXPECT_EQ(PayCount(), 0); // a contract without departments waits for the save command
    // Rates in the user's number format, as the amounts beside them.
    const QAbstractItemModel *deductions =
        Find<QTableView>(QStringLiteral("tdbgPayOutAnalyze"))->model();
    EXPECT_EQ(deductions->index(0, 2).data().toString(), QStringLiteral("13,87"));
    EXPECT_EQ(deductions->index(0, 5).data().toString(), QStringLiteral("22,29"));
}

TEST_F(PayWindowTest, AStoredPayShowsReadOnly)
{
    // With a pay already stored for the period, the window shows that pay and does not compute
    // one. The stored-pays combo lists it, the inputs are read-only, and the net amount is the
    // stored 1200, not the engine's figure.
    deductiontest::AddStoredPay(fixture, {fixture.contract, 5, 5, 2024, 1200});
    frmTeachersPay &payWindow = OpenWindow();
    ShowPay(payWindow);
    EXPECT_EQ(payWindow.Mode(), 2) << answers.Transcript().toStdString();
    EXPECT_FALSE(payWindow.PayIsLive());
    auto *stored = Find<QComboBox>(QStringLiteral("cmbComputedPay"));
    ASSERT_EQ(stored->count(), 1);
    EXPECT_EQ(stored->itemText(0), QStringLiteral("Μάιος - 2024"));
    EXPECT_TRUE(Find<shell::NumberInput>(QStringLiteral("mhIKADays"))->isReadOnly());
    EXPECT_EQ(Find<QLabel>(QStringLiteral("lbPayIsSaved"))->text(),
              QStringLiteral("Η Μισθοδοσία ΕΧΕΙ Αποθηκευθεί"));
    EXPECT_EQ(Shown(payWindow, "mhCleanAmnt"), 1200);
}

TEST_F(PayWindowTest, NoContractForThePeriodKeepsTheList)
{
    // Moving the working period back to May 2019 leaves the employee without a contract for it.
    // The window stays on its list and reports the period by its term name and year.
    SetPeriod(5, QDate(2019, 5, 31), QStringLiteral("Μάιος"));
    frmTeachersPay &payWindow = OpenWindow();
    ShowPay(payWindow);
    EXPECT_FALSE(payWindow.HasRelations());
    ASSERT_FALSE(answers.messages().empty());
    EXPECT_EQ(answers.messages().back().text,
              QStringLiteral("Ο Εργαζόμενος που έχετε επιλέξει δεν έχει καμία σύμβαση για την "
                             "περίοδο \"Μάιος 2019\""));
    EXPECT_EQ(payWindow.Mode(), 1);
}

TEST_F(PayWindowTest, AContractWithoutDepartmentsInACompanyThatKeepsThemGetsNoPay)
{
    // One department row makes the company one that keeps departments. The fixture's contract has
    // none, so ShowPay warns, stores nothing and leaves the card's tab hidden.
    db().Execute(QStringLiteral("INSERT INTO Schools (SchoolDescription, SchoolAA, Companies_ID) "
                                "VALUES ('Λύκειο', 1, ?)"),
                 {db::Value(static_cast<long long>(fixture.company))});
    frmTeachersPay &payWindow = OpenWindow();
    ShowPay(payWindow);
    ASSERT_FALSE(answers.messages().empty());
    EXPECT_EQ(answers.messages().back().text,
              QStringLiteral("Ο Εργαζόμενος που έχετε επιλέξει δεν έχει Συμπληρωμένες\r\nΩρες/"
                             "Ημέρες Εργασίας για κάποιο Τμήμα/Τομέα στη Σύμβασή του."));
    EXPECT_EQ(answers.messages().back().icon, shell::MessageIcon::Warning);
    EXPECT_EQ(PayCount(), 0);
    EXPECT_TRUE(Find<QTabWidget>(QStringLiteral("ssNewEdit"))->isHidden());
}

TEST_F(PayWindowTest, AUserWithoutRightsCanDoNothingWhateverTheModeShows)
{
    // The rights row for user 1 on this window gives 0 for new, edit and delete. The stored pay
    // added next gives the delete and edit commands something to act on.
    db().Execute(QStringLiteral("INSERT INTO UsersAuthorities (Userid, UserObject, UserUse, "
                                "UserNew, UserEdit, UserDelete) VALUES (1, 'frmTeachersPay', -1, "
                                "0, 0, 0)"));
    deductiontest::AddStoredPay(fixture, {fixture.contract, 5, 5, 2024, 1200});
    frmTeachersPay &payWindow = OpenWindow();
    ShowPay(payWindow);
    // Every mode from 1 to 6 is forced in turn, so the disabled buttons follow from the rights and
    // not from the mode that ShowPay happened to reach.
    for (int mode = 1; mode <= 6; ++mode) {
        payWindow.SetPayCommands(static_cast<PayMode>(mode));
        for (const char *name :
             {"cmdCompute", "cmdBatchCompute", "cmdEdit", "cmdSave", "cmdDelete"})
            EXPECT_FALSE(Find<QPushButton>(QString::fromLatin1(name))->isEnabled())
                << name << " in mode " << mode;
    }
    // Even called directly, the commands refuse.
    payWindow.SetPayCommands(kStoredMode);
    // The handlers are called directly, past the disabled buttons. The count staying at 1 and the
    // mode staying unchanged show that each handler checks the rights itself.
    payWindow.cmdDelete_Click();
    payWindow.cmdEdit_Click();
    payWindow.cmdBatchCompute_Click();
    EXPECT_EQ(PayCount(), 1);
    EXPECT_EQ(payWindow.Mode(), kStoredMode);
}

TEST_F(PayWindowTest, AShownPayHoldsTheApplication)
{
    // A real main window with the pay windows registered, plus one unrelated child, shows what a
    // shown pay disables around itself.
    shell::frmMdi mdi(context, messages, shell::ProgramWindows({paywindow::RegisterPayWindows}));
    QWidget *other = new QWidget;
    other->setObjectName(QStringLiteral("other"));
    QMdiSubWindow *otherFrame = mdi.AddChildWindow(other);
    ASSERT_EQ(mdi.MenuEntry(QStringLiteral("mnuPay_2"))->shortcut(), QKeySequence(Qt::Key_F6));
    auto *payWindow =
        qobject_cast<frmTeachersPay *>(mdi.OpenWindow(QStringLiteral("frmTeachersPay")));
    ASSERT_NE(payWindow, nullptr);
    // While the pay window is open its own menu entry is disabled and mnuPay_4 is visible. Both
    // change back only after the window is closed and deleted at the end of the test.
    EXPECT_FALSE(mdi.MenuEntry(QStringLiteral("mnuPay_2"))->isEnabled());
    EXPECT_TRUE(mdi.MenuEntry(QStringLiteral("mnuPay_4"))->isVisible());
    ShowPay(*payWindow);
    // A shown pay disables the files, tools and windows menus, the other child's frame and the
    // change-company button. cmdReturn gives all of them back.
    for (const char *menu : {"mnuFiles", "mnuTools", "mnuWindows"})
        EXPECT_FALSE(mdi.Menu(QString::fromLatin1(menu))->menuAction()->isEnabled()) << menu;
    EXPECT_FALSE(otherFrame->isEnabled());
    EXPECT_FALSE(mdi.ButtonShown(shell::kChangeCompanyButton));
    payWindow->cmdReturn_Click();
    for (const char *menu : {"mnuFiles", "mnuTools", "mnuWindows"})
        EXPECT_TRUE(mdi.Menu(QString::fromLatin1(menu))->menuAction()->isEnabled()) << menu;
    EXPECT_TRUE(otherFrame->isEnabled());
    qobject_cast<QMdiSubWindow *>(payWindow->parentWidget())->close();
    // Closing the frame only schedules its deletion. Sending the DeferredDelete events runs it,
    // and only after that is the child gone from the main window and the menu entries restored.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(mdi.ChildWindow(QStringLiteral("frmTeachersPay")), nullptr);
    EXPECT_TRUE(mdi.MenuEntry(QStringLiteral("mnuPay_2"))->isEnabled());
    EXPECT_FALSE(mdi.MenuEntry(QStringLiteral("mnuPay_4"))->isEnabled());
}

// "Διαγραφή" hides the card the clerk pressed it on; the window stays the one in front, not the
// window opened before it.
TEST_F(PayWindowTest, TheWindowStaysInFrontAfterItsOwnDelete)
{
    deductiontest::AddStoredPay(fixture, {fixture.contract, 5, 5, 2024, 1200});
    shell::frmMdi mdi(context, messages, shell::ProgramWindows({paywindow::RegisterPayWindows}));
    mdi.resize(1280, 900);
    mdi.show();
    mdi.activateWindow();
    auto *other = new QWidget;
    other->setObjectName(QStringLiteral("other"));
    auto *otherField = new QLineEdit(other);
    mdi.AddChildWindow(other)->show();
    otherField->setFocus();
    auto *payWindow =
        qobject_cast<frmTeachersPay *>(mdi.OpenWindow(QStringLiteral("frmTeachersPay")));
    ASSERT_NE(payWindow, nullptr);
    auto *frame = qobject_cast<QMdiSubWindow *>(payWindow->parentWidget());
    ShowPay(*payWindow);
    ASSERT_EQ(payWindow->Mode(), kStoredMode) << answers.Transcript().toStdString();
    auto *button = payWindow->findChild<QPushButton *>(QStringLiteral("cmdDelete"));
    // The focus goes to the delete button inside the pay window, so the pay frame is the active
    // subwindow before the press, after focus had been on the other child.
    button->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(mdi.MdiArea()->activeSubWindow(), frame);
    // Yes is queued for the delete's confirmation before the button is clicked.
    answers.Answer(shell::Answer::Yes);
    // On a desktop the question box holds the activation until the delete has run.
    QWidget box;
    box.show();
    box.activateWindow();
    QApplication::processEvents();
    button->click();
    box.hide();
    // Once the box is hidden, the main window is activated again and events are processed. The
    // checks then see where activation lands after the delete has run: still on the pay frame,
    // with the focus inside it.
    mdi.activateWindow();
    QApplication::processEvents();
    EXPECT_EQ(PayCount(), 0);
    EXPECT_EQ(mdi.MdiArea()->activeSubWindow(), frame);
    EXPECT_TRUE(frame->isAncestorOf(QApplication::focusWidget()));
    // cmdReturn lifts the hold on the main window before the frame is closed and its deferred
    // deletion is flushed.
    payWindow->cmdReturn_Click();
    frame->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// In the main window, at the size it opens with, the card shows every caption whole and no
// field over another.
TEST_F(PayWindowTest, TheCardReadsWholeAtTheSizeItOpensWith)
{
    shell::frmMdi mdi(context, messages, shell::ProgramWindows({paywindow::RegisterPayWindows}));
    mdi.resize(1280, 900);
    mdi.show();
    auto *payWindow =
        qobject_cast<frmTeachersPay *>(mdi.OpenWindow(QStringLiteral("frmTeachersPay")));
    ASSERT_NE(payWindow, nullptr);
    ShowPay(*payWindow);
    // An empty list means that no caption on the shown card is cut off.
    EXPECT_EQ(shelltest::ClippedTexts(*payWindow), QStringList());
    std::vector<QWidget *> fields;
    // Only visible line edits and combos are compared. A combo's own line edit is skipped because
    // it lies inside the combo and would always overlap it.
    for (QWidget *field : payWindow->findChildren<QWidget *>())
        if ((qobject_cast<QLineEdit *>(field) || qobject_cast<QComboBox *>(field)) &&
            !qobject_cast<QComboBox *>(field->parentWidget()) && field->isVisibleTo(payWindow))
            fields.push_back(field);
    // Each pair is compared once. Every rectangle is mapped to the pay window's origin, so fields
    // nested in different containers are compared in one frame.
    for (std::size_t i = 0; i < fields.size(); ++i)
        for (std::size_t j = i + 1; j < fields.size(); ++j) {
            const QRect a(fields[i]->mapTo(payWindow, QPoint(0, 0)), fields[i]->size());
            const QRect b(fields[j]->mapTo(payWindow, QPoint(0, 0)), fields[j]->size());
            EXPECT_FALSE(a.intersects(b)) << fields[i]->objectName().toStdString() << " over "
                                          << fields[j]->objectName().toStdString();
        }
    EXPECT_TRUE(fixtures::GrabIfWanted(payWindow->parentWidget(),
                                       QStringLiteral("frmTeachersPay_default")));
    payWindow->cmdReturn_Click();
    qobject_cast<QMdiSubWindow *>(payWindow->parentWidget())->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(PayWindowTest, AShownPayShowsWholeGrab)
{
    frmTeachersPay &payWindow = OpenWindow();
    // The window alone, at 980 by 620, is checked twice: on its filters before ShowPay and on its
    // card after it, since the two steps show different widgets.
    payWindow.resize(980, 620);
    payWindow.show();
    EXPECT_EQ(shelltest::ClippedTexts(payWindow), QStringList());
    fixtures::GrabWindow(&payWindow, QStringLiteral("frmTeachersPay_filters"));
    ShowPay(payWindow);
    payWindow.show();
    EXPECT_EQ(shelltest::ClippedTexts(payWindow), QStringList());
    EXPECT_TRUE(fixtures::GrabIfWanted(&payWindow, QStringLiteral("frmTeachersPay_pay")));
}

} // namespace

namespace {

TEST_F(PayWindowTest, RatesThatDifferFromTheCoverPackageSayNoPayWasComputedAndWhereToCorrect)
{
    // Turning on the cover-package check and giving every contract code 101 makes ShowPay compare
    // the fixture's contribution rates with that code's row. They differ, so the message names the
    // code, and no pay is live or stored.
    context.SysCheckCoverPackCode = true;
    db().Execute(QStringLiteral("UPDATE TeachersRelations SET TCoverPackCode = '101'"));
    db().Execute(QStringLiteral("INSERT INTO Osyk_Kpk (Code, cPRC, mPRC, DateFrom) VALUES "
                                "('101', '1', '1', '200001')"));
    frmTeachersPay &payWindow = OpenWindow();
    ShowPay(payWindow);
    ASSERT_FALSE(answers.messages().empty());
    const QString text = answers.messages().back().text;
    EXPECT_TRUE(text.startsWith(QStringLiteral("Τα τρέχοντα ποσοστά εισφοράς:")))
        << text.toStdString();
    EXPECT_TRUE(
        text.contains(QStringLiteral("Διαφέρουν από αυτά του Κωδικού Πακέτου Κάλυψης: 101")));
    EXPECT_TRUE(text.contains(QStringLiteral("Η μισθοδοσία ΔΕΝ υπολογίστηκε.")))
        << text.toStdString();
    EXPECT_FALSE(payWindow.PayIsLive());
    EXPECT_EQ(PayCount(), 0);
}

} // namespace

namespace {

TEST_F(PayWindowTest, AMonthsPayWithoutEarningsAsksBeforeItIsStored)
{
    // Zeroing every contract item's amount and every item's value and parser leaves the pay
    // without earnings, as the first assertion confirms.
    db().Execute(QStringLiteral("UPDATE TeachersRelationsPayIn SET NewAmnt = 0"));
    db().Execute(QStringLiteral("UPDATE RelationsPayIn SET ValueAmnt = 0, Parser = ' '"));
    frmTeachersPay &payWindow = OpenWindow();
    ShowPay(payWindow);
    ASSERT_EQ(Shown(payWindow, "mhTotalBaseAmnt"), 0) << answers.Transcript().toStdString();
    // A payable left by what is added after the earnings (the insured's subsidy, say).
    Find<shell::NumberInput>(QStringLiteral("mhFinalAmnt"))->SetValue(50);
    const QString question = QStringLiteral(
        "Προσοχή! Το Σύνολο Ακαθαρίστων Αποδοχών της μισθοδοσίας είναι 0,00.\r\n"
        "Ελέγξτε στη σύμβαση του Εργαζομένου το Ωρομίσθιο, το Ωρολόγιο Πρόγραμμα ή τις "
        "Αμοιβές.\r\n\r\nΘέλετε να αποθηκευθεί η μισθοδοσία;");
    // No is queued for the question, so the compute command asks and then stores nothing. The
    // question shows the zero total in the user's format as 0,00.
    answers.Answer(shell::Answer::No);
    payWindow.cmdCompute_Click();
    ASSERT_FALSE(answers.messages().empty());
    EXPECT_EQ(answers.messages().back().text, question);
    EXPECT_EQ(PayCount(), 0);
}

} // namespace

namespace {

// The base salary of an hourly contract whose item has no rate of its own comes from the
// contract's average hourly wage and its hours, as the contract window says it will.
TEST_F(PayWindowTest, AnHourlyContractIsPaidByItsAverageWageGrab)
{
    // PayWay 1, with an average of 12 and no timetable, makes the contract hourly. Zeroing S01's
    // own amount on the contract leaves the average as the only source of the base salary.
    db().Execute(QStringLiteral("UPDATE TeachersRelations SET PayWay = 1, AverageAmnt = 12, "
                                "ExistTimeTable = 0 WHERE Id = ?"),
                 {static_cast<long long>(fixture.contract)});
    db().Execute(QStringLiteral("UPDATE TeachersRelationsPayIn SET NewAmnt = 0 WHERE "
                                "RelationsPayIn_ID = ?"),
                 {static_cast<long long>(s01)});
    frmTeachersPay &payWindow = OpenWindow();
    payWindow.resize(980, 620);
    ShowPay(payWindow);
    const double hours = Shown(payWindow, "mhWeeklyHours");
    ASSERT_GT(hours, 0) << answers.Transcript().toStdString();
    const QAbstractItemModel *earnings =
        Find<QTableView>(QStringLiteral("tdbgPayAnalyze"))->model();
    EXPECT_EQ(earnings->index(0, 0).data().toString(), QStringLiteral("S01"));
    // The first earnings row is S01 at 12 times the weekly hours shown, formatted as the grid
    // formats amounts. With 20 hours, for example, it reads 240,00.
    EXPECT_EQ(earnings->index(0, 2).data().toString(),
              regional::FormatNumber(12 * hours, u"#,###,##0.00"));
    EXPECT_GT(Shown(payWindow, "mhTotalBaseAmnt"), 0);
    EXPECT_TRUE(fixtures::GrabIfWanted(&payWindow, QStringLiteral("frmTeachersPay_hourly")));
}

} // namespace

namespace {

// A daily contract is paid its basic salary's own amount × the insured days; a clerk who put the
// daily wage in the contract's average instead is told where it goes.
TEST_F(PayWindowTest, ADailyContractWithoutItsDailyWageSaysWhereTheWageGoes)
{
    // S01's value and parser are cleared once for every case, so only the contract's own amount
    // for S01 can give a salary.
    db().Execute(QStringLiteral("UPDATE RelationsPayIn SET ValueAmnt = 0, Parser = ' ' "
                                "WHERE ID = ?"),
                 {static_cast<long long>(s01)});
    // Each case sets the pay way and S01's own amount, with the average fixed at 50, and says
    // whether the daily-wage warning must appear. Only the daily contract without an own amount
    // gets it, even though its average is set. The monthly contract without earnings gets a zero
    // base and no warning.
    const struct {
        const char *name;
        int payWay;
        double ownAmount;
        bool told;
    } cases[] = {
        {"daily without its own amount", 2, 0, true},
        {"daily with its own amount", 2, 50, false},
        {"monthly without earnings", 0, 0, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        db().Execute(QStringLiteral("UPDATE TeachersRelations SET PayWay = ?, AverageAmnt = 50 "
                                    "WHERE Id = ?"),
                     {c.payWay, static_cast<long long>(fixture.contract)});
        db().Execute(QStringLiteral("UPDATE TeachersRelationsPayIn SET NewAmnt = ? WHERE "
                                    "RelationsPayIn_ID = ?"),
                     {c.ownAmount, static_cast<long long>(s01)});
        // The messages are cleared for each case, so a warning from an earlier case does not
        // count. A fresh window is opened over the changed rows.
        answers.Clear();
        frmTeachersPay &payWindow = OpenWindow();
        ShowPay(payWindow);
        // The base is positive exactly when the contract has its own amount, that is 50 times the
        // insured days in the daily case with 50.
        EXPECT_EQ(Shown(payWindow, "mhTotalBaseAmnt") > 0, c.ownAmount > 0)
            << answers.Transcript().toStdString();
        bool told = false;
        // The warning counts only with its exact text and the warning icon, wherever it stands in
        // the transcript.
        for (const auto &message : answers.messages())
            told = told || (message.text == paywindow::DailyWageMissingText() &&
                            message.icon == shell::MessageIcon::Warning);
        EXPECT_EQ(told, c.told) << answers.Transcript().toStdString();
    }
}

} // namespace
