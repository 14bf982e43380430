/*
 * Backs a QTableView with an in-memory table of variant cells that are addressed by bookmarks,
 * together with a delegate that edits them. Every edit ends in TakeTyped, where a beforeTake hook
 * may take, refuse or restore the value. A refusal emits valueRefused, which ShowArrayGrid routes
 * to the delegate, so the cell's editor stays open or reopens with the reported value. GridColumn
 * entries choose the editor kind, format, alignment and visibility of each column. Optional hooks
 * supply colours and formats per row or per cell.
 */
#include "shell/controls/array_grid.h"

#include "shell/controls/date_box.h"
#include "shell/controls/list_helpers.h"

#include <QComboBox>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QTableView>
#include <QTimer>

namespace shell {

namespace {

// A value the grid hands over: an invalid variant is "no value".
bool HasValue(const QVariant &value)
{
    // Any valid variant counts, even an empty string. An invalid one marks a cell the caller
    // leaves unchanged, or the end of the rows in ReadLines.
    return value.isValid();
}

} // namespace

// lastServedCell is clamped so that Served never admits a cell outside a stored row: 10 cells with
// 15 served gives 9.
ArrayGridModel::ArrayGridModel(int cellCount, int lastServedCell, QObject *parent)
    : QAbstractTableModel(parent), cellCount_(cellCount),
      lastServedCell_(std::min(lastServedCell, cellCount - 1))
{
}

void ArrayGridModel::SetRowCount(int rows)
{
    // Shrinking keeps the stored rows and only lowers rowCount_, so growing again shows their old
    // values. New rows are filled with empty strings.
    rows = std::max(0, rows);
    beginResetModel();
    while (StoredRows() < rows)
        rows_.push_back(QVariantList(cellCount_, QString(QLatin1String(""))));
    rowCount_ = rows;
    endResetModel();
}

QVariant ArrayGridModel::Cell(int cell, int row) const
{
    // Reads any stored row, even one beyond rowCount_; an index out of range gives an invalid
    // variant.
    if (row < 0 || row >= StoredRows() || cell < 0 || cell >= cellCount_)
        return QVariant();
    return rows_[row][cell];
}

void ArrayGridModel::SetCell(int cell, int row, const QVariant &value)
{
    if (row < 0 || cell < 0 || cell >= cellCount_)
        return;
    // Writing past the stored rows adds empty rows to the storage but does not change rowCount_.
    while (StoredRows() <= row)
        rows_.push_back(QVariantList(cellCount_, QString(QLatin1String(""))));
    // An invalid value is stored as an empty string, so a stored cell is never invalid.
    rows_[row][cell] = HasValue(value) ? value : QVariant(QString(QLatin1String("")));
}

void ArrayGridModel::ClearCells()
{
    // Blanks the values without changing any count and emits nothing; Refresh repaints.
    for (QVariantList &row : rows_)
        for (QVariant &cell : row)
            cell = QString(QLatin1String(""));
}

void ArrayGridModel::Refresh()
{
    // With no rows or no columns there is no valid range to report.
    if (rowCount_ > 0 && columnCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount_ - 1, columnCount() - 1));
}

void ArrayGridModel::SetAllowUpdate(bool allow)
{
    allowUpdate_ = allow;
    Refresh();
}

int ArrayGridModel::RowOf(const QVariant &bookmark) const
{
    // The translation is left to IndexFromBookmark, given the visible row count.
    return IndexFromBookmark(bookmark, false, rowCount_);
}

bool ArrayGridModel::Served(int row, int cell) const
{
    // Only visible rows and cells 0 to lastServedCell_ pass; every read and write through a
    // bookmark is held to this.
    return row >= 0 && row < rowCount_ && cell >= 0 && cell <= lastServedCell_;
}

QVariant ArrayGridModel::Get(const QVariant &bookmark, int cell) const
{
    const int row = RowOf(bookmark);
    return Served(row, cell) ? Cell(cell, row) : QVariant();
}

bool ArrayGridModel::Store(const QVariant &bookmark, int cell, const QVariant &value)
{
    const int row = RowOf(bookmark);
    if (!Served(row, cell))
        return false;
    SetCell(cell, row, value);
    return true;
}

