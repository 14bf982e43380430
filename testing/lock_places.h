#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <linux/capability.h>
#include <optional>
#include <sched.h>
#include <sys/inotify.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

// What may stand in the place of a lock file when the lock cannot be had, made without the
// machine's rights so that the tests see what a clerk's account meets.
namespace fixtures {

// While it lives, files are opened by the calling thread as by an account without the machine's
// rights: for the root account it gives up overriding the files' permissions (a thread's own
// capabilities), so a file or folder barred to its owner is barred to it too. Nothing to do for
// any other account.
class AsOrdinaryAccount {
public:
    AsOrdinaryAccount()
    {
        if (::geteuid() != 0)
            return;
        header_.version = _LINUX_CAPABILITY_VERSION_3;
        header_.pid = 0;
        if (::syscall(SYS_capget, &header_, kept_) != 0)
            return;
        __user_cap_data_struct without[2];
        std::memcpy(without, kept_, sizeof without);
        for (const int capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER})
            without[capability / 32].effective &= ~(1u << (capability % 32));
        given_ = ::syscall(SYS_capset, &header_, without) == 0;
    }
    ~AsOrdinaryAccount()
    {
        if (given_)
            ::syscall(SYS_capset, &header_, kept_);
    }
    AsOrdinaryAccount(const AsOrdinaryAccount &) = delete;
    AsOrdinaryAccount &operator=(const AsOrdinaryAccount &) = delete;

    // False for the root account when it could not give up its rights.
    bool ordinary() const { return ::geteuid() != 0 || given_; }

private:
    __user_cap_header_struct header_{};
    __user_cap_data_struct kept_[2]{};
    bool given_ = false;
};

namespace lock_place_detail {

inline bool WriteText(const char *path, const QByteArray &text)
{
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool written = ::write(fd, text.constData(), std::size_t(text.size())) == text.size();
    ::close(fd);
    return written;
}

// In a child process alone: a user and a mount namespace of its own (no machine rights needed),
// where `folder` becomes a small volume filled to its last inode and byte.
inline bool FillAsAVolume(const QByteArray &folder, uid_t uid, gid_t gid)
{
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
        return false;
    WriteText("/proc/self/setgroups", "deny");
    if (!WriteText("/proc/self/uid_map",
                   QByteArray::number(uid) + ' ' + QByteArray::number(uid) + " 1") ||
        !WriteText("/proc/self/gid_map",
                   QByteArray::number(gid) + ' ' + QByteArray::number(gid) + " 1"))
        return false;
    // Nothing of this namespace reaches the machine's mounts.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("ravelt-full", folder.constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                "size=16k,nr_inodes=8,mode=0755") != 0)
        return false;
    int filler = -1;
    for (int i = 0;; ++i) {
        const QByteArray name = folder + "/filler" + QByteArray::number(i);
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno != ENOSPC)
                return false;
            break;
        }
        if (filler >= 0)
            ::close(filler);
        filler = fd;
    }
    static const char block[4096] = {};
    while (::write(filler, block, sizeof block) > 0) {
    }
    const bool full = errno == ENOSPC;
    ::close(filler);
    return full;
}

} // namespace lock_place_detail

// What a place holds instead of a lock file that can be had.
enum class LockPlaceKind {
    Fifo,             // another account's FIFO that it may only read
    Folder,           // a folder
    Link,             // a link to a file that does not exist
    ReadOnlyFile,     // another account's lock file that this account may only read
    UnwritableFolder, // no lock file, and a folder this account may not write
    FullVolume,       // no lock file, on a volume without room
};

struct LockPlaceCase {
    const char *name;
    LockPlaceKind kind;
};

inline constexpr LockPlaceCase kLockPlaces[] = {
    {"Fifo", LockPlaceKind::Fifo},
    {"Folder", LockPlaceKind::Folder},
    {"Link", LockPlaceKind::Link},
    {"ReadOnlyFile", LockPlaceKind::ReadOnlyFile},
    {"UnwritableFolder", LockPlaceKind::UnwritableFolder},
    {"FullVolume", LockPlaceKind::FullVolume},
};

