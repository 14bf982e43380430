/*
 * Tests drive shell::Program::Start, and some of the steps it uses, against a fixture data folder,
 * a per-test temporary lock folder and a MessageService whose messages are recorded and answered
 * by RecordingAnswerer. A parameterized suite breaks one thing per case, such as the folder
 * setting, the database file, a hold from another workstation or the update version. It then
 * expects the start to end with exit code 1, a closed database, no login window and exactly one
 * message with the expected icon, title and sentence. Other tests cover a retry when a hold meets
 * the version check, the single-copy lock, lock files replaced by other kinds of filesystem entry,
 * the exact folder-lock refusal text, and removal of scratch files left by a killed run. SetUp
 * writes machine settings before each test body, so a case's preparation and the test body can
 * override them before a Program is built.
 */
#include "testing/shell/shell_test_support.h"

#include "shell/context/working_context.h"
#include "shell/messages/message_service.h"
#include "shell/startup/program.h"
#include "shell/startup/startup.h"
#include "shell/stations/restore_swap.h"
#include "testing/data_folder_fixture.h"
#include "testing/held_elsewhere.h"
#include "testing/lock_places.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

namespace {

using shell::MessageIcon;

// Every message these tests check for a title is expected to carry this one: the failure cases,
// the busy question, the single-copy refusal and the folder-lock refusal.
const QString kTitle = QStringLiteral("Είσοδος στο TarvinoPro");

class StartupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Set for every test so that locale-dependent expectations, such as the day names checked
        // after a successful start, do not depend on the machine running the tests.
        shelltest::UseGreekRegionalSettings();
        // By default the folder setting points at the fixture's database folder, so a start
        // succeeds unless a case changes this value.
        shelltest::SetMachineValue(QStringLiteral("DBPath"), data.databaseFolder());
        // No station code is left over in the machine settings from an earlier test.
        shelltest::RemoveMachineValue(QStringLiteral("StationCode"));
    }

    // Each Program keeps its locks in this fixture's temporary folder, so tests do not contend
    // with one another. It also gives up on a busy database after 200 ms, which keeps the
    // held-elsewhere case short.
    shell::ProgramOptions Options() const
    {
        shell::ProgramOptions options;
        options.lockFolder = lockDir.path();
        options.openBusyTimeoutMs = 200;
        return options;
    }

    // Prepare steps close this handle before they remove or overwrite the database file.
    fixtures::DataFolder data;
    QTemporaryDir lockDir;
    shell::WorkingContext context;
    shell::MessageService messages;
    // Declared after messages because its initializer takes messages by reference, and members are
    // constructed in declaration order.
    shell::RecordingAnswerer answers{messages};
};

// One broken start. The name becomes the test name through the suite's name generator.
struct FailureCase {
    const char *name;
    // Runs after SetUp and before the Program is built, so it can override the default folder
    // setting.
    std::function<void(fixtures::DataFolder &)> prepare;
    MessageIcon icon;
    QString words;              // a sentence of the expected message
    bool heldElsewhere = false; // another workstation writes meanwhile
};

class StartupFailureTest : public StartupTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(StartupFailureTest, ShowsTheMessageAndEnds)
{
    const FailureCase &c = GetParam();
    c.prepare(data);
    // The hold exists only for cases that ask for it, and it lasts until the end of the test,
    // across Start.
    std::optional<fixtures::HeldElsewhere> held;
    if (c.heldElsewhere)
        held.emplace(data.databasePath(), QStringLiteral("BEGIN IMMEDIATE"));
    // Built after preparation so that Start reads the prepared state.
    shell::Program program(context, messages, Options());

    EXPECT_FALSE(program.Start());
    EXPECT_TRUE(program.ended());
    EXPECT_EQ(program.exitCode(), 1);
    EXPECT_FALSE(context.AppDatabase.isOpen());
    EXPECT_EQ(program.loginWindow(), nullptr);
    // Exactly one message: a failure must not be reported twice or be followed by other dialogs.
    // The transcript is printed when the count is wrong.
    ASSERT_EQ(answers.messages().size(), 1u) << answers.Transcript().toStdString();
    const shell::Message &message = answers.messages().front();
    EXPECT_EQ(message.icon, c.icon);
    EXPECT_EQ(message.title, kTitle);
    // Matched with contains, so the expected sentence may sit anywhere inside a longer message.
    EXPECT_TRUE(message.text.contains(c.words)) << message.text.toStdString();
}

