#pragma once

#include "platform/db/database.h"

#include <QString>
#include <cstdint>
#include <optional>

namespace organisation {

// The sort number proposed for a new department of the company: the highest stored one (of its
// departments with a code) plus one, 1 when there is none, and never above 99, the highest the
// card takes.
int NextSortNumber(db::Database &database, std::int64_t companyId);

// True when a department of any company but row `exceptId` has the code, compared as the
// literal builder leaves it and without regard to case and accents.
bool SchoolCodeTaken(db::Database &database, const QString &code, std::int64_t exceptId);

struct SchoolCard {
    QString code;
    QString description;
    std::optional<double> sortNumber;
};

// Writes the card as department `id` (0: a new one) of the company: the code trimmed, the
// description as typed. The row's Id, or no value when department `id` is gone.
std::optional<std::int64_t> SaveSchool(db::Database &database, std::int64_t id,
                                       std::int64_t companyId, const SchoolCard &card);

// True when a stored pay of any term is for the department.
bool SchoolHasPays(db::Database &database, std::int64_t id);
// True when contracts keep hours or days for the department.
bool SchoolHasContracts(db::Database &database, std::int64_t id);

enum class SchoolDeletion { Deleted, HasPays };
// Deletes the department with the contracts' rows for it, in one transaction, unless a pay
// is for it.
SchoolDeletion DeleteSchool(db::Database &database, std::int64_t id);

} // namespace organisation
