#pragma once

#include <QString>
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
        Failed,      // the archive could not be put together: detail
    };
    Status status = Status::Whole;
    QString detail;
};

// True when the medium folder holds a part of the archive named `archiveName` that is not its
// last one: the clerk put in another medium than the last.
bool HoldsEarlierPart(const QString &folder, const QString &archiveName);

// When `lastPath` is the last part of an archive over several media, asks for the other media
// in order, reads each one's part from `folder` (where the drive shows the medium) and puts the
// whole archive together at `target`; every part must belong to the same archive, and the whole
// must match the digest its last part carries, and the whole be no larger than a restore takes.
Gathered GatherArchive(const QString &lastPath, const QString &target, const MediaAnswers &answers);

} // namespace tool
