#include "provider_support.h"

#include "common/sql_literals.h"
#include "pay/engine/day_hours_store.h"
#include "pay/engine/day_lines.h"
#include "pay/engine/tests/synthetic_company.h"
#include "pay/engine/timetable.h"
#include "platform/report/report_preview.h"
#include "platform/report/tests/report_test_support.h"
#include "reports/general/message_notices.h"
#include "reports/general/page_headers.h"
#include "shell/messages/message_service.h"
#include "testing/data_folder_fixture.h"
#include "testing/window_grab.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using generaltest::RecordingEngine;
using generaltest::SentRow;
using generaltest::StandInProvider;
using reports::GeneralRunState;

namespace {

// The company every fixture row and the engine context belong to; the SQL strings hard-code the
// same 1.
constexpr int kCompany = 1;

// Maps a report code to its definition file; codes without their own case, such as 700 or 712, use
// the forms definition. The definition feeds the cache name, e.g. code 100 opens rTG100.
QString DefinitionOf(int code)
{
    switch (code) {
    case 100:
        return QStringLiteral("TeachersGeneral.rpt");
    case 200:
        return QStringLiteral("TeachersRelations.rpt");
    case 300:
        return QStringLiteral("TeachersLoansA.rpt");
    case 301:
        return QStringLiteral("TeachersLoans.rpt");
    case 400:
        return QStringLiteral("TeachersHours.rpt");
    case 401:
        return QStringLiteral("TeachersHoursA.rpt");
    case 402:
        return QStringLiteral("TeachersHoursM.rpt");
    case 403:
        return QStringLiteral("TeachersHoursPro.rpt");
    case 404:
        return QStringLiteral("TeachersCondition.rpt");
    case 504:
        return QStringLiteral("TeachersPayA.rpt");
    case 505:
    case 506:
        return QStringLiteral("TeachersPay.rpt");
    case 507:
        return QStringLiteral("TeachersPayII.rpt");
    default:
        return QStringLiteral("TeachersForms1.rpt");
    }
}

// Select list 2 over the fixture's contracts.
const QString kContractsSql = QStringLiteral(
    "SELECT TeachersCompanies.*, TeachersRelations.*, TeachersMaster.*, Relations.* FROM "
    "((TeachersCompanies INNER JOIN TeachersRelations ON (TeachersCompanies."
    "TeachersCompaniesCompanyId = TeachersRelations.CompanyId) AND (TeachersCompanies."
    "TeachersCompaniesMasterId = TeachersRelations.MasterId)) INNER JOIN TeachersMaster ON "
    "TeachersCompanies.TeachersCompaniesMasterId = TeachersMaster.ID) INNER JOIN Relations ON "
    "TeachersRelations.RelationId = Relations.Id Where TeachersCompaniesCompanyId=1 %1 Order By "
    "%2SurName,Name,FathersName,TeachersRelations.Id");

using generaltest::kLoansSql;
using generaltest::RowsSql;

// Builds the company and contracts each test starts from, owns the recording, and turns the knobs
// below into a ProviderContext.
class ProviderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        db::Database &db = folder.db();
        // Person 1 holds contracts 11, 12 and 13 (13 of relation 2 and disabled), person 2 holds
        // 21 and person 3 holds 31, linked to company 1 through links 10, 20 and 30. Tests name
        // these ids directly, e.g. RowsSql({"21"}) for person 2's contract.
        db.ExecuteScript(QStringLiteral(
            "INSERT INTO Companies (Id, CompanyCode, Company, Job, Phone1, TaxNo, WorkingHours) "
            "  VALUES (1, 1, 'Φροντιστήριο Άλφα', 'Φροντιστήριο', '2101234567', '099999999', "
            "  '9-17');"
            "INSERT INTO Relations (Id, Relation) VALUES (1, 'Καθηγητής'), (2, 'Διοικητικός');"
            "INSERT INTO TeachersMaster (Id, SurName, Name, FathersName, TaxNo, Free0, "
            "  IsNewInsurance) VALUES (1, 'Αλεξίου', 'Άννα', 'Νίκος', '111111111', 'Αγγλικά', -1),"
            "  (2, 'Βασιλείου', 'Βασίλης', 'Γιώργος', '222222222', NULL, 0),"
            "  (3, 'Γεωργίου', 'Γιώργος', 'Πέτρος', '333333333', NULL, 0);"
            "INSERT INTO TeachersCompanies (TeachersCompaniesId, TeachersCompaniesMasterId, "
            "  TeachersCompaniesCompanyId) VALUES (10, 1, 1), (20, 2, 1), (30, 3, 1);"
            "INSERT INTO TeachersRelations (Id, MasterId, CompanyId, RelationId, PayWay, "
            "  StartDate, WeeklyHours, EnabledRelation, RelationEndReason) VALUES "
            "  (11, 1, 1, 1, 1, '2023-09-01', 12.5, -1, 0), (12, 1, 1, 1, 0, '2024-01-10', 20, -1, "
            "1),"
            "  (13, 1, 1, 2, 2, '2024-02-01', 8, 0, 2), (21, 2, 1, 2, 0, '2023-10-01', 25, -1, 0),"
            "  (31, 3, 1, 1, 1, '2023-09-15', 10, -1, 0);"));
        // StandInScripts writes into this folder, so it must exist first.
        QDir(scripts.path()).mkpath(QStringLiteral("reports"));
    }

    reports::ProviderContext Context()
    {
        // The engine factory captures this and reads pageRows, restarts, stopAfterCalls, engineCut
        // and afterPage at each call, so each engine takes the values current when the provider
        // makes it; every engine writes into the one fixture log.
        return {folder.db(),
                notices,
                scripts.path(),
                folder.databaseFolder(),
                kCompany,
                1,
                [this] {
                    // The Log goes in by reference; the fixture outlives every engine it makes.
                    auto engine = std::make_unique<RecordingEngine>(log, pageRows, restarts);
                    engine->stopAfterCalls = stopAfterCalls;
                    engine->firstPassCalls = engineCut;
                    engine->afterPage = afterPage;
                    return engine;
                },
                {},
                [this] { return EngineContext(); }};
    }

    // Pay term 3 matches the term RowsSql gives rows by default; workDate may be changed by a test
    // before Run.
    pay::EngineContext EngineContext() const
    {
        pay::EngineContext engine;
        engine.CurrentCompanyId = kCompany;
        engine.CurrentPayTermId = 3;
        engine.WorkDate = workDate;
        return engine;
    }

    // The recording engine reads no script: every text is a stand-in.
    void StandInScripts(int code)
    {
        // One file per name: 50, the report's own code and a fixed list of others, each holding a
        // one-line comment, so the provider finds a file under each of these names.
        QStringList texts = {QStringLiteral("50"), QString::number(code)};
        texts << QStringLiteral("2001") << QStringLiteral("2002") << QStringLiteral("5041")
              << QStringLiteral("5042") << QStringLiteral("5051") << QStringLiteral("5052")
              << QStringLiteral("5053");
        for (const QString &text : texts) {
            QFile file(QDir(scripts.path()).filePath(QStringLiteral("reports/%1.txt").arg(text)));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("' stand-in\n");
        }
    }

    void Run(reports::cls_RptTeachersGeneral &provider, int code, const QString &sql, int order = 0,
             const QVariantList &filters = {}, int action = 2)
    {
        // Scripts are written before Main so they exist when the run opens; the code goes into two
        // argument positions of Main and the definition comes from DefinitionOf.
        StandInScripts(code);
        provider.Main(code, QStringLiteral("Κατάσταση"), sql, order, action, code,
                      DefinitionOf(code), filters);
    }

    // The recorded lines after the opening.
    QStringList Calls() const { return log.lines.mid(1); }

    // Filters the recorded rows by band, keeping their order.
    std::vector<SentRow> Rows(const QString &band) const
    {
        std::vector<SentRow> rows;
        for (const SentRow &row : log.rows)
            if (row.band == band)
                rows.push_back(row);
        return rows;
    }

    // Gives the database and its folder; SetUp fills it.
    fixtures::DataFolder folder;
    shell::MessageService messages;
    // Records each message shown through messages, with its text, title and icon, for tests to
    // read back.
    shell::RecordingAnswerer answers{messages};
    // Passes the provider's notices on to the message service.
    reports::MessageNotices notices{messages};
    QTemporaryDir scripts;
    RecordingEngine::Log log;
    // Rows before AppendCacheRow reports a page full; 100 keeps the small runs on one page.
    int pageRows = 100;
    // Extra passes the engine runs after the first.
    int restarts = 0;
    // -1 never stops; 0 stops at the first question.
    int stopAfterCalls = -1;
    // 0 means no cut; see RecordingEngine::firstPassCalls.
    int engineCut = 0;
    // Empty unless a test watches page requests.
    std::function<void(bool ended)> afterPage;
    QDate workDate{2024, 3, 31};
};

// --- The page loop on a recording engine ------------------------------------------------------

struct LoopCase {
    // Test name given to the instantiation.
    const char *name;
    int code;
    QStringList rows; // "contract date term" per row; empty: the contract listing
    // Sort choice passed to Main; 2 also puts RelationId first in the contract listing's ORDER BY.
    int order;
    QVariantList filters;
    // Rows per page for this case.
    int pageRows;
    // Expected Calls(): the log lines after OpenReport.
    QStringList expected;
};

