#include "pay/engine/day_lines.h"

#include "common/texts.h"
#include "platform/locale/regional.h"

#include <algorithm>
#include <cmath>

#include <QHash>
#include <QStringList>

namespace pay {

namespace {

const QString kLineDateFormat = QStringLiteral("dd/MM/yyyy");

// A stored or timetable value as a day-line text.
QString CellText(const db::Value &value)
{
    switch (value.type()) {
    case db::Value::Type::Null:
        return QString();
    case db::Value::Type::Integer:
    case db::Value::Type::Double:
    case db::Value::Type::Boolean:
        return DayLineNumberText(value.toDouble());
    default:
        return value.toString();
    }
}

// A work type: an empty slot (null) reads as 0, the "no type" value the writers store.
QString TypeText(const db::Value &value)
{
    return value.isNull() ? QStringLiteral("0") : CellText(value);
}

// The stored columns a day line takes: the date, the row id, the user's mark, then slot by slot
// work type, hours, amount and free text.
QString StoredColumns()
{
    QStringList columns = {QStringLiteral("PayDate"), QStringLiteral("PayHoursId"),
                           QStringLiteral("PayChangeByUser")};
    for (int slot = 0; slot < kWeekSlots; ++slot) {
        const QString n = QString::number(slot);
        columns << QStringLiteral("PayTypeId") + n << QStringLiteral("PayHours") + n
                << QStringLiteral("PayAmnt") + n << QStringLiteral("PayHoursLiteral") + n;
    }
    return columns.join(QLatin1Char(','));
}

// Loads the stored rows of the period into `rows`; gives the position of each day's first row.
QHash<QDate, int> StoredRowPositions(db::Database &database, std::int64_t relationId,
                                     const QDate &from, const QDate &to, db::Recordset &rows)
{
    // The stored date text begins with yyyy-mm-dd, which sorts by day: the range on the whole
    // text finds the period through the contract's date index, the day test keeps its meaning.
    static const QString select =
        QStringLiteral("SELECT %1 FROM TeachersPayHours WHERE TeacherRelationId = ? AND "
                       "PayDate >= ? AND PayDate < ? AND substr(PayDate, 1, 10) BETWEEN ? AND ? "
                       "ORDER BY PayDate, PayHoursId")
            .arg(StoredColumns());
    rows = database.Query(select, {db::Value(static_cast<long long>(relationId)), db::Value(from),
                                   db::Value(to.addDays(1)), db::Value(from), db::Value(to)});
    QHash<QDate, int> positions;
    for (int i = 0; !rows.Eof(); ++i, rows.MoveNext()) {
        const QDate day = rows.Field(0).toDate();
        if (day.isValid() && !positions.contains(day))
            positions.insert(day, i);
    }
    return positions;
}

// A day as dd/MM/yyyy, written digit by digit: the general date writer costs a locale look-up a
// day.
QString LineDateText(const QDate &day)
{
    const int year = day.year();
    if (year < 1 || year > 9999)
        return day.toString(kLineDateFormat);
    const auto digit = [](int n) { return QChar(u'0' + n % 10); };
    const QChar text[] = {
        digit(day.day() / 10), digit(day.day()), QLatin1Char('/'),   digit(day.month() / 10),
        digit(day.month()),    QLatin1Char('/'), digit(year / 1000), digit(year / 100),
        digit(year / 10),      digit(year)};
    return QString(text, 10);
}

void FillFromStoredRow(const db::Recordset &row, DayLine &dayLine)
{
    double total = 0;
    for (int slot = 0; slot < kWeekSlots; ++slot) {
        const int first = 3 + 4 * slot;
        const db::Value hours = row.Field(first + 1);
        dayLine[line::TypeOf(slot)] = TypeText(row.Field(first));
        dayLine[line::HoursOf(slot)] = CellText(hours);
        dayLine[line::AmountOf(slot)] = CellText(row.Field(first + 2));
        dayLine[line::LiteralOf(slot)] = CellText(row.Field(first + 3));
        total += hours.toDouble(); // hours, not money
    }
    dayLine[line::TotalHours] = DayLineNumberText(total);
    dayLine[line::PayHoursId] = CellText(row.Field(1));
    dayLine[line::ChangeByUser] = CellText(row.Field(2));
}

void FillFromTimetable(const WeekDayRow &day, DayLine &dayLine)
{
    dayLine[line::TotalHours] = CellText(day[week::SumHours]);
    for (int slot = 0; slot < kWeekSlots; ++slot) {
        dayLine[line::TypeOf(slot)] = TypeText(day[week::TypeOf(slot)]);
        dayLine[line::HoursOf(slot)] = CellText(day[week::HoursOf(slot)]);
        dayLine[line::AmountOf(slot)] = CellText(day[week::AmountOf(slot)]);
    }
}

} // namespace

QString DayLineNumberText(double value)
{
    // Whole numbers, most of a timetable's, have the same text without the general writer.
    constexpr double kWholeDigits = 1e15;
    if (value == std::trunc(value) && std::fabs(value) < kWholeDigits)
        return QString::number(static_cast<long long>(value));
    static const regional::Symbols greek = regional::Greek();
    return regional::PlainNumberText(value, greek);
}

double DayLineNumber(const QString &text)
{
    // Whole numbers of a few digits, most of the lines' texts, read without a copy.
    constexpr int kPlainDigits = 15;
    if (!text.isEmpty() && text.size() <= kPlainDigits) {
        const bool negative = text[0] == QLatin1Char('-');
        long long whole = 0;
        bool plain = text.size() > (negative ? 1 : 0);
        for (qsizetype i = negative ? 1 : 0; plain && i < text.size(); ++i) {
            const char16_t c = text[i].unicode();
            plain = c >= u'0' && c <= u'9';
            whole = whole * 10 + (c - u'0');
        }
        if (plain)
            return negative ? -double(whole) : double(whole);
    }
    QString t = text.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = t.toDouble(&ok);
    return ok ? value : 0.0;
}

QDate DayLineDate(const DayLine &dayLine)
{
    // The form the lines are written in, without the general parser.
    const QString &text = dayLine[line::Date];
    const auto digits = [&text](int from, int to) {
        int number = 0;
        for (int i = from; i < to; ++i) {
            const char16_t c = text[i].unicode();
            if (c < u'0' || c > u'9')
                return -1;
            number = number * 10 + (c - u'0');
        }
        return number;
    };
    if (text.size() >= 10 && text[2] == QLatin1Char('/') && text[5] == QLatin1Char('/')) {
        const int day = digits(0, 2);
        const int month = digits(3, 5);
        const int year = digits(6, 10);
        if (year > 0 && month >= 0 && day >= 0)
            return QDate(year, month, day);
    }
    return QDate::fromString(text.left(10), kLineDateFormat);
}

namespace {

// One line per day of the period, without slots: date, weekday, week and no stored row.
void AddPeriodDays(const QDate &fromDate, const QDate &lastDay, int &weekNo, bool dateOnly,
                   DayLines &lines)
{
    for (QDate day = fromDate; day <= lastDay; day = day.addDays(1)) {
        const int i = int(lines.size());
        DayLine &dayLine = lines.emplace_back();
        const int weekday = day.dayOfWeek(); // 1 Monday .. 7 Sunday
        dayLine[line::Weekday] = QString::number(weekday);
        dayLine[line::Date] =
            LineDateText(day) + (dateOnly ? QStringLiteral(" ") : ::DayNames().at(weekday - 1));
        if (weekday == 1 && i > 0) {
            ++weekNo;
            if (weekNo == 3)
                weekNo = 1;
        }
        dayLine[line::Week] = QString::number(weekNo);
        dayLine[line::PayHoursId] = QStringLiteral("0");
    }
}

void FillFromWeeks(bool twoWeeks, const WeekTimetable &week1, const WeekTimetable &week2,
                   DayLines &lines)
{
    for (DayLine &dayLine : lines) {
        const bool secondWeek = twoWeeks && dayLine[line::Week] != QLatin1String("1");
        const WeekTimetable &week = secondWeek ? week2 : week1;
        FillFromTimetable(week[dayLine[line::Weekday].toInt() - 1], dayLine);
    }
}

// The last day of the lines: ToDate, but never past the end of FromDate's month; invalid for a
// period without days.
QDate LastLineDay(const QDate &fromDate, const QDate &toDate)
{
    if (!fromDate.isValid() || !toDate.isValid() || fromDate > toDate)
        return {};
    return std::min(toDate, QDate(fromDate.year(), fromDate.month(), fromDate.daysInMonth()));
}

} // namespace

void BuildDayLines(db::Database &database, std::int64_t TeacherRelationId, const QDate &FromDate,
                   const QDate &ToDate, int &WeekNo, int &LastLine, bool TwoWeeks, DayLines &Lines,
                   const WeekTimetable &Week1, const WeekTimetable &Week2, bool DateOnly)
{
    Lines.clear();
    LastLine = -1;
    const QDate lastDay = LastLineDay(FromDate, ToDate);
    if (!lastDay.isValid())
        return;

    db::Recordset stored;
    const QHash<QDate, int> storedRows =
        StoredRowPositions(database, TeacherRelationId, FromDate, lastDay, stored);

    AddPeriodDays(FromDate, lastDay, WeekNo, DateOnly, Lines);
    LastLine = int(Lines.size()) - 1;

    // One stored day is enough: the timetable then fills no day of the period.
    if (storedRows.isEmpty()) {
        FillFromWeeks(TwoWeeks, Week1, Week2, Lines);
        return;
    }
    QDate day = FromDate;
    for (DayLine &dayLine : Lines) {
        if (const auto it = storedRows.constFind(day); it != storedRows.constEnd()) {
            stored.Move(it.value());
            FillFromStoredRow(stored, dayLine);
        }
        day = day.addDays(1);
    }
}

void BuildTimetableDayLines(const QDate &FromDate, const QDate &ToDate, int &WeekNo, int &LastLine,
                            bool TwoWeeks, DayLines &Lines, const WeekTimetable &Week1,
                            const WeekTimetable &Week2, bool DateOnly)
{
    Lines.clear();
    LastLine = -1;
    const QDate lastDay = LastLineDay(FromDate, ToDate);
    if (!lastDay.isValid())
        return;
    AddPeriodDays(FromDate, lastDay, WeekNo, DateOnly, Lines);
    LastLine = int(Lines.size()) - 1;
    FillFromWeeks(TwoWeeks, Week1, Week2, Lines);
}

HoursPeriodCheck CheckHoursPeriod(db::Database &database, std::int64_t TeacherRelationId,
                                  QDate &PeriodStart, QDate &PeriodEnd)
{
    using Focus = HoursPeriodCheck::Focus;
    const auto refuse = [](Focus focus) {
        return HoursPeriodCheck{false, focus, kHoursPeriodTitle, kHoursPeriodMessage};
    };

    QDate contractStart, contractEnd;
    db::Recordset contract = database.Query(
        QStringLiteral("SELECT StartDate, EndDate FROM TeachersRelations WHERE Id = ?"),
        {db::Value(static_cast<long long>(TeacherRelationId))});
    if (!contract.Eof()) {
        contractStart = contract.Field(QStringLiteral("StartDate")).toDate();
        contractEnd = contract.Field(QStringLiteral("EndDate")).toDate();
    }

    QDate start = PeriodStart;
    QDate end = PeriodEnd;
    if (!start.isValid())
        return refuse(Focus::StartDate);
    if (contractStart.isValid() && start < contractStart) {
        const bool sameMonth =
            start.year() == contractStart.year() && start.month() == contractStart.month();
        if (!sameMonth)
            return refuse(Focus::StartDate);
        start = contractStart;
    }
    if (contractEnd.isValid() && start > contractEnd)
        return refuse(Focus::StartDate);
    if (!end.isValid())
        return refuse(Focus::EndDate);
    if (start > end)
        return refuse(Focus::StartDate);
    if (start.year() != end.year() || start.month() != end.month())
        return refuse(Focus::StartDate);
    if (contractEnd.isValid() && end > contractEnd)
        end = contractEnd;

    PeriodStart = start;
    PeriodEnd = end;
    return {};
}

} // namespace pay
