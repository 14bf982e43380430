/*
 * Shows an employee's contracts in one company as a list and edits one of them on a tabbed card,
 * with grids for departments, earnings items and a one- or two-week timetable, a floating code
 * picker and a panel that copies a contract into a new one. The constructor builds every widget
 * from the card field table and the grid models, then reads the list. Each move of the list reads
 * the chosen contract whole into a StoredRow before ShowRow puts it on the card, so a failed read
 * leaves the card as it was. The flag mEditing gates navigation, list moves, the commands and the
 * event filter, and SetContractEditMode switches buttons, locks and page together. mContractId
 * ties the card to a list row, and mSnapshot, taken after a load or a type choice, tells Cancel,
 * close and Save whether anything changed.
 */
#include "contracts/employees/frm_teachers_relations.h"

#include "common/money.h"
#include "contracts/employees/contract_help.h"
#include "contracts/employees/contract_rules.h"
#include "pay/engine/timetable.h"
#include "people/current_employee.h"
#include "people/employee_step_bar.h"
#include "platform/locale/regional.h"
#include "shell/context/wait_cursor.h"
#include "shell/context/working_context.h"
#include "shell/controls/array_grid.h"
#include "shell/controls/command_button.h"
#include "shell/controls/date_box.h"
#include "shell/controls/grid_column.h"
#include "shell/controls/locale_inputs.h"
#include "shell/controls/record_list.h"
#include "shell/controls/record_navigator.h"
#include "shell/main_window.h"
#include "shell/messages/guard.h"
#include "shell/messages/held_context_told.h"
#include "shell/messages/message_service.h"
#include "shell/user_rights.h"
#include "shell/window_coordination.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace contracts {

namespace {

// The window's object name. It also keys the user's rights, the main window's toolbar and edit
// lock, the enabling of other windows and the close by program, so every one of those calls must
// use this same name.
const QString kWindowName = QStringLiteral("frmTeachersRelations");
const QString kCaption = QStringLiteral("Συμβάσεις Εργαζομένων");
const QString kSaveLocation = QStringLiteral("Αποθήκευση Σύμβασης Εργαζόμενου");
const QString kDeleteLocation = QStringLiteral("Διαγραφή Σύμβασης Εργαζομένου");
// Location names reported with errors so the message says where the failure arose. The two char
// pointers below go into ContractsUnread for reads the clerk did not start; the QString ones go to
// ShowException.
const QString kLoadLocation = QStringLiteral("frmTeachersRelations_loadRow");
const QString kTypeLocation = QStringLiteral("frmTeachersRelations_cmbRelationType_Click");
const char *const kContractsActivateLocation = "frmTeachersRelations_Form_Activate";
const char *const kContractsFollowLocation = "frmTeachersRelations_EmployeeMoved";
const QString kPleaseMend = QStringLiteral(" Παρακαλώ διορθώστε ...");
// Asked by both CancelClicked and closeEvent before they drop a card that differs from its
// snapshot; the default answer is No, so a stray Enter keeps the card.
const QString kCancelQuestion = QStringLiteral("Ακύρωση εγγραφής! Είσαστε σίγουροι;");
// A sentinel for mStartDateAtEdit. New contracts and re-inserts set it, and EditClicked sets it
// when the stored contract has no start date; SaveContract warns about a changed start date only
// when the remembered date is something else, so only an edited stored contract that had a start
// date can get the warning.
const QDate kNoStartDate(3000, 1, 1);
// Lists the save gives their usual entry when left without a choice.
const std::pair<const char *, int> kUsualListEntries[] = {{"cmbSpecialCaseForOAED", 0},
                                                          {"cmbSupportProgramType", 0},
                                                          {"cmbCharacterizationForOAED", 1},
                                                          {"cmbRelationEndReason", 0}};

// Right numbers passed to shell::HasRight through MayDo. kNewRight also governs the re-insert,
// since a re-insert always writes a new contract.
enum Right { kNewRight = 0, kEditRight = 1, kDeleteRight = 2 };
// Tab indexes in the order BuildCard adds the tabs. The focus arrays in the tab-change handler and
// in EditClicked are indexed by these values, so adding or moving a tab means updating both arrays
// and this enum together.
enum Tab {
    kGeneralTab = 0,
    kPayTab,
    kWeek1Tab,
    kWeek2Tab,
    kInsuranceTab,
    kServiceTab,
    kDigitalTab
};

// Grey for locked input: the background of both help labels and of the earnings and week grids
// while the card is locked. LockContractControls writes the same colour as the style sheet
// "#E0E0E0" for locked fields.
const QColor kLocked(0xE0, 0xE0, 0xE0);

// The words of a read of the employee's contracts that the clerk did not ask for, when it fails.
shell::UnreadNotice ContractsUnread(const QString &title, const char *location)
{
    // Builds the notice handed to shell::ReadShown: the window title, the location name and the
    // two sentences shown when the read does not go through.
    return {title, QString::fromLatin1(location),
            QStringLiteral("οι συμβάσεις του εργαζομένου δεν διαβάστηκαν"),
            QStringLiteral("Θα διαβαστούν όταν επιστρέψετε στο παράθυρο.")};
}

// Captions of the card's labels, check boxes and options, by control.
const QHash<QString, QString> &Captions()
{
    // A control missing from this table gets an empty caption, which Group takes as a field
    // without a label row. The three subsidy boxes are looked up by the category's name with 1, 2
    // or 3 appended, so their captions are stored under those names.
    static const QHash<QString, QString> captions = {
        {"cmbRelationType", "Σύμβαση"},
        {"cmbEnabledRelation", "Ενεργή Σύμβαση"},
        {"cmbHaveFMY", "Δικαιούται Εκκαθάριση ΦΜΥ"},
        {"mhBoardMemberPrc", "Ποσοστό Συμμετοχής στο ΔΣ"},
        {"chkFMYDiscount", "Ισχύει μείωση φόρου (1,5%)"},
        {"chkHaveExtraPRC", "Δικαιούται την προσαύξηση Δώρων (4,166%) που ισχύει"},
        {"chkHaveMinusPRC", "Μειωμένα Δώρα και Επίδομα Αδείας (500 € / 250 € / 250 €)"},
        {"chkIsGetting12Wages", "Λαμβάνει 12 μισθούς (χωρίς Δώρα και Επίδομα Αδείας)"},
        {"chkHasRaisedAllowance", "Προσαυξημένα Δώρα (2,5 ανά 25 ημερομίσθια)"},
        {"cmbSubRelation", "Σύμβαση Ορισμένου Χρόνου"},
        {"cmbBasicRelation", "Κύρια Αμοιβή"},
        {"mhStartDate", "Έναρξη-Λήξη Σύμβασης"},
        {"mhSuspendDateFrom", "Έναρξη - Λήξη Αναστολής Σύμβασης"},
        {"cmbIKABaseOnDay", "Κρατήσεις"},
        {"cmbFMYBaseOnPrc", "Παρακράτηση ΦΜΥ ΜΗ ΛΗΦΕΙΣΑΣ ΑΔΕΙΑΣ"},
        {"cmbComputeOtherPayTermsWithDays", "Ενημέρωση Δώρων"},
        {"chkBonusBasedOnCalendarDays", "Βάση Ημερολογιακών Ημερών"},
        {"mhAverageAmnt", "Μέσο Ωρομίσθιο ή Ημερομίσθιο"},
        {"chkGetDaysFromTimetable", "Ασφαλιστικά Ημερομίσθια με βάση το Ωρολόγιο"},
        {"cmbMoveFrom2ndWeekHours", "Επανεγγραφή Προγράμματος απο 2η Εβδομάδα"},
        {"cmbMoveFrom1stWeekHours", "Επανεγγραφή Προγράμματος απο 1η Εβδομάδα"},
        {"cmbSupportProgramType", "Πρόγραμμα επιδότ."},
        {"chkSupportOAEDCategory1", "Επιδότηση Εργοδότη"},
        {"chkSupportOAEDCategory2", "Επιδότηση Εργαζομένου"},
        {"chkSupportOAEDCategory3", "Επιδότηση Εργοδότη και Εργαζομένου"},
        {"chkSupportIsForBaseAmnt", "Επί των Αποδοχών"},
        {"chkHasMaxLimit", "Yπάρχει πλαφόν επιδότησης Αποδοχών"},
        {"mhMasterSupportPrc", "Ποσοστό Επιδότησης"},
        {"mhMaxLimit", "Πλαφόν"},
        {"mhSupportFromDate", "Περίοδος ισχύος από - έως"},
        {"mhClientSupportAmnt", "Ποσό Επιδότησης Ασφαλισμένου"},
        {"tbTBranch", "Αριθμός Παραρτήματος"},
        {"tbTKAD", "Κωδικός Δραστηριότητας"},
        {"cmbTFullTime", "Πλήρες Ωράριο"},
        {"cmbTAllWorkDays", "Όλες Εργάσιμες"},
        {"tbTSpecialityCode", "Κωδ. Ειδικότητας ΕΦΚΑ"},
        {"tbTSpecialInsurance", "Ειδική Περίπτωση Ασφάλισης"},
        {"tbTCoverPackCode", "Κωδικός Πακέτου Κάλυψης"},
        {"tbSpecialityCodeOAED", "Κωδικός Ειδικότητας ΟΑΕΔ"},
        {"chkHasMinusIKA", "Ισχύει μείωση εισφορών ΙΚΑ"},
        {"chkHasHeavyInsurance", "Έχει Βαρέα Ασφάλιση"},
        {"tbTSpecialityCode2", "Κωδικός Ειδικότητας επικ."},
        {"tbTCoverPackCode2", "Κωδ. Πακέτου Κάλυψης επικ."},
        {"tbTKAD2", "ΚΑΔ επικουρικού"},
        {"tbOAEDNumber", "Αρ. Κάρτας ΟΑΕΔ"},
        {"mhWeeklyHours", "Ώρες Εργασίας"},
        {"mhIKADays", "Ημέρες Εργασίας"},
        {"tbEmploymentDate", "Ημ/νία αναγγ. πρόσληψης"},
        {"tbPrevService", "Προϋπ/σία στην Ειδικότητα"},
        {"tbTWorkingHours", "Ωράριο Εργασίας"},
        {"tbRestHours", "Διάλειμα/ Διακοπή"},
        {"tbCommentsForOAED", "Παρατηρήσεις"},
        {"chkHasTimetableFileForOAED", "Ωρολόγιο πρόγραμμα από αρχείο"},
        {"cmbSpecialCaseForOAED", "Ειδική Περίπτωση"},
        {"cmbCharacterizationForOAED", "Χαρακτηρισμός Ιδιότητας"},
        {"cmbRelationStatus", "Καθεστώς Απασχόλησης"},
        {"chkHasTermsForRelation", "Όροι αορίστου στη σύμβαση ορισμένου (άρθρο 40 ν. 3986/2011)"},
        {"cmbRelationEndReason", "Λόγος Περάτωσης"},
        {"chkIsFirstTimeInsurance", "Πρώτη πρόσληψη ως μισθωτός"},
        {"chkHasOaedReference", "Τοποθέτηση με συστατικό σημείωμα ΟΑΕΔ"},
        {"chkIsByOaed", "Τοποθέτηση με πρόγραμμα απασχόλησης ΟΑΕΔ"},
        {"chkHasOaedEpidoma", "Λήψη Επιδόματος ανεργίας απο ΟΑΕΔ"},
        {"tbOaedProgramCode", "Κωδικός Προγράμματος ΟΑΕΔ  "},
        {"tbEpidomaOaedCode", "Κωδικός ΟΑΕΔ  "},
        {"mhWeekHoursForOAED", "Εβδομαδιαίες Ώρες"},
        {"mhHourAmntForOAED", "Ωρομίσθιο"},
        {"mhChangeDateForOAED", "Ημ/νία Τροποποίησης Αποδοχών / Ωραρίου"},
        {"mhStartDateForOAED", "Εναλλακτική Ημ/νία Έναρξης Σύμβασης *"},
        {"mhRealEndDate", "Πραγματική Ημ/νία Λήξης Σύμβασης *"},
        {"mhLastWorkingDate", "Τελευταία ημέρα εργασίας"},
        {"mhStartTime", "Ώρα Έναρξης Εργασίας                   (κατά την πρώτη ημέρα πρόσληψης)"},
        {"mhApoxwrisitime", "Ώρα Λήξης Εργασίας (κατά την πρώτη ημέρα πρόσληψης)"},
        {"chkWorking_time_digital_organization", "Ψηφιακή Οργάνωση Χρόνου Εργασίας"},
        {"chkWorking_card", "Κάρτα Εργασίας"},
        {"chkDialeimma_entos_wrariou", "Διάλειμμα εντός ωραρίου"},
        {"mhWeek_days", "Εβδομαδιαία Απασχόληση"},
        {"mhDialeimma_minutes", "Διάλειμμα (Λεπτά)"},
        {"mhFull_employment_hours", "Συμβατικές Εβδομ. Ώρες Πλήρους Απασχόλησης"},
        {"mhEuelikto_wrario_minutes", "Ευέλικτη Προσέλευση-λεπτά"},
    };
    return captions;
}

// The fallback of ValueList. A yes-no list not named in the table gets these two entries, so index
// 0 reads back as false and index 1 as true in FieldValue, matching how SetField maps false and
// true to indexes.
const QStringList kNoYes = {QStringLiteral("Όχι"), QStringLiteral("Ναι")};

// The fixed value lists of the card.
QStringList ValueList(const QString &control)
{
    // Lists by control name. For a Code field the chosen index is what the record stores, so
    // reordering or inserting an entry changes the meaning of stored values; the indexes in
    // kUsualListEntries point into these same lists.
    static const QHash<QString, QStringList> lists = {
        {"cmbFMYBaseOnPrc", {"Βάσει Κλίμακας", "Βάσει Ποσοστού"}},
        {"cmbIKABaseOnDay", {"Βάσει Βασικού Μισθού ΙΚΑ", "Βάσει Ημερομισθίου"}},
        {"cmbComputeOtherPayTermsWithDays", {"Βάσει Βασικού Μισθού ΙΚΑ", "Βάσει Ημερομισθίου"}},
        {"cmbRelationStatus", {"(0) ΠΛΗΡΗΣ", "(1) ΜΕΡΙΚΗ", "(2) ΕΚ ΠΕΡΙΤΡΟΠΗΣ"}},
        {"cmbSpecialCaseForOAED",
         {"", "Πρακτική άσκηση σπουδαστών", "Ιδ. δικαίου - στενό δημόσιο",
          "Ιδ. δικαίου - ευρύτερο δημόσιο"}},
        {"cmbSupportProgramType", {"", "100.000 Ν.Θ.Ε. 01/10/2020"}},
        {"cmbCharacterizationForOAED", {"Εργάτης", "Υπάλληλος"}},
        {"cmbRelationEndReason",
         {"(0) Λήξη Συμπεφωνημένου Χρόνου", "(1) Περατώθηκε το Έργο", "(2) Άλλο"}},
    };
    return lists.value(control, kNoYes);
}

// Ten entries for a week's copy list: index 0 is empty (what ClearContractForm resets to), 1
// clears the current week, 2 copies the whole programme from the other week, and 3 to 9 copy a
// single day, Monday to Sunday. Any sourceWeek other than 2 is named as week 1.
QStringList MoveFromList(int sourceWeek)
{
    const QString week = sourceWeek == 2 ? QStringLiteral("2η") : QStringLiteral("1η");
    QStringList items = {
        QString(), QStringLiteral("Καθαρισμός Ωρών Τρέχουσας Εβδομάδας"),
        QStringLiteral("Επανεγγραφή Ολόκληρου Προγράμματος από %1 Εβδομάδα").arg(week)};
    for (const char *day :
         {"Δευτέρα", "Τρίτη", "Τετάρτη", "Πέμπτη", "Παρασκευή", "Σάββατο", "Κυριακή"})
        items << QStringLiteral("Επανεγγραφή Προγράμματος από %1 Εβδομάδα, Ημέρα %2")
                     .arg(week, QString::fromUtf8(day));
    return items;
}

// Every command button of the window is made here; autoDefault is off so a focused button never
// acts as a default button, and Enter is left to the event filter's grid handling.
QPushButton *Button(const QString &name, const QString &caption)
{
    auto *button = new QPushButton(caption);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}

// A value list for a flag column of the contract list: the value 0 shows the first caption and -1
// the second; any other value has no entry here.
std::vector<shell::GridValueItem> Shown(const QString &no, const QString &yes)
{
    return {{0, no}, {-1, yes}};
}

// The index of the checked option, or -1 when none is checked, which is the state Choose leaves
// after an index outside 0 to 2.
int Chosen(const std::array<QRadioButton *, 3> &options)
{
    for (int i = 0; i < 3; ++i)
        if (options[i]->isChecked())
            return i;
    return -1;
}

// Checks the option at `index` and bolds only that one, so the chosen pay way or capacity stands
// out; an index outside 0 to 2 leaves all three unchecked and plain.
void Choose(const std::array<QRadioButton *, 3> &options, int index)
{
    for (int i = 0; i < 3; ++i) {
        // An exclusive group keeps one button checked: clear it without the group.
        options[i]->setAutoExclusive(false);
        // Auto-exclusive is switched off around setChecked because an exclusive group refuses to
        // uncheck its last checked button; without this the clear for a stored -1 would leave the
        // old choice checked.
        options[i]->setChecked(i == index);
        options[i]->setAutoExclusive(true);
        QFont font = options[i]->font();
        font.setBold(i == index);
        options[i]->setFont(font);
    }
}

// The text of a masked time box without its colon, trimmed: "08:30" reads back as "0830".
// FieldValue uses it for every Time field, so stored times never carry the colon.
QString TimeOf(const QLineEdit *box)
{
    return box->text().remove(QLatin1Char(':')).trimmed();
}

double CellNumber(const QVariant &cell)
{
    return ToDouble(db::Value::fromVariant(cell));
}

// Columns of a week grid: the day and its hour total, then six columns for each of the
// pay::kWeekSlots slots, giving 2 + 6 × slots columns. Headers of slots after the first carry the
// slot's number: the second slot's hours column is captioned with " [2]" appended. Each slot's
// value-list column is where FillContractCombos puts the work types through pay::week::TypeOf.
std::vector<shell::GridColumn> WeekColumns()
{
    using Kind = shell::GridColumn::Kind;
    std::vector<shell::GridColumn> columns = {{QStringLiteral("Ημέρες")},
                                              {.caption = QStringLiteral("Σύνολο Ωρών"),
                                               .kind = Kind::Number,
                                               .format = QStringLiteral("#,###,##0.00"),
                                               .maxLength = 6}};
    for (int slot = 0; slot < pay::kWeekSlots; ++slot) {
        const QString suffix = slot == 0 ? QString() : QStringLiteral(" [%1]").arg(slot + 1);
        columns.push_back({.caption = QStringLiteral("Απασχόληση") + suffix,
                           .kind = Kind::ValueList,
                           .maxLength = 3});
        columns.push_back({.caption = QStringLiteral("Πλήθος Ωρών") + suffix,
                           .kind = Kind::Number,
                           .format = kTimetableNumberFormat.toString(),
                           .maxLength = 5});
        columns.push_back({.caption = QStringLiteral("Ωρομίσθιο") + suffix,
                           .kind = Kind::Number,
                           .format = kTimetableNumberFormat.toString(),
                           .maxLength = 7});
        columns.push_back({.caption = QStringLiteral("Ώρα από (ΩΩ:λλ)") + suffix,
                           .kind = Kind::Time,
                           .maxLength = 5});
        columns.push_back({.caption = QStringLiteral("'Ωρα έως (ΩΩ:λλ)") + suffix,
                           .kind = Kind::Time,
                           .maxLength = 5});
        columns.push_back(
            {.caption = QStringLiteral("Ωράριο (κείμενο)") + suffix, .maxLength = 15});
    }
    return columns;
}

// A focus leaving a field for another field of the window; not for the field's own drop-down
// list, nor for another window (a message box, another program).
bool LeavesTheWindowsField(const QEvent &event)
{
    // Only called for FocusOut events, so the cast holds. A popup reason means the focus went to
    // the field's own drop-down list, and an active-window reason means it went to another window;
    // both are kept out of the leaving check.
    const Qt::FocusReason reason = static_cast<const QFocusEvent &>(event).reason();
    return reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason;
}

} // namespace

