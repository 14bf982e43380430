#pragma once

#include "pay/engine/pay_state.h"

#include <QString>

// The amount of one earnings line of a bonus or allowance pay, from the code's earnings in the
// reference period (Earlier, not 0) or from the month's amount of its rule reduced to the part of
// the period worked. The period's days, hours and counted pays are in the state.
//
// The days of the pay (PayIkaDays) belong to the pay, not to a line: SetBonusPayDays works them
// out from the period alone, as the term gives them to the base salary "S01", and every line is
// paid for those days, whatever order the codes come in.
namespace pay {

// Sets PayIkaDays for a pay of the term: 13 and 40 Easter, 14 and 41 Christmas, 15 leave
// allowance (capped by CapBonusDays), 16, 33 and 34 the twelve-month terms (the same); any other
// term leaves them alone.
void SetBonusPayDays(PayEngine &engine, int PayTermId);

// Row is the preparation's earnings row of Code; PayRun: the pay belongs to a stored contract.
// Each reads PayIkaDays as SetBonusPayDays left it.
double ComputeEasterBonus(PayEngine &engine, double Earlier, int PayTermId, const QString &Code,
                          const ContractPayInRow &Row, bool PayRun);
double ComputeChristmasBonus(PayEngine &engine, double Earlier, int PayTermId, const QString &Code,
                             const ContractPayInRow &Row, bool PayRun);
double ComputeLeaveAllowance(PayEngine &engine, double Earlier, int PayTermId, const QString &Code,
                             const ContractPayInRow &Row, bool PayRun);
double ComputeTwelveMonthBonus(PayEngine &engine, double Earlier, int PayTermId,
                               const QString &Code, const ContractPayInRow &Row, bool PayRun);

} // namespace pay
