/*
 * Drives the system-parameters window (frmSystem) through the MDI shell against a test database,
 * and checks what reaches the System and TeachersParameters tables, the session mail password and
 * the message boxes. The fixture opens the main window when needed, then opens frmSystem by name.
 * It reads back one column, or a joined snapshot of every column the window writes. Scripted
 * answers stand in for the clerk's replies to message boxes. The tests type into the window's
 * controls, click its buttons, then compare the database, the shell's menu and buttons, and the
 * messages shown.
 */
#include "mail/smtp_settings.h"
#include "maintenance/system_store.h"
#include "maintenance/system_window.h"
#include "platform/settings/settings.h"
#include "shell/controls/list_helpers.h"
#include "shell/messages/guard.h"
#include "system_fixture.h"
#include "testing/held_elsewhere.h"
#include "testing/keyring/secret_scan.h"
#include "testing/shell/shell_test_support.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

namespace {

using shell::Answer;

// Title every message box of the window is expected to carry, checked after the cancel question
// and after a failed save.
const QString kCaption = QStringLiteral("Παράμετροι Συστήματος");

class SystemWindowTest : public systemtest::SystemWindowsTest {
protected:
    // No keyring answers these tests: each starts with no password kept for the session.
    SystemWindowTest() { mail::ForgetSessionSmtpPassword(); }

