/*
 * Tests of the maintenance menu's repair, compaction and locate commands, each driven through the
 * tooltest fixture: a test opens the menu, answers its boxes, runs an option by name, then checks
 * the recorded boxes, the files on disk and the menu's widgets. Repair cases harm the database
 * file at the page where a table or index starts, so the check meets either an index out of step,
 * which it mends, or a damaged table page, which it cannot. Locate tests point the machine
 * settings at a temporary folder and put back the previous base afterwards.
 */
#include "testing/held_elsewhere.h"
#include "tool_fixture.h"

#include "maintenance-tool/locate.h"
#include "platform/db/database.h"
#include "platform/settings/settings.h"

#include <QFile>
#include <QLabel>
#include <functional>

namespace {

using shell::MessageIcon;
using tooltest::Find;

// The title of the result boxes that report a failure or a warning; the confirmation box carries
// the application's name instead.
const QString kCaption = QStringLiteral("Tarvino Pro - Συντήρηση Βάσης Δεδομένων");

// A table with an index, small enough that each lies on one page of the file.
void AddNotes(const QString &path)
{
    db::Database database = db::Database::Open(path);
    // The recursive query counts i from 1 to 100 and printf pads it to four digits, giving
    // note-0001 to note-0100, the texts the damage callbacks search for.
    database.ExecuteScript(QStringLiteral(
        "CREATE TABLE Notes (Id INTEGER PRIMARY KEY, Text TEXT);"
        "CREATE INDEX NotesText ON Notes (Text);"
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100) "
        "INSERT INTO Notes (Text) SELECT printf('note-%04d', i) FROM n;"));
}

