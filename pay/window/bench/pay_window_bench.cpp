// The pay window's batch run on a synthetic private school: a month's pays of N contracts
// computed and stored through the real loop (the contracts of each employee, the stored-pay
// checks, the writer, grouped transactions with a savepoint per pay) on a file on disk, with the
// pays per second and the SQL statements per pay. The stored month is removed, untimed, after
// each run.

#include "pay/engine/tests/synthetic_company.h"
#include "pay/window/batch_run.h"
#include "testing/data_folder_fixture.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <map>
#include <memory>
#include <stdexcept>

namespace {

constexpr int kPaidMonths = 6;
constexpr int kMonth = kPaidMonths + 1;

struct Company {
    explicit Company(int contracts) : company(folder.db(), synthetic::Shape{contracts, 2024, 2024})
    {
        for (int month = 1; month <= kPaidMonths; ++month)
            company.StoreMonthlyPays(month);
        for (const synthetic::Contract &contract : company.contracts)
            masters.push_back(contract.master);
    }
    fixtures::DataFolder folder;
    synthetic::SyntheticCompany company;
    std::vector<std::int64_t> masters;
};

Company &CompanyOf(int contracts)
{
    static std::map<int, std::unique_ptr<Company>> companies;
    std::unique_ptr<Company> &company = companies[contracts];
    if (!company)
        company = std::make_unique<Company>(contracts);
    return *company;
}

int CountStatement(unsigned, void *context, void *, void *)
{
    ++*static_cast<std::int64_t *>(context);
    return 0;
}

void BM_BatchRunMonth(benchmark::State &state)
{
    Company &company = CompanyOf(int(state.range(0)));
    db::Database &database = company.folder.db();
    const pay::EngineContext context = company.company.MonthContext(kMonth);
    std::int64_t statements = 0;
    sqlite3_trace_v2(database.handle(), SQLITE_TRACE_STMT, &CountStatement, &statements);
    std::int64_t pays = 0;
    for (auto _ : state) {
        paywindow::BatchOptions options;
        options.payTermName = QStringLiteral("Ιούλιος");
        const paywindow::BatchResult result =
            paywindow::RunPayBatch(database, context, company.masters, nullptr, options);
        if (!result.Complete() || result.stored != int(company.masters.size()))
            state.SkipWithError("the batch did not store every pay");
        pays += result.stored;
        state.PauseTiming();
        sqlite3_trace_v2(database.handle(), 0, nullptr, nullptr);
        database.Execute(QStringLiteral("DELETE FROM TeachersPay WHERE PayTermId = ?"), {kMonth});
        database.Execute(
            QStringLiteral("DELETE FROM TeachersPayHours WHERE PayMonth = ? AND PayYear = ?"),
            {kMonth, company.company.shape.year});
        sqlite3_trace_v2(database.handle(), SQLITE_TRACE_STMT, &CountStatement, &statements);
        state.ResumeTiming();
    }
    sqlite3_trace_v2(database.handle(), 0, nullptr, nullptr);
    state.SetItemsProcessed(pays);
    state.counters["pays_per_s"] = benchmark::Counter(double(pays), benchmark::Counter::kIsRate);
    state.counters["sql_per_pay"] = pays ? double(statements) / double(pays) : 0;
}

BENCHMARK(BM_BatchRunMonth)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
