/*
 * Runs the two SEPA payment writers, cls_BankAlphaSEPA and cls_BankPireosSEPA, on a seeded
 * database and checks the files they write, the notices they send and the PayIsSendToBNK marks
 * they leave. SepaFixture seeds a company, its two bank rows, three employees and their pays. Run
 * queries the pays and the chosen bank row and hands both to a writer, together with fixed tool
 * parameters, a fixed clock and a notice collector. Files are compared byte for byte with
 * hand-written golden files and validated by xmllint against the pain.001.001.03 schema. Further
 * tests cover forward reading, leftovers of a killed run, file mode, accepted inputs, refusals and
 * all-or-nothing marking.
 */
#include "files/bank/sepa_notices.h"
#include "files/bank/sepa_writer.h"
#include "files/common/pay_marks.h"
#include "files/common/run_progress.h"

#include "testing/change_during_run.h"
#include "testing/data_folder_fixture.h"
#include "testing/resave_pay.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

using bank::SepaBank;
using bank::SepaNotice;
using bank::SepaOutcome;
using Kind = SepaNotice::Kind;

// BankCode values of the company's two CompanyBank rows; Run selects the row by them.
constexpr int kAlphaCode = 5;
constexpr int kPiraeusCode = 3;
// Names the default runs produce. The accepted-input cases show the serial kept as three digits
// before the suffix (7 gives 007, "12" gives 012, 1234 gives 234) and the product code 00789
// inside the Alpha name.
const QString kAlphaFile = QStringLiteral("AMP123450078920261130007_pain001.xml");
const QString kPiraeusFile = QStringLiteral("PRSPIR778261130007.xml");
// The title every refusal warning carries, passed to the writer as windowCaption.
const QString kCaption = QStringLiteral("Αρχεία Πληρωμής Τράπεζας");

// The warning boxes as the clerk reads them.
const QString kW1Alpha = QStringLiteral(
    "Προσοχή! Παρουσιάστηκαν ελλειπή στοιχεία κατά της δημιουργία του αρχείου\n"
    "Στα Στοιχεία Εταιρίας πρέπει να συμπληρώσετε τον 'Κωδ. Πελάτη - CPAYID' που έχετε "
    "προμηθευτεί από την Alpha Bank");
const QString kW1Piraeus = QStringLiteral(
    "Προσοχή! Παρουσιάστηκαν ελλειπή στοιχεία κατά της δημιουργία του αρχείου\n"
    "Στα Στοιχεία Εταιρίας πρέπει να συμπληρώσετε τον 'Κωδικό Πελάτη/Συμβολαίου' που έχετε "
    "προμηθευτεί από την Πειραιώς");
const QString kW2 =
    QStringLiteral("Προσοχή! Παρουσιάστηκαν ελλειπή στοιχεία κατά της δημιουργία του Αρχείου\n"
                   "Στα Στοιχεία Εταιρίας πρέπει να συμπληρώσετε τον ΚΧΠ\n"
                   "(ο Αριθμός αυτός θα πρέπει να είναι 5ψήφιος)");
const QString kW3 = QStringLiteral(
    "Προσοχή! Παρουσιάστηκαν ελλειπή στοιχεία κατά της δημιουργία του αρχείου\n"
    "Στα Στοιχεία Εταιρίας πρέπει να συμπληρώσετε τον 'Αριθμό Λογαριασμού Χρέωσης IBAN' που "
    "έχετε \n"
    "(ο Κωδικός IBAN θα πρέπει να είναι 27ψήφιος)");
const QString kW4 = QStringLiteral(
    "Προσοχή! Παρουσιάστηκαν ελλειπή στοιχεία κατά της δημιουργία του Αρχείου\n"
    "Πρέπει για όλους τους Εργαζομένους να συμπληρώσετε τον Αριθμό Λογαριασμού IBAN της "
    "Τράπεζας.\n"
    "(ο αριθμός IBAN θα πρέπει να είναι 27ψήφιος)");

// The official schema, shipped with the project.
QString SchemaPath()
{
    // RAVELT_DATA_DIR is a string literal from the build, joined to the relative path here.
    return QStringLiteral(RAVELT_DATA_DIR "/formats/pain.001.001.03.xsd");
}

// xmllint's verdict on a file: "" when it validates, else what it said.
std::string SchemaErrors(const QString &schema, const QString &path)
{
    // xmllint exits with 0 when the file validates against the schema; otherwise its standard
    // error holds the reasons. A failure to start, or a run longer than QProcess's default
    // 30-second wait, gives the fixed text instead.
    QProcess xmllint;
    xmllint.start(QStringLiteral("xmllint"),
                  {QStringLiteral("--noout"), QStringLiteral("--schema"), schema, path});
    if (!xmllint.waitForFinished())
        return "xmllint did not run";
    return xmllint.exitCode() == 0 ? std::string() : xmllint.readAllStandardError().toStdString();
}

QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened reads as "(missing)", so a failed comparison shows a readable
    // value.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

// The pays as the bank tool selects them, each employee's consecutive.
const QString kSepaPaysSql = QStringLiteral(
    "SELECT TeachersMaster.*, TeachersPay.* FROM TeachersPay INNER JOIN TeachersMaster "
    "ON TeachersMaster.Id = TeachersPay.PayMasterId WHERE PayYear = 2026 "
    "ORDER BY SurName, Name, FathersName, RegNo, PayTeacherRelationId, PayYear, "
    "PayMonth, PayId");

