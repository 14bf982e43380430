/*
 * Runs the employees' report window: a catalogue tree of reports, then, for the chosen report, a
 * filter panel whose controls, defaults and layout depend on the report code, and action buttons
 * that turn the filters into a planned run for a report provider. A leaf click records wScriptId.
 * Continue loads that script into wRptCode, wScriptTitle and wScriptKind, opens the print set-up
 * store for the code, and shows the filter panel through ShowMainFilters, ApplyDefaults and
 * ArrangeStack. Every action button reaches RunReport. RunReport gets its SQL from FixBrowseSql,
 * which reads a FilterSnapshot (ReadFilters) and keeps the selection's side results in the
 * w-fields for the run plan. Closing the window re-enables its menu entry and releases the set-up
 * store.
 */
#include "reports/window/frm_teachers_reports0.h"

#include "common/sql_literals.h"
#include "pay/engine/pay_terms.h"
#include "platform/report/print_setup_store.h"
#include "reports/window/report_catalogue.h"
#include "reports/window/report_menu_tree.h"
#include "reports/window/settlement_check.h"
#include "shell/context/wait_cursor.h"
#include "shell/context/working_context.h"
#include "shell/controls/date_box.h"
#include "shell/controls/list_helpers.h"
#include "shell/controls/locale_inputs.h"
#include "shell/main_window.h"
#include "shell/messages/message_service.h"
#include "shell/user_rights.h"
#include "shell/window_coordination.h"
#include "shell/windows/check_results.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <map>
#include <vector>

namespace reports {

namespace {

// Object name of the window; it is also the form name stored in ActiveFormName, the toolbar key
// and the results form's name.
const QString kWindowName = QStringLiteral("frmTeachersReports0");
// Main-window menu entry that stays disabled from construction until closeEvent.
const QString kMenuEntry = QStringLiteral("mnuReport_0");
// Set-up title that ReportTitleWithSetup never appends to the report title.
const QString kBaseSetup = QStringLiteral("Βασικές ρυθμίσεις");

// Places on the filter panel, in pixels.
constexpr int kLabelLeft = 8;
// Left edge of the input column; labels sit at kLabelLeft, so labels get 142 pixels before the
// inputs start.
constexpr int kStackLeft = 150;
// Default height given by the place lambda when no height is passed.
constexpr int kRowHeight = 25;

// Actions handed to the report run.
enum Action { kScreen = 2, kPrinter = 3, kFile = 6, kPrintParameters = 7, kPrintDetails = 8 };

// Builds a named push button with auto-default off, so the only default buttons are those set
// explicitly (cmdContinue, cmdShow).
QPushButton *Button(const QString &name, const QString &caption)
{
    auto *button = new QPushButton(caption);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}

// Builds a named combo that widens to its longest item; cmbSetupTitles later swaps this for a
// minimum-length policy.
QComboBox *Combo(const QString &name)
{
    auto *combo = new QComboBox;
    combo->setObjectName(name);
    combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    return combo;
}

// Builds a named label; the name lets findChild and the stack lists find labels that have no
// field, such as lbReportType.
QLabel *Label(const QString &name, const QString &text)
{
    auto *label = new QLabel(text);
    label->setObjectName(name);
    return label;
}

} // namespace

// Wraps a handler in shell::Guarded with this window, the message service and the handler's
// location name; the load step and the filter-panel handlers in this file go through it or through
// ClickRun.
void frmTeachersReports0::Guarded(const char *location, const std::function<void()> &handler)
{
    shell::Guarded(messages_, *this, location, handler);
}

frmTeachersReports0::frmTeachersReports0(shell::WorkingContext &context,
                                         shell::MessageService &messages, shell::frmMdi &mdi,
                                         ReportProviders providers, QWidget *parent)
    : QWidget(parent), context_(context), messages_(messages), mdi_(mdi),
      providers_(std::move(providers))
{
    // Set before anything else so the name is in place for the toolbar and form lookups made
    // later.
    setObjectName(kWindowName);
    setWindowTitle(QStringLiteral("Εκτυπώσεις Εργαζομένων"));
    setWindowIcon(mdi.windowIcon());
    // Disabled here and re-enabled in closeEvent, so the menu cannot be used to open this entry
    // while the window is open.
    mdi_.SetEntryEnabled(kMenuEntry, false);

    BuildCatalogue();
    BuildMainFilters();
    BuildListPanels();
    BuildOtherFilterPanels();
    BuildPayPanel();
    // The catalogue and the filter panel share one column; only one of them is visible at a time,
    // and the catalogue is the first view.
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(sspReports);
    layout->addWidget(sspMainFilters);
    sspMainFilters->hide();
    // The e-mail panel is hosted only when the providers supply a host. Its print callback is the
    // one path that hands RunReport a non-empty PDF printer name, which RunReport turns into an
    // e-mail run for 710 and 711.
    if (const EmailHost &host = providers_.EmailHostOf()) {
        host(
            this, context_, messages_, [this] { return ReportTitleWithSetup(); },
            [this](const QString &pdfPrinterName) {
                RunReport(kPrinter, pdfPrinterName, QString());
            });
        // Enabled only here, once a host exists; without one the button stays disabled as built.
        cmdEmail->setEnabled(true);
    }

    // Database fills run under a wait cursor: the extra pay terms list, the branch combo and the
    // report tree for the "Teachers" menu, expanded so every leaf is reachable.
    Guarded("Form_Load", [this] {
        const shell::WaitCursor wait;
        FillExtraPayTerms(context_.AppDatabase, *f_.lstPayTerms);
        FillBranchCombo(context_.AppDatabase, *cmbBranch);
        FillReportMenuTree(context_.AppDatabase, QStringLiteral("Teachers"), *TreeView1);
        TreeView1->expandAll();
    });
    // Lets eventFilter see this window's own events, which is how the shell's made-current event
    // reaches Activated.
    installEventFilter(this);
    // The months' choice shows when the focus comes to it.
    f_.cmbPayTermFrom->installEventFilter(this);
}

frmTeachersReports0::~frmTeachersReports0() = default;

// After closing, wSetupStore is null until the next Continue opens one. RefreshSetupTitles,
// SetupChosen and ReportTypeChanged check for that.
void frmTeachersReports0::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    mdi_.SetEntryEnabled(kMenuEntry, true);
    wSetupStore.reset();
}

// Builds the catalogue page: the tree and the Continue/Close row. Continue starts disabled until
// TreeView1_NodeClick sees a leaf.
void frmTeachersReports0::BuildCatalogue()
{
    sspReports = new QGroupBox(QStringLiteral("Κατάλογος Εκτυπώσεων"));
    sspReports->setObjectName(QStringLiteral("sspReports"));
    TreeView1 = new QTreeWidget;
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setHeaderHidden(true);
    cmdContinue = Button(QStringLiteral("cmdContinue"), QStringLiteral("Συνέχεια"));
    cmdContinue->setDefault(true);
    cmdContinue->setEnabled(false);
    cmdExit = Button(QStringLiteral("cmdExit"), QStringLiteral("Κλείσιμο"));

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdContinue);
    buttons->addWidget(cmdExit);
    auto *layout = new QVBoxLayout(sspReports);
    layout->addWidget(TreeView1, 1);
    layout->addLayout(buttons);

    connect(TreeView1, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem *node) { TreeView1_NodeClick(node); });
    // A double-click continues only when the single click before it has already enabled Continue,
    // so double-clicking a group does nothing.
    connect(TreeView1, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (cmdContinue->isEnabled())
            cmdContinue_Click();
    });
    connect(cmdContinue, &QPushButton::clicked, this, &frmTeachersReports0::cmdContinue_Click);
    // Inside an MDI frame the frame is closed; a window shown without one closes itself.
    connect(cmdExit, &QPushButton::clicked, this, [this] {
        auto *frame = qobject_cast<QMdiSubWindow *>(parentWidget());
        (frame ? static_cast<QWidget *>(frame) : this)->close();
    });
}

