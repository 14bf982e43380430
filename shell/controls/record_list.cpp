/*
 * Holds the rows of a SQL statement in memory as a Qt table model, with a current row of its own
 * that views follow. Reading (ReadRows) is kept apart from showing (Show), so a read that fails
 * throws before the rows on show change; Show resets the model and makes the first row current.
 * Moves go through SetCurrent, which emits repositioned. ShowRecordList connects a table view so
 * that its current index follows that signal and a clerk's choice in the view moves the list.
 * Columns are GridColumn entries naming fields, and cell edits go to a CellEdit handler.
 */
#include "shell/controls/record_list.h"

#include "platform/db/error.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMouseEvent>
#include <QPointer>
#include <QTableView>

#include <algorithm>

namespace shell {

namespace {

// A press on the list's own row, which moves the view nowhere: the list is moved there all the
// same, before the view takes the press, so that a row its window shows none of is read again.
class PressOnListRow : public QObject {
public:
    // Parented to the view, so the filter lives as long as the view; list_ is a QPointer, so
    // presses after the list is gone are ignored.
    PressOnListRow(QAbstractItemView &view, RecordList &list)
        : QObject(&view), view_(view), list_(&list)
    {
    }

    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::MouseButtonPress || !list_)
            return false;
        // The filter sits on the viewport, so the event position is in viewport coordinates, as
        // indexAt expects.
        const QModelIndex index =
            view_.indexAt(static_cast<QMouseEvent *>(event)->position().toPoint());
        // MoveTo on the current row changes nothing unless the list was marked unshown_ (see
        // ReturnTo); in that case it emits repositioned again.
        if (index.isValid() && index.row() == list_->CurrentRow())
            list_->MoveTo(index.row());
        // The press is never consumed: the view still selects and edits as usual.
        return false;
    }

private:
    QAbstractItemView &view_;
    QPointer<RecordList> list_;
};

} // namespace

RecordList::RecordList(db::Database &database, QObject *parent)
    : QAbstractTableModel(parent), database_(database)
{
}

void RecordList::SetRecordSource(const QString &sql)
{
    recordSource_ = sql;
}

db::Value RecordList::Rows::Value(int row, const QString &name) const
{
    // Unlike RecordList::Value, an unknown field or an out-of-range row gives a null value instead
    // of throwing; names match regardless of case.
    if (row < 0 || row >= int(rows.size()))
        return db::Value();
    for (int i = 0; i < fields.size(); ++i)
        if (fields[i].compare(name, Qt::CaseInsensitive) == 0)
            return rows[row][i];
    return db::Value();
}

RecordList::Rows RecordList::ReadRows(const QString &sql) const
{
    Rows read;
    // Query may throw; ReadRows is const, so the list itself is untouched by a failed read.
    db::Recordset rs = database_.Query(sql);
    // Field names are taken once, and each row holds its values in that same order.
    for (int i = 0; i < rs.FieldCount(); ++i)
        read.fields << rs.FieldName(i);
    for (; !rs.Eof(); rs.MoveNext()) {
        std::vector<db::Value> row;
        row.reserve(read.fields.size());
        for (int i = 0; i < rs.FieldCount(); ++i)
            row.push_back(rs.Field(i));
        read.rows.push_back(std::move(row));
    }
    return read;
}

void RecordList::Show(Rows read)
{
    beginResetModel();
    fields_ = std::move(read.fields);
    rows_ = std::move(read.rows);
    // An empty result leaves no current row (-1).
    current_ = rows_.empty() ? -1 : 0;
    unshown_ = false;
    // Records which statement produced the rows on show; Refresh compares the record source
    // against it.
    shownSource_ = recordSource_;
    endResetModel();
    // Emitted after the reset, so followers see the new rows.
    emit repositioned();
}

void RecordList::Refresh()
{
    Rows read;
    try {
        read = ReadRows(recordSource_);
    } catch (...) {
        // Read again, the rows shown stay as they were: the window keeps showing what it showed.
        if (recordSource_ != shownSource_) {
            beginResetModel();
            fields_.clear();
            rows_.clear();
            current_ = -1;
            unshown_ = false;
            shownSource_.clear();
            endResetModel();
            emit repositioned();
        }
        throw;
    }
    Show(std::move(read));
}

void RecordList::RefreshWith(const QString &sql)
{
    // The read comes first: if it throws, recordSource_ and the rows stay as they were.
    ShowRows(sql, ReadRows(sql));
}

void RecordList::ShowRows(const QString &sql, Rows rows)
{
    recordSource_ = sql;
    Show(std::move(rows));
}

