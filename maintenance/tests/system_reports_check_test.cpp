/*
 * Tests the report re-creation window, the data check window and the main window's entries for
 * them. For re-creation, the fixture copies the two master files into a temporary program folder
 * and trims them. It also adds a user's own catalogue row and definition, so a run's effect shows
 * in small counts. The reports window is opened inside the main window over that folder. For the
 * data check, the fixture adds one employee with a contract, and AddPay adds pays with their
 * lines. The check window is then driven option by option with answers queued, and rows are
 * counted afterwards.
 */
#include "maintenance/system_check_window.h"
#include "maintenance/system_reports_window.h"
#include "schema/tables/files.h"
#include "system_fixture.h"

#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>

namespace {

using shell::Answer;

// Caption of the reports window, expected as the title of its boxes.
const QString kReportsCaption = QStringLiteral("Επαναπροσδιορισμός Εκτυπώσεων Συστήματος");
// Caption of the check window, expected on its success box and as its dialog title.
const QString kCheckCaption = QStringLiteral("Έλεγχος Δεδομένων Συστήματος");

// --- Re-creation of the system reports ------------------------------------------------------

// A program folder of its own with small masters: three catalogue rows, four definitions.
class SystemReportsWindowTest : public systemtest::SystemWindowsTest {
protected:
    void SetUp() override
    {
        SystemWindowsTest::SetUp();
        // The temporary program folder must exist before the masters are copied into it.
        ASSERT_TRUE(program.isValid());
        for (const QString &name :
             {schema::files::kMasterReportCatalogue, schema::files::kMasterReportDefinitions}) {
            ASSERT_TRUE(QFile::copy(QDir(data.programFolder()).filePath(name), Master(name)));
            // Owner read and write on each copy, since the setup edits them next and a later test
            // renames them.
            QFile::setPermissions(Master(name), QFile::ReadOwner | QFile::WriteOwner);
        }
        // Keeps only the catalogue rows with Id 1 to 3.
        db::Database::Open(Master(schema::files::kMasterReportCatalogue))
            .Execute(QStringLiteral("DELETE FROM Scripts WHERE Id > 3"));
        db::Database::Open(Master(schema::files::kMasterReportDefinitions))
            .Execute(QStringLiteral(
                "INSERT INTO RS (id, RptKey, Title, Status, Def, OwnerId, ModDate, Type) VALUES "
                "(1, 'rTB100', 'Α', 1, 'a', 0, '2024-01-02', 1), "
                "(2, 'rTB504', 'Β', 1, 'b', 0, '2024-01-02', 1), "
                "(3, 'rTB710', 'Γ', 1, 'c', 0, '2024-01-02', 1), "
                "(4, 'rTR200', 'Δ', 1, 'd', 0, '2024-01-02', 1)"));
        // A user's own set-up, which a re-creation takes away.
        db::Database::Open(QDir(data.databaseFolder()).filePath(schema::files::kReportDefinitions))
            .Execute(QStringLiteral("INSERT INTO RS (id, RptKey, Title, OwnerId, Def) VALUES "
                                    "(9, 'rTB100', 'Δική μου', 1, 'x')"));
        // A catalogue row with ScriptSystem 0, which a run must keep beside the master's system
        // rows.
        db().Execute(QStringLiteral("INSERT INTO Scripts (ScriptObject, ScriptMenu, ScriptNo, "
                                    "ScriptSystem, ScriptTitle) VALUES ('Teachers', 1, 70, 0, "
                                    "'Του χρήστη')"));
    }

    // Path of a master file inside the temporary program folder.
    QString Master(const QString &name) const { return QDir(program.path()).filePath(name); }

