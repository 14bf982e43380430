#pragma once

#include <functional>

namespace shell {

// Runs `work` on a thread of its own; meanwhile the calling (UI) thread shows the wait cursor and
// keeps the windows painted. Returns when the work has ended, rethrowing what it threw. `work`
// must touch no widget and no database connection of the calling thread. Callers keep the user
// from starting anything else meanwhile (disable their window).
void RunOffUiThread(const std::function<void()> &work);

// Waits `ms` milliseconds under the wait cursor, keeping the windows painted.
void WaitUnderWaitCursor(int ms);

} // namespace shell
