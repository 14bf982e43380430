/*
 * Checks the mail module's text helpers against tables of inputs and expected outputs, then the
 * SMTP settings round trip through the System table, then how the password is kept when no keyring
 * answers. Each table test loops over a local struct array and streams the failing input after the
 * expectation, so a broken row names itself. The delay and password tests clear the shared state
 * they touch (the user settings key, the session password) at their start and again at their end,
 * so other tests do not see leftover values.
 */
#include "mail/email_texts.h"
#include "mail/smtp_settings.h"
#include "platform/db/database.h"
#include "platform/settings/settings.h"
#include "testing/data_folder_fixture.h"

#include <QFile>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(EmailTexts, SafeFileName)
{
    // Each row pairs a UTF-8 title with the name expected: '/', ':', backslash, '?', '<', '>',
    // '|', '"' and ';' each become '-', while '*' stays. So "5/2026: Α" gives "5-2026- Α", because
    // the space after the colon is kept. Trailing spaces are dropped.
    const struct {
        const char *title, *expected;
    } cases[] = {
        {"Μισθοδοσία 5/2026: Α", "Μισθοδοσία 5-2026- Α"},
        {"a\\b?c<d>e|f\"g;h", "a-b-c-d-e-f-g-h"},
        {"Όλοι*", "Όλοι*"},
        {"Τίτλος   ", "Τίτλος"},
        {"  ab  ", "  "},
        {"", ""},
    };
    // The literals hold Greek letters, so both sides go through fromUtf8; streaming c.title names
    // the row that failed.
    for (const auto &c : cases)
        EXPECT_EQ(mail::SafeFileName(QString::fromUtf8(c.title)), QString::fromUtf8(c.expected))
            << c.title;
}

// The rows show the parse rules: leading digits are read and trailing text ignored ("250ms" gives
// 250), a fraction is rounded ("99.6" gives 100), and negative or non-numeric text gives 0.
TEST(EmailTexts, SendDelayInMills)
{
    const struct {
        const char *text;
        int ms;
    } cases[] = {{"3000", 3000}, {"1500", 1500}, {"0", 0},      {"abc", 0},
                 {"", 0},        {"250ms", 250}, {"99.6", 100}, {"-500", 0}};
    for (const auto &c : cases)
        EXPECT_EQ(mail::SendDelayInMills(QString::fromUtf8(c.text)), c.ms) << c.text;

    // With the key absent the overload without arguments yields the default 3000, but a stored
    // unparseable value yields 0, not the default.
    const QString key = QStringLiteral("TarvinoPro/Emails/SendDelayInMills");
    settings::Remove(settings::Scope::User, key);
    EXPECT_EQ(mail::SendDelayInMills(), 3000);
    settings::SetValue(settings::Scope::User, key, QStringLiteral("1500"));
    EXPECT_EQ(mail::SendDelayInMills(), 1500);
    settings::SetValue(settings::Scope::User, key, QStringLiteral("abc"));
    EXPECT_EQ(mail::SendDelayInMills(), 0);
    // Removing the key again keeps the stored value from reaching later tests.
    settings::Remove(settings::Scope::User, key);
}

