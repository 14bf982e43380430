/*
 * Reads what the login needs from the application database and matches a typed security code
 * against the stored user hashes. ReadUserCodes loads the users in Id order. MatchUserCode checks
 * the code against each stored hash on worker threads without touching the database, and
 * FindUserByCode joins the two with the real hash check. The other functions read the application
 * title, the stored version, one company and two-column list rows, and work out the date of a pay
 * term's month.
 */
#include "shell/startup/login_data.h"

#include "schema/tables/security_code.h"
#include "shell/context/working_context.h"
#include "shell/startup/startup.h"

#include <QLabel>
#include <algorithm>
#include <atomic>
#include <thread>

namespace shell {

std::vector<UserCode> ReadUserCodes(db::Database &database)
{
    std::vector<UserCode> users;
    for (db::Recordset rs =
             database.Query(QStringLiteral("SELECT Id, Code, Description FROM Users ORDER BY Id"));
         !rs.Eof(); rs.MoveNext())
        users.push_back({rs.Field(QStringLiteral("Id")).toInt(),
                         rs.Field(QStringLiteral("Description")).toString(),
                         rs.Field(QStringLiteral("Code")).toString()});
    return users;
}

std::optional<UserRow> MatchUserCode(const std::vector<UserCode> &users, const QString &code,
                                     const CodeVerifier &verify)
{
    // Returns before any thread starts. An empty user list would otherwise give the clamp below an
    // upper bound of zero, under its lower bound of one.
    if (code.isEmpty() || users.empty())
        return std::nullopt;
    // Each check is a deliberately slow key derivation: spread the rows over the cores.
    std::vector<char> matches(users.size(), 0);
    // Each worker takes the next index with next++, so each row is verified by exactly one thread.
    // The results go to separate char elements, not a packed vector<bool>, so concurrent writes do
    // not share storage.
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        for (std::size_t i = next++; i < users.size(); i = next++)
            matches[i] = verify(code, users[i].stored) ? 1 : 0;
    };
    // hardware_concurrency may report 0, which becomes 1. With 8 cores and 3 users this gives 3:
    // two helpers plus the calling thread.
    const std::size_t threads =
        std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, users.size());
    {
        // The jthreads join when this block ends, so every slot of matches is written before the
        // search below.
        std::vector<std::jthread> helpers;
        for (std::size_t t = 1; t < threads; ++t)
            helpers.emplace_back(work);
        work();
    }
    // If several rows match, the first in Id order wins.
    const auto found = std::find(matches.begin(), matches.end(), 1);
    if (found == matches.end())
        return std::nullopt;
    const UserCode &user = users[std::size_t(found - matches.begin())];
    return UserRow{user.id, user.description};
}

std::optional<UserRow> FindUserByCode(db::Database &database, const QString &code)
{
    return MatchUserCode(ReadUserCodes(database), code, schema::VerifySecurityCode);
}

QString ReadApplicationTitle(db::Database &database, const QString &current)
{
    db::Recordset rs = database.Query(QStringLiteral("SELECT WhichApplication FROM System"));
    // With no System row, `current` is kept. A null WhichApplication gives kDefaultAppTitle, and
    // an empty text is returned as it is.
    if (rs.Eof())
        return current;
    const db::Value title = rs.Field(QStringLiteral("WhichApplication"));
    return title.isNull() ? QString::fromLatin1(kDefaultAppTitle) : title.toString();
}

void ShowVersionLabel(WorkingContext &context, QLabel &label)
{
    db::Recordset rs = context.AppDatabase.Query(QStringLiteral("SELECT AppVersion FROM System"));
    if (rs.Eof())
        return;
    // Only the first System row is read.
    context.DbAppVersion = rs.Field(QStringLiteral("AppVersion")).toString();
    label.setText(ProgramVersionText());
}

std::optional<CompanyRow> ReadCompany(db::Database &database, std::int64_t id)
{
    db::Recordset rs = database.Query(
        QStringLiteral("SELECT Id, Company, TaxNo, CompanyType, ProgramHours FROM Companies "
                       "WHERE Id = ?"),
        {id});
    if (rs.Eof())
        return std::nullopt;
    // A type outside 0..255 becomes 0 rather than being truncated: 300 gives 0, not 44.
    const std::int64_t type = rs.Field(QStringLiteral("CompanyType")).toInt();
    return CompanyRow{rs.Field(QStringLiteral("Id")).toInt(),
                      rs.Field(QStringLiteral("Company")).toString(),
                      rs.Field(QStringLiteral("TaxNo")).toString().trimmed(),
                      static_cast<std::uint8_t>(type >= 0 && type <= 255 ? type : 0),
                      rs.Field(QStringLiteral("ProgramHours")).toBool()};
}

std::vector<ListEntry> ReadListEntries(db::Database &database, const QString &sql)
{
    std::vector<ListEntry> entries;
    for (db::Recordset rs = database.Query(sql); !rs.Eof(); rs.MoveNext())
        entries.push_back({rs.Field(0).toString().trimmed(), rs.Field(1).toInt()});
    return entries;
}

QDate LastDayOfTermMonth(int month, const QDate &today)
{
    // With today in January (month 1), a December term gives 12 > 7 and so the previous year. A
    // July term gives 7 > 7, false, and so the current year. The last day is the 1st plus one
    // month minus one day, which handles 28-, 29-, 30- and 31-day months alike.
    const int year = month > today.month() + 6 ? today.year() - 1 : today.year();
    return QDate(year, month, 1).addMonths(1).addDays(-1);
}

} // namespace shell
