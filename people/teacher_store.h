#pragma once

#include "platform/db/database.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace people {

// --- The employee list ------------------------------------------------------------------------

// Which employees the list shows, by the entry of "Εμφάνιση".
enum class PauseFilter { Paused = 0, Active = 1, All = 2 };
// The order of the list, by the entry of "Ταξινόμηση".
enum class ListOrder { Alphabetical = 0, RegNo = 1 };

// The list statement: every column of the link and of the person, for the persons linked to the
// company, filtered and ordered. The company id is written as a number literal, so that the find
// and sort windows can run the statement again with another order.
QString BuildTeacherListSql(std::int64_t companyId, PauseFilter pause, ListOrder order);

// --- The person row ---------------------------------------------------------------------------

// The person's row with the columns of the card, read afresh; none when the person is no longer
// stored with at least one company link (`requireLink`) or at all.
std::optional<db::Recordset> ReadPerson(db::Database &database, std::int64_t masterId,
                                        bool requireLink);

// The value of a card text as it is stored: blanks at both ends and line breaks removed,
// apostrophes dropped (as the text literals always did), one blank for an empty text.
QString StoredText(const QString &text);

// True when another person of the company holds the registry number (stored form, compared
// without regard to case).
bool RegNoTaken(db::Database &database, std::int64_t companyId, const QString &regNo,
                std::int64_t masterId);

struct PersonSave {
    enum class Outcome { Saved, RegNoTaken };
    Outcome outcome = Outcome::Saved;
    std::int64_t masterId = 0; // the person's id (the new one after an insert)
    bool linked = false;       // a link to the company was written
};

// Writes the person in one transaction: `values` holds one stored value per card column
// (TeacherFields) and then the 20 free fields. A new person (masterId 0) is inserted, any other
// updated; without a link to the company (linkId 0) one is added, without an active contract
// (-1). The registry number is tested again inside the transaction. A failure throws db::Error
// and leaves nothing written.
PersonSave SavePerson(db::Database &database, std::int64_t companyId, std::int64_t masterId,
                      std::int64_t linkId, const std::vector<db::Value> &values);

} // namespace people
