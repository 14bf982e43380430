/*
 * Dialog where a clerk picks a payroll bank, file type, pay period, employees and pay date, then
 * prints a control list or covering letter or writes the bank's file. Setting any of the four
 * lists, by click or by SelectPosition, runs that list's rule, which shows the frames the bank
 * needs and, through PayDateRule, enables the buttons only for a pay date from today on. Printing
 * and creating both build the pay SELECT through BuildBankSql, which also stores the condition in
 * the working context that the later checks read. Creation checks the bank's own inputs, builds a
 * BankFileCall and hands it to a writer made by the writer factory, inside a progress window.
 */
#include "files/bank/frm_teachers_tools_bank.h"

#include "common/texts.h"
#include "files/common/run_progress.h"
#include "files/common/tool_widgets.h"
#include "pay/engine/pay_terms.h"
#include "platform/files/files.h"
#include "shell/authored_texts.h"
#include "shell/context/wait_cursor.h"
#include "shell/context/working_context.h"
#include "shell/controls/date_box.h"
#include "shell/controls/list_helpers.h"
#include "shell/controls/locale_inputs.h"
#include "shell/controls/named_widget.h"
#include "shell/controls/run_progress.h"
#include "shell/main_window.h"
#include "shell/messages/guard.h"
#include "shell/messages/message_service.h"
#include "shell/window_coordination.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QResizeEvent>
#include <QSizePolicy>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>

namespace bank {

namespace {

// Used as the window title, which later messages and the create run take as their caption.
const QString kBankCaption = QStringLiteral("Αρχείο Τράπεζας");
// Joined to the Piraeus and Alpha information text and to the question asked before an old-format
// file is made.
const QString kT16 = QStringLiteral(
    "Από την 1.2.2016 τα αρχεία μεταφορών πιστώσεων και αμέσων χρεώσεων που θα αποστέλλετε στην "
    "Τράπεζα θα πρέπει να είναι [τύπου XML] σύμφωνα με το πρότυπο SEPA ISO 20022");
// Keys handed to shell::WebAddress; a link label shows, and opens, only when the address found is
// a web address.
const QString kConversionToolKey = QStringLiteral("AlphaConversionTool");
const QString kConversionGuideKey = QStringLiteral("AlphaConversionGuide");
// Bank codes as the bank list carries them in its item data; codes 2 and 4 appear as bare numbers
// in cmdCreateDisk_Click.
constexpr std::int64_t kAlphaCode = 5;
constexpr std::int64_t kPiraeusCode = 3;
constexpr std::int64_t kNational = 7;
constexpr std::int64_t kGeniki = 1;
constexpr std::int64_t kEmporiki = 6;

using filetools::BoldFrame;
using filetools::Plain;
using filetools::PlainButton;
using filetools::PlainLabel;
using filetools::SetTextColour;

// Why the covering letter and the file wait: no pay date yet, or one before today (%1 the date
// typed, %2 today's).
const QString kNoPayDateNote =
    QStringLiteral("Η \"Δημιουργία Αρχείου\" και η \"Εκτύπωση Διαβιβαστικού\" "
                   "ενεργοποιούνται μόλις συμπληρώσετε την Ημ/νία Πληρωμής.");
// %1 is the text typed in the date box and %2 today's date as the box writes it.
const QString kPastPayDateNote =
    QStringLiteral("Η Ημ/νία Πληρωμής %1 είναι προγενέστερη της σημερινής (%2). "
                   "Συμπληρώστε τη σημερινή ή μεταγενέστερη ημερομηνία για να "
                   "ενεργοποιηθεί η \"Δημιουργία Αρχείου\".");

// A wrapped note that keeps the height of the longest text it may show, at any width and also
// while hidden: what it says never moves the buttons below it.
class RoomyNote : public QLabel {
public:
    // The texts are every note the label may show; the size policy keeps the label's room while it
    // is hidden, so showing or hiding it moves nothing.
    explicit RoomyNote(QStringList texts) : texts_(std::move(texts))
    {
        setWordWrap(true);
        QSizePolicy policy = sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        setSizePolicy(policy);
        probe_.setWordWrap(true);
    }

    // The label's own height is compared with the probe's height for each listed text at the same
    // width, and the largest wins: when the current text fits one line but the longest note wraps
    // to three at this width, three lines' height is returned.
    int heightForWidth(int width) const override
    {
        int height = QLabel::heightForWidth(width);
        // The probe takes the label's font and margins first, so its measured heights match what
        // the label would need.
        probe_.setFont(font());
        probe_.setContentsMargins(contentsMargins());
        for (const QString &text : texts_) {
            probe_.setText(text);
            height = std::max(height, probe_.heightForWidth(width));
        }
        return height;
    }

private:
    QStringList texts_;
    // Mutable because heightForWidth is const yet sets the probe's text, font and margins to
    // measure.
    mutable QLabel probe_;
};

QComboBox *BankCombo(const char *name)
{
    // Every list of the dialog is made by this one helper, at width 200.
    return filetools::PlainCombo(name, 200);
}

} // namespace

// The clock starts as the system clock and the writer factory as the program's; SetClock can
// replace the clock later.
frmTeachersTools_Bank::frmTeachersTools_Bank(shell::WorkingContext &context,
                                             shell::MessageService &messages,
                                             shell::frmMdi *mainWindow, QWidget *parent)
    : QDialog(parent), context_(context), messages_(messages), notices_(messages),
      mainWindow_(mainWindow), clock_(files::SystemClock()), writers_(ProgramBankWriters())
{
    setObjectName(QStringLiteral("frmTeachersTools_Bank"));
    setWindowTitle(kBankCaption);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    // The controls must exist before wiring and before Load fills them; Load runs last, under the
    // name "Form_Load".
    BuildControls();
    // Centred on the main window; as it grows with the frames a bank and file type show, it stays
    // inside it.
    shell::KeepInArea(*this, shell::Opening::OnOwner);
    shell::SetLocaleFormats(*this, context_);
    Wire();
    shell::Guarded(messages_, *this, "Form_Load", [this] { Load(); });
}

void frmTeachersTools_Bank::SetClock(files::Clock clock)
{
    // Today may change with the clock, so the pay-date rule runs again to enable or grey the
    // buttons against it.
    clock_ = std::move(clock);
    PayDateRule();
}

// --- Controls -----------------------------------------------------------------------------

void frmTeachersTools_Bank::BuildControls()
{
    // With a fixed-size constraint the dialog resizes itself whenever the bank's frames are shown
    // or hidden.
    auto *main = new QVBoxLayout(this);
    // Close rows: with Alpha Bank's notes shown the tool must still fit a screen of 768 lines.
    main->setContentsMargins(6, 6, 6, 6);
    main->setSpacing(3);
    main->addWidget(BuildBankRow());
    main->addWidget(BuildInfoFrame());
    main->addWidget(BuildPeriodFrame());
    main->addWidget(BuildEmployeesFrame());
    main->addWidget(BuildCoverFrame());
    main->addWidget(BuildDateRow());
    main->addWidget(BuildBottomRow());
    main->setSizeConstraint(QLayout::SetFixedSize);
    setMinimumWidth(760);
    // The two list panels are made after the main layout, with the dialog as their parent.
    BuildPanels();
}

QWidget *frmTeachersTools_Bank::BuildBankRow()
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    cmbBankCode = BankCombo("cmbBankCode");
    lbBankFileType = PlainLabel("lbBankFileType", QStringLiteral("Τύπος Αρχείου"));
    cmbBankFileType = BankCombo("cmbBankFileType");
    layout->addWidget(PlainLabel("Label1", QStringLiteral("Επιλογή Τράπεζας")));
    layout->addWidget(cmbBankCode);
    layout->addSpacing(12);
    layout->addWidget(lbBankFileType);
    layout->addWidget(cmbBankFileType);
    layout->addStretch();
    return row;
}

