/*
 * Tests SmtpClient and the message builder against a fake SMTP server from the test fixtures. A
 * table of Connect cases covers both TLS modes, trusted and unknown certificates, a missing
 * STARTTLS, a wrong password and a clear session without login. Further tests cover a server off
 * loopback, a refused STARTTLS, an unreachable port, a full send with a refused recipient in
 * between, the address check and subject folding. ServerOf builds the client settings from a
 * running fake, and each test then changes single fields. The fake records what it saw (secure
 * sessions, logins in clear, received mails), and the tests check those records as well as
 * Connect's result and LastError.
 */
#include "platform/mail/smtp_client.h"
#include "testing/smtp/fake_smtp_server.h"

#include <QHostAddress>
#include <QTemporaryDir>
#include <QTimeZone>
#include <gtest/gtest.h>

namespace {

using fixtures::FakeSmtpOptions;
using fixtures::FakeSmtpServer;

// Points the client at the fake through "localhost", so the loopback rule applies. trusted adds
// the fake's certificate as a CA file; without it, verification has to fail. The default password
// is the right one, equal to kRight.
mail::SmtpServer ServerOf(const FakeSmtpServer &fake, bool trusted = true, bool login = true)
{
    mail::SmtpServer server;
    server.host = QStringLiteral("localhost");
    server.port = fake.Port();
    server.timeoutSeconds = 10;
    server.authenticate = login;
    server.userName = QStringLiteral("payroll");
    server.password = QStringLiteral("s3cret");
    if (trusted)
        server.caFile = fixtures::FakeSmtpCertificate();
    return server;
}

// One row of the Connect table: the fake's options and the client's settings, then the expected
// outcome. errorPart must appear in LastError ("" matches any text), and secure tells whether the
// session reached TLS.
struct ConnectCase {
    const char *name;
    FakeSmtpOptions options;
    bool trusted;
    bool login;
    QString password;
    bool implicitTls;
    bool connects;
    const char *errorPart;
    bool secure; // the session reached TLS
};

class SmtpConnect : public ::testing::TestWithParam<ConnectCase> {};

// Besides the result, every case checks that no login travelled in clear and that Connect sent no
// mail. Two Disconnect calls in a row show that the second one is harmless.
TEST_P(SmtpConnect, OpensOnlyCheckedSessions)
{
    const ConnectCase &c = GetParam();
    FakeSmtpServer fake(c.options);
    mail::SmtpServer server = ServerOf(fake, c.trusted, c.login);
    server.password = c.password;
    server.implicitTls = c.implicitTls;
    mail::SmtpClient client(server);

    EXPECT_EQ(client.Connect(), c.connects) << client.LastError().toStdString();
    EXPECT_TRUE(client.LastError().contains(QString::fromUtf8(c.errorPart)))
        << client.LastError().toStdString();
    EXPECT_EQ(client.IsConnected(), c.connects);
    EXPECT_EQ(!fake.secureSessions.isEmpty(), c.secure);
    EXPECT_FALSE(fake.loginInClear);
    EXPECT_TRUE(fake.mails.empty());
    client.Disconnect();
    client.Disconnect();
    EXPECT_FALSE(client.IsConnected());
}

// Sets three options of the fake from flags; every other option keeps its default.
FakeSmtpOptions Options(bool implicitTls, bool startTls, bool requireLogin)
{
    FakeSmtpOptions options;
    options.implicitTls = implicitTls;
    options.offerStartTls = startTls;
    options.requireLogin = requireLogin;
    return options;
}

// The password used in every case except WrongPassword.
const QString kRight = QStringLiteral("s3cret");

// Rows read as: name, Options(implicitTls, offerStartTls, requireLogin), trusted, login, password,
// implicitTls, connects, errorPart, secure. WrongPassword reaches TLS and then fails on the
// server's 535. PlainWithoutLogin connects in clear only because the fake is on loopback and no
// login is asked.
INSTANTIATE_TEST_SUITE_P(
    Cases, SmtpConnect,
    ::testing::Values(ConnectCase{"StartTlsLogin", Options(false, true, true), true, true, kRight,
                                  false, true, "", true},
                      ConnectCase{"ImplicitTlsLogin", Options(true, false, true), true, true,
                                  kRight, true, true, "", true},
                      ConnectCase{"UnknownAuthority", Options(false, true, true), false, true,
                                  kRight, false, false, "δεν πιστοποιήθηκε", false},
                      ConnectCase{"UnknownAuthorityImplicit", Options(true, false, true), false,
                                  true, kRight, true, false, "δεν πιστοποιήθηκε", false},
                      ConnectCase{"NoStartTlsWithLogin", Options(false, false, true), true, true,
                                  kRight, false, false, "STARTTLS", false},
                      ConnectCase{"WrongPassword", Options(false, true, true), true, true,
                                  QStringLiteral("wrong"), false, false, "535", true},
                      ConnectCase{"PlainWithoutLogin", Options(false, false, false), true, false,
                                  QString(), false, true, "", false}),
    [](const auto &info) { return std::string(info.param.name); });

// A server on another address of this machine is, for the client, a server elsewhere: it is
// spoken to only through TLS, and a refused or missing STARTTLS ends the session before any
// mail or login.
TEST(SmtpClient, ServerOffLoopbackIsUsedOnlyThroughTls)
{
    // The test needs an address of this machine other than loopback, and stops when there is none.
    const QHostAddress elsewhere = fixtures::NonLoopbackAddress();
    ASSERT_FALSE(elsewhere.isNull()) << "the machine has no address besides loopback";
    const struct {
        const char *what;
        bool offerStartTls;
        bool refuseStartTls;
        bool login;
        const char *errorPart;
    } cases[] = {
        {"plain server, no login", false, false, false,
         "δεν προσφέρει ασφαλή σύνδεση (STARTTLS): τα μηνύματα δεν στέλνονται χωρίς "
         "κρυπτογράφηση"},
        {"plain server, login", false, false, true, "τα στοιχεία εισόδου δεν στέλνονται"},
        {"STARTTLS stripped from the reply", false, false, false, "δεν προσφέρει ασφαλή"},
        {"STARTTLS refused on the way, no login", true, true, false, "αρνήθηκε το STARTTLS"},
        {"STARTTLS refused on the way, login", true, true, true, "αρνήθηκε το STARTTLS"},
        // TLS is tried, and the certificate's name (localhost) must match the address.
        {"STARTTLS with a certificate for another name", true, false, false, "δεν πιστοποιήθηκε"},
    };
    // The stripped case sets the same flags as the plain one: to the client, a missing STARTTLS
    // looks the same whether it was never offered or removed on the way.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        FakeSmtpOptions options;
        options.address = elsewhere;
        options.offerStartTls = c.offerStartTls;
        options.refuseStartTls = c.refuseStartTls;
        // The fake asks for no login, so each failure comes from the client's own rules; anyLogin
        // stays false only if the client never tried to log in.
        options.requireLogin = false;
        FakeSmtpServer fake(options);
        ASSERT_TRUE(fake.isListening());
        mail::SmtpServer server = ServerOf(fake, true, c.login);
        // The host is the bare address, so in the last case the fake's certificate, made for
        // localhost, does not match it.
        server.host = elsewhere.toString();
        mail::SmtpClient client(server);

        EXPECT_FALSE(client.Connect());
        EXPECT_TRUE(client.LastError().contains(QString::fromUtf8(c.errorPart)))
            << client.LastError().toStdString();
        EXPECT_FALSE(client.IsConnected());
        EXPECT_FALSE(fake.anyLogin);
        EXPECT_TRUE(fake.mails.empty());
        // After a failed Connect, Send must refuse as well, and the fake must still hold no mail.
        mail::MailMessage message;
        message.from = {QStringLiteral("office@school.gr"), QString()};
        message.to = {{QStringLiteral("a@school.gr"), QString()}};
        EXPECT_FALSE(client.Send(message));
        EXPECT_TRUE(fake.mails.empty());
    }
}

