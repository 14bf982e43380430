#pragma once

#include "platform/db/database.h"

#include <cstdint>

namespace db {
class Database;
}

namespace pay {

struct EngineContext;
struct PayState;

// The contract's active pay-in items, in the order the pay computes them.
db::Recordset ActivePayInLines(db::Database &database, std::int64_t relationId);

// The month's earnings of the salaried contract `state.PayRelationId` as the engine works them
// out, writing nothing: the obligation hours from its valid department sums, then "S01" alone or
// the sum over its active pay-in items.
double SalariedMonthAmount(db::Database &database, const EngineContext &context, PayState &state,
                           int month, int year, bool allItems);

} // namespace pay
