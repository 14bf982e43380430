#pragma once

#include <QString>
#include <exception>

namespace shell {

class MessageService;

// The common error box of an error that ended a handler: the critical box titled `title` that
// names the failed operation (`location`) and the error by its number and text. Decided by
// ShowException, so that another workstation's hold is told as busy and never as a fault to
// report. The box that takes a number and a text is the decision's alone: a handler passes the
// error itself, and a failure of its own as an AppError.
void ShowError(MessageService &messages, const QString &title, const QString &location,
               const std::exception &error);

} // namespace shell