// On loopback a refused STARTTLS is no leave to go on in clear either.
TEST(SmtpClient, RefusedStartTlsOnLoopbackEndsTheSession)
{
    // Even on loopback with no login, a STARTTLS that was offered and then refused fails Connect
    // instead of going on in clear.
    FakeSmtpOptions options;
    options.refuseStartTls = true;
    options.requireLogin = false;
    FakeSmtpServer fake(options);
    mail::SmtpClient client(ServerOf(fake, true, false));
    EXPECT_FALSE(client.Connect());
    EXPECT_TRUE(client.LastError().contains(QStringLiteral("αρνήθηκε το STARTTLS")))
        << client.LastError().toStdString();
}

TEST(SmtpClient, UnreachableServerGivesTheReason)
{
    // A fake is started and destroyed only to obtain a port that nothing listens on any more.
    quint16 port = 0;
    {
        FakeSmtpServer closed;
        port = closed.Port();
    }
    mail::SmtpServer server;
    server.host = QStringLiteral("127.0.0.1");
    server.port = port;
    server.timeoutSeconds = 5;
    mail::SmtpClient client(server);
    EXPECT_FALSE(client.Connect());
    // Only the prefix is fixed; the reason after it is the socket's error text, which varies by
    // system.
    EXPECT_TRUE(client.LastError().startsWith(
        QStringLiteral("Αποτυχία σύνδεσης με τον SMTP Server 127.0.0.1: ")))
        << client.LastError().toStdString();
}

