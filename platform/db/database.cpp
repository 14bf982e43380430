#include "platform/db/database.h"

#include "platform/db/sql_functions.h"
#include "platform/db/statement_cache.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <algorithm>
#include <chrono>
#include <cstring>
#include <mutex>
#include <sqlite3.h>
#include <thread>

namespace db {

namespace {

Error::Kind KindOf(int code, const QString &message)
{
    switch (code & 0xff) {
    // SQLITE_LOCKED is a conflict inside one connection (a table dropped under its own read):
    // a fault of the program, never another workstation's hold.
    case SQLITE_BUSY:
        return Error::Kind::Busy;
    case SQLITE_CONSTRAINT:
        return Error::Kind::Constraint;
    default:
        break;
    }
    if (message.startsWith(QLatin1String("duplicate column name")))
        return Error::Kind::DuplicateColumn;
    if (message.startsWith(QLatin1String("no such table")))
        return Error::Kind::NoSuchTable;
    if (message.startsWith(QLatin1String("no such column")))
        return Error::Kind::NoSuchColumn;
    return Error::Kind::General;
}

bool HeldByThisThread(sqlite3 *handle);

// `writing`: the failed statement changes rows or begins a write transaction; a statement of a
// write transaction, or its commit, is found by the connection's state.
[[noreturn]] void Throw(sqlite3 *handle, int code, const QString &sql = {}, bool writing = false)
{
    const bool duringWrite =
        writing || (handle && sqlite3_txn_state(handle, nullptr) == SQLITE_TXN_WRITE);
    const QString detail = handle ? QString::fromUtf8(sqlite3_errmsg(handle))
                                  : QString::fromUtf8(sqlite3_errstr(code));
    Error::Kind kind = KindOf(code, detail);
    // A lock that another connection of this very thread holds is no other workstation's: the
    // wait could never end, and the fault is the program's own.
    if (kind == Error::Kind::Busy && HeldByThisThread(handle))
        kind = Error::Kind::General;
    // The Greek sentence says all that SQLite's own text would ("database is locked").
    const QString message =
        kind == Error::Kind::Busy
            ? QStringLiteral("Τα αρχεία του συστήματος χρησιμοποιούνται από άλλο σταθμό "
                             "εργασίας. Η εργασία ακυρώθηκε· δοκιμάστε ξανά σε λίγο.")
            : detail;
    throw Error(kind, code & 0xff, message, sql, duringWrite);
}

QString QuoteIdentifier(const QString &name)
{
    QString quoted = name;
    quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

using detail::ColumnNames;
using detail::KeptStatement;
using detail::StatementCache;

} // namespace

// Recordset::Impl holds a Statement, so it needs a name outside this file's anonymous namespace.
namespace detail {

// A prepared statement for one use: the connection's kept one when it has it (reset when this
// use ends), else a new one, kept for later uses when the cache takes it, finalized otherwise.
class Statement {
public:
    Statement(sqlite3 *handle, StatementCache *cache, const QString &sql)
        : handle_(handle), cache_(cache), sql_(sql)
    {
        if (cache_) {
            kept_ = cache_->Find(sql);
            if (kept_ && !kept_->inUse) {
                kept_->inUse = true;
                stmt_ = kept_->stmt;
                return;
            }
            // In use further up the call chain: this use gets a statement of its own.
            const bool keptElsewhere = kept_ != nullptr;
            kept_.reset();
            Prepare();
            changesSchema_ = detail::ChangesSchema(sql);
            if (!keptElsewhere && !changesSchema_ && cache_->capacity() > 0) {
                kept_ = std::make_shared<KeptStatement>(stmt_);
                kept_->inUse = true;
                cache_->Keep(sql, kept_);
            }
            return;
        }
        Prepare();
    }
    ~Statement()
    {
        if (kept_) {
            sqlite3_reset(stmt_);
            sqlite3_clear_bindings(stmt_);
            kept_->inUse = false;
            if (failed_)
                cache_->Drop(sql_, kept_.get());
        } else {
            sqlite3_finalize(stmt_);
        }
        if (changesSchema_)
            cache_->Clear();
    }
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    void Bind(const Params &params)
    {
        const int expected = sqlite3_bind_parameter_count(stmt_);
        if (expected != int(params.size()))
            throw Error(Error::Kind::General, SQLITE_RANGE,
                        QStringLiteral("Η εντολή περιμένει %1 τιμές και δόθηκαν %2.")
                            .arg(expected)
                            .arg(params.size()),
                        sql_);
        for (int i = 0; i < int(params.size()); ++i)
            BindOne(i + 1, params[i]);
    }

    // Returns true while a row is available.
    bool Step()
    {
        const int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW)
            return true;
        if (rc == SQLITE_DONE)
            return false;
        failed_ = true;
        Throw(handle_, rc, sql_, !sqlite3_stmt_readonly(stmt_) || BeginsWrite());
    }

    int ColumnCount() const { return sqlite3_column_count(stmt_); }

    // Back to before the first row, its values unbound, to run again.
    void Restart()
    {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }

    // The names of the result columns, as the statement has them after its first step (SQLite
    // prepares it again there when the schema has changed since).
    std::shared_ptr<const ColumnNames> Columns()
    {
        const int reprepares = sqlite3_stmt_status(stmt_, SQLITE_STMTSTATUS_REPREPARE, 0);
        if (kept_ && kept_->columns && kept_->reprepares == reprepares)
            return kept_->columns;
        QStringList names;
        QStringList tables;
        for (int i = 0; i < ColumnCount(); ++i) {
            names << QString::fromUtf8(sqlite3_column_name(stmt_, i));
            tables << QString::fromUtf8(sqlite3_column_table_name(stmt_, i));
        }
        auto columns = std::make_shared<const ColumnNames>(std::move(names), std::move(tables));
        if (kept_) {
            kept_->columns = columns;
            kept_->reprepares = reprepares;
        }
        return columns;
    }

    Value Column(int i) const
    {
        switch (sqlite3_column_type(stmt_, i)) {
        case SQLITE_INTEGER:
            return Value(static_cast<long long>(sqlite3_column_int64(stmt_, i)));
        case SQLITE_FLOAT:
            return Value(sqlite3_column_double(stmt_, i));
        case SQLITE_TEXT: {
            const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(stmt_, i));
            return Value(QString::fromUtf8(text, sqlite3_column_bytes(stmt_, i)));
        }
        case SQLITE_BLOB: {
            const auto *blob = static_cast<const char *>(sqlite3_column_blob(stmt_, i));
            return Value(QByteArray(blob, sqlite3_column_bytes(stmt_, i)));
        }
        default:
            return Value();
        }
    }

private:
    // A transaction control statement counts as reading; this one takes the write lock.
    bool BeginsWrite() const
    {
        return sql_.startsWith(QLatin1String("BEGIN IMMEDIATE")) ||
               sql_.startsWith(QLatin1String("BEGIN EXCLUSIVE"));
    }

    void Prepare()
    {
        const QByteArray utf8 = sql_.toUtf8();
        const char *tail = nullptr;
        const int rc =
            sqlite3_prepare_v2(handle_, utf8.constData(), int(utf8.size()), &stmt_, &tail);
        if (rc != SQLITE_OK)
            Throw(handle_, rc, sql_);
        if (tail && QByteArray(tail).trimmed().size() > 0 &&
            QByteArray(tail).trimmed() != QByteArray(";")) {
            sqlite3_finalize(stmt_);
            stmt_ = nullptr;
            throw Error(Error::Kind::General, SQLITE_MISUSE,
                        QStringLiteral("Η εντολή περιέχει περισσότερες από μία εντολές."), sql_);
        }
        if (!stmt_)
            throw Error(Error::Kind::General, SQLITE_MISUSE, QStringLiteral("Κενή εντολή."), sql_);
    }

    void BindOne(int index, const Value &v)
    {
        int rc = SQLITE_OK;
        switch (v.type()) {
        case Value::Type::Null:
            rc = sqlite3_bind_null(stmt_, index);
            break;
        case Value::Type::Integer:
            rc = sqlite3_bind_int64(stmt_, index, v.toInt());
            break;
        case Value::Type::Boolean:
            rc = sqlite3_bind_int(stmt_, index, YesNo(v.toBool()));
            break;
        case Value::Type::Double:
            rc = sqlite3_bind_double(stmt_, index, v.toDouble());
            break;
        case Value::Type::Blob: {
            const QByteArray bytes = v.toBytes();
            rc = sqlite3_bind_blob(stmt_, index, bytes.constData(), int(bytes.size()),
                                   SQLITE_TRANSIENT);
            break;
        }
        default: {
            const QByteArray utf8 = v.toString().toUtf8();
            rc = sqlite3_bind_text(stmt_, index, utf8.constData(), int(utf8.size()),
                                   SQLITE_TRANSIENT);
            break;
        }
        }
        if (rc != SQLITE_OK)
            Throw(handle_, rc, sql_);
    }

    sqlite3 *handle_;
    StatementCache *cache_;
    QString sql_;
    sqlite3_stmt *stmt_ = nullptr;
    std::shared_ptr<KeptStatement> kept_;
    bool failed_ = false;
    bool changesSchema_ = false;
};

} // namespace detail

using detail::Statement;

// ---------------------------------------------------------------------------------------------
// Recordset

struct Recordset::Impl {
    enum class Mode { None, Edit, AddNew };

    // A forward-only result: `rows` holds the current row alone, `read` the rows read so far.
    struct Forward {
        Forward(sqlite3 *handle, const QString &sql, Params values)
            : statement(handle, nullptr, sql), params(std::move(values))
        {
        }
        Statement statement;
        Params params;
        int read = 0;
        // One-back walk: the row before the current one stays in `rows`.
        bool oneBack = false;
        bool done = false; // the statement has no row left
        int dropped = 0;   // rows read and let go
    };

    std::shared_ptr<const ColumnNames> columns = std::make_shared<const ColumnNames>();
    std::vector<std::vector<Value>> rows;
    int pos = 0;

    // Dynaset only.
    Database *database = nullptr;
    QString table;
    QString keyColumn;
    Mode mode = Mode::None;
    std::vector<std::pair<QString, Value>> pending;
    QStringList tableColumns; // read once, on the first SetField

    std::unique_ptr<Forward> forward;

    // The forward result's current statement row becomes the current row.
    void TakeRow()
    {
        std::vector<Value> values;
        const int count = int(names().size());
        values.reserve(count);
        for (int i = 0; i < count; ++i)
            values.push_back(forward->statement.Column(i));
        rows.push_back(std::move(values));
        ++forward->read;
    }