QWidget *frmTeachersTools_Bank::BuildInfoFrame()
{
    // A pale yellow frame, hidden until Piraeus or Alpha is chosen; it holds the red notice and
    // the two link labels.
    fcXMLInfo = shell::Named(new QFrame, "fcXMLInfo");
    fcXMLInfo->setAutoFillBackground(true);
    QPalette light = fcXMLInfo->palette();
    light.setColor(QPalette::Window, QColor(255, 255, 225));
    fcXMLInfo->setPalette(light);
    auto *column = new QVBoxLayout(fcXMLInfo);
    lbXMLInfo = PlainLabel("lbXMLInfo", QString(), true);
    SetTextColour(lbXMLInfo, Qt::red);
    column->addWidget(lbXMLInfo);
    // Link labels react through the dialog's eventFilter, which opens the address on a mouse
    // release over them.
    const auto link = [this](const char *name, const QString &text, const QString &tip) {
        QLabel *label = PlainLabel(name, text);
        QFont underlined = label->font();
        underlined.setUnderline(true);
        label->setFont(underlined);
        SetTextColour(label, Qt::blue);
        label->setCursor(Qt::PointingHandCursor);
        label->setToolTip(tip);
        label->installEventFilter(this);
        return label;
    };
    lbLinkToBank = link("lbLinkToBank", QStringLiteral("Εργαλείο Μετατροπής Αρχείου"),
                        QStringLiteral("κάντε κλικ, για να μεταφερθείτε στην ιστοσελίδα της "
                                       "Τράπεζας και να μετατρέψετε το αρχείο σας στην νέα μορφή "
                                       "XML"));
    lbXMLConversionInfo = link(
        "lbXMLConversionInfo", QStringLiteral("Οδηγίες χρήσεως του Εργαλείου Μετατροπής Αρχείων"),
        QStringLiteral("κάντε κλικ, για να μεταφερθείτε στην ιστοσελίδα με τις οδηγίες για την "
                       "μετατροπή του Αρχείου."));
    auto *links = new QHBoxLayout;
    links->addWidget(lbLinkToBank);
    links->addSpacing(24);
    links->addWidget(lbXMLConversionInfo);
    links->addStretch();
    column->addLayout(links);
    fcXMLInfo->hide();
    return fcXMLInfo;
}

QWidget *frmTeachersTools_Bank::BuildPeriodFrame()
{
    QGroupBox *frame =
        BoldFrame("Frame1", QStringLiteral("Παρακαλώ επιλέξτε τη Μισθολογική Περίοδο "));
    auto *grid = new QGridLayout(frame);
    cmbPayTerm = BankCombo("cmbPayTerm");
    mhYear = Plain(shell::Named(new shell::NumberInput, "mhYear"));
    // The year is typed and shown as a whole number.
    mhYear->SetFormat(QStringLiteral("0"));
    mhYear->SetDisplayFormat(QStringLiteral("0"));
    mhYear->setFixedWidth(64);
    lbPayMonths = PlainLabel("lbPayMonths", QStringLiteral("Μήνας"));
    cmbPayMonths = BankCombo("cmbPayMonths");
    cmbViewExtra = BankCombo("cmbViewExtra");
    cmbViewExtra->setMinimumWidth(80);
    grid->addWidget(PlainLabel("lbPayTermFrom", QStringLiteral("Περίοδος / Έτος")), 0, 0);
    grid->addWidget(cmbPayTerm, 0, 1);
    grid->addWidget(mhYear, 0, 2);
    grid->addWidget(lbPayMonths, 0, 3);
    grid->addWidget(cmbPayMonths, 0, 4);
    grid->addWidget(
        PlainLabel("lbViewExtra", QStringLiteral("Να Υπολογιστούν και οι Έξτρα Αμοιβές")), 1, 0, 1,
        2);
    grid->addWidget(cmbViewExtra, 1, 2);
    grid->setColumnStretch(5, 1);
    // The month list shows only for a pay term after December.
    lbPayMonths->hide();
    cmbPayMonths->hide();
    return frame;
}

QWidget *frmTeachersTools_Bank::BuildEmployeesFrame()
{
    QGroupBox *frame = BoldFrame("Frame4", QStringLiteral("Επιλογή Εργαζομένων"));
    auto *row = new QHBoxLayout(frame);
    row->addWidget(
        PlainLabel("Label12",
                   QStringLiteral("Σε περίπτωση που δεν θέλετε να συμπεριλάβετε όλους τους "
                                  "Εργαζομένους στη δισκέτα, απο το κουμπί Εργαζόμενοι επιλέξτε "
                                  "τους Εργαζομένους που θέλετε να εκτυπωθούν."),
                   true),
        1);
    auto *buttons = new QVBoxLayout;
    cmdCategories = PlainButton("cmdCategories", QStringLiteral("Κατηγορίες"));
    cmdTeachers = PlainButton("cmdTeachers", QStringLiteral("Εργαζόμενοι"));
    chkOrder =
        Plain(shell::Named(new QCheckBox(QStringLiteral("Ταξινόμηση ανα μητρώο")), "chkOrder"));
    buttons->addWidget(cmdCategories);
    buttons->addWidget(cmdTeachers);
    buttons->addWidget(chkOrder);
    row->addLayout(buttons);
    return frame;
}

QWidget *frmTeachersTools_Bank::BuildCoverFrame()
{
    QGroupBox *frame = BoldFrame("Frame2", QStringLiteral("Διαβιβαστικό Έντυπο"));
    auto *column = new QVBoxLayout(frame);
    column->addWidget(PlainLabel(
        "Label2",
        QStringLiteral("Κατά την προσέλευση του στη Τράπεζα, ο εργοδότης υποβάλει μαζί με το "
                       "μαγνητικό μέσο μία εκτύπωση ενός Διαβιβαστικού εντύπου."),
        true));
    column->addWidget(PlainLabel(
        "Label3",
        QStringLiteral("       Πρίν κάνετε \"Δημιουργία Αρχείου\" θα πρέπει να εκτυπώσετε το "
                       "(\"Έλεγχος περιεχομένων δισκέτας\") για να κάνετε ένα τελευταίο έλεγχο "
                       "της ορθότητας των δεδομένων. Τέλος, αφού επιβεβαιώσετε ότι όλα είναι "
                       "σωστά τότε θα εκτυπώσετε το (\"Διαβιβαστικό\") και θα το υποβάλετε μαζί "
                       "με το Αρχείο που θα δημιουργήσετε."),
        true));
    cmdShow_1 = PlainButton("cmdShow_1", QStringLiteral("Έλεγχος περιεχομένων Αρχείου"));
    cmdShow_0 = PlainButton("cmdShow_0", QStringLiteral("Εκτύπωση Διαβιβαστικού"));
    // The covering letter starts greyed; PayDateRule or the National Bank branch of the bank rule
    // enables it.
    cmdShow_0->setEnabled(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdShow_1);
    buttons->addWidget(cmdShow_0);
    column->addLayout(buttons);
    return frame;
}

