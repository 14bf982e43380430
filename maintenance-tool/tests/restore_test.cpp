/*
 * Tests the restore of the program's database folder from an archive, both by calling
 * RestoreArchive directly and by clicking through the restore window with scripted answers to its
 * message boxes. RestoreTest keeps a database folder holding one company row and a removable
 * volume whose root holds the archive. Most tests follow one path: Backup writes the archive and
 * keeps the folder's bytes, ChangeARow alters the database, then a restore runs. The folder is
 * then compared either with the backed-up bytes or with the bytes from just before the run. Window
 * tests check the message texts in the order shown, so each test queues its answers before
 * pressing start.
 */
#include "tool_fixture.h"

#include "maintenance-tool/restore.h"
#include "maintenance-tool/restore_texts.h"
#include "maintenance-tool/restore_window.h"
#include "maintenance/backup.h"
#include "platform/db/database.h"
#include "platform/locale/regional.h"
#include "schema/upgrade/upgrade.h"
#include "shell/startup/startup.h"
#include "shell/stations/stations_in_use.h"
#include "testing/archive_fixture.h"
#include "testing/held_elsewhere.h"
#include "testing/lock_places.h"
#include "testing/window_grab.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <optional>
#include <sys/stat.h>

namespace {

using fixtures::WriteRawArchive;
using shell::Answer;
using shell::MessageIcon;
using tooltest::FileBytes;
using tooltest::Find;

// The first box of every window run, the question before the restore starts; answering No ends the
// run there, as NoArchiveAndCancelChangeNothing shows.
const QString kStart = QStringLiteral("Επαναφορά Αντιγράφων Ασφαλείας! Έναρξη διαδικασίας;");
// Refusal messages begin with this text, then a newline and the reason, so tests match them with
// startsWith.
const QString kFailed = QStringLiteral("Παρουσιάστηκαν σφάλματα κατά την Επαναφορά Αντιγράφων "
                                       "Ασφαλείας. Η διαδικασία δεν ολοκληρώθηκε!");
// The last box of a run that swapped the archive's files in.
const QString kDone =
    QStringLiteral("Επαναφορά Αντιγράφων Ασφαλείας! Η διαδικασία ολοκληρώθηκε επιτυχώς!");
// The box the window shows whenever the database is held: by another connection, by the payroll
// program's lock in the fixture's lock folder, or by a hold on the folder's lock.
const QString kInUse = QStringLiteral(
    "Αδυναμία Επαναφοράς Αντιγράφων Ασφαλείας!\n\nΔεν μπορεί να γίνει επαναφορά το αρχείου "
    "TarvinoPro.db γιατί έχετε ανοιχτή την εφαρμογή TarvinoPro. Κλείστε την εφαρμογή και "
    "προσπαθήστε ξανά");

// The prompt before a restore from the removable volume the archive lies on.
QString Prompt(const QString &archivePath)
{
    // Built from the archive path, so it follows wherever SetUp put the archive; the drive it
    // names is the archive's folder, here the removable volume's root.
    return QStringLiteral("Όνομα αρχείου: ") + archivePath +
           QStringLiteral("\n\nΤοποθετήστε το ΤΕΛΕΥΤΑΙΟ μαγνητικό μέσο με ετικέτα \"TarvinoPro\" "
                          "στη μονάδα ") +
           QFileInfo(archivePath).absolutePath();
}

// archivePath points at the root of the removable volume, so Backup writes the archive where the
// window and Request look for it.
class RestoreTest : public tooltest::ToolTest {
protected:
    void SetUp() override
    {
        // Gives the database a known value that a round trip must bring back after ChangeARow
        // alters it.
        data.db().Execute(QStringLiteral("INSERT INTO Companies (Id, Company, TaxNo) VALUES "
                                         "(1, 'Άλφα Φροντιστήριο', '094014201')"));
        // Closed so that the fixture's own connection is not open while the tests back up, change
        // and restore the file.
        data.db().Close();
        // Removable, so the window asks for the medium with Prompt before it restores.
        stick = volumes.Add(QStringLiteral("stick"), files::VolumeKind::Removable);
        archivePath = QDir(stick.path).filePath(QStringLiteral("TarvinoPro.tpf"));
    }

    // A backup of the folder as it is now; returns the files as backed up.
    std::map<QString, QByteArray> Backup()
    {
        // Backs up the fixture's folder onto the removable volume, which writes the archive at
        // archivePath.
        maintenance::BackupJob job;
        job.application = QStringLiteral("TarvinoPro");
        job.databaseFolder = data.databaseFolder();
        job.databaseName = QStringLiteral("TarvinoPro.db");
        const auto outcome = maintenance::RunBackup(job, stick);
        EXPECT_EQ(outcome.status, maintenance::BackupOutcome::Status::Done);
        // These bytes are the folder as it was at the backup, which a successful restore must give
        // back exactly.
        return FolderBytes();
    }

    void ChangeARow()
    {
        // The connection lives only for this function, so the change is written and the connection
        // closed before the next step reads the folder.
        db::Database database = db::Database::Open(data.databasePath());
        database.Execute(QStringLiteral("UPDATE Companies SET Company = 'Βήτα' WHERE Id = 1"));
    }

