/*
 * The company card: a record list of companies over a card of five tabs, for general,
 * responsible-person, other, authority and bank data. Building the tabs records each input in
 * texts_ (line edits by name) and in snapshotInputs_ (the inputs CardSnapshot reads).
 * LoadCardFromRow fills the card from the Companies row, and cmdSave_Click checks the card, asks
 * its contract questions before any lock is taken, then gives a CompanySave to SaveCompany. The
 * bank tab shows one bank's row at a time, chosen in cmbBankCode, and mShownBank keeps the bank
 * whose data the fields hold. Technician, doctor and protocol data are packed into single columns
 * with PackDetails and read back with UnpackDetails.
 */
#include "organisation/companies_window.h"

#include "common/lookups.h"
#include "common/texts.h"
#include "common/values.h"
#include "organisation/companies.h"
#include "organisation/company_fields.h"
#include "platform/locale/regional.h"
#include "shell/context/wait_cursor.h"
#include "shell/context/working_context.h"
#include "shell/controls/date_box.h"
#include "shell/controls/list_helpers.h"
#include "shell/controls/locale_inputs.h"
#include "shell/controls/record_list.h"
#include "shell/main_window.h"
#include "shell/shortcut_keys.h"
#include "shell/startup/code_checks.h"
#include "shell/stations/stations_in_use.h"
#include "shell/window_coordination.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace organisation {

namespace {

// Shown when the Companies row of the card no longer exists, on load or on save.
const QString kCompanyGone = QStringLiteral("Η Εταιρία έχει διαγραφεί από άλλο Χρήστη!");
const QString kSaveLocation = QStringLiteral("Αποθήκευση Εταιρίας");
// Appended to both contract-update questions that cmdSave_Click asks.
const QString kContractsQuestion =
    QStringLiteral("Θέλετε να ενημερωθούν αυτόματα όλες οι Συμβάσεις των Εργαζομένων με την "
                   "αλλαγή αυτή;");

// The text columns of the company row and the inputs that hold them.
const std::pair<const char *, const char *> kTextColumns[] = {
    {"Company", "tbCompany"},
    {"Job", "tbJob"},
    {"TaxNo", "tbTaxNo"},
    {"TaxOffice", "tbTaxOffice"},
    {"Address", "tbAddress"},
    {"Phone0", "tbPhone0"},
    {"Phone1", "tbPhone1"},
    {"Phone2", "tbPhone2"},
    {"Fax", "tbFax"},
    {"email", "tbEmail"},
    {"WorkingHours", "tbWorkingHours"},
    {"Responsible", "tbResponsible"},
    {"ResponsibleProperty", "tbResponsibleProperty"},
    {"ResponsibleAddress", "tbResponsibleAddress"},
    {"ResponsibleIdNo", "tbResponsibleIdNo"},
    {"ResponsibleTaxNo", "tbResponsibleTaxNo"},
    {"ResponsibleTaxOffice", "tbResponsibleTaxOffice"},
    {"ResponsibleTaxCode", "tbResponsibleTaxCode"},
    {"ResponsiblePhone0", "tbResponsiblePhone0"},
    {"IKANo", "tbIKANo"},
    {"TEAXNo", "tbTEAXNo"},
    {"TEAIGENo", "tbTEAIGENo"},
    {"TecSpeciality", "tbTecSpeciality"},
    {"CompanyBranch", "tbCompanyBranch"},
    {"CompanyKAD1", "tbCompanyKAD1"},
    {"CompanyKAD2", "tbCompanyKAD2"},
    {"KADCodeTax", "tbKADCodeTax"},
    {"SEPECode", "tbSEPECode"},
    {"OAEDCode", "tbOAEDCode"},
    {"KALCommunityCode", "tbKALCommunityCode"},
    {"CompanyIKACode", "tbCompanyIKACode"},
    {"CompanyIKADescription", "tbCompanyIKADescription"},
    {"CompanyIKAAddress", "tbCompanyIKAAddress"},
    {"CompanyIKAAddrNumber", "tbCompanyIKAAddrNumber"},
    {"CompanyIKAZipCode", "tbCompanyIKAZipCode"},
    {"CompanyIKAArea", "tbCompanyIKAArea"},
    {"CompanyIKAName", "tbCompanyIKAName"},
    {"CompanyIKAFathersName", "tbCompanyIKAFathersName"},
};

// The code look-ups: the field each fills and the statement of its list (code, text).
struct CodeList {
    const char *field;
    const char *sql;
};
// Indexed by the look-up number that picFindCodes_Click gets, 0 to 3; BuildAuthoritiesTab's
// pictureOf maps each field row to its entry here. The second column is what the list shows, and
// the first is what gets written into the field.
const CodeList kCodeLists[] = {
    {"tbSEPECode", "SELECT Code, Code || ' : ' || Description FROM Sepe ORDER BY Description"},
    {"tbOAEDCode", "SELECT Code, Code || ' : ' || Description FROM Oaed ORDER BY Description"},
    {"tbKADCodeTax", "SELECT Code, Code || ' : ' || Description FROM KadDoy ORDER BY Description"},
    {"tbKALCommunityCode",
     "SELECT KalCommunity.Code, KalCommunity.Code || ' : ' || KalCommunity.Description || ' - ' "
     "|| KalMunicipality.Description || ' - ' || KalRegionalUnity.Description "
     "FROM (KalCommunity INNER JOIN KalMunicipality "
     "ON KalCommunity.MunicipalityCode = KalMunicipality.Code) "
     "INNER JOIN KalRegionalUnity ON KalMunicipality.RegionalUnityCode = KalRegionalUnity.Code "
     "ORDER BY KalCommunity.Description"},
};

// For example Indexed("tbTecLastname", 1) gives "tbTecLastname_1"; index 0 names the technician's
// inputs, 1 the doctor's and 2 the E4 protocol's.
QString Indexed(const char *name, int index)
{
    return QStringLiteral("%1_%2").arg(QLatin1String(name)).arg(index);
}

QLabel *Caption(const QString &text, QWidget *parent)
{
    return new QLabel(text, parent);
}

QLabel *RedNote(const QString &name, const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("color: #c00000;"));
    return label;
}

QGroupBox *Frame(const QString &title, QWidget *parent)
{
    return new QGroupBox(title, parent);
}

// Label and input on one row of a frame's grid.
void Row(QGridLayout *grid, int row, const QString &label, QWidget *input, int span = 1)
{
    // The caption takes the input's parent widget, so the input must already be made with its
    // frame as parent.
    grid->addWidget(Caption(label, input->parentWidget()), row, 0);
    grid->addWidget(input, row, 1, 1, span);
}

// Refuses the typed characters that a field may not hold ("#" splits the packed columns).
QValidator *NoHashValidator(QObject *parent)
{
    // The validator matches the whole text, so one "#" anywhere makes it invalid and the keystroke
    // is dropped; empty text passes.
    return new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^#]*")), parent);
}

// The debit account takes the characters its bank allows.
class DebitAccountValidator : public QValidator {
public:
    // The bank is asked at each validation, so the rule follows the bank chosen when typing, not
    // the one chosen when the validator was made.
    DebitAccountValidator(std::function<int()> bank, QObject *parent)
        : QValidator(parent), bank_(std::move(bank))
    {
    }
    State validate(QString &input, int &) const override
    {
        const int bank = bank_();
        // Every character must pass; nothing counts as Intermediate, so one refused character
        // drops the whole edit, and empty text is Acceptable.
        for (const QChar character : input)
            if (!DebitAccountAccepts(character, bank))
                return Invalid;
        return Acceptable;
    }

private:
    std::function<int()> bank_;
};

QString ValueOrEmpty(const db::Value &value)
{
    // NULL columns show as empty fields.
    return value.isNull() ? QString() : value.toString();
}

} // namespace