QList<ArrayGridModel::Line> ArrayGridModel::ReadLines(const QVariant &start, bool readPriorRows,
                                                      int maxLines, int cellCount) const
{
    QList<Line> lines;
    QVariant bookmark = start;
    // Starts at the row next to start, not at start itself, moving back when readPriorRows is set.
    const int step = readPriorRows ? -1 : 1;
    while (lines.size() < maxLines) {
        bookmark = GetRelativeBookmark(bookmark, step, rowCount_);
        if (!HasValue(bookmark))
            break;
        Line line{bookmark, {}};
        for (int cell = 0; cell < cellCount; ++cell)
            line.cells << Get(bookmark, cell);
        lines << line;
    }
    return lines;
}

bool ArrayGridModel::WriteLines(const QVariant &location, const QList<QVariantList> &lines)
{
    // While updates are off the write reports success and changes nothing.
    if (!allowUpdate_)
        return true;
    // Only a single line can be written at a time.
    if (lines.size() != 1)
        return false;
    const QVariantList &cells = lines.first();
    for (int cell = 0; cell < cells.size(); ++cell) {
        // Invalid cells are skipped and keep their stored value; a cell outside the served range
        // stops the write with false.
        if (!HasValue(cells[cell]))
            continue;
        if (!Store(location, cell, cells[cell]))
            return false;
    }
    const int row = RowOf(location);
    if (row >= 0 && row < rowCount_ && columnCount() > 0)
        emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    return true;
}

void ArrayGridModel::SetBeforeEdit(std::function<bool(int row, int cell)> hook)
{
    beforeEdit_ = std::move(hook);
}

void ArrayGridModel::SetBeforeTake(
    std::function<Take(int row, int cell, QVariant &value, const QVariant &old)> hook)
{
    beforeTake_ = std::move(hook);
}

void ArrayGridModel::SetAfterTake(std::function<void(int row, int cell)> hook)
{
    afterTake_ = std::move(hook);
}

void ArrayGridModel::SetRowColour(std::function<std::optional<QColor>(int row)> colour)
{
    rowColour_ = std::move(colour);
    Refresh();
}

void ArrayGridModel::SetCellColours(
    std::function<std::optional<CellColours>(int row, int cell)> colours)
{
    cellColours_ = std::move(colours);
}

void ArrayGridModel::SetCellFormat(std::function<std::optional<QString>(int row, int cell)> format)
{
    cellFormat_ = std::move(format);
    Refresh();
}

QString ArrayGridModel::CellFormat(int row, int cell) const
{
    // A per-cell format from the hook wins. Otherwise the column's own format is used, or an empty
    // format for a cell with no column.
    if (cellFormat_)
        if (const std::optional<QString> format = cellFormat_(row, cell))
            return *format;
    return cell >= 0 && cell < int(columns_.size()) ? columns_[cell].format : QString();
}

void ArrayGridModel::SetBackground(std::optional<QColor> colour)
{
    background_ = colour;
    Refresh();
}

void ArrayGridModel::SetColumns(std::vector<GridColumn> columns)
{
    beginResetModel();
    columns_ = std::move(columns);
    endResetModel();
}

void ArrayGridModel::SetValueItems(int column, std::vector<GridValueItem> items)
{
    if (column < 0 || column >= int(columns_.size()))
        return;
    columns_[column].items = std::move(items);
    Refresh();
}

bool ArrayGridModel::MayEdit(const QModelIndex &index)
{
    if (!index.isValid() || !allowUpdate_ || !Served(index.row(), index.column()))
        return false;
    // Without a beforeEdit hook, every served cell is editable while updates are on.
    return !beforeEdit_ || beforeEdit_(index.row(), index.column());
}

QVariant ArrayGridModel::TypedValue(int cell, const QVariant &typed) const
{
    // A date cell reads eight digits as the date boxes do, before its rules see the value.
    const bool dateCell =
        cell < int(columns_.size()) && columns_[cell].kind == GridColumn::Kind::Date;
    // When DigitsDate turns the typed text into a date, the hooks and the store see a QDate. Any
    // other text passes through unchanged.
    if (dateCell && typed.typeId() == QMetaType::QString)
        if (const std::optional<QDate> date = DigitsDate(typed.toString()))
            return *date;
    return typed;
}

