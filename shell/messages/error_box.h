#pragma once

#include <QString>
#include <exception>

class AppError;

namespace shell {

class MessageService;

// The common error box: a critical box titled `title` that names the failed operation
// (`location`) and the error. Nothing is shown when no error is pending (number 0).
void ShowError(MessageService &messages, const QString &title, const QString &location, int number,
               const QString &description);
void ShowError(MessageService &messages, const QString &title, const QString &location,
               const AppError &error);
// An error that ended a handler, a database error above all: decided by ShowException, so that
// another workstation's hold is told as busy and never as a fault to report. Handlers pass the
// error itself, never its code and text, which would bypass that decision.
void ShowError(MessageService &messages, const QString &title, const QString &location,
               const std::exception &error);

} // namespace shell
