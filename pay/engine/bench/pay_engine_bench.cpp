// The payroll engine on a synthetic private school: the monthly pays of N contracts prepared and
// computed, and the stored pays loaded back (and computed again), with the pays per second, the
// SQL statements per pay and the process's peak memory.

#include "pay/engine/compute_pay.h"
#include "pay/engine/load_stored_pay.h"
#include "pay/engine/tests/synthetic_company.h"
#include "testing/data_folder_fixture.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include <map>
#include <memory>
#include <stdexcept>

namespace {

// The month whose pays are measured; the months before it are paid when the company is made.
constexpr int kMonth = 6;

struct Company {
    explicit Company(int contracts) : company(folder.db(), synthetic::Shape{contracts, 2024, 2024})
    {
        for (int month = 1; month <= kMonth; ++month)
            company.StoreMonthlyPays(month);
        db::Recordset pays =
            folder.db().Query(QStringLiteral("SELECT PayId, PayTeacherRelationId FROM TeachersPay "
                                             "WHERE PayTermId = ? ORDER BY PayId"),
                              {kMonth});
        for (; !pays.Eof(); pays.MoveNext())
            stored.push_back({pays.Field(1).toInt(), pays.Field(0).toInt()});
        if (stored.size() != company.contracts.size())
            throw std::runtime_error("the synthetic company's pays were not all computed");
    }

    fixtures::DataFolder folder;
    synthetic::SyntheticCompany company;
    std::vector<std::pair<std::int64_t, std::int64_t>> stored; // contract, pay
};

Company &CompanyOf(int contracts)
{
    static std::map<int, std::unique_ptr<Company>> companies;
    std::unique_ptr<Company> &company = companies[contracts];
    if (!company)
        company = std::make_unique<Company>(contracts);
    return *company;
}

// Counts the statements the connection runs while it lives.
class StatementCounter {
public:
    explicit StatementCounter(db::Database &database) : handle_(database.handle())
    {
        sqlite3_trace_v2(handle_, SQLITE_TRACE_STMT, &StatementCounter::Count, this);
    }
    ~StatementCounter() { sqlite3_trace_v2(handle_, 0, nullptr, nullptr); }
    StatementCounter(const StatementCounter &) = delete;
    StatementCounter &operator=(const StatementCounter &) = delete;

    std::int64_t count() const { return count_; }

private:
    static int Count(unsigned, void *context, void *, void *)
    {
        ++static_cast<StatementCounter *>(context)->count_;
        return 0;
    }

    sqlite3 *handle_;
    std::int64_t count_ = 0;
};

double PeakMemoryMB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
}

void Report(benchmark::State &state, std::int64_t pays, std::int64_t statements)
{
    state.SetItemsProcessed(pays);
    state.counters["pays_per_s"] = benchmark::Counter(double(pays), benchmark::Counter::kIsRate);
    state.counters["sql_per_pay"] = pays ? double(statements) / double(pays) : 0;
    state.counters["peak_MB"] = PeakMemoryMB();
}

void BM_PrepareAndComputeMonth(benchmark::State &state)
{
    Company &company = CompanyOf(int(state.range(0)));
    db::Database &database = company.folder.db();
    const pay::EngineContext context = company.company.MonthContext(kMonth);
    StatementCounter statements(database);
    std::int64_t pays = 0;
    for (auto _ : state) {
        for (const synthetic::Contract &contract : company.company.contracts) {
            pay::PayState payState;
            payState.PayBatchMode = true;
            pay::PayEngine engine(database, context, payState);
            if (!pay::ComputePay(engine, contract.id).ok())
                state.SkipWithError("a pay could not be computed");
            benchmark::DoNotOptimize(payState.PayFinalAmnt);
            ++pays;
        }
    }
    Report(state, pays, statements.count());
}

// Loads each contract's stored pay of the month and, with `recompute`, computes it again.
void LoadStoredPays(benchmark::State &state, bool recompute)
{
    Company &company = CompanyOf(int(state.range(0)));
    db::Database &database = company.folder.db();
    const pay::EngineContext context = company.company.MonthContext(kMonth);
    StatementCounter statements(database);
    std::int64_t pays = 0;
    for (auto _ : state) {
        for (const auto &[contract, payId] : company.stored) {
            pay::PayState payState;
            pay::PayEngine engine(database, context, payState);
            if (!pay::LoadStoredPay(engine, contract, payId).ok())
                state.SkipWithError("a stored pay could not be loaded");
            if (recompute) {
                pay::RecomputePay(engine);
                benchmark::DoNotOptimize(payState.PayFinalAmnt);
            } else {
                benchmark::DoNotOptimize(payState.PayTotalAmnt);
            }
            ++pays;
        }
    }
    Report(state, pays, statements.count());
}

void BM_LoadStoredPays(benchmark::State &state)
{
    LoadStoredPays(state, false);
}

void BM_LoadAndRecompute(benchmark::State &state)
{
    LoadStoredPays(state, true);
}

BENCHMARK(BM_PrepareAndComputeMonth)
    ->Arg(200)
    ->Arg(2000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_LoadStoredPays)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LoadAndRecompute)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
