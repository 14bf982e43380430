/*
 * Runs a 100-row payment report through the report engine into a preview inside the MDI main
 * window, with the progress box both delayed and shown at once. The test fills the header lines
 * after OpenReport and before Output. It then checks that the preview is an MDI child with no
 * progress box or modal widget left open, pages through it, and closes it. StaffProvider feeds
 * rows on each CacheNextPage call and raises end-of-data after row 100. A second test only
 * maximizes the preview and grabs a screenshot.
 */
#include "platform/report/report_engine.h"
#include "shell/report_host.h"
#include "testing/shell/mdi_fixture.h"
#include "testing/window_grab.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMdiSubWindow>
#include <QProgressDialog>
#include <QPushButton>

namespace {

// The cache table's four columns match the fields the D1 line reads. The $$ entries and PH keys
// become header lines whose columns the tests fill by key.
const QString kScript = QStringLiteral(
    "#CacheTable {\"wAA Long\", \"SurName TEXT(40)\", \"Name TEXT(30)\", \"wAmnt Double\"}\n"
    "#page {$$pageDef1}\n"
    "#line {$$PH2_Line} #col {$$PH2_col1} #lineEnd {}\n"
    "#line {$$PH3_Line} #col {$$PH3_col1} #lineEnd {}\n"
    "#line {$$PH4_Line} #col {$$PH4_col1} #col {$$PH4_col2} #lineEnd {}\n"
    "#line {$$PH8_Line} #col {$$PH8_col1} #col {$$PH8_col2} #lineEnd {}\n"
    "#line {key=PH50, LineType=PageHeader, H=1.5L, FontSize=+3, FontStyle=B} #col {val=Τίτλος}"
    " #lineEnd {}\n"
    "#line {key=PH61, LineType=PageHeader, FontStyle=B, LT=1, LB=1, BackColor=$GreyVeryLight}\n"
    "  #col {W=8%, val=Α/Α} #col {W=40%, val=Επώνυμο} #col {W=30%, val=Όνομα}\n"
    "  #col {W=22%, val=Πληρωτέο, hAlign=right} #lineEnd {}\n"
    "#line {key=D1, H=6mm, LB=1} #col {W=8%, field=wAA} #col {W=40%, field=SurName}\n"
    "  #col {W=30%, field=Name} #col {W=22%, field=wAmnt, format=#\\,###\\,##0.00, hAlign=right}"
    " #lineEnd {}\n"
    "#line {$$PF_line} #col {$$PF_col1} #col {$$PF_col2} #lineEnd {}\n");

// kSurnames and kNames are picked by next % 4, so the names repeat every four rows.
const QStringList kSurnames = {QStringLiteral("Παπαδόπουλος"), QStringLiteral("Οικονόμου"),
                               QStringLiteral("Γεωργίου"), QStringLiteral("Αντωνίου")};
const QStringList kNames = {QStringLiteral("Γιώργος"), QStringLiteral("Ελένη"),
                            QStringLiteral("Δημήτρης"), QStringLiteral("Μαρία")};

// Employees with their payable amounts, 100 of them.
class StaffProvider : public report::ReportProvider {
public:
    // Fills one page: if a stop was requested nothing changes. Otherwise the page is reset and
    // rows are appended until the engine reports it full or row 100 is reached. For next = 1 the
    // row is 1,'Οικονόμου','Ελένη',1012.35.
    void CacheNextPage() override
    {
        if (engine->StopRequested())
            return;
        bool full = engine->ResetPage();
        while (!full && next < 100) {
            ++next;
            full = engine->AppendCacheRow(QStringLiteral("D1"),
                                          QStringLiteral("wAA,SurName,Name,wAmnt"),
                                          QStringLiteral("%1,'%2','%3',%4")
                                              .arg(next)
                                              .arg(kSurnames[next % 4], kNames[next % 4])
                                              .arg(1000 + next * 12.35, 0, 'f', 2));
        }
        // End of data is raised only once all 100 rows have been handed over.
        engine->SetEndOfData(next >= 100);
    }
    // Restarting sets the counter back so the next pass begins again at row 1.
    void RptRestart() override { next = 0; }
    void RptTerminate() override { engine->CloseReport(); }