    QWidget *OpenReports()
    {
        // The main window takes its side databases from the temporary folder, so a run reads the
        // trimmed masters.
        OpenMain(program.path());
        QWidget *window = mdi->OpenWindow(QStringLiteral("frmSystemReports"));
        EXPECT_NE(window, nullptr);
        Settle();
        return window;
    }
    bool ReportsOpen() { return mdi->ChildWindow(QStringLiteral("frmSystemReports")) != nullptr; }
    // Total rows, system rows and the highest Id joined by "/", so any row that is added, removed
    // or renumbered changes the string.
    QString Catalogue()
    {
        return db()
            .Scalar(QStringLiteral("SELECT count(*) || '/' || sum(ScriptSystem <> 0) || '/' || "
                                   "max(Id) FROM Scripts"))
            .toString();
    }
    // Rows in the data folder's report definitions; after a run this equals the master's four,
    // with the user's row 9 gone.
    int Definitions()
    {
        return int(db::Database::Open(
                       QDir(data.databaseFolder()).filePath(schema::files::kReportDefinitions))
                       .Scalar(QStringLiteral("SELECT count(*) FROM RS"))
                       .toInt());
    }

    QTemporaryDir program;
};

TEST_F(SystemReportsWindowTest, NoAtTheQuestionChangesNothing)
{
    const QString catalogue = Catalogue();
    QWidget *window = OpenReports();
    // The menu entry stays disabled while the window is open and is enabled again once it closes.
    QAction *entry = mdi->MenuEntry(QStringLiteral("mnuParamSystem_0"));
    EXPECT_FALSE(entry->isEnabled());
    answers.Answer(Answer::No);
    Click(window, QStringLiteral("cmdStart"));

    // Only the question box opens; after No the window stays open and the catalogue is as before.
    ASSERT_EQ(answers.messages().size(), 1u);
    EXPECT_EQ(answers.messages()[0].text,
              QStringLiteral("Έναρξη Εργασίας! Είσαστε σίγουροι;\n\nΠροσοχή: θα χαθούν οι "
                             "αποθηκευμένες ρυθμίσεις εκτύπωσης όλων των χρηστών."));
    EXPECT_EQ(answers.messages()[0].title, kReportsCaption);
    EXPECT_TRUE(ReportsOpen());
    EXPECT_EQ(Catalogue(), catalogue);

    Click(window, QStringLiteral("cmdExit"));
    EXPECT_FALSE(ReportsOpen());
    EXPECT_TRUE(entry->isEnabled());
}

TEST_F(SystemReportsWindowTest, ARunReplacesTheSystemReportsAndCloses)
{
    QWidget *window = OpenReports();
    answers.Answer(Answer::Yes);
    Click(window, QStringLiteral("cmdStart"));

    // The question, then the end box with no icon, after which the window has closed itself.
    ASSERT_EQ(answers.messages().size(), 2u) << Texts().toStdString();
    EXPECT_EQ(answers.messages()[1].text.toStdString(), "Τέλος Εργασίας!");
    EXPECT_EQ(answers.messages()[1].icon, shell::MessageIcon::None);
    EXPECT_FALSE(ReportsOpen());
    // Three system rows, as in the trimmed master, and one row with ScriptSystem 0.
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM Scripts WHERE ScriptSystem <> 0")), 3);
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM Scripts WHERE ScriptSystem = 0")), 1);
    // Four definitions, all from the master; the user's own row is gone.
    EXPECT_EQ(Definitions(), 4);
    EXPECT_TRUE(mdi->MenuEntry(QStringLiteral("mnuParamSystem_0"))->isEnabled());
}

TEST_F(SystemReportsWindowTest, MissingMastersShowTheirBoxesAndChangeNothing)
{
    // Each case removes one master. The catalogue's box has a title other than the window caption;
    // the definitions' box uses the caption.
    const struct {
        const char *file;
        QString title;
        QString textPart;
    } cases[] = {
        {"TReports.db", QStringLiteral("Είσοδος στο TarvinoPro"),
         QStringLiteral("Δεν βρέθηκε το αρχείο των Εκτυπώσεων TReports.db.")},
        {"RPTsReports.db", kReportsCaption,
         QStringLiteral("Σημειώθηκε σφάλμα στα αρχεία του συστήματος!")},
    };
    const QString catalogue = Catalogue();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        const QString path = Master(QString::fromLatin1(c.file));
        // Renamed with a "~" suffix and put back at the end of the pass, so the next case starts
        // with both masters.
        ASSERT_TRUE(QFile::rename(path, path + QStringLiteral("~")));
        QWidget *window = OpenReports();
        answers.Answer(Answer::Yes);
        Click(window, QStringLiteral("cmdStart"));

        ASSERT_EQ(answers.messages().size(), 2u) << Texts().toStdString();
        const shell::Message &box = answers.messages()[1];
        EXPECT_EQ(box.icon, shell::MessageIcon::Critical);
        EXPECT_EQ(box.title, c.title);
        EXPECT_TRUE(box.text.contains(c.textPart)) << box.text.toStdString();
        EXPECT_TRUE(box.text.contains(QStringLiteral("3024"))) << box.text.toStdString();
        // Only the catalogue's box names the program folder, in native separators.
        if (QString::fromLatin1(c.file) == schema::files::kMasterReportCatalogue) {
            EXPECT_TRUE(box.text.contains(QDir::toNativeSeparators(program.path())));
        }
        // After the failure the window is closed, the catalogue is unchanged, and the missing file
        // is not re-created.
        EXPECT_FALSE(ReportsOpen());
        EXPECT_EQ(Catalogue(), catalogue);
        EXPECT_FALSE(QFile::exists(path));
        ASSERT_TRUE(QFile::rename(path + QStringLiteral("~"), path));
        // Drops the main window so the next pass opens a fresh one.
        mdi.reset();
    }
}