void RecordList::SetCurrent(int row)
{
    // Returns early for the same row unless unshown_ is set, so a repeated move emits nothing.
    // There is no bounds check; callers keep row in range.
    if (row == current_ && !unshown_)
        return;
    current_ = row;
    unshown_ = false;
    emit repositioned();
}

void RecordList::MoveFirst()
{
    if (!rows_.empty())
        SetCurrent(0);
}

void RecordList::MoveLast()
{
    if (!rows_.empty())
        SetCurrent(RecordCount() - 1);
}

void RecordList::MoveNext()
{
    // With no current row nothing moves; at the last row the clamp gives the same row, and
    // SetCurrent emits nothing.
    if (current_ >= 0)
        SetCurrent(std::min(current_ + 1, RecordCount() - 1));
}

void RecordList::MovePrevious()
{
    // At row 0 the clamp keeps 0, so nothing is emitted.
    if (current_ >= 0)
        SetCurrent(std::max(current_ - 1, 0));
}

bool RecordList::MoveTo(int row)
{
    // Any row outside 0..RecordCount()-1 returns false, including the -1 that FindRow gives for no
    // match.
    if (row < 0 || row >= RecordCount())
        return false;
    SetCurrent(row);
    return true;
}

int RecordList::FindRow(const QString &field, std::int64_t key) const
{
    // Throws for an unknown field even when the list has no rows.
    const int index = FieldIndex(field);
    for (int row = 0; row < RecordCount(); ++row) {
        const db::Value &value = rows_[row][index];
        // Null cells never match, even for key 0.
        if (!value.isNull() && value.toInt() == key)
            return row;
    }
    return -1;
}

bool RecordList::FindByKey(const QString &field, std::int64_t key)
{
    return MoveTo(FindRow(field, key));
}

bool RecordList::ReturnTo(const QString &field, std::int64_t key)
{
    const int row = FindRow(field, key);
    if (row < 0) {
        // When no row matches and a row is current, that row is marked unshown_, so that the next
        // move to it still emits repositioned.
        unshown_ = current_ >= 0;
        return false;
    }
    const bool returning = returning_;
    // returning_ is true only while this SetCurrent runs; saving and restoring it keeps the outer
    // value when calls nest from repositioned handlers.
    returning_ = true;
    SetCurrent(row);
    returning_ = returning;
    return true;
}

int RecordList::FieldIndex(const QString &name) const
{
    for (int i = 0; i < fields_.size(); ++i)
        if (fields_[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    // An unknown name throws a NotFound db::Error that carries the record source.
    throw db::Error(db::Error::Kind::NotFound, 0,
                    QStringLiteral("Field not in the list: %1").arg(name), recordSource_);
}

bool RecordList::HasField(const QString &name) const
{
    return fields_.contains(name, Qt::CaseInsensitive);
}

db::Value RecordList::Field(const QString &name) const
{
    const int index = FieldIndex(name);
    // The field is checked first, so an unknown name throws even when there is no current row.
    return current_ < 0 ? db::Value() : rows_[current_][index];
}

db::Value RecordList::Value(int row, const QString &name) const
{
    const int index = FieldIndex(name);
    return row < 0 || row >= RecordCount() ? db::Value() : rows_[row][index];
}

void RecordList::SetColumns(std::vector<GridColumn> columns)
{
    // The reset makes views read the column count again and fires modelReset listeners, such as
    // the column hiding that ShowRecordList sets up.
    beginResetModel();
    columns_ = std::move(columns);
    endResetModel();
}

void RecordList::SetRowColour(std::function<std::optional<QColor>(int row)> colour)
{
    rowColour_ = std::move(colour);
}

int RecordList::rowCount(const QModelIndex &parent) const
{
    // Flat table: a valid parent has no children.
    return parent.isValid() ? 0 : RecordCount();
}

int RecordList::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(columns_.size());
}

QVariant RecordList::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= RecordCount() || index.column() >= columnCount())
        return QVariant();
    const GridColumn &column = columns_[index.column()];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        // A column naming a field the statement does not return stays empty instead of throwing.
        if (!HasField(column.field))
            return QVariant();
        // EditRole returns the shown text as well, so an editor starts from what the cell shows.
        return GridShownText(column, Value(index.row(), column.field).toVariant());
    case Qt::CheckStateRole:
        if (column.kind != GridColumn::Kind::Check || !HasField(column.field))
            return QVariant();
        return IsTicked(Value(index.row(), column.field).toVariant()) ? Qt::Checked : Qt::Unchecked;
    case Qt::BackgroundRole:
        // With no callback, or no colour for the row, the default background is kept.
        if (rowColour_)
            if (const auto colour = rowColour_(index.row()))
                return *colour;
        return QVariant();
    default:
        return QVariant();
    }
}

