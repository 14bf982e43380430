/*
 * Tests the first-run set-up, which creates the first data folder through the code dialog. Each
 * test builds a DataFolderSetup under a fresh QTemporaryDir and queues a dialog answer on a
 * RecordingAnswerer tied to a MessageService, then calls shell::CreateFirstDataFolder and checks
 * what it leaves behind. TypeCodes supplies that answer: it fills both password boxes, presses OK
 * and returns the dialog's result, so a refused confirmation shows up as a dialog that is not
 * Accepted. The checks cover the station number given back, the user found only by its exact code,
 * file and folder permissions, and the absence of the code's bytes from every written file and
 * from the transcript of shown boxes.
 */
#include "testing/shell/shell_test_support.h"

#include "platform/settings/settings.h"
#include "schema/creation/data_folder.h"
#include "shell/messages/message_service.h"
#include "shell/startup/first_run.h"
#include "shell/startup/login_data.h"
#include "testing/data_folder_fixture.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Non-ASCII letters, a digit and a symbol in one code; its UTF-8 bytes are what the scans below
// look for, and dropping its last character gives the near miss that must not find the user.
const QString kCode = QStringLiteral("Κωδ9!x");

schema::DataFolderSetup SetupIn(const QTemporaryDir &dir)
{
    // The data and program folders are siblings inside the temporary directory, with the fixture's
    // shipped data directory as the third member; every call on one dir yields the same paths, so
    // a later SetupIn(dir) names the folders an earlier call used.
    return {QDir(dir.path()).filePath(QStringLiteral("data")),
            QDir(dir.path()).filePath(QStringLiteral("program")), fixtures::DataDir()};
}

// Types the code into the set-up dialog, as a person would, and presses OK.
std::function<int(QDialog &)> TypeCodes(const QString &code, const QString &confirmation)
{
    // Both strings are captured by value, so the answer stays valid after TypeCodes returns and
    // runs only when the dialog opens inside the code under test.
    return [code, confirmation](QDialog &dialog) {
        auto *box = shelltest::Find<QLineEdit>(&dialog, QStringLiteral("txtCode"));
        auto *confirm = shelltest::Find<QLineEdit>(&dialog, QStringLiteral("txtConfirm"));
        EXPECT_EQ(box->echoMode(), QLineEdit::Password);
        EXPECT_EQ(confirm->echoMode(), QLineEdit::Password);
        box->setText(code);
        confirm->setText(confirmation);
        shelltest::Find<QPushButton>(&dialog, QStringLiteral("cmdOK"))->click();
        // Read after the click: if OK refused the input, the dialog is still open and its result
        // is not Accepted.
        return dialog.result();
    };
}

TEST(FirstRunTest, CreatesTheFolderWithTheChosenCodeNeverStoredInTheClear)
{
    QTemporaryDir dir;
    const schema::DataFolderSetup setup = SetupIn(dir);
    shell::MessageService messages;
    shell::RecordingAnswerer answers(messages);
    // The answer is queued before the call because the dialog is opened from inside
    // CreateFirstDataFolder.
    answers.Drive(TypeCodes(kCode, kCode));
    // Starts empty; CreateFirstDataFolder fills it, and the first folder is expected to give
    // station 1.
    std::optional<std::int16_t> station;

    ASSERT_TRUE(shell::CreateFirstDataFolder(messages, setup, station))
        << answers.Transcript().toStdString();
    EXPECT_EQ(station, std::int16_t(1));
    // Only after the folder and station are recorded does DatabaseFolderConfigured report true.
    ASSERT_TRUE(shell::RecordDatabaseFolder(setup.databaseFolder, station));
    EXPECT_TRUE(shell::DatabaseFolderConfigured());

    const QString databasePath = QDir(setup.databaseFolder).filePath(schema::files::kMainDatabase);
    db::Database database = db::Database::Open(databasePath);
    const auto user = shell::FindUserByCode(database, kCode);
    ASSERT_TRUE(user.has_value());
    EXPECT_EQ(user->id, 1);
    // The code less its last character finds no user, so the lookup compares the whole code, not a
    // prefix.
    EXPECT_FALSE(shell::FindUserByCode(database, QStringLiteral("Κωδ9!")).has_value());

    // The code is in no file the program writes, nor in any box it showed.
    const QByteArray secret = kCode.toUtf8();
    // Raw bytes of every file in the data folder, settings files of both scopes and the box
    // transcript are each searched for the UTF-8 code.
    for (const QString &name : QDir(setup.databaseFolder).entryList(QDir::Files))
        EXPECT_FALSE(
            shelltest::FileBytes(QDir(setup.databaseFolder).filePath(name)).contains(secret))
            << name.toStdString();
    EXPECT_FALSE(
        shelltest::FileBytes(settings::FilePath(settings::Scope::Machine)).contains(secret));
    EXPECT_FALSE(shelltest::FileBytes(settings::FilePath(settings::Scope::User)).contains(secret));
    EXPECT_FALSE(answers.Transcript().contains(kCode));
}

