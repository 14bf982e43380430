#pragma once

#include "contracts/types/history_grid_rules.h"

#include <QPointer>
#include <functional>

class QLabel;
class QWidget;
class QPushButton;
class QTableView;

namespace contracts {

// A tab of the contract-type window as its grid rules see it: the instruction and error lines,
// the Save button and the history grid. `blink` starts the window's blink of the error line.
class TabLines : public RuleTabHost {
public:
    TabLines(QLabel *instruction, QLabel *error, QPushButton *save, QTableView *grid,
             std::function<void()> blink);

    void Instruct(const QString &text) override;
    void ShowError(const QString &text, bool blink) override;
    void EnableSave(bool enabled) override;
    void GoToRow(int row, int cell) override;
    QDate Today() const override;
    void ShowFormulaBox(bool shown) override;
    void FocusAmount() override;

    // The earnings tab's formula box and its amount input.
    void SetFormulaBox(QWidget *box, QWidget *amount);

private:
    QPointer<QLabel> instruction_;
    QPointer<QLabel> error_;
    QPointer<QPushButton> save_;
    QPointer<QTableView> grid_;
    QPointer<QWidget> formulaBox_;
    QPointer<QWidget> amount_;
    std::function<void()> blink_;
};

} // namespace contracts
