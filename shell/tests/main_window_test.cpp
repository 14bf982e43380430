#include "testing/shell/mdi_fixture.h"

#include "common/lookups.h"
#include "platform/settings/settings.h"
#include "shell/program_files.h"
#include "shell/user_rights.h"
#include "shell/window_coordination.h"
#include "testing/held_elsewhere.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTest>
#include <QToolBar>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

using shelltest::MdiTest;

// One line per menu entry, depth first: name | caption | shortcut | shown | enabled.
QStringList MenuTree(const shell::frmMdi &mdi)
{
    QStringList lines;
    // A std::function, so that the lambda can call itself for submenus. Actions without an object
    // name are left out, along with their submenus.
    std::function<void(const QList<QAction *> &)> walk = [&](const QList<QAction *> &actions) {
        for (const QAction *action : actions) {
            if (action->objectName().isEmpty())
                continue;
            // A separator reads as "-" whatever its text; the shortcut is in its string form,
            // empty when there is none.
            lines << QStringLiteral("%1|%2|%3|%4|%5")
                         .arg(action->objectName(),
                              action->isSeparator() ? QStringLiteral("-") : action->text(),
                              action->shortcut().toString(),
                              action->isVisible() ? QStringLiteral("shown")
                                                  : QStringLiteral("hidden"),
                              action->isEnabled() ? QStringLiteral("on") : QStringLiteral("off"));
            if (action->menu())
                walk(action->menu()->actions());
        }
    };
    walk(mdi.menuBar()->actions());
    return lines;
}

QMdiSubWindow *FrameOf(const QWidget *window)
{
    // The QMdiSubWindow frame a child sits in, or null for a null child or one that has no such
    // frame.
    return window ? qobject_cast<QMdiSubWindow *>(window->parentWidget()) : nullptr;
}

struct MenuRow {
    const char *name;
    const char *caption;
    const char *shortcut;
    bool shown;
    bool enabled;
    // Such an entry reads as off when no window is registered.
    bool window; // opens a window of the registry
};

// The menus after the first activation, for a user without restrictions. A hidden entry reads
// as disabled.
const MenuRow kMenus[] = {
    {"mnuFiles", "Αρχεία", "", true, true, false},
    {"mnuFile_0", "Εργαζόμενοι", "", true, true, false},
    {"mnuTeachers_0", "Γενικά Στοιχεία", "", true, true, true},
    {"mnuTeachers_1", "Συμβάσεις", "F2", true, false, true},
    {"mnuTeachers_2", "Προσωπικές Παρατηρήσεις", "F3", true, false, true},
    {"mnuFile_2", "-", "", true, true, false},
    {"mnuFile_3", "Μισθοδοσία", "", true, true, false},
    {"mnuPay_0", "Δάνεια/Προκαταβολές", "F4", true, true, true},
    {"mnuPay_1", "Ενημέρωση Ωρών", "F5", true, true, true},
    {"mnuPay_2", "Ενημέρωση Μισθοδοσίας", "F6", true, true, true},
    {"mnuPay_3", "-", "", true, true, false},
    {"mnuPay_4", "Διαγραφή των μισθοδοσίων της τρέχουσας Περιόδου", "", false, false, false},
    {"mnuFile_4", "-", "", true, true, false},
    {"mnuFile_5", "Μισθολογικές Περίοδοι", "", true, true, false},
    {"mnuPayTerms_0", "Γενικά Στοιχεία", "", false, false, true},
    {"mnuPayTerms_1", "-", "", false, false, false},
    {"mnuPayTerms_2", "Αλλαγή Μισθολογικής Περιόδου", "Ctrl+F9", true, true, true},
    {"mnuFile_6", "Εταιρίες", "", true, true, false},
    {"mnuCompanies_0", "Γενικά Στοιχεία", "", true, true, true},
    {"mnuCompanies_1", "-", "", true, true, false},
    {"mnuCompanies_2", "Αλλαγή Εταιρίας", "", true, true, true},
    {"mnuFile_7", "Συμβάσεις", "", true, true, true},
    {"mnuFile_8", "Απασχολήσεις", "", true, true, true},
    {"mnuFile_9", "Χρήστες Συστήματος", "", true, true, false},
    {"mnuUsers_0", "Γενικά Στοιχεία", "", true, true, true},
    {"mnuUsers_1", "-", "", true, true, false},
    {"mnuUsers_2", "Αλλαγή Χρήστη", "", true, true, true},
    {"mnuFile_10", "Σταθμοί Εργασίας", "", true, true, false},
    {"mnuStations_0", "Γενικά Στοιχεία", "", true, true, true},
    {"mnuStations_1", "-", "", true, true, false},
    {"mnuStations_2", "Αλλαγή Σταθμού", "", true, true, true},
    {"mnuFile_11", "-", "", true, true, false},
    {"mnuFile_12", "Άλλες Λειτουργίες", "", true, true, false},
    {"mnuParam_0", "Παράμετροι Συστήματος", "", true, true, true},
    {"mnuParam_1", "Παράμετροι Μισθοδοσίας", "", true, true, false},
    {"mnuParamPay_0", "Πίνακας Μισθολογικών Κλιμακίων (παλαιό)", "", true, true, true},
    {"mnuParamPay_1", "Πίνακας Ενιαίου Μισθολογίου (παλαιό)", "", true, true, true},
    {"mnuParamPay_2", "Πίνακας Επιδομάτων Γάμου-Τέκνων", "", true, true, true},
    {"mnuParamPay_3", "Τμήματα/Τομείς", "", true, true, true},
    {"mnuParamPay_4", "Πίνακας Νέου Μισθολογίου", "", true, true, true},
    {"mnuParam_2", "-", "", true, true, false},
    {"mnuParam_3", "Σύστημα", "", true, true, false},
    {"mnuParamSystem_0", "Επαναπροσδιορισμός Εκτυπώσεων Συστήματος", "", true, true, true},
    {"mnuParamSystem_1", "Έλεγχος Δεδομένων...", "", true, true, true},
    {"mnuFile_13", "-", "", true, true, false},
    {"mnuExit", "Έξοδος", "", true, true, false},
    {"mnuReports", "Εκτυπώσεις", "", true, true, false},
    {"mnuReport_0", "Εργαζομένων", "", true, true, true},
    {"mnuTools", "Εργαλεία", "", true, true, false},
    {"APD_Disk", "Δημιουργία Αρχείου Α.Π.Δ. για το ΙΚΑ...", "", true, true, true},
    {"FMY_Disk", "Δημιουργία αρχείου [Ε7] για την Εφορία...", "", false, false, true},
    {"FMY2_Disk", "Δημιουργία αρχείου [Βεβαίωσης Αποδοχών] / [Δήλωσης Απόδοσης Φόρων] ...", "",
     true, true, true},
    {"IKA_ANADROMIKA", "Υπολογισμός Αναδρομικών Εισφορών ΙΚΑ", "", false, false, true},
    {"Bank_Disk", "Δημιουργία Αρχείου Τράπεζας (Μισθοδοσία)...", "", true, true, true},
    {"SEPEFiles", "Δημιουργία Αρχείων XML για το ΕΡΓΑΝΗ", "", true, true, false},
    {"SepeFile_1", "Ε3 - Ενιαίο Έντυπο Αναγγελίας Πρόσληψης...", "", true, true, true},
    {"SepeFile_2", "Ε4 - Πίνακες Προσωπικού...", "", true, true, true},
    {"SepeFile_3", "Ε7 - Λύση Σύμβασης Ορισμένου Χρόνου ή Έργου...", "", true, true, true},
    {"SepeFile_4", "ΕA - Γνωστοποίηση Ετήσιων Αδειών...", "", true, true, true},
    {"SepeFile_5", "WSC - Δήλωση Μεταβολής Στοιχείων Εργασιακής Σχέσης...", "", true, true, true},
    {"SepeFile_6", "WTOW - Οργάνωση Χρόνου Εργασίας - Σταθερό εβδομαδιαίο... ", "", true, true,
     true},
    {"SepeFile_7", "WTO - Οργάνωση Χρόνου Εργασίας - Μεταβαλλόμενο ανά ημέρα...", "", true, true,
     true},
    {"SepeFile_8", "WTOHoliday - Οργάνωση Χρόνου Εργασίας - Άδειες ...", "", true, true, true},
    {"TeachersSuspend", "Ενημέρωση εργαζομένων με ημερομηνίες αναστολής  σύμβασης...", "", true,
     true, true},
    {"mnuWindows", "Παράθυρο", "", true, true, false},
    {"mnuWindowsArrange_0", "Τακτοποίηση", "", true, true, false},
    {"mnuCascade_0", "Σε Επικάλυψη", "", true, true, false},
    {"mnuTileHoriz", "Οριζόντια", "", true, true, false},
    {"mnuTileVert", "Κατακόρυφα", "", true, true, false},
    {"mnuWindowsArrange_1", "-", "", true, true, false},
    {"mnuCloseAll_1", "Κλείσιμο Όλων", "", true, true, false},
    {"mnuOther", "Βοήθεια", "", true, true, false},
    {"mnuAbout", "Για την εφαρμογή", "", true, true, true},
    {"mnuInternetSeparator", "-", "", true, true, false},
    {"mnuInternet", "Ρυθμίσεις Αναβάθμισης...", "", true, true, true},
    {"mnuShowTip", "Πληροφορίες - Συμβουλές", "", true, true, true},
};