// Makes the place of the lock file `lockPath` hold what `kind` says, for as long as the object
// lives: what it made goes with it. The lock's folder must exist and serve this place alone (a
// full volume covers it whole). The FIFO's write end is kept open, so that nothing that opens it
// can wait for a writer, and its opens are watched.
class LockPlace {
public:
    LockPlace(LockPlaceKind kind, const QString &lockPath)
        : kind_(kind), path_(QFile::encodeName(lockPath)),
          folder_(QFile::encodeName(QFileInfo(lockPath).absolutePath()))
    {
        switch (kind_) {
        case LockPlaceKind::Fifo:
            if (::mkfifo(path_.constData(), 0666) != 0)
                return;
            // Opening both ends never waits; a writer is there from now on.
            writer_ = ::open(path_.constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
            watch_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
            if (writer_ < 0 || watch_ < 0 ||
                ::inotify_add_watch(watch_, path_.constData(), IN_OPEN) < 0)
                return;
            made_ = Foreign(0444);
            break;
        case LockPlaceKind::Folder:
            made_ = ::mkdir(path_.constData(), 0755) == 0;
            break;
        case LockPlaceKind::Link:
            made_ = ::symlink(MissingTarget().constData(), path_.constData()) == 0;
            break;
        case LockPlaceKind::ReadOnlyFile: {
            const int fd = ::open(path_.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
            made_ = fd >= 0 && ::close(fd) == 0 && Foreign(0444);
            break;
        }
        case LockPlaceKind::UnwritableFolder:
            made_ = ::chmod(folder_.constData(), 0555) == 0;
            break;
        case LockPlaceKind::FullVolume:
            made_ = true; // in the run's own process
            break;
        }
        error_ = errno;
    }
    ~LockPlace()
    {
        if (kind_ == LockPlaceKind::UnwritableFolder)
            ::chmod(folder_.constData(), 0700);
        else if (made_ && kind_ == LockPlaceKind::Folder)
            ::rmdir(path_.constData());
        else if (made_ && kind_ != LockPlaceKind::FullVolume)
            ::unlink(path_.constData());
        if (writer_ >= 0)
            ::close(writer_);
        if (watch_ >= 0)
            ::close(watch_);
    }
    LockPlace(const LockPlace &) = delete;
    LockPlace &operator=(const LockPlace &) = delete;

    // Runs `work` with the place as made, as an account without the machine's rights, and gives
    // its text; nothing, with the reason in `skipped`, when this system does not let the rights
    // be limited or a volume be made. A full volume runs `work` in a child process of its own. A
    // place that could not be made runs nothing and gives why, which no test takes for its text.
    std::optional<QString> Run(const std::function<QString()> &work, QString *skipped)
    {
        if (!made_)
            return QStringLiteral("the lock's place could not be made: ") +
                   QString::fromLocal8Bit(std::strerror(error_));
        if (kind_ == LockPlaceKind::FullVolume)
            return OnAFullVolume(work, skipped);
        const AsOrdinaryAccount ordinary;
        if (!ordinary.ordinary() || !Barred()) {
            *skipped = QStringLiteral("this account's rights cannot be limited here");
            return std::nullopt;
        }
        return work();
    }

    // True when anything has opened the FIFO in the lock's place since it was made.
    bool FifoOpened() const
    {
        alignas(inotify_event) char events[4096];
        return watch_ >= 0 && ::read(watch_, events, sizeof events) > 0;
    }
    // Where the link leads: nothing may make it.
    QString MissingTargetPath() const { return QFile::decodeName(MissingTarget()); }

    // Words the clerk's reason holds for this place: something else in the lock's place, no
    // rights, no room; empty for a lock file that may only be read, which is no failure.
    QString ReasonWords() const
    {
        switch (kind_) {
        case LockPlaceKind::Fifo:
        case LockPlaceKind::Folder:
        case LockPlaceKind::Link:
            return QStringLiteral("δεν είναι αρχείο");
        case LockPlaceKind::UnwritableFolder:
            return QStringLiteral("δεν έχει δικαίωμα");
        case LockPlaceKind::FullVolume:
            return QStringLiteral("Δεν υπάρχει ελεύθερος χώρος");
        case LockPlaceKind::ReadOnlyFile:
            break;
        }
        return {};
    }

private:
    QByteArray MissingTarget() const { return folder_ + "/lock-target-never-made"; }

    // Read-only to everyone; another account's when the tests run as root, which may give it
    // away, else the owner's own bits bar the writes just the same.
    bool Foreign(mode_t mode) const
    {
        if (::geteuid() == 0 && ::lchown(path_.constData(), 65534, 65534) != 0)
            return false;
        return ::chmod(path_.constData(), mode) == 0;
    }

    // The rights really limit this thread: what the place bars cannot be done.
    bool Barred() const
    {
        if (kind_ == LockPlaceKind::ReadOnlyFile || kind_ == LockPlaceKind::Fifo) {
            const int fd = ::open(path_.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            const bool barred = fd < 0 && errno == EACCES;
            if (fd >= 0)
                ::close(fd);
            FifoOpened(); // the look itself is no open of the lock's
            return barred;
        }
        if (kind_ == LockPlaceKind::UnwritableFolder) {
            const QByteArray probe = folder_ + "/lock-place-probe";
            const int fd = ::open(probe.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
            if (fd < 0)
                return errno == EACCES;
            ::close(fd);
            ::unlink(probe.constData());
            return false;
        }
        return true;
    }

    // The child's text; an end other than its own is told as the text, so that the run fails.
    std::optional<QString> OnAFullVolume(const std::function<QString()> &work, QString *skipped)
    {
        constexpr int kNoVolume = 3;
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC) != 0)
            return QStringLiteral("no pipe to the run on a full volume");
        const uid_t uid = ::geteuid();
        const gid_t gid = ::getegid();
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(ends[0]);
            if (!lock_place_detail::FillAsAVolume(folder_, uid, gid))
                ::_exit(kNoVolume);
            const QByteArray text = work().toUtf8();
            const bool written =
                ::write(ends[1], text.constData(), std::size_t(text.size())) == text.size();
            ::_exit(written ? 0 : 1);
        }
        ::close(ends[1]);
        QByteArray text;
        char block[4096];
        while (child > 0) {
            const ssize_t got = ::read(ends[0], block, sizeof block);
            if (got > 0)
                text.append(block, got);
            else if (got == 0 || errno != EINTR)
                break;
        }
        ::close(ends[0]);
        int status = 0;
        if (child < 0 || ::waitpid(child, &status, 0) != child)
            return QStringLiteral("the run on a full volume could not be started");
        if (WIFEXITED(status) && WEXITSTATUS(status) == kNoVolume) {
            *skipped = QStringLiteral("this system lets no account make a volume of its own "
                                      "(user namespaces, or mounts in them, are barred)");
            return std::nullopt;
        }
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            return QStringLiteral("the run on a full volume ended with status %1").arg(status);
        return QString::fromUtf8(text);
    }

    LockPlaceKind kind_;
    QByteArray path_;
    QByteArray folder_;
    int writer_ = -1;
    int watch_ = -1;
    bool made_ = false;
    int error_ = 0;
};

} // namespace fixtures
