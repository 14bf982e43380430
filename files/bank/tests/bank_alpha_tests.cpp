/*
 * Checks the bank transfer file writers against reference files and against the database state
 * they must leave behind. AlphaFixture builds one company with three employees and five pays in a
 * fresh data folder, then runs cls_BankAlpha or any other writer over the pays query and that
 * company's CompanyBank row. The test fixtures OtherBankFiles, EarlierBankFiles and
 * SharedTaxNumber add the other banks' rows and accounts on top of it. Each test checks the
 * written bytes, the company's UniqueNum serial, the PayIsSendToBNK marks and the messages shown,
 * for written, refused, stopped and failed runs.
 */
#include "files/bank/cls_bank_alpha.h"
#include "files/bank/cls_bank_earlier.h"
#include "files/bank/cls_bank_text.h"
#include "files/common/message_notices.h"
#include "files/common/pay_marks.h"

#include "shell/messages/message_service.h"
#include "testing/change_during_run.h"
#include "testing/data_folder_fixture.h"
#include "testing/resave_pay.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <array>
#include <functional>
#include <gtest/gtest.h>

namespace {

using bank::BankWriteOutcome;
using WriteKind = BankWriteOutcome::Kind;

// Title that every message box of a run is expected to carry, passed to the writers as
// inputs.windowCaption.
const QString kBankCaption = QStringLiteral("Αρχείο Τράπεζας");
// Warning expected when an employee's IBAN is missing or too short; the refusal cases for a
// 26-character IBAN and for a NULL IBAN both expect this text.
const QString kIbanWanted = QStringLiteral(
    "Προσοχή! Παρουσιάστηκαν ελλειπή στοιχεία κατά της δημιουργία του Αρχείου\r\n"
    "Πρέπει για όλους τους Εργαζομένους να συμπληρώσετε τον Αριθμό Λογαριασμού IBAN της "
    "Τράπεζας.\r\n(ο αριθμός IBAN θα πρέπει να είναι 27ψήφιος)");
// Warning expected when the company's debit IBAN is not usable; a debit account written with
// blanks already gets this refusal.
const QString kDebitWanted = QStringLiteral(
    "Προσοχή! Παρουσιάστηκαν ελλειπή στοιχεία κατά της δημιουργία του Αρχείου\r\n"
    "Στα Στοιχεία Εταιρίας πρέπει να συμπληρώσετε τον 'Αριθμό Λογαριασμού Χρέωσης IBAN' \r\n"
    "(ο Κωδικός IBAN θα πρέπει να είναι 27ψήφιος)");
// Warning expected when an employee has no tax number.
const QString kTaxNoWanted = QStringLiteral(
    "Προσοχή! Παρουσιάστηκαν ελλειπή στοιχεία κατά της δημιουργία του Αρχείου\r\n"
    "Πρέπει για όλους τους Εργαζομένους να συμπληρώσετε τον Αριθμό Φορολογικού Μητρώου.");
// Warning expected when the customer code in SpecialCode is neither 7 nor 10 characters long; an
// 8-character code triggers it.
const QString kClientWanted = QStringLiteral(
    "Προσοχή! Παρουσιάστηκαν ελλειπή στοιχεία κατά της δημιουργία του Αρχείου\r\n"
    "Στα Στοιχεία Εταιρίας πρέπει να συμπληρώσετε τον 'κωδ. αριθμό πελάτη' που έχετε "
    "προμηθευτεί από την Τράπεζα\r\n(ο αριθμός αυτός θα πρέπει να είναι 7ψήφιος ή 10ψήφιος)");

// The pays as the bank tool selects them, each employee's consecutive.
const QString kPaysSql = QStringLiteral(
    "SELECT TeachersMaster.*, TeachersPay.* FROM TeachersPay INNER JOIN TeachersMaster "
    "ON TeachersMaster.Id = TeachersPay.PayMasterId ORDER BY SurName, Name, PayId");

// Reads a whole file for byte comparison. An unreadable or absent file gives "(missing)" rather
// than an empty array, so two absent files never compare as equal empty content.
QByteArray Bytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

// One company whose last bank file had serial 41, its Alpha Bank row, and three employees:
// Αλεξίου with two pays (1000.00 and 234.50), Βασιλείου with one (500.25) and Γεωργίου with a
// pay of no amount and one of 0.50.
class AlphaFixture {
public:
    // Each fixture gets its own data folder and export folder, so the inserts below start from
    // empty tables and the ids are fresh.
    AlphaFixture()
    {
        // UniqueNum 41 is the serial of the company's last bank file; a written file that uses the
        // serial raises it to 42, and every refused, stopped or failed run must leave it at 41.
        db().Execute(
            "INSERT INTO Companies (Company, TaxNo, UniqueNum) VALUES (?, '099999999', 41)",
            {QStringLiteral("Φροντιστήριο Άλφα")});
        companyId = db().LastInsertId();
        // Bank code 5 is the row Run selects. It has a 27-character debit IBAN with no blanks and
        // a 7-character customer code, which the customer-code test replaces.
        db().Execute("INSERT INTO CompanyBank (CompanyId, BankCode, DebitAccount, SpecialCode, "
                     "BankStore) VALUES (?, 5, 'GR1601101250000000012300695', '1234567', '0789')",
                     {companyId});
        // The three IBANs are written without separators, with spaces and with dashes; all three
        // are accepted, so employee IBANs are compared without their separators.
        const auto a = Employee("Αλεξίου", "111111111", "GR16 0110 1250 0000 0001 2345 675");
        const auto b = Employee("Βασιλείου", "222222222", "GR23-0140-2220-0000-0002-2222-222");
        const auto c = Employee("Γεωργίου", "333333333", "GR8901103330000000033333333");
        Pay(a, 1000.00);
        Pay(a, 234.50);
        Pay(b, 500.25);
        // A pay with a NULL amount, next to a pay of 0.50 for the same employee, shows how an
        // unset amount enters the totals. The file's total is 1000.00 + 234.50 + 500.25 + 0.50 =
        // 1735.25.
        Pay(c, db::Value());
        Pay(c, 0.50);
        // toolParams[0] is the payment day and toolParams[2] the remark; the remark tests
        // overwrite slot 2 with a tab or a line break, and the National runs put a file-name part
        // in it.
        inputs.toolParams[0] = QDate(2016, 1, 25);
        inputs.toolParams[2] = QStringLiteral("Μισθοδοσία Ιαν 2016");
        // The writers report through these inputs: they use this database, write below
        // exportFolder, show messages with this caption and raise the serial of companyId.
        inputs.database = &db();
        inputs.exportFolder = exportDir.path();
        inputs.windowCaption = kBankCaption;
        inputs.companyId = companyId;
        inputs.workDate = QDate(2016, 1, 31);
        inputs.notices = &notices;
    }

