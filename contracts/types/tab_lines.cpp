#include "contracts/types/tab_lines.h"

#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

namespace contracts {

TabLines::TabLines(QLabel *instruction, QLabel *error, QPushButton *save, QTableView *grid,
                   std::function<void()> blink)
    : instruction_(instruction), error_(error), save_(save), grid_(grid), blink_(std::move(blink))
{
}

void TabLines::Instruct(const QString &text)
{
    if (instruction_)
        instruction_->setText(text);
}

void TabLines::ShowError(const QString &text, bool blink)
{
    if (error_)
        error_->setText(text);
    if (blink && blink_)
        blink_();
}

void TabLines::EnableSave(bool enabled)
{
    if (save_)
        save_->setEnabled(enabled);
}

void TabLines::GoToRow(int row, int cell)
{
    // The grid is still closing the editor of the cell just taken: move once it is done.
    QPointer<QTableView> grid = grid_;
    QTimer::singleShot(0, grid, [grid, row, cell] {
        if (grid && grid->model())
            grid->setCurrentIndex(grid->model()->index(row, cell));
    });
}

QDate TabLines::Today() const
{
    return QDate::currentDate();
}

void TabLines::SetFormulaBox(QWidget *box, QWidget *amount)
{
    formulaBox_ = box;
    amount_ = amount;
}

void TabLines::ShowFormulaBox(bool shown)
{
    if (formulaBox_)
        formulaBox_->setVisible(shown);
}

void TabLines::FocusAmount()
{
    // As GoToRow: taking the focus from the editor still being closed would close it twice.
    if (!amount_)
        return;
    QPointer<QWidget> amount = amount_;
    QTimer::singleShot(0, amount, [amount] {
        if (amount)
            amount->setFocus();
    });
}

} // namespace contracts
