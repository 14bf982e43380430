/*
 * Checks the pay-period panel sspOtherFilters504, which every report code used here opens.
 * OpenPanel builds the shell once per test, picks the report, closes the main filters, continues
 * and opens the panel, failing with the message log if the panel is not shown. The tests cover the
 * year and term checks on close, how report 517's file options lock and link fields, how the 510
 * terms pull each other and the fund marker, the extra-terms marker label, and text selection on
 * focus.
 */
#include "reports/window/frm_teachers_reports0.h"
#include "reports/window/tests/report_choice.h"
#include "reports/window/windows.h"
#include "shell/window_registry.h"
#include "testing/shell/mdi_fixture.h"
#include "testing/window_grab.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QRadioButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace {

using shelltest::Find;

class PayPanelTest : public shelltest::MdiTest {
protected:
    // Builds the shell only when no MDI exists yet, so later calls in the same test reuse the one
    // window.
    reports::frmTeachersReports0 *OpenPanel(int code)
    {
        if (!mdi) {
            Open(shell::ProgramWindows({reports::RegisterReportWindows})).resize(1000, 760);
            mdi->show();
            mdi->MenuEntry(QStringLiteral("mnuReport_0"))->trigger();
        }
        auto *window = qobject_cast<reports::frmTeachersReports0 *>(
            mdi->ChildWindow(QStringLiteral("frmTeachersReports0")));
        reportwintest::PickReport(db(), window, code);
        Click(window, QStringLiteral("cmdCloseMainFilters"));
        Click(window, QStringLiteral("cmdContinue"));
        Click(window, QStringLiteral("cmdOtherFilters"));
        // Streams the message transcript on failure, since a refused step usually leaves a message
        // explaining why the panel did not open.
        EXPECT_TRUE(Shown(window, QStringLiteral("sspOtherFilters504")))
            << answers.Transcript().toStdString();
        return window;
    }

    static void Click(QWidget *window, const QString &name) { reportwintest::Click(window, name); }

    static bool Shown(QWidget *window, const QString &name)
    {
        return !Find<QWidget>(window, name)->isHidden();
    }

    static QComboBox *Combo(QWidget *window, const char *name)
    {
        return Find<QComboBox>(window, QString::fromLatin1(name));
    }

    static QSpinBox *Spin(QWidget *window, const char *name)
    {
        return Find<QSpinBox>(window, QString::fromLatin1(name));
    }

    static QCheckBox *Check(QWidget *window, const char *name)
    {
        return Find<QCheckBox>(window, QString::fromLatin1(name));
    }
};

