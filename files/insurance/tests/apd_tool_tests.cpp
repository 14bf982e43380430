/*
 * Drives the APD export window through the ApdTest helpers: Tools() opens the window for the
 * current context, Choose, Tick and Click act on named controls, and answers both records the
 * message boxes and dialogs raised and supplies replies to them. The table-driven test runs each
 * rule case in a freshly opened window, acts, presses cmdShow, and then inspects the controls,
 * context.ToolParams (the eleven-slot filter array) and the recorded boxes. The other tests cover
 * a database held by another connection, a refused warning, the opening state, the enabled print
 * button, the main window's menu entry and clipped texts in the January layout.
 */
#include "apd_fixture.h"

#include "shell/controls/date_box.h"
#include "shell/controls/locale_inputs.h"
#include "shell/user_rights.h"
#include "testing/held_elsewhere.h"
#include "testing/window_grab.h"

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <functional>

namespace apdtest {

// Empty subclass so these tests get their own suite name while sharing every helper of ApdTest.
class ApdToolTest : public ApdTest {};

namespace {

using Step = std::function<void(ApdToolTest &)>;

// One row of the rule table: the work date the window opens with, the clerk's actions, the
// expectations on controls and filter array, and what the print button must produce.
struct RuleCase {
    const char *name;
    QDate workDate;
    Step steps;          // what the clerk does
    Step check;          // what the window then holds
    const char *message; // the text of the last box the print button raised ("" none)
    bool printed;        // the covering form opened
};

// Reads slot i of the filter array as text; i must lie in 0..10, and it is widened to size_t only
// for std::array's subscript.
QString Position(const std::array<QVariant, 11> &params, int i)
{
    return params[std::size_t(i)].toString();
}

} // namespace

TEST_F(ApdToolTest, OptionRulesDriveTheRealWindow)
{
    const RuleCase cases[] = {
        {"PayPeriodForcesSupplementaryAndLocksIt", QDate(2025, 3, 31),
         [](ApdToolTest &t) { t.Choose("cmbAPD_Freq", 1); },
         [](ApdToolTest &t) {
             // Frequency index 1 moves the type list to its supplementary entry and disables it,
             // and the period label is renamed.
             EXPECT_EQ(t.Control<QComboBox>("cmbAPD_Type")->currentText(),
                       QStringLiteral("04 - Συμπληρωματική"));
             EXPECT_FALSE(t.Control<QComboBox>("cmbAPD_Type")->isEnabled());
             EXPECT_EQ(t.Control<QLabel>("lbAPD_MHNAS")->text(), QStringLiteral("Περίοδος / Έτος"));
             // January chosen with its Christmas box ticked but hidden: W2 is asked.
             EXPECT_TRUE(t.Control<QCheckBox>("chkIncludeDX")->isHidden());
             // Slot 8 is 1 here and 0 in the unticked December row below, even though the box is
             // hidden in this row.
             EXPECT_EQ(Position(t.context.ToolParams, 8), QStringLiteral("1"));
         },
         "Έχετε επιλέξει να συμπεριληφθούν στην ΑΠΔ Ιανουαρίου", true},
        {"MonthFrequencyAgainSelectsNormal", QDate(2025, 3, 31),
         [](ApdToolTest &t) {
             t.Choose("cmbAPD_Freq", 1);
             // Going back to index 0 must undo what index 1 forced: the type returns to data 1 and
             // is enabled again, and the month list returns to data 3, which matches the work
             // date's month in this row.
             t.Choose("cmbAPD_Freq", 0);
         },
         [](ApdToolTest &t) {
             EXPECT_EQ(t.Control<QComboBox>("cmbAPD_Type")->currentData().toInt(), 1);
             EXPECT_TRUE(t.Control<QComboBox>("cmbAPD_Type")->isEnabled());
             EXPECT_EQ(t.Control<QComboBox>("cmbAPD_Month")->currentData().toInt(), 3);
             EXPECT_EQ(Position(t.context.ToolParams, 0), QStringLiteral("1"));
         },
         "", true},
        {"EasterBonusNeedsADisplayMonth", QDate(2025, 3, 31),
         [](ApdToolTest &t) {
             // Month index 12 lies past the twelve entries the list shows at opening, so frequency
             // index 1 is chosen first to make that entry exist.
             t.Choose("cmbAPD_Freq", 1);
             t.Choose("cmbAPD_Month", 12); // term 13
         },
         [](ApdToolTest &t) {
             EXPECT_FALSE(t.Control<QComboBox>("cmbPayMonths")->isHidden());
             // Slot 0 stays null here, while accepted runs such as the previous row fill it, so a
             // refused print hands no options on.
             EXPECT_TRUE(t.context.ToolParams[0].isNull());
         },
         "Πρέπει να επιλέξετε και Μήνα Εμφάνισης.", false},
        {"EasterBonusOfMay2020AsksW6", QDate(2020, 3, 31),
         [](ApdToolTest &t) {
             t.Choose("cmbAPD_Freq", 1);
             t.Choose("cmbAPD_Month", 12);
             // With display month index 5 chosen the print goes through, and slot 6 then reads 5.
             t.Choose("cmbPayMonths", 5);
         },
         [](ApdToolTest &t) { EXPECT_EQ(Position(t.context.ToolParams, 6), QStringLiteral("5")); },
         "(με διακριτό Τύπο Αποδοχών 123).", true},
        {"JanuaryBoxesExcludeEachOther", QDate(2025, 1, 31),
         [](ApdToolTest &t) { t.Tick("chkIncludeDXAnastolis", true); },
         [](ApdToolTest &t) {
             // Ticking the suspension box clears chkIncludeDX and paints its text pure red (255,
             // 0, 0); the ticks that follow show the exclusion works in both directions.
             EXPECT_FALSE(t.Control<QCheckBox>("chkIncludeDX")->isChecked());
             EXPECT_EQ(t.Control<QCheckBox>("chkIncludeDX")->palette().color(QPalette::WindowText),
                       QColor(255, 0, 0));
             t.Tick("chkIncludeDX", true);
             EXPECT_FALSE(t.Control<QCheckBox>("chkIncludeDXAnastolis")->isChecked());
             t.Tick("chkIncludeDXAnastolis", true);
         },
         "MΟΝΟ το Δώρο Χριστουγέννων Αναστολής", true},
        {"DecemberUntickedAsksW1", QDate(2024, 12, 31), [](ApdToolTest &) {},
         [](ApdToolTest &t) {
             // In December the box stays visible, unlike the hidden one in the first row, and left
             // unticked it makes slot 8 read 0.
             EXPECT_FALSE(t.Control<QCheckBox>("chkIncludeDX")->isHidden());
             EXPECT_EQ(Position(t.context.ToolParams, 8), QStringLiteral("0"));
         },
         "MHN συμπεριληφθεί στην ΑΠΔ Δεκεμβρίου", true},
        {"May2021TickedAsksW5", QDate(2021, 5, 31), [](ApdToolTest &) {},
         [](ApdToolTest &t) { EXPECT_TRUE(t.Control<QCheckBox>("chkIncludeDX")->isChecked()); },
         "ΑΝ ΕΧΕΤΕ ΕΡΓΑΖΟΜΕΝΟΥΣ ΜΕ ΑΝΑΣΤΟΛΗ", true},
        {"May2022TickedAsksNothing", QDate(2022, 5, 31), [](ApdToolTest &) {},
         [](ApdToolTest &t) {
             // A ticked May box in this year raises no box at all, and slot 2 carries the year of
             // the work date.
             EXPECT_EQ(Position(t.context.ToolParams, 2), QStringLiteral("2022"));
         },
         "", true},
        {"ResubmissionOfAnExtraordinaryNeedsTheDate", QDate(2025, 3, 31),
         [](ApdToolTest &t) {
             // Type index 2 together with repeat type index 2 makes the pause date required; left
             // empty, the print is refused and slot 4 stays null.
             t.Choose("cmbAPD_Type", 2);
             t.Choose("cmbAPD_Repeat_Type", 2);
         },
         [](ApdToolTest &t) {
             EXPECT_FALSE(t.Control<QWidget>("mhPauseDate")->isHidden());
             EXPECT_TRUE(t.context.ToolParams[4].isNull());
         },
         "Πρέπει να συμπληρώσετε την Ημ/νία Παύσης Εργασιών.", false},
        {"ResubmissionWithTheDateFillsPositions4And5", QDate(2025, 3, 31),
         [](ApdToolTest &t) {
             t.Choose("cmbAPD_Type", 2);
             t.Choose("cmbAPD_Repeat_Type", 2);
             t.Control<shell::DateBox>("mhPauseDate")->SetDate(QDate(2025, 3, 15));
         },
         [](ApdToolTest &t) {
             // With the date filled the print goes through: slot 4 holds it as a QDate, slot 5
             // matches the repeat type index 2 and slot 3 the work date's month.
             EXPECT_EQ(t.context.ToolParams[4].toDate(), QDate(2025, 3, 15));
             EXPECT_EQ(Position(t.context.ToolParams, 5), QStringLiteral("2"));
             EXPECT_EQ(Position(t.context.ToolParams, 3), QStringLiteral("3"));
         },
         "", true},
        {"ResubmissionWithoutItsTypeIsRefused", QDate(2025, 3, 31),
         [](ApdToolTest &t) { t.Choose("cmbAPD_Type", 2); }, [](ApdToolTest &) {},
         "Πρέπει να επιλέξετε τον τύπο της δήλωσης που θα επανυποβάλετε.", false},
        {"TekaSetsPosition10", QDate(2025, 3, 31),
         [](ApdToolTest &t) { t.Choose("cmbAPDType", 1); },
         [](ApdToolTest &t) {
             // Index 1 of cmbAPDType shows its info label, which is hidden at opening, and sets
             // slot 10 to 1.
             EXPECT_FALSE(t.Control<QLabel>("lbAPDTypeInfo")->isHidden());
             EXPECT_EQ(Position(t.context.ToolParams, 10), QStringLiteral("1"));
         },
         "", true},
        {"AuxiliaryBoxKeptUnderAnotherType", QDate(2025, 3, 31),
         [](ApdToolTest &t) {
             // Type index 3 shows chkShowOnlyAlternatives, and ticking it shows lbAdditionalInfo;
             // switching to type 0 hides both, yet slot 7 still reads 1, so the tick is kept and
             // handed on.
             t.Choose("cmbAPD_Type", 3);
             t.Tick("chkShowOnlyAlternatives", true);
             EXPECT_FALSE(t.Control<QLabel>("lbAdditionalInfo")->isHidden());
             t.Choose("cmbAPD_Type", 0);
         },
         [](ApdToolTest &t) {
             EXPECT_TRUE(t.Control<QLabel>("lbAdditionalInfo")->isHidden());
             EXPECT_TRUE(t.Control<QCheckBox>("chkShowOnlyAlternatives")->isHidden());
             EXPECT_EQ(Position(t.context.ToolParams, 7), QStringLiteral("1"));
         },
         "", true},
    };
    // Each case resets the work date, the filter array and the recorded answers before Tools()
    // opens the window, so no state carries over from the previous row.
    for (const RuleCase &c : cases) {
        SCOPED_TRACE(c.name);
        context.WorkDate = c.workDate;
        context.ToolParams.fill(QVariant());
        answers.Clear();
        Tools();
        c.steps(*this);
        // Cleared again so that only boxes raised from the print onwards are counted, not those
        // the steps triggered.
        answers.Clear();
        Click("cmdShow");
        // check runs before the boxes are read, so a box raised by actions inside check also
        // counts as the last one.
        c.check(*this);
        const auto &boxes = answers.messages();
        // A non-empty expected text must appear in the last box, and that box must carry the
        // window's title; an empty one demands that no box was raised at all.
        if (*c.message) {
            ASSERT_FALSE(boxes.empty());
            EXPECT_TRUE(boxes.back().text.contains(QString::fromUtf8(c.message)))
                << answers.Transcript().toStdString();
            EXPECT_EQ(boxes.back().title, QStringLiteral("Δημιουργία Αρχείου ΑΠΔ για το ΙΚΑ"));
        } else {
            EXPECT_TRUE(boxes.empty()) << answers.Transcript().toStdString();
        }
        // printed demands exactly one dialog; otherwise none may open.
        EXPECT_EQ(answers.dialogs().size(), c.printed ? 1u : 0u);
    }
}

// The frequency or the period chosen while another workstation holds the file: the list goes back
// to the entry whose periods and options the window shows, told once, nothing else changed.
TEST_F(ApdToolTest, AFrequencyOrAPeriodChosenUnderAHoldKeepsTheOptionsShown)
{
    context.WorkDate = QDate(2025, 3, 31);
    Tools();
    // Fingerprint of everything the options show: the text, entry count, enabled and hidden state
    // of the four lists, the checked and hidden state of both boxes, and the period label. Equal
    // fingerprints mean nothing visible changed.
    const auto shown = [this] {
        QStringList texts;
        for (const char *list : {"cmbAPD_Freq", "cmbAPD_Month", "cmbAPD_Type", "cmbPayMonths"}) {
            auto *combo = Control<QComboBox>(list);
            texts << combo->currentText() + QString::number(combo->count()) +
                         QString::number(combo->isEnabled()) + QString::number(combo->isHidden());
        }
        for (const char *box : {"chkIncludeDX", "chkIncludeDXAnastolis"})
            texts << QString::number(Control<QCheckBox>(box)->isChecked()) +
                         QString::number(Control<QCheckBox>(box)->isHidden());
        return texts.join(QLatin1Char('|')) + Control<QLabel>("lbAPD_MHNAS")->text();
    };
    struct Case {
        const char *list;
        int position;
        int before; // the frequency chosen first
    };
    // The first case moves the frequency from index 0 to 1; the second picks month index 12, which
    // exists only once frequency index 1 has been chosen.
    const Case cases[] = {{"cmbAPD_Freq", 1, 0}, {"cmbAPD_Month", 12, 1}};
    // A short busy timeout keeps the wait on the held database brief for each refused choice.
    db().SetBusyTimeout(50);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.list);
        // The starting frequency is chosen before the hold, so that choice succeeds and the
        // fingerprint reflects it.
        Choose("cmbAPD_Freq", c.before);
        const QString before = shown();
        answers.Clear();
        {
            // The exclusive hold lasts only for this block, so the database is free again for the
            // next case.
            const fixtures::HeldElsewhere hold(db().path(), fixtures::ExclusiveHold());
            Choose(c.list, c.position);
        }
        // Exactly one box with the busy text, plus an unchanged fingerprint: the list returns to
        // its previous entry without any further box.
        EXPECT_EQ(answers.messages().size(), 1u) << answers.Transcript().toStdString();
        EXPECT_EQ(answers.messages().back().text, fixtures::BusyText());
        EXPECT_EQ(shown(), before);
    }
}

