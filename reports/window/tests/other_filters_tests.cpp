/*
 * Checks the "other filters" panels of frmTeachersReports0. The fixture pins the window clock so
 * date defaults are fixed. OpenPanel picks a report, continues and opens its panel; several report
 * codes share one panel. The tests cover the close-time checks with their warnings and focus, how
 * the file radio buttons fill and lock the date fields, the period and frequency combos, a
 * frequency change refused while the database is held elsewhere, a menu entry that preselects a
 * file option, and screenshots of each panel.
 */
#include "reports/window/frm_teachers_reports0.h"
#include "reports/window/tests/report_choice.h"
#include "reports/window/windows.h"
#include "shell/controls/date_box.h"
#include "shell/window_registry.h"
#include "testing/held_elsewhere.h"
#include "testing/shell/mdi_fixture.h"
#include "testing/window_grab.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QRadioButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <functional>

namespace {

using shelltest::Find;

class OtherFiltersTest : public shelltest::MdiTest {
protected:
    reports::frmTeachersReports0 *Window()
    {
        // Builds the shell only on the first call of a test; later calls just look the child
        // window up again.
        if (!mdi) {
            Open(shell::ProgramWindows({reports::RegisterReportWindows})).resize(1000, 760);
            mdi->show();
            mdi->MenuEntry(QStringLiteral("mnuReport_0"))->trigger();
        }
        auto *window = qobject_cast<reports::frmTeachersReports0 *>(
            mdi->ChildWindow(QStringLiteral("frmTeachersReports0")));
        // Pins the window clock on every fetch, so defaults taken from today always come from the
        // same day. The date texts expected below assume that day.
        window->SetClock([] { return QDate(2025, 12, 31); });
        return window;
    }

    // Unlike the list tests, this leaves the main filters open. Callers close them with
    // cmdCloseMainFilters before picking the next report.
    reports::frmTeachersReports0 *OpenPanel(int code)
    {
        reports::frmTeachersReports0 *window = Window();
        reportwintest::PickReport(db(), window, code);
        Click(window, QStringLiteral("cmdContinue"));
        Click(window, QStringLiteral("cmdOtherFilters"));
        return window;
    }

    static void Click(QWidget *window, const QString &name) { reportwintest::Click(window, name); }

    static shell::DateBox *Date(QWidget *window, const char *name)
    {
        return Find<shell::DateBox>(window, QString::fromLatin1(name));
    }