// Builds the filter page: order and status combos, the set-up box, the action buttons, the file
// options and the absolutely placed stack area whose controls ArrangeStack reorders per report.
void frmTeachersReports0::BuildMainFilters()
{
    sspMainFilters = new QGroupBox;
    sspMainFilters->setObjectName(QStringLiteral("sspMainFilters"));

    cmbOrder = Combo(QStringLiteral("cmbOrder"));
    // Default order choices; cmdContinue_Click replaces them when OrderList gives a
    // report-specific list.
    cmbOrder->addItems({QStringLiteral("Αλφαβητικά"), QStringLiteral("Ανα Μητρώο"),
                        QStringLiteral("Ανα Σύμβαση")});
    cmbPause = Combo(QStringLiteral("cmbPause"));
    // Index 0 lists employees without an active contract, 1 those with one, 2 all of them;
    // ShowMainFilters resets to 2 and some reports' defaults pick 1.
    cmbPause->addItems({QStringLiteral("Εργαζομένων χωρίς ενεργή σύμβαση"),
                        QStringLiteral("Εργαζομένων με ενεργή σύμβαση"),
                        QStringLiteral("Όλων των Εργαζομένων")});
    cmbReportType = Combo(QStringLiteral("cmbReportType"));

    // Set-up chooser: the combo picks a stored print set-up through SetupChosen, and cmdEdit runs
    // the print-details action.
    fcPParam = new QGroupBox(QStringLiteral("Στοιχεία Εκτύπωσης"));
    fcPParam->setObjectName(QStringLiteral("fcPParam"));
    cmbSetupTitles = Combo(QStringLiteral("cmbSetupTitles"));
    cmbSetupTitles->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cmbSetupTitles->setMinimumContentsLength(20);
    cmdEdit = Button(QStringLiteral("cmdEdit"), QStringLiteral("Στοιχεία Εκτύπωσης"));
    auto *setups = new QHBoxLayout(fcPParam);
    setups->addWidget(cmbSetupTitles, 1);
    setups->addWidget(cmdEdit);

    cmdOtherFilters = Button(QStringLiteral("cmdOtherFilters"), QStringLiteral("Πρόσθετα Φίλτρα"));
    cmdPrintParameters =
        Button(QStringLiteral("cmdPrintParameters"), QStringLiteral("Παράμετροι Εκτύπωσης"));
    cmdShow = Button(QStringLiteral("cmdShow"), QStringLiteral("Οθόνη"));
    cmdPrint = Button(QStringLiteral("cmdPrint"), QStringLiteral("Εκτυπωτής"));
    cmdFile = Button(QStringLiteral("cmdFile"), QStringLiteral("Αρχείο"));
    cmdEmail = Button(QStringLiteral("cmdEmail"), QStringLiteral("email"));
    // Mailing needs the e-mail panel, which the program hosts through its providers.
    cmdEmail->setEnabled(false);
    cmdCloseMainFilters = Button(QStringLiteral("cmdCloseMainFilters"), QStringLiteral("Κλείσιμο"));

    // Warning box for the tax returns; PlaceWarning shows it only for 514 and 712 and positions it
    // under the control it explains.
    frFMY = new QGroupBox(QStringLiteral("Προσοχή! Μόνο για Μισθωτούς "));
    frFMY->setObjectName(QStringLiteral("frFMY"));
    auto *warning = new QVBoxLayout(frFMY);
    for (const QString &text :
         {QStringLiteral("Πριν συνεχίσετε θα πρέπει να έχετε επιλέξει από την καρτέλα της "
                         "σύμβασης του κάθε Εργαζομένου (Αρχεία - Εργαζόμενοι - Συμβάσεις "
                         "Εργαζομένων) αν δικαιούται Εκκαθάριση ΦΜΥ ή Όχι."),
          QStringLiteral("Εκκαθάριση ΦΜΥ Δικαιούνται ΜΟΝΟ οι Μόνιμοι που είναι Αορίστου χρόνου "
                         "και απασχολούνται όλο το χρόνο"),
          QStringLiteral("Αφού επιλέξετε ποιοί Εργαζόμενοι δικαιούνται Εκκαθάριση ΦΜΥ θα πρέπει "
                         "για αυτούς να κάνετε Ενημέρωση Μισθοδοσίας για την Μισθολογική Περίοδο "
                         "Εκκαθάριση ΦΜΥ.")}) {
        auto *label = new QLabel(text);
        label->setWordWrap(true);
        warning->addWidget(label);
    }
    frFMY->hide();

    // The file options of the additional panels; the panels themselves come later.
    otherFilters_ = new QWidget(this);
    otherFilters_->setObjectName(QStringLiteral("sspOtherFilters"));
    otherFilters_->hide();
    // Six XML options; index 5 is the no-choice option. CheckedIndex(obXML, 5) gives FileCaption
    // and FileText the chosen index, or -1 if none is checked.
    static const char *const kXml[] = {"[E3]", "[E7]", "[WSC]", "[WTOW]", "[WTO]", "Χωρίς επιλογή"};
    for (int i = 0; i < 6; ++i) {
        obXML[i] = new QRadioButton(QString::fromUtf8(kXml[i]), otherFilters_);
        obXML[i]->setObjectName(QStringLiteral("obXML_%1").arg(i));
    }
    // The no-choice option starts checked, so the file button names no XML file until one is
    // picked.
    obXML[5]->setChecked(true);
    auto *leaveGroup = new QWidget(otherFilters_);
    // Three leave-report options; index 0 (printing) starts checked.
    static const char *const kLeave[] = {"Εκτύπωση", "XML ΕΑ (Ετήσιο)", "XML Holiday"};
    for (int i = 0; i < 3; ++i) {
        ob517XML[i] = new QRadioButton(QString::fromUtf8(kLeave[i]), leaveGroup);
        ob517XML[i]->setObjectName(QStringLiteral("ob517XML_%1").arg(i));
    }
    ob517XML[0]->setChecked(true);
    // Two sets of seven disabled accountant boxes; FillAccountantBoxes fills tbAccountantText for
    // 514 and tbAccountant712 for 712.
    for (int i = 0; i < 7; ++i) {
        tbAccountantText[i] = new QLineEdit(otherFilters_);
        tbAccountantText[i]->setObjectName(QStringLiteral("tbAccountantText_%1").arg(i));
        tbAccountantText[i]->setEnabled(false);
        tbAccountant712[i] = new QLineEdit(otherFilters_);
        tbAccountant712[i]->setObjectName(QStringLiteral("tbAccountant712_%1").arg(i));
        tbAccountant712[i]->setEnabled(false);
    }
    // A checked option names the file the button writes, whoever checks it.
    for (QRadioButton *option : obXML)
        connect(option, &QRadioButton::toggled, this, [this] {
            // Recomputed on every toggle, both the option losing its check and the one gaining it,
            // so the caption matches the final state either way.
            cmdFile->setText(
                FileCaption(wRptCode, CheckedIndex(obXML, 5), CheckedIndex(ob517XML, 3)));
        });
    for (QRadioButton *option : ob517XML)
        connect(option, &QRadioButton::toggled, this, [this] {
            cmdFile->setText(
                FileCaption(wRptCode, CheckedIndex(obXML, 5), CheckedIndex(ob517XML, 3)));
        });

    // Creates every f_ control as a child of otherFilters_; all later uses of f_ depend on this
    // having run.
    CreateFilterControls(f_, *otherFilters_, context_);

    // The stacked controls take their places from the first one down, in steps of 27 pixels.
    stackArea_ = new QWidget;
    stackArea_->setObjectName(QStringLiteral("stackArea"));
    stackArea_->setMinimumSize(600, 430);
    // Reparents a control into the stack area and fixes its size and position. These positions are
    // starting points: ArrangeStack re-lays the controls that StackOf lists for the report.
    auto place = [this](QWidget *widget, int left, int top, int width, int height = kRowHeight) {
        widget->setParent(stackArea_);
        widget->setFixedSize(width, height);
        widget->move(left, top);
    };
    // Stack heading, kept under its name lbScrpitTitle.
    auto *heading = Label(QStringLiteral("lbScrpitTitle"), QStringLiteral("Φίλτρα Επιλογής"));
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    place(heading, kLabelLeft, 6, 300);
    place(Label(QStringLiteral("lbOrder"), QStringLiteral("Ταξινόμηση")), kLabelLeft, 34, 140);
    place(cmbOrder, kStackLeft, 34, 300);
    place(Label(QStringLiteral("lbPause"), QStringLiteral("Εμφάνιση")), kLabelLeft, 62, 140);
    place(cmbPause, kStackLeft, 62, 300);
    lbBranch = Label(QStringLiteral("lbBranch"), QStringLiteral("Παράρτημα Σύμβασης"));
    place(lbBranch, kLabelLeft, 88, 140);
    cmbBranch = Combo(QStringLiteral("cmbBranch"));
    cmbBranch->setToolTip(QStringLiteral(
        "Εμφανίζονται οι κωδικοί παραρτημάτων από τις συμβάσεις των εργαζομένων για την "
        "τρέχουσα εταιρία. Επιλέξτε για να φιλτράρετε."));
    place(cmbBranch, kStackLeft, 88, 300);
    cmdSchools = Button(QStringLiteral("cmdSchools"), QStringLiteral("Τμήματα / Τομείς"));
    cmdRelations = Button(QStringLiteral("cmdRelations"), QStringLiteral("Συμβάσεις"));
    cmdCategories = Button(QStringLiteral("cmdCategories"), QStringLiteral("Κατηγορίες"));
    cmdTeachers = Button(QStringLiteral("cmdTeachers"), QStringLiteral("Εργαζόμενοι"));
    // These six buttons and fcPParam all start at top 116 and overlap. ArrangeStack moves only the
    // ones a report's stack names, and ShowMainFilters hides four of them.
    for (QPushButton *button : {cmdSchools, cmdRelations, cmdCategories, cmdTeachers,
                                cmdOtherFilters, cmdPrintParameters})
        place(button, kStackLeft, 116, 220);
    // Set-up box is 62 pixels high, taller than the 25-pixel rows around it.
    place(fcPParam, kStackLeft, 116, 430, 62);
    place(Label(QStringLiteral("lbReportType"), QStringLiteral("Επιλέξτε τον τύπο της εκτύπωσης")),
          kStackLeft + 240, 116, 240);
    // Report-type choice to the right of the set-up box; ShowMainFilters shows it and its label
    // only for 703.
    place(cmbReportType, kStackLeft + 240, 143, 200);
    // Moved into the stack area so PlaceWarning's coordinates share the frame of the control
    // placed above it.
    frFMY->setParent(stackArea_);
    // Reminder that 510 needs at least one fund ticked; cmdContinue_Click shows it only for 510,
    // matching the check in RunReport.
    lbfor510 = Label(QStringLiteral("lbfor510"),
                     QStringLiteral("Πριν συνεχίσετε θα πρέπει να έχετε επιλέξει από τα Πρόσθετα "
                                    "Φίλτρα της Εκτύπωσης τουλάχιστον 1 (ένα) Ταμείο."));
    lbfor510->setWordWrap(true);
    lbfor510->hide();
    auto *wait = Label(QStringLiteral("lb900Wait"),
                       QStringLiteral("Παρακαλώ περιμένετε, προετοιμασία εκτύπωσης..."));
    wait->hide();

    // Output row: screen, printer, file and e-mail on the left, the return-to-catalogue button on
    // the right.
    auto *actions = new QHBoxLayout;
    actions->addWidget(cmdShow);
    actions->addWidget(cmdPrint);
    actions->addWidget(cmdFile);
    actions->addWidget(cmdEmail);
    actions->addStretch(1);
    actions->addWidget(cmdCloseMainFilters);
    auto *layout = new QVBoxLayout(sspMainFilters);
    layout->addWidget(stackArea_);
    layout->addWidget(lbfor510);
    layout->addWidget(wait);
    layout->addStretch(1);
    layout->addLayout(actions);

    // Index changes made while wSetupClickArmed is false (during FillSetupList and
    // RefreshSetupTitles) reach SetupChosen but select nothing.
    connect(cmbSetupTitles, &QComboBox::currentIndexChanged, this,
            [this] { Guarded("cmbSetupTitles_Click", [this] { SetupChosen(); }); });
    // For 703 a new report type reopens the set-up store under that type's key and relists its
    // set-ups.
    connect(cmbReportType, &QComboBox::currentIndexChanged, this,
            [this] { Guarded("cmbReportType_Click", [this] { ReportTypeChanged(); }); });
    connect(cmdOtherFilters, &QPushButton::clicked, this,
            &frmTeachersReports0::cmdOtherFilters_Click);
    // Returns to the catalogue; the filter values themselves are left as they are.
    connect(cmdCloseMainFilters, &QPushButton::clicked, this, [this] { ShowMainFilters(true); });
    connect(cmdShow, &QPushButton::clicked, this,
            [this] { ClickRun("cmdShow_Click", kScreen, QString()); });
    connect(cmdPrint, &QPushButton::clicked, this,
            [this] { ClickRun("cmdPrint_Click", kPrinter, QString()); });
    connect(cmdPrintParameters, &QPushButton::clicked, this,
            [this] { ClickRun("cmdPrintParameters_Click", kPrintParameters, QString()); });
    // The file run's report text comes from the report code and the checked XML and leave options,
    // the same inputs FileCaption uses for the button text.
    connect(cmdFile, &QPushButton::clicked, this, [this] {
        ClickRun("cmdFile_Click", kFile,
                 FileText(wRptCode, CheckedIndex(obXML, 5), CheckedIndex(ob517XML, 3)));
    });
    // Runs the print-details action, then re-reads the titles from the store so the combo lists
    // what that run left in it.
    connect(cmdEdit, &QPushButton::clicked, this, [this] {
        ClickRun("cmdEdit_Click", kPrintDetails, QString());
        Guarded("cmdEdit_Click", [this] { RefreshSetupTitles(); });
    });
}

