#include "files/insurance/frm_teachers_tools.h"

#include "files/common/message_notices.h"
#include "files/common/pay_marks.h"
#include "files/common/run_progress.h"
#include "files/common/tool_widgets.h"
#include "files/insurance/apd_run.h"
#include "pay/engine/pay_terms.h"
#include "platform/files/files.h"
#include "shell/authored_texts.h"
#include "shell/context/wait_cursor.h"
#include "shell/context/working_context.h"
#include "shell/controls/command_button.h"
#include "shell/controls/date_box.h"
#include "shell/controls/locale_inputs.h"
#include "shell/controls/named_widget.h"
#include "shell/controls/run_progress.h"
#include "shell/main_window.h"
#include "shell/messages/guard.h"
#include "shell/messages/message_service.h"
#include "shell/window_coordination.h"
#include "shell/window_registry.h"
#include "shell/windows/check_results.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QResizeEvent>
#include <QUrl>
#include <QVBoxLayout>
#include <memory>

namespace insurance {

namespace {

const QString kCaption = QStringLiteral("Δημιουργία Αρχείου ΑΠΔ για το ΙΚΑ");
const QString kCoverForm = QStringLiteral("frmRptIKA");
const QString kMonthsSql =
    QStringLiteral("SELECT * from PayTerms where Id<=%1 Order By Id").arg(pay::terms::kDecember);
const QString kAllTermsSql = QStringLiteral("SELECT * from PayTerms Order By Id");

constexpr int kJanuaryPosition = 0;
constexpr int kAprilPosition = 3;
constexpr int kMayPosition = 4;
constexpr int kDecemberPosition = 11;

using filetools::BoldFrame;
using filetools::Plain;

// A label of the normal weight inside a bold frame.
QLabel *Label(const char *name, const QString &text, Qt::Alignment alignment = Qt::AlignLeft)
{
    auto *label = Plain(shell::Named(new QLabel(text), name));
    label->setAlignment(alignment | Qt::AlignVCenter);
    return label;
}

QLabel *WrappedLabel(const char *name, const QString &text)
{
    QLabel *label = Label(name, text);
    label->setWordWrap(true);
    return label;
}

void Colour(QWidget *widget, const QColor &colour, bool bold = false)
{
    filetools::SetTextColour(widget, colour);
    filetools::SetBold(widget, bold);
}

QCheckBox *CheckBox(const char *name, const QString &text, const QString &tip = {})
{
    auto *box = Plain(shell::Named(new QCheckBox(text), name));
    box->setToolTip(tip);
    return box;
}

QComboBox *Combo(const char *name)
{
    return filetools::PlainCombo(name, 180);
}

void FillItems(QComboBox *combo, std::initializer_list<std::pair<QString, int>> items)
{
    combo->clear();
    for (const auto &[text, value] : items)
        combo->addItem(text, value);
}

} // namespace

frmTeachersTools::frmTeachersTools(shell::WorkingContext &context, shell::MessageService &messages,
                                   shell::frmMdi *mainWindow, QWidget *parent)
    : QDialog(parent), context_(context), messages_(messages), mainWindow_(mainWindow)
{
    setObjectName(QStringLiteral("frmTeachersTools"));
    setWindowTitle(kCaption);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    BuildControls();
    shell::KeepInArea(*this, shell::Opening::OnScreen);
    shell::SetLocaleFormats(*this, context_);
    Wire();
    shell::Guarded(messages_, *this, "Form_Load", [this] { Load(); });
}

// --- Controls -----------------------------------------------------------------------------

void frmTeachersTools::BuildControls()
{
    auto *main = new QVBoxLayout(this);
    main->setContentsMargins(8, 8, 8, 8);
    main->addWidget(BuildOptionsFrame());
    main->addWidget(BuildEmployeesFrame());
    main->addWidget(BuildCoverFrame());
    main->addWidget(BuildBottomRow());
    // A window of fixed size, as wide as its widest row needs.
    main->setSizeConstraint(QLayout::SetFixedSize);
    setMinimumWidth(836);
    BuildEmployeePanel();
}

QWidget *frmTeachersTools::BuildOptionsFrame()
{
    QGroupBox *frame = BoldFrame(
        "Frame1", QStringLiteral("Παρακαλώ επιλέξτε Συχνότητα και Τύπο Υποβολής της Α.Π.Δ."));
    auto *grid = new QGridLayout(frame);
    grid->setHorizontalSpacing(8);

    auto *label1 = Label("Label1", QStringLiteral("Φορέας Υποβολής ΑΠΔ"), Qt::AlignRight);
    Colour(label1, QColor(0, 64, 0));
    cmbAPDType = Combo("cmbAPDType");
    lbAPDTypeInfo =
        Label("lbAPDTypeInfo",
              QStringLiteral("Έχετε επιλέξει ΑΠΔ που θα περιέχονται μόνο εισφορές Επικουρικού."));
    Colour(lbAPDTypeInfo, Qt::red, true);
    lbAPDTypeInfo->setWordWrap(true);
    grid->addWidget(label1, 0, 0);
    grid->addWidget(cmbAPDType, 0, 1);
    grid->addWidget(lbAPDTypeInfo, 0, 2, 1, 3);

    cmbAPD_Freq = Combo("cmbAPD_Freq");
    grid->addWidget(Label("Label7", QStringLiteral("Συχνότητα Υποβολής"), Qt::AlignRight), 1, 0);
    grid->addWidget(cmbAPD_Freq, 1, 1);

    lbAPD_MHNAS = Label("lbAPD_MHNAS", QStringLiteral("Μήνας / Έτος"), Qt::AlignRight);
    cmbAPD_Month = Combo("cmbAPD_Month");
    mhAPD_Year = Plain(shell::Named(new shell::NumberInput, "mhAPD_Year"));
    mhAPD_Year->SetFormat(QStringLiteral("0"));
    mhAPD_Year->SetDisplayFormat(QStringLiteral("0"));
    mhAPD_Year->setFixedWidth(64);
    lbPayMonths = Label("lbPayMonths", QStringLiteral("Μήνας"), Qt::AlignRight);
    cmbPayMonths = Combo("cmbPayMonths");
    lbPayMonths->hide();
    cmbPayMonths->hide();
    auto *period = new QHBoxLayout;
    period->addWidget(cmbAPD_Month, 1);
    period->addWidget(mhAPD_Year);
    grid->addWidget(lbAPD_MHNAS, 2, 0);
    grid->addLayout(period, 2, 1);
    grid->addWidget(lbPayMonths, 2, 2);
    grid->addWidget(cmbPayMonths, 2, 3);

    cmbAPD_Type = Combo("cmbAPD_Type");
    grid->addWidget(Label("Label5", QStringLiteral("Τύπος Δήλωσης"), Qt::AlignRight), 3, 0);
    grid->addWidget(cmbAPD_Type, 3, 1);

    lbAPD_Repeat_Type = Label("lbAPD_Repeat_Type", QStringLiteral("Τύπος Δήλωσης της Επανυποβολής"),
                              Qt::AlignRight);
    cmbAPD_Repeat_Type = Combo("cmbAPD_Repeat_Type");
    lbRepeatDescription = WrappedLabel(
        "lbRepeatDescription", QStringLiteral("(Επιλέξτε τον Τύπο δήλωσης της Επανυποβολής)"));
    grid->addWidget(lbAPD_Repeat_Type, 4, 0);
    grid->addWidget(cmbAPD_Repeat_Type, 4, 1);
    grid->addWidget(lbRepeatDescription, 5, 1);

    lbPauseDate = Label("lbPauseDate", QStringLiteral("Ημ/νία Παύσης Εργασιών"), Qt::AlignRight);
    mhPauseDate = Plain(shell::Named(new shell::DateBox(context_), "mhPauseDate"));
    mhPauseDate->setInputMask(QStringLiteral("99/99/9999;_"));
    mhPauseDate->setFixedWidth(110);
    lbPauseDescription =
        WrappedLabel("lbPauseDescription",
                     QStringLiteral("(Συμπληρώστε την Ημ/νία Παύσης Εργασιών της Εταιρίας σας)"));
    grid->addWidget(lbPauseDate, 6, 0);
    grid->addWidget(mhPauseDate, 6, 1);
    grid->addWidget(lbPauseDescription, 7, 1);

    chkIncludeDX = CheckBox("chkIncludeDX", QString(),
                            QStringLiteral("Επιλέξτε, αν επιθυμείτε να συμπεριληφθούν στην ΑΠΔ όλα "
                                           "τα Δώρα Χριστουγέννων"));
    chkIncludeDXAnastolis =
        CheckBox("chkIncludeDXAnastolis", QString(),
                 QStringLiteral("Επιλέξτε, αν επιθυμείτε να συμπεριληφθούν στην ΑΠΔ ΜΟΝΟ το Δώρο "
                                "Χριστουγέννων Αναστολής"));
    chkShowOnlyAlternatives = CheckBox("chkShowOnlyAlternatives",
                                       QStringLiteral("Εμφάνιση μόνο των Επικουρικών Ταμείων"));
    auto *boxes = new QVBoxLayout;
    boxes->addWidget(chkIncludeDX);
    boxes->addWidget(chkIncludeDXAnastolis);
    boxes->addWidget(chkShowOnlyAlternatives);
    boxes->addStretch();
    grid->addLayout(boxes, 3, 2, 5, 3);

    lbAdditionalInfo = WrappedLabel(
        "lbAdditionalInfo", QStringLiteral("Έχετε επιλέξει η Συμπληρωματική ΑΠΔ να αφορά την "
                                           "συμπληρωματική ασφάλιση στον κλάδο Ε.Τ.Ε.Α."));
    Colour(lbAdditionalInfo, Qt::red);
    grid->addWidget(lbAdditionalInfo, 8, 0, 1, 5);
    grid->setColumnStretch(1, 2);
    grid->setColumnStretch(3, 2);
    return frame;
}

QWidget *frmTeachersTools::BuildEmployeesFrame()
{
    QGroupBox *frame = BoldFrame("Frame4", QStringLiteral("Επιλογή Εργαζομένων"));
    auto *row = new QHBoxLayout(frame);
    row->addWidget(
        WrappedLabel("Label12",
                     QStringLiteral("Σε περίπτωση που ο Τύπος Δήλωσης είναι: 04 - "
                                    "Συμπληρωματική, απο το κουμπί Εργαζόμενοι επιλέξτε τους "
                                    "Εργαζομένους που θέλετε να εκτυπωθούν.")),
        1);
    cmdTeachers = filetools::PlainButton("cmdTeachers", QStringLiteral("Εργαζόμενοι"));
    row->addWidget(cmdTeachers);
    return frame;
}

QWidget *frmTeachersTools::BuildCoverFrame()
{
    QGroupBox *frame = BoldFrame("Frame2", QStringLiteral("Συνοδευτικό Έντυπο Α.Π.Δ."));
    auto *column = new QVBoxLayout(frame);
    column->addWidget(WrappedLabel(
        "Label2",
        QStringLiteral("Πρίν κάνετε \"Δημιουργία Αρχείου\" για να δημιουργηθεί το αρχείο που θα "
                       "υποβάλλετε μέσω Internet, θα πρέπει να εκτυπώσετε τα παραπάνω (από το "
                       "πλήκτρο \"Εκτύπωση Συνοδετικού Εντύπου Α.Π.Δ.\") για να κάνετε ένα "
                       "τελευταίο έλεγχο των στοιχείων που θα στείλετε.")));
    column->addWidget(WrappedLabel(
        "Label3",
        QStringLiteral("Η πρώτη σελίδα αυτής της Εκτύπωσης, περιέχει τα σύνολα που σας ζητούνται "
                       "να συμπληρώσετε κατα την υποβολή του αρχείου στο Internet. Αυτή την "
                       "εκτύπωση προτείνεται να την εκτυπώσετε και να την κρατήσετε σαν "
                       "αντίγραφο.")));
    cmdShow =
        filetools::PlainButton("cmdShow", QStringLiteral("Εκτύπωση Συνοδευτικού Εντύπου Α.Π.Δ."));
    cmdTeachersCount =
        filetools::PlainButton("cmdTeachersCount", QStringLiteral("Σύνολο Εργαζομένων"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdShow);
    buttons->addWidget(cmdTeachersCount);
    column->addLayout(buttons);
    return frame;
}

QWidget *frmTeachersTools::BuildBottomRow()
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(4, 0, 4, 0);
    lbAPDInfo =
        shell::Named(new QLabel(QStringLiteral("Καταληκτικές Ημ/νίες Α.Π.Δ.")), "lbAPDInfo");
    lbAPDInfo->setAlignment(Qt::AlignCenter);
    QFont underlined = lbAPDInfo->font();
    underlined.setUnderline(true);
    lbAPDInfo->setFont(underlined);
    Colour(lbAPDInfo, Qt::blue);
    lbAPDInfo->setFont(underlined);
    lbAPDInfo->setCursor(Qt::PointingHandCursor);
    lbAPDInfo->installEventFilter(this);
    chkAMKA = CheckBox("chkAMKA", QStringLiteral("Να γίνει έλεγχος στους Α.Μ.Κ.Α."),
                       QStringLiteral("Επιλέξτε αν επιθυμείτε να γίνει έλεγχος απο την εφαρμογή "
                                      "για την συμπλήρωση των κωδικών Α.Μ.Κ.Α."));
    chkAMKA->setChecked(true);
    chkOSYK = CheckBox("chkOSYK", QStringLiteral("Να γίνει έλεγχος στους ΟΣΥΚ"),
                       QStringLiteral("Επιλέξτε αν επιθυμείτε να γίνει έλεγχος απο την εφαρμογή "
                                      "για την ορθή συμπλήρωση των κωδικών "
                                      "ΟΣΥΚ(ΚΑΔ,ΕΙΔΙΚΟΤΗΤΑΣ,ΚΠΚ)"));
    chkLockRecords = CheckBox(
        "chkLockRecords", QStringLiteral("Να γίνει Προστασία των εγγραφών"),
        QStringLiteral("Επιλέξτε αν επιθυμείτε να προστατευθούν οι εγγραφές που θα "
                       "συμπεριληφθούν στο αρχείο. π.χ. αν θα θελήσετε να τροποποιήσετε αυτές τις "
                       "εγγραφές στο μέλλον, θα σας ζητείται πάντα ο κωδικός supervisor"));
    Colour(chkLockRecords, Qt::red);
    cmdCreateDisk =
        shell::CommandButton(QStringLiteral("cmdCreateDisk"), QStringLiteral("Δημιουργία Αρχείου"));
    cmdExit = shell::CommandButton(QStringLiteral("cmdExit"), QStringLiteral("Κλείσιμο"));
    auto *checks = new QVBoxLayout;
    checks->addWidget(chkAMKA);
    checks->addWidget(chkOSYK);
    checks->addWidget(chkLockRecords);
    layout->addWidget(lbAPDInfo);
    layout->addStretch();
    layout->addLayout(checks);
    layout->addWidget(cmdCreateDisk);
    layout->addWidget(cmdExit);
    return row;
}

QWidget *frmTeachersTools::BuildEmployeePanel()
{
    const filetools::ListPanel panel = filetools::MakeListPanel(
        this,
        {"sspTeachers", "lstTeachers", "cmdSelectTeachers", "cmdClearTeachers", "cmdCloseTeachers"},
        QStringLiteral("Εργαζόμενοι"));
    sspTeachers = panel.panel;
    lstTeachers = panel.list;
    cmdSelectTeachers = panel.selectAll;
    cmdClearTeachers = panel.clear;
    cmdCloseTeachers = panel.close;
    return sspTeachers;
}

void frmTeachersTools::Wire()
{
    for (QComboBox *combo :
         {cmbAPDType, cmbAPD_Freq, cmbAPD_Month, cmbAPD_Type, cmbAPD_Repeat_Type})
        connect(combo, &QComboBox::activated, this, [this, combo] {
            shell::Guarded(messages_, *this, "cmbList_Click",
                           [this, combo] { RunComboRule(combo); });
        });
    for (QCheckBox *box : {chkIncludeDX, chkIncludeDXAnastolis, chkShowOnlyAlternatives})
        connect(box, &QCheckBox::clicked, this, [this, box] {
            shell::Guarded(messages_, *this, "chkOption_Click", [this, box] { RunCheckRule(box); });
        });
    const auto click = [this](QPushButton *button, const char *location,
                              std::function<void()> handler) {
        shell::ConnectGuarded(button, &QAbstractButton::clicked, *this, messages_, location,
                              std::move(handler));
    };
    click(cmdTeachers, "cmdTeachers_Click", [this] { cmdTeachers_Click(); });
    click(cmdCloseTeachers, "cmdCloseTeachers_Click", [this] { cmdCloseTeachers_Click(); });
    click(cmdTeachersCount, "cmdTeachersCount_Click", [this] { cmdTeachersCount_Click(); });
    click(cmdShow, "cmdShow_Click", [this] { cmdShow_Click(); });
    click(cmdCreateDisk, "cmdCreateDisk_Click", [this] { cmdCreateDisk_Click(); });
    connect(cmdExit, &QPushButton::clicked, this, &QDialog::reject);
    for (QWidget *box : {static_cast<QWidget *>(mhAPD_Year), static_cast<QWidget *>(mhPauseDate)})
        box->installEventFilter(this);
    installEventFilter(this);
}

void frmTeachersTools::Load()
{
    if (mainWindow_)
        setWindowIcon(mainWindow_->windowIcon());
    FillItems(cmbAPDType, {{QStringLiteral("e-ΕΦΚΑ"), 0}, {QStringLiteral("ΤΕΚΑ"), 1}});
    SelectPosition(cmbAPDType, 0);
    FillItems(cmbAPD_Freq, {{QStringLiteral("Μήνας"), kFrequencyMonth},
                            {QStringLiteral("Μισθολογική Περίοδος"), kFrequencyPayPeriod}});
    SelectPosition(cmbAPD_Freq, 0);
    mhAPD_Year->SetValue(context_.WorkDate.year());
    FillItems(cmbAPD_Type, {{QStringLiteral("01 - Κανονική"), kTypeNormal},
                            {QStringLiteral("02 - Έκτακτη"), kTypeExtraordinary},
                            {QStringLiteral("03 - Επανυποβολή"), kTypeResubmission},
                            {QStringLiteral("04 - Συμπληρωματική"), kTypeSupplementary}});
    SelectPosition(cmbAPD_Type, 0);
    FillItems(cmbAPD_Repeat_Type, {{QStringLiteral("Παρακαλώ επιλέξτε.."), 0},
                                   {QStringLiteral("01 - Κανονική"), kTypeNormal},
                                   {QStringLiteral("02 - Έκτακτη"), kTypeExtraordinary},
                                   {QStringLiteral("04 - Συμπληρωματική"), kTypeSupplementary}});
    SelectPosition(cmbAPD_Repeat_Type, 0);

    const bool link = filetools::IsWebAddress(shell::WebAddress(QStringLiteral("ApdDeadlines")));
    lbAPDInfo->setVisible(link);
    cmdShow->setEnabled(CoverFormRegistered());
}

// --- Setting a control runs its rule, as a click does ----------------------------------------

void frmTeachersTools::SelectPosition(QComboBox *combo, int position)
{
    combo->setCurrentIndex(position);
    RunComboRule(combo);
}

void frmTeachersTools::SetChecked(QCheckBox *box, bool checked)
{
    if (box->isChecked() == checked)
        return;
    box->setChecked(checked);
    RunCheckRule(box);
}

void frmTeachersTools::RunComboRule(QComboBox *combo)
{
    if (combo == cmbAPDType)
        cmbAPDType_Click();
    else if (combo == cmbAPD_Freq)
        cmbAPD_Freq_Click();
    else if (combo == cmbAPD_Month)
        ApplyPeriodChoice();
    else if (combo == cmbAPD_Type)
        cmbAPD_Type_Click();
    else if (combo == cmbAPD_Repeat_Type)
        cmbAPD_Repeat_Type_Click();
}

void frmTeachersTools::RunCheckRule(QCheckBox *box)
{
    if (box == chkIncludeDX)
        chkIncludeDX_Click();
    else if (box == chkIncludeDXAnastolis)
        chkIncludeDXAnastolis_Click();
    else if (box == chkShowOnlyAlternatives)
        chkShowOnlyAlternatives_Click();
}

// --- Option rules -------------------------------------------------------------------------

void frmTeachersTools::cmbAPDType_Click()
{
    lbAPDTypeInfo->setVisible(cmbAPDType->currentIndex() > 0);
}

void frmTeachersTools::cmbAPD_Freq_Click()
{
    const bool monthly = cmbAPD_Freq->currentData().toInt() == kFrequencyMonth;
    db::Recordset periods;
    try {
        // Read before anything changes: the frequency and its periods go together.
        periods = context_.AppDatabase.Query(monthly ? kMonthsSql : kAllTermsSql);
    } catch (...) {
        // The frequency goes back to the one whose periods the list holds.
        if (freqShown_ >= 0)
            cmbAPD_Freq->setCurrentIndex(freqShown_);
        throw;
    }
    freqShown_ = cmbAPD_Freq->currentIndex();
    const bool types = cmbAPD_Type->currentIndex() >= 0;
    if (types)
        SelectPosition(cmbAPD_Type, 0);
    cmbAPD_Type->setEnabled(true);
    chkIncludeDX->hide();
    if (monthly) {
        ShowPeriods(periods);
        lbAPD_MHNAS->setText(QStringLiteral("Μήνας / Έτος"));
        SelectPosition(cmbAPD_Month, context_.WorkDate.month() - 1);
        return;
    }
    messages_.Info(windowTitle(),
                   QStringLiteral("Έχετε επιλέξει για συχνότητα υποβολής το [Μισθολογική "
                                  "Περίοδο]\r\nΜε αυτήν την συχνότητα, μπορείτε να δημιουργήσετε "
                                  "ΜΟΝΟ Συμπληρωματική ΑΠΔ\r\n\r\nπ.χ. μπορείτε να δημιουργήσετε "
                                  "ΑΠΔ μόνο για το Επίδομα Αδείας κάποιου Μήνα, η μόνο για ένα "
                                  "Μήνα χωρίς τα επιδόματά του.\r\n\r\n"));
    ShowPeriods(periods);
    lbAPD_MHNAS->setText(QStringLiteral("Περίοδος / Έτος"));
    SelectPosition(cmbAPD_Month, 0);
    if (types) {
        SelectPosition(cmbAPD_Type, 3);
        cmbAPD_Type->setEnabled(false);
    }
    chkIncludeDX->hide();
    chkIncludeDXAnastolis->hide();
}

void frmTeachersTools::ShowPeriods(db::Recordset &terms)
{
    cmbAPD_Month->clear();
    for (; !terms.Eof(); terms.MoveNext())
        cmbAPD_Month->addItem(terms.Field(QStringLiteral("PayTerm")).toString(),
                              int(terms.Field(QStringLiteral("Id")).toInt()));
}

void frmTeachersTools::FillDisplayMonths()
{
    db::Recordset months = context_.AppDatabase.Query(kMonthsSql);
    cmbPayMonths->clear();
    cmbPayMonths->addItem(QStringLiteral("Επιλέξτε Μήνα Εμφάνισης"), 0);
    for (; !months.Eof(); months.MoveNext())
        cmbPayMonths->addItem(months.Field(QStringLiteral("PayTerm")).toString(),
                              int(months.Field(QStringLiteral("Id")).toInt()));
}

void frmTeachersTools::ApplyPeriodChoice()
{
    const bool term = cmbAPD_Month->currentData().toInt() > pay::terms::kDecember;
    try {
        // Read before anything changes: the months a pay term's file shows.
        if (term && cmbPayMonths->count() == 0)
            FillDisplayMonths();
    } catch (...) {
        // The list goes back to the period whose options the window shows.
        if (periodShown_ >= 0)
            cmbAPD_Month->setCurrentIndex(periodShown_);
        throw;
    }
    periodShown_ = cmbAPD_Month->currentIndex();
    chkIncludeDX->hide();
    SetChecked(chkIncludeDX, false);
    chkIncludeDXAnastolis->hide();
    SetChecked(chkIncludeDXAnastolis, false);

    if (term) {
        lbPayMonths->show();
        cmbPayMonths->show();
        cmbPayMonths->setCurrentIndex(0);
        return;
    }
    lbPayMonths->hide();
    cmbPayMonths->hide();
    if (cmbPayMonths->count() > 0)
        cmbPayMonths->setCurrentIndex(0);

    switch (cmbAPD_Month->currentIndex()) {
    case kJanuaryPosition:
        chkIncludeDX->setText(QStringLiteral("Προσθήκη και των Δ. Χρ. της περιόδου Δεκεμβρίου"));
        chkIncludeDX->show();
        SetChecked(chkIncludeDX, true);
        chkIncludeDXAnastolis->setText(
            QStringLiteral("Προσθήκη ΜΟΝΟ του Δ.Χ. Αναστολής της περιόδου Δεκεμβρίου"));
        chkIncludeDXAnastolis->show();
        SetChecked(chkIncludeDXAnastolis, false);
        break;
    case kAprilPosition:
        chkIncludeDX->setText(QStringLiteral("Να συμπεριληφθεί το Δώρο Πάσχα στην ΑΠΔ Απριλίου"));
        chkIncludeDX->show();
        SetChecked(chkIncludeDX, false);
        break;
    case kMayPosition:
        chkIncludeDX->setText(QStringLiteral("Να συμπεριληφθεί στην ΑΠΔ Μαίου το Δώρο Πάσχα"));
        chkIncludeDX->show();
        SetChecked(chkIncludeDX, true);
        break;
    case kDecemberPosition:
        chkIncludeDX->setText(QStringLiteral("Να συμπεριληφθουν τα Δώρα Χριστουγέννων στην ΑΠΔ"));
        chkIncludeDX->show();
        SetChecked(chkIncludeDX, false);
        break;
    default:
        break;
    }
    // The box may have kept its state while its default changed.
    chkIncludeDX_Click();
}

void frmTeachersTools::chkIncludeDX_Click()
{
    const int position = cmbAPD_Month->currentIndex();
    const bool checked = chkIncludeDX->isChecked();
    const bool differs =
        (position == kMayPosition && !checked) || (position == kAprilPosition && checked) ||
        (position == kJanuaryPosition && !checked) || (position == kDecemberPosition && checked);
    QPalette palette = chkIncludeDX->palette();
    palette.setColor(QPalette::WindowText, differs ? QColor(255, 0, 0) : QColor(Qt::black));
    chkIncludeDX->setPalette(palette);
    if (checked)
        SetChecked(chkIncludeDXAnastolis, false);
}

void frmTeachersTools::chkIncludeDXAnastolis_Click()
{
    if (chkIncludeDXAnastolis->isChecked())
        SetChecked(chkIncludeDX, false);
}

void frmTeachersTools::cmbAPD_Type_Click()
{
    const int type = cmbAPD_Type->currentData().toInt();
    lbAdditionalInfo->setVisible(type == kTypeSupplementary &&
                                 chkShowOnlyAlternatives->isChecked());
    chkShowOnlyAlternatives->setVisible(type == kTypeSupplementary);
    const bool pause = type == kTypeExtraordinary;
    const bool repeat = type == kTypeResubmission;
    for (QWidget *w : {static_cast<QWidget *>(lbPauseDate), static_cast<QWidget *>(mhPauseDate),
                       static_cast<QWidget *>(lbPauseDescription)})
        w->setVisible(pause);
    for (QWidget *w :
         {static_cast<QWidget *>(lbAPD_Repeat_Type), static_cast<QWidget *>(cmbAPD_Repeat_Type),
          static_cast<QWidget *>(lbRepeatDescription)})
        w->setVisible(repeat);
    if (repeat)
        SelectPosition(cmbAPD_Repeat_Type, 0);
}

void frmTeachersTools::cmbAPD_Repeat_Type_Click()
{
    const bool pause = cmbAPD_Repeat_Type->currentData().toInt() == kTypeExtraordinary;
    for (QWidget *w : {static_cast<QWidget *>(lbPauseDate), static_cast<QWidget *>(mhPauseDate),
                       static_cast<QWidget *>(lbPauseDescription)})
        w->setVisible(pause);
}

void frmTeachersTools::chkShowOnlyAlternatives_Click()
{
    lbAdditionalInfo->setVisible(cmbAPD_Type->currentData().toInt() == kTypeSupplementary &&
                                 chkShowOnlyAlternatives->isChecked());
}

void frmTeachersTools::lbAPDInfo_Click()
{
    // A setting may hold anything: only a web page is opened.
    const QString address = shell::WebAddress(QStringLiteral("ApdDeadlines"));
    if (filetools::IsWebAddress(address))
        QDesktopServices::openUrl(QUrl(address.trimmed()));
}

// --- Options ------------------------------------------------------------------------------

ApdOptions frmTeachersTools::Options() const
{
    ApdOptions o;
    o.frequency = cmbAPD_Freq->currentData().toInt();
    o.periodPosition = cmbAPD_Month->currentIndex();
    o.periodValue = cmbAPD_Month->currentData().toInt();
    o.year = int(mhAPD_Year->Value().value_or(0));
    o.type = cmbAPD_Type->currentData().toInt();
    o.repeatType = cmbAPD_Repeat_Type->currentData().toInt();
    o.pauseDateShown = !mhPauseDate->isHidden();
    o.pauseDate = mhPauseDate->Date();
    o.displayMonthShown = !cmbPayMonths->isHidden();
    o.displayMonth = cmbPayMonths->currentIndex();
    o.onlyAlternatives = chkShowOnlyAlternatives->isChecked();
    o.includeDX = chkIncludeDX->isChecked();
    o.includeDXAnastolis = chkIncludeDXAnastolis->isChecked();
    o.fund = cmbAPDType->currentIndex();
    return o;
}

ApdScope frmTeachersTools::Scope() const
{
    ApdScope scope;
    scope.companyId = context_.CurrentCompanyId;
    scope.employeeIds = filetools::CheckedIds(*lstTeachers);
    return scope;
}

QString frmTeachersTools::FixBrowseSql(bool pScript, bool pDisk)
{
    return insurance::FixBrowseSql(context_.AppDatabase, Options(), Scope(), pScript, pDisk);
}

void frmTeachersTools::Refuse(const QString &text)
{
    messages_.Show({shell::MessageIcon::Warning, shell::MessageButtons::Ok, windowTitle(), text,
                    shell::Answer::Ok});
}

bool frmTeachersTools::ValidateApdOptions()
{
    mCheckOSYK = chkOSYK->isChecked();
    mCheckAMKA = chkAMKA->isChecked();
    mLockRecords = chkLockRecords->isChecked();
    const ApdOptions options = Options();
    if (const std::optional<ApdRefusal> refusal = ApdOptionsRefusal(options)) {
        Refuse(refusal->text);
        if (auto *control = findChild<QWidget *>(refusal->control))
            control->setFocus();
        return false;
    }
    FillApdToolParams(options, context_.ToolParams);
    const QString warning = ApdWarning(options);
    if (warning.isEmpty())
        return true;
    return messages_.Show({shell::MessageIcon::Warning, shell::MessageButtons::YesNo, windowTitle(),
                           warning, shell::Answer::Yes}) == shell::Answer::Yes;
}

bool frmTeachersTools::CeilingRowsAreSound()
{
    const QString refusal = CeilingRowsRefusal(context_.AppDatabase, Options(), Scope());
    if (refusal.isEmpty())
        return true;
    Refuse(refusal);
    return false;
}

// --- Employees, count and covering form -----------------------------------------------------

void frmTeachersTools::cmdTeachers_Click()
{
    if (filetools::ReopenChosenSubset(*cmdTeachers, *lstTeachers)) {
        SetEmployeePanel(false);
        return;
    }
    filetools::ClearChosenSubset(*cmdTeachers, *lstTeachers);
    std::vector<ApdEmployeeItem> items;
    {
        shell::WaitCursor wait;
        items = ApdEmployeeItems(context_.AppDatabase, Scope());
    }
    filetools::AddCheckItems(lstTeachers, items);
    if (lstTeachers->count() == 0) {
        messages_.Info(windowTitle(), NoApdRowsText());
        return;
    }
    SetEmployeePanel(false);
}

void frmTeachersTools::cmdCloseTeachers_Click()
{
    filetools::MarkChosenSubset(*cmdTeachers, *lstTeachers);
    SetEmployeePanel(true);
}

void frmTeachersTools::SetEmployeePanel(bool hide)
{
    filetools::SetCoveringPanel(*sspTeachers, *cmdCloseTeachers, hide, lstTeachers);
}

void frmTeachersTools::cmdTeachersCount_Click()
{
    context_.ToolParams[3] = cmbAPD_Type->currentData().toInt();
    context_.ToolParams[7] = chkShowOnlyAlternatives->isChecked() ? 1 : 0;
    context_.ToolParams[10] = cmbAPDType->currentIndex();
    if (!CeilingRowsAreSound())
        return;
    context_.ApdToolSql = FixBrowseSql(true, true);
    int count = 0;
    bool any = false;
    {
        shell::WaitCursor wait;
        any = !context_.AppDatabase.QueryForward(context_.ApdToolSql).Eof();
        if (any)
            count =
                CountApdEmployees(context_.AppDatabase, context_.ApdToolSql, context_.ToolParams);
    }
    if (!any) {
        messages_.Info(QStringLiteral("Σύνολο Εργαζομένων Αρχείου"), NoApdRowsText());
        return;
    }
    messages_.Info(QStringLiteral("Σύνολο Εργαζομένων για την ΑΠΔ του ΙΚΑ"),
                   QStringLiteral("Το σύνολο των Εργαζομένων που θα εξαχθούν στο αρχείο, είναι: "
                                  "\r\n** %1 **")
                       .arg(count));
}

bool frmTeachersTools::CoverFormRegistered() const
{
    return mainWindow_ && mainWindow_->Windows().Contains(kCoverForm) &&
           mainWindow_->Windows().Mode(kCoverForm) == shell::WindowMode::Modal;
}

void frmTeachersTools::cmdShow_Click()
{
    if (!CoverFormRegistered() || !ValidateApdOptions() || !CeilingRowsAreSound())
        return;
    context_.ApdToolSql = FixBrowseSql(true, false);
    std::unique_ptr<QWidget> window(
        mainWindow_->Windows().Create(kCoverForm, {context_, messages_, *mainWindow_, nullptr, 0}));
    auto *dialog = qobject_cast<QDialog *>(window.get());
    if (!dialog)
        return;
    dialog->setParent(this, dialog->windowFlags());
    messages_.Exec(*dialog);
}

// --- The declaration file -------------------------------------------------------------------

void frmTeachersTools::cmdCreateDisk_Click()
{
    shell::WaitCursor wait;
    const QString title = QStringLiteral("Δημιουργία Αρχείου Α.Π.Δ.");
    if (!ValidateApdOptions())
        return;
    if (mCheckOSYK && !OsykListAvailable(context_.AppDatabase)) {
        Refuse(QStringLiteral("Ο πίνακας των αποδεκτών συνδυασμών ΟΣΥΚ (ΚΑΔ, Ειδικότητα, ΚΠΚ) "
                              "είναι κενός, οπότε ο έλεγχος ΟΣΥΚ δεν μπορεί να γίνει.\r\n\r\n"
                              "Φορτώστε τους κωδικούς ΟΣΥΚ ή αφαιρέστε την επιλογή «Να γίνει "
                              "έλεγχος στους ΟΣΥΚ»."));
        return;
    }
    const QString folder = files::ExportFolder();
    if (folder.isEmpty()) {
        Refuse(files::ExportFolderUnavailableText());
        return;
    }
    if (!CeilingRowsAreSound())
        return;
    context_.ApdToolSql = FixBrowseSql(true, true);
    if (context_.AppDatabase.QueryForward(context_.ApdToolSql).Eof()) {
        messages_.Info(title, NoApdRowsText());
        return;
    }

    ApdRunInput input;
    input.companyId = context_.CurrentCompanyId;
    input.selectionSql = context_.ApdToolSql;
    input.params = context_.ToolParams;
    input.fundName = cmbAPDType->currentIndex() == 1 ? cmbAPDType->currentText() : QString();
    input.checkAmka = mCheckAMKA;
    input.checkOsyk = mCheckOSYK;
    input.folder = folder;
    input.clock = clock_;
    shell::RunProgress progress(this, QStringLiteral("Δημιουργία αρχείου ΑΠΔ..."), "apdProgress");
    input.progress = progress.Reporter();
    ApdRunResult result;
    try {
        result = WriteApdFile(context_.AppDatabase, input);
    } catch (const db::Error &error) {
        progress.Close();
        shell::ShowException(messages_, windowTitle(), objectName() + QStringLiteral("_CreateApd"),
                             error);
        return;
    }
    progress.Close();

    switch (result.kind) {
    case ApdRunResult::Kind::Refused:
        messages_.Show(
            {result.critical ? shell::MessageIcon::Critical : shell::MessageIcon::Warning,
             shell::MessageButtons::Ok, windowTitle(), result.message, shell::Answer::Ok});
        return;
    case ApdRunResult::Kind::Stopped:
        messages_.Info(windowTitle(), filetools::RunStoppedText());
        return;
    case ApdRunResult::Kind::CasesFound:
        ShowCheckResults(result.cases);
        return;
    case ApdRunResult::Kind::Written:
        break;
    }
    if (mLockRecords && !result.payIds.empty()) {
        if (beforeMarking_)
            beforeMarking_();
        QString error;
        std::exception_ptr failure;
        if (!filetools::ProtectSentPays(context_.AppDatabase, filetools::SentTo::Insurance,
                                        result.payIds, &error, &failure)) {
            // The file stays; no pay is marked and the run is not reported as a success.
            if (!filetools::ToldBusyNotMarked(messages_, windowTitle(), failure))
                Refuse(filetools::ProtectionFailedText() + error);
            return;
        }
    }
    messages_.Info(
        windowTitle(),
        QStringLiteral("Το αρχείο που θα πρέπει να υποβάλλετε μέσω διαδικτύου στο ΙΚΑ, "
                       "βρίσκεται στον Κατάλογο '%1' με όνομα: %2\r\n\r\n")
            .arg(QDir::toNativeSeparators(folder), QDir::toNativeSeparators(result.path)));
}

void frmTeachersTools::ShowCheckResults(const std::vector<ApdCase> &cases)
{
    // The headings follow the key of the first case, as the window is made at the first one.
    shell::frmTeachersResults results(context_, messages_, cases.front().key, this);
    int position = 0;
    for (const ApdCase &entry : cases) {
        results.setFormName(entry.key);
        results.AddCheckResult(entry.surname, entry.name, entry.fathersName, ++position, QString());
    }
    messages_.Exec(results);
}

// --- Keys ---------------------------------------------------------------------------------

bool frmTeachersTools::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lbAPDInfo && event->type() == QEvent::MouseButtonRelease)
        lbAPDInfo_Click();
    if (event->type() == QEvent::KeyRelease &&
        filetools::TakeAltShortcut(mainWindow_, *static_cast<QKeyEvent *>(event)))
        return true;
    return QDialog::eventFilter(watched, event);
}

void frmTeachersTools::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    filetools::FitCoveringPanel(*sspTeachers);
}

void frmTeachersTools::reject()
{
    // Esc closes the employee panel while it shows, and the window otherwise.
    if (!sspTeachers->isHidden()) {
        cmdCloseTeachers_Click();
        return;
    }
    QDialog::reject();
}

} // namespace insurance
