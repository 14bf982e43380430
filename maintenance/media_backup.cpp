#include "maintenance/media_backup.h"

#include "platform/archive/parts.h"
#include "platform/files/file_run.h"
#include "platform/files/run_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <algorithm>

namespace maintenance {

namespace {

using Status = BackupOutcome::Status;

BackupOutcome Ended(Status status, const QString &archivePath, const QString &detail = {})
{
    BackupOutcome outcome;
    outcome.status = status;
    outcome.archivePath = archivePath;
    outcome.detail = detail;
    return outcome;
}

// What a run leaves free where it keeps its copy while the archive grows there.
constexpr std::int64_t kRunFolderSpare = std::int64_t(1) << 20;

// The room that surely takes the archive of `content`: every file as it is, as though nothing
// compressed, with the zip format's records and what the run leaves free. Named to the clerk
// when the room runs out; most archives take far less.
std::int64_t RoomToMake(const QStringList &content)
{
    constexpr std::int64_t kEntryRecords = 64 * 1024;
    std::int64_t bytes = kRunFolderSpare;
    for (const QString &file : content) {
        const std::int64_t size = QFileInfo(file).size();
        bytes += size + size / 128 + kEntryRecords;
    }
    return bytes;
}

std::int64_t FreeIn(const MediaRequests &requests, const QString &root)
{
    return requests.freeBytes ? requests.freeBytes(root) : -1;
}

// True when the free room where the run keeps its copy is known and below what it leaves free.
bool OutOfRoom(std::int64_t free)
{
    return free >= 0 && free < kRunFolderSpare;
}

// A run folder without room or that cannot be written, named by its root, which outlives the
// run and so is still there when the clerk reads the message.
BackupOutcome RunFolderFailed(Status status, const QString &archivePath, const QString &root,
                              std::int64_t needed, std::int64_t free)
{
    BackupOutcome outcome = Ended(status, archivePath, root);
    outcome.needed = needed;
    outcome.free = free;
    return outcome;
}

bool Fits(const files::Medium &medium, std::int64_t bytes)
{
    const std::int64_t free = medium.BytesFree();
    return free >= 0 && bytes + kMediumSlack <= free;
}

// How long a run waits for another run on the same medium to end its cleaning.
constexpr int kMediumLockWaitMs = 10000;

// The prefix of the hidden files a run keeps beside the archive: its lock and its temporary
// files, as the runs on other volumes name theirs.
QString HiddenPrefix(const QString &archiveName)
{
    return QLatin1Char('.') + archiveName + QLatin1Char('.');
}

// The prefix of the temporary files a run writes on a medium.
QString ScratchPrefix(const QString &archiveName)
{
    return HiddenPrefix(archiveName) + QStringLiteral("span-");
}

// True when `folder` holds a file named exactly `name`, letter case and all (media are often
// formatted with names that ignore case).
bool HoldsExactly(const QString &folder, const QString &name)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System).contains(name);
}

void RemoveOurs(const QString &path)
{
    QFile::setPermissions(path, QFile::permissions(path) | QFile::WriteOwner);
    QFile::remove(path);
}

// Removes a whole archive of an earlier run from a medium, read-only or not.
void RemoveEarlierWhole(const QString &folder, const QString &archiveName)
{
    if (HoldsExactly(folder, archiveName))
        RemoveOurs(QDir(folder).filePath(archiveName));
}

// Removes the parts of earlier runs from a medium: only files named as this archive's parts
// that read as parts; a clerk's file of a similar name stays.
void RemoveEarlierParts(const QString &folder, const QString &archiveName)
{
    for (const QString &path : archive::PartFilesIn(folder, archiveName))
        RemoveOurs(path);
}

