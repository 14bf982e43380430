/*
 * Loads the settings shared by every workstation from the application database into five tabs, and
 * writes them back in one transaction. The tabs hold two grids of parameter rows, the receipt
 * text, the accountant fields, the payroll flags and the mail server. Load fills the controls and
 * keeps SettingsSnapshot of what they show. Save, Exit and any other close compare a fresh
 * snapshot with that one to tell whether anything changed. Save is allowed only with the first two
 * rights set. After the transaction it stores a changed SMTP password on its own, copies the
 * payroll flags into the working context and refreshes an open teachers window. busy_ and
 * closingByCode_ decide whether closeEvent asks or refuses.
 */
#include "maintenance/system_window.h"

#include "mail/smtp_settings.h"
#include "people/frm_teachers.h"
#include "platform/db/database.h"
#include "shell/context/wait_cursor.h"
#include "shell/context/working_context.h"
#include "shell/controls/array_grid.h"
#include "shell/controls/command_button.h"
#include "shell/controls/named_widget.h"
#include "shell/controls/twips.h"
#include "shell/main_window.h"
#include "shell/messages/message_service.h"
#include "shell/user_rights.h"
#include "shell/window_coordination.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <QShortcut>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace maintenance {

namespace {

// Used as the window's object name, which the rights lookup, the active-form name and the toolbar
// all take, so it must match the name the window is registered under.
const QString kSystemWindow = QStringLiteral("frmSystem");
// The step in use when a save fails is the one the exception message names: the first covers the
// rows of both grids, the second the other system values.
const QString kSaveListsStep = QStringLiteral("Αποθήκευση Παραμέτρων Συστήματος (1-2)");
const QString kSaveSystemStep = QStringLiteral("Αποθήκευση Παραμέτρων Συστήματος (3)");
const QString kCancelQuestionText = QStringLiteral("Ακύρωση εγγραφής! Είσαστε σίγουροι;");

// Caption and maximum length of one accountant box.
struct AccountantField {
    const char *label;
    int maxLength;
};
// Index i here is index i of SystemValues::accountant, so reordering entries moves values between
// boxes.
const AccountantField kAccountantBoxes[kAccountantFields] = {
    {"Έπώνυμο", 50}, {"Όνομα", 50},       {"Διεύθυνση", 50},          {"Α.Φ.Μ.", 10},
    {"Δ.Ο.Υ.", 50},  {"Κατ. Αδείας", 20}, {"Αρ. Μητρώου Αδείας", 20},
};

// A check box whose long caption wraps over lines of about `width` characters.
QString WrappedCaption(const QString &caption, int width)
{
    // Example with width 10 and "aaa bbb cccc dd": "bbb" fits at 3+1+3=7, "cccc" would reach 12
    // and starts a new line, "dd" fits at 4+1+2=7, giving "aaa bbb\ncccc dd".
    QString wrapped;
    int lineLength = 0;
    for (const QString &word : caption.split(QLatin1Char(' '))) {
        // A word that starts a line is never broken, so a word longer than width stands alone on
        // its line; an empty caption comes back empty.
        if (lineLength > 0 && lineLength + 1 + word.size() > width) {
            wrapped += QLatin1Char('\n');
            lineLength = 0;
        } else if (lineLength > 0) {
            wrapped += QLatin1Char(' ');
            ++lineLength;
        }
        wrapped += word;
        lineLength += int(word.size());
    }
    return wrapped;
}

// Names the box and caps its length; the box belongs to parent.
QLineEdit *TextBox(const char *name, int maxLength, QWidget *parent)
{
    auto *box = shell::Named(new QLineEdit(parent), name);
    box->setMaxLength(maxLength);
    return box;
}

QLineEdit *WholeNumberBox(const char *name, int highest, QWidget *parent)
{
    // The length cap is the digit count of highest, for example 5 for 32767, and the validator
    // keeps the number within 0 to highest.
    auto *box = TextBox(name, int(QString::number(highest).size()), parent);
    box->setValidator(new QIntValidator(0, highest, box));
    // Every such box is as wide as seven zeros plus 12 pixels, whatever its highest value.
    box->setFixedWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("0000000")) + 12);
    return box;
}