    // Reads the forward result's next row into `rows`; none at the end.
    void StepForward()
    {
        rows.clear();
        pos = 0;
        if (forward->statement.Step())
            TakeRow();
    }

    // One-back walk: onto the next row, read from the statement once the buffer is passed.
    void StepOneBack()
    {
        if (pos < int(rows.size()) - 1) {
            ++pos;
            return;
        }
        if (pos >= int(rows.size()))
            return;
        if (!forward->done && forward->statement.Step()) {
            if (rows.size() == 2) {
                rows.erase(rows.begin());
                ++forward->dropped;
            }
            TakeRow();
            pos = int(rows.size()) - 1;
            return;
        }
        forward->done = true;
        pos = int(rows.size());
    }

    void RestartOneBack()
    {
        forward->statement.Restart();
        forward->statement.Bind(forward->params);
        forward->read = forward->dropped = 0;
        forward->done = false;
        rows.clear();
        pos = 0;
        if (forward->statement.Step())
            TakeRow();
        else
            forward->done = true;
    }

    bool OneBack() const { return forward && forward->oneBack; }

    void RequireBackward() const
    {
        if (forward)
            throw Error(Error::Kind::General, SQLITE_MISUSE,
                        QStringLiteral("Το σύνολο εγγραφών διαβάζεται μόνο προς τα εμπρός."));
    }

    const QStringList &names() const { return columns->names(); }

    int IndexOf(const QString &name) const
    {
        const int column = columns->Find(name);
        if (column < 0)
            throw Error(Error::Kind::NotFound, SQLITE_ERROR,
                        QStringLiteral("Το πεδίο '%1' δεν υπάρχει.").arg(name));
        return column;
    }

    void RequireCurrent() const
    {
        if (pos < 0 || pos >= int(rows.size()))
            throw Error(Error::Kind::NotFound, SQLITE_ERROR,
                        QStringLiteral("Δεν υπάρχει τρέχουσα εγγραφή."));
    }

    void RequireDynaset() const
    {
        if (!database)
            throw Error(Error::Kind::General, SQLITE_READONLY,
                        QStringLiteral("Το σύνολο εγγραφών είναι μόνο για ανάγνωση."));
    }
};

Recordset::Recordset() : d(std::make_unique<Impl>()) {}
Recordset::~Recordset() = default;
Recordset::Recordset(Recordset &&) noexcept = default;
Recordset &Recordset::operator=(Recordset &&) noexcept = default;

bool Recordset::Eof() const
{
    return d->pos >= int(d->rows.size());
}
bool Recordset::Bof() const
{
    return d->pos < 0 || d->rows.empty();
}
int Recordset::RecordCount() const
{
    return d->forward ? d->forward->read : int(d->rows.size());
}
void Recordset::MoveFirst()
{
    if (d->OneBack()) {
        // The first row still held: nothing to run again.
        if (d->forward->dropped == 0 && !d->rows.empty())
            d->pos = 0;
        else if (d->forward->read > 0)
            d->RestartOneBack();
        return;
    }
    if (d->forward) {
        // Still on the first row, or none came: nothing to run again.
        const int read = d->forward->read;
        if (read == 0 || (read == 1 && !d->rows.empty()))
            return;
        d->forward->statement.Restart();
        d->forward->statement.Bind(d->forward->params);
        d->forward->read = 0;
        d->StepForward();
        return;
    }
    d->pos = 0;
}
void Recordset::MoveLast()
{
    if (d->OneBack()) {
        while (!Eof())
            d->StepOneBack();
        d->pos = std::max(0, int(d->rows.size()) - 1);
        return;
    }
    d->RequireBackward();
    d->pos = std::max(0, int(d->rows.size()) - 1);
}
void Recordset::MoveNext()
{
    if (d->OneBack()) {
        d->StepOneBack();
        return;
    }
    if (d->forward) {
        if (!d->rows.empty())
            d->StepForward();
        return;
    }
    if (d->pos < int(d->rows.size()))
        ++d->pos;
}
void Recordset::MovePrevious()
{
    if (d->OneBack()) {
        if (d->rows.empty())
            return;
        if (d->pos > 0)
            --d->pos;
        else if (d->pos == 0 && d->forward->dropped > 0)
            throw Error(Error::Kind::General, SQLITE_MISUSE,
                        QStringLiteral("Το σύνολο εγγραφών κρατά μόνο την προηγούμενη εγγραφή."));
        else
            d->pos = -1;
        return;
    }
    d->RequireBackward();
    if (d->pos >= 0)
        --d->pos;
}
void Recordset::Move(int row)
{
    d->RequireBackward();
    d->pos = std::clamp(row, -1, int(d->rows.size()));
}
int Recordset::Position() const
{
    return d->pos;
}
int Recordset::FieldCount() const
{
    return int(d->names().size());
}
QString Recordset::FieldName(int index) const
{
    return d->names().value(index);
}
bool Recordset::HasField(const QString &name) const
{
    return d->columns->Find(name) >= 0;
}
int Recordset::FieldIndex(const QString &name) const
{
    return d->IndexOf(name);
}

Value Recordset::Field(const QString &name) const
{
    return Field(d->IndexOf(name));
}

