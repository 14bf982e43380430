/*
 * Writes pay rows straight into the tables for tests, without checks and without opening a
 * transaction of its own. For each school id of the request, it first reads the next PayAA number,
 * then writes one TeachersPay row. It follows that with the record's pay-in and deduction lines
 * and, in some cases, one TeachersLoans repayment row. Every INSERT goes through InsertRow, which
 * pairs column names with values. The new pay ids come back in the order of `request.schoolIds`.
 */
#include "testing/pay_rows.h"

#include <QStringList>
#include <utility>

namespace fixtures {

namespace {

// Casts the 64-bit id to long long so that db::Value is built from an integer.
db::Value Key(std::int64_t id)
{
    return db::Value(static_cast<long long>(id));
}

// Gives -1 for true and 0 for false, the convention these tables use for flags (the shell fixture
// marks a station used with -1).
db::Value Flag(bool set)
{
    return set ? -1 : 0;
}

// Builds "INSERT INTO <table> (names) VALUES (?, ...)" with one placeholder per column, in the
// order given, and binds the values by position. For example, {{"A", 1}, {"B", 2}} on table T runs
// "INSERT INTO T (A, B) VALUES (?, ?)". Returns the connection's last insert id.
std::int64_t InsertRow(db::Database &database, const QString &table,
                       const std::vector<std::pair<const char *, db::Value>> &columns)
{
    QStringList names;
    QStringList marks;
    db::Params values;
    for (const auto &[name, value] : columns) {
        names << QString::fromLatin1(name);
        marks << QStringLiteral("?");
        values.push_back(value);
    }
    database.Execute(QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") +
                         names.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
                         marks.join(QStringLiteral(", ")) + QLatin1Char(')'),
                     values);
    return database.LastInsertId();
}

} // namespace

std::vector<std::int64_t> InsertPayRows(db::Database &database,
                                        const paywindow::SaveRequest &request)
{
    const paywindow::PayRecord &r = request.record;
    const paywindow::PayPeriod &period = request.period;
    std::vector<std::int64_t> payIds;
    // Each school id gets a pay row of its own, and the record's lines and totals are copied to
    // each one. An empty list writes nothing and returns no ids.
    for (const std::int64_t school : request.schoolIds) {
        // Reads one more than the highest PayAA for this master, year, term and month, or 1 when
        // there is none. The previous school's row is already inserted on this connection, so two
        // schools in one call get 1 and then 2.
        const long long aa =
            database
                .Scalar(QStringLiteral("SELECT IFNULL(MAX(PayAA), 0) + 1 FROM TeachersPay WHERE "
                                       "PayMasterId = ? AND PayYear = ? AND PayTermId = ? AND "
                                       "PayMonth = ?"),
                        {Key(r.masterId), period.year, period.payTermId, period.month})
                .toInt();
        // PayMonth is the period's month for terms up to 12, and the record's own payMonth
        // otherwise. PayTotalOutAmnt is outAmnt + fmyAmnt + eeaAmnt. PayFMYIsGlobal is set only
        // when the request asks for it and the term is 12 or lower. Invalid absence dates are
        // stored as NULL.
        const std::int64_t payId = InsertRow(
            database, QStringLiteral("TeachersPay"),
            {{"PayMasterId", Key(r.masterId)},
             {"PayTeacherRelationId", Key(r.relationId)},
             {"PayTermId", period.payTermId},
             {"PayAA", aa},
             {"PayMonth", period.payTermId <= 12 ? period.month : r.payMonth},
             {"PayYear", period.year},
             {"PayIkaDays", r.ikaDays},
             {"RemovedIkaDays", r.removedIkaDays},
             {"PayHours", r.hours},
             {"PayDayAmnt", r.dayAmnt},
             {"PayTotalBaseAmnt", r.totalBaseAmnt},
             {"PayOutAmnt", r.outAmnt},
             {"PayCleanAmnt", r.cleanAmnt},
             {"PayMinusCleanAmnt", r.minusCleanAmnt},
             {"PayTotalOutAmnt", r.outAmnt + r.fmyAmnt + r.eeaAmnt},
             {"PayTotalAmnt", r.totalAmnt},
             {"PayLoanAmnt", r.loanAmnt},
             {"PayMinusIKA", r.minusIka},
             {"IsNotPayed", Flag(r.isNotPayed)},
             {"RemoveIkaDays", Flag(r.removeIkaDays)},
             {"IsPregnancy", Flag(r.isPregnancy)},
             {"PayFinalAmnt", r.finalAmnt},
             {"PayClientSupportAmnt", r.clientSupportAmnt},
             {"PayAbsentStartDate", r.absentFrom.isValid() ? db::Value(r.absentFrom) : db::Value()},
             {"PayAbsentEndDate", r.absentTo.isValid() ? db::Value(r.absentTo) : db::Value()},
             {"PayWTOTypeId", Key(r.wtoTypeId)},
             {"BaseAmnt", r.baseAmnt},
             {"PayObligationHours", r.obligationHours},
             {"PayObligationIKADays", r.obligationDays},
             {"PaySchools_ID", Key(school)},
             {"PayForYear", r.forYear},
             {"PayIsSendToAPD", Flag(r.sentToApd)},
             {"PayIsSendToFMY", Flag(r.sentToFmy)},
             {"PayIsSendToBNK", Flag(r.sentToBank)},
             {"PayFMYIsGlobal", Flag(request.fmyIsGlobal && period.payTermId <= 12)},
             {"PayConstAmnt", r.constAmnt},
             {"NewRowForKorvane", 0}});
        // Every pay-in line of the record goes under each school's pay id.
        for (const pay::PayInGridLine &line : r.payIns)
            InsertRow(database, QStringLiteral("TeachersPayIn"),
                      {{"TeachersPay_PayID", Key(payId)},
                       {"RelationsPayIn_ID", Key(line.RelationsPayInId)},
                       {"PayIn_ID", Key(line.TeachersRelationsPayInId)},
                       {"PayInAmnt", line.Amount},
                       {"PayInComments", line.Comment}});
        // Deduction lines are repeated per school in the same way, each tied to the pay just
        // written.
        for (const pay::DeductionLine &line : r.payOuts)
            InsertRow(database, QStringLiteral("TeachersPayOut"),
                      {{"TeachersPay_PayID", Key(payId)},
                       {"ClientPayOutAmnt", line.EmployeeAmnt},
                       {"ClientPayOutPRC", line.ClientPRC},
                       {"ClientPayOutExtraAmnt", line.ExtraAmnt},
                       {"MasterPayOutAmnt", line.EmployerAmnt},
                       {"MasterPayOutPRC", line.MasterPRC},
                       {"RelationsPayOut_ID", Key(line.RelationsPayOutId)}});
        // The repayment is written only on the pay of school 0, and only when the term is not 17
        // and the loan amount is not zero. Its company link is the smallest matching
        // TeachersCompaniesId, which SQL's MIN leaves NULL when nothing matches. The amount goes
        // out as LoanOutAmnt, with LoanInAmnt 0.
        if (school == 0 && period.payTermId != 17 && r.loanAmnt != 0)
            InsertRow(
                database, QStringLiteral("TeachersLoans"),
                {{"LoanTeachersCompaniesId",
                  database.Scalar(QStringLiteral("SELECT MIN(TeachersCompaniesId) FROM "
                                                 "TeachersCompanies WHERE "
                                                 "TeachersCompaniesMasterId = ? AND "
                                                 "TeachersCompaniesCompanyId = ?"),
                                  {Key(r.masterId), Key(request.companyId)})},
                 {"LoanPayId", Key(payId)},
                 {"LoanDate", request.workDate},
                 {"LoanDescription", QStringLiteral("Μισθοδοσία / ") + request.payTermName +
                                         QStringLiteral(" - ") + QString::number(period.year)},
                 {"LoanInAmnt", 0},
                 {"LoanOutAmnt", r.loanAmnt}});
        // Pushed only after the pay's lines are written, so the ids follow the order of
        // `request.schoolIds`.
        payIds.push_back(payId);
    }
    return payIds;
}

} // namespace fixtures
