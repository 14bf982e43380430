#pragma once

#include "pay/window/pay_store.h"
#include "platform/db/database.h"

#include <QString>
#include <cstdint>
#include <map>
#include <vector>

namespace paywindow {

// The rule codes of deduction lines by their RelationsPayOut id: the totals treat the tax
// ("F06"), the levy ("F21") and ΕΛΙΓΕ ("F10") apart from the contributions.
using DeductionCodes = std::map<std::int64_t, QString>;
DeductionCodes ReadDeductionCodes(db::Database &database, const PayRecord &record);

// Where a pay about to be stored does not add up to its own lines, one text per total (empty
// when it does): the earnings lines to the gross; the deduction lines but tax, levy and ΕΛΙΓΕ to
// the contributions; the contributions with the first tax and levy lines to the deductions; the
// net and the payable from them (neither below 0 but for term 32, which may pay back).
std::vector<QString> PayLineMismatches(const PayRecord &record, int payTermId,
                                       const DeductionCodes &codes);

// Asked by the pay writer before it writes: throws a program error for a pay that would repay more
// than its net (RefuseRepaymentAboveNet) or whose totals its own lines contradict, naming what
// does not add up. Such a pay is never stored.
void RefusePayNotAddingUp(db::Database &database, const PayRecord &record, int payTermId);

} // namespace paywindow
