#pragma once

// The lists of the contract-type window: its statements, the rule lists of a contract type, the
// value lists of the history grids, the amount tables, the earnings codes a formula may name and
// the way an earnings row is computed. Database errors reach the caller as db::Error.

#include "platform/db/database.h"
#include "shell/controls/grid_column.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace shell {
class RecordList;
}

namespace contracts {

// The contract types by name: the window's list.
QString RelationsListSql();

// The deduction rows of a contract type with their descriptions, by OrderNo; expired rows only
// with `showAll`. The id is written as a literal, so the statement stands alone.
QString PayOutRuleListSql(std::int64_t relationId, bool showAll);
// The earnings rows of a contract type with their codes and descriptions, by OrderNo.
QString PayInRuleListSql(std::int64_t relationId, bool showAll);

// An entry of a drop-down list: its text and its item data.
struct ListEntry {
    QString text;
    std::int64_t id = 0;
    bool operator==(const ListEntry &other) const = default;
};

// The amount tables by code: an empty entry, then each table's description.
std::vector<ListEntry> TableDefEntries(db::Database &database);

// The codes a formula of an earnings row may name: an empty entry, then every current earnings
// row of the contract type by OrderNo as the code padded to five characters, " (", the
// description and ")", with the row's id. While an existing item is changed (`changing`), the
// rows with that item's code (`ownCode`) are left out.
std::vector<ListEntry> FormulaCodeEntries(db::Database &database, std::int64_t relationId,
                                          bool changing, const QString &ownCode);

// The value lists of the history grids: an empty entry of value 0, then every deduction item
// by description, or every earnings item by code, each showing its description.
std::vector<shell::GridValueItem> PayOutDescriptions(db::Database &database);
std::vector<shell::GridValueItem> PayInDescriptions(db::Database &database);

// How the earnings row on which the list stands is computed, as the formula box shows it.
struct PayInComputation {
    QString description;
    bool value = false; // a fixed amount above 0
    double valueAmnt = 0;
    bool parser = false; // a formula that is not blank
    QString parserText;
    bool table = false; // an amount table
    std::int64_t tableId = 0;
};
// Nothing for an empty list.
std::optional<PayInComputation> ReadPayInComputation(const shell::RecordList &payInList);

} // namespace contracts
