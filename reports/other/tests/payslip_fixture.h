#pragma once

#include "pay/engine/tests/synthetic_company.h"
#include "platform/report/pages.h"
#include "platform/report/report_host.h"
#include "platform/report/report_output.h"
#include "reports/other/payslip_provider.h"
#include "shell/context/working_context.h"
#include "testing/data_folder_fixture.h"
#include "testing/pdf_text.h"

#include <QDialog>
#include <QStringList>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace payslipstest {

// A printed line as the engine lays it out: its key and the texts of its columns.
struct Line {
    QString key;
    QStringList texts;
    // "D1|label|value": the key and the texts joined, for compact comparisons.
    QString Joined() const { return (QStringList{key} + texts).join(QLatin1Char('|')); }
};
using Page = std::vector<Line>;

// The engine's page layout replaced by one that keeps every line with its page: each line one
// unit high on pages of ample height.
class RecordingLayout : public report::PageLayout {
public:
    explicit RecordingLayout(std::vector<Page> &pages) : pages_(pages) {}

    void Begin(const report::ReportScript &, const report::PaperSetup &,
               report::Document &document) override
    {
        document.FontIndex(QFont());
        pages_.clear();
    }
    double BodyHeight() const override { return 100000; }
    double Height(const report::PrintLine &) override { return 1; }
    void Place(const report::PrintLine &line, double, double, report::DocumentPage &page) override
    {
        if (pages_.empty() || line.pageNo != lastPage_) {
            pages_.emplace_back();
            lastPage_ = line.pageNo;
        }
        Line printed{line.spec.key, {}};
        int number = 0;
        for (const report::ColumnSpec &column : line.spec.columns) {
            ++number;
            // A fixed text as the provider last set it.
            const QString text =
                number <= line.texts.ColumnCount() ? line.texts.ColumnValue(number) : column.value;
            printed.texts << (column.field.isEmpty()
                                  ? text
                                  : line.row.Field(column.field).toString().trimmed());
        }
        pages_.back().push_back(printed);
        page.items.push_back({}); // a page with items: the pass keeps it
    }
    void PlaceRule(double, report::DocumentPage &) override {}

private:
    std::vector<Page> &pages_;
    int lastPage_ = 0;
};

// The program around the engine: records boxes, keeps windows, and stops when told to.
class RecordingHost : public report::ReportHost {
public:
    void Message(report::MessageKind, const QString &title, const QString &text) override
    {
        messages << title + QStringLiteral(": ") + text;
    }
    bool Question(const QString &, const QString &) override { return false; }
    int Exec(QDialog &) override { return QDialog::Rejected; }
    void ShowWindow(QWidget *window) override { windows.emplace_back(window); }
    QDate Today() override { return QDate(2024, 6, 3); }
    QString LogoPath() override { return QString(); }
    void ProgressStart(const QString &) override {}
    bool ProgressCancelled(int pages) override { return stopAtPages >= 0 && pages >= stopAtPages; }
    bool ToldHeldElsewhere(const QString &, const std::exception &) override { return false; }
    void ProgressEnd() override {}
    report::ReportOutputs &Outputs() override { return report::WindowOutputs(); }

    QStringList messages;
    std::vector<std::unique_ptr<QWidget>> windows;
    int stopAtPages = -1;
};

// A data folder made by the creation routine with a synthetic school of five contracts (three
// salaried, one hourly with a timetable, one daily) and their stored pays of May 2024 and of the
// Christmas bonus, made once for the suite. Each test runs in a transaction that is rolled back.
class PayslipTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    static db::Database &db() { return context_->AppDatabase; }
    static shell::WorkingContext &context() { return *context_; }
    static synthetic::SyntheticCompany &school() { return *school_; }

    // The stored pay of contract `n` (0 to 4) in term 5 (May) or 14 (Christmas bonus).
    static std::int64_t PayOf(int n, int term);

    // The pages of the payslips of `payIds` run with `filters` (`mailed`: the mailed copies).
    std::vector<Page> Run(const std::vector<std::int64_t> &payIds,
                          const reports::ReportFilters &filters, bool mailed = false);
    // The one page of one pay's payslip.
    Page RunOne(std::int64_t payId, const reports::PayslipOptions &options = {});

    RecordingHost host;
    reports::RunOutcome outcome = reports::RunOutcome::Done;

private:
    static fixtures::DataFolder *data_;
    static shell::WorkingContext *context_;
    static synthetic::SyntheticCompany *school_;
    std::unique_ptr<db::Transaction> transaction_;
};

using fixtures::PdfLayoutText;
// The pages of a PDF as pdftotext reads them (layout kept), each with its blanks and line
// breaks made single blanks; empty when the file does not read.
QStringList SimplifiedPdfPages(const QString &path);
// The pages of a PDF as pdftotext lays them out; with `simplified` as SimplifiedPdfPages.
QStringList PdfPages(const QString &path, bool simplified = false);

// The first page of the PDF `path` as the picture `name`.png in RAVELT_SCREENSHOT_DIR; false
// when the folder is not set.
bool GrabPdfPage(const QString &path, const QString &name);

// Runs `run` with the report `cacheName` printing silently to the PDF `path`.
template <typename Run> auto PrintingToPdf(const QString &cacheName, const QString &path, Run run);

// Lines one to a row, for readable comparisons.
std::string Text(const QStringList &lines);

// The lines of a page joined as Line::Joined gives them.
QStringList Joined(const Page &page);
// The value (second text) of the first line with `label` as first text; "<none>" when missing.
QString ValueOf(const Page &page, const QString &label);
// The D3 rows between the gross row and the totals row: the items of the salary analysis.
std::vector<Line> ItemRows(const Page &page);
// The D6 lines of the hours analysis.
std::vector<Line> HourRows(const Page &page);

void SetPdfPrinter(const QString &cacheName, const QString &path);
void ClearPdfPrinter(const QString &cacheName);

template <typename Run> auto PrintingToPdf(const QString &cacheName, const QString &path, Run run)
{
    SetPdfPrinter(cacheName, path);
    struct Clear {
        QString name;
        ~Clear() { ClearPdfPrinter(name); }
    } clear{cacheName};
    return run();
}

} // namespace payslipstest
