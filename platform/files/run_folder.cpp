#include "platform/files/run_folder.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QThread>
#include <pwd.h>
#include <unistd.h>

namespace files {

namespace {

constexpr QFile::Permissions kOwnerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
const QString kRootName = QStringLiteral("runs");
// The root's name where earlier versions kept it.
const QString kFormerRootName = QStringLiteral("ravelt-runs");
const QString kRunPrefix = QStringLiteral("run-");
// Held alone while a run folder is made or the abandoned ones are removed, so that a cleaning
// never meets a folder whose run has not taken its lock yet.
const QString kRootLockName = QStringLiteral(".lock");
// Held by the run inside its own folder.
const QString kRunLockName = QStringLiteral(".run");
constexpr int kRootLockWaitMs = 10000;
constexpr int kRootLockRetryMs = 10;

bool MakeRoot(const QString &root)
{
    if (root.isEmpty() || !QDir().mkpath(root))
        return false;
    return QFile::setPermissions(root, kOwnerOnly);
}

// The root's lock held alone for as long as the object lives, or not at all.
class RootHold {
public:
    explicit RootHold(const QString &root) : lock_(QDir(root).filePath(kRootLockName), 0600)
    {
        // Another run holds it only while it makes its folder or cleans: a short wait.
        const QDeadlineTimer deadline(kRootLockWaitMs);
        while (!lock_.TryAlone() && !deadline.hasExpired())
            QThread::msleep(kRootLockRetryMs);
    }
    bool held() const { return lock_.held(); }
    void ReleaseAndRemove() { lock_.ReleaseAndRemove(); }

private:
    FileLock lock_;
};

void RemoveAbandonedHeld(const QString &root)
{
    const QDir dir(root);
    for (const QString &name : dir.entryList({kRunPrefix + QLatin1Char('*')},
                                             QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)) {
        QDir run(dir.filePath(name));
        {
            FileLock lock(run.filePath(kRunLockName), 0600);
            if (!lock.TryAlone())
                continue;
        }
        run.removeRecursively();
    }
}

// Where earlier versions kept the run folders. The runtime folder is read from the variable, not
// from Qt, which would make its stand-in in the system's temporary folder.
QStringList FormerRoots()
{
    QStringList roots;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty())
        roots << QDir(runtime).filePath(kFormerRootName);
    if (const passwd *account = ::getpwuid(::geteuid()))
        roots << QDir(QDir::tempPath())
                     .filePath(QStringLiteral("runtime-") +
                               QString::fromLocal8Bit(account->pw_name) + QLatin1Char('/') +
                               kFormerRootName);
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (!cache.isEmpty())
        roots << QDir(cache).filePath(kFormerRootName);
    return roots;
}

// Cleans a former root of this account's own and removes it once nothing but its lock is left.
void RemoveFormerRoot(const QString &root)
{
    const QFileInfo info(root);
    if (!info.isDir() || info.isSymLink() || info.ownerId() != ::geteuid())
        return;
    RootHold hold(root);
    if (!hold.held())
        return;
    RemoveAbandonedHeld(root);
    const QStringList left =
        QDir(root).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    if (left != QStringList{kRootLockName})
        return;
    hold.ReleaseAndRemove();
    QDir().rmdir(root);
}

} // namespace

QString RunFoldersRoot()
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    return data.isEmpty() ? QString() : QDir(data).filePath(kRootName);
}

void RemoveAbandonedRunFolders()
{
    const QString root = RunFoldersRoot();
    RemoveAbandonedRunFolders(root);
    for (const QString &former : FormerRoots())
        if (QDir::cleanPath(former) != QDir::cleanPath(root))
            RemoveFormerRoot(former);
}

void RemoveAbandonedRunFolders(const QString &root)
{
    if (root.isEmpty() || !QDir(root).exists())
        return;
    const RootHold hold(root);
    if (hold.held())
        RemoveAbandonedHeld(root);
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
    if (!MakeRoot(root_))
        return;
    const RootHold hold(root_);
    if (!hold.held())
        return;
    RemoveAbandonedHeld(root_);
    QTemporaryDir made(QDir(root_).filePath(kRunPrefix + QStringLiteral("XXXXXX")));
    if (!made.isValid())
        return;
    auto lock = std::make_unique<FileLock>(QDir(made.path()).filePath(kRunLockName), 0600);
    if (!lock->TryAlone())
        return;
    made.setAutoRemove(false);
    path_ = made.path();
    lock_ = std::move(lock);
}

RunFolder::~RunFolder()
{
    if (path_.isEmpty())
        return;
    QDir(path_).removeRecursively();
    lock_.reset();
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