    std::unique_ptr<tool::frmRestore> Window(bool english = false,
                                             std::vector<files::Volume> list = {})
    {
        // An empty list offers the removable volume alone, so the window's drive list starts on
        // it.
        if (list.empty())
            list = {stick};
        auto window = std::make_unique<tool::frmRestore>(messages, Environment(list).restore);
        // The last argument picks English texts, as EnglishTextsAndNoVolume checks; false gives
        // the Greek texts held in the constants above.
        window->pStartBackup(QStringLiteral("TarvinoPro"), data.databaseFolder(),
                             QStringLiteral("TarvinoPro.db"), QStringLiteral("TarvinoPro"), false,
                             {}, english);
        return window;
    }

    // Clicking start runs the whole restore before returning, and each message box on the way
    // takes the next queued answer.
    void Start(QWidget *window) { Find<QPushButton>(window, QStringLiteral("cmdStart"))->click(); }

    tool::RestoreRequest Request() const
    {
        tool::RestoreRequest request;
        request.archivePath = archivePath;
        request.databaseFolder = data.databaseFolder();
        request.databaseName = QStringLiteral("TarvinoPro.db");
        // The payroll program's lock sits in the fixture's lock folder, where
        // NothingIsSwappedWhileTheProgramHoldsTheDatabase takes it to stand for the program
        // running.
        request.payrollLockFolder = locks.path();
        // A short busy wait keeps the refusals caused by a held database quick.
        request.busyTimeoutMs = 100;
        return request;
    }

    files::Volume stick;
    QString archivePath;
};

TEST_F(RestoreTest, RoundTripPutsBackTheBackedUpFiles)
{
    const auto backedUp = Backup();
    ChangeARow();
    // Guards the test: without the change, a restore that did nothing would also leave the folder
    // equal to the backup.
    ASSERT_NE(FolderBytes(), backedUp);
    auto window = Window();

    Start(window.get());

    EXPECT_EQ(Texts(), (std::vector<QString>{kStart, Prompt(archivePath), kDone}));
    // The second box, the prompt for the medium, offers Ok and Cancel; Cancel ends the run, as
    // NoArchiveAndCancelChangeNothing shows.
    EXPECT_EQ(answers.messages()[1].buttons, shell::MessageButtons::OkCancel);
    EXPECT_EQ(FolderBytes(), backedUp);
    // Checks each file a second way: the backed-up bytes are written out and the external cmp tool
    // compares them with the restored file, where exit code 0 means equal.
    for (const auto &[name, bytes] : backedUp) {
        QFile copy(volumes.Path(name));
        ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
        copy.write(bytes);
        copy.close();
        EXPECT_EQ(fixtures::RunTool(QStringLiteral("cmp"),
                                    {copy.fileName(), QDir(data.databaseFolder()).filePath(name)}),
                  0);
    }
    // A fresh connection reads the company name, proving that the row ChangeARow altered is back
    // as SetUp inserted it.
    db::Database restored = db::Database::Open(data.databasePath());
    EXPECT_EQ(restored.Scalar(QStringLiteral("SELECT Company FROM Companies")).toString(),
              QStringLiteral("Άλφα Φροντιστήριο"));
}

// One entry name the restore must refuse, with the label the test's name is made from.
struct RefusedCase {
    const char *name;
    QByteArray entry;
};

class RefusedArchiveTest : public RestoreTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedArchiveTest, ChangesNothing)
{
    const QByteArray database = FileBytes(data.databasePath());
    // The archive holds a good main database plus the refused entry carrying the same bytes, so
    // only the entry's name can cause the refusal.
    WriteRawArchive(archivePath, {{"TarvinoPro.db", database}, {GetParam().entry, database}});
    ChangeARow();
    const auto before = FolderBytes();
    auto window = Window();

    Start(window.get());

    // Start, prompt and failure make three boxes; the transcript is printed when the count
    // differs.
    ASSERT_EQ(answers.messages().size(), 3u) << answers.Transcript().toStdString();
    EXPECT_TRUE(answers.messages()[2].text.startsWith(kFailed + QLatin1Char('\n')));
    EXPECT_TRUE(answers.messages()[2].text.contains(QString::fromUtf8(GetParam().entry)));
    EXPECT_EQ(FolderBytes(), before);
    // The entry that points to the parent folder must not have been written beside the database
    // folder.
    EXPECT_FALSE(
        QFileInfo::exists(QDir(data.databaseFolder()).filePath(QStringLiteral("../x.db"))));
}