// Builds the whole window and reads the first list. The steps run in an order the later ones rely
// on: grids before the card tabs that place them, card fields before the combos are filled, the
// company's timetable setting before the first contract is read, and the list before the card is
// locked and the browse buttons shown.
frmTeachersRelations::frmTeachersRelations(shell::WorkingContext &context,
                                           shell::MessageService &messages, shell::frmMdi &mdi,
                                           people::CurrentEmployee &employee, QWidget *parent)
    : QWidget(parent), context_(context), messages_(messages), mdi_(mdi), employee_(&employee)
{
    setObjectName(kWindowName);
    setWindowTitle(kCaption);
    setWindowIcon(mdi.windowIcon());

    // The step bar gives the previous and next buttons and the label that LoadTeachers fills with
    // the employee's surname, name and father's name.
    const people::EmployeeStepBar bar = people::MakeEmployeeStepBar();
    cmdPrevious = bar.cmdPrevious;
    cmdNext = bar.cmdNext;
    lbGeneral = bar.lbGeneral;

    const QString no = QStringLiteral("Όχι");
    const QString yes = QStringLiteral("Ναι");
    using Kind = shell::GridColumn::Kind;
    // One column set for both the contract list and the re-insert list, so the single contract
    // offered for copying looks as it does in the list. PayWay 0 to 2 shows the three pay ways;
    // the yes-no columns use Shown's 0 and -1.
    const std::vector<shell::GridColumn> listColumns = {
        {QStringLiteral("Σύμβαση"), QStringLiteral("wRelation")},
        {.caption = QStringLiteral("Είδος Σύμβασης"),
         .field = QStringLiteral("PayWay"),
         .kind = Kind::ValueList,
         .items = {{0, QStringLiteral("Μισθωτός")},
                   {1, QStringLiteral("Ωρομίσθιος")},
                   {2, QStringLiteral("Ημερομίσθιος")}}},
        {.caption = QStringLiteral("Ενεργή Σύμβαση"),
         .field = QStringLiteral("EnabledRelation"),
         .kind = Kind::ValueList,
         .items = Shown(no, yes)},
        {.caption = QStringLiteral("Ημ/νία Έναρξης Σύμβασης"),
         .field = QStringLiteral("StartDate"),
         .kind = Kind::Date},
        {.caption = QStringLiteral("Ημ/νία Λήξης Σύμβασης"),
         .field = QStringLiteral("EndDate"),
         .kind = Kind::Date},
        {.caption = QStringLiteral("Σύμβαση Ορισμένου Χρόνου"),
         .field = QStringLiteral("SubRelation"),
         .kind = Kind::ValueList,
         .items = Shown(no, yes)},
        {.caption = QStringLiteral("Κύρια Αμοιβή"),
         .field = QStringLiteral("BasicRelation"),
         .kind = Kind::ValueList,
         .items = Shown(no, yes)},
        {.caption = QStringLiteral("Παρακράτηση ΦΜΥ"),
         .field = QStringLiteral("FMYBaseOnPrc"),
         .kind = Kind::ValueList,
         .items = Shown(QStringLiteral("Βάσει Κλίμακας"), QStringLiteral("Βάσει Ποσοστού"))},
        {.caption = QStringLiteral("Κρατήσεις"),
         .field = QStringLiteral("IKABaseOnDay"),
         .kind = Kind::ValueList,
         .items = Shown(QStringLiteral("Βάσει Βασικού Μισθού ΙΚΑ"),
                        QStringLiteral("Βάσει Ημερομισθίου"))},
        {.caption = QStringLiteral("Εβδομαδιαίες Ώρες Απασχόλησης"),
         .field = QStringLiteral("WeeklyHours"),
         .kind = Kind::Number,
         .format = QStringLiteral("###")},
        {.caption = QStringLiteral("Μηνιαία Ασφαλιστικά Ημερομίσθια"),
         .field = QStringLiteral("IKADays"),
         .kind = Kind::Number,
         .format = QStringLiteral("###")},
        {QStringLiteral("Ωράριο Εργασίας"), QStringLiteral("TWorkingHours")},
    };
    // dDs is the list the card follows: its current row's Id and PayWay feed ReadRow, ReadSchools
    // and ListPayWay, and its repositioned signal drives ListRepositioned.
    dDs = new shell::RecordList(context_.AppDatabase, this);
    dDs->SetColumns(listColumns);
    tdbg = new QTableView;
    tdbg->setObjectName(QStringLiteral("tdbg"));
    shell::ShowRecordList(*tdbg, *dDs);
    tdbg->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // dDsReInsert holds only the contract offered for re-insert; ReInsertClicked sets its source
    // and reads it.
    dDsReInsert = new shell::RecordList(context_.AppDatabase, this);
    dDsReInsert->SetColumns(listColumns);

    // BuildGrids runs first because BuildCard's tabs place the grid views it makes, and BuildCard
    // makes every card field before the tabs lay them out by name.
    BuildGrids();
    BuildCard();
    BuildReInsertPanel();
    BuildCodeList();
    WireRules();
    // The list, the card and the re-insert panel take one place, one shown at a time; the main
    // window's view keys show and hide the list and the card themselves.
    views_ = new QWidget;
    auto *pages = new QVBoxLayout(views_);
    pages->setContentsMargins(0, 0, 0, 0);
    for (QWidget *page : Pages())
        pages->addWidget(page);
    // The list page shows first; later ShowView picks between list and card.
    SetPage(tdbg);

    // lbInfo[0] is the help heading, bold, and lbInfo[1] the help text in blue, both on the locked
    // grey; ShowFieldHelp writes the pair.
    for (int i = 0; i < 2; ++i) {
        lbInfo[i] = new QLabel;
        lbInfo[i]->setObjectName(QStringLiteral("lbInfo%1").arg(i));
        lbInfo[i]->setWordWrap(true);
        lbInfo[i]->setAutoFillBackground(true);
        QPalette palette = lbInfo[i]->palette();
        palette.setColor(QPalette::Window, kLocked);
        if (i == 1)
            palette.setColor(QPalette::WindowText, QColor(0, 0, 192));
        lbInfo[i]->setPalette(palette);
    }
    QFont heading = lbInfo[0]->font();
    heading.setBold(true);
    lbInfo[0]->setFont(heading);

    // The record counter: "Εγγραφή:", the position with the arrows that step through the
    // list, and "Από:" with the count.
    lbRowsFrom = new QLabel(QStringLiteral("Εγγραφή:"));
    lbRowsFrom->setObjectName(QStringLiteral("lbRowsFrom"));
    // The navigator is bound to dDs and sits between the "Εγγραφή:" label and the count label
    // lbRows, which LoadTeachers, ShowRow and the commands keep up to date.
    dDsNavigator = new shell::RecordNavigator(*dDs);
    dDsNavigator->setObjectName(QStringLiteral("dDs"));
    dDsNavigator->setFixedWidth(150);
    lbRows = new QLabel;
    lbRows->setObjectName(QStringLiteral("lbRows"));
    lbRows->setMinimumWidth(60);
    // New, Edit, Delete, Re-insert and Close work in browse mode; Save and Cancel only while
    // editing. ShowBrowseButtons swaps the two sets.
    cmdNew = Button(QStringLiteral("cmdNew"), QStringLiteral("Νέα Εγγραφή"));
    cmdEdit = Button(QStringLiteral("cmdEdit"), QStringLiteral("Διόρθωση"));
    cmdDelete = Button(QStringLiteral("cmdDelete"), QStringLiteral("Διαγραφή"));
    cmdSave = Button(QStringLiteral("cmdSave"), QStringLiteral("Αποθήκευση"));
    cmdCancel = Button(QStringLiteral("cmdCancel"), QStringLiteral("Ακύρωση"));
    cmdReInsert = Button(QStringLiteral("cmdReInsert"), QStringLiteral("Επανεγγραφή"));
    cmdExit = Button(QStringLiteral("cmdExit"), QStringLiteral("Κλείσιμο"));

    auto *heading2 = new QHBoxLayout;
    heading2->addWidget(cmdPrevious);
    heading2->addWidget(lbGeneral, 1);
    heading2->addWidget(cmdNext);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(lbRowsFrom);
    buttons->addWidget(dDsNavigator);
    buttons->addWidget(lbRows);
    buttons->addStretch(1);
    for (QPushButton *button :
         {cmdNew, cmdEdit, cmdDelete, cmdReInsert, cmdSave, cmdCancel, cmdExit})
        buttons->addWidget(button);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(heading2);
    layout->addWidget(views_, 1);
    layout->addWidget(lbInfo[0]);
    layout->addWidget(lbInfo[1]);
    layout->addLayout(buttons);

    // Steps the shared current employee, never while editing and never past either end; the
    // employee's changed signal then brings EmployeeMoved, which reads that employee's contracts.
    connect(cmdPrevious, &QToolButton::clicked, this, [this] {
        if (!mEditing && employee_ && !employee_->IsFirst())
            employee_->MovePrevious();
    });
    connect(cmdNext, &QToolButton::clicked, this, [this] {
        if (!mEditing && employee_ && !employee_->IsLast())
            employee_->MoveNext();
    });
    connect(cmdNew, &QPushButton::clicked, this, &frmTeachersRelations::NewClicked);
    connect(cmdEdit, &QPushButton::clicked, this, &frmTeachersRelations::EditClicked);
    connect(cmdDelete, &QPushButton::clicked, this, &frmTeachersRelations::DeleteClicked);
    connect(cmdSave, &QPushButton::clicked, this, &frmTeachersRelations::SaveContract);
    connect(cmdCancel, &QPushButton::clicked, this, &frmTeachersRelations::CancelClicked);
    // The re-insert and code-list handlers go through shell::ConnectGuarded with a location name,
    // as other guarded handlers of the window do.
    shell::ConnectGuarded(cmdReInsert, &QPushButton::clicked, *this, messages_, "cmdReInsert_Click",
                          [this] { ReInsertClicked(); });
    shell::ConnectGuarded(cmdNewReInsert, &QPushButton::clicked, *this, messages_,
                          "cmdNewReInsert_Click", [this] { ReInsertContract(); });
    // Leaving the re-insert panel without copying hides it and gives the list and commands back.
    connect(cmdExitReInsert, &QPushButton::clicked, this, &frmTeachersRelations::ExitReInsert);
    connect(cmdExit, &QPushButton::clicked, this,
            [this] { people::CloseWindowByProgram(mdi_, kWindowName); });
    // Every move of the list reads the contract it lands on; ListRepositioned itself ignores moves
    // while editing, while rows are being taken and while the list is being returned.
    connect(dDs, &shell::RecordList::repositioned, this, [this] { ListRepositioned(); });
    connect(&employee, &people::CurrentEmployee::changed, this,
            &frmTeachersRelations::EmployeeMoved);
    // The main window reports how the window was made active, so Activated can wait for the
    // activating click before reading another employee's contracts.
    shell::WhenMadeActiveIn(*mdi_.MdiArea(), *this,
                            [this](shell::ActivatedBy by) { Activated(by); });
    // Fires also when a stored contract's type is put on the list; ContractTypeChosen then only
    // shows the help, since it reads a type's rows only while editing.
    connect(cmbRelationType, &QComboBox::currentIndexChanged, this,
            &frmTeachersRelations::ContractTypeChosen);
    // In edit mode switching tabs puts the focus on that tab's first input; the last two tabs have
    // no entry and leave the focus where it was.
    connect(ssNewEdit, &QTabWidget::currentChanged, this, [this](int tab) {
        if (!mEditing)
            return;
        QWidget *first[] = {cmbRelationType, tdbgTeachersRelationsPayIn,    tdbgWeek[0],
                            tdbgWeek[1],     Control<QWidget>("tbTBranch"), nullptr,
                            nullptr};
        if (tab >= 0 && tab < 7 && first[tab])
            first[tab]->setFocus(Qt::TabFocusReason);
    });
    // Any edit in a week grid recomputes that week's total at once, which also keeps the
    // timetable-days box honest for week 1.
    for (int week = 1; week <= 2; ++week)
        connect(&Week(week), &QAbstractItemModel::dataChanged, this,
                [this, week] { WeekTotal(week); });

    // Esc presses the cancel button of the moment; PgUp and PgDn leaf through the card. Seen
    // before the focused control, so that a list does not take them for itself.
    qApp->installEventFilter(this);

    // The main window's entry "mnuTeachers_1" stays off while this window exists; closeEvent turns
    // it back on only when the employee list is open and an employee is current.
    mdi_.SetEntryEnabled(QStringLiteral("mnuTeachers_1"), false);
    // Locale formats go on first, so the four-decimal formats set just below override them for the
    // two weekly-hours inputs.
    shell::SetLocaleFormats(*this, context_);
    // Weekly hours run to four decimals (14,1667 hours of 50-minute periods): the inputs show
    // them, and so keep them.
    for (const char *hours : {"mhWeekHoursForOAED", "mhFull_employment_hours"}) {
        auto *input = Control<shell::NumberInput>(hours);
        input->SetDisplayFormat(QStringLiteral("#,###,###,##0.00##"));
        input->SetFormat(QStringLiteral("#,###,###,##0.00##"));
    }
    // Rights are read here and again on every activation; MayDo and ApplyContractRights consult
    // them.
    mRights = shell::GetUserRights(context_, kWindowName);
    // Combos are filled before the list is read so that the first contract's type and work types
    // can be found when it is shown; LoadCompanyHours also comes first because ReadRow and ShowRow
    // depend on the two-week setting it stores.
    FillContractCombos();
    LoadCompanyHours();
    // A list whose first contract went meanwhile is read again as the window is made active.
    LoadTeachers();
    // The window opens in browse mode with every card field locked.
    LockContractControls(true);
    SetContractEditMode(false);
}