    db::Database &db() { return folder.db(); }
    // Selects how PaysRead opens the pays; the forward-read tests run each writer once with it
    // false and once with it true and compare the two files.
    bool forward = false;

    // The pays read whole, or forward one row at a time as the bank tool reads them.
    db::Recordset PaysRead()
    {
        return forward ? db().QueryForward(kPaysSql) : db().Query(kPaysSql);
    }

    // Runs cls_BankAlpha with the given file type (1 gives mist…, 2 gives mistWEB…) over the pays
    // and the company's code-5 row. The default code 16042 is expected at offset 11 of the first
    // line.
    BankWriteOutcome Run(int fileType, const QString &code = QStringLiteral("16042"))
    {
        db::Recordset pays = PaysRead();
        db::Recordset companyBank = db().Query(
            "SELECT CompanyBank.*, Companies.Company, Companies.TaxNo FROM CompanyBank INNER JOIN "
            "Companies ON Companies.Id = CompanyBank.CompanyId WHERE CompanyId = ? AND "
            "BankCode = 5",
            {companyId});
        // The date string passed here matches the day in the expected file names, mist25012016.txt
        // and mistWEB25012016.txt.
        return bank::cls_BankAlpha(inputs).Main(code, pays, companyBank, QStringLiteral("25012016"),
                                                fileType);
    }

    // A run of another bank's writer over the same pays and that bank's row.
    template <typename Main> BankWriteOutcome RunBank(int code, Main main)
    {
        // Every writer gets the pays in kPaysSql order and, through main, the CompanyBank row of
        // the given bank code; a writer whose Main takes only the pays ignores the row.
        db::Recordset pays = PaysRead();
        db::Recordset companyBank = db().Query(
            "SELECT CompanyBank.*, Companies.Company, Companies.TaxNo FROM CompanyBank INNER JOIN "
            "Companies ON Companies.Id = CompanyBank.CompanyId WHERE CompanyId = ? AND "
            "BankCode = ?",
            {companyId, code});
        return main(pays, companyBank);
    }

    // The cls_BankAlpha writer's files go into an AlphaBank_Files subfolder of the export folder;
    // an empty name gives the folder itself.
    QString PathOf(const QString &name) const
    {
        return QDir(exportDir.path()).filePath(QStringLiteral("AlphaBank_Files/") + name);
    }
    std::int64_t UniqueNum()
    {
        return db().Scalar("SELECT UniqueNum FROM Companies WHERE Id = ?", {companyId}).toInt();
    }
    // Counts the pays marked as sent to the bank, which is PayIsSendToBNK equal to -1; a run with
    // lockRecords must end with all pays marked or none.
    std::int64_t Marked()
    {
        return db().Scalar("SELECT COUNT(*) FROM TeachersPay WHERE PayIsSendToBNK = -1").toInt();
    }
    // Five pays in the fixture, so after a locked successful run Marked() equals this count.
    std::int64_t Pays() { return db().Scalar("SELECT COUNT(*) FROM TeachersPay").toInt(); }
    // The rows of the earlier banks (4 and 6), and the identities their files carry.
    void AddEarlierBanks()
    {
        // Bank 4 is the row used by the Geniki and Cyprus helpers and bank 6 the row used by the
        // Emporiki helper; only bank 6 has a BankStore.
        db().Execute("INSERT INTO CompanyBank (CompanyId, BankCode, SpecialCode) VALUES (?, 4, "
                     "'4455')",
                     {companyId});
        db().Execute("INSERT INTO CompanyBank (CompanyId, BankCode, SpecialCode, BankStore) "
                     "VALUES (?, 6, '12', '303')",
                     {companyId});
        // The first employee gets an identity card number; the second gets a blank one with a
        // passport number; the third keeps neither.
        db().Execute("UPDATE TeachersMaster SET IdCardNo = 'αβ123456' WHERE TaxNo = '111111111'");
        db().Execute("UPDATE TeachersMaster SET IdCardNo = ' ', Passport = 'P998877' WHERE TaxNo "
                     "= '222222222'");
        // toolParams[1] is set only for the earlier banks' writers.
        inputs.toolParams[1] = QDate(2016, 1, 26);
    }
    // The employees' accounts, in the order of their surnames.
    void Accounts(const std::array<const char *, 3> &accounts)
    {
        // The surnames are listed in the pays' sort order, so accounts[i] goes to the i-th
        // employee of the file.
        const char *surnames[] = {"Αλεξίου", "Βασιλείου", "Γεωργίου"};
        for (int i = 0; i < 3; ++i)
            db().Execute("UPDATE TeachersMaster SET BankAccount = ? WHERE SurName = ?",
                         {accounts[i], surnames[i]});
    }
    // Αλεξίου and Βασιλείου, next to each other in the pays, under the placeholder the employee
    // window suggests for an unknown tax number.
    void ShareTaxNumber()
    {
        // After this update the first two employees share one tax number and sit next to each
        // other in the kPaysSql order, which sorts by surname.
        db().Execute("UPDATE TeachersMaster SET TaxNo = '011111111' WHERE TaxNo IN ('111111111', "
                     "'222222222')");
    }

