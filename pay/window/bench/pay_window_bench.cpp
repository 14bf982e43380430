// The pay window's batch run on a synthetic private school: a month's pays of N contracts
// computed and stored through the real loop (the contracts of each employee, the stored-pay
// checks, the writer, grouped transactions with a savepoint per contract) on a file on disk,
// with the pays per second and the SQL statements per pay; once with contracts without
// departments and once with two departments each. The stored month is removed, untimed, after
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

// The same school whose contracts each teach in two departments (the month's history was stored
// before): a month stores two department pays and a total per contract.
constexpr int kDepartments = 2;

Company &DepartmentsCompanyOf(int contracts)
{
    static std::map<int, std::unique_ptr<Company>> companies;
    std::unique_ptr<Company> &company = companies[contracts];
    if (company)
        return *company;
    company = std::make_unique<Company>(contracts);
    db::Database &database = company->folder.db();
    db::Transaction transaction(database);
    for (int n = 1; n <= kDepartments; ++n) {
        database.Execute(QStringLiteral("INSERT INTO Schools (SchoolDescription, SchoolAA, "
                                        "Companies_ID) VALUES (?, ?, ?)"),
                         {QStringLiteral("Τμήμα %1").arg(n), n,
                          db::Value(static_cast<long long>(company->company.company))});
        database.Execute(
            QStringLiteral("INSERT INTO TeachersRelationsSchools (TeachersRelations_Id, "
                           "Schools_ID, ObligationHours, RealHours, ObligationDays, RealDays, "
                           "Valid) SELECT TeachersRelations_Id, ?, ObligationHours, RealHours, "
                           "ObligationDays, RealDays, Valid FROM TeachersRelationsSchools WHERE "
                           "Schools_ID = 0"),
            {db::Value(database.LastInsertId())});
    }
    transaction.Commit();
    database.Execute(QStringLiteral("ANALYZE"));
    return *company;
}

int CountStatement(unsigned, void *context, void *, void *)
{
    ++*static_cast<std::int64_t *>(context);
    return 0;
}

void RunMonth(benchmark::State &state, Company &company, int paysPerContract)
{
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
        if (!result.Complete() || result.stored != paysPerContract * int(company.masters.size()))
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

void BM_BatchRunMonth(benchmark::State &state)
{
    RunMonth(state, CompanyOf(int(state.range(0))), 1);
}

void BM_BatchRunMonthDepartments(benchmark::State &state)
{
    RunMonth(state, DepartmentsCompanyOf(int(state.range(0))), kDepartments + 1);
}

BENCHMARK(BM_BatchRunMonth)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BatchRunMonthDepartments)
    ->Arg(200)
    ->Arg(2000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

BENCHMARK_MAIN();
