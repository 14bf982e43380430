#pragma once

#include "platform/db/database.h"

#include <array>
#include <optional>

// The family-allowance amounts of FamilyBonus, one row per year.
namespace parameters {

// Condition0 (married, no minor children) to Condition5 (each child from the fifth on).
using FamilyBonusAmounts = std::array<double, 6>;

// The year's amounts (a missing amount reads 0); none when the year has no row.
std::optional<FamilyBonusAmounts> LoadFamilyBonus(db::Database &database, int year);

// Inserts the year's row, or updates it when it exists, in one transaction. Database failures
// throw db::Error with nothing changed.
void SaveFamilyBonus(db::Database &database, int year, const FamilyBonusAmounts &amounts);

} // namespace parameters
