// The earnings certificate 712: its lines and its print.

#include "provider_support.h"

#include "platform/report/page_painter.h"
#include "platform/report/report_error.h"
#include "platform/report/report_preview.h"
#include "platform/report/tests/report_test_support.h"
#include "reports/general/message_notices.h"
#include "shell/messages/message_service.h"
#include "testing/data_folder_fixture.h"
#include "testing/pdf_text.h"
#include "testing/window_grab.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using generaltest::RecordingEngine;
using generaltest::SentRow;

namespace {

// --- The certificate
// -------------------------------------------------------------------------------

// One stored pay of employee `person` (contract 10 x person + 1) in 2020.
struct CertPay {
    // The employee id; AddPays derives the contract id from it, which matches ids 11 and 21 in
    // SetUp.
    int person;
    // Stored as PayTermId. The cases with terms 19 and 20 also set an earlier-year period through
    // `columns`.
    int term;
    double gross;
    // The deductions. The stored clean amount is gross minus this, and tax and levy are stored as
    // payout rows under codes F06 and F21.
    double out = 0;
    double tax = 0;
    double levy = 0;
    const char *columns = ""; // "Column = value, ..." of TeachersPay
};

// Each test gets a fresh data folder with one company, one relation and two employees.
class CertificateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Relation 1 is linked to the system payouts F06 and F21 under RelationsPayOut ids 100 +
        // ID, which AddPays relies on. Employee 1 has a contract since 2018, employee 2 since
        // September 2020, and employee 2's NULL fields test blank personal data.
        folder.db().ExecuteScript(QStringLiteral(
            "INSERT INTO Companies (Id, CompanyCode, Company, Job, Address, TaxNo, TaxOffice, "
            "  IKANo) VALUES (1, 1, 'Φροντιστήριο Άλφα', 'Φροντιστήριο', 'Σόλωνος 1', "
            "  '099999999', 'Α Αθηνών', '1234567');"
            "INSERT INTO Relations (Id, Relation) VALUES (1, 'Καθηγητής');"
            "INSERT INTO RelationsPayOut (ID, Relations_ID, SystemPayOut_ID, OrderNo) "
            "  SELECT 100 + ID, 1, ID, ID FROM SystemPayOut WHERE Code IN ('F06', 'F21');"
            "INSERT INTO TeachersMaster (Id, SurName, Name, FathersName, Sex, HusbandsName, "
            "  TaxNo, TaxOffice, IdCardNo, Area, Address, ZipCode, Phone0, Speciality) VALUES "
            "  (1, 'Αλεξίου', 'Άννα', 'Νίκος', 'Γυναίκα', ' ', '111111111', 'Β Αθηνών', "
            "   'ΑΒ123456', 'Αθήνα', 'Σόλωνος 1', '10671', '2101111111', 'Φιλόλογος'),"
            "  (2, 'Βασιλείου', 'Βασίλης', 'Γιάννης', 'Άνδρας', NULL, '222222222', NULL, NULL, "
            "   'Πάτρα', 'Μαιζώνος 5', '26221', NULL, 'Μαθηματικός');"
            "INSERT INTO TeachersRelations (Id, MasterId, CompanyId, RelationId, PayWay, "
            "  StartDate, EndDate) VALUES (11, 1, 1, 1, 1, '2018-09-01', NULL), "
            "  (21, 2, 1, 1, 1, '2020-09-01', NULL);"));
        // Run writes script files into the reports subfolder, so it must exist before any run.
        QDir(scripts.path()).mkpath(QStringLiteral("reports"));
    }

    // Stores every pay in January 2020. It reads the new row's PayId back as max(PayId), so the
    // UPDATE and the payout rows attach to that pay.
    void AddPays(const std::vector<CertPay> &pays)
    {
        db::Database &db = folder.db();
        for (const CertPay &p : pays) {
            db.Execute(QStringLiteral("INSERT INTO TeachersPay (PayTeacherRelationId, PayMasterId, "
                                      "PayTermId, PayYear, PayMonth, PayTotalBaseAmnt, PayOutAmnt, "
                                      "PayCleanAmnt) VALUES (?, ?, ?, 2020, 1, ?, ?, ?)"),
                       {db::Value(qint64(p.person * 10 + 1)), db::Value(qint64(p.person)),
                        db::Value(qint64(p.term)), db::Value(p.gross), db::Value(p.out),
                        db::Value(p.gross - p.out)});
            const qint64 payId =
                db.Scalar(QStringLiteral("SELECT max(PayId) FROM TeachersPay")).toInt();
            // The extra columns are spliced into the SQL as text, e.g. the absence dates of an
            // arrears pay.
            if (*p.columns)
                db.Execute(QStringLiteral("UPDATE TeachersPay SET %1 WHERE PayId = ?")
                               .arg(QString::fromUtf8(p.columns)),
                           {db::Value(payId)});
            // Writes both payout rows even when the amount is 0, so every pay has an F06 and an
            // F21 line.
            for (const auto &[code, amount] : {std::pair{"F06", p.tax}, std::pair{"F21", p.levy}})
                db.Execute(
                    QStringLiteral("INSERT INTO TeachersPayOut (TeachersPay_PayID, "
                                   "RelationsPayOut_ID, ClientPayOutAmnt) SELECT ?, "
                                   "100 + ID, ? FROM SystemPayOut WHERE Code = ?"),
                    {db::Value(payId), db::Value(amount), db::Value(QString::fromLatin1(code))});
        }
    }

    // Reads companyId when called, so a test can change it first. The engine factory makes a
    // RecordingEngine that writes into `log`.
    reports::ProviderContext Context()
    {
        return {folder.db(),
                notices,
                scripts.path(),
                folder.databaseFolder(),
                companyId,
                1,
                [this] { return std::make_unique<RecordingEngine>(log, 100, 0); },
                {},
                {}};
    }

    // A run over the recording engine; each cache row as "band|value|value...", page breaks as
    // "NewPage".
    QStringList Run(const QVariantList &filters)
    {
        // Writes a one-line file for reports 50 and 712 in the scripts folder before the provider
        // is built.
        for (const QString &name : {QStringLiteral("50"), QStringLiteral("712")}) {
            QFile file(QDir(scripts.path()).filePath(QStringLiteral("reports/%1.txt").arg(name)));
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("' stand-in\n");
        }
        reports::cls_RptTeachersGeneral provider(Context());
        provider.Main(712, QStringLiteral("Βεβαίωση Αποδοχών"), generaltest::kTaxPaysSql, 0, 2, 712,
                      QStringLiteral("TeachersSalary.rpt"), filters);
        // log.golden holds the order of events. Each entry other than "NewPage" or "End" takes the
        // next row of log.rows, so the two lists stay aligned. For example, band D1 with values
        // 'A' and 'B' becomes "D1|'A'|'B'".
        QStringList lines;
        std::size_t row = 0;
        for (const QString &entry : log.golden) {
            if (entry == QLatin1String("NewPage") || entry == QLatin1String("End")) {
                lines << entry;
                continue;
            }
            const SentRow &sent = log.rows[row++];
            QStringList parts{sent.band};
            for (const QString &value : sent.values)
                parts << value;
            lines << parts.join(QLatin1Char('|'));
        }
        return lines;
    }

    fixtures::DataFolder folder;
    // `notices` sends the provider's messages through `messages`, and `answers` records each one
    // so tests can require there were none.
    shell::MessageService messages;
    shell::RecordingAnswerer answers{messages};
    reports::MessageNotices notices{messages};
    QTemporaryDir scripts;
    RecordingEngine::Log log;
    // Starts at the company inserted in SetUp; NoCompanyRowPrintsNothing points it at a company
    // that does not exist.
    std::int64_t companyId = 1;
};

