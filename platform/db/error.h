#pragma once

#include <QString>
#include <stdexcept>

namespace db {

// A failed open, statement, read or transaction step. `code` is SQLite's primary result code,
// `kind` the few cases that callers tell apart.
class Error : public std::runtime_error {
public:
    enum class Kind {
        General,
        Busy,
        Constraint,
        DuplicateColumn,
        NoSuchTable,
        NoSuchColumn,
        NotFound
    };

    Error(Kind kind, int code, const QString &message, const QString &sql = {},
          bool duringWrite = false);

    Kind kind() const { return kind_; }
    int code() const { return code_; }
    QString message() const { return message_; }
    QString sql() const { return sql_; }
    // Met by a write: a statement that changes rows, a write transaction's begin, a statement
    // inside it or its commit. The write did not happen; an error met otherwise stopped a read.
    bool duringWrite() const { return duringWrite_; }

private:
    Kind kind_;
    int code_;
    QString message_;
    QString sql_;
    bool duringWrite_;
};

} // namespace db
