/*
 * Copies the field names and values of a selection's current row so they can still be read after
 * the selection has moved on, and drains a selection to its end while swallowing any exception.
 */
#include "files/common/kept_row.h"

#include "platform/db/error.h"

#include <sqlite3.h>

namespace filetools {

void KeptRow::Keep(const db::Recordset &rows)
{
    const int count = rows.FieldCount();
    // Names are read again only when the field count changes, so a later row with the same count
    // keeps the names read first.
    if (names_.size() != count) {
        names_.clear();
        for (int i = 0; i < count; ++i)
            names_ << rows.FieldName(i);
    }
    values_.resize(std::size_t(count));
    for (int i = 0; i < count; ++i)
        values_[std::size_t(i)] = rows.Field(i);
}

db::Value KeptRow::Field(const QString &name) const
{
    // Linear, case-insensitive search where the first match wins; before any Keep there are no
    // values, so every name throws.
    for (int i = 0; i < int(values_.size()); ++i)
        if (names_[i].compare(name, Qt::CaseInsensitive) == 0)
            return values_[std::size_t(i)];
    throw db::Error(db::Error::Kind::NotFound, SQLITE_ERROR,
                    QStringLiteral("Το πεδίο '%1' δεν υπάρχει.").arg(name));
}

void ReadToEnd(db::Recordset &rows) noexcept
{
    try {
        // Any exception from Eof or MoveNext ends the loop quietly, as noexcept requires.
        while (!rows.Eof())
            rows.MoveNext();
    } catch (...) {
        // A statement that fails has let the file go already.
    }
}

} // namespace filetools