    // Member order matters. The folder exists before the constructor body runs its inserts, and
    // messages is declared before answers and notices, which are built on it.
    fixtures::DataFolder folder;
    QTemporaryDir exportDir;
    shell::MessageService messages;
    // Records every message shown and plays back queued answers and dialog drivers; the tests read
    // its messages() and Transcript().
    shell::RecordingAnswerer answers{messages};
    filetools::MessageNotices notices{messages};
    bank::BankWriterInputs inputs;
    std::int64_t companyId = 0;

private:
    // Inserts one employee with a fixed first name and returns the new row id, which Pay uses as
    // PayMasterId.
    std::int64_t Employee(const char *surname, const char *taxNo, const db::Value &iban)
    {
        db().Execute(
            "INSERT INTO TeachersMaster (SurName, Name, TaxNo, iban) VALUES (?, 'Α', ?, ?)",
            {surname, taxNo, iban});
        return db().LastInsertId();
    }
    // Every pay falls in the same year, month, term and school, so the only differences between
    // pays are the employee and the amount.
    void Pay(std::int64_t masterId, const db::Value &amount)
    {
        db().Execute("INSERT INTO TeachersPay (PayMasterId, PayYear, PayMonth, PayTermId, "
                     "PaySchools_ID, PayFinalAmnt) VALUES (?, 2016, 1, 1, 0, ?)",
                     {masterId, amount});
    }
};

// Both file types are compared byte for byte with the reference files under BANK_GOLDEN_DIR,
// written as hex so a failure shows the differing bytes.
TEST(AlphaFiles, MistAndMistWebEqualTheHandWrittenFiles)
{
    const struct {
        int type;
        const char *name;
    } cases[] = {{1, "mist25012016.txt"}, {2, "mistWEB25012016.txt"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A new fixture for each case, so the serial starts at 41 and no file from the first case
        // is left for the second.
        AlphaFixture fixture;
        const BankWriteOutcome outcome = fixture.Run(c.type);
        const QString path = fixture.PathOf(QString::fromLatin1(c.name));
        // On failure the recorded messages are printed, which shows the warning that stopped the
        // writer.
        ASSERT_EQ(outcome.kind, WriteKind::Written) << fixture.answers.Transcript().toStdString();
        EXPECT_EQ(outcome.path, path);
        EXPECT_EQ(Bytes(path).toHex().toStdString(),
                  Bytes(QStringLiteral(BANK_GOLDEN_DIR "/") + QString::fromLatin1(c.name))
                      .toHex()
                      .toStdString());
        // Without lockRecords the serial is still raised, from 41 to 42, but no pay is marked.
        EXPECT_EQ(fixture.UniqueNum(), 42);
        EXPECT_EQ(fixture.Marked(), 0);
        EXPECT_FALSE(outcome.marked);
        // A successful run shows exactly one message: an information box that names the folder
        // with native separators and the file name.
        ASSERT_EQ(fixture.answers.messages().size(), 1u);
        EXPECT_EQ(fixture.answers.messages()[0].icon, shell::MessageIcon::Information);
        EXPECT_EQ(fixture.answers.messages()[0].title, kBankCaption);
        EXPECT_EQ(fixture.answers.messages()[0].text,
                  QStringLiteral("Η διαδικασία δημιουργίας του αρχείου ολοκληρώθηκε επιτυχώς.\r\n"
                                 "Το αρχείο βρίσκεται στο φάκελο: ") +
                      QDir::toNativeSeparators(fixture.PathOf(QString())) +
                      QStringLiteral(" με όνομα: ") + QString::fromLatin1(c.name));
    }
}

// Checks fixed positions of the mist file instead of the whole bytes.
TEST(AlphaFiles, MistLinesHaveTheirLengthCountAndTotal)
{
    AlphaFixture fixture;
    ASSERT_EQ(fixture.Run(1).kind, WriteKind::Written);
    const QList<QByteArray> lines = Bytes(fixture.PathOf("mist25012016.txt")).split('\n');
    // Splitting on LF keeps the CR at the end of each line. Five CR LF lines give six parts, the
    // last one empty.
    ASSERT_EQ(lines.size(), 6); // five lines and the empty rest after the last CR LF
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(lines[i].size(), 248) << i; // 247 and the CR
    // Offset 27 holds the payee count, 00003: the three employees, with the second-to-last
    // employee's NULL and 0.50 pays giving a nonzero sum.
    EXPECT_EQ(lines[1].mid(27, 5), "00003");
    // Offset 32 holds the total in cents over 13 digits: 1735.25 becomes 0000000173525.
    EXPECT_EQ(lines[1].mid(32, 13), "0000000173525");
    EXPECT_EQ(lines[0].mid(11, 5), "16042");
}

// The customer code is placed by its length. A 7-character code goes at offset 4 with zeros at
// offset 48, a 10-character code goes at offset 48 with zeros at offset 4, and any other length is
// refused.
TEST(AlphaFiles, TheCustomerCodeFillsItsPlaceByItsLength)
{
    const struct {
        const char *code;
        bool written;
        const char *at5;
        const char *at49;
    } cases[] = {
        {"1234567", true, "1234567", "0000000000"},
        {"1234567890", true, "0000000", "1234567890"},
        {"12345678", false, "", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        AlphaFixture fixture;
        // The fixture has a single CompanyBank row, so this unconditional update changes only the
        // code-5 row.
        fixture.db().Execute("UPDATE CompanyBank SET SpecialCode = ?", {c.code});
        const BankWriteOutcome outcome = fixture.Run(1);
        const QByteArray file = Bytes(fixture.PathOf("mist25012016.txt"));
        // A refused run writes no file, so file is "(missing)" here and is not compared.
        if (!c.written) {
            EXPECT_EQ(outcome.kind, WriteKind::Refused);
            EXPECT_FALSE(QFile::exists(fixture.PathOf("mist25012016.txt")));
            ASSERT_EQ(fixture.answers.messages().size(), 1u);
            EXPECT_EQ(fixture.answers.messages()[0].text, kClientWanted);
            EXPECT_EQ(fixture.answers.messages()[0].icon, shell::MessageIcon::Warning);
            continue;
        }
        EXPECT_EQ(file.mid(4, 7), QByteArray(c.at5));
        EXPECT_EQ(file.mid(48, 10), QByteArray(c.at49));
    }
}

// Each missing value is tried with both file types and with lockRecords on. A refusal must leave
// no file of any name, no mark and the serial at 41.
TEST(AlphaFiles, AMissingValueLeavesNoFileAndMarksNothing)
{
    const struct {
        const char *what;
        const char *change;
        QString message;
    } cases[] = {
        {"iban of 26",
         "UPDATE TeachersMaster SET iban = 'GR23 0140 2220 0000 0002 2222 22' "
         "WHERE TaxNo = '222222222'",
         kIbanWanted},
        {"no iban", "UPDATE TeachersMaster SET iban = NULL WHERE TaxNo = '333333333'", kIbanWanted},
        {"debit account with blanks",
         "UPDATE CompanyBank SET DebitAccount = 'GR16 0110 1250 0000 0001 2300 695'", kDebitWanted},
        {"no tax number", "UPDATE TeachersMaster SET TaxNo = NULL WHERE TaxNo = '222222222'",
         kTaxNoWanted},
    };
    for (const int type : {1, 2}) {
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(c.what) + " type " + std::to_string(type));
            AlphaFixture fixture;
            // The lock is on so that the check shows that a refusal also marks nothing.
            fixture.inputs.lockRecords = true;
            fixture.db().Execute(QString::fromUtf8(c.change));
            const QString name = type == 1 ? "mist25012016.txt" : "mistWEB25012016.txt";
            // An earlier file of the name must not pass for this run's.
            QDir().mkpath(fixture.PathOf(QString()));
            // An empty file of the target name is placed first, so the check below proves that the
            // refusal removes it or replaces nothing with it, and never leaves a stale file
            // behind.
            QFile earlier(fixture.PathOf(name));
            ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
            earlier.close();

            EXPECT_EQ(fixture.Run(type).kind, WriteKind::Refused);
            EXPECT_FALSE(QFile::exists(fixture.PathOf(name)));
            // Listing hidden files too makes sure no temporary file is left in the folder.
            EXPECT_EQ(QDir(fixture.PathOf(QString())).entryList(QDir::Files | QDir::Hidden),
                      QStringList());
            EXPECT_EQ(fixture.Marked(), 0);
            EXPECT_EQ(fixture.UniqueNum(), 41);
            ASSERT_EQ(fixture.answers.messages().size(), 1u);
            EXPECT_EQ(fixture.answers.messages()[0].text, c.message);
        }
    }
}

// A tab or a CR LF in the remark would break the fixed-length lines, so both file types refuse it
// and leave the folder empty and the serial at 41.
TEST(AlphaFiles, ARemarkWithATabOrALineBreakRefusesTheFile)
{
    for (const QString &remark : {QStringLiteral("Μισθοί\tΙαν"), QStringLiteral("Μισθοί\r\nΙαν")}) {
        for (const int type : {1, 2}) {
            AlphaFixture fixture;
            fixture.inputs.toolParams[2] = remark;
            EXPECT_EQ(fixture.Run(type).kind, WriteKind::Refused);
            EXPECT_EQ(QDir(fixture.PathOf(QString())).entryList(QDir::Files | QDir::Hidden),
                      QStringList());
            EXPECT_EQ(fixture.UniqueNum(), 41);
        }
    }
}

// First a locked successful run marks all five pays and raises the serial. Then a run whose serial
// update is made to fail by a trigger must undo its marks and its file.
TEST(AlphaFiles, TheLockMarksEverySummedPayOrNone)
{
    AlphaFixture marked;
    marked.inputs.lockRecords = true;
    const BankWriteOutcome outcome = marked.Run(1);
    ASSERT_EQ(outcome.kind, WriteKind::Written);
    EXPECT_TRUE(outcome.marked);
    EXPECT_EQ(marked.Marked(), marked.Pays());
    EXPECT_EQ(marked.UniqueNum(), 42);

    // The counter fails after the pays were marked: neither stays, nor does the file.
    AlphaFixture failing;
    failing.inputs.lockRecords = true;
    // The trigger aborts any update of UniqueNum, so the run fails at the serial after the pays
    // were already marked.
    failing.db().Execute("CREATE TRIGGER fail_counter BEFORE UPDATE OF UniqueNum ON Companies "
                         "BEGIN SELECT RAISE(ABORT, 'counter refused'); END");
    const BankWriteOutcome failed = failing.Run(1);
    // Failed differs from Refused: the data was valid but saving did not complete, and a single
    // warning is shown.
    EXPECT_EQ(failed.kind, WriteKind::Failed);
    EXPECT_FALSE(failed.marked);
    EXPECT_EQ(failing.Marked(), 0);
    EXPECT_EQ(failing.UniqueNum(), 41);
    EXPECT_FALSE(QFile::exists(failing.PathOf("mist25012016.txt")));
    ASSERT_EQ(failing.answers.messages().size(), 1u);
    EXPECT_EQ(failing.answers.messages()[0].icon, shell::MessageIcon::Warning);
}

// The progress callback receives the count done and returns false from the second step on, which
// stops the run; a stop must leave no file, no mark and the serial at 41.
TEST(AlphaFiles, AStopLeavesNoFile)
{
    AlphaFixture fixture;
    fixture.inputs.lockRecords = true;
    fixture.inputs.progress = [](int done, int) { return done < 2; };
    EXPECT_EQ(fixture.Run(1).kind, WriteKind::Stopped);
    EXPECT_FALSE(QFile::exists(fixture.PathOf("mist25012016.txt")));
    EXPECT_EQ(fixture.Marked(), 0);
    EXPECT_EQ(fixture.UniqueNum(), 41);
}

// Adds the rows and accounts of banks 2, 3 and 7 to AlphaFixture and fixes the clock, so that the
// timestamps in the files match the reference files.
class OtherBankFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Bank 3's row, used by the Piraeus helper, carries a 27-character debit IBAN; the
        // AMissingValueLeavesNoFile test shortens it to make the writer refuse.
        fixture.db().Execute("INSERT INTO CompanyBank (CompanyId, BankCode, DebitAccount, "
                             "SpecialCode) VALUES (?, 3, 'GR9601720000000012345678901', '7788')",
                             {fixture.companyId});
        // Bank 7's row, used by the National helper, holds only the bank code; toolParams[3] holds
        // the value 7 for that run.
        fixture.db().Execute("INSERT INTO CompanyBank (CompanyId, BankCode) VALUES (?, 7)",
                             {fixture.companyId});
        fixture.inputs.toolParams[3] = QStringLiteral("7");
        // Bank 2's row, used by the Eurobank helper, carries a 20-digit account, a customer code,
        // a store and a responsible person.
        fixture.db().Execute("INSERT INTO CompanyBank (CompanyId, BankCode, DebitAccount, "
                             "SpecialCode, BankStore, BankResponsible) VALUES (?, 2, "
                             "'00260123456789012345', '1234567', '123', 'Παπαδάκης')",
                             {fixture.companyId});
        // Each employee gets a 20-digit account and an IKANumber, except the third, whose
        // IKANumber is empty.
        const char *accounts[][3] = {{"111111111", "00261111111111111111", "1111111"},
                                     {"222222222", "00262222222222222222", "2222222"},
                                     {"333333333", "00263333333333333333", ""}};
        for (const auto &a : accounts)
            fixture.db().Execute("UPDATE TeachersMaster SET BankAccount = ?, IKANumber = ? "
                                 "WHERE TaxNo = ?",
                                 {a[1], a[2], a[0]});
        // The clock is pinned to one moment, so every run writes the same timestamp as the
        // reference files.
        fixture.inputs.clock = [] { return QDateTime(QDate(2026, 12, 13), QTime(9, 5, 7)); };
    }
    BankWriteOutcome Eurobank()
    {
        // Runs cls_BankEurobank over bank 2's row; the file name F0000042 is passed in and written
        // in the export folder itself.
        return fixture.RunBank(2, [this](db::Recordset &pays, db::Recordset &row) {
            return bank::cls_BankEurobank(fixture.inputs)
                .Main(QStringLiteral("F0000042"), pays, row);
        });
    }
    // A folder chosen in the copy dialog.
    static shell::MessageService::DialogDriver Pick(const QString &folder)
    {
        // Drives the next folder dialog: it points the dialog at the folder and accepts it, as if
        // the user had picked that folder.
        return [folder](QDialog &dialog) {
            static_cast<QFileDialog &>(dialog).setDirectory(folder);
            return int(QDialog::Accepted);
        };
    }
    BankWriteOutcome Piraeus()
    {
        // Runs cls_BankPireos over bank 3's row, writing BANK.TXT in the export folder.
        return fixture.RunBank(3, [this](db::Recordset &pays, db::Recordset &row) {
            return bank::cls_BankPireos(fixture.inputs).Main(QStringLiteral("BANK.TXT"), pays, row);
        });
    }
    BankWriteOutcome National()
    {
        // Runs cls_BankEthniki over bank 7's row; the CSV name is passed in whole.
        return fixture.RunBank(7, [this](db::Recordset &pays, db::Recordset &row) {
            return bank::cls_BankEthniki(fixture.inputs)
                .Main(QStringLiteral("094014201_ΜΙΣΘΟΔΟΣΙΑ_Ιανουάριος_2016.csv"), pays, row);
        });
    }
    QString Path(const QString &name) const
    {
        return QDir(fixture.exportDir.path()).filePath(name);
    }

    AlphaFixture fixture;
};

