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
    if (!QFile::exists(tempDbPath))
        throw CreationError(QStringLiteral("Δεν βρέθηκε το αρχείο '%1'.").arg(tempDbPath));

    // A database can be attached only outside a transaction.
    const QString alias = QStringLiteral("tempdb");
    database.Attach(tempDbPath, alias);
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

void CreateWorkTables(db::Database &database, const QString &dataDir)
{
    database.ExecuteScript(ReadSqlSource(dataDir, sources::kWorkTables));
}

} // namespace schema