// Preferred size of the window; the stack area alone asks for at least 600 by 430.
QSize frmTeachersReports0::sizeHint() const
{
    return {660, 680};
}

// Index of the first checked option among the first `count`, or -1 when none is checked.
int frmTeachersReports0::CheckedIndex(QRadioButton *const *options, int count) const
{
    for (int i = 0; i < count; ++i)
        if (options[i]->isChecked())
            return i;
    return -1;
}

// Leaf clicks pick a report. A node counts as a group if it has children or is top-level, so a
// childless top-level node is also a group and resets the choice.
void frmTeachersReports0::TreeView1_NodeClick(QTreeWidgetItem *node)
{
    if (!node)
        return;
    // Group clicks clear wScriptId and disable Continue and the set-up edit button.
    const bool group = node->childCount() > 0 || !node->parent();
    if (group) {
        wScriptId = 0;
        cmdContinue->setEnabled(false);
        cmdEdit->setEnabled(false);
        return;
    }
    // The leaf's key sits in its first column's UserRole data; the script id and the print-details
    // permission are both read from it.
    const QString key = node->data(0, Qt::UserRole).toString();
    wScriptId = IdFromKey(key);
    cmdContinue->setEnabled(true);
    cmdEdit->setEnabled(KeyAllowsPrintDetails(key));
}

