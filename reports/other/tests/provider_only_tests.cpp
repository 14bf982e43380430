// The providers with no window stack: their pages reach a file through outputs without widgets.

#include "pay/engine/tests/synthetic_company.h"
#include "platform/report/page_painter.h"
#include "platform/report/report_host.h"
#include "platform/report/report_outputs.h"
#include "reports/other/payslip_provider.h"
#include "shell/context/working_context.h"
#include "testing/data_folder_fixture.h"
#include "testing/pdf_text.h"

#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Every output writes the pages, laid out for a file, to one PDF.
class PdfOutputs : public report::ReportOutputs {
public:
    explicit PdfOutputs(QString path) : path_(std::move(path)) {}

    // Records every action it receives, then asks the run for its document on the run's paper with
    // the second argument true. It writes pages 1 to PageCount to the single path. When no
    // document comes back, nothing is written and failure stays empty.
    void Deliver(const report::OutputRun &run, int action) override
    {
        actions.push_back(action);
        if (const std::shared_ptr<report::Document> document = run.pass(run.paper(), true))
            failure = report::WritePdf(*document, path_, 1, document->PageCount());
    }
    void EditPrintDetails(report::ReportHost &, const report::ReportIdentity &,
                          const std::vector<report::ScriptSource> &) override
    {
    }
    void EditPrintParameters(report::ReportHost &, const report::ReportIdentity &) override {}

    // Actions in the order they were delivered; the test expects exactly one, the printer action.
    std::vector<int> actions;
    // The text returned by WritePdf for the last write; the test treats an empty value as success.
    QString failure;

private:
    QString path_;
};

// A host with no widgets. It keeps messages as "title: text", answers every question with false,
// never reports cancellation, counts windows instead of showing them and gives the run the outputs
// it was built with.
class QuietHost : public report::ReportHost {
public:
    explicit QuietHost(report::ReportOutputs &outputs) : outputs_(outputs) {}

    void Message(report::MessageKind, const QString &title, const QString &text) override
    {
        messages << title + QStringLiteral(": ") + text;
    }
    bool Question(const QString &, const QString &) override { return false; }
    int Exec(QDialog &) override { return 0; }
    void ShowWindow(QWidget *) override { ++windows; }
    // A fixed date keeps any date the report takes from the host the same on every run.
    QDate Today() override { return QDate(2024, 6, 3); }
    QString LogoPath() override { return {}; }
    void ProgressStart(const QString &) override {}
    bool ProgressCancelled(int) override { return false; }
    bool ToldHeldElsewhere(const QString &, const std::exception &) override { return false; }
    void ProgressEnd() override {}
    report::ReportOutputs &Outputs() override { return outputs_; }

    QStringList messages;
    int windows = 0;

private:
    report::ReportOutputs &outputs_;
};

} // namespace

// Builds a working context by hand over a new data folder instead of using a fixture. It stores
// month-5 pays for a synthetic school and prints two of them through the host's outputs.
TEST(ProvidersWithoutWindows, PayslipsReachAPdfThroughTheHostsOutputs)
{
    fixtures::DataFolder data;
    shell::WorkingContext context;
    shell::SetDatabaseFolder(context, data.databaseFolder());
    context.AppDatabase = db::Database::Open(data.databasePath());
    context.CurrentUserId = 1;
    context.WorkDate = QDate(2024, 6, 3);
    synthetic::SyntheticCompany school(context.AppDatabase, {5, 2024, 2024});
    school.StoreMonthlyPays(5);
    context.CurrentCompanyId = int(school.company);
    // Looks up the PayId of contract n's term-5 pay and returns it as an int.
    const auto payOf = [&](int n) {
        return context.AppDatabase
            .Scalar(QStringLiteral("SELECT PayId FROM TeachersPay WHERE "
                                   "PayTeacherRelationId = ? AND PayTermId = 5"),
                    {static_cast<long long>(school.contracts[std::size_t(n)].id)})
            .toInt();
    };

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("payslips.pdf"));
    PdfOutputs outputs(path);
    QuietHost host(outputs);
    // The pays are given as contract 3 then contract 0, and the pages checked below must follow
    // that order.
    EXPECT_EQ(reports::PrintPayslipsToPdf(context, host, QStringLiteral(RAVELT_DATA_DIR),
                                          {payOf(3), payOf(0)}, {}, path),
              reports::RunOutcome::Done);
    EXPECT_TRUE(host.messages.isEmpty()) << host.messages.join(u'\n').toStdString();
    // There must be a single delivery, with the printer action, so both payslips go out in one
    // document.
    EXPECT_EQ(outputs.actions, std::vector<int>{report::kPrinter});
    EXPECT_TRUE(outputs.failure.isEmpty()) << outputs.failure.toStdString();
    EXPECT_EQ(host.windows, 0);

    // Pages are split on form feeds. A form feed after the last page leaves an empty final piece,
    // which is dropped before the count.
    QStringList pages = fixtures::PdfLayoutText(path).split(QChar(u'\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    ASSERT_EQ(pages.size(), 2);
    const char *const names[] = {"Ιωάννου Ελένη", "Παπαδοπούλου Ελένη"};
    for (int n = 0; n < 2; ++n)
        EXPECT_TRUE(pages[n].simplified().contains(QString::fromUtf8(names[n])))
            << pages[n].toStdString();
}
