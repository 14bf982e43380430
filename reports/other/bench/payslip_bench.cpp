// The payslips of a month of a synthetic private school (2,000 contracts unless an argument says
// otherwise), stored by the payroll engine, printed through the payslip provider into one PDF:
// prints the pages, the seconds of the printing and the process's peak memory.

#include "pay/engine/tests/synthetic_company.h"
#include "platform/locale/regional.h"
#include "platform/report/bench/bench_measures.h"
#include "platform/report/report_host.h"
#include "platform/report/report_output.h"
#include "platform/settings/settings.h"
#include "platform/support/allocator.h"
#include "reports/other/payslip_provider.h"
#include "shell/context/working_context.h"
#include "testing/data_folder_fixture.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace {

// Report host without a user or window. Messages go to stderr, every question is answered no,
// dialogs return 0 without showing, and the date is fixed so the output does not depend on the day
// of the run.
class BenchHost : public report::ReportHost {
public:
    void Message(report::MessageKind, const QString &title, const QString &text) override
    {
        std::fprintf(stderr, "%s: %s\n", qPrintable(title), qPrintable(text));
    }
    bool Question(const QString &, const QString &) override { return false; }
    int Exec(QDialog &) override { return 0; }
    void ShowWindow(QWidget *) override {}
    QDate Today() override { return QDate(2024, 6, 3); }
    QString LogoPath() override { return {}; }
    void ProgressStart(const QString &) override {}
    // The progress callback reports the pages produced so far. Keeping the maximum records the
    // highest count seen, and returning false never cancels the run.
    bool ProgressCancelled(int pages) override
    {
        this->pages = std::max(this->pages, pages);
        return false;
    }
    bool ToldHeldElsewhere(const QString &, const std::exception &) override { return false; }
    void ProgressEnd() override {}
    // Outputs are the library's window outputs. No outputs object is built here.
    report::ReportOutputs &Outputs() override { return report::WindowOutputs(); }

    int pages = 0;
};

using benchmeasures::PdfPages;
using benchmeasures::PeakMemoryKb;

} // namespace

int main(int argc, char **argv)
{
    platformsupport::KeepFreedMemory();
    // Set before QApplication is built, so Qt starts on the offscreen platform and needs no
    // display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The settings base folder is a temporary folder, so the run does not read or write the user's
    // settings. The PDF is written into it as well, and the folder is removed when it goes out of
    // scope.
    QTemporaryDir settingsFolder;
    settings::SetBaseFolder(settingsFolder.path());
    regional::SetCurrent(regional::Greek());
    // A non-numeric argument makes toInt return 0, which max raises to 1 contract. With no
    // argument, 2,000 contracts are used.
    const int contracts = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 2000;

    fixtures::DataFolder data;
    shell::WorkingContext context;
    shell::SetDatabaseFolder(context, data.databaseFolder());
    context.AppDatabase = db::Database::Open(data.databasePath());
    context.CurrentUserId = 1;
    context.WorkDate = QDate(2024, 5, 31);
    synthetic::SyntheticCompany school(context.AppDatabase, {contracts, 2024, 2024});
    // Stores the pays of month 5, the same month as the work date set above.
    school.StoreMonthlyPays(5);
    std::vector<std::int64_t> pays;
    // The pay ids are collected in id order, so the payslips are printed in a fixed order.
    for (db::Recordset rows = context.AppDatabase.Query(
             QStringLiteral("SELECT PayId FROM TeachersPay ORDER BY PayId"));
         !rows.Eof(); rows.MoveNext())
        pays.push_back(rows.Field(0).toInt());

    const QString pdf = QDir(settingsFolder.path()).filePath(QStringLiteral("payslips.pdf"));
    BenchHost host;
    QElapsedTimer clock;
    clock.start();
    // Processor time starts only here, so building the database and storing the pays are left out
    // of both timings.
    const std::clock_t cpuStart = std::clock();
    const reports::RunOutcome outcome = reports::PrintPayslipsToPdf(
        context, host, QStringLiteral(RAVELT_DATA_DIR), pays, {false, true, false, false}, pdf);
    const double seconds = clock.elapsed() / 1000.0;
    // On a busy machine the wall time says little: the processor time is printed beside it.
    const double cpuSeconds = double(std::clock() - cpuStart) / CLOCKS_PER_SEC;
    // Taken before PdfPages reads the file back, so the memory used to count its pages does not
    // raise the reported peak.
    const long peakKb = PeakMemoryKb(); // before the PDF is read back to count its pages
    const int pages = PdfPages(pdf);
    std::printf("payslip_bench: %zu payslips, %d pages, %.2f s (processor %.2f s), peak memory "
                "%.1f MB, PDF %.1f MB\n",
                pays.size(), pages, seconds, cpuSeconds, peakKb / 1024.0,
                QFile(pdf).size() / (1024.0 * 1024.0));
    // The exit code is 0 only when the run finished and the PDF has exactly one page per payslip.
    return outcome == reports::RunOutcome::Done && pages == int(pays.size()) ? 0 : 1;
}
