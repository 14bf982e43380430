/*
 * This window is where a clerk computes, views, corrects, stores and deletes an employee's pay per
 * contract and per department column for the held pay period, and runs the batch pay run. An
 * EmployeeSelectionPanel list and a card tab (ssNewEdit) take turns on screen, and ShowPayPanel
 * swaps them. Choosing an employee runs cmdContinue_Click, then LoadTeacherRelations, then
 * ContractSelected, which either loads stored pays or computes each department through
 * SchoolSelected. The engine fills state_, and ShowPayOnForm and RefreshGrids display it. held_
 * freezes company and period for the whole card, and read_ keeps the period's pays as last read so
 * a save or delete can refuse pays changed elsewhere. Every command goes through
 * FinishPendingEdits and then Guarded, so queued edits run before the handler.
 */
#include "pay/window/frm_teachers_pay.h"

#include "common/app_error.h"
#include "common/lookups.h"
#include "common/money.h"
#include "pay/engine/deductions.h"
#include "pay/engine/load_stored_pay.h"
#include "pay/engine/pay_in_lines.h"
#include "pay/engine/pay_terms.h"
#include "pay/inputs/employee_panel.h"
#include "pay/inputs/engine_context_fill.h"
#include "pay/window/batch_run.h"
#include "pay/window/daily_wage.h"
#include "pay/window/pay_dialogs.h"
#include "pay/window/pay_rules.h"
#include "platform/locale/regional.h"
#include "shell/after_activation.h"
#include "shell/context/wait_cursor.h"
#include "shell/context/working_context.h"
#include "shell/controls/date_box.h"
#include "shell/controls/edit_queue.h"
#include "shell/controls/locale_inputs.h"
#include "shell/controls/record_list.h"
#include "shell/main_window.h"
#include "shell/messages/error_box.h"
#include "shell/messages/guard.h"
#include "shell/messages/held_context_told.h"
#include "shell/messages/message_service.h"
#include "shell/startup/code_checks.h"
#include "shell/user_rights.h"
#include "shell/window_coordination.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QStandardItemModel>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

namespace paywindow {

using namespace pay::terms;

namespace {

// Object name, and also the key for user rights, menu restore, toolbar lookups and enabling other
// forms. All of those calls must use the same name.
const QString kFormName = QStringLiteral("frmTeachersPay");
const QString kCrLf = QStringLiteral("\r\n");
// ReadListIfChanged shows this once for each stretch during which the list stays empty, adding a
// hint that depends on whether the term is the tax settlement.
const QString kNoRowsText =
    QStringLiteral("Δεν υπάρχουν εγγραφές που να ικανοποιούν τα φίλτρα! Παρακαλώ διορθώστε...");
// Asked both when the card is closed and when an edit with changes is cancelled. A No leaves
// everything as it was.
const QString kCancelQuestion = QStringLiteral("Ακύρωση εγγραφής! Είσαστε σίγουροι;");
// Location names handed to the error boxes. Most buttons report under the update location through
// WireCommands; showing, saving and deleting use their own.
const QString kSaveLocation = QStringLiteral("Αποθήκευση Μισθοδοσίας Εργαζόμενου");
const QString kUpdateLocation = QStringLiteral("Ενημέρωση Μισθοδοσίας Εργαζομένου");
const QString kDeleteLocation = QStringLiteral("Διαγραφή Μισθοδοσίας Εργαζομένου");
const QString kShowLocation = QStringLiteral("Εμφάνιση Μισθοδοσίας Εργαζομένου");
// Pattern given to regional::FormatNumber for grid amounts and for the tax percent in lbFMYPrc.
// The separators follow the regional settings.
const QString kMoneyFormat = QStringLiteral("#,###,##0.00");
// cmdCompute_Click asks this only for month terms whose gross is 0. Refusing leaves the pay
// unsaved on the card.
const QString kZeroGrossQuestion = QStringLiteral(
    "Προσοχή! Το Σύνολο Ακαθαρίστων Αποδοχών της μισθοδοσίας είναι 0,00.\r\n"
    "Ελέγξτε στη σύμβαση του Εργαζομένου το Ωρομίσθιο, το Ωρολόγιο Πρόγραμμα ή τις Αμοιβές.\r\n\r\n"
    "Θέλετε να αποθηκευθεί η μισθοδοσία;");
// Said after the rates check refuses a pay: nothing was computed, and where to correct it.
const QString kNoPayForCoverPackage = QStringLiteral(
    "Η μισθοδοσία ΔΕΝ υπολογίστηκε. Διορθώστε τα ποσοστά στις Κρατήσεις της Σύμβασης "
    "(Αρχεία → Συμβάσεις) ή τον ΚΠΚ στη σύμβαση του Εργαζομένου (Αρχεία → Εργαζόμενοι → "
    "Συμβάσεις) και υπολογίστε ξανά.");
// Grey base painted behind inputs that take no typing. SetBack takes the unlocked base from the
// application palette instead of remembering each widget's earlier colour.
const QColor kLocked(0xE0, 0xE0, 0xE0);

// Asked before DropUnsaved removes the employee's department pays of the period that have no
// stored total. Answering No keeps the card and its pays.
QString ClosingWarning()
{
    return QStringLiteral("Προσοχή! Αν κλείσετε το παράθυρο χωρίς να αποθηκεύσετε την ΣΥΝΟΛΙΚΗ "
                          "μισθοδοσία,") +
           kCrLf +
           QStringLiteral("θα χαθούν όλες οι Μισθοδοσίες του Εργαζομένου (και από τα άλλα "
                          "Τμήματα/Τομείς)") +
           kCrLf + QStringLiteral("από αυτή τη Μισθολογική Περίοδο.") + kCrLf + kCrLf +
           QStringLiteral("Θέλετε να διαγραφούν οι Μισθοδοσίες του Εργαζομένου από αυτή τη "
                          "Μισθολογική Περίοδο;");
}

// Sets the object name and returns the same pointer, so a widget is built and named in one
// expression. KeepFocusOnList finds the panel's grid by its name.
template <typename T> T *Named(T *widget, const QString &name)
{
    widget->setObjectName(name);
    return widget;
}

// Builds a right-aligned NumberInput at least 90 pixels wide. Whole-number inputs (month, year)
// get ###0 for both display and typing, so 2024 shows without decimals or a thousands separator.
shell::NumberInput *Number(QWidget *parent, const QString &name, bool whole = false)
{
    auto *input = Named(new shell::NumberInput(parent), name);
    if (whole) {
        input->SetDisplayFormat(QStringLiteral("###0"));
        input->SetFormat(QStringLiteral("###0"));
    }
    input->setAlignment(Qt::AlignRight);
    input->setMinimumWidth(90);
    return input;
}

// Copies the widget's palette and changes only the Base role, so any other colours set on it stay.
void SetBack(QWidget *widget, bool locked)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Base,
                     locked ? kLocked : QApplication::palette().color(QPalette::Base));
    widget->setPalette(palette);
}

// Keeps the read-only flag and the grey background in step. The grey tells the clerk which amounts
// accept typing.
void SetReadOnly(shell::NumberInput *input, bool readOnly)
{
    input->setReadOnly(readOnly);
    SetBack(input, readOnly);
}

} // namespace

// Reads the value the input keeps, not its shown text. An input keeping nothing counts as 0, so an
// empty loan input takes part in the repayment check as 0.
double PayHolds(const shell::NumberInput *input)
{
    return input->Kept().value_or(0);
}

// --- Construction -----------------------------------------------------------------------------

frmTeachersPay::frmTeachersPay(shell::WorkingContext &context, shell::MessageService &messages,
                               shell::frmMdi *mdi, QWidget *parent)
    : QWidget(parent), context_(context), held_(shell::HoldContext(context)), messages_(messages),
      mdi_(mdi), caption_(QStringLiteral("Ενημέρωση Μισθοδοσίας")), notices_(messages, caption_)
{
    setObjectName(kFormName);
    setWindowTitle(caption_);
    // Read once, from the current company's row, when the window is built.
    mProgramHours = context_.AppDatabase
                        .Scalar(QStringLiteral("SELECT ProgramHours FROM Companies WHERE Id = ?"),
                                {db::Value(context_.CurrentCompanyId)})
                        .toBool();
    // Column counts the pay state works with for the two grids. They match the 6-column earnings
    // model and the 7-column deductions model built in BuildPayTab.
    state_.PayInGridColumns = 6;
    state_.PayDeductionColumns = 7;
    // Created before BuildWidgets, so the queue exists by the time any widget is wired to it.
    edits_ = new shell::EditQueue(*this);
    BuildWidgets();
    // Run after BuildWidgets, because the formats are applied to inputs that must already exist.
    shell::SetLocaleFormats(*this, context_, QStringLiteral("N"), QStringLiteral("0"));
    // Fills the leave types of the Αδειών category, ordered by Id. Each item carries its Id as
    // data, which ShowLeaveType's findData and RecordFromInputs read.
    for (db::Recordset rows = context_.AppDatabase.Query(
             QStringLiteral("SELECT Description, Id FROM WTOTypes WHERE Category = ? ORDER BY Id"),
             {QStringLiteral("Αδειών")});
         !rows.Eof(); rows.MoveNext())
        cmbWTOType->addItem(rows.Field(0).toString(), rows.Field(1).toVariant());
    // No leave type is chosen at first. RecordFromInputs stores 0 while the index stays -1.
    cmbWTOType->setCurrentIndex(-1);
    // Without a main window, mdi_ is null and the menu, toolbar and activation wiring is skipped.
    // The destructor checks the same pointer.
    if (mdi_) {
        // While this window is open its menu entry mnuPay_2 is disabled and mnuPay_4 is shown and
        // enabled. The destructor reverses both.
        mdi_->SetEntryEnabled(QStringLiteral("mnuPay_2"), false);
        if (QAction *entry = mdi_->MenuEntry(QStringLiteral("mnuPay_4"))) {
            entry->setVisible(true);
            mdi_->SetEntryEnabled(entry, true);
        }
        // Made active among the child windows, not only when the main window is: the toolbar
        // follows this window, not the one active before it.
        shell::WhenMadeActiveIn(*mdi_->MdiArea(), *this,
                                [this](shell::ActivatedBy by) { Activate(by); });
    }
    // Rights string for this form, tested letter by letter through Right(). The user id is kept
    // alongside it so Activate can tell when a different user has logged in and read the rights
    // again.
    mRights = shell::GetUserRights(context_, kFormName);
    rightsUser_ = context_.CurrentUserId;
    // Starts at 860×560, or larger if the card needs more, so showing the card in place of the
    // list never squeezes its captions.
    resize(QSize(860, 560).expandedTo(CardSize()));
}

QSize frmTeachersPay::CardSize()
{
    // Measured with the card in place of the list, every optional row counted, before the
    // window shows.
    QWidget *const swapped[] = {panel_, ssNewEdit, sspCommand};
    // Each swapped widget's hidden flag is saved first and restored after measuring, so the window
    // keeps showing what it showed before.
    bool hidden[3];
    for (int i = 0; i < 3; ++i)
        hidden[i] = swapped[i]->isHidden();
    panel_->setVisible(false);
    ssNewEdit->setVisible(true);
    sspCommand->setVisible(true);
    // The layout caches its sizes. Invalidating it makes minimumSize reflect the temporary
    // visibilities, and the second invalidate drops those measured sizes again.
    layout()->invalidate();
    const QSize needed = layout()->minimumSize();
    for (int i = 0; i < 3; ++i)
        swapped[i]->setHidden(hidden[i]);
    layout()->invalidate();
    return needed;
}

frmTeachersPay::~frmTeachersPay()
{
    if (!mdi_)
        return;
    // Undoes the constructor's menu changes: mnuPay_2 is enabled again and mnuPay_4 stays visible
    // but disabled. mnuFile_5 is enabled as well, and the main window restores what it changed for
    // this form.
    mdi_->SetEntryEnabled(QStringLiteral("mnuPay_2"), true);
    if (QAction *entry = mdi_->MenuEntry(QStringLiteral("mnuPay_4"))) {
        entry->setVisible(true);
        entry->setEnabled(false);
    }
    mdi_->SetEntryEnabled(QStringLiteral("mnuFile_5"), true);
    mdi_->RestoreAfterChangeDialog(kFormName);
}

void frmTeachersPay::BuildWidgets()
{
    // The employee list and its filters. The callbacks set below keep the card, inputs and command
    // bar in step whenever the panel lists, empties or filters.
    panel_ = new payinputs::EmployeeSelectionPanel(payinputs::PanelVariant::Pay, context_,
                                                   messages_, mdi_, kFormName, caption_, this);
    // A new listing forgets the save-requested and stored-changed flags of the pay shown before.
    panel_->onBeforeList = [this] { mStoredPayChanged = mSaveRequested = false; };
    // Back on the list: the card's inputs are locked, the card is hidden, and the list commands
    // are shown.
    panel_->onListState = [this] {
        LockPayInputs(true);
        ShowPayPanel(false);
        SetPayCommands(kListMode);
    };
    panel_->onAfterListShown = [this] { ApplyPayRights(); };
    panel_->onEmptyList = [this] { ClearPayDisplay(); };
    // While the filters show, the command bar is hidden and disabled. The card stays hidden either
    // way, and the title goes back to the plain caption.
    panel_->onFiltersShown = [this](bool shown) {
        ssNewEdit->setVisible(false);
        sspCommand->setVisible(!shown);
        sspCommand->setEnabled(!shown);
        setWindowTitle(caption_);
    };
    connect(panel_, &payinputs::EmployeeSelectionPanel::headingChanged, this,
            [this](const QString &heading) {
                lbGeneral->setText(heading);
                // "Συνέχεια" acts on the employee named: it waits while the list stands on none.
                if (mode_ == kListMode && !panel_->List().IsEmpty())
                    cmdContinue->setEnabled(panel_->MasterId() != 0);
            });
    // When this widget sits inside an MDI frame, the frame is closed so it goes as well. Otherwise
    // the widget closes itself.
    connect(panel_, &payinputs::EmployeeSelectionPanel::closeRequested, this, [this] {
        if (QWidget *frame = qobject_cast<QMdiSubWindow *>(parentWidget()))
            frame->close();
        else
            close();
    });

    // The card. It stays hidden until a contract's pay is shown, and ShowPayPanel swaps it with
    // the panel.
    ssNewEdit = Named(new QTabWidget(this), QStringLiteral("ssNewEdit"));
    ssNewEdit->addTab(BuildPayTab(), QStringLiteral("Γενικά Στοιχεία"));
    ssNewEdit->setVisible(false);

    // Progress strip, visible only while SetBatchRunning(true) is in force.
    sspProgress = Named(new QFrame(this), QStringLiteral("sspProgress"));
    sspProgress->setFrameShape(QFrame::StyledPanel);
    ProgBarBatch = Named(new QProgressBar(sspProgress), QStringLiteral("ProgBarBatch"));
    ProgBarBatch->setRange(0, 100);
    cmdStopBatch = Named(new QPushButton(QStringLiteral("Διακοπή"), sspProgress),
                         QStringLiteral("cmdStopBatch"));
    auto *progress = new QHBoxLayout(sspProgress);
    progress->addWidget(new QLabel(QStringLiteral("Παρακαλώ Περιμένετε..."), sspProgress));
    progress->addWidget(ProgBarBatch, 1);
    progress->addWidget(cmdStopBatch);
    sspProgress->setVisible(false);

    // The panel and the card share the same stretch. Only one of them is visible at a time.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(panel_, 1);
    layout->addWidget(ssNewEdit, 1);
    layout->addWidget(sspProgress);
    layout->addWidget(BuildCommandBar());
    // Stays hidden until the panel reports that its filters are hidden.
    sspCommand->setVisible(false);
    // Wired last, because the handlers use widgets built above.
    WireCommands();
}

