#pragma once

#include "platform/db/error.h"
#include "platform/db/value.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace db {

using Params = std::vector<Value>;

class Recordset;

// What a commit did to the main file of its connection, as the connection's write watch hears it:
// rows added or changed (some perhaps deleted beside them), or rows deleted alone.
enum class Written { Stored, Deleted };

// How the connection's kept statements served the statements it was asked to run.
struct StatementCacheStats {
    std::int64_t lookups = 0; // statements asked for
    std::int64_t hits = 0;    // served by a kept statement
    int size = 0;             // statements kept now
    int capacity = 0;
};

// One open database file. Every connection has foreign keys on, the rollback journal, a bounded
// busy time-out, its savepoint journals in memory and its large sorts and TEMP tables in
// temporary files past their cache (see SetTemporaryFolder), the Jet-compatible SQL functions and
// the Greek collations registered.
//
// A connection keeps up to statementCacheSize prepared statements, by their SQL text, for the next
// run of the same text; a kept statement is reset after each use, so it holds no lock. A
// statement that changes the schema (CREATE, DROP, ALTER, ATTACH, DETACH, VACUUM ...) is never
// kept and empties the cache, as do ExecuteScript and Close; a schema change made by another
// connection is picked up by SQLite, and the column names of a result always follow it.
//
// Collations: GREEK_NOCASE compares without regard to case and accents (Greek and Latin);
// GREEK orders by the Greek alphabet, then without regard to case and accents.
class Database {
public:
    Database();
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;
    Database(Database &&) noexcept;
    Database &operator=(Database &&) noexcept;

    struct OpenOptions {
        bool create = false; // create the file when it is missing
        bool readOnly = false;
        int busyTimeoutMs = 5000;
        int statementCacheSize = 128; // 0 prepares every statement afresh
    };

    // Opens `path`; throws Error when the file is missing (unless create), locked or not a
    // database.
    static Database Open(const QString &path, const OpenOptions &options);
    static Database Open(const QString &path) { return Open(path, OpenOptions{}); }

    bool isOpen() const;
    void Close();
    QString path() const;

    // Runs one statement with bound values (`?` placeholders). The statement completes or
    // changes nothing; a failure throws Error.
    void Execute(const QString &sql, const Params &params = {});

    // Runs several `;`-separated statements as a whole: all or nothing (inside a savepoint).
    void ExecuteScript(const QString &sql);

    // Rows changed by the last Execute.
    int Changes() const;
    // A mark of what the file holds as this connection sees it: two marks differ when this
    // connection changed rows or another connection committed between them. A list shown in a
    // window is read again only when its mark moved.
    struct ContentMark {
        std::int64_t ownChanges = -1;
        std::int64_t othersCommits = -1;
        bool operator==(const ContentMark &) const = default;
    };
    ContentMark Content();
    std::int64_t LastInsertId() const;

    // A read-only result, loaded whole; move with MoveNext and test Eof.
    Recordset Query(const QString &sql, const Params &params = {});

    // The same rows read one at a time as the caller moves on: only the current row is in
    // memory, for a run over a selection of any size. It moves forward only (MoveFirst runs the
    // statement again); RecordCount counts the rows read so far. While rows are left unread the
    // connection holds the file's shared lock, so other connections wait to commit.
    Recordset QueryForward(const QString &sql, const Params &params = {});

    // The same forward read keeping one row more: the row before the current one, so that a walk
    // that reads one row ahead steps back with MovePrevious (and MoveNext returns to the row it
    // left). A second step back throws. MoveLast reads on to the last row.
    Recordset QueryForwardOneBack(const QString &sql, const Params &params = {});

    // The first column of the first row, or Null when there is no row.
    Value Scalar(const QString &sql, const Params &params = {});

    // An editable result over one table: the rows of `sql` (which must select `keyColumn`),
    // whose fields can be changed and saved with Edit/SetField/Update, or added with AddNew.
    Recordset OpenDynaset(const QString &sql, const QString &table, const QString &keyColumn,
                          const Params &params = {});

