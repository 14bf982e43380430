/*
 * Table-driven tests of the pure salary-scale rules: month-range overlap and validity, half-even
 * rounding, the auto-filled amounts for new and old scales, the empty row templates, the default
 * entry salary and when auto-fill is offered. Each case prints its inputs on failure, using the
 * MonthRange printer defined just below.
 */
#include "parameters/salary_scale_rules.h"

#include <gtest/gtest.h>
#include <ostream>

namespace parameters {
// Prints a range as from-to, for example 5-5, in failure messages.
inline std::ostream &operator<<(std::ostream &os, const MonthRange &range)
{
    return os << range.from << "-" << range.to;
}
} // namespace parameters

namespace {

using parameters::MonthRange;
using parameters::MonthRangeCheck;
using parameters::ScaleGeneration;

// Both ends of a range count as included, so {9, 12} and {1, 9} meet in month 9, while {10, 12}
// and {1, 9} do not meet.
TEST(SalaryScaleRules, MonthRangesMeetWhenTheyShareAMonth)
{
    struct Case {
        MonthRange entered;
        MonthRange stored;
        bool meet;
    };
    const Case cases[] = {
        {{5, 5}, {1, 12}, true},    // inside
        {{3, 10}, {5, 6}, true},    // around
        {{10, 12}, {1, 9}, false},  // beside, after
        {{1, 9}, {10, 12}, false},  // beside, before
        {{9, 12}, {1, 9}, true},    // one month shared at the start
        {{1, 10}, {10, 12}, true},  // one month shared at the end
        {{4, 4}, {4, 4}, true},     // the same single month
        {{12, 12}, {1, 11}, false}, // the month after
    };
    for (const Case &c : cases)
        EXPECT_EQ(parameters::MonthRangesMeet(c.entered, c.stored), c.meet)
            << c.entered << " against " << c.stored;
}

TEST(SalaryScaleRules, MonthRangeCheck)
{
    struct Case {
        MonthRange range;
        bool newSet;
        MonthRangeCheck check;
    };
    // As the cases show, a from-month of 0 on an edited set asks to delete whatever the to-month
    // is, while 0 in either end of a new set is refused. Months above 12, negative months and a
    // from after its to are refused as well.
    const Case cases[] = {
        {{0, 0}, false, MonthRangeCheck::AskDelete}, {{0, 7}, false, MonthRangeCheck::AskDelete},
        {{0, 0}, true, MonthRangeCheck::Refused},    {{3, 0}, true, MonthRangeCheck::Refused},
        {{13, 13}, false, MonthRangeCheck::Refused}, {{1, 13}, true, MonthRangeCheck::Refused},
        {{-1, 5}, true, MonthRangeCheck::Refused},   {{6, 5}, false, MonthRangeCheck::Refused},
        {{5, 5}, true, MonthRangeCheck::Valid},      {{1, 12}, false, MonthRangeCheck::Valid},
    };
    for (const Case &c : cases)
        EXPECT_EQ(parameters::CheckMonthRange(c.range, c.newSet), c.check)
            << c.range << (c.newSet ? " new" : " edited");
}

TEST(SalaryScaleRules, RoundHalfEven)
{
    // Exact halves go to the even neighbour, so 0.5 gives 0, 1.5 gives 2 and -2.5 gives -2;
    // anything else goes to the nearest whole number, so 2.4999 gives 2.
    const std::pair<double, double> cases[] = {
        {651.5, 652}, {678.5, 678},    {0.5, 0},       {1.5, 2},   {891.87, 892},
        {2.4999, 2},  {827.2257, 827}, {1141.8, 1142}, {-2.5, -2}, {-2.6, -3},
    };
    for (const auto &[value, rounded] : cases)
        EXPECT_EQ(parameters::RoundHalfEven(value), rounded) << value;
}

// Evenly spaced amounts: Ladder(1037, 55, 3) gives 1037, 1092 and 1147.
std::vector<double> Ladder(double first, double step, int count)
{
    std::vector<double> amounts;
    for (int i = 0; i < count; ++i)
        amounts.push_back(first + step * i);
    return amounts;
}

TEST(SalaryScaleRules, NewScaleAutoFill)
{
    struct Case {
        const char *category;
        int rows;
        int year;
        std::vector<double> amounts; // the first ones, or all
    };
    // With an entry salary of 780, ΠΕ for 2016 climbs by 59 from 1092, and only its first two
    // steps change for 2024 (1162) and 2025 (1192). ΠΕ (6ετούς) for 2023 starts like ΠΕ for 2016,
    // and ΟΔΗΓΟΙ gets zeros in all 19 rows.
    const Case cases[] = {
        {"ΠΕ",
         19,
         2016,
         {1092, 1151, 1210, 1269, 1328, 1387, 1446, 1505, 1564, 1623, 1682, 1741, 1800, 1859, 1918,
          1977, 2036, 2095, 2154}},
        {"ΠΕ (6ετούς)", 19, 2023, {1092, 1151}},
        {"ΤΕ", 19, 2016, Ladder(1037, 55, 19)},
        {"ΔΕ", 13, 2016, Ladder(1142, 60, 13)},
        {"ΠΕ", 19, 2024, {1162, 1221}},
        {"ΠΕ", 19, 2025, {1192, 1251}},
        {"ΟΔΗΓΟΙ", 19, 2016, std::vector<double>(19, 0)},
    };
    for (const Case &c : cases) {
        const std::vector<double> amounts =
            parameters::NewScaleAmounts(QString::fromUtf8(c.category), 780, c.rows, c.year);
        // The result always has as many amounts as rows, even when only the first few amounts are
        // checked.
        ASSERT_EQ(int(amounts.size()), c.rows) << c.category;
        for (std::size_t i = 0; i < c.amounts.size(); ++i)
            EXPECT_EQ(amounts[i], c.amounts[i]) << c.category << " " << c.year << " row " << i;
    }
}

TEST(SalaryScaleRules, OldScaleAutoFill)
{
    struct Case {
        const char *category;
        double entrySalary;
        int rows;
        std::vector<double> first; // row 0 is the highest step
    };
    // Only the leading amounts are compared, and the category sets the first amount for the same
    // entry salary of 651: ΠΕ gives 892, ΤΕ 827 and ΔΕ 794, while ΚΑΘΑΡΙΣΤΕΣ gets zeros.
    const Case cases[] = {
        {"ΠΕ", 651, 18, {892, 930}},
        {"ΤΕ", 651, 18, {827}},
        {"ΔΕ", 651, 17, {794}},
        // The ladder 625, 652, 678: halves go to the even whole number.
        {"ΠΕ", 625, 18, {856, 893, 929}},
        {"ΚΑΘΑΡΙΣΤΕΣ", 651, 18, {0, 0}},
    };
    for (const Case &c : cases) {
        const std::vector<double> amounts =
            parameters::OldScaleAmounts(QString::fromUtf8(c.category), c.entrySalary, c.rows);
        ASSERT_EQ(int(amounts.size()), c.rows) << c.category;
        for (std::size_t i = 0; i < c.first.size(); ++i)
            EXPECT_EQ(amounts[i], c.first[i]) << c.category << " " << c.entrySalary << " row " << i;
    }
}

TEST(SalaryScaleRules, Templates)
{
    // Both lists start with an empty entry, so the number n sits at index n.
    QStringList numbers = {QString()};
    for (int i = 1; i <= 19; ++i)
        numbers << QString::number(i);
    const QStringList grades = {QString(),
                                QStringLiteral("ΣΤ-0"),
                                QStringLiteral("Ε-0"),
                                QStringLiteral("Ε-1"),
                                QStringLiteral("Ε-2"),
                                QStringLiteral("Δ-0"),
                                QStringLiteral("Δ-1"),
                                QStringLiteral("Δ-2"),
                                QStringLiteral("Δ-3"),
                                QStringLiteral("Γ-0"),
                                QStringLiteral("Γ-1"),
                                QStringLiteral("Γ-2"),
                                QStringLiteral("Γ-3"),
                                QStringLiteral("Γ-4"),
                                QStringLiteral("Β-0"),
                                QStringLiteral("Β-1"),
                                QStringLiteral("Β-2"),
                                QStringLiteral("Β-3"),
                                QStringLiteral("Β-4"),
                                QStringLiteral("Β-5"),
                                QStringLiteral("Α-0"),
                                QStringLiteral("Α-1"),
                                QStringLiteral("Α-2"),
                                QStringLiteral("Α-3"),
                                QStringLiteral("Α-4")};
    struct Case {
        ScaleGeneration generation;
        const char *category;
        int rows;
        int secondYearPrev, lastYearPrev;
        const char *firstLabel, *lastLabel;
    };
    // UnifiedTwo labels count up from 1, Unified uses the 24 grades from ΣΤ-0 to Α-4, and Old
    // labels count down to 1. The first row's yearPrev is always 0, and the second and last rows'
    // values are checked per case.
    const Case cases[] = {
        {ScaleGeneration::UnifiedTwo, "ΔΕ", 13, 2, 24, "1", "13"},
        {ScaleGeneration::UnifiedTwo, "ΣΥΝΟΔΟΙ", 19, 2, 36, "1", "19"},
        {ScaleGeneration::Unified, "ΤΕ", 24, 2, 46, "ΣΤ-0", "Α-4"},
        {ScaleGeneration::Old, "ΔΕ", 17, 1, 31, "17", "1"},
        {ScaleGeneration::Old, "ΠΕ", 18, 1, 33, "18", "1"},
        {ScaleGeneration::Old, "ΠΕ (6ετούς)", 16, 1, 29, "16", "1"},
    };
    for (const Case &c : cases) {
        const QString category = QString::fromUtf8(c.category);
        const auto rows = parameters::ScaleTemplate(c.generation, category, 2024, numbers, grades);
        ASSERT_EQ(int(rows.size()), c.rows) << c.category;
        EXPECT_EQ(rows.front().yearPrev, 0);
        EXPECT_EQ(rows[1].yearPrev, c.secondYearPrev) << c.category;
        EXPECT_EQ(rows.back().yearPrev, c.lastYearPrev) << c.category;
        EXPECT_EQ(rows.front().description, QString::fromUtf8(c.firstLabel)) << c.category;
        EXPECT_EQ(rows.back().description, QString::fromUtf8(c.lastLabel)) << c.category;
        // A template row has no id and no amount yet, and it carries the category and year it was
        // built for.
        for (const auto &row : rows) {
            EXPECT_EQ(row.category, category);
            EXPECT_EQ(row.year, 2024);
            EXPECT_EQ(row.id, 0);
            EXPECT_EQ(row.amount, 0);
        }
    }
}

TEST(SalaryScaleRules, EntrySalaryAndWhenTheFillIsOffered)
{
    struct Case {
        ScaleGeneration generation;
        int year;
        const char *category;
        bool newSet;
        double entrySalary;
        bool offered;
    };
    // UnifiedTwo has 780 from 2016 on and 0 before; Old has 629 for 2006 and 651 for 2007, with 0
    // for 2008 and 2009. Fill is offered only with a non-zero entry salary and a category that has
    // amounts, so ΟΔΗΓΟΙ is not offered even at 780. A stored UnifiedTwo set is offered the fill,
    // but a stored Old set is not.
    const Case cases[] = {
        {ScaleGeneration::UnifiedTwo, 2016, "ΠΕ", false, 780, true},
        {ScaleGeneration::UnifiedTwo, 2025, "ΠΕ (5ετούς)", true, 780, true},
        {ScaleGeneration::UnifiedTwo, 2015, "ΠΕ", false, 0, false},
        {ScaleGeneration::UnifiedTwo, 2024, "ΟΔΗΓΟΙ", true, 780, false},
        {ScaleGeneration::Old, 2007, "ΔΕ", true, 651, true},
        {ScaleGeneration::Old, 2006, "ΤΕ", true, 629, true},
        {ScaleGeneration::Old, 2005, "ΠΕ", false, 611, false}, // never refills a stored set
        {ScaleGeneration::Old, 2008, "ΠΕ", true, 0, false},
        {ScaleGeneration::Old, 2009, "ΠΕ", true, 0, false},
        {ScaleGeneration::Old, 2024, "ΥΠ. ΓΡΑΦΕΙΟΥ", true, 0, false},
        {ScaleGeneration::Unified, 2011, "ΠΕ", true, 0, false},
    };
    for (const Case &c : cases) {
        const QString category = QString::fromUtf8(c.category);
        EXPECT_EQ(parameters::DefaultEntrySalary(c.generation, c.year), c.entrySalary)
            << c.year << " " << c.category;
        EXPECT_EQ(parameters::AutoFillOffered(c.generation, c.year, category, c.newSet), c.offered)
            << c.year << " " << c.category;
    }
}

} // namespace
