/*
 * Passes a handler's error straight to ShowException, which decides the box the clerk sees.
 */
#include "shell/messages/error_box.h"

#include "shell/messages/guard.h"

namespace shell {

void ShowError(MessageService &messages, const QString &title, const QString &location,
               const std::exception &error)
{
    ShowException(messages, title, location, error);
}

} // namespace shell
