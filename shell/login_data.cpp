/*
 * Reads what a session needs at login from the application database: the user a security code
 * belongs to, the application title, the stored program version, a company row and id/text list
 * entries. It also works out the last day of a pay-term month. Each reader runs its own query and
 * gives an empty, unchanged or default result when the query returns no row.
 */
#include "shell/login_data.h"

#include "schema/tables/security_code.h"
#include "shell/startup.h"
#include "shell/working_context.h"

#include <QLabel>

namespace shell {

// An empty code matches no user and runs no query. The loop does not stop at a match, so every
// user's code is checked; the rows come ordered by Id and only the first match is kept, so the
// lowest matching Id wins.
std::optional<UserRow> FindUserByCode(db::Database &database, const QString &code)
{
    if (code.isEmpty())
        return std::nullopt;
    std::optional<UserRow> found;
    for (db::Recordset rs =
             database.Query(QStringLiteral("SELECT Id, Code, Description FROM Users ORDER BY Id"));
         !rs.Eof(); rs.MoveNext()) {
        const bool match =
            schema::VerifySecurityCode(code, rs.Field(QStringLiteral("Code")).toString());
        if (match && !found)
            found = UserRow{rs.Field(QStringLiteral("Id")).toInt(),
                            rs.Field(QStringLiteral("Description")).toString()};
    }
    return found;
}

QString ReadApplicationTitle(db::Database &database, const QString &current)
{
    db::Recordset rs = database.Query(QStringLiteral("SELECT WhichApplication FROM System"));
    // With no System row the caller's title stands; a row whose title is Null gives the default
    // title.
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
    context.DbAppVersion = rs.Field(QStringLiteral("AppVersion")).toString();
    label.setText(ProgramVersionText());
}

std::optional<CompanyRow> ReadCompany(db::Database &database, std::int64_t id)
{
    db::Recordset rs = database.Query(
        QStringLiteral("SELECT Id, Company, TaxNo, CompanyType FROM Companies WHERE Id = ?"), {id});
    if (rs.Eof())
        return std::nullopt;
    // A CompanyType outside 0 to 255 is stored as 0 instead of being cut down into the byte: 300
    // gives 0, not 44.
    const std::int64_t type = rs.Field(QStringLiteral("CompanyType")).toInt();
    return CompanyRow{rs.Field(QStringLiteral("Id")).toInt(),
                      rs.Field(QStringLiteral("Company")).toString(),
                      rs.Field(QStringLiteral("TaxNo")).toString().trimmed(),
                      static_cast<std::uint8_t>(type >= 0 && type <= 255 ? type : 0)};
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
    // A month more than six after today's is taken as last year's: with today in March (3), month
    // 10 falls last year and month 9 this year. The first of the month plus one month, less one
    // day, is its last day.
    const int year = month > today.month() + 6 ? today.year() - 1 : today.year();
    return QDate(year, month, 1).addMonths(1).addDays(-1);
}

} // namespace shell
