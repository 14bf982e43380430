#pragma once

#include "platform/db/database.h"
#include "schema/repairs/repair_reporter.h"

namespace schema {

// Disables every employee contract whose end date lies before today, then marks each person's
// link with each company paused (-1) or active (0) by whether the person still holds an enabled
// contract with that company that has not ended. Runs inside the caller's transaction and opens
// none of its own; every failure is reported and the walk goes on. True when nothing failed.
bool CheckAndFixEnabledRelations(db::Database &database, RepairReporter &reporter);

} // namespace schema
