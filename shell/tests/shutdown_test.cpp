#include "mdi_fixture.h"

#include "schema/tables/files.h"
#include "shell/program_files.h"
#include "shell/shutdown.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

using shelltest::MdiTest;

const QString kReports = schema::files::kReportDefinitions;

QString PathIn(const QString &folder, const QString &name)
{
    return QDir(folder).filePath(name);
}

std::int64_t FreePages(const QString &path)
{
    db::Database database = db::Database::Open(path);
    return database.Scalar(QStringLiteral("PRAGMA freelist_count")).toInt();
}

// Leaves free pages behind in the file, which a compaction removes.
void LeaveFreePages(const QString &path)
{
    db::Database database = db::Database::Open(path);
    database.ExecuteScript(QStringLiteral(
        "CREATE TABLE Junk (Text TEXT);"
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
        "INSERT INTO Junk SELECT printf('%0500d', i) FROM n;"));
    database.Execute(QStringLiteral("DROP TABLE Junk"));
}

QStringList TemporaryFiles(const QString &folder)
{
    return QDir(folder).entryList({QStringLiteral("~BS*")}, QDir::Files);
}

enum class BackupAnswer { None, Yes, No };

struct ShutdownCase {
    const char *name;
    bool confirm;
    const char *backupOnExit; // the user's setting
    BackupAnswer backup;
    bool otherStationInUse;
    bool compacted;
    bool backupWindow;
};

class ShutdownTest : public MdiTest, public ::testing::WithParamInterface<ShutdownCase> {};

TEST_P(ShutdownTest, RunsTheExitSequence)
{
    const ShutdownCase &c = GetParam();
    const QString folder = data.databaseFolder();
    context.AppDatabase.Close();
    LeaveFreePages(PathIn(folder, schema::files::kMainDatabase));
    LeaveFreePages(PathIn(folder, kReports));
    context.AppDatabase = db::Database::Open(data.databasePath());
    if (c.otherStationInUse)
        db().Execute(QStringLiteral("INSERT INTO Stations (Id, Code, Used) VALUES (2, 2, -1)"));
    ASSERT_TRUE(shell::SaveSettingString(QStringLiteral("\\TarvinoPro"),
                                         QStringLiteral("BackupOnExit"),
                                         QString::fromLatin1(c.backupOnExit)));
    shell::frmMdi &window = Open();
    window.Activate();
    answers.Clear();
    QSignalSpy ended(&window, &shell::frmMdi::programEnded);

    answers.Answer(c.confirm ? shell::Answer::Yes : shell::Answer::No);
    if (c.backup != BackupAnswer::None)
        answers.Drive([yes = c.backup == BackupAnswer::Yes](QDialog &question) {
            question
                .findChild<QAbstractButton *>(yes ? QStringLiteral("cmdAction_1")
                                                  : QStringLiteral("cmdAction_0"))
                ->click();
            return question.result();
        });
    window.close();

    ASSERT_FALSE(answers.messages().empty());
    EXPECT_EQ(answers.messages()[0].title, QStringLiteral("'Εξοδος από το TarvinoPro"));
    EXPECT_EQ(answers.messages()[0].text, QStringLiteral("Είσαστε βέβαιοι;"));
    EXPECT_EQ(answers.messages()[0].icon, shell::MessageIcon::Question);
    EXPECT_EQ(answers.messages().size(), 1u) << answers.Transcript().toStdString();
    EXPECT_EQ(ended.count(), c.confirm ? 1 : 0);
    EXPECT_EQ(context.AppDatabase.isOpen(), !c.confirm);

    db::Database check = db::Database::Open(data.databasePath());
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

    for (const QString &file : {schema::files::kMainDatabase, kReports})
        EXPECT_EQ(FreePages(PathIn(folder, file)) == 0, c.compacted) << file.toStdString();
    EXPECT_TRUE(TemporaryFiles(folder).isEmpty())
        << TemporaryFiles(folder).join(u' ').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ShutdownTest,
    ::testing::Values(
        ShutdownCase{"NoKeepsTheProgramRunning", false, "0", BackupAnswer::None, false, false,
                     false},
        ShutdownCase{"BackupCompactsBothDatabases", true, "0", BackupAnswer::Yes, false, true,
                     true},
        ShutdownCase{"NoBackupNoCompaction", true, "0", BackupAnswer::No, false, false, false},
        ShutdownCase{"SilencedQuestion", true, "1", BackupAnswer::None, false, false, false},
        ShutdownCase{"AnotherWorkstationInUseGetsTheBackupWithoutCompaction", true, "0",
                     BackupAnswer::Yes, true, false, true}),
    [](const auto &info) { return std::string(info.param.name); });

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

struct DamageCase {
    const char *name;
    std::function<void(QFile &)> damage;
};

class CompactionFailureTest : public MdiTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(CompactionFailureTest, LeavesTheOriginalAsItWas)
{
    const QString folder = data.databaseFolder();
    context.AppDatabase.Close();
    data.db().Close();
    LeaveFreePages(data.databasePath());
    const QByteArray before = shelltest::FileBytes(data.databasePath());

    EXPECT_ANY_THROW(shell::CompactDatabaseFile(data.databasePath(), [this](const QString &copy) {
        QFile file(copy);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        GetParam().damage(file);
    }));

    EXPECT_EQ(shelltest::FileBytes(data.databasePath()), before);
    EXPECT_TRUE(TemporaryFiles(folder).isEmpty());
    db::Database check = db::Database::Open(data.databasePath());
    EXPECT_EQ(check.IntegrityCheck(), QStringLiteral("ok"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CompactionFailureTest,
    ::testing::Values(DamageCase{"IncompleteCopy", [](QFile &file) { file.resize(3000); }},
                      DamageCase{"DamagedCopy",
                                 [](QFile &file) {
                                     for (qint64 page = 1; page * 4096 < file.size(); page += 3) {
                                         file.seek(page * 4096);
                                         file.write(QByteArray(4096, '\x5a'));
                                     }
                                 }}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
