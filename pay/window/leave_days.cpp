/*
 * Checks an absence period against the pay term and converts chosen leave days between their list
 * text and dates. CheckLeavePeriod returns a default LeaveCheck (accepted) or, through Refuse, the
 * message and the field to focus. Chosen days are held as strings after an empty element 0.
 * LeaveDayDate reads them in the regional short form or ISO, ChosenLeaveDays collects them,
 * DaysOutside keeps those outside the period, and DaysOutsideText words the warning.
 */
#include "pay/window/leave_days.h"

#include "common/texts.h"
#include "pay/engine/pay_terms.h"
#include "platform/locale/regional.h"

#include <QStringList>
#include <algorithm>

namespace paywindow {

using namespace pay::terms;

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// The mus of "Ηµ/νία", "συµπληρώνεται" and "ηµέρα" are micro signs, as the clerks know the text.
QString Hint()
{
    return QStringLiteral("Σε περίπτωση που η περίοδος συνεχίζεται και σε επόμενο μήνα, τότε στο "
                          "πεδίο (Έως Η\u00B5/νία) συ\u00B5πληρώνεται η τελευταία η\u00B5έρα του "
                          "τρέχοντος μήνα.");
}

LeaveCheck Refuse(const QString &text, LeaveFocus focus = LeaveFocus::StartDate)
{
    // A refusal focuses the start date unless another field is given.
    return {false, text, focus};
}

} // namespace

LeaveCheck CheckLeavePeriod(int payTermId, const std::optional<QDate> &start,
                            const std::optional<QDate> &end, int forYear, int workYear)
{
    // Sick pay, leave taken and suspension must name both dates within a single month.
    const bool oneMonthTerm =
        payTermId == kSickPay || payTermId == kLeaveTaken || payTermId == kSuspension;
    const QString missing = QStringLiteral("Πρέπει να συμπληρώσετε τις Ημ/νίες Από - Έως");
    if (payTermId == kArrearsPaid) {
        // A for-year of 0 (an empty box) or one after the working year is refused.
        if (forYear > 0 && forYear <= workYear)
            return {};
        return Refuse(QStringLiteral("Λανθασμένο Έτος που αφορά η μισθοδοσία. Παρακαλώ διορθώστε"),
                      LeaveFocus::ForYear);
    }
    // Both dates empty is refused for every term except board fees.
    if (payTermId != kBoardFees && !start && !end)
        return Refuse(oneMonthTerm ? missing + kCrLf + kCrLf + Hint() : missing);
    if (!start || !end) {
        if (oneMonthTerm)
            return Refuse(missing + kCrLf + kCrLf + QLatin1Char(' ') + Hint());
        // Other terms accept a period with only one date.
        return {};
    }
    if (*end < *start) {
        const QString text = QStringLiteral(
            "Λανθασμένες ημ/νίες. Η ημ/νία 'Από' δεν μπορεί να είναι μεταγεννέστερη της ημ/νίας "
            "'Εώς. Παρακαλώ διορθώστε");
        return Refuse(payTermId == kSickPay || payTermId == kSuspension
                          ? text + kCrLf + kCrLf + Hint()
                          : text);
    }
    // Example: sick pay from 28/04 to 02/05 is refused, with the hint to end on the month's last
    // day.
    if (oneMonthTerm && (start->month() != end->month() || start->year() != end->year()))
        return Refuse(QStringLiteral("Η Περίοδος [από-εώς] πρέπει να ανήκει στον ίδιο μήνα-έτος") +
                      kCrLf + kCrLf + Hint());
    return {};
}

QString LeaveDayEntry(const QDate &day)
{
    return day.toString(QStringLiteral("dd/MM/yyyy")) + QLatin1Char('\t') + QLatin1Char('[') +
           DayNames().at(day.dayOfWeek() - 1).left(2) + QLatin1Char(']');
}

std::optional<QDate> LeaveDayDate(const QString &text)
{
    // Only the first ten characters are read, trying the regional short form first and then ISO.
    const QString head = text.left(10);
    if (const std::optional<QDate> date = regional::ParseDate(head))
        return date;
    const QDate iso = QDate::fromString(head, Qt::ISODate);
    if (iso.isValid())
        return iso;
    return std::nullopt;
}

std::vector<QDate> ChosenLeaveDays(const std::vector<QString> &chosen)
{
    std::vector<QDate> days;
    // Element 0 is skipped, and entries that read as neither form are dropped without notice.
    for (std::size_t n = 1; n < chosen.size(); ++n)
        if (const std::optional<QDate> day = LeaveDayDate(chosen[n]))
            days.push_back(*day);
    return days;
}

std::vector<QDate> DaysOutside(std::vector<QDate> days, const QDate &from, const QDate &to)
{
    std::sort(days.begin(), days.end());
    // Sorting first lets unique remove every duplicate. The days from `from` to `to` inclusive are
    // then removed.
    days.erase(std::unique(days.begin(), days.end()), days.end());
    std::erase_if(days, [&](const QDate &day) { return day >= from && day <= to; });
    return days;
}

QString DaysOutsideText(const std::vector<QDate> &outside, const QDate &from, const QDate &to)
{
    const auto shown = [](const QDate &day) { return day.toString(QStringLiteral("dd/MM/yyyy")); };
    QStringList days;
    for (const QDate &day : outside)
        days << shown(day);
    // A single day gets the singular wording, several days the plural.
    const bool one = outside.size() == 1;
    return (one ? QStringLiteral("Η ημέρα αδείας ") : QStringLiteral("Οι ημέρες αδείας ")) +
           days.join(QStringLiteral(", ")) +
           (one ? QStringLiteral(" δεν ανήκει") : QStringLiteral(" δεν ανήκουν")) +
           QStringLiteral(" στην Περίοδο ") + shown(from) + QStringLiteral(" - ") + shown(to) +
           QStringLiteral(". Παρακαλώ διορθώστε τις ημέρες στην «Ανάλυση Άδειας».");
}

} // namespace paywindow
