#pragma once

#include <QString>

// The maintenance program's work on the database files: repair, compaction and the test that no
// other copy of the program holds them.
namespace tool {

// True when another copy of the program holds the database: it cannot be locked exclusively
// within `busyTimeoutMs` (the compaction's test). A file that cannot be read as a database is
// held by no one.
bool DatabaseInUse(const QString &mainDatabase, int busyTimeoutMs);

// Checks the database file and, when the check finds faults, rebuilds its indexes and checks
// again. Returns what the last check still finds ("" when the file is sound). Nothing is
// replaced. Throws db::Error when the file cannot be opened or locked within `busyTimeoutMs`.
QString RepairDatabase(const QString &path, int busyTimeoutMs);

// Compacts the main database in place (the shell's compaction). Throws db::Error (Busy) when
// another copy holds it; the file is then unchanged.
void CompactDatabase(const QString &mainDatabase, int busyTimeoutMs);

} // namespace tool