TEST(SmtpClient, SendsToRecipientsAndBlindCopiesAndGoesOnAfterARefusal)
{
    FakeSmtpOptions options;
    // The fake refuses this one address, and the second Send uses it.
    options.refusedRecipients = {QStringLiteral("gone@school.gr")};
    FakeSmtpServer fake(options);
    mail::SmtpClient client(ServerOf(fake));
    ASSERT_TRUE(client.Connect()) << client.LastError().toStdString();

    QTemporaryDir dir;
    // A Greek file name with a blank exercises the filename*=UTF-8'' parameter checked below.
    const QString pdf = dir.filePath(QStringLiteral("Μισθοδοσία 5-2026.pdf"));
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    const QByteArray content = QByteArray("%PDF-1.4 payslip ") + QByteArray(500, 'x');
    file.write(content);
    file.close();

    mail::MailMessage message;
    message.from = {QStringLiteral("office@school.gr"), QStringLiteral("Λογιστήριο")};
    message.to = {{QStringLiteral("a@school.gr"), QStringLiteral("Παπαδόπουλος Νίκος")},
                  {QStringLiteral("b@school.gr"), QString()}};
    message.bcc = {QStringLiteral("copies@school.gr")};
    message.subject = QStringLiteral("Εκκαθαριστικό");
    // The text has a line holding just a dot, which in clear would end the DATA; it must travel
    // only as base64.
    message.text = QStringLiteral("Καλημέρα σας.\n.\nΤέλος");
    message.attachments = {pdf};
    ASSERT_TRUE(client.Send(message)) << client.LastError().toStdString();

    mail::MailMessage refused = message;
    refused.to = {{QStringLiteral("gone@school.gr"), QString()}};
    // The refusal carries the fake's 550. The third Send shows that the session still works after
    // the refusal.
    EXPECT_FALSE(client.Send(refused));
    EXPECT_TRUE(client.LastError().contains(QStringLiteral("550")))
        << client.LastError().toStdString();
    ASSERT_TRUE(client.Send(message)) << client.LastError().toStdString();
    client.Disconnect();

    // Two mails, not three: the refused one was never accepted.
    ASSERT_EQ(fake.mails.size(), 2u);
    const fixtures::ReceivedMail &mail = fake.mails[0];
    EXPECT_EQ(mail.from, QStringLiteral("office@school.gr"));
    // The envelope lists the To addresses, then the blind copy, in order, while the data never
    // names the blind copy.
    EXPECT_EQ(mail.recipients,
              QStringList({QStringLiteral("a@school.gr"), QStringLiteral("b@school.gr"),
                           QStringLiteral("copies@school.gr")}));
    EXPECT_FALSE(mail.data.contains("copies@"));
    EXPECT_FALSE(mail.data.contains("\nBcc"));
    EXPECT_TRUE(
        mail.data.contains("=?UTF-8?B?" + QStringLiteral("Εκκαθαριστικό").toUtf8().toBase64()));
    EXPECT_TRUE(mail.data.contains(QStringLiteral("Καλημέρα σας.\n.\nΤέλος").toUtf8().toBase64()));
    // The base64 of the attachment is split into lines, so line ends are removed before searching
    // for it.
    QByteArray flat = mail.data;
    flat.replace("\r\n", "");
    EXPECT_TRUE(flat.contains(content.toBase64()));
    EXPECT_TRUE(mail.data.contains("filename*=UTF-8''"));
    // No line of the data starts with a dot, so the lone dot that ends DATA cannot appear early.
    for (const QByteArray &line : mail.data.split('\n'))
        EXPECT_FALSE(line.startsWith('.'));
}

