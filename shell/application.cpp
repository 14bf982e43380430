#include "shell/application.h"

#include "shell/messages/guard.h"

#include <QPointer>
#include <QScopedValueRollback>
#include <QWidget>
#include <QtDebug>
#include <stdexcept>

namespace shell {

Application::Application(int &argc, char **argv) : QApplication(argc, argv) {}

bool Application::KeyComing(const QEvent &event)
{
    // A key reaches the window first as the question whether it is a shortcut, then as the key.
    return event.type() == QEvent::ShortcutOverride ||
           (event.type() == QEvent::KeyPress && event.spontaneous());
}

Application *Application::Instance()
{
    return qobject_cast<Application *>(QCoreApplication::instance());
}

bool Application::notify(QObject *receiver, QEvent *event)
{
    if (KeyComing(*event) && !runningQueued_) {
        // Keys come faster than the windows handle them whenever another workstation holds the
        // file. What the event loop queued before a key (an input's leaving handler, an editor's
        // commit, the step to the next cell, a selection of the text) runs before it, as when the
        // clerk types slower, so that the key meets the window those left.
        const QPointer<QObject> alive(receiver);
        const QScopedValueRollback<bool> running(runningQueued_, true);
        sendPostedEvents();
        if (!alive)
            return true;
    }
    // A handler may delete the input it gave the focus to.
    const QPointer<QObject> focused(event->type() == QEvent::FocusIn ? receiver : nullptr);
    bool taken = false;
    try {
        taken = QApplication::notify(receiver, event);
    } catch (const std::exception &error) {
        ShowEscaped(receiver, &error);
        return false;
    } catch (...) {
        ShowEscaped(receiver, nullptr);
        return false;
    }
    selectOnFocus_.Delivered(event->type() == QEvent::FocusIn ? focused.data() : receiver, *event);
    return taken;
}

void Application::ShowEscaped(QObject *receiver, const std::exception *error)
{
    const std::runtime_error unknown("Άγνωστο σφάλμα");
    const std::exception &shown = error ? *error : unknown;
    // The box is titled and located by the window whose event failed.
    const auto *widget = qobject_cast<const QWidget *>(receiver);
    const QWidget *window = widget ? widget->window() : nullptr;
    const QString title = window ? window->windowTitle() : applicationDisplayName();
    const QString location = (window     ? window->objectName()
                              : receiver ? receiver->objectName()
                                         : QString()) +
                             QStringLiteral("_notify");
    if (!messages_) {
        qWarning().noquote() << location << QString::fromUtf8(shown.what());
        return;
    }
    // A failure of the box itself must not escape here a second time.
    try {
        ShowException(*messages_, title, location, shown);
    } catch (...) {
        qWarning().noquote() << location << QString::fromUtf8(shown.what());
    }
}

} // namespace shell