// The same fixture runs two writers in turn: cls_BankPireos ignores lockRecords, then
// cls_BankEthniki marks every pay and leaves the serial at 41.
TEST_F(OtherBankFiles, PiraeusAndNationalEqualTheHandWrittenFiles)
{
    fixture.inputs.lockRecords = true;
    ASSERT_EQ(Piraeus().kind, WriteKind::Written) << fixture.answers.Transcript().toStdString();
    EXPECT_EQ(Bytes(Path("BANK.TXT")).toHex().toStdString(),
              Bytes(QStringLiteral(BANK_GOLDEN_DIR "/BANK.TXT")).toHex().toStdString());
    const QList<QByteArray> lines = Bytes(Path("BANK.TXT")).split('\n');
    EXPECT_EQ(lines[0].size(), 170);
    EXPECT_EQ(lines[1].size(), 197);
    EXPECT_EQ(lines[0].mid(36, 2), "07");
    EXPECT_EQ(fixture.Marked(), 0); // Piraeus has no lock

    // The National run gets a remark usable in a file name, the same text its CSV name carries.
    fixture.inputs.toolParams[2] = QStringLiteral("Ιανουάριος_2016");
    const BankWriteOutcome national = National();
    ASSERT_EQ(national.kind, WriteKind::Written) << fixture.answers.Transcript().toStdString();
    EXPECT_TRUE(national.marked);
    EXPECT_EQ(Bytes(Path("094014201_ΜΙΣΘΟΔΟΣΙΑ_Ιανουάριος_2016.csv")).toHex().toStdString(),
              Bytes(QStringLiteral(BANK_GOLDEN_DIR "/national.csv")).toHex().toStdString());
    EXPECT_EQ(fixture.Marked(), fixture.Pays());
    EXPECT_EQ(fixture.UniqueNum(), 41);
    // The last message of the National run has no icon.
    EXPECT_EQ(fixture.answers.messages().back().icon, shell::MessageIcon::None);
}

