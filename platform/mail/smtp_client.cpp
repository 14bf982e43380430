/*
 * Drives one SMTP session over a QSslSocket held in Impl. Connect opens the socket, with TLS at
 * once or later by STARTTLS, reads the 220 greeting, sends EHLO, takes STARTTLS or refuses a clear
 * session, and logs in. Send then runs MAIL FROM, one RCPT TO per recipient, DATA and the closing
 * dot. Every command goes through Command and ReadReply: they pull bytes into a shared buffer and
 * wait on a local event loop in WaitFor until a whole reply has arrived, the socket drops or the
 * time-out passes. Fail stores a Greek text as the error and returns false, so the steps chain
 * with &&; certificate errors the socket reports are gathered in sslErrors and come first in that
 * text.
 */
#include "platform/mail/smtp_client.h"

#include <QDateTime>
#include <QEventLoop>
#include <QFile>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTimer>
#include <QUuid>
#include <stdexcept>

namespace mail {
namespace {

// One parsed server reply; code comes from its last line and stays 0 until a reply is read.
struct Reply {
    int code = 0;
    QString text; // the reply's lines without their codes, joined by blanks
};

// Joins the texts of all errors of one sslErrors signal with "; ", so each signal adds one entry
// to Impl::sslErrors.
QString ErrorsText(const QList<QSslError> &errors)
{
    QStringList texts;
    for (const QSslError &error : errors)
        texts << error.errorString();
    return texts.join(QStringLiteral("; "));
}

} // namespace

// State behind SmtpClient. buffer holds bytes read but not yet split into reply lines, and
// connected turns true only once Connect has finished every step.
struct SmtpClient::Impl {
    SmtpServer server;
    QSslSocket socket;
    QByteArray buffer;
    QString error;
    QStringList sslErrors;
    bool connected = false;
    QStringList extensions; // EHLO lines after the first, upper case

    // Runs the event loop until `done` holds, the socket fails or the time-out passes.
    template <typename Done> bool WaitFor(Done done)
    {
        // A condition that already holds returns at once without running a loop, for example when
        // a reply line is already in the buffer.
        if (done())
            return true;
        QEventLoop loop;
        QTimer timer;
        timer.setSingleShot(true);
        // Each socket signal tests the condition again; a socket that has fallen to
        // UnconnectedState also ends the wait, so a dropped server does not hold the caller until
        // the time-out.
        const auto check = [&] {
            if (done() || socket.state() == QAbstractSocket::UnconnectedState)
                loop.quit();
        };
        QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
        QObject::connect(&socket, &QSslSocket::readyRead, &loop, check);
        QObject::connect(&socket, &QSslSocket::encrypted, &loop, check);
        QObject::connect(&socket, &QSslSocket::connected, &loop, check);
        QObject::connect(&socket, &QSslSocket::disconnected, &loop, &QEventLoop::quit);
        QObject::connect(&socket, &QSslSocket::errorOccurred, &loop, &QEventLoop::quit);
        // A zero or negative timeoutSeconds still waits one second, because std::max raises it to
        // 1.
        timer.start(std::max(1, server.timeoutSeconds) * 1000);
        loop.exec();
        // The result is the condition itself, not the reason the loop stopped, so a time-out, an
        // error or a disconnect all give false unless the condition happens to hold.
        return done();
    }

    // Picks the text for a failed wait: certificate errors first, because they explain a broken
    // handshake better than the socket's own error; then the socket's error; and, when neither is
    // set, a time-out.
    QString SocketProblem() const
    {
        if (!sslErrors.isEmpty())
            return QStringLiteral("Ο διακομιστής δεν πιστοποιήθηκε (%1)")
                .arg(sslErrors.join(QStringLiteral("; ")));
        if (socket.error() != QAbstractSocket::UnknownSocketError)
            return socket.errorString();
        return QStringLiteral("ο διακομιστής δεν απάντησε εγκαίρως");
    }

    // Records the text for LastError and returns false, so a failing step can be written as return
    // Fail(...) or ok = Fail(...).
    bool Fail(const QString &text)
    {
        error = text;
        return false;
    }

