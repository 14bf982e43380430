#pragma once

#include "platform/files/file_lock.h"

#include <QString>
#include <QTemporaryFile>
#include <cstdint>
#include <memory>

namespace files {

// The account's own folder for the scratch copies of a run (a backup's archive before it goes
// to the media, an archive put together from media): a sub-folder of the per-user
// application-data folder, on disk and readable by this account alone. Never the session's
// runtime folder, often a small RAM disk, nor the system's temporary folder, whatever
// XDG_RUNTIME_DIR holds. "" when the account has no application-data folder.
QString RunFoldersRoot();

// Removes the run folders whose run is gone (killed, crashed) below the root, and those that
// earlier versions kept in the session's runtime folder (or Qt's stand-in for it in the system's
// temporary folder) and in the cache folder, where nothing would look for them again; the
// folders of runs alive now, in this program or the other, stay. Only real folders that this
// account owns are removed, in roots reached without a link: nothing is made, locked or removed
// through a link, and a link inside a run folder goes as a link.
void RemoveAbandonedRunFolders();
// The same below `root` alone.
void RemoveAbandonedRunFolders(const QString &root);

// The free bytes of the volume that holds `folder`, or its nearest folder that exists; -1 when
// unknown.
std::int64_t FreeBytes(const QString &folder);

// One run's private folder below the root, held by a lock for as long as the object lives and
// removed with everything in it when it goes. Making one first removes the abandoned ones. A
// root that is a link, or another account's, gets no run folder.
class RunFolder {
public:
    explicit RunFolder(const QString &root = RunFoldersRoot());
    ~RunFolder();
    RunFolder(const RunFolder &) = delete;
    RunFolder &operator=(const RunFolder &) = delete;

    bool isValid() const { return !path_.isEmpty(); }
    // The folder the run could not make (the root when there is none yet): what a message names.
    QString root() const { return root_; }
    QString path() const { return path_; }
    QString filePath(const QString &name) const;

private:
    struct Held;

    QString root_;
    QString path_;
    std::unique_ptr<Held> held_;
};

// A run's scratch file (`pattern` names it, "XXXXXX" for the letters that make it unique) in a
// run folder of its own, readable by this account alone; a killed run's copy is removed by the
// next run or start, never left in the system's temporary folder. Removed with the object.
class ScratchFile {
public:
    explicit ScratchFile(const QString &pattern, const QString &root = RunFoldersRoot());
    // False, with the reason in errorString(), when no run folder or file could be made.
    bool open();
    QTemporaryFile &file() { return file_; }
    QString errorString() const;

private:
    RunFolder folder_;
    QTemporaryFile file_;
};

} // namespace files