QWidget *frmTeachersTools_Bank::BuildDateRow()
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);

    fcPayDate = BoldFrame("fcPayDate", QStringLiteral("Ημ/νία Πληρωμής"));
    auto *date = new QGridLayout(fcPayDate);
    mhPayDate = Plain(shell::Named(new shell::DateBox(context_), "mhPayDate"));
    mhPayDate->setInputMask(QStringLiteral("99/99/9999;_"));
    mhPayDate->setFixedWidth(110);
    date->addWidget(PlainLabel("lbPauseDate", QStringLiteral("Ημ/νία Πληρωμής")), 0, 0);
    date->addWidget(mhPayDate, 0, 1);
    date->addWidget(PlainLabel("lbPauseDescription",
                               QStringLiteral("Συμπληρώστε την Ημ/νία Πληρωμής. (Όχι προγενέστερη "
                                              "της σημερινής)"),
                               true),
                    1, 0, 1, 2);
    // Why the file cannot be made yet, while the date keeps its buttons grey.
    const QString someDate = mhPayDate->DateText(QDate(2000, 12, 31));
    lbPayDateNote = Plain(
        shell::Named(new RoomyNote({kNoPayDateNote, kPastPayDateNote.arg(someDate, someDate)}),
                     "lbPayDateNote"));
    SetTextColour(lbPayDateNote, Qt::red);
    lbPayDateNote->hide();
    date->addWidget(lbPayDateNote, 2, 0, 1, 2);
    layout->addWidget(fcPayDate, 1);

    fcDiskSerial = BoldFrame("fcDiskSerial", QStringLiteral("Α/Α Αρχείου"));
    auto *serial = new QGridLayout(fcDiskSerial);
    tbDiskSerial = Plain(shell::Named(new QLineEdit, "tbDiskSerial"));
    tbDiskSerial->setAlignment(Qt::AlignRight);
    // The serial text read here is checked later by IsFileSerial for Piraeus and by LeadingNumber
    // for Alpha.
    tbDiskSerial->setMaxLength(2);
    tbDiskSerial->setFixedWidth(48);
    serial->addWidget(PlainLabel("Label7", QStringLiteral("Παρακαλώ εισάγετε τον Α/Α Αρχείου")), 0,
                      0);
    serial->addWidget(tbDiskSerial, 0, 1);
    serial->addWidget(PlainLabel("LABEL20",
                                 QStringLiteral("Ο Α/Α Αρχείου περιέχει τιμή από το 1 έως το 999. "
                                                "Αν αποστείλετε 2ο αρχείο μέσα στην ημέρα ο "
                                                "αριθμός πρέπει να αυξηθεί"),
                                 true),
                      1, 0, 1, 2);
    layout->addWidget(fcDiskSerial, 1);

    fcFileName = BoldFrame("fcFileName", QStringLiteral("Όνομα Αρχείου"));
    auto *name = new QGridLayout(fcFileName);
    tbFileName = Plain(shell::Named(new QLineEdit, "tbFileName"));
    tbFileName->setAlignment(Qt::AlignRight);
    tbFileName->setFixedWidth(180);
    // The dialog filters this box's keys so that, for Geniki, only Latin letters can be typed.
    tbFileName->installEventFilter(this);
    lbFileName = PlainLabel("lbFileName", QStringLiteral("Οδηγίες Ονοματολογίας"), true);
    name->addWidget(tbFileName, 0, 0);
    name->addWidget(PlainLabel("Label5", QStringLiteral(".txt")), 0, 1);
    name->addWidget(lbFileName, 1, 0, 1, 3);
    name->setColumnStretch(2, 1);
    layout->addWidget(fcFileName, 1);

    // Date, serial and file-name frames stay hidden until a bank is chosen; the bank rule shows
    // the ones it needs.
    fcPayDate->hide();
    fcDiskSerial->hide();
    fcFileName->hide();
    return row;
}

QWidget *frmTeachersTools_Bank::BuildBottomRow()
{
    auto *row = new QWidget;
    auto *layout = new QGridLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    chkLockRecords = Plain(shell::Named(
        new QCheckBox(QStringLiteral("Να γίνει Προστασία των εγγραφών")), "chkLockRecords"));
    // Its state goes to the writer as lockRecords when a file is created.
    chkLockRecords->setToolTip(QStringLiteral(
        "Επιλέξτε αν επιθυμείτε να προστατευθούν οι εγγραφές που θα συμπεριληφθούν στο αρχείο. "
        "π.χ. αν θα θελήσετε να τροποποιήσετε αυτές τις εγγραφές στο μέλλον, θα σας ζητείται "
        "πάντα ο κωδικός supervisor"));
    SetTextColour(chkLockRecords, Qt::red);
    QLabel *note = PlainLabel("Label10_1",
                              QStringLiteral("Πριν κάνετε την 'Δημιουργία Αρχείου' θα πρέπει για "
                                             "όλους τους εργαζόμενους να έχετε συμπληρώσει τον "
                                             "Αριθμό Λογαριασμού Τραπέζης"),
                              true);
    cmdCreateDisk = PlainButton("cmdCreateDisk", QStringLiteral("Δημιουργία Αρχείου"));
    cmdCreateDisk->setEnabled(false);
    cmdExit = PlainButton("cmdExit", QStringLiteral("Επιστροφή"));
    layout->addWidget(note, 0, 0, 1, 3);
    layout->addWidget(chkLockRecords, 1, 0);
    layout->addWidget(cmdCreateDisk, 1, 1);
    layout->addWidget(cmdExit, 1, 2);
    layout->setColumnStretch(0, 1);
    return row;
}

void frmTeachersTools_Bank::BuildPanels()
{
    const filetools::ListPanel teachers = filetools::MakeListPanel(
        this,
        {"sspTeachers", "lstTeachers", "cmdSelectTeachers", "cmdClearTeachers", "cmdCloseTeachers"},
        QStringLiteral("Εργαζόμενοι"));
    sspTeachers = teachers.panel;
    lstTeachers = teachers.list;
    cmdSelectTeachers = teachers.selectAll;
    cmdClearTeachers = teachers.clear;
    cmdCloseTeachers = teachers.close;
    const filetools::ListPanel categories =
        filetools::MakeListPanel(this,
                                 {"sspCategories", "lstCategories", "cmdSelectCategories",
                                  "cmdClearCategories", "cmdCloseCategories"},
                                 QStringLiteral("Κατηγορίες"));
    sspCategories = categories.panel;
    lstCategories = categories.list;
    cmdSelectCategories = categories.selectAll;
    cmdClearCategories = categories.clear;
    cmdCloseCategories = categories.close;
    // Nothing of a closed panel takes the keys.
    sspTeachers->setEnabled(false);
    sspCategories->setEnabled(false);
}