// Only labels that are enabled and disabled later get a name.
QLabel *BoxLabel(const QString &text, QWidget *parent, const char *name = nullptr)
{
    auto *label = new QLabel(text, parent);
    if (name != nullptr)
        label->setObjectName(QString::fromLatin1(name));
    return label;
}

} // namespace

frmSystem::frmSystem(shell::WorkingContext &context, shell::MessageService &messages,
                     shell::frmMdi &mdi, QWidget *parent)
    : QWidget(parent), context_(context), messages_(messages), mdi_(mdi)
{
    setObjectName(kSystemWindow);
    setWindowTitle(QStringLiteral("Παράμετροι Συστήματος"));
    setWindowIcon(mdi_.windowIcon());
    // The wait cursor lasts until the constructor returns, covering building and loading.
    shell::WaitCursor wait;
    BuildControls();
    LayOut();
    // Saving rewrites settings every workstation shares: it needs both the add and the edit right.
    rights_ = shell::GetUserRights(context_, kSystemWindow);
    // A rights string shorter than two characters leaves Save disabled.
    cmdSave->setEnabled(rights_.size() >= 2 && rights_[0] != QLatin1Char('f') &&
                        rights_[1] != QLatin1Char('f'));
    // Load needs the built controls, and its snapshot is taken from them.
    Load();
    // The window sees keys before its controls.
    installEventFilter(this);
    // Only children that exist now get the filter; controls added later would not.
    for (QWidget *child : findChildren<QWidget *>())
        child->installEventFilter(this);
}

frmSystem::~frmSystem() = default;

