#pragma once

#include <QString>

namespace tool {

// The machine settings that point every program of this machine at the database folder.
inline constexpr const char *kDatabaseFolderKey = "DBPath";
inline constexpr const char *kReportsFolderKey = "dbRPTsPath";

struct LocateOutcome {
    enum class Status {
        Done,
        NotADatabase, // the file does not open as a database of the program: nothing written
        NotWritten,   // the machine settings cannot be written
    };
    Status status = Status::Done;
    QString folder; // the chosen file's folder
};

// Points the machine at the database folder of a chosen main database file: the file's own
// folder, once the file opens and holds its System row. Throws db::Error (Busy) when another
// copy holds the file beyond `busyTimeoutMs`: a held file is no proof of a foreign one.
LocateOutcome LocateDatabase(const QString &chosenFile, int busyTimeoutMs);

} // namespace tool
