#pragma once

#include <QByteArray>
#include <QString>

namespace files {

// A lock on a file shared by every copy of the program, also on other machines over a network
// share: many may hold it shared, one alone. The system drops it when its holder ends, however
// it ends, so a killed copy never leaves it held. The lock file stays in place unless its holder
// removes it. A link in the lock file's place is never followed, and only a regular file is ever
// opened: a FIFO, a device or a folder in its place is refused at once, never waited on.
class FileLock {
public:
    // Why the last Open, TryAlone or TryShare did not give the lock. ReadOnly: the lock file
    // could be opened for reading only, which gives the shared hold and never the lone one.
    enum class Failure { None, HeldElsewhere, NotAFile, CannotOpen, ReadOnly };

    // With `mode` (permission bits such as 0660) the lock file is made with exactly those bits,
    // whatever the umask, and one this account owns is brought to them; without, the umask
    // decides.
    explicit FileLock(const QString &path, int mode = -1);
    // The lock file `name` in the folder open as `folderFd`, whatever becomes of the folder's
    // path meanwhile; the object keeps a descriptor of the folder of its own.
    FileLock(int folderFd, const QString &name, int mode = -1);
    ~FileLock();
    FileLock(const FileLock &) = delete;
    FileLock &operator=(const FileLock &) = delete;

    // Takes the lock alone (or turns a shared hold into it) without waiting; false when another
    // holder has it, when the lock file cannot be opened or made, or when it may only be read
    // (a shared hold is then kept).
    bool TryAlone();
    // Takes the lock shared (or turns a lone hold into a shared one, with no gap in between)
    // without waiting; false when another holds it alone, or when the lock file cannot be opened
    // or made.
    bool TryShare();
    void Release();
    // Removes the lock file when the lock is held alone (so that nothing is left behind where
    // the lock is seldom taken), then releases it.
    void ReleaseAndRemove();
    // Opens (or makes) the lock file without taking the lock; false when it cannot. A lock file
    // this account may only read is opened for the shared hold alone.
    bool Open();

    bool held() const { return held_; }
    Failure failure() const { return failure_; }
    // The system's error number of a CannotOpen or ReadOnly failure (no room, no rights ...).
    int error() const { return error_; }
    QString path() const { return path_; }

private:
    bool Lock(bool alone);
    bool OpenRegular();
    void KeepMode() const;
    bool Fail(Failure failure, int error = 0);

    QString path_;
    QByteArray name_; // path_ as the system takes it, inside folderFd_
    int folderFd_;
    int mode_ = -1;
    int fd_ = -1;
    bool readOnly_ = false;
    bool held_ = false;
    bool alone_ = false;
    Failure failure_ = Failure::None;
    int error_ = 0;
};

// Why a lock could not be had, in the clerk's words (Greek, or English when asked): something
// else in its place, no room, no rights, or the system's own text. Empty when another holder has
// the lock.
QString LockFailureReason(FileLock::Failure failure, int error, bool english = false);
inline QString LockFailureReason(const FileLock &lock)
{
    return LockFailureReason(lock.failure(), lock.error());
}

// A lock that could not be had for a reason other than another holder, named with its path and
// why: "δεν είναι δυνατό το κλείδωμα στο αρχείο «…». <reason>".
QString LockRefusalText(const FileLock &lock);

} // namespace files
