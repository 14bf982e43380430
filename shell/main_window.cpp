/*
 * Builds and runs the program's main MDI window: menus, a numbered toolbar, five status panels and
 * Alt shortcuts, each entry and button tied to a named window of the WindowRegistry and to the
 * user's rights. Clicks pass through Handle or ToolbarClicked, which check that the control is
 * reachable and show any exception. OpenWindow then runs a modal dialog to its end or frames a
 * child window, reusing an open child of the same name. The window closes frames after their
 * windows, does its one-time start work on first activation, and asks QueryUnload before the
 * program ends.
 */
#include "shell/main_window.h"

#include "common/app_error.h"
#include "common/lookups.h"
#include "platform/locale/regional.h"
#include "shell/context/wait_cursor.h"
#include "shell/context/working_context.h"
#include "shell/messages/error_box.h"
#include "shell/messages/message_service.h"
#include "shell/program_files.h"
#include "shell/report_host.h"
#include "shell/stations/shutdown.h"
#include "shell/term_pays.h"
#include "shell/user_rights.h"
#include "shell/window_coordination.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QShortcut>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QTreeWidget>

namespace shell {

namespace {

// Pay terms whose status-bar text names the month too.
bool PanelNamesMonth(int payTermId)
{
    // The ids listed here, and 32 through 38, add the month to the panel; any other id gives
    // false.
    switch (payTermId) {
    case 15:
    case 16:
    case 18:
    case 19:
    case 20:
    case 22:
    case 23:
    case 24:
        return true;
    default:
        return payTermId >= 32 && payTermId <= 38;
    }
}

// One toolbar button: its object name, caption, tooltip, the window whose presence in the registry
// and whose rights decide whether it shows and works (empty for a button tied to no window), and a
// standard style icon.
struct ButtonDefinition {
    const char *key;
    const char *caption;
    const char *toolTip;
    const char *window;
    QStyle::StandardPixmap icon;
};

// The order of this table is the button numbering: the first entry is button 1, and the k…Button
// numbers used by ToolbarClicked count positions in it from 1.
const ButtonDefinition kButtons[] = {
    {"Find", "Εύρεση", "Εύρεση Αlt+E", "frmFind", QStyle::SP_FileDialogContentsView},
    {"Sort", "Ταξιν.", "Ταξινόμηση Alt+T", "frmSort", QStyle::SP_ArrowDown},
    {"Browse", "Προβολή", "Πίνακας Alt+Π  -  Οθόνη Alt+Ο", "", QStyle::SP_FileDialogDetailedView},
    {"ChangePayTerm", "Περίοδ.", "Αλλαγή Μισθολογικής Περιόδου Ctrl+F9", "frmChangePayTerm",
     QStyle::SP_BrowserReload},
    {"ChangeCompany", "Εταιρία", "Αλλαγή Εταιρίας", "frmChangeCompany", QStyle::SP_DirHomeIcon},
    {"ChangeDate", "Ημ/νία", "Αλλαγή Ημ/νίας", "frmChangeDate", QStyle::SP_FileDialogInfoView},
    {"ChangeUser", "Χρήστης", "Αλλαγή Χρήστη", "frmChangeUser", QStyle::SP_DialogYesButton},
    {"ChangeStation", "Σταθμός", "Αλλαγή Σταθμού", "frmChangeStation", QStyle::SP_ComputerIcon},
    {"Calendar", "Ημερολ.", "Ημερολόγιο Alt+H", "frmCalendar", QStyle::SP_FileDialogListView},
    {"Calc", "Αριθμ.", "Αριθμομηχανή Alt+A ", "frmCalculator", QStyle::SP_DialogApplyButton},
};

// The Alt shortcuts: the Latin letter's key code, and the Greek capital on the same key.
struct AltKey {
    int code;
    char32_t greek;
};
// Each pair makes two shortcuts, Alt with the Latin code and Alt with the Greek capital's code,
// and both hand the Latin code to GlobalShortcutKeys (BuildShortcuts).
const AltKey kAltKeys[] = {{65, U'Α'}, {69, U'Ε'}, {72, U'Η'}, {79, U'Ο'}, {80, U'Π'}, {84, U'Τ'}};

// "mnuFile_7" -> "mnuFile": the control array an entry belongs to.
QString ControlName(const QString &objectName)
{
    // The suffix after the last '_' is cut only when it parses as an integer: "mnuFile_7" gives
    // "mnuFile", "a_b_2" gives "a_b", while "mnuFile_x", "mnuX_" (an empty suffix does not parse)
    // and a name without '_' stay whole.
    const int cut = objectName.lastIndexOf(QLatin1Char('_'));
    if (cut < 0)
        return objectName;
    bool numeric = false;
    objectName.mid(cut + 1).toInt(&numeric);
    return numeric ? objectName.left(cut) : objectName;
}

} // namespace

QString PayTermPanelText(db::Database &database, int payTermId, const QString &payTermName,
                         const QDate &workDate)
{
    // The work date's year, a slash and the term's name; for the ids PanelNamesMonth picks, the
    // name PayTermName gives for the work date's month follows in parentheses.
    QString text = QStringLiteral("%1/%2").arg(workDate.year()).arg(payTermName);
    if (PanelNamesMonth(payTermId))
        text +=
            QStringLiteral(" (") + PayTermName(database, workDate.month()) + QStringLiteral(")");
    return text;
}

QString ProgramFullVersionText()
{
    // Major.minor.patch with the minor padded to two digits: 3, 5 and 1 give "3.05.1", and 3, 12
    // and 0 give "3.12.0".
    return QStringLiteral("%1.%2.%3")
        .arg(RAVELT_VERSION_MAJOR)
        .arg(RAVELT_VERSION_MINOR, 2, 10, QLatin1Char('0'))
        .arg(RAVELT_VERSION_PATCH);
}

bool UpdateCheckDue(const db::Value &checked, const db::Value &schedule, const db::Value &lastDate,
                    const QDate &today)
{
    // No check unless checking is on and a schedule is set; schedules 0, 1 and 2 mean every 1, 7
    // and 30 days, and any other value means no check at all.
    if (!checked.toBool() || schedule.isNull())
        return false;
    int interval = 0;
    switch (schedule.toInt()) {
    case 0:
        interval = 1;
        break;
    case 1:
        interval = 7;
        break;
    case 2:
        interval = 30;
        break;
    default:
        return false;
    }
    const QDate last = lastDate.toDate();
    // Never checked: the check is due.
    if (!last.isValid())
        return true;
    // Due on or after the last check plus the interval: schedule 1 and a last check on day D make
    // the check due from D + 7, and not on D + 6.
    return today >= last.addDays(interval);
}

// -------------------------------------------------------------------------------------------

frmMdi::frmMdi(WorkingContext &context, MessageService &messages, WindowRegistry windows,
               QWidget *parent)
    : QMainWindow(parent), context_(context), messages_(messages), windows_(std::move(windows)),
      reportHost_(std::make_unique<ReportWindowHost>(context, messages, this))
{
    setObjectName(QStringLiteral("frmMdi"));
    setWindowTitle(context_.AppTitle);
    // The locale settings are read into the context before the status panels are filled by
    // FillStatusBar further on.
    ReadLocaleSettings(context_);

    mdiArea = new QMdiArea(this);
    mdiArea->setObjectName(QStringLiteral("mdiArea"));
    // A window closed gives the place back to the one the clerk was in before it.
    mdiArea->setActivationOrder(QMdiArea::ActivationHistoryOrder);
    // This filter on the viewport gives the right-click Files menu on the empty MDI area
    // (eventFilter).
    mdiArea->viewport()->installEventFilter(this);
    // Qt tells a child window nothing when its frame becomes the current one: told here, its
    // activation hook gives it the toolbar, however it became current.
    connect(mdiArea, &QMdiArea::subWindowActivated, this, [](QMdiSubWindow *frame) {
        if (frame && frame->widget())
            TellMadeCurrent(*frame->widget());
    });
    setCentralWidget(mdiArea);

    // The MDI area must exist before the menus: the window menu's cascade entry is connected to it
    // directly.
    BuildMenus();
    BuildToolbar();
    BuildStatusBar();
    BuildShortcuts();

    // The timer drives the blinking of a status panel (StartBlink and tmrMDITimer_Timer).
    tmrMDITimer.setObjectName(QStringLiteral("tmrMDITimer"));
    tmrMDITimer.setInterval(250);
    connect(&tmrMDITimer, &QTimer::timeout, this, &frmMdi::tmrMDITimer_Timer);

    // 1000 x 2000 twips at the least.
    setMinimumSize(134, 67);
    resize(1000, 700);
    setWindowState(Qt::WindowMaximized);

    // Filled once the panels exist; a database error in either step is shown and not thrown, so
    // the window is still made.
    FillStatusBar();
    ReadStartState();
    // Every commit that stores a record is heard of, whatever window made it: a read that fails
    // after it in the same event is told as the record stored and not shown again.
    context_.AppDatabase.WatchWrites([this](db::Written written) {
        // The message names the active child window's title, or the main window's own when no
        // child is active.
        const QWidget *active = ActiveChild();
        messages_.RecordStored(
            {(active ? active : this)->windowTitle(), written == db::Written::Deleted});
    });
}

frmMdi::~frmMdi()
{
    // The watcher captures this window, so it is cleared first: a commit made while the children
    // are deleted no longer calls back into it.
    context_.AppDatabase.WatchWrites({});
    // Child windows go first, while the main window they may call back is still whole.
    for (QMdiSubWindow *sub : mdiArea->subWindowList(QMdiArea::CreationOrder)) {
        // The filter goes before the frame, so the Hide and Close events of the deletion never
        // reach FollowChildWindow.
        if (sub->widget())
            sub->widget()->removeEventFilter(this);
        delete sub;
    }
}

// --- Menus ---------------------------------------------------------------------------------

QMenu *frmMdi::AddMenu(QMenu *parent, const QString &name, const QString &caption,
                       const QString &rightsKey)
{
    // A null parent puts the menu on the menu bar. Both the menu and its action take the name, so
    // Menu(name) finds the QMenu and MenuEntry(name) finds its action; a rights key is kept on the
    // action as a one-item "rightsKeys" list, the same property window entries carry.
    QMenu *menu = parent ? parent->addMenu(caption) : menuBar()->addMenu(caption);
    menu->setObjectName(name);
    menu->menuAction()->setObjectName(name);
    if (!rightsKey.isEmpty())
        menu->menuAction()->setProperty("rightsKeys", QStringList{rightsKey});
    return menu;
}

QAction *frmMdi::AddEntry(QMenu *menu, const QString &name, const QString &caption,
                          const EntryOptions &options)
{
    // The entry is a child of its menu, which owns it; MenuEntry finds it by its object name
    // through the menu bar.
    auto *entry = new QAction(caption, menu);
    entry->setObjectName(name);
    if (!options.shortcut.isEmpty())
        entry->setShortcut(QKeySequence(options.shortcut));
    menu->addAction(entry);
    // Hidden and disabled come from the options; window entries then narrow enabled further by
    // their rights.
    entry->setVisible(!options.hidden);
    entry->setEnabled(!options.disabled);
    return entry;
}

QAction *frmMdi::AddWindowEntry(QMenu *menu, const QString &name, const QString &caption,
                                const QString &window, const EntryOptions &options,
                                std::function<void()> onClick)
{
    // Without its own click handler a window entry opens its window through OpenFromMenu, under
    // the wait cursor.
    if (!onClick)
        onClick = [this, window] { OpenFromMenu(window); };
    QAction *entry = AddEntry(menu, name, caption, options);
    // The window's name and its rights keys stay on the action: EntryRightsHeld reads both
    // whenever the entry is enabled again.
    entry->setProperty("window", window);
    entry->setProperty("rightsKeys", RightsKeysOfWindow(window));
    // Enabled only when the options allow it and the registry and the rights shown allow the
    // window.
    entry->setEnabled(!options.disabled && EntryAllowed(entry));
    // Every click goes through Handle, which ignores it unless the entry and each menu above it
    // are enabled, and shows what the handler throws with the entry's control name.
    connect(entry, &QAction::triggered, this, [this, entry, onClick] { Handle(entry, onClick); });
    return entry;
}

QAction *frmMdi::AddSeparator(QMenu *menu, const QString &name, bool hidden)
{
    QAction *separator = menu->addSeparator();
    separator->setObjectName(name);
    separator->setVisible(!hidden);
    return separator;
}

void frmMdi::BuildMenus()
{
    menuBar()->setObjectName(QStringLiteral("mnuMenuBar"));
    BuildFilesMenu();
    QMenu *reports = AddMenu(nullptr, QStringLiteral("mnuReports"), QStringLiteral("Εκτυπώσεις"));
    AddWindowEntry(reports, QStringLiteral("mnuReport_0"), QStringLiteral("Εργαζομένων"),
                   QStringLiteral("frmTeachersReports0"));
    BuildToolsMenus();
    BuildWindowMenus();

    QMenu *other = AddMenu(nullptr, QStringLiteral("mnuOther"), QStringLiteral("Βοήθεια"));
    AddWindowEntry(other, QStringLiteral("mnuAbout"), QStringLiteral("Για την εφαρμογή"),
                   QStringLiteral("frmAbout"));
    AddSeparator(other, QStringLiteral("mnuInternetSeparator"));
    AddWindowEntry(other, QStringLiteral("mnuInternet"), QStringLiteral("Ρυθμίσεις Αναβάθμισης..."),
                   QStringLiteral("frmAutoUpdate"));
    // A plain entry given only a window property: its enabled state checks the registry, and no
    // rights keys are set on it here. Clicked, it shows the tip only while reachable, and ShowTip
    // swallows any failure.
    QAction *tip =
        AddEntry(other, QStringLiteral("mnuShowTip"), QStringLiteral("Πληροφορίες - Συμβουλές"));
    tip->setProperty("window", QStringLiteral("frmTipOfDay"));
    tip->setEnabled(EntryAllowed(tip));
    connect(tip, &QAction::triggered, this, [this, tip] {
        if (Reachable(tip))
            ShowTip();
    });
}

void frmMdi::BuildFilesMenu()
{
    QMenu *files = AddMenu(nullptr, QStringLiteral("mnuFiles"), QStringLiteral("Αρχεία"));

    QMenu *teachers = AddMenu(files, QStringLiteral("mnuFile_0"), QStringLiteral("Εργαζόμενοι"));
    AddWindowEntry(teachers, QStringLiteral("mnuTeachers_0"), QStringLiteral("Γενικά Στοιχεία"),
                   QStringLiteral("frmTeachers"));
    // The contracts entry is made disabled, with its own handler: OpenContracts warns instead of
    // opening when there is no contract row.
    AddWindowEntry(teachers, QStringLiteral("mnuTeachers_1"), QStringLiteral("Συμβάσεις"),
                   QStringLiteral("frmTeachersRelations"),
                   {.shortcut = QStringLiteral("F2"), .disabled = true},
                   [this] { OpenContracts(); });
    AddWindowEntry(teachers, QStringLiteral("mnuTeachers_2"),
                   QStringLiteral("Προσωπικές Παρατηρήσεις"),
                   QStringLiteral("frmTeachersPersonalNotes"),
                   {.shortcut = QStringLiteral("F3"), .disabled = true});
    AddSeparator(files, QStringLiteral("mnuFile_2"));

    QMenu *pay = AddMenu(files, QStringLiteral("mnuFile_3"), QStringLiteral("Μισθοδοσία"));
    AddWindowEntry(pay, QStringLiteral("mnuPay_0"), QStringLiteral("Δάνεια/Προκαταβολές"),
                   QStringLiteral("frmTeachersLoans"), {.shortcut = QStringLiteral("F4")});
    AddWindowEntry(pay, QStringLiteral("mnuPay_1"), QStringLiteral("Ενημέρωση Ωρών"),
                   QStringLiteral("frmTeachersHours"), {.shortcut = QStringLiteral("F5")});
    AddWindowEntry(pay, QStringLiteral("mnuPay_2"), QStringLiteral("Ενημέρωση Μισθοδοσίας"),
                   QStringLiteral("frmTeachersPay"), {.shortcut = QStringLiteral("F6")});
    AddSeparator(pay, QStringLiteral("mnuPay_3"));
    // Not a window entry: it has no window or rights-keys property, starts hidden and disabled,
    // and its click goes through Handle to DeleteTermPays, which asks for its rights afresh before
    // deleting.
    QAction *deletePays =
        AddEntry(pay, QStringLiteral("mnuPay_4"),
                 QStringLiteral("Διαγραφή των μισθοδοσίων της τρέχουσας Περιόδου"),
                 {.shortcut = {}, .hidden = true, .disabled = true});
    connect(deletePays, &QAction::triggered, this,
            [this, deletePays] { Handle(deletePays, [this] { DeleteTermPays(); }); });
    AddSeparator(files, QStringLiteral("mnuFile_4"));

    QMenu *terms =
        AddMenu(files, QStringLiteral("mnuFile_5"), QStringLiteral("Μισθολογικές Περίοδοι"));
    // The period's general entry and the separator after it are made hidden; only the change entry
    // shows in this submenu.
    AddWindowEntry(terms, QStringLiteral("mnuPayTerms_0"), QStringLiteral("Γενικά Στοιχεία"),
                   QStringLiteral("frmPayTerms"), {.shortcut = {}, .hidden = true});
    AddSeparator(terms, QStringLiteral("mnuPayTerms_1"), true);
    AddWindowEntry(terms, QStringLiteral("mnuPayTerms_2"),
                   QStringLiteral("Αλλαγή Μισθολογικής Περιόδου"),
                   QStringLiteral("frmChangePayTerm"), {.shortcut = QStringLiteral("Ctrl+F9")},
                   [this] { ShowChangePayTerm(); });

    QMenu *companies = AddMenu(files, QStringLiteral("mnuFile_6"), QStringLiteral("Εταιρίες"));
    AddWindowEntry(companies, QStringLiteral("mnuCompanies_0"), QStringLiteral("Γενικά Στοιχεία"),
                   QStringLiteral("frmCompanies"));
    AddSeparator(companies, QStringLiteral("mnuCompanies_1"));
    AddWindowEntry(companies, QStringLiteral("mnuCompanies_2"), QStringLiteral("Αλλαγή Εταιρίας"),
                   QStringLiteral("frmChangeCompany"), {}, [this] { ShowChangeCompany(); });

    AddWindowEntry(files, QStringLiteral("mnuFile_7"), QStringLiteral("Συμβάσεις"),
                   QStringLiteral("frmRelations"));
    AddWindowEntry(files, QStringLiteral("mnuFile_8"), QStringLiteral("Απασχολήσεις"),
                   QStringLiteral("frmTypes"));

    QMenu *users =
        AddMenu(files, QStringLiteral("mnuFile_9"), QStringLiteral("Χρήστες Συστήματος"));
    AddWindowEntry(users, QStringLiteral("mnuUsers_0"), QStringLiteral("Γενικά Στοιχεία"),
                   QStringLiteral("frmUsers"));
    AddSeparator(users, QStringLiteral("mnuUsers_1"));
    AddWindowEntry(users, QStringLiteral("mnuUsers_2"), QStringLiteral("Αλλαγή Χρήστη"),
                   QStringLiteral("frmChangeUser"), {}, [this] { ShowChangeUser(); });

    QMenu *stations =
        AddMenu(files, QStringLiteral("mnuFile_10"), QStringLiteral("Σταθμοί Εργασίας"));
    AddWindowEntry(stations, QStringLiteral("mnuStations_0"), QStringLiteral("Γενικά Στοιχεία"),
                   QStringLiteral("frmStations"));
    AddSeparator(stations, QStringLiteral("mnuStations_1"));
    AddWindowEntry(stations, QStringLiteral("mnuStations_2"), QStringLiteral("Αλλαγή Σταθμού"),
                   QStringLiteral("frmChangeStation"), {}, [this] { ShowChangeStation(); });
    AddSeparator(files, QStringLiteral("mnuFile_11"));

    QMenu *other =
        AddMenu(files, QStringLiteral("mnuFile_12"), QStringLiteral("Άλλες Λειτουργίες"));
    AddWindowEntry(other, QStringLiteral("mnuParam_0"), QStringLiteral("Παράμετροι Συστήματος"),
                   QStringLiteral("frmSystem"));
    QMenu *payParameters =
        AddMenu(other, QStringLiteral("mnuParam_1"), QStringLiteral("Παράμετροι Μισθοδοσίας"));
    AddWindowEntry(payParameters, QStringLiteral("mnuParamPay_0"),
                   QStringLiteral("Πίνακας Μισθολογικών Κλιμακίων (παλαιό)"),
                   QStringLiteral("frmMKlim"));
    AddWindowEntry(payParameters, QStringLiteral("mnuParamPay_1"),
                   QStringLiteral("Πίνακας Ενιαίου Μισθολογίου (παλαιό)"),
                   QStringLiteral("frmMKlimUnified"));
    AddWindowEntry(payParameters, QStringLiteral("mnuParamPay_2"),
                   QStringLiteral("Πίνακας Επιδομάτων Γάμου-Τέκνων"),
                   QStringLiteral("frmFamilyBonus"));
    AddWindowEntry(payParameters, QStringLiteral("mnuParamPay_3"), QStringLiteral("Τμήματα/Τομείς"),
                   QStringLiteral("frmSchools"));
    AddWindowEntry(payParameters, QStringLiteral("mnuParamPay_4"),
                   QStringLiteral("Πίνακας Νέου Μισθολογίου"),
                   QStringLiteral("frmMKlimUnifiedTwo"));
    AddSeparator(other, QStringLiteral("mnuParam_2"));
    // A submenu with its own rights key, kept on its action for the rights checks that read
    // "rightsKeys".
    QMenu *system = AddMenu(other, QStringLiteral("mnuParam_3"), QStringLiteral("Σύστημα"),
                            QStringLiteral("frmSystem1"));
    AddWindowEntry(system, QStringLiteral("mnuParamSystem_0"),
                   QStringLiteral("Επαναπροσδιορισμός Εκτυπώσεων Συστήματος"),
                   QStringLiteral("frmSystemReports"));
    AddWindowEntry(system, QStringLiteral("mnuParamSystem_1"),
                   QStringLiteral("Έλεγχος Δεδομένων..."), QStringLiteral("frmSystemCheck"));
    AddSeparator(files, QStringLiteral("mnuFile_13"));

    // Closing goes through closeEvent, which asks QueryUnload before the program ends; an
    // unreachable entry does nothing.
    QAction *exit = AddEntry(files, QStringLiteral("mnuExit"), QStringLiteral("Έξοδος"));
    connect(exit, &QAction::triggered, this, [this, exit] {
        if (Reachable(exit))
            close();
    });
}

void frmMdi::BuildToolsMenus()
{
    QMenu *tools = AddMenu(nullptr, QStringLiteral("mnuTools"), QStringLiteral("Εργαλεία"));
    AddWindowEntry(tools, QStringLiteral("APD_Disk"),
                   QStringLiteral("Δημιουργία Αρχείου Α.Π.Δ. για το ΙΚΑ..."),
                   QStringLiteral("frmTeachersTools"));
    // Two entries open the same window and tell it, by `caller` 0 or 1, which one opened it; the
    // caller-0 entry is made hidden and disabled.
    for (const int caller : {0, 1}) {
        const QString name = caller == 0 ? QStringLiteral("FMY_Disk") : QStringLiteral("FMY2_Disk");
        const QString caption =
            caller == 0
                ? QStringLiteral("Δημιουργία αρχείου [Ε7] για την Εφορία...")
                : QStringLiteral("Δημιουργία αρχείου [Βεβαίωσης Αποδοχών] / [Δήλωσης Απόδοσης "
                                 "Φόρων] ...");
        AddWindowEntry(
            tools, name, caption, QStringLiteral("frmTeachersTools_2"),
            {.shortcut = {}, .hidden = caller == 0, .disabled = caller == 0},
            [this, caller] { OpenFromMenu(QStringLiteral("frmTeachersTools_2"), caller); });
    }
    AddWindowEntry(tools, QStringLiteral("IKA_ANADROMIKA"),
                   QStringLiteral("Υπολογισμός Αναδρομικών Εισφορών ΙΚΑ"),
                   QStringLiteral("frmTeachersTools_3"),
                   {.shortcut = {}, .hidden = true, .disabled = true},
                   [this] { OpenRetroactiveContributions(); });
    AddWindowEntry(tools, QStringLiteral("Bank_Disk"),
                   QStringLiteral("Δημιουργία Αρχείου Τράπεζας (Μισθοδοσία)..."),
                   QStringLiteral("frmTeachersTools_Bank"));

    QMenu *registry = AddMenu(tools, QStringLiteral("SEPEFiles"),
                              QStringLiteral("Δημιουργία Αρχείων XML για το ΕΡΓΑΝΗ"));
    // One caption per registry file, in the order of the item numbers 1 to 8 that index it as
    // files[item - 1].
    const char *const files[] = {
        "Ε3 - Ενιαίο Έντυπο Αναγγελίας Πρόσληψης...",
        "Ε4 - Πίνακες Προσωπικού...",
        "Ε7 - Λύση Σύμβασης Ορισμένου Χρόνου ή Έργου...",
        "ΕA - Γνωστοποίηση Ετήσιων Αδειών...",
        "WSC - Δήλωση Μεταβολής Στοιχείων Εργασιακής Σχέσης...",
        "WTOW - Οργάνωση Χρόνου Εργασίας - Σταθερό εβδομαδιαίο... ",
        "WTO - Οργάνωση Χρόνου Εργασίας - Μεταβαλλόμενο ανά ημέρα...",
        "WTOHoliday - Οργάνωση Χρόνου Εργασίας - Άδειες ...",
    };
    // Every file entry takes its rights from the report window; the item number reaches
    // OpenLabourRegistryFile, which picks the catalogue node and the export option by it.
    for (int item = 1; item <= 8; ++item) {
        AddWindowEntry(registry, QStringLiteral("SepeFile_%1").arg(item),
                       QString::fromUtf8(files[item - 1]), QStringLiteral("frmTeachersReports0"),
                       {}, [this, item] { OpenLabourRegistryFile(item); });
    }
    AddWindowEntry(tools, QStringLiteral("TeachersSuspend"),
                   QStringLiteral("Ενημέρωση εργαζομένων με ημερομηνίες αναστολής  σύμβασης..."),
                   QStringLiteral("frmSelectTeachers"));
}

void frmMdi::BuildWindowMenus()
{
    // Kept as a member because FillWindowList adds and removes the numbered window entries on it
    // each time it opens.
    mnuWindows = AddMenu(nullptr, QStringLiteral("mnuWindows"), QStringLiteral("Παράθυρο"));
    QMenu *arrange =
        AddMenu(mnuWindows, QStringLiteral("mnuWindowsArrange_0"), QStringLiteral("Τακτοποίηση"));
    // Each time the arrange submenu opens, the minimized frames are lined up along the bottom
    // first.
    connect(arrange, &QMenu::aboutToShow, this, &frmMdi::ArrangeIcons);
    QAction *cascade =
        AddEntry(arrange, QStringLiteral("mnuCascade_0"), QStringLiteral("Σε Επικάλυψη"));
    connect(cascade, &QAction::triggered, mdiArea, &QMdiArea::cascadeSubWindows);
    QAction *horizontal =
        AddEntry(arrange, QStringLiteral("mnuTileHoriz"), QStringLiteral("Οριζόντια"));
    connect(horizontal, &QAction::triggered, this, [this] { Tile(Qt::Horizontal); });
    QAction *vertical =
        AddEntry(arrange, QStringLiteral("mnuTileVert"), QStringLiteral("Κατακόρυφα"));
    connect(vertical, &QAction::triggered, this, [this] { Tile(Qt::Vertical); });
    AddSeparator(mnuWindows, QStringLiteral("mnuWindowsArrange_1"));
    QAction *closeAll =
        AddEntry(mnuWindows, QStringLiteral("mnuCloseAll_1"), QStringLiteral("Κλείσιμο Όλων"));
    connect(closeAll, &QAction::triggered, this, [this, closeAll] {
        if (Reachable(closeAll))
            CloseAll();
    });
    // The window list is rebuilt each time the menu opens, so it always shows the frames open at
    // that moment.
    connect(mnuWindows, &QMenu::aboutToShow, this, &frmMdi::FillWindowList);
}

void frmMdi::FillWindowList()
{
    // The entries of the last opening, separator and numbered windows, are deleted first, so the
    // list never doubles.
    qDeleteAll(windowListEntries_);
    windowListEntries_.clear();
    const QList<QMdiSubWindow *> subs = mdiArea->subWindowList(QMdiArea::CreationOrder);
    // With no child window the menu gets neither a separator nor entries.
    if (subs.isEmpty())
        return;
    windowListEntries_.append(mnuWindows->addSeparator());
    int number = 1;
    for (QMdiSubWindow *sub : subs) {
        // Numbered from 1 in creation order; the active frame's entry is checked, and choosing one
        // activates its frame.
        QAction *entry =
            mnuWindows->addAction(QStringLiteral("%1 %2").arg(number++).arg(sub->windowTitle()),
                                  this, [this, sub] { mdiArea->setActiveSubWindow(sub); });
        entry->setCheckable(true);
        entry->setChecked(sub == mdiArea->activeSubWindow());
        windowListEntries_.append(entry);
    }
}

void frmMdi::ArrangeIcons()
{
    // Minimized frames are placed left to right along the bottom of the viewport, each at the sum
    // of the widths before it; a frame that is not minimized keeps its place.
    int left = 0;
    for (QMdiSubWindow *sub : mdiArea->subWindowList(QMdiArea::CreationOrder)) {
        if (!sub->isMinimized())
            continue;
        sub->move(left, mdiArea->viewport()->height() - sub->height());
        left += sub->width();
    }
}

void frmMdi::Tile(Qt::Orientation orientation)
{
    // Only visible frames that are not minimized share the area.
    QList<QMdiSubWindow *> subs;
    for (QMdiSubWindow *sub : mdiArea->subWindowList(QMdiArea::CreationOrder))
        if (sub->isVisible() && !sub->isMinimized())
            subs.append(sub);
    if (subs.isEmpty())
        return;
    const QRect area = mdiArea->viewport()->rect();
    const int count = int(subs.size());
    for (int i = 0; i < count; ++i) {
        // Each frame is restored first, so the geometry set next is that of a normal frame and not
        // of a maximized one.
        subs[i]->showNormal();
        if (orientation == Qt::Horizontal) {
            // Equal strips with the remainder left empty: 3 frames in a viewport 700 pixels high
            // get 233 each, leaving 1 pixel at the bottom.
            const int height = area.height() / count;
            subs[i]->setGeometry(0, i * height, area.width(), height);
        } else {
            const int width = area.width() / count;
            subs[i]->setGeometry(i * width, 0, width, area.height());
        }
    }
}

// --- Toolbar, status bar, shortcut keys ----------------------------------------------------

void frmMdi::BuildToolbar()
{
    mnuToolbar = addToolBar(QStringLiteral("mnuToolbar"));
    mnuToolbar->setObjectName(QStringLiteral("mnuToolbar"));
    mnuToolbar->setMovable(false);
    mnuToolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // Buttons are numbered from 1 in the order of kButtons; the number, captured by each click
    // handler, is how ToolbarClicked knows the button.
    int number = 1;
    for (const ButtonDefinition &item : kButtons) {
        QAction *button = mnuToolbar->addAction(style()->standardIcon(item.icon),
                                                QString::fromUtf8(item.caption));
        button->setObjectName(QString::fromLatin1(item.key));
        button->setToolTip(QString::fromUtf8(item.toolTip));
        button->setProperty("window", QString::fromLatin1(item.window));
        connect(button, &QAction::triggered, this, [this, number] { ToolbarClicked(number); });
        buttons_.append(button);
        // Each button starts through SetButtonShown, which hides one whose window is locked or not
        // allowed and disables one whose window the registry lacks.
        SetButtonShown(number, true);
        ++number;
    }
}

bool frmMdi::ButtonShown(int number) const
{
    // The "shown" property, set only by ShowButtonWidget, is what counts: a button that is enabled
    // but hidden is not shown.
    const QAction *button = Button(number);
    return button && button->property("shown").toBool();
}

// A hidden button keeps its place on the toolbar, empty and deaf to the mouse, so that the
// buttons after it never move under the pointer.
void frmMdi::ShowButtonWidget(int number, bool shown)
{
    QAction *button = Button(number);
    if (!button)
        return;
    // The property is set even when the button has no widget yet, so ButtonShown still answers by
    // it.
    button->setProperty("shown", shown);
    QWidget *widget = mnuToolbar->widgetForAction(button);
    if (!widget)
        return;
    // Mouse events pass through a hidden button's widget, and a zero-opacity effect makes it
    // invisible while it keeps its place; showing removes the effect. The effect is made once,
    // when the widget has none.
    widget->setAttribute(Qt::WA_TransparentForMouseEvents, !shown);
    if (shown) {
        widget->setGraphicsEffect(nullptr);
    } else if (!widget->graphicsEffect()) {
        auto *empty = new QGraphicsOpacityEffect(widget);
        empty->setOpacity(0);
        widget->setGraphicsEffect(empty);
    }
}

QAction *frmMdi::Button(int number) const
{
    // Numbered from 1: 0, negative numbers and numbers past the last button give null, which every
    // caller takes as no button.
    return number >= 1 && number <= buttons_.size() ? buttons_[number - 1] : nullptr;
}

void frmMdi::HideButton(int number)
{
    if (QAction *button = Button(number)) {
        // Hiding disables the action too, so neither its trigger nor ToolbarClicked acts on it.
        button->setEnabled(false);
        ShowButtonWidget(number, false);
    }
}

void frmMdi::SetButtonShown(int number, bool shown)
{
    QAction *button = Button(number);
    if (!button)
        return;
    const QString window = button->property("window").toString();
    // Hidden when asked, when its window is a change dialog while an edit holds (ContextLocked),
    // or when MayShow refuses its rights keys; otherwise shown, and enabled only when it has no
    // window or the registry has its window.
    if (!shown || ContextLocked(window) || !MayShow(*this, RightsKeysOfWindow(window))) {
        HideButton(number);
        return;
    }
    ShowButtonWidget(number, true);
    button->setEnabled(window.isEmpty() || windows_.Contains(window));
}

void frmMdi::SetBrowseImage(int image)
{
    // The image is kept for ToolbarClicked, which sends one of two key codes for the browse button
    // depending on it; the icon shows the same choice.
    browseImage_ = image;
    if (QAction *button = Button(kBrowseButton))
        button->setIcon(style()->standardIcon(image == kCardViewImage
                                                  ? QStyle::SP_FileDialogListView
                                                  : QStyle::SP_FileDialogDetailedView));
}

void frmMdi::ToolbarClicked(int number)
{
    const QAction *button = Button(number);
    // Ignored unless the button is enabled and shown and the toolbar is enabled; the toolbar is
    // off while a change dialog is open (ChangeDialogOpened).
    if (!button || !button->isEnabled() || !ButtonShown(number) || !mnuToolbar->isEnabled())
        return;
    // Find, sort, browse, calendar and calculator hand a key code to GlobalShortcutKeys, the same
    // codes their Alt shortcuts hand over; the change buttons open their dialogs here and return.
    int keyCode = 0;
    try {
        switch (number) {
        case kFindButton:
            keyCode = 69;
            break;
        case kSortButton:
            keyCode = 84;
            break;
        case kBrowseButton:
            keyCode = browseImage_ == kTableViewImage ? 79 : 80;
            break;
        case kChangePayTermButton:
            ShowChangePayTerm();
            return;
        case kChangeCompanyButton:
            ShowChangeCompany();
            return;
        case kChangeDateButton:
            ShowChangeDate();
            return;
        case kChangeUserButton:
            ShowChangeUser();
            return;
        case kChangeStationButton:
            ShowChangeStation();
            return;
        case kCalendarButton:
            keyCode = 72;
            break;
        case kCalcButton:
            keyCode = 65;
            break;
        default:
            return;
        }
        GlobalShortcutKeys(*this, keyCode);
    } catch (const std::exception &error) {
        // Any exception from a dialog or from the key handler is shown with this control name, not
        // passed on to the event loop.
        ShowException(messages_, windowTitle(), QStringLiteral("frmMdi_mnuToolbar_ButtonClick"),
                      error);
    }
}

void frmMdi::BuildStatusBar()
{
    statusBar()->setObjectName(QStringLiteral("mnuStatusBar"));
    statusBar()->setSizeGripEnabled(false);
    // Five panels numbered 1 to 5 and kept at panels_[number - 1]; only the company panel
    // stretches over the spare width.
    for (int number = 1; number <= 5; ++number) {
        auto *panel = new QLabel(this);
        panel->setObjectName(QStringLiteral("mnuStatusBar_%1").arg(number));
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Sunken);
        panel->setMargin(2);
        statusBar()->addWidget(panel, number == kCompanyPanel ? 1 : 0);
        panels_[number - 1] = panel;
    }
}