TEST_F(SystemReportsWindowTest, Screenshot)
{
    // Skipped unless screenshots are wanted.
    if (!fixtures::GrabsWanted())
        GTEST_SKIP() << "RAVELT_SCREENSHOT_DIR not set";
    OpenReports();
    // The sub-window frame is grabbed, so the frame around the window is in the picture.
    QMdiSubWindow *frame = mdi->MdiArea()->activeSubWindow();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(fixtures::GrabWindow(frame, QStringLiteral("frmSystemReports")));
}

// --- Data check -----------------------------------------------------------------------------

class SystemCheckTest : public systemtest::SystemWindowsTest {
protected:
    void SetUp() override
    {
        SystemWindowsTest::SetUp();
        // One employee with one enabled contract; AddPay books pays against both ids.
        db().Execute(QStringLiteral("INSERT INTO TeachersMaster (SurName, Name) "
                                    "VALUES ('Παπαδοπούλου', 'Ελένη')"));
        person = db().LastInsertId();
        db().Execute(QStringLiteral("INSERT INTO Relations (Relation) VALUES ('ΙΚΑ')"));
        // LastInsertId is read while the argument list is built, before this insert runs, so it is
        // the relation's id.
        db().Execute(QStringLiteral("INSERT INTO TeachersRelations (MasterId, CompanyId, "
                                    "RelationId, StartDate, EnabledRelation) VALUES (?, 1, ?, "
                                    "'2020-01-01', -1)"),
                     {qint64(person), qint64(db().LastInsertId())});
        contract = db().LastInsertId();
        // The check window is built on its own, outside the main window, and shown so that later
        // checks on its visibility mean something.
        window =
            std::make_unique<maintenance::frmSystemCheck>(context, messages, data.programFolder());
        window->show();
    }