// --- Building --------------------------------------------------------------------------------

QWidget *frmTeachersRelations::MakeField(const CardField &field)
{
    // Creates the input for one card field by kind and registers it in fields_ under its control
    // name, the map that Group, SetField, FieldValue and LockContractControls look fields up in.
    // The option groups and the subsidy category are exceptions: their own name is never
    // registered; the radio buttons live in obPayWay or obRelationType, and the check boxes are
    // registered under the category name with 1 to 3 appended.
    const QString name = QString::fromUtf8(field.control);
    const QString caption = Captions().value(name);
    QWidget *made = nullptr;
    switch (field.kind) {
    // The one contract-type list; FillContractCombos fills it with each type's name and id.
    case FieldKind::Relation: {
        cmbRelationType = new QComboBox;
        made = cmbRelationType;
        break;
    }
    case FieldKind::Options: {
        // Any option field not named obPayWay is taken as the capacity options.
        auto &options = name == QLatin1String("obPayWay") ? obPayWay : obRelationType;
        const QStringList captions =
            name == QLatin1String("obPayWay")
                ? QStringList{QStringLiteral("Μισθωτός"), QStringLiteral("Ωρομίσθιος"),
                              QStringLiteral("Ημερομίσθιος")}
                : QStringList{QStringLiteral("Καθηγητής Φροντ."), QStringLiteral("Λοιπές"),
                              QStringLiteral("Καθηγητής Ιδ. Σχ.")};
        auto *box = new QGroupBox(name == QLatin1String("obPayWay")
                                      ? QStringLiteral("Επιλογή Είδους Σύμβασης")
                                      : QStringLiteral("Ιδιότητα"));
        box->setObjectName(name == QLatin1String("obPayWay")
                               ? QStringLiteral("frPayWays")
                               : QStringLiteral("fcRelationDescription"));
        auto *row = new QHBoxLayout(box);
        // Buttons are named after the field with 0 to 2 appended, such as obPayWay0; FieldEntered
        // recognises a pay-way button by that prefix.
        for (int i = 0; i < 3; ++i) {
            options[i] = new QRadioButton(captions[i]);
            options[i]->setObjectName(name + QString::number(i));
            row->addWidget(options[i]);
        }
        return box;
    }
    // Both list kinds start with no entry chosen; FieldValue reads that as false for a yes-no list
    // and as -1 for a code list.
    case FieldKind::YesNoList:
    case FieldKind::Code: {
        auto *list = new QComboBox;
        list->addItems(ValueList(name));
        list->setCurrentIndex(-1);
        made = list;
        break;
    }
    case FieldKind::YesNoBox:
        made = new QCheckBox(caption);
        break;
    case FieldKind::Category: {
        // The three boxes take their places on the card one by one: no container of their own,
        // which nothing would own.
        for (int i = 1; i <= 3; ++i) {
            auto *check = new QCheckBox(Captions().value(name + QString::number(i)));
            check->setObjectName(name + QString::number(i));
            fields_.insert(check->objectName(), check);
            // Ticking one category unticks the other two; unticking leaves none ticked, which
            // FieldValue reads back as category 0.
            connect(check, &QCheckBox::clicked, this, [this, name, i](bool ticked) {
                // At most one subsidy category.
                if (!ticked)
                    return;
                for (int other = 1; other <= 3; ++other)
                    if (other != i)
                        fields_.value(name + QString::number(other))->setProperty("checked", false);
            });
        }
        // No single widget to return; BuildCard ignores the result, and the three boxes are placed
        // by their own names.
        return nullptr;
    }
    case FieldKind::Text: {
        auto *text = new QLineEdit;
        text->setMaxLength(field.maxLength);
        made = text;
        break;
    }
    case FieldKind::Number: {
        auto *number = new shell::NumberInput;
        // Inputs for the Week_days column and for any column ending in _minutes use a whole-number
        // format.
        if (QByteArray(field.column).startsWith("Week_days") ||
            QByteArray(field.column).endsWith("_minutes"))
            number->SetFormat(QStringLiteral("##0"));
        made = number;
        break;
    }
    case FieldKind::Date:
        made = new shell::DateBox(context_);
        break;
    // Masked to four digits around a colon; FieldValue strips the colon through TimeOf when
    // reading.
    case FieldKind::Time: {
        auto *time = new QLineEdit;
        time->setInputMask(QStringLiteral("00:00"));
        made = time;
        break;
    }
    }
    // Every kind that reaches here has set `made`; the Options and Category kinds returned above.
    made->setObjectName(name);
    if (qobject_cast<QLineEdit *>(made))
        made->setMinimumWidth(110);
    fields_.insert(name, made);
    return made;
}

// Lays out named fields as a form, in a group box or, for a null title, in a plain widget. A row
// "a|b" puts the named fields side by side under the first one's caption, as with the start and
// end dates; a name not in fields_ is taken as a child widget already built, such as a grid.
// Fields that carry their own caption take a whole row; the others get a label named "lb" plus the
// name without its first two letters (tbTKAD gives lbTKAD), with the field as buddy so a click on
// the label shows its help.
QWidget *frmTeachersRelations::Group(const QString &title, const QStringList &rows)
{
    QWidget *box = title.isNull() ? new QWidget : new QGroupBox(title);
    auto *form = new QFormLayout(box);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    for (const QString &row : rows) {
        const QStringList names = row.split(QLatin1Char('|'));
        QWidget *first = fields_.value(names.first());
        if (!first) {
            // A widget of the window rather than a field (a grid, a hint).
            form->addRow(findChild<QWidget *>(names.first()));
            continue;
        }
        QWidget *shown = first;
        static const QStringList codeFields = {QStringLiteral("tbTKAD"),
                                               QStringLiteral("tbTSpecialityCode"),
                                               QStringLiteral("tbTCoverPackCode"),
                                               QStringLiteral("tbSpecialityCodeOAED"),
                                               QStringLiteral("tbOaedProgramCode"),
                                               QStringLiteral("tbEpidomaOaedCode")};
        // The six code fields get a "..." button that opens the code picker; the index passed to
        // OpenCodeList is the field's position in codeFields, so reordering this list changes
        // which list each button opens. The button takes no focus, keeping Tab on the inputs.
        if (const int list = int(codeFields.indexOf(names.first())); list >= 0) {
            shown = new QWidget;
            auto *pair = new QHBoxLayout(shown);
            pair->setContentsMargins(0, 0, 0, 0);
            pair->addWidget(first, 1);
            auto *find = new QToolButton;
            find->setObjectName(QStringLiteral("picFindOsyk%1").arg(list));
            find->setText(QStringLiteral("..."));
            find->setFocusPolicy(Qt::NoFocus);
            shell::ConnectGuarded(find, &QToolButton::clicked, *this, messages_, "picFind_Click",
                                  [this, list] { OpenCodeList(list); });
            pair->addWidget(find);
        }
        // Several names in one row share a plain row widget without margins.
        if (names.size() > 1) {
            shown = new QWidget;
            auto *pair = new QHBoxLayout(shown);
            pair->setContentsMargins(0, 0, 0, 0);
            for (const QString &name : names)
                pair->addWidget(fields_.value(name));
        }
        // Check boxes, fields already inside a group box and fields without a caption go in
        // without a label.
        const bool ownCaption = qobject_cast<QCheckBox *>(first) ||
                                qobject_cast<QGroupBox *>(first->parentWidget()) ||
                                Captions().value(names.first()).isEmpty();
        if (ownCaption) {
            form->addRow(shown);
        } else {
            auto *label = new QLabel(Captions().value(names.first()));
            label->setObjectName(QStringLiteral("lb") + names.first().mid(2));
            label->setBuddy(first);
            form->addRow(label, shown);
        }
    }
    return box;
}

// Makes the four grid models and their views. The views are children of the window, so Group's
// findChild and the tab builders can find and place them; each model's BeforeEdit decides which
// cells the user may change, and RowColour the background of each row.
void frmTeachersRelations::BuildGrids()
{
    using Kind = shell::GridColumn::Kind;
    const auto grid = [this](const char *name, shell::ArrayGridModel *model) {
        auto *view = new QTableView(this);
        view->setObjectName(QString::fromUtf8(name));
        shell::ShowArrayGrid(*view, *model);
        view->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
        return view;
    };
    mSchoolCells = new shell::ArrayGridModel(school::kCells, school::kCells - 1, this);
    mSchoolCells->SetColumns({
        {.caption = QStringLiteral("ID"), .hidden = true},
        {.caption = QStringLiteral("Relation_ID"), .hidden = true},
        {.caption = QStringLiteral("School_ID"), .hidden = true},
        {QStringLiteral("Τμήμα/Τομέας")},
        {.caption = QStringLiteral("Υποχρεωτ. Ώρες"),
         .kind = Kind::Number,
         .format = kSchoolFigureFormat.toString()},
        {.caption = QStringLiteral("Πραγματ. Ώρες"),
         .kind = Kind::Number,
         .format = kSchoolFigureFormat.toString()},
        {.caption = QStringLiteral("Υποχρεωτ. Ημέρες"),
         .kind = Kind::Number,
         .format = kSchoolFigureFormat.toString()},
        {.caption = QStringLiteral("Πραγματ. Ημέρες"),
         .kind = Kind::Number,
         .format = kSchoolFigureFormat.toString()},
        {.caption = QStringLiteral("Ισχύει"), .kind = Kind::Check},
    });
    // Only the cells after the department's description, its hour and day figures and its validity
    // flag, can be edited.
    mSchoolCells->SetBeforeEdit([](int, int cell) { return cell > school::Description; });
    // Valid departments show green and the others red; CheckContract counts whether any department
    // is valid.
    mSchoolCells->SetRowColour([this](int row) -> std::optional<QColor> {
        return CellFlag(mSchoolCells->Cell(school::Valid, row)) ? QColor(114, 255, 194)
                                                                : QColor(252, 189, 189);
    });
    tdbgSchools = grid("tdbgSchools", mSchoolCells);

    mPayItemCells = new shell::ArrayGridModel(payitem::kCells, payitem::kCells - 1, this);
    mPayItemCells->SetColumns({
        {.caption = QStringLiteral("ID"), .hidden = true},
        {.caption = QStringLiteral("RelationsPayIn_ID"), .hidden = true},
        {QStringLiteral("Κωδ.")},
        {QStringLiteral("Περιγραφή Αμοιβής")},
        {QStringLiteral("Τρόπος Υπολογισμού")},
        {QStringLiteral("<Αποτέλεσμα>")},
        {.caption = QStringLiteral("Ενεργή"), .kind = Kind::Check},
        {.caption = QStringLiteral("Άλλο Ποσό"),
         .kind = Kind::Number,
         .format = QStringLiteral("#,###,##0.00")},
        {.caption = QStringLiteral("Ολόκληρο"), .kind = Kind::Check},
    });
    // Cells from Active onwards are editable, except that the Active flag of the row coded S01
    // stays fixed.
    mPayItemCells->SetBeforeEdit([this](int row, int cell) {
        if (cell == payitem::Active)
            // The basic salary is always paid.
            return mPayItemCells->Cell(payitem::Code, row).toString() != QLatin1String("S01");
        return cell >= payitem::Active;
    });
    // Red for an inactive item, green for an active one with no other amount, blue for an active
    // one whose other amount is not zero.
    mPayItemCells->SetRowColour([this](int row) -> std::optional<QColor> {
        if (!CellFlag(mPayItemCells->Cell(payitem::Active, row)))
            return QColor(252, 189, 189);
        return CellNumber(mPayItemCells->Cell(payitem::NewAmount, row)) == 0
                   ? QColor(114, 255, 194)
                   : QColor(110, 189, 255);
    });
    tdbgTeachersRelationsPayIn = grid("tdbgTeachersRelationsPayIn", mPayItemCells);
    // A click on a column header of the department or earnings grid shows that column's help in
    // the info lines.
    for (QTableView *view : {tdbgSchools, tdbgTeachersRelationsPayIn})
        connect(view->horizontalHeader(), &QHeaderView::sectionClicked, this,
                [this, view](int column) {
                    const QString caption =
                        view->model()->headerData(column, Qt::Horizontal).toString();
                    ShowFieldHelp(caption, ColumnHelp(view->objectName(), caption));
                });

    // Two week models of the same shape; Week(1) and Week(2) return them to the rest of the
    // window.
    mWeek1Cells = new shell::ArrayGridModel(pay::kWeekCells, pay::kWeekCells - 1, this);
    mWeek2Cells = new shell::ArrayGridModel(pay::kWeekCells, pay::kWeekCells - 1, this);
    for (int week = 1; week <= 2; ++week) {
        shell::ArrayGridModel &model = Week(week);
        model.SetColumns(WeekColumns());
        // Cells up to and including SumHours are not typed into; WeekTotal reads SumHours of each
        // day for the week's total.
        model.SetBeforeEdit([](int, int cell) { return cell > pay::week::SumHours; });
        tdbgWeek[week - 1] = grid(week == 1 ? "tdbg1stWeek" : "tdbg2ndWeek", &model);
        // A mouse moving over the week explains it, button pressed or not.
        tdbgWeek[week - 1]->viewport()->setMouseTracking(true);
    }
}

