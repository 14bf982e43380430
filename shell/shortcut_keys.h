#pragma once

#include <Qt>

namespace shell {

// The program-wide Alt shortcuts that GlobalShortcutKeys runs, by the key code of their Latin
// letter (as a key event brings it).
enum ShortcutKey : int {
    kCalculatorKey = Qt::Key_A,
    kFindKey = Qt::Key_E,
    kCalendarKey = Qt::Key_H,
    kCardViewKey = Qt::Key_O,
    kTableViewKey = Qt::Key_P,
    kSortKey = Qt::Key_T,
};

} // namespace shell
