/*
 * Keeps the regional symbols (decimal, thousand, date and time separators, the 24-hour flag and
 * the long-date order), reading each from the user settings under "International/" and falling
 * back to the system locale, and uses a Symbols set to read and write numbers and dates. One
 * current set is cached behind a mutex: Current() reads the settings on its first call, Reload()
 * reads them again, and SetCurrent() replaces the set outright. Every overload without a Symbols
 * argument uses Current(), so its result follows whichever of these last ran.
 */
#include "platform/locale/regional.h"

#include "platform/settings/settings.h"

#include <charconv>
#include <cmath>
#include <mutex>
#include <string>

namespace regional {

namespace {

// Prefix of every settings key; a name "X" is stored as "International/X".
const QString kGroup = QStringLiteral("International/");

QChar FirstChar(const QString &text)
{
    return text.isEmpty() ? QChar() : text.front();
}

bool IsAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Walks a Qt or Windows date/time format, skipping quoted literals, and calls `visit` with each
// run of one letter and its position.
template <typename Visit> void ForEachToken(const QString &format, Visit visit)
{
    // A quote with no closing quote ends the walk; a doubled quote is skipped as an empty literal.
    // For "d/M/yy" the visits are ('d',1,0), ('/',1,1), ('M',1,2), ('/',1,3) and ('y',2,4).
    int i = 0;
    while (i < format.size()) {
        const QChar c = format[i];
        if (c == QLatin1Char('\'')) {
            const int close = format.indexOf(QLatin1Char('\''), i + 1);
            i = close < 0 ? format.size() : close + 1;
            continue;
        }
        int end = i + 1;
        while (end < format.size() && format[end] == c)
            ++end;
        visit(c, end - i, i);
        i = end;
    }
}

// The first character that follows a date or time field in a format ("d/M/yy" gives "/").
QString SeparatorOf(const QString &format, const QString &fieldLetters)
{
    // A letter that is not a field letter does not reset afterField, so the first non-letter token
    // after any field wins, spaces included. When there is none, the result is empty.
    QString separator;
    bool afterField = false;
    ForEachToken(format, [&](QChar c, int, int) {
        if (!separator.isEmpty())
            return;
        if (fieldLetters.contains(c)) {
            afterField = true;
            return;
        }
        if (afterField && !c.isLetter())
            separator = QString(c);
    });
    return separator;
}

// "0" month-day-year, "1" day-month-year, "2" year-month-day, from a long date format.
QString OrderOf(const QString &format)
{
    // Day runs longer than two letters ("dddd", a weekday name) are ignored. In "dddd, d MMMM
    // yyyy" the day is at 6, the month at 8 and the year at 14, which gives "1". In "MMMM d, yyyy"
    // the result is "0". A format with no fields also gives "1".
    int day = -1, month = -1, year = -1;
    ForEachToken(format, [&](QChar c, int length, int position) {
        if (c == QLatin1Char('d') && length <= 2 && day < 0)
            day = position;
        else if ((c == QLatin1Char('M') || c == QLatin1Char('L')) && month < 0)
            month = position;
        else if (c == QLatin1Char('y') && year < 0)
            year = position;
    });
    // True when `a` was found and `b` is either missing or comes later.
    const auto before = [](int a, int b) { return a >= 0 && (b < 0 || a < b); };
    if (before(year, month) && before(year, day))
        return QStringLiteral("2");
    if (before(month, day))
        return QStringLiteral("0");
    return QStringLiteral("1");
}

bool IsTwelveHour(const QString &timeFormat)
{
    bool twelve = false;
    // Any 'a', 'A' or 't' outside quotes marks the format as twelve-hour.
    ForEachToken(timeFormat, [&](QChar c, int, int) {
        if (c == QLatin1Char('a') || c == QLatin1Char('A') || c == QLatin1Char('t'))
            twelve = true;
    });
    return twelve;
}

// The long date name yields a whole format, not a symbol. The other names go through FromLocale,
// and an unknown name yields an empty string.
QString SystemDefault(const QString &name)
{
    const QLocale system = QLocale::system();
    if (name == QLatin1String(kLongDateName))
        return system.dateFormat(QLocale::LongFormat);
    const Symbols symbols = FromLocale(system);
    if (name == QLatin1String(kDecimalName))
        return symbols.decimalSymbol;
    if (name == QLatin1String(kThousandName))
        return symbols.thousandSymbol;
    if (name == QLatin1String(kDateName))
        return symbols.dateSymbol;
    if (name == QLatin1String(kTimeName))
        return symbols.timeSymbol;
    if (name == QLatin1String(kTimeFormatName))
        return symbols.timeFormat24;
    return QString();
}

// The symbols stay empty until the first Current() or SetCurrent(); the mutex guards every read
// and write of them.
struct CurrentSymbols {
    std::mutex mutex;
    std::optional<Symbols> symbols;
};

CurrentSymbols &Holder()
{
    static CurrentSymbols holder;
    return holder;
}

// The shortest decimal text that reads back as `value`, without exponent and sign.
std::string ExactDigits(double value)
{
    // Fixed notation without a precision gives the shortest text that reads back exactly. Even the
    // largest double (309 whole digits) and the smallest (about 326 characters) fit in this
    // buffer.
    char buffer[512];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::fixed);
    return std::string(buffer, result.ptr);
}

// Adds one to the last digit of a digit string, carrying to the left.
void IncrementDigits(std::string &digits)
{
    // "199" becomes "200"; an all-nines string grows by one digit, so "99" becomes "100".
    for (int i = int(digits.size()) - 1; i >= 0; --i) {
        if (digits[i] != '9') {
            ++digits[i];
            return;
        }
        digits[i] = '0';
    }
    digits.insert(digits.begin(), '1');
}

// A symbol goes before each digit whose count of remaining digits is a multiple of three, so
// "1234567" with "." gives "1.234.567".
QString Grouped(const std::string &digits, const QString &symbol)
{
    QString result;
    const int size = int(digits.size());
    for (int i = 0; i < size; ++i) {
        if (i > 0 && (size - i) % 3 == 0)
            result += symbol;
        result += QLatin1Char(digits[i]);
    }
    return result;
}

// Reads up to four ASCII digits at `i`; -1 when there is none.
int ReadNumber(QStringView text, int &i, int *digitCount = nullptr)
{
    // Stops after four digits, so "12345" reads 1234 and leaves `i` on the 5. When no digit is
    // read, `i` is left unchanged.
    int value = 0, count = 0;
    while (i < text.size() && IsAsciiDigit(text[i]) && count < 4) {
        value = value * 10 + text[i].digitValue();
        ++i;
        ++count;
    }
    if (digitCount)
        *digitCount = count;
    return count == 0 ? -1 : value;
}

// Separators may be mixed, so "1/2-2024" passes. An empty date symbol adds only the null
// character.
bool IsDateSeparator(QChar c, const Symbols &symbols)
{
    return c == FirstChar(symbols.dateSymbol) || c == QLatin1Char('/') || c == QLatin1Char('-') ||
           c == QLatin1Char('.');
}

// A time of day after a date: "10:30", "10:30:15", "10:30:15.250", "9:05 ΜΜ".
bool IsTimeOfDay(QStringView text, const Symbols &symbols)
{
    // Parts that are not read stay -1 and pass the range checks, so "10" alone counts as a time. A
    // fraction after '.' is read only once seconds are present. What follows must be letters or
    // dots only, such as "ΜΜ" or "p.m.", or nothing.
    int i = 0;
    int parts[3] = {-1, -1, -1};
    for (int p = 0; p < 3; ++p) {
        parts[p] = ReadNumber(text, i);
        if (parts[p] < 0)
            return false;
        if (i < text.size() &&
            (text[i] == QLatin1Char(':') || text[i] == FirstChar(symbols.timeSymbol)) && p < 2) {
            ++i;
            continue;
        }
        break;
    }
    if (i < text.size() && text[i] == QLatin1Char('.') && parts[2] >= 0) {
        ++i;
        if (ReadNumber(text, i) < 0)
            return false;
    }
    const QStringView marker = text.mid(i).trimmed();
    for (const QChar c : marker)
        if (!c.isLetter() && c != QLatin1Char('.'))
            return false;
    return parts[0] <= 23 && parts[1] <= 59 && parts[2] <= 59;
}

// Two-digit and one-digit years 00–29 become 2000–2029 and 30–99 become 1930–1999, so "5" gives
// 2005. Three- and four-digit years stay as written.
int FullYear(int year, int digitCount)
{
    if (digitCount > 2)
        return year;
    return year < 30 ? 2000 + year : 1900 + year;
}

bool IsPlaceholder(QChar c)
{
    return c == QLatin1Char('0') || c == QLatin1Char('#');
}

// The digit pattern of a number format: from its first placeholder, '.' or ',' to its last
// placeholder, split at its decimal point; none (`start` < 0) without a placeholder.
struct NumberPattern {
    qsizetype start = -1;
    qsizetype end = -1;
    QStringView whole;
    QStringView fraction;

