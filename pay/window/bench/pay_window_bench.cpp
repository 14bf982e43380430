// The pay window's batch run on a synthetic private school: a month's pays of N contracts
// computed and stored through the real loop (the contracts of each employee, the stored-pay
// checks, the writer, grouped transactions with a savepoint per contract) on a file on disk, with
// the pays per second and the SQL statements per pay; once with contracts without departments and
// once with two departments each. Beside it, the same rows (the pays, their lines and the month's
// day hours the computation stores) inserted again through raw prepared statements in the same
// groups: the floor that the batch is measured against. The
// stored month is removed, untimed, after each run.
//
// The numbers of contracts are the arguments (200, 2,000 and 20,000 when none is given); the
// library's own flags (--benchmark_filter and so on) may come before them.

#include "pay/engine/tests/synthetic_company.h"
#include "pay/window/batch_run.h"
#include "platform/support/allocator.h"
#include "testing/data_folder_fixture.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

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
            const std::string sql = std::string("SELECT r.* FROM ") + table.table +
                                    " r JOIN TeachersPay p ON p." + table.payKey + " = r." +
                                    table.payColumn + " AND p.PayTermId = " + month +
                                    (table.payKey == std::string("PayId")
                                         ? std::string()
                                         : " AND r.PayMonth = " + month) +
                                    " ORDER BY p.PayId, r.rowid";
            sqlite3_stmt *statement = Prepare(db, sql);
            table.columns = sqlite3_column_count(statement);
            for (int i = 0; i < table.columns; ++i) {
                const char *name = sqlite3_column_name(statement, i);
                if (sqlite3_stricmp(name, table.payColumn) == 0)
                    table.payField = i;
                if (&table == &tables_.front() && sqlite3_stricmp(name, "PayTeacherRelationId") == 0)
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
    std::vector<TableRows> tables_ = {{"TeachersPay", "PayId"},
                                      {"TeachersPayIn", "TeachersPay_PayID"},
                                      {"TeachersPayOut", "TeachersPay_PayID"},
                                      {"TeachersPayDates", "PayId"},
                                      {"TeachersLoans", "LoanPayId"},
                                      {"TeachersPayHours", "TeacherRelationId",
                                       "PayTeacherRelationId"}};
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

// Pays per second of each run, by number of contracts, for the comparison at the end.
std::map<int, double> batchRates;
std::map<int, double> rawRates;

double Seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

int CountStatement(unsigned, void *context, void *, void *)
{
    ++*static_cast<std::int64_t *>(context);
    return 0;
}

void RunMonth(benchmark::State &state, Company &company, int paysPerContract, bool keepRows)
{
    const int contracts = int(state.range(0));
    db::Database &database = company.folder.db();
    std::int64_t statements = 0;
    sqlite3_trace_v2(database.handle(), SQLITE_TRACE_STMT, &CountStatement, &statements);
    std::int64_t pays = 0;
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const paywindow::BatchResult result = company.RunBatch();
        seconds += Seconds(start);
        if (!result.Complete() || result.stored != paysPerContract * int(company.masters.size()))
            state.SkipWithError("the batch did not store every pay");
        pays += result.stored;
        state.PauseTiming();
        sqlite3_trace_v2(database.handle(), 0, nullptr, nullptr);
        if (keepRows && company.stored.empty())
            company.stored.Read(database.handle());
        company.RemoveMonth();
        sqlite3_trace_v2(database.handle(), SQLITE_TRACE_STMT, &CountStatement, &statements);
        state.ResumeTiming();
    }
    sqlite3_trace_v2(database.handle(), 0, nullptr, nullptr);
    state.SetItemsProcessed(pays);
    state.counters["pays_per_s"] = benchmark::Counter(double(pays), benchmark::Counter::kIsRate);
    state.counters["sql_per_pay"] = pays ? double(statements) / double(pays) : 0;
    if (keepRows)
        batchRates[contracts] = seconds > 0 ? double(pays) / seconds : 0;
}

void BM_BatchRunMonth(benchmark::State &state)
{
    RunMonth(state, CompanyOf(int(state.range(0))), 1, true);
}

void BM_BatchRunMonthDepartments(benchmark::State &state)
{
    RunMonth(state, DepartmentsCompanyOf(int(state.range(0))), kDepartments + 1, false);
}

// The same rows as the batch stores, inserted through raw prepared statements.
void BM_RawInsertsMonth(benchmark::State &state)
{
    const int contracts = int(state.range(0));
    Company &company = CompanyOf(contracts);
    db::Database &database = company.folder.db();
    if (company.stored.empty()) {
        company.RunBatch();
        company.stored.Read(database.handle());
        company.RemoveMonth();
    }
    std::int64_t pays = 0;
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        company.stored.Insert(database.handle());
        seconds += Seconds(start);
        pays += std::int64_t(company.stored.pays());
        state.PauseTiming();
        company.RemoveMonth();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(pays);
    state.counters["pays_per_s"] = benchmark::Counter(double(pays), benchmark::Counter::kIsRate);
    state.counters["rows_per_pay"] = double(company.stored.rows()) / double(company.stored.pays());
    rawRates[contracts] = seconds > 0 ? double(pays) / seconds : 0;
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

} // namespace

int main(int argc, char **argv)
{
    platformsupport::KeepFreedMemory();
    benchmark::Initialize(&argc, argv);
    const std::vector<int> sizes = Sizes(argc, argv);
    // Each size's batch and its raw inserts run one after the other, so that both see the same
    // load of the machine.
    for (const int size : sizes) {
        benchmark::RegisterBenchmark("BM_BatchRunMonth", BM_BatchRunMonth)
            ->Arg(size)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark("BM_RawInsertsMonth", BM_RawInsertsMonth)
            ->Arg(size)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark("BM_BatchRunMonthDepartments", BM_BatchRunMonthDepartments)
            ->Arg(size)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    benchmark::RunSpecifiedBenchmarks();
    for (const int size : sizes)
        if (batchRates[size] > 0 && rawRates[size] > 0)
            std::printf("%d contracts: batch %.0f pays/s, raw inserts %.0f pays/s, ratio %.2f\n",
                        size, batchRates[size], rawRates[size], rawRates[size] / batchRates[size]);
    benchmark::Shutdown();
    return 0;
}
