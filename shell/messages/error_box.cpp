#include "shell/messages/error_box.h"

#include "common/error_box_text.h"
#include "shell/messages/guard.h"
#include "shell/messages/message_service.h"

namespace shell {

void ShowError(MessageService &messages, const QString &title, const QString &location, int number,
               const QString &description)
{
    const std::optional<MessageBoxText> box = ErrorBoxText(title, location, number, description);
    if (!box)
        return;
    messages.Show(
        {box->icon == MessageBoxText::Icon::Critical ? MessageIcon::Critical : MessageIcon::Warning,
         MessageButtons::Ok, box->title, box->text});
}

void ShowError(MessageService &messages, const QString &title, const QString &location,
               const AppError &error)
{
    ShowError(messages, title, location, error.number(), error.description());
}

void ShowError(MessageService &messages, const QString &title, const QString &location,
               const std::exception &error)
{
    ShowException(messages, title, location, error);
}

} // namespace shell
