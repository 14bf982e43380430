/*
 * Tests the companies window with Google Test. Pure functions from company_fields are checked
 * first: packing and unpacking '#'-separated detail values, the bank tab's settings per bank code,
 * and which characters the debit account accepts. The window is then driven through the
 * OrganisationTest fixture, which opens it from the main menu, clicks buttons by object name,
 * types into inputs and queues answers for message boxes. SetUp seeds company 2 with four contract
 * rows and two bank rows, so each test can read back with SQL which rows a save or delete touched.
 * Each test also compares the message texts the window showed.
 */
#include "organisation/companies_window.h"
#include "organisation/company_fields.h"
#include "organisation_fixture.h"
#include "schema/tables/security_code.h"
#include "shell/context/working_context.h"
#include "shell/controls/date_box.h"
#include "shell/controls/locale_inputs.h"
#include "shell/controls/record_list.h"
#include "shell/stations/station_row.h"
#include "testing/window_grab.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

namespace {

using organisation::frmCompanies;

// Opening the window disables this menu entry, which the first window test checks.
const QString kCompaniesEntry = QStringLiteral("mnuCompanies_0");

// --- Pure rules ----------------------------------------------------------------------------

struct UnpackCase {
    // A null pointer stands for a null db::Value, unlike an empty or blank string.
    const char *stored; // nullptr: no value
    int count;
    QStringList parts;
};

// Each stored value ends with '#'. Parts beyond the count asked for are dropped, a short value is
// padded with empty strings, and a blank or null value gives all empty parts. Packing writes each
// part followed by '#', so seven empty parts give seven '#' characters.
TEST(CompanyDetails, PackedValuesUnpackByPosition)
{
    const QStringList seven = {QStringLiteral("A"), QStringLiteral("B"),
                               QStringLiteral("C"), QStringLiteral("10"),
                               QStringLiteral("D"), QStringLiteral("31/12/2024"),
                               QStringLiteral("E")};
    // Seven empty strings: the expected result for every value with no parts.
    const QStringList empty7(7);
    const UnpackCase cases[] = {
        {"#######", 7, empty7},
        {"A#B#C#10#D#31/12/2024#E#", 7, seven},
        {"A#B#C#10#D#31/12/2024#E#X#Y#", 7, seven},
        {"A#B#", 7, {QStringLiteral("A"), QStringLiteral("B"), {}, {}, {}, {}, {}}},
        {"   ", 7, empty7},
        {nullptr, 7, empty7},
        {"Π-12#1/2/2020#", 2, {QStringLiteral("Π-12"), QStringLiteral("1/2/2020")}},
    };
    for (const UnpackCase &c : cases) {
        const db::Value stored = c.stored ? db::Value(QString::fromUtf8(c.stored)) : db::Value();
        EXPECT_EQ(organisation::UnpackDetails(stored, c.count), c.parts) << c.stored;
    }
    EXPECT_EQ(organisation::PackDetails(seven), QStringLiteral("A#B#C#10#D#31/12/2024#E#"));
    EXPECT_EQ(organisation::PackDetails(empty7), QStringLiteral("#######"));
    EXPECT_EQ(organisation::DetailDateText(QDate(2024, 12, 31)), QStringLiteral("31/12/2024"));
    EXPECT_EQ(organisation::DetailDateText(std::nullopt), QString());
    EXPECT_EQ(organisation::DetailDate(QStringLiteral("31/12/2024")), QDate(2024, 12, 31));
}

// Codes 3 and 5 are the only ones here with the IBAN caption and a limit of 27. Code 0 shows
// neither frame, and codes 0 and 7 have no special caption. The store caption is compared only
// when a special caption is expected.
TEST(CompanyBankTab, EveryBankCodeHasItsFramesCaptionsAndLimit)
{
    struct Case {
        int code;
        bool accountFrame, otherFrame;
        const char *account;
        int limit;
        const char *special; // nullptr: unchanged
        const char *store;
    };
    const Case cases[] = {
        {0, false, false, "Αρ. Λογαριασμού Χρέωσης", 20, nullptr, nullptr},
        {1, true, false, "Αρ. Λογαριασμού Χρέωσης", 20, "Ειδικός Κωδικός", "Κατάστημα Παραλαβής"},
        {2, true, true, "Αρ. Λογαριασμού Χρέωσης", 20, "Ειδικός Κωδικός", "Κατάστημα Παραλαβής"},
        {3, true, true, "Αρ. Λογαριασμού Χρέωσης ΙΒΑΝ", 27, "Κωδικός Πελάτη/Συμβολαίου",
         "Κατάστημα Παραλαβής"},
        {4, false, true, "Αρ. Λογαριασμού Χρέωσης", 20, "Ειδικός Κωδικός", "Κατάστημα Παραλαβής"},
        {5, true, true, "Αρ. Λογαριασμού Χρέωσης ΙΒΑΝ", 27, "Κωδ. Πελάτη - CPAYID",
         "Κωδικός - ΚΧΠ"},
        {6, false, true, "Αρ. Λογαριασμού Χρέωσης", 20, "Κωδικός Πελάτη", "Κωδικός Καταστήματος"},
        {7, true, false, "Αρ. Λογαριασμού Χρέωσης", 20, nullptr, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        const organisation::BankTabSettings settings = organisation::BankTabFor(c.code);
        EXPECT_EQ(settings.accountFrame, c.accountFrame);
        EXPECT_EQ(settings.otherFrame, c.otherFrame);
        EXPECT_EQ(settings.accountCaption, QString::fromUtf8(c.account));
        EXPECT_EQ(settings.accountLimit, c.limit);
        EXPECT_EQ(settings.specialCaption.has_value(), c.special != nullptr);
        EXPECT_EQ(settings.storeNote.has_value(), c.store != nullptr);
        if (c.special) {
            EXPECT_EQ(*settings.specialCaption, QString::fromUtf8(c.special));
            EXPECT_EQ(*settings.storeCaption, QString::fromUtf8(c.store));
        }
    }
}

// Digits pass for every bank tested. Letters, Greek ones included, pass only for banks 3 and 5.
// Space, '-' and '.' are refused for every bank tested.
TEST(CompanyBankTab, TheDebitAccountTakesDigitsAndForTwoBanksLetters)
{
    struct Case {
        char16_t character;
        int bank;
        bool accepted;
    };
    const Case cases[] = {{u'7', 2, true},  {u'7', 7, true},  {u'A', 2, false}, {u'A', 7, false},
                          {u'A', 3, true},  {u'z', 5, true},  {u'Ω', 5, true},  {u' ', 3, false},
                          {u' ', 2, false}, {u' ', 7, false}, {u' ', 5, false}, {u'-', 3, false},
                          {u'.', 5, false}, {u'0', 0, true}};
    for (const Case &c : cases)
        EXPECT_EQ(organisation::DebitAccountAccepts(QChar(c.character), c.bank), c.accepted)
            << int(c.character) << " bank " << c.bank;
}

// --- The window ----------------------------------------------------------------------------

class CompaniesTest : public orgtest::OrganisationTest {
protected:
    // CompanyCode is set equal to Id for every company, so company 2 holds code 2, which the save
    // cases rely on. Contracts 1 to 3 belong to company 2: 1 and 2 carry KAD 8010, 2 has relation
    // type 3, and 3 carries 9999. Contract 4 belongs to company 1 and shows that changes stay
    // within one company. Company 2 gets bank rows for codes 5 and 7; bank 7's special code and
    // store are a single blank.
    void SetUp() override
    {
        OrganisationTest::SetUp();
        // Company 2 with contracts: two of code 8010 (one freelance), one of 9999.
        db().ExecuteScript(QStringLiteral(
            "UPDATE Companies SET CompanyCode = Id, CompOtherPayTermsWithDays = 0, "
            " CompanyKAD1 = '8010';"
            "INSERT INTO TeachersRelations (Id, CompanyId, RelationType, TKAD, "
            " ComputeOtherPayTermsWithDays) VALUES (1, 2, 0, '8010', 0), (2, 2, 3, '8010', 0),"
            " (3, 2, 1, '9999', 0), (4, 1, 0, '8010', 0);"
            "INSERT INTO CompanyBank (CompanyId, BankCode, DebitAccount, BankResponsible, "
            " SpecialCode, BankStore) VALUES (2, 5, 'GR16011012500000000123', 'Παπάς Γ', "
            " 'CP1', 'K1'), (2, 7, '12345678', 'Παπάς Γ', ' ', ' ');"));
    }
    frmCompanies *OpenCompanies()
    {
        // qobject_cast gives nullptr when the child window is not a frmCompanies, which each test
        // checks with ASSERT_NE.
        companies = qobject_cast<frmCompanies *>(
            OpenFromMenu(kCompaniesEntry, QStringLiteral("frmCompanies")));
        return companies;
    }
    // Moves the list to the company and then clicks edit; the window must already be open through
    // OpenCompanies.
    void EditCompany(std::int64_t id)
    {
        ASSERT_TRUE(companies->dDs().FindByKey(QStringLiteral("Id"), id));
        Click(companies, QStringLiteral("cmdEdit"));
        ASSERT_TRUE(companies->Editing());
    }
    QLineEdit *Line(const QString &name) { return Get<QLineEdit>(companies, name); }
    QComboBox *Combo(const QString &name) { return Get<QComboBox>(companies, name); }
    void ChooseBank(int code)
    {
        QComboBox *banks = Combo(QStringLiteral("cmbBankCode"));
        // Each entry's data holds the bank code; a code not listed makes findData return -1, which
        // leaves no entry selected.
        banks->setCurrentIndex(banks->findData(qlonglong(code)));
    }
    // After SetUp, ComputeOtherPayTermsWithDays gives "0 0 0 0", one value per contract in Id
    // order. The column name is pasted into the SQL, so only the test's own names go here.
    QString Contracts(const QString &column)
    {
        QStringList values;
        for (db::Recordset rs = db().Query(
                 QStringLiteral("SELECT %1 FROM TeachersRelations ORDER BY Id").arg(column));
             !rs.Eof(); rs.MoveNext())
            values << rs.Field(0).toString();
        return values.join(QLatin1Char(' '));
    }
    // Each row becomes "company/bank/account/responsible", so after SetUp this reads
    // "2/5/GR16011012500000000123/Παπάς Γ 2/7/12345678/Παπάς Γ".
    QString BankRows()
    {
        QStringList rows;
        for (db::Recordset rs = db().Query(QStringLiteral(
                 "SELECT CompanyId, BankCode, DebitAccount, BankResponsible FROM CompanyBank "
                 "ORDER BY CompanyId, BankCode"));
             !rs.Eof(); rs.MoveNext())
            rows << QStringLiteral("%1/%2/%3/%4")
                        .arg(rs.Field(0).toString(), rs.Field(1).toString(), rs.Field(2).toString(),
                             rs.Field(3).toString());
        return rows.join(QLatin1Char(' '));
    }

    frmCompanies *companies = nullptr;
};

// Each packed column fills inputs of one suffix: the technician's values go to _0 (its fourth
// part, 10, becomes the year hours), DoctorDetails to _1 and ProtocolDetails to _2. A ProgramHours
// of -1 shows the combo's yes entry. Empty parts give empty text and no number.
TEST_F(CompaniesTest, TheEntryIsEnabledAndTheCardShowsTheStoredCompany)
{
    db().Execute(
        QStringLiteral("UPDATE Companies SET TechnicianDetails = "
                       "'A#B#C#10#D#31/12/2024#E#', DoctorDetails = '#######', "
                       "ProtocolDetails = 'Π-7#1/2/2020#', ProgramHours = -1 WHERE Id = 2"));
    OpenMain();
    EXPECT_TRUE(mdi->MenuEntry(kCompaniesEntry)->isEnabled());
    ASSERT_NE(OpenCompanies(), nullptr);
    EXPECT_FALSE(mdi->MenuEntry(kCompaniesEntry)->isEnabled());
    ASSERT_TRUE(companies->dDs().FindByKey(QStringLiteral("Id"), 2));

    EXPECT_EQ(Line(QStringLiteral("tbCompany"))->text(), QStringLiteral("Βήτα Γλώσσες"));
    EXPECT_EQ(Get<shell::NumberInput>(companies, QStringLiteral("mhCompanyCode"))->Value(), 2.0);
    const std::pair<const char *, const char *> technician[] = {
        {"tbTecLastname_0", "A"},  {"tbTecFirstname_0", "B"}, {"tbTecTaxno_0", "C"},
        {"tbTecProtocol_0", "D"},  {"tbTecTimetable_0", "E"}, {"tbTecLastname_1", ""},
        {"tbTecProtocol_2", "Π-7"}};
    for (const auto &[name, text] : technician)
        EXPECT_EQ(Line(QLatin1String(name))->text(), QString::fromUtf8(text)) << name;
    EXPECT_EQ(Get<shell::NumberInput>(companies, QStringLiteral("mhTecYearHours_0"))->Value(),
              10.0);
    EXPECT_FALSE(Get<shell::NumberInput>(companies, QStringLiteral("mhTecYearHours_1"))->Value());
    EXPECT_EQ(Get<shell::DateBox>(companies, QStringLiteral("mhTecProtocolDate_0"))->Date(),
              QDate(2024, 12, 31));
    EXPECT_EQ(Get<shell::DateBox>(companies, QStringLiteral("mhTecProtocolDate_2"))->Date(),
              QDate(2020, 2, 1));
    EXPECT_EQ(Combo(QStringLiteral("cmbProgramHours"))->currentText(), QStringLiteral("Ναι"));
    EXPECT_TRUE(Get<QRadioButton>(companies, QStringLiteral("obCompanyType_2"))->isChecked());
    // Browse mode never shows stored bank data.
    EXPECT_EQ(Combo(QStringLiteral("cmbBankCode"))->currentIndex(), 0);
    EXPECT_TRUE(Get<QWidget>(companies, QStringLiteral("fcBank"))->isHidden());
}

// Typing '#' is dropped, so a typed value cannot add a part to the packed column it is stored in.
TEST_F(CompaniesTest, ThePackedInputsRefuseTheirSeparator)
{
    ASSERT_NE(OpenCompanies(), nullptr);
    Click(companies, QStringLiteral("cmdNew"));
    for (const char *name : {"tbTecLastname_0", "tbTecTimetable_1", "tbTecProtocol_2"}) {
        QLineEdit *input = Line(QLatin1String(name));
        input->setFocus();
        QTest::keyClicks(input, QStringLiteral("A#B"));
        EXPECT_EQ(input->text(), QStringLiteral("AB")) << name;
    }
}

// One field's leave rule: typed goes into field, and target is the field whose text is set to
// before and then checked against after.
struct LeaveCase {
    const char *field;
    const char *typed;
    const char *target; // the field checked after leaving
    const char *before; // its text before
    const char *after;
    const char *message; // "" for none
};

class CompanyLeaveRuleTest : public CompaniesTest,
                             public ::testing::WithParamInterface<LeaveCase> {};

// The target's starting text is set before typing, so a copy rule sees it. processEvents lets
// queued leave handling run. When a warning is expected, focus stays on the field with the typed
// text kept.
TEST_P(CompanyLeaveRuleTest, LeavingAFieldZeroFillsCopiesOrWarns)
{
    const LeaveCase c = GetParam();
    ASSERT_NE(OpenCompanies(), nullptr);
    EditCompany(2);
    if (*c.target)
        Line(QLatin1String(c.target))->setText(QString::fromUtf8(c.before));
    Type(companies, QLatin1String(c.field), QString::fromUtf8(c.typed));
    QApplication::processEvents();
    if (*c.target) {
        EXPECT_EQ(Line(QLatin1String(c.target))->text(), QString::fromUtf8(c.after));
    }
    const QString message = QString::fromUtf8(c.message);
    EXPECT_EQ(MessageTexts(), message.isEmpty() ? QStringList() : QStringList{message});
    if (!message.isEmpty()) {
        EXPECT_TRUE(Line(QLatin1String(c.field))->hasFocus());
        EXPECT_EQ(Line(QLatin1String(c.field))->text(), QString::fromUtf8(c.typed));
    }
}

const char *const kLettersOnly = "Προσοχή! Το πεδίο δεν μπορεί να περιέχει αριθμούς και ειδικούς "
                                 "χαρακτήρες (- , . / κλπ).\r\n\r\nΠαρακαλώ διορθώστε.";

// Branch, IKA and tax numbers are zero-filled to 2, 10 and 9 digits; "12-34" becomes "000012034",
// with the dash turned into a zero. A company value is copied to the responsible person's field
// only when that field is blank, or for the tax number all zeros. Names holding digits or
// punctuation warn, while letters and spaces pass.
INSTANTIATE_TEST_SUITE_P(
    Fields, CompanyLeaveRuleTest,
    ::testing::Values(
        LeaveCase{"tbCompanyBranch", "5", "tbCompanyBranch", "", "05", ""},
        LeaveCase{"tbIKANo", "123", "tbIKANo", "", "0000000123", ""},
        LeaveCase{"tbTaxNo", "12-34", "tbTaxNo", "", "000012034", ""},
        LeaveCase{"tbTaxNo", "", "tbResponsibleTaxNo", " ", "000000000", ""},
        LeaveCase{"tbTaxNo", "94014201", "tbResponsibleTaxNo", "000000000", "094014201", ""},
        LeaveCase{"tbTaxNo", "94014201", "tbResponsibleTaxNo", "011111111", "011111111", ""},
        LeaveCase{"tbResponsibleTaxNo", "77", "tbResponsibleTaxNo", "", "000000077", ""},
        LeaveCase{"tbAddress", "Οδός 1", "tbResponsibleAddress", "  ", "Οδός 1", ""},
        LeaveCase{"tbAddress", "Οδός 1", "tbResponsibleAddress", "Άλλη", "Άλλη", ""},
        LeaveCase{"tbPhone0", "2101234567", "tbResponsiblePhone0", "", "2101234567", ""},
        LeaveCase{"tbTaxOffice", "Α' Αθηνών", "tbResponsibleTaxOffice", "", "Α' Αθηνών", ""},
        LeaveCase{"tbCompanyIKAName", "Α.Β", "", "", "", kLettersOnly},
        LeaveCase{"tbCompanyIKAFathersName", "Γιώργος 2", "", "", "", kLettersOnly},
        LeaveCase{"tbCompanyIKAName", "άλφα Βήτα", "", "", "", ""}));

// The corrected value replaces the copy because the copy still equals the first value. Once the
// person's field differs, retyping the company value leaves it alone. The tax number is copied
// zero-filled, so "99999999" arrives as "099999999".
TEST_F(CompaniesTest, ACorrectedCompanyValueReachesTheResponsiblePersonsCopyOfIt)
{
    ASSERT_NE(OpenCompanies(), nullptr);
    EditCompany(2);
    const struct {
        const char *field, *responsible, *first, *corrected, *copied;
    } cases[] = {
        {"tbAddress", "tbResponsibleAddress", "Οδός 1", "Οδός 12", "Οδός 12"},
        {"tbPhone0", "tbResponsiblePhone0", "2101234567", "2107654321", "2107654321"},
        {"tbTaxOffice", "tbResponsibleTaxOffice", "Α' Αθηνών", "Β' Αθηνών", "Β' Αθηνών"},
        {"tbTaxNo", "tbResponsibleTaxNo", "94014201", "99999999", "099999999"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.field);
        Line(QLatin1String(c.field))->clear();
        Line(QLatin1String(c.responsible))->clear();
        Type(companies, QLatin1String(c.field), QString::fromUtf8(c.first));
        Type(companies, QLatin1String(c.field), QString::fromUtf8(c.corrected));
        EXPECT_EQ(Line(QLatin1String(c.responsible))->text(), QString::fromUtf8(c.copied));
        // The person's own value, typed over the copy, is never overwritten.
        Line(QLatin1String(c.responsible))->setText(QStringLiteral("Δική του"));
        Type(companies, QLatin1String(c.field), QString::fromUtf8(c.first));
        EXPECT_EQ(Line(QLatin1String(c.responsible))->text(), QStringLiteral("Δική του"));
    }
    EXPECT_EQ(MessageTexts(), QStringList());
}

// Company 2 has stored rows for banks 5 and 7, so the label names both banks and points to the
// edit button. Company 1 has none, and the label is hidden. processEvents lets the card's update
// run before the label is read.
TEST_F(CompaniesTest, TheBankTabNamesTheBanksThatHoldStoredData)
{
    ASSERT_NE(OpenCompanies(), nullptr);
    auto *stored = Get<QLabel>(companies, QStringLiteral("lbStoredBanks"));
    ASSERT_TRUE(companies->dDs().FindByKey(QStringLiteral("Id"), 2));
    QApplication::processEvents();
    // The list rests on its prompt entry, as the card always shows it in browse mode.
    EXPECT_EQ(Combo(QStringLiteral("cmbBankCode"))->currentIndex(), 0);
    EXPECT_FALSE(stored->isHidden());
    EXPECT_TRUE(stored->text().contains(QStringLiteral("Alpha Bank, Εθνική Τράπεζα της Ελλάδος")))
        << stored->text().toStdString();
    EXPECT_TRUE(stored->text().contains(QStringLiteral("«Διόρθωση»")));
    ASSERT_TRUE(companies->dDs().FindByKey(QStringLiteral("Id"), 1));
    QApplication::processEvents();
    EXPECT_TRUE(stored->isHidden());
}

// Bank 7 keeps only digits, bank 3 keeps letters and digits but drops blanks and dashes, and bank
// 2 keeps only digits.
TEST_F(CompaniesTest, TheDebitAccountFollowsTheChosenBank)
{
    ASSERT_NE(OpenCompanies(), nullptr);
    EditCompany(2);
    QLineEdit *account = Line(QStringLiteral("tbDebitAccount"));
    const std::tuple<int, const char *, const char *> cases[] = {
        {7, "12 AB-34", "1234"}, {3, "GR12 AB-34", "GR12AB34"}, {2, "9a9", "99"}};
    for (const auto &[bank, typed, kept] : cases) {
        ChooseBank(bank);
        account->clear();
        account->setFocus();
        QTest::keyClicks(account, QString::fromUtf8(typed));
        EXPECT_EQ(account->text(), QString::fromUtf8(kept)) << bank;
    }
}

// Bank 5 loads company 2's stored row and widens the account to 27 characters. Bank 3 has no row,
// so the account is empty. Bank 7 shows only the account frame with a limit of 20, and choosing 0
// hides that frame but leaves bank 7's account text in place.
TEST_F(CompaniesTest, ChoosingABankShowsItsFramesAndStoredRow)
{
    ASSERT_NE(OpenCompanies(), nullptr);
    EditCompany(2);
    auto *accountFrame = Get<QGroupBox>(companies, QStringLiteral("fcBank"));
    auto *otherFrame = Get<QGroupBox>(companies, QStringLiteral("fcOtherInfo"));
    ChooseBank(5);
    EXPECT_FALSE(accountFrame->isHidden());
    EXPECT_FALSE(otherFrame->isHidden());
    EXPECT_EQ(Get<QLabel>(companies, QStringLiteral("lbBankAccount"))->text(),
              QStringLiteral("Αρ. Λογαριασμού Χρέωσης ΙΒΑΝ"));
    EXPECT_EQ(Get<QLabel>(companies, QStringLiteral("lbCRDBCode"))->text(),
              QStringLiteral("Κωδ. Πελάτη - CPAYID"));
    EXPECT_EQ(Line(QStringLiteral("tbDebitAccount"))->maxLength(), 27);
    EXPECT_EQ(Line(QStringLiteral("tbDebitAccount"))->text(),
              QStringLiteral("GR16011012500000000123"));
    EXPECT_TRUE(companies->BankRowExists());
    ChooseBank(3);
    EXPECT_FALSE(companies->BankRowExists());
    EXPECT_EQ(Line(QStringLiteral("tbDebitAccount"))->text(), QString());
    ChooseBank(7);
    EXPECT_FALSE(accountFrame->isHidden());
    EXPECT_TRUE(otherFrame->isHidden());
    EXPECT_EQ(Line(QStringLiteral("tbDebitAccount"))->maxLength(), 20);
    ChooseBank(0);
    EXPECT_TRUE(accountFrame->isHidden());
    EXPECT_EQ(Line(QStringLiteral("tbDebitAccount"))->text(), QStringLiteral("12345678"));
}

// --- Save ----------------------------------------------------------------------------------

struct CompanySaveCase {
    // One save attempt: edit names the company to open, or 0 for a new one; an empty message
    // expects no message box, and an empty focus expects the save to finish.
    const char *name;
    std::int64_t edit; // the company edited; 0 for a new one
    const char *code;  // typed into the code; nullptr leaves it
    const char *company;
    const char *message;
    const char *focus;
};

class CompanySaveTest : public CompaniesTest,
                        public ::testing::WithParamInterface<CompanySaveCase> {};

// CountWrites starts counting writes to Companies just before the save, so a refused save can be
// shown to write nothing and to stay in edit mode.
TEST_P(CompanySaveTest, RefusesTheCodeBeforeTheNameAndAnotherCompanysCode)
{
    const CompanySaveCase c = GetParam();
    ASSERT_NE(OpenCompanies(), nullptr);
    if (c.edit)
        EditCompany(c.edit);
    else
        Click(companies, QStringLiteral("cmdNew"));
    if (c.code)
        Type(companies, QStringLiteral("mhCompanyCode"), QString::fromUtf8(c.code));
    if (c.company)
        Type(companies, QStringLiteral("tbCompany"), QString::fromUtf8(c.company));
    CountWrites(QStringLiteral("Companies"));
    Click(companies, QStringLiteral("cmdSave"));
    const QString message = QString::fromUtf8(c.message);
    EXPECT_EQ(MessageTexts(), message.isEmpty() ? QStringList() : QStringList{message})
        << answers.Transcript().toStdString();
    if (*c.focus) {
        EXPECT_TRUE(Get<QWidget>(companies, QString::fromLatin1(c.focus))->hasFocus());
        EXPECT_EQ(Writes(), 0);
        EXPECT_TRUE(companies->Editing());
    } else {
        EXPECT_FALSE(companies->Editing());
    }
}

// The code is checked before the name, so code 0 with a blank name names only the code. Code 2 is
// refused for a new company because SetUp gave company 2 that code, while company 2 saving with
// its own code passes. The last argument names each instance after its case.
INSTANTIATE_TEST_SUITE_P(
    Cases, CompanySaveTest,
    ::testing::Values(
        CompanySaveCase{"CodeZeroBeforeTheName", 0, "0", "  ",
                        "Λανθασμένος Κωδικός Εταιρίας! Παρακαλώ διορθώστε ...", "mhCompanyCode"},
        CompanySaveCase{"EmptyName", 0, "9", " ",
                        "Λανθασμένο Όνομα Εταιρίας! Παρακαλώ διορθώστε ...", "tbCompany"},
        CompanySaveCase{"AnotherCompanysCode", 0, "2", "Γάμμα",
                        "Ο Κωδικός Εταιρίας υπάρχει! Παρακαλώ διορθώστε ...", "mhCompanyCode"},
        CompanySaveCase{"OwnCode", 2, nullptr, "Βήτα Γλώσσες ΑΕ", "", ""},
        CompanySaveCase{"NewCompany", 0, "9", "Γάμμα", "", ""}),
    [](const auto &info) { return std::string(info.param.name); });

// The company's option is stored as -1 after either answer. No leaves the contracts alone, and the
// option is reset so the next round sees a change again. Yes updates contracts 1 and 3, gives "-1
// 0 -1 0", and skips contract 2 (relation type 3) and company 1's contract 4.
TEST_F(CompaniesTest, AChangedGiftsOptionReachesEveryContractButTheFreelanceOnes)
{
    ASSERT_NE(OpenCompanies(), nullptr);
    for (const shell::Answer answer : {shell::Answer::No, shell::Answer::Yes}) {
        EditCompany(2);
        Combo(QStringLiteral("cmbCompOtherPayTermsWithDays"))->setCurrentIndex(1);
        answers.Clear();
        answers.Answer(answer);
        Click(companies, QStringLiteral("cmdSave"));
        ASSERT_EQ(MessageTexts().size(), 1);
        EXPECT_TRUE(MessageTexts()[0].startsWith(
            QStringLiteral("Προσοχή! Αλλάξατε την ¨Ενημέρωση Δώρων/Αδειών¨.")));
        EXPECT_EQ(db().Scalar(QStringLiteral("SELECT CompOtherPayTermsWithDays FROM Companies "
                                             "WHERE Id = 2"))
                      .toInt(),
                  -1);
        if (answer == shell::Answer::No) {
            EXPECT_EQ(Contracts(QStringLiteral("ComputeOtherPayTermsWithDays")),
                      QStringLiteral("0 0 0 0"));
            // Back to the old option for the second round.
            db().Execute(QStringLiteral("UPDATE Companies SET CompOtherPayTermsWithDays = 0"));
        }
    }
    EXPECT_EQ(Contracts(QStringLiteral("ComputeOtherPayTermsWithDays")),
              QStringLiteral("-1 0 -1 0"));
}

// Index 3 is the tab holding the KAD field. Clearing focus runs the leave handling that shows the
// transfer check box. With the transfer checked and Yes answered, only company 2's contracts with
// 8010 take 8532; its 9999 contract and company 1's 8010 one keep their codes.
TEST_F(CompaniesTest, ANewKadIReachesOnlyTheContractsOfTheOldOne)
{
    ASSERT_NE(OpenCompanies(), nullptr);
    EditCompany(2);
    Get<QTabWidget>(companies, QStringLiteral("ssNewEdit"))->setCurrentIndex(3);
    QLineEdit *kad = Line(QStringLiteral("tbCompanyKAD1"));
    kad->setFocus();
    kad->selectAll();
    QTest::keyClicks(kad, QStringLiteral("8532"));
    kad->clearFocus();
    auto *transfer = Get<QCheckBox>(companies, QStringLiteral("chkTransfer"));
    ASSERT_FALSE(transfer->isHidden());
    transfer->setChecked(true);
    EXPECT_EQ(Get<QLabel>(companies, QStringLiteral("lbTransfer"))->text(),
              QStringLiteral("Έχετε επιλέξει να αντιγραφεί ο νέος ΚΑΔ [8532] σε όλους τους "
                             "εργαζομένους όπου ο παλαιός τους ήταν [8010]"));
    answers.Answer(shell::Answer::Yes);
    Click(companies, QStringLiteral("cmdSave"));
    ASSERT_FALSE(companies->Editing()) << answers.Transcript().toStdString();
    EXPECT_EQ(Contracts(QStringLiteral("TKAD")), QStringLiteral("8532 8532 9999 8010"));
}

// The trigger aborts any update of CompanyBank. The save changes the name, the gifts option, after
// a Yes to the contracts question, and bank 5's row. The second message is the critical error
// naming the save, and the company, its contracts and the bank rows all read as before the save.
TEST_F(CompaniesTest, AFailingBankRowLeavesCompanyContractsAndBankRowsAsTheyWere)
{
    const QString banks = BankRows();
    db().Execute(QStringLiteral("CREATE TRIGGER TestFailBank BEFORE UPDATE ON CompanyBank "
                                "BEGIN SELECT RAISE(ABORT, 'injected'); END"));
    ASSERT_NE(OpenCompanies(), nullptr);
    EditCompany(2);
    Type(companies, QStringLiteral("tbCompany"), QStringLiteral("Άλλο Όνομα"));
    Combo(QStringLiteral("cmbCompOtherPayTermsWithDays"))->setCurrentIndex(1);
    ChooseBank(5);
    Type(companies, QStringLiteral("tbBankResponsible"), QStringLiteral("Νέος"));
    answers.Answer(shell::Answer::Yes);
    Click(companies, QStringLiteral("cmdSave"));

    ASSERT_EQ(answers.messages().size(), 2u) << answers.Transcript().toStdString();
    EXPECT_EQ(answers.messages()[1].icon, shell::MessageIcon::Critical);
    EXPECT_TRUE(answers.messages()[1].text.contains(QStringLiteral("Αποθήκευση Εταιρίας")));
    EXPECT_EQ(db().Scalar(QStringLiteral("SELECT Company FROM Companies WHERE Id = 2")).toString(),
              QStringLiteral("Βήτα Γλώσσες"));
    EXPECT_EQ(Contracts(QStringLiteral("ComputeOtherPayTermsWithDays")), QStringLiteral("0 0 0 0"));
    EXPECT_EQ(BankRows(), banks);
    // The window stays with what the clerk typed, to save again or cancel.
    QApplication::processEvents();
    EXPECT_EQ(mdi->ChildWindow(QStringLiteral("frmCompanies")), companies);
    EXPECT_EQ(shelltest::Find<QLineEdit>(companies, QStringLiteral("tbCompany"))->text(),
              QStringLiteral("Άλλο Όνομα"));
}

// Bank 0 writes no bank row. Bank 3 gains a row whose account is stored as a single blank, bank 5
// keeps its seeded row, and bank 7's responsible person is updated. tbJob is typed in each round
// so every save has a change to write.
TEST_F(CompaniesTest, ASaveWritesOnlyTheChosenBanksRow)
{
    ASSERT_NE(OpenCompanies(), nullptr);
    struct Round {
        int bank;
        const char *responsible;
    };
    for (const Round round : {Round{0, "Κανείς"}, Round{3, "Πειραιώς"}, Round{7, "Εθνική"}}) {
        EditCompany(2);
        ChooseBank(round.bank);
        Type(companies, QStringLiteral("tbBankResponsible"), QString::fromUtf8(round.responsible));
        Type(companies, QStringLiteral("tbJob"), QString::fromUtf8(round.responsible));
        Click(companies, QStringLiteral("cmdSave"));
        ASSERT_FALSE(companies->Editing()) << answers.Transcript().toStdString();
    }
    EXPECT_EQ(BankRows(), QStringLiteral("2/3/ /Πειραιώς 2/5/GR16011012500000000123/Παπάς Γ "
                                         "2/7/12345678/Εθνική"));
}

// A new card opened after viewing company 2 shows no account and no stored row for bank 5. The
// saved bank row takes the new company's id. Untouched fields are stored as branch "00", type 2
// and gifts option -1.
TEST_F(CompaniesTest, ANewCompanysBankTabIsEmptyAndItsRowTakesTheNewKey)
{
    ASSERT_NE(OpenCompanies(), nullptr);
    ASSERT_TRUE(companies->dDs().FindByKey(QStringLiteral("Id"), 2));
    Click(companies, QStringLiteral("cmdNew"));
    ChooseBank(5);
    EXPECT_EQ(Line(QStringLiteral("tbDebitAccount"))->text(), QString());
    EXPECT_FALSE(companies->BankRowExists());
    Type(companies, QStringLiteral("mhCompanyCode"), QStringLiteral("30"));
    Type(companies, QStringLiteral("tbCompany"), QStringLiteral("Δέλτα"));
    Type(companies, QStringLiteral("tbDebitAccount"), QStringLiteral("GR99"));
    Click(companies, QStringLiteral("cmdSave"));
    ASSERT_FALSE(companies->Editing()) << answers.Transcript().toStdString();
    const std::int64_t id = companies->CurrentId();
    EXPECT_EQ(db().Scalar(QStringLiteral("SELECT DebitAccount FROM CompanyBank WHERE "
                                         "CompanyId = ? AND BankCode = 5"),
                          {qlonglong(id)})
                  .toString(),
              QStringLiteral("GR99"));
    EXPECT_EQ(companies->dDs().Field(QStringLiteral("Company")).toString(),
              QStringLiteral("Δέλτα"));
    EXPECT_EQ(db().Scalar(QStringLiteral("SELECT CompanyBranch || '/' || CompanyType || '/' || "
                                         "CompOtherPayTermsWithDays FROM Companies WHERE Id = ?"),
                          {qlonglong(id)})
                  .toString(),
              QStringLiteral("00/2/-1"));
}

// Company 1 is the current one. The context keeps the trimmed name without apostrophes, so " Άλφα
// 'Νέα' " becomes "Άλφα Νέα", while the status-bar panel shows the name as typed.
TEST_F(CompaniesTest, SavingTheCurrentCompanyRenamesItInTheContextAndTheStatusBar)
{
    ASSERT_NE(OpenCompanies(), nullptr);
    EditCompany(1);
    Type(companies, QStringLiteral("tbCompany"), QStringLiteral(" Άλφα 'Νέα' "));
    Click(companies, QStringLiteral("cmdSave"));
    ASSERT_FALSE(companies->Editing()) << answers.Transcript().toStdString();
    EXPECT_EQ(context.CurrentCompanyName, QStringLiteral("Άλφα Νέα"));
    EXPECT_EQ(mdi->Panel(shell::kCompanyPanel)->text(), QStringLiteral(" Άλφα 'Νέα' "));
}

// The contracts are removed before the company, as another user would do. The save then shows only
// the deleted message and writes nothing to Companies. A bank count of 0, with bank 7 chosen,
// shows that no bank row was written either.
TEST_F(CompaniesTest, ASaveOfACompanyDeletedMeanwhileWritesNothing)
{
    ASSERT_NE(OpenCompanies(), nullptr);
    EditCompany(2);
    db().ExecuteScript(QStringLiteral("DELETE FROM TeachersRelations WHERE CompanyId = 2;"
                                      "DELETE FROM Companies WHERE Id = 2"));
    Type(companies, QStringLiteral("tbJob"), QStringLiteral("Άλλο"));
    ChooseBank(7);
    CountWrites(QStringLiteral("Companies"));
    Click(companies, QStringLiteral("cmdSave"));
    EXPECT_EQ(MessageTexts(), QStringList{QStringLiteral("Η Εταιρία έχει διαγραφεί από άλλο "
                                                         "Χρήστη!")});
    EXPECT_EQ(Writes(), 0);
    EXPECT_EQ(db().Scalar(QStringLiteral("SELECT COUNT(*) FROM Companies")).toInt(), 1);
    EXPECT_EQ(db().Scalar(QStringLiteral("SELECT COUNT(*) FROM CompanyBank")).toInt(), 0);
}

// --- Look-ups ------------------------------------------------------------------------------

TEST_F(CompaniesTest, ALookUpWritesTheCodeOfTheLineAndItsHeadingCannotBeChosen)
{
    db().ExecuteScript(QStringLiteral(
        "INSERT INTO Sepe (Code, Description) VALUES ('12', 'Β Αθηνών'), ('10301', 'Α Πειραιά');"
        "INSERT INTO KalRegionalUnity (Code, Description) VALUES ('01', 'Αττικής');"
        "INSERT INTO KalMunicipality (Code, Description, RegionalUnityCode) VALUES "
        " ('0101', 'Αθηναίων', '01');"
        "INSERT INTO KalCommunity (Code, Description, MunicipalityCode) VALUES "
        " ('01010101', 'Αθηνών', '0101');"));
    ASSERT_NE(OpenCompanies(), nullptr);
    companies->picFindCodes_Click(0);
    auto *list = Get<QListWidget>(companies, QStringLiteral("lstCodes"));
    EXPECT_EQ(list->count(), 0) << "browse mode opens nothing";

    EditCompany(2);
    companies->picFindCodes_Click(0);
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("10301 : Α Πειραιά"));
    companies->lstCodes_DblClick(1);
    EXPECT_EQ(Line(QStringLiteral("tbSEPECode"))->text(), QStringLiteral("12"));
    EXPECT_TRUE(Get<QWidget>(companies, QStringLiteral("fraCodes"))->isHidden());

    companies->picFindCodes_Click(3);
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(0)->text(),
              QStringLiteral("Κωδικός : Κοινότητα - Δήμος - Περιφερειακή Ενότητα"));
    EXPECT_EQ(list->item(1)->text(), QStringLiteral("01010101 : Αθηνών - Αθηναίων - Αττικής"));
    companies->lstCodes_DblClick(0);
    EXPECT_EQ(Line(QStringLiteral("tbKALCommunityCode"))->text(), QString());
    companies->lstCodes_DblClick(1);
    EXPECT_EQ(Line(QStringLiteral("tbKALCommunityCode"))->text(), QStringLiteral("01010101"));

