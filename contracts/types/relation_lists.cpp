/*
 * Builds the statements and reads the lists that the contract-type window shows. The rule-list
 * statements write the contract type's id in as literal text through SqlId, and they leave out
 * expired rows unless `showAll` is set. Each drop-down and value list starts with an empty entry
 * of id 0, followed by the database rows. FormulaCodeEntries reuses PayInRuleListSql with current
 * rows only. ReadPayInComputation turns the record under an earnings list's cursor into the flags
 * of the formula box.
 */
#include "contracts/types/relation_lists.h"

#include "common/sql_literals.h"
#include "common/texts.h"
#include "common/values.h"
#include "shell/controls/record_list.h"

namespace contracts {

QString RelationsListSql()
{
    return QStringLiteral("SELECT * FROM Relations ORDER BY Relation");
}

// Here %1 is the id text and %2 is either nothing or the Expired = 0 filter; rows with the same
// OrderNo fall back to ID order.
QString PayOutRuleListSql(std::int64_t relationId, bool showAll)
{
    return QStringLiteral("SELECT RelationsPayOut.*, SystemPayOut.Description "
                          "FROM RelationsPayOut INNER JOIN SystemPayOut "
                          "ON RelationsPayOut.SystemPayOut_Id = SystemPayOut.ID "
                          "WHERE RelationsPayOut.Relations_Id = %1%2 "
                          "ORDER BY RelationsPayOut.OrderNo, RelationsPayOut.ID")
        .arg(SqlId(relationId),
             showAll ? QString() : QStringLiteral(" AND RelationsPayOut.Expired = 0"));
}

QString PayInRuleListSql(std::int64_t relationId, bool showAll)
{
    return QStringLiteral("SELECT RelationsPayIn.*, SystemPayIn.Code, SystemPayIn.Description "
                          "FROM RelationsPayIn INNER JOIN SystemPayIn "
                          "ON RelationsPayIn.SystemPayIn_Id = SystemPayIn.ID "
                          "WHERE RelationsPayIn.Relations_Id = %1%2 "
                          "ORDER BY RelationsPayIn.OrderNo, RelationsPayIn.ID")
        .arg(SqlId(relationId),
             showAll ? QString() : QStringLiteral(" AND RelationsPayIn.Expired = 0"));
}

std::vector<ListEntry> TableDefEntries(db::Database &database)
{
    // The leading empty entry lets the drop-down show no table chosen.
    std::vector<ListEntry> entries{{QString(), 0}};
    db::Recordset rs = database.Query(QStringLiteral("SELECT * FROM SystemTableDef ORDER BY Code"));
    for (; !rs.Eof(); rs.MoveNext())
        entries.push_back({rs.Field(QStringLiteral("Description")).toString(),
                           rs.Field(QStringLiteral("ID")).toInt()});
    return entries;
}

std::vector<ListEntry> FormulaCodeEntries(db::Database &database, std::int64_t relationId,
                                          bool changing, const QString &ownCode)
{
    std::vector<ListEntry> entries{{QString(), 0}};
    // Only current earnings rows can be named in a formula.
    db::Recordset rs = database.Query(PayInRuleListSql(relationId, false));
    for (; !rs.Eof(); rs.MoveNext()) {
        const QString code = rs.Field(QStringLiteral("Code")).toString();
        // While an item is being changed, its own code is skipped so a formula cannot name itself;
        // rows of every other code stay in the list.
        if (changing && code == ownCode)
            continue;
        // The item data is the earnings row's ID from RelationsPayIn.*, because SystemPayIn's ID
        // is not selected.
        entries.push_back({PadRight(code, 5, QStringLiteral(" ")) + QStringLiteral(" (") +
                               rs.Field(QStringLiteral("Description")).toString() +
                               QStringLiteral(")"),
                           rs.Field(QStringLiteral("ID")).toInt()});
    }
    return entries;
}

namespace {

std::vector<shell::GridValueItem> Descriptions(db::Database &database, const QString &sql)
{
    // The empty item has the value 0, so a cell holding 0 shows as blank.
    std::vector<shell::GridValueItem> items{{0, QString()}};
    db::Recordset rs = database.Query(sql);
    for (; !rs.Eof(); rs.MoveNext())
        items.push_back({rs.Field(QStringLiteral("ID")).toVariant(),
                         rs.Field(QStringLiteral("Description")).toString()});
    return items;
}

} // namespace

std::vector<shell::GridValueItem> PayOutDescriptions(db::Database &database)
{
    return Descriptions(database,
                        QStringLiteral("SELECT * FROM SystemPayOut ORDER BY Description"));
}

std::vector<shell::GridValueItem> PayInDescriptions(db::Database &database)
{
    return Descriptions(database, QStringLiteral("SELECT * FROM SystemPayIn ORDER BY Code"));
}

std::optional<PayInComputation> ReadPayInComputation(const shell::RecordList &payInList)
{
    if (payInList.IsEmpty())
        return std::nullopt;
    PayInComputation box;
    box.description = payInList.Field(QStringLiteral("Description")).toString();
    const db::Value amount = payInList.Field(QStringLiteral("ValueAmnt"));
    // A null or non-numeric amount counts as 0; a negative amount is kept, but `value` stays
    // false, so -3 gives valueAmnt -3 and no fixed amount.
    box.valueAmnt = amount.isNull() ? 0 : NumericValue(amount).value_or(0);
    box.value = !amount.isNull() && box.valueAmnt > 0;
    const db::Value parser = payInList.Field(QStringLiteral("Parser"));
    box.parserText = parser.isNull() ? QString() : parser.toString();
    // A formula made only of spaces keeps its text but does not set `parser`.
    box.parser = !parser.isNull() && !box.parserText.trimmed().isEmpty();
    const db::Value table = payInList.Field(QStringLiteral("SystemTableDef_ID"));
    // A null or 0 table id means no table.
    box.tableId = table.isNull() ? 0 : table.toInt();
    box.table = box.tableId > 0;
    return box;
}

} // namespace contracts
