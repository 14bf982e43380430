#pragma once

#include <QString>

class QTreeWidget;

namespace db {
class Database;
}

namespace reports {

// Fills the tree with the rows of `scriptObject` by group and order; the key of each node is in
// its Qt::UserRole data.
void FillReportMenuTree(db::Database &db, const QString &scriptObject, QTreeWidget &tree);

} // namespace reports
