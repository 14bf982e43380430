/*
 * An SMTP server inside the test process, listening on a free port at the options' address. Each
 * connection gets a QSslSocket with the test certificate and key, plus a Session shared with its
 * readyRead handler. That handler buffers incoming bytes and handles every complete command line,
 * or in DATA mode every complete message, each time data arrives. The options decide implicit TLS,
 * whether STARTTLS is offered or refused, whether login is required and which recipients are
 * refused. What happened is kept in `mails`, `sessions`, `secureSessions`, `anyLogin` and
 * `loginInClear`.
 */
#include "testing/smtp/fake_smtp_server.h"

#include <QFile>
#include <QNetworkInterface>
#include <QSslKey>
#include <QSslSocket>
#include <memory>

namespace fixtures {
namespace {

// Per-connection state. It is held by shared_ptr in the readyRead handler, so it lives as long as
// that connection.
struct Session {
    QSslSocket *socket = nullptr;
    QByteArray buffer;
    bool inData = false;
    bool loggedIn = false;
    bool loginUser = false; // AUTH LOGIN waits for the user name
    bool loginPass = false; // ... then for the password
    QString pendingUser;
    ReceivedMail mail;
};

// The word of `line` at `index`, and with `rest` everything after it.
QByteArray Word(const QByteArray &line, int index, bool rest = false)
{
    const QList<QByteArray> words = line.split(' ');
    if (index >= words.size())
        return {};
    return rest ? words.mid(index).join(' ') : words[index];
}

QByteArray ReadFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

QString FakeSmtpCertificate()
{
    return QStringLiteral(FAKE_SMTP_DIR "/localhost.crt");
}

FakeSmtpServer::FakeSmtpServer(FakeSmtpOptions options) : options_(std::move(options))
{
    // Port 0 lets the system choose a free port.
    listen(options_.address, 0);
}

// The first IPv4 address that is not loopback, or a null address when the machine has none.
QHostAddress NonLoopbackAddress()
{
    for (const QHostAddress &address : QNetworkInterface::allAddresses())
        if (address.protocol() == QAbstractSocket::IPv4Protocol && !address.isLoopback())
            return address;
    return {};
}

void FakeSmtpServer::incomingConnection(qintptr descriptor)
{
    // Parented to the server; deleteLater below frees it earlier, on disconnect.
    auto *socket = new QSslSocket(this);
    socket->setSocketDescriptor(descriptor);
    socket->setLocalCertificate(QSslCertificate(ReadFile(FakeSmtpCertificate())));
    socket->setPrivateKey(
        QSslKey(ReadFile(QStringLiteral(FAKE_SMTP_DIR "/localhost.key")), QSsl::Rsa));
    // VerifyNone: the server asks the client for no certificate.
    socket->setPeerVerifyMode(QSslSocket::VerifyNone);
    ++sessions;
    auto session = std::make_shared<Session>();
    session->socket = socket;
    auto reply = [socket](const QByteArray &line) { socket->write(line + "\r\n"); };

    // Adds one entry per finished handshake, whether it came from implicit TLS or from STARTTLS.
    QObject::connect(socket, &QSslSocket::encrypted, this, [this] { secureSessions << "tls"; });
    QObject::connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
    QObject::connect(socket, &QSslSocket::readyRead, this, [this, session, reply] {
        QSslSocket *s = session->socket;
        // Bytes are appended and the loop handles as many complete commands as the buffer holds.
        // It returns when a line is incomplete, so commands split across reads, or several sent at
        // once, both work.
        session->buffer += s->readAll();
        for (;;) {
            if (session->inData) {
                const qsizetype end = session->buffer.indexOf("\r\n.\r\n");
                if (end < 0)
                    return;
                // The message keeps its final CRLF, and the 5-byte terminator is removed. For
                // "Hi\r\n.\r\nQUIT\r\n", end is 2: data becomes "Hi\r\n" and "QUIT\r\n" is handled
                // on the next pass.
                session->mail.data = session->buffer.left(end + 2);
                session->buffer.remove(0, end + 5);
                session->inData = false;
                mails.push_back(session->mail);
                session->mail = {};
                reply("250 queued");
                continue;
            }
            const qsizetype end = session->buffer.indexOf("\r\n");
            if (end < 0)
                return;
            const QByteArray line = session->buffer.left(end);
            session->buffer.remove(0, end + 2);
            const QByteArray verb = Word(line, 0).toUpper();
            const QByteArray argument = Word(line, 1, true);
            // The LOGIN exchange is checked before the verb, since those two lines are base64
            // answers and not commands.
            if (session->loginUser) {
                session->loginUser = false;
                session->loginPass = true;
                session->pendingUser = QString::fromUtf8(QByteArray::fromBase64(line));
                reply("334 UGFzc3dvcmQ6");
            } else if (session->loginPass) {
                session->loginPass = false;
                session->loggedIn =
                    session->pendingUser == options_.userName &&
                    QString::fromUtf8(QByteArray::fromBase64(line)) == options_.password;
                reply(session->loggedIn ? "235 ok" : "535 authentication failed");
            } else if (verb == "EHLO" || verb == "HELO") {
                reply("250-fake.localhost");
                // STARTTLS is advertised only when the options offer it and the connection is not
                // yet encrypted.
                if (options_.offerStartTls && !s->isEncrypted())
                    reply("250-STARTTLS");
                reply("250-AUTH PLAIN LOGIN");
                reply("250 8BITMIME");
            } else if (verb == "STARTTLS" && options_.refuseStartTls) {
                reply("454 TLS not available");
            } else if (verb == "STARTTLS" && options_.offerStartTls && !s->isEncrypted()) {
                reply("220 ready");
                // Bytes received in clear before the handshake are dropped, so none of them is
                // read as an encrypted command.
                session->buffer.clear();
                s->startServerEncryption();
            } else if (verb == "AUTH") {
                // Any AUTH counts as a login attempt, and one made before encryption is recorded
                // as in clear, whatever the outcome.
                anyLogin = true;
                if (!s->isEncrypted())
                    loginInClear = true;
                const QByteArray mechanism = Word(argument, 0).toUpper();
                if (mechanism == "PLAIN") {
                    // PLAIN carries base64 of authzid, user and password joined by NUL, so exactly
                    // three parts are expected.
                    const QList<QByteArray> parts =
                        QByteArray::fromBase64(Word(argument, 1, true)).split('\0');
                    session->loggedIn = parts.size() == 3 &&
                                        QString::fromUtf8(parts[1]) == options_.userName &&
                                        QString::fromUtf8(parts[2]) == options_.password;
                    reply(session->loggedIn ? "235 ok" : "535 authentication failed");
                } else if (mechanism == "LOGIN") {
                    session->loginUser = true;
                    reply("334 VXNlcm5hbWU6");
                } else {
                    reply("504 unknown mechanism");
                }
            } else if (verb == "MAIL") {
                // MAIL resets the message and keeps what lies between '<' and the last character;
                // "FROM:<a@b>" gives "a@b".
                if (options_.requireLogin && !session->loggedIn) {
                    reply("530 authentication required");
                } else {
                    session->mail = {};
                    session->mail.from =
                        QString::fromUtf8(argument.mid(argument.indexOf('<') + 1)).chopped(1);
                    reply("250 ok");
                }
            } else if (verb == "RCPT") {
                const QString to =
                    QString::fromUtf8(argument.mid(argument.indexOf('<') + 1)).chopped(1);
                // A refused recipient gets 550 and is left out of the message's recipients.
                if (options_.refusedRecipients.contains(to)) {
                    reply("550 mailbox unavailable");
                } else {
                    session->mail.recipients << to;
                    reply("250 ok");
                }
            } else if (verb == "DATA") {
                session->inData = true;
                reply("354 go ahead");
            } else if (verb == "RSET") {
                session->mail = {};
                reply("250 ok");
            } else if (verb == "QUIT") {
                reply("221 bye");
                // Returns at once, leaving anything after QUIT unread.
                s->disconnectFromHost();
                return;
            } else {
                reply("502 not implemented");
            }
        }
    });
    // With implicit TLS, the handshake is started before the 220 greeting is written. Otherwise
    // the greeting goes out in clear, and TLS comes only through STARTTLS.
    if (options_.implicitTls)
        socket->startServerEncryption();
    reply("220 fake.localhost ESMTP");
}

} // namespace fixtures