// A resave of the first pay from another connection just before the marking must make the writer
// fail. It must write no file, mark no pay, keep the serial and show one error and no success
// message after it.
TEST_F(OtherBankFiles, APaySavedAgainElsewhereBeforeTheMarkingLeavesNoFileAndEveryPayUnmarked)
{
    const struct {
        const char *writer;
        std::function<BankWriteOutcome()> run;
        QString file;
    } cases[] = {
        {"Alpha", [this] { return fixture.Run(1); },
         QStringLiteral("AlphaBank_Files/mist25012016.txt")},
        {"National", [this] { return National(); },
         QStringLiteral("094014201_ΜΙΣΘΟΔΟΣΙΑ_Ιανουάριος_2016.csv")},
    };
    fixture.inputs.lockRecords = true;
    fixture.inputs.toolParams[2] = QStringLiteral("Ιανουάριος_2016");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.writer);
        const std::int64_t first =
            fixture.db().Scalar("SELECT MIN(PayId) FROM TeachersPay").toInt();
        std::int64_t resaved = 0;
        // beforeMarking is called by the writer after the file's content is read and before the
        // pays are marked; resaved records whether the resave happened, so the test cannot pass
        // without it.
        fixture.inputs.beforeMarking = [this, first, &resaved] {
            resaved = fixtures::ResavePayElsewhere(fixture.db().path(), first);
        };
        // Messages accumulate over the cases, so each case counts only the messages added after
        // this point.
        const std::size_t shown = fixture.answers.messages().size();

        const BankWriteOutcome outcome = c.run();

        ASSERT_NE(resaved, 0);
        EXPECT_EQ(outcome.kind, WriteKind::Failed);
        EXPECT_FALSE(outcome.marked);
        EXPECT_EQ(fixture.Marked(), 0);
        EXPECT_EQ(fixture.UniqueNum(), 41);
        EXPECT_FALSE(QFile::exists(Path(c.file)));
        ASSERT_EQ(fixture.answers.messages().size(), shown + 1) << "no success after the error";
        EXPECT_TRUE(fixture.answers.messages().back().text.endsWith(filetools::PaysChangedText()))
            << fixture.answers.messages().back().text.toStdString();
    }
}