QWidget *frmTeachersPay::BuildPayTab()
{
    auto *tab = new QWidget;
    lbGeneral = Named(new QLabel(QStringLiteral("Εργαζόμενος"), tab), QStringLiteral("lbGeneral"));
    QFont bold = lbGeneral->font();
    bold.setBold(true);
    lbGeneral->setFont(bold);
    lbTeachersRelations =
        Named(new QLabel(QStringLiteral("Σύμβαση"), tab), QStringLiteral("lbTeachersRelations"));
    cmbTeachersRelations = Named(new QComboBox(tab), QStringLiteral("cmbTeachersRelations"));
    cmbSchools = Named(new QComboBox(tab), QStringLiteral("cmbSchools"));
    lbComputedPay = Named(new QLabel(QStringLiteral("Μισθολογική Περίοδος"), tab),
                          QStringLiteral("lbComputedPay"));
    cmbComputedPay = Named(new QComboBox(tab), QStringLiteral("cmbComputedPay"));
    lbNewPay =
        Named(new QLabel(QStringLiteral("Μισθοδοτικη περίοδος"), tab), QStringLiteral("lbNewPay"));
    lbNewPay->setStyleSheet(QStringLiteral("color: #800000; font-weight: bold"));
    lbForYear =
        Named(new QLabel(QStringLiteral("Έτος που αφορά"), tab), QStringLiteral("lbForYear"));
    // Year the pay is for. ShowPayOnForm shows it only for the arrears-paid term, and its
    // whole-number format keeps years free of separators.
    mhForYear = Number(tab, QStringLiteral("mhForYear"), true);

    Frame1 = Named(new QGroupBox(tab), QStringLiteral("Frame1"));
    lbIKADays =
        Named(new QLabel(QStringLiteral("Ασφ. Ημερομίσθια"), Frame1), QStringLiteral("lbIKADays"));
    mhIKADays = Number(Frame1, QStringLiteral("mhIKADays"));
    // Next to the insured days. ShowTaxPercent fills it with the removed days, or with the full
    // insured days when none were removed. Activate shows it only for sick pay.
    mhRemovedIkaDays = Number(Frame1, QStringLiteral("mhRemovedIkaDays"));
    mhRemovedIkaDays->setToolTip(QStringLiteral(
        "Συμπληρώστε τα ασφαλιστικά ημερομίσθια με τα οποία θα υπολογιστεί ο Μισθός. (πχ αν πρέπει "
        "να αφαιρέσετε τα 3 πρώτα μισά ημερομίσθια θα το συμπληρώσετε εδώ)"));
    chkRemoveIKADays = Named(new QCheckBox(QStringLiteral("Αφαίρεση τριημέρου αναμονής"), Frame1),
                             QStringLiteral("chkRemoveIKADays"));
    lbDailyAmnt = Named(new QLabel(QStringLiteral("Μέσο Ημερομίσθιο"), Frame1),
                        QStringLiteral("lbDailyAmnt"));
    mhDailyAmnt = Number(Frame1, QStringLiteral("mhDailyAmnt"));
    lbWeeklyHours = Named(new QLabel(QStringLiteral("Ωρες Απασχόλησης"), Frame1),
                          QStringLiteral("lbWeeklyHours"));
    mhWeeklyHours = Number(Frame1, QStringLiteral("mhWeeklyHours"));
    lbBaseAmnt0 =
        Named(new QLabel(QStringLiteral("Μέσο Ωρομίσθιο"), Frame1), QStringLiteral("lbBaseAmnt0"));
    mhBaseAmnt0 = Number(Frame1, QStringLiteral("mhBaseAmnt0"));
    lbPayMonth =
        Named(new QLabel(QStringLiteral("Μήνας Ενημέρωσης"), Frame1), QStringLiteral("lbPayMonth"));
    mhPayMonth = Number(Frame1, QStringLiteral("mhPayMonth"), true);
    chkIsPregnancy = Named(new QCheckBox(QStringLiteral("Κυοφορία - Λοχεία"), Frame1),
                           QStringLiteral("chkIsPregnancy"));
    auto *days = new QGridLayout(Frame1);
    days->addWidget(lbIKADays, 0, 0);
    days->addWidget(mhIKADays, 0, 1);
    days->addWidget(mhRemovedIkaDays, 0, 2);
    days->addWidget(chkRemoveIKADays, 0, 3, 1, 2);
    days->addWidget(lbDailyAmnt, 1, 0);
    days->addWidget(mhDailyAmnt, 1, 1);
    days->addWidget(lbWeeklyHours, 1, 2);
    days->addWidget(mhWeeklyHours, 1, 3);
    days->addWidget(lbBaseAmnt0, 2, 0);
    days->addWidget(mhBaseAmnt0, 2, 1);
    days->addWidget(lbPayMonth, 2, 2);
    days->addWidget(mhPayMonth, 2, 3);
    days->addWidget(chkIsPregnancy, 2, 4);

    tdbgPayAnalyze = Named(new QTableView(tab), QStringLiteral("tdbgPayAnalyze"));
    // Six columns in the order RefreshGrids fills them: code, description, amount, the
    // RelationsPayIn id, the contract's own pay-in id, and the comment.
    payInModel_ = new QStandardItemModel(0, 6, this);
    payInModel_->setHorizontalHeaderLabels(
        {QStringLiteral("Κωδ."), QStringLiteral("Περιγραφή"), QStringLiteral("Ποσό"),
         QStringLiteral("RelationPayIn_ID"), QStringLiteral("ID"), QStringLiteral("Παρατηρήσεις")});
    tdbgPayAnalyze->setModel(payInModel_);
    // Any key starts an edit. Which cells accept it is set per item by ApplyGridEdits.
    tdbgPayAnalyze->setEditTriggers(QAbstractItemView::DoubleClicked |
                                    QAbstractItemView::EditKeyPressed |
                                    QAbstractItemView::AnyKeyPressed);
    tdbgPayAnalyze->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    tdbgPayAnalyze->verticalHeader()->setDefaultSectionSize(20);
    tdbgPayAnalyze->verticalHeader()->hide();
    // The two ids and the comment stay in the model but are not displayed.
    for (int column : {3, 4, 5})
        tdbgPayAnalyze->setColumnHidden(column, true);
    chkShowComments = Named(new QCheckBox(QStringLiteral("Εμφάνιση Παρατηρήσεων Αμοιβών"), tab),
                            QStringLiteral("chkShowComments"));

    fcCompute = Named(new QGroupBox(tab), QStringLiteral("fcCompute"));
    tdbgPayOutAnalyze = Named(new QTableView(fcCompute), QStringLiteral("tdbgPayOutAnalyze"));
    // Seven columns in the order RefreshGrids fills them from each DeductionLine: description,
    // employee amount, employee rate, extra amount, employer amount, employer rate and the hidden
    // RelationsPayOut id.
    payOutModel_ = new QStandardItemModel(0, 7, this);
    payOutModel_->setHorizontalHeaderLabels({QStringLiteral("Περιγραφή"), QStringLiteral("Ποσό"),
                                             QStringLiteral("%"), QStringLiteral("* Ποσό *"),
                                             QStringLiteral("Εργοδ."), QStringLiteral("% Εργ."),
                                             QStringLiteral("ID")});
    tdbgPayOutAnalyze->setModel(payOutModel_);
    tdbgPayOutAnalyze->setEditTriggers(QAbstractItemView::DoubleClicked |
                                       QAbstractItemView::EditKeyPressed |
                                       QAbstractItemView::AnyKeyPressed);
    tdbgPayOutAnalyze->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    tdbgPayOutAnalyze->verticalHeader()->setDefaultSectionSize(20);
    tdbgPayOutAnalyze->verticalHeader()->hide();
    tdbgPayOutAnalyze->setColumnHidden(6, true);
    mhTotalBaseAmnt = Number(fcCompute, QStringLiteral("mhTotalBaseAmnt"));
    mhOutAmnt = Number(fcCompute, QStringLiteral("mhOutAmnt"));
    mhMinusCleanAmnt = Number(fcCompute, QStringLiteral("mhMinusCleanAmnt"));
    mhCleanAmnt = Number(fcCompute, QStringLiteral("mhCleanAmnt"));
    mhFMYAmnt = Number(fcCompute, QStringLiteral("mhFMYAmnt"));
    mhFMYAmnt->setToolTip(QStringLiteral("Εμφανίζεται το ποσό του ΦΜΥ του Εργαζομένου"));
    lbFMYPrc = Named(new QLabel(fcCompute), QStringLiteral("lbFMYPrc"));
    lbEEAAmnt = Named(new QLabel(QStringLiteral("Ειδική Εισφορά Αλληλεγγύης"), fcCompute),
                      QStringLiteral("lbEEAAmnt"));
    mhEEAAmnt = Number(fcCompute, QStringLiteral("mhEEAAmnt"));
    mhEEAAmnt->setToolTip(QStringLiteral("Εμφανίζεται το ποσό της ΕΕΑ του Εργαζομένου"));
    lbPayConstAmnt = Named(
        new QLabel(QStringLiteral("Οι Εισφορές υπολογίστηκαν με βάση Τεκμαρτό μισθό: "), fcCompute),
        QStringLiteral("lbPayConstAmnt"));
    lbPayConstAmnt->setVisible(false);
    lbKPK = Named(new QLabel(QStringLiteral("ΚΠΚ:...."), fcCompute), QStringLiteral("lbKPK"));
    // The two labels in lblNotElige share one visibility flag. The first stands beside the
    // contributions total and the second beside the final salary.
    lblNotElige[0] = Named(new QLabel(QStringLiteral("[χωρίς κράτηση ΕΛΙΓΕ] -->"), fcCompute),
                           QStringLiteral("lblNotElige_0"));
    auto *totals = new QGridLayout(fcCompute);
    totals->addWidget(tdbgPayOutAnalyze, 0, 0, 1, 3);
    // Puts the caption in column 0 and the input in column 2. The optional marker, when given,
    // goes in column 1 between them.
    const auto addRow = [&](int row, const QString &caption, QWidget *input, QWidget *extra) {
        totals->addWidget(new QLabel(caption, fcCompute), row, 0);
        totals->addWidget(input, row, 2);
        if (extra)
            totals->addWidget(extra, row, 1);
    };
    addRow(1, QStringLiteral("Σύνολο Ακαθάριστων Αποδοχών"), mhTotalBaseAmnt, nullptr);
    addRow(2, QStringLiteral("Σύνολο Εισφορών Εργαζομένου"), mhOutAmnt, lblNotElige[0]);
    addRow(3, QStringLiteral("Αμοιβές που δεν Φορολογούνται"), mhMinusCleanAmnt, nullptr);
    addRow(4, QStringLiteral("Αμοιβές που Φορολογούνται"), mhCleanAmnt, nullptr);
    lbFMYAmnt = Named(new QLabel(QStringLiteral("Φόρος"), fcCompute), QStringLiteral("lbFMYAmnt"));
    totals->addWidget(lbFMYAmnt, 5, 0);
    totals->addWidget(lbFMYPrc, 5, 1);
    totals->addWidget(mhFMYAmnt, 5, 2);
    // Both labels open the tax-law circular.
    for (QLabel *label : {lbFMYAmnt, lbEEAAmnt}) {
        label->setStyleSheet(QStringLiteral("color: #FF0000"));
        label->setCursor(Qt::PointingHandCursor);
    }
    totals->addWidget(lbEEAAmnt, 6, 0);
    totals->addWidget(mhEEAAmnt, 6, 2);
    totals->addWidget(lbKPK, 7, 0);
    // Spans all three columns. ShowPayOnForm shows it, with its text and tooltip, only when the
    // indicators say contributions came from a deemed salary.
    totals->addWidget(lbPayConstAmnt, 8, 0, 1, 3);

    fcFinalCompute = Named(new QGroupBox(tab), QStringLiteral("fcFinalCompute"));
    mhTotalAmnt = Number(fcFinalCompute, QStringLiteral("mhTotalAmnt"));
    lblNotElige[1] = Named(new QLabel(QStringLiteral("[μειωμένος κατά ΕΛΙΓΕ] -->"), fcFinalCompute),
                           QStringLiteral("lblNotElige_1"));
    mhLoanAmnt = Number(fcFinalCompute, QStringLiteral("mhLoanAmnt"));
    lbMinusIKA = Named(new QLabel(QStringLiteral("(-) Είσπραξη από ΙΚΑ"), fcFinalCompute),
                       QStringLiteral("lbMinusIKA"));
    mhMinusIKA = Number(fcFinalCompute, QStringLiteral("mhMinusIKA"));
    lbClientSupportAmnt =
        Named(new QLabel(QStringLiteral("(+) Ποσό Επιδότ. Ασφαλισμένου"), fcFinalCompute),
              QStringLiteral("lbClientSupportAmnt"));
    mhClientSupportAmnt = Number(fcFinalCompute, QStringLiteral("mhClientSupportAmnt"));
    mhFinalAmnt = Number(fcFinalCompute, QStringLiteral("mhFinalAmnt"));
    QFont strong = mhFinalAmnt->font();
    strong.setBold(true);
    mhFinalAmnt->setFont(strong);
    chkIsNotPayed =
        Named(new QCheckBox(QStringLiteral("Το πληρωτέο δεν έχει καταβληθεί (*)"), fcFinalCompute),
              QStringLiteral("chkIsNotPayed"));
    // Final amounts: salary, loans, the sick-pay collection and the subsidy, then the bold payable
    // amount and the not-paid tick.
    auto *final = new QGridLayout(fcFinalCompute);
    final->addWidget(new QLabel(QStringLiteral("Τελικός Μισθός"), fcFinalCompute), 0, 0);
    final->addWidget(lblNotElige[1], 0, 1);
    final->addWidget(mhTotalAmnt, 0, 2);
    final->addWidget(new QLabel(QStringLiteral("(-) Δάνεια/Προκαταβολές"), fcFinalCompute), 1, 0);
    final->addWidget(mhLoanAmnt, 1, 2);
    final->addWidget(lbMinusIKA, 2, 0);
    final->addWidget(mhMinusIKA, 2, 2);
    final->addWidget(lbClientSupportAmnt, 3, 0);
    final->addWidget(mhClientSupportAmnt, 3, 2);
    lbFinalAmnt = Named(new QLabel(QStringLiteral("Πληρωτέο Ποσό"), fcFinalCompute),
                        QStringLiteral("lbFinalAmnt"));
    lbFinalAmnt->setFont(strong);
    final->addWidget(lbFinalAmnt, 4, 0);
    final->addWidget(mhFinalAmnt, 4, 2);
    final->addWidget(chkIsNotPayed, 5, 0, 1, 3);

    lbLeaveType =
        Named(new QLabel(QStringLiteral("Τύπος Αδείας"), tab), QStringLiteral("lbLeaveType"));
    cmbWTOType = Named(new QComboBox(tab), QStringLiteral("cmbWTOType"));
    lbAbsentStartDate = Named(new QLabel(QStringLiteral("Ημ/νία Από / Εώς"), tab),
                              QStringLiteral("lbAbsentStartDate"));
    mhAbsentStartDate =
        Named(new shell::DateBox(context_, tab), QStringLiteral("mhAbsentStartDate"));
    mhAbsentEndDate = Named(new shell::DateBox(context_, tab), QStringLiteral("mhAbsentEndDate"));
    for (shell::DateBox *date : {mhAbsentStartDate, mhAbsentEndDate})
        date->setMinimumWidth(92);
    // ShowPayOnForm writes the selected leave day count here, in brackets.
    lbHolidayDays = Named(new QLabel(QStringLiteral("[0]"), tab), QStringLiteral("lbHolidayDays"));
    lbHolidayDays->setToolTip(QStringLiteral("Σύνολο επιλεγμένων ημερών"));
    picHolidays = Named(new QToolButton(tab), QStringLiteral("picHolidays"));
    picHolidays->setIcon(picHolidays->style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    picHolidays->setFixedSize(24, 22);
    cmdComputeSalary =
        Named(new QPushButton(QStringLiteral("Αυτόματος Υπολογισμός Αποδοχών..."), tab),
              QStringLiteral("cmdComputeSalary"));

    // Long contract or leave texts must not widen the card past the size it opens with.
    for (QComboBox *list : {cmbTeachersRelations, cmbSchools, cmbComputedPay, cmbWTOType}) {
        list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        list->setMinimumContentsLength(12);
    }

    // Heading rows: the employee, then the contract and department lists, then the stored-pay list
    // or the new-pay caption, then the year.
    auto *head = new QGridLayout;
    head->addWidget(lbGeneral, 0, 0, 1, 4);
    head->addWidget(lbTeachersRelations, 1, 0);
    head->addWidget(cmbTeachersRelations, 1, 1);
    head->addWidget(cmbSchools, 1, 2, 1, 2);
    head->addWidget(lbComputedPay, 2, 0);
    head->addWidget(cmbComputedPay, 2, 1);
    // lbNewPay shares a cell with cmbComputedPay. ContractSelected and ShowStoredPay show one of
    // them and hide the other, depending on whether a stored pay exists.
    head->addWidget(lbNewPay, 2, 1);
    head->addWidget(lbForYear, 2, 2);
    head->addWidget(mhForYear, 2, 3);
    head->setColumnStretch(1, 1);

    auto *left = new QVBoxLayout;
    left->addWidget(Frame1);
    left->addWidget(tdbgPayAnalyze, 1);
    left->addWidget(chkShowComments);
    // Two short rows rather than one long one: the card keeps every caption whole at the size it
    // opens with.
    auto *absence = new QGridLayout;
    absence->addWidget(lbLeaveType, 0, 0);
    absence->addWidget(cmbWTOType, 0, 1, 1, 4);
    absence->addWidget(cmdComputeSalary, 0, 6);
    absence->addWidget(lbAbsentStartDate, 1, 0);
    absence->addWidget(mhAbsentStartDate, 1, 1);
    absence->addWidget(mhAbsentEndDate, 1, 2);
    absence->addWidget(picHolidays, 1, 3);
    absence->addWidget(lbHolidayDays, 1, 4);
    absence->setColumnStretch(5, 1);
    left->addLayout(absence);
    left->addWidget(BuildLeavePanel(tab));
    auto *right = new QVBoxLayout;
    right->addWidget(fcCompute, 1);
    right->addWidget(fcFinalCompute);
    auto *body = new QHBoxLayout;
    // The left side takes three parts of the width and the totals take two.
    body->addLayout(left, 3);
    body->addLayout(right, 2);
    auto *layout = new QVBoxLayout(tab);
    layout->addLayout(head);
    layout->addLayout(body, 1);
    return tab;
}

QWidget *frmTeachersPay::BuildCommandBar()
{
    sspCommand = Named(new QFrame(this), QStringLiteral("sspCommand"));
    sspCommand->setFrameShape(QFrame::StyledPanel);
    const auto button = [this](const char *name, const QString &text) {
        // Button names are plain ASCII, so fromLatin1 converts them as written.
        return Named(new QPushButton(text, sspCommand), QString::fromLatin1(name));
    };
    cmdCompute = button("cmdCompute", QStringLiteral("Αποθήκευση Μισθοδοσίας"));
    cmdBatchCompute = button("cmdBatchCompute", QStringLiteral("Αυτόματη Ενημέρωση Μισθοδοσίας"));
    cmdContinue = button("cmdContinue", QStringLiteral("Συνέχεια"));
    cmdExit = button("cmdExit", QStringLiteral("Φίλτρα"));
    cmdSave = button("cmdSave", QStringLiteral("Αποθήκευση"));
    cmdDelete = button("cmdDelete", QStringLiteral("Διαγραφή"));
    cmdReturn = button("cmdReturn", QStringLiteral("Κλείσιμο"));
    cmdEdit = button("cmdEdit", QStringLiteral("Διόρθωση"));
    cmdCancel = button("cmdCancel", QStringLiteral("Ακύρωση"));
    lbPayIsSaved = Named(new QLabel(sspCommand), QStringLiteral("lbPayIsSaved"));
    QFont bold = lbPayIsSaved->font();
    bold.setBold(true);
    lbPayIsSaved->setFont(bold);
    auto *layout = new QHBoxLayout(sspCommand);
    layout->setContentsMargins(4, 2, 4, 2);
    // The panel's navigator is placed in this bar. SetPayCommands shows it only in modes that
    // allow it.
    layout->addWidget(panel_->Navigator());
    layout->addWidget(lbPayIsSaved, 1);
    // Every button is added once. SetPayCommands then shows the ones the mode needs.
    for (QPushButton *b : {cmdEdit, cmdDelete, cmdCompute, cmdReturn, cmdSave, cmdCancel,
                           cmdBatchCompute, cmdContinue, cmdExit})
        layout->addWidget(b);
    return sspCommand;
}

void frmTeachersPay::WireCommands()
{
    // Every command runs through the guard: a database error shows the common error box.
    const auto command = [this](QPushButton *button, void (frmTeachersPay::*handler)()) {
        connect(button, &QPushButton::clicked, this, [this, handler] {
            // A quick click can come before the input it left has been handled: the command
            // works on what the clerk typed, or not at all when it was refused.
            if (!FinishPendingEdits())
                return;
            Guarded(kUpdateLocation, [this, handler] { (this->*handler)(); });
        });
    };
    command(cmdContinue, &frmTeachersPay::cmdContinue_Click);
    // "Φίλτρα" does not go through command(): it skips FinishPendingEdits and opens the filters
    // under the show location.
    connect(cmdExit, &QPushButton::clicked, this,
            [this] { Guarded(kShowLocation, [this] { panel_->ShowFilterPanel(true); }); });
    command(cmdReturn, &frmTeachersPay::cmdReturn_Click);
    command(cmdCompute, &frmTeachersPay::cmdCompute_Click);
    command(cmdSave, &frmTeachersPay::cmdSave_Click);
    command(cmdEdit, &frmTeachersPay::cmdEdit_Click);
    command(cmdCancel, &frmTeachersPay::cmdCancel_Click);
    command(cmdDelete, &frmTeachersPay::cmdDelete_Click);
    command(cmdBatchCompute, &frmTeachersPay::cmdBatchCompute_Click);
    // Stop is connected directly, with no guard and no pending-edit step, so it can answer during
    // a batch run.
    connect(cmdStopBatch, &QPushButton::clicked, this, &frmTeachersPay::StopBatch);
    command(cmdComputeSalary, &frmTeachersPay::cmdComputeSalary_Click);
    // The clerk's choices; code sets the lists with their signals blocked and calls the
    // handlers itself.
    const auto choice = [this](QComboBox *list, void (frmTeachersPay::*show)()) {
        // QComboBox::activated fires only on the clerk's choice. A setCurrentIndex made by code
        // never reaches these handlers.
        connect(list, qOverload<int>(&QComboBox::activated), this, [this, show](int) {
            // ShowUnlessHeld turns a hold by another workstation into a busy message and a return
            // to the list. Any other exception reaches the guard.
            Guarded(kShowLocation,
                    [this, show] { ShowUnlessHeld([this, show] { (this->*show)(); }); });
        });
    };
    choice(cmbTeachersRelations, &frmTeachersPay::ContractSelected);
    choice(cmbSchools, &frmTeachersPay::SchoolSelected);
    choice(cmbComputedPay, &frmTeachersPay::ComputedPaySelected);
    WireCorrections();
}

void frmTeachersPay::Guarded(const QString &location, const std::function<void()> &handler)
{
    // A handler of the clerk's comes after what the edits before it left to do, the typing not
    // yet taken included.
    if (handling_ == 0)
        TakeTyping();
    // Queued edits run before the handler, so the handler sees their results.
    edits_->Run();
    // handling_ rises for the length of the handler and drops back on every exit, exceptions
    // included. While it is above 0, ReadListIfChanged leaves the list alone.
    const QScopedValueRollback<int> handling(handling_, handling_ + 1);
    shell::Guarded(messages_, caption_, location, handler);
}

// --- Working context ----------------------------------------------------------------------------

pay::PayEngine frmTeachersPay::Engine()
{
    // A fresh engine on each call, over the held context and this window's pay state. Its results
    // land in state_ and its notices go to notices_.
    return pay::PayEngine(context_.AppDatabase, pay::HeldEngineContext(context_, held_), state_,
                          &notices_);
}

PayPeriod frmTeachersPay::Period() const
{
    // Built from held_, not from the live context. A period change made elsewhere after the
    // employee was opened does not move this pay.
    return {held_.payTermId, held_.workDate.year(), held_.workDate.month()};
}

QString frmTeachersPay::MonthName(int month) const
{
    // Turns a month number into the name of the matching pay term, as read from the database.
    return PayTermName(context_.AppDatabase, OptionalId(month));
}

std::int64_t frmTeachersPay::ContractId() const
{
    // Returns 0 when no contract is chosen. Callers treat 0 as nothing to do.
    return cmbTeachersRelations->currentIndex() < 0
               ? 0
               : cmbTeachersRelations->currentData().toLongLong();
}

std::int64_t frmTeachersPay::ShownStoredPayId() const
{
    // Returns 0 when the stored-pay list is empty. ComputedPaySelected then loads nothing.
    return cmbComputedPay->currentIndex() < 0 ? 0 : cmbComputedPay->currentData().toLongLong();
}

bool frmTeachersPay::Right(int letter) const
{
    // In this window, letter 0 gates compute and batch, 1 gates edit and save, and 2 gates delete,
    // as ApplyPayRights and CommandsInput use them.
    return shell::HasRight(mRights, letter);
}

// --- Frame ---------------------------------------------------------------------------------------

void frmTeachersPay::Activate(shell::ActivatedBy by)
{
    // Set on every activation, including those that return early below.
    context_.ActiveFormName = kFormName;
    // The message box below gives the activation back when it closes.
    if (batchRunning_ || activating_)
        return;
    if (!ssNewEdit->isHidden()) {
        // Back from another window during the pay's edit: the toolbar is the edit's again, not
        // the one that window left. Hiding needs no rights read.
        if (mdi_)
            shell::SetToolbarForForm(*mdi_, kFormName, false);
        return;
    }
    // While this is set, a nested activation, such as one raised when a message box below closes,
    // returns at once. This keeps the steps from running twice.
    activating_ = true;
    // A user change leaves this window open: the rights are the new user's.
    if (rightsUser_ != context_.CurrentUserId) {
        try {
            shell::ShownRead read(messages_, context_.AppDatabase);
            mRights = shell::GetUserRights(context_, kFormName);
            rightsUser_ = context_.CurrentUserId;
            read.WentThrough();
        } catch (const std::exception &error) {
            // Never the former user's rights: none until a later activation reads them.
            mRights = QStringLiteral("fff");
            TellShownUnread(QStringLiteral("τα δικαιώματα του χρήστη δεν διαβάστηκαν"),
                            QStringLiteral("Οι εντολές του παραθύρου μένουν κλειστές ως την "
                                           "επόμενη ανάγνωσή τους."),
                            error);
        }
    }
    // A click that made the window active acts on the list the clerk saw; the list is read
    // again once that click is done.
    shell::ReadAfterActivation(*this, by, [this] { return ReadListIfChanged(); });
    // Term of the live context. The visibilities below follow it even while the list is showing.
    const int term = context_.CurrentPayTermId;
    chkIsNotPayed->setVisible(term != kSuspension);
    if (!panel_->FiltersShown()) {
        // The batch button is offered for the tax settlement term and for terms outside the range
        // from kLeaveAllowance to kSuspension, and only when the list has rows. Enabling it also
        // needs right 0.
        const bool batchTerm =
            term == kTaxSettlement || term < kLeaveAllowance || term > kSuspension;
        cmdBatchCompute->setVisible(batchTerm && !panel_->List().IsEmpty());
        cmdBatchCompute->setEnabled(batchTerm && !panel_->List().IsEmpty() && Right(0));
    }
    // The filters too show this window's toolbar, not that of the window active before.
    if (mdi_) {
        // Shown after the filters check, so the toolbar is this window's whether or not the
        // filters are up.
        shell::SetToolbarForForm(*mdi_, kFormName, true);
        shell::FindUserUseAuthoritiesToolBar(*mdi_);
    }
    // Only the sick-pay term shows the inputs for the amount collected, the counted insured days,
    // pregnancy and the three-day removal. Every other term hides them.
    const bool assistants = term == kSickPay;
    for (QWidget *w : std::initializer_list<QWidget *>{mhMinusIKA, lbMinusIKA, mhRemovedIkaDays,
                                                       chkIsPregnancy, chkRemoveIKADays})
        w->setVisible(assistants);
    // Automatic salary computation is offered for both back-pay terms and for sick pay.
    cmdComputeSalary->setVisible(term == kBackPayWithDeductions ||
                                 term == kBackPayWithoutDeductions || term == kSickPay);
    activating_ = false;
}

bool frmTeachersPay::ReadListIfChanged()
{
    // Only what may have changed is read again (another period, date or user, a save here or
    // elsewhere): a box that closes reads nothing, and the clerk's row stays chosen.
    if (!ssNewEdit->isHidden())
        return true;
    // false tells the caller the read is still due. During a batch or a running handler the list
    // must not change under them.
    if (batchRunning_ || handling_ > 0)
        return false;
    try {
        {
            // Another workstation's hold, once told, is not waited out again at each activation.
            shell::ShownRead read(messages_, context_.AppDatabase);
            // The panel decides whether anything may have changed. Only then is the list read
            // again and the messages below reconsidered.
            const bool changed = panel_->ListMayHaveChanged();
            if (changed)
                panel_->ReadListAgain();
            read.WentThrough();
            if (!changed)
                return true;
        }
        // A non-empty list clears the told flag, so a later empty list is told again.
        if (!panel_->List().IsEmpty()) {
            emptyListTold_ = false;
            cmdContinue->setEnabled(panel_->MasterId() != 0);
        } else {
            const QString hint =
                context_.CurrentPayTermId == kTaxSettlement
                    ? QStringLiteral("(Θα πρέπει στην Σύμβαση του Εργαζομένου να ορίσετε ότι "
                                     "δικαιούται Εκκαθάριση ΦΜΥ)")
                    : QStringLiteral("(Δεν υπάρχει κανένας εργαζόμενος με ενεργή σύμβαση για "
                                     "αυτήν την Μισθολογική Περίοδο)");
            // Repeated activations while the list stays empty do not repeat the error. The buttons
            // are disabled every time regardless.
            if (!emptyListTold_)
                messages_.Error(caption_, kNoRowsText + kCrLf + hint);
            emptyListTold_ = true;
            cmdBatchCompute->setEnabled(false);
            cmdContinue->setEnabled(false);
        }
    } catch (const std::exception &error) {
        // Activation goes on step by step whatever a step met, the list as it was; a failure
        // of its kind already told stays told until a read goes through.
        TellShownUnread(QStringLiteral("ο κατάλογος των εργαζομένων δεν διαβάστηκε ξανά"),
                        QStringLiteral("Το παράθυρο δείχνει τον κατάλογο όπως ήταν."), error);
        // A hold elsewhere returns false, so the caller schedules another read. Any other failure
        // counts as done.
        return !shell::HeldElsewhere(error);
    }
    return true;
}

// A read of what the window shows that failed: told once at the end of the event, another
// workstation's hold as busy.
void frmTeachersPay::TellShownUnread(const QString &notRead, const QString &meanwhile,
                                     const std::exception &error)
{
    // With a main window the notice goes there and is told once at the end of the event. Without
    // one, it is shown now if ShownFailureToTell allows.
    const shell::UnreadNotice notice{caption_, QStringLiteral("frmTeachersPay_Form_Activate"),
                                     notRead, meanwhile};
    if (mdi_)
        shell::ShownReadFailed(*mdi_, notice);
    else if (shell::ShownFailureToTell(messages_, error))
        shell::ShowException(messages_, caption_, notice.location, error);
}

void frmTeachersPay::ShowPayPanel(bool show)
{
    // Looked up before the swap, so the main window's toolbar state is current for the mode being
    // left.
    if (mdi_)
        shell::FindUserUseAuthoritiesToolBar(*mdi_);
    // The card and the list swap places, so exactly one of them is visible.
    panel_->setVisible(!show);
    ssNewEdit->setVisible(show);
    if (mdi_) {
        // The hold goes before the toolbar follows: the change buttons show only once nothing
        // holds.
        shell::EnableOtherForms(*mdi_, kFormName, !show);
        shell::SetToolbarForForm(*mdi_, kFormName, !show);
        // The browsing buttons, from find through browse, are hidden whichever side is shown.
        for (int button = shell::kFindButton; button <= shell::kBrowseButton; ++button)
            mdi_->HideButton(button);
    }
    ssNewEdit->raise();
    // Rights are applied after the visibilities settle, because ApplyPayRights reads isHidden on
    // the buttons.
    ApplyPayRights();
    // Going back to the list schedules a read for what changed while the card was up.
    if (!show)
        ReadListWhenBack();
}

void frmTeachersPay::ReadListWhenBack()
{
    // What changed while the card was up (a rename elsewhere, an employee deleted elsewhere)
    // shows on the list once the press that brought the list back is over; a hold keeps it due.
    QTimer::singleShot(0, this, [this] {
        // A false result, meaning a hold, hands the read to the next activation instead of
        // retrying in a loop.
        if (!ReadListIfChanged())
            shell::ReadAfterActivation(*this, shell::ActivatedBy::Program,
                                       [this] { return ReadListIfChanged(); });
    });
}

void frmTeachersPay::LockPayInputs(bool locked)
{
    // The combos only change colour here. Whether they are enabled is decided by the commands that
    // lock or unlock the card.
    for (QComboBox *combo : {cmbTeachersRelations, cmbComputedPay, cmbSchools})
        SetBack(combo, locked);
    for (shell::NumberInput *input :
         {mhPayMonth, mhForYear, mhIKADays, mhDailyAmnt, mhWeeklyHours, mhBaseAmnt0, mhFMYAmnt,
          mhEEAAmnt, mhLoanAmnt, mhMinusIKA, mhClientSupportAmnt})
        SetReadOnly(input, locked);
    for (shell::DateBox *input : {mhAbsentStartDate, mhAbsentEndDate}) {
        input->setReadOnly(locked);
        SetBack(input, locked);
    }
    // Totals are computed, never typed, so they stay read-only even when the card is unlocked.
    for (shell::NumberInput *input :
         {mhTotalBaseAmnt, mhOutAmnt, mhCleanAmnt, mhMinusCleanAmnt, mhTotalAmnt, mhFinalAmnt})
        SetReadOnly(input, true);
    for (QWidget *w : std::initializer_list<QWidget *>{chkIsNotPayed, chkRemoveIKADays,
                                                       chkIsPregnancy, cmdComputeSalary})
        w->setEnabled(!locked);
    cmbWTOType->setEnabled(!locked);
    SetBack(cmbWTOType, locked);
    for (QWidget *w : std::initializer_list<QWidget *>{lstHolidays, chkSelStatus}) {
        w->setEnabled(!locked);
        SetBack(w, locked);
    }
    // Kept for CurrentGridEdits, so the grid cells become editable or read-only together with the
    // inputs through ApplyGridEdits.
    inputsLocked_ = locked;
    ApplyGridEdits();
}

GridEdits frmTeachersPay::CurrentGridEdits() const
{
    // The grid edit rules depend on the lock, on whether the pay is live, and on whether the
    // department total is shown.
    return GridEditsFor(inputsLocked_, mPayIsLive, DepartmentTotalShown());
}

void frmTeachersPay::ApplyGridEdits()
{
    const GridEdits edits = CurrentGridEdits();
    // Changing an item's flags reports the item changed; that is no edit of the clerk's.
    const bool filling = fillingGrids_;
    fillingGrids_ = true;
    // Earnings rows accept edits only in the amount and comment columns.
    for (int row = 0; row < payInModel_->rowCount(); ++row)
        for (int column : {2, 5})
            payInModel_->item(row, column)->setEditable(edits.earnings);
    for (int row = 0; row < payOutModel_->rowCount(); ++row) {
        // Each deduction row's editability depends on its description, through
        // DeductionRowEditable. Its amount, extra and employer columns follow that result.
        const bool editable = DeductionRowEditable(edits, payOutModel_->item(row, 0)->text());
        for (int column : {1, 3, 4})
            payOutModel_->item(row, column)->setEditable(editable);
    }
    fillingGrids_ = filling;
    SetBack(tdbgPayAnalyze, !edits.earnings);
    SetBack(tdbgPayOutAnalyze, !edits.deductions);
}

PayCommandsInput frmTeachersPay::CommandsInput(PayMode mode) const
{
    // The third field is true when the contract has departments and the total (index 0, ΣΥΝΟΛΙΚΑ)
    // is the column shown.
    return {
        mode,     held_.payTermId, state_.PayDepartmentCount > 0 && cmbSchools->currentIndex() == 0,
        Right(0), Right(1),        Right(2)};
}

bool frmTeachersPay::Works(PayCommand PayCommands::*command) const
{
    // Asks the same rules SetPayCommands applied, for the current mode. A click arriving after the
    // mode changed does nothing.
    return (PayCommandsFor(CommandsInput(mode_)).*command).works;
}

void frmTeachersPay::SetPayCommands(PayMode mode)
{
    // Stored first, because Works and the department-heading handler read mode_.
    mode_ = mode;
    const PayCommands commands = PayCommandsFor(CommandsInput(mode));
    const std::pair<QPushButton *, const PayCommand *> buttons[] = {
        {cmdCompute, &commands.compute},
        {cmdBatchCompute, &commands.batchCompute},
        {cmdContinue, &commands.continueList},
        {cmdExit, &commands.exit},
        {cmdSave, &commands.save},
        {cmdDelete, &commands.remove},
        {cmdReturn, &commands.back},
        {cmdEdit, &commands.edit},
        {cmdCancel, &commands.cancel},
        {cmdComputeSalary, &commands.computeSalary}};
    // Everything is hidden first, as the focus leaves a hidden button.
    for (const auto &[button, command] : buttons)
        button->setVisible(false);
    panel_->Navigator()->setVisible(false);
    lbPayIsSaved->setVisible(false);
    // A command whose enabled value is empty keeps its current enabled state. Only visibility is
    // set for it.
    for (const auto &[button, command] : buttons) {
        if (command->visible)
            button->setVisible(true);
        if (command->enabled)
            button->setEnabled(*command->enabled);
    }
    panel_->Navigator()->setVisible(commands.navigator);
    // The status line reads the three sent marks and the global-tax flag, so a pay already sent
    // shows as such.
    const PayProtection protection{state_.PaySentToAPD, state_.PaySentToFMY, state_.PaySentToBNK,
                                   state_.PayStoredFMYIsGlobal};
    const PayStatus status = PayStatusText(mode, protection);
    lbPayIsSaved->setVisible(status.visible);
    lbPayIsSaved->setText(status.text);
    // Red or green, as PayStatusText decides for the mode and marks.
    lbPayIsSaved->setStyleSheet(status.red ? QStringLiteral("color: #FF0000")
                                           : QStringLiteral("color: #008000"));
}

void frmTeachersPay::ClearPayDisplay()
{
    // Lines are reset in place, so the arrays keep their size. The last-row markers go to -1, so
    // RefreshGrids shows no earnings rows and only named deduction rows.
    for (pay::PayInGridLine &line : state_.PayInGridLines)
        line = {};
    for (pay::DeductionLine &line : state_.DeductionLineTable)
        line = {};
    state_.PayInLastRow = -1;
    state_.PayDeductionLastRow = -1;
    RefreshGrids();
    // Every NumberInput under this window is zeroed. Then the month is set to 1 and the year to
    // the held year.
    for (shell::NumberInput *input : findChildren<shell::NumberInput *>())
        input->SetValue(0);
    mhPayMonth->SetValue(1);
    lbFMYPrc->clear();
    lbKPK->clear();
    mhAbsentStartDate->SetDate(QDate());
    mhAbsentEndDate->SetDate(QDate());
    awayInput_ = nullptr;
    CloseLeavePanel();
    cmbWTOType->setCurrentIndex(-1);
    state_.PayDepartmentHoursSum = 0;
    mhForYear->SetValue(held_.workDate.year());
    for (QCheckBox *check : {chkRemoveIKADays, chkIsPregnancy, chkIsNotPayed})
        check->setChecked(false);
}

void frmTeachersPay::ApplyPayRights()
{
    // Enabling only ever follows a right. A button hidden by the mode stays disabled because
    // isHidden is checked, and a missing right disables even a visible one.
    if (!Right(0)) {
        cmdCompute->setEnabled(false);
        cmdBatchCompute->setEnabled(false);
    } else {
        cmdBatchCompute->setEnabled(!cmdBatchCompute->isHidden());
    }
    cmdEdit->setEnabled(Right(1) && !cmdEdit->isHidden());
    cmdSave->setEnabled(Right(1) && !cmdSave->isHidden());
    cmdDelete->setEnabled(Right(2) && !cmdDelete->isHidden());
}

QString frmTeachersPay::PaySnapshotText() const
{
    // Grid lines, the text of every number input and both dates are joined with commas into one
    // string. cmdCancel_Click compares it with mPaySnapshot to tell whether an edit changed
    // anything. Grid amounts use two decimals, so two amounts that differ by less than half a cent
    // give the same text.
    QString text;
    for (const pay::PayInGridLine &line : state_.PayInGridLines)
        text += line.Code + QLatin1Char(',') + line.Description + QLatin1Char(',') +
                QString::number(line.Amount, 'f', 2) + QLatin1Char(',') +
                QString::number(line.RelationsPayInId) + QLatin1Char(',') +
                QString::number(line.TeachersRelationsPayInId) + QLatin1Char(',') + line.Comment +
                QLatin1Char(',');
    for (const pay::DeductionLine &line : state_.DeductionLineTable)
        text += line.Description + QLatin1Char(',') + QString::number(line.EmployeeAmnt, 'f', 2) +
                QLatin1Char(',') + QString::number(line.ClientPRC) + QLatin1Char(',') +
                QString::number(line.ExtraAmnt, 'f', 2) + QLatin1Char(',') +
                QString::number(line.EmployerAmnt, 'f', 2) + QLatin1Char(',') +
                QString::number(line.MasterPRC) + QLatin1Char(',') +
                QString::number(line.RelationsPayOutId) + QLatin1Char(',');
    for (const shell::NumberInput *input : findChildren<shell::NumberInput *>())
        text += input->text() + QLatin1Char(',');
    for (const shell::DateBox *input : {mhAbsentStartDate, mhAbsentEndDate})
        text += input->text() + QLatin1Char(',');
    return text;
}

void frmTeachersPay::RefreshGrids()
{
    // Set while the rows are rebuilt, so model change signals are not taken as the clerk's edits.
    fillingGrids_ = true;
    const auto money = [](double amount, bool editable) {
        auto *item = new QStandardItem(regional::FormatNumber(amount, kMoneyFormat));
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        item->setEditable(editable);
        return item;
    };
    const auto text = [](const QString &value, bool editable) {
        auto *item = new QStandardItem(value);
        item->setEditable(editable);
        return item;
    };
    // Ids go in as plain, read-only text.
    const auto number = [&](std::int64_t id) { return text(QString::number(id), false); };
    const auto rate = [](double percent) {
        auto *item = new QStandardItem(regional::FormatNumber(percent, regional::kRateFormat));
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        item->setEditable(false);
        return item;
    };
    // Which cells take edits is decided once, by ApplyGridEdits.
    payInModel_->setRowCount(0);
    // Rows 0 to PayInLastRow, but never beyond kPayInGridRows. With PayInLastRow at -1, no row is
    // added.
    for (int row = 0; row <= state_.PayInLastRow && row < pay::kPayInGridRows; ++row) {
        const pay::PayInGridLine &line = state_.PayInGridLines[std::size_t(row)];
        payInModel_->appendRow({text(line.Code, false), text(line.Description, false),
                                money(line.Amount, false), number(line.RelationsPayInId),
                                number(line.TeachersRelationsPayInId), text(line.Comment, false)});
    }
    payOutModel_->setRowCount(0);
    for (int row = 0; row < pay::kDeductionLines; ++row) {
        const pay::DeductionLine &line = state_.DeductionLineTable[std::size_t(row)];
        // Deduction rows past PayDeductionLastRow still show while they have a description. The
        // first empty one beyond the marker ends the list.
        if (row > state_.PayDeductionLastRow && line.Description.isEmpty())
            break;
        payOutModel_->appendRow({text(line.Description, false), money(line.EmployeeAmnt, false),
                                 rate(line.ClientPRC), money(line.ExtraAmnt, false),
                                 money(line.EmployerAmnt, false), rate(line.MasterPRC),
                                 number(line.RelationsPayOutId)});
    }
    tdbgPayAnalyze->resizeColumnToContents(0);
    tdbgPayAnalyze->setColumnWidth(2, 90);
    for (int column = 1; column <= 5; ++column)
        tdbgPayOutAnalyze->setColumnWidth(column, column == 2 || column == 5 ? 52 : 70);
    fillingGrids_ = false;
    // Editability is applied once the rows exist, because new items start read-only.
    ApplyGridEdits();
}

void frmTeachersPay::ShowTaxPercent()
{
    // The tax settlement carries no insured days, so its day inputs are shown as 0.
    if (held_.payTermId == kTaxSettlement) {
        mhIKADays->ShowKept(0);
    } else {
        mhIKADays->ShowKept(state_.PayIkaDays);
        // A removed-days value of 0 means none were removed, so the full insured days show. For
        // example, 25 insured days with 0 removed shows 25, while 25 with 22 removed shows 22.
        mhRemovedIkaDays->ShowKept(state_.PayRemovedIkaDays == 0 ? state_.PayIkaDays
                                                                 : state_.PayRemovedIkaDays);
    }
    // Filled only when the tax came from a percent. For example, 22 shows as (22.00%), with
    // separators per the regional settings. Otherwise the label is cleared.
    lbFMYPrc->setText(state_.PayFMYBaseOnPrc
                          ? QStringLiteral("(") +
                                regional::FormatNumber(state_.PayFMYPrc, kMoneyFormat) +
                                QStringLiteral("%)")
                          : QString());
}

void frmTeachersPay::ShowLeaveType()
{
    // Ids below 1 mean no leave type. An id missing from the list also leaves none chosen, because
    // findData returns -1.
    cmbWTOType->setCurrentIndex(
        state_.PayWTOTypeId < 1 ? -1 : cmbWTOType->findData(qlonglong(state_.PayWTOTypeId)));
}

void frmTeachersPay::ShowPayOnForm()
{
    // An input's typing not yet taken stays shown over the value the pay holds: its edit, queued,
    // takes it.
    const int term = held_.payTermId;
    // A calculation month of 0 is shown as 1.
    mhPayMonth->ShowKept(state_.PayCalcMonth == 0 ? 1 : state_.PayCalcMonth);
    lbKPK->setText(QStringLiteral("ΚΠΚ: ") + state_.PayCoverPackCode);
    // Period terms other than arrears paid show the absence dates.
    const bool leaveTerms = IsPeriodTerm(term) && term != kArrearsPaid;
    for (QWidget *w :
         std::initializer_list<QWidget *>{lbAbsentStartDate, mhAbsentStartDate, mhAbsentEndDate})
        w->setVisible(leaveTerms);
    mhAbsentStartDate->ShowKept(state_.PaySuspendFrom);
    mhAbsentEndDate->ShowKept(state_.PaySuspendTo);
    lbForYear->setVisible(term == kArrearsPaid);
    mhForYear->setVisible(term == kArrearsPaid);
    // A calculation year of 0 falls back to the held work year.
    mhForYear->ShowKept(state_.PayCalcYear > 0 ? state_.PayCalcYear : held_.workDate.year());
    for (QWidget *w :
         std::initializer_list<QWidget *>{lbLeaveType, cmbWTOType, lbHolidayDays, picHolidays})
        w->setVisible(term == kLeaveTaken);
    if (term == kLeaveTaken) {
        ShowLeaveDays();
        // Shows the leave date list's size minus one, floored at 0. For example, 4 dates show [3]
        // and an empty list shows [0].
        lbHolidayDays->setText(
            QLatin1Char('[') +
            QString::number(std::max<std::size_t>(state_.PayLeaveDates.size(), 1) - 1) +
            QLatin1Char(']'));
        ShowLeaveType();
    }
    mhBaseAmnt0->ShowKept(state_.PayAverageAmnt);
    mhDailyAmnt->ShowKept(state_.PayDayAmnt);
    mhWeeklyHours->ShowKept(state_.PayWeeklyHours);
    mhTotalBaseAmnt->ShowKept(state_.PayTotalBaseAmnt);
    mhOutAmnt->ShowKept(state_.PayOutAmnt);
    mhCleanAmnt->ShowKept(state_.PayCleanAmnt);
    mhMinusCleanAmnt->ShowKept(state_.PayMinusCleanAmnt);
    mhFMYAmnt->ShowKept(state_.PayFMYAmnt);
    mhEEAAmnt->ShowKept(state_.PayEEAAmnt);
    mhTotalAmnt->ShowKept(state_.PayTotalAmnt);
    mhLoanAmnt->ShowKept(state_.PayLoanAmnt);
    mhMinusIKA->ShowKept(state_.PayMinusIKA);
    chkIsNotPayed->setChecked(state_.PayIsNotPayed);
    // A live pay keeps the clerk's current three-day removal tick. Only a stored pay shows the
    // saved one.
    if (!mPayIsLive)
        chkRemoveIKADays->setChecked(state_.PayRemoveIkaDays);
    chkIsPregnancy->setChecked(state_.PayIsPregnancy);
    // The subsidy row appears only for a positive subsidy. ShownSubsidy and ShownPayable then
    // derive what is displayed from the state and the term.
    const bool subsidy = state_.PayClientSupportAmnt > 0;
    lbClientSupportAmnt->setVisible(subsidy);
    mhClientSupportAmnt->setVisible(subsidy);
    mhClientSupportAmnt->ShowKept(ShownSubsidy(state_));
    mhFinalAmnt->ShowKept(ShownPayable(state_, term));
    const pay::PayIndicators &indicators = state_.Indicators;
    lblNotElige[0]->setVisible(indicators.lblNotEligeVisible);
    lblNotElige[1]->setVisible(indicators.lblNotEligeVisible);
    lbEEAAmnt->setVisible(indicators.lbEEAAmntVisible);
    mhEEAAmnt->setVisible(indicators.lbEEAAmntVisible);
    lbPayConstAmnt->setVisible(indicators.lbPayConstAmntVisible);
    lbPayConstAmnt->setText(indicators.lbPayConstAmntCaption);
    lbPayConstAmnt->setToolTip(indicators.lbPayConstAmntToolTip);
}

// --- Contracts and columns
// ------------------------------------------------------------------------

void frmTeachersPay::cmdContinue_Click()
{
    // With no employee chosen on the list, the click does nothing.
    if (panel_->MasterId() == 0)
        return;
    // Takes a snapshot of company, period and work date as they stand now. Everything the card
    // shows or saves for this employee uses the snapshot.
    held_ = shell::HoldContext(context_);
    mPayIsLive = mStoredPayChanged = mSaveRequested = mHasRelations = false;
    cmbSchools->setEnabled(true);
    cmbTeachersRelations->setEnabled(true);
    // Pay state from the previous employee is cleared before any contract is read.
    state_.ResetPayState();
    try {
        // A hold elsewhere returns to the list inside ShowUnlessHeld. Any other failure closes the
        // window through Fail.
        ShowUnlessHeld([this] { LoadTeacherRelations(); });
    } catch (const std::exception &error) {
        Fail(kShowLocation, error);
        return;
    }
    // Stops when no contract applies; LoadTeacherRelations has already told the clerk.
    if (!mHasRelations)
        return;
    // With the stored-pay list hidden, the card holds a pay being computed, so it is live.
    if (cmbComputedPay->isHidden())
        mPayIsLive = true;
    ApplyGridEdits();
    cmbTeachersRelations->setFocus();
}

void frmTeachersPay::LoadTeacherRelations()
{
    // Blocked so that clearing and filling the list does not count as a choice. ContractSelected
    // is called directly at the end.
    QSignalBlocker block(cmbTeachersRelations);
    cmbTeachersRelations->clear();
    const std::vector<ContractEntry> contracts =
        EmployeeContracts(context_.AppDatabase, panel_->MasterId(), held_.companyId, false);
    if (contracts.empty()) {
        messages_.Info(caption_,
                       QStringLiteral("Ο Εργαζόμενος που έχετε επιλέξει δεν έχει καμία σύμβαση"));
        mHasRelations = false;
        return;
    }
    // Only contracts that apply to the held term and date are listed, and the first of them is
    // selected.
    const std::vector<ContractEntry> applying =
        PeriodContracts(contracts, held_.payTermId, held_.workDate, false);
    if (applying.empty()) {
        messages_.Info(caption_, NoContractForPeriodText(held_.payTermId, held_.payTermName,
                                                         held_.workDate.year(),
                                                         MonthName(held_.workDate.month())));
        mHasRelations = false;
        return;
    }
    for (const ContractEntry &contract : applying)
        cmbTeachersRelations->addItem(contract.Text(), qlonglong(contract.id));
    mHasRelations = true;
    cmbTeachersRelations->setCurrentIndex(0);
    ContractSelected();
}

void frmTeachersPay::ContractSelected()
{
    const std::int64_t contract = ContractId();
    if (contract == 0)
        return;
    db::Database &database = context_.AppDatabase;
    const PayPeriod period = Period();
    const int term = period.payTermId;
    // Drops the unsaved department pays of the contract shown before, without asking, because the
    // prompt is empty.
    DropUnsaved(QString(), mLastRelationId);
    // Before anything of the contract's period is shown: a pay stored elsewhere after this read
    // is told at the save, never stored beside.
    read_ = ReadPeriodPays(database, contract, period);
    mStoredPayChanged = mSaveRequested = false;
    state_.PayEarlierFound = state_.PayCountEarlier = state_.PaySubtractEarlier = false;
    pay::ClearPayInLines(state_, 999);
    {
        QSignalBlocker block(cmbComputedPay);
        cmbComputedPay->clear();
    }
    // The contract's stored total pays for the period, each listed with term, year, month and
    // absence dates, and with its id as data.
    const std::vector<StoredPayEntry> stored = StoredTotalPays(database, contract, period);
    for (const StoredPayEntry &pay : stored)
        cmbComputedPay->addItem(StoredPayEntryText(term, held_.payTermName, pay.payYear,
                                                   MonthName(pay.payMonth),
                                                   regional::ShortDateText(pay.absentFrom),
                                                   regional::ShortDateText(pay.absentTo)),
                                qlonglong(pay.payId));
    const int payWay = ContractPayWay(database, contract);
    // Pay way and earlier leave matter only for a new pay. A stored pay brings its own.
    if (stored.empty()) {
        state_.PayWayOfRelation = payWay;
        FindEarlierLeave(database, contract, period, state_);
    }
    // The month input appears only for terms after December.
    lbPayMonth->setVisible(term > kDecember);
    mhPayMonth->setVisible(term > kDecember);
    // The average hourly rate appears only for pay way 1.
    lbBaseAmnt0->setVisible(payWay == 1);
    mhBaseAmnt0->setVisible(payWay == 1);
    LoadContractDepartments();
    ClearPayDisplay();
    if (stored.empty()) {
        // Departments are shown but none carries hours, so nothing can be computed. The card stays
        // closed.
        if (schoolsShown_ && state_.PayDepartmentCount == 0) {
            messages_.Warning(caption_,
                              QStringLiteral("Ο Εργαζόμενος που έχετε επιλέξει δεν έχει "
                                             "Συμπληρωμένες") +
                                  kCrLf +
                                  QStringLiteral("Ωρες/Ημέρες Εργασίας για κάποιο Τμήμα/Τομέα "
                                                 "στη Σύμβασή του."));
            return;
        }
        // An earlier leave was found. The clerk's answer sets whether to deduct it and whether to
        // cap at half.
        if (state_.PayEarlierFound) {
            frmPayConfirm dialog({term, held_.payTermName, period.year, MonthName(period.month),
                                  state_.PayEarlierYear, MonthName(state_.PayEarlierMonth),
                                  RestartDate(state_.PayEarlierYear, state_.PayEarlierMonth)},
                                 this);
            messages_.Exec(dialog);
            const EarlierPayChoice choice = dialog.Answer(state_.PayEarlierFound);
            state_.PayCountEarlier = choice.deduct;
            state_.PaySubtractEarlier = choice.capToHalf;
            state_.PayEarlierFound = choice.found;
        }
        cmbComputedPay->setVisible(false);
        lbComputedPay->setVisible(false);
        lbNewPay->setVisible(true);
        lbNewPay->setText(
            NewPayCaption(term, held_.payTermName, period.year, MonthName(period.month)));
        mPayIsLive = true;
        ShowPayPanel(true);
        SetPayCommands(kNewPayMode);
        const int count = state_.PayDepartmentCount;
        // With no departments, the single total column is computed. Otherwise each department from
        // index 1 upward is shown in turn, stopping when a column sent the window back to the list
        // or closed it. Several departments end on the enabled total, while a single one stays on
        // its own column with the list disabled.
        if (count == 0) {
            SelectSchool(0);
        } else {
            for (int index = 1; index <= count; ++index) {
                SelectSchool(index);
                if (!mHasRelations || closingByProgram_)
                    return;
            }
            if (count > 1) {
                SelectSchool(0);
                cmbSchools->setEnabled(true);
            } else {
                cmbSchools->setEnabled(false);
            }
        }
        // A daily wage typed as the contract's average pays nothing: say where it goes.
        if (DailyWageMissing(database, contract, payWay, PayHolds(mhTotalBaseAmnt)))
            messages_.Warning(caption_, DailyWageMissingText());
    } else {
        // A stored pay whose stored department count differs from the contract's current one lists
        // the stored departments, so the columns match what was saved.
        if (state_.PayDepartmentCount > 0) {
            const std::vector<Department> departments =
                StoredDepartments(database, contract, period, held_.companyId);
            if (!departments.empty() && int(departments.size()) != state_.PayDepartmentCount)
                LoadStoredDepartments(departments);
        }
        // The newest stored pay is loaded, then the total column is shown.
        cmbComputedPay->setCurrentIndex(0);
        ComputedPaySelected();
        SelectSchool(0);
        lbNewPay->setVisible(false);
        cmbComputedPay->setVisible(true);
        lbComputedPay->setVisible(true);
        mPayIsLive = false;
        ShowPayPanel(true);
        LockPayInputs(true);
    }
    // Remembered so that choosing the next contract drops this one's unsaved department pays.
    mLastRelationId = contract;
}

void frmTeachersPay::LoadContractDepartments()
{
    QSignalBlocker block(cmbSchools);
    cmbSchools->clear();
    // Index 0 is always the total (ΣΥΝΟΛΙΚΑ, data 0). Departments follow from index 1, so a
    // department's column equals its list index.
    cmbSchools->addItem(QStringLiteral("ΣΥΝΟΛΙΚΑ"), 0);
    const DepartmentList list =
        ContractDepartments(context_.AppDatabase, ContractId(), held_.companyId, held_.payTermId);
    for (const Department &department : list.departments)
        cmbSchools->addItem(department.description, qlonglong(department.id));
    state_.PayDepartmentCount = int(list.departments.size());
    // Shown again whenever a contract's list has departments.
    schoolsShown_ = list.shown;
    // The list is hidden when the contract shows no departments. SchoolSelected then always sees
    // index 0.
    cmbSchools->setVisible(list.shown);
    cmbSchools->setCurrentIndex(0);
}

void frmTeachersPay::LoadStoredDepartments(const std::vector<Department> &departments)
{
    QSignalBlocker block(cmbSchools);
    cmbSchools->clear();
    cmbSchools->addItem(QStringLiteral("ΣΥΝΟΛΙΚΑ"), 0);
    for (const Department &department : departments)
        cmbSchools->addItem(department.description, qlonglong(department.id));
    // Same layout as LoadContractDepartments, but the list's visibility and schoolsShown_ are left
    // as they were.
    state_.PayDepartmentCount = int(departments.size());
}

void frmTeachersPay::SelectSchool(int index)
{
    {
        QSignalBlocker block(cmbSchools);
        // The index is set with signals blocked, so SchoolSelected below runs exactly once.
        cmbSchools->setCurrentIndex(index);
    }
    SchoolSelected();
}

void frmTeachersPay::SchoolSelected()
{
    // An empty list, with index -1, is read as the total column.
    const int index = std::max(0, cmbSchools->currentIndex());
    const std::int64_t schoolId = cmbSchools->itemData(index).toLongLong();
    // Stores column index, department id and count in the state, where ShowComputedColumn and the
    // save read them.
    ChooseColumn(state_, {index, schoolId, state_.PayDepartmentCount});
    try {
        const std::optional<std::int64_t> stored =
            StoredColumnPay(context_.AppDatabase, ContractId(), Period(), schoolId);
        // A column already stored is shown as stored. Otherwise it is computed.
        if (stored) {
            ShowStoredPay(*stored);
            return;
        }
        ShowComputedColumn();
    } catch (const AppError &error) {
        shell::ShowError(messages_, caption_, kShowLocation, error);
        ReturnToList(QString());
    } catch (const std::exception &error) {
        // During cmdSave_Click's reread the pays are already committed. A failure stops its loop
        // through reReadFailed_, and the clerk is told the stored pays were not refreshed.
        if (reReadAfterCommit_) {
            reReadFailed_ = true;
            shell::ToldStoredNotRefreshed(messages_, caption_);
            ReturnToList(QString());
            return;
        }
        // A hold goes up to whoever asked, which tells it once. Anything else closes the window.
        if (shell::HeldElsewhere(error))
            throw;
        Fail(kShowLocation, error);
    }
}

void frmTeachersPay::ShowComputedColumn()
{
    // The leave panel is closed so it does not show dates from the previous column.
    CloseLeavePanel();
    const int index = state_.PayColumn;
    const int count = state_.PayDepartmentCount;
    const std::int64_t contract = ContractId();
    pay::PayEngine engine = Engine();
    // A department column, or a contract without departments, is computed by the engine. The total
    // of a contract with departments is summed from its columns instead.
    if (index != 0 || count < 1) {
        const Column column{index, state_.PayDepartmentId, count};
        const pay::ComputePayResult result =
            ComputeColumnPay(engine, contract, column, context_.SysCheckCoverPackCode);
        // The rates check refused the pay, so nothing was computed, and the list comes back with
        // the reason and where to correct it.
        if (result.status == pay::ComputePayResult::Status::CoverPackageRefused) {
            ReturnToList(result.message + kCrLf + kCrLf + kNoPayForCoverPackage);
            return;
        }
        if (!result.ok()) {
            // More earnings lines than the grid holds is an application error. The list comes
            // back.
            if (result.prepared.status == pay::PrepareResult::Status::TooManyPayIns) {
                shell::ShowError(messages_, caption_, kShowLocation,
                                 AppError(AppError::kOutOfRange,
                                          QStringLiteral("Οι γραμμές αμοιβών της μισθοδοσίας "
                                                         "είναι περισσότερες από όσες χωράει ο "
                                                         "πίνακας.")));
                ReturnToList(QString());
                return;
            }
            QString text = result.prepared.message;
            if (result.prepared.status == pay::PrepareResult::Status::NoPayIns)
                text = QStringLiteral("Δεν βρέθηκαν Αμοιβές για την Περίοδο: ") +
                       held_.payTermName + QStringLiteral(" / ") +
                       QString::number(held_.workDate.year()) + kCrLf + kCrLf +
                       QStringLiteral("Παρακαλώ ελέγξτε στην (Γενική) Σύμβαση που ανήκει ο "
                                      "Εργαζόμενος, ότι υπάρχουν 'Ενεργές' Αμοιβές.");
            ReturnToList(text);
            return;
        }
        // A computed pay may carry a notice, shown as information only when it is not blank.
        if (!result.message.trimmed().isEmpty())
            messages_.Info(caption_, result.message);
    } else {
        BuildTotalColumn(engine, contract, Period());
        // A total built again after a sent one was replaced keeps the marks its departments
        // carry.
        const SentMarks marks = StoredMarks(context_.AppDatabase, contract, Period(), false);
        state_.PaySentToAPD = marks.apd;
        state_.PaySentToFMY = marks.fmy;
        state_.PaySentToBNK = marks.bank;
        SetPayCommands(kNewPayMode);
    }
    ShowTaxPercent();
    RefreshGrids();
    ShowPayOnForm();
    // SaveAtOnce decides from term, column, count and payable amount whether the column is stored
    // straight away. If that store fails, StorePays has already told the clerk and moved on, so
    // nothing more runs here.
    if (SaveAtOnce({held_.payTermId, index, count, false, PayHolds(mhFinalAmnt)})) {
        if (!SavePay({}))
            return;
    }
    // Follows mHasRelations, which a failed column may have cleared through ReturnToList.
    mPayIsLive = mHasRelations;
    // The total of departments for a month term up to December is a sum of its columns, so it is
    // locked and the contract list is disabled.
    if (count > 0 && index == 0 && held_.payTermId <= kDecember) {
        cmbTeachersRelations->setEnabled(false);
        mPayIsLive = true;
        LockPayInputs(true);
    } else {
        cmbTeachersRelations->setEnabled(true);
        LockPayInputs(!mHasRelations);
    }
}

void frmTeachersPay::ReturnToList(const QString &message)
{
    mPayIsLive = false;
    // Inputs are locked before the flags clear. mHasRelations is cleared last, which makes the
    // department loop in ContractSelected stop.
    LockPayInputs(!mHasRelations);
    if (!message.isEmpty())
        messages_.Info(caption_, message);
    ShowPayPanel(false);
    SetPayCommands(kListMode);
    mPayIsLive = mHasRelations = false;
}

void frmTeachersPay::ShowUnlessHeld(const std::function<void()> &show)
{
    // Only a hold elsewhere is absorbed: it is told as busy, the list comes back, and the list
    // takes focus. Any other exception goes on to the caller.
    try {
        show();
    } catch (const std::exception &error) {
        if (!shell::ToldBusy(messages_, caption_,
                             QStringLiteral("η μισθοδοσία του Εργαζομένου δεν εμφανίστηκε"), error))
            throw;
        ReturnToList(QString());
        KeepFocusOnList();
    }
}

void frmTeachersPay::ShowStoredPay(std::int64_t payId)
{
    mSaveRequested = false;
    // Read before loading, so a change made after the read is caught at the save.
    ReadWhatIsShown();
    pay::PayEngine engine = Engine();
    const pay::LoadResult loaded = pay::LoadStoredPay(engine, ContractId(), payId);
    // A pay that failed to load is never shown. The list comes back.
    if (!loaded.ok()) {
        ReturnToList(QString());
        return;
    }
    // Marks are merged before the display, so the status line shows what was sent with the total.
    MergeTotalMarks();
    CloseLeavePanel();
    ShowTaxPercent();
    RefreshGrids();
    ShowPayOnForm();
    lbNewPay->setVisible(false);
    cmbComputedPay->setVisible(true);
    lbComputedPay->setVisible(true);
    mPayIsLive = false;
    // Set before ShowPayPanel, because ApplyPayRights, which it calls, reads the buttons'
    // visibility that the mode sets.
    SetPayCommands(StoredPayMode(state_.PayDepartmentCount, state_.PayColumn));
    ShowPayPanel(true);
    LockPayInputs(true);
    // The list then holds only this pay, captioned with term and year and carrying its id. The
    // blocker lasts until the method returns, so refilling loads nothing.
    QSignalBlocker block(cmbComputedPay);
    cmbComputedPay->clear();
    cmbComputedPay->addItem(held_.payTermName + QStringLiteral(" - ") +
                                QString::number(held_.workDate.year()),
                            qlonglong(payId));
    cmbComputedPay->setCurrentIndex(0);
}

void frmTeachersPay::ComputedPaySelected()
{
    // On the total column of a contract with departments this does nothing.
    if (state_.PayDepartmentCount > 0 && state_.PayColumn == 0)
        return;
    const std::int64_t payId = ShownStoredPayId();
    if (payId == 0)
        return;
    try {
        // The load failing on one workstation's hold is passed up. Other errors are shown, and the
        // card keeps what it had.
        ReadWhatIsShown();
        pay::PayEngine engine = Engine();
        const pay::LoadResult loaded = pay::LoadStoredPay(engine, ContractId(), payId);
        if (!loaded.ok()) {
            // Never a pay shown as stored that another workstation has replaced or deleted.
            ReturnToList(loaded.status == pay::LoadResult::Status::NoPay ? StoredPayGoneText()
                                                                         : QString());
            return;
        }
        MergeTotalMarks();
        CloseLeavePanel();
        ShowTaxPercent();
        RefreshGrids();
        ShowPayOnForm();
    } catch (const std::exception &error) {
        if (shell::HeldElsewhere(error))
            throw;
        shell::ShowException(messages_, caption_, kShowLocation, error);
    }
}

void frmTeachersPay::ReadWhatIsShown()
{
    // Read before the pay is loaded: a change or a mark that comes after the read is told at the
    // save, and one before it is shown, so the clerk's next correction stores over what is shown.
    read_ = ReadPeriodPays(context_.AppDatabase, ContractId(), Period());
}

void frmTeachersPay::MergeTotalMarks()
{
    // The file tools mark the total; its departments are what was sent with it.
    if (state_.PayDepartmentCount < 1 || state_.PayColumn < 1)
        return;
    const SentMarks marks = StoredMarks(context_.AppDatabase, ContractId(), Period(), true);
    state_.PaySentToAPD = state_.PaySentToAPD || marks.apd;
    state_.PaySentToFMY = state_.PaySentToFMY || marks.fmy;
    state_.PaySentToBNK = state_.PaySentToBNK || marks.bank;
}

void frmTeachersPay::cmdReturn_Click()
{
    try {
        // Unlike closeEvent, no cancel question comes first. Only DropUnsaved's closing warning
        // asks.
        if (!DropUnsaved(ClosingWarning(), 0))
            return;
    } catch (const std::exception &error) {
        // Nothing was dropped: the pay stays shown for another try.
        if (!shell::ToldBusy(messages_, caption_, QStringLiteral("η μισθοδοσία δεν έκλεισε"),
                             error))
            throw;
        return;
    }
    // The list comes back only when the drop went through or needed nothing.
    ShowPayPanel(false);
    SetPayCommands(kListMode);
    mPayIsLive = false;
}

bool frmTeachersPay::DropUnsaved(const QString &prompt, std::int64_t relationId)
{
    // With one department or none there is nothing to drop, and the result is true.
    if (state_.PayDepartmentCount <= 1)
        return true;
    // relationId 0 means the contract now chosen. ContractSelected passes the one shown before.
    if (relationId <= 0)
        relationId = ContractId();
    db::Database &database = context_.AppDatabase;
    try {
        // A stored total means the period was saved as a whole, so nothing is dropped.
        if (StoredColumnPay(database, relationId, Period(), 0))
            return true;
        // read_ is used only when it was taken for this contract and period. Otherwise a fresh
        // read stands in for it.
        const bool readHere = read_.contractId == relationId && read_.period == Period();
        // Told before the clerk is asked to drop pays that are no longer as read.
        if (readHere)
            if (const auto change =
                    ChangeSince(read_, ReadPeriodPays(database, relationId, Period()))) {
                TellChangedElsewhere(*change, RefusedWrite::DropUnsaved);
                // The clerk is told and the result is true, so the window goes on with nothing
                // dropped.
                return true;
            }
        if (!prompt.isEmpty() && !messages_.Question(caption_, prompt, shell::Answer::Yes))
            return false;
        // What a pay left unsaved had stored goes with it: no record of the clerk's.
        const db::Bookkeeping keeping(database);
        const PeriodPays after = DropUnsavedDepartmentPays(
            database, readHere ? read_ : ReadPeriodPays(database, relationId, Period()));
        // read_ follows the drop, so a later save compares against the pays as left.
        if (readHere)
            read_ = after;
    } catch (const std::exception &error) {
        // The other workstation's pays stay as it left them; the window goes on.
        if (ToldChangedElsewhere(error, RefusedWrite::DropUnsaved))
            return true;
        // Whoever asked tells a hold, once for the press.
        if (shell::HeldElsewhere(error))
            throw;
        Fail(kUpdateLocation, error);
        return false;
    }
    return true;
}

// --- Closing
// ---------------------------------------------------------------------------------------

bool frmTeachersPay::event(QEvent *event)
{
    // Every child window hears the main window come back (a box closed): only the current one
    // is activated by it.
    if (event->type() == QEvent::WindowActivate && shell::MadeActiveBy(*this, *event))
        Activate(shell::ActivatedBy::WindowSystem);
    return QWidget::event(event);
}

void frmTeachersPay::closeEvent(QCloseEvent *event)
{
    // A running batch ends by "Διακοπή" first.
    if (batchRunning_ && !closingByProgram_) {
        event->ignore();
        return;
    }
    // A close made by the program after a failure, or one made from the list, goes through without
    // questions.
    if (closingByProgram_ || ssNewEdit->isHidden()) {
        event->accept();
        return;
    }
    // Refusing the cancel question keeps the window open with the card unchanged.
    if (!messages_.Question(caption_, kCancelQuestion, shell::Answer::No)) {
        event->ignore();
        return;
    }
    try {
        if (!DropUnsaved(ClosingWarning(), 0)) {
            event->ignore();
            return;
        }
    } catch (const std::exception &error) {
        // Another workstation's hold: nothing was dropped and the window stays.
        shell::ToldBusy(messages_, caption_, QStringLiteral("το παράθυρο δεν έκλεισε"), error);
        event->ignore();
        return;
    }
    // Accepted only once the drop went through or was not needed.
    event->accept();
}

void frmTeachersPay::keyPressEvent(QKeyEvent *event)
{
    // On the card, F1, Page Up and Page Down are accepted and go no further. On the list they pass
    // to QWidget.
    if (!ssNewEdit->isHidden() && (event->key() == Qt::Key_F1 || event->key() == Qt::Key_PageUp ||
                                   event->key() == Qt::Key_PageDown)) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void frmTeachersPay::CloseByProgram()
{
    // Lets closeEvent skip its questions and the batch check. It also tells the loops in
    // ContractSelected, OfferChristmasBonuses and cmdSave_Click to stop.
    closingByProgram_ = true;
    if (QWidget *frame = qobject_cast<QMdiSubWindow *>(parentWidget()))
        frame->close();
    else
        close();
}

void frmTeachersPay::Fail(const QString &location, const std::exception &error)
{
    // Shows the error, gives the other windows back, and closes this one. Every caller returns
    // right after.
    mPayIsLive = false;
    shell::ShowException(messages_, caption_, location, error);
    if (mdi_)
        shell::EnableOtherForms(*mdi_, kFormName, true);
    CloseByProgram();
}

// --- Storing
// ---------------------------------------------------------------------------------------

PayRecord frmTeachersPay::RecordFromInputs() const
{
    const int term = held_.payTermId;
    // Starts from the pay state, then overwrites each field with what the inputs keep. The clerk's
    // typed corrections are what gets stored, and empty dates go in as a null QDate.
    PayRecord record = RecordFromState(state_, term, held_.workDate);
    record.payMonth = int(PayHolds(mhPayMonth));
    record.forYear = int(PayHolds(mhForYear));
    record.ikaDays = PayHolds(mhIKADays);
    record.removedIkaDays = PayHolds(mhRemovedIkaDays);
    record.hours = PayHolds(mhWeeklyHours);
    record.dayAmnt = PayHolds(mhDailyAmnt);
    record.totalBaseAmnt = PayHolds(mhTotalBaseAmnt);
    record.outAmnt = PayHolds(mhOutAmnt);
    record.cleanAmnt = PayHolds(mhCleanAmnt);
    record.minusCleanAmnt = PayHolds(mhMinusCleanAmnt);
    record.fmyAmnt = PayHolds(mhFMYAmnt);
    record.eeaAmnt = PayHolds(mhEEAAmnt);
    record.totalAmnt = PayHolds(mhTotalAmnt);
    record.loanAmnt = PayHolds(mhLoanAmnt);
    record.minusIka = PayHolds(mhMinusIKA);
    record.isNotPayed = chkIsNotPayed->isChecked();
    record.removeIkaDays = chkRemoveIKADays->isChecked();
    record.isPregnancy = chkIsPregnancy->isChecked();
    record.finalAmnt = PayHolds(mhFinalAmnt);
    record.clientSupportAmnt = PayHolds(mhClientSupportAmnt);
    record.absentFrom = mhAbsentStartDate->Date().value_or(QDate());
    record.absentTo = mhAbsentEndDate->Date().value_or(QDate());
    // The leave type is stored only for the leave-taken term, and as 0 otherwise.
    record.wtoTypeId = term == kLeaveTaken && cmbWTOType->currentIndex() >= 0
                           ? cmbWTOType->currentData().toLongLong()
                           : 0;
    record.baseAmnt = PayHolds(mhBaseAmnt0);
    return record;
}

SaveRequest frmTeachersPay::RequestFromInputs(const std::vector<std::int64_t> &replaces) const
{
    SaveRequest request;
    request.record = RecordFromInputs();
    request.period = Period();
    request.workDate = held_.workDate;
    request.payTermName = held_.payTermName;
    request.companyId = held_.companyId;
    request.fmyIsGlobal = context_.SysFMYIsGlobal;
    request.replaces = replaces;
    // The read taken when the pay was shown. The save compares it with the database to refuse
    // writing over pays changed elsewhere.
    request.read = read_;
    const int count = state_.PayDepartmentCount;
    // A single department saved by the clerk, after a stored change, or in batch mode stores both
    // the total (item 0) and the department (item 1) ids. Otherwise only the chosen column's id is
    // used.
    if (count == 1 && (mSaveRequested || mStoredPayChanged || state_.PayBatchMode))
        request.schoolIds = {cmbSchools->itemData(0).toLongLong(),
                             cmbSchools->itemData(1).toLongLong()};
    else
        request.schoolIds = {cmbSchools->currentData().toLongLong()};
    return request;
}

bool frmTeachersPay::SavePay(const std::vector<std::int64_t> &replaces)
{
    // Saves without the total and without keeping the card on a busy database. Only Stored counts
    // as success.
    return StorePays(replaces, false, false) == SaveOutcome::Stored;
}

frmTeachersPay::BeforeSave frmTeachersPay::StateBeforeSave() const
{
    // Snapshot of the flags and combo enabling that a save changes. It is put back when the save
    // is refused and the card kept.
    BeforeSave before{mSaveRequested, mStoredPayChanged, mPayIsLive, {}};
    for (const QComboBox *combo : {cmbTeachersRelations, cmbComputedPay, cmbSchools})
        before.combosEnabled.push_back(combo->isEnabled());
    return before;
}

void frmTeachersPay::RestoreBeforeSave(const BeforeSave &before)
{
    mSaveRequested = before.saveRequested;
    mStoredPayChanged = before.storedPayChanged;
    mPayIsLive = before.payIsLive;
    std::size_t i = 0;
    // The order must match the one StateBeforeSave pushed the flags in.
    for (QComboBox *combo : {cmbTeachersRelations, cmbComputedPay, cmbSchools})
        combo->setEnabled(before.combosEnabled.at(i++));
}

bool frmTeachersPay::ToldBusy(const std::exception &error)
{
    // True, having told the clerk, when the save failed because the database was busy.
    return shell::ToldBusySave(messages_, caption_, QStringLiteral("η μισθοδοσία δεν αποθηκεύτηκε"),
                               error);
}

void frmTeachersPay::TellRefused(const PayRefused &refused, bool total, bool cardKept)
{
    const QString crlf = QStringLiteral("\r\n");
    QString contract = cmbTeachersRelations->currentText();
    // Names the refused pay as the contract's total built from its departments.
    if (total)
        contract += QStringLiteral(" (ΣΥΝΟΛΙΚΑ, από τα Τμήματα/Τομείς της)");
    QString text = PayNotStoredText(panel_->TeacherHeading(), contract, refused.text());
    if (cardKept)
        text +=
            crlf + crlf + QStringLiteral("Τα στοιχεία που καταχωρήσατε παραμένουν στο παράθυρο.");
    // Marked as told before the warning, so the same failure is not told a second time.
    messages_.FailureTold();
    messages_.Warning(caption_, text);
}

bool frmTeachersPay::ToldChangedElsewhere(const std::exception &error, RefusedWrite write)
{
    // Only a PaysChangedElsewhere is told here. false leaves every other error to the caller.
    const auto *changed = dynamic_cast<const PaysChangedElsewhere *>(&error);
    if (!changed)
        return false;
    TellChangedElsewhere(changed->change(), write);
    return true;
}

void frmTeachersPay::TellChangedElsewhere(ChangedElsewhere change, RefusedWrite write)
{
    messages_.FailureTold();
    messages_.Warning(caption_, PaysChangedElsewhereText(change, write));
}

bool frmTeachersPay::ToldPeriodChangedSave()
{
    // True, having told the clerk, when the company or period changed since held_ was taken. The
    // save then stops before anything is written.
    return shell::ToldContextChangedSave(messages_, caption_, held_, context_,
                                         shell::HeldKey::CompanyAndPeriod,
                                         QStringLiteral("η μισθοδοσία δεν αποθηκεύτηκε"));
}

bool frmTeachersPay::ToldPeriodChangedDelete()
{
    return shell::ToldContextChangedDelete(messages_, caption_, held_, context_,
                                           shell::HeldKey::CompanyAndPeriod);
}

frmTeachersPay::SaveOutcome frmTeachersPay::StorePays(const std::vector<std::int64_t> &replaces,
                                                      bool withTotal, bool keepOnBusy)
{
    if (ToldPeriodChangedSave())
        return SaveOutcome::Kept;
    // Built before the transaction, from the inputs as they stand.
    const SaveRequest request = RequestFromInputs(replaces);
    bool atTotal = false;
    try {
        shell::WaitCursor wait;
        db::Database &database = context_.AppDatabase;
        // The department and the total built again from it stand or fall together.
        db::Transaction whole(database);
        SavedPays saved = SaveTeachersPay(database, request);
        // The department's id is the last one SaveTeachersPay returns. It is kept even when the
        // total is stored after it.
        const std::int64_t storedId = saved.payIds.back();
        if (withTotal) {
            atTotal = true;
            // The total repeats the request, but with the record summed from the stored
            // departments, column 0, no replaced ids, and the read as the department save left it.
            SaveRequest total = request;
            total.record = StoredDepartmentsTotal(database, pay::HeldEngineContext(context_, held_),
                                                  ContractId());
            total.replaces.clear();
            total.schoolIds = {0};
            total.read = saved.after;
            saved = SaveTeachersPay(database, total);
        }
        // Committed before read_ changes. If the commit throws, read_ still matches the database.
        whole.Commit();
        read_ = saved.after;
        // Whatever the rest of the click meets, the pays are stored.
        if (mdi_)
            shell::StoredInThisEvent(*mdi_, caption_);
        state_.PayStoredId = storedId;
    } catch (const std::exception &error) {
        // The clerk's pay stays on the card for the next save; the transaction rolled back whole.
        if (keepOnBusy && ToldBusy(error))
            return SaveOutcome::Kept;
        // A refusal from the save rules. With keepOnBusy the card stays for a correction;
        // otherwise, for a save at once, the list comes back.
        if (const auto *refused = dynamic_cast<const PayRefused *>(&error)) {
            TellRefused(*refused, atTotal, keepOnBusy);
            if (keepOnBusy)
                return SaveOutcome::Kept;
            ReturnToList(QString());
            return SaveOutcome::Failed;
        }
        if (ToldChangedElsewhere(error,
                                 keepOnBusy ? RefusedWrite::Save : RefusedWrite::SaveAsShown)) {
            if (keepOnBusy)
                return SaveOutcome::Kept;
            // A department stored as it was computed: nothing typed is lost.
            ReturnToList(QString());
            return SaveOutcome::Failed;
        }
        // A department stored as computed while it is shown: the showing stops whole.
        if (shell::HeldElsewhere(error))
            throw;
        // Any other error closes the window.
        mPayIsLive = false;
        shell::ShowException(messages_, caption_, kSaveLocation, error);
        if (mdi_)
            shell::EnableOtherForms(*mdi_, kFormName, true);
        CloseByProgram();
        return SaveOutcome::Failed;
    }
    // With several departments the card stays for the next column. With one or none the list comes
    // back.
    if (state_.PayDepartmentCount <= 1)
        ShowPayPanel(false);
    return SaveOutcome::Stored;
}

bool frmTeachersPay::PassSaveChecks()
{
    // Range checks come first, and each check below stops at its first failure.
    if (!InputsInRange())
        return false;
    // Which of the checks apply depends on the held term and month.
    const SaveChecks checks = SaveChecksFor(held_.payTermId, held_.workDate.month());
    if (checks.periodMismatch) {
        messages_.Warning(caption_,
                          QStringLiteral("Παρουσιάστηκε ασυμφωνία μεταξύ της Περιόδου Μισθοδοσίας "
                                         "και Ημ/νίας του συστήματος. Προτείνεται να κλείσετε και "
                                         "να ξαναανοίξετε την εφαρμογή."));
        return false;
    }
    // The clerk's repayment stays in its input, to be put right.
    if (!RepaymentWithinNet(PayHolds(mhLoanAmnt), PayHolds(mhTotalAmnt))) {
        messages_.Warning(caption_,
                          RepaymentAboveNetText(PayHolds(mhLoanAmnt), PayHolds(mhTotalAmnt)));
        mhLoanAmnt->setFocus();
        return false;
    }
    // Leave marks still open in the panel are taken before the day checks count them.
    TakeOpenLeaveMarks();
    if (checks.leaveDays && (!CheckLeaveDays() || !CheckLeaveDaysInPeriod()))
        return false;
    if (checks.leavePeriod && !CheckLeavePeriod())
        return false;
    if (checks.daysAgainstLeave) {
        // Insured days that differ from the selected leave day count only trigger a question.
        // Answering Yes saves anyway.
        const int days = LeaveDayCount(state_.PayLeaveDates.size());
        if (PayHolds(mhIKADays) != days &&
            !messages_.Question(caption_,
                                QStringLiteral("Προσοχή! Τα ασφαλιστικά ημερομίσθια:[") +
                                    mhIKADays->text() +
                                    QStringLiteral("] διαφέρουν από τις επιλεγμένες ημέρες "
                                                   "αδείας:[") +
                                    QString::number(days) + QStringLiteral("]") + kCrLf +
                                    QStringLiteral("Είσαστε σίγουροι;"),
                                shell::Answer::Yes))
            return false;
    }
    // A zero payable is refused outright for the terms that require one.
    if (checks.nonZeroPayable && PayHolds(mhFinalAmnt) == 0) {
        messages_.Warning(caption_, QStringLiteral("Δεν μπορείτε να Αποθηκεύσετε Μισθοδοσία με "
                                                   "Πληρωτέο Ποσό = 0 (μηδέν)."));
        return false;
    }
    return true;
}

void frmTeachersPay::cmdCompute_Click()
{
    if (!Works(&PayCommands::compute) || ToldPeriodChangedSave())
        return;
    // Snapshot taken before any flag changes, so a refused save restores exactly this state.
    const BeforeSave before = StateBeforeSave();
    // Set before the checks, because RequestFromInputs reads it to store a single department
    // together with its total.
    mSaveRequested = true;
    if (!PassSaveChecks())
        return;
    // A new month's pay without earnings is almost always a contract missing its rate or hours.
    const int term = held_.payTermId;
    if (IsMonthTerm(term) && PayHolds(mhTotalBaseAmnt) == 0 &&
        !messages_.Question(caption_, kZeroGrossQuestion, shell::Answer::No))
        return;
    // keepOnBusy keeps the card on a busy or refused save, and the state is restored. Failed means
    // StorePays has already moved on.
    if (const SaveOutcome outcome = StorePays({}, false, true); outcome != SaveOutcome::Stored) {
        if (outcome == SaveOutcome::Kept)
            RestoreBeforeSave(before);
        return;
    }
    cmbSchools->setEnabled(true);
    // After a Christmas bonus, the employee's other contracts are offered. false means the window
    // has moved on and must not be touched.
    if (held_.payTermId == kChristmasBonus && !OfferChristmasBonuses())
        return;
    ShowPayPanel(false);
    SetPayCommands(kListMode);
}

bool frmTeachersPay::OfferChristmasBonuses()
{
    const PayPeriod period = Period();
    // Entry 0 is skipped; contracts from index 1 on are checked in turn. The entry reached is kept
    // for TellBonusesOwed.
    int entry = 1;
    try {
        for (; entry < cmbTeachersRelations->count(); ++entry) {
            const std::int64_t contract = cmbTeachersRelations->itemData(entry).toLongLong();
            // A contract whose bonus is already stored for the year is skipped.
            if (TotalStoredInYear(context_.AppDatabase, contract, kChristmasBonus, period.year))
                continue;
            {
                QSignalBlocker block(cmbTeachersRelations);
                cmbTeachersRelations->setCurrentIndex(entry);
            }
            // A contract before it that could not be computed brought the list back: this one is
            // shown anew.
            mHasRelations = true;
            ContractSelected();
            if (closingByProgram_)
                return false;
            // Not computed (told, and the list back), stored already, or nothing to pay.
            if (ssNewEdit->isHidden() || !cmbComputedPay->isHidden() || PayHolds(mhFinalAmnt) <= 0)
                continue;
            const QString question =
                QStringLiteral("Προσοχή! Ο Εργαζόμενος δικαιούται Δώρο Χριστουγέννων και για την "
                               "παρακάτω σύμβαση:") +
                kCrLf + cmbTeachersRelations->itemText(entry) + QStringLiteral(" ") + kCrLf +
                kCrLf + QStringLiteral("Θέλετε να το αποθηκεύσετε τώρα;") + kCrLf + kCrLf +
                QStringLiteral("(Προτείνεται να το Αποθηκεύσετε.)");
            const shell::Answer answer =
                messages_.Show({shell::MessageIcon::Warning, shell::MessageButtons::YesNo, caption_,
                                question, shell::Answer::Yes});
            // Yes stores this contract's bonus. A refused or failed store ends the offers.
            if (answer == shell::Answer::Yes) {
                const BeforeSave beforeBonus = StateBeforeSave();
                mSaveRequested = true;
                const SaveOutcome outcome = StorePays({}, false, true);
                // Refused: this contract's pay, never stored, stays on the card for another try.
                if (outcome == SaveOutcome::Kept)
                    RestoreBeforeSave(beforeBonus);
                if (outcome != SaveOutcome::Stored)
                    return false;
                continue;
            }
            // On No, the contract's period pays are deleted and read_ follows the delete.
            try {
                read_ = DeletePeriodPays(context_.AppDatabase, read_,
                                         PeriodPayIds(context_.AppDatabase, contract, period));
            } catch (const std::exception &error) {
                // A busy database stops asking about the remaining contracts.
                if (shell::ToldBusyDelete(messages_, caption_, error))
                    break;
                if (!ToldChangedElsewhere(error, RefusedWrite::DropUnsaved)) {
                    Fail(kUpdateLocation, error);
                    return false;
                }
                // The list comes back, as the words say; no other contract asks meanwhile.
                break;
            }
        }
    } catch (const std::exception &error) {
        // What is stored stays stored; the list comes back with nothing left to store again.
        TellBonusesOwed(entry, error);
    }
    // true lets cmdCompute_Click go back to the list.
    return true;
}

void frmTeachersPay::TellBonusesOwed(int fromEntry, const std::exception &error)
{
    // Every contract from the one reached to the end is named as not checked. The cause is either
    // a hold elsewhere or the error text.
    QString contracts;
    for (int entry = fromEntry; entry < cmbTeachersRelations->count(); ++entry)
        contracts += kCrLf + cmbTeachersRelations->itemText(entry);
    const QString cause =
        shell::HeldElsewhere(error)
            ? QStringLiteral("Τα αρχεία του συστήματος χρησιμοποιούνται αυτή τη στιγμή από άλλο "
                             "σταθμό εργασίας")
            : QStringLiteral("Σημειώθηκε σφάλμα (") + QString::fromUtf8(error.what()) +
                  QLatin1Char(')');
    messages_.FailureTold(shell::FailureKind(error));
    messages_.Warning(caption_,
                      QStringLiteral("Το Δώρο Χριστουγέννων αποθηκεύτηκε· μην το αποθηκεύσετε "
                                     "ξανά.") +
                          kCrLf + kCrLf + cause +
                          QStringLiteral(" και δεν ελέγχθηκε αν ο Εργαζόμενος δικαιούται Δώρο "
                                         "Χριστουγέννων και για τις συμβάσεις:") +
                          contracts + kCrLf + kCrLf +
                          QStringLiteral("Ανοίξτε ξανά τον Εργαζόμενο σε λίγο για να το "
                                         "αποθηκεύσετε."));
}

void frmTeachersPay::cmdSave_Click()
{
    if (!Works(&PayCommands::save) || ToldPeriodChangedSave())
        return;
    // Checks come before the snapshot. A failed check changes no state.
    if (!PassSaveChecks())
        return;
    const BeforeSave before = StateBeforeSave();
    mStoredPayChanged = true;
    // The flags are set before storing and put back from the snapshot if the save is kept.
    mPayIsLive = false;
    for (QComboBox *combo : {cmbTeachersRelations, cmbComputedPay, cmbSchools})
        combo->setEnabled(true);
    // true for a department column of a contract with departments, not its total.
    const bool department = state_.PayDepartmentCount >= 1 && state_.PayColumn >= 1;
    std::vector<std::int64_t> replaces;
    bool sentTotal = false;
    try {
        // The shown pay only: another stored pay of the period stays.
        replaces.push_back(ShownStoredPayId());
        // A department save also replaces the stored total. The total is rebuilt in the same
        // transaction only when sentTotal is set.
        if (department)
            if (const auto total = StoredColumnPay(context_.AppDatabase, ContractId(), Period(), 0))
                replaces.push_back(*total);
        // True when there is more than one department and the stored total carries a sent mark.
        // StorePays then rebuilds the total and stores it beside the department.
        sentTotal = department && state_.PayDepartmentCount > 1 &&
                    StoredMarks(context_.AppDatabase, ContractId(), Period(), true).Any();
    } catch (const std::exception &error) {
        if (ToldBusy(error)) {
            RestoreBeforeSave(before);
            return;
        }
        Fail(kUpdateLocation, error);
        return;
    }
    // A sent total is never left out: it is stored again with the department, with its marks.
    if (const SaveOutcome outcome = StorePays(replaces, sentTotal, true);
        outcome != SaveOutcome::Stored) {
        if (outcome == SaveOutcome::Kept)
            RestoreBeforeSave(before);
        return;
    }
    mPayIsLive = false;
    if (!department) {
        SetPayCommands(kListMode);
        return;
    }
    // Every column is shown again from what is stored, from the last down to the total at index 0.
    // reReadAfterCommit_ makes SchoolSelected stop on a failure instead of closing the window, and
    // the scope guard clears it on every exit.
    reReadAfterCommit_ = true;
    reReadFailed_ = false;
    const auto reReadEnds = qScopeGuard([this] { reReadAfterCommit_ = false; });
    for (int index = cmbSchools->count() - 1; index >= 0 && !closingByProgram_ && !reReadFailed_;
         --index)
        SelectSchool(index);
}

bool frmTeachersPay::PayProtected() const
{
    // The fourth field is passed as false, so only the three sent marks make a pay protected.
    return PayProtection{state_.PaySentToAPD, state_.PaySentToFMY, state_.PaySentToBNK, false}
        .Protected();
}

bool frmTeachersPay::PassProtection(const QString &prompt, const QString &title)
{
    if (!PayProtected())
        return true;
    // An unprotected pay passes. A protected one needs the supervisor code to be accepted.
    return shell::CheckSupervisorCode(messages_, this, context_.AppDatabase, context_.CodeChecks,
                                      title, prompt) == shell::SupervisorCheck::Passed;
}

void frmTeachersPay::cmdEdit_Click()
{
    if (!Works(&PayCommands::edit))
        return;
    if (!PassProtection(QStringLiteral("Η Εγγραφή είναι προστατευμένη.") + kCrLf +
                            QStringLiteral("Παρακαλώ εισάγετε τον Κωδικό Supervisor για να την "
                                           "επεξεργαστείτε") +
                            kCrLf + kCrLf +
                            QStringLiteral("(Μετά την επεξεργασία η εγγραφή θα παραμείνει "
                                           "προστατευμένη)"),
                        QStringLiteral("Διόρθωση Εγγραφής")))
        return;
    const int term = held_.payTermId;
    (term <= kDecember ? mhIKADays : mhPayMonth)->setFocus();
    // Taken before any recompute, so a recompute alone counts as a change when the edit is
    // cancelled.
    mPaySnapshot = PaySnapshotText();
    // A recompute is offered only for pay way 1, and only for terms below the tax settlement or
    // for sick pay.
    if (state_.PayWayOfRelation == 1 && (term < kTaxSettlement || term == kSickPay) &&
        messages_.Question(caption_, QStringLiteral("Προσοχή! Θέλετε να ξαναϋπολογιστεί ο μισθός;"),
                           shell::Answer::No)) {
        const std::int64_t storedId = ShownStoredPayId();
        // The stored id and sent marks are saved around the recompute and put back after it. The
        // edit still replaces the stored pay and keeps its marks.
        const bool apd = state_.PaySentToAPD, fmy = state_.PaySentToFMY, bank = state_.PaySentToBNK;
        try {
            pay::PayEngine engine = Engine();
            // The last argument is false, so the rates check that ShowComputedColumn passes from
            // the context is not applied.
            ComputeColumnPay(engine, ContractId(),
                             {state_.PayColumn, state_.PayDepartmentId, state_.PayDepartmentCount},
                             false);
        } catch (const std::exception &error) {
            // Half recomputed, the card shows nothing of it: back to the list.
            if (shell::ToldBusy(messages_, caption_,
                                QStringLiteral("ο μισθός δεν υπολογίστηκε ξανά"), error)) {
                ReturnToList(QString());
                KeepFocusOnList();
                return;
            }
            Fail(kUpdateLocation, error);
            return;
        }
        state_.PayStoredId = storedId;
        state_.PaySentToAPD = apd;
        state_.PaySentToFMY = fmy;
        state_.PaySentToBNK = bank;
        ShowTaxPercent();
        RefreshGrids();
        ShowPayOnForm();
    }
    mPayIsLive = true;
    // The combos are disabled during the edit, so no other contract, pay or column can be chosen
    // until save or cancel.
    for (QComboBox *combo : {cmbTeachersRelations, cmbComputedPay, cmbSchools})
        combo->setEnabled(false);
    ShowPayPanel(true);
    LockPayInputs(false);
    SetPayCommands(kEditMode);
}

void frmTeachersPay::cmdCancel_Click()
{
    if (!Works(&PayCommands::cancel))
        return;
    mPayIsLive = false;
    // true when there are no departments or the total is shown. Such a pay is reloaded from the
    // database, while a department column is shown again through SchoolSelected.
    const bool stored = state_.PayDepartmentCount <= 0 || state_.PayColumn <= 0;
    // Something changed since the edit started, so the clerk is asked before the changes are
    // thrown away.
    if (PaySnapshotText() != mPaySnapshot) {
        if (!messages_.Question(caption_, kCancelQuestion, shell::Answer::No))
            return;
        for (QComboBox *combo : {cmbTeachersRelations, cmbComputedPay, cmbSchools})
            combo->setEnabled(true);
        if (stored) {
            SetPayCommands(kStoredMode);
            ShowPayPanel(true);
            LockPayInputs(true);
            ShowUnlessHeld([this] { ComputedPaySelected(); });
            // The status follows the marks read again: another workstation may have sent it.
            if (mode_ == kStoredMode)
                SetPayCommands(kStoredMode);
        } else {
            ShowUnlessHeld([this] { SchoolSelected(); });
        }
    } else {
        // Nothing changed, so the state still holds the shown values and is only displayed again.
        for (QComboBox *combo : {cmbTeachersRelations, cmbComputedPay, cmbSchools})
            combo->setEnabled(true);
        ShowPayOnForm();
        SetPayCommands(StoredPayMode(state_.PayDepartmentCount, state_.PayColumn));
        ShowPayPanel(true);
        LockPayInputs(true);
    }
    RefreshGrids();
}

void frmTeachersPay::cmdDelete_Click()
{
    if (!Works(&PayCommands::remove) || ToldPeriodChangedDelete())
        return;
    if (!PassProtection(QStringLiteral("Η Εγγραφή είναι προστατευμένη.") + kCrLf +
                            QStringLiteral("Παρακαλώ εισάγετε τον Κωδικό Supervisor για να την "
                                           "διαγράψετε."),
                        QStringLiteral("Διαγραφή Εγγραφής")))
        return;
    const QString start =
        QStringLiteral("Προσοχή η διαγραφή του στοιχείου είναι μόνιμη! ") + kCrLf + kCrLf;
    // With departments, every pay of the period for the contract goes. Without them, only the
    // shown pay.
    const bool departments = state_.PayDepartmentCount > 0;
    const QString text =
        departments
            ? start +
                  QStringLiteral("Με την επιλογή αυτή θα διαγραφούν οι μισθοδοσίες του "
                                 "Εργαζόμενου") +
                  kCrLf +
                  QStringLiteral("για όλα τα Τμήματα/Τομείς από την τρέχουσα Μισθολογική "
                                 "Περίοδο") +
                  kCrLf + kCrLf +
                  QStringLiteral("Θέλετε να διαγραφούν οι Μισθοδοσίες του Εργαζομένου από την "
                                 "τρέχουσα Μισθολογική Περίοδο;")
            : start +
                  QStringLiteral("Με την επιλογή αυτή θα διαγραφεί η τρέχουσα μισθοδοσία του "
                                 "Εργαζόμενου") +
                  kCrLf + kCrLf +
                  QStringLiteral("Θέλετε να διαγραφεί η Μισθοδοσία του Εργαζομένου από την "
                                 "τρέχουσα Μισθολογική Περίοδο;");
    if (!messages_.DangerQuestion(caption_, text))
        return;
    // The old value is kept so it can be put back when the database was busy.
    const bool storedPayChanged = std::exchange(mStoredPayChanged, true);
    mPayIsLive = false;
    try {
        shell::WaitCursor wait;
        // Without departments the shown pay alone; the total of a contract with departments
        // takes its department pays with it.
        const std::vector<std::int64_t> ids =
            departments ? PeriodPayIds(context_.AppDatabase, ContractId(), Period())
                        : std::vector<std::int64_t>{ShownStoredPayId()};
        // read_ follows the delete, so a later write compares against the pays as left.
        read_ = DeletePeriodPays(context_.AppDatabase, read_, ids);
    } catch (const std::exception &error) {
        // The stored pay stays shown as it was read.
        if (ToldChangedElsewhere(error, RefusedWrite::Delete))
            return;
        if (shell::ToldBusyDelete(messages_, caption_, error)) {
            mStoredPayChanged = storedPayChanged;
            return;
        }
        Fail(kDeleteLocation, error);
        return;
    }
    ShowPayPanel(false);
    SetPayCommands(kListMode);
    // The button that had the focus is hidden now: a focus left to the main window's chain would
    // land in another window, which then comes in front when the main window is active again.
    KeepFocusOnList();
}

void frmTeachersPay::KeepFocusOnList()
{
    // The grid is looked up by name among all descendants. When it is not visible, the window
    // itself takes the focus.
    auto *list = findChild<QWidget *>(QStringLiteral("tdbg"));
    if (list && list->isVisibleTo(this))
        list->setFocus();
    else
        setFocus();
}

// --- The batch run
// ---------------------------------------------------------------------------------

void frmTeachersPay::cmdBatchCompute_Click()
{
    if (!Works(&PayCommands::batchCompute) || batchRunning_)
        return;
    // The year comes from the live context, because the batch runs on the working context and not
    // on held_.
    const int year = context_.WorkDate.year();
    QStringList names;
    // Employees with several active contracts block the batch. Their names are listed and nothing
    // runs.
    try {
        names =
            EmployeesWithSeveralActiveContracts(context_.AppDatabase, context_.CurrentCompanyId);
    } catch (const std::exception &error) {
        shell::ShowException(messages_, caption_, kUpdateLocation, error);
        return;
    }
    if (!names.isEmpty()) {
        messages_.Error(kSeveralContractsTitle, SeveralContractsText(names));
        return;
    }
    if (!messages_.Question(caption_, BatchQuestionText(context_.CurrentPayTermName, year),
                            shell::Answer::No))
        return;
    std::vector<std::int64_t> masters;
    shell::RecordList &list = panel_->List();
    // Collects the ID of every row the list holds as it stands, filters applied.
    for (int row = 0; row < list.RecordCount(); ++row)
        masters.push_back(list.Value(row, QStringLiteral("ID")).toInt());
    BatchOptions options;
    options.payTermName = context_.CurrentPayTermName;
    options.fmyIsGlobal = context_.SysFMYIsGlobal;
    // A flag held outside this method that decides how the run groups pays.
    options.groupPays = batchGroupPays;
    // The whole program waits for the run; "Διακοπή" alone answers.
    QProgressDialog modal(QStringLiteral("Παρακαλώ Περιμένετε..."), QStringLiteral("Διακοπή"), 0,
                          100, this);
    modal.setObjectName(QStringLiteral("dlgBatchProgress"));
    modal.setWindowTitle(caption_);
    // Application modal, so no other window takes input while the run holds the database.
    modal.setWindowModality(Qt::ApplicationModal);
    // Neither closes nor resets when the value reaches 100. Reset and hide happen explicitly after
    // the run.
    modal.setAutoClose(false);
    modal.setAutoReset(false);
    connect(&modal, &QProgressDialog::canceled, this, &frmTeachersPay::StopBatch);
    // Within a group only what runs no event loop: the group's transaction is open.
    options.progress = [this](int percent) {
        ProgBarBatch->setValue(percent);
        if (batchProgressed)
            batchProgressed(percent);
        // Returning false asks the run to stop. StopBatch, wired to both stop controls, sets
        // stopRequested_.
        return !stopRequested_;
    };
    options.betweenGroups = [this, &modal] {
        // Between groups the dialog catches up with the bar, and pending events run. That is when
        // a stop click arrives.
        modal.setValue(ProgBarBatch->value());
        QApplication::processEvents();
    };
    BatchResult result;
    SetBatchRunning(true);
    modal.show();
    try {
        shell::WaitCursor wait;
        result = RunPayBatch(context_.AppDatabase, pay::WorkingEngineContext(context_), masters,
                             &notices_, options);
    } catch (...) {
        result.failure = std::current_exception();
    }
    modal.reset();
    modal.hide();
    SetBatchRunning(false);
    // Rethrown only to show it. An exception of another type is shown as nothing, and the result
    // text still follows.
    if (result.failure) {
        try {
            std::rethrow_exception(result.failure);
        } catch (const std::exception &error) {
            shell::ShowException(messages_, caption_, kUpdateLocation, error);
        } catch (...) {
        }
    }
    const QString text = BatchResultText(context_.CurrentPayTermName, year, result);
    // A complete run with nothing skipped is told as information; anything else as a warning.
    if (result.Complete() && result.skipped == 0)
        messages_.Info(caption_, text);
    else
        messages_.Warning(caption_, text);
}

void frmTeachersPay::SetBatchRunning(bool running)
{
    batchRunning_ = running;
    if (running) {
        // A stop left over from an earlier run is cleared before this one starts.
        stopRequested_ = false;
        ProgBarBatch->setValue(0);
        sspProgress->setVisible(true);
        // Only "Διακοπή" answers while the run holds the database.
        for (QWidget *w : std::initializer_list<QWidget *>{cmdContinue, cmdExit, cmdBatchCompute,
                                                           panel_, panel_->Navigator()})
            w->setEnabled(false);
        // Lets the strip and the disabled controls paint before the run takes over the thread.
        QApplication::processEvents();
        return;
    }
    sspProgress->setVisible(false);
    panel_->setEnabled(true);
    panel_->Navigator()->setEnabled(true);
    // Back to list mode first, then rights, which may disable commands the mode enabled.
    SetPayCommands(kListMode);
    ApplyPayRights();
}

} // namespace paywindow