    // Side databases, for statements that read another file ("IN 'file'" in Jet).
    void Attach(const QString &path, const QString &alias);
    void Detach(const QString &alias);

    // Transactions: the outermost level is BEGIN IMMEDIATE .. COMMIT; inner levels are savepoints.
    // Prefer the Transaction guard below.
    void Begin();
    void Commit();
    void Rollback();
    int TransactionDepth() const;

    StatementCacheStats CacheStats() const;

    // Tells `watch` after each commit of this connection that changed rows of its main file: the
    // outermost Commit of a transaction, or an Execute outside one. Rows of TEMP tables or
    // attached files, rows whose transaction rolled back and rows written under a Bookkeeping
    // guard tell nothing. An empty `watch` stops.
    void WatchWrites(std::function<void(Written)> watch);

    // A lock held by another connection is waited for up to `ms` milliseconds, tried every few
    // milliseconds; 0 fails at once.
    void SetBusyTimeout(int ms);
    int BusyTimeout() const;
    // Between two transactions of a long run of writes: leaves the file unlocked long enough for
    // a connection waiting for it (here or at another workstation) to take it, so that a long
    // writer shuts no one out. Throws Error when a transaction is open.
    void HandOver();

    // Schema inspection (names without regard to case).
    bool TableExists(const QString &table, const QString &schema = QStringLiteral("main"));
    bool ColumnExists(const QString &table, const QString &column);
    QStringList Columns(const QString &table, const QString &schema = QStringLiteral("main"));
    QStringList Tables(const QString &schema = QStringLiteral("main"));

    // Maintenance: VACUUM of the file in place (under the rollback journal, so that a crash
    // leaves the file as it was), VACUUM INTO a new file, and the integrity check ("ok" when
    // sound).
    void Vacuum();
    void VacuumInto(const QString &targetPath);
    QString IntegrityCheck();
    // Brings the planner's statistics of the main file up to date from a sample of each index
    // (a few hundred rows, so that it costs little whatever the file's size): plans then follow
    // the data as it is, not as it was when the file was new. Vacuum() does it too. The
    // statistics only guide the planner: a file that another workstation keeps locked keeps its
    // old ones, and the result says false.
    bool UpdateStatistics();
    // The cheap refresh SQLite recommends after changes and when a connection closes: only the
    // tables this connection used whose size moved far from what the statistics say are sampled
    // again. Never waits for another connection's lock; nothing inside a transaction or on a
    // read-only file.
    void Optimize();

    sqlite3 *handle() const;

    struct Impl;

private:
    friend class Bookkeeping;
    std::unique_ptr<Impl> d;
};

// While it lives, the rows the connection writes are the program's own keeping (hours rebuilt from
// a timetable, a workstation's marks, the department pays of a pay left unsaved), not a record the
// clerk stored: the write watch hears nothing of them.
class Bookkeeping {
public:
    explicit Bookkeeping(Database &database);
    ~Bookkeeping();
    Bookkeeping(const Bookkeeping &) = delete;
    Bookkeeping &operator=(const Bookkeeping &) = delete;

private:
    Database &db_;
};

// The folder of SQLite's own temporary files (the runs of a large sort, temporary tables past
// their cache) for the whole process, made for this account alone when missing. Called once at a
// program's start, before its first connection; an empty folder leaves SQLite's own choice.
void SetTemporaryFolder(const QString &folder);

// Tells `fault` the file of a connection whenever the event loop of the thread that opened it
// runs while it holds a transaction: a window's work done meanwhile would ride on that
// transaction and share its fate. The test programs watch for it; an empty `fault` stops.
void WatchEventLoop(std::function<void(const QString &path)> fault);
// Makes the watch's check at once, for a step that stands for the event loop without running
// it (a test's answers to the program's boxes).
void CheckEventLoopNow();

