#include "reports/window/frm_teachers_reports0.h"

#include "platform/report/print_setup_store.h"
#include "reports/window/report_catalogue.h"
#include "shell/main_window.h"
#include "shell/message_service.h"
#include "shell/user_rights.h"
#include "shell/wait_cursor.h"
#include "shell/window_coordination.h"
#include "shell/working_context.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace reports {

namespace {

const QString kWindowName = QStringLiteral("frmTeachersReports0");
const QString kMenuEntry = QStringLiteral("mnuReport_0");
const QString kBaseSetup = QStringLiteral("Βασικές ρυθμίσεις");

// Actions handed to the report run.
enum Action { kScreen = 2, kPrinter = 3, kFile = 6, kPrintParameters = 7, kPrintDetails = 8 };

QPushButton *Button(const QString &name, const QString &caption)
{
    auto *button = new QPushButton(caption);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}

QComboBox *Combo(const QString &name)
{
    auto *combo = new QComboBox;
    combo->setObjectName(name);
    combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    return combo;
}

QLabel *Label(const QString &name, const QString &text)
{
    auto *label = new QLabel(text);
    label->setObjectName(name);
    return label;
}

} // namespace

template <typename F> void frmTeachersReports0::Guarded(const char *location, F &&handler)
{
    try {
        handler();
    } catch (const std::exception &error) {
        shell::ShowException(messages_, windowTitle(),
                             kWindowName + QLatin1Char('_') + QLatin1String(location), error);
    }
}

frmTeachersReports0::frmTeachersReports0(shell::WorkingContext &context,
                                         shell::MessageService &messages, shell::frmMdi &mdi,
                                         QWidget *parent)
    : QWidget(parent), context_(context), messages_(messages), mdi_(mdi)
{
    setObjectName(kWindowName);
    setWindowTitle(QStringLiteral("Εκτυπώσεις Εργαζομένων"));
    setWindowIcon(mdi.windowIcon());
    mdi_.SetEntryEnabled(kMenuEntry, false);

    BuildCatalogue();
    BuildMainFilters();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(sspReports);
    layout->addWidget(sspMainFilters);
    sspMainFilters->hide();

    Guarded("Form_Load", [this] {
        const shell::WaitCursor wait;
        FillReportMenuTree(context_.AppDatabase, QStringLiteral("Teachers"), *TreeView1);
        TreeView1->expandAll();
    });
    installEventFilter(this);
}

frmTeachersReports0::~frmTeachersReports0() = default;

void frmTeachersReports0::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    mdi_.SetEntryEnabled(kMenuEntry, true);
    wSetupStore.reset();
}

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
    connect(TreeView1, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (cmdContinue->isEnabled())
            cmdContinue_Click();
    });
    connect(cmdContinue, &QPushButton::clicked, this, &frmTeachersReports0::cmdContinue_Click);
    connect(cmdExit, &QPushButton::clicked, this,
            [this] {
        auto *frame = qobject_cast<QMdiSubWindow *>(parentWidget());
        (frame ? static_cast<QWidget *>(frame) : this)->close();
    });
}

