/*
 * Passes notices, questions and failures to the shell message service, and runs a folder chooser
 * through that service. Question turns the caller's bool default into the service's Yes or No
 * answer. ChooseFolder runs a non-native dialog that shows only directories and returns nullopt
 * unless it is accepted. ToldBusyNotMarked takes a stored failure, rethrows it and hands the
 * caught error to shell::ToldBusy with the text for a written file whose pays are not marked.
 */
#include "files/common/message_notices.h"

#include "files/common/pay_marks.h"
#include "shell/messages/guard.h"
#include "shell/messages/message_service.h"

#include <QFileDialog>

namespace filetools {

void MessageNotices::Info(const QString &title, const QString &text)
{
    messages_.Info(title, text);
}

void MessageNotices::Warning(const QString &title, const QString &text)
{
    messages_.Warning(title, text);
}

void MessageNotices::Plain(const QString &title, const QString &text)
{
    messages_.Plain(title, text);
}

bool MessageNotices::Question(const QString &title, const QString &text, bool yesByDefault)
{
    return messages_.Question(title, text, yesByDefault ? shell::Answer::Yes : shell::Answer::No);
}

std::optional<QString> MessageNotices::ChooseFolder(const QString &title, const QString &start,
                                                    const QString &name)
{
    QFileDialog dialog(nullptr, title, start);
    dialog.setObjectName(name);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    if (messages_.Exec(dialog) != QDialog::Accepted)
        return std::nullopt;
    // The first selected path is returned, or the dialog's current directory as an absolute path
    // when nothing is selected.
    return dialog.selectedFiles().value(0, dialog.directory().absolutePath());
}

void MessageNotices::Failure(const QString &title, const QString &location,
                             const std::exception &error)
{
    shell::ShowException(messages_, title, location, error);
}

bool ToldBusyNotMarked(shell::MessageService &messages, const QString &title,
                       const std::exception_ptr &failure)
{
    // With no stored failure, nothing is shown and the result is false.
    if (!failure)
        return false;
    try {
        // Only std::exception is caught here; a failure of any other type propagates out of the
        // function.
        std::rethrow_exception(failure);
    } catch (const std::exception &error) {
        return shell::ToldBusy(messages, title, FileWrittenPaysNotMarkedText(), error);
    }
}

} // namespace filetools
