#pragma once

#include <QString>
#include <array>
#include <vector>

namespace db {
class Database;
}

namespace maintenance {

inline constexpr int kParameterRows = 60;
inline constexpr int kAccountantFields = 7;
inline constexpr int kAccountantTextLength = 255;
inline constexpr int kSmtpUserNameLength = 20;
inline constexpr int kReceiptTextLength = 10000;
inline constexpr int kHighestPort = 65535;

// One row of the employee card's lists: speciality, education level, bank and the caption of a
// free field, with the Id it was read with (empty past the stored rows).
struct ParameterRow {
    QString id;
    QString speciality;
    QString education;
    QString bank;
    QString freeField;
};

// The settings of the System row that the system parameters window edits, as its boxes hold
// them. The port and the time-out are the boxes' texts: empty stands for no value.
struct SystemValues {
    QString receiptText;
    std::array<QString, kAccountantFields> accountant;
    bool checkCoverPackCode = false;
    bool fmyIsGlobal = false;
    bool includeSuspend = false;
    QString smtpServer;
    QString port;
    QString connectTimeout;
    bool authenticate = false;
    QString userName;
    QString password;
    QString fromDisplayName;
    QString from;
    bool sendCopies = false;
    QString bcc;
};

// The 60 rows of TeachersParameters in Id order, trimmed; rows past the table's are empty.
std::vector<ParameterRow> LoadParameterRows(db::Database &database);
// Rewrites TeachersParameters as exactly the 60 rows given, trimmed, an empty text as one blank;
// the rows get new ids in order.
void SaveParameterRows(db::Database &database, const std::vector<ParameterRow> &rows);

// The System row (an empty set when there is none); the mail password from the user's keyring.
SystemValues LoadSystemValues(db::Database &database);
// Writes the window's columns of the System row inside the caller's transaction; the mail
// password is not written here (see mail::StoreSmtpPassword, after the commit), and never into
// the row. An empty port or time-out is stored as no value. Throws on failure.
void SaveSystemValues(db::Database &database, const SystemValues &values);

// The seven accountant texts as stored: each followed by "#".
QString JoinAccountantText(const std::array<QString, kAccountantFields> &fields);
// The stored text split on "#"; missing parts are empty.
std::array<QString, kAccountantFields> SplitAccountantText(const QString &text);

// What keeps the values from being saved, as the message to show; empty when they can be.
QString RefusalOf(const SystemValues &values);

} // namespace maintenance
