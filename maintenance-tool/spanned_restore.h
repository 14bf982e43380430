#pragma once

#include <QString>
#include <cstdint>
#include <functional>

namespace tool {

// What reading an archive over several media asks of the clerk, through the window's boxes.
struct MediaAnswers {
    // The medium numbered `number` is wanted; true once it is in place, false to stop.
    std::function<bool(int number)> insert;
    // The medium in the drive is not the one asked for, or cannot be read.
    std::function<void()> wrongMedium;
};

struct Gathered {
    enum class Status {
        Whole,       // the file is a whole archive: nothing was gathered
        Done,        // the archive is put together at `target`
        Cancelled,   // the clerk cancelled a request
        WrongMedium, // a medium was not the one asked for (the clerk was told)
        NoRoom,      // `folder` has not the room for the archive: `needed` and `free` bytes
        Unwritable,  // the archive could not be written in `folder` (`needed`, `free` when known)
    };
    Status status = Status::Whole;
    QString folder;
    std::int64_t needed = -1; // -1 unknown
    std::int64_t free = -1;
};

// True when the file at `path` is a part of an archive over several media rather than a whole
// archive, which a restore reads where it lies.
bool IsArchivePart(const QString &path);

// True when the medium offered as the last cannot be it: it holds a part of an archive named
// `archiveName` other than the last, with no archive of that name beside it or beside a whole
// archive (an earlier backup's, which must not pass for the newest).
bool NotTheLastMedium(const QString &folder, const QString &archiveName);

// What putting an archive together may take.
struct GatherLimits {
    std::uint64_t maxBytes = 0; // the most a restore takes
    std::function<std::int64_t(const QString &folder)> freeBytes;
};

// The room putting together the archive that `lastPath` ends takes in a folder; -1 when
// `lastPath` is no last part of an archive `limits` lets a restore take.
std::int64_t RoomToGather(const QString &lastPath, const GatherLimits &limits);

// When `lastPath` is the last part of an archive over several media, asks for the other media
// in order, reads each one's part from the folder of `lastPath` (where the drive shows the
// medium) and puts the whole archive together at `target`. Before anything is written the last
// part must end the archive it declares, and that archive be no larger than `limits.maxBytes`
// and fit the room of the target's folder; every part must belong to the same archive and
// follow the one before, and the whole must match the digest its last part carries.
Gathered GatherArchive(const QString &lastPath, const QString &target, const MediaAnswers &answers,
                       const GatherLimits &limits);

} // namespace tool
