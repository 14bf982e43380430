#include "platform/files/run_folder.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QThread>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace files {

// A folder held open, so that what is done in it is done there whatever becomes of its path.
class OpenFolder {
public:
    OpenFolder() = default;
    explicit OpenFolder(int fd) : fd_(fd) {}
    ~OpenFolder()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    OpenFolder(OpenFolder &&other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    OpenFolder &operator=(OpenFolder &&other) noexcept
    {
        std::swap(fd_, other.fd_);
        return *this;
    }

    // A folder the system or the account gives (the data, cache, runtime or temporary folder),
    // taken as it is.
    static OpenFolder Given(const QString &path)
    {
        return OpenFolder(
            ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    }

    // `name` inside this one when it is a real folder, not a link, that the account running the
    // program owns.
    OpenFolder Own(const QByteArray &name) const
    {
        if (fd_ < 0)
            return {};
        OpenFolder inner(
            ::openat(fd_, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        struct stat info = {};
        if (!inner.isOpen() || ::fstat(inner.fd_, &info) != 0 || info.st_uid != ::getuid())
            return {};
        return inner;
    }

    bool isOpen() const { return fd_ >= 0; }
    int fd() const { return fd_; }

    // The names of the entries, without "." and "..".
    QList<QByteArray> Names() const
    {
        QList<QByteArray> names;
        DIR *dir = fd_ < 0 ? nullptr : ::fdopendir(::fcntl(fd_, F_DUPFD_CLOEXEC, 0));
        if (!dir)
            return names;
        ::rewinddir(dir);
        while (const dirent *entry = ::readdir(dir)) {
            const QByteArray name(entry->d_name);
            if (name != "." && name != "..")
                names << name;
        }
        ::closedir(dir);
        return names;
    }

    // Removes everything inside: files and links as they are, folders with what they hold,
    // never a link's target.
    void Empty() const
    {
        for (const QByteArray &name : Names()) {
            if (::unlinkat(fd_, name.constData(), 0) == 0 || (errno != EISDIR && errno != EPERM))
                continue;
            const OpenFolder inner(
                ::openat(fd_, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
            if (!inner.isOpen())
                continue;
            inner.Empty();
            ::unlinkat(fd_, name.constData(), AT_REMOVEDIR);
        }
    }

private:
    int fd_ = -1;
};

namespace {

const QString kRootName = QStringLiteral("runs");
// The root's name where earlier versions kept it.
const QString kFormerRootName = QStringLiteral("ravelt-runs");
const QByteArray kRunPrefix = QByteArrayLiteral("run-");
// Held alone while a run folder is made or the abandoned ones are removed, so that a cleaning
// never meets a folder whose run has not taken its lock yet.
const QString kRootLockName = QStringLiteral(".lock");
// Held by the run inside its own folder.
const QString kRunLockName = QStringLiteral(".run");
constexpr int kRootLockWaitMs = 10000;
constexpr int kRootLockRetryMs = 10;
constexpr mode_t kOwnerOnly = 0700;
constexpr int kNameAttempts = 100;

// A root: the folders from a folder the system or the account gives down to it, each a real
// folder of this account's; the root is opened in the one above it.
struct RootPlace {
    QString base;
    QList<QByteArray> names; // below the base, the root's last
};

// A root given by its path: the folder above it is the account's application-data folder (or
// one a test gives) and taken as it is; the root itself must be a real folder of this account's.
RootPlace PlaceOf(const QString &root)
{
    const QFileInfo info(QDir::cleanPath(root));
    return {info.absolutePath(), {QFile::encodeName(info.fileName())}};
}

// Opens the folder above the root and the root in it; `make`: the missing ones are made, the
// root owner-only. The root is left closed when any of them is a link or another account's.
void OpenPlace(const RootPlace &place, bool make, OpenFolder &above, OpenFolder &root)
{
    if (place.names.isEmpty() || (make && !QDir().mkpath(place.base)))
        return;
    above = OpenFolder::Given(place.base);
    for (qsizetype i = 0; i < place.names.size(); ++i) {
        const bool last = i + 1 == place.names.size();
        if (make)
            ::mkdirat(above.fd(), place.names[i].constData(), last ? kOwnerOnly : 0777);
        OpenFolder next = above.Own(place.names[i]);
        if (last) {
            root = std::move(next);
            if (make && root.isOpen())
                ::fchmod(root.fd(), kOwnerOnly);
            return;
        }
        above = std::move(next);
    }
}

// The root's lock held alone for as long as the object lives, or not at all.
class RootHold {
public:
    explicit RootHold(const OpenFolder &root) : lock_(root.fd(), kRootLockName, 0600)
    {
        // Another run holds it only while it makes its folder or cleans: a short wait, and none
        // for anything else (a lock file that cannot be had, such as a link in its place).
        const QDeadlineTimer deadline(kRootLockWaitMs);
        while (!lock_.TryAlone() && lock_.failure() == FileLock::Failure::HeldElsewhere &&
               !deadline.hasExpired())
            QThread::msleep(kRootLockRetryMs);
    }
    bool held() const { return lock_.held(); }
    void ReleaseAndRemove() { lock_.ReleaseAndRemove(); }

private:
    FileLock lock_;
};

void RemoveAbandonedHeld(const OpenFolder &root)
{
    for (const QByteArray &name : root.Names()) {
        if (!name.startsWith(kRunPrefix))
            continue;
        const OpenFolder run = root.Own(name);
        if (!run.isOpen())
            continue;
        FileLock lock(run.fd(), kRunLockName, 0600);
        if (!lock.TryAlone())
            continue;
        run.Empty();
        ::unlinkat(root.fd(), name.constData(), AT_REMOVEDIR);
    }
}

// Where earlier versions kept the run folders. The runtime folder is read from the variable, not
// from Qt, which would make its stand-in in the system's temporary folder.
QList<RootPlace> FormerPlaces()
{
    const QByteArray former = QFile::encodeName(kFormerRootName);
    QList<RootPlace> places;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty())
        places << RootPlace{runtime, {former}};
    if (const passwd *account = ::getpwuid(::geteuid()))
        places << RootPlace{QDir::tempPath(),
                            {QByteArrayLiteral("runtime-") + account->pw_name, former}};
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (!cache.isEmpty())
        places << RootPlace{cache, {former}};
    return places;
}

QString PathOf(const RootPlace &place)
{
    QString path = place.base;
    for (const QByteArray &name : place.names)
        path = QDir(path).filePath(QFile::decodeName(name));
    return QDir::cleanPath(path);
}

// Cleans a former root of this account's own and removes it once nothing but its lock is left.
void RemoveFormerRoot(const RootPlace &place)
{
    OpenFolder above;
    OpenFolder root;
    OpenPlace(place, false, above, root);
    if (!root.isOpen())
        return;
    RootHold hold(root);
    if (!hold.held())
        return;
    RemoveAbandonedHeld(root);
    const QList<QByteArray> left = root.Names();
    if (left != QList<QByteArray>{QFile::encodeName(kRootLockName)})
        return;
    hold.ReleaseAndRemove();
    ::unlinkat(above.fd(), place.names.constLast().constData(), AT_REMOVEDIR);
}

QByteArray RandomRunName()
{
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray name = kRunPrefix;
    for (int i = 0; i < 6; ++i)
        name += letters[QRandomGenerator::global()->bounded(int(sizeof letters) - 1)];
    return name;
}

} // namespace

struct RunFolder::Held {
    OpenFolder root;
    OpenFolder run;
    QByteArray name;
    std::unique_ptr<FileLock> lock;
};

QString RunFoldersRoot()
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    return data.isEmpty() ? QString() : QDir(data).filePath(kRootName);
}

void RemoveAbandonedRunFolders()
{
    const QString root = RunFoldersRoot();
    RemoveAbandonedRunFolders(root);
    for (const RootPlace &former : FormerPlaces())
        if (PathOf(former) != QDir::cleanPath(root))
            RemoveFormerRoot(former);
}

void RemoveAbandonedRunFolders(const QString &root)
{
    if (root.isEmpty())
        return;
    OpenFolder above;
    OpenFolder opened;
    OpenPlace(PlaceOf(root), false, above, opened);
    if (!opened.isOpen())
        return;
    const RootHold hold(opened);
    if (hold.held())
        RemoveAbandonedHeld(opened);
}

std::int64_t FreeBytes(const QString &folder)
{
    if (folder.isEmpty())
        return -1;
    QString existing = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    while (!QFileInfo(existing).isDir()) {
        const QString up = QFileInfo(existing).absolutePath();
        if (up == existing)
            return -1;
        existing = up;
    }
    const QStorageInfo info(existing);
    return info.isValid() && info.isReady() ? info.bytesAvailable() : -1;
}

RunFolder::RunFolder(const QString &root) : root_(root)
{
    if (root_.isEmpty())
        return;
    auto held = std::make_unique<Held>();
    OpenFolder above;
    OpenPlace(PlaceOf(root_), true, above, held->root);
    if (!held->root.isOpen())
        return;
    const RootHold hold(held->root);
    if (!hold.held())
        return;
    RemoveAbandonedHeld(held->root);
    for (int attempt = 0; attempt < kNameAttempts && !held->run.isOpen(); ++attempt) {
        held->name = RandomRunName();
        if (::mkdirat(held->root.fd(), held->name.constData(), kOwnerOnly) == 0)
            held->run = held->root.Own(held->name);
        else if (errno != EEXIST)
            return;
    }
    if (!held->run.isOpen())
        return;
    held->lock = std::make_unique<FileLock>(held->run.fd(), kRunLockName, 0600);
    if (!held->lock->TryAlone()) {
        ::unlinkat(held->root.fd(), held->name.constData(), AT_REMOVEDIR);
        return;
    }
    path_ = QDir(root_).filePath(QFile::decodeName(held->name));
    held_ = std::move(held);
}

RunFolder::~RunFolder()
{
    if (!held_)
        return;
    held_->run.Empty();
    ::unlinkat(held_->root.fd(), held_->name.constData(), AT_REMOVEDIR);
    held_->lock.reset();
}

QString RunFolder::filePath(const QString &name) const
{
    return QDir(path_).filePath(name);
}

ScratchFile::ScratchFile(const QString &pattern, const QString &root) : folder_(root)
{
    if (folder_.isValid())
        file_.setFileTemplate(folder_.filePath(pattern));
}

bool ScratchFile::open()
{
    return folder_.isValid() && file_.open();
}

QString ScratchFile::errorString() const
{
    if (!folder_.isValid())
        return QStringLiteral("Δεν ήταν δυνατή η δημιουργία του φακέλου εργασίας %1")
            .arg(QDir::toNativeSeparators(folder_.root()));
    return file_.errorString();
}

} // namespace files
