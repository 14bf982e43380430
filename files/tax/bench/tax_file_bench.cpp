// The tax-office file of a synthetic private school through the real run: the monthly file of one
// month and the yearly file of twelve months' pays, at 2,000 and 20,000 contracts (or the numbers
// given with --contracts=N). Reports the pays, processor seconds, the peak memory above the start
// of the run and how long a pay saved at another workstation during the run waited.

#include "files/insurance/bench/bench_school.h"
#include "files/tax/tax_run.h"
#include "files/tax/tax_selection.h"
#include "pay/engine/tests/synthetic_company.h"
#include "platform/report/bench/bench_measures.h"
#include "platform/settings/settings.h"
#include "platform/support/allocator.h"
#include "testing/data_folder_fixture.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <map>
#include <memory>

namespace {

constexpr int kYear = 2024;
constexpr int kMonth = 5;

struct School {
    School(int contracts, int months) : company(folder.db(), {contracts, kYear, kYear})
    {
        for (int month = 1; month <= months; ++month)
            company.StoreMonthlyPays(month);
        benchschool::AddInsuranceDetails(folder.db(), company.company);
        somePay = folder.db()
                      .Scalar(QStringLiteral("SELECT MIN(PayId) FROM TeachersPay WHERE "
                                             "PayMonth = ?"),
                              {kMonth})
                      .toInt();
    }

    fixtures::DataFolder folder;
    synthetic::SyntheticCompany company;
    std::int64_t somePay = 0;
};

School &SchoolOf(int contracts, int months)
{
    return benchmeasures::Kept<School>(contracts, months);
}

void TaxFile(benchmark::State &state)
{
    const int contracts = int(state.range(0));
    const bool yearly = state.range(1) != 0;
    School &school = SchoolOf(contracts, 12);
    db::Database &database = school.folder.db();
    QTemporaryDir out;

    tax::TaxOptions options;
    options.kind.period = yearly ? tax::TaxPeriod::Yearly : tax::TaxPeriod::Monthly;
    options.kind.year = kYear;
    options.kind.month = kMonth;
    tax::TaxRunInput input;
    input.companyId = school.company.company;
    input.selectionSql =
        tax::FixBrowseSql(database, options, {school.company.company, {}}, true, true).sql;
    input.kind = options.kind;
    input.folder = out.path();
    input.clock = [] { return QDateTime(QDate(2025, 2, 10), QTime(10, 0)); };

    for (auto _ : state) {
        benchschool::SaveDuringRun save(database.path(), school.somePay);
        save.Arm(database, input.selectionSql);
        benchschool::RunMeasure measure;
        const tax::TaxRunResult result = tax::WriteTaxFile(database, input);
        measure.Finish();
        save.Disarm();
        if (result.kind != tax::TaxRunResult::Kind::Written) {
            state.SkipWithError(qPrintable(result.message));
            return;
        }
        state.counters["pays"] = double(result.payIds.size());
        state.counters["cpu_s"] = measure.cpuSeconds;
        state.counters["pays_per_cpu_s"] = double(result.payIds.size()) / measure.cpuSeconds;
        state.counters["peak_above_start_MB"] = measure.peakAboveStartMb;
        state.counters["save_wait_ms"] = save.Join();
        // The pay saved again is another row now: the next run finds it by its month.
        school.somePay = database
                             .Scalar(QStringLiteral("SELECT MIN(PayId) FROM TeachersPay WHERE "
                                                    "PayMonth = ?"),
                                     {kMonth})
                             .toInt();
    }
}

} // namespace

int main(int argc, char **argv)
{
    const benchschool::BenchProgram program(argc, argv);
    const std::vector<int> sizes = benchschool::ContractSizes(argc, argv);
    for (const int yearly : {0, 1})
        for (const int contracts : sizes)
            benchmark::RegisterBenchmark(yearly ? "TaxFile/yearly" : "TaxFile/monthly", TaxFile)
                ->Args({contracts, yearly})
                ->Iterations(1)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
