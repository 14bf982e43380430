// The pay window's batch run on a synthetic private school: a month's pays of N contracts
// computed and stored through the real loop (the contracts of each employee, the stored-pay
// checks, the writer, grouped transactions with a savepoint per contract) on a file on disk, with
// the pays per second (by the clock and per processor second) and the SQL statements per pay;
// once with contracts without departments, once with two departments each, and once with
// contracts five years old (sixty months of day hours and of pays with their lines stored before
// the month, and loans repaid over them). Beside the first two, the same rows (the pays, their
// lines and the month's day hours the computation stores) inserted again through raw prepared
// statements in the same groups: the floor that the batch is measured against. The stored month
// is removed, untimed, after each run.
//
// The numbers of contracts are the arguments (200, 2,000 and 20,000 when none is given; the
// five-year-old school only up to 2,000, its history being sixty pays with their lines per
// contract and 1,300 day hours per hourly one); the library's own flags (--benchmark_filter and so
// on) may come before them. The runs go in rounds (three, or --rounds=N), each round every size and
// kind once, so that the ratios compare runs that saw the same load of the machine; the ratios are
// printed round by round with their least, median and greatest value. Each run also counts the
// bytes it wrote per pay (the database and its journal). --untimed-groups ends the groups by their
// pays alone, for counting instructions under a profiler.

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
#include <limits>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

constexpr int kYear = 2024;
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
                " AND r.PayMonth = " + month + " AND r.PayYear = " + std::to_string(kYear) +
                " AND p.PayId = (SELECT MIN(q.PayId) FROM TeachersPay q WHERE "
                "q.PayTeacherRelationId = r.TeacherRelationId AND q.PayTermId = " +
                month + " AND q.PayYear = " + std::to_string(kYear) + ")";
            const std::string sql =
                std::string("SELECT r.* FROM ") + table.table + " r JOIN TeachersPay p ON p." +
                table.payKey + " = r." + table.payColumn + " AND p.PayTermId = " + month +
                " AND p.PayYear = " + std::to_string(kYear) +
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

// Groups that end by their pays alone, not by the clock: under a profiler, which slows the pays
// down, the run then commits as often as it does at full speed.
bool untimedGroups = false;

