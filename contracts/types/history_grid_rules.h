#pragma once

// The typing rules of the contract-type window's history grids. Each rule set hangs on an array
// grid's hooks (before an edit, before a typed value is taken, after it was taken) and tells its
// tab what to show through a RuleTabHost, so that the rules run the same in the window and in a
// test without one.

#include "shell/controls/array_grid.h"

#include <QDate>
#include <QString>
#include <optional>

namespace contracts {

// What the rules of a grid do to its tab.
class RuleTabHost {
public:
    virtual ~RuleTabHost() = default;
    // The tab's instruction line.
    virtual void Instruct(const QString &text) = 0;
    // The tab's error line; with `blink` it blinks to catch the eye. An empty text clears it.
    virtual void ShowError(const QString &text, bool blink) = 0;
    virtual void EnableSave(bool enabled) = 0;
    // Moves the grid's cursor, once the edit under way is over.
    virtual void GoToRow(int row, int cell) = 0;
    // The computer's date, against which typed dates are judged.
    virtual QDate Today() const = 0;
    // The earnings tab's formula box, shown once an item can be computed, and its amount.
    virtual void ShowFormulaBox(bool shown) { (void)shown; }
    virtual void FocusAmount() {}
};

// The ceilings history while it changes with a new validity: the stored rows, oldest first, then
// one empty row. Only the end date of the newest stored row may be typed; once it is, the empty
// row takes the ceilings that start the day after.
class CeilingsGridRules {
public:
    CeilingsGridRules(shell::ArrayGridModel &array, RuleTabHost &host);

    // Installs the rules on the array's hooks.
    void Wire();

    bool BeforeEdit(int row, int cell);
    shell::ArrayGridModel::Take BeforeTake(int row, int cell, QVariant &value, const QVariant &old);
    void AfterTake(int row, int cell);

    // The day after the newest stored row's end, where the new row starts; nothing while that
    // row has no end.
    static std::optional<QDate> NewRowStart(const shell::ArrayGridModel &array);

private:
    int StoredRows() const { return array_.RowCount() - 1; }

    shell::ArrayGridModel &array_;
    RuleTabHost &host_;
};

// The instruction of a change with a new validity, on every tab.
QString EnterEndDateText();

} // namespace contracts
