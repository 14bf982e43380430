/*
 * Turns stored pay rows into the tax-office file's sums. AmountsOf takes the seven amounts of one
 * pay row, IncomeRowOf picks its income row (carrying the previous row's for terms it does not
 * list), and PlaceRow adds the amounts to an EmployeeMatrices cell, finding the year column of
 * retroactive pay through ColumnOfYear and spreading it by days when split is asked. SumEmployee
 * and AddEmployeeTotals run that chain over one employee's rows in order, so row order matters;
 * MergeNegatives then offsets negative withheld tax and levy. Money sums and differences go
 * through ComputeDouble.
 */
#include "files/tax/tax_sums.h"

#include "common/lookups.h"
#include "common/money.h"
#include "pay/engine/pay_terms.h"

#include <cmath>

namespace tax {

using namespace pay::terms;

namespace {

// Operator arguments for ComputeDouble, built once and shared by every call below.
const QString kPlus = QStringLiteral("+");
const QString kMinus = QStringLiteral("-");

double Add(double a, double b)
{
    return ComputeDouble(a, kPlus, b);
}

// Passes a single value through ComputeDouble with 0 added, so a lone amount gets the same
// treatment as a computed sum.
double Cents(double value)
{
    return ComputeDouble(value, kPlus, 0.0);
}

// The pay terms placed in income row 0, unless the pay is marked not paid.
bool InRow0(int term)
{
    return IsMonthTerm(term) || IsBonusOrAllowanceTerm(term) || IsOtherPeriodTerm(term) ||
           term == kUntakenLeave || term == kTaxSettlement || term == kExtraEarnings ||
           term == kSickPay || term == kUntakenLeaveInsured || term == kLeaveTaken ||
           term == kSuspension;
}

// The column of year `year` in the retroactive row: its own, else the first free one.
int ColumnOfYear(EmployeeMatrices &m, const QString &year, const TaxPayRow &row)
{
    for (int c = 0; c < kYearColumns; ++c)
        if (m.refYear[kIncomeRowRetroactive][c] == year)
            return c;
    // A year seen before keeps its column, so pays of one year add up in one cell; when all eleven
    // columns hold other years, TooManyYears carries the row out of SumEmployee or
    // AddEmployeeTotals.
    for (int c = 0; c < kYearColumns; ++c)
        if (m.refYear[kIncomeRowRetroactive][c].isEmpty())
            return c;
    throw TooManyYears{row};
}

// Keeps a cell's clean amount equal to its gross minus its withheld amount after amounts were
// moved or split.
void SetClean(EmployeeMatrices &m, int row, int column)
{
    m.At(kClean, row, column) =
        ComputeDouble(m.At(kGross, row, column), kMinus, m.At(kOut, row, column));
}

// Spreads one retroactive row over the calendar years of its period by days: 1 Nov 2022 to 28 Feb
// 2023 is 120 days, so a gross of 1200 gives 61/120, 610, to 2022 and 59/120, 590, to 2023.
void Split(EmployeeMatrices &m, const TaxPayRow &row, const Amounts &amounts,
           const SumOptions &options)
{
    const QDate start = row.absentStart;
    const QDate end = row.absentEnd;
    const double days = double(start.daysTo(end) + 1);
    const bool suspension = IsSuspensionPayTerm(row.payTermId);
    Amounts parts{};
    int highest = 0;
    // parts keeps what was handed out per amount, so the rounding remainder can be put back
    // afterwards.
    for (int y = start.year(); y <= end.year(); ++y) {
        const QDate from = y == start.year() ? start : QDate(y, 1, 1);
        const QDate to = y == end.year() ? end : QDate(y, 12, 31);
        const double d = double(from.daysTo(to) + 1);
        const QString year = QString::number(y);
        const int column = ColumnOfYear(m, year, row);
        highest = std::max(highest, column);
        for (int k = 0; k < kAmounts; ++k) {
            const double part = Cents(d * amounts[k] / days);
            parts[k] = Add(parts[k], part);
            m.At(Amount(k), kIncomeRowRetroactive, column) =
                Add(m.At(Amount(k), kIncomeRowRetroactive, column), part);
        }
        m.refYear[kIncomeRowRetroactive][column] = year;
        m.suspension[kIncomeRowRetroactive][column] = suspension;
    }
    // Years from the file year on are not retroactive: in a 2023 file the 590 of 2023 moves to row
    // 0, column 0 and its column is freed. Years compare as strings, which order like numbers for
    // four-digit years.
    const QString fileYear = QString::number(options.fileYear);
    for (int c = 0; c <= highest; ++c) {
        QString &year = m.refYear[kIncomeRowRetroactive][c];
        if (!year.isEmpty() && year >= fileYear) {
            for (int k = 0; k < kAmounts; ++k) {
                double &cell = m.At(Amount(k), kIncomeRowRetroactive, c);
                m.At(Amount(k), 0, 0) = Add(m.At(Amount(k), 0, 0), cell);
                cell = 0;
            }
            year.clear();
        }
        SetClean(m, kIncomeRowRetroactive, c);
    }
    // Whatever per-year rounding lost or gained is booked to column 0 of the retroactive row, so,
    // clean aside, the spread amounts add back to the row's amounts.
    for (int k = 0; k < kAmounts; ++k)
        m.At(Amount(k), kIncomeRowRetroactive, 0) = Add(
            m.At(Amount(k), kIncomeRowRetroactive, 0), ComputeDouble(amounts[k], kMinus, parts[k]));
    SetClean(m, kIncomeRowRetroactive, 0);
}

} // namespace

double PrcDiscount(int year)
{
    if (year > 2017)
        return 100.0;
    if (year > 2004)
        return 98.5;
    return 97.5;
}

// Suspension pay terms give all-zero amounts and so only set suspension flags in PlaceRow. Gross
// is the total base less a positive minusClean (1000 less 50 is 950); back contributions take
// clean from the total; sick pay's clean is forced to gross minus withheld.
Amounts AmountsOf(const TaxPayRow &row)
{
    Amounts a{};
    if (IsSuspensionPayTerm(row.payTermId))
        return a;
    a[kGross] = Cents(row.totalBase);
    if (row.minusClean > 0)
        a[kGross] = ComputeDouble(a[kGross], kMinus, row.minusClean);
    a[kOut] = Cents(row.out);
    a[kClean] = Cents(row.payTermId == kBackContributions ? row.total : row.clean);
    if (row.payTermId == kSickPay) {
        const double net = ComputeDouble(a[kGross], kMinus, a[kOut]);
        if (net != a[kClean])
            a[kClean] = net;
    }
    a[kFMY] = Cents(row.f06);
    a[kEEA] = Cents(row.f21);
    a[kXartosimo] = Cents(row.f25);
    a[kXartosimoOGA] = Cents(row.f26);
    return a;
}

// In SumEmployee `previous` is the row of the employee's preceding pay, so an unlisted term
// follows the pay before it. Back pay goes to row 5 only with a valid absence start before the
// file year, e.g. a 2012 start in a 2014 file. A pay marked not paid lands in row 7, which then
// becomes the carried row.
int IncomeRowOf(const TaxPayRow &row, int fileYear, int previous)
{
    const int term = row.payTermId;
    int income = previous;
    if (InRow0(term))
        income = 0;
    else if (term == kSeverancePay)
        income = 6;
    else if (term == kBonusWithDeductions || term == kBonusWithoutDeductions)
        income = 4;
    else if (term == kBoardFees)
        income = 8;
    else if (term == kBenefitsInKind)
        income = 9;
    else if (term == kBackPayWithDeductions || term == kBackPayWithoutDeductions)
        income = row.absentStart.isValid() && row.absentStart.year() < fileYear
                     ? kIncomeRowRetroactive
                     : 0;
    else if (term == kArrearsPaid)
        income = 10;
    else if (term == kTraineeship)
        income = 2;
    return row.isNotPayed ? 7 : income;
}

// Codes are indexed by income row; rows 1 and 3 have no code, and an index outside 0..10 also
// gives an empty string.
QString IncomeCode(int incomeRow)
{
    static const char *const codes[kIncomeRows] = {"01", "",   "04", "",   "02", "20",
                                                   "37", "07", "05", "15", "06"};
    if (incomeRow < 0 || incomeRow >= kIncomeRows)
        return {};
    return QString::fromLatin1(codes[incomeRow]);
}

// Resets by assigning a fresh default: every cell 0, every suspension flag false, every refYear
// empty.
void EmployeeMatrices::Clear()
{
    *this = EmployeeMatrices{};
}

// Retroactive rows go by year column; any other row adds at column 0, and its suspension flag
// reflects the last pay placed there.
void PlaceRow(EmployeeMatrices &m, int incomeRow, const TaxPayRow &row, const Amounts &amounts,
              const SumOptions &options)
{
    if (incomeRow == kIncomeRowRetroactive) {
        const QDate start = row.absentStart;
        const QDate end = row.absentEnd;
        // A period whose end is missing or before its start is not split.
        if (options.split && end.isValid() && end.year() > start.year()) {
            Split(m, row, amounts, options);
            return;
        }
        // Without a valid start before the file year there is no earlier year column, and the row
        // adds nothing.
        if (!start.isValid() || start.year() >= options.fileYear)
            return;
        const QString year = QString::number(start.year());
        const int column = ColumnOfYear(m, year, row);
        for (int k = 0; k < kAmounts; ++k)
            m.At(Amount(k), incomeRow, column) =
                Add(m.At(Amount(k), incomeRow, column), amounts[k]);
        m.refYear[incomeRow][column] = year;
        return;
    }
    for (int k = 0; k < kAmounts; ++k)
        m.At(Amount(k), incomeRow, 0) = Add(m.At(Amount(k), incomeRow, 0), amounts[k]);
    m.suspension[incomeRow][0] = IsSuspensionPayTerm(row.payTermId);
}

// income starts at 0 on each call, so the carried row never crosses employees.
EmployeeMatrices SumEmployee(const std::vector<TaxPayRow> &rows, const SumOptions &options)
{
    EmployeeMatrices m;
    int income = 0;
    for (const TaxPayRow &row : rows) {
        income = IncomeRowOf(row, options.fileYear, income);
        PlaceRow(m, income, row, AmountsOf(row), options);
    }
    return m;
}

// Every amount goes into the file totals as read; gross, withheld and clean are then zeroed, since
// the scratch matrices only serve the before-discount tax.
void AddEmployeeTotals(FileTotals &totals, const std::vector<TaxPayRow> &rows,
                       const SumOptions &options, double prcDiscount)
{
    EmployeeMatrices m;
    int income = 0;
    for (const TaxPayRow &row : rows) {
        Amounts a = AmountsOf(row);
        totals.gross = Add(totals.gross, a[kGross]);
        totals.out = Add(totals.out, a[kOut]);
        totals.clean = Add(totals.clean, a[kClean]);
        totals.fmy = Add(totals.fmy, a[kFMY]);
        totals.eea = Add(totals.eea, a[kEEA]);
        totals.xartosimo = Add(totals.xartosimo, a[kXartosimo]);
        totals.xartosimoOGA = Add(totals.xartosimoOGA, a[kXartosimoOGA]);
        a[kGross] = a[kOut] = a[kClean] = 0;
        income = IncomeRowOf(row, options.fileYear, income);
        PlaceRow(m, income, row, a, options);
    }
    for (int r = 0; r < kIncomeRows; ++r)
        for (int c = 0; c < kYearColumns; ++c) {
            // Each cell is grossed up on its own as tax × 100 / prcDiscount: 98.5 at 98.5 gives
            // 100; after 2017 the percentage is 100 and the tax stays as it is.
            double t = ComputeDouble(m.At(kFMY, r, c), QStringLiteral("*"), 100.0);
            t = ComputeDouble(t, QStringLiteral("/"), prcDiscount);
            totals.fmyBeforeDiscount = Add(totals.fmyBeforeDiscount, t);
        }
}

// A negative FMY or EEA cell absorbs whole positive cells of later rows up to row 5, columns
// outside and rows inside, until it is no longer negative: −20 with a donor of 30 becomes 10 and
// the donor 0. Cells of rows 5 and beyond have no donors.
void MergeNegatives(EmployeeMatrices &m, bool freelancer)
{
    const int rows = freelancer ? 1 : kIncomeRows;
    const int columns = freelancer ? 1 : kYearColumns;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            for (const Amount amount : {kFMY, kEEA}) {
                double &cell = m.At(amount, r, c);
                if (cell >= 0)
                    continue;
                for (int i = 0; i < kYearColumns && cell < 0; ++i)
                    for (int j = r + 1; j <= kIncomeRowRetroactive && cell < 0; ++j) {
                        double &donor = m.At(amount, j, i);
                        if (donor > 0) {
                            cell = Add(cell, donor);
                            donor = 0;
                        }
                    }
            }
}

} // namespace tax
