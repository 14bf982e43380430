#include "tool_fixture.h"

#include "maintenance-tool/restore_texts.h"
#include "maintenance-tool/restore_window.h"
#include "maintenance-tool/spanned_restore.h"
#include "maintenance/backup_texts.h"
#include "maintenance/backup_window.h"
#include "maintenance/media_backup.h"
#include "platform/archive/parts.h"
#include "platform/db/database.h"
#include "platform/files/run_folder.h"
#include "testing/file_size_limit.h"
#include "testing/lock_places.h"
#include "testing/scoped_environment.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <csignal>
#include <deque>
#include <sys/resource.h>

namespace {

// Requests that count each time the run asks for a medium or reports one unusable, answering
// that none comes.
maintenance::MediaRequests CountedRequests(int &asked)
{
    maintenance::MediaRequests requests;
    requests.insert = [&asked](int) {
        ++asked;
        return false;
    };
    requests.unusable = [&asked] { ++asked; };
    return requests;
}

using shell::Answer;
using tooltest::Find;

const QString kArchive = QStringLiteral("TarvinoPro.tpf");

// Box texts one under the other, for readable failures.
std::string Joined(const std::vector<QString> &texts)
{
    QStringList list(texts.begin(), texts.end());
    return list.join(QStringLiteral("\n--\n")).toStdString();
}

// A box's answer and the medium the clerk then puts in the drive (-1: none).
struct Step {
    Answer answer;
    int insert = -1;
};

class MediaTest : public tooltest::ToolTest {
protected:
    void SetUp() override
    {
        data.db().Execute(QStringLiteral("INSERT INTO Companies (Id, Company, TaxNo) VALUES "
                                         "(1, 'Άλφα Φροντιστήριο', '094014201')"));
        data.db().Close();
        job.application = QStringLiteral("TarvinoPro");
        job.databaseFolder = data.databaseFolder();
        job.databaseName = QStringLiteral("TarvinoPro.db");
        job.label = QStringLiteral("TarvinoPro");
        QTemporaryDir scratch;
        const QString whole = QDir(scratch.path()).filePath(kArchive);
        ASSERT_EQ(
            maintenance::WriteBackup(
                maintenance::BackupContent(job.application, job.databaseFolder, job.databaseName),
                whole)
                .status,
            maintenance::BackupOutcome::Status::Done);
        archiveSize = QFileInfo(whole).size();
        wholeArchive = tooltest::FileBytes(whole);
        driveFolder = volumes.Path(QStringLiteral("drive"));
        files::RemoveAbandonedRunFolders();
        ASSERT_TRUE(RunFoldersLeft().isEmpty());
    }

