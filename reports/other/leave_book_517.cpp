/*
 * Writes one line of a leave register for the document's current pay row. CacheNextPage_517 reads
 * the row through document.Field, counts the line with the document's running mSerialNo and
 * appends a single D1 line of text, number and date cells. LeaveDays and LeaveDayList derive the
 * two cells that are not plain fields: the first from the insurance days, the second from the
 * pay's absent dates in TeachersPayDates.
 */
#include "common/lookups.h"
#include "common/texts.h"
#include "common/values.h"
#include "reports/other/contract_documents.h"

#include <cmath>

namespace reports {

namespace {

// The leave days granted: the pay's insurance days rounded half to even, at least one.
double LeaveDays(const db::Value &days)
{
    // Under the default rounding mode, 2.5 gives 2, 3.5 gives 4 and 4.6 gives 5; 0.4, a missing
    // value or a non-numeric one all give 0, which becomes 1.
    const double rounded = std::nearbyint(NumericValue(days).value_or(0));
    return rounded == 0 ? 1 : rounded;
}

// The pay's leave days "dd/MM", in date order, joined by ", ".
QString LeaveDayList(db::Database &database, const db::Value &payId)
{
    // Rows without an absent date are left out, so a pay with none gives an empty text.
    db::Recordset rows = database.Query(
        QStringLiteral("SELECT AbsentDate FROM TeachersPayDates WHERE AbsentDate IS NOT NULL AND "
                       "PayId = ? ORDER BY AbsentDate"),
        {payId});
    QStringList days;
    for (; !rows.Eof(); rows.MoveNext())
        days << DateText(rows.Field(0)).left(5);
    return days.join(QStringLiteral(", "));
}

} // namespace

void CacheNextPage_517(DocumentContext &document)
{
    const auto field = [&](const char *name) { return document.Field(QString::fromUtf8(name)); };
    const auto text = [&](const char *column, const db::Value &value) {
        return DocumentCell{QString::fromLatin1(column), FieldText(value),
                            DocumentCell::Kind::Text};
    };
    // A missing or non-numeric value prints as 0.
    const auto number = [&](const char *column, const db::Value &value) {
        return DocumentCell{QString::fromLatin1(column), NumericValue(value).value_or(0),
                            DocumentCell::Kind::Number};
    };
    const auto date = [&](const char *column, const db::Value &value) {
        return DocumentCell{QString::fromLatin1(column), value, DocumentCell::Kind::Date};
    };
    // PayWay 1 or 2 takes AverageAmnt, or 0 when it is missing; any other PayWay goes to
    // ContractBasicSalary.
    const int payWay = int(field("PayWay").toInt());
    // Hourly and daily contracts state their rate; a salaried one its basic salary.
    const double wage = payWay == 1 || payWay == 2 ? NumericValue(field("AverageAmnt")).value_or(0)
                                                   : ContractBasicSalary(document, payWay);
    // The count rises before the line is written, so each call's line is numbered one above the
    // previous call's.
    ++document.mSerialNo;
    // The period reads as the pay term's name, then the year, then the month's abbreviation in
    // parentheses.
    const QString period = PayTermName(document.Database(), int(field("PayTermId").toInt())) +
                           QLatin1Char(' ') + FieldText(field("payYear")) + QStringLiteral(" (") +
                           MonthAbbrev(field("payMonth")) + QLatin1Char(')');
    // wNotes and wSignature go out empty.
    AppendDocumentLine(document, QStringLiteral("D1"),
                       {text("wAA", document.mSerialNo),
                        text("RegNo", field("RegNo")),
                        text("SurName", field("surname")),
                        text("Name", field("Name")),
                        text("FathersName", field("FathersName")),
                        text("Speciality", field("Speciality")),
                        text("TaxNo", field("TeachersMaster.TaxNo")),
                        text("IdCardNo", field("IdCardNo")),
                        date("DateOfBirth", field("Dateofbirth")),
                        date("StartDate", field("startdate")),
                        text("wRelationDescr",
                             RelationName(document.Database(), int(field("RelationId").toInt()))),
                        number("PrevService", field("PrevService")),
                        text("wPayTerm_Year", period),
                        number("BaseAmnt0", wage),
                        number("PayIKADays", LeaveDays(field("PayIkaDays"))),
                        date("VacationStartDate", field("PayAbsentStartDate")),
                        date("VacationEndDate", field("PayAbsentEndDate")),
                        number("PayTotalBaseAmnt", field("PayTotalBaseAmnt")),
                        number("PayOutAmnt", field("PayOutAmnt")),
                        number("PayFinalAmnt", field("PayFinalAmnt")),
                        text("wNotes", QString()),
                        text("wDaysAnalytic", LeaveDayList(document.Database(), field("PayId"))),
                        text("wSignature", QString())});
}

} // namespace reports
