/*
 * Builds the bands of the teachers' general report provider for listings 200 and 400 to 405. The
 * detail methods append column names to mColumns and their values to mValues, each followed by a
 * comma, so the two lists grow pair by pair in the same order. The print methods send a whole band
 * at once through AppendBand, with a comma-joined column list and a value list of the same length.
 * Texts are passed through SqlText and numbers through SqlNumber. The hours listings share running
 * sums kept in members between the detail rows and the total bands.
 */
#include "common/lookups.h"
#include "common/sql_literals.h"
#include "common/texts.h"
#include "common/values.h"
#include "platform/locale/regional.h"
#include "reports/general/rpt_teachers_general.h"

namespace reports {

namespace {

QString Text(const QString &text)
{
    // Every text in this file passes through SqlText with its second argument set to true, so all
    // band texts take the same literal form.
    return SqlText(text, true);
}

QString Joined(std::initializer_list<QString> literals)
{
    // Values are joined with commas and no spaces, matching the column lists handed to AppendBand.
    return QStringList(literals).join(QLatin1Char(','));
}

QString HoursText(double hours)
{
    return regional::PlainNumberText(hours);
}

QString AmountText(const db::Value &value)
{
    // A null amount prints as nothing, which is what leaves an empty timetable slot as bare
    // separators.
    if (value.isNull())
        return {};
    // The pattern gives two decimals; the grouping and decimal signs come from the regional
    // formatter.
    return regional::FormatNumber(value.toDouble(), u"#,###,##0.00");
}

} // namespace

// --- Listing 200 -------------------------------------------------------------------------------

void cls_RptTeachersGeneral::Rpt200_SignPrint()
{
    // The one blank text fills the empty lines and the left-hand column of each signature line.
    const QString blank = Text(QString());
    // Each band gets one value per listed column: D5 has one column and one value, D3 two columns
    // and two values.
    const auto emptyLine = [&] { AppendBand(QStringLiteral("D5"), QStringLiteral("wF5"), blank); };
    const auto signLine = [&](const QString &text) {
        AppendBand(QStringLiteral("D3"), QStringLiteral("wF3_1,wF3_2"),
                   Joined({blank, Text(text)}));
    };
    emptyLine();
    emptyLine();
    signLine(QStringLiteral("......../......../................"));
    emptyLine();
    emptyLine();
    signLine(QStringLiteral("Ο Εργοδότης "));
}

// --- Hours listings 400 to 403 -----------------------------------------------------------------

void cls_RptTeachersGeneral::DetailHours400()
{
    // The serial number goes up once for each hours row.
    ++mSerialNo;
    const db::Value start = Field(QStringLiteral("startdate"));
    const std::optional<QDate> startDate = DateValue(start);
    // The contract is shown as its relation name, then " - ", then the start date as a short date,
    // or the raw value when the field does not read as a date.
    const QString contract = RelationName(ctx_.database, Key(QStringLiteral("RelationId"))) +
                             QStringLiteral(" - ") +
                             (startDate ? regional::ShortDateText(*startDate) : ValueText(start));
    // The four columns take the three running sums in the order given. mSumHoursDiff is the weekly
    // total that Rpt402_T3Print stores.
    mColumns += QStringLiteral("wRelationDescr,wHoursDeal,wHoursAccomp,wSummaryHours,");
    mValues += Joined({Text(contract), SqlNumber(mSumHoursDeal), SqlNumber(mSumHoursAccomp),
                       SqlNumber(mSumHoursDiff)}) +
               QLatin1Char(',');
}

// "code / hours / amount / [from - to] text" of a timetable slot; an empty slot keeps its frame.
QString cls_RptTeachersGeneral::TimetableSlotText(int slot) const
{
    const QString n = QString::number(slot);
    // One scalar query runs for each slot, so each timetable row costs five lookups of its work
    // type code.
    const db::Value code =
        ctx_.database.Scalar(QStringLiteral("SELECT WorkTypeCode FROM WorkTypes WHERE Id = ?"),
                             {Field(QStringLiteral("WorkingTypeId") + n)});
    // Slot 2, for example, reads WorkingTypeId2, WorkingHours2, WorkingAmnt2, WorkingHoursFrom2,
    // WorkingHoursTo2 and WorkingHoursLiteral2.
    return ValueText(code) + QStringLiteral(" / ") +
           AmountText(Field(QStringLiteral("WorkingHours") + n)) + QStringLiteral(" / ") +
           AmountText(Field(QStringLiteral("WorkingAmnt") + n)) + QStringLiteral(" / [") +
           ValueText(Field(QStringLiteral("WorkingHoursFrom") + n)) + QStringLiteral(" - ") +
           ValueText(Field(QStringLiteral("WorkingHoursTo") + n)) + QStringLiteral("] ") +
           ValueText(Field(QStringLiteral("WorkingHoursLiteral") + n));
}

void cls_RptTeachersGeneral::DetailTimetable403()
{
    const db::Value day = Field(QStringLiteral("WorkingOrderNo"));
    mColumns += QStringLiteral("wPayDay,wDayDeal,");
    // A null day number is passed on as 0 to WeekdayName.
    mValues += Text(WeekdayName(day.isNull() ? 0 : int(day.toInt()))) + QLatin1Char(',') +
               SqlNumber(Field(QStringLiteral("WorkingSumHours"))) + QLatin1Char(',');
    // The columns are wDayDetails0 to wDayDetails4, and each has its own slot text.
    for (int slot = 0; slot < 5; ++slot) {
        mColumns += QStringLiteral("wDayDetails") + QString::number(slot) + QLatin1Char(',');
        mValues += Text(TimetableSlotText(slot)) + QLatin1Char(',');
    }
}

QString cls_RptTeachersGeneral::DayText() const
{
    const db::Value payDate = Field(QStringLiteral("PayDate"));
    const std::optional<QDate> date = DateValue(payDate);
    // A PayDate that does not read as a date is shown as its raw text, still followed by its
    // weekday name.
    return (date ? regional::ShortDateText(*date) : ValueText(payDate)) + QStringLiteral(" - ") +
           WeekdayNameOf(payDate);
}

void cls_RptTeachersGeneral::DetailDay401()
{
    mColumns += QStringLiteral("PayDate,wDayDeal,wDayAccomp,");
    // The daily hours come from mRowHoursDeal and mRowHoursAccomp, which these bands only read.
    mValues += Text(DayText()) + QLatin1Char(',') + SqlNumber(mRowHoursDeal) + QLatin1Char(',') +
               SqlNumber(mRowHoursAccomp) + QLatin1Char(',');
}

void cls_RptTeachersGeneral::DetailMonth402()
{
    mColumns += QStringLiteral("PayDate,");
    mValues += Text(DayText()) + QLatin1Char(',');
    for (int slot = 0; slot < 5; ++slot) {
        const QString n = QString::number(slot);
        mColumns += QStringLiteral("wHours_Amnt") + n + QLatin1Char(',');
        // Each slot prints as "hours - amount"; either side is empty when its field is null.
        mValues += Text(AmountText(Field(QStringLiteral("PayHours") + n)) + QStringLiteral(" - ") +
                        AmountText(Field(QStringLiteral("PayAmnt") + n))) +
                   QLatin1Char(',');
    }
}

void cls_RptTeachersGeneral::Rpt401_T1Print()
{
    // The total band takes the same two running sums that DetailHours400 writes.
    AppendBand(QStringLiteral("T1"), QStringLiteral("wDayDeal,wDayAccomp"),
               Joined({SqlNumber(mSumHoursDeal), SqlNumber(mSumHoursAccomp)}));
}

void cls_RptTeachersGeneral::Rpt402_T1Print()
{
    QStringList columns;
    QStringList values;
    for (int slot = 0; slot < 5; ++slot) {
        columns << QStringLiteral("wHours_Amnt") + QString::number(slot);
        // Each of the five weekly slot totals is printed as a labelled number.
        values << Text(QStringLiteral("Ώρες εβδομάδος: ") + HoursText(mWeekPayHours[slot]));
    }
    AppendBand(QStringLiteral("T1"), columns.join(QLatin1Char(',')), values.join(QLatin1Char(',')));
    // The weekly totals are cleared only after the band is built, so the next week starts from
    // zero.
    mWeekPayHours.fill(0);
}

void cls_RptTeachersGeneral::Rpt402_T2Print()
{
    // The labels run Monday to Sunday in the order of the seven WeekdayHours() entries and of the
    // columns wMon to wSun.
    static const char *const labels[7] = {
        "Δευτέρα: ", "Τρίτη: ", "Τετάρτη: ", "Πέμπτη: ", "Παρασκευή: ", "Σάββατο: ", "Κυριακή: "};
    QStringList values;
    for (int day = 0; day < 7; ++day)
        values << Text(QString::fromUtf8(labels[day]) + HoursText(*WeekdayHours()[day]));
    AppendBand(QStringLiteral("T2"), QStringLiteral("wMon,wTue,wWen,wThu,wFri,wSat,wSun"),
               values.join(QLatin1Char(',')));
}

void cls_RptTeachersGeneral::Rpt402_T3Print()
{
    double sum = 0;
    for (const double *hours : WeekdayHours())
        sum += *hours;
    // The seven-day sum is kept in mSumHoursDiff as well as printed.
    mSumHoursDiff = sum;
    AppendBand(QStringLiteral("T3"), QStringLiteral("wSummaryHours"),
               Text(QStringLiteral("Σύνολο Ωρών : ") + HoursText(sum)));
}

// --- Staff table 404 and 405 -------------------------------------------------------------------

// The company's occupational doctor and safety technician; the labels alone when it has none.
void cls_RptTeachersGeneral::Rpt404_D2Print()
{
    const db::Recordset company = ctx_.database.Query(
        QStringLiteral("SELECT DoctorName, DoctorWorkingHours, TecName, TecSpeciality, "
                       "TecWorkingHours FROM Companies WHERE Id = ?"),
        {db::Value(ctx_.companyId)});
    // When the company row is not found, each field is empty and only the labels print.
    const auto field = [&company](int i) {
        return company.Eof() ? QString() : company.Field(i).toString();
    };
    AppendBand(QStringLiteral("D2"),
               QStringLiteral("DoctorName,DoctorWorkingHours,wTecName_Speciality,TecWorkingHours"),
               Joined({Text(QStringLiteral("1.Γιατρός Εργασίας (ονομ/νο)   ") + field(0)),
                       Text(QStringLiteral("Ωράριο Εργασίας   ") + field(1)),
                       Text(QStringLiteral("2.Τεχνικός Ασφαλείας (ονομ/νο - ειδικότητα)   ") +
                            field(2) + QStringLiteral("  ") + field(3)),
                       Text(QStringLiteral("Ωράριο Εργασίας   ") + field(4))}));
}

void cls_RptTeachersGeneral::Rpt404_D3Print()
{
    const QString date =
        Text(QStringLiteral(".......................Ημερομηνία ....../....../20....."));
    // The same dotted date line goes in both columns.
    AppendBand(QStringLiteral("D3"), QStringLiteral("F3_1,F3_2"), Joined({date, date}));
}

void cls_RptTeachersGeneral::Rpt404_D4Print()
{
    AppendBand(QStringLiteral("D4"), QStringLiteral("F4"),
               Text(QStringLiteral("Για την ακρίβεια των ανωτέρω αναγραφομένων")));
}

void cls_RptTeachersGeneral::Rpt404_D5Print()
{
    AppendBand(QStringLiteral("D5"), QStringLiteral("F5_1,F5_2,F5_3"),
               Joined({Text(QStringLiteral("Ο ΕΡΓΟΔΟΤΗΣ")), Text(QStringLiteral("Ο ΛΟΓΙΣΤΗΣ")),
                       Text(QStringLiteral("Ο ΕΠΙΘΕΩΡΗΤΗΣ ΕΡΓΑΣΙΑΣ"))}));
}

} // namespace reports
