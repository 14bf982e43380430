/*
 * Forwards each notice to the program's message service unchanged; a failure goes through
 * shell::ShowException with its title, location and exception.
 */
#include "reports/general/message_notices.h"

#include "shell/messages/guard.h"
#include "shell/messages/message_service.h"

namespace reports {

void MessageNotices::Info(const QString &title, const QString &text)
{
    messages_.Info(title, text);
}

void MessageNotices::Warning(const QString &title, const QString &text)
{
    messages_.Warning(title, text);
}

void MessageNotices::Error(const QString &title, const QString &text)
{
    messages_.Error(title, text);
}

void MessageNotices::Failure(const QString &title, const QString &location,
                             const std::exception &error)
{
    shell::ShowException(messages_, title, location, error);
}

} // namespace reports
