#pragma once

#include "platform/db/database.h"
#include "shell/controls/grid_column.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class QAbstractItemView;
class QTableView;

namespace shell {

// The rows of a SELECT with a current row: what a record window lists and moves through.
//
// The statement (the "record source") is plain SQL text with no `?` placeholders: the find and
// sort windows rewrite it and run it again (ListWindow), so every value in it is written with
// the literal builders (an id with SqlNumber). Refresh() runs it and reads all its rows; the
// list then stands on its first row, or on no row when the result is empty.
//
// Every change of the current row, and every refresh, emits `repositioned` once, after the
// move: the window's reposition handler reads Field() there.
//
// As a Qt table model it shows the columns given to SetColumns, for a list grid:
//
//     list = new shell::RecordList(context.AppDatabase, this);
//     list->SetColumns({{QStringLiteral("ID"), QStringLiteral("Id")},
//                       {QStringLiteral("Περιγραφή"), QStringLiteral("Relation")}});
//     list->SetRecordSource(QStringLiteral("SELECT * FROM Relations ORDER BY Relation"));
//     shell::ShowRecordList(*tdbg, *list);   // grid rows follow the list and move it
//     connect(list, &shell::RecordList::repositioned, this, &frmX::ListRepositioned);
//     list->Refresh();
class RecordList : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit RecordList(db::Database &database, QObject *parent = nullptr);

    db::Database &Database() const { return database_; }

    // --- Statement ---------------------------------------------------------------------------

    QString RecordSource() const { return recordSource_; }
    // Sets the statement; it runs at the next Refresh().
    void SetRecordSource(const QString &sql);
    // Runs the statement again and moves to its first row. A database error propagates as
    // db::Error: the rows of the same statement read before stay as they were, with the current
    // row and nothing emitted; a list of another statement is left empty.
    void Refresh();
    // SetRecordSource(sql) and Refresh(), but a database error leaves the list as it was, its
    // statement with it, nothing emitted: a window whose read failed shows what it showed, whole.
    void RefreshWith(const QString &sql);

    // The rows of a statement, read and not yet shown.
    struct Rows {
        QStringList fields;
        std::vector<std::vector<db::Value>> rows;

        bool IsEmpty() const { return rows.empty(); }
        // The value of a field of a row; Null for a row or a field that is not there.
        db::Value Value(int row, const QString &name) const;
    };
    // Reads the rows of `sql` and changes nothing: a window that reads everything it will show
    // before it shows any of it takes them with ShowRows.
    Rows ReadRows(const QString &sql) const;
    // Holds `rows`, read by ReadRows(sql), as the rows of the statement `sql`, on the first row,
    // and emits `repositioned` as Refresh does.
    void ShowRows(const QString &sql, Rows rows);

    // --- Rows and the current row ------------------------------------------------------------

    int RecordCount() const { return int(rows_.size()); }
    bool IsEmpty() const { return rows_.empty(); }
    // The current row, 0-based; -1 when the list is empty.
    int CurrentRow() const { return current_; }
    // The 1-based position of the current row; 0 when the list is empty.
    int AbsolutePosition() const { return current_ + 1; }

    // Moves that would leave the rows stay where they are; a move to the current row does
    // nothing and emits nothing, unless no window shows that row (see ReturnTo).
    void MoveFirst();
    void MoveLast();
    void MoveNext();
    void MovePrevious();
    // False (and no move) for a row outside the list.
    bool MoveTo(int row);

    // The first row whose `field` holds `key`, or -1.
    int FindRow(const QString &field, std::int64_t key) const;
    // Moves to FindRow(field, key); false (and no move) when no row has it.
    bool FindByKey(const QString &field, std::int64_t key);

    // Moves back to the row whose `field` holds `key`, the record a window still shows after it
    // could not read the row moved to, so that the list never stands on a record the window does
    // not show. The move emits `repositioned` as any move does, with Returning() true meanwhile:
    // the window's handler reads nothing then. False (and no move) when no row has the key: the
    // window then shows no row, and the list takes its current row as shown by none, so that the
    // next move, to that row too (a press on it, a step of the navigator), emits `repositioned`
    // and the window reads it again.
    bool ReturnTo(const QString &field, std::int64_t key);
    bool Returning() const { return returning_; }

    // --- Fields ------------------------------------------------------------------------------

    // Names are matched without regard to case. The value of a field of the current row; Null
    // when the list is empty. A field the statement does not return raises db::Error (NotFound).
    db::Value Field(const QString &name) const;
    db::Value Value(int row, const QString &name) const;
    bool HasField(const QString &name) const;
    QStringList FieldNames() const { return fields_; }

    // --- Grid --------------------------------------------------------------------------------

    void SetColumns(std::vector<GridColumn> columns);
    const std::vector<GridColumn> &Columns() const { return columns_; }
    // The background of a row when the grid paints it; no colour keeps the grid's own.
    void SetRowColour(std::function<std::optional<QColor>(int row)> colour);

    // Cells the grid may edit: the hook takes the row, the grid column and the typed value and
    // writes it where it belongs; it may rewrite the value, which the list then keeps as the
    // column's field. A value it refuses (false) leaves the cell as it was. Without a hook the
    // grid is read-only.
    using CellEdit = std::function<bool(int row, int column, QVariant &value)>;
    void SetCellEdit(CellEdit edit);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

signals:
    // The current row changed, or the list was refreshed.
    void repositioned();

private:
    // Holds `read` as the rows of the statement, on its first row.
    void Show(Rows read);
    int FieldIndex(const QString &name) const;
    void SetCurrent(int row);

    db::Database &database_;
    QString recordSource_;
    QString shownSource_; // the statement of the rows held
    QStringList fields_;
    std::vector<std::vector<db::Value>> rows_;
    int current_ = -1;
    bool returning_ = false;
    bool unshown_ = false; // the window could not show the current row
    std::vector<GridColumn> columns_;
    std::function<std::optional<QColor>(int row)> rowColour_;
    CellEdit cellEdit_;
};

// Shows a record list in a grid: columns, captions and hidden columns from the list; the grid's
// current row follows the list's, and choosing a row in the grid moves the list. A row chosen
// that the list did not keep (its window could not read it) leaves the grid on the list's row;
// a press on the list's row that its window shows none of reads it again.
void ShowRecordList(QTableView &grid, RecordList &list);

// A press on the list's row in `view`, a further view of the list (the grid's frozen columns),
// reads it again as a press on the grid does when its window shows none of it.
void ReadAgainOnPress(QAbstractItemView &view, RecordList &list);

} // namespace shell