Value Recordset::Field(int index) const
{
    d->RequireCurrent();
    if (index < 0 || index >= int(d->names().size()))
        throw Error(Error::Kind::NotFound, SQLITE_RANGE,
                    QStringLiteral("Το πεδίο %1 δεν υπάρχει.").arg(index));
    for (const auto &[name, value] : d->pending)
        if (name.compare(d->names()[index], Qt::CaseInsensitive) == 0)
            return value;
    return d->rows[d->pos][index];
}

void Recordset::Edit()
{
    d->RequireDynaset();
    d->RequireCurrent();
    d->mode = Impl::Mode::Edit;
    d->pending.clear();
}

void Recordset::AddNew()
{
    d->RequireDynaset();
    d->mode = Impl::Mode::AddNew;
    d->pending.clear();
}

void Recordset::SetField(const QString &name, const Value &value)
{
    if (d->mode == Impl::Mode::None)
        throw Error(Error::Kind::General, SQLITE_MISUSE,
                    QStringLiteral("Η εγγραφή δεν είναι σε κατάσταση διόρθωσης."));
    if (d->tableColumns.isEmpty())
        d->tableColumns = d->database->Columns(d->table);
    const QStringList &tableColumns = d->tableColumns;
    const auto it = std::find_if(tableColumns.begin(), tableColumns.end(), [&](const QString &c) {
        return c.compare(name, Qt::CaseInsensitive) == 0;
    });
    if (it == tableColumns.end())
        throw Error(
            Error::Kind::NotFound, SQLITE_ERROR,
            QStringLiteral("Το πεδίο '%1' δεν υπάρχει στον πίνακα %2.").arg(name, d->table));
    for (auto &entry : d->pending) {
        if (entry.first.compare(*it, Qt::CaseInsensitive) == 0) {
            entry.second = value;
            return;
        }
    }
    d->pending.emplace_back(*it, value);
}

void Recordset::CancelUpdate()
{
    d->mode = Impl::Mode::None;
    d->pending.clear();
}

void Recordset::Update()
{
    d->RequireDynaset();
    if (d->mode == Impl::Mode::None)
        throw Error(Error::Kind::General, SQLITE_MISUSE,
                    QStringLiteral("Η εγγραφή δεν είναι σε κατάσταση διόρθωσης."));
    Params params;
    QStringList parts;
    for (const auto &[name, value] : d->pending) {
        parts << QuoteIdentifier(name);
        params.push_back(value);
    }
    Value key;
    if (d->mode == Impl::Mode::Edit) {
        key = d->rows[d->pos][d->IndexOf(d->keyColumn)];
        if (!parts.isEmpty()) {
            QStringList sets;
            for (const QString &p : parts)
                sets << p + QStringLiteral("=?");
            params.push_back(key);
            d->database->Execute(
                QStringLiteral("UPDATE %1 SET %2 WHERE %3=?")
                    .arg(QuoteIdentifier(d->table), sets.join(u','), QuoteIdentifier(d->keyColumn)),
                params);
        }
    } else {
        const QString sql =
            parts.isEmpty()
                ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(QuoteIdentifier(d->table))
                : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(QuoteIdentifier(d->table), parts.join(u','),
                           QStringList(parts.size(), QStringLiteral("?")).join(u','));
        d->database->Execute(sql, params);
        key = Value(static_cast<long long>(d->database->LastInsertId()));
    }
    // Read the saved row back so the recordset shows what the table holds.
    Recordset fresh =
        d->database->Query(QStringLiteral("SELECT * FROM %1 WHERE %2=?")
                               .arg(QuoteIdentifier(d->table), QuoteIdentifier(d->keyColumn)),
                           {key});
    const QStringList &names = d->names();
    std::vector<Value> row(names.size());
    if (!fresh.Eof())
        for (int i = 0; i < int(names.size()); ++i)
            if (fresh.HasField(names[i]))
                row[i] = fresh.Field(names[i]);
    if (d->mode == Impl::Mode::Edit) {
        d->rows[d->pos] = row;
    } else {
        d->rows.push_back(row);
        d->pos = int(d->rows.size()) - 1;
    }
    d->mode = Impl::Mode::None;
    d->pending.clear();
}

void Recordset::Delete()
{
    d->RequireDynaset();
    d->RequireCurrent();
    const Value key = d->rows[d->pos][d->IndexOf(d->keyColumn)];
    d->database->Execute(QStringLiteral("DELETE FROM %1 WHERE %2=?")
                             .arg(QuoteIdentifier(d->table), QuoteIdentifier(d->keyColumn)),
                         {key});
    d->rows.erase(d->rows.begin() + d->pos);
}

// ---------------------------------------------------------------------------------------------
// Database

namespace {

// A connection that waits for a lock tries again this often: a writer that frees the lock between
// two groups of work frees it for a few of these steps (Database::HandOver).
constexpr int kBusyStepMs = 2;
constexpr int kHandOverMs = 4 * kBusyStepMs;

int WaitWhileBusy(void *data, int tries);

} // namespace

// Every connection of the process, for the check of the event loop.
class OpenConnections {
public:
    static void Add(Database::Impl *connection)
    {
        const std::lock_guard lock(mutex_);
        all_.push_back(connection);
    }
    static void Remove(Database::Impl *connection)
    {
        const std::lock_guard lock(mutex_);
        all_.erase(std::remove(all_.begin(), all_.end(), connection), all_.end());
    }
    // The file of a connection of this thread that holds a transaction, or empty.
    static QString InTransactionHere();
    // The file of a connection of this thread with a statement under way, or empty.
    static QString ReadingHere();
    // Whether a connection of this thread other than `handle` holds a lock on its file.
    static bool HoldsFileHere(sqlite3 *handle);

private:
    static inline std::mutex mutex_;
    static inline std::vector<Database::Impl *> all_;
};

