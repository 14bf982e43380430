/*
 * Checks the contribution file writer for two funds against a fixed fixture: one company with both
 * registration numbers, two employees, their contracts and five pays over two months. The finder
 * the fixture passes returns per-pay amounts kept in a map and notes each fund it is asked for,
 * and a fixed clock keeps the output stable, so written files can be compared byte for byte with
 * golden files. Tests run the writer directly or through the report window's hand-over, then check
 * field offsets, totals, rounding and the empty month. Every refusal case must leave no file
 * behind.
 */
#include "files/common/message_notices.h"
#include "files/insurance/fund_file_510.h"
#include "files/insurance/fund_file_dispatch.h"
#include "reports/window/file_export_plan.h"
#include "reports/window/report_dispatch.h"
#include "testing/shell/mdi_fixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <map>

namespace {

// Reads a whole file, or returns the marker bytes <missing> when it cannot be opened, so a missing
// file fails comparisons visibly instead of matching empty content.
QByteArray FileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// March 2015 of the first company (ΤΕΑΧ 12345, ΤΕΑΕΙΓΕ 67890): employee A with a Christmas bonus
// paid by the employee alone and a pay with contributions but no base; employee B with a sick
// leave from 5/3/2003 and a pay without contributions, the last row read.
class FundFileTest : public shelltest::MdiTest {
protected:
    // Registers the fund relation, then builds employee A with two March pays and one April pay
    // and employee B with two March pays, so month 4 holds a single pay, which the totals test
    // relies on.
    void SetUp() override
    {
        MdiTest::SetUp();
        // Default output folder; GoldenFilesOfBothFunds repoints it for each fund.
        folder = QDir(exports.path()).filePath(QStringLiteral("ARXEIA_EISFORWN/ΤΕΑΧ"));
        db().Execute(QStringLiteral(
            "UPDATE Companies SET TEAXNo = '12345', TEAIGENo = '67890' WHERE Id = 1"));
        db().Execute(QStringLiteral("INSERT INTO Relations (Relation) VALUES ('Ταμεία')"));
        type = db().LastInsertId();
        a = Employee(QStringLiteral("Αλεξίου"), QStringLiteral("Μαρία"), QStringLiteral("111"),
                     QStringLiteral("311"), QStringLiteral("01017012345"), -1);
        b = Employee(QStringLiteral("Βασιλείου"), QStringLiteral("Νίκος"), QStringLiteral("222"),
                     QStringLiteral("322"), QStringLiteral("02028054321"), 0);
        // A's contract passes -1 as full time and 0 as heavy, and B's the reverse; the values go
        // straight into TFullTime and HasHeavyInsurance.
        const std::int64_t ca = Contract(a, -1, 0);
        const std::int64_t cb = Contract(b, 0, -1);
        // Amounts are base, days, employer and employee in that order: the April pay 100, 10, 2, 1
        // totals to employer 200 and employee 100 cents in the totals test.
        Pay(ca, 14, 3, {1234.50, 0, 0, 61.73});
        Pay(ca, 3, 3, {0, 25, 10, 5});
        // The sick-leave pay keeps its id so its absence dates can be set just below.
        const std::int64_t sick = Pay(cb, 20, 3, {500, 4, 30, 15});
        db().Execute(QStringLiteral("UPDATE TeachersPay SET PayAbsentStartDate = '2003-03-05', "
                                    "PayAbsentEndDate = '2003-03-09' WHERE PayId = ?"),
                     {qlonglong(sick)});
        // Default amounts: B's last pay carries no contributions.
        Pay(cb, 16, 3, {});
        Pay(ca, 4, 4, {100, 10, 2, 1});
    }