TEST(SmtpClient, RefusesAddressesThatCouldAddRecipientsOrHeaders)
{
    const struct {
        const char *address;
        bool plain;
    } cases[] = {
        {"a@school.gr", true},
        {"a.b+c@mail.school.gr", true},
        {"", false},
        {"a", false},
        {"@school.gr", false},
        {"a@", false},
        {"a@b@c", false},
        {"a b@school.gr", false},
        {"a@school.gr\r\nBcc: x@y", false},
        {"a@school.gr;b@school.gr", false},
        {"a@school.gr,b@school.gr", false},
        {"<a@school.gr>", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(mail::IsPlainAddress(QString::fromUtf8(c.address)), c.plain) << c.address;
}

TEST(MailMessage, LongGreekSubjectFoldsIntoShortLines)
{
    mail::MailMessage message;
    message.from = {QStringLiteral("office@school.gr"), QString()};
    // A display name with quotes and Greek letters checks that the To header encodes it.
    message.to = {{QStringLiteral("a@school.gr"), QStringLiteral("Ένας \"όνομα\"")}};
    // 300 Greek capital omegas make 600 bytes of UTF-8, far too long for one header line, so the
    // subject has to be split over several encoded words.
    message.subject = QString(300, QChar(0x03A9));
    const QByteArray data =
        mail::BuildMessage(message, QDateTime(QDate(2026, 5, 1), QTime(9, 0), QTimeZone::utc()),
                           QStringLiteral("XYZ"));
    // The fixed time, 1 May 2026 at 09:00 UTC, must come out as the first header, the Date.
    EXPECT_TRUE(data.startsWith("Date: Fri, 01 May 2026 09:00:00 +0000\r\n"));
    // Every line stays within 78 characters with its CR counted, because splitting on LF leaves
    // the CR at the end of each line.
    for (const QByteArray &line : data.split('\n'))
        EXPECT_LE(line.size(), 78);
    QByteArray decoded;
    const qsizetype subject = data.indexOf("Subject: ");
    // The Subject header runs from "Subject: " up to the CR LF before Message-ID, folded lines
    // included.
    const QByteArray header = data.mid(subject, data.indexOf("\r\nMessage-ID") - subject);
    // Splitting on "?" leaves the base64 part of each =?UTF-8?B?...?= word. The filter drops
    // "UTF-8", "B", "=" and the parts that hold blanks between words, and the decoded bytes,
    // joined, must rebuild the whole subject.
    for (QByteArray word : header.split('?'))
        if (word.size() > 4 && !word.contains(' ') && word != "UTF-8")
            decoded += QByteArray::fromBase64(word);
    EXPECT_EQ(QString::fromUtf8(decoded), message.subject);
}

} // namespace
