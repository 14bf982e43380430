/*
 * Checks that a chosen file opens read-only as a database whose System table has at least one row,
 * and only then writes the file's folder into the machine settings. IsProgramDatabase lets a Busy
 * error through, so the caller can tell a file held by another copy apart from a foreign file.
 * WriteFolders reports failure whenever the machine store is read-only or does not sync cleanly.
 */
#include "maintenance-tool/locate.h"

#include "platform/db/database.h"
#include "platform/settings/settings.h"

#include <QFileInfo>
#include <QSettings>

namespace tool {

namespace {

bool IsProgramDatabase(const QString &path, int busyTimeoutMs)
{
    db::Database::OpenOptions readOnly;
    readOnly.readOnly = true;
    readOnly.busyTimeoutMs = busyTimeoutMs;
    try {
        db::Database database = db::Database::Open(path, readOnly);
        return database.TableExists(QStringLiteral("System")) &&
               database.Scalar(QStringLiteral("SELECT count(*) FROM System")).toInt() > 0;
    } catch (const db::Error &error) {
        // A Busy error goes up to the caller unchanged; any other open or query error makes the
        // file count as not a program database.
        if (error.kind() == db::Error::Kind::Busy)
            throw;
        return false;
    }
}

// Both values or neither.
bool WriteFolders(const QString &folder)
{
    const auto store = settings::Open(settings::Scope::Machine);
    if (!store->isWritable())
        return false;
    // Both keys get the same folder, and sync plus status decides success, so a refused write
    // reports failure even after setValue.
    store->setValue(QString::fromLatin1(kDatabaseFolderKey), folder);
    store->setValue(QString::fromLatin1(kReportsFolderKey), folder);
    store->sync();
    return store->status() == QSettings::NoError;
}

} // namespace

LocateOutcome LocateDatabase(const QString &chosenFile, int busyTimeoutMs)
{
    const QFileInfo file(chosenFile.trimmed());
    LocateOutcome outcome;
    outcome.folder = file.absolutePath();
    // The settings are written only after the file check passes, so a rejected file leaves them
    // untouched.
    if (!file.isFile() || !IsProgramDatabase(file.absoluteFilePath(), busyTimeoutMs))
        outcome.status = LocateOutcome::Status::NotADatabase;
    else if (!WriteFolders(outcome.folder))
        outcome.status = LocateOutcome::Status::NotWritten;
    return outcome;
}

} // namespace tool