QLabel *frmMdi::Panel(int number) const
{
    // Numbered from 1 like the buttons; a number outside 1 to 5 gives null, which SetPanelText and
    // the blink timer take as no panel.
    return number >= 1 && number <= 5 ? panels_[number - 1] : nullptr;
}

void frmMdi::SetPanelText(int panel, const QString &text)
{
    if (QLabel *label = Panel(panel))
        label->setText(text);
}

void frmMdi::ChangeDialogOpened(const QString &windowName)
{
    // While the toolbar is off, toolbar clicks and the Alt shortcuts do nothing; other windows are
    // disabled through EnableOtherForms, and the date dialog also disables the About entry.
    mnuToolbar->setEnabled(false);
    shell::EnableOtherForms(*this, windowName, false);
    if (windowName == QLatin1String("frmChangeDate"))
        MenuEntry(QStringLiteral("mnuAbout"))->setEnabled(false);
}

void frmMdi::RestoreAfterChangeDialog(const QString &windowName)
{
    // The toolbar is turned on before the shared restore; only a change dialog then hands the
    // activation back (ActivateAfterChange).
    mnuToolbar->setEnabled(true);
    shell::RestoreAfterChangeDialog(*this, windowName);
    if (IsChangeDialog(windowName))
        ActivateAfterChange();
}