// Each writer's file from a forward read, one row at a time, equals the one from the whole read;
// a pay saved at another workstation during the reading is in neither or both of the passes.
TEST_F(OtherBankFiles, ReadingForwardWritesTheSameFileOverOneStateOfThePays)
{
    // Queued first, so the first copy question of the writers that offer one is declined.
    fixture.answers.Answer(shell::Answer::No); // no copy
    fixture.inputs.toolParams[2] = QStringLiteral("Ιανουάριος_2016");
    const struct {
        const char *writer;
        std::function<BankWriteOutcome()> run;
        QString file;
        // Only writers whose header sums every pay are given the resave check below;
        // cls_BankEthniki has no such header and skips it.
        bool totalsPass; // a header from every pay
    } cases[] = {
        {"Alpha mist", [this] { return fixture.Run(1); },
         QStringLiteral("AlphaBank_Files/mist25012016.txt"), true},
        {"Alpha mistWEB", [this] { return fixture.Run(2); },
         QStringLiteral("AlphaBank_Files/mistWEB25012016.txt"), true},
        {"Eurobank", [this] { return Eurobank(); }, QStringLiteral("F0000042"), true},
        {"Piraeus", [this] { return Piraeus(); }, QStringLiteral("BANK.TXT"), true},
        {"National", [this] { return National(); },
         QStringLiteral("094014201_ΜΙΣΘΟΔΟΣΙΑ_Ιανουάριος_2016.csv"), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.writer);
        const auto write = [&] {
            EXPECT_EQ(c.run().kind, WriteKind::Written)
                << fixture.answers.Transcript().toStdString();
            return Bytes(Path(c.file));
        };
        // The same run, once over the whole query and once reading forward, must give identical
        // bytes.
        fixture.forward = false;
        const QByteArray whole = write();
        fixture.forward = true;
        EXPECT_EQ(write(), whole);
        if (!c.totalsPass)
            continue;
        const std::int64_t first =
            fixture.db().Scalar("SELECT MIN(PayId) FROM TeachersPay").toInt();
        const QString path = fixture.db().path();
        // Writes the file before a resave, during one and after one. The pay is saved at another
        // connection while the writer reads, and the file written during it must match one of the
        // two whole states, never a mix.
        const fixtures::FileAroundAChange file = fixtures::WriteAroundAChange(
            fixture.db(), kPaysSql, write, [&](const std::function<void(db::Database &)> &opened) {
                fixtures::ResavePayElsewhere(path, first, 5000, opened);
            });
        EXPECT_TRUE(file.tried);
        // A cent more to pay: the change shows in the file.
        EXPECT_NE(file.before, file.after);
        // The during file is printed on failure to show which lines it mixed.
        EXPECT_TRUE(file.during == file.before || file.during == file.after) << file.during.data();
    }
}