void frmTeachersTools_Bank::Wire()
{
    // Only a user's pick emits activated; a change made in code goes through SelectPosition, which
    // runs the same rule itself.
    for (QComboBox *combo : {cmbBankCode, cmbBankFileType, cmbPayTerm, cmbViewExtra})
        connect(combo, &QComboBox::activated, this, [this, combo] {
            shell::Guarded(messages_, *this, "cmbList_Click",
                           [this, combo] { RunComboRule(combo); });
        });
    // Each change of the typed date re-checks the buttons; leaving the box moves an Alpha weekend
    // date.
    connect(mhPayDate, &QLineEdit::textChanged, this, [this] { PayDateRule(); });
    connect(mhPayDate, &shell::DateBox::focusLeft, this,
            &frmTeachersTools_Bank::mhPayDate_LostFocus);
    const auto click = [this](QPushButton *button, const char *location,
                              std::function<void()> handler) {
        shell::ConnectGuarded(button, &QAbstractButton::clicked, *this, messages_, location,
                              std::move(handler));
    };
    // Each handler runs under ConnectGuarded with its own location name.
    click(cmdCategories, "cmdCategories_Click", [this] { cmdCategories_Click(); });
    click(cmdCloseCategories, "cmdCloseCategories_Click", [this] { cmdCloseCategories_Click(); });
    click(cmdTeachers, "cmdTeachers_Click", [this] { cmdTeachers_Click(); });
    click(cmdCloseTeachers, "cmdCloseTeachers_Click", [this] { cmdCloseTeachers_Click(); });
    click(cmdShow_0, "cmdShow_Click", [this] { cmdShow_Click(0); });
    click(cmdShow_1, "cmdShow_Click", [this] { cmdShow_Click(1); });
    click(cmdCreateDisk, "cmdCreateDisk_Click", [this] { cmdCreateDisk_Click(); });
    connect(cmdExit, &QPushButton::clicked, this, &QDialog::reject);
    // The year box and the dialog itself go through eventFilter, where Alt shortcuts are taken on
    // key release.
    mhYear->installEventFilter(this);
    installEventFilter(this);
}

void frmTeachersTools_Bank::Load()
{
    if (mainWindow_)
        setWindowIcon(mainWindow_->windowIcon());
    // Filling the bank list and selecting position 0 runs the bank rule at once, so frames and
    // buttons match the first bank entry before the clerk acts.
    shell::FillBankCombo(*this);
    SelectPosition(cmbBankCode, 0);

    db::Database &database = context_.AppDatabase;
    cmbPayTerm->clear();
    // Terms are listed by Id with their Id as item data, which the term rule compares with
    // December.
    for (db::Recordset terms = database.Query(QStringLiteral("SELECT * from PayTerms Order By Id"));
         !terms.Eof(); terms.MoveNext())
        cmbPayTerm->addItem(terms.Field(QStringLiteral("PayTerm")).toString(),
                            static_cast<qlonglong>(terms.Field(QStringLiteral("Id")).toInt()));
    cmbPayMonths->clear();
    // The first entry carries 0 and means no month chosen; PayMonth and Remark skip it.
    cmbPayMonths->addItem(QStringLiteral("Παρακαλώ επιλέξτε Μήνα Εμφάνισης"), 0LL);
    for (db::Recordset months =
             database.Query(QStringLiteral("SELECT * from PayTerms where Id<=%1 Order By Id")
                                .arg(pay::terms::kDecember));
         !months.Eof(); months.MoveNext())
        cmbPayMonths->addItem(months.Field(QStringLiteral("PayTerm")).toString(),
                              static_cast<qlonglong>(months.Field(QStringLiteral("Id")).toInt()));
    cmbViewExtra->clear();
    // "Ναι" carries -1 and "Όχι" 0; this data is what ViewExtra returns and what the print button
    // puts in tool parameter 2.
    cmbViewExtra->addItem(QStringLiteral("Ναι"), -1);
    cmbViewExtra->addItem(QStringLiteral("Όχι"), 0);
    SelectPosition(cmbViewExtra, 0);

    lstCategories->clear();
    for (db::Recordset categories = database.Query(QStringLiteral(
             "SELECT Distinct TeachersCategory From TeachersMaster where TeachersCategory <> ' ' "
             "Order By TeachersCategory "));
         !categories.Eof(); categories.MoveNext()) {
        const QString category = categories.Field(0).toString();
        // The SELECT leaves out a single blank only; values of blanks of other lengths are dropped
        // here by trimming.
        if (!category.trimmed().isEmpty())
            filetools::AddCheckItem(lstCategories, category, category);
    }

    mhYear->SetValue(context_.WorkDate.year());
    // The term position is the work month less one, so a work date in March selects the third
    // term; the first twelve positions are taken as the months in order.
    SelectPosition(cmbPayTerm, context_.WorkDate.month() - 1);
}

// --- Setting a list runs its rule, as a click does ------------------------------------------

void frmTeachersTools_Bank::SelectPosition(QComboBox *combo, int position)
{
    // setCurrentIndex does not emit activated, so the rule is run here to act as a click would.
    combo->setCurrentIndex(position);
    RunComboRule(combo);
}

void frmTeachersTools_Bank::RunComboRule(QComboBox *combo)
{
    if (combo == cmbBankCode)
        cmbBankCode_Click();
    else if (combo == cmbBankFileType)
        cmbBankFileType_Click();
    else if (combo == cmbPayTerm)
        cmbPayTerm_Click();
    else if (combo == cmbViewExtra)
        cmbViewExtra_Click();
}

// --- Rules --------------------------------------------------------------------------------

std::int64_t frmTeachersTools_Bank::BankCode() const
{
    // With nothing selected the code is 0, which the bank rule treats as no bank.
    return cmbBankCode->currentIndex() < 0 ? 0 : cmbBankCode->currentData().toLongLong();
}

bool frmTeachersTools_Bank::LockRecords() const
{
    return chkLockRecords->isChecked();
}

void frmTeachersTools_Bank::ShowLinks(bool show)
{
    // An address the installation has not set (or that is not a web page) shows no link.
    lbLinkToBank->setVisible(show &&
                             filetools::IsWebAddress(shell::WebAddress(kConversionToolKey)));
    lbXMLConversionInfo->setVisible(
        show && filetools::IsWebAddress(shell::WebAddress(kConversionGuideKey)));
}

