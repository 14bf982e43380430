/*
 * Turns cache values and fixed texts into the strings a report prints. DateText walks a date mask,
 * replacing each run of d, m or y with the date part, padded or not by the run's length. ValueText
 * chooses number, date or text printing from the column type. FixedText puts the engine fields
 * into a fixed text and reports whether the last-page placeholder remains for the painter.
 */
#include "platform/report/cell_text.h"

namespace report {

namespace {

// Width is a minimum that zero-fills and never truncates: (5, 2) gives "05", (12345, 4) gives
// "12345".
QString Padded(int value, int width)
{
    return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
}

bool HasDigitPlaceholder(const QString &format)
{
    return format.contains(QLatin1Char('0')) || format.contains(QLatin1Char('#'));
}

} // namespace

QString DateText(const QDate &date, const QString &mask, const regional::Symbols &symbols)
{
    if (!date.isValid())
        return {};
    QString out;
    // The mask is matched lower-cased, so "DD" works like "dd". Copied characters are taken from
    // the original mask, so they keep their case.
    const QString m = mask.toLower();
    int i = 0;
    const auto run = [&](QChar c) {
        int n = 0;
        while (i + n < m.size() && m[i + n] == c)
            ++n;
        return n;
    };
    while (i < m.size()) {
        const QChar c = m[i];
        if (c == QLatin1Char('d')) {
            const int n = run(c);
            // One "d" prints the day unpadded (5 gives "5"); two or more give two digits ("ddd"
            // gives "05").
            out += n >= 2 ? Padded(date.day(), 2) : QString::number(date.day());
            i += n;
        } else if (c == QLatin1Char('m')) {
            const int n = run(c);
            out += n >= 2 ? Padded(date.month(), 2) : QString::number(date.month());
            i += n;
        } else if (c == QLatin1Char('y')) {
            const int n = run(c);
            // Runs of one to three y give the year's last two digits (2024 gives "24"); four or
            // more give the full year once.
            out += n >= 4 ? Padded(date.year(), 4) : Padded(date.year() % 100, 2);
            i += n;
        } else {
            out += c == QLatin1Char('/') ? symbols.dateSymbol : QString(mask[i]);
            ++i;
        }
    }
    return out;
}

QString ValueText(const db::Value &value, ColumnType type, const QString &format,
                  const regional::Symbols &symbols)
{
    if (value.isNull())
        return {};
    switch (type) {
    case ColumnType::Long:
    case ColumnType::Integer:
    case ColumnType::Double:
        // A mask holding 0 or # always formats through it. Without one, Long and Integer print as
        // whole numbers and Double in its regional plain form.
        if (HasDigitPlaceholder(format))
            return regional::FormatNumber(value.toDouble(), format, symbols);
        if (type != ColumnType::Double)
            return QString::number(value.toInt());
        return regional::PlainNumberText(value.toDouble(), symbols);
    case ColumnType::Date:
        return DateText(value.toDate(), format.isEmpty() ? QStringLiteral("dd/mm/yyyy") : format,
                        symbols);
    default:
        // A number kept in a text column prints through the column's amount mask.
        if (HasDigitPlaceholder(format)) {
            bool isNumber = false;
            const double number = value.toString().trimmed().toDouble(&isNumber);
            if (isNumber)
                return regional::FormatNumber(number, format, symbols);
        }
        return value.toString();
    }
}

QString FixedText(const QString &text, const FieldTexts &fields, bool *lastPageNo)
{
    *lastPageNo = false;
    // Without '[' no field can be present, so the text returns unchanged with lastPageNo false.
    if (!text.contains(QLatin1Char('[')))
        return text;
    QString out = text;
    out.replace(QStringLiteral("[date]"), fields.date, Qt::CaseInsensitive);
    out.replace(QStringLiteral("[PageNo]"), fields.pageNo, Qt::CaseInsensitive);
    if (out.contains(kLastPageNoField, Qt::CaseInsensitive)) {
        if (fields.pageNumbers) {
            // Replacing the field with itself rewrites any casing, such as "[lpageno]", as the
            // exact kLastPageNoField text the painter looks for.
            out.replace(kLastPageNoField, kLastPageNoField, Qt::CaseInsensitive);
            *lastPageNo = true;
        } else {
            // With page numbers off, the placeholder is removed.
            out.replace(kLastPageNoField, QString(), Qt::CaseInsensitive);
        }
    }
    return out;
}

} // namespace report
