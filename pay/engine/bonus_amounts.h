#pragma once

#include "pay/engine/pay_state.h"

#include <QString>

// The amount of one earnings line of a bonus or allowance pay, from the code's earnings in the
// reference period (Earlier, not 0) or from the month's amount of its rule reduced to the part of
// the period worked. The period's days, hours and counted pays are in the state.
//
// Each code is paid for the days the term gives that code (a daily-paid "S01" of a full Easter
// period 15 days, any other code of it the period's days / 8). The days of the pay (PayIkaDays)
// are fixed once, as the term gives them to "S01". Neither depends on the order of the lines.
namespace pay {

// Sets PayIkaDays for a pay of the term: 13 and 40 Easter, 14 and 41 Christmas, 15 leave
// allowance (capped by CapBonusDays), 16, 33 and 34 the twelve-month terms (the same); any other
// term leaves them alone.
void SetBonusPayDays(PayEngine &engine, int PayTermId);

// The days the term pays the line of Code for; the pay's days (PayIkaDays) where the term gives
// the code none of its own.
double BonusLineDays(PayEngine &engine, int PayTermId, const QString &Code,
                     const ContractPayInRow &Row);

// Row is the preparation's earnings row of Code; PayRun: the pay belongs to a stored contract.
// Each pays the line for BonusLineDays and leaves PayIkaDays as SetBonusPayDays left it.
double ComputeEasterBonus(PayEngine &engine, double Earlier, int PayTermId, const QString &Code,
                          const ContractPayInRow &Row, bool PayRun);
double ComputeChristmasBonus(PayEngine &engine, double Earlier, int PayTermId, const QString &Code,
                             const ContractPayInRow &Row, bool PayRun);
double ComputeLeaveAllowance(PayEngine &engine, double Earlier, int PayTermId, const QString &Code,
                             const ContractPayInRow &Row, bool PayRun);
double ComputeTwelveMonthBonus(PayEngine &engine, double Earlier, int PayTermId,
                               const QString &Code, const ContractPayInRow &Row, bool PayRun);

} // namespace pay
