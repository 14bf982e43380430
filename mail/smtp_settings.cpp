#include "mail/smtp_settings.h"

#include "platform/db/database.h"
#include "platform/settings/settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <stdexcept>

namespace mail {
namespace {

const QString kPasswordKey = QStringLiteral("SMTP/Password");

QString SettingText(const db::Value &value)
{
    return value.isNull() ? QString() : value.toString();
}

bool OwnerOnly(const QString &path)
{
    return QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

} // namespace

QString SmtpSecretsFile()
{
    return QFileInfo(settings::FilePath(settings::Scope::User))
        .dir()
        .filePath(QStringLiteral("smtp-login.ini"));
}

bool SmtpSettings::Load(db::Database &database, SmtpSettings &settings)
{
    db::Recordset row = database.Query(QStringLiteral(
        "SELECT SMTPServer, emailFrom, emailBcc, emailSendCopies, emailFromDisplayName, "
        "SMTPConnectTimeout, SMTPServerAuthenticate, SMTPServerUsername, SMTPServerPort "
        "FROM System"));
    if (row.Eof())
        return false;
    SmtpServer &server = settings.server;
    server.host = SettingText(row["SMTPServer"]).trimmed();
    settings.from = SettingText(row["emailFrom"]).trimmed();
    settings.fromDisplayName = SettingText(row["emailFromDisplayName"]);
    server.port = row["SMTPServerPort"].isNull() ? 25 : int(row["SMTPServerPort"].toInt());
    server.implicitTls = server.port == 465;
    server.timeoutSeconds =
        row["SMTPConnectTimeout"].isNull() ? 60 : int(row["SMTPConnectTimeout"].toInt());
    settings.sendCopies = !row["emailSendCopies"].isNull() && row["emailSendCopies"].toInt() != 0;
    settings.bcc = settings.sendCopies ? SettingText(row["emailBcc"]).trimmed() : QString();
    server.authenticate =
        !row["SMTPServerAuthenticate"].isNull() && row["SMTPServerAuthenticate"].toInt() != 0;
    server.userName = server.authenticate ? SettingText(row["SMTPServerUsername"]) : QString();
    server.password =
        server.authenticate
            ? QSettings(SmtpSecretsFile(), QSettings::IniFormat).value(kPasswordKey).toString()
            : QString();
    server.caFile = settings::Text(settings::Scope::User, QString::fromLatin1(kSmtpCaFileKey));
    return true;
}

void SmtpSettings::Save(db::Database &database) const
{
    database.Execute(
        QStringLiteral("UPDATE System SET SMTPServer = ?, SMTPServerPort = ?, "
                       "SMTPConnectTimeout = ?, SMTPServerAuthenticate = ?, "
                       "SMTPServerUsername = ?, SMTPServerPassword = NULL, emailFrom = ?, "
                       "emailFromDisplayName = ?, emailBcc = ?, emailSendCopies = ?"),
        {server.host, server.port, server.timeoutSeconds, db::YesNo(server.authenticate),
         server.userName, from, fromDisplayName, bcc, db::YesNo(sendCopies)});
    const QString path = SmtpSecretsFile();
    QDir().mkpath(QFileInfo(path).path());
    if (!QFile::exists(path)) {
        QFile create(path);
        if (!create.open(QIODevice::WriteOnly))
            throw std::runtime_error("Δεν αποθηκεύεται ο κωδικός του SMTP Server");
    }
    if (!OwnerOnly(path))
        throw std::runtime_error("Δεν προστατεύεται το αρχείο του κωδικού του SMTP Server");
    QSettings secrets(path, QSettings::IniFormat);
    if (server.password.isEmpty())
        secrets.remove(kPasswordKey);
    else
        secrets.setValue(kPasswordKey, server.password);
    secrets.sync();
    if (secrets.status() != QSettings::NoError || !OwnerOnly(path))
        throw std::runtime_error("Δεν αποθηκεύεται ο κωδικός του SMTP Server");
}

} // namespace mail