// A company with its two bank rows, three employees (tax numbers A, B, A) and four pays of
// November 2026 (A: 1000.00 and 234.50, B: 1000.00, A again: 0.05), plus one pay of 2025 that
// no run chooses.
class SepaFixture {
public:
    // Each test builds its own fixture, so each case starts from this seeded data in a new data
    // folder and an empty temporary export folder.
    SepaFixture()
    {
        auto &db = folder_.db();
        db.Execute("INSERT INTO Companies (Company, TaxNo) VALUES (?, '099999999')",
                   {QStringLiteral("Φροντιστήριο Άλφα & Βήτα Ο.Ε.")});
        companyId_ = db.LastInsertId();
        db.Execute("INSERT INTO CompanyBank (CompanyId, BankCode, DebitAccount, SpecialCode, "
                   "BankStore) VALUES (?, 5, 'GR1601101250000000012300695', '12345', '00789')",
                   {companyId_});
        db.Execute("INSERT INTO CompanyBank (CompanyId, BankCode, DebitAccount, SpecialCode, "
                   "BankStore) VALUES (?, 3, 'GR9601720000000012345678901', 'PIR778', NULL)",
                   {companyId_});
        // The first IBAN is stored in lower case with blanks and hyphens, yet the golden runs pass
        // with it. A company IBAN typed with blanks, by contrast, is refused with kW3.
        const auto a =
            Employee("Αλεξίου", "Νίκος", "111111111", "gr16 0110-1250 0000 0001 2345 675");
        const auto b = Employee("Βασιλείου", "Ελένη", "222222222", "GR2301402220000000022222222");
        // Same tax number as the first employee and a NULL name, yet each gets its own transfer in
        // the golden files.
        const auto c =
            Employee("Γεωργίου", db::Value(), "111111111", "GR8901103330000000033333333");
        // In PayId order: the first employee's 1000.00 and 234.50, the second's 1000.00, the
        // third's 0.05, then the 2025 pay, which is fifth. payA1_ and payB_ keep the ids other
        // tests change or guard.
        payA1_ = Pay(a, 1000.00);
        Pay(a, 234.50);
        payB_ = Pay(b, 1000.00);
        Pay(c, 0.05);
        Pay(b, 500.00, 2025);
        // Index 0 is the pay date, 2 the period description and 3 the serial. The refusal cases
        // show an empty 0 failing as an application error and an empty 2 refused with a warning.
        toolParams_[0] = QDate(2026, 11, 30);
        toolParams_[2] = QStringLiteral("Μισθοδοσία Νοεμβρίου 2026");
        toolParams_[3] = 7;
        EXPECT_TRUE(exportDir_.isValid());
    }

    db::Database &db() { return folder_.db(); }
    std::int64_t companyId() const { return companyId_; }
    std::int64_t payA1() const { return payA1_; }
    std::int64_t payB() const { return payB_; }
    std::array<QVariant, 11> &toolParams() { return toolParams_; }
    QString exportFolder() const { return exportDir_.path(); }
    // The Alpha writer's files go into an AlphaBank_Files subfolder; the other writer's go
    // straight into the export folder.
    QString FolderOf(SepaBank bank) const
    {
        return bank == SepaBank::Alpha ? QDir(exportFolder()).filePath("AlphaBank_Files")
                                       : exportFolder();
    }

    // Builds a fresh writer on each call. lock sets lockRecords, under which the tests expect
    // chosen pays marked PayIsSendToBNK = -1 once the file is whole.
    SepaOutcome Run(SepaBank bank, bool lock = false)
    {
        auto pays = forward ? db().QueryForward(kSepaPaysSql) : db().Query(kSepaPaysSql);
        // The chosen bank's row, joined with the company's name and tax number.
        auto companyBank =
            db().Query("SELECT CompanyBank.*, Companies.Company, Companies.TaxNo FROM CompanyBank "
                       "INNER JOIN Companies ON Companies.Id = CompanyBank.CompanyId "
                       "WHERE CompanyId = ? AND BankCode = ?",
                       {companyId_, bank == SepaBank::Alpha ? kAlphaCode : kPiraeusCode});
        bank::SepaRunInputs inputs;
        inputs.database = &db();
        inputs.toolParams = toolParams_;
        inputs.lockRecords = lock;
        inputs.exportFolder = exportFolder();
        inputs.windowCaption = kCaption;
        // A fixed clock keeps the file contents independent of when the test runs, since they are
        // compared byte for byte with golden files.
        inputs.clock = [] { return QDateTime(QDate(2026, 12, 13), QTime(9, 5, 7, 42)); };
        // Notices are collected rather than shown, so tests can check their kind, title and text.
        inputs.notify = [this](const SepaNotice &notice) { notices.push_back(notice); };
        // Passed through to the writer, which calls it just before marking; a test sets it to
        // change a pay from another connection at that moment.
        inputs.beforeMarking = beforeMarking;
        if (bank == SepaBank::Alpha)
            return bank::cls_BankAlphaSEPA(std::move(inputs)).Main(pays, companyBank);
        return bank::cls_BankPireosSEPA(std::move(inputs)).Main(pays, companyBank);
    }

