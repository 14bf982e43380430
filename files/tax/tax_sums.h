#pragma once

#include <QDate>
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

// The tax-office file's sums: the amounts of one stored pay, the income row it belongs to, and
// the matrices (income row by year column) of one employee. Without the database: the run reads
// the pays into TaxPayRow values first.
namespace tax {

constexpr int kIncomeRows = 11;
constexpr int kYearColumns = 11;
constexpr int kIncomeRowRetroactive = 5;

// The tax-office percentage of a file year: 100 after 2017, 98.5 from 2005, 97.5 before.
double PrcDiscount(int year);

// One pay row of the selection as the sums read it; absent values are 0, "" or invalid dates.
struct TaxPayRow {
    std::int64_t payId = 0;
    std::int64_t masterId = 0;
    QString taxNo;
    QString surname;
    QString name;
    QString amka;
    QString children;
    QString foreignNumber;
    bool freelancer = false;
    int payTermId = 0;
    double totalBase = 0;  // PayTotalBaseAmnt
    double minusClean = 0; // PayMinusCleanAmnt
    double out = 0;        // PayOutAmnt
    double clean = 0;      // PayCleanAmnt
    double total = 0;      // PayTotalAmnt
    QDate absentStart;
    QDate absentEnd;
    bool isNotPayed = false;
    // The employee amounts of the deduction lines F06, F21, F25 and F26, each code summed.
    double f06 = 0;
    double f21 = 0;
    double f25 = 0;
    double f26 = 0;
};

// The seven amounts of a pay row and of a matrix cell, in this order.
enum Amount { kGross, kOut, kClean, kFMY, kEEA, kXartosimo, kXartosimoOGA, kAmounts };
using Amounts = std::array<double, kAmounts>;

Amounts AmountsOf(const TaxPayRow &row);

// The income row of a pay row in a file of `fileYear`; `previous` for a pay term of no row.
int IncomeRowOf(const TaxPayRow &row, int fileYear, int previous);

// "01", "04", ... of an income row; "" for rows 1 and 3.
QString IncomeCode(int incomeRow);

template <typename T> using Matrix = std::array<std::array<T, kYearColumns>, kIncomeRows>;

// A pay row whose retroactive period needs a twelfth year column.
struct TooManyYears {
    TaxPayRow row;
};

// The matrices of one employee.
struct EmployeeMatrices {
    std::array<Matrix<double>, kAmounts> cells{};
    Matrix<bool> suspension{};
    Matrix<QString> refYear{};

    double &At(Amount amount, int row, int column) { return cells[amount][row][column]; }
    double At(Amount amount, int row, int column) const { return cells[amount][row][column]; }
    void Clear();
};

struct SumOptions {
    int fileYear = 0;
    bool split = false; // spread retroactive pay over the years of its period, by days
};

// Adds a pay row's amounts at its income row (retroactive pay of earlier years by year column,
// split when asked). Throws TooManyYears.
void PlaceRow(EmployeeMatrices &m, int incomeRow, const TaxPayRow &row, const Amounts &amounts,
              const SumOptions &options);

// The matrices of one employee's pay rows; each employee starts at income row 0.
EmployeeMatrices SumEmployee(const std::vector<TaxPayRow> &rows, const SumOptions &options);

struct FileTotals {
    double gross = 0;
    double out = 0;
    double clean = 0;
    double fmyBeforeDiscount = 0;
    double fmy = 0;
    double eea = 0;
    double xartosimo = 0;
    double xartosimoOGA = 0;
};

// Adds one employee's rows to the file totals; the withheld tax before the discount cell by cell.
void AddEmployeeTotals(FileTotals &totals, const std::vector<TaxPayRow> &rows,
                       const SumOptions &options, double prcDiscount);

// Offsets negative withheld tax and levy against positive cells of later rows up to row 5; a
// freelancer's cell (0, 0) only.
void MergeNegatives(EmployeeMatrices &m, bool freelancer);

} // namespace tax