frmCompanies::frmCompanies(shell::WorkingContext &context, shell::MessageService &messages,
                           shell::frmMdi &mdi, QWidget *parent)
    : RecordWindow({QStringLiteral("frmCompanies"), QStringLiteral("mnuCompanies_0"),
                    QStringLiteral("SELECT * FROM Companies ORDER BY Company")},
                   context, messages, mdi, parent)
{
    SetListColumns({{QStringLiteral("Εταιρία"), QStringLiteral("Company")}});
    // The build order fixes the tab indexes that FirstInput and TabChanged use: 0 general, 1
    // responsible, 2 other, 3 authorities, 4 bank.
    BuildGeneralTab();
    BuildResponsibleTab();
    BuildOtherTab();
    BuildAuthoritiesTab();
    BuildBankTab();
    ResizeTwips(9000, 7250);
    shell::SetLocaleFormats(*this, context_, QStringLiteral("N"), QStringLiteral("0"));

    // Index 1 stands for true: LoadCardFromRow maps the stored ProgramHours to it and
    // CompanyValues writes it back.
    cmbProgramHours->addItems({QStringLiteral("Όχι"), QStringLiteral("Ναι")});
    // Index 1 stands for a true CompOtherPayTermsWithDays, both on load and on save.
    cmbCompOtherPayTermsWithDays->addItems(
        {QStringLiteral("Βάσει Βασικού Μισθού ΙΚΑ"), QStringLiteral("Βάσει Ημερομισθίου")});
    // The list is filled before the connection is made, and BankChanged is then called once by
    // hand, so the bank tab's captions, limit and frames match the first entry.
    shell::FillBankCombo(*this);
    connect(cmbBankCode, &QComboBox::currentIndexChanged, this, [this] { BankChanged(); });
    BankChanged();
    // For a private school the TEAIGE input and its label are hidden, and CompanyValues skips or
    // blanks that column.
    const bool privateSchool = context_.SysIsPrivateSchool;
    Line(QStringLiteral("tbTEAIGENo"))->setVisible(!privateSchool);
    lbTEAIGENo->setVisible(!privateSchool);
    connect(ssNewEdit, &QTabWidget::currentChanged, this, &frmCompanies::TabChanged);
    FinishLoad();
}

// --- Building ------------------------------------------------------------------------------

QLineEdit *frmCompanies::Text(QWidget *parent, const QString &name, int maxLength)
{
    auto *input = new QLineEdit(parent);
    input->setObjectName(name);
    input->setMaxLength(maxLength);
    // texts_ is keyed by object name; ClearCard and LockCard walk all of it.
    texts_.insert(name, input);
    // Creation order is the order CardSnapshot writes the values in.
    snapshotInputs_.push_back(input);
    return input;
}

shell::NumberInput *frmCompanies::Number(QWidget *parent, const QString &name, int digits)
{
    auto *input = new shell::NumberInput(parent);
    input->setObjectName(name);
    input->setAlignment(Qt::AlignRight);
    input->SetDisplayFormat(QStringLiteral("0"));
    input->SetFormat(QStringLiteral("0"));
    // For example 9 allows up to nine digits for the company code and 5 up to five for yearly
    // hours; no sign or separator can be typed.
    input->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("\\d{0,%1}").arg(digits)), input));
    snapshotInputs_.push_back(input);
    return input;
}

QComboBox *frmCompanies::List(QWidget *parent, const QString &name)
{
    auto *list = new QComboBox(parent);
    list->setObjectName(name);
    // Combo boxes go into the snapshot by their shown text.
    snapshotInputs_.push_back(list);
    return list;
}

void frmCompanies::BuildGeneralTab()
{
    QWidget *page = AddCardTab(QStringLiteral("Γενικά Στοιχεία"));
    QGroupBox *company = Frame(QStringLiteral("Στοιχεία Εταιρίας "), page);
    mhCompanyCode = Number(company, QStringLiteral("mhCompanyCode"), 9);
    auto *grid = new QGridLayout(company);
    auto *codeLabel = Caption(QStringLiteral("Κωδικός"), company);
    grid->addWidget(codeLabel, 0, 0);
    grid->addWidget(mhCompanyCode, 0, 1);
    grid->setColumnStretch(2, 1);
    // A span of 2 lets the name reach into the stretching column 2.
    Row(grid, 1, QStringLiteral("Επωνυμία"), Text(company, QStringLiteral("tbCompany"), 100), 2);
    Row(grid, 2, QStringLiteral("Επάγγελμα"), Text(company, QStringLiteral("tbJob"), 70), 2);
    Row(grid, 3, QStringLiteral("Α.Φ.Μ."), Text(company, QStringLiteral("tbTaxNo"), 9));
    Row(grid, 4, QStringLiteral("Δ.Ο.Υ."), Text(company, QStringLiteral("tbTaxOffice"), 50), 2);

    QGroupBox *address = Frame(QStringLiteral("Διεύθυνση Εταιρίας "), page);
    auto *addressGrid = new QGridLayout(address);
    Row(addressGrid, 0, QStringLiteral("Διεύθυνση"), Text(address, QStringLiteral("tbAddress"), 60),
        3);
    addressGrid->addWidget(Caption(QStringLiteral("Τηλέφωνα"), address), 1, 0);
    // Makes tbPhone0 to tbPhone2 side by side, matching the Phone0 to Phone2 columns of
    // kTextColumns.
    for (int i = 0; i < 3; ++i)
        addressGrid->addWidget(Text(address, QStringLiteral("tbPhone%1").arg(i), 12), 1, 1 + i);
    Row(addressGrid, 2, QStringLiteral("Fax"), Text(address, QStringLiteral("tbFax"), 12));
    Row(addressGrid, 3, QStringLiteral("email"), Text(address, QStringLiteral("tbEmail"), 50), 3);

    QGroupBox *other = Frame(QStringLiteral("Λοιπά Στοιχεία "), page);
    auto *otherGrid = new QGridLayout(other);
    Row(otherGrid, 0, QStringLiteral("Ωράριο Εργασίας"),
        Text(other, QStringLiteral("tbWorkingHours"), 20));
    Row(otherGrid, 1, QStringLiteral("Αρ. Μητρώου ΤΕΑΧ"),
        Text(other, QStringLiteral("tbTEAXNo"), 15));
    // Kept as a member so that the constructor can hide it for a private school.
    lbTEAIGENo = Caption(QStringLiteral("Αρ. Μητρωου ΤΕΑΙΓΕ"), other);
    lbTEAIGENo->setObjectName(QStringLiteral("lbTEAIGENo"));
    otherGrid->addWidget(lbTEAIGENo, 2, 0);
    otherGrid->addWidget(Text(other, QStringLiteral("tbTEAIGENo"), 15), 2, 1);
    otherGrid->setColumnStretch(2, 1);

    auto *layout = new QVBoxLayout(page);
    layout->addWidget(company);
    layout->addWidget(address);
    layout->addWidget(other);
    layout->addStretch(1);
}

void frmCompanies::BuildResponsibleTab()
{
    QWidget *page = AddCardTab(QStringLiteral("Στοιχεία Υπεύθυνου Εταιρίας "));
    QGroupBox *person = Frame(QStringLiteral("Στοιχεία Υπευθύνου Εταιρίας "), page);
    auto *grid = new QGridLayout(person);
    QLineEdit *responsible = Text(person, QStringLiteral("tbResponsible"), 70);
    responsible->setToolTip(QStringLiteral("Συμπληρώστε το ονοματεπώνυμο του υπευθύνου με την "
                                           "μορφή (Επώνυμο Όνομα) αφήνοντας ένα κενό ανάμεσά "
                                           "τους."));
    Row(grid, 0, QStringLiteral("Υπεύθυνος (Επώνυμο Όνομα)"), responsible, 2);
    Row(grid, 1, QStringLiteral("Ιδιότητα"),
        Text(person, QStringLiteral("tbResponsibleProperty"), 50), 2);
    Row(grid, 2, QStringLiteral("Δ.Α. Ταυτότητας "),
        Text(person, QStringLiteral("tbResponsibleIdNo"), 70), 2);
    Row(grid, 3, QStringLiteral("Α.Φ.Μ."), Text(person, QStringLiteral("tbResponsibleTaxNo"), 9));
    Row(grid, 4, QStringLiteral("Δ.Ο.Υ."),
        Text(person, QStringLiteral("tbResponsibleTaxOffice"), 50), 2);
    Row(grid, 5, QStringLiteral("Κωδικός ΔΟΥ"),
        Text(person, QStringLiteral("tbResponsibleTaxCode"), 4));
    Row(grid, 6, QStringLiteral("Διεύθυνση"),
        Text(person, QStringLiteral("tbResponsibleAddress"), 30), 2);
    Row(grid, 7, QStringLiteral("Τηλέφωνο"),
        Text(person, QStringLiteral("tbResponsiblePhone0"), 12));
    grid->setColumnStretch(2, 1);

    QGroupBox *declaration =
        Frame(QStringLiteral("Επιπλέον Στοιχεία Υπευθύνου για την Α.Π.Δ. "), page);
    auto *declarationGrid = new QGridLayout(declaration);
    declarationGrid->addWidget(
        RedNote(QStringLiteral("lbIKANameNote"),
                QStringLiteral("Τα παρακάτω πεδία θα τα συμπληρώσετε μόνο αν η Εταιρία σας είναι "
                               "Ατομική Επιχείρηση ή Φυσικού Προσώπου."),
                declaration),
        0, 0, 1, 3);
    // FieldLeft lets these two fields hold capital letters only.
    Row(declarationGrid, 1, QStringLiteral("Όνομα"),
        Text(declaration, QStringLiteral("tbCompanyIKAName"), 50));
    Row(declarationGrid, 2, QStringLiteral("Όνομα Πατρός"),
        Text(declaration, QStringLiteral("tbCompanyIKAFathersName"), 30));
    declarationGrid->setColumnStretch(2, 1);

    auto *layout = new QVBoxLayout(page);
    layout->addWidget(person);
    layout->addWidget(declaration);
    layout->addStretch(1);
}

