/*
 * Builds payment receipts for pay rows. Each receipt is a fixed sequence of text lines: the
 * company, the payee, the pay period, the amount in figures and in words, the work date and
 * signature lines, optionally followed by a receipt text read from the System table.
 * CacheReceipts711 uses filter slot 0 to choose between two forms. One receipt can show the
 * current row's final amount. Or one receipt can sum the consecutive rows of the same person,
 * which moves the recordset forward and leaves it on that person's last row, so the caller's next
 * move lands on the next person.
 */
#include "common/amount_words.h"
#include "common/lookups.h"
#include "common/money.h"
#include "common/texts.h"
#include "common/values.h"
#include "pay/engine/pay_terms.h"
#include "reports/other/contract_documents.h"
#include "shell/context/working_context.h"

namespace reports {

using namespace pay::terms;

namespace {

// The pay period a receipt is for, by the pay's term.
QString ReceiptPeriod(DocumentContext &document)
{
    const auto field = [&](const char *name) { return document.Field(QString::fromUtf8(name)); };
    const int term = int(field("PayTermId").toInt());
    QString text = QStringLiteral(" : ") + PayTermName(document.Database(), term) +
                   QLatin1Char(' ') + FieldText(field("payYear"));
    // A month term ends the text after the year. Other terms add the month abbreviation, and the
    // listed terms also add the absence dates, as in " : <term> <year> (<month>)(<start>-<end>)".
    if (IsMonthTerm(term))
        return text;
    text += QStringLiteral(" (") + MonthAbbrev(field("payMonth")) + QLatin1Char(')');
    static const int kPeriodTerms[] = {19, 20, 22, 23, 24, 32, 38};
    if (std::find(std::begin(kPeriodTerms), std::end(kPeriodTerms), term) != std::end(kPeriodTerms))
        text += QLatin1Char('(') + DateText(field("PayAbsentStartDate")) + QLatin1Char('-') +
                DateText(field("PayAbsentEndDate")) + QLatin1Char(')');
    return text;
}

// The person of the current pay row: the tax number (Null as "0") and the surname and name.
QString PersonKey(DocumentContext &document)
{
    const db::Value taxNo = document.Field(QStringLiteral("TeachersMaster.TaxNo"));
    // A missing tax number becomes "0", so rows without one still form a key and group by surname
    // and name.
    return (taxNo.isNull() ? QStringLiteral("0") : FieldText(taxNo)) + QLatin1Char('|') +
           FieldText(document.Field(QStringLiteral("surname"))) +
           FieldText(document.Field(QStringLiteral("Name")));
}

// The sum of the payable amounts of the person's consecutive rows; the rows are left on the
// person's last row.
double PersonAmountSum(DocumentContext &document)
{
    db::Recordset &rows = *document.mRst;
    const QString person = PersonKey(document);
    double sum = 0;
    for (;;) {
        sum = ComputeDouble(db::Value(sum), QStringLiteral("+"),
                            document.Field(QStringLiteral("PayFinalAmnt")));
        rows.MoveNext();
        // Stops at the end of the rows or at the first row of another person. The rows must be
        // ordered so that a person's pays are consecutive; otherwise that person gets several
        // receipts.
        if (rows.Eof() || PersonKey(document) != person)
            break;
    }
    // Steps back one row so that the caller's MoveNext lands on the row that ended the loop. For
    // rows A, A, B the sum covers both A rows and the rows are left on the second A; at the end of
    // the rows it goes back to the last row.
    rows.MovePrevious();
    return sum;
}

void AppendReceipt(DocumentContext &document, double amount)
{
    const auto text = [&](const char *name) {
        return FieldText(document.Field(QString::fromUtf8(name)));
    };
    const auto single = [&](const char *key, const char *column, const QString &value) {
        AppendTexts(document, QString::fromLatin1(key), {QString::fromLatin1(column)}, {value});
    };
    const auto label = [&](const QString &name, const QString &value) {
        AppendTexts(document, QStringLiteral("D1"),
                    {QStringLiteral("wF1_1"), QStringLiteral("wF1_2")}, {name, value});
    };
    // A run of 56 dots with a space on each side, used for the signature lines.
    const QString dots = QLatin1Char(' ') + QString(56, QLatin1Char('.')) + QLatin1Char(' ');
    single("D5", "wF5", QString());
    single("D0", "wF0", QStringLiteral("Απόδειξη Πληρωμής"));
    single("D5", "wF5", QString());
    single("D0", "wF0", QString());
    label(QStringLiteral("Επωνυμία Εταιρίας"), QStringLiteral(" : ") + text("Company"));
    single("D0", "wF0", QString());
    label(QStringLiteral("Πληρώθηκαν στην/ον κ."), QStringLiteral(" : ") + text("surname") +
                                                       QStringLiteral("   ") + text("Name") +
                                                       QStringLiteral("   ") + text("FathersName"));
    label(QStringLiteral("Ειδικότητα"), QStringLiteral(" : ") + text("Speciality"));
    label(QStringLiteral("Για την Μισθολογική Περίοδο"), ReceiptPeriod(document));
    label(QStringLiteral("Ποσό"), QStringLiteral(" : ") + AmountText(amount));
    label(QString(), AmountInWords(amount, 0));
    single("D0", "wF0", QString());
    label(QStringLiteral("Ημερομηνία"), DateText(db::Value(document.context->WorkDate)));
    single("D0", "wF0", QString());
    single("D0", "wF0", QString());
    label(QStringLiteral("Ο ΕΙΣΠΡΑΞΑΣ"), dots);
    single("D0", "wF0", QString());
    label(QString(), dots);
    single("D0", "wF0", QString());
    single("D5", "wF5", QString());
    // Slot 2 equal to 0 (the receiptText option) adds the first System row's receipt text after
    // the closing line.
    if (FilterIs(document.mFilterArray, 2, 0)) {
        single("D0", "wF0", QString());
        const db::Value receipt =
            document.Database().Scalar(QStringLiteral("SELECT ReceiptText FROM System LIMIT 1"));
        single("D2", "wF2", FieldText(receipt));
    }
}

} // namespace

void CacheReceipt711(DocumentContext &document)
{
    // Prints 0 when NumericValue gives no number for the final amount.
    AppendReceipt(document,
                  NumericValue(document.Field(QStringLiteral("PayFinalAmnt"))).value_or(0));
}

void CacheNextPage_711B(DocumentContext &document)
{
    AppendReceipt(document, PersonAmountSum(document));
}

void CacheReceipts711(DocumentContext &document)
{
    // The Christmas bonus: one receipt per person for all their contracts.
    if (FilterIs(document.mFilterArray, 0, 14))
        CacheNextPage_711B(document);
    else
        CacheReceipt711(document);
}

} // namespace reports
