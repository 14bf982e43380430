#pragma once

#include "platform/db/database.h"

#include <QString>
#include <cstdint>
#include <optional>

namespace reports {

// The period an earnings certificate states: "from" and "to" texts.
struct DocumentPeriod {
    QString FromText;
    QString ToText;
};

// How the period is found: worked out from the contracts (also when no option is chosen), the
// whole year, or blanks for writing by hand.
enum class PeriodMode { FromContracts = 0, WholeYear = 1, Blank = 2 };

// The period of the employee's pays of `year`, from the contracts with the companies of the
// current company's IKA number (`ikaNo`; no value when the current company has no row, which
// keeps the whole year). Contract dates are written dd/MM/yyyy.
DocumentPeriod FindDocumentPeriod(db::Database &database, const std::optional<QString> &ikaNo,
                                  std::int64_t masterId, int year, PeriodMode mode);

} // namespace reports
