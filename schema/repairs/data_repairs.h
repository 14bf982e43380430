#pragma once

// Repairs that bring stored rules and pays back into a consistent state. None opens a
// transaction: the caller owns it and commits on true or rolls back on false.

#include "platform/db/database.h"
#include "schema/repairs/repair_reporter.h"

namespace schema {

// Gives the expired deduction rows that stored pays still use the links that the earnings rows
// in force have to the same deduction. True when no step failed.
bool CheckAndFixMissedRelationsPayInOuts(db::Database &database, RepairReporter &reporter);

// Finds monthly pays stored under a month other than their term and, after a question, deletes
// them with their lines, absence days and loan repayment rows. Pays already sent to the
// insurance fund, the tax office or the bank are never deleted here; they are reported instead.
// True only when there was something to delete, the user agreed and every delete succeeded.
bool CheckAndFixMisplacedPayments(db::Database &database, RepairReporter &reporter);

// Marks expired the earnings rows whose ValidTo lies before today, and the contracts' items of
// every expired earnings row. False, silently, when a statement fails.
bool ExpireRelationsPayIn(db::Database &database);

// Marks expired the deduction rows whose ValidTo lies before today.
bool ExpireRelationsPayOut(db::Database &database);

// Both expiries and then CheckAndFixEnabledRelations, always all three; true when all were.
bool RunDataRepairs(db::Database &database, RepairReporter &reporter);

} // namespace schema
