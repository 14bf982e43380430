#pragma once

#include "pay/window/pay_store.h"
#include "platform/db/database.h"

#include <QString>
#include <cstdint>
#include <map>
#include <vector>

namespace paywindow {

// The codes of a pay's deduction rules by their RelationsPayOut id: the tax ("F06") and the levy
// ("F21") lines are told by their rule's code.
using DeductionCodes = std::map<std::int64_t, QString>;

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
// does not add up. Such a pay is never stored. A run's `lookups` read each rule's code once.
void RefusePayNotAddingUp(db::Database &database, const PayRecord &record, int payTermId,
                          pay::RunLookups *lookups = nullptr);

} // namespace paywindow
