#pragma once

#include "platform/files/file_lock.h"
#include "platform/files/files.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

namespace maintenance {

// What the caller of the backup window asks for.
struct BackupJob {
    QString application;    // window caption's first part; chooses the content
    QString databaseFolder; // without a trailing separator
    QString databaseName;   // the main database's file name; base of the archive name
    QString label;          // the name the media are marked with
    QString userFileName;   // prefix of the archive name
    QString userFolder;     // folder of the archive on fixed and network volumes ("" or ends "/")
    bool english = false;
    // How long a database that another workstation holds is waited for before the run stops.
    int busyTimeoutMs = 5000;
};

// The files that go into the archive, by name: every "*.db" file of the database folder when the
// title is "Tarvino" or "TarvinoPro", else the main database alone.
QStringList BackupContent(const QString &application, const QString &databaseFolder,
                          const QString &databaseName);

// The archive's file name: prefix + the database name less its extension + ".tpf".
QString ArchiveFileName(const QString &databaseName, const QString &prefix = {});

// The folder the archive goes into: the volume itself for a removable one, else the job's folder
// on it.
QString ArchiveFolder(const files::Volume &volume, const BackupJob &job);
QString ArchivePath(const files::Volume &volume, const BackupJob &job);

struct BackupStep {
    int file = 0; // 0-based index of the file being archived
    int files = 0;
    QString name;
    double done = 0; // fraction of the whole run
};
// Told of each step; returns false to stop the run.
using BackupProgress = std::function<bool(const BackupStep &)>;

struct BackupOutcome {
    enum class Status {
        Done,
        NoMedium,           // the volume is no longer there
        FolderNotMade,      // errorNumber and detail
        MissingDatabase,    // the main database is not in its folder
        DatabaseUnreadable, // a database cannot be opened or read consistently
        DatabaseHeld,       // another workstation held a database throughout the wait: detail
                            // (its file name)
        ReadFailed,         // a file cannot be read into the archive
        WriteFailed,        // the archive cannot be written (a full or write-protected medium)
        CheckFailed,        // the archive written does not read back whole
        ReplaceFailed,      // the earlier archive cannot be replaced by the new one
        Busy,               // another run held the archive's lock throughout the wait
        LockFailed,         // the archive's lock cannot be had for another reason: detail (the
                            // lock file), lockFailure and errorNumber
        Stopped,            // the user stopped the run
        MediaCancelled,     // the clerk cancelled the request for a further medium
        MediumUnusable,     // a medium could not take its part (the clerk was told)
        WorkFolderFailed,   // the program's own folder for the run cannot be made or written:
                            // detail (its root), needed and free
        WorkFolderNoRoom,   // the volume of that folder has not the room: detail, needed and free
    };
    Status status = Status::Done;
    QString archivePath;
    int errorNumber = 0;
    QString detail; // the reason as the system gives it
    int media = 0;  // the removable media the archive was written on
    files::FileLock::Failure lockFailure = files::FileLock::Failure::None;
    // The bytes the run needed and found free where it keeps its copy; -1 unknown.
    std::int64_t needed = -1;
    std::int64_t free = -1;
};

// The outcome of a run whose lock `lock` could not be had: Busy when another run held it,
// LockFailed with the reason otherwise.
BackupOutcome LockNotHad(const files::FileLock &lock, const QString &archivePath);

// Writes `files` into the archive at `archivePath`. Each database is read while a read
// transaction holds it, so no workstation commits while it is copied. The archive is written
// under a temporary name beside its final one, read back whole, and only then renamed over an
// earlier archive; on any failure the earlier archive stays as it was and no temporary file is
// left.
BackupOutcome WriteBackup(const QStringList &files, const QString &archivePath,
                          const BackupProgress &progress = {}, int busyTimeoutMs = 5000);

// The whole run of the backup window on a chosen volume: the volume must still be there, the
// job's folder is made when missing, the main database must exist, then WriteBackup.
BackupOutcome RunBackup(const BackupJob &job, const files::Volume &volume,
                        const BackupProgress &progress = {});

} // namespace maintenance
