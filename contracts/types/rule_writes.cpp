/*
 * Writes the earnings rules (RelationsPayIn) and deduction rules (RelationsPayOut) of a contract
 * type, and deletes them one row at a time. A row can be saved in three ways: changed in place, as
 * a new validity that closes the item's previous row, or as a new item. Each save runs inside one
 * db::Transaction. Before writing, each save checks that the contract type, and any row it names,
 * still exist. MoveOrders shifts the order numbers of the neighbouring rows whenever a row is
 * inserted at a number, moved to one or removed from one. The pay terms, the earnings–deduction
 * links and the per-contract TeachersRelationsPayIn rows are written together with their parent
 * row, and the stored pays (TeachersPay…) decide whether a row can be deleted and whether a link
 * is held.
 */
#include "contracts/types/rule_writes.h"

#include "common/money.h"
#include "common/record_gone.h"
#include "common/sql_literals.h"
#include "common/texts.h"
#include "common/values.h"
#include "contracts/types/relation_stores.h"
#include "contracts/types/relation_writes.h"
#include "contracts/types/type_values.h"
#include "pay/engine/engine_values.h"
#include "platform/locale/regional.h"

#include <limits>

namespace contracts {

namespace {

using internal::Id;

// The table names serve twice: as the %1 of the SQL built below, and in RequireRuleRows to choose
// which "row gone" message to give.
const QString kPayIn = QStringLiteral("RelationsPayIn");
const QString kPayOut = QStringLiteral("RelationsPayOut");
// This is the open upper bound for MoveOrders, so a range from N to kLastOrder covers every row of
// the contract type numbered N or higher.
constexpr int kLastOrder = std::numeric_limits<int>::max();

// An absent date is written as a null value. This is how an open-ended period keeps a NULL
// ValidTo.
db::Value DateOrNull(const std::optional<QDate> &date)
{
    return date ? db::Value(*date) : db::Value();
}

// Every row of the contract type in `table` numbered from `from` to `to` moves by `step`.
void MoveOrders(db::Database &database, const QString &table, std::int64_t relationId, int from,
                int to, int step)
{
    // The shift applies to the rows of every item of the contract type, not only to one item. For
    // example, from 3 to 5 with step -1 turns order numbers 3, 4, 5 into 2, 3, 4.
    database.Execute(QStringLiteral("UPDATE %1 SET OrderNo = OrderNo + ? WHERE Relations_ID = ? "
                                    "AND OrderNo >= ? AND OrderNo <= ?")
                         .arg(table),
                     {step, Id(relationId), from, to});
}

// An item changed in place from `storedOrder` to `orderNo`: the rows in between move, and the
// item's other rows (`itemColumn` = `itemId`, not `rowId`) take the new number.
void ReorderItem(db::Database &database, const QString &table, const QString &itemColumn,
                 std::int64_t relationId, std::int64_t rowId, std::int64_t itemId, int storedOrder,
                 int orderNo)
{
    // An unchanged number touches no row at all.
    if (orderNo == storedOrder)
        return;
    // Going down the list from 2 to 5, rows 3..5 become 2..4 and number 5 is freed. Going up from
    // 5 to 2, rows 2..4 become 3..5. The item's own rows still hold storedOrder, so both ranges
    // exclude them.
    if (orderNo > storedOrder)
        MoveOrders(database, table, relationId, storedOrder + 1, orderNo, -1);
    else
        MoveOrders(database, table, relationId, orderNo, storedOrder - 1, 1);
    // The changed row is excluded here because the caller's UPDATE writes its OrderNo together
    // with its other fields.
    database.Execute(QStringLiteral("UPDATE %1 SET OrderNo = ? WHERE Relations_ID = ? AND %2 = ? "
                                    "AND ID <> ?")
                         .arg(table, itemColumn),
                     {orderNo, Id(relationId), Id(itemId), Id(rowId)});
}

// A row's rows of `childTable` become exactly `ids` in `idColumn`.
void ReplaceChildren(db::Database &database, const QString &childTable, const QString &rowColumn,
                     const QString &idColumn, std::int64_t rowId, const Ids &ids, bool deleteFirst)
{
    // deleteFirst is false only for a row that was just inserted, which has no children yet. For a
    // stored row, true replaces the whole set.
    if (deleteFirst)
        database.Execute(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(childTable, rowColumn),
                         {Id(rowId)});
    // Each id in `ids` inserts one child row. An empty `ids` with deleteFirst leaves the row with
    // no children.
    for (const std::int64_t id : ids)
        database.Execute(QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (?, ?)")
                             .arg(childTable, rowColumn, idColumn),
                         {Id(rowId), Id(id)});
}

// Only the end date and the expiry mark of the closed row change. Its order, item and amounts stay
// as they were.
void CloseRow(db::Database &database, const QString &table, std::int64_t rowId,
              const RuleDates &closing)
{
    database.Execute(
        QStringLiteral("UPDATE %1 SET ValidTo = ?, Expired = ? WHERE ID = ?").arg(table),
        {DateOrNull(closing.validTo), db::YesNo(closing.expired), Id(rowId)});
}

// SystemTableDef_Code is stored as a single space and NewRowForKorvane as 0. LastInsertId is read
// right after the INSERT so that the callers can hang the terms and links on the new id.
std::int64_t InsertPayIn(db::Database &database, std::int64_t relationId, std::int64_t itemId,
                         int orderNo, const RuleDates &row,
                         const PayInComputationValues &computation)
{
    database.Execute(QStringLiteral("INSERT INTO RelationsPayIn (Relations_ID, SystemPayIn_ID, "
                                    "OrderNo, ValidFrom, ValidTo, Expired, Parser, ValueAmnt, "
                                    "SystemTableDef_ID, SystemTableDef_Code, NewRowForKorvane) "
                                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ' ', 0)"),
                     {Id(relationId), Id(itemId), orderNo, DateOrNull(row.validFrom),
                      DateOrNull(row.validTo), db::YesNo(row.expired), computation.parser,
                      computation.valueAmnt, Id(computation.tableId)});
    return database.LastInsertId();
}

// The kind's description is read from SystemPayOut to decide whether the lump sum is kept as a
// rate. The list holds, in order, the 11 values that follow OrderNo in both the INSERT and the
// UPDATE of RelationsPayOut. Any change to this order must be made in both statements.
db::Params PayOutParams(db::Database &database, std::int64_t kindId, const RuleDates &row,
                        const PayOutValues &values)
{
    // Stored as the grid shows them: the amounts to the cent, the rates to their decimals.
    const bool lumpSumRate = LumpSumIsRate(
        database
            .Scalar(QStringLiteral("SELECT Description FROM SystemPayOut WHERE ID = ?"),
                    {Id(kindId)})
            .toString());
    return {regional::RoundedAsShown(values.masterPrc, regional::kRateFormat),
            regional::RoundedAsShown(values.clientPrc, regional::kRateFormat),
            KeptLumpSum(values.clientAmnt, lumpSumRate),
            DateOrNull(row.validFrom),
            DateOrNull(row.validTo),
            db::YesNo(row.expired),
            RoundedToCents(values.fictitiousSalary),
            StoredText(values.kad),
            StoredText(values.specialityCode),
            StoredText(values.coverPackCode),
            values.extraRowApd};
}

std::int64_t InsertPayOut(db::Database &database, std::int64_t relationId, std::int64_t kindId,
                          int orderNo, const RuleDates &row, const PayOutValues &values)
{
    // The relation, the kind and the order come first, then the 11 shared values, which fill the
    // 14 placeholders. NewRowForKorvane is the literal 0.
    db::Params params{Id(relationId), Id(kindId), orderNo};
    for (const db::Value &value : PayOutParams(database, kindId, row, values))
        params.push_back(value);
    database.Execute(QStringLiteral("INSERT INTO RelationsPayOut (Relations_ID, SystemPayOut_ID, "
                                    "OrderNo, MasterPRC, ClientPRC, ClientAmnt, ValidFrom, "
                                    "ValidTo, Expired, FictitiousSalaryAmount, RKad, "
                                    "RSpecialityCode, RCoverPackCode, ExtraRowAPD, "
                                    "NewRowForKorvane) "
                                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0)"),
                     params);
    return database.LastInsertId();
}

// Returns true when the first value the query returns is not null.
bool Exists(db::Database &database, const QString &sql, const db::Params &params)
{
    return !database.Scalar(sql, params).isNull();
}

// The rule rows a save names, read before the edit, may have been deleted meanwhile by another
// workstation, with their contract type or alone: nothing is written for them.
void RequireRuleRows(db::Database &database, std::int64_t relationId, const QString &table,
                     const Ids &rows)
{
    // The contract type is checked before its rows. With an empty `rows` list, only the type is
    // checked.
    RequireContractType(database, relationId);
    for (const std::int64_t row : rows)
        RequireRecord(database, table, QStringLiteral("ID = ?"), {Id(row)},
                      table == kPayIn ? EarningsRuleGoneText()
                                      : QStringLiteral("Η Κράτηση έχει διαγραφεί από άλλο "
                                                       "Χρήστη!"));
}

// The common steps of the two deletions.
RuleDeletion DeleteRow(db::Database &database, const QString &table, const QString &itemColumn,
                       const QString &usedBySql, std::int64_t relationId, std::int64_t rowId,
                       bool keepLastBaseSalary)
{
    // Each early return below leaves without calling Commit. The check for use by pays and the
    // writes belong to the same transaction.
    db::Transaction transaction(database);
    // A row that a stored pay refers to is never deleted. UsedByPays is returned before anything
    // is read or changed.
    if (Exists(database, usedBySql, {Id(rowId)}))
        return RuleDeletion::UsedByPays;
    db::Recordset row =
        database.Query(QStringLiteral("SELECT * FROM %1 WHERE ID = ?").arg(table), {Id(rowId)});
    // A row already deleted elsewhere is reported as Deleted, so the caller handles it like its
    // own deletion.
    if (row.IsEmpty())
        return RuleDeletion::Deleted; // gone meanwhile
    const db::Value item = row.Field(itemColumn);
    const db::Value from = row.Field(QStringLiteral("ValidFrom"));
    const int order = int(row.Field(QStringLiteral("OrderNo")).toInt());

    // The item's other row with the latest end; open rows come last.
    const db::Value previous = database.Scalar(
        QStringLiteral("SELECT ID FROM %1 WHERE Relations_ID = ? AND %2 = ? AND ID <> ? "
                       "ORDER BY ValidTo DESC")
            .arg(table, itemColumn),
        {Id(relationId), item, Id(rowId)});
    // This applies only when the row is its item's last row and keepLastBaseSalary is set. An
    // earnings item whose SystemPayIn code is "S01" then refuses deletion, and nothing is changed.
    if (previous.isNull() && keepLastBaseSalary &&
        GetFieldValues(database, QStringLiteral("SystemPayIn"), QStringLiteral("ID = ?"), {item},
                       QStringLiteral("Code"), false, QString()) == QLatin1String("S01"))
        return RuleDeletion::LastBaseSalary;

    // When the item has other rows, they share its order number, so no other item is renumbered.
    // Take rows A (first period), B (second) and C (open, starting last). Deleting C finds no
    // later start, so B, which has the latest end, is opened again. Deleting B finds that C starts
    // later, so no row is reopened.
    if (!previous.isNull()) {
        // Only the deletion of the newest period opens the one before it again.
        const bool newest = !Exists(database,
                                    QStringLiteral("SELECT ID FROM %1 WHERE Relations_ID = ? AND "
                                                   "%2 = ? AND ID <> ? AND ValidFrom > ?")
                                        .arg(table, itemColumn),
                                    {Id(relationId), item, Id(rowId), from});
        if (newest)
            database.Execute(
                QStringLiteral("UPDATE %1 SET ValidTo = NULL, Expired = 0 WHERE ID = ?").arg(table),
                {previous});
    } else {
        // The item's last row is gone, so the rows numbered above it close the gap. Deleting
        // number 4 turns 5, 6, … into 4, 5, ….
        MoveOrders(database, table, relationId, order + 1, kLastOrder, -1);
    }
    // Its terms, links and the contracts' own rows go with it.
    database.Execute(QStringLiteral("DELETE FROM %1 WHERE ID = ?").arg(table), {Id(rowId)});
    // The deletion becomes permanent only here, after the reopening or the renumbering.
    transaction.Commit();
    return RuleDeletion::Deleted;
}

} // namespace

// The match is exact against pay::kElige, with no trimming or case folding.
bool LumpSumIsRate(const QString &description)
{
    return description == pay::kElige;
}

// A rate keeps the decimals of the rate format, and a sum is rounded to the cent. PayOutParams
// applies this to ClientAmnt.
double KeptLumpSum(double lumpSum, bool rate)
{
    return rate ? regional::RoundedAsShown(lumpSum, regional::kRateFormat)
                : RoundedToCents(lumpSum);
}

// --- Earnings ------------------------------------------------------------------------------

void SavePayInInPlace(db::Database &database, std::int64_t relationId, std::int64_t rowId,
                      std::int64_t itemId, int storedOrder, int orderNo, const RuleDates &row,
                      const PayInComputationValues &computation, const Ids &terms, const Ids &links)
{
    // The order of steps is: check the rows, renumber, update the row, mark its contract rows,
    // then replace its terms and links.
    db::Transaction transaction(database);
    RequireRuleRows(database, relationId, kPayIn, {rowId});
    // Every deduction that is about to be linked must still exist, or nothing is written.
    RequireRuleRows(database, relationId, kPayOut, links);
    // ReorderItem must run before the UPDATE. It relies on the rows of the item still holding
    // storedOrder, and it leaves rowId for the UPDATE to renumber.
    ReorderItem(database, kPayIn, QStringLiteral("SystemPayIn_ID"), relationId, rowId, itemId,
                storedOrder, orderNo);
    database.Execute(QStringLiteral("UPDATE RelationsPayIn SET OrderNo = ?, ValidFrom = ?, "
                                    "ValidTo = ?, Expired = ?, Parser = ?, ValueAmnt = ?, "
                                    "SystemTableDef_ID = ?, SystemTableDef_Code = ' ' "
                                    "WHERE ID = ?"),
                     {orderNo, DateOrNull(row.validFrom), DateOrNull(row.validTo),
                      db::YesNo(row.expired), computation.parser, computation.valueAmnt,
                      Id(computation.tableId), Id(rowId)});
    // The contract rows of this earnings row take the same expiry mark as the row itself.
    database.Execute(
        QStringLiteral("UPDATE TeachersRelationsPayIn SET Expired = ? WHERE RelationsPayIn_ID = ?"),
        {db::YesNo(row.expired), Id(rowId)});
    // Passing true replaces the stored terms and links entirely with the ticked sets.
    ReplaceChildren(database, QStringLiteral("RelationsPayInTerms"),
                    QStringLiteral("RelationsPayIn_ID"), QStringLiteral("PayTerm_Id"), rowId, terms,
                    true);
    ReplaceChildren(database, QStringLiteral("RelationsPayInOut"),
                    QStringLiteral("RelationsPayIn_ID"), QStringLiteral("RelationsPayOut_ID"),
                    rowId, links, true);
    transaction.Commit();
}

// The previous row of the item is closed with `closing`, and the new row is inserted with the
// given order number. No other row is renumbered.
std::int64_t SavePayInNewValidity(db::Database &database, std::int64_t relationId,
                                  std::int64_t closingId, const RuleDates &closing,
                                  std::int64_t itemId, int orderNo, const RuleDates &row,
                                  const PayInComputationValues &computation, const Ids &terms,
                                  const Ids &links)
{
    db::Transaction transaction(database);
    RequireRuleRows(database, relationId, kPayIn, {closingId});
    RequireRuleRows(database, relationId, kPayOut, links);
    CloseRow(database, kPayIn, closingId, closing);
    const std::int64_t newId = InsertPayIn(database, relationId, itemId, orderNo, row, computation);
    // The contracts' own amounts of the closed row are not carried over.
    database.Execute(QStringLiteral("INSERT INTO TeachersRelationsPayIn (TeachersRelations_ID, "
                                    "RelationsPayIn_ID, Inactive, NewAmnt, Expired, isWholeAmnt) "
                                    "SELECT Id, ?, 0, 0, 0, 0 FROM TeachersRelations "
                                    "WHERE RelationId = ?"),
                     {Id(newId), Id(relationId)});
    // The contract rows of the closed earnings row get their Expired mark set, while those of the
    // new row start at 0.
    database.Execute(QStringLiteral("UPDATE TeachersRelationsPayIn SET Expired = -1 "
                                    "WHERE RelationsPayIn_ID = ?"),
                     {Id(closingId)});
    // Passing false is enough here, because the new row has no terms or links yet.
    ReplaceChildren(database, QStringLiteral("RelationsPayInTerms"),
                    QStringLiteral("RelationsPayIn_ID"), QStringLiteral("PayTerm_Id"), newId, terms,
                    false);
    ReplaceChildren(database, QStringLiteral("RelationsPayInOut"),
                    QStringLiteral("RelationsPayIn_ID"), QStringLiteral("RelationsPayOut_ID"),
                    newId, links, false);
    transaction.Commit();
    return newId;
}

// A new item at an order number already in use pushes down every row from that number on. With
// maxOrderNo 6 and orderNo 3, rows 3..6 become 4..7. An orderNo of 7 shifts nothing.
std::int64_t SavePayInNewItem(db::Database &database, std::int64_t relationId, std::int64_t itemId,
                              int orderNo, int maxOrderNo, const RuleDates &row,
                              const PayInComputationValues &computation)
{
    db::Transaction transaction(database);
    RequireContractType(database, relationId);
    if (orderNo <= maxOrderNo)
        MoveOrders(database, kPayIn, relationId, orderNo, kLastOrder, 1);
    const std::int64_t newId = InsertPayIn(database, relationId, itemId, orderNo, row, computation);
    // The months and the pay for illness, as far as the terms exist.
    database.Execute(QStringLiteral("INSERT INTO RelationsPayInTerms (RelationsPayIn_ID, "
                                    "PayTerm_Id) SELECT ?, Id FROM PayTerms "
                                    "WHERE (Id BETWEEN 1 AND 12) OR Id = 22 ORDER BY Id"),
                     {Id(newId)});
    // The deductions of the type as they stand now, whatever the links grid showed before.
    database.Execute(QStringLiteral("INSERT INTO RelationsPayInOut (RelationsPayIn_ID, "
                                    "RelationsPayOut_ID) SELECT ?, ID FROM RelationsPayOut "
                                    "WHERE Relations_ID = ? AND Expired = 0"),
                     {Id(newId), Id(relationId)});
    // Dates are compared by their DateKey strings, so the start and each contract's end use the
    // same key form.
    const QString start = DateKey(DateOrNull(row.validFrom));
    for (db::Recordset contracts = database.Query(
             QStringLiteral("SELECT Id, EndDate FROM TeachersRelations WHERE RelationId = ?"),
             {Id(relationId)});
         !contracts.Eof(); contracts.MoveNext()) {
        const db::Value end = contracts.Field(QStringLiteral("EndDate"));
        // A contract that ends on or before the rule's start gets an inactive row. A contract with
        // no end date gets an active one.
        const bool inactive = IsDate(end) && DateKey(end) <= start;
        database.Execute(QStringLiteral("INSERT INTO TeachersRelationsPayIn (TeachersRelations_ID, "
                                        "RelationsPayIn_ID, Inactive, NewAmnt, Expired, "
                                        "isWholeAmnt) VALUES (?, ?, ?, 0, 0, 0)"),
                         {contracts.Field(QStringLiteral("Id")), Id(newId), db::YesNo(inactive)});
    }
    transaction.Commit();
    return newId;
}

// --- Deductions ----------------------------------------------------------------------------

void SavePayOutInPlace(db::Database &database, std::int64_t relationId, std::int64_t rowId,
                       std::int64_t kindId, int storedOrder, int orderNo, const RuleDates &row,
                       const PayOutValues &values, const Ids &terms)
{
    // Only the deduction row and its terms are written here. Its links to earnings rows are left
    // as they are.
    db::Transaction transaction(database);
    RequireRuleRows(database, relationId, kPayOut, {rowId});
    ReorderItem(database, kPayOut, QStringLiteral("SystemPayOut_ID"), relationId, rowId, kindId,
                storedOrder, orderNo);
    // The parameters are the order first, then the 11 shared values, then rowId for the WHERE
    // clause.
    db::Params params{orderNo};
    for (const db::Value &value : PayOutParams(database, kindId, row, values))
        params.push_back(value);
    params.push_back(Id(rowId));
    database.Execute(QStringLiteral("UPDATE RelationsPayOut SET OrderNo = ?, MasterPRC = ?, "
                                    "ClientPRC = ?, ClientAmnt = ?, ValidFrom = ?, ValidTo = ?, "
                                    "Expired = ?, FictitiousSalaryAmount = ?, RKad = ?, "
                                    "RSpecialityCode = ?, RCoverPackCode = ?, ExtraRowAPD = ? "
                                    "WHERE ID = ?"),
                     params);
    ReplaceChildren(database, QStringLiteral("RelationsPayOutTerms"),
                    QStringLiteral("RelationsPayOut_ID"), QStringLiteral("PayTerm_Id"), rowId,
                    terms, true);
    transaction.Commit();
}

// Only the earnings rows the caller lists are considered. Each one that was linked to the closed
// deduction row is linked to the new row as well, unless that link already exists.
std::int64_t SavePayOutNewValidity(db::Database &database, std::int64_t relationId,
                                   std::int64_t closingId, const RuleDates &closing,
                                   std::int64_t kindId, int orderNo, const RuleDates &row,
                                   const PayOutValues &values, const Ids &terms,
                                   const Ids &listedPayIns)
{
    db::Transaction transaction(database);
    RequireRuleRows(database, relationId, kPayOut, {closingId});
    CloseRow(database, kPayOut, closingId, closing);
    const std::int64_t newId = InsertPayOut(database, relationId, kindId, orderNo, row, values);
    ReplaceChildren(database, QStringLiteral("RelationsPayOutTerms"),
                    QStringLiteral("RelationsPayOut_ID"), QStringLiteral("PayTerm_Id"), newId,
                    terms, false);
    const QString linked = QStringLiteral("SELECT RelationsPayIn_ID FROM RelationsPayInOut "
                                          "WHERE RelationsPayIn_ID = ? AND RelationsPayOut_ID = ?");
    for (const std::int64_t payIn : listedPayIns)
        if (Exists(database, linked, {Id(payIn), Id(closingId)}) &&
            !Exists(database, linked, {Id(payIn), Id(newId)}))
            database.Execute(QStringLiteral("INSERT INTO RelationsPayInOut (RelationsPayIn_ID, "
                                            "RelationsPayOut_ID) VALUES (?, ?)"),
                             {Id(payIn), Id(newId)});
    transaction.Commit();
    return newId;
}

std::int64_t SavePayOutNewItem(db::Database &database, std::int64_t relationId, std::int64_t kindId,
                               int orderNo, int maxOrderNo, const RuleDates &row,
                               const PayOutValues &values)
{
    db::Transaction transaction(database);
    RequireContractType(database, relationId);
    if (orderNo <= maxOrderNo)
        MoveOrders(database, kPayOut, relationId, orderNo, kLastOrder, 1);
    const std::int64_t newId = InsertPayOut(database, relationId, kindId, orderNo, row, values);

    db::Recordset kind = database.Query(
        QStringLiteral("SELECT IKA, FMY FROM SystemPayOut WHERE ID = ?"), {Id(kindId)});
    // When the kind is missing, both flags are false, so `ika || !fmy` is true and the wide set of
    // terms is used.
    const bool ika = !kind.IsEmpty() && kind.Field(QStringLiteral("IKA")).toBool();
    const bool fmy = !kind.IsEmpty() && kind.Field(QStringLiteral("FMY")).toBool();
    // An insurance contribution, or anything but a tax alone, gets the wide set of terms.
    InsertDefaultPayOutTerms(database, ika || !fmy, newId);

    // The new deduction is linked to every earnings row of the type whose end gives an empty key,
    // or ends after the deduction's start. Earnings rows that end on or before that start get no
    // link.
    const QString start = DateKey(DateOrNull(row.validFrom));
    for (db::Recordset payIns = database.Query(
             QStringLiteral("SELECT ID, ValidTo FROM RelationsPayIn WHERE Relations_ID = ?"),
             {Id(relationId)});
         !payIns.Eof(); payIns.MoveNext()) {
        const db::Value end = payIns.Field(QStringLiteral("ValidTo"));
        if (DateKey(end).isEmpty() || DateKey(end) > start)
            database.Execute(QStringLiteral("INSERT INTO RelationsPayInOut (RelationsPayIn_ID, "
                                            "RelationsPayOut_ID) VALUES (?, ?)"),
                             {payIns.Field(QStringLiteral("ID")), Id(newId)});
    }
    transaction.Commit();
    return newId;
}

// --- Deleting one row ----------------------------------------------------------------------

RuleDeletion DeletePayInRow(db::Database &database, std::int64_t relationId, std::int64_t rowId)
{
    // For earnings, use is found in TeachersPayIn, and the last row of an "S01" item is kept.
    return DeleteRow(database, kPayIn, QStringLiteral("SystemPayIn_ID"),
                     QStringLiteral("SELECT ID FROM TeachersPayIn WHERE RelationsPayIn_ID = ?"),
                     relationId, rowId, true);
}

RuleDeletion DeletePayOutRow(db::Database &database, std::int64_t relationId, std::int64_t rowId)
{
    // For deductions, use is found in TeachersPayOut. LastBaseSalary is never returned, because
    // keepLastBaseSalary is false.
    return DeleteRow(database, kPayOut, QStringLiteral("SystemPayOut_ID"),
                     QStringLiteral("SELECT ID FROM TeachersPayOut WHERE RelationsPayOut_ID = ?"),
                     relationId, rowId, false);
}

// Returns true when at least one stored pay holds both an earnings entry of payInRowId and a
// deduction entry of payOutRowId, found by joining both to TeachersPay on PayId.
bool PayHoldsLink(db::Database &database, std::int64_t payInRowId, std::int64_t payOutRowId)
{
    return Exists(database,
                  QStringLiteral("SELECT TeachersPay.PayId FROM (TeachersPay INNER JOIN "
                                 "TeachersPayIn ON TeachersPay.PayId = "
                                 "TeachersPayIn.TeachersPay_PayID) INNER JOIN TeachersPayOut ON "
                                 "TeachersPay.PayId = TeachersPayOut.TeachersPay_PayID "
                                 "WHERE TeachersPayOut.RelationsPayOut_ID = ? "
                                 "AND TeachersPayIn.RelationsPayIn_ID = ?"),
                  {Id(payOutRowId), Id(payInRowId)});
}

} // namespace contracts
