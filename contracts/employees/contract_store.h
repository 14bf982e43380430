#pragma once

#include "platform/db/database.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

namespace contracts {

// The columns of a contract that the card keeps. Yes/no columns are plain flags here; the store
// writes them as the database keeps them (-1 and 0).
struct ContractFields {
    std::int64_t relationId = 0; // Relations.Id; 0 when none is chosen
    int relationType = -1;       // the employee's capacity, 0 to 2; -1 when none is chosen
    int payWay = -1;             // 0 salaried, 1 hourly, 2 daily; -1 when none is chosen
    std::optional<QDate> startDate;
    std::optional<QDate> endDate;
    bool subRelation = false;
    bool basicRelation = false;
    bool enabledRelation = false;
    bool fmyBaseOnPrc = false;
    bool ikaBaseOnDay = false;
    double weeklyHours = 0;
    double ikaDays = 0;
    QString workingHours;

    bool operator==(const ContractFields &) const = default;
};

// The statement of an employee's contracts in a company, the latest start first.
QString ContractListSql(std::int64_t masterId, std::int64_t companyId);

// The stored contract; none when it no longer exists.
std::optional<ContractFields> ReadContract(db::Database &database, std::int64_t id);

// Writes a new contract (returns its id) or changes a stored one, and sets the employee's link
// to the company paused when none of the employee's contracts there is active: one unit of work.
// A stored contract keeps its type and pay way.
std::int64_t WriteContract(db::Database &database, std::int64_t id, std::int64_t masterId,
                           std::int64_t companyId, const ContractFields &fields);

// "(month-year) term name" of every stored pay of the contract, department pays included.
QStringList ContractPayPeriods(db::Database &database, std::int64_t id);

// Deletes a contract without pays (its companion rows go with it) and marks the employee's link
// to the company paused when no contract is left there. False (nothing deleted) when pays exist.
bool DeleteContract(db::Database &database, std::int64_t id, std::int64_t masterId,
                    std::int64_t companyId);

} // namespace contracts
