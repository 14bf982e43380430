#pragma once

#include "platform/files/file_lock.h"
#include "platform/files/files.h"
#include "shell/stations/restore_swap.h"
#include "shell/stations/stations_in_use.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

namespace tool {

// What the caller of the restore window asks for.
struct RestoreJob {
    QString application;    // window caption's first part; named when the program is open
    QString databaseFolder; // where the files are put back, without a trailing separator
    QString databaseName;   // the main database's file name; base of the archive name
    QString label;          // the name the media are marked with
    bool allTpf = false;    // look for the newest dated archive instead of the fixed name
    QString userFolder;     // folder of the archive on fixed and network volumes ("" or ends "/")
    bool english = false;
};

// A date text as "yyyymmdd" for comparing archive dates (years before 1900 as 1900); "" when
// the text is no date under the regional settings.
QString Date2YyMmDd(const QString &text);

// The folder the archive is looked for in: the volume itself for a removable one, else the job's
// folder on it.
QString ArchiveFolder(const files::Volume &volume, const RestoreJob &job);

// The archive a restore reads: the fixed name in the archive folder, or with `allTpf` the file of
// that folder whose name begins with the latest date ("05-03-2013 TarvinoPro.tpf"); "" when
// there is none.
QString FindArchive(const files::Volume &volume, const RestoreJob &job);

struct RestoreStep {
    int file = 0; // 0-based index of the entry being extracted
    int files = 0;
    QString name;
};
// Told of each step before the files are swapped; returns false to stop (nothing changes).
using RestoreProgress = std::function<bool(const RestoreStep &)>;

using shell::RenameFile;
using shell::Renamer;

// The most a restore writes: far above any database of the program, far below a full disk.
inline constexpr std::uint64_t kMaxRestoreBytes = std::uint64_t(4) << 30;
// Room left over on the database volume beyond the restored files, for their journals.
inline constexpr std::uint64_t kRestoreSpareBytes = std::uint64_t(64) << 20;

// The free bytes of the volume that holds `folder` (-1 when unknown).
std::int64_t FreeBytes(const QString &folder);

struct RestoreRequest {
    QString archivePath;
    QString databaseFolder;
    QString databaseName;
    // Where the payroll program of this user keeps its single-copy lock.
    QString payrollLockFolder;
    int busyTimeoutMs = 5000;
    Renamer rename = RenameFile;
    // The most the archive's files may take together, as declared and as extracted.
    std::uint64_t maxBytes = kMaxRestoreBytes;
    std::function<std::int64_t(const QString &folder)> freeBytes = FreeBytes;
    // Called once the files are extracted and checked, then after each step of the swap.
    std::function<void()> afterStep;
};

struct RestoreOutcome {
    enum class Status {
        Done,
        NoArchive,     // no file at the archive path
        InUse,         // a copy of the payroll program holds the database
        LockFailed,    // a lock cannot be had for another reason: folder (the lock file),
                       // lockFailure and errorNumber
        StationsInUse, // workstation rows are marked in use: `stations`, named in detail
        Refused,       // an entry that is not a bare ".db" name, or no main database: detail
        Foreign,       // a database of the archive is not one of this program: detail
        TooLarge,      // the archive's files are larger than a restore takes: detail
        NoSpace,       // the database volume has not the room for them: detail
        Damaged,       // the archive or a file in it does not read back whole and sound: detail
        Unwritable,    // the files could not be written in `folder`
        Failed,        // the files could not be put in place in `folder`: detail
        Stopped,       // the user stopped before the swap
    };
    Status status = Status::Done;
    QString detail;
    QString folder; // where the files were written or swapped, when that failed
    files::FileLock::Failure lockFailure = files::FileLock::Failure::None;
    int errorNumber = 0;
    std::vector<shell::StationInUse> stations;
};

// Puts the database files of an archive back into the database folder. Only bare ".db" names
// are taken, within the sizes the archive declares, a cap and the free space. The files are
// extracted into a private folder inside the database folder; each must open, pass the
// integrity check and be a database of this program (the main database with its settings row
// at a version the upgrade chain takes). Only then are all swapped in together, under the
// folder's lock and a recorded plan: the earlier files are kept aside until every rename has
// succeeded and put back on any failure, and a run killed halfway is finished at the next start
// of either program. Nothing is swapped while a copy of the payroll program holds the database
// or a workstation row is marked in use.
RestoreOutcome RestoreArchive(const RestoreRequest &request, const RestoreProgress &progress = {});

// Clears the in-use marks of `stations` in the main database of `databaseFolder` under the
// supervisor's code, checked after the session's wait; false, with nothing changed, for a wrong
// code. Throws db::Error.
bool ClearStations(const QString &databaseFolder, const QString &databaseName,
                   const std::vector<shell::StationInUse> &stations, shell::CodeThrottle &throttle,
                   const QString &code);

} // namespace tool
