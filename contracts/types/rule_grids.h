#pragma once

// The typing rules of the earnings and deduction history grids, of the earnings' deduction
// links, and the ticks of the pay-term grids. Like the ceilings' rules (history_grid_rules.h)
// they hang on the arrays' hooks and speak to their tab through a RuleTabHost.

#include "contracts/types/history_grid_rules.h"
#include "platform/db/database.h"

#include <cstdint>
#include <functional>

namespace shell {
class RecordList;
}

namespace contracts {

// The edit a rule tab is in.
enum class RuleEdit {
    NewItem,     // one empty row
    InPlace,     // the selected row alone
    NewValidity, // the item's rows, the newest of which closes, then an empty row
};

// What the rules read of the window beside their array.
struct RuleGridContext {
    db::Database *database = nullptr;
    // The tab's list of rules as it shows them (expired ones only when all are asked).
    const shell::RecordList *list = nullptr;
    std::function<RuleEdit()> edit;
    // The id of the row selected when the change began.
    std::function<std::int64_t()> changedRowId;
    // The window's highest order number of the list, found when an item or a number is typed.
    std::int16_t *maxOrderNo = nullptr;
};

// The shared steps of the two rule grids.
class RuleGridRules {
public:
    RuleGridRules(shell::ArrayGridModel &array, RuleTabHost &host, RuleGridContext context);
    virtual ~RuleGridRules() = default;

    // Installs the rules on the array's hooks.
    virtual void Wire();

    virtual bool BeforeEdit(int row, int cell) = 0;
    virtual shell::ArrayGridModel::Take BeforeTake(int row, int cell, QVariant &value,
                                                   const QVariant &old) = 0;
    virtual void AfterTake(int row, int cell) = 0;

protected:
    int LastRow() const { return array_.RowCount() - 1; }
    db::Value At(int cell, int row) const;
    // What a cell shows: a value list's text for its value.
    QString ShownText(int cell, int row) const;
    QString ShownText(int cell, const QVariant &value) const;
    // The highest order number the list shows; the one known before when it shows none.
    int HighestListedOrder();
    // A listed row has this description.
    bool Listed(const QString &description) const;
    // The stored order number of the row being changed.
    int StoredOrder() const;
    bool Refuse(const QString &text);
    // The date is today or before.
    bool NotLaterThanToday(const QDate &date) const;
    // In a new validity, the rows above the new one: only the closing row's end may be typed.
    bool ClosingRowEdit(int row, int cell, int toCell);
    // A start date typed in place: a date before the row's end.
    shell::ArrayGridModel::Take TakeStartInPlace(int row, QVariant &value, int toCell,
                                                 int expiredCell);
    // A typed end date: refused when it is no date or not after the start, otherwise taken with
    // the row's expiry mark.
    shell::ArrayGridModel::Take TakeEndDate(int row, QVariant &value, int fromCell, int expiredCell,
                                            const QString &notAfterStart);

    shell::ArrayGridModel &array_;
    RuleTabHost &host_;
    RuleGridContext context_;
};

// The earnings history: cells id, code, item, order, from, to, expired.
class PayInGridRules : public RuleGridRules {
public:
    using RuleGridRules::RuleGridRules;
    bool BeforeEdit(int row, int cell) override;
    shell::ArrayGridModel::Take BeforeTake(int row, int cell, QVariant &value,
                                           const QVariant &old) override;
    void AfterTake(int row, int cell) override;

private:
    shell::ArrayGridModel::Take InPlace(int row, int cell, QVariant &value);
    shell::ArrayGridModel::Take NewItem(int row, int cell, QVariant &value);
};

// The deduction history: cells id, kind, order, employer %, employee %, lump sum, from, to,
// expired, notional salary, three declaration codes and the declaration line.
class PayOutGridRules : public RuleGridRules {
public:
    using RuleGridRules::RuleGridRules;
    // Also shows the lump sum of a "ΕΛΙΓΕ" row as the rate it is.
    void Wire() override;
    bool BeforeEdit(int row, int cell) override;
    shell::ArrayGridModel::Take BeforeTake(int row, int cell, QVariant &value,
                                           const QVariant &old) override;
    void AfterTake(int row, int cell) override;

private:
    shell::ArrayGridModel::Take InPlace(int row, int cell, QVariant &value);
    shell::ArrayGridModel::Take NewItem(int row, int cell, QVariant &value);
    shell::ArrayGridModel::Take NewValidity(int row, int cell, QVariant &value);
    // Percentages, lump sum and notional salary of `row`: a number, 0 for nothing or below 0; a
    // percentage at most 99.99.
    shell::ArrayGridModel::Take Amount(int row, int cell, QVariant &value, bool refuseTooHigh);
    // The lump sum of the row is the percentage of "ΕΛΙΓΕ".
    bool LumpSumIsRateAt(int row) const;
    shell::ArrayGridModel::Take OrderNumber(QVariant &value, int bound, bool inPlace);
};

// The deduction links of an earnings row: in a change in place a deduction that a stored pay took
// from the row cannot be unticked. `payInRowId` gives the earnings row of the history grid.
void WireLinkRules(shell::ArrayGridModel &links, RuleTabHost &host, RuleGridContext context,
                   std::function<std::int64_t()> payInRowId);

// A ticked or cleared pay term (or link) opens the tab's Save at once.
void WireTickSave(shell::ArrayGridModel &ticks, RuleTabHost &host);

} // namespace contracts