// Changes bytes on the page where `object` (a table or index) starts.
void DamagePage(const QString &path, const QString &object,
                const std::function<void(QByteArray &page)> &damage)
{
    // Read inside a scope so the database object is gone before the file is opened for raw
    // writing.
    qint64 pageSize = 0;
    qint64 root = 0;
    {
        db::Database database = db::Database::Open(path);
        pageSize = database.Scalar(QStringLiteral("PRAGMA page_size")).toInt();
        root = database
                   .Scalar(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = ?"),
                           {object})
                   .toInt();
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // A database file is a row of equal pages numbered from 1, so root page N starts at byte
    // (N-1)*pageSize; with 4096-byte pages, root 3 starts at 8192.
    ASSERT_TRUE(file.seek((root - 1) * pageSize));
    QByteArray page = file.read(pageSize);
    damage(page);
    ASSERT_TRUE(file.seek((root - 1) * pageSize));
    // The whole page goes back at the same offset, and the size check proves every byte of it was
    // written.
    ASSERT_EQ(file.write(page), pageSize);
}

// `name` becomes the test's suffix, `damage` is applied to the closed file, and `repaired` picks
// which result box and file state the test expects.
struct RepairCase {
    const char *name;
    std::function<void(const QString &path)> damage;
    bool repaired;
};

class RepairTest : public tooltest::ToolTest, public ::testing::WithParamInterface<RepairCase> {};

TEST_P(RepairTest, ChecksRebuildsTheIndexesAndReportsWhatRemains)
{
    // The fixture's connection is closed first so the bytes change under no open database.
    data.db().Close();
    GetParam().damage(data.databasePath());
    Menu();
    answers.Answer(shell::Answer::Yes);

    Run(QStringLiteral("opRebuild"));

    // Exactly two boxes, the confirmation and the result; the transcript is printed when the count
    // differs.
    ASSERT_EQ(answers.messages().size(), 2u) << answers.Transcript().toStdString();
    EXPECT_EQ(answers.messages()[0].text,
              QStringLiteral("Επισκευή Βάσης Δεδομένων! Είσαστε σίγουροι;"));
    EXPECT_EQ(answers.messages()[0].title, QStringLiteral("TarvinoPro"));
    const shell::Message &result = answers.messages()[1];
    if (GetParam().repaired) {
        EXPECT_EQ(result.text, QStringLiteral("Τέλος Διαδικασίας Επισκευής!"));
        EXPECT_EQ(result.icon, MessageIcon::Information);
        db::Database check = db::Database::Open(data.databasePath());
        EXPECT_EQ(check.IntegrityCheck(), QStringLiteral("ok"));
    } else {
        EXPECT_EQ(result.icon, MessageIcon::Critical);
        EXPECT_EQ(result.title, kCaption);
        EXPECT_TRUE(
            result.text.contains(QStringLiteral("Όνομα Αρχείου: Επισκευή Βάσης Δεδομένων")));
        EXPECT_TRUE(result.text.contains(QStringLiteral("Κάντε Επαναφορά Αντιγράφων Ασφαλείας")))
            << result.text.toStdString();
    }
    // Whatever the outcome, the menu is left showing the rebuild label with the wait label hidden.
    EXPECT_FALSE(Find<QLabel>(menu.get(), QStringLiteral("lbRebuild"))->isHidden());
    EXPECT_TRUE(Find<QLabel>(menu.get(), QStringLiteral("lbWait"))->isHidden());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RepairTest,
    ::testing::Values(RepairCase{"Sound", [](const QString &) {}, true},
                      RepairCase{"IndexOutOfStep",
                                 [](const QString &path) {
                                     AddNotes(path);
                                     DamagePage(path, QStringLiteral("NotesText"),
                                                [](QByteArray &page) {
                                                    // at+5 is the first digit after "note-", so the
                                                    // index entry becomes "note-X050" and no longer
                                                    // matches its row, harm that rebuilding the index
                                                    // can mend.
                                                    const qsizetype at = page.indexOf("note-0050");
                                                    ASSERT_GE(at, 0);
                                                    page[at + 5] = 'X';
                                                });
                                 },
                                 true},
                      RepairCase{"TablePageDamaged",
                                 [](const QString &path) {
                                     AddNotes(path);
                                     DamagePage(path, QStringLiteral("Notes"),
                                                [](QByteArray &page) {
                                                    // Twelve 0x7f bytes over the start of the table's
                                                    // root page, where its b-tree header lies, leave
                                                    // rows that no index rebuild brings back.
                                                    page.replace(0, 12, QByteArray(12, '\x7f'));
                                                });
                                 },
                                 false}),
    [](const auto &info) { return std::string(info.param.name); });

using CompactionTest = tooltest::ToolTest;

TEST_F(CompactionTest, RefusedWhileAnotherCopyHoldsTheDatabase)
{
    // The folder's byte count before, so a refused compaction can be shown to have written
    // nothing.
    const auto before = FolderBytes();
    Menu();
    answers.Answer(shell::Answer::Yes);
    {
        // Another copy reads, on a thread of its own.
        const fixtures::HeldElsewhere holding(
            data.databasePath(),
            QStringList{QStringLiteral("BEGIN"), QStringLiteral("SELECT count(*) FROM System")});
        // The command runs while the hold is active; the hold ends with the scope, before the
        // boxes are checked.
        Run(QStringLiteral("opPack"));
    }

    ASSERT_EQ(answers.messages().size(), 2u);
    EXPECT_EQ(answers.messages()[0].text,
              QStringLiteral("Συμπύκνωση Βάσης Δεδομένων! Είσαστε σίγουροι;"));
    // Another copy at work is no fault to report: a warning that says what to do.
    EXPECT_EQ(answers.messages()[1].icon, MessageIcon::Warning);
    EXPECT_EQ(answers.messages()[1].title, kCaption);
    EXPECT_EQ(answers.messages()[1].text,
              QStringLiteral("Η Βάση Δεδομένων χρησιμοποιείται από άλλο σταθμό εργασίας. "
                             "Κλείστε την εφαρμογή σε όλους τους σταθμούς και προσπαθήστε ξανά."));
    EXPECT_EQ(FolderBytes(), before);
}

TEST_F(CompactionTest, CompactsInPlaceAndLeavesNoTemporaryFile)
{
    // 2000 rows of 500-character text, about 1,000,000 bytes, then dropped, leave free pages that
    // compaction must give back, so the file has to shrink.
    data.db().ExecuteScript(QStringLiteral(
        "CREATE TABLE Junk (Text TEXT);"
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
        "INSERT INTO Junk SELECT printf('%0500d', i) FROM n;"));
    data.db().Execute(QStringLiteral("DROP TABLE Junk"));
    const qint64 size = QFileInfo(data.databasePath()).size();
    // The file list before, so any journal or temporary copy left by the compaction shows as a
    // difference.
    const QStringList files = fixtures::FilesIn(data.databaseFolder());
    Menu();
    answers.Answer(shell::Answer::Yes);

    Run(QStringLiteral("opPack"));

    EXPECT_EQ(Texts(),
              (std::vector<QString>{QStringLiteral("Συμπύκνωση Βάσης Δεδομένων! Είσαστε σίγουροι;"),
                                    QStringLiteral("Τέλος Διαδικασίας Συμπύκνωσης!")}));
    EXPECT_LT(QFileInfo(data.databasePath()).size(), size);
    EXPECT_EQ(data.db().IntegrityCheck(), QStringLiteral("ok"));
    EXPECT_EQ(fixtures::FilesIn(data.databaseFolder()), files);
}

// --- Locate ------------------------------------------------------------------------------------

class LocateTest : public tooltest::ToolTest {
protected:
    void SetUp() override
    {
        // The machine settings of this test in a folder of its own.
        const QString machine = settings::FilePath(settings::Scope::Machine);
        // The part before "/machine/" is the base folder; when that text is absent, indexOf gives
        // -1 and left(-1) keeps the whole path.
        previousBase_ = machine.left(machine.indexOf(QStringLiteral("/machine/")));
        settings::SetBaseFolder(store_.path());
    }
    void TearDown() override { settings::SetBaseFolder(previousBase_); }

    // `chosen` is the file the fixture's dialog returns, and the Yes is queued before the start
    // button, whose confirmation it answers.
    void Locate(const QString &file)
    {
        Menu();
        Run(QStringLiteral("opMapOld"));
        chosen = file;
        Find<QPushButton>(menu.get(), QStringLiteral("cmdMapOld"))->click();
        answers.Answer(shell::Answer::Yes);
        Find<QPushButton>(menu.get(), QStringLiteral("cmdStartMapOld"))->click();
    }

    QString Stored(const char *key) const
    {
        // "(none)" tells a key never written apart from one written empty.
        return settings::Text(settings::Scope::Machine, QString::fromLatin1(key),
                              QStringLiteral("(none)"));
    }

    // A fresh folder for each test, made the settings base in SetUp.
    QTemporaryDir store_;
    QString previousBase_;
};

TEST_F(LocateTest, WritesTheChosenFilesFolder)
{
    Locate(data.databasePath());

    ASSERT_EQ(answers.messages().size(), 2u);
    EXPECT_EQ(answers.messages()[1].text, QStringLiteral("Τέλος Εργασίας!"));
    EXPECT_EQ(answers.messages()[1].icon, MessageIcon::Warning);
    EXPECT_EQ(answers.messages()[1].title, kCaption);
    // Both keys receive the folder of the chosen file.
    EXPECT_EQ(Stored(tool::kDatabaseFolderKey), data.databaseFolder());
    EXPECT_EQ(Stored(tool::kReportsFolderKey), data.databaseFolder());
    // A successful locate enables the sspFirst control.
    EXPECT_TRUE(Find<QWidget>(menu.get(), QStringLiteral("sspFirst"))->isEnabled());
}

TEST_F(LocateTest, AFileThatIsNoDatabaseOfTheProgramIsRefused)
{
    // Three refusals: a text file named as the database, a real database with only a table T, and
    // a path that does not exist.
    QTemporaryDir other;
    const QString text = other.filePath(QStringLiteral("TarvinoPro.db"));
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("Λίστα μισθοδοσίας\n");
    file.close();
    const QString empty = other.filePath(QStringLiteral("Empty/TarvinoPro.db"));
    QDir().mkpath(QFileInfo(empty).absolutePath());
    db::Database::Open(empty, {.create = true}).Execute(QStringLiteral("CREATE TABLE T (A)"));

    for (const QString &path : {text, empty, other.filePath(QStringLiteral("none.db"))}) {
        // Cleared for each path so its own two boxes are counted; the stored keys must stay
        // unwritten across all three.
        answers.Clear();
        Locate(path);
        ASSERT_EQ(answers.messages().size(), 2u) << path.toStdString();
        EXPECT_EQ(answers.messages()[1].icon, MessageIcon::Critical);
        EXPECT_TRUE(answers.messages()[1].text.contains(QStringLiteral("Δεν έγινε καμία αλλαγή")));
        EXPECT_EQ(Stored(tool::kDatabaseFolderKey), QStringLiteral("(none)"));
        EXPECT_EQ(Stored(tool::kReportsFolderKey), QStringLiteral("(none)"));
    }
}

TEST_F(LocateTest, AStoreThatCannotBeWrittenIsReported)
{
    // The machine settings' folder is taken by a file.
    QFile blocker(store_.filePath(QStringLiteral("machine")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    Locate(data.databasePath());

    ASSERT_EQ(answers.messages().size(), 2u);
    EXPECT_EQ(answers.messages()[1].icon, MessageIcon::Critical);
    EXPECT_TRUE(answers.messages()[1].text.startsWith(
        QStringLiteral("Η θέση της Βάσης Δεδομένων δεν αποθηκεύτηκε")));
    // A failed store leaves the database folder key unwritten.
    EXPECT_EQ(Stored(tool::kDatabaseFolderKey), QStringLiteral("(none)"));
}

} // namespace
