/*
 * Checks and repairs data in the payroll database. RunDataRepairs marks pay-in and deduction rows
 * whose ValidTo has passed as expired, then runs the enabled-relations check. The two other checks
 * work separately: one links expired deductions that pay lines still use to the earnings rows in
 * force, and the other deletes monthly pays filed under the wrong month once the user agrees.
 * Failed steps are reported through StepFailures with their step numbers, and each check returns
 * true only when it finished without a reported failure.
 */
#include "schema/repairs/data_repairs.h"

#include "schema/repairs/enabled_relations.h"
#include "schema/repairs/step_failures.h"

#include <QDate>
#include <vector>

namespace schema {

namespace {

using repairs_detail::StepFailures;

const QString kCheckTitle = QStringLiteral("Έλεγχος Δεδομένων");

QString Today()
{
    // The ISO form sorts as text in date order, which the ValidTo < ? comparisons below depend on.
    return QDate::currentDate().toString(Qt::ISODate);
}

std::vector<db::Value> FirstColumn(db::Database &database, const QString &sql,
                                   const db::Params &params)
{
    std::vector<db::Value> values;
    // Collects column 0 of every row; a db::Error from the query is left to the caller.
    for (db::Recordset rs = database.Query(sql, params); !rs.Eof(); rs.MoveNext())
        values.push_back(rs.Field(0));
    return values;
}

// --- Missing deduction links -----------------------------------------------------------------

constexpr int kReadLinks = 102;
// These step numbers are handed to StepFailures::Report to tell which statement failed.
constexpr int kReadExpiredPayOuts = 110;
constexpr int kTestLink = 114;
constexpr int kInsertLink = 126;

// The deduction links of every earnings row in force, with the contract type and the system
// deduction of the linked deduction row.
const QString kLinksInForce =
    QStringLiteral("SELECT DISTINCT RelationsPayIn.Relations_ID, RelationsPayOut.SystemPayOut_Id, "
                   "RelationsPayInOut.RelationsPayIn_Id, RelationsPayInOut.RelationsPayOut_Id "
                   "FROM RelationsPayOut INNER JOIN (RelationsPayIn INNER JOIN RelationsPayInOut "
                   "ON RelationsPayIn.ID = RelationsPayInOut.RelationsPayIn_Id) "
                   "ON RelationsPayOut.ID = RelationsPayInOut.RelationsPayOut_Id "
                   "WHERE RelationsPayIn.Expired = 0");

// Expired rows of one deduction of one contract type that at least one pay line uses.
const QString kExpiredPayOutsInUse =
    QStringLiteral("SELECT DISTINCT RelationsPayOut.ID "
                   "FROM TeachersPayOut INNER JOIN RelationsPayOut "
                   "ON TeachersPayOut.RelationsPayOut_ID = RelationsPayOut.ID "
                   "WHERE RelationsPayOut.Expired <> 0 AND RelationsPayOut.Relations_Id = ? "
                   "AND RelationsPayOut.SystemPayOut_Id = ? "
                   "ORDER BY RelationsPayOut.ID");

// For one earnings row in force, finds the expired rows of the same contract type and system
// deduction that some pay line still uses, and links each one that has no link yet. Example:
// pay-in 10 in force under contract type 2 is linked to a row of system deduction 3; expired rows
// 41 and 57 of type 2 and deduction 3 are used by pay lines, so links (10, 41) and (10, 57) are
// added unless they already exist.
void LinkExpiredPayOuts(db::Database &database, StepFailures &failures, const db::Value &payIn,
                        const db::Value &relation, const db::Value &systemPayOut)
{
    std::vector<db::Value> payOuts;
    try {
        payOuts = FirstColumn(database, kExpiredPayOutsInUse, {relation, systemPayOut});
    } catch (const db::Error &e) {
        // Without this list there is nothing to link for this row, and the caller moves on to the
        // next one.
        failures.Report(e, kReadExpiredPayOuts);
        return;
    }
    for (const db::Value &payOut : payOuts) {
        try {
            const db::Value found = database.Scalar(
                QStringLiteral("SELECT 1 FROM RelationsPayInOut WHERE RelationsPayIn_Id = ? "
                               "AND RelationsPayOut_Id = ? LIMIT 1"),
                {payIn, payOut});
            if (!found.isNull())
                continue;
        } catch (const db::Error &e) {
            // The insert below still runs; a pair that exists is refused by its unique index.
            failures.Report(e, kTestLink);
        }
        try {
            database.Execute(QStringLiteral("INSERT INTO RelationsPayInOut "
                                            "(RelationsPayIn_ID, RelationsPayOut_ID) "
                                            "VALUES (?, ?)"),
                             {payIn, payOut});
        } catch (const db::Error &e) {
            // A failed insert is reported, and the remaining rows are still tried.
            failures.Report(e, kInsertLink);
        }
    }
}

// --- Misplaced pays --------------------------------------------------------------------------

constexpr int kCountMisplaced = 102;
constexpr int kDeleteRepayments = 109;
constexpr int kDeletePayIn = 112;
constexpr int kDeletePayOut = 116;
constexpr int kDeleteAbsenceDays = 117;
constexpr int kDeletePays = 120;

// A monthly pay belongs to the month of its term.
const QString kMisplaced =
    QStringLiteral("TeachersPay.PayTermId <= 12 AND TeachersPay.PayMonth <> TeachersPay.PayTermId");
// Pays included in a file sent to the insurance fund, the tax office or a bank are protected.
const QString kUnprotected =
    QStringLiteral("TeachersPay.PayIsSendToAPD = 0 AND TeachersPay.PayIsSendToFMY = 0 "
                   "AND TeachersPay.PayIsSendToBNK = 0");

// Every delete uses this subquery. A pay with PayMonth 6 and PayTermId 5 that has not been sent
// qualifies, while pays of terms above 12, such as 17, never do.
QString DeletablePayIds()
{
    return QStringLiteral("SELECT TeachersPay.PayId FROM TeachersPay WHERE ") + kMisplaced +
           QStringLiteral(" AND ") + kUnprotected;
}

QString ProtectedNote(std::int64_t count)
{
    return QStringLiteral("%1 λανθασμένες εγγραφές Μισθοδοσίας έχουν κλειδωθεί με την αποστολή "
                          "τους (ΑΠΔ, ΦΜΥ ή Τράπεζα) και δεν διαγράφονται.")
        .arg(count);
}

// One entry of kDeleteSteps holds the statement up to its open IN bracket, to be closed around
// DeletablePayIds, and the step number to report if it fails.
struct DeleteStep {
    const char *sqlHead;
    int line;
};

// Repayment rows, lines and absence days go before the pays, so that each statement still finds
// its pays by the same condition as the count.
constexpr DeleteStep kDeleteSteps[] = {
    {"DELETE FROM TeachersLoans WHERE LoanPayId IN (", kDeleteRepayments},
    {"DELETE FROM TeachersPayIn WHERE TeachersPay_PayID IN (", kDeletePayIn},
    {"DELETE FROM TeachersPayOut WHERE TeachersPay_PayID IN (", kDeletePayOut},
    {"DELETE FROM TeachersPayDates WHERE PayId IN (", kDeleteAbsenceDays},
    {"DELETE FROM TeachersPay WHERE PayId IN (", kDeletePays},
};

} // namespace

// Returns false at once when the list of links cannot be read; otherwise it returns true only if
// no step failed.
bool CheckAndFixMissedRelationsPayInOuts(db::Database &database, RepairReporter &reporter)
{
    StepFailures failures(reporter, "CheckAndFixMissedRelationsPayInOuts");
    db::Recordset links;
    try {
        links = database.Query(kLinksInForce);
    } catch (const db::Error &e) {
        // Every later step works on this list.
        failures.Report(e, kReadLinks);
        return false;
    }
    for (; !links.Eof(); links.MoveNext())
        LinkExpiredPayOuts(database, failures, links.Field(2), links.Field(0), links.Field(1));
    return !failures.any();
}

bool CheckAndFixMisplacedPayments(db::Database &database, RepairReporter &reporter)
{
    StepFailures failures(reporter, "CheckAndFixMisplacedPayments");
    std::int64_t deletable = 0;
    std::int64_t protectedPays = 0;
    try {
        // A single pass counts all misplaced pays and, among them, the unprotected ones. For
        // example, 5 misplaced pays of which 2 were sent give deletable 3 and protectedPays 2.
        // coalesce keeps the sum at 0 when no row matches.
        db::Recordset rs = database.Query(
            QStringLiteral("SELECT count(*), coalesce(sum(CASE WHEN ") + kUnprotected +
            QStringLiteral(" THEN 1 ELSE 0 END), 0) FROM TeachersPay WHERE ") + kMisplaced);
        deletable = rs.Field(1).toInt();
        protectedPays = rs.Field(0).toInt() - deletable;
    } catch (const db::Error &e) {
        failures.Report(e, kCountMisplaced);
        return false;
    }

    // When nothing can be deleted, an information message names any protected pays, and false is
    // returned because nothing changed.
    if (deletable == 0) {
        reporter.Message(RepairReporter::Icon::Information, kCheckTitle,
                         protectedPays == 0
                             ? QStringLiteral("Δεν Βρέθηκαν λανθασμένες εγγραφές Μισθοδοσίας")
                             : ProtectedNote(protectedPays));
        return false;
    }

    QString question = QStringLiteral("Βρέθηκαν %1 λανθασμένες εγγραφές Μισθοδοσίας προς "
                                      "διαγραφή! Να εκτελεστεί η διαγραφή τους;")
                           .arg(deletable);
    if (protectedPays > 0)
        question += QStringLiteral("\n\n") + ProtectedNote(protectedPays);
    // If the user declines, everything stays as it was and false is returned.
    if (!reporter.Question(kCheckTitle, question))
        return false;

    // Statements run in kDeleteSteps order, and a failure stops the run before any later
    // statement.
    for (const DeleteStep &step : kDeleteSteps) {
        try {
            database.Execute(QString::fromUtf8(step.sqlHead) + DeletablePayIds() +
                             QStringLiteral(")"));
        } catch (const db::Error &e) {
            // Deleting the pays without their dependants would leave orphans behind.
            failures.Report(e, step.line);
            return false;
        }
    }
    return true;
}

bool ExpireRelationsPayIn(db::Database &database, std::exception_ptr *failure)
{
    try {
        // Rows whose ValidTo is a date earlier than today are set to -1; rows that were already
        // expired match again and keep -1.
        database.Execute(QStringLiteral("UPDATE RelationsPayIn SET Expired = -1 "
                                        "WHERE IsDate(ValidTo) <> 0 AND ValidTo < ?"),
                         {Today()});
        // Carries the expiry over to the contracts' pay-in rows for every expired pay-in row,
        // including rows expired by earlier runs.
        database.Execute(QStringLiteral("UPDATE TeachersRelationsPayIn SET Expired = -1 "
                                        "WHERE RelationsPayIn_Id IN "
                                        "(SELECT Id FROM RelationsPayIn WHERE Expired <> 0)"));
    } catch (const db::Error &) {
        // The error is handed back through failure when a pointer is given; with a null pointer,
        // only the false result reports it.
        if (failure)
            *failure = std::current_exception();
        return false;
    }
    return true;
}

bool ExpireRelationsPayOut(db::Database &database, std::exception_ptr *failure)
{
    try {
        database.Execute(QStringLiteral("UPDATE RelationsPayOut SET Expired = -1 "
                                        "WHERE IsDate(ValidTo) <> 0 AND ValidTo < ?"),
                         {Today()});
    } catch (const db::Error &) {
        if (failure)
            *failure = std::current_exception();
        return false;
    }
    return true;
}

bool RunDataRepairs(db::Database &database, RepairReporter &reporter)
{
    std::exception_ptr payInFailure, payOutFailure;
    // All three steps run whatever the earlier ones did, and errors are rethrown only afterwards.
    // The pay-in error comes first, so a pay-out error is thrown only when the pay-in step
    // succeeded.
    const bool payIn = ExpireRelationsPayIn(database, &payInFailure);
    const bool payOut = ExpireRelationsPayOut(database, &payOutFailure);
    const bool relations = CheckAndFixEnabledRelations(database, reporter);
    if (payInFailure)
        std::rethrow_exception(payInFailure);
    if (payOutFailure)
        std::rethrow_exception(payOutFailure);
    // This is reached only when neither expiry threw, so a false result here can only come from
    // the enabled-relations check.
    return payIn && payOut && relations;
}

} // namespace schema
