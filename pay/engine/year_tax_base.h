#pragma once

#include "pay/engine/pay_state.h"

// The year's figures of the year-end tax settlement.
namespace pay {

// Adds to the three sums, for the employee of the pay (PayMasterId), the taxable amounts of the
// year's stored pays (whole contract; not terms 17, 21, 38, 40, 41) at the companies that share
// the current company's tax number, the income tax withheld from them ("F06") and the
// solidarity levy ("F21"). A pay of term 16 or 33 adds its tax but no levy, and nothing at all
// when its contract is taxed at a flat percentage for those terms.
void YearTaxBase(PayEngine &engine, int Year, double &YearBase, double &YearWithheldTax,
                 double &YearWithheldLevy);

} // namespace pay
