#include "maintenance/backup.h"

#include "platform/archive/archive.h"
#include "platform/db/database.h"
#include "platform/files/file_lock.h"
#include "platform/files/file_run.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>
#include <filesystem>
#include <memory>
#include <vector>

namespace maintenance {

namespace {

using Status = BackupOutcome::Status;

BackupOutcome Failure(Status status, const QString &detail, const QString &archivePath)
{
    BackupOutcome outcome;
    outcome.status = status;
    outcome.detail = detail;
    outcome.archivePath = archivePath;
    return outcome;
}

// A database opened and held in a read transaction for as long as the object lives.
struct HeldDatabase {
    HeldDatabase(const QString &path, int busyTimeoutMs)
        : database(db::Database::Open(path, {.busyTimeoutMs = busyTimeoutMs})), reading(database)
    {
    }
    db::Database database;
    db::ReadTransaction reading;
};

Status StatusOfArchiveError(archive::Error::Kind kind)
{
    switch (kind) {
    case archive::Error::Kind::Cancelled:
        return Status::Stopped;
    case archive::Error::Kind::Read:
        return Status::ReadFailed;
    default:
        return Status::WriteFailed;
    }
}

// The archive holds every file under its name and size, in order.
QString MissingFromArchive(const QString &archivePath, const QStringList &files)
{
    const std::vector<archive::Entry> entries = archive::Entries(archivePath);
    if (entries.size() != std::size_t(files.size()))
        return QStringLiteral("%1 / %2").arg(entries.size()).arg(files.size());
    for (int i = 0; i < files.size(); ++i) {
        const QFileInfo info(files[i]);
        if (entries[std::size_t(i)].name != info.fileName() ||
            entries[std::size_t(i)].size != std::uint64_t(info.size()))
            return info.fileName();
    }
    return {};
}

// How long a run waits for another run's cleaning to end before it gives up.
constexpr int kArchiveLockWaitMs = 10000;

// The lock of the runs that write one archive. Each run holds it shared while its temporary files
// exist; a run that finds it free removes what killed runs left, and the last run removes the
// lock file, so a medium keeps nothing but its archive. Another run holds it alone only while it
// cleans up: a run waits for that, and never goes on without its hold.
class ArchiveRunLock {
public:
    explicit ArchiveRunLock(const QFileInfo &archive)
        : folder_(archive.absoluteDir()),
          prefix_(QLatin1Char('.') + archive.fileName() + QLatin1Char('.')),
          lock_(folder_.filePath(prefix_ + QStringLiteral("lock")))
    {
        files::TakeRunHold(
            lock_, [this] { RemoveLeftovers(); }, kArchiveLockWaitMs);
    }
    ~ArchiveRunLock()
    {
        if (lock_.held() && lock_.TryAlone())
            lock_.ReleaseAndRemove();
    }
    ArchiveRunLock(const ArchiveRunLock &) = delete;
    ArchiveRunLock &operator=(const ArchiveRunLock &) = delete;

    // False when the run could not take its hold and must not write; the lock says why.
    bool held() const { return lock_.held(); }
    const files::FileLock &lock() const { return lock_; }

    // The pattern of this run's temporary file.
    QString ScratchPattern() const { return folder_.filePath(prefix_ + QStringLiteral("XXXXXX")); }

    // The files beside `scratch` that the zip library writes on its way to it.
    void RemoveTrail(const QString &scratch) const
    {
        if (!QFileInfo(scratch).fileName().startsWith(prefix_))
            return;
        const QString name = QFileInfo(scratch).fileName() + QLatin1Char('.');
        for (const QString &file : folder_.entryList({name + QLatin1Char('*')},
                                                     QDir::Files | QDir::Hidden | QDir::System))
            QFile::remove(folder_.filePath(file));
    }

private:
    // Nobody else writes this archive now: every temporary file of it is a killed run's.
    void RemoveLeftovers() const
    {
        const QString lockName = prefix_ + QStringLiteral("lock");
        for (const QString &file : folder_.entryList({prefix_ + QLatin1Char('*')},
                                                     QDir::Files | QDir::Hidden | QDir::System))
            if (file != lockName)
                QFile::remove(folder_.filePath(file));
    }