// The program folder's side files are built by the first account that sets up and only read by
// the next ones; each account's data stays its own.
TEST(FirstRunTest, SecondSetUpReadsTheSideFilesTheFirstBuilt)
{
    QTemporaryDir dir;
    const schema::DataFolderSetup first = SetupIn(dir);
    schema::DataFolderSetup second = first;
    second.databaseFolder = QDir(dir.path()).filePath(QStringLiteral("second"));
    shell::MessageService messages;
    shell::RecordingAnswerer answers(messages);
    answers.Drive(TypeCodes(kCode, kCode));
    std::optional<std::int16_t> station;
    ASSERT_TRUE(shell::CreateFirstDataFolder(messages, first, station))
        << answers.Transcript().toStdString();

    // Owner read/write and read for group and others; the ReadUser/WriteUser flags are included
    // because QFileInfo reports them for the running user, who created these files.
    constexpr auto kEveryone = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                               QFile::ReadOther | QFile::ReadUser | QFile::WriteUser;
    // Owner and group read/write, nothing for others.
    constexpr auto kInstallation = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                   QFile::WriteGroup | QFile::ReadUser | QFile::WriteUser;
    const struct {
        QString folder;
        QString file;
        QFile::Permissions permissions;
    } files[] = {
        {first.programFolder, schema::files::kTempDb, kEveryone},
        {first.programFolder, schema::files::kMasterReportCatalogue, kEveryone},
        {first.programFolder, schema::files::kMasterReportDefinitions, kEveryone},
        {first.databaseFolder, schema::files::kMainDatabase, kInstallation},
        {first.databaseFolder, schema::files::kReportDefinitions, kInstallation},
    };
    for (const auto &f : files)
        EXPECT_EQ(QFileInfo(QDir(f.folder).filePath(f.file)).permissions(), f.permissions)
            << f.file.toStdString();
    // Others may pass through the program folder but may not list the data folder.
    EXPECT_TRUE(QFileInfo(first.programFolder).permissions().testFlag(QFile::ExeOther));
    EXPECT_FALSE(QFileInfo(first.databaseFolder).permissions().testFlag(QFile::ReadOther));

    // The program folder's file list before the second set-up; comparing it afterwards shows the
    // second run added and removed no side files.
    const QStringList shipped = QDir(first.programFolder).entryList(QDir::Files);
    // Each set-up opens its own dialog, so a second answer must be queued.
    answers.Drive(TypeCodes(kCode, kCode));
    ASSERT_TRUE(shell::CreateFirstDataFolder(messages, second, station))
        << answers.Transcript().toStdString();
    EXPECT_EQ(QDir(first.programFolder).entryList(QDir::Files), shipped);
    EXPECT_TRUE(
        QFileInfo::exists(QDir(second.databaseFolder).filePath(schema::files::kMainDatabase)));
}

TEST(FirstRunTest, DifferentConfirmationKeepsTheDialogOpen)
{
    QTemporaryDir dir;
    shell::MessageService messages;
    shell::RecordingAnswerer answers(messages);
    // The driver types a mismatch, checks that an error is shown and the dialog stayed open, then
    // returns Rejected as a clerk cancelling would, so CreateFirstDataFolder must return false.
    answers.Drive([](QDialog &dialog) {
        TypeCodes(kCode, QStringLiteral("other"))(dialog);
        EXPECT_FALSE(shelltest::Find<QLabel>(&dialog, QStringLiteral("lbError"))->text().isEmpty());
        EXPECT_NE(dialog.result(), QDialog::Accepted);
        return int(QDialog::Rejected);
    });
    std::optional<std::int16_t> station;

    EXPECT_FALSE(shell::CreateFirstDataFolder(messages, SetupIn(dir), station));
    // The refused set-up leaves no main database in the data folder.
    EXPECT_FALSE(QFileInfo::exists(
        QDir(SetupIn(dir).databaseFolder).filePath(schema::files::kMainDatabase)));
}

} // namespace
