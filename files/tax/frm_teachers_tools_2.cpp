/*
 * Runs two dialogs for the tax-office file: a small window that collects receipt numbers and dates
 * for six two-month periods plus an accountant-details tick, and the tool itself, which chooses a
 * yearly or monthly kind, a year, a month, employees and options, then prints through ShowRptFMY
 * or writes the file through WriteTaxFile. The two share state through the working context: the
 * small window fills OtherFilters513, and the tool adds the split flag in slot 4 before printing.
 * mPeriod drives everything: 0 is yearly and 1 is monthly, and it indexes obPeriod, frPeriod and
 * mhFMY_Year alike. Every print or write first runs SelectionAccepted, whose refusal is recorded
 * in mRefused, and only then builds the SQL with Browse.
 */
#include "files/tax/frm_teachers_tools_2.h"

#include "files/common/message_notices.h"
#include "files/common/run_progress.h"
#include "files/common/tool_widgets.h"
#include "pay/engine/pay_terms.h"
#include "platform/files/files.h"
#include "shell/context/wait_cursor.h"
#include "shell/context/working_context.h"
#include "shell/controls/list_helpers.h"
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
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace tax {

namespace {

const QString kToolCaption = QStringLiteral("Δημιουργία αρχείου για την Εφορία");
// Key passed to the results window that lists the year-end cases blocking a yearly run.
const QString kResultsKey = QStringLiteral("frmTeachersTools_2");
// Name looked up in the main window's registry; the print button is enabled only when this dialog
// is registered there as modal.
const QString kPrintDialog = QStringLiteral("frmRptFMY");
const QString kShowMonthly = QStringLiteral("Εκτύπωση Δήλωσης Μηνιαίας Απόδοσης Φόρου");
const QString kShowYearly = QStringLiteral("Εκτύπωση Ετήσιας Δήλωσης Φόρου");
// Report codes passed to ShowRptFMY: the first for the yearly kind, the second for the monthly
// kind.
constexpr int kFinalReturn = 514;
constexpr int kWithholdingStatement = 524;

using filetools::BoldFrame;
using filetools::Plain;
using filetools::PlainLabel;

void Red(QWidget *widget)
{
    filetools::SetTextColour(widget, Qt::red);
}

// An empty tip clears the tooltip, so callers without one get none.
QCheckBox *RedBox(const char *name, const QString &text, const QString &tip = {})
{
    auto *box = Plain(shell::Named(new QCheckBox(text), name));
    Red(box);
    box->setToolTip(tip);
    return box;
}

// Gives each widget made in a loop its own object name, e.g. ("tbNum", 3) gives "tbNum_3".
QString IndexedName(const char *name, int index)
{
    return QString::fromLatin1(name) + QLatin1Char('_') + QString::number(index);
}

} // namespace

// --- Extra print data ---------------------------------------------------------------------

frmTeachersTools_2_Filters::frmTeachersTools_2_Filters(shell::WorkingContext &context,
                                                       QWidget *parent)
    : QDialog(parent), context_(context)
{
    // cmdOtherFilters_Click finds an existing instance by this exact name, so renaming it makes
    // each click build a new window and lose the entries.
    setObjectName(QStringLiteral("frmTeachersTools_2_Filters"));
    setWindowTitle(QStringLiteral("Στοιχεία Διπλοτύπου"));
    setWindowFlags(Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    auto *main = new QVBoxLayout(this);
    QGroupBox *frame = BoldFrame("fcNumbers", QStringLiteral("Στοιχεία Διπλοτύπου && Λογιστή"));
    main->addWidget(frame);
    auto *grid = new QGridLayout(frame);
    QLabel *note =
        PlainLabel("Label27",
                   QStringLiteral("Συμπληρώστε τα παρακάτω στοιχεία, μόνο εάν επιθυμείτε "
                                  "να εμφανιστούν αυτόματα επάνω στην εκτύπωση."),
                   true);
    Red(note);
    // The note spans all three grid columns; rows 1 to 7 hold the headings and the six periods.
    grid->addWidget(note, 0, 0, 1, 3);
    grid->addWidget(PlainLabel("lbNumHeading", QStringLiteral("Αριθμός Διπλοτύπου")), 1, 1);
    grid->addWidget(PlainLabel("lbDateHeading", QStringLiteral("Ημερομηνία Διπλοτύπου")), 1, 2);
    const QString periods[6] = {QStringLiteral("Α Δίμηνο"), QStringLiteral("Β Δίμηνο"),
                                QStringLiteral("Γ Δίμηνο"), QStringLiteral("Δ Δίμηνο"),
                                QStringLiteral("Ε Δίμηνο"), QStringLiteral("ΣΤ Δίμηνο")};
    // Period i sits on grid row 2 + i, with its number box in column 1 and its date box in column
    // 2.
    for (int i = 0; i < 6; ++i) {
        auto *label = Plain(new QLabel(periods[i]));
        label->setObjectName(IndexedName("lbPeriod", i));
        tbNum[i] = Plain(new QLineEdit);
        tbNum[i]->setObjectName(IndexedName("tbNum", i));
        tbNum[i]->setMaxLength(50);
        tbDate[i] = Plain(new QLineEdit);
        tbDate[i]->setObjectName(IndexedName("tbDate", i));
        tbDate[i]->setMaxLength(20);
        grid->addWidget(label, 2 + i, 0);
        grid->addWidget(tbNum[i], 2 + i, 1);
        grid->addWidget(tbDate[i], 2 + i, 2);
    }
    // Only the tick state of this box leaves the window, in slot 3; the accountant boxes below are
    // display only.
    chkAccountant =
        Plain(shell::Named(new QCheckBox(QStringLiteral(
                               "Επιλέξτε για να εκτυπωθούν και τα παρακάτω Στοιχεία Λογιστή")),
                           "chkAccountant"));
    grid->addWidget(chkAccountant, 8, 0, 1, 3);
    const QString captions[7] = {QStringLiteral("Έπώνυμο :"),
                                 QStringLiteral("Όνομα :"),
                                 QStringLiteral("Διεύθυνση :"),
                                 QStringLiteral("Α.Φ.Μ. :"),
                                 QStringLiteral("Δ.Ο.Υ. :"),
                                 QStringLiteral("Κατ. Αδείας :"),
                                 QStringLiteral("Αρ. Μητρώου Αδείας :")};
    // Maximum lengths, parallel to captions: index 3 allows 10 characters and the rest 20 or 50.
    const int lengths[7] = {50, 50, 50, 10, 50, 20, 20};
    for (int i = 0; i < 7; ++i) {
        auto *label = Plain(new QLabel(captions[i]));
        label->setObjectName(IndexedName("lbAccountant", i));
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        tbAccountantText[i] = Plain(new QLineEdit);
        tbAccountantText[i]->setObjectName(IndexedName("tbAccountantText", i));
        tbAccountantText[i]->setMaxLength(lengths[i]);
        // The boxes stay disabled and are filled from the System table, not typed into.
        tbAccountantText[i]->setEnabled(false);
        grid->addWidget(label, 9 + i, 0);
        grid->addWidget(tbAccountantText[i], 9 + i, 1, 1, 2);
    }
    grid->addWidget(PlainLabel("Label26",
                               QStringLiteral("Τα Στοιχεία Λογιστή τα τροποποιείτε από "
                                              "τις Παραμέτρους Συστήματος"),
                               true),
                    16, 0, 1, 3);
    grid->setColumnMinimumWidth(1, 220);
    grid->setColumnMinimumWidth(2, 160);
    auto *close =
        shell::Named(new QPushButton(QStringLiteral("Κλείσιμο")), "cmdCloseOtherFilters513");
    auto *row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(close);
    main->addLayout(row);
    // A fixed-size constraint keeps the window at the size its layout needs.
    main->setSizeConstraint(QLayout::SetFixedSize);
    connect(close, &QPushButton::clicked, this, [this] { cmdCloseOtherFilters513_Click(); });
    // The accountant text is read once, when this instance is built; a reopened instance keeps
    // what it read then.
    FillAccountantBoxes();
}

// Reads AccountantText from the first System row and splits it on '#' into the seven boxes in
// order. For example, "A#B#C" fills the first three boxes and blanks the rest, and parts past the
// seventh are ignored. No row, a null value or blank text blanks all seven.
void frmTeachersTools_2_Filters::FillAccountantBoxes()
{
    db::Recordset system =
        context_.AppDatabase.Query(QStringLiteral("SELECT AccountantText FROM System"));
    QString text;
    if (!system.Eof() && !system.Field(QStringLiteral("AccountantText")).isNull())
        text = system.Field(QStringLiteral("AccountantText")).toString();
    const QStringList parts =
        text.trimmed().isEmpty() ? QStringList() : text.split(QLatin1Char('#'));
    for (int i = 0; i < 7; ++i)
        tbAccountantText[i]->setText(i < parts.size() ? parts[i] : QString());
}

// Rebuilds the whole filter list each time it closes, so any value an earlier print put in slot 4
// is reset to an empty string until the next print sets it again.
void frmTeachersTools_2_Filters::cmdCloseOtherFilters513_Click()
{
    // Five slots: slot 0 stays an empty string, 1 holds the numbers, 2 the dates and 3 the
    // accountant tick; slot 4 is left for cmdShow_Click.
    QVariantList filters(5, QString());
    filters[3] = chkAccountant->isChecked() ? 1 : 0;
    QString numbers;
    QString dates;
    for (int i = 0; i < 6; ++i) {
        // Every entry is followed by '#', so six empty boxes give "######" and the positions of
        // the six periods are always kept.
        numbers += tbNum[i]->text() + QLatin1Char('#');
        dates += tbDate[i]->text() + QLatin1Char('#');
    }
    filters[1] = numbers;
    filters[2] = dates;
    context_.OtherFilters513 = filters;
    // accept only hides the window; it is not deleted, so its boxes keep their text for the next
    // opening.
    accept();
}

// --- The tool -----------------------------------------------------------------------------

frmTeachersTools_2::frmTeachersTools_2(shell::WorkingContext &context,
                                       shell::MessageService &messages, shell::frmMdi *mainWindow,
                                       int caller, QWidget *parent)
    : QDialog(parent), context_(context), messages_(messages), mainWindow_(mainWindow),
      Caller(caller)
{
    // The object name also forms the key of the exception report in cmdCreateDisk_Click.
    setObjectName(QStringLiteral("frmTeachersTools_2"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    if (mainWindow_)
        setWindowIcon(mainWindow_->windowIcon());
    BuildControls();
    // Controls must exist before Load fills them; Load runs guarded, so a failure while loading is
    // reported through messages_.
    shell::KeepInArea(*this, shell::Opening::OnScreen);
    shell::SetLocaleFormats(*this, context_);
    shell::Guarded(messages_, *this, "Form_Load", [this] { Load(); });
}

void frmTeachersTools_2::BuildControls()
{
    auto *main = new QVBoxLayout(this);
    main->setContentsMargins(8, 8, 8, 8);
    auto *title = shell::Named(
        new QLabel(QStringLiteral("Η διαδικασία αυτή δημιουργεί το αρχείο που θα υποβάλετε στην "
                                  "Εφορία")),
        "Label1");
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    main->addWidget(title);
    main->addWidget(BuildTypeFrame());
    main->addWidget(BuildPeriodFrames());
    main->addWidget(BuildEmployeesFrame());
    main->addWidget(BuildPrintFrame());
    main->addWidget(BuildBottomRow());
    main->setSizeConstraint(QLayout::SetFixedSize);
    setMinimumWidth(640);
    // The employee panel is built last and kept out of the layout, so it can cover the other
    // controls instead of taking a place among them.
    BuildEmployeePanel();
}

QWidget *frmTeachersTools_2::BuildTypeFrame()
{
    QGroupBox *frame = BoldFrame("frType", QStringLiteral("Τύπος Υποβολής"));
    auto *layout = new QVBoxLayout(frame);
    layout->addWidget(PlainLabel("Label4", QStringLiteral("Επιλέξτε τύπο υποβολής αρχείου")));
    const QString captions[2] = {QStringLiteral("Βεβαίωση Αποδοχών για το Φορολογικό έτος"),
                                 QStringLiteral("Μηνιαία Δήλωση Απόδοσης Φόρων")};
    // Radio index 0 is the yearly kind and 1 the monthly kind, matching mPeriod and frPeriod.
    for (int i = 0; i < 2; ++i) {
        obPeriod[i] = Plain(new QRadioButton(captions[i]));
        obPeriod[i]->setObjectName(IndexedName("obPeriod", i));
        layout->addWidget(obPeriod[i]);
        shell::ConnectGuarded(obPeriod[i], &QAbstractButton::clicked, *this, messages_,
                              "obPeriod_Click", [this, i] { obPeriod_Click(i); });
    }
    chkIncludeType07 =
        RedBox("chkIncludeType07",
               QStringLiteral("Να συμπεριληφθούν και οι \"Καταβληθείσες Ανείσπρακτες Αποδοχές\"."));
    chkIncludeAnastoli =
        RedBox("chkIncludeAnastoli",
               QStringLiteral("Να συμπεριληφθούν και οι Αναστολές (με μηδενικά ποσά)"));
    layout->addWidget(chkIncludeType07);
    layout->addWidget(chkIncludeAnastoli);
    return frame;
}

// Both year boxes are made first because each period frame takes one: box 0 goes to the yearly
// frame and box 1 to the monthly frame.
QWidget *frmTeachersTools_2::BuildPeriodFrames()
{
    auto *holder = new QWidget;
    auto *stack = new QGridLayout(holder);
    stack->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < 2; ++i) {
        mhFMY_Year[i] = Plain(new shell::NumberInput);
        mhFMY_Year[i]->setObjectName(IndexedName("mhFMY_Year", i));
        // Format "0" shows and edits the year as a plain integer.
        mhFMY_Year[i]->SetFormat(QStringLiteral("0"));
        mhFMY_Year[i]->SetDisplayFormat(QStringLiteral("0"));
        mhFMY_Year[i]->setFixedWidth(64);
    }
    // The monthly frame holds the month combo next to year box 1.
    frPeriod[1] = BoldFrame("frPeriod_1", QStringLiteral("Επιλέξτε μήνα υποβολής"));
    {
        auto *grid = new QGridLayout(frPeriod[1]);
        grid->addWidget(PlainLabel("Label5", QStringLiteral("Επιλέξτε το Μήνα / Έτος Υποβολής της "
                                                            "Δήλωσης Απόδοσης Φόρων")),
                        0, 0, 1, 3);
        grid->addWidget(PlainLabel("Label7", QStringLiteral("Μήνας / Έτος")), 1, 0);
        cmbAPD_Month = Plain(shell::Named(new QComboBox, "cmbAPD_Month"));
        cmbAPD_Month->setMinimumWidth(180);
        grid->addWidget(cmbAPD_Month, 1, 1);
        grid->addWidget(mhFMY_Year[1], 1, 2);
        grid->setColumnStretch(3, 1);
    }
    // The yearly frame holds year box 0 and the split tick, so the split tick is hidden in monthly
    // mode.
    frPeriod[0] = BoldFrame("frPeriod_0", QStringLiteral("Συμπληρώστε το Έτος"));
    {
        auto *grid = new QGridLayout(frPeriod[0]);
        grid->addWidget(PlainLabel("lbAPD_MHNAS", QStringLiteral("Έτος")), 0, 0);
        grid->addWidget(mhFMY_Year[0], 0, 1);
        grid->addWidget(
            PlainLabel("Label2", QStringLiteral("Για να συμπεριληφθούν οι αμοιβές από 1/1/2018 "
                                                "έως 31/12/2018, συμπληρώστε Έτος [2018]")),
            0, 2);
        grid->setColumnStretch(2, 1);
        chkSplitAnadromika = RedBox(
            "chkSplitAnadromika", QStringLiteral("Να γίνει εικονικός επιμερισμός Αναδρομικών"),
            QStringLiteral("Επιλέξτε για να σπάσουν τα αναδρομικά που αφορούν πολλά έτη σε "
                           "ξεχωριστές γραμμές, με αντίστοιχη (κατ αναλογία ημερών) μεταφορά των "
                           "ποσών. "));
        grid->addWidget(chkSplitAnadromika, 1, 0, 1, 3);
    }
    // Both frames share one place; the kind shows one of them.
    stack->addWidget(frPeriod[0], 0, 0);
    // Both frames sit in the same cell; Load and obPeriod_Click show one and hide the other.
    stack->addWidget(frPeriod[1], 0, 0);
    return holder;
}

QWidget *frmTeachersTools_2::BuildEmployeesFrame()
{
    QGroupBox *frame = BoldFrame("Frame4", QStringLiteral("Επιλογή Εργαζομένων"));
    auto *row = new QHBoxLayout(frame);
    row->addWidget(PlainLabel("Label12",
                              QStringLiteral("Αν δεν επιλέξετε Εργαζομένους, θα συμπεριληφθούν "
                                             "όλοι οι Εργαζόμενοι με μισθοδοσίες στο έτος."),
                              true),
                   1);
    cmdTeachers =
        Plain(shell::Named(new QPushButton(QStringLiteral("Εργαζόμενοι")), "cmdTeachers"));
    row->addWidget(cmdTeachers);
    shell::ConnectGuarded(cmdTeachers, &QAbstractButton::clicked, *this, messages_,
                          "cmdTeachers_Click", [this] { cmdTeachers_Click(); });
    return frame;
}

QWidget *frmTeachersTools_2::BuildPrintFrame()
{
    QGroupBox *frame = BoldFrame("Frame2", QStringLiteral("Δήλωση Φόρων / Αμοιβών"));
    auto *layout = new QVBoxLayout(frame);
    Label3 = PlainLabel("Label3", QString(), true);
    Red(Label3);
    layout->addWidget(Label3);
    auto *row = new QHBoxLayout;
    // Starts with the monthly caption; obPeriod_Click swaps it to match the chosen kind.
    cmdShow = Plain(shell::Named(new QPushButton(kShowMonthly), "cmdShow"));
    cmdOtherFilters =
        Plain(shell::Named(new QPushButton(QStringLiteral("Πρόσθετα Φίλτρα")), "cmdOtherFilters"));
    row->addWidget(cmdShow);
    row->addWidget(cmdOtherFilters);
    row->addStretch();
    layout->addLayout(row);
    shell::ConnectGuarded(cmdShow, &QAbstractButton::clicked, *this, messages_, "cmdShow_Click",
                          [this] { cmdShow_Click(); });
    shell::ConnectGuarded(cmdOtherFilters, &QAbstractButton::clicked, *this, messages_,
                          "cmdOtherFilters_Click", [this] { cmdOtherFilters_Click(); });
    return frame;
}

QWidget *frmTeachersTools_2::BuildBottomRow()
{
    auto *holder = new QWidget;
    auto *row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    // Its state becomes input.lock when the file is written.
    chkLockRecords = RedBox(
        "chkLockRecords", QStringLiteral("Να γίνει Προστασία των εγγραφών"),
        QStringLiteral("Επιλέξτε αν επιθυμείτε να προστατευθούν οι εγγραφές που θα "
                       "συμπεριληφθούν στο αρχείο. π.χ. αν θα θελήσετε να τροποποιήσετε αυτές τις "
                       "εγγραφές στο μέλλον, θα σας ζητείται πάντα ο κωδικός supervisor"));
    cmdCreateDisk =
        shell::Named(new QPushButton(QStringLiteral("Δημιουργία Αρχείου")), "cmdCreateDisk");
    cmdExit = shell::Named(new QPushButton(QStringLiteral("Κλείσιμο")), "cmdExit");
    row->addWidget(chkLockRecords);
    row->addStretch();
    row->addWidget(cmdCreateDisk);
    row->addWidget(cmdExit);
    shell::ConnectGuarded(cmdCreateDisk, &QAbstractButton::clicked, *this, messages_,
                          "cmdCreateDisk_Click", [this] { cmdCreateDisk_Click(); });
    // Calls the base reject directly, bypassing this class's override, so the close button shuts
    // the window even while the employee panel shows.
    connect(cmdExit, &QPushButton::clicked, this, [this] { QDialog::reject(); });
    return holder;
}

// A child of the dialog outside every layout; the filled background lets it hide the controls
// under it when shown, and it starts hidden.
void frmTeachersTools_2::BuildEmployeePanel()
{
    sspTeachers =
        shell::Named(new QGroupBox(QStringLiteral("Επιλογή Εργαζομένων"), this), "sspTeachers");
    sspTeachers->setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(sspTeachers);
    lstTeachers = shell::Named(new QListWidget, "lstTeachers");
    layout->addWidget(lstTeachers);
    auto *row = new QHBoxLayout;
    cmdSelectTeachers =
        shell::Named(new QPushButton(QStringLiteral("Επιλογή Όλων")), "cmdSelectTeachers");
    cmdClearTeachers =
        shell::Named(new QPushButton(QStringLiteral("Μηδενισμός")), "cmdClearTeachers");
    cmdCloseTeachers =
        shell::Named(new QPushButton(QStringLiteral("Κλείσιμο")), "cmdCloseTeachers");
    row->addWidget(cmdSelectTeachers);
    row->addWidget(cmdClearTeachers);
    row->addStretch();
    row->addWidget(cmdCloseTeachers);
    layout->addLayout(row);
    connect(cmdSelectTeachers, &QPushButton::clicked, this,
            [this] { shell::SetAllListItemsSelected(*lstTeachers, true); });
    connect(cmdClearTeachers, &QPushButton::clicked, this,
            [this] { shell::SetAllListItemsSelected(*lstTeachers, false); });
    connect(cmdCloseTeachers, &QPushButton::clicked, this, [this] { cmdCloseTeachers_Click(); });
    sspTeachers->hide();
}

// Sets the defaults: the monthly kind, the yearly box at the work-date year minus one, and the
// monthly box at the work-date year but no earlier than 2019. A 2018 work date gives 2017 and
// 2019; a 2025 work date gives 2024 and 2025.
void frmTeachersTools_2::Load()
{
    const int year = context_.WorkDate.year();
    mhFMY_Year[0]->SetValue(year - 1);
    mhFMY_Year[1]->SetValue(year >= 2019 ? year : 2019);
    setWindowTitle(kToolCaption);
    cmdShow->setText(kShowMonthly);
    mPeriod = 1;
    Label3->setText(QStringLiteral(
        "ΣΗΜΕΙΩΣΗ: Eχετε επιλέξει [Μηνιαία δήλωση Φόρου]. Στην τρέχουσα έκδοση θα εκτυπωθεί η "
        "Οριστική Δήλωση με στοιχεία που αφορούν του μήνα υποβολής. Σε επόμενη έκδοση της "
        "εφαρμογής θα συμπεριληφθεί η νέα μορφή του Εντύπου."));
    cmbAPD_Month->clear();
    // Lists the PayTerms rows with Id up to December in Id order. The month used later is the
    // combo index plus one, not the stored Id, so the order of the rows sets the month.
    for (db::Recordset terms = context_.AppDatabase.Query(
             QStringLiteral("SELECT * from PayTerms where Id<=%1 Order By Id")
                 .arg(pay::terms::kDecember));
         !terms.Eof(); terms.MoveNext())
        cmbAPD_Month->addItem(terms.Field(QStringLiteral("PayTerm")).toString(),
                              static_cast<qlonglong>(terms.Field(QStringLiteral("Id")).toInt()));
    // An invalid work date selects the first month; std::min keeps the index inside the list, and
    // an empty list leaves index -1, which later gives month 0.
    const int month = context_.WorkDate.isValid() ? context_.WorkDate.month() : 1;
    cmbAPD_Month->setCurrentIndex(std::min(month - 1, cmbAPD_Month->count() - 1));
    obPeriod[1]->setChecked(true);
    frPeriod[1]->show();
    frPeriod[0]->hide();
    // Printing needs a main window that has the print dialog registered as modal.
    const bool printable = mainWindow_ && mainWindow_->Windows().Contains(kPrintDialog) &&
                           mainWindow_->Windows().Mode(kPrintDialog) == shell::WindowMode::Modal;
    cmdShow->setEnabled(printable);
}

// --- Choices ------------------------------------------------------------------------------

void frmTeachersTools_2::obPeriod_Click(int index)
{
    // Records the kind, shows its frame, hides the other and retitles the print button.
    mPeriod = index;
    frPeriod[index]->show();
    frPeriod[1 - index]->hide();
    cmdShow->setText(index == 0 ? kShowYearly : kShowMonthly);
}

// A zero-based index, so January is 0.
int frmTeachersTools_2::PeriodIndex() const
{
    return cmbAPD_Month->currentIndex();
}

// Box 0 is the yearly year and any other value reads the monthly box; an empty box gives 0.
int frmTeachersTools_2::Year(int box) const
{
    return int(mhFMY_Year[box == 0 ? 0 : 1]->Value().value_or(0));
}

// The year comes from the box of the current kind, while the month is always taken from the combo,
// even for the yearly kind.
TaxOptions frmTeachersTools_2::Options() const
{
    TaxOptions o;
    o.kind.period = mPeriod == 0 ? TaxPeriod::Yearly : TaxPeriod::Monthly;
    o.kind.year = Year(mPeriod);
    o.kind.month = cmbAPD_Month->currentIndex() + 1;
    o.kind.caller = Caller;
    o.includeType07 = chkIncludeType07->isChecked();
    o.includeAnastoli = chkIncludeAnastoli->isChecked();
    o.split = chkSplitAnadromika->isChecked();
    return o;
}

// Returns every listed employee whether or not ticked; SelectionAccepted uses it when none is
// ticked.
std::vector<std::int64_t> frmTeachersTools_2::ListedIds() const
{
    std::vector<std::int64_t> ids;
    for (int i = 0; i < lstTeachers->count(); ++i)
        ids.push_back(lstTeachers->item(i)->data(Qt::UserRole).toLongLong());
    return ids;
}

// Clears the chosen-subset mark on the button, then reloads for SelectedReportYear, which callers
// set first. The wait cursor covers only the query.
void frmTeachersTools_2::FillEmployeeList()
{
    filetools::ClearChosenSubset(*cmdTeachers, *lstTeachers);
    std::vector<TaxEmployeeItem> items;
    {
        shell::WaitCursor wait;
        items = TaxEmployeeItems(context_.AppDatabase, {context_.CurrentCompanyId, {}},
                                 context_.SelectedReportYear.toInt());
    }
    filetools::AddCheckItems(lstTeachers, items);
}

// With pScript the selection checks run first; a refusal sets mRefused and returns an empty
// string, so callers must test mRefused. Without pScript no check runs and mRefused is cleared.
QString frmTeachersTools_2::FixBrowseSql(bool pScript)
{
    mRefused = pScript && !SelectionAccepted();
    return mRefused ? QString() : Browse(pScript, false);
}

// Refuses when no employee can be found for the chosen year; the list is loaded on demand, and
// with none ticked every listed employee is checked. The monthly kind stops there; the yearly kind
// also refuses while YearEndCases reports any case for those employees.
bool frmTeachersTools_2::SelectionAccepted()
{
    context_.SelectedReportYear = QString::number(Year(mPeriod));
    if (lstTeachers->count() == 0)
        FillEmployeeList();
    std::vector<std::int64_t> ids = filetools::CheckedIds(*lstTeachers);
    if (ids.empty())
        ids = ListedIds();
    if (ids.empty()) {
        messages_.Show({shell::MessageIcon::Critical, shell::MessageButtons::Ok, windowTitle(),
                        NoTaxRowsText(), shell::Answer::Ok});
        return false;
    }
    if (mPeriod != 0)
        return true;
    std::vector<YearEndCase> cases;
    {
        shell::WaitCursor wait;
        cases = YearEndCases(context_.AppDatabase, ids, Year(0));
    }
    if (cases.empty())
        return true;
    // The cases are numbered from 1 and shown in a modal results window before the refusal.
    shell::frmTeachersResults results(context_, messages_, kResultsKey, this);
    int n = 0;
    for (const YearEndCase &entry : cases)
        results.AddCheckResult(entry.surname, entry.name, entry.fathersName, ++n, QString());
    messages_.Exec(results);
    return false;
}

// Builds the SQL from the options and the ticked employees only; an empty tick list is passed as
// is. It also leaves the condition in LastReportCondition for the report.
QString frmTeachersTools_2::Browse(bool pScript, bool pDisk)
{
    const TaxScope scope{context_.CurrentCompanyId, filetools::CheckedIds(*lstTeachers)};
    const TaxSql sql = tax::FixBrowseSql(context_.AppDatabase, Options(), scope, pScript, pDisk);
    context_.LastReportCondition = sql.condition;
    return sql.sql;
}

// --- Employees ----------------------------------------------------------------------------

void frmTeachersTools_2::cmdTeachers_Click()
{
    if (filetools::ReopenChosenSubset(*cmdTeachers, *lstTeachers)) {
        SetEmployeePanel(false);
        return;
    }
    context_.SelectedReportYear = QString::number(Year(mPeriod));
    FillEmployeeList();
    if (lstTeachers->count() == 0) {
        messages_.Info(windowTitle(), NoTaxRowsText());
        return;
    }
    SetEmployeePanel(false);
}

void frmTeachersTools_2::cmdCloseTeachers_Click()
{
    // Marks the ticked subset on the button before hiding the panel, so the next click can reopen
    // it unchanged.
    filetools::MarkChosenSubset(*cmdTeachers, *lstTeachers);
    SetEmployeePanel(true);
}

void frmTeachersTools_2::SetEmployeePanel(bool hide)
{
    filetools::SetCoveringPanel(*sspTeachers, *cmdCloseTeachers, hide, lstTeachers);
}

// --- Print --------------------------------------------------------------------------------

void frmTeachersTools_2::cmdShow_Click()
{
    // Computes mPrcDiscount for the year before the SQL. A refused selection leaves TaxToolSql
    // empty and shows nothing.
    if (!mainWindow_)
        return;
    mPrcDiscount = PrcDiscount(Year(mPeriod));
    context_.TaxToolSql = FixBrowseSql(true);
    if (mRefused)
        return;
    int code = kFinalReturn;
    // The monthly kind unticks the hidden split box, so slot 4 carries 0 and the box stays
    // unticked afterwards.
    if (mPeriod == 1) {
        chkSplitAnadromika->setChecked(false);
        code = kWithholdingStatement;
    }
    // Pads the list when the filter window was never closed; the added slots hold invalid values.
    if (context_.OtherFilters513.size() < 5)
        context_.OtherFilters513.resize(5);
    context_.OtherFilters513[4] = chkSplitAnadromika->isChecked() ? 1 : 0;
    reports::ShowRptFMY(*mainWindow_, code, this);
}

void frmTeachersTools_2::cmdOtherFilters_Click()
{
    // The window outlives this tool, kept by the main window, so its entries stay.
    QWidget *owner = mainWindow_ ? static_cast<QWidget *>(mainWindow_) : this;
    auto *filters = owner->findChild<frmTeachersTools_2_Filters *>(
        QStringLiteral("frmTeachersTools_2_Filters"), Qt::FindDirectChildrenOnly);
    if (!filters)
        filters = new frmTeachersTools_2_Filters(context_, owner);
    messages_.Exec(*filters);
}

// --- The file -----------------------------------------------------------------------------

void frmTeachersTools_2::cmdCreateDisk_Click()
{
    // Year and month (combo index plus one) go into the first two tool parameters before any
    // check.
    context_.ToolParams[0] = Year(mPeriod);
    context_.ToolParams[1] = cmbAPD_Month->currentIndex() + 1;
    mPrcDiscount = PrcDiscount(Year(mPeriod));
    // An empty export folder stops the run with a warning before any check or query.
    const QString folder = files::ExportFolder();
    if (folder.isEmpty()) {
        messages_.Show({shell::MessageIcon::Warning, shell::MessageButtons::Ok, windowTitle(),
                        files::ExportFolderUnavailableText(), shell::Answer::Ok});
        return;
    }
    // The checks run once; both statements are built from the same accepted selection.
    mRefused = !SelectionAccepted();
    if (mRefused)
        return;
    // The screen form of the SQL goes to TaxToolSql; the next call builds the disk form that the
    // run reads.
    context_.TaxToolSql = Browse(true, false);

    TaxRunInput input;
    input.companyId = context_.CurrentCompanyId;
    input.selectionSql = Browse(true, true);
    input.kind = Options().kind;
    // Splitting applies only to the yearly kind, whatever the hidden box holds.
    input.split = chkSplitAnadromika->isChecked() && mPeriod == 0;
    input.lock = chkLockRecords->isChecked();
    input.folder = folder;
    // The clock, archiver and pre-marking hook members are passed through unchanged.
    input.clock = clock_;
    input.archiver = archiver_;
    input.beforeMarking = beforeMarking_;
    shell::RunProgress progress(this, QStringLiteral("Δημιουργία αρχείου ΦΜΥ..."), "taxProgress");
    input.progress = progress.Reporter();
    TaxRunResult result;
    // Only db::Error is caught here; the progress window is closed before the error is shown, and
    // other exceptions reach the guarded click handler.
    try {
        shell::WaitCursor wait;
        result = WriteTaxFile(context_.AppDatabase, input);
    } catch (const db::Error &error) {
        progress.Close();
        shell::ShowException(messages_, windowTitle(), objectName() + QStringLiteral("_CreateTax"),
                             error);
        return;
    }
    progress.Close();
    ShowTaxRun(result, folder);
}

// A refusal uses the result's own title when it has one and is critical only when flagged; a stop
// gets a notice. A written file goes on to report lock and archive failures before success, and a
// lock failure takes precedence over an archive failure.
void frmTeachersTools_2::ShowTaxRun(const TaxRunResult &result, const QString &folder)
{
    const QString title = windowTitle();
    switch (result.kind) {
    case TaxRunResult::Kind::Refused:
        messages_.Show(
            {result.critical ? shell::MessageIcon::Critical : shell::MessageIcon::Warning,
             shell::MessageButtons::Ok, result.title.isEmpty() ? title : result.title,
             result.message, shell::Answer::Ok});
        return;
    case TaxRunResult::Kind::Stopped:
        messages_.Info(title, filetools::RunStoppedText());
        return;
    case TaxRunResult::Kind::Written:
        break;
    }
    const QString name = QFileInfo(result.path).fileName();
    const QString where = QDir::toNativeSeparators(folder);
    if (!result.lockError.isEmpty()) {
        // The file stays; no pay is marked and the run is not reported as a success.
        if (filetools::ToldBusyNotMarked(messages_, title, result.lockFailure))
            return;
        messages_.Show({shell::MessageIcon::Warning, shell::MessageButtons::Ok, title,
                        filetools::ProtectionFailedText() + result.lockError, shell::Answer::Ok});
        return;
    }
    // A failed compression leaves the full uncompressed file in the folder, and the message names
    // it.
    if (!result.archiveError.isEmpty()) {
        messages_.Show({shell::MessageIcon::Warning, shell::MessageButtons::Ok, title,
                        QStringLiteral("Η ΣΥΜΠΙΕΣΗ ΤΟΥ ΑΡΧΕΙΟΥ ΑΠΕΤΥΧΕ (") + result.archiveError +
                            QStringLiteral(").\r\n\r\nΤο αρχείο δημιουργήθηκε πλήρες χωρίς "
                                           "συμπίεση και βρίσκεται στον Κατάλογο: \r\n") +
                            where + QStringLiteral(" με όνομα: ") + name +
                            QStringLiteral("\r\n(Ο εννιαψήφιος αριθμός αναφέρεται στο ΑΦΜ της "
                                           "Εταιρίας)\r\n\r\n"),
                        shell::Answer::Ok});
        return;
    }
    messages_.Info(title, QStringLiteral("Η ΔΙΑΔΙΚΑΣΙΑ ΔΗΜΙΟΥΡΓΙΑΣ ΤΟΥ ΑΡΧΕΙΟΥ ΟΛΟΚΛΗΡΩΘΗΚΕ "
                                         "ΕΠΙΤΥΧΩΣ\r\n\r\nΤο αρχείο βρίσκεται στον Κατάλογο: "
                                         "\r\n") +
                              where + QStringLiteral(" με όνομα: ") + name +
                              QStringLiteral("\r\n(Ο εννιαψήφιος αριθμός αναφέρεται στο ΑΦΜ της "
                                             "Εταιρίας)\r\n\r\n"));
}

// --- Keys ---------------------------------------------------------------------------------

void frmTeachersTools_2::keyReleaseEvent(QKeyEvent *event)
{
    // An Alt shortcut taken by the main window is consumed here and not passed to the dialog.
    if (filetools::TakeAltShortcut(mainWindow_, *event))
        return;
    QDialog::keyReleaseEvent(event);
}

void frmTeachersTools_2::resizeEvent(QResizeEvent *event)
{
    // The base resize runs first, so the panel is fitted to the new size.
    QDialog::resizeEvent(event);
    filetools::FitCoveringPanel(*sspTeachers);
}

// Esc closes the employee panel while it shows and the window otherwise.
void frmTeachersTools_2::reject()
{
    // Esc closes the employee panel while it shows, and the window otherwise.
    if (!sspTeachers->isHidden()) {
        cmdCloseTeachers_Click();
        return;
    }
    QDialog::reject();
}

} // namespace tax