class PageLoopTest : public ProviderTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(PageLoopTest, RecordsTheCallsOfTheRun)
{
    const LoopCase &c = GetParam();
    // Set before Run, since the engine is made during the run.
    pageRows = c.pageRows;
    StandInProvider provider(Context(), log);
    // Without rows the contract listing is used: the first argument adds no extra WHERE, the
    // second adds the order column, so order 2 sorts by RelationId before the name.
    const QString sql =
        c.rows.isEmpty()
            ? kContractsSql.arg(QString(), c.order == 2
                                               ? QStringLiteral("TeachersRelations.RelationId,")
                                               : QString())
            : RowsSql(c.rows);
    Run(provider, c.code, sql, c.order, c.filters);
    // Lines are joined so a failure prints the whole sequence; the answerer's transcript shows any
    // message the run raised.
    EXPECT_EQ(Calls().join(u'\n').toStdString(), c.expected.join(u'\n').toStdString())
        << answers.Transcript().toStdString();
    // A row whose column and value counts differ would have left a MISMATCH line.
    EXPECT_FALSE(log.lines.join(u' ').contains(QStringLiteral("MISMATCH")));
}

// Six filter slots for 506: two numbers and four empty texts.
const QVariantList kPerPerson = {14, 2024, QString(), QString(), QString(), QString()};

INSTANTIATE_TEST_SUITE_P(
    Codes, PageLoopTest,
    ::testing::Values(
        // One employee, three contracts: one serial; the closing band follows a full page.
        LoopCase{"ContractsOfOneEmployeeShareTheSerial",
                 200,
                 {},
                 0,
                 {},
                 5,
                 {"D1 #1 +", "D1", "D1", "D1 #2 +", "D1 #3 + full", "Rpt200_SignPrint", "End"}},
        LoopCase{"NewEmployeeOnANewPageTakesTheNextSerial",
                 200,
                 {},
                 0,
                 {},
                 3,
                 {"D1 #1 +", "D1", "D1 full", "D1 #2 +", "D1 #3 +", "Rpt200_SignPrint", "End"}},
        // A new contract ends the page and is read again on the next one.
        LoopCase{"ContractChangeEndsThePage403",
                 403,
                 {"11", "11", "12"},
                 0,
                 {},
                 100,
                 {"D1 #1 +", "D1", "LT", "NewPage", "D1 #2 +", "LT", "End"}},
        LoopCase{"AWeekLaterWritesTheWeekLine402",
                 402,
                 {"11 2024-03-04", "11 2024-03-06", "11 2024-03-11"},
                 0,
                 {},
                 100,
                 {"D1 #1 +", "D1", "Rpt402_T1Print", "D1", "Rpt402_T1Print", "Rpt402_T2Print",
                  "Rpt402_T3Print", "End"}},
        LoopCase{"RegisterHeadsAContractWithItsLines504",
                 504,
                 {"11 2024-03-04 3", "11 2024-03-04 13"},
                 0,
                 {},
                 100,
                 {"PH61", "PH62", "D1 #1 +", "LB", "PH63", "D2", "D2", "Rpt504_S1Print", "End"}},
        LoopCase{"OneLinePerPersonAtItsLastRow506",
                 506,
                 {"11", "12", "21"},
                 0,
                 kPerPerson,
                 100,
                 {"D1 #1 +", "D1 #2 +", "Rpt505_T1Print", "End"}},
        LoopCase{"OrderByContractTypeBreaksOnlyAtAChange505",
                 505,
                 {"11", "12", "13"},
                 2,
                 {},
                 100,
                 {"D1 #1 +", "D1 #2 +", "Rpt505_T1Print", "NewPage", "D1 #3 +", "Rpt505_T1Print",
                  "End"}},
        LoopCase{"OrderByContractTypeBreaksOnlyAtAChange507",
                 507,
                 {"11", "12", "13"},
                 2,
                 {},
                 100,
                 {"D1 #1 +", "D1 #2 +", "Rpt507_T1Print", "NewPage", "D1 #3 +", "Rpt507_T1Print",
                  "End"}},
        // Each seven-day block closes with its week line; the weekdays and the total close the
        // contract once.
        LoopCase{"ThreeWeeksGiveThreeWeekLinesAndOneTotal402",
                 402,
                 {"11 2024-03-04", "11 2024-03-11", "11 2024-03-18"},
                 0,
                 {},
                 100,
                 {"D1 #1 +", "Rpt402_T1Print", "D1", "Rpt402_T1Print", "D1", "Rpt402_T1Print",
                  "Rpt402_T2Print", "Rpt402_T3Print", "End"}},
        // A contract change without an hours total still takes the next serial.
        LoopCase{"EveryContractTakesItsOwnSerial401",
                 401,
                 {"11 2024-03-04 3 0/1", "11 2024-03-05 3 0/1", "12"},
                 0,
                 {},
                 100,
                 {"D1 #1 +", "D1", "D1 #2 +", "Rpt401_T1Print", "End"}},
        LoopCase{"ContractHoursCloseWithTheirTotal401",
                 401,
                 {"11", "11", "12"},
                 0,
                 {},
                 100,
                 {"D1 #1 +", "D1", "T1", "D1 #2 +", "Rpt401_T1Print", "End"}},
        // A total that fills the page leaves its row for the next page.
        LoopCase{"HoursTotalThatFillsThePage401",
                 401,
                 {"11", "11", "12"},
                 0,
                 {},
                 3,
                 {"D1 #1 +", "D1", "T1 full", "D1 #2 +", "Rpt401_T1Print", "End"}}),
    [](const ::testing::TestParamInfo<LoopCase> &info) { return std::string(info.param.name); });

// A pass reads its rows as the pages ask for them, from one state of the file: another
// workstation's save waits until the pass has read its last row (here it gives up at once), and
// gets in after it, before the run ends. Each pass holds the file again.
TEST_F(ProviderTest, APassSeesOneStateOfTheFileAndLetsItGoAtItsEnd)
{
    // Five contracts in pages of two take three page requests per pass, matching the three entries
    // expected per pass.
    pageRows = 2;
    // One restart, so two passes and the expected list twice.
    restarts = 1;
    // A second connection that gives up at once on a locked file, so a blocked save shows as an
    // error instead of a wait.
    db::Database writer = db::Database::Open(folder.databasePath(), {.busyTimeoutMs = 0});
    QStringList saves;
    afterPage = [&](bool ended) {
        try {
            // Name = Name changes no data, so the second pass reads the same rows; only the write
            // attempt matters.
            writer.Execute(QStringLiteral("UPDATE TeachersMaster SET Name = Name WHERE Id = 1"));
            saves << (ended ? QStringLiteral("end: saved") : QStringLiteral("saved"));
        } catch (const db::Error &) {
            saves << (ended ? QStringLiteral("end: waits") : QStringLiteral("waits"));
        }
    };
    StandInProvider provider(Context(), log);
    Run(provider, 200, kContractsSql.arg(QString(), QString()));
    const QStringList pass = {QStringLiteral("waits"), QStringLiteral("waits"),
                              QStringLiteral("end: saved")};
    // Per pass: blocked after the first two requests, saved after the request that ended the pass.
    EXPECT_EQ(saves, pass + pass);
    // Five contracts per pass, two passes.
    EXPECT_EQ(Rows(QStringLiteral("D1")).size(), 10u);
}

TEST_F(ProviderTest, ContractListingWritesTheContractColumnsOnEveryRow)
{
    StandInProvider provider(Context(), log);
    Run(provider, 200, kContractsSql.arg(QString(), QString()));
    const std::vector<SentRow> rows = Rows(QStringLiteral("D1"));
    // One D1 per contract: 11, 12, 13, 21 and 31, in name order.
    ASSERT_EQ(rows.size(), 5u);
    // A person's first row also carries the person's columns, 85 more than the 56 of each contract
    // row.
    EXPECT_EQ(rows[0].columns.size(), 56 + 64 + 20 + 1);
    EXPECT_EQ(rows[1].columns.size(), 56);
    EXPECT_EQ(rows[2].columns.size(), 56);
    // Values are compared as written: text in single quotes, numbers bare, coded fields as their
    // labels, e.g. contract 11's PayWay 1 as 'Ωρομίσθιος'. Rows 0, 1 and 2 are contracts 11, 12
    // and 13; row 3 is person 2's.
    const struct {
        std::size_t row;
        const char *column;
        QString value;
    } cases[] = {
        {0, "TeacherRelationId", QStringLiteral("11")},
        {1, "TeacherRelationId", QStringLiteral("12")},
        {2, "MasterId", QStringLiteral("1")},
        {2, "RelationId", QStringLiteral("2")},
        {0, "wRelationType", QStringLiteral("'Καθηγητής'")},
        {0, "PayWay", QStringLiteral("'Ωρομίσθιος'")},
        {1, "PayWay", QStringLiteral("'Μισθωτός'")},
        {2, "PayWay", QStringLiteral("'Ημερομίσθιος'")},
        {1, "RelationEndReason", QStringLiteral("'(1) Περατώθηκε το Έργο'")},
        {2, "RelationEndReason", QStringLiteral("'(2) Άλλο'")},
        {0, "EnabledRelation", QStringLiteral("'Ναι'")},
        {2, "EnabledRelation", QStringLiteral("'Όχι'")},
        {0, "StartDate", QStringLiteral("'2023-09-01'")},
        {0, "WeeklyHours", QStringLiteral("12.5")},
        {0, "wAA", QStringLiteral("1")},
        {0, "Free0", QStringLiteral("'Αγγλικά'")},
        {0, "isNewInsurance", QStringLiteral("'Ναι'")},
        {3, "SurName", QStringLiteral("'Βασιλείου'")},
    };
    for (const auto &c : cases) {
        // The column name labels any failure.
        SCOPED_TRACE(c.column);
        EXPECT_EQ(rows[c.row].Value(QString::fromLatin1(c.column)), c.value);
    }
}

