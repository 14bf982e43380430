/*
 * Tests the tax-office file run end to end. One test writes files straight from hand-made
 * TaxPayRow values and compares them byte for byte with golden files; the others store employees,
 * contracts and pays through the TaxTest fixture, select them with FixBrowseSql and run
 * WriteTaxFile into the exports folder. They check names, the archive, the 150-byte lines, which
 * pays get marked, that a pay re-saved mid-run shows wholly or not at all, and that refused or
 * cancelled runs mark nothing. A fixed clock keeps the dates in the files stable.
 */
#include "tax_fixture.h"

#include "files/tax/tax_run.h"
#include "platform/archive/archive.h"
#include "testing/change_during_run.h"
#include "testing/files_fixture.h"
#include "testing/resave_pay.h"

#include <QFile>
#include <QProcessEnvironment>

namespace taxtest {

namespace {

// Its date appears near the start of each written file, as the 20240410 check below shows.
const QDateTime kToday(QDate(2024, 4, 10), QTime(9, 30));

// A file that cannot be opened reads as the text <missing>, so a missing output shows in the
// failure message.
QByteArray Bytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Only a person's identity, with fixed AMKA and child count; Paid copies it once per pay, so
// several pays share one person.
tax::TaxPayRow Person(const char *taxNo, const char *surname, const char *name, std::int64_t id)
{
    tax::TaxPayRow row;
    row.taxNo = QString::fromLatin1(taxNo);
    row.surname = QString::fromUtf8(surname);
    row.name = QString::fromUtf8(name);
    row.masterId = id;
    row.amka = QStringLiteral("01018012345");
    row.children = QStringLiteral("2");
    return row;
}

// Clean is gross minus withheld, e.g. 1000 and 160 give 840; minusClean and total stay 0, so
// AmountsOf's gross is the gross given.
tax::TaxPayRow Paid(tax::TaxPayRow row, int term, double gross, double out, double f06,
                    double f21 = 0, double f25 = 0, double f26 = 0)
{
    row.payTermId = term;
    row.totalBase = gross;
    row.out = out;
    row.clean = gross - out;
    row.f06 = f06;
    row.f21 = f21;
    row.f25 = f25;
    row.f26 = f26;
    return row;
}

// An eight-digit tax number, which the file names show padded to nine digits as 012345678.
tax::TaxCompany Company()
{
    tax::TaxCompany c;
    c.company = QStringLiteral("Άλφα Φροντιστήριο");
    c.taxNo = QStringLiteral("12345678");
    c.job = QStringLiteral("Φροντιστήριο ξένων γλωσσών");
    c.area = QStringLiteral("Αθήνα");
    c.address = QStringLiteral("Πανεπιστημίου");
    c.addrNumber = QStringLiteral("10");
    c.zipCode = QStringLiteral("10671");
    return c;
}

// One golden run: its kind, its rows in the order the run reads them, the expected-bytes file
// under TAX_GOLDEN_DIR and the expected output name.
struct GoldenCase {
    const char *name;
    tax::TaxFileKind kind;
    std::vector<tax::TaxPayRow> rows;
    const char *golden;
    const char *fileName;
};

} // namespace

class TaxFileTest : public TaxTest {};

TEST_F(TaxFileTest, GoldenFilesFromHandWrittenRows)
{
    const tax::TaxPayRow a = Person("111111111", "Αλεξίου", "Άννα", 1);
    const tax::TaxPayRow b = Person("222222222", "Βασιλείου", "Βασίλης", 2);
    // A pay of person b whose absence period lies in 2012, two years before the 2014 file.
    tax::TaxPayRow old = Paid(b, 19, 400, 40, 30);
    old.absentStart = QDate(2012, 3, 1);
    old.absentEnd = QDate(2012, 6, 30);
    tax::TaxPayRow c = Person("333333333", "Γεωργίου", "Γιώργος", 3);
    // A freelancer with a foreign number, paid below with negative tax.
    c.freelancer = true;
    c.foreignNumber = QStringLiteral("ΧΥΖ123");
    tax::TaxPayRow d = Person("444444444", "Δημητρίου", "Δήμητρα", 4);
    // A negative tax on a pay whose absence period falls in 2022, two years before the 2024 file.
    tax::TaxPayRow late = Paid(d, 19, 300, 30, -20);
    late.absentStart = QDate(2022, 5, 1);
    late.absentEnd = QDate(2022, 5, 31);
    // The kind's fourth value picks the yearly name, 0 for E7 and 1 for BEBAIOSEIS, as the naming
    // test shows; the monthly name is the same either way.
    const GoldenCase cases[] = {
        {"2014 yearly",
         {tax::TaxPeriod::Yearly, 2014, 0, 1},
         {Paid(a, 1, 1000, 160, 98.5, 12.34, 3.6, 0.72), Paid(a, 2, 1000, 160, 98.5, 12.34),
          Paid(b, 1, 800, 120, 50), old, Paid(b, 23, 250.5, 0, 7.77)},
         "2014-yearly.txt",
         "012345678-FMY-BEBAIOSEIS"},
        {"March 2024 monthly",
         {tax::TaxPeriod::Monthly, 2024, 3, 1},
         {Paid(a, 3, 1200, 190, 110, 0, 2.4), Paid(c, 3, 500, 0, -10), Paid(d, 3, 900, 90, 30),
          late},
         "2024-03-monthly.txt",
         "012345678-FMY-APODOSI_FOROU-03-2024"},
    };
    const QString goldenDir = QStringLiteral(TAX_GOLDEN_DIR);
    // With TAX_WRITE_GOLDEN in the environment each golden file is replaced by the new output
    // before the comparison, which then passes and records the current output.
    const bool rewrite =
        QProcessEnvironment::systemEnvironment().contains(QStringLiteral("TAX_WRITE_GOLDEN"));
    for (const GoldenCase &g : cases) {
        SCOPED_TRACE(g.name);
        tax::TaxRunInput input;
        input.kind = g.kind;
        input.folder = exports.path();
        input.clock = [] { return kToday; };
        // No archiver: the text file stays as written, under the bare name checked below.
        input.archiver = nullptr;
        // WriteTaxRows takes the company and rows directly, with no database.
        const tax::TaxRunResult result = tax::WriteTaxRows(Company(), g.rows, input);
        ASSERT_EQ(result.kind, tax::TaxRunResult::Kind::Written) << result.message.toStdString();
        EXPECT_EQ(QFileInfo(result.path).fileName(), QString::fromLatin1(g.fileName));
        const QString golden = goldenDir + QLatin1Char('/') + QString::fromLatin1(g.golden);
        if (rewrite) {
            QFile::remove(golden);
            QFile::copy(result.path, golden);
        }
        EXPECT_EQ(Bytes(result.path), Bytes(golden));
    }
}

TEST_F(TaxFileTest, TheNamesOfTheKinds)
{
    // Names start with the company tax number padded to nine digits; the monthly name ends with
    // the two-digit month and the year.
    EXPECT_EQ(tax::TaxFileName(QStringLiteral("12345678"), {tax::TaxPeriod::Yearly, 2023, 0, 0}),
              QStringLiteral("012345678-FMY-E7"));
    EXPECT_EQ(tax::TaxFileName(QStringLiteral("12345678"), {tax::TaxPeriod::Yearly, 2023, 0, 1}),
              QStringLiteral("012345678-FMY-BEBAIOSEIS"));
    EXPECT_EQ(tax::TaxFileName(QStringLiteral("12345678"), {tax::TaxPeriod::Monthly, 2024, 3, 0}),
              QStringLiteral("012345678-FMY-APODOSI_FOROU-03-2024"));
    // Only digits, at most nine, pass; empty, a slash, dots, ten digits and a space are each
    // refused.
    EXPECT_TRUE(tax::CompanyTaxNoRefusal(QStringLiteral("12345678")).isEmpty());
    for (const char *bad : {"", "12/45678", "..", "1234567890", "12 345"})
        EXPECT_FALSE(tax::CompanyTaxNoRefusal(QString::fromLatin1(bad)).isEmpty()) << bad;
}

TEST_F(TaxFileTest, TheFileIsArchivedAndItsPaysMarkedAfterIt)
{
    const std::int64_t anna =
        Employee(QStringLiteral("Αλεξίου"), QStringLiteral("Άννα"), QStringLiteral("111111111"));
    const std::int64_t annaContract = Contract(anna, 1);
    // Two lines of withheld tax in one pay are summed.
    const std::int64_t march = Pay(annaContract, 3, 3, 2024, 1000, {60, 40});
    // A February pay of the same contract, outside the March selection; it must stay unmarked.
    const std::int64_t other = Pay(annaContract, 2, 2, 2024, 1000, {100});
    const std::int64_t bob = Employee(QStringLiteral("Βασιλείου"), QStringLiteral("Βασίλης"),
                                      QStringLiteral("222222222"));
    const std::int64_t bobMarch = Pay(Contract(bob, 2), 3, 3, 2024, 500, {20});

    tax::TaxOptions options;
    options.kind = {tax::TaxPeriod::Monthly, 2024, 3, 1};
    const tax::TaxScope scope{1, {}};
    // A pay selection ordered by tax number, so Anna's row comes first and Bob's second.
    const QString sql = tax::FixBrowseSql(db(), options, scope, true, true).sql;
    const std::vector<tax::TaxPayRow> rows = tax::ReadTaxPayRows(db(), sql);
    // One row per March pay; the two withheld-tax lines of Anna's pay come back as one f06 of 100.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_DOUBLE_EQ(rows[0].f06, 100);

    tax::TaxRunInput input;
    input.companyId = 1;
    input.selectionSql = sql;
    input.kind = options.kind;
    input.lock = true;
    input.folder = exports.path();
    input.clock = [] { return kToday; };
    const tax::TaxRunResult result = tax::WriteTaxFile(db(), input);
    ASSERT_EQ(result.kind, tax::TaxRunResult::Kind::Written) << result.message.toStdString();
    // With archiver left unset the run compresses, and only the .zip remains in the folder.
    EXPECT_TRUE(result.compressed);
    EXPECT_EQ(fixtures::FilesIn(exports.path()),
              QStringList{QStringLiteral("012345678-FMY-APODOSI_FOROU-03-2024.zip")});
    const std::vector<archive::Entry> entries = archive::Entries(result.path);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, QStringLiteral("012345678-FMY-APODOSI_FOROU-03-2024"));
    EXPECT_TRUE(entries[0].deflated);
    // One deflated entry under the plain name, holding five lines of 150 bytes; the one-employee
    // file below has four.
    EXPECT_EQ(entries[0].size, std::uint64_t(5 * 150));
    QTemporaryDir extracted;
    const QString back = archive::Extract(result.path, entries[0].name, extracted.path());
    const QByteArray text = Bytes(back);
    // The file opens with a fixed lead, then the clock's date 20240410 and the file year.
    EXPECT_TRUE(text.startsWith("0JL10    20240410"
                                "2024"));
    // A ten-character zero-padded field at offset 98 of the fourth line.
    EXPECT_EQ(text.mid(150 * 3 + 98, 10), QByteArray("0000010000"));
    // Exactly Anna's and Bob's March pays are marked.
    EXPECT_EQ(Marked(), (std::vector<std::int64_t>{march, bobMarch}));
    (void)other;
}