    // Adds a pay for the given term and month of 2024, with one TeachersPayIn line of 1000 and one
    // TeachersPayOut line of 160; sent is stored as -1, otherwise 0. In the tests below, a pay
    // whose term differs from its month is misplaced: AddPay(5, 6) is deleted while AddPay(6, 6)
    // stays.
    std::int64_t AddPay(int term, int month, bool sent = false)
    {
        db().Execute(QStringLiteral("INSERT INTO TeachersPay (PayMasterId, PayTeacherRelationId, "
                                    "PayTermId, PayAA, PayMonth, PayYear, PaySchools_ID, "
                                    "PayIsSendToFMY) VALUES (?, ?, ?, 1, ?, 2024, 0, ?)"),
                     {qint64(person), qint64(contract), term, month, sent ? -1 : 0});
        const std::int64_t pay = db().LastInsertId();
        db().Execute(QStringLiteral("INSERT INTO TeachersPayIn (TeachersPay_PayID, PayInAmnt) "
                                    "VALUES (?, 1000)"),
                     {qint64(pay)});
        db().Execute(QStringLiteral("INSERT INTO TeachersPayOut (TeachersPay_PayID, "
                                    "ClientPayOutAmnt) VALUES (?, 160)"),
                     {qint64(pay)});
        return pay;
    }
    // The pay row plus its in and out lines: 3 when intact, 0 when fully deleted; ?1 binds the one
    // id into all three counts.
    int RowsOfPay(std::int64_t pay)
    {
        return int(db().Scalar(QStringLiteral(
                                   "SELECT (SELECT count(*) FROM TeachersPay WHERE PayId = ?1) + "
                                   "(SELECT count(*) FROM TeachersPayIn WHERE TeachersPay_PayID "
                                   "= ?1) + (SELECT count(*) FROM TeachersPayOut WHERE "
                                   "TeachersPay_PayID = ?1)"),
                               {qint64(pay)})
                       .toInt());
    }
    // Clicks the radio button named Option1_N for option N.
    void Choose(int option)
    {
        Find<QRadioButton>(window.get(), QStringLiteral("Option1_%1").arg(option))->click();
    }
    std::vector<QString> Shown() const
    {
        std::vector<QString> texts;
        for (const shell::Message &message : answers.messages())
            texts.push_back(message.text);
        return texts;
    }

    std::int64_t person = 0;
    std::int64_t contract = 0;
    std::unique_ptr<maintenance::frmSystemCheck> window;
};

const QString kMisplacedCaption =
    QStringLiteral("Διαγραφή Μισθοδοσιών που βρίσκονται σε λανθασμένο μήνα ενημέρωσης");

TEST_F(SystemCheckTest, NothingChosenOrCancelRunsNothing)
{
    // OK with no option chosen shows nothing.
    const std::int64_t pay = AddPay(5, 6);
    Click(window.get(), QStringLiteral("OKButton"));
    EXPECT_TRUE(answers.messages().empty());

    Choose(1);
    EXPECT_EQ(Find<QLabel>(window.get(), QStringLiteral("lbInfo"))->text(),
              QStringLiteral("Θα διαγραφούν Όλες οι Μισθοδοσίες που από λάθος βρίσκονται σε άλλο "
                             "μήνα ενημέρωσης από αυτόν που θα έπρεπε."));
    // Cancel at the confirmation keeps all three rows and leaves the window open.
    answers.Answer(Answer::Cancel);
    Click(window.get(), QStringLiteral("OKButton"));
    ASSERT_EQ(answers.messages().size(), 1u);
    const shell::Message &confirm = answers.messages()[0];
    EXPECT_EQ(confirm.icon, shell::MessageIcon::None);
    EXPECT_EQ(confirm.buttons, shell::MessageButtons::OkCancel);
    EXPECT_EQ(confirm.title, kMisplacedCaption);
    EXPECT_TRUE(confirm.text.endsWith(
        QStringLiteral("\r\n\r\nΚάντε κλικ στο OK για να ξεκινήσει η διαδικασία")));
    EXPECT_EQ(RowsOfPay(pay), 3);
    EXPECT_TRUE(window->isVisible());
}

