#pragma once

#include "contracts/employees/contract_record.h"
#include "platform/db/database.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

namespace contracts {

// The statement of an employee's contracts in a company, the latest start first.
QString ContractListSql(std::int64_t masterId, std::int64_t companyId);
// The same for one contract.
QString OneContractSql(std::int64_t id);

// The stored contract; none when it no longer exists.
std::optional<ContractRecord> ReadContract(db::Database &database, std::int64_t id);

// The departments of the company with the figures of the contract (none: contractId 0; the
// list holds no contract at all: listEmpty). A company without departments has one row for the
// whole company.
CellRows LoadContractSchools(db::Database &database, std::int64_t companyId,
                             std::int64_t contractId, bool listEmpty);

// The earnings items of a stored contract, and those of a contract type for a new contract.
// `listPayWay` is the pay way of the contract the list stands on (none for an empty list): the
// basic salary of an hourly or daily contract is paid by its hours or days.
CellRows LoadContractPayItems(db::Database &database, std::int64_t contractId,
                              std::optional<int> listPayWay);
CellRows LoadRelationPayItems(db::Database &database, std::int64_t relationId,
                              std::optional<int> listPayWay);

// The stored one- or two-week timetable of a contract; week 2 is left as it was when the
// company keeps one week.
void LoadContractTimetable(db::Database &database, bool twoWeeks, std::int64_t contractId,
                           CellRows &week1, CellRows &week2);

// True when some day of week 1 (or of week 2, with two weeks) has hours.
bool HasTimetable(const CellRows &week1, const CellRows &week2, bool twoWeeks);

// A save of the card: a new contract (id 0) or a change of a stored one.
struct ContractSave {
    std::int64_t id = 0;
    std::int64_t masterId = 0;
    std::int64_t companyId = 0;
    ContractRecord record;
    ContractArrays arrays;
    bool existTimetable = false;
    // The average wage was copied into the timetable: day hours of months without a pay of the
    // contract are dropped.
    bool averageWageCopied = false;
};

// Writes the contract, its departments, earnings items and timetable, and sets the employee's
// link to the company paused when none of his contracts there is active: one unit of work.
// Returns the contract's id. A stored contract keeps its type and pay way. What the card names
// (the employee, the contract, its type and earnings rules, the departments, a stored contract's
// own earnings rows) that another workstation deleted throws RecordGone, and nothing is written.
std::int64_t WriteContract(db::Database &database, const ContractSave &save);

// "(month-year) term name" of every stored pay of the contract, department pays included.
QStringList ContractPayPeriods(db::Database &database, std::int64_t id);

// Deletes a contract without pays (its companion rows go with it) and marks the employee's link
// to the contract's own company paused when no contract of the employee is left there. False
// (nothing deleted) when pays exist.
bool DeleteContract(db::Database &database, std::int64_t id);

// True when the activity, speciality and package codes form a row of the insurance code list.
bool OsykCombinationExists(db::Database &database, const QString &kad, const QString &speciality,
                           const QString &coverPack);

// The kind of a work type ("ΕΡΓ", "ΑΝ", ...), trimmed; empty when there is none.
QString WorkTypeKind(db::Database &database, std::int64_t id);

} // namespace contracts
