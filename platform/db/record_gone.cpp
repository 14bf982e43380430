/*
 * Builds RecordGone with its text also as what(), and throws RowGone when Changes() reports zero
 * changed rows.
 */
#include "platform/db/record_gone.h"

#include "platform/db/database.h"

namespace db {

RecordGone::RecordGone(const QString &text) : std::runtime_error(text.toStdString()), text_(text) {}

void RequireChanged(Database &database, const QString &goneText)
{
    if (database.Changes() == 0)
        throw RowGone(goneText);
}

} // namespace db