TEST_F(TaxFileTest, APaySavedElsewhereWhileTheRunReadsIsInNeitherOrBothWalks)
{
    // The same check runs for a monthly and a yearly file, each over freshly emptied pays.
    for (const tax::TaxPeriod period : {tax::TaxPeriod::Monthly, tax::TaxPeriod::Yearly}) {
        SCOPED_TRACE(period == tax::TaxPeriod::Monthly ? "monthly" : "yearly");
        db().Execute(QStringLiteral("DELETE FROM TeachersPay"));
        const std::int64_t anna =
            Contract(Employee(QStringLiteral("Αλεξίου"), QStringLiteral("Άννα"),
                              QStringLiteral("111111111")),
                     1);
        // The pay re-saved elsewhere while the run reads.
        const std::int64_t march = Pay(anna, 3, 3, 2024, 1000, {100});
        Pay(anna, 2, 2, 2024, 900, {90});
        Pay(Contract(Employee(QStringLiteral("Βασιλείου"), QStringLiteral("Βασίλης"),
                              QStringLiteral("222222222")),
                     2),
            3, 3, 2024, 500, {20});
        tax::TaxOptions options;
        options.kind = {period, 2024, 3, 1};
        tax::TaxRunInput input;
        input.companyId = 1;
        input.selectionSql = tax::FixBrowseSql(db(), options, {1, {}}, true, true).sql;
        input.kind = options.kind;
        input.folder = exports.path();
        input.clock = [] { return kToday; };
        input.archiver = nullptr;
        // The fixture returns the bytes written before the change, after it, and by a run during
        // which the second lambda re-saves March's pay with 5000 through the database file at
        // db().path().
        const fixtures::FileAroundAChange file = fixtures::WriteAroundAChange(
            db(), input.selectionSql,
            [&] {
                const tax::TaxRunResult result = tax::WriteTaxFile(db(), input);
                EXPECT_EQ(result.kind, tax::TaxRunResult::Kind::Written);
                return Bytes(result.path);
            },
            [&](const std::function<void(db::Database &)> &opened) {
                fixtures::ResavePayElsewhere(db().path(), march, 5000, opened);
            });
        EXPECT_TRUE(file.tried);
        // The re-saved pay has lost its withheld tax: the change shows in the file.
        EXPECT_NE(file.before, file.after);
        // The run reads one state of the data, so the file written during the change must equal
        // one of the two whole states, never a mix.
        EXPECT_TRUE(file.during == file.before || file.during == file.after) << file.during.data();
    }
}