void frmSystem::BuildControls()
{
    // The tab widget's index order is relied on by the tabBarClicked handler below.
    ssNewEdit = shell::Named(new QTabWidget(this), "ssNewEdit");

    parameterRows_ = new shell::ArrayGridModel(4, 3, this);
    parameterRows_->SetColumns({{QStringLiteral("Id")},
                                {QStringLiteral("Ειδικότητα")},
                                {QStringLiteral("Επίπεδο μόρφωσης")},
                                {QStringLiteral("Τράπεζα")}});
    freeFieldRows_ = new shell::ArrayGridModel(2, 1, this);
    freeFieldRows_->SetColumns(
        {{QStringLiteral("Id")}, {QStringLiteral("Ελεύθερα Πεδία Εργαζομένων")}});
    // Both grids get the same row count, since row i of each belongs to the same stored parameter
    // row.
    for (shell::ArrayGridModel *model : {parameterRows_, freeFieldRows_}) {
        model->SetRowCount(kParameterRows);
        // The ids are the stored rows'; saving gives new ones.
        model->SetBeforeEdit([](int, int cell) { return cell > 0; });
    }
    // Created without a parent; addTab makes the tab widget their owner.
    tdbg1 = shell::Named(new QTableView, "tdbg1");
    tdbg2 = shell::Named(new QTableView, "tdbg2");
    shell::ShowArrayGrid(*tdbg1, *parameterRows_);
    shell::ShowArrayGrid(*tdbg2, *freeFieldRows_);
    // The text columns share the width beside the narrow Id column.
    for (QTableView *grid : {tdbg1, tdbg2}) {
        QHeaderView *header = grid->horizontalHeader();
        header->setSectionResizeMode(QHeaderView::Stretch);
        // Column 0 is made fixed after all columns are set to stretch, so only the text columns
        // share the rest.
        header->setSectionResizeMode(0, QHeaderView::Fixed);
        grid->setColumnWidth(0, shell::Px(600));
    }
    // Tabs 0 to 2 must stay in this order, because the click handler maps them to tdbg1, tdbg2 and
    // tbReceiptText.
    ssNewEdit->addTab(tdbg1, QStringLiteral("(1η)"));
    ssNewEdit->addTab(tdbg2, QStringLiteral("(2η)"));
    ssNewEdit->addTab(BuildTextsTab(), QStringLiteral("Κείμενα Εκτυπώσεων"));
    ssNewEdit->addTab(BuildPayrollTab(), QStringLiteral("Παράμετροι Μισθοδοσίας"));
    ssNewEdit->addTab(BuildMailTab(), QStringLiteral("Ρυθμίσεις Διακομιστή email"));

    cmdSave = shell::CommandButton(QStringLiteral("cmdSave"), QStringLiteral("Αποθήκευση"), this);
    cmdExit = shell::CommandButton(QStringLiteral("cmdExit"), QStringLiteral("Ακύρωση"), this);
    connect(cmdSave, &QPushButton::clicked, this, &frmSystem::SaveClicked);
    connect(cmdExit, &QPushButton::clicked, this, &frmSystem::ExitClicked);
    // Escape goes through ExitClicked, so unsaved changes are asked about as with the button; the
    // shortcut acts only while focus is inside this window.
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, &frmSystem::ExitClicked);
    // Six shortcuts, Page Up and Page Down each bare, with Alt and with Ctrl; each hands its key
    // and modifier to TabKeyPaging for the tab widget.
    for (const auto key : {Qt::Key_PageUp, Qt::Key_PageDown}) {
        for (const auto modifier : {Qt::NoModifier, Qt::AltModifier, Qt::ControlModifier}) {
            auto *paging = new QShortcut(QKeySequence(modifier | key), this);
            paging->setContext(Qt::WidgetWithChildrenShortcut);
            connect(paging, &QShortcut::activated, this, [this, key, modifier] {
                int code = key;
                shell::TabKeyPaging(code, modifier, *ssNewEdit);
            });
        }
    }
    // The index is -1 for a click beside the tabs; the payroll and mail tabs get no focus change.
    connect(ssNewEdit, &QTabWidget::tabBarClicked, this, [this](int tab) {
        QWidget *focus[] = {tdbg1, tdbg2, tbReceiptText};
        if (tab >= 0 && tab < 3)
            focus[tab]->setFocus();
    });
}

QWidget *frmSystem::BuildTextsTab()
{
    auto *tab = new QWidget;
    tbReceiptText = shell::Named(new QPlainTextEdit(tab), "tbReceiptText");
    // Lines are not wrapped, so long lines keep their length and scroll sideways.
    tbReceiptText->setLineWrapMode(QPlainTextEdit::NoWrap);
    tbReceiptText->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    tbReceiptText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    auto *frame =
        shell::Named(new QGroupBox(QStringLiteral("Στοιχεία Λογιστή"), tab), "fraAccountant");
    auto *boxes = new QFormLayout;
    // "#" separates the fields where they are stored.
    const QRegularExpression noHash(QStringLiteral("[^#]*"));
    for (int i = 0; i < kAccountantFields; ++i) {
        auto *box = new QLineEdit(frame);
        // Names run from tbAccountantText_0 upward in the order of kAccountantBoxes.
        box->setObjectName(QStringLiteral("tbAccountantText_%1").arg(i));
        box->setMaxLength(kAccountantBoxes[i].maxLength);
        box->setValidator(new QRegularExpressionValidator(noHash, box));
        tbAccountantText[i] = box;
        // The table's captions are UTF-8 literals, hence fromUtf8.
        boxes->addRow(QString::fromUtf8(kAccountantBoxes[i].label), box);
    }
    auto *note = new QLabel(QStringLiteral("Συμπληρώνοντας τα Στοιχεία Λογιστή έχετε την "
                                           "δυνατότητα να τα τυπώσετε στις Βεβαιώσεις Αποδοχών "
                                           "και στην Οριστική Δήλωση ΦΜΥ."),
                            frame);
    note->setWordWrap(true);
    note->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    auto *frameLayout = new QHBoxLayout(frame);
    // The fields take three parts of the frame's width and the note two.
    frameLayout->addLayout(boxes, 3);
    frameLayout->addWidget(note, 2);

    auto *layout = new QVBoxLayout(tab);
    layout->addWidget(BoxLabel(QStringLiteral("Κείμενο Αναλυτικών Αποδείξεων"), tab));
    layout->addWidget(tbReceiptText, 1);
    layout->addWidget(frame);
    return tab;
}

