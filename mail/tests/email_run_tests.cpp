/*
 * Drives the e-mail panel end to end against a fake SMTP server. Each test saves server settings
 * with UseServer, builds a panel with Panel and opens it with cmdEmail_Click. It then queues
 * message-box answers and dialog drivers on the RecordingAnswerer and presses the continue button
 * through Send. The panel's runReport hook calls RunEmail with a producer that writes a tiny PDF
 * for each row, so tests can inspect the received mails, the recorded pauses, the failure log and
 * the status label. The fixture fields shared with those lambdas are reset by hand inside tests
 * that loop.
 */
#include "mail/email_panel.h"
#include "platform/files/run_folder.h"
#include "platform/report/setups.h"
#include "platform/settings/settings.h"
#include "shell/messages/message_service.h"
#include "testing/data_folder_fixture.h"
#include "testing/keyring/secret_scan.h"
#include "testing/smtp/fake_smtp_server.h"
#include "testing/window_grab.h"

#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <map>

namespace {

using fixtures::FakeSmtpOptions;
using fixtures::FakeSmtpServer;

// The ':' and '/' in this title are what turn the expected PDF name into "Μισθοδοσία-
// Εκκαθαριστικά 5-2026.pdf".
const QString kTitle = QStringLiteral("Μισθοδοσία: Εκκαθαριστικά 5/2026");

// Three pays in the order of the report: two of the first employee, one of the second.
const QString kSelection = QStringLiteral(
    "SELECT t.Id AS \"TeachersMaster.ID\", t.SurName AS surname, t.RegNo AS RegNo "
    "FROM temp.Pays p INNER JOIN TeachersMaster t ON t.Id = p.MasterId ORDER BY p.Seq");

// Where the e-mail panel meets a report window: the window's dispatch runs the panel's payslip
// run with a producer that writes a small PDF naming the row's employee.
class EmailRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Every message box raised through the service is recorded here and answered from the
        // queue the tests fill.
        answerer = std::make_unique<shell::RecordingAnswerer>(messages);
        db().Execute(QStringLiteral("CREATE TEMP TABLE Pays (Seq INTEGER, MasterId INTEGER)"));
        AddEmployee(1, "Παπαδόπουλος", "Νίκος", "nikos@school.gr");
        AddEmployee(2, "Γεωργίου", "Ελένη", "eleni@school.gr");
        // Pays for employees 1, 1 and 2 give three mails: two to the first address and one to the
        // second.
        AddPays({1, 1, 2});
        // The CA file makes the fake server's certificate trusted, so STARTTLS succeeds. The 3000
        // ms delay is the value the pause checks expect.
        settings::SetValue(settings::Scope::User, QString::fromLatin1(mail::kSmtpCaFileKey),
                           fixtures::FakeSmtpCertificate());
        settings::SetValue(settings::Scope::User,
                           QStringLiteral("TarvinoPro/Emails/SendDelayInMills"),
                           QStringLiteral("3000"));
    }
    void TearDown() override
    {
        // The CA key is removed because some cases delete it and set it again; the delay setting
        // is left in place.
        settings::Remove(settings::Scope::User, QString::fromLatin1(mail::kSmtpCaFileKey));
    }

    db::Database &db() { return folder.db(); }

    // A null QVariant becomes SQL NULL and anything else its text. The registration number is "R"
    // followed by the id, e.g. "R2".
    void AddEmployee(int id, const char *surname, const char *name, const QVariant &email)
    {
        db().Execute(QStringLiteral("INSERT INTO TeachersMaster (Id, RegNo, SurName, Name, Email) "
                                    "VALUES (?, ?, ?, ?, ?)"),
                     {id, QStringLiteral("R%1").arg(id), QString::fromUtf8(surname),
                      QString::fromUtf8(name),
                      email.isNull() ? db::Value() : db::Value(email.toString())});
    }
    // Replaces all pays, numbering Seq 1, 2, ... in vector order, so ORDER BY p.Seq follows the
    // vector. An empty vector leaves no rows.
    void AddPays(const std::vector<int> &masters)
    {
        db().Execute(QStringLiteral("DELETE FROM temp.Pays"));
        int seq = 0;
        for (int master : masters)
            db().Execute(QStringLiteral("INSERT INTO temp.Pays VALUES (?, ?)"), {++seq, master});
    }

    void UseServer(const FakeSmtpServer &server, bool copies = false,
                   const QString &password = QStringLiteral("s3cret"))
    {
        // Save writes no password, so the one set on server.password reaches the run only through
        // StoreSmtpPassword below.
        mail::SmtpSettings s;
        s.server.host = QStringLiteral("localhost");
        s.server.port = server.Port();
        s.server.timeoutSeconds = 10;
        s.server.authenticate = true;
        s.server.userName = QStringLiteral("payroll");
        s.server.password = password;
        s.from = QStringLiteral("office@school.gr");
        s.fromDisplayName = QStringLiteral("Λογιστήριο");
        s.sendCopies = copies;
        s.bcc = QStringLiteral("copies@school.gr");
        s.Save(db());
        // No keyring in these tests: the password is kept for this session.
        EXPECT_FALSE(mail::StoreSmtpPassword(password));
    }

    // The panel as the report window hosts it; `failAt` makes the producer fail on that row.
    std::unique_ptr<mail::sspOtherFiltersEmail> Panel(int failAt = 0)
    {
        mail::EmailPanelHooks hooks;
        hooks.reportTitle = [] { return kTitle; };
        hooks.showMainFilters = [this](bool main) { mainShown.push_back(main); };
        // Stands in for the report window: records the printer string it is given, then runs
        // RunEmail for report 710 over kSelection.
        hooks.runReport = [this, failAt](const QString &printer) {
            printers << printer;
            current->RunEmail(710, kTitle, kSelection, 3, printer,
                              [this, failAt](const db::Recordset &row, const QString &path) {
                                  // produced counts every call, the failing one included. With
                                  // failAt 2, the second row returns false before any file is
                                  // written.
                                  ++produced;
                                  if (produced == failAt)
                                      return false;
                                  // Only rows that reach the write are recorded, so pdfPaths lists
                                  // the paths the producer was asked to fill.
                                  pdfPaths << path;
                                  QFile file(path);
                                  if (!file.open(QIODevice::WriteOnly))
                                      return false;
                                  // The RegNo and surname in the body let a test tell which row a
                                  // received attachment came from.
                                  file.write("%PDF-1.4\n% " + row["RegNo"].toString().toUtf8() +
                                             " " + row["surname"].toString().toUtf8() +
                                             "\n%%EOF\n");
                                  return true;
                              });
        };
        auto panel = std::make_unique<mail::sspOtherFiltersEmail>(db(), messages, hooks);
        // The lambdas reach the panel through current, which each Panel call points at the newest
        // one.
        current = panel.get();
        // Replaces the real wait between mails: the requested milliseconds are recorded and no
        // time passes.
        panel->SetPause([this](int ms) { pauses.push_back(ms); });
        panel->SetLogFolder(logDir.path());
        return panel;
    }

    static void Send(mail::sspOtherFiltersEmail &panel, const QString &subject)
    {
        // Fills the subject and body and clicks continue, so any answers or dialog drivers must be
        // queued before the call.
        panel.findChild<QPlainTextEdit *>(QStringLiteral("tbMsgSubject"))->setPlainText(subject);
        panel.findChild<QPlainTextEdit *>(QStringLiteral("tbMsgNoteText"))
            ->setPlainText(QStringLiteral("Σας αποστέλλουμε το εκκαθαριστικό σας."));
        panel.findChild<QPushButton *>(QStringLiteral("cmdContinueOtherFiltersEmail"))->click();
    }
    static QString Status(const mail::sspOtherFiltersEmail &panel)
    {
        return panel.findChild<QLabel *>(QStringLiteral("lbAbortPrinting"))->text();
    }
    QString LogText() const
    {
        // Returns an empty string when no failure has created the log.
        QFile file(QDir(logDir.path()).filePath(QStringLiteral("EmailFailures.log")));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    // The attachments of a received mail, decoded.
    static std::vector<QByteArray> Attachments(const QByteArray &data)
    {
        std::vector<QByteArray> files;
        qsizetype at = 0;
        // For each attachment header, the base64 body runs from the blank line after it to the
        // next "--". Base64 never contains '-', so that marks the boundary.
        while ((at = data.indexOf("Content-Disposition: attachment", at)) >= 0) {
            const qsizetype start = data.indexOf("\r\n\r\n", at) + 4;
            const qsizetype end = data.indexOf("--", start);
            files.push_back(QByteArray::fromBase64(data.mid(start, end - start)));
            at = end;
        }
        return files;
    }

    fixtures::DataFolder folder;
    shell::MessageService messages;
    std::unique_ptr<shell::RecordingAnswerer> answerer;
    QTemporaryDir logDir;
    std::vector<int> pauses;
    std::vector<bool> mainShown;
    QStringList printers;
    QStringList pdfPaths;
    int produced = 0;
    mail::sspOtherFiltersEmail *current = nullptr;
};

