/*
 * Reads a db::Value by its type as a number, a date or a text, handing texts to the regional
 * parsers and numbers and dates to the regional writers. TrimBlanks is the blank-only trim the
 * other helpers share, and RebuiltNumberText normalises a typed number's text.
 */
#include "common/values.h"

#include "platform/locale/regional.h"

QString TrimBlanks(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    // Only U+0020 is removed; an all-blank text gives an empty one.
    while (begin < end && text[begin] == QLatin1Char(' '))
        ++begin;
    while (end > begin && text[end - 1] == QLatin1Char(' '))
        --end;
    return text.mid(begin, end - begin);
}

std::optional<double> NumericValue(const db::Value &value)
{
    switch (value.type()) {
    case db::Value::Type::Integer:
    case db::Value::Type::Double:
        return value.toDouble();
    case db::Value::Type::Boolean:
        // true is -1, false 0.
        return value.toBool() ? -1.0 : 0.0;
    case db::Value::Type::Text:
        return regional::ParseNumber(value.toString());
    default:
        return std::nullopt;
    }
}

bool IsNumeric(const db::Value &value)
{
    return NumericValue(value).has_value();
}

std::optional<QDate> DateValue(const db::Value &value)
{
    switch (value.type()) {
    case db::Value::Type::Date:
    case db::Value::Type::DateTime: {
        const QDate date = value.toDate();
        // An invalid stored date counts as no date; a date-time keeps only its date.
        return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
    }
    case db::Value::Type::Text:
        return regional::ParseDate(value.toString());
    default:
        return std::nullopt;
    }
}

bool IsDate(const db::Value &value)
{
    return DateValue(value).has_value();
}

QString ValueText(const db::Value &value)
{
    switch (value.type()) {
    case db::Value::Type::Null:
        return QString();
    case db::Value::Type::Integer:
        return QString::number(value.toInt());
    case db::Value::Type::Double:
        return regional::PlainNumberText(value.toDouble());
    case db::Value::Type::Boolean:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case db::Value::Type::Date:
        return regional::ShortDateText(value.toDate());
    case db::Value::Type::DateTime: {
        const QDateTime moment = value.toDateTime();
        const QString date = regional::ShortDateText(moment.date());
        const QTime time = moment.time();
        // A date-time at exactly midnight prints like a plain date.
        if (time == QTime(0, 0))
            return date;
        const QString separator = regional::Current().timeSymbol;
        const auto two = [](int n) {
            return QString::number(n).rightJustified(2, QLatin1Char('0'));
        };
        return date + QLatin1Char(' ') + two(time.hour()) + separator + two(time.minute()) +
               separator + two(time.second());
    }
    default:
        return value.toString();
    }
}

QString RebuiltNumberText(const QString &text, bool keepMinus)
{
    const QString decimal = regional::Current().decimalSymbol;
    QString out;
    for (const QChar c : TrimBlanks(text)) {
        // Each comma, dot or first character of a non-blank decimal symbol becomes ".", so
        // "1.234,5" gives "1.234.5"; an inner blank becomes "0" and any other character is
        // dropped.
        if (c == QLatin1Char(',') || c == QLatin1Char('.') ||
            (!decimal.isEmpty() && decimal[0] != QLatin1Char(' ') && c == decimal[0]))
            out += QLatin1Char('.');
        else if (c == QLatin1Char(' '))
            out += QLatin1Char('0');
        else if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
                 (keepMinus && c == QLatin1Char('-')))
            out += c;
    }
    // Only one trailing "." goes: "12," gives "12".
    if (out.endsWith(QLatin1Char('.')))
        out.chop(1);
    return out;
}