QWidget *frmSystem::BuildPayrollTab()
{
    auto *tab = new QWidget;
    // Characters per caption line for WrappedCaption.
    constexpr int kCaptionWidth = 80;
    chkCoverPackCode = shell::Named(
        new QCheckBox(
            WrappedCaption(QStringLiteral("Να γίνεται Ελεγχος των Κωδικών Πακέτων Κάλυψης ΙΚΑ και "
                                          "των ποσοστών τους κατά την Μισθοδοσία"),
                           kCaptionWidth),
            tab),
        "chkCoverPackCode");
    chkFMYIsGlobal = shell::Named(
        new QCheckBox(
            WrappedCaption(QStringLiteral("Ο Υπολογισμός του ΦΟΡΟΥ και της ΕΙΔ. ΕΙΣΦ. "
                                          "ΑΛΛΗΛΕΓΓΥΗΣ (βάση κλίμακας) θα γίνεται ΣΥΝΟΛΙΚΑ "
                                          "συνυπολογίζοντας για τον εργαζόμενο όλες τις αμοιβές "
                                          "του μήνα από άλλο Παράρτημα ή Σύμβαση ή Μισθολογική "
                                          "Περίοδο"),
                           kCaptionWidth),
            tab),
        "chkFMYIsGlobal");
    // Never shown; its value is kept like the others.
    chkIncludeSuspend = shell::Named(
        new QCheckBox(QStringLiteral("VIS=F Για τον υπολογισμό του Δώρου Πάσχα 2020 να "
                                     "λαμβάνονται υπόψη και οι αμοιβές της Μισθολογικής "
                                     "Περιόδου \"Αναστολή Σύμβασης\" [τύπου 18]."),
                      tab),
        "chkIncludeSuspend");
    // It is never added to the layout either, yet ShowValues, ShownValues, the snapshot and the
    // save all still carry its value.
    chkIncludeSuspend->setVisible(false);
    auto *layout = new QVBoxLayout(tab);
    layout->addWidget(chkCoverPackCode);
    layout->addSpacing(12);
    layout->addWidget(chkFMYIsGlobal);
    layout->addStretch(1);
    return tab;
}

