#pragma once

#include <QDate>

namespace payinputs {

struct HoursPeriod {
    QDate start;
    QDate end;
};

// The period the hours window proposes for the newest contract: from the first of the working
// month, or from the contract's later start, to the working date, or to the contract's earlier
// end. Missing contract dates leave the month's bounds.
HoursPeriod HoursPeriodDefault(const QDate &workDate, const QDate &contractStart,
                               const QDate &contractEnd);

} // namespace payinputs