    // The decimals the format shows at most.
    int Decimals() const
    {
        // Both placeholders count, so "0.0#" gives 2.
        return int(fraction.count(QLatin1Char('0')) + fraction.count(QLatin1Char('#')));
    }
};

// In "€ #,##0.00 net" the start is 2 (the '#') and the end is 9 (the last '0'), which gives whole
// "#,##0" and fraction "00". The text around the pattern stays as prefix and suffix. A '.' or ','
// with no placeholder after it, as in "Total.", leaves `end` below `start`, and the result is no
// pattern.
NumberPattern PatternOf(QStringView format)
{
    NumberPattern found;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        if (found.start < 0 && (IsPlaceholder(c) || c == QLatin1Char('.') || c == QLatin1Char(',')))
            found.start = i;
        if (IsPlaceholder(c))
            found.end = i;
    }
    if (found.start < 0 || found.end < found.start) {
        found.start = -1;
        return found;
    }
    const QStringView pattern = format.mid(found.start, found.end - found.start + 1);
    const qsizetype point = pattern.indexOf(QLatin1Char('.'));
    found.whole = point < 0 ? pattern : pattern.left(point);
    found.fraction = point < 0 ? QStringView() : pattern.mid(point + 1);
    return found;
}

} // namespace

// A fixed set that ignores settings and the system; RoundedAsShown writes and reads through it so
// that its round trip does not depend on the user's symbols.
Symbols Greek()
{
    return Symbols{QStringLiteral(","), QStringLiteral("."), QStringLiteral("/"),
                   QStringLiteral(":"), QStringLiteral("1"), QStringLiteral("1")};
}