// EmailFailuresText joins two optional parts: a failure notice naming the log path, and a block
// counting blank addresses per field label.
TEST(EmailTexts, SummaryOfFailuresAndBlankAddresses)
{
    const QString log = QStringLiteral("/home/u/EmailFailures.log");
    mail::EmptyAddressTally none{};
    mail::EmptyAddressTally one{};
    // TallyEmptyAddress reports true and counts when the address is blank or only spaces, and
    // false for a real address, which leaves the tally as it was.
    EXPECT_TRUE(mail::TallyEmptyAddress(one, QStringLiteral("   "), QStringLiteral("email")));
    EXPECT_FALSE(mail::TallyEmptyAddress(one, QStringLiteral("a@b.gr"), QStringLiteral("email")));
    // two starts as a copy of one's single blank, and a null QString adds a second, so the count
    // reaches 2 and the word turns from the singular Κενό to the plural Κενά.
    mail::EmptyAddressTally two = one;
    mail::TallyEmptyAddress(two, QString(), QStringLiteral("email"));
    const QString blanks = QStringLiteral("\r\nΟι κενές ηλεκτρονικές διευθύνσεις αγνοήθηκαν απο τη "
                                          "διαδικασία αποστολής μηνυμάτων ...\n\n");
    // No failures and no blanks give an empty text. With sent above zero the notice shows the
    // ratio, such as 3/10, and breaks the sentence with \r\n. With sent 0 the ratio is left out.
    // The blank block follows the log path.
    const struct {
        int failed, sent;
        const mail::EmptyAddressTally *tally;
        QString expected;
    } cases[] = {
        {0, 5, &none, QString()},
        {0, 2, &one, blanks + QStringLiteral("email :1 Κενό\n")},
        {0, 2, &two, blanks + QStringLiteral("email :2 Κενά\n")},
        {3, 10, &none,
         QStringLiteral("Αποτυχία αποστολής 3/10 ηλεκτρονικών μηνυμάτων\r\n\r\nΓια λεπτομέρειες "
                        "σχετικά με τις αποτυχημένες αποστολές\r\nανατρέξτε στο αρχείο ") +
             log},
        {1, 0, &one,
         QStringLiteral("Αποτυχία αποστολής ηλεκτρονικών μηνυμάτων.\r\n\r\nΓια λεπτομέρειες "
                        "σχετικά με τις αποτυχημένες αποστολές ανατρέξτε στο αρχείο ") +
             log + blanks + QStringLiteral("email :1 Κενό\n")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(mail::EmailFailuresText(c.failed, c.sent, *c.tally, log), c.expected)
            << c.failed << "/" << c.sent;
}

// Two WriteLog calls into the same folder must add to one file, EmailFailures.log, rather than
// replace it.
TEST(EmailTexts, LogRecordsAreOwnerOnlyAndAppended)
{
    QTemporaryDir dir;
    ASSERT_TRUE(mail::WriteLog(dir.path(), QStringLiteral("πρώτη\r\nδεύτερη"),
                               QStringLiteral("EmailFailures")));
    ASSERT_TRUE(
        mail::WriteLog(dir.path(), QStringLiteral("τρίτη"), QStringLiteral("EmailFailures")));
    QFile file(dir.filePath(QStringLiteral("EmailFailures.log")));
    // Neither group nor others may read the log.
    EXPECT_EQ(file.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    // Anchored at both ends, the pattern admits exactly two records, each made of date, time, a
    // number of at least ten digits (possibly negative), and the text, then \r\n. A line break
    // inside a record's text is kept as written.
    const QRegularExpression record(QStringLiteral(
        "^\\d{1,2}/\\d{1,2}/\\d{4} \\d\\d:\\d\\d:\\d\\d - -?\\d{10,} - πρώτη\r\nδεύτερη\r\n"
        "\\d{1,2}/\\d{1,2}/\\d{4} \\d\\d:\\d\\d:\\d\\d - -?\\d{10,} - τρίτη\r\n$"));
    EXPECT_TRUE(record.match(text).hasMatch()) << text.toStdString();
}

// NULL columns load as port 25 and a 60-second timeout with no implicit TLS. The bcc loads empty
// when emailSendCopies is 0, and the user name loads empty when authentication is off, even though
// both columns hold values.
TEST(SmtpSettings, NullsGiveTheDefaultsAndThePasswordStaysOutOfTheDatabase)
{
    fixtures::DataFolder folder;
    db::Database &db = folder.db();
    db.Execute(QStringLiteral("UPDATE System SET SMTPServer = NULL, SMTPServerPort = NULL, "
                              "SMTPConnectTimeout = NULL, emailBcc = 'copy@school.gr', "
                              "emailSendCopies = 0, SMTPServerAuthenticate = 0, "
                              "SMTPServerUsername = 'u'"));
    mail::SmtpSettings loaded;
    ASSERT_TRUE(mail::SmtpSettings::Load(db, loaded));
    EXPECT_EQ(loaded.server.port, 25);
    EXPECT_EQ(loaded.server.timeoutSeconds, 60);
    EXPECT_FALSE(loaded.server.implicitTls);
    EXPECT_TRUE(loaded.bcc.isEmpty());
    EXPECT_FALSE(loaded.server.authenticate);
    EXPECT_TRUE(loaded.server.userName.isEmpty());

    // Port 465 is saved here so that the reload can show implicitTls switched on for that port.
    mail::SmtpSettings saved;
    saved.server.host = QStringLiteral("smtp.school.gr");
    saved.server.port = 465;
    saved.server.timeoutSeconds = 30;
    saved.server.authenticate = true;
    saved.server.userName = QStringLiteral("payroll");
    saved.from = QStringLiteral("office@school.gr");
    saved.fromDisplayName = QStringLiteral("Λογιστήριο");
    saved.sendCopies = true;
    saved.bcc = QStringLiteral("copy@school.gr");
    saved.Save(db);

    // Save must leave the password column NULL, so no password is ever written to the database.
    db::Recordset row = db.Query(QStringLiteral("SELECT SMTPServerPassword FROM System"));
    EXPECT_TRUE(row["SMTPServerPassword"].isNull());
    mail::SmtpSettings again;
    ASSERT_TRUE(mail::SmtpSettings::Load(db, again));
    EXPECT_EQ(again.server.host, saved.server.host);
    EXPECT_EQ(again.server.port, 465);
    EXPECT_TRUE(again.server.implicitTls);
    EXPECT_EQ(again.server.timeoutSeconds, 30);
    EXPECT_EQ(again.server.userName, saved.server.userName);
    // Load never fills the password; it comes only from LoadSmtpPassword.
    EXPECT_TRUE(again.server.password.isEmpty());
    EXPECT_EQ(again.from, saved.from);
    EXPECT_EQ(again.fromDisplayName, saved.fromDisplayName);
    EXPECT_EQ(again.bcc, saved.bcc);
}

// These tests reach no keyring: the password is kept in memory for the session, and the
// password an earlier version left in its per-user file is taken from it and the file removed.
TEST(SmtpPassword, WithoutAKeyringOnlyTheSessionKeepsIt)
{
    // Clears any session password left by an earlier test, so the value loaded below can only come
    // from the old file.
    mail::ForgetSessionSmtpPassword();
    const QString old = QStringLiteral("Παλιός-κωδικός-3");
    const QString path = mail::OldSmtpSecretsFile();
    {
        // The inner scope destroys the QSettings, which writes the INI file to disk before its
        // existence is asserted.
        QSettings file(path, QSettings::IniFormat);
        file.setValue(QStringLiteral("SMTP/Password"), old);
    }
    ASSERT_TRUE(QFile::exists(path));
    // With no keyring, the load reports keyring false and a non-empty problem, hands back the old
    // file's password, and deletes the file.
    const mail::SmtpPassword loaded = mail::LoadSmtpPassword();
    EXPECT_FALSE(loaded.keyring);
    EXPECT_FALSE(loaded.problem.isEmpty());
    EXPECT_EQ(loaded.password, old);
    EXPECT_FALSE(QFile::exists(path));

    QString problem;
    // Storing fails and explains why, yet the session still holds the new password, and the old
    // file is not written again.
    EXPECT_FALSE(mail::StoreSmtpPassword(QStringLiteral("Νέος-4"), &problem));
    EXPECT_FALSE(problem.isEmpty());
    EXPECT_EQ(mail::LoadSmtpPassword().password, QStringLiteral("Νέος-4"));
    EXPECT_FALSE(QFile::exists(path));
    mail::ForgetSessionSmtpPassword();
    EXPECT_TRUE(mail::LoadSmtpPassword().password.isEmpty());
}

// SmtpSettingsProblem returns an empty text when the settings are usable, otherwise a message that
// quotes the bad value; the rows match only part of it.
TEST(SmtpSettings, ServerAndSenderMustBeUsable)
{
    const struct {
        const char *host;
        const char *from;
        const char *problem; // "" when usable
        // The defaults let rows that test only the host and sender leave copies and bcc out.
        bool copies = false;
        const char *bcc = "";
    } cases[] = {
        {"smtp.school.gr", "office@school.gr", ""},
        {"127.0.0.1", "office@school.gr", ""},
        {"localhost", "a.b+c@school.gr", ""},
        {"mail.σχολείο.gr", "office@school.gr", ""},
        {"", "office@school.gr", "Δεν έχει οριστεί SMTP Server"},
        {"smtp school.gr", "office@school.gr", "δεν είναι έγκυρο όνομα"},
        {"-smtp.school.gr", "office@school.gr", "δεν είναι έγκυρο όνομα"},
        {"smtp..school.gr", "office@school.gr", "δεν είναι έγκυρο όνομα"},
        {"smtp.school.gr", "email", "Το email Αποστολέα «email» δεν είναι έγκυρη"},
        {"smtp.school.gr", "", "Το email Αποστολέα «» δεν είναι έγκυρη"},
        {"smtp.school.gr", "a@school.gr\r\nBcc: x@y.gr", "δεν είναι έγκυρη"},
        {"smtp.school.gr", "office@school.gr", "", true, "copies@school.gr"},
        {"smtp.school.gr", "office@school.gr",
         "Το email Παραλήπτη Αντιγράφων «copies at school» δεν είναι έγκυρη", true,
         "copies at school"},
        {"smtp.school.gr", "office@school.gr", "Το email Παραλήπτη Αντιγράφων «» δεν", true, " "},
        {"smtp.school.gr", "office@school.gr", "", false, "copies at school"}, // sent no copy
    };
    for (const auto &c : cases) {
        const QString problem =
            mail::SmtpSettingsProblem(QString::fromUtf8(c.host), QString::fromUtf8(c.from),
                                      c.copies, QString::fromUtf8(c.bcc));
        // An empty expected text marks a usable row. The last rows show the bcc is checked only
        // when copies are sent, and that " " is quoted as «», so it is trimmed first.
        if (*c.problem == '\0')
            EXPECT_TRUE(problem.isEmpty()) << c.host << " " << problem.toStdString();
        else
            EXPECT_TRUE(problem.contains(QString::fromUtf8(c.problem)))
                << c.host << " " << problem.toStdString();
    }
}

} // namespace
