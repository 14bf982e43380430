#pragma once

#include "platform/db/database.h"

#include <QString>
#include <vector>

class QTableView;

namespace shell {

// One column of a record window's list grid, as the find and sort windows see it.
struct ListColumn {
    enum class Kind { Text, Number, Date };

    QString caption;
    // The column of the list statement's result that the grid shows; written into conditions
    // and orders as it stands, so it comes from the code, never from the user.
    QString dataField;
    Kind kind = Kind::Text;
    // Shown in the grid (for a split grid: in any of its splits).
    bool visible = true;
};

// What a record window offers to the find and sort windows: its list statement, the grid that
// shows the statement's rows in the statement's order, one grid row per result row, and the
// columns of that grid.
class ListWindow {
public:
    virtual ~ListWindow() = default;

    virtual db::Database &ListDatabase() = 0;
    virtual QTableView *ListGrid() = 0;
    virtual std::vector<ListColumn> ListColumns() const = 0;

    // The list statement (a SELECT, normally ending in an order clause).
    virtual QString ListRecordSource() const = 0;
    // Replaces the list statement and reloads the grid from it.
    virtual void SetListRecordSource(const QString &sql) = 0;

    // The grid's current row was moved by a find (a window that shows details of the current
    // row reloads them here).
    virtual void ListRowFound() {}
};

// Index of the row, in the order of `recordSource`, that meets `clause` (a condition on the
// statement's result columns with `?` placeholders bound to `params`): the first row, or the
// first after `from` (next), or the last before `from` (previous). -1 when there is none.
enum class FindDirection { First, Next, Previous };
int FindListRow(db::Database &database, const QString &recordSource, const QString &clause,
                const db::Params &params, FindDirection direction, int from);

} // namespace shell
