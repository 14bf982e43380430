/*
 * Builds the hiring announcement for one employee as a fixed grid of cache lines D0 to D24. Each
 * row call sends its texts to the columns wF<n>_1 onward of line D<n>, so the number of texts
 * decides how many columns the line fills. The employer's and employee's details come from fields
 * of the current row. The questions, choices and dotted blanks are fixed texts left to be filled
 * in by hand. Empty D0 lines space the questions apart.
 */
#include "common/lookups.h"
#include "reports/other/contract_documents.h"

namespace reports {

namespace {

// The columns wF<n>_1 .. wF<n>_<count> of line D<n>.
QStringList Columns(int line, int count)
{
    // Columns(7, 3) gives wF7_1, wF7_2 and wF7_3; a count of 0 gives no columns.
    QStringList columns;
    for (int i = 1; i <= count; ++i)
        columns << QStringLiteral("wF%1_%2").arg(line).arg(i);
    return columns;
}

QString Dots(int count)
{
    // A run of dots for a blank to be written in; Dots(74) is 74 dots.
    return QString(count, QLatin1Char('.'));
}

} // namespace

void CacheHiringAnnouncement702(DocumentContext &document)
{
    const auto text = [&](const char *field) {
        return FieldText(document.Field(QString::fromUtf8(field)));
    };
    const auto row = [&](int line, const QStringList &texts) {
        // row(15, five texts) appends D15 into wF15_1 to wF15_5.
        AppendTexts(document, QStringLiteral("D%1").arg(line), Columns(line, int(texts.size())),
                    texts);
    };
    // Lines of one column: D0, D3, D21 and D22.
    const auto single = [&](int line, const QString &value) {
        AppendTexts(document, QStringLiteral("D%1").arg(line), {QStringLiteral("wF%1").arg(line)},
                    {value});
    };
    // An empty text placed in the column before each numbered choice, left for a cross by hand.
    const QString box;
    const auto yesNo = [&](const QString &question) {
        // Every yes/no question uses line D15 with the same five columns: question, box, yes, box,
        // no.
        row(15, {question, box, QStringLiteral(" 1 ΝΑΙ"), box, QStringLiteral(" 2 ΟΧΙ")});
    };

    // A missing IKA number (Null) is no number at all; one of blanks gives the identity card.
    const db::Value ikaNumber = document.Field(QStringLiteral("IKANumber"));
    // Stays empty for a null number, so the insurance cell then prints only " / " and the amka
    // field.
    QString insurance;
    if (!ikaNumber.isNull())
        insurance = IsBlank(ikaNumber) ? text("IdCardNo") : FieldText(ikaNumber);

    // The title row: three columns with the title in the middle one.
    row(1, {QString(), QStringLiteral("ΑΝΑΓΓΕΛΙΑ ΠΡΟΣΛΗΨΗΣ (Ν.Δ. 2656/53 & 763/70)"), QString()});
    row(2,
        {QString(),
         QStringLiteral("Υποβάλεται εις διπλούν στον Ο.Α.Ε.Δ. Το ένα επιστρέφεται στον Εργοδότη"),
         QStringLiteral("*|__|__|__|* Κωδ. Υπηρεσίας")});
    row(2, {QString(),
            QStringLiteral("Ο αλλοδαπός χώρας εκτός ΕΟΚ, πρέπει να εφοδιάζεται και με άδεια "
                           "εργασίας."),
            QString()});
    row(2, {QStringLiteral("ΠΡΟΣΟΧΗ"),
            QStringLiteral("Ο ανήλικος πρέπει να εφοδιάζεται και με βιβλιάριο ανηλίκου."),
            QStringLiteral("*|__|__|__|* Κλάδος Οικ. Δραστηριότητας Επιχείρησης")});
    row(2, {QString(),
            QStringLiteral("Ο εργοδότης πρέπει να αναγγείλει την πρόσληψη μέσα σε οκτώ ημέρες."),
            QString()});
    single(3, QString());
    row(4, {QStringLiteral("ΣΦΡΑΓΙΔΑ Ή ΣΤΟΙΧΕΙΑ ΕΠΙΧΕΙΡΗΣΗΣ:"), text("Speciality"),
            QStringLiteral("*|__|__|__|__|__|*")});
    row(5, {QString(), QStringLiteral("Ακριβής περιγραφή του Επαγγέλματος"),
            QStringLiteral("Κωδ. Επαγγέλματος")});
    row(6, {text("Company"), QStringLiteral("Β.ΣΤΟΙΧΕΙΑ ΠΡΟΣΛΗΦΘΕΝΤΟΣ:")});
    // Each D24 line carries values, and the D7 line after it carries the next company detail in
    // its first column and the captions of those values in the other two; surname and name are
    // joined by a space.
    row(24, {text("Job"), text("surname") + QLatin1Char(' ') + text("Name"), text("FathersName")});
    row(7, {text("Companies.Address") + QStringLiteral("    Τηλ.: ") + text("Companies.Phone0") +
                QStringLiteral("   ") + text("Companies.Phone1"),
            QStringLiteral("Ονοματεπώνυμο"), QStringLiteral("Όνομα πατέρα")});
    row(24, {QStringLiteral("Α.Φ.Μ.: ") + text("Companies.TaxNo"), text("TeachersMaster.Address"),
             text("Area")});
    row(7, {QStringLiteral("Α.Μ.Ε.: ") + text("IKANo"), QStringLiteral("Διεύθυνση"),
            QStringLiteral("Περιοχή")});
    row(24, {text("Responsible"), text("Nationality"), text("TeachersMaster.TaxNo")});
    row(7, {text("ResponsibleAddress"), QStringLiteral("Υπηκοότητα"), QStringLiteral("Α.Φ.Μ.")});
    row(7, {QStringLiteral("Α.Τ.: ") + text("ResponsibleIdNo"), QString(), QString()});
    // The number chosen above is joined with the amka field by " / ".
    row(8, {QString(), text("ForeignNumber"), insurance + QStringLiteral(" / ") + text("amka")});
    // These six-column D9 lines hold the captions under the D8 values, with the employee-count
    // text in the first column.
    row(9, {QStringLiteral("Συνολικός αριθμός απασχολουμένων "), QString(), QString(),
            QStringLiteral("Αριθμός Αδείας"), QStringLiteral("Α.Μ. ΙΚΑ ή Ταυτότητας / Α.Μ.Κ.Α."),
            QString()});
    row(9, {QStringLiteral("μισθωτών επιχείρησης."), QString(), QString(),
            QStringLiteral("(Αν πρόκειται για αλλοδαπό χώρας εκτός ΕΟΚ)"), QString(), QString()});
    single(22, QString());
    row(10, {QStringLiteral("Γ. ΑΛΛΑ ΣΤΟΙΧΕΙΑ ΠΡΟΣΛΗΦΘΕΝΤΟΣ:"),
             QStringLiteral("(Απαντήστε βάζοντας ένα σταυρό στο κατάλληλο τετραγωνίδιο κάθε "
                            "ερώτησης)")});
    single(0, QString());
    row(11, {QStringLiteral("1.Φύλο:"), box, QStringLiteral(" 1 άνδρας"), box,
             QStringLiteral(" 2 γυναίκα")});
    single(0, QString());
    row(12, {QStringLiteral("2.Έτος Γέννησης:"), QStringLiteral("|__|__|__|__|")});
    single(0, QString());
    // A label and seven choices, each preceded by its box, fill fifteen columns of D13.
    row(13, {QStringLiteral("3.Γενική εκπαίδ.:"), box, QStringLiteral(" 1 αγράμ."), box,
             QStringLiteral(" 2 δημοτ."), box, QStringLiteral(" 3 Γ΄ Γυμν."), box,
             QStringLiteral("4 Λύκειο"), box, QStringLiteral(" 5 Ανωτέρα ή ΤΕΙ"), box,
             QStringLiteral(" 6 Ανωτάτη"), box, QStringLiteral(" 7 Μεταπτ.")});
    single(0, QString());
    // A label and six choices with their boxes fill thirteen columns of D14.
    row(14, {QStringLiteral("4.Τεχνική εκπαίδ.:"), box, QStringLiteral(" 1 κατωτ. ή Μέση ή ΤΕΕ/Α"),
             box, QStringLiteral(" 2 Τεχν. Λύκειο ή ΤΕΕ/Β"), box,
             QStringLiteral(" 3 Ανωτέρα ή ΤΕΙ"), box, QStringLiteral("4 Μαθητεία"), box,
             QStringLiteral(" 5 ΙΕΚ"), box, QStringLiteral(" 6 Άτυπη Τεχν. Επαγ. Κατάρτιση")});
    single(0, QString());
    yesNo(QStringLiteral("5.Αναλαμβάνει για πρώτη φορά εργασία σαν μισθωτός:"));
    single(0, QString());
    yesNo(QStringLiteral("6.Θα ασχοληθεί με μερική απασχόληση:"));
    single(0, QString());
    yesNo(QStringLiteral("7.Ήρθε απο άλλη περιοχή ή ξένη χώρα εντός του τελευταίου έτους:"));
    single(0, QString());
    row(16, {QStringLiteral(".   και ποιά (Κράτος-Δήμος ή Κοινότητα)") + Dots(194),
             QStringLiteral("*|__|__|__|*")});
    single(0, QString());
    row(17, {QStringLiteral("8.Πρόσθετα Προσόντα:"), box, QStringLiteral(" 1 Γνώση Η/Υ"), box,
             QStringLiteral(" 2 Ξένες γλώσσες"), box, QStringLiteral(" 3 ") + Dots(105)});
    single(0, QString());
    yesNo(QStringLiteral("9.Τοποθετηση με πρόγραμμα ΟΑΕΔ:"));
    single(0, QString());
    row(18, {QStringLiteral(".   Αν ΝΑΙ με ποιό πρόγραμμα") + Dots(93), box,
             QStringLiteral(" 1 Ν.Θ.Ε."), box, QStringLiteral(" 2 Ν.Ε.Ε."), box,
             QStringLiteral(" 3 Άλλα προγράμματα ΟΑΕΔ")});
    single(3, QString());
    row(19, {QString(), QString(), QString()});
    row(19, {QStringLiteral("Αναγγέλθηκε την ") + Dots(74),
             QStringLiteral("Προσλήφθηκε την ") + Dots(74), QStringLiteral("Αφορά τον Μισθωτό:")});
    row(19, {QString(), QString(),
             QStringLiteral("Παίρνεις επίδομα ανεργείας απο Υπηρεσία του ΟΑΕΔ;")});
    // D20 has seven columns: the two signature blanks, an empty spacer, and the yes/no pair for
    // the question on the line above.
    row(20, {QStringLiteral("Ο Προϊστάμενος") + Dots(85), QStringLiteral("Ο Εργοδότης") + Dots(94),
             QString(), box, QStringLiteral(" 1 ΝΑΙ"), box, QStringLiteral(" 2 ΟΧΙ")});
    row(19, {QString(), QString(), QStringLiteral("Αν ΝΑΙ απο ποιά Υπηρεσία:")});
    row(19, {QString(), QString(), Dots(141)});
    row(19, {QString(), QString(), QString()});
    row(19, {QString(), QString(), QString()});
    // The three signature captions; the last is followed by six spaces and a dotted blank.
    row(23, {QStringLiteral("Σφραγίδα - Υπογραφή"), QStringLiteral("Σφραγίδα - Υπογραφή"),
             QStringLiteral("Υπογραφή Μισθωτού:") + QString(6, QLatin1Char(' ')) + Dots(74)});
    single(22, QString());
    // The closing note goes on D21, after an empty D22 line.
    single(21, QStringLiteral("Τα στοιχεία που βρίσκονται μεταξυ δύο αστερίσκων (**) ΔΕΝ "
                              "συμπληρώνονται απο τον εργοδότη."));
}

} // namespace reports