// The cases are a parent-folder path, a name without the database extension and a name inside a
// subfolder; the lambda names each test after its case label.
INSTANTIATE_TEST_SUITE_P(Cases, RefusedArchiveTest,
                         ::testing::Values(RefusedCase{"OutsideTheFolder", "../x.db"},
                                           RefusedCase{"NotADatabase", "notes.txt"},
                                           RefusedCase{"InAFolder", "sub/RPTs.db"}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(RestoreTest, AnArchiveWithADamagedDatabaseChangesNothing)
{
    QByteArray damaged = FileBytes(data.databasePath());
    // Overwrites the 4096 bytes from offset 4096 with one filler byte and leaves the start of the
    // file, with its header, as it was, so the entry still looks like a database but its content
    // is damaged.
    damaged.replace(4096, 4096, QByteArray(4096, '\x5a'));
    WriteRawArchive(archivePath, {{"TarvinoPro.db", damaged}});
    const auto before = FolderBytes();
    auto window = Window();

    Start(window.get());

    ASSERT_EQ(answers.messages().size(), 3u);
    // The reason after the failure text names the damaged entry.
    EXPECT_TRUE(answers.messages()[2].text.startsWith(
        kFailed + QStringLiteral("\nΤο αρχείο αντιγράφων είναι κατεστραμμένο: TarvinoPro.db")))
        << answers.messages()[2].text.toStdString();
    EXPECT_EQ(FolderBytes(), before);
}

// A copy of the fixture's main database changed by `sql`, as bytes.
QByteArray ChangedDatabase(const QString &path, const QString &sql)
{
    // Works on a copy in a temporary folder, so the fixture's database stays as it is.
    QTemporaryDir dir;
    const QString copy = QDir(dir.path()).filePath(QStringLiteral("copy.db"));
    EXPECT_TRUE(QFile::copy(path, copy));
    {
        // The connection lives only in this inner scope, so it is closed before FileBytes reads
        // the copy back.
        db::Database database = db::Database::Open(copy);
        database.ExecuteScript(sql);
    }
    return FileBytes(copy);
}

// Makes a new SQLite database from a script; the default script makes a table the program does not
// use, giving a valid database that is not the program's.
QByteArray
ForeignDatabase(const QString &script = QStringLiteral("CREATE TABLE Notes (Id INTEGER, Text TEXT);"
                                                       "INSERT INTO Notes VALUES (1, 'shopping');"))
{
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("foreign.db"));
    db::Database::OpenOptions create;
    // The file does not exist yet, so Open is told to create it.
    create.create = true;
    {
        db::Database database = db::Database::Open(path, create);
        database.ExecuteScript(script);
    }
    return FileBytes(path);
}

// Archives that are not a backup of this program's databases, or would not fit: each refused
// before anything is swapped, with the reason in the message, the current files unchanged.
TEST_F(RestoreTest, CraftedArchivesAreRefusedAndChangeNothing)
{
    using Status = tool::RestoreOutcome::Status;
    const QByteArray database = FileBytes(data.databasePath());
    const QByteArray reports =
        FileBytes(QDir(data.databaseFolder()).filePath(QStringLiteral("RPTs.db")));
    // Each case gives an archive's entries, an optional change to the request, the status expected
    // and a piece of the reason text.
    const struct {
        const char *name;
        QList<QPair<QByteArray, QByteArray>> entries;
        // Changes the request before the run; left empty for the cases that need only the archive.
        std::function<void(tool::RestoreRequest &)> shape;
        Status status;
        QString reason; // a piece of the message under R5
    } cases[] = {
        {"EmptyFile",
         {{"TarvinoPro.db", QByteArray()}},
         {},
         Status::Foreign,
         QStringLiteral("δεν περιέχει Βάση Δεδομένων της εφαρμογής: TarvinoPro.db: κενό αρχείο")},
        {"ForeignSqliteFile",
         {{"TarvinoPro.db", ForeignDatabase()}},
         {},
         Status::Foreign,
         QStringLiteral("TarvinoPro.db: δεν έχει τον πίνακα ρυθμίσεων της εφαρμογής")},
        {"ForeignReports",
         {{"TarvinoPro.db", database}, {"RPTs.db", ForeignDatabase()}},
         {},
         Status::Foreign,
         QStringLiteral("RPTs.db: δεν έχει τον πίνακα των εκτυπώσεων")},
        {"UnknownMarker",
         {{"TarvinoPro.db",
           ChangedDatabase(data.databasePath(),
                           QStringLiteral("UPDATE System SET CheckVersion = '9Z99'"))}},
         {},
         Status::Foreign,
         QStringLiteral("TarvinoPro.db: σήμανση έκδοσης «9Z99» που δεν αναγνωρίζεται")},
        {"WrongLayoutVersion",
         {{"TarvinoPro.db",
           ChangedDatabase(data.databasePath(),
                           QStringLiteral("UPDATE System SET UpdateVersion = 3"))}},
         {},
         Status::Foreign,
         QStringLiteral("TarvinoPro.db: έκδοση Βάσης Δεδομένων 3 αντί για 4")},
        {"NoSettingsRow",
         {{"TarvinoPro.db",
           ChangedDatabase(data.databasePath(), QStringLiteral("DELETE FROM System"))}},
         {},
         Status::Foreign,
         QStringLiteral("TarvinoPro.db: δεν έχει τη γραμμή ρυθμίσεων της εφαρμογής")},
        {"OversizeEntry",
         {{"TarvinoPro.db", database}, {"RPTs.db", reports}},
         [&](tool::RestoreRequest &r) { r.maxBytes = std::uint64_t(database.size()) - 1; },
         Status::TooLarge,
         QStringLiteral("μεγαλύτερα από όσα δέχεται η επαναφορά (αρχείο: "
                        "TarvinoPro.db)")},
        {"OversizeTogether",
         {{"TarvinoPro.db", database}, {"RPTs.db", reports}},
         [&](tool::RestoreRequest &r) { r.maxBytes = std::uint64_t(database.size()) + 1; },
         Status::TooLarge,
         QStringLiteral("(αρχείο: RPTs.db)")},
        {"NoRoomOnTheDisk",
         {{"TarvinoPro.db", database}},
         [](tool::RestoreRequest &r) { r.freeBytes = [](const QString &) { return 1 << 20; }; },
         Status::NoSpace,
         QStringLiteral("Δεν υπάρχει αρκετός ελεύθερος χώρος")},
        {"DeclaredSizeLies",
         {{"TarvinoPro.db", database}},
         [&](tool::RestoreRequest &r) { fixtures::DeclareSize(r.archivePath, 4096); },
         Status::Damaged,
         QStringLiteral("κατεστραμμένο")},
        // The right settings row, but none of the program's tables beside it.
        {"OnlySettings",
         {{"TarvinoPro.db",
           ForeignDatabase(QStringLiteral("CREATE TABLE System (Id INTEGER PRIMARY KEY, "
                                          "UpdateVersion INTEGER, CheckVersion TEXT);"
                                          "INSERT INTO System VALUES (1, 4, '%1');")
                               .arg(schema::kCurrentMarker))}},
         {},
         Status::Foreign,
         QStringLiteral("TarvinoPro.db: δεν έχει τον πίνακα Companies")},
        {"NoCompanies",
         {{"TarvinoPro.db",
           ChangedDatabase(data.databasePath(), QStringLiteral("PRAGMA foreign_keys = OFF;"
                                                               "DROP TABLE Companies;"))}},
         {},
         Status::Foreign,
         QStringLiteral("TarvinoPro.db: δεν έχει τον πίνακα Companies")},
        {"SettingsRowsDisagree",
         {{"TarvinoPro.db",
           ChangedDatabase(data.databasePath(),
                           QStringLiteral("INSERT INTO System (Id, UpdateVersion, CheckVersion) "
                                          "SELECT Id + 1, 3, CheckVersion FROM System;"))}},
         {},
         Status::Foreign,
         QStringLiteral("TarvinoPro.db: οι γραμμές ρυθμίσεων της εφαρμογής δεν συμφωνούν")},
        // The right tables, but one of them made again with other columns.
        {"CompaniesOfOtherColumns",
         {{"TarvinoPro.db",
           ChangedDatabase(data.databasePath(),
                           QStringLiteral("PRAGMA foreign_keys = OFF;"
                                          "DROP TABLE Companies;"
                                          "CREATE TABLE Companies (Id INTEGER PRIMARY KEY, "
                                          "Name TEXT, Notes TEXT);"))}},
         {},
         Status::Foreign,
         QStringLiteral("TarvinoPro.db: ο πίνακας Companies δεν έχει τη στήλη ")},
        {"TeachersPayOfOneColumn",
         {{"TarvinoPro.db",
           ChangedDatabase(data.databasePath(),
                           QStringLiteral("PRAGMA foreign_keys = OFF;"
                                          "DROP TABLE TeachersPay;"
                                          "CREATE TABLE TeachersPay (Id INTEGER PRIMARY KEY);"))}},
         {},
         Status::Foreign,
         QStringLiteral("TarvinoPro.db: ο πίνακας TeachersPay δεν έχει τη στήλη ")},
        {"ReportsOfOtherColumns",
         {{"TarvinoPro.db", database},
          {"RPTs.db", ForeignDatabase(QStringLiteral("CREATE TABLE RS (id INTEGER, Name TEXT);"))}},
         {},
         Status::Foreign,
         QStringLiteral("RPTs.db: ο πίνακας των εκτυπώσεων δεν έχει τις στήλες")},
    };
    // The database bytes above were read before this change, so the refused archives carry older
    // contents, and a restore that went through by mistake would show in the folder.
    ChangeARow();
    const auto before = FolderBytes();
    // Each case writes its archive over the same path, so no case sees another's entries, and the
    // folder must be unchanged after each one.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        WriteRawArchive(archivePath, c.entries);
        tool::RestoreRequest request = Request();
        // OversizeEntry sets the cap one byte under the main database, so that entry alone is too
        // large. OversizeTogether sets it one byte over: with a 40960-byte database the cap is
        // 40961, the main database fits, and adding RPTs.db pushes the total past it, so the
        // reason names RPTs.db.
        if (c.shape)
            c.shape(request);

        const tool::RestoreOutcome outcome = tool::RestoreArchive(request);

        EXPECT_EQ(outcome.status, c.status) << outcome.detail.toStdString();
        // The reason text is checked as well as the status, since two cases can share a status but
        // must give different reasons.
        const QString reason = tool::RestoreFailureReason(outcome, false);
        EXPECT_TRUE(reason.contains(c.reason)) << reason.toStdString();
        EXPECT_EQ(FolderBytes(), before);
    }
    // Nothing refused reached the folder: both programs start on it as before.
    EXPECT_TRUE(StartPayroll(data.databaseFolder()));
    EXPECT_TRUE(StartTool(data.databaseFolder()));
}