// Builds the technician (index 0) or doctor (index 1) frame; every input name carries the index,
// which LoadPersonDetails and PersonDetails use to find it. The grid uses rows 0 to 6, so
// BuildOtherTab adds the technician's speciality on row 7.
QGroupBox *frmCompanies::BuildPersonFrame(QWidget *parent, int index, const QString &title)
{
    QGroupBox *frame = Frame(title, parent);
    auto *grid = new QGridLayout(frame);
    Row(grid, 0, QStringLiteral("Eπώνυμο"), Text(frame, Indexed("tbTecLastname", index), 50));
    Row(grid, 1, QStringLiteral("Όνομα"), Text(frame, Indexed("tbTecFirstname", index), 30));
    Row(grid, 2, QStringLiteral("Α.Φ.Μ."), Text(frame, Indexed("tbTecTaxno", index), 9));
    // mhTecYearHours and mhTecProtocolDate use the same index; slot 2 of the dates is the E4
    // protocol date made in BuildOtherTab.
    mhTecYearHours[index] = Number(frame, Indexed("mhTecYearHours", index), 5);
    Row(grid, 3, QStringLiteral("Ετήσιες Ωρες"), mhTecYearHours[index]);
    Row(grid, 4, QStringLiteral("Αρ. Πρωτοκόλλου / Ημερομηνία"),
        Text(frame, Indexed("tbTecProtocol", index), 50));
    mhTecProtocolDate[index] = new shell::DateBox(context_, frame);
    mhTecProtocolDate[index]->setObjectName(Indexed("mhTecProtocolDate", index));
    // DateBox is not made by Text, Number or List, so it joins the snapshot here by hand.
    snapshotInputs_.push_back(mhTecProtocolDate[index]);
    Row(grid, 5, QStringLiteral("Ημ/νία Ισχύος εώς"), mhTecProtocolDate[index]);
    Row(grid, 6, QStringLiteral("Ωράριο Εργασίας"),
        Text(frame, Indexed("tbTecTimetable", index), 50));
    grid->setColumnStretch(1, 1);
    // These five free-text parts go into the packed details and so refuse "#"; hours and date are
    // written by PersonDetails in their own formats.
    for (const char *name :
         {"tbTecLastname", "tbTecFirstname", "tbTecTaxno", "tbTecProtocol", "tbTecTimetable"})
        Line(Indexed(name, index))->setValidator(NoHashValidator(frame));
    return frame;
}

void frmCompanies::BuildOtherTab()
{
    QWidget *page = AddCardTab(QStringLiteral("Άλλα Στοιχεία"));
    QGroupBox *type = Frame(QStringLiteral("Είδος Εταιρίας"), page);
    auto *typeLayout = new QHBoxLayout(type);
    // The button ids 0 to 2 are the stored CompanyType values; checkedId() gives -1 when none is
    // checked.
    companyType_ = new QButtonGroup(this);
    const QString types[] = {QStringLiteral("Φροντιστήριο Μέσης Εκπαίδευσης"),
                             QStringLiteral("Φροντιστήριο Ξένων Γλωσσών"), QStringLiteral("Άλλο")};
    for (int i = 0; i < 3; ++i) {
        obCompanyType[i] = new QRadioButton(types[i], type);
        obCompanyType[i]->setObjectName(Indexed("obCompanyType", i));
        companyType_->addButton(obCompanyType[i], i);
        typeLayout->addWidget(obCompanyType[i]);
    }
    typeLayout->addStretch(1);

    QGroupBox *technician =
        BuildPersonFrame(page, 0, QStringLiteral("Στοιχεία Τεχνικού Ασφαλείας"));
    // BuildPersonFrame always gives its frame a QGridLayout, so the cast holds.
    auto *technicianGrid = static_cast<QGridLayout *>(technician->layout());
    Row(technicianGrid, 7, QStringLiteral("Ειδικότητα"),
        Text(technician, QStringLiteral("tbTecSpeciality"), 50));
    QGroupBox *doctor = BuildPersonFrame(page, 1, QStringLiteral("Στοιχεία Ιατρού Εταιρίας"));

    QGroupBox *protocol =
        Frame(QStringLiteral("Αρ. Πρωτοκόλλου / Ημερομηνία Αρχικής Δήλωσης Ε4"), page);
    auto *protocolLayout = new QHBoxLayout(protocol);
    // Index 2 of tbTecProtocol and mhTecProtocolDate belongs to this frame and is packed into
    // ProtocolDetails.
    QLineEdit *protocolNumber = Text(protocol, Indexed("tbTecProtocol", 2), 50);
    protocolNumber->setValidator(NoHashValidator(protocol));
    mhTecProtocolDate[2] = new shell::DateBox(context_, protocol);
    mhTecProtocolDate[2]->setObjectName(Indexed("mhTecProtocolDate", 2));
    snapshotInputs_.push_back(mhTecProtocolDate[2]);
    protocolLayout->addWidget(protocolNumber, 1);
    protocolLayout->addWidget(mhTecProtocolDate[2]);

    QGroupBox *gifts = Frame(QStringLiteral("Ενημέρωση Δώρων/Αδειών"), page);
    cmbCompOtherPayTermsWithDays = List(gifts, QStringLiteral("cmbCompOtherPayTermsWithDays"));
    (new QVBoxLayout(gifts))->addWidget(cmbCompOtherPayTermsWithDays);
    QGroupBox *timetables = Frame(QStringLiteral("Υπάρχουν 2 Ωρολόγια Προγράμματα;"), page);
    cmbProgramHours = List(timetables, QStringLiteral("cmbProgramHours"));
    (new QVBoxLayout(timetables))->addWidget(cmbProgramHours);

    // The technician frame spans rows 1 and 2 beside the doctor and protocol frames; row 4 takes
    // the spare height.
    auto *layout = new QGridLayout(page);
    layout->addWidget(type, 0, 0, 1, 2);
    layout->addWidget(technician, 1, 0, 2, 1);
    layout->addWidget(doctor, 1, 1);
    layout->addWidget(protocol, 2, 1);
    layout->addWidget(gifts, 3, 0);
    layout->addWidget(timetables, 3, 1);
    layout->setRowStretch(4, 1);
}

