/*
 * Finds a matching row by running the list statement as a subquery that yields one 0/1 flag per
 * row, then walking the flags in the statement's order.
 */
#include "shell/windows/list_window.h"

namespace shell {

int FindListRow(db::Database &database, const QString &recordSource, const QString &clause,
                const db::Params &params, FindDirection direction, int from)
{
    QString source = recordSource.trimmed();
    // Trailing semicolons are stripped because the statement is embedded in parentheses.
    while (source.endsWith(QLatin1Char(';')))
        source.chop(1);
    // One flag per row of the list, in the list's own order.
    db::Recordset rs = database.Query(
        QStringLiteral("SELECT CASE WHEN %1 THEN 1 ELSE 0 END FROM (%2)").arg(clause, source),
        params);
    int found = -1;
    for (int row = 0; !rs.Eof(); rs.MoveNext(), ++row) {
        if (rs.Field(0).toInt() == 0)
            continue;
        switch (direction) {
        case FindDirection::First:
            return row;
        case FindDirection::Next:
            if (row > from)
                return row;
            break;
        case FindDirection::Previous:
            // found keeps being overwritten, so it ends on the last match before from: matches 1,
            // 4, 7 with from 6 give 4.
            if (row < from)
                found = row;
            break;
        }
    }
    return found;
}

} // namespace shell