// Loads the chosen script and opens the filter page for it. Steps keep this order: the store must
// be open before FillSetupList reads it, and PlaceWarning needs the stack already arranged.
void frmTeachersReports0::cmdContinue_Click()
{
    Guarded("cmdContinue_Click", [this] {
        const std::optional<ReportScript> script = GetReportScript(context_.AppDatabase, wScriptId);
        // A script that no longer exists clears the report state and shows the deleted-report
        // message; the catalogue stays on screen.
        if (!script) {
            wRptCode = 0;
            wScriptTitle.clear();
            wScriptKind = kOrdinaryReport;
            messages_.Show({shell::MessageIcon::Critical, shell::MessageButtons::Ok,
                            mdi_.windowTitle(),
                            QStringLiteral("Ανύπαρκτη εκτύπωση! Η εκτύπωση έχει διαγραφεί από "
                                           "κάποιον άλλο Χρήστη!")});
            return;
        }
        wRptCode = script->code;
        wScriptTitle = script->title;
        // Report 710 is a form report whatever kind the script record holds; every other code
        // keeps the script's kind.
        wScriptKind = wRptCode == 710 ? kFormReport : script->kind;
        // Opened with cmbReportType's old index; for 703 ApplyDefaults reopens it through
        // ReportTypeChanged once the type combo is filled.
        OpenSetupStore();
        FillSetupList();
        // Ticks from the last report must not carry over; FillFilterLists refills the lists below.
        f_.lstTeachers->clear();
        f_.lstRelations->clear();
        f_.lstSchools->clear();

        sspMainFilters->setTitle(wScriptTitle);
        // Runs ApplyDefaults and ArrangeStack, so report defaults are in place before the filter
        // lists are filled.
        ShowMainFilters(false);
        FillFilterLists(context_.AppDatabase, wRptCode, context_.CurrentCompanyId, f_);
        lbfor510->setVisible(wRptCode == 510);

        // Set directly because the option toggles fire only on a change, and the report code alone
        // may change the caption.
        cmdFile->setText(FileCaption(wRptCode, CheckedIndex(obXML, 5), CheckedIndex(ob517XML, 3)));
        // Without a report-specific list the combo keeps whatever items it last held.
        if (const std::optional<QStringList> orders = OrderList(wRptCode)) {
            cmbOrder->clear();
            cmbOrder->addItems(*orders);
        }
        // After ShowMainFilters, because the warning is placed under a control whose final
        // position ArrangeStack sets.
        PlaceWarning();
        cmbOrder->setCurrentIndex(0);
        // Only the payslip and the receipt are mailed.
        cmdEmail->setVisible(wScriptKind == kFormReport && (wRptCode == 710 || wRptCode == 711));
    });
}