void frmTeachersTools_Bank::cmbBankCode_Click()
{
    // Every bank frame is hidden first and only the chosen bank's frames shown again, so nothing
    // of the bank chosen before stays on screen.
    const std::int64_t code = BankCode();
    fcXMLInfo->hide();
    // The pay date shows for any real choice; code 0 and National Bank hide it again below.
    if (cmbBankCode->currentIndex() > 0)
        fcPayDate->show();
    fcFileName->hide();
    fcDiskSerial->hide();
    lbBankFileType->hide();
    cmbBankFileType->hide();
    ShowLinks(code == kAlphaCode);
    switch (code) {
    case 0:
        fcPayDate->hide();
        cmdShow_0->setEnabled(false);
        cmdCreateDisk->setEnabled(false);
        ExplainDisabled(QStringLiteral("Επιλέξτε πρώτα την Τράπεζα Μισθοδοσίας."));
        break;
    case kGeniki:
        fcFileName->show();
        lbFileName->setText(
            QStringLiteral("Παρακαλώ εισάγετε το όνομα με το οποίο θα δημιουργηθεί το αρχείο για "
                           "την Τράπεζα. Το Όνομα του Αρχείου πρέπει να περιέχει την Επωνυμία της "
                           "Εταιρίας σας με ΛΑΤΙΝΙΚΟΥΣ χαρακτήρες."));
        tbFileName->setMaxLength(20);
        break;
    case kPiraeusCode:
    case kAlphaCode:
        // Alpha's serial frame shown here is hidden again by FillBankFileTypes, whose first file
        // type is not Alpha's SEPA type 3.
        fcDiskSerial->show();
        lbBankFileType->show();
        cmbBankFileType->show();
        fcXMLInfo->show();
        break;
    case kEmporiki:
        fcFileName->show();
        lbFileName->setText(QStringLiteral("[Μήκος ονόματος=8]\r\n"
                                           "χαρακτήρες 1-3: Ο κωδικός πελάτη\r\n"
                                           "χαρακτήρες 4-7: μήνας-έτος (πχ 0305=Μάρτιος 2005)\r\n"
                                           "χαρακτήρας 8: Τύπος Μισθοδοσίας. (πχ 1=τακτική)"));
        tbFileName->setMaxLength(8);
        break;
    case kNational:
        // National Bank needs no pay date, so both buttons are enabled at once and the note is
        // cleared.
        fcPayDate->hide();
        cmdShow_0->setEnabled(true);
        cmdCreateDisk->setEnabled(true);
        ExplainDisabled(QString());
        break;
    default:
        break;
    }
    // A bank that needs a pay date must not keep the buttons of the bank chosen before.
    if (code != 0 && code != kNational)
        PayDateRule();
    // Alpha's notice text is set by the file-type rule instead, as it depends on the type chosen.
    if (code == kPiraeusCode)
        lbXMLInfo->setText(QStringLiteral("Σημαντική ενημέρωση: \r\n") + kT16 +
                           QStringLiteral("\r\n\r\nΠαρακαλώ επιλέξτε στον τύπο Αρχείου την νέα "
                                          "μορφή XML"));
    // Last, because refilling the types runs the file-type rule, which may hide the serial frame
    // and rewrite Alpha's notice.
    FillBankFileTypes();
}

void frmTeachersTools_Bank::FillBankFileTypes()
{
    cmbBankFileType->clear();
    // Each entry's data equals its position; cmdCreateDisk_Click reads the position as the file
    // type, 0 meaning none chosen.
    cmbBankFileType->addItem(QStringLiteral("- Επιλέξτε Τύπο Αρχείου Μισθοδοσίας -"), 0);
    if (BankCode() == kPiraeusCode) {
        cmbBankFileType->addItem(QStringLiteral("[Πειραιώς WebBanking]"), 1);
        cmbBankFileType->addItem(
            QStringLiteral("[Πειραιώς SEPA XML ISO 20022 File [* Νέος Τύπος]]"), 2);
    } else if (BankCode() == kAlphaCode) {
        cmbBankFileType->addItem(QStringLiteral("[Alpha Bank File Transfer]"), 1);
        cmbBankFileType->addItem(QStringLiteral("[Alpha Web Banking]"), 2);
        cmbBankFileType->addItem(QStringLiteral("[Alpha SEPA XML ISO 20022 File [* Νέος Τύπος]]"),
                                 3);
    }
    SelectPosition(cmbBankFileType, 0);
}

void frmTeachersTools_Bank::cmbBankFileType_Click()
{
    fcXMLInfo->hide();
    const std::int64_t code = BankCode();
    const int type = cmbBankFileType->currentIndex();
    // Piraeus keeps its notice text from the bank rule and only needs the frame shown; banks other
    // than Piraeus and Alpha leave the frame hidden.
    if (code == kPiraeusCode) {
        fcXMLInfo->show();
        return;
    }
    if (code != kAlphaCode)
        return;
    fcXMLInfo->show();
    // The Alpha file serial is asked only for the SEPA type, position 3.
    fcDiskSerial->setVisible(type == 3);
    QString text = QStringLiteral("Σημαντική ενημέρωση: \r\n") + kT16 + QStringLiteral("\r\n\r\n");
    if (type != 3)
        text += QStringLiteral("* Μόνο για τα αρχεία παλαιού τύπου [TXT]\r\nΑφού έχετε "
                               "δημιουργήσει το αρχείο από την Εφαρμογή (χρησιμοποιώντας την "
                               "παλαιά μορφή), κάντε κλικ στο [Εργαλείο Μετατροπής Αρχείου] για "
                               "να μεταφερθείτε στην ιστοσελίδα της Τράπεζας και να μετατρέψετε "
                               "το αρχείο σας στη [νέα μορφή XML]");
    lbXMLInfo->setText(text);
    // The conversion links show only for Alpha's TXT types, where the notice tells the clerk to
    // convert the file afterwards.
    ShowLinks(type != 3);
}

void frmTeachersTools_Bank::cmbPayTerm_Click()
{
    // A term up to December hides the month list and selects "Ναι" for extras; a later term shows
    // the month list at its placeholder and selects "Όχι".
    if (cmbPayTerm->currentData().toLongLong() <= pay::terms::kDecember) {
        lbPayMonths->hide();
        cmbPayMonths->hide();
        SelectPosition(cmbViewExtra, 0);
        return;
    }
    lbPayMonths->show();
    cmbPayMonths->show();
    cmbPayMonths->setCurrentIndex(0);
    SelectPosition(cmbViewExtra, 1);
}

void frmTeachersTools_Bank::cmbViewExtra_Click()
{
    // Only the months can take the extra pays with them.
    if (cmbPayTerm->currentIndex() > 11 && cmbViewExtra->currentIndex() != 1)
        cmbViewExtra->setCurrentIndex(1);
}