    // PayId and PayIsSendToBNK of every pay.
    std::vector<std::pair<std::int64_t, std::int64_t>> Marks()
    {
        // Read afresh from the database on each call, so a call before and after a run shows which
        // pays the run marked.
        std::vector<std::pair<std::int64_t, std::int64_t>> marks;
        for (auto rs = db().Query("SELECT PayId, PayIsSendToBNK FROM TeachersPay ORDER BY PayId");
             !rs.Eof(); rs.MoveNext())
            marks.emplace_back(rs.Field(0).toInt(), rs.Field(1).toInt());
        return marks;
    }

    std::vector<SepaNotice> notices;
    filetools::BeforeMarking beforeMarking;
    bool forward = false; // the pays read forward, one row at a time, as the bank tool reads them

private:
    std::int64_t Employee(const char *surname, const db::Value &name, const char *taxNo,
                          const db::Value &iban)
    {
        db().Execute("INSERT INTO TeachersMaster (SurName, Name, TaxNo, iban) VALUES (?, ?, ?, ?)",
                     {surname, name, taxNo, iban});
        return db().LastInsertId();
    }
    std::int64_t Pay(std::int64_t masterId, double amount, int year = 2026)
    {
        db().Execute("INSERT INTO TeachersPay (PayMasterId, PayYear, PayMonth, PayTermId, "
                     "PaySchools_ID, PayFinalAmnt) VALUES (?, ?, 11, 1, 0, ?)",
                     {masterId, year, amount});
        return db().LastInsertId();
    }

    fixtures::DataFolder folder_;
    QTemporaryDir exportDir_;
    std::int64_t companyId_ = 0;
    std::int64_t payA1_ = 0;
    std::int64_t payB_ = 0;
    std::array<QVariant, 11> toolParams_;
};

// The single Success notice's text, ending with the full path of the written file.
QString SuccessText(const QString &path)
{
    return QStringLiteral("Η διαδικασία δημιουργίας του αρχείου ολοκληρώθηκε επιτυχώς.\n"
                          "Το αρχείο βρίσκεται στην παρακάτω διαδρομή δίσκου\n\n") +
           path;
}

// Each writer, its file's name and the hand-written file it must equal.
struct GoldenCase {
    SepaBank bank;
    QString fileName;
    const char *golden;
};
// One entry per writer; tests that apply to both loop over these.
const GoldenCase kGoldenCases[] = {
    {SepaBank::Alpha, kAlphaFile, "alpha.xml"},
    {SepaBank::Piraeus, kPiraeusFile, "piraeus.xml"},
};

TEST(SepaWriter, FilesEqualTheHandWrittenOnesAndPassTheSchema)
{
    const QString schema = SchemaPath();
    for (const GoldenCase &c : kGoldenCases) {
        SCOPED_TRACE(c.golden);
        SepaFixture fixture;
        const auto before = fixture.Marks();
        const SepaOutcome outcome = fixture.Run(c.bank);

        const QString path = QDir(fixture.FolderOf(c.bank)).filePath(c.fileName);
        ASSERT_EQ(outcome.kind, SepaOutcome::Kind::Written);
        EXPECT_EQ(outcome.path, path);
        // Without lock the outcome reports no marking, and the marks stay as they were.
        EXPECT_FALSE(outcome.marked);
        EXPECT_EQ(ReadAll(path).toStdString(),
                  ReadAll(QStringLiteral(BANK_GOLDEN_DIR "/") + QString::fromUtf8(c.golden))
                      .toStdString());
        ASSERT_EQ(fixture.notices.size(), 1u);
        EXPECT_EQ(fixture.notices[0].kind, Kind::Success);
        EXPECT_EQ(fixture.notices[0].title, QStringLiteral("TarvinoPro"));
        EXPECT_EQ(fixture.notices[0].text, SuccessText(path));
        EXPECT_EQ(fixture.Marks(), before) << "lock off leaves the pays alone";
        // The folder's listed files are exactly the one written.
        EXPECT_EQ(QDir(fixture.FolderOf(c.bank)).entryList(QDir::Files), QStringList{c.fileName});

        // An empty string means xmllint accepted the file.
        EXPECT_EQ(SchemaErrors(schema, path), "");
    }
}

// The file from a forward read equals the one from the whole read; a pay saved at another
// workstation during the reading is in neither or both of the header's count and the transfers.
TEST(SepaWriter, ReadingForwardWritesTheSameFileOverOneStateOfThePays)
{
    for (const GoldenCase &c : kGoldenCases) {
        SCOPED_TRACE(c.golden);
        SepaFixture fixture;
        const QString path = QDir(fixture.FolderOf(c.bank)).filePath(c.fileName);
        const auto write = [&] {
            EXPECT_EQ(fixture.Run(c.bank).kind, SepaOutcome::Kind::Written);
            return ReadAll(path);
        };
        // The whole read and the forward read must give identical bytes.
        const QByteArray whole = write();
        fixture.forward = true;
        EXPECT_EQ(write(), whole);

        const QString database = fixture.db().path();
        const std::int64_t pay = fixture.payB();
        // Writes the file around a save of payB to 5000 made through another connection. The file
        // written during the save must equal the one before or the one after, so the run saw a
        // single state of the pays.
        const fixtures::FileAroundAChange file = fixtures::WriteAroundAChange(
            fixture.db(), kSepaPaysSql, write,
            [&](const std::function<void(db::Database &)> &opened) {
                fixtures::ResavePayElsewhere(database, pay, 5000, opened);
            });
        // Shows that the change was actually made during the run.
        EXPECT_TRUE(file.tried);
        // A cent more to pay: the change shows in the file.
        EXPECT_NE(file.before, file.after);
        EXPECT_TRUE(file.during == file.before || file.during == file.after) << file.during.data();
    }
}

