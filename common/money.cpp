#include "common/money.h"

#include "common/app_error.h"
#include "common/values.h"
#include "platform/locale/regional.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

namespace {

using Fixed = std::int64_t;
using Wide = __int128;

constexpr Fixed kScale = 10000;
constexpr Wide kMaxFixed = std::numeric_limits<Fixed>::max();

Fixed CheckedFixed(Wide value)
{
    if (value > kMaxFixed || value < -kMaxFixed)
        throw AppError::Overflow();
    return Fixed(value);
}

struct FixedConversion {
    Fixed value = 0;
    bool exact = true; // no digit beyond the fourth decimal was dropped
};

// Below this, two numbers of four decimals lie further apart than a double and its neighbours.
constexpr double kShortLimit = 1e9;

// A value of at most four decimals (most amounts, hours and days) without writing its text: the
// one such number that reads back as the value is its shortest decimal text.
std::optional<FixedConversion> ShortFixed(double value)
{
    const double magnitude = std::fabs(value);
    if (!(magnitude < kShortLimit))
        return std::nullopt;
    const double scaled = std::round(magnitude * double(kScale));
    if (scaled / double(kScale) != magnitude)
        return std::nullopt;
    const Fixed n = Fixed(scaled);
    return FixedConversion{value < 0 ? -n : n, true};
}

// Nearest ten-thousandth of a double, ties to even, on its shortest decimal text.
FixedConversion ConvertToFixed(double value)
{
    if (!std::isfinite(value))
        throw AppError::Overflow();
    if (const std::optional<FixedConversion> shortValue = ShortFixed(value))
        return *shortValue;
    char buffer[512];
    const auto end =
        std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::fixed)
            .ptr;
    const std::string text(buffer, end);
    const auto dot = text.find('.');
    const std::string whole = text.substr(0, dot);
    const std::string fraction = dot == std::string::npos ? std::string() : text.substr(dot + 1);

    Wide n = 0;
    for (const char c : whole) {
        n = n * 10 + (c - '0');
        if (n > kMaxFixed)
            throw AppError::Overflow();
    }
    for (std::size_t k = 0; k < 4; ++k)
        n = n * 10 + (k < fraction.size() ? fraction[k] - '0' : 0);

    FixedConversion result;
    if (fraction.size() > 4) {
        const std::string rest = fraction.substr(4);
        result.exact = rest.find_first_not_of('0') == std::string::npos;
        const bool aboveHalf = rest[0] > '5' || (rest[0] == '5' && rest.find_first_not_of('0', 1) !=
                                                                       std::string::npos);
        const bool half = rest[0] == '5' && !aboveHalf;
        if (aboveHalf || (half && (n & 1)))
            ++n;
    }
    result.value = CheckedFixed(value < 0 ? -n : n);
    return result;
}

// numerator / denominator (both ten-thousandths) in ten-thousandths, ties to even.
Fixed DivideFixed(Fixed numerator, Fixed denominator)
{
    Wide num = Wide(numerator) * kScale;
    Wide den = denominator;
    const bool negative = (num < 0) != (den < 0);
    if (num < 0)
        num = -num;
    if (den < 0)
        den = -den;
    Wide quotient = num / den;
    const Wide twiceRest = (num % den) * 2;
    if (twiceRest > den || (twiceRest == den && (quotient & 1)))
        ++quotient;
    return CheckedFixed(negative ? -quotient : quotient);
}

// value / divisor as four-decimal fixed point: exact when the divisor has at most four
// decimals, else through the double quotient.
Fixed QuotientFixed(Fixed value, double divisor)
{
    const FixedConversion d = ConvertToFixed(divisor);
    if (d.exact && d.value != 0)
        return DivideFixed(value, d.value);
    return ToFixedPoint(double(value) / double(kScale) / divisor);
}

// Whole cents of a fixed value, half-up by magnitude on the third decimal (any remainder with
// roundUp).
Fixed RoundToCents(Fixed value, bool roundUp)
{
    const bool negative = value < 0;
    const Fixed n = negative ? -value : value;
    Fixed cents = n / 100;
    const Fixed rest = n % 100;
    if (roundUp ? rest > 0 : rest >= 50)
        ++cents;
    return negative ? -cents : cents;
}

double CentsToDouble(Fixed cents)
{
    return cents == 0 ? 0.0 : double(cents) / 100.0;
}

Fixed OperandCents(double value)
{
    return RoundToCents(ToFixedPoint(value), false);
}

} // namespace

std::int64_t ToFixedPoint(double value)
{
    return ConvertToFixed(value).value;
}

double ToDouble(const db::Value &value)
{
    return NumericValue(value).value_or(0.0);
}

double ComputeDouble(double a, const QString &op, double b, bool roundUp)
{
    const Wide ca = OperandCents(a);
    const Wide cb = OperandCents(b);
    const QString trimmed = TrimBlanks(op);

    Fixed result = 0;
    if (trimmed == QLatin1String("+")) {
        result = CheckedFixed((ca + cb) * 100);
    } else if (trimmed == QLatin1String("-")) {
        result = CheckedFixed((ca - cb) * 100);
    } else if (trimmed == QLatin1String("*")) {
        // Cents times cents is exact in ten-thousandths.
        result = CheckedFixed(ca * cb);
    } else if (trimmed == QLatin1String("/") || trimmed == QLatin1String("\\")) {
        if (ca == 0 || cb == 0)
            return 0.0;
        result = DivideFixed(CheckedFixed(ca * 100), CheckedFixed(cb * 100));
    } else {
        return 0.0;
    }
    return CentsToDouble(RoundToCents(result, roundUp));
}

double ComputeDouble(const db::Value &a, const QString &op, const db::Value &b, bool roundUp)
{
    return ComputeDouble(ToDouble(a), op, ToDouble(b), roundUp);
}

std::int64_t MoneyCents(double amount)
{
    return OperandCents(amount);
}

double RoundedToCents(double amount)
{
    return CentsToDouble(OperandCents(amount));
}

double RoundDivide2(double value, double divisor, bool roundUp)
{
    if (value == 0 || divisor == 0)
        return 0.0;
    return CentsToDouble(RoundToCents(QuotientFixed(ToFixedPoint(value), divisor), roundUp));
}

double RoundDivide2(const db::Value &value, const db::Value &divisor, bool roundUp)
{
    if (value.isNull() || divisor.isNull())
        return 0.0;
    return RoundDivide2(ToDouble(value), ToDouble(divisor), roundUp);
}

double DivideRound(const db::Value &a, const db::Value &b)
{
    if (a.isNull() || b.isNull())
        return 0.0;
    const double x = ToDouble(a);
    const double y = ToDouble(b);
    if (x == 0 || y == 0)
        return 0.0;
    const Fixed q = QuotientFixed(ToFixedPoint(x), y);
    const bool negative = q < 0;
    const Fixed n = negative ? -q : q;
    Fixed whole = n / kScale;
    if ((n / 1000) % 10 >= 5)
        ++whole;
    return whole == 0 ? 0.0 : double(negative ? -whole : whole);
}

QString CleanNumberText(const db::Value &value)
{
    if (!IsNumeric(value))
        return QStringLiteral("0");
    return RebuiltNumberText(ValueText(value), true);
}
