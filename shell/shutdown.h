#pragma once

#include <QString>
#include <functional>

namespace shell {

class frmMdi;

// Compacts a database file through a new file in the same folder. The original is replaced, in
// one rename, only by a complete copy that passes the integrity check; on any failure the
// original stays as it was and the copy goes. The file is held exclusively while it is copied.
// Throws db::Error or AppError on failure. `copied`, when given, sees the copy before it is
// checked.
void CompactDatabaseFile(const QString &path,
                         const std::function<void(const QString &copyPath)> &copied = {});

// Compacts the main and the report-definition databases of the folder. Nothing is compacted
// while another workstation is marked in use. Throws on the first failure.
void CompactDatabases(const QString &folder,
                      const std::function<void(const QString &copyPath)> &copied = {});

// The shut-down sequence before the main window closes: confirmation, release of the
// workstation, closing of the database, and, when the backup window is registered and the user
// wants a backup, compaction and the backup window. False when the user chose to stay: nothing
// has changed then.
bool QueryUnload(frmMdi &mdi);

} // namespace shell
