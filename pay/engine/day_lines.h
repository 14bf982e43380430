#pragma once

#include "pay/engine/timetable.h"
#include "platform/db/database.h"

#include <QDate>
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

namespace pay {

// One calendar day of a contract, 26 texts. Column 0 holds the date as "dd/mm/yyyy" followed by
// the weekday name (or one blank); slot k (0..4) takes columns 2 + 4k to 5 + 4k: work type,
// hours, amount per hour, free text. Numbers are written with the decimal comma.
constexpr int kDayLineCells = 26;
using DayLine = std::array<QString, kDayLineCells>;
// The days of one period, one line per day; never more than one calendar month.
using DayLines = std::vector<DayLine>;

namespace line {
constexpr int Date = 0;
constexpr int TotalHours = 1;
constexpr int TypeOf(int slot)
{
    return 2 + 4 * slot;
}
constexpr int HoursOf(int slot)
{
    return 3 + 4 * slot;
}
constexpr int AmountOf(int slot)
{
    return 4 + 4 * slot;
}
constexpr int LiteralOf(int slot)
{
    return 5 + 4 * slot;
}
constexpr int Weekday = 22;
constexpr int Week = 23;
constexpr int PayHoursId = 24;
constexpr int ChangeByUser = 25;
} // namespace line

// A number as a day-line text (decimal comma, no grouping), and a day-line text as a number:
// "," and "." both read as the decimal point; an empty or unreadable text is 0.
QString DayLineNumberText(double value);
double DayLineNumber(const QString &text);
// The day of a line (its first ten characters); invalid when they hold no date.
QDate DayLineDate(const DayLine &dayLine);

// Builds one line per day from FromDate to ToDate, but never past the end of FromDate's month.
// WeekNo is the week of the first day on entry and of the last line on return; it turns over
// between 1 and 2 on every Monday after the first line. A day with a stored TeachersPayHours row
// takes that row; when no day of the period has one, every line takes the slots of its weekday
// from Week1 (or from Week2 when TwoWeeks is set and its week is not 1). LastLine is the index of
// the last line; a period without days (a missing date, or a start after the end) gives no lines
// and LastLine -1.
void BuildDayLines(db::Database &database, std::int64_t TeacherRelationId, const QDate &FromDate,
                   const QDate &ToDate, int &WeekNo, int &LastLine, bool TwoWeeks, DayLines &Lines,
                   const WeekTimetable &Week1, const WeekTimetable &Week2, bool DateOnly);

// The lines BuildDayLines gives when no day of the period is stored: every day from the
// timetable, whatever the contract's stored rows hold.
void BuildTimetableDayLines(const QDate &FromDate, const QDate &ToDate, int &WeekNo, int &LastLine,
                            bool TwoWeeks, DayLines &Lines, const WeekTimetable &Week1,
                            const WeekTimetable &Week2, bool DateOnly);

inline const QString kHoursPeriodTitle = QStringLiteral("Ενημέρωση Ωρών");
inline const QString kHoursPeriodMessage =
    QStringLiteral("Λανθασμένη Ημ/νία Ενημέρωσης! Παρακαλώ διορθώστε ...");

// The check of the period typed in the hours window. A refusal carries the message box to show
// (exclamation icon) and the date box to put the focus on.
struct HoursPeriodCheck {
    enum class Focus { None, StartDate, EndDate };
    bool accepted = true;
    Focus focus = Focus::None;
    QString title;
    QString message;
};

// Checks a period against the contract's dates and the one-month limit of the day lines. On
// acceptance a start before the contract's start (in the same month) moves onto it and an end
// after the contract's end moves onto that; on refusal both dates stay as given.
HoursPeriodCheck CheckHoursPeriod(db::Database &database, std::int64_t TeacherRelationId,
                                  QDate &PeriodStart, QDate &PeriodEnd);

} // namespace pay
