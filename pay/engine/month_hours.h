#pragma once

#include "pay/engine/engine_context.h"
#include "pay/engine/pay_state.h"
#include "platform/db/database.h"

#include <QString>
#include <cstdint>

namespace pay {

// The month's amount of a contract's day hours; sets PayIkaDays (the days worked, at most 25)
// and, unless DeleteFirst, PayWeeklyHours (the month's hours). Without a timetable the amount is
// PayWeeklyHours × PayAverageAmnt and nothing is read.
//
// UseWorkDate: the month of WorkDate up to WorkDate itself; generated days are stored in
// TeachersPayHours under the context's pay term. Otherwise the whole month PayMonth of PayYear;
// generated days go to this connection's work copy only, under PayTermId.
// DeleteFirst: the contract's stored days of WorkDate's month are deleted and generated again
// from the timetable, and a generated day counts by its hours even without an amount.
//
// BuildDayLines: a month without stored days is generated from the timetable; so is another
// month outside a batch. Else it is valued as without a timetable and its days are 0. Deletion,
// generation and reading back run in one transaction. A period that the contract's dates leave
// empty generates nothing: the amount and the days are 0 (for another month the state is left
// as it was).
double ComputeMonthHours(db::Database &database, const EngineContext &context, PayState &state,
                         bool UseWorkDate, std::int64_t TeacherRelationId, bool TwoWeeks,
                         int PayMonth, int PayYear, int PayTermId, bool DeleteFirst,
                         bool BuildDayLines);

// The open earnings rule (RelationsPayIn id) of the contract's type for an item code, when the
// contract has its own TeachersRelationsPayIn row for it; 0 otherwise.
std::int64_t FindTeacherPayInId(db::Database &database, const QString &Code,
                                std::int64_t TeacherRelationId);

// Reads the obligation and real hours and days of Row when it is given (ObligationHours,
// RealHours, ObligationDays, RealDays; with DepartmentTotals the columns sObligationHours ...),
// the days not for the bonus terms 13, 14, 15, 40 and 41; then works out PayHoursFactor and
// PayDaysFactor from the members. A value of Row that is not a number fails the call.
void ReadObligationHours(const EngineContext &context, PayState &state, const db::Recordset *Row,
                         bool DepartmentTotals);

} // namespace pay
