/*
 * Reads one user's row for a window key from UsersAuthorities and packs the New, Edit and Delete
 * rights into three letters.
 */
#include "shell/context/window_rights.h"

#include "shell/context/working_context.h"

namespace shell {

namespace {

// Keys are compared with regard to case, whatever the column's collation.
const QString kUserRows =
    QStringLiteral("SELECT UserUse, UserNew, UserEdit, UserDelete FROM UsersAuthorities "
                   "WHERE UserUse <> 0 AND Userid = ? AND UserObject = ? COLLATE BINARY");

QChar Letter(const db::Value &right)
{
    // A null value counts as allowed, as does any true value; only a non-null false value gives
    // 'f'.
    return right.isNull() || right.toBool() ? QLatin1Char('t') : QLatin1Char('f');
}

} // namespace

QString GetUserRights(WorkingContext &context, const QString &formKey)
{
    db::Recordset rs = context.AppDatabase.Query(kUserRows, {context.CurrentUserId, formKey});
    // No matching row grants every right, and a row with UserUse 0 counts as no row. Only the
    // first matching row is read.
    if (rs.Eof())
        return QStringLiteral("ttt");
    return QString(Letter(rs.Field(QStringLiteral("UserNew")))) +
           Letter(rs.Field(QStringLiteral("UserEdit"))) +
           Letter(rs.Field(QStringLiteral("UserDelete")));
}

} // namespace shell