void frmCompanies::BuildAuthoritiesTab()
{
    QWidget *page = AddCardTab(QStringLiteral("Στοιχεία IKA-ΟΑΕΔ"));
    // top has no widget yet; it is placed under the page when added to left.
    auto *top = new QGridLayout;
    // FieldLeft pads the branch to two digits with ZeroPadDigits, and ClearCard starts it as "00".
    QLineEdit *branch = Text(page, QStringLiteral("tbCompanyBranch"), 2);
    branch->setAlignment(Qt::AlignRight);
    Row(top, 0, QStringLiteral("Παράρτημα Εταιρίας"), branch);
    Row(top, 1, QStringLiteral("Αρ. Μητρώου Εργοδότη"), Text(page, QStringLiteral("tbIKANo"), 10));
    top->setColumnStretch(2, 1);

    QGroupBox *kad = Frame(QStringLiteral("Κωδικός Δραστηριότητας (Κ.Α.Δ.)"), page);
    auto *kadGrid = new QGridLayout(kad);
    Row(kadGrid, 0, QStringLiteral("ΚΑΔ ΙΚΑ Ι"), Text(kad, QStringLiteral("tbCompanyKAD1"), 4));
    Row(kadGrid, 1, QStringLiteral("ΚΑΔ ΙΚΑ ΙΙ"), Text(kad, QStringLiteral("tbCompanyKAD2"), 4));
    chkTransfer = new QCheckBox(QStringLiteral("Αντιγραφή ΚΑΔ Ι στους Εργαζομένους"), kad);
    chkTransfer->setObjectName(QStringLiteral("chkTransfer"));
    lbTransfer = RedNote(QStringLiteral("lbTransfer"), QString(), kad);
    chkTransfer->hide();
    lbTransfer->hide();
    kadGrid->addWidget(chkTransfer, 2, 0, 1, 3);
    kadGrid->addWidget(lbTransfer, 3, 0, 1, 3);
    kadGrid->setColumnStretch(2, 1);
    connect(chkTransfer, &QCheckBox::toggled, this, &frmCompanies::ShowTransferNote);

    QGroupBox *branchOffice = Frame(QStringLiteral("Υποκατάστημα ΙΚΑ Υποβολής"), page);
    auto *officeGrid = new QGridLayout(branchOffice);
    Row(officeGrid, 0, QStringLiteral("Κωδικός"),
        Text(branchOffice, QStringLiteral("tbCompanyIKACode"), 3));
    Row(officeGrid, 1, QStringLiteral("Περιγραφή"),
        Text(branchOffice, QStringLiteral("tbCompanyIKADescription"), 50), 2);
    officeGrid->setColumnStretch(2, 1);

    QGroupBox *address = Frame(QStringLiteral("Αναλυτικά Στοιχεία Διεύθυνσης Εταιρίας"), page);
    auto *addressGrid = new QGridLayout(address);
    Row(addressGrid, 0, QStringLiteral("Οδός"),
        Text(address, QStringLiteral("tbCompanyIKAAddress"), 50), 3);
    Row(addressGrid, 1, QStringLiteral("Αριθμός"),
        Text(address, QStringLiteral("tbCompanyIKAAddrNumber"), 10));
    addressGrid->addWidget(Caption(QStringLiteral("Τ.Κώδικας"), address), 1, 2);
    addressGrid->addWidget(Text(address, QStringLiteral("tbCompanyIKAZipCode"), 5), 1, 3);
    Row(addressGrid, 2, QStringLiteral("Περιοχή"),
        Text(address, QStringLiteral("tbCompanyIKAArea"), 30), 3);

    QGroupBox *codes = Frame(QStringLiteral("Στοιχεία ΣΕΠΕ - ΟΑΕΔ"), page);
    auto *codesGrid = new QGridLayout(codes);
    // Field names with their maximum lengths, in row order.
    const std::pair<const char *, int> codeFields[] = {
        {"tbKADCodeTax", 4}, {"tbSEPECode", 5}, {"tbOAEDCode", 6}, {"tbKALCommunityCode", 8}};
    const QString codeCaptions[] = {QStringLiteral("Κ.Α.Δ."), QStringLiteral("Κωδικός ΣΕΠΕ"),
                                    QStringLiteral("Κωδικός ΟΑΕΔ"),
                                    QStringLiteral("Κωδικός Καλλικράτη Δημοτικής Ενότητας")};
    // For example row 0, the KAD field, uses look-up 2 (KadDoy), and row 1, the SEPE field, uses
    // look-up 0; picFindCodes is indexed by look-up, not by row.
    const int pictureOf[] = {2, 0, 1, 3}; // the look-up beside each field
    for (int row = 0; row < 4; ++row) {
        QLabel *label = Caption(codeCaptions[row], codes);
        if (row == 3)
            label->setToolTip(QStringLiteral("Ανάλυση Κοινοτήτων"));
        codesGrid->addWidget(label, row, 0);
        label->setWordWrap(true);
        QLineEdit *code = Text(codes, QLatin1String(codeFields[row].first), codeFields[row].second);
        // Wide enough for twelve zeros whatever the field's length limit.
        code->setMinimumWidth(code->fontMetrics().horizontalAdvance(QString(12, QLatin1Char('0'))));
        codesGrid->addWidget(code, row, 1);
        const int index = pictureOf[row];
        picFindCodes[index] = new QToolButton(codes);
        picFindCodes[index]->setObjectName(Indexed("picFindCodes", index));
        picFindCodes[index]->setAutoRaise(true);
        picFindCodes[index]->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
        codesGrid->addWidget(picFindCodes[index], row, 2);
        // index is captured by value, so each button opens its own list.
        connect(picFindCodes[index], &QToolButton::clicked, this,
                [this, index] { picFindCodes_Click(index); });
    }
    codesGrid->setColumnStretch(1, 1);

    // The look-up's list, shown over the card while a code is chosen.
    fraCodes = new QFrame(page);
    fraCodes->setObjectName(QStringLiteral("fraCodes"));
    fraCodes->setStyleSheet(QStringLiteral("#fraCodes { background: #404040; }"));
    auto *lookUp = new QVBoxLayout(fraCodes);
    auto *lookUpTitle = new QLabel(QStringLiteral("Επιλογή Κωδικού"), fraCodes);
    lookUpTitle->setStyleSheet(QStringLiteral("color: white; font-weight: bold;"));
    auto *instruction = new QLabel(
        QStringLiteral("Από την παρακάτω λίστα, επιλέξτε τον κωδικό που επιθυμείτε κάνοντας διπλό "
                       "κλικ επάνω στην αντίστοιχη γραμμή. Για να κλείσετε την επιλογή χωρίς να "
                       "επιλέξετε κωδικό, απλά κάντε κλικ οπουδήποτε εκτός αυτού του παραθύρου."),
        fraCodes);
    instruction->setWordWrap(true);
    instruction->setStyleSheet(QStringLiteral("color: white;"));
    lstCodes = new QListWidget(fraCodes);
    lstCodes->setObjectName(QStringLiteral("lstCodes"));
    lookUp->addWidget(lookUpTitle);
    lookUp->addWidget(instruction);
    lookUp->addWidget(lstCodes, 1);
    fraCodes->hide();
    // A double click passes the item's row; lstCodes_DblClick ignores the disabled heading.
    connect(lstCodes, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem *item) { lstCodes_DblClick(lstCodes->row(item)); });
    // eventFilter hides the frame when the list loses focus, which is how a click elsewhere closes
    // it without a choice.
    lstCodes->installEventFilter(this);

    auto *left = new QVBoxLayout;
    left->addLayout(top);
    left->addWidget(kad);
    left->addWidget(branchOffice);
    left->addStretch(1);
    auto *right = new QVBoxLayout;
    right->addWidget(address);
    right->addWidget(codes);
    // The frame takes the column's spare height while shown.
    right->addWidget(fraCodes, 1);
    right->addStretch(0);
    auto *layout = new QHBoxLayout(page);
    layout->addLayout(left, 1);
    layout->addLayout(right, 1);
}

