/*
 * Lays a second table view over the leftmost columns of a grid so that they stay put while the
 * grid scrolls sideways. The constructor builds that view on the grid's model and selection model.
 * From then on, signals and an event filter keep the two matched. Width changes of the frozen
 * columns and height changes of any row are copied over. The two vertical scroll bars drive each
 * other, and model resets or inserted columns run Follow again. Follow copies column visibility
 * and sizes, then calls Place, which sizes and positions the overlay from the grid's current
 * geometry.
 */
#include "shell/controls/frozen_columns.h"

#include "shell/controls/record_list.h"

#include <QAbstractItemModel>
#include <QEvent>
#include <QHeaderView>
#include <QPointer>
#include <QScrollBar>
#include <QTableView>

namespace shell {

namespace {

// Lives as a child of the grid, so it and its connections go when the grid is destroyed; the
// overlay view it creates is a child of the grid too.
class FrozenColumns : public QObject {
public:
    FrozenColumns(QTableView &grid, int count)
        : QObject(&grid), grid_(grid), frozen_(new QTableView(&grid)), count_(count)
    {
        frozen_->setObjectName(grid.objectName() + QStringLiteral("Frozen"));
        frozen_->setModel(grid.model());
        // Sharing the selection model makes a row selected in either view show as selected in
        // both.
        frozen_->setSelectionModel(grid.selectionModel());
        frozen_->setSelectionBehavior(grid.selectionBehavior());
        frozen_->setSelectionMode(grid.selectionMode());
        frozen_->setEditTriggers(grid.editTriggers());
        // NoFocus keeps keyboard focus and the current cell in the grid.
        frozen_->setFocusPolicy(Qt::NoFocus);
        frozen_->verticalHeader()->hide();
        frozen_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        frozen_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        frozen_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        frozen_->setStyleSheet(QStringLiteral("QTableView { border: none; }"));
        // Both views scroll by pixels so that a scroll bar value means the same offset in each,
        // and copied values keep the rows aligned.
        grid.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        frozen_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        // The grid's viewport goes under the overlay, so the frozen columns are painted over the
        // grid's own copies of them.
        grid.viewport()->stackUnder(frozen_);

        connect(grid.horizontalHeader(), &QHeaderView::sectionResized, this,
                [this](int column, int, int width) {
                    // Only the frozen columns' widths matter; resizing one of them changes the
                    // overlay's width, so the overlay is placed again.
                    if (column < count_) {
                        frozen_->setColumnWidth(column, width);
                        Place();
                    }
                });
        connect(grid.verticalHeader(), &QHeaderView::sectionResized, this,
                [this](int row, int, int height) { frozen_->setRowHeight(row, height); });
        // The two vertical scroll bars copy each other's value; setValue with an unchanged value
        // emits nothing, so the pair settles after one round.
        connect(frozen_->verticalScrollBar(), &QAbstractSlider::valueChanged,
                grid.verticalScrollBar(), &QAbstractSlider::setValue);
        connect(grid.verticalScrollBar(), &QAbstractSlider::valueChanged,
                frozen_->verticalScrollBar(), &QAbstractSlider::setValue);
        if (QAbstractItemModel *model = grid.model()) {
            // Queued, so Follow runs after the reset has been handled by the grid and by direct
            // listeners such as the column hiding of ShowRecordList, and reads the visibility they
            // set.
            connect(model, &QAbstractItemModel::modelReset, this, &FrozenColumns::Follow,
                    Qt::QueuedConnection);
            connect(model, &QAbstractItemModel::columnsInserted, this, &FrozenColumns::Follow);
        }
        // Resizes, shows and layout requests of the grid move the overlay (see eventFilter).
        grid.installEventFilter(this);
        // A press on the frozen columns is a press on the grid's row.
        if (auto *list = qobject_cast<RecordList *>(grid.model()))
            ReadAgainOnPress(*frozen_, *list);
        // Matches the grid once now, which needs the grid to have its model already.
        Follow();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == &grid_ &&
            (event->type() == QEvent::Resize || event->type() == QEvent::Show ||
             event->type() == QEvent::LayoutRequest))
            Place();
        // The event is passed on unchanged, so the grid still handles it.
        return QObject::eventFilter(watched, event);
    }

private:
    // Columns, widths and heights as the grid has them.
    void Follow()
    {
        const int columns = grid_.model() ? grid_.model()->columnCount() : 0;
        for (int c = 0; c < columns; ++c) {
            // Every column past the first count_ is hidden in the overlay, as is any column the
            // grid hides.
            frozen_->setColumnHidden(c, c >= count_ || grid_.isColumnHidden(c));
            if (c < count_)
                frozen_->setColumnWidth(c, grid_.columnWidth(c));
        }
        frozen_->verticalHeader()->setDefaultSectionSize(
            grid_.verticalHeader()->defaultSectionSize());
        frozen_->horizontalHeader()->setFixedHeight(grid_.horizontalHeader()->height());
        Place();
    }

    void Place()
    {
        int width = 0;
        const int columns = grid_.model() ? grid_.model()->columnCount() : 0;
        for (int c = 0; c < count_ && c < columns; ++c)
            if (!grid_.isColumnHidden(c))
                width += grid_.columnWidth(c);
        // The overlay starts just inside the grid's frame and after the row header, if shown. Its
        // width is that of the visible frozen columns: frame 1, header 30 and frozen widths 80 and
        // 60 give x 31 and width 140.
        const int left =
            grid_.frameWidth() +
            (grid_.verticalHeader()->isVisible() ? grid_.verticalHeader()->width() : 0);
        frozen_->horizontalHeader()->setFixedHeight(grid_.horizontalHeader()->height());
        // Tall enough for the column header plus the grid's viewport.
        frozen_->setGeometry(left, grid_.frameWidth(), width,
                             grid_.viewport()->height() + grid_.horizontalHeader()->height());
        // A width of zero (count_ 0, or every frozen column hidden) hides the overlay.
        frozen_->setVisible(width > 0);
        // The scroll offset is copied again, since the overlay's scroll range may have changed
        // with its new height.
        frozen_->verticalScrollBar()->setValue(grid_.verticalScrollBar()->value());
    }

public:
    QTableView *Frozen() const { return frozen_; }

private:
    QTableView &grid_;
    QTableView *frozen_;
    int count_;
};

} // namespace

QTableView *FreezeColumns(QTableView &grid, int count)
{
    // The helper is owned by the grid as its QObject parent; only the overlay view is handed back.
    return (new FrozenColumns(grid, count))->Frozen();
}

} // namespace shell