struct Company {
    explicit Company(int contracts) : company(folder.db(), synthetic::Shape{contracts, kYear, 2024})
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
        if (untimedGroups)
            options.groupMilliseconds = std::numeric_limits<int>::max();
        return paywindow::RunPayBatch(folder.db(), company.MonthContext(kMonth), masters, nullptr,
                                      options);
    }

    void RemoveMonth()
    {
        folder.db().Execute(
            QStringLiteral("DELETE FROM TeachersPay WHERE PayTermId = ? AND PayYear = ?"),
            {kMonth, kYear});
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
    return benchmeasures::Kept<Company>(contracts);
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
// day hours of every working day from the month five years back, and every contract the pays of
// the sixty months before the month with their lines, as sixty monthly batches would have
// stored them (each month a copy of the stored month of this year that it falls on by turns);
// one employee in five repaid a loan over those pays, down to nothing at the month.
constexpr int kHistoryYears = 5;
constexpr int kLoanEvery = 5;
constexpr double kRepayment = 25;

db::Value Key(std::int64_t id)
{
    return db::Value(static_cast<long long>(id));
}

// The pays of one earlier month, copied from a stored month of the year, with their lines.
void CopyMonth(db::Database &database, int fromYear, int fromMonth, int year, int month)
{
    QStringList columns, values;
    db::Params params;
    for (db::Recordset rows = database.Query(QStringLiteral("PRAGMA table_info(TeachersPay)"));
         !rows.Eof(); rows.MoveNext()) {
        const QString column = rows.Field(1).toString();
        if (column == QLatin1String("PayId"))
            continue;
        columns << column;
        const bool isYear =
            column == QLatin1String("PayYear") || column == QLatin1String("PayForYear");
        const bool isMonth =
            column == QLatin1String("PayMonth") || column == QLatin1String("PayTermId");
        values << (isYear || isMonth ? QStringLiteral("?") : column);
        if (isYear || isMonth)
            params.push_back(isYear ? year : month);
    }
    params.push_back(fromYear);
    params.push_back(fromMonth);
    database.Execute(QStringLiteral("INSERT INTO TeachersPay (") + columns.join(QLatin1Char(',')) +
                         QStringLiteral(") SELECT ") + values.join(QLatin1Char(',')) +
                         QStringLiteral(" FROM TeachersPay WHERE PayYear = ? AND PayTermId = ? "
                                        "ORDER BY PayId"),
                     params);
    // A copy finds its lines through the pay it was copied from: the same contract and column.
    const QString fromPays = QStringLiteral(
        " FROM TeachersPay n JOIN TeachersPay o ON o.PayTeacherRelationId = "
        "n.PayTeacherRelationId AND o.PaySchools_ID = n.PaySchools_ID AND o.PayYear = ? AND "
        "o.PayTermId = ? JOIN %1 l ON l.TeachersPay_PayID = o.PayId WHERE n.PayYear = ? AND "
        "n.PayTermId = ? ORDER BY n.PayId, l.ID");
    const db::Params linkParams{fromYear, fromMonth, year, month};
    database.Execute(QStringLiteral("INSERT INTO TeachersPayIn (TeachersPay_PayID, "
                                    "RelationsPayIn_ID, PayIn_ID, PayInAmnt, PayInComments) "
                                    "SELECT n.PayId, l.RelationsPayIn_ID, l.PayIn_ID, "
                                    "l.PayInAmnt, l.PayInComments") +
                         fromPays.arg(QStringLiteral("TeachersPayIn")),
                     linkParams);
    database.Execute(QStringLiteral("INSERT INTO TeachersPayOut (TeachersPay_PayID, "
                                    "ClientPayOutAmnt, ClientPayOutPRC, ClientPayOutExtraAmnt, "
                                    "MasterPayOutAmnt, MasterPayOutPRC, RelationsPayOut_ID) "
                                    "SELECT n.PayId, l.ClientPayOutAmnt, l.ClientPayOutPRC, "
                                    "l.ClientPayOutExtraAmnt, l.MasterPayOutAmnt, "
                                    "l.MasterPayOutPRC, l.RelationsPayOut_ID") +
                         fromPays.arg(QStringLiteral("TeachersPayOut")),
                     linkParams);
}

// A loan lent when the history starts and repaid by every pay of it, as the pays' own
// repayment rows.
void RepaidLoan(db::Database &database, const synthetic::SyntheticCompany &school,
                const synthetic::Contract &contract, const QDate &lent)
{
    database.Execute(QStringLiteral("INSERT OR IGNORE INTO TeachersCompanies "
                                    "(TeachersCompaniesMasterId, TeachersCompaniesCompanyId) "
                                    "VALUES (?, ?)"),
                     {Key(contract.master), Key(school.company)});
    const db::Value link = database.Scalar(
        QStringLiteral("SELECT TeachersCompaniesId FROM TeachersCompanies WHERE "
                       "TeachersCompaniesMasterId = ? AND TeachersCompaniesCompanyId = ?"),
        {Key(contract.master), Key(school.company)});
    database.Execute(QStringLiteral("UPDATE TeachersPay SET PayLoanAmnt = ?, PayFinalAmnt = "
                                    "PayFinalAmnt - ? WHERE PayTeacherRelationId = ?"),
                     {kRepayment, kRepayment, Key(contract.id)});
    database.Execute(
        QStringLiteral("INSERT INTO TeachersLoans (LoanTeachersCompaniesId, LoanPayId, LoanDate, "
                       "LoanDescription, LoanInAmnt, LoanOutAmnt) SELECT ?, NULL, ?, 'Δάνειο', "
                       "? * COUNT(*), 0 FROM TeachersPay WHERE PayTeacherRelationId = ?"),
        {link, lent, kRepayment, Key(contract.id)});
    database.Execute(
        QStringLiteral("INSERT INTO TeachersLoans (LoanTeachersCompaniesId, LoanPayId, LoanDate, "
                       "LoanDescription, LoanInAmnt, LoanOutAmnt) SELECT ?, PayId, "
                       "date(printf('%04d-%02d-01', PayYear, PayMonth), '+1 month', '-1 day'), "
                       "'Μισθοδοσία / ' || PayMonth || ' - ' || PayYear, 0, ? FROM TeachersPay "
                       "WHERE PayTeacherRelationId = ? ORDER BY PayId"),
        {link, kRepayment, Key(contract.id)});
}

Company &FifthYearCompanyOf(int contracts)
{
    static std::map<int, std::unique_ptr<Company>> companies;
    std::unique_ptr<Company> &company = companies[contracts];
    if (company)
        return *company;
    company = std::make_unique<Company>(contracts);
    db::Database &database = company->folder.db();
    const synthetic::SyntheticCompany &school = company->company;
    const QDate monthStart(school.shape.year, kMonth, 1);
    const QDate from = monthStart.addYears(-kHistoryYears);
    db::Transaction transaction(database);
    for (const synthetic::Contract &contract : school.contracts) {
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
            {from, monthStart, Key(contract.id)});
    }
    // The months the company's own batches did not store: from five years back to the year.
    for (QDate month = from; month.year() < school.shape.year; month = month.addMonths(1))
        CopyMonth(database, school.shape.year, (month.month() - 1) % kPaidMonths + 1, month.year(),
                  month.month());
    for (std::size_t n = 0; n < school.contracts.size(); n += kLoanEvery)
        RepaidLoan(database, school, school.contracts[n], from);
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

// The bytes the process has handed to the files it writes (the database and its journal).
double BytesWritten()
{
    std::FILE *io = std::fopen("/proc/self/io", "r");
    if (!io)
        return 0;
    char name[32];
    unsigned long long value = 0;
    double written = 0;
    while (std::fscanf(io, "%31s %llu", name, &value) == 2)
        if (std::string(name) == "wchar:")
            written = double(value);
    std::fclose(io);
    return written;
}

// The clock and processor time of the timed parts of a run, and the bytes they wrote.
class Timing {
public:
    void Start()
    {
        started_ = std::chrono::steady_clock::now();
        cpuStarted_ = benchmeasures::ProcessCpuSeconds();
        bytesStarted_ = BytesWritten();
    }
    void Stop()
    {
        seconds_ += Seconds(started_);
        cpuSeconds_ += benchmeasures::ProcessCpuSeconds() - cpuStarted_;
        bytes_ += BytesWritten() - bytesStarted_;
    }
    void Report(benchmark::State &state, const std::string &run, std::int64_t pays) const
    {
        state.SetItemsProcessed(pays);
        state.counters["bytes_written_per_pay"] = pays ? bytes_ / double(pays) : 0;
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
    double bytesStarted_ = 0;
    double seconds_ = 0;
    double cpuSeconds_ = 0;
    double bytes_ = 0;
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

bool HasFlag(int argc, char **argv, const std::string &flag)
{
    for (int i = 1; i < argc; ++i)
        if (argv[i] == flag)
            return true;
    return false;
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
    untimedGroups = HasFlag(argc, argv, "--untimed-groups");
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