    // Opens the main window first when no MDI shell exists yet, so any test may call this alone. A
    // null window fails the test without stopping it and is still returned. Settle lets the window
    // finish opening before the caller touches its controls.
    maintenance::frmSystem *OpenSystem()
    {
        if (!mdi)
            OpenMain();
        auto *window =
            qobject_cast<maintenance::frmSystem *>(mdi->OpenWindow(QStringLiteral("frmSystem")));
        EXPECT_NE(window, nullptr);
        Settle();
        return window;
    }
    // A window that is gone after cmdSave is how these tests tell that a save went through.
    bool SystemOpen() { return mdi->ChildWindow(QStringLiteral("frmSystem")) != nullptr; }
    QLineEdit *Box(QWidget *window, const QString &name) { return Find<QLineEdit>(window, name); }
    // NULL maps to the marker "<null>", so a NULL column can be told apart from an empty string.
    QString SystemText(const QString &column)
    {
        const db::Value value = db().Scalar(QStringLiteral("SELECT %1 FROM System").arg(column));
        return value.isNull() ? QStringLiteral("<null>") : value.toString();
    }
    // Everything the window writes, for comparing before and after.
    QString Stored()
    {
        // Joins every TeachersParameters row (fields by '/', rows by '|'), then '#', then the
        // System columns. quote() prints NULL as NULL and wraps text in quotes, so a NULL and an
        // empty value give different snapshots.
        return db()
            .Scalar(QStringLiteral(
                "SELECT (SELECT group_concat(Id || '/' || Speciality || '/' || Education || '/' "
                "|| Banks || '/' || TeachersFree, '|') FROM TeachersParameters) || '#' || "
                "(SELECT quote(ReceiptText) || quote(AccountantText) || CheckCoverPackCode || "
                "FMYIsGlobal || IncludeSuspend || quote(SMTPServer) || quote(SMTPServerPort) || "
                "quote(SMTPConnectTimeout) || quote(SMTPServerUsername) FROM System)"))
            .toString();
    }
    // Takes three letters for UserNew, UserEdit and UserDelete of user 1 on frmSystem. 't' becomes
    // -1 and any other letter 0, so "tft" gives -1, 0, -1; UserUse is always -1. The string needs
    // at least three characters.
    void GiveRights(const QString &rights)
    {
        const auto letter = [&](int i) { return rights[i] == QLatin1Char('t') ? -1 : 0; };
        db().Execute(QStringLiteral("INSERT INTO UsersAuthorities (Userid, UserObject, UserUse, "
                                    "UserNew, UserEdit, UserDelete) VALUES (1, 'frmSystem', -1, "
                                    "?, ?, ?)"),
                     {letter(0), letter(1), letter(2)});
    }
};

TEST_F(SystemWindowTest, SaveWithoutChangesWritesNothingAndCloses)
{
    OpenMain();
    QAction *entry = mdi->MenuEntry(QStringLiteral("mnuParam_0"));
    ASSERT_TRUE(entry->isEnabled());
    // Taken before the window opens, so a write made by merely opening it would also show as a
    // change.
    const QByteArray before = Checksum();
    maintenance::frmSystem *window = OpenSystem();
    EXPECT_FALSE(entry->isEnabled());
    EXPECT_EQ(context.ActiveFormName, QStringLiteral("frmSystem"));
    // The window's tab widget has five pages.
    EXPECT_EQ(Find<QTabWidget>(window, QStringLiteral("ssNewEdit"))->count(), 5);

    // Saving with nothing changed must close the window with no message and must hand the menu
    // entry back.
    Click(window, QStringLiteral("cmdSave"));

    EXPECT_FALSE(SystemOpen());
    EXPECT_TRUE(entry->isEnabled());
    EXPECT_TRUE(answers.messages().empty()) << Texts().toStdString();
    EXPECT_EQ(Checksum(), before);
}

TEST_F(SystemWindowTest, AChangedTimeOutAloneIsWrittenAndCancelAsksFirst)
{
    // Snapshot of every System column except SMTPConnectTimeout, to prove that only the changed
    // field is written.
    const auto others = [this] {
        return db()
            .Scalar(QStringLiteral(
                "SELECT quote(ReceiptText) || quote(AccountantText) || CheckCoverPackCode || "
                "FMYIsGlobal || IncludeSuspend || quote(SMTPServer) || quote(SMTPServerPort) || "
                "SMTPServerAuthenticate || quote(SMTPServerUsername) || quote(emailFrom) || "
                "quote(emailFromDisplayName) || quote(emailBcc) || emailSendCopies FROM System"))
            .toString();
    };
    // Gives the two texts stored values, so the final comparison covers values the window must
    // carry through untouched. The accountant string ends each of its seven fields with '#'.
    db().Execute(QStringLiteral("UPDATE System SET AccountantText = 'Α#Β#Οδός 1#094014201#Α "
                                "Αθηνών#Α#123#', ReceiptText = 'Απόδειξη'"));
    const QString before = others();
    maintenance::frmSystem *window = OpenSystem();
    Box(window, QStringLiteral("mhSMTPConnectionTimeout"))->setText(QStringLiteral("90"));

    // The clerk answers No to the cancel question, so the window stays open with the typed timeout
    // still in it.
    answers.Answer(Answer::No);
    Click(window, QStringLiteral("cmdExit"));
    ASSERT_TRUE(SystemOpen());
    ASSERT_EQ(answers.messages().size(), 1u);
    EXPECT_EQ(answers.messages()[0].title, kCaption);
    EXPECT_EQ(answers.messages()[0].text, QStringLiteral("Ακύρωση εγγραφής! Είσαστε σίγουροι;"));

    // The same window then saves the 90; the 60 TeachersParameters rows must still be there after
    // the write.
    Click(window, QStringLiteral("cmdSave"));
    EXPECT_FALSE(SystemOpen());
    EXPECT_EQ(SystemText(QStringLiteral("SMTPConnectTimeout")), QStringLiteral("90"));
    EXPECT_EQ(others().toStdString(), before.toStdString());
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM TeachersParameters")), 60);
}

TEST_F(SystemWindowTest, ListsAndAccountantAreStoredAsTheEmployeeCardReadsThem)
{
    maintenance::frmSystem *window = OpenSystem();
    auto *grid1 = Find<QTableView>(window, QStringLiteral("tdbg1"));
    auto *grid2 = Find<QTableView>(window, QStringLiteral("tdbg2"));
    // Both grids show the same 60 rows, one per TeachersParameters Id.
    ASSERT_EQ(grid1->model()->rowCount(), 60);
    ASSERT_EQ(grid2->model()->rowCount(), 60);
    ASSERT_TRUE(grid1->model()->setData(grid1->model()->index(0, 1), QStringLiteral("Φιλόλογος")));
    // The blanks around " Alpha " are trimmed on save, as checked at the end of the test.
    ASSERT_TRUE(grid1->model()->setData(grid1->model()->index(2, 3), QStringLiteral(" Alpha ")));
    // Bookmark 59 is the last of the 60 rows. The setters refuse bookmark 60 and column 2 of
    // tdbg2, and the getter gives an invalid QVariant past the end.
    EXPECT_TRUE(window->SetUsertdbg2(shell::MakeBookmark(59), 1, QStringLiteral("Πεδίο 60")));
    EXPECT_FALSE(window->SetUsertdbg1(shell::MakeBookmark(60), 1, QStringLiteral("x")));
    EXPECT_FALSE(window->SetUsertdbg2(shell::MakeBookmark(0), 2, QStringLiteral("x")));
    EXPECT_FALSE(window->GetUsertdbg1(shell::MakeBookmark(60), 1).isValid());
    // Seven accountant boxes, 0 to 6, with only the first two filled. Each field is written
    // followed by '#', so "A", "B" and five empties give "A#B######".
    Box(window, QStringLiteral("tbAccountantText_0"))->setText(QStringLiteral("A"));
    Box(window, QStringLiteral("tbAccountantText_1"))->setText(QStringLiteral("B"));
    for (int i = 2; i < 7; ++i)
        Box(window, QStringLiteral("tbAccountantText_%1").arg(i))->clear();
    // Unlike grid cells, the receipt text keeps its surrounding spaces and its newline as typed.
    Find<QPlainTextEdit>(window, QStringLiteral("tbReceiptText"))
        ->setPlainText(QStringLiteral("  Ευχαριστούμε\nγια τη συνεργασία  "));
    // Saving stores -1 for a ticked box and also updates context.SysFMYIsGlobal in the same click.
    Find<QCheckBox>(window, QStringLiteral("chkFMYIsGlobal"))->setChecked(true);

    Click(window, QStringLiteral("cmdSave"));
    ASSERT_FALSE(SystemOpen()) << Texts().toStdString();

    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM TeachersParameters")), 60);
    db::Recordset rows = db().Query(QStringLiteral(
        "SELECT Speciality, Education, Banks, TeachersFree FROM TeachersParameters ORDER BY Id"));
    EXPECT_EQ(rows.Field(0).toString(), QStringLiteral("Φιλόλογος"));
    EXPECT_EQ(rows.Field(1).toString(), QStringLiteral(" ")); // an empty cell: one blank
    rows.Move(2);
    EXPECT_EQ(rows.Field(2).toString(), QStringLiteral("Alpha"));
    rows.Move(59);
    EXPECT_EQ(rows.Field(3).toString(), QStringLiteral("Πεδίο 60"));
    EXPECT_EQ(SystemText(QStringLiteral("AccountantText")), QStringLiteral("A#B######"));
    EXPECT_EQ(SystemText(QStringLiteral("ReceiptText")),
              QStringLiteral("  Ευχαριστούμε\nγια τη συνεργασία  "));
    EXPECT_EQ(SystemText(QStringLiteral("FMYIsGlobal")), QStringLiteral("-1"));
    EXPECT_TRUE(context.SysFMYIsGlobal);

    // Read back: trimmed, a blank shows empty, the accountant split again.
    window = OpenSystem();
    // A reopened window reads the rows back. The single blank written for an empty cell shows as
    // an empty string, and the accountant string is split on '#' back into its boxes.
    EXPECT_EQ(window->GetUsertdbg1(shell::MakeBookmark(0), 1).toString(),
              QStringLiteral("Φιλόλογος"));
    EXPECT_EQ(window->GetUsertdbg1(shell::MakeBookmark(0), 2).toString(), QString());
    EXPECT_EQ(window->GetUsertdbg2(shell::MakeBookmark(59), 1).toString(),
              QStringLiteral("Πεδίο 60"));
    EXPECT_EQ(Box(window, QStringLiteral("tbAccountantText_1"))->text(), QStringLiteral("B"));
    EXPECT_TRUE(Find<QCheckBox>(window, QStringLiteral("chkFMYIsGlobal"))->isChecked());
}

TEST_F(SystemWindowTest, AnOpenEmployeeWindowOffersTheSavedLists)
{
    // The employee window is opened before the save, so its speciality list must be refreshed by
    // the save itself rather than by reopening.
    OpenMain();
    QWidget *employees = mdi->OpenWindow(QStringLiteral("frmTeachers"));
    ASSERT_NE(employees, nullptr);
    maintenance::frmSystem *window = OpenSystem();
    ASSERT_TRUE(window->SetUsertdbg1(shell::MakeBookmark(0), 1, QStringLiteral("Ηθοποιός")));
    Click(window, QStringLiteral("cmdSave"));
    ASSERT_FALSE(SystemOpen()) << Texts().toStdString();
    auto *specialities = Find<QComboBox>(employees, QStringLiteral("cmbSpeciality"));
    EXPECT_GE(specialities->findText(QStringLiteral("Ηθοποιός")), 0);
}

// Another workstation's hold taken after the settings' commit, at the next statement of the same
// click (the employee window's lists read again, or the rights read as the window closes): told
// once as stored, never as work to do again; the window closes as after a save, and its menu entry
// and the change buttons come back.
TEST_F(SystemWindowTest, AHoldAfterTheCommitIsToldOnceAsStoredAndGivesEverythingBack)
{
    OpenMain();
    // The same check runs twice: alone, then with the employee window open, whose lists are read
    // again after the commit.
    for (const bool employees : {false, true}) {
        SCOPED_TRACE(employees ? "the employee window open" : "alone");
        if (employees) {
            ASSERT_NE(mdi->OpenWindow(QStringLiteral("frmTeachers")), nullptr);
        }
        maintenance::frmSystem *window = OpenSystem();
        // A different timeout on each pass, so the second pass's write can be told from the
        // first's.
        const QString timeOut = employees ? QStringLiteral("91") : QStringLiteral("90");
        Box(window, QStringLiteral("mhSMTPConnectionTimeout"))->setText(timeOut);
        // A short busy timeout makes the statement that meets the hold fail quickly instead of
        // waiting.
        db().SetBusyTimeout(50);
        answers.Clear();
        {
            // taken() proves the hold did happen during this click; leaving the block releases it.
            const fixtures::HeldAfterCommit hold(db());
            Click(window, QStringLiteral("cmdSave"));
            ASSERT_TRUE(hold.taken());
        }
        // The helper returns an empty string when the message list shows the
        // stored-but-not-refreshed text exactly once, and a description of the difference
        // otherwise.
        EXPECT_EQ(shelltest::ToldOnceAsStored(answers.messages(), shell::StoredNotRefreshedText()),
                  "");
        EXPECT_EQ(SystemText(QStringLiteral("SMTPConnectTimeout")), timeOut);
        EXPECT_FALSE(SystemOpen());
        EXPECT_TRUE(mdi->MenuEntry(QStringLiteral("mnuParam_0"))->isEnabled());
        // Every change button from kChangePayTermButton through kChangeStationButton must be shown
        // again.
        for (int button = shell::kChangePayTermButton; button <= shell::kChangeStationButton;
             ++button)
            EXPECT_TRUE(mdi->ButtonShown(button)) << button;
    }
}

TEST_F(SystemWindowTest, BadInputIsRefusedAndNothingWritten)
{
    // One bad value: the box it is typed into, and the one message the save must answer with.
    struct Case {
        const char *name;
        const char *box;
        QString typed;
        QString message;
    };
    const std::vector<Case> cases = {
        {"hash in the accountant", "tbAccountantText_2", QStringLiteral("Οδός 1 # 2"),
         QStringLiteral("Ο χαρακτήρας # δεν επιτρέπεται στα Στοιχεία Λογιστή.")},
        {"port out of range", "mhSMTPServerPort", QStringLiteral("70000"),
         QStringLiteral("Το πεδίο «Θύρα» δέχεται ακέραιο αριθμό από 0 έως 65535.")},
        {"a server with a blank", "tbSMTPServer", QStringLiteral("smtp school.gr"),
         QStringLiteral("Ο SMTP Server «smtp school.gr» δεν είναι έγκυρο όνομα ή διεύθυνση "
                        "διακομιστή (π.χ. smtp.example.gr). Διορθώστε τον στις Παραμέτρους "
                        "Συστήματος.")},
        // The new database's sender, "email", is no address to send from.
        {"a server with the default sender", "tbSMTPServer", QStringLiteral("smtp.school.gr"),
         QStringLiteral("Το email Αποστολέα «email» δεν είναι έγκυρη διεύθυνση email "
                        "(π.χ. misthodosia@example.gr). Διορθώστε το στις Παραμέτρους "
                        "Συστήματος.")},
    };
    const QByteArray before = Checksum();
    maintenance::frmSystem *window = OpenSystem();
    // For each case the window must stay open with exactly one message and an unchanged checksum.
    // The old text is put back, so each later case meets only its own fault.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        answers.Clear();
        QLineEdit *box = Box(window, QString::fromLatin1(c.box));
        const QString old = box->text();
        // setText bypasses the box's key filter, so the '#' of the first case reaches the check
        // made at save time.
        box->setText(c.typed);
        Click(window, QStringLiteral("cmdSave"));
        ASSERT_TRUE(SystemOpen());
        ASSERT_EQ(answers.messages().size(), 1u);
        EXPECT_EQ(answers.messages()[0].text, c.message);
        EXPECT_EQ(Checksum(), before);
        box->setText(old);
    }
    // The boxes themselves take nothing longer than their columns, nor a typed "#".
    QLineEdit *userName = Box(window, QStringLiteral("tbSMTPServerUsername"));
    // The box has a maximum length: 21 characters typed, 20 kept.
    userName->setText(QString(21, QLatin1Char('u')));
    EXPECT_EQ(userName->text().size(), 20);
    QLineEdit *accountant = Box(window, QStringLiteral("tbAccountantText_0"));
    accountant->clear();
    // keyClicks goes through key events, so here the box's filter drops the '#'.
    QTest::keyClicks(accountant, QStringLiteral("A#B"));
    EXPECT_EQ(accountant->text(), QStringLiteral("AB"));