void frmTeachersTools_Bank::PayDateRule()
{
    // Returns until the date box, the cover button and the note all exist.
    if (!mhPayDate || !cmdShow_0 || !lbPayDateNote)
        return;
    const std::optional<QDate> date = mhPayDate->Date();
    const QDate today = clock_().date();
    // Valid only for a real date not before the clock's today: yesterday greys both buttons with
    // the past-date note, today enables them and clears the note, and an empty or partial box
    // gives the no-date note.
    const bool valid = date && date->isValid() && *date >= today;
    cmdShow_0->setEnabled(valid);
    cmdCreateDisk->setEnabled(valid);
    QString note;
    if (!date || !date->isValid())
        note = kNoPayDateNote;
    else if (!valid)
        note = kPastPayDateNote.arg(mhPayDate->text(), mhPayDate->DateText(today));
    ExplainDisabled(note);
}

void frmTeachersTools_Bank::ExplainDisabled(const QString &note)
{
    lbPayDateNote->setText(note);
    // An empty note hides the label and, below, clears both tooltips.
    lbPayDateNote->setVisible(!note.isEmpty());
    // A grey button tells why when the pointer rests on it.
    cmdShow_0->setToolTip(note);
    cmdCreateDisk->setToolTip(note);
}

void frmTeachersTools_Bank::mhPayDate_LostFocus()
{
    const std::optional<QDate> date = mhPayDate->Date();
    // Only Alpha moves the date, and only a complete, real date.
    if (!date || !date->isValid() || BankCode() != kAlphaCode)
        return;
    // Alpha pays on working days: a weekend date moves to the Monday after it.
    QDate moved = *date;
    // Sunday adds one day and Saturday two, so both land on the Monday after.
    if (date->dayOfWeek() == Qt::Sunday)
        moved = date->addDays(1);
    else if (date->dayOfWeek() == Qt::Saturday)
        moved = date->addDays(2);
    if (moved != *date)
        mhPayDate->SetDate(moved);
}

void frmTeachersTools_Bank::OpenLink(const QString &key)
{
    const QString address = shell::WebAddress(key);
    // The address is checked before the trimmed form is opened.
    if (filetools::IsWebAddress(address))
        QDesktopServices::openUrl(QUrl(address.trimmed()));
}

// --- The SELECT -----------------------------------------------------------------------------

BankChoices frmTeachersTools_Bank::Choices() const
{
    BankChoices c;
    c.companyId = context_.CurrentCompanyId;
    // Only checked categories are taken; none checked leaves the list empty.
    for (int i = 0; i < lstCategories->count(); ++i)
        if (lstCategories->item(i)->checkState() == Qt::Checked)
            c.categories << lstCategories->item(i)->text();
    c.payTerm = cmbPayTerm->currentData().toLongLong();
    // An empty year box gives year 0.
    c.year = static_cast<std::int64_t>(mhYear->Value().value_or(0));
    c.viewExtraPosition = cmbViewExtra->currentIndex();
    c.payMonthPosition = cmbPayMonths->currentIndex();
    c.employeeIds = filetools::CheckedIds(*lstTeachers);
    c.bankPosition = cmbBankCode->currentIndex();
    c.bankCode = BankCode();
    return c;
}

QString frmTeachersTools_Bank::BuildBankSql(bool PaysMode, const QString &OrderPrefix)
{
    // Besides returning the SQL this stores the condition in the working context, which
    // AnyBankPays and the tax-number check read later, so it must run before them.
    return bank::BuildBankSql(Choices(), PaysMode, OrderPrefix, &context_.LastReportCondition);
}

std::int32_t frmTeachersTools_Bank::ViewExtra() const
{
    return cmbViewExtra->currentData().toInt();
}

std::optional<std::int32_t> frmTeachersTools_Bank::PayMonth() const
{
    // The placeholder, or no selection, gives no month.
    if (cmbPayMonths->currentIndex() <= 0)
        return std::nullopt;
    return cmbPayMonths->currentData().toInt();
}

// --- Panels ---------------------------------------------------------------------------------

void frmTeachersTools_Bank::cmdCategories_Click()
{
    // A subset chosen before may hold employees outside the categories: it goes.
    lstTeachers->clear();
    // The employee button loses its bold because the chosen employees were cleared above.
    filetools::SetBold(cmdTeachers, false);
    SetCategoriesPanel(false);
    lstCategories->setFocus();
}

void frmTeachersTools_Bank::cmdCloseCategories_Click()
{
    filetools::MarkChosenSubset(*cmdCategories, *lstCategories);
    SetCategoriesPanel(true);
}

void frmTeachersTools_Bank::cmdTeachers_Click()
{
    // With "Ταξινόμηση ανα μητρώο" checked the employee list is ordered by RegNo first.
    const QString prefix = chkOrder->isChecked() ? QStringLiteral("RegNo,") : QString();
    // A subset chosen before is reopened as it stands, with no new query.
    if (filetools::ReopenChosenSubset(*cmdTeachers, *lstTeachers)) {
        SetEmployeePanel(false);
        return;
    }
    filetools::ClearChosenSubset(*cmdTeachers, *lstTeachers);
    std::vector<BankEmployeeItem> items;
    {
        // The wait cursor lasts only for the query, not for filling the list.
        shell::WaitCursor wait;
        items = BankEmployeeItems(context_.AppDatabase, BuildBankSql(false, prefix));
    }
    filetools::AddCheckItems(lstTeachers, items);
    // With no matching employees the panel stays closed and the clerk is told to change the
    // filters.
    if (lstTeachers->count() == 0) {
        messages_.Info(windowTitle(), QStringLiteral("Δεν υπάρχουν εγγραφές που να ικανοποιούν τα "
                                                     "φίλτρα! Παρακαλώ διορθώστε..."));
        return;
    }
    SetEmployeePanel(false);
}

void frmTeachersTools_Bank::cmdCloseTeachers_Click()
{
    filetools::MarkChosenSubset(*cmdTeachers, *lstTeachers);
    SetEmployeePanel(true);
}

void frmTeachersTools_Bank::SetEmployeePanel(bool hide)
{
    filetools::SetCoveringPanel(*sspTeachers, *cmdCloseTeachers, hide, lstTeachers);
}

void frmTeachersTools_Bank::SetCategoriesPanel(bool hide)
{
    filetools::SetCoveringPanel(*sspCategories, *cmdCloseCategories, hide);
}

// --- Print buttons --------------------------------------------------------------------------

void frmTeachersTools_Bank::cmdShow_Click(int index)
{
    // Nothing is printed while the employee panel is open.
    if (!sspTeachers->isHidden())
        return;
    context_.ToolParams[0] = cmbPayTerm->currentData().toLongLong();
    context_.ToolParams[1] = static_cast<qlonglong>(mhYear->Value().value_or(0));
    context_.ToolParams[2] = cmbViewExtra->currentData().toInt();
    // Tool parameter 3 is the month's data, 0 for the placeholder and also 0 with no selection.
    context_.ToolParams[3] =
        cmbPayMonths->currentIndex() < 0 ? 0LL : cmbPayMonths->currentData().toLongLong();
    context_.ToolParams[4] = static_cast<qlonglong>(BankCode());
    context_.BankToolSql = BuildBankSql(true, QString());
    // Index 0 is the covering letter, which also takes the bank code and, when one is typed, the
    // pay date; a box with no real date leaves the pay date stored before.
    if (index == 0) {
        context_.BankPrintCoverLetter = true;
        context_.BankToolBankCode = static_cast<std::int32_t>(BankCode());
        if (const std::optional<QDate> date = mhPayDate->Date(); date && date->isValid())
            context_.BankPayDate = *date;
    } else {
        context_.BankPrintCoverLetter = false;
    }
    if (mainWindow_)
        reports::ShowRptBank(*mainWindow_, this, this);
}

