#pragma once

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

// The absence period of a pay and the leave days chosen inside it.
namespace paywindow {

// Where the clerk corrects a refused period.
enum class LeaveFocus { None, ForYear, StartDate };

struct LeaveCheck {
    bool ok = true;
    QString text;
    LeaveFocus focus = LeaveFocus::None;
};

// Whether the period (for term 35 the year it concerns) of a pay of `payTermId` may be saved.
LeaveCheck CheckLeavePeriod(int payTermId, const std::optional<QDate> &start,
                            const std::optional<QDate> &end, int forYear, int workYear);

// A day of the leave list: "dd/MM/yyyy", a tab and the first two letters of its weekday.
QString LeaveDayEntry(const QDate &day);

// The date of a chosen leave day as the pay state holds it: a list entry's first ten characters
// in the short date form, or a stored day in ISO form.
std::optional<QDate> LeaveDayDate(const QString &text);

// The dates of the chosen days as the pay state holds them (element 0 holds nothing).
std::vector<QDate> ChosenLeaveDays(const std::vector<QString> &chosen);

// The days of `days` outside the period `from` to `to`, in date order, each once.
std::vector<QDate> DaysOutside(std::vector<QDate> days, const QDate &from, const QDate &to);

// That the leave days `outside` lie outside the period `from` to `to`.
QString DaysOutsideText(const std::vector<QDate> &outside, const QDate &from, const QDate &to);

} // namespace paywindow