    // Inserts the employee, links it to company 1 and returns the new master id; newInsurance goes
    // into IsNewInsurance unchanged.
    std::int64_t Employee(const QString &surname, const QString &name, const QString &teax,
                          const QString &teaige, const QString &amka, int newInsurance)
    {
        db().Execute(
            QStringLiteral("INSERT INTO TeachersMaster (SurName, Name, TEAXNumber, "
                           "TEAIGENumber, AMKA, IsNewInsurance) VALUES (?, ?, ?, ?, ?, ?)"),
            {surname, name, teax, teaige, amka, newInsurance});
        const std::int64_t id = db().LastInsertId();
        db().Execute(QStringLiteral("INSERT INTO TeachersCompanies (TeachersCompaniesMasterId, "
                                    "TeachersCompaniesCompanyId) VALUES (?, 1)"),
                     {qlonglong(id)});
        return id;
    }

    // Adds a contract of the fund relation type for company 1 with a fixed start date and PayWay
    // 0, and returns its id.
    std::int64_t Contract(std::int64_t employee, int fullTime, int heavy)
    {
        db().Execute(
            QStringLiteral("INSERT INTO TeachersRelations (MasterId, CompanyId, RelationId, "
                           "PayWay, StartDate, TFullTime, HasHeavyInsurance) VALUES "
                           "(?, 1, ?, 0, '2014-09-01', ?, ?)"),
            {qlonglong(employee), qlonglong(type), fullTime, heavy});
        return db().LastInsertId();
    }

    // Creates a 2015 pay of the given term and month, taking the employee id from the contract
    // row, and registers its amounts under the new PayId for the finder.
    std::int64_t Pay(std::int64_t contract, int term, int month, insurance::Fund510Amounts amounts)
    {
        db().Execute(QStringLiteral("INSERT INTO TeachersPay (PayMasterId, PayTeacherRelationId, "
                                    "PayTermId, PayMonth, PayYear) SELECT MasterId, Id, ?, ?, 2015 "
                                    "FROM TeachersRelations WHERE Id = ?"),
                     {term, month, qlonglong(contract)});
        const std::int64_t id = db().LastInsertId();
        amountsOf[id] = amounts;
        return id;
    }

    // The finder records every fund it is asked for and returns the amounts stored for the row's
    // PayId; at() throws for a pay not created through Pay.
    insurance::Fund510Finder Finder()
    {
        return [this](const db::Recordset &row, const QString &fund) {
            finderFunds.push_back(fund);
            return amountsOf.at(row.Field(QStringLiteral("PayId")).toInt());
        };
    }

    // Rows of one 2015 month from the report window's query, ordered by surname and then pay id,
    // so A's lines come before B's.
    db::Recordset Month(int month)
    {
        return db().Query(reports::FundMonthSql(QStringLiteral(" WHERE"), 2015, month,
                                                QStringLiteral(" ORDER BY TeachersMaster.SurName, "
                                                               "TeachersPay.PayId")));
    }

    db::Recordset Company()
    {
        return db().Query(QStringLiteral("SELECT * FROM Companies WHERE Id = 1"));
    }

    // The file name the report window gives the month.
    static QString Name(int month, const QString &employer)
    {
        // For month 3 and employer 12345 this gives K150301000012345.
        return QStringLiteral("K150") + QString::number(month) + QStringLiteral("010000") +
               employer;
    }

    QString Written(int month, const QString &employer) const
    {
        return QDir(folder).filePath(Name(month, employer));
    }

