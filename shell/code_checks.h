#pragma once

#include "platform/db/database.h"

#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace shell {

class MessageService;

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

// The one masked prompt for the supervisor's security code: the typed code, or nothing when
// cancelled or left empty.
std::optional<QString> AskSupervisorCode(MessageService &messages, QWidget *parent,
                                         const QString &title, const QString &prompt);

// After the wait earned so far, whether `code` is the supervisor's, checked in constant time
// against the stored hash; a code that is not counts as a miss.
bool VerifySupervisorCode(db::Database &database, CodeThrottle &throttle, const QString &code);

enum class SupervisorCheck { Blank, Passed, Wrong };

// Asks for the supervisor's code and checks it; a wrong one is told "Λανθασμένος κωδικός".
SupervisorCheck CheckSupervisorCode(MessageService &messages, QWidget *parent,
                                    db::Database &database, CodeThrottle &throttle,
                                    const QString &title, const QString &prompt);

} // namespace shell
