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
        Unwritable,  // the archive could not be written in `folder`
    };
    Status status = Status::Whole;
    QString folder;
    std::uint64_t needed = 0;
    std::uint64_t free = 0;
};

// True when the medium offered as the last cannot be it: it holds a part of an archive named
// `archiveName` other than the last, with no archive of that name beside it or beside a whole
// archive (an earlier backup's, which must not pass for the newest).
bool NotTheLastMedium(const QString &folder, const QString &archiveName);

// What putting an archive together may take.
struct GatherLimits {
    std::uint64_t maxBytes = 0; // the most a restore takes
    std::function<std::int64_t(const QString &folder)> freeBytes;
};

// When `lastPath` is the last part of an archive over several media, asks for the other media
// in order, reads each one's part from the folder of `lastPath` (where the drive shows the
// medium) and puts the whole archive together at `target`. Before anything is written the last
// part must end the archive it declares, and that archive be no larger than `limits.maxBytes`
// and fit the room of the target's folder; every part must belong to the same archive and
// follow the one before, and the whole must match the digest its last part carries.
Gathered GatherArchive(const QString &lastPath, const QString &target, const MediaAnswers &answers,
                       const GatherLimits &limits);

} // namespace tool