TEST_F(SystemCheckTest, MisplacedPaysAreDeletedButSentOnesReported)
{
    // One misplaced unsent pay, one misplaced pay already sent, and one correct pay.
    const std::int64_t misplaced = AddPay(5, 6);
    const std::int64_t sent = AddPay(2, 7, true);
    const std::int64_t correct = AddPay(6, 6);
    Choose(1);
    // Ok confirms the run; Yes answers the box that reports what was found.
    answers.Answer(Answer::Ok);
    answers.Answer(Answer::Yes);
    Click(window.get(), QStringLiteral("OKButton"));

    const std::vector<QString> texts = Shown();
    ASSERT_EQ(texts.size(), 3u) << Texts().toStdString();
    EXPECT_TRUE(texts[1].startsWith(QStringLiteral("Βρέθηκαν 1 λανθασμένες εγγραφές")));
    EXPECT_TRUE(texts[1].contains(QStringLiteral("\n\n1 λανθασμένες"))) << texts[1].toStdString();
    EXPECT_EQ(texts[2],
              kMisplacedCaption + QStringLiteral("\r\n\r\n Η διαδικασία ολοκληρώθηκε επιτυχώς!"));
    EXPECT_EQ(answers.messages()[2].title, kCheckCaption);
    EXPECT_EQ(answers.messages()[2].icon, shell::MessageIcon::Information);
    // Only the unsent misplaced pay is deleted; the sent one and the correct one keep all three
    // rows.
    EXPECT_EQ(RowsOfPay(misplaced), 0);
    EXPECT_EQ(RowsOfPay(sent), 3);
    EXPECT_EQ(RowsOfPay(correct), 3);

    // Again: nothing left to delete, and no success box.
    answers.Clear();
    // Deleting the sent pay's row leaves no misplaced pay, so the second run finds nothing.
    db().Execute(QStringLiteral("DELETE FROM TeachersPay WHERE PayId = ?"), {qint64(sent)});
    answers.Answer(Answer::Ok);
    Click(window.get(), QStringLiteral("OKButton"));
    // Only the confirmation and the nothing-found box appear, and the window stays open.
    EXPECT_EQ(Shown().size(), 2u);
    EXPECT_EQ(Shown().back(), QStringLiteral("Δεν Βρέθηκαν λανθασμένες εγγραφές Μισθοδοσίας"));
    EXPECT_TRUE(window->isVisible());
}

TEST_F(SystemCheckTest, AFailureMidDeletionRollsEverythingBack)
{
    const std::int64_t first = AddPay(5, 6);
    const std::int64_t second = AddPay(3, 4);
    // A temporary trigger that aborts every delete on TeachersPay, so the deletion fails partway.
    db().Execute(QStringLiteral("CREATE TEMP TRIGGER refuse_pay BEFORE DELETE ON main.TeachersPay "
                                "BEGIN SELECT RAISE(ABORT, 'κλειδωμένη'); END"));
    Choose(1);
    answers.Answer(Answer::Ok);
    answers.Answer(Answer::Yes);
    Click(window.get(), QStringLiteral("OKButton"));

    const std::vector<QString> texts = Shown();
    ASSERT_EQ(texts.size(), 3u) << Texts().toStdString();
    // The third box is the application error box.
    EXPECT_EQ(answers.messages()[2].title, QStringLiteral("Σφάλμα Εφαρμογής"));
    // The lines deleted before the failure are back.
    EXPECT_EQ(RowsOfPay(first), 3);
    EXPECT_EQ(RowsOfPay(second), 3);
    // No transaction is left open after the rollback.
    EXPECT_EQ(db().TransactionDepth(), 0);
}