    // RefusalOf checks a SystemValues without the window; an empty string means accepted. 21
    // characters in the user name are refused and 20 pass.
    maintenance::SystemValues values;
    values.userName = QString(21, QLatin1Char('u'));
    EXPECT_EQ(maintenance::RefusalOf(values),
              QStringLiteral("Το Όνομα Χρήστη του SMTP Server δεν μπορεί να ξεπερνά τους 20 "
                             "χαρακτήρες."));
    values.userName = QString(20, QLatin1Char('u'));
    EXPECT_EQ(maintenance::RefusalOf(values), QString());
    // These seven lengths, one per accountant field, are refused with the accountant message.
    values.accountant = {QString(50, 'a'), QString(50, 'b'), QString(50, 'c'), QString(10, 'd'),
                         QString(50, 'e'), QString(20, 'f'), QString(20, 'g')};
    EXPECT_TRUE(maintenance::RefusalOf(values).startsWith(QStringLiteral("Τα Στοιχεία Λογιστή")));

    // The copies' address is checked with the server only when copies are sent.
    const struct {
        bool copies;
        const char *bcc;
        bool refused;
    } copies[] = {{true, "copies at school", true},
                  {true, "", true},
                  {true, "arxeio@school.gr", false},
                  {false, "copies at school", false}};
    // Starts again from default values with a valid server and sender, so only the copies flag and
    // the Bcc address decide each case.
    values = {};
    values.smtpServer = QStringLiteral("smtp.school.gr");
    values.from = QStringLiteral("office@school.gr");
    for (const auto &c : copies) {
        values.sendCopies = c.copies;
        values.bcc = QString::fromUtf8(c.bcc);
        // A non-address or empty Bcc is refused while copies are sent, a real address passes, and
        // with copies off even a non-address passes.
        EXPECT_EQ(maintenance::RefusalOf(values).startsWith(
                      QStringLiteral("Το email Παραλήπτη Αντιγράφων")),
                  c.refused)
            << c.bcc;
    }
}