void frmTeachersReports0::BuildMainFilters()
{
    sspMainFilters = new QGroupBox;
    sspMainFilters->setObjectName(QStringLiteral("sspMainFilters"));

    cmbOrder = Combo(QStringLiteral("cmbOrder"));
    cmbOrder->addItems({QStringLiteral("Αλφαβητικά"), QStringLiteral("Ανα Μητρώο"),
                        QStringLiteral("Ανα Σύμβαση")});
    cmbPause = Combo(QStringLiteral("cmbPause"));
    cmbPause->addItems({QStringLiteral("Εργαζομένων χωρίς ενεργή σύμβαση"),
                        QStringLiteral("Εργαζομένων με ενεργή σύμβαση"),
                        QStringLiteral("Όλων των Εργαζομένων")});
    cmbReportType = Combo(QStringLiteral("cmbReportType"));

    fcPParam = new QGroupBox(QStringLiteral("Στοιχεία Εκτύπωσης"));
    fcPParam->setObjectName(QStringLiteral("fcPParam"));
    cmbSetupTitles = Combo(QStringLiteral("cmbSetupTitles"));
    cmbSetupTitles->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cmbSetupTitles->setMinimumContentsLength(30);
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
    // The payslip e-mail run has not landed.
    cmdEmail->setEnabled(false);
    cmdCloseMainFilters = Button(QStringLiteral("cmdCloseMainFilters"), QStringLiteral("Κλείσιμο"));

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
    static const char *const kXml[] = {"[E3]", "[E7]", "[WSC]", "[WTOW]", "[WTO]",
                                       "Χωρίς επιλογή"};
    for (int i = 0; i < 6; ++i) {
        obXML[i] = new QRadioButton(QString::fromUtf8(kXml[i]), otherFilters_);
        obXML[i]->setObjectName(QStringLiteral("obXML_%1").arg(i));
    }
    obXML[5]->setChecked(true);
    auto *leaveGroup = new QWidget(otherFilters_);
    static const char *const kLeave[] = {"Εκτύπωση", "XML ΕΑ (Ετήσιο)", "XML Holiday"};
    for (int i = 0; i < 3; ++i) {
        ob517XML[i] = new QRadioButton(QString::fromUtf8(kLeave[i]), leaveGroup);
        ob517XML[i]->setObjectName(QStringLiteral("ob517XML_%1").arg(i));
    }
    ob517XML[0]->setChecked(true);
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
            cmdFile->setText(FileCaption(wRptCode, CheckedIndex(obXML, 5),
                                         CheckedIndex(ob517XML, 3)));
        });
    for (QRadioButton *option : ob517XML)
        connect(option, &QRadioButton::toggled, this, [this] {
            cmdFile->setText(FileCaption(wRptCode, CheckedIndex(obXML, 5),
                                         CheckedIndex(ob517XML, 3)));
        });

    auto *grid = new QGridLayout;
    grid->addWidget(Label(QStringLiteral("lbOrder"), QStringLiteral("Ταξινόμηση")), 0, 0);
    grid->addWidget(cmbOrder, 0, 1);
    grid->addWidget(Label(QStringLiteral("lbPause"), QStringLiteral("Εμφάνιση")), 1, 0);
    grid->addWidget(cmbPause, 1, 1);
    grid->addWidget(
        Label(QStringLiteral("lbReportType"), QStringLiteral("Επιλέξτε τον τύπο της εκτύπωσης")),
        2, 0);
    grid->addWidget(cmbReportType, 2, 1);
    grid->setColumnStretch(2, 1);
    auto *filterButtons = new QHBoxLayout;
    filterButtons->addWidget(cmdOtherFilters);
    filterButtons->addWidget(cmdPrintParameters);
    filterButtons->addStretch(1);
    auto *actions = new QHBoxLayout;
    actions->addWidget(cmdShow);
    actions->addWidget(cmdPrint);
    actions->addWidget(cmdFile);
    actions->addWidget(cmdEmail);
    actions->addStretch(1);
    actions->addWidget(cmdCloseMainFilters);
    auto *layout = new QVBoxLayout(sspMainFilters);
    layout->addLayout(grid);
    layout->addLayout(filterButtons);
    layout->addWidget(fcPParam);
    layout->addWidget(frFMY);
    layout->addStretch(1);
    layout->addLayout(actions);

    connect(cmbSetupTitles, &QComboBox::currentIndexChanged, this,
            [this] { Guarded("cmbSetupTitles_Click", [this] { SetupChosen(); }); });
    connect(cmbReportType, &QComboBox::currentIndexChanged, this,
            [this] { Guarded("cmbReportType_Click", [this] { ReportTypeChanged(); }); });
    connect(cmdOtherFilters, &QPushButton::clicked, this,
            &frmTeachersReports0::cmdOtherFilters_Click);
    connect(cmdCloseMainFilters, &QPushButton::clicked, this, [this] { ShowMainFilters(true); });
    connect(cmdShow, &QPushButton::clicked, this, [this] { RunReport(kScreen, QString()); });
    connect(cmdPrint, &QPushButton::clicked, this, [this] { RunReport(kPrinter, QString()); });
    connect(cmdPrintParameters, &QPushButton::clicked, this,
            [this] { RunReport(kPrintParameters, QString()); });
    connect(cmdFile, &QPushButton::clicked, this, [this] {
        RunReport(kFile, FileText(CheckedIndex(obXML, 5), CheckedIndex(ob517XML, 3)));
    });
    connect(cmdEdit, &QPushButton::clicked, this, [this] {
        RunReport(kPrintDetails, QString());
        Guarded("cmdEdit_Click", [this] { RefreshSetupTitles(); });
    });
}

