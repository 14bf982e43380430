/*
 * Builds pay figures per employee and term, and reports where two sets of figures disagree.
 * StoredPays reads the stored pays of May 2024 with PaySchools_ID 0 into a Table keyed by master
 * and term, taking some amounts from the pay row and summing the pay's lines by code for others.
 * Compare walks the union of keys of an expected and an actual Table and records each figure whose
 * two values round to different cents, treating a missing pay or figure as 0. Describe turns the
 * list into one text, and OfTerm, ByEmployee and AddFigures reshape tables before they are
 * compared. Every addition goes through ComputeDouble with the plus operator.
 */
#include "month_figures.h"

#include "common/money.h"
#include "testing/stored_pay_sums.h"

#include <QStringList>
#include <cmath>
#include <set>

namespace monthfigures {

namespace {

// The operator text ComputeDouble takes for addition. Every sum in this file passes through it
// rather than a plain +.
const QString kPlus = QStringLiteral("+");

// Deduction codes that are not contributions.
const QString kNotContributions = QStringLiteral("'F06', 'F21', 'F10', 'F18'");

// Compares after rounding both values to whole cents. For example, 10.004 and 9.996 both give 1000
// and agree, while 10.004 and 10.006 give 1000 and 1001 and differ.
bool SameToTheCent(double a, double b)
{
    return std::llround(a * 100) == std::llround(b * 100);
}

// Adds the first column of every row the query returns, with the pay id bound to its one
// placeholder. No rows gives 0.
double Sum(db::Database &database, const QString &sql, std::int64_t payId)
{
    double total = 0;
    for (db::Recordset rows = database.Query(sql, {static_cast<long long>(payId)}); !rows.Eof();
         rows.MoveNext())
        total = ComputeDouble(total, kPlus, ToDouble(rows.Field(0)));
    return total;
}

// The employee's amount of a pay's lines of one code, or the employer's.
double LineAmount(db::Database &database, std::int64_t payId, const char *code,
                  bool employer = false)
{
    // The employee side reads ClientPayOutAmnt and the employer side MasterPayOutAmnt. The code is
    // spliced as text inside a quoted SQL literal.
    return Sum(database,
               QStringLiteral("SELECT %1 FROM TeachersPayOut o JOIN RelationsPayOut r ON r.ID = "
                              "o.RelationsPayOut_ID JOIN SystemPayOut s ON s.ID = "
                              "r.SystemPayOut_ID WHERE o.TeachersPay_PayID = ? AND s.Code = '%2'")
                   .arg(employer ? QStringLiteral("o.MasterPayOutAmnt")
                                 : QStringLiteral("o.ClientPayOutAmnt"),
                        QString::fromLatin1(code)),
               payId);
}

double Contributions(db::Database &database, std::int64_t payId, bool employer)
{
    // Employee contributions add the client amount and its extra column, while employer
    // contributions take the master amount only, so the query returns either two columns or one.
    const QString amounts = employer
                                ? QStringLiteral("o.MasterPayOutAmnt")
                                : QStringLiteral("o.ClientPayOutAmnt, o.ClientPayOutExtraAmnt");
    double total = 0;
    for (db::Recordset rows = database.Query(
             QStringLiteral("SELECT %1 FROM TeachersPayOut o JOIN RelationsPayOut r ON r.ID = "
                            "o.RelationsPayOut_ID JOIN SystemPayOut s ON s.ID = r.SystemPayOut_ID "
                            "WHERE o.TeachersPay_PayID = ? AND s.Code NOT IN (%2)")
                 .arg(amounts, kNotContributions),
             {static_cast<long long>(payId)});
         !rows.Eof(); rows.MoveNext()) {
        total = ComputeDouble(total, kPlus, ToDouble(rows.Field(0)));
        // Field(1) exists only in the employee query, which is why it is read only when employer
        // is false.
        if (!employer)
            total = ComputeDouble(total, kPlus, ToDouble(rows.Field(1)));
    }
    return total;
}

// Sums each listed figure over all rows. A figure absent from every row stays absent from the
// result, and Compare then reads it as 0.
Figures Totals(const Table &table, const std::vector<Figure> &figures)
{
    Figures totals;
    for (const auto &[key, row] : table)
        for (Figure figure : figures) {
            const auto value = row.find(figure);
            if (value != row.end())
                totals[figure] = ComputeDouble(totals[figure], kPlus, value->second);
        }
    return totals;
}

// The fourteen figures that FigureName names, compared in this order by the name-based Compare.
std::vector<Figure> AllFigures()
{
    return {Figure::Gross,
            Figure::InsuredDays,
            Figure::ContributionBase,
            Figure::EmployeeContributions,
            Figure::EmployerContributions,
            Figure::Tax,
            Figure::Levy,
            Figure::Net,
            Figure::Payable,
            Figure::LoanRepayment,
            Figure::Taxable,
            Figure::AllDeductions,
            Figure::AllContributions,
            Figure::Reduction};
}

} // namespace

// Greek label used in disagreement reports. A value outside the switch gives an empty string.
QString FigureName(Figure figure)
{
    switch (figure) {
    case Figure::Gross:
        return QStringLiteral("μικτές αποδοχές");
    case Figure::InsuredDays:
        return QStringLiteral("ημέρες ασφάλισης");
    case Figure::ContributionBase:
        return QStringLiteral("βάση εισφορών");
    case Figure::EmployeeContributions:
        return QStringLiteral("εισφορές εργαζομένου");
    case Figure::EmployerContributions:
        return QStringLiteral("εισφορές εργοδότη");
    case Figure::Tax:
        return QStringLiteral("φόρος");
    case Figure::Levy:
        return QStringLiteral("εισφορά αλληλεγγύης");
    case Figure::Net:
        return QStringLiteral("καθαρές");
    case Figure::Payable:
        return QStringLiteral("πληρωτέο");
    case Figure::LoanRepayment:
        return QStringLiteral("επιστροφή δανείου");
    case Figure::Taxable:
        return QStringLiteral("φορολογητέο");
    case Figure::AllDeductions:
        return QStringLiteral("σύνολο κρατήσεων εργαζομένου");
    case Figure::AllContributions:
        return QStringLiteral("εισφορές εργαζομένου και εργοδότη");
    case Figure::Reduction:
        return QStringLiteral("μείωση εισφορών");
    }
    return {};
}

// Master 0 stands for the totals line that Compare adds, so it gets the label Σύνολο without a
// query. Otherwise the label is surname, a space, then name.
QString EmployeeName(db::Database &database, std::int64_t master)
{
    if (master == 0)
        return QStringLiteral("Σύνολο");
    return database
        .Scalar(QStringLiteral("SELECT SurName || ' ' || Name FROM TeachersMaster WHERE Id = ?"),
                {static_cast<long long>(master)})
        .toString();
}

// Adds figure by figure into the target. A figure not yet in the target starts at 0.
void AddFigures(Figures &into, const Figures &row)
{
    for (const auto &[figure, amount] : row)
        into[figure] = ComputeDouble(into[figure], kPlus, amount);
}

Table StoredPays(db::Database &database)
{
    Table table;
    // Reads only pays of May 2024 with PaySchools_ID 0, in PayId order.
    for (db::Recordset pays = database.Query(
             QStringLiteral("SELECT * FROM TeachersPay WHERE PayYear = 2024 AND PayMonth = 5 AND "
                            "PaySchools_ID = 0 ORDER BY PayId"));
         !pays.Eof(); pays.MoveNext()) {
        const std::int64_t payId = pays.Field(QStringLiteral("PayId")).toInt();
        // Rows are keyed by master and term. A later pay with the same key overwrites the figures
        // it assigns instead of adding to them.
        Figures &row = table[{pays.Field(QStringLiteral("PayMasterId")).toInt(),
                              int(pays.Field(QStringLiteral("PayTermId")).toInt())}];
        row[Figure::Gross] = ToDouble(pays.Field(QStringLiteral("PayTotalBaseAmnt")));
        row[Figure::InsuredDays] = ToDouble(pays.Field(QStringLiteral("PayIkaDays")));
        row[Figure::EmployeeContributions] = Contributions(database, payId, false);
        row[Figure::EmployerContributions] = Contributions(database, payId, true);
        row[Figure::Tax] = LineAmount(database, payId, "F06");
        row[Figure::Levy] = LineAmount(database, payId, "F21");
        row[Figure::Net] = ToDouble(pays.Field(QStringLiteral("PayTotalAmnt")));
        row[Figure::Payable] = ToDouble(pays.Field(QStringLiteral("PayFinalAmnt")));
        row[Figure::LoanRepayment] = ToDouble(pays.Field(QStringLiteral("PayLoanAmnt")));
        row[Figure::Taxable] = ToDouble(pays.Field(QStringLiteral("PayCleanAmnt")));
        // Reduction is the employer's amount on the F19 lines.
        row[Figure::Reduction] = LineAmount(database, payId, "F19", true);
        // AllDeductions is employee contributions plus tax plus levy, for example 100 + 50 + 5 =
        // 155. The loan repayment is not part of it.
        double all = ComputeDouble(row[Figure::EmployeeContributions], kPlus, row[Figure::Tax]);
        row[Figure::AllDeductions] = ComputeDouble(all, kPlus, row[Figure::Levy]);
        row[Figure::AllContributions] = ComputeDouble(row[Figure::EmployeeContributions], kPlus,
                                                      row[Figure::EmployerContributions]);
    }
    return table;
}

// Turns each text from the two stored-sum checks into a disagreement with no definition, employee
// or amounts, labelled by the check that found it.
Disagreements StoredSums(db::Database &database)
{
    Disagreements found;
    for (const QString &text : StoredPayMismatches(database))
        found.push_back(
            {QStringLiteral("γραμμές της αποθηκευμένης μισθοδοσίας"), text, {}, {}, 0, 0});
    for (const QString &text : DepartmentTotalMismatches(database))
        found.push_back({QStringLiteral("σύνολο σύμβασης και τμήματα"), text, {}, {}, 0, 0});
    return found;
}

Disagreements Compare(db::Database &database, const Comparison &comparison, const Table &expected,
                      const Table &actual)
{
    Disagreements found;
    // Records a disagreement only when the two values differ in cents.
    const auto add = [&](std::int64_t master, Figure figure, double want, double got) {
        if (!SameToTheCent(want, got))
            found.push_back({comparison.source, FigureName(figure), comparison.definition,
                             EmployeeName(database, master), want, got});
    };
    // Uses the union of both key sets, so a pay present on only one side is still compared,
    // against zeros.
    std::set<PayKey> keys;
    for (const auto &[key, row] : expected)
        keys.insert(key);
    for (const auto &[key, row] : actual)
        keys.insert(key);
    for (const PayKey &key : keys) {
        const auto want = expected.find(key);
        const auto got = actual.find(key);
        for (Figure figure : comparison.figures) {
            // A missing pay or figure counts as 0. For example, an expected Tax of 12.50 with no
            // actual pay reports expected 12.50, found 0.00.
            const double a = want == expected.end()       ? 0
                             : want->second.count(figure) ? want->second.at(figure)
                                                          : 0;
            const double b = got == actual.end()         ? 0
                             : got->second.count(figure) ? got->second.at(figure)
                                                         : 0;
            add(key.master, figure, a, b);
        }
    }
    // The totals line uses master 0, which EmployeeName prints as Σύνολο.
    if (comparison.totals) {
        const Figures a = Totals(expected, comparison.figures);
        const Figures b = Totals(actual, comparison.figures);
        for (Figure figure : comparison.figures)
            add(0, figure, a.count(figure) ? a.at(figure) : 0, b.count(figure) ? b.at(figure) : 0);
    }
    return found;
}

Disagreements Compare(db::Database &database, const QString &expectedName, const Table &expected,
                      const QString &actualName, const Table &actual)
{
    // Compares every figure in AllFigures, naming the source as actual / expected.
    return Compare(database, {actualName + QStringLiteral(" / ") + expectedName, AllFigures(), {}},
                   expected, actual);
}

// Gives a heading with the count, then one line per disagreement: source, figure with its
// definition in brackets when there is one, employee, then the expected and found amounts with two
// decimals.
std::string Describe(const Disagreements &found)
{
    QStringList lines;
    for (const Disagreement &d : found)
        lines << QStringLiteral("%1 | %2%3 | %4 | expected %5 | found %6")
                     .arg(d.source, d.figure,
                          d.definition.isEmpty() ? QString()
                                                 : QStringLiteral(" (") + d.definition + u')',
                          d.employee)
                     .arg(d.expected, 0, 'f', 2)
                     .arg(d.actual, 0, 'f', 2);
    return QStringLiteral("\n%1 disagreements:\n").arg(found.size()).toStdString() +
           lines.join(u'\n').toStdString();
}

// Returns the lowest Id of a master whose column equals the trimmed value. The column name is
// spliced into the SQL, while the value is bound.
std::int64_t MasterByColumn(db::Database &database, const QString &column, const QString &value)
{
    return database
        .Scalar(QStringLiteral("SELECT MIN(Id) FROM TeachersMaster WHERE %1 = ?").arg(column),
                {value.trimmed()})
        .toInt();
}

// Keeps only the rows of the given term, with their keys unchanged.
Table OfTerm(const Table &table, int term)
{
    Table kept;
    for (const auto &[key, row] : table)
        if (key.term == term)
            kept[key] = row;
    return kept;
}

// Merges all terms of an employee under one key with the given term. For example, terms 1 and 2 of
// master 5 become a single row {5, term} holding their sums.
Table ByEmployee(const Table &table, int term)
{
    Table merged;
    for (const auto &[key, row] : table)
        AddFigures(merged[{key.master, term}], row);
    return merged;
}

// Reads either decimal style. When a comma is present, dots are dropped as thousands marks, so
// 1.234,50 gives 1234.5. Without a comma the text parses as it stands, so 1.234 gives 1.234. Text
// that does not parse gives 0.
double ParseAmount(QString text)
{
    text = text.trimmed();
    if (text.contains(u',')) {
        text.remove(u'.');
        text.replace(u',', u'.');
    }
    return text.toDouble();
}

} // namespace monthfigures
