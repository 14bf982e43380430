#pragma once

#include "platform/db/database.h"
#include "shell/startup/code_checks.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace shell {

// A workstation row marked in use: a running copy of the program holds it, or a copy that ended
// without releasing it (a crash, a killed process) left the mark behind.
struct StationInUse {
    std::int64_t id = 0;
    std::int16_t code = 0;
    QString description;                   // the row's own name, trimmed
    QString userName;                      // the user who took it, empty when unknown
    std::optional<std::int64_t> companyId; // the company it works on, when it names one
};

// The rows marked in use, by code, leaving out `ownCode` (this program's own workstation).
std::vector<StationInUse> StationsInUse(db::Database &database,
                                        std::optional<std::int16_t> ownCode = std::nullopt);

// One line per workstation: its code, name and user, as a message lists them.
QString StationsInUseText(const std::vector<StationInUse> &stations);

// Clears the in-use marks of `stations` left by copies that crashed, all or none, when
// `supervisorCode` is the supervisor's security code (checked once for all, after the session's
// wait). False, with nothing changed, for any other code.
bool ClearStationsInUse(db::Database &database, const std::vector<StationInUse> &stations,
                        CodeThrottle &throttle, const QString &supervisorCode);

} // namespace shell
