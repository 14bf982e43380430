// The payroll engine on a synthetic private school: the monthly pays of N contracts prepared and
// computed, computed and stored, and the stored pays loaded back (and computed again), with the
// pays per second (by the clock and per processor second), the SQL statements per pay, the share
// of statements served by kept prepared statements and the process's peak memory. Every run goes
// as a batch runs: the run's look-ups read once, the pays in grouped transactions (committed
// every 500 pays or 250 ms), each pay in a savepoint of its own. The numbers of contracts are the
// arguments (200, 2,000 and 20,000 when none is given); the second size runs also without the
// run's look-ups and without kept statements, for comparison.

#include "pay/engine/compute_pay.h"
#include "pay/engine/load_stored_pay.h"
#include "pay/engine/run_lookups.h"
#include "pay/engine/tests/synthetic_company.h"
#include "platform/report/bench/bench_measures.h"
#include "platform/support/allocator.h"
#include "testing/data_folder_fixture.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>

namespace {

// The month whose pays are measured; the months before it are paid when the company is made.
constexpr int kMonth = 6;
// The month that the storing benchmark computes and stores, and removes again after each run.
constexpr int kStoredMonth = kMonth + 1;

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
        uncached = db::Database::Open(folder.databasePath(), {.statementCacheSize = 0});
    }

    fixtures::DataFolder folder;
    synthetic::SyntheticCompany company;
    std::vector<std::pair<std::int64_t, std::int64_t>> stored; // contract, pay
    // The same file through a connection that prepares every statement afresh.
    db::Database uncached;
};

Company &CompanyOf(int contracts)
{
    return benchmeasures::Kept<Company>(contracts);
}

// Counts the statements the connection runs while it lives.
class StatementCounter {
public:
    explicit StatementCounter(db::Database &database)
        : database_(database), before_(database.CacheStats())
    {
        sqlite3_trace_v2(database.handle(), SQLITE_TRACE_STMT, &StatementCounter::Count, this);
    }
    ~StatementCounter() { sqlite3_trace_v2(database_.handle(), 0, nullptr, nullptr); }
    StatementCounter(const StatementCounter &) = delete;
    StatementCounter &operator=(const StatementCounter &) = delete;

    std::int64_t count() const { return count_; }
    // The share of the statements asked for that a kept statement served.
    double keptShare() const
    {
        const db::StatementCacheStats now = database_.CacheStats();
        const std::int64_t lookups = now.lookups - before_.lookups;
        return lookups ? double(now.hits - before_.hits) / double(lookups) : 0;
    }

private:
    static int Count(unsigned, void *context, void *, void *)
    {
        ++static_cast<StatementCounter *>(context)->count_;
        return 0;
    }

    db::Database &database_;
    db::StatementCacheStats before_;
    std::int64_t count_ = 0;
};

// A run of pays as a batch runs it: grouped transactions committed every 500 pays or 250 ms,
// each pay in a savepoint that rolls back alone when the pay fails. Finish commits the last
// group; a run left unfinished rolls it back.
class GroupedRun {
public:
    explicit GroupedRun(db::Database &database) : database_(database) {}
    GroupedRun(const GroupedRun &) = delete;
    GroupedRun &operator=(const GroupedRun &) = delete;

    template <typename Work> void Pay(Work &&work)
    {
        using Clock = std::chrono::steady_clock;
        if (group_ && (pays_ == kGroupPays || Clock::now() - started_ > kGroupTime)) {
            group_->Commit();
            group_.reset();
        }
        if (!group_) {
            group_.emplace(database_);
            started_ = Clock::now();
            pays_ = 0;
        }
        db::Transaction pay(database_);
        work();
        pay.Commit();
        ++pays_;
    }

    void Finish()
    {
        if (group_)
            group_->Commit();
        group_.reset();
    }

private:
    static constexpr int kGroupPays = 500;
    static constexpr std::chrono::milliseconds kGroupTime{250};

    db::Database &database_;
    std::optional<db::Transaction> group_;
    std::chrono::steady_clock::time_point started_;
    int pays_ = 0;
};

double PeakMemoryMB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
}

// The connection and run look-ups of the benchmark's second argument.
struct RunSetup {
    RunSetup(Company &company, const benchmark::State &state)
        : cached(state.range(1) != 0), database(cached ? company.folder.db() : company.uncached)
    {
    }
    // Look-ups for one run; none without caches.
    std::unique_ptr<pay::RunLookups> NewRun() const
    {
        return cached ? std::make_unique<pay::RunLookups>() : nullptr;
    }

    bool cached;
    db::Database &database;
};

// The processor seconds of the timed parts of a run, summed over its iterations.
class CpuTime {
public:
    void Start() { started_ = benchmeasures::ProcessCpuSeconds(); }
    void Stop() { seconds_ += benchmeasures::ProcessCpuSeconds() - started_; }
    double seconds() const { return seconds_; }

private:
    double started_ = 0;
    double seconds_ = 0;
};

void Report(benchmark::State &state, std::int64_t pays, const StatementCounter &statements,
            const CpuTime &cpu)
{
    state.SetItemsProcessed(pays);
    state.counters["pays_per_s"] = benchmark::Counter(double(pays), benchmark::Counter::kIsRate);
    state.counters["pays_per_cpu_s"] = cpu.seconds() > 0 ? double(pays) / cpu.seconds() : 0;
    state.counters["sql_per_pay"] = pays ? double(statements.count()) / double(pays) : 0;
    state.counters["kept_share"] = statements.keptShare();
    state.counters["peak_MB"] = PeakMemoryMB();
}

