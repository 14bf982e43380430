#pragma once

#include "pay/engine/day_lines.h"
#include "pay/engine/engine_context.h"
#include "platform/db/database.h"

#include <cstdint>

namespace pay {

// Empties this connection's work copy of the day hours (creating it when needed, with
// schema::CreateWorkTables).
void ClearHoursWorkTable(db::Database &database);

// Writes lines 0 to LastLine of a contract's day lines (lines beyond the last one given are not
// there to write; a negative LastLine writes nothing). A line whose column 24 holds a row id
// updates that TeachersPayHours row and marks it changed by the user; a line with "0" is
// inserted, into the work copy when ToWorkTable is set, with PayChangeByUser = ChangeByUser.
// Every row gets the planned slots of its weekday from the timetable (week 1 unless the company
// keeps a two-week timetable) and the context's pay term. All lines are written in one
// transaction (a savepoint inside the caller's). A line without a date or with a column 24 that
// is not a whole number fails the call and nothing of it stays; so does a line whose row another
// workstation deleted, with RowGone.
void SaveDayHours(db::Database &database, const EngineContext &context,
                  std::int64_t TeacherRelationId, const DayLines &Lines, int LastLine,
                  bool ChangeByUser, bool ToWorkTable);

// Whether the contract's stored TeachersPayHours rows of the lines' month and of the days the
// lines cover are exactly the rows SaveDayHours would insert for lines 0 to LastLine (all new,
// ChangeByUser unset): writing those lines again in place of the month would change nothing but
// the rows' ids. No lines, or a line that names a stored row, never match.
bool StoredDayHoursMatch(db::Database &database, const EngineContext &context,
                         std::int64_t TeacherRelationId, const DayLines &Lines, int LastLine);

} // namespace pay
