/*
 * Tests the volume helpers, the export folder and CommitFile. The volume tests give KindOf,
 * OfferedPath and IsMounted hand-made inputs, so their results do not depend on the machine;
 * MountedVolumes and IsRemovableDevice are held only to what any machine satisfies. The
 * export-folder test points HOME and the settings folder into a temporary folder before it reads
 * anything.
 */
#include "platform/files/files.h"
#include "platform/settings/settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using files::VolumeKind;

// The type decides Network whatever the flag says: cifs with the flag set is still Network, and
// "NFS" matches in upper case; only other types fall back on the flag.
TEST(Volumes, KindComesFromTheFileSystemTypeAndTheRemovableFlag)
{
    const struct {
        const char *type;
        bool removable;
        VolumeKind kind;
    } cases[] = {
        {"ext4", false, VolumeKind::Fixed},         {"overlay", false, VolumeKind::Fixed},
        {"vfat", true, VolumeKind::Removable},      {"exfat", true, VolumeKind::Removable},
        {"nfs4", false, VolumeKind::Network},       {"cifs", true, VolumeKind::Network},
        {"fuse.sshfs", false, VolumeKind::Network}, {"NFS", false, VolumeKind::Network},
    };
    for (const auto &c : cases)
        EXPECT_EQ(files::KindOf(QString::fromLatin1(c.type), c.removable), c.kind) << c.type;
}

// Only a Fixed root the user cannot write is replaced: by the home folder when it lies on the
// volume, otherwise by "", meaning nothing is offered; Removable and Network roots are kept.
TEST(Volumes, AFixedRootTheUserCannotWriteIsOfferedByTheHomeFolderOnIt)
{
    const struct {
        VolumeKind kind;
        bool rootWritable;
        bool homeOnVolume;
        const char *offered;
    } cases[] = {
        {VolumeKind::Fixed, true, false, "/data"},
        {VolumeKind::Fixed, false, true, "/home/clerk"},
        {VolumeKind::Fixed, false, false, ""},
        {VolumeKind::Removable, false, false, "/data"},
        {VolumeKind::Network, false, true, "/data"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(files::OfferedPath(QStringLiteral("/data"), c.kind, c.rootWritable,
                                     QStringLiteral("/home/clerk"), c.homeOnVolume),
                  QString::fromLatin1(c.offered));
}

TEST(Volumes, TheMountedOnesAreFoldersWithASize)
{
    for (const files::Volume &volume : files::MountedVolumes()) {
        EXPECT_TRUE(QFileInfo(volume.path).isDir()) << volume.path.toStdString();
        EXPECT_GT(volume.bytesTotal, 0) << volume.path.toStdString();
    }
    EXPECT_FALSE(files::IsRemovableDevice(QStringLiteral("/dev/no-such-device")));
    EXPECT_FALSE(files::IsRemovableDevice(QStringLiteral("overlay")));
}

// An empty mount path needs only the folder to exist; a given one must be the root QStorageInfo
// finds, so a path below the folder, or a folder that is gone, counts as not mounted.
TEST(Volumes, AVolumeCountsAsMountedWhileItsFolderLiesOnIt)
{
    QTemporaryDir dir;
    const QString root = QStorageInfo(dir.path()).rootPath();
    const struct {
        QString path;
        QString mountPath;
        bool mounted;
    } cases[] = {
        {dir.path(), QString(), true},
        {dir.path(), root, true},
        {dir.path(), dir.filePath(QStringLiteral("elsewhere")), false},
        {dir.filePath(QStringLiteral("gone")), QString(), false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(files::IsMounted({c.path, c.mountPath, VolumeKind::Removable, 1}), c.mounted)
            << c.path.toStdString() << " " << c.mountPath.toStdString();
}

TEST(ExportFolder, DefaultsToTheDocumentsFolderAndFollowsTheSetting)
{
    QTemporaryDir dir;
    settings::SetBaseFolder(dir.filePath(QStringLiteral("settings")));
    const QByteArray home = qgetenv("HOME");
    // HOME points at a folder not yet made, so ExportFolder must make the default itself; the
    // expected path is read after this line so both follow the same home.
    qputenv("HOME", dir.filePath(QStringLiteral("home")).toUtf8());
    const QString expected =
        QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
            .filePath(QStringLiteral("TarvinoPro"));
    EXPECT_EQ(files::ExportFolder(), QDir::cleanPath(expected));
    EXPECT_TRUE(QFileInfo(expected).isDir());

    const QString chosen = dir.filePath(QStringLiteral("exports/bank"));
    ASSERT_TRUE(files::SetExportFolder(chosen));
    EXPECT_EQ(files::ExportFolder(), chosen);
    EXPECT_TRUE(QFileInfo(chosen).isDir());
    qputenv("HOME", home);
}

// A commit from a missing scratch file fails with an error and keeps "old"; a commit from an
// existing one puts "new" in place and removes the scratch file.
TEST(CommitFile, ReplacesTheFinalFileOrLeavesItAsItWas)
{
    QTemporaryDir dir;
    const QString final = dir.filePath(QStringLiteral("TarvinoPro.tpf"));
    const QString scratch = dir.filePath(QStringLiteral(".TarvinoPro.tpf.part"));
    for (const auto &[path, text] : {std::pair{final, "old"}, std::pair{scratch, "new"}}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    QString error;
    EXPECT_FALSE(files::CommitFile(dir.filePath(QStringLiteral("none")), final, &error));
    EXPECT_FALSE(error.isEmpty());
    QFile kept(final);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "old");
    kept.close();

    EXPECT_TRUE(files::CommitFile(scratch, final, &error));
    QFile replaced(final);
    ASSERT_TRUE(replaced.open(QIODevice::ReadOnly));
    EXPECT_EQ(replaced.readAll(), "new");
    EXPECT_FALSE(QFileInfo::exists(scratch));

    EXPECT_TRUE(files::RemoveFile(final));
    // Removing a file that is already gone still returns true.
    EXPECT_TRUE(files::RemoveFile(final));
    EXPECT_FALSE(QFileInfo::exists(final));
}

} // namespace

int main(int argc, char **argv)
{
    // Set before the application and the tests so standard locations resolve to Qt's test folders.
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
