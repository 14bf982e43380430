/*
 * Computes and writes the retroactive ΙΚΑ contributions of an employer. Every company that shares
 * the current company's ΙΚΑ number is taken, and their pays of April 2002 to September 2003 are
 * read in employee-and-company order. Each pay adds to its group's employee and employer sums the
 * gap between the contributions at the period's rates and those stored. RunRetroContributions
 * walks the rows and writes one pay row of kRetroPayTerm through InsertRetroPay for each group
 * whose sums are positive. It then marks the companies, all in one transaction opened by deleting
 * the rows an earlier run wrote in the same year.
 */
#include "files/insurance/retro_contributions.h"

#include "common/money.h"
#include "common/sql_literals.h"
#include "pay/engine/pay_terms.h"
#include "platform/db/database.h"

#include <QStringList>

namespace insurance {

using namespace pay::terms;

namespace {

// These are the operator strings ComputeDouble takes; every sum and difference here goes through
// it rather than through plain arithmetic.
const QString kPlus = QStringLiteral("+");
const QString kMinus = QStringLiteral("-");

// Passes a product of base and rate through ComputeDouble's addition of zero, so it is settled the
// same way as every other amount before it is compared or added.
double Cents(double value)
{
    return ComputeDouble(value, kPlus, 0.0);
}

// A percentage as a rate of four decimals (37.96 gives 0.3796).
double RetroRate(double percent)
{
    return double(ToFixedPoint(percent / 100.0)) / 10000.0;
}

// Pay terms whose pays keep their employee in a group but add nothing.
bool AddsNothing(int term)
{
    return term == kUntakenLeave || term == kTaxSettlement || term == kBackPayWithoutDeductions ||
           term == kSeverancePay || term == kBonusWithoutDeductions || term == kBenefitsInKind;
}

// Joins the ids, each formatted by SqlId, with commas for the IN lists of the queries. An empty
// vector gives an empty string, which RunRetroContributions never reaches because it returns
// NoCompanies first.
QString IdList(const std::vector<std::int64_t> &ids)
{
    QStringList list;
    for (const std::int64_t id : ids)
        list << SqlId(id);
    return list.join(QLatin1Char(','));
}

// The difference added for one side: the expected amount when the difference passes its limit.
double Difference(double computed, double stored, double expected, double limit)
{
    // Example: computed 30.00 and stored 20.00 give 10.00, which at a limit of 11.00 is added as
    // it is; with stored 10.00 the difference 20.00 passes the limit and only the expected amount
    // is added. A negative difference never passes the limit, so a stored amount above the
    // computed one lowers the sum.
    const double difference = ComputeDouble(computed, kMinus, stored);
    return difference > limit ? expected : difference;
}

} // namespace

// Reads the current record by field name. tMaxAmntIKA is the query's constant 0, so
// contractCeiling is 0 for every row of RetroRowsSql.
RetroRow RetroRowOf(const db::Recordset &rows)
{
    RetroRow row;
    row.clientIkaPrc = ToDouble(rows.Field(QStringLiteral("ClientIKAPrc")));
    row.masterIkaPrc = ToDouble(rows.Field(QStringLiteral("MasterIKAPrc")));
    row.typeCeiling = ToDouble(rows.Field(QStringLiteral("MaxAmntIKA")));
    row.contractCeiling = ToDouble(rows.Field(QStringLiteral("tMaxAmntIKA")));
    row.payYear = int(rows.Field(QStringLiteral("PayYear")).toInt());
    row.payTermId = int(rows.Field(QStringLiteral("PayTermId")).toInt());
    row.storedEmployer = ToDouble(rows.Field(QStringLiteral("PayMasterIKAAmnt")));
    row.storedEmployee = ToDouble(rows.Field(QStringLiteral("PayClientIKAAmnt")));
    row.totalBase = ToDouble(rows.Field(QStringLiteral("PayTotalBaseAmnt")));
    return row;
}

void AccumulateRetroRow(const RetroRow &row, RetroTotals &totals)
{
    // These pays still belong to their group in the run's walk, so they can end or begin a group
    // without adding to it.
    if (AddsNothing(row.payTermId))
        return;
    double base = row.totalBase;
    // A positive contract ceiling wins over the type's; with neither positive the base is not
    // capped. Example: a base of 2000 with a type ceiling of 1500 is capped to 1500.
    const double ceiling = row.contractCeiling > 0 ? row.contractCeiling : row.typeCeiling;
    if (ceiling > 0 && base > ceiling)
        base = ceiling;
    // For pays of 2002 the total percentage is lowered by 0.1 and the employee's by 0.05, and the
    // retroactive rate is 0.05 percent instead of 0.1.
    const bool year2002 = row.payYear == 2002;
    const double totalRate = RetroRate(year2002 ? row.masterIkaPrc - 0.1 : row.masterIkaPrc);
    const double employeeRate = RetroRate(year2002 ? row.clientIkaPrc - 0.05 : row.clientIkaPrc);
    const double retroRate = RetroRate(year2002 ? 0.05 : 0.1);

    // Worked for a 2003 pay: base 1000 with a total of 44.06 and an employee share of 16.00
    // percent gives total 440.60, employee 160.00 and employer 280.60. The expected amount uses
    // the uncapped base: 1000 times 0.001 gives 1.00, and the limit adds a tenth of it, 1.10.
    const double total = Cents(base * totalRate);
    const double employee = Cents(base * employeeRate);
    const double employer = ComputeDouble(total, kMinus, employee);
    const double expected = Cents(row.totalBase * retroRate);
    const double limit = ComputeDouble(expected, kPlus, Cents(expected * 0.1));

    // Both sides are measured against the same expected amount and the same limit.
    totals.employee = ComputeDouble(totals.employee, kPlus,
                                    Difference(employee, row.storedEmployee, expected, limit));
    totals.employer = ComputeDouble(totals.employer, kPlus,
                                    Difference(employer, row.storedEmployer, expected, limit));
}

std::vector<std::int64_t> EmployerCompanyIds(db::Database &database, std::int64_t companyId)
{
    // The number is trimmed and matched against trimmed numbers, so padding in either column still
    // joins the companies. The current company is among the ids whenever its own number is not
    // blank, and the ids come in ascending order.
    const QString ikaNo = database
                              .Scalar(QStringLiteral("SELECT IKANo FROM Companies WHERE Id = ?"),
                                      {qlonglong(companyId)})
                              .toString()
                              .trimmed();
    std::vector<std::int64_t> ids;
    if (ikaNo.isEmpty())
        return ids;
    db::Recordset rows = database.Query(
        QStringLiteral("SELECT Id FROM Companies WHERE TRIM(IKANo) = ? ORDER BY Id"), {ikaNo});
    for (; !rows.Eof(); rows.MoveNext())
        ids.push_back(rows.Field(0).toInt());
    return ids;
}

// Only contract types whose employee percentage is above 10 take part. Ordering by surname before
// MasterId still keeps each employee's rows together, and within them each company's rows, which
// is what the run's group change relies on.
QString RetroRowsSql(const std::vector<std::int64_t> &companies)
{
    // The contract carries no ceiling of its own: the contract type's holds.
    return QStringLiteral(
               "SELECT Relations.ClientIKAPrc, Relations.MasterIKAPrc, Relations.MaxAmntIKA, "
               "TeachersPay.PayMonth, TeachersPay.PayYear, TeachersPay.PayTermId, "
               "TeachersMaster.SurName, TeachersMaster.Name, TeachersRelations.MasterId, "
               "TeachersRelations.CompanyId, TeachersRelations.RelationId, 0 AS tMaxAmntIKA, "
               "TeachersMaster.IKANumber, TeachersRelations.Id, TeachersPay.PayMasterIKAAmnt, "
               "TeachersPay.PayClientIKAAmnt, TeachersPay.PayTotalBaseAmnt "
               "FROM ((TeachersPay INNER JOIN TeachersRelations ON "
               "TeachersPay.PayTeacherRelationId "
               "= TeachersRelations.Id) INNER JOIN TeachersMaster ON TeachersRelations.MasterId = "
               "TeachersMaster.Id) INNER JOIN Relations ON TeachersRelations.RelationId = "
               "Relations.Id WHERE Relations.ClientIKAPrc > 10 AND TeachersRelations.CompanyId IN "
               "(") +
           IdList(companies) +
           QStringLiteral(") AND ((TeachersPay.PayYear = 2002 AND TeachersPay.PayMonth > 3) OR "
                          "(TeachersPay.PayYear = 2003 AND TeachersPay.PayMonth < 10)) "
                          "ORDER BY TeachersMaster.SurName, TeachersRelations.MasterId, "
                          "TeachersRelations.CompanyId, TeachersPay.PayYear, "
                          "TeachersPay.PayMonth");
}

// Picks the contract with the latest StartDate, the higher Id breaking a tie. The employer's sum
// goes only to PayMasterIKAAmnt. The employee's sum is a deduction: positive in PayClientIKAAmnt,
// PayOutAmnt and PayTotalOutAmnt, and negated in PayCleanAmnt, PayTotalAmnt, PayFinalAmnt and
// BaseAmnt0. Example: an employee sum of 12.34 gives PayOutAmnt 12.34 and PayFinalAmnt -12.34. The
// three notes are a single space each, every other amount is 0 and both absence dates are NULL.
std::int64_t InsertRetroPay(db::Database &database, std::int64_t masterId, std::int64_t companyId,
                            const QDate &workDate, const RetroTotals &totals)
{
    const db::Value contract = database.Scalar(
        QStringLiteral("SELECT Id FROM TeachersRelations WHERE MasterId = ? AND CompanyId = ? "
                       "ORDER BY StartDate DESC, Id DESC LIMIT 1"),
        {qlonglong(masterId), qlonglong(companyId)});
    const double employee = totals.employee;
    const double minusEmployee = ComputeDouble(0.0, kMinus, employee);
    const QString blank = QStringLiteral(" ");
    database.Execute(
        QStringLiteral(
            "INSERT INTO TeachersPay (PayMasterId, PayTeacherRelationId, PayTermId, PayAA, "
            "PayMonth, PayYear, PayIkaDays, PayHours, \"PayHοursFromPrc\", PayDayAmnt, "
            "PayMasterIKAAmnt, PayClientIKAAmnt, PayMasterTEAXAmnt, PayClientTEAXAmnt, "
            "PayMasterTEAIGEAmnt, PayClientTEAIGEAmnt, PayMasterXARTOSHMOAmnt, "
            "PayClientXARTOSHMOAmnt, PayClientFEEAmnt, PayFMYAmnt, PayOtherNotes0, "
            "PayOtherNotes1, PayOtherNotes2, PayOtherAmnt0, PayOtherAmnt1, PayOtherAmnt2, "
            "PayTotalOtherAmnt, PayTotalBaseAmnt, PayOutAmnt, PayCleanAmnt, PayTotalOutAmnt, "
            "PayTotalAmnt, PayLoanAmnt, PayFinalAmnt, PayClientSupportAmnt, PayAbsentStartDate, "
            "PayAbsentEndDate, BaseAmnt0, BaseAmnt1, BaseAmnt2, BaseAmnt3, BaseAmnt4, "
            "BaseAmnt5, BaseAmnt6, BaseAmnt7, BaseAmnt8, BaseAmnt9, BaseAmnt10, BaseAmnt11, "
            "BaseAmnt12, BaseAmnt13, BaseAmnt14, BaseAmnt15, BaseAmnt, NewRowForKorvane) "
            "VALUES (?, ?, ?, 1, ?, ?, 0, 0, 0, 0, ?, ?, 0, 0, 0, 0, 0, 0, 0, 0, ?, ?, ?, 0, 0, "
            "0, 0, 0, ?, ?, ?, ?, 0, ?, 0, NULL, NULL, ?, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "
            "0, 0, 0, 0)"),
        {qlonglong(masterId), contract, kRetroPayTerm, workDate.month(), workDate.year(),
         totals.employer, employee, blank, blank, blank, employee, minusEmployee, employee,
         minusEmployee, minusEmployee, minusEmployee});
    return database.LastInsertId();
}

RetroRunResult RunRetroContributions(db::Database &database, const RetroRunInput &input)
{
    RetroRunResult result;
    // Having no companies, as with a blank ΙΚΑ number, ends the run before the transaction opens,
    // so nothing is deleted or marked.
    const std::vector<std::int64_t> companies = EmployerCompanyIds(database, input.companyId);
    if (companies.empty()) {
        result.kind = RetroRunResult::Kind::NoCompanies;
        return result;
    }
    // The delete of the earlier rows, the new rows and the mark stand or fall together. A run
    // replaces the rows of the year it writes in, so a second run never doubles them.
    db::Transaction transaction(database);
    database.Execute(QStringLiteral("DELETE FROM TeachersPay WHERE PayTermId = ? AND PayYear = "
                                    "? AND PayTeacherRelationId IN (SELECT Id FROM "
                                    "TeachersRelations WHERE CompanyId IN (") +
                         IdList(companies) + QStringLiteral("))"),
                     {kRetroPayTerm, input.workDate.year()});
    db::Recordset rows = database.Query(RetroRowsSql(companies));
    // total is the row count the progress callback is told. The callback is asked once with 0
    // before any row and then after each row.
    const int total = rows.RecordCount();
    // Without a progress callback the run never stops. A stop returns before Commit, so the delete
    // and any rows written so far are dropped with the transaction.
    const auto stopped = [&](int done) { return input.progress && !input.progress(done, total); };
    if (stopped(0)) {
        result.kind = RetroRunResult::Kind::Stopped;
        return result;
    }
    RetroTotals totals;
    std::int64_t masterId = 0;
    std::int64_t companyId = 0;
    // Writes the finished group only when employer plus employee is above zero. A group of pays
    // that add nothing, or whose differences cancel or fall negative, leaves no row, and the
    // totals restart either way.
    const auto writeGroup = [&] {
        if (ComputeDouble(totals.employer, kPlus, totals.employee) > 0) {
            InsertRetroPay(database, masterId, companyId, input.workDate, totals);
            ++result.rowsWritten;
        }
        totals = {};
    };
    for (int done = 0; !rows.Eof(); rows.MoveNext()) {
        const std::int64_t master = rows.Field(QStringLiteral("MasterId")).toInt();
        const std::int64_t company = rows.Field(QStringLiteral("CompanyId")).toInt();
        // A change of employee or of company closes the previous group; the done > 0 test keeps
        // the first row from writing the empty starting totals.
        if (done > 0 && (master != masterId || company != companyId))
            writeGroup();
        // These are set after the write, so writeGroup still sees the ids of the group it closes.
        masterId = master;
        companyId = company;
        AccumulateRetroRow(RetroRowOf(rows), totals);
        if (stopped(++done)) {
            result.kind = RetroRunResult::Kind::Stopped;
            return result;
        }
    }
    // The last group is closed here; with no rows there is no group to write.
    if (total > 0)
        writeGroup();
    // The mark is set even when no row was written.
    database.Execute(QStringLiteral("UPDATE Companies SET CheckIKA = 'a' WHERE Id IN (") +
                     IdList(companies) + QStringLiteral(")"));
    transaction.Commit();
    return result;
}

} // namespace insurance
