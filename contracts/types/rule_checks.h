#pragma once

// The checks a tab of the contract-type window passes before its save writes anything: the name
// and the closing and new rows of the ceilings history (tab 0), the row of a deduction (tab 1)
// and of an earnings item with its formula (tab 2).

#include "pay/engine/pay_state.h"

#include <QString>
#include <optional>

class QComboBox;

namespace shell {
class ArrayGridModel;
}

namespace contracts {

struct RuleChecksInput {
    int tab = 0; // 0 general data, 1 deductions, 2 earnings
    bool newItem = false;
    bool inPlace = false;
    // Tab 0: the name box.
    QString relationName;
    // The tab's history array: its last row is the one saved, the row before it the one a new
    // validity closes.
    const shell::ArrayGridModel *rows = nullptr;
    // Tab 2: the formula box and the codes a formula may name.
    bool parserTicked = false;
    QString parserText;
    pay::FormulaCodeList codes;
};

// Where the user corrects what a check refused.
enum class RuleFocus { Name, CeilingsGrid, PayOutGrid, PayInGrid, Formula };

struct RuleCheckFailure {
    QString message;
    RuleFocus focus = RuleFocus::Name;
    // The 0-based character of the formula at fault, -1 for none.
    int selectStart = -1;
};

// The first check the tab fails, or nothing when it passes (any tab but 0, 1 and 2 passes).
std::optional<RuleCheckFailure> CheckRelationRules(const RuleChecksInput &input);

// The earnings codes of the formula box, as the formula language's check reads them.
pay::FormulaCodeList FormulaCodesOf(const QComboBox &codes);

} // namespace contracts
