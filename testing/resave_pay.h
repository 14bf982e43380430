#pragma once

#include "platform/db/database.h"

#include <QString>
#include <cstdint>
#include <functional>

namespace fixtures {

// What another workstation does when it saves a pay again, at a connection of its own to the
// file: the pay's row goes and comes back under a new id (a save deletes and inserts), with one
// cent more to pay. The new id. A file held longer than `busyTimeoutMs` throws db::Error;
// `opened` is told the connection once it is open.
inline std::int64_t ResavePayElsewhere(const QString &path, std::int64_t payId,
                                       int busyTimeoutMs = 5000,
                                       const std::function<void(db::Database &)> &opened = {})
{
    db::Database other = db::Database::Open(path, {.busyTimeoutMs = busyTimeoutMs});
    if (opened)
        opened(other);
    db::Transaction transaction(other);
    other.Execute(QStringLiteral("CREATE TEMP TABLE ResavedPay AS SELECT * FROM TeachersPay "
                                 "WHERE PayId = ?"),
                  {static_cast<long long>(payId)});
    other.Execute(QStringLiteral("UPDATE temp.ResavedPay SET PayId = NULL, "
                                 "PayFinalAmnt = IFNULL(PayFinalAmnt, 0) + 0.01"));
    other.Execute(QStringLiteral("DELETE FROM TeachersPay WHERE PayId = ?"),
                  {static_cast<long long>(payId)});
    other.Execute(QStringLiteral("INSERT INTO TeachersPay SELECT * FROM temp.ResavedPay"));
    const std::int64_t newId = other.LastInsertId();
    transaction.Commit();
    return newId;
}

} // namespace fixtures
