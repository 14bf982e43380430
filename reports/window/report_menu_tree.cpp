/*
 * Fills a QTreeWidget with the report catalogue of one script object. It reads the rows of menus 1
 * to 5 and 7, ordered by menu and order number. It adds one top-level item per run of equal menus
 * and one child per report, each holding its GroupKey or NodeKey in Qt::UserRole.
 */
#include "reports/window/report_menu_tree.h"

#include "platform/db/database.h"
#include "reports/window/report_catalogue.h"

#include <QTreeWidget>
#include <QTreeWidgetItem>

namespace reports {

namespace {

bool ScriptFlag(const db::Value &value)
{
    // A null flag column counts as false.
    return !value.isNull() && value.toBool();
}

} // namespace

void FillReportMenuTree(db::Database &db, const QString &scriptObject, QTreeWidget &tree)
{
    tree.clear();
    QTreeWidgetItem *group = nullptr;
    // 999 stands for no menu yet; the null `group` check also forces a group for the first row.
    int lastMenu = 999;
    for (db::Recordset rs =
             db.Query(QStringLiteral("SELECT * FROM Scripts WHERE ScriptMenu IN (1,2,3,4,5,7) AND "
                                     "ScriptObject = ? ORDER BY ScriptMenu, ScriptOrderNo"),
                      {scriptObject});
         !rs.Eof(); rs.MoveNext()) {
        CatalogueRow row;
        row.id = rs.Field(QStringLiteral("Id")).toInt();
        row.menu = rs.Field(QStringLiteral("ScriptMenu")).toInt();
        row.number = rs.Field(QStringLiteral("ScriptNo")).toInt();
        row.system = ScriptFlag(rs.Field(QStringLiteral("ScriptSystem")));
        row.statistic = ScriptFlag(rs.Field(QStringLiteral("ScriptStatistic")));
        row.form = ScriptFlag(rs.Field(QStringLiteral("ScriptFrm")));
        row.title = rs.Field(QStringLiteral("ScriptTitle")).toString();
        // Rows whose report code is below 100 are skipped before any group is made, so a menu
        // holding only such rows gets no group item.
        if (ReportCode(row.menu, row.number) < 100)
            continue;
        // Since the query orders by menu, each menu's rows are contiguous and get a single group
        // item.
        if (row.menu != lastMenu || !group) {
            lastMenu = row.menu;
            group = new QTreeWidgetItem(&tree, {GroupTitle(row.menu)});
            group->setData(0, Qt::UserRole, GroupKey(row.menu));
        }
        auto *node = new QTreeWidgetItem(group, {row.title});
        node->setData(0, Qt::UserRole, NodeKey(row));
    }
}

} // namespace reports
