#include "common/app_error.h"
#include "common/money.h"

#include <gtest/gtest.h>

namespace {

struct ComputeCase {
    db::Value a;
    const char *op;
    db::Value b;
    bool roundUp;
    double expected;
};

TEST(ComputeDouble, RoundsOperandsAndResultToCents)
{
    // Each operand goes to four decimals, ties to even, and then to cents half away from zero. So
    // 0.00499 becomes 0.0050 and then 0.01, while 0.0049 gives 0. An unknown operator or a zero
    // divisor gives 0, the operator is trimmed, and text is read with comma decimals. With
    // roundUp, any remainder adds a cent of magnitude: 1/3 gives 0.34.
    const ComputeCase cases[] = {
        {0.125, "+", 0, false, 0.13},
        {0.005, "+", 0, false, 0.01},
        {-2.675, "+", 0, false, -2.68},
        {0.125, "+", 0.125, false, 0.26}, // each operand is rounded before the addition
        {1, "/", 3, false, 0.33},
        {2, "/", 3, false, 0.67},
        {1, "/", 3, true, 0.34},
        {100, "/", 3, true, 33.34},
        {5, "/", 0, false, 0},
        {10, "\\", 4, false, 2.5},      // real division, not integer division
        {1.33, "*", 1.5, false, 2},     // 1.995 carries into the whole part
        {-1.33, "*", 1.5, false, -2},   // by magnitude
        {0.5, "*", 0.125, false, 0.07}, // 0.125 is first rounded to 0.13
        {0.00499, "+", 0, false, 0.01}, // 0.0050 after the four-decimal conversion
        {0.0049, "+", 0, false, 0},
        {1234.5678, "+", 0, false, 1234.57},
        {db::Value(), "+", 2.5, false, 2.5},
        {"12,5", "*", 2, false, 25},
        {"1.234,56", "+", 0, false, 1234.56},
        {"όχι αριθμός", "+", 1, false, 1},
        {"", "+", 1, false, 1},
        {7, "x", 2, false, 0},
        {7, "", 2, false, 0},
        {3, " + ", 4, false, 7},
        {0.1, "+", 0.2, false, 0.3},
        {10, "-", 0.01, false, 9.99},
        {-1.995, "+", 0, false, -2},
        {9.995, "+", 0, false, 10},
        {0.01, "/", 0.32, false, 0.03}, // 0.03125: the tie at the fifth decimal goes to even
        {true, "+", 0, false, -1},      // a yes/no value counts as -1
        {100, "/", 7, false, 14.29},
        {-100, "/", 7, false, -14.29},
        {100, "/", -7, true, -14.29},
    };
    for (const ComputeCase &c : cases) {
        SCOPED_TRACE(c.a.toString().toStdString() + " " + c.op + " " +
                     c.b.toString().toStdString());
        EXPECT_EQ(ComputeDouble(c.a, QString::fromUtf8(c.op), c.b, c.roundUp), c.expected);
    }
}

TEST(ComputeDouble, DoubleOverloadMatchesValueOverload)
{
    EXPECT_EQ(ComputeDouble(0.125, "+", 0.125), 0.26);
    EXPECT_EQ(ComputeDouble(1.33, "*", 1.5), 2.0);
    EXPECT_EQ(ComputeDouble(2, "/", 3), 0.67);
}

TEST(ComputeDouble, ResultsAreWholeCentsAfterLongSums)
{
    // A thousand additions of 0.1 stay exact, where plain doubles drift.
    double total = 0;
    for (int i = 0; i < 1000; ++i)
        total = ComputeDouble(total, "+", 0.1);
    EXPECT_EQ(total, 100.0);
}

TEST(MoneyCents, EachAmountAsComputeDoubleTakesIt)
{
    // Half up by magnitude on the decimal text, where amount * 100 would round 4.015 down; a
    // fifth decimal counts only through the four-decimal value (ties to even).
    const struct {
        double amount;
        std::int64_t cents;
    } cases[] = {{4.015, 402}, {0.125, 13},     {0.005, 1},   {-2.675, -268},
                 {1.005, 101}, {151.07, 15107}, {0, 0},       {-0.004, 0},
                 {0.00499, 1}, {2.67495, 268},  {0.00485, 0}, {0.00495, 1}};
    for (const auto &c : cases)
        EXPECT_EQ(MoneyCents(c.amount), c.cents) << c.amount;
}

TEST(ComputeDouble, BeyondTheFixedPointRangeIsAnOverflow)
{
    try {
        ComputeDouble(1e15, "+", 0);
        FAIL() << "no overflow";
    } catch (const AppError &error) {
        EXPECT_EQ(error.number(), AppError::kOverflow);
    }
    // In-range operands can still overflow in the result. Here 9e14 plus 9e14 is 1.8e15, past
    // about 9.22e14, the largest int64 divided by 10000.
    EXPECT_THROW(ComputeDouble(9e14, "+", 9e14), AppError);
    EXPECT_THROW(ComputeDouble(1e8, "*", 1e8), AppError);
    EXPECT_THROW(ComputeDouble(1e14, "/", 0.01), AppError);
    // A result back inside the range is accepted even when both operands are near the limit.
    EXPECT_EQ(ComputeDouble(9e14, "-", 9e14), 0);
}

TEST(ToFixedPoint, NearestTenThousandthTiesToEven)
{
    // 922337203685477 is near the top of the range and still fits in an int64 after scaling by
    // 10000.
    const struct {
        double value;
        std::int64_t expected;
    } cases[] = {
        {0, 0},
        {1.2345, 12345},
        {0.00005, 0}, // tie on the decimal text, to even
        {0.00015, 2}, // tie, to even
        {0.000051, 1},
        {-0.00015, -2},
        {2.675, 26750}, // the decimal text, not the binary value just below it
        {922337203685477.0, 9223372036854770000},
        {0.1 + 0.2, 3000}, // 0.30000000000000004
        {-1234.5678, -12345678},
        {999999999.9999, 9999999999999},
        {123456789.12345, 1234567891234}, // a tie beyond the fourth decimal, to even
        {123456789.12355, 1234567891236},
        {1e9 + 0.00015, 10000000000002},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(ToFixedPoint(c.value), c.expected);
    }
    // Out-of-range, infinite and NaN inputs all throw instead of wrapping or giving 0.
    EXPECT_THROW(ToFixedPoint(1e15), AppError);
    EXPECT_THROW(ToFixedPoint(std::numeric_limits<double>::infinity()), AppError);
    EXPECT_THROW(ToFixedPoint(std::numeric_limits<double>::quiet_NaN()), AppError);
}

TEST(RoundDivide2, ZeroAndNoValueGiveZero)
{
    // A zero or missing value on either side gives 0 instead of a division error.
    EXPECT_EQ(RoundDivide2(0, 3), 0);
    EXPECT_EQ(RoundDivide2(5, 0), 0);
    EXPECT_EQ(RoundDivide2(db::Value(), db::Value(3)), 0);
    EXPECT_EQ(RoundDivide2(db::Value(5), db::Value()), 0);
    EXPECT_EQ(RoundDivide2(10, 3), 3.33);
    // The divisor isn't cut to four decimals first. Rounding up, 1 over a third gives exactly 3,
    // where 1/0.3333 would round up to 3.01.
    EXPECT_EQ(RoundDivide2(10, 1.0 / 3.0), 30); // a divisor with more than four decimals
    EXPECT_EQ(RoundDivide2(1, 1.0 / 3.0, true), 3);
    EXPECT_EQ(RoundDivide2(-2.675, 1), -2.68);
}

TEST(DivideRound, FirstDecimalDecides)
{
    // The quotient is rounded to a whole number, half away from zero. So 5/2 gives 3, -1/2 gives
    // -1, 249/100 gives 2 and -24/10 gives -2; text is read as a number.
    const struct {
        db::Value a;
        db::Value b;
        double expected;
    } cases[] = {
        {5, 2, 3},           {-1, 2, -1}, {9, 4, 2},    {db::Value(), 4, 0},
        {4, db::Value(), 0}, {0, 4, 0},   {4, 0, 0},    {249, 100, 2},
        {-24, 10, -2},       {1, 3, 0},   {"10", 4, 3},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.a.toString().toStdString() + " / " + c.b.toString().toStdString());
        EXPECT_EQ(DivideRound(c.a, c.b), c.expected);
    }
}

