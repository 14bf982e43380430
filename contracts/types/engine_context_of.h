#pragma once

#include "pay/engine/engine_context.h"

namespace shell {
class WorkingContext;
}

namespace contracts {

// The engine's view of the working context, for the trials of a rule or pay item typed in a
// contract window.
pay::EngineContext EngineContextOf(const shell::WorkingContext &context);

} // namespace contracts