TEST_F(EmailRun, EachPayGoesToItsEmployeeWithItsOwnPdf)
{
    // Runs once without and once with copies. The server is new each time, but pauses, mainShown,
    // pdfPaths and produced are cleared by hand at the end.
    for (const bool copies : {false, true}) {
        SCOPED_TRACE(copies);
        FakeSmtpServer server;
        UseServer(server, copies);
        auto panel = Panel();
        panel->cmdEmail_Click();
        answerer->Answer(shell::Answer::Yes);
        Send(*panel, QStringLiteral("Εκκαθαριστικό Μαΐου"));

        EXPECT_EQ(Status(*panel),
                  QStringLiteral("H Αποστολή των emails ολοκληρώθηκε επιτυχώς (3 αποστολές)"));
        ASSERT_EQ(server.mails.size(), 3u) << answerer->Transcript().toStdString();
        const char *regNos[] = {"R1", "R1", "R2"};
        const char *addresses[] = {"nikos@school.gr", "nikos@school.gr", "eleni@school.gr"};
        for (int i = 0; i < 3; ++i) {
            QStringList expected{QString::fromLatin1(addresses[i])};
            // The copies address appears only as a second envelope recipient after the employee's
            // own.
            if (copies)
                expected << QStringLiteral("copies@school.gr");
            EXPECT_EQ(server.mails[i].recipients, expected);
            const auto files = Attachments(server.mails[i].data);
            ASSERT_EQ(files.size(), 1u);
            EXPECT_TRUE(files[0].startsWith("%PDF"));
            EXPECT_TRUE(files[0].contains(regNos[i])) << files[0].toStdString();
        }
        // The login was made only after TLS was up.
        EXPECT_FALSE(server.loginInClear);
        // One 3000 ms pause after each of the three mails.
        EXPECT_EQ(pauses, std::vector<int>(3, 3000));
        pauses.clear();
        ASSERT_EQ(pdfPaths.size(), 3);
        const QString pdf = pdfPaths.first();
        EXPECT_TRUE(pdf.endsWith(QStringLiteral("/Μισθοδοσία- Εκκαθαριστικά 5-2026.pdf")));
        // The first row's PDF no longer exists once the run has finished.
        EXPECT_FALSE(QFile::exists(pdf));
        // The payslips wait on disk in the account's own run folders (the tests' home lies in
        // the temporary folder, so only the root is checked here).
        EXPECT_TRUE(pdf.startsWith(files::RunFoldersRoot() + QLatin1Char('/')))
            << pdf.toStdString();
        // The run folder grants no read or execute bits to group or others.
        EXPECT_EQ(QFileInfo(QFileInfo(pdf).path()).permissions() &
                      (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::ExeGroup |
                       QFileDevice::ExeOther),
                  0);
        // The printer string handed to the report, "pdf:" plus the path, is stored under the key
        // for report 710.
        EXPECT_EQ(settings::Text(settings::Scope::User, report::PrinterNameKey("rTFEmail710")),
                  QStringLiteral("pdf:") + pdf);
        EXPECT_FALSE(panel->findChild<QPushButton *>(QStringLiteral("cmdContinueOtherFiltersEmail"))
                         ->isEnabled());
        // Cancel deletes the run folder and gives back the main filters: mainShown records false
        // on opening and true on closing.
        panel->findChild<QPushButton *>(QStringLiteral("cmdCancelOtherFiltersEmail"))->click();
        EXPECT_FALSE(QFileInfo::exists(QFileInfo(pdf).path()));
        EXPECT_EQ(mainShown, (std::vector<bool>{false, true}));
        mainShown.clear();
        pdfPaths.clear();
        produced = 0;
    }
}