QWidget *frmSystem::BuildMailTab()
{
    auto *tab = new QWidget;
    auto *frame = shell::Named(
        new QGroupBox(QStringLiteral("Παραμετροποίηση Ηλεκτρονικών Μηνυμάτων"), tab), "fraEmail");
    tbSMTPServer = TextBox("tbSMTPServer", 50, frame);
    // The port box's length follows the digits of kHighestPort; the timeout box takes 0 to 32767,
    // at most 5 digits.
    mhSMTPServerPort = WholeNumberBox("mhSMTPServerPort", kHighestPort, frame);
    mhSMTPConnectionTimeout = WholeNumberBox("mhSMTPConnectionTimeout", 32767, frame);
    cbSMTPServerAuthenticate = shell::Named(
        new QCheckBox(QStringLiteral("Ο SMTP Server απαιτεί πιστοποίηση σύνδεσης"), frame),
        "cbSMTPServerAuthenticate");
    tbSMTPServerUsername = TextBox("tbSMTPServerUsername", kSmtpUserNameLength, frame);
    tbSMTPServerPassword = TextBox("tbSMTPServerPassword", 20, frame);
    // The password is typed masked; ShownValues still reads its plain text.
    tbSMTPServerPassword->setEchoMode(QLineEdit::Password);
    tbemailFromDisplayName = TextBox("tbemailFromDisplayName", 50, frame);
    tbemailFrom = TextBox("tbemailFrom", 50, frame);
    cbemailSendCopies = shell::Named(
        new QCheckBox(WrappedCaption(QStringLiteral("Να γίνεται αποστολή αντιγράφων των ηλ. "
                                                    "μυνημάτων που εστάλησαν μέσω της εφαρμογής"),
                                     70),
                      frame),
        "cbemailSendCopies");
    tbemailBcc = TextBox("tbemailBcc", 50, frame);
    // These labels are members so that ApplyEnablingRules can disable them together with their
    // boxes.
    lbSMTPServerUsername = BoxLabel(QStringLiteral("Όνομα Χρήστη"), frame, "lbSMTPServerUsername");
    lbSMTPServerPassword = BoxLabel(QStringLiteral("Κωδικός"), frame, "lbSMTPServerPassword");
    lbemailBcc = BoxLabel(QStringLiteral("email Παραλήπτη Αντιγράφων"), frame, "lbemailBcc");

    auto *form = new QGridLayout(frame);
    int row = 0;
    // Each call puts a label in column 0 and its box in column 1 of the current row, then moves
    // row down by one.
    const auto addRow = [&](QLabel *label, QWidget *box) {
        form->addWidget(label, row, 0);
        form->addWidget(box, row++, 1);
    };
    addRow(BoxLabel(QStringLiteral("SMTP Server"), frame), tbSMTPServer);
    addRow(BoxLabel(QStringLiteral("Θύρα"), frame), mhSMTPServerPort);
    addRow(BoxLabel(QStringLiteral("Χρονικό Όριο Σύνδεσης (δευτερόλεπτα)"), frame),
           mhSMTPConnectionTimeout);
    // The check boxes span both columns and advance row themselves.
    form->addWidget(cbSMTPServerAuthenticate, row++, 0, 1, 2);
    addRow(lbSMTPServerUsername, tbSMTPServerUsername);
    addRow(lbSMTPServerPassword, tbSMTPServerPassword);
    addRow(BoxLabel(QStringLiteral("Αποστολέας"), frame), tbemailFromDisplayName);
    addRow(BoxLabel(QStringLiteral("email Αποστολέα"), frame), tbemailFrom);
    form->addWidget(cbemailSendCopies, row++, 0, 1, 2);
    addRow(lbemailBcc, tbemailBcc);
    form->setColumnStretch(1, 1);
    // The empty row after the last one takes the spare height, keeping the fields at the top.
    form->setRowStretch(row, 1);

    // clicked fires only on user action, not on setChecked, which is why ShowValues applies the
    // rules itself.
    connect(cbSMTPServerAuthenticate, &QCheckBox::clicked, this, &frmSystem::ApplyEnablingRules);
    connect(cbemailSendCopies, &QCheckBox::clicked, this, &frmSystem::ApplyEnablingRules);
    auto *layout = new QVBoxLayout(tab);
    layout->addWidget(frame);
    return tab;
}

void frmSystem::LayOut()
{
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdSave);
    buttons->addWidget(cmdExit);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(ssNewEdit, 1);
    layout->addLayout(buttons);
    // Wide enough for all five tabs side by side.
    ssNewEdit->setMinimumWidth(ssNewEdit->tabBar()->sizeHint().width() + 8);
    // The window is never smaller than its size hint nor than the size given in twips.
    resize(sizeHint().expandedTo(QSize(shell::Px(9300), shell::Px(6300))));
    // The same offset is used for both coordinates.
    const int offset = shell::CascadeOffset(mdi_);
    move(offset, offset);
}

