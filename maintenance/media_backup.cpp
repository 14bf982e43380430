#include "maintenance/media_backup.h"

#include "platform/archive/parts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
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

bool Fits(const files::Medium &medium, std::int64_t bytes)
{
    const std::int64_t free = medium.BytesFree();
    return free >= 0 && bytes + kMediumSlack <= free;
}

// The names this archive's files have on a medium: the archive (or last part) and the parts.
QStringList ArchiveNames(const QString &archiveName)
{
    return {archiveName,
            QFileInfo(archiveName).completeBaseName() + QStringLiteral(".t[0-9][0-9]*")};
}

// The prefix of the temporary files a run writes on a medium.
QString ScratchPrefix(const QString &archiveName)
{
    return QLatin1Char('.') + archiveName + QStringLiteral(".span-");
}

// Removes the files of an earlier backup of this archive from a medium, read-only or not: the
// archive and its parts, or its parts alone.
void RemoveEarlier(const QString &folder, const QString &archiveName, bool partsOnly = false)
{
    const QDir dir(folder);
    QStringList names = ArchiveNames(archiveName);
    if (partsOnly)
        names.removeFirst();
    for (const QString &name : dir.entryList(names, QDir::Files | QDir::Hidden | QDir::System)) {
        const QString path = dir.filePath(name);
        QFile::setPermissions(path, QFile::permissions(path) | QFile::WriteOwner);
        QFile::remove(path);
    }
}

// Temporary files that a killed run left on the medium.
void RemoveScratch(const QString &folder, const QString &archiveName)
{
    const QDir dir(folder);
    for (const QString &name : dir.entryList({ScratchPrefix(archiveName) + QLatin1Char('*')},
                                             QDir::Files | QDir::Hidden | QDir::System))
        QFile::remove(dir.filePath(name));
}

// True when the medium holds a part this run has written already (the clerk put the same
// medium back).
bool HoldsPartOf(const QString &folder, const QString &archiveName, const QByteArray &id)
{
    const QDir dir(folder);
    for (const QString &name :
         dir.entryList(ArchiveNames(archiveName), QDir::Files | QDir::Hidden | QDir::System)) {
        const std::optional<archive::PartHeader> header =
            archive::ReadPartHeader(dir.filePath(name));
        if (header && header->id == id)
            return true;
    }
    return false;
}

// Writes a file under a temporary name in `folder`, checks it with `check` and gives it its
// name; false, with nothing left behind, on any failure.
template <typename Write, typename Check>
bool WriteChecked(const QString &folder, const QString &archiveName, const QString &finalPath,
                  Write write, Check check, QString *reason)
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
    if (!files::CommitFile(scratch.fileName(), finalPath, reason))
        return false;
    scratch.setAutoRemove(false);
    return true;
}

// The whole archive onto the medium, replacing the earlier one only once it reads back. A
// medium that cannot take it (write-protected, failing) is reported as unusable.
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
    if (!WriteChecked(target.absolutePath(), target.fileName(), archivePath, copy, check,
                      &reason)) {
        if (requests.unusable)
            requests.unusable();
        return Ended(Status::MediumUnusable, archivePath, reason);
    }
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
            RemoveScratch(folder, name_);
            // A further medium's files of this archive are an earlier backup's; on the first
            // one an earlier archive may stay, but its parts would be overwritten anyway.
            RemoveEarlier(folder, name_, number == 1);
            const std::int64_t room = Room();
            if (room <= 0)
                return Unusable();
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
                return Unusable();
            offset += header.length;
            if (last) {
                BackupOutcome done = Ended(Status::Done, archivePath_);
                done.media = number;
                return done;
            }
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
            [](const QString &written) { archive::VerifyPart(written); }, &reason);
    }

    BackupOutcome Unusable() const
    {
        if (requests_.unusable)
            requests_.unusable();
        return Ended(Status::MediumUnusable, archivePath_);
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

    // Made whole first, in a folder only this user can read.
    QTemporaryDir scratch;
    if (!scratch.isValid())
        return Ended(Status::WriteFailed, archivePath, scratch.errorString());
    const QString whole = scratch.filePath(QFileInfo(archivePath).fileName());
    BackupOutcome made = WriteBackup(
        BackupContent(job.application, job.databaseFolder, job.databaseName), whole, progress);
    if (made.status != Status::Done) {
        made.archivePath = archivePath;
        return made;
    }

    try {
        const std::int64_t size = QFileInfo(whole).size();
        if (Fits(medium, size))
            return PlaceWhole(whole, archivePath, requests);
        if (medium.BytesTotal() >= kSmallMediumBytes) {
            RemoveEarlier(medium.Path(), QFileInfo(archivePath).fileName());
            if (Fits(medium, size))
                return PlaceWhole(whole, archivePath, requests);
        }
        return SpanWriter(whole, archivePath, medium, requests).Run();
    } catch (const archive::Error &error) {
        return Ended(Status::ReadFailed, archivePath, error.detail());
    }
}

} // namespace maintenance