TEST_F(TaxFileTest, AFailedArchiveKeepsTheTextFileAndStillMarks)
{
    const std::int64_t pay =
        Pay(Contract(Employee(QStringLiteral("Αλεξίου"), QStringLiteral("Άννα"),
                              QStringLiteral("111111111")),
                     1),
            3, 3, 2024, 1000, {100});
    tax::TaxOptions options;
    options.kind = {tax::TaxPeriod::Monthly, 2024, 3, 1};
    tax::TaxRunInput input;
    input.companyId = 1;
    input.selectionSql = tax::FixBrowseSql(db(), options, {1, {}}, true, true).sql;
    input.kind = options.kind;
    input.lock = true;
    input.folder = exports.path();
    // An archiver that fails with a message: the run still counts as written, reports the error
    // and keeps the uncompressed text file.
    input.archiver = [](const QString &, const QString &, QString *error) {
        *error = QStringLiteral("ο δίσκος γέμισε");
        return false;
    };
    const tax::TaxRunResult result = tax::WriteTaxFile(db(), input);
    ASSERT_EQ(result.kind, tax::TaxRunResult::Kind::Written);
    EXPECT_FALSE(result.compressed);
    EXPECT_EQ(result.archiveError, QStringLiteral("ο δίσκος γέμισε"));
    EXPECT_EQ(fixtures::FilesIn(exports.path()),
              QStringList{QStringLiteral("012345678-FMY-APODOSI_FOROU-03-2024")});
    // Four lines of 150 bytes for one employee's pay.
    EXPECT_EQ(Bytes(result.path).size(), 4 * 150);
    // The pay is marked even though compressing failed.
    EXPECT_EQ(Marked(), std::vector<std::int64_t>{pay});
}