// Builds the expected lines in MenuTree's format. An entry that opens a registry window is on only
// when windows are registered and its row says it is enabled.
QStringList ExpectedTree(bool windowsRegistered)
{
    QStringList lines;
    for (const MenuRow &row : kMenus)
        lines << QStringLiteral("%1|%2|%3|%4|%5")
                     .arg(QString::fromUtf8(row.name), QString::fromUtf8(row.caption),
                          QString::fromUtf8(row.shortcut),
                          row.shown ? QStringLiteral("shown") : QStringLiteral("hidden"),
                          row.enabled && (windowsRegistered || !row.window)
                              ? QStringLiteral("on")
                              : QStringLiteral("off"));
    return lines;
}

TEST_F(MdiTest, MenusAreThoseOfTheProgramWithTheirStatesAfterTheFirstActivation)
{
    // The menu structure is the same either way; only the enabled state of the window entries
    // changes.
    for (const bool registered : {true, false}) {
        SCOPED_TRACE(registered ? "windows registered" : "no window registered");
        shell::frmMdi &window =
            Open(registered ? shelltest::StandInWindows() : shell::WindowRegistry());
        window.Activate();
        const QStringList actual = MenuTree(window);
        const QStringList expected = ExpectedTree(registered);
        // Compares the sizes first, printing the whole tree on failure, then line by line so a
        // difference points at its entry.
        ASSERT_EQ(actual.size(), expected.size()) << actual.join(u'\n').toStdString();
        for (int i = 0; i < actual.size(); ++i)
            EXPECT_EQ(actual[i].toStdString(), expected[i].toStdString());
    }
}

TEST_F(MdiTest, ToolbarHasTheTenButtonsAndTheStatusBarTheContext)
{
    struct Button {
        const char *key, *caption, *toolTip;
    };
    // Captions and tooltips are compared exactly, including the trailing space of the calculator
    // tooltip.
    const Button expected[] = {
        {"Find", "Εύρεση", "Εύρεση Αlt+E"},
        {"Sort", "Ταξιν.", "Ταξινόμηση Alt+T"},
        {"Browse", "Προβολή", "Πίνακας Alt+Π  -  Οθόνη Alt+Ο"},
        {"ChangePayTerm", "Περίοδ.", "Αλλαγή Μισθολογικής Περιόδου Ctrl+F9"},
        {"ChangeCompany", "Εταιρία", "Αλλαγή Εταιρίας"},
        {"ChangeDate", "Ημ/νία", "Αλλαγή Ημ/νίας"},
        {"ChangeUser", "Χρήστης", "Αλλαγή Χρήστη"},
        {"ChangeStation", "Σταθμός", "Αλλαγή Σταθμού"},
        {"Calendar", "Ημερολ.", "Ημερολόγιο Alt+H"},
        {"Calc", "Αριθμ.", "Αριθμομηχανή Alt+A "},
    };
    // A blank station description makes the station panel fall back to the code, as the third
    // expected panel shows.
    db().Execute(QStringLiteral("UPDATE Stations SET Description = ' ' WHERE Code = 1"));
    shell::frmMdi &window = Open();
    window.Activate();

    const QList<QAction *> actions = window.Toolbar()->actions();
    // Ten actions always exist. Whether each one shows is asked through ButtonShown, which numbers
    // the buttons from 1: find, sort and browse are hidden, and buttons 4 to 10 are shown.
    ASSERT_EQ(actions.size(), 10);
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(expected[i].key);
        EXPECT_EQ(actions[i]->objectName(), QString::fromLatin1(expected[i].key));
        EXPECT_EQ(actions[i]->text(), QString::fromUtf8(expected[i].caption));
        EXPECT_EQ(actions[i]->toolTip(), QString::fromUtf8(expected[i].toolTip));
        // The record windows' buttons wait for a record window.
        EXPECT_EQ(window.ButtonShown(i + 1), i >= 3);
    }
    // Five panels in order: the pay term as year/term, the company, the station, the user with its
    // description, and the work date.
    const QStringList panels = {QStringLiteral("2025/Ιανουάριος"),
                                QStringLiteral("Άλφα Φροντιστήριο"), QStringLiteral("Σταθμός:1"),
                                QStringLiteral("Χρήστης:") +
                                    db().Scalar(QStringLiteral("SELECT Description FROM Users "
                                                               "WHERE Id = 1"))
                                        .toString(),
                                QStringLiteral("31/1/2025")};
    for (int number = 1; number <= 5; ++number)
        EXPECT_EQ(
            shelltest::Find<QLabel>(&window, QStringLiteral("mnuStatusBar_%1").arg(number))->text(),
            panels[number - 1]);
}

