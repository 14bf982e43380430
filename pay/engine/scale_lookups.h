#pragma once

#include "pay/engine/engine_context.h"
#include "platform/db/database.h"

#include <cstdint>

namespace pay {

struct RunLookups;

// The amount an earnings rule takes from its amount table (SystemTableDef id) for the employee at
// the working date: 1, 4 and 5 the salary scale of that generation (MKlim rows of klimType "01",
// "02", "03") by the employee's step and category; 2 the family allowance by family status and
// children. Any other table, a missing employee, step, category or row gives 0. With a run's
// look-ups the scale rows are read once per run.
double SalaryScaleAmount(db::Database &database, const EngineContext &context,
                         std::int64_t PayMasterId, int ScaleTableId, RunLookups *lookups = nullptr);

} // namespace pay
