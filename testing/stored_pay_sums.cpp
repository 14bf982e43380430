/*
 * Recomputes each stored pay's totals from its stored rows and reports every disagreement as a
 * line of text. StoredLines reads the earnings, deduction and loan rows once into a map keyed by
 * pay id, turning each amount to whole cents with Cents before adding it. StoredPayMismatches then
 * walks TeachersPay and checks each stored total against those sums and against figures derived
 * from the pay's other stored totals. DepartmentTotalMismatches self-joins TeachersPay to set a
 * total column beside its department columns of the same period, and Money formats cents for every
 * message.
 */
#include "testing/stored_pay_sums.h"

#include <QLocale>
#include <QtGlobal>
#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

namespace {

// Whole cents of an amount as the pay's own arithmetic takes each amount: its shortest decimal
// text taken to four decimals (ties to even), then rounded half up by magnitude on the third
// decimal (4.015 gives 402, where amount * 100 rounds to 401; 0.00499 is 0.0050, so 1). Written
// here apart from the program's money routine, which it checks.
qint64 Cents(double amount)
{
    // The sign is dropped here and put back at the end, so negative amounts round by magnitude.
    // The 'f' format never gives an exponent.
    const QString text = QString::number(std::fabs(amount), 'f', QLocale::FloatingPointShortest);
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    const QString whole = point < 0 ? text : text.left(point);
    // Padding with five zeros makes the fraction at least five characters long, so rest.at(0)
    // below always exists even for a whole number. For 4.015 the fraction is "01500000": 40150
    // ten-thousandths, rest "0000".
    const QString fraction =
        (point < 0 ? QString() : text.mid(point + 1)) + QStringLiteral("00000");
    qint64 tenThousandths = whole.toLongLong() * 10000 + fraction.left(4).toLongLong();
    const QString rest = fraction.mid(4);
    // For 0.00499 the fraction is "0049900000": the first four digits give 49, and rest "900000"
    // is beyond half, so 50. For 0.12345, rest "500000" is a tie and 1234 is even, so it stays
    // 1234.
    const bool beyondHalf =
        rest.at(0) > QLatin1Char('5') ||
        (rest.at(0) == QLatin1Char('5') &&
         std::any_of(rest.begin() + 1, rest.end(), [](QChar c) { return c != QLatin1Char('0'); }));
    const bool tie = rest.at(0) == QLatin1Char('5') && !beyondHalf;
    if (beyondHalf || (tie && tenThousandths % 2 != 0))
        ++tenThousandths;
    qint64 cents = tenThousandths / 100;
    // 40150 % 100 is 50, so 4.015 gives 401 + 1 = 402 cents. 50 ten-thousandths of 0.00499 give 0
    // + 1 = 1 cent.
    if (tenThousandths % 100 >= 50)
        ++cents;
    return amount < 0 ? -cents : cents;
}

QString Money(qint64 cents)
{
    return QString::number(double(cents) / 100, 'f', 2);
}

// What a pay's stored lines add up to, each amount to cents before it is added.
struct Lines {
    qint64 earnings = 0;
    qint64 contributions = 0;  // all deductions but tax, levy and those described ΕΛΙΓΕ
    // value_or keeps the first value set; the query's ORDER BY o.ID decides which row counts as
    // first.
    std::optional<qint64> tax; // the first tax row (a second row of the rule repeats it)
    std::optional<qint64> levy;
    qint64 elige = 0;
    qint64 repaid = 0;
    int repaymentRows = 0;
};

// operator[] creates an entry for every pay id met in any of the three queries, with zero sums for
// the kinds it lacks.
std::map<qint64, Lines> StoredLines(db::Database &database)
{
    std::map<qint64, Lines> lines;
    for (db::Recordset rows = database.Query(
             QStringLiteral("SELECT TeachersPay_PayID, PayInAmnt FROM TeachersPayIn ORDER BY ID"));
         !rows.Eof(); rows.MoveNext())
        lines[rows.Field(0).toInt()].earnings += Cents(rows.Field(1).toDouble());
    // The LEFT JOINs keep deduction rows with no relation or system row. Their code becomes '' and
    // a NULL description reads as empty, so they count as contributions.
    for (db::Recordset rows = database.Query(QStringLiteral(
             "SELECT o.TeachersPay_PayID, IFNULL(o.ClientPayOutAmnt, 0), "
             "IFNULL(o.ClientPayOutExtraAmnt, 0), TRIM(IFNULL(s.Code, '')), s.Description FROM "
             "TeachersPayOut o LEFT JOIN RelationsPayOut r ON r.ID = o.RelationsPayOut_ID LEFT "
             "JOIN SystemPayOut s ON s.ID = r.SystemPayOut_Id ORDER BY o.ID"));
         !rows.Eof(); rows.MoveNext()) {
        Lines &pay = lines[rows.Field(0).toInt()];
        const qint64 employee = Cents(rows.Field(1).toDouble());
        const qint64 extra = Cents(rows.Field(2).toDouble());
        const QString code = rows.Field(3).toString();
        if (code == QLatin1String("F06"))
            pay.tax = pay.tax.value_or(employee);
        else if (code == QLatin1String("F21"))
            pay.levy = pay.levy.value_or(employee);
        else if (rows.Field(4).toString() == QStringLiteral("ΕΛΙΓΕ"))
            pay.elige += employee + extra;
        else
            pay.contributions += employee + extra;
    }
    for (db::Recordset rows = database.Query(QStringLiteral(
             "SELECT LoanPayId, IFNULL(LoanOutAmnt, 0), IFNULL(LoanInAmnt, 0) FROM TeachersLoans "
             "WHERE LoanPayId IS NOT NULL ORDER BY LoanId"));
         !rows.Eof(); rows.MoveNext()) {
        Lines &pay = lines[rows.Field(0).toInt()];
        // Each row adds its LoanOutAmnt minus its LoanInAmnt, both in cents.
        pay.repaid += Cents(rows.Field(1).toDouble()) - Cents(rows.Field(2).toDouble());
        ++pay.repaymentRows;
    }
    return lines;
}

} // namespace

