/*
 * Reads the planned hours once into an array indexed by weekday, where index 0 is unused and a
 * weekday without a timetable row stays 0. It then reads the month's day rows once and scans them
 * to count the worked days per weekday and to collect every slot's hours and amount. Those slots
 * are merged into per-weekday groups by amount. A second set of passes over the same rows, one
 * weekday at a time, prints each weekday's summary before its first day and then the change lines
 * of its days. A PayOrderNo outside 1 to 7 throws AppError::OutOfRange and stops the whole
 * document.
 */
#include "common/app_error.h"
#include "common/money.h"
#include "common/texts.h"
#include "pay/engine/pay_terms.h"
#include "reports/other/payslip.h"

#include <array>
#include <vector>

// The payslip's hours analysis: the contract's week-1 timetable beside the hours stored day by
// day for the pay month. Per weekday a summary (days with hours times planned hours, then the
// hours grouped by amount per hour), and under it a line for each day whose worked hours differ
// from the planned ones.
namespace reports {

namespace {

const QString kD6 = QStringLiteral("D6");
// Each day row carries five numbered slots per field, and the summary and change lines have five
// amount columns to match.
constexpr int kSlots = 5;
constexpr int kShownAmounts = 5;

struct DaySlot {
    int weekday = 0;
    double hours = 0;
    double amount = 0;
};

// One weekday's distinct amounts per hour in order of first appearance, with their hours.
struct RateHours {
    std::vector<double> amounts;
    std::vector<double> hours;
};

// Appends the slot number to the field name: ("PayHours", 2) gives "PayHours2".
QString SlotField(const char *name, int slot)
{
    return QString::fromLatin1(name) + QString::number(slot);
}

// A group of five values adds up to more than 0; a missing value keeps the group from counting.
bool SumAboveZero(const db::Recordset &row, const char *name)
{
    // For example, slots 1, 0, 0, 0, 0 give true, while a single null slot gives false whatever
    // the others hold.
    double sum = 0;
    for (int slot = 0; slot < kSlots; ++slot) {
        const db::Value value = row.Field(SlotField(name, slot));
        if (value.isNull())
            return false;
        sum += value.toDouble();
    }
    return sum > 0;
}

int WeekdayOf(const db::Recordset &row)
{
    const db::Value value = row.Field(QStringLiteral("PayOrderNo"));
    const std::int64_t day = value.toInt();
    if (value.isNull() || day < 1 || day > 7)
        throw AppError::OutOfRange();
    return int(day);
}

std::array<double, 8> PlannedHours(db::Database &database, const db::Value &contract)
{
    std::array<double, 8> planned{};
    db::Recordset rows = database.Query(
        QStringLiteral("SELECT WorkingOrderNo, WorkingSumHours FROM TeachersWorkingHours "
                       "WHERE TeacherRelationId = ? AND WorkingWeek = 1"),
        {contract});
    for (; !rows.Eof(); rows.MoveNext()) {
        const std::int64_t day = rows.Field(0).toInt();
        if (day < 1 || day > 7)
            throw AppError::OutOfRange();
        // A later row for the same weekday overwrites an earlier one.
        planned[std::size_t(day)] = rows.Field(1).toDouble();
    }
    return planned;
}

// The month's day rows in date order.
db::Recordset DayRows(db::Database &database, const db::Value &contract, const db::Value &month,
                      const db::Value &year)
{
    // Ordering by PayHoursId within a date keeps the order of same-date rows stable between
    // passes.
    return database.Query(
        QStringLiteral("SELECT * FROM TeachersPayHours WHERE TeacherRelationId = ? AND "
                       "PayMonth = ? AND PayYear = ? ORDER BY PayDate, PayHoursId"),
        {contract, month, year});
}

QString WorkTypeCode(DocumentContext &doc, const db::Value &workType)
{
    if (workType.isNull())
        return QString();
    // Work type codes are cached by id for the run. A missing WorkTypes row gives an empty code.
    return doc.workTypeCodes.Get(workType.toInt(), [&] {
        const db::Value code = doc.Database().Scalar(
            QStringLiteral("SELECT WorkTypeCode FROM WorkTypes WHERE Id = ?"), {workType});
        return code.isNull() ? QString() : code.toString().trimmed();
    });
}

void AppendHoursLine(DocumentContext &doc, const QString &first, const QString &second,
                     const std::array<QString, kShownAmounts> &texts)
{
    std::vector<DocumentCell> cells = {{QStringLiteral("wF6_1"), db::Value(first)},
                                       {QStringLiteral("wF6_2"), db::Value(second)}};
    // The texts fill columns wF6_3 to wF6_7 in slot order.
    for (int k = 0; k < kShownAmounts; ++k)
        cells.push_back({QStringLiteral("wF6_%1").arg(k + 3), db::Value(texts[std::size_t(k)])});
    AppendDocumentLine(doc, kD6, cells);
}

void SummaryLine(DocumentContext &doc, int weekday, int count, double planned,
                 const RateHours &rates)
{
    // For example, 4 days with 5 planned hours each give 20.
    const double product = ComputeDouble(double(count), QStringLiteral("*"), planned);
    std::array<QString, kShownAmounts> texts;
    // Only the first five amount groups are shown. A group with no hours leaves its column blank
    // but still takes it.
    for (std::size_t k = 0; k < rates.amounts.size() && k < texts.size(); ++k)
        if (rates.hours[k] > 0)
            texts[k] =
                AmountText(rates.hours[k]) + QStringLiteral("Ω * ") + AmountText(rates.amounts[k]);
    AppendHoursLine(doc, WeekdayName(weekday),
                    QLatin1Char(':') + PlainNumber(count) + QStringLiteral(" * ") +
                        AmountText(planned) + QLatin1Char('=') + AmountText(product),
                    texts);
}

// The change texts of a day's texts whose planned and worked hours differ; `difference` is that
// of the last such slot.
std::array<QString, kShownAmounts> Changes(DocumentContext &doc, const db::Recordset &row,
                                           double &difference)
{
    std::array<QString, kShownAmounts> changes;
    difference = 0;
    for (int slot = 0; slot < kSlots; ++slot) {
        const db::Value planned = row.Field(SlotField("PayWorkingHours", slot));
        const db::Value worked = row.Field(SlotField("PayHours", slot));
        // A slot with either side null is skipped, just like an unchanged one.
        if (planned.isNull() || worked.isNull() || planned.toDouble() == worked.toDouble())
            continue;
        difference = ComputeDouble(worked, QStringLiteral("-"), planned);
        const bool more = difference > 0;
        // Extra hours take the type and rate of the worked side, and missing hours take those of
        // the planned side. The text lands in the column of its own slot. For example, planned 3
        // and worked 5 give a "+" entry for 2 hours at the worked rate.
        const db::Value workType =
            row.Field(SlotField(more ? "PayTypeId" : "PayWorkingTypeId", slot));
        const db::Value rate = row.Field(SlotField(more ? "PayAmnt" : "PayWorkingAmnt", slot));
        changes[std::size_t(slot)] = QStringLiteral(" (") + (more ? u'+' : u'-') +
                                     QStringLiteral(") ") + WorkTypeCode(doc, workType) +
                                     QStringLiteral(" (") + AmountText(difference) +
                                     QStringLiteral(" * ") + AmountText(rate) + QLatin1Char(')');
    }
    return changes;
}

void HoursAnalysis(DocumentContext &doc)
{
    db::Database &database = doc.Database();
    const db::Value contract = doc.Field(QStringLiteral("PayTeacherRelationId"));
    const db::Value month = doc.Field(QStringLiteral("PayMonth"));
    const db::Value year = doc.Field(QStringLiteral("PayYear"));

    AppendDocumentLine(doc, QStringLiteral("D0"),
                       {{QStringLiteral("wF0"), db::Value(QStringLiteral("ΑΝΑΛΥΣΗ ΩΡΩΝ"))}});
    AppendDocumentLine(doc, QStringLiteral("D5"), {{QStringLiteral("wF5"), db::Value(QString())}});

    const std::array<double, 8> planned = PlannedHours(database, contract);
    std::array<int, 8> counts{};
    std::vector<DaySlot> daySlots;
    db::Recordset rows = DayRows(database, contract, month, year);
    for (; !rows.Eof(); rows.MoveNext()) {
        const int weekday = WeekdayOf(rows);
        // A day counts when any of the three slot groups adds up to more than zero.
        if (SumAboveZero(rows, "PayAmnt") || SumAboveZero(rows, "PayWorkingAmnt") ||
            SumAboveZero(rows, "PayHours"))
            ++counts[std::size_t(weekday)];
        // All five slots of every row are collected, empty ones too, so an amount of 0 can form
        // its own group with no hours.
        for (int slot = 0; slot < kSlots; ++slot)
            daySlots.push_back({weekday, rows.Field(SlotField("PayHours", slot)).toDouble(),
                                rows.Field(SlotField("PayAmnt", slot)).toDouble()});
    }

    std::array<RateHours, 8> rates;
    for (const DaySlot &entry : daySlots) {
        RateHours &day = rates[std::size_t(entry.weekday)];
        auto found = std::find(day.amounts.begin(), day.amounts.end(), entry.amount);
        if (found == day.amounts.end()) {
            day.amounts.push_back(entry.amount);
            day.hours.push_back(0);
            found = day.amounts.end() - 1;
        }
        day.hours[std::size_t(found - day.amounts.begin())] += entry.hours;
    }

    // Weekday by weekday, each weekday's days in date order.
    for (int weekday = 1; weekday <= 7 && !rows.IsEmpty(); ++weekday) {
        for (rows.MoveFirst(); !rows.Eof(); rows.MoveNext()) {
            if (WeekdayOf(rows) != weekday)
                continue;
            double difference = 0;
            const std::array<QString, kShownAmounts> changes = Changes(doc, rows, difference);
            int &count = counts[std::size_t(weekday)];
            // The summary prints at the weekday's first row and the count is then zeroed, so it
            // prints once. A weekday with no counted days gets no summary, but its change lines
            // still print.
            if (count > 0) {
                SummaryLine(doc, weekday, count, planned[std::size_t(weekday)],
                            rates[std::size_t(weekday)]);
                count = 0;
            }
            // A day where no slot differs keeps difference at 0 and prints no line.
            if (difference != 0)
                AppendHoursLine(doc, QString(), QString(), changes);
        }
    }
}

} // namespace

void CachePayslipHours(DocumentContext &doc)
{
    const bool asked = FilterIs(doc.mFilterArray, 4, 0);
    const db::Value term = doc.Field(QStringLiteral("PayTermId"));
    // The analysis needs filter slot 4 at 0, a timetable, and a non-null term no later than
    // December.
    if (asked && doc.Field(QStringLiteral("ExistTimeTable")).toBool() && !term.isNull() &&
        term.toInt() <= pay::terms::kDecember)
        HoursAnalysis(doc);
    // The blank line and the optional receipt text print whether or not the analysis ran.
    AppendDocumentLine(doc, QStringLiteral("D0"), {{QStringLiteral("wF0"), db::Value(QString())}});
    // This matches CachePayslip710, which prints the text itself when slot 6 is 0.
    if (FilterIs(doc.mFilterArray, 2, 0) && FilterIs(doc.mFilterArray, 6, 1))
        AppendDocumentLine(doc, QStringLiteral("D2"),
                           {{QStringLiteral("wF2"), db::Value(RunReceiptText(doc))}});
}

} // namespace reports
