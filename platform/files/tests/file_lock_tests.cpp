#include "platform/files/file_lock.h"
#include "testing/lock_places.h"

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
    ASSERT_TRUE(QFile::link(letter, folder.filePath(QStringLiteral("toLetter.lock"))));

    using Failure = files::FileLock::Failure;
    const struct {
        QString path;
        Failure failure;
    } cases[] = {
        {QStringLiteral("/nonexistent-folder/.lock"), Failure::CannotOpen},
        {folder.filePath(QStringLiteral("toLetter.lock")), Failure::NotAFile},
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
    EXPECT_EQ(QFile::permissions(letter), mode);
    files::FileLock other(letter);
    EXPECT_TRUE(other.TryAlone());
}

// Whatever takes the lock file's place is refused at once with its reason, never opened (a FIFO
// opened for reading would wait for a writer) and never followed; a lock file this account may
// only read gives the shared hold and never the lone one, for want of rights.
class LockPlaceTest : public ::testing::TestWithParam<fixtures::LockPlaceCase> {};

TEST_P(LockPlaceTest, SaysWhyTheLockCannotBeHad)
{
    using Failure = files::FileLock::Failure;
    using Kind = fixtures::LockPlaceKind;
    const Kind kind = GetParam().kind;
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral(".lock"));
    fixtures::LockPlace place(kind, path);
    QString skipped;
    const std::optional<QString> told = place.Run(
        [&] {
            files::FileLock lock(path);
            QString seen;
            seen += lock.TryAlone() ? u'A' : u'-';
            seen += QString::number(int(lock.failure()));
            seen += lock.TryShare() ? u'S' : u'-';
            seen += lock.TryAlone() ? u'A' : u'-';
            seen += QString::number(int(lock.failure()));
            seen += lock.held() ? u'H' : u'-';
            return seen + u' ' + files::LockRefusalText(lock);
        },
        &skipped);
    if (!told)
        GTEST_SKIP() << skipped.toStdString();

    const bool shares = kind == Kind::ReadOnlyFile;
    const Failure failure = shares ? Failure::ReadOnly
                            : kind == Kind::UnwritableFolder || kind == Kind::FullVolume
                                ? Failure::CannotOpen
                                : Failure::NotAFile;
    const QString number = QString::number(int(failure));
    const QString expected =
        u'-' + number + (shares ? u'S' : u'-') + u'-' + number + (shares ? u'H' : u'-') + u' ';
    EXPECT_TRUE(told->startsWith(expected)) << told->toStdString();
    EXPECT_TRUE(told->contains(shares ? QStringLiteral("δεν έχει δικαίωμα") : place.ReasonWords()))
        << told->toStdString();
    EXPECT_TRUE(told->contains(QStringLiteral("«") + path + QStringLiteral("»")))
        << told->toStdString();
    EXPECT_FALSE(place.FifoOpened());
    EXPECT_FALSE(QFileInfo::exists(place.MissingTargetPath()));
}

INSTANTIATE_TEST_SUITE_P(Places, LockPlaceTest, ::testing::ValuesIn(fixtures::kLockPlaces),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