// Updates every row of System. A default db::Value gives the empty value that UpdateVersionEmpty
// uses.
void SetUpdateVersion(fixtures::DataFolder &data, const db::Value &version)
{
    data.db().Execute(QStringLiteral("UPDATE System SET UpdateVersion = ?"), {version});
}

// An ASSERT failure here returns only from this helper, not from the calling test. Truncate makes
// the bytes replace the whole old content.
void WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Expected sentences, each only a part of the full message text.
const QString kNoFolder = QStringLiteral("Δεν βρέθηκαν τα δεδομένα της εφαρμογής!");
const QString kMissing =
    QStringLiteral("Δεν βρέθηκε το αρχείο της Βάσης Δεδομένων (TarvinoPro.db).");
const QString kLocked = QStringLiteral("(TarvinoPro.db) είναι 'κλειδωμένο'.");
const QString kDamaged = QStringLiteral("(TarvinoPro.db) είναι κατεστραμμένο.");
// Shared by four cases: a lower version, a higher version, an empty value and no row at all. All
// of them give the same warning.
const QString kVersion = QStringLiteral("Το Tarvino PRO δεν έχει Αναβαθμιστεί στην έκδοση 4");

INSTANTIATE_TEST_SUITE_P(
    Cases, StartupFailureTest,
    ::testing::Values(
        FailureCase{"NoFolderSetting",
                    [](auto &) { shelltest::RemoveMachineValue(QStringLiteral("DBPath")); },
                    MessageIcon::Critical, kNoFolder},
        FailureCase{"FolderSettingStartsWithQuestionMark",
                    [](auto &) {
                        // A folder setting that begins with '?' gets the same message as having no
                        // setting at all.
                        shelltest::SetMachineValue(QStringLiteral("DBPath"),
                                                   QStringLiteral("?/srv/data"));
                    },
                    MessageIcon::Critical, kNoFolder},
        FailureCase{"BlankFolderSetting",
                    [](auto &) {
                        // A setting of only whitespace counts as no setting.
                        shelltest::SetMachineValue(QStringLiteral("DBPath"), QStringLiteral("  "));
                    },
                    MessageIcon::Critical, kNoFolder},
        FailureCase{"FolderDoesNotExist",
                    [](auto &data) {
                        // A folder that is set but does not exist gets the missing-file message,
                        // not the no-data message.
                        shelltest::SetMachineValue(QStringLiteral("DBPath"),
                                                   data.databaseFolder() +
                                                       QStringLiteral("/gone/"));
                    },
                    MessageIcon::Critical, kMissing},
        FailureCase{"DatabaseFileMissing",
                    [](auto &data) {
                        // The fixture's own handle is closed first so the file can be removed.
                        data.db().Close();
                        ASSERT_TRUE(QFile::remove(data.databasePath()));
                    },
                    MessageIcon::Critical, kMissing},
        FailureCase{"DatabaseFileDamaged",
                    [](auto &data) {
                        data.db().Close();
                        // A file of filler bytes with no valid database content is reported as
                        // damaged.
                        WriteFile(data.databasePath(), QByteArray(4096, 'x'));
                    },
                    MessageIcon::Critical, kDamaged},
        FailureCase{"DatabaseFileEmpty",
                    [](auto &data) {
                        data.db().Close();
                        // A zero-length file counts as damaged, not missing.
                        WriteFile(data.databasePath(), QByteArray());
                    },
                    MessageIcon::Critical, kDamaged},
        FailureCase{"DatabaseFileCutShort",
                    [](auto &data) {
                        data.db().Close();
                        const QByteArray whole = shelltest::FileBytes(data.databasePath());
                        // The first half of a real file keeps a valid beginning but loses the
                        // rest, and it must still be reported as damaged.
                        WriteFile(data.databasePath(), whole.left(whole.size() / 2));
                    },
                    MessageIcon::Critical, kDamaged},
        FailureCase{"DatabaseLockedByAnotherWorkstation", [](auto &) {}, MessageIcon::Critical,
                    kLocked, true},
        FailureCase{"UpdateVersion3", [](auto &data) { SetUpdateVersion(data, 3); },
                    MessageIcon::Warning, kVersion},
        FailureCase{"UpdateVersion5", [](auto &data) { SetUpdateVersion(data, 5); },
                    MessageIcon::Warning, kVersion},
        FailureCase{"UpdateVersionEmpty", [](auto &data) { SetUpdateVersion(data, db::Value()); },
                    MessageIcon::Warning, kVersion},
        FailureCase{"NoSettingsRow",
                    [](auto &data) { data.db().Execute(QStringLiteral("DELETE FROM System")); },
                    MessageIcon::Warning, kVersion}),
    [](const auto &info) { return std::string(info.param.name); });