void frmCompanies::BuildBankTab()
{
    QWidget *page = AddCardTab(QStringLiteral("Στοιχεία Τράπεζας"));
    auto *note = new QLabel(QStringLiteral("Παρακαλώ συμπληρώστε τα αντίστοιχα στοιχεία για την "
                                           "Τράπεζα με την οποία συνεργάζεστε και κάντε κλικ στο "
                                           "κουμπί αποθήκευση.."),
                            page);
    note->setObjectName(QStringLiteral("Label37"));
    note->setWordWrap(true);
    auto *bankLabel = Caption(QStringLiteral("Τράπεζα Συνεργασίας"), page);
    bankLabel->setObjectName(QStringLiteral("lbBank"));
    cmbBankCode = List(page, QStringLiteral("cmbBankCode"));

    fcBank = Frame(QStringLiteral("Στοιχεία Λογαριασμού και Υπευθύνου"), page);
    fcBank->setObjectName(QStringLiteral("fcBank"));
    auto *bankGrid = new QGridLayout(fcBank);
    lbBankAccount = Caption(QString(), fcBank);
    lbBankAccount->setObjectName(QStringLiteral("lbBankAccount"));
    // 20 is only the first limit; BankChanged sets each bank's own limit.
    QLineEdit *account = Text(fcBank, QStringLiteral("tbDebitAccount"), 20);
    account->setValidator(new DebitAccountValidator([this] { return ChosenBank(); }, account));
    // Fits 28 digit widths plus 12 pixels of margin.
    account->setMinimumWidth(
        account->fontMetrics().horizontalAdvance(QString(28, QLatin1Char('0'))) + 12);
    bankGrid->addWidget(lbBankAccount, 0, 0);
    bankGrid->addWidget(account, 0, 1);
    auto *accountNote = new QLabel(QStringLiteral("Συμπληρώστε τον Λογαριασμό Χρέωσης χωρίς τα "
                                                  "σημεία στίξης αν υπάρχουν και χωρίς κενά."),
                                   fcBank);
    accountNote->setObjectName(QStringLiteral("Label33"));
    accountNote->setWordWrap(true);
    bankGrid->addWidget(accountNote, 0, 2);
    auto *responsibleLabel = Caption(QStringLiteral("Υπεύθυνος Δημιουργίας Δισκέτας"), fcBank);
    responsibleLabel->setObjectName(QStringLiteral("lbBankRensponsible"));
    bankGrid->addWidget(responsibleLabel, 1, 0);
    bankGrid->addWidget(Text(fcBank, QStringLiteral("tbBankResponsible"), 30), 1, 1);
    auto *responsibleNote = new QLabel(QStringLiteral("Συμπληρώστε το Επώνυμο και Όνομα του "
                                                      "Υπευθύνου για την συναλλαγή με την "
                                                      "τράπεζα."),
                                       fcBank);
    responsibleNote->setObjectName(QStringLiteral("Label38"));
    responsibleNote->setWordWrap(true);
    bankGrid->addWidget(responsibleNote, 1, 2);
    bankGrid->setColumnStretch(2, 1);

    fcOtherInfo = Frame(QStringLiteral("Στοιχεία Δισκέτας"), page);
    fcOtherInfo->setObjectName(QStringLiteral("fcOtherInfo"));
    auto *otherGrid = new QGridLayout(fcOtherInfo);
    const auto label = [this](const QString &name) {
        QLabel *caption = Caption(QString(), fcOtherInfo);
        caption->setObjectName(name);
        caption->setWordWrap(true);
        return caption;
    };
    lbCRDBCode = label(QStringLiteral("lbCRDBCode"));
    lbCRDBCodeInfo = label(QStringLiteral("lbCRDBCodeInfo"));
    lbBankStore = label(QStringLiteral("lbBankStore"));
    lbBankStoreInfo = label(QStringLiteral("lbBankStoreInfo"));
    otherGrid->addWidget(lbCRDBCode, 0, 0);
    otherGrid->addWidget(Text(fcOtherInfo, QStringLiteral("tbSpecialCode"), 10), 0, 1);
    otherGrid->addWidget(lbCRDBCodeInfo, 0, 2);
    otherGrid->addWidget(lbBankStore, 1, 0);
    otherGrid->addWidget(Text(fcOtherInfo, QStringLiteral("tbBankStore"), 5), 1, 1);
    otherGrid->addWidget(lbBankStoreInfo, 1, 2);
    otherGrid->setColumnStretch(2, 1);
    // All four texts are dereferenced here, so InitialBankCaptions must fill them; BankChanged
    // later keeps the current text wherever BankTabFor leaves one empty.
    const BankTabSettings initial = InitialBankCaptions();
    lbCRDBCode->setText(*initial.specialCaption);
    lbCRDBCodeInfo->setText(*initial.specialNote);
    lbBankStore->setText(*initial.storeCaption);
    lbBankStoreInfo->setText(*initial.storeNote);

    auto *bankRow = new QHBoxLayout;
    bankRow->addWidget(bankLabel);
    bankRow->addWidget(cmbBankCode);
    bankRow->addStretch(1);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(note);
    layout->addLayout(bankRow);
    // Hidden until ShowStoredBanks finds banks with stored data.
    lbStoredBanks = new QLabel(page);
    lbStoredBanks->setObjectName(QStringLiteral("lbStoredBanks"));
    lbStoredBanks->setWordWrap(true);
    lbStoredBanks->hide();
    layout->addWidget(lbStoredBanks);
    layout->addWidget(fcBank);
    layout->addWidget(fcOtherInfo);
    layout->addStretch(1);
}

// --- Captions and focus --------------------------------------------------------------------

QString frmCompanies::BrowseCaption() const
{
    return QStringLiteral("Εταιρίες");
}

QString frmCompanies::NewCaption() const
{
    return QStringLiteral("Εισαγωγή Νέας Εταιρίας");
}

QString frmCompanies::EditCaption() const
{
    return QStringLiteral("Διόρθωση Εταιρίας");
}

QWidget *frmCompanies::FirstInput() const
{
    // The cases follow the tab build order; the bank tab starts on the bank list and every other
    // tab on its first field, with the general tab as default.
    switch (ssNewEdit->currentIndex()) {
    case 1:
        return Line(QStringLiteral("tbResponsible"));
    case 2:
        return Line(QStringLiteral("tbTecLastname_0"));
    case 3:
        return Line(QStringLiteral("tbCompanyBranch"));
    case 4:
        return cmbBankCode;
    default:
        return mhCompanyCode;
    }
}

void frmCompanies::EditEntered(bool isNew)
{
    // Only a new company goes back to the first tab; an edit stays on the tab in view.
    if (isNew)
        ssNewEdit->setCurrentIndex(0);
}

void frmCompanies::TabChanged(int tab)
{
    // On the bank tab, and on the other-data tab while browsing, focus stays where it is.
    if (tab == 4 || (tab == 2 && !Editing()))
        return;
    if (QWidget *input = FirstInput())
        input->setFocus();
}

void frmCompanies::WindowActivated()
{
    // Activation drops a pending KAD copy; unchecking a checked box emits toggled, so
    // ShowTransferNote hides the note too.
    chkTransfer->setChecked(false);
    chkTransfer->hide();
}

bool frmCompanies::WindowKeyPressed(QKeyEvent *key)
{
    // Enter shows the card, as Alt+O does; the key itself goes on.
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && mdi_ &&
        !key->isAutoRepeat()) {
        int keyCode = shell::kCardViewKey;
        shell::GlobalShortcutKeys(*mdi_, keyCode);
    }
    return false;
}

// --- Card ----------------------------------------------------------------------------------

void frmCompanies::ClearCard()
{
    // Id 0 marks the card as a new company for BankChanged, CompanyValues and the save.
    SetCurrentId(0);
    for (QLineEdit *text : std::as_const(texts_))
        text->clear();
    chkTransfer->setChecked(false);
    chkTransfer->hide();
    for (shell::NumberInput *hours : mhTecYearHours)
        hours->SetValue(std::nullopt);
    for (shell::DateBox *date : mhTecProtocolDate)
        date->clear();
    cmbProgramHours->setCurrentIndex(0);
    // A new company starts on index 1, which CompanyValues stores as true.
    cmbCompOtherPayTermsWithDays->setCurrentIndex(1);
    mhCompanyCode->SetValue(0);
    Line(QStringLiteral("tbCompanyBranch"))->setText(QStringLiteral("00"));
    // A new company starts with type id 2 checked.
    obCompanyType[2]->setChecked(true);
    // Moving to index 0 emits currentIndexChanged and so runs BankChanged; when the list already
    // rests there, no signal comes.
    cmbBankCode->setCurrentIndex(0);
    mOldKAD1.clear();
    mKAD1FirstFocus = true;
}

void frmCompanies::LoadPersonDetails(int index, const db::Value &stored)
{
    // The parts are read by position, in the order PersonDetails packs them: last name, first
    // name, tax number, hours, protocol, date, timetable.
    const QStringList parts = UnpackDetails(stored, kPersonDetailParts);
    Line(Indexed("tbTecLastname", index))->setText(parts[0]);
    Line(Indexed("tbTecFirstname", index))->setText(parts[1]);
    Line(Indexed("tbTecTaxno", index))->setText(parts[2]);
    mhTecYearHours[index]->SetValue(regional::ParseNumber(parts[3]));
    Line(Indexed("tbTecProtocol", index))->setText(parts[4]);
    // A missing or unreadable date leaves the box empty through a null QDate.
    mhTecProtocolDate[index]->SetDate(DetailDate(parts[5]).value_or(QDate()));
    Line(Indexed("tbTecTimetable", index))->setText(parts[6]);
}

bool frmCompanies::LoadCardFromRow()
{
    // The card reads the row of the list's selection, not CurrentId.
    db::Recordset row = context_.AppDatabase.Query(
        QStringLiteral("SELECT * FROM Companies WHERE Id = ?"), {IdValue(ListId())});
    if (row.IsEmpty()) {
        ReportRowGone(kCompanyGone);
        return false;
    }
    // Read before the card changes: a read that fails leaves the company shown whole.
    const std::vector<int> banks = StoredBankCodes(context_.AppDatabase, ListId());
    // Loading resets the KAD copy, so a copy chosen for one company never carries to another.
    chkTransfer->setChecked(false);
    chkTransfer->hide();
    mKAD1FirstFocus = true;
    for (const auto &[column, control] : kTextColumns)
        Line(QLatin1String(control))->setText(ValueOrEmpty(row.Field(QLatin1String(column))));
    cmbProgramHours->setCurrentIndex(row.Field(QStringLiteral("ProgramHours")).toBool() ? 1 : 0);
    // Kept so cmdSave_Click can tell whether the user changed the option before asking about
    // contracts.
    mOldPayTermsWithDays = row.Field(QStringLiteral("CompOtherPayTermsWithDays")).toBool();
    cmbCompOtherPayTermsWithDays->setCurrentIndex(mOldPayTermsWithDays ? 1 : 0);
    const db::Value type = row.Field(QStringLiteral("CompanyType"));
    // A NULL type gives -1, so no option matches and all three stay unchecked.
    const int typeIndex = type.isNull() ? -1 : int(type.toInt());
    // An exclusive group cannot uncheck its checked button, so exclusivity is lifted while all
    // three are set and restored after.
    companyType_->setExclusive(false);
    for (int i = 0; i < 3; ++i)
        obCompanyType[i]->setChecked(i == typeIndex);
    companyType_->setExclusive(true);
    // The integer code is shown through NumberInput's double value.
    mhCompanyCode->SetValue(double(row.Field(QStringLiteral("CompanyCode")).toInt()));
    LoadPersonDetails(0, row.Field(QStringLiteral("TechnicianDetails")));
    LoadPersonDetails(1, row.Field(QStringLiteral("DoctorDetails")));
    const QStringList protocol =
        UnpackDetails(row.Field(QStringLiteral("ProtocolDetails")), kProtocolDetailParts);
    Line(Indexed("tbTecProtocol", 2))->setText(protocol[0]);
    mhTecProtocolDate[2]->SetDate(DetailDate(protocol[1]).value_or(QDate()));
    // The list goes back to its first entry, which runs BankChanged if it moves, and
    // ShowStoredBanks then names the banks that hold data.
    cmbBankCode->setCurrentIndex(0);
    ShowStoredBanks(banks);
    return true;
}

