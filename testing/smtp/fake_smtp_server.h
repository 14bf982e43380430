#pragma once

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTcpServer>
#include <vector>

// A small SMTP server on the loopback interface for tests: STARTTLS or TLS from the start with a
// self-signed certificate for "localhost", logins, refused recipients. It runs on the test's own
// event loop, which the client's waits keep turning.
namespace fixtures {

struct FakeSmtpOptions {
    bool implicitTls = false; // TLS from the first byte (as on port 465)
    bool offerStartTls = true;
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

} // namespace fixtures