// Another workstation's hold met by the version check says nothing of the version: told as busy
// with the question whether to try again; a Yes once the hold is gone reads the version and the
// start goes on, a No stops it without the words of another version.
TEST_F(StartupTest, AHoldAtTheVersionCheckIsToldAsBusyAndTriedAgain)
{
    // The context is filled by hand because no Program runs in this test.
    context.AppTitle = QStringLiteral("TarvinoPro");
    context.AppDatabase = db::Database::Open(data.databasePath());
    // A short busy timeout makes the version read give up quickly against the exclusive hold, so
    // the question appears.
    context.AppDatabase.SetBusyTimeout(50);
    // Both answers share one context, and each pass builds a fresh hold.
    for (const shell::Answer answer : {shell::Answer::Yes, shell::Answer::No}) {
        SCOPED_TRACE(answer == shell::Answer::Yes ? "again" : "stop");
        // Held through a unique_ptr so the answer callback can drop it while the question is on
        // screen.
        auto other = std::make_unique<fixtures::HeldElsewhere>(data.databasePath(),
                                                               fixtures::ExclusiveHold());
        // Clears the previous pass's messages so the count below belongs to this answer only.
        answers.Clear();
        answers.Answer(answer);
        // Drops the other workstation's hold while the question is shown. With Yes, the retry then
        // finds the database free. With No, nothing is retried.
        answers.WhileShown([&other](const shell::Message &) { other.reset(); });
        // True only when Yes led to a successful read of the required version.
        EXPECT_EQ(shell::CheckUpdateVersion(context, messages, shell::kRequiredUpdateVersion),
                  answer == shell::Answer::Yes);
        // One message in both passes: Yes succeeds on the retry without asking again, and No adds
        // no version warning.
        ASSERT_EQ(answers.messages().size(), 1u) << answers.Transcript().toStdString();
        const shell::Message &asked = answers.messages().front();
        EXPECT_EQ(asked.buttons, shell::MessageButtons::YesNo);
        EXPECT_EQ(asked.title, kTitle);
        EXPECT_TRUE(asked.text.startsWith(QStringLiteral(
            "Τα αρχεία του συστήματος χρησιμοποιούνται αυτή τη στιγμή από άλλο σταθμό εργασίας")))
            << asked.text.toStdString();
    }
}

TEST_F(StartupTest, FolderWithTrailingSeparatorOpensTheDatabaseInIt)
{
    // The trailing separator must be dropped, as the DbFolder and DbFile checks below show.
    shelltest::SetMachineValue(QStringLiteral("DBPath"), data.databaseFolder() + QLatin1Char('/'));
    shell::Program program(context, messages, Options());

    ASSERT_TRUE(program.Start()) << answers.Transcript().toStdString();
    EXPECT_EQ(context.DbFolder, data.databaseFolder());
    EXPECT_EQ(context.DbFile, data.databasePath());
    EXPECT_TRUE(context.AppDatabase.isOpen());
    EXPECT_NE(program.loginWindow(), nullptr);
    // Day names are indexed from Monday at 0 to Sunday at 6.
    EXPECT_EQ(context.DayNames.value(0), QStringLiteral("Δευτέρα"));
    EXPECT_EQ(context.DayNames.value(6), QStringLiteral("Κυριακή"));
    // Lists that a successful start fills in the context, with 25 and 20 entries.
    EXPECT_EQ(context.GradeStepCodes.size(), 25);
    EXPECT_EQ(context.NumberList.size(), 20);
    // A successful start shows no message at all.
    EXPECT_TRUE(answers.messages().empty()) << answers.Transcript().toStdString();
}