void frmCompanies::LockCard(bool locked)
{
    for (QLineEdit *text : std::as_const(texts_))
        text->setReadOnly(locked);
    // Number and date inputs are QLineEdits but are not in texts_, so they are locked here by
    // hand.
    for (QLineEdit *input : std::initializer_list<QLineEdit *>{
             mhCompanyCode, mhTecYearHours[0], mhTecYearHours[1], mhTecProtocolDate[0],
             mhTecProtocolDate[1], mhTecProtocolDate[2]})
        input->setReadOnly(locked);
    for (QComboBox *list : {cmbProgramHours, cmbCompOtherPayTermsWithDays, cmbBankCode})
        list->setEnabled(!locked);
    for (QRadioButton *option : obCompanyType)
        option->setEnabled(!locked);
}

// Joins the value of every snapshot input and then the three type options into one comma-separated
// string, in creation order.
QString frmCompanies::CardSnapshot() const
{
    QString snapshot;
    for (QWidget *input : snapshotInputs_) {
        // NumberInput is tested before QLineEdit because it is also a QLineEdit and would
        // otherwise be read by its shown text.
        if (auto *number = qobject_cast<shell::NumberInput *>(input)) {
            const auto value = number->Value();
            // Four decimals give one form per value, e.g. 5 gives "5.0000"; an empty number writes
            // nothing before its comma.
            snapshot += value ? QString::number(*value, 'f', 4) : QString();
        } else if (auto *text = qobject_cast<QLineEdit *>(input)) {
            snapshot += text->text();
        } else if (auto *list = qobject_cast<QComboBox *>(input)) {
            snapshot += list->currentText();
        }
        snapshot += QLatin1Char(',');
    }
    for (const QRadioButton *option : obCompanyType)
        snapshot += option->isChecked() ? QStringLiteral("-1,") : QStringLiteral("0,");
    return snapshot;
}

// --- Bank tab ------------------------------------------------------------------------------

// The list rests on its prompt entry whenever a company is shown; this line says which banks
// already hold data of the company and how to reach them.
void frmCompanies::ShowStoredBanks(const std::vector<int> &banks)
{
    QStringList names;
    for (const int code : banks) {
        // findData compares QVariants, so the code is looked up as qlonglong, the type ChosenBank
        // reads the list's data as.
        const int entry = cmbBankCode->findData(QVariant::fromValue<qlonglong>(code));
        // entry > 0 leaves out the prompt at index 0 and codes the list does not offer, for which
        // findData gives -1.
        if (entry > 0)
            names << cmbBankCode->itemText(entry);
    }
    lbStoredBanks->setVisible(!names.isEmpty());
    lbStoredBanks->setText(names.isEmpty()
                               ? QString()
                               : QStringLiteral("Υπάρχουν αποθηκευμένα στοιχεία για: ") +
                                     names.join(QStringLiteral(", ")) +
                                     QStringLiteral(". Για να τα δείτε ή να τα αλλάξετε πατήστε "
                                                    "«Διόρθωση» και επιλέξτε την Τράπεζα."));
}

int frmCompanies::ChosenBank() const
{
    // No selection gives 0, which BankChanged and cmdSave_Click treat as no bank.
    return cmbBankCode->currentIndex() < 0 ? 0 : int(cmbBankCode->currentData().toLongLong());
}

void frmCompanies::BankChanged()
{
    // While browsing the card shows the list's selection; while editing, CurrentId is 0 for a new
    // company.
    const int bank = ChosenBank();
    // The company on the card: a new one has no stored bank data yet.
    const std::int64_t company = Editing() ? CurrentId() : ListId();
    // Stays empty when no read is made or the company has no row for this bank.
    std::optional<CompanyBankRow> stored;
    try {
        // Read before the tab changes: a read that fails leaves the bank shown whole.
        if (bank != 0 && company != 0)
            stored = ReadCompanyBank(context_.AppDatabase, company, bank);
    } catch (const std::exception &error) {
        // The list goes back to the bank whose details the tab shows, so that the save writes
        // them as that bank's and never blanks over another bank's row.
        {
            // The blocker keeps the reset from running BankChanged again.
            const QSignalBlocker quiet(cmbBankCode);
            cmbBankCode->setCurrentIndex(
                cmbBankCode->findData(QVariant::fromValue<qlonglong>(mShownBank)));
        }
        // ShowException runs only when ToldBusy did not already report the error.
        if (!shell::ToldBusy(messages_, windowTitle(),
                             QStringLiteral("η επιλογή Τράπεζας δεν άλλαξε"), error))
            shell::ShowException(messages_, windowTitle(),
                                 QStringLiteral("frmCompanies_cmbBankCode_Click"), error);
        return;
    }
    // Set only after a read succeeds, so on a failure it still names the bank whose fields are
    // shown.
    mShownBank = bank;
    // Reset first, so that bank 0 leaves it false.
    mBankRowExists = false;
    const BankTabSettings settings = BankTabFor(bank);
    lbBankAccount->setText(settings.accountCaption);
    Line(QStringLiteral("tbDebitAccount"))->setMaxLength(settings.accountLimit);
    // An empty text keeps the current caption or note.
    if (settings.specialCaption)
        lbCRDBCode->setText(*settings.specialCaption);
    if (settings.specialNote)
        lbCRDBCodeInfo->setText(*settings.specialNote);
    if (settings.storeCaption)
        lbBankStore->setText(*settings.storeCaption);
    if (settings.storeNote)
        lbBankStoreInfo->setText(*settings.storeNote);
    fcBank->setVisible(settings.accountFrame);
    fcOtherInfo->setVisible(settings.otherFrame);
    // For bank 0 the four fields keep their text; only the captions and the frames' visibility
    // change.
    if (bank == 0)
        return;
    mBankRowExists = stored.has_value();
    // A bank without a stored row clears the fields, so the previous bank's text is never saved as
    // this bank's.
    const CompanyBankRow row = stored.value_or(CompanyBankRow{});
    Line(QStringLiteral("tbDebitAccount"))->setText(row.debitAccount);
    Line(QStringLiteral("tbBankResponsible"))->setText(row.responsible);
    Line(QStringLiteral("tbSpecialCode"))->setText(row.specialCode);
    Line(QStringLiteral("tbBankStore"))->setText(row.store);
}

// --- Field rules and look-ups --------------------------------------------------------------

bool frmCompanies::eventFilter(QObject *watched, QEvent *event)
{
    auto *field = qobject_cast<QLineEdit *>(watched);
    if (watched == lstCodes && event->type() == QEvent::FocusOut) {
        fraCodes->hide();
    } else if (field && field->objectName() == QLatin1String("tbCompanyKAD1")) {
        // Focus-in captures the old code; any key press unchecks a pending copy, whose note may no
        // longer match the field, and focus-out decides whether the copy box shows.
        if (event->type() == QEvent::FocusIn)
            Kad1Focused();
        else if (event->type() == QEvent::KeyPress)
            chkTransfer->setChecked(false);
        else if (event->type() == QEvent::FocusOut)
            Kad1Left();
    } else if (field && event->type() == QEvent::FocusOut && Editing()) {
        // The other fields apply their leave rules only while editing.
        FieldLeft(field);
    } else if (field && event->type() == QEvent::FocusIn) {
        // Keeps the text a field had on gaining focus for FieldLeft's CopiedWhenBlank calls.
        mTextOnFocus = field->text();
    }
    // The event is never consumed; the base class always sees it.
    return RecordWindow::eventFilter(watched, event);
}