void frmMdi::ActivateAfterChange()
{
    // The frame current when the dialog opened (kept by OpenWindow) is activated again if it is
    // still visible, holds a window and is not itself a change dialog; otherwise the last such
    // frame in activation-history order is taken, and none leaves the activation as it is. The
    // member is cleared first so a later restore never reuses it.
    QMdiSubWindow *target = beforeChange_;
    beforeChange_ = nullptr;
    const auto open = [](const QMdiSubWindow *frame) {
        return frame && frame->isVisible() && frame->widget() &&
               !IsChangeDialog(frame->widget()->objectName());
    };
    if (!open(target)) {
        target = nullptr;
        for (QMdiSubWindow *frame : mdiArea->subWindowList(QMdiArea::ActivationHistoryOrder))
            if (open(frame))
                target = frame;
    }
    if (target)
        mdiArea->setActiveSubWindow(target);
}

void frmMdi::UnloadOtherForms(const QString &windowName)
{
    shell::UnloadOtherForms(*this, windowName);
}

void frmMdi::EnableAllMenus()
{
    shell::EnableAllMenus(*this);
}

void frmMdi::SetToolbarForForm(const QString &windowName, bool show)
{
    shell::SetToolbarForForm(*this, windowName, show);
}

void frmMdi::BuildShortcuts()
{
    for (const AltKey &key : kAltKeys) {
        // Both codes of a pair make the same shortcut, so the Greek capital's code works as the
        // Latin code does; the handler always hands over the Latin code.
        for (const int code : {key.code, int(key.greek)}) {
            auto *shortcut = new QShortcut(QKeySequence(int(Qt::AltModifier) | code), this);
            // A window shortcut: it acts only while the main window, or a window within it, is the
            // active window.
            shortcut->setContext(Qt::WindowShortcut);
            connect(shortcut, &QShortcut::activated, this, [this, latin = key.code] {
                // A change dialog is open while the toolbar is off.
                if (!mnuToolbar->isEnabled())
                    return;
                int keyCode = latin;
                try {
                    GlobalShortcutKeys(*this, keyCode);
                } catch (const std::exception &error) {
                    ShowException(messages_, windowTitle(),
                                  QStringLiteral("Utility_GlobalShortcutKeys"), error);
                }
            });
        }
    }
}

