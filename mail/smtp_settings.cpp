/*
 * Reads and writes the mail settings of the System row and keeps the SMTP password out of that
 * row. The password goes to the desktop keyring under one entry name; when the keyring does not
 * take it, it goes to a function-local static that lasts as long as the process. LoadSmtpPassword
 * and StoreSmtpPassword both call MoveOldSmtpPassword first, so a password still in the per-user
 * ini file reaches the keyring or the session before either of them reads or writes.
 * SmtpSettingsProblem checks the host, the sender and the copies address before a run, using
 * IsHostName here and IsPlainAddress.
 */
#include "mail/smtp_settings.h"

#include "platform/db/database.h"
#include "platform/mail/keyring.h"
#include "platform/mail/mail_message.h"
#include "platform/settings/settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QRegularExpression>
#include <QSettings>
#include <QUrl>
#include <unistd.h>

namespace mail {
namespace {

// The single keyring entry name used by every read, write and delete in this file.
const QString kKeyringKey = QStringLiteral("SMTPServerPassword");

// A null column is read as an empty QString; any other value goes through toString.
QString SettingText(const db::Value &value)
{
    return value.isNull() ? QString() : value.toString();
}

// The password given in this session where no keyring keeps it.
QString &SessionPassword()
{
    // One password per process, shared by Load, Store, Keep and Forget; an empty string means none
    // is kept.
    static QString password;
    return password;
}

bool IsHostName(const QString &host)
{
    if (!QHostAddress(host).isNull())
        return true;
    const QByteArray ace = QUrl::toAce(host);
    if (ace.isEmpty() || ace.size() > 253)
        return false;
    static const QRegularExpression label(
        QStringLiteral("^[A-Za-z0-9]([A-Za-z0-9-]{0,61}[A-Za-z0-9])?$"));
    for (const QByteArray &part : ace.split('.'))
        if (!label.match(QString::fromLatin1(part)).hasMatch())
            return false;
    return true;
}

// Zeros over the file's bytes, on the disk, so that its removal leaves no readable copy.
bool OverwriteOldSecrets(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    // One zero byte for each byte of the current size, written from position 0 because the file is
    // opened without Append or Truncate.
    const QByteArray zeros(int(file.size()), '\0');
    const bool written = file.write(zeros) == zeros.size() && file.flush();
    // flush hands Qt's buffer to the descriptor and fsync asks the system to put it on disk. A
    // failure at any step returns false, so the caller reports the file as not cleared.
    return written && ::fsync(file.handle()) == 0;
}

} // namespace

QString MoveOldSmtpPassword()
{
    const QString path = OldSmtpSecretsFile();
    if (!QFileInfo::exists(path))
        return {};
    // Reads the key Password in group SMTP of the ini file. An empty value is never written to the
    // keyring.
    const QString old =
        QSettings(path, QSettings::IniFormat).value(QStringLiteral("SMTP/Password")).toString();
    // When the keyring does not take the password, it is kept for the session, so a run still has
    // it after the file is gone.
    if (!old.isEmpty() && KeyringWrite(kKeyringKey, old).result != KeyringReply::Result::Done)
        SessionPassword() = old;
    // Overwriting comes before removal. Removal is tried even when overwriting failed, and the
    // move counts as done only when both succeed.
    const bool overwritten = OverwriteOldSecrets(path);
    if (QFile::remove(path) && overwritten)
        return {};
    // The notice names the file, and its verb depends on whether only the removal failed or the
    // overwrite failed too.
    return QStringLiteral("Ο κωδικός του διακομιστή ηλεκτρονικού ταχυδρομείου βρίσκεται ακόμη "
                          "χωρίς κρυπτογράφηση στο αρχείο:\n\n") +
           QDir::toNativeSeparators(path) +
           QStringLiteral("\n\nΤο αρχείο δεν μπόρεσε να %1. Διαγράψτε το και αλλάξτε τον "
                          "κωδικό στον διακομιστή.")
               .arg(overwritten ? QStringLiteral("διαγραφεί")
                                : QStringLiteral("καθαριστεί και να διαγραφεί"));
}

bool SmtpSettings::Load(db::Database &database, SmtpSettings &settings)
{
    db::Recordset row = database.Query(QStringLiteral(
        "SELECT SMTPServer, emailFrom, emailBcc, emailSendCopies, emailFromDisplayName, "
        "SMTPConnectTimeout, SMTPServerAuthenticate, SMTPServerUsername, SMTPServerPort "
        "FROM System"));
    // With no System row, settings is left untouched and false is returned.
    if (row.Eof())
        return false;
    SmtpServer &server = settings.server;
    server.host = SettingText(row["SMTPServer"]).trimmed();
    settings.from = SettingText(row["emailFrom"]).trimmed();
    settings.fromDisplayName = SettingText(row["emailFromDisplayName"]);
    server.port = row["SMTPServerPort"].isNull() ? 25 : int(row["SMTPServerPort"].toInt());
    // Example: port 465 turns on implicit TLS, while 25 (also the value for Null) or 587 leave it
    // off.
    server.implicitTls = server.port == 465;
    server.timeoutSeconds =
        row["SMTPConnectTimeout"].isNull() ? 60 : int(row["SMTPConnectTimeout"].toInt());
    // Any non-zero value counts as on, e.g. -1 as the tests store it. The bcc address is kept only
    // while copies are on.
    settings.sendCopies = !row["emailSendCopies"].isNull() && row["emailSendCopies"].toInt() != 0;
    settings.bcc = settings.sendCopies ? SettingText(row["emailBcc"]).trimmed() : QString();
    server.authenticate =
        !row["SMTPServerAuthenticate"].isNull() && row["SMTPServerAuthenticate"].toInt() != 0;
    server.userName = server.authenticate ? SettingText(row["SMTPServerUsername"]) : QString();
    // A reused SmtpSettings never carries a password out of Load; callers get it from
    // LoadSmtpPassword.
    server.password.clear();
    server.caFile = settings::Text(settings::Scope::User, QString::fromLatin1(kSmtpCaFileKey));
    return true;
}

void SmtpSettings::Save(db::Database &database) const
{
    // SMTPServerPassword is set to NULL on every save, so the column never keeps a password. The
    // statement has no WHERE, so it applies to every System row; booleans go through db::YesNo.
    database.Execute(
        QStringLiteral("UPDATE System SET SMTPServer = ?, SMTPServerPort = ?, "
                       "SMTPConnectTimeout = ?, SMTPServerAuthenticate = ?, "
                       "SMTPServerUsername = ?, SMTPServerPassword = NULL, emailFrom = ?, "
                       "emailFromDisplayName = ?, emailBcc = ?, emailSendCopies = ?"),
        {server.host, server.port, server.timeoutSeconds, db::YesNo(server.authenticate),
         server.userName, from, fromDisplayName, bcc, db::YesNo(sendCopies)});
}

QString SmtpSettingsProblem(const QString &host, const QString &from, bool sendCopies,
                            const QString &bcc)
{
    const QString server = host.trimmed();
    // The checks run in order and the first one that fails gives the message, so a missing server
    // hides a bad sender.
    if (server.isEmpty())
        return QStringLiteral("Δεν έχει οριστεί SMTP Server. Συμπληρώστε τον στις Παραμέτρους "
                              "Συστήματος (Ρυθμίσεις Διακομιστή email).");
    if (!IsHostName(server))
        return QStringLiteral("Ο SMTP Server «%1» δεν είναι έγκυρο όνομα ή διεύθυνση διακομιστή "
                              "(π.χ. smtp.example.gr). Διορθώστε τον στις Παραμέτρους "
                              "Συστήματος.")
            .arg(server);
    // The sender is trimmed first, so blanks around it do not fail it. A Null sender arrives as ""
    // and shows as «».
    if (!IsPlainAddress(from.trimmed()))
        return QStringLiteral("Το email Αποστολέα «%1» δεν είναι έγκυρη διεύθυνση email "
                              "(π.χ. misthodosia@example.gr). Διορθώστε το στις Παραμέτρους "
                              "Συστήματος.")
            .arg(from.trimmed());
    // Copies go in every mail: an address the server refuses would fail them all.
    if (sendCopies && !IsPlainAddress(bcc.trimmed()))
        return QStringLiteral("Το email Παραλήπτη Αντιγράφων «%1» δεν είναι έγκυρη διεύθυνση "
                              "email (π.χ. arxeio@example.gr). Διορθώστε το στις Παραμέτρους "
                              "Συστήματος ή καταργήστε την αποστολή αντιγράφων.")
            .arg(bcc.trimmed());
    return {};
}

SmtpPassword LoadSmtpPassword()
{
    MoveOldSmtpPassword();
    const KeyringReply reply = KeyringRead(kKeyringKey);
    SmtpPassword result;
    // keyring is true for any reply other than NoKeyring, a failed read included, and the
    // keyring's error text is copied whatever the result.
    result.keyring = reply.result != KeyringReply::Result::NoKeyring;
    result.problem = reply.error;
    // Only a Done read uses the keyring's secret; otherwise the session password is returned,
    // which may be empty.
    result.password = reply.result == KeyringReply::Result::Done ? reply.secret : SessionPassword();
    return result;
}

bool StoreSmtpPassword(const QString &password, QString *problem)
{
    MoveOldSmtpPassword();
    // An empty password deletes the keyring entry instead of writing it.
    const KeyringReply reply =
        password.isEmpty() ? KeyringDelete(kKeyringKey) : KeyringWrite(kKeyringKey, password);
    if (reply.result == KeyringReply::Result::Done) {
        // After a keyring success the session copy is dropped, so later loads come from the
        // keyring only.
        SessionPassword().clear();
        return true;
    }
    // On any other result the given password, an empty one included, becomes the session password.
    SessionPassword() = password;
    if (problem)
        *problem = reply.error;
    return false;
}

void KeepSessionSmtpPassword(const QString &password)
{
    SessionPassword() = password;
}

void ForgetSessionSmtpPassword()
{
    SessionPassword().clear();
}

QString NoKeyringText()
{
    return QStringLiteral("Δεν βρέθηκε κλειδοθήκη της επιφάνειας εργασίας (Secret Service) για "
                          "τη φύλαξη του κωδικού του SMTP Server. Ο κωδικός κρατείται μόνο στη "
                          "μνήμη για αυτή τη συνεδρία και θα ζητηθεί ξανά στην επόμενη "
                          "εκκίνηση του προγράμματος.");
}

QString OldSmtpSecretsFile()
{
    // The old file sits in the same folder as the user's settings file.
    return QFileInfo(settings::FilePath(settings::Scope::User))
        .dir()
        .filePath(QStringLiteral("smtp-login.ini"));
}

} // namespace mail
