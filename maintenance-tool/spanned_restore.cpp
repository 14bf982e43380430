#include "maintenance-tool/spanned_restore.h"

#include "platform/archive/parts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <optional>

namespace tool {

namespace {

using GatherStatus = Gathered::Status;

Gathered Result(GatherStatus status, const QString &folder = {})
{
    Gathered gathered;
    gathered.status = status;
    gathered.folder = folder;
    return gathered;
}

// Room left over in the folder beyond the archive, for the file system's own records.
constexpr std::uint64_t kGatherSpareBytes = std::uint64_t(1) << 20;

// The part of the other medium, when it is part `number` of the archive `last` ends.
bool BelongsTo(const std::optional<archive::PartHeader> &part, const archive::PartHeader &last,
               int number, std::uint64_t offset)
{
    return part && part->id == last.id && part->number == number && part->count == 0 &&
           part->total == last.total && part->offset == offset;
}

// A last part that ends the archive it declares, within what a restore takes.
bool EndsAnArchive(const std::optional<archive::PartHeader> &last, const GatherLimits &limits)
{
    return last && last->count != 0 && last->offset + last->length == last->total &&
           last->total <= limits.maxBytes;
}

} // namespace

bool IsArchivePart(const QString &path)
{
    // A file that begins as a part does, whatever its header says.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.read(8) == QByteArrayLiteral("RVLTPART");
}

std::int64_t RoomToGather(const QString &lastPath, const GatherLimits &limits)
{
    const std::optional<archive::PartHeader> last = archive::ReadPartHeader(lastPath);
    if (!EndsAnArchive(last, limits))
        return -1;
    return std::int64_t(last->total + kGatherSpareBytes);
}

bool NotTheLastMedium(const QString &folder, const QString &archiveName)
{
    if (archive::PartFilesIn(folder, archiveName).isEmpty())
        return false;
    const QString path = QDir(folder).filePath(archiveName);
    return !QDir(folder)
                .entryList(QDir::Files | QDir::Hidden | QDir::System)
                .contains(archiveName) ||
           !IsArchivePart(path);
}

Gathered GatherArchive(const QString &lastPath, const QString &target, const MediaAnswers &answers,
                       const GatherLimits &limits)
{
    if (!IsArchivePart(lastPath))
        return Result(GatherStatus::Whole);
    const auto wrong = [&answers] {
        if (answers.wrongMedium)
            answers.wrongMedium();
        return Result(GatherStatus::WrongMedium);
    };
    const std::optional<archive::PartHeader> last = archive::ReadPartHeader(lastPath);
    if (!EndsAnArchive(last, limits))
        return wrong();
    const QString into = QFileInfo(target).absolutePath();
    const std::int64_t needed = std::int64_t(last->total + kGatherSpareBytes);
    const std::int64_t free = limits.freeBytes ? limits.freeBytes(into) : -1;
    // The folder's failures carry the room needed and free, for the clerk to judge.
    const auto failed = [&](GatherStatus status) {
        Gathered gathered = Result(status, into);
        gathered.needed = needed;
        gathered.free = limits.freeBytes ? limits.freeBytes(into) : -1;
        return gathered;
    };
    if (free >= 0 && needed > free)
        return failed(GatherStatus::NoRoom);

    QFile whole(target);
    if (!whole.open(QIODevice::ReadWrite | QIODevice::Truncate))
        return failed(GatherStatus::Unwritable);
    // A write that failed for want of room says so, measured without what this run wrote.
    const auto writeFailed = [&] {
        whole.resize(0);
        Gathered gathered = failed(GatherStatus::Unwritable);
        if (gathered.free >= 0 && gathered.free < needed)
            gathered.status = GatherStatus::NoRoom;
        return gathered;
    };
    const QString folder = QFileInfo(lastPath).absolutePath();
    const QString name = QFileInfo(lastPath).fileName();
    try {
        archive::CopyPartInto(lastPath, *last, whole);
        std::uint64_t offset = 0;
        for (int number = 1; number < last->count; ++number) {
            if (!answers.insert || !answers.insert(number))
                return Result(GatherStatus::Cancelled);
            const QString path = QDir(folder).filePath(archive::PartFileName(name, number, false));
            const std::optional<archive::PartHeader> part = archive::ReadPartHeader(path);
            if (!BelongsTo(part, *last, number, offset) || part->length > last->offset - offset)
                return wrong();
            archive::CopyPartInto(path, *part, whole);
            offset += part->length;
        }
        if (!whole.flush())
            return writeFailed();
        if (offset != last->offset)
            return wrong();
        whole.close();
        if (archive::FileDigest(target) != last->wholeDigest)
            return wrong();
    } catch (const archive::Error &error) {
        // Where the archive is put together is full or failing: no fault of the medium.
        if (error.kind() == archive::Error::Kind::Write)
            return writeFailed();
        return wrong();
    }
    return Result(GatherStatus::Done);
}

} // namespace tool
