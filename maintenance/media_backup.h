#pragma once

#include "maintenance/backup.h"
#include "platform/files/medium.h"
#include "platform/files/run_folder.h"

#include <functional>

namespace maintenance {

// Media below this total size are small: an earlier archive on them is not removed first, and
// every free byte of a medium may take a part.
inline constexpr std::int64_t kSmallMediumBytes = 2000000;
// On other media a part is begun only where at least this much room is free.
inline constexpr std::int64_t kSmallestPart = 4 * 1024;
// Room left free on a medium beyond a part's bytes, for the file system's own records.
inline constexpr std::int64_t kMediumSlack = 8 * 1024;

// What a run on removable media asks of the clerk, through the window's boxes.
struct MediaRequests {
    // The medium numbered `number` (from 2) is wanted; true once it is in place, false to stop.
    std::function<bool(int number)> insert;
    // The medium in the drive cannot take the archive (none, full, damaged or write-protected).
    std::function<void()> unusable;
    // The least free room a part is begun on; the window answers 0 for small media.
    std::function<void(std::int64_t &bytes)> query;
    // Called just before a file written on a medium is given its name.
    std::function<void()> beforeCommit;
    // The free bytes now where the run keeps its copy of the archive (-1 unknown), asked again
    // as the copy grows.
    std::function<std::int64_t(const QString &folder)> freeBytes = files::FreeBytes;
};

// The backup on a removable drive. The archive is made whole in the program's own folder for the
// run first (files::RunFolder), its free room watched as the archive grows there; a run folder
// that runs out of room (the partial copy then goes, before the medium is touched) or cannot be
// written is reported by its root, never as the medium's fault. Each medium is held as the runs
// on other volumes hold their folder, and what killed runs left on it goes first. When the archive
// fits the medium beside the earlier one, it replaces that one as on any volume, and the parts of
// earlier runs go. Otherwise, on a medium that is not small, the earlier archive goes first; when
// the new one still does not fit, it is cut into parts over as many media as it takes, each part
// written under a temporary name, read back and only then given its name; once the first part is in
// place no earlier whole archive stays beside it. The last part, which alone carries the archive's
// name, is written last, so a run that fails or is killed leaves no file that reads as a whole
// archive. Only the program's own files are removed from a medium: the archive's exact name and
// parts that read as parts. `outcome.media` tells how many media were used.
BackupOutcome RunMediaBackup(const BackupJob &job, const files::Volume &volume,
                             files::Medium &medium, const MediaRequests &requests,
                             const BackupProgress &progress = {});

} // namespace maintenance
