#pragma once

#include "shell/windows/list_window.h"

#include <QDialog>
#include <array>

class QComboBox;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace shell {

class MessageService;

// Sets the order of a record window's list: the ticked columns, numbered in the order in which
// they count, ascending or descending.
class frmSort : public QDialog {
    Q_OBJECT
public:
    explicit frmSort(MessageService &messages, QWidget *parent = nullptr);

    // Hands the record window over and prepares the list from its current order; call before
    // showing the dialog.
    void pSActiveFrm(ListWindow *window);

private:
    void ItemChanged(QListWidgetItem *item);
    void NumberSortItem(QListWidgetItem *item);
    void SortClicked();

    MessageService &messages_;
    ListWindow *window_ = nullptr;
    std::vector<ListColumn> columns_;
    std::array<QString, 101> SortOrderSlots;
    int SortCheckedCount = 0;
    bool numbering_ = false;

    QListWidget *lstSort = nullptr;
    QComboBox *cmbAscending = nullptr;
    QPushButton *cmdSort = nullptr;
    QPushButton *cmdExit = nullptr;
};

// The list statement with a new order: the statement up to its first order clause, then
// " Order By " and the fields joined by ","; descending puts " Desc" after every field.
QString SortedListSql(const QString &listSql, const QStringList &fields, bool descending);

// Indexes of the shown columns named by the pieces of the statement's order clause, in order.
// Each piece counts as it stands, blanks included (less a final " Desc"), so only a piece
// written exactly as a column's field is found.
std::vector<int> OrderedColumns(const QString &listSql, const std::vector<ListColumn> &columns);

} // namespace shell