// A run's hold of the medium in the drive, as the runs on a fixed volume hold their folder: when
// no other run writes this archive there, what killed runs left on it (temporary files, parts
// half written) goes first. Held only while the medium is in use, never while the clerk is asked
// to change it, so that the medium can be taken out; the last run removes the lock file.
class MediumHold {
public:
    MediumHold(const QString &folder, const QString &archiveName)
        : folder_(folder), prefix_(HiddenPrefix(archiveName)),
          lock_(QDir(folder).filePath(prefix_ + QStringLiteral("lock")))
    {
        files::TakeRunHold(
            lock_, [this] { RemoveLeftovers(); }, kMediumLockWaitMs);
    }
    ~MediumHold()
    {
        if (lock_.held() && lock_.TryAlone())
            lock_.ReleaseAndRemove();
    }
    MediumHold(const MediumHold &) = delete;
    MediumHold &operator=(const MediumHold &) = delete;

    // False when the run must not write on the medium; the lock says why.
    bool held() const { return lock_.held(); }
    const files::FileLock &lock() const { return lock_; }

private:
    void RemoveLeftovers() const
    {
        const QDir dir(folder_);
        const QString lockName = prefix_ + QStringLiteral("lock");
        for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
            if (name.startsWith(prefix_, Qt::CaseSensitive) && name != lockName)
                QFile::remove(dir.filePath(name));
    }

    QString folder_;
    QString prefix_;
    files::FileLock lock_;
};

// True when the medium holds a part this run has written already (the clerk put the same
// medium back).
bool HoldsPartOf(const QString &folder, const QString &archiveName, const QByteArray &id)
{
    QStringList paths = archive::PartFilesIn(folder, archiveName);
    if (HoldsExactly(folder, archiveName))
        paths << QDir(folder).filePath(archiveName);
    for (const QString &path : paths) {
        const std::optional<archive::PartHeader> header = archive::ReadPartHeader(path);
        if (header && header->id == id)
            return true;
    }
    return false;
}

// Writes a file under a temporary name in `folder`, checks it with `check` and gives it its
// name; false, with nothing left behind, on any failure.
template <typename Write, typename Check>
bool WriteChecked(const QString &folder, const QString &archiveName, const QString &finalPath,
                  Write write, Check check, const MediaRequests &requests, QString *reason)
{
    QTemporaryFile scratch(
        QDir(folder).filePath(ScratchPrefix(archiveName) + QStringLiteral("XXXXXX")));
    if (!scratch.open()) {
        *reason = scratch.errorString();
        return false;
    }
    try {
        write(scratch);
        if (!scratch.flush())
            throw archive::Error(archive::Error::Kind::Write, scratch.errorString());
        scratch.close();
        check(scratch.fileName());
    } catch (const archive::Error &error) {
        *reason = error.detail();
        return false;
    }
    if (requests.beforeCommit)
        requests.beforeCommit();
    if (!files::CommitFile(scratch.fileName(), finalPath, reason))
        return false;
    scratch.setAutoRemove(false);
    return true;
}

BackupOutcome Unusable(const MediaRequests &requests, const QString &archivePath,
                       const QString &reason = {})
{
    if (requests.unusable)
        requests.unusable();
    return Ended(Status::MediumUnusable, archivePath, reason);
}

// A medium's hold not had: another run's is busy; a lock file the medium cannot take
// (write-protected, full, failing) makes it unusable; anything else in the lock's place is told
// with its reason.
BackupOutcome NotHeld(const MediumHold &hold, const QString &folder, const MediaRequests &requests,
                      const QString &archivePath)
{
    switch (hold.lock().failure()) {
    case files::FileLock::Failure::HeldElsewhere:
        return Ended(Status::Busy, archivePath, folder);
    case files::FileLock::Failure::CannotOpen:
        return Unusable(requests, archivePath);
    default:
        return LockNotHad(hold.lock(), archivePath);
    }
}

