#pragma once

#include <functional>

class QMdiArea;
class QWidget;

namespace shell {

// How a window is being made active.
enum class ActivatedBy {
    Program,      // among the main window's child windows, the main window active already
    WindowSystem, // with the main window, by the window system: back from another program, or
                  // from a box or a dialog of the program's own
};

// Runs `read`, what a window reads again as it is made active (its list, its record), once the
// input that made it active is done, so that a click acts on what was under the pointer when it
// was made. A button held now: after the clerk's gesture. The main window made active by the
// window system: at the clerk's first input after it (after a click's gesture, after a key or a
// turn of the wheel, at a move of the pointer), since the window system tells of the activation
// before it hands over the press that caused it. Else at once. A click's gesture ends at the
// release of its press, unless another press follows within the desktop's double-click interval:
// then at that one's release, so that both presses of a double click act on what was shown.
// While a read waits, another is not asked; nothing runs once `window` is gone.
//
// `read` returns whether it is done. One that is not (another workstation's hold stopped it)
// stays due: it runs again at the clerk's next input, or shortly after when none comes, until it
// is done.
void ReadAfterActivation(QWidget &window, ActivatedBy by, std::function<bool()> read);

// A read of what `window` shows that another workstation's hold stopped, kept due as a read after
// an activation that is not done: at the clerk's next input, or shortly after when none comes,
// until `read` returns that it is done. Nothing when a read of the window waits already.
void KeepDue(QWidget &window, std::function<bool()> read);

// Calls `activated` whenever `window`'s frame becomes the active child window of `area`, by the
// program when the main window is active already, else by the window system making it so.
void WhenMadeActiveIn(QMdiArea &area, QWidget &window, std::function<void(ActivatedBy)> activated);

} // namespace shell