void frmMdi::FillStatusBar()
{
    // A database error stops the panels not yet filled and is shown; the date panel is filled in
    // any case, as it needs no query.
    db::Database &database = context_.AppDatabase;
    try {
        SetPanelText(kPayTermPanel,
                     PayTermPanelText(database, context_.CurrentPayTermId,
                                      context_.CurrentPayTermName, context_.WorkDate));
        SetPanelText(kCompanyPanel, context_.CurrentCompanyName);
        const QString station =
            database
                .Scalar(QStringLiteral("SELECT Description FROM Stations WHERE Code = ?"),
                        {int(context_.StationCode)})
                .toString()
                .trimmed();
        // A station whose description is empty after trimming shows its code instead.
        SetPanelText(kStationPanel,
                     QStringLiteral("Σταθμός:") +
                         (station.isEmpty() ? QString::number(context_.StationCode) : station));
        SetPanelText(kUserPanel,
                     QStringLiteral("Χρήστης:") +
                         database
                             .Scalar(QStringLiteral("SELECT Description FROM Users WHERE Id = ?"),
                                     {context_.CurrentUserId})
                             .toString());
    } catch (const db::Error &error) {
        ShowError(messages_, windowTitle(), QStringLiteral("frmMdi_MDIForm_Initialize"), error);
    }
    SetPanelText(kDatePanel, regional::ShortDateText(context_.WorkDate, context_.Symbols()));
}

