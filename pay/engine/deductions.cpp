/*
 * Builds the deduction lines of one pay computation from the deduction rules of the contract's
 * type, and derives from them the levy, the withheld tax and the net. ComputeDeductions runs one
 * DeductionStep over the engine's PayState. Rows are laid out in a fixed order: contributions from
 * row 0, then the surcharge on the stamp-duty line, a row reserved for ΕΛΙΓΕ, then the levy lines
 * and the tax lines. The employee total is then summed up to the last row before the levies. After
 * that the levy and the tax are computed and written back into their rows, the net is taken, and
 * ΕΛΙΓΕ is computed on that net and taken off it.
 */
#include "pay/engine/deductions.h"
#include "pay/engine/engine_values.h"

#include "common/money.h"
#include "pay/engine/contributions.h"
#include "pay/engine/pay_terms.h"
#include "pay/engine/pay_totals.h"
#include "pay/engine/run_lookups.h"
#include "pay/engine/stored_pay_readers.h"

#include <QSet>
#include <algorithm>
#include <initializer_list>

namespace pay {

using namespace pay::terms;

namespace {

const QString kSurchargeCode = QStringLiteral("F26");
const QString kStampDuty = QStringLiteral("Χαρτόσημο");

bool HasCode(const DeductionRule &rule, const QString &code)
{
    // Codes match without regard to case, so a rule coded "f26" counts as the surcharge too.
    return rule.Code.compare(code, Qt::CaseInsensitive) == 0;
}

// The rules of one role, in order; withOpenOnly leaves out expired rows.
std::vector<const DeductionRule *> RulesWithCode(const std::vector<DeductionRule> &rules,
                                                 const QString &code, bool withOpenOnly)
{
    // Keeps the order of rules, so front() is the first matching rule. The pointers point into
    // rules and stay good only while that vector is unchanged.
    std::vector<const DeductionRule *> result;
    for (const DeductionRule &rule : rules) {
        if (HasCode(rule, code) && !(withOpenOnly && rule.Expired))
            result.push_back(&rule);
    }
    return result;
}

bool IsContribution(const DeductionRule &rule)
{
    // A contribution is any rule whose code is none of the tax, ΕΛΙΓΕ, levy and surcharge codes.
    return !HasCode(rule, kTaxCode) && !HasCode(rule, kEligeCode) && !HasCode(rule, kLevyCode) &&
           !HasCode(rule, kSurchargeCode);
}

// The sum of the earnings lines that are (or, with linked false, are not) taken by the rule.
double GridLinesSum(PayEngine &engine, std::int64_t relationsPayOutId, bool linked)
{
    const PayState &state = engine.state;
    const QSet<std::int64_t> ids =
        PayInsOfDeductionRule(engine.db, relationsPayOutId, engine.lookups);
    // Rows past kPayInGridRows - 1 are never read. A negative PayInLastRow reads no row and gives
    // 0.
    const int last = std::min(state.PayInLastRow, kPayInGridRows - 1);
    double sum = 0;
    for (int row = 0; row <= last; ++row) {
        const PayInGridLine &line = state.PayInGridLines[std::size_t(row)];
        // Comparing membership with linked picks one side: true sums the lines the rule takes,
        // false sums all the others.
        if (ids.contains(line.RelationsPayInId) == linked)
            sum = ComputeDouble(sum, kPlus, line.Amount);
    }
    return sum;
}

void SetDailyAmount(PayState &state, int term)
{
    // A tax settlement clears the day amount, the insured days and the weekly hours.
    if (term == kTaxSettlement) {
        state.PayDayAmnt = 0;
        state.PayIkaDays = 0;
        state.PayWeeklyHours = 0;
        return;
    }
    // Terms after kUntakenLeave, except the listed ones, leave the day amount as the state already
    // holds it.
    if (term > kUntakenLeave &&
        !IsOneOf(term, {kSickPay, kUntakenLeaveInsured, kLeaveTaken, kArrearsPaid, kSuspension}))
        return;
    // With no insured days the division is skipped and the day amount is 0.
    if (state.PayIkaDays == 0) {
        state.PayDayAmnt = 0;
        return;
    }
    // For example, a base of 1200 over 25 days gives 48. A base of 20 over 25 days gives 0.8,
    // which the next line drops to 0.
    state.PayDayAmnt = ComputeDouble(state.PayTotalBaseAmnt, kDivide, state.PayIkaDays);
    if (state.PayDayAmnt < 1.0)
        state.PayDayAmnt = 0;
}

// Reads the type's rules once at construction. rowCodes_ keeps the upper-cased code written in
// each row, so that levy and tax amounts found later can be put back into their rows.
class DeductionStep {
public:
    explicit DeductionStep(PayEngine &engine)
        : engine_(engine), state_(engine.state), term_(engine.context.CurrentPayTermId),
          rules_(DeductionRulesOfType(engine, engine.state.PayContractTypeId))
    {
    }

