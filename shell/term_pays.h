#pragma once

#include "platform/db/database.h"

#include <QDate>
#include <QString>
#include <cstdint>
#include <vector>

namespace shell {

// The period as the deletion's messages name it: the year of the working date, "/", the pay
// term's name, for some special terms the month's name in brackets, and two line breaks.
QString TermPeriodText(db::Database &database, int payTermId, const QString &payTermName,
                       const QDate &workDate);

// The pays of the company's contracts for the pay term in the year and month of `workDate`,
// in ascending PayId order.
std::vector<std::int64_t> TermPayIds(db::Database &database, std::int64_t companyId, int payTermId,
                                     const QDate &workDate);

struct TermPaysDeletion {
    enum class Outcome {
        None,    // the period has no pays
        Refused, // a pay of the period has been sent to the insurance, the tax office or a bank
        Deleted,
    };
    Outcome outcome = Outcome::None;
    int count = 0; // pays deleted, or pays sent when refused
};

// Deletes in one transaction the period's pays of the company with their repayment rows,
// absence days and lines; nothing when one of them is marked sent. A failure throws db::Error
// and leaves every row in place.
TermPaysDeletion DeleteTermPayRows(db::Database &database, std::int64_t companyId, int payTermId,
                                   const QDate &workDate);

// The warning when sent pays keep the period from being deleted.
QString SentPaysRefusalText();

} // namespace shell