TEST(CleanNumberText, DigitsSignAndPoint)
{
    // Digits, a leading minus and points are kept, and a comma becomes a point without grouping
    // being removed, so 1.234,56 gives 1.234.56. A trailing comma is dropped, and no digits gives
    // 0.
    const struct {
        db::Value value;
        const char *expected;
    } cases[] = {
        {db::Value(), "0"},
        {"", "0"},
        {"abc", "0"},
        {-0.5, "-0.5"},
        {1234.56, "1234.56"},
        {-12.5, "-12.5"},
        {"1.234,56", "1.234.56"},
        {"12,", "12"},
        {0, "0"},
        {"  7 ", "7"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(CleanNumberText(c.value), QString::fromUtf8(c.expected));
    }
}

TEST(ToDouble, NumbersTextsAndNothing)
{
    // Text is read with comma decimals and point grouping. A date, or a text shaped like one,
    // gives 0 rather than a serial number.
    EXPECT_EQ(ToDouble(db::Value()), 0);
    EXPECT_EQ(ToDouble("12,5"), 12.5);
    EXPECT_EQ(ToDouble("1.234,56"), 1234.56);
    EXPECT_EQ(ToDouble(""), 0);
    EXPECT_EQ(ToDouble("12/3/2020"), 0);
    EXPECT_EQ(ToDouble(db::Value(QDate(2020, 3, 12))), 0);
    EXPECT_EQ(ToDouble(42), 42);
}

} // namespace
