#pragma once

#include "platform/db/database.h"
#include "shell/context/code_throttle.h"

#include <QString>
#include <optional>

class QWidget;

namespace shell {

class MessageService;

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
