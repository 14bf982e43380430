/*
 * Tests the backup of a data folder to a volume: archive naming, and which databases the
 * application title takes in. They cover a full round trip on a removable stick, and that no other
 * connection can commit while files are copied. Failures come from a file that is no database or a
 * database held elsewhere, and leftovers of killed runs are cleaned. Concurrent runs to one
 * archive are tested, and so are failures to lock the archive. Each test builds its own data
 * folder fixture and volumes, and checks outcome statuses, failure texts and the files left on the
 * medium.
 */
#include "testing/files_fixture.h"
#include "testing/shell/shell_test_support.h"

#include "maintenance/backup.h"
#include "maintenance/backup_texts.h"
#include "platform/archive/archive.h"
#include "platform/db/database.h"
#include "platform/files/file_lock.h"
#include "testing/data_folder_fixture.h"
#include "testing/held_elsewhere.h"
#include "testing/lock_places.h"

#include <QFileInfo>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace {

using fixtures::FilesIn;
using maintenance::BackupOutcome;
using shelltest::FileBytes;

// The main and reports database file names the fixture folder holds.
const QString kMain = QStringLiteral("TarvinoPro.db");
const QString kReports = QStringLiteral("RPTs.db");

// The default title is one that, by the content test, takes every database of the folder.
maintenance::BackupJob JobFor(const QString &folder,
                              const QString &title = QStringLiteral("TarvinoPro"))
{
    maintenance::BackupJob job;
    job.application = title;
    job.databaseFolder = folder;
    job.databaseName = kMain;
    job.label = QStringLiteral("TarvinoPro");
    return job;
}

// Any extension is dropped, and name and prefix are trimmed: " daily_ " and " X.db " give
// "daily_X.tpf".
TEST(BackupNames, TheArchiveIsTheDatabaseNameLessItsExtension)
{
    const struct {
        const char *database;
        const char *prefix;
        const char *archive;
    } cases[] = {{"TarvinoPro.db", "", "TarvinoPro.tpf"},
                 {"TarvinoPro.mdb", "", "TarvinoPro.tpf"},
                 {" TarvinoPro.db ", " daily_ ", "daily_TarvinoPro.tpf"}};
    for (const auto &c : cases)
        EXPECT_EQ(maintenance::ArchiveFileName(QString::fromUtf8(c.database),
                                               QString::fromUtf8(c.prefix)),
                  QString::fromUtf8(c.archive));
}

// Only the first two titles take both databases; the case-differing and empty titles take the main
// one alone, so the match is case-sensitive. The reports database comes first.
TEST(BackupContent, TheProgramsOwnTitlesTakeEveryDatabaseOfTheFolder)
{
    fixtures::DataFolder data;
    const QString folder = data.databaseFolder();
    // A scratch file of an interrupted compaction is no database of the installation.
    QFile scratch(QDir(folder).filePath(QStringLiteral("~BS0001.db")));
    ASSERT_TRUE(scratch.open(QIODevice::WriteOnly));
    scratch.close();

    const QStringList both = {QDir(folder).filePath(kReports), QDir(folder).filePath(kMain)};
    const QStringList mainOnly = {QDir(folder).filePath(kMain)};
    const struct {
        const char *title;
        QStringList content;
    } cases[] = {{"TarvinoPro", both},
                 {"Tarvino", both},
                 {"Σχολή Άλφα", mainOnly},
                 {"tarvinopro", mainOnly},
                 {"", mainOnly}};
    for (const auto &c : cases)
        EXPECT_EQ(maintenance::BackupContent(QString::fromUtf8(c.title), folder, kMain), c.content)
            << c.title;
}

