#include "testing/shell/mdi_fixture.h"

#include "schema/tables/files.h"
#include "shell/program_files.h"
#include "shell/stations/shutdown.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <functional>
#include <gtest/gtest.h>

namespace {

using shelltest::MdiTest;

const QString kReports = schema::files::kReportDefinitions;

QString PathIn(const QString &folder, const QString &name)
{
    return QDir(folder).filePath(name);
}

// Opens its own connection, so it works whether or not the program still holds the file; a count
// of 0 is what the tests take as compacted.
std::int64_t FreePages(const QString &path)
{
    db::Database database = db::Database::Open(path);
    return database.Scalar(QStringLiteral("PRAGMA freelist_count")).toInt();
}

// Leaves free pages behind in the file, which a compaction removes.
void LeaveFreePages(const QString &path)
{
    // 2000 rows of 500 zero-padded digits, about 1,000,000 bytes, span many pages; dropping the
    // table leaves those pages on the freelist, where they stay until a compaction unless
    // auto_vacuum is on.
    db::Database database = db::Database::Open(path);
    database.ExecuteScript(QStringLiteral(
        "CREATE TABLE Junk (Text TEXT);"
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
        "INSERT INTO Junk SELECT printf('%0500d', i) FROM n;"));
    database.Execute(QStringLiteral("DROP TABLE Junk"));
}

QStringList TemporaryFiles(const QString &folder)
{
    // Lists files only, matching the "~BS*" pattern, in the folder that holds the databases.
    return QDir(folder).entryList({QStringLiteral("~BS*")}, QDir::Files);
}

// None queues no dialog driver, for runs where no backup question should appear.
enum class BackupAnswer { None, Yes, No };

struct ShutdownCase {
    const char *name;
    bool confirm;
    // Stored before the main window opens; "1" is the case where no backup question appears and
    // nothing is compacted.
    const char *backupOnExit; // the user's setting
    BackupAnswer backup;
    bool staleStationRow; // a workstation row left marked used by a copy that crashed
    // Whether both database files must end with no free pages.
    bool compacted;
    // Whether frmBackup must run after the backup question.
    bool backupWindow;
};

class ShutdownTest : public MdiTest, public ::testing::WithParamInterface<ShutdownCase> {};

TEST_P(ShutdownTest, RunsTheExitSequence)
{
    const ShutdownCase &c = GetParam();
    const QString folder = data.databaseFolder();
    // The program's connection is closed while the helpers add free pages to both files, then
    // reopened on the main database.
    context.AppDatabase.Close();
    LeaveFreePages(PathIn(folder, schema::files::kMainDatabase));
    LeaveFreePages(PathIn(folder, kReports));
    context.AppDatabase = db::Database::Open(data.databasePath());
    // The stale row is Code 2; this workstation's own row is Code 1, which the test checks
    // afterwards.
    if (c.staleStationRow)
        db().Execute(QStringLiteral("INSERT INTO Stations (Id, Code, Used) VALUES (2, 2, -1)"));
    ASSERT_TRUE(shell::SaveSettingString(QStringLiteral("\\TarvinoPro"),
                                         QStringLiteral("BackupOnExit"),
                                         QString::fromLatin1(c.backupOnExit)));
    shell::frmMdi &window = Open();
    window.Activate();
    answers.Clear();
    QSignalSpy ended(&window, &shell::frmMdi::programEnded);

    // The first answer replies to the confirmation; the driver, when queued, presses cmdAction_1
    // for yes or cmdAction_0 for no and returns the dialog's result.
    answers.Answer(c.confirm ? shell::Answer::Yes : shell::Answer::No);
    if (c.backup != BackupAnswer::None)
        answers.Drive([yes = c.backup == BackupAnswer::Yes](QDialog &question) {
            question
                .findChild<QAbstractButton *>(yes ? QStringLiteral("cmdAction_1")
                                                  : QStringLiteral("cmdAction_0"))
                ->click();
            return question.result();
        });
    // close() runs the whole sequence before it returns, so every check below sees its final
    // state.
    window.close();

    ASSERT_FALSE(answers.messages().empty());
    EXPECT_EQ(answers.messages()[0].title, QStringLiteral("'Εξοδος από το TarvinoPro"));
    EXPECT_EQ(answers.messages()[0].text, QStringLiteral("Είσαστε βέβαιοι;"));
    EXPECT_EQ(answers.messages()[0].icon, shell::MessageIcon::Question);
    // Only the confirmation may appear: the backup question is a frmMessage dialog counted under
    // dialogs, not under messages.
    EXPECT_EQ(answers.messages().size(), 1u) << answers.Transcript().toStdString();
    EXPECT_EQ(ended.count(), c.confirm ? 1 : 0);
    // A confirmed exit closes the program's connection; a refused one leaves it open.
    EXPECT_EQ(context.AppDatabase.isOpen(), !c.confirm);

    db::Database check = db::Database::Open(data.databasePath());
    // Exit releases this workstation's row by setting Used to 0; a refused exit leaves it at -1.
    EXPECT_EQ(check.Scalar(QStringLiteral("SELECT Used FROM Stations WHERE Code = 1")).toInt(),
              c.confirm ? 0 : -1);
    EXPECT_EQ(check.IntegrityCheck(), QStringLiteral("ok"));
    check.Close();

    QStringList dialogs;
    for (const QString &dialog : answers.dialogs())
        dialogs << dialog;
    QStringList expectedDialogs;
    if (c.backup != BackupAnswer::None)
        expectedDialogs << QStringLiteral("frmMessage");
    if (c.backupWindow)
        expectedDialogs << QStringLiteral("frmBackup");
    EXPECT_EQ(dialogs, expectedDialogs);

    // Each file is checked on its own, and both follow the same expectation: compacted together or
    // not at all.
    for (const QString &file : {schema::files::kMainDatabase, kReports})
        EXPECT_EQ(FreePages(PathIn(folder, file)) == 0, c.compacted) << file.toStdString();
    // No "~BS*" file may remain in any case, even when nothing was compacted.
    EXPECT_TRUE(TemporaryFiles(folder).isEmpty())
        << TemporaryFiles(folder).join(u' ').toStdString();
}

// The last case leaves another workstation's row marked used and still expects both files
// compacted.
INSTANTIATE_TEST_SUITE_P(Cases, ShutdownTest,
                         ::testing::Values(ShutdownCase{"NoKeepsTheProgramRunning", false, "0",
                                                        BackupAnswer::None, false, false, false},
                                           ShutdownCase{"BackupCompactsBothDatabases", true, "0",
                                                        BackupAnswer::Yes, false, true, true},
                                           ShutdownCase{"NoBackupNoCompaction", true, "0",
                                                        BackupAnswer::No, false, false, false},
                                           ShutdownCase{"SilencedQuestion", true, "1",
                                                        BackupAnswer::None, false, false, false},
                                           ShutdownCase{"StaleStationRowDoesNotBlockCompaction",
                                                        true, "0", BackupAnswer::Yes, true, true,
                                                        true}),
                         [](const auto &info) { return std::string(info.param.name); });

// An empty registry has no backup window, so the exit asks only the confirmation, runs no dialog,
// closes the database and leaves no temporary file.
TEST_F(MdiTest, WithoutABackupWindowShutDownAsksNoBackupQuestion)
{
    ASSERT_TRUE(shell::SaveSettingString(QStringLiteral("\\TarvinoPro"),
                                         QStringLiteral("BackupOnExit"), QStringLiteral("0")));
    // No window registered, the backup window among them.
    shell::frmMdi &window = Open(shell::WindowRegistry());
    window.Activate();
    answers.Clear();
    QSignalSpy ended(&window, &shell::frmMdi::programEnded);
    answers.Answer(shell::Answer::Yes);
    window.close();

    EXPECT_EQ(ended.count(), 1);
    ASSERT_EQ(answers.messages().size(), 1u) << answers.Transcript().toStdString();
    EXPECT_EQ(answers.messages()[0].text, QStringLiteral("Είσαστε βέβαιοι;"));
    EXPECT_TRUE(answers.dialogs().empty());
    EXPECT_FALSE(context.AppDatabase.isOpen());
    EXPECT_TRUE(TemporaryFiles(data.databaseFolder()).isEmpty());
}

// A window that reads the database when it closes, as the program's windows do (their own
// questions, the toolbar's rights when the window below comes to the front); it may refuse.
class ReadingWindow : public QWidget {
public:
    // Keeps references to the database and to the list of reads; both must outlive the window.
    ReadingWindow(db::Database &database, QStringList &reads, bool refuses)
        : database_(database), reads_(reads), refuses_(refuses)
    {
    }

protected:
    // Each close reads the database and records the window's name; a db::Error puts its message in
    // the entry, so a window closed after the database would not match the expected list.
    void closeEvent(QCloseEvent *event) override
    {
        try {
            database_.Scalar(QStringLiteral("SELECT COUNT(*) FROM Users"));
            reads_ << objectName();
        } catch (const db::Error &error) {
            reads_ << objectName() + QStringLiteral(": ") + error.message();
        }
        // A refusing window ignores the close, which is what keeps the exit from going on.
        event->setAccepted(!refuses_);
    }

private:
    db::Database &database_;
    QStringList &reads_;
    bool refuses_;
};

// Two runs on the same fixture. Four reading windows are opened and the exit is confirmed. Windows
// close from the last opened back to the first, each reading the open database. A refusing window
// stops the sequence at itself, the program does not end and the database stays open.
TEST_F(MdiTest, ExitClosesEveryWindowWhileTheDatabaseIsOpen)
{
    const QStringList names = {QStringLiteral("frmTeachers"), QStringLiteral("frmTeachersPay"),
                               QStringLiteral("frmTeachersReports0"),
                               QStringLiteral("frmTeachersLoans")};
    struct Case {
        const char *name;
        QString refusing; // a window that stays open (a run that goes on)
        bool ends;
    };
    for (const Case &row :
         {Case{"every window closes", QString(), true},
          Case{"the pay window stays", QStringLiteral("frmTeachersPay"), false}}) {
        QStringList reads;
        shell::WindowRegistry registry;
        for (const QString &name : names)
            registry.Register(
                name, shell::WindowMode::Child, [&, name](const shell::WindowRequest &) {
                    auto *window =
                        new ReadingWindow(context.AppDatabase, reads, name == row.refusing);
                    window->setObjectName(name);
                    return window;
                });
        shell::frmMdi &window = Open(std::move(registry));
        window.Activate();
        for (const QString &name : names)
            ASSERT_NE(window.OpenWindow(name), nullptr) << name.toStdString();
        answers.Clear();
        answers.Answer(shell::Answer::Yes);
        QSignalSpy ended(&window, &shell::frmMdi::programEnded);
        window.close();
        EXPECT_EQ(ended.count(), row.ends ? 1 : 0) << row.name;
        EXPECT_EQ(context.AppDatabase.isOpen(), !row.ends) << row.name;
        ASSERT_EQ(answers.messages().size(), 1u) << row.name << answers.Transcript().toStdString();
        QStringList expected;
        // The newest window closes first, up to and including the refusing one: refusing
        // frmTeachersPay gives Loans, Reports0, Pay, and no refusal gives all four.
        for (auto it = names.rbegin(); it != names.rend(); ++it) {
            expected << *it;
            if (*it == row.refusing)
                break;
        }
        EXPECT_EQ(reads, expected) << row.name;
        // Destroying the main window lets the next run open a fresh one; an ended run closed the
        // database, so it is reopened for the next.
        mdi.reset();
        if (!context.AppDatabase.isOpen())
            context.AppDatabase = db::Database::Open(data.databasePath());
    }
}

// Another copy of the program working on the same database, in a process of its own.
class Peer {
public:
    // Starts the peer program, whose path comes from a build macro, on the given file; started()
    // is true only if the process starts and its first line is "ok".
    explicit Peer(const QString &database)
    {
        process_.setProgram(QStringLiteral(RAVELT_DB_PEER));
        process_.setArguments({database});
        process_.start();
        started_ = process_.waitForStarted(kWaitMs) && Reply() == QLatin1String("ok");
    }
    // Closing standard input ends the peer's input; if it has not exited after kWaitMs it is
    // killed, so a hung peer cannot outlive the test.
    ~Peer()
    {
        process_.closeWriteChannel();
        if (!process_.waitForFinished(kWaitMs))
            process_.kill();
    }
    // Each Peer owns one QProcess, so copying is deleted.
    Peer(const Peer &) = delete;
    Peer &operator=(const Peer &) = delete;

