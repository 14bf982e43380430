#include "contracts/employees/contract_rules.h"

#include "common/money.h"
#include "pay/engine/timetable.h"
#include "platform/locale/regional.h"

#include <QUrl>
#include <algorithm>
#include <cmath>

namespace contracts {

namespace {

using namespace pay::week;

enum class SlotPart { None, Type, Hours, Amount, From, To, Literal };

SlotPart PartOf(int cell)
{
    if (cell < TypeOf(0) || cell > LiteralOf(pay::kWeekSlots - 1))
        return SlotPart::None;
    switch ((cell - TypeOf(0)) % 6) {
    case 0: return SlotPart::Type;
    case 1: return SlotPart::Hours;
    case 2: return SlotPart::Amount;
    case 3: return SlotPart::From;
    case 4: return SlotPart::To;
    default: return SlotPart::Literal;
    }
}

double Number(const QVariant &value)
{
    return TypedNumber(value).value_or(0);
}

QString PadLeft2(const QString &part)
{
    return part.trimmed().rightJustified(2, QLatin1Char('0')).right(2);
}

// What the mask "##:##" lets through: digits, with one colon between one or two of them on each
// side, or at most four without it. A sign or a fifth digit is never a time.
bool TimeShape(const QString &typed)
{
    const qsizetype colon = typed.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return typed.size() <= 4 && std::all_of(typed.begin(), typed.end(), [](QChar c) {
                   return c.isDigit() && c.unicode() < 0x80;
               });
    const QString hours = typed.left(colon).trimmed();
    const QString minutes = typed.mid(colon + 1).trimmed();
    return hours.size() <= 2 && minutes.size() <= 2 && TimeShape(hours) && TimeShape(minutes);
}

bool TimeFilled(const QVariant &value)
{
    return !value.toString().trimmed().isEmpty();
}

} // namespace

std::optional<double> TypedNumber(const QVariant &value)
{
    if (value.isNull())
        return std::nullopt;
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Float: return value.toDouble();
    default: break;
    }
    return regional::ParseNumber(value.toString());
}

bool WeekCellRule(QVariantList &row, int cell, QVariant &value, const WorkTypeLookup &types,
                  bool hourly, const QVariant &firstItemAmount)
{
    bool beep = false;
    const int slot = (cell - TypeOf(0)) / 6;
    switch (PartOf(cell)) {
    case SlotPart::Type: {
        const double id = Number(value);
        if (id == 0) {
            value = QString();
            row[HoursOf(slot)] = 0.0;
            row[AmountOf(slot)] = 0.0;
            beep = true;
            break;
        }
        // A slot that has hours or an amount keeps them.
        if (Number(row[HoursOf(slot)]) != 0 || Number(row[AmountOf(slot)]) != 0)
            break;
        const WorkTypeFacts type = types(std::int64_t(id));
        if (!type.exists) {
            value = QString();
            row[HoursOf(slot)] = 0.0;
            row[AmountOf(slot)] = 0.0;
            beep = true;
        } else if (type.kind == QStringLiteral("ΜΕ") || type.kind == QStringLiteral("ΑΝ")) {
            row[HoursOf(slot)] = 0.0;
            row[AmountOf(slot)] = 0.0;
        } else if (type.amount != 0) {
            row[AmountOf(slot)] = type.amount;
        } else if (hourly) {
            row[AmountOf(slot)] = firstItemAmount;
        } else {
            row[AmountOf(slot)] = 0.0;
        }
        break;
    }
    case SlotPart::Hours:
    case SlotPart::Amount: {
        const std::optional<double> number = TypedNumber(value);
        if (!number || *number < 0) {
            value = 0.0;
            beep = true;
        } else if (Number(row[TypeOf(slot)]) == 0) {
            value = 0.0;
            beep = true;
        } else {
            value = *number;
        }
        break;
    }
    case SlotPart::From:
    case SlotPart::To: {
        const QString typed = value.toString().trimmed();
        if (typed.isEmpty())
            break;
        // "09:30" and "9:30" split at the colon; four digits "0930" by their halves.
        const qsizetype colon = typed.indexOf(QLatin1Char(':'));
        const QString hourPart = colon >= 0 ? typed.left(colon) : typed.left(2);
        const QString minutePart = colon >= 0 ? typed.mid(colon + 1) : typed.right(2);
        const QString hours = PadLeft2(hourPart);
        const QString minutes = PadLeft2(minutePart);
        bool hoursOk = false;
        bool minutesOk = false;
        const int h = hours.toInt(&hoursOk);
        const int m = minutes.toInt(&minutesOk);
        if (!TimeShape(typed) || !hoursOk || !minutesOk || h > 23 || m > 59 || h < 0 || m < 0) {
            value = QString();
            beep = true;
            break;
        }
        value = hours + minutes;
        const double time = (hours + minutes).toDouble();
        if (PartOf(cell) == SlotPart::From) {
            const double end = Number(row[ToOf(slot)]);
            if (time > 0 && end > 0 && time > end) {
                value = QString();
                beep = true;
            }
        } else {
            const double start = Number(row[FromOf(slot)]);
            if (time > 0 && start > 0 && time < start) {
                value = QString();
                beep = true;
            }
        }
        break;
    }
    case SlotPart::Literal:
    case SlotPart::None: break;
    }
    if (cell >= 0 && cell < row.size())
        row[cell] = value;
    row[SumHours] = DaySum(row);
    return beep;
}