TEST_F(ApdToolTest, ANoToAWarningStopsThePrint)
{
    // A December work date with the box unticked raises a warning, as the December row of the rule
    // table shows; the No answered here must keep the covering form closed.
    context.WorkDate = QDate(2024, 12, 31);
    Tools();
    answers.Answer(shell::Answer::No);
    Click("cmdShow");
    EXPECT_TRUE(answers.dialogs().empty());
    // The filter array already holds the new options.
    EXPECT_EQ(context.ToolParams[1].toInt(), 12);
}

TEST_F(ApdToolTest, TheWindowOpensAsTheRulesLeaveIt)
{
    // A January work date opens on the first month and the work year, with the box already ticked
    // under its December wording; the resubmission and teacher controls stay hidden.
    context.WorkDate = QDate(2025, 1, 31);
    insurance::frmTeachersTools &window = Tools();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Δημιουργία Αρχείου ΑΠΔ για το ΙΚΑ"));
    EXPECT_EQ(Control<QComboBox>("cmbAPDType")->currentText(), QStringLiteral("e-ΕΦΚΑ"));
    EXPECT_TRUE(Control<QLabel>("lbAPDTypeInfo")->isHidden());
    EXPECT_EQ(Control<QComboBox>("cmbAPD_Month")->count(), 12);
    EXPECT_EQ(Control<QComboBox>("cmbAPD_Month")->currentIndex(), 0);
    EXPECT_EQ(Control<shell::NumberInput>("mhAPD_Year")->Value(), 2025);
    EXPECT_TRUE(Control<QCheckBox>("chkIncludeDX")->isChecked());
    EXPECT_EQ(Control<QCheckBox>("chkIncludeDX")->text(),
              QStringLiteral("Προσθήκη και των Δ. Χρ. της περιόδου Δεκεμβρίου"));
    EXPECT_FALSE(Control<QCheckBox>("chkIncludeDXAnastolis")->isChecked());
    EXPECT_TRUE(Control<QCheckBox>("chkAMKA")->isChecked());
    EXPECT_FALSE(Control<QCheckBox>("chkOSYK")->isChecked());
    EXPECT_FALSE(Control<QCheckBox>("chkLockRecords")->isChecked());
    EXPECT_TRUE(Control<QWidget>("sspTeachers")->isHidden());
    EXPECT_TRUE(Control<QWidget>("mhPauseDate")->isHidden());
    EXPECT_TRUE(Control<QWidget>("cmbAPD_Repeat_Type")->isHidden());
    // No address of the deadlines is shipped: the link stays hidden until one is set.
    EXPECT_TRUE(Control<QLabel>("lbAPDInfo")->isHidden());
    // No rights keys are tied to this window's name.
    EXPECT_TRUE(shell::RightsKeysOfWindow(QStringLiteral("frmTeachersTools")).isEmpty());

    // With the machine value set, a newly opened window shows the info label; the value is removed
    // afterwards so later tests open without it.
    shelltest::SetMachineValue(QStringLiteral("ApdDeadlines"),
                               QStringLiteral("https://www.efka.gov.gr/apd.pdf"));
    Tools();
    EXPECT_FALSE(Control<QLabel>("lbAPDInfo")->isHidden());
    shelltest::RemoveMachineValue(QStringLiteral("ApdDeadlines"));
}

