/*
 * Reads the table and row scripts first, so an unreadable source throws before the transaction
 * opens, then runs both and commits them together.
 */
#include "schema/upgrade/base_database.h"

#include "schema/tables/catalogue.h"

namespace schema {

void CreateBaseDatabase(db::Database &database, const QString &dataDir)
{
    const QString tables = ReadSqlSource(dataDir, kBaseSchemaSource);
    const QString rows = ReadSqlSource(dataDir, kBaseRowsSource);
    db::Transaction transaction(database);
    database.ExecuteScript(tables);
    database.ExecuteScript(rows);
    transaction.Commit();
}

} // namespace schema