// A run of the same file killed in the middle of its write leaves part of a payment file
// beside the real one; the next run removes it, and the file is the owner's and the group's
// only, whatever the umask.
TEST(SepaWriter, TheNextRunRemovesWhatAKilledRunLeftAndKeepsTheFileToTheGroup)
{
    for (const GoldenCase &c : kGoldenCases) {
        SCOPED_TRACE(c.golden);
        SepaFixture fixture;
        const QDir folder(fixture.FolderOf(c.bank));
        ASSERT_TRUE(folder.mkpath(QStringLiteral(".")));
        QProcess killed;
        // The peer program starts the same write into this folder and crashes part way through,
        // leaving a partial file.
        killed.start(QStringLiteral(RAVELT_FILE_RUN_PEER), {folder.path(), c.fileName});
        ASSERT_TRUE(killed.waitForFinished(30000));
        ASSERT_EQ(killed.exitStatus(), QProcess::CrashExit);
        // The leftover is hidden: a dot, the target name, a dot and six characters. Exactly one
        // must exist before the run.
        ASSERT_EQ(folder
                      .entryList({QLatin1Char('.') + c.fileName + QStringLiteral(".??????")},
                                 QDir::Files | QDir::Hidden)
                      .size(),
                  1);

        // With umask 022, a file created with a default mode would get 0644, so the expected 0640
        // shows the writer sets the mode itself. The old umask is restored right after the run.
        const mode_t umaskBefore = ::umask(022);
        const SepaOutcome outcome = fixture.Run(c.bank);
        ::umask(umaskBefore);

        ASSERT_EQ(outcome.kind, SepaOutcome::Kind::Written);
        // Hidden files are listed here, so the leftover partial file is gone as well.
        EXPECT_EQ(folder.entryList(QDir::Files | QDir::Hidden), QStringList{c.fileName});
        struct stat written = {};
        ASSERT_EQ(::stat(QFile::encodeName(folder.filePath(c.fileName)).constData(), &written), 0);
        EXPECT_EQ(written.st_mode & 0777, 0640u);
    }
}

TEST(SepaWriter, EachEmployeeIsOneTransferWhateverTaxNumberTheyShare)
{
    for (const GoldenCase &c : kGoldenCases) {
        SCOPED_TRACE(c.golden);
        SepaFixture fixture;
        // The three employees under the placeholder the employee window suggests; Αλεξίου and
        // Βασιλείου are next to each other in the pays.
        fixture.db().Execute("UPDATE TeachersMaster SET TaxNo = '011111111'");
        const SepaOutcome outcome = fixture.Run(c.bank, true);
        ASSERT_EQ(outcome.kind, SepaOutcome::Kind::Written);
        const QByteArray file = ReadAll(outcome.path);
        EXPECT_EQ(file.toStdString(),
                  ReadAll(QStringLiteral(BANK_GOLDEN_DIR "/") + QString::fromUtf8(c.golden))
                      .toStdString());
        // One transfer per employee, and the control sum is the sum of the chosen pays.
        EXPECT_EQ(file.count("<CdtTrfTxInf>"), 3);
        EXPECT_TRUE(file.contains("<NbOfTxs>3</NbOfTxs>"));
        const QString sum =
            fixture.db()
                .Scalar("SELECT printf('%.2f', SUM(PayFinalAmnt)) FROM TeachersPay WHERE "
                        "PayYear = 2026")
                .toString();
        // 2234.55 = 1000.00 + 234.50 + 1000.00 + 0.05, the four 2026 pays; the 2025 pay of 500 is
        // not in it.
        EXPECT_EQ(sum, QStringLiteral("2234.55"));
        EXPECT_TRUE(file.contains("<CtrlSum>2234.55</CtrlSum>"));
        // Amounts appear without trailing zeros: 1234.5 and 1000 rather than 1234.50 and 1000.00.
        for (const char *amount : {">1234.5<", ">1000<", ">0.05<"})
            EXPECT_TRUE(file.contains(amount)) << amount;
        // Run with lock, so all four chosen pays are marked -1.
        EXPECT_TRUE(outcome.marked);
        EXPECT_EQ(fixture.db()
                      .Scalar("SELECT COUNT(*) FROM TeachersPay WHERE PayYear = 2026 AND "
                              "PayIsSendToBNK = -1")
                      .toInt(),
                  4);
    }
}