// Tells `fault` the file of a connection of this thread that holds a read of it (a statement
// stepped and neither finished nor reset: a forward read under way, a ReadSnapshot) when the
// program is about to show a box or a dialog: every other workstation's save would wait on the
// clerk. The test programs watch for it; an empty `fault` stops.
void WatchBoxes(std::function<void(const QString &path)> fault);
// The check of that watch, made before a box or a dialog comes up (a test's answers to them).
// It walks the statements of this thread's connections: never on a path run per row.
void CheckBeforeBox();
// The file of a connection of this thread that holds a read, or empty.
QString ReadHeldHere();

// Held by a run that yields to the event loop with its transaction open while a modal progress
// keeps every other window out: the watch stays silent while one lives on this thread.
class ModalYield {
public:
    ModalYield();
    ~ModalYield();
    ModalYield(const ModalYield &) = delete;
    ModalYield &operator=(const ModalYield &) = delete;
};

// Scoped unit of work: commits on Commit(), rolls back when it goes out of scope uncommitted.
// Nested guards become savepoints inside the outer transaction.
class Transaction {
public:
    explicit Transaction(Database &database);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    void Commit();
    void Rollback();
    bool active() const { return active_; }

private:
    Database &db_;
    bool active_ = true;
};

// Scoped read of a consistent state: while it lives the file does not change under this
// connection, and no other connection can commit a write to it (they wait their busy time-out).
// Throws Error when the file cannot be read (locked by a writer beyond the busy time-out).
class ReadTransaction {
public:
    explicit ReadTransaction(Database &database);
    ~ReadTransaction();
    ReadTransaction(const ReadTransaction &) = delete;
    ReadTransaction &operator=(const ReadTransaction &) = delete;

private:
    Database &db_;
};

// Scoped hold on the file as this connection reads it, for a run of several walks that must see
// the same data: while it lives no other connection commits a write (they wait their busy
// time-out). Unlike ReadTransaction it opens no transaction, so the run may still write through
// a Transaction of its own, and the event loop may run meanwhile (a run with its progress box).
// Throws Error when the file cannot be read.
class ReadSnapshot {
public:
    explicit ReadSnapshot(Database &database);
    ~ReadSnapshot();
    ReadSnapshot(const ReadSnapshot &) = delete;
    ReadSnapshot &operator=(const ReadSnapshot &) = delete;

private:
    sqlite3_stmt *statement_ = nullptr;
};

// Rows of a query, held in memory (or read one at a time, see QueryForward). Field names are
// matched without regard to case; a name spelled as the statement spells it is found fastest. A
// field may also be named with its table ("TeachersRelations.Id"): of the columns so named, the
// one taken from that table (not its alias) answers; a bare name reads the first column of that
// name.
class Recordset {
public:
    Recordset();
    ~Recordset();
    Recordset(Recordset &&) noexcept;
    Recordset &operator=(Recordset &&) noexcept;

    bool Eof() const;
    bool Bof() const;
    bool IsEmpty() const { return RecordCount() == 0; }
    int RecordCount() const;
    void MoveFirst();
    void MoveLast();
    void MoveNext();
    void MovePrevious();
    void Move(int row);
    int Position() const;

    int FieldCount() const;
    QString FieldName(int index) const;
    bool HasField(const QString &name) const;
    // The index of a field, for reading many rows by index; throws Error(NotFound) when unknown.
    int FieldIndex(const QString &name) const;
    // Throws Error(NotFound) for an unknown field name.
    Value Field(const QString &name) const;
    Value Field(int index) const;
    Value operator[](const QString &name) const { return Field(name); }

    // Editing (dynasets only): Edit the current row or AddNew, set fields, then Update.
    void Edit();
    void AddNew();
    void SetField(const QString &name, const Value &value);
    void Update();
    void CancelUpdate();
    // Deletes the current row from the table.
    void Delete();

private:
    friend class Database;
    struct Impl;
    std::unique_ptr<Impl> d;
};

// Yes/no test in SQL: write conditions as "<col> <> 0" / "<col> = 0"; in code use Value::toBool().

} // namespace db