// Lays the general tab on a three-row grid. The pay-way and capacity boxes are the group boxes
// MakeField built, reached through their first button's parent, so MakeField must have run for
// both option fields; the department grid sits under the average amount and spans two rows.
QWidget *frmTeachersRelations::BuildGeneralTab()
{
    auto *tab = new QWidget;
    auto *grid = new QGridLayout(tab);
    lbApodoxes = new QLabel(QStringLiteral("-> [Αποδοχές]"));
    lbApodoxes->setObjectName(QStringLiteral("lbApodoxes"));
    lbFMYInfo = new QLabel(QStringLiteral("<a href=\"#\">Κλίμακες ΦΜΥ</a>"));
    lbFMYInfo->setObjectName(QStringLiteral("lbFMYInfo"));
    auto *top =
        Group(QString(), {QStringLiteral("cmbRelationType"), QStringLiteral("cmbEnabledRelation"),
                          QStringLiteral("cmbHaveFMY"), QStringLiteral("mhBoardMemberPrc")});
    auto *options = new QWidget;
    auto *optionRows = new QVBoxLayout(options);
    optionRows->setContentsMargins(0, 0, 0, 0);
    optionRows->addWidget(obPayWay[0]->parentWidget());
    optionRows->addWidget(obRelationType[0]->parentWidget());
    auto *boxes =
        Group(QString(), {QStringLiteral("chkFMYDiscount"), QStringLiteral("chkHaveExtraPRC"),
                          QStringLiteral("chkHaveMinusPRC"), QStringLiteral("chkIsGetting12Wages"),
                          QStringLiteral("chkHasRaisedAllowance")});
    auto *duration = Group(QStringLiteral("Διάρκεια Σύμβασης"),
                           {QStringLiteral("cmbSubRelation"), QStringLiteral("cmbBasicRelation"),
                            QStringLiteral("mhStartDate|mhEndDate"),
                            QStringLiteral("mhSuspendDateFrom|mhSuspendDateTo")});
    auto *deductions = Group(QStringLiteral("Κρατήσεις"),
                             {QStringLiteral("cmbIKABaseOnDay"), QStringLiteral("cmbFMYBaseOnPrc"),
                              QStringLiteral("cmbComputeOtherPayTermsWithDays"),
                              QStringLiteral("chkBonusBasedOnCalendarDays")});
    // The link to the income-tax scales sits under the deduction lists.
    static_cast<QFormLayout *>(deductions->layout())->addRow(lbFMYInfo);
    auto *hours =
        Group(QStringLiteral("Στοιχεία Ωρών / Ημερών "), {QStringLiteral("mhAverageAmnt")});
    static_cast<QFormLayout *>(hours->layout())->addRow(tdbgSchools);
    grid->addWidget(top, 0, 0);
    grid->addWidget(options, 0, 1);
    grid->addWidget(duration, 1, 0);
    grid->addWidget(boxes, 1, 1);
    grid->addWidget(deductions, 2, 0);
    grid->addWidget(hours, 2, 1, 2, 1);
    grid->setRowStretch(3, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    return tab;
}

// Builds one week's tab: its grid, the total label, the initialise and clear buttons and the list
// that copies from the other week. Week 1's tab also takes the timetable-days check box. Only week
// 1's copy label is kept, because it and its list are what LoadCompanyHours hides when the company
// keeps one week.
QWidget *frmTeachersRelations::BuildWeekTab(int week)
{
    auto *tab = new QWidget;
    auto *layout = new QVBoxLayout(tab);
    const int i = week - 1;
    layout->addWidget(tdbgWeek[i], 1);
    cmdClearTimetable[i] = Button(QStringLiteral("cmdClearTimetable%1").arg(i),
                                  QStringLiteral("Καθαρισμός Ωρολογίου"));
    cmdInitializeTimetable[i] = Button(QStringLiteral("cmdInitializeTimetable%1").arg(i),
                                       QStringLiteral("Αρχικοποίηση Ωρομισθίου"));
    lbHoursSum[i] = new QLabel(QStringLiteral("Σύνολο Ωρών Εβδομάδος: 0"));
    lbHoursSum[i]->setObjectName(week == 1 ? QStringLiteral("lb1stHoursSum")
                                           : QStringLiteral("lb2ndHoursSum"));
    auto *tools = new QHBoxLayout;
    tools->addWidget(lbHoursSum[i]);
    if (week == 1)
        tools->addWidget(fields_.value(QStringLiteral("chkGetDaysFromTimetable")));
    tools->addStretch(1);
    tools->addWidget(cmdInitializeTimetable[i]);
    tools->addWidget(cmdClearTimetable[i]);
    layout->addLayout(tools);
    auto *copyLabel =
        new QLabel(week == 1 ? QStringLiteral("Επανεγγραφή Προγράμματος απο 2η Εβδομάδα")
                             : QStringLiteral("Επανεγγραφή Προγράμματος απο 1η Εβδομάδα"));
    copyLabel->setObjectName(week == 1 ? QStringLiteral("lbCopyFrom2nd")
                                       : QStringLiteral("lbCopyFrom1st"));
    auto *copy = new QComboBox;
    copy->setObjectName(week == 1 ? QStringLiteral("cmbMoveFrom2ndWeekHours")
                                  : QStringLiteral("cmbMoveFrom1stWeekHours"));
    (week == 1 ? cmbMoveFrom2ndWeekHours : cmbMoveFrom1stWeekHours) = copy;
    // Registered as a field so that focus on it shows its help; Captions holds its caption under
    // the same name.
    fields_.insert(copy->objectName(), copy);
    if (week == 1)
        lbCopyFrom2nd = copyLabel;
    auto *copyRow = new QHBoxLayout;
    copyRow->addWidget(copyLabel);
    copyRow->addWidget(copy, 1);
    layout->addLayout(copyRow);
    return tab;
}

// The insurance tab: employer, insured person, main and auxiliary insurance, and the employer and
// employee subsidy groups; the code fields get their picker buttons inside Group.
QWidget *frmTeachersRelations::BuildInsuranceTab()
{
    auto *tab = new QWidget;
    auto *grid = new QGridLayout(tab);
    grid->addWidget(
        Group(QStringLiteral("Εργοδότης"), {QStringLiteral("tbTBranch"), QStringLiteral("tbTKAD")}),
        0, 0);
    grid->addWidget(Group(QStringLiteral("Ασφαλισμένος"),
                          {QStringLiteral("cmbTFullTime"), QStringLiteral("cmbTAllWorkDays")}),
                    0, 1);
    grid->addWidget(
        Group(QStringLiteral("Κύρια Ασφάλιση (ΕΦΚΑ)"),
              {QStringLiteral("tbTSpecialityCode"), QStringLiteral("tbTSpecialInsurance"),
               QStringLiteral("tbTCoverPackCode"), QStringLiteral("tbSpecialityCodeOAED"),
               QStringLiteral("chkHasHeavyInsurance")}),
        1, 0);
    grid->addWidget(Group(QStringLiteral("Επικουρική Ασφάλιση"),
                          {QStringLiteral("tbTKAD2"), QStringLiteral("tbTSpecialityCode2"),
                           QStringLiteral("tbTCoverPackCode2")}),
                    1, 1);
    grid->addWidget(
        Group(QStringLiteral("Επιδότηση Εργοδότη"),
              {QStringLiteral("cmbSupportProgramType"), QStringLiteral("chkSupportOAEDCategory1"),
               QStringLiteral("chkSupportOAEDCategory2"), QStringLiteral("chkSupportOAEDCategory3"),
               QStringLiteral("chkSupportIsForBaseAmnt"), QStringLiteral("mhMasterSupportPrc"),
               QStringLiteral("chkHasMaxLimit"), QStringLiteral("mhMaxLimit"),
               QStringLiteral("mhSupportFromDate|mhSupportToDate")}),
        2, 0);
    auto *right = new QWidget;
    auto *rightRows = new QVBoxLayout(right);
    rightRows->setContentsMargins(0, 0, 0, 0);
    rightRows->addWidget(
        Group(QStringLiteral("Επιδότηση Ασφαλισμένου"), {QStringLiteral("mhClientSupportAmnt")}));
    rightRows->addWidget(
        Group(QStringLiteral("Μείωση Εισφορών ΙΚΑ"), {QStringLiteral("chkHasMinusIKA")}));
    rightRows->addStretch(1);
    grid->addWidget(right, 2, 1);
    grid->setRowStretch(3, 1);
    return tab;
}

// The service tab: the employee's card figures on top, and below them the announcement frame with
// two columns of fields.
QWidget *frmTeachersRelations::BuildServiceTab()
{
    auto *tab = new QWidget;
    auto *grid = new QGridLayout(tab);
    grid->addWidget(
        Group(QString(), {QStringLiteral("tbOAEDNumber"), QStringLiteral("mhWeeklyHours"),
                          QStringLiteral("mhIKADays")}),
        0, 0);
    auto *frame = new QGroupBox(QStringLiteral("Στοιχεία Αναγγελίας (ΕΡΓΑΝΗ)"));
    frame->setObjectName(QStringLiteral("fraOAED"));
    auto *columns = new QHBoxLayout(frame);
    columns->addWidget(
        Group(QString(),
              {QStringLiteral("tbEmploymentDate"), QStringLiteral("tbPrevService"),
               QStringLiteral("tbTWorkingHours"), QStringLiteral("tbRestHours"),
               QStringLiteral("tbCommentsForOAED"), QStringLiteral("chkHasTimetableFileForOAED"),
               QStringLiteral("cmbSpecialCaseForOAED"),
               QStringLiteral("cmbCharacterizationForOAED"), QStringLiteral("cmbRelationStatus"),
               QStringLiteral("chkHasTermsForRelation"), QStringLiteral("cmbRelationEndReason"),
               QStringLiteral("mhStartTime"), QStringLiteral("mhApoxwrisitime")}),
        1);
    auto *right =
        Group(QString(),
              {QStringLiteral("chkIsFirstTimeInsurance"), QStringLiteral("chkHasOaedReference"),
               QStringLiteral("chkIsByOaed"), QStringLiteral("tbOaedProgramCode"),
               QStringLiteral("chkHasOaedEpidoma"), QStringLiteral("tbEpidomaOaedCode"),
               QStringLiteral("mhWeekHoursForOAED"), QStringLiteral("mhHourAmntForOAED")});
    static_cast<QFormLayout *>(right->layout())->addRow(lbApodoxes);
    // These four dates get their labels here rather than through Group, after the earnings hint;
    // each label is "lb" plus the name without its "mh" prefix and has no buddy, so a click on it
    // shows no help.
    for (const char *date :
         {"mhChangeDateForOAED", "mhStartDateForOAED", "mhRealEndDate", "mhLastWorkingDate"}) {
        auto *label = new QLabel(Captions().value(QString::fromUtf8(date)));
        label->setObjectName(QStringLiteral("lb") + QString::fromUtf8(date + 2));
        static_cast<QFormLayout *>(right->layout())
            ->addRow(label, fields_.value(QString::fromUtf8(date)));
    }
    columns->addWidget(right, 1);
    grid->addWidget(frame, 1, 0);
    grid->setRowStretch(2, 1);
    return tab;
}

QWidget *frmTeachersRelations::BuildDigitalTab()
{
    auto *tab = new QWidget;
    auto *layout = new QVBoxLayout(tab);
    auto *hint = new QLabel(QStringLiteral("-> 5:Πενθήμερο, 6:Εξαήμερο"));
    hint->setObjectName(QStringLiteral("lbWeek_daysHint"));
    auto *group = Group(
        QString(),
        {QStringLiteral("chkWorking_time_digital_organization"), QStringLiteral("chkWorking_card"),
         QStringLiteral("chkDialeimma_entos_wrariou"), QStringLiteral("mhWeek_days"),
         QStringLiteral("mhDialeimma_minutes"), QStringLiteral("mhFull_employment_hours"),
         QStringLiteral("mhEuelikto_wrario_minutes")});
    // The hint goes in at row 4, right under the weekly work days field, which is the fourth row
    // of the group.
    static_cast<QFormLayout *>(group->layout())->insertRow(4, QString(), hint);
    layout->addWidget(group);
    layout->addStretch(1);
    return tab;
}

// Every card field is made before any tab is laid out, since the tab builders take the widgets
// from fields_ by name; the tabs go in in the order of the Tab enum.
void frmTeachersRelations::BuildCard()
{
    for (const CardField &field : CardFieldTable())
        MakeField(field);
    ssNewEdit = new QTabWidget;
    ssNewEdit->setObjectName(QStringLiteral("ssNewEdit"));
    ssNewEdit->addTab(BuildGeneralTab(), QStringLiteral("Γενικά Στοιχεία"));
    auto *payTab = new QWidget;
    (new QVBoxLayout(payTab))->addWidget(tdbgTeachersRelationsPayIn);
    ssNewEdit->addTab(payTab, QStringLiteral("Ανάλυση Μισθού"));
    ssNewEdit->addTab(BuildWeekTab(1), QStringLiteral("Ωρ. Πρόγρ. 1η Εβδ."));
    ssNewEdit->addTab(BuildWeekTab(2), QStringLiteral("Ωρ. Πρόγρ. 2η Εβδ."));
    ssNewEdit->addTab(BuildInsuranceTab(), QStringLiteral("Στοιχεία ΕΦΚΑ"));
    ssNewEdit->addTab(BuildServiceTab(), QStringLiteral("Στοιχεία ΟΑΕΔ"));
    ssNewEdit->addTab(BuildDigitalTab(), QStringLiteral("Ψηφιακή Οργ. Χρόνου"));
}

// The code picker floats over the window, hidden until a "..." button opens it. The sort links and
// the "all" link read the list again through ShowCodeList with the list index, sort field and
// show-all flag of the moment; a double click picks a code, and the event filter hides the picker
// and drops show-all when its list loses the focus.
void frmTeachersRelations::BuildCodeList()
{
    fraOsyk = new QGroupBox(QStringLiteral("Επιλογή Κωδικού"), this);
    fraOsyk->setObjectName(QStringLiteral("fraOsyk"));
    fraOsyk->setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(fraOsyk);
    auto *hint = new QLabel(QStringLiteral(
        "Από την παρακάτω λίστα, επιλέξτε τον κωδικό που επιθυμείτε κάνοντας διπλό κλικ επάνω "
        "στην αντίστοιχη γραμμή. Για να κλείσετε την επιλογή χωρίς να επιλέξετε κωδικό, απλά "
        "κάντε κλικ οπουδήποτε εκτός αυτού του παραθύρου."));
    hint->setWordWrap(true);
    layout->addWidget(hint);
    auto *sorts = new QHBoxLayout;
    const QStringList sortCaptions = {QStringLiteral("Ανά Κωδικό"),
                                      QStringLiteral("Ανά Περιγραφή")};
    for (int i = 0; i < 2; ++i) {
        auto *sort = new QLabel(QStringLiteral("<a href=\"#\">%1</a>").arg(sortCaptions[i]));
        sort->setObjectName(QStringLiteral("lbSortBy%1").arg(i));
        shell::ConnectGuarded(
            sort, &QLabel::linkActivated, *this, messages_, "lbSortBy_Click", [this, i] {
                ShowCodeList(mOsykListIndex,
                             i == 0 ? QStringLiteral("Code") : QStringLiteral("Description"),
                             mOsykShowAll);
            });
        sorts->addWidget(sort);
    }
    lbAll = new QLabel(QStringLiteral("<a href=\"#\">Όλα [*]</a>"));
    lbAll->setObjectName(QStringLiteral("lbAll"));
    shell::ConnectGuarded(lbAll, &QLabel::linkActivated, *this, messages_, "lbAll_Click",
                          [this] { ShowCodeList(mOsykListIndex, mOsykSortField, true); });
    sorts->addStretch(1);
    sorts->addWidget(lbAll);
    layout->addLayout(sorts);
    lstOsyk = new QListWidget;
    lstOsyk->setObjectName(QStringLiteral("lstOsyk"));
    lstOsyk->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    layout->addWidget(lstOsyk, 1);
    connect(lstOsyk, &QListWidget::itemDoubleClicked, this, &frmTeachersRelations::PickCode);
    fraOsyk->resize(560, 360);
    fraOsyk->hide();
}

// The re-insert panel: a read-only view of dDsReInsert above the copy and cancel buttons.
void frmTeachersRelations::BuildReInsertPanel()
{
    sspReInsert = new QWidget;
    sspReInsert->setObjectName(QStringLiteral("sspReInsert"));
    tdbgReInsert = new QTableView;
    tdbgReInsert->setObjectName(QStringLiteral("tdbgReInsert"));
    shell::ShowRecordList(*tdbgReInsert, *dDsReInsert);
    tdbgReInsert->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tdbgReInsert->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    cmdNewReInsert = Button(QStringLiteral("cmdNewReInsert"), QStringLiteral("Επανεγγραφή"));
    cmdExitReInsert = Button(QStringLiteral("cmdExitReInsert"), QStringLiteral("Ακύρωση"));
    auto *layout = new QVBoxLayout(sspReInsert);
    layout->addWidget(tdbgReInsert, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdNewReInsert);
    buttons->addWidget(cmdExitReInsert);
    layout->addLayout(buttons);
}

QSize frmTeachersRelations::sizeHint() const
{
    return {1000, 700};
}

// Places the window cascaded on its first show only; later shows keep wherever it was moved.
void frmTeachersRelations::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (placed_)
        return;
    placed_ = true;
    shell::PlaceCascaded(*this, mdi_);
}