TEST(SepaWriter, AcceptedVariantsKeepTheFileValid)
{
    // An emoji is two UTF-16 units in a QString but counts as one character against the name
    // limit, as the emoji cases show.
    const QString kEmoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    const QString kCombined = QString::fromUtf8("\xCE\xB5\xCC\x81λένη"); // ε, acute, λένη
    // 150 capital alphas, longer than the 140 characters a name keeps in these cases.
    const QString longSurname(150, QChar(0x0391));
    const struct {
        const char *what;
        SepaBank bank;
        std::function<void(SepaFixture &)> change;
        QString fileName;
        QStringList contains;
    } cases[] = {
        {"serial 1234 keeps its last three digits",
         SepaBank::Alpha,
         [](SepaFixture &f) { f.toolParams()[3] = 1234; },
         QStringLiteral("AMP123450078920261130234_pain001.xml"),
         {QStringLiteral("<MsgId>AMP123450078920261130234</MsgId>")}},
        {"serial typed as text",
         SepaBank::Piraeus,
         [](SepaFixture &f) { f.toolParams()[3] = QStringLiteral("12"); },
         QStringLiteral("PRSPIR778261130012.xml"),
         {}},
        {"product code with a leading blank is filled with zeros",
         SepaBank::Alpha,
         [](SepaFixture &f) {
             // A leading blank in the product code becomes a zero: " 1234" puts 01234 in the file
             // name where 00789 stood.
             f.db().Execute("UPDATE CompanyBank SET BankStore = ' 1234' WHERE BankCode = 5");
         },
         QStringLiteral("AMP123450123420261130007_pain001.xml"),
         {}},
        {"lower-case company IBAN",
         SepaBank::Piraeus,
         [](SepaFixture &f) {
             // A lower-case company IBAN is written in capitals.
             f.db().Execute("UPDATE CompanyBank SET DebitAccount = lower(DebitAccount)");
         },
         kPiraeusFile,
         {QStringLiteral("<IBAN>GR9601720000000012345678901</IBAN>")}},
        {"a pay without an amount adds nothing",
         SepaBank::Alpha,
         [](SepaFixture &f) {
             // payA1 + 1 is the first employee's 234.50 pay. With no amount, the control sum drops
             // to 2000.05 and that employee's transfer to 1000.
             f.db().Execute("UPDATE TeachersPay SET PayFinalAmnt = NULL WHERE PayId = ?",
                            {f.payA1() + 1});
         },
         kAlphaFile,
         {QStringLiteral("<CtrlSum>2000.05</CtrlSum>"),
          QStringLiteral("<InstdAmt Ccy=\"EUR\">1000</InstdAmt>\r\n</Amt>\r\n<CdtrAgt>"
                         "<FinInstnId><BIC>CRBAGRAAXXX</BIC>\r\n</FinInstnId>\r\n</CdtrAgt>"
                         "\r\n<Cdtr><Nm>Αλεξίου Νίκος</Nm>")}},
        {"long names are cut, control characters become blanks",
         SepaBank::Piraeus,
         [&](SepaFixture &f) {
             // The company name and one surname become 150 letters and are cut to 140. A tab in
             // every name becomes a blank, as the third employee's name shows.
             f.db().Execute("UPDATE TeachersMaster SET SurName = ? WHERE SurName = 'Βασιλείου'",
                            {longSurname});
             f.db().Execute("UPDATE TeachersMaster SET Name = 'Νί' || char(9) || 'κος'");
             f.db().Execute("UPDATE Companies SET Company = ?", {longSurname});
         },
         kPiraeusFile,
         {QStringLiteral("<Cdtr><Nm>Γεωργίου Νί κος</Nm>"),
          QStringLiteral("<Nm>%1</Nm>").arg(longSurname.left(140))}},
        {"an emoji on the 140th place stays whole",
         SepaBank::Alpha,
         [&](SepaFixture &f) {
             // 138 letters, a blank and the emoji make 140 characters, so the emoji stays whole
             // and the Β after it is dropped.
             f.db().Execute("UPDATE TeachersMaster SET SurName = ?, Name = ? "
                            "WHERE SurName = 'Βασιλείου'",
                            {QString(138, QChar(0x0391)), kEmoji + QStringLiteral("Β")});
         },
         kAlphaFile,
         {QStringLiteral("<Nm>%1 %2</Nm>").arg(QString(138, QChar(0x0391)), kEmoji)}},
        {"a Thai letter before an emoji at the limit keeps the emoji whole",
         SepaBank::Alpha,
         [&](SepaFixture &f) {
             // 138 letters, a Thai letter and the emoji also come to exactly 140, and both are
             // kept.
             f.db().Execute("UPDATE TeachersMaster SET SurName = ? WHERE SurName = 'Βασιλείου'",
                            {QString(138, QChar(0x0391)) + QChar(0x0E01) + kEmoji});
         },
         kAlphaFile,
         {QStringLiteral("<Nm>%1</Nm>").arg(QString(138, QChar(0x0391)) + QChar(0x0E01) + kEmoji)}},
        {"a letter with a combining accent across the limit is left out whole",
         SepaBank::Piraeus,
         [&](SepaFixture &f) {
             // 138 letters and a blank fill 139 places. The letter ε and its combining acute would
             // take 140 and 141, so the letter is dropped with its accent and the name ends in the
             // blank.
             f.db().Execute("UPDATE TeachersMaster SET SurName = ?, Name = ? "
                            "WHERE SurName = 'Βασιλείου'",
                            {QString(138, QChar(0x0391)), kCombined});
         },
         kPiraeusFile,
         {QStringLiteral("<Nm>%1 </Nm>").arg(QString(138, QChar(0x0391)))}},
        {"Greek accents and an emoji in the description",
         SepaBank::Piraeus,
         [&](SepaFixture &f) {
             // The description is written in capitals without Greek accents, and only one of the
             // two emojis remains in Issr.
             f.toolParams()[2] = QStringLiteral("Μισθοδοσία Νοεμβρίο") + kEmoji + kEmoji;
         },
         kPiraeusFile,
         {QStringLiteral("<Issr>ΜΙΣΘΟΔΟΣΙΑ ΝΟΕΜΒΡΙΟ%1</Issr>").arg(kEmoji)}},
    };
    const QString schema = SchemaPath();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        SepaFixture fixture;
        c.change(fixture);
        const SepaOutcome outcome = fixture.Run(c.bank);
        ASSERT_EQ(outcome.kind, SepaOutcome::Kind::Written);
        EXPECT_EQ(QFileInfo(outcome.path).fileName(), c.fileName);
        const QString content = QString::fromUtf8(ReadAll(outcome.path));
        for (const QString &part : c.contains)
            EXPECT_TRUE(content.contains(part)) << part.toStdString();
        // No case may leave 141 alphas in a row, so every cut of a long name happens at 140 or
        // before.
        EXPECT_FALSE(content.contains(longSurname.left(141)));
        {
            EXPECT_EQ(SchemaErrors(schema, outcome.path), "");
        }
    }
}

