#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <vector>

// An e-mail as the program sends it: UTF-8 text, files attached, display names encoded.
namespace mail {

struct MailAddress {
    QString address;
    QString displayName;
};

struct MailMessage {
    MailAddress from;
    std::vector<MailAddress> to;
    // Blind copies: recipients of the envelope only, named in no header.
    std::vector<QString> bcc;
    QString subject;
    QString text;
    // Paths of the files to attach, in order.
    std::vector<QString> attachments;
};

// True for one plain address: a local part, "@" and a domain, with no blank, control character,
// ",", ";", "<", ">" or quote, so that it can neither add recipients nor break a header line.
bool IsPlainAddress(const QString &address);

// The message as it goes to the server: headers and a MIME body, lines ended by CR LF, every
// part in base64 so that no line of it begins with a dot. Throws std::runtime_error with a
// Greek text when an attachment cannot be read.
QByteArray BuildMessage(const MailMessage &message, const QDateTime &date, const QString &boundary);

} // namespace mail
