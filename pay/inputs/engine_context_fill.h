#pragma once

#include "pay/engine/engine_context.h"

namespace shell {
class WorkingContext;
struct HeldContext;
} // namespace shell

namespace pay {

// The engine's view of the working context: company, pay term, working date, user, station and
// the tax settings, with TwoWeekTimetable read from the current company's ProgramHours (never
// from a flag another window may have left behind). Database errors propagate as db::Error.
EngineContext WorkingEngineContext(shell::WorkingContext &context);
// The same for a record that holds its own company and period: those come from `held`.
EngineContext HeldEngineContext(shell::WorkingContext &context, const shell::HeldContext &held);

} // namespace pay