// The whole archive onto the medium, replacing the earlier one only once it reads back; the
// parts of earlier runs then go, so that nothing beside it passes for another backup. A medium
// that cannot take it (write-protected, failing) is reported as unusable.
BackupOutcome PlaceWhole(const QString &whole, const QString &archivePath,
                         const MediaRequests &requests)
{
    const QFileInfo target(archivePath);
    const QByteArray digest = archive::FileDigest(whole);
    QString reason;
    const auto copy = [&whole](QFile &out) {
        QFile in(whole);
        if (!in.open(QIODevice::ReadOnly))
            throw archive::Error(archive::Error::Kind::Read, in.errorString());
        while (!in.atEnd()) {
            const QByteArray chunk = in.read(1 << 16);
            if (out.write(chunk) != chunk.size())
                throw archive::Error(archive::Error::Kind::Write, out.errorString());
        }
    };
    const auto check = [&digest](const QString &written) {
        if (archive::FileDigest(written) != digest)
            throw archive::Error(archive::Error::Kind::Damaged, written);
        archive::Verify(written);
    };
    if (!WriteChecked(target.absolutePath(), target.fileName(), archivePath, copy, check, requests,
                      &reason))
        return Unusable(requests, archivePath, reason);
    RemoveEarlierParts(target.absolutePath(), target.fileName());
    BackupOutcome done = Ended(Status::Done, archivePath);
    done.media = 1;
    return done;
}

// The archive cut into parts over as many media as it takes.
class SpanWriter {
public:
    SpanWriter(const QString &whole, const QString &archivePath, files::Medium &medium,
               const MediaRequests &requests)
        : whole_(whole), archivePath_(archivePath), name_(QFileInfo(archivePath).fileName()),
          medium_(medium), requests_(requests)
    {
    }

    BackupOutcome Run()
    {
        QFile source(whole_);
        if (!source.open(QIODevice::ReadOnly))
            return Ended(Status::ReadFailed, archivePath_, source.errorString());
        const std::uint64_t size = std::uint64_t(source.size());
        const QByteArray wholeDigest = archive::FileDigest(whole_);
        std::uint64_t offset = 0;
        for (int number = 1;; ++number) {
            if (number > 1 && !NextMedium(number))
                return Ended(Status::MediaCancelled, archivePath_);
            const QString folder = medium_.Path();
            const MediumHold hold(folder, name_);
            if (!hold.held())
                return NotHeld(hold, folder, requests_, archivePath_);
            // A further medium's files of this archive are an earlier backup's; on the first
            // one an earlier whole archive stays until this run's first part is in place.
            if (number > 1)
                RemoveEarlierWhole(folder, name_);
            RemoveEarlierParts(folder, name_);
            const std::int64_t room = Room();
            if (room <= 0)
                return Unusable(requests_, archivePath_);
            archive::PartHeader header;
            header.id = id_;
            header.number = number;
            header.offset = offset;
            header.length = std::min<std::uint64_t>(std::uint64_t(room), size - offset);
            header.total = size;
            const bool last = offset + header.length == size;
            if (last) {
                header.count = number;
                header.wholeDigest = wholeDigest;
            }
            if (!WritePart(source, header,
                           QDir(folder).filePath(archive::PartFileName(name_, number, last))))
                return Unusable(requests_, archivePath_);
            offset += header.length;
            if (last) {
                BackupOutcome done = Ended(Status::Done, archivePath_);
                done.media = number;
                return done;
            }
            // A medium holding a part of this run never passes for a whole earlier backup.
            if (number == 1)
                RemoveEarlierWhole(folder, name_);
        }
    }

private:
    // Asks for the medium until one is in place that holds no part of this run.
    bool NextMedium(int number)
    {
        do {
            if (!requests_.insert || !requests_.insert(number))
                return false;
        } while (HoldsPartOf(medium_.Path(), name_, id_));
        return true;
    }

    // The bytes of the archive the medium in the drive can take; 0 when it can take none.
    std::int64_t Room() const
    {
        if (medium_.BytesTotal() < 0)
            return 0;
        std::int64_t least = kSmallestPart;
        if (requests_.query)
            requests_.query(least);
        const std::int64_t room = medium_.BytesFree() - archive::kPartHeaderSize - kMediumSlack;
        return room > 0 && room >= least ? room : 0;
    }

