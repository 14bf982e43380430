#include "tool_fixture.h"

#include "maintenance-tool/tool_program.h"
#include "maintenance/backup.h"
#include "platform/files/file_lock.h"
#include "schema/upgrade/upgrade.h"
#include "shell/context/working_context.h"
#include "shell/startup/login_window.h"
#include "shell/startup/program.h"

#include <QProcess>
#include <sys/stat.h>

namespace {

// The databases of a folder with their bytes; journals and hidden files aside.
std::map<QString, QByteArray> Databases(const QString &folder)
{
    std::map<QString, QByteArray> bytes;
    for (const QString &name : QDir(folder).entryList({QStringLiteral("*.db")}, QDir::Files))
        bytes[name] = tooltest::FileBytes(QDir(folder).filePath(name));
    return bytes;
}

// A folder as it is, hidden files and folders too.
void CopyTree(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    const QDir source(from);
    for (const QFileInfo &entry :
         source.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
        const QString target = QDir(to).filePath(entry.fileName());
        if (entry.isDir())
            CopyTree(entry.filePath(), target);
        else
            EXPECT_TRUE(QFile::copy(entry.filePath(), target)) << target.toStdString();
    }
}

struct KillCase {
    const char *name;
    bool journalBeside; // the earlier main database has a journal beside it
    bool noReports;     // the folder has no RPTs.db yet
    int failingRename;  // this rename fails, so the run turns back; 0 none
    int firstUndoStep;  // from this step on the run was turning back; 0 never
};

class RestoreKillTest : public tooltest::ToolTest {
protected:
    void SetUp() override
    {
        shelltest::UseGreekRegionalSettings();
        data.db().Execute(QStringLiteral("INSERT INTO Companies (Id, Company, TaxNo) VALUES "
                                         "(1, 'Άλφα Φροντιστήριο', '094014201')"));
        data.db().Close();
        const files::Volume stick =
            volumes.Add(QStringLiteral("stick"), files::VolumeKind::Removable);
        maintenance::BackupJob job;
        job.application = QStringLiteral("TarvinoPro");
        job.databaseFolder = data.databaseFolder();
        job.databaseName = QStringLiteral("TarvinoPro.db");
        ASSERT_EQ(maintenance::RunBackup(job, stick).status,
                  maintenance::BackupOutcome::Status::Done);
        archivePath = maintenance::ArchivePath(stick, job);
        restored = Databases(data.databaseFolder());
        db::Database database = db::Database::Open(data.databasePath());
        database.Execute(QStringLiteral("UPDATE Companies SET Company = 'Βήτα' WHERE Id = 1"));
        database.Close();
    }

    void TearDown() override { shelltest::RemoveMachineValue(QStringLiteral("DBPath")); }

    // A copy of the earlier folder, shaped by the case; returns its databases.
    std::map<QString, QByteArray> EarlierFolder(const QString &folder, const KillCase &c)
    {
        QDir().mkpath(folder);
        for (const auto &[name, bytes] : Databases(data.databaseFolder())) {
            if (c.noReports && name == QLatin1String("RPTs.db"))
                continue;
            QFile file(QDir(folder).filePath(name));
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }
        if (c.journalBeside) {
            QFile journal(QDir(folder).filePath(QStringLiteral("TarvinoPro.db-journal")));
            EXPECT_TRUE(journal.open(QIODevice::WriteOnly));
            journal.write(QByteArray(512, '\0'));
        }
        return Databases(folder);
    }

    std::unique_ptr<QProcess> StartPeer(const QString &folder, int killAt, int failingRename)
    {
        // Each run side by side has its own single-copy lock, in a folder the test removes.
        const QString lockFolder = lockFolders.filePath(QString::number(++peers));
        QDir().mkpath(lockFolder);
        auto peer = std::make_unique<QProcess>();
        peer->start(QStringLiteral(RAVELT_RESTORE_PEER),
                    {archivePath, folder, lockFolder, QString::number(killAt),
                     QString::number(failingRename)});
        return peer;
    }

