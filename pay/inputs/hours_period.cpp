/*
 * Builds the proposed hours period from the working date: the start is the later of the month's
 * first day and a valid contract start, and the end is the earlier of the working date and a valid
 * contract end.
 */
#include "pay/inputs/hours_period.h"

namespace payinputs {

HoursPeriod HoursPeriodDefault(const QDate &workDate, const QDate &contractStart,
                               const QDate &contractEnd)
{
    const QDate monthStart(workDate.year(), workDate.month(), 1);
    HoursPeriod period;
    period.start =
        contractStart.isValid() && contractStart > monthStart ? contractStart : monthStart;
    period.end = contractEnd.isValid() && contractEnd < workDate ? contractEnd : workDate;
    return period;
}

} // namespace payinputs
