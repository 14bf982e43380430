/*
 * Turns values into date, name, padded and fixed-width texts. Every date text first reads the
 * value with DateValue and prints the QDate in fixed-width digit groups through TwoDigits and
 * FourDigits; a non-date gives an empty QString. The pads trim blanks with TrimBlanks and throw
 * AppError for bad arguments. FixedAmountText formats through the regional formatter, strips
 * separators, checks sign and width, then zero-fills with PadLeft. The name tables are function
 * statics built on first use.
 */
#include "common/texts.h"

#include "common/app_error.h"
#include "common/values.h"
#include "platform/locale/regional.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

QString TwoDigits(int n)
{
    // rightJustified never truncates: a day or month keeps its digits, and only a single digit
    // gains a "0".
    return QString::number(n).rightJustified(2, QLatin1Char('0'));
}

QString FourDigits(int year)
{
    // A year below 1000 gains zeros (999 gives "0999"); one above 9999 keeps all its figures.
    return QString::number(year).rightJustified(4, QLatin1Char('0'));
}

QString YearMonthDay(const QDate &date, int year)
{
    // The year comes separately so DateKey can write a floored year beside the date's own month
    // and day.
    return FourDigits(year) + TwoDigits(date.month()) + TwoDigits(date.day());
}

// Shared check of both pads: an empty fill or negative length throws before any text is built, and
// only the fill's first character is used.
QChar FillChar(const QString &fill, int length)
{
    if (fill.isEmpty() || length < 0)
        throw AppError::InvalidArgument({});
    return fill.front();
}

} // namespace

QString DateKey(const db::Value &value)
{
    const std::optional<QDate> date = DateValue(value);
    if (!date)
        return QString();
    // 15 March 1899 gives "19000315": only the year is raised.
    return YearMonthDay(*date, std::max(date->year(), 1900));
}

QString DateToYyyymmdd(const db::Value &value)
{
    const std::optional<QDate> date = DateValue(value);
    if (!date)
        return QString();
    // Day and month are written without leading zeros and read back through DateKey, so the result
    // is "" unless the regional parser accepts the written form.
    const QString symbol = regional::Current().dateSymbol;
    const QString written = QString::number(date->day()) + symbol + QString::number(date->month()) +
                            symbol + FourDigits(date->year());
    return DateKey(db::Value(written));
}

QString DateYYYYMMDD(const db::Value &value)
{
    const std::optional<QDate> date = DateValue(value);
    return date ? YearMonthDay(*date, date->year()) : QString();
}

QString DateYYMMDD(const db::Value &value)
{
    const std::optional<QDate> date = DateValue(value);
    if (!date)
        return QString();
    // 2000 % 100 = 0 gives "00".
    return TwoDigits(date->year() % 100) + TwoDigits(date->month()) + TwoDigits(date->day());
}

QString DateDDMMYY(const db::Value &value)
{
    const std::optional<QDate> date = DateValue(value);
    if (!date)
        return QString();
    return TwoDigits(date->day()) + TwoDigits(date->month()) + TwoDigits(date->year() % 100);
}

QString DateDDMMYYYY(const db::Value &value)
{
    const std::optional<QDate> date = DateValue(value);
    if (!date)
        return QString();
    return TwoDigits(date->day()) + TwoDigits(date->month()) + FourDigits(date->year());
}

QString LocalTimestampIso()
{
    return LocalTimestampIso(QDateTime::currentDateTime());
}

QString LocalTimestampIso(const QDateTime &moment)
{
    const QDate date = moment.date();
    const QTime time = moment.time();
    // Each part is zero-filled to a fixed width, so a moment with a four-digit year always gives
    // 23 characters.
    return FourDigits(date.year()) + QLatin1Char('-') + TwoDigits(date.month()) + QLatin1Char('-') +
           TwoDigits(date.day()) + QLatin1Char('T') + TwoDigits(time.hour()) + QLatin1Char(':') +
           TwoDigits(time.minute()) + QLatin1Char(':') + TwoDigits(time.second()) +
           QLatin1Char('.') + QString::number(time.msec()).rightJustified(3, QLatin1Char('0'));
}

// Entry dayOfWeek() - 1 is a date's name, since QDate counts Monday as 1.
const QStringList &DayNames()
{
    static const QStringList names = {QStringLiteral("Δευτέρα"),   QStringLiteral("Τρίτη"),
                                      QStringLiteral("Τετάρτη"),   QStringLiteral("Πέμπτη"),
                                      QStringLiteral("Παρασκευή"), QStringLiteral("Σάββατο"),
                                      QStringLiteral("Κυριακή")};
    return names;
}

QString WeekdayName(int day, int length)
{
    if (day < 1 || day > 7)
        return QString();
    const QString &name = DayNames().at(day - 1);
    // left() returns the whole name when length is at least its size.
    return length == 0 ? name : name.left(length);
}

