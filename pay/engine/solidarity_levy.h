#pragma once

#include "pay/engine/pay_state.h"

// The special solidarity levy withheld from one pay (deduction "F21").
namespace pay {

// The levy of the year of the working date on Amount, the taxable amount of the pay (or, for the
// year-end settlement, term 17, of the year). It counts the person's other pays of the month
// where the installation asks for it and, for bonuses and special terms, the contract's latest
// monthly pay, and subtracts what was withheld from them. Reads PayState and the database,
// writes neither.
double SolidarityLevyForYear(PayEngine &engine, double Amount, int PayTermId);

} // namespace pay