// A contract with every field empty but its keys: zeros, blanks, Null dates, "Όχι".
TEST_F(ProviderTest, AnEmptyContractWritesItsNeutralValues)
{
    // Contract 31 loses every optional field; RelationEndReason 7 is expected blank, like the
    // NULLs.
    folder.db().Execute(QStringLiteral(
        "UPDATE TeachersRelations SET PayWay = NULL, RelationEndReason = 7, StartDate = NULL, "
        "WeeklyHours = NULL, EnabledRelation = 0, RelationType = NULL, Week_days = NULL "
        "WHERE Id = 31"));
    StandInProvider provider(Context(), log);
    // Only contract 31 is selected, so exactly one row.
    Run(provider, 200,
        kContractsSql.arg(QStringLiteral("AND TeachersRelations.Id = 31"), QString()));
    const std::vector<SentRow> rows = Rows(QStringLiteral("D1"));
    ASSERT_EQ(rows.size(), 1u);
    // Blank texts come out as ' ', missing dates as Null and missing numbers as 0.
    const struct {
        const char *column;
        const char *value;
    } cases[] = {
        {"AverageAmnt", "0"},
        {"WeeklyHours", "0"},
        {"TBranch", "0"},
        {"PayWay", "' '"},
        {"RelationEndReason", "' '"},
        {"StartDate", "Null"},
        {"RealEndDate", "Null"},
        {"EnabledRelation", "'Όχι'"},
        {"HaveFMY", "'Όχι'"},
        {"FMYBaseOnPRC", "'Βάσει Β.Μ. ΙΚΑ'"},
        {"IKABaseOnDay", "'Βάσει Β.Μ. ΙΚΑ'"},
        {"ComputeOtherPayTermsWithDays", "'Βάσει Β.Μ. ΙΚΑ'"},
        {"RelationType", "' '"},
        {"week_days", "'0'"},
        {"TKAD", "' '"},
        {"full_employment_hours", "0"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.column);
        EXPECT_EQ(rows[0].Value(QString::fromLatin1(c.column)), QString::fromUtf8(c.value));
    }
}

// The contract line follows the contract type of the page's first row.
TEST_F(ProviderTest, ContractLineChangesOnlyWithTheType)
{
    StandInProvider provider(Context(), log);
    // Order 2 sorts relation 1 contracts (11, 12, 31) before relation 2 (13, 21), so the first
    // page's type is relation 1's.
    Run(provider, 200,
        kContractsSql.arg(QString(), QStringLiteral("TeachersRelations.RelationId,")), 2);
    // Column 2 of PH51 carries the contract type name.
    EXPECT_EQ(log.texts[QStringLiteral("PH51")][2], QStringLiteral("Καθηγητής"));
    EXPECT_TRUE(log.visible[QStringLiteral("PH51")]);
    // The contract type changes between the fixture's rows: a page break.
    EXPECT_TRUE(Calls().contains(QStringLiteral("NewPage")));
}

// As pages print, the contract line names the type of the page's first row.
TEST_F(ProviderTest, ContractLineFollowsThePrintedRowsType)
{
    StandInProvider provider(Context(), log);
    Run(provider, 200,
        kContractsSql.arg(QString(), QStringLiteral("TeachersRelations.RelationId,")), 2);
    // A one-column cache standing in for the first row of a printed page.
    report::CacheTable cache({{QStringLiteral("RelationId"), report::ColumnType::Long}});
    const struct {
        int relationId;
        const char *shown;
    } pages[] = {{2, "Διοικητικός"}, {2, "(ίδιο)"}, {1, "Καθηγητής"}};
    // The cases run in order and depend on each other: the second relation 2 page follows the
    // first and leaves the cell untouched, while the change to relation 1 rewrites it.
    for (const auto &page : pages) {
        SCOPED_TRACE(page.relationId);
        const report::CacheRow row = cache.Append(
            QStringLiteral("D1"), QStringLiteral("RelationId"), QString::number(page.relationId));
        // The preset shows whether this call wrote the cell at all.
        log.texts[QStringLiteral("PH51")][2] = QStringLiteral("(ίδιο)");
        provider.SetAllColumnValues(QStringLiteral("PH51"), 1, row);
        EXPECT_EQ(log.texts[QStringLiteral("PH51")][2], QString::fromUtf8(page.shown));
    }
}

TEST_F(ProviderTest, LoanTotalThatFillsThePageLeavesTheRowForTheNext)
{
    // Link 10 (person 1) has 300 in with 0.1 out, then 99.95 out; link 20 (person 2) has 500 in.
    folder.db().ExecuteScript(QStringLiteral(
        "INSERT INTO TeachersLoans (LoanTeachersCompaniesId, LoanDate, LoanDescription, "
        "LoanInAmnt, LoanOutAmnt) VALUES (10, '2024-01-05', 'Προκαταβολή', 300, 0.1),"
        "(10, '2024-02-05', 'Επιστροφή', 0, 99.95), (20, '2024-01-07', 'Δάνειο', 500, 0);"));
    // Three rows per page: person 1's two D1 rows and the total fill the first page.
    pageRows = 3;
    StandInProvider provider(Context(), log);
    Run(provider, 300, kLoansSql);
    // T1 is the third row and reports full; person 2's rows follow.
    EXPECT_EQ(Calls(), QStringList({"D1 #1 +", "D1", "T1 full", "D1 #2 +", "T1", "End"}));
    const std::vector<SentRow> totals = Rows(QStringLiteral("T1"));
    ASSERT_EQ(totals.size(), 2u);
    // Person 1's balance: 300 − 0.1 − 99.95 = 199.95.
    EXPECT_EQ(totals[0].Value(QStringLiteral("wLoanInOutAmnt")), QStringLiteral("199.95"));
    EXPECT_EQ(totals[1].Value(QStringLiteral("wLoanInOutAmnt")), QStringLiteral("500"));
    // The first D1 row shows the balance after that loan: 300 − 0.1 = 299.9.
    EXPECT_EQ(Rows(QStringLiteral("D1"))[0].Value(QStringLiteral("wLoanInOutAmnt")),
              QStringLiteral("299.9"));
}

TEST_F(ProviderTest, NoLoanIncludedStillClosesWithAZeroTotal)
{
    folder.db().Execute(QStringLiteral(
        "INSERT INTO TeachersLoans (LoanTeachersCompaniesId, LoanDate, LoanInAmnt, LoanOutAmnt) "
        "VALUES (10, '2024-01-05', 300, 0)"));
    StandInProvider provider(Context(), log);
    // Every row is excluded, so no D1 is sent.
    provider.include = [](StandInProvider &) { return false; };
    Run(provider, 300, kLoansSql);
    // The total band still comes, with 0.
    EXPECT_EQ(Calls(), QStringList({"T1", "End"}));
    EXPECT_EQ(Rows(QStringLiteral("T1"))[0].Value(QStringLiteral("wLoanInOutAmnt")),
              QStringLiteral("0"));
}

TEST_F(ProviderTest, AStopSendsNothing)
{
    // The first StopRequested already stops.
    stopAfterCalls = 0;
    StandInProvider provider(Context(), log);
    Run(provider, 100, kContractsSql.arg(QString(), QString()));
    // Only the Stop line: no rows and no End.
    EXPECT_EQ(Calls(), QStringList({"Stop"}));
    // The report is still closed once.
    EXPECT_EQ(log.closes, 1);
}

TEST_F(ProviderTest, SameTaxNumberAbortEndsTheData)
{
    StandInProvider provider(Context(), log);
    int included = 0;
    // The flag is raised before the real test of the second row runs, so only the first row
    // prints.
    provider.include = [&included](StandInProvider &p) {
        if (++included == 2)
            p.SetSameTaxNoAbort();
        return p.RealInclude();
    };
    // Contracts 11, 12 and 13, all of person 1.
    Run(provider, 507, RowsSql({"11", "12", "13"}));
    EXPECT_EQ(Calls(), QStringList({"D1 #1 +", "End"}));
}

// A restart begins the groups afresh: the first person is new again.
TEST_F(ProviderTest, RestartForgetsThePreviousPassesPerson)
{
    restarts = 1;
    StandInProvider provider(Context(), log);
    // Every row is included without the real test.
    provider.include = [](StandInProvider &) { return true; };
    // Logs the surname the run state holds at each detail; after the Restart the sequence starts
    // from person 1 again, as in the first pass.
    provider.detail = [this](StandInProvider &p) {
        log.lines << QStringLiteral("person ") + p.State().mPrevSurname;
    };
    // 712 writes one document per row here, each followed by NewPage.
    Run(provider, 712, RowsSql({"11", "21"}));
    EXPECT_EQ(Calls(), QStringList({"person Αλεξίου", "NewPage", "person Βασιλείου", "NewPage",
                                    "End", "Restart", "person Αλεξίου", "NewPage",
                                    "person Βασιλείου", "NewPage", "End"}));
}

TEST_F(ProviderTest, ARestartRerunsToTheSameRecording)
{
    restarts = 1;
    pageRows = 2;
    StandInProvider provider(Context(), log);
    Run(provider, 200, kContractsSql.arg(QString(), QString()));
    const QStringList calls = Calls();
    // Lines before the Restart are the first pass, those after it the second; they must match
    // exactly.
    const qsizetype restart = calls.indexOf(QStringLiteral("Restart"));
    ASSERT_GT(restart, 0);
    EXPECT_EQ(calls.mid(restart + 1), calls.mid(0, restart));
    // Both passes sent the same number of rows.
    EXPECT_EQ(log.rows.size() % 2, 0u);
}

TEST_F(ProviderTest, TerminateTwiceIsHarmless)
{
    StandInProvider provider(Context(), log);
    // The engine's Output already terminated the run once.
    Run(provider, 100, kContractsSql.arg(QString(), QString()));
    EXPECT_NO_THROW(provider.RptTerminate());
    EXPECT_NO_THROW(provider.RptTerminate());
    // Neither extra call closes the report again.
    EXPECT_EQ(log.closes, 1);
}

// --- Opening a run ---------------------------------------------------------------------------

