#pragma once

#include "platform/db/database.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace organisation {

// A column of a written row: its name (from the code, never from the user) and its value.
using RowValues = std::vector<std::pair<QString, db::Value>>;

// Writes one row of `table`, keyed by its column Id, inside the caller's transaction: row `id`
// is updated, or a new row inserted when `id` is 0. Gives the row's Id, or no value when row
// `id` is no longer there (another workstation deleted it): then nothing is written.
std::optional<std::int64_t> WriteRow(db::Database &database, const QString &table, std::int64_t id,
                                     const RowValues &values);

// A text as the literal builder stores it: trimmed, without apostrophes and CR LF pairs, one
// blank for an empty text.
QString LiteralText(const QString &text);

// True when the error is the unique index of `tableColumn` ("WorkTypes.WorkTypeCode") refusing a
// value that another workstation stored between a check and the write.
bool IsUniqueViolation(const db::Error &error, const QString &tableColumn);

// An id as a bound value.
inline db::Value IdValue(std::int64_t id)
{
    return db::Value(static_cast<long long>(id));
}

} // namespace organisation
