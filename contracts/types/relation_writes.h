#pragma once

// What the contract-type window writes for a contract type as a whole: a new type with its first
// ceilings row and base salary, its name and ceilings changed in place or with a new validity,
// and its deletion with the employee contracts and pays that use it. Each runs in one
// transaction (a savepoint inside the caller's), the deletion's repair of the marks in a second;
// a database error reaches the caller as db::Error with nothing of that transaction written.

#include "platform/db/database.h"

#include <QDate>
#include <QString>
#include <cstdint>

namespace schema {
class RepairReporter;
}

namespace contracts {

// The ceilings of one validity.
struct CeilingValues {
    double maxAmnt = 0;     // MaxAmntIKA
    double maxAmntNew = 0;  // MaxAmntIKANew
    double maxDaily = 0;    // MaxDailyAmntIKA
    double maxDailyNew = 0; // MaxDailyAmntIKANew
    bool constIKA = false;  // contributions on the imputed salary
    double constAmnt = 0;   // ConstIKAAmnt
};

// The ceilings proposed for a new contract type: 7126.94 by the month, a 25th of it by the day.
CeilingValues ProposedCeilings();

// A typed text as it is stored: blanks at both ends and every apostrophe and line break
// removed; one blank for nothing.
QString StoredText(const QString &typed);

// A name as it is stored and compared (StoredText).
QString StoredRelationName(const QString &typed);

// Another contract type than `exceptId` already has the name, in any case and accent.
bool RelationNameTaken(db::Database &database, const QString &typed, std::int64_t exceptId);

// A new contract type: its row, a first ceilings row open from 1/1/2004, and the base salary
// "S01" (order 1, from the first day of `today`'s month, no way of computation yet) in every pay
// term but 99. Returns the new type's id.
std::int64_t InsertRelation(db::Database &database, const QString &typed,
                            const CeilingValues &ceilings, const QDate &today);

// Inside a writer's transaction: throws RecordGone, in the window's words, when another
// workstation has deleted the contract type.
void RequireContractType(db::Database &database, std::int64_t relationId);

// The name and the open ceilings row (`ceilingsRowId`) rewritten in place; dates and expiry stay.
// False, with nothing written, when that row is not there; RecordGone when the type is not.
bool UpdateRelationInPlace(db::Database &database, std::int64_t relationId,
                           std::int64_t ceilingsRowId, const QString &typed,
                           const CeilingValues &ceilings);

// A new validity of the ceilings: the newest row ends on `closingEnd` (expired when asked), and
// a new open row with `ceilings` starts the day after. RecordGone when the type is not there.
void AddCeilingsValidity(db::Database &database, std::int64_t relationId, std::int64_t closingRowId,
                         const QDate &closingEnd, bool closingExpired,
                         const CeilingValues &ceilings);

// Employee contracts of any company use the contract type.
bool RelationInUse(db::Database &database, std::int64_t relationId);

enum class RelationDeletion { Deleted, RefusedSentPays };

// Deletes the contract type, and with it its rules and every employee contract that uses it with
// their pays, then, in a transaction of its own, marks the remaining contracts and company links
// active or not (CheckAndFixEnabledRelations, reporting through `reporter` while that transaction
// is open: a window keeps what it says and shows it afterwards). A repair that fails leaves the
// deletion made. Refused, with nothing written, when a pay it would remove has been sent to the
// insurance fund, the tax office or a bank.
RelationDeletion DeleteRelation(db::Database &database, std::int64_t relationId,
                                schema::RepairReporter &reporter);

} // namespace contracts