    companies->picFindCodes_Click(1); // no ΟΑΕΔ codes: nothing opens
    EXPECT_TRUE(Get<QWidget>(companies, QStringLiteral("fraCodes"))->isHidden());
}

// --- Delete --------------------------------------------------------------------------------

TEST_F(CompaniesTest, DeleteRefusesTheCurrentCompanyAndOneWithContracts)
{
    // Company 1 is the current company and is refused as in use. Company 2 is refused because it
    // has contracts. Company 3 has only a bank row and is deleted after Yes, taking its bank row
    // with it, while company 2's rows stay.
    db().Execute(QStringLiteral("INSERT INTO Companies (Id, CompanyCode, Company) "
                                "VALUES (3, 3, 'Γάμμα')"));
    db().Execute(QStringLiteral("INSERT INTO CompanyBank (CompanyId, BankCode) VALUES (3, 2)"));
    ASSERT_NE(OpenCompanies(), nullptr);
    const std::tuple<std::int64_t, const char *, bool> cases[] = {
        {1, "Δεν μπορείτε να διαγράψετε την Εταιρία! Χρησιμοποιείται από άλλο Χρήστη!", false},
        {2,
         "Δεν μπορείτε να διαγράψετε την Εταιρία γιατί έχει καταχωρημένους Εργαζόμενους ή "
         "Συμβάσεις Εργαζομένων.",
         false},
        {3, "Προσοχή! Η διαγραφή του στοιχείου είναι μόνιμη. Είσαστε σίγουροι για την διαγραφή;",
         true}};
    for (const auto &[id, message, deleted] : cases) {
        SCOPED_TRACE(id);
        answers.Clear();
        ASSERT_TRUE(companies->dDs().FindByKey(QStringLiteral("Id"), id));
        if (deleted)
            answers.Answer(shell::Answer::Yes);
        Click(companies, QStringLiteral("cmdDelete"));
        EXPECT_EQ(MessageTexts(), QStringList{QString::fromUtf8(message)});
        EXPECT_EQ(db().Scalar(QStringLiteral("SELECT COUNT(*) FROM Companies WHERE Id = ?"),
                              {qlonglong(id)})
                      .toInt(),
                  deleted ? 0 : 1);
    }
    EXPECT_EQ(
        db().Scalar(QStringLiteral("SELECT COUNT(*) FROM CompanyBank WHERE CompanyId = 3")).toInt(),
        0);
    EXPECT_EQ(BankRows(),
              QStringLiteral("2/5/GR16011012500000000123/Παπάς Γ 2/7/12345678/Παπάς Γ"));
}