    // Must be set before OpenReport, because CacheNextPage dereferences it without a check.
    report::ReportEngine *engine = nullptr;
    int next = 0;
};

// Also when the pass ran long enough for its progress box to come up: the preview still opens
// among the main window's children, and the box is gone.
class ReportPreviewTest : public shelltest::MdiTest, public testing::WithParamInterface<bool> {};

TEST_P(ReportPreviewTest, OpensAmongTheMainWindowsChildrenAndTurnsPages)
{
    shell::frmMdi &window = Open();
    window.show();
    // A zero delay lets the progress box appear at once; the cast relies on the main window's host
    // being a ReportWindowHost.
    if (GetParam())
        static_cast<shell::ReportWindowHost &>(window.ReportHost()).SetProgressDelay(0);
    report::ReportEngine engine(window.ReportHost());
    StaffProvider provider;
    provider.engine = &engine;
    ASSERT_TRUE(engine.OpenReport(provider, QStringLiteral("Κατάσταση Πληρωμών"), kScript,
                                  shell::ReportScriptText(50), QStringLiteral("rTG100"),
                                  context.DbFolder, context.CurrentUserId))
        << answers.Transcript().toStdString();
    // Header column values are set by line key and column number, then committed before Output.
    report::ReportLines &lines = engine.Lines();
    lines.Item(QStringLiteral("PH2")).SetColumnValue(1, QStringLiteral("Άλφα Φροντιστήριο"));
    lines.Item(QStringLiteral("PH3"))
        .SetColumnValue(1, QStringLiteral("Φροντιστήριο Ξένων Γλωσσών"));
    lines.Item(QStringLiteral("PH4")).SetColumnValue(2, QStringLiteral("Ερμού 12, Αθήνα"));
    lines.Item(QStringLiteral("PH8")).SetColumnValue(2, QStringLiteral("094014201"));
    lines.Item(QStringLiteral("PH50"))
        .SetColumnValue(1, QStringLiteral("Κατάσταση Πληρωμών Ιανουαρίου 2025"));
    engine.CommitHeaderLines();
    engine.Output(report::kPreview);

    QWidget *preview = window.ChildWindow(QStringLiteral("frmReportPreview"));
    ASSERT_TRUE(preview) << answers.Transcript().toStdString();
    // The progress box is gone and nothing modal is left open after the pass.
    EXPECT_FALSE(window.findChild<QProgressDialog *>(QStringLiteral("dlgReportProgress")));
    EXPECT_FALSE(QApplication::activeModalWidget());
    auto *page = preview->findChild<QLabel *>(QStringLiteral("lblPage"));
    // The 100 rows fill three pages.
    EXPECT_EQ(page->text(), QStringLiteral("1 / 3"));
    preview->findChild<QPushButton *>(QStringLiteral("cmdNext"))->click();
    EXPECT_EQ(page->text(), QStringLiteral("2 / 3"));
    preview->findChild<QPushButton *>(QStringLiteral("cmdLast"))->click();
    EXPECT_EQ(page->text(), QStringLiteral("3 / 3"));
    // On the last page the Next button is disabled.
    EXPECT_FALSE(preview->findChild<QPushButton *>(QStringLiteral("cmdNext"))->isEnabled());
    preview->findChild<QPushButton *>(QStringLiteral("cmdClose"))->click();
    // Runs deferred deletions so the closed preview has actually left the main window's children.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(window.ChildWindow(QStringLiteral("frmReportPreview")));
}

// Runs the test with false (default delay) and true (zero delay).
INSTANTIATE_TEST_SUITE_P(ProgressShown, ReportPreviewTest, testing::Bool());

class ReportPreviewPicture : public shelltest::MdiTest {};

TEST_F(ReportPreviewPicture, Screenshot)
{
    // Skips before any window is opened when no screenshot folder is configured.
    if (!fixtures::GrabsWanted())
        GTEST_SKIP() << "RAVELT_SCREENSHOT_DIR is not set";
    shell::frmMdi &window = Open();
    // A fixed size keeps successive screenshots comparable.
    window.resize(1200, 860);
    report::ReportEngine engine(window.ReportHost());
    StaffProvider provider;
    provider.engine = &engine;
    ASSERT_TRUE(engine.OpenReport(provider, QStringLiteral("Κατάσταση Πληρωμών"), kScript,
                                  shell::ReportScriptText(50), QStringLiteral("rTG100"),
                                  context.DbFolder, context.CurrentUserId));
    report::ReportLines &lines = engine.Lines();
    lines.Item(QStringLiteral("PH2")).SetColumnValue(1, QStringLiteral("Άλφα Φροντιστήριο"));
    lines.Item(QStringLiteral("PH3"))
        .SetColumnValue(1, QStringLiteral("Φροντιστήριο Ξένων Γλωσσών"));
    lines.Item(QStringLiteral("PH4")).SetColumnValue(2, QStringLiteral("Ερμού 12, Αθήνα"));
    lines.Item(QStringLiteral("PH8")).SetColumnValue(2, QStringLiteral("094014201"));
    lines.Item(QStringLiteral("PH50"))
        .SetColumnValue(1, QStringLiteral("Κατάσταση Πληρωμών Ιανουαρίου 2025"));
    engine.Output(report::kPreview);
    QWidget *preview = window.ChildWindow(QStringLiteral("frmReportPreview"));
    ASSERT_TRUE(preview);
    // Maximizes the MDI subwindow around the preview so the picture shows the page filling the
    // area.
    static_cast<QMdiSubWindow *>(preview->parentWidget())->showMaximized();
    EXPECT_TRUE(fixtures::GrabWindow(&window, QStringLiteral("frmReportPreview")));
}

} // namespace