    bool started() const { return started_; }
    // Sends one command line and returns the next reply line, trimmed.
    QString Ask(const QString &command)
    {
        process_.write((command + QLatin1Char('\n')).toUtf8());
        return Reply();
    }

private:
    static constexpr int kWaitMs = 60000; // a bound for a slow machine, not a timing

    // Waits until a whole line is readable; if nothing comes within kWaitMs the reply is "no
    // reply", which fails the caller's comparison rather than blocking.
    QString Reply()
    {
        while (!process_.canReadLine()) {
            if (!process_.waitForReadyRead(kWaitMs))
                return QStringLiteral("no reply");
        }
        return QString::fromUtf8(process_.readLine()).trimmed();
    }

    QProcess process_;
    bool started_ = false;
};

// Shut-down with a backup, while other copies of the program have the database open.
class ShutdownBesideOtherCopiesTest : public MdiTest {
protected:
    // PeerRows is the table the peers write to; the file gets free pages and group read and write
    // rights before any peer opens it.
    void SetUp() override
    {
        MdiTest::SetUp();
        db().Execute(QStringLiteral("CREATE TABLE PeerRows (n INTEGER)"));
        LeaveFreePages(data.databasePath());
        ASSERT_TRUE(QFile::setPermissions(data.databasePath(), kShared));
    }

