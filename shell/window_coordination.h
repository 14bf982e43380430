#pragma once

#include <QEvent>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <Qt>

#include <optional>

class QMdiSubWindow;
class QTabWidget;
class QWidget;

namespace shell {

class frmMdi;

// Co-ordination of the main window's child windows. A child window's name is its object name.

// The program-wide Alt shortcuts, by the Latin key code of the letter: 65 calculator, 69 find,
// 72 calendar, 79 card view, 80 table view, 84 sort. `keyCode` becomes 0 when the key was
// handled (79 leaves it as it was, as the toolbar expects).
void GlobalShortcutKeys(frmMdi &mdi, int &keyCode);

// Disables every other child window and the menus "Αρχεία", "Εργαλεία" and "Παράθυρο" while a
// record window edits or a change dialog is open; true gives back what that window took, and
// the menus once no window holds anything. A window disabled for another reason, or still held
// by another window, stays disabled.
void EnableOtherForms(frmMdi &mdi, const QString &formName, bool enabled);

// True while any window holds what EnableOtherForms took (an edit, a change dialog): the working
// period, company, date, user and workstation must not change under it.
bool EditHolds(const frmMdi &mdi);
// The window that holds them (its name), or empty.
QString EditHolder(const frmMdi &mdi);

// The dialogs that change the working context ("frmChangePayTerm", "frmChangeCompany" ...).
bool IsChangeDialog(const QString &windowName);

// Shows the toolbar buttons that serve the window just activated, or hides them while it edits.
// While any window holds an edit the toolbar is that edit's, whoever asks; the rights then hide
// what they bar (FindUserUseAuthoritiesToolBar).
void SetToolbarForForm(frmMdi &mdi, const QString &formName, bool show);

// The find button for the report window's panels: hidden while its main panel is active.
void ShowFindButton(frmMdi &mdi, const QString &formName, bool mainPanelActive);

// A window's edit: the other windows, the menus and the toolbar locked; false releases them, the
// toolbar again as far as the user's rights go.
void LockForEdit(frmMdi &mdi, const QString &formName, bool editing);

// An edit shows the card in front of the list; back in browse the list returns when the table
// view is the chosen one. Without a main window the card stays.
void ShowCardForEdit(QWidget &list, QWidget &card, const frmMdi *mdi, bool editing);

// Closes the child windows that a change of company, pay term or user makes stale: all but the
// calling dialog and, unless the company changed ("frmChangeCompany"), the pay window.
void UnloadOtherForms(frmMdi &mdi, const QString &formName);

// Run when a record window or a change dialog closes: gives back what its EnableOtherForms took
// (the menus once nothing else holds them), resets the toolbar as far as the user's rights and
// what is still held allow (the change buttons stay hidden while an edit holds; the calendar and
// the calculator come back with the last hold) and, when the dialog changed the context, makes
// its status-bar panel blink.
void RestoreAfterChangeDialog(frmMdi &mdi, const QString &formName);

// True when a child window of that name is open (the main window counts only beside another).
bool IsFormOpen(const frmMdi &mdi, const QString &formName);

// Where the next child window goes: 22 pixels further down and right per open child window
// before it (the window calling it is counted already).
int CascadeOffset(const frmMdi &mdi);

// A child window's first showing: its frame takes the window's wanted size and the cascade's
// next place. A window outside a frame stays as it is.
void PlaceCascaded(QWidget &window, const frmMdi &mdi);

// Gives a child window's frame the wanted size, at most the MDI area's, and puts it at `place`
// (else where it stands) so that it lies wholly inside the area. A maximised or minimised frame
// is left as the area shows it.
void PlaceInArea(QMdiSubWindow &frame, QSize wanted, std::optional<QPoint> place = std::nullopt);
// Where `frame` goes, moved the least, to lie inside `area`; a frame larger than the area keeps
// its top left corner inside it.
QPoint PlaceInside(const QRect &frame, const QRect &area);

// Where a dialog opens: centred on the work area of the window that owns it, or on the screen.
// A dialog moved before it first shows keeps that place.
enum class Opening { OnOwner, OnScreen };

// Keeps `window` wholly inside the main window's work area whenever it shows or changes its
// size: a child window's frame inside the area of the child windows; a dialog, first placed as
// `opening` says (as it shows, and again with its own frame once the window system has framed
// it), inside the work area of the window that owns it, or inside the screen's available area
// when it is larger than that work area (PlaceDialog). It moves up or left as it grows, no
// further than needed. Calling it again changes nothing.
void KeepInArea(QWidget &window, Opening opening = Opening::OnOwner);
// Where a dialog's frame goes, moved the least: along each side inside `area` when it fits
// there, else inside `screen`; larger than the screen too, its top or left edge on the area's.
QPoint PlaceDialog(const QRect &frame, const QRect &area, const QRect &screen);

// True when `event`, a Show, a WindowActivate or a MadeCurrentEvent that `window` hears, makes
// it the active window: its own showing, its frame made the current one among the child windows,
// or the main window made active again while it is the current child window (or stands in no
// child frame). Every child window hears the main window come back (a box closed, a return from
// another program or from the task bar, the last as a spontaneous Show); one behind is not made
// active by it, and leaves the focus, the toolbar and the working context to the current one.
bool MadeActiveBy(const QWidget &window, const QEvent &event);

// What a child window hears when its frame becomes the current one among the child windows (a
// click on it, also from another program, the windows menu, a restore, the window in front
// closed): Qt tells the window itself nothing then. The main window sends it (TellMadeCurrent).
QEvent::Type MadeCurrentEvent();
void TellMadeCurrent(QWidget &window);

// Page Up / Page Down move to the previous / next visible tab (Ctrl: the first / last tab).
// `keyCode` (Qt::Key_PageUp or Qt::Key_PageDown) becomes 0 when the tab moved.
void TabKeyPaging(int &keyCode, Qt::KeyboardModifiers shift, QTabWidget &tabs);

// Stacks the controls 27 pixels apart from (left, top), in tab order from the lowest tab index
// among them, shown, enabled and not bold. A single control is left as it is.
void ArrangeControls(int left, int top, const QList<QWidget *> &controls);

} // namespace shell