TEST_F(EmailRun, RefusedConnectionsSendNothingAndSayWhy)
{
    const struct {
        const char *name;
        bool offerStartTls;
        bool trusted;
        QString password;
        const char *reason;
    } cases[] = {
        {"no STARTTLS", false, true, QStringLiteral("s3cret"), "STARTTLS"},
        {"wrong password", true, true, QStringLiteral("wrong"), "535"},
        {"unknown authority", true, false, QStringLiteral("s3cret"), "δεν πιστοποιήθηκε"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        FakeSmtpOptions options;
        options.offerStartTls = c.offerStartTls;
        FakeSmtpServer server(options);
        UseServer(server, false, c.password);
        // Without the CA file the fake server's certificate is not trusted, so the run must stop
        // with the Greek certificate message.
        if (!c.trusted)
            settings::Remove(settings::Scope::User, QString::fromLatin1(mail::kSmtpCaFileKey));
        auto panel = Panel();
        panel->cmdEmail_Click();
        // Cleared after opening, so exactly two messages follow: the confirmation and the critical
        // error.
        answerer->Clear();
        answerer->Answer(shell::Answer::Yes);
        Send(*panel, QStringLiteral("Θέμα"));

        EXPECT_TRUE(server.mails.empty());
        EXPECT_FALSE(server.loginInClear);
        // The connection is checked before any PDF is produced or any printer string is handed to
        // the report.
        EXPECT_EQ(produced, 0);
        EXPECT_TRUE(printers.isEmpty());
        ASSERT_EQ(answerer->messages().size(), 2u);
        const shell::Message &error = answerer->messages().back();
        EXPECT_EQ(error.icon, shell::MessageIcon::Critical);
        EXPECT_TRUE(error.text.contains(QString::fromUtf8(c.reason))) << error.text.toStdString();
        EXPECT_TRUE(Status(*panel).contains(QStringLiteral("Συνδεση με SMTP Server localhost")));
        // Restores the CA file so the next case starts trusted again.
        settings::SetValue(settings::Scope::User, QString::fromLatin1(mail::kSmtpCaFileKey),
                           fixtures::FakeSmtpCertificate());
    }
}

TEST_F(EmailRun, RefusedRecipientIsLoggedAndCounted)
{
    FakeSmtpOptions options;
    // The server refuses only the second employee's address, so two of the three mails go out.
    options.refusedRecipients = {QStringLiteral("eleni@school.gr")};
    FakeSmtpServer server(options);
    UseServer(server);
    auto panel = Panel();
    panel->cmdEmail_Click();
    answerer->Answer(shell::Answer::Yes);
    Send(*panel, QStringLiteral("Θέμα"));

    EXPECT_EQ(server.mails.size(), 2u);
    const QString log =
        QDir::toNativeSeparators(QDir(logDir.path()).filePath(QStringLiteral("EmailFailures.log")));
    // The status uses CR LF breaks and names the log by its native path.
    EXPECT_EQ(Status(*panel),
              QStringLiteral("Αποτυχία αποστολής 1/3 ηλεκτρονικών μηνυμάτων\r\n\r\nΓια "
                             "λεπτομέρειες σχετικά με τις αποτυχημένες αποστολές\r\nανατρέξτε "
                             "στο αρχείο ") +
                  log);
    const QString text = LogText();
    // The second employee has one pay, so the log must hold exactly one failure line for that
    // address.
    EXPECT_EQ(text.count(QStringLiteral("Αποτυχία Αποστολής email: Γεωργίου Ελένη "
                                        "eleni@school.gr\r\n")),
              1)
        << text.toStdString();
    // The server's 550 reply reaches the log, while the password never does.
    EXPECT_TRUE(text.contains(QStringLiteral("550"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("s3cret")));
}

TEST_F(EmailRun, AddressesBlankDoubleOrMalformed)
{
    // Employee 3 has a NULL address, 4 only blanks, 5 two addresses separated by ';', and 6 an
    // address followed by CR LF and a further header line.
    AddEmployee(3, "Νικολάου", "Άννα", QVariant());
    AddEmployee(4, "Ιωάννου", "Μαρία", QStringLiteral("  "));
    AddEmployee(5, "Δήμου", "Κώστας", QStringLiteral("a@school.gr; b@school.gr"));
    AddEmployee(6, "Σταύρου", "Ηλίας", QStringLiteral("x@school.gr\r\nBcc: y@evil.gr"));
    const struct {
        std::vector<int> pays;
        size_t mails;
        QString status;
        QStringList firstRecipients;
    } cases[] = {
        {{1, 3},
         1,
         QStringLiteral("\r\nΟι κενές ηλεκτρονικές διευθύνσεις αγνοήθηκαν απο τη διαδικασία "
                        "αποστολής μηνυμάτων ...\n\nemail :1 Κενό\n"),
         {QStringLiteral("nikos@school.gr")}},
        {{3, 4, 2},
         1,
         QStringLiteral("\r\nΟι κενές ηλεκτρονικές διευθύνσεις αγνοήθηκαν απο τη διαδικασία "
                        "αποστολής μηνυμάτων ...\n\nemail :2 Κενά\n"),
         {QStringLiteral("eleni@school.gr")}},
        {{5},
         1,
         QStringLiteral("H Αποστολή των emails ολοκληρώθηκε επιτυχώς (1 αποστολές)"),
         {QStringLiteral("a@school.gr"), QStringLiteral("b@school.gr")}},
        {{6, 1},
         1,
         QStringLiteral("Αποτυχία αποστολής 1/2 ηλεκτρονικών μηνυμάτων"),
         {QStringLiteral("nikos@school.gr")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.status.toStdString());
        // produced is not reset between cases; with failAt 0 the producer never fails, because
        // produced is at least 1 after the increment.
        AddPays(c.pays);
        FakeSmtpServer server;
        UseServer(server);
        auto panel = Panel();
        panel->cmdEmail_Click();
        answerer->Answer(shell::Answer::Yes);
        Send(*panel, QStringLiteral("Θέμα"));
        // Traced: {1,3} mails the first employee and counts one blank; {3,4,2} counts two blanks
        // and mails the second; {5} sends one mail to both addresses; {6,1} fails row 6 (1/2) and
        // mails the first employee.
        ASSERT_EQ(server.mails.size(), c.mails);
        EXPECT_EQ(server.mails[0].recipients, c.firstRecipients);
        EXPECT_TRUE(Status(*panel).startsWith(c.status)) << Status(*panel).toStdString();
        // The extra header line from employee 6 never reaches any message.
        for (const auto &mail : server.mails)
            EXPECT_FALSE(mail.data.contains("evil"));
    }
}

TEST_F(EmailRun, AFailedPdfStopsTheRunAndCountsWhatWasNotReached)
{
    // Four rows: with Panel(2), row 1 is mailed and row 2's PDF fails, leaving rows 3 and 4
    // unreached.
    AddPays({1, 2, 1, 2});
    FakeSmtpServer server;
    UseServer(server);
    auto panel = Panel(2);
    panel->cmdEmail_Click();
    answerer->Answer(shell::Answer::Yes);
    Send(*panel, QStringLiteral("Θέμα"));

    EXPECT_EQ(server.mails.size(), 1u);
    EXPECT_EQ(produced, 2);
    // Two pauses though only one mail went out: a pause also follows the row whose PDF failed.
    EXPECT_EQ(pauses.size(), 2u);
    EXPECT_EQ(Status(*panel), QStringLiteral("Αποτυχία Παραγωγής Αρχείου Εκτύπωσης: Γεωργίου R2\r\n"
                                             "Η αποστολή σταμάτησε: 2 από τις 4 εγγραφές δεν "
                                             "διεκπεραιώθηκαν."));
}

TEST_F(EmailRun, CloseDuringTheRunStopsAfterTheCurrentMail)
{
    FakeSmtpServer server;
    UseServer(server);
    auto panel = Panel();
    // Cancel is clicked inside the first pause, so the mail already sent stands and the two
    // remaining rows are counted as not processed.
    panel->SetPause([this](int ms) {
        pauses.push_back(ms);
        EXPECT_TRUE(current->Running());
        EXPECT_FALSE(
            current->findChild<QPushButton *>(QStringLiteral("cmdContinueOtherFiltersEmail"))
                ->isEnabled());
        current->findChild<QPushButton *>(QStringLiteral("cmdCancelOtherFiltersEmail"))->click();
    });
    panel->cmdEmail_Click();
    answerer->Answer(shell::Answer::Yes);
    Send(*panel, QStringLiteral("Θέμα"));

    EXPECT_EQ(server.mails.size(), 1u);
    EXPECT_EQ(Status(*panel), QStringLiteral("Η αποστολή σταμάτησε: 2 από τις 3 εγγραφές δεν "
                                             "διεκπεραιώθηκαν."));
    EXPECT_FALSE(panel->Running());
    EXPECT_FALSE(panel->isEnabled());
    EXPECT_EQ(mainShown, (std::vector<bool>{false, true}));
    // The run folder is gone even though the run was stopped by a close.
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(pdfPaths.first()).path()));
}

TEST_F(EmailRun, FurtherFileWithOrWithoutThePayslip)
{
    QTemporaryDir dir;
    const QString further = dir.filePath(QStringLiteral("Εγκύκλιος.txt"));
    QFile file(further);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("circular");
    file.close();
    AddPays({2});
    for (const bool payslip : {true, false}) {
        SCOPED_TRACE(payslip);
        FakeSmtpServer server;
        UseServer(server);
        auto panel = Panel();
        panel->cmdEmail_Click();
        // Answers the file dialog cdToFile by choosing the further file.
        answerer->Drive([&](QDialog &dialog) {
            EXPECT_EQ(dialog.objectName(), QStringLiteral("cdToFile"));
            static_cast<QFileDialog &>(dialog).selectFile(further);
            return int(QDialog::Accepted);
        });
        panel->findChild<QPushButton *>(QStringLiteral("cmdAttachFileName"))->click();
        panel->findChild<QCheckBox *>(QStringLiteral("cbAttachReport"))->setChecked(payslip);
        answerer->Answer(shell::Answer::Yes);
        Send(*panel, QStringLiteral("Θέμα"));
        ASSERT_EQ(server.mails.size(), 1u);
        const auto files = Attachments(server.mails[0].data);
        // With the payslip on, the PDF comes first and the further file last; with it off, only
        // the further file is sent.
        ASSERT_EQ(files.size(), payslip ? 2u : 1u);
        EXPECT_EQ(files.back(), QByteArray("circular"));
        if (payslip) {
            EXPECT_TRUE(files.front().startsWith("%PDF"));
        }
    }
}

TEST_F(EmailRun, NoRowsOrAnotherActionMailNothing)
{
    FakeSmtpServer server;
    UseServer(server);
    auto panel = Panel();
    panel->cmdEmail_Click();
    // Pays are emptied after the panel opened, so the run itself finds no rows. The second
    // message, titled with the report title, says so.
    AddPays({});
    answerer->Answer(shell::Answer::Yes);
    Send(*panel, QStringLiteral("Θέμα"));
    ASSERT_EQ(answerer->messages().size(), 2u);
    EXPECT_EQ(answerer->messages()[1].title, kTitle);
    EXPECT_EQ(answerer->messages()[1].text,
              QStringLiteral("Δεν υπάρχουν εγγραφές που να ικανοποιούν τα φίλτρα! Παρακαλώ "
                             "διορθώστε..."));
    EXPECT_FALSE(Status(*panel).contains(QStringLiteral("επιτυχώς")));

    AddPays({1, 2});
    settings::Remove(settings::Scope::User, report::PrinterNameKey("rTFEmail711"));
    // Called directly, outside a run started from the panel: the producer is never called and
    // nothing is mailed, yet the printer string is still stored under the key for report 711.
    panel->RunEmail(711, kTitle, kSelection, 2, QStringLiteral("pdf:/x/y.pdf"),
                    [this](const db::Recordset &, const QString &) { return ++produced > 0; });
    EXPECT_EQ(produced, 0);
    EXPECT_TRUE(server.mails.empty());
    EXPECT_EQ(settings::Text(settings::Scope::User, report::PrinterNameKey("rTFEmail711")),
              QStringLiteral("pdf:/x/y.pdf"));
}

TEST_F(EmailRun, PanelChecksTheSubjectAndKeepsTheFormBetweenOpenings)
{
    FakeSmtpServer server;
    UseServer(server);
    auto panel = Panel();
    panel->cmdEmail_Click();
    EXPECT_TRUE(panel->isVisible() || panel->isEnabled());
    auto *attach = panel->findChild<QCheckBox *>(QStringLiteral("cbAttachReport"));
    EXPECT_TRUE(attach->isChecked());
    EXPECT_EQ(panel->findChild<QLabel *>(QStringLiteral("lbAttachReportFilename"))->text(),
              QStringLiteral("Μισθοδοσία- Εκκαθαριστικά 5-2026.pdf"));
    // A subject of only blanks is refused with a critical message before any connection to the
    // server.
    Send(*panel, QStringLiteral("   "));
    ASSERT_EQ(answerer->messages().size(), 1u);
    EXPECT_EQ(answerer->messages()[0].text,
              QStringLiteral("Λανθασμένο Θέμα email! Παρακαλώ διορθώστε..."));
    EXPECT_EQ(answerer->messages()[0].icon, shell::MessageIcon::Critical);
    EXPECT_EQ(server.sessions, 0);

    // Answering No to the confirmation also leaves the server untouched.
    answerer->Answer(shell::Answer::No);
    Send(*panel, QStringLiteral("Θέμα"));
    EXPECT_EQ(server.sessions, 0);

    attach->setChecked(false);
    // After cancel and reopen, the attach box is checked again while the subject typed earlier is
    // kept.
    panel->findChild<QPushButton *>(QStringLiteral("cmdCancelOtherFiltersEmail"))->click();
    panel->cmdEmail_Click();
    EXPECT_TRUE(attach->isChecked());
    EXPECT_EQ(panel->findChild<QPlainTextEdit *>(QStringLiteral("tbMsgSubject"))->toPlainText(),
              QStringLiteral("Θέμα"));
}

TEST_F(EmailRun, HostedByAReportWindowOverItsFilterPanel)
{
    FakeSmtpServer server;
    UseServer(server);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Εκτυπώσεις - Εργαζομένων"));
    auto *main = new QGroupBox(&window);
    main->setObjectName(QStringLiteral("sspMainFilters"));
    auto *layout = new QVBoxLayout(main);
    std::map<QString, QPushButton *> buttons;
    // Mimics the report window's filter panel. cmdTeachers starts hidden to show that closing the
    // mail panel does not reveal buttons that were already hidden.
    for (const char *name : {"cmdEmail", "cmdShow", "cmdPrint", "cmdCloseMainFilters",
                             "cmdPrintParameters", "cmdTeachers"}) {
        auto *button = new QPushButton(QString::fromLatin1(name), main);
        button->setObjectName(QString::fromLatin1(name));
        layout->addWidget(button);
        buttons[button->objectName()] = button;
    }
    buttons["cmdTeachers"]->hide();
    auto *outer = new QVBoxLayout(&window);
    outer->addWidget(main);
    window.resize(640, 560);
    window.show();
    current = mail::AttachEmailPanel(
        &window, db(), messages, [] { return kTitle; },
        [this](const QString &printer) {
            printers << printer;
            current->RunEmail(710, kTitle, kSelection, 3, printer,
                              [](const db::Recordset &, const QString &) { return false; });
        });
    current->SetLogFolder(logDir.path());

    buttons["cmdEmail"]->click();
    EXPECT_TRUE(current->isVisible());
    // Opening the mail panel disables the filter group and hides cmdShow and cmdPrintParameters.
    EXPECT_FALSE(main->isEnabled());
    EXPECT_FALSE(buttons["cmdShow"]->isVisible());
    EXPECT_FALSE(buttons["cmdPrintParameters"]->isVisible());
    Send(*current, QString());
    ASSERT_EQ(answerer->messages().size(), 1u);
    // With a window host, messages take the window's title.
    EXPECT_EQ(answerer->messages()[0].title, QStringLiteral("Εκτυπώσεις - Εργαζομένων"));
    EXPECT_TRUE(printers.isEmpty());

    int closes = 0;
    // The one pause follows the first row even though its PDF fails; closing the window then must
    // be refused while the run is going.
    current->SetPause([&](int) {
        ++closes;
        EXPECT_FALSE(window.close());
    });
    answerer->Answer(shell::Answer::Yes);
    Send(*current, QStringLiteral("Θέμα"));
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(main->isEnabled());
    buttons["cmdEmail"]->click();

    // After cancel the filters come back, but cmdTeachers stays hidden as before; the window then
    // closes once no run is going.
    current->findChild<QPushButton *>(QStringLiteral("cmdCancelOtherFiltersEmail"))->click();
    EXPECT_FALSE(current->isVisible());
    EXPECT_TRUE(main->isEnabled());
    EXPECT_TRUE(buttons["cmdShow"]->isVisible());
    EXPECT_FALSE(buttons["cmdTeachers"]->isVisible());
    buttons["cmdEmail"]->click();
    EXPECT_TRUE(current->isVisible());
    EXPECT_FALSE(buttons["cmdShow"]->isVisible());
    EXPECT_TRUE(window.close());
}

TEST_F(EmailRun, ScreenshotOfThePanel)
{
    FakeSmtpOptions options;
    options.refusedRecipients = {QStringLiteral("eleni@school.gr")};
    FakeSmtpServer server(options);
    UseServer(server);
    auto panel = Panel();
    panel->resize(560, 520);
    panel->cmdEmail_Click();
    answerer->Answer(shell::Answer::Yes);
    Send(*panel, QStringLiteral("Εκκαθαριστικό σημείωμα αποδοχών Μαΐου 2026"));
    // Skips when GrabWindow reports no screenshot folder.
    if (!fixtures::GrabWindow(panel.get(), QStringLiteral("sspOtherFiltersEmail")))
        GTEST_SKIP() << "RAVELT_SCREENSHOT_DIR is not set";
}

} // namespace

