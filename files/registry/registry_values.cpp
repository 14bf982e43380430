/*
 * Turns stored column values into the texts carried by the labour-registry XML elements. Each
 * function reads one db::Value on its own and maps Null to a fixed text, either "" or "0". Dates
 * and numbers go through the regional parser and formatter, and no state is shared between calls.
 */
#include "files/registry/registry_values.h"

#include "files/common/xml_text.h"
#include "platform/locale/regional.h"

#include <QDate>
#include <QRegularExpression>
#include <cmath>
#include <optional>

namespace registry {

namespace {

// Typed dates are used as they are. Any other value is parsed as regional date text, and text that
// does not parse gives an invalid date.
QDate DateOf(const db::Value &value)
{
    if (value.isNull())
        return {};
    if (value.type() == db::Value::Type::Date || value.type() == db::Value::Type::DateTime)
        return value.toDate();
    const auto parsed = regional::ParseDate(value.toString().trimmed());
    return parsed ? *parsed : QDate();
}

bool IsNumber(const QString &text)
{
    return regional::ParseNumber(text).has_value();
}

// The number a text begins with, blanks skipped, up to the first character that cannot go on.
double LeadingNumber(const QString &text)
{
    QString digits;
    bool point = false;
    int i = 0;
    // Leading blanks and one sign are taken, then digits and at most one '.', with blanks between
    // digits skipped. So " 1 200.5kg" reads 1200.5, "1.2.3" reads 1.2 and "0,5" reads 0.
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    if (i < text.size() && (text.at(i) == u'-' || text.at(i) == u'+'))
        digits += text.at(i++);
    for (; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isSpace())
            continue;
        if (c >= u'0' && c <= u'9')
            digits += c;
        else if (c == u'.' && !point) {
            point = true;
            digits += c;
        } else
            break;
    }
    bool ok = false;
    const double number = digits.toDouble(&ok);
    return ok ? number : 0.0;
}

} // namespace

QString RegistryText(const db::Value &value)
{
    return value.isNull() ? QString() : value.toString().trimmed();
}

QString RegistryDateText(const db::Value &value)
{
    const QDate date = DateOf(value);
    if (!date.isValid())
        return {};
    const QString symbol = regional::Current().dateSymbol;
    return date.toString(QStringLiteral("dd")) + symbol + date.toString(QStringLiteral("MM")) +
           symbol + date.toString(QStringLiteral("yyyy"));
}

QString RegistrySexCode(const db::Value &sex)
{
    // The comparison is exact and untrimmed, so a value with a blank around it gives "0".
    return !sex.isNull() && sex.toString() == QStringLiteral("Γυναίκα") ? QStringLiteral("1")
                                                                        : QStringLiteral("0");
}

QString RegistryMaritalCode(const db::Value &familyStatus)
{
    if (familyStatus.isNull())
        return {};
    static const QStringList kStatuses = {QStringLiteral("Άγαμος/η"), QStringLiteral("Έγγαμος/η"),
                                          QStringLiteral("Διαζευγμένος/η"),
                                          QStringLiteral("Χήρος/α")};
    // The code is the position in kStatuses, so reordering the list changes the codes written.
    const qsizetype index = kStatuses.indexOf(familyStatus.toString());
    return index < 0 ? QString() : QString::number(index);
}

QString RegistryInsuranceNumber(const db::Value &value)
{
    if (value.isNull())
        return QStringLiteral("0");
    const QString text = value.toString();
    if (text.trimmed().isEmpty() || !IsNumber(text))
        return QStringLiteral("0");
    return text;
}

QString RegistryNumericText(const db::Value &value)
{
    const QString text = RegistryText(value);
    return IsNumber(text) ? text : QString();
}

QString RegistryNonZeroText(const db::Value &value)
{
    const QString text = RegistryText(value);
    return LeadingNumber(text) == 0.0 ? QString() : text;
}

QString RegistryIdTypeCode(const db::Value &idCardType)
{
    const QString text = RegistryText(idCardType);
    // A dash at the very start gives "" through left(0).
    const qsizetype dash = text.indexOf(u'-');
    if (text.isEmpty() || dash < 0)
        return text;
    // "ΔAT - ΔΕΛΤΙΟ ..." keeps what stands before the blank in front of the dash.
    return text.left(std::max<qsizetype>(dash - 1, 0));
}

QString RegistryChildBookText(const db::Value &value)
{
    return value.isNull() ? QString() : filetools::CutXmlText(value.toString(), 20).trimmed();
}

QString RegistryChildrenText(const db::Value &value)
{
    return value.isNull() ? QStringLiteral("0") : QString::number(value.toInt());
}

QString RegistryBranchText(const db::Value &branch)
{
    return branch.isNull() ? QStringLiteral("0") : RegistryText(branch);
}

QString RegistryPrevServiceText(const db::Value &value)
{
    if (value.isNull())
        return QStringLiteral("0");
    std::optional<double> number;
    if (value.type() == db::Value::Type::Integer || value.type() == db::Value::Type::Double)
        number = value.toDouble();
    else
        number = regional::ParseNumber(value.toString());
    if (!number)
        return QStringLiteral("0");
    // Half to the even neighbour: 2,5 gives 2 and 3,5 gives 4.
    const double whole = std::nearbyint(*number);
    return QString::number(static_cast<long long>(whole));
}

QString RegistryFieldText(const db::Value &value)
{
    if (value.isNull())
        return {};
    if (value.type() == db::Value::Type::Integer || value.type() == db::Value::Type::Double)
        return regional::PlainNumberText(value.toDouble());
    return value.toString();
}

bool RegistryTrue(const db::Value &value)
{
    return !value.isNull() && value.toBool();
}

QString RegistryFlag(const db::Value &value)
{
    return RegistryTrue(value) ? QStringLiteral("1") : QStringLiteral("0");
}

QString RegistryTimeText(const QString &stored)
{
    const QString text = stored.trimmed();
    if (text.isEmpty())
        return {};
    static const QRegularExpression kClock(QStringLiteral("^\\d\\d:\\d\\d$"));
    if (kClock.match(text).hasMatch())
        return text;
    // Up to four digits are read as hhmm, so "7" gives 00:07 and "1545" gives 15:45. The parts are
    // not range-checked: "2399" gives 23:99. Longer text, or text with other characters such as
    // "8:30", is returned trimmed.
    bool digits = text.size() <= 4;
    for (const QChar c : text)
        digits = digits && c >= u'0' && c <= u'9';
    if (!digits)
        return text;
    const int number = text.toInt();
    return QStringLiteral("%1:%2")
        .arg(number / 100, 2, 10, QLatin1Char('0'))
        .arg(number % 100, 2, 10, QLatin1Char('0'));
}

QString RegistryNumber1(double value)
{
    return regional::FormatNumber(value, u"#0.0");
}

QString RegistryNumber2(double value)
{
    return regional::FormatNumber(value, u"#0.00");
}

} // namespace registry
