// The additional-filter panels of the report window: their controls by report, the rules that
// tie the controls together and the checks made when a panel closes.
#include "reports/window/frm_teachers_reports0.h"

#include "pay/engine/pay_terms.h"
#include "platform/db/database.h"
#include "reports/window/report_catalogue.h"
#include "shell/context/working_context.h"
#include "shell/controls/date_box.h"
#include "shell/controls/list_helpers.h"
#include "shell/controls/locale_inputs.h"
#include "shell/messages/message_service.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

namespace reports {

namespace {

// Indexes into otherPanels_ in the order of kNames in BuildOtherFilterPanels. OtherFiltersPanel,
// ShowApdTypeControls and CloseOtherFilters pick panels by these values, so the two orders must
// stay the same.
enum Panel { k300 = 0, k400, k402, k513, k703, k720 };

// Caption and tooltip shared by chkIncludeType07 on panel 402 and chkIncludeType07514 on panel
// 513.
const char *const kIncludeType07 =
    "Να συμπεριληφθούν και οι \"Καταβληθείσες Ανείσπρακτες Αποδοχές\".";
const char *const kIncludeType07Tip =
    "Επιλέξτε αν επιθυμείτε να εμφανιστούν οι μισθοδοσίες που καταβλήθησαν μεταγενέστερα στην "
    "περίοδο 'Καταβληθείσες Ανείσπρακτες αποδοχές''";
// Shared in the same way by chkSplitAnadromika712 and chkSplitAnadromika514.
const char *const kSplitAnadromika = "Να γίνει εικονικός επιμερισμός Αναδρομικών";
const char *const kSplitAnadromikaTip =
    "Επιλέξτε για να σπάσουν τα αναδρομικά που αφορούν πολλά έτη σε ξεχωριστές γραμμές, με "
    "αντίστοιχη (κατ αναλογία ημερών) μεταφορά των ποσών. ";
// Note placed under both accountant grids, the one of panel 402 and the one of panel 513.
const char *const kAccountantNote =
    "Τα Στοιχεία Λογιστή τα τροποποιείτε από τις Παραμέτρους Συστήματος";

// A word-wrapped label with an object name, so that SetOtherFiltersOfCode, ShowOtherFilters and
// ShowApdTypeControls can find it later through findChild. It has no parent until a layout places
// it.
QLabel *Note(const QString &name, const QString &text)
{
    auto *label = new QLabel(text);
    label->setObjectName(name);
    label->setWordWrap(true);
    return label;
}

// Narrow-string overload that decodes the literal as UTF-8, which the Greek texts of the callers
// need.
QLabel *Note(const QString &name, const char *text)
{
    return Note(name, QString::fromUtf8(text));
}

// A row of widgets, left-aligned.
QHBoxLayout *Row(std::initializer_list<QWidget *> widgets)
{
    // Each widget is shown here, and SetOtherFiltersOfCode and ShowOtherFilters narrow the
    // visibility later. The trailing stretch keeps the row left-aligned.
    auto *row = new QHBoxLayout;
    for (QWidget *widget : widgets) {
        row->addWidget(widget);
        widget->show();
    }
    row->addStretch(1);
    return row;
}

// Sets the text of a checkbox or option and, only when a tip is given, its tooltip. Both are
// decoded from UTF-8.
void Caption(QAbstractButton *box, const char *text, const char *tip = nullptr)
{
    box->setText(QString::fromUtf8(text));
    if (tip)
        box->setToolTip(QString::fromUtf8(tip));
}

// The seven display boxes of the accountant, with their labels.
QGridLayout *AccountantGrid(QLineEdit *const *boxes)
{
    // kLabels and kLengths are parallel arrays read at the same index, so each must keep seven
    // entries to match the seven boxes.
    static const char *const kLabels[] = {
        "Έπώνυμο :", "Όνομα :",       "Διεύθυνση :",         "Α.Φ.Μ. :",
        "Δ.Ο.Υ. :",  "Κατ. Αδείας :", "Αρ. Μητρώου Αδείας :"};
    static const int kLengths[] = {50, 50, 50, 10, 50, 20, 20};
    auto *grid = new QGridLayout;
    // The caller passes an array of at least seven boxes, either tbAccountantText or
    // tbAccountant712. Box i is capped at kLengths[i] characters and placed in column 1 beside its
    // label.
    for (int i = 0; i < 7; ++i) {
        grid->addWidget(new QLabel(QString::fromUtf8(kLabels[i])), i, 0);
        boxes[i]->setMaxLength(kLengths[i]);
        grid->addWidget(boxes[i], i, 1);
        boxes[i]->show();
    }
    return grid;
}

// Gives every listed widget the same visibility. A null entry would be dereferenced, so any
// findChild lookup passed in must find its name.
void SetShown(std::initializer_list<QWidget *> widgets, bool shown)
{
    for (QWidget *widget : widgets)
        widget->setVisible(shown);
}

} // namespace

// The six panels are created hidden as children of the window, not of sspMainFilters.
// ShowOtherFilters later lays the one of the opened report over the main filter panel.
void frmTeachersReports0::BuildOtherFilterPanels()
{
    // Object-name suffixes in Panel order, for example "sspOtherFilters402" and
    // "cmdCloseOtherFilters402".
    static const char *const kNames[] = {"300", "400", "402", "513", "703", "720"};
    QVBoxLayout *bodies[6] = {};
    for (int i = 0; i < 6; ++i) {
        const QString suffix = QString::fromLatin1(kNames[i]);
        auto *panel = new QGroupBox(QStringLiteral("Πρόσθετα Φίλτρα"), this);
        panel->setObjectName(QStringLiteral("sspOtherFilters") + suffix);
        // The panel paints its own background, so that when it lies over the main filters it
        // covers them.
        panel->setAutoFillBackground(true);
        panel->hide();
        auto *close = new QPushButton(QStringLiteral("Κλείσιμο"));
        close->setObjectName(QStringLiteral("cmdCloseOtherFilters") + suffix);
        // Enter does not pick this button by default; ShowOtherFilters makes it the default only
        // while its panel is open.
        close->setAutoDefault(false);
        auto *layout = new QVBoxLayout(panel);
        bodies[i] = new QVBoxLayout;
        layout->addLayout(bodies[i]);
        layout->addStretch(1);
        auto *buttons = new QHBoxLayout;
        buttons->addStretch(1);
        buttons->addWidget(close);
        layout->addLayout(buttons);
        otherPanels_[i] = panel;
        // The handler name built from the suffix, such as "cmdCloseOtherFilters513_Click", is what
        // Guarded shows on failure. The index i selects the checks in CloseOtherFilters.
        connect(close, &QPushButton::clicked, this, [this, i, suffix] {
            Guarded(("cmdCloseOtherFilters" + suffix.toStdString() + "_Click").c_str(),
                    [this, i] { CloseOtherFilters(i); });
        });
    }

    // Loans.
    bodies[k300]->addLayout(
        Row({Note(QStringLiteral("Label4"), "Υπόλοιπο Δανείου Από"), f_.mhTotalLoanAmntFrom,
             Note(QStringLiteral("Label1_0"), "Έως"), f_.mhTotalLoanAmntTo}));
    // Hours.
    bodies[k400]->addLayout(Row({Note(QStringLiteral("Label2"), "Ημ/νία Ωρών Από"), f_.mhDateFrom,
                                 Note(QStringLiteral("Label3"), "Έως"), f_.mhDateTo}));

    // Hours of a month, monthly hours sheet, annual earnings certificate.
    auto *monthYear = Note(QStringLiteral("lbMonthYear"), "Μήνας/Έτος Ενημέρωσης");
    // The label stays on one line. SetOtherFiltersOfCode rewrites its text to a year-only caption
    // for 712 and restores it for 402 and 406.
    monthYear->setWordWrap(false);
    bodies[k402]->addLayout(Row({monthYear, f_.mhMonth, f_.mhYear}));
    Caption(f_.chkIncludeType07, kIncludeType07, kIncludeType07Tip);
    Caption(f_.chkSplitAnadromika712, kSplitAnadromika, kSplitAnadromikaTip);
    bodies[k402]->addWidget(f_.chkIncludeType07);
    bodies[k402]->addWidget(f_.chkSplitAnadromika712);
    // Accountant frame of panel 402. SetOtherFiltersOfCode shows it only for 712.
    auto *frBK = new QGroupBox(QStringLiteral("Στοιχεία Λογιστή"));
    frBK->setObjectName(QStringLiteral("frBK"));
    auto *bk = new QVBoxLayout(frBK);
    f_.tbBKDate->setMaxLength(20);
    bk->addLayout(Row({Note(QStringLiteral("Label29"), "Ημερομηνία"), f_.tbBKDate}));
    bk->addWidget(Note(QStringLiteral("Label9"),
                       "Συμπληρώστε την Ημερομηνία, μόνο εάν επιθυμείτε να εμφανιστεί στο κάτω "
                       "μέρος της Εκτύπωσης."));
    Caption(f_.chkAccountant712, "Επιλέξτε για να εκτυπωθούν και τα παρακάτω στοιχεία Λογιστή");
    bk->addWidget(f_.chkAccountant712);
    f_.chkAccountant712->show();
    // The 712 accountant boxes, tbAccountant712, are kept separate from the tbAccountantText boxes
    // of panel 513.
    bk->addLayout(AccountantGrid(tbAccountant712));
    bk->addWidget(Note(QStringLiteral("Label11"), kAccountantNote));
    bodies[k402]->addWidget(frBK);
    // Three options for the dates printed on 712. SetOtherFiltersOfCode shows them only when 712
    // opens its panel and hides them for 402 and 406.
    static const char *const kAutoDates[] = {
        "Να υπολογιστούν από το Tarvino οι Ημ/νίες που θα τυπωθούν. (Από - Εώς)",
        "Να εμφανίζονται οι Ημερομηνίες από 01/01/[Ετος] έως 31/12/[Ετος]",
        "Να υπάρχει κενός χώρος για την συμπλήρωση των Ημ/νίων απο τον χρήστη"};
    for (int i = 0; i < 3; ++i) {
        Caption(f_.obAutoDates[i], kAutoDates[i]);
        bodies[k402]->addWidget(f_.obAutoDates[i]);
    }

    // Withheld tax.
    auto *period = Note(QStringLiteral("lbMonth_Year513"), "Περίοδος / Έτος");
    period->setWordWrap(false);
    bodies[k513]->addLayout(Row({period, f_.cmbFMY_Month, f_.mhFMY_Year}));
    Caption(f_.chkIncludeType07514, kIncludeType07, kIncludeType07Tip);
    Caption(f_.chkSplitAnadromika514, kSplitAnadromika, kSplitAnadromikaTip);
    bodies[k513]->addWidget(f_.chkIncludeType07514);
    bodies[k513]->addWidget(f_.chkSplitAnadromika514);
    // Receipt and accountant frame of panel 513. SetOtherFiltersOfCode shows it only for 514.
    auto *fcNumbers = new QGroupBox(QStringLiteral("Στοιχεία Διπλοτύπου - Λογιστή"));
    fcNumbers->setObjectName(QStringLiteral("fcNumbers"));
    auto *numbers = new QVBoxLayout(fcNumbers);
    numbers->addWidget(Note(QStringLiteral("Label27"),
                            "Συμπληρώστε τα παρακάτω στοιχεία, για να εμφανιστούν στο έντυπο"));
    auto *receipts = new QGridLayout;
    receipts->addWidget(new QLabel(QStringLiteral("Αριθμός Διπλοτύπου")), 0, 1);
    receipts->addWidget(new QLabel(QStringLiteral("Ημερομηνία Διπλοτύπου")), 0, 2);
    static const char *const kPeriods[] = {"Α Δίμηνο", "Β Δίμηνο", "Γ Δίμηνο",
                                           "Δ Δίμηνο", "Ε Δίμηνο", "ΣΤ Δίμηνο"};
    // Row 0 holds the two headings; period i takes row i + 1, with tbNum[i] in column 1 and
    // tbDate[i] in column 2.
    for (int i = 0; i < 6; ++i) {
        receipts->addWidget(new QLabel(QString::fromUtf8(kPeriods[i])), i + 1, 0);
        receipts->addWidget(f_.tbNum[i], i + 1, 1);
        receipts->addWidget(f_.tbDate[i], i + 1, 2);
        f_.tbNum[i]->show();
        f_.tbDate[i]->show();
    }
    numbers->addLayout(receipts);
    Caption(f_.chkAccountant, "Επιλέξτε για να εκτυπωθούν και τα παρακάτω Στοιχεία Λογιστή");
    numbers->addWidget(f_.chkAccountant);
    f_.chkAccountant->show();
    numbers->addLayout(AccountantGrid(tbAccountantText));
    numbers->addWidget(Note(QStringLiteral("Label26"), kAccountantNote));
    bodies[k513]->addWidget(fcNumbers);

    // Contracts with their labour-registry files, employment forms.
    auto *files = new QGridLayout;
    struct XmlRow {
        const char *tip;
        QList<QWidget *> inputs;
    };
    // A one-line label whose name ShowOtherFilters and SetOtherFiltersOfCode look up, so a rename
    // here must be matched there.
    auto label = [](const char *name, const char *text) {
        auto *note = Note(QString::fromLatin1(name), text);
        note->setWordWrap(false);
        return note;
    };
    f_.lbStartDateFrom->setWordWrap(false);
    f_.lbExpireDateFrom->setWordWrap(false);
    f_.mhWSCDate->setToolTip(
        QStringLiteral("Συμπληρώστε την ημερομηνία έναρξης ισχύος της Ψηφιακής Οργάνωσης"));
    const QString fromTip =
        QStringLiteral("Συμπληρώστε την ημερομηνία από την οποία θα ισχύει το Ωράριο");
    f_.mhWtowFrom->setToolTip(fromTip);
    f_.mhWtowTo->setToolTip(
        QStringLiteral("Συμπληρώστε την ημερομηνία έως την οποία θα ισχύει το Ωράριο. Μπορείτε "
                       "την παραλείψετε αν ισχύει επ αόριστα."));
    f_.mhWTOFrom->setToolTip(fromTip);
    f_.mhWTOTo->setToolTip(
        QStringLiteral("Συμπληρώστε την ημερομηνία έως την οποία θα ισχύει το Ωράριο."));
    obXML[3]->setToolTip(QStringLiteral("Οργάνωση Χρόνου Εργασίας - Σταθερό εβδομαδιαίο (WTOW)"));
    obXML[4]->setToolTip(
        QStringLiteral("Οργάνωση Χρόνου Εργασίας - Μεταβαλλόμενο ανά ημέρα (WTO)"));
    // One row of inputs for each obXML option, in option order. XmlOptionChosen relies on this
    // order: 0 start dates, 1 expiry dates, 2 WSC date, 3 WTOW, 4 WTO. The sixth row is empty, so
    // option 5 stands alone.
    const QList<QWidget *> xmlRows[] = {
        {f_.lbStartDateFrom, f_.mhStartDateFrom, label("lbStartDateTo", "Έως"), f_.mhStartDateTo},
        {f_.lbExpireDateFrom, f_.mhExpireDateFrom, label("lbExpireDateTo", "Έως"),
         f_.mhExpireDateTo},
        {label("lbWSCDate", "Ημ/νία (έναρξης ισχύος) του αρχείου WSC"), f_.mhWSCDate},
        {label("lbWTOWFrom", "Ημ/νία Έναρξης Από"), f_.mhWtowFrom, label("lbWTOWTo", "Έως"),
         f_.mhWtowTo},
        {label("lbWTOFrom", "Ημ/νία Από"), f_.mhWTOFrom, label("lbWTOTo", "Έως"), f_.mhWTOTo},
        {}};
    // The option goes in column 0 and its inputs in columns 1 to 4. The stretch on column 5 keeps
    // the grid to the left.
    for (int i = 0; i < 6; ++i) {
        files->addWidget(obXML[i], i, 0);
        int column = 1;
        for (QWidget *input : xmlRows[i])
            files->addWidget(input, i, column++);
    }
    files->setColumnStretch(5, 1);
    bodies[k703]->addLayout(files);
    bodies[k703]->addWidget(f_.lbInfo);
    f_.lbInfo->setWordWrap(true);
    auto *fr703 = new QGroupBox;
    fr703->setObjectName(QStringLiteral("fr703"));
    auto *types = new QGridLayout(fr703);
    // addWidget reparents the report-type label and combo from the main filter panel into fr703,
    // so sspMainFilters and cmbReportType must already exist. From then on they appear only on
    // this panel.
    auto *lbReportType = sspMainFilters->findChild<QLabel *>(QStringLiteral("lbReportType"));
    types->addWidget(lbReportType, 0, 0);
    types->addWidget(cmbReportType, 0, 1);
    // Lifts any fixed size the combo had on the main panel, so the grid sizes it.
    cmbReportType->setMinimumWidth(0);
    cmbReportType->setMaximumWidth(QWIDGETSIZE_MAX);
    cmbReportType->setMinimumHeight(0);
    cmbReportType->setMaximumHeight(QWIDGETSIZE_MAX);
    types->addWidget(label("lbBaseAmnt", "Να Εμφανιστεί"), 1, 0);
    types->addWidget(f_.cmbBaseAmnt, 1, 1);
    types->setColumnStretch(2, 1);
    bodies[k703]->addWidget(fr703);
    bodies[k703]->addLayout(Row({label("lbReport", "Να Εκτυπωθεί η :"), f_.cmbReport}));
    auto *frHeader = new QGroupBox(QStringLiteral("Προς: "));
    frHeader->setObjectName(QStringLiteral("frHeader"));
    auto *header = new QVBoxLayout(frHeader);
    header->addWidget(f_.txtHeader);
    f_.txtHeader->show();
    // The default addressee is a text followed by 43 dots, leaving a line for the clerk to
    // complete.
    f_.txtHeader->setText(QStringLiteral("Επιθεώρηση Εργασίας ") + QString(43, QLatin1Char('.')));
    bodies[k703]->addWidget(frHeader);

    // Subsidised employees and the periodic insurance declaration.
    auto *frame1 = new QGroupBox;
    frame1->setObjectName(QStringLiteral("Frame1"));
    auto *apd = new QGridLayout(frame1);
    apd->addWidget(label("Label7", "Συχνότητα Υποβολής"), 0, 0);
    apd->addWidget(f_.cmbAPD_Freq, 0, 1);
    apd->addWidget(label("lbAPD_MHNAS", "Μήνας / Έτος"), 1, 0);
    apd->addWidget(f_.cmbAPD_Month, 1, 1);
    apd->addWidget(f_.mhAPD_Year, 1, 2);
    apd->addWidget(label("Label5", "Τύπος Δήλωσης"), 2, 0);
    apd->addWidget(f_.cmbAPD_Type, 2, 1);
    apd->addWidget(label("lbAPD_Repeat_Type", "Τύπος Δήλωσης της Επανυποβολής"), 3, 0);
    apd->addWidget(f_.cmbAPD_Repeat_Type, 3, 1);
    apd->addWidget(label("lbRepeatDescription", "(Επιλέξτε τον Τύπο δήλωσης της Επανυποβολής)"), 4,
                   1, 1, 2);
    apd->addWidget(label("lbPauseDate", "Ημ/νία Παύσης Εργασιών"), 5, 0);
    apd->addWidget(f_.mhPauseDate, 5, 1);
    apd->addWidget(
        label("lbPauseDescription", "(Συμπληρώστε την Ημ/νία Παύσης Εργασιών της Εταιρίας σας)"), 6,
        1, 1, 2);
    apd->setColumnStretch(3, 1);
    // These four are always shown. The repeat type and pause date are hidden further down, and
    // ShowApdTypeControls reveals them when the type asks for them.
    for (QWidget *input :
         {static_cast<QWidget *>(f_.cmbAPD_Freq), static_cast<QWidget *>(f_.cmbAPD_Month),
          static_cast<QWidget *>(f_.mhAPD_Year), static_cast<QWidget *>(f_.cmbAPD_Type)})
        input->show();
    bodies[k720]->addWidget(frame1);

    // The rules: an option or a list runs its rule whoever chooses it.
    for (QRadioButton *option : obXML)
        connect(option, &QRadioButton::toggled, this, [this](bool checked) {
            if (checked)
                Guarded("obXML_Click", [this] { XmlOptionChosen(); });
        });
    // currentIndexChanged also fires on changes made from code, such as the setCurrentIndex(1) for
    // 518 in SetOtherFiltersOfCode, so that change refills the periods.
    connect(f_.cmbAPD_Freq, &QComboBox::currentIndexChanged, this,
            [this] { Guarded("cmbAPD_Freq_Click", [this] { ApdFreqChosen(); }); });
    connect(f_.cmbAPD_Type, &QComboBox::currentIndexChanged, this,
            [this] { Guarded("cmbAPD_Type_Click", [this] { ApdTypeChosen(); }); });
    connect(f_.cmbAPD_Repeat_Type, &QComboBox::currentIndexChanged, this,
            [this] { Guarded("cmbAPD_Repeat_Type_Click", [this] { ApdRepeatTypeChosen(); }); });
    // The year box of panel 513 sends its events to this window's eventFilter.
    f_.mhFMY_Year->installEventFilter(this);
    // Hidden until ShowApdTypeControls or ApdRepeatTypeChosen asks for them.
    for (QWidget *input :
         {static_cast<QWidget *>(f_.cmbAPD_Repeat_Type), static_cast<QWidget *>(f_.mhPauseDate)})
        input->hide();
}

QGroupBox *frmTeachersReports0::OtherFiltersPanel() const
{
    // Several codes share a panel; for example 406 and 712 use panel 402's. The pay reports get
    // payPanel_, which SetOtherFiltersOfCode hands on to SetPayPanelOfCode. Any other code gets
    // nullptr, meaning it has no additional filters.
    switch (wRptCode) {
    case 300:
    case 301:
        return otherPanels_[k300];
    case 400:
    case 401:
        return otherPanels_[k400];
    case 402:
    case 406:
    case 712:
        return otherPanels_[k402];
    case 513:
    case 514:
    case 524:
        return otherPanels_[k513];
    case 200:
    case 703:
    case 704:
    case 705:
    case 709:
        return otherPanels_[k703];
    case 518:
    case 720:
        return otherPanels_[k720];
    case 404:
    case 504:
    case 505:
    case 506:
    case 507:
    case 508:
    case 509:
    case 510:
    case 512:
    case 517:
    case 520:
    case 710:
    case 711:
    case 722:
        return payPanel_;
    default:
        return nullptr;
    }
}

void frmTeachersReports0::cmdOtherFilters_Click()
{
    Guarded("cmdOtherFilters_Click", [this] { ShowOtherFilters(false); });
}

void frmTeachersReports0::ShowOtherFilters(bool hide)
{
    // Every control that only some reports show is hidden first, both on opening and on closing.
    // This keeps what a previous report showed from staying visible, and SetOtherFiltersOfCode
    // then shows the opened report's own controls.
    SetShown({f_.chkSplitAmnts, f_.chkPerTeacher, f_.chkSplitAnadromika514,
              f_.chkSplitAnadromika712, f_.chkIncludeType07,
              payPanel_->findChild<QWidget *>(QStringLiteral("fra517")),
              payPanel_->findChild<QWidget *>(QStringLiteral("fcSystemPayOut")), fraPayTerms_},
             false);
    // The extra pay-terms frame goes below its siblings, so it does not cover them when it is
    // shown again.
    fraPayTerms_->lower();
    // While a panel is open (hide false), the main filters are disabled and their run buttons
    // hidden. Closing restores both and makes cmdShow the default again, so Enter runs the screen
    // report.
    sspMainFilters->setEnabled(hide);
    cmdShow->setDefault(hide);
    SetShown({cmdShow, cmdPrint, cmdCloseMainFilters, cmdPrintParameters, cmdTeachers}, hide);
    QGroupBox *panel = OtherFiltersPanel();
    // The file options of 200 and their date inputs are hidden for every report; only the 200
    // branch of SetOtherFiltersOfCode shows them again.
    for (QRadioButton *option : obXML)
        option->hide();
    SetShown({f_.lbInfo, f_.lbStartDateFrom, f_.mhStartDateFrom, f_.mhStartDateTo,
              f_.lbExpireDateFrom, f_.mhExpireDateFrom, f_.mhExpireDateTo, f_.mhWSCDate,
              f_.mhWtowFrom, f_.mhWtowTo, f_.mhWTOFrom, f_.mhWTOTo},
             false);
    // These names come from the label helper in BuildOtherFilterPanels. A lookup that finds
    // nothing would be dereferenced here.
    for (const char *name : {"lbStartDateTo", "lbExpireDateTo", "lbWSCDate", "lbWTOWFrom",
                             "lbWTOWTo", "lbWTOFrom", "lbWTOTo"})
        otherPanels_[k703]->findChild<QWidget *>(QString::fromLatin1(name))->hide();
    // A code without a panel stops after the resets and the main-panel changes, and
    // cmdOtherFilters keeps its visibility.
    if (!panel)
        return;
    PlaceListPanels();
    // The panel takes the main filter panel's rectangle less 20 pixels at the top, so the top
    // strip of the main filters stays visible.
    panel->setGeometry(sspMainFilters->geometry().adjusted(0, 20, 0, 0));
    panel->setVisible(!hide);
    panel->setEnabled(!hide);
    // Only buttons named cmdCloseOtherFilters… are affected. While the panel is open its close
    // button is the default, so Enter tries to close it.
    for (QPushButton *close : panel->findChildren<QPushButton *>())
        if (close->objectName().startsWith(QStringLiteral("cmdCloseOtherFilters")))
            close->setDefault(!hide);
    // The opener hides while its panel is open and reappears when it closes.
    cmdOtherFilters->setVisible(hide);
    if (!hide)
        panel->raise();
    // This runs last, after the panel is visible, so the focus it sets lands on a shown control.
    SetOtherFiltersOfCode(hide);
}

// The controls each report shows on its panel, and where the focus goes when it opens.
void frmTeachersReports0::SetOtherFiltersOfCode(bool hide)
{
    // It is called both on opening and on closing. The visibility changes run either way, so the
    // shared panels are left right for the next open, while focus is set only on opening. The
    // panel is never null here, because ShowOtherFilters returns first for codes without one.
    const int code = wRptCode;
    QGroupBox *panel = OtherFiltersPanel();
    if (panel == payPanel_) {
        SetPayPanelOfCode(hide);
        return;
    }
    const auto child = [panel](const char *name) {
        return panel->findChild<QWidget *>(QString::fromLatin1(name));
    };
    QWidget *focus = nullptr;
    if (code == 300 || code == 301) {
        f_.mhTotalLoanAmntFrom->setEnabled(true);
        focus = f_.mhTotalLoanAmntFrom;
    } else if (code == 400 || code == 401) {
        f_.mhDateFrom->setEnabled(true);
        focus = f_.mhDateFrom;
    } else if (code == 402 || code == 406) {
        // 402 and 406 share this panel with 712, so each branch rewrites the label, month box and
        // frame that the other one changes.
        qobject_cast<QLabel *>(child("lbMonthYear"))
            ->setText(QStringLiteral("Μήνας/Έτος Ενημέρωσης"));
        f_.mhMonth->setVisible(true);
        f_.mhMonth->setEnabled(true);
        child("frBK")->hide();
        SetShown({f_.obAutoDates[0], f_.obAutoDates[1], f_.obAutoDates[2]}, false);
        focus = f_.mhMonth;
    } else if (code == 712) {
        SetShown({f_.chkSplitAnadromika712, f_.chkIncludeType07}, true);
        qobject_cast<QLabel *>(child("lbMonthYear"))->setText(QStringLiteral("Έτος"));
        f_.mhMonth->setEnabled(false);
        f_.mhMonth->hide();
        child("frBK")->show();
        if (!hide)
            SetShown({f_.obAutoDates[0], f_.obAutoDates[1], f_.obAutoDates[2]}, true);
        focus = f_.mhYear;
    } else if (code == 513 || code == 514 || code == 524) {
        f_.chkIncludeType07514->hide();
        const bool returns = code == 514;
        child("fcNumbers")->setVisible(returns);
        f_.cmbFMY_Month->setVisible(!returns);
        SetShown({f_.chkSplitAnadromika514, f_.chkIncludeType07514}, returns);
        qobject_cast<QLabel *>(child("lbMonth_Year513"))
            ->setText(returns ? QStringLiteral("Έτος") : QStringLiteral("Περίοδος / Έτος"));
        focus = code == 513 ? static_cast<QWidget *>(f_.cmbFMY_Month) : f_.mhFMY_Year;
    } else if (code == 200 || code == 703 || code == 704 || code == 705 || code == 709) {
        child("frHeader")->hide();
        QWidget *fr703 = child("fr703");
        QWidget *lbReport = child("lbReport");
        if (code == 200) {
            SetShown({fr703, lbReport, f_.cmbReport}, false);
            for (QRadioButton *option : obXML)
                option->show();
            SetShown({f_.lbInfo, f_.lbStartDateFrom, f_.mhStartDateFrom, f_.mhStartDateTo,
                      f_.lbExpireDateFrom, f_.mhExpireDateFrom, f_.mhExpireDateTo, f_.mhWSCDate,
                      f_.mhWtowFrom, f_.mhWtowTo, f_.mhWTOFrom, f_.mhWTOTo},
                     true);
            for (const char *name : {"lbStartDateTo", "lbExpireDateTo", "lbWSCDate", "lbWTOWFrom",
                                     "lbWTOWTo", "lbWTOFrom", "lbWTOTo"})
                child(name)->show();
        } else if (code == 703) {
            SetShown(
                {fr703, f_.cmbBaseAmnt, child("lbBaseAmnt"), cmbReportType, child("lbReportType")},
                true);
            SetShown({lbReport, f_.cmbReport}, false);
        } else if (code == 704 || code == 709) {
            SetShown({fr703, lbReport, f_.cmbReport}, false);
            SetShown({f_.lbExpireDateFrom, f_.mhExpireDateFrom, f_.mhExpireDateTo,
                      child("lbExpireDateTo")},
                     true);
            focus = f_.mhExpireDateFrom;
            child("frHeader")->setVisible(code == 709);
        } else {
            SetShown({fr703}, false);
            SetShown({lbReport, f_.cmbReport}, true);
            focus = f_.cmbReport;
        }
    } else if (code == 720) {
        // 518 hides the declaration type on the panel both share.
        SetShown({child("Label5"), f_.cmbAPD_Type}, true);
        // The repeat-type and pause controls follow the current type, since 518 may have hidden
        // them on the shared frame.
        ShowApdTypeControls();
        focus = f_.cmbAPD_Freq;
    } else if (code == 518) {
        // On opening, 518 sets the frequency to index 1, which makes ApdFreqChosen list the
        // quarters. It also renames the frequency label.
        if (!hide)
            f_.cmbAPD_Freq->setCurrentIndex(1);
        qobject_cast<QLabel *>(child("Label7"))->setText(QStringLiteral("Περίοδος"));
        SetShown({child("Label5"), f_.cmbAPD_Type, child("lbAPD_Repeat_Type"),
                  f_.cmbAPD_Repeat_Type, child("lbRepeatDescription"), child("lbPauseDate"),
                  f_.mhPauseDate, child("lbPauseDescription")},
                 false);
        focus = f_.cmbAPD_Freq;
    }
    // 720 restores the frequency caption that 518 renames.
    if (code == 720)
        qobject_cast<QLabel *>(child("Label7"))->setText(QStringLiteral("Συχνότητα Υποβολής"));
    if (!hide && focus)
        focus->setFocus(Qt::OtherFocusReason);
}

// The dates of the file chosen for 200 start from today; the others are not used.
void frmTeachersReports0::XmlOptionChosen()
{
    // A clock set by SetClock takes the place of the system date.
    const QDate today = today_ ? today_() : QDate::currentDate();
    const int chosen = CheckedIndex(obXML, 6);
    // The chosen option's boxes get the date and become editable; every other option's boxes are
    // cleared and made read-only. to is null for options with a single box.
    const auto setPair = [&](shell::DateBox *from, shell::DateBox *to, int option,
                             const QDate &date) {
        const bool mine = chosen == option;
        if (mine) {
            from->SetDate(date);
            if (to)
                to->SetDate(date);
        } else {
            from->clear();
            if (to)
                to->clear();
        }
        from->setReadOnly(!mine);
        if (to)
            to->setReadOnly(!mine);
    };
    setPair(f_.mhStartDateFrom, f_.mhStartDateTo, 0, today);
    setPair(f_.mhExpireDateFrom, f_.mhExpireDateTo, 1, today);
    setPair(f_.mhWSCDate, nullptr, 2, today);
    // WTOW gets only a start date. Its end box stays empty and is editable only for option 3,
    // since an open-ended schedule is allowed.
    setPair(f_.mhWtowFrom, nullptr, 3, today);
    f_.mhWtowTo->clear();
    f_.mhWtowTo->setReadOnly(chosen != 3);
    // WTO dates start from tomorrow; for example, when chosen on 10 March both boxes show 11
    // March.
    setPair(f_.mhWTOFrom, f_.mhWTOTo, 4, today.addDays(1));
    // Option 5 has no dates of its own. It clears the boxes of options 0 to 3 and makes them
    // editable, while the WTO boxes stay cleared and read-only.
    if (chosen == 5) {
        for (shell::DateBox *box : {f_.mhStartDateFrom, f_.mhStartDateTo, f_.mhExpireDateFrom,
                                    f_.mhExpireDateTo, f_.mhWSCDate, f_.mhWtowFrom, f_.mhWtowTo}) {
            box->clear();
            box->setReadOnly(false);
        }
    }
    // The file button's caption follows the report code and the options chosen in obXML and
    // ob517XML.
    cmdFile->setText(FileCaption(wRptCode, CheckedIndex(obXML, 5), CheckedIndex(ob517XML, 3)));
}

void frmTeachersReports0::ApdFreqChosen()
{
    auto *label = otherPanels_[k720]->findChild<QLabel *>(QStringLiteral("lbAPD_MHNAS"));
    // Blocks the period combo's own signals while it is cleared and refilled.
    const QSignalBlocker block(f_.cmbAPD_Month);
    // Index 0 lists the pay terms with ids up to December, with Id as data and PayTerm as text. It
    // then selects the work date's month by position, so a March work date selects index 2, which
    // assumes the rows start with January.
    if (f_.cmbAPD_Freq->currentIndex() == 0) {
        try {
            shell::FillComboFromTable(
                *f_.cmbAPD_Month, context_.AppDatabase,
                QStringLiteral("SELECT * FROM PayTerms WHERE Id <= %1 ORDER BY Id")
                    .arg(pay::terms::kDecember),
                false, QString(), QStringLiteral("Id"), QStringLiteral("PayTerm"));
        } catch (...) {
            // The periods stay as they were, and so does the frequency they are of.
            const QSignalBlocker quiet(f_.cmbAPD_Freq);
            f_.cmbAPD_Freq->setCurrentIndex(apdFreqShown_);
            throw;
        }
        label->setText(QStringLiteral("Μήνας / Έτος"));
        f_.cmbAPD_Month->setCurrentIndex(context_.WorkDate.month() - 1);
    } else if (f_.cmbAPD_Freq->currentIndex() == 1) {
        f_.cmbAPD_Month->clear();
        static const char *const kQuarters[] = {
            "1ο Τρίμηνο (Ιανουάριος - Μάρτιος)", "2ο Τρίμηνο (Απρίλιος - Ιούνιος)",
            "3ο Τρίμηνο (Ιούλιος - Σεπτέμβριος)", "4ο Τρίμηνο (Οκτώβριος - Δεκέμβριος)"};
        for (int i = 0; i < 4; ++i)
            f_.cmbAPD_Month->addItem(QString::fromUtf8(kQuarters[i]), i + 1);
        label->setText(QStringLiteral("Τρίμηνο / Έτος"));
        f_.cmbAPD_Month->setCurrentIndex(0);
    }
    // Any other index leaves the period list unchanged but is still recorded as the frequency
    // shown.
    apdFreqShown_ = f_.cmbAPD_Freq->currentIndex();
}

void frmTeachersReports0::ApdTypeChosen()
{
    // Choosing type 3 resets the repeat type to its first item, so the clerk must choose it again.
    // CloseOtherFilters refuses 720 with type 3 while the repeat type's data is 0.
    if (f_.cmbAPD_Type->currentData().toInt() == 3)
        f_.cmbAPD_Repeat_Type->setCurrentIndex(0);
    ShowApdTypeControls();
}

void frmTeachersReports0::ShowApdTypeControls()
{
    QGroupBox *panel = otherPanels_[k720];
    const auto child = [panel](const char *name) {
        return panel->findChild<QWidget *>(QString::fromLatin1(name));
    };
    const int type = f_.cmbAPD_Type->currentData().toInt();
    const bool repeatPaused = f_.cmbAPD_Repeat_Type->currentData().toInt() == 2;
    // The repeat controls show only for type 3. The pause date shows for type 2, or for type 3
    // when the repeat data is 2; for example, type 3 with repeat 1 shows the repeat controls but
    // not the pause date.
    SetShown({child("lbAPD_Repeat_Type"), f_.cmbAPD_Repeat_Type, child("lbRepeatDescription")},
             type == 3);
    SetShown({child("lbPauseDate"), child("lbPauseDescription"), f_.mhPauseDate},
             type == 2 || (type == 3 && repeatPaused));
}

void frmTeachersReports0::ApdRepeatTypeChosen()
{
    QGroupBox *panel = otherPanels_[k720];
    // Only the repeat type is weighed here; ShowApdTypeControls also takes the declaration type
    // into account.
    const bool pause = f_.cmbAPD_Repeat_Type->currentData().toInt() == 2;
    SetShown({panel->findChild<QWidget *>(QStringLiteral("lbPauseDate")),
              panel->findChild<QWidget *>(QStringLiteral("lbPauseDescription")), f_.mhPauseDate},
             pause);
}

void frmTeachersReports0::CloseOtherFilters(int panel)
{
    // Each refusal warns the clerk, moves the focus to the offending control and leaves the panel
    // open. The title is either the window title or the application title.
    const auto refuse = [this](const QString &text, QWidget *focus, bool windowTitled) {
        messages_.Show({shell::MessageIcon::Warning, shell::MessageButtons::Ok,
                        windowTitled ? windowTitle() : context_.AppTitle, text});
        focus->setFocus(Qt::OtherFocusReason);
    };
    if (panel == k400) {
        const std::optional<QDate> from = f_.mhDateFrom->Date();
        const std::optional<QDate> to = f_.mhDateTo->Date();
        // A range with either end empty passes. Only two filled dates with From after To are
        // refused; for example, From 10/05 with To 01/05 is refused.
        if (from && to && *from > *to) {
            refuse(QStringLiteral("Λανθασμένη Ημ/νία. Παρακαλώ διορθώστε."), f_.mhDateFrom, false);
            return;
        }
    }
    // Only 704 and 709 need both expiry dates; 200, 703 and 705 share the panel without this
    // check.
    if (panel == k703 && (wRptCode == 704 || wRptCode == 709) &&
        !(f_.mhExpireDateFrom->Date() && f_.mhExpireDateTo->Date())) {
        refuse(QStringLiteral("Πρέπει να συμπληρώσετε τις Ημ/νίες Από - Έως"), f_.mhExpireDateFrom,
               true);
        return;
    }
    if (panel == k720) {
        const int type = f_.cmbAPD_Type->currentData().toInt();
        const int repeat = f_.cmbAPD_Repeat_Type->currentData().toInt();
        // The pause date is checked only while it is shown, and only for type 2 or repeat type 2.
        if (!f_.mhPauseDate->isHidden() && (type == 2 || repeat == 2) && !f_.mhPauseDate->Date()) {
            refuse(QStringLiteral("Πρέπει να συμπληρώσετε την Ημ/νία Παύσης Εργασιών."),
                   f_.mhPauseDate, true);
            return;
        }
        // Only 720 requires the repeat type, because 518 hides it on the shared frame.
        if (wRptCode == 720 && type == 3 && repeat == 0) {
            refuse(QStringLiteral("Πρέπει να επιλέξετε τον τύπο της δήλωσης που θα "
                                  "επανυποβάλετε."),
                   f_.cmbAPD_Repeat_Type, true);
            return;
        }
    }
    // All checks passed, so the panel closes and the main filters return.
    ShowOtherFilters(true);
}

} // namespace reports
