/*
 * Converts a field value, kept as one of several variant kinds, into whichever Qt or plain type is
 * asked for. Dates go to and from ISO text through IsoDateText and ParseIsoDate, which handle the
 * fixed "yyyy-mm-dd" layout directly and hand anything else to Qt's date formatter. A kind that
 * cannot give the asked type falls back to 0, empty text or an invalid date.
 */
#include "platform/db/value.h"

namespace db {

namespace {
const QString kDateFormat = QStringLiteral("yyyy-MM-dd");
const QString kDateTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// The number of the digits of `text` from `from` to before `to`, or -1 when one is not a digit.
int DigitsAt(const QString &text, int from, int to)
{
    // The caller must keep `to` within the text; ParseIsoDate only calls this after checking for
    // at least ten characters.
    int number = 0;
    for (int i = from; i < to; ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        // At most four digits are read, so the number cannot overflow; "2024-02-29" from 5 to 7
        // gives 2.
        number = number * 10 + (c - u'0');
    }
    return number;
}

// The stored form of a date, written without the general date formatter for the years it
// writes with four digits.
QString IsoDateText(const QDate &date)
{
    const int year = date.year();
    // Only years 1 to 9999 fit the four fixed digit places; any other year goes to the formatter.
    if (year < 1 || year > 9999)
        return date.toString(kDateFormat);
    // The -1 entries mark the two dash places, which keep the '-' the text was filled with. For
    // 2024-03-05 the parts are 2,0,2,4,-1,0,3,-1,0,5, giving "2024-03-05"; year 7 gives "0007".
    const int parts[] = {year / 1000,
                         year / 100 % 10,
                         year / 10 % 10,
                         year % 10,
                         -1,
                         date.month() / 10,
                         date.month() % 10,
                         -1,
                         date.day() / 10,
                         date.day() % 10};
    QString text(10, QLatin1Char('-'));
    for (int i = 0; i < 10; ++i) {
        if (parts[i] >= 0)
            text[i] = QLatin1Char(char('0' + parts[i]));
    }
    return text;
}

QDate ParseIsoDate(const QString &text)
{
    const QString t = text.trimmed();
    if (t.size() < 10)
        return QDate();
    // The stored form itself, without the general parser.
    if (t[4] == QLatin1Char('-') && t[7] == QLatin1Char('-')) {
        const int year = DigitsAt(t, 0, 4);
        const int month = DigitsAt(t, 5, 7);
        const int day = DigitsAt(t, 8, 10);
        // DigitsAt gives -1 for a non-digit, and a zero year is also refused here. An out-of-range
        // month or day still reaches QDate, which then makes an invalid date.
        if (year > 0 && month >= 0 && day >= 0)
            return QDate(year, month, day);
    }
    // Only the first ten characters are read, so a "yyyy-mm-dd hh:mm:ss" text gives its date and
    // drops the time.
    return QDate::fromString(t.left(10), kDateFormat);
}
} // namespace

Value::Value(const QDate &v)
{
    // An invalid date leaves the value null instead of storing it.
    if (v.isValid())
        data_ = DateBox{v};
}

Value::Value(const QDateTime &v)
{
    if (v.isValid())
        data_ = DateTimeBox{v};
}

Value::Type Value::type() const
{
    // The indexes follow the order of the alternatives in data_, with monostate at 0. Reordering
    // the variant means changing this switch.
    switch (data_.index()) {
    case 1:
        return Type::Integer;
    case 2:
        return Type::Double;
    case 3:
        return Type::Text;
    case 4:
        return Type::Date;
    case 5:
        return Type::DateTime;
    case 6:
        return Type::Boolean;
    case 7:
        return Type::Blob;
    default:
        return Type::Null;
    }
}

std::int64_t Value::toInt() const
{
    if (auto p = std::get_if<std::int64_t>(&data_))
        return *p;
    if (auto p = std::get_if<double>(&data_))
        return static_cast<std::int64_t>(*p);
    if (auto p = std::get_if<BoolBox>(&data_))
        return p->v ? kYes : kNo;
    if (auto p = std::get_if<QString>(&data_)) {
        bool ok = false;
        // An integer read comes first, so a large integer text keeps precision a double would
        // lose; only then is "2.9" read as a double and truncated to 2.
        const qlonglong v = p->trimmed().toLongLong(&ok);
        if (ok)
            return v;
        const double d = p->trimmed().toDouble(&ok);
        return ok ? static_cast<std::int64_t>(d) : 0;
    }
    return 0;
}

double Value::toDouble() const
{
    if (auto p = std::get_if<double>(&data_))
        return *p;
    if (auto p = std::get_if<std::int64_t>(&data_))
        return static_cast<double>(*p);
    if (auto p = std::get_if<BoolBox>(&data_))
        return p->v ? kYes : kNo;
    if (auto p = std::get_if<QString>(&data_)) {
        bool ok = false;
        const double d = p->trimmed().toDouble(&ok);
        return ok ? d : 0.0;
    }
    return 0.0;
}

QString Value::toString() const
{
    if (auto p = std::get_if<QString>(&data_))
        return *p;
    if (auto p = std::get_if<std::int64_t>(&data_))
        return QString::number(*p);
    if (auto p = std::get_if<double>(&data_))
        return QString::number(*p, 'g', 17);
    if (auto p = std::get_if<BoolBox>(&data_))
        return QString::number(p->v ? kYes : kNo);
    if (auto p = std::get_if<DateBox>(&data_))
        return IsoDateText(p->v);
    if (auto p = std::get_if<DateTimeBox>(&data_))
        return p->v.toString(kDateTimeFormat);
    return QString();
}

QDate Value::toDate() const
{
    if (auto p = std::get_if<DateBox>(&data_))
        return p->v;
    if (auto p = std::get_if<DateTimeBox>(&data_))
        return p->v.date();
    if (auto p = std::get_if<QString>(&data_))
        return ParseIsoDate(*p);
    return QDate();
}

QDateTime Value::toDateTime() const
{
    if (auto p = std::get_if<DateTimeBox>(&data_))
        return p->v;
    if (auto p = std::get_if<DateBox>(&data_))
        return QDateTime(p->v, QTime(0, 0));
    if (auto p = std::get_if<QString>(&data_)) {
        const QString t = p->trimmed();
        // A full date and time is tried first. Shorter text such as "2024-02-29" fails here and
        // becomes that date at midnight.
        QDateTime dt = QDateTime::fromString(t.left(19), kDateTimeFormat);
        if (dt.isValid())
            return dt;
        const QDate d = ParseIsoDate(t);
        return d.isValid() ? QDateTime(d, QTime(0, 0)) : QDateTime();
    }
    return QDateTime();
}

QByteArray Value::toBytes() const
{
    if (auto p = std::get_if<BlobBox>(&data_))
        return p->v;
    // A value that is not a blob gives the UTF-8 bytes of its text, so a null gives empty bytes.
    return toString().toUtf8();
}

bool Value::toBool() const
{
    if (auto p = std::get_if<BoolBox>(&data_))
        return p->v;
    if (auto p = std::get_if<QString>(&data_)) {
        const QString t = p->trimmed();
        if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return true;
        if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            return false;
    }
    // Number texts decide by their value: "-1" reads as -1.0 and is true, while "abc" reads as 0
    // and is false, as are dates.
    return toDouble() != 0.0;
}

QVariant Value::toVariant() const
{
    switch (type()) {
    case Type::Integer:
        // The explicit qlonglong makes the variant hold a 64-bit integer whatever size int has.
        return QVariant::fromValue<qlonglong>(toInt());
    case Type::Double:
        return toDouble();
    case Type::Text:
        return toString();
    case Type::Date:
        return toDate();
    case Type::DateTime:
        return toDateTime();
    case Type::Boolean:
        return toBool();
    case Type::Blob:
        return toBytes();
    case Type::Null:
        break;
    }
    return QVariant();
}

Value Value::fromVariant(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return Value();
    switch (v.typeId()) {
    case QMetaType::Bool:
        return Value(v.toBool());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::ULongLong:
        // All integer kinds become the one 64-bit integer alternative.
        return Value(static_cast<long long>(v.toLongLong()));
    case QMetaType::Double:
    case QMetaType::Float:
        return Value(v.toDouble());
    case QMetaType::QDate:
        return Value(v.toDate());
    case QMetaType::QDateTime:
        return Value(v.toDateTime());
    case QMetaType::QByteArray:
        return Value(v.toByteArray());
    default:
        // Every other kind, text included, is stored as the text QVariant gives for it.
        return Value(v.toString());
    }
}

} // namespace db