TEST_F(TaxFileTest, StopsLeaveNoFileAndMarkNothing)
{
    // Each case stores data that must stop the run, with a piece of the expected message and the
    // expected title, or cancels through progress.
    struct StopCase {
        const char *name;
        std::function<void(TaxFileTest &)> data;
        const char *text;
        const char *title;
        bool cancel;
    };
    const StopCase cases[] = {
        {"OneTaxNumberTwoPeople",
         [](TaxFileTest &t) {
             // Two different employees with one tax number: the refusal names the number under the
             // printout's title.
             t.Pay(t.Contract(t.Employee(QStringLiteral("Αλεξίου"), QStringLiteral("Άννα"),
                                         QStringLiteral("111111111")),
                              1),
                   3, 3, 2024, 100);
             t.Pay(t.Contract(t.Employee(QStringLiteral("Βασιλείου"), QStringLiteral("Βασίλης"),
                                         QStringLiteral("111111111")),
                              1),
                   3, 3, 2024, 100);
         },
         "έχουν τον Ίδιο Αριθμό Φορολογικού Μητρώου (111111111)", "Εκτύπωση Οριστικής Δήλωσης ΦΜΥ",
         false},
        {"MissingTaxNumber",
         [](TaxFileTest &t) {
             t.Pay(t.Contract(
                       t.Employee(QStringLiteral("Αλεξίου"), QStringLiteral("Άννα"), QString()), 1),
                   3, 3, 2024, 100);
         },
         "Πρέπει για όλους τους Εργαζομένους να συμπληρώσετε τον Αριθμό Φορολογικού Μητρώου.", "",
         false},
        {"AmountTooLong",
         [](TaxFileTest &t) {
             // An amount with ten whole digits, refused as too long for an 11-place field.
             t.Pay(t.Contract(t.Employee(QStringLiteral("Αλεξίου"), QStringLiteral("Άννα"),
                                         QStringLiteral("111111111")),
                              1),
                   3, 3, 2024, 1234567890.12);
         },
         "δεν χωρά σε πεδίο αρχείου 11 θέσεων", "", false},
        {"CompanyTaxNumberNotDigits",
         [](TaxFileTest &t) {
             // A company tax number with dots and a slash, of the kind CompanyTaxNoRefusal
             // refuses.
             t.db().Execute(QStringLiteral("UPDATE Companies SET TaxNo = '../1' WHERE Id = 1"));
             t.Pay(t.Contract(t.Employee(QStringLiteral("Αλεξίου"), QStringLiteral("Άννα"),
                                         QStringLiteral("111111111")),
                              1),
                   3, 3, 2024, 100);
         },
         "πρέπει να αποτελείται από έως 9 ψηφία", "", false},
        {"Cancelled",
         [](TaxFileTest &t) {
             t.Pay(t.Contract(t.Employee(QStringLiteral("Αλεξίου"), QStringLiteral("Άννα"),
                                         QStringLiteral("111111111")),
                              1),
                   3, 3, 2024, 100);
         },
         "", "", true},
    };
    for (const StopCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with no pays and the original company tax number, which a previous case
        // may have changed.
        db().Execute(QStringLiteral("DELETE FROM TeachersPayOut"));
        db().Execute(QStringLiteral("DELETE FROM TeachersPay"));
        db().Execute(QStringLiteral("UPDATE Companies SET TaxNo = '12345678' WHERE Id = 1"));
        // A file of an earlier run is not left in place of the refused one.
        QFile earlier(exports.filePath(QStringLiteral("012345678-FMY-APODOSI_FOROU-03-2024.zip")));
        // An empty earlier zip under the name this run would write; the run must not leave it in
        // the folder.
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.close();
        c.data(*this);
        tax::TaxOptions options;
        options.kind = {tax::TaxPeriod::Monthly, 2024, 3, 1};
        tax::TaxRunInput input;
        input.companyId = 1;
        input.selectionSql = tax::FixBrowseSql(db(), options, {1, {}}, true, true).sql;
        input.kind = options.kind;
        input.lock = true;
        input.folder = exports.path();
        // Progress answers true for the first report with done at 0 and false from done 1 on; the
        // run answers false with Stopped.
        if (c.cancel)
            input.progress = [](int done, int) { return done < 1; };
        const tax::TaxRunResult result = tax::WriteTaxFile(db(), input);
        if (c.cancel) {
            EXPECT_EQ(result.kind, tax::TaxRunResult::Kind::Stopped);
        } else {
            EXPECT_EQ(result.kind, tax::TaxRunResult::Kind::Refused);
            EXPECT_TRUE(result.message.contains(QString::fromUtf8(c.text)))
                << result.message.toStdString();
            EXPECT_EQ(result.title, QString::fromUtf8(c.title));
        }
        // For the refused company tax number the folder is not checked, so the earlier zip may
        // stay; the loop below clears the folder either way.
        if (QByteArray(c.name) != "CompanyTaxNumberNotDigits") {
            EXPECT_TRUE(fixtures::FilesIn(exports.path()).isEmpty())
                << fixtures::FilesIn(exports.path()).join(QLatin1Char(' ')).toStdString();
        }
        // No case marks any pay.
        EXPECT_TRUE(Marked().empty());
        for (const QString &name : fixtures::FilesIn(exports.path()))
            QFile::remove(exports.filePath(name));
    }
}

} // namespace taxtest