TEST_F(PayPanelTest, ClosingChecks)
{
    struct Case {
        int code;
        int yearFrom, yearTo;
        // termFrom and termTo are item data looked up with findData, not combo indexes.
        int termFrom, termTo; // item data
        const char *message;  // nullptr: the panel closes
    };
    // Report 505 refuses reversed years, while 504 accepts them. Report 508 refuses a later start
    // term in the same year, and 509 accepts one when the years run forward.
    const Case cases[] = {
        {505, 2024, 2023, 1, 1, "Λανθασμένο Έτος. Παρακαλώ διορθώστε."},
        {504, 2024, 2023, 1, 1, nullptr},
        {508, 2024, 2024, 5, 3, "Λανθασμένη Περίοδος. Παρακαλώ διορθώστε."},
        {508, 2024, 2024, 3, 5, nullptr},
        {509, 2023, 2024, 5, 3, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        reports::frmTeachersReports0 *window = OpenPanel(c.code);
        Spin(window, "mhYearFrom")->setValue(c.yearFrom);
        Spin(window, "mhYearTo")->setValue(c.yearTo);
        Combo(window, "cmbPayTermFrom")
            ->setCurrentIndex(Combo(window, "cmbPayTermFrom")->findData(c.termFrom));
        Combo(window, "cmbPayTermTo")
            ->setCurrentIndex(Combo(window, "cmbPayTermTo")->findData(c.termTo));
        answers.Clear();
        Click(window, QStringLiteral("cmdCloseOtherFilters504"));
        if (c.message) {
            ASSERT_EQ(answers.messages().size(), 1u);
            EXPECT_EQ(answers.messages().front().text, QString::fromUtf8(c.message));
            EXPECT_EQ(answers.messages().front().icon, shell::MessageIcon::Warning);
            EXPECT_TRUE(Shown(window, QStringLiteral("sspOtherFilters504")));
            // Makes both years equal and moves the end term to index 11, then closes again, so
            // both branches end with the panel hidden.
            Spin(window, "mhYearTo")->setValue(c.yearFrom);
            Combo(window, "cmbPayTermTo")->setCurrentIndex(11);
            Click(window, QStringLiteral("cmdCloseOtherFilters504"));
        } else {
            EXPECT_TRUE(answers.messages().empty()) << answers.Transcript().toStdString();
        }
        EXPECT_FALSE(Shown(window, QStringLiteral("sspOtherFilters504")));
    }
}

TEST_F(PayPanelTest, LeaveBookFiles)
{
    reports::frmTeachersReports0 *window = OpenPanel(517);
    // This leave-book option pins the start term to index 0 and disables it. It hides the end
    // term, end year and extra view, and makes the end year follow the start year.
    Find<QRadioButton>(window, QStringLiteral("ob517XML_1"))->setChecked(true);
    auto *from = Combo(window, "cmbPayTermFrom");
    EXPECT_EQ(from->currentIndex(), 0);
    EXPECT_FALSE(from->isEnabled());
    for (const char *name : {"cmbPayTermTo", "mhYearTo", "cmbViewExtra", "lbViewExtra"})
        EXPECT_FALSE(Shown(window, QString::fromLatin1(name))) << name;
    Spin(window, "mhYearFrom")->setValue(2023);
    EXPECT_EQ(Spin(window, "mhYearTo")->value(), 2023);
    EXPECT_EQ(Find<QAbstractButton>(window, QStringLiteral("cmdFile"))->text(),
              QStringLiteral("XML [EΑ]"));

    auto *days = Check(window, "chkUseDaysReceivedFromDaysRight");
    // The days checkbox refuses to be checked while chkUseValuesFromPay is off.
    days->setChecked(true);
    EXPECT_FALSE(days->isChecked());
    for (const char *name : {"chkAddIkaDaysFromOther", "chkAddBaseAmntFromOther", "chkAddComments"})
        Check(window, name)->setChecked(true);
    // Checking chkUseValuesFromPay clears and disables the three add-from-other boxes, enables the
    // start term and lets the days box be checked.
    Check(window, "chkUseValuesFromPay")->setChecked(true);
    for (const char *name :
         {"chkAddIkaDaysFromOther", "chkAddBaseAmntFromOther", "chkAddComments"}) {
        EXPECT_FALSE(Check(window, name)->isChecked()) << name;
        EXPECT_FALSE(Check(window, name)->isEnabled()) << name;
    }
    EXPECT_TRUE(from->isEnabled());
    days->setChecked(true);
    EXPECT_TRUE(days->isChecked());

    Find<QRadioButton>(window, QStringLiteral("ob517XML_2"))->setChecked(true);
    // Under option 2 the end term follows the start term, here to index 4.
    from->setCurrentIndex(4);
    EXPECT_EQ(Combo(window, "cmbPayTermTo")->currentIndex(), 4);
    EXPECT_FALSE(Shown(window, QStringLiteral("fraWTOHolidayProtocol")));
    // The holiday protocol frame appears only once chkWTOHolidayCor is checked.
    Check(window, "chkWTOHolidayCor")->setChecked(true);
    EXPECT_TRUE(Shown(window, QStringLiteral("fraWTOHolidayProtocol")));
    EXPECT_EQ(Find<QAbstractButton>(window, QStringLiteral("cmdFile"))->text(),
              QStringLiteral("XML [Holiday]"));
    Find<QRadioButton>(window, QStringLiteral("ob517XML_0"))->setChecked(true);
    EXPECT_EQ(Find<QAbstractButton>(window, QStringLiteral("cmdFile"))->text(),
              QStringLiteral("Αρχείο"));
}

TEST_F(PayPanelTest, FundContributionTerms)
{
    reports::frmTeachersReports0 *window = OpenPanel(510);
    auto *from = Combo(window, "cmbPayTermFrom");
    auto *to = Combo(window, "cmbPayTermTo");
    // For report 510 choosing term data 14 as the end pulls the start to 14 and shows the month
    // combo with its prompt. Choosing data 3 as the start pulls the end back to 3 and hides that
    // combo.
    to->setCurrentIndex(to->findData(14));
    EXPECT_EQ(from->currentData().toInt(), 14);
    EXPECT_TRUE(Shown(window, QStringLiteral("cmbPayMonths")));
    EXPECT_EQ(Combo(window, "cmbPayMonths")->currentText(),
              QStringLiteral("Παρακαλώ επιλέξτε Μήνα Εμφάνισης"));
    EXPECT_EQ(Combo(window, "cmbViewExtra")->currentText(), QStringLiteral("Όχι"));
    from->setCurrentIndex(from->findData(3));
    EXPECT_EQ(to->currentData().toInt(), 3);
    EXPECT_FALSE(Shown(window, QStringLiteral("cmbPayMonths")));

    // The funds chosen make the button bold, and the run goes on past the fund check.
    Click(window, QStringLiteral("cmdCloseOtherFilters504"));
    EXPECT_FALSE(Find<QWidget>(window, QStringLiteral("cmdOtherFilters"))->font().bold());
    Click(window, QStringLiteral("cmdOtherFilters"));
    auto *funds = Find<QListWidget>(window, QStringLiteral("lstSystemPayOut"));
    // At least two funds are needed because row 1 is the one ticked.
    ASSERT_GT(funds->count(), 1);
    funds->item(1)->setCheckState(Qt::Checked);
    Click(window, QStringLiteral("cmdCloseOtherFilters504"));
    EXPECT_TRUE(Find<QWidget>(window, QStringLiteral("cmdOtherFilters"))->font().bold());
    answers.Clear();
    // Getting only the "not yet available" message shows the run went past the fund check.
    Click(window, QStringLiteral("cmdShow"));
    ASSERT_EQ(answers.messages().size(), 1u);
    EXPECT_EQ(answers.messages().front().text,
              QStringLiteral("Η εκτύπωση αυτή δεν είναι ακόμη διαθέσιμη."));
}

TEST_F(PayPanelTest, ExtraPayTermsChosen)
{
    reports::frmTeachersReports0 *window = OpenPanel(504);
    auto *marker = Find<QLabel>(window, QStringLiteral("lbSelectExtra"));
    ASSERT_TRUE(Shown(window, QStringLiteral("lbSelectExtra")));
    EXPECT_EQ(marker->text(), QStringLiteral("Επιλογή >>"));
    // A release alone, without a press, is enough to toggle the marker label.
    QMouseEvent click(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(marker, &click);
    EXPECT_EQ(marker->text(), QStringLiteral("Επιλογή [-]"));
    EXPECT_TRUE(Shown(window, QStringLiteral("fraPayTerms")));
    auto *terms = Find<QListWidget>(window, QStringLiteral("lstPayTerms"));
    ASSERT_GE(terms->count(), 3);
    for (int i = 0; i < 3; ++i)
        terms->item(i)->setCheckState(Qt::Checked);
    Click(window, QStringLiteral("cmdClosePayTerms"));
    // After closing, the label shows how many terms are ticked: three here.
    EXPECT_EQ(marker->text(), QStringLiteral("Επιλογή [3]"));
    EXPECT_FALSE(Shown(window, QStringLiteral("fraPayTerms")));
    Combo(window, "cmbViewExtra")->setCurrentIndex(1);
    // Choosing index 1 of the extra-view combo hides the marker label.
    EXPECT_FALSE(Shown(window, QStringLiteral("lbSelectExtra")));

    // An input entered selects its whole text.
    QSpinBox *year = Spin(window, "mhYearFrom");
    QFocusEvent enter(QEvent::FocusIn);
    QApplication::sendEvent(year, &enter);
    // The spin box's inner line edit must select its whole text on focus-in, so the selection
    // equals the value.
    EXPECT_EQ(year->findChild<QLineEdit *>()->selectedText(), QString::number(year->value()));
}

TEST_F(PayPanelTest, ScreenshotOfTheFundPanel)
{
    if (!fixtures::GrabsWanted())
        GTEST_SKIP() << "RAVELT_SCREENSHOT_DIR is not set";
    reports::frmTeachersReports0 *window = OpenPanel(510);
    // Ticks a fund first, so the image shows the panel with a choice made.
    Find<QListWidget>(window, QStringLiteral("lstSystemPayOut"))
        ->item(0)
        ->setCheckState(Qt::Checked);
    EXPECT_TRUE(fixtures::GrabWindow(window, QStringLiteral("frmTeachersReports0_pay_510")));
}

} // namespace