// What the archive's headers and entry list show is refused before a byte is extracted, however
// large the entries claim to be or however many they are.
TEST_F(RestoreTest, HeadersAndCountsAreRefusedBeforeAnythingIsExtracted)
{
    using Status = tool::RestoreOutcome::Status;
    // Read before ChangeARow, so these archives carry older contents than the folder.
    const QByteArray database = FileBytes(data.databasePath());
    // 3 << 30 is 3,221,225,472 bytes, which still fits the uint32 that DeclareSize writes.
    const std::uint32_t threeGiB = std::uint32_t(3) << 30;
    QList<QByteArray> tiny{"TarvinoPro.db"};
    // With the main database's name, the 10,000 names t0.db to t9999.db make 10,001 entries, far
    // over the limit the reason text states.
    for (int i = 0; i < 10000; ++i)
        tiny.append(QByteArray("t") + QByteArray::number(i) + QByteArray(".db"));
    const struct {
        const char *name;
        QList<QPair<QByteArray, QByteArray>> entries; // none: the 10,001 tiny entries
        std::uint32_t declared; // the size every entry claims; 0 keeps the true ones
        Status status;
        QString reason;
    } cases[] = {
        // A database's header and a size far beyond what this folder's databases could grow to.
        {"ThreeGiBDatabase",
         {{"TarvinoPro.db", database}},
         threeGiB,
         Status::TooLarge,
         QStringLiteral("μεγαλύτερα από όσα δέχεται η επαναφορά (αρχείο: TarvinoPro.db)")},
        {"ZerosWithinTheCap",
         {{"TarvinoPro.db", QByteArray(1 << 20, '\0')}},
         0,
         Status::Foreign,
         QStringLiteral("TarvinoPro.db: δεν είναι αρχείο Βάσης Δεδομένων")},
        {"TextNamedDb",
         {{"TarvinoPro.db", database}, {"notes.db", "shopping list"}},
         0,
         Status::Foreign,
         QStringLiteral("notes.db: δεν είναι αρχείο Βάσης Δεδομένων")},
        {"PagesShortOfTheSize",
         {{"TarvinoPro.db", database + QByteArray(4096, '\0')}},
         0,
         Status::Damaged,
         QStringLiteral("TarvinoPro.db: το μέγεθος του αρχείου")},
        {"TenThousandTinyEntries",
         {},
         0,
         Status::Refused,
         QStringLiteral("(αρχείο: 10001 αρχεία, ενώ η επαναφορά δέχεται έως 32")},
    };
    ChangeARow();
    const auto before = FolderBytes();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.entries.isEmpty())
            fixtures::WriteEmptyEntries(archivePath, tiny);
        else
            WriteRawArchive(archivePath, c.entries);
        // A nonzero size is written into the archive after it is built, so every entry claims that
        // size while its data stays the same.
        if (c.declared)
            fixtures::DeclareSize(archivePath, c.declared);
        int extracted = 0;
        // The callback counts every step the run reports and lets it go on; a refusal made from
        // the headers and the entry list alone comes before the first step, so the count must stay
        // 0.
        const tool::RestoreOutcome outcome =
            tool::RestoreArchive(Request(), [&](const tool::RestoreStep &) {
                ++extracted;
                return true;
            });

        EXPECT_EQ(outcome.status, c.status) << outcome.detail.toStdString();
        const QString reason = tool::RestoreFailureReason(outcome, false);
        EXPECT_TRUE(reason.contains(c.reason)) << reason.toStdString();
        EXPECT_EQ(extracted, 0);
        EXPECT_EQ(FolderBytes(), before);
    }
}

