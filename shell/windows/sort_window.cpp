/*
 * Lets the user choose the order of a record window's list and rewrites the window's SQL statement
 * to match. pSActiveFrm copies the window's columns, lists the visible ones as checkable items and
 * ticks those named in the current order clause, numbering them in clause order. Ticking and
 * unticking then renumber the items through NumberSortItem. SortClicked places each ticked
 * column's field in the slot of its number and joins the fields in slot order. It hands
 * SortedListSql's result back to the window and closes only when that succeeds.
 */
#include "shell/windows/sort_window.h"

#include "shell/controls/window_helpers.h"
#include "shell/messages/error_box.h"
#include "shell/messages/message_service.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>

namespace shell {

namespace {

// Each list item carries the index of its column in columns_, its plain caption, and its tick
// number, which is 0 while the item is unticked.
constexpr int kColumnRole = Qt::UserRole;
constexpr int kCaptionRole = Qt::UserRole + 1;
constexpr int kNumberRole = Qt::UserRole + 2;
// Slot 0 is never filled, so numbers 1 to 100 have slots; SortClicked drops any higher number.
constexpr int kSlotCount = 101;
const QString kDescending = QStringLiteral(" Desc");

// Finds the first "ORDER BY" in any letter case anywhere in the statement, or -1 when there is
// none.
int OrderClauseAt(const QString &listSql)
{
    return listSql.indexOf(QStringLiteral("ORDER BY"), 0, Qt::CaseInsensitive);
}

} // namespace

std::vector<int> OrderedColumns(const QString &listSql, const std::vector<ListColumn> &columns)
{
    std::vector<int> ordered;
    const int order = OrderClauseAt(listSql);
    if (order < 0)
        return ordered;
    // What follows "ORDER BY" and the one character after it.
    const QString orderText = listSql.mid(order + 9);
    // For "SELECT * FROM t ORDER BY Name,Code Desc" the pieces are "Name" and "Code Desc", which
    // becomes "Code"; each piece is then looked up among the columns.
    for (QString piece : orderText.split(QLatin1Char(','))) {
        // A descending order names each field followed by " Desc".
        if (piece.endsWith(kDescending))
            piece.chop(kDescending.size());
        for (int index = 0; index < int(columns.size()); ++index) {
            if (!columns[index].visible || columns[index].dataField != piece)
                continue;
            // A column named twice is kept once, at its first place, and no more than kSlotCount
            // indexes are collected.
            if (std::find(ordered.begin(), ordered.end(), index) == ordered.end() &&
                int(ordered.size()) < kSlotCount)
                ordered.push_back(index);
            // The first shown column with a matching field wins; later columns with the same field
            // are not looked at for this piece.
            break;
        }
    }
    return ordered;
}

// For "SELECT a FROM t ORDER BY b" with fields a and c, descending, the result is "SELECT a FROM t
// Order By a Desc,c Desc". It has two blanks because the text before the old clause keeps its
// trailing blank.
QString SortedListSql(const QString &listSql, const QStringList &fields, bool descending)
{
    const int order = OrderClauseAt(listSql);
    QStringList ordered = fields;
    if (descending) {
        for (QString &field : ordered)
            field += kDescending;
    }
    return (order < 0 ? listSql : listSql.left(order)) + QStringLiteral(" Order By ") +
           ordered.join(QLatin1Char(','));
}

frmSort::frmSort(MessageService &messages, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      messages_(messages)
{
    setObjectName(QStringLiteral("frmSort"));
    setWindowTitle(QStringLiteral("Ταξινόμηση"));

    auto *heading = new QLabel(QStringLiteral("Πεδία Ταξινόμησης"), this);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    lstSort = new QListWidget(this);
    lstSort->setObjectName(QStringLiteral("lstSort"));
    auto *direction = new QLabel(QStringLiteral("Ταξινόμηση κατά"), this);
    cmbAscending = new QComboBox(this);
    cmbAscending->setObjectName(QStringLiteral("cmbAscending"));
    cmdSort = new QPushButton(QStringLiteral("Ταξινόμηση"), this);
    cmdSort->setObjectName(QStringLiteral("cmdSort"));
    cmdSort->setDefault(true);
    cmdExit = new QPushButton(QStringLiteral("Κλείσιμο"), this);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    cmdExit->setAutoDefault(false);

    auto *layout = new QGridLayout(this);
    layout->addWidget(heading, 0, 0, 1, 2);
    layout->addWidget(lstSort, 1, 0, 1, 2);
    layout->addWidget(direction, 2, 0);
    layout->addWidget(cmbAscending, 2, 1);
    layout->addWidget(cmdSort, 3, 0);
    layout->addWidget(cmdExit, 3, 1);
    resize(340, 380);

    connect(lstSort, &QListWidget::itemChanged, this, &frmSort::ItemChanged);
    connect(cmdSort, &QPushButton::clicked, this, &frmSort::SortClicked);
    connect(cmdExit, &QPushButton::clicked, this, &QDialog::reject);
    CenterForm(*this);
}

// Every call starts afresh: the slots, the list and the tick count are rebuilt from the window
// given, and a null window leaves an empty list.
void frmSort::pSActiveFrm(ListWindow *window)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    window_ = window;
    SortOrderSlots.fill(QString());
    columns_ = window_ ? window_->ListColumns() : std::vector<ListColumn>{};
    const QString listSql = window_ ? window_->ListRecordSource() : QString();

    {
        // Signals are blocked while filling, so creating and unticking items does not reach
        // ItemChanged.
        const QSignalBlocker blocker(lstSort);
        lstSort->clear();
        for (int index = 0; index < int(columns_.size()); ++index) {
            if (!columns_[index].visible)
                continue;
            auto *item = new QListWidgetItem(columns_[index].caption, lstSort);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
            item->setData(kColumnRole, index);
            item->setData(kCaptionRole, columns_[index].caption);
            item->setData(kNumberRole, 0);
        }
    }
    // Counting restarts at zero because every new item holds number 0.
    SortCheckedCount = 0;
    for (int column : OrderedColumns(listSql, columns_)) {
        for (int row = 0; row < lstSort->count(); ++row) {
            QListWidgetItem *item = lstSort->item(row);
            if (item->data(kColumnRole).toInt() != column)
                continue;
            // With signals blocked, NumberSortItem is called directly, so the ticked columns get
            // numbers 1, 2, 3 in the order of the old clause.
            const QSignalBlocker blocker(lstSort);
            item->setCheckState(Qt::Checked);
            NumberSortItem(item);
        }
    }
    if (lstSort->count() > 0)
        lstSort->setCurrentRow(0);
    cmbAscending->clear();
    cmbAscending->addItems({QStringLiteral("Αύξουσα Σειρά"), QStringLiteral("Φθίνουσα Σειρά")});
    cmbAscending->setCurrentIndex(0);
    QApplication::restoreOverrideCursor();
}

// numbering_ is set while NumberSortItem edits items, so the itemChanged signals raised by its own
// setData and setText calls are ignored.
void frmSort::ItemChanged(QListWidgetItem *item)
{
    if (numbering_)
        return;
    NumberSortItem(item);
}

// Ticking an unnumbered item gives it the next number; unticking a numbered one frees its number
// and moves every higher number down. With A 1, B 2, C 3, unticking B leaves A 1, C 2 and a count
// of 2. A ticked item that already has a number, or an unticked one without, is left alone.
void frmSort::NumberSortItem(QListWidgetItem *item)
{
    numbering_ = true;
    const QString caption = item->data(kCaptionRole).toString();
    const int number = item->data(kNumberRole).toInt();
    if (item->checkState() == Qt::Checked) {
        if (number == 0) {
            ++SortCheckedCount;
            item->setData(kNumberRole, SortCheckedCount);
            item->setText(QStringLiteral("%1 - %2").arg(SortCheckedCount).arg(caption));
        }
    } else if (number > 0) {
        --SortCheckedCount;
        item->setData(kNumberRole, 0);
        item->setText(caption);
        // The numbers stay 1 to SortCheckedCount without gaps.
        for (int row = 0; row < lstSort->count(); ++row) {
            QListWidgetItem *other = lstSort->item(row);
            const int otherNumber = other->data(kNumberRole).toInt();
            if (otherNumber > number) {
                other->setData(kNumberRole, otherNumber - 1);
                other->setText(QStringLiteral("%1 - %2")
                                   .arg(otherNumber - 1)
                                   .arg(other->data(kCaptionRole).toString()));
            }
        }
    }
    numbering_ = false;
}

// Indexing the slots by tick number puts the fields in number order, whatever the rows' order in
// the list.
void frmSort::SortClicked()
{
    SortOrderSlots.fill(QString());
    for (int row = 0; row < lstSort->count(); ++row) {
        const QListWidgetItem *item = lstSort->item(row);
        const int number = item->data(kNumberRole).toInt();
        const int column = item->data(kColumnRole).toInt();
        // The range checks keep out-of-range numbers and column indexes away from the slots and
        // columns_.
        if (item->checkState() == Qt::Checked && number > 0 && number < kSlotCount && column >= 0 &&
            column < int(columns_.size()))
            SortOrderSlots[number] = columns_[column].dataField + QLatin1Char(',');
    }
    QStringList fields;
    for (const QString &slot : SortOrderSlots) {
        QString field = slot.trimmed();
        if (field.isEmpty())
            continue;
        // Each filled slot ends with the "," added above, which is cut off here.
        field.chop(1);
        fields.append(field.trimmed());
    }
    // With nothing ticked, the dialog warns and stays open.
    if (fields.isEmpty()) {
        messages_.Warning(windowTitle(),
                          QStringLiteral("Πρέπει να επιλέξετε τουλάχιστον ένα πεδίο ταξινόμησης!"));
        return;
    }
    // Without a window, the dialog just closes as accepted and changes nothing.
    if (window_) {
        // The second combo entry, index 1, is the descending one.
        const bool descending = cmbAscending->currentIndex() == 1;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        try {
            window_->SetListRecordSource(
                SortedListSql(window_->ListRecordSource(), fields, descending));
        } catch (const db::Error &error) {
            QApplication::restoreOverrideCursor();
            ShowError(messages_, windowTitle(), QStringLiteral("frmSort_cmdSort_Click"), error);
            return;
        }
        QApplication::restoreOverrideCursor();
    }
    accept();
}

} // namespace shell