namespace {

TEST_F(EmailRun, SenderServerAndCopiesAreCheckedBeforeAnyPdf)
{
    const struct {
        const char *what;
        const char *set;
        const char *message;
    } cases[] = {
        {"the default sender", "emailFrom = 'email'",
         "Το email Αποστολέα «email» δεν είναι έγκυρη διεύθυνση email"},
        {"no sender", "emailFrom = NULL", "Το email Αποστολέα «» δεν είναι έγκυρη"},
        {"two senders", "emailFrom = 'a@school.gr;b@school.gr'", "δεν είναι έγκυρη διεύθυνση"},
        {"no server", "SMTPServer = '  '", "Δεν έχει οριστεί SMTP Server"},
        {"a server with a blank", "SMTPServer = 'smtp school.gr'",
         "Ο SMTP Server «smtp school.gr» δεν είναι έγκυρο όνομα"},
        {"a web address", "SMTPServer = 'https://smtp.school.gr'", "δεν είναι έγκυρο όνομα"},
        {"copies to no address", "emailSendCopies = -1, emailBcc = 'copies at school'",
         "Το email Παραλήπτη Αντιγράφων «copies at school» δεν είναι έγκυρη διεύθυνση email"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        FakeSmtpServer server;
        UseServer(server);
        // Each case spoils one System column after UseServer saved good settings; emailSendCopies
        // -1 counts as on.
        db().Execute(QStringLiteral("UPDATE System SET ") + QString::fromUtf8(c.set));
        auto panel = Panel();
        panel->cmdEmail_Click();
        answerer->Clear();
        Send(*panel, QStringLiteral("Θέμα"));

        // Exactly one message, and no confirmation: the settings are checked before the run asks
        // anything.
        ASSERT_EQ(answerer->messages().size(), 1u) << answerer->Transcript().toStdString();
        const shell::Message &box = answerer->messages()[0];
        EXPECT_EQ(box.icon, shell::MessageIcon::Critical);
        EXPECT_TRUE(box.text.contains(QString::fromUtf8(c.message))) << box.text.toStdString();
        EXPECT_EQ(produced, 0);
        EXPECT_TRUE(printers.isEmpty());
        EXPECT_EQ(server.sessions, 0);
        // The continue button stays enabled so the clerk can correct the settings and try again.
        EXPECT_TRUE(panel->findChild<QPushButton *>(QStringLiteral("cmdContinueOtherFiltersEmail"))
                        ->isEnabled());
    }
}

// Without a keyring the password is asked for when a run starts and kept for the session; no
// file the program writes holds it.
TEST_F(EmailRun, WithoutAKeyringThePasswordIsAskedForOncePerSession)
{
    const QString secret = QStringLiteral("Συνεδρία-only-9");
    FakeSmtpOptions options;
    options.password = secret;
    FakeSmtpServer server(options);
    UseServer(server, false, secret);
    // UseServer just put the password in the session because no keyring exists, so it is forgotten
    // here to make the run ask for it.
    mail::ForgetSessionSmtpPassword();
    ASSERT_FALSE(mail::LoadSmtpPassword().keyring);
    QString asked;
    const auto give = [&](const QString &password) {
        // Fills txtSmtpPassword and accepts, or rejects when the password is empty, which stands
        // for the clerk cancelling.
        return [&asked, password](QDialog &dialog) {
            asked = dialog.findChild<QLabel *>()->text();
            dialog.findChild<QLineEdit *>(QStringLiteral("txtSmtpPassword"))->setText(password);
            return password.isEmpty() ? int(QDialog::Rejected) : int(QDialog::Accepted);
        };
    };

    // Cancelled: nothing printed, nothing sent.
    auto panel = Panel();
    panel->cmdEmail_Click();
    answerer->Answer(shell::Answer::Yes);
    answerer->Drive(give(QString()));
    Send(*panel, QStringLiteral("Θέμα"));
    EXPECT_EQ(answerer->dialogs(), std::vector<QString>{QStringLiteral("dlgSmtpPassword")});
    EXPECT_TRUE(asked.startsWith(mail::NoKeyringText())) << asked.toStdString();
    EXPECT_EQ(produced, 0);
    EXPECT_EQ(server.sessions, 0);
    EXPECT_TRUE(Status(*panel).contains(QStringLiteral("Δεν δόθηκε κωδικός")));

    // Given: the run goes out, and the next run of the session does not ask again.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        answerer->Clear();
        panel = Panel();
        panel->cmdEmail_Click();
        answerer->Answer(shell::Answer::Yes);
        if (run == 0)
            answerer->Drive(give(secret));
        Send(*panel, QStringLiteral("Θέμα"));
        EXPECT_EQ(answerer->dialogs().size(), run == 0 ? 1u : 0u);
        EXPECT_EQ(Status(*panel),
                  QStringLiteral("H Αποστολή των emails ολοκληρώθηκε επιτυχώς (3 αποστολές)"))
            << answerer->Transcript().toStdString();
        produced = 0;
    }
    // Six mails: three for each of the two runs, with the password dialog shown only in the first.
    EXPECT_EQ(server.mails.size(), 6u);
    EXPECT_EQ(mail::LoadSmtpPassword().password, secret);
    // Searches the database, program, log, settings and app-data folders for files containing the
    // secret.
    const QStringList written = fixtures::FilesHolding(
        {folder.databaseFolder(), folder.programFolder(), logDir.path(),
         QFileInfo(settings::FilePath(settings::Scope::User)).absolutePath(),
         QFileInfo(settings::FilePath(settings::Scope::Machine)).absolutePath(),
         QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation)},
        secret);
    EXPECT_TRUE(written.isEmpty()) << written.join(u'\n').toStdString();
    EXPECT_FALSE(answerer->Transcript().contains(secret));
    EXPECT_FALSE(LogText().contains(secret));
}

