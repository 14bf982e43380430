#pragma once

#include <QString>

namespace shell {

class frmMdi;

enum class Compaction {
    Done,
    Locked, // another copy of the program held the file for longer than the busy time-out
};

// Compacts a database file in place, under an exclusive lock that it waits for at most
// `busyTimeoutMs`. The file keeps its owner and mode, another copy that has it open goes on
// working with it, and a crash leaves the journal from which the file is restored as it was.
// Locked: nothing was changed. Throws db::Error on any other failure.
Compaction CompactDatabaseFile(const QString &path, int busyTimeoutMs);

// Compacts the main and the report-definition databases of the folder; Locked as soon as one of
// them cannot be locked.
Compaction CompactDatabases(const QString &folder, int busyTimeoutMs);

// The shut-down sequence before the main window closes: confirmation, release of the
// workstation, closing of the database, and, when the backup window is registered and the user
// wants a backup, compaction and the backup window. False when the user chose to stay: nothing
// has changed then.
bool QueryUnload(frmMdi &mdi);

} // namespace shell