void frmMdi::ReadStartState()
{
    try {
        // Read once here; ShowCalendarOfTheDay uses it at first activation and may turn it off for
        // the session.
        showCalendarAtStart_ =
            context_.AppDatabase
                .Scalar(QStringLiteral("SELECT AutoCalendar FROM Companies WHERE Id = ?"),
                        {context_.CurrentCompanyId})
                .toBool();
        ExportCompanyLogo(context_, context_.CurrentCompanyId);
    } catch (const std::exception &error) {
        ShowException(messages_, windowTitle(), QStringLiteral("frmMdi_MDIForm_Initialize"), error);
    }
}

// --- Menu entries: enabled state -----------------------------------------------------------

QAction *frmMdi::MenuEntry(const QString &name) const
{
    // findChild searches every descendant of the menu bar, so an entry of any submenu is found by
    // its name alone; an unknown name gives null.
    return menuBar()->findChild<QAction *>(name);
}

QMenu *frmMdi::Menu(const QString &name) const
{
    return menuBar()->findChild<QMenu *>(name);
}

bool frmMdi::EntryAllowed(QAction *entry)
{
    return EntryRightsHeld(entry, false);
}

bool frmMdi::EntryRightsHeld(QAction *entry, bool afresh)
{
    // An entry whose window the registry lacks is never allowed; an entry with no window skips
    // that test.
    const QString window = entry->property("window").toString();
    if (!window.isEmpty() && !windows_.Contains(window))
        return false;
    // With `afresh` the rights are asked of the context (MayUse, GetUserRights) and not of what
    // the window shows (MayShow, UserRightsShown); DeleteTermPays asks afresh just before it
    // deletes.
    const auto mayUse = [this, afresh](const QStringList &keys) {
        return afresh ? MayUse(context_, keys) : MayShow(*this, keys);
    };
    if (!mayUse(entry->property("rightsKeys").toStringList()))
        return false;
    // Deleting a whole period's pays takes the pay window's right to delete.
    if (entry->objectName() == QLatin1String("mnuPay_4")) {
        const QString pay = QStringLiteral("frmTeachersPay");
        // The deletion entry needs use of the pay window and a rights text for it that ends in
        // 't'.
        return mayUse({pay}) &&
               (afresh ? GetUserRights(context_, pay) : UserRightsShown(*this, pay))
                   .endsWith(QLatin1Char('t'));
    }
    return true;
}

