/*
 * Reads and writes the Stations table, whose rows record which workstation each running copy
 * holds. Rows are read into StationRow values, a login picks one with ChooseStation, and
 * MarkStationUsed and MarkStationCompany update the row whose Code is context.StationCode. A
 * machine may be pinned to one code through the machine-scope setting StationCode; then only that
 * row is available to it, whatever its Used flag says.
 */
#include "shell/stations/station_row.h"

#include "platform/settings/settings.h"
#include "shell/context/working_context.h"

namespace shell {

namespace {

// A null company or pay-term column becomes nullopt, so an empty column stays distinct from an id
// of 0.
std::optional<std::int64_t> OptionalId(const db::Value &value)
{
    if (value.isNull())
        return std::nullopt;
    return value.toInt();
}

StationRow RowOf(const db::Recordset &rs)
{
    StationRow row;
    row.id = rs.Field(QStringLiteral("Id")).toInt();
    row.code = static_cast<std::int16_t>(rs.Field(QStringLiteral("Code")).toInt());
    row.used = rs.Field(QStringLiteral("Used")).toBool();
    row.previousCompanyId = OptionalId(rs.Field(QStringLiteral("PreviousCompanyId")));
    row.previousPayTermId = OptionalId(rs.Field(QStringLiteral("PreviousPayTermId")));
    return row;
}

// This column list is shared, and each reader appends its own ORDER BY or WHERE, so RowOf always
// finds the same five fields.
const QString kStationColumns =
    QStringLiteral("SELECT Id, Code, Used, PreviousCompanyId, PreviousPayTermId FROM Stations");

} // namespace

std::vector<StationRow> ReadStations(db::Database &database)
{
    std::vector<StationRow> rows;
    for (db::Recordset rs = database.Query(kStationColumns + QStringLiteral(" ORDER BY Code"));
         !rs.Eof(); rs.MoveNext())
        rows.push_back(RowOf(rs));
    return rows;
}

std::optional<StationRow> ReadStation(db::Database &database, std::int64_t id)
{
    db::Recordset rs = database.Query(kStationColumns + QStringLiteral(" WHERE Id = ?"), {id});
    // An unknown id gives nullopt rather than a default row.
    if (rs.Eof())
        return std::nullopt;
    return RowOf(rs);
}

std::optional<std::int16_t> MachineStationCode()
{
    const QString text =
        settings::Text(settings::Scope::Machine, QStringLiteral("StationCode")).trimmed();
    bool ok = false;
    const int code = text.toInt(&ok);
    // A missing or non-numeric setting, or one outside the int16 range, gives nullopt: " 7 " trims
    // to 7, while "abc" and "40000" give nothing.
    if (!ok || code < INT16_MIN || code > INT16_MAX)
        return std::nullopt;
    return static_cast<std::int16_t>(code);
}

bool StationAvailable(const StationRow &row, std::optional<std::int16_t> machineCode)
{
    // With a machine code the row's Used flag is ignored, because a mark on the machine's own row
    // can only be this machine's own; without a code, only a free row qualifies.
    if (machineCode)
        return row.code == *machineCode;
    return !row.used;
}

std::optional<StationRow> ChooseStation(const std::vector<StationRow> &stations,
                                        std::optional<std::int16_t> machineCode)
{
    // The first available row wins, so with the Code order from ReadStations it is the lowest free
    // code, or the machine's own row.
    for (const StationRow &row : stations)
        if (StationAvailable(row, machineCode))
            return row;
    return std::nullopt;
}

void MarkStationUsed(WorkingContext &context, bool used)
{
    const db::Bookkeeping keeping(context.AppDatabase);
    // The update matches on Code, not Id. With no such row, nothing is written and no error
    // arises.
    context.AppDatabase.Execute(
        QStringLiteral("UPDATE Stations SET Used = ?, PreviousCompanyId = ?, PreviousUser = ?, "
                       "PreviousPayTermId = ? WHERE Code = ?"),
        {db::YesNo(used), context.CurrentCompanyId, context.CurrentUserId,
         int(context.CurrentPayTermId), int(context.StationCode)});
}

void MarkStationCompany(WorkingContext &context, std::int64_t companyId)
{
    const db::Bookkeeping keeping(context.AppDatabase);
    // Only the company column changes; Used, user and pay term keep what MarkStationUsed last
    // wrote.
    context.AppDatabase.Execute(
        QStringLiteral("UPDATE Stations SET PreviousCompanyId = ? WHERE Code = ?"),
        {static_cast<long long>(companyId), int(context.StationCode)});
}

} // namespace shell