Symbols FromLocale(const QLocale &locale)
{
    // Only the first character of the decimal point and group separator is kept. The date
    // separator comes from the short date format, the time separator and the twelve-hour test from
    // the short time format, and the order from the long date format.
    const QString shortTime = locale.timeFormat(QLocale::ShortFormat);
    Symbols symbols;
    symbols.decimalSymbol = locale.decimalPoint().left(1);
    symbols.thousandSymbol = locale.groupSeparator().left(1);
    symbols.dateSymbol =
        SeparatorOf(locale.dateFormat(QLocale::ShortFormat), QStringLiteral("dMy"));
    symbols.timeSymbol = SeparatorOf(shortTime, QStringLiteral("hHms"));
    symbols.longDateOrder = OrderOf(locale.dateFormat(QLocale::LongFormat));
    symbols.timeFormat24 = IsTwelveHour(shortTime) ? QStringLiteral("0") : QStringLiteral("1");
    return symbols;
}

QString InternationalValue(const QString &name)
{
    // A stored value wins even when it is blank; the system default is used only when the key is
    // absent.
    const QString key = kGroup + name;
    if (settings::Contains(settings::Scope::User, key))
        return settings::Text(settings::Scope::User, key);
    return SystemDefault(name);
}

bool SetInternationalValue(const QString &name, const QString &value)
{
    // An empty value is stored as a single space, so the key exists and later reads give " "
    // rather than the system default.
    return settings::SetValue(settings::Scope::User, kGroup + name,
                              value.isEmpty() ? QStringLiteral(" ") : value);
}