void frmMdi::SetEntryEnabled(QAction *entry, bool enabled)
{
    // Turning an entry on still needs EntryAllowed, so no caller can enable an entry its rights
    // refuse; a null entry, as from an unknown name, is ignored.
    if (entry)
        entry->setEnabled(enabled && EntryAllowed(entry));
}

void frmMdi::SetEntryEnabled(const QString &name, bool enabled)
{
    SetEntryEnabled(MenuEntry(name), enabled);
}

// An entry's shortcut works only while the entry and every menu above it are enabled.
bool frmMdi::Reachable(const QAction *entry) const
{
    if (!entry->isEnabled())
        return false;
    // The walk stops at the first owner that is not a menu, so the menu bar itself is never
    // checked.
    for (QObject *owner = entry->parent(); owner; owner = owner->parent()) {
        const auto *menu = qobject_cast<QMenu *>(owner);
        if (!menu)
            break;
        if (!menu->menuAction()->isEnabled())
            return false;
    }
    return true;
}

// A menu click: errors are reported with the entry's control name ("frmMdi_mnuFile_Click").
void frmMdi::Handle(QAction *entry, const std::function<void()> &work)
{
    // An unreachable entry, one under a disabled menu too, does nothing even when its shortcut
    // triggers it.
    if (!Reachable(entry))
        return;
    try {
        work();
    } catch (const std::exception &error) {
        ShowException(messages_, windowTitle(),
                      QStringLiteral("frmMdi_") + ControlName(entry->objectName()) +
                          QStringLiteral("_Click"),
                      error);
    }
}

// --- Windows -------------------------------------------------------------------------------

bool frmMdi::ContextLocked(const QString &window) const
{
    // Only a change dialog can be locked, and only while EditHolds reports an edit holding.
    return IsChangeDialog(window) && EditHolds(*this);
}

QWidget *frmMdi::OpenWindow(const QString &name, int caller)
{
    // Null, and nothing opened, when the window is locked, unknown to the registry or refused by
    // the context's rights at this moment.
    if (ContextLocked(name) || !windows_.Contains(name) ||
        !MayUse(context_, RightsKeysOfWindow(name)))
        return nullptr;
    const WindowMode mode = windows_.Mode(name);
    // A child window already open under the same name is restored and activated instead of made
    // again; a modal window is made anew each time.
    if (mode == WindowMode::Child) {
        if (QWidget *open = ChildWindow(name)) {
            if (auto *sub = qobject_cast<QMdiSubWindow *>(open->parentWidget())) {
                sub->showNormal();
                mdiArea->setActiveSubWindow(sub);
            }
            return open;
        }
    }
    // The current frame is kept before a change dialog opens, so ActivateAfterChange can go back
    // to it.
    if (IsChangeDialog(name))
        beforeChange_ = mdiArea->currentSubWindow();
    // The new window is given the context, the messages, this main window, the child window active
    // before it and the caller number.
    QWidget *window = windows_.Create(name, {context_, messages_, *this, ActiveChild(), caller});
    if (!window)
        return nullptr;
    // A modal window is owned here and destroyed once Exec returns; one that is not a QDialog is
    // destroyed at once and nothing opens. A modal window always gives null, so no caller can
    // reach it afterwards.
    if (mode == WindowMode::Modal) {
        std::unique_ptr<QWidget> owner(window);
        auto *dialog = qobject_cast<QDialog *>(window);
        if (!dialog)
            return nullptr;
        // Reparented to the main window with its own window flags, so it stays a separate dialog
        // window over it.
        dialog->setParent(this, dialog->windowFlags());
        KeepInArea(*dialog);
        // The size its layout asks before the window system makes its window (showing it would
        // resize it only after): a window manager may frame it at the size it was made with and
        // tell of that size after the dialog was placed at its own. It still follows its layout
        // as it shows.
        if (!dialog->testAttribute(Qt::WA_Resized)) {
            dialog->adjustSize();
            // adjustSize marks the dialog as resized; the mark is cleared again, so the size is
            // not taken for one the dialog chose.
            dialog->setAttribute(Qt::WA_Resized, false);
        }
        messages_.Exec(*dialog);
        return nullptr;
    }
    QMdiSubWindow *frame = AddChildWindow(window);
    frame->show();
    // However the window sized and placed itself as it showed, it opens wholly inside the area,
    // where it stands when it fits there.
    PlaceInArea(*frame, frame->size());
    return window;
}

QMdiSubWindow *frmMdi::AddChildWindow(QWidget *window)
{
    QMdiSubWindow *sub = mdiArea->addSubWindow(window);
    // The frame deletes itself with its window on close, so ChildWindow never finds a closed
    // window.
    sub->setAttribute(Qt::WA_DeleteOnClose);
    KeepInArea(*window);
    // A window that chose its own size keeps it, not the size of whatever panel it shows
    // first, within the area.
    if (window->testAttribute(Qt::WA_Resized))
        PlaceInArea(*sub, window->size().grownBy(sub->contentsMargins()));
    // This filter lets FollowChildWindow close the frame when the window closes or hides itself.
    window->installEventFilter(this);
    if (!windowIcon().isNull())
        sub->setWindowIcon(windowIcon());
    return sub;
}

report::ReportHost &frmMdi::ReportHost() const
{
    return *reportHost_;
}

QList<QWidget *> frmMdi::ChildWindows() const
{
    QList<QWidget *> children;
    // Creation order; a frame without a window is skipped.
    for (QMdiSubWindow *sub : mdiArea->subWindowList(QMdiArea::CreationOrder))
        if (sub->widget())
            children.append(sub->widget());
    return children;
}

QWidget *frmMdi::ChildWindow(const QString &name) const
{
    // The first child in creation order whose object name matches; OpenWindow reuses it instead of
    // opening a second.
    for (QWidget *child : ChildWindows())
        if (child->objectName() == name)
            return child;
    return nullptr;
}

QWidget *frmMdi::ActiveChild() const
{
    QMdiSubWindow *sub = mdiArea->activeSubWindow();
    return sub ? sub->widget() : nullptr;
}

void frmMdi::OpenFromMenu(const QString &window, int caller)
{
    // The wait cursor holds for the whole open; whatever OpenWindow returns is dropped.
    WaitCursor wait;
    OpenWindow(window, caller);
}

void frmMdi::CloseAll()
{
    QList<QMdiSubWindow *> subs = mdiArea->subWindowList(QMdiArea::CreationOrder);
    // Closed newest first; a window may refuse its close, and the ones before it are still asked.
    for (auto it = subs.rbegin(); it != subs.rend(); ++it)
        (*it)->close();
}