// --- The file ---------------------------------------------------------------------------------

namespace {
const QString kCreateTitle = QStringLiteral("Δημιουργία Αρχείου Τραπέζης");
const QString kNoSerialText =
    QStringLiteral("Δεν έχετε συμπληρώσει τον Α/Α Αρχείου. Παρακαλώ διορθώστε");
const QString kNoFileTypeText = QStringLiteral("Πρέπει να επιλέξετε τον [Τύπο Αρχείου].");
const QString kNoFileNameText = QStringLiteral("Πρέπει να συμπληρώσετε το 'Όνομα Αρχείου'.");
} // namespace

void frmTeachersTools_Bank::CreateInformation(const QString &text)
{
    // Notices about creation carry the create title, not the window title.
    messages_.Info(kCreateTitle, text);
}

bool frmTeachersTools_Bank::CreateRefused(const QString &text, QWidget *focus)
{
    // A box with no title of its own carries the program's.
    messages_.Warning(context_.AppTitle, text);
    // The widget to correct gets the focus after the warning; callers pass null when there is none
    // to show.
    if (focus)
        focus->setFocus();
    // Always false, so callers can refuse and return in one statement.
    return false;
}

bool frmTeachersTools_Bank::OldFormatConfirmed(const QString &format)
{
    const QString text = QStringLiteral("Προσοχή! Έχετε επιλέξει δημιουργία Aρχείου ") + format +
                         QStringLiteral("\r\n\r\n") + kT16 +
                         QStringLiteral("\r\n\r\nΈισαστε σίγουροι για την δημιουργία αρχείου "
                                        "παλαιάς μορφής ") +
                         format + QStringLiteral(";");
    // "No" is the default answer; only "Yes" lets the old-format file go ahead.
    return messages_.Show({shell::MessageIcon::Question, shell::MessageButtons::YesNo,
                           windowTitle(), text, shell::Answer::No}) == shell::Answer::Yes;
}

RemarkParts frmTeachersTools_Bank::Remark() const
{
    RemarkParts parts;
    parts.payTerm = cmbPayTerm->currentText();
    parts.year = QString::number(static_cast<long long>(mhYear->Value().value_or(0)));
    // A month left in the hidden list from an earlier term is no choice of the clerk's.
    if (!cmbPayMonths->isHidden() && cmbPayMonths->currentIndex() > 0)
        parts.displayMonth = cmbPayMonths->currentText();
    return parts;
}

void frmTeachersTools_Bank::cmdCreateDisk_Click()
{
    // Nothing is created while the employee panel is open.
    if (!sspTeachers->isHidden())
        return;
    const std::int64_t code = BankCode();
    // The SQL is built first, since it also stores the condition AnyBankPays reads.
    context_.BankToolSql = BuildBankSql(true, QString());
    // Only whether a pay is chosen, read unsorted and let go before any box: what goes into the
    // file, and its checks, come from the writer's one read.
    if (!AnyBankPays(context_.AppDatabase, context_.LastReportCondition)) {
        CreateInformation(NoBankPaysText());
        return;
    }
    db::Recordset bankRow = context_.AppDatabase.Query(
        QStringLiteral("Select CompanyBank.*, Companies.Company , Companies.TaxNo from "
                       "CompanyBank  Inner Join Companies On Companies.Id = "
                       "CompanyBank.CompanyId Where CompanyId = ? And BankCode = ?"),
        {static_cast<long long>(context_.CurrentCompanyId), static_cast<long long>(code)});
    // Without the company's stored data for this bank no file is made.
    if (bankRow.Eof()) {
        CreateInformation(QStringLiteral("Δεν υπάρχουν καταχωρημένα τα στοιχεία της Τράπεζας "
                                         "στην Εταιρία. Παρακαλώ διορθώστε"));
        return;
    }
    const std::optional<QDate> payDate = mhPayDate->Date();
    // Here tool parameter 0 holds the pay date, null without one, where the print button puts the
    // pay term.
    context_.ToolParams[0] = payDate && payDate->isValid() ? QVariant(*payDate) : QVariant();

    const RemarkParts parts = Remark();
    // The next serial is the highest UniqueNum of all companies plus one, 1 when none is stored:
    // with 41 stored, Eurobank's name becomes "F0000042".
    const auto nextSerial = [this] {
        const db::Value highest = context_.AppDatabase.Scalar(
            QStringLiteral("Select MAX(UniqueNum) as wmax From Companies"));
        return (highest.isNull() ? 0 : highest.toInt()) + 1;
    };
    BankFileCall call;
    const int type = cmbBankFileType->currentIndex();
    switch (code) {
    case kGeniki: {
        call.fileName = tbFileName->text().trimmed();
        if (call.fileName.isEmpty())
            return void(CreateRefused(kNoFileNameText, tbFileName));
        // Tool parameter 1 gets the working day the helper gives for the pay date, null without
        // one.
        context_.ToolParams[1] = payDate ? QVariant(NextWorkingDay(*payDate)) : QVariant();
        call.kind = BankWriterKind::Geniki;
        break;
    }
    // Code 2 makes Eurobank's file.
    case 2:
        context_.ToolParams[2] = RemarkText(code, parts);
        call.fileName =
            QStringLiteral("F") + PadLeft(QString::number(nextSerial()), 7, QStringLiteral("0"));
        call.kind = BankWriterKind::Eurobank;
        break;
    case kPiraeusCode:
        // Stored before it is checked; the Piraeus header pads it to two characters with zeros, so
        // "7" is written "07".
        context_.ToolParams[3] = tbDiskSerial->text();
        if (!IsFileSerial(tbDiskSerial->text())) {
            CreateInformation(kNoSerialText);
            return;
        }
        context_.ToolParams[2] = RemarkText(code, parts);
        // Position 0 is refused, 1 asks before making "BANK.TXT", and any other makes the SEPA
        // file with no name set here.
        if (type <= 0)
            return void(CreateRefused(kNoFileTypeText, cmbBankFileType));
        if (type == 1) {
            if (!OldFormatConfirmed(QStringLiteral("[τύπου txt]")))
                return;
            call.kind = BankWriterKind::Pireos;
            call.fileName = QStringLiteral("BANK.TXT");
        } else {
            call.kind = BankWriterKind::PireosSepa;
        }
        break;
    // Code 4 makes the Bank of Cyprus file "PAYROLL.TXT".
    case 4:
        context_.ToolParams[2] = RemarkText(code, parts);
        call.kind = BankWriterKind::Kiprou;
        call.fileName = QStringLiteral("PAYROLL.TXT");
        break;
    case kAlphaCode: {
        context_.ToolParams[2] = RemarkText(code, parts);
        const std::int64_t serial = LeadingNumber(tbDiskSerial->text());
        context_.ToolParams[3] = static_cast<qlonglong>(serial);
        // The serial is checked before the type, so a SEPA choice without a serial gets the serial
        // message.
        if (type == 3 && serial <= 0) {
            CreateInformation(kNoSerialText);
            return;
        }
        if (type <= 0)
            return void(CreateRefused(kNoFileTypeText, cmbBankFileType));
        if (type == 3) {
            call.kind = BankWriterKind::AlphaSepa;
            break;
        }
        if (!OldFormatConfirmed(QStringLiteral("[TXT]")))
            return;
        call.kind = BankWriterKind::Alpha;
        // After 999 the code's three digits start again at "000", as the bank reads them.
        call.pCode = PadLeft(QString::number(context_.WorkDate.year()), 2, QStringLiteral("0")) +
                     PadLeft(QString::number(nextSerial()), 3, QStringLiteral("0"));
        // The pay date as day, month and year, or what the helper gives for an empty date, is
        // handed on as pFileName with the type position as pFileType.
        call.pFileName = DateDDMMYYYY(db::Value(payDate.value_or(QDate())));
        call.pFileType = type;
        break;
    }
    case kEmporiki:
        context_.ToolParams[2] = RemarkText(code, parts);
        call.fileName = tbFileName->text().trimmed();
        if (call.fileName.isEmpty())
            return void(CreateRefused(kNoFileNameText, tbFileName));
        call.fileName += QStringLiteral(".txt");
        call.kind = BankWriterKind::Emporiki;
        break;
    case kNational:
        context_.ToolParams[2] = RemarkText(code, parts);
        // The name joins the company's trimmed tax number, "_ΜΙΣΘΟΔΟΣΙΑ_" and the remark text
        // stored just above in tool parameter 2.
        call.fileName = bankRow.Field(QStringLiteral("TaxNo")).toString().trimmed() +
                        QStringLiteral("_ΜΙΣΘΟΔΟΣΙΑ_") + context_.ToolParams[2].toString() +
                        QStringLiteral(".csv");
        call.kind = BankWriterKind::Ethniki;
        break;
    default:
        // Any other bank code makes no file.
        return;
    }
    // A typed or stored name must stay a plain name inside the export folder.
    if (!call.fileName.isEmpty() && !files::IsSafeFileName(call.fileName))
        return void(CreateRefused(files::UnsafeFileNameText(call.fileName),
                                  fcFileName->isHidden() ? nullptr : tbFileName));
    RunWriter(std::move(call), bankRow);
}