TEST_F(ApdToolTest, ThePrintNeedsTheCoveringFormDialog)
{
    // The flag given to Tools decides whether cmdShow is enabled; false leaves it disabled.
    Tools(false);
    EXPECT_FALSE(Control<QPushButton>("cmdShow")->isEnabled());
    Tools(true);
    EXPECT_TRUE(Control<QPushButton>("cmdShow")->isEnabled());
}

TEST_F(ApdToolTest, TheMainWindowOpensTheTool)
{
    // Opens the main window with the insurance windows registered, then looks up the menu entry
    // that must open the tool.
    shell::frmMdi &main = Open(shell::ProgramWindows({insurance::RegisterInsuranceWindows}));
    Bar(QStringLiteral("frmTeachersTools"));
    QAction *entry = main.MenuEntry(QStringLiteral("APD_Disk"));
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->isEnabled());
    QString opened;
    // The driver records the modal dialog's title and rejects it at once, so trigger() returns and
    // the list of opened dialogs holds only the tool.
    answers.Drive([&opened](QDialog &dialog) {
        opened = dialog.windowTitle();
        return int(QDialog::Rejected);
    });
    entry->trigger();
    EXPECT_EQ(answers.dialogs(), std::vector<QString>{QStringLiteral("frmTeachersTools")});
    EXPECT_EQ(opened, QStringLiteral("Δημιουργία Αρχείου ΑΠΔ για το ΙΚΑ"));
}

TEST_F(ApdToolTest, JanuaryShowsWholeGrab)
{
    context.WorkDate = QDate(2025, 1, 31);
    insurance::frmTeachersTools &window = Tools();
    // No control may show clipped text in the January layout; on failure the message lists the
    // clipped texts.
    EXPECT_TRUE(shelltest::ClippedTexts(window).isEmpty())
        << shelltest::ClippedTexts(window).join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(fixtures::GrabIfWanted(&window, QStringLiteral("frmTeachersTools_January")));
}

} // namespace apdtest