// Fills the contract-type list, ordered by RelationType with each type's id as item data, then the
// two week copy lists, the characterization default and the work-type list of every slot of both
// weeks.
void frmTeachersRelations::FillContractCombos()
{
    cmbRelationType->clear();
    db::Recordset types = context_.AppDatabase.Query(
        QStringLiteral("SELECT Id, Relation FROM Relations ORDER BY RelationType"));
    for (; !types.Eof(); types.MoveNext())
        cmbRelationType->addItem(types[QStringLiteral("Relation")].toString(),
                                 qlonglong(types[QStringLiteral("Id")].toInt()));
    // Index 0 for a start; ShowRecord and ClearContractForm set the list for each contract later.
    cmbRelationType->setCurrentIndex(0);
    cmbMoveFrom2ndWeekHours->addItems(MoveFromList(2));
    cmbMoveFrom1stWeekHours->addItems(MoveFromList(1));
    // ClearContractForm clears this list again for a new contract, and FillEmptyLists gives it
    // index 1 back at save when it is left empty.
    Control<QComboBox>("cmbCharacterizationForOAED")->setCurrentIndex(1);

    // The first work-type entry is 0 with no text, so a slot can have no work type.
    std::vector<shell::GridValueItem> types2 = {{0, QString()}};
    db::Recordset workTypes = context_.AppDatabase.Query(
        QStringLiteral("SELECT Id, WorkTypeCode FROM WorkTypes ORDER BY WorkTypeCode"));
    for (; !workTypes.Eof(); workTypes.MoveNext())
        types2.push_back({qlonglong(workTypes[QStringLiteral("Id")].toInt()),
                          workTypes[QStringLiteral("WorkTypeCode")].toString()});
    for (int week = 1; week <= 2; ++week)
        for (int slot = 0; slot < pay::kWeekSlots; ++slot)
            Week(week).SetValueItems(pay::week::TypeOf(slot), types2);
}

// --- The card --------------------------------------------------------------------------------

void frmTeachersRelations::SetField(const CardField &field, const QVariant &value)
{
    // Puts one stored value on its control by kind. A yes-no list goes to index 1 for true and 0
    // for false, a code list to the stored index, a category ticks only the box matching 1, 2 or 3
    // (0 ticks none), and an option value outside 0 to 2 leaves all three buttons clear.
    const QString name = QString::fromUtf8(field.control);
    QWidget *control = fields_.value(name);
    switch (field.kind) {
    case FieldKind::Relation: {
        const qlonglong id = value.toLongLong();
        // A type no longer listed keeps the list where it was.
        const int index = cmbRelationType->findData(id);
        // Id 0 means no type and leaves the list without a choice.
        if (id == 0)
            cmbRelationType->setCurrentIndex(-1);
        else if (index >= 0)
            cmbRelationType->setCurrentIndex(index);
        break;
    }
    case FieldKind::Options:
        Choose(name == QLatin1String("obPayWay") ? obPayWay : obRelationType, value.toInt());
        break;
    case FieldKind::YesNoList:
        static_cast<QComboBox *>(control)->setCurrentIndex(value.toBool() ? 1 : 0);
        break;
    case FieldKind::Code:
        static_cast<QComboBox *>(control)->setCurrentIndex(value.toInt());
        break;
    case FieldKind::YesNoBox:
        static_cast<QCheckBox *>(control)->setChecked(value.toBool());
        break;
    case FieldKind::Category:
        for (int i = 1; i <= 3; ++i)
            static_cast<QCheckBox *>(fields_.value(name + QString::number(i)))
                ->setChecked(value.toInt() == i);
        break;
    case FieldKind::Text:
    case FieldKind::Time:
        static_cast<QLineEdit *>(control)->setText(value.toString());
        break;
    case FieldKind::Number:
        static_cast<shell::NumberInput *>(control)->SetValue(value.toDouble());
        break;
    case FieldKind::Date:
        static_cast<shell::DateBox *>(control)->SetDate(value.toDate());
        break;
    }
}

// Reads one control back in the form SetField takes: an empty number is 0, an empty date a null
// QDate, no type is id 0, no category is 0, and an option group with nothing checked gives -1.
QVariant frmTeachersRelations::FieldValue(const CardField &field) const
{
    const QString name = QString::fromUtf8(field.control);
    QWidget *control = fields_.value(name);
    switch (field.kind) {
    case FieldKind::Relation:
        return cmbRelationType->currentIndex() < 0 ? qlonglong(0)
                                                   : cmbRelationType->currentData().toLongLong();
    case FieldKind::Options:
        return Chosen(name == QLatin1String("obPayWay") ? obPayWay : obRelationType);
    case FieldKind::YesNoList:
        // A list without a choice keeps false.
        return static_cast<QComboBox *>(control)->currentIndex() == 1;
    case FieldKind::Code:
        return static_cast<QComboBox *>(control)->currentIndex();
    case FieldKind::YesNoBox:
        return static_cast<QCheckBox *>(control)->isChecked();
    case FieldKind::Category:
        for (int i = 1; i <= 3; ++i)
            if (static_cast<QCheckBox *>(fields_.value(name + QString::number(i)))->isChecked())
                return i;
        return 0;
    case FieldKind::Text:
        return static_cast<QLineEdit *>(control)->text();
    case FieldKind::Time:
        return TimeOf(static_cast<QLineEdit *>(control));
    case FieldKind::Number:
        return static_cast<shell::NumberInput *>(control)->Value().value_or(0);
    case FieldKind::Date:
        return static_cast<shell::DateBox *>(control)->Date().value_or(QDate());
    }
    return {};
}

// A record with one column per card field, read through FieldValue; the grids travel separately
// through CardArrays.
ContractRecord frmTeachersRelations::CardRecord() const
{
    ContractRecord record;
    for (const CardField &field : CardFieldTable())
        record.Set(field.column, FieldValue(field));
    return record;
}

// Shows every card field of the record and remembers its type in mTypeOfRows, so a failed type
// change can go back to it. The reduced-gifts box shows only for capacity 2, the third capacity
// option.
void frmTeachersRelations::ShowRecord(const ContractRecord &record)
{
    for (const CardField &field : CardFieldTable())
        SetField(field, record.Value(field.column));
    mTypeOfRows = record.Value("RelationId").toLongLong();
    // What the pay way and the capacity show and hide; the values stored win.
    ApplyPayWayLook(record.Int("PayWay"));
    const int capacity = record.Int("RelationType");
    Control<QWidget>("chkHaveMinusPRC")->setVisible(capacity == 2);
    BonusBoxRule();
}

// Replaces a model's rows. A row shorter than the model gets empty strings for its missing cells:
// a row of 5 values in a 9-cell model ends with 4 empty cells.
void frmTeachersRelations::SetRows(shell::ArrayGridModel &model, const CellRows &rows)
{
    model.ClearCells();
    model.SetRowCount(int(rows.size()));
    for (int row = 0; row < int(rows.size()); ++row)
        for (int cell = 0; cell < model.CellCount(); ++cell)
            model.SetCell(cell, row, rows[row].value(cell, QString()));
    model.Refresh();
}

// Copies every cell of the four grids, row by row, in the order ContractArrays takes them:
// departments, earnings items, week 1, week 2.
ContractArrays frmTeachersRelations::CardArrays() const
{
    const auto rows = [](const shell::ArrayGridModel &model) {
        CellRows rows;
        for (int row = 0; row < model.RowCount(); ++row) {
            QVariantList cells;
            for (int cell = 0; cell < model.CellCount(); ++cell)
                cells << model.Cell(cell, row);
            rows.push_back(cells);
        }
        return rows;
    };
    return {rows(*mSchoolCells), rows(*mPayItemCells), rows(*mWeek1Cells), rows(*mWeek2Cells)};
}

// The card as the user can change it, compared against mSnapshot by Cancel, close and Save. Each
// grid row keeps only its cells from the first editable one on (department figures, item flags and
// amounts, week slots); flag cells go through CellFlag and then every cell becomes text, so the
// same flag held in different forms, or a number held as text or as a number, compares equal.
CardSnapshot frmTeachersRelations::TakeFieldsSnapshot() const
{
    ContractArrays arrays = CardArrays();
    // Only what the user can change counts; flags compare as flags, whatever form they have.
    const auto keep = [](CellRows &rows, int from, std::initializer_list<int> flags) {
        // The bound check skips a flag that a short row does not reach.
        for (QVariantList &row : rows) {
            row = row.mid(from);
            for (int flag : flags)
                if (flag - from < row.size())
                    row[flag - from] = CellFlag(row[flag - from]);
            for (QVariant &cell : row)
                cell = cell.toString();
        }
    };
    keep(arrays.schools, school::ObligationHours, {school::Valid});
    keep(arrays.payItems, payitem::Active, {payitem::Active, payitem::Whole});
    keep(arrays.week1, pay::week::TypeOf(0), {});
    keep(arrays.week2, pay::week::TypeOf(0), {});
    return {CardRecord(), arrays};
}

// The pay way of the list's current contract, or none when the list is empty; it is handed to the
// earnings-item loaders.
std::optional<int> frmTeachersRelations::ListPayWay() const
{
    if (dDs->IsEmpty())
        return std::nullopt;
    return int(dDs->Field(QStringLiteral("PayWay")).toInt());
}

// Departments for the list's current contract, or for contract 0 with listEmpty when the list has
// none. The list's row is used, not mContractId, so for a new contract the figures come from
// whatever contract the list stands on.
CellRows frmTeachersRelations::ReadSchools() const
{
    const bool listEmpty = dDs->IsEmpty();
    const std::int64_t contract = listEmpty ? 0 : dDs->Field(QStringLiteral("Id")).toInt();
    return LoadContractSchools(context_.AppDatabase, mCompanyId, contract, listEmpty);
}

// Shows the type list's help on every change; only while editing with a type chosen does it read
// the type's earnings items and the departments. Both grids are replaced together and mTypeOfRows
// follows the type, so anything typed into those two grids before the choice is replaced.
void frmTeachersRelations::ContractTypeChosen()
{
    ShowFieldHelp(Captions().value(QStringLiteral("cmbRelationType")),
                  FieldHelp(QStringLiteral("cmbRelationType")));
    if (!mEditing || cmbRelationType->currentIndex() < 0)
        return;
    const qlonglong type = cmbRelationType->currentData().toLongLong();
    const QString chosen = cmbRelationType->currentText();
    CellRows items;
    CellRows schools;
    try {
        // Every row the type brings is read before the card changes: a hold or a fault at any
        // read leaves the card as it was, never a type over another type's rows.
        items = LoadRelationPayItems(context_.AppDatabase, type, ListPayWay());
        schools = ReadSchools();
    } catch (const std::exception &error) {
        // The list goes back to the type whose rows the card shows, or to none: chosen again,
        // it is read again.
        {
            // Signals are blocked so that putting the list back does not run this handler again.
            const QSignalBlocker quiet(cmbRelationType);
            cmbRelationType->setCurrentIndex(cmbRelationType->findData(mTypeOfRows));
        }
        // With no type to go back to, the message says the type was not chosen; otherwise that the
        // contract type did not change.
        const QString notTaken = cmbRelationType->currentIndex() < 0
                                     ? QStringLiteral("η Σύμβαση «%1» δεν επιλέχθηκε").arg(chosen)
                                     : QStringLiteral("η Σύμβαση δεν άλλαξε σε «%1»").arg(chosen);
        // An error that shell::ToldBusy has not told is shown as an exception with the type-change
        // location.
        if (!shell::ToldBusy(messages_, windowTitle(), notTaken, error))
            shell::ShowException(messages_, windowTitle(), kTypeLocation, error);
        return;
    }
    SetRows(*mSchoolCells, schools);
    SetRows(*mPayItemCells, items);
    mTypeOfRows = type;
    // A re-insert keeps asking until a type is chosen; then the card counts from here.
    mSnapshot = TakeFieldsSnapshot();
}

// Adds the SumHours cell of every day with ComputeDouble, e.g. 4 + 3.5 + 0 gives 7.5, shows the
// sum on the week's label and stores it in mWeekHoursSum, which holds the total of whichever week
// was computed last. A zero total for week 1 unticks the timetable-days box.
void frmTeachersRelations::WeekTotal(int week)
{
    shell::ArrayGridModel &model = Week(week);
    double sum = 0;
    for (int day = 0; day < model.RowCount(); ++day)
        sum = ComputeDouble(sum, QStringLiteral("+"),
                            CellNumber(model.Cell(pay::week::SumHours, day)));
    mWeekHoursSum = sum;
    lbHoursSum[week - 1]->setText(QStringLiteral("Σύνολο Ωρών Εβδομάδος: ") +
                                  regional::PlainNumberText(sum, context_.Symbols()));
    if (week == 1 && sum == 0)
        Control<QCheckBox>("chkGetDaysFromTimetable")->setChecked(false);
}

// The earnings hint shows only when both the weekly hours and the hourly amount are above zero,
// and it uses the chosen pay way, -1 when none is chosen.
void frmTeachersRelations::ShowEarningsHint()
{
    const double hours = Control<shell::NumberInput>("mhWeekHoursForOAED")->Value().value_or(0);
    const double amount = Control<shell::NumberInput>("mhHourAmntForOAED")->Value().value_or(0);
    lbApodoxes->setText(hours > 0 && amount > 0 ? EarningsText(Chosen(obPayWay), hours, amount)
                                                : QString());
}

