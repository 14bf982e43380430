#include "testing/stored_pay_sums.h"

#include <QtGlobal>
#include <algorithm>

namespace {

qint64 Cents(double amount)
{
    return qRound64(amount * 100);
}

QString Money(qint64 cents)
{
    return QString::number(double(cents) / 100, 'f', 2);
}

// The employee amounts of a pay's deduction rows whose rule has one of `codes` (or, with
// `except`, none of them).
QString DeductionSum(const QString &codes, bool except)
{
    return QStringLiteral("(SELECT TOTAL(IFNULL(o.ClientPayOutAmnt, 0) + "
                          "IFNULL(o.ClientPayOutExtraAmnt, 0)) FROM TeachersPayOut o LEFT JOIN "
                          "RelationsPayOut r ON r.ID = o.RelationsPayOut_ID LEFT JOIN SystemPayOut "
                          "s ON s.ID = r.SystemPayOut_Id WHERE o.TeachersPay_PayID = p.PayId AND "
                          "TRIM(IFNULL(s.Code, '')) ") +
           (except ? QStringLiteral("NOT IN (") : QStringLiteral("IN (")) + codes +
           QStringLiteral("))");
}

// The employee amount of a pay's first row of a rule with `code`, 0 without one (a second row of
// the same rule repeats the amount).
QString FirstRowOf(const QString &code)
{
    return QStringLiteral("IFNULL((SELECT o.ClientPayOutAmnt FROM TeachersPayOut o JOIN "
                          "RelationsPayOut r ON r.ID = o.RelationsPayOut_ID JOIN SystemPayOut s "
                          "ON s.ID = r.SystemPayOut_Id WHERE o.TeachersPay_PayID = p.PayId AND "
                          "TRIM(s.Code) = '") +
           code + QStringLiteral("' ORDER BY o.ID LIMIT 1), 0)");
}

} // namespace