    // The start's settling of what a killed restore left, in a process of its own.
    static std::unique_ptr<QProcess> StartSettle(const QString &folder, int killAt,
                                                 int failingRename)
    {
        auto peer = std::make_unique<QProcess>();
        peer->start(QStringLiteral(RAVELT_RESTORE_PEER),
                    {QStringLiteral("settle"), folder, QString::number(killAt),
                     QString::number(failingRename)});
        return peer;
    }

    // The steps the run counted; -1 when it was killed.
    static int Finish(QProcess &peer)
    {
        EXPECT_TRUE(peer.waitForFinished(60000));
        if (peer.exitStatus() == QProcess::CrashExit)
            return -1;
        return peer.readAllStandardOutput().trimmed().toInt();
    }

    QString archivePath;
    std::map<QString, QByteArray> restored;
    QTemporaryDir lockFolders;
    int peers = 0;
};

// Every step of a restore (the files extracted, the plan recorded, each rename, the private
// folder removed) is a kill point; after the kill, the next start of either program leaves the
// folder wholly as it was or wholly restored, with nothing of the restore left behind.
TEST_F(RestoreKillTest, AKilledRestoreIsFinishedOrUndoneAtTheNextStartOfEitherProgram)
{
    const KillCase cases[] = {
        {"Plain", false, false, 0, 0},
        {"JournalBeside", true, false, 0, 0},
        {"NoReportsYet", false, true, 0, 0},
        // The fourth rename (the reports put in place) fails: the run records that it turns
        // back (step 6) and puts the earlier files back.
        {"KilledWhileTurningBack", false, false, 4, 6},
        // With the journal, the fifth rename (the reports put in place) fails: turning back
        // is step 7.
        {"JournalBesideKilledWhileTurningBack", true, false, 5, 7},
    };
    int runs = 0;
    for (const KillCase &c : cases) {
        QTemporaryDir whole;
        const auto earlier = EarlierFolder(whole.path(), c);
        const int steps = Finish(*StartPeer(whole.path(), 0, c.failingRename));
        ASSERT_GT(steps, 4) << c.name;
        EXPECT_EQ(Databases(whole.path()), c.failingRename ? earlier : restored) << c.name;

        // The kills run side by side, each in a folder of its own. What a kill left is then
        // copied, so that each program starts on it once.
        struct Kill {
            int killAt;
            QString folder;
            std::unique_ptr<QProcess> peer;
        };
        QTemporaryDir dir;
        std::vector<Kill> kills;
        for (int killAt = 1; killAt <= steps; ++killAt) {
            const QString folder = dir.filePath(QString::number(killAt));
            EarlierFolder(folder, c);
            kills.push_back({killAt, folder, nullptr});
        }
        constexpr std::size_t kSideBySide = 4;
        for (std::size_t first = 0; first < kills.size(); first += kSideBySide) {
            const std::size_t end = std::min(kills.size(), first + kSideBySide);
            for (std::size_t i = first; i < end; ++i)
                kills[i].peer = StartPeer(kills[i].folder, kills[i].killAt, c.failingRename);
            for (std::size_t i = first; i < end; ++i)
                EXPECT_EQ(Finish(*kills[i].peer), -1) << c.name << " " << kills[i].killAt;
        }

        for (const Kill &kill : kills) {
            ++runs;
            const QString copy = kill.folder + QStringLiteral("-maintenance");
            CopyTree(kill.folder, copy);
            for (const bool payroll : {true, false}) {
                SCOPED_TRACE(std::string(c.name) + " killed after step " +
                             std::to_string(kill.killAt) +
                             (payroll ? ", payroll" : ", maintenance"));
                const QString folder = payroll ? kill.folder : copy;
                EXPECT_TRUE(payroll ? StartPayroll(folder) : StartTool(folder));

                const bool backToEarlier =
                    kill.killAt == 1 || (c.firstUndoStep != 0 && kill.killAt >= c.firstUndoStep);
                EXPECT_EQ(Databases(folder), backToEarlier ? earlier : restored);
                EXPECT_EQ(QDir(folder).entryList({QStringLiteral(".restore*")},
                                                 QDir::AllEntries | QDir::Hidden),
                          QStringList{shell::kFolderLockName});
                if (!backToEarlier) {
                    EXPECT_FALSE(QFileInfo::exists(
                        QDir(folder).filePath(QStringLiteral("TarvinoPro.db-journal"))));
                }
            }
        }
    }
    EXPECT_GE(runs, 40);
}

// A restore killed at any step, then the start that settles it killed at any of its own steps
// (each rename, the record, each file of the private folder removed), and only then a start of
// either program: the folder is wholly as it was or wholly restored, and both programs start.
TEST_F(RestoreKillTest, AStartKilledWhileSettlingAKilledRestoreLosesNothing)
{
    const struct {
        KillCase shape;
        int settleFailingRename; // the settling start's own rename that fails, so it undoes
    } cases[] = {
        // The third rename fails: the restore turns back, then is killed at each step of its
        // undo, then the start that settles it is killed at each of its own.
        {{"TurningBack", false, false, 3, 5}, 0},
        // A restore killed on its way forward, whose settling start fails a rename and undoes.
        {{"UndoneByTheStart", false, false, 0, 0}, 1},
    };
    int runs = 0;
    for (const auto &c : cases) {
        QTemporaryDir whole;
        const auto earlier = EarlierFolder(whole.path(), c.shape);
        const int steps = Finish(*StartPeer(whole.path(), 0, c.shape.failingRename));
        ASSERT_GT(steps, 4) << c.shape.name;

        QTemporaryDir dir;
        for (int killAt = 2; killAt <= steps; ++killAt) {
            const QString killed = dir.filePath(QString::number(killAt));
            EarlierFolder(killed, c.shape);
            ASSERT_EQ(Finish(*StartPeer(killed, killAt, c.shape.failingRename)), -1);
            const QString counted = killed + QStringLiteral("-count");
            CopyTree(killed, counted);
            const int settleSteps = Finish(*StartSettle(counted, 0, c.settleFailingRename));

            // The settling kills run side by side, each on a copy of what the restore left.
            struct Kill {
                int settleKill;
                QString folder;
                std::unique_ptr<QProcess> peer;
            };
            std::vector<Kill> kills;
            for (int settleKill = 1; settleKill <= settleSteps; ++settleKill) {
                const QString folder = killed + QStringLiteral("-") + QString::number(settleKill);
                CopyTree(killed, folder);
                kills.push_back({settleKill, folder, nullptr});
            }
            constexpr std::size_t kSideBySide = 4;
            for (std::size_t first = 0; first < kills.size(); first += kSideBySide) {
                const std::size_t last = std::min(kills.size(), first + kSideBySide);
                for (std::size_t i = first; i < last; ++i)
                    kills[i].peer =
                        StartSettle(kills[i].folder, kills[i].settleKill, c.settleFailingRename);
                for (std::size_t i = first; i < last; ++i)
                    EXPECT_EQ(Finish(*kills[i].peer), -1) << c.shape.name << " " << killAt;
            }

            for (const Kill &kill : kills) {
                ++runs;
                SCOPED_TRACE(std::string(c.shape.name) + " killed after step " +
                             std::to_string(killAt) + ", its settling after step " +
                             std::to_string(kill.settleKill));
                const QString copy = kill.folder + QStringLiteral("-maintenance");
                CopyTree(kill.folder, copy);
                EXPECT_TRUE(StartPayroll(kill.folder));
                EXPECT_TRUE(StartTool(copy));
                for (const QString &settled : {kill.folder, copy}) {
                    const auto databases = Databases(settled);
                    EXPECT_TRUE(databases == earlier || databases == restored);
                    EXPECT_EQ(QDir(settled).entryList({QStringLiteral(".restore*")},
                                                      QDir::AllEntries | QDir::Hidden),
                              QStringList{shell::kFolderLockName});
                }
                EXPECT_EQ(Databases(kill.folder), Databases(copy));
            }
        }
    }
    EXPECT_GE(runs, 40);
}

// The folder's lock file has the databases' modes whatever the umask, so that every account of
// their group shares it; a start that cannot hold it stops, naming the folder.
TEST_F(RestoreKillTest, TheFolderLockIsTheDatabasesGroupsAndAStartWithoutItStops)
{
    const QString folder = data.databaseFolder();
    const QString lockPath = shell::FolderLockPath(folder);
    const auto mode = [&lockPath] {
        struct stat info = {};
        EXPECT_EQ(::stat(QFile::encodeName(lockPath).constData(), &info), 0);
        return info.st_mode & 07777;
    };
    const struct {
        const char *name;
        int earlierMode; // the lock file as an earlier start left it; -1 none
    } cases[] = {{"Made", -1}, {"LeftReadableByAll", 0644}, {"LeftTheOwners", 0600}};
    const mode_t umaskBefore = ::umask(022);
    for (const auto &c : cases) {
        for (const bool payroll : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (payroll ? ", payroll" : ", maintenance"));
            QFile::remove(lockPath);
            if (c.earlierMode >= 0) {
                QFile earlier(lockPath);
                ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
                earlier.close();
                ASSERT_EQ(::chmod(QFile::encodeName(lockPath).constData(), mode_t(c.earlierMode)),
                          0);
            }
            EXPECT_TRUE(payroll ? StartPayroll(folder) : StartTool(folder));
            EXPECT_EQ(mode(), 0660u);
        }
    }
    ::umask(umaskBefore);

