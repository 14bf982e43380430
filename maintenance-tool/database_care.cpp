/*
 * Carries out the maintenance tool's database work on db::Database: a lock test, repair by
 * rebuilding indexes, and compaction through the shell. Busy errors are passed on to the caller;
 * other errors from the integrity check are returned as its text. A check result equal to kSound
 * counts as sound and is turned into an empty string.
 */
#include "maintenance-tool/database_care.h"

#include "platform/db/database.h"
#include "shell/stations/shutdown.h"

#include <sqlite3.h>

namespace tool {

namespace {

const QString kSound = QStringLiteral("ok");

// Builds the Busy error, with SQLITE_BUSY, that callers get when another workstation holds the
// file.
db::Error InUse()
{
    return db::Error(db::Error::Kind::Busy, SQLITE_BUSY,
                     QStringLiteral("Η Βάση Δεδομένων χρησιμοποιείται από άλλο σταθμό εργασίας. "
                                    "Κλείστε την εφαρμογή σε όλους τους σταθμούς και "
                                    "προσπαθήστε ξανά."));
}

// What the integrity check finds; a check that cannot read on reports why.
QString Check(db::Database &database)
{
    // Busy is rethrown so the caller sees the lock. Any other error's message becomes the result,
    // so a file that cannot be read reports a fault instead of throwing.
    try {
        return database.IntegrityCheck();
    } catch (const db::Error &error) {
        if (error.kind() == db::Error::Kind::Busy)
            throw;
        return error.message();
    }
}

} // namespace

bool DatabaseInUse(const QString &mainDatabase, int busyTimeoutMs)
{
    db::Database::OpenOptions options;
    options.busyTimeoutMs = busyTimeoutMs;
    try {
        db::Database database = db::Database::Open(mainDatabase, options);
        // The exclusive lock waits up to busyTimeoutMs; the rollback releases it at once and
        // writes nothing.
        database.Execute(QStringLiteral("BEGIN EXCLUSIVE"));
        database.Execute(QStringLiteral("ROLLBACK"));
        return false;
    } catch (const db::Error &error) {
        // An error that is not Busy, such as a file that is not a database, counts as not in use.
        return error.kind() == db::Error::Kind::Busy;
    }
}

QString RepairDatabase(const QString &path, int busyTimeoutMs)
{
    db::Database::OpenOptions options;
    options.busyTimeoutMs = busyTimeoutMs;
    db::Database database = db::Database::Open(path, options);
    const QString found = Check(database);
    // A sound file is returned without any REINDEX, so it is left untouched.
    if (found == kSound)
        return {};
    try {
        // A REINDEX failure that is not Busy is swallowed, because the second check decides the
        // answer.
        database.Execute(QStringLiteral("REINDEX"));
    } catch (const db::Error &error) {
        // A fault the indexes do not explain: what the check finds again is the answer.
        if (error.kind() == db::Error::Kind::Busy)
            throw;
    }
    const QString remaining = Check(database);
    return remaining == kSound ? QString() : remaining;
}

void CompactDatabase(const QString &mainDatabase, int busyTimeoutMs)
{
    // The shell's Locked result is turned into the Busy error, so callers handle one kind of
    // failure.
    if (shell::CompactDatabaseFile(mainDatabase, busyTimeoutMs) == shell::Compaction::Locked)
        throw InUse();
}

} // namespace tool
