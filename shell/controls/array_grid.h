#pragma once

#include "shell/controls/grid_column.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QList>
#include <QStyledItemDelegate>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <optional>
#include <vector>

class QTableView;

namespace shell {

// A grid whose rows live in the window's own two-dimensional array of cells, in place of an
// unbound grid over a fixed array.
//
// The array: rows of `cellCount` cells; a cell holds a value or the empty text (never "no
// value"); the array grows with the rows it is given. The grid shows the first RowCount() rows,
// grid column n showing cell n, and serves cells 0 to LastServedCell() only. A bookmark is a
// row number (MakeBookmark, list_helpers.h); a null bookmark stands before the first row when
// reading forward and after the last when reading back.
//
// Reads and writes through the grid (Get, Store, ReadLines, WriteLines and the Qt model calls)
// give no value (a null QVariant) and store nothing outside the shown rows and served cells;
// the window itself reads and fills the array with Cell and SetCell.
//
// Typing goes through three hooks, in this order:
//   beforeEdit(row, cell): may refuse to let the cell be edited (return false);
//   beforeTake(row, cell, value, old): sees the typed value and may Take it (after rewriting
//       `value`), Refuse it (nothing stored; the grid reopens the cell with the typed text),
//       Restore the old value (nothing stored, the cell shows `old` again) or RestoreInEdit
//       (the old value back, and the cell stays in edit showing it). A cell refused either way
//       keeps the editor: Tab does not move on from it;
//   afterTake(row, cell): runs once the value is stored, to fill other cells.
// A grid that does not AllowUpdate() takes no typing and ignores writes.
//
// A window wires a grid like this:
//
//     payInTerms = new shell::ArrayGridModel(3, 1, this);    // three cells, two served
//     payInTerms->SetColumns({{QStringLiteral("Μισθολογική Περίοδος")},
//                             {QStringLiteral("Ισχύει"), {}, shell::GridColumn::Kind::Check}});
//     payInTerms->SetRowColour([this](int row) { ... });
//     shell::ShowArrayGrid(*tdbgRelationsPayInTerms, *payInTerms);
//     ...
//     payInTerms->SetRowCount(n); payInTerms->SetCell(0, row, name); ... payInTerms->Refresh();
class ArrayGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum class Take { Take, Refuse, Restore, RestoreInEdit };

    // `lastServedCell` below `cellCount`: the highest cell the grid reads and writes.
    ArrayGridModel(int cellCount, int lastServedCell, QObject *parent = nullptr);

    int CellCount() const { return cellCount_; }
    int LastServedCell() const { return lastServedCell_; }

    // --- The array (the window's side) -------------------------------------------------------

    // The number of rows the grid shows; the array grows to hold them.
    int RowCount() const { return rowCount_; }
    void SetRowCount(int rows);
    // The rows the array holds: at least RowCount(), more when it held more before.
    int StoredRows() const { return int(rows_.size()); }
    // A cell of the array; no value outside the stored rows and cells.
    QVariant Cell(int cell, int row) const;
    // Sets a cell, growing the array (not the row count) to reach the row.
    void SetCell(int cell, int row, const QVariant &value);
    // Every stored cell becomes the empty text; the row count stays.
    void ClearCells();
    // Tells the grid to read every cell again, after the array was changed.
    void Refresh();

    bool AllowUpdate() const { return allowUpdate_; }
    void SetAllowUpdate(bool allow);

    // --- The grid's side ---------------------------------------------------------------------

    // The served cell of the bookmarked row; no value outside the rows and served cells.
    QVariant Get(const QVariant &bookmark, int cell) const;
    // Stores a value unchanged into a served cell of a shown row; false outside them.
    bool Store(const QVariant &bookmark, int cell, const QVariant &value);

    struct Line {
        QVariant bookmark;
        QVariantList cells;
    };
    // Up to `maxLines` rows after the bookmark `start` (before it when `readPriorRows`), each
    // with `cellCount` cells from Get: what the grid asks for to fill its buffer.
    QList<Line> ReadLines(const QVariant &start, bool readPriorRows, int maxLines,
                          int cellCount) const;
    // A grid's write of its changed rows at `location`: refused (false) unless exactly one row
    // comes; its cells that have a value are stored, and the first cell refused refuses the
    // rest. While the grid does not allow updates the write is ignored: nothing is stored and
    // nothing refused (true).
    bool WriteLines(const QVariant &location, const QList<QVariantList> &lines);

