#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>
#include <utility>

namespace reports {

constexpr int kYearSlots = 11;
constexpr int kReturnRows = 11;
constexpr int kCertTypes = 12;

// Returns 514 and 524: a cell by (income-type row, year slot).
using ReturnMatrix = std::array<std::array<double, kYearSlots>, kReturnRows>;
// Certificate 712: a cell by (year slot, income type).
using CertMatrix = std::array<std::array<double, kCertTypes>, kYearSlots>;

// The amounts one pay brings to a year cell; a grid keeps the kinds it prints.
enum YearKind {
    kYkDays,
    kYkGross,
    kYkFunds,
    kYkOut,
    kYkClean,
    kYkTax,
    kYkLevy,
    kYkStamp,
    kYkStampOga,
    kYkTaxBefore,
    kYearKinds
};
using YearValues = std::array<double, kYearKinds>;

// One employee's year amounts for the withheld-tax returns and the earnings certificate, the
// totals of the returns and the two-month sums. A restart of the report begins them afresh.
struct TaxYearState {
    // Returns 514 and 524, (row, slot).
    ReturnMatrix mFMYIkaDays{};
    ReturnMatrix mFMYGrossAmnt{};
    ReturnMatrix mFMYOutAmnt{};
    ReturnMatrix mFMYCleanAmnt{};
    ReturnMatrix mFMYTaxAmnt{};
    ReturnMatrix mFMYLevyAmnt{};
    ReturnMatrix mFMYXartosimoAmnt{};
    ReturnMatrix mFMYXartosimoOGAAmnt{};
    ReturnMatrix mFMYTaxMinusAmnt{};
    ReturnMatrix mFMYTaxBeforeDiscountAmnt{};
    std::array<std::array<bool, kYearSlots>, kReturnRows> mFMYIsSuspension{};
    // Certificate 712, (slot, type).
    CertMatrix mCertGrossAmnt{};
    CertMatrix mCertFundsAmnt{};
    CertMatrix mCertStampAmnt{};
    CertMatrix mCertOutAmnt{};
    CertMatrix mCertCleanAmnt{};
    CertMatrix mCertTaxBeforeDiscountAmnt{};
    CertMatrix mCertTaxAmnt{};
    CertMatrix mCertLevyAmnt{};
    // The year of an arrears slot ("2022"), "" when free; by (slot, row or type).
    std::array<std::array<QString, kCertTypes>, kYearSlots> mSlotYears{};
    // Contract start and end keys ("yyyymmdd") of the employee's pay rows, from element 1.
    QStringList mPeriodBounds;
    int mPeriodBoundCount = 0;
    // Report totals of the printed lines.
    double mFMYSumGrossAmnt = 0;
    double mFMYSumOutAmnt = 0;
    double mFMYSumCleanAmnt = 0;
    double mFMYSumTaxBeforeDiscountAmnt = 0;
    double mFMYSumTaxMinusAmnt = 0;
    double mFMYSumTaxAmnt = 0;
    double mFMYSumLevyAmnt = 0;
    double mFMYSumXartosimoAmnt = 0;
    double mFMYSumXartosimoOGAAmnt = 0;
    // Statement 524: the totals per income-type row.
    std::array<double, kReturnRows> mFMYTypeSumGrossAmnt{};
    std::array<double, kReturnRows> mFMYTypeSumOutAmnt{};
    std::array<double, kReturnRows> mFMYTypeSumCleanAmnt{};
    std::array<double, kReturnRows> mFMYTypeSumTaxAmnt{};
    std::array<double, kReturnRows> mFMYTypeSumLevyAmnt{};
    std::array<double, kReturnRows> mFMYTypeSumXartosimoAmnt{};
    std::array<double, kReturnRows> mFMYTypeSumXartosimoOGAAmnt{};
    int mPeriodSortUBound = 0;

