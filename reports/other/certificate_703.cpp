/*
 * Lays out the employer's certificate for a fixed-term or project contract, code 703, in two
 * layouts. Filter slot 1 equal to 0 chooses the labelled layout, CacheNextPage_703, and any other
 * value chooses the prose layout with dotted blanks, CacheNextPage_703B. DocumentScript maps the
 * same case to script 706, so the script and the rows agree. Only the labelled layout states a
 * wage. WageValue takes it either from the payroll engine, through ContractBasicSalary, or from
 * the contract's average amount, as filter slot 0 asks. Every line becomes a row of key "D0" to
 * "D3" appended to the document through AppendTexts.
 */
#include "common/money.h"
#include "common/texts.h"
#include "common/values.h"
#include "pay/engine/pay_in_lines.h"
#include "pay/engine/pay_state.h"
#include "pay/inputs/engine_context_fill.h"
#include "reports/other/contract_documents.h"
#include "shell/context/working_context.h"

#include <optional>

namespace reports {

namespace {

// Width of a dotted line. It is also the length of the full row of dots in the prose layout.
constexpr int kDottedLength = 255;
// Printed when no wage can be stated, leaving room for the amount to be written by hand.
const QString kWageBlank = QStringLiteral(":. . . . . . . . . . . . . . . . . . Ευρώ");

} // namespace

double ContractBasicSalary(DocumentContext &document, int payWay)
{
    shell::WorkingContext &context = *document.context;
    const std::int64_t relationId = document.Field(QStringLiteral("TeachersRelations.id")).toInt();
    // A fresh pay state is reset before the relation, pay way and master of the document's
    // contract are set, so no earlier run leaks into the result. Both factors are 1.0, so the full
    // hours and days are used.
    pay::PayState state;
    state.ResetPayState();
    state.PayRelationId = relationId;
    state.PayWayOfRelation = payWay;
    state.PayMasterId = document.Field(QStringLiteral("TeachersMaster.ID")).toInt();
    state.PayHoursFactor = 1.0;
    state.PayDaysFactor = 1.0;
    const pay::EngineContext engineContext = pay::WorkingEngineContext(context);
    pay::PayEngine engine(context.AppDatabase, engineContext, state);
    // The engine is built on the working context's settings, and the amount of pay code "S01" for
    // this relation is its result.
    return pay::ComputePayInAmount(engine, false, true, QStringLiteral("S01"), 0, relationId,
                                   engineContext.TwoWeekTimetable, 0, 0, 0, -1, 0);
}

namespace {

// The wage of the chosen kind (slot 0: 1 hourly, 2 daily, 3 monthly), or the dotted blank.
QString WageValue(DocumentContext &document)
{
    const db::Value payWayValue = document.Field(QStringLiteral("PayWay"));
    // The pay way is read as a number; a null or non-numeric value gives no value.
    const std::optional<double> payWay = NumericValue(payWayValue);
    // A contract without a way of payment has no wage to state.
    if (!payWay)
        return kWageBlank;
    const std::optional<double> choice = NumericValue(document.mFilterArray[0]);
    // Only slot values 1 and 2 are kept; every other value, 3 included, becomes 0, which stands
    // for monthly.
    const int kind = choice && (*choice == 1 || *choice == 2) ? int(*choice) : 0;
    const double salary = ContractBasicSalary(document, int(*payWay));
    // A null value prints the colon and currency with no number between them.
    const auto amount = [](const db::Value &value) {
        return value.isNull() ? QStringLiteral(": ") + QStringLiteral(" Ευρώ")
                              : QStringLiteral(": ") + AmountText(value) + QStringLiteral(" Ευρώ");
    };
    // A monthly choice on a contract of pay way 0 uses the engine's salary, and a zero or negative
    // salary prints the blank.
    if (*payWay == 0 && kind == 0)
        return salary > 0 ? amount(salary) : kWageBlank;
    const db::Value average = document.Field(QStringLiteral("AverageAmnt"));
    // Only a stored zero counts as zero here. A null average does not, and with a matching pay way
    // it reaches the last line and prints the colon and currency with no number.
    const bool averageZero = !average.isNull() && NumericValue(average).value_or(0) == 0;
    // A pay way that differs from the choice prints the blank, unless the choice is monthly and
    // the salary is positive. Pay way 1 with choice 1 and an average of 12.5 prints 12.5; pay way
    // 1 with choice 2 prints the blank.
    if (averageZero || int(*payWay) != kind)
        return salary > 0 && kind == 0 ? amount(salary) : kWageBlank;
    return amount(average);
}

QString WageLabel(const ReportFilters &filters)
{
    // The label follows the same slot-0 rule as WageValue, so any value other than 1 or 2 gets the
    // monthly label.
    if (FilterIs(filters, 0, 1))
        return QStringLiteral("Με Μέσο Μικτό Ωρομίσθιο");
    if (FilterIs(filters, 0, 2))
        return QStringLiteral("Με Μέσο Μικτό Ημερομίσθιο");
    return QStringLiteral("Με Μέσο Μικτό Μηνιαίο Μισθό");
}

// The text and dots up to 255 characters; a longer text is cut to 255.
QString DottedLine(const QString &text)
{
    // Otherwise the text is padded with dots: a 3-character text gets 252 dots, making 255 in all.
    if (text.size() >= kDottedLength)
        return text.left(kDottedLength);
    return text + PadRight(QString(), kDottedLength - int(text.size()), QStringLiteral("."));
}

} // namespace

void CacheCertificate703(DocumentContext &document)
{
    // Slot 1 equal to 0 gives the labelled layout; a null or any other value gives the prose
    // layout.
    if (FilterIs(document.mFilterArray, 1, 0))
        CacheNextPage_703(document);
    else
        CacheNextPage_703B(document);
}

int DocumentScript(int code, const ReportFilters &filters)
{
    // Only code 703 is remapped; any other code is returned unchanged.
    return code == 703 && FilterIs(filters, 1, 0) ? 706 : code;
}

void CacheNextPage_703(DocumentContext &document)
{
    // Field text and date text of the current document row. Titles with an empty value serve as
    // blank spacer rows.
    const auto text = [&](const char *name) {
        return FieldText(document.Field(QString::fromUtf8(name)));
    };
    const auto date = [&](const char *name) {
        return DateText(document.Field(QString::fromUtf8(name)));
    };
    const auto title = [&](const QString &value) {
        AppendTexts(document, QStringLiteral("D0"), {QStringLiteral("wF0")}, {value});
    };
    // Label rows put the name in the first column and the value, after ": ", in the second.
    const auto label = [&](const QString &name, const QString &value) {
        AppendTexts(document, QStringLiteral("D1"),
                    {QStringLiteral("wF1_1"), QStringLiteral("wF1_2")},
                    {name, QStringLiteral(": ") + value});
    };
    const auto paragraph = [&](const QString &value) {
        AppendTexts(document, QStringLiteral("D2"), {QStringLiteral("wF2")}, {value});
    };
    const auto signature = [&](const QString &value) {
        AppendTexts(document, QStringLiteral("D3"),
                    {QStringLiteral("wF3_1"), QStringLiteral("wF3_2")}, {QString(), value});
    };

    title(QStringLiteral("ΒΕΒΑΙΩΣΗ - ΔΗΛΩΣΗ ΕΡΓΟΔΟΤΗ Για συμβάσεις Ορισμένου Χρόνου ή Έργου"));
    title(QString());
    label(QStringLiteral("Ο πιο κάτω Εργοδότης"), text("Company"));
    label(QStringLiteral("Είδος Επιχείρησης"), text("Job"));
    label(QStringLiteral("Διεύθυνση Εταιρίας"), text("Companies.Address"));
    label(QStringLiteral("Αριθμός Μητρώου ΙΚΑ"), text("IKANo"));
    label(QStringLiteral("Αριθμός Μητρώου ΤΕΑΧ"), text("TeaxNo"));
    label(QStringLiteral("Αριθμός Μητρώου ΤΕΑΙΓΕ"), text("TeaigeNo"));
    label(QStringLiteral("Τηλέφωνο"), text("Companies.Phone0") + QLatin1Char(' ') +
                                          text("Companies.Phone1") + QLatin1Char(' ') +
                                          text("Companies.Phone2"));
    label(QStringLiteral("Αριθμός Φορολογικού Μητρώου"), text("Companies.TaxNo"));
    label(QStringLiteral("Στοιχεία Ταυτότητας"), text("ResponsibleIdNo"));
    title(QString());
    paragraph(QStringLiteral("- ΒΕΒΑΙΩΝΩ και δηλώνω υπεύθυνα, με την παρούσα Βεβαίωση/Δήλωση και "
                             "έχοντας γνώση των συνεπειών για ψευδή δήλωση, ότι η/ο "
                             "ασφαλισμένη/ος"));
    title(QString());
    title(QString());
    label(QStringLiteral("Oνοματεπώνυμο"), text("surname") + QLatin1Char(' ') + text("Name"));
    // The name printed is chosen from the sex, the husband's name and the father's name by
    // FatherOrHusbandName.
    label(QStringLiteral("Όνομα Πατρός ή Συζύγου"),
          FieldText(FatherOrHusbandName(document.Field(QStringLiteral("Sex")),
                                        document.Field(QStringLiteral("HusbandsName")),
                                        document.Field(QStringLiteral("FathersName")))));
    label(QStringLiteral("Ημ/νία Γέννησης"), date("Dateofbirth"));
    label(QStringLiteral("Υπηκοότητα"), text("Nationality"));
    label(QStringLiteral("Α.Φ.Μ."), text("TeachersMaster.TaxNo"));
    label(QStringLiteral("Στοιχεία Ταυτότητας"), text("IdCardNo"));
    label(QStringLiteral("Α.Μ.Κ.Α."), text("amka"));
    label(QStringLiteral("Αριθμός Μητρώου ΙΚΑ"), text("IKANumber"));
    label(QStringLiteral("Αριθμός Μητρώου ΤΕΑΧ"), text("TEAXNumber"));
    label(QStringLiteral("Αριθμός Μητρώου ΤΕΑΙΓΕ"), text("TEAIGENumber"));
    title(QString());
    label(QStringLiteral("Ειδικότητα"), text("Speciality"));
    label(QStringLiteral("Από"), date("startdate"));
    label(QStringLiteral("Έως"), date("enddate"));
    // Appended directly rather than through label, because WageValue already begins with ": ".
    AppendTexts(document, QStringLiteral("D1"), {QStringLiteral("wF1_1"), QStringLiteral("wF1_2")},
                {WageLabel(document.mFilterArray), WageValue(document)});
    title(QString());
    paragraph(QStringLiteral("οπότε και απολύθηκε επειδή έληξε ο συμπεφωνημένος χρόνος"));
    title(QString());
    label(QStringLiteral("Οικογενειακή Κατάσταση"), text("FamilyStatus"));
    // The last working day repeats the contract's end date.
    label(QStringLiteral("Τελευταία Ημέρα Εργασίας η"), date("enddate"));
    title(QString());
    paragraph(QStringLiteral("- Η βεβαίωση αυτή δίνεται στον πιο πάνω μισθωτό, για να την "
                             "χρησιμοποιήσει στον Οργανισμό Απασχολήσεως Εργατικού Δυναμικού, "
                             "προκειμένου να του χορηγηθεί επίδομα ανεργίας"));
    title(QString());
    title(QString());
    // Thirty dots leave room for the place, followed by the work date of the context.
    signature(QString(30, QLatin1Char('.')) + QLatin1Char(' ') +
              DateText(db::Value(document.context->WorkDate)));
    title(QString());
    title(QString());
    signature(QStringLiteral("Ο ΕΡΓΟΔΟΤΗΣ"));
}

void CacheNextPage_703B(DocumentContext &document)
{
    const auto text = [&](const char *name) {
        return FieldText(document.Field(QString::fromUtf8(name)));
    };
    // A field that is empty or only whitespace is replaced by the given number of dots, so it can
    // be filled in by hand.
    const auto orDots = [&](const char *name, int dots) {
        const QString value = text(name);
        return value.trimmed().isEmpty() ? QString(dots, QLatin1Char('.')) : value;
    };
    const auto title = [&](const QString &value) {
        AppendTexts(document, QStringLiteral("D0"), {QStringLiteral("wF0")}, {value});
    };
    const auto line = [&](const QString &value) {
        AppendTexts(document, QStringLiteral("D1"), {QStringLiteral("wF1")}, {value});
    };
    const auto dotted = [&](const QString &value) { line(DottedLine(value)); };
    const auto signature = [&](const QString &value) {
        AppendTexts(document, QStringLiteral("D3"),
                    {QStringLiteral("wF3_1"), QStringLiteral("wF3_2")}, {QString(), value});
    };
    const db::Value end = document.Field(QStringLiteral("enddate"));
    // Called at once with 25: a value that is not a date gives 25 dots. The last working day below
    // uses 30 instead.
    const QString endOrDots = [&](int dots) {
        return DateValue(end) ? DateText(end) : QString(dots, QLatin1Char('.'));
    }(25);

    title(QStringLiteral("ΒΕΒΑΙΩΣΗ - ΔΗΛΩΣΗ - ΕΡΓΟΔΟΤΗ"));
    title(QStringLiteral("ΓΙΑ ΣΥΜΒΑΣΕΙΣ ΟΡΙΣΜΕΝΟΥ ΧΡΟΝΟΥ Ή ΕΡΓΟΥ"));
    title(QString());
    dotted(QStringLiteral("Ο πιο κάτω Εργοδότης    ") + text("Company"));
    dotted(QStringLiteral("Είδος Επιχείρησης    ") + text("Job"));
    line(QStringLiteral("Διεύθυνση Εταιρίας οδός    ") + text("CompanyIKAAddress") +
         QStringLiteral("    αριθ.    ") + text("CompanyIKAAddrNumber") +
         QStringLiteral("    Τ.Κ.    ") + text("CompanyIKAZipCode"));
    line(QStringLiteral("Α.Μ. (Αγοράς Ενσήμων ΙΚΑ)    ") + text("IKANo") +
         QStringLiteral("    Τηλέφωνο    ") + text("Companies.Phone0"));
    line(QStringLiteral("Αριθμός Φορολογικού Μητρώου    ") + text("Companies.TaxNo"));
    title(QString());
    // The whole statement about the employee, from name to end date, is one D2 paragraph, so its
    // parts flow as a single text.
    AppendTexts(
        document, QStringLiteral("D2"), {QStringLiteral("wF2")},
        {QStringLiteral(
             "-    ΒΕΒΑΙΩΝΩ και δηλώνω υπεύθυνα, με την παρούσα Βεβαίωση/Δήλωση και "
             "έχοντας γνώση των συνεπειών για ψευδή δήλωση, ότι η/ο ασφαλισμένη/ος    ") +
         text("Name") + QStringLiteral("    ") + text("surname") + QStringLiteral("   του   ") +
         orDots("FathersName", 25) + QStringLiteral("   με Α.Μ. Ι.Κ.Α.   ") +
         orDots("IKANumber", 41) +
         QStringLiteral("   απασχολήθηκε στην επιχείρησή μου με σχέση εργασίας ορισμένου χρόνου ή "
                        "έργου με την ειδικότητα   ") +
         orDots("Speciality", 41) + QStringLiteral("   από   ") +
         DateText(document.Field(QStringLiteral("startdate"))) + QStringLiteral("   μέχρι   ") +
         endOrDots +
         QStringLiteral("   οπότε και απολύθηκε επειδή έληξε ο συμπεφωνημένος χρόνος ή "
                        "περατώθηκε το έργο.")});
    // This layout never prints an amount. The wage is always a run of 41 dots and a space after
    // the label chosen by slot 0.
    const QString dots41 = QString(41, QLatin1Char('.')) + QLatin1Char(' ');
    if (FilterIs(document.mFilterArray, 0, 1))
        dotted(QStringLiteral("- Η/Ο ανωτέρω ασφαλισμένη/ος έπαιρνε Ωρομίσθιο ευρώ: ") + dots41);
    else if (FilterIs(document.mFilterArray, 0, 2))
        dotted(QStringLiteral("- Η/Ο ανωτέρω ασφαλισμένη/ος έπαιρνε Ημερομίσθιο ευρώ: ") + dots41);
    else
        dotted(
            QStringLiteral("- Η/Ο ανωτέρω ασφαλισμένη/ος έπαιρνε Μηνιαίες Μικτές Αποδοχές ευρώ: ") +
            dots41);
    // A full row of 255 dots leaves a second line for the wage or remarks.
    line(QString(kDottedLength, QLatin1Char('.')));
    dotted(QStringLiteral("- Οικογενειακή Κατάσταση μισθωτού:   ") + text("FamilyStatus"));
    dotted(QStringLiteral("- Τελευταία μέρα εργασίας η   ") +
           (DateValue(end) ? DateText(end) : QString(30, QLatin1Char('.'))));
    AppendTexts(
        document, QStringLiteral("D2"), {QStringLiteral("wF2")},
        {QStringLiteral("-    Η βεβαίωση αυτή δίνεται στην/στον πιο πάνω μισθωτό, για να την "
                        "χρησιμοποιήσει στον Οργανισμό Απασχολήσεως Εργατικού Δυναμικού, "
                        "προκειμένου να της/του χορηγηθεί επίδομα ανεργίας.")});
    title(QString());
    title(QString());
    signature(QString(30, QLatin1Char('.')) + QLatin1Char(' ') +
              DateText(db::Value(document.context->WorkDate)));
    title(QString());
    signature(QStringLiteral("Ο ΕΡΓΟΔΟΤΗΣ"));
}

} // namespace reports