bool ArrayGridModel::TakeTyped(const QModelIndex &index, const QVariant &typed)
{
    const int row = index.row();
    const int cell = index.column();
    if (!allowUpdate_ || !Served(row, cell))
        return false;
    // The old value is read before the hook runs, so that Restore can put it back. The hook gets
    // the new value by reference and may change what is stored.
    const QVariant old = Cell(cell, row);
    QVariant value = TypedValue(cell, typed);
    const Take verdict = beforeTake_ ? beforeTake_(row, cell, value, old) : Take::Take;
    // A refusal leaves the cell as it was and reports the typed value, so the editor shows what
    // the clerk typed.
    if (verdict == Take::Refuse) {
        emit valueRefused(index, typed);
        return false;
    }
    // Both restore verdicts write the old value back and repaint. RestoreInEdit also reports the
    // old value, so the cell stays in edit showing it.
    if (verdict == Take::Restore || verdict == Take::RestoreInEdit) {
        SetCell(cell, row, old);
        emit dataChanged(index, index);
        if (verdict == Take::RestoreInEdit)
            emit valueRefused(index, old);
        return false;
    }
    // The whole row is repainted after afterTake, since the hook may have changed other cells of
    // the row.
    Store(MakeBookmark(row), cell, value);
    if (afterTake_)
        afterTake_(row, cell);
    if (row < rowCount_ && columnCount() > 0)
        emit dataChanged(this->index(row, 0), this->index(row, columnCount() - 1));
    return true;
}

int ArrayGridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : rowCount_;
}

int ArrayGridModel::columnCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    // Without column descriptions the grid shows one column per served cell: lastServedCell 4
    // gives 5 columns.
    return columns_.empty() ? lastServedCell_ + 1 : int(columns_.size());
}

QVariant ArrayGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount_ || index.column() >= columnCount())
        return QVariant();
    // A column beyond the description list gets a default GridColumn.
    GridColumn column =
        index.column() < int(columns_.size()) ? columns_[index.column()] : GridColumn();
    const QVariant value = Get(MakeBookmark(index.row()), index.column());
    switch (role) {
    case Qt::DisplayRole:
        // The format goes into this local copy of the column, so a per-cell format never alters
        // columns_.
        column.format = CellFormat(index.row(), index.column());
        return GridShownText(column, value);
    case Qt::EditRole:
        // Time cells are edited in their shown text, and value-list cells get the raw value so the
        // combo can match it. All other cells are edited as plain text.
        if (column.kind == GridColumn::Kind::Time)
            return GridShownText(column, value);
        return column.kind == GridColumn::Kind::ValueList ? value : GridCellText(value);
    case Qt::CheckStateRole:
        if (column.kind != GridColumn::Kind::Check)
            return QVariant();
        return IsTicked(value) ? Qt::Checked : Qt::Unchecked;
    case Qt::TextAlignmentRole:
        if (column.kind == GridColumn::Kind::Number)
            return QVariant(Qt::AlignRight | Qt::AlignVCenter);
        return QVariant();
    case Qt::BackgroundRole:
        // The background is chosen in order: cell colours, then the row colour, then the grid
        // background. If none applies, the view's default is used.
        if (cellColours_)
            if (const auto colours = cellColours_(index.row(), index.column()))
                return colours->background;
        if (rowColour_)
            if (const auto colour = rowColour_(index.row()))
                return *colour;
        if (background_)
            return *background_;
        return QVariant();
    case Qt::ForegroundRole:
        if (cellColours_)
            if (const auto colours = cellColours_(index.row(), index.column()))
                return colours->foreground;
        return QVariant();
    default:
        return QVariant();
    }
}

bool ArrayGridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid())
        return false;
    if (role == Qt::CheckStateRole)
        return TakeTyped(index, value.toInt() == Qt::Checked);
    if (role == Qt::EditRole)
        return TakeTyped(index, value);
    return false;
}

