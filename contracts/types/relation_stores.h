#pragma once

// The arrays behind the unbound grids of the contract-type window and their loaders: the dated
// histories of a contract type's insurance ceilings, deduction items and earnings items, the pay
// terms of a deduction or earnings row, and the deductions an earnings row feeds. The arrays
// grow with the data. Database errors reach the caller as db::Error.

#include "platform/db/database.h"
#include "shell/controls/array_grid.h"

#include <QObject>
#include <QVariantList>
#include <cstdint>
#include <optional>
#include <vector>

namespace shell {
class RecordList;
}

namespace contracts {

// --- The arrays ------------------------------------------------------------------------------

// Ceilings history, cells 0 to 10 (10 spare, never shown): id, MaxAmntIKA, MaxAmntIKANew,
// MaxDailyAmntIKA, MaxDailyAmntIKANew, ConstIKA, ConstIKAAmnt, ValidFrom, ValidTo, Expired.
shell::ArrayGridModel *NewCeilingsArray(QObject *parent);
// Deduction history, cells 0 to 13: id, SystemPayOut_Id, OrderNo, MasterPRC, ClientPRC,
// ClientAmnt, ValidFrom, ValidTo, Expired, FictitiousSalaryAmount, RKAd, RSpecialityCode,
// RCoverPackCode, ExtraRowAPD.
shell::ArrayGridModel *NewPayOutHistoryArray(QObject *parent);
// Earnings history, cells 0 to 6: id, the item's Code, SystemPayIn_Id, OrderNo, ValidFrom,
// ValidTo, Expired.
shell::ArrayGridModel *NewPayInHistoryArray(QObject *parent);
// Pay terms of a rule row, cells 0 to 2 (2 not served): the term's name, the tick, its id.
shell::ArrayGridModel *NewTermsArray(QObject *parent);
// Deductions an earnings row feeds, cells 0 to 2: RelationsPayOut id, label, tick.
shell::ArrayGridModel *NewLinksArray(QObject *parent);

// Cells of the arrays.
enum CeilingsCell {
    kCeilingId,
    kCeilingMaxAmnt,
    kCeilingMaxAmntNew,
    kCeilingMaxDaily,
    kCeilingMaxDailyNew,
    kCeilingConst,
    kCeilingConstAmnt,
    kCeilingValidFrom,
    kCeilingValidTo,
    kCeilingExpired,
};
enum TermsCell { kTermName, kTermTick, kTermId };
enum LinksCell { kLinkPayOutId, kLinkLabel, kLinkTick };

// Rows of an array's cells, read before anything shows: ShowArrayRows puts them in at once.
using ArrayRows = std::vector<QVariantList>;
// The array holds `rows` (a row short of cells has the empty text in the rest) and nothing else.
void ShowArrayRows(shell::ArrayGridModel &array, const ArrayRows &rows);

// --- Histories -------------------------------------------------------------------------------

// Every ceilings row of the contract type, oldest validity first, expired ones included, and one
// empty row after them.
ArrayRows ReadCeilingsHistory(db::Database &database, std::int64_t relationId);
void LoadCeilingsHistory(db::Database &database, std::int64_t relationId,
                         shell::ArrayGridModel &array);

// A history read and not yet shown: the value list of its description cell and its rows.
struct HistoryRead {
    std::vector<shell::GridValueItem> descriptions;
    ArrayRows rows;
};

// The history of the deduction item on which the deduction list stands: in place, its current
// row alone; otherwise every row of that item in the contract type by ValidFrom and OrderNo,
// and one empty row. The description list of cell 1 is filled again. Read* reads it, Show*
// shows what was read, Load* does both.
HistoryRead ReadPayOutHistory(db::Database &database, std::int64_t relationId,
                              const shell::RecordList &payOutList, bool inPlace);
void ShowPayOutHistory(shell::ArrayGridModel &array, const HistoryRead &read);
void LoadPayOutHistory(db::Database &database, std::int64_t relationId,
                       const shell::RecordList &payOutList, bool inPlace,
                       shell::ArrayGridModel &array);

// The same for the earnings item on which the earnings list stands; cell 1 holds the item's
// code, looked up in SystemPayIn ("" when the item is missing).
HistoryRead ReadPayInHistory(db::Database &database, std::int64_t relationId,
                             const shell::RecordList &payInList, bool inPlace);
void ShowPayInHistory(shell::ArrayGridModel &array, const HistoryRead &read);
void LoadPayInHistory(db::Database &database, std::int64_t relationId,
                      const shell::RecordList &payInList, bool inPlace,
                      shell::ArrayGridModel &array);

// --- Pay terms and deduction links -----------------------------------------------------------

// Every pay term but 999, by id, ticked (true) where the deduction row has it, the empty text
// elsewhere. No row: nothing ticked. Read* reads the rows, Load* reads and shows them.
ArrayRows ReadPayOutTerms(db::Database &database, std::optional<std::int64_t> payOutRowId);
void LoadPayOutTerms(db::Database &database, std::optional<std::int64_t> payOutRowId,
                     shell::ArrayGridModel &array);

// Every pay term but 99, by id, ticked where the earnings row has it; an earnings row without
// any term gets 0 in every tick.
ArrayRows ReadPayInTerms(db::Database &database, std::optional<std::int64_t> payInRowId);
void LoadPayInTerms(db::Database &database, std::optional<std::int64_t> payInRowId,
                    shell::ArrayGridModel &array);

// The contract type's deduction rows by OrderNo and SystemPayOut_Id, the current row of an item
// before its expired rows; expired rows only while an existing earnings item is changed
// (`changing`), labelled with their validity. Ticked where the earnings row feeds the deduction
// row; an earnings row without links gets 0 in every tick.
ArrayRows ReadPayInDeductionLinks(db::Database &database, std::int64_t relationId,
                                  std::optional<std::int64_t> payInRowId, bool changing);
void LoadPayInDeductionLinks(db::Database &database, std::int64_t relationId,
                             std::optional<std::int64_t> payInRowId, bool changing,
                             shell::ArrayGridModel &array);

// Every cell of the array becomes the empty text; the grid keeps its number of rows.
void ClearArray(shell::ArrayGridModel &array);

// The pay terms of a new deduction row: 1 to 41 but 16, 17, 20, 21, 24, 30, 32 and 37 (wide,
// for an insurance contribution or any deduction not of income tax) or but 21, 30 and 32 (an
// income tax). Runs inside the caller's transaction.
void InsertDefaultPayOutTerms(db::Database &database, bool wide, std::int64_t payOutRowId);

} // namespace contracts
