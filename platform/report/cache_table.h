#pragma once

#include "platform/db/value.h"
#include "platform/report/report_engine.h"
#include "platform/report/script.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

namespace report {

// The declared columns of a cache table, found by name without regard to case.
struct CacheColumns {
    std::vector<CacheColumn> columns;
    QHash<QString, int> index; // lower-case name -> position

    int IndexOf(const QString &name) const { return index.value(name.toLower(), -1); }
};

// One value of a cache row's value list as written.
struct Literal {
    enum Kind { Null, Number, Text, Date };
    Kind kind = Null;
    QString source; // as written (a number's digits, a text without its quotes)
    double number = 0;
    QDate date;
};

// Splits a list at the commas that are outside apostrophe quotes; blanks around each item go,
// and one empty item after a final comma is dropped.
std::vector<QString> SplitList(const QString &list);

// Reads one literal: 'text' ('' is an apostrophe inside it), a number with "." as decimal point,
// Null, or a Jet date #m/d/yyyy#. Anything else throws Error.
Literal ReadLiteral(const QString &item);

// The value a literal stores in a column of `type`: "2" into a number is 2, a blank text into a
// number or a date is Null, a number into a text is its digits as written. Throws Error when the
// literal cannot be that type.
db::Value ConvertLiteral(const Literal &literal, const CacheColumn &column);

// The cache table of one run: the rows of the declared columns, each with its band key, kept in
// memory in order until their page is laid out.
class CacheTable {
public:
    explicit CacheTable(const std::vector<CacheColumn> &columns);

    // Appends a row (numbered from 1, in order: RowCount() after it) and returns it as stored.
    // Throws Error and appends nothing when a column is unknown or repeated, the counts differ or
    // a value is no literal.
    CacheRow Append(const QString &band, const QString &columnList, const QString &valueList);
    void Clear();
    // Drops the rows numbered up to `last`, once their page is laid out; the numbering goes on.
    void Forget(std::int64_t last);
    std::int64_t RowCount() const { return rows_; }

    // The rows numbered first to last, in order.
    std::vector<CacheRow> Rows(std::int64_t first, std::int64_t last);

private:
    // The columns, by position, that a column list fills, in its order.
    const std::vector<int> &TargetsOf(const QString &columnList);
    std::int64_t FirstKept() const { return rows_ - std::int64_t(kept_.size()) + 1; }

    QHash<QString, std::vector<int>> targets_;
    std::shared_ptr<CacheColumns> columns_;
    std::deque<CacheRow> kept_; // the rows not yet forgotten, the last numbered rows_
    std::int64_t rows_ = 0;
};

} // namespace report