struct Database::Impl {
    sqlite3 *handle = nullptr;
    QString path;
    int depth = 0;
    int busyTimeoutMs = 5000;
    QElapsedTimer busySince;
    std::thread::id owner = std::this_thread::get_id();
    StatementCache cache{0};
    // What the write watch hears of: rows of the main file changed since the last commit or
    // rollback, and whether only deleted.
    std::function<void(Written)> writeWatch;
    bool mainChanged = false;
    bool mainKept = false; // a row added or changed
    int bookkeeping = 0;

    Impl() { OpenConnections::Add(this); }
    ~Impl()
    {
        Close();
        OpenConnections::Remove(this);
    }

    void Close()
    {
        // Kept statements go first: a connection with statements left open stays open.
        cache.Clear();
        if (handle) {
            Optimize();
            sqlite3_close_v2(handle);
        }
        handle = nullptr;
        depth = 0;
    }

    bool InTransaction() const { return handle && !sqlite3_get_autocommit(handle); }

    // The planner's statistics refreshed where this connection's work found them stale, as SQLite
    // asks of a connection that closes; on a sample, and never waiting for another's lock.
    void Optimize()
    {
        if (InTransaction() || sqlite3_db_readonly(handle, "main") != 0)
            return;
        sqlite3_busy_handler(handle, nullptr, nullptr);
        sqlite3_exec(handle, "PRAGMA analysis_limit = 400; PRAGMA optimize", nullptr, nullptr,
                     nullptr);
        sqlite3_exec(handle, "PRAGMA analysis_limit = 0", nullptr, nullptr, nullptr);
    }

    void Run(const QString &sql)
    {
        Statement statement(handle, &cache, sql);
        while (statement.Step()) {
        }
    }

    // After a commit, or a statement that may have committed on its own outside a transaction.
    void Committed()
    {
        if (!mainChanged || InTransaction())
            return;
        const Written written = mainKept ? Written::Stored : Written::Deleted;
        mainChanged = mainKept = false;
        if (writeWatch)
            writeWatch(written);
    }

    static void RowChanged(void *data, int operation, const char *database, const char *,
                           sqlite3_int64)
    {
        auto *impl = static_cast<Impl *>(data);
        if (impl->bookkeeping > 0 || std::strcmp(database, "main") != 0)
            return;
        impl->mainChanged = true;
        impl->mainKept = impl->mainKept || operation != SQLITE_DELETE;
    }

    static void RolledBack(void *data)
    {
        auto *impl = static_cast<Impl *>(data);
        impl->mainChanged = impl->mainKept = false;
    }
};

namespace {

int WaitWhileBusy(void *data, int tries)
{
    auto *impl = static_cast<Database::Impl *>(data);
    if (tries == 0)
        impl->busySince.start();
    if (impl->busySince.elapsed() >= impl->busyTimeoutMs)
        return 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(kBusyStepMs));
    return 1;
}

std::function<void(const QString &)> &EventLoopFault()
{
    static std::function<void(const QString &)> fault;
    return fault;
}

thread_local int modalYields = 0;

void CheckEventLoop()
{
    const std::function<void(const QString &)> &fault = EventLoopFault();
    if (!fault || modalYields > 0)
        return;
    const QString path = OpenConnections::InTransactionHere();
    if (!path.isEmpty())
        fault(path);
}

} // namespace

QString OpenConnections::InTransactionHere()
{
    const std::lock_guard lock(mutex_);
    for (const Database::Impl *connection : all_)
        if (connection->owner == std::this_thread::get_id() && connection->InTransaction())
            return connection->path;
    return {};
}

bool OpenConnections::HoldsFileHere(sqlite3 *handle)
{
    const char *file = handle ? sqlite3_db_filename(handle, "main") : nullptr;
    if (!file || !*file)
        return false;
    const std::lock_guard lock(mutex_);
    for (const Database::Impl *connection : all_) {
        if (connection->owner != std::this_thread::get_id() || !connection->handle ||
            connection->handle == handle)
            continue;
        const char *other = sqlite3_db_filename(connection->handle, "main");
        if (!other || std::strcmp(other, file) != 0)
            continue;
        if (connection->InTransaction())
            return true;
        for (sqlite3_stmt *statement = sqlite3_next_stmt(connection->handle, nullptr); statement;
             statement = sqlite3_next_stmt(connection->handle, statement))
            if (sqlite3_stmt_busy(statement))
                return true;
    }
    return false;
}

namespace {

bool HeldByThisThread(sqlite3 *handle)
{
    return OpenConnections::HoldsFileHere(handle);
}

} // namespace

// A connection in memory holds no file that another workstation writes.
QString OpenConnections::ReadingHere()
{
    const std::lock_guard lock(mutex_);
    for (const Database::Impl *connection : all_) {
        if (connection->owner != std::this_thread::get_id() || !connection->handle ||
            connection->path == QLatin1String(":memory:"))
            continue;
        for (sqlite3_stmt *statement = sqlite3_next_stmt(connection->handle, nullptr); statement;
             statement = sqlite3_next_stmt(connection->handle, statement))
            if (sqlite3_stmt_busy(statement))
                return connection->path;
    }
    return {};
}

