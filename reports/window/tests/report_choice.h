#pragma once

#include "platform/db/database.h"
#include "testing/shell/shell_test_support.h"

#include <QAbstractButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace reportwintest {

inline void Click(QWidget *window, const QString &name)
{
    shelltest::Find<QAbstractButton>(window, name)->click();
}

// Picks report `code` (menu × 100 + number) in the open window's catalogue, as a click on its
// node; the main filter panel then shows.
inline void PickReport(db::Database &db, QWidget *window, int code)
{
    const QString title =
        db.Query(QStringLiteral("SELECT ScriptTitle FROM Scripts WHERE ScriptMenu * 100 + "
                                "ScriptNo = ?"),
                 {code})
            .Field(0)
            .toString();
    auto *tree = shelltest::Find<QTreeWidget>(window, QStringLiteral("TreeView1"));
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if ((*it)->text(0) == title)
            emit tree->itemClicked(*it, 0);
}

} // namespace reportwintest