std::vector<QString> StoredPayMismatches(db::Database &database)
{
    db::Recordset rows = database.Query(
        QStringLiteral("SELECT p.PayId, p.PayTermId, p.PaySchools_ID, IFNULL(p.PayTotalBaseAmnt, "
                       "0), IFNULL(p.PayOutAmnt, 0), IFNULL(p.PayTotalOutAmnt, 0), "
                       "IFNULL(p.PayTotalAmnt, 0), IFNULL(p.PayLoanAmnt, 0), "
                       "IFNULL(p.PayMinusIKA, 0), IFNULL(p.PayClientSupportAmnt, 0), "
                       "IFNULL(p.PayFinalAmnt, 0), (SELECT TOTAL(PayInAmnt) FROM TeachersPayIn "
                       "WHERE TeachersPay_PayID = p.PayId), ") +
        DeductionSum(QStringLiteral("'F06', 'F21', 'F10'"), true) + QStringLiteral(", ") +
        FirstRowOf(QStringLiteral("F06")) + QStringLiteral(", ") +
        FirstRowOf(QStringLiteral("F21")) + QStringLiteral(", ") +
        DeductionSum(QStringLiteral("'F10'"), false) +
        QStringLiteral(", (SELECT TOTAL(IFNULL(LoanOutAmnt, 0) - IFNULL(LoanInAmnt, 0)) FROM "
                       "TeachersLoans WHERE LoanPayId = p.PayId), (SELECT COUNT(*) FROM "
                       "TeachersLoans WHERE LoanPayId = p.PayId) FROM TeachersPay p ORDER BY "
                       "p.PayId"));
    std::vector<QString> mismatches;
    for (; !rows.Eof(); rows.MoveNext()) {
        const qint64 payId = rows.Field(0).toInt();
        const int term = int(rows.Field(1).toInt());
        const bool total = rows.Field(2).toInt() == 0;
        const qint64 gross = Cents(rows.Field(3).toDouble());
        const qint64 out = Cents(rows.Field(4).toDouble());
        const qint64 totalOut = Cents(rows.Field(5).toDouble());
        const qint64 net = Cents(rows.Field(6).toDouble());
        const qint64 loan = Cents(rows.Field(7).toDouble());
        const qint64 minusIka = Cents(rows.Field(8).toDouble());
        const qint64 subsidy = Cents(rows.Field(9).toDouble());
        const qint64 payable = Cents(rows.Field(10).toDouble());
        const qint64 earnings = Cents(rows.Field(11).toDouble());
        const qint64 contributions = Cents(rows.Field(12).toDouble());
        const qint64 tax = Cents(rows.Field(13).toDouble());
        const qint64 levy = Cents(rows.Field(14).toDouble());
        const qint64 elige = Cents(rows.Field(15).toDouble());
        const qint64 repaid = Cents(rows.Field(16).toDouble());
        const int repaymentRows = int(rows.Field(17).toInt());
        const QString pay = QStringLiteral("PayId %1: ").arg(payId);
        const auto check = [&](const char *what, qint64 stored, qint64 fromLines) {
            if (stored != fromLines)
                mismatches.push_back(pay + QString::fromLatin1(what) + QStringLiteral(" stored ") +
                                     Money(stored) + QStringLiteral(", from its lines ") +
                                     Money(fromLines));
        };
        check("gross", gross, earnings);
        check("contributions", out, contributions);
        check("total deductions", totalOut, out + tax + levy);
        qint64 expectedNet = gross - totalOut;
        if (expectedNet < 0 && term != 32)
            expectedNet = 0;
        check("net", net, expectedNet - elige);
        qint64 expectedPayable = net - loan - std::max<qint64>(minusIka, 0);
        if (expectedPayable < 0 && term != 32)
            expectedPayable = 0;
        check("payable", payable, expectedPayable + subsidy);
        if (loan > 0 && loan > net)
            mismatches.push_back(pay + QStringLiteral("repayment ") + Money(loan) +
                                 QStringLiteral(" above its net ") + Money(net));
        const bool carries = total && term != 17;
        check("repayment rows", carries ? loan : 0, repaid);
        if (!carries && repaymentRows > 0)
            mismatches.push_back(pay + QStringLiteral("a department column with a repayment row"));
        if (repaymentRows > 1)
            mismatches.push_back(pay + QStringLiteral("%1 repayment rows").arg(repaymentRows));
    }
    return mismatches;
}

std::vector<QString> DepartmentTotalMismatches(db::Database &database)
{
    db::Recordset rows = database.Query(QStringLiteral(
        "SELECT t.PayId, IFNULL(t.PayTotalBaseAmnt, 0), IFNULL(t.PayLoanAmnt, 0), "
        "TOTAL(d.PayTotalBaseAmnt), TOTAL(d.PayLoanAmnt) FROM TeachersPay t JOIN TeachersPay d "
        "ON d.PayTeacherRelationId = t.PayTeacherRelationId AND d.PayTermId = t.PayTermId AND "
        "d.PayYear = t.PayYear AND d.PayMonth = t.PayMonth AND d.PaySchools_ID <> 0 WHERE "
        "t.PaySchools_ID = 0 GROUP BY t.PayId HAVING COUNT(d.PayId) >= 2 ORDER BY t.PayId"));
    std::vector<QString> mismatches;
    for (; !rows.Eof(); rows.MoveNext()) {
        const QString pay = QStringLiteral("PayId %1: ").arg(rows.Field(0).toInt());
        if (Cents(rows.Field(1).toDouble()) != Cents(rows.Field(3).toDouble()))
            mismatches.push_back(
                pay + QStringLiteral("gross ") + Money(Cents(rows.Field(1).toDouble())) +
                QStringLiteral(", its departments ") + Money(Cents(rows.Field(3).toDouble())));
        if (Cents(rows.Field(2).toDouble()) != Cents(rows.Field(4).toDouble()))
            mismatches.push_back(
                pay + QStringLiteral("repayment ") + Money(Cents(rows.Field(2).toDouble())) +
                QStringLiteral(", its departments ") + Money(Cents(rows.Field(4).toDouble())));
    }
    return mismatches;
}