namespace {

std::function<void(const QString &)> &BoxFault()
{
    static std::function<void(const QString &)> fault;
    return fault;
}

} // namespace

void WatchBoxes(std::function<void(const QString &path)> fault)
{
    BoxFault() = std::move(fault);
}

void CheckBeforeBox()
{
    if (!BoxFault())
        return;
    const QString path = OpenConnections::ReadingHere();
    if (!path.isEmpty())
        BoxFault()(path);
}

QString ReadHeldHere()
{
    return OpenConnections::ReadingHere();
}

ModalYield::ModalYield()
{
    ++modalYields;
}

ModalYield::~ModalYield()
{
    --modalYields;
}

void WatchEventLoop(std::function<void(const QString &path)> fault)
{
    static QMetaObject::Connection awake, aboutToBlock;
    QObject::disconnect(awake);
    QObject::disconnect(aboutToBlock);
    EventLoopFault() = std::move(fault);
    QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
    if (!EventLoopFault() || !dispatcher)
        return;
    awake = QObject::connect(dispatcher, &QAbstractEventDispatcher::awake, CheckEventLoop);
    aboutToBlock =
        QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, CheckEventLoop);
}

void CheckEventLoopNow()
{
    CheckEventLoop();
}

namespace {

// Settings of the whole library, made before its first connection. SQLite counts the memory it
// holds under a global lock on every allocation unless told not to; nothing here reads those
// counts. Statement and savepoint journals stay in memory whatever their size, as they did when
// every temporary store was in memory: on disk each savepoint of a batch wrote every page it
// touched to a temporary file.
void ConfigureLibrary()
{
    static std::once_flag once;
    std::call_once(once, [] {
        sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
        sqlite3_config(SQLITE_CONFIG_STMTJRNL_SPILL, -1);
    });
}

} // namespace

void SetTemporaryFolder(const QString &folder)
{
    // The library's settings come first: making the text below starts the library.
    ConfigureLibrary();
    if (folder.isEmpty())
        return;
    if (!QDir(folder).exists() && QDir().mkpath(folder))
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    char *const old = sqlite3_temp_directory;
    sqlite3_temp_directory = sqlite3_mprintf("%s", QFile::encodeName(folder).constData());
    sqlite3_free(old);
}

Database::Database() : d(std::make_unique<Impl>()) {}
Database::~Database() = default;
Database::Database(Database &&) noexcept = default;
Database &Database::operator=(Database &&) noexcept = default;

Database Database::Open(const QString &path, const OpenOptions &options)
{
    if (!options.create && path != QLatin1String(":memory:") && !QFileInfo::exists(path))
        throw Error(Error::Kind::NotFound, SQLITE_CANTOPEN,
                    QStringLiteral("Το αρχείο '%1' δεν βρέθηκε.").arg(path));
    ConfigureLibrary();
    Database database;
    int flags = options.readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
    if (options.create && !options.readOnly)
        flags |= SQLITE_OPEN_CREATE;
    const QByteArray file = path.toUtf8();
    int rc = sqlite3_open_v2(file.constData(), &database.d->handle, flags | SQLITE_OPEN_FULLMUTEX,
                             nullptr);
    if (rc != SQLITE_OK)
        Throw(database.d->handle, rc, path);
    database.d->path = path;
    database.d->cache.SetCapacity(options.statementCacheSize);
    sqlite3_extended_result_codes(database.d->handle, 0);
    rc = RegisterSqlExtensions(database.d->handle);
    if (rc != SQLITE_OK)
        Throw(database.d->handle, rc);
    database.SetBusyTimeout(options.busyTimeoutMs);
    sqlite3_update_hook(database.d->handle, &Impl::RowChanged, database.d.get());
    sqlite3_rollback_hook(database.d->handle, &Impl::RolledBack, database.d.get());
    // Reading the schema fails here, not later, when the file is not a database.
    database.d->Run(QStringLiteral("SELECT count(*) FROM sqlite_master"));
    database.d->Run(QStringLiteral("PRAGMA foreign_keys=ON"));
    // A sort that no index gives and a temporary table grow into temporary files past their
    // cache, so that a report over a year is not held whole in memory.
    database.d->Run(QStringLiteral("PRAGMA temp_store=FILE"));
    if (!options.readOnly)
        database.d->Run(QStringLiteral("PRAGMA journal_mode=DELETE"));
    return database;
}

bool Database::isOpen() const
{
    return d && d->handle;
}

void Database::Close()
{
    d->Close();
}

QString Database::path() const
{
    return d->path;
}

void Database::Execute(const QString &sql, const Params &params)
{
    Statement statement(d->handle, &d->cache, sql);
    statement.Bind(params);
    while (statement.Step()) {
    }
    d->Committed();
}

void Database::ExecuteScript(const QString &sql)
{
    // A script may change the schema: no kept statement outlives it.
    struct ClearAfter {
        StatementCache &cache;
        ~ClearAfter() { cache.Clear(); }
    } clearAfter{d->cache};
    Transaction transaction(*this);
    const QByteArray utf8 = sql.toUtf8();
    const char *cursor = utf8.constData();
    const char *end = cursor + utf8.size();
    while (cursor < end) {
        sqlite3_stmt *stmt = nullptr;
        const char *tail = nullptr;
        int rc = sqlite3_prepare_v2(d->handle, cursor, int(end - cursor), &stmt, &tail);
        if (rc != SQLITE_OK)
            Throw(d->handle, rc,
                  QString::fromUtf8(cursor, int(std::min<qsizetype>(end - cursor, 200))));
        if (stmt) {
            while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            }
            const QString text = QString::fromUtf8(sqlite3_sql(stmt));
            sqlite3_finalize(stmt);
            if (rc != SQLITE_DONE)
                Throw(d->handle, rc, text);
        }
        cursor = tail;
    }
    transaction.Commit();
}

