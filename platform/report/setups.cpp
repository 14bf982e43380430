/*
 * Keeps a report's named print set-ups as rows of the RS table and keeps, in the user's settings,
 * which set-up, printer and paper each report uses. The readers open the database read-only
 * themselves; the writers work on a database the caller has already opened. CurrentSetup joins the
 * two sides: it takes the stored selected id and confirms it against a fresh read of the rows.
 */
#include "platform/report/setups.h"

#include "platform/db/database_files.h"
#include "platform/db/record_gone.h"
#include "platform/settings/settings.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

namespace report {

namespace {

QString SelectionKey(const QString &cacheName, int userId)
{
    // For example, cache "Sales" and user 7 give "Sales\Setup\User7", so each user keeps a
    // separate choice for each report.
    return cacheName + QStringLiteral("\\Setup\\User") + QString::number(userId);
}

} // namespace

QString SetupDatabasePath(const QString &dataFolder)
{
    return QDir(dataFolder).filePath(db::filenames::kReportDefinitions);
}

std::vector<SetupRow> ReadSetups(db::Database &database, const QString &cacheName, int userId)
{
    std::vector<SetupRow> rows;
    // An OwnerId of 0 or NULL makes a row shared by every user. Rows are ordered by title under
    // Greek collation, and equal titles fall back to id so the order stays stable.
    db::Recordset found =
        database.Query(QStringLiteral("SELECT id, Title, OwnerId, Def FROM RS WHERE RptKey = ? "
                                      "AND (OwnerId = ? OR OwnerId = 0 OR OwnerId IS NULL) "
                                      "ORDER BY Title COLLATE GREEK, id"),
                       {cacheName, userId});
    for (; !found.Eof(); found.MoveNext())
        rows.push_back({int(found[QStringLiteral("id")].toInt()),
                        found[QStringLiteral("Title")].toString(),
                        int(found[QStringLiteral("OwnerId")].toInt()),
                        found[QStringLiteral("Def")].toString()});
    return rows;
}

std::vector<SetupRow> ReadSetups(const QString &dataFolder, const QString &cacheName, int userId)
{
    const QString path = SetupDatabasePath(dataFolder);
    // An empty folder or a missing file gives an empty list, not an error, and the report then has
    // only the base set-up.
    if (dataFolder.isEmpty() || !QFileInfo::exists(path))
        return {};
    db::Database database = db::Database::Open(path, {.readOnly = true});
    return ReadSetups(database, cacheName, userId);
}

int SelectedSetupId(const QString &cacheName, int userId)
{
    // With nothing stored, the default 0 selects the base set-up.
    return settings::Value(settings::Scope::User, SelectionKey(cacheName, userId), 0).toInt();
}

void StoreSelectedSetupId(const QString &cacheName, int userId, int id)
{
    settings::SetValue(settings::Scope::User, SelectionKey(cacheName, userId), id);
}

std::optional<SetupRow> CurrentSetup(const QString &dataFolder, const QString &cacheName,
                                     int userId)
{
    const int id = SelectedSetupId(cacheName, userId);
    // Id 0 is the base set-up, which has no row to look up.
    if (id == 0)
        return std::nullopt;
    // The check uses the same owner filter as ReadSetups. A stored id whose row was deleted, or
    // which belongs to another user, therefore gives nullopt, the same as the base set-up. The
    // stored id itself is left in place.
    for (const SetupRow &row : ReadSetups(dataFolder, cacheName, userId))
        if (row.id == id)
            return row;
    return std::nullopt;
}

int InsertSetup(db::Database &database, const QString &cacheName, int userId, const QString &title,
                const QString &def)
{
    // The next id is the largest id plus one, or 1 in an empty table. It is computed inside the
    // caller's transaction.
    const int id =
        int(database.Scalar(QStringLiteral("SELECT COALESCE(MAX(id), 0) + 1 FROM RS")).toInt());
    // Status and Type are always written as 0, and ModDate is set to the current time.
    database.Execute(QStringLiteral("INSERT INTO RS (id, RptKey, Title, Status, Def, OwnerId, "
                                    "ModDate, Type) VALUES (?, ?, ?, 0, ?, ?, ?, 0)"),
                     {id, cacheName, title, def, userId, QDateTime::currentDateTime()});
    return id;
}

QString SetupGoneText()
{
    return QStringLiteral("Η ρύθμιση εκτύπωσης έχει διαγραφεί από άλλο Χρήστη!");
}

void RenameSetup(db::Database &database, int id, const QString &title)
{
    database.Execute(QStringLiteral("UPDATE RS SET Title = ?, ModDate = ? WHERE id = ?"),
                     {title, QDateTime::currentDateTime(), id});
    // An UPDATE that matched no row means the set-up was deleted elsewhere.
    db::RequireChanged(database, SetupGoneText());
}

void SaveSetupDef(db::Database &database, int id, const QString &def)
{
    database.Execute(QStringLiteral("UPDATE RS SET Def = ?, ModDate = ? WHERE id = ?"),
                     {def, QDateTime::currentDateTime(), id});
    db::RequireChanged(database, SetupGoneText());
}

void DeleteSetup(db::Database &database, int id)
{
    // No check is made on the row count, so deleting a row that is already gone does nothing and
    // raises no error.
    database.Execute(QStringLiteral("DELETE FROM RS WHERE id = ?"), {id});
}

QString PrinterNameKey(const QString &cacheName)
{
    // For example, cache "Sales" gives "Sales\Prn\PrnName".
    return cacheName + QStringLiteral("\\Prn\\PrnName");
}

QString PaperKey(const QString &cacheName)
{
    return cacheName + QStringLiteral("\\Prn\\Paper");
}

} // namespace report