// Each case breaks one input and runs with lock after putting an old file where the new one would
// go. A refusal or failure must leave that file unchanged, add no other listed file, mark no pay
// and send exactly one notice.
TEST(SepaWriter, RefusalsWriteNothingAndMarkNothing)
{
    using Change = std::function<void(SepaFixture &)>;
    // bankRow and employee build updates from SQL fragments; employee limits its update to one
    // surname.
    const auto bankRow = [](const char *set) -> Change {
        return [set](SepaFixture &f) {
            f.db().Execute(QStringLiteral("UPDATE CompanyBank SET ") + QString::fromUtf8(set));
        };
    };
    const auto employee = [](const char *set, const char *surname) -> Change {
        return [set, surname](SepaFixture &f) {
            f.db().Execute(QStringLiteral("UPDATE TeachersMaster SET ") + QString::fromUtf8(set) +
                               QStringLiteral(" WHERE SurName = ?"),
                           {surname});
        };
    };
    // 200 combining accents on one alpha make a single letter longer than 140 characters, which no
    // cut can shorten without splitting it.
    const QString kAccented = QChar(0x0391) + QString(200, QChar(0x0301)); // one letter
    const QString notPositive =
        QStringLiteral("Προσοχή! Παρουσιάστηκαν ελλειπή στοιχεία κατά της δημιουργία του Αρχείου\n"
                       "Ο Εργαζόμενος Βασιλείου Ελένη έχει πληρωτέο ποσό 0.\n"
                       "(το ποσό της μεταφοράς θα πρέπει να είναι μεγαλύτερο από 0)");
    // The first case sets an empty customer code and a bad product code and expects only kW1Alpha,
    // so the customer code is checked first and the product code is never reached.
    const struct {
        const char *what;
        SepaBank bank;
        Change change;
        QString box;
        Kind kind = Kind::Warning;
    } cases[] = {
        {"empty customer code, bad product code unread", SepaBank::Alpha,
         bankRow("SpecialCode = '', BankStore = '1234'"), kW1Alpha},
        {"no customer code", SepaBank::Piraeus, bankRow("SpecialCode = NULL"), kW1Piraeus},
        {"customer code leaving the folder", SepaBank::Piraeus, bankRow("SpecialCode = '../x'"),
         kW1Piraeus},
        {"customer code making the message id 36 long", SepaBank::Alpha,
         bankRow("SpecialCode = '12345678901234567'"), kW1Alpha},
        {"product code of four", SepaBank::Alpha, bankRow("BankStore = '1234'"), kW2},
        {"product code with a blank inside", SepaBank::Alpha, bankRow("BankStore = '12 34'"), kW2},
        {"company IBAN typed with blanks", SepaBank::Alpha,
         bankRow("DebitAccount = 'GR16 0110 1250 0000 0001 2300 695'"), kW3},
        {"company IBAN missing", SepaBank::Piraeus, bankRow("DebitAccount = NULL"), kW3},
        {"employee IBAN of 26", SepaBank::Alpha,
         employee("iban = 'GR16-0110125000000001234567'", "Αλεξίου"), kW4},
        {"employee IBAN null", SepaBank::Piraeus, employee("iban = NULL", "Αλεξίου"), kW4},
        {"second of three fails", SepaBank::Alpha,
         employee("iban = 'GR2301402220000000022222222X'", "Βασιλείου"), kW4},
        {"IBAN of Greek letters", SepaBank::Piraeus,
         employee("iban = 'ΓΡ2301402220000000022222222'", "Βασιλείου"), kW4},
        {"company without a name", SepaBank::Alpha,
         [](SepaFixture &f) { f.db().Execute("UPDATE Companies SET Company = ' '"); },
         QStringLiteral("Προσοχή! Παρουσιάστηκαν ελλειπή στοιχεία κατά της δημιουργία του "
                        "αρχείου\nΣτα Στοιχεία Εταιρίας πρέπει να συμπληρώσετε την Επωνυμία")},
        {"no description of the period", SepaBank::Piraeus,
         [](SepaFixture &f) { f.toolParams()[2] = QVariant(); },
         QStringLiteral("Προσοχή! Παρουσιάστηκαν ελλειπή στοιχεία κατά της δημιουργία του "
                        "αρχείου\nΔεν δόθηκε η περιγραφή της περιόδου πληρωμής")},
        {"no pay date", SepaBank::Alpha, [](SepaFixture &f) { f.toolParams()[0] = QVariant(); },
         QStringLiteral("Δεν δόθηκε ημερομηνία πληρωμής\n"
                        "Θέση: TarvinoPro.cls_BankAlphaSEPA.FillRow1 Γραμμή: 104"),
         Kind::ApplicationError},
        {"a control character in a name", SepaBank::Alpha,
         employee("Name = 'Ελ' || char(7) || 'ένη'", "Βασιλείου"),
         QStringLiteral("Προσοχή! Παρουσιάστηκαν ελλειπή στοιχεία κατά της δημιουργία του "
                        "Αρχείου\nΒασιλείου Ελ?ένη: το πεδίο «Όνομα» έχει χαρακτήρα (U+0007) που "
                        "δεν επιτρέπεται σε αρχείο XML. Διορθώστε το πεδίο και δημιουργήστε ξανά "
                        "το αρχείο.")},
        {"an escape in the company's name", SepaBank::Piraeus,
         [](SepaFixture &f) {
             // The message shows the character by code point and as ? inside the quoted value.
             f.db().Execute("UPDATE Companies SET Company = 'Άλφα' || char(27) || ' Ο.Ε.'");
         },
         QStringLiteral("Προσοχή! Παρουσιάστηκαν ελλειπή στοιχεία κατά της δημιουργία του "
                        "αρχείου\nΆλφα? Ο.Ε.: το πεδίο «Επωνυμία» έχει χαρακτήρα (U+001B) που "
                        "δεν επιτρέπεται σε αρχείο XML. Διορθώστε το πεδίο και δημιουργήστε ξανά "
                        "το αρχείο.")},
        {"a surname that would cut to nothing", SepaBank::Alpha,
         [&](SepaFixture &f) {
             // A surname that cannot be cut to 140 without splitting its first letter is refused
             // rather than left empty.
             f.db().Execute("UPDATE TeachersMaster SET SurName = ? WHERE SurName = 'Βασιλείου'",
                            {kAccented});
         },
         QStringLiteral("Προσοχή! Παρουσιάστηκαν ελλειπή στοιχεία κατά της δημιουργία του "
                        "Αρχείου\n%1 Ελένη: το πεδίο «Επώνυμο» αρχίζει με γράμμα που μαζί με "
                        "τους τόνους του ξεπερνά τους 140 χαρακτήρες που δέχεται το αρχείο XML. "
                        "Διορθώστε το πεδίο και δημιουργήστε ξανά το αρχείο.")
             .arg(kAccented)},
        {"a company name that would cut to nothing", SepaBank::Piraeus,
         [&](SepaFixture &f) { f.db().Execute("UPDATE Companies SET Company = ?", {kAccented}); },
         QStringLiteral("Προσοχή! Παρουσιάστηκαν ελλειπή στοιχεία κατά της δημιουργία του "
                        "αρχείου\n%1: το πεδίο «Επωνυμία» αρχίζει με γράμμα που μαζί με τους "
                        "τόνους του ξεπερνά τους 140 χαρακτήρες που δέχεται το αρχείο XML. "
                        "Διορθώστε το πεδίο και δημιουργήστε ξανά το αρχείο.")
             .arg(kAccented)},
        {"total of 0.00", SepaBank::Piraeus,
         [](SepaFixture &f) {
             // payB is the second employee's only 2026 pay, so that employee's total becomes 0 and
             // the box names them.
             f.db().Execute("UPDATE TeachersPay SET PayFinalAmnt = 0 WHERE PayId = ?", {f.payB()});
         },
         notPositive},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        SepaFixture fixture;
        const QString folder = fixture.FolderOf(c.bank);
        // A file already at the target path, with known contents, shows that a refused or failed
        // run neither replaces nor removes it.
        const QString earlier =
            QDir(folder).filePath(c.bank == SepaBank::Alpha ? kAlphaFile : kPiraeusFile);
        ASSERT_TRUE(QDir().mkpath(folder));
        {
            QFile file(earlier);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("earlier");
        }
        c.change(fixture);
        const auto before = fixture.Marks();

        const SepaOutcome outcome = fixture.Run(c.bank, true);

        // Warnings end as Refused with kCaption as title; the one ApplicationError case ends as
        // Failed with the error title.
        const bool warning = c.kind == Kind::Warning;
        EXPECT_EQ(outcome.kind, warning ? SepaOutcome::Kind::Refused : SepaOutcome::Kind::Failed);
        EXPECT_FALSE(outcome.marked);
        ASSERT_EQ(fixture.notices.size(), 1u);
        EXPECT_EQ(fixture.notices[0].kind, c.kind);
        EXPECT_EQ(fixture.notices[0].title,
                  warning ? kCaption : QStringLiteral("Σφάλμα Εφαρμογής"));
        EXPECT_EQ(fixture.notices[0].text, c.box);
        EXPECT_EQ(fixture.Marks(), before);
        EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{QFileInfo(earlier).fileName()});
        EXPECT_EQ(ReadAll(earlier), QByteArray("earlier"));
    }
}