int Database::Changes() const
{
    return sqlite3_changes(d->handle);
}

Database::ContentMark Database::Content()
{
    return {sqlite3_total_changes64(d->handle),
            Scalar(QStringLiteral("PRAGMA data_version")).toInt()};
}

std::int64_t Database::LastInsertId() const
{
    return sqlite3_last_insert_rowid(d->handle);
}

Recordset Database::Query(const QString &sql, const Params &params)
{
    Statement statement(d->handle, &d->cache, sql);
    statement.Bind(params);
    Recordset result;
    bool row = statement.Step();
    result.d->columns = statement.Columns();
    const int columns = int(result.d->names().size());
    for (; row; row = statement.Step()) {
        std::vector<Value> values;
        values.reserve(columns);
        for (int i = 0; i < columns; ++i)
            values.push_back(statement.Column(i));
        result.d->rows.push_back(std::move(values));
    }
    return result;
}

Recordset Database::QueryForward(const QString &sql, const Params &params)
{
    Recordset result;
    result.d->forward = std::make_unique<Recordset::Impl::Forward>(d->handle, sql, params);
    Statement &statement = result.d->forward->statement;
    statement.Bind(params);
    const bool row = statement.Step();
    result.d->columns = statement.Columns();
    if (row)
        result.d->TakeRow();
    return result;
}

Recordset Database::QueryForwardOneBack(const QString &sql, const Params &params)
{
    Recordset result = QueryForward(sql, params);
    result.d->forward->oneBack = true;
    result.d->forward->done = result.d->rows.empty();
    return result;
}

Value Database::Scalar(const QString &sql, const Params &params)
{
    Statement statement(d->handle, &d->cache, sql);
    statement.Bind(params);
    if (!statement.Step() || statement.ColumnCount() == 0)
        return Value();
    return statement.Column(0);
}

Recordset Database::OpenDynaset(const QString &sql, const QString &table, const QString &keyColumn,
                                const Params &params)
{
    Recordset result = Query(sql, params);
    if (!result.HasField(keyColumn))
        throw Error(Error::Kind::NotFound, SQLITE_ERROR,
                    QStringLiteral("Το πεδίο κλειδί '%1' λείπει από την επιλογή.").arg(keyColumn),
                    sql);
    result.d->database = this;
    result.d->table = table;
    result.d->keyColumn = keyColumn;
    return result;
}

void Database::Attach(const QString &path, const QString &alias)
{
    // The alias is an identifier chosen by the program; the file name travels as a value.
    Execute(QStringLiteral("ATTACH DATABASE ? AS %1").arg(QuoteIdentifier(alias)), {path});
}

void Database::Detach(const QString &alias)
{
    Execute(QStringLiteral("DETACH DATABASE %1").arg(QuoteIdentifier(alias)));
}

void Database::Begin()
{
    if (d->depth == 0)
        d->Run(QStringLiteral("BEGIN IMMEDIATE"));
    else
        d->Run(QStringLiteral("SAVEPOINT level%1").arg(d->depth));
    ++d->depth;
}

void Database::Commit()
{
    if (d->depth <= 0)
        throw Error(Error::Kind::General, SQLITE_MISUSE,
                    QStringLiteral("Δεν υπάρχει ανοικτή συναλλαγή."));
    if (d->depth == 1)
        d->Run(QStringLiteral("COMMIT"));
    else
        d->Run(QStringLiteral("RELEASE level%1").arg(d->depth - 1));
    --d->depth;
    d->Committed();
}

void Database::Rollback()
{
    if (d->depth <= 0)
        return;
    --d->depth;
    // SQLite may already have rolled the whole transaction back on its own (disk full, I/O).
    if (sqlite3_get_autocommit(d->handle)) {
        d->depth = 0;
        return;
    }
    if (d->depth == 0) {
        d->Run(QStringLiteral("ROLLBACK"));
    } else {
        d->Run(QStringLiteral("ROLLBACK TO level%1").arg(d->depth));
        d->Run(QStringLiteral("RELEASE level%1").arg(d->depth));
    }
}

int Database::TransactionDepth() const
{
    return d->depth;
}

void Database::WatchWrites(std::function<void(Written)> watch)
{
    d->writeWatch = std::move(watch);
}

StatementCacheStats Database::CacheStats() const
{
    return {d->cache.lookups(), d->cache.hits(), d->cache.size(), d->cache.capacity()};
}

void Database::SetBusyTimeout(int ms)
{
    d->busyTimeoutMs = ms;
    // SQLite's own handler sleeps longer and longer (up to 100 ms) between tries and misses a
    // lock that a long writer frees only briefly; this one tries every few milliseconds.
    sqlite3_busy_handler(d->handle, ms > 0 ? WaitWhileBusy : nullptr, d.get());
}

