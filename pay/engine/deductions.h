#pragma once

#include "pay/engine/pay_state.h"

// The deduction step of a prepared (or loaded) pay.
namespace pay {

// Computes the daily amount, one deduction line per contribution rule of the contract type that
// applies to the pay term, the stamp-duty surcharge, the solidarity levy, the withheld income
// tax, the ΕΛΙΓΕ contribution on the net and the totals down to the net (PayTotalAmnt). The
// deduction lines are written anew from row 0 on every call, so that the same pay computed again
// gives the same lines and totals. Sets the ΕΛΙΓΕ and levy indicators of the pay.
void ComputeDeductions(PayEngine &engine);

} // namespace pay