void frmSystem::Load()
{
    // Default values and kParameterRows empty rows stand in when loading throws, so the grids and
    // boxes are still filled.
    SystemValues values;
    std::vector<ParameterRow> rows(kParameterRows);
    try {
        // Rows load first: if LoadSystemValues throws, the loaded rows stay and only values are
        // defaults.
        rows = LoadParameterRows(context_.AppDatabase);
        values = LoadSystemValues(context_.AppDatabase);
    } catch (const std::exception &error) {
        shell::ShowException(messages_, windowTitle(), QStringLiteral("frmSystem_Form_Load"),
                             error);
    }
    // Each stored row fills one row in each grid, and its id goes into column 0 of both.
    for (int i = 0; i < kParameterRows; ++i) {
        const ParameterRow &row = rows[i];
        parameterRows_->SetCell(0, i, row.id);
        parameterRows_->SetCell(1, i, row.speciality);
        parameterRows_->SetCell(2, i, row.education);
        parameterRows_->SetCell(3, i, row.bank);
        freeFieldRows_->SetCell(0, i, row.id);
        freeFieldRows_->SetCell(1, i, row.freeField);
    }
    parameterRows_->Refresh();
    freeFieldRows_->Refresh();
    ShowValues(values);
    // The snapshot is read back from the controls, so text a box cut to its maximum length on
    // setText counts as unchanged.
    savedSnapshot_ = SettingsSnapshot();
    // Trimmed, to match the trimmed password compared in SaveClicked.
    savedPassword_ = values.password.trimmed();
}

void frmSystem::ShowValues(const SystemValues &values)
{
    tbReceiptText->setPlainText(values.receiptText);
    for (int i = 0; i < kAccountantFields; ++i)
        tbAccountantText[i]->setText(values.accountant[i]);
    chkCoverPackCode->setChecked(values.checkCoverPackCode);
    chkFMYIsGlobal->setChecked(values.fmyIsGlobal);
    chkIncludeSuspend->setChecked(values.includeSuspend);
    tbSMTPServer->setText(values.smtpServer);
    mhSMTPServerPort->setText(values.port);
    mhSMTPConnectionTimeout->setText(values.connectTimeout);
    cbSMTPServerAuthenticate->setChecked(values.authenticate);
    tbSMTPServerUsername->setText(values.userName);
    tbSMTPServerPassword->setText(values.password);
    tbemailFromDisplayName->setText(values.fromDisplayName);
    tbemailFrom->setText(values.from);
    cbemailSendCopies->setChecked(values.sendCopies);
    tbemailBcc->setText(values.bcc);
    // Called last, because setChecked does not emit the clicked signal that normally runs it.
    ApplyEnablingRules();
}

SystemValues frmSystem::ShownValues() const
{
    // The reverse of ShowValues; the password is taken untrimmed here.
    SystemValues values;
    values.receiptText = tbReceiptText->toPlainText();
    for (int i = 0; i < kAccountantFields; ++i)
        values.accountant[i] = tbAccountantText[i]->text();
    values.checkCoverPackCode = chkCoverPackCode->isChecked();
    values.fmyIsGlobal = chkFMYIsGlobal->isChecked();
    values.includeSuspend = chkIncludeSuspend->isChecked();
    values.smtpServer = tbSMTPServer->text();
    values.port = mhSMTPServerPort->text();
    values.connectTimeout = mhSMTPConnectionTimeout->text();
    values.authenticate = cbSMTPServerAuthenticate->isChecked();
    values.userName = tbSMTPServerUsername->text();
    values.password = tbSMTPServerPassword->text();
    values.fromDisplayName = tbemailFromDisplayName->text();
    values.from = tbemailFrom->text();
    values.sendCopies = cbemailSendCopies->isChecked();
    values.bcc = tbemailBcc->text();
    return values;
}

std::vector<ParameterRow> frmSystem::ShownRows() const
{
    std::vector<ParameterRow> rows(kParameterRows);
    // The id comes from the parameter grid only; the free-field grid's id column is not read back.
    for (int i = 0; i < kParameterRows; ++i)
        rows[i] = {parameterRows_->Cell(0, i).toString(), parameterRows_->Cell(1, i).toString(),
                   parameterRows_->Cell(2, i).toString(), parameterRows_->Cell(3, i).toString(),
                   freeFieldRows_->Cell(1, i).toString()};
    return rows;
}