TEST(SepaWriter, LockMarksEveryChosenPayOnlyAfterTheFileIsWhole)
{
    // Aborts the update of PayIsSendToBNK for one PayId; used with payB, the third pay in PayId
    // order.
    const QString failMarking =
        QStringLiteral("CREATE TRIGGER refuse_mark BEFORE UPDATE OF PayIsSendToBNK ON TeachersPay "
                       "WHEN NEW.PayId = %1 BEGIN SELECT RAISE(ABORT, 'κλειδωμένη εγγραφή'); END");
    const struct {
        const char *what;
        SepaBank bank;
        bool injectMarkingFailure;
        bool injectSaveFailure;
    } cases[] = {
        {"lock", SepaBank::Alpha, false, false},
        {"lock", SepaBank::Piraeus, false, false},
        {"marking fails on the third pay", SepaBank::Alpha, true, false},
        {"saving fails", SepaBank::Piraeus, false, true},
        {"saving fails", SepaBank::Alpha, false, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        SepaFixture fixture;
        const QString className =
            c.bank == SepaBank::Alpha ? "cls_BankAlphaSEPA" : "cls_BankPireosSEPA";
        const QString path = QDir(fixture.FolderOf(c.bank))
                                 .filePath(c.bank == SepaBank::Alpha ? kAlphaFile : kPiraeusFile);
        if (c.injectMarkingFailure)
            fixture.db().Execute(failMarking.arg(fixture.payB()));
        if (c.injectSaveFailure) {
            // A folder at the file's path makes the final write fail.
            ASSERT_TRUE(QDir().mkpath(path)); // a folder stands where the file goes
        }
        const auto before = fixture.Marks();

        const SepaOutcome outcome = fixture.Run(c.bank, true);

        const auto marks = fixture.Marks();
        // A failed save leaves every mark unchanged and reports an error naming the path and the
        // writer's Main.
        if (c.injectSaveFailure) {
            EXPECT_EQ(outcome.kind, SepaOutcome::Kind::Failed);
            EXPECT_EQ(marks, before);
            ASSERT_EQ(fixture.notices.size(), 1u);
            EXPECT_EQ(fixture.notices[0].kind, Kind::ApplicationError);
            EXPECT_EQ(fixture.notices[0].title, QStringLiteral("Σφάλμα Εφαρμογής"));
            EXPECT_TRUE(fixture.notices[0].text.startsWith(
                QStringLiteral("Το αρχείο %1 δεν γράφτηκε: ").arg(path)));
            EXPECT_TRUE(fixture.notices[0].text.contains(
                QStringLiteral("\nΘέση: TarvinoPro.%1.Main Γραμμή: ").arg(className)));
            EXPECT_EQ(QDir(fixture.FolderOf(c.bank)).entryList(QDir::Files), QStringList{})
                << "no temporary file left";
            continue;
        }
        ASSERT_EQ(outcome.kind, SepaOutcome::Kind::Written);
        EXPECT_EQ(outcome.path, path);
        EXPECT_TRUE(QFileInfo(path).isFile());
        for (std::size_t i = 0; i < marks.size(); ++i) {
            // Marking is all or nothing: when one pay's update is aborted, no chosen pay keeps a
            // mark; otherwise all four are -1 and the fifth stays 0.
            const bool chosen = i < 4; // the fifth pay is of 2025
            const bool marked = chosen && !c.injectMarkingFailure;
            EXPECT_EQ(marks[i].second, marked ? -1 : 0) << "pay " << marks[i].first;
        }
        EXPECT_EQ(outcome.marked, !c.injectMarkingFailure);
        if (c.injectMarkingFailure) {
            // The file stays, unmarked, and no success is reported.
            ASSERT_EQ(fixture.notices.size(), 1u);
            EXPECT_EQ(fixture.notices[0].kind, Kind::ApplicationError);
            EXPECT_EQ(fixture.notices[0].text,
                      filetools::ProtectionFailedText() +
                          QStringLiteral("κλειδωμένη εγγραφή\nΘέση: "
                                         "TarvinoPro.cls_BankAlphaSEPA.Main Γραμμή: 418"));
        } else {
            ASSERT_EQ(fixture.notices.size(), 1u);
            EXPECT_EQ(fixture.notices[0].kind, Kind::Success);
        }
    }
}

// beforeMarking resaves payB from another connection after the file is written but before marking.
// The writer then marks nothing, reports the change as an error and leaves the written file in
// place.
TEST(SepaWriter, APaySavedAgainElsewhereBeforeTheMarkingLeavesEveryPayUnmarked)
{
    for (const SepaBank bank : {SepaBank::Alpha, SepaBank::Piraeus}) {
        SepaFixture fixture;
        SCOPED_TRACE(bank == SepaBank::Alpha ? "Alpha" : "Piraeus");
        std::int64_t resaved = 0;
        fixture.beforeMarking = [&fixture, &resaved] {
            resaved = fixtures::ResavePayElsewhere(fixture.db().path(), fixture.payB());
        };

        const SepaOutcome outcome = fixture.Run(bank, true);

        // A non-zero result shows the resave really happened, so the unmarked pays are due to it.
        ASSERT_NE(resaved, 0);
        EXPECT_FALSE(outcome.marked);
        for (const auto &[pay, mark] : fixture.Marks())
            EXPECT_EQ(mark, 0) << "pay " << pay;
        ASSERT_EQ(fixture.notices.size(), 1u) << "no success after the error";
        EXPECT_EQ(fixture.notices[0].kind, Kind::ApplicationError);
        EXPECT_TRUE(fixture.notices[0].text.startsWith(filetools::ProtectionFailedText() +
                                                       filetools::PaysChangedText()))
            << fixture.notices[0].text.toStdString();
        EXPECT_TRUE(QFileInfo(outcome.path).isFile());
    }
}

} // namespace
