#pragma once

#include <QString>

namespace shell {

class WorkingContext;

// Rights of a user per window key, from UsersAuthorities. Keys are compared exactly (with regard
// to case). A user without a row for a key has every right on it.

// The three letters New, Edit, Delete ("t" allowed, "f" not) of the current user on a window.
// "ttt" when the user has no row with UserUse set for the key; a right without a value is "t".
QString GetUserRights(WorkingContext &context, const QString &formKey);

} // namespace shell