TEST_F(StartupTest, SecondRunningCopyIsRefused)
{
    // The first copy keeps its lock for as long as it is in scope.
    shell::Program first(context, messages, Options());
    ASSERT_TRUE(first.Start());

    // The second copy has its own context, so the checks below see only the state it left.
    shell::WorkingContext secondContext;
    shell::Program second(secondContext, messages, Options());
    EXPECT_FALSE(second.Start());
    EXPECT_EQ(second.exitCode(), 1);
    EXPECT_FALSE(secondContext.AppDatabase.isOpen());
    ASSERT_EQ(answers.messages().size(), 1u);
    EXPECT_EQ(answers.messages().front().icon, MessageIcon::Warning);
    EXPECT_EQ(answers.messages().front().title, kTitle);
    EXPECT_EQ(answers.messages().front().text, QStringLiteral("Η εφαρμογή \"τρέχει\" ήδη!"));
}

// Something else in a lock file's place (another account may leave a FIFO where the clerk's
// files go) is refused at once with the place named: neither a wait nor "already running", and
// the FIFO never opened. A lock file this account may only read gives the database folder's
// shared hold, and the start goes on; the single-copy lock, which must be had alone, is refused
// for want of rights, and so is a restore left halfway, which only the lone hold may finish.
struct LockPlaceCase {
    const char *name;
    // Selects the lock file whose place is replaced, and which lock should refuse.
    bool folderLock; // the database folder's lock, else the single-copy lock
    // The kind of entry put in the lock file's place.
    fixtures::LockPlaceKind kind;
    // When set, a swap plan is written in the database folder before the start.
    bool restoreLeftHalfway = false;
};

class StartupLockPlaceTest : public StartupTest,
                             public ::testing::WithParamInterface<LockPlaceCase> {};

TEST_P(StartupLockPlaceTest, IsRefusedWithThePlaceNamed)
{
    const LockPlaceCase &c = GetParam();
    QString path;
    if (c.folderLock) {
        path = shell::FolderLockPath(data.databaseFolder());
    } else {
        { // the first start leaves the lock file where it is kept
            // An inner scope, so the first Program is destroyed at the closing brace and only its
            // lock file remains.
            shell::WorkingContext firstContext;
            shell::Program first(firstContext, messages, Options());
            ASSERT_TRUE(first.Start());
        }
        // The single-copy lock file's name is not known beforehand, so it is found by pattern, and
        // exactly one is expected.
        const QStringList made = QDir(lockDir.path()).entryList({QStringLiteral("*.lock")});
        ASSERT_EQ(made.size(), 1) << made.join(QLatin1Char(' ')).toStdString();
        path = QDir(lockDir.path()).filePath(made.front());
    }
    // Clears the place for LockPlace. The result is ignored because the folder lock file may not
    // exist yet.
    QFile::remove(path);
    fixtures::LockPlace place(c.kind, path);
    if (c.restoreLeftHalfway)
        WriteFile(QDir(data.databaseFolder()).filePath(shell::kSwapPlanName), "work\n");

    shell::Program program(context, messages, Options());
    bool started = false;
    QString skipped;
    // Run performs the start under the place's conditions and gives no result when the place
    // cannot be made here. The lambda turns the start's result into a string and keeps the boolean
    // in started.
    if (!place.Run([&] { return QString::number(started = program.Start()); }, &skipped))
        GTEST_SKIP() << skipped.toStdString();

    // Opening a FIFO can block waiting for the other end, so the start must reject it without
    // opening it.
    EXPECT_FALSE(place.FifoOpened());
    // The only case that starts: a read-only folder lock file with no restore pending, where the
    // shared hold is enough.
    if (c.folderLock && c.kind == fixtures::LockPlaceKind::ReadOnlyFile && !c.restoreLeftHalfway) {
        EXPECT_TRUE(started);
        EXPECT_TRUE(answers.messages().empty()) << answers.Transcript().toStdString();
        return;
    }
    EXPECT_FALSE(started);
    EXPECT_EQ(program.exitCode(), 1);
    EXPECT_FALSE(context.AppDatabase.isOpen());
    ASSERT_EQ(answers.messages().size(), 1u) << answers.Transcript().toStdString();
    const QString text = answers.messages().front().text;
    // The folder lock's message is checked for the database folder, and the single-copy message
    // for its lock file path, both with native separators.
    const QString named = c.folderLock ? data.databaseFolder() : path;
    EXPECT_TRUE(text.contains(QDir::toNativeSeparators(named))) << text.toStdString();
    // A read-only file is refused for rights, and other kinds with the words the place gives for
    // its kind.
    const QString reason = c.kind == fixtures::LockPlaceKind::ReadOnlyFile
                               ? QStringLiteral("δεν έχει δικαίωμα")
                               : place.ReasonWords();
    EXPECT_TRUE(text.contains(reason)) << text.toStdString();
    // Refusing for the place must not be mistaken for "already running".
    EXPECT_FALSE(text.contains(QStringLiteral("τρέχει"))) << text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Places, StartupLockPlaceTest,
    ::testing::Values(
        LockPlaceCase{"SingleCopyFifo", false, fixtures::LockPlaceKind::Fifo},
        LockPlaceCase{"SingleCopyFolder", false, fixtures::LockPlaceKind::Folder},
        LockPlaceCase{"SingleCopyReadOnly", false, fixtures::LockPlaceKind::ReadOnlyFile},
        LockPlaceCase{"DatabaseFolderFifo", true, fixtures::LockPlaceKind::Fifo},
        LockPlaceCase{"DatabaseFolderFolder", true, fixtures::LockPlaceKind::Folder},
        LockPlaceCase{"DatabaseFolderReadOnly", true, fixtures::LockPlaceKind::ReadOnlyFile},
        LockPlaceCase{"DatabaseFolderReadOnlyRestoreLeft", true,
                      fixtures::LockPlaceKind::ReadOnlyFile, true}),
    [](const auto &info) { return std::string(info.param.name); });

