/*
 * Reads and writes an employee contract's stored pays for a pay period: the TeachersPay rows,
 * their earnings, deduction and absence-date rows, and the repayment rows in TeachersLoans. The
 * read functions list contracts, departments (schools) and stored pays, and load the earlier-leave
 * figures into the engine state. ReadPeriodPays takes a snapshot of the period's pay ids, sent
 * marks and columns. Each writer (SaveTeachersPay, DeletePeriodPays, DropUnsavedDepartmentPays)
 * opens a transaction and reads the period again. It compares that with the snapshot the caller
 * passes in, throws PaysChangedElsewhere if they differ, and returns a new snapshot to pass to the
 * next write. A save first turns the engine state into a PayRecord with RecordFromState, then
 * inserts one pay row, with its lines, for each column it stores.
 */
#include "pay/window/pay_store.h"

#include "common/app_error.h"
#include "common/money.h"
#include "common/record_gone.h"
#include "pay/engine/pay_terms.h"
#include "pay/window/leave_days.h"
#include "pay/window/pay_rules.h"
#include "pay/window/pay_sums.h"
#include "platform/locale/regional.h"

#include <algorithm>
#include <stdexcept>

namespace paywindow {

using namespace pay::terms;

namespace {

// Every id parameter is bound as a long long, so ids of either width bind as the same integer
// type.
db::Value Id(std::int64_t id)
{
    return db::Value(static_cast<long long>(id));
}

// Builds the marks for an IN list: a count of 3 gives "?,?,?", and 0 gives an empty string.
// Callers therefore return early on an empty id list rather than send "IN ()".
QString Placeholders(std::size_t count)
{
    QStringList marks;
    for (std::size_t n = 0; n < count; ++n)
        marks << QStringLiteral("?");
    return marks.join(QLatin1Char(','));
}

// The values are bound in the ids' order, one for each mark that Placeholders(ids.size()) makes.
db::Params IdParams(const std::vector<std::int64_t> &ids)
{
    db::Params params;
    for (std::int64_t id : ids)
        params.push_back(Id(id));
    return params;
}

// An invalid date is bound as a default db::Value, so an unset leave date is stored as no date.
db::Value DateOrNull(const QDate &date)
{
    return date.isValid() ? db::Value(date) : db::Value();
}

// Removes every carriage return and line feed without putting a space in their place: "a\r\nb"
// becomes "ab". Comments and loan descriptions are stored on one line.
QString OneLine(QString text)
{
    return text.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
}

// The exact-period filter takes four parameters in the order PeriodParams gives them; callers
// append their own conditions after it with " AND ...".
const QString kPeriodWhere =
    QStringLiteral(" WHERE PayTeacherRelationId = ? AND PayTermId = ? AND PayYear = ? "
                   "AND PayMonth = ?");

// Contract, term, year, month: the same order as the marks of kPeriodWhere.
db::Params PeriodParams(std::int64_t contractId, const PayPeriod &period)
{
    return {Id(contractId), period.payTermId, period.year, period.month};
}

} // namespace

// --- Contracts and departments -----------------------------------------------------------------

QString ContractEntry::Text() const
{
    // An open contract (invalid end) is shown as relation, start date, then a trailing " - " with
    // nothing after it.
    return relation + QStringLiteral(" - ") + regional::ShortDateText(start) +
           QStringLiteral(" - ") + (end.isValid() ? regional::ShortDateText(end) : QString());
}

// Lists the employee's contracts at the company, the newest start first and, for equal starts, the
// higher id first. With activeOnly, only contracts whose EnabledRelation is non-zero are listed.
std::vector<ContractEntry> EmployeeContracts(db::Database &database, std::int64_t masterId,
                                             std::int64_t companyId, bool activeOnly)
{
    QString sql = QStringLiteral(
        "SELECT Relations.Relation, TeachersRelations.StartDate, TeachersRelations.EndDate, "
        "TeachersRelations.Id FROM Relations INNER JOIN TeachersRelations ON Relations.Id = "
        "TeachersRelations.RelationId WHERE MasterId = ? AND CompanyId = ?");
    if (activeOnly)
        sql += QStringLiteral(" AND EnabledRelation <> 0");
    sql += QStringLiteral(" ORDER BY StartDate DESC, TeachersRelations.Id DESC");
    std::vector<ContractEntry> contracts;
    // The fields are read by their position in the select list: the id is column 3, the relation
    // 0, the start 1 and the end 2.
    for (db::Recordset rows = database.Query(sql, {Id(masterId), Id(companyId)}); !rows.Eof();
         rows.MoveNext())
        contracts.push_back({rows.Field(3).toInt(), rows.Field(0).toString(),
                             rows.Field(1).toDate(), rows.Field(2).toDate()});
    return contracts;
}

// Keeps the contracts that ContractApplies accepts, in the input order, which for
// EmployeeContracts' list is the newest start first.
std::vector<ContractEntry> PeriodContracts(const std::vector<ContractEntry> &contracts,
                                           int payTermId, const QDate &workDate, bool batch)
{
    std::vector<ContractEntry> applying;
    for (const ContractEntry &contract : contracts)
        if (ContractApplies(payTermId, workDate, contract.start, contract.end, batch))
            applying.push_back(contract);
    // The interactive listing of back contributions keeps only the first applying contract, which
    // on EmployeeContracts' order is the one that started last. The batch walk keeps them all.
    if (!batch && payTermId == kBackContributions && applying.size() > 1)
        applying.resize(1);
    return applying;
}

namespace {

// A company keeps departments as soon as any Schools row names it; LIMIT 1 stops the query at the
// first such row.
bool CompanyKeepsDepartments(db::Database &database, std::int64_t companyId)
{
    return !database
                .Scalar(QStringLiteral("SELECT 1 FROM Schools WHERE Companies_ID = ? LIMIT 1"),
                        {Id(companyId)})
                .isNull();
}

} // namespace

int ContractPayWay(db::Database &database, std::int64_t contractId)
{
    return int(database
                   .Scalar(QStringLiteral("SELECT PayWay FROM TeachersRelations WHERE Id = ?"),
                           {Id(contractId)})
                   .toInt());
}

// A tax settlement, or a company without schools, gets shown false and no departments. Otherwise
// shown is true even if the query finds no department links.
DepartmentList ContractDepartments(db::Database &database, std::int64_t contractId,
                                   std::int64_t companyId, int payTermId)
{
    DepartmentList list;
    if (payTermId == kTaxSettlement || !CompanyKeepsDepartments(database, companyId))
        return list;
    list.shown = true;
    QString sql = QStringLiteral(
        "SELECT Schools.ID, Schools.SchoolDescription FROM TeachersRelationsSchools INNER JOIN "
        "Schools ON TeachersRelationsSchools.Schools_ID = Schools.ID WHERE "
        "TeachersRelations_ID = ? AND Schools_ID <> 0");
    // For the bonus, leave, untaken-leave and suspension-bonus terms, links no longer marked valid
    // are listed too. Every other term lists only links whose Valid is non-zero.
    const bool anyValidity =
        payTermId == kEasterBonus || payTermId == kChristmasBonus || payTermId == kLeaveAllowance ||
        payTermId == kUntakenLeave || payTermId == kUntakenLeaveInsured ||
        payTermId == kSuspensionEasterBonus || payTermId == kSuspensionChristmasBonus;
    if (!anyValidity)
        sql += QStringLiteral(" AND Valid <> 0");
    // Ordering by the school's SchoolAA, then by its ID, gives the columns a stable order between
    // calls.
    sql += QStringLiteral(" ORDER BY Schools.SchoolAA, Schools.ID");
    for (db::Recordset rows = database.Query(sql, {Id(contractId)}); !rows.Eof(); rows.MoveNext())
        list.departments.push_back({rows.Field(0).toInt(), rows.Field(1).toString()});
    return list;
}

// Lists the departments that already hold a stored pay for the exact period, read from the pay
// rows and ordered by the highest school id first. The list is empty when the company keeps no
// departments.
std::vector<Department> StoredDepartments(db::Database &database, std::int64_t contractId,
                                          const PayPeriod &period, std::int64_t companyId)
{
    std::vector<Department> departments;
    if (!CompanyKeepsDepartments(database, companyId))
        return departments;
    // The LEFT JOIN keeps a pay row even when no Schools row matches its PaySchools_ID.
    db::Recordset rows = database.Query(
        QStringLiteral("SELECT TeachersPay.PaySchools_ID, Schools.SchoolDescription FROM "
                       "TeachersPay LEFT JOIN Schools ON Schools.ID = TeachersPay.PaySchools_ID") +
            kPeriodWhere + QStringLiteral(" AND PaySchools_ID <> 0 ORDER BY PaySchools_ID DESC"),
        PeriodParams(contractId, period));
    for (; !rows.Eof(); rows.MoveNext())
        departments.push_back({rows.Field(0).toInt(), rows.Field(1).toString().trimmed()});
    return departments;
}

// --- Stored pays ---------------------------------------------------------------------------------

namespace {

// The pays the window finds stored for the period: of the term and year, and of the month for
// the terms looked up by month.
struct LookUpWhere {
    QString sql;
    db::Params params;
};
// Filters by contract, term and year, adding the month only for the terms LookUpByMonth names. For
// any other term, every month's pays of that year match. The params follow the order of the marks
// as they are appended.
LookUpWhere StoredLookUp(std::int64_t contractId, const PayPeriod &period)
{
    LookUpWhere where{QStringLiteral(" WHERE PayTeacherRelationId = ? AND PayTermId = ? AND "
                                     "PayYear = ?"),
                      {Id(contractId), period.payTermId, period.year}};
    if (LookUpByMonth(period.payTermId)) {
        where.sql += QStringLiteral(" AND PayMonth = ?");
        where.params.push_back(period.month);
    }
    return where;
}

} // namespace

// Lists the total rows (PaySchools_ID 0) that the lookup finds, the oldest PayId first, with their
// year, month and leave dates for the listing text.
std::vector<StoredPayEntry> StoredTotalPays(db::Database &database, std::int64_t contractId,
                                            const PayPeriod &period)
{
    const LookUpWhere where = StoredLookUp(contractId, period);
    const QString sql = QStringLiteral("SELECT PayId, PayYear, PayMonth, PayAbsentStartDate, "
                                       "PayAbsentEndDate FROM TeachersPay") +
                        where.sql + QStringLiteral(" AND PaySchools_ID = 0 ORDER BY PayId");
    std::vector<StoredPayEntry> pays;
    for (db::Recordset rows = database.Query(sql, where.params); !rows.Eof(); rows.MoveNext())
        pays.push_back({rows.Field(0).toInt(), int(rows.Field(1).toInt()),
                        int(rows.Field(2).toInt()), rows.Field(3).toDate(),
                        rows.Field(4).toDate()});
    return pays;
}

// Returns the lowest PayId stored in one column for the exact period, or nothing. With schoolId 0
// this is the period's total.
std::optional<std::int64_t> StoredColumnPay(db::Database &database, std::int64_t contractId,
                                            const PayPeriod &period, std::int64_t schoolId)
{
    db::Params params = PeriodParams(contractId, period);
    params.push_back(Id(schoolId));
    const db::Value id =
        database.Scalar(QStringLiteral("SELECT PayId FROM TeachersPay") + kPeriodWhere +
                            QStringLiteral(" AND PaySchools_ID = ? ORDER BY PayId"),
                        params);
    if (id.isNull())
        return std::nullopt;
    return id.toInt();
}

// Tells whether any total of this term was stored for the contract in the year, whatever its
// month.
bool TotalStoredInYear(db::Database &database, std::int64_t contractId, int payTermId, int year)
{
    return !database
                .Scalar(QStringLiteral("SELECT 1 FROM TeachersPay WHERE PayTeacherRelationId = ? "
                                       "AND PayTermId = ? AND PayYear = ? AND PaySchools_ID = 0 "
                                       "LIMIT 1"),
                        {Id(contractId), payTermId, year})
                .isNull();
}

// Lists the ids of every column's pays for the exact period, the total included, in ascending
// order.
std::vector<std::int64_t> PeriodPayIds(db::Database &database, std::int64_t contractId,
                                       const PayPeriod &period)
{
    std::vector<std::int64_t> ids;
    for (db::Recordset rows = database.Query(QStringLiteral("SELECT PayId FROM TeachersPay") +
                                                 kPeriodWhere + QStringLiteral(" ORDER BY PayId"),
                                             PeriodParams(contractId, period));
         !rows.Eof(); rows.MoveNext())
        ids.push_back(rows.Field(0).toInt());
    return ids;
}

// Goes over every other column of the period: the total too when schoolId is a department, and
// only the departments when schoolId is 0. It sums their hours and loans and keeps the largest
// insured days. Loans are added through ComputeDouble, hours with a plain +.
OtherColumns OtherColumnPays(db::Database &database, std::int64_t contractId,
                             const PayPeriod &period, std::int64_t schoolId)
{
    OtherColumns other;
    db::Params params = PeriodParams(contractId, period);
    params.push_back(Id(schoolId));
    for (db::Recordset rows = database.Query(
             QStringLiteral("SELECT PayHours, PayLoanAmnt, PayIkaDays FROM TeachersPay") +
                 kPeriodWhere + QStringLiteral(" AND PaySchools_ID <> ?"),
             params);
         !rows.Eof(); rows.MoveNext()) {
        other.hours += rows.Field(0).toDouble();
        other.loan = ComputeDouble(other.loan, QStringLiteral("+"), rows.Field(1).toDouble());
        other.maxIkaDays = std::max(other.maxIkaDays, rows.Field(2).toDouble());
    }
    return other;
}

// Gives the net repayment booked against the period's pays in the loan ledger (out less in), less
// the loans that other departments carry. Example: ledger rows out 50 and out 20.004 give 5000 +
// 2000 = 7000 cents, so 70.00; with another department carrying 30, the result is 40.
double RepaymentAdjustment(db::Database &database, std::int64_t contractId, const PayPeriod &period,
                           std::int64_t schoolId, int departmentCount)
{
    std::vector<std::int64_t> payIds;
    double otherDepartments = 0;
    for (db::Recordset rows =
             database.Query(QStringLiteral("SELECT PayId, PaySchools_ID, PayLoanAmnt FROM "
                                           "TeachersPay") +
                                kPeriodWhere,
                            PeriodParams(contractId, period));
         !rows.Eof(); rows.MoveNext()) {
        payIds.push_back(rows.Field(0).toInt());
        const std::int64_t school = rows.Field(1).toInt();
        // Other departments count only when the contract has more than one department and the
        // asked column is a department. The total (school 0) and the asked column itself are never
        // subtracted.
        if (departmentCount > 1 && schoolId != 0 && school != 0 && school != schoolId)
            otherDepartments =
                ComputeDouble(otherDepartments, QStringLiteral("+"), rows.Field(2).toDouble());
    }
    // With no pays in the period, nothing can be booked against them, so the function returns 0
    // before building an IN list with no marks.
    if (payIds.empty())
        return 0;
    // The loans lent carry no pay: where they are most of the rows, the statistics would have
    // the planner read the whole ledger for a pay's few repayments.
    // Each amount to cents before it is added, as the loan balance adds them.
    std::int64_t repaid = 0;
    for (db::Recordset rows = database.Query(
             QStringLiteral("SELECT IFNULL(LoanOutAmnt, 0), IFNULL(LoanInAmnt, 0) FROM "
                            "TeachersLoans INDEXED BY ix_TeachersLoans_LoanPayId WHERE LoanPayId "
                            "IN (") +
                 Placeholders(payIds.size()) + QLatin1Char(')'),
             IdParams(payIds));
         !rows.Eof(); rows.MoveNext())
        repaid += MoneyCents(rows.Field(0).toDouble()) - MoneyCents(rows.Field(1).toDouble());
    // The cent total is turned back into money before the other departments' loans are subtracted.
    return ComputeDouble(double(repaid) / 100, QStringLiteral("-"), otherDepartments);
}

// Each mark is ORed over the rows: one row marked sent to APD, FMY or the bank marks the result.
// With total set, only the total row is read; otherwise only the department rows are.
SentMarks StoredMarks(db::Database &database, std::int64_t contractId, const PayPeriod &period,
                      bool total)
{
    SentMarks marks;
    db::Recordset rows = database.Query(
        QStringLiteral("SELECT PayIsSendToAPD, PayIsSendToFMY, PayIsSendToBNK FROM TeachersPay") +
            kPeriodWhere +
            (total ? QStringLiteral(" AND PaySchools_ID = 0")
                   : QStringLiteral(" AND PaySchools_ID <> 0")),
        PeriodParams(contractId, period));
    for (; !rows.Eof(); rows.MoveNext()) {
        marks.apd = marks.apd || rows.Field(0).toInt() != 0;
        marks.fmy = marks.fmy || rows.Field(1).toInt() != 0;
        marks.bank = marks.bank || rows.Field(2).toInt() != 0;
    }
    return marks;
}

void FindEarlierLeave(db::Database &database, std::int64_t contractId, const PayPeriod &period,
                      pay::PayState &state)
{
    // The window is counted in months as year * 12 + month - 1. For year 10 and month 3, the pay
    // month is 122 and is the exclusive end; per the header, the start is eleven months earlier,
    // at 111.
    const MonthWindow window = EarlierLeaveWindow(period.year, period.month);
    const QString inWindow = QStringLiteral(" AND PayYear * 12 + PayMonth - 1 >= ? AND "
                                            "PayYear * 12 + PayMonth - 1 < ?");
    // For the leave allowance, only the newest total of the same term inside the window counts.
    // Its year, month and insured days go into the state, and PayEarlierFound is set.
    if (period.payTermId == kLeaveAllowance) {
        db::Recordset rows = database.Query(
            QStringLiteral("SELECT PayYear, PayMonth, PayIkaDays FROM TeachersPay WHERE "
                           "PayTeacherRelationId = ? AND PayTermId = ? AND PaySchools_ID = 0") +
                inWindow + QStringLiteral(" ORDER BY PayId DESC LIMIT 1"),
            {Id(contractId), period.payTermId, window.from, window.to});
        // A row without a year or a month leaves the state untouched, as if nothing were found.
        if (rows.Eof() || rows.Field(0).isNull() || rows.Field(1).isNull())
            return;
        state.PayEarlierYear = int(rows.Field(0).toInt());
        state.PayEarlierMonth = int(rows.Field(1).toInt());
        state.PayEarlierDays = rows.Field(2).toDouble();
        state.PayEarlierFound = true;
        return;
    }
    // Terms other than the leave allowance and the three leave terms leave the state as it is.
    if (period.payTermId != kUntakenLeave && period.payTermId != kUntakenLeaveInsured &&
        period.payTermId != kLeaveTaken)
        return;
    // Both untaken-leave terms and leave taken sum the insured days of every total of any of the
    // three terms in the window. PayEarlierDays is reset to 0 first. PayEarlierFound is only ever
    // set here, never cleared, so it reflects this search only if the caller starts it as false.
    state.PayEarlierDays = 0;
    db::Recordset rows = database.Query(
        QStringLiteral("SELECT PayIkaDays FROM TeachersPay WHERE PayTeacherRelationId = ? AND "
                       "PaySchools_ID = 0 AND PayTermId IN (%1)")
                .arg(SqlTerms({kUntakenLeave, kUntakenLeaveInsured, kLeaveTaken},
                              QStringLiteral(", "))) +
            inWindow + QStringLiteral(" ORDER BY PayId DESC"),
        {Id(contractId), window.from, window.to});
    for (; !rows.Eof(); rows.MoveNext()) {
        state.PayEarlierDays += rows.Field(0).toDouble();
        state.PayEarlierFound = true;
    }
}

// --- What a writer read --------------------------------------------------------------------------

PeriodPays ReadPeriodPays(db::Database &database, std::int64_t contractId, const PayPeriod &period)
{
    // The snapshot uses the same lookup as the listing (with the month only for the terms looked
    // up by month), so a change to any pay the window could show is noticed. Ordering by PayId
    // keeps the vector sorted for ChangeSince's comparison and binary searches.
    const LookUpWhere where = StoredLookUp(contractId, period);
    PeriodPays read{contractId, period, {}};
    for (db::Recordset rows = database.Query(
             QStringLiteral("SELECT PayId, PayIsSendToAPD, PayIsSendToFMY, PayIsSendToBNK, "
                            "PaySchools_ID FROM TeachersPay") +
                 where.sql + QStringLiteral(" ORDER BY PayId"),
             where.params);
         !rows.Eof(); rows.MoveNext())
        read.pays.push_back(
            {rows.Field(0).toInt(),
             {rows.Field(1).toInt() != 0, rows.Field(2).toInt() != 0, rows.Field(3).toInt() != 0},
             rows.Field(4).toInt()});
    return read;
}

// The exception stores its change together with the Save wording, encoded as UTF-8 bytes once,
// when it is constructed.
PaysChangedElsewhere::PaysChangedElsewhere(ChangedElsewhere change)
    : change_(change), text_(PaysChangedElsewhereText(change, RefusedWrite::Save).toUtf8())
{
}

// The message is built in three parts: what changed elsewhere, then what did not happen, then what
// the clerk should do next.
QString PaysChangedElsewhereText(ChangedElsewhere change, RefusedWrite write)
{
    const QString pay =
        QStringLiteral("Η μισθοδοσία του Εργαζομένου για αυτή τη Μισθολογική Περίοδο ");
    QString text;
    switch (change) {
    case ChangedElsewhere::Corrected:
        text = pay + QStringLiteral("διορθώθηκε από άλλο σταθμό εργασίας αφού την ανοίξατε");
        break;
    case ChangedElsewhere::Deleted:
        text = pay + QStringLiteral("διαγράφηκε από άλλο σταθμό εργασίας αφού την ανοίξατε");
        break;
    case ChangedElsewhere::Stored:
        text = QStringLiteral("Άλλος σταθμός εργασίας αποθήκευσε μισθοδοσία του Εργαζομένου για "
                              "αυτή τη Μισθολογική Περίοδο αφού την ανοίξατε");
        break;
    case ChangedElsewhere::MarkedSent:
        text = pay + QStringLiteral("μπήκε σε αρχείο ΑΠΔ, εφορίας ή τράπεζας από άλλο σταθμό "
                                    "εργασίας αφού την ανοίξατε και είναι πλέον προστατευμένη.");
        break;
    case ChangedElsewhere::ContractDeleted:
        text = QStringLiteral("Η σύμβαση του Εργαζομένου διαγράφηκε από άλλο σταθμό εργασίας "
                              "αφού ανοίξατε τη μισθοδοσία της");
        break;
    case ChangedElsewhere::EmployeeDeleted:
        text = QStringLiteral("Ο Εργαζόμενος διαγράφηκε από άλλο σταθμό εργασίας αφού ανοίξατε "
                              "τη μισθοδοσία του");
        break;
    case ChangedElsewhere::AlreadyStored:
        text = pay + QStringLiteral("είναι ήδη αποθηκευμένη");
        break;
    }
    // After a sentence of its own, what did not happen is one more.
    const bool sentence = text.endsWith(QLatin1Char('.'));
    // Only the MarkedSent text ends in a full stop. After it, the refusal starts a new sentence
    // with a capital letter; after any other text it is appended with " και ". For example,
    // Deleted with Delete ends "...αφού την ανοίξατε και η διαγραφή δεν έγινε."
    const auto then = [&](const QString &clause) {
        text += sentence ? QLatin1Char(' ') + clause.at(0).toUpper() + clause.mid(1)
                         : QStringLiteral(" και ") + clause;
    };
    switch (write) {
    case RefusedWrite::Save:
        then(QStringLiteral("η μισθοδοσία δεν αποθηκεύτηκε. Τα στοιχεία που καταχωρήσατε "
                            "παραμένουν στο παράθυρο."));
        break;
    case RefusedWrite::SaveAsShown:
        then(QStringLiteral("η μισθοδοσία δεν αποθηκεύτηκε."));
        break;
    case RefusedWrite::Delete:
        then(QStringLiteral("η διαγραφή δεν έγινε."));
        break;
    case RefusedWrite::DropUnsaved:
        then(QStringLiteral("οι μισθοδοσίες των Τμημάτων/Τομέων της έμειναν όπως τις άφησε "
                            "εκείνος."));
        break;
    }
    // The card stays after a save or a delete; the list comes back after the others.
    const bool cardStays = write == RefusedWrite::Save || write == RefusedWrite::Delete;
    // When the contract or the employee is gone there is nothing to reopen, so the text only asks
    // the clerk to close the pay, and only when the card stays open.
    if (change == ChangedElsewhere::ContractDeleted || change == ChangedElsewhere::EmployeeDeleted)
        return cardStays ? text + QStringLiteral(" Κλείστε τη μισθοδοσία.") : text;
    return text + (cardStays ? QStringLiteral(" Κλείστε τη μισθοδοσία και ανοίξτε την ξανά για να "
                                              "δείτε τι είναι αποθηκευμένο.")
                             : QStringLiteral(" Ανοίξτε την ξανά για να δείτε τι είναι "
                                              "αποθηκευμένο."));
}

QString StoredPayGoneText()
{
    return QStringLiteral("Η αποθηκευμένη μισθοδοσία που ανοίξατε δεν υπάρχει πια: διορθώθηκε ή "
                          "διαγράφηκε από άλλο σταθμό εργασίας. Ανοίξτε την ξανά για να δείτε τι "
                          "είναι αποθηκευμένο.");
}

namespace {

// The binary search by id needs the vector sorted by id, which the ORDER BY PayId of
// ReadPeriodPays gives.
bool Holds(const std::vector<ReadPay> &byId, std::int64_t id)
{
    return std::ranges::binary_search(byId, id, {}, &ReadPay::id);
}

} // namespace

// Equal snapshots mean no change. Ids both gone and new mean a correction (a delete and a new
// store), ids only gone mean a deletion, and ids only new mean a store. The same ids with other
// differing fields (marks or column) are reported as MarkedSent.
std::optional<ChangedElsewhere> ChangeSince(const PeriodPays &read, const PeriodPays &now)
{
    if (now.pays == read.pays)
        return std::nullopt;
    const bool gone = std::ranges::any_of(
        read.pays, [&](const ReadPay &pay) { return !Holds(now.pays, pay.id); });
    const bool came = std::ranges::any_of(
        now.pays, [&](const ReadPay &pay) { return !Holds(read.pays, pay.id); });
    return gone && came ? ChangedElsewhere::Corrected
           : gone       ? ChangedElsewhere::Deleted
           : came       ? ChangedElsewhere::Stored
                        : ChangedElsewhere::MarkedSent;
}

namespace {

// Inside the writer's transaction, before it writes: the period's pays are still those read, with
// the marks they had, and what it replaces or deletes is among them.
void StoresOverWhatItRead(const PeriodPays &read, const PeriodPays &now,
                          const std::vector<std::int64_t> &removes)
{
    // A change to the period is reported before the removes are checked. A remove missing from the
    // snapshot counts as a correction even when the period itself is unchanged.
    if (const auto change = ChangeSince(read, now))
        throw PaysChangedElsewhere(*change);
    // A pay shown from a read the writer did not keep: it may have changed before `read`.
    for (std::int64_t id : removes)
        if (!Holds(read.pays, id))
            throw PaysChangedElsewhere(ChangedElsewhere::Corrected);
}

// Reads the period again inside the caller's transaction and compares that with the snapshot the
// caller passes in.
void StoresOverWhatItRead(db::Database &database, const PeriodPays &read,
                          const std::vector<std::int64_t> &removes)
{
    StoresOverWhatItRead(read, ReadPeriodPays(database, read.contractId, read.period), removes);
}

QString ColumnName(db::Database &database, std::int64_t schoolId)
{
    // Column 0 is the total and gets the fixed caption. A department gets its trimmed description,
    // or an empty name when that is null.
    if (schoolId == 0)
        return QStringLiteral("ΣΥΝΟΛΙΚΑ");
    return database
        .Scalar(QStringLiteral("SELECT TRIM(IFNULL(SchoolDescription, '')) FROM Schools WHERE "
                               "ID = ?"),
                {Id(schoolId)})
        .toString();
}

// One pay per contract, period and column: a pay of a column the writer stores that it does not
// replace, stored here or elsewhere, refuses the save (a second press on a command that stored).
// A column that held two pays already when they were read is no press of the clerk's: one of the
// two must go before either is stored again. `now` is the period's pays as the writer found them.
void NoSecondPayOfItsColumns(db::Database &database, const SaveRequest &request,
                             const PeriodPays &now, const std::vector<std::int64_t> &columns)
{
    const auto replaced = [&](const ReadPay &pay) {
        return std::ranges::find(request.replaces, pay.id) != request.replaces.end();
    };
    // Example: column 0 holding pays 10 and 11, with replaces {10}. Pay 10 sets replaces and pay
    // 11 sets another, so the save is refused with the two-pays text. With replaces empty, it is
    // AlreadyStored instead.
    for (const std::int64_t column : columns) {
        bool replaces = false;
        bool another = false;
        for (const ReadPay &pay : now.pays) {
            if (pay.schoolId != column)
                continue;
            (replaced(pay) ? replaces : another) = true;
        }
        if (!another)
            continue;
        if (!replaces)
            throw PaysChangedElsewhere(ChangedElsewhere::AlreadyStored);
        throw PayRefused(QStringLiteral("Η μισθοδοσία της στήλης «") +
                         ColumnName(database, column) +
                         QStringLiteral("» είναι αποθηκευμένη δύο φορές για αυτή τη Μισθολογική "
                                        "Περίοδο, και η μία από τις δύο πρέπει να διαγραφεί. "
                                        "Διαγράψτε τη μισθοδοσία της Περιόδου («Διαγραφή») και "
                                        "καταχωρήστε την ξανά."));
    }
}

// A pay names its contract: one deleted elsewhere (alone, or with its employee's link to the
// company) takes its pays with it, and a new one would name nothing.
void ContractStillThere(db::Database &database, const SaveRequest &request)
{
    if (!database
             .Scalar(QStringLiteral("SELECT 1 FROM TeachersRelations WHERE Id = ?"),
                     {Id(request.record.relationId)})
             .isNull())
        return;
    // Whether the employee is still linked to the company tells a deleted contract apart from a
    // deleted employee.
    throw PaysChangedElsewhere(
        EmployeeAtCompany(database, request.record.masterId, request.companyId)
            ? ChangedElsewhere::ContractDeleted
            : ChangedElsewhere::EmployeeDeleted);
}

// Deletes pays with their repayment and absence rows, inside the caller's transaction; with
// `keepSent` those marked sent to the fund, the tax office or a bank stay.
void DeleteRows(db::Database &database, const std::vector<std::int64_t> &payIds, bool keepSent)
{
    if (payIds.empty())
        return;
    std::vector<std::int64_t> ids = payIds;
    // With keepSent, the list is narrowed to the pays without any sent mark. If every pay is
    // marked, nothing is deleted.
    if (keepSent) {
        ids.clear();
        for (db::Recordset rows = database.Query(
                 QStringLiteral("SELECT PayId FROM TeachersPay WHERE PayId IN (") +
                     Placeholders(payIds.size()) +
                     QStringLiteral(") AND PayIsSendToAPD = 0 AND PayIsSendToFMY = 0 AND "
                                    "PayIsSendToBNK = 0"),
                 IdParams(payIds));
             !rows.Eof(); rows.MoveNext())
            ids.push_back(rows.Field(0).toInt());
        if (ids.empty())
            return;
    }
    const QString in = QStringLiteral(" IN (") + Placeholders(ids.size()) + QLatin1Char(')');
    const db::Params params = IdParams(ids);
    // The repayment ledger rows and the absence dates are deleted before the pay rows that they
    // name by PayId.
    database.Execute(QStringLiteral("DELETE FROM TeachersLoans WHERE LoanPayId") + in, params);
    database.Execute(QStringLiteral("DELETE FROM TeachersPayDates WHERE PayId") + in, params);
    database.Execute(QStringLiteral("DELETE FROM TeachersPay WHERE PayId") + in, params);
}

} // namespace

// --- Writing -------------------------------------------------------------------------------------

double ShownSubsidy(const pay::PayState &state)
{
    // A subsidy of zero or less is shown as 0, and so is one greater than PayOutAmnt. Support 50
    // with out 40 gives 0; with out 60 it gives 50.
    if (state.PayClientSupportAmnt <= 0)
        return 0;
    return state.PayClientSupportAmnt > state.PayOutAmnt ? 0 : state.PayClientSupportAmnt;
}

// The payable is the total less the loan, less PayMinusIKA when that is positive. It is floored at
// 0 except for back contributions, then the shown subsidy is added. Example: total 1000, loan 200,
// minusIKA 50 and no subsidy give 750. Total 100 with loan 200 gives 0, or -100 for back
// contributions.
double ShownPayable(const pay::PayState &state, int payTermId)
{
    const QString minus = QStringLiteral("-");
    double payable = ComputeDouble(state.PayTotalAmnt, minus, state.PayLoanAmnt);
    if (state.PayMinusIKA > 0)
        payable = ComputeDouble(payable, minus, state.PayMinusIKA);
    if (payTermId != kBackContributions && payable < 0)
        payable = 0;
    return ComputeDouble(payable, QStringLiteral("+"), ShownSubsidy(state));
}

PayRecord RecordFromState(const pay::PayState &state, int payTermId, const QDate &workDate)
{
    PayRecord record;
    record.masterId = state.PayMasterId;
    record.relationId = state.PayRelationId;
    // When the engine leaves the computed month or year at 0, the work date's month or year is
    // used instead.
    record.payMonth = state.PayCalcMonth > 0 ? state.PayCalcMonth : workDate.month();
    record.forYear = state.PayCalcYear > 0 ? state.PayCalcYear : workDate.year();
    // A tax settlement stores no insured days, and RemovedIkaDays falls back to the insured days
    // when the engine leaves it at 0.
    record.ikaDays = payTermId == kTaxSettlement ? 0 : state.PayIkaDays;
    record.removedIkaDays =
        state.PayRemovedIkaDays == 0 ? state.PayIkaDays : state.PayRemovedIkaDays;
    record.hours = state.PayWeeklyHours;
    record.dayAmnt = state.PayDayAmnt;
    record.totalBaseAmnt = state.PayTotalBaseAmnt;
    record.outAmnt = state.PayOutAmnt;
    record.cleanAmnt = state.PayCleanAmnt;
    record.minusCleanAmnt = state.PayMinusCleanAmnt;
    record.fmyAmnt = state.PayFMYAmnt;
    record.eeaAmnt = state.PayEEAAmnt;
    record.totalAmnt = state.PayTotalAmnt;
    record.loanAmnt = state.PayLoanAmnt;
    record.minusIka = state.PayMinusIKA;
    record.isNotPayed = state.PayIsNotPayed;
    record.removeIkaDays = state.PayRemoveIkaDays;
    record.isPregnancy = state.PayIsPregnancy;
    // The stored final amount and subsidy are the values the card shows, worked out by the same
    // functions.
    record.finalAmnt = ShownPayable(state, payTermId);
    record.clientSupportAmnt = ShownSubsidy(state);
    record.absentFrom = state.PaySuspendFrom;
    record.absentTo = state.PaySuspendTo;
    record.wtoTypeId = payTermId == kLeaveTaken ? state.PayWTOTypeId : 0;
    record.baseAmnt = state.PayAverageAmnt;
    record.obligationHours = state.PayObligationHours;
    record.obligationDays = state.PayObligationIKADays;
    record.sentToApd = state.PaySentToAPD;
    record.sentToFmy = state.PaySentToFMY;
    record.sentToBank = state.PaySentToBNK;
    record.constAmnt = state.PayConstAmnt;
    // Rows 0 to PayInLastRow are taken, capped at the grid's size; a negative last row takes none.
    for (int row = 0; row <= state.PayInLastRow && row < pay::kPayInGridRows; ++row)
        record.payIns.push_back(state.PayInGridLines[std::size_t(row)]);
    // The lines in use, then the levy and tax lines that follow them.
    int last = state.PayDeductionLastRow;
    // Takes up to three more rows after the last used deduction while each has a description,
    // stopping at the first empty one or at the table's end. Example: last row 4, rows 5 and 6
    // described and 7 empty gives rows 0 to 6.
    for (int step = 0; step < 3 && last + 1 < pay::kDeductionLines; ++step) {
        if (state.DeductionLineTable[std::size_t(last + 1)].Description.isEmpty())
            break;
        ++last;
    }
    for (int row = 0; row <= last; ++row)
        record.payOuts.push_back(state.DeductionLineTable[std::size_t(row)]);
    record.absentDates = ChosenLeaveDays(state.PayLeaveDates);
    return record;
}

namespace {

// The number counts across the employee (PayMasterId) rather than the contract, for the year, term
// and month. It is one more than the highest, or 1 when there is none; a number above 255 throws
// an overflow error naming PayAA.
int NextPayAA(db::Database &database, const PayRecord &record, const PayPeriod &period)
{
    const db::Value last = database.Scalar(
        QStringLiteral("SELECT MAX(PayAA) FROM TeachersPay WHERE PayMasterId = ? AND PayYear = ? "
                       "AND PayTermId = ? AND PayMonth = ?"),
        {Id(record.masterId), period.year, period.payTermId, period.month});
    const std::int64_t next = last.isNull() ? 1 : last.toInt() + 1;
    if (next > 255)
        throw AppError(AppError::kOverflow, QStringLiteral("PayAA"));
    return int(next);
}

std::int64_t InsertPayRow(db::Database &database, const SaveRequest &request, std::int64_t schoolId,
                          int payAA)
{
    const PayRecord &r = request.record;
    const int term = request.period.payTermId;
    // Terms up to kDecember store the period's month. Every later term stores the month computed
    // for the pay, taken from the record.
    const int payMonth = term <= kDecember ? request.period.month : r.payMonth;
    // PayTotalOutAmnt is stored as the deductions plus the FMY and EEA amounts.
    const double totalOut = ComputeDouble(ComputeDouble(r.outAmnt, QStringLiteral("+"), r.fmyAmnt),
                                          QStringLiteral("+"), r.eeaAmnt);
    // The FMY-global flag is stored only for month terms; every other term stores it as no.
    const bool fmyIsGlobal = IsMonthTerm(term) && request.fmyIsGlobal;
    database.Execute(
        QStringLiteral(
            "INSERT INTO TeachersPay (PayMasterId, PayTeacherRelationId, PayTermId, PayAA, "
            "PayMonth, PayYear, PayIkaDays, RemovedIkaDays, PayHours, PayDayAmnt, "
            "PayTotalBaseAmnt, PayOutAmnt, PayCleanAmnt, PayMinusCleanAmnt, PayTotalOutAmnt, "
            "PayTotalAmnt, PayLoanAmnt, PayMinusIKA, IsNotPayed, RemoveIkaDays, IsPregnancy, "
            "PayFinalAmnt, PayClientSupportAmnt, PayAbsentStartDate, PayAbsentEndDate, "
            "PayWTOTypeId, BaseAmnt, PayObligationHours, PayObligationIKADays, PaySchools_ID, "
            "PayForYear, PayIsSendToAPD, PayIsSendToFMY, PayIsSendToBNK, PayFMYIsGlobal, "
            "PayConstAmnt, NewRowForKorvane) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
            "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0)"),
        {Id(r.masterId),
         Id(r.relationId),
         term,
         payAA,
         payMonth,
         request.period.year,
         r.ikaDays,
         r.removedIkaDays,
         r.hours,
         r.dayAmnt,
         r.totalBaseAmnt,
         r.outAmnt,
         r.cleanAmnt,
         r.minusCleanAmnt,
         totalOut,
         r.totalAmnt,
         r.loanAmnt,
         r.minusIka,
         db::YesNo(r.isNotPayed),
         db::YesNo(r.removeIkaDays),
         db::YesNo(r.isPregnancy),
         r.finalAmnt,
         r.clientSupportAmnt,
         DateOrNull(r.absentFrom),
         DateOrNull(r.absentTo),
         Id(term == kLeaveTaken ? r.wtoTypeId : 0),
         r.baseAmnt,
         r.obligationHours,
         r.obligationDays,
         Id(schoolId),
         r.forYear,
         db::YesNo(r.sentToApd),
         db::YesNo(r.sentToFmy),
         db::YesNo(r.sentToBank),
         db::YesNo(fmyIsGlobal),
         r.constAmnt});
    // The id of the row just inserted, which names the pay's lines, dates and repayment.
    return database.LastInsertId();
}

void InsertLines(db::Database &database, std::int64_t payId, const PayRecord &record)
{
    // More earnings lines than the grid holds are refused before any line is written; deduction
    // lines have no such bound here.
    if (record.payIns.size() > std::size_t(pay::kPayInGridRows))
        throw AppError::OutOfRange();
    for (const pay::PayInGridLine &line : record.payIns)
        database.Execute(QStringLiteral("INSERT INTO TeachersPayIn (TeachersPay_PayID, "
                                        "RelationsPayIn_ID, PayIn_ID, PayInAmnt, PayInComments) "
                                        "VALUES (?, ?, ?, ?, ?)"),
                         {Id(payId), Id(line.RelationsPayInId), Id(line.TeachersRelationsPayInId),
                          ComputeDouble(line.Amount, QStringLiteral("+"), 0),
                          OneLine(line.Comment)});
    for (const pay::DeductionLine &line : record.payOuts)
        database.Execute(QStringLiteral("INSERT INTO TeachersPayOut (TeachersPay_PayID, "
                                        "ClientPayOutAmnt, ClientPayOutPRC, ClientPayOutExtraAmnt, "
                                        "MasterPayOutAmnt, MasterPayOutPRC, RelationsPayOut_ID) "
                                        "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                         {Id(payId), line.EmployeeAmnt, line.ClientPRC, line.ExtraAmnt,
                          line.EmployerAmnt, line.MasterPRC, Id(line.RelationsPayOutId)});
    for (const QDate &date : record.absentDates)
        database.Execute(
            QStringLiteral("INSERT INTO TeachersPayDates (PayId, AbsentDate) VALUES (?, ?)"),
            {Id(payId), date});
}

// The repayment row names the employee's lowest-id link to the company and the pay row. It is
// dated at the work date, stores the record's loan as LoanOutAmnt and 0 as the amount in.
void InsertRepayment(db::Database &database, std::int64_t payId, const SaveRequest &request)
{
    const db::Value link = database.Scalar(
        QStringLiteral("SELECT TeachersCompaniesId FROM TeachersCompanies WHERE "
                       "TeachersCompaniesMasterId = ? AND TeachersCompaniesCompanyId = ? "
                       "ORDER BY TeachersCompaniesId"),
        {Id(request.record.masterId), Id(request.companyId)});
    database.Execute(
        QStringLiteral("INSERT INTO TeachersLoans (LoanTeachersCompaniesId, LoanPayId, LoanDate, "
                       "LoanDescription, LoanInAmnt, LoanOutAmnt) VALUES (?, ?, ?, ?, 0, ?)"),
        {link, Id(payId), request.workDate,
         OneLine(QStringLiteral("Μισθοδοσία / ") + request.payTermName + QStringLiteral(" - ") +
                 QString::number(request.period.year)),
         request.record.loanAmnt});
}

// The departments' repayments brought down to the total's, the last department first: a total
// repays at most its own net, and its departments add up to it.
void TrimDepartmentRepayments(db::Database &database, const SaveRequest &request)
{
    const QString minus = QStringLiteral("-");
    db::Params params = PeriodParams(request.record.relationId, request.period);
    db::Recordset rows = database.Query(
        QStringLiteral("SELECT PayId, IFNULL(PayLoanAmnt, 0), IFNULL(PayTotalAmnt, 0), "
                       "IFNULL(PayMinusIKA, 0), IFNULL(PayClientSupportAmnt, 0) FROM TeachersPay") +
            kPeriodWhere + QStringLiteral(" AND PaySchools_ID <> 0 ORDER BY PaySchools_ID DESC"),
        params);
    // The excess is the departments' loans less the total's. Example: total loan 100 and
    // departments 80 then 50 give an excess of 30. The first row cuts 30, keeping 50, which brings
    // the excess to 0 and ends the loop.
    double excess = -request.record.loanAmnt;
    for (; !rows.Eof(); rows.MoveNext())
        excess = ComputeDouble(excess, QStringLiteral("+"), rows.Field(1).toDouble());
    // MoveFirst rewinds the recordset that the sum has just read through. The order by the highest
    // school id first is what makes the last department the first one cut.
    for (rows.MoveFirst(); excess > 0 && !rows.Eof(); rows.MoveNext()) {
        const double loan = rows.Field(1).toDouble();
        const double cut = std::min(loan, excess);
        // A department with no positive loan has nothing to cut and is skipped.
        if (cut <= 0)
            continue;
        excess = ComputeDouble(excess, minus, cut);
        const double kept = ComputeDouble(loan, minus, cut);
        // The department's payable is worked out again from its stored amounts the same way
        // ShownPayable does it, with the loan it keeps.
        double payable = ComputeDouble(rows.Field(2).toDouble(), minus, kept);
        if (rows.Field(3).toDouble() > 0)
            payable = ComputeDouble(payable, minus, rows.Field(3).toDouble());
        if (payable < 0 && request.period.payTermId != kBackContributions)
            payable = 0;
        payable = ComputeDouble(payable, QStringLiteral("+"), rows.Field(4).toDouble());
        database.Execute(QStringLiteral("UPDATE TeachersPay SET PayLoanAmnt = ?, PayFinalAmnt = ? "
                                        "WHERE PayId = ?"),
                         {kept, payable, rows.Field(0)});
    }
}

} // namespace

bool RepaymentWithinNet(double loanAmnt, double netAmnt)
{
    return loanAmnt <= 0 || ComputeDouble(loanAmnt, QStringLiteral("-"), netAmnt) <= 0;
}

QString RepaymentAboveNetText(double loanAmnt, double netAmnt)
{
    // Both amounts are formatted with the regional number pattern, and the two lines are joined
    // with CRLF.
    const QString money = QStringLiteral("#,###,##0.00");
    return QStringLiteral("Το ποσό Δάνεια/Προκαταβολές (") +
           regional::FormatNumber(loanAmnt, money) +
           QStringLiteral(") είναι μεγαλύτερο από τον Τελικό Μισθό (") +
           regional::FormatNumber(netAmnt, money) + QStringLiteral(").\r\n") +
           QStringLiteral("Παρακαλώ διορθώστε το ποσό Δάνεια/Προκαταβολές.");
}

void RefuseRepaymentAboveNet(const PayRecord &record)
{
    // The net the loan is checked against is the record's totalAmnt, before the loan and
    // PayMinusIKA are taken off.
    if (!RepaymentWithinNet(record.loanAmnt, record.totalAmnt))
        throw PayRefused(RepaymentAboveNetText(record.loanAmnt, record.totalAmnt));
}

// The same text is kept as a QString and also handed to std::runtime_error as a std::string.
PayRefused::PayRefused(const QString &text) : std::runtime_error(text.toStdString()), text_(text) {}

QString PayNotStoredText(const QString &employee, const QString &contract, const QString &why)
{
    const QString crlf = QStringLiteral("\r\n");
    // The names are trimmed, and a blank line (two CRLFs) separates the headline from the reason.
    return QStringLiteral("Η μισθοδοσία του Εργαζομένου «") + employee.trimmed() +
           QStringLiteral("» για τη Σύμβαση «") + contract.trimmed() +
           QStringLiteral("» δεν αποθηκεύτηκε.") + crlf + crlf + why;
}

namespace {

// The columns a request stores: one row, or the total and the one department; a tax settlement
// is the total's alone.
std::vector<std::int64_t> ColumnsOf(const SaveRequest &request)
{
    // A tax settlement asked for one column stores only the total, whichever column was asked.
    // Every other request stores every column it asks for.
    if (request.period.payTermId == kTaxSettlement && request.schoolIds.size() == 1)
        return {0};
    return request.schoolIds;
}

// The rows of the pay, inside the caller's transaction; the ids of the pay rows.
std::vector<std::int64_t> InsertPayRows(db::Database &database, const SaveRequest &request)
{
    std::vector<std::int64_t> payIds;
    // Each row takes its own NextPayAA after the row before it was inserted, so a total and a
    // department stored together get consecutive numbers.
    for (const std::int64_t schoolId : ColumnsOf(request)) {
        const std::int64_t payId = InsertPayRow(
            database, request, schoolId, NextPayAA(database, request.record, request.period));
        InsertLines(database, payId, request.record);
        // The repayment goes with the pay that carries it: the total, never a department.
        if (schoolId == 0 && request.period.payTermId != kTaxSettlement &&
            request.record.loanAmnt != 0)
            InsertRepayment(database, payId, request);
        payIds.push_back(payId);
    }
    // A request that stores only the total (and isn't a tax settlement) then brings the period's
    // already stored department repayments down to the total's.
    if (request.schoolIds.size() == 1 && payIds.size() == 1 &&
        request.period.payTermId != kTaxSettlement && request.schoolIds[0] == 0)
        TrimDepartmentRepayments(database, request);
    return payIds;
}

} // namespace

SavedPays SaveTeachersPay(db::Database &database, const SaveRequest &request)
{
    // A request whose snapshot belongs to another contract or period is a logic error and is
    // thrown before any transaction opens.
    if (request.read.contractId != request.record.relationId ||
        !(request.read.period == request.period))
        throw std::logic_error("a pay is stored over what was read of its own period");
    // The checks run in this order inside the transaction: the contract still exists, the period
    // is unchanged since it was read, no second pay goes into a column, and the pay adds up. Only
    // then are the replaced pays deleted and the new rows inserted. A throw anywhere here skips
    // the Commit.
    db::Transaction transaction(database);
    ContractStillThere(database, request);
    const PeriodPays now = ReadPeriodPays(database, request.read.contractId, request.period);
    StoresOverWhatItRead(request.read, now, request.replaces);
    NoSecondPayOfItsColumns(database, request, now, ColumnsOf(request));
    RefusePayNotAddingUp(database, request.record, request.period.payTermId, request.lookups);
    DeleteRows(database, request.replaces, false);
    SavedPays saved;
    saved.payIds = InsertPayRows(database, request);
    // The snapshot taken after the insert is returned so that the window's next write compares
    // against what it has just stored.
    saved.after = ReadPeriodPays(database, request.read.contractId, request.period);
    transaction.Commit();
    return saved;
}

PeriodPays DeletePeriodPays(db::Database &database, const PeriodPays &read,
                            const std::vector<std::int64_t> &payIds)
{
    // Nothing to delete waits for no other workstation's hold.
    if (payIds.empty())
        return read;
    // Inside the transaction, the ids to delete must come from the caller's snapshot, and the
    // period must be unchanged. They are deleted even if they are marked sent (keepSent is false).
    db::Transaction transaction(database);
    StoresOverWhatItRead(database, read, payIds);
    DeleteRows(database, payIds, false);
    PeriodPays after = ReadPeriodPays(database, read.contractId, read.period);
    transaction.Commit();
    return after;
}

// When no total exists for the period, the department pays are deleted, except those marked sent.
// When a total exists, only a new snapshot is returned, with no comparison made.
PeriodPays DropUnsavedDepartmentPays(db::Database &database, const PeriodPays &read)
{
    db::Transaction transaction(database);
    // A total stored, here or elsewhere, makes the department pays whole: nothing to drop.
    if (!StoredColumnPay(database, read.contractId, read.period, 0)) {
        StoresOverWhatItRead(database, read, {});
        // With no total stored, PeriodPayIds lists only department pays, and DeleteRows keeps
        // those that are marked sent.
        DeleteRows(database, PeriodPayIds(database, read.contractId, read.period), true);
    }
    PeriodPays after = ReadPeriodPays(database, read.contractId, read.period);
    transaction.Commit();
    return after;
}

} // namespace paywindow