// A server elsewhere that offers no TLS gets no mail, and the clerk is told why before any PDF.
TEST_F(EmailRun, PlainServerOffLoopbackIsRefused)
{
    FakeSmtpOptions options;
    // A real non-loopback address of this machine, so the run cannot treat the server as local.
    options.address = fixtures::NonLoopbackAddress();
    ASSERT_FALSE(options.address.isNull()) << "the machine has no address besides loopback";
    options.offerStartTls = false;
    options.requireLogin = false;
    FakeSmtpServer server(options);
    UseServer(server);
    db().Execute(QStringLiteral("UPDATE System SET SMTPServer = ?, SMTPServerAuthenticate = 0"),
                 {options.address.toString()});
    auto panel = Panel();
    panel->cmdEmail_Click();
    answerer->Answer(shell::Answer::Yes);
    Send(*panel, QStringLiteral("Θέμα"));

    // One session is opened and, finding no STARTTLS, the run sends nothing and produces no PDF.
    EXPECT_EQ(server.sessions, 1);
    EXPECT_TRUE(server.mails.empty());
    EXPECT_EQ(produced, 0);
    ASSERT_EQ(answerer->messages().size(), 2u);
    EXPECT_TRUE(answerer->messages()[1].text.contains(
        QStringLiteral("δεν προσφέρει ασφαλή σύνδεση (STARTTLS): τα μηνύματα δεν στέλνονται "
                       "χωρίς κρυπτογράφηση")))
        << answerer->messages()[1].text.toStdString();
}

} // namespace
