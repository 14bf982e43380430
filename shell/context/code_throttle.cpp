/*
 * Turns a count of misses into a capped, doubling delay, and has CodeThrottle wait that delay
 * through its waiter before each check.
 */
#include "shell/context/code_throttle.h"

#include "shell/context/busy.h"

#include <algorithm>

namespace shell {

int LoginDelayMs(int failures)
{
    constexpr int kFirstMs = 1000;
    constexpr int kLongestMs = 30000;
    if (failures <= 0)
        return 0;
    // Three failures give 1000 << 2 = 4000 ms. Six or more give 32000, which is cut to 30000.
    return std::min(kFirstMs << std::min(failures - 1, 5), kLongestMs);
}

CodeThrottle::CodeThrottle() : waiter_(WaitUnderWaitCursor) {}

CodeThrottle::CodeThrottle(Waiter waiter) : waiter_(std::move(waiter)) {}

void CodeThrottle::WaitTurn()
{
    if (const int delay = LoginDelayMs(misses_); delay > 0 && waiter_)
        waiter_(delay);
}

} // namespace shell
