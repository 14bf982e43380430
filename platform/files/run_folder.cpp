#include "platform/files/run_folder.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

namespace files {

namespace {

constexpr QFile::Permissions kOwnerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
const QString kRootName = QStringLiteral("ravelt-runs");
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

} // namespace

QString RunFoldersRoot()
{
    // Without a runtime folder of the session, Qt would offer one in the system's temporary
    // folder, which is no place for payroll data.
    QString base;
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        base = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (base.isEmpty())
        base = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    return base.isEmpty() ? QString() : QDir(base).filePath(kRootName);
}

void RemoveAbandonedRunFolders(const QString &root)
{
    if (root.isEmpty() || !QDir(root).exists())
        return;
    const RootHold hold(root);
    if (hold.held())
        RemoveAbandonedHeld(root);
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