QSize frmTeachersReports0::sizeHint() const
{
    return {620, 520};
}

int frmTeachersReports0::CheckedIndex(QRadioButton *const *options, int count) const
{
    for (int i = 0; i < count; ++i)
        if (options[i]->isChecked())
            return i;
    return -1;
}

void frmTeachersReports0::TreeView1_NodeClick(QTreeWidgetItem *node)
{
    if (!node)
        return;
    const bool group = node->childCount() > 0 || !node->parent();
    if (group) {
        wScriptId = 0;
        cmdContinue->setEnabled(false);
        cmdEdit->setEnabled(false);
        return;
    }
    const QString key = node->data(0, Qt::UserRole).toString();
    wScriptId = IdFromKey(key);
    cmdContinue->setEnabled(true);
    cmdEdit->setEnabled(KeyAllowsPrintDetails(key));
}

void frmTeachersReports0::cmdContinue_Click()
{
    Guarded("cmdContinue_Click", [this] {
        const std::optional<ReportScript> script =
            GetReportScript(context_.AppDatabase, wScriptId);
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
        wScriptKind = wRptCode == 710 ? kFormReport : script->kind;
        OpenSetupStore();
        FillSetupList();

        sspMainFilters->setTitle(wScriptTitle);
        if (wRptCode == 703 && cmbReportType->count() == 0) {
            const QSignalBlocker block(cmbReportType);
            cmbReportType->addItem(QStringLiteral("Κοινού Τύπου"), 0);
            cmbReportType->addItem(QStringLiteral("Άλλου Τύπου"), 1);
        }
        if (wRptCode == 200)
            obXML[5]->setChecked(true);
        ShowMainFilters(false);

        cmdFile->setText(
            FileCaption(wRptCode, CheckedIndex(obXML, 5), CheckedIndex(ob517XML, 3)));
        if (const std::optional<QStringList> orders = OrderList(wRptCode)) {
            cmbOrder->clear();
            cmbOrder->addItems(*orders);
        }
        frFMY->setVisible(wRptCode == 514 || wRptCode == 712);
        cmbOrder->setCurrentIndex(0);
        // Only the payslip and the receipt are mailed.
        cmdEmail->setVisible(wScriptKind == kFormReport && (wRptCode == 710 || wRptCode == 711));
    });
}

void frmTeachersReports0::cmdOtherFilters_Click()
{
    // The additional panels have not landed; their options stay set in code.
}

void frmTeachersReports0::ShowMainFilters(bool backToCatalogue)
{
    sspReports->setVisible(backToCatalogue);
    sspMainFilters->setVisible(!backToCatalogue);
    if (backToCatalogue) {
        TreeView1->setFocus(Qt::OtherFocusReason);
        return;
    }
    cmbPause->setVisible(wRptCode < 700);
    findChild<QLabel *>(QStringLiteral("lbPause"))->setVisible(cmbPause->isVisible());
    cmbReportType->setVisible(wRptCode == 703);
    findChild<QLabel *>(QStringLiteral("lbReportType"))->setVisible(wRptCode == 703);
    cmbOrder->setCurrentIndex(0);
    cmbPause->setCurrentIndex(wRptCode == 200 || wRptCode == 404 || wRptCode == 709 ? 1 : 2);
    if (wRptCode == 514 || wRptCode == 712)
        FillAccountantBoxes(wRptCode == 514 ? tbAccountantText : tbAccountant712);
    if (wRptCode == 703)
        cmbReportType->setCurrentIndex(0);
}