TEST_F(SystemWindowTest, AFailedSystemUpdateLeavesEverythingAsItWas)
{
    const QString stored = Stored();
    const bool flag = context.SysFMYIsGlobal;
    maintenance::frmSystem *window = OpenSystem();
    // The temp trigger aborts every UPDATE of System, so the save fails at its System update after
    // the grid change was made.
    db().Execute(QStringLiteral("CREATE TEMP TRIGGER refuse_system BEFORE UPDATE ON main.System "
                                "BEGIN SELECT RAISE(ABORT, 'Η εγγραφή είναι κλειδωμένη'); END"));
    auto *grid = Find<QTableView>(window, QStringLiteral("tdbg1"));
    grid->model()->setData(grid->model()->index(0, 1), QStringLiteral("Μαθηματικός"));
    Find<QCheckBox>(window, QStringLiteral("chkFMYIsGlobal"))->setChecked(!flag);
    const QString password = QStringLiteral("Νέο-μυστικό-5");
    Box(window, QStringLiteral("tbSMTPServerPassword"))->setText(password);

    Click(window, QStringLiteral("cmdSave"));

    // One critical box whose text names the step "(3)".
    ASSERT_EQ(answers.messages().size(), 1u);
    const shell::Message &box = answers.messages()[0];
    EXPECT_EQ(box.icon, shell::MessageIcon::Critical);
    EXPECT_EQ(box.title, kCaption);
    EXPECT_TRUE(box.text.contains(QStringLiteral("Αποθήκευση Παραμέτρων Συστήματος (3)")))
        << box.text.toStdString();
    // Both the grid change and the flag are gone, so the earlier writes were rolled back together
    // with the failed update.
    EXPECT_EQ(Stored(), stored);
    EXPECT_EQ(context.SysFMYIsGlobal, flag);
    // The password is kept only after the settings' commit.
    EXPECT_TRUE(mail::LoadSmtpPassword().password.isEmpty());
    // The window is no longer marked busy, so a second save is accepted.
    EXPECT_FALSE(window->pgfrmSystemIsBusyNow());
    // What was typed is still there to save again.
    EXPECT_TRUE(SystemOpen());
    // Without the trigger, the same window saves the values still typed into it, the password
    // included.
    db().Execute(QStringLiteral("DROP TRIGGER temp.refuse_system"));
    answers.Clear();
    Click(window, QStringLiteral("cmdSave"));
    EXPECT_FALSE(SystemOpen());
    EXPECT_EQ(context.SysFMYIsGlobal, !flag);
    EXPECT_EQ(mail::LoadSmtpPassword().password, password);
}

