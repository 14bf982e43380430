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

// A file that begins as a part does, whatever its header says.
bool LooksLikePart(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.read(8) == QByteArrayLiteral("RVLTPART");
}

// The part of the other medium, when it is part `number` of the archive `last` ends.
bool BelongsTo(const std::optional<archive::PartHeader> &part, const archive::PartHeader &last,
               int number, std::uint64_t offset)
{
    return part && part->id == last.id && part->number == number && part->count == 0 &&
           part->total == last.total && part->offset == offset;
}

} // namespace

bool NotTheLastMedium(const QString &folder, const QString &archiveName)
{
    if (archive::PartFilesIn(folder, archiveName).isEmpty())
        return false;
    const QString path = QDir(folder).filePath(archiveName);
    return !QDir(folder)
                .entryList(QDir::Files | QDir::Hidden | QDir::System)
                .contains(archiveName) ||
           !LooksLikePart(path);
}

Gathered GatherArchive(const QString &lastPath, const QString &target, const MediaAnswers &answers,
                       const GatherLimits &limits)
{
    if (!LooksLikePart(lastPath))
        return Result(GatherStatus::Whole);
    const auto wrong = [&answers] {
        if (answers.wrongMedium)
            answers.wrongMedium();
        return Result(GatherStatus::WrongMedium);
    };
    const std::optional<archive::PartHeader> last = archive::ReadPartHeader(lastPath);
    if (!last || last->count == 0 || last->offset + last->length != last->total ||
        last->total > limits.maxBytes)
        return wrong();
    const QString into = QFileInfo(target).absolutePath();
    const std::int64_t free = limits.freeBytes ? limits.freeBytes(into) : -1;
    if (free >= 0 && last->total + kGatherSpareBytes > std::uint64_t(free)) {
        Gathered full = Result(GatherStatus::NoRoom, into);
        full.needed = last->total + kGatherSpareBytes;
        full.free = std::uint64_t(free);
        return full;
    }

    QFile whole(target);
    if (!whole.open(QIODevice::ReadWrite | QIODevice::Truncate))
        return Result(GatherStatus::Unwritable, into);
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
            return Result(GatherStatus::Unwritable, into);
        if (offset != last->offset)
            return wrong();
        whole.close();
        if (archive::FileDigest(target) != last->wholeDigest)
            return wrong();
    } catch (const archive::Error &error) {
        // Where the archive is put together is full or failing: no fault of the medium.
        if (error.kind() == archive::Error::Kind::Write)
            return Result(GatherStatus::Unwritable, into);
        return wrong();
    }
    return Result(GatherStatus::Done);
}

} // namespace tool