// A workstation row marked in use refuses the restore, naming it; the supervisor's code clears
// a row that a crashed copy left, and the restore then goes on.
TEST_F(RestoreTest, WorkstationsMarkedInUseRefuseTheRestoreUntilCleared)
{
    // The backup is taken before the station row is added, so the archive has no station marked in
    // use.
    const auto backedUp = Backup();
    {
        db::Database database = db::Database::Open(data.databasePath());
        database.Execute(QStringLiteral("UPDATE Companies SET Company = 'Βήτα' WHERE Id = 1"));
        // Used -1 with previous user 1 marks station 2 as in use, as a copy that crashed would
        // leave it.
        database.Execute(QStringLiteral(
            "INSERT INTO Stations (Id, Code, Description, Used, PreviousUser) VALUES "
            "(2, 2, 'Λογιστήριο', -1, 1)"));
    }
    const auto marked = FolderBytes();

    // Called directly, the restore refuses with the station in the detail and leaves the folder as
    // it was.
    const tool::RestoreOutcome refused = tool::RestoreArchive(Request());
    EXPECT_EQ(refused.status, tool::RestoreOutcome::Status::StationsInUse);
    EXPECT_EQ(refused.detail, QStringLiteral("2 - Λογιστήριο (Supervisor)"));
    EXPECT_EQ(FolderBytes(), marked);

    // The question built from that detail is the third box the window shows below.
    const QString question =
        tool::StationsInUseQuestion(refused.detail, QStringLiteral("TarvinoPro"), false);
    EXPECT_TRUE(question.contains(QStringLiteral("σταθμούς εργασίας:\n2 - Λογιστήριο")));
    auto window = Window();
    // Makes a dialog driver that types the given code into txtCode and accepts, standing for the
    // user entering a code in the supervisor code dialog.
    const auto typeCode = [](const QString &code) {
        return [code](QDialog &dialog) {
            dialog.findChild<QLineEdit *>(QStringLiteral("txtCode"))->setText(code);
            return int(QDialog::Accepted);
        };
    };
    // Declined, then a wrong code: nothing changes.
    answers.Answer(Answer::Yes);
    answers.Answer(Answer::Ok);
    answers.Answer(Answer::No);
    Start(window.get());
    EXPECT_EQ(Texts(), (std::vector<QString>{kStart, Prompt(archivePath), question, kFailed}));
    EXPECT_EQ(answers.messages()[2].icon, MessageIcon::Critical);
    answers.Clear();
    answers.Answer(Answer::Yes);
    answers.Answer(Answer::Ok);
    answers.Answer(Answer::Yes);
    // After Yes to the question, the code dialog gets a code that is not the supervisor's; the run
    // ends with a wrong-code box and the failure, and the marked row stays.
    answers.Drive(typeCode(QStringLiteral("4712")));
    Start(window.get());
    EXPECT_EQ(Texts(), (std::vector<QString>{kStart, Prompt(archivePath), question,
                                             QStringLiteral("Λανθασμένος κωδικός"), kFailed}));
    EXPECT_EQ(FolderBytes(), marked);

    // The supervisor's code clears the row and the restore is done.
    answers.Clear();
    answers.Answer(Answer::Yes);
    answers.Answer(Answer::Ok);
    answers.Answer(Answer::Yes);
    // With the supervisor's code the row is cleared and the restore runs to the end; the code
    // dialog is the only dialog opened.
    answers.Drive(typeCode(fixtures::kSupervisorCode));
    Start(window.get());
    EXPECT_EQ(Texts(), (std::vector<QString>{kStart, Prompt(archivePath), question, kDone}));
    EXPECT_EQ(answers.dialogs(), std::vector<QString>{QStringLiteral("frmSupervisorCode")});
    // The folder now equals the backup, which was taken before the station row existed.
    EXPECT_EQ(FolderBytes(), backedUp);
}

