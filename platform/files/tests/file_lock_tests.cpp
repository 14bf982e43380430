#include "platform/files/file_lock.h"

#include <QDir>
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

TEST(FileLock, ALockFileThatCannotBeMadeIsNotHeld)
{
    files::FileLock lock(QStringLiteral("/nonexistent-folder/.lock"));
    EXPECT_FALSE(lock.TryAlone());
    EXPECT_FALSE(lock.TryShare());
    EXPECT_FALSE(lock.held());
}

} // namespace
