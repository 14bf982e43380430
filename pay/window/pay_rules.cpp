#include "pay/window/pay_rules.h"

#include "pay/window/pay_corrections.h"
#include "platform/locale/regional.h"

#include <cmath>
#include <initializer_list>

namespace paywindow {

namespace {

bool OneOf(int value, std::initializer_list<int> values)
{
    for (int v : values)
        if (v == value)
            return true;
    return false;
}

QDate FirstOfMonth(const QDate &date)
{
    return QDate(date.year(), date.month(), 1);
}

bool MonthRule(const QDate &workDate, const QDate &start, const QDate &end)
{
    const QDate month = FirstOfMonth(workDate);
    return month >= FirstOfMonth(start) && month <= FirstOfMonth(end);
}

bool YearRule(const QDate &workDate, const QDate &end)
{
    return workDate.year() <= end.year();
}

} // namespace

bool ContractApplies(int payTermId, const QDate &workDate, const QDate &start, const QDate &end,
                     bool batch)
{
    if (!end.isValid())
        return start.isValid() && workDate >= start;
    if (!start.isValid())
        return false;
    if (payTermId == 17)
        return false;
    if (batch) {
        if (OneOf(payTermId, {13, 14, 15, 16, 33, 34, 40, 41}))
            return YearRule(workDate, end);
        return MonthRule(workDate, start, end);
    }
    if (OneOf(payTermId, {13, 14, 15, 16, 33, 40, 41, 19, 20, 21, 32}))
        return true;
    return MonthRule(workDate, start, end);
}

bool BatchTakesInactiveContracts(int payTermId)
{
    return OneOf(payTermId, {13, 14, 40, 41});
}

bool LookUpByMonth(int payTermId)
{
    return payTermId >= 13 && payTermId <= 42 && payTermId != 17 && payTermId != 39;
}

QString NoContractForPeriodText(int payTermId, const QString &payTermName, int year,
                                const QString &monthName)
{
    QString text =
        QStringLiteral("Ο Εργαζόμενος που έχετε επιλέξει δεν έχει καμία σύμβαση για την περίοδο ") +
        QLatin1Char('"') + payTermName + QLatin1Char(' ') + QString::number(year);
    const bool withMonth = OneOf(payTermId, {15, 16}) || (payTermId >= 18 && payTermId <= 20) ||
                           (payTermId >= 22 && payTermId <= 31) ||
                           (payTermId >= 33 && payTermId <= 38);
    if (withMonth)
        text += QStringLiteral(" (") + monthName + QStringLiteral(") ");
    return text + QLatin1Char('"');
}

QString NewPayCaption(int payTermId, const QString &payTermName, int year, const QString &monthName)
{
    QString caption = QString::number(year) + QLatin1Char('/') + payTermName;
    const bool withMonth = (payTermId >= 13 && payTermId <= 16) || payTermId == 18 ||
                           (payTermId >= 21 && payTermId <= 31) ||
                           (payTermId >= 33 && payTermId <= 38) ||
                           (payTermId >= 40 && payTermId <= 42);
    if (withMonth)
        caption += QStringLiteral(" (") + monthName + QLatin1Char(')');
    return caption;
}

QString StoredPayEntryText(int payTermId, const QString &payTermName, int payYear,
                           const QString &payMonthName, const QString &absentFrom,
                           const QString &absentTo)
{
    QString text = payTermName + QStringLiteral(" - ") + QString::number(payYear);
    if (payTermId == 34)
        return text + QStringLiteral(" (") + payMonthName + QStringLiteral(") [άδεια:") +
               absentFrom + QStringLiteral(" - ") + absentTo + QLatin1Char(']');
    if (payTermId >= 13 && payTermId <= 42 && payTermId != 17 && payTermId != 39)
        text += QStringLiteral(" (") + payMonthName + QLatin1Char(')');
    return text;
}

bool SaveAtOnce(const SaveAtOnceInput &input)
{
    if (input.payTermId == 17)
        return input.batch;
    if (input.departmentIndex > 0 && input.departmentCount > 1)
        return true;
    if (input.batch)
        return !(input.payable == 0 && input.payTermId != 22 && input.payTermId != 32);
    return false;
}

int StoredPayMode(int departmentCount, int departmentIndex)
{
    if (departmentCount < 1)
        return 2;
    return departmentIndex != 0 ? 6 : 5;
}

PayStatus PayStatusText(int mode, const PayProtection &protection)
{
    const QString saved = QStringLiteral("Η Μισθοδοσία ΕΧΕΙ Αποθηκευθεί");
    PayStatus status;
    switch (mode) {
    case 2:
        status = {saved, true, false};
        break;
    case 4:
        status = {QString(), true, true};
        break;
    case 5:
    case 6:
        status = {saved, true, true};
        break;
    default:
        return status;
    }
    if (status.text != saved)
        return status;
    if (protection.Protected()) {
        status.red = true;
        status.text = QStringLiteral("Η Μισθοδοσία είναι προστατευμένη, έχει: ");
        if (protection.sentToApd)
            status.text += QStringLiteral(" -[σταλθεί σε ΑΠΔ]");
        if (protection.sentToFmy)
            status.text += QStringLiteral(" -[σταλθεί σε Οριστική Ε7]");
        if (protection.sentToBank)
            status.text += QStringLiteral(" -[σταλθεί σε Τράπεζα]");
    }
    if (protection.taxIsGlobal)
        status.text += QStringLiteral(" / [Ο Φ.Μ.Υ. και η Ε.Ε.Α. έχουν υπολογιστεί Συνολικά]");
    return status;
}

MonthWindow EarlierLeaveWindow(int year, int month)
{
    const int payMonth = year * 12 + month - 1;
    return {payMonth - 11, payMonth};
}

EarlierPayChoice EarlierPayChoiceOf(int option, bool foundBefore)
{
    switch (option) {
    case 1:
        return {true, false, foundBefore};
    case 2:
        return {false, false, false};
    default:
        return {true, true, foundBefore};
    }
}

QDate RestartDate(int priorYear, int priorMonth)
{
    return QDate(priorYear, 1, 1).addMonths(priorMonth);
}

bool ZeroPayableAllowed(int payTermId)
{
    return OneOf(payTermId, {17, 22, 32, 34, 42});
}

GridEdits GridEditsFor(bool locked, bool live, bool departmentTotal)
{
    GridEdits edits;
    edits.earnings = !locked && !departmentTotal;
    edits.deductions = !locked || live;
    edits.strikeOnly = departmentTotal;
    return edits;
}

bool DeductionRowEditable(const GridEdits &edits, const QString &description)
{
    return edits.deductions && DeductionEditAllowed(edits.strikeOnly, description);
}

std::optional<InputRange> PayInputRange(const QString &objectName)
{
    struct Entry {
        const char *name;
        const char *caption;
        double low;
        double high;
    };
    static const Entry entries[] = {
        {"mhIKADays", "Ασφ. Ημερομίσθια", 0, 31},
        {"mhRemovedIkaDays", "Πραγματικά Ημερομίσθια Ασθενείας", 0, 31},
        {"mhWeeklyHours", "Ωρες Απασχόλησης", 0, 300},
        {"mhDailyAmnt", "Μέσο Ημερομίσθιο", 0, 9999999},
        {"mhBaseAmnt0", "Μέσο Ωρομίσθιο", 0, 9999999},
        {"mhPayMonth", "Μήνας Ενημέρωσης", 1, 12},
        {"mhForYear", "Έτος που αφορά", 0, 2050},
        {"mhFMYAmnt", "Φόρος", -9999999, 9999999},
        {"mhEEAAmnt", "Ειδική Εισφορά Αλληλεγγύης", -9999999, 9999999},
        {"mhLoanAmnt", "(-) Δάνεια/Προκαταβολές", -999999, 9999999},
        {"mhMinusIKA", "(-) Είσπραξη από ΙΚΑ", -999999, 9999999},
        {"mhClientSupportAmnt", "(+) Ποσό Επιδότ. Ασφαλισμένου", -999999, 9999999},
    };
    for (const Entry &entry : entries)
        if (objectName == QLatin1String(entry.name))
            return InputRange{QString::fromUtf8(entry.caption), entry.low, entry.high};
    return std::nullopt;
}

QString OutOfRangeText(const InputRange &range)
{
    // Days, months and years without grouping; amounts with it.
    const auto number = [](double value) {
        return regional::FormatNumber(value, std::abs(value) < 10000 ? QStringLiteral("###0")
                                                                     : QStringLiteral("#,###,##0"));
    };
    return QStringLiteral("Το πεδίο «") + range.caption + QStringLiteral("» δέχεται τιμές από ") +
           number(range.low) + QStringLiteral(" έως ") + number(range.high) +
           QStringLiteral(". Παρακαλώ διορθώστε.");
}

} // namespace paywindow