void frmMdi::ShowChangeDate()
{
    OpenWindow(QStringLiteral("frmChangeDate"));
}

void frmMdi::ShowChangePayTerm()
{
    OpenWindow(QStringLiteral("frmChangePayTerm"));
}

void frmMdi::ShowChangeDialog(const QString &window, const QString &othersSql, const db::Value &key,
                              const QString &noneText, const QString &noneTitle)
{
    // The checks of OpenWindow come first, so a refused dialog neither runs the query nor warns;
    // then a row other than `key` must exist, or the warning shows and no dialog opens.
    if (ContextLocked(window) || !windows_.Contains(window) ||
        !MayUse(context_, RightsKeysOfWindow(window)))
        return;
    if (context_.AppDatabase.Query(othersSql, {key}).Eof()) {
        messages_.Warning(noneTitle, noneText);
        return;
    }
    OpenWindow(window);
}

void frmMdi::ShowChangeStation()
{
    // Other stations are those whose code differs from this station's code.
    ShowChangeDialog(QStringLiteral("frmChangeStation"),
                     QStringLiteral("SELECT Id FROM Stations WHERE Code <> ? ORDER BY Code"),
                     int(context_.StationCode), QStringLiteral("Δεν υπάρχουν διαθέσιμοι σταθμοί!"),
                     QStringLiteral("Αλλαγή Σταθμού"));
}

void frmMdi::ShowChangeCompany()
{
    ShowChangeDialog(QStringLiteral("frmChangeCompany"),
                     QStringLiteral("SELECT Id FROM Companies WHERE Id <> ? ORDER BY Company"),
                     context_.CurrentCompanyId, QStringLiteral("Δεν υπάρχουν διαθέσιμες Εταιρίες!"),
                     QStringLiteral("Αλλαγή Εταιρίας"));
}

void frmMdi::ShowChangeUser()
{
    ShowChangeDialog(QStringLiteral("frmChangeUser"),
                     QStringLiteral("SELECT Id FROM Users WHERE Id <> ? ORDER BY Description"),
                     context_.CurrentUserId, QStringLiteral("Δεν υπάρχουν διαθέσιμοι χρήστες!"),
                     QStringLiteral("Αλλαγή Χρήστη"));
}

void frmMdi::OpenContracts()
{
    // Only whether any contract row exists is checked: the statement has no filter and takes at
    // most one row.
    if (context_.AppDatabase.Query(QStringLiteral("SELECT Id FROM Relations LIMIT 1")).Eof()) {
        messages_.Warning(
            windowTitle(),
            QStringLiteral(
                "Δεν υπάρχουν εγγραφές που να ικανοποιούν τα φίλτρα! Παρακαλώ διορθώστε..."));
        return;
    }
    OpenFromMenu(QStringLiteral("frmTeachersRelations"));
}

void frmMdi::OpenRetroactiveContributions()
{
    // A stored "a" marks the contributions as computed already; the clerk must then confirm, with
    // No as the default answer, before the window opens again.
    const QString done = context_.AppDatabase
                             .Scalar(QStringLiteral("SELECT CheckIKA FROM Companies WHERE Id = ?"),
                                     {context_.CurrentCompanyId})
                             .toString();
    if (done == QLatin1String("a") &&
        !messages_.Question(
            windowTitle(),
            QStringLiteral("Προσοχή! Έχετε Υπολογίσει ήδη τις Αναδρομικές Εισφορές ΙΚΑ.\n\n"
                           "(Για να δείτε τις Αναδρομικές Εισφορές που έχετε Υπολογίσει, "
                           "εκτυπώστε την 'Μισθοδοτική Κατάσταση Εργαζομένων Ι' με εμφάνιση της "
                           "'2ης Σελίδας' από τα Πρόσθετα Φίλτρα)\n\n"
                           "Θέλετε να ξαναγίνει ο Υπολογισμός;"),
            Answer::No))
        return;
    OpenFromMenu(QStringLiteral("frmTeachersTools_3"));
}

// The labour-registry files are made by the report window: open it on the catalogue node of the
// file and choose the file's export option.
void frmMdi::OpenLabourRegistryFile(int item)
{
    // Works through the report window's own controls by object name: it selects the file's node,
    // clicks it as the clerk would, presses continue and, except for item 2, opens the other
    // filters and checks the export option. A missing window, tree or node stops the steps; a
    // missing button or option is skipped.
    QWidget *reports = OpenWindow(QStringLiteral("frmTeachersReports0"));
    auto *tree = reports ? reports->findChild<QTreeWidget *>(QStringLiteral("TreeView1")) : nullptr;
    if (!tree)
        return;
    // Item 2 takes the staff node, items 4 and 8 the leave book, and every other item the
    // contracts node.
    const QString node = item == 2 ? QStringLiteral("Κατάσταση Προσωπικού και Ωρών Εργασίας")
                         : item == 4 || item == 8 ? QStringLiteral("Βιβλίο Αδειών")
                                                  : QStringLiteral("Συμβάσεις Εργαζομένων");
    QTreeWidgetItem *found = nullptr;
    for (QTreeWidgetItemIterator it(tree); *it && !found; ++it)
        if ((*it)->text(0) == node)
            found = *it;
    if (!found)
        return;
    tree->setCurrentItem(found);
    // setCurrentItem does not emit itemClicked, so the click is emitted here for the report
    // window's own handler.
    emit tree->itemClicked(found, 0);
    const auto click = [reports](const QString &name) {
        if (auto *button = reports->findChild<QAbstractButton *>(name))
            button->click();
    };
    click(QStringLiteral("cmdContinue"));
    if (item == 2)
        return;
    click(QStringLiteral("cmdOtherFilters"));
    // Indexed by the item number 1 to 8; index 0 is never reached, and index 2 is empty because
    // item 2 returned before.
    static const char *const options[] = {
        "", "obXML_0", "", "obXML_1", "ob517XML_1", "obXML_2", "obXML_3", "obXML_4", "ob517XML_2"};
    if (auto *option = reports->findChild<QAbstractButton *>(QLatin1String(options[item])))
        option->setChecked(true);
}

void frmMdi::ShowTip()
{
    try {
        OpenWindow(QStringLiteral("frmTipOfDay"));
    } catch (...) {
        // The tips are a courtesy; a failure to show them is not reported.
    }
}

void frmMdi::DeleteTermPays()
{
    const QString title = windowTitle();
    try {
        // The rights are asked afresh, from the context and not from what the window shows, just
        // before anything is deleted.
        if (!EntryRightsHeld(MenuEntry(QStringLiteral("mnuPay_4")), true))
            return;
        const QString period = TermPeriodText(context_.AppDatabase, context_.CurrentPayTermId,
                                              context_.CurrentPayTermName, context_.WorkDate);
        if (!messages_.DangerQuestion(
                title, QStringLiteral("Προσοχή η διαγραφή των στοιχείων θα είναι μόνιμη! \n\n"
                                      "Με την επιλογή αυτή θα διαγραφούν όλες οι μισθοδοσίες των "
                                      "Εργαζομένων από την τρέχουσα Μισθολογική Περίοδο\n\n"
                                      "Τρέχουσα Μισθολογική περίοδος: ") +
                           period +
                           QStringLiteral("Θέλετε να διαγραφούν όλες οι Μισθοδοσίες των "
                                          "Εργαζομένων από την τρέχουσα Μισθολογική Περίοδο;")))
            return;
        // Declared outside the block so the wait cursor ends before any message shows; a refusal
        // gives the sent-pays warning, a deletion the info, and any other outcome no message.
        TermPaysDeletion result;
        {
            WaitCursor wait;
            result = DeleteTermPayRows(context_.AppDatabase, context_.CurrentCompanyId,
                                       context_.CurrentPayTermId, context_.WorkDate);
        }
        if (result.outcome == TermPaysDeletion::Outcome::Refused)
            messages_.Warning(title, SentPaysRefusalText());
        else if (result.outcome == TermPaysDeletion::Outcome::Deleted)
            messages_.Info(title,
                           QStringLiteral("Η αυτόματη διαγραφή μισθοδοσίας για την Περίοδο: ") +
                               period + QStringLiteral(", τελείωσε επιτυχώς!"));
    } catch (const std::exception &error) {
        ShowException(messages_, title, QStringLiteral("Διαγραφή Μισθοδοσίας Εργαζομένου"), error);
    }
}

// --- First activation ----------------------------------------------------------------------