QString GetLocaleValue(int item)
{
    // Only the long-date order is derived: the stored format is reduced by OrderOf to "0", "1" or
    // "2". Every other item returns its text as stored, and an unknown item returns an empty
    // string.
    switch (item) {
    case kDecimalSeparator:
        return InternationalValue(QString::fromLatin1(kDecimalName));
    case kThousandSeparator:
        return InternationalValue(QString::fromLatin1(kThousandName));
    case kDateSeparator:
        return InternationalValue(QString::fromLatin1(kDateName));
    case kTimeSeparator:
        return InternationalValue(QString::fromLatin1(kTimeName));
    case kTimeFormat:
        return InternationalValue(QString::fromLatin1(kTimeFormatName));
    case kLongDateOrder:
        return OrderOf(InternationalValue(QString::fromLatin1(kLongDateName)));
    default:
        return QString();
    }
}

Symbols ReadSymbols()
{
    // Each symbol is cut to its first character; an empty value becomes " ".
    const auto first = [](int item) {
        const QString value = GetLocaleValue(item);
        return value.isEmpty() ? QStringLiteral(" ") : value.left(1);
    };
    Symbols symbols;
    symbols.decimalSymbol = first(kDecimalSeparator);
    symbols.thousandSymbol = first(kThousandSeparator);
    symbols.longDateOrder = first(kLongDateOrder);
    symbols.dateSymbol = first(kDateSeparator);
    symbols.timeFormat24 = first(kTimeFormat);
    symbols.timeSymbol = first(kTimeSeparator);
    return symbols;
}

// The set is read once under the lock, and a copy is returned, so later SetCurrent() calls do not
// change a copy already handed out.
Symbols Current()
{
    CurrentSymbols &holder = Holder();
    std::lock_guard lock(holder.mutex);
    if (!holder.symbols)
        holder.symbols = ReadSymbols();
    return *holder.symbols;
}

void Reload()
{
    // The settings are read before the lock is taken, so the mutex is held only while the set is
    // swapped.
    const Symbols symbols = ReadSymbols();
    SetCurrent(symbols);
}

void SetCurrent(const Symbols &symbols)
{
    CurrentSymbols &holder = Holder();
    std::lock_guard lock(holder.mutex);
    holder.symbols = symbols;
}

