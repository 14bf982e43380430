/*
 * Restores the members of PayState that belong to one pay to the values a new pay starts from, so
 * the preparation can fill them again for the next contract. Amounts, days, dates, flags and the
 * deduction totals go back to zero, false, an invalid date or an empty code. A few go to non-zero
 * starting values instead. Members not named here, such as PayOutAmnt, PayTotalAmnt,
 * PayLeaveDates, the line tables, the bonus-period sums and the caller's inputs, keep whatever
 * they hold.
 */
#include "pay/engine/pay_state.h"

namespace pay {

void PayState::ResetPayState()
{
    PayStoredId = 0;
    PaySentToAPD = false;
    PaySentToFMY = false;
    PaySentToBNK = false;
    PayMasterId = 0;
    PayRelationId = 0;
    PayContractTypeId = 0;

    PayRelationStartDate = QDate();
    PayRelationEndDate = QDate();
    PaySubRelation = false;
    PayBasicRelation = false;
    PayRelationType = 0;
    PayWayOfRelation = 0;
    PayFMYBaseOnPrc = false;
    PayExistTimetable = false;
    PayAverageAmnt = 0;
    PayDaysFromTimetable = false;
    // These three start at true, the same as their in-class defaults, so a reset pay matches a
    // freshly built state for them.
    PayHaveFMYDiscount = true;
    PayHaveExtraPRC = true;
    PayIsGetting12Wages = false;
    PayHasRaisedAllowance = false;
    PayHaveMinusPRC = false;
    PayBonusOnCalendarDays = false;
    PayCoverPackCode.clear();
    PayClientSupportAmnt = 0;
    PayDateOfBirth = QDate();
    PayChildren = 0;
    PayChildrenChecked = true;
    PayIsNewInsurance = false;

    PayMaxAmntIKA = 0;
    PayMaxDailyAmntIKA = 0;
    PayConstIKA = false;
    PayConstIKAAmnt = 0;
    PayConstAmnt = 0;

    PayObligationHours = 0;
    PayRealHours = 0;
    PayObligationIKADays = 0;
    PayRealDays = 0;
    // The factors return to 1.0 rather than 0, so applying them before the days and hours are read
    // leaves an amount unchanged.
    PayHoursFactor = 1.0;
    PayDaysFactor = 1.0;
    PayWeeklyHours = 0;
    PayIkaDays = 0;
    PayRemovedIkaDays = 0;
    PayCalendarDays = 0;

    PayTotalBaseAmnt = 0;
    PayDayAmnt = 0;
    PayMinusCleanAmnt = 0;
    PayCleanAmnt = 0;
    PayFMYAmnt = 0;
    PayEEAAmnt = 0;
    PayFMYPrc = 0;
    PayLoanAmnt = 0;
    PayMinusIKA = 0;
    PayIsNotPayed = false;
    PayRemoveIkaDays = false;
    PayIsPregnancy = false;
    PaySuspendFrom = QDate();
    PaySuspendTo = QDate();
    PayWTOTypeId = 0;

    PayDeductionRow = 0;
    PayInsurableAmnt = 0;
    PayEmployerAmnt = 0;
    PayEmployeeAmnt = 0;

    PayFinalAmnt = 0;
    // With the flag cleared, the next deduction totals of term 32 take PayCleanAmnt as the new
    // kept amount instead of comparing it with an earlier result.
    PayCleanBaseKept = false;
    PayCleanBaseAmnt = 0;
    PayCleanResultAmnt = 0;
    // Dropping the written month makes the next reading of any month sum its stored rows, not day
    // lines left by an earlier pay.
    PayWrittenMonth.reset();
}

} // namespace pay
