/*
 * Drives the backup window through its start button, with every box's answer queued beforehand on
 * a recording answerer that also keeps each message shown. The fixture builds the window over a
 * fixed volume list and the data folder's database. Each test then checks the box texts and titles
 * in order, and what lies on the first volume afterwards. When a run fails, it also checks that
 * the earlier archive and the database files are unchanged. A table of cases covers volume kinds,
 * user folders and both languages; further tests cover the labels, a missing database, a vanished
 * volume, a size-limited write, a stopped run and the main window's exit path.
 */
#include "testing/files_fixture.h"
#include "testing/shell/shell_test_support.h"

#include "maintenance/backup_window.h"
#include "maintenance/maintenance_windows.h"
#include "platform/archive/archive.h"
#include "platform/files/run_folder.h"
#include "shell/context/working_context.h"
#include "shell/main_window.h"
#include "shell/messages/message_service.h"
#include "shell/program_files.h"
#include "testing/data_folder_fixture.h"
#include "testing/file_size_limit.h"
#include "testing/shell/mdi_fixture.h"
#include "testing/window_grab.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>

namespace {

using fixtures::FilesIn;
using shell::Answer;
using shell::MessageIcon;
using shelltest::FileBytes;
using shelltest::Find;

// The trailing space belongs to the title: it is compared exactly with the window title and with
// the title recorded when the exit path shows the window.
const QString kGreekTitle = QStringLiteral("TarvinoPro Δημιουργία Αντιγράφων Ασφαλείας ");
// Ends in a newline because the failure tests append the reason straight after it, so an expected
// failure box is kFailed plus the reason text.
const QString kFailed = QStringLiteral("Παρουσιάστηκαν σφάλματα κατά την Δημιουργία Αντιγράφων "
                                       "Ασφαλείας. Η διαδικασία δεν ολοκληρώθηκε!\n");
const QString kDone = QStringLiteral("Δημιουργία Αντιγράφων Ασφαλείας! Η διαδικασία "
                                     "ολοκληρώθηκε επιτυχώς!");
const QString kStart = QStringLiteral("Δημιουργία Αντιγράφων Ασφαλείας! Έναρξη διαδικασίας;");
// The archive's file name; it lies at the volume root unless a user folder places it lower down.
const QString kArchive = QStringLiteral("TarvinoPro.tpf");

// The request for the first medium of a removable volume.
QString FirstMedium(const files::Volume &volume)
{
    // The volume path is appended as is, so the expected text depends on the volume and can only
    // be built once that volume exists.
    return QStringLiteral("Τοποθετήστε το 1ο μαγνητικό μέσο με ετικέτα \"TarvinoPro\" στη "
                          "μονάδα ") +
           volume.path;
}

// Shared fixture: a data folder holding the database, the volumes, and a message service whose
// boxes the recording answerer answers and logs.
class BackupWindowTest : public ::testing::Test {
protected:
    // A window with the job both programs give it, over the volumes given.
    std::unique_ptr<maintenance::frmBackup>
    Window(std::vector<files::Volume> list, const QString &userFolder = {}, bool english = false)
    {
        // The callback returns a copy of the captured list on each call, so the window sees the
        // same volumes however often it asks, even after a test deletes a volume's folder.
        auto window = std::make_unique<maintenance::frmBackup>(messages, [list] { return list; });
        // Gives the job over the data folder's database file; the three empty arguments stay
        // default, and only the user folder and the language change between tests.
        window->pStartBackup(QStringLiteral("TarvinoPro"), data.databaseFolder(),
                             QStringLiteral("TarvinoPro.db"), QStringLiteral("TarvinoPro"), {}, {},
                             {}, userFolder, english);
        return window;
    }

    // Every check follows straight after this returns, so the whole run, boxes included, happens
    // inside the click.
    void Start(QWidget *window) { Find<QPushButton>(window, QStringLiteral("cmdStart"))->click(); }

    // Texts of the boxes shown so far, in the order they opened; answers.Clear() empties the
    // record between runs.
    std::vector<QString> Texts() const
    {
        std::vector<QString> texts;
        for (const shell::Message &message : answers.messages())
            texts.push_back(message.text);
        return texts;
    }

    // Maps each file name in the database folder to its bytes. Tests take it before a failing run
    // and compare it afterwards to show that no database file changed.
    std::map<QString, QByteArray> DatabaseBytes()
    {
        std::map<QString, QByteArray> bytes;
        for (const QString &name : FilesIn(data.databaseFolder()))
            bytes[name] = FileBytes(QDir(data.databaseFolder()).filePath(name));
        return bytes;
    }

