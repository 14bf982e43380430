#pragma once

#include "platform/db/database.h"
#include "schema/repairs/repair_reporter.h"

#include <QString>

namespace schema {

// Replaces the six insurance code tables (Osyk_Kad, Osyk_Eid, Osyk_Kpk, Osyk_All, Osyk_Spc,
// Osyk_Spcdesc) by the Dn_* lists of the code-list source file `tempDbPath`. The work runs in
// a savepoint of the caller's transaction: a failure anywhere leaves all six as they were,
// reports the box and returns false.
bool UpdateOSYKFromTempDB(db::Database &db, const QString &tempDbPath, RepairReporter &reporter);

// The same reload without the box: throws on failure, with the six tables unchanged.
void ReloadOsykTables(db::Database &db, const QString &tempDbPath);

} // namespace schema
