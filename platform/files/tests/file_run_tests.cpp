#include "platform/files/file_run.h"
#include "platform/files/line_file.h"
#include "testing/lock_places.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

const QString kName = QStringLiteral("PAY202611.txt");

unsigned ModeOf(const QString &path)
{
    struct stat info = {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0) << path.toStdString();
    return info.st_mode & 0777;
}

// What a run killed in the middle of its write leaves: its temporary file, part written.
void KillARunHalfway(const QString &folder)
{
    QProcess peer;
    peer.start(QStringLiteral(RAVELT_FILE_RUN_PEER), {folder, kName});
    ASSERT_TRUE(peer.waitForFinished(30000));
    ASSERT_EQ(peer.exitStatus(), QProcess::CrashExit);
    ASSERT_EQ(QDir(folder)
                  .entryList({QStringLiteral(".PAY202611.txt.??????")}, QDir::Files | QDir::Hidden)
                  .size(),
              1);
}

// Each way a file for others is written, giving the error when it fails.
const struct WriterCase {
    const char *name;
    std::function<QString(const QString &folder)> write;
} kWriters[] = {
    {"WholeFile",
     [](const QString &folder) {
         QString error;
         return files::WriteWholeFile(folder, kName, "IBAN GR16 0110 1250", &error)
                    ? QString()
                    : error + QStringLiteral(" ");
     }},
    {"LineFile",
     [](const QString &folder) {
         files::AnsiLineFile file;
         if (!file.Open(folder, kName))
             return file.error() + QStringLiteral(" ");
         file.WriteLine(QStringLiteral("IBAN GR16 0110 1250"));
         return file.Commit() ? QString() : file.error() + QStringLiteral(" ");
     }},
};

// The next run removes what a killed run of the same file left; the file is the owner's and
// the group's whatever the umask; nothing of the runs stays beside it.
TEST(FileRun, TheNextRunRemovesWhatAKilledRunLeftAndKeepsTheFileToTheGroup)
{
    for (const WriterCase &c : kWriters) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        KillARunHalfway(dir.path());

        const mode_t umaskBefore = ::umask(022);
        const QString error = c.write(dir.path());
        ::umask(umaskBefore);

        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{kName});
        EXPECT_EQ(ModeOf(dir.filePath(kName)), 0640u);
    }
}

// A run still writing keeps its temporary file: only runs that nobody holds are cleaned up.
TEST(FileRun, ARunStillWritingKeepsItsFile)
{
    for (const WriterCase &c : kWriters) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const files::FileRun running(dir.path(), kName);
        ASSERT_TRUE(running.held());
        QTemporaryFile live(running.TemporaryPattern());
        ASSERT_TRUE(live.open());

        const QString error = c.write(dir.path());

        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        EXPECT_TRUE(QFile::exists(live.fileName()));
        EXPECT_TRUE(QFile::exists(dir.filePath(kName)));
    }
}

// A file for others whose run's lock cannot be had is not written: told at once with the lock's
// path and why, never as another run's writing nor as the system's "success"; a lock file this
// account may only read still gives the run its shared hold, and the file is written.
class FileRunLockPlaceTest : public ::testing::TestWithParam<fixtures::LockPlaceCase> {};

TEST_P(FileRunLockPlaceTest, IsToldWithTheLocksReason)
{
    const fixtures::LockPlaceKind kind = GetParam().kind;
    for (const WriterCase &c : kWriters) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString lock = dir.filePath(QStringLiteral(".PAY202611.txt.lock"));
        fixtures::LockPlace place(kind, lock);
        QString skipped;
        const std::optional<QString> error =
            place.Run([&] { return c.write(dir.path()); }, &skipped);
        if (!error)
            GTEST_SKIP() << skipped.toStdString();

        EXPECT_FALSE(place.FifoOpened());
        if (kind == fixtures::LockPlaceKind::ReadOnlyFile) {
            EXPECT_TRUE(error->isEmpty()) << error->toStdString();
            EXPECT_TRUE(QFile::exists(dir.filePath(kName)));
            continue;
        }
        EXPECT_TRUE(error->contains(QStringLiteral("«") + lock + QStringLiteral("»")))
            << error->toStdString();
        EXPECT_TRUE(error->contains(place.ReasonWords())) << error->toStdString();
        EXPECT_FALSE(error->contains(QStringLiteral("άλλη εργασία"))) << error->toStdString();
        EXPECT_FALSE(error->contains(QString::fromLocal8Bit(std::strerror(0))))
            << error->toStdString();
        EXPECT_FALSE(QFile::exists(dir.filePath(kName)));
    }
}

INSTANTIATE_TEST_SUITE_P(Places, FileRunLockPlaceTest, ::testing::ValuesIn(fixtures::kLockPlaces),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
