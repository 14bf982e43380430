#pragma once

#include "shell/controls/select_on_focus.h"

#include <QApplication>

namespace shell {

class MessageService;

// The programs' application: an error that escapes every handler of a window ends in the common
// error box instead of ending the program, which goes on with the event it was handling dropped.
// What the event loop queued before a key of the clerk's runs before the key. Every input
// selects its whole text whenever it gets the focus (SelectOnFocus).
class Application : public QApplication {
    Q_OBJECT
public:
    Application(int &argc, char **argv);

    // The service the last-resort box goes through (the program's, or a test's); none: the error
    // is only written to the log.
    void SetMessages(MessageService *messages) { messages_ = messages; }
    MessageService *messages() const { return messages_; }

    bool notify(QObject *receiver, QEvent *event) override;

    // The running application, when it is one of these.
    static Application *Instance();

private:
    // Whether `event` is the clerk's key on its way to a window.
    static bool KeyComing(const QEvent &event);
    void ShowEscaped(QObject *receiver, const std::exception *error);

    MessageService *messages_ = nullptr;
    bool runningQueued_ = false;
    SelectOnFocus selectOnFocus_;
};

} // namespace shell