Qt::ItemFlags ArrayGridModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Cells that cannot be edited stay selectable, so the view can still move through them.
    if (!index.isValid() || !allowUpdate_ || !Served(index.row(), index.column()))
        return flags;
    const bool check = index.column() < int(columns_.size()) &&
                       columns_[index.column()].kind == GridColumn::Kind::Check;
    // Check columns toggle through the checkable flag instead of opening an editor.
    return flags | (check ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable);
}

QVariant ArrayGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
        return QVariant();
    // Only horizontal display text is given; rows have no header text.
    return section >= 0 && section < int(columns_.size()) ? columns_[section].caption : QVariant();
}

// --- Delegate ------------------------------------------------------------------------------

ArrayGridDelegate::ArrayGridDelegate(ArrayGridModel &model, QObject *parent)
    : QStyledItemDelegate(parent), model_(model)
{
}

QWidget *ArrayGridDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                         const QModelIndex &index) const
{
    (void)option;
    // Returning null opens no editor. Check columns are handled in editorEvent instead.
    if (!model_.MayEdit(index))
        return nullptr;
    const auto &columns = model_.Columns();
    const GridColumn column =
        index.column() < int(columns.size()) ? columns[index.column()] : GridColumn();
    if (column.kind == GridColumn::Kind::Check)
        return nullptr;
    if (column.kind == GridColumn::Kind::ValueList) {
        auto *combo = new QComboBox(parent);
        for (const GridValueItem &item : column.items)
            combo->addItem(item.text, item.value);
        return combo;
    }
    auto *line = new QLineEdit(parent);
    if (column.maxLength > 0)
        line->setMaxLength(column.maxLength);
    return line;
}

void ArrayGridDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    // The text left by ReopenWith for this exact index is shown instead of the model's value,
    // once, and then cleared.
    const bool pending = pendingIndex_.isValid() && pendingIndex_ == index;
    const QVariant value = pending ? pendingText_ : index.data(Qt::EditRole);
    // setEditorData is const in the Qt interface, but the pending text must be used up here.
    auto *self = const_cast<ArrayGridDelegate *>(this);
    if (pending) {
        self->pendingIndex_ = QModelIndex();
        self->pendingText_ = QVariant();
    }
    if (auto *combo = qobject_cast<QComboBox *>(editor)) {
        const QString text = GridCellText(value);
        // Items are matched as text, so a stored 3 matches item data "3". When nothing matches,
        // the combo is left with no item selected.
        for (int i = 0; i < combo->count(); ++i)
            if (GridCellText(combo->itemData(i)) == text) {
                combo->setCurrentIndex(i);
                return;
            }
        combo->setCurrentIndex(-1);
        return;
    }
    if (auto *line = qobject_cast<QLineEdit *>(editor)) {
        line->setText(GridCellText(value));
        line->selectAll();
    }
}

void ArrayGridDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                     const QModelIndex &index) const
{
    if (auto *combo = qobject_cast<QComboBox *>(editor)) {
        // A combo with no item selected writes nothing.
        if (combo->currentIndex() >= 0)
            model->setData(index, combo->currentData(), Qt::EditRole);
        return;
    }
    if (auto *line = qobject_cast<QLineEdit *>(editor))
        model->setData(index, line->text(), Qt::EditRole);
}

void ArrayGridDelegate::ReopenWith(QTableView &grid, const QModelIndex &index,
                                   const QVariant &typed)
{
    // An existing index widget means an editor is already open on the cell, so no second one is
    // opened.
    if (grid.indexWidget(index))
        return;
    pendingIndex_ = index;
    pendingText_ = typed;
    grid.setCurrentIndex(index);
    grid.edit(index);
    // The pending text is cleared again in case edit opened no editor to use it up.
    pendingIndex_ = QModelIndex();
    pendingText_ = QVariant();
}

void ArrayGridDelegate::NoteRefused(const QVariant &shown)
{
    refused_ = shown;
}

