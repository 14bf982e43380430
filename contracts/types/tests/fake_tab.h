/*
 * Stands in for a contract-type tab in grid-rule tests: the calls it overrides are kept as public
 * fields holding only their latest value, blinks are counted, and Today is fixed so date rules
 * give the same result every run.
 */
#pragma once

#include "contracts/types/history_grid_rules.h"

#include <optional>

namespace relationstest {

// A tab without a window: what the grid rules showed, the last of each.
class FakeTab : public contracts::RuleTabHost {
public:
    explicit FakeTab(const QDate &today = QDate(2025, 3, 10)) : today_(today) {}

    void Instruct(const QString &text) override { instruction = text; }
    void ShowError(const QString &text, bool blink) override
    {
        error = text;
        blinks += blink ? 1 : 0;
    }
    void EnableSave(bool enabled) override { save = enabled; }
    void GoToRow(int row, int) override { cursorRow = row; }
    QDate Today() const override { return today_; }
    void ShowFormulaBox(bool shown) override { formulaBox = shown; }

    QString instruction;
    QString error;
    int blinks = 0;
    // Stays empty until EnableSave is called, so a test can tell no call from a false one.
    std::optional<bool> save;
    std::optional<bool> formulaBox;
    int cursorRow = -1;

private:
    QDate today_;
};

} // namespace relationstest
