#pragma once

#include "platform/db/database.h"

#include <QDate>
#include <QString>
#include <cstdint>

// Small helpers for the rows that the engine's fixtures write.
namespace fixturerows {

// A key bound into a statement.
inline db::Value Id(std::int64_t id)
{
    return db::Value(static_cast<long long>(id));
}

// Inserts one row and gives its key.
inline std::int64_t Insert(db::Database &database, const QString &sql,
                           const db::Params &params = {})
{
    database.Execute(sql, params);
    return database.LastInsertId();
}

// A date column that stays empty for an invalid date.
inline db::Value DateOrNull(const QDate &date)
{
    return date.isValid() ? db::Value(date) : db::Value();
}

} // namespace fixturerows
