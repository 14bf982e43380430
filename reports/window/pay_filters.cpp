// The pay panel of the report window: the pay period, the extra pays and their terms, the
// options of the payslip, the funds of 510 and the leave-book files of 517.
#include "reports/window/frm_teachers_reports0.h"

#include "pay/engine/pay_terms.h"
#include "reports/window/report_catalogue.h"
#include "shell/context/working_context.h"
#include "shell/controls/date_box.h"
#include "shell/controls/list_helpers.h"
#include "shell/messages/message_service.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace reports {

namespace {

// Finds a descendant widget of type W by object name at any depth, returning null when none
// matches, so every name passed here must be one that BuildPayPanel assigns.
template <typename W> W *Child(const QWidget *panel, const char *name)
{
    return panel->findChild<W *>(QString::fromLatin1(name));
}

QLabel *Text(const char *name, const char *text)
{
    auto *label = new QLabel(QString::fromUtf8(text));
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

QCheckBox *Box(const char *name, const char *text)
{
    auto *box = new QCheckBox(QString::fromUtf8(text));
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

// Auto-default is turned off so that a focused button in the panel does not become the default
// button that Enter presses.
QPushButton *Button(const char *name, const char *text)
{
    auto *button = new QPushButton(QString::fromUtf8(text));
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoDefault(false);
    return button;
}

// Sets one visibility on every widget in the list; any null entry, such as a Child lookup with an
// unknown name, would be dereferenced.
void Show(std::initializer_list<QWidget *> widgets, bool shown)
{
    for (QWidget *widget : widgets)
        widget->setVisible(shown);
}

// A linear search, so a code that appears twice in the list still counts once.
bool CodeIn(int code, std::initializer_list<int> codes)
{
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

} // namespace

// Places the shared filter widgets held in f_ into the panel's layouts, builds the funds box, the
// 517 frame and the floating pay-terms frame, then wires their signals. Both the panel and the
// pay-terms frame start hidden, and SetPayPanelOfCode decides later which rows apply to the
// current report code.
void frmTeachersReports0::BuildPayPanel()
{
    payPanel_ = new QGroupBox(QStringLiteral("Πρόσθετα Φίλτρα"), this);
    payPanel_->setObjectName(QStringLiteral("sspOtherFilters504"));
    payPanel_->setAutoFillBackground(true);
    payPanel_->hide();
    auto *grid = new QGridLayout;
    // Rows 0 and 1 pair each pay-term combo with its year box; SetPayPanelOfCode hides row 1 and
    // relabels row 0 for codes that take a single period.
    grid->addWidget(Text("lbPayTermFrom", "Περίοδος / Έτος Από"), 0, 0);
    grid->addWidget(f_.cmbPayTermFrom, 0, 1);
    grid->addWidget(f_.mhYearFrom, 0, 2);
    grid->addWidget(Text("lbPayTermTo", "Περίοδος / Έτος Έως"), 1, 0);
    grid->addWidget(f_.cmbPayTermTo, 1, 1);
    grid->addWidget(f_.mhYearTo, 1, 2);
    f_.lbViewExtra->setWordWrap(true);
    grid->addWidget(f_.lbViewExtra, 2, 0);
    grid->addWidget(f_.cmbViewExtra, 2, 1);
    grid->addWidget(f_.lbSelectExtra, 2, 2);
    f_.lbSelectExtra->setCursor(Qt::PointingHandCursor);
    // The window filters this label's events, and the pointing cursor marks it as something to
    // click; ShowChosenPayTerms later writes the count of ticked terms into its text.
    f_.lbSelectExtra->installEventFilter(this);
    grid->addWidget(f_.lbPayMonths, 3, 0);
    grid->addWidget(f_.cmbPayMonths, 3, 1);
    grid->addWidget(Text("lbReceiptText", "Να εκτυπωθεί το κείμενο Βεβαίωσης"), 4, 0);
    grid->addWidget(f_.cmbReceiptText, 4, 1);
    f_.chkReceiptText->setText(QStringLiteral("Εμφάνιση στο τέλος"));
    f_.chkReceiptText->setToolTip(QStringLiteral(
        "Επιλέξτε αν το κείμενο αποδείξεων θα εμφανίζεται \"στο τέλος\" της σελίδας ή ΠΡΙΝ την "
        "\"Απόδειξη Πληρωμής\", αμέσως μετα την \"ΑΝΑΛΥΣΗ ΜΙΣΘΟΥ\""));
    // Ticked by default, and for code 710 it is visible only while the first receipt-text choice
    // is selected.
    f_.chkReceiptText->setChecked(true);
    grid->addWidget(f_.chkReceiptText, 4, 2);
    grid->addWidget(Text("lbHours", "Να εμφανιστεί η ανάλυση των ωρών"), 5, 0);
    grid->addWidget(f_.cmbHours, 5, 1);
    grid->addWidget(
        Text("lbSecondPage", "Να εμφανιστεί η δεύτερη Σελίδα       (Αναλυτικά Σύνολα Εισφορών)"), 6,
        0);
    grid->addWidget(f_.cmbSecondPage, 6, 1);
    // The empty fourth column takes all spare width, which keeps the three used columns packed to
    // the left.
    grid->setColumnStretch(3, 1);
    // The panel's body stacks the grid, the option checkboxes, the funds box, the 517 frame and
    // the close row, in that order.
    auto *body = new QVBoxLayout(payPanel_);
    body->addLayout(grid);
    f_.chkShowMK->setText(QStringLiteral("Να εμφανιστεί η Ανάλυση των Μ.Κ."));
    f_.chkVirtualFMY->setText(QStringLiteral("Να γίνει εικονικός επιμερισμός ΦΜΥ στο κάθε "
                                             "Τμήμα/Τομέα"));
    f_.chkPerTeacher->setText(QStringLiteral("Ομαδοποίηση ανά Εργαζόμενο"));
    f_.chkCopyAmnts->setText(
        QStringLiteral("Να αντιγραφούν τα ποσά εισφορών του εργαζομένου και στον εργοδότη"));
    f_.chkCopyAmnts->setToolTip(QStringLiteral(
        "Επιλέξτε αν επιθυμείτε να συμπληρωθούν  οι εισφορές Εργοδότη με τα ποσά από τις "
        "εισφορές εργαζομένου. Βασική προυπόθεση οι εισφορές εργοδότη να είναι μηδενικές."));
    f_.chkSplitAmnts->setText(
        QStringLiteral("Οι Προσθαφαιρέσεις να εμφανίζονται σε ξεχωριστή γραμμή"));
    for (QCheckBox *box : {f_.chkShowMK, f_.chkExtraIKADays, f_.chkVirtualFMY, f_.chkPerTeacher,
                           f_.chkCopyAmnts, f_.chkSplitAmnts})
        body->addWidget(box);

    // The funds of 510.
    auto *funds = new QGroupBox(QStringLiteral("Επιλογή Ταμείων"));
    funds->setObjectName(QStringLiteral("fcSystemPayOut"));
    auto *fundLayout = new QVBoxLayout(funds);
    auto *note = Text("Label35", "Από την παρακάτω λίστα πρέπει να επιλέξετε ΥΠΟΧΡΕΩΤΙΚΑ ένα ή και "
                                 "περισσότερα Ταμεία που επιθυμείτε να αθροιστούν στην εκτύπωση.");
    note->setWordWrap(true);
    fundLayout->addWidget(note);
    fundLayout->addWidget(f_.lstSystemPayOut);
    f_.lstSystemPayOut->show();
    auto *selectFunds = Button("cmdSelectSystemPayOut", "Επιλογή Όλων");
    auto *clearFunds = Button("cmdClearSystemPayOut", "Μηδενισμός");
    auto *fundButtons = new QHBoxLayout;
    fundButtons->addWidget(selectFunds);
    fundButtons->addWidget(clearFunds);
    fundButtons->addStretch(1);
    fundLayout->addLayout(fundButtons);
    body->addWidget(funds);
    // Select all and clear simply set every item of the funds list to selected or unselected;
    // ClosePayPanel later reads whether any item is selected.
    connect(selectFunds, &QPushButton::clicked, this,
            [this] { shell::SetAllListItemsSelected(*f_.lstSystemPayOut, true); });
    connect(clearFunds, &QPushButton::clicked, this,
            [this] { shell::SetAllListItemsSelected(*f_.lstSystemPayOut, false); });

    // The leave-book options of 517.
    auto *fra517 = new QFrame;
    fra517->setObjectName(QStringLiteral("fra517"));
    auto *leave = new QVBoxLayout(fra517);
    auto *options = new QHBoxLayout;
    // The 517 option buttons sit in one row, and they stay the only visible children of fra517
    // after the hiding loop below.
    for (QRadioButton *option : ob517XML)
        options->addWidget(option);
    options->addStretch(1);
    leave->addLayout(options);
    auto *correction = Box("chkWTOHolidayCor", "ΟΡΘΗ ΕΠΑΝΑΛΗΨΗ");
    correction->setToolTip(QStringLiteral(
        "Επιλέξτε για να δημιουργηθεί το αρχείο [Οργάνωση Χρόνου - Αδειες - ΟΡΘΗ ΕΠΑΝΑΛΗΨΗ]"));
    leave->addWidget(correction);
    auto *protocol = new QFrame;
    protocol->setObjectName(QStringLiteral("fraWTOHolidayProtocol"));
    auto *protocolLayout = new QHBoxLayout(protocol);
    protocolLayout->addWidget(
        Text("lbWTOHolidayProtocol", "Αρ. Πρωτοκόλλου / Ημερομηνία Τελευταίας δήλωσης"));
    auto *protocolNumber = new QLineEdit;
    protocolNumber->setObjectName(QStringLiteral("tbWTOHolidayProtocol"));
    // The protocol number is capped at 50 characters.
    protocolNumber->setMaxLength(50);
    protocolLayout->addWidget(protocolNumber);
    auto *protocolDate = new shell::DateBox(context_);
    protocolDate->setObjectName(QStringLiteral("mhWTOHolidayProtocolDate"));
    protocolLayout->addWidget(protocolDate);
    leave->addWidget(protocol);
    auto *line0 = new QFrame;
    line0->setObjectName(QStringLiteral("Line4_0"));
    line0->setFrameShape(QFrame::HLine);
    leave->addWidget(line0);
    leave->addWidget(Box("chkUseValuesFromPay", "Να διαβαστούν οι Ημέρες-Αποδοχές από την "
                                                "μισθολογική περίοδο Αναφοράς."));
    leave->addWidget(Box("chkUseDaysReceivedFromDaysRight",
                         "Σαν Χορηγηθήσες Ημέρες Αδείας, να συμπληρωθούν οι [Αρ. Ημερών "
                         "Δικαιούμενης Κανονικής Άδειας] από τα στοιχεία Εργαζομένου."));
    leave->addWidget(Box("chkAddIkaDaysFromOther", "Στις Δικαιούμενες Ημέρες Αδείας, να "
                                                   "προστεθούν και οι ημέρες από τη Μη "
                                                   "Ληφθείσα Άδεια."));
    leave->addWidget(Box("chkAddBaseAmntFromOther", "Στις Αποδοχές Κ.Α. να προστεθούν και οι "
                                                    "αποδοχές από τη Μη Ληφθείσα Άδεια."));
    leave->addWidget(
        Box("chkAddComments", "Στο πεδίο των Σημειώσεων, να περιγράφεται η Μη Ληφθείσα Άδεια."));
    auto *line1 = new QFrame;
    line1->setObjectName(QStringLiteral("Line4_1"));
    line1->setFrameShape(QFrame::HLine);
    leave->addWidget(line1);
    auto *info = Text("lbinfo517", "");
    info->setWordWrap(true);
    leave->addWidget(info);
    // Hides every descendant of fra517 except the option buttons, so the correction box, the
    // protocol frame, the lines, the checkboxes and the info label appear only when
    // ApplyLeaveFileOption shows the ones the chosen option needs.
    for (QWidget *widget : fra517->findChildren<QWidget *>())
        if (!qobject_cast<QRadioButton *>(widget))
            widget->hide();
    body->addWidget(fra517);
    body->addStretch(1);

    auto *close = Button("cmdCloseOtherFilters504", "Κλείσιμο");
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(close);
    body->addLayout(buttons);
    // The from-period combo and from-year box are shown here without a condition, unlike the other
    // inputs, whose visibility SetPayPanelOfCode sets per report code.
    for (QWidget *widget :
         {static_cast<QWidget *>(f_.cmbPayTermFrom), static_cast<QWidget *>(f_.mhYearFrom)})
        widget->show();

    // The extra pay terms, a frame over the panel.
    fraPayTerms_ = new QGroupBox(this);
    fraPayTerms_->setObjectName(QStringLiteral("fraPayTerms"));
    fraPayTerms_->setAutoFillBackground(true);
    auto *terms = new QVBoxLayout(fraPayTerms_);
    terms->addWidget(f_.lstPayTerms);
    f_.lstPayTerms->show();
    auto *selectTerms = Button("cmdSelectPayTerms", "Επιλογή Όλων");
    auto *clearTerms = Button("cmdClearPayTerms", "Μηδενισμός");
    auto *closeTerms = Button("cmdClosePayTerms", "Κλείσιμο");
    auto *termButtons = new QHBoxLayout;
    termButtons->addWidget(selectTerms);
    termButtons->addWidget(clearTerms);
    termButtons->addStretch(1);
    termButtons->addWidget(closeTerms);
    terms->addLayout(termButtons);
    fraPayTerms_->hide();

    connect(selectTerms, &QPushButton::clicked, this,
            [this] { shell::SetAllListItemsSelected(*f_.lstPayTerms, true); });
    connect(clearTerms, &QPushButton::clicked, this,
            [this] { shell::SetAllListItemsSelected(*f_.lstPayTerms, false); });
    // At this point the frame is open, so ShowChosenPayTerms, which toggles it, closes it and
    // refreshes the count in lbSelectExtra.
    connect(closeTerms, &QPushButton::clicked, this,
            [this] { Guarded("cmdClosePayTerms_Click", [this] { ShowChosenPayTerms(); }); });
    connect(close, &QPushButton::clicked, this,
            [this] { Guarded("cmdCloseOtherFilters504_Click", [this] { ClosePayPanel(); }); });
    // toggled fires both for the button being cleared and for the one being checked; acting only
    // on checked runs ApplyLeaveFileOption once per change of option.
    for (QRadioButton *option : ob517XML)
        connect(option, &QRadioButton::toggled, this, [this](bool checked) {
            if (checked)
                Guarded("ob517XML_Click", [this] { ApplyLeaveFileOption(); });
        });
    // The correction box drives the protocol frame's visibility directly, keeping it in step after
    // ApplyLeaveFileOption sets its first state.
    connect(correction, &QCheckBox::toggled, protocol, &QWidget::setVisible);
    connect(Child<QCheckBox>(fra517, "chkUseValuesFromPay"), &QCheckBox::toggled, this,
            [this] { Guarded("chkUseValuesFromPay_Click", [this] { UseValuesFromPayChosen(); }); });
    auto *daysRight = Child<QCheckBox>(fra517, "chkUseDaysReceivedFromDaysRight");
    // Days-received may stay ticked only while values-from-pay is ticked; otherwise the tick is
    // undone at once, which emits toggled(false) and ends there. UseValuesFromPayChosen also
    // clears it when values-from-pay is cleared.
    connect(daysRight, &QCheckBox::toggled, this, [this, daysRight](bool ticked) {
        if (ticked && !Child<QCheckBox>(payPanel_, "chkUseValuesFromPay")->isChecked())
            daysRight->setChecked(false);
    });
    connect(f_.cmbPayTermFrom, &QComboBox::currentIndexChanged, this,
            [this] { Guarded("cmbPayTermFrom_Click", [this] { PayTermFromChosen(); }); });
    connect(f_.cmbPayTermTo, &QComboBox::currentIndexChanged, this,
            [this] { Guarded("cmbPayTermTo_Click", [this] { PayTermToChosen(); }); });
    connect(f_.cmbViewExtra, &QComboBox::currentIndexChanged, this,
            [this] { Guarded("cmbViewExtra_Click", [this] { ViewExtraChosen(); }); });
    // Only for code 710 does the receipt-text choice govern the end-of-page box: index 0 shows it
    // and any other index hides it.
    connect(f_.cmbReceiptText, &QComboBox::currentIndexChanged, this, [this] {
        if (wRptCode == 710)
            f_.chkReceiptText->setVisible(f_.cmbReceiptText->currentIndex() == 0);
    });
    // In the annual and holiday options of 517 the to-year follows the from-year, so both years
    // stay equal.
    connect(f_.mhYearFrom, &QSpinBox::valueChanged, this, [this](int year) {
        if (wRptCode == 517 && (ob517XML[1]->isChecked() || ob517XML[2]->isChecked()))
            f_.mhYearTo->setValue(year);
    });
}

// Sets the panel's rows and captions for wRptCode. With hide false it also focuses the from-period
// combo and refreshes the pay-month choice. The annual 517 lock is applied last so it overrides
// the rows shown before it.
void frmTeachersReports0::SetPayPanelOfCode(bool hide)
{
    const int code = wRptCode;
    const bool annual = code == 517 && ob517XML[1]->isChecked();
    // Codes in this list get the to-period row and the "from" caption; all others, such as 404,
    // take a single period.
    const bool toRow = CodeIn(code, {504, 505, 510, 517, 520, 508, 509, 722});
    const bool extraRow = !CodeIn(code, {404, 508, 509, 722});
    Show({Child<QWidget>(payPanel_, "lbPayTermTo"), f_.cmbPayTermTo, f_.mhYearTo}, toRow);
    Show({f_.lbViewExtra, f_.cmbViewExtra}, extraRow);
    // Re-enabled on every call because the annual branch at the end disables it.
    f_.cmbPayTermFrom->setEnabled(true);
    Child<QLabel>(payPanel_, "lbPayTermFrom")
        ->setText(toRow ? QStringLiteral("Περίοδος / Έτος Από")
                        : QStringLiteral("Περίοδος / Έτος"));
    f_.chkExtraIKADays->setText(
        code == 404 ? QStringLiteral("Στην κολώνα 'Αποδοχές' να αθροιστούν ΟΛΕΣ οι αμοιβές")
                    : QStringLiteral("Να υπολογιστούν και τα Ημερομίσθια των Έξτρα Αμοιβών "
                                     "(Δώρα, Επιδόματα)"));
    f_.chkExtraIKADays->setVisible(code == 404 || code == 504);
    // All the payslip rows are hidden first and then shown per code, so a call leaves no rows from
    // an earlier code visible.
    Show({Child<QWidget>(payPanel_, "lbReceiptText"), f_.cmbReceiptText, f_.chkReceiptText,
          Child<QWidget>(payPanel_, "lbHours"), f_.cmbHours, f_.chkShowMK,
          Child<QWidget>(payPanel_, "lbSecondPage"), f_.cmbSecondPage},
         false);
    if (code == 506 || code == 710)
        Show({Child<QWidget>(payPanel_, "lbReceiptText"), f_.cmbReceiptText}, true);
    if (code == 710) {
        Show({Child<QWidget>(payPanel_, "lbHours"), f_.cmbHours, f_.chkShowMK}, true);
        f_.chkReceiptText->setVisible(f_.cmbReceiptText->currentIndex() == 0);
    }
    // Virtual splitting is offered only for 504 and 506 while cmdSchools is shown, and it is
    // enabled only when that button's font is bold.
    f_.chkVirtualFMY->setVisible((code == 504 || code == 506) && !cmdSchools->isHidden());
    f_.chkVirtualFMY->setEnabled(cmdSchools->font().bold());
    Show({Child<QWidget>(payPanel_, "fcSystemPayOut"), f_.chkPerTeacher, f_.chkCopyAmnts},
         code == 510);
    Child<QWidget>(payPanel_, "fra517")->setVisible(code == 517);
    // For 506, 507 and 512 the pay-month row is hidden before ShowPayMonthChoice runs below.
    if (CodeIn(code, {506, 507, 512}) && !hide)
        Show({f_.lbPayMonths, f_.cmbPayMonths}, false);
    // Must follow the visibility of the extra row above, since ViewExtraChosen reads
    // cmbViewExtra->isHidden() to decide whether lbSelectExtra shows.
    ViewExtraChosen();
    if (!hide) {
        f_.cmbPayTermFrom->setFocus(Qt::OtherFocusReason);
        ShowPayMonthChoice();
    }
    // Annual 517 hides the to row and the extra row and locks the from period at index 0, even
    // though toRow and extraRow showed them above.
    if (annual) {
        Show({Child<QWidget>(payPanel_, "lbPayTermTo"), f_.cmbPayTermTo, f_.mhYearTo,
              f_.lbViewExtra, f_.cmbViewExtra},
             false);
        f_.cmbPayTermFrom->setCurrentIndex(0);
        f_.cmbPayTermFrom->setEnabled(false);
    }
}

// Sets the panel for the checked 517 option: index 0 print, 1 annual, 2 holiday. It moves the
// period inputs to the range that option uses, shows or hides its checkboxes, enables inputs, and
// rebuilds the file button caption.
void frmTeachersReports0::ApplyLeaveFileOption()
{
    auto *info = Child<QLabel>(payPanel_, "lbinfo517");
    auto *correction = Child<QCheckBox>(payPanel_, "chkWTOHolidayCor");
    Show({info, correction}, false);
    const bool annual = ob517XML[1]->isChecked();
    const bool holiday = ob517XML[2]->isChecked();
    const bool print = ob517XML[0]->isChecked();
    if (annual) {
        f_.cmbPayTermFrom->setCurrentIndex(0);
        // Annual spans indices 0 to 11 of a single year; for example, a from-year of 5 makes the
        // to-year 5 as well.
        f_.cmbPayTermTo->setCurrentIndex(11);
        f_.mhYearTo->setValue(f_.mhYearFrom->value());
        info->setText(QStringLiteral("Για τη δημιουργία του αρχείου ΕΑ ΕΤΗΣΙΩΝ ΑΔΕΙΩΝ "
                                     "(XML-[EA]), επιλέξτε ΜΟΝΟ το έτος από το οποίο θα "
                                     "αντληθούν οι άδειες."));
    } else if (holiday) {
        // Holiday uses one period: the to period and to-year copy the from values.
        f_.cmbPayTermTo->setCurrentIndex(f_.cmbPayTermFrom->currentIndex());
        f_.mhYearTo->setValue(f_.mhYearFrom->value());
        info->setText(QStringLiteral(
            "Για τη δημιουργία του αρχείου ΟΡΓΑΝΩΣΗ ΧΡΟΝΟΥ ΕΡΓΑΣΙΑΣ - ΑΔΕΙΕΣ (XML-[Holiday]), "
            "επιλέξτε τον μήνα και το έτος από τα οποία θα αντληθούν οι άδειες.\r\nΣημείωση: "
            "Στο αρχείο εξάγονται μόνο οι μισθοδοσίες της μισθολογικής περιόδου [ΑΔΕΙΑ "
            "ΛΗΦΘΕΙΣΑ]"));
    }
    // The caption is recomputed from the report code and the checked positions in both radio
    // groups, so it changes with the option.
    cmdFile->setText(FileCaption(wRptCode, CheckedIndex(obXML, 5), CheckedIndex(ob517XML, 3)));
    correction->setVisible(holiday);
    // The protocol frame shows only for holiday with correction ticked; afterwards the correction
    // box's toggled connection keeps it in step.
    Child<QWidget>(payPanel_, "fraWTOHolidayProtocol")
        ->setVisible(holiday && correction->isChecked());
    for (const char *name : {"chkAddBaseAmntFromOther", "chkAddComments", "chkAddIkaDaysFromOther",
                             "Line4_0", "Line4_1"})
        Child<QWidget>(payPanel_, name)->setVisible(annual);
    // Both boxes are unticked on every option change; unticking values-from-pay emits toggled only
    // if it was ticked, which then runs UseValuesFromPayChosen and clears days-received.
    for (const char *name : {"chkUseValuesFromPay", "chkUseDaysReceivedFromDaysRight"}) {
        auto *box = Child<QCheckBox>(payPanel_, name);
        box->setChecked(false);
        box->setVisible(annual);
    }
    // The from period can be edited in print and holiday; the to period, the view-extra choice and
    // the to-year only in print.
    f_.cmbPayTermFrom->setEnabled(print || holiday);
    for (QWidget *input :
         {static_cast<QWidget *>(f_.cmbPayTermTo), static_cast<QWidget *>(f_.cmbViewExtra),
          static_cast<QWidget *>(f_.mhYearTo)})
        input->setEnabled(print);
    info->setVisible(annual || holiday);
    // Runs only while the panel is showing, so rows and the annual lock match the new option
    // without reopening the panel.
    if (wRptCode == 517 && !payPanel_->isHidden())
        SetPayPanelOfCode(false);
}

// Ticking values-from-pay clears and disables the three add-from-unused-leave boxes; clearing it
// clears them and enables them again.
void frmTeachersReports0::UseValuesFromPayChosen()
{
    const bool fromPay = Child<QCheckBox>(payPanel_, "chkUseValuesFromPay")->isChecked();
    for (const char *name :
         {"chkAddBaseAmntFromOther", "chkAddComments", "chkAddIkaDaysFromOther"}) {
        auto *box = Child<QCheckBox>(payPanel_, name);
        box->setChecked(false);
        box->setEnabled(!fromPay);
    }
    // Nothing here disables the from period; it is only re-enabled, for print or when reading
    // values from pay.
    if (ob517XML[0]->isChecked() || fromPay)
        f_.cmbPayTermFrom->setEnabled(true);
    // Upholds the rule that days-received needs values-from-pay.
    if (!fromPay)
        Child<QCheckBox>(payPanel_, "chkUseDaysReceivedFromDaysRight")->setChecked(false);
}

// Keeps the to period equal to the from period where a report needs it: for 510 below index 12,
// for 520 at any index, and for 517 holiday. For example, 510 at index 3 sets the to period to 3,
// while index 14 leaves it alone.
void frmTeachersReports0::PayTermFromChosen()
{
    ShowPayMonthChoice();
    const int index = f_.cmbPayTermFrom->currentIndex();
    if ((wRptCode == 510 && index < 12) || wRptCode == 520)
        f_.cmbPayTermTo->setCurrentIndex(index);
    if (wRptCode == 517 && ob517XML[2]->isChecked())
        f_.cmbPayTermTo->setCurrentIndex(index);
}

// The reverse link: for 510 or 520 a to index of 12 or more pulls the from period to the same
// index, e.g. 13 gives 13. For 520 the resulting from change sets the to index again, but it is
// already 13, so no further signal fires.
void frmTeachersReports0::PayTermToChosen()
{
    const int index = f_.cmbPayTermTo->currentIndex();
    if ((wRptCode == 510 || wRptCode == 520) && index >= 12)
        f_.cmbPayTermFrom->setCurrentIndex(index);
}

// For the listed codes a from period whose data is above pay::terms::kDecember forces view-extra
// to index 1. That change re-enters this method through its signal, but the second pass sets the
// same index and stops.
void frmTeachersReports0::ViewExtraChosen()
{
    if (CodeIn(wRptCode, {506, 510, 512, 520, 710, 711}) &&
        f_.cmbPayTermFrom->currentData().toInt() > pay::terms::kDecember)
        f_.cmbViewExtra->setCurrentIndex(1);
    // The label for picking terms shows only outside 517, with index 0 chosen and the combo not
    // hidden.
    f_.lbSelectExtra->setVisible(wRptCode != 517 && f_.cmbViewExtra->currentIndex() == 0 &&
                                 !f_.cmbViewExtra->isHidden());
}

// Writes the count of ticked pay terms into lbSelectExtra, then toggles the floating frame. For
// example, three ticked items give "[3]" and none give "[-]".
void frmTeachersReports0::ShowChosenPayTerms()
{
    int ticked = 0;
    for (int i = 0; i < f_.lstPayTerms->count(); ++i)
        if (f_.lstPayTerms->item(i)->checkState() == Qt::Checked)
            ++ticked;
    f_.lbSelectExtra->setText(
        QStringLiteral("Επιλογή [%1]")
            .arg(ticked == 0 ? QStringLiteral("-") : QString::number(ticked)));
    const bool open = fraPayTerms_->isHidden();
    if (open) {
        // Opens the frame three label heights below the label's top-left corner, in window
        // coordinates, at a fixed 320 by 260 size.
        const QPoint at = f_.lbSelectExtra->mapTo(this, QPoint(0, 3 * f_.lbSelectExtra->height()));
        fraPayTerms_->setGeometry(at.x(), at.y(), 320, 260);
        fraPayTerms_->show();
        fraPayTerms_->raise();
    } else {
        fraPayTerms_->hide();
        // Lowered as well as hidden so that it does not stay above other widgets.
        fraPayTerms_->lower();
    }
}

// For 505, 508 and 509 it refuses a backward range and leaves the panel open with focus on the
// input to correct. Otherwise it hands back to the other-filters view.
void frmTeachersReports0::ClosePayPanel()
{
    const int code = wRptCode;
    if (code == 505 || code == 508 || code == 509) {
        const auto refuse = [this](const QString &text, QWidget *focus) {
            messages_.Show(
                {shell::MessageIcon::Warning, shell::MessageButtons::Ok, context_.AppTitle, text});
            focus->setFocus(Qt::OtherFocusReason);
        };
        // A from-year after the to-year is refused outright, whatever periods are chosen.
        if (f_.mhYearFrom->value() > f_.mhYearTo->value()) {
            refuse(QStringLiteral("Λανθασμένο Έτος. Παρακαλώ διορθώστε."), f_.mhYearFrom);
            return;
        }
        // With equal years, the period data is compared rather than the list position; e.g. from
        // data 7 against to data 3 is refused, and any from data is accepted when the from-year is
        // earlier.
        if (f_.mhYearFrom->value() == f_.mhYearTo->value() &&
            f_.cmbPayTermFrom->currentData().toInt() > f_.cmbPayTermTo->currentData().toInt()) {
            refuse(QStringLiteral("Λανθασμένη Περίοδος. Παρακαλώ διορθώστε."), f_.cmbPayTermFrom);
            return;
        }
    }
    // For 510 the other-filters button turns bold when at least one fund is selected, and plain
    // when none is.
    if (code == 510) {
        QFont font = cmdOtherFilters->font();
        font.setBold(shell::AnyListItemSelected(*f_.lstSystemPayOut));
        cmdOtherFilters->setFont(font);
    }
    // Reached only when the checks above pass, or for codes they do not apply to.
    ShowOtherFilters(true);
}

} // namespace reports
