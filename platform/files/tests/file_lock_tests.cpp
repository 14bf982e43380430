#include "platform/files/file_lock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(FileLock, AloneExcludesEveryOtherHolderSharedDoesNot)
{
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral(".lock"));
    files::FileLock first(path);
    files::FileLock second(path);

    EXPECT_TRUE(first.TryAlone());
    EXPECT_FALSE(second.TryAlone());
    EXPECT_FALSE(second.TryShare());
    EXPECT_FALSE(second.held());

    // Turned into a shared hold: others may share, nobody may have it alone.
    EXPECT_TRUE(first.TryShare());
    EXPECT_TRUE(second.TryShare());
    EXPECT_FALSE(first.TryAlone());
    EXPECT_FALSE(second.TryAlone());

    first.Release();
    EXPECT_TRUE(second.TryAlone()); // a shared hold turned into a lone one
    EXPECT_FALSE(first.TryAlone());
    second.Release();
    EXPECT_TRUE(first.TryAlone());
    EXPECT_TRUE(QFileInfo::exists(path));
}

// A lock file removed by its lone holder is made anew by the next one; a holder that opened the
// removed file before takes the new one, so two never both hold it alone.
TEST(FileLock, ARemovedLockFileIsMadeAnew)
{
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral(".lock"));
    files::FileLock first(path);
    files::FileLock second(path);
    files::FileLock third(path);
    ASSERT_TRUE(first.TryAlone());
    ASSERT_TRUE(second.Open()); // the file that is about to go
    first.ReleaseAndRemove();
    EXPECT_FALSE(QFileInfo::exists(path));

    EXPECT_TRUE(second.TryAlone());
    EXPECT_TRUE(QFileInfo::exists(path));
    EXPECT_FALSE(third.TryAlone());
    EXPECT_FALSE(third.TryShare());

    second.TryShare();
    second.ReleaseAndRemove(); // shared: the file stays
    EXPECT_TRUE(QFileInfo::exists(path));
}

// Nor is one whose place a link takes: its target is neither made, nor locked, nor changed.
TEST(FileLock, ALockFileThatCannotBeMadeIsNotHeld)
{
    QTemporaryDir dir;
    const QDir folder(dir.path());
    const QString letter = folder.filePath(QStringLiteral("letter.txt"));
    QFile file(letter);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    ASSERT_TRUE(QFile::setPermissions(letter, QFile::ReadOwner | QFile::WriteOwner));
    const QFile::Permissions mode = QFile::permissions(letter);
    const QString missing = folder.filePath(QStringLiteral("made.txt"));
    ASSERT_TRUE(QFile::link(letter, folder.filePath(QStringLiteral("toLetter.lock"))));
    ASSERT_TRUE(QFile::link(missing, folder.filePath(QStringLiteral("toMissing.lock"))));

    for (const QString &path : {QStringLiteral("/nonexistent-folder/.lock"),
                                folder.filePath(QStringLiteral("toLetter.lock")),
                                folder.filePath(QStringLiteral("toMissing.lock"))}) {
        SCOPED_TRACE(path.toStdString());
        files::FileLock lock(path, 0666);
        EXPECT_FALSE(lock.TryAlone());
        EXPECT_FALSE(lock.TryShare());
        EXPECT_FALSE(lock.held());
    }
    EXPECT_FALSE(QFileInfo::exists(missing));
    EXPECT_EQ(QFile::permissions(letter), mode);
    files::FileLock other(letter);
    EXPECT_TRUE(other.TryAlone());
}

} // namespace