TEST_F(ProviderTest, PrintDialogsOpenNoRows)
{
    // Action 7 opens the parameters dialog and 8 the details dialog, as the expected lines show;
    // the broken SELECT shows that no rows are read.
    for (const int action : {7, 8}) {
        SCOPED_TRACE(action);
        // Fresh log per action, so each provider's lines stand alone.
        log = {};
        StandInProvider provider(Context(), log);
        Run(provider, 100, QStringLiteral("SELECT * FROM NoSuchTable"), 0, {}, action);
        EXPECT_EQ(Calls(), QStringList({action == 7 ? "EditPrintParameters" : "EditPrintDetails"}));
        // No header text was set.
        EXPECT_TRUE(log.texts.empty());
    }
    // The missing table raised no message either.
    EXPECT_TRUE(answers.messages().empty());
}

TEST_F(ProviderTest, NoRowsShowsTheMessageOnceAndNoOutput)
{
    StandInProvider provider(Context(), log);
    // 'AND 0' makes the WHERE false, so the select succeeds with no rows.
    Run(provider, 100, kContractsSql.arg(QStringLiteral("AND 0"), QString()));
    // Exactly one message, titled with the report title passed to Main.
    ASSERT_EQ(answers.messages().size(), 1u);
    EXPECT_EQ(answers.messages()[0].text,
              QStringLiteral("Δεν υπάρχουν εγγραφές που να ικανοποιούν τα φίλτρα! Παρακαλώ "
                             "διορθώστε..."));
    EXPECT_EQ(answers.messages()[0].title, QStringLiteral("Κατάσταση"));
    // Output is never called.
    EXPECT_EQ(log.outputs, 0);
    // The report is closed even without output.
    EXPECT_EQ(log.closes, 1);
}

TEST_F(ProviderTest, AFailingSelectIsAnErrorNotAnEmptySelection)
{
    StandInProvider provider(Context(), log);
    // Unlike an empty result, a failing SELECT must show a critical message that names the missing
    // table.
    Run(provider, 100, QStringLiteral("SELECT * FROM NoSuchTable"));
    ASSERT_EQ(answers.messages().size(), 1u);
    EXPECT_EQ(answers.messages()[0].icon, shell::MessageIcon::Critical);
    EXPECT_TRUE(answers.messages()[0].text.contains(QStringLiteral("NoSuchTable")));
    EXPECT_EQ(log.outputs, 0);
}

TEST_F(ProviderTest, AFailingReadEndsTheRunWithAGreekError)
{
    StandInProvider provider(Context(), log);
    try {
        // Code 301 is given only TeachersMaster columns; the test expects a report::Error instead
        // of a run, so reaching the next line fails.
        Run(provider, 301, QStringLiteral("SELECT TeachersMaster.* FROM TeachersMaster"));
        ADD_FAILURE() << "no error";
    } catch (const report::Error &error) {
        // Only the start of the text is fixed; the rest may carry detail.
        EXPECT_TRUE(error.text().startsWith(
            QStringLiteral("Η εκτύπωση «Κατάσταση» σταμάτησε: τα στοιχεία της δεν διαβάζονται")))
            << error.text().toStdString();
    }
}

TEST_F(ProviderTest, CacheNamesFollowTheDefinition)
{
    // CacheName combines definition and code, e.g. TeachersPay.rpt with 506 gives rTP506.
    EXPECT_EQ(reports::CacheName(QStringLiteral("TeachersPay.rpt"), 506), QStringLiteral("rTP506"));
    EXPECT_EQ(reports::CacheName(QStringLiteral("TeachersLoansA.rpt"), 300),
              QStringLiteral("rTLa300"));
    // Matching is case-sensitive: a lower-case definition name gives an empty name.
    EXPECT_EQ(reports::CacheName(QStringLiteral("teachersloansa.rpt"), 300), QString());
    StandInProvider provider(Context(), log);
    Run(provider, 100, kContractsSql.arg(QString(), QString()));
    // The cache name reaches the engine through OpenReport, the first log line.
    EXPECT_EQ(log.lines.value(0), QStringLiteral("OpenReport rTG100"));
}

// --- Header lines ----------------------------------------------------------------------------

TEST_F(ProviderTest, EmployeeListingHeadsTheFreeFieldsAndTheCompany)
{
    // Free-field titles 1 to 4: a two-word title, a one-word title, NULL and blanks; the others
    // have no row.
    folder.db().ExecuteScript(QStringLiteral(
        "DELETE FROM TeachersParameters;"
        "INSERT INTO TeachersParameters (Id, TeachersFree) VALUES (1, 'Ημ. Πρόσληψης'), "
        "(2, 'Ειδικότητα'), (3, NULL), (4, '   ');"));
    StandInProvider provider(Context(), log);
    Run(provider, 100, kContractsSql.arg(QString(), QString()));
    // Field n's titles go to column 45 + n of PH61 and PH62: a two-word title splits at its blank
    // across both lines, a one-word title goes to PH62 alone leaving PH61 empty, and a missing or
    // blank title gets the default, e.g. field 20 at column 65.
    const struct {
        const char *line;
        int column;
        const char *text;
    } cases[] = {
        {"PH61", 46, "Ημ."},         {"PH62", 46, "Πρόσληψης"},    {"PH61", 47, ""},
        {"PH62", 47, "Ειδικότητα"},  {"PH61", 48, "3ο Ελεύθερο"},  {"PH62", 48, "Πεδίο "},
        {"PH61", 49, "4ο Ελεύθερο"}, {"PH61", 65, "20ο Ελεύθερο"}, {"PH2", 1, "Φροντιστήριο Άλφα"},
        {"PH5", 2, "2101234567"},    {"PH8", 2, "099999999"},      {"PH50", 1, "Κατάσταση"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.line) + " " + std::to_string(c.column));
        EXPECT_EQ(log.texts[QString::fromLatin1(c.line)][c.column], QString::fromUtf8(c.text));
    }
    // These lines are hidden; PH5 and PH10 get texts but their visibility is never set.
    EXPECT_FALSE(log.visible.at(QStringLiteral("PH4")));
    EXPECT_FALSE(log.visible.at(QStringLiteral("PH6")));
    EXPECT_FALSE(log.visible.at(QStringLiteral("PH52")));
    EXPECT_EQ(log.visible.count(QStringLiteral("PH5")), 0u);
    EXPECT_EQ(log.visible.count(QStringLiteral("PH10")), 0u); // written, left as the script has it
    // PH10 gets the company's working hours.
    EXPECT_EQ(log.texts[QStringLiteral("PH10")][2], QStringLiteral("9-17"));
}

struct FilterCase {
    const char *name;
    int code;
    // Values for the leading filter slots; the rest stay empty text.
    QVariantList filter;
    // Expected texts of lines PH52 and PH53.
    const char *ph52;
    const char *ph53;
};

class FilterLineTest : public ProviderTest, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(FilterLineTest, DescribesTheFilters)
{
    const FilterCase &c = GetParam();
    reports::FilterSlots filter;
    // Every slot starts as an empty string, not null, so an unlisted slot reads as blank text.
    for (auto &slot : filter)
        slot = db::Value(QString());
    // The case's values then overwrite the leading slots in order.
    for (int i = 0; i < c.filter.size(); ++i)
        filter[i] = db::Value::fromVariant(c.filter[i]);
    // FilterLineTexts works from the database and the slots alone, without a run, and returns the
    // two line texts.
    const auto [ph52, ph53] = reports::FilterLineTexts(folder.db(), c.code, filter);
    EXPECT_EQ(ph52.toStdString(), c.ph52);
    EXPECT_EQ(ph53.toStdString(), c.ph53);
}

// Amounts show with Greek separators, e.g. 9999999 as 9.999.999,00; an empty slot where the extras
// choice sits adds no remark, and 100 has no filter line at all.
INSTANTIATE_TEST_SUITE_P(
    Codes, FilterLineTest,
    ::testing::Values(
        FilterCase{"LoanBounds",
                   300,
                   {1, 9999999},
                   "Υπόλοιπο Δανείων/Προκαταβολών Από: 1,00 Έως 9.999.999,00 ΕΥΡΩ",
                   ""},
        FilterCase{"ExtrasShown504",
                   504,
                   {1, 2024, 3, 2024, -1},
                   "Περίοδος Απο: Ιανουάριος 2024 Έως Μάρτιος 2024 - με εμφάνιση των Έξτρα "
                   "αμοιβών",
                   ""},
        FilterCase{"ExtrasHiddenWithDepartment504",
                   504,
                   {1, 2024, 3, 2024, 0, QString(), 1, QStringLiteral("Κέντρο"), QString()},
                   "Περίοδος Απο: Ιανουάριος 2024 Έως Μάρτιος 2024 - χωρίς εμφάνιση των Έξτρα "
                   "αμοιβών , (με επιμερισμό ΦΜΥ ανα Τμήμα/Τομέα)",
                   "Τμήμα / Τομέας : Κέντρο"},
        FilterCase{"EmptyExtrasSlot509",
                   509,
                   {1, 2024, 3, 2024},
                   "Περίοδος Απο: Ιανουάριος 2024 Έως Μάρτιος 2024",
                   ""},
        FilterCase{"TwoMonths513", 513, {53, 2015}, "Δίμηνο / Έτος: 3ο Δίμηνο 2015", ""},
        FilterCase{"Month513", 513, {3, 2015}, "Περίοδος / Έτος: Μάρτιος 2015", ""},
        FilterCase{
            "MonthOf506",
            506,
            {13, 2024, -1, QString(), 4, QString(), QString(), QString(), QStringLiteral("Α")},
            "Περίοδος / Έτος: Δώρο Πάσχα 2024 (Απρ) - με εμφάνιση των Έξτρα αμοιβών",
            "Κατηγορία : Α"},
        FilterCase{"TwoFunds510",
                   510,
                   {3, 2024, 0, QString(), QString(), QStringLiteral("F03#F05")},
                   "Περίοδος / Έτος: Μάρτιος 2024 - χωρίς εμφάνιση των Έξτρα αμοιβών - Ταμεία: "
                   "(ΤΕΑΧ (νυν Ε.Τ.Ε.Α.Ε.Π.),Συνδικαλιστική Εισφορά)",
                   ""},
        FilterCase{"NoLineFor100", 100, {1, 2}, "", ""}),
    [](const ::testing::TestParamInfo<FilterCase> &info) { return std::string(info.param.name); });

