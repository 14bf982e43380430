// The pay window's batch run on a synthetic private school: a month's pays of N contracts
// computed and stored through the real loop (the contracts of each employee, the stored-pay
// checks, the writer, grouped transactions with a savepoint per contract) on a file on disk, with
// the pays per second (by the clock and per processor second) and the SQL statements per pay;
// once with contracts without departments, once with two departments each, and once with
// contracts five years old (sixty months of day hours stored before the month). Beside the first
// two, the same rows (the pays, their lines and the month's day hours the computation stores)
// inserted again through raw prepared statements in the same groups: the floor that the batch is
// measured against. The stored month is removed, untimed, after each run.
//
// The numbers of contracts are the arguments (200, 2,000 and 20,000 when none is given; the
// five-year-old school only up to 2,000, its history being 1,300 rows per hourly contract); the
// library's own flags (--benchmark_filter and so on) may come before them. The runs go in rounds
// (three, or --rounds=N), each round every size and kind once, so that the ratios compare runs
// that saw the same load of the machine; the ratios are printed round by round with their
// least, median and greatest value.

#include "pay/engine/tests/synthetic_company.h"
#include "pay/window/batch_run.h"
#include "platform/report/bench/bench_measures.h"
#include "platform/support/allocator.h"
#include "testing/data_folder_fixture.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

constexpr int kPaidMonths = 6;
constexpr int kMonth = kPaidMonths + 1;
constexpr int kGroupPays = 500;

// A row as read, its values kept to bind again.
using Row = std::vector<sqlite3_value *>;

// The rows of one table that belong to the month's pays, in pay order. A row belongs to the pay
// whose `payKey` equals its `payColumn`: the pay's id for its lines, its contract for the day
// hours that the month's computation stores.
struct TableRows {
    TableRows(const char *table, const char *payColumn, const char *payKey = "PayId")
        : table(table), payColumn(payColumn), payKey(payKey)
    {
    }

    const char *table;
    const char *payColumn;
    const char *payKey;
    int payField = 0; // the pay column's position in the row
    int columns = 0;
    std::vector<Row> rows;
};

// What the batch stored for the month: the pays and the rows that hang from them.
class StoredMonth {
public:
    StoredMonth() = default;
    StoredMonth(const StoredMonth &) = delete;
    StoredMonth &operator=(const StoredMonth &) = delete;
    ~StoredMonth()
    {
        for (TableRows &table : tables_)
            for (Row &row : table.rows)
                for (sqlite3_value *value : row)
                    sqlite3_value_free(value);
    }

    bool empty() const { return tables_.front().rows.empty(); }
    std::size_t pays() const { return tables_.front().rows.size(); }
    std::size_t rows() const
    {
        std::size_t count = 0;
        for (const TableRows &table : tables_)
            count += table.rows.size();
        return count;
    }

    void Read(sqlite3 *db)
    {
        const std::string month = std::to_string(kMonth);
        for (TableRows &table : tables_) {
            // A contract's day hours go with the first of its pays (with departments it has
            // several).
            const std::string firstPay =
                " AND r.PayMonth = " + month +
                " AND p.PayId = (SELECT MIN(q.PayId) FROM TeachersPay q WHERE "
                "q.PayTeacherRelationId = r.TeacherRelationId AND q.PayTermId = " +
                month + ")";
            const std::string sql =
                std::string("SELECT r.* FROM ") + table.table + " r JOIN TeachersPay p ON p." +
                table.payKey + " = r." + table.payColumn + " AND p.PayTermId = " + month +
                (table.payKey == std::string("PayId") ? std::string() : firstPay) +
                " ORDER BY p.PayId, r.rowid";
            sqlite3_stmt *statement = Prepare(db, sql);
            table.columns = sqlite3_column_count(statement);
            for (int i = 0; i < table.columns; ++i) {
                const char *name = sqlite3_column_name(statement, i);
                if (sqlite3_stricmp(name, table.payColumn) == 0)
                    table.payField = i;
                if (&table == &tables_.front() &&
                    sqlite3_stricmp(name, "PayTeacherRelationId") == 0)
                    payContractField_ = i;
            }
            while (sqlite3_step(statement) == SQLITE_ROW) {
                Row row;
                for (int i = 0; i < table.columns; ++i)
                    row.push_back(sqlite3_value_dup(sqlite3_column_value(statement, i)));
                table.rows.push_back(std::move(row));
            }
            sqlite3_finalize(statement);
        }
    }

