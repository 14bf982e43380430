#include "pay_window_fixture.h"

#include "pay/engine/compute_pay.h"
#include "pay/inputs/employee_panel.h"
#include "pay/inputs/engine_context_fill.h"
#include "pay/window/windows.h"
#include "shell/locale_inputs.h"
#include "shell/main_window.h"
#include "shell/window_registry.h"
#include "testing/shell/shell_test_support.h"
#include "testing/window_grab.h"

#include <QComboBox>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>

namespace {

using paywindow::frmTeachersPay;

double Shown(frmTeachersPay &window, const char *name)
{
    return window.findChild<shell::NumberInput *>(QString::fromLatin1(name))->Value().value_or(-1);
}

TEST_F(PayWindowTest, ANewPayShowsWhatTheEngineComputes)
{
    pay::PayState expected;
    pay::PayEngine engine(db(), pay::WorkingEngineContext(context), expected);
    ASSERT_TRUE(pay::ComputePay(engine, fixture.contract).ok());

    frmTeachersPay &payWindow = OpenWindow();
    ShowPay(payWindow);
    EXPECT_EQ(payWindow.Mode(), 4) << answers.Transcript().toStdString();
    EXPECT_TRUE(payWindow.PayIsLive());
    EXPECT_EQ(Shown(payWindow, "mhTotalBaseAmnt"), 1650);
    EXPECT_EQ(Shown(payWindow, "mhTotalBaseAmnt"), expected.PayTotalBaseAmnt);
    EXPECT_EQ(Shown(payWindow, "mhOutAmnt"), expected.PayOutAmnt);
    EXPECT_EQ(Shown(payWindow, "mhTotalAmnt"), expected.PayTotalAmnt);
    EXPECT_EQ(Shown(payWindow, "mhLoanAmnt"), 300);
    EXPECT_EQ(Shown(payWindow, "mhFinalAmnt"), expected.PayFinalAmnt);
    EXPECT_FALSE(Find<QTabWidget>(QStringLiteral("ssNewEdit"))->isHidden());
    EXPECT_EQ(Find<QLabel>(QStringLiteral("lbNewPay"))->text(), QStringLiteral("2024/Μάιος"));
    EXPECT_EQ(PayCount(), 0); // a contract without departments waits for the save command
}

TEST_F(PayWindowTest, AStoredPayShowsReadOnly)
{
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
    db().Execute(QStringLiteral("INSERT INTO UsersAuthorities (Userid, UserObject, UserUse, "
                                "UserNew, UserEdit, UserDelete) VALUES (1, 'frmTeachersPay', -1, "
                                "0, 0, 0)"));
    deductiontest::AddStoredPay(fixture, {fixture.contract, 5, 5, 2024, 1200});
    frmTeachersPay &payWindow = OpenWindow();
    ShowPay(payWindow);
    for (int mode = 1; mode <= 6; ++mode) {
        payWindow.SetPayCommands(mode);
        for (const char *name :
             {"cmdCompute", "cmdBatchCompute", "cmdEdit", "cmdSave", "cmdDelete"})
            EXPECT_FALSE(Find<QPushButton>(QString::fromLatin1(name))->isEnabled())
                << name << " in mode " << mode;
    }
    // Even called directly, the commands refuse.
    payWindow.SetPayCommands(2);
    payWindow.cmdDelete_Click();
    payWindow.cmdEdit_Click();
    payWindow.cmdBatchCompute_Click();
    EXPECT_EQ(PayCount(), 1);
    EXPECT_EQ(payWindow.Mode(), 2);
}

TEST_F(PayWindowTest, AShownPayHoldsTheApplication)
{
    shell::frmMdi mdi(context, messages, shell::ProgramWindows({paywindow::RegisterPayWindows}));
    QWidget *other = new QWidget;
    other->setObjectName(QStringLiteral("other"));
    QMdiSubWindow *otherFrame = mdi.AddChildWindow(other);
    ASSERT_EQ(mdi.MenuEntry(QStringLiteral("mnuPay_2"))->shortcut(), QKeySequence(Qt::Key_F6));
    auto *payWindow =
        qobject_cast<frmTeachersPay *>(mdi.OpenWindow(QStringLiteral("frmTeachersPay")));
    ASSERT_NE(payWindow, nullptr);
    EXPECT_FALSE(mdi.MenuEntry(QStringLiteral("mnuPay_2"))->isEnabled());
    EXPECT_TRUE(mdi.MenuEntry(QStringLiteral("mnuPay_4"))->isVisible());
    ShowPay(*payWindow);
    for (const char *menu : {"mnuFiles", "mnuTools", "mnuWindows"})
        EXPECT_FALSE(mdi.Menu(QString::fromLatin1(menu))->menuAction()->isEnabled()) << menu;
    EXPECT_FALSE(otherFrame->isEnabled());
    EXPECT_FALSE(mdi.ButtonShown(shell::kChangeCompanyButton));
    payWindow->cmdReturn_Click();
    for (const char *menu : {"mnuFiles", "mnuTools", "mnuWindows"})
        EXPECT_TRUE(mdi.Menu(QString::fromLatin1(menu))->menuAction()->isEnabled()) << menu;
    EXPECT_TRUE(otherFrame->isEnabled());
    qobject_cast<QMdiSubWindow *>(payWindow->parentWidget())->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(mdi.ChildWindow(QStringLiteral("frmTeachersPay")), nullptr);
    EXPECT_TRUE(mdi.MenuEntry(QStringLiteral("mnuPay_2"))->isEnabled());
    EXPECT_FALSE(mdi.MenuEntry(QStringLiteral("mnuPay_4"))->isEnabled());
}

TEST_F(PayWindowTest, ScreenshotOfAShownPay)
{
    frmTeachersPay &payWindow = OpenWindow();
    payWindow.resize(980, 620);
    payWindow.show();
    EXPECT_EQ(shelltest::ClippedTexts(payWindow), QStringList());
    fixtures::GrabWindow(&payWindow, QStringLiteral("frmTeachersPay_filters"));
    ShowPay(payWindow);
    payWindow.show();
    EXPECT_EQ(shelltest::ClippedTexts(payWindow), QStringList());
    if (!fixtures::GrabWindow(&payWindow, QStringLiteral("frmTeachersPay_pay")))
        GTEST_SKIP() << "RAVELT_SCREENSHOT_DIR not set";
}

} // namespace

namespace {

TEST_F(PayWindowTest, RatesThatDifferFromTheCoverPackageSayNoPayWasComputedAndWhereToCorrect)
{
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
    EXPECT_TRUE(text.endsWith(QStringLiteral("Η μισθοδοσία ΔΕΝ υπολογίστηκε. Διορθώστε τα ποσοστά "
                                             "στις Κρατήσεις της Σύμβασης (Αρχεία → Συμβάσεις) ή "
                                             "τον ΚΠΚ στη σύμβαση του Εργαζομένου (Αρχεία → "
                                             "Εργαζόμενοι → Συμβάσεις) και υπολογίστε ξανά.")))
        << text.toStdString();
    EXPECT_FALSE(payWindow.PayIsLive());
    EXPECT_EQ(PayCount(), 0);
}

} // namespace