TEST_F(SystemWindowTest, SavingNeedsTheAddAndTheEditRight)
{
    // Rights letters are UserNew, UserEdit, UserDelete. cmdSave is enabled only when the first two
    // are both 't'.
    const struct {
        const char *rights;
        bool mayPress;
    } cases[] = {{"ftt", false}, {"tft", false}, {"ttt", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.rights);
        // Cleared each pass, so the window sees only the row this case gives.
        db().Execute(QStringLiteral("DELETE FROM UsersAuthorities"));
        GiveRights(QString::fromLatin1(c.rights));
        maintenance::frmSystem *window = OpenSystem();
        EXPECT_EQ(Find<QPushButton>(window, QStringLiteral("cmdSave"))->isEnabled(), c.mayPress);
        // With nothing changed, cmdExit closes without asking.
        Click(window, QStringLiteral("cmdExit"));
        ASSERT_FALSE(SystemOpen());
    }
}

TEST_F(SystemWindowTest, TheMailPasswordStaysOutOfTheDatabase)
{
    const QString secret = QStringLiteral("Κρυφό-pass-7");
    maintenance::frmSystem *window = OpenSystem();
    // The server is stored trimmed, without its surrounding blanks.
    Box(window, QStringLiteral("tbSMTPServer"))->setText(QStringLiteral(" smtp.example.gr "));
    // An empty port is stored as NULL, and SmtpSettings loads it as 25.
    Box(window, QStringLiteral("mhSMTPServerPort"))->clear();
    auto *authenticate = Find<QCheckBox>(window, QStringLiteral("cbSMTPServerAuthenticate"));
    // click() toggles, so the box is clicked only when unticked, to end up ticked.
    if (!authenticate->isChecked())
        authenticate->click();
    EXPECT_TRUE(Box(window, QStringLiteral("tbSMTPServerPassword"))->isEnabled());
    Box(window, QStringLiteral("tbSMTPServerUsername"))->setText(QStringLiteral("payroll"));
    Box(window, QStringLiteral("tbSMTPServerPassword"))->setText(secret);
    Box(window, QStringLiteral("tbemailFrom"))->setText(QStringLiteral("misthodosia@example.gr"));

    Click(window, QStringLiteral("cmdSave"));
    ASSERT_FALSE(SystemOpen()) << Texts().toStdString();
    // No keyring here: the clerk is told that the password is kept for this session only.
    ASSERT_EQ(answers.messages().size(), 1u) << Texts().toStdString();
    // The constructor forgot the session password and no keyring answers, so this notice is the
    // only message.
    EXPECT_EQ(answers.messages()[0].text, mail::NoKeyringText());

    // The password column stays NULL, and the secret's UTF-8 bytes appear nowhere in the database
    // file.
    EXPECT_EQ(SystemText(QStringLiteral("SMTPServerPassword")), QStringLiteral("<null>"));
    EXPECT_EQ(SystemText(QStringLiteral("SMTPServer")), QStringLiteral("smtp.example.gr"));
    EXPECT_EQ(SystemText(QStringLiteral("SMTPServerPort")), QStringLiteral("<null>"));
    EXPECT_FALSE(shelltest::FileBytes(data.databasePath()).contains(secret.toUtf8()));
    mail::SmtpSettings settings;
    ASSERT_TRUE(mail::SmtpSettings::Load(db(), settings));
    EXPECT_TRUE(settings.server.password.isEmpty());
    // The password is returned from the session store, not from the loaded settings.
    EXPECT_EQ(mail::LoadSmtpPassword().password, secret);
    EXPECT_EQ(settings.server.userName, QStringLiteral("payroll"));
    EXPECT_EQ(settings.server.port, 25);

    // Shown again masked; the box of an unticked authentication is disabled.
    window = OpenSystem();
    QLineEdit *password = Box(window, QStringLiteral("tbSMTPServerPassword"));
    // The reopened window shows the session password masked.
    EXPECT_EQ(password->echoMode(), QLineEdit::Password);
    EXPECT_EQ(password->text(), secret);
    // The box is ticked after the first save, so this click unticks it and disables the password
    // and user-name controls.
    Find<QCheckBox>(window, QStringLiteral("cbSMTPServerAuthenticate"))->click();
    EXPECT_FALSE(password->isEnabled());
    EXPECT_FALSE(Find<QWidget>(window, QStringLiteral("lbSMTPServerUsername"))->isEnabled());

    // Saved with authentication unticked, the disabled box keeps the password.
    answers.Clear();
    // A save with authentication unticked stores 0 and gives no notice this time, and the session
    // password survives.
    Click(window, QStringLiteral("cmdSave"));
    ASSERT_FALSE(SystemOpen()) << Texts().toStdString();
    EXPECT_TRUE(answers.messages().empty()) << Texts().toStdString();
    EXPECT_EQ(SystemText(QStringLiteral("SMTPServerAuthenticate")), QStringLiteral("0"));
    EXPECT_EQ(mail::LoadSmtpPassword().password, secret);
    window = OpenSystem();
    EXPECT_EQ(Box(window, QStringLiteral("tbSMTPServerPassword"))->text(), secret);
    // Searches the database, program, user-settings and machine-settings folders for any file
    // holding the secret; none must be found.
    const QStringList written = fixtures::FilesHolding(
        {data.databaseFolder(), data.programFolder(),
         QFileInfo(settings::FilePath(settings::Scope::User)).absolutePath(),
         QFileInfo(settings::FilePath(settings::Scope::Machine)).absolutePath()},
        secret);
    EXPECT_TRUE(written.isEmpty()) << written.join(u'\n').toStdString();
}

