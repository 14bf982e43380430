#pragma once

#include <QString>

class AppError;

namespace shell {

class MessageService;

// The common error box: a critical box titled `title` that names the failed operation
// (`location`) and the error. Nothing is shown when no error is pending (number 0).
void ShowError(MessageService &messages, const QString &title, const QString &location, int number,
               const QString &description);
void ShowError(MessageService &messages, const QString &title, const QString &location,
               const AppError &error);

} // namespace shell