// Resets the filter page and switches between it and the catalogue. With backToCatalogue true it
// stops after hiding the report-specific parts; otherwise it also resets the common filters and
// applies the report's defaults and layout.
void frmTeachersReports0::ShowMainFilters(bool backToCatalogue)
{
    // A panel left open over another report closes with it.
    for (QGroupBox *panel : otherPanels_)
        panel->hide();
    for (const ListPanel &entry : lists_)
        entry.panel->hide();
    // Re-enabled so the page is usable when it is shown again.
    sspMainFilters->setEnabled(true);
    for (QPushButton *button : {cmdShow, cmdPrint, cmdCloseMainFilters})
        button->show();
    // Exactly one page is visible, and Enter goes to Continue on the catalogue or to Screen on the
    // filter page.
    sspReports->setVisible(backToCatalogue);
    cmdContinue->setDefault(backToCatalogue);
    sspMainFilters->setVisible(!backToCatalogue);
    cmdShow->setDefault(!backToCatalogue);
    // These buttons start hidden and disabled for each report.
    for (QPushButton *button : {cmdOtherFilters, cmdRelations, cmdSchools, cmdCategories}) {
        button->setEnabled(false);
        button->hide();
    }
    fcPParam->hide();
    // A bold button marks its filter as in force (ReadFilters passes Bold as inForce), so clearing
    // the bold drops every filter choice made for the last report.
    for (QPushButton *button :
         {cmdOtherFilters, cmdTeachers, cmdRelations, cmdSchools, cmdCategories}) {
        QFont font = button->font();
        font.setBold(false);
        button->setFont(font);
    }
    // Hides the report-specific extras; ApplyDefaults shows the branch pair again for 200.
    for (QWidget *control :
         {static_cast<QWidget *>(f_.chkCopyAmnts), static_cast<QWidget *>(lbBranch),
          static_cast<QWidget *>(cmbBranch), static_cast<QWidget *>(f_.lbSelectExtra)})
        control->hide();
    f_.lbSelectExtra->setText(QStringLiteral("Επιλογή >>"));
    // Going back leaves the filters untouched and only puts the focus on the tree.
    if (backToCatalogue) {
        TreeView1->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Common starting values: first order, all employees, first branch, no pay term selected.
    cmbOrder->setCurrentIndex(0);
    cmbPause->setCurrentIndex(2);
    cmbBranch->setCurrentIndex(0);
    shell::SetAllListItemsSelected(*f_.lstPayTerms, false);
    cmbReportType->setVisible(wRptCode == 703);
    // Label has no field; it is found by the object name Label gave it.
    findChild<QLabel *>(QStringLiteral("lbReportType"))->setVisible(wRptCode == 703);
    // Defaults first, layout second: ApplyDefaults hides some controls (the pay-months pair for
    // 504, 505, 507, 517) before ArrangeStack lays out the stack.
    ApplyDefaults();
    ArrangeStack();
}

// The values a report opens with; every other filter keeps what the last opening left.
void frmTeachersReports0::ApplyDefaults()
{
    // Blocks run in order and may overlap: where two touch the same control, the later block wins,
    // e.g. 517 first gets view-extra "yes" and then "no".
    const int code = wRptCode;
    const int month = context_.WorkDate.month();
    const int year = context_.WorkDate.year();
    db::Database &db = context_.AppDatabase;
    // True when the current code is one of the listed codes.
    const auto in = [code](std::initializer_list<int> codes) {
        return std::find(codes.begin(), codes.end(), code) != codes.end();
    };
    // Index of the current pay term in the from-combo; std::max turns a negative result into 0, so
    // a missing term selects the first entry.
    const auto currentTerm = [this] {
        return std::max(0,
                        shell::ComboIndexOfItemData(*f_.cmbPayTermFrom, context_.CurrentPayTermId));
    };
    // Index 0 means yes and index 1 means no.
    const auto setViewExtra = [this](bool yes) { f_.cmbViewExtra->setCurrentIndex(yes ? 0 : 1); };

    if (code == 200) {
        // Called directly, because checking an option that is already checked emits no toggle.
        obXML[5]->setChecked(true);
        XmlOptionChosen();
        cmbPause->setCurrentIndex(1);
        f_.lbStartDateFrom->setText(QStringLiteral("Έναρξη Σύμβασης από"));
        f_.lbExpireDateFrom->setText(QStringLiteral("Λήξη Σύμβασης από"));
        f_.mhStartDateFrom->clear();
        f_.mhStartDateTo->clear();
        f_.lbInfo->setText(QStringLiteral(
            "Για τις παραπάνω ημερομηνίες:\r\n\r\nΑνάλογα με τον τύπο αρχείου XML που θέλετε να "
            "δημιουργήσετε επιλέξτε το XML και συμπληρώστε και τις κατάλληλες ημερομηνίες.\r\n"
            "\r\nΑν δεν επιθυμείτε να δημιουργήσετε κάποιο από τα παραπάνω αρχεία, θα πρέπει "
            "να επιλέξετε το: [Χωρίς επιλογή]"));
        lbBranch->show();
        cmbBranch->show();
    }
    if (in({300, 301})) {
        // Opens the loan range wide, from 1 to 9999999, so every loan counts until the clerk
        // narrows it.
        f_.mhTotalLoanAmntFrom->SetValue(1);
        f_.mhTotalLoanAmntTo->SetValue(9999999);
    }
    if (in({400, 401})) {
        f_.mhDateFrom->SetDate(context_.WorkDate);
        f_.mhDateTo->SetDate(context_.WorkDate);
    }
    if (in({402, 406})) {
        f_.mhMonth->setValue(month);
        f_.mhYear->setValue(year);
    }
    if (code == 404) {
        cmbPause->setCurrentIndex(1);
        // Index month − 1 of the pay-term combo: a work date in March selects index 2.
        FillPayTermCombos(db, code, *f_.cmbPayTermFrom, *f_.cmbPayTermTo);
        SetPayTermFrom(month - 1);
        f_.mhYearFrom->setValue(year);
        f_.chkExtraIKADays->setChecked(true);
    }
    // Fills the combos first; the blocks for 506, 510, 512 and 520 below pick a term in them and
    // rely on this fill.
    if (in({504, 505, 506, 507, 510, 512, 517, 520})) {
        f_.lbViewExtra->setText(
            QStringLiteral("Να εμφανιστούν και οι Έξτρα Αμοιβές (Δώρα, Επιδόματα κλπ)"));
        FillPayTermCombos(db, code, *f_.cmbPayTermFrom, *f_.cmbPayTermTo);
        FillViewExtraCombo(*f_.cmbViewExtra);
        f_.mhYearFrom->setValue(year);
    }
    if (code == 506) {
        FillSecondPageCombo(*f_.cmbSecondPage);
        FillReceiptTextCombo(*f_.cmbReceiptText);
        f_.cmbReceiptText->setCurrentIndex(1);
        SetPayTermFrom(currentTerm());
        setViewExtra(true);
        f_.chkVirtualFMY->setChecked(false);
    }
    // These reports start at the company's current pay term, found by item data rather than by the
    // work month.
    if (in({510, 512, 520})) {
        SetPayTermFrom(currentTerm());
        setViewExtra(true);
    }
    // These start from the work month, and hide the pay-months pair, which ShowPayMonthChoice
    // reshows for terms past December.
    if (in({504, 505, 507, 517})) {
        SetPayTermFrom(month - 1);
        setViewExtra(true);
        f_.lbPayMonths->hide();
        f_.cmbPayMonths->hide();
    }
    if (code == 504)
        f_.chkVirtualFMY->setChecked(false);
    if (in({504, 505, 510, 517, 520})) {
        // The to-term and to-year end at the work month too; for 507 the to-side keeps its
        // previous values.
        f_.cmbPayTermTo->setCurrentIndex(month - 1);
        f_.mhYearTo->setValue(year);
    }
    if (code == 517) {
        f_.lbViewExtra->setText(
            QStringLiteral("Να εμφανιστεί η ΜΗ Ληφθείσα και το Επίδομα Αδείας"));
        setViewExtra(false);
    }
    // From and to both set to the work month and year, so the default range is one month.
    if (in({508, 509})) {
        FillPayTermCombos(db, code, *f_.cmbPayTermFrom, *f_.cmbPayTermTo);
        SetPayTermFrom(month - 1);
        f_.cmbPayTermTo->setCurrentIndex(month - 1);
        f_.mhYearFrom->setValue(year);
        f_.mhYearTo->setValue(year);
    }
    if (in({513, 524})) {
        // The year is raised to at least 2019: a work year of 2017 gives 2019. The focus-out check
        // in eventFilter keeps 524 there.
        FillFmyMonthCombo(db, code, month, *f_.cmbFMY_Month);
        f_.mhFMY_Year->setValue(std::max(year, 2019));
    }
    if (code == 514) {
        // These returns open on the year before the work year.
        f_.mhFMY_Year->setValue(year - 1);
        FillAccountantBoxes(tbAccountantText);
    }
    if (code == 518) {
        // Each fill is followed by its choice handler, so dependent controls match the first
        // entry.
        FillApdFreqCombo(*f_.cmbAPD_Freq);
        ApdFreqChosen();
        f_.mhAPD_Year->setValue(year);
    }
    if (code == 703) {
        // The type combo is filled before ReportTypeChanged reads its index; the filter page is
        // already visible, so that call reopens the set-up store.
        FillReportTypeCombo(*cmbReportType);
        FillBaseAmntCombo(*f_.cmbBaseAmnt);
        // The set-ups listed are those of the layout now shown.
        ReportTypeChanged();
    }
    if (code == 704) {
        f_.lbExpireDateFrom->setText(QStringLiteral("Λήξη Σύμβασης από"));
        f_.mhExpireDateFrom->SetDate(context_.WorkDate);
        f_.mhExpireDateTo->SetDate(context_.WorkDate);
    }
    if (code == 705) {
        FillContractFormCombo(*f_.cmbReport);
        f_.cmbReport->setCurrentIndex(0);
    }
    if (code == 709) {
        // Reuses the expiry boxes for contract start dates, with the label changed to match.
        f_.lbExpireDateFrom->setText(QStringLiteral("Έναρξη Σύμβασης από"));
        cmbPause->setCurrentIndex(1);
        f_.mhExpireDateFrom->SetDate(context_.WorkDate);
        f_.mhExpireDateTo->SetDate(context_.WorkDate);
    }
    if (in({710, 711})) {
        FillPayTermCombos(db, code, *f_.cmbPayTermFrom, *f_.cmbPayTermTo);
        FillViewExtraCombo(*f_.cmbViewExtra);
        SetPayTermFrom(currentTerm());
        setViewExtra(false);
        // Only 710 gets the receipt-text and hours combos; 711 shares the rest.
        if (code == 710) {
            FillReceiptTextCombo(*f_.cmbReceiptText);
            f_.cmbReceiptText->setCurrentIndex(1);
            FillHoursCombo(*f_.cmbHours);
        }
        f_.mhYearFrom->setValue(year);
    }
    if (code == 712) {
        f_.mhYear->setValue(year - 1);
        // Fills the 712 accountant set; the 514 block fills the other set.
        FillAccountantBoxes(tbAccountant712);
    }
    if (code == 720) {
        FillApdFreqCombo(*f_.cmbAPD_Freq);
        ApdFreqChosen();
        f_.mhAPD_Year->setValue(year);
        FillApdTypeCombo(*f_.cmbAPD_Type);
        ApdTypeChosen();
        FillApdRepeatTypeCombo(*f_.cmbAPD_Repeat_Type);
        ApdRepeatTypeChosen();
    }
    if (code == 722) {
        // Work-month range in the same year on both sides, like 508 and 509.
        FillPayTermCombos(db, code, *f_.cmbPayTermFrom, *f_.cmbPayTermTo);
        f_.mhYearFrom->setValue(year);
        SetPayTermFrom(month - 1);
        f_.cmbPayTermTo->setCurrentIndex(month - 1);
        f_.mhYearTo->setValue(year);
    }
}

// A pay term set in code runs the term's rule as a choice of the clerk would.
void frmTeachersReports0::SetPayTermFrom(int index)
{
    {
        // setCurrentIndex emits nothing when the index is unchanged, so the rule is called
        // directly to run in every case. The blocker keeps any handler connected to the combo from
        // running it a second time.
        const QSignalBlocker block(f_.cmbPayTermFrom);
        f_.cmbPayTermFrom->setCurrentIndex(index);
    }
    PayTermFromChosen();
}

// Shows or hides the pay-months choice for the term in the from-combo. An empty combo (invalid
// data) changes nothing.
void frmTeachersReports0::ShowPayMonthChoice()
{
    const QVariant term = f_.cmbPayTermFrom->currentData();
    if (!term.isValid())
        return;
    const int code = wRptCode;
    // Only these six reports offer a month choice for terms past December.
    const bool displayMonth =
        code == 710 || code == 711 || code == 520 || code == 512 || code == 510 || code == 506;
    if (displayMonth && term.toInt() > pay::terms::kDecember) {
        // Filled from the database once; later calls reuse the items.
        if (f_.cmbPayMonths->count() == 0)
            FillPayMonthsCombo(context_.AppDatabase, *f_.cmbPayMonths);
        f_.lbPayMonths->show();
        f_.cmbPayMonths->show();
        f_.cmbPayMonths->setCurrentIndex(0);
        // For such a term the view-extra choice is set to "no".
        f_.cmbViewExtra->setCurrentIndex(1);
    } else if (term.toInt() <= pay::terms::kDecember) {
        f_.lbPayMonths->hide();
        f_.cmbPayMonths->hide();
    }
}

// Lays out the report's stack. StackOf names the controls for the code; the layout starts from the
// first control's current position.
void frmTeachersReports0::ArrangeStack()
{
    // The departments variant applies only to 504 and 506, and only when the current company has
    // at least one Schools row.
    const bool departments =
        (wRptCode == 504 || wRptCode == 506) &&
        RecordExists(context_.AppDatabase, QStringLiteral("Schools"),
                     QStringLiteral("Companies_ID = ?"), {context_.CurrentCompanyId});
    QList<QWidget *> controls;
    for (const QString &name : StackOf(wRptCode, departments))
        controls << stackArea_->findChild<QWidget *>(name);
    // StackOf must give at least one name found in the stack area, since front() needs a first
    // control.
    const QPoint first = controls.front()->pos();
    shell::ArrangeControls(first.x(), first.y(), controls);
}

// The warning of the tax returns, right under the control it explains.
void frmTeachersReports0::PlaceWarning()
{
    // Visible only for 514 and 712; for any other code it hides and stops here.
    frFMY->setVisible(wRptCode == 514 || wRptCode == 712);
    if (frFMY->isHidden())
        return;
    const QWidget *above = wRptCode == 514 ? static_cast<QWidget *>(fcPParam) : cmdPrintParameters;
    const int width = 540;
    // Left edge is kStackLeft − 100 = 50, top is the lower edge of the control above, width 540.
    // Height follows the word-wrapped text when the layout reports a height for that width, else
    // the size hint.
    frFMY->setGeometry(kStackLeft - 100, above->y() + above->height(), width,
                       frFMY->heightForWidth(width) > 0 ? frFMY->heightForWidth(width)
                                                        : frFMY->sizeHint().height());
}

// Fills seven boxes from the stored accountant parts; with no stored parts the boxes keep their
// text, and a stored list must hold at least seven parts.
void frmTeachersReports0::FillAccountantBoxes(QLineEdit *const *boxes)
{
    const std::optional<QStringList> parts = AccountantParts(context_.AppDatabase);
    if (!parts)
        return;
    for (int i = 0; i < 7; ++i)
        boxes[i]->setText(parts->at(i));
}

// Opens a fresh set-up store keyed by the code's prefix plus the code. For 703 the prefix also
// depends on the report type, so each layout has its own set-ups. The old store is released on
// assignment.
void frmTeachersReports0::OpenSetupStore()
{
    const int typeIndex = wRptCode == 703 ? cmbReportType->currentIndex() : -1;
    auto store = std::make_unique<report::PrintSetupStore>();
    store->Init(SetupPrefix(wRptCode, typeIndex) + QString::number(wRptCode), context_.DbFolder,
                context_.CurrentUserId);
    wSetupStore = std::move(store);
}

// Lists the store's set-up titles and selects one, disarming SetupChosen so the fill itself
// selects nothing.
void frmTeachersReports0::FillSetupList()
{
    wSetupClickArmed = false;
    const int index = wSetupStore->FillSetupTitles(*cmbSetupTitles);
    // When the store points at the first title but others exist, the second is chosen with
    // SetupChosen armed: titles [base, A] with index 0 select A and load it.
    if (cmbSetupTitles->count() > 1 && index == 0) {
        wSetupClickArmed = true;
        cmbSetupTitles->setCurrentIndex(1);
    } else {
        // Any other index is set disarmed; the store already points at it.
        cmbSetupTitles->setCurrentIndex(index);
    }
    wSetupClickArmed = true;
}

// Relists titles after the print-details run without loading a set-up; with no open store it does
// nothing.
void frmTeachersReports0::RefreshSetupTitles()
{
    if (!wSetupStore)
        return;
    wSetupClickArmed = false;
    cmbSetupTitles->setCurrentIndex(wSetupStore->FillSetupTitles(*cmbSetupTitles));
    wSetupClickArmed = true;
}

// Loads the set-up picked in the combo into the store, but only for the clerk's own choices
// (armed) and while a store is open.
void frmTeachersReports0::SetupChosen()
{
    if (wSetupClickArmed && wSetupStore)
        wSetupStore->SelectSetup(*cmbSetupTitles);
}

// The set-ups of 703 are kept per layout: another report type lists the other layout's.
void frmTeachersReports0::ReportTypeChanged()
{
    // Reacts only for 703, while a store is open and the filter page is shown; type changes made
    // while the page is hidden, such as the fill, do not reopen the store.
    if (wRptCode != 703 || !wSetupStore || sspMainFilters->isHidden())
        return;
    OpenSetupStore();
    FillSetupList();
}

// Title "X" with set-up "Y" gives "X  -  (Στοιχεία Εκτύπωσης: Y)". With the base set-up, or a
// set-up named like the report, the plain title is used.
QString frmTeachersReports0::ReportTitleWithSetup() const
{
    const QString setup = cmbSetupTitles->currentText();
    if (setup != kBaseSetup && setup != wScriptTitle)
        return wScriptTitle + QStringLiteral("  -  (Στοιχεία Εκτύπωσης: ") + setup +
               QLatin1Char(')');
    return wScriptTitle;
}

// Common path of the action buttons: a guarded RunReport with no PDF printer name, so these runs
// are never mailed.
void frmTeachersReports0::ClickRun(const char *handler, int action, const QString &reportText)
{
    Guarded(handler, [&] { RunReport(action, QString(), reportText); });
}

namespace {

// Collects the checked items' UserRole data and text in list order. With nothing checked the
// choice is empty but keeps the inForce flag.
ListChoice Ticked(const QListWidget &list, bool inForce)
{
    ListChoice choice;
    choice.inForce = inForce;
    for (int i = 0; i < list.count(); ++i) {
        const QListWidgetItem *item = list.item(i);
        if (item->checkState() != Qt::Checked)
            continue;
        choice.data.push_back(item->data(Qt::UserRole));
        choice.texts << item->text();
    }
    return choice;
}

// A bold button means its filter was chosen for this report; ShowMainFilters clears the bold.
bool Bold(const QWidget *button)
{
    return button->font().bold();
}

// Whether the panels of report `code` offer the date box `name`: shared boxes keep what the last
// report left in them.
bool OffersDateBox(int code, const QString &name)
{
    // Box names missing from this map count as not offered.
    static const std::map<QString, std::vector<int>> kOwners = {
        {QStringLiteral("mhDateFrom"), {400, 401}},
        {QStringLiteral("mhDateTo"), {400, 401}},
        {QStringLiteral("mhStartDateFrom"), {200}},
        {QStringLiteral("mhStartDateTo"), {200}},
        {QStringLiteral("mhExpireDateFrom"), {200, 704, 709}},
        {QStringLiteral("mhExpireDateTo"), {200, 704, 709}},
        {QStringLiteral("mhPauseDate"), {720}},
    };
    const auto owners = kOwners.find(name);
    return owners != kOwners.end() &&
           std::find(owners->second.begin(), owners->second.end(), code) != owners->second.end();
}

} // namespace

// Captures every filter control into one snapshot for BuildReportSelection and PlanReportCall,
// without changing any control.
FilterSnapshot frmTeachersReports0::ReadFilters() const
{
    FilterSnapshot f;
    f.code = wRptCode;
    f.orderIndex = cmbOrder->currentIndex();
    f.pauseIndex = cmbPause->currentIndex();
    f.branchIndex = cmbBranch->currentIndex();
    f.branchText = cmbBranch->currentText();
    f.viewExtraFirst = f_.cmbViewExtra->currentIndex() == 0;
    // The XML choice counts only for 200; other reports get -1.
    f.xmlOption = wRptCode == 200 ? CheckedIndex(obXML, 5) : -1;
    f.reportTypeIndex = cmbReportType->currentIndex();
    f.payMonthsCount = f_.cmbPayMonths->count();
    f.relations = Ticked(*f_.lstRelations, Bold(cmdRelations));
    // The departments act only where the report offers them.
    f.schools = Ticked(*f_.lstSchools, !cmdSchools->isHidden() && Bold(cmdSchools));
    f.categories = Ticked(*f_.lstCategories, Bold(cmdCategories));
    // Ticked pay terms and employees count whenever present; the other lists count only while
    // their button is bold.
    f.payTerms = Ticked(*f_.lstPayTerms, true);
    f.teachers = Ticked(*f_.lstTeachers, true);
    f.funds = Ticked(*f_.lstSystemPayOut, Bold(cmdOtherFilters));

    for (QComboBox *combo :
         {f_.cmbPayTermFrom, f_.cmbPayTermTo, f_.cmbPayMonths, f_.cmbViewExtra, f_.cmbSecondPage,
          f_.cmbReceiptText, f_.cmbHours, f_.cmbReport, f_.cmbBaseAmnt, f_.cmbAPD_Type,
          f_.cmbAPD_Repeat_Type, f_.cmbAPD_Freq, f_.cmbAPD_Month, f_.cmbFMY_Month, cmbReportType}) {
        // Positions are kept for every combo, -1 when empty. Data is kept only when something is
        // selected, so an empty combo adds no value entry.
        f.positions.insert(combo->objectName(), combo->currentIndex());
        if (combo->currentIndex() >= 0)
            f.values.insert(combo->objectName(), combo->currentData());
    }
    for (const QSpinBox *box :
         {f_.mhYearFrom, f_.mhYearTo, f_.mhYear, f_.mhMonth, f_.mhFMY_Year, f_.mhAPD_Year})
        f.values.insert(box->objectName(), box->value());
    // Amount inputs with no number give no entry.
    for (const shell::NumberInput *box : {f_.mhTotalLoanAmntFrom, f_.mhTotalLoanAmntTo})
        if (const std::optional<double> value = box->Value())
            f.values.insert(box->objectName(), *value);
    // A date enters only when it parses and the report's panels offer that box, so dates left over
    // from another report stay out.
    for (const shell::DateBox *box :
         {f_.mhDateFrom, f_.mhDateTo, f_.mhStartDateFrom, f_.mhStartDateTo, f_.mhExpireDateFrom,
          f_.mhExpireDateTo, f_.mhPauseDate})
        if (const std::optional<QDate> date = box->Date();
            date && OffersDateBox(wRptCode, box->objectName()))
            f.values.insert(box->objectName(), *date);
    for (const QCheckBox *box :
         {f_.chkExtraIKADays, f_.chkVirtualFMY, f_.chkPerTeacher, f_.chkAccountant,
          f_.chkSplitAnadromika514, f_.chkIncludeType07514, f_.chkSplitAmnts, f_.chkReceiptText,
          f_.chkShowMK, f_.chkAccountant712, f_.chkSplitAnadromika712, f_.chkIncludeType07})
        f.values.insert(box->objectName(), box->isChecked() ? 1 : 0);
    for (int i = 0; i < 6; ++i) {
        f.values.insert(f_.tbNum[i]->objectName(), f_.tbNum[i]->text());
        f.values.insert(f_.tbDate[i]->objectName(), f_.tbDate[i]->text());
    }
    f.values.insert(f_.tbBKDate->objectName(), f_.tbBKDate->text());
    f.values.insert(f_.txtHeader->objectName(), f_.txtHeader->text());
    // The index of the checked auto-date option; with none checked the key is absent.
    for (int i = 0; i < 3; ++i)
        if (f_.obAutoDates[i]->isChecked())
            f.values.insert(QStringLiteral("obAutoDates"), i);
    return f;
}

// The year-end settlement check of the annual return and certificate: false when the run must
// stop (no employees, or employees without their settlement pay, listed for the clerk).
bool frmTeachersReports0::SettlementChecked(const SelectionScope &scope)
{
    // 514 reads its year from the FMY year box, other codes from the general year box.
    const int year = wRptCode == 514 ? f_.mhFMY_Year->value() : f_.mhYear->value();
    context_.SelectedReportYear = QString::number(year);
    db::Database &db = context_.AppDatabase;
    // An empty employee list is filled from the report's own selection (built as a non-script
    // run), all unchecked; a filled list is reused as it is.
    if (f_.lstTeachers->count() == 0) {
        QFont font = cmdTeachers->font();
        font.setBold(false);
        cmdTeachers->setFont(font);
        const ReportSelection list = BuildReportSelection(db, scope, ReadFilters(), false);
        if (!list.sql.isEmpty())
            for (const SettlementEntry &entry : SettlementListEntries(db, list.sql, year)) {
                auto *item = new QListWidgetItem(entry.text, f_.lstTeachers);
                item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
                item->setCheckState(Qt::Unchecked);
                item->setData(Qt::UserRole, qlonglong(entry.masterId));
            }
    }
    std::vector<std::int64_t> ticked;
    std::vector<std::int64_t> all;
    for (int i = 0; i < f_.lstTeachers->count(); ++i) {
        const QListWidgetItem *item = f_.lstTeachers->item(i);
        all.push_back(item->data(Qt::UserRole).toLongLong());
        if (item->checkState() == Qt::Checked)
            ticked.push_back(all.back());
    }
    // Ticked employees narrow the check; with none ticked every listed employee is checked.
    const std::vector<std::int64_t> &ids = ticked.empty() ? all : ticked;
    if (ids.empty()) {
        messages_.Show({shell::MessageIcon::Critical, shell::MessageButtons::Ok, windowTitle(),
                        QStringLiteral("Δεν υπάρχουν εγγραφές που να ικανοποιούν τα φίλτρα! "
                                       "Παρακαλώ διορθώστε...")});
        return false;
    }
    // Each finding names an employee who fails the check for that year, over the companies the
    // report covers.
    const std::vector<SettlementFinding> findings =
        SettlementFindings(db, ids, CompaniesInScope(db, scope.companyId, wRptCode), year);
    if (findings.empty())
        return true;
    // Lists the findings numbered from 1 in a results window, then stops the run.
    shell::frmTeachersResults results(context_, messages_, kWindowName);
    results.setFormName(kWindowName);
    int count = 0;
    for (const SettlementFinding &finding : findings)
        results.AddCheckResult(finding.surname, finding.name, finding.fathersName, ++count,
                               QString());
    messages_.Exec(results);
    return false;
}

// Builds the report's selection SQL and keeps its side results for RunReport. Returns an empty
// string when the run must stop: a failed settlement check or a refusal, the latter shown as a
// warning.
QString frmTeachersReports0::FixBrowseSql(bool pScript, int statementCode)
{
    const SelectionScope scope{context_.CurrentCompanyId, context_.TwoWeekTimetable};
    // The settlement check runs only for script runs of 514 and 712.
    if (pScript && (wRptCode == 514 || wRptCode == 712) && !SettlementChecked(scope))
        return QString();
    FilterSnapshot filters = ReadFilters();
    // A non-zero statementCode builds the selection as that report, from this report's filters.
    if (statementCode != 0)
        filters.code = statementCode;
    const ReportSelection selection =
        BuildReportSelection(context_.AppDatabase, scope, filters, pScript);
    if (!selection.refusal.isEmpty()) {
        messages_.Show({shell::MessageIcon::Warning, shell::MessageButtons::Ok, windowTitle(),
                        selection.refusal});
        return QString();
    }
    // Kept for RunReport, which copies them into the plan's selection.
    wSqlCondition = selection.sqlCondition;
    wSqlOrder = selection.sqlOrder;
    wTeacherIdList = selection.teacherIdList;
    wSchoolNames = selection.schoolNames;
    wCategoryList = selection.categoryList;
    // The logistic fields change only on script runs of 520; otherwise they keep earlier values.
    if (pScript && wRptCode == 520) {
        wLogisticFundSql = selection.logisticFundSql;
        wLogisticAdjustSql = selection.logisticAdjustSql;
        wLogisticByYear = selection.logisticByYear;
    }
    // The last report condition in the context is replaced only when the selection supplies one.
    if (selection.lastReportCondition)
        context_.LastReportCondition = *selection.lastReportCondition;
    return selection.sql;
}

namespace {

// A date input's date, else its text as typed.
QVariant DateSlot(const shell::DateBox *box)
{
    // A missing box gives an empty string; text that is not a date is passed on as typed.
    if (!box)
        return QString();
    if (const std::optional<QDate> date = box->Date())
        return *date;
    return box->text();
}

} // namespace

// Fills the filter slots of a file export by report code and file text. Slots not set stay empty
// strings, and slot 0 is never set here.
FileExportCall frmTeachersReports0::FileExportSlots(int code, const QString &reportText,
                                                    const QString &sql) const
{
    FileExportCall call{code, reportText, sql, {}};
    call.filters.fill(QString());
    auto &slot = call.filters;
    // The three XML files of 200 take their own date range or date in slots 1 and 2; WSC adds the
    // branch text when a branch other than the first entry is chosen.
    if (code == 200 && reportText == QLatin1String("WTO")) {
        slot[1] = DateSlot(f_.mhWTOFrom);
        slot[2] = DateSlot(f_.mhWTOTo);
    } else if (code == 200 && reportText == QLatin1String("WTOW")) {
        slot[1] = DateSlot(f_.mhWtowFrom);
        slot[2] = DateSlot(f_.mhWtowTo);
    } else if (code == 200 && reportText == QLatin1String("WSC")) {
        slot[1] = DateSlot(f_.mhWSCDate);
        if (cmbBranch->currentIndex() > 0)
            slot[2] = cmbBranch->currentText();
    } else if (code == 517 && reportText == QLatin1String("WTOHoliday")) {
        slot[1] = f_.cmbPayTermFrom->currentData();
        slot[2] = f_.mhYearFrom->value();
        // The holiday file's correction flag and protocol number are looked up by name; if either
        // is not found, its slot stays empty.
        if (auto *correction = findChild<QCheckBox *>(QStringLiteral("chkWTOHolidayCor")))
            slot[3] = correction->isChecked() ? 1 : 0;
        if (auto *protocol = findChild<QLineEdit *>(QStringLiteral("tbWTOHolidayProtocol")))
            slot[4] = protocol->text();
        slot[5] = DateSlot(findChild<shell::DateBox *>(QStringLiteral("mhWTOHolidayProtocolDate")));
    } else if (code == 517 && reportText == QLatin1String("EA")) {
        slot[1] = f_.mhYearFrom->value();
        slot[2] = f_.cmbPayTermFrom->currentData();
        const char *const boxes[] = {"chkAddIkaDaysFromOther", "chkAddBaseAmntFromOther",
                                     "chkAddComments", "chkUseValuesFromPay",
                                     "chkUseDaysReceivedFromDaysRight"};
        // Slots 5 to 9 carry the five flags in the order listed; a flag not found counts as 0.
        for (int i = 0; i < 5; ++i) {
            const auto *box = findChild<QCheckBox *>(QString::fromLatin1(boxes[i]));
            slot[5 + i] = box && box->isChecked() ? 1 : 0;
        }
    }
    return call;
}

// Runs one action for the current report. File exports with their own routines return early; other
// runs are planned by PlanReportCall and handed to the provider for the plan's kind.
void frmTeachersReports0::RunReport(int action, const QString &pdfPrinterName,
                                    const QString &reportText)
{
    const QString notYet = QStringLiteral("Η εκτύπωση αυτή δεν είναι ακόμη διαθέσιμη.");
    // Set-up actions need no selection, so they skip the SQL and the settlement check.
    const bool setupsOnly = action == kPrintParameters || action == kPrintDetails;
    QString sql;
    if (!setupsOnly) {
        sql = FixBrowseSql(true);
        // An empty or blank SQL means FixBrowseSql stopped the run and has already told the clerk.
        if (sql.trimmed().isEmpty())
            return;
    }
    const int code = wRptCode;
    // The file exports of these reports are runs of their own.
    if (action == kFile && code == 404) {
        ExportStaffTable();
        return;
    }
    if (action == kFile && code == 510) {
        ExportFundFiles();
        return;
    }
    if (action == kFile && code == 517 && reportText == QLatin1String("EA")) {
        ExportAnnualLeave(FileExportSlots(code, reportText, sql));
        return;
    }
    // Registry files: 200 with any file text, and the holiday file of 517.
    const bool registryFile = (code == 200 && !reportText.isEmpty()) ||
                              (code == 517 && reportText == QLatin1String("WTOHoliday"));
    if (action == kFile && registryFile) {
        HandToFileExport(FileExportSlots(code, reportText, sql));
        return;
    }
    // Any other leave file names nothing to write.
    if (action == kFile && code == 517 && !reportText.isEmpty())
        return;
    const FilterSnapshot filters = ReadFilters();
    // 510 needs the fund filter in force (cmdOtherFilters bold), matching the notice lbfor510
    // shows.
    if (code == 510 && !setupsOnly && !filters.funds.inForce) {
        messages_.Info(windowTitle(),
                       QStringLiteral("Προσοχή! Πρέπει να έχετε επιλέξει ΤΟΥΛΑΧΙΣΤΟΝ ένα Ταμείο "
                                      "από τα Πρόσθετα Φίλτρα για να συνεχίσετε.\nΠαρακαλώ "
                                      "διορθώστε."));
        return;
    }
    ReportSelection selection;
    // Side results from FixBrowseSql. Set-up runs skip it, so for them these are whatever the last
    // selection left.
    selection.schoolNames = wSchoolNames;
    selection.categoryList = wCategoryList;
    selection.logisticFundSql = wLogisticFundSql;
    selection.logisticAdjustSql = wLogisticAdjustSql;
    selection.logisticByYear = wLogisticByYear;
    // Fund codes are built only for 510; other reports get an empty string.
    const QString funds = code == 510 ? FundCodes(context_.AppDatabase, filters.funds) : QString();
    std::optional<PlannedRun> run = PlanReportCall(code, filters, selection, funds);
    if (!run)
        return;
    // Only the payslip and the receipt are mailed.
    const bool mailed = !pdfPrinterName.isEmpty() && (code == 710 || code == 711);
    if (mailed)
        run->kind = ProviderKind::Email;
    // A plan kind with no registered provider shows the not-yet-available notice.
    if (!providers_.Has(run->kind)) {
        messages_.Info(windowTitle(), notYet);
        return;
    }
    // Some plans take the plain script title; the rest name the chosen set-up.
    run->call.scriptTitle = run->plainTitle ? wScriptTitle : ReportTitleWithSetup();
    run->call.sql = sql;
    run->call.order = cmbOrder->currentIndex();
    run->call.action = action;
    run->call.pdfPrinterName = mailed ? pdfPrinterName : QString();

    const ProviderServices services{context_, messages_, mdi_.ReportHost(), this};
    providers_.Run(run->kind, services, run->call);
}

// Makes this the active form: its name in the context, its toolbar and user rights, and the focus
// on the tree while the catalogue is shown.
void frmTeachersReports0::Activated()
{
    context_.ActiveFormName = kWindowName;
    shell::SetToolbarForForm(mdi_, kWindowName, true);
    shell::FindUserUseAuthoritiesToolBar(mdi_);
    if (sspReports->isVisible())
        TreeView1->setFocus(Qt::OtherFocusReason);
}

// Placement runs on the first show only: placed_ blocks later shows from moving the frame again.
void frmTeachersReports0::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (placed_)
        return;
    placed_ = true;
    // The frame is watched so eventFilter sees its window activations; it is moved to the shell's
    // cascade offset on both axes.
    if (auto *frame = qobject_cast<QMdiSubWindow *>(parentWidget())) {
        frame->installEventFilter(this);
        const int offset = shell::CascadeOffset(mdi_);
        frame->move(offset, offset);
    }
    Activated();
}