TEST(Backup, RoundTripOnARemovableVolume)
{
    fixtures::DataFolder data;
    // Gives the main database a row, so the byte comparison after extraction checks real content.
    data.db().Execute(QStringLiteral("INSERT INTO Companies (Id, Company, TaxNo) VALUES "
                                     "(1, 'Άλφα Φροντιστήριο', '094014201')"));
    fixtures::Volumes volumes;
    const files::Volume stick = volumes.Add(QStringLiteral("stick"), files::VolumeKind::Removable);
    std::vector<maintenance::BackupStep> steps;

    const BackupOutcome outcome =
        maintenance::RunBackup(JobFor(data.databaseFolder()), stick, [&](const auto &step) {
            steps.push_back(step);
            return true;
        });

    ASSERT_EQ(outcome.status, BackupOutcome::Status::Done) << outcome.detail.toStdString();
    const QString archivePath = QDir(stick.path).filePath(QStringLiteral("TarvinoPro.tpf"));
    EXPECT_EQ(outcome.archivePath, archivePath);
    // The medium ends with the archive alone, no temporary file beside it.
    EXPECT_EQ(FilesIn(stick.path), QStringList{QStringLiteral("TarvinoPro.tpf")});
    const std::vector<archive::Entry> entries = archive::Entries(archivePath);
    // Two entries, reports first, both compressed with deflate.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].name, kReports);
    EXPECT_EQ(entries[1].name, kMain);
    EXPECT_TRUE(entries[0].deflated && entries[1].deflated);
    // unzip's test mode exits 0 only for an archive it reads without error.
    EXPECT_EQ(fixtures::RunTool(QStringLiteral("unzip"), {QStringLiteral("-tq"), archivePath}), 0);

    ASSERT_FALSE(steps.empty());
    // The first step counts both files; the last names the main database.
    EXPECT_EQ(steps.front().files, 2);
    EXPECT_EQ(steps.back().name, kMain);

    const QString elsewhere = volumes.Path(QStringLiteral("elsewhere"));
    QDir().mkpath(elsewhere);
    for (const QString &name : {kReports, kMain}) {
        const QString extracted = archive::Extract(archivePath, name, elsewhere);
        // cmp exits 0 only when the extracted file matches the source byte for byte.
        EXPECT_EQ(fixtures::RunTool(QStringLiteral("cmp"),
                                    {extracted, QDir(data.databaseFolder()).filePath(name)}),
                  0)
            << name.toStdString();
    }
}

TEST(Backup, NoWorkstationCommitsWhileTheDatabasesAreCopied)
{
    fixtures::DataFolder data;
    fixtures::Volumes volumes;
    const files::Volume disk = volumes.Add(QStringLiteral("disk"), files::VolumeKind::Fixed);
    int refused = 0;
    int tried = 0;

    // The other workstation saves on a thread of its own, as another program would.
    const BackupOutcome outcome = maintenance::RunBackup(
        JobFor(data.databaseFolder()), disk, [&](const maintenance::BackupStep &) {
            ++tried;
            std::thread([&] {
                db::Database other = db::Database::Open(data.databasePath(), {.busyTimeoutMs = 0});
                try {
                    // The id is the try count, so each try inserts a different row.
                    other.Execute(
                        QStringLiteral("INSERT INTO Companies (Id, Company) VALUES (?, 'x')"),
                        {tried});
                } catch (const db::Error &error) {
                    if (error.kind() == db::Error::Kind::Busy)
                        ++refused;
                }
            }).join();
            return true;
        });
    db::Database other = db::Database::Open(data.databasePath(), {.busyTimeoutMs = 0});

    ASSERT_EQ(outcome.status, BackupOutcome::Status::Done) << outcome.detail.toStdString();
    EXPECT_GT(tried, 0);
    // Every try met a busy database.
    EXPECT_EQ(refused, tried);
    // A fresh connection can write after the run, so the backup's hold ended with it.
    other.Execute(QStringLiteral("INSERT INTO Companies (Id, Company) VALUES (99, 'after')"));
}