void frmCompanies::FieldLeft(QLineEdit *field)
{
    const QString name = field->objectName();
    const auto text = [this](const char *control) { return Line(QLatin1String(control))->text(); };
    const auto set = [this](const char *control, const QString &value) {
        Line(QLatin1String(control))->setText(value);
    };
    // The text the left field had when it gained focus, passed to CopiedWhenBlank with the
    // target's text and the new source text.
    const QString before = mTextOnFocus;
    // The tax number is padded to 9 digits before the copy, so the responsible's tax number gets
    // the padded value.
    if (name == QLatin1String("tbTaxNo")) {
        set("tbTaxNo", ZeroPadDigits(text("tbTaxNo"), 9));
        set("tbResponsibleTaxNo",
            CopiedWhenBlank(text("tbResponsibleTaxNo"), text("tbTaxNo"), true, before));
    } else if (name == QLatin1String("tbResponsibleTaxNo")) {
        set("tbResponsibleTaxNo", ZeroPadDigits(text("tbResponsibleTaxNo"), 9));
    } else if (name == QLatin1String("tbIKANo")) {
        set("tbIKANo", ZeroPadDigits(text("tbIKANo"), 10));
    } else if (name == QLatin1String("tbCompanyBranch")) {
        set("tbCompanyBranch", ZeroPadDigits(text("tbCompanyBranch"), 2));
    } else if (name == QLatin1String("tbAddress")) {
        set("tbResponsibleAddress",
            CopiedWhenBlank(text("tbResponsibleAddress"), text("tbAddress"), false, before));
    } else if (name == QLatin1String("tbPhone0")) {
        set("tbResponsiblePhone0",
            CopiedWhenBlank(text("tbResponsiblePhone0"), text("tbPhone0"), false, before));
    } else if (name == QLatin1String("tbTaxOffice")) {
        set("tbResponsibleTaxOffice",
            CopiedWhenBlank(text("tbResponsibleTaxOffice"), text("tbTaxOffice"), false, before));
    } else if ((name == QLatin1String("tbCompanyIKAName") ||
                name == QLatin1String("tbCompanyIKAFathersName")) &&
               !IsCapitalLettersOnly(field->text())) {
        // No field is passed, so the field gets its focus back below instead.
        Refuse(nullptr, QStringLiteral("Προσοχή! Το πεδίο δεν μπορεί να περιέχει αριθμούς και "
                                       "ειδικούς χαρακτήρες (- , . / κλπ).\r\n\r\nΠαρακαλώ "
                                       "διορθώστε."));
        // Focus returns on the next turn of the event loop, after the focus change now under way
        // has finished.
        QTimer::singleShot(0, field, [field] { field->setFocus(); });
    }
}

void frmCompanies::Kad1Focused()
{
    // Only the first focus in an edit captures the old code, so leaving and coming back keeps the
    // original for the comparison; ClearCard and LoadCardFromRow rearm it.
    if (Editing() && mKAD1FirstFocus) {
        mOldKAD1 = Line(QStringLiteral("tbCompanyKAD1"))->text();
        mKAD1FirstFocus = false;
    }
}

void frmCompanies::Kad1Left()
{
    // Outside editing the box's visibility does not change.
    if (Editing())
        chkTransfer->setVisible(Line(QStringLiteral("tbCompanyKAD1"))->text() != mOldKAD1);
}

void frmCompanies::ShowTransferNote()
{
    lbTransfer->clear();
    lbTransfer->setVisible(chkTransfer->isChecked());
    if (chkTransfer->isChecked())
        lbTransfer->setText(
            QStringLiteral("Έχετε επιλέξει να αντιγραφεί ο νέος ΚΑΔ [") +
            Line(QStringLiteral("tbCompanyKAD1"))->text() +
            QStringLiteral("] σε όλους τους εργαζομένους όπου ο παλαιός τους ήταν [") + mOldKAD1 +
            QStringLiteral("]"));
}

void frmCompanies::picFindCodes_Click(int index)
{
    // index picks the kCodeLists entry; an index outside 0 to 3, or a card not in edit, does
    // nothing.
    if (!Editing() || index < 0 || index > 3)
        return;
    // Kept so that lstCodes_DblClick writes into the field of the list that was opened.
    mCodeListIndex = index;
    try {
        db::Recordset rows = context_.AppDatabase.Query(QLatin1String(kCodeLists[index].sql));
        // An empty table opens no list and returns before the old items are cleared.
        if (rows.IsEmpty())
            return;
        lstCodes->clear();
        if (index == 3) {
            // A heading, not a code: it cannot be chosen.
            auto *heading = new QListWidgetItem(
                QStringLiteral("Κωδικός : Κοινότητα - Δήμος - Περιφερειακή Ενότητα"), lstCodes);
            heading->setFlags(Qt::NoItemFlags);
        }
        // Column 1 is shown, and column 0 is kept in Qt::UserRole as the value written on choice.
        for (; !rows.Eof(); rows.MoveNext()) {
            auto *item = new QListWidgetItem(rows.Field(1).toString(), lstCodes);
            item->setData(Qt::UserRole, rows.Field(0).toString());
        }
        fraCodes->show();
        fraCodes->raise();
        // The list must hold focus for its focus-out to close the frame.
        lstCodes->setFocus();
    } catch (const std::exception &error) {
        shell::ShowException(messages_, windowTitle(),
                             QStringLiteral("frmCompanies_picFindCodes_Click"), error);
    }
}

void frmCompanies::lstCodes_DblClick(int row)
{
    QListWidgetItem *item = lstCodes->item(row);
    // A row past the list gives no item, and the heading is not enabled; neither writes a code.
    if (!item || !(item->flags() & Qt::ItemIsEnabled))
        return;
    // mCodeListIndex still names the list last opened by picFindCodes_Click.
    Line(QLatin1String(kCodeLists[mCodeListIndex].field))
        ->setText(item->data(Qt::UserRole).toString());
    lstCodes->clear();
    fraCodes->hide();
}

// --- Save and delete -----------------------------------------------------------------------

QString frmCompanies::PersonDetails(int index) const
{
    // Packs the seven parts in the order LoadPersonDetails reads them; an empty hours input packs
    // as empty text.
    const auto hours = mhTecYearHours[index]->Value();
    return PackDetails({Line(Indexed("tbTecLastname", index))->text(),
                        Line(Indexed("tbTecFirstname", index))->text(),
                        Line(Indexed("tbTecTaxno", index))->text(),
                        hours ? ValueText(db::Value(*hours)) : QString(),
                        Line(Indexed("tbTecProtocol", index))->text(),
                        DetailDateText(mhTecProtocolDate[index]->Date()),
                        Line(Indexed("tbTecTimetable", index))->text()});
}

RowValues frmCompanies::CompanyValues() const
{
    // Column and value pairs for WriteRow: kTextColumns in order, then the columns derived from
    // other inputs.
    RowValues values;
    for (const auto &[column, control] : kTextColumns) {
        const QString name = QLatin1String(column);
        if (name == QLatin1String("TEAIGENo") && context_.SysIsPrivateSchool) {
            // Hidden for a private school: blank for a new company, kept for a stored one.
            if (CurrentId() == 0)
                values.emplace_back(name, QStringLiteral(" "));
            continue;
        }
        values.emplace_back(name, LiteralText(Line(QLatin1String(control))->text()));
    }
    // Last name, one space, first name; for example "A" and "B" give "A B", and two empty fields
    // give a single space.
    const auto name = [this](int index) {
        return Line(Indexed("tbTecLastname", index))->text() + QLatin1Char(' ') +
               Line(Indexed("tbTecFirstname", index))->text();
    };
    values.emplace_back(QStringLiteral("TecName"), LiteralText(name(0)));
    values.emplace_back(QStringLiteral("TecWorkingHours"),
                        LiteralText(Line(QStringLiteral("tbTecTimetable_0"))->text()));
    values.emplace_back(QStringLiteral("DoctorName"), LiteralText(name(1)));
    values.emplace_back(QStringLiteral("DoctorWorkingHours"),
                        LiteralText(Line(QStringLiteral("tbTecTimetable_1"))->text()));
    values.emplace_back(QStringLiteral("ProgramHours"),
                        db::YesNo(cmbProgramHours->currentIndex() == 1));
    values.emplace_back(QStringLiteral("CompOtherPayTermsWithDays"),
                        db::YesNo(cmbCompOtherPayTermsWithDays->currentIndex() == 1));
    const int type = companyType_->checkedId();
    // No option checked stores NULL, which LoadCardFromRow reads back as no option.
    values.emplace_back(QStringLiteral("CompanyType"), type < 0 ? db::Value() : db::Value(type));
    values.emplace_back(QStringLiteral("CompanyCode"),
                        qlonglong(mhCompanyCode->Value().value_or(0)));
    values.emplace_back(QStringLiteral("TechnicianDetails"), LiteralText(PersonDetails(0)));
    values.emplace_back(QStringLiteral("DoctorDetails"), LiteralText(PersonDetails(1)));
    // The two parts LoadCardFromRow unpacks from ProtocolDetails: the E4 protocol number and its
    // date.
    values.emplace_back(QStringLiteral("ProtocolDetails"),
                        LiteralText(PackDetails({Line(Indexed("tbTecProtocol", 2))->text(),
                                                 DetailDateText(mhTecProtocolDate[2]->Date())})));
    return values;
}