// A missing file returns one line naming it, so the comparison fails and shows the name. Empty
// parts are skipped, so a trailing newline in the file does not matter.
QStringList CertGolden(const QString &name)
{
    QFile file(QDir(QStringLiteral(GOLDEN_DIR)).filePath(name));
    if (!file.open(QIODevice::ReadOnly))
        return {QStringLiteral("<missing golden file %1>").arg(name)};
    return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

// `filters` goes to Main unchanged. `setup` is SQL run before the pays are stored, and `file` is
// the golden file in GOLDEN_DIR.
struct CertCase {
    const char *name;
    QVariantList filters;
    std::vector<CertPay> pays;
    const char *setup;
    const char *file;
};

class CertificateLinesTest : public CertificateTest,
                             public ::testing::WithParamInterface<CertCase> {};

// Besides matching the golden lines, every case must show no message to the user.
TEST_P(CertificateLinesTest, CacheRowsEqualTheGoldenFile)
{
    const CertCase &c = GetParam();
    if (*c.setup)
        folder.db().ExecuteScript(QString::fromUtf8(c.setup));
    AddPays(c.pays);
    const QStringList lines = Run(c.filters);
    const QStringList golden = CertGolden(QString::fromLatin1(c.file));
    EXPECT_EQ(lines.join(u'\n').toStdString(), golden.join(u'\n').toStdString());
    EXPECT_TRUE(answers.messages().empty()) << answers.Transcript().toStdString();
}

// Both dates of each arrears period fall within one year before 2020; they are used with terms 19
// and 20.
constexpr const char *kArrears2018 =
    "PayAbsentStartDate = '2018-02-01', PayAbsentEndDate = '2018-03-31'";
constexpr const char *kArrears2019 =
    "PayAbsentStartDate = '2019-02-01', PayAbsentEndDate = '2019-03-31'";
// The accountant's fields separated by '#'; AccountantBlockByStoredText shows which field goes to
// which printed line.
constexpr const char *kAccountant =
    "UPDATE System SET AccountantText = 'Παπαδόπουλος#Γιώργος#Σταδίου 5#099888777#Α Αθηνών#"
    "Α#12345#'";

// All pays are in January 2020. The correction case stores a negative pay (gross -100, out -15, so
// clean -85), and the netting case first sets FMYBaseOnPrc to -1 on contract 11.
INSTANTIATE_TEST_SUITE_P(
    Certificates, CertificateLinesTest,
    ::testing::Values(
        CertCase{"SalaryOnly",
                 {2020, 0, QString(), 1},
                 {{1, 1, 1000, 150, 60, 5}, {1, 2, 1000, 150, 60, 5}},
                 "",
                 "712_salary_only.txt"},
        CertCase{"ArrearsOfTwoYearsAndTheGrandTotal",
                 {2020, 0, QString(), 1},
                 {{1, 1, 1000, 150, 60, 0},
                  {1, 19, 300, 45, 20, 0, kArrears2018},
                  {1, 20, 200, 30, 10, 0, kArrears2019}},
                 "",
                 "712_arrears.txt"},
        CertCase{"NegativeSalaryTaxTakesTheLaterRowsTax",
                 {2020, 0, QString(), 1},
                 {{1, 1, 1000, 150, -30, 0}, {1, 16, 200, 0, 20, 0}, {1, 28, 300, 0, 50, 0}},
                 "UPDATE TeachersRelations SET FMYBaseOnPrc = -1 WHERE Id = 11",
                 "712_netting.txt"},
        CertCase{"NegativeTaxOfBoardsStays",
                 {2020, 0, QString(), 1},
                 {{1, 1, 1000, 150, 60, 0}, {1, 28, 300, 0, -10, 0}},
                 "",
                 "712_negative_row5.txt"},
        CertCase{"CompensationOnly",
                 {2020, 0, QString(), 1},
                 {{1, 21, 2000, 0, 40, 0}},
                 "",
                 "712_compensation_only.txt"},
        CertCase{"ACorrectionPrintsItsLine",
                 {2020, 0, QString(), 1},
                 {{1, 1, 1000, 150, 60, 0}, {1, 18, 200, 30, 10, 0}, {1, 23, -100, -15, -5, 0}},
                 "",
                 "712_correction.txt"},
        CertCase{"AccountantAndTypedDate",
                 {2020, 1, QStringLiteral("15/01/2021 'Αθήνα'"), 1},
                 {{2, 1, 800, 100, 0, 0}},
                 kAccountant,
                 "712_accountant.txt"},
        CertCase{"TwoEmployeesOnPagesOfTheirOwn",
                 {2020, 1, QString(), 0},
                 {{1, 18, 400, 60, 20, 0}, {2, 1, 800, 100, 10, 0}},
                 "UPDATE System SET AccountantText = ' #Μαρία#'",
                 "712_two_employees.txt"}),
    [](const ::testing::TestParamInfo<CertCase> &info) { return std::string(info.param.name); });

// The accountant's block by the stored text: its name and profession lines.
TEST_F(CertificateTest, AccountantBlockByStoredText)
{
    // With fields 1 to 7, the lines are: fields 1 and 2, an empty line, field 3, fields 4 and 5
    // joined by " / ", field 7, then field 6. Missing fields still print their colon and
    // separator. An empty text prints no block at all.
    const struct {
        const char *text;
        QStringList expected;
    } cases[] = {
        {"Παπαδόπουλος#Γιώργος#Σταδίου 5#1#2#3#4#",
         {": Παπαδόπουλος Γιώργος", ":", ": Σταδίου 5", ": 1 / 2", ": 4", ": 3"}},
        {"Παπαδόπουλος#Γιώργος#Σταδίου 5",
         {": Παπαδόπουλος Γιώργος", ":", ": Σταδίου 5", ":  /", ":", ":"}},
        {"", {}},
    };
    // One pay of employee 2, so there is a certificate to print in each case.
    AddPays({{2, 1, 800}});
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        folder.db().Execute(QStringLiteral("UPDATE System SET AccountantText = ?"),
                            {db::Value(QString::fromUtf8(c.text))});
        // Cleared so each case sees only the rows of its own run.
        log = {};
        Run({2020, 1, QString(), 1});
        QStringList found;
        bool block = false;
        // The block starts after the D1 row holding the heading and lasts while rows stay in band
        // D1. Each line is value 1 without its first and last character, which are the quotes.
        for (const SentRow &row : log.rows) {
            if (row.band == QLatin1String("D1") && row.values.value(0) == "'ΣΤΟΙΧΕΙΑ ΛΟΓΙΣΤΗ'") {
                block = true;
                continue;
            }
            if (block && row.band == QLatin1String("D1"))
                found << row.values.value(1).mid(1).chopped(1);
            else
                block = false;
        }
        EXPECT_EQ(found.join(u'|').toStdString(), c.expected.join(u'|').toStdString());
    }
}

