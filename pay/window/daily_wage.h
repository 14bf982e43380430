#pragma once

#include "platform/db/database.h"

#include <QString>
#include <cstdint>

// A daily contract is paid its basic salary's own amount × the insured days; without that amount
// its pay comes to 0, which the pay window explains.
namespace paywindow {

// True when the contract's active basic salary (S01) carries an own amount other than 0.
bool BasicSalaryHasOwnAmount(db::Database &database, std::int64_t contractId);

// True when a daily contract's gross of 0 comes from a basic salary without its own amount.
bool DailyWageMissing(db::Database &database, std::int64_t contractId, int payWay, double gross);

// What the pay window tells the clerk then: where the daily wage goes.
QString DailyWageMissingText();

} // namespace paywindow
