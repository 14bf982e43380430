#pragma once

#include "parameters/salary_scale_rules.h"
#include "platform/db/database.h"

#include <optional>
#include <vector>

// The salary-scale rows of MKlim, by generation, year, category and month range.
namespace parameters {

// The years stored for the generation, ascending.
std::vector<int> StoredScaleYears(db::Database &database, ScaleGeneration generation);

// The categories stored for the generation and year.
QStringList StoredScaleCategories(db::Database &database, ScaleGeneration generation, int year);

// The month ranges stored for the generation, year and category, by first month.
std::vector<MonthRange> StoredMonthRanges(db::Database &database, ScaleGeneration generation,
                                          int year, const QString &category);

// The steps of a set in step order; with no range, every row of the year and category.
std::vector<ScaleRow> LoadScaleSet(db::Database &database, ScaleGeneration generation, int year,
                                   const QString &category,
                                   const std::optional<MonthRange> &range = std::nullopt);

enum class ScaleSaveResult { Saved, Overlap };

// What a save stores: the set's year and category, the range of the set it replaces (a stored
// set being edited), the range entered and the steps. A range of 0 to 0 stores nothing, so the
// replaced set is deleted.
struct ScaleSetSave {
    ScaleGeneration generation = ScaleGeneration::UnifiedTwo;
    int year = 0;
    QString category;
    std::optional<MonthRange> replaced;
    MonthRange range;
    std::vector<ScaleRow> rows;
};

// Replaces the set in one transaction: deletes the replaced set, refuses (and rolls back) a
// range that shares a month with another stored set of the year and category, then inserts one
// row per step that has a category. Database failures throw db::Error with nothing changed.
ScaleSaveResult SaveScaleSet(db::Database &database, const ScaleSetSave &save);

} // namespace parameters
