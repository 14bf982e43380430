#include "platform/files/file_lock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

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
    EXPECT_EQ(second.failure(), files::FileLock::Failure::HeldElsewhere);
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

// Nor is one whose place a link, a FIFO or a folder takes: it is refused at once (a FIFO opened
// for reading would wait for a writer), and a link's target is neither made, nor locked, nor
// changed.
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
    const QString fifo = folder.filePath(QStringLiteral("fifo.lock"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0666), 0);
    const QString inner = folder.filePath(QStringLiteral("folder.lock"));
    ASSERT_TRUE(folder.mkdir(QStringLiteral("folder.lock")));

    using Failure = files::FileLock::Failure;
    const struct {
        QString path;
        Failure failure;
    } cases[] = {
        {QStringLiteral("/nonexistent-folder/.lock"), Failure::CannotOpen},
        {folder.filePath(QStringLiteral("toLetter.lock")), Failure::NotAFile},
        {folder.filePath(QStringLiteral("toMissing.lock")), Failure::NotAFile},
        {fifo, Failure::NotAFile},
        {inner, Failure::NotAFile},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        files::FileLock lock(c.path, 0666);
        EXPECT_FALSE(lock.TryAlone());
        EXPECT_EQ(lock.failure(), c.failure);
        EXPECT_EQ(lock.path(), c.path);
        EXPECT_FALSE(lock.TryShare());
        EXPECT_FALSE(lock.held());
        EXPECT_FALSE(lock.Open());
    }
    EXPECT_TRUE(QFileInfo(fifo).exists() && !QFileInfo(fifo).isFile());
    EXPECT_TRUE(QFileInfo(inner).isDir());
    EXPECT_FALSE(QFileInfo::exists(missing));
    EXPECT_EQ(QFile::permissions(letter), mode);
    files::FileLock other(letter);
    EXPECT_TRUE(other.TryAlone());
}

} // namespace