void Database::HandOver()
{
    if (d->depth > 0 || d->InTransaction())
        throw Error(Error::Kind::General, SQLITE_MISUSE,
                    QStringLiteral("Υπάρχει ήδη ανοικτή συναλλαγή."));
    std::this_thread::sleep_for(std::chrono::milliseconds(kHandOverMs));
}

int Database::BusyTimeout() const
{
    return d->busyTimeoutMs;
}

bool Database::TableExists(const QString &table, const QString &schema)
{
    return Scalar(QStringLiteral("SELECT count(*) FROM %1.sqlite_master WHERE type='table' AND "
                                 "lower(name)=lower(?)")
                      .arg(QuoteIdentifier(schema)),
                  {table})
               .toInt() > 0;
}

bool Database::ColumnExists(const QString &table, const QString &column)
{
    const QStringList columns = Columns(table);
    return std::any_of(columns.begin(), columns.end(), [&](const QString &c) {
        return c.compare(column, Qt::CaseInsensitive) == 0;
    });
}

QStringList Database::Columns(const QString &table, const QString &schema)
{
    QStringList result;
    Recordset rs =
        Query(QStringLiteral("SELECT name FROM pragma_table_info(?, ?)"), {table, schema});
    for (; !rs.Eof(); rs.MoveNext())
        result << rs.Field(0).toString();
    return result;
}

QStringList Database::Tables(const QString &schema)
{
    QStringList result;
    Recordset rs = Query(QStringLiteral("SELECT name FROM %1.sqlite_master WHERE type='table' AND "
                                        "name NOT LIKE 'sqlite_%' ORDER BY name")
                             .arg(QuoteIdentifier(schema)));
    for (; !rs.Eof(); rs.MoveNext())
        result << rs.Field(0).toString();
    return result;
}

void Database::Vacuum()
{
    Execute(QStringLiteral("VACUUM"));
    UpdateStatistics();
}

void Database::Optimize()
{
    if (d->handle) {
        d->Optimize();
        SetBusyTimeout(BusyTimeout());
    }
}

bool Database::UpdateStatistics()
{
    Scalar(QStringLiteral("PRAGMA analysis_limit = 400"));
    bool done = true;
    try {
        Execute(QStringLiteral("ANALYZE main"));
    } catch (const Error &) {
        done = false;
    }
    Scalar(QStringLiteral("PRAGMA analysis_limit = 0"));
    return done;
}

void Database::VacuumInto(const QString &targetPath)
{
    Execute(QStringLiteral("VACUUM INTO ?"), {targetPath});
}

QString Database::IntegrityCheck()
{
    QStringList lines;
    Recordset rs = Query(QStringLiteral("PRAGMA integrity_check"));
    for (; !rs.Eof(); rs.MoveNext())
        lines << rs.Field(0).toString();
    return lines.join(u'\n');
}

sqlite3 *Database::handle() const
{
    return d->handle;
}

// ---------------------------------------------------------------------------------------------
// Transaction

Transaction::Transaction(Database &database) : db_(database)
{
    db_.Begin();
}

Transaction::~Transaction()
{
    if (!active_)
        return;
    try {
        db_.Rollback();
    } catch (...) {
        // A failed rollback in a destructor has nowhere to go; SQLite ends the transaction
        // itself when the connection closes.
    }
}

void Transaction::Commit()
{
    if (!active_)
        return;
    db_.Commit();
    active_ = false;
}

void Transaction::Rollback()
{
    if (!active_)
        return;
    active_ = false;
    db_.Rollback();
}

Bookkeeping::Bookkeeping(Database &database) : db_(database)
{
    ++db_.d->bookkeeping;
}

Bookkeeping::~Bookkeeping()
{
    --db_.d->bookkeeping;
}

// ---------------------------------------------------------------------------------------------
// ReadTransaction

ReadTransaction::ReadTransaction(Database &database) : db_(database)
{
    if (db_.TransactionDepth() > 0)
        throw Error(Error::Kind::General, SQLITE_MISUSE,
                    QStringLiteral("Υπάρχει ήδη ανοικτή συναλλαγή."));
    db_.Execute(QStringLiteral("BEGIN DEFERRED"));
    try {
        // The first read takes the shared lock that keeps writers out until the end.
        db_.Scalar(QStringLiteral("SELECT count(*) FROM sqlite_master"));
    } catch (...) {
        db_.Execute(QStringLiteral("ROLLBACK"));
        throw;
    }
}

ReadTransaction::~ReadTransaction()
{
    try {
        if (!sqlite3_get_autocommit(db_.handle()))
            db_.Execute(QStringLiteral("ROLLBACK"));
    } catch (...) {
        // Nothing was written; closing the connection ends the transaction as well.
    }
}

ReadSnapshot::ReadSnapshot(Database &database)
{
    // A statement left on its first row keeps the connection's read of the file open.
    const int prepared = sqlite3_prepare_v2(database.handle(), "SELECT 1 FROM sqlite_master", -1,
                                            &statement_, nullptr);
    if (prepared != SQLITE_OK)
        Throw(database.handle(), prepared);
    const int stepped = sqlite3_step(statement_);
    if (stepped == SQLITE_ROW || stepped == SQLITE_DONE)
        return; // DONE: a file without a schema, nothing to keep
    sqlite3_finalize(statement_);
    statement_ = nullptr;
    Throw(database.handle(), stepped);
}

ReadSnapshot::~ReadSnapshot()
{
    sqlite3_finalize(statement_);
}

} // namespace db
