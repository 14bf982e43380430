/*
 * Builds the report 710 payslip for the current row of the document's rows as a sequence of
 * document lines. CachePayslip710 fixes the order: employer, period heading, employee and contract
 * boxes, the salary analysis, the optional receipt text, the payment receipt, and last
 * CachePayslipHours. Small helpers bind each layout key (D0, D1, D3, D5, D7) to its column names.
 * The earnings and deductions come from the stored pay items of the row's PayId. Pay term names
 * and the receipt text are memoized in caches on the DocumentContext, so repeated payslips in one
 * run query the database once per key.
 */
#include "reports/other/payslip.h"

#include "common/amount_words.h"
#include "common/lookups.h"
#include "common/money.h"
#include "common/sql_literals.h"
#include "common/texts.h"
#include "pay/engine/pay_terms.h"
#include "pay/engine/stored_pay_readers.h"
#include "shell/context/working_context.h"

#include <algorithm>

namespace reports {

using namespace pay::terms;

namespace {

// Layout keys; each one selects a line layout whose columns are named "wF" plus the key's digits.
const QString kD0 = QStringLiteral("D0");
const QString kD1 = QStringLiteral("D1");
const QString kD2 = QStringLiteral("D2");
const QString kD3 = QStringLiteral("D3");
const QString kD5 = QStringLiteral("D5");
const QString kD7 = QStringLiteral("D7");
const QString kSeparator = QStringLiteral(" : ");
const QString kTaxText = QStringLiteral("ΦΜΥ");
const QString kLevyText = QStringLiteral("Ειδική Εισφορά Αλληλεγγύης");
const QString kThreeBlanks = QStringLiteral("   ");

db::Value Text(const QString &text)
{
    return db::Value(text);
}

void Title(DocumentContext &doc, const QString &text)
{
    AppendDocumentLine(doc, kD0, {{QStringLiteral("wF0"), Text(text)}});
}

// Derives the single column from the key: "D5" loses its leading character and becomes "wF5", and
// "D0" becomes "wF0".
void Spacer(DocumentContext &doc, const QString &key)
{
    const QString column = QLatin1Char('w') + QStringLiteral("F") + key.mid(1);
    AppendDocumentLine(doc, key, {{column, Text(QString())}});
}

void Label(DocumentContext &doc, const QString &label, const QString &value)
{
    AppendDocumentLine(
        doc, kD1, {{QStringLiteral("wF1_1"), Text(label)}, {QStringLiteral("wF1_2"), Text(value)}});
}

void Boxed(DocumentContext &doc, const QString &label, const QString &value)
{
    AppendDocumentLine(
        doc, kD7, {{QStringLiteral("wF7_1"), Text(label)}, {QStringLiteral("wF7_2"), Text(value)}});
}

void Analysis(DocumentContext &doc, const QString &earning, const QString &earningAmount,
              const QString &deduction, const QString &deductionAmount, const QString &percent)
{
    AppendDocumentLine(doc, kD3,
                       {{QStringLiteral("wF3_1"), Text(earning)},
                        {QStringLiteral("wF3_2"), Text(earningAmount)},
                        {QStringLiteral("wF3_3"), Text(deduction)},
                        {QStringLiteral("wF3_4"), Text(deductionAmount)},
                        {QStringLiteral("wF3_5"), Text(percent)}});
}

// A null term becomes 0, so every later comparison treats a missing term as term 0.
std::int64_t TermOf(const db::Value &payTermId)
{
    return payTermId.isNull() ? 0 : payTermId.toInt();
}

bool IsMonth(std::int64_t term)
{
    return term <= kDecember;
}

// The mailed-copy exception for kSuspension is checked first, so it wins even if that term is in
// the list. Any term outside the list shows the line.
bool ShowsInsuredDays(std::int64_t term, bool mailedCopy)
{
    if (mailedCopy && term == kSuspension)
        return true;
    static const std::int64_t kWithout[] = {13, 14, 15, 18, 19, 20, 32, 38, 40, 41};
    return std::find(std::begin(kWithout), std::end(kWithout), term) == std::end(kWithout);
}

// Only PayWay values 0, 1 and 2 have a contract label; null and any other value give an empty
// value.
QString ContractKind(const db::Value &payWay)
{
    if (payWay.isNull())
        return QString();
    switch (payWay.toInt()) {
    case 0:
        return QStringLiteral("Μισθωτός");
    case 1:
        return QStringLiteral("Ωρομίσθιος");
    case 2:
        return QStringLiteral("Ημερομίσθιος");
    default:
        return QString(); // an unknown way prints its label alone
    }
}

void EmployerBlock(DocumentContext &doc)
{
    Label(doc, QStringLiteral("Επωνυμία Εταιρίας"),
          LabelValue(kSeparator, doc.Field(QStringLiteral("Company"))));
    Label(doc, QStringLiteral("Είδος Επιχείρησης"),
          LabelValue(kSeparator, doc.Field(QStringLiteral("Job"))));
    Label(doc, QStringLiteral("Διεύθυνση"),
          LabelValue(kSeparator, doc.Field(QStringLiteral("Companies.Address"))));
    // The three phone fields are joined with three blanks each and are not skipped when empty, so
    // missing phones leave runs of blanks.
    Label(doc, QStringLiteral("Τηλέφωνα"),
          kSeparator + FieldText(doc.Field(QStringLiteral("Companies.Phone0"))) + kThreeBlanks +
              FieldText(doc.Field(QStringLiteral("Companies.Phone1"))) + kThreeBlanks +
              FieldText(doc.Field(QStringLiteral("Companies.Phone2"))));
    Label(doc, QStringLiteral("Α.Φ.Μ."),
          LabelValue(QStringLiteral(": "), doc.Field(QStringLiteral("Companies.TaxNo"))));
    Label(doc, QStringLiteral("Δ.Ο.Υ."),
          LabelValue(kSeparator, doc.Field(QStringLiteral("Companies.TaxOffice"))));
}

// The newest grade shows whenever it is not blank. The unified and old grades show only when
// filter slot 7 is 1.
void SalaryGrades(DocumentContext &doc)
{
    const db::Value newest = doc.Field(QStringLiteral("MKlimUnifiedTwo"));
    const db::Value unified = doc.Field(QStringLiteral("MKlimUnified"));
    const db::Value old = doc.Field(QStringLiteral("MKlim"));
    if (!IsBlank(newest))
        Boxed(doc, QStringLiteral("Μ.Κ. NEOY Μισθολογίου"), FieldText(newest));
    if (!FilterIs(doc.mFilterArray, 7, 1))
        return;
    if (!IsBlank(unified))
        Boxed(doc, QStringLiteral("Βαθμός-Μ.Κ. Ενιαίου Μισθολογίου"), FieldText(unified));
    // The old grade is marked as old only when a unified grade is printed beside it.
    if (!IsBlank(old))
        Boxed(doc,
              IsBlank(unified) ? QStringLiteral("Μισθ. Κλιμάκιο")
                               : QStringLiteral("Μισθ. Κλιμάκιο (Παλαιό)"),
              FieldText(old));
}

// The employee and contract block; gives the insured days for the hours line.
void EmployeeBlock(DocumentContext &doc, std::int64_t term)
{
    const db::Value sex = doc.Field(QStringLiteral("Sex"));
    const db::Value payWay = doc.Field(QStringLiteral("PayWay"));
    Boxed(doc, QStringLiteral("Ονοματεπώνυμο"),
          FieldText(doc.Field(QStringLiteral("surname"))) + QLatin1Char(' ') +
              FieldText(doc.Field(QStringLiteral("Name"))));
    Boxed(doc, QStringLiteral("Όνομα Πατρός ή Συζ."),
          FieldText(FatherOrHusbandName(sex, doc.Field(QStringLiteral("HusbandsName")),
                                        doc.Field(QStringLiteral("FathersName")))));
    Boxed(doc, QStringLiteral("Ειδικότητα"), FieldText(doc.Field(QStringLiteral("Speciality"))));
    Boxed(doc, QStringLiteral("Είδος Σύμβασης"), ContractKind(payWay));

    // The insured days are computed from PayIkaDays for this term. The same value is used again in
    // the obligation-days box at the end, not the raw field.
    const double insuredDays =
        AmountForPayTerm(term, doc.Field(QStringLiteral("PayIkaDays")).toDouble());
    if (ShowsInsuredDays(term, doc.mailedCopy))
        Boxed(doc, QStringLiteral("Ασφ. Ημερομίσθια"), PlainNumber(insuredDays));
    const db::Value hours = doc.Field(QStringLiteral("PayHours"));
    // RelationType 1 gets the working-hours label, and every other relation type gets the
    // teaching-hours label.
    if (IsMonth(term))
        Boxed(doc,
              doc.Field(QStringLiteral("RelationType")).toInt() == 1
                  ? QStringLiteral("Ώρες Εργασίας")
                  : QStringLiteral("Ώρες Διδασκαλίας"),
              AmountText(hours));
    const db::Value dayAmount = doc.Field(QStringLiteral("PayDayAmnt"));
    // Hourly contracts (1) show both the day and the hour amount, daily contracts (2) show the day
    // amount, and salaried or unknown contracts show neither.
    if (!payWay.isNull() && payWay.toInt() == 2)
        Boxed(doc, QStringLiteral("Ημερομίσθιο"), AmountText(dayAmount));
    else if (!payWay.isNull() && payWay.toInt() == 1)
        Boxed(doc, QStringLiteral("Ημερομίσθιο / Ωρομίσθιο"),
              AmountText(dayAmount) + QStringLiteral(" / ") +
                  AmountText(doc.Field(QStringLiteral("dbHourAmnt"))));
    SalaryGrades(doc);
    // Non-month terms end after the grades, without the obligation lines.
    if (!IsMonth(term))
        return;
    Boxed(doc, QStringLiteral("Υποχρ. / Πραγματ. Ώρες"),
          PlainNumber(doc.Field(QStringLiteral("PayObligationHours"))) + QStringLiteral(" / ") +
              PlainNumber(hours));
    Boxed(doc, QStringLiteral("Υποχρ. / Πραγματ. Ημέρες"),
          PlainNumber(doc.Field(QStringLiteral("PayObligationIKADays"))) + QStringLiteral(" / ") +
              PlainNumber(insuredDays));
}

// The name of a pay term (none for a null term), read once per run.
QString RunPayTermName(DocumentContext &doc, const db::Value &term)
{
    // A null term is cached under -1, which keeps it apart from real term ids, and it is looked up
    // with an empty OptionalId.
    const std::int64_t key = term.isNull() ? -1 : term.toInt();
    return doc.payTermNames.Get(key, [&] {
        return PayTermName(doc.Database(), term.isNull() ? OptionalId() : OptionalId(key));
    });
}

// A deduction counts as tax or levy by either its description text or its code, so a rule that
// matches either one is treated the same.
bool IsTaxOrLevy(const QString &description, const QString &code)
{
    return description == kTaxText || description == kLevyText || code == QLatin1String("F06") ||
           code == QLatin1String("F21");
}

// The earnings beside the deductions. The taxed amount stands once, on the row where the first
// tax or levy would fall; the deductions then run a row behind. A deduction whose rule is gone
// is still listed, under the reader's fallback description.
void EarningsAndDeductions(DocumentContext &doc, std::int64_t payId, const db::Value &cleanAmount)
{
    db::Database &database = doc.Database();
    const std::vector<pay::PayInItem> earnings =
        pay::LoadPayInsOfPay(database, payId, &doc.lookups);
    const std::vector<pay::PayOutItem> deductions =
        pay::LoadPayOutsOfPay(database, payId, &doc.lookups);
    // i walks the earnings and j the deductions, both 1-based and both raised on every pass. The
    // loop ends only when neither side has an item left.
    std::size_t j = 0;
    for (std::size_t i = 1;; ++i) {
        ++j;
        // An earning with an empty Code counts as absent, which leaves its cell blank while the
        // deductions go on.
        const bool earning = i <= earnings.size() && !earnings[i - 1].Code.isEmpty();
        const bool deduction = j <= deductions.size();
        if (!earning && !deduction)
            return;
        QString earningText;
        QString earningAmount;
        if (earning) {
            const pay::PayInItem &item = earnings[i - 1];
            // Only the second '#'-separated field of the code text is shown.
            earningText = pay::PayInCodeText(database, item.RelationsPayIn_Id, &doc.lookups)
                              .section('#', 1, 1);
            if (item.Code == QLatin1String("S29"))
                earningText.prepend(QStringLiteral("* "));
            earningAmount = AmountText(item.PayInAmnt);
        }
        QString deductionText;
        QString deductionAmount;
        QString percent;
        if (deduction) {
            const pay::PayOutItem &item = deductions[j - 1];
            deductionText =
                pay::DeductionDescription(database, item.RelationsPayOut_ID, &doc.lookups);
            const bool taxOrLevy = IsTaxOrLevy(deductionText, item.Code);
            // The first tax or levy reached while i equals j is replaced by the taxed-amount row,
            // and j steps back so the same deduction prints on the next pass. After that j stays
            // below i, so this happens at most once. With deductions [A, Tax, B]: pass 1 prints A,
            // pass 2 prints the taxed amount, pass 3 prints Tax, and pass 4 prints B.
            if (taxOrLevy && i == j) {
                deductionText = QStringLiteral("* Αμοιβές που φορολογούνται");
                deductionAmount = AmountText(cleanAmount);
                --j;
            } else {
                // The shown deduction is the client amount plus the extra amount. Tax and levy
                // rows get no percent.
                deductionAmount = AmountText(ComputeDouble(
                    item.ClientPayOutAmnt, QStringLiteral("+"), item.ClientPayOutExtraAmnt));
                if (!taxOrLevy)
                    percent = PlainNumber(item.ClientPayOutPRC) + QLatin1Char('%');
            }
        }
        Analysis(doc, earningText, earningAmount, deductionText, deductionAmount, percent);
    }
}

void OptionalAnalysisRow(DocumentContext &doc, const QString &field, const QString &label)
{
    const db::Value amount = doc.Field(field);
    // Zero and negative amounts add no row.
    if (amount.toDouble() > 0)
        Analysis(doc, QString(), QString(), label, AmountText(amount), QString());
}

void SalaryAnalysis(DocumentContext &doc)
{
    const db::Value gross = doc.Field(QStringLiteral("PayTotalBaseAmnt"));
    const db::Value payable = doc.Field(QStringLiteral("PayFinalAmnt"));
    Spacer(doc, kD0);
    Title(doc, QStringLiteral("ΑΝΑΛΥΣΗ ΜΙΣΘΟΥ"));
    // The gross amount opens the analysis in the deduction columns. The closing row repeats it
    // beside the payable amount.
    Analysis(doc, QString(), QString(), QStringLiteral("[Μικτές Αποδοχές]"), AmountText(gross),
             QString());
    const db::Value payId = doc.Field(QStringLiteral("PayId"));
    // Without a PayId no earning or deduction rows are listed, but the optional rows and the
    // totals still print.
    if (!payId.isNull())
        EarningsAndDeductions(doc, payId.toInt(), doc.Field(QStringLiteral("PayCleanAmnt")));
    OptionalAnalysisRow(doc, QStringLiteral("PayClientSupportAmnt"),
                        QStringLiteral("Ποσό Επιδότησης"));
    OptionalAnalysisRow(doc, QStringLiteral("PayLoanAmnt"), QStringLiteral("Δάνεια/Προκαταβολές"));
    OptionalAnalysisRow(doc, QStringLiteral("PayMinusIKA"), QStringLiteral("Είσπραξη από ΙΚΑ"));
    Analysis(doc, QStringLiteral("Μικτές Αποδοχές"), AmountText(gross),
             QStringLiteral("Πληρωτέο Ποσό"), AmountText(payable), QString());
}

void PaymentReceipt(DocumentContext &doc)
{
    const db::Value payable = doc.Field(QStringLiteral("PayFinalAmnt"));
    const db::Value term = doc.Field(QStringLiteral("PayTermId"));
    Spacer(doc, kD5);
    Title(doc, QStringLiteral("Απόδειξη Πληρωμής"));
    Spacer(doc, kD5);
    Label(doc, QStringLiteral("Πληρώθηκαν στην/ον κ."),
          kSeparator + FieldText(doc.Field(QStringLiteral("surname"))) + kThreeBlanks +
              FieldText(doc.Field(QStringLiteral("Name"))) + kThreeBlanks +
              FieldText(doc.Field(QStringLiteral("FathersName"))));
    Label(doc, QStringLiteral("Ειδικότητα"),
          LabelValue(kSeparator, doc.Field(QStringLiteral("Speciality"))));
    Label(doc, QStringLiteral("Για την Μισθολογική Περίοδο"),
          kSeparator + RunPayTermName(doc, term) + QLatin1Char(' ') +
              FieldText(doc.Field(QStringLiteral("PayYear"))));
    Label(doc, QStringLiteral("Ποσό"), kSeparator + AmountText(payable));
    // The amount in words has an empty label, so it sits under the amount. It stays empty when the
    // payable amount is null.
    Label(doc, QString(), payable.isNull() ? QString() : AmountInWords(payable.toDouble(), 0));
    Spacer(doc, kD0);
    // The receipt date is the working context's WorkDate, not a date stored on the pay.
    Label(doc, QStringLiteral("Ημερομηνία"), DateText(db::Value(doc.context->WorkDate)));
    Spacer(doc, kD0);
    Spacer(doc, kD0);
    const QString dots(56, QLatin1Char('.'));
    Label(doc, QStringLiteral("Ο ΠΛΗΡΩΣΑΣ"), dots);
    Spacer(doc, kD0);
    Label(doc, QStringLiteral("Ο ΕΙΣΠΡΑΞΑΣ"), dots);
    Spacer(doc, kD5);
}

// The heading of the pay's period: the term's name and year, for other terms than the months the
// month in brackets, and for retroactive, sick-pay and bonus terms the absence dates after it
// (the mailed copy gives them for term 38 too).
QString PeriodHeading(const QString &termName, const db::Value &payTermId, const db::Value &payYear,
                      const db::Value &payMonth, const db::Value &absentStart,
                      const db::Value &absentEnd, bool mailedCopy)
{
    // The term is tested with IsMonthTerm here, while the rest of the file uses IsMonth.
    const std::int64_t term = TermOf(payTermId);
    QString heading = termName + QLatin1Char(' ') + FieldText(payYear);
    if (IsMonthTerm(term))
        return heading;
    heading += QStringLiteral(" (") + MonthAbbrev(payMonth) + QLatin1Char(')');
    static const std::int64_t kWithDates[] = {19, 20, 22, 23, 24, 32};
    // The date bracket follows the month bracket with no space between them, as in "Name Year
    // (Mon)(start-end)".
    if (std::find(std::begin(kWithDates), std::end(kWithDates), term) != std::end(kWithDates) ||
        (mailedCopy && term == kSuspension))
        heading += QLatin1Char('(') + DateText(absentStart) + QLatin1Char('-') +
                   DateText(absentEnd) + QLatin1Char(')');
    return heading;
}

} // namespace

QString ReceiptText(db::Database &database)
{
    return GetFieldValues(database, QStringLiteral("System"), QString(),
                          QStringLiteral("ReceiptText"), false, QString());
}

QString RunReceiptText(DocumentContext &document)
{
    // There is one receipt text per run, so it is cached under the fixed key 0.
    return document.receiptText.Get(0, [&] { return ReceiptText(document.Database()); });
}

void CachePayslip710(DocumentContext &doc)
{
    const db::Value termId = doc.Field(QStringLiteral("PayTermId"));
    const std::int64_t term = TermOf(termId);
    EmployerBlock(doc);
    Spacer(doc, kD0);
    Title(doc, QStringLiteral("ΑΝΑΛΥΤΙΚΟ ΕΚΚΑΘΑΡΙΣΤΙΚΟ ΣΗΜΕΙΩΜΑ ΑΠΟΔΟΧΩΝ"));
    Title(doc,
          PeriodHeading(RunPayTermName(doc, termId), termId, doc.Field(QStringLiteral("PayYear")),
                        doc.Field(QStringLiteral("PayMonth")),
                        doc.Field(QStringLiteral("PayAbsentStartDate")),
                        doc.Field(QStringLiteral("PayAbsentEndDate")), doc.mailedCopy));
    Spacer(doc, kD0);
    EmployeeBlock(doc, term);
    SalaryAnalysis(doc);
    Spacer(doc, kD5);
    Spacer(doc, kD0);
    // With filter slot 2 at 0, slot 6 chooses where the receipt text goes: 0 puts it here, before
    // the payment receipt, and 1 moves it to CachePayslipHours after the hours analysis.
    if (FilterIs(doc.mFilterArray, 2, 0) && FilterIs(doc.mFilterArray, 6, 0))
        AppendDocumentLine(doc, kD2, {{QStringLiteral("wF2"), Text(RunReceiptText(doc))}});
    PaymentReceipt(doc);
    // The hours analysis and the closing lines come last, after the payment receipt.
    CachePayslipHours(doc);
}

} // namespace reports
