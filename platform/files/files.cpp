/*
 * Finds the places where files are written and puts finished files in place. MountedVolumes walks
 * Qt's mount list and skips memory and system file systems. It classifies each volume through
 * KindOf and IsRemovableDevice and maps it to an offered folder with OfferedPath, keeping each
 * path once; IsMounted later rechecks a chosen volume against its recorded root. The export folder
 * comes from a per-user setting with a documents-folder default. CommitFile syncs a temporary
 * file, renames it over the final name and then syncs the folder.
 */
#include "platform/files/files.h"

#include "platform/settings/settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStandardPaths>
#include <QStorageInfo>
#include <cerrno>
#include <cstring>
#include <filesystem>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

namespace files {

namespace {

const QString kExportFolderKey = QStringLiteral("ExportFolder");

// Volumes in memory or of the system itself: no place for a backup.
const QSet<QString> kSkippedTypes = {
    QStringLiteral("tmpfs"),    QStringLiteral("devtmpfs"), QStringLiteral("ramfs"),
    QStringLiteral("squashfs"), QStringLiteral("proc"),     QStringLiteral("sysfs"),
    QStringLiteral("efivarfs"), QStringLiteral("cgroup"),   QStringLiteral("cgroup2"),
    QStringLiteral("devpts"),   QStringLiteral("mqueue"),   QStringLiteral("autofs"),
};

// KindOf lower-cases the type before looking it up, so the entries here must stay lower case.
const QSet<QString> kNetworkTypes = {
    QStringLiteral("nfs"),        QStringLiteral("nfs4"),
    QStringLiteral("cifs"),       QStringLiteral("smb3"),
    QStringLiteral("smbfs"),      QStringLiteral("ncpfs"),
    QStringLiteral("afs"),        QStringLiteral("9p"),
    QStringLiteral("ceph"),       QStringLiteral("glusterfs"),
    QStringLiteral("davfs"),      QStringLiteral("fuse.sshfs"),
    QStringLiteral("fuse.davfs"), QStringLiteral("fuse.glusterfs"),
};

bool ReadsOne(const QString &path)
{
    QFile file(path);
    // Only the content "1", surrounding whitespace aside, counts; a missing or unreadable file
    // gives false.
    return file.open(QIODevice::ReadOnly) && file.readAll().trimmed() == "1";
}

#ifdef Q_OS_UNIX
bool SyncPath(const QString &path, int flags)
{
    const int fd = ::open(QFile::encodeName(path).constData(), flags);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}
#endif

} // namespace

VolumeKind KindOf(const QString &fileSystemType, bool removableDevice)
{
    // The type is checked first, so a network file system counts as Network even on a device
    // flagged removable.
    if (kNetworkTypes.contains(fileSystemType.toLower()))
        return VolumeKind::Network;
    return removableDevice ? VolumeKind::Removable : VolumeKind::Fixed;
}

bool IsRemovableDevice(const QString &device)
{
    if (!device.startsWith(QLatin1String("/dev/")))
        return false;
    // Follows links, such as those under /dev/disk, to the real node, and keeps the given name
    // when that fails.
    const QString resolved = QFileInfo(device).canonicalFilePath();
    const QString name = QFileInfo(resolved.isEmpty() ? device : resolved).fileName();
    // A partition keeps the flag on its disk, one folder up.
    const QString block = QFileInfo(QStringLiteral("/sys/class/block/") + name).canonicalFilePath();
    // With no sysfs entry for the name, the device is taken as not removable.
    if (block.isEmpty())
        return false;
    const QString own = block + QStringLiteral("/removable");
    if (QFileInfo::exists(own))
        return ReadsOne(own);
    return ReadsOne(QFileInfo(block).absolutePath() + QStringLiteral("/removable"));
}

QString OfferedPath(const QString &mountPath, VolumeKind kind, bool rootWritable,
                    const QString &homeFolder, bool homeOnVolume)
{
    // Removable and network volumes are offered at their mount point even when the root is
    // read-only. Example: a fixed volume with a read-only root and no home folder on it gives ""
    // and is skipped.
    if (kind != VolumeKind::Fixed || rootWritable)
        return mountPath;
    return homeOnVolume ? homeFolder : QString();
}

std::vector<Volume> MountedVolumes()
{
    std::vector<Volume> volumes;
    QSet<QString> seen;
    const QString home = QDir::homePath();
    const QString homeRoot = QStorageInfo(home).rootPath();
    for (const QStorageInfo &info : QStorageInfo::mountedVolumes()) {
        const QString type = QString::fromUtf8(info.fileSystemType());
        const QString root = info.rootPath();
        // Unready, memory or system volumes and roots that are not folders are dropped before any
        // sysfs lookup.
        if (!info.isValid() || !info.isReady() || kSkippedTypes.contains(type) ||
            !QFileInfo(root).isDir())
            continue;
        const VolumeKind kind = KindOf(type, IsRemovableDevice(QString::fromUtf8(info.device())));
        const QString path =
            OfferedPath(root, kind, QFileInfo(root).isWritable(), home, root == homeRoot);
        // Only the first volume offering a given path is kept, in the system's order.
        if (path.isEmpty() || seen.contains(path))
            continue;
        seen.insert(path);
        volumes.push_back({path, root, kind, info.bytesTotal()});
    }
    return volumes;
}

QString ExportFolderSetting()
{
    const QString fallback =
        QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
            .filePath(QStringLiteral("TarvinoPro"));
    // Whitespace around the stored value is dropped, so a value of only spaces becomes "" and
    // ExportFolder refuses it.
    return settings::Text(settings::Scope::User, kExportFolderKey, fallback).trimmed();
}

QString ExportFolder()
{
    const QString folder = ExportFolderSetting();
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return {};
    return QDir::cleanPath(folder);
}

QString ExportFolderUnavailableText()
{
    return QStringLiteral("Ο φάκελος εξαγωγής αρχείων «%1» δεν υπάρχει και δεν μπορεί να "
                          "δημιουργηθεί. Δεν γράφτηκε αρχείο.")
        .arg(QDir::toNativeSeparators(ExportFolderSetting()));
}

bool SetExportFolder(const QString &folder)
{
    return settings::SetValue(settings::Scope::User, kExportFolderKey, folder);
}

bool CommitFile(const QString &temporaryPath, const QString &finalPath, QString *error)
{
#ifdef Q_OS_UNIX
    // The content reaches the disk before the rename, so a power cut cannot leave the final name
    // on a partial file.
    if (!SyncPath(temporaryPath, O_RDONLY)) {
        if (error)
            *error =
                QString::fromLocal8Bit(std::strerror(errno)) + QStringLiteral(": ") + temporaryPath;
        return false;
    }
#endif
    std::error_code code;
    std::filesystem::rename(QFile::encodeName(temporaryPath).toStdString(),
                            QFile::encodeName(finalPath).toStdString(), code);
    if (code) {
        if (error)
            *error =
                QString::fromLocal8Bit(code.message().c_str()) + QStringLiteral(": ") + finalPath;
        return false;
    }
#ifdef Q_OS_UNIX
    // The new name itself must survive a power cut too.
    SyncPath(QFileInfo(finalPath).absolutePath(), O_RDONLY | O_DIRECTORY);
#endif
    // The result of the folder sync does not change the outcome, because the rename has already
    // taken place.
    return true;
}

bool IsMounted(const Volume &volume)
{
    if (!QFileInfo(volume.path).isDir())
        return false;
    const QStorageInfo info(volume.path);
    // A volume taken out leaves its empty mount folder on the volume above it.
    return info.isValid() && info.isReady() &&
           (volume.mountPath.isEmpty() || info.rootPath() == volume.mountPath);
}

bool RemoveFile(const QString &path)
{
    // A file that exists but cannot be deleted gives false.
    return !QFileInfo::exists(path) || QFile::remove(path);
}

} // namespace files