    static bool Shown(QWidget *window, const QString &name)
    {
        return !Find<QWidget>(window, name)->isHidden();
    }
};

TEST_F(OtherFiltersTest, ClosingChecks)
{
    using Change = std::function<void(QWidget *)>;
    // panel is the suffix shared by the panel and its close button, which need not equal the code:
    // 704 uses panel 703. focus names the widget expected to hold focus after the warning.
    struct Case {
        const char *name;
        int code;
        const char *panel;
        Change change;
        const char *message; // nullptr: the panel closes
        const char *focus;
    };
    // The pairs show which checks apply to which report. An empty end hour date closes report
    // 400's panel. An empty expiry end is refused for 704 but accepted for 703. For 720,
    // declaration type 2, or type 3 repeating type 2, needs a pause date.
    const Case cases[] = {
        {"hours the wrong way round", 400, "400",
         [](QWidget *w) {
             Date(w, "mhDateFrom")->setText(QStringLiteral("15/03/2025"));
             Date(w, "mhDateTo")->setText(QStringLiteral("14/03/2025"));
         },
         "Λανθασμένη Ημ/νία. Παρακαλώ διορθώστε.", "mhDateFrom"},
        {"hours without an end", 400, "400",
         [](QWidget *w) {
             Date(w, "mhDateFrom")->setText(QStringLiteral("15/03/2025"));
             Date(w, "mhDateTo")->clear();
         },
         nullptr, nullptr},
        {"704 without an end", 704, "703", [](QWidget *w) { Date(w, "mhExpireDateTo")->clear(); },
         "Πρέπει να συμπληρώσετε τις Ημ/νίες Από - Έως", "mhExpireDateFrom"},
        {"703 has no dates to check", 703, "703",
         [](QWidget *w) { Date(w, "mhExpireDateTo")->clear(); }, nullptr, nullptr},
        {"720 extraordinary without a pause date", 720, "720",
         [](QWidget *w) {
             Date(w, "mhPauseDate")->clear();
             auto *type = Find<QComboBox>(w, QStringLiteral("cmbAPD_Type"));
             type->setCurrentIndex(type->findData(2));
         },
         "Πρέπει να συμπληρώσετε την Ημ/νία Παύσης Εργασιών.", "mhPauseDate"},
        {"720 resubmission without its type", 720, "720",
         [](QWidget *w) {
             Date(w, "mhPauseDate")->clear();
             auto *type = Find<QComboBox>(w, QStringLiteral("cmbAPD_Type"));
             type->setCurrentIndex(type->findData(3));
         },
         "Πρέπει να επιλέξετε τον τύπο της δήλωσης που θα επανυποβάλετε.", "cmbAPD_Repeat_Type"},
        {"720 resubmission of an extraordinary one", 720, "720",
         [](QWidget *w) {
             Date(w, "mhPauseDate")->clear();
             auto *type = Find<QComboBox>(w, QStringLiteral("cmbAPD_Type"));
             type->setCurrentIndex(type->findData(3));
             auto *repeat = Find<QComboBox>(w, QStringLiteral("cmbAPD_Repeat_Type"));
             repeat->setCurrentIndex(repeat->findData(2));
         },
         "Πρέπει να συμπληρώσετε την Ημ/νία Παύσης Εργασιών.", "mhPauseDate"},
        {"720 ordinary", 720, "720", [](QWidget *) {}, nullptr, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        reports::frmTeachersReports0 *window = OpenPanel(c.code);
        const QString panel = QStringLiteral("sspOtherFilters") + QString::fromLatin1(c.panel);
        ASSERT_TRUE(Shown(window, panel));
        EXPECT_FALSE(Shown(window, QStringLiteral("cmdShow")));
        c.change(window);
        // Drops messages from opening and editing, so only what the close produces is counted.
        answers.Clear();
        Click(window, QStringLiteral("cmdCloseOtherFilters") + QString::fromLatin1(c.panel));
        if (!c.message) {
            EXPECT_TRUE(answers.messages().empty()) << answers.Transcript().toStdString();
            EXPECT_FALSE(Shown(window, panel));
            EXPECT_TRUE(Shown(window, QStringLiteral("cmdShow")));
        } else {
            ASSERT_EQ(answers.messages().size(), 1u);
            EXPECT_EQ(answers.messages().front().icon, shell::MessageIcon::Warning);
            EXPECT_EQ(answers.messages().front().text, QString::fromUtf8(c.message));
            EXPECT_TRUE(Shown(window, panel));
            // When the application has no focus widget at all, as with an inactive test window,
            // both sides are false and the check passes. Otherwise the named widget must hold
            // focus.
            EXPECT_EQ(Find<QWidget>(window, QString::fromLatin1(c.focus))->hasFocus(),
                      QApplication::focusWidget() != nullptr)
                << c.focus;
            // Put right and close, so the next report starts from the filter panel.
            Date(window, "mhDateTo")->clear();
            Date(window, "mhExpireDateTo")->setText(QStringLiteral("31/12/2025"));
            Date(window, "mhPauseDate")->setText(QStringLiteral("01/05/2025"));
            auto *repeat = Find<QComboBox>(window, QStringLiteral("cmbAPD_Repeat_Type"));
            repeat->setCurrentIndex(1);
            Click(window, QStringLiteral("cmdCloseOtherFilters") + QString::fromLatin1(c.panel));
            EXPECT_FALSE(Shown(window, panel));
        }
        // Closing the main filters leaves the window ready for the next case's PickReport.
        Click(window, QStringLiteral("cmdCloseMainFilters"));
    }
}

TEST_F(OtherFiltersTest, FileOptionsOfTheContracts)
{
    reports::frmTeachersReports0 *window = OpenPanel(200);
    // The seven date fields outside the WTO pair, which the file options below empty and lock or
    // free together.
    const char *const others[] = {"mhStartDateFrom", "mhStartDateTo", "mhExpireDateFrom",
                                  "mhExpireDateTo",  "mhWSCDate",     "mhWtowFrom",
                                  "mhWtowTo"};
    // The WTO file option fills both WTO dates with the day after the pinned clock and leaves them
    // editable. It empties and locks the seven other dates and renames the file button.
    Find<QRadioButton>(window, QStringLiteral("obXML_4"))->setChecked(true);
    for (const char *name : {"mhWTOFrom", "mhWTOTo"}) {
        EXPECT_EQ(Date(window, name)->text(), QStringLiteral("01/01/2026")) << name;
        EXPECT_FALSE(Date(window, name)->isReadOnly()) << name;
    }
    for (const char *name : others) {
        EXPECT_TRUE(Date(window, name)->text().isEmpty()) << name;
        EXPECT_TRUE(Date(window, name)->isReadOnly()) << name;
    }
    EXPECT_EQ(Find<QAbstractButton>(window, QStringLiteral("cmdFile"))->text(),
              QStringLiteral("XML [WTO]"));

    Find<QRadioButton>(window, QStringLiteral("obXML_0"))->setChecked(true);
    // Option 0 puts the pinned clock day in the start-from date and empties the WTO dates again.
    EXPECT_EQ(Date(window, "mhStartDateFrom")->text(), QStringLiteral("31/12/2025"));
    EXPECT_TRUE(Date(window, "mhWTOFrom")->text().isEmpty());

    // Option 5 reverses option 4's locking but leaves every date empty, and the file button gets
    // its generic caption back.
    Find<QRadioButton>(window, QStringLiteral("obXML_5"))->setChecked(true);
    for (const char *name : others) {
        EXPECT_TRUE(Date(window, name)->text().isEmpty()) << name;
        EXPECT_FALSE(Date(window, name)->isReadOnly()) << name;
    }
    for (const char *name : {"mhWTOFrom", "mhWTOTo"}) {
        EXPECT_TRUE(Date(window, name)->text().isEmpty()) << name;
        EXPECT_TRUE(Date(window, name)->isReadOnly()) << name;
    }
    EXPECT_EQ(Find<QAbstractButton>(window, QStringLiteral("cmdFile"))->text(),
              QStringLiteral("Αρχείο"));
}

TEST_F(OtherFiltersTest, PeriodsOfTheDeclarations)
{
    // 524 is declared from 2019 on, also when typed.
    reports::frmTeachersReports0 *window = OpenPanel(524);
    auto *year = Find<QSpinBox>(window, QStringLiteral("mhFMY_Year"));
    // A value set directly is only corrected to 2019 when focus leaves the spin box, as after
    // typing, so a FocusOut is sent by hand.
    year->setValue(2018);
    QFocusEvent leave(QEvent::FocusOut);
    QApplication::sendEvent(year, &leave);
    EXPECT_EQ(year->value(), 2019);
    Click(window, QStringLiteral("cmdCloseOtherFilters513"));
    Click(window, QStringLiteral("cmdCloseMainFilters"));

    // 518 opens on the quarters.
    window = OpenPanel(518);
    EXPECT_EQ(Find<QComboBox>(window, QStringLiteral("cmbAPD_Freq"))->currentText(),
              QStringLiteral("Τρίμηνο"));
    // The same window is reused for each report, so this combo pointer stays valid for the 720
    // checks further down.
    auto *period = Find<QComboBox>(window, QStringLiteral("cmbAPD_Month"));
    ASSERT_EQ(period->count(), 4);
    EXPECT_EQ(period->currentText(), QStringLiteral("1ο Τρίμηνο (Ιανουάριος - Μάρτιος)"));
    // Report 518 hides the declaration-type combo; the 720 check below expects it shown again.
    EXPECT_FALSE(Shown(window, QStringLiteral("cmbAPD_Type")));
    Click(window, QStringLiteral("cmdCloseOtherFilters720"));
    Click(window, QStringLiteral("cmdCloseMainFilters"));

    // 720 by the month of the working date, its declaration type shown again after 518.
    window = OpenPanel(720);
    EXPECT_TRUE(Shown(window, QStringLiteral("cmbAPD_Type")));
    EXPECT_TRUE(Shown(window, QStringLiteral("Label5")));
    auto *frequency = Find<QComboBox>(window, QStringLiteral("cmbAPD_Freq"));
    // Moving to index 1 and back makes sure the change to index 0 is seen as a change. Index 0
    // then lists twelve months with the first selected.
    frequency->setCurrentIndex(1);
    frequency->setCurrentIndex(0);
    EXPECT_EQ(period->count(), 12);
    EXPECT_EQ(period->currentText(), QStringLiteral("Ιανουάριος"));
}

// The declaration's months asked for while another workstation holds the file: the frequency
// goes back to the quarters the period list holds, told once.
TEST_F(OtherFiltersTest, AFrequencyChosenUnderAHoldKeepsThePeriodsItIsOf)
{
    reports::frmTeachersReports0 *window = OpenPanel(518);
    auto *frequency = Find<QComboBox>(window, QStringLiteral("cmbAPD_Freq"));
    auto *period = Find<QComboBox>(window, QStringLiteral("cmbAPD_Month"));
    ASSERT_EQ(frequency->currentText(), QStringLiteral("Τρίμηνο"));
    // A short busy timeout makes the query blocked by the hold give up quickly instead of stalling
    // the test.
    db().SetBusyTimeout(50);
    answers.Clear();
    {
        // The exclusive hold lasts only for this block, so it is released before the assertions
        // and later database use.
        const fixtures::HeldElsewhere hold(db().path(), fixtures::ExclusiveHold());
        frequency->setCurrentIndex(0);
    }
    ASSERT_EQ(answers.messages().size(), 1u) << answers.Transcript().toStdString();
    EXPECT_EQ(answers.messages().front().text, fixtures::BusyText());
    // The refused change is undone: the frequency stays on quarters and the period list keeps its
    // four quarters.
    EXPECT_EQ(frequency->currentText(), QStringLiteral("Τρίμηνο"));
    ASSERT_EQ(period->count(), 4);
    EXPECT_EQ(period->currentText(), QStringLiteral("1ο Τρίμηνο (Ιανουάριος - Μάρτιος)"));
}

TEST_F(OtherFiltersTest, LabourRegistryEntryOpensTheFileOption)
{
    // The first call builds the shell and pins the clock before the menu entry fills any date, so
    // the WTO dates come from the pinned day.
    Window();
    mdi->MenuEntry(QStringLiteral("SepeFile_7"))->trigger();
    // Fetched again to check what the menu entry did to the same child window.
    reports::frmTeachersReports0 *window = Window();
    EXPECT_EQ(window->ReportCode(), 200);
    EXPECT_TRUE(Shown(window, QStringLiteral("sspOtherFilters703")));
    EXPECT_TRUE(Find<QRadioButton>(window, QStringLiteral("obXML_4"))->isChecked());
    EXPECT_EQ(Date(window, "mhWTOFrom")->text(), QStringLiteral("01/01/2026"));
    EXPECT_EQ(Date(window, "mhWTOTo")->text(), QStringLiteral("01/01/2026"));
}

TEST_F(OtherFiltersTest, ScreenshotOfThePanels)
{
    if (!fixtures::GrabsWanted())
        GTEST_SKIP() << "RAVELT_SCREENSHOT_DIR is not set";
    for (int code : {200, 514, 712, 720}) {
        reports::frmTeachersReports0 *window = OpenPanel(code);
        EXPECT_TRUE(
            fixtures::GrabWindow(window, QStringLiteral("frmTeachersReports0_other_%1").arg(code)));
        // Each code shows a different panel, so every visible panel whose name starts with
        // sspOtherFilters is found and closed through its own close button before the main filters
        // close.
        for (QGroupBox *panel : window->findChildren<QGroupBox *>())
            if (panel->objectName().startsWith(QStringLiteral("sspOtherFilters")) &&
                !panel->isHidden())
                for (QAbstractButton *close : panel->findChildren<QAbstractButton *>())
                    if (close->objectName().startsWith(QStringLiteral("cmdCloseOtherFilters")))
                        close->click();
        Click(window, QStringLiteral("cmdCloseMainFilters"));
    }
}

} // namespace