// Company 9 does not exist. The run on the program's engine must throw report::Error with this
// text and open no window, and RptTerminate runs afterwards all the same.
TEST_F(CertificateTest, NoCompanyRowPrintsNothing)
{
    companyId = 9;
    AddPays({{1, 1, 1000}});
    reporttest::RecordingHost host;
    reports::ProviderContext context = Context();
    context.makeEngine = [&host] { return reports::MakeProviderEngine(host); };
    context.dataDir = fixtures::DataDir();
    reports::cls_RptTeachersGeneral provider(context);
    QString error;
    try {
        provider.Main(712, QStringLiteral("Βεβαίωση Αποδοχών"), generaltest::kTaxPaysSql, 0, 2, 712,
                      QStringLiteral("TeachersSalary.rpt"), {2020, 0, QString(), 0});
    } catch (const report::Error &e) {
        error = e.text();
    }
    provider.RptTerminate();
    EXPECT_EQ(error.toStdString(), "Η εταιρία εργασίας δεν βρέθηκε. Επιλέξτε ξανά την εταιρία "
                                   "και ξαναδοκιμάστε την εκτύπωση.");
    EXPECT_TRUE(host.windows.empty());
}

// Gives both employees the same tax number. The run then shows one message with this title and
// records nothing but "End".
TEST_F(CertificateTest, TwoPeopleOnOneTaxNumberEndTheRun)
{
    folder.db().Execute(QStringLiteral("UPDATE TeachersMaster SET TaxNo = '111111111'"));
    AddPays({{1, 1, 1000}, {2, 1, 800}});
    const QStringList lines = Run({2020, 0, QString(), 1});
    ASSERT_EQ(answers.messages().size(), 1u);
    EXPECT_EQ(answers.messages()[0].title.toStdString(), "Εκτύπωση Οριστικής Δήλωσης ΦΜΥ");
    EXPECT_EQ(lines.join(u' ').toStdString(), "End");
}

