/*
 * Builds the announcement of a contract's terms from the current contract row, as a sequence of
 * appended lines. Terms700 wraps the document and offers one helper per kind of line, and each
 * helper writes to its own section: D0 for titles, D1 for label and value, D2 for paragraphs and
 * D3 for signature pairs. CacheContractTerms700 calls these helpers in page order, reading the
 * company and employee columns named in ContractColumns. The working-time part either prints the
 * stored hours text or, for an hourly contract with a timetable, one line per timetable day. It
 * then returns the agreed hours, which are printed after those lines.
 */
#include "common/money.h"
#include "common/texts.h"
#include "common/values.h"
#include "reports/other/contract_documents.h"
#include "shell/context/working_context.h"

namespace reports {

namespace {

const QString kTitleKey = QStringLiteral("D0");
// Every label's value is prefixed with this separator, so the value column reads ": value" beside
// its label.
const QString kSeparator = QStringLiteral(": ");

// Holds only a reference to the document, so it must not outlive the DocumentContext passed to it.
class Terms700 {
public:
    explicit Terms700(DocumentContext &doc) : doc_(doc) {}

    // An empty text appends a blank title line, which the page uses as a spacer between blocks.
    void Title(const QString &text)
    {
        AppendTexts(doc_, kTitleKey, {QStringLiteral("wF0")}, {text});
    }
    // Two columns: the label, then the separator joined to the value, e.g. "Job" and ": X".
    void Label(const QString &label, const QString &value)
    {
        AppendTexts(doc_, QStringLiteral("D1"), {QStringLiteral("wF1_1"), QStringLiteral("wF1_2")},
                    {label, kSeparator + value});
    }
    void Paragraph(const QString &text)
    {
        AppendTexts(doc_, QStringLiteral("D2"), {QStringLiteral("wF2")}, {text});
    }
    void Signatures(const QString &left, const QString &right)
    {
        AppendTexts(doc_, QStringLiteral("D3"), {QStringLiteral("wF3_1"), QStringLiteral("wF3_2")},
                    {left, right});
    }
    // The column is named as a UTF-8 C string and read back as display text through FieldText.
    QString Text(const char *field) const
    {
        return FieldText(doc_.Field(QString::fromUtf8(field)));
    }

