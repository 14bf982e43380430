/*
 * Pure rules for the three salary-scale generations: their stored type codes and category names,
 * the step templates and years offered for a new set, the checks on a set's month range, and the
 * automatic filling of amounts. A filling builds a ladder of ΥΕ salaries from the entry salary
 * with EntryLadder and reads it through Slot. It multiplies each step by a category factor and
 * rounds the result with RoundHalfEven. Nothing here reads a database or touches a window.
 */
#include "parameters/salary_scale_rules.h"

#include "common/money.h"

#include <array>
#include <cmath>

namespace parameters {

namespace {

// Categories whose amounts follow from the entry salary: the first five names.
bool FilledByRule(const QString &category)
{
    const QStringList &names = ScaleCategoryNames();
    const qsizetype index = names.indexOf(category);
    // Indexes 0 to 4 of ScaleCategoryNames are ΔΕ, ΤΕ, ΠΕ and the two ΠΕ variants. The remaining
    // four names, and any name not in the list (index -1), are never filled by rule.
    return index >= 0 && index < 5;
}

bool IsPE(const QString &category)
{
    return category == QStringLiteral("ΠΕ") || category == QStringLiteral("ΠΕ (5ετούς)") ||
           category == QStringLiteral("ΠΕ (6ετούς)");
}

// ScaleTemplate builds exactly this many rows. The 0 after the switch is reached only for a value
// outside the enum and gives an empty template.
int TemplateRows(ScaleGeneration generation, const QString &category)
{
    switch (generation) {
    case ScaleGeneration::Old:
        if (category == QStringLiteral("ΔΕ") || category == QStringLiteral("ΠΕ (5ετούς)"))
            return 17;
        if (category == QStringLiteral("ΠΕ (6ετούς)"))
            return 16;
        return 18;
    case ScaleGeneration::Unified:
        return 24;
    case ScaleGeneration::UnifiedTwo:
        return category == QStringLiteral("ΔΕ") ? 13 : 19;
    }
    return 0;
}

// The ΥΕ salaries of successive steps: the entry salary, then each step the rate's increment
// (rounded to cents, half-up) more, rounded to whole euros.
template <std::size_t N>
std::array<double, N> EntryLadder(double entrySalary, double rate, int filledSlots)
{
    // The ladder is zero-initialised, so slots from filledSlots onwards stay 0. The new scale
    // fills only 14 of its 19 slots.
    std::array<double, N> ladder{};
    const double increment = ComputeDouble(entrySalary * rate, QStringLiteral("*"), 1);
    ladder[0] = entrySalary;
    for (int i = 1; i < filledSlots; ++i)
        ladder[i] = RoundHalfEven(ComputeDouble(increment, QStringLiteral("+"), ladder[i - 1]));
    return ladder;
}

template <std::size_t N> double Slot(const std::array<double, N> &ladder, int index)
{
    // An index outside the ladder gives 0 instead of reading past the array, for example a
    // negative start when a set has more rows than the ladder has slots.
    return index >= 0 && index < int(N) ? ladder[std::size_t(index)] : 0;
}

} // namespace

QString KlimType(ScaleGeneration generation)
{
    switch (generation) {
    case ScaleGeneration::Old:
        return QStringLiteral("01");
    case ScaleGeneration::Unified:
        return QStringLiteral("02");
    case ScaleGeneration::UnifiedTwo:
        return QStringLiteral("03");
    }
    return {};
}

const QStringList &ScaleCategoryNames()
{
    static const QStringList names = {
        QStringLiteral("ΔΕ"),          QStringLiteral("ΤΕ"),           QStringLiteral("ΠΕ"),
        QStringLiteral("ΠΕ (5ετούς)"), QStringLiteral("ΠΕ (6ετούς)"),  QStringLiteral("ΟΔΗΓΟΙ"),
        QStringLiteral("ΣΥΝΟΔΟΙ"),     QStringLiteral("ΥΠ. ΓΡΑΦΕΙΟΥ"), QStringLiteral("ΚΑΘΑΡΙΣΤΕΣ"),
    };
    return names;
}

std::vector<ScaleRow> ScaleTemplate(ScaleGeneration generation, const QString &category, int year,
                                    const QStringList &numberList,
                                    const QStringList &gradeStepCodes)
{
    const int count = TemplateRows(generation, category);
    std::vector<ScaleRow> rows(static_cast<std::size_t>(count));
    for (int r = 0; r < count; ++r) {
        ScaleRow &row = rows[std::size_t(r)];
        row.category = category;
        row.year = year;
        switch (generation) {
        case ScaleGeneration::Old:
            // In the old scale, row 0 gets 0 prior-service years and later rows get 1, 3, 5 and so
            // on. Labels count down from the row count, so with 18 rows row 0 is labelled "18" and
            // row 17 is labelled "1".
            row.yearPrev = r == 0 ? 0 : 2 * r - 1;
            row.description = QString::number(count - r);
            break;
        case ScaleGeneration::Unified:
            row.yearPrev = 2 * r;
            // QStringList::value gives an empty string past the end, so a shorter label list
            // leaves later labels blank. The r + 1 skips the lists' empty entry 0.
            row.description = gradeStepCodes.value(r + 1);
            break;
        case ScaleGeneration::UnifiedTwo:
            row.yearPrev = 2 * r;
            row.description = numberList.value(r + 1);
            break;
        }
    }
    return rows;
}

std::vector<int> NewSetYears(ScaleGeneration generation, int currentYear)
{
    // The old scale offers the current year with two years either side. The unified generations
    // start at a fixed year, 2001 or 2016, and every generation ends two years ahead; with a
    // current year of 2025 the newest offers 2016 to 2027.
    int first = currentYear - 2;
    if (generation == ScaleGeneration::Unified)
        first = 2001;
    else if (generation == ScaleGeneration::UnifiedTwo)
        first = 2016;
    std::vector<int> years;
    for (int year = first; year <= currentYear + 2; ++year)
        years.push_back(year);
    return years;
}

bool MonthRangesMeet(const MonthRange &entered, const MonthRange &stored)
{
    const int f = entered.from;
    const int t = entered.to;
    // Both ranges are inclusive. Entered 3–10 against stored 10–12 meet, because t = 10 lies in
    // 10..12. Entered 1–9 against 10–12 share no month. Entered 1–12 against 4–6 meet through the
    // wrap-around test.
    return (f >= stored.from && f <= stored.to) || (t >= stored.from && t <= stored.to) ||
           (f < stored.from && t > stored.to) || (f >= stored.from && t <= stored.to);
}

MonthRangeCheck CheckMonthRange(const MonthRange &range, bool newSet)
{
    // A 0 in either month is decided before the bounds check. For example, 0 to 5 while editing a
    // stored set asks to delete it, while the same range in a new set is refused.
    if (range.from == 0 || range.to == 0)
        return newSet ? MonthRangeCheck::Refused : MonthRangeCheck::AskDelete;
    const auto isMonth = [](int month) { return month >= 1 && month <= 12; };
    if (!isMonth(range.from) || !isMonth(range.to) || range.from > range.to)
        return MonthRangeCheck::Refused;
    return MonthRangeCheck::Valid;
}

double RoundHalfEven(double value)
{
    const double whole = std::floor(value);
    const double fraction = value - whole;
    if (fraction > 0.5)
        return whole + 1;
    if (fraction < 0.5)
        return whole;
    // An exact half goes to the even whole number: 2.5 gives 2 and 3.5 gives 4. Because floor
    // keeps the fraction in [0, 1), -2.5 gives floor -3 and fraction 0.5, and since -3 is odd the
    // result is -2.
    return std::fmod(whole, 2.0) == 0 ? whole : whole + 1;
}

double DefaultEntrySalary(ScaleGeneration generation, int year)
{
    switch (generation) {
    case ScaleGeneration::Old:
        if (year == 2005)
            return 611;
        if (year == 2006)
            return 629;
        if (year == 2007)
            return 651;
        return 0;
    case ScaleGeneration::Unified:
        return 0;
    case ScaleGeneration::UnifiedTwo:
        return year >= 2016 ? 780 : 0;
    }
    return 0;
}

bool AutoFillOffered(ScaleGeneration generation, int year, const QString &category, bool newSet)
{
    switch (generation) {
    case ScaleGeneration::Old:
        return newSet && year != 2008 && year != 2009 && FilledByRule(category);
    case ScaleGeneration::Unified:
        return false;
    case ScaleGeneration::UnifiedTwo:
        return year >= 2016 && FilledByRule(category);
    }
    return false;
}

std::vector<double> OldScaleAmounts(const QString &category, double entrySalary, int rows)
{
    const auto ladder = EntryLadder<18>(entrySalary, 0.0424, 18);
    double factor = 0;
    if (category == QStringLiteral("ΔΕ"))
        factor = 1.17;
    else if (category == QStringLiteral("ΤΕ"))
        factor = 1.31;
    else if (IsPE(category))
        factor = 1.37;
    // Row 0 holds the highest step, so a set of fewer than 18 steps starts further up the ladder.
    const int start = 18 - rows;
    std::vector<double> amounts;
    for (int i = 0; i < rows; ++i) {
        double amount = factor * Slot(ladder, start + i);
        if (category == QStringLiteral("ΤΕ"))
            amount = amount * 0.97;
        amounts.push_back(RoundHalfEven(amount));
    }
    return amounts;
}

std::vector<double> NewScaleAmounts(const QString &category, double entrySalary, int rows,
                                    int additionsYear)
{
    const auto ladder = EntryLadder<19>(entrySalary, 0.0551, 14);
    double factor = 0;
    double stepRate = 0;
    if (category == QStringLiteral("ΔΕ")) {
        factor = 1.1;
        stepRate = 0.0699;
    } else if (category == QStringLiteral("ΤΕ")) {
        factor = 1.33;
        stepRate = 0.053;
    } else if (IsPE(category)) {
        factor = 1.4;
        stepRate = 0.054;
    }
    // The step increment keeps its full precision until the whole-euro rounding of each step.
    const double stepIncrement = (factor * entrySalary) * stepRate;
    std::vector<double> amounts;
    // Only row 0 reads the ladder, at slot 19 - rows: 19 rows start at slot 0 and 13 rows at slot
    // 6. Each later row adds stepIncrement to the previous rounded amount. For ΤΕ with entry 780:
    // row 0 is 1.33 × 780 = 1037.4, rounded to 1037. The increment is 1037.4 × 0.053 = 54.9822, so
    // row 1 is 1091.98, rounded to 1092.
    for (int i = 0; i < rows; ++i) {
        if (i == 0)
            amounts.push_back(RoundHalfEven(factor * Slot(ladder, 19 - rows)));
        else
            amounts.push_back(RoundHalfEven(amounts.back() + stepIncrement));
    }
    double addition = 0;
    // The addition depends only on additionsYear: 70 for 2024, 70 plus 30 for 2025, and nothing
    // for any other year. It is added to every row after rounding.
    if (additionsYear == 2024)
        addition = 70;
    else if (additionsYear == 2025)
        addition = ComputeDouble(70, QStringLiteral("+"), 30);
    for (double &amount : amounts)
        amount = ComputeDouble(amount, QStringLiteral("+"), addition);
    return amounts;
}

} // namespace parameters