    // Inserts every row again, a pay and its rows at a time, committing every kGroupPays pays.
    void Insert(sqlite3 *db) const
    {
        std::vector<sqlite3_stmt *> inserts;
        for (const TableRows &table : tables_) {
            std::string marks;
            for (int i = 0; i < table.columns; ++i)
                marks += i ? ",?" : "?";
            inserts.push_back(
                Prepare(db, std::string("INSERT INTO ") + table.table + " VALUES (" + marks + ")"));
        }
        std::vector<std::size_t> next(tables_.size(), 0);
        Run(db, "BEGIN");
        const TableRows &pays = tables_.front();
        for (std::size_t pay = 0; pay < pays.rows.size(); ++pay) {
            for (std::size_t t = 0; t < tables_.size(); ++t) {
                const TableRows &table = tables_[t];
                const sqlite3_int64 key = sqlite3_value_int64(pays.rows[pay][KeyField(table)]);
                for (; next[t] < table.rows.size() &&
                       sqlite3_value_int64(table.rows[next[t]][table.payField]) == key;
                     ++next[t]) {
                    const Row &row = table.rows[next[t]];
                    for (int i = 0; i < table.columns; ++i)
                        sqlite3_bind_value(inserts[t], i + 1, row[std::size_t(i)]);
                    if (sqlite3_step(inserts[t]) != SQLITE_DONE)
                        throw std::runtime_error(sqlite3_errmsg(db));
                    sqlite3_reset(inserts[t]);
                }
            }
            if ((pay + 1) % kGroupPays == 0) {
                Run(db, "COMMIT");
                Run(db, "BEGIN");
            }
        }
        Run(db, "COMMIT");
        for (sqlite3_stmt *insert : inserts)
            sqlite3_finalize(insert);
    }

private:
    // Where a table's key stands in the pay's own row.
    int KeyField(const TableRows &table) const
    {
        return table.payKey == std::string("PayId") ? tables_.front().payField : payContractField_;
    }

    static sqlite3_stmt *Prepare(sqlite3 *db, const std::string &sql)
    {
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db));
        return statement;
    }

    static void Run(sqlite3 *db, const char *sql)
    {
        if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db));
    }

    // The pays first: their lines refer to them.
    std::vector<TableRows> tables_ = {
        {"TeachersPay", "PayId"},
        {"TeachersPayIn", "TeachersPay_PayID"},
        {"TeachersPayOut", "TeachersPay_PayID"},
        {"TeachersPayDates", "PayId"},
        {"TeachersLoans", "LoanPayId"},
        {"TeachersPayHours", "TeacherRelationId", "PayTeacherRelationId"}};
    int payContractField_ = 0;
};

struct Company {
    explicit Company(int contracts) : company(folder.db(), synthetic::Shape{contracts, 2024, 2024})
    {
        for (int month = 1; month <= kPaidMonths; ++month)
            company.StoreMonthlyPays(month);
        for (const synthetic::Contract &contract : company.contracts)
            masters.push_back(contract.master);
    }

    paywindow::BatchResult RunBatch()
    {
        paywindow::BatchOptions options;
        options.payTermName = QStringLiteral("Ιούλιος");
        return paywindow::RunPayBatch(folder.db(), company.MonthContext(kMonth), masters, nullptr,
                                      options);
    }

