#pragma once

#include "platform/db/database.h"

#include <QString>
#include <QVariant>
#include <cstdint>
#include <optional>

namespace organisation {

// The columns of a label, in the order of the list grid.
enum class LabelColumn { Description, Height, Width, PerLine, PerPage, Rows };

// The table column of a label column.
QString LabelField(LabelColumn column);

// A value for a label column, as the card takes it: a description that is not blank (trimmed),
// a size from 0.1 to 100 centimetres, a count from 1 to 99. The accepted value in its stored
// form, or no value when refused.
std::optional<QVariant> AcceptedLabelValue(LabelColumn column, const QVariant &value);

// True when another label than row `exceptId` has the description, compared trimmed and without
// regard to case and accents.
bool LabelDescriptionTaken(db::Database &database, const QString &description,
                           std::int64_t exceptId);

struct LabelCard {
    QString description;
    double height = 0.1, width = 0.1;
    int perLine = 1, perPage = 1, rows = 1;
};

// Writes the card as label `id` (0: a new one); the row's Id, or no value when label `id` is
// gone.
std::optional<std::int64_t> SaveLabel(db::Database &database, std::int64_t id,
                                      const LabelCard &card);

// Writes one accepted value into label `id`; false when the label is gone.
bool WriteLabelValue(db::Database &database, std::int64_t id, LabelColumn column,
                     const QVariant &value);

void DeleteLabel(db::Database &database, std::int64_t id);

} // namespace organisation
