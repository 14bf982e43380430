#pragma once

#include "platform/db/database.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace shell {

class WorkingContext;

// One row of Stations as the login reads it.
struct StationRow {
    std::int64_t id = 0;
    std::int16_t code = 0;
    bool used = false;
    std::optional<std::int64_t> previousCompanyId;
    std::optional<std::int64_t> previousPayTermId;
};

std::vector<StationRow> ReadStations(db::Database &database); // by Code
std::optional<StationRow> ReadStation(db::Database &database, std::int64_t id);

// The workstation of this machine, when the machine settings name one ("StationCode").
std::optional<std::int16_t> MachineStationCode();

// The workstation a login on this machine takes: the machine's own row when the machine settings
// name one (its Used flag is this machine's own, left by a run that ended without releasing
// it), else the free row with the lowest code. Nothing when no row is available.
std::optional<StationRow> ChooseStation(const std::vector<StationRow> &stations,
                                        std::optional<std::int16_t> machineCode);

// True when this machine may take the row: it is free, or it is the machine's own.
bool StationAvailable(const StationRow &row, std::optional<std::int16_t> machineCode);

// Writes the workstation row of context.StationCode: Used and the current company, user and pay
// term, which the next login on it preselects. No row: nothing is written.
void MarkStationUsed(WorkingContext &context, bool used);

// Writes `companyId` as the company of the workstation row of context.StationCode.
void MarkStationCompany(WorkingContext &context, std::int64_t companyId);

} // namespace shell