void frmTeachersTools_Bank::RunWriter(BankFileCall call, db::Recordset &bankRow)
{
    // The progress window hands its reporter to the writer and shows whether the clerk stopped the
    // run.
    shell::RunProgress progress(this, QStringLiteral("Δημιουργία αρχείου Τράπεζας..."),
                                "bankProgress");

    BankWriterInputs &inputs = call.inputs;
    inputs.database = &context_.AppDatabase;
    inputs.toolParams = context_.ToolParams;
    inputs.lockRecords = LockRecords();
    inputs.exportFolder = exportFolder_;
    inputs.windowCaption = windowTitle();
    inputs.companyId = context_.CurrentCompanyId;
    inputs.workDate = context_.WorkDate;
    inputs.notices = &notices_;
    inputs.clock = clock_;
    inputs.progress = progress.Reporter();
    // Each employee is paid apart; a tax number of two employees stops the run. It is checked
    // in the writer's own read, so that the file and the check see the same pays.
    const auto shared = std::make_shared<std::optional<QString>>();
    inputs.checkPays = [this, shared, condition = context_.LastReportCondition] {
        *shared = SharedTaxNumberText(context_.AppDatabase, condition);
        // The check passes only when no shared tax number message was produced.
        return !*shared;
    };
    // With no writer factory, or none for this kind, nothing is written and no message appears.
    std::unique_ptr<BankFileWriter> writer = writers_ ? writers_(call.kind) : nullptr;
    if (!writer)
        return;
    try {
        // The pays are read once, forward only, from the SQL built at the start of the create
        // click.
        db::Recordset pays = context_.AppDatabase.QueryForward(context_.BankToolSql);
        writer->Main(call, pays, bankRow);
    } catch (const std::exception &error) {
        // The progress window closes before the exception is shown, so the message is not left
        // behind it.
        progress.Close();
        shell::ShowException(messages_, windowTitle(), objectName() + QStringLiteral("_Main"),
                             error);
        return;
    }
    progress.Close();
    // A shared tax number is reported in preference to the notice that the run was stopped.
    if (*shared)
        messages_.Warning(kCreateTitle, **shared);
    else if (progress.Stopped())
        messages_.Info(windowTitle(), filetools::RunStoppedText());
}

// --- Keys, links and closing ------------------------------------------------------------------

bool frmTeachersTools_Bank::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        // A release over either link label opens its address, if the installation has set a web
        // address for it.
        if (watched == lbLinkToBank)
            OpenLink(kConversionToolKey);
        else if (watched == lbXMLConversionInfo)
            OpenLink(kConversionGuideKey);
    }
    if (watched == tbFileName && event->type() == QEvent::KeyPress && BankCode() == kGeniki) {
        // The bank takes Latin letters only in the file name.
        auto *key = static_cast<QKeyEvent *>(event);
        const QString text = key->text();
        // Only a single ASCII letter counts; "7", a blank or a Greek letter is swallowed, while
        // Backspace and keys that give no text pass on.
        const bool letter =
            text.size() == 1 && ((text[0] >= QLatin1Char('A') && text[0] <= QLatin1Char('Z')) ||
                                 (text[0] >= QLatin1Char('a') && text[0] <= QLatin1Char('z')));
        const bool editing = key->key() == Qt::Key_Backspace || text.isEmpty();
        if (!letter && !editing)
            return true;
    }
    // An Alt shortcut on key release is handed to the main window's helper and, when taken, goes
    // no further.
    if (event->type() == QEvent::KeyRelease &&
        filetools::TakeAltShortcut(mainWindow_, *static_cast<QKeyEvent *>(event)))
        return true;
    return QDialog::eventFilter(watched, event);
}

void frmTeachersTools_Bank::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // Both covering panels are fitted again to the dialog's new size.
    filetools::FitCoveringPanel(*sspTeachers);
    filetools::FitCoveringPanel(*sspCategories);
}

void frmTeachersTools_Bank::reject()
{
    // While the employee panel shows, "Επιστροφή" and Esc leave the window open.
    if (!sspTeachers->isHidden()) {
        cmdCloseTeachers_Click();
        return;
    }
    // The categories panel is closed next, through its close button's handler, before the dialog
    // itself is let go.
    if (!sspCategories->isHidden()) {
        cmdCloseCategories_Click();
        return;
    }
    QDialog::reject();
}

} // namespace bank