// Empties the card for a new contract. mContractId 0 makes ContractShown false, so Edit and Delete
// stay off until a list contract is shown again.
void frmTeachersRelations::ClearContractForm()
{
    mContractId = 0;
    ShowRecord(NewContractRecord());
    // A new contract starts with no list entry chosen.
    for (const CardField &field : CardFieldTable())
        if (field.kind == FieldKind::YesNoList && QByteArray(field.control) != "cmbTFullTime" &&
            QByteArray(field.control) != "cmbTAllWorkDays")
            Control<QComboBox>(field.control)->setCurrentIndex(-1);
    // These five code lists go to no choice; at save four of them get their usual entry from
    // FillEmptyLists, while the status list must be chosen, as CheckContract passes statusChosen
    // to the checks.
    for (const char *list :
         {"cmbSpecialCaseForOAED", "cmbSupportProgramType", "cmbCharacterizationForOAED",
          "cmbRelationStatus", "cmbRelationEndReason"})
        Control<QComboBox>(list)->setCurrentIndex(-1);
    SetRows(*mSchoolCells, {});
    SetRows(*mPayItemCells, {});
    // The weeks get the empty week's rows, not none, so the day rows are there to type into.
    SetRows(*mWeek1Cells, EmptyWeek());
    SetRows(*mWeek2Cells, EmptyWeek());
    cmbMoveFrom1stWeekHours->setCurrentIndex(0);
    cmbMoveFrom2ndWeekHours->setCurrentIndex(0);
    WeekTotal(1);
    WeekTotal(2);
    lbApodoxes->clear();
}

// Reads the current company's timetable setting and working hours. With one week it hides the week
// 2 tab, its copy list and label, and it stores the setting in context_.TwoWeekTimetable, which
// ReadRow, ShowRow and CheckContract read.
void frmTeachersRelations::LoadCompanyHours()
{
    db::Recordset company = context_.AppDatabase.Query(
        QStringLiteral("SELECT ProgramHours, WorkingHours FROM Companies WHERE Id = ?"),
        {context_.CurrentCompanyId});
    // Without the company's row everything keeps what it had.
    if (company.Eof())
        return;
    const bool twoWeeks = company[QStringLiteral("ProgramHours")].toBool();
    ssNewEdit->setTabVisible(kWeek2Tab, twoWeeks);
    cmbMoveFrom2ndWeekHours->setVisible(twoWeeks);
    lbCopyFrom2nd->setVisible(twoWeeks);
    context_.TwoWeekTimetable = twoWeeks;
    mCompanyWorkingHours = company[QStringLiteral("WorkingHours")].toString();
}

// Reads the contracts of the current employee's link, or the current company's list for no
// employee when none is current, and returns false without changing anything when the first
// contract vanished between the two reads. The company is held before reading; the hold becomes
// held_ only on success, and SaveContract and DeleteClicked compare held_ with the context.
bool frmTeachersRelations::LoadTeachers()
{
    const bool any = employee_ && employee_->HasEmployee();
    const std::int64_t masterId = any ? employee_->LinkMasterId() : 0;
    const std::int64_t companyId = any ? employee_->LinkCompanyId() : context_.CurrentCompanyId;
    const shell::HeldContext held = shell::HoldCompany(context_, companyId);
    // The list and its first contract are read before anything shows: a read that fails leaves
    // the window on the employee and the contract it showed, never one's contracts under
    // another's name.
    const QString sql = ContractListSql(masterId, companyId);
    shell::RecordList::Rows rows = dDs->ReadRows(sql);
    std::optional<StoredRow> first;
    if (!rows.IsEmpty()) {
        first = ReadRow(rows.Value(0, QStringLiteral("Id")).toInt(),
                        int(rows.Value(0, QStringLiteral("PayWay")).toInt()), companyId);
        // Deleted by another workstation since the list was read: the list is read again.
        if (!first)
            return false;
    }
    {
        // Showing the rows moves the list; mTakingRows makes ListRepositioned ignore that move,
        // and the first contract already read is handed to it just below.
        const QScopedValueRollback quiet(mTakingRows, true);
        dDs->ShowRows(sql, std::move(rows));
    }
    if (any)
        lbGeneral->setText(employee_->SurName() + QLatin1Char(' ') + employee_->Name() +
                           QLatin1Char(' ') + employee_->FathersName());
    else
        lbGeneral->clear();
    mMasterId = masterId;
    mCompanyId = companyId;
    // From here on the window stands on the new employee and company; a save or delete checks this
    // hold against the context.
    held_ = held;
    mEmployeeUnread = false;
    mRecordCount = dDs->RecordCount();
    lbRows->setText(QStringLiteral("Από:%1").arg(mRecordCount));
    EnableRecordNavigation();
    // With an empty list `first` is none and ListRepositioned clears the card.
    ListRepositioned(first);
    return true;
}

// The list's current contract, with its pay way, in the company the list was read for.
std::optional<frmTeachersRelations::StoredRow> frmTeachersRelations::ReadRow() const
{
    return ReadRow(dDs->Field(QStringLiteral("Id")).toInt(), ListPayWay(), mCompanyId);
}

// Reads a stored contract and all its rows, or none when the contract is gone; any read may throw,
// and every caller catches before the card changes. Week 1 starts as an empty week and week 2 as
// the card's current one before the timetable read fills them.
std::optional<frmTeachersRelations::StoredRow>
frmTeachersRelations::ReadRow(std::int64_t id, std::optional<int> payWay,
                              std::int64_t companyId) const
{
    std::optional<ContractRecord> record = ReadContract(context_.AppDatabase, id);
    if (!record)
        return std::nullopt;
    StoredRow row{std::move(*record), LoadContractPayItems(context_.AppDatabase, id, payWay),
                  EmptyWeek(), CardArrays().week2,
                  LoadContractSchools(context_.AppDatabase, companyId, id, false)};
    LoadContractTimetable(context_.AppDatabase, context_.TwoWeekTimetable, id, row.week1,
                          row.week2);
    return row;
}

// Puts a read contract on the card; week 2 replaces the grid only with two weeks, and the earnings
// hint, both totals and the counter then follow the new values.
void frmTeachersRelations::ShowRow(const StoredRow &row)
{
    ShowRecord(row.record);
    SetRows(*mSchoolCells, row.schools);
    SetRows(*mPayItemCells, row.items);
    SetRows(*mWeek1Cells, row.week1);
    if (context_.TwoWeekTimetable)
        SetRows(*mWeek2Cells, row.week2);
    ShowEarningsHint();
    WeekTotal(1);
    WeekTotal(2);
    lbRows->setText(QStringLiteral("Από:%1").arg(mRecordCount));
}

// Reads the list's current contract and shows it, returning true. A contract deleted elsewhere is
// told, the list read again and false returned; any other error is shown and also gives false.
// EditClicked uses it so the edit starts from the stored values, and ListRepositioned uses it to
// tell a deleted contract.
bool frmTeachersRelations::loadRow()
{
    try {
        // Read before the card changes: a read that fails leaves the contract shown whole.
        const std::optional<StoredRow> row = dDs->IsEmpty() ? std::nullopt : ReadRow();
        if (!row) {
            messages_.Warning(windowTitle(),
                              QStringLiteral("Η Σύμβαση του Εργαζόμενου έχει διαγραφεί από άλλο "
                                             "Χρήστη!"));
            dDs->Refresh();
            mRecordCount = dDs->RecordCount();
            return false;
        }
        // The card's id changes only once the read has succeeded.
        mContractId = dDs->Field(QStringLiteral("Id")).toInt();
        ShowRow(*row);
        return true;
    } catch (const std::exception &error) {
        shell::ShowException(messages_, windowTitle(), kLoadLocation, error);
        return false;
    }
}

// Brings the card to the list's current contract after a move, using a row already read when one
// is given. Moves are ignored while editing, while LoadTeachers takes rows and while the list is
// being returned to a contract, so none of those moves rereads the card; an empty list clears it.
void frmTeachersRelations::ListRepositioned(const std::optional<StoredRow> &read)
{
    if (mEditing || mTakingRows || dDs->Returning())
        return;
    if (dDs->IsEmpty()) {
        ClearContractForm();
        ApplyContractRights();
        return;
    }
    std::optional<StoredRow> row = read;
    try {
        // Read before the card changes: a read that fails leaves the contract shown whole.
        if (!row)
            row = ReadRow();
    } catch (const std::exception &error) {
        // The list goes back to the contract the card shows, so that a delete or a change acts
        // on what is shown. A contract no longer listed is shown no more: the commands on a
        // contract wait until the list's is read.
        if (!dDs->ReturnTo(QStringLiteral("Id"), mContractId))
            ClearContractForm();
        ApplyContractRights();
        if (!shell::ToldBusy(messages_, windowTitle(),
                             QStringLiteral("η επιλογή Σύμβασης δεν άλλαξε"), error))
            shell::ShowException(messages_, windowTitle(), kLoadLocation, error);
        return;
    }
    if (!row) {
        // Deleted by another workstation: told, and the list read again.
        loadRow();
        return;
    }
    // The card and its id change only after the read succeeded.
    mContractId = dDs->Field(QStringLiteral("Id")).toInt();
    ShowRow(*row);
    ApplyContractRights();
}

// True only when the list's current contract is the one on the card, the condition for Edit and
// Delete.
bool frmTeachersRelations::ContractShown() const
{
    return !dDs->IsEmpty() && dDs->Field(QStringLiteral("Id")).toInt() == mContractId;
}

bool frmTeachersRelations::MayDo(int right) const
{
    return shell::HasRight(mRights, right);
}

void frmTeachersRelations::ApplyContractRights()
{
    // Edit and Delete act on the list's contract: only while the card shows it.
    shell::ApplyRecordRights(mRights, !ContractShown(), *cmdNew, *cmdEdit, *cmdDelete);
    // A re-insert makes a new contract: the right to add governs it.
    cmdReInsert->setEnabled(MayDo(kNewRight));
}

// Previous and next are on only outside edit, with an employee current, and each only when the
// employee is not already at that end.
void frmTeachersRelations::EnableRecordNavigation()
{
    const bool rows = !mEditing && employee_ && employee_->HasEmployee();
    cmdNext->setEnabled(rows && !employee_->IsLast());
    cmdPrevious->setEnabled(rows && !employee_->IsFirst());
}

// Locks or unlocks every card field and the grids. Locked inputs are grey; unlocked suspension
// dates are pink and the other inputs plain; the two OAED code boxes keep their style either way.
// The department grid only stops taking edits and gets no grey background, while the other three
// grids turn grey too.
void frmTeachersRelations::LockContractControls(bool locked)
{
    const QString grey = QStringLiteral("background-color: #E0E0E0;");
    for (const CardField &field : CardFieldTable()) {
        const QString name = QString::fromUtf8(field.control);
        switch (field.kind) {
        case FieldKind::Options:
            for (QRadioButton *option :
                 name == QLatin1String("obPayWay") ? obPayWay : obRelationType)
                option->setEnabled(!locked);
            break;
        case FieldKind::YesNoBox:
            fields_.value(name)->setEnabled(!locked);
            break;
        case FieldKind::Category:
            for (int i = 1; i <= 3; ++i)
                fields_.value(name + QString::number(i))->setEnabled(!locked);
            break;
        default: {
            QWidget *input = fields_.value(name);
            input->setEnabled(!locked);
            const bool suspension = name.startsWith(QLatin1String("mhSuspendDate"));
            const bool plain = name == QLatin1String("tbOaedProgramCode") ||
                               name == QLatin1String("tbEpidomaOaedCode");
            if (!plain)
                input->setStyleSheet(locked       ? grey
                                     : suspension ? QStringLiteral("background-color: #FFC0C0;")
                                                  : QString());
            break;
        }
        }
    }
    // The copy lists and the week buttons are not card fields, so they are locked here beside the
    // table's fields.
    for (QComboBox *copy : {cmbMoveFrom1stWeekHours, cmbMoveFrom2ndWeekHours})
        copy->setEnabled(!locked);
    for (int i = 0; i < 2; ++i) {
        cmdClearTimetable[i]->setEnabled(!locked);
        cmdInitializeTimetable[i]->setEnabled(!locked);
    }
    for (shell::ArrayGridModel *model : {mSchoolCells, mPayItemCells, mWeek1Cells, mWeek2Cells})
        model->SetAllowUpdate(!locked);
    for (shell::ArrayGridModel *model : {mPayItemCells, mWeek1Cells, mWeek2Cells})
        model->SetBackground(locked ? std::optional<QColor>(kLocked) : std::nullopt);
}

// Leaves the page alone while the re-insert panel is up; otherwise the card shows while editing or
// when the main window's browse image is the card view, and the list in every other case.
void frmTeachersRelations::ShowView()
{
    if (!sspReInsert->isHidden())
        return;
    const bool card = mEditing || mdi_.BrowseImage() == shell::kCardViewImage;
    SetPage(card ? static_cast<QWidget *>(ssNewEdit) : tdbg);
}

std::array<QWidget *, 3> frmTeachersRelations::Pages() const
{
    return {tdbg, ssNewEdit, sspReInsert};
}

// Hides every other page before showing the one asked for, so exactly one of the three is visible.
void frmTeachersRelations::SetPage(QWidget *page)
{
    for (QWidget *each : Pages())
        if (each != page)
            each->hide();
    page->show();
}

// Browse shows the record counter and New, Edit, Delete, Re-insert and Close; editing shows only
// Save and Cancel.
void frmTeachersRelations::ShowBrowseButtons(bool editing)
{
    for (QWidget *counter : {static_cast<QWidget *>(lbRowsFrom),
                             static_cast<QWidget *>(dDsNavigator), static_cast<QWidget *>(lbRows)})
        counter->setVisible(!editing);
    shell::ShowCommandButtons({cmdNew, cmdEdit, cmdDelete, cmdExit}, !editing);
    cmdReInsert->setVisible(!editing);
    shell::ShowCommandButtons({cmdSave, cmdCancel}, editing);
}

// The order counts: mEditing is set before EnableRecordNavigation, LockContractControls and
// ShowView read it, and the rights are applied only when leaving the edit, after the browse
// buttons are back.
void frmTeachersRelations::SetContractEditMode(bool editing)
{
    shell::LockForEdit(mdi_, kWindowName, editing);
    ShowBrowseButtons(editing);
    mEditing = editing;
    if (!editing) {
        setWindowTitle(kCaption);
        // Leaving the edit gives the buttons back only as far as the user's rights go.
        ApplyContractRights();
    }
    EnableRecordNavigation();
    LockContractControls(!editing);
    ShowView();
}

// On each activation the window names itself the active form; while editing or with the database
// closed it does nothing more. Otherwise it shows its toolbar, rereads the rights, and when
// another employee became current meanwhile reads that employee's contracts once the activating
// click has acted.
void frmTeachersRelations::Activated(shell::ActivatedBy by)
{
    context_.ActiveFormName = kWindowName;
    if (mEditing || !context_.AppDatabase.isOpen())
        return;
    mdi_.SetToolbarForForm(kWindowName, true);
    shell::FindUserUseAuthoritiesToolBar(mdi_);
    // Read again as the window comes to the front: a hold is told once for as long as it lasts,
    // and the window goes on with what it showed.
    shell::ReadShown(mdi_, ContractsUnread(windowTitle(), kContractsActivateLocation),
                     [this] { mRights = shell::GetUserRights(context_, kWindowName); });
    // The contracts of an employee chosen meanwhile are read once the click that made the window
    // active has acted on those shown.
    if (employee_ && employee_->LinkMasterId() != mMasterId)
        shell::ReadAfterActivation(*this, by, [this] {
            if (!employee_ || employee_->LinkMasterId() == mMasterId)
                return true;
            return ReadEmployeesContracts(kContractsActivateLocation);
        });
    ApplyContractRights();
    ShowView();
    // The timetable-days box is made visible again on every activation.
    Control<QWidget>("chkGetDaysFromTimetable")->setVisible(true);
}