void frmTeachersReports0::FillAccountantBoxes(QLineEdit *const *boxes)
{
    const std::optional<QStringList> parts = AccountantParts(context_.AppDatabase);
    if (!parts)
        return;
    for (int i = 0; i < 7; ++i)
        boxes[i]->setText(parts->at(i));
}

void frmTeachersReports0::OpenSetupStore()
{
    const int typeIndex = wRptCode == 703 ? cmbReportType->currentIndex() : -1;
    auto store = std::make_unique<report::PrintSetupStore>();
    store->Init(SetupPrefix(wRptCode, typeIndex) + QString::number(wRptCode), context_.DbFolder,
                context_.CurrentUserId);
    wSetupStore = std::move(store);
}

void frmTeachersReports0::FillSetupList()
{
    wSetupClickArmed = false;
    const int index = wSetupStore->FillSetupTitles(*cmbSetupTitles);
    if (cmbSetupTitles->count() > 1 && index == 0) {
        wSetupClickArmed = true;
        cmbSetupTitles->setCurrentIndex(1);
    } else {
        cmbSetupTitles->setCurrentIndex(index);
    }
    wSetupClickArmed = true;
}

void frmTeachersReports0::RefreshSetupTitles()
{
    if (!wSetupStore)
        return;
    wSetupClickArmed = false;
    cmbSetupTitles->setCurrentIndex(wSetupStore->FillSetupTitles(*cmbSetupTitles));
    wSetupClickArmed = true;
}

void frmTeachersReports0::SetupChosen()
{
    if (wSetupClickArmed && wSetupStore)
        wSetupStore->SelectSetup(*cmbSetupTitles);
}

// The set-ups of 703 are kept per layout: another report type lists the other layout's.
void frmTeachersReports0::ReportTypeChanged()
{
    if (wRptCode != 703 || !wSetupStore || sspMainFilters->isHidden())
        return;
    OpenSetupStore();
    FillSetupList();
}

QString frmTeachersReports0::ReportTitleWithSetup() const
{
    const QString setup = cmbSetupTitles->currentText();
    if (setup != kBaseSetup && setup != wScriptTitle)
        return wScriptTitle + QStringLiteral("  -  (Στοιχεία Εκτύπωσης: ") + setup +
               QLatin1Char(')');
    return wScriptTitle;
}

void frmTeachersReports0::RunReport(int action, const QString &fileText)
{
    Q_UNUSED(action);
    Q_UNUSED(fileText);
    messages_.Info(windowTitle(), QStringLiteral("Η εκτύπωση αυτή δεν είναι ακόμη διαθέσιμη."));
}

void frmTeachersReports0::Activated()
{
    context_.ActiveFormName = kWindowName;
    shell::SetToolbarForForm(mdi_, kWindowName, true);
    shell::FindUserUseAuthoritiesToolBar(mdi_);
    if (sspReports->isVisible())
        TreeView1->setFocus(Qt::OtherFocusReason);
}

void frmTeachersReports0::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (placed_)
        return;
    placed_ = true;
    if (auto *frame = qobject_cast<QMdiSubWindow *>(parentWidget())) {
        frame->installEventFilter(this);
        const int offset = shell::CascadeOffset(mdi_);
        frame->move(offset, offset);
    }
    Activated();
}

bool frmTeachersReports0::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::WindowActivate)
        Activated();
    return QWidget::eventFilter(watched, event);
}

} // namespace reports