QVariant RecordList::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QVariant();
    if (orientation == Qt::Horizontal)
        return section >= 0 && section < columnCount() ? columns_[section].caption : QVariant();
    return QVariant();
}

void RecordList::SetCellEdit(CellEdit edit)
{
    cellEdit_ = std::move(edit);
}

Qt::ItemFlags RecordList::flags(const QModelIndex &index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    // A cell is editable only when a CellEdit handler is set, for columns that are not check
    // columns and whose field is returned.
    if (cellEdit_ && index.isValid() && index.column() < columnCount() &&
        columns_[index.column()].kind != GridColumn::Kind::Check &&
        HasField(columns_[index.column()].field))
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool RecordList::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable) ||
        index.row() >= RecordCount())
        return false;
    QVariant taken = value;
    // The handler gets the row, the column and the value. What taken holds after the call is
    // stored, and only when the handler returns true.
    const bool stored = cellEdit_(index.row(), index.column(), taken);
    if (stored)
        rows_[index.row()][FieldIndex(columns_[index.column()].field)] =
            db::Value::fromVariant(taken);
    // Emitted even when nothing was stored, so the view repaints the cell with the value it still
    // holds.
    emit dataChanged(index, index);
    return stored;
}

void ReadAgainOnPress(QAbstractItemView &view, RecordList &list)
{
    // The filter is parented to the view and goes with it.
    view.viewport()->installEventFilter(new PressOnListRow(view, list));
}

void ShowRecordList(QTableView &grid, RecordList &list)
{
    grid.setModel(&list);
    grid.setSelectionBehavior(QAbstractItemView::SelectRows);
    grid.setSelectionMode(QAbstractItemView::SingleSelection);
    // With no edit triggers, editing starts only when asked for in code.
    grid.setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Rows are six pixels taller than a line of the font: a height of 16 gives 22.
    grid.verticalHeader()->setDefaultSectionSize(grid.fontMetrics().height() + 6);

    // The lambdas reach the grid through a QPointer and do nothing once it is destroyed.
    QPointer<QTableView> view(&grid);
    const auto showColumns = [view, &list] {
        if (!view)
            return;
        for (int c = 0; c < list.columnCount(); ++c)
            view->setColumnHidden(c, list.Columns()[c].hidden);
    };
    const auto followList = [view, &list] {
        if (!view || !view->model())
            return;
        const int row = list.CurrentRow();
        const QModelIndex current = view->currentIndex();
        // With no current row the selection is cleared, while the view's current index is left as
        // it is.
        if (row < 0) {
            view->selectionModel()->clearSelection();
            return;
        }
        // The view is already on the row; returning here also ends the round trip through
        // currentRowChanged.
        if (current.isValid() && current.row() == row)
            return;
        // Keeps the current column, moving right past hidden columns but no further than the last
        // one: with columns 0 and 1 hidden, column 0 becomes 2.
        int column = current.isValid() ? current.column() : 0;
        while (column < list.columnCount() - 1 && view->isColumnHidden(column))
            ++column;
        view->setCurrentIndex(list.index(row, column));
    };
    showColumns();
    QObject::connect(&list, &QAbstractItemModel::modelReset, &grid, showColumns);
    QObject::connect(&list, &RecordList::repositioned, &grid, followList);
    ReadAgainOnPress(grid, list);
    // The grid coming to the list's row follows the list and reads nothing: a row the window
    // could not show is read again only by a choice of the clerk.
    QObject::connect(grid.selectionModel(), &QItemSelectionModel::currentRowChanged, &list,
                     [&list](const QModelIndex &current) {
                         // Only a row that differs from the list's own moves the list, so
                         // followList setting the list's row does not loop back.
                         if (current.isValid() && current.row() != list.CurrentRow())
                             list.MoveTo(current.row());
                     });
    // The view selects the row chosen after the list has taken it: a row its window could not read
    // sent the list back, and the selection follows the list there.
    QObject::connect(
        grid.selectionModel(), &QItemSelectionModel::selectionChanged, &list, [view, &list] {
            const int row = list.CurrentRow();
            if (!view || row < 0 || view->currentIndex().row() != row)
                return;
            const QModelIndexList selected = view->selectionModel()->selectedRows();
            if (selected.isEmpty() || selected.front().row() == row)
                return;
            view->selectionModel()->select(list.index(row, 0), QItemSelectionModel::ClearAndSelect |
                                                                   QItemSelectionModel::Rows);
        });
    // Brings the grid to the list's row now, before any repositioned signal arrives.
    followList();
}

} // namespace shell
