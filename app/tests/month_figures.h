#pragma once

#include "platform/db/database.h"

#include <QString>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

// The reconciliation table of a month: the figures of each employee's pay as one output gives
// them, compared output by output with the stored pays to the cent.
namespace monthfigures {

enum class Figure {
    Gross,
    InsuredDays,
    ContributionBase,
    EmployeeContributions,
    EmployerContributions,
    Tax,
    Levy,
    Net,
    Payable,
    LoanRepayment,
    // Figures some outputs print of their own: the taxable amount (gross less the employee's
    // contributions), every deduction of the employee (contributions, tax and levy) in one sum,
    // and the employee's and employer's contributions in one sum.
    Taxable,
    AllDeductions,
    AllContributions,
    // The contribution reduction the employer's contributions include (negative).
    Reduction,
};
QString FigureName(Figure figure);

// An employee's pay of one term.
struct PayKey {
    std::int64_t master = 0;
    int term = 0;
    auto operator<=>(const PayKey &) const = default;
};

using Figures = std::map<Figure, double>;
using Table = std::map<PayKey, Figures>;

// "surname name" of an employee; "Σύνολο" for employee 0, the totals.
QString EmployeeName(db::Database &database, std::int64_t master);

// A pay's figures added to those already in `into`, to the cent.
void AddFigures(Figures &into, const Figures &row);

// One figure of one pay that two sources give differently.
struct Disagreement {
    QString source;
    QString figure;
    QString definition; // how the source defines the figure where it differs from the pay's
    QString employee;   // "surname name" or "Σύνολο"
    double expected = 0;
    double actual = 0;
};
using Disagreements = std::vector<Disagreement>;

// The stored total pays of May 2024 (department pays aside), with the contributions, tax and
// levy read from their lines.
Table StoredPays(db::Database &database);

// Every stored pay against its own lines, and each contract's total against its departments.
Disagreements StoredSums(db::Database &database);

// The figures `figures` of each pay in `actual` (and of the pays missing from it) against
// `expected`; with a definition where the source defines them its own way.
struct Comparison {
    QString source;
    std::vector<Figure> figures;
    QString definition;
    bool totals = true; // the column totals too
};
Disagreements Compare(db::Database &database, const Comparison &comparison, const Table &expected,
                      const Table &actual);
// Every figure of two tables of the same kind.
Disagreements Compare(db::Database &database, const QString &expectedName, const Table &expected,
                      const QString &actualName, const Table &actual);

// The disagreements as a table to read, one line each.
std::string Describe(const Disagreements &found);

// The first employee of a tax number, an insurance number, an IBAN or a name; 0 when none.
std::int64_t MasterByColumn(db::Database &database, const QString &column, const QString &value);

// The pays of one term.
Table OfTerm(const Table &table, int term);
// Each employee's pays of every term added under `term` (outputs of a whole month).
Table ByEmployee(const Table &table, int term);

// Amounts the way the outputs write them: "1.234,56", "1234.56", "123456" in cents.
double ParseAmount(QString text);

} // namespace monthfigures