    static files::Clock Clock()
    {
        // Fixed clock, so whatever the writer takes from it is the same on every run.
        return [] { return QDateTime(QDate(2015, 4, 10), QTime(9, 0)); };
    }

public:
    using MdiTest::db;
    // Temporary root of the export folders, deleted with the fixture.
    QTemporaryDir exports;
    QString folder;
    std::int64_t type = 0, a = 0, b = 0;
    // Amounts per PayId that the finder returns; tests edit entries to steer the writer.
    std::map<std::int64_t, insurance::Fund510Amounts> amountsOf;
    // Each fund the finder was asked for, in call order.
    std::vector<QString> finderFunds;
    // Notices built on the fixture's messages and handed to every writer.
    filetools::MessageNotices notices{messages};
};

TEST_F(FundFileTest, GoldenFilesOfBothFunds)
{
    // F03 writes into the ΤΕΑΧ folder with employer 12345 and the copy flag set, and F04 into
    // ΤΕΑΕΙΓΕ with 67890 and the flag clear, so both settings of the flag are compared with a
    // golden file.
    const struct {
        const char *fund;
        const char *folder;
        const char *employer;
        bool copy;
    } cases[] = {{"F03", "ΤΕΑΧ", "12345", true}, {"F04", "ΤΕΑΕΙΓΕ", "67890", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.fund);
        folder = QDir(exports.path())
                     .filePath(QStringLiteral("ARXEIA_EISFORWN/") + QString::fromUtf8(c.folder));
        db::Recordset rows = Month(3);
        db::Recordset company = Company();
        // A new writer for each fund, so nothing from the first run carries into the second.
        insurance::cls_FileExport510 writer(notices, context.AppTitle, Finder(), Clock());
        EXPECT_TRUE(writer.Main(rows, company, folder, Name(3, QString::fromLatin1(c.employer)),
                                QString::fromLatin1(c.fund), QStringLiteral("2015"),
                                QStringLiteral("3"), c.copy))
            << answers.Transcript().toStdString();
        EXPECT_TRUE(answers.messages().empty()) << answers.Transcript().toStdString();
        const QString name = Name(3, QString::fromLatin1(c.employer));
        EXPECT_EQ(FileBytes(QDir(folder).filePath(name)),
                  FileBytes(QDir(QStringLiteral(APD_GOLDEN_DIR)).filePath(name)));
        // Hidden files are listed as well: the folder must hold the month's file and nothing else.
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{name});
        // The finder's last request names the fund being written.
        EXPECT_EQ(finderFunds.back(), QString::fromLatin1(c.fund));
    }
}

// Through the report window's hand-over, one writer a run: the second month counts its own rows.
TEST_F(FundFileTest, TheSecondMonthTotalsItsOwnRowsOnly)
{
    db::Recordset company = Company();
    // One writer serves both months: the April totals must come from its single pay of 100, 10, 2,
    // 1 and must not include March.
    insurance::cls_FileExport510 writer(notices, context.AppTitle, Finder(), Clock());
    for (int month : {3, 4}) {
        db::Recordset rows = Month(month);
        // The company recordset is shared across runs, so it is rewound before each one.
        company.MoveFirst();
        ASSERT_TRUE(writer.Main(rows, company, folder, Name(month, QStringLiteral("12345")),
                                QStringLiteral("F03"), QStringLiteral("2015"),
                                QString::number(month), false));
    }
    const QList<QByteArray> lines = FileBytes(Written(4, QStringLiteral("12345"))).split('\n');
    ASSERT_EQ(lines.size(), 3); // one pay, the totals, the end after the last CR LF
    const QByteArray totals = lines[1];
    // Totals line fields: month at 23, days at 28 (6 wide), base at 34 (11 wide), and the employee
    // and employer shares at 45 and 55 (10 wide), money in cents, so a base of 100 gives
    // 00000010000.
    EXPECT_EQ(totals.mid(23, 2), "04");
    EXPECT_EQ(totals.mid(28, 6), "000010");       // days
    EXPECT_EQ(totals.mid(34, 11), "00000010000"); // base
    EXPECT_EQ(totals.mid(45, 10), "0000000100");  // employee
    EXPECT_EQ(totals.mid(55, 10), "0000000200");  // employer
}

