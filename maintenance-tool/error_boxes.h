#pragma once

#include <QString>

namespace shell {
class MessageService;
}

namespace tool {

// The title of the start-up boxes.
QString StartTitle();

// The box of a failure at start-up: the system-error lines and the code.
QString StartupErrorText(int number, const QString &description);

// The program's box for a failed operation, naming it (`location`) before the code.
void ShowSystemError(shell::MessageService &messages, const QString &title, const QString &location,
                     int number, const QString &description);

} // namespace tool
