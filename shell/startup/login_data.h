#pragma once

#include "platform/db/database.h"

#include <QDate>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class QLabel;

namespace shell {

class WorkingContext;

struct UserRow {
    std::int64_t id = 0;
    QString description;
};

// A user with the stored hash of his security code.
struct UserCode {
    std::int64_t id = 0;
    QString description;
    QString stored;
};
std::vector<UserCode> ReadUserCodes(db::Database &database);

// Whether a typed code is the one a stored hash was made from.
using CodeVerifier = std::function<bool(const QString &code, const QString &stored)>;

// The user whose stored hash the typed code matches, in one pass: each row is checked once, on
// all the processor's cores. Codes are unique, so the code alone chooses the user; every row is
// checked, so the time taken does not tell which one matched. An empty code matches nobody.
// Touches no database, so it may run off the UI thread; `verify` is called from several threads.
std::optional<UserRow> MatchUserCode(const std::vector<UserCode> &users, const QString &code,
                                     const CodeVerifier &verify);

// ReadUserCodes and MatchUserCode with the stored-hash check.
std::optional<UserRow> FindUserByCode(db::Database &database, const QString &code);

// The application title of the settings row: its WhichApplication, or `current` when there is
// no row or no value (an empty text is a title).
QString ReadApplicationTitle(db::Database &database, const QString &current);

// Sets DbAppVersion from System.AppVersion and the label to the program's version; without a
// settings row both stay as they are.
void ShowVersionLabel(WorkingContext &context, QLabel &label);

struct CompanyRow {
    std::int64_t id = 0;
    QString name;
    QString taxNo;
    std::uint8_t type = 0;
    bool twoWeekTimetable = false; // the company keeps a two-week timetable
};
std::optional<CompanyRow> ReadCompany(db::Database &database, std::int64_t id);

// Entries of a list: the display text and the id kept as item data.
struct ListEntry {
    QString text;
    std::int64_t id = 0;
};
// The rows of `sql` (two columns: text, id), texts trimmed.
std::vector<ListEntry> ReadListEntries(db::Database &database, const QString &sql);

// The working date of a pay term's month: its last day in the year of `today`, or in the year
// before when the month lies more than six months after today's (the December term chosen in
// January is the December just gone).
QDate LastDayOfTermMonth(int month, const QDate &today);

} // namespace shell