    bool WritePart(QFile &source, archive::PartHeader &header, const QString &path) const
    {
        QString reason;
        return WriteChecked(
            QFileInfo(path).absolutePath(), name_, path,
            [&](QFile &out) { archive::WritePart(source, header, out); },
            [](const QString &written) { archive::VerifyPart(written); }, requests_, &reason);
    }

    QString whole_;
    QString archivePath_;
    QString name_;
    files::Medium &medium_;
    const MediaRequests &requests_;
    QByteArray id_ = archive::NewPartsId();
};

} // namespace

BackupOutcome RunMediaBackup(const BackupJob &job, const files::Volume &volume,
                             files::Medium &medium, const MediaRequests &requests,
                             const BackupProgress &progress)
{
    const QString archivePath = ArchivePath(volume, job);
    const QString mainDatabase =
        QDir(job.databaseFolder.trimmed()).filePath(job.databaseName.trimmed());
    if (!QFileInfo(mainDatabase).isFile())
        return Ended(Status::MissingDatabase, archivePath, mainDatabase);

    // Made whole first, in the program's own folder for this run, which only this account can
    // read and which goes with the run, or with the next one when this run is killed.
    const QStringList content =
        BackupContent(job.application, job.databaseFolder, job.databaseName);
    const QString root = files::RunFoldersRoot();
    const std::int64_t needed = RoomToMake(content);
    // The archive's size is known only once it is made: the room is watched as it grows there,
    // and a copy that runs out of it goes before the medium is touched.
    const std::int64_t free = FreeIn(requests, root);
    if (OutOfRoom(free))
        return RunFolderFailed(Status::WorkFolderNoRoom, archivePath, root, needed, free);
    const files::RunFolder run(root);
    if (!run.isValid())
        return RunFolderFailed(Status::WorkFolderFailed, archivePath, root, needed, free);
    const QString whole = run.filePath(QFileInfo(archivePath).fileName());
    bool ranOut = false;
    const BackupProgress watched = [&](const BackupStep &step) {
        if (OutOfRoom(FreeIn(requests, root))) {
            ranOut = true;
            return false;
        }
        return !progress || progress(step);
    };
    BackupOutcome made = WriteBackup(content, whole, watched, job.busyTimeoutMs);
    if (ranOut || made.status == Status::WriteFailed || made.status == Status::ReplaceFailed) {
        // Written in the run folder, not on the medium: the root's volume is full or failing.
        // The partial copy is gone by now, so the room left is what the run found.
        const std::int64_t left = FreeIn(requests, root);
        return RunFolderFailed(ranOut || (left >= 0 && left < needed) ? Status::WorkFolderNoRoom
                                                                      : Status::WorkFolderFailed,
                               archivePath, root, needed, left);
    }
    if (made.status != Status::Done) {
        made.archivePath = archivePath;
        return made;
    }

    try {
        const std::int64_t size = QFileInfo(whole).size();
        {
            const QString folder = medium.Path();
            const QString name = QFileInfo(archivePath).fileName();
            const MediumHold hold(folder, name);
            if (!hold.held())
                return NotHeld(hold, folder, requests, archivePath);
            if (Fits(medium, size))
                return PlaceWhole(whole, archivePath, requests);
            if (medium.BytesTotal() >= kSmallMediumBytes) {
                RemoveEarlierWhole(folder, name);
                RemoveEarlierParts(folder, name);
                if (Fits(medium, size))
                    return PlaceWhole(whole, archivePath, requests);
            }
        }
        return SpanWriter(whole, archivePath, medium, requests).Run();
    } catch (const archive::Error &error) {
        return Ended(Status::ReadFailed, archivePath, error.detail());
    }
}

} // namespace maintenance
