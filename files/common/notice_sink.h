#pragma once

#include <QString>
#include <exception>
#include <optional>

namespace files {

// What a writer tells the clerk, and the few answers it asks for. The window side shows them;
// the writers know no widgets.
class NoticeSink {
public:
    virtual ~NoticeSink() = default;

    virtual void Info(const QString &title, const QString &text) = 0;
    virtual void Warning(const QString &title, const QString &text) = 0;
    // A box without an icon.
    virtual void Plain(const QString &title, const QString &text) = 0;
    // A yes/no question; `yesByDefault` picks the button Enter presses.
    virtual bool Question(const QString &title, const QString &text, bool yesByDefault) = 0;
    // A folder the clerk picks, starting from `start`; nothing when the clerk cancels. `name`
    // names the chooser for the tests that drive it.
    virtual std::optional<QString> ChooseFolder(const QString &title, const QString &start,
                                                const QString &name) = 0;
    // An error that stopped the work at `location`, a database error above all: the window side
    // tells it through the program's one decision of busy or fault.
    virtual void Failure(const QString &title, const QString &location,
                         const std::exception &error) = 0;
};

} // namespace files
