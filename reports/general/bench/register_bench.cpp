// The contracts' pay statement (505, a row per contract summing its pays) and the payroll register
// (504, a row per pay) of a synthetic private school over a year of monthly pays, at 2,000 and
// 20,000 contracts (or the numbers given with --contracts=N), through the report window's own
// selection and the general provider: processor seconds and the peak memory above the run's
// start. The rows go to an engine that counts them and keeps none, so that the memory is the
// selection's and the provider's.

#include "files/insurance/bench/bench_school.h"
#include "pay/engine/tests/synthetic_company.h"
#include "platform/report/bench/bench_measures.h"
#include "platform/settings/settings.h"
#include "platform/support/allocator.h"
#include "reports/general/bench/counting_engine.h"
#include "reports/general/rpt_teachers_general.h"
#include "reports/window/report_dispatch.h"
#include "reports/window/report_selection.h"
#include "testing/data_folder_fixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>

namespace {

using benchreports::CountingEngine;
using benchreports::PrintedNotices;

constexpr int kYear = 2024;

struct School {
    explicit School(int contracts) : company(folder.db(), {contracts, kYear, kYear})
    {
        for (int month = 1; month <= 12; ++month)
            company.StoreMonthlyPays(month);
        benchschool::AddInsuranceDetails(folder.db(), company.company);
        folder.db().UpdateStatistics();
        QDir(scripts.path()).mkpath(QStringLiteral("reports"));
        for (const char *text : {"50", "5041", "5042", "5051", "5052", "5053"}) {
            QFile file(QDir(scripts.path()).filePath(QStringLiteral("reports/%1.txt").arg(text)));
            if (file.open(QIODevice::WriteOnly))
                file.write("' stand-in\n");
        }
    }

    fixtures::DataFolder folder;
    synthetic::SyntheticCompany company;
    QTemporaryDir scripts;
};

School &SchoolOf(int contracts)
{
    return benchmeasures::Kept<School>(contracts);
}

// The report window's call of `code` for the monthly pays of January to December.
reports::ReportCall YearCall(db::Database &database, std::int64_t company, int code)
{
    reports::FilterSnapshot filters;
    filters.code = code;
    filters.values[QStringLiteral("mhYearFrom")] = kYear;
    filters.values[QStringLiteral("mhYearTo")] = kYear;
    filters.values[QStringLiteral("cmbPayTermFrom")] = 1;
    filters.values[QStringLiteral("cmbPayTermTo")] = 12;
    filters.positions[QStringLiteral("cmbPayTermFrom")] = 0;
    filters.positions[QStringLiteral("cmbPayTermTo")] = 11;
    filters.positions[QStringLiteral("cmbViewExtra")] = 1;
    const reports::ReportSelection selection =
        reports::BuildReportSelection(database, {std::int32_t(company), false}, filters, true);
    const std::optional<reports::PlannedRun> run =
        reports::PlanReportCall(code, filters, selection, QString());
    if (!run || selection.sql.isEmpty())
        return {};
    reports::ReportCall call = run->call;
    call.sql = selection.sql;
    return call;
}

void YearRegister(benchmark::State &state)
{
    School &school = SchoolOf(int(state.range(0)));
    db::Database &database = school.folder.db();
    const std::int64_t company = school.company.company;
    const reports::ReportCall call = YearCall(database, company, int(state.range(1)));
    if (call.sql.isEmpty()) {
        state.SkipWithError("no statement for the report");
        return;
    }
    for (auto _ : state) {
        long rows = 0;
        PrintedNotices notices;
        reports::cls_RptTeachersGeneral provider(
            {database,
             notices,
             school.scripts.path(),
             school.folder.databaseFolder(),
             company,
             1,
             [&rows] { return std::make_unique<CountingEngine>(rows); },
             {},
             [&school] { return school.company.MonthContext(12); }});
        benchschool::RunMeasure measure;
        provider.Main(call.scriptCode, call.scriptTitle, call.sql, call.order, 2, call.rptResId,
                      call.rpt, QVariantList(call.filters.begin(), call.filters.end()));
        measure.Finish();
        state.counters["cache_rows"] = double(rows);
        state.counters["cpu_s"] = measure.cpuSeconds;
        state.counters["peak_above_start_MB"] = measure.peakAboveStartMb;
    }
}

} // namespace

int main(int argc, char **argv)
{
    const benchschool::BenchProgram program(argc, argv);
    for (const int code : {505, 504})
        for (const int contracts : benchschool::ContractSizes(argc, argv))
            benchmark::RegisterBenchmark(code == 505 ? "Register505/year" : "Register504/year",
                                         YearRegister)
                ->Args({contracts, code})
                ->Iterations(1)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
