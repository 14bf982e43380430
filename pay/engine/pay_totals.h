#pragma once

#include "pay/engine/pay_state.h"

#include <QString>
#include <optional>

// The totals of a pay from its earnings and deduction lines: employee deductions and taxable
// amount, withheld tax and levy, net, loan repayment, payable, and the year-end differences.
// They read and write PayState only (the loans and the year's pays are read from the database).
namespace pay {

// PayOutAmnt: the employee and extra amounts of deduction lines 0 to PayDeductionLastRow but
// "ΕΛΙΓΕ". PayCleanAmnt: the gross less that total less the untaxed part, not below 0. Pay term
// 32 keeps the taxable amount it was given (or that a caller set since) and may go below 0;
// the untaxed part comes off it once however often this runs.
void SumEmployeeDeductions(PayEngine &engine);

// The income tax of the pay (for term 17 the current PayFMYAmnt).
double ComputeWithheldTax(PayEngine &engine);

// The solidarity levy of the pay.
double ComputeSolidarityLevy(PayEngine &engine);

// The gross less contributions, tax and levy; not below 0 except for term 32.
double NetAmount(const PayEngine &engine);

// The repayment to propose: the outstanding balance of the employee's loans and advances at the
// current company, at most the net, never below 0; 0 for terms 17 to 21, 23 and 24. The balance
// is first moved by `adjustment` (repayments of pays about to be replaced come back, what other
// columns of the same pay already repay goes).
double LoanBalance(PayEngine &engine, double adjustment = 0);

// The net less the loan repayment and the amount collected from the insurer, not below 0
// except for term 32, plus the employee's subsidy.
double PayableAmount(const PayEngine &engine);

// Year-end settlement: for "F06" the tax due on the year's taxable amount less the tax withheld
// in the year, for "F21" the same for the levy. No value when the two are equal or for any other
// code; a negative value gives back what was withheld above the due.
std::optional<double> YearEndTaxDifference(PayEngine &engine, const QString &Code);

} // namespace pay
