#pragma once

// What the earnings and deduction tabs of the contract-type window write: a rule row changed in
// place, a new validity of an item, a new item, and the deletion of one row. Each runs in one
// transaction (a savepoint inside the caller's); a database error reaches the caller as
// db::Error with nothing written. A save whose contract type, or whose row, closing row or linked
// deduction, another workstation deleted throws RecordGone before it writes.
//
// Order numbers: all rows of an item share one; an item that takes a number in use, or leaves
// one, moves every row of the contract type in between by one, closed and expired rows included.

#include "platform/db/database.h"

#include <QDate>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace contracts {

using Ids = std::vector<std::int64_t>;

// A rule row's validity as the grid left it.
struct RuleDates {
    std::optional<QDate> validFrom;
    std::optional<QDate> validTo;
    bool expired = false;
};

// How an earnings row computes its amount (the formula box).
struct PayInComputationValues {
    QString parser; // one blank for none
    double valueAmnt = 0;
    std::int64_t tableId = 0;
};

// --- Earnings ------------------------------------------------------------------------------

// The changed row (`rowId`, stored order `storedOrder`, item `itemId`) rewritten with `orderNo`,
// its dates and computation; its per-contract rows take its expiry; its terms and deduction
// links become exactly `terms` and `links`.
void SavePayInInPlace(db::Database &database, std::int64_t relationId, std::int64_t rowId,
                      std::int64_t itemId, int storedOrder, int orderNo, const RuleDates &row,
                      const PayInComputationValues &computation, const Ids &terms,
                      const Ids &links);

// The closing row (`closingId`) ends as typed and its per-contract rows expire; a new row of the
// same item and order follows with `row`'s dates, the computation, `terms` and `links`, and every
// contract of the type gets its own row of it (no amount, active, not whole). Returns its id.
std::int64_t SavePayInNewValidity(db::Database &database, std::int64_t relationId,
                                  std::int64_t closingId, const RuleDates &closing,
                                  std::int64_t itemId, int orderNo, const RuleDates &row,
                                  const PayInComputationValues &computation, const Ids &terms,
                                  const Ids &links);

// A new item numbered `orderNo` (rows from that number on move up when it is at most
// `maxOrderNo`), in the months and term 22, linked to every current deduction of the type; each
// contract of the type gets its row, inactive when the contract ends on or before the item's
// start. Returns its id.
std::int64_t SavePayInNewItem(db::Database &database, std::int64_t relationId, std::int64_t itemId,
                              int orderNo, int maxOrderNo, const RuleDates &row,
                              const PayInComputationValues &computation);

// --- Deductions ----------------------------------------------------------------------------

// The lump sum ("Ποσό Εφάπαξ") of the deduction described "ΕΛΙΓΕ" is a percentage of the
// employee amount, as the pay engine reads it: kept to the decimals of a rate. Every other lump
// sum is an amount, kept to the cent.
bool LumpSumIsRate(const QString &description);
double KeptLumpSum(double lumpSum, bool rate);

// The cells of a deduction row: percentages, lump sum, notional salary and the declaration's
// extra line.
struct PayOutValues {
    double masterPrc = 0;
    double clientPrc = 0;
    double clientAmnt = 0;
    double fictitiousSalary = 0;
    QString kad;
    QString specialityCode;
    QString coverPackCode;
    int extraRowApd = 0;
};

void SavePayOutInPlace(db::Database &database, std::int64_t relationId, std::int64_t rowId,
                       std::int64_t kindId, int storedOrder, int orderNo, const RuleDates &row,
                       const PayOutValues &values, const Ids &terms);

// The closing row ends as typed; a new row of the same kind and order follows with `terms`, linked
// to each earnings row of `listedPayIns` that the closing row was linked to. Returns its id.
std::int64_t SavePayOutNewValidity(db::Database &database, std::int64_t relationId,
                                   std::int64_t closingId, const RuleDates &closing,
                                   std::int64_t kindId, int orderNo, const RuleDates &row,
                                   const PayOutValues &values, const Ids &terms,
                                   const Ids &listedPayIns);

// A new deduction in the default terms of its kind, linked to every earnings row of the type that
// is open or ends after its start. Returns its id.
std::int64_t SavePayOutNewItem(db::Database &database, std::int64_t relationId, std::int64_t kindId,
                               int orderNo, int maxOrderNo, const RuleDates &row,
                               const PayOutValues &values);

// --- Deleting one row ----------------------------------------------------------------------

enum class RuleDeletion { Deleted, UsedByPays, LastBaseSalary };

// Deletes an earnings row with its terms, links and per-contract rows, unless a stored pay holds
// it or it is the only row of the base salary "S01". When it was its item's newest row, the row
// before it is open again; when it was the item's only row, the order numbers after it close up.
RuleDeletion DeletePayInRow(db::Database &database, std::int64_t relationId, std::int64_t rowId);
// The same for a deduction row.
RuleDeletion DeletePayOutRow(db::Database &database, std::int64_t relationId, std::int64_t rowId);

// A stored pay holds both the earnings row and the deduction row.
bool PayHoldsLink(db::Database &database, std::int64_t payInRowId, std::int64_t payOutRowId);

} // namespace contracts