    void Run();

private:
    bool Valid(const DeductionRule &rule)
    {
        return IsDeductionValidForTerm(engine_, rule.id, term_, rule.Code);
    }
    void Store(const DeductionRule &rule, double employer, double employee, double extra)
    {
        // Writes at the current PayDeductionRow without moving it. A caller advances the row only
        // when the line is to keep its place.
        StoreDeductionLine(state_.DeductionLineTable, rule, employer, employee,
                           state_.PayDeductionRow, extra);
        rowCodes_[std::size_t(state_.PayDeductionRow)] = rule.Code.toUpper();
    }
    void Contributions();
    void Surcharge();
    void ReserveElige();
    void LevyLines();
    void TaxLines();
    void SetRowsOfCode(const QString &code, double employeeAmnt);
    double EmployeeAmntOfCode(const QString &code) const;
    void Elige();

    PayEngine &engine_;
    PayState &state_;
    const int term_;
    const std::vector<DeductionRule> rules_;
    std::array<QString, kDeductionLines> rowCodes_{};
    bool eligeReserved_ = false;
    // eligeRow_ and firstLevyRow_ mean something only while their flag is set.
    int eligeRow_ = 0;
    bool hasLevy_ = false;
    int firstLevyRow_ = 0;
    bool hasTax_ = false;
};

void DeductionStep::Contributions()
{
    // Numbering restarts at 0. Each valid contribution rule takes one row, and an invalid one
    // takes none.
    state_.PayDeductionRow = 0;
    for (const DeductionRule &rule : rules_) {
        if (!IsContribution(rule))
            continue;
        if (Valid(rule)) {
            state_.PayInsurableAmnt = GridLinesSum(engine_, rule.id, true);
            state_.PayEmployerAmnt = 0;
            state_.PayEmployeeAmnt = 0;
            double extra = 0;
            // Only a positive insurable sum is computed. Otherwise the line is stored with both
            // amounts 0.
            if (state_.PayInsurableAmnt > 0)
                ComputeInsuranceBase(engine_, term_, rule, state_.PayInsurableAmnt,
                                     state_.PayEmployerAmnt, state_.PayEmployeeAmnt, extra);
            Store(rule, state_.PayEmployerAmnt, state_.PayEmployeeAmnt, 0);
            ++state_.PayDeductionRow;
        }
        // Cleared after every rule, valid or not, so no insurable base carries into the next rule
        // or into later steps.
        state_.PayInsurableAmnt = 0;
    }
}

// The surcharge on the stamp-duty line, computed on that line's employee amount.
void DeductionStep::Surcharge()
{
    // Only the first open surcharge rule is used. It is applied only to the first stamp-duty row
    // among those already written; without such a row nothing is added.
    const auto surcharges = RulesWithCode(rules_, kSurchargeCode, true);
    if (surcharges.empty() || !Valid(*surcharges.front()))
        return;
    for (int row = 0; row < state_.PayDeductionRow; ++row) {
        const DeductionLine &line = state_.DeductionLineTable[std::size_t(row)];
        if (line.Description != kStampDuty)
            continue;
        state_.PayEmployerAmnt = 0;
        state_.PayEmployeeAmnt = 0;
        double base = line.EmployeeAmnt;
        double extra = 0;
        if (base > 0)
            ComputeInsuranceBase(engine_, term_, *surcharges.front(), base, state_.PayEmployerAmnt,
                                 state_.PayEmployeeAmnt, extra);
        Store(*surcharges.front(), state_.PayEmployerAmnt, state_.PayEmployeeAmnt, 0);
        ++state_.PayDeductionRow;
        return;
    }
}

void DeductionStep::ReserveElige()
{
    const auto elige = RulesWithCode(rules_, kEligeCode, true);
    if (elige.empty() || !Valid(*elige.front()))
        return;
    // The row is held empty now and filled by Elige once the net is known; the levy rows follow
    // it.
    eligeRow_ = state_.PayDeductionRow++;
    eligeReserved_ = true;
}

void DeductionStep::LevyLines()
{
    for (const DeductionRule *rule : RulesWithCode(rules_, kLevyCode, true)) {
        if (!Valid(*rule)) {
            // A zero line the next line written takes over.
            Store(*rule, 0, 0, 0);
            continue;
        }
        state_.PayEmployerAmnt = 0;
        state_.PayEmployeeAmnt = 0;
        // Outside a tax settlement the employee amount stays 0 here. Run writes the computed levy
        // into the row later.
        if (term_ == kTaxSettlement)
            state_.PayEmployeeAmnt = YearEndTaxDifference(engine_, kLevyCode).value_or(0);
        Store(*rule, state_.PayEmployerAmnt, state_.PayEmployeeAmnt, 0);
        if (!hasLevy_)
            firstLevyRow_ = state_.PayDeductionRow;
        ++state_.PayDeductionRow;
        hasLevy_ = true;
    }
}

void DeductionStep::TaxLines()
{
    state_.PayMinusCleanAmnt = 0;
    // The tax lines are stored at PayDeductionRow, which is never advanced here, so each tax rule,
    // valid or not, writes the same row just past the other lines.
    for (const DeductionRule *rule : RulesWithCode(rules_, kTaxCode, true)) {
        if (!Valid(*rule)) {
            Store(*rule, 0, 0, 0);
            continue;
        }
        // Sums, over the valid tax rules, the earnings lines each rule does not take.
        state_.PayMinusCleanAmnt =
            ComputeDouble(state_.PayMinusCleanAmnt, kPlus, GridLinesSum(engine_, rule->id, false));
        state_.PayEmployerAmnt = 0;
        state_.PayEmployeeAmnt = 0;
        if (term_ == kTaxSettlement) {
            // The year's flat rate is the rule's, whatever an earlier computation left.
            state_.PayFMYPrc = rule->ClientPRC;
            state_.PayEmployeeAmnt = YearEndTaxDifference(engine_, kTaxCode).value_or(0);
        }
        Store(*rule, state_.PayEmployerAmnt, state_.PayEmployeeAmnt, 0);
        hasTax_ = true;
    }
    // For pregnancy the amount in PayMinusIKA is added to that sum.
    if (state_.PayIsPregnancy)
        state_.PayMinusCleanAmnt =
            ComputeDouble(state_.PayMinusCleanAmnt, kPlus, state_.PayMinusIKA);
}

void DeductionStep::SetRowsOfCode(const QString &code, double employeeAmnt)
{
    // The bound includes PayDeductionRow because the tax row sits at that index. The
    // kDeductionLines test keeps the index inside the array.
    for (int row = 0; row <= state_.PayDeductionRow && row < kDeductionLines; ++row) {
        if (rowCodes_[std::size_t(row)] == code)
            state_.DeductionLineTable[std::size_t(row)].EmployeeAmnt = employeeAmnt;
    }
}

double DeductionStep::EmployeeAmntOfCode(const QString &code) const
{
    // Gives the first matching row's employee amount, or 0 when no row has the code.
    for (int row = 0; row <= state_.PayDeductionRow && row < kDeductionLines; ++row) {
        if (rowCodes_[std::size_t(row)] == code)
            return state_.DeductionLineTable[std::size_t(row)].EmployeeAmnt;
    }
    return 0;
}

// The ΕΛΙΓΕ contribution on the net, in the row reserved for it, and the net less it.
void DeductionStep::Elige()
{
    if (eligeReserved_) {
        // Only the reserved row is written. Each valid open ΕΛΙΓΕ rule writes that same row, so
        // the last one wins.
        for (const DeductionRule *rule : RulesWithCode(rules_, kEligeCode, true)) {
            if (!Valid(*rule))
                continue;
            state_.PayEmployerAmnt = 0;
            state_.PayEmployeeAmnt = 0;
            double extra = 0;
            if (state_.PayTotalAmnt > 0) {
                double base = state_.PayTotalAmnt;
                ComputeInsuranceBase(engine_, term_, *rule, base, state_.PayEmployerAmnt,
                                     state_.PayEmployeeAmnt, extra);
            }
            StoreDeductionLine(state_.DeductionLineTable, *rule, state_.PayEmployerAmnt,
                               state_.PayEmployeeAmnt, eligeRow_, extra);
            state_.PayInsurableAmnt = 0;
        }
    }
    // The reserved row comes before the levy rows, so it lies within PayDeductionLastRow. Both the
    // employee amount and the extra amount are taken off the net.
    for (int row = 0; row <= state_.PayDeductionLastRow; ++row) {
        const DeductionLine &line = state_.DeductionLineTable[std::size_t(row)];
        if (line.Description != kElige)
            continue;
        state_.PayTotalAmnt = ComputeDouble(state_.PayTotalAmnt, kMinus, line.EmployeeAmnt);
        state_.PayTotalAmnt = ComputeDouble(state_.PayTotalAmnt, kMinus, line.ExtraAmnt);
    }
}

void DeductionStep::Run()
{
    state_.DeductionLineTable = {};
    state_.PayConstAmnt = 0;
    state_.PayEmployerAmnt = 0;
    state_.PayEmployeeAmnt = 0;
    state_.Indicators.lbPayConstAmntVisible = false;

    SetDailyAmount(state_, term_);
    Contributions();
    Surcharge();
    ReserveElige();
    state_.Indicators.lblNotEligeVisible = eligeReserved_;
    LevyLines();
    TaxLines();

    // Takes the rate from the row at PayDeductionRow, where the tax lines were written. Without a
    // tax line the rate is 0.
    state_.PayFMYPrc =
        hasTax_ ? state_.DeductionLineTable[std::size_t(state_.PayDeductionRow)].ClientPRC : 0;
    state_.Indicators.lbEEAAmntVisible = hasLevy_;
    // The levy and tax lines follow the last line that counts towards the employee's total.
    state_.PayDeductionLastRow = (hasLevy_ ? firstLevyRow_ : state_.PayDeductionRow) - 1;
    SumEmployeeDeductions(engine_);

    // The levy before the tax, both on the same taxable amount.
    if (hasLevy_) {
        // A settlement keeps the year-end difference already stored in the levy row. Other terms
        // compute the levy and write it into every levy row.
        if (term_ == kTaxSettlement) {
            state_.PayEEAAmnt = EmployeeAmntOfCode(kLevyCode);
        } else {
            state_.PayEEAAmnt = ComputeSolidarityLevy(engine_);
            SetRowsOfCode(kLevyCode, state_.PayEEAAmnt);
        }
    }
    if (hasTax_) {
        if (term_ == kTaxSettlement) {
            state_.PayFMYAmnt = EmployeeAmntOfCode(kTaxCode);
        } else {
            state_.PayFMYAmnt = ComputeWithheldTax(engine_);
            SetRowsOfCode(kTaxCode, state_.PayFMYAmnt);
        }
    }
    // The net is taken after the levy and the tax are in place, and Elige then computes on it and
    // reduces it.
    state_.PayTotalAmnt = NetAmount(engine_);
    Elige();
}

} // namespace

void ComputeDeductions(PayEngine &engine)
{
    DeductionStep(engine).Run();
}

} // namespace pay
