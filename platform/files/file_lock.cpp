#include "platform/files/file_lock.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace files {

FileLock::FileLock(const QString &path, int mode)
    : path_(path), name_(QFile::encodeName(path)), folderFd_(AT_FDCWD), mode_(mode)
{
}

FileLock::FileLock(int folderFd, const QString &name, int mode)
    : path_(name), name_(QFile::encodeName(name)), folderFd_(::fcntl(folderFd, F_DUPFD_CLOEXEC, 0)),
      mode_(mode)
{
}

FileLock::~FileLock()
{
    if (fd_ >= 0)
        ::close(fd_);
    if (folderFd_ >= 0)
        ::close(folderFd_);
}

bool FileLock::Open()
{
    if (fd_ >= 0)
        return true;
    if (folderFd_ == -1) // the folder could not be kept
        return Fail(Failure::CannotOpen, EBADF);
    if (!OpenRegular())
        return false;
    if (mode_ >= 0)
        KeepMode();
    failure_ = Failure::None;
    return true;
}

// Nothing but a regular file is opened: a FIFO would hold an open for reading until a writer
// came, a device may do anything on an open, a link may lead anywhere.
bool FileLock::OpenRegular()
{
    readOnly_ = false;
    struct stat named = {};
    if (::fstatat(folderFd_, name_.constData(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
        !S_ISREG(named.st_mode))
        return Fail(Failure::NotAFile);
    constexpr int kFlags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    fd_ = ::openat(folderFd_, name_.constData(), O_RDWR | O_CREAT | kFlags,
                   mode_ >= 0 ? mode_ : 0666);
    if (fd_ < 0 && errno == EACCES) {
        fd_ = ::openat(folderFd_, name_.constData(), O_RDONLY | kFlags);
        if (fd_ < 0 && errno == ENOENT) // not there to read, and not to be made
            errno = EACCES;
        readOnly_ = fd_ >= 0;
    }
    if (fd_ < 0)
        return Fail(errno == EISDIR || errno == ELOOP ? Failure::NotAFile : Failure::CannotOpen,
                    errno);
    // Something else may have taken the place between the look and the open.
    struct stat opened = {};
    if (::fstat(fd_, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        ::close(fd_);
        fd_ = -1;
        return Fail(Failure::NotAFile);
    }
    return true;
}

bool FileLock::Fail(Failure failure, int error)
{
    failure_ = failure;
    error_ = error;
    return false;
}

void FileLock::KeepMode() const
{
    struct stat opened = {};
    if (::fstat(fd_, &opened) == 0 && opened.st_uid == ::geteuid() &&
        int(opened.st_mode & 07777) != mode_)
        ::fchmod(fd_, mode_t(mode_));
}

// Open-file-description locks: they belong to this object's descriptor, not to the process, so
// two objects of one process exclude each other as two processes do, and closing some other
// descriptor of the file releases nothing.
bool FileLock::Lock(bool alone)
{
    // A holder that removes the lock file may do so between our opening it and locking it: the
    // lock then holds a file nobody else finds, and the one now at the path is taken instead.
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (!Open())
            return false;
        // A write lock asked of a descriptor open for reading would fail as a bad descriptor.
        if (alone && readOnly_)
            return Fail(Failure::ReadOnly, EACCES);
        struct flock request = {};
        request.l_type = alone ? F_WRLCK : F_RDLCK;
        request.l_whence = SEEK_SET;
        request.l_start = 0;
        request.l_len = 0;
        if (::fcntl(fd_, F_OFD_SETLK, &request) != 0) {
            const int error = errno;
            return error == EAGAIN || error == EACCES ? Fail(Failure::HeldElsewhere)
                                                      : Fail(Failure::CannotOpen, error);
        }
        struct stat opened = {};
        struct stat named = {};
        if (::fstat(fd_, &opened) == 0 &&
            ::fstatat(folderFd_, name_.constData(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
            opened.st_ino == named.st_ino && opened.st_dev == named.st_dev) {
            held_ = true;
            alone_ = alone;
            failure_ = Failure::None;
            return true;
        }
        Release();
    }
    return Fail(Failure::HeldElsewhere);
}

bool FileLock::TryAlone()
{
    return Lock(true);
}

bool FileLock::TryShare()
{
    return Lock(false);
}

void FileLock::Release()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    readOnly_ = false;
    held_ = false;
    alone_ = false;
}

void FileLock::ReleaseAndRemove()
{
    if (held_ && alone_)
        ::unlinkat(folderFd_, name_.constData(), 0);
    Release();
}

QString LockFailureReason(FileLock::Failure failure, int error, bool english)
{
    const auto pick = [english](const char *greek, const char *inEnglish) {
        return english ? QString::fromUtf8(inEnglish) : QString::fromUtf8(greek);
    };
    switch (failure) {
    case FileLock::Failure::None:
    case FileLock::Failure::HeldElsewhere:
        return {};
    case FileLock::Failure::NotAFile:
        return pick("Στη θέση του υπάρχει κάτι που δεν είναι αρχείο (φάκελος, σύνδεσμος ή ειδικό "
                    "αρχείο). Επικοινωνήστε με τον υπεύθυνο του υπολογιστή.",
                    "Something that is not a file (a folder, a link or a special file) is in its "
                    "place. Ask the person who looks after the computer.");
    case FileLock::Failure::CannotOpen:
    case FileLock::Failure::ReadOnly:
        break;
    }
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        return pick("Δεν υπάρχει ελεύθερος χώρος στο δίσκο.",
                    "There is no free space on the disk.");
    case EACCES:
    case EPERM:
    case EROFS:
        return pick("Ο λογαριασμός σας δεν έχει δικαίωμα εγγραφής στο αρχείο ή στον φάκελό του. "
                    "Επικοινωνήστε με τον υπεύθυνο του υπολογιστή.",
                    "Your account may not write the file or its folder. Ask the person who looks "
                    "after the computer.");
    default:
        return pick("Σφάλμα συστήματος: ", "System error: ") +
               QString::fromLocal8Bit(std::strerror(error));
    }
}

QString LockRefusalText(const FileLock &lock)
{
    return QStringLiteral("δεν είναι δυνατό το κλείδωμα στο αρχείο «%1». %2")
        .arg(QDir::toNativeSeparators(lock.path()), LockFailureReason(lock));
}

} // namespace files
