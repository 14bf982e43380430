#pragma once

#include "platform/mail/smtp_client.h"

#include <QString>

namespace db {
class Database;
}

// The mail settings of the System row, for the e-mail run and the system parameters window.
// The password never enters the database (which every workstation and every backup reads): it
// is kept per user in a settings file that only that user may read.
namespace mail {

struct SmtpSettings {
    SmtpServer server;
    QString from;
    QString fromDisplayName;
    bool sendCopies = false;
    QString bcc;

    // The System row (Null: port 25, 60 seconds, the rest empty or off) with the user's password
    // and CA file; nothing when there is no row.
    static bool Load(db::Database &database, SmtpSettings &settings);
    // Writes the System columns (the password column emptied) and the user's password.
    // Throws db::Error when the row cannot be written, std::runtime_error when the password
    // cannot be kept.
    void Save(db::Database &database) const;
};

// The per-user file of the mail password, readable by its owner only.
QString SmtpSecretsFile();

// Per-user setting: a PEM file of certificate authorities trusted besides the system's.
inline constexpr const char *kSmtpCaFileKey = "Emails/SMTPCAFile";

} // namespace mail
