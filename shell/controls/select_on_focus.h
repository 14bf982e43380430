#pragma once

#include <QPointer>
#include <QWidget>

class QEvent;

namespace shell {

// Every text, number, date and masked input selects its whole text whenever it gets the focus
// (by Tab, a click, a box closed, the program), so that what the clerk types replaces it; a date
// spin box selects its first section. The application hands it every event once delivered; windows
// need nothing of their own.
//
// Focus back from a popup (a list, a menu) is the same edit going on and selects nothing; back in
// its window, an input keeps a selection made while the window was behind (a formula's wrong
// character chosen after its box, the letters the clerk chose before going to another program).
class SelectOnFocus {
public:
    void Delivered(QObject *receiver, const QEvent &event);

private:
    // The input a click gave the focus to, until its button is released: the press, and the
    // pointer moved while the button is down, would place the cursor or select a few letters.
    QPointer<QWidget> clicked_;
};

} // namespace shell