    // --- Hooks and look ----------------------------------------------------------------------

    void SetBeforeEdit(std::function<bool(int row, int cell)> hook);
    void SetBeforeTake(
        std::function<Take(int row, int cell, QVariant &value, const QVariant &old)> hook);
    void SetAfterTake(std::function<void(int row, int cell)> hook);
    // The background of a row when the grid paints it; no colour keeps the grid's own.
    void SetRowColour(std::function<std::optional<QColor>(int row)> colour);
    // The colours of single cells, over their row's; no value keeps the row's.
    struct CellColours {
        QColor foreground;
        QColor background;
    };
    void SetCellColours(std::function<std::optional<CellColours>(int row, int cell)> colours);
    // The number format of single cells, over their column's (a row whose value is of another
    // kind than the column's); no value keeps the column's.
    void SetCellFormat(std::function<std::optional<QString>(int row, int cell)> format);
    // The format a number cell is shown in: its own, else its column's.
    QString CellFormat(int row, int cell) const;
    // The background of every row without a colour of its own (for a locked grid).
    void SetBackground(std::optional<QColor> colour);

    // The grid's columns, one per cell from cell 0 (those past LastServedCell show nothing).
    void SetColumns(std::vector<GridColumn> columns);
    const std::vector<GridColumn> &Columns() const { return columns_; }
    // Replaces the value list of a ValueList column.
    void SetValueItems(int column, std::vector<GridValueItem> items);

    // True when the user may start editing the cell: updates allowed, a served cell of a
    // shown row, and beforeEdit agrees. The grid's delegate asks before it opens an editor.
    bool MayEdit(const QModelIndex &index);

    // A value typed into the cell, through beforeTake, Store and afterTake; false when it was
    // not stored. A date cell takes eight digits that spell a date ("ddmmyyyy") as that date.
    bool TakeTyped(const QModelIndex &index, const QVariant &typed);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

signals:
    // A typed value was refused; the grid reopens the cell with `shown` (the typed value, or
    // the old one it restored).
    void valueRefused(const QModelIndex &index, const QVariant &shown);

private:
    int RowOf(const QVariant &bookmark) const;
    QVariant TypedValue(int cell, const QVariant &typed) const;
    bool Served(int row, int cell) const;

    int cellCount_;
    int lastServedCell_;
    int rowCount_ = 0;
    std::vector<QVariantList> rows_;
    bool allowUpdate_ = true;
    std::vector<GridColumn> columns_;
    std::function<bool(int, int)> beforeEdit_;
    std::function<Take(int, int, QVariant &, const QVariant &)> beforeTake_;
    std::function<void(int, int)> afterTake_;
    std::function<std::optional<QColor>(int)> rowColour_;
    std::function<std::optional<CellColours>(int, int)> cellColours_;
    std::function<std::optional<QString>(int, int)> cellFormat_;
    std::optional<QColor> background_;
};

// The editors of an array grid: a line with the column's length limit, a drop-down list for a
// value-list column; a check column toggles on a click. Every edit asks MayEdit first.
class ArrayGridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    ArrayGridDelegate(ArrayGridModel &model, QObject *parent = nullptr);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override;
    // Reopens the cell with the refused text; an editor still open keeps it.
    void ReopenWith(QTableView &grid, const QModelIndex &index, const QVariant &typed);
    // Notes a refusal while the editor is still open, and what it shows.
    void NoteRefused(const QVariant &shown);

protected:
    bool eventFilter(QObject *object, QEvent *event) override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

private:
    ArrayGridModel &model_;
    QModelIndex pendingIndex_;
    QVariant pendingText_;
    std::optional<QVariant> refused_;
};

// Shows an array grid in a view: model, delegate, hidden columns and headers, one line per row.
void ShowArrayGrid(QTableView &grid, ArrayGridModel &model);

} // namespace shell
