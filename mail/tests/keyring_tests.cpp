/*
 * Tests the SMTP password against a running keyring: storing and reading it, moving a password
 * from the old per-user INI file into the keyring and wiping that file, and a full send over a
 * fake SMTP server after which no watched folder holds the secret. The fixture clears the session
 * password and deletes the stored item before each test, so each test starts with nothing kept
 * anywhere. KeyringRead is called directly to check what LoadSmtpPassword and StoreSmtpPassword
 * left behind.
 */
#include "mail/smtp_settings.h"
#include "platform/mail/keyring.h"
#include "platform/settings/settings.h"
#include "testing/data_folder_fixture.h"
#include "testing/keyring/secret_scan.h"
#include "testing/smtp/fake_smtp_server.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <gtest/gtest.h>
#include <unistd.h>

// These tests run against a real Secret Service (gnome-keyring in a D-Bus session and a home of
// their own, see testing/keyring/with-keyring.sh).
namespace {

using Result = mail::KeyringReply::Result;

class Keyring : public ::testing::Test {
protected:
    void SetUp() override
    {
        mail::ForgetSessionSmtpPassword();
        // The assertion needs Done whether or not an item was stored, so any other reply means no
        // service is reachable.
        ASSERT_EQ(mail::KeyringDelete(QStringLiteral("SMTPServerPassword")).result, Result::Done)
            << "no Secret Service: run this test through testing/keyring/with-keyring.sh";
    }
};

TEST_F(Keyring, ThePasswordLivesInTheKeyringOnly)
{
    const QString secret = QStringLiteral("Μυστικό-κλειδί-42");
    // With the keyring reachable, keyring is true even when nothing is stored, and the password is
    // empty.
    EXPECT_TRUE(mail::LoadSmtpPassword().keyring);
    EXPECT_TRUE(mail::LoadSmtpPassword().password.isEmpty());

    QString problem;
    ASSERT_TRUE(mail::StoreSmtpPassword(secret, &problem)) << problem.toStdString();
    const mail::KeyringReply raw = mail::KeyringRead(QStringLiteral("SMTPServerPassword"));
    EXPECT_EQ(raw.result, Result::Done);
    EXPECT_EQ(raw.secret, secret);
    // Forgetting the session copy forces the next load to read the keyring rather than memory.
    mail::ForgetSessionSmtpPassword();
    const mail::SmtpPassword loaded = mail::LoadSmtpPassword();
    EXPECT_TRUE(loaded.keyring);
    EXPECT_EQ(loaded.password, secret);

    // An emptied box removes it.
    ASSERT_TRUE(mail::StoreSmtpPassword(QString()));
    EXPECT_EQ(mail::KeyringRead(QStringLiteral("SMTPServerPassword")).result, Result::NotFound);
    EXPECT_TRUE(mail::LoadSmtpPassword().password.isEmpty());
}

TEST_F(Keyring, APasswordOfTheOldFileMovesToTheKeyringAndTheFileGoes)
{
    const QString old = QStringLiteral("Παλιός-κωδικός-1");
    const QString path = mail::OldSmtpSecretsFile();
    {
        QSettings file(path, QSettings::IniFormat);
        file.setValue(QStringLiteral("SMTP/Password"), old);
        // sync writes the file at once, before the existence check.
        file.sync();
    }
    ASSERT_TRUE(QFile::exists(path));

    EXPECT_EQ(mail::LoadSmtpPassword().password, old);
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(mail::KeyringRead(QStringLiteral("SMTPServerPassword")).secret, old);
    // After the session copy is forgotten, the moved password still loads, now from the keyring.
    mail::ForgetSessionSmtpPassword();
    EXPECT_EQ(mail::LoadSmtpPassword().password, old);
}

// The old file's bytes are overwritten before it goes (a second name of the file reads no
// password), and a file that cannot go is reported, naming it.
TEST_F(Keyring, TheOldFileIsOverwrittenAndOneThatStaysIsReported)
{
    // Plain letters, which the file keeps as they are.
    const QString old = QStringLiteral("old-password-2");
    const QString path = mail::OldSmtpSecretsFile();
    // A hard link to the old file, which keeps the file's bytes readable after its first name is
    // removed.
    const QString secondName = path + QStringLiteral(".link");
    const struct {
        const char *name;
        bool stays; // the path is a folder with a file in it, which no removal of a file takes
    } cases[] = {{"Removed", false}, {"CannotBeRemoved", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.stays) {
            // A folder at the old file's path, with a file inside, cannot be removed as a file,
            // which forces the failure branch.
            ASSERT_TRUE(QDir().mkpath(path));
            QFile inside(QDir(path).filePath(QStringLiteral("keep")));
            ASSERT_TRUE(inside.open(QIODevice::WriteOnly));
        } else {
            {
                QSettings file(path, QSettings::IniFormat);
                file.setValue(QStringLiteral("SMTP/Password"), old);
            }
            QFile::remove(secondName);
            // Both names share one inode, so reading the link afterwards shows whether the bytes
            // were overwritten or only unlinked.
            ASSERT_EQ(::link(QFile::encodeName(path).constData(),
                             QFile::encodeName(secondName).constData()),
                      0);
            QFile written(secondName);
            ASSERT_TRUE(written.open(QIODevice::ReadOnly));
            ASSERT_TRUE(written.readAll().contains(old.toUtf8()));
        }

        // Returns an empty notice when the file is gone; otherwise the notice names the native
        // path and says the password remains unencrypted.
        const QString notice = mail::MoveOldSmtpPassword();

        if (c.stays) {
            EXPECT_TRUE(notice.contains(QDir::toNativeSeparators(path))) << notice.toStdString();
            EXPECT_TRUE(notice.contains(QStringLiteral("χωρίς κρυπτογράφηση")));
            // Removing the folder lets the next test create the old file at this path.
            QDir(path).removeRecursively();
        } else {
            EXPECT_TRUE(notice.isEmpty()) << notice.toStdString();
            EXPECT_FALSE(QFileInfo::exists(path));
            QFile link(secondName);
            ASSERT_TRUE(link.open(QIODevice::ReadOnly));
            EXPECT_FALSE(link.readAll().contains(old.toUtf8()));
            link.close();
            QFile::remove(secondName);
        }
    }
}

// A whole session: settings saved, the password kept, a login and a mail over STARTTLS; then no
// file under the session's home, the settings or the data folder holds the password.
TEST_F(Keyring, NoFileHoldsThePasswordAfterASession)
{
    const QString secret = QStringLiteral("Κλειδί-σε-κλειδοθήκη-7");
    // The fake server accepts only this password, so the login below proves the keyring gave back
    // the right value.
    fixtures::FakeSmtpOptions options;
    options.password = secret;
    fixtures::FakeSmtpServer server(options);
    fixtures::DataFolder folder;
    mail::SmtpSettings settings;
    settings.server.host = QStringLiteral("localhost");
    settings.server.port = server.Port();
    settings.server.timeoutSeconds = 10;
    settings.server.authenticate = true;
    settings.server.userName = QStringLiteral("payroll");
    settings.from = QStringLiteral("office@school.gr");
    settings.Save(folder.db());
    ASSERT_TRUE(mail::StoreSmtpPassword(secret));
    // With the session copy dropped, the password used below must come from the keyring.
    mail::ForgetSessionSmtpPassword();

    mail::SmtpSettings loaded;
    ASSERT_TRUE(mail::SmtpSettings::Load(folder.db(), loaded));
    EXPECT_TRUE(loaded.server.password.isEmpty());
    loaded.server.password = mail::LoadSmtpPassword().password;
    // The fake server's certificate is trusted so that STARTTLS can be set up before the login.
    loaded.server.caFile = fixtures::FakeSmtpCertificate();
    mail::SmtpClient client(loaded.server);
    ASSERT_TRUE(client.Connect()) << client.LastError().toStdString();
    mail::MailMessage message;
    message.from = {loaded.from, QString()};
    message.to = {{QStringLiteral("a@school.gr"), QString()}};
    message.subject = QStringLiteral("Εκκαθαριστικό");
    ASSERT_TRUE(client.Send(message)) << client.LastError().toStdString();
    client.Disconnect();
    EXPECT_EQ(server.mails.size(), 1u);
    // loginInClear false shows the credentials were sent only after TLS began.
    EXPECT_FALSE(server.loginInClear);

    // FilesHolding searches these folders for the secret and lists every file that contains it.
    const QStringList written = fixtures::FilesHolding(
        {qEnvironmentVariable("HOME"), folder.databaseFolder(), folder.programFolder(),
         QFileInfo(settings::FilePath(settings::Scope::User)).absolutePath(),
         QFileInfo(settings::FilePath(settings::Scope::Machine)).absolutePath(),
         QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation)},
        secret);
    EXPECT_TRUE(written.isEmpty()) << written.join(u'\n').toStdString();
}

} // namespace
