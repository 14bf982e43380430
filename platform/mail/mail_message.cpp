/*
 * Builds a complete mail message as bytes with CRLF line ends. It writes the headers (Date in UTC,
 * From, To, an encoded Subject and a Message-ID from a UUID), then a multipart/mixed body: the
 * UTF-8 text as a base64 part, followed by one base64 part for each attachment file. Display names
 * become quoted strings when they are plain ASCII, and RFC 2047 encoded words otherwise. An
 * attachment that cannot be opened throws std::runtime_error out of BuildMessage.
 */
#include "platform/mail/mail_message.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMimeDatabase>
#include <QUrl>
#include <QUuid>
#include <stdexcept>

namespace mail {
namespace {

const QByteArray kCrLf = QByteArrayLiteral("\r\n");

bool IsAsciiPrintable(const QString &text)
{
    for (const QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            return false;
    return true;
}

// RFC 2047 encoded words of at most 75 characters, cut between characters, folded onto lines
// of their own so that a long subject never makes an over-long header line.
QByteArray EncodedWords(const QString &text)
{
    QByteArray out;
    QByteArray chunk;
    auto flush = [&] {
        if (chunk.isEmpty())
            return;
        if (!out.isEmpty())
            out += "\r\n ";
        out += "=?UTF-8?B?" + chunk.toBase64() + "?=";
        chunk.clear();
    };
    for (int i = 0; i < text.size(); ++i) {
        QString one(text[i]);
        // Keeps a surrogate pair in one chunk, so a 4-byte UTF-8 character is never split between
        // two words.
        if (text[i].isHighSurrogate() && i + 1 < text.size())
            one += text[++i];
        const QByteArray bytes = one.toUtf8();
        // 39 bytes become 52 base64 characters; with "=?UTF-8?B?" and "?=" a word is 64
        // characters, within the 75 limit. Greek letters take 2 bytes each, so 19 fit in one word.
        if (chunk.size() + bytes.size() > 39)
            flush();
        chunk += bytes;
    }
    flush();
    return out;
}

QByteArray Phrase(const QString &displayName)
{
    const QString name = displayName.trimmed();
    if (name.isEmpty())
        return {};
    // A quote or a backslash would need escaping inside a quoted string, so such names go to
    // encoded words instead.
    if (IsAsciiPrintable(name) && !name.contains(QLatin1Char('"')) &&
        !name.contains(QLatin1Char('\\')))
        return '"' + name.toLatin1() + '"';
    return EncodedWords(name);
}

QByteArray Mailbox(const MailAddress &address)
{
    const QByteArray phrase = Phrase(address.displayName);
    const QByteArray angle = '<' + address.address.toLatin1() + '>';
    return phrase.isEmpty() ? angle : phrase + ' ' + angle;
}

QByteArray Base64Lines(const QByteArray &data)
{
    const QByteArray encoded = data.toBase64();
    QByteArray out;
    // Each 76-character line gains 2 bytes for CRLF, about encoded/38 in all. Empty data gives
    // empty output.
    out.reserve(encoded.size() + encoded.size() / 38 + 2);
    for (qsizetype i = 0; i < encoded.size(); i += 76)
        out += encoded.mid(i, 76) + kCrLf;
    return out;
}

QByteArray DateHeader(const QDateTime &date)
{
    // The C locale keeps the English day and month names whatever the system locale is, and the
    // UTC conversion makes the fixed "+0000" true.
    return QLocale::c()
               .toString(date.toUTC(), QStringLiteral("ddd, dd MMM yyyy hh:mm:ss"))
               .toLatin1() +
           " +0000";
}

QByteArray AttachmentPart(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(
            QStringLiteral("Δεν διαβάζεται το συνημμένο αρχείο %1").arg(path).toStdString());
    const QByteArray data = file.readAll();
    const QString name = QFileInfo(path).fileName();
    const QByteArray type = QMimeDatabase().mimeTypeForFile(path).name().toLatin1();
    QByteArray part;
    part += "Content-Type: " + (type.isEmpty() ? "application/octet-stream" : type) + "; name=\"" +
            (IsAsciiPrintable(name) && !name.contains(QLatin1Char('"')) ? name.toLatin1()
                                                                        : EncodedWords(name)) +
            '"' + kCrLf;
    // The RFC 2231 filename* carries the exact UTF-8 name, percent-encoded, next to the name
    // parameter above.
    part += "Content-Disposition: attachment; filename*=UTF-8''" + QUrl::toPercentEncoding(name) +
            kCrLf;
    part += "Content-Transfer-Encoding: base64" + kCrLf + kCrLf;
    part += Base64Lines(data);
    return part;
}

} // namespace

bool IsPlainAddress(const QString &address)
{
    const qsizetype at = address.indexOf(QLatin1Char('@'));
    // Exactly one "@", neither first nor last: "a@b" passes, while "@b", "a@" and "a@b@c" fail.
    // Characters above 0x7f are not refused.
    if (at <= 0 || at != address.lastIndexOf(QLatin1Char('@')) || at == address.size() - 1)
        return false;
    for (const QChar c : address) {
        if (c.unicode() <= 0x20 || c.unicode() == 0x7f)
            return false;
        if (QStringView(u",;<>\"()[]\\").contains(c))
            return false;
    }
    return true;
}

QByteArray BuildMessage(const MailMessage &message, const QDateTime &date, const QString &boundary)
{
    const QByteArray b = boundary.toLatin1();
    QByteArray out;
    out += "Date: " + DateHeader(date) + kCrLf;
    out += "From: " + Mailbox(message.from) + kCrLf;
    if (!message.to.empty()) {
        QByteArray to;
        for (const MailAddress &address : message.to)
            to += (to.isEmpty() ? "" : ",\r\n ") + Mailbox(address);
        out += "To: " + to + kCrLf;
    }
    out += "Subject: " + EncodedWords(message.subject) + kCrLf;
    // The text after the "@" of the sender; "localhost" when there is none.
    const QString domain = message.from.address.section(QLatin1Char('@'), 1);
    out += "Message-ID: <" + QUuid::createUuid().toString(QUuid::WithoutBraces).toLatin1() + '@' +
           (domain.isEmpty() ? QByteArray("localhost") : domain.toLatin1()) + '>' + kCrLf;
    out += "MIME-Version: 1.0" + kCrLf;
    out += "Content-Type: multipart/mixed; boundary=\"" + b + '"' + kCrLf + kCrLf;
    out += "--" + b + kCrLf;
    out += "Content-Type: text/plain; charset=UTF-8" + kCrLf;
    out += "Content-Transfer-Encoding: base64" + kCrLf + kCrLf;
    out += Base64Lines(message.text.toUtf8());
    // Every part body is base64, whose alphabet has no "-", so no body line can start with "--"
    // and be taken for a boundary.
    for (const QString &path : message.attachments)
        out += "--" + b + kCrLf + AttachmentPart(path);
    // The closing delimiter, with "--" after the boundary.
    out += "--" + b + "--" + kCrLf;
    return out;
}

} // namespace mail