QString frmSystem::SettingsSnapshot() const
{
    QStringList parts;
    for (const ParameterRow &row : ShownRows())
        parts << row.id << row.speciality << row.education << row.bank << row.id << row.freeField;
    const SystemValues values = ShownValues();
    // Check boxes join as "1" or "0".
    const auto flag = [](bool ticked) {
        return ticked ? QStringLiteral("1") : QStringLiteral("0");
    };
    parts << values.receiptText << flag(values.checkCoverPackCode) << flag(values.fmyIsGlobal)
          << flag(values.includeSuspend);
    for (const QString &field : values.accountant)
        parts << field;
    parts << values.smtpServer << values.port << values.connectTimeout << flag(values.authenticate)
          << values.userName << values.password << values.fromDisplayName << values.from
          << flag(values.sendCopies) << values.bcc;
    // Parts are joined with commas and one more comma is added at the end.
    return parts.join(QLatin1Char(',')) + QLatin1Char(',');
}

void frmSystem::ApplyEnablingRules()
{
    // Disabled boxes keep their text, and that text is still compared and saved.
    const bool authenticate = cbSMTPServerAuthenticate->isChecked();
    for (QWidget *control :
         std::initializer_list<QWidget *>{tbSMTPServerUsername, lbSMTPServerUsername,
                                          tbSMTPServerPassword, lbSMTPServerPassword})
        control->setEnabled(authenticate);
    tbemailBcc->setEnabled(cbemailSendCopies->isChecked());
    lbemailBcc->setEnabled(cbemailSendCopies->isChecked());
}

QVariant frmSystem::GetUsertdbg1(const QVariant &bookmark, int column) const
{
    // Reads a cell of the parameter grid by bookmark and column.
    return parameterRows_->Get(bookmark, column);
}

QVariant frmSystem::GetUsertdbg2(const QVariant &bookmark, int column) const
{
    // Reads a cell of the free-field grid by bookmark and column.
    return freeFieldRows_->Get(bookmark, column);
}

bool frmSystem::SetUsertdbg1(const QVariant &bookmark, int column, const QVariant &value)
{
    // Stores the value as text; the result is what the model's Store returns.
    return parameterRows_->Store(bookmark, column, value.toString());
}

bool frmSystem::SetUsertdbg2(const QVariant &bookmark, int column, const QVariant &value)
{
    // Stores the value as text in the free-field grid.
    return freeFieldRows_->Store(bookmark, column, value.toString());
}