    // The run folders of the program's own that hold scratch copies now.
    static QStringList RunFoldersLeft()
    {
        return QDir(files::RunFoldersRoot())
            .entryList({QStringLiteral("run-*")}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    // Runs a peer program to its end, with a system temporary folder of its own.
    void RunPeer(const QString &program, const QStringList &arguments)
    {
        QProcess peer;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("TMPDIR"), systemTemp.path());
        peer.setProcessEnvironment(environment);
        peer.start(program, arguments);
        ASSERT_TRUE(peer.waitForFinished(120000));
        EXPECT_EQ(peer.exitStatus(), QProcess::CrashExit);
        // The killed run left its copy in its run folder, none in the system's.
        EXPECT_EQ(RunFoldersLeft().size(), 1);
        EXPECT_TRUE(fixtures::FilesIn(systemTemp.path()).isEmpty());
    }

    // After the next run: no copy of the archive anywhere but on the media, and nothing of a
    // run's own on them.
    void ExpectNoCopyLeft(const fixtures::MediaDrive &drive) const
    {
        EXPECT_TRUE(RunFoldersLeft().isEmpty());
        EXPECT_TRUE(fixtures::FilesIn(systemTemp.path()).isEmpty());
        for (int number = 1; number <= drive.Count(); ++number)
            for (const QString &name : fixtures::FilesIn(drive.FolderOf(number)))
                EXPECT_FALSE(name.startsWith(QLatin1Char('.'))) << name.toStdString();
    }

    void PutEarlierArchive(const QString &folder) const
    {
        QFile file(QDir(folder).filePath(kArchive));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(wholeArchive);
    }

    // A medium on which the archive takes `parts` media.
    std::int64_t CapacityFor(int parts) const
    {
        return (archiveSize + parts - 1) / parts + archive::kPartHeaderSize +
               maintenance::kMediumSlack + 64;
    }

    // Answers the boxes with buttons from `steps`, putting media in as the steps say; boxes
    // with OK alone are answered OK. Records every box.
    void Script(fixtures::MediaDrive &drive, std::vector<Step> steps)
    {
        shown.clear();
        messages.SetAnswerer([this, &drive, steps = std::deque<Step>(steps.begin(), steps.end())](
                                 const shell::Message &message) mutable {
            shown.push_back(message.text);
            if (message.buttons == shell::MessageButtons::Ok || steps.empty())
                return Answer::Ok;
            const Step step = steps.front();
            steps.pop_front();
            if (step.insert >= 0)
                drive.Insert(step.insert);
            return step.answer;
        });
    }

    void Backup(fixtures::MediaDrive &drive, std::vector<Step> steps)
    {
        Script(drive, std::move(steps));
        backup = std::make_unique<maintenance::frmBackup>(
            messages, [volume = drive.AsVolume()] { return std::vector<files::Volume>{volume}; },
            nullptr, [&drive](const files::Volume &) { return drive.View(); });
        backup->pStartBackup(job.application, job.databaseFolder, job.databaseName, job.label, {},
                             {}, {}, {}, false);
        Find<QPushButton>(backup.get(), QStringLiteral("cmdStart"))->click();
    }

    void Restore(fixtures::MediaDrive &drive, std::vector<Step> steps)
    {
        Script(drive, std::move(steps));
        tool::RestoreEnvironment environment = Environment({drive.AsVolume()}).restore;
        auto window = std::make_unique<tool::frmRestore>(messages, environment);
        window->pStartBackup(job.application, job.databaseFolder, job.databaseName, job.label,
                             false, {}, false);
        Find<QPushButton>(window.get(), QStringLiteral("cmdStart"))->click();
    }

    void ChangeARow()
    {
        db::Database database = db::Database::Open(data.databasePath());
        database.Execute(QStringLiteral("UPDATE Companies SET Company = 'Βήτα' WHERE Id = 1"));
    }

    // The texts of the boxes by their names: "M4:2" is the request for medium 2.
    std::vector<QString> Boxes(const std::vector<const char *> &names) const
    {
        const QString drive = driveFolder;
        const QString label =
            QStringLiteral(" μαγνητικό μέσο με ετικέτα \"TarvinoPro\" στη μονάδα ");
        const QString backupFailed =
            QStringLiteral("Παρουσιάστηκαν σφάλματα κατά την Δημιουργία Αντιγράφων Ασφαλείας. Η "
                           "διαδικασία δεν ολοκληρώθηκε!\n");
        std::vector<QString> texts;
        for (const char *name : names) {
            const QString id = QString::fromUtf8(name).section(u':', 0, 0);
            const QString n = QString::fromUtf8(name).section(u':', 1, 1);
            if (id == QLatin1String("M2"))
                texts.push_back(
                    QStringLiteral("Δημιουργία Αντιγράφων Ασφαλείας! Έναρξη διαδικασίας;"));
            else if (id == QLatin1String("M3"))
                texts.push_back(QStringLiteral("Τοποθετήστε το 1ο") + label + drive);
            else if (id == QLatin1String("M4"))
                texts.push_back(QStringLiteral("Τοποθετήστε το ") + n + label + drive);
            else if (id == QLatin1String("M5"))
                texts.push_back(
                    QStringLiteral("Αδυναμία Δημιουργίας Αντιγράφων Ασφαλείας!\n\nΔεν έχετε "
                                   "τοποθετήσει κανένα μαγνητικό μέσο στη μονάδα ") +
                    drive +
                    QStringLiteral(" ή το μέσο που έχετε τοποθετήσει είναι χαλασμένο ή το μέσο "
                                   "που έχετε τοποθετήσει έχει προστασία εγγραφής!"));
            else if (id == QLatin1String("M7"))
                texts.push_back(backupFailed);
            else if (id == QLatin1String("M7+M10"))
                texts.push_back(
                    backupFailed +
                    QStringLiteral("\nΔεν έχετε τοποθετήσει κανένα μαγνητικό μέσο στη μονάδα ") +
                    drive +
                    QStringLiteral("\n ή το μέσο που έχετε τοποθετήσει είναι χαλασμένο\n ή το "
                                   "μέσο που έχετε τοποθετήσει έχει προστασία εγγραφής!"));
            else if (id == QLatin1String("M8"))
                texts.push_back(QStringLiteral("Δημιουργία Αντιγράφων Ασφαλείας! Η διαδικασία "
                                               "ολοκληρώθηκε επιτυχώς!"));
            else if (id == QLatin1String("R2"))
                texts.push_back(
                    QStringLiteral("Επαναφορά Αντιγράφων Ασφαλείας! Έναρξη διαδικασίας;"));
            else if (id == QLatin1String("R4"))
                texts.push_back(QStringLiteral("Όνομα αρχείου: ") + QDir(drive).filePath(kArchive) +
                                QStringLiteral("\n\nΤοποθετήστε το ΤΕΛΕΥΤΑΙΟ") + label + drive);
            else if (id == QLatin1String("R5"))
                texts.push_back(QStringLiteral("Παρουσιάστηκαν σφάλματα κατά την Επαναφορά "
                                               "Αντιγράφων Ασφαλείας. Η διαδικασία δεν "
                                               "ολοκληρώθηκε!"));
            else if (id == QLatin1String("R6"))
                texts.push_back(QStringLiteral("Επαναφορά Αντιγράφων Ασφαλείας! Η διαδικασία "
                                               "ολοκληρώθηκε επιτυχώς!"));
            else if (id == QLatin1String("R7"))
                texts.push_back(QStringLiteral("Τοποθετήστε το ") + n + QStringLiteral("ο") +
                                label + drive);
            else if (id == QLatin1String("R8"))
                texts.push_back(
                    QStringLiteral("Αδυναμία Επαναφοράς Αντιγράφων Ασφαλείας!\n\nΔεν έχετε "
                                   "τοποθετήσει το σωστό μαγνητικό μέσο στη μονάδα ") +
                    drive +
                    QStringLiteral(" ή το μαγνητικό μέσο που έχετε τοποθετήσει είναι "
                                   "χαλασμένη!"));
            else
                ADD_FAILURE() << name;
        }
        return texts;
    }

    // True when some medium of the drive holds a file under the archive's own name.
    static bool AnyWholeName(const fixtures::MediaDrive &drive)
    {
        for (int number = 1; number <= drive.Count(); ++number)
            if (QFileInfo(QDir(drive.FolderOf(number)).filePath(kArchive)).exists())
                return true;
        return false;
    }

    maintenance::BackupJob job;
    std::int64_t archiveSize = 0;
    QByteArray wholeArchive;
    QTemporaryDir systemTemp;
    QString driveFolder;
    std::vector<QString> shown;
    std::unique_ptr<maintenance::frmBackup> backup;
};

struct MediaCase {
    const char *name;
    int media;      // in the set
    int parts;      // the capacity makes the archive take this many media
    int fullMedium; // this medium has no room; 0 none
    bool noMedium;  // the drive is empty when the run starts
    std::vector<Step> backupSteps;
    std::vector<const char *> backupBoxes;
    int restoreFrom; // the medium in the drive when the restore starts; 0 no restore
    std::vector<Step> restoreSteps;
    std::vector<const char *> restoreBoxes;
    bool restored;
    bool earlierWhole = false;       // medium 1 holds an earlier whole archive, with room beside it
    bool clerkFiles = false;         // every medium holds files of the clerk's with names like ours
    bool runtimeWithoutRoom = false; // the session's runtime folder can take no copy
};

// A session runtime folder, as Qt accepts one (the account's own, 0700), that takes no copy of
// the archive: the name the copies once had there is a file's.
QString RuntimeWithoutRoom(const QTemporaryDir &dir)
{
    const QString runtime = dir.filePath(QStringLiteral("runtime"));
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile blocker(QDir(runtime).filePath(QStringLiteral("ravelt-runs")));
    blocker.open(QIODevice::WriteOnly);
    return runtime;
}

// Files of the clerk's whose names only look like the archive's, and one named as a part that
// is none; none of them the program's.
const std::vector<std::pair<QString, QByteArray>> kClerkFiles = {
    {QStringLiteral("TarvinoPro.t2023.zip"), QByteArray(100, 'z')},
    {QStringLiteral("tarvinopro.T12 notes.docx"), QByteArray(100, 'd')},
    {QStringLiteral("Other.t01"), QByteArray(100, 'o')},
    {QStringLiteral("TarvinoPro.t05"), QByteArray("RVLTPART but no part")},
};

class MediaCases : public MediaTest, public ::testing::WithParamInterface<MediaCase> {};

TEST_P(MediaCases, BackupAndRestore)
{
    const MediaCase &c = GetParam();
    fixtures::ScopedEnvironment environment;
    QTemporaryDir session;
    if (c.runtimeWithoutRoom)
        environment.Set("XDG_RUNTIME_DIR", RuntimeWithoutRoom(session));
    std::vector<std::int64_t> capacities(std::size_t(c.media), CapacityFor(c.parts));
    if (c.fullMedium > 0)
        capacities[std::size_t(c.fullMedium - 1)] =
            archive::kPartHeaderSize + maintenance::kMediumSlack;
    if (c.earlierWhole) {
        capacities[0] += archiveSize;
        ASSERT_LT(capacities[0], maintenance::kSmallMediumBytes);
    }
    if (c.clerkFiles)
        for (std::int64_t &capacity : capacities)
            for (const auto &[name, bytes] : kClerkFiles)
                capacity += bytes.size();
    fixtures::MediaDrive drive(driveFolder, capacities, c.noMedium ? 0 : 1);
    if (c.earlierWhole)
        PutEarlierArchive(drive.FolderOf(1));
    if (c.clerkFiles)
        for (int number = 1; number <= c.media; ++number)
            for (const auto &[name, bytes] : kClerkFiles) {
                QFile file(QDir(drive.FolderOf(number)).filePath(name));
                ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                file.write(bytes);
            }
    const auto backedUp = FolderBytes();

    Backup(drive, c.backupSteps);

    EXPECT_EQ(Joined(shown), Joined(Boxes(c.backupBoxes)));
    if (c.clerkFiles) {
        for (int number = 1; number <= c.media; ++number)
            for (const auto &[name, bytes] : kClerkFiles) {
                EXPECT_EQ(tooltest::FileBytes(QDir(drive.FolderOf(number)).filePath(name)), bytes)
                    << number << " " << name.toStdString();
            }
    }
    EXPECT_EQ(FolderBytes(), backedUp);
    const bool done = c.backupBoxes.back() == std::string("M8");
    EXPECT_EQ(AnyWholeName(drive), done);
    if (done) {
        EXPECT_EQ(Find<QLabel>(backup.get(), QStringLiteral("lbUserPath"))->text(),
                  QStringLiteral("Μαγνητικά μέσα που χρησιμοποιήθηκαν: %1").arg(c.parts));
        for (int number = 1; number < c.parts; ++number)
            EXPECT_TRUE(
                QFileInfo::exists(QDir(drive.FolderOf(number))
                                      .filePath(archive::PartFileName(kArchive, number, false))));
    }
    if (c.restoreFrom == 0)
        return;

    ChangeARow();
    const auto before = FolderBytes();
    drive.Insert(c.restoreFrom);
    Restore(drive, c.restoreSteps);

    EXPECT_EQ(Joined(shown), Joined(Boxes(c.restoreBoxes)));
    EXPECT_EQ(FolderBytes(), c.restored ? backedUp : before);
    ExpectNoCopyLeft(drive);
    if (c.runtimeWithoutRoom) {
        EXPECT_EQ(fixtures::FilesIn(session.filePath(QStringLiteral("runtime"))),
                  QStringList{QStringLiteral("ravelt-runs")});
    }
}

const Step kYes{Answer::Yes};
const Step kOk{Answer::Ok};
const Step kCancel{Answer::Cancel};
Step Put(int medium)
{
    return {Answer::Ok, medium};
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MediaCases,
    ::testing::Values(
        MediaCase{"OneMedium",
                  1,
                  1,
                  0,
                  false,
                  {kYes},
                  {"M2", "M3", "M8"},
                  1,
                  {kYes, kOk},
                  {"R2", "R4", "R6"},
                  true},
        MediaCase{"TwoMedia",
                  2,
                  2,
                  0,
                  false,
                  {kYes, Put(2)},
                  {"M2", "M3", "M4:2", "M8"},
                  2,
                  {kYes, kOk, Put(1)},
                  {"R2", "R4", "R7:1", "R6"},
                  true},
        MediaCase{"ThreeMedia",
                  3,
                  3,
                  0,
                  false,
                  {kYes, Put(2), Put(3)},
                  {"M2", "M3", "M4:2", "M4:3", "M8"},
                  3,
                  {kYes, kOk, Put(1), Put(2)},
                  {"R2", "R4", "R7:1", "R7:2", "R6"},
                  true},
        MediaCase{"FiveMedia",
                  5,
                  5,
                  0,
                  false,
                  {kYes, Put(2), Put(3), Put(4), Put(5)},
                  {"M2", "M3", "M4:2", "M4:3", "M4:4", "M4:5", "M8"},
                  5,
                  {kYes, kOk, Put(1), Put(2), Put(3), Put(4)},
                  {"R2", "R4", "R7:1", "R7:2", "R7:3", "R7:4", "R6"},
                  true},
        MediaCase{"CancelAtMediumTwo",
                  2,
                  2,
                  0,
                  false,
                  {kYes, kCancel},
                  {"M2", "M3", "M4:2", "M7"},
                  1,
                  {kYes, kOk},
                  {"R2", "R4", "R8", "R5"},
                  false},
        MediaCase{"AFullMedium",
                  2,
                  2,
                  2,
                  false,
                  {kYes, Put(2)},
                  {"M2", "M3", "M4:2", "M5", "M7"},
                  0,
                  {},
                  {},
                  false},
        MediaCase{
            "NoMediumInTheDrive", 2, 2, 0, true, {kYes}, {"M2", "M3", "M7+M10"}, 0, {}, {}, false},
        MediaCase{"AWrongMediumAtRestore",
                  3,
                  3,
                  0,
                  false,
                  {kYes, Put(2), Put(3)},
                  {"M2", "M3", "M4:2", "M4:3", "M8"},
                  3,
                  {kYes, kOk, Put(2)},
                  {"R2", "R4", "R7:1", "R8", "R5"},
                  false},
        MediaCase{"TheFirstMediumOfferedForTheLast",
                  2,
                  2,
                  0,
                  false,
                  {kYes, Put(2)},
                  {"M2", "M3", "M4:2", "M8"},
                  1,
                  {kYes, kOk},
                  {"R2", "R4", "R8", "R5"},
                  false},
        MediaCase{"CancelAtARestoreRequest",
                  2,
                  2,
                  0,
                  false,
                  {kYes, Put(2)},
                  {"M2", "M3", "M4:2", "M8"},
                  2,
                  {kYes, kOk, kCancel},
                  {"R2", "R4", "R7:1", "R5"},
                  false},
        // The earlier whole archive stays beside the first part only until that part is in
        // place: medium 1 then passes for no backup.
        MediaCase{"SmallMediaWithAnEarlierWholeArchive",
                  2,
                  2,
                  0,
                  false,
                  {kYes, Put(2)},
                  {"M2", "M3", "M4:2", "M8"},
                  1,
                  {kYes, kOk},
                  {"R2", "R4", "R8", "R5"},
                  false,
                  true},
        MediaCase{"TheClerksFilesStay",
                  3,
                  3,
                  0,
                  false,
                  {kYes, Put(2), Put(3)},
                  {"M2", "M3", "M4:2", "M4:3", "M8"},
                  3,
                  {kYes, kOk, Put(1), Put(2)},
                  {"R2", "R4", "R7:1", "R7:2", "R6"},
                  true,
                  false,
                  true},
        // The copies live on disk in the application-data folder, not in the session's
        // runtime folder, a small RAM disk on many desktops.
        MediaCase{"ARuntimeFolderWithoutRoomOneMedium",
                  1,
                  1,
                  0,
                  false,
                  {kYes},
                  {"M2", "M3", "M8"},
                  1,
                  {kYes, kOk},
                  {"R2", "R4", "R6"},
                  true,
                  false,
                  false,
                  true},
        MediaCase{"ARuntimeFolderWithoutRoomThreeMedia",
                  3,
                  3,
                  0,
                  false,
                  {kYes, Put(2), Put(3)},
                  {"M2", "M3", "M4:2", "M4:3", "M8"},
                  3,
                  {kYes, kOk, Put(1), Put(2)},
                  {"R2", "R4", "R7:1", "R7:2", "R6"},
                  true,
                  false,
                  false,
                  true}),
    [](const auto &info) { return std::string(info.param.name); });

// True when `text` ends naming `folder` with the room needed and free there, in MiB.
bool NamesWithSizes(const QString &text, const QString &folder)
{
    return QRegularExpression(QRegularExpression::escape(QDir::toNativeSeparators(folder)) +
                              QStringLiteral(" \\(απαιτούνται / διαθέσιμα: \\d+ MiB / \\d+ "
                                             "MiB\\)$"))
        .match(text)
        .hasMatch();
}

// Fills a medium's folder so that `free` bytes of `capacity` stay free.
void Fill(const QString &folder, std::int64_t capacity, std::int64_t free)
{
    QFile filler(QDir(folder).filePath(QStringLiteral("photos.bin")));
    ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
    ASSERT_TRUE(filler.resize(capacity - free));
}

TEST_F(MediaTest, AnEarlierArchiveGoesFirstOnlyFromMediaOfTwoMillionBytes)
{
    ASSERT_GT(archiveSize, 4 * maintenance::kSmallestPart);
    for (const std::int64_t capacity : {std::int64_t(1999999), std::int64_t(2000000)}) {
        SCOPED_TRACE(capacity);
        const QString folder = volumes.Path(QStringLiteral("drive-%1").arg(capacity));
        driveFolder = folder;
        fixtures::MediaDrive drive(folder, {capacity, capacity});
        const QString earlier = QDir(folder).filePath(kArchive);
        QFile file(earlier);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(1000, 'x'));
        file.close();
        QFile::setPermissions(earlier, QFile::ReadOwner);
        // Room for about half the archive beside the earlier one.
        for (int number = 1; number <= 2; ++number)
            Fill(drive.FolderOf(number), capacity, CapacityFor(2) + (number == 1 ? 1000 : 0));

        Backup(drive, {kYes, Put(2)});

        EXPECT_EQ(Joined(shown), Joined(Boxes({"M2", "M3", "M4:2", "M8"})));
        // The rule decides only whether the earlier archive leaves its room to the first part;
        // once that part is in place, it goes on small media too.
        const std::optional<archive::PartHeader> first = archive::ReadPartHeader(
            QDir(drive.FolderOf(1)).filePath(archive::PartFileName(kArchive, 1, false)));
        ASSERT_TRUE(first);
        const std::int64_t room =
            CapacityFor(2) - archive::kPartHeaderSize - maintenance::kMediumSlack;
        EXPECT_EQ(std::int64_t(first->length),
                  capacity < maintenance::kSmallMediumBytes ? room : room + 1000);
        EXPECT_FALSE(QFileInfo::exists(QDir(drive.FolderOf(1)).filePath(kArchive)));
        EXPECT_TRUE(archive::ReadPartHeader(QDir(drive.FolderOf(2)).filePath(kArchive)));
    }
}

TEST_F(MediaTest, AFixedVolumeAsksForNoMedium)
{
    const files::Volume disk = volumes.Add(QStringLiteral("disk"), files::VolumeKind::Fixed);
    fixtures::MediaDrive unused(driveFolder, {});
    const auto backedUp = FolderBytes();
    Script(unused, {kYes});
    backup = std::make_unique<maintenance::frmBackup>(
        messages, [disk] { return std::vector<files::Volume>{disk}; });
    backup->pStartBackup(job.application, job.databaseFolder, job.databaseName, job.label, {}, {},
                         {}, {}, false);
    Find<QPushButton>(backup.get(), QStringLiteral("cmdStart"))->click();
    driveFolder = disk.path;
    EXPECT_EQ(Joined(shown), Joined(Boxes({"M2", "M8"})));

    ChangeARow();
    Script(unused, {kYes, kOk});
    tool::frmRestore restore(messages, Environment({disk}).restore);
    restore.pStartBackup(job.application, job.databaseFolder, job.databaseName, job.label, false,
                         {}, false);
    Find<QPushButton>(&restore, QStringLiteral("cmdStart"))->click();
    const QString prompt = QStringLiteral("Όνομα αρχείου: ") + QDir(disk.path).filePath(kArchive) +
                           QStringLiteral("\n\nΈναρξη διαδικασίας Επαναφοράς Αντιγράφων "
                                          "Ασφαλείας");
    EXPECT_EQ(Joined(shown), Joined({Boxes({"R2"})[0], prompt, Boxes({"R6"})[0]}));
    EXPECT_EQ(FolderBytes(), backedUp);
}

struct MediaKillCase {
    const char *name;
    std::int64_t capacity; // 0: small, the archive over two media
    bool earlierWhole;     // medium 1 holds an earlier whole archive, not a backup over both
    int offered;           // the medium in the drive when the restore starts
    std::vector<const char *> restoreBoxes;
};

class MediaKillTest : public MediaTest, public ::testing::WithParamInterface<MediaKillCase> {};

// The earlier backup on the media, then a run killed when it asks for the second medium.
TEST_P(MediaKillTest, LeavesNothingARestoreTakes)
{
    const MediaKillCase &c = GetParam();
    const std::int64_t capacity =
        c.capacity > 0 ? c.capacity : CapacityFor(2) + (c.earlierWhole ? archiveSize : 0);
    const bool small = capacity < maintenance::kSmallMediumBytes;
    if (c.earlierWhole) {
        fixtures::MediaDrive drive(driveFolder, {capacity, capacity});
        PutEarlierArchive(drive.FolderOf(1));
    } else {
        // Small media hold an earlier archive over both; large ones a whole one on the first.
        fixtures::MediaDrive drive(driveFolder, {capacity, capacity});
        maintenance::MediaRequests requests;
        requests.insert = [&drive](int number) {
            drive.Insert(number);
            return true;
        };
        requests.query = [small](std::int64_t &bytes) {
            if (small)
                bytes = 0;
        };
        ASSERT_EQ(maintenance::RunMediaBackup(job, drive.AsVolume(), drive, requests).media,
                  small ? 2 : 1);
        drive.Insert(1);
        if (!small)
            for (int number = 1; number <= 2; ++number)
                Fill(drive.FolderOf(number), capacity, CapacityFor(2));
    }
    const auto backedUp = FolderBytes();

    RunPeer(QStringLiteral(RAVELT_BACKUP_PEER),
            {data.databaseFolder(), driveFolder, QString::number(capacity), QStringLiteral("2"),
             QStringLiteral("1"), QStringLiteral("2")});

    fixtures::MediaDrive drive(driveFolder, {capacity, capacity}, 1);
    EXPECT_TRUE(QFileInfo::exists(
        QDir(drive.FolderOf(1)).filePath(archive::PartFileName(kArchive, 1, false))));
    EXPECT_FALSE(QFileInfo::exists(QDir(drive.FolderOf(1)).filePath(kArchive)));
    EXPECT_EQ(FolderBytes(), backedUp);

    ChangeARow();
    const auto before = FolderBytes();
    drive.Insert(c.offered);
    Restore(drive, {kYes, kOk, Put(1)});

    EXPECT_EQ(Joined(shown), Joined(Boxes(c.restoreBoxes)));
    EXPECT_EQ(FolderBytes(), before);
    ExpectNoCopyLeft(drive);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MediaKillTest,
    ::testing::Values(
        MediaKillCase{
            "SmallMediaWithAnEarlierSpannedArchive", 0, false, 2, {"R2", "R4", "R7:1", "R8", "R5"}},
        MediaKillCase{"SmallMediaWithAnEarlierWholeArchive", 0, true, 1, {"R2", "R4", "R8", "R5"}},
        MediaKillCase{
            "LargeMediaWithAnEarlierWholeArchive", 2000000, false, 1, {"R2", "R4", "R8", "R5"}}),
    [](const auto &info) { return std::string(info.param.name); });

// A medium offered as the last that holds a whole archive beside parts of another set (a run
// killed before it removed the earlier archive) passes for no backup.
TEST_F(MediaTest, AWholeArchiveBesidePartsIsNoLastMedium)
{
    fixtures::MediaDrive drive(driveFolder, {CapacityFor(2), CapacityFor(2)});
    Backup(drive, {kYes, Put(2)});
    ASSERT_EQ(Joined(shown), Joined(Boxes({"M2", "M3", "M4:2", "M8"})));
    drive.Insert(1);
    PutEarlierArchive(drive.FolderOf(1));
    ChangeARow();
    const auto before = FolderBytes();

    Restore(drive, {kYes, kOk});

    EXPECT_EQ(Joined(shown), Joined(Boxes({"R2", "R4", "R8", "R5"})));
    EXPECT_EQ(FolderBytes(), before);
}

// A one-medium backup killed as it gives the archive its name leaves its copy on the medium;
// the next backup removes it first, so the archive fits the one medium again.
TEST_F(MediaTest, ABackupKilledAtItsRenameLeavesTheNextOnlyTheArchive)
{
    const std::int64_t capacity =
        archiveSize + archiveSize / 2 + archive::kPartHeaderSize + maintenance::kMediumSlack;
    {
        fixtures::MediaDrive drive(driveFolder, {capacity, capacity});
    }
    RunPeer(QStringLiteral(RAVELT_BACKUP_PEER),
            {data.databaseFolder(), driveFolder, QString::number(capacity), QStringLiteral("2"),
             QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("1")});
    fixtures::MediaDrive drive(driveFolder, {capacity, capacity}, 1);
    ASSERT_FALSE(QFileInfo::exists(QDir(driveFolder).filePath(kArchive)));
    ASSERT_GE(drive.BytesTotal() - drive.BytesFree(), archiveSize);

    Backup(drive, {kYes, kCancel});

    EXPECT_EQ(Joined(shown), Joined(Boxes({"M2", "M3", "M8"})));
    EXPECT_EQ(fixtures::FilesIn(driveFolder), QStringList{kArchive});
    EXPECT_EQ(tooltest::FileBytes(QDir(driveFolder).filePath(kArchive)).size(), archiveSize);
    ExpectNoCopyLeft(drive);
}

// A restore killed while it puts an archive over several media together leaves its copy in
// its run folder; the next start of the program removes it, and the restore then runs whole.
TEST_F(MediaTest, ARestoreKilledWhileGatheringLeavesNoCopy)
{
    fixtures::MediaDrive drive(driveFolder, {CapacityFor(2), CapacityFor(2)});
    Backup(drive, {kYes, Put(2)});
    ASSERT_EQ(Joined(shown), Joined(Boxes({"M2", "M3", "M4:2", "M8"})));
    const auto backedUp = FolderBytes();
    ChangeARow();
    const QString capacity = QString::number(CapacityFor(2));

    // Each program's start removes what a killed restore left.
    for (const bool payroll : {false, true}) {
        RunPeer(QStringLiteral(RAVELT_RESTORE_PEER),
                {QStringLiteral("gather"), driveFolder, capacity, QStringLiteral("2"),
                 QStringLiteral("2"), QStringLiteral("1")});
        EXPECT_TRUE(payroll ? StartPayroll(data.databaseFolder())
                            : StartTool(data.databaseFolder()));
        EXPECT_TRUE(RunFoldersLeft().isEmpty()) << payroll;
    }

    Restore(drive, {kYes, kOk, Put(1)});
    EXPECT_EQ(Joined(shown), Joined(Boxes({"R2", "R4", "R7:1", "R6"})));
    EXPECT_EQ(FolderBytes(), backedUp);
    ExpectNoCopyLeft(drive);
}

// A folder the restore cannot write in ends it with R5 and a Greek reason naming the folder:
// the run folder an archive over several media is put together in, or the database folder
// the files are extracted into.
TEST_F(MediaTest, AFolderThatCannotBeWrittenIsNamedInGreek)
{
    const struct {
        const char *name;
        int parts;
        std::vector<const char *> backupBoxes;
        rlim_t fileSizeLimit; // 0: a quarter of the archive
    } cases[] = {{"PuttingPartsTogether", 2, {"M2", "M3", "M4:2", "M8"}, 0},
                 {"ExtractingTheFiles", 1, {"M2", "M3", "M8"}, 1024}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        fixtures::MediaDrive drive(volumes.Path(QString::fromUtf8(c.name)),
                                   std::vector<std::int64_t>(2, CapacityFor(c.parts)));
        driveFolder = drive.Path();
        Backup(drive, {kYes, Put(2)});
        ASSERT_EQ(Joined(shown), Joined(Boxes(c.backupBoxes)));
        ChangeARow();
        const auto before = FolderBytes();
        {
            fixtures::FileSizeLimit limit(c.fileSizeLimit ? c.fileSizeLimit
                                                          : rlim_t(archiveSize / 4));
            Restore(drive, {kYes, kOk});
        }
        ASSERT_EQ(shown.size(), 3u) << Joined(shown);
        const QString folder = c.parts > 1 ? files::RunFoldersRoot() : data.databaseFolder();
        EXPECT_TRUE(shown[2].startsWith(
            Boxes({"R5"})[0] + QStringLiteral("\nΑδυναμία εγγραφής στον φάκελο ") + folder))
            << shown[2].toStdString();
        // The run folder is named by its root, which outlives the run, with the room needed
        // and free there.
        if (c.parts > 1) {
            EXPECT_TRUE(NamesWithSizes(shown[2], folder)) << shown[2].toStdString();
        }
        EXPECT_EQ(FolderBytes(), before);
        ExpectNoCopyLeft(drive);
    }
}

// Something else in the place of the medium's lock is told with its reason, the lock named: the
// medium is not blamed, no other run is said to write the archive, and a FIFO is never opened.
TEST_F(MediaTest, SomethingInTheLocksPlaceOnTheMediumIsToldWithItsReason)
{
    for (const fixtures::LockPlaceKind kind :
         {fixtures::LockPlaceKind::Fifo, fixtures::LockPlaceKind::Folder}) {
        SCOPED_TRACE(int(kind));
        fixtures::MediaDrive drive(volumes.Path(QStringLiteral("drive%1").arg(int(kind))),
                                   {CapacityFor(1)});
        driveFolder = drive.Path();
        const QString lock = QDir(drive.Path()).filePath(QStringLiteral(".TarvinoPro.tpf.lock"));
        fixtures::LockPlace place(kind, lock);
        QString skipped;
        const auto run = [&] {
            Backup(drive, {kYes});
            return QString();
        };
        if (!place.Run(run, &skipped))
            GTEST_SKIP() << skipped.toStdString();

        ASSERT_EQ(shown.size(), 3u) << Joined(shown);
        EXPECT_EQ(Joined({shown[0], shown[1]}), Joined(Boxes({"M2", "M3"})));
        EXPECT_TRUE(shown[2].startsWith(Boxes({"M7"})[0] +
                                        QStringLiteral("Αδυναμία κλειδώματος του αρχείου "
                                                       "αντιγράφων: ") +
                                        lock + u'\n'))
            << shown[2].toStdString();
        EXPECT_TRUE(shown[2].contains(place.ReasonWords())) << shown[2].toStdString();
        EXPECT_FALSE(place.FifoOpened());
        EXPECT_FALSE(AnyWholeName(drive));
        EXPECT_TRUE(RunFoldersLeft().isEmpty());
    }
}

// Where the run folders lie has not the room for the backup's copy, found before anything is
// written or when a write there fails: the reason is Greek and names the root, which is still
// there when the clerk reads it, with the room needed and free; the medium is not blamed and
// keeps the earlier backup, and the database folder stays as it was.
TEST_F(MediaTest, TheRunFoldersPlaceWithoutRoomIsNamedWithTheSizes)
{
    const struct {
        const char *name;
        std::int64_t free;  // where the run folders lie; -1: the disk's own
        bool throughWindow; // the clerk's boxes, every file written limited to a quarter of
                            // the archive; else the run alone
        const char *reason;
    } cases[] = {
        {"FoundBeforeAnythingIsWritten", 1000, false,
         "Δεν υπάρχει αρκετός ελεύθερος χώρος στον φάκελο "},
        {"AWriteThatFails", -1, true, "Αδυναμία εγγραφής στον φάκελο "},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const std::int64_t capacity = CapacityFor(1) + archiveSize;
        fixtures::MediaDrive drive(volumes.Path(QString::fromUtf8(c.name)), {capacity, capacity});
        driveFolder = drive.Path();
        PutEarlierArchive(drive.Path());
        const QStringList mediumBefore = fixtures::FilesIn(drive.Path());
        const auto backedUp = FolderBytes();
        const QString root = files::RunFoldersRoot();
        QString reason;
        if (c.throughWindow) {
            fixtures::FileSizeLimit limit(rlim_t(archiveSize / 4));
            Backup(drive, {kYes, Put(2)});
            ASSERT_EQ(shown.size(), 3u) << Joined(shown);
            EXPECT_TRUE(shown[2].startsWith(Boxes({"M7"})[0])) << shown[2].toStdString();
            reason = shown[2].mid(Boxes({"M7"})[0].size());
            EXPECT_TRUE(QFileInfo(root).isDir());
        } else {
            int asked = 0;
            maintenance::MediaRequests requests = CountedRequests(asked);
            requests.freeBytes = [&c](const QString &) { return c.free; };
            const maintenance::BackupOutcome outcome =
                maintenance::RunMediaBackup(job, drive.AsVolume(), drive, requests);
            EXPECT_EQ(outcome.status, maintenance::BackupOutcome::Status::WorkFolderNoRoom);
            EXPECT_EQ(asked, 0);
            reason = maintenance::FailureText(outcome, drive.Path(), false);
        }
        EXPECT_TRUE(reason.startsWith(QString::fromUtf8(c.reason) + root)) << reason.toStdString();
        EXPECT_TRUE(NamesWithSizes(reason, root)) << reason.toStdString();
        EXPECT_EQ(fixtures::FilesIn(drive.Path()), mediumBefore);
        EXPECT_EQ(tooltest::FileBytes(QDir(drive.Path()).filePath(kArchive)), wholeArchive);
        EXPECT_EQ(FolderBytes(), backedUp);
        ExpectNoCopyLeft(drive);
    }
}

// The bytes of every file below `folder`, its sub-folders too.
std::int64_t BytesBelow(const QString &folder)
{
    std::int64_t bytes = 0;
    QDirIterator files(folder, QDir::Files | QDir::Hidden | QDir::System,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        files.next();
        bytes += files.fileInfo().size();
    }
    return bytes;
}

// The room where the run folders lie is counted as the copy grows there, against the archive
// itself, not the database files: a database much larger than the room whose archive fits is
// backed up; an archive that outgrows the room stops there, its copy removed, with the Greek
// reason and the sizes, before the medium is touched.
TEST_F(MediaTest, TheRunFoldersRoomIsCountedAsTheArchiveGrows)
{
    {
        // A megabyte that does not compress and eight that do.
        db::Database database = db::Database::Open(data.databasePath());
        database.Execute(QStringLiteral("CREATE TABLE Filler (Bytes BLOB)"));
        database.Execute(
            QStringLiteral("INSERT INTO Filler VALUES (randomblob(1048576)), (zeroblob(8388608))"));
    }
    const QStringList content =
        maintenance::BackupContent(job.application, job.databaseFolder, job.databaseName);
    std::int64_t databases = 0;
    for (const QString &file : content)
        databases += QFileInfo(file).size();
    std::int64_t made = 0;
    {
        QTemporaryDir scratch;
        const QString path = QDir(scratch.path()).filePath(kArchive);
        ASSERT_EQ(maintenance::WriteBackup(content, path).status,
                  maintenance::BackupOutcome::Status::Done);
        made = QFileInfo(path).size();
    }
    constexpr std::int64_t kMiB = std::int64_t(1) << 20;
    const struct {
        const char *name;
        std::int64_t room; // where the run folders lie, before the run
        bool done;
    } cases[] = {
        {"AnArchiveThatFits", made + kMiB + 256 * 1024, true},
        {"AnArchiveThatDoesNotFit", kMiB + made / 2, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_LT(c.room, databases);
        const std::int64_t capacity = 2 * made + archiveSize + maintenance::kMediumSlack;
        fixtures::MediaDrive drive(volumes.Path(QString::fromUtf8(c.name)), {capacity});
        PutEarlierArchive(drive.Path());
        const auto backedUp = FolderBytes();
        const QString root = files::RunFoldersRoot();
        int asked = 0;
        maintenance::MediaRequests requests = CountedRequests(asked);
        // A volume of that room: what the run writes there takes from it.
        requests.freeBytes = [&c, &root](const QString &) {
            return std::max<std::int64_t>(c.room - BytesBelow(root), 0);
        };

        const maintenance::BackupOutcome outcome =
            maintenance::RunMediaBackup(job, drive.AsVolume(), drive, requests);

        EXPECT_EQ(asked, 0);
        EXPECT_EQ(FolderBytes(), backedUp);
        ExpectNoCopyLeft(drive);
        EXPECT_EQ(fixtures::FilesIn(drive.Path()), QStringList{kArchive});
        const QByteArray onMedium = tooltest::FileBytes(QDir(drive.Path()).filePath(kArchive));
        if (c.done) {
            EXPECT_EQ(outcome.status, maintenance::BackupOutcome::Status::Done)
                << maintenance::FailureText(outcome, drive.Path(), false).toStdString();
            EXPECT_EQ(onMedium.size(), made);
            const std::vector<archive::Entry> entries =
                archive::Entries(QDir(drive.Path()).filePath(kArchive));
            ASSERT_EQ(entries.size(), std::size_t(content.size()));
            for (std::size_t i = 0; i < entries.size(); ++i)
                EXPECT_EQ(entries[i].size, std::uint64_t(QFileInfo(content[int(i)]).size()));
            continue;
        }
        EXPECT_EQ(outcome.status, maintenance::BackupOutcome::Status::WorkFolderNoRoom);
        const QString reason = maintenance::FailureText(outcome, drive.Path(), false);
        EXPECT_TRUE(reason.startsWith(
            QStringLiteral("Δεν υπάρχει αρκετός ελεύθερος χώρος στον φάκελο ") + root))
            << reason.toStdString();
        EXPECT_TRUE(NamesWithSizes(reason, root)) << reason.toStdString();
        EXPECT_EQ(outcome.free, c.room);
        EXPECT_EQ(onMedium, wholeArchive);
    }
}

// A restore from one medium that holds a whole archive reads it where it lies and needs no run
// folder; an archive over several media does, and one that cannot be made is named by the root.
TEST_F(MediaTest, OnlyAnArchiveOverSeveralMediaNeedsARunFolder)
{
    const struct {
        const char *name;
        int parts;
        std::vector<Step> backupSteps;
        std::vector<const char *> backupBoxes;
        bool restored;
    } cases[] = {
        {"OneMedium", 1, {kYes}, {"M2", "M3", "M8"}, true},
        {"TwoMedia", 2, {kYes, Put(2)}, {"M2", "M3", "M4:2", "M8"}, false},
    };
    const QString root = files::RunFoldersRoot();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        fixtures::MediaDrive drive(volumes.Path(QString::fromUtf8(c.name)),
                                   std::vector<std::int64_t>(2, CapacityFor(c.parts)));
        driveFolder = drive.Path();
        Backup(drive, c.backupSteps);
        ASSERT_EQ(Joined(shown), Joined(Boxes(c.backupBoxes)));
        ChangeARow();
        const auto before = FolderBytes();
        drive.Insert(c.parts);
        // Nothing can be made where the run folders lie.
        ASSERT_TRUE(QDir(root).removeRecursively());
        QFile blocker(root);
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));