bool frmMdi::event(QEvent *event)
{
    // Each activation before the first-activation work is done posts Activate; going through the
    // event loop lets the activation finish first, and Activate checks the flag again, so several
    // posts do the work once.
    if (event->type() == QEvent::WindowActivate && !firstActivationDone_)
        QTimer::singleShot(0, this, &frmMdi::Activate);
    return QMainWindow::event(event);
}

void frmMdi::Activate()
{
    if (firstActivationDone_)
        return;
    // The buttons numbered from kFindButton to kBrowseButton start hidden at first activation.
    for (int number = kFindButton; number <= kBrowseButton; ++number)
        HideButton(number);
    try {
        shell::EnableAllMenus(*this);
    } catch (const std::exception &error) {
        ShowException(messages_, windowTitle(), QStringLiteral("frmMdi_MDIForm_Activate"), error);
    }
    // Set after the menus and before the version write and the calendar, so an activation that a
    // message box or window of those steps brings does not run the work again.
    firstActivationDone_ = true;
    try {
        WriteProgramVersion();
        ShowCalendarOfTheDay();
    } catch (const std::exception &error) {
        ShowException(messages_, windowTitle(), QStringLiteral("frmMdi_MDIForm_Activate"), error);
    }
    // ReadSystemFlags shows its own errors, so it runs even when the steps above failed.
    ReadSystemFlags();
}

void frmMdi::WriteProgramVersion()
{
    // Only the first System row by Id is read and written. A stored version that is missing or
    // differs from this program's turns the startup tips on again in the context's settings
    // section, and the program's version is then written under db::Bookkeeping.
    db::Recordset rs = context_.AppDatabase.Query(
        QStringLiteral("SELECT Id, IsPrivateSchool, AppVersion FROM System ORDER BY Id LIMIT 1"));
    if (rs.Eof())
        return;
    context_.SysIsPrivateSchool = rs.Field(QStringLiteral("IsPrivateSchool")).toBool();
    const QString version = ProgramFullVersionText();
    const db::Value stored = rs.Field(QStringLiteral("AppVersion"));
    if (stored.isNull() || stored.toString() != version)
        SaveSettingString(SettingsSection(context_), QStringLiteral("Show Tips at Startup"),
                          QStringLiteral("1"));
    const db::Bookkeeping keeping(context_.AppDatabase);
    context_.AppDatabase.Execute(QStringLiteral("UPDATE System SET AppVersion = ? WHERE Id = ?"),
                                 {version, rs.Field(QStringLiteral("Id"))});
}

void frmMdi::ShowCalendarOfTheDay()
{
    // The calendar opens only when the company asks for it and the Calendar table has a row for
    // the work date; with no such row the flag is turned off for the session.
    if (showCalendarAtStart_ &&
        context_.AppDatabase
            .Query(QStringLiteral("SELECT CalendarDate FROM Calendar WHERE CalendarDate = ?"),
                   {context_.WorkDate})
            .Eof())
        showCalendarAtStart_ = false;
    if (showCalendarAtStart_)
        OpenWindow(QStringLiteral("frmCalendar"));
}

// The flags that computations depend on are read whatever the update-check settings say.
void frmMdi::ReadSystemFlags()
{
    try {
        // The three flags are stored before the update test, so they are set whether or not a
        // check is due. A due check asks the clerk, with Yes as the default, writes today as the
        // last check date and then opens the upgrade page.
        db::Recordset rs = context_.AppDatabase.Query(
            QStringLiteral("SELECT Id, AU_Checked, AU_Schedule, AU_Date, CheckCoverPackCode, "
                           "FMYIsGlobal, IncludeSuspend FROM System ORDER BY Id LIMIT 1"));
        if (rs.Eof())
            return;
        context_.SysCheckCoverPackCode = rs.Field(QStringLiteral("CheckCoverPackCode")).toBool();
        context_.SysFMYIsGlobal = rs.Field(QStringLiteral("FMYIsGlobal")).toBool();
        context_.SysIncludeSuspend = rs.Field(QStringLiteral("IncludeSuspend")).toBool();

        const QDate today = QDate::currentDate();
        if (!UpdateCheckDue(rs.Field(QStringLiteral("AU_Checked")),
                            rs.Field(QStringLiteral("AU_Schedule")),
                            rs.Field(QStringLiteral("AU_Date")), today))
            return;
        if (!messages_.Question(
                windowTitle(),
                QStringLiteral("Θέλετε να γίνει τώρα ο έλεγχος για Νεότερη έκδοση στο Internet;\n"
                               "Προϋποθέτει σύνδεση στο Internet."),
                Answer::Yes))
            return;
        const db::Bookkeeping keeping(context_.AppDatabase);
        // The date is written before the page opens, so a page that fails to open still counts as
        // checked.
        context_.AppDatabase.Execute(QStringLiteral("UPDATE System SET AU_Date = ? WHERE Id = ?"),
                                     {today, rs.Field(QStringLiteral("Id"))});
        OpenUpgradeWebPage(nullptr);
    } catch (const std::exception &error) {
        ShowException(messages_, windowTitle(), QStringLiteral("frmMdi_ReadSystemFlags"), error);
    }
}

// --- Blink ---------------------------------------------------------------------------------

void frmMdi::StartBlink(int panel)
{
    // The count restarts at 0 with the timer; a call during a blink moves it to the new panel and
    // starts over.
    context_.BlinkPanel = static_cast<std::uint8_t>(panel);
    context_.BlinkCount = 0;
    tmrMDITimer.start(250);
}

void frmMdi::tmrMDITimer_Timer()
{
    // Each tick flips the panel between sunken and raised, greyed while raised; after 12 ticks, 3
    // seconds at 250 ms, the timer stops. 12 is even, so a panel that started sunken ends sunken
    // and enabled. A panel number with no panel stops the timer at once.
    ++context_.BlinkCount;
    QLabel *panel = Panel(context_.BlinkPanel);
    if (!panel) {
        tmrMDITimer.stop();
        return;
    }
    const bool inset = panel->frameShadow() == QFrame::Sunken;
    panel->setFrameShadow(inset ? QFrame::Raised : QFrame::Sunken);
    panel->setEnabled(!inset);
    if (context_.BlinkCount >= 12) {
        tmrMDITimer.stop();
        context_.BlinkPanel = 0;
    }
}

// --- Events --------------------------------------------------------------------------------

// A child window that closes or hides itself takes its frame in the MDI area with it.
bool frmMdi::FollowChildWindow(QObject *watched, QEvent *event)
{
    // A child window that hides itself while its frame is visible and not minimized is marked and
    // its frame closed; the frame's close then sends Close to the window, which the mark lets
    // through at once, accepted. A hide that comes from the frame (minimizing, closing) leaves the
    // window not hidden by itself, so isHidden keeps it out.
    static const char *const kClosed = "closedInItsFrame";
    auto *window = qobject_cast<QWidget *>(watched);
    auto *sub = window ? qobject_cast<QMdiSubWindow *>(window->parentWidget()) : nullptr;
    // Only a widget that is its frame's own content counts; any other watched object goes on as
    // usual.
    if (!sub || sub->widget() != window)
        return false;
    if (event->type() == QEvent::Close && window->property(kClosed).toBool()) {
        event->accept(); // it closed already; the frame's close must not ask again
        return true;
    }
    if (event->type() == QEvent::Hide && window->isHidden() && sub->isVisible() &&
        !sub->isMinimized()) {
        window->setProperty(kClosed, true);
        sub->close();
    }
    return false;
}

bool frmMdi::eventFilter(QObject *watched, QEvent *event)
{
    // True only for the marked close, which then never reaches the window's own close handler.
    if ((event->type() == QEvent::Hide || event->type() == QEvent::Close) &&
        FollowChildWindow(watched, event))
        return true;
    if (watched == mdiArea->viewport() && event->type() == QEvent::MouseButtonRelease) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        QMenu *files = Menu(QStringLiteral("mnuFiles"));
        // A right-button release on the empty area pops up the Files menu while that menu is
        // enabled, and the release goes no further.
        if (mouse->button() == Qt::RightButton && files && files->menuAction()->isEnabled()) {
            files->popup(mouse->globalPosition().toPoint());
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void frmMdi::closeEvent(QCloseEvent *event)
{
    // Once the program has ended, every later close is accepted without asking; the first close
    // asks QueryUnload, and only a yes sets ended_ and emits programEnded with 0.
    if (ended_) {
        event->accept();
        return;
    }
    if (!QueryUnload(*this)) {
        event->ignore();
        return;
    }
    ended_ = true;
    event->accept();
    emit programEnded(0);
}

} // namespace shell