std::optional<double> ParseNumber(QStringView text, const Symbols &symbols)
{
    // Accepts an optional sign, then digits in which the thousand symbol may appear only after a
    // first digit, an optional decimal part, and an optional exponent; the whole trimmed text must
    // be used. The positions of the separators are not checked. With ',' as the decimal and '.' as
    // the thousand symbol, "-1.234,5" becomes "-1234.5" and ",5" becomes 0.5.
    const QStringView t = text.trimmed();
    const QChar decimal = FirstChar(symbols.decimalSymbol);
    QChar thousand = FirstChar(symbols.thousandSymbol);
    // When both symbols are the same character, it is read as the decimal point only.
    if (thousand == decimal)
        thousand = QChar();

    std::string ascii;
    int i = 0;
    const int n = int(t.size());
    if (i < n && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-'))) {
        if (t[i] == QLatin1Char('-'))
            ascii += '-';
        ++i;
    }
    int digits = 0;
    for (; i < n; ++i) {
        if (IsAsciiDigit(t[i])) {
            ascii += char(t[i].unicode());
            ++digits;
        } else if (!thousand.isNull() && t[i] == thousand && digits > 0) {
            continue;
        } else {
            break;
        }
    }
    if (i < n && !decimal.isNull() && t[i] == decimal) {
        ascii += '.';
        for (++i; i < n && IsAsciiDigit(t[i]); ++i) {
            ascii += char(t[i].unicode());
            ++digits;
        }
    }
    // A lone sign, or a text with no digits at all, is rejected before the exponent is looked at.
    if (digits == 0)
        return std::nullopt;
    if (i < n && (t[i] == QLatin1Char('e') || t[i] == QLatin1Char('E'))) {
        ascii += 'e';
        ++i;
        if (i < n && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-'))) {
            ascii += char(t[i].unicode());
            ++i;
        }
        int exponentDigits = 0;
        for (; i < n && IsAsciiDigit(t[i]); ++i, ++exponentDigits)
            ascii += char(t[i].unicode());
        if (exponentDigits == 0)
            return std::nullopt;
    }
    // Anything left over, such as a unit or a second decimal point, rejects the whole text.
    if (i != n)
        return std::nullopt;

    double value = 0;
    // from_chars ignores the C locale. Out-of-range text sets `ec` and is rejected, and so is any
    // result that is not finite.
    const auto result = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    if (result.ec != std::errc() || result.ptr != ascii.data() + ascii.size() ||
        !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<double> ParseNumber(QStringView text)
{
    return ParseNumber(text, Current());
}

QString PlainNumberText(double value, const Symbols &symbols)
{
    if (!std::isfinite(value))
        return QString::number(value);
    if (value == 0)
        return QStringLiteral("0");

    // Fifteen significant digits, as the number's ordinary text has always shown.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                      std::chars_format::scientific, 14);
    const std::string text(buffer, result.ptr);
    const auto e = text.find('e');
    // The scientific text looks like "d.ddddddddddddddde±x"; these are its fifteen digits without
    // the point.
    std::string digits = text.substr(0, 1) + text.substr(2, e - 2);
    const int exponent = std::stoi(text.substr(e + 1));
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();

    const int wholeDigits = exponent + 1;
    QString out = value < 0 ? QStringLiteral("-") : QString();
    const QString decimal = symbols.decimalSymbol;
    if (wholeDigits <= 0) {
        out += QLatin1Char('0') + decimal + QString(-wholeDigits, QLatin1Char('0')) +
               QString::fromLatin1(digits);
    } else if (wholeDigits >= int(digits.size())) {
        out += QString::fromLatin1(digits) +
               QString(wholeDigits - int(digits.size()), QLatin1Char('0'));
    } else {
        out += QString::fromLatin1(digits.substr(0, wholeDigits)) + decimal +
               QString::fromLatin1(digits.substr(wholeDigits));
    }
    return out;
}

QString PlainNumberText(double value)
{
    return PlainNumberText(value, Current());
}

// Rounds half up on the shortest decimal text, not on the binary value. 2.675 with "0.00" keeps
// "67", sees the '5' and gives "2" and "68". 9.96 with "0.0" carries "99" to "100", which gives
// "10" and "0". Text outside the pattern is copied as it stands.
QString FormatNumber(double value, QStringView format, const Symbols &symbols)
{
    const NumberPattern pattern = PatternOf(format);
    if (pattern.start < 0 || !std::isfinite(value))
        return PlainNumberText(value, symbols);
    const qsizetype start = pattern.start;
    const qsizetype end = pattern.end;
    const bool grouping = pattern.whole.contains(QLatin1Char(','));
    const int minWhole = int(pattern.whole.count(QLatin1Char('0')));
    const int minFraction = int(pattern.fraction.count(QLatin1Char('0')));
    const int decimals = pattern.Decimals();

    const std::string exact = ExactDigits(value);
    const auto dot = exact.find('.');
    std::string whole = exact.substr(0, dot);
    std::string fraction = dot == std::string::npos ? std::string() : exact.substr(dot + 1);
    if (int(fraction.size()) > decimals) {
        const bool roundUp = fraction[decimals] >= '5';
        fraction.resize(decimals);
        if (roundUp) {
            std::string all = whole + fraction;
            IncrementDigits(all);
            // The carry may lengthen `all`; the whole part takes the extra digit and the fraction
            // keeps exactly `decimals` digits.
            whole = all.substr(0, all.size() - decimals);
            fraction = all.substr(all.size() - decimals);
        }
    }
    // The fraction is padded to the count of '0's and then loses trailing zeros that only '#'
    // allows. Leading zeros of the whole part go and are put back only up to the count of '0's, so
    // 0.5 with "#.##" gives the decimal symbol followed by 5.
    fraction.resize(std::max<std::size_t>(fraction.size(), std::size_t(minFraction)), '0');
    while (int(fraction.size()) > minFraction && fraction.back() == '0')
        fraction.pop_back();
    while (!whole.empty() && whole.front() == '0')
        whole.erase(whole.begin());
    if (int(whole.size()) < minWhole)
        whole.insert(0, std::size_t(minWhole) - whole.size(), '0');

    const bool isZero = (whole + fraction).find_first_not_of('0') == std::string::npos;
    // No minus sign is written when the shown digits are all zero; -0.001 with "0.00" gives "0"
    // and "00" unsigned.
    QString out = value < 0 && !isZero ? QStringLiteral("-") : QString();
    out += format.left(start).toString();
    out += grouping ? Grouped(whole, symbols.thousandSymbol) : QString::fromLatin1(whole);
    if (!fraction.empty())
        out += symbols.decimalSymbol + QString::fromLatin1(fraction);
    out += format.mid(end + 1).toString();
    return out;
}

QString FormatNumber(double value, QStringView format)
{
    return FormatNumber(value, format, Current());
}

// Every decimal the format may show is written with '0', so no '#' trims digits. The text is read
// back with the same fixed symbols. 2.675 with "#,##0.00" comes back as 2.68, and text that will
// not parse leaves the value unchanged.
double RoundedAsShown(double value, QStringView format)
{
    if (!std::isfinite(value))
        return value;
    // Every decimal the format may show written, so that the text carries the rounding alone.
    QString digits = QStringLiteral("0");
    if (const int decimals = PatternOf(format).Decimals(); decimals > 0)
        digits += QLatin1Char('.') + QString(decimals, QLatin1Char('0'));
    static const Symbols greek = Greek();
    return ParseNumber(FormatNumber(value, digits, greek), greek).value_or(value);
}

std::optional<QDate> ParseDate(QStringView text, const Symbols &symbols)
{
    // Reads three numbers of up to four digits, each pair divided by a date separator, optionally
    // followed by a time after a space or 'T', as in "2024-03-05T10:30".
    const QStringView t = text.trimmed();
    int i = 0;
    int numbers[3];
    int counts[3];
    for (int p = 0; p < 3; ++p) {
        numbers[p] = ReadNumber(t, i, &counts[p]);
        if (numbers[p] < 0)
            return std::nullopt;
        if (p < 2) {
            if (i >= t.size() || !IsDateSeparator(t[i], symbols))
                return std::nullopt;
            ++i;
        }
    }
    if (i < t.size()) {
        if (t[i] != QLatin1Char(' ') && t[i] != QLatin1Char('T'))
            return std::nullopt;
        if (!IsTimeOfDay(t.mid(i + 1).trimmed(), symbols))
            return std::nullopt;
    }

    int year, month, day, yearDigits;
    // A four-digit first number forces year-month-day whatever the order. In order "1", "5/3/24"
    // is 5 March 2024.
    if (counts[0] == 4 || symbols.longDateOrder == QLatin1String("2")) {
        year = numbers[0], yearDigits = counts[0], month = numbers[1], day = numbers[2];
    } else if (symbols.longDateOrder == QLatin1String("0")) {
        month = numbers[0], day = numbers[1], year = numbers[2], yearDigits = counts[2];
    } else {
        day = numbers[0], month = numbers[1], year = numbers[2], yearDigits = counts[2];
    }
    year = FullYear(year, yearDigits);
    const QDate date(year, month, day);
    // QDate rejects impossible months and days. Years below 100 can arise only from three or four
    // digits such as "0099" and are rejected.
    if (!date.isValid() || year < 100)
        return std::nullopt;
    return date;
}

std::optional<QDate> ParseDate(QStringView text)
{
    return ParseDate(text, Current());
}

// Writes no zero padding and the full year, and uses the whole date symbol, so order "1" gives
// "5/3/2024".
QString ShortDateText(const QDate &date, const Symbols &symbols)
{
    if (!date.isValid())
        return QString();
    const QString d = QString::number(date.day());
    const QString m = QString::number(date.month());
    const QString y = QString::number(date.year());
    const QString &s = symbols.dateSymbol;
    if (symbols.longDateOrder == QLatin1String("0"))
        return m + s + d + s + y;
    if (symbols.longDateOrder == QLatin1String("2"))
        return y + s + m + s + d;
    return d + s + m + s + y;
}

QString ShortDateText(const QDate &date)
{
    return ShortDateText(date, Current());
}

} // namespace regional
