#include "tool_fixture.h"

#include "maintenance-tool/tool_program.h"
#include "maintenance/backup.h"
#include "schema/upgrade/upgrade.h"
#include "shell/login_window.h"
#include "shell/program.h"
#include "shell/working_context.h"
#include "platform/files/file_lock.h"

#include <QProcess>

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
        const files::Volume stick = volumes.Add(QStringLiteral("stick"),
                                                files::VolumeKind::Removable);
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
        // Each run side by side has its own single-copy lock.
        const QString lockFolder = folder + QStringLiteral("-locks");
        QDir().mkpath(lockFolder);
        auto peer = std::make_unique<QProcess>();
        peer->start(QStringLiteral(RAVELT_RESTORE_PEER),
                    {archivePath, folder, lockFolder, QString::number(killAt),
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

    // The next start of the payroll program: true when it opened the database and shows the
    // login.
    bool StartPayroll(const QString &folder, QStringList *shown = nullptr)
    {
        shelltest::SetMachineValue(QStringLiteral("DBPath"), folder);
        shell::WorkingContext context;
        shell::MessageService service;
        shell::RecordingAnswerer recorded(service);
        shell::ProgramOptions options;
        options.lockFolder = locks.path();
        options.openBusyTimeoutMs = 200;
        shell::Program program(context, service, options);
        const bool started =
            program.Start() && program.loginWindow() && context.AppDatabase.isOpen();
        if (shown)
            for (const shell::Message &message : recorded.messages())
                *shown << message.text;
        return started;
    }

    // The next start of the maintenance program, then the database opened as the payroll
    // program would: sound and at a marker the chain takes.
    bool StartTool(const QString &folder, QStringList *shown = nullptr)
    {
        shelltest::SetMachineValue(QStringLiteral("DBPath"), folder);
        shell::MessageService service;
        shell::RecordingAnswerer recorded(service);
        tool::ToolOptions options;
        options.lockFolder = locks.path();
        tool::Program program(service, options);
        const bool started = program.Start() && program.menu();
        if (shown)
            for (const shell::Message &message : recorded.messages())
                *shown << message.text;
        if (!started)
            return false;
        db::Database database =
            db::Database::Open(QDir(folder).filePath(QStringLiteral("TarvinoPro.db")));
        return database.IntegrityCheck() == QLatin1String("ok") &&
               schema::ReadMarker(database) == schema::kCurrentMarker;
    }

    QString archivePath;
    std::map<QString, QByteArray> restored;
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

                const bool backToEarlier = kill.killAt == 1 ||
                                           (c.firstUndoStep != 0 && kill.killAt >= c.firstUndoStep);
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

// While a restore puts files in place it holds the folder's lock alone: neither program starts
// on the folder meanwhile. Running payroll programs share the lock, and let both start.
TEST_F(RestoreKillTest, NeitherProgramStartsWhileARestoreHoldsTheFolder)
{
    const QString folder = data.databaseFolder();
    const QString busy = QStringLiteral("Εκτελείται Επαναφορά Αντιγράφων Ασφαλείας στη Βάση "
                                        "Δεδομένων. Παρακαλώ περιμένετε να ολοκληρωθεί και "
                                        "προσπαθήστε ξανά.");
    files::FileLock restore(shell::FolderLockPath(folder));
    ASSERT_TRUE(restore.TryAlone());
    for (const bool payroll : {true, false}) {
        QStringList shown;
        EXPECT_FALSE(payroll ? StartPayroll(folder, &shown) : StartTool(folder, &shown));
        EXPECT_EQ(shown, QStringList{busy});
    }
    restore.Release();

    files::FileLock otherPayroll(shell::FolderLockPath(folder));
    ASSERT_TRUE(otherPayroll.TryShare());
    for (const bool payroll : {true, false}) {
        QStringList shown;
        EXPECT_TRUE(payroll ? StartPayroll(folder, &shown) : StartTool(folder, &shown));
        EXPECT_TRUE(shown.isEmpty()) << shown.join(QLatin1Char('\n')).toStdString();
    }
    EXPECT_FALSE(restore.TryAlone());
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
        {{"Plain", false, false, 0, 0}, 3,
         QStringLiteral("Η Επαναφορά Αντιγράφων Ασφαλείας που είχε διακοπεί ολοκληρώθηκε. Η "
                        "Βάση Δεδομένων είναι αυτή του αντιγράφου ασφαλείας."),
         true},
        {{"TurningBack", false, false, 4, 6}, 7,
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