    fixtures::DataFolder data;
    fixtures::Volumes volumes;
    // Declared before answers, which is built over it, so it is constructed first and destroyed
    // last.
    shell::MessageService messages;
    shell::RecordingAnswerer answers{messages};
};

// One row of the parameterised table: each kind gives one volume, in order, and the answers are
// queued before the start click.
struct WindowCase {
    const char *name;
    std::vector<files::VolumeKind> kinds;
    const char *userFolder;
    bool english;
    std::vector<Answer> answers;
    std::vector<QString> texts; // the boxes shown, in order
    const char *archive;        // where the archive lies below the first volume; "" none
};

class BackupWindowCases : public BackupWindowTest,
                          public ::testing::WithParamInterface<WindowCase> {};

TEST_P(BackupWindowCases, Run)
{
    const WindowCase &c = GetParam();
    std::vector<files::Volume> list;
    // Volumes are named v0, v1 and so on in the order of the kinds; an empty kinds list gives an
    // empty volume list.
    for (std::size_t i = 0; i < c.kinds.size(); ++i)
        list.push_back(volumes.Add(QStringLiteral("v%1").arg(i), c.kinds[i]));
    auto window = Window(list, QString::fromUtf8(c.userFolder), c.english);
    for (Answer answer : c.answers)
        answers.Answer(answer);

    Start(window.get());

    // The first-medium request holds the volume path, which is unknown when the table is written,
    // so the placeholder is swapped for the real text here.
    std::vector<QString> texts = c.texts;
    for (QString &text : texts)
        if (text == QLatin1String("<first medium>"))
            text = FirstMedium(list[0]);
    // On a mismatch the whole transcript is printed to show what was asked and answered.
    EXPECT_EQ(Texts(), texts) << answers.Transcript().toStdString();
    // Every box carries the window's own title, so English runs show English titles too.
    for (const shell::Message &message : answers.messages())
        EXPECT_EQ(message.title, window->windowTitle());
    // An empty archive string means no archive is expected, and then the first volume must hold no
    // file at all; with no volume there is nothing to check.
    if (*c.archive) {
        EXPECT_TRUE(QFileInfo(QDir(list[0].path).filePath(QString::fromUtf8(c.archive))).isFile());
    } else if (!list.empty()) {
        EXPECT_TRUE(FilesIn(list[0].path).isEmpty());
    }
    // After every case, whether it ends early or not, both buttons are enabled again.
    EXPECT_TRUE(Find<QPushButton>(window.get(), QStringLiteral("cmdStart"))->isEnabled());
    EXPECT_TRUE(Find<QPushButton>(window.get(), QStringLiteral("cmdExit"))->isEnabled());
}

// NoVolume shows only the storage prompt, with no question. A No at the start question ends the
// run there. A removable volume adds the first-medium request and gets the archive at its root,
// even though a user folder is given. A fixed volume trims the spaces around " Backups/daily/ "
// and makes that folder for the archive. A network volume in English goes straight from the
// question to the success box.
INSTANTIATE_TEST_SUITE_P(
    Cases, BackupWindowCases,
    ::testing::Values(
        WindowCase{"NoVolume",
                   {},
                   "",
                   false,
                   {},
                   {QStringLiteral("Παρακαλώ επιλέξτε Μονάδα Αποθήκευσης!")},
                   ""},
        WindowCase{"NoToTheStartQuestion",
                   {files::VolumeKind::Removable},
                   "",
                   false,
                   {Answer::No},
                   {kStart},
                   ""},
        WindowCase{"Removable",
                   {files::VolumeKind::Removable},
                   "Backups/",
                   false,
                   {Answer::Yes},
                   {kStart, QStringLiteral("<first medium>"), kDone},
                   "TarvinoPro.tpf"},
        WindowCase{"FixedMakesTheJobFolder",
                   {files::VolumeKind::Fixed},
                   " Backups/daily/ ",
                   false,
                   {Answer::Yes},
                   {kStart, kDone},
                   "Backups/daily/TarvinoPro.tpf"},
        WindowCase{"EnglishNoVolume",
                   {},
                   "",
                   true,
                   {},
                   {QStringLiteral("Please select Media storage!")},
                   ""},
        WindowCase{"English",
                   {files::VolumeKind::Network},
                   "",
                   true,
                   {Answer::Yes},
                   {QStringLiteral("Backup database?"),
                    QStringLiteral("Backup database! The operation was completed successfully!")},
                   "TarvinoPro.tpf"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(BackupWindowTest, TextsFollowTheLanguage)
{
    // One disk serves both languages; each pass builds a new window.
    const files::Volume disk = volumes.Add(QStringLiteral("disk"), files::VolumeKind::Fixed);
    for (const bool english : {false, true}) {
        auto window = Window({disk}, QStringLiteral("Backups/"), english);
        EXPECT_EQ(window->windowTitle(),
                  english ? QStringLiteral("TarvinoPro Backup database ") : kGreekTitle);
        EXPECT_EQ(Find<QLabel>(window.get(), QStringLiteral("lbWhichSchool"))->text(),
                  QStringLiteral("TarvinoPro"));
        EXPECT_EQ(Find<QLabel>(window.get(), QStringLiteral("lbMedia"))->text(),
                  english ? QStringLiteral("Media storage") : QStringLiteral("Μονάδα αποθήκευσης"));
        EXPECT_EQ(Find<QPushButton>(window.get(), QStringLiteral("cmdStart"))->text(),
                  english ? QStringLiteral("Continue") : QStringLiteral("Συνέχεια"));
        EXPECT_EQ(Find<QPushButton>(window.get(), QStringLiteral("cmdExit"))->text(),
                  english ? QStringLiteral("Close") : QStringLiteral("Κλείσιμο"));
        const QString help =
            Find<QPlainTextEdit>(window.get(), QStringLiteral("lbToolTip"))->toPlainText();
        // The help pane is filled only in Greek and stays empty in English.
        EXPECT_EQ(help.isEmpty(), english);
        if (!english) {
            EXPECT_TRUE(help.startsWith(QStringLiteral("Με την έννοια αντίγραφα ασφαλείας")));
            // The help text names the database file and the data folder, followed by a blank line.
            EXPECT_TRUE(help.contains(QStringLiteral("Το αρχείο αυτό είναι το TarvinoPro.db το "
                                                     "οποίο βρίσκεται στον κατάλογο: ") +
                                      data.databaseFolder() + QStringLiteral("\n\n")));
        }
        // In both languages the target path is the disk path joined with the user folder and the
        // archive name, e.g. the disk path, then "Backups/", then kArchive.
        EXPECT_EQ(Find<QLabel>(window.get(), QStringLiteral("lbUserPath"))->text(),
                  QDir(disk.path).filePath(QStringLiteral("Backups/TarvinoPro.tpf")));
    }
}

TEST_F(BackupWindowTest, AMissingMainDatabaseIsNamedAndNoArchiveIsMade)
{
    const files::Volume stick = volumes.Add(QStringLiteral("stick"), files::VolumeKind::Removable);
    // The connection is closed before the file is removed, so the removal does not depend on an
    // open handle.
    data.db().Close();
    ASSERT_TRUE(QFile::remove(data.databasePath()));
    auto window = Window({stick});
    answers.Answer(Answer::Yes);

    Start(window.get());

    // The medium is still requested first. Only then is the missing file reported, followed by the
    // general failure box, and nothing reaches the stick.
    const std::vector<QString> expected = {
        kStart, FirstMedium(stick),
        QStringLiteral("Αδυναμία Δημιουργίας Αντιγράφων Ασφαλείας!\n\nΑδυναμία εύρεσης του "
                       "αρχείου TarvinoPro.db στον κατάλογο ") +
            data.databaseFolder(),
        kFailed};
    EXPECT_EQ(Texts(), expected);
    EXPECT_TRUE(FilesIn(stick.path).isEmpty());
}

TEST_F(BackupWindowTest, AVolumeTakenOutSinceTheListWasFilledIsReported)
{
    files::Volume stick = volumes.Add(QStringLiteral("stick"), files::VolumeKind::Removable);
    auto window = Window({stick});
    // The folder is deleted after the window has read the list, so the window still offers a
    // volume that no longer exists.
    ASSERT_TRUE(QDir(stick.path).removeRecursively());
    answers.Answer(Answer::Yes);

    Start(window.get());

    // The start question, the first-medium request, then the failure box naming the volume path.
    ASSERT_EQ(answers.messages().size(), 3u);
    EXPECT_EQ(answers.messages()[1].text, FirstMedium(stick));
    EXPECT_EQ(answers.messages()[2].text,
              kFailed +
                  QStringLiteral("\nΔεν έχετε τοποθετήσει κανένα μαγνητικό μέσο στη μονάδα ") +
                  stick.path +
                  QStringLiteral("\n ή το μέσο που έχετε τοποθετήσει είναι χαλασμένο\n ή το μέσο "
                                 "που έχετε τοποθετήσει έχει προστασία εγγραφής!"));
    // The failed run does not re-create the missing folder.
    EXPECT_FALSE(QFileInfo::exists(stick.path));
}

TEST_F(BackupWindowTest, AWriteThatFailsAfterTheFirstEntryLeavesTheEarlierArchive)
{
    const files::Volume stick = volumes.Add(QStringLiteral("stick"), files::VolumeKind::Removable);
    const QString archivePath = QDir(stick.path).filePath(kArchive);
    auto window = Window({stick});
    answers.Answer(Answer::Yes);
    // A first full run makes a good archive to compare against.
    Start(window.get());
    ASSERT_EQ(Texts().back(), kDone);
    const std::vector<archive::Entry> entries = archive::Entries(archivePath);
    ASSERT_EQ(entries.size(), 2u);
    // The second entry must be larger than the 1024 bytes of slack given below, so the limit
    // admits the first entry but never the second.
    ASSERT_GT(entries[1].compressedSize, 2048u);
    const QByteArray earlier = FileBytes(archivePath);
    const auto databases = DatabaseBytes();
    // Clears the first run's boxes so the counts below cover only the second run.
    answers.Clear();

    answers.Answer(Answer::Yes);
    {
        // Room for the first entry and its header, not for the second one.
        fixtures::FileSizeLimit limit(30 + 7 + entries[0].compressedSize + 1024);
        // With a first entry of, say, 500 compressed bytes, the limit is 30 + 7 + 500 + 1024 =
        // 1561 bytes. The limit ends with the block, before the checks read any file.
        Start(window.get());
    }

    // The start question, the first-medium request, then the failure box.
    ASSERT_EQ(answers.messages().size(), 3u);
    const shell::Message &failed = answers.messages()[2];
    EXPECT_EQ(failed.icon, MessageIcon::Critical);
    // The archive is made in the run folder before it goes to the medium: that folder is named,
    // in Greek, and the medium is not blamed.
    EXPECT_TRUE(failed.text.startsWith(kFailed + QStringLiteral("Αδυναμία εγγραφής στον φάκελο ") +
                                       files::RunFoldersRoot() +
                                       QStringLiteral(" (απαιτούνται / διαθέσιμα: ")))
        << failed.text.toStdString();
    // The system's own error wording is not passed through to the box.
    EXPECT_FALSE(failed.text.contains(QStringLiteral("File too large")))
        << failed.text.toStdString();
    // The earlier archive is kept byte for byte, no partial file is left beside it, and the
    // database files are as before.
    EXPECT_EQ(FileBytes(archivePath), earlier);
    EXPECT_EQ(FilesIn(stick.path), QStringList{kArchive});
    EXPECT_EQ(DatabaseBytes(), databases);
}

TEST_F(BackupWindowTest, AStoppedRunLeavesTheEarlierArchive)
{
    const files::Volume stick = volumes.Add(QStringLiteral("stick"), files::VolumeKind::Removable);
    const QString archivePath = QDir(stick.path).filePath(kArchive);
    // An earlier archive with known bytes, which a stopped run must leave alone.
    QFile earlier(archivePath);
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.write("the archive of yesterday");
    earlier.close();
    auto window = Window({stick});
    answers.Answer(Answer::Yes);
    auto *stop = Find<QPushButton>(window.get(), QStringLiteral("cmdStop"));
    // The stop button is off before any run starts.
    EXPECT_FALSE(stop->isEnabled());
    // The click arrives while the run lets the window handle its events: after the boxes before
    // it, each of which runs the event loop inside itself.
    answers.WhileShown([stop](const shell::Message &) {
        // Posted with the button as context, so the call is dropped if the button is gone. The
        // enabled check makes the click happen only once the run has turned the button on.
        QTimer::singleShot(0, stop, [stop] {
            if (stop->isEnabled())
                stop->click();
        });
    });

    Start(window.get());

    // The start question, the first-medium request, then the failure box for a stopped run.
    ASSERT_EQ(answers.messages().size(), 3u);
    EXPECT_EQ(answers.messages()[2].text,
              kFailed + QStringLiteral("Η διαδικασία διακόπηκε από τον χρήστη."));
    // The earlier archive is untouched and no other file appears on the stick.
    EXPECT_EQ(FileBytes(archivePath), QByteArray("the archive of yesterday"));
    EXPECT_EQ(FilesIn(stick.path), QStringList{kArchive});
    // The run turns the stop button off again when it ends.
    EXPECT_FALSE(stop->isEnabled());
}

TEST_F(BackupWindowTest, ListsEveryVolumeGrab)
{
    // Three volumes, one of each kind, each with its own size; the combo must list all three.
    auto window = Window(
        {{QStringLiteral("/media/clerk/USB-STICK"), QString(), files::VolumeKind::Removable,
          8000000000},
         {QStringLiteral("/home/clerk"), QString(), files::VolumeKind::Fixed, 500000000000},
         {QStringLiteral("/mnt/server"), QString(), files::VolumeKind::Network, 2000000000000}});
    EXPECT_EQ(Find<QComboBox>(window.get(), QStringLiteral("cmbRemovableDrives"))->count(), 3);
    EXPECT_TRUE(fixtures::GrabIfWanted(window.get(), QStringLiteral("frmBackup")));
}

// The exit path of the main window with the windows the program registers.
using ExitTest = shelltest::MdiTest;

TEST_F(ExitTest, YesToTheBackupQuestionOpensTheBackupWindowWithTheProgramsJob)
{
    // This fixture has no volumes of its own, so the test keeps one.
    fixtures::Volumes volumes;
    const files::Volume stick = volumes.Add(QStringLiteral("stick"), files::VolumeKind::Removable);
    shell::WindowRegistry windows = shell::ShellWindows();
    // The backup window is registered over a callback that offers only the stick.
    maintenance::RegisterBackupWindow(windows,
                                      [stick] { return std::vector<files::Volume>{stick}; });
    ASSERT_TRUE(shell::SaveSettingString(QStringLiteral("\\TarvinoPro"),
                                         QStringLiteral("BackupOnExit"), QStringLiteral("0")));
    shell::frmMdi &window = Open(std::move(windows));
    window.Activate();

    answers.Answer(Answer::Yes); // "Είσαστε βέβαιοι;"
    // Drive handlers are used in the order the dialogs open. This one clicks cmdAction_1 on the
    // exit question; the next one runs the backup.
    answers.Drive([](QDialog &question) {
        question.findChild<QAbstractButton *>(QStringLiteral("cmdAction_1"))->click();
        return question.result();
    });
    QString title;
    answers.Answer(Answer::Yes); // the backup's start question
    // Start runs the whole backup inside the click, using the queued Yes; Exit then closes the
    // dialog so its result can be returned.
    answers.Drive([&title](QDialog &backup) {
        title = backup.windowTitle();
        backup.findChild<QPushButton *>(QStringLiteral("cmdStart"))->click();
        backup.findChild<QPushButton *>(QStringLiteral("cmdExit"))->click();
        return backup.result();
    });
    // Closing the main window starts the exit path that shows both dialogs.
    window.close();

    // Exactly two dialogs open: the message box, then the backup window.
    EXPECT_EQ(answers.dialogs(),
              (std::vector<QString>{QStringLiteral("frmMessage"), QStringLiteral("frmBackup")}));
    EXPECT_EQ(title, kGreekTitle);
    std::vector<QString> texts;
    for (const shell::Message &message : answers.messages())
        texts.push_back(message.text);
    EXPECT_EQ(texts, (std::vector<QString>{QStringLiteral("Είσαστε βέβαιοι;"), kStart,
                                           FirstMedium(stick), kDone}));
    // The archive made on the exit path has two entries, the second being the database file.
    const std::vector<archive::Entry> entries =
        archive::Entries(QDir(stick.path).filePath(kArchive));
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[1].name, QStringLiteral("TarvinoPro.db"));

    // The program's own registry, built from the maintenance registration, must hold the backup
    // window as modal.
    const shell::WindowRegistry program =
        shell::ProgramWindows({maintenance::RegisterMaintenanceWindows});
    EXPECT_TRUE(program.Contains(QStringLiteral("frmBackup")));
    EXPECT_EQ(program.Mode(QStringLiteral("frmBackup")), shell::WindowMode::Modal);
}

} // namespace