    // A lock that cannot be opened at all: something else stands at its name.
    QFile::remove(lockPath);
    ASSERT_TRUE(QDir().mkpath(lockPath));
    for (const bool payroll : {true, false}) {
        QStringList shown;
        EXPECT_FALSE(payroll ? StartPayroll(folder, &shown) : StartTool(folder, &shown));
        ASSERT_EQ(shown.size(), 1);
        EXPECT_TRUE(shown[0].startsWith(QStringLiteral("Δεν είναι δυνατό το κλείδωμα του φακέλου "
                                                       "της Βάσης Δεδομένων στο αρχείο:\n\n") +
                                        QDir::toNativeSeparators(lockPath)))
            << shown[0].toStdString();
    }
    QDir(lockPath).removeRecursively();
}

// What a killed restore leaves is settled with a word to the user.
TEST_F(RestoreKillTest, TheStartSaysHowAnUnfinishedRestoreWasSettled)
{
    QTemporaryDir dir;
    const struct {
        KillCase shape;
        int killAt;
        QString text;
        bool restoredAfter;
    } cases[] = {
        {{"Plain", false, false, 0, 0},
         3,
         QStringLiteral("Η Επαναφορά Αντιγράφων Ασφαλείας που είχε διακοπεί ολοκληρώθηκε. Η "
                        "Βάση Δεδομένων είναι αυτή του αντιγράφου ασφαλείας."),
         true},
        {{"TurningBack", false, false, 4, 6},
         7,
         QStringLiteral("Η Επαναφορά Αντιγράφων Ασφαλείας που είχε διακοπεί αναιρέθηκε. Τα "
                        "αρχεία της Βάσης Δεδομένων είναι όπως πριν από αυτήν."),
         false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.shape.name);
        const QString folder = dir.filePath(QString::fromUtf8(c.shape.name));
        const auto earlier = EarlierFolder(folder, c.shape);
        ASSERT_EQ(Finish(*StartPeer(folder, c.killAt, c.shape.failingRename)), -1);
        QStringList shown;
        EXPECT_TRUE(StartPayroll(folder, &shown));
        EXPECT_EQ(shown, QStringList{c.text});
        EXPECT_EQ(Databases(folder), c.restoredAfter ? restored : earlier);
    }
}

} // namespace
