#pragma once

#include "platform/db/database.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <cstdint>
#include <optional>

namespace organisation {

// The kinds of work, in the order of the card's list, and the codes stored for them.
const QStringList &WorkTypeKindTexts();

// With `getCode` a list index gives its stored code ("ΕΡΓ", "ΤΗΛ", "ΜΕ", "ΑΝ"; "" for any other
// index, -1 among them); without it a stored code gives its list index as text ("0" to "3"; "-1"
// for anything else, no value among them). Codes compare exactly.
QString FindWorkTypeCode(const QVariant &item, bool getCode);

// A work type as the card holds it.
struct WorkTypeCard {
    QString code;
    QString description;
    double amount = 0;
    int kind = 0; // index into WorkTypeKindTexts(); -1 for none
};

// True when another row than `exceptId` has the code, compared as the literal builder leaves it
// (trimmed, without apostrophes) and without regard to case and accents.
bool WorkTypeCodeTaken(db::Database &database, const QString &code, std::int64_t exceptId);

// Writes the card as row `id` (0: a new row) in one transaction: the code trimmed, the
// description as typed. The row's Id, or no value when row `id` is gone (nothing written).
std::optional<std::int64_t> SaveWorkType(db::Database &database, std::int64_t id,
                                         const WorkTypeCard &card);

// Deletes work type `id` in one transaction with its use: every timetable slot and every worked
// or planned day slot that holds it is emptied, and each timetable row's total hours becomes the
// sum of its slots left. Stored pays are not touched. A failure leaves everything as it was.
void DeleteWorkType(db::Database &database, std::int64_t id);

} // namespace organisation