// --- On the program's engine
// --------------------------------------------------------------------------

TEST_F(CertificateTest, CertificateToPdfReadsInGreek)
{
    // Employee 1's terms 1, 18 and 19 add up to 12000 + 1500 + 300 = 13800, which matches the
    // "13.800,00" looked for below in Greek number format.
    folder.db().ExecuteScript(QString::fromUtf8(kAccountant));
    AddPays({{1, 1, 12000, 1800, 900, 20},
             {1, 18, 1500, 225, 100, 0},
             {1, 19, 300, 45, 20, 0, kArrears2018},
             {1, 21, 2000, 0, 0, 0},
             {2, 1, 800, 100, 0, 0}});
    reporttest::RecordingHost host;
    reports::ProviderContext context = Context();
    context.makeEngine = [&host] { return reports::MakeProviderEngine(host); };
    context.dataDir = fixtures::DataDir();
    reports::cls_RptTeachersGeneral provider(context);
    provider.Main(712, QStringLiteral("Βεβαίωση Αποδοχών"), generaltest::kTaxPaysSql, 0, 2, 712,
                  QStringLiteral("TeachersSalary.rpt"), {2020, 1, QString(), 1});
    provider.RptTerminate();
    EXPECT_TRUE(host.messages.isEmpty()) << host.messages.join(u'\n').toStdString();
    ASSERT_FALSE(host.windows.empty());
    auto *preview = dynamic_cast<report::frmReportPreview *>(host.windows.back().get());
    ASSERT_TRUE(preview);
    // The first certificate runs over two pages; the second starts on a page of its own.
    ASSERT_EQ(preview->Pages().PageCount(), 3);
    // Gathers the third page's texts to check that employee 2's certificate starts there.
    QStringList third;
    for (const report::PageItem &item : preview->Pages().pages.at(2).items)
        third << item.text;
    EXPECT_TRUE(third.join(u'\n').contains(QStringLiteral(": Βασιλείου Βασίλης")))
        << third.join(u'\n').toStdString();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("712.pdf"));
    // WritePdf returns an empty string when it succeeds; all pages from 1 to the last are written.
    ASSERT_EQ(report::WritePdf(preview->Pages(), path, 1, preview->Pages().PageCount()), QString());
    const QString text = fixtures::PdfLayoutText(path);
    EXPECT_TRUE(text.contains(QStringLiteral(
        "ΒΕΒΑΙΩΣΗ ΑΠΟΔΟΧΩΝ για ποσά που κατεβλήθησαν από 01/01/2020 έως 31/12/2020")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("ΓΕΝΙΚΟ ΣΥΝΟΛΟ"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("13.800,00"))) << text.toStdString();
    // The preview is resized first so the grabbed image always has the same size.
    preview->resize(1400, 900);
    fixtures::GrabWindow(preview, QStringLiteral("report712_preview"));
}

} // namespace
