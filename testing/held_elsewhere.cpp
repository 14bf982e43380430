#include "testing/held_elsewhere.h"

#include "platform/db/database.h"

#include <cstring>
#include <exception>
#include <sqlite3.h>
#include <stdexcept>
#include <utility>

namespace fixtures {

HeldElsewhere::HeldElsewhere(const QString &path, const QStringList &begin, int busyTimeoutMs)
    : thread_([this, path, begin, busyTimeoutMs] { Hold(path, begin, busyTimeoutMs); })
{
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return started_; });
    if (failure_.empty())
        return;
    lock.unlock();
    thread_.join();
    throw std::runtime_error("another workstation's hold on " + path.toStdString() + " (" +
                             begin.join(QStringLiteral("; ")).toStdString() +
                             ") could not be taken: " + failure_);
}

HeldElsewhere::~HeldElsewhere()
{
    {
        const std::lock_guard lock(mutex_);
        release_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

// Nothing thrown leaves the thread: a failure to take the hold goes to the constructor, one to
// let it go is the connection's close, which lets it go too.
void HeldElsewhere::Hold(const QString &path, const QStringList &begin, int busyTimeoutMs)
{
    std::string failure;
    try {
        db::Database other = db::Database::Open(path, {.busyTimeoutMs = busyTimeoutMs});
        for (const QString &statement : begin)
            other.Execute(statement);
        std::unique_lock lock(mutex_);
        started_ = true;
        changed_.notify_all();
        changed_.wait(lock, [this] { return release_; });
        lock.unlock();
        other.Execute(QStringLiteral("ROLLBACK"));
        return;
    } catch (const std::exception &error) {
        failure = error.what();
    } catch (...) {
        failure = "an unknown error";
    }
    const std::lock_guard lock(mutex_);
    if (started_)
        return;
    failure_ = failure.empty() ? std::string("an error without a description") : failure;
    started_ = true;
    changed_.notify_all();
}

HeldAfterCommit::HeldAfterCommit(db::Database &database)
    : database_(database), changes_(sqlite3_total_changes64(database.handle()))
{
    sqlite3_trace_v2(database_.handle(), SQLITE_TRACE_STMT, &HeldAfterCommit::Traced, this);
}

HeldAfterCommit::~HeldAfterCommit()
{
    sqlite3_trace_v2(database_.handle(), 0, nullptr, nullptr);
}

// A statement is traced as it starts, before it takes any lock: the hold is there when it reads.
int HeldAfterCommit::Traced(unsigned, void *self, void *statement, void *)
{
    auto *held = static_cast<HeldAfterCommit *>(self);
    if (held->held_)
        return 0;
    const char *sql = sqlite3_sql(static_cast<sqlite3_stmt *>(statement));
    if (sql && std::strcmp(sql, "COMMIT") == 0) {
        held->committed_ = true;
        return 0;
    }
    // A statement that changed rows outside a transaction committed them as it ended.
    sqlite3 *handle = held->database_.handle();
    const sqlite3_int64 changes = sqlite3_total_changes64(handle);
    const bool wrote = std::exchange(held->changes_, changes) != changes;
    if (wrote && sqlite3_get_autocommit(handle))
        held->committed_ = true;
    if (!held->committed_)
        return 0;
    // Nothing thrown may cross SQLite: a hold that cannot be taken leaves taken() false.
    held->committed_ = false;
    try {
        held->held_ = std::make_unique<HeldElsewhere>(
            QString::fromUtf8(sqlite3_db_filename(held->database_.handle(), "main")),
            ExclusiveHold());
    } catch (const std::exception &) {
    }
    return 0;
}

HeldAtStatement::HeldAtStatement(db::Database &database, int statement)
    : database_(database), statement_(statement)
{
    sqlite3_trace_v2(database_.handle(), SQLITE_TRACE_STMT, &HeldAtStatement::Traced, this);
}

HeldAtStatement::HeldAtStatement(db::Database &database, const QString &sql)
    : database_(database), sql_(sql.toStdString())
{
    sqlite3_trace_v2(database_.handle(), SQLITE_TRACE_STMT, &HeldAtStatement::Traced, this);
}

HeldAtStatement::~HeldAtStatement()
{
    sqlite3_trace_v2(database_.handle(), 0, nullptr, nullptr);
}

// A statement is traced as it starts, before it takes any lock: the hold is there when it reads.
int HeldAtStatement::Traced(unsigned, void *self, void *statement, void *)
{
    auto *held = static_cast<HeldAtStatement *>(self);
    ++held->started_;
    if (held->taken_)
        return 0;
    if (held->sql_.empty()) {
        if (held->started_ != held->statement_)
            return 0;
    } else {
        const char *sql = sqlite3_sql(static_cast<sqlite3_stmt *>(statement));
        if (!sql || !std::strstr(sql, held->sql_.c_str()))
            return 0;
    }
    // Nothing thrown may cross SQLite. A read of the program's own still open cannot be waited
    // out from inside it: the hold gives up at once.
    try {
        held->held_ = std::make_unique<HeldElsewhere>(
            QString::fromUtf8(sqlite3_db_filename(held->database_.handle(), "main")),
            ExclusiveHold(), 0);
        held->taken_ = true;
    } catch (const std::exception &) {
    }
    return 0;
}

HeldBeforeOrAt::HeldBeforeOrAt(db::Database &database, const QString &sql)
{
    if (sql.isEmpty())
        before_ = std::make_unique<HeldElsewhere>(database.path(), ExclusiveHold());
    else
        at_ = std::make_unique<HeldAtStatement>(database, sql);
}

} // namespace fixtures