// --- The listings on the program's engine, with their scripts -------------------------------

class ListingPreviewTest : public ProviderTest {
protected:
    // Runs a listing to the preview window over the shipped scripts.
    report::frmReportPreview *Preview(int code, const QString &sql, const QVariantList &filters)
    {
        // Starts from the fixture's context but reads the shipped scripts from the data folder and
        // makes the program's own engine, which shows its result through host.
        reports::ProviderContext context = Context();
        context.dataDir = fixtures::DataDir();
        context.makeEngine = [this] { return reports::MakeProviderEngine(host); };
        reports::cls_RptTeachersGeneral provider(context);
        // Action 2 as in Run; the report title here is fixed.
        provider.Main(code, QStringLiteral("Κατάσταση Εργαζομένων"), sql, 0, 2, code,
                      DefinitionOf(code), filters);
        // Terminating is left to this helper; after it the preview is expected as host's last
        // window.
        provider.RptTerminate();
        // No window means the run showed nothing; callers print host's messages.
        if (host.windows.empty())
            return nullptr;
        // Also null when the last window is not a preview.
        return dynamic_cast<report::frmReportPreview *>(host.windows.back().get());
    }

    reporttest::RecordingHost host;
};

TEST_F(ListingPreviewTest, ListingsPrintOverTheirScripts)
{
    // One loan for person 1 so the loan listings have a row.
    folder.db().Execute(QStringLiteral(
        "INSERT INTO TeachersLoans (LoanTeachersCompaniesId, LoanDate, LoanDescription, "
        "LoanInAmnt, LoanOutAmnt) VALUES (10, '2024-01-05', 'Προκαταβολή', 300, 0)"));
    const QString employees = QStringLiteral(
        "SELECT TeachersCompanies.*, TeachersMaster.* FROM TeachersCompanies INNER JOIN "
        "TeachersMaster ON TeachersCompanies.TeachersCompaniesMasterId = TeachersMaster.ID "
        "Where TeachersCompaniesCompanyId=1 Order By SurName,Name,FathersName");
    // Links joined with their loans, one row per loan.
    const QString balances = QStringLiteral(
        "SELECT TeachersCompanies.*, TeachersMaster.* FROM (TeachersCompanies INNER JOIN "
        "TeachersMaster ON TeachersCompanies.TeachersCompaniesMasterId = TeachersMaster.ID) "
        "INNER JOIN TeachersLoans ON TeachersCompanies.TeachersCompaniesId = "
        "TeachersLoans.LoanTeachersCompaniesId Where TeachersCompaniesCompanyId=1 Order By "
        "SurName,Name,FathersName");
    // Expected page counts: 402 over these three day rows needs two pages, the others one.
    const struct {
        int code;
        QString sql;
        int pages;
    } cases[] = {{100, employees, 1},
                 {200, kContractsSql.arg(QString(), QString()), 1},
                 {401, RowsSql({"11 2024-03-04", "11 2024-03-05", "12 2024-03-04"}), 1},
                 {402, RowsSql({"11 2024-03-04", "11 2024-03-05", "12 2024-03-04"}), 2},
                 {300, kLoansSql, 1},
                 {301, balances, 1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        // Messages from an earlier case must not fail this one.
        host.messages.clear();
        // Two empty filter slots for every code.
        report::frmReportPreview *preview = Preview(c.code, c.sql, {QString(), QString()});
        ASSERT_TRUE(preview) << host.messages.join(u'\n').toStdString()
                             << answers.Transcript().toStdString();
        EXPECT_EQ(preview->Pages().PageCount(), c.pages);
        EXPECT_TRUE(host.messages.isEmpty()) << host.messages.join(u'\n').toStdString();
    }
}

TEST_F(ListingPreviewTest, MonthHoursListingScreenshot)
{
    // Runs only when screenshots are asked for; otherwise skipped.
    if (!fixtures::GrabsWanted())
        GTEST_SKIP() << "RAVELT_SCREENSHOT_DIR is not set";
    // Nine days of contract 11 from Monday 4 to Tuesday 12 March 2024, with nothing done on the
    // weekend.
    const QStringList days = {"11 2024-03-04 3 1/2", "11 2024-03-05 3 1/2", "11 2024-03-06 3 1/2",
                              "11 2024-03-07 3 1/2", "11 2024-03-08 3 1/2", "11 2024-03-09 3 1/0",
                              "11 2024-03-10 3 1/0", "11 2024-03-11 3 1/2", "11 2024-03-12 3 1/2"};
    report::frmReportPreview *preview = Preview(402, RowsSql(days), {3, 2024});
    ASSERT_TRUE(preview) << host.messages.join(u'\n').toStdString();
    preview->resize(1400, 900);
    // A grab that does not succeed skips the test rather than failing it.
    if (!fixtures::GrabWindow(preview, QStringLiteral("report402_preview")))
        GTEST_SKIP();
}

TEST_F(ListingPreviewTest, EmployeeListingScreenshot)
{
    if (!fixtures::GrabsWanted())
        GTEST_SKIP() << "RAVELT_SCREENSHOT_DIR is not set";
    // One free-field title and filled person details so the grab shows populated columns; all
    // three people get the same details.
    folder.db().ExecuteScript(QStringLiteral(
        "DELETE FROM TeachersParameters;"
        "INSERT INTO TeachersParameters (Id, TeachersFree) VALUES (1, 'Ημ. Πρόσληψης');"
        "UPDATE TeachersMaster SET DateOfBirth = '1985-11-17', TaxOffice = 'Α Αθηνών', "
        "AMKA = '17118501234', Address = 'Πατησίων 12', Phone0 = '2101112223', "
        "Speciality = 'Φιλόλογος';"));
    // No company filter in the SQL and no filter slots.
    report::frmReportPreview *preview = Preview(
        100,
        QStringLiteral("SELECT TeachersCompanies.*, TeachersMaster.* FROM TeachersCompanies INNER "
                       "JOIN TeachersMaster ON TeachersCompanies.TeachersCompaniesMasterId = "
                       "TeachersMaster.ID Order By SurName,Name,FathersName"),
        {});
    ASSERT_TRUE(preview) << host.messages.join(u'\n').toStdString();
    preview->resize(1400, 900);
    if (!fixtures::GrabWindow(preview, QStringLiteral("report100_preview")))
        GTEST_SKIP();
}

// --- Which rows print ------------------------------------------------------------------------

struct IncludeCase {
    const char *name;
    int code;
    // The select the run reads its rows from.
    QString sql;
    QVariantList filters;
    QStringList expected; // per include test: "in" or "out", then what it found
};

class IncludeTest : public ProviderTest, public ::testing::WithParamInterface<IncludeCase> {
protected:
    void SetUp() override
    {
        // Base data first, then: person 3 also linked to company 2 (link 40), loans on links 10,
        // 20 and 40, day hours on contracts 11, 12 and 21, contract 11 ending 29 February and
        // contract 12 starting 1 April 2024.
        ProviderTest::SetUp();
        folder.db().ExecuteScript(QStringLiteral(
            "INSERT INTO Companies (Id, CompanyCode, Company) VALUES (2, 2, 'Άλλη');"
            "INSERT INTO TeachersCompanies (TeachersCompaniesId, TeachersCompaniesMasterId, "
            "  TeachersCompaniesCompanyId) VALUES (40, 3, 2);"
            "INSERT INTO TeachersLoans (LoanTeachersCompaniesId, LoanDate, LoanInAmnt, "
            "  LoanOutAmnt) VALUES (10, '2024-01-05', 300, 0), (20, '2024-01-05', 100, 0),"
            "  (20, '2024-02-05', 0, 150), (40, '2024-01-05', 70, 0);"
            "INSERT INTO TeachersPayHours (TeacherRelationId, PayDate, PayWorkingHours0, "
            "  PayWorkingHours1, PayHours0, PayHours1) VALUES (11, '2024-03-04', 1, 1, 2, 0),"
            "  (11, NULL, 5, 0, 5, 0), (12, '2024-03-04', 0, 0, 3, 0),"
            "  (21, '2024-03-04', 4, 0, 0, 0);"
            "UPDATE TeachersRelations SET EndDate = '2024-02-29' WHERE Id = 11;"
            "UPDATE TeachersRelations SET StartDate = '2024-04-01' WHERE Id = 12;"));
    }
};

// Formats the state each code's test is expected to leave, read right after the real test; codes
// without a case add nothing, as for 100.
QString Probe(StandInProvider &p, int code)
{
    GeneralRunState &s = p.State();
    switch (code) {
    case 300:
    case 301:
        // Loan balance of the current link.
        return QStringLiteral(" %1").arg(s.mLoanBalance);
    case 400:
        // Worked minus agreed hours so far.
        return QStringLiteral(" %1").arg(s.mSumHoursDiff);
    case 401:
    case 509:
        // Serial number the row was given.
        return QStringLiteral(" #%1").arg(s.mSerialNo);
    case 402: {
        // Sums the seven weekday totals beside the week's two hour kinds; "week 3 days 0" means 3
        // hours reached the week slots and none a weekday.
        double days = 0;
        for (const double *hours : s.WeekdayHours())
            days += *hours;
        return QStringLiteral(" week %1 days %2")
            .arg(s.mWeekPayHours[0] + s.mWeekPayHours[1])
            .arg(days);
    }
    case 513:
        // mPrcDiscount is read from the provider, not from the run state.
        return QStringLiteral(" %1").arg(p.mPrcDiscount);
    case 711:
        // Running sum of final amounts next to the current row's PayFinalAmnt.
        return QStringLiteral(" %1 on %2")
            .arg(s.mSumFinalAmnt)
            .arg(p.Row(QStringLiteral("PayFinalAmnt")).toDouble());
    default:
        return {};
    }
}

TEST_P(IncludeTest, DecidesWhichRowsPrint)
{
    const IncludeCase &c = GetParam();
    StandInProvider provider(Context(), log);
    QStringList found;
    // Wraps the real test so every decision is logged with its probe, then returned unchanged.
    provider.include = [&](StandInProvider &p) {
        const bool in = p.RealInclude();
        found << (in ? QStringLiteral("in") : QStringLiteral("out")) + Probe(p, c.code);
        return in;
    };
    Run(provider, c.code, c.sql, 0, c.filters);
    EXPECT_EQ(found.join(u'|').toStdString(), c.expected.join(u'|').toStdString())
        << answers.Transcript().toStdString();
}

// DISTINCT keeps one row per link although the join with loans repeats it per loan; %1 is the
// whole WHERE condition.
const QString kLinksSql = QStringLiteral(
    "SELECT DISTINCT TeachersCompanies.*, TeachersMaster.* FROM (TeachersCompanies INNER JOIN "
    "TeachersMaster ON TeachersCompanies.TeachersCompaniesMasterId = TeachersMaster.ID) INNER "
    "JOIN TeachersLoans ON TeachersCompanies.TeachersCompaniesId = "
    "TeachersLoans.LoanTeachersCompaniesId Where %1 Order By SurName,Name,FathersName");
// Company 1's links: link 10 with 300 in, link 20 with 100 in and 150 out.
const QString kCompanyLinks = kLinksSql.arg(QStringLiteral("TeachersCompaniesCompanyId=1"));
// Replaces the weekday number with 0 for the first row and 8 for the second, both outside Monday 1
// to Sunday 7; each row has 1 agreed and 2 done hours, so PayHours0 2 plus PayHours1 1 gives 3 per
// row.
const QString kWeekSlotsOnly =
    RowsSql({"11 2024-03-04 3 1/2", "11 2024-03-05 3 1/2"})
        .replace(QStringLiteral("(CAST(strftime('%w', r.PayDate) AS INTEGER) + 6) % 7 + 1"),
                 QStringLiteral("CASE r.n WHEN 0 THEN 0 ELSE 8 END"));
// A pay row as the two-month sums of 513 read it.
const QString kPayRow513 =
    RowsSql({"11"})
        .replace(QStringLiteral("-1 AS PayId, NULL AS PayTotalBaseAmnt"),
                 QStringLiteral("0 AS PayId, 1000 AS PayTotalBaseAmnt"))
        .replace(QStringLiteral("NULL AS PayOutAmnt, NULL AS PayCleanAmnt"),
                 QStringLiteral("0 AS PayOutAmnt, 1000 AS PayCleanAmnt"))
        .replace(
            QStringLiteral("AS PayMasterId FROM r"),
            QStringLiteral("AS PayMasterId, 0 AS PayMinusCleanAmnt, 0 AS PayTotalAmnt FROM r"));
// Contracts 11, 12 and 21 only, in that order.
const QString kContracts =
    kContractsSql.arg(QStringLiteral("AND TeachersRelations.Id IN (11, 12, 21)"), QString());

// Loan bounds include their ends: 300 passes 300 to 500, and link 20's 100 − 150 counts as 0,
// which passes 0 to 10. For 400, contract 11's hours agree (0), contract 12 has done hours with
// none agreed and is out, and 21 has 4 agreed, 0 done (−4). For 401 an empty day stays out with
// serial 0. For 711 with filter 14, the first entry pairs 600 (100 + 200 + 300) with the 300 of
// contract 13's row.
INSTANTIATE_TEST_SUITE_P(
    Codes, IncludeTest,
    ::testing::Values(
        IncludeCase{
            "BalanceEqualToABoundIsKept", 301, kCompanyLinks, {300, 500}, {"in 300", "out 0"}},
        IncludeCase{"OverRepaidLoansCountAsZero", 301, kCompanyLinks, {0, 10}, {"out 300", "in 0"}},
        IncludeCase{"EmptyBoundsSetNoLimit",
                    301,
                    kCompanyLinks,
                    {QString(), QString()},
                    {"in 300", "in 0"}},
        IncludeCase{"AnotherCompanysLinkHasNoBalance",
                    301,
                    kLinksSql.arg(QStringLiteral("TeachersCompaniesId=40")),
                    {1, QString()},
                    {"out 0"}},
        IncludeCase{"HoursWithoutAgreementAreSkipped400",
                    400,
                    kContracts,
                    {QString(), QString()},
                    {"in 0", "out 0", "in -4"}},
        IncludeCase{"HoursOutsideTheDatesCountNothing400",
                    400,
                    kContracts,
                    {QDate(2024, 3, 5), QString()},
                    {"out 0", "out 0", "out 0"}},
        IncludeCase{"EmptyDaysAreSkippedAndContractsNumbered401",
                    401,
                    RowsSql({"11 2024-03-04 3 0/0", "11 2024-03-05 3 1/1", "11 2024-03-06 3 1/0",
                             "12 2024-03-06 3 1/1"}),
                    {},
                    {"out #0", "in #1", "in #1", "in #2"}},
        IncludeCase{"OddWeekdaysReachTheWeekSlotsOnly402",
                    402,
                    kWeekSlotsOnly,
                    {},
                    {"in week 3 days 0", "in week 6 days 0"}},
        IncludeCase{"ContractsOutsideThePeriodAreSkipped509",
                    509,
                    RowsSql({"11", "12", "21"}),
                    {3, 2024, 3, 2024},
                    {"out #0", "out #0", "in #1"}},
        IncludeCase{"TaxOfficeShare2004", 513, kPayRow513, {3, 2004}, {"in 97.5"}},
        IncludeCase{"TaxOfficeShare2005", 513, kPayRow513, {3, 2005}, {"in 98.5"}},
        IncludeCase{"TaxOfficeShare2017", 513, kPayRow513, {3, 2017}, {"in 98.5"}},
        IncludeCase{"TaxOfficeShare2018", 513, kPayRow513, {3, 2018}, {"in 100"}},
        IncludeCase{"ChristmasReceiptSumsAPersonsRows711",
                    711,
                    RowsSql({"11 2024-03-04 3 1/1", "12 2024-03-04 3 2/1", "13 2024-03-04 3 3/1",
                             "21 2024-03-04 3 4/1"}),
                    {14},
                    {"in 600 on 300", "in 1000 on 400"}},
        IncludeCase{"OtherReceiptsStandAlone711",
                    711,
                    RowsSql({"11", "12"}),
                    {3},
                    {"in 0 on 100", "in 0 on 100"}},
        IncludeCase{
            "ListingWithoutATestPrintsEveryRow100", 100, RowsSql({"11", "21"}), {}, {"in", "in"}}),
    [](const ::testing::TestParamInfo<IncludeCase> &info) { return std::string(info.param.name); });

// --- Closing bands against the golden files ----------------------------------------------------

QStringList GoldenLines(const QString &name)
{
    // GOLDEN_DIR comes from the build. A file that can't be opened yields one marker line naming
    // it, so the comparison fails showing the missing name.
    QFile file(QDir(QStringLiteral(GOLDEN_DIR)).filePath(name));
    if (!file.open(QIODevice::ReadOnly))
        return {QStringLiteral("<missing golden file %1>").arg(name)};
    // Empty lines, a trailing newline's included, are dropped because the recording has none.
    return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

struct GoldenCase {
    const char *name;
    int code;
    QString sql;
    QVariantList filters;
    // SQL run on the database before the run; an empty string runs nothing.
    const char *setup;
    // Name of the golden file in GOLDEN_DIR.
    const char *file;
};

class GoldenTest : public ProviderTest, public ::testing::WithParamInterface<GoldenCase> {};

TEST_P(GoldenTest, CacheRowsEqualTheGoldenFile)
{
    const GoldenCase &c = GetParam();
    // Checks the first character, so an empty setup is skipped.
    if (*c.setup)
        folder.db().ExecuteScript(QString::fromUtf8(c.setup));
    StandInProvider provider(Context(), log);
    // Real band printers, so closing bands write rows to compare.
    provider.realBands = true;
    Run(provider, c.code, c.sql, 0, c.filters);
    EXPECT_EQ(log.golden.join(u'\n').toStdString(),
              GoldenLines(QString::fromLatin1(c.file)).join(u'\n').toStdString())
        << answers.Transcript().toStdString();
}

// Contract 11 from Monday 4 to Tuesday 12 March 2024, 1 agreed and 2 done hours a day, none done
// on Saturday 9 and Sunday 10; the days span two weeks.
const QStringList kNineDays = {"11 2024-03-04 3 1/2", "11 2024-03-05 3 1/2", "11 2024-03-06 3 1/2",
                               "11 2024-03-07 3 1/2", "11 2024-03-08 3 1/2", "11 2024-03-09 3 1/0",
                               "11 2024-03-10 3 1/0", "11 2024-03-11 3 1/2", "11 2024-03-12 3 1/2"};

// Each case's file holds the expected golden lines; the two 404 cases differ in whether the
// company has a doctor and technician set.
INSTANTIATE_TEST_SUITE_P(
    Listings, GoldenTest,
    ::testing::Values(
        GoldenCase{"ContractListingEndsWithItsSixRows",
                   200,
                   kContractsSql.arg(QString(), QString()),
                   {},
                   "",
                   "200_end.txt"},
        GoldenCase{"NineDaysGiveTwoWeekLinesThenTheWeekdaysAndTheTotal",
                   402,
                   RowsSql(kNineDays),
                   {3, 2024},
                   "",
                   "402_nine_days.txt"},
        GoldenCase{"NoClosingTotalWhenTheLastContractHasNoAgreedHours",
                   401,
                   RowsSql({"11 2024-03-04 3 1/1", "11 2024-03-05 3 1/2", "12 2024-03-06 3 0/1"}),
                   {},
                   "",
                   "401_no_closing_total.txt"},
        GoldenCase{"StaffTableEndsWithTheCompanysDoctorAndTechnician",
                   404,
                   RowsSql({"11", "21"}),
                   {},
                   "UPDATE Companies SET DoctorName = 'Ιωάννου Μαρία', DoctorWorkingHours = "
                   "'Τρίτη 10-12', TecName = 'Παππάς Κώστας', TecSpeciality = 'Μηχανικός', "
                   "TecWorkingHours = 'Πέμπτη 9-11' WHERE Id = 1",
                   "404_footer.txt"},
        GoldenCase{"StaffTableWithoutDoctorPrintsTheLabelsAlone",
                   404,
                   RowsSql({"11"}),
                   {},
                   "",
                   "404_footer_without_doctor.txt"}),
    [](const ::testing::TestParamInfo<GoldenCase> &info) { return std::string(info.param.name); });

// --- Hours listings and the staff table on the real provider -------------------------------

// Contract 31 (hourly) has no timetable; contract 11 (hourly) works Monday to Friday four hours.
// The days of 4 to 10 March 2024 are stored as the hours window stores them.
TEST_F(ProviderTest, AgreedAgainstWorkedHoursPerContract400)
{
    db::Database &db = folder.db();
    // Week 1 timetable of contract 11: Monday to Friday four hours each, the weekend none, amount
    // 10 per line.
    for (int day = 1; day <= 7; ++day) {
        const double hours = day <= 5 ? 4 : 0;
        db.Execute(QStringLiteral("INSERT INTO TeachersWorkingHours (TeacherRelationId, "
                                  "WorkingWeek, WorkingOrderNo, WorkingSumHours, WorkingTypeId0, "
                                  "WorkingHours0, WorkingAmnt0) VALUES (11, 1, ?, ?, 0, ?, 10)"),
                   {day, hours, hours});
    }
    // Worked hours per day line as the hours window would hold them, comma decimals included;
    // contract 31 gets five days.
    const struct {
        std::int64_t contract;
        QStringList worked; // Monday first
    } weeks[] = {{11, {"4", "4", "4", "4", "2,5", "0", "0"}}, {31, {"3", "3", "0", "0", "0"}}};
    for (const auto &w : weeks) {
        pay::WeekTimetable week1, week2;
        // Both timetable weeks load before the day lines are built from them.
        pay::LoadWeeklyTimetable(db, false, w.contract, week1, week2, false);
        pay::DayLines lines;
        int lastLine = 0;
        int week = 1;
        // Builds the day lines of 4 to 10 March from the loaded timetable.
        pay::BuildDayLines(db, w.contract, QDate(2024, 3, 4), QDate(2024, 3, 10), week, lastLine,
                           false, lines, week1, week2, false);
        for (int i = 0; i < w.worked.size(); ++i)
            lines[std::size_t(i)][pay::line::HoursOf(0)] = w.worked[i];
        // Stored as the hours window stores them, so the report reads real day rows.
        pay::SaveDayHours(db, EngineContext(), w.contract, lines, lastLine, false, false);
    }

    reports::cls_RptTeachersGeneral provider(Context());
    // Blank bounds in both filter slots.
    Run(provider, 400,
        kContractsSql.arg(QStringLiteral("AND TeachersRelations.Id IN (11, 31)"), QString()), 0,
        {QStringLiteral(" "), QStringLiteral(" ")});

    const std::vector<SentRow> rows = Rows(QStringLiteral("D1"));
    // Only contract 11 is expected; contract 31, without a timetable, prints no row.
    ASSERT_EQ(rows.size(), 1u) << log.lines.join(u'\n').toStdString();
    const SentRow &row = rows.front();
    EXPECT_EQ(row.Value(QStringLiteral("wAA")), QStringLiteral("1"));
    EXPECT_EQ(row.Value(QStringLiteral("SurName")), QStringLiteral("'Αλεξίου'"));
    EXPECT_EQ(row.Value(QStringLiteral("wRelationDescr")),
              QStringLiteral("'Καθηγητής - 1/9/2023'"));
    // Agreed 20 is five timetable days of 4; worked 4 + 4 + 4 + 4 + 2.5 = 18.5; summary 18.5 − 20
    // = −1.5.
    EXPECT_EQ(row.Value(QStringLiteral("wHoursDeal")), QStringLiteral("20"));
    EXPECT_EQ(row.Value(QStringLiteral("wHoursAccomp")), QStringLiteral("18.5"));
    EXPECT_EQ(row.Value(QStringLiteral("wSummaryHours")), QStringLiteral("-1.5"));
    // wRelationDescr appears once although the row also carries the person's columns.
    EXPECT_EQ(row.columns.count(QStringLiteral("wRelationDescr")), 1);
    EXPECT_FALSE(log.lines.join(u' ').contains(QStringLiteral("MISMATCH")));
}

// One Monday of contract 11: slot 0 in telework (a shipped work type), the others empty.
TEST_F(ProviderTest, TimetableSlotsReadCodeHoursAmountAndTimes403)
{
    // One line of week 1, order 1 (Monday): slot 0 of type 2 with 2 hours, amount 1250, 08:00 to
    // 10:00 and a literal; slots 1 to 4 zero or empty.
    folder.db().ExecuteScript(QStringLiteral(
        "INSERT INTO TeachersWorkingHours (TeacherRelationId, WorkingWeek, WorkingOrderNo, "
        "  WorkingSumHours, WorkingTypeId0, WorkingHours0, WorkingAmnt0, WorkingHoursFrom0, "
        "  WorkingHoursTo0, WorkingHoursLiteral0, WorkingTypeId1, WorkingHours1, WorkingAmnt1, "
        "  WorkingHoursFrom1, WorkingHoursTo1, WorkingHoursLiteral1, WorkingTypeId2, "
        "  WorkingHours2, WorkingAmnt2, WorkingTypeId3, WorkingHours3, WorkingAmnt3, "
        "  WorkingTypeId4, WorkingHours4, WorkingAmnt4) VALUES (11, 1, 1, 2, 2, 2, 1250, "
        "  '08:00', '10:00', 'Αγγλικά', 0, 0, 0, '', '', '', 0, 0, 0, 0, 0, 0, 0, 0, 0);"));
    // Joins people, contracts and timetable lines, one row per line, ordered by person, contract,
    // week and day.
    const QString sql = QStringLiteral(
        "SELECT DISTINCT TeachersCompanies.*, TeachersMaster.*, TeachersWorkingHours.*, "
        "TeachersRelations.RelationId FROM (TeachersRelations INNER JOIN (TeachersCompanies INNER "
        "JOIN TeachersMaster ON TeachersCompanies.TeachersCompaniesMasterId = TeachersMaster.ID) "
        "ON TeachersRelations.MasterId = TeachersMaster.ID) INNER JOIN TeachersWorkingHours ON "
        "TeachersRelations.Id = TeachersWorkingHours.TeacherRelationId Order By SurName, Name, "
        "FathersName, TeachersRelations.id, TeachersWorkingHours.WorkingWeek, "
        "TeachersWorkingHours.WorkingOrderNo");
    reports::cls_RptTeachersGeneral provider(Context());
    Run(provider, 403, sql);

    const std::vector<SentRow> rows = Rows(QStringLiteral("D1"));
    ASSERT_EQ(rows.size(), 1u) << log.lines.join(u'\n').toStdString();
    const SentRow &row = rows.front();
    EXPECT_EQ(row.Value(QStringLiteral("wPayDay")), QStringLiteral("'Δευτέρα'"));
    EXPECT_EQ(row.Value(QStringLiteral("wDayDeal")), QStringLiteral("2"));
    // Details read type / hours / amount / [from - to] literal in Greek number format: 1250 shows
    // as 1.250,00.
    EXPECT_EQ(row.Value(QStringLiteral("wDayDetails0")),
              QStringLiteral("'ΤΗΛΕΡΓΑΣΙΑ / 2,00 / 1.250,00 / [08:00 - 10:00] Αγγλικά'"));
    // No code and no times; the literal's blanks at both ends go.
    for (const char *empty : {"wDayDetails1", "wDayDetails2", "wDayDetails4"})
        EXPECT_EQ(row.Value(QString::fromLatin1(empty)).toStdString(), "'/ 0,00 / 0,00 / [ - ]'")
            << empty;
    EXPECT_EQ(row.Value(QStringLiteral("wRelationDescr")), QStringLiteral("'Καθηγητής'"));
    // One day row, then the LT band, then end of data.
    EXPECT_EQ(Calls().join(u' ').toStdString(), "D1 #1 + LT End");
}

// The staff table over a made-up school: a salaried contract with two weeks of timetable (14
// lines) and an hourly one without a birth date.
struct StaffCase {
    const char *name;
    int extraItems; // filter slot 2
    // Rows per page for this case.
    int pageRows;
    bool withS05; // the salaried line also carries the fixed item S05
};

class StaffTableTest : public ProviderTest, public ::testing::WithParamInterface<StaffCase> {
protected:
    void SetUp() override
    {
        ProviderTest::SetUp();
        // A synthetic school; its contract list supplies the salaried and hourly contracts used
        // below.
        school.emplace(folder.db(), synthetic::Shape{5, 2024, 2024});
        salaried = school->contracts.at(1);
        hourly = school->contracts.at(3);
        db::Database &db = folder.db();
        // Each timetable line of the salaried contract gets six summed hours.
        for (int week = 1; week <= 2; ++week)
            for (int day = 1; day <= 7; ++day)
                db.Execute(QStringLiteral("INSERT INTO TeachersWorkingHours (TeacherRelationId, "
                                          "WorkingWeek, WorkingOrderNo, WorkingSumHours) VALUES "
                                          "(?, ?, ?, 6)"),
                           {static_cast<long long>(salaried.id), week, day});
        // S03 (a tenth of S01) is switched off for the salaried contract.
        db.Execute(
            QStringLiteral(
                "UPDATE TeachersRelationsPayIn SET Inactive = -1 WHERE "
                "TeachersRelations_ID = ? AND RelationsPayIn_ID IN (SELECT RelationsPayIn.ID "
                "FROM RelationsPayIn JOIN SystemPayIn ON RelationsPayIn.SystemPayIn_ID = "
                "SystemPayIn.ID WHERE SystemPayIn.Code = 'S03')"),
            {static_cast<long long>(salaried.id)});
        // The hourly contract's 14.5 is what BaseAmnt0 is expected to show for it.
        db.Execute(QStringLiteral("UPDATE TeachersRelations SET AverageAmnt = 14.5 WHERE Id = ?"),
                   {static_cast<long long>(hourly.id)});
        // No birth date: the expected age is 0.
        db.Execute(QStringLiteral("UPDATE TeachersMaster SET DateOfBirth = NULL WHERE Id = ?"),
                   {static_cast<long long>(hourly.master)});
    }

    // Both contracts with their timetable lines, ordered by person then contract.
    QString StaffSql() const
    {
        return QStringLiteral(
                   "SELECT DISTINCT TeachersMaster.*, TeachersRelations.*, Companies.Id, "
                   "TeachersWorkingHours.* FROM (Companies INNER JOIN (TeachersRelations INNER "
                   "JOIN TeachersMaster ON TeachersRelations.MasterId = TeachersMaster.ID) ON "
                   "Companies.Id = TeachersRelations.CompanyId) INNER JOIN TeachersWorkingHours "
                   "ON TeachersRelations.Id = TeachersWorkingHours.TeacherRelationId WHERE "
                   "TeachersRelations.Id IN (%1, %2) Order By SurName, Name, FathersName, "
                   "TeachersRelations.id")
            .arg(salaried.id)
            .arg(hourly.id);
    }

    // The salaried contract's own S01 amount, the base of the expected salary.
    double OwnBaseSalary()
    {
        return folder.db()
            .Scalar(QStringLiteral("SELECT NewAmnt FROM TeachersRelationsPayIn JOIN RelationsPayIn "
                                   "ON RelationsPayIn_ID = RelationsPayIn.ID JOIN SystemPayIn ON "
                                   "SystemPayIn_ID = SystemPayIn.ID WHERE Code = 'S01' AND "
                                   "TeachersRelations_ID = ?"),
                    {static_cast<long long>(salaried.id)})
            .toDouble();
    }

    // Pay rows plus day-hour rows in the database; the test expects 0 after a staff-table run.
    int StoredRows()
    {
        return int(folder.db()
                       .Scalar(QStringLiteral("SELECT (SELECT count(*) FROM TeachersPay) + "
                                              "(SELECT count(*) FROM TeachersPayHours)"))
                       .toInt());
    }

    // Optional so the company is built in SetUp, after the base data.
    std::optional<synthetic::SyntheticCompany> school;
    synthetic::Contract salaried;
    synthetic::Contract hourly;
};

TEST_P(StaffTableTest, OneLinePerContractWithItsMonthAmount)
{
    const StaffCase &c = GetParam();
    pageRows = c.pageRows;
    QList<bool> wait;
    reports::ProviderContext context = Context();
    // Records each switch of the wait label; it must be shown first and hidden last.
    context.showWaitLabel = [&wait](bool visible) { wait << visible; };
    reports::cls_RptTeachersGeneral provider(context);
    // Filter slots 3 and 2024, then the case's extra-items flag.
    Run(provider, 404, StaffSql(), 0, {3, 2024, c.extraItems});

    const std::vector<SentRow> rows = Rows(QStringLiteral("D1"));
    // One line per contract although the salaried one has 14 timetable lines.
    ASSERT_EQ(rows.size(), 2u) << log.lines.join(u'\n').toStdString();
    EXPECT_EQ(rows[0].columns.size(), 27);
    EXPECT_EQ(rows[0].columns.first(), QStringLiteral("wAA"));
    EXPECT_EQ(rows[0].columns.last(), QStringLiteral("wNotes"));
    const double base = OwnBaseSalary();
    ASSERT_GT(base, 0);
    // With extra items the active S05, 45, adds to the base; S03 is off and adds nothing.
    const double salary = c.withS05 ? base + 45 : base;
    const struct {
        // SqlNumber formats the expected salary as the cache writes numbers.
        QString serial, age, amount;
    } expected[] = {{QStringLiteral("1"), QStringLiteral("63"), SqlNumber(db::Value(salary))},
                    {QStringLiteral("2"), QStringLiteral("0"), QStringLiteral("14.5")}};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i].Value(QStringLiteral("wAA")), expected[i].serial);
        EXPECT_EQ(rows[i].Value(QStringLiteral("wAge")), expected[i].age);
        EXPECT_EQ(rows[i].Value(QStringLiteral("BaseAmnt0")), expected[i].amount);
        EXPECT_EQ(rows[i].Value(QStringLiteral("PayTotalFreeAmnt")), QStringLiteral("0"));
        EXPECT_EQ(rows[i].Value(QStringLiteral("TWorkingHours")), QStringLiteral("'0'"));
    }
    // Nothing stored in pay or day-hour rows.
    EXPECT_EQ(StoredRows(), 0);
    ASSERT_FALSE(wait.isEmpty());
    EXPECT_TRUE(wait.first());
    EXPECT_FALSE(wait.last());
    EXPECT_FALSE(log.lines.join(u' ').contains(QStringLiteral("MISMATCH")));
}

