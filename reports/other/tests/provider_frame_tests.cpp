/*
 * Tests two pieces shared by the report providers: filling a report's page-header lines from the
 * company's row, and how the declaration provider behaves when there are no data rows. The header
 * test opens a real report engine over a provider that produces nothing. Its small script has $$
 * placeholders filled from common script 50, and the test reads back each header line's visibility
 * and column values. The declaration test runs the provider with each action and an empty or
 * failing query. It checks the outcome and the single message, if any, on the fixture's shared
 * host.
 */
#include "payslip_fixture.h"

#include "reports/other/declaration_paper.h"
#include "reports/other/provider_frame.h"

namespace payslipstest {

namespace {

// A provider whose caching, restart and termination hooks do nothing. The engine therefore opens
// the report with no data rows, and only the page headers are exercised.
class NoRows : public report::ReportProvider {
public:
    void CacheNextPage() override {}
    void RptRestart() override {}
    void RptTerminate() override {}
};

// Header lines as a report script takes them from the common script.
const char *kHeaderScript = R"script(
#CacheTable {"wF0 TEXT(200)"}
#page {$$pageDef1}
#line {$$PH2_Line} #col {$$PH2_col1} #lineEnd {}
#line {$$PH3_Line} #col {$$PH3_col1} #lineEnd {}
#line {$$PH4_Line} #col {$$PH4_col1} #col {$$PH4_col2} #lineEnd {}
#line {$$PH5_Line} #col {$$PH5_col1} #col {$$PH5_col2} #lineEnd {}
#line {key=PH50, LineType=PageHeader} #col {W=100%, val=title} #lineEnd {}
#line {key=PH51, LineType=PageHeader} #col {W=100%, val=period} #lineEnd {}
#line {key=PH52, LineType=PageHeader} #col {W=100%, val=} #lineEnd {}
#line {key=PH53, LineType=PageHeader} #col {W=100%, val=} #lineEnd {}
#line {key=D0} #col {W=100%, field=wF0} #lineEnd {}
)script";

} // namespace

TEST_F(PayslipTest, PageHeadersOfTheCompany)
{
    struct Case {
        const char *name;
        db::Value phone0, phone1, phone2;
        const char *ph5; // nullptr: hidden
    };
    // Phones may be NULL, empty or blank. PH5 column 2 must join only the non-blank ones with ",
    // ": for example 210, empty and 22 give "210, 22". With none at all, PH5 is hidden.
    const Case cases[] = {
        {"FirstAlone", "210", db::Value(), "  ", "210"},
        {"ThirdAlone", db::Value(), "", "22", "22"},
        {"None", db::Value(), "", " ", nullptr},
        {"Two", "210", "", "22", "210, 22"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Job is set to NULL and Address to empty in every case, so the other header lines keep
        // fixed expectations below.
        db().Execute(QStringLiteral("UPDATE Companies SET Phone0 = ?, Phone1 = ?, Phone2 = ?, "
                                    "Job = NULL, Address = '' WHERE Id = ?"),
                     {c.phone0, c.phone1, c.phone2, context().CurrentCompanyId});
        NoRows provider;
        report::ReportEngine engine(host);
        // On failure the host's messages are printed to show why the report did not open.
        ASSERT_TRUE(engine.OpenReport(
            provider, QStringLiteral("Τίτλος"), QString::fromUtf8(kHeaderScript),
            report::ReportScriptText(50, QStringLiteral(RAVELT_DATA_DIR)),
            QStringLiteral("rTMH406"), context().DbFolder, context().CurrentUserId))
            << Text(host.messages);
        // The period is passed as the second text. The checks below find it on PH52, while PH51
        // stays hidden.
        reports::FillPageHeaders(engine, db(), context().CurrentCompanyId, QStringLiteral("Τίτλος"),
                                 QStringLiteral("Περίοδος: Μαρ 2021"), false, true);
        report::ReportLines &lines = engine.Lines();
        EXPECT_EQ(lines.Item(QStringLiteral("PH5")).Visible(), c.ph5 != nullptr);
        if (c.ph5) {
            EXPECT_EQ(lines.Item(QStringLiteral("PH5")).ColumnValue(2), QString::fromUtf8(c.ph5));
        }
        // With Job NULL and Address empty, PH3 is still shown but with an empty first column,
        // while PH4 is hidden.
        EXPECT_TRUE(lines.Item(QStringLiteral("PH3")).Visible());
        EXPECT_EQ(lines.Item(QStringLiteral("PH3")).ColumnValue(1), QString());
        EXPECT_FALSE(lines.Item(QStringLiteral("PH4")).Visible());
        EXPECT_EQ(lines.Item(QStringLiteral("PH50")).ColumnValue(1), QStringLiteral("Τίτλος"));
        EXPECT_FALSE(lines.Item(QStringLiteral("PH51")).Visible());
        EXPECT_TRUE(lines.Item(QStringLiteral("PH52")).Visible());
        EXPECT_EQ(lines.Item(QStringLiteral("PH52")).ColumnValue(1),
                  QStringLiteral("Περίοδος: Μαρ 2021"));
        EXPECT_FALSE(lines.Item(QStringLiteral("PH53")).Visible());
        // The report is closed in each iteration so the next case opens a new one on the same
        // host.
        engine.CloseReport();
    }
}

TEST_F(PayslipTest, DeclarationRunsWithoutRows)
{
    const QString title = QStringLiteral("Α.Π.Δ.");
    struct Case {
        const char *name;
        int action;
        const char *sql;
        reports::RunOutcome outcome;
        const char *message; // the one box, or nullptr for none
    };
    // Actions 1, 7 and 8 with no query finish Done and show no message. Action 2 needs rows: a
    // query returning none and a query naming a missing table both end NoRows, each with its own
    // message.
    const Case cases[] = {
        {"OpenOnly", 1, "", reports::RunOutcome::Done, nullptr},
        {"PrintParameters", 7, "", reports::RunOutcome::Done, nullptr},
        {"PrintDetails", 8, "", reports::RunOutcome::Done, nullptr},
        {"Empty", 2, "SELECT * FROM TeachersPay WHERE 0", reports::RunOutcome::NoRows,
         "Δεν υπάρχουν εγγραφές που να ικανοποιούν τα φίλτρα! Παρακαλώ διορθώστε..."},
        {"Refused", 2, "SELECT * FROM NoSuchTable", reports::RunOutcome::NoRows,
         "Τα στοιχεία της εκτύπωσης δεν διαβάστηκαν."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The host belongs to the fixture and is shared across cases, so its messages and windows
        // are cleared before each run.
        host.messages.clear();
        host.windows.clear();
        reports::cls_RptTeachersAPD provider(context(), host, QStringLiteral(RAVELT_DATA_DIR));
        EXPECT_EQ(provider.Main(reports::kDeclarationPaperCode, title,
                                {QString::fromUtf8(c.sql), {}}, 0, c.action,
                                reports::EmptyFilters()),
                  c.outcome);
        if (c.message) {
            ASSERT_EQ(host.messages.size(), 1) << Text(host.messages);
            // The message must begin with the title, ": " and the case's text; startsWith allows
            // more text after it.
            EXPECT_TRUE(host.messages.front().startsWith(title + QStringLiteral(": ") +
                                                         QString::fromUtf8(c.message)))
                << Text(host.messages);
        } else {
            EXPECT_TRUE(host.messages.isEmpty()) << Text(host.messages);
        }
        // No case may show a window, whatever the action or outcome.
        EXPECT_TRUE(host.windows.empty());
    }
}

} // namespace payslipstest