    void RemoveMonth()
    {
        folder.db().Execute(QStringLiteral("DELETE FROM TeachersPay WHERE PayTermId = ?"),
                            {kMonth});
        folder.db().Execute(
            QStringLiteral("DELETE FROM TeachersPayHours WHERE PayMonth = ? AND PayYear = ?"),
            {kMonth, company.shape.year});
    }

    fixtures::DataFolder folder;
    synthetic::SyntheticCompany company;
    std::vector<std::int64_t> masters;
    StoredMonth stored; // read after the first batch run
};

Company &CompanyOf(int contracts)
{
    static std::map<int, std::unique_ptr<Company>> companies;
    std::unique_ptr<Company> &company = companies[contracts];
    if (!company)
        company = std::make_unique<Company>(contracts);
    return *company;
}

// The same school whose contracts each teach in two departments: a month stores two department
// pays and a total per contract.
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

// The same school with contracts five years old: before the month, every hourly contract has
// day hours of every working day from the month five years back, as sixty months of pays would
// have stored.
constexpr int kHistoryYears = 5;

Company &FifthYearCompanyOf(int contracts)
{
    static std::map<int, std::unique_ptr<Company>> companies;
    std::unique_ptr<Company> &company = companies[contracts];
    if (company)
        return *company;
    company = std::make_unique<Company>(contracts);
    db::Database &database = company->folder.db();
    const QDate monthStart(company->company.shape.year, kMonth, 1);
    const QDate from = monthStart.addYears(-kHistoryYears);
    db::Transaction transaction(database);
    for (const synthetic::Contract &contract : company->company.contracts) {
        if (contract.way != synthetic::Way::Hourly)
            continue;
        database.Execute(
            QStringLiteral(
                "WITH RECURSIVE days(d) AS (SELECT ? UNION ALL SELECT date(d, '+1 day') FROM days "
                "WHERE d < date(?, '-1 day')) INSERT OR IGNORE INTO TeachersPayHours "
                "(TeacherRelationId, PayDate, PayOrderNo, PayWeek, PayChangeByUser, PayTypeId0, "
                "PayHours0, PayAmnt0, PayHoursLiteral0, PayMonth, PayYear, PayTermId) SELECT ?, "
                "d, CAST(strftime('%w', d) AS INTEGER), 1, 0, 0, 4, 15, ' ', "
                "CAST(strftime('%m', d) AS INTEGER), CAST(strftime('%Y', d) AS INTEGER), "
                "CAST(strftime('%m', d) AS INTEGER) FROM days WHERE strftime('%w', d) NOT IN "
                "('0', '6')"),
            {from, monthStart, db::Value(static_cast<long long>(contract.id))});
    }
    transaction.Commit();
    database.Execute(QStringLiteral("ANALYZE"));
    return *company;
}

// The rates of each run, by kind of run and number of contracts, round by round, for the
// comparison at the end.
struct Rates {
    double wall = 0; // pays per second
    double cpu = 0;  // pays per processor second
};

std::map<std::pair<std::string, int>, std::vector<Rates>> rates;

double Seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// The clock and processor time of the timed parts of a run.
class Timing {
public:
    void Start()
    {
        started_ = std::chrono::steady_clock::now();
        cpuStarted_ = benchmeasures::ProcessCpuSeconds();
    }
    void Stop()
    {
        seconds_ += Seconds(started_);
        cpuSeconds_ += benchmeasures::ProcessCpuSeconds() - cpuStarted_;
    }
    void Report(benchmark::State &state, const std::string &run, std::int64_t pays) const
    {
        state.SetItemsProcessed(pays);
        state.counters["pays_per_s"] =
            benchmark::Counter(double(pays), benchmark::Counter::kIsRate);
        state.counters["pays_per_cpu_s"] = cpuSeconds_ > 0 ? double(pays) / cpuSeconds_ : 0;
        // The library may call a run several times while it settles the iterations: the last
        // call of the round is the one it reports.
        if (seconds_ > 0 && cpuSeconds_ > 0) {
            std::vector<Rates> &rounds = rates[{run, int(state.range(0))}];
            const auto round = std::size_t(state.range(1));
            rounds.resize(std::max(rounds.size(), round + 1));
            rounds[round] = {double(pays) / seconds_, double(pays) / cpuSeconds_};
        }
    }

private:
    std::chrono::steady_clock::time_point started_;
    double cpuStarted_ = 0;
    double seconds_ = 0;
    double cpuSeconds_ = 0;
};

