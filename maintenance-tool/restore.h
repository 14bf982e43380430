#pragma once

#include "platform/files/files.h"

#include <QString>
#include <functional>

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

// Renames a file over another, as one step; false with the reason when it cannot.
using Renamer = std::function<bool(const QString &from, const QString &to, QString *error)>;
bool RenameFile(const QString &from, const QString &to, QString *error);

struct RestoreRequest {
    QString archivePath;
    QString databaseFolder;
    QString databaseName;
    // Where the payroll program of this user keeps its single-copy lock.
    QString payrollLockFolder;
    int busyTimeoutMs = 5000;
    Renamer rename = RenameFile;
};

struct RestoreOutcome {
    enum class Status {
        Done,
        NoArchive, // no file at the archive path
        InUse,     // a copy of the payroll program holds the database
        Refused,   // an entry that is not a bare ".db" name, or no main database: detail
        Damaged,   // the archive or a file in it does not read back whole and sound: detail
        Failed,    // a file could not be written or put in place: detail
        Stopped,   // the user stopped before the swap
    };
    Status status = Status::Done;
    QString detail;
};

// Puts the database files of an archive back into the database folder. Only bare ".db" names
// are taken. The files are extracted into a private folder inside the database folder, each must
// open and pass the integrity check, and only then are all swapped in together: the earlier
// files are kept aside until every rename has succeeded and put back on any failure. Nothing is
// swapped while a copy of the payroll program holds the database, and the payroll program of
// this user cannot start while the files are swapped.
RestoreOutcome RestoreArchive(const RestoreRequest &request, const RestoreProgress &progress = {});

} // namespace tool