TEST_F(SystemWindowTest, AltKeysReachTheProgramsKeys)
{
    struct KeyCase {
        const char *control; // where the focus is
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char *window; // the window the program's keys open for it
        bool opened;
    };
    // Alt+H in the grid opens frmCalendar, but Ctrl+H and Alt+Shift+H do not. Alt+A in the receipt
    // text opens frmCalculator.
    const KeyCase cases[] = {
        {"tdbg1", Qt::Key_H, Qt::ControlModifier, "frmCalendar", false},
        {"tdbg1", Qt::Key_H, Qt::AltModifier | Qt::ShiftModifier, "frmCalendar", false},
        {"tdbg1", Qt::Key_H, Qt::AltModifier, "frmCalendar", true},
        {"tbReceiptText", Qt::Key_A, Qt::AltModifier, "frmCalculator", true},
    };
    maintenance::frmSystem *window = OpenSystem();
    ASSERT_NE(window, nullptr);
    for (const KeyCase &c : cases) {
        SCOPED_TRACE(c.control);
        QWidget *control = Find<QWidget>(window, QString::fromUtf8(c.control));
        QTest::keyClick(control, c.key, c.modifiers);
        Settle();
        EXPECT_EQ(mdi->ChildWindow(QString::fromUtf8(c.window)) != nullptr, c.opened);
        // The keys open other windows without closing frmSystem.
        EXPECT_TRUE(SystemOpen());
    }
}

TEST_F(SystemWindowTest, ScreenshotOfEveryTab)
{
    // Runs only when the fixture reports screenshots wanted, and is skipped otherwise.
    if (!fixtures::GrabsWanted())
        GTEST_SKIP() << "RAVELT_SCREENSHOT_DIR not set";
    maintenance::frmSystem *window = OpenSystem();
    auto *tabs = Find<QTabWidget>(window, QStringLiteral("ssNewEdit"));
    QMdiSubWindow *frame = mdi->MdiArea()->activeSubWindow();
    ASSERT_NE(frame, nullptr);
    // A fixed shell size, so each grab has the same frame. Tabs are saved as frmSystem_1 onward,
    // one per page of ssNewEdit.
    mdi->resize(1000, 760);
    for (int tab = 0; tab < tabs->count(); ++tab) {
        tabs->setCurrentIndex(tab);
        EXPECT_TRUE(fixtures::GrabWindow(frame, QStringLiteral("frmSystem_%1").arg(tab + 1)));
    }
}

} // namespace
