#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTcpServer>
#include <vector>

// A small SMTP server for tests, on the loopback interface unless told otherwise: STARTTLS or TLS
// from the start with a self-signed certificate for "localhost", logins, refused recipients. It
// runs on the test's own event loop, which the client's waits keep turning.
namespace fixtures {

struct FakeSmtpOptions {
    bool implicitTls = false; // TLS from the first byte (as on port 465)
    bool offerStartTls = true;
    // Offers STARTTLS but answers it with a refusal, as a man in the middle may.
    bool refuseStartTls = false;
    // The address it listens on: loopback unless a test asks for another of the machine's.
    QHostAddress address = QHostAddress(QHostAddress::LocalHost);
    bool requireLogin = true;
    QString userName = QStringLiteral("payroll");
    QString password = QStringLiteral("s3cret");
    QSet<QString> refusedRecipients;
};

struct ReceivedMail {
    QString from;
    QStringList recipients;
    QByteArray data; // the message as sent, without the closing dot
};

class FakeSmtpServer : public QTcpServer {
public:
    explicit FakeSmtpServer(FakeSmtpOptions options = {});
    quint16 Port() const { return serverPort(); }

    std::vector<ReceivedMail> mails;
    int sessions = 0;
    bool loginInClear = false;  // an AUTH command came before TLS
    bool anyLogin = false;      // an AUTH command came at all
    QStringList secureSessions; // one "tls" per session that reached TLS

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    FakeSmtpOptions options_;
};

// The certificate the server shows (PEM): the CA file that makes clients trust it.
QString FakeSmtpCertificate();

// An IPv4 address of this machine that is not a loopback address (null when it has none): a
// server listening there is not "on loopback" for a client.
QHostAddress NonLoopbackAddress();

} // namespace fixtures
