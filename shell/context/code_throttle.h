#pragma once

#include <functional>

namespace shell {

// How long the attempt after `failures` wrong codes in a row waits: none after none, then one
// second, doubling with each further failure up to half a minute.
int LoginDelayMs(int failures);

// The waits of a session's checks of security codes: every check that did not let its user in
// (a wrong code, a code found taken or free) makes the next one wait longer, as the login does,
// whatever window asks. Only a login that succeeds starts the waits again.
class CodeThrottle {
public:
    using Waiter = std::function<void(int ms)>;

    CodeThrottle(); // waits under the wait cursor
    explicit CodeThrottle(Waiter waiter);

    // Tests count the waits instead of sleeping.
    void SetWaiter(Waiter waiter) { waiter_ = std::move(waiter); }

    // Waits what the checks so far have earned; called before every check.
    void WaitTurn();
    void Missed() { ++misses_; }
    void Reset() { misses_ = 0; }
    int misses() const { return misses_; }

private:
    Waiter waiter_;
    int misses_ = 0;
};

} // namespace shell