bool ArrayGridDelegate::eventFilter(QObject *object, QEvent *event)
{
    auto *editor = qobject_cast<QWidget *>(object);
    if (!editor || event->type() != QEvent::KeyPress)
        return QStyledItemDelegate::eventFilter(object, event);
    const int key = static_cast<QKeyEvent *>(event)->key();
    if (key != Qt::Key_Tab && key != Qt::Key_Backtab)
        return QStyledItemDelegate::eventFilter(object, event);
    // A refused value keeps its cell in edit: Tab leaves the cell only once the value is taken,
    // so that the next cell's rules do not clear the refusal's message.
    refused_.reset();
    // commitData runs setModelData and TakeTyped before it returns. A refusal's valueRefused
    // reaches NoteRefused through ShowArrayGrid's connection, so refused_ tells the outcome here.
    emit commitData(editor);
    if (!refused_) {
        // Only a taken value closes the editor and moves to the next or previous cell.
        emit closeEditor(editor, key == Qt::Key_Tab ? EditNextItem : EditPreviousItem);
        return true;
    }
    if (auto *line = qobject_cast<QLineEdit *>(editor)) {
        // The editor stays open showing the reported value. The reopen that valueRefused also
        // schedules finds this editor and does nothing.
        line->setText(GridCellText(*refused_));
        line->selectAll();
    }
    refused_.reset();
    return true;
}

bool ArrayGridDelegate::editorEvent(QEvent *event, QAbstractItemModel *model,
                                    const QStyleOptionViewItem &option, const QModelIndex &index)
{
    const auto &columns = model_.Columns();
    const bool check = index.column() < int(columns.size()) &&
                       columns[index.column()].kind == GridColumn::Kind::Check;
    if (!check)
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    // A left-button release or Space toggles. Presses and double clicks are swallowed, so one
    // click toggles once and never opens an editor.
    bool toggle = false;
    if (event->type() == QEvent::MouseButtonRelease)
        toggle = static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton;
    else if (event->type() == QEvent::KeyPress)
        toggle = static_cast<QKeyEvent *>(event)->key() == Qt::Key_Space;
    else if (event->type() == QEvent::MouseButtonDblClick ||
             event->type() == QEvent::MouseButtonPress)
        return true;
    // Any other event on a check cell is left unhandled.
    if (!toggle)
        return false;
    // On a cell that cannot be edited the event is consumed with no change.
    if (model_.MayEdit(index)) {
        const bool ticked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
        model->setData(index, ticked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
    }
    return true;
}

void ShowArrayGrid(QTableView &grid, ArrayGridModel &model)
{
    grid.setModel(&model);
    auto *delegate = new ArrayGridDelegate(model, &grid);
    grid.setItemDelegate(delegate);
    // AnyKeyPressed lets typing start an edit, with the keystroke going to the new editor.
    grid.setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                         QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    grid.setSelectionMode(QAbstractItemView::SingleSelection);
    // Rows are set to the font's height plus 6 pixels.
    grid.verticalHeader()->setDefaultSectionSize(grid.fontMetrics().height() + 6);

    // The lambdas can outlive the view, so each one checks this guarded pointer first.
    QPointer<QTableView> view(&grid);
    const auto showColumns = [view, &model] {
        if (!view)
            return;
        for (int c = 0; c < model.columnCount(); ++c)
            view->setColumnHidden(c, c < int(model.Columns().size()) && model.Columns()[c].hidden);
    };
    showColumns();
    // Hidden columns are applied again after each reset, since SetColumns and SetRowCount both
    // reset the model.
    QObject::connect(&model, &QAbstractItemModel::modelReset, &grid, showColumns);
    QObject::connect(&model, &ArrayGridModel::valueRefused, delegate,
                     [view, delegate](const QModelIndex &index, const QVariant &typed) {
                         delegate->NoteRefused(typed);
                         QPersistentModelIndex where(index);
                         // The reopen is posted to the event loop, so the editor that was just
                         // refused closes first. The persistent index follows row changes and
                         // turns invalid if its row is removed.
                         QTimer::singleShot(0, delegate, [view, delegate, where, typed] {
                             if (view && where.isValid())
                                 delegate->ReopenWith(*view, where, typed);
                         });
                     });
}

} // namespace shell