    // Closes the main window, confirming and asking for the backup; `beforeCompaction` runs
    // while the backup question is up, when this copy has let go of the database.
    void ShutDown(const std::function<void()> &beforeCompaction = {})
    {
        shell::frmMdi &window = Open();
        window.Activate();
        answers.Clear();
        answers.Answer(shell::Answer::Yes);
        // The driver runs beforeCompaction first, then answers yes with cmdAction_1, so the peer
        // acts while the backup question is up.
        answers.Drive([beforeCompaction](QDialog &question) {
            if (beforeCompaction)
                beforeCompaction();
            question.findChild<QAbstractButton *>(QStringLiteral("cmdAction_1"))->click();
            return question.result();
        });
        window.close();
    }

    // A fresh connection lists every n in PeerRows in ascending order, as strings.
    QStringList Rows()
    {
        db::Database check = db::Database::Open(data.databasePath());
        QStringList rows;
        for (db::Recordset rs = check.Query(QStringLiteral("SELECT n FROM PeerRows ORDER BY n"));
             !rs.Eof(); rs.MoveNext())
            rows << rs.Field(0).toString();
        return rows;
    }

    // Owner and group read and write, which the compaction must keep on the file.
    static constexpr QFile::Permissions kShared =
        QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup;
};

// Two peers hold the file while this copy exits with a backup. The file must end with no free
// pages, both peers must go on reading and writing it, rows 1 to 3 must all be there, the
// integrity check must pass, and the file's rights must be unchanged.
TEST_F(ShutdownBesideOtherCopiesTest, NoWriteOfTheOtherCopiesIsLost)
{
    // Read before any peer or compaction touches the file, to compare with the rights afterwards.
    const QFile::Permissions mode = QFile::permissions(data.databasePath());
    Peer working(data.databasePath());
    Peer atLogin(data.databasePath());
    ASSERT_TRUE(working.started() && atLogin.started());
    EXPECT_EQ(working.Ask(QStringLiteral("write 1")), QStringLiteral("ok"));
    EXPECT_EQ(atLogin.Ask(QStringLiteral("read")), QStringLiteral("ok 1"));

    ShutDown();

    EXPECT_EQ(answers.messages().size(), 1u) << answers.Transcript().toStdString();
    // Compaction went ahead even with both peers connected.
    EXPECT_EQ(FreePages(data.databasePath()), 0);
    // Both go on with the compacted file, and what they write stays in it.
    EXPECT_EQ(working.Ask(QStringLiteral("write 2")), QStringLiteral("ok"));
    EXPECT_EQ(working.Ask(QStringLiteral("count")), QStringLiteral("ok 2"));
    EXPECT_EQ(atLogin.Ask(QStringLiteral("read")), QStringLiteral("ok 1"));
    EXPECT_EQ(atLogin.Ask(QStringLiteral("write 3")), QStringLiteral("ok"));
    EXPECT_EQ(Rows(), (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));

    db::Database check = db::Database::Open(data.databasePath());
    EXPECT_EQ(check.IntegrityCheck(), QStringLiteral("ok"));
    EXPECT_EQ(QFile::permissions(data.databasePath()), mode);
    // This guards that the comparison above covers the group rights set in SetUp.
    EXPECT_TRUE(mode.testFlags(QFile::ReadGroup | QFile::WriteGroup));
}

// A peer holds a lock through the compaction. Once the 100 ms busy timeout passes, the compaction
// is skipped, a warning follows the confirmation, and frmBackup still runs. The file keeps its
// free pages and loses no rows.
TEST_F(ShutdownBesideOtherCopiesTest, ALockHeldPastTheBusyTimeOutSkipsTheCompactionAndSaysSo)
{
    Peer working(data.databasePath());
    ASSERT_TRUE(working.started());
    EXPECT_EQ(working.Ask(QStringLiteral("write 1")), QStringLiteral("ok"));
    // A short timeout keeps the test quick; the peer holds its lock until "release", so the
    // timeout always passes first.
    context.AppDatabase.SetBusyTimeout(100);
    // Counted before exit, so an unchanged count shows the compaction did not happen.
    const std::int64_t freePages = FreePages(data.databasePath());

    ShutDown([&] { EXPECT_EQ(working.Ask(QStringLiteral("hold")), QStringLiteral("ok")); });

    ASSERT_EQ(answers.messages().size(), 2u) << answers.Transcript().toStdString();
    const shell::Message &report = answers.messages()[1];
    EXPECT_EQ(report.icon, shell::MessageIcon::Warning);
    EXPECT_EQ(report.title, QStringLiteral("Αντίγραφα Ασφαλείας"));
    EXPECT_EQ(report.text, QStringLiteral("Η συμπίεση των αρχείων δεν έγινε, γιατί τα αρχεία "
                                          "χρησιμοποιούνται από άλλο σταθμό εργασίας."));
    EXPECT_EQ(answers.dialogs(),
              (std::vector<QString>{QStringLiteral("frmMessage"), QStringLiteral("frmBackup")}));

    // The lock lasts until released here; the write after it shows the peer can still change the
    // file.
    EXPECT_EQ(working.Ask(QStringLiteral("release")), QStringLiteral("ok"));
    EXPECT_EQ(working.Ask(QStringLiteral("write 2")), QStringLiteral("ok"));
    EXPECT_EQ(FreePages(data.databasePath()), freePages);
    EXPECT_EQ(Rows(), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
}

} // namespace
