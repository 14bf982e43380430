#pragma once

#include "platform/db/database.h"

#include <QString>
#include <array>
#include <utility>

namespace reports {

using FilterSlots = std::array<db::Value, 11>;

// The filter description lines PH52 and PH53 of a report code from its filter filter; "" where
// the code has no such line.
std::pair<QString, QString> FilterLineTexts(db::Database &database, int reportCode,
                                            const FilterSlots &filter);

} // namespace reports