std::vector<QString> StoredPayMismatches(db::Database &database)
{
    std::map<qint64, Lines> lines = StoredLines(database);
    db::Recordset rows = database.Query(QStringLiteral(
        "SELECT PayId, PayTermId, PaySchools_ID, IFNULL(PayTotalBaseAmnt, 0), "
        "IFNULL(PayOutAmnt, 0), IFNULL(PayTotalOutAmnt, 0), IFNULL(PayTotalAmnt, 0), "
        "IFNULL(PayLoanAmnt, 0), IFNULL(PayMinusIKA, 0), IFNULL(PayClientSupportAmnt, 0), "
        "IFNULL(PayFinalAmnt, 0) FROM TeachersPay ORDER BY PayId"));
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
        // A pay with no rows at all gets an empty Lines here, so every sum it is checked against
        // is zero.
        const Lines &pay = lines[payId];
        const QString named = QStringLiteral("PayId %1: ").arg(payId);
        const auto check = [&](const char *what, qint64 stored, qint64 fromLines) {
            if (stored != fromLines)
                mismatches.push_back(named + QString::fromLatin1(what) +
                                     QStringLiteral(" stored ") + Money(stored) +
                                     QStringLiteral(", from its lines ") + Money(fromLines));
        };
        check("gross", gross, pay.earnings);
        check("contributions", out, pay.contributions);
        // A pay with no F06 or F21 row adds nothing for it.
        check("total deductions", totalOut, out + pay.tax.value_or(0) + pay.levy.value_or(0));
        qint64 expectedNet = gross - totalOut;
        // A negative net is held at zero except in term 32. Gross 100.00 and deductions 120.00
        // give -2000 cents, expected 0, or -20.00 in term 32.
        if (expectedNet < 0 && term != 32)
            expectedNet = 0;
        check("net", net, expectedNet - pay.elige);
        // A negative PayMinusIKA is not added back.
        qint64 expectedPayable = net - loan - std::max<qint64>(minusIka, 0);
        if (expectedPayable < 0 && term != 32)
            expectedPayable = 0;
        // The subsidy is added after the clamp, so a payable may exceed zero even when net minus
        // repayment is below it.
        check("payable", payable, expectedPayable + subsidy);
        if (loan > 0 && loan > net)
            mismatches.push_back(named + QStringLiteral("repayment ") + Money(loan) +
                                 QStringLiteral(" above its net ") + Money(net));
        // Only a total column (PaySchools_ID 0) outside term 17 should have repayment rows summing
        // to its PayLoanAmnt. Any other column should have none.
        const bool carries = total && term != 17;
        check("repayment rows", carries ? loan : 0, pay.repaid);
        if (!carries && pay.repaymentRows > 0)
            mismatches.push_back(named +
                                 QStringLiteral("a department column with a repayment row"));
        if (pay.repaymentRows > 1)
            mismatches.push_back(named +
                                 QStringLiteral("%1 repayment rows").arg(pay.repaymentRows));
    }
    return mismatches;
}

std::vector<QString> DepartmentTotalMismatches(db::Database &database)
{
    // The join pairs each total column with the department columns sharing its relation, term,
    // year and month. HAVING keeps only totals with two or more of them. TOTAL sums as a float and
    // gives 0.0 when every value is NULL.
    db::Recordset rows = database.Query(QStringLiteral(
        "SELECT t.PayId, IFNULL(t.PayTotalBaseAmnt, 0), IFNULL(t.PayLoanAmnt, 0), "
        "TOTAL(d.PayTotalBaseAmnt), TOTAL(d.PayLoanAmnt) FROM TeachersPay t JOIN TeachersPay d "
        "ON d.PayTeacherRelationId = t.PayTeacherRelationId AND d.PayTermId = t.PayTermId AND "
        "d.PayYear = t.PayYear AND d.PayMonth = t.PayMonth AND d.PaySchools_ID <> 0 WHERE "
        "t.PaySchools_ID = 0 GROUP BY t.PayId HAVING COUNT(d.PayId) >= 2 ORDER BY t.PayId"));
    std::vector<QString> mismatches;
    for (; !rows.Eof(); rows.MoveNext()) {
        const QString pay = QStringLiteral("PayId %1: ").arg(rows.Field(0).toInt());
        // Both sides are compared after rounding to cents, so float noise in the SQL sum does not
        // count as a difference.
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