TEST_F(FundFileTest, InsuredDaysAreWholeAsTheDeclarationRoundsThem)
{
    // May: A with 21.5 insured days, B with 10.49; digits only in the day fields.
    Pay(Contract(a, -1, 0), 5, 5, {100, 21.5, 2, 1});
    // Two May pays only, one per employee, so the day fields show exactly the two rounded values.
    Pay(Contract(b, 0, -1), 5, 5, {100, 10.49, 2, 1});
    db::Recordset rows = Month(5);
    db::Recordset company = Company();
    insurance::cls_FileExport510 writer(notices, context.AppTitle, Finder(), Clock());
    ASSERT_TRUE(writer.Main(rows, company, folder, Name(5, QStringLiteral("12345")),
                            QStringLiteral("F03"), QStringLiteral("2015"), QStringLiteral("5"),
                            false))
        << answers.Transcript().toStdString();
    const QList<QByteArray> lines = FileBytes(Written(5, QStringLiteral("12345"))).split('\n');
    ASSERT_EQ(lines.size(), 4);            // two pays, the totals, the end after the last CR LF
    EXPECT_EQ(lines[0].mid(56, 3), "022"); // 21.5 rounds half away from zero
    EXPECT_EQ(lines[1].mid(56, 3), "010");
    // 22 + 10 = 32, so the totals add the rounded days rather than 21.5 + 10.49.
    EXPECT_EQ(lines[2].mid(28, 6), "000032"); // the sum of the days the lines show
}

TEST_F(FundFileTest, TheReportWindowsWriterWritesTheCallsFile)
{
    db::Recordset rows = Month(3);
    db::Recordset company = Company();
    // The same call the report window builds; the final true is the copy flag, as in the F03
    // golden case.
    reports::FundFileCall call{rows,
                               company,
                               folder,
                               Name(3, QStringLiteral("12345")),
                               QStringLiteral("F03"),
                               QStringLiteral("2015"),
                               QStringLiteral("3"),
                               true};
    // The factory wraps the fixture's finder and clock into a writer with the report window's
    // calling shape; its output must equal the F03 golden file.
    const auto writer = insurance::MakeFundFileWriter(Finder(), Clock());
    ASSERT_TRUE(writer(context, messages, call));
    EXPECT_EQ(
        FileBytes(Written(3, QStringLiteral("12345"))),
        FileBytes(QDir(QStringLiteral(APD_GOLDEN_DIR)).filePath(Name(3, QStringLiteral("12345")))));
}

// Without a finder of its own the writer reads the stored deductions through the general provider.
TEST_F(FundFileTest, TheGeneralProvidersAmountsGoIntoTheLine)
{
    // All fixture pays are removed so the file holds only the pay built below.
    db().Execute(QStringLiteral("DELETE FROM TeachersPay"));
    // The F03 deduction item is linked to the fund relation type, and the stored deductions on the
    // pay then give the amounts the general provider reads.
    const db::Value f03 =
        db().Scalar(QStringLiteral("SELECT ID FROM SystemPayOut WHERE Code = 'F03'"));
    db().Execute(QStringLiteral("INSERT INTO RelationsPayOut (Relations_ID, SystemPayOut_ID, "
                                "OrderNo, Expired) VALUES (?, ?, 1, 0)"),
                 {qlonglong(type), f03});
    const std::int64_t item = db().LastInsertId();
    // Pay registers empty amounts for the fixture's finder, but the writer here is built without a
    // finder.
    const std::int64_t pay = Pay(Contract(a, -1, 0), 3, 3, {});
    db().Execute(QStringLiteral("UPDATE TeachersPay SET PayTotalBaseAmnt = 800, PayIkaDays = 25 "
                                "WHERE PayId = ?"),
                 {qlonglong(pay)});
    db().Execute(
        QStringLiteral("INSERT INTO TeachersPayOut (TeachersPay_PayID, RelationsPayOut_ID, "
                       "MasterPayOutAmnt, ClientPayOutAmnt, ClientPayOutExtraAmnt) "
                       "VALUES (?, ?, 12, 6, 1)"),
        {qlonglong(pay), qlonglong(item)});
    db::Recordset rows = Month(3);
    db::Recordset company = Company();
    reports::FundFileCall call{rows,
                               company,
                               folder,
                               Name(3, QStringLiteral("12345")),
                               QStringLiteral("F03"),
                               QStringLiteral("2015"),
                               QStringLiteral("3"),
                               false};
    ASSERT_TRUE(insurance::MakeFundFileWriter({}, Clock())(context, messages, call))
        << answers.Transcript().toStdString();
    const QByteArray line = FileBytes(Written(3, QStringLiteral("12345"))).split('\r').value(0);
    // Days 25 show as 025 and base 800 as 80000 cents; employee 6 + 1 = 7 shows as 700 and
    // employer 12 as 1200, so the employee share includes the extra amount.
    EXPECT_EQ(line.mid(56, 3), "025");
    EXPECT_EQ(line.mid(59, 9), "000080000");
    EXPECT_EQ(line.mid(68, 8), "00000700");
    EXPECT_EQ(line.mid(76, 8), "00001200");
}