TEST(Backup, AFileThatIsNoDatabaseEndsTheRunBeforeAnythingIsWritten)
{
    fixtures::DataFolder data;
    QFile junk(QDir(data.databaseFolder()).filePath(QStringLiteral("notes.db")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    // 4096 bytes of 'x' are not a database file.
    junk.write(QByteArray(4096, 'x'));
    junk.close();
    fixtures::Volumes volumes;
    const files::Volume disk = volumes.Add(QStringLiteral("disk"), files::VolumeKind::Fixed);

    const BackupOutcome outcome = maintenance::RunBackup(JobFor(data.databaseFolder()), disk);

    EXPECT_EQ(outcome.status, BackupOutcome::Status::DatabaseUnreadable);
    // The detail starts with the file's name and a colon.
    EXPECT_TRUE(outcome.detail.startsWith(QStringLiteral("notes.db: ")));
    EXPECT_TRUE(FilesIn(disk.path).isEmpty());
}

// A database that another workstation holds throughout the wait stops the run before anything is
// written, told as that hold (the clerk may try again), never as a file that cannot be read; the
// same run goes through once the hold is gone.
TEST(Backup, ADatabaseHeldElsewhereIsToldAsHeldAndNothingIsWritten)
{
    fixtures::DataFolder data;
    fixtures::Volumes volumes;
    const files::Volume disk = volumes.Add(QStringLiteral("disk"), files::VolumeKind::Fixed);
    maintenance::BackupJob job = JobFor(data.databaseFolder());
    // A 50 ms busy wait keeps the held case short.
    job.busyTimeoutMs = 50;
    {
        // The exclusive hold lasts for this block only; the run after it succeeds.
        const fixtures::HeldElsewhere held(data.databasePath(), fixtures::ExclusiveHold());
        const BackupOutcome outcome = maintenance::RunBackup(job, disk);
        EXPECT_EQ(outcome.status, BackupOutcome::Status::DatabaseHeld);
        EXPECT_EQ(maintenance::FailureText(outcome, disk.path, false),
                  QStringLiteral("Τα αρχεία του συστήματος χρησιμοποιούνται αυτή τη στιγμή από "
                                 "άλλο σταθμό εργασίας και το αντίγραφο ασφαλείας δεν έγινε. "
                                 "Δοκιμάστε ξανά σε λίγο: ") +
                      kMain);
        EXPECT_TRUE(FilesIn(disk.path).isEmpty());
    }
    EXPECT_EQ(maintenance::RunBackup(job, disk).status, BackupOutcome::Status::Done);
}

// A killed run leaves its temporary file and the zip library's beside it on the medium: the
// next backup to that medium removes them, but not those of a run that is still writing, nor
// anything else.
TEST(Backup, TheNextBackupRemovesWhatKilledRunsLeftOnTheMedium)
{
    fixtures::DataFolder data;
    fixtures::Volumes volumes;
    const files::Volume stick = volumes.Add(QStringLiteral("stick"), files::VolumeKind::Removable);
    const QDir medium(stick.path);
    const auto write = [&medium](const QString &name) {
        QFile file(medium.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("partial");
    };
    // The first three names are temporary files of killed runs and are to be removed; notes.txt,
    // .hidden and the existing archive must stay.
    for (const char *name : {".TarvinoPro.tpf.Ab12Cd", ".TarvinoPro.tpf.Ab12Cd.Xy34Zw",
                             ".TarvinoPro.tpf.Qq99Rr", "notes.txt", ".hidden", "TarvinoPro.tpf"})
        write(QString::fromUtf8(name));

    ASSERT_EQ(maintenance::RunBackup(JobFor(data.databaseFolder()), stick).status,
              BackupOutcome::Status::Done);
    EXPECT_EQ(FilesIn(stick.path),
              (QStringList{QStringLiteral(".hidden"), QStringLiteral("TarvinoPro.tpf"),
                           QStringLiteral("notes.txt")}));

    // Another run writes the archive now: it holds the runs' lock, its file stays.
    files::FileLock running(medium.filePath(QStringLiteral(".TarvinoPro.tpf.lock")));
    // A shared hold on the runs' lock marks a run that is still writing.
    ASSERT_TRUE(running.TryShare());
    write(QStringLiteral(".TarvinoPro.tpf.Live01"));
    ASSERT_EQ(maintenance::RunBackup(JobFor(data.databaseFolder()), stick).status,
              BackupOutcome::Status::Done);
    EXPECT_TRUE(medium.exists(QStringLiteral(".TarvinoPro.tpf.Live01")));
    running.Release();

    // A run that stops leaves nothing of its own.
    const BackupOutcome stopped = maintenance::RunBackup(JobFor(data.databaseFolder()), stick,
                                                         [](const auto &) { return false; });
    EXPECT_EQ(stopped.status, BackupOutcome::Status::Stopped);
    // The listing no longer has .Live01 once the hold is released.
    EXPECT_EQ(FilesIn(stick.path),
              (QStringList{QStringLiteral(".hidden"), QStringLiteral("TarvinoPro.tpf"),
                           QStringLiteral("notes.txt")}));
}

// Backups to one archive at once: a run that meets another cleaning up waits for its hold
// instead of going on without one, so no run removes another's file and every run ends whole.
TEST(Backup, BackupsToOneArchiveAtOnceAllEndWhole)
{
    fixtures::DataFolder data;
    fixtures::Volumes volumes;
    const files::Volume stick = volumes.Add(QStringLiteral("stick"), files::VolumeKind::Removable);
    // Three threads of six runs each, eighteen backups in all to the same archive.
    constexpr int kRuns = 3;
    constexpr int kRounds = 6;
    std::atomic<int> done{0};
    std::vector<QString> failures(kRuns);
    std::vector<std::thread> runs;
    for (int run = 0; run < kRuns; ++run) {
        runs.emplace_back([&, run] {
            for (int round = 0; round < kRounds; ++round) {
                const BackupOutcome outcome =
                    maintenance::RunBackup(JobFor(data.databaseFolder()), stick);
                if (outcome.status == BackupOutcome::Status::Done)
                    ++done;
                else
                    failures[std::size_t(run)] += QString::number(int(outcome.status)) +
                                                  QLatin1Char(' ') + outcome.detail + u'\n';
            }
        });
    }
    for (std::thread &run : runs)
        run.join();

    for (const QString &failure : failures)
        EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
    // done is atomic, as all threads add to it.
    EXPECT_EQ(done, kRuns * kRounds);
    // After all runs only the finished archive is left, and it verifies.
    EXPECT_EQ(FilesIn(stick.path), QStringList{QStringLiteral("TarvinoPro.tpf")});
    EXPECT_NO_THROW(archive::Verify(QDir(stick.path).filePath(QStringLiteral("TarvinoPro.tpf"))));
}

// A backup to a fixed volume whose archive's lock cannot be had stops at once and says why,
// naming the lock file, never that another run writes the archive; a lock file this account may
// only read gives the run its shared hold and the archive is made.
class BackupLockPlaceTest : public ::testing::TestWithParam<fixtures::LockPlaceCase> {};

TEST_P(BackupLockPlaceTest, IsToldWithTheLocksReason)
{
    const fixtures::LockPlaceKind kind = GetParam().kind;
    fixtures::DataFolder data;
    fixtures::Volumes volumes;
    const files::Volume disk = volumes.Add(QStringLiteral("disk"), files::VolumeKind::Fixed);
    const QString lock = QDir(disk.path).filePath(QStringLiteral(".TarvinoPro.tpf.lock"));
    fixtures::LockPlace place(kind, lock);
    QString skipped;
    // Run gives no text when the lock case cannot be set up here, with the reason in skipped;
    // otherwise the lambda's text, empty when the backup was done.
    const std::optional<QString> told = place.Run(
        [&] {
            const BackupOutcome outcome =
                maintenance::RunBackup(JobFor(data.databaseFolder()), disk);
            if (outcome.status == BackupOutcome::Status::Done)
                return QString();
            return maintenance::FailedText(maintenance::FailureText(outcome, disk.path, false),
                                           false);
        },
        &skipped);
    if (!told)
        GTEST_SKIP() << skipped.toStdString();

    // The run must not have opened a FIFO placed at the lock path.
    EXPECT_FALSE(place.FifoOpened());
    const QString archive = QDir(disk.path).filePath(QStringLiteral("TarvinoPro.tpf"));
    // A read-only lock file still gives the shared hold, so the backup succeeds.
    if (kind == fixtures::LockPlaceKind::ReadOnlyFile) {
        EXPECT_TRUE(told->isEmpty()) << told->toStdString();
        EXPECT_NO_THROW(archive::Verify(archive));
        return;
    }
    // The failure names the lock file and ends that line, includes the reason's words, never the
    // text about another run, and leaves no archive.
    EXPECT_TRUE(told->contains(QStringLiteral("Αδυναμία κλειδώματος του αρχείου αντιγράφων: ") +
                               lock + QLatin1Char('\n')))
        << told->toStdString();
    EXPECT_TRUE(told->contains(place.ReasonWords())) << told->toStdString();
    EXPECT_FALSE(told->contains(QStringLiteral("άλλη εργασία"))) << told->toStdString();
    EXPECT_FALSE(QFileInfo::exists(archive));
}

// Each instance is named after its lock place case.
INSTANTIATE_TEST_SUITE_P(Places, BackupLockPlaceTest, ::testing::ValuesIn(fixtures::kLockPlaces),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