// Watches this window, its frame and some filter controls; every event still goes on to the base
// filter, so none is consumed here.
bool frmTeachersReports0::eventFilter(QObject *watched, QEvent *event)
{
    // 524 is declared from 2019 on.
    if (watched == f_.mhFMY_Year && event->type() == QEvent::FocusOut && wRptCode == 524 &&
        f_.mhFMY_Year->value() < 2019)
        f_.mhFMY_Year->setValue(2019);
    if (event->type() == QEvent::FocusIn) {
        // The focus comes back as a box closes: a hold is told once for as long as it lasts.
        if (watched == f_.cmbPayTermFrom)
            shell::ReadShown(mdi_,
                             {windowTitle(),
                              QStringLiteral("frmTeachersReports0_cmbPayTermFrom_GotFocus"),
                              QStringLiteral("οι μήνες εμφάνισης δεν διαβάστηκαν"),
                              QStringLiteral("Η επιλογή του μήνα θα εμφανιστεί όταν διαβαστούν.")},
                             [this] { ShowPayMonthChoice(); });
    }
    // The label works as a link: releasing the mouse on it shows the chosen pay terms.
    if (watched == f_.lbSelectExtra && event->type() == QEvent::MouseButtonRelease)
        Guarded("lbSelectExtra_Click", [this] { ShowChosenPayTerms(); });
    // Behind another window, the main window coming back is not this window's activation: the
    // focus it would take would bring it in front. Its frame made the current one, it is.
    if (watched == parentWidget() && event->type() == QEvent::WindowActivate &&
        shell::MadeActiveBy(*this, *event))
        Activated();
    // The shell's made-current event for this window activates it as well.
    if (watched == this && event->type() == shell::MadeCurrentEvent())
        Activated();
    return QWidget::eventFilter(watched, event);
}

} // namespace reports
