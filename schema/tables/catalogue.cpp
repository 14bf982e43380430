/*
 * Loads the shipped SQL sources into a database. ReadSqlSource reads a file under the data
 * directory as UTF-8 text. LoadCatalogue runs the schema script. LoadCodeRows runs the code-row
 * scripts and a script over an attached tempDB file, all in one transaction. CreateWorkTables
 * builds a TEMP table from the column list of TeachersPayHours.
 */
#include "schema/tables/catalogue.h"

#include <QDir>
#include <QFile>

namespace schema {

CreationError::CreationError(const QString &message)
    : std::runtime_error(message.toStdString()), message_(message)
{
}

QString ReadSqlSource(const QString &dataDir, const QString &relativePath)
{
    const QString path = QDir(dataDir).filePath(relativePath);
    QFile file(path);
    // The message names the full path that failed to open.
    if (!file.open(QIODevice::ReadOnly))
        throw CreationError(
            QStringLiteral("Δεν ήταν δυνατή η ανάγνωση του αρχείου '%1'.").arg(path));
    return QString::fromUtf8(file.readAll());
}

void LoadCatalogue(db::Database &database, const QString &dataDir)
{
    database.ExecuteScript(ReadSqlSource(dataDir, sources::kCatalogue));
}

void LoadCodeRows(db::Database &database, const QString &dataDir, const QString &tempDbPath)
{
    // Read every source first, so that a missing file changes nothing.
    QStringList scripts;
    for (const QString &source : sources::kCodeRows)
        scripts << ReadSqlSource(dataDir, source);
    const QString fromTempDb = ReadSqlSource(dataDir, sources::kRowsFromTempDb);
    // Checked before the attach, since SQLite would create an empty file for a path that does not
    // exist.
    if (!QFile::exists(tempDbPath))
        throw CreationError(QStringLiteral("Δεν βρέθηκε το αρχείο '%1'.").arg(tempDbPath));

    // A database can be attached only outside a transaction.
    const QString alias = QStringLiteral("tempdb");
    database.Attach(tempDbPath, alias);
    // tempdb is detached on both paths, before a rethrow or after the commit, so the connection
    // never keeps the alias.
    try {
        db::Transaction transaction(database);
        for (const QString &script : scripts)
            database.ExecuteScript(script);
        database.ExecuteScript(fromTempDb);
        transaction.Commit();
    } catch (...) {
        database.Detach(alias);
        throw;
    }
    database.Detach(alias);
}

void CreateWorkTables(db::Database &database)
{
    if (database.TableExists(QStringLiteral("wTeachersPayHours"), QStringLiteral("temp")))
        return;
    // The columns of the stored hours, read from the database, so the two never drift apart.
    db::Recordset columns =
        database.Query(QStringLiteral("PRAGMA main.table_info(TeachersPayHours)"));
    QStringList definitions;
    for (; !columns.Eof(); columns.MoveNext()) {
        const QString name = columns.Field(QStringLiteral("name")).toString();
        // For example, Id with a pk flag gives "Id" INTEGER PRIMARY KEY, and a REAL column Hours
        // gives "Hours" REAL.
        if (columns.Field(QStringLiteral("pk")).toInt() != 0)
            definitions << QStringLiteral("\"%1\" INTEGER PRIMARY KEY").arg(name);
        else
            definitions << QStringLiteral("\"%1\" %2")
                               .arg(name, columns.Field(QStringLiteral("type")).toString());
    }
    // table_info returns no rows for a missing table, so an empty list means TeachersPayHours is
    // not in main.
    if (definitions.isEmpty())
        throw db::Error(db::Error::Kind::NoSuchTable, 1,
                        QStringLiteral("Δεν βρέθηκε ο πίνακας TeachersPayHours."));
    database.Execute(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS wTeachersPayHours (%1)")
                         .arg(definitions.join(QStringLiteral(", "))));
}

} // namespace schema