TEST_F(FundFileTest, AMonthWithoutContributionsLeavesAnEmptyFile)
{
    // Every pay loses its contributions; the run still succeeds but writes an empty file, which
    // FileBytes tells apart from a missing one.
    for (auto &[id, amounts] : amountsOf)
        amounts = {};
    db::Recordset rows = Month(3);
    db::Recordset company = Company();
    insurance::cls_FileExport510 writer(notices, context.AppTitle, Finder(), Clock());
    ASSERT_TRUE(writer.Main(rows, company, folder, Name(3, QStringLiteral("12345")),
                            QStringLiteral("F03"), QStringLiteral("2015"), QStringLiteral("3"),
                            false));
    EXPECT_EQ(FileBytes(Written(3, QStringLiteral("12345"))), QByteArray());
}

// A write that fails on the disk, for the error box.
class FailingWriter : public insurance::cls_FileExport510 {
public:
    using cls_FileExport510::cls_FileExport510;

protected:
    // Throws whenever the file reports one line, so the first line goes through and the second
    // write fails on a file already begun.
    void WriteLine(files::AnsiLineFile &file, const QString &line, int length) override
    {
        if (file.lines() == 1)
            throw files::LineRefused(QStringLiteral("Ο δίσκος είναι γεμάτος."));
        cls_FileExport510::WriteLine(file, line, length);
    }
};