// The database folder's lock refused for each reason the system gives: the message names the
// lock file and gives the reason right after it, each sentence once (a lock file this account
// may only read is refused when a restore left halfway needs the lone hold).
struct FolderLockCase {
    const char *name;
    fixtures::LockPlaceKind kind;
    // The exact sentences expected right after the lock file path.
    const char *reason;
};

// Shared by the FIFO, folder and link cases.
const char kNotAFile[] = "Στη θέση του υπάρχει κάτι που δεν είναι αρχείο (φάκελος, σύνδεσμος ή "
                         "ειδικό αρχείο). Επικοινωνήστε με τον υπεύθυνο του υπολογιστή.";
// Shared by the read-only file and the unwritable folder.
const char kNoRights[] = "Ο λογαριασμός σας δεν έχει δικαίωμα εγγραφής στο αρχείο ή στον φάκελό "
                         "του. Επικοινωνήστε με τον υπεύθυνο του υπολογιστή.";

const FolderLockCase kFolderLockCases[] = {
    {"Fifo", fixtures::LockPlaceKind::Fifo, kNotAFile},
    {"Folder", fixtures::LockPlaceKind::Folder, kNotAFile},
    {"Link", fixtures::LockPlaceKind::Link, kNotAFile},
    {"ReadOnlyFileWithARestoreLeftHalfway", fixtures::LockPlaceKind::ReadOnlyFile, kNoRights},
    {"UnwritableFolder", fixtures::LockPlaceKind::UnwritableFolder, kNoRights},
    {"FullVolume", fixtures::LockPlaceKind::FullVolume, "Δεν υπάρχει ελεύθερος χώρος στο δίσκο."},
};

// Makes gtest print only the case name when it shows a parameter.
void PrintTo(const FolderLockCase &c, std::ostream *out)
{
    *out << c.name;
}

// No StartupTest fixture: SettleDatabaseFolder is called on its own in a fresh temporary folder,
// with no Program or machine settings.
class FolderLockRefusalTest : public ::testing::TestWithParam<FolderLockCase> {};

