#pragma once

#include "platform/mail/mail_message.h"

#include <QByteArray>
#include <QString>
#include <memory>

// A small SMTP client over TLS: TLS from the first byte (port 465), or a plain start that switches
// with STARTTLS. The server's certificate and name are always checked, against the system's
// authorities and those of an optional CA file. Without STARTTLS from the server a session is
// refused, unless the server is on this machine's loopback address and no login is asked; a
// login never travels in clear.
//
// The calls wait for the server with the caller's event loop running, so a window stays
// responsive; each wait ends after the time-out.
namespace mail {

struct SmtpServer {
    QString host;
    int port = 25;
    int timeoutSeconds = 60;
    // TLS from the first byte; else STARTTLS. The settings set it for port 465.
    bool implicitTls = false;
    bool authenticate = false;
    QString userName;
    QString password;
    // PEM certificates trusted besides the system's; empty for the system's alone.
    QString caFile;
};

class SmtpClient {
public:
    explicit SmtpClient(SmtpServer server);
    ~SmtpClient();
    SmtpClient(const SmtpClient &) = delete;
    SmtpClient &operator=(const SmtpClient &) = delete;

    QString Host() const;

    // Opens the session: greeting, EHLO, TLS, login. Sends no mail. False with LastError().
    bool Connect();
    bool IsConnected() const;

    // One message to its recipients and blind copies. False with LastError(); a refusal of the
    // server leaves the session usable for the next message.
    bool Send(const MailMessage &message);

    // Ends the session politely; harmless when none is open.
    void Disconnect();

    // The last failure in Greek, with the server's own reply where there was one.
    QString LastError() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace mail
