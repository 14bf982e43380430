#include "shell/controls/run_progress.h"

#include "platform/db/database.h"

#include <QApplication>

namespace shell {

RunProgress::RunProgress(QWidget *window, const QString &label, const char *name)
    : RunProgress(window, window->windowTitle(), Qt::ApplicationModal, label, name)
{
}

RunProgress::RunProgress(const QString &title, const QString &label, const char *name)
    : RunProgress(nullptr, title, Qt::ApplicationModal, label, name)
{
}

RunProgress::RunProgress(QWidget *window, const QString &title, Qt::WindowModality modality,
                         const QString &label, const char *name)
    : dialog_(label, QStringLiteral("Διακοπή"), 0, 0, window)
{
    dialog_.setObjectName(QString::fromLatin1(name));
    dialog_.setWindowTitle(title);
    dialog_.setWindowModality(modality);
    dialog_.setMinimumDuration(800);
    dialog_.setAutoClose(false);
    dialog_.setAutoReset(false);
    // Left to itself the box shows a few seconds after it is made, whatever the run does: over
    // a message of the run, even after the run. It shows only from a report of the rows.
    dialog_.reset();
    started_.start();
}

std::function<bool(int, int)> RunProgress::Reporter()
{
    return [this](int done, int total) {
        if (finished_)
            return !stopped_;
        // Every row done: the run is complete, whatever is pressed now.
        if (total > 0 && done >= total) {
            Close();
            return true;
        }
        {
            // The modal box's own value change runs the event loop too. Until the box shows,
            // the clerk's input waits, so no other window can act inside the run's transaction.
            const db::ModalYield modal;
            // A run that takes a moment shows the box; a short one never does.
            if (dialog_.isHidden() && started_.elapsed() >= dialog_.minimumDuration())
                dialog_.show();
            if (!dialog_.isHidden()) {
                dialog_.setMaximum(total);
                dialog_.setValue(done);
            }
            QApplication::processEvents(dialog_.isHidden() ? QEventLoop::ExcludeUserInputEvents
                                                           : QEventLoop::AllEvents);
        }
        if (dialog_.wasCanceled())
            stopped_ = true;
        return !stopped_;
    };
}

void RunProgress::Close()
{
    finished_ = true;
    // Closing the box would count as "Διακοπή"; reset also ends its timer to show itself.
    dialog_.reset();
    dialog_.hide();
}

} // namespace shell