// User 1 gets the security code "1234". Workstation 12 is in use on company 3 and is the only one
// listed: 13 is in use on company 2 and 14 is not in use. A No leaves everything, and a wrong code
// adds the wrong-code message. The supervisor's code followed by Yes to the delete question
// releases workstation 12 and deletes the company.
TEST_F(CompaniesTest, ACompanyAnotherWorkstationWorksOnIsDeletedOnlyOnceReleased)
{
    db().Execute(QStringLiteral("INSERT INTO Companies (Id, CompanyCode, Company) "
                                "VALUES (3, 3, 'Γάμμα')"));
    db().Execute(QStringLiteral("UPDATE Users SET Code = ? WHERE Id = 1"),
                 {schema::HashSecurityCode(QStringLiteral("1234"))});
    db().Execute(QStringLiteral("INSERT INTO Users (Id, Code, Description) VALUES (7, '', ?)"),
                 {QStringLiteral("Μαρία")});
    db().Execute(QStringLiteral(
        "INSERT INTO Stations (Id, Code, Description, Used, PreviousCompanyId, PreviousUser) "
        "VALUES (12, 12, 'Λογιστήριο', -1, 3, 7), (13, 13, 'Γραμματεία', -1, 2, 7), "
        "(14, 14, 'Αποθήκη', 0, 3, 7)"));
    ASSERT_NE(OpenCompanies(), nullptr);
    // Queues a handler for the next dialog that fills txtCode with the given code and accepts it.
    const auto typeCode = [this](const char *code) {
        answers.Drive([code](QDialog &dialog) {
            dialog.findChild<QLineEdit *>(QStringLiteral("txtCode"))
                ->setText(QString::fromUtf8(code));
            return int(QDialog::Accepted);
        });
    };
    const QString inUse = QStringLiteral(
        "Δεν μπορείτε να διαγράψετε την Εταιρία \"Γάμμα\"! Χρησιμοποιείται στους σταθμούς "
        "εργασίας:\n12 - Λογιστήριο (Μαρία)\n\n");
    const struct {
        const char *name;
        std::vector<shell::Answer> answers;
        const char *code; // null: no code asked
        int messages;
        bool released, deleted;
    } cases[] = {
        {"not released", {shell::Answer::No}, nullptr, 1, false, false},
        {"a wrong code", {shell::Answer::Yes}, "9999", 2, false, false},
        {"the supervisor's code", {shell::Answer::Yes, shell::Answer::Yes}, "1234", 2, true, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        answers.Clear();
        ASSERT_TRUE(companies->dDs().FindByKey(QStringLiteral("Id"), 3));
        for (const shell::Answer answer : c.answers)
            answers.Answer(answer);
        if (c.code)
            typeCode(c.code);
        Click(companies, QStringLiteral("cmdDelete"));
        const QStringList texts = MessageTexts();
        ASSERT_EQ(texts.size(), c.messages) << answers.Transcript().toStdString();
        EXPECT_TRUE(texts[0].startsWith(inUse)) << texts[0].toStdString();
        if (c.code && !c.released) {
            EXPECT_EQ(texts[1], QStringLiteral("Λανθασμένος κωδικός"));
        }
        EXPECT_EQ(db().Scalar(QStringLiteral("SELECT Used FROM Stations WHERE Id = 12")).toInt(),
                  c.released ? 0 : -1);
        EXPECT_EQ(
            db().Scalar(QStringLiteral("SELECT COUNT(*) FROM Companies WHERE Id = 3")).toInt(),
            c.deleted ? 0 : 1);
    }
    // Another company's workstation is left alone.
    EXPECT_EQ(db().Scalar(QStringLiteral("SELECT Used FROM Stations WHERE Id = 13")).toInt(), -1);
}

// A second context on the same database file acts as workstation 12 and switches to company 3
// through MarkStationCompany. The delete then lists workstation 12 for company 3, though its row
// started with company 1.
TEST_F(CompaniesTest, ACompanyAnotherWorkstationChangedToIsInUse)
{
    db().Execute(QStringLiteral("INSERT INTO Companies (Id, CompanyCode, Company) "
                                "VALUES (3, 3, 'Γάμμα')"));
    db().Execute(QStringLiteral("INSERT INTO Users (Id, Code, Description) VALUES (7, '', ?)"),
                 {QStringLiteral("Μαρία")});
    // Workstation 12 logged in on company 1, then changed to company 3.
    db().Execute(QStringLiteral(
        "INSERT INTO Stations (Id, Code, Description, Used, PreviousCompanyId, PreviousUser) "
        "VALUES (12, 12, 'Λογιστήριο', -1, 1, 7)"));
    shell::WorkingContext other;
    other.AppDatabase = db::Database::Open(data.databasePath());
    other.StationCode = 12;
    shell::MarkStationCompany(other, 3);

    ASSERT_NE(OpenCompanies(), nullptr);
    ASSERT_TRUE(companies->dDs().FindByKey(QStringLiteral("Id"), 3));
    answers.Answer(shell::Answer::No);
    Click(companies, QStringLiteral("cmdDelete"));
    const QStringList texts = MessageTexts();
    ASSERT_EQ(texts.size(), 1) << answers.Transcript().toStdString();
    EXPECT_TRUE(texts[0].startsWith(
        QStringLiteral("Δεν μπορείτε να διαγράψετε την Εταιρία \"Γάμμα\"! Χρησιμοποιείται στους "
                       "σταθμούς εργασίας:\n12 - Λογιστήριο (Μαρία)\n\n")))
        << texts[0].toStdString();
    EXPECT_EQ(db().Scalar(QStringLiteral("SELECT COUNT(*) FROM Companies WHERE Id = 3")).toInt(),
              1);
}

// Skipped unless grabs are wanted. It saves the list, then each of the five card tabs; the bank
// tab chooses bank 5 first so its frames are visible.
TEST_F(CompaniesTest, ScreenshotOfTheCard)
{
    if (!fixtures::GrabsWanted())
        GTEST_SKIP() << "RAVELT_SCREENSHOT_DIR names where the picture goes";
    db().Execute(
        QStringLiteral("UPDATE Companies SET Job = 'Φροντιστήριο', Address = 'Πανεπιστημίου 10', "
                       "Phone0 = '2101234567', TechnicianDetails = "
                       "'Παπαδόπουλος#Νίκος#123456789#50#1234/2024#31/12/2025#Δευτέρα 9-11#'"
                       " WHERE Id = 2"));
    ASSERT_NE(OpenCompanies(), nullptr);
    companies->resize(880, 660);
    EXPECT_TRUE(fixtures::GrabWindow(companies, QStringLiteral("frmCompanies_list")));
    EditCompany(2);
    auto *tabs = Get<QTabWidget>(companies, QStringLiteral("ssNewEdit"));
    const char *names[] = {"general", "responsible", "other", "authorities", "bank"};
    for (int tab = 0; tab < 5; ++tab) {
        tabs->setCurrentIndex(tab);
        if (tab == 4)
            ChooseBank(5);
        EXPECT_TRUE(fixtures::GrabWindow(companies, QStringLiteral("frmCompanies_") +
                                                        QLatin1String(names[tab])));
    }
}

} // namespace