TEST_F(SystemCheckTest, OptionsWithoutTheirSourceOrWithSuccessNameTheirOption)
{
    // Row counts of the three code tables joined by "/", used to show that no option changes them.
    const auto codes = [this] {
        return db()
            .Scalar(QStringLiteral("SELECT (SELECT count(*) FROM Osyk_Kad) || '/' || "
                                   "(SELECT count(*) FROM Osyk_Kpk) || '/' || "
                                   "(SELECT count(*) FROM Osyk_All)"))
            .toString();
    };
    const QString before = codes();
    const QString tempDb = QDir(data.programFolder()).filePath(schema::files::kTempDb);
    // Owner rights on the program folder, so the temp database can be renamed away and back.
    QFile::setPermissions(data.programFolder(),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // With the temp database gone, option 3 shows a box naming UpdateOSYKFromTempDB and leaves the
    // codes as they were.
    ASSERT_TRUE(QFile::rename(tempDb, tempDb + QStringLiteral("~")));
    Choose(3);
    answers.Answer(Answer::Ok);
    Click(window.get(), QStringLiteral("OKButton"));
    ASSERT_EQ(Shown().size(), 2u) << Texts().toStdString();
    EXPECT_TRUE(Shown()[1].contains(QStringLiteral("Θέση: UpdateOSYKFromTempDB")));
    EXPECT_EQ(codes(), before);
    // The failed run does not create the missing file.
    EXPECT_FALSE(QFile::exists(tempDb));
    ASSERT_TRUE(QFile::rename(tempDb + QStringLiteral("~"), tempDb));

    const struct {
        int option;
        const char *caption;
    } cases[] = {
        {0, "Έλεγχος \"Κρατήσεων που ισχύουν για τις Αμοιβές\""},
        {2, "Αρχικοποίηση Ενεργών/Ανενεργών Συμβάσεων Εργαζομένων"},
        {3, "Ενημέρωση Κωδικών ΟΣΥΚ από αρχείο tempDB."},
    };
    // With the source in place, each option's result box starts with its caption and a blank line,
    // and the codes stay as before.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.option);
        answers.Clear();
        Choose(c.option);
        answers.Answer(Answer::Ok);
        Click(window.get(), QStringLiteral("OKButton"));
        ASSERT_EQ(Shown().size(), 2u) << Texts().toStdString();
        EXPECT_TRUE(
            Shown()[1].startsWith(QString::fromUtf8(c.caption) + QStringLiteral("\r\n\r\n")));
    }
    EXPECT_EQ(codes(), before);
}

TEST_F(SystemCheckTest, Screenshot)
{
    if (!fixtures::GrabsWanted())
        GTEST_SKIP() << "RAVELT_SCREENSHOT_DIR not set";
    Choose(0);
    EXPECT_TRUE(fixtures::GrabWindow(window.get(), QStringLiteral("frmSystemCheck")));
}

// --- The main window's entries --------------------------------------------------------------

TEST_F(SystemReportsWindowTest, TheMainWindowsEntriesOpenTheSystemWindows)
{
    // Opened over the temporary program folder, as in the reports tests.
    OpenMain(program.path());
    const struct {
        const char *entry;
        const char *window;
    } children[] = {{"mnuParam_0", "frmSystem"}, {"mnuParamSystem_0", "frmSystemReports"}};
    // Each entry is disabled while its window is open and enabled again after that window closes.
    for (const auto &c : children) {
        SCOPED_TRACE(c.window);
        QAction *entry = mdi->MenuEntry(QString::fromLatin1(c.entry));
        ASSERT_TRUE(entry->isEnabled());
        entry->trigger();
        Settle();
        QWidget *window = mdi->ChildWindow(QString::fromLatin1(c.window));
        ASSERT_NE(window, nullptr);
        EXPECT_FALSE(entry->isEnabled());
        window->close();
        Settle();
        EXPECT_TRUE(entry->isEnabled());
    }
    QAction *check = mdi->MenuEntry(QStringLiteral("mnuParamSystem_1"));
    ASSERT_TRUE(check->isEnabled());
    QString title;
    // The check entry opens a dialog rather than a child window; the handler records its title and
    // rejects it.
    answers.Drive([&title](QDialog &dialog) {
        title = dialog.windowTitle();
        return int(QDialog::Rejected);
    });
    check->trigger();
    Settle();
    // Exactly one dialog opens, and it is the check window.
    EXPECT_EQ(answers.dialogs(), std::vector<QString>{QStringLiteral("frmSystemCheck")});
    EXPECT_EQ(title, kCheckCaption);
}

} // namespace