    // Two-month sums of the withheld tax: the pay row read, the salaried (FMY) and freelancers'
    // (FEE) lines, and the six two-month periods in entries 1 to 6.
    using PeriodSums = std::array<double, 11>;
    double mFMYRowBaseAmnt = 0;
    double mFMYRowMinusAmnt = 0;
    double mFMYRowOutAmnt = 0;
    double mFMYRowCleanAmnt = 0;
    double mFMYRowTaxAmnt = 0;
    double mFMYRowLevyAmnt = 0;
    int mFMYQueryTeachers = 0;
    int mFMYLineTeachers = 0;
    double mFMYLineBaseAmnt = 0;
    double mFMYLineOutAmnt = 0;
    double mFMYLineCleanAmnt = 0;
    double mFMYLineTaxDueAmnt = 0;
    double mFMYLineTaxAmnt = 0;
    double mFMYLineLevyAmnt = 0;
    double mFMYLineStampAmnt = 0;
    double mFMYLineStampOgaAmnt = 0;
    double mFMYLineTotalAmnt = 0;
    int mFEELineTeachers = 0;
    double mFEELineBaseAmnt = 0;
    double mFEELineOutAmnt = 0;
    double mFEELineCleanAmnt = 0;
    double mFEELineTaxDueAmnt = 0;
    double mFEELineTaxAmnt = 0;
    double mFEELineStampAmnt = 0;
    double mFEELineStampOgaAmnt = 0;
    double mFEELineTotalAmnt = 0;
    PeriodSums mFMYPeriodBaseAmnt{};
    PeriodSums mFMYPeriodOutAmnt{};
    PeriodSums mFMYPeriodCleanAmnt{};
    PeriodSums mFMYPeriodTaxAmnt{};
    PeriodSums mFMYPeriodLevyAmnt{};
    PeriodSums mFMYPeriodStampAmnt{};
    PeriodSums mFMYPeriodStampOgaAmnt{};
    PeriodSums mFMYPeriodTotalAmnt{};
    PeriodSums mFEEPeriodBaseAmnt{};
    PeriodSums mFEEPeriodTaxAmnt{};
    PeriodSums mFEEPeriodStampAmnt{};
    PeriodSums mFEEPeriodStampOgaAmnt{};
    PeriodSums mFEEPeriodTotalAmnt{};
    // Statement 513: the totals of its lines.
    int mFMYTotTeachers = 0;
    double mFMYTotBaseAmnt = 0;
    double mFMYTotOutAmnt = 0;
    double mFMYTotCleanAmnt = 0;
    double mFMYTotTaxDueAmnt = 0;
    double mFMYTotTaxAmnt = 0;
    double mFMYTotLevyAmnt = 0;
    double mFMYTotStampAmnt = 0;
    double mFMYTotStampOgaAmnt = 0;
    double mFMYTotTotalAmnt = 0;

    // Empties the cells of returns 514 and 524 for the next employee.
    void ClearReturnCells();
    // Empties the cells of the certificate for the next employee.
    void ClearCertificateCells();
};

// The income-type row of a pay in returns 514 and 524; `arrears` tells whether a term 19 or 20
// pay refers to a year before the return's. Unpaid earnings go to row 7 whatever the term.
int ReturnIncomeRow(std::int64_t payTermId, bool arrears, bool notPaid);
// The income type of a pay in the certificate; `leaveOnBase` is the contract type's flag for
// leave not taken (no value counts as set).
int CertificateIncomeType(std::int64_t payTermId, bool arrears, std::optional<bool> leaveOnBase,
                          bool notPaid);

// Where the walk puts one employee's amounts: a cell by kind, (row or type, slot); nullptr for a
// kind the grid does not keep.
class YearGrid {
public:
    virtual ~YearGrid() = default;
    virtual double *Cell(int kind, int row, int slot) = 0;
    virtual QString &SlotYear(int row, int slot) = 0;
    virtual void SetSuspension(int row, int slot, bool suspension) = 0;
};

// An arrears pay of a year before the report's: its period, the option to share it over the
// years, and where it is kept.
struct ArrearsPay {
    int row = 0;        // the arrears row (or type) of the grid
    int reportYear = 0; // the return's or certificate's year
    QDate start;
    std::optional<QDate> end;
    bool apportion = false;
    bool suspension = false;
};

// What placing an arrears pay found wrong with its period; the pay is then placed whole in its
// start year.
enum class ArrearsProblem { None, EndsBeforeItStarts, TooManyYears };

// Places an arrears pay: shared over the years of its period when asked and its years differ
// (each year's share in its own slot, the report year's and later shares to salary row 0 slot
// 0, the rounding residue of its own shares in its first slot), else whole in the slot of its
// start year. A slot is the one labelled with the year, else the first free one, else slot 0.
ArrearsProblem PlaceArrears(YearGrid &grid, const ArrearsPay &pay, const YearValues &values);

// Adds the values into a cell; then net = gross - deductions.
void AddWhole(YearGrid &grid, int row, int slot, const YearValues &values);

// The share of the tax office in the returns' heading: "2,5" up to 2004, "1,5" to 2017, then "0".
QString TaxDiscountText(int year);
// The debit and credit balance of the year's withheld tax against what the two-monthly
// returns paid.
std::pair<double, double> TaxBalance(double withheld, double paid);

} // namespace reports