double DaySum(const QVariantList &row)
{
    double sum = 0;
    for (int slot = 0; slot < pay::kWeekSlots; ++slot)
        sum += ToDouble(db::Value::fromVariant(row.value(HoursOf(slot))));
    return sum;
}

bool IncompleteDay(const QVariantList &row, const WorkTypeLookup &types)
{
    const double first = Number(row.value(TypeOf(0)));
    if (first <= 0)
        return true;
    QString kind = types(std::int64_t(first)).kind;
    if (kind != QStringLiteral("ΤΗΛ") && kind != QStringLiteral("ΜΕ") &&
        kind != QStringLiteral("ΑΝ"))
        kind = QStringLiteral("ΕΡΓ");
    const bool from = TimeFilled(row.value(FromOf(0)));
    const bool to = TimeFilled(row.value(ToOf(0)));
    if ((kind == QStringLiteral("ΕΡΓ") || kind == QStringLiteral("ΤΗΛ")) && (!from || !to))
        return true;
    if ((kind == QStringLiteral("ΑΝ") || kind == QStringLiteral("ΜΕ")) && (from || to))
        return true;
    for (int slot = 1; slot < pay::kWeekSlots; ++slot) {
        const bool typed = Number(row.value(TypeOf(slot))) > 0;
        const bool slotFrom = TimeFilled(row.value(FromOf(slot)));
        const bool slotTo = TimeFilled(row.value(ToOf(slot)));
        if ((!typed && (slotFrom || slotTo)) || (typed && (!slotFrom || !slotTo)))
            return true;
    }
    return false;
}

FigureVerdict SchoolFigureRule(int cell, const QVariant &value)
{
    const std::optional<double> number = TypedNumber(value);
    if (!number || *number < 0)
        return FigureVerdict::Zero;
    const double limit = cell <= 5 ? 250 : 30;
    return *number > limit ? FigureVerdict::Restore : FigureVerdict::Take;
}

std::optional<QString> WholeNumberText(const QString &text)
{
    const std::optional<double> number = regional::ParseNumber(text);
    if (!number)
        return std::nullopt;
    // A half goes to the even neighbour.
    return QString::number(qint64(std::nearbyint(*number)));
}

bool IsWebAddress(const QString &address)
{
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() &&
           (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

QString EarningsText(int payWay, double weekHours, double hourAmount)
{
    if (payWay != 1 && payWay != 2)
        return QString();
    const double factor = payWay == 2 ? 4.33 : 4.166;
    return QStringLiteral(" -> ") +
           regional::PlainNumberText(
               ComputeDouble(factor * (hourAmount * weekHours), QStringLiteral("+"), 0.0));
}

} // namespace contracts