// A lock the restore cannot have for a reason other than the payroll program's hold (something
// else in its place, a lock file this account may only read, which gives no lone hold) is told
// with the lock named and why, never as the program open; nothing is swapped.
TEST_F(RestoreTest, ALockThatCannotBeHadIsToldWithItsReason)
{
    // An archive is needed so that the run gets as far as taking the locks.
    Backup();
    ChangeARow();
    const auto before = FolderBytes();
    // The two locks a restore takes: the payroll program's single-copy lock and the database
    // folder's lock.
    const QString payrollLock = shell::SingleCopyLock(locks.path()).lock().path();
    const QString folderLock = shell::FolderLockPath(data.databaseFolder());
    const struct {
        const char *name;
        QString lock;
        fixtures::LockPlaceKind kind;
        QString reason;
    } cases[] = {
        {"PayrollLockFolder", payrollLock, fixtures::LockPlaceKind::Folder,
         QStringLiteral("δεν είναι αρχείο")},
        {"FolderLockFifo", folderLock, fixtures::LockPlaceKind::Fifo,
         QStringLiteral("δεν είναι αρχείο")},
        {"FolderLockReadOnly", folderLock, fixtures::LockPlaceKind::ReadOnlyFile,
         QStringLiteral("δεν έχει δικαίωμα")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The lock file is removed so that LockPlace can put a folder, a fifo or a read-only file
        // in its place.
        QFile::remove(c.lock);
        fixtures::LockPlace place(c.kind, c.lock);
        answers.Clear();
        auto window = Window();
        QString skipped;
        const auto run = [&] {
            Start(window.get());
            return QString();
        };
        // Run does the restore while the place is set up; when it reports that it could not set
        // the place up, the test is skipped with the reason it gave.
        if (!place.Run(run, &skipped))
            GTEST_SKIP() << skipped.toStdString();

        const std::vector<QString> texts = Texts();
        ASSERT_EQ(texts.size(), 3u) << answers.Transcript().toStdString();
        EXPECT_EQ(texts[0], kStart);
        EXPECT_EQ(texts[1], Prompt(archivePath));
        // The failure names the lock file on a line of its own before the cause, so a lock that
        // cannot be had is never told as the program being open.
        EXPECT_TRUE(texts[2].startsWith(kFailed +
                                        QStringLiteral("\nΑδυναμία κλειδώματος στο "
                                                       "αρχείο: ") +
                                        c.lock + u'\n'))
            << texts[2].toStdString();
        EXPECT_TRUE(texts[2].contains(c.reason)) << texts[2].toStdString();
        // A plain open of a fifo for reading blocks until a writer opens it, so the restore must
        // find the fifo unfit without opening it.
        EXPECT_FALSE(place.FifoOpened());
        EXPECT_EQ(FolderBytes(), before);
    }
}

TEST_F(RestoreTest, NothingIsSwappedWhileTheProgramHoldsTheDatabase)
{
    Backup();
    ChangeARow();
    const auto before = FolderBytes();
    const struct {
        const char *name;
        bool readerHolds;
        bool payrollRunsHere;
        bool payrollRunsElsewhere; // idle, holding nothing but the folder's lock
    } cases[] = {{"AnotherConnectionReads", true, false, false},
                 {"PayrollProgramRunsHere", false, true, false},
                 {"PayrollProgramRunsElsewhere", false, false, true}};
    for (const auto &c : cases) {
        // Declared inside the loop, like the reader and the payroll lock below, so each case's
        // holders end with its iteration.
        files::FileLock elsewhere(shell::FolderLockPath(data.databaseFolder()));
        if (c.payrollRunsElsewhere) {
            // A shared hold on the folder's lock stands for the payroll program running elsewhere
            // on this folder.
            ASSERT_TRUE(elsewhere.TryShare());
        }
        // Another connection reads, on a thread of its own.
        std::optional<fixtures::HeldElsewhere> holding;
        // BEGIN then a SELECT leaves a read transaction open on the other thread for as long as
        // holding lives.
        if (c.readerHolds)
            holding.emplace(data.databasePath(), QStringList{QStringLiteral("BEGIN"),
                                                             QStringLiteral("SELECT count(*) FROM "
                                                                            "System")});
        shell::SingleCopyLock payroll(locks.path());
        if (c.payrollRunsHere) {
            // Taking the single-copy lock in the fixture's lock folder stands for the payroll
            // program running here.
            ASSERT_TRUE(payroll.Acquire());
        }
        answers.Clear();
        auto window = Window();

        Start(window.get());

        // Each way of holding gives the in-use box and then the failure, and nothing is swapped.
        EXPECT_EQ(Texts(), (std::vector<QString>{kStart, Prompt(archivePath), kInUse, kFailed}))
            << c.name;
        EXPECT_EQ(FolderBytes(), before) << c.name;
    }
}

TEST_F(RestoreTest, NoArchiveAndCancelChangeNothing)
{
    const auto before = FolderBytes();
    auto window = Window();
    // Before any backup the volume has no archive, so the run stops after the prompt with the
    // not-found box and the failure.
    Start(window.get());
    EXPECT_EQ(Texts(),
              (std::vector<QString>{
                  kStart, Prompt(archivePath),
                  QStringLiteral("Αδυναμία Επαναφοράς Αντιγράφων Ασφαλείας!\n\nΑδυναμία "
                                 "εύρεσης του αρχείου ") +
                      archivePath + QStringLiteral(" στα περιεχόμενα του μαγνητικού μέσου"),
                  kFailed}));

    Backup();
    ChangeARow();
    const auto changed = FolderBytes();
    answers.Clear();
    // Yes to start, then Cancel at the prompt: the run ends with no further box and the folder
    // untouched.
    answers.Answer(Answer::Yes);
    answers.Answer(Answer::Cancel);
    Start(window.get());
    EXPECT_EQ(Texts(), (std::vector<QString>{kStart, Prompt(archivePath)}));
    EXPECT_EQ(FolderBytes(), changed);

    answers.Clear();
    // No to the start question ends the run at its first box.
    answers.Answer(Answer::No);
    Start(window.get());
    EXPECT_EQ(Texts(), std::vector<QString>{kStart});
    EXPECT_EQ(FolderBytes(), changed);
    // Shows that the backup and the change took, so the Cancel and No runs had a real archive and
    // a folder a restore would have changed.
    EXPECT_NE(changed, before);
}

TEST_F(RestoreTest, AStoppedRestoreChangesNothing)
{
    Backup();
    ChangeARow();
    const auto changed = FolderBytes();
    auto window = Window();
    // The click below is made only while this button is enabled.
    auto *stop = Find<QPushButton>(window.get(), QStringLiteral("cmdStop"));
    // The click arrives while the run lets the window handle its events: after the boxes before
    // it, each of which runs the event loop inside itself.
    answers.WhileShown([stop](const shell::Message &) {
        // A zero-delay timer moves the click out of the message callback to the next turn of the
        // event loop, and the click is dropped if the button is disabled by then.
        QTimer::singleShot(0, stop, [stop] {
            if (stop->isEnabled())
                stop->click();
        });
    });

    Start(window.get());

    ASSERT_EQ(answers.messages().size(), 3u);
    // The stop is told after the failure text, along with the files being unchanged.
    EXPECT_EQ(answers.messages()[2].text,
              kFailed + QStringLiteral("\nΗ διαδικασία διακόπηκε από τον χρήστη. Τα αρχεία δεν "
                                       "άλλαξαν."));
    EXPECT_EQ(FolderBytes(), changed);
}

// The parameter is the number of the rename call that fails.
class FailedRenameTest : public RestoreTest, public ::testing::WithParamInterface<int> {};

TEST_P(FailedRenameTest, PutsTheEarlierFilesBack)
{
    Backup();
    ChangeARow();
    const auto changed = FolderBytes();
    tool::RestoreRequest request = Request();
    int calls = 0;
    // Counts rename calls and fails the one numbered by the parameter with an error text, passing
    // every other call to the real rename.
    request.rename = [&calls](const QString &from, const QString &to, QString *error) {
        if (++calls == GetParam()) {
            *error = QStringLiteral("Input/output error");
            return false;
        }
        return tool::RenameFile(from, to, error);
    };

    const tool::RestoreOutcome outcome = tool::RestoreArchive(request);

    // The failed rename's error becomes the detail, and the folder is back as it was before the
    // run, so renames done before the failing one were undone.
    EXPECT_EQ(outcome.status, tool::RestoreOutcome::Status::Failed);
    EXPECT_EQ(outcome.detail, QStringLiteral("Input/output error"));
    EXPECT_EQ(FolderBytes(), changed);
}

// Fails the first, second, third and fourth rename in turn.
INSTANTIATE_TEST_SUITE_P(EachRename, FailedRenameTest, ::testing::Values(1, 2, 3, 4));

TEST_F(RestoreTest, AFolderThatIsNotThereYetIsMade)
{
    const auto backedUp = Backup();
    tool::RestoreRequest request = Request();
    // A folder whose parent folders do not exist yet.
    request.databaseFolder = volumes.Path(QStringLiteral("new-machine/data"));

    EXPECT_EQ(tool::RestoreArchive(request).status, tool::RestoreOutcome::Status::Done);

    for (const auto &[name, bytes] : backedUp)
        EXPECT_EQ(FileBytes(QDir(request.databaseFolder).filePath(name)), bytes);
    // After the restore the new folder holds the folder's lock file and the two databases, and
    // nothing else.
    EXPECT_EQ(fixtures::FilesIn(request.databaseFolder),
              QStringList({shell::kFolderLockName, QStringLiteral("RPTs.db"),
                           QStringLiteral("TarvinoPro.db")}));
}

// Whatever the umask, a restore into a new folder leaves it and its files as the first run and
// the creation make them: the folder the owner's, the databases the owner's and the group's.
TEST_F(RestoreTest, ARestoredFolderAndItsFilesTakeTheCreationsModes)
{
    Backup();
    tool::RestoreRequest request = Request();
    request.databaseFolder = volumes.Path(QStringLiteral("new-machine/data"));
    // Under a umask of 022 a plain creation of a 0660 file would give 0640, so running under it
    // shows the modes below come out regardless; the old umask is put back after the run.
    const mode_t umaskBefore = ::umask(022);
    const tool::RestoreOutcome outcome = tool::RestoreArchive(request);
    ::umask(umaskBefore);
    ASSERT_EQ(outcome.status, tool::RestoreOutcome::Status::Done) << outcome.detail.toStdString();

    const auto mode = [](const QString &path) {
        struct stat info = {};
        EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
        // Keeps the permission bits and the setuid, setgid and sticky bits, and drops the
        // file-type bits that st_mode also holds.
        return info.st_mode & 07777;
    };
    EXPECT_EQ(mode(request.databaseFolder), 0700u);
    for (const QString &name : {QStringLiteral("TarvinoPro.db"), QStringLiteral("RPTs.db")})
        EXPECT_EQ(mode(QDir(request.databaseFolder).filePath(name)), 0660u) << name.toStdString();
}

TEST(DatedSearch, TheLatestDateInTheNameWins)
{
    // Date2YyMmDd reads dates in the current regional format, so Greek is set first for
    // day/month/year.
    regional::SetCurrent(regional::Greek());
    const struct {
        const char *text;
        const char *key;
    } dates[] = {{"05/03/2013", "20130305"},
                 {"5/3/2013", "20130305"},
                 {"01/01/1850", "19000101"},
                 {"TarvinoPro", ""},
                 {"31/02/2013", ""}};
    // One-digit and two-digit fields give the same key, and 1850 comes out as the first of January
    // 1900; text that is not a date, and 31 February, which does not exist, give an empty key.
    for (const auto &d : dates)
        EXPECT_EQ(tool::Date2YyMmDd(QString::fromUtf8(d.text)), QString::fromUtf8(d.key)) << d.text;

    fixtures::Volumes volumes;
    const files::Volume disk = volumes.Add(QStringLiteral("disk"), files::VolumeKind::Fixed);
    tool::RestoreJob job;
    job.databaseName = QStringLiteral("TarvinoPro.db");
    job.userFolder = QStringLiteral("Backups/");
    job.allTpf = true;
    const QDir folder(QDir(disk.path).filePath(QStringLiteral("Backups")));
    // The Backups folder is not made yet, so no archive is found.
    EXPECT_TRUE(tool::FindArchive(disk, job).isEmpty());

    folder.mkpath(QStringLiteral("."));
    // Two dated archives, one undated archive named after the database, and two files that are not
    // archives.
    for (const char *name : {"12-11-2012 TarvinoPro.tpf", "05-03-2013 TarvinoPro.tpf", "notes.txt",
                             "TarvinoPro.tpf", "01-01-2013.zip"}) {
        QFile file(folder.filePath(QString::fromUtf8(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // With allTpf the latest date in the name wins: 05-03-2013, the fifth of March 2013, beats
    // 12-11-2012, the twelfth of November 2012, although its day is smaller.
    EXPECT_EQ(tool::FindArchive(disk, job),
              folder.filePath(QStringLiteral("05-03-2013 TarvinoPro.tpf")));

    job.allTpf = false;
    // Without allTpf the archive named after the database with the .tpf extension is found
    // instead.
    EXPECT_EQ(tool::FindArchive(disk, job), folder.filePath(QStringLiteral("TarvinoPro.tpf")));
}

TEST_F(RestoreTest, EnglishTextsAndNoVolume)
{
    auto window = Window(true);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("TarvinoPro Restore database "));
    EXPECT_EQ(Find<QPushButton>(window.get(), QStringLiteral("cmdStart"))->text(),
              QStringLiteral("Continue"));
    // Index -1 leaves no volume selected, so start stops at its first box, which asks for a
    // medium.
    Find<QComboBox>(window.get(), QStringLiteral("cmbRemovableDrives"))->setCurrentIndex(-1);
    Start(window.get());
    EXPECT_EQ(Texts(), std::vector<QString>{QStringLiteral("Please select media storage!")});
    // The box takes the window's title.
    EXPECT_EQ(answers.messages()[0].title, window->windowTitle());
}

TEST_F(RestoreTest, TheMenuOpensTheRestoreWindowWithItsJob)
{
    // Builds the menu with the removable volume as its one volume.
    Menu({stick});
    QString title;
    // The driver records the title and closes the window at once, so only the opening of the
    // restore window with its job is checked.
    answers.Drive([&title](QDialog &restore) {
        title = restore.windowTitle();
        return int(QDialog::Rejected);
    });
    Run(QStringLiteral("opRestore"));
    EXPECT_EQ(answers.dialogs(), std::vector<QString>{QStringLiteral("frmRestore")});
    EXPECT_EQ(title, QStringLiteral("TarvinoPro Επαναφορά Αντιγράφων Ασφαλείας  "));

    // The backup window is driven to start and Yes answers its question, so the archive is written
    // at archivePath, where the restore window looks for it.
    answers.Drive([](QDialog &backup) {
        backup.findChild<QPushButton *>(QStringLiteral("cmdStart"))->click();
        return int(QDialog::Rejected);
    });
    answers.Answer(Answer::Yes);
    Run(QStringLiteral("opBackup"));
    EXPECT_EQ(answers.dialogs().back(), QStringLiteral("frmBackup"));
    EXPECT_TRUE(QFileInfo::exists(archivePath));
}

TEST_F(RestoreTest, ScreenshotOfTheRestoreWindow)
{
    // A fixed volume with a large size beside the removable one fills the window's drive list for
    // the picture.
    auto window = Window(false, {stick,
                                 {QStringLiteral("/home/clerk"), QString(),
                                  files::VolumeKind::Fixed, 500000000000}});
    // GrabWindow returns false when no screenshot folder is set, and the test is then skipped.
    if (!fixtures::GrabWindow(window.get(), QStringLiteral("frmRestore")))
        GTEST_SKIP() << "RAVELT_SCREENSHOT_DIR not set";
}

} // namespace