void frmCompanies::cmdSave_Click()
{
    if (!Editing() || !SaveAllowed())
        return;
    // An unchanged card leaves edit without writing.
    if (CardUnchanged())
        return LeaveUnchanged();
    const double code = mhCompanyCode->Value().value_or(0);
    // An empty code counts as 0 and is refused like 0.
    if (code == 0)
        return Refuse(mhCompanyCode,
                      QStringLiteral("Λανθασμένος Κωδικός Εταιρίας! Παρακαλώ διορθώστε ..."));
    QLineEdit *name = Line(QStringLiteral("tbCompany"));
    // A name of blanks only counts as empty.
    if (TrimBlanks(name->text()).isEmpty())
        return Refuse(name, QStringLiteral("Λανθασμένο Όνομα Εταιρίας! Παρακαλώ διορθώστε ..."));
    db::Database &database = context_.AppDatabase;
    const QString codeTaken = QStringLiteral("Ο Κωδικός Εταιρίας υπάρχει! Παρακαλώ διορθώστε ...");
    try {
        // Checked here for an early message; a code taken between this check and the save is
        // caught by the db::Error handler below.
        if (CompanyCodeTaken(database, code, CurrentId()))
            return Refuse(mhCompanyCode, codeTaken);
    } catch (const std::exception &error) {
        return SaveFailed(kSaveLocation, error);
    }

    // The questions come before the transaction, so that no lock waits for an answer.
    CompanySave save;
    save.id = CurrentId();
    // The contract questions are asked only for a stored company.
    if (save.id != 0) {
        const bool withDays = cmbCompOtherPayTermsWithDays->currentIndex() == 1;
        // Asked only when the option differs from the stored value; a No still saves the company
        // but leaves its contracts as they were.
        if (withDays != mOldPayTermsWithDays &&
            messages_.Question(windowTitle(),
                               QStringLiteral("Προσοχή! Αλλάξατε την ¨Ενημέρωση Δώρων/Αδειών¨."
                                              "\r\n\r\n") +
                                   kContractsQuestion))
            save.payTermsWithDays = withDays;
        const QString kad1 = Line(QStringLiteral("tbCompanyKAD1"))->text();
        // The copy pairs the code captured on KAD I's first focus with the current text.
        if (chkTransfer->isChecked() &&
            messages_.Question(windowTitle(), lbTransfer->text() + QStringLiteral("\r\n\r\n") +
                                                  kContractsQuestion))
            save.kad1Copy = std::make_pair(mOldKAD1, kad1);
    }
    // Bank 0 writes no bank row.
    if (ChosenBank() != 0)
        save.bank = CompanyBankRow{ChosenBank(), Line(QStringLiteral("tbDebitAccount"))->text(),
                                   Line(QStringLiteral("tbBankResponsible"))->text(),
                                   Line(QStringLiteral("tbSpecialCode"))->text(),
                                   Line(QStringLiteral("tbBankStore"))->text()};
    save.company = CompanyValues();
    // The name as typed goes to the status panel; the context keeps its LiteralText form.
    const QString typedName = name->text();
    try {
        shell::WaitCursor wait;
        const auto id = SaveCompany(database, save);
        if (!id)
            return SaveFoundRowGone(kCompanyGone);
        ShowSaved(*id);
        // Saving the company the session works in updates the context's name and the status panel
        // at once.
        if (*id == context_.CurrentCompanyId) {
            context_.CurrentCompanyName = LiteralText(typedName);
            if (mdi_)
                mdi_->SetPanelText(shell::kCompanyPanel, typedName);
        }
    } catch (const db::Error &error) {
        // A code taken by another company during the save gets the same refusal as the earlier
        // check.
        if (IsUniqueViolation(error, QStringLiteral("Companies.CompanyCode")))
            return Refuse(mhCompanyCode, codeTaken);
        SaveFailed(kSaveLocation, error);
    } catch (const std::exception &error) {
        SaveFailed(kSaveLocation, error);
    }
}

// True when no other workstation has the company as its company, or when the supervisor code
// releases those stations; false when the user declines, cancels the code or gives a wrong one.
bool frmCompanies::CompanyFreeOfStations(std::int64_t id)
{
    // Another running copy works on the company: its workstation row names it as its company.
    std::vector<shell::StationInUse> stations;
    // Only stations whose company is the one being deleted are kept.
    for (const shell::StationInUse &station :
         shell::StationsInUse(context_.AppDatabase, context_.StationCode))
        if (station.companyId == id)
            stations.push_back(station);
    if (stations.empty())
        return true;
    const QString company = dDs().Field(QStringLiteral("Company")).toString().trimmed();
    if (!messages_.DangerQuestion(
            windowTitle(),
            QStringLiteral("Δεν μπορείτε να διαγράψετε την Εταιρία \"") + company +
                QStringLiteral("\"! Χρησιμοποιείται στους σταθμούς εργασίας:\n") +
                shell::StationsInUseText(stations) +
                QStringLiteral("\n\nΑν κάποιος από αυτούς τερματίστηκε χωρίς να κλείσει την "
                               "εφαρμογή (π.χ. διακοπή ρεύματος), μπορείτε να τον αποδεσμεύσετε "
                               "με τον Κωδικό Ασφαλείας του Supervisor.\n\nΘέλετε να "
                               "αποδεσμεύσετε τους σταθμούς εργασίας;")))
        return false;
    // No value means the user cancelled the prompt.
    const std::optional<QString> code = shell::AskSupervisorCode(
        messages_, this, windowTitle(), QStringLiteral("Κωδικός Ασφαλείας του Supervisor:"));
    if (!code)
        return false;
    // A wrong code releases nothing and keeps the company.
    if (!shell::ClearStationsInUse(context_.AppDatabase, stations, context_.CodeChecks, *code)) {
        messages_.Error(windowTitle(), QStringLiteral("Λανθασμένος κωδικός"));
        return false;
    }
    return true;
}

void frmCompanies::cmdDelete_Click()
{
    // Deletes only while browsing, with a selected row and delete permission.
    if (Editing() || !Allowed(kDeleteLetter) || dDs().IsEmpty())
        return;
    const std::int64_t id = ListId();
    // The company the session works in cannot be deleted.
    if (id == context_.CurrentCompanyId) {
        messages_.Warning(windowTitle(), QStringLiteral("Δεν μπορείτε να διαγράψετε την Εταιρία! "
                                                        "Χρησιμοποιείται από άλλο Χρήστη!"));
        return;
    }
    const QString hasEmployees =
        QStringLiteral("Δεν μπορείτε να διαγράψετε την Εταιρία γιατί έχει καταχωρημένους "
                       "Εργαζόμενους ή Συμβάσεις Εργαζομένων.");
    try {
        if (!CompanyFreeOfStations(id))
            return;
        // Checked before the confirmation so no one is asked about a delete that cannot happen;
        // DeleteCompany checks again inside its transaction.
        if (CompanyHasEmployees(context_.AppDatabase, id)) {
            messages_.Warning(windowTitle(), hasEmployees);
            return;
        }
    } catch (const std::exception &error) {
        return DeleteFailed(QStringLiteral("Διαγραφή Εταιρίας"), error);
    }
    if (!messages_.DangerQuestion(windowTitle(),
                                  QStringLiteral("Προσοχή! Η διαγραφή του στοιχείου είναι μόνιμη. "
                                                 "Είσαστε σίγουροι για την διαγραφή;")))
        return;
    try {
        shell::WaitCursor wait;
        // DeleteCompany's own check can still refuse when links appeared after the check above.
        if (DeleteCompany(context_.AppDatabase, id) == CompanyDeletion::HasEmployees) {
            messages_.Warning(windowTitle(), hasEmployees);
            return;
        }
        ShowDeleted();
    } catch (const std::exception &error) {
        DeleteFailed(QStringLiteral("Διαγραφή Εταιρίας"), error);
    }
}

} // namespace organisation