void frmSystem::SaveClicked()
{
    // Without both rights nothing is written, however this is reached.
    if (!cmdSave->isEnabled())
        return;
    // Nothing changed: the window closes without touching the database.
    if (SettingsSnapshot() == savedSnapshot_) {
        busy_ = false;
        CloseByCode();
        return;
    }
    const SystemValues values = ShownValues();
    // A non-empty text means the values are refused; the window stays open with them.
    const QString refusal = RefusalOf(values);
    if (!refusal.isEmpty()) {
        messages_.Warning(windowTitle(), refusal);
        return;
    }
    const std::vector<ParameterRow> rows = ShownRows();
    // Switched to the second step once the rows are saved, so a failure names the part that
    // failed.
    QString step = kSaveListsStep;
    {
        shell::WaitCursor wait;
        busy_ = true;
        try {
            // Commit is reached only when both saves returned; an exception skips it.
            db::Transaction transaction(context_.AppDatabase);
            SaveParameterRows(context_.AppDatabase, rows);
            step = kSaveSystemStep;
            SaveSystemValues(context_.AppDatabase, values);
            transaction.Commit();
        } catch (const std::exception &error) {
            // busy_ is cleared before anything is told, so the window can be closed again after a
            // failed save.
            busy_ = false;
            // The window stays open with what was typed, so that the save can be tried again.
            if (!shell::ToldBusySave(messages_, windowTitle(),
                                     QStringLiteral("οι παράμετροι του συστήματος δεν "
                                                    "αποθηκεύτηκαν"),
                                     error))
                shell::ShowException(messages_, windowTitle(), step, error);
            return;
        }
    }
    // The password is kept only once the settings it belongs to are stored.
    const QString password = values.password.trimmed();
    // The password is stored only when it differs from the loaded one after trimming: loaded "abc"
    // and typed " abc " store nothing. A failure is told only for a non-empty password.
    if (password != savedPassword_ && !mail::StoreSmtpPassword(password) && !password.isEmpty())
        messages_.Warning(windowTitle(), mail::NoKeyringText());
    // The program works with the flags that are stored, never with unsaved ones.
    context_.SysCheckCoverPackCode = values.checkCoverPackCode;
    context_.SysFMYIsGlobal = values.fmyIsGlobal;
    context_.SysIncludeSuspend = values.includeSuspend;
    // Only an open teachers window is refreshed; if that throws, the user is told the settings
    // were stored but not shown there, and the window still closes.
    if (auto *teachers =
            qobject_cast<people::frmTeachers *>(mdi_.ChildWindow(QStringLiteral("frmTeachers")))) {
        try {
            teachers->PlCombosSystem();
        } catch (const std::exception &) {
            shell::ToldStoredNotRefreshed(messages_, windowTitle());
        }
    }
    busy_ = false;
    CloseByCode();
}

void frmSystem::ExitClicked()
{
    // Unchanged settings close at once; otherwise the cancel question, defaulting to No, must be
    // answered yes.
    if (SettingsSnapshot() != savedSnapshot_ &&
        !messages_.Question(windowTitle(), kCancelQuestionText, shell::Answer::No))
        return;
    CloseByCode();
}

void frmSystem::CloseByCode()
{
    // close() runs closeEvent before returning, so the flag is seen there and cleared right after.
    closingByCode_ = true;
    close();
    closingByCode_ = false;
}

bool frmSystem::event(QEvent *event)
{
    // Each activation sets the active form name and the toolbar; only the first also refreshes
    // both grids and puts focus on tdbg1.
    if (shell::MadeActiveBy(*this, *event)) {
        context_.ActiveFormName = objectName();
        mdi_.SetToolbarForForm(objectName(), true);
        if (!activated_) {
            activated_ = true;
            parameterRows_->Refresh();
            freeFieldRows_->Refresh();
            tdbg1->setFocus();
        }
    }
    return QWidget::event(event);
}

bool frmSystem::eventFilter(QObject *watched, QEvent *event)
{
    // Page Up and Page Down with Alt turn the tabs through their shortcuts; any other key with
    // Alt alone goes to the program's global keys.
    if (event->type() == QEvent::KeyPress) {
        // Alt with Page Up or Page Down is left to the paging shortcuts.
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->modifiers() == Qt::AltModifier && key->key() != Qt::Key_PageUp &&
            key->key() != Qt::Key_PageDown) {
            int code = key->key();
            shell::GlobalShortcutKeys(mdi_, code);
            // When code is 0 after the call, the key press is eaten; otherwise it goes on to
            // normal handling.
            if (code == 0)
                return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void frmSystem::closeEvent(QCloseEvent *event)
{
    // A close not started by CloseByCode is refused while a save runs, or when settings changed
    // and the cancel question is not answered yes.
    if (!closingByCode_) {
        if (busy_ || (SettingsSnapshot() != savedSnapshot_ &&
                      !messages_.Question(windowTitle(), kCancelQuestionText, shell::Answer::No))) {
            event->ignore();
            return;
        }
    }
    event->accept();
    // Lets the signal and the restore happen once even if the window is closed again.
    if (unloaded_)
        return;
    unloaded_ = true;
    // The registration connects this to re-enable the window's menu entry.
    emit unloaded();
    mdi_.RestoreAfterChangeDialog(objectName());
}

} // namespace maintenance
