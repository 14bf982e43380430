/*
 * Runs one pay end to end. First the preparation runs, with a bonus-routine object placed in the
 * engine only for that call. Then comes the optional coverage-package check, and then the
 * deductions, loan balance and payable amount are written to the engine state. RecomputePay
 * repeats only the deduction and payable-amount steps.
 */
#include "pay/engine/compute_pay.h"

#include "pay/engine/bonus_periods.h"
#include "pay/engine/coverage_package.h"
#include "pay/engine/deductions.h"
#include "pay/engine/pay_totals.h"

namespace pay {

ComputePayResult ComputePay(PayEngine &engine, std::int64_t TeacherRelationId, bool CheckCoverPack)
{
    using Status = ComputePayResult::Status;
    ComputePayResult result;
    BonusTerms bonusTerms;
    // The engine's own bonus routines are saved here and put back right after the preparation, so
    // the local BonusTerms, which ends with this call, does not stay in engine.bonus.
    BonusTermRoutines *const ownBonus = engine.bonus;
    if (!engine.bonus)
        engine.bonus = &bonusTerms;
    result.prepared =
        PreparePay(engine, TeacherRelationId, engine.context.TwoWeekTimetable, true, 0, 0, 0);
    engine.bonus = ownBonus;
    if (!result.prepared.ok()) {
        result.status = Status::NotPrepared;
        return result;
    }
    if (CheckCoverPack &&
        !CheckCoverPackage(engine, engine.state.PayCoverPackCode, result.message)) {
        result.status = Status::CoverPackageRefused;
        return result;
    }
    ComputeDeductions(engine);
    engine.state.PayLoanAmnt = LoanBalance(engine);
    engine.state.PayFinalAmnt = PayableAmount(engine);
    return result;
}

void RecomputePay(PayEngine &engine)
{
    ComputeDeductions(engine);
    engine.state.PayFinalAmnt = PayableAmount(engine);
}

} // namespace pay