    // The day lines of the working time; returns the agreed hours of a timetable.
    QString WorkingTime();

private:
    DocumentContext &doc_;
};

QString HoursText(double hours)
{
    // Hours go through the money formatter, so they print in the same form as amounts.
    return AmountText(db::Value(hours));
}

QString Slots(const db::Recordset &row)
{
    QString text;
    // All five slots are always appended, each preceded by three spaces, so an empty slot still
    // adds its spaces.
    for (int slot = 0; slot < 5; ++slot)
        text += QStringLiteral("   ") + SlotText(row, slot);
    return text;
}

QString Terms700::WorkingTime()
{
    // The timetable is used only when PayWay is exactly 1 and ExistTimetable is yes. Any other
    // contract, including one with a missing PayWay, takes the stored working-hours text instead.
    const bool hourlyWithTimetable = NumericValue(doc_.Field(QStringLiteral("PayWay"))) == 1.0 &&
                                     IsYes(doc_.Field(QStringLiteral("ExistTimetable")));
    if (!hourlyWithTimetable) {
        const db::Value text = doc_.Field(QStringLiteral("TWorkingHours"));
        // A Null text prints "0". The agreed hours returned in this case come from WeeklyHours,
        // which reads as 0 when it is not numeric.
        Label(QStringLiteral("Ωράριο Εργασίας"),
              text.isNull() ? QStringLiteral("0") : FieldText(text));
        return HoursText(NumericValue(doc_.Field(QStringLiteral("WeeklyHours"))).value_or(0));
    }
    const bool twoWeeks = IsYes(doc_.Field(QStringLiteral("ProgramHours")));
    // ProgramHours of the company chooses between two weeks of timetable and week 1 only, so
    // TimetableRows gets its negation as firstWeekOnly.
    db::Recordset rows = TimetableRows(
        doc_.Database(), doc_.Field(QStringLiteral("TeachersRelations.Id")), !twoWeeks);
    double total = 0;
    for (; !rows.Eof(); rows.MoveNext()) {
        const db::Value day = rows.Field(QStringLiteral("WorkingOrderNo"));
        const db::Value hours = rows.Field(QStringLiteral("WorkingSumHours"));
        // The total sums every row's WorkingSumHours, counting a missing value as 0; five days of
        // 4 hours return 20.
        total = ComputeDouble(total, QStringLiteral("+"), NumericValue(hours).value_or(0));
        // Only the row whose day number is 1 carries a label, so the label stands once at the top
        // of each week and the other days get an empty label column.
        const bool monday = NumericValue(day) == 1.0;
        const QString dayName = WeekdayName(int(NumericValue(day).value_or(0)));
        if (twoWeeks) {
            QString label;
            if (monday)
                label = NumericValue(rows.Field(QStringLiteral("WorkingWeek"))) == 1.0
                            ? QStringLiteral("Ωράριο Εργασίας 1ης Εβδομάδος")
                            : QStringLiteral("Ωράριο Εργασίας 2ης Εβδομάδος");
            // A two-week line shows the day and its slots only, without the day's hours.
            Label(label, dayName + QLatin1Char(':') + Slots(rows));
        } else {
            // A one-week line also shows the day's hours before the slots, e.g. the day name, ":",
            // then "4" and the hours word.
            Label(monday ? QStringLiteral("Ωράριο Εργασίας") : QString(),
                  dayName + QLatin1Char(':') + HoursText(NumericValue(hours).value_or(0)) +
                      QStringLiteral(" Ώρες.  ") + Slots(rows));
        }
    }
    return HoursText(total);
}

} // namespace

void CacheContractTerms700(DocumentContext &document)
{
    Terms700 doc(document);
    doc.Title(QStringLiteral("ΑΝΑΓΓΕΛΙΑ ΟΡΩΝ ΑΤΟΜΙΚΗΣ ΣΥΜΒΑΣΗΣ ΕΡΓΑΣΙΑΣ"));
    doc.Title(QStringLiteral("(Π.Δ. 156/94, ΦΕΚ 102, τεύχος Α' της 5/7/94)"));
    doc.Title(QString());
    doc.Title(QStringLiteral("(ΣΤΟΙΧΕΙΑ ΕΡΓΟΔΟΤΗ - ΦΟΡΕΑ)"));
    doc.Title(QString());
    doc.Label(QStringLiteral("Επωνυμία Εταιρίας"), doc.Text("Company"));
    doc.Label(QStringLiteral("Είδος Επιχείρησης"), doc.Text("Job"));
    doc.Label(QStringLiteral("Διεύθυνση Εταιρίας"), doc.Text("Companies.Address"));
    doc.Label(QStringLiteral("Αριθμός Φορολογικού Μητρώου"), doc.Text("Companies.TaxNo"));
    doc.Label(QStringLiteral("Αριθμός Μητρώου ΙΚΑ"), doc.Text("IKANo"));
    doc.Label(QStringLiteral("Αριθμός Μητρώου ΤΕΑΧ"), doc.Text("TeaxNo"));
    doc.Label(QStringLiteral("Αριθμός Μητρώου ΤΕΑΙΓΕ"), doc.Text("TeaigeNo"));
    doc.Label(QStringLiteral("Υπεύθυνος για τον Νόμο"), doc.Text("Responsible"));
    doc.Label(QStringLiteral("Διεύθυνση Κατοικίας"), doc.Text("ResponsibleAddress"));
    doc.Label(QStringLiteral("Στοιχεία Ταυτότητας"), doc.Text("ResponsibleIdNo"));
    doc.Title(QString());
    doc.Title(QStringLiteral("ΣΤΟΙΧΕΙΑ ΕΡΓAZOMENOY"));
    doc.Title(QString());
    doc.Label(QStringLiteral("Oνοματεπώνυμο"),
              doc.Text("surname") + QLatin1Char(' ') + doc.Text("Name"));
    // FatherOrHusbandName receives Sex together with both names, and its result is printed as
    // text.
    doc.Label(QStringLiteral("Όνομα Πατρός ή Συζύγου"),
              FieldText(FatherOrHusbandName(document.Field(QStringLiteral("Sex")),
                                            document.Field(QStringLiteral("HusbandsName")),
                                            document.Field(QStringLiteral("FathersName")))));
    doc.Label(QStringLiteral("Όνομα Μητρός"), doc.Text("MothersName"));
    doc.Label(QStringLiteral("Ημ/νία Γέννησης"),
              DateText(document.Field(QStringLiteral("Dateofbirth"))));
    doc.Label(QStringLiteral("Αριθμός Δελτίου Ταυτότητας"), doc.Text("IdCardNo"));
    doc.Label(QStringLiteral("Αριθμός Φορολογικού Μητρώου"), doc.Text("TeachersMaster.TaxNo"));
    doc.Label(QStringLiteral("Α.Μ.Κ.Α."), doc.Text("amka"));
    doc.Label(QStringLiteral("Διεύθυνση Κατοικίας"),
              doc.Text("TeachersMaster.Address") + QStringLiteral(" - ") + doc.Text("ZipCode") +
                  QStringLiteral(" - ") + doc.Text("Area"));
    // The start and end dates are joined by " - "; each goes through DateText.
    doc.Label(QStringLiteral("Ημ/νία Πρόσληψης/Διακοπής"),
              DateText(document.Field(QStringLiteral("startdate"))) + QStringLiteral(" - ") +
                  DateText(document.Field(QStringLiteral("enddate"))));
    // The dotted runs are blanks to be filled in by hand on paper, and the number of dots sets
    // each blank's width.
    doc.Label(QStringLiteral("Διάρκεια σχέσης εργασίας"), QString(28, QLatin1Char('.')));
    doc.Label(QStringLiteral("Ειδικότητα"), doc.Text("Speciality"));
    doc.Label(QStringLiteral("Βαθμός (αν υπάρχει)"), QString(32, QLatin1Char('.')));
    doc.Label(QStringLiteral("Τόπος Παροχής Εργασίας"), QStringLiteral("Έδρα της Εταιρίας"));
    doc.Label(QStringLiteral("Συλλογική Σύμβαση Εργασίας"), QStringLiteral("Γ.Σ.Σ.Ε."));
    doc.Label(QStringLiteral("Μισθός, Ημερομίσθιο ή Ωρομίσθιο"),
              QString(42, QLatin1Char('.')) + QStringLiteral(" Ευρώ"));
    doc.Label(QStringLiteral("Πενθήμερο (Ναι, Όχι)"), QString(33, QLatin1Char('.')));
    // WorkingTime must run at this point: it appends its day lines now, so they stand above the
    // agreed-hours line that prints its return value.
    const QString agreed = doc.WorkingTime();
    doc.Label(QStringLiteral("Συμφωνηθείσες Ωρες Εργασίας"), agreed);
    doc.Title(QString());
    doc.Paragraph(
        QStringLiteral("- Η πληρωμή των αποδοχών θα γίνεται την .......................... "
                       "κάθε μήνα"));
    doc.Title(QString());
    doc.Paragraph(QStringLiteral("- Η άδεια θα χορηγήται σύμφωνα με το Α.Ν.539/1945,1346/1983  και "
                                 "την  ΕΓΣΣΕ"));
    doc.Title(QString());
    doc.Paragraph(QStringLiteral("- Η αποζημίωση θα χορηγήται σύμφωνα με τους Ν.2112/1920, "
                                 "3198/1955,1845/1989 και  2224/1994"));
    doc.Title(QString());
    doc.Paragraph(
        QStringLiteral("- Η υπερεργασία και οι υπερωρίες θα γίνονται όταν παρίσταται ανάγκη "
                       "και θα καταβάλλονται σύμφωνα με το Ν.435/1976 ΕΓΣΣΕ 26/2/1975"));
    doc.Title(QString());
    doc.Paragraph(
        QStringLiteral("- Κάθε μεταβολή των παραπάνω θα γίνεται εγγράφως και με ενημέρωση "
                       "του  εργαζομένου το αργότερο ένα μήνα μετά την πραγματοποίηση της "
                       "μεταβολής "));
    doc.Title(QString());
    // Each signature line pairs an employer column with an employee column; the first two lines
    // have text only on the employee's side.
    doc.Signatures(QString(), QStringLiteral("ΕΛΑΒΑ ΓΝΩΣΗ ΚΑΙ ΣΥΜΦΩΝΩ"));
    doc.Signatures(QString(), QStringLiteral("ΜΕ ΤΑ ΠΑΡΑΠΑΝΩ"));
    doc.Signatures(QStringLiteral("-Ο-"), QStringLiteral("-Ο-"));
    doc.Signatures(QStringLiteral("ΕΡΓΟΔΟΤΗΣ"), QStringLiteral("ΕΡΓΑΖΟΜΕΝΟΣ"));
}

} // namespace reports
