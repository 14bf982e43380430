// The declaration file CSL01 of a month of a synthetic private school (2,000 contracts unless an
// argument says otherwise), written through the real run from the declaration's selection:
// prints the lines, the seconds of the run and the process's peak memory.

#include "files/insurance/apd_run.h"
#include "files/insurance/apd_selection.h"
#include "files/insurance/bench/bench_school.h"
#include "pay/engine/tests/synthetic_company.h"
#include "platform/report/bench/bench_measures.h"
#include "platform/settings/settings.h"
#include "platform/support/allocator.h"
#include "testing/data_folder_fixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace {

constexpr int kMonth = 5;
constexpr int kYear = 2024;

} // namespace

int main(int argc, char **argv)
{
    const benchschool::BenchProgram program(argc, argv);
    const int contracts = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 2000;

    fixtures::DataFolder data;
    db::Database &database = data.db();
    synthetic::SyntheticCompany school(database, {contracts, kYear, kYear});
    school.StoreMonthlyPays(kMonth);
    benchschool::AddInsuranceDetails(database, school.company);

    insurance::ApdOptions options;
    options.periodPosition = kMonth - 1;
    options.periodValue = kMonth;
    options.year = kYear;
    insurance::ApdRunInput input;
    input.companyId = school.company;
    input.selectionSql =
        insurance::FixBrowseSql(database, options, {school.company, {}}, true, true);
    insurance::FillApdToolParams(options, input.params);
    input.folder = program.folder();
    input.clock = [] { return QDateTime(QDate(2024, 6, 10), QTime(10, 0)); };

    // Another workstation saves a pay again as soon as the run has begun to read.
    benchschool::SaveDuringRun save(
        database.path(),
        database.Scalar(QStringLiteral("SELECT MIN(PayId) FROM TeachersPay")).toInt());
    save.Arm(database, input.selectionSql);
    QElapsedTimer clock;
    clock.start();
    benchschool::RunMeasure measure;
    const insurance::ApdRunResult result = insurance::WriteApdFile(database, input);
    measure.Finish();
    save.Disarm();
    const double seconds = clock.elapsed() / 1000.0;
    const double waitedMs = save.Join();
    if (result.kind != insurance::ApdRunResult::Kind::Written) {
        std::fprintf(stderr, "csl01_bench: no file: %s (%zu cases)\n", qPrintable(result.message),
                     result.cases.size());
        return 1;
    }
    std::printf("csl01_bench: %zu pays, %d lines, %.2f s (processor %.2f s), peak memory "
                "%.1f MB, above the start of the run %.1f MB; a save at another workstation "
                "waited %.0f ms\n",
                result.payIds.size(), result.lines, seconds, measure.cpuSeconds,
                benchmeasures::PeakMemoryKb() / 1024.0, measure.peakAboveStartMb, waitedMs);
    return 0;
}
