#pragma once

#include "platform/db/database.h"

#include <QDate>
#include <QObject>
#include <QString>
#include <QVariant>
#include <array>
#include <cstdint>
#include <map>

namespace shell {
class ArrayGridModel;
}

namespace payinputs {

// The cells of a ledger row, in the order of the grid's columns.
namespace loan {
constexpr int Id = 0;
constexpr int Link = 1;  // the employee's TeachersCompanies link
constexpr int PayId = 2; // the pay that wrote the row; empty for a row typed in the window
constexpr int Date = 3;
constexpr int Description = 4;
constexpr int In = 5;  // lent or advanced
constexpr int Out = 6; // paid back
constexpr int kCells = 7;
} // namespace loan

using LoanCells = std::array<QVariant, loan::kCells>;

// What the user may do to the rows of the ledger.
struct LoanRights {
    bool add = true;    // type a new row
    bool edit = true;   // save
    bool remove = true; // empty a stored row
};

// The verdict on a value typed into a ledger cell.
enum class LoanTake {
    Take,    // the (possibly rewritten) value is kept
    Restore, // the old value comes back
};
struct LoanCellVerdict {
    LoanTake take = LoanTake::Take;
    bool beep = false;
};

// True for a row written by a pay: it is never changed here.
bool IsPayRow(const LoanCells &row);
// True for a row the save keeps: a date and an amount other than 0.
bool IsKeptRow(const LoanCells &row);

// The rule of `value` typed into `column` of `row`. A row of a pay keeps every value. A date
// cell takes a date; anything else empties the row's date, description and amounts. An amount
// must not be negative, a text that is not a number becomes 0, a number is kept to the cent, and
// a row holds a debit or a credit, never both. After a description or an amount, a row without a
// date takes `today`. `row` carries the other cells the rule changes; a stored row (with an id) may
// not be emptied without the right to remove.
LoanCellVerdict ApplyLoanCell(LoanCells &row, int column, QVariant &value, const QDate &today,
                              const LoanRights &rights);

// What a save did.
struct LoanSaveCounts {
    int inserted = 0;
    int updated = 0;
    int deleted = 0;
    bool written() const { return inserted + updated + deleted > 0; }
};

// The ledger of one employee with the current company, in an array grid: the stored rows, newest
// first, then empty rows to type into (never fewer than a screenful, and always one more after
// the last row typed). Columns 0 to 2 are hidden and cannot be typed into.
class LoanLedger : public QObject {
    Q_OBJECT
public:
    explicit LoanLedger(QObject *parent = nullptr);

    shell::ArrayGridModel &Model() const { return *model_; }

    // Reads the rows of the employee's link.
    void Load(db::Database &database, std::int64_t linkId);
    std::int64_t LinkId() const { return linkId_; }

    void SetRights(const LoanRights &rights) { rights_ = rights; }
    // The day a row typed without a date takes.
    void SetToday(const QDate &today) { today_ = today; }
    void SetEditable(bool editable);

    // The cells that the user can change, as one text: equal texts mean nothing to save.
    QString Snapshot() const;
    bool Changed() const { return Snapshot() != snapshot_; }

    // Writes the changes in one transaction: rows typed in are inserted, stored rows changed are
    // updated and stored rows emptied (or left without amounts) are deleted, each by its id; rows
    // written by pays, and rows added meanwhile elsewhere, are never touched. Nothing is written
    // when nothing changed. Throws on failure, having written nothing and left the rows as typed:
    // RecordGone when another workstation deleted the employee's link, RowGone when it deleted a
    // stored row changed here (a row emptied here that is gone already is what was meant).
    LoanSaveCounts Save(db::Database &database);

    LoanCells Row(int row) const;
    // Beeps so far: a value the rules replace is answered with a beep.
    int Beeps() const { return beeps_; }

private:
    void SetRow(int row, const LoanCells &cells);
    // The changed rows, in one transaction.
    LoanSaveCounts WriteRows(db::Database &database);
    void KeepEmptyRowAtEnd();

    shell::ArrayGridModel *model_;
    std::int64_t linkId_ = 0;
    LoanRights rights_;
    QDate today_;
    QString snapshot_;
    int beeps_ = 0;
    // The stored rows as read, by id.
    std::map<std::int64_t, LoanCells> stored_;
};

} // namespace payinputs
