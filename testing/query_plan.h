#pragma once

#include "platform/db/database.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace fixtures {

// The plan's steps, one line each ("SEARCH TeachersPay USING INDEX ..."). The plan is made when
// the statement is prepared, so its parameters stay unbound.
inline QStringList QueryPlan(db::Database &database, const QString &sql)
{
    QStringList steps;
    sqlite3_stmt *statement = nullptr;
    const QByteArray text = (QStringLiteral("EXPLAIN QUERY PLAN ") + sql).toUtf8();
    EXPECT_EQ(sqlite3_prepare_v2(database.handle(), text.constData(), -1, &statement, nullptr),
              SQLITE_OK)
        << sqlite3_errmsg(database.handle());
    while (statement && sqlite3_step(statement) == SQLITE_ROW)
        steps << QString::fromUtf8(
            reinterpret_cast<const char *>(sqlite3_column_text(statement, 3)));
    sqlite3_finalize(statement);
    return steps;
}

} // namespace fixtures
