#pragma once

#include "platform/db/database.h"

#include <QString>
#include <cstdint>

namespace registry {

// The weekly timetable of a contract as one line of text, read from its timetable rows in the
// order of week and weekday. Empty when the contract's working time is kept digitally;
// `freeText` (the contract's working hours as free text) stands in for a week without hours.
QString RegistryTimetableText(db::Database &db, std::int64_t relationId,
                              const db::Value &digitalOrganisation, const db::Value &freeText);

} // namespace registry
