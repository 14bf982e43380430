#pragma once

// Inside platform/db only: the prepared statements a connection keeps for reuse.

#include <QHash>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

struct sqlite3_stmt;

namespace db::detail {

// The names of a result's columns, matched without regard to case; the first of equal names wins.
// Built once per prepared statement and shared by every result it gives.
class ColumnNames {
public:
    ColumnNames() = default;
    // `tables`: the table each column comes from ("" for an expression), one per name.
    explicit ColumnNames(QStringList names, QStringList tables = {});

    const QStringList &names() const { return names_; }
    // The column of a name, or -1. A name spelled as the statement spells it is found without
    // folding its case. "Table.Column" that no column is named finds the first column of that
    // name that comes from that table, as "A.*, B.*" results need when A and B share a name.
    int Find(const QString &name) const;

private:
    int FindQualified(const QString &name) const;

    QStringList names_;
    QStringList tables_;
    QHash<QString, int> exact_;
    QHash<QString, int> folded_;
};

// A prepared statement kept between uses, with its column names once they have been read.
struct KeptStatement {
    explicit KeptStatement(sqlite3_stmt *statement) : stmt(statement) {}
    ~KeptStatement();
    KeptStatement(const KeptStatement &) = delete;
    KeptStatement &operator=(const KeptStatement &) = delete;

    sqlite3_stmt *stmt;
    std::shared_ptr<const ColumnNames> columns;
    // How often SQLite had prepared the statement again (after a schema change) when `columns`
    // was read: a new count means the columns may have changed.
    int reprepares = -1;
    std::uint64_t lastUse = 0;
    bool inUse = false;
};

// Statements by their SQL text, at most `capacity` of them; the least recently used one goes
// first. A statement in use when it is dropped is finalized when its user lets it go.
class StatementCache {
public:
    explicit StatementCache(int capacity) : capacity_(capacity) {}

    // The kept statement of `sql` (which may be in use), or null; counts the look-up.
    std::shared_ptr<KeptStatement> Find(const QString &sql);
    // Keeps a newly prepared statement.
    void Keep(const QString &sql, const std::shared_ptr<KeptStatement> &statement);
    // Drops the statement of `sql` when it is `statement`.
    void Drop(const QString &sql, const KeptStatement *statement);
    void Clear();
    void SetCapacity(int capacity);

    int capacity() const { return capacity_; }
    int size() const { return int(statements_.size()); }
    std::int64_t lookups() const { return lookups_; }
    std::int64_t hits() const { return hits_; }

private:
    int capacity_;
    QHash<QString, std::shared_ptr<KeptStatement>> statements_;
    std::uint64_t clock_ = 0;
    std::int64_t lookups_ = 0;
    std::int64_t hits_ = 0;
};

// Statements that change the schema, or which files the connection sees: never kept, and running
// one empties the cache.
bool ChangesSchema(const QString &sql);

} // namespace db::detail