TEST_F(MdiTest, ScreenshotOfTheMainWindow)
{
    // Runs only when the screenshot folder variable is set. A child window is opened and sized so
    // the picture has content.
    const QString folder = qEnvironmentVariable("RAVELT_SCREENSHOT_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "RAVELT_SCREENSHOT_DIR names where the picture goes";
    shell::frmMdi &window = Open();
    window.Activate();
    window.OpenWindow(QStringLiteral("frmTeachers"));
    window.MdiArea()->subWindowList().first()->resize(420, 260);
    window.resize(1000, 600);
    window.setWindowState(Qt::WindowNoState);
    window.show();
    // Lets the layout settle before the grab.
    QApplication::processEvents();
    EXPECT_TRUE(window.grab().save(QDir(folder).filePath(QStringLiteral("main_window.png"))));
}

// --- Rights --------------------------------------------------------------------------------

struct BarCase {
    // The rights key that is barred, and the menu entry it must disable.
    const char *key;
    const char *entry;
    int button;              // hidden by the bar; 0: none
    const char *others = ""; // further entries that open the same window, blank-separated
};

// DisabledEntries lists the entries that read as off in MenuTree. HiddenChangeButtons lists the
// change buttons, from pay term to station, that are not shown.
class RightsTest : public MdiTest, public ::testing::WithParamInterface<BarCase> {
protected:
    QStringList DisabledEntries()
    {
        QStringList names;
        for (const QString &line : MenuTree(*mdi))
            if (line.endsWith(QLatin1String("|off")))
                names << line.section(u'|', 0, 0);
        return names;
    }
    QList<int> HiddenChangeButtons()
    {
        QList<int> hidden;
        // Relies on the change button numbers running consecutively from kChangePayTermButton to
        // kChangeStationButton.
        for (int button = shell::kChangePayTermButton; button <= shell::kChangeStationButton;
             ++button)
            if (!mdi->ButtonShown(button))
                hidden << button;
        return hidden;
    }
};

TEST_P(RightsTest, ABarredKeyTakesAwayExactlyItsEntryAlsoAfterADialogCloses)
{
    shell::frmMdi &window = Open();
    window.Activate();
    // The unrestricted baseline, meaning the entries that are already off without any bar.
    // mdi.reset then drops that window, so the next Open starts again.
    const QStringList unrestricted = DisabledEntries();
    mdi.reset();

    // Bar comes before Open, so the new window reads the rights at its first activation.
    Bar(QString::fromLatin1(GetParam().key));
    Open().Activate();
    QStringList expected = unrestricted;
    // Expected: the baseline plus the barred entry and any other entries that open the same
    // window, with duplicates dropped and sorted so the lists compare as sets.
    expected << QString::fromLatin1(GetParam().entry)
             << QString::fromLatin1(GetParam().others).split(u' ', Qt::SkipEmptyParts);
    expected.removeDuplicates();
    expected.sort();
    const QList<int> expectedButtons =
        GetParam().button ? QList<int>{GetParam().button} : QList<int>{};

    // Checked at three moments; the rights must survive each way the window re-enables entries or
    // buttons.
    const auto check = [&](const char *when) {
        SCOPED_TRACE(when);
        QStringList disabled = DisabledEntries();
        disabled.sort();
        EXPECT_EQ(disabled.join(u' ').toStdString(), expected.join(u' ').toStdString());
        EXPECT_EQ(HiddenChangeButtons(), expectedButtons);
    };
    check("after the first activation");

    // A record window re-enables its own entry as it closes; the right still holds.
    mdi->SetEntryEnabled(QString::fromLatin1(GetParam().entry), true);
    mdi->SetToolbarForForm(QStringLiteral("frmTeachers"), true);
    mdi->SetToolbarForForm(QStringLiteral("frmTeachers"), false);
    mdi->SetToolbarForForm(QStringLiteral("frmTeachers"), true);
    for (int button = shell::kFindButton; button <= shell::kBrowseButton; ++button)
        mdi->HideButton(button);
    check("after a record window re-enabled its entry");

    // A change dialog opens and closes.
    QWidget *dialog = mdi->OpenWindow(QStringLiteral("frmChangeDate"));
    ASSERT_NE(dialog, nullptr);
    mdi->ChangeDialogOpened(QStringLiteral("frmChangeDate"));
    EXPECT_FALSE(mdi->Menu(QStringLiteral("mnuFiles"))->menuAction()->isEnabled());
    EXPECT_FALSE(mdi->Toolbar()->isEnabled());
    dialog->close();
    mdi->RestoreAfterChangeDialog(QStringLiteral("frmChangeDate"));
    EXPECT_TRUE(mdi->Menu(QStringLiteral("mnuFiles"))->menuAction()->isEnabled());
    EXPECT_TRUE(mdi->Toolbar()->isEnabled());
    check("after a change dialog closed");

    // The barred window does not open by any other way either.
    const QString window2 =
        mdi->MenuEntry(QString::fromLatin1(GetParam().entry))->property("window").toString();
    if (!window2.isEmpty()) {
        EXPECT_EQ(mdi->OpenWindow(window2), nullptr);
        EXPECT_EQ(mdi->ChildWindow(window2), nullptr);
    }
}

// Some keys bar more than one entry: frmSystem1 bars the system menu and its two entries, and the
// employees report key also bars the eight SepeFile entries. A change key also hides its button,
// and frmSystem and frmSystem0 both disable mnuParam_0.
INSTANTIATE_TEST_SUITE_P(
    Keys, RightsTest,
    ::testing::Values(
        BarCase{"frmTeachers", "mnuTeachers_0", 0}, BarCase{"frmTeachersLoans", "mnuPay_0", 0},
        BarCase{"frmTeachersHours", "mnuPay_1", 0}, BarCase{"frmTeachersPay", "mnuPay_2", 0},
        BarCase{"frmCompanies", "mnuCompanies_0", 0},
        BarCase{"frmChangeCompanies", "mnuCompanies_2", shell::kChangeCompanyButton},
        BarCase{"frmRelations", "mnuFile_7", 0}, BarCase{"frmPayTerm", "mnuPayTerms_0", 0},
        BarCase{"frmChangePayTerm", "mnuPayTerms_2", shell::kChangePayTermButton},
        BarCase{"frmUsers", "mnuUsers_0", 0},
        BarCase{"frmChangeUsers", "mnuUsers_2", shell::kChangeUserButton},
        BarCase{"frmStations", "mnuStations_0", 0},
        BarCase{"frmChangeStations", "mnuStations_2", shell::kChangeStationButton},
        BarCase{"frmSystem", "mnuParam_0", 0}, BarCase{"frmSystem0", "mnuParam_0", 0},
        BarCase{"frmTypes", "mnuFile_8", 0},
        BarCase{"frmSystem1", "mnuParam_3", 0, "mnuParamSystem_0 mnuParamSystem_1"},
        BarCase{"frmSystemReports0", "mnuParamSystem_0", 0},
        BarCase{"frmTeachersReports0", "mnuReport_0", 0,
                "SepeFile_1 SepeFile_2 SepeFile_3 SepeFile_4 SepeFile_5 SepeFile_6 SepeFile_7 "
                "SepeFile_8"},
        BarCase{"frmFamilyBonus", "mnuParamPay_2", 0}, BarCase{"frmSchools", "mnuParamPay_3", 0}),
    [](const auto &info) { return std::string(info.param.key); });

TEST_F(MdiTest, RightsForbiddingTheContractsEntriesKeepThemOffWhenTheEmployeeWindowAsks)
{
    // Only the contracts entry is barred. Asked to enable both entries, the window leaves
    // mnuTeachers_1 off and turns mnuTeachers_2 on.
    Bar(QStringLiteral("frmTeachersRelations"));
    shell::frmMdi &window = Open();
    window.Activate();
    window.SetEntryEnabled(QStringLiteral("mnuTeachers_1"), true);
    window.SetEntryEnabled(QStringLiteral("mnuTeachers_2"), true);
    EXPECT_FALSE(window.MenuEntry(QStringLiteral("mnuTeachers_1"))->isEnabled());
    EXPECT_TRUE(window.MenuEntry(QStringLiteral("mnuTeachers_2"))->isEnabled());
}

TEST_F(MdiTest, ABarredChangeDialogHidesAllChangeButtonsButTheDateWhenAWindowAsks)
{
    Bar(QStringLiteral("frmChangePayTerm"));
    Bar(QStringLiteral("frmUsers"));
    shell::frmMdi &window = Open();
    window.Activate();
    // With one change dialog barred, the rights pass hides every change button except the date's,
    // and barring frmUsers hides the users entry.
    shell::FindUserUseAuthoritiesToolBar(window);
    for (int button = shell::kChangePayTermButton; button <= shell::kChangeStationButton; ++button)
        EXPECT_EQ(window.ButtonShown(button), button == shell::kChangeDateButton) << button;
    EXPECT_FALSE(window.MenuEntry(QStringLiteral("mnuUsers_0"))->isVisible());
}

// The rights read at an activation and at an edit's start and end within one event, under another
// workstation's hold: told once as busy when the event ends, whatever the box runs inside itself,
// in words that ask for nothing to be done again; the edit still takes and gives back the other
// windows; the next read after the hold applies the rights again, and a later hold is told anew,
// once for as long as it lasts.
TEST_F(MdiTest, RightsUnreadUnderAHoldAreToldOnceAsBusy)
{
    Bar(QStringLiteral("frmChangePayTerm"));
    shell::frmMdi &window = Open();
    window.Activate();
    const QString name = QStringLiteral("frmCompanies");
    // The three events that read rights: a form's toolbar activation, an edit's start and an
    // edit's end. menus says whether the main menus are on after each one; they are off during the
    // edit.
    const struct {
        const char *event;
        std::function<void()> run;
        bool menus; // the main menus after it
    } events[] = {
        {"an activation",
         [&] {
             window.SetToolbarForForm(name, true);
             shell::FindUserUseAuthoritiesToolBar(window);
         },
         true},
        {"an edit's start", [&] { shell::LockForEdit(window, name, true); }, false},
        {"an edit's end", [&] { shell::LockForEdit(window, name, false); }, true},
    };
    // Processing posted events stands for the end of one event, where the busy message is given.
    const auto endOfEvent = [] { QCoreApplication::processEvents(); };
    // A short timeout makes each read under the hold fail quickly. Pending events are flushed and
    // the messages cleared first, so only the held reads are counted.
    db().SetBusyTimeout(50);
    endOfEvent();
    answers.Clear();
    {
        const fixtures::HeldElsewhere other(data.databasePath(), fixtures::ExclusiveHold());
        for (const auto &e : events) {
            e.run();
            EXPECT_EQ(window.Menu(QStringLiteral("mnuFiles"))->menuAction()->isEnabled(), e.menus)
                << e.event;
        }
        // The barred button stays hidden by the last rights read.
        EXPECT_FALSE(window.ButtonShown(shell::kChangePayTermButton));
        EXPECT_TRUE(window.ButtonShown(shell::kChangeDateButton));
        endOfEvent();
    }
    // One message in all for the three reads made within the hold.
    ASSERT_EQ(answers.messages().size(), 1u) << answers.Transcript().toStdString();
    const shell::Message &told = answers.messages().front();
    EXPECT_EQ(told.icon, shell::MessageIcon::Warning);
    EXPECT_TRUE(told.text.startsWith(
        QStringLiteral("Τα αρχεία του συστήματος χρησιμοποιούνται αυτή τη στιγμή από άλλο σταθμό "
                       "εργασίας και τα δικαιώματα του χρήστη δεν διαβάστηκαν.")))
        << told.text.toStdString();
    EXPECT_FALSE(told.text.contains(QStringLiteral("Δοκιμάστε ξανά"))) << told.text.toStdString();

    // A read after the hold applies the rights again, with the barred button still hidden, and
    // tells nothing.
    events[0].run();
    endOfEvent();
    EXPECT_FALSE(window.ButtonShown(shell::kChangePayTermButton));
    EXPECT_EQ(answers.messages().size(), 1u) << answers.Transcript().toStdString();
    {
        const fixtures::HeldElsewhere other(data.databasePath(), fixtures::ExclusiveHold());
        events[0].run();
        endOfEvent();
        events[0].run();
        endOfEvent();
    }
    EXPECT_EQ(answers.messages().size(), 2u) << answers.Transcript().toStdString();
}

struct RightsCase {
    const char *name;
    const char *rows; // UsersAuthorities rows of user 1: (UserObject, UserUse, New, Edit, Delete)
    const char *rights;
};

class UserRightsTest : public MdiTest, public ::testing::WithParamInterface<RightsCase> {};

TEST_P(UserRightsTest, ThreeLettersForTheWindow)
{
    // User 2 exists so that a row can belong to another user.
    db().Execute(QStringLiteral("INSERT INTO Users (Id, Code, Description) VALUES (2, 'x', 'Β')"));
    // An empty rows text means nothing is inserted.
    if (*GetParam().rows)
        db().Execute(QStringLiteral("INSERT INTO UsersAuthorities (Userid, UserObject, UserUse, "
                                    "UserNew, UserEdit, UserDelete) VALUES ") +
                     QString::fromUtf8(GetParam().rows));
    EXPECT_EQ(shell::GetUserRights(context, QStringLiteral("frmTeachers")),
              QString::fromLatin1(GetParam().rights));
}

// The three letters are t or f for new, edit and delete, in that order: New 0, Edit -1, Delete 0
// gives ftf. A barred window, no row, another user's row or a key in another letter case all give
// ttt, so the key must match exactly.
INSTANTIATE_TEST_SUITE_P(
    Cases, UserRightsTest,
    ::testing::Values(RightsCase{"NoRow", "", "ttt"},
                      RightsCase{"NewAndDeleteTakenAway", "(1, 'frmTeachers', -1, 0, -1, 0)",
                                 "ftf"},
                      RightsCase{"BarredWindow", "(1, 'frmTeachers', 0, 0, 0, 0)", "ttt"},
                      RightsCase{"AnotherUsersRow", "(2, 'frmTeachers', -1, 0, 0, 0)", "ttt"},
                      RightsCase{"KeyOfAnotherCase", "(1, 'FRMTEACHERS', -1, 0, 0, 0)", "ttt"}),
    [](const auto &info) { return std::string(info.param.name); });

// --- Window co-ordination ------------------------------------------------------------------

TEST_F(MdiTest, AnAppliedChangeBlinksItsPanelTwelveTimes)
{
    shell::frmMdi &window = Open();
    window.Activate();
    QLabel *panel = window.Panel(shell::kDatePanel);

    // A blink follows only when a change dialog closes with the context changed. Closing any other
    // window leaves the flag set.
    window.RestoreAfterChangeDialog(QStringLiteral("frmChangeDate"));
    EXPECT_FALSE(window.BlinkTimer().isActive()) << "nothing changed, nothing blinks";

    context.ContextChanged = true;
    window.RestoreAfterChangeDialog(QStringLiteral("frmTeachers"));
    EXPECT_FALSE(window.BlinkTimer().isActive());
    EXPECT_TRUE(context.ContextChanged) << "only a change dialog's close clears it";

    // Now the close starts a 250 ms timer on the date panel and clears the flag.
    window.RestoreAfterChangeDialog(QStringLiteral("frmChangeDate"));
    EXPECT_FALSE(context.ContextChanged);
    EXPECT_TRUE(window.BlinkTimer().isActive());
    EXPECT_EQ(window.BlinkTimer().interval(), 250);
    EXPECT_EQ(context.BlinkPanel, shell::kDatePanel);
    // The timer slot is called directly. Each tick flips the panel: odd ticks leave it raised and
    // disabled, even ticks sunken and enabled. The twelfth tick stops the timer, sets BlinkPanel
    // back to 0 and leaves BlinkCount at 12.
    for (int tick = 1; tick <= 12; ++tick) {
        window.tmrMDITimer_Timer();
        const bool raised = tick % 2 == 1;
        EXPECT_EQ(panel->frameShadow(), raised ? QFrame::Raised : QFrame::Sunken) << tick;
        EXPECT_EQ(panel->isEnabled(), !raised) << tick;
        EXPECT_EQ(window.BlinkTimer().isActive(), tick < 12) << tick;
    }
    EXPECT_EQ(context.BlinkPanel, 0);
    EXPECT_EQ(context.BlinkCount, 12);
}

struct UnloadCase {
    const char *name;
    const char *dialog;
    // The child windows left open, in ChildWindows order.
    QStringList remaining;
};

class UnloadTest : public MdiTest, public ::testing::WithParamInterface<UnloadCase> {};

TEST_P(UnloadTest, ClosesTheWindowsTheChangeMakesStale)
{
    shell::frmMdi &window = Open();
    for (const char *name : {"frmTeachers", "frmTeachersPay", "frmCompanies", GetParam().dialog})
        ASSERT_NE(window.OpenWindow(QString::fromLatin1(name)), nullptr);
    // Three record windows and the change dialog are open when the unload runs.
    window.UnloadOtherForms(QString::fromLatin1(GetParam().dialog));
    QStringList open;
    for (QWidget *child : window.ChildWindows())
        open << child->objectName();
    EXPECT_EQ(open, GetParam().remaining);
}

// A company change leaves only its own dialog. A user or pay term change keeps the pay window and
// closes the other two.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnloadTest,
    ::testing::Values(
        UnloadCase{"Company", "frmChangeCompany", {QStringLiteral("frmChangeCompany")}},
        UnloadCase{"User",
                   "frmChangeUser",
                   {QStringLiteral("frmTeachersPay"), QStringLiteral("frmChangeUser")}},
        UnloadCase{"PayTerm",
                   "frmChangePayTerm",
                   {QStringLiteral("frmTeachersPay"), QStringLiteral("frmChangePayTerm")}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(MdiTest, AChangeDialogPutsTheOtherWindowsOutOfReach)
{
    shell::frmMdi &window = Open();
    window.Activate();
    QWidget *teachers = window.OpenWindow(QStringLiteral("frmTeachers"));
    QWidget *dialog = window.OpenWindow(QStringLiteral("frmChangeDate"));
    window.ChangeDialogOpened(QStringLiteral("frmChangeDate"));

    EXPECT_FALSE(teachers->isEnabled());
    EXPECT_TRUE(dialog->isEnabled());
    // The files, tools and windows menus and the about entry go off, while reports stays on.
    for (const char *menu : {"mnuFiles", "mnuTools", "mnuWindows"})
        EXPECT_FALSE(window.Menu(QString::fromLatin1(menu))->menuAction()->isEnabled()) << menu;
    EXPECT_FALSE(window.MenuEntry(QStringLiteral("mnuAbout"))->isEnabled());
    EXPECT_TRUE(window.Menu(QStringLiteral("mnuReports"))->menuAction()->isEnabled());

    // The shortcuts of an entry in a menu out of reach do nothing.
    window.MenuEntry(QStringLiteral("mnuPay_0"))->trigger();
    EXPECT_EQ(window.ChildWindow(QStringLiteral("frmTeachersLoans")), nullptr);

    dialog->close();
    window.RestoreAfterChangeDialog(QStringLiteral("frmChangeDate"));
    EXPECT_TRUE(teachers->isEnabled());
    EXPECT_TRUE(window.MenuEntry(QStringLiteral("mnuAbout"))->isEnabled());
    // After the restore, the same trigger opens the loans window.
    window.MenuEntry(QStringLiteral("mnuPay_0"))->trigger();
    EXPECT_NE(window.ChildWindow(QStringLiteral("frmTeachersLoans")), nullptr);
}

// A window closed gives the place back to the one the clerk was in before it, never to the one
// opened first (a reports window kept open all day).
TEST_F(MdiTest, AClosedWindowGivesThePlaceBackToTheOneBeforeIt)
{
    shell::frmMdi &window = Open();
    window.Activate();
    // Shown so that activation moves between sub-windows.
    window.show();
    ASSERT_NE(window.OpenWindow(QStringLiteral("frmCalendar")), nullptr);
    QWidget *teachers = window.OpenWindow(QStringLiteral("frmTeachers"));
    QWidget *loans = window.OpenWindow(QStringLiteral("frmTeachersLoans"));
    ASSERT_EQ(window.ActiveChild(), loans);
    // Closed through its frame. processEvents lets the area pick the next active window, which
    // must be teachers and not the calendar opened first.
    qobject_cast<QMdiSubWindow *>(loans->parentWidget())->close();
    QApplication::processEvents();
    EXPECT_EQ(window.ActiveChild(), teachers);
}

// Steps on three open windows: "+name" a window takes the others out of reach (an edit, a
// change dialog), "-name" it gives back what it took; "off:name" a window disabled for a reason
// of its own; "close:name" a window closed; "gone:name" a window that goes without giving back.
struct HoldCase {
    const char *name;
    const char *steps;
    QStringList enabled; // of the windows still open
    // Whether the files, tools and windows menus are on at the end.
    bool menus;
};

class HoldTest : public MdiTest, public ::testing::WithParamInterface<HoldCase> {};

TEST_P(HoldTest, AWindowGetsBackWhatItTookAndNothingElse)
{
    shell::frmMdi &window = Open();
    window.Activate();
    for (const char *name : {"frmTeachers", "frmCompanies", "frmUsers"})
        ASSERT_NE(window.OpenWindow(QString::fromLatin1(name)), nullptr);
    // Steps are separated by spaces. The name is whatever follows any colon, with a leading + or -
    // cut off.
    for (const QString &step : QString::fromLatin1(GetParam().steps).split(u' ')) {
        const bool holds = step.startsWith(u'+') || step.startsWith(u'-');
        const QString name = step.section(u':', -1).mid(holds ? 1 : 0);
        QWidget *frame = FrameOf(window.ChildWindow(name));
        if (holds) {
            // EnableOtherForms with false takes the others away, and with true gives them back; a
            // step starting with - passes true.
            shell::EnableOtherForms(window, name, step.startsWith(u'-'));
        } else if (step.startsWith(QLatin1String("off:"))) {
            frame->setEnabled(false);
        } else if (step.startsWith(QLatin1String("close:"))) {
            frame->close();
            // Flushes deferred deletes, so the closed window is gone before the next step.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        } else {
            // gone: deletes the frame outright, so its hold is never given back.
            delete frame;
        }
    }
    QStringList enabled;
    for (QWidget *child : window.ChildWindows())
        if (FrameOf(child)->isEnabled())
            enabled << child->objectName();
    EXPECT_EQ(enabled, GetParam().enabled);
    for (const char *menu : {"mnuFiles", "mnuTools", "mnuWindows"})
        EXPECT_EQ(window.Menu(QString::fromLatin1(menu))->menuAction()->isEnabled(),
                  GetParam().menus)
            << menu;

    // A tool closed now, after an edit's toolbar: the change buttons, the calendar and the
    // calculator come back only when nothing holds, and no opener reaches a change dialog
    // meanwhile.
    window.SetToolbarForForm(QStringLiteral("frmTeachers"), false);
    // Restoring after the calculator must bring nothing back while another window still holds.
    shell::RestoreAfterChangeDialog(window, QStringLiteral("frmCalculator"));
    for (int button = shell::kChangePayTermButton; button <= shell::kCalcButton; ++button)
        EXPECT_EQ(window.ButtonShown(button) && window.Button(button)->isEnabled(),
                  GetParam().menus)
            << button;
    // The openers run in every case, but their dialogs appear only when no hold is left.
    window.ShowChangePayTerm();
    window.ShowChangeDate();
    EXPECT_EQ(window.ChildWindow(QStringLiteral("frmChangePayTerm")) != nullptr, GetParam().menus);
    EXPECT_EQ(window.ChildWindow(QStringLiteral("frmChangeDate")) != nullptr, GetParam().menus);
}

const QStringList kAllThree = {QStringLiteral("frmTeachers"), QStringLiteral("frmCompanies"),
                               QStringLiteral("frmUsers")};

// Holds count per holder, not per call: taking twice and giving back once frees everything, and
// two holders must both give back. A window disabled for its own reason stays off, a held window
// that closes drops out, and a holder deleted without giving back frees the rest. The calculator
// took nothing, so its give-back changes nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, HoldTest,
    ::testing::Values(
        HoldCase{"AnEdit", "+frmTeachers", {QStringLiteral("frmTeachers")}, false},
        HoldCase{"TheCalculatorClosedDuringAnEdit",
                 "+frmTeachers -frmCalculator",
                 {QStringLiteral("frmTeachers")},
                 false},
        HoldCase{"AnEditEnded", "+frmTeachers -frmCalculator -frmTeachers", kAllThree, true},
        HoldCase{"TakenTwiceGivenOnce", "+frmTeachers +frmTeachers -frmTeachers", kAllThree, true},
        HoldCase{"TwoHoldersTheFirstGivesBack",
                 "+frmTeachers +frmCompanies -frmTeachers",
                 {QStringLiteral("frmCompanies")},
                 false},
        HoldCase{"TwoHoldersBothGiveBack", "+frmTeachers +frmCompanies -frmTeachers -frmCompanies",
                 kAllThree, true},
        HoldCase{"DisabledBeforeStaysDisabled",
                 "off:frmUsers +frmTeachers -frmTeachers",
                 {QStringLiteral("frmTeachers"), QStringLiteral("frmCompanies")},
                 true},
        HoldCase{"AHeldWindowClosedMeanwhile",
                 "+frmTeachers close:frmCompanies -frmTeachers",
                 {QStringLiteral("frmTeachers"), QStringLiteral("frmUsers")},
                 true},
        HoldCase{"AHolderGoneWithoutGivingBack",
                 "+frmTeachers gone:frmTeachers",
                 {QStringLiteral("frmCompanies"), QStringLiteral("frmUsers")},
                 true}),
    [](const auto &info) { return std::string(info.param.name); });

struct OpenerCase {
    const char *name;
    const char *entry;
    // SQL that leaves nothing to change to. title and text are the warning expected afterwards.
    const char *removeOthers;
    const char *title;
    const char *text;
    const char *dialog;
};

class ChangeOpenerTest : public MdiTest, public ::testing::WithParamInterface<OpenerCase> {};

TEST_P(ChangeOpenerTest, OpensItsDialogOnlyWhenThereIsSomethingToChangeTo)
{
    shell::frmMdi &window = Open();
    window.Activate();
    answers.Clear();
    // A second station and a second user give their openers something to change to. Company 2 is
    // not inserted here, yet the first company trigger needs it.
    db().Execute(QStringLiteral("INSERT INTO Stations (Id, Code, Description) VALUES (2, 2, 'Β')"));
    db().Execute(QStringLiteral("INSERT INTO Users (Id, Code, Description) VALUES (2, 'x', 'Β')"));

    window.MenuEntry(QString::fromLatin1(GetParam().entry))->trigger();
    EXPECT_TRUE(answers.messages().empty()) << answers.Transcript().toStdString();
    EXPECT_NE(window.ChildWindow(QString::fromLatin1(GetParam().dialog)), nullptr);
    // Closes the dialog before the second attempt.
    window.CloseAll();

    db().Execute(QString::fromLatin1(GetParam().removeOthers));
    window.MenuEntry(QString::fromLatin1(GetParam().entry))->trigger();
    ASSERT_EQ(answers.messages().size(), 1u);
    EXPECT_EQ(answers.messages()[0].icon, shell::MessageIcon::Warning);
    EXPECT_EQ(answers.messages()[0].title, QString::fromUtf8(GetParam().title));
    EXPECT_EQ(answers.messages()[0].text, QString::fromUtf8(GetParam().text));
    EXPECT_EQ(window.ChildWindow(QString::fromLatin1(GetParam().dialog)), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChangeOpenerTest,
    ::testing::Values(
        OpenerCase{"Station", "mnuStations_2", "DELETE FROM Stations WHERE Code = 2",
                   "Αλλαγή Σταθμού", "Δεν υπάρχουν διαθέσιμοι σταθμοί!", "frmChangeStation"},
        OpenerCase{"Company", "mnuCompanies_2", "DELETE FROM Companies WHERE Id = 2",
                   "Αλλαγή Εταιρίας", "Δεν υπάρχουν διαθέσιμες Εταιρίες!", "frmChangeCompany"},
        OpenerCase{"User", "mnuUsers_2", "DELETE FROM Users WHERE Id = 2", "Αλλαγή Χρήστη",
                   "Δεν υπάρχουν διαθέσιμοι χρήστες!", "frmChangeUser"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(MdiTest, ShortcutKeysFollowTheToolbarButtons)
{
    shell::WindowRegistry windows = shelltest::StandInWindows();
    // Replaces frmTeachers with a window holding a table named tdbg and a hidden card named
    // ssNewEdit, the two widgets the browse keys switch between.
    windows.Register(QStringLiteral("frmTeachers"), shell::WindowMode::Child,
                     [](const shell::WindowRequest &) {
                         auto *window = new QWidget;
                         window->setObjectName(QStringLiteral("frmTeachers"));
                         (new QWidget(window))->setObjectName(QStringLiteral("tdbg"));
                         auto *card = new QWidget(window);
                         card->setObjectName(QStringLiteral("ssNewEdit"));
                         card->hide();
                         return window;
                     });
    shell::frmMdi &window = Open(windows);
    window.Activate();
    QWidget *teachers = window.OpenWindow(QStringLiteral("frmTeachers"));
    auto *table = teachers->findChild<QWidget *>(QStringLiteral("tdbg"));
    auto *card = teachers->findChild<QWidget *>(QStringLiteral("ssNewEdit"));

    // A key is set to 0 when the handler consumes it. A key left as it was is passed on.
    int key = 69; // find, while its button is hidden
    // With the find button hidden, the key stays and no dialog opens.
    shell::GlobalShortcutKeys(window, key);
    EXPECT_EQ(key, 69);
    EXPECT_TRUE(answers.dialogs().empty());

    window.SetToolbarForForm(QStringLiteral("frmTeachers"), true);
    shell::GlobalShortcutKeys(window, key);
    // With the record toolbar on, find opens frmFind and consumes the key.
    EXPECT_EQ(key, 0);
    EXPECT_EQ(answers.dialogs(), std::vector<QString>{QStringLiteral("frmFind")});

    key = 79; // card view
    // The card view key switches the view but keeps its value, unlike the table view key below,
    // which clears it.
    shell::GlobalShortcutKeys(window, key);
    EXPECT_EQ(key, 79);
    EXPECT_TRUE(table->isHidden());
    EXPECT_FALSE(card->isHidden());
    EXPECT_EQ(window.BrowseImage(), shell::kCardViewImage);

    key = 80; // table view
    shell::GlobalShortcutKeys(window, key);
    EXPECT_EQ(key, 0);
    EXPECT_FALSE(table->isHidden());
    EXPECT_TRUE(card->isHidden());
    // A table key while the table already shows does nothing and keeps its value.
    shell::GlobalShortcutKeys(window, key = 80);
    EXPECT_EQ(key, 80) << "the table view is shown already";

    key = 72;
    // The calendar key opens the calendar window and is consumed.
    shell::GlobalShortcutKeys(window, key);
    EXPECT_EQ(key, 0);
    EXPECT_NE(window.ChildWindow(QStringLiteral("frmCalendar")), nullptr);
}

// --- Start of the session ------------------------------------------------------------------

TEST_F(MdiTest, FirstActivationRecordsTheVersionReadsTheFlagsAndRunsOnce)
{
    // The flags are set, and update schedule 7 is one UpdateCheckDue does not know, so no update
    // question is asked.
    db().Execute(QStringLiteral(
        "UPDATE System SET AppVersion = '0.99.1', AU_Checked = -1, AU_Schedule = 7, "
        "FMYIsGlobal = -1, CheckCoverPackCode = -1, IncludeSuspend = -1, IsPrivateSchool = -1"));
    // Auto calendar on the company plus a calendar entry on the work date make the first
    // activation open the calendar.
    db().Execute(QStringLiteral("UPDATE Companies SET AutoCalendar = -1 WHERE Id = 1"));
    db().Execute(QStringLiteral("INSERT INTO Calendar (CalendarDate, CalendarType, CalendarMemo) "
                                "VALUES ('2025-01-31', 1, 'Μισθοδοσία')"));
    // With the tips setting removed, the first activation writes it as 1.
    settings::Remove(settings::Scope::User, QStringLiteral("TarvinoPro/Show Tips at Startup"));
    shell::frmMdi &window = Open();
    window.Activate();

    EXPECT_EQ(db().Scalar(QStringLiteral("SELECT AppVersion FROM System")).toString(),
              shell::ProgramFullVersionText());
    EXPECT_EQ(shell::GetSettingString(true, QStringLiteral("\\TarvinoPro"),
                                      QStringLiteral("Show Tips at Startup"), QString()),
              QStringLiteral("1"));
    // An update schedule the program does not know keeps no flag from being read.
    EXPECT_TRUE(context.SysFMYIsGlobal);
    EXPECT_TRUE(context.SysCheckCoverPackCode);
    EXPECT_TRUE(context.SysIncludeSuspend);
    EXPECT_TRUE(context.SysIsPrivateSchool);
    EXPECT_TRUE(answers.messages().empty()) << answers.Transcript().toStdString();
    EXPECT_NE(window.ChildWindow(QStringLiteral("frmCalendar")), nullptr);

    window.CloseAll();
    // Schedule 0 with checks on would be daily, yet no question comes and no version is written.
    // The session work runs only at the window's first activation.
    db().Execute(QStringLiteral("UPDATE System SET AppVersion = 'x', AU_Schedule = 0"));
    window.Activate();
    EXPECT_EQ(db().Scalar(QStringLiteral("SELECT AppVersion FROM System")).toString(),
              QStringLiteral("x"));
    EXPECT_TRUE(answers.messages().empty());
    EXPECT_EQ(window.ChildWindow(QStringLiteral("frmCalendar")), nullptr);
}

TEST_F(MdiTest, TheUpdateQuestionAnsweredYesRecordsTheDay)
{
    db().Execute(QStringLiteral(
        "UPDATE System SET AU_Checked = -1, AU_Schedule = 1, AU_Date = '2020-01-01'"));
    Open().Activate();
    ASSERT_EQ(answers.messages().size(), 1u);
    EXPECT_EQ(answers.messages()[0].text,
              QStringLiteral("Θέλετε να γίνει τώρα ο έλεγχος για Νεότερη έκδοση στο Internet;\n"
                             "Προϋποθέτει σύνδεση στο Internet."));
    // The real current date is recorded, not the context's work date.
    EXPECT_EQ(db().Scalar(QStringLiteral("SELECT AU_Date FROM System")).toDate(),
              QDate::currentDate());
}

struct DueCase {
    const char *name;
    int checked;
    int schedule;
    QDate last;
    QDate today;
    // checked is -1 for on and 0 for off. schedule is 0 daily, 1 weekly, 2 monthly, any other
    // unknown. An invalid last date is passed as a null value.
    bool due;
};

class UpdateCheckDueTest : public ::testing::TestWithParam<DueCase> {};

TEST_P(UpdateCheckDueTest, FromTheLastCheckPlusTheInterval)
{
    const DueCase &c = GetParam();
    EXPECT_EQ(shell::UpdateCheckDue(c.checked, c.schedule,
                                    c.last.isValid() ? db::Value(c.last) : db::Value(), c.today),
              c.due);
}

// Daily needs 1 day, weekly 7 and monthly 30. From the end of January, 1 March is 29 days later in
// 2025 and too early, but 30 days later in 2024 and due. A null last check is due, while checks
// off or an unknown schedule never are.
INSTANTIATE_TEST_SUITE_P(
    Cases, UpdateCheckDueTest,
    ::testing::Values(DueCase{"DailyNextDay", -1, 0, {2025, 1, 31}, {2025, 2, 1}, true},
                      DueCase{"DailySameDay", -1, 0, {2025, 1, 31}, {2025, 1, 31}, false},
                      DueCase{"MonthlyTooEarly", -1, 2, {2025, 1, 31}, {2025, 3, 1}, false},
                      DueCase{"MonthlyDue", -1, 2, {2025, 1, 31}, {2025, 3, 2}, true},
                      DueCase{"MonthlyLeapYear", -1, 2, {2024, 1, 31}, {2024, 3, 1}, true},
                      DueCase{"WeeklyDue", -1, 1, {2025, 1, 1}, {2025, 1, 8}, true},
                      DueCase{"ChecksOff", 0, 0, {2020, 1, 1}, {2025, 1, 1}, false},
                      DueCase{"UnknownSchedule", -1, 5, {2020, 1, 1}, {2025, 1, 1}, false},
                      DueCase{"NeverChecked", -1, 1, {}, {2025, 1, 1}, true}),
    [](const auto &info) { return std::string(info.param.name); });

struct PanelCase {
    int payTerm;
    bool namesMonth;
};

class PayTermPanelTest : public MdiTest, public ::testing::WithParamInterface<PanelCase> {};

TEST_P(PayTermPanelTest, NamesTheMonthForTermsThatRunOverOne)
{
    // The name in brackets is that of term 3, the month of the date given below.
    const QString month = PayTermName(db(), 3);
    const QString text = shell::PayTermPanelText(db(), GetParam().payTerm, QStringLiteral("Όρος"),
                                                 QDate(2025, 3, 31));
    EXPECT_EQ(text, QStringLiteral("2025/Όρος") +
                        (GetParam().namesMonth ? QStringLiteral(" (") + month + QStringLiteral(")")
                                               : QString()));
}

// Of these terms only 15, 24, 32 and 38 name the month. The test names are the term numbers.
INSTANTIATE_TEST_SUITE_P(Cases, PayTermPanelTest,
                         ::testing::Values(PanelCase{3, false}, PanelCase{14, false},
                                           PanelCase{15, true}, PanelCase{17, false},
                                           PanelCase{21, false}, PanelCase{24, true},
                                           PanelCase{25, false}, PanelCase{32, true},
                                           PanelCase{38, true}, PanelCase{39, false}),
                         [](const auto &info) { return std::to_string(info.param.payTerm); });

} // namespace

namespace {

// A window that wants more room than the area has and places itself when first shown, as the
// record windows do.
class LargeRecordWindow : public QWidget {
public:
    // Keeps the main window by reference; it must outlive this window.
    explicit LargeRecordWindow(const shell::frmMdi &mdi) : mdi_(mdi) {}
    // Larger than the 1024 x 700 main window the test uses.
    QSize sizeHint() const override { return {1400, 1000}; }

protected:
    void showEvent(QShowEvent *event) override
    {
        QWidget::showEvent(event);
        // Runs on every show, after the base handling.
        shell::PlaceCascaded(*this, mdi_);
    }

private:
    const shell::frmMdi &mdi_;
};

bool InsideArea(const QMdiSubWindow &frame)
{
    // True when the frame lies wholly inside the area's viewport, title bar included.
    return frame.mdiArea()->viewport()->rect().contains(frame.geometry());
}

TEST_F(MdiTest, ToolbarButtonsKeepTheirPlacesWhenOthersAppear)
{
    shell::frmMdi &window = Open();
    window.Activate();
    window.show();
    QApplication::processEvents();
    QToolBar *toolbar = window.Toolbar();
    const auto places = [&] {
        QList<int> xs;
        for (QAction *action : toolbar->actions())
            xs << toolbar->widgetForAction(action)->x();
        return xs;
    };
    ASSERT_FALSE(window.ButtonShown(shell::kFindButton));
    // The x positions are recorded while find, sort and browse are hidden. Showing them must not
    // shift any button, so the hidden buttons keep their room.
    const QList<int> before = places();
    // A record window brings find, sort and browse; the buttons after them stay where they were.
    for (int button = 1; button <= 3; ++button)
        window.SetButtonShown(button, true);
    QApplication::processEvents();
    EXPECT_TRUE(window.ButtonShown(shell::kFindButton));
    EXPECT_EQ(places(), before);
}

TEST_F(MdiTest, ChildWindowsOpenInsideTheAreaAlsoAfterAMaximise)
{
    shell::WindowRegistry registry;
    // Set after Open. The factories read it only when they make a window, and by then it is set.
    shell::frmMdi *main = nullptr;
    // The pay window's size is its own; it first shows only a small filter panel.
    registry.Register(QStringLiteral("frmTeachersPay"), shell::WindowMode::Child,
                      [](const shell::WindowRequest &) {
                          auto *window = new QWidget;
                          window->setObjectName(QStringLiteral("frmTeachersPay"));
                          auto *filter = new QLabel(QStringLiteral("Φίλτρα"), window);
                          filter->setGeometry(0, 0, 120, 30);
                          window->resize(860, 560);
                          return window;
                      });
    // Both record windows are large windows that place themselves.
    for (const char *name : {"frmTeachers", "frmTeachersRelations"})
        registry.Register(QString::fromLatin1(name), shell::WindowMode::Child,
                          [&main, name](const shell::WindowRequest &) {
                              auto *window = new LargeRecordWindow(*main);
                              window->setObjectName(QString::fromLatin1(name));
                              return window;
                          });
    shell::frmMdi &window = Open(std::move(registry));
    main = &window;
    window.setWindowState(Qt::WindowNoState);
    window.resize(1024, 700);
    window.show();
    QApplication::processEvents();

    QWidget *pay = window.OpenWindow(QStringLiteral("frmTeachersPay"));
    QApplication::processEvents();
    QMdiSubWindow *payFrame = FrameOf(pay);
    ASSERT_NE(payFrame, nullptr);
    // The pay window keeps the size it resized itself to, not one shrunk to the filter label.
    EXPECT_EQ(pay->size(), QSize(860, 560)) << "not the filter panel's size";
    EXPECT_TRUE(InsideArea(*payFrame));

    // The clerk maximises the pay list, then opens the employee and contract windows.
    payFrame->showMaximized();
    QApplication::processEvents();
    for (const char *name : {"frmTeachers", "frmTeachersRelations"}) {
        SCOPED_TRACE(name);
        QMdiSubWindow *frame = FrameOf(window.OpenWindow(QString::fromLatin1(name)));
        QApplication::processEvents();
        ASSERT_NE(frame, nullptr);
        // Opened while another window is maximised, a new window also opens maximised and must
        // still fit.
        EXPECT_TRUE(frame->isMaximized());
        EXPECT_TRUE(InsideArea(*frame))
            << frame->geometry().width() << "x" << frame->geometry().height();
    }

    // Restored, every frame stays inside the area with its title bar.
    for (QMdiSubWindow *frame : window.findChild<QMdiArea *>()->subWindowList())
        frame->showNormal();
    QApplication::processEvents();
    window.CloseAll();
    QApplication::processEvents();
    // After all windows close, a new one opens at normal size inside the area.
    QMdiSubWindow *frame = FrameOf(window.OpenWindow(QStringLiteral("frmTeachers")));
    QApplication::processEvents();
    ASSERT_NE(frame, nullptr);
    EXPECT_FALSE(frame->isMaximized());
    EXPECT_TRUE(InsideArea(*frame));
}

// Where a dialog's frame goes, moved the least: inside the work area while it fits, else inside
// the screen; larger than the screen too, its top left corner in the work area.
struct PlaceCase {
    const char *name;
    QRect frame;
    // The dialog's top left after placing.
    QPoint expected;
};

class PlaceDialogTest : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(PlaceDialogTest, InsideTheAreaOrTheScreen)
{
    // A main window low on the screen, narrower than it.
    const QRect area(20, 450, 760, 350);
    const QRect screen(0, 0, 800, 800);
    // The area spans x 20 to 780 and y 450 to 800 on an 800 x 800 screen.
    EXPECT_EQ(shell::PlaceDialog(GetParam().frame, area, screen), GetParam().expected);
}

// AcrossTheBottom: the bottom at 900 passes 800, so the dialog moves up 100 to y 600. AboveTheArea
// goes to the area's corner. TallerThanTheArea: 470 is more than 350, so the screen bounds apply,
// and 800 - 470 gives y 330. WiderThanTheArea: 790 is more than 760, so x becomes the screen's 0.
// A dialog wider or taller than the screen puts its top left at the area's edge, x 20 or y 450.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlaceDialogTest,
    ::testing::Values(PlaceCase{"Inside", {100, 500, 300, 200}, {100, 500}},
                      PlaceCase{"AcrossTheBottom", {100, 700, 300, 200}, {100, 600}},
                      PlaceCase{"AboveTheArea", {-50, 100, 300, 200}, {20, 450}},
                      PlaceCase{"TallerThanTheArea", {250, 390, 300, 470}, {250, 330}},
                      PlaceCase{
                          "TallerThanTheAreaBelowTheScreen", {250, 600, 300, 470}, {250, 330}},
                      PlaceCase{"WiderThanTheArea", {-100, 500, 790, 200}, {0, 500}},
                      PlaceCase{"WiderThanTheScreen", {-100, 500, 900, 200}, {20, 500}},
                      PlaceCase{"TallerThanTheScreen", {100, 300, 300, 900}, {100, 450}}),
    [](const auto &info) { return std::string(info.param.name); });

// A dialog owned by a window on the offscreen screen of 800 x 800, opened and kept inside; its
// frame as the offscreen platform draws one, 2 pixels a side.
struct OpeningCase {
    const char *name;
    QRect owner; // the owner's client area
    QSize dialog;
    shell::Opening opening;
    QPoint expected; // the dialog's frame
    QSize grownTo;   // the dialog's size after it has shown, when it grows
    QPoint expectedGrown;
};

class DialogOpeningTest : public ::testing::TestWithParam<OpeningCase> {};

TEST_P(DialogOpeningTest, CentredThenInsideTheArea)
{
    const OpeningCase &c = GetParam();
    // Expects the offscreen platform's single 800 x 800 screen.
    ASSERT_EQ(QGuiApplication::primaryScreen()->availableGeometry(), QRect(0, 0, 800, 800));
    QWidget owner;
    owner.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
    // Shown first, so that the client area is where it is put, whatever its frame.
    owner.setGeometry(c.owner);
    QApplication::processEvents();
    ASSERT_EQ(owner.geometry(), c.owner);
    QDialog dialog(&owner);
    dialog.resize(c.dialog);
    // Set before show, so the first show is placed. The Growing case shows that a later resize is
    // placed too.
    shell::KeepInArea(dialog, c.opening);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_EQ(dialog.frameGeometry().topLeft(), c.expected);
    if (c.grownTo.isEmpty())
        return;
    dialog.resize(c.grownTo);
    QApplication::processEvents();
    EXPECT_EQ(dialog.frameGeometry().topLeft(), c.expectedGrown);
}

// Frames are 300 wide, 296 plus 2 a side, and 200 tall. On the owner, centre (400, 300) gives
// (250, 200); on the screen, centre (400, 400) gives (250, 300). An owner of 400 x 300 cannot hold
// the frame's bottom or right edge, so it moves back to (100, 100). A frame 470 tall in an owner
// 350 tall keeps the owner's centred x 250 and bottom-aligns on the screen at 330. Grown to 600
// tall, the frame moves from y 300 to 200, so its bottom is 800.
INSTANTIATE_TEST_SUITE_P(Cases, DialogOpeningTest,
                         ::testing::Values(OpeningCase{"CentredOnTheOwner",
                                                       {100, 100, 600, 400},
                                                       {296, 196},
                                                       shell::Opening::OnOwner,
                                                       {250, 200},
                                                       {},
                                                       {}},
                                           OpeningCase{"CentredOnTheScreen",
                                                       {100, 100, 600, 400},
                                                       {296, 196},
                                                       shell::Opening::OnScreen,
                                                       {250, 300},
                                                       {},
                                                       {}},
                                           OpeningCase{"CentredOnTheScreenMovedIntoTheOwner",
                                                       {0, 0, 400, 300},
                                                       {296, 196},
                                                       shell::Opening::OnScreen,
                                                       {100, 100},
                                                       {},
                                                       {}},
                                           // A main window low on the screen: the dialog taller
                                           // than it stays on the screen.
                                           OpeningCase{"TallerThanTheOwner",
                                                       {2, 450, 796, 350},
                                                       {296, 466},
                                                       shell::Opening::OnOwner,
                                                       {250, 330},
                                                       {},
                                                       {}},
                                           // Grown, it moves up no further than needed.
                                           OpeningCase{"Growing",
                                                       {0, 0, 800, 800},
                                                       {296, 196},
                                                       shell::Opening::OnOwner,
                                                       {250, 300},
                                                       {296, 596},
                                                       {250, 200}}),
                         [](const auto &info) { return std::string(info.param.name); });

// A modal window the main window opens is made at the size its layout asks, the size it shows
// with: the window system never has it at another size, which it might tell of late.
TEST_F(MdiTest, ModalWindowIsMadeAtTheSizeItShowsWith)
{
    shell::WindowRegistry windows = shelltest::StandInWindows();
    windows.Register(QStringLiteral("frmFind"), shell::WindowMode::Modal,
                     [](const shell::WindowRequest &) {
                         auto *dialog = new QDialog;
                         dialog->setObjectName(QStringLiteral("frmFind"));
                         auto *content = new QWidget;
                         // A fixed content of 280 x 180 lets the layout settle the dialog's size.
                         content->setFixedSize(280, 180);
                         (new QVBoxLayout(dialog))->addWidget(content);
                         return dialog;
                     });
    shell::frmMdi &window = Open(windows);
    QSize made;
    QSize shown;
    // Drive replaces the modal run: it records the size as made and as shown, then rejects the
    // dialog.
    answers.Drive([&](QDialog &dialog) {
        made = dialog.size();
        dialog.show();
        shown = dialog.size();
        return int(QDialog::Rejected);
    });
    window.OpenWindow(QStringLiteral("frmFind"));
    // Staying below 400 shows that the layout's size was used.
    EXPECT_LT(shown.width(), 400) << "the layout gives it its size";
    EXPECT_EQ(made, shown) << "made " << made.width() << "x" << made.height() << ", shown "
                           << shown.width() << "x" << shown.height();
}

} // namespace
