#pragma once

#include "pay/engine/engine_context.h"
#include "platform/db/database.h"

#include <cstdint>

namespace registry {

// The sum of the amounts of a contract's current earnings items, each computed by the payroll
// engine on a pay state of its own set from the contract, so that the sum does not depend on
// what was computed before.
double RegistryPayInSum(db::Database &db, const pay::EngineContext &context,
                        std::int64_t relationId, std::int64_t masterId);

// The monthly wage of a hire: by the day H × 4.33 × W, by the hour H × 4.166 × W (H the hourly
// amount, W the weekly hours, Null read as 0), otherwise the earnings sum.
double RegistryMonthlyWage(db::Database &db, const pay::EngineContext &context,
                           std::int64_t relationId, std::int64_t masterId, const db::Value &payWay,
                           const db::Value &hourAmount, const db::Value &weekHours);

// The monthly wage of the staff list: by the day or by the hour as RegistryMonthlyWage; otherwise
// the contract's base salary item alone, or with `allItems` the sum of its current items, on a
// pay state set from the contract with the hours and days ratios of its valid school rows.
double RegistryStaffListWage(db::Database &db, const pay::EngineContext &context,
                             std::int64_t relationId, std::int64_t masterId,
                             const db::Value &payWay, const db::Value &hourAmount,
                             const db::Value &weekHours, int month, int year, bool allItems);

} // namespace registry
