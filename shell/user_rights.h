#pragma once

#include "platform/db/database.h"
#include "shell/context/window_rights.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

class QPushButton;

namespace shell {

class WorkingContext;
class frmMdi;

// Rights of a user per window key, from UsersAuthorities. Keys are compared exactly (with regard
// to case). A user without a row for a key has every right on it.

// True unless the rights bar the letter (0 New, 1 Edit, 2 Delete); a letter the text lacks is
// allowed.
bool HasRight(const QString &rights, int letter);

// A record window's New, Edit and Delete as far as `rights` go; an empty list leaves nothing to
// edit or delete.
void ApplyRecordRights(const QString &rights, bool listEmpty, QPushButton &newButton,
                       QPushButton &editButton, QPushButton &deleteButton);

// The keys the current user is barred from (rows with UserUse not set).
QStringList BarredKeys(db::Database &database, std::int64_t userId);

// True unless the current user is barred from one of `keys`. A rights table that cannot be read
// throws its db::Error: the opener that asks tells it through its handler and opens nothing.
bool MayUse(WorkingContext &context, const QStringList &keys);

// The keys barring what the main window shows (menu entries, toolbar buttons), read afresh (a
// ShownRead). When the read fails, the keys of the last read serve (none before the first) and the
// failure is told once, at the end of the event, unless the event told a failure already or one
// of its kind stays told; the rest of the event reads no more. An entry or a button shown so is
// checked again by its opener.
QStringList BarredKeysShown(frmMdi &mdi);
// True unless the keys shown bar one of `keys`.
bool MayShow(frmMdi &mdi, const QStringList &keys);
// GetUserRights for what the main window shows: every right when they cannot be read, the
// failure told as BarredKeysShown tells it.
QString UserRightsShown(frmMdi &mdi, const QString &key);

// After a save's commit (`deleted`: a delete's), for the rest of the event: a read that fails in
// it (the rights, a list read again) is told as the record stored (deleted), once, never as work to
// do again. The main window hears of every commit that stored a record by itself; a window says
// so where its own title or a delete's words are wanted.
void StoredInThisEvent(frmMdi &mdi, const QString &title, bool deleted = false);

// A read of what a window shows (a list read again as it is activated) that failed, called in
// its catch: told as the rights' reads are, once at the end of the event unless the event told a
// failure or one of its kind stays told; another workstation's hold as busy in the words below,
// nothing to do again.
struct UnreadNotice {
    QString title;
    QString location; // of a fault's box
    QString notRead;  // "ο κατάλογος δεν διαβάστηκε ξανά"
    QString meanwhile;
};
void ShownReadFailed(frmMdi &mdi, const UnreadNotice &notice);
// Runs `read`, a read of what a window shows that the clerk did not ask for (as the window is
// activated, or takes the focus back when a box closes), as a ShownRead: what it meets goes to
// ShownReadFailed with `notice`. False when another workstation's hold stopped it: it is still
// to be read (ReadAfterActivation).
bool ReadShown(frmMdi &mdi, const UnreadNotice &notice, const std::function<void()> &read);

// The keys that bar a window, by window name: its own name for the record windows, and the
// keys of their own that the users window stores for the change dialogs and a few others.
// Empty for windows that no right governs.
QStringList RightsKeysOfWindow(const QString &windowName);

// Enables the main window's menu entries and then disables those the user is barred from,
// hiding the toolbar buttons of barred change dialogs. Run at the first activation and after a
// change of user.
void EnableAllMenus(frmMdi &mdi);

// Hides the change-dialog buttons (all but the date) when the user is barred from any of the
// four change dialogs, and the users entry when barred from the users window, by the keys shown
// (BarredKeysShown).
void FindUserUseAuthoritiesToolBar(frmMdi &mdi);

} // namespace shell