TEST_P(FolderLockRefusalTest, SaysTheReasonFirstAndEachSentenceOnce)
{
    const FolderLockCase &c = GetParam();
    QTemporaryDir folder;
    const QString lockPath = shell::FolderLockPath(folder.path());
    // A read-only lock file gives the shared hold, so it is refused only when a pending restore
    // needs the lone hold.
    if (c.kind == fixtures::LockPlaceKind::ReadOnlyFile)
        WriteFile(QDir(folder.path()).filePath(shell::kSwapPlanName), "work\n");
    fixtures::LockPlace place(c.kind, lockPath);
    QString skipped;
    const std::optional<QString> told = place.Run(
        [&] {
            shell::MessageService messages;
            QStringList texts;
            // Collects each message text and answers Ok, so every message the call shows ends up
            // in texts.
            messages.SetAnswerer([&texts](const shell::Message &message) {
                texts << message.text;
                return shell::Answer::Ok;
            });
            files::FileLock lock(lockPath, shell::kFolderLockMode);
            // A success adds "started", so the exact comparison below fails if the refusal did not
            // happen.
            if (shell::SettleDatabaseFolder(folder.path(), lock, messages, kTitle, true))
                texts << QStringLiteral("started");
            // The separator keeps two messages apart, so a repeated or extra message can never
            // equal the single expected text.
            return texts.join(QStringLiteral("\n--\n"));
        },
        &skipped);
    if (!told)
        GTEST_SKIP() << skipped.toStdString();

    // The full text is a heading, a blank line, the native lock path, a blank line and the reason.
    // Comparing it whole proves the reason follows the path and each sentence appears once.
    const QString expected = QStringLiteral("Δεν είναι δυνατό το κλείδωμα του φακέλου της Βάσης "
                                            "Δεδομένων στο αρχείο:\n\n") +
                             QDir::toNativeSeparators(lockPath) + QStringLiteral("\n\n") +
                             QString::fromUtf8(c.reason);
    // Compared as std::string so gtest prints both texts when they differ.
    EXPECT_EQ(told->toStdString(), expected.toStdString());
}

INSTANTIATE_TEST_SUITE_P(Places, FolderLockRefusalTest, ::testing::ValuesIn(kFolderLockCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(StartupTest, CopyStartsAgainOnceTheFirstHasEnded)
{
    {
        shell::WorkingContext firstContext;
        shell::Program first(firstContext, messages, Options());
        ASSERT_TRUE(first.Start());
    }
    shell::Program again(context, messages, Options());
    EXPECT_TRUE(again.Start()) << answers.Transcript().toStdString();
}

// What a killed creation or compaction left in the database folder goes at the next start; the
// databases, their journals and other files stay.
TEST_F(StartupTest, ScratchFilesOfAKilledRunAreRemoved)
{
    const QDir folder(data.databaseFolder());
    // Names that count as scratch: a dot-prefixed database name with a suffix, its journal, and
    // the ~BS names ending in .db and .db-journal.
    const QStringList scratch = {QStringLiteral(".TarvinoPro.db.a1B2c3"),
                                 QStringLiteral(".TarvinoPro.db.a1B2c3-journal"),
                                 QStringLiteral(".RPTs.db.Zx9Yw8"), QStringLiteral("~BS4F2A1C.db"),
                                 QStringLiteral("~BS4F2A1C.db-journal")};
    // Names that must survive: the databases themselves and look-alikes such as a journal backup
    // and a ~BS file that is not .db.
    const QStringList kept = {QStringLiteral("TarvinoPro.db"), QStringLiteral("RPTs.db"),
                              QStringLiteral("TarvinoPro.db-journal.bak"),
                              QStringLiteral("~BSnotes.txt"), QStringLiteral("Logo.png")};
    // The first two kept names are not written, since they come from the fixture.
    for (const QString &name : scratch + kept.mid(2))
        WriteFile(folder.filePath(name), "scratch");
    shell::Program program(context, messages, Options());

    ASSERT_TRUE(program.Start()) << answers.Transcript().toStdString();
    for (const QString &name : scratch)
        EXPECT_FALSE(folder.exists(name)) << name.toStdString();
    for (const QString &name : kept)
        EXPECT_TRUE(folder.exists(name)) << name.toStdString();
}

} // namespace