// With page size 1 every line fills its page, yet still only two lines come out.
INSTANTIATE_TEST_SUITE_P(
    Staff, StaffTableTest,
    ::testing::Values(StaffCase{"ExtraItemsClearGivesTheBaseSalaryAlone", 0, 100, false},
                      StaffCase{"ExtraItemsSetSumsTheActiveItems", 1, 100, true},
                      // Each line fills its page: the next page starts inside the same contract.
                      StaffCase{"AFullPageDoesNotRepeatTheContract", 0, 1, false}),
    [](const ::testing::TestParamInfo<StaffCase> &info) { return std::string(info.param.name); });

// --- Restart ---------------------------------------------------------------------------------

TEST_F(ProviderTest, RestartWithoutRowsDoesNothing)
{
    StandInProvider provider(Context(), log);
    // No run has happened; the restart must neither throw nor reach the engine.
    EXPECT_NO_THROW(provider.RptRestart());
    EXPECT_TRUE(log.lines.isEmpty());
}

// After the last page, or after a pass cut inside a contract, the next pass is a fresh run.
TEST_F(ProviderTest, ARestartedPassRecordsAFreshRun)
{
    pageRows = 3;
    {
        StandInProvider fresh(Context(), log);
        fresh.realBands = true;
        Run(fresh, 402, RowsSql(kNineDays), 0, {3, 2024});
    }
    const QStringList expected = log.golden;
    // Cut 0 runs the first pass whole; cut 1 ends it after one page request, inside contract 11's
    // days.
    for (const int cut : {0, 1}) {
        SCOPED_TRACE(cut);
        // A fresh log for each cut, so the search finds this run's Restart.
        log = {};
        restarts = 1;
        StandInProvider provider(Context(), log);
        provider.realBands = true;
        engineCut = cut;
        Run(provider, 402, RowsSql(kNineDays), 0, {3, 2024});
        const qsizetype restart = log.golden.indexOf(QStringLiteral("Restart"));
        ASSERT_GE(restart, 0);
        // Everything after the restart must equal the reference run.
        EXPECT_EQ(log.golden.mid(restart + 1), expected);
    }
}