// Each refusal names its cause in Greek, leaves no file of the month (not even an earlier one)
// and returns false.
TEST_F(FundFileTest, RefusalsLeaveNoFile)
{
    const struct Case {
        const char *name;
        const char *fund;
        QString fileName;
        std::function<void(FundFileTest &)> arrange;
        bool failingDisk;
        const char *title;
        QStringList fragments;
    } cases[] = {
        {"MissingTeaxNumber",
         "F03",
         Name(3, QStringLiteral("12345")),
         [](FundFileTest &t) {
             t.db().Execute(
                 QStringLiteral("UPDATE TeachersMaster SET TEAXNumber = NULL WHERE Id = ?"),
                 {qlonglong(t.b)});
         },
         false,
         "TarvinoPro",
         {QStringLiteral("Προσοχή! Παρουσιάστηκαν ελλειπή στοιχεία κατά της δημιουργία του "
                         "Αρχείου\r\nΠρέπει για όλους τους Εργαζομένους να συμπληρώσετε τον "
                         "Αριθμό Μητρώου ΤΕΑΧ\r\n")}},
        {"MissingAmkaOfTeaige",
         "F04",
         Name(3, QStringLiteral("67890")),
         [](FundFileTest &t) {
             t.db().Execute(QStringLiteral("UPDATE TeachersMaster SET AMKA = '  ' WHERE Id = ?"),
                            {qlonglong(t.a)});
         },
         false,
         "TarvinoPro",
         {QStringLiteral("να συμπληρώσετε τον ΑΜΚΑ")}},
        {"NegativeContribution",
         "F03",
         Name(3, QStringLiteral("12345")),
         [](FundFileTest &t) {
             // std::map orders by id, so begin() is the lowest PayId; a negative employee share
             // refuses the whole file, and the box names employee A.
             t.amountsOf.begin()->second.employee = -5;
             t.amountsOf.begin()->second.employer = 10;
         },
         false,
         "TarvinoPro",
         {QStringLiteral("Δεν δημιουργήθηκε αρχείο."), QStringLiteral("Αλεξίου Μαρία"),
          QStringLiteral("Εισφορά εργαζομένου")}},
        {"FileNameOutsideTheFundsNaming",
         "F03",
         QStringLiteral("K15/../x"),
         [](FundFileTest &) {},
         false,
         "TarvinoPro",
         {QStringLiteral("Το όνομα αρχείου «K15/../x» δεν επιτρέπεται")}},
        {"FailedWrite",
         "F03",
         Name(3, QStringLiteral("12345")),
         [](FundFileTest &) {},
         true,
         "Σφάλμα Εφαρμογής",
         {QStringLiteral("Παρουσιάστηκε σφάλμα εφαρμογής \r\n\r\nΠεριγραφή: Ο δίσκος είναι "
                         "γεμάτος.\r\nΘέση: cls_FileExport510.Main \r\nΓραμμή: 150\r\n\r\n")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange(*this);
        // The folder is created first so the earlier file can be placed in it.
        QDir().mkpath(folder);
        const QString path = QDir(folder).filePath(c.fileName);
        // Unless the name carries a path separator, a file of the month is planted first; the
        // check below then proves a refusal removes even that earlier file.
        if (!c.fileName.contains(QLatin1Char('/'))) {
            QFile earlier(path);
            ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
            earlier.write("earlier");
        }
        answers.Clear();
        db::Recordset rows = Month(3);
        db::Recordset company = Company();
        // FailingWriter is used only for the failed-disk case; it takes the same constructor
        // arguments.
        std::unique_ptr<insurance::cls_FileExport510> writer =
            c.failingDisk
                ? std::make_unique<FailingWriter>(notices, context.AppTitle, Finder(), Clock())
                : std::make_unique<insurance::cls_FileExport510>(notices, context.AppTitle,
                                                                 Finder(), Clock());
        EXPECT_FALSE(writer->Main(rows, company, folder, c.fileName, QString::fromLatin1(c.fund),
                                  QStringLiteral("2015"), QStringLiteral("3"), false));
        // Exactly one box per refusal, with the expected title and every fragment.
        ASSERT_EQ(answers.messages().size(), 1u) << answers.Transcript().toStdString();
        EXPECT_EQ(answers.messages()[0].title, QString::fromUtf8(c.title));
        for (const QString &fragment : c.fragments)
            EXPECT_TRUE(answers.messages()[0].text.contains(fragment))
                << answers.Transcript().toStdString();
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{});
        // The next case starts from the fixture's data.
        db().Execute(QStringLiteral("UPDATE TeachersMaster SET TEAXNumber = '222' WHERE Id = ?"),
                     {qlonglong(b)});
        db().Execute(QStringLiteral("UPDATE TeachersMaster SET AMKA = '01017012345' WHERE Id = ?"),
                     {qlonglong(a)});
        // Puts back the SetUp amounts of the lowest PayId, employee 61.73 and employer 0, after
        // the negative case changed them.
        amountsOf.begin()->second.employee = 61.73;
        amountsOf.begin()->second.employer = 0;
    }
}

// Pay term ids map to the fund's two-digit codes, and several ids share a code, such as 1 and 12
// to 01, or 17 and 33 to 11.
TEST(FundPayTermCode, FollowsTheFundsTable)
{
    const std::pair<int, const char *> cases[] = {
        {1, "01"},  {12, "01"}, {19, "02"}, {20, "02"}, {14, "03"}, {13, "04"},
        {15, "05"}, {30, "06"}, {22, "07"}, {23, "08"}, {24, "08"}, {18, "09"},
        {16, "15"}, {27, "17"}, {21, "18"}, {32, "19"}, {17, "11"}, {33, "11"}};
    for (const auto &[term, code] : cases)
        EXPECT_EQ(insurance::FundPayTermCode(term), QString::fromLatin1(code)) << term;
}

} // namespace
