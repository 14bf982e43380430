#pragma once

#include "pay/window/pay_store.h"
#include "platform/db/database.h"

#include <QString>
#include <vector>

namespace paywindow {

// The codes of the record's deduction rules that `codes` does not hold yet, read into it: the tax
// ("F06") and the levy ("F21") lines are told by their rule's code. A run keeps one map for all
// its pays, so that each rule is read once.
void ReadDeductionCodes(db::Database &database, const PayRecord &record, DeductionCodes &codes);

// Where a pay about to be stored does not add up to its own lines, one text per total (empty
// when it does). It counts as the pay's own totals are computed: every amount to cents first, as
// ComputeDouble takes its operands, then added. The earnings lines make the gross; the deduction
// lines but tax, levy and those described "ΕΛΙΓΕ" make the employee's contributions; those with
// the first tax and levy lines make the deductions; the net is the gross less them (not below 0
// but for term 32, which may pay back) less "ΕΛΙΓΕ"; the payable is the net less the repayment and
// the insurer's payment (not below 0 but for term 32) plus the subsidy.
std::vector<QString> PayLineMismatches(const PayRecord &record, int payTermId,
                                       const DeductionCodes &codes);

// Asked by the pay writer before it writes: throws PayRefused for a pay that would repay more
// than its net (RefuseRepaymentAboveNet) or whose totals its own lines contradict, naming what
// does not add up. Such a pay is never stored. `known` keeps the codes of a run's rules.
void RefusePayNotAddingUp(db::Database &database, const PayRecord &record, int payTermId,
                          DeductionCodes *known = nullptr);

} // namespace paywindow