QString WeekdayNameOf(const db::Value &value)
{
    const std::optional<QDate> date = DateValue(value);
    return date ? DayNames().at(date->dayOfWeek() - 1) : QString();
}

QString MonthAbbrev(const db::Value &month)
{
    static const QStringList names = {
        QStringLiteral("Ιαν"),  QStringLiteral("Φεβ"), QStringLiteral("Μαρ"),
        QStringLiteral("Απρ"),  QStringLiteral("Μαι"), QStringLiteral("Ιουν"),
        QStringLiteral("Ιουλ"), QStringLiteral("Αυγ"), QStringLiteral("Σεπ"),
        QStringLiteral("Οκτ"),  QStringLiteral("Νοε"), QStringLiteral("Δεκ")};
    // Only integer and double values count: a text such as "3" gives "" rather than being parsed.
    if (month.type() != db::Value::Type::Integer && month.type() != db::Value::Type::Double)
        return QString();
    const double number = month.toDouble();
    // Whole numbers 1 to 12 only: 1.5 fails the floor test, 0 and 13 the range.
    if (number != std::floor(number) || number < 1 || number > 12)
        return QString();
    return names.at(int(number) - 1);
}

QString PadRight(const QString &text, int length, const QString &fill)
{
    const QChar c = FillChar(fill, length);
    // The trimmed text is followed by `length` fills and cut to `length`: "12345" in 3 gives
    // "123", "" in 4 with "*" gives "****".
    return (TrimBlanks(text) + QString(length, c)).left(length);
}

QString PadLeft(const QString &text, int length, const QString &fill)
{
    const QChar c = FillChar(fill, length);
    // Fills come first and the right end is kept: "12345" in 3 gives "345", "42" in 5 with "0"
    // gives "00042".
    return (QString(length, c) + TrimBlanks(text)).right(length);
}

QString PadLeftChecked(const QString &text, int length, const QString &fill)
{
    const QString trimmed = TrimBlanks(text);
    // Surrounding blanks don't count toward the size; a negative length is refused here too, with
    // this message.
    if (trimmed.size() > length)
        throw AppError::InvalidArgument(
            QStringLiteral("Η τιμή \"%1\" δεν χωρά σε πεδίο %2 θέσεων.").arg(trimmed).arg(length));
    return PadLeft(trimmed, length, fill);
}

QString ZeroPadDigits(const db::Value &value, int length)
{
    if (length < 0 || length > 40)
        throw AppError::OutOfRange();
    QString result(length, QLatin1Char('0'));
    const QString text = value.isNull() ? QString() : TrimBlanks(ValueText(value));
    int r = length - 1;
    // Walks text and result from their right ends in step: a digit is copied, any other character
    // leaves its "0" but uses a place, and the loop stops when either runs out, dropping earlier
    // characters.
    for (int t = int(text.size()) - 1; t >= 0 && r >= 0; --t, --r) {
        const QChar c = text[t];
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            result[r] = c;
    }
    return result;
}

QString FixedAmountText(double value, const QString &formatText, int length)
{
    if (!std::isfinite(value))
        throw AppError::Overflow();
    const regional::Symbols symbols = regional::Current();
    const QString written = regional::FormatNumber(value, formatText, symbols);
    QString digits = written;
    // A symbol that is empty or a single blank is left in the text.
    for (const QString &symbol :
         {QStringLiteral(","), QStringLiteral("."), symbols.decimalSymbol, symbols.thousandSymbol})
        if (!symbol.isEmpty() && symbol != QLatin1String(" "))
            digits.remove(symbol);
    // Checked after the separators are gone, so -12.5 written "-12,50" is seen as "-1250" and
    // refused.
    if (digits.startsWith(QLatin1Char('-')))
        throw AppError::InvalidArgument(
            QStringLiteral("Αρνητικό ποσό (%1) σε πεδίο αρχείου %2 θέσεων.")
                .arg(written)
                .arg(length));
    // The figures, not the written text, must fit: 1234567.89 gives nine figures, so 9 places pass
    // and 8 fail.
    if (digits.size() > length)
        throw AppError::InvalidArgument(
            QStringLiteral("Το ποσό %1 δεν χωρά σε πεδίο αρχείου %2 θέσεων.")
                .arg(written)
                .arg(length));
    // "123450" in 12 places gives "000000123450".
    return PadLeft(digits, length, QStringLiteral("0"));
}

QString JoinNonEmpty(const QString &separator, std::initializer_list<db::Value> values)
{
    QStringList parts;
    for (const db::Value &value : values) {
        // A null is skipped without being written; other values go through ValueText and lose only
        // blanks, so " " drops out.
        const QString text = value.isNull() ? QString() : TrimBlanks(ValueText(value));
        if (!text.isEmpty())
            parts.append(text);
    }
    return parts.join(separator);
}

QString WithoutLineBreaks(QString text)
{
    // A lone CR or LF stays.
    return text.remove(QStringLiteral("\r\n"));
}
