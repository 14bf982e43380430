#pragma once

// Repairs that bring stored rules and pays back into a consistent state. None opens a
// transaction: the caller owns it and commits on true or rolls back on false.

#include "platform/db/database.h"
#include "schema/repairs/repair_reporter.h"

#include <exception>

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
// every expired earnings row. False when a statement fails, with no message of its own; the
// failure is kept in `failure` when one is given, for the caller to tell.
bool ExpireRelationsPayIn(db::Database &database, std::exception_ptr *failure = nullptr);

// Marks expired the deduction rows whose ValidTo lies before today; false as above.
bool ExpireRelationsPayOut(db::Database &database, std::exception_ptr *failure = nullptr);

// Both expiries and then CheckAndFixEnabledRelations, always all three; true when all were. The
// database error that stopped an expiry is thrown once all three have run: a refused repair is
// told, never a silent "not done".
bool RunDataRepairs(db::Database &database, RepairReporter &reporter);

} // namespace schema