// cls_BankEurobank raises the serial on every run and then asks about a copy. Declining copies
// nothing; accepting copies the file as F0000042.999 into the picked folder; a failed copy asks
// again.
TEST_F(OtherBankFiles, EurobankStoresItsSerialAndOffersTheCopy)
{
    QTemporaryDir medium;
    QTemporaryDir failing;
    // A folder of the target's name stands in the way of the first copy.
    QDir(failing.path()).mkdir(QStringLiteral("F0000042.999"));
    const struct {
        const char *what;
        std::vector<shell::Answer> answers;
        std::vector<QString> folders;
        bool copied;
        int questions;
    } cases[] = {
        {"No", {shell::Answer::No}, {}, false, 1},
        {"Yes", {shell::Answer::Yes}, {medium.path()}, true, 1},
        {"failing then Yes",
         {shell::Answer::Yes, shell::Answer::Yes},
         {failing.path(), medium.path()},
         true,
         2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case resets the serial to 41 and removes both the earlier file and the earlier
        // copy, so every case expects 42 and its own copy state.
        fixture.db().Execute("UPDATE Companies SET UniqueNum = 41");
        fixture.answers.Clear();
        QFile::remove(Path("F0000042"));
        QFile::remove(QDir(medium.path()).filePath("F0000042.999"));
        // Answers and folder picks are queued in the order the writer asks for them.
        for (const shell::Answer answer : c.answers)
            fixture.answers.Answer(answer);
        for (const QString &folder : c.folders)
            fixture.answers.Drive(Pick(folder));
        const BankWriteOutcome outcome = Eurobank();
        ASSERT_EQ(outcome.kind, WriteKind::Written) << fixture.answers.Transcript().toStdString();
        EXPECT_EQ(Bytes(Path("F0000042")).toHex().toStdString(),
                  Bytes(QStringLiteral(BANK_GOLDEN_DIR "/F0000042")).toHex().toStdString());
        const QList<QByteArray> lines = Bytes(Path("F0000042")).split('\n');
        EXPECT_EQ(lines[0].size(), 138);
        EXPECT_EQ(lines[1].size(), 114);
        EXPECT_EQ(fixture.UniqueNum(), 42);
        // The copy must exist only in the cases that accept it, and when it exists it must equal
        // the written file byte for byte.
        EXPECT_EQ(QFile::exists(QDir(medium.path()).filePath("F0000042.999")), c.copied);
        if (c.copied) {
            EXPECT_EQ(Bytes(QDir(medium.path()).filePath("F0000042.999")), Bytes(Path("F0000042")));
        }
        // Counts question boxes: one when the first copy succeeds or is declined, two when the
        // first copy fails.
        int questions = 0;
        for (const shell::Message &m : fixture.answers.messages())
            questions += m.icon == shell::MessageIcon::Question;
        EXPECT_EQ(questions, c.questions);
        EXPECT_EQ(fixture.answers.messages().back().text,
                  c.copied ? QStringLiteral("H αντιγραφή του αρχείου ολοκληρώθηκε επιτυχώς!")
                           : fixture.answers.messages().back().text);
    }
}

// Eurobank accounts need twenty digits. The dashed account has twenty characters but nineteen
// digits, so dashes are not removed here, and both accounts are refused without raising the
// serial.
TEST_F(OtherBankFiles, AnAccountNotOfTwentyDigitsStopsEurobank)
{
    for (const char *account : {"0026-111111111111111", "0026111111111111111"}) {
        SCOPED_TRACE(account);
        fixture.db().Execute("UPDATE TeachersMaster SET BankAccount = ? WHERE TaxNo = '222222222'",
                             {account});
        fixture.answers.Clear();
        EXPECT_EQ(Eurobank().kind, WriteKind::Refused);
        EXPECT_FALSE(QFile::exists(Path("F0000042")));
        EXPECT_EQ(fixture.UniqueNum(), 41);
        ASSERT_EQ(fixture.answers.messages().size(), 1u);
        EXPECT_TRUE(fixture.answers.messages()[0].text.contains(QStringLiteral("Eurobank.")));
    }
}

// The earlier banks' files over the same three employees, each with its accounts.
class EarlierBankFiles : public ::testing::Test {
protected:
    // Adds the rows of banks 4 and 6 and the employees' identity documents. The clock is pinned
    // and a first copy question is declined.
    void SetUp() override
    {
        fixture.AddEarlierBanks();
        fixture.inputs.clock = [] { return QDateTime(QDate(2026, 12, 13), QTime(9, 5, 7)); };
        fixture.answers.Answer(shell::Answer::No); // no copy
    }
    void Accounts(const std::array<const char *, 3> &accounts) { fixture.Accounts(accounts); }
    BankWriteOutcome Geniki()
    {
        // cls_BankGeniki's Main takes only the pays, so bank 4's row selected by RunBank is
        // ignored.
        return fixture.RunBank(4, [this](db::Recordset &pays, db::Recordset &) {
            return bank::cls_BankGeniki(fixture.inputs).Main(QStringLiteral("GENIKI"), pays);
        });
    }
    BankWriteOutcome Cyprus()
    {
        // cls_BankKiprou reads bank 4's row, whose 4-character SpecialCode the refusal test
        // shortens.
        return fixture.RunBank(4, [this](db::Recordset &pays, db::Recordset &row) {
            return bank::cls_BankKiprou(fixture.inputs)
                .Main(QStringLiteral("PAYROLL.TXT"), pays, row);
        });
    }
    BankWriteOutcome Emporiki()
    {
        // cls_BankEmporiki reads bank 6's row and writes into an Emporiki_Files subfolder.
        return fixture.RunBank(6, [this](db::Recordset &pays, db::Recordset &row) {
            return bank::cls_BankEmporiki(fixture.inputs)
                .Main(QStringLiteral("12303241.txt"), pays, row);
        });
    }
    QString Path(const QString &name) const
    {
        return QDir(fixture.exportDir.path()).filePath(name);
    }

    AlphaFixture fixture;
};

// The three writers run in sequence over one fixture, each with its own account format. None marks
// a pay or raises the serial.
TEST_F(EarlierBankFiles, GenikiCyprusAndEmporikiEqualTheHandWrittenFiles)
{
    // Geniki accounts are 12 digits with no separators.
    Accounts({"001111111111", "002222222222", "003333333333"});
    ASSERT_EQ(Geniki().kind, WriteKind::Written) << fixture.answers.Transcript().toStdString();
    EXPECT_EQ(Bytes(Path("GENIKI")).toHex().toStdString(),
              Bytes(QStringLiteral(BANK_GOLDEN_DIR "/GENIKI")).toHex().toStdString());

    // Cyprus accounts are given with dashes, spaces and no separators, and all three are accepted.
    Accounts({"0011-2233-4455", "0022 3344 5566", "003344556677"});
    fixture.answers.Answer(shell::Answer::No);
    ASSERT_EQ(Cyprus().kind, WriteKind::Written) << fixture.answers.Transcript().toStdString();
    EXPECT_EQ(Bytes(Path("PAYROLL.TXT")).toHex().toStdString(),
              Bytes(QStringLiteral(BANK_GOLDEN_DIR "/PAYROLL.TXT")).toHex().toStdString());

    // Emporiki accounts are 8 digits, given with a dash, with no separator and with a space.
    Accounts({"1111-1111", "22222222", "3333 3333"});
    fixture.answers.Answer(shell::Answer::No);
    ASSERT_EQ(Emporiki().kind, WriteKind::Written) << fixture.answers.Transcript().toStdString();
    EXPECT_EQ(Bytes(Path("Emporiki_Files/12303241.txt")).toHex().toStdString(),
              Bytes(QStringLiteral(BANK_GOLDEN_DIR "/12303241.txt")).toHex().toStdString());
    EXPECT_EQ(fixture.Marked(), 0);
    EXPECT_EQ(fixture.UniqueNum(), 41);
}

// For each earlier writer, the forward read must write the same bytes as the whole read; a No
// answer is queued before each run to decline its copy question.
TEST_F(EarlierBankFiles, ReadingForwardWritesTheSameFile)
{
    const struct {
        const char *writer;
        std::array<const char *, 3> accounts;
        std::function<BankWriteOutcome()> run;
        QString file;
    } cases[] = {
        {"Geniki",
         {"001111111111", "002222222222", "003333333333"},
         [this] { return Geniki(); },
         QStringLiteral("GENIKI")},
        {"Cyprus",
         {"0011-2233-4455", "0022 3344 5566", "003344556677"},
         [this] { return Cyprus(); },
         QStringLiteral("PAYROLL.TXT")},
        {"Emporiki",
         {"1111-1111", "22222222", "3333 3333"},
         [this] { return Emporiki(); },
         QStringLiteral("Emporiki_Files/12303241.txt")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.writer);
        Accounts(c.accounts);
        const auto write = [&] {
            fixture.answers.Answer(shell::Answer::No);
            EXPECT_EQ(c.run().kind, WriteKind::Written)
                << fixture.answers.Transcript().toStdString();
            return Bytes(Path(c.file));
        };
        fixture.forward = false;
        const QByteArray whole = write();
        fixture.forward = true;
        EXPECT_EQ(write(), whole);
    }
}

// An 11-digit Geniki account is refused. A 3-character code in bank 4's row is refused by
// cls_BankKiprou with one warning, leaving no file in the export folder.
TEST_F(EarlierBankFiles, AMissingValueLeavesNoFile)
{
    Accounts({"00111111111", "002222222222", "003333333333"});
    EXPECT_EQ(Geniki().kind, WriteKind::Refused);
    EXPECT_FALSE(QFile::exists(Path("GENIKI")));

    Accounts({"001111111111", "002222222222", "003333333333"});
    // Only bank 4's row is changed; bank 6's row keeps its code.
    fixture.db().Execute("UPDATE CompanyBank SET SpecialCode = '445' WHERE BankCode = 4");
    fixture.answers.Clear();
    EXPECT_EQ(Cyprus().kind, WriteKind::Refused);
    EXPECT_FALSE(QFile::exists(Path("PAYROLL.TXT")));
    ASSERT_EQ(fixture.answers.messages().size(), 1u);
    EXPECT_TRUE(fixture.answers.messages()[0].text.contains(QStringLiteral("Κύπρου")));
    EXPECT_EQ(QDir(fixture.exportDir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

// A 12-character debit IBAN in bank 3's row is refused by cls_BankPireos with the debit-account
// warning. A 4-character employee IBAN is refused by cls_BankEthniki without marking any pay.
TEST_F(OtherBankFiles, AMissingValueLeavesNoFile)
{
    fixture.db().Execute("UPDATE CompanyBank SET DebitAccount = 'GR9601720000' WHERE BankCode = 3");
    EXPECT_EQ(Piraeus().kind, WriteKind::Refused);
    EXPECT_FALSE(QFile::exists(Path("BANK.TXT")));
    ASSERT_EQ(fixture.answers.messages().size(), 1u);
    EXPECT_TRUE(fixture.answers.messages()[0].text.contains(
        QStringLiteral("'Αριθμό Λογαριασμού Χρέωσης IBAN'")));

    // The lock is on so that the check shows that the National refusal marks nothing either.
    fixture.inputs.lockRecords = true;
    fixture.db().Execute("UPDATE TeachersMaster SET iban = 'GR12' WHERE TaxNo = '333333333'");
    EXPECT_EQ(National().kind, WriteKind::Refused);
    EXPECT_EQ(fixture.Marked(), 0);
    // Both refusals together leave the export folder without any file.
    EXPECT_EQ(QDir(fixture.exportDir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

// Every text writer over the pays of two employees who share a tax number: each is paid apart,
// so every file is the one written for distinct tax numbers.
class SharedTaxNumber : public OtherBankFiles {
protected:
    void SetUp() override
    {
        OtherBankFiles::SetUp();
        fixture.AddEarlierBanks();
        // Runs after the earlier banks' rows are added, so every writer sees the shared tax
        // number.
        fixture.ShareTaxNumber();
    }
    void Accounts(const std::array<const char *, 3> &accounts) { fixture.Accounts(accounts); }
    template <typename Main> BankWriteOutcome Run(int code, Main main)
    {
        return fixture.RunBank(code, main);
    }
};

TEST_F(SharedTaxNumber, EveryTextWriterPaysEachEmployeeApart)
{
    using Pays = db::Recordset;
    // The 20-digit accounts used for the writers of bank codes 5, 2, 3 and 7; the earlier banks'
    // cases use their own formats.
    const std::array<const char *, 3> eurobank = {"00261111111111111111", "00262222222222222222",
                                                  "00263333333333333333"};
    const struct {
        const char *golden;
        QString file; // below the export folder
        std::array<const char *, 3> accounts;
        std::function<BankWriteOutcome()> run;
    } cases[] = {
        {"mist25012016.txt", "AlphaBank_Files/mist25012016.txt", eurobank,
         [this] { return fixture.Run(1); }},
        {"mistWEB25012016.txt", "AlphaBank_Files/mistWEB25012016.txt", eurobank,
         [this] { return fixture.Run(2); }},
        {"F0000042", "F0000042", eurobank, [this] { return Eurobank(); }},
        {"BANK.TXT", "BANK.TXT", eurobank, [this] { return Piraeus(); }},
        {"national.csv", "094014201_ΜΙΣΘΟΔΟΣΙΑ_Ιανουάριος_2016.csv", eurobank,
         [this] {
             // The National run needs the file-name remark; the usual remark is restored
             // afterwards, so the later cases write with the fixture's remark.
             fixture.inputs.toolParams[2] = QStringLiteral("Ιανουάριος_2016");
             const BankWriteOutcome outcome = National();
             fixture.inputs.toolParams[2] = QStringLiteral("Μισθοδοσία Ιαν 2016");
             return outcome;
         }},
        {"GENIKI",
         "GENIKI",
         {"001111111111", "002222222222", "003333333333"},
         [this] {
             return Run(4, [this](Pays &pays, Pays &) {
                 return bank::cls_BankGeniki(fixture.inputs).Main(QStringLiteral("GENIKI"), pays);
             });
         }},
        {"PAYROLL.TXT",
         "PAYROLL.TXT",
         {"0011-2233-4455", "0022 3344 5566", "003344556677"},
         [this] {
             return Run(4, [this](Pays &pays, Pays &row) {
                 return bank::cls_BankKiprou(fixture.inputs)
                     .Main(QStringLiteral("PAYROLL.TXT"), pays, row);
             });
         }},
        {"12303241.txt",
         "Emporiki_Files/12303241.txt",
         {"1111-1111", "22222222", "3333 3333"},
         [this] {
             return Run(6, [this](Pays &pays, Pays &row) {
                 return bank::cls_BankEmporiki(fixture.inputs)
                     .Main(QStringLiteral("12303241.txt"), pays, row);
             });
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.golden);
        // Each case resets the serial and clears the messages, so the files that carry the serial
        // match the reference files written from 41.
        fixture.db().Execute("UPDATE Companies SET UniqueNum = 41");
        fixture.answers.Clear();
        Accounts(c.accounts);
        const BankWriteOutcome outcome = c.run();
        ASSERT_EQ(outcome.kind, WriteKind::Written) << fixture.answers.Transcript().toStdString();
        // Compares with the reference file named in golden, which lies under BANK_GOLDEN_DIR while
        // the written file may lie in a subfolder.
        EXPECT_EQ(Bytes(Path(c.file)).toHex().toStdString(),
                  Bytes(QStringLiteral(BANK_GOLDEN_DIR "/") + QString::fromLatin1(c.golden))
                      .toHex()
                      .toStdString());
    }
}

} // namespace
