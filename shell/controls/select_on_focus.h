#pragma once

#include <QPointer>
#include <QWidget>

class QEvent;

namespace shell {

// Every text, number, date and masked input selects its whole text whenever it gets the focus
// (by Tab, a click, a box of the program closed, the program), so that what the clerk types
// replaces it; a date spin box selects its first section. The application hands it every event
// once delivered; windows need nothing of their own.
//
// Focus back from a popup (a list, a menu), from the menu bar (Alt, then Esc) or from another
// program is the same edit going on and selects nothing: the cursor stays where the clerk left it.
// Back from a box of the program, an input keeps a selection made while its window was behind (a
// formula's wrong character chosen after its box).
class SelectOnFocus {
public:
    void Delivered(QObject *receiver, const QEvent &event);

private:
    // The input a click gave the focus to, until its button is released: the press, and the
    // pointer moved while the button is down, would place the cursor or select a few letters.
    QPointer<QWidget> clicked_;
    // The input that lost the focus when no window of the program stayed active (the clerk went
    // to another program), until a widget gets the focus: a box of the program gives it to one.
    QPointer<QWidget> away_;
};

} // namespace shell
