#pragma once

#include "platform/mail/smtp_client.h"

#include <QString>

namespace db {
class Database;
}

// The mail settings of the System row, for the e-mail run and the system parameters window.
// The password never enters the database (which every workstation and every backup reads), a
// file, a log or a message: it lives in the user's desktop keyring, or, where no keyring
// answers, in memory for this session only.
namespace mail {

struct SmtpSettings {
    SmtpServer server;
    QString from;
    QString fromDisplayName;
    bool sendCopies = false;
    QString bcc;

    // The System row (Null: port 25, 60 seconds, the rest empty or off) with the user's CA file;
    // nothing when there is no row. The password is not read: see LoadSmtpPassword.
    static bool Load(db::Database &database, SmtpSettings &settings);
    // Writes the System columns (the password column emptied), inside the caller's transaction;
    // the password is kept by StoreSmtpPassword once that transaction has committed. Throws
    // db::Error.
    void Save(db::Database &database) const;
};

// What is wrong with the server, the sender address and, when copies are sent, the copies'
// address, as the message to show; "" when all can be used.
QString SmtpSettingsProblem(const QString &host, const QString &from, bool sendCopies = false,
                            const QString &bcc = {});

// The user's mail password.
struct SmtpPassword {
    QString password;     // "" when none is kept
    bool keyring = false; // a keyring answered
    QString problem;      // no keyring: what the keyring layer said
};

// The password from the keyring; where no keyring answers, the one given in this session. A
// password left in the old per-user file is moved first and the file removed.
SmtpPassword LoadSmtpPassword();

// Keeps the password in the keyring (an empty one is removed from it). Where no keyring answers
// it is kept in memory for this session only: false, with what the keyring layer said.
bool StoreSmtpPassword(const QString &password, QString *problem = nullptr);

// A password the user gave for this session only (never written anywhere).
void KeepSessionSmtpPassword(const QString &password);
// Forgets the session's password (tests start from none).
void ForgetSessionSmtpPassword();

// The Greek notice that no keyring answered, so that the password is kept for this session.
QString NoKeyringText();

// The per-user file where earlier versions kept the password in clear.
QString OldSmtpSecretsFile();
// Moves a password found in that file to the keyring (with none, to this session), overwrites
// the file and removes it. "" when there was none or it is gone; else the Greek notice, naming
// the file, that the password is still on the disk.
QString MoveOldSmtpPassword();

// Per-user setting: a PEM file of certificate authorities trusted besides the system's.
inline constexpr const char *kSmtpCaFileKey = "Emails/SMTPCAFile";

} // namespace mail
