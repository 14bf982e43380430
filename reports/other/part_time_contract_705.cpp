/*
 * Writes the text of a part-time or fixed-term employment contract into the DocumentContext, in
 * print order, as a series of one-text lines keyed D0 to D6. CachePartTimeContract705 reads
 * employer, employee and contract fields through document.Field. TimetableTime turns the
 * contract's timetable into days, weekly hours and a daily-hours text, and PayRow builds the pay
 * line from PayWay. Filter 0 chooses the title. Days, daily hours and parts of the pay line print
 * as dotted blanks when the data for them is missing.
 */
#include "common/money.h"
#include "common/texts.h"
#include "common/values.h"
#include "reports/other/contract_documents.h"
#include "shell/context/working_context.h"

namespace reports {

namespace {

// The key of title and blank lines, which differ only in column: wF0 for titles and wF5 for
// blanks.
const QString kD0 = QStringLiteral("D0");

// Working days, weekly hours and the daily-hours text of the contract.
struct WorkingTime {
    int days = 0;
    double hours = 0;
    QString daily;
};

// Every counted day (hours above 0) gives its name, then its slot texts; a timetable without any
// slot text gives no daily-hours text, so that the dotted rows stand for it.
WorkingTime TimetableTime(DocumentContext &doc)
{
    WorkingTime time;
    bool anySlotText = false;
    db::Recordset rows =
        TimetableRows(doc.Database(), doc.Field(QStringLiteral("TeachersRelations.Id")), true);
    for (; !rows.Eof(); rows.MoveNext()) {
        const double hours =
            NumericValue(rows.Field(QStringLiteral("WorkingSumHours"))).value_or(0);
        // Weekly hours add every row's WorkingSumHours, whether or not the day is counted, so a
        // non-positive row still enters the total.
        time.hours = ComputeDouble(time.hours, QStringLiteral("+"), hours);
        if (!(hours > 0))
            continue;
        ++time.days;
        // Each counted day adds five spaces and its weekday name by WorkingOrderNo, followed by
        // its non-blank slot texts. Two days of 4 hours each give days 2, hours 8 and two names.
        time.daily += QStringLiteral("     ") +
                      WeekdayName(int(
                          NumericValue(rows.Field(QStringLiteral("WorkingOrderNo"))).value_or(0)));
        for (int slot = 0; slot < 5; ++slot) {
            const QString text = SlotText(rows, slot);
            if (text.trimmed().isEmpty())
                continue;
            anySlotText = true;
            time.daily += QLatin1Char(' ') + text;
        }
    }
    if (!anySlotText)
        time.daily.clear();
    return time;
}

QString PayRow(const db::Value &payWay, const db::Value &amount)
{
    // The salary half is always a dotted blank; only the second half follows PayWay.
    const QString salary = QStringLiteral("Ε. ΑΠΟΔΟΧΕΣ: 1.Μισθός ") +
                           QString(25, QLatin1Char('.')) + QStringLiteral("  ");
    // A null PayWay, a non-numeric one read as -1, or any value other than 0, 1 and 2 gives an
    // empty text, which still goes out as an empty line.
    if (payWay.isNull())
        return QString();
    switch (int(NumericValue(payWay).value_or(-1))) {
    case 0:
        // PayWay 0 leaves the hourly rate as 35 dots; 1 and 2 print AverageAmnt as an hourly or a
        // daily rate.
        return salary + QStringLiteral("2.Ωρομίσθιο ") + QString(35, QLatin1Char('.'));
    case 1:
        return salary + QStringLiteral("2.Ωρομίσθιο ") + AmountText(amount) +
               QStringLiteral(" Ευρώ");
    case 2:
        return salary + QStringLiteral("2.Ημερομίσθιο ") + AmountText(amount) +
               QStringLiteral(" Ευρώ");
    default:
        return QString();
    }
}

} // namespace

void CachePartTimeContract705(DocumentContext &document)
{
    const auto text = [&](const char *field) {
        return FieldText(document.Field(QString::fromUtf8(field)));
    };
    const auto date = [&](const char *field) {
        return DateText(document.Field(QString::fromUtf8(field)));
    };
    const auto title = [&](const QString &value) {
        AppendTexts(document, kD0, {QStringLiteral("wF0")}, {value});
    };
    const auto blank = [&] { AppendTexts(document, kD0, {QStringLiteral("wF5")}, {QString()}); };
    const auto heading = [&](const QString &value) {
        AppendTexts(document, QStringLiteral("D1"), {QStringLiteral("wF1")}, {value});
    };
    const auto line = [&](const QString &value) {
        AppendTexts(document, QStringLiteral("D2"), {QStringLiteral("wF2")}, {value});
    };
    const auto dotted = [&](const QString &value) {
        AppendTexts(document, QStringLiteral("D3"), {QStringLiteral("wF3")}, {value});
    };
    const auto signatures = [&](const QString &left, const QString &middle, const QString &right) {
        AppendTexts(document, QStringLiteral("D4"),
                    {QStringLiteral("wF4_1"), QStringLiteral("wF4_2"), QStringLiteral("wF4_3")},
                    {left, middle, right});
    };

    // Filter 0 equal to 1 gives the one-line terms title; anything else gives the fixed-term title
    // and its legal reference line.
    if (FilterIs(document.mFilterArray, 0, 1)) {
        title(QStringLiteral("ΟΡΟΙ ΑΤΟΜΙΚΗΣ ΣΥΜΒΑΣΗΣ ΕΡΓΑΣΙΑΣ ΜΕΡΙΚΗΣ ΑΠΑΣΧΟΛΗΣΗΣ"));
    } else {
        title(QStringLiteral("ΣΥΜΒΑΣΗ ΕΡΓΑΣΙΑΣ ΟΡΙΣΜΕΝΟΥ ΧΡΟΝΟΥ"));
        title(QStringLiteral("(Π.Δ. 156/94, ΦΕΚ 102, τεύχος Α' της 5/7/94)"));
    }
    blank();
    heading(QStringLiteral("ΑΠΟ ΤΟΝ ΕΡΓΟΔΟΤΗ"));
    blank();
    line(QStringLiteral("ΕΠΩΝΥΜΙΑ :") + text("Company"));
    blank();
    line(QStringLiteral("ΔΙΕΥΘΥΝΣΗ :") + text("Companies.Address"));
    blank();
    line(QStringLiteral("ΟΝ/ΜΟ ΕΚΠΡΟΣΩΠΟΥ :") + text("Responsible"));
    // A title with an empty text serves as the spacer between blocks.
    title(QString());
    heading(QStringLiteral("ΠΡΟΣ ΤΟΝ ΕΡΓAZOMENO"));
    title(QString());
    line(QStringLiteral("ΟΝ/ΜΟ :") + text("surname") + QLatin1Char(' ') + text("Name") +
         QStringLiteral("        ΟΝΟΜΑ ΠΑΤΡΟΣ : ") + text("FathersName"));
    blank();
    line(QStringLiteral("Δ/ΝΣΗ ΚΑΤΟΙΚΙΑΣ :") + text("TeachersMaster.Address") +
         QStringLiteral("  ") + text("ZipCode") + QStringLiteral("  ") + text("Area"));
    blank();
    line(QStringLiteral("ΣΤΟΙΧΕΙΑ ΤΑΥΤΟΤΗΤΑΣ :") + text("IdCardNo") + QStringLiteral("  ") +
         date("IdCardDate") + QStringLiteral("  ") + text("IdCardOffice"));
    title(QString());
    heading(QStringLiteral("ΟΡΟΙ ΑΤΟΜΙΚΗΣ ΣΥΜΒΑΣΗΣ ΕΡΓΑΣΙΑΣ"));
    title(QString());
    // A yes in SubRelation ticks the fixed-term box; anything else ticks the open-ended one.
    line(
        IsYes(document.Field(QStringLiteral("SubRelation")))
            ? QStringLiteral("Α. ΕΙΔΟΣ ΣΥΜΒΑΣΗΣ : |_X_| Ορισμένου χρόνου   |___| Αορίστου χρόνου")
            : QStringLiteral("Α. ΕΙΔΟΣ ΣΥΜΒΑΣΗΣ : |___| Ορισμένου χρόνου   |_X_| Αορίστου χρόνου"));
    blank();
    line(QStringLiteral("-   1.ΗΜΕΡΟΜΗΝΙΑ ΕΝΑΡΞΗΣ ΣΥΜΒΑΣΗΣ :") + date("startdate"));
    blank();
    line(QStringLiteral("-   2.ΗΜΕΡΟΜΗΝΙΑ ΛΗΞΗΣ ΣΥΜΒΑΣΗΣ :") + date("enddate"));
    blank();
    line(QStringLiteral("Β. ΧΡΟΝΟΣ ΑΠΑΣΧΟΛΗΣΗΣ :"));
    blank();

    WorkingTime time;
    if (IsYes(document.Field(QStringLiteral("ExistTimetable"))))
        time = TimetableTime(document);
    else
        time.hours = NumericValue(document.Field(QStringLiteral("WeeklyHours"))).value_or(0);
    // Days print only when at least one was counted, and as 71 dots otherwise. Hours always print,
    // as 0 when nothing was read.
    line(QStringLiteral("-   ΗΜΕΡΕΣ ΕΒΔΟΜΑΔΙΑΙΩΣ : ") +
         (time.days > 0 ? QString::number(time.days) : QString(71, QLatin1Char('.'))));
    blank();
    line(QStringLiteral("-   ΏΡΕΣ ΕΒΔΟΜΑΔΙΑΙΩΣ :") + PlainNumber(db::Value(time.hours)));
    blank();
    // A daily text that trims to nothing gives three dotted D3 lines instead of the D6 line.
    if (!time.daily.trimmed().isEmpty()) {
        AppendTexts(document, QStringLiteral("D6"), {QStringLiteral("wF6")},
                    {QStringLiteral("-   ΩΡΑΡΙΟ ΗΜΕΡΗΣΙΑΣ ΑΠΑΣΧΟΛΗΣΗΣ : ") + time.daily});
    } else {
        dotted(QStringLiteral("-   ΩΡΑΡΙΟ ΗΜΕΡΗΣΙΑΣ ΑΠΑΣΧΟΛΗΣΗΣ :") +
               QString(182, QLatin1Char('.')));
        blank();
        dotted(QStringLiteral("-   ") + QString(234, QLatin1Char('.')));
        blank();
        dotted(QStringLiteral("-   ") + QString(232, QLatin1Char('.')));
    }
    blank();
    line(QStringLiteral("Γ. ΤΟΠΟΣ ΠΑΡΟΧΗΣ ΕΡΓΑΣΙΑΣ : Έδρα της Εταιρίας"));
    blank();
    line(QStringLiteral("Δ. ΕΙΔΙΚΟΤΗΣ ΕΡΓΑΖΟΜΕΝΟΥ : ") + text("Speciality"));
    blank();
    line(PayRow(document.Field(QStringLiteral("PayWay")),
                document.Field(QStringLiteral("AverageAmnt"))));
    title(QString());
    title(QString());
    // The work date comes from the document's context and follows a dotted blank of 30.
    signatures(QString(), QString(),
               QString(30, QLatin1Char('.')) + QLatin1Char(' ') +
                   DateText(db::Value(document.context->WorkDate)));
    signatures(QString(), QStringLiteral("ΟΙ ΣΥΜΒΑΛΛΟΜΕΝΟΙ"), QString());
    title(QString());
    title(QString());
    signatures(QStringLiteral("Ο ΕΡΓΟΔΟΤΗΣ"), QString(), QStringLiteral("Ο ΕΡΓΑΖΟΜΕΝΟΣ"));
    for (int i = 0; i < 4; ++i)
        title(QString());
    signatures(QStringLiteral("ΣΦΡΑΓΙΔΑ - ΥΠΟΓΡΑΦΗ"), QString(), QStringLiteral("ΥΠΟΓΡΑΦΗ"));
}

} // namespace reports