        Restore(drive, {kYes, kOk, Put(1)});

        ASSERT_TRUE(blocker.remove());
        if (c.restored) {
            EXPECT_EQ(Joined(shown), Joined(Boxes({"R2", "R4", "R6"})));
            EXPECT_NE(FolderBytes(), before);
            continue;
        }
        ASSERT_EQ(shown.size(), 3u) << Joined(shown);
        EXPECT_TRUE(shown[2].startsWith(Boxes({"R5"})[0] +
                                        QStringLiteral("\nΑδυναμία εγγραφής στον φάκελο ") + root))
            << shown[2].toStdString();
        EXPECT_TRUE(NamesWithSizes(shown[2], root)) << shown[2].toStdString();
        EXPECT_EQ(FolderBytes(), before);
    }
}

// A last part that declares more than it can be, or an archive the folder has no room for, is
// refused before a byte is written or another medium is asked for; the reasons are Greek and
// name the folder.
TEST(GatherArchive, IsRefusedBeforeAnythingIsWritten)
{
    using GatherStatus = tool::Gathered::Status;
    constexpr std::uint64_t kGiB = std::uint64_t(1) << 30;
    const struct {
        const char *name;
        std::uint64_t offset; // of the last part's 100 bytes
        std::uint64_t total;
        std::int64_t free; // in the folder the archive is put together in; -1 unknown
        bool missingFolder;
        GatherStatus status;
        const char *reason; // how the reason under R5 begins, the folder after it
    } cases[] = {
        {"EndsShortOfItsTotal", 1000, kGiB, -1, false, GatherStatus::WrongMedium, nullptr},
        {"LargerThanARestoreTakes", 2 * kGiB - 100, 2 * kGiB, -1, false, GatherStatus::WrongMedium,
         nullptr},
        {"NoRoomInTheFolder", 400 * 1024 * 1024 - 100, 400 * 1024 * 1024, 100 * 1024 * 1024, false,
         GatherStatus::NoRoom, "Δεν υπάρχει αρκετός ελεύθερος χώρος στον φάκελο "},
        {"AFolderThatCannotBeWritten", 1000, 1100, -1, true, GatherStatus::Unwritable,
         "Αδυναμία εγγραφής στον φάκελο "},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir medium;
        QTemporaryDir gathering;
        const QString lastPath = QDir(medium.path()).filePath(kArchive);
        {
            QFile source(QDir(medium.path()).filePath(QStringLiteral("source")));
            ASSERT_TRUE(source.open(QIODevice::ReadWrite));
            ASSERT_TRUE(source.resize(qint64(c.offset + 100)));
            archive::PartHeader header;
            header.id = archive::NewPartsId();
            header.number = 2;
            header.count = 2;
            header.offset = c.offset;
            header.length = 100;
            header.total = c.total;
            QFile last(lastPath);
            ASSERT_TRUE(last.open(QIODevice::WriteOnly));
            archive::WritePart(source, header, last);
            source.remove();
        }
        const QString folder = c.missingFolder
                                   ? QDir(gathering.path()).filePath(QStringLiteral("gone"))
                                   : gathering.path();
        int asked = 0;
        tool::MediaAnswers answers;
        answers.insert = [&asked](int) {
            ++asked;
            return false;
        };
        tool::GatherLimits limits;
        limits.maxBytes = kGiB;
        limits.freeBytes = [&c](const QString &) { return c.free; };

        const tool::Gathered gathered =
            tool::GatherArchive(lastPath, QDir(folder).filePath(kArchive), answers, limits);

        EXPECT_EQ(gathered.status, c.status);
        EXPECT_EQ(asked, 0);
        EXPECT_TRUE(fixtures::FilesIn(gathering.path()).isEmpty());
        const QString reason = tool::GatherFailureReason(gathered, false);
        if (c.reason)
            EXPECT_TRUE(reason.startsWith(QString::fromUtf8(c.reason) + folder))
                << reason.toStdString();
        else
            EXPECT_TRUE(reason.isEmpty());
    }
}

} // namespace
