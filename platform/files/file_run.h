#pragma once

#include "platform/files/file_lock.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <functional>

namespace files {

// Files written for others (bank, registry, authority and text files): the owner's and the
// group's, never every account's.
inline constexpr QFile::Permissions kSharedFilePermissions =
    QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;

// Takes a run's shared hold of `lock`: when no other run holds it, first alone, to call
// `removeLeftovers` (a lock file this account may only read gives the shared hold alone); while
// another run cleans up, waits up to `waitMs`. False, holding nothing, when the time runs out
// (the lock's failure then says HeldElsewhere) or at once when the lock cannot be had for any
// other reason, which the lock's failure keeps.
bool TakeRunHold(FileLock &lock, const std::function<void()> &removeLeftovers, int waitMs);

// The runs that write one file of a folder, as the backup's runs share an archive: each holds a
// lock beside the file while its temporary file exists; a run that finds no other running
// removes the temporary files that killed runs left, and the last run removes the lock. Another
// run holds the lock alone only while it cleans up: a run waits for that, a bounded time.
class FileRun {
public:
    FileRun(const QString &folder, const QString &fileName);
    ~FileRun();
    FileRun(const FileRun &) = delete;
    FileRun &operator=(const FileRun &) = delete;

    // False when the run could not take its hold and must not write; `problem` then says why.
    bool held() const { return lock_.held(); }
    QString problem() const { return problem_; }
    // The pattern of this run's temporary file, hidden beside the final one.
    QString TemporaryPattern() const;

private:
    void RemoveLeftovers() const;

    QDir folder_;
    QString prefix_;
    FileLock lock_;
    QString problem_;
};

// Writes `content` to `folder`/`fileName` as a whole file with kSharedFilePermissions: through a
// temporary file of a FileRun, renamed over the final name only once complete. False, with the
// reason in `error`, when it cannot; the final name then keeps what it had.
bool WriteWholeFile(const QString &folder, const QString &fileName, const QByteArray &content,
                    QString *error);
// The same from `content` read from its start a block at a time, for a file too large to hold.
bool WriteWholeFile(const QString &folder, const QString &fileName, QIODevice &content,
                    QString *error);

} // namespace files