    // A whole reply, multi-line ones included; false on a time-out or a closed connection.
    bool ReadReply(Reply &reply)
    {
        QStringList lines;
        for (;;) {
            // A line is parsed only once its LF has arrived; trimmed() removes the CR before it.
            const qsizetype end = buffer.indexOf('\n');
            if (end < 0) {
                // The condition also reads: each time the loop wakes, it drains the socket into
                // the buffer before looking for a complete line.
                if (!WaitFor([&] {
                        buffer += socket.readAll();
                        return buffer.contains('\n');
                    }))
                    return Fail(QStringLiteral("Διακοπή επικοινωνίας με τον SMTP Server: ") +
                                SocketProblem());
                continue;
            }
            // Example: the buffer "250-SIZE 10\r\n250 OK\r\n" first yields the line "250-SIZE 10";
            // mid(4) keeps "SIZE 10", and the dash after the code means more lines follow.
            const QByteArray line = buffer.left(end).trimmed();
            buffer.remove(0, end + 1);
            if (line.size() < 3)
                return Fail(QStringLiteral("Μη αναγνωρίσιμη απάντηση του SMTP Server"));
            lines << QString::fromUtf8(line.mid(4));
            // A bare code, or a code followed by a blank, ends the reply. In the example above
            // "250 OK" sets code 250 and text "SIZE 10 OK".
            if (line.size() == 3 || line.at(3) == ' ') {
                reply.code = line.left(3).toInt();
                reply.text = lines.join(QLatin1Char(' '));
                if (reply.code == 250 && lines.size() > 1)
                    extensions = lines.mid(1);
                return true;
            }
        }
    }

    bool Command(const QByteArray &line, Reply &reply)
    {
        // The line is queued in the socket and leaves while ReadReply waits in the event loop for
        // the answer.
        socket.write(line + "\r\n");
        return ReadReply(reply);
    }

    // A command whose reply must carry `expected` (or, when `alternative` is given, that code).
    bool Expect(const QByteArray &line, int expected, const QString &what, int alternative = 0)
    {
        Reply reply;
        if (!Command(line, reply))
            return false;
        // With alternative 0 only the expected code passes; Send gives 251 for RCPT, so a
        // forwarded recipient counts as well. The failure text carries the server's code and text,
        // for example ": 550 no such user".
        if (reply.code != expected && (alternative == 0 || reply.code != alternative))
            return Fail(QStringLiteral("%1: %2 %3").arg(what).arg(reply.code).arg(reply.text));
        return true;
    }