int CountStatement(unsigned, void *context, void *, void *)
{
    ++*static_cast<std::int64_t *>(context);
    return 0;
}

void RunMonth(benchmark::State &state, Company &company, int paysPerContract,
              const std::string &run)
{
    db::Database &database = company.folder.db();
    std::int64_t statements = 0;
    sqlite3_trace_v2(database.handle(), SQLITE_TRACE_STMT, &CountStatement, &statements);
    std::int64_t pays = 0;
    Timing timing;
    for (auto _ : state) {
        timing.Start();
        const paywindow::BatchResult result = company.RunBatch();
        timing.Stop();
        if (!result.Complete() || result.stored != paysPerContract * int(company.masters.size()))
            state.SkipWithError("the batch did not store every pay");
        pays += result.stored;
        state.PauseTiming();
        sqlite3_trace_v2(database.handle(), 0, nullptr, nullptr);
        if (company.stored.empty())
            company.stored.Read(database.handle());
        company.RemoveMonth();
        sqlite3_trace_v2(database.handle(), SQLITE_TRACE_STMT, &CountStatement, &statements);
        state.ResumeTiming();
    }
    sqlite3_trace_v2(database.handle(), 0, nullptr, nullptr);
    state.counters["sql_per_pay"] = pays ? double(statements) / double(pays) : 0;
    timing.Report(state, run, pays);
}

void BM_BatchRunMonth(benchmark::State &state)
{
    RunMonth(state, CompanyOf(int(state.range(0))), 1, "batch");
}

void BM_BatchRunMonthDepartments(benchmark::State &state)
{
    RunMonth(state, DepartmentsCompanyOf(int(state.range(0))), kDepartments + 1, "departments");
}

void BM_BatchRunMonthFifthYear(benchmark::State &state)
{
    RunMonth(state, FifthYearCompanyOf(int(state.range(0))), 1, "fifth year");
}

// The same rows as the batch stores, inserted through raw prepared statements.
void RawInserts(benchmark::State &state, Company &company, const std::string &run)
{
    db::Database &database = company.folder.db();
    if (company.stored.empty()) {
        company.RunBatch();
        company.stored.Read(database.handle());
        company.RemoveMonth();
    }
    std::int64_t pays = 0;
    Timing timing;
    for (auto _ : state) {
        timing.Start();
        company.stored.Insert(database.handle());
        timing.Stop();
        pays += std::int64_t(company.stored.pays());
        state.PauseTiming();
        company.RemoveMonth();
        state.ResumeTiming();
    }
    state.counters["rows_per_pay"] = double(company.stored.rows()) / double(company.stored.pays());
    timing.Report(state, run, pays);
}

void BM_RawInsertsMonth(benchmark::State &state)
{
    RawInserts(state, CompanyOf(int(state.range(0))), "raw");
}

void BM_RawInsertsMonthDepartments(benchmark::State &state)
{
    RawInserts(state, DepartmentsCompanyOf(int(state.range(0))), "raw departments");
}

std::vector<int> Sizes(int argc, char **argv)
{
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i)
        if (const int size = std::atoi(argv[i]); size > 0)
            sizes.push_back(size);
    if (sizes.empty())
        sizes = {200, 2000, 20000};
    return sizes;
}

