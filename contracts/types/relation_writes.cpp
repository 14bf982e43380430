/*
 * Writes a contract type and its ceilings history through db::Database. Each writer opens a
 * db::Transaction and commits only after every statement has run, so an exception or early return
 * leaves none of its work kept. Typed names pass through StoredText before they are stored or
 * compared. The six ceiling amounts pass through CeilingParams, in the column order that
 * kInsertCeilings and the in-place UPDATE expect after their leading id. DeleteRelation works in
 * two steps: the guarded delete in one transaction, then the enabled-relations repair in a second,
 * whose db::Error becomes a warning rather than a throw.
 */
#include "contracts/types/relation_writes.h"

#include "common/money.h"
#include "common/record_gone.h"
#include "common/values.h"
#include "contracts/types/type_values.h"
#include "schema/repairs/enabled_relations.h"

namespace contracts {

namespace {

using internal::Id;

// Each amount to the cent the card and the grid show.
db::Params CeilingParams(const CeilingValues &ceilings)
{
    // The order must match the placeholders that follow Relations_ID in kInsertCeilings and that
    // follow SET in the in-place UPDATE: monthly, new monthly, daily, new daily, the ConstIKA
    // flag, then its amount.
    return {RoundedToCents(ceilings.maxAmnt),  RoundedToCents(ceilings.maxAmntNew),
            RoundedToCents(ceilings.maxDaily), RoundedToCents(ceilings.maxDailyNew),
            db::YesNo(ceilings.constIKA),      RoundedToCents(ceilings.constAmnt)};
}

// Eight placeholders: the relation id, the six CeilingParams values, then ValidFrom. ValidTo is
// written NULL and Expired 0, so every row inserted through this text is an open row.
const QString kInsertCeilings = QStringLiteral(
    "INSERT INTO RelationsPayIKAAmnts (Relations_ID, MaxAmntIKA, MaxAmntIKANew, MaxDailyAmntIKA, "
    "MaxDailyAmntIKANew, ConstIKA, ConstIKAAmnt, ValidFrom, ValidTo, Expired) "
    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, NULL, 0)");

} // namespace

CeilingValues ProposedCeilings()
{
    CeilingValues ceilings;
    ceilings.maxAmnt = ceilings.maxAmntNew = 7126.94;
    // A 25th of the monthly ceiling with all its decimals; the box keeps it as it shows it, to
    // cents.
    ceilings.maxDaily = ceilings.maxDailyNew = 285.0776;
    return ceilings;
}

QString StoredText(const QString &typed)
{
    // Trimming runs first, then apostrophes and CRLF pairs are removed. " O'Neil " becomes
    // "ONeil". Only the two-character pair \r\n is removed; a lone \r or \n stays. Text of only
    // blanks ends as a single blank, never as empty text.
    QString text = TrimBlanks(typed);
    text.remove(QLatin1Char('\''));
    text.remove(QStringLiteral("\r\n"));
    return text.isEmpty() ? QStringLiteral(" ") : text;
}

QString StoredRelationName(const QString &typed)
{
    return StoredText(typed);
}

bool RelationNameTaken(db::Database &database, const QString &typed, std::int64_t exceptId)
{
    // Scalar gives a null value when no row matches, so any other row holding the stored form of
    // the name makes it taken. Excluding exceptId lets a rename keep the type's own name.
    return !database
                .Scalar(QStringLiteral("SELECT Id FROM Relations WHERE Relation = ? AND Id <> ?"),
                        {StoredRelationName(typed), Id(exceptId)})
                .isNull();
}

std::int64_t InsertRelation(db::Database &database, const QString &typed,
                            const CeilingValues &ceilings, const QDate &today)
{
    // Every insert below shares this transaction; an exception before Commit leaves no new type,
    // no ceilings row and no salary line.
    db::Transaction transaction(database);
    database.Execute(
        QStringLiteral("INSERT INTO Relations (Relation, NewRowForKorvane) VALUES (?, 0)"),
        {StoredRelationName(typed)});
    // Read straight after the Relations insert, before a later insert changes the last insert id.
    const std::int64_t relationId = database.LastInsertId();

    db::Params ceilingRow{Id(relationId)};
    for (const db::Value &value : CeilingParams(ceilings))
        ceilingRow.push_back(value);
    // The first ceilings row always opens on this fixed date, whatever today is.
    ceilingRow.push_back(QDate(2004, 1, 1));
    database.Execute(kInsertCeilings, ceilingRow);

    // When no SystemPayIn row has code S01, the salary line is still inserted, with SystemPayIn_ID
    // 0.
    const db::Value baseSalary =
        database.Scalar(QStringLiteral("SELECT ID FROM SystemPayIn WHERE Code = 'S01'"));
    // ValidFrom keeps today's year and month and sets the day to 1, so a today in the middle of a
    // month gives the first day of that same month.
    database.Execute(
        QStringLiteral("INSERT INTO RelationsPayIn (Relations_ID, SystemPayIn_ID, OrderNo, "
                       "ValidFrom, ValidTo, Expired, Parser, ValueAmnt, SystemTableDef_ID, "
                       "SystemTableDef_Code, NewRowForKorvane) "
                       "VALUES (?, ?, 1, ?, NULL, 0, ' ', 0, 0, ' ', 0)"),
        {Id(relationId), baseSalary.isNull() ? db::Value(0) : baseSalary,
         QDate(today.year(), today.month(), 1)});
    // Taken before the terms insert, which adds many rows in a single statement and would move the
    // last insert id.
    const std::int64_t payInId = database.LastInsertId();
    // The terms are the ids the table holds, whatever gaps its numbering has.
    database.Execute(QStringLiteral("INSERT INTO RelationsPayInTerms (RelationsPayIn_ID, "
                                    "PayTerm_Id) SELECT ?, Id FROM PayTerms WHERE Id <> 99 "
                                    "ORDER BY Id"),
                     {Id(payInId)});
    transaction.Commit();
    return relationId;
}

void RequireContractType(db::Database &database, std::int64_t relationId)
{
    // RequireRecord throws when no Relations row has the id; the text the clerk sees comes from
    // ContractTypeGoneText.
    RequireRecord(database, QStringLiteral("Relations"), QStringLiteral("Id = ?"), {Id(relationId)},
                  ContractTypeGoneText());
}

bool UpdateRelationInPlace(db::Database &database, std::int64_t relationId,
                           std::int64_t ceilingsRowId, const QString &typed,
                           const CeilingValues &ceilings)
{
    db::Transaction transaction(database);
    // Checked inside the transaction, so that the rename and the ceilings update never run against
    // a type that another workstation has already deleted.
    RequireContractType(database, relationId);
    database.Execute(QStringLiteral("UPDATE Relations SET Relation = ? WHERE Id = ?"),
                     {StoredRelationName(typed), Id(relationId)});
    db::Params params = CeilingParams(ceilings);
    params.push_back(Id(ceilingsRowId));
    database.Execute(QStringLiteral("UPDATE RelationsPayIKAAmnts SET MaxAmntIKA = ?, "
                                    "MaxAmntIKANew = ?, MaxDailyAmntIKA = ?, "
                                    "MaxDailyAmntIKANew = ?, ConstIKA = ?, ConstIKAAmnt = ? "
                                    "WHERE Id = ?"),
                     params);
    // Changes reports the rows hit by the last statement, the ceilings UPDATE; zero means
    // ceilingsRowId matched no row.
    if (database.Changes() == 0)
        return false; // no open row: nothing is written, the name included
    transaction.Commit();
    return true;
}

void AddCeilingsValidity(db::Database &database, std::int64_t relationId, std::int64_t closingRowId,
                         const QDate &closingEnd, bool closingExpired,
                         const CeilingValues &ceilings)
{
    db::Transaction transaction(database);
    RequireContractType(database, relationId);
    // The closing row gets its end and expiry first. The new row then starts the day after
    // closingEnd, so an end on the last day of a month gives a start on the first of the next.
    database.Execute(
        QStringLiteral("UPDATE RelationsPayIKAAmnts SET ValidTo = ?, Expired = ? WHERE Id = ?"),
        {closingEnd, db::YesNo(closingExpired), Id(closingRowId)});
    db::Params newRow{Id(relationId)};
    for (const db::Value &value : CeilingParams(ceilings))
        newRow.push_back(value);
    newRow.push_back(closingEnd.addDays(1));
    database.Execute(kInsertCeilings, newRow);
    transaction.Commit();
}

bool RelationInUse(db::Database &database, std::int64_t relationId)
{
    // Any TeachersRelations row naming the type counts, whichever company it belongs to.
    return !database
                .Scalar(QStringLiteral("SELECT Id FROM TeachersRelations WHERE RelationId = ?"),
                        {Id(relationId)})
                .isNull();
}

namespace {

QString RepairNotRunText(const db::Error &error)
{
    // A Busy error gets a fixed reason in place of the driver's text; every other kind shows
    // error.message().
    const QString reason =
        error.kind() == db::Error::Kind::Busy
            ? QStringLiteral("τα αρχεία του συστήματος χρησιμοποιούνται αυτή τη στιγμή από άλλο "
                             "σταθμό εργασίας.")
            : error.message();
    return QStringLiteral("Η Σύμβαση διαγράφηκε, αλλά ο έλεγχος των ενεργών συμβάσεων που "
                          "ακολουθεί τη διαγραφή δεν έγινε: ") +
           reason +
           QStringLiteral("\n\nΕκτελέστε αργότερα τον «Έλεγχο Δεδομένων...» από το μενού "
                          "«Σύστημα».");
}

} // namespace

RelationDeletion DeleteRelation(db::Database &database, std::int64_t relationId,
                                schema::RepairReporter &reporter)
{
    {
        db::Transaction transaction(database);
        // Counts the pays of every contract of this type that carry any of the three sent flags; a
        // single such pay is enough to refuse.
        const std::int64_t sent =
            database
                .Scalar(QStringLiteral("SELECT count(*) FROM TeachersPay WHERE "
                                       "PayTeacherRelationId IN (SELECT Id FROM TeachersRelations "
                                       "WHERE RelationId = ?) AND (PayIsSendToAPD <> 0 OR "
                                       "PayIsSendToFMY <> 0 OR PayIsSendToBNK <> 0)"),
                        {Id(relationId)})
                .toInt();
        // Returns before Commit, so the refused deletion writes nothing.
        if (sent > 0)
            return RelationDeletion::RefusedSentPays;
        // The contracts, their pays with their lines and repayments, and the type's rules go
        // with the row through the schema's cascades.
        database.Execute(QStringLiteral("DELETE FROM Relations WHERE Id = ?"), {Id(relationId)});
        transaction.Commit();
    }
    // The marks are work of their own: a repair that cannot run leaves the deletion made, and
    // the clerk is told that, not that the deletion failed.
    try {
        // Opens only after the delete has committed, so a failure in the repair cannot undo the
        // deletion.
        db::Transaction repair(database);
        schema::CheckAndFixEnabledRelations(database, reporter);
        repair.Commit();
    } catch (const db::Error &error) {
        // Only db::Error is caught here. It reaches the clerk as a warning through the reporter,
        // and the function still returns Deleted.
        reporter.Message(schema::RepairReporter::Icon::Warning, QStringLiteral("Διαγραφή Σύμβασης"),
                         RepairNotRunText(error));
    }
    return RelationDeletion::Deleted;
}

} // namespace contracts
