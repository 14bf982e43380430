/*
 * Finds and deletes the pay rows of one pay period of a company; the period is the pay term plus
 * the year and month of the working date. Every query reuses kPeriodPays as a subquery with the
 * same four parameters from PeriodParams, so the listing, the sent check and the three deletes all
 * cover the same PayIds. DeleteTermPayRows counts first, refuses when any pay is marked sent, and
 * then deletes the loan and date rows before the pays themselves, all in one transaction.
 */
#include "shell/term_pays.h"

#include "common/lookups.h"

namespace shell {

namespace {

// The pays of the period, limited to the current company: the period belongs to it alone.
const QString kPeriodPays = QStringLiteral(
    "SELECT PayId FROM TeachersPay WHERE PayTermId = ? AND PayYear = ? AND PayMonth = ? "
    "AND PayTeacherRelationId IN (SELECT Id FROM TeachersRelations WHERE CompanyId = ?)");

db::Params PeriodParams(std::int64_t companyId, int payTermId, const QDate &workDate)
{
    // The order matches the placeholders of kPeriodPays: term, year, month, company.
    return {payTermId, workDate.year(), workDate.month(), companyId};
}

bool PeriodNamesMonth(int payTermId)
{
    return (payTermId >= 13 && payTermId <= 16) || (payTermId >= 18 && payTermId <= 34) ||
           payTermId == 38 || (payTermId >= 40 && payTermId <= 42);
}

} // namespace

QString TermPeriodText(db::Database &database, int payTermId, const QString &payTermName,
                       const QDate &workDate)
{
    // For example, a working date in 2024 and term name N give "2024/N"; a term accepted by
    // PeriodNamesMonth adds, in brackets, the name PayTermName returns for the working month's
    // number.
    QString text = QStringLiteral("%1/%2").arg(workDate.year()).arg(payTermName);
    if (PeriodNamesMonth(payTermId))
        text +=
            QStringLiteral(" (") + PayTermName(database, workDate.month()) + QStringLiteral(")");
    return text + QStringLiteral("\n\n");
}

std::vector<std::int64_t> TermPayIds(db::Database &database, std::int64_t companyId, int payTermId,
                                     const QDate &workDate)
{
    std::vector<std::int64_t> ids;
    for (db::Recordset rs = database.Query(kPeriodPays + QStringLiteral(" ORDER BY PayId"),
                                           PeriodParams(companyId, payTermId, workDate));
         !rs.Eof(); rs.MoveNext())
        ids.push_back(rs.Field(0).toInt());
    return ids;
}

TermPaysDeletion DeleteTermPayRows(db::Database &database, std::int64_t companyId, int payTermId,
                                   const QDate &workDate)
{
    const db::Params params = PeriodParams(companyId, payTermId, workDate);
    // The count is taken inside the transaction, so an empty period or a refusal returns through
    // its destructor with nothing changed.
    db::Transaction transaction(database);
    TermPaysDeletion result;
    result.count = int(TermPayIds(database, companyId, payTermId, workDate).size());
    // An empty period returns outcome None with count 0.
    if (result.count == 0)
        return result;

    const int sent =
        int(database
                .Scalar(QStringLiteral("SELECT count(*) FROM TeachersPay WHERE PayId IN (") +
                            kPeriodPays +
                            QStringLiteral(") AND (PayIsSendToAPD <> 0 OR "
                                           "PayIsSendToFMY <> 0 OR PayIsSendToBNK <> 0)"),
                        params)
                .toInt());
    // A refusal carries the number of sent pays, not the period's total: 5 pays with 2 sent give
    // Refused with count 2.
    if (sent > 0)
        return {TermPaysDeletion::Outcome::Refused, sent};

    // Loan and pay-date rows go before the pays they refer to, so none is left pointing at a
    // deleted PayId.
    database.Execute(QStringLiteral("DELETE FROM TeachersLoans WHERE LoanPayId IN (") +
                         kPeriodPays + QStringLiteral(")"),
                     params);
    database.Execute(QStringLiteral("DELETE FROM TeachersPayDates WHERE PayId IN (") + kPeriodPays +
                         QStringLiteral(")"),
                     params);
    database.Execute(QStringLiteral("DELETE FROM TeachersPay WHERE PayId IN (") + kPeriodPays +
                         QStringLiteral(")"),
                     params);
    transaction.Commit();
    // The count stays the number of pays found before the deletes.
    result.outcome = TermPaysDeletion::Outcome::Deleted;
    return result;
}

QString SentPaysRefusalText()
{
    return QStringLiteral("Η διαγραφή δεν έγινε! Υπάρχουν μισθοδοσίες της τρέχουσας Μισθολογικής "
                          "Περιόδου που έχουν ήδη αποσταλεί (Α.Π.Δ., Εφορία ή Τράπεζα).");
}

} // namespace shell