void BM_PrepareAndComputeMonth(benchmark::State &state)
{
    Company &company = CompanyOf(int(state.range(0)));
    const RunSetup setup(company, state);
    const pay::EngineContext context = company.company.MonthContext(kMonth);
    StatementCounter statements(setup.database);
    std::int64_t pays = 0;
    CpuTime cpu;
    for (auto _ : state) {
        cpu.Start();
        const std::unique_ptr<pay::RunLookups> lookups = setup.NewRun();
        GroupedRun run(setup.database);
        for (const synthetic::Contract &contract : company.company.contracts) {
            run.Pay([&] {
                pay::PayState payState;
                payState.PayBatchMode = true;
                pay::PayEngine engine(setup.database, context, payState);
                engine.lookups = lookups.get();
                if (!pay::ComputePay(engine, contract.id).ok())
                    state.SkipWithError("a pay could not be computed");
                benchmark::DoNotOptimize(payState.PayFinalAmnt);
            });
            ++pays;
        }
        run.Finish();
        cpu.Stop();
    }
    Report(state, pays, statements, cpu);
}

// The month after the paid ones computed and stored as the pay window stores a pay; the stored
// rows are removed again, untimed, after each run.
void BM_ComputeAndStoreMonth(benchmark::State &state)
{
    Company &company = CompanyOf(int(state.range(0)));
    const RunSetup setup(company, state);
    const pay::EngineContext context = company.company.MonthContext(kStoredMonth);
    StatementCounter statements(setup.database);
    std::int64_t pays = 0;
    CpuTime cpu;
    for (auto _ : state) {
        cpu.Start();
        {
            const std::unique_ptr<pay::RunLookups> lookups = setup.NewRun();
            GroupedRun run(setup.database);
            for (const synthetic::Contract &contract : company.company.contracts) {
                run.Pay([&] {
                    pay::PayState payState;
                    payState.PayBatchMode = true;
                    pay::PayEngine engine(setup.database, context, payState);
                    engine.lookups = lookups.get();
                    if (!pay::ComputePay(engine, contract.id).ok())
                        state.SkipWithError("a pay could not be computed");
                    synthetic::StorePay(setup.database, context, payState);
                });
                ++pays;
            }
            run.Finish();
        }
        cpu.Stop();
        state.PauseTiming();
        company.folder.db().Execute(QStringLiteral("DELETE FROM TeachersPay WHERE PayTermId = ?"),
                                    {kStoredMonth});
        company.folder.db().Execute(
            QStringLiteral("DELETE FROM TeachersPayHours WHERE PayMonth = ? AND PayYear = ?"),
            {kStoredMonth, company.company.shape.year});
        state.ResumeTiming();
    }
    Report(state, pays, statements, cpu);
}

// Loads each contract's stored pay of the month and, with `recompute`, computes it again.
void LoadStoredPays(benchmark::State &state, bool recompute)
{
    Company &company = CompanyOf(int(state.range(0)));
    const RunSetup setup(company, state);
    const pay::EngineContext context = company.company.MonthContext(kMonth);
    StatementCounter statements(setup.database);
    std::int64_t pays = 0;
    CpuTime cpu;
    for (auto _ : state) {
        cpu.Start();
        const std::unique_ptr<pay::RunLookups> lookups = setup.NewRun();
        GroupedRun run(setup.database);
        for (const auto &[contract, payId] : company.stored) {
            run.Pay([&] {
                pay::PayState payState;
                pay::PayEngine engine(setup.database, context, payState);
                engine.lookups = lookups.get();
                if (!pay::LoadStoredPay(engine, contract, payId).ok())
                    state.SkipWithError("a stored pay could not be loaded");
                if (recompute) {
                    pay::RecomputePay(engine);
                    benchmark::DoNotOptimize(payState.PayFinalAmnt);
                } else {
                    benchmark::DoNotOptimize(payState.PayTotalAmnt);
                }
            });
            ++pays;
        }
        run.Finish();
        cpu.Stop();
    }
    Report(state, pays, statements, cpu);
}

void BM_LoadStoredPays(benchmark::State &state)
{
    LoadStoredPays(state, false);
}

void BM_LoadAndRecompute(benchmark::State &state)
{
    LoadStoredPays(state, true);
}

// The numbers of contracts of the run: the arguments, or 200, 2,000 and 20,000.
std::vector<int> contractSizes;

// Contracts, and 1 with the caches or 0 without them (the second size only).
void Sizes(benchmark::internal::Benchmark *benchmark)
{
    for (const int size : contractSizes)
        benchmark->Args({size, 1});
    if (contractSizes.size() > 1)
        benchmark->Args({contractSizes[1], 0});
    benchmark->ArgNames({"contracts", "cached"});
    benchmark->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
}

} // namespace

// The library's own flags (--benchmark_filter and so on) may come before the sizes.
int main(int argc, char **argv)
{
    platformsupport::KeepFreedMemory();
    benchmark::Initialize(&argc, argv);
    for (int i = 1; i < argc; ++i)
        if (const int size = std::atoi(argv[i]); size > 0)
            contractSizes.push_back(size);
    if (contractSizes.empty())
        contractSizes = {200, 2000, 20000};
    benchmark::RegisterBenchmark("BM_PrepareAndComputeMonth", BM_PrepareAndComputeMonth)
        ->Apply(Sizes);
    benchmark::RegisterBenchmark("BM_ComputeAndStoreMonth", BM_ComputeAndStoreMonth)->Apply(Sizes);
    benchmark::RegisterBenchmark("BM_LoadStoredPays", BM_LoadStoredPays)->Apply(Sizes);
    benchmark::RegisterBenchmark("BM_LoadAndRecompute", BM_LoadAndRecompute)->Apply(Sizes);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
