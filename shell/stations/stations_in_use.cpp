/*
 * Lists the workstation rows marked in use, leaving out this program's own. It formats them for a
 * message and clears their marks once the supervisor's code checks out. The same list goes from
 * StationsInUse to StationsInUseText for display, and to ClearStationsInUse, which clears exactly
 * those ids in one transaction.
 */
#include "shell/stations/stations_in_use.h"
#include "shell/startup/code_checks.h"

#include <QStringList>

namespace shell {

std::vector<StationInUse> StationsInUse(db::Database &database, std::optional<std::int16_t> ownCode)
{
    // A row whose user is gone still counts: its name is left empty.
    const QString sql = QStringLiteral(
        "SELECT s.Id, s.Code, s.Description, s.PreviousCompanyId, u.Description AS UserName "
        "FROM Stations s LEFT JOIN Users u ON u.Id = s.PreviousUser "
        "WHERE s.Used <> 0 AND (? IS NULL OR s.Code <> ?) ORDER BY s.Code");
    // With no own code the parameter is null, so "? IS NULL" is true and no row is left out; with
    // own code 3, rows of Code 3 are dropped. The value is bound twice, once for each placeholder.
    const db::Value own = ownCode ? db::Value(int(*ownCode)) : db::Value();
    std::vector<StationInUse> rows;
    for (db::Recordset rs = database.Query(sql, {own, own}); !rs.Eof(); rs.MoveNext()) {
        StationInUse row;
        row.id = rs.Field(QStringLiteral("Id")).toInt();
        row.code = static_cast<std::int16_t>(rs.Field(QStringLiteral("Code")).toInt());
        row.description = rs.Field(QStringLiteral("Description")).toString().trimmed();
        row.userName = rs.Field(QStringLiteral("UserName")).toString().trimmed();
        const db::Value company = rs.Field(QStringLiteral("PreviousCompanyId"));
        // A company id of 0 is treated the same as none.
        if (!company.isNull() && company.toInt() != 0)
            row.companyId = company.toInt();
        rows.push_back(row);
    }
    return rows;
}

QString StationsInUseText(const std::vector<StationInUse> &stations)
{
    QStringList lines;
    for (const StationInUse &station : stations) {
        // For example, code 4 with description D and user U gives "4 - D (U)"; without a user the
        // brackets are left off.
        QString line = QString::number(station.code) + QStringLiteral(" - ") + station.description;
        if (!station.userName.isEmpty())
            line += QStringLiteral(" (") + station.userName + QStringLiteral(")");
        lines << line;
    }
    return lines.join(QLatin1Char('\n'));
}

bool ClearStationsInUse(db::Database &database, const std::vector<StationInUse> &stations,
                        CodeThrottle &throttle, const QString &supervisorCode)
{
    // None to clear asks for no code.
    if (stations.empty())
        return true;
    // The check hashes the code, slow on purpose: once, however many rows.
    if (!VerifySupervisorCode(database, throttle, supervisorCode))
        return false;
    // If an update throws, Commit is skipped, so the marks are cleared all together or not at all.
    db::Transaction transaction(database);
    for (const StationInUse &station : stations)
        database.Execute(QStringLiteral("UPDATE Stations SET Used = 0 WHERE Id = ?"), {station.id});
    transaction.Commit();
    return true;
}

} // namespace shell
