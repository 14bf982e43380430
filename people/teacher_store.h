#pragma once

#include "platform/db/database.h"

#include <QDate>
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
// (-1), unless another workstation has added it meanwhile. The registry number is tested again
// inside the transaction. A person or link that another workstation deleted throws RecordGone; a
// failure throws db::Error. Either leaves nothing written.
PersonSave SavePerson(db::Database &database, std::int64_t companyId, std::int64_t masterId,
                      std::int64_t linkId, const std::vector<db::Value> &values);

// --- Removal and take-over ------------------------------------------------------------------

// True when the person has stored pays in any company.
bool HasStoredPays(db::Database &database, std::int64_t masterId);

enum class EmployeeDeletion {
    Deleted,
    SentPays, // a pay of the person's contracts in the company has been sent: nothing removed
};

// Removes the person from the company in one transaction: the link (its loans go with it), the
// person's contracts in the company (their pays go with them), and every person that no company
// links to any more and no contract or pay names (with the notes). Nothing of another company is
// touched. Refused as a whole when a pay of those contracts has been
// sent to the insurance, the tax office or a bank. A failure throws db::Error and changes nothing.
EmployeeDeletion DeleteEmployee(db::Database &database, std::int64_t companyId,
                                std::int64_t masterId, std::int64_t linkId);

// The persons linked to some company but not to this one, one row per link, ordered by name:
// a statement with the company written as a number literal.
QString ReInsertListSql(std::int64_t companyId);

// --- Personal notes --------------------------------------------------------------------------

// The person's note; "" when there is none or it holds no text.
QString ReadTeacherNote(db::Database &database, std::int64_t masterId);
// Stores the note in the person's first notes row, adding the row when there is none. A lock
// held by another workstation is waited for within the database's busy time-out; then, as any
// failure, it throws db::Error and writes nothing. A person that another workstation deleted
// throws RecordGone.
void WriteTeacherNote(db::Database &database, std::int64_t masterId, const QString &note);

// --- Suspension dates ------------------------------------------------------------------------

// One active contract (of an existing contract type) of an employee of the company.
struct SuspensionLine {
    std::int64_t masterId = 0;
    QString text; // "Surname Name (RegNo) --> [from--to]"
};

// The active contracts of the company's employees, ordered by name and registry number.
std::vector<SuspensionLine> SuspensionLines(db::Database &database, std::int64_t companyId,
                                            const QString &dateSymbol);

// Sets the suspension period (either end may be none) on every active contract of the persons
// in the company; returns the contracts changed.
int SetSuspensionDates(db::Database &database, std::int64_t companyId,
                       const std::vector<std::int64_t> &masterIds, const std::optional<QDate> &from,
                       const std::optional<QDate> &to);

} // namespace people