    QDir folder_;
    QString prefix_;
    files::FileLock lock_;
};

} // namespace

QStringList BackupContent(const QString &application, const QString &databaseFolder,
                          const QString &databaseName)
{
    const QDir folder(databaseFolder.trimmed());
    if (application != QLatin1String("Tarvino") && application != QLatin1String("TarvinoPro"))
        return {folder.filePath(databaseName.trimmed())};
    QStringList content;
    const QStringList names = folder.entryList({QStringLiteral("*.db")}, QDir::Files, QDir::Name);
    for (const QString &name : names) {
        // Scratch files of the program's own work are no database of the installation.
        if (!name.startsWith(QLatin1Char('~')))
            content << folder.filePath(name);
    }
    return content;
}

QString ArchiveFileName(const QString &databaseName, const QString &prefix)
{
    return prefix.trimmed() + QFileInfo(databaseName.trimmed()).completeBaseName() +
           QStringLiteral(".tpf");
}

QString ArchiveFolder(const files::Volume &volume, const BackupJob &job)
{
    if (volume.kind == files::VolumeKind::Removable || job.userFolder.trimmed().isEmpty())
        return QDir::cleanPath(volume.path);
    return QDir::cleanPath(QDir(volume.path).filePath(job.userFolder.trimmed()));
}

QString ArchivePath(const files::Volume &volume, const BackupJob &job)
{
    return QDir(ArchiveFolder(volume, job))
        .filePath(ArchiveFileName(job.databaseName, job.userFileName));
}

BackupOutcome LockNotHad(const files::FileLock &lock, const QString &archivePath)
{
    if (lock.failure() == files::FileLock::Failure::HeldElsewhere)
        return Failure(Status::Busy, QFileInfo(archivePath).absoluteFilePath(), archivePath);
    BackupOutcome outcome = Failure(Status::LockFailed, lock.path(), archivePath);
    outcome.lockFailure = lock.failure();
    outcome.errorNumber = lock.error();
    return outcome;
}

BackupOutcome WriteBackup(const QStringList &files, const QString &archivePath,
                          const BackupProgress &progress, int busyTimeoutMs)
{
    const QFileInfo target(archivePath);
    const ArchiveRunLock runs(target);
    if (!runs.held())
        return LockNotHad(runs.lock(), archivePath);
    QTemporaryFile scratch(runs.ScratchPattern());
    // Whatever ends the run, the zip library's own temporary files go with the scratch file.
    const struct Trail {
        const ArchiveRunLock &runs;
        const QTemporaryFile &scratch;
        ~Trail() { runs.RemoveTrail(scratch.fileName()); }
    } trail{runs, scratch};
    if (!scratch.open())
        return Failure(Status::WriteFailed,
                       scratch.errorString() + QStringLiteral(": ") + target.absolutePath(),
                       archivePath);
    scratch.close();

    std::vector<std::unique_ptr<HeldDatabase>> held;
    for (const QString &file : files) {
        try {
            held.push_back(std::make_unique<HeldDatabase>(file, busyTimeoutMs));
        } catch (const db::Error &error) {
            // Another workstation's hold is no fault of the file: the clerk may try again.
            if (error.kind() == db::Error::Kind::Busy)
                return Failure(Status::DatabaseHeld, QFileInfo(file).fileName(), archivePath);
            return Failure(Status::DatabaseUnreadable,
                           QFileInfo(file).fileName() + QStringLiteral(": ") + error.message(),
                           archivePath);
        }
    }

    const int count = int(files.size());
    const auto step = [&](double done) {
        if (!progress)
            return true;
        const int index = std::clamp(int(done * count), 0, count - 1);
        return progress({index, count, QFileInfo(files[index]).fileName(), done});
    };
    try {
        archive::Write(scratch.fileName(), files, step);
        const QString missing = MissingFromArchive(scratch.fileName(), files);
        if (!missing.isEmpty())
            return Failure(Status::CheckFailed, missing, archivePath);
        held.clear();
        archive::Verify(scratch.fileName());
    } catch (const archive::Error &error) {
        const bool written = error.kind() == archive::Error::Kind::Damaged;
        return Failure(written ? Status::CheckFailed : StatusOfArchiveError(error.kind()),
                       error.detail(), archivePath);
    }

    QString reason;
    if (!files::CommitFile(scratch.fileName(), archivePath, &reason))
        return Failure(Status::ReplaceFailed, reason, archivePath);
    scratch.setAutoRemove(false);
    BackupOutcome done;
    done.archivePath = archivePath;
    return done;
}

BackupOutcome RunBackup(const BackupJob &job, const files::Volume &volume,
                        const BackupProgress &progress)
{
    const QString archivePath = ArchivePath(volume, job);
    if (!files::IsMounted(volume))
        return Failure(Status::NoMedium, volume.path, archivePath);

    const QString folder = ArchiveFolder(volume, job);
    if (!QFileInfo(folder).isDir()) {
        std::error_code error;
        std::filesystem::create_directories(QFile::encodeName(folder).toStdString(), error);
        if (error) {
            BackupOutcome outcome =
                Failure(Status::FolderNotMade, QString::fromLocal8Bit(error.message().c_str()),
                        archivePath);
            outcome.errorNumber = error.value();
            return outcome;
        }
    }

    const QString mainDatabase =
        QDir(job.databaseFolder.trimmed()).filePath(job.databaseName.trimmed());
    if (!QFileInfo(mainDatabase).isFile())
        return Failure(Status::MissingDatabase, mainDatabase, archivePath);
    return WriteBackup(BackupContent(job.application, job.databaseFolder, job.databaseName),
                       archivePath, progress, job.busyTimeoutMs);
}

} // namespace maintenance