    // Compares only the first word of each EHLO line, ignoring case: "STARTTLS" matches, but
    // "STARTTLSX", or the same word later in a line, does not.
    bool HasExtension(const QString &name) const
    {
        for (const QString &line : extensions)
            if (line.section(QLatin1Char(' '), 0, 0).compare(name, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    }

    // Takes the mechanisms from the first EHLO line whose first word is AUTH, upper-cased: "auth
    // login plain" gives {"LOGIN", "PLAIN"}. Without such a line the list is empty.
    QStringList AuthMechanisms() const
    {
        for (const QString &line : extensions)
            if (line.section(QLatin1Char(' '), 0, 0)
                    .compare(QLatin1String("AUTH"), Qt::CaseInsensitive) == 0)
                return line.toUpper().split(QLatin1Char(' '), Qt::SkipEmptyParts).mid(1);
        return {};
    }

    bool Hello()
    {
        extensions.clear();
        // The extension list is cleared first, so the EHLO sent after TLS replaces whatever the
        // clear session offered.
        return Expect("EHLO localhost", 250, QStringLiteral("Ο SMTP Server αρνήθηκε το EHLO"));
    }

    bool StartTls()
    {
        if (!Expect("STARTTLS", 220, QStringLiteral("Ο SMTP Server αρνήθηκε το STARTTLS")))
            return false;
        // Bytes read before the switch belong to the clear session; they are dropped so that
        // nothing received in clear is read as a reply inside TLS.
        buffer.clear();
        socket.startClientEncryption();
        if (!WaitFor([&] { return socket.isEncrypted(); }))
            return Fail(QStringLiteral("Αποτυχία ασφαλούς σύνδεσης (TLS): ") + SocketProblem());
        // EHLO is repeated after the handshake; Login then reads its mechanisms from this list,
        // the one taken over TLS.
        return Hello();
    }

    bool Login()
    {
        const QStringList mechanisms = AuthMechanisms();
        // PLAIN wins when it is offered: a single command carrying base64 of NUL, user, NUL,
        // password. For user "u" and password "p" that is the four bytes \0u\0p.
        if (mechanisms.contains(QLatin1String("PLAIN"))) {
            const QByteArray token =
                ('\0' + server.userName.toUtf8() + '\0' + server.password.toUtf8()).toBase64();
            return Expect("AUTH PLAIN " + token, 235,
                          QStringLiteral("Αποτυχία πιστοποίησης στον SMTP Server"));
        }
        if (mechanisms.contains(QLatin1String("LOGIN"))) {
            const QString what = QStringLiteral("Αποτυχία πιστοποίησης στον SMTP Server");
            // LOGIN takes three steps. && stops at the first reply that is not as expected, so the
            // password goes out only after the server has asked with 334 twice.
            return Expect("AUTH LOGIN", 334, what) &&
                   Expect(server.userName.toUtf8().toBase64(), 334, what) &&
                   Expect(server.password.toUtf8().toBase64(), 235, what);
        }
        return Fail(
            QStringLiteral("Ο SMTP Server δεν προσφέρει τρόπο πιστοποίησης (AUTH PLAIN ή LOGIN)"));
    }

    void Configure()
    {
        // Peer verification is set on whatever the default configuration says. The CA file adds to
        // the system's authorities rather than replacing them.
        QSslConfiguration config = QSslConfiguration::defaultConfiguration();
        config.setPeerVerifyMode(QSslSocket::VerifyPeer);
        if (!server.caFile.trimmed().isEmpty()) {
            QList<QSslCertificate> authorities = config.caCertificates();
            authorities += QSslCertificate::fromPath(server.caFile.trimmed());
            config.setCaCertificates(authorities);
        }
        socket.setSslConfiguration(config);
        socket.setPeerVerifyName(server.host);
    }

    // Drops the socket at once without a QUIT and clears leftover reply bytes and the connected
    // flag; used after failures and at the end of Disconnect.
    void Reset()
    {
        socket.abort();
        buffer.clear();
        connected = false;
    }
};

// The handler runs during the handshake, inside WaitFor, and appends to the list SocketProblem
// reads; Connect empties that list before each new attempt.
SmtpClient::SmtpClient(SmtpServer server) : d(std::make_unique<Impl>())
{
    d->server = std::move(server);
    QObject::connect(&d->socket, &QSslSocket::sslErrors, [this](const QList<QSslError> &errors) {
        d->sslErrors << ErrorsText(errors);
    });
}

SmtpClient::~SmtpClient()
{
    // abort closes without a QUIT; ending politely needs Disconnect before destruction.
    d->socket.abort();
}

QString SmtpClient::Host() const
{
    return d->server.host;
}

bool SmtpClient::IsConnected() const
{
    // Both must hold: the flag set at the end of Connect, and a socket that is still connected. A
    // server that has closed the line therefore makes this false.
    return d->connected && d->socket.state() == QAbstractSocket::ConnectedState;
}

QString SmtpClient::LastError() const
{
    return d->error;
}

bool SmtpClient::Connect()
{
    // Any earlier session is closed first and its errors are cleared afterwards, so each attempt
    // starts from nothing.
    Disconnect();
    d->error.clear();
    d->sslErrors.clear();
    const QString host = d->server.host.trimmed();
    if (host.isEmpty())
        return d->Fail(QStringLiteral("Δεν έχει οριστεί SMTP Server"));
    d->Configure();
    const bool implicitTls = d->server.implicitTls;
    if (implicitTls)
        d->socket.connectToHostEncrypted(host, quint16(d->server.port));
    else
        d->socket.connectToHost(host, quint16(d->server.port));
    // With implicit TLS the handshake must be finished; otherwise a TCP connection is enough. The
    // greeting is read only after this.
    const bool up = d->WaitFor([&] {
        return implicitTls ? d->socket.isEncrypted()
                           : d->socket.state() == QAbstractSocket::ConnectedState;
    });
    if (!up) {
        const QString problem = d->SocketProblem();
        // The problem text is taken before Reset aborts the socket.
        d->Reset();
        return d->Fail(
            QStringLiteral("Αποτυχία σύνδεσης με τον SMTP Server %1: %2").arg(host, problem));
    }
    Reply greeting;
    bool ok = d->ReadReply(greeting);
    // ok is carried through each step. Once a step fails, && skips every later one, and the first
    // failure's text stays as the error.
    if (ok && greeting.code != 220)
        ok = d->Fail(QStringLiteral("Ο SMTP Server αρνήθηκε τη σύνδεση: %1 %2")
                         .arg(greeting.code)
                         .arg(greeting.text));
    ok = ok && d->Hello();
    if (ok && !implicitTls) {
        // Without STARTTLS in the reply (never offered, or removed on the way) only a server on
        // this machine is spoken to in clear, and never with a login.
        if (d->HasExtension(QStringLiteral("STARTTLS")))
            ok = d->StartTls();
        else if (d->server.authenticate)
            ok = d->Fail(QStringLiteral("Ο SMTP Server δεν προσφέρει ασφαλή σύνδεση (STARTTLS): "
                                        "τα στοιχεία εισόδου δεν στέλνονται χωρίς κρυπτογράφηση"));
        else if (!d->socket.peerAddress().isLoopback())
            ok = d->Fail(QStringLiteral("Ο SMTP Server %1 δεν προσφέρει ασφαλή σύνδεση (STARTTLS): "
                                        "τα μηνύματα δεν στέλνονται χωρίς κρυπτογράφηση. "
                                        "Ορίστε διακομιστή με STARTTLS ή τη θύρα 465 (TLS).")
                             .arg(host));
    }
    // Login runs only when asked for, and only over TLS: every path that leaves ok true with
    // authenticate set went through STARTTLS or implicit TLS.
    ok = ok && (!d->server.authenticate || d->Login());
    if (!ok) {
        // QUIT is written without waiting for its reply; flush pushes it out before Reset aborts
        // the socket.
        d->socket.write("QUIT\r\n");
        d->socket.flush();
        d->Reset();
        return false;
    }
    d->connected = true;
    return true;
}

bool SmtpClient::Send(const MailMessage &message)
{
    d->error.clear();
    if (!IsConnected())
        return d->Fail(QStringLiteral("Δεν υπάρχει σύνδεση με τον SMTP Server"));
    // To addresses come first and blind copies after them, each group in its given order; together
    // they form the RCPT TO list.
    std::vector<QString> recipients;
    for (const MailAddress &to : message.to)
        recipients.push_back(to.address);
    recipients.insert(recipients.end(), message.bcc.begin(), message.bcc.end());
    if (recipients.empty())
        return d->Fail(QStringLiteral("Το μήνυμα δεν έχει παραλήπτη"));
    // All addresses are checked before any command goes out, so one bad address sends nothing, and
    // an address carrying CR LF never reaches a command line.
    for (const QString &address : recipients)
        if (!IsPlainAddress(address))
            return d->Fail(QStringLiteral("Μη έγκυρη διεύθυνση email: %1").arg(address));
    if (!IsPlainAddress(message.from.address))
        return d->Fail(
            QStringLiteral("Μη έγκυρη διεύθυνση αποστολέα: %1").arg(message.from.address));
    // The message is built before MAIL FROM, so an unreadable attachment fails without opening a
    // transaction. Each message gets a fresh UUID boundary.
    QByteArray data;
    try {
        data = BuildMessage(message, QDateTime::currentDateTimeUtc(),
                            QStringLiteral("=_") + QUuid::createUuid().toString(QUuid::Id128));
    } catch (const std::runtime_error &e) {
        return d->Fail(QString::fromStdString(e.what()));
    }
    bool ok = d->Expect("MAIL FROM:<" + message.from.address.toLatin1() + '>', 250,
                        QStringLiteral("Ο SMTP Server αρνήθηκε τον αποστολέα"));
    // Each recipient must get 250 or 251; the loop stops at the first refusal.
    for (const QString &address : recipients) {
        if (!ok)
            break;
        ok = d->Expect("RCPT TO:<" + address.toLatin1() + '>', 250,
                       QStringLiteral("Ο SMTP Server αρνήθηκε τον παραλήπτη %1").arg(address), 251);
    }
    ok = ok && d->Expect("DATA", 354, QStringLiteral("Ο SMTP Server αρνήθηκε το μήνυμα"));
    if (ok) {
        // The data goes out as built, and the lone dot ends it; this relies on BuildMessage
        // keeping every line from starting with a dot.
        d->socket.write(data);
        ok = d->Expect(".", 250, QStringLiteral("Ο SMTP Server αρνήθηκε το μήνυμα"));
    }
    // After a refusal on a live connection, RSET drops the half-made transaction so the next Send
    // starts clean. Its reply is ignored, and the refusal's text is put back as the error.
    if (!ok && d->socket.state() == QAbstractSocket::ConnectedState) {
        const QString error = d->error;
        Reply reply;
        d->Command("RSET", reply);
        d->error = error;
    }
    return ok;
}

void SmtpClient::Disconnect()
{
    // QUIT goes only to a session that Connect completed. The saved error is put back, so a polite
    // close does not overwrite the reason for an earlier failure.
    if (d->socket.state() == QAbstractSocket::ConnectedState && d->connected) {
        Reply reply;
        const QString error = d->error;
        d->Command("QUIT", reply);
        d->error = error;
    }
    d->Reset();
}

} // namespace mail