int Rounds(int argc, char **argv)
{
    const std::string flag = "--rounds=";
    for (int i = 1; i < argc; ++i)
        if (const std::string arg = argv[i]; arg.rfind(flag, 0) == 0)
            return std::max(1, std::atoi(arg.c_str() + flag.size()));
    return 3;
}

// The least, median and greatest of some values (the upper median of an even count).
struct Spread {
    explicit Spread(std::vector<double> values)
    {
        std::sort(values.begin(), values.end());
        least = values.front();
        median = values[values.size() / 2];
        greatest = values.back();
    }
    double least, median, greatest;
};

// Pays per second and per processor second of two runs, and how many times the second is
// faster, round by round (per processor second first), then the spread of the rounds.
void PrintRatio(int size, const char *what, const std::string &slow, const std::string &fast)
{
    const auto a = rates.find({slow, size});
    const auto b = rates.find({fast, size});
    if (a == rates.end() || b == rates.end())
        return;
    const std::size_t rounds = std::min(a->second.size(), b->second.size());
    std::vector<double> cpuRatios, wallRatios;
    for (std::size_t i = 0; i < rounds; ++i) {
        const Rates &x = a->second[i];
        const Rates &y = b->second[i];
        if (x.cpu <= 0 || y.cpu <= 0)
            continue; // a round the filter left out
        cpuRatios.push_back(y.cpu / x.cpu);
        wallRatios.push_back(y.wall / x.wall);
        std::printf("%d contracts, %s, round %zu: %s %.0f pays/s (%.0f per processor s), %s %.0f "
                    "pays/s (%.0f per processor s), ratio %.2f per processor s, %.2f by the "
                    "clock\n",
                    size, what, i + 1, slow.c_str(), x.wall, x.cpu, fast.c_str(), y.wall, y.cpu,
                    cpuRatios.back(), wallRatios.back());
    }
    if (cpuRatios.empty())
        return;
    const Spread cpu(cpuRatios);
    const Spread wall(wallRatios);
    std::printf("%d contracts, %s: ratio per processor s %.2f / %.2f / %.2f (least / median / "
                "greatest of %zu rounds), by the clock %.2f / %.2f / %.2f\n",
                size, what, cpu.least, cpu.median, cpu.greatest, cpuRatios.size(), wall.least,
                wall.median, wall.greatest);
}

constexpr int kLargestFifthYear = 2000;

} // namespace

int main(int argc, char **argv)
{
    platformsupport::KeepFreedMemory();
    benchmark::Initialize(&argc, argv);
    const std::vector<int> sizes = Sizes(argc, argv);
    const int rounds = Rounds(argc, argv);
    // Each size's batch and its raw inserts run one after the other, so that both see the same
    // load of the machine.
    const auto add = [](const char *name, void (*run)(benchmark::State &), int size, int round) {
        benchmark::RegisterBenchmark(name, run)
            ->Args({size, round})
            ->ArgNames({"", "round"})
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    };
    for (int round = 0; round < rounds; ++round) {
        for (const int size : sizes) {
            add("BM_BatchRunMonth", BM_BatchRunMonth, size, round);
            add("BM_RawInsertsMonth", BM_RawInsertsMonth, size, round);
            add("BM_BatchRunMonthDepartments", BM_BatchRunMonthDepartments, size, round);
            add("BM_RawInsertsMonthDepartments", BM_RawInsertsMonthDepartments, size, round);
            if (size <= kLargestFifthYear)
                add("BM_BatchRunMonthFifthYear", BM_BatchRunMonthFifthYear, size, round);
        }
    }
    benchmark::RunSpecifiedBenchmarks();
    for (const int size : sizes) {
        PrintRatio(size, "raw inserts / batch", "batch", "raw");
        PrintRatio(size, "raw inserts / batch with departments", "departments", "raw departments");
        PrintRatio(size, "first year / fifth year (per-pay cost fifth / first)", "fifth year",
                   "batch");
    }
    benchmark::Shutdown();
    return 0;
}