TEST_F(ProviderTest, DocumentsAndReturnsKeepTheirHeadersOnRestart)
{
    restarts = 1;
    // Codes 514, 524, 700, 705, 707 and 712 are expected to set no header text at all, while 100
    // sets some; each run records one Restart.
    for (const int code : {514, 524, 700, 705, 707, 712, 100}) {
        SCOPED_TRACE(code);
        log = {};
        StandInProvider provider(Context(), log);
        provider.include = [](StandInProvider &) { return true; };
        Run(provider, code, RowsSql({"11", "21"}));
        EXPECT_EQ(log.texts.empty(), code != 100);
        EXPECT_EQ(log.lines.count(QStringLiteral("Restart")), 1);
    }
}

TEST_F(ProviderTest, AfterTheSameTaxNumberAbortARestartEndsAtOnce)
{
    restarts = 1;
    StandInProvider provider(Context(), log);
    int calls = 0;
    provider.include = [&calls](StandInProvider &p) {
        // Abort raised at the second row; the restarted pass then ends at once without another
        // document.
        if (++calls == 2)
            p.SetSameTaxNoAbort();
        return true;
    };
    provider.detail = [this](StandInProvider &) { log.lines << QStringLiteral("document"); };
    Run(provider, 712, RowsSql({"11", "21"}));
    EXPECT_EQ(Calls(), QStringList({"document", "NewPage", "End", "Restart", "End"}));
}

TEST_F(ProviderTest, AccountantTextSplitsAtTheSeparator)
{
    StandInProvider provider(Context(), log);
    // '#' separates lines, an all-blank text gives eight empty lines, and text without '#' stays
    // one line.
    const struct {
        const char *text;
        QStringList lines;
    } cases[] = {
        {"Α#Β", {"Α", "Β"}},
        {"   ", QStringList(8, QString())},
        {"Γιάννης Λογιστής", {"Γιάννης Λογιστής"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        folder.db().Execute(QStringLiteral("UPDATE System SET AccountantText = ?"),
                            {db::Value(QString::fromUtf8(c.text))});
        // Reads System's AccountantText into mAccountantLines.
        provider.LoadAccountantText();
        EXPECT_EQ(provider.mAccountantLines, c.lines);
    }
    // With the System row gone, loading again keeps the lines of the last load.
    folder.db().Execute(QStringLiteral("DELETE FROM System"));
    provider.LoadAccountantText();
    EXPECT_EQ(provider.mAccountantLines, QStringList({"Γιάννης Λογιστής"}));
}

} // namespace
