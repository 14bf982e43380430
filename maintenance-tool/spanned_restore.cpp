#include "maintenance-tool/spanned_restore.h"

#include "maintenance-tool/restore.h"
#include "platform/archive/parts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <optional>

namespace tool {

namespace {

using GatherStatus = Gathered::Status;

Gathered Result(GatherStatus status, const QString &detail = {})
{
    Gathered gathered;
    gathered.status = status;
    gathered.detail = detail;
    return gathered;
}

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

bool HoldsEarlierPart(const QString &folder, const QString &archiveName)
{
    const QDir dir(folder);
    const QString pattern =
        QFileInfo(archiveName).completeBaseName() + QStringLiteral(".t[0-9][0-9]*");
    for (const QString &name : dir.entryList({pattern}, QDir::Files))
        if (archive::ReadPartHeader(dir.filePath(name)))
            return true;
    return false;
}

Gathered GatherArchive(const QString &lastPath, const QString &target, const MediaAnswers &answers)
{
    if (!LooksLikePart(lastPath))
        return Result(GatherStatus::Whole);
    const auto wrong = [&answers] {
        if (answers.wrongMedium)
            answers.wrongMedium();
        return Result(GatherStatus::WrongMedium);
    };
    const std::optional<archive::PartHeader> last = archive::ReadPartHeader(lastPath);
    if (!last || last->count == 0 || last->total > kMaxRestoreBytes)
        return wrong();

    QFile whole(target);
    if (!whole.open(QIODevice::ReadWrite | QIODevice::Truncate))
        return Result(GatherStatus::Failed, whole.errorString() + QStringLiteral(": ") + target);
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
            if (!BelongsTo(part, *last, number, offset))
                return wrong();
            archive::CopyPartInto(path, *part, whole);
            offset += part->length;
        }
        if (!whole.flush())
            return Result(GatherStatus::Failed, whole.errorString());
        if (offset != last->offset)
            return wrong();
        whole.close();
        if (archive::FileDigest(target) != last->wholeDigest)
            return wrong();
    } catch (const archive::Error &error) {
        // Where the archive is put together is full or failing: no fault of the medium.
        if (error.kind() == archive::Error::Kind::Write)
            return Result(GatherStatus::Failed, error.detail());
        return wrong();
    }
    return Result(GatherStatus::Done);
}

} // namespace tool
