#include "pay/engine/tax_scales.h"
#include "pay/engine/engine_values.h"

#include "common/money.h"

#include <algorithm>
#include <cmath>

namespace pay {

namespace {

constexpr int kOpenYear = 9999;

// A value that depends on the number of children: values[n] for n below count; beyond them
// either the last value plus `further` for each further child, or `further` times the number of
// children.
struct ChildSteps {
    double values[7];
    int count;
    double further;
    bool timesCount;
};

// One band of a scale. In the chained scales `to` is the band's top and `from` is not used; an
// open band has `to` 0.
struct Band {
    double from;
    double to;
    double rate;
};

enum class Walk {
    Chained,          // threshold, band widths and a top rate, every step in cents
    WithThreshold,    // band table walked above a threshold
    WithoutThreshold, // band table walked from 0, then a reduction
};

enum class ChildrenRule {
    Always,      // the children count whatever the employee's flag says
    WhenChecked, // only when the employee's children are marked as counting
    Never,
};

enum class Shrink {
    None,
    Stepped, // reduction less `step` for every started 1,000 above `start` (halves to even)
    Linear,  // reduction less `perThousand` for every 1,000 above `start`
};

// Young employees: a higher threshold for those born on or after 1 January of bornFromYear
// (with maxAmount, only up to that annual amount), and with capAt, a tax that never leaves
// them less than capAt.
struct YoungRule {
    int bornFromYear;
    double thresholdBonus;
    double maxAmount;
    double capAt;
};

struct IncomeTaxScale {
    int firstYear;
    int lastYear;
    Walk walk;
    ChildrenRule children;
    ChildSteps threshold; // the chained and threshold walks
    Band bands[10];
    int bandCount;
    ChildSteps reduction; // after a chained walk, or before the shrinking of the later scales
    Shrink shrink;
    double shrinkStart;
    double shrinkPerThousand;
    double shrinkStep;
    int keepReductionFromChildren; // 0: the reduction always shrinks
    YoungRule young;
};

constexpr ChildSteps kNoSteps = {{0}, 1, 0, false};
constexpr YoungRule kNoYoungRule = {0, 0, 0, 0};

// authored: the part of the 2001 annual amount above 50,027.88 (an open band at 40%, the top
// rate of the scales that follow); the 2001 and 2002 reductions for five or more children (the
// amount per child of four children, times the number of children); the 2007 to 2009
// thresholds of three or more children keep the top of the first band at 30,000 as those of
// one and two children do, with 10,000 more for the third child and 1,000 for each further one
// (the thresholds of the law of those years).
// clang-format off
constexpr IncomeTaxScale kIncomeTaxScales[] = {
    {2001, 2001, Walk::Chained, ChildrenRule::Always, {{7043.29}, 1, 0, false},
     {{0, 8352.17, 0.05}, {0, 13358.77, 0.15}, {0, 23357.30, 0.30}, {0, 50027.88, 0.40},
      {0, 0, 0.40}},
     5, {{0, 88.04, 205.43, 616.29}, 4, 234.78, true}, Shrink::None, 0, 0, 0, 0, kNoYoungRule},
    {2002, 2002, Walk::Chained, ChildrenRule::Always, {{8400}, 1, 0, false},
     {{0, 13400, 0.15}, {0, 23400, 0.30}, {0, 0, 0.40}},
     3, {{0, 90, 210, 615}, 4, 240, true}, Shrink::None, 0, 0, 0, 0, kNoYoungRule},
    {2003, 2004, Walk::Chained, ChildrenRule::Always,
     {{10000, 11000, 12000, 20000}, 4, 1000, false},
     {{0, 13400, 0.15}, {0, 23400, 0.30}, {0, 0, 0.40}},
     3, kNoSteps, Shrink::None, 0, 0, 0, 0, kNoYoungRule},
    {2005, 2006, Walk::Chained, ChildrenRule::WhenChecked,
     {{11000, 12000, 13000, 21000}, 4, 1000, false},
     {{0, 13000, 0.15}, {0, 23000, 0.30}, {0, 0, 0.40}},
     3, kNoSteps, Shrink::None, 0, 0, 0, 0, kNoYoungRule},
    {2007, 2007, Walk::Chained, ChildrenRule::WhenChecked,
     {{12000, 13000, 14000, 22000}, 4, 1000, false},
     {{0, 30000, 0.29}, {0, 75000, 0.39}, {0, 0, 0.40}},
     3, kNoSteps, Shrink::None, 0, 0, 0, 0, kNoYoungRule},
    {2008, 2008, Walk::Chained, ChildrenRule::WhenChecked,
     {{12000, 13000, 14000, 22000}, 4, 1000, false},
     {{0, 30000, 0.27}, {0, 75000, 0.37}, {0, 0, 0.40}},
     3, kNoSteps, Shrink::None, 0, 0, 0, 0, kNoYoungRule},
    {2009, 2009, Walk::Chained, ChildrenRule::WhenChecked,
     {{12000, 13000, 14000, 22000}, 4, 1000, false},
     {{0, 30000, 0.25}, {0, 75000, 0.35}, {0, 0, 0.40}},
     3, kNoSteps, Shrink::None, 0, 0, 0, 0, kNoYoungRule},
    {2010, 2010, Walk::WithThreshold, ChildrenRule::WhenChecked,
     {{12000, 13500, 15000, 23500}, 4, 2000, false},
     {{0, 12000, 0}, {12000, 16000, 0.18}, {16000, 22000, 0.24}, {22000, 26000, 0.26},
      {26000, 32000, 0.32}, {32000, 40000, 0.36}, {40000, 60000, 0.38}, {60000, 100000, 0.40},
      {100000, 0, 0.45}},
     9, kNoSteps, Shrink::None, 0, 0, 0, 0, kNoYoungRule},
    {2011, 2011, Walk::WithThreshold, ChildrenRule::WhenChecked,
     {{8000, 10000, 12000, 15000}, 4, 3000, false},
     {{0, 8000, 0}, {8000, 12000, 0.10}, {12000, 16000, 0.18}, {16000, 22000, 0.24},
      {22000, 26000, 0.26}, {26000, 32000, 0.32}, {32000, 40000, 0.36}, {40000, 60000, 0.38},
      {60000, 100000, 0.40}, {100000, 0, 0.45}},
     10, kNoSteps, Shrink::None, 0, 0, 0, 0, {1981, 4000, 0, 0}},
    {2012, 2012, Walk::WithThreshold, ChildrenRule::WhenChecked,
     {{5000, 7000, 9000, 12000}, 4, 3000, false},
     {{0, 5000, 0}, {5000, 12000, 0.10}, {12000, 16000, 0.18}, {16000, 26000, 0.25},
      {26000, 40000, 0.35}, {40000, 60000, 0.38}, {60000, 100000, 0.40}, {100000, 0, 0.45}},
     8, kNoSteps, Shrink::None, 0, 0, 0, 0, {1982, 4000, 9000, 9000}},
    {2013, 2015, Walk::WithoutThreshold, ChildrenRule::Never, kNoSteps,
     {{0, 25000, 0.22}, {25000, 42000, 0.32}, {42000, 0, 0.42}},
     3, {{2100}, 1, 0, false}, Shrink::Stepped, 21000, 0, 100, 0, kNoYoungRule},
    {2016, 2019, Walk::WithoutThreshold, ChildrenRule::WhenChecked, kNoSteps,
     {{0, 20000, 0.22}, {20000, 30000, 0.29}, {30000, 40000, 0.37}, {40000, 0, 0.45}},
     4, {{1900, 1950, 2000, 2100}, 4, 0, false}, Shrink::Linear, 20000, 10, 0, 0, kNoYoungRule},
    {2020, 2023, Walk::WithoutThreshold, ChildrenRule::WhenChecked, kNoSteps,
     {{0, 10000, 0.09}, {10000, 20000, 0.22}, {20000, 30000, 0.28}, {30000, 40000, 0.36},
      {40000, 0, 0.44}},
     5, {{777, 810, 900, 1120, 1340}, 5, 220, false}, Shrink::Linear, 12000, 20, 0, 5,
     kNoYoungRule},
    {2024, kOpenYear, Walk::WithoutThreshold, ChildrenRule::WhenChecked, kNoSteps,
     {{0, 10000, 0.09}, {10000, 20000, 0.22}, {20000, 30000, 0.28}, {30000, 40000, 0.36},
      {40000, 0, 0.44}},
     5, {{777, 900, 1120, 1340, 1580, 1780}, 6, 220, false}, Shrink::Linear, 12000, 20, 0, 5,
     kNoYoungRule},
};

// Daily-paid secondary contracts: a flat share of the annual amount; with a day bound, only when
// the pay's amount per day is above minDayAmount, else nothing.
struct DailySecondaryRate {
    int firstYear;
    int lastYear;
    double rate;
    bool dayBound;
    double minDayAmount;
};

constexpr DailySecondaryRate kDailySecondaryRates[] = {
    {2005, 2018, 0.03, true, 24},
    {2019, kOpenYear, 0.05, false, 0},
};

struct YearValue {
    int firstYear;
    int lastYear;
    double value;
};

constexpr YearValue kWithholdingDiscount[] = {
    {0, 2004, 0.025},
    {2005, 2017, 0.015},
    {2018, kOpenYear, 0},
};

constexpr YearValue kImputedDailyWage[] = {
    {0, 2023, 8.65},
    {2024, 2024, 8.91},
    {2025, kOpenYear, 9.12},
};

// Solidarity levy of the years without a progressive scale: the rate of the first bound that
// the annual amount exceeds (bounds from the highest down), applied to the pay's own amount.
struct LevyBracketYears {
    int firstYear;
    int lastYear;
    struct {
        double above;
        double rate;
    } brackets[6];
};

// authored: the 2012 to 2014 rates above 30,000 up to 50,000 (2%, the rate of the bracket
// below, which the law of those years ran up to 50,000) and above 500,000 (4%, the bracket
// below continued).
constexpr LevyBracketYears kLevyBrackets[] = {
    {2012, 2014,
     {{500000, 0.04}, {100000, 0.04}, {50000, 0.03}, {30000, 0.02}, {20000, 0.02}, {12000, 0.01}}},
    {2015, 2015,
     {{500000, 0.08},
      {100000, 0.028},
      {50000, 0.021},
      {30000, 0.02},
      {20000, 0.014},
      {12000, 0.007}}},
};

struct LevyBandYears {
    int firstYear;
    int lastYear;
    Band bands[7];
    int bandCount;
};

constexpr LevyBandYears kLevyBands[] = {
    {2016, kOpenYear,
     {{0, 12000, 0},
      {12000, 20000, 0.022},
      {20000, 30000, 0.05},
      {30000, 40000, 0.065},
      {40000, 65000, 0.075},
      {65000, 220000, 0.09},
      {220000, 0, 0.10}},
     7},
};

// clang-format on

template <typename Row, std::size_t N> const Row *RowOfYear(const Row (&rows)[N], int year)
{
    for (const Row &row : rows) {
        if (year >= row.firstYear && year <= row.lastYear)
            return &row;
    }
    return nullptr;
}

template <std::size_t N> double ValueOfYear(const YearValue (&rows)[N], int year)
{
    const YearValue *row = RowOfYear(rows, year);
    return row ? row->value : 0;
}

double Round(double value)
{
    return ComputeDouble(value, kPlus, 0);
}

double StepValue(const ChildSteps &steps, int children)
{
    const int n = std::max(children, 0);
    if (n < steps.count)
        return steps.values[n];
    if (steps.timesCount)
        return ComputeDouble(steps.further, kTimes, n);
    const double last = steps.values[steps.count - 1];
    return ComputeDouble(last, kPlus, ComputeDouble(steps.further, kTimes, n - steps.count + 1));
}

int CountedChildren(const IncomeTaxScale &scale, const ScaleInputs &in)
{
    switch (scale.children) {
    case ChildrenRule::Always:
        return std::max(in.children, 0);
    case ChildrenRule::WhenChecked:
        return in.childrenChecked ? std::max(in.children, 0) : 0;
    case ChildrenRule::Never:
        break;
    }
    return 0;
}

// Threshold, band widths (each band's top less the higher of the threshold and the band below's
// top, never below 0) and a top rate; every step in cents.
double ChainedTax(const IncomeTaxScale &scale, double annual, double threshold)
{
    if (annual <= threshold)
        return 0;
    double rest = ComputeDouble(annual, kMinus, threshold);
    double tax = 0;
    double lowerTop = threshold;
    for (int k = 0; k < scale.bandCount; ++k) {
        const Band &band = scale.bands[k];
        if (band.to == 0) {
            if (rest > 0)
                tax = ComputeDouble(tax, kPlus, ComputeDouble(rest, kTimes, band.rate));
            break;
        }
        const double width = std::max(0.0, ComputeDouble(band.to, kMinus, lowerTop));
        lowerTop = std::max(lowerTop, band.to);
        if (rest < width)
            return ComputeDouble(tax, kPlus, ComputeDouble(rest, kTimes, band.rate));
        tax = ComputeDouble(tax, kPlus, ComputeDouble(width, kTimes, band.rate));
        rest = ComputeDouble(rest, kMinus, width);
    }
    return tax;
}

// The band table walked above a threshold, from its second row.
double ThresholdWalk(const Band *bands, int bandCount, double annual, double threshold)
{
    double rest = annual - threshold;
    double tax = 0;
    for (int i = 1; i < bandCount; ++i) {
        const Band &band = bands[i];
        if (rest <= 0)
            continue;
        if (band.to == 0 || (annual > band.from && annual <= band.to)) {
            tax += rest * band.rate;
            break;
        }
        double lower = 0;
        if (threshold > band.from && threshold <= band.to)
            lower = threshold;
        else if (threshold < band.to)
            lower = band.from;
        if (lower > 0) {
            tax += (band.to - lower) * band.rate;
            rest -= band.to - lower;
            tax = Round(tax);
        }
    }
    return tax;
}

// The band table walked from 0.
double BandWalk(const Band *bands, int bandCount, double annual)
{
    double rest = annual;
    double tax = 0;
    for (int i = 0; i < bandCount; ++i) {
        const Band &band = bands[i];
        if (rest <= 0)
            continue;
        if (band.to == 0 || (annual > band.from && annual <= band.to)) {
            tax += rest * band.rate;
            break;
        }
        tax += (band.to - band.from) * band.rate;
        rest -= band.to - band.from;
        tax = Round(tax);
    }
    return tax;
}

double ShrunkReduction(const IncomeTaxScale &scale, const ScaleInputs &in, double reduction)
{
    const double annual = in.annualAmount;
    if (annual <= scale.shrinkStart)
        return reduction;
    switch (scale.shrink) {
    case Shrink::None:
        return reduction;
    case Shrink::Stepped: {
        const double thousands =
            std::trunc(std::nearbyint(annual - scale.shrinkStart + 500) / 1000);
        return std::max(0.0, reduction - scale.shrinkStep * thousands);
    }
    case Shrink::Linear:
        if (scale.keepReductionFromChildren > 0 && in.children >= scale.keepReductionFromChildren)
            return reduction;
        return std::max(0.0,
                        reduction - (annual - scale.shrinkStart) * scale.shrinkPerThousand / 1000);
    }
    return reduction;
}

bool IsYoung(const YoungRule &rule, const QDate &dateOfBirth)
{
    return dateOfBirth.isValid() && dateOfBirth >= QDate(rule.bornFromYear, 1, 1);
}

} // namespace

ScaleTax AnnualIncomeTaxByScale(const ScaleInputs &in)
{
    ScaleTax result;
    const IncomeTaxScale *scale = RowOfYear(kIncomeTaxScales, in.taxYear);
    if (!scale)
        return result;

    if (in.payWay == 2 && in.subRelation) {
        if (const DailySecondaryRate *flat = RowOfYear(kDailySecondaryRates, in.taxYear)) {
            if (!flat->dayBound || in.dayAmount > flat->minDayAmount)
                result.tax = ComputeDouble(in.annualAmount, kTimes, flat->rate);
            return result;
        }
    }

    const int children = CountedChildren(*scale, in);
    const double annual = in.annualAmount;
    switch (scale->walk) {
    case Walk::Chained: {
        double tax = ChainedTax(*scale, annual, StepValue(scale->threshold, children));
        const double reduction = StepValue(scale->reduction, children);
        if (reduction > 0)
            tax = reduction >= tax ? 0 : ComputeDouble(tax, kMinus, reduction);
        result.tax = tax;
        break;
    }
    case Walk::WithThreshold: {
        const YoungRule &young = scale->young;
        const bool ageMatters = young.bornFromYear > 0;
        result.birthDateMissing = ageMatters && !in.dateOfBirth.isValid();
        const bool isYoung = ageMatters && IsYoung(young, in.dateOfBirth);
        double threshold = StepValue(scale->threshold, children);
        if (isYoung && (young.maxAmount == 0 || annual <= young.maxAmount))
            threshold += young.thresholdBonus;
        double tax = ThresholdWalk(scale->bands, scale->bandCount, annual, threshold);
        if (isYoung && young.capAt > 0 && annual > young.capAt && annual - tax < young.capAt)
            tax = annual - young.capAt;
        result.tax = tax;
        break;
    }
    case Walk::WithoutThreshold: {
        double tax = BandWalk(scale->bands, scale->bandCount, annual);
        const double reduction = ShrunkReduction(*scale, in, StepValue(scale->reduction, children));
        tax -= reduction;
        result.tax = tax < 0 ? 0 : tax;
        break;
    }
    }
    return result;
}

double WithholdingDiscountRate(int taxYear)
{
    return ValueOfYear(kWithholdingDiscount, taxYear);
}

LevyScale SolidarityLevyScale(int year, double annualAmount, double payAmount)
{
    LevyScale result;
    if (const LevyBandYears *bands = RowOfYear(kLevyBands, year)) {
        result.exists = true;
        result.annual = true;
        const double levy = BandWalk(bands->bands, bands->bandCount, annualAmount);
        result.levy = Round(levy < 0 ? 0 : levy);
        return result;
    }
    if (const LevyBracketYears *brackets = RowOfYear(kLevyBrackets, year)) {
        result.exists = true;
        double levy = 0;
        for (const auto &bracket : brackets->brackets) {
            if (annualAmount > bracket.above) {
                levy = payAmount * bracket.rate;
                break;
            }
        }
        result.levy = Round(levy);
    }
    return result;
}

double ImputedDailyWageForYear(int year)
{
    return ValueOfYear(kImputedDailyWage, year);
}

double PercentOf(double amount, double percent)
{
    // Both in ten-thousandths: their product is in units of 10^-8, so 10^8 of them make a cent
    // of amount × percent / 100.
    const __int128 product = __int128(ToFixedPoint(amount)) * ToFixedPoint(percent);
    const __int128 magnitude = product < 0 ? -product : product;
    const __int128 unit = 100000000;
    const __int128 cents = (magnitude + unit / 2) / unit;
    const double value = double(static_cast<long long>(cents)) / 100;
    return product < 0 ? -value : value;
}

} // namespace pay
