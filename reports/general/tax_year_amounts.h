#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>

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

// One employee's year amounts for the withheld-tax returns and the earnings certificate, and the
// totals of the returns. A restart of the report begins them afresh.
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

} // namespace reports
