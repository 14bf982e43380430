#pragma once

#include "pay/engine/contributions.h"
#include "pay/engine/pay_state.h"

#include <QDate>
#include <QSet>
#include <QString>
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace pay {

// Values by key, each read the first time it is asked for.
template <typename Key, typename Value> class Memo {
public:
    template <typename Read> const Value &Get(const Key &key, Read &&read)
    {
        auto it = values_.find(key);
        if (it == values_.end())
            it = values_.emplace(key, read()).first;
        return it->second;
    }

private:
    std::map<Key, Value> values_;
};

// The values an earnings rule's amount is made of.
struct PayInRuleValues {
    double valueAmnt = 0;
    QString parser;
    std::int64_t tableId = 0;
};

// The insurance ceilings of a contract type's row, as stored.
struct InsuranceCeilings {
    db::Value MaxAmntIKA;
    db::Value MaxDailyAmntIKA;
    db::Value MaxAmntIKANew;
    db::Value MaxDailyAmntIKANew;
    db::Value ConstIKA;
    db::Value ConstIKAAmnt;
};

enum class CeilingLookup { Found, Duplicate, None };

struct CeilingsFound {
    CeilingLookup lookup = CeilingLookup::None;
    InsuranceCeilings ceilings;
};

// The look-ups of one run over many pays (a month's batch, a report) that depend only on the
// contract type, the pay term, the working date and the code tables: read once per run instead
// of once per pay. The caller makes one for a run and gives it to every PayEngine of the run
// (PayEngine::lookups); it ends with the run, so that an edit made between two runs is always
// seen by the second. What a run writes (pays, day hours) and what belongs to one contract or
// employee is never kept here. Keys hold every input of a look-up, so a kept value is the value
// the look-up would read.
struct RunLookups {
    Memo<std::pair<int, QDate>, int> termMonths;
    Memo<int, double> termPercents;
    Memo<std::pair<std::int64_t, QDate>, CeilingsFound> ceilings;
    Memo<std::int64_t, std::vector<DeductionRule>> deductionRules;
    // The term and working-date part of a rule's validity.
    Memo<std::tuple<std::int64_t, int, QDate>, bool> payOutValid;
    Memo<std::tuple<std::int64_t, int, QDate>, bool> payInValid;
    Memo<std::int64_t, QSet<std::int64_t>> linkedPayIns;
    Memo<std::int64_t, std::optional<PayInRuleValues>> payInRules;
    Memo<QString, QString> payInDescriptions;
    // The same descriptions as a department's total shows them: of the first row, trimmed.
    Memo<QString, QString> payInTotalDescriptions;
    // Salary scale amounts by step, category, scale type and working date.
    Memo<std::tuple<QString, QString, QString, QDate>, double> scaleAmounts;
    // Family allowance amounts of a year: Condition0 to Condition5.
    Memo<int, std::optional<std::array<db::Value, 6>>> familyAllowances;
    // Coverage packages by code and month: the employee's and employer's rates.
    Memo<std::pair<QString, QString>, std::optional<std::pair<db::Value, db::Value>>> coverPackages;
    // The codes and names of the rules that stored lines point to, as the readers of stored
    // pays give them (by RelationsPayIn and RelationsPayOut id).
    Memo<std::int64_t, QString> payInCodeTexts;
    Memo<std::int64_t, QString> deductionCodes;
    Memo<std::int64_t, QString> deductionDescriptions;
    // A contract type's deduction rules: RelationsPayOut id and code, in id order.
    Memo<std::int64_t, std::vector<std::pair<std::int64_t, QString>>> typeDeductionCodes;
    // The insurance codes of a contract type's line (extra line number, contract type).
    Memo<std::pair<int, std::int64_t>, QString> typeInsuranceCodes;
    // A contract type's declaration codes of a line (contract type, extra line number): the
    // line number, activity, speciality and package as stored; none without such a rule.
    Memo<std::pair<std::int64_t, int>, std::optional<std::array<QString, 4>>> typeLineCodes;
    // A contract type's extra declaration line numbers, ascending.
    Memo<std::int64_t, std::vector<int>> typeExtraLines;
};

// The value of `read`, read once per run when the engine works for a run.
template <typename Key, typename Value, typename Read>
Value LookUp(RunLookups *lookups, Memo<Key, Value> RunLookups::*memo,
             const std::type_identity_t<Key> &key, Read &&read)
{
    if (!lookups)
        return read();
    return (lookups->*memo).Get(key, std::forward<Read>(read));
}

} // namespace pay
