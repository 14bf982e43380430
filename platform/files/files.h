#pragma once

#include <QString>
#include <cstdint>
#include <vector>

// The places the program writes files for others: the mounted volumes a clerk can choose for a
// backup, and the one export folder of the files for authorities and banks.
namespace files {

// The kinds a volume is offered as, numbered as the windows have always numbered drive types.
enum class VolumeKind { Removable = 1, Fixed = 2, Network = 3 };

struct Volume {
    // The folder the program uses on the volume, shown where a drive letter once stood: the
    // mount path, or the user's home folder on a fixed volume whose root the user cannot write.
    QString path;
    // Where the volume is mounted; a run checks that it still is. Empty: not checked.
    QString mountPath;
    VolumeKind kind = VolumeKind::Fixed;
    std::int64_t bytesTotal = 0;
};

// The volumes mounted now, in the system's order, that can take or hold a backup: file-system
// volumes that are ready, with their kind and total size. A fixed volume whose root the user
// cannot write is offered by the user's home folder on it, or not at all.
std::vector<Volume> MountedVolumes();

// True while the volume is still there: its folder exists on a ready volume mounted where it was.
bool IsMounted(const Volume &volume);

// The kind of a volume: network by its file-system type, removable by the kernel's flag of its
// block device, fixed otherwise.
VolumeKind KindOf(const QString &fileSystemType, bool removableDevice);

// The kernel's removable flag of a block device ("/dev/sdb1" asks its disk, sdb).
bool IsRemovableDevice(const QString &device);

// The folder a volume is offered by (see Volume::path); "" when it is not offered.
QString OfferedPath(const QString &mountPath, VolumeKind kind, bool rootWritable,
                    const QString &homeFolder, bool homeOnVolume);

// The export folder: the per-user setting "ExportFolder", by default "TarvinoPro" in the user's
// documents folder; made when missing. "" when it cannot be made.
QString ExportFolder();
bool SetExportFolder(const QString &folder);
// The export folder as set, whether it exists or not: what the messages name.
QString ExportFolderSetting();
// The refusal of a run whose export folder cannot be made, naming it.
QString ExportFolderUnavailableText();

// Puts a complete temporary file in place under its final name in one step, after its content
// has reached the disk. On failure the final name keeps what it had and `error` tells why.
bool CommitFile(const QString &temporaryPath, const QString &finalPath, QString *error = nullptr);

// Deletes a file; true when it is gone (also when it was not there).
bool RemoveFile(const QString &path);

} // namespace files
