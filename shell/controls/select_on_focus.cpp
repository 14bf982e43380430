#include "shell/controls/select_on_focus.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QDateTimeEdit>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMouseEvent>

namespace shell {

namespace {

// Selects the whole text of a line, number, date or masked input (a spin box's line too); false
// for any other widget.
bool SelectWhole(QObject *widget)
{
    if (auto *line = qobject_cast<QLineEdit *>(widget)) {
        line->selectAll();
        return true;
    }
    // A date spin box refuses a digit typed over its whole text (its separators must stay): its
    // first section is selected, and the digits typed go on through the next sections.
    if (auto *date = qobject_cast<QDateTimeEdit *>(widget)) {
        date->setSelectedSection(date->sectionAt(0));
        return true;
    }
    if (auto *spin = qobject_cast<QAbstractSpinBox *>(widget)) {
        spin->selectAll();
        return true;
    }
    return false;
}

bool SomeSelected(const QObject *widget)
{
    const auto *line = qobject_cast<const QLineEdit *>(widget);
    return line && line->hasSelectedText();
}

} // namespace

void SelectOnFocus::Delivered(QObject *receiver, const QEvent &event)
{
    switch (event.type()) {
    case QEvent::FocusIn: {
        if (!receiver || !receiver->isWidgetType())
            break;
        // At once, never through the event loop: a key right after (an item view's editor opened
        // by a key gets the key next) replaces the text.
        const Qt::FocusReason reason = static_cast<const QFocusEvent &>(event).reason();
        const bool backFromAway = reason == Qt::ActiveWindowFocusReason && receiver == away_;
        away_ = nullptr;
        if (reason == Qt::PopupFocusReason || reason == Qt::MenuBarFocusReason || backFromAway ||
            (reason == Qt::ActiveWindowFocusReason && SomeSelected(receiver)))
            break;
        if (SelectWhole(receiver) && reason == Qt::MouseFocusReason)
            clicked_ = static_cast<QWidget *>(receiver);
        break;
    }
    case QEvent::FocusOut:
        if (receiver == clicked_)
            clicked_ = nullptr;
        // The activation gone with no window of the program taking it: to another program. A box
        // of the program is the active window by then.
        if (receiver && receiver->isWidgetType() &&
            static_cast<const QFocusEvent &>(event).reason() == Qt::ActiveWindowFocusReason &&
            !QApplication::activeWindow())
            away_ = static_cast<QWidget *>(receiver);
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease: {
        if (!clicked_)
            break;
        const auto &mouse = static_cast<const QMouseEvent &>(event);
        // Another button's click (the middle one pastes where it is pressed) keeps its own way.
        if (event.type() == QEvent::MouseButtonPress && mouse.button() != Qt::LeftButton) {
            clicked_ = nullptr;
            break;
        }
        if (event.type() == QEvent::MouseMove && !(mouse.buttons() & Qt::LeftButton))
            break;
        if (clicked_->hasFocus())
            SelectWhole(clicked_);
        if (event.type() == QEvent::MouseButtonRelease)
            clicked_ = nullptr;
        break;
    }
    default:
        break;
    }
}

} // namespace shell