// The employees window's list moved or was read again: a read that the clerk did not ask for,
// so that a hold is told once for every window that follows the list. A read the hold stopped
// stays due until it goes through; meanwhile the window shows the employee it showed.
void frmTeachersRelations::EmployeeMoved()
{
    if (mEditing)
        return;
    if (ReadEmployeesContracts(kContractsFollowLocation))
        return;
    // A successful LoadTeachers clears mEmployeeUnread, so a read that gets through another way,
    // as on activation, ends this due read too.
    mEmployeeUnread = true;
    shell::KeepDue(*this, [this] {
        return !mEmployeeUnread || ReadEmployeesContracts(kContractsFollowLocation);
    });
}

// Counts as done while editing; otherwise reads the list through shell::ReadShown and returns true
// only when the read went through and LoadTeachers found its first contract, setting the buttons
// for what is shown either way.
bool frmTeachersRelations::ReadEmployeesContracts(const char *location)
{
    if (mEditing)
        return true;
    bool loaded = false;
    const bool read = shell::ReadShown(mdi_, ContractsUnread(windowTitle(), location),
                                       [this, &loaded] { loaded = LoadTeachers(); });
    ApplyContractRights();
    EnableRecordNavigation();
    return read && loaded;
}

// Sees six event types for this window's widgets before the widgets do, since it sits on the
// application; QWidget::isAncestorOf stops at window borders, so popups and message boxes pass by
// untouched. Mouse moves, presses, entries and focus changes only show help or run a field's leave
// handler and never stop the event; Esc, the page keys and Enter in a grid are taken.
bool frmTeachersRelations::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if ((type != QEvent::KeyPress && type != QEvent::FocusIn && type != QEvent::FocusOut &&
         type != QEvent::MouseButtonPress && type != QEvent::Enter && type != QEvent::MouseMove) ||
        !watched->isWidgetType())
        return QWidget::eventFilter(watched, event);
    auto *widget = static_cast<QWidget *>(watched);
    if (widget != this && !isAncestorOf(widget))
        return QWidget::eventFilter(watched, event);
    const QString name = widget->objectName();
    if (type == QEvent::MouseMove) {
        // Moving over a week's timetable explains it, as its focus does.
        for (int week = 0; week < 2; ++week)
            if (widget == tdbgWeek[week]->viewport())
                FieldEntered(tdbgWeek[week]);
        return QWidget::eventFilter(watched, event);
    }
    if (type == QEvent::MouseButtonPress) {
        // A click on a field's label explains the field; the focus stays where it is.
        if (auto *label = qobject_cast<QLabel *>(widget); label && label->buddy())
            ShowFieldHelp(label->text(), HelpOf(label->buddy()->objectName()));
        else if (name == QLatin1String("frPayWays"))
            ShowFieldHelp(static_cast<QGroupBox *>(widget)->title(), FieldHelp(name));
        return QWidget::eventFilter(watched, event);
    }
    if (type == QEvent::Enter) {
        // Entering a command button or the info lines clears the help.
        if (widget == cmdNew || widget == cmdEdit || widget == cmdDelete || widget == cmdSave ||
            widget == cmdCancel || widget == lbInfo[0] || widget == lbInfo[1])
            ShowFieldHelp(QString(), QString());
        return QWidget::eventFilter(watched, event);
    }
    if (type == QEvent::FocusIn) {
        FieldEntered(widget);
        return QWidget::eventFilter(watched, event);
    }
    if (type == QEvent::FocusOut) {
        // Each field with its own leave handler gets it here as the focus leaves it.
        if (name == QLatin1String("mhEndDate"))
            EndDateLeft();
        else if (name == QLatin1String("mhAverageAmnt"))
            AverageAmountLeft();
        else if (name == QLatin1String("tbEmploymentDate"))
            EmploymentDateLeft();
        else if (name == QLatin1String("tbPrevService"))
            PrevServiceLeft();
        else if (widget == cmbRelationType && mEditing && cmbRelationType->currentIndex() < 0 &&
                 cmbRelationType->isEnabled() && LeavesTheWindowsField(*event))
            QTimer::singleShot(0, this, [this] {
                // Its own list opening, or the focus come back, is no leaving.
                if (!mEditing || cmbRelationType->currentIndex() >= 0 ||
                    cmbRelationType->view()->isVisible() || cmbRelationType->hasFocus())
                    return;
                messages_.Warning(windowTitle(),
                                  QStringLiteral("Λανθασμένη Σύμβαση!") + kPleaseMend);
                ssNewEdit->setCurrentIndex(kGeneralTab);
                cmbRelationType->setFocus(Qt::OtherFocusReason);
            });
        else if (widget == lstOsyk) {
            mOsykShowAll = false;
            fraOsyk->hide();
        } else if (widget == tdbgTeachersRelationsPayIn && ssNewEdit->currentIndex() == kPayTab)
            // Leaving the pay items keeps their help on the line, under no heading.
            ShowFieldHelp(QString(), GridHelp(widget->objectName()));
        return QWidget::eventFilter(watched, event);
    }
    // Only key presses reach this point.
    const int key = static_cast<QKeyEvent *>(event)->key();
    if (key == Qt::Key_Escape) {
        // Esc goes to PressCancelKey whatever widget of the window has the focus.
        PressCancelKey();
        return true;
    }
    // With the card visible the page keys leaf through the tabs; TabKeyPaging takes the key code
    // by reference, so a copy is passed.
    if ((key == Qt::Key_PageUp || key == Qt::Key_PageDown) && !ssNewEdit->isHidden()) {
        int code = key;
        shell::TabKeyPaging(code, static_cast<QKeyEvent *>(event)->modifiers(), *ssNewEdit);
        return true;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // Enter in a grid that is not editing moves to the next row.
        for (QTableView *grid :
             {tdbgWeek[0], tdbgWeek[1], tdbgTeachersRelationsPayIn, tdbgSchools}) {
            // A cell's editor passes on the Enter it does not use to the grid: that one closes
            // the editor itself, and moving the row under it would close the editor twice.
            if (widget != grid || !grid->hasFocus())
                continue;
            const QModelIndex at = grid->currentIndex();
            // On the last row Enter stays put but is still taken.
            if (at.isValid() && at.row() + 1 < grid->model()->rowCount())
                grid->setCurrentIndex(grid->model()->index(at.row() + 1, at.column()));
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Shows the help of the control that gained focus. The average amount's value on entry is kept in
// mAverageAmntOnFocus for AverageAmountLeft. Grids show a fixed heading; pay-way buttons show
// their caption only and capacity buttons nothing; controls outside fields_, or whose help line
// must stay, leave the line as it is.
void frmTeachersRelations::FieldEntered(QWidget *widget)
{
    const QString name = widget->objectName();
    if (name == QLatin1String("mhAverageAmnt"))
        mAverageAmntOnFocus = Control<shell::NumberInput>("mhAverageAmnt")->Value().value_or(0);
    const std::pair<QTableView *, const char *> grids[] = {
        {tdbgWeek[0], "Ωρολόγιο Πρόγραμμα"},
        {tdbgWeek[1], "Ωρολόγιο Πρόγραμμα 2ης Εβδομάδος"},
        {tdbgSchools, "Ώρες/Ημέρες Εργασίας"},
        {tdbgTeachersRelationsPayIn, "Ανάλυση Μισθού"}};
    for (const auto &[grid, heading] : grids)
        if (widget == grid)
            return ShowFieldHelp(QString::fromUtf8(heading), GridHelp(grid->objectName()));
    if (qobject_cast<QRadioButton *>(widget)) {
        // A capacity shows its help only when it is chosen while editing.
        if (name.startsWith(QLatin1String("obPayWay")))
            ShowFieldHelp(static_cast<QRadioButton *>(widget)->text(), QString());
        return;
    }
    if (!fields_.contains(name) || KeepsHelpLine(name))
        return;
    // The heading is the caption, a check box's own text, or for the end date and the limit amount
    // the caption of the start date and of the limit check box.
    QString heading = Captions().value(name);
    if (auto *box = qobject_cast<QCheckBox *>(widget))
        heading = box->text();
    else if (name == QLatin1String("mhEndDate"))
        heading = Captions().value(QStringLiteral("mhStartDate"));
    else if (name == QLatin1String("mhMaxLimit"))
        heading = Captions().value(QStringLiteral("chkHasMaxLimit"));
    ShowFieldHelp(heading, HelpOf(name));
}

// The field's help, with the daily-wage help added for the average amount when the third pay way
// is checked.
QString frmTeachersRelations::HelpOf(const QString &control) const
{
    const QString help = FieldHelp(control);
    if (control != QLatin1String("mhAverageAmnt") || !obPayWay[2]->isChecked())
        return help;
    return help + QLatin1Char(' ') + DailyWageHelp();
}

void frmTeachersRelations::ShowFieldHelp(const QString &heading, const QString &text)
{
    lbInfo[0]->setText(heading);
    lbInfo[1]->setText(text);
}

// Esc closes the re-insert panel first, then cancels an edit, and only in browse mode closes the
// window.
void frmTeachersRelations::PressCancelKey()
{
    if (!sspReInsert->isHidden())
        cmdExitReInsert->click();
    else if (mEditing)
        cmdCancel->click();
    else
        cmdExit->click();
}

// --- Commands --------------------------------------------------------------------------------

void frmTeachersRelations::NewClicked()
{
    // Starts a new contract for the current employee; without one (mMasterId 0) nothing happens.
    // The snapshot is taken of the emptied card, so Cancel asks only when something was typed.
    if (mEditing || !MayDo(kNewRight) || mMasterId == 0)
        return;
    ClearContractForm();
    mStartDateAtEdit = kNoStartDate;
    mAverageWageCopied = false;
    setWindowTitle(QStringLiteral("Εισαγωγή Νέας Σύμβασης Εργαζομένου"));
    SetContractEditMode(true);
    setWindowTitle(QStringLiteral("Εισαγωγή Νέας Σύμβασης Εργαζομένου"));
    mSnapshot = TakeFieldsSnapshot();
    ssNewEdit->setCurrentIndex(kGeneralTab);
    cmbRelationType->setFocus(Qt::OtherFocusReason);
}

// Edits the contract on the card after reading it again, so the edit starts from the stored
// values. Edit mode unlocks every field, so the type and pay way are disabled after it; the start
// date at that moment is kept for SaveContract's warning, and the snapshot follows the fresh read.
void frmTeachersRelations::EditClicked()
{
    if (mEditing || !MayDo(kEditRight) || !ContractShown())
        return;
    if (!loadRow())
        return;
    mAverageWageCopied = false;
    mContractId = dDs->Field(QStringLiteral("Id")).toInt();
    SetContractEditMode(true);
    setWindowTitle(QStringLiteral("Διόρθωση Σύμβασης Εργαζόμενου"));
    if (const std::optional<QDate> start = Control<shell::DateBox>("mhStartDate")->Date())
        mStartDateAtEdit = *start;
    else
        mStartDateAtEdit = kNoStartDate;
    mSnapshot = TakeFieldsSnapshot();
    // A stored contract keeps its type and pay way.
    cmbRelationType->setEnabled(false);
    for (QRadioButton *option : obPayWay)
        option->setEnabled(false);
    QWidget *first[] = {cmbRelationType, tdbgTeachersRelationsPayIn,    tdbgWeek[0],
                        tdbgWeek[1],     Control<QWidget>("tbTBranch"), nullptr,
                        nullptr};
    const int tab = ssNewEdit->currentIndex();
    if (tab >= 0 && tab < 7 && first[tab])
        first[tab]->setFocus(Qt::OtherFocusReason);
}

// Leaves the edit, asking first unless the card still equals its snapshot; with no snapshot, as in
// a re-insert before a type is chosen, it always asks.
void frmTeachersRelations::CancelClicked()
{
    if (!mEditing)
        return;
    if (!(mSnapshot && TakeFieldsSnapshot() == *mSnapshot) &&
        !messages_.Question(windowTitle(), kCancelQuestion, shell::Answer::No))
        return;
    // What the card goes back to is read before it leaves the edit: a read that a hold or a
    // fault stops keeps the clerk's typing in edit mode, to cancel again, never shown as stored.
    std::optional<StoredRow> stored;
    try {
        if (!dDs->IsEmpty())
            stored = ReadRow();
    } catch (const std::exception &error) {
        if (!shell::ToldBusy(messages_, windowTitle(), QStringLiteral("η ακύρωση δεν έγινε"),
                             error))
            shell::ShowException(messages_, windowTitle(), kLoadLocation, error);
        return;
    }
    SetContractEditMode(false);
    // The list and navigator come back on here too, in case a re-insert turned them off.
    tdbg->setEnabled(true);
    dDsNavigator->setEnabled(true);
    // A contract deleted elsewhere meanwhile is told as the list reads it.
    ListRepositioned(stored);
}

// A refused check: the warning, then its tab and control, so the clerk lands on the field to mend.
void frmTeachersRelations::Refuse(const QString &text, int tab, QWidget *focus)
{
    messages_.Warning(windowTitle(), text);
    ssNewEdit->setCurrentIndex(tab);
    focus->setFocus(Qt::OtherFocusReason);
}

// Runs the card, service and timetable checks in that order, stopping at the first fault. Facts
// the record does not hold (fixed term, subsidy boxes ticked, any valid department, a chosen
// status) are gathered from the controls first. existTimetable is set from the grids before the
// timetable check, and the work-type lookup inside it reads the database and may throw to the
// caller.
bool frmTeachersRelations::CheckContract(const ContractRecord &record, bool &existTimetable)
{
    ContractCardFacts facts;
    facts.fixedTerm = Control<QComboBox>("cmbSubRelation")->currentIndex() == 1;
    for (int i = 1; i <= 3; ++i)
        facts.subsidiesTicked +=
            Control<QCheckBox>(
                QStringLiteral("chkSupportOAEDCategory%1").arg(i).toUtf8().constData())
                ->isChecked();
    for (int row = 0; row < mSchoolCells->RowCount(); ++row)
        facts.anyDepartmentValid =
            facts.anyDepartmentValid || CellFlag(mSchoolCells->Cell(school::Valid, row));
    facts.statusChosen = Control<QComboBox>("cmbRelationStatus")->currentIndex() >= 0;
    const auto refused = [this](const std::optional<ContractFault> &fault) {
        if (!fault)
            return false;
        QWidget *focus = fields_.value(fault->control);
        // A fault naming a control that is not a field, such as a grid, is found among the
        // window's children.
        Refuse(fault->text, int(fault->tab), focus ? focus : findChild<QWidget *>(fault->control));
        return true;
    };
    if (refused(CheckContractCard(record, facts, context_.Symbols())))
        return false;
    // Empty lists get their usual entry between the two checks; the record passed in is not
    // refreshed, so SaveContract reads the card again after.
    FillEmptyLists();
    if (refused(CheckContractService(record, facts)))
        return false;

    const bool twoWeeks = context_.TwoWeekTimetable;
    const CellRows week1 = CardArrays().week1;
    const CellRows week2 = CardArrays().week2;
    existTimetable = HasTimetable(week1, week2, twoWeeks);
    const std::optional<QString> timetableFault =
        CheckContractTimetable(week1, week2, twoWeeks, [this](std::int64_t id) {
            return WorkTypeKind(context_.AppDatabase, id);
        });
    if (timetableFault) {
        messages_.Warning(windowTitle(), *timetableFault);
        return false;
    }
    return true;
}

// Gives each list of kUsualListEntries with no choice its usual entry: the characterization list
// gets 1, the other three 0.
void frmTeachersRelations::FillEmptyLists()
{
    for (const auto &[list, entry] : kUsualListEntries)
        if (Control<QComboBox>(list)->currentIndex() < 0)
            Control<QComboBox>(list)->setCurrentIndex(entry);
}

// Records the four list indexes in kUsualListEntries' order, -1 for none, so RestoreBeforeSave can
// undo FillEmptyLists after a stopped save.
frmTeachersRelations::BeforeSave frmTeachersRelations::StateBeforeSave() const
{
    BeforeSave before;
    for (const auto &[list, entry] : kUsualListEntries)
        before.listEntries.push_back(Control<QComboBox>(list)->currentIndex());
    return before;
}

void frmTeachersRelations::RestoreBeforeSave(const BeforeSave &before)
{
    std::size_t i = 0;
    for (const auto &[list, entry] : kUsualListEntries)
        Control<QComboBox>(list)->setCurrentIndex(before.listEntries.at(i++));
}

// The save's own busy message; true means the error was told and nothing more is shown.
bool frmTeachersRelations::ToldBusy(const std::exception &error)
{
    return shell::ToldBusySave(messages_, windowTitle(),
                               QStringLiteral("η σύμβαση του εργαζομένου δεν αποθηκεύτηκε"), error);
}

// Saves the card in steps, each able to stop with the card still in edit: rights and a changed
// company, the insurance code combination, an unchanged stored contract (which just leaves the
// edit, nothing written), a changed start date, the checks, then the write. Only after the write
// succeeds does the window leave edit mode and read the list again.
void frmTeachersRelations::SaveContract()
{
    if (!mEditing)
        return;
    // A save is a new contract or a change: each needs its right.
    if (!MayDo(mContractId > 0 ? kEditRight : kNewRight) ||
        shell::ToldContextChangedSave(messages_, windowTitle(), held_, context_,
                                      shell::HeldKey::Company,
                                      QStringLiteral("η σύμβαση του εργαζομένου δεν αποθηκεύτηκε")))
        return;
    ContractRecord record = CardRecord();
    const QString special = record.Text("TSpecialInsurance").trimmed();
    const QString kad = record.Text("TKAD").trimmed();
    const QString speciality = record.Text("TSpecialityCode").trimmed();
    const QString pack = record.Text("TCoverPackCode").trimmed();
    try {
        // The code combination is checked only with no special insurance case, "00" counting as
        // none, and all three codes given; the clerk may save anyway.
        if ((special.isEmpty() || special == QLatin1String("00")) && !kad.isEmpty() &&
            !speciality.isEmpty() && !pack.isEmpty() &&
            !OsykCombinationExists(context_.AppDatabase, kad, speciality, pack)) {
            shell::Message question;
            question.icon = shell::MessageIcon::Warning;
            question.buttons = shell::MessageButtons::YesNo;
            question.title = windowTitle();
            question.text = QStringLiteral("Προσοχή! Παρουσιάστηκε λανθασμένος συνδιασμός κωδικών "
                                           "(ΚΑΔ-ΕΙΔΙΚΟΤΗΤΑΣ-ΚΠΚ)! \r\n"
                                           "Θέλετε να συνεχίσετε στην αποθήκευση των στοιχείων;");
            question.defaultAnswer = shell::Answer::No;
            if (messages_.Show(question) != shell::Answer::Yes)
                return;
        }
    } catch (const std::exception &error) {
        if (!ToldBusy(error))
            shell::ShowException(messages_, windowTitle(), kSaveLocation, error);
        return;
    }
    // A stored contract whose card equals its snapshot is not written; a new contract always is.
    if (mContractId > 0 && mSnapshot && TakeFieldsSnapshot() == *mSnapshot) {
        SetContractEditMode(false);
        ListRepositioned();
        return;
    }
    // Only an edited stored contract that had a start date has one to compare.
    if (mStartDateAtEdit && *mStartDateAtEdit != kNoStartDate &&
        record.Date("StartDate") != *mStartDateAtEdit) {
        const QString text =
            QStringLiteral("Προσοχή! Αλλάξατε την Ημ/νία Έναρξης Σύμβασης\r\n\r\n"
                           "Σε περίπτωση που θέλετε να κάνετε επαναπρόσληψη του Εργαζομένου "
                           "αλλάζοντάς του μόνο τις Ημ/νίες,\r\n"
                           "θα ΠΡΕΠΕΙ η τρέχουσα Σύμβαση να παραμείνει αμετάβλητη, "
                           "χαρακτηρίζοντάς την μόνο 'Ανενεργή'(Ενεργή : Όχι).\r\n\r\n"
                           "Για να κάνετε επαναπρόσληψη θα ΠΡΕΠΕΙ να δημιουργήσετε νέα Σύμβαση "
                           "Εργαζομένου, κάνοντας Επανεγγραφή της τρέχουσας και να δώσετε στη "
                           "νέα Σύμβαση τις Ημ/νίες Έναρξης και Λήξης Σύμβασης που θέλετε.\r\n\r\n"
                           "Είσαστε σίγουροι ότι θέλετε να αλλάξετε την Ημ/νία Εναρξης;");
        if (!messages_.Question(windowTitle(), text, shell::Answer::No)) {
            Control<QWidget>("mhStartDate")->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    ContractSave save;
    const BeforeSave before = StateBeforeSave();
    try {
        if (!CheckContract(record, save.existTimetable))
            return;
    } catch (const std::exception &error) {
        // Stopped by another workstation's hold or a fault: the lists the checks filled are put
        // back too.
        RestoreBeforeSave(before);
        if (!ToldBusy(error))
            shell::ShowException(messages_, windowTitle(), kSaveLocation, error);
        return;
    }
    // The checks may have given empty lists their usual entry.
    record = CardRecord();
    save.id = mContractId;
    save.masterId = mMasterId;
    save.companyId = mCompanyId;
    save.record = record;
    save.arrays = CardArrays();
    save.averageWageCopied = mAverageWageCopied;
    std::int64_t saved = 0;
    try {
        const shell::WaitCursor wait;
        saved = WriteContract(context_.AppDatabase, save);
    } catch (const std::exception &error) {
        // The card stays for the next save; the transaction rolled back whole.
        if (ToldBusy(error)) {
            // A hold keeps the edit; the lists that the checks filled go back to their earlier
            // choice.
            RestoreBeforeSave(before);
            return;
        }
        if (shell::ToldRecordGone(messages_, windowTitle(), error)) {
            LeaveAfterRecordGone();
            return;
        }
        FailAndClose(kSaveLocation, error);
        return;
    }
    // mEditing is cleared before the refresh so that ListRepositioned, which ignores moves while
    // editing, acts on the list from here on; `left` makes sure the edit is left once whether or
    // not the refresh throws.
    mContractId = saved;
    mEditing = false;
    bool left = false;
    try {
        dDs->Refresh();
        left = true;
        LeaveEditAfterSave();
        // The list moves to the saved contract.
        dDs->FindByKey(QStringLiteral("Id"), saved);
        mRecordCount = dDs->RecordCount();
        lbRows->setText(QStringLiteral("Από:%1").arg(mRecordCount));
    } catch (const std::exception &) {
        // The contract is stored: the edit ends all the same, never told as a save to try again.
        if (!left)
            LeaveEditAfterSave();
        shell::ToldStoredNotRefreshed(messages_, windowTitle());
    }
}

// Also turns the list and navigator back on after a re-insert turned them off.
void frmTeachersRelations::LeaveEditAfterSave()
{
    tdbg->setEnabled(true);
    dDsNavigator->setEnabled(true);
    SetContractEditMode(false);
}

// A save refused for what another workstation deleted, already told: the edit ends with nothing
// stored, and the list is read again as it stands.
void frmTeachersRelations::LeaveAfterRecordGone()
{
    mEditing = false;
    LeaveEditAfterSave();
    try {
        dDs->Refresh();
        mRecordCount = dDs->RecordCount();
        lbRows->setText(QStringLiteral("Από:%1").arg(mRecordCount));
    } catch (const std::exception &error) {
        shell::ShowException(messages_, windowTitle(), kLoadLocation, error);
    }
}

// Deletes the contract on the card after a danger question, only with the right and while the held
// company matches the context. When pays exist nothing is deleted, and the periods of those pays
// are read to list them in the error.
void frmTeachersRelations::DeleteClicked()
{
    if (mEditing || !MayDo(kDeleteRight) || !ContractShown() ||
        shell::ToldContextChangedDelete(messages_, windowTitle(), held_, context_,
                                        shell::HeldKey::Company))
        return;
    if (!messages_.DangerQuestion(windowTitle(),
                                  QStringLiteral("Προσοχή η διαγραφή του στοιχείου είναι μόνιμη! "
                                                 "\r\n\r\nΕίσαστε σίγουροι;")))
        return;
    const std::int64_t id = mContractId;
    bool deleted = false;
    QStringList periods;
    try {
        const shell::WaitCursor wait;
        deleted = DeleteContract(context_.AppDatabase, id);
        if (!deleted)
            periods = ContractPayPeriods(context_.AppDatabase, id);
    } catch (const std::exception &error) {
        // Refused by another workstation's hold, the deletion rolled back whole.
        if (!shell::ToldBusyDelete(messages_, windowTitle(), error))
            FailAndClose(kDeleteLocation, error);
        return;
    }
    if (!deleted) {
        messages_.Error(
            windowTitle(),
            QStringLiteral("Δεν μπορείτε να διαγράψετε την συγκεκριμένη Σύμβαση γιατί ο "
                           "Εργαζόμενος έχει καταχωρημένες Μισθοδοσίες.\r\n\r\n"
                           "Για να μπορέσετε να διαγράψετε την Σύμβαση θα πρέπει να "
                           "διαγράψετε πρώτα όλες τις Μισθοδοσίες του "
                           "Εργαζομένου.\r\n\r\n"
                           "(Σημείωση: Οταν λήξει μια Σύμβαση Εργαζομένου, ΔΕΝ τη "
                           "σβήνετε από το αρχείο αλλά τη χαρακτηρίζετε "
                           "'Ανενεργή')\r\n\r\n"
                           "Μισθοδοσίες βρέθηκαν στις περιόδους:\r\n") +
                periods.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
        return;
    }
    shell::StoredInThisEvent(mdi_, windowTitle(), true);
    try {
        dDs->Refresh();
    } catch (const std::exception &) {
        // The contract is deleted: the window stays, never told as a delete to try again.
        shell::ToldDeletedNotRefreshed(messages_, windowTitle());
        return;
    }
    // The count follows the refreshed list.
    mRecordCount = dDs->RecordCount();
    lbRows->setText(QStringLiteral("Από:%1").arg(mRecordCount));
}

// Shows the re-insert panel with other windows, the toolbar, the list and every browse command
// turned off, or hides it and gives them back, the commands only as far as the rights allow.
void frmTeachersRelations::ShowReInsertPanel(bool show)
{
    shell::EnableOtherForms(mdi_, kWindowName, !show);
    shell::SetToolbarForForm(mdi_, kWindowName, !show);
    tdbg->setEnabled(!show);
    dDsNavigator->setEnabled(!show);
    sspReInsert->setEnabled(show);
    if (show) {
        SetPage(sspReInsert);
        // No other employee while the panel is up.
        cmdNext->setEnabled(false);
        cmdPrevious->setEnabled(false);
        for (QPushButton *button : {cmdNew, cmdEdit, cmdDelete, cmdReInsert, cmdExit})
            button->setEnabled(false);
        return;
    }
    SetPage(tdbg);
    setWindowTitle(QStringLiteral("Σύμβαση Εργαζομένου"));
    ShowView();
    cmdExit->setEnabled(true);
    ApplyContractRights();
    EnableRecordNavigation();
}

// Offers the list's current contract for copying: dDsReInsert is read with just that contract
// before the panel shows.
void frmTeachersRelations::ReInsertClicked()
{
    // A re-insert makes a new contract.
    if (mEditing || !MayDo(kNewRight))
        return;
    if (dDs->IsEmpty()) {
        messages_.Warning(windowTitle(),
                          QStringLiteral("Δεν υπάρχουν διαθέσιμες Συμβάσεις για Επανεγγραφή!"));
        return;
    }
    dDsReInsert->SetRecordSource(OneContractSql(dDs->Field(QStringLiteral("Id")).toInt()));
    dDsReInsert->Refresh();
    ShowReInsertPanel(true);
}

void frmTeachersRelations::ExitReInsert()
{
    ShowReInsertPanel(false);
}

// Turns the card into a new contract copied from what it shows: mContractId 0 makes the save write
// a new contract, and every date except the real end date and the last working date is cleared.
// Edit mode is set step by step rather than through SetContractEditMode, the type list stays
// enabled, and other windows stay off as the panel left them.
void frmTeachersRelations::ReInsertContract()
{
    if (mEditing || !MayDo(kNewRight) || dDsReInsert->IsEmpty())
        return;
    const std::int64_t id = dDsReInsert->Field(QStringLiteral("Id")).toInt();
    // Only the contract's existence is checked; the card keeps the values it already shows.
    if (!ReadContract(context_.AppDatabase, id)) {
        messages_.Warning(windowTitle(),
                          QStringLiteral("H Σύμβαση έχει διαγραφεί από άλλο Χρήστη!"));
        return;
    }
    mStartDateAtEdit = kNoStartDate;
    mAverageWageCopied = false;
    mContractId = 0;
    shell::LockForEdit(mdi_, kWindowName, true);
    ShowBrowseButtons(true);
    sspReInsert->setEnabled(false);
    mEditing = true;
    LockContractControls(false);
    cmdNext->setEnabled(false);
    cmdPrevious->setEnabled(false);
    SetPage(ssNewEdit);
    setWindowTitle(QStringLiteral("Επανεγγραφή Σύμβασης Εργαζομένου"));
    ssNewEdit->setCurrentIndex(kGeneralTab);
    for (const CardField &field : CardFieldTable())
        if (field.kind == FieldKind::Date && QByteArray(field.column) != "RealEndDate" &&
            QByteArray(field.column) != "LastWorkingDate")
            SetField(field, QDate());
    Control<QWidget>("mhStartDate")->setFocus(Qt::OtherFocusReason);
    // Cancel always asks, until a contract type is chosen.
    mSnapshot.reset();
}

// An error the window cannot recover from: shown, then mEditing cleared so the close does not ask
// about the card, other windows enabled and the window closed by program.
void frmTeachersRelations::FailAndClose(const QString &location, const std::exception &error)
{
    shell::ShowException(messages_, windowTitle(), location, error);
    mEditing = false;
    shell::EnableOtherForms(mdi_, kWindowName, true);
    people::CloseWindowByProgram(mdi_, kWindowName);
}

// A close by the clerk while editing asks before dropping a changed card and may be refused; a
// close by program never asks.
void frmTeachersRelations::closeEvent(QCloseEvent *event)
{
    if (!people::ClosedByProgram(*this) && mEditing) {
        if (!(mSnapshot && TakeFieldsSnapshot() == *mSnapshot) &&
            !messages_.Question(windowTitle(), kCancelQuestion, shell::Answer::No)) {
            event->ignore();
            return;
        }
        // Other windows are enabled again when the clerk closes during an edit.
        shell::EnableOtherForms(mdi_, kWindowName, true);
    }
    // The menu entry comes back only with the employee list open and an employee current.
    const bool listOpen = people::OpenEmployeeList(mdi_) != nullptr;
    mdi_.SetEntryEnabled(QStringLiteral("mnuTeachers_1"),
                         listOpen && employee_ && employee_->HasEmployee());
    shell::RestoreAfterChangeDialog(mdi_, kWindowName);
    event->accept();
}

} // namespace contracts
