/*
 * Builds the dismissal notice for one employee as a fixed sequence of cache lines. Titles go on
 * D0, single text lines on D1, captions on D3, and two-column lines on D<n> through the pair
 * helper. Each line reads fields of the current row through document.Field, so the recordset must
 * stand on the employee being printed. Blank fields become runs of underscores to be written in by
 * hand, and every D1 line is cut to 255 characters.
 */
#include "common/lookups.h"
#include "common/values.h"
#include "platform/support/text_converter.h"
#include "reports/other/contract_documents.h"
#include "shell/context/working_context.h"

namespace reports {

namespace {

// The length every underscored label and every D1 line is padded or cut to.
constexpr int kLineLength = 255;

// The label and underscores up to the whole line.
QString Underscored(const QString &label)
{
    // Pads with underscores, then cuts: a 10-character label gets 245 underscores, while a
    // 300-character label gets none (the max keeps the count from going negative) and is cut to
    // its first 255 characters.
    return (label + QString(std::max(0, kLineLength - int(label.size())), QLatin1Char('_')))
        .left(kLineLength);
}

// The text and blanks up to `width`; a longer text stays as it is.
QString Filled(const QString &text, int width)
{
    return text.size() < width ? text + QString(width - text.size(), QLatin1Char(' ')) : text;
}

// The field's text in capitals without accents, the form in which every name on the notice prints;
// a null field goes through FieldText as an empty text.
QString Capitals(const db::Value &value)
{
    return TextConverter::UpperNoAccents(FieldText(value));
}

} // namespace

void CacheNextPage_708(DocumentContext &document)
{
    const auto field = [&](const char *name) { return document.Field(QString::fromUtf8(name)); };
    const auto title = [&](const QString &value) {
        AppendTexts(document, QStringLiteral("D0"), {QStringLiteral("wF0")}, {value});
    };
    // D1 lines are cut to kLineLength, so text that Filled pads past 255 characters is lost at the
    // end.
    const auto line = [&](const QString &value) {
        AppendTexts(document, QStringLiteral("D1"), {QStringLiteral("wF1")},
                    {value.left(kLineLength)});
    };
    // pair(5, a, b) appends line D5 with a in wF5_1 and b in wF5_2; empty texts on both sides make
    // a spacing line.
    const auto pair = [&](int key, const QString &left, const QString &right) {
        const QString n = QString::number(key);
        AppendTexts(document, QLatin1Char('D') + n,
                    {QStringLiteral("wF%1_1").arg(n), QStringLiteral("wF%1_2").arg(n)},
                    {left, right});
    };
    const auto caption = [&](const QString &value) {
        AppendTexts(document, QStringLiteral("D3"), {QStringLiteral("wF3")}, {value});
    };
    // The label and the field in capitals, or underscores for no text.
    const auto capitalsOrUnderscores = [&](const QString &label, const db::Value &value) {
        line(IsBlank(value) ? Underscored(label) : label + Capitals(value));
    };
    // The place-and-date blank: 24 underscores, then " 20___" for the year to be finished by hand.
    const QString placeAndDate = QString(24, QLatin1Char('_')) + QStringLiteral(" 20___");

    title(QStringLiteral("ΚΑΤΑΓΓΕΛΙΑ ΣΥΜΒΑΣΗΣ ΕΡΓΑΣΙΑΣ"));
    title(QString());
    line(Underscored(QStringLiteral("Τ")));
    pair(5, QString(), QString());
    line(QStringLiteral("Προς τ_____ Μισθωτό της επιχείρησής μας:   ") + Capitals(field("Name")));
    pair(5, QString(), QStringLiteral("(Όνομα)"));
    // The surname is padded to 60 characters so the father's name starts at the same column
    // whenever the surname is shorter; a longer surname pushes it right.
    line(Filled(Capitals(field("surname")), 60) + QStringLiteral(" του   ") +
         Capitals(field("FathersName")));
    pair(5, QStringLiteral("(Επώνυμο)"), QStringLiteral("(Όνομα Πατέρα)"));
    // The address part is padded to 90 before the postcode label; the postcode prints as its
    // FieldText, not in capitals.
    line(Filled(QStringLiteral("Δ/νση κατοικίας   ") + Capitals(field("TeachersMaster.Address")),
                90) +
         QStringLiteral(" Τ.Κ.  ") + FieldText(field("ZipCode")));
    pair(5, QString(), QString());
    line(QStringLiteral("Σας πληροφορούμε ότι, συμφωνα με το Ν.3198/55, καταγγέλουμε τη σύμβαση "
                        "που υπάρχει"));
    pair(5, QString(), QString());
    line(Underscored(QStringLiteral("μεταξύ μας για εργασία αορίστου χρόνου, από την ")));
    pair(5, QString(), QStringLiteral("(Ημερομηνία απόλυσης)"));
    line(QStringLiteral("Και σας καλούμε να παρουσιαστείτε στο Ταμείο μας για να εισπράξετε τη "
                        "νόμιμη αποζημίωση σας."));
    pair(5, QString(), QString());
    pair(2, placeAndDate, QString());
    pair(2, QStringLiteral("Ο Εργοδότης (ή πληρεξούσιος δικηγόρος)"),
         QStringLiteral("Έλαβα γνώση της απόλυσής μου σήμερα"));
    pair(2, QString(), QString(33, QLatin1Char('_')));
    pair(2, QString(), QStringLiteral("Υπογραφή απολυόμενου"));
    title(QString());
    caption(QStringLiteral("(Υπογραφή - Σφραγίδα)"));
    caption(QStringLiteral("Δηλώνω υπεύθυνα ότι τα στοιχεία της επιχείρησής μου και του πιο πάνω"));
    caption(QStringLiteral("απολυόμενου μισθωτού είναι τα ακόλουθα:"));
    title(QStringLiteral("ΣΤΟΙΧΕΙΑ ΕΠΙΧΕΙΡΗΣΗΣ"));
    line(QStringLiteral("1) Επωνυμία ") + Capitals(field("Company")));
    line(QStringLiteral("2) Αντικείμενο ") + Capitals(field("Job")));
    // Read once, because a null postcode prints five underscores instead of its text.
    const db::Value zip = field("CompanyIKAZipCode");
    // Street and number are joined with two spaces before conversion, so both print in capitals
    // without accents; empty parts still leave the two spaces.
    line(Filled(QStringLiteral("3) Διεύθυνση ") +
                    TextConverter::UpperNoAccents(FieldText(field("CompanyIKAAddress")) +
                                                  QStringLiteral("  ") +
                                                  FieldText(field("CompanyIKAAddrNumber"))),
                90) +
         QStringLiteral(" Ταχ.Κωδ.  ") + (zip.isNull() ? QStringLiteral("_____") : FieldText(zip)));
    const QString responsible = QStringLiteral("4) Ονοματεπώνυμο εκπροσώπου ");
    // Only a null representative gives underscores; a non-null empty one prints the label alone.
    line(field("Responsible").isNull() ? Underscored(responsible)
                                       : responsible + Capitals(field("Responsible")));
    const QString ikaNo = QStringLiteral("5) Αριθ. βιβλ. αγοράς ενσήμων (εργοδότη) ");
    // Here a blank value, not only a null one, gives underscores.
    line(IsBlank(field("IKANo")) ? Underscored(ikaNo) : ikaNo + FieldText(field("IKANo")));
    title(QStringLiteral("ΣΤΟΙΧΕΙΑ ΑΠΟΛΥΟΜΕΝΟΥ"));
    // The specialty category has no field behind it and is always left to fill in by hand.
    line(Underscored(QStringLiteral("1) Ειδικότητα (α): ")));
    capitalsOrUnderscores(QStringLiteral("2) Επάγγελμα, επακριβώς προσδιορισμένο (β): "),
                          field("Speciality"));
    // Calendar years between the birth and the working date.
    int age = 0;
    // Only the years are subtracted, so a birth in any month of 1980 and a working date in 2023
    // give 43; the max turns a birth year after the working year into 0.
    if (const std::optional<QDate> born = DateValue(field("Dateofbirth")))
        age = std::max(0, document.context->WorkDate.year() - born->year());
    const QString ageLabel = QStringLiteral("3) Ηλικία: ");
    // An age of 0 prints underscores instead; it comes from no birth date or from a birth in the
    // working year or later.
    line(age > 0 ? ageLabel + QString::number(age) + QStringLiteral(" ΕΤΩΝ ")
                 : Underscored(ageLabel));
    capitalsOrUnderscores(QStringLiteral("4) Οικογενειακή Κατάσταση: "), field("FamilyStatus"));
    // These seven items have no field behind them and always print as underscored blanks.
    for (const char *label : {"5) Οργανισμός στον οποίο είναι ασφαλισμένος: ",
                              "6) Αποδοχές κατά την απόλυση: ", "7) Χρονολογία πρόσληψης (γ): ",
                              "8) Χρονολογία απόλυσης: ", "9) Χρονολογία καταβολής αποζημίωσης: ",
                              "10) Ποσό αποζημίωσης: ", "11) Τελευταία μέρα εργασίας: "})
        line(Underscored(QString::fromUtf8(label)));
    pair(2, QString(), placeAndDate);
    pair(2, QString(), QStringLiteral("Ο Εργοδότης (ή πληρεξούσιος δικηγόρος)"));
    line(QString());
    // Footnotes on D4 explain the marks (α), (β) and (γ) used in the employee items; the last one
    // also carries the stamp caption on the right.
    pair(4, QStringLiteral("(α) Εργάτης ή Υπάλληλος. "), QString());
    pair(4, QStringLiteral("(β) π.χ. Καθηγητής, Υπάλ. Γραφείου, Λογιστής, κλπ. "), QString());
    pair(4, QStringLiteral("(γ) Επί μεταβολών η χρονολογία της τελευταίας πρόσληψης."),
         QStringLiteral("(Υπογραφή - Σφραγίδα)"));
}

} // namespace reports
