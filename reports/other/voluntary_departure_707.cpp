/*
 * Appends one page of a fixed-form declaration to a DocumentContext as keyed lines: D0 for title
 * and empty spacer lines, D1 for reference lines, D2 for body text and D3 for two signature
 * columns. The employer block reads the Companies row of the context's current company, and the
 * employee block reads the document's own fields. Null or blank values become runs of dots of a
 * set length, so the form keeps room to be filled in by hand.
 */
#include "common/lookups.h"
#include "common/texts.h"
#include "reports/other/contract_documents.h"
#include "shell/context/working_context.h"

namespace reports {

namespace {

// A run of `count` dots, used wherever a value is missing or the form leaves room for handwriting.
QString DepartureDots(int count)
{
    return QString(count, QLatin1Char('.'));
}

// The field as stored; `whenNull` dots for a Null, `whenBlank` for a text of blanks.
QString Dotted(const db::Value &value, const QString &whenNull, const QString &whenBlank)
{
    // Null is checked before blank, so a Null value always gets the `whenNull` run.
    if (value.isNull())
        return whenNull;
    if (IsBlank(value))
        return whenBlank;
    return FieldText(value);
}

} // namespace

void CacheNextPage_707(DocumentContext &document)
{
    // Each helper appends one line under a fixed key and field names, so the order of the calls
    // below is the order of the page's lines.
    const auto title = [&](const QString &value) {
        AppendTexts(document, QStringLiteral("D0"), {QStringLiteral("wF0")}, {value});
    };
    const auto reference = [&](const QString &value) {
        AppendTexts(document, QStringLiteral("D1"), {QStringLiteral("wF1")}, {value});
    };
    const auto line = [&](const QString &value) {
        AppendTexts(document, QStringLiteral("D2"), {QStringLiteral("wF2")}, {value});
    };
    const auto signatures = [&](const QString &left, const QString &right) {
        AppendTexts(document, QStringLiteral("D3"),
                    {QStringLiteral("wF3_1"), QStringLiteral("wF3_2")}, {left, right});
    };
    // Employee fields come from the document's current record; the two counts size the dot run for
    // Null and for blank.
    const auto employee = [&](const char *field, int nullDots, int blankDots) {
        return Dotted(document.Field(QString::fromUtf8(field)), DepartureDots(nullDots),
                      DepartureDots(blankDots));
    };
    const QString four = QStringLiteral("    ");

    title(QStringLiteral("ΑΝΑΓΓΕΛΙΑ ΟΙΚΕΙΟΘΕΛΟΥΣ ΑΠΟΧΩΡΗΣΗΣ"));
    title(QString());
    reference(QStringLiteral("(Άρθρα 2 Ν.2556/97, Φ.Ε.Κ. 270/Α΄/24-12-1997"));
    reference(QStringLiteral("και 6 παρ. 1 περ. δ΄ Ν.2972/01, Φ.Ε.Κ. 291/Α΄/27-12-2001)"));
    title(QString());
    title(QString());
    {
        // The employer block reads its own Companies row by the context's current company id.
        const db::Recordset company =
            document.Database().Query(QStringLiteral("SELECT * FROM Companies WHERE Id = ?"),
                                      {static_cast<long long>(document.context->CurrentCompanyId)});
        const auto field = [&](const char *name, int nullDots, int blankDots,
                               bool leadingBlank = false) {
            // With leadingBlank the dot runs get a space in front, but a stored value does not.
            const QString blank = leadingBlank ? QStringLiteral(" ") : QString();
            return Dotted(company.Field(QString::fromUtf8(name)), blank + DepartureDots(nullDots),
                          blank + DepartureDots(blankDots));
        };
        line(QStringLiteral("H επιχείρηση") + four + field("Company", 70, 70));
        title(QString());
        line(QStringLiteral("Ο εκπρόσωπος της επιχείρησης") + four + field("Responsible", 70, 70));
        line(QStringLiteral("Είδος επιχείρησης") + four + field("Job", 70, 70));
        // Address and number share one line, so both runs are shorter than the 70 dots of a field
        // on a line of its own, and the Null run is one or two dots shorter than the blank one.
        line(QStringLiteral("Δ/νση επιχείρησης: Οδός") + four + field("CompanyIKAAddress", 58, 60) +
             four + QStringLiteral("Αριθ.") + four + field("CompanyIKAAddrNumber", 43, 44, true));
        line(QStringLiteral("T.K.") + four + field("CompanyIKAZipCode", 33, 36) + four +
             QStringLiteral("Πόλη") + four + field("CompanyIKAArea", 41, 42, true) + four +
             QStringLiteral("Τηλ.") + four + field("Phone0", 41, 42, true));
        line(QStringLiteral("Αριθμός Μητρώου Εργοδότη (A.M.E.)") + four + field("IKANo", 70, 70));
        line(QStringLiteral("Υποκ/μα Ι.Κ.Α.") + four + field("CompanyIKACode", 70, 70) +
             QStringLiteral("  ") + field("CompanyIKADescription", 70, 70));
        line(QStringLiteral("Α.Φ.Μ. επιχείρησης") + four + field("TaxNo", 49, 52));
    }
    title(QString());
    title(QString());
    title(QStringLiteral("ΔΗΛΩΝΩ"));
    title(QString());
    // The surname is printed as stored with no dot fallback, unlike the other employee fields;
    // SexForm picks one of the two article forms from the sex field.
    line(QStringLiteral("ότι, ") +
         SexForm(document.Field(QStringLiteral("sex")), QStringLiteral("ο"), QStringLiteral("η")) +
         four + FieldText(document.Field(QStringLiteral("Surname"))) + four +
         employee("Name", 39, 39) + four + QStringLiteral("του") + four +
         employee("FathersName", 39, 39));
    line(QStringLiteral("με Αρ.Μ. ΙΚΑ") + four + employee("IKANumber", 39, 39) +
         QStringLiteral(",  Α.Μ.Κ.Α.") + four + employee("AMKA", 39, 39) +
         QStringLiteral(" και Α.Φ.Μ.") + four + employee("TaxNo", 39, 39));
    QString residence =
        JoinNonEmpty(QStringLiteral(" - "), {document.Field(QStringLiteral("Address")),
                                             document.Field(QStringLiteral("ZipCode")),
                                             document.Field(QStringLiteral("Area"))});
    // When the joined residence is empty or only spaces, 102 dots take its place.
    if (residence.trimmed().isEmpty())
        residence = DepartureDots(102);
    line(QStringLiteral("δ/νση κατοικίας") + four + residence);
    line(QStringLiteral("απασχολήθηκε στην επιχείρησή μου με σχέση εργασίας ορισμένου ή αορίστου "
                        "χρόνου,"));
    // The employment span is always dots and is never filled from a field.
    line(QStringLiteral("από") + four + DepartureDots(38) + four + QStringLiteral("μέχρι*") + four +
         DepartureDots(44) + QLatin1Char(','));
    line(QStringLiteral("με την ειδικότητα") + four + employee("Speciality", 65, 65) +
         QLatin1Char(','));
    line(QStringLiteral("οπότε απεχώρησε οικειοθελώς."));
    title(QString());
    // The same place-and-date blank is used in both signature columns.
    const QString placeAndDate = DepartureDots(22) + QStringLiteral("20 ") + DepartureDots(16);
    signatures(placeAndDate, placeAndDate);
    title(QString());
    title(QString());
    title(QString());
    signatures(QStringLiteral("(υπογραφή αποχωρήσαντα)**"),
               QStringLiteral("(υπογραφή - σφραγίδα επιχείρησης)"));
    title(QString());
    title(QString());
    line(QStringLiteral("* Η αναγγελία υποβάλλεται στον Ο.Α.Ε.Δ. εντός οκτώ (8) ημερών από την "
                        "αποχώρηση."));
    line(QStringLiteral("** Σε περίπτωση που ο/η αποχωρήσας/σα δεν υπογράψει, η αναγγελία "
                        "υποβάλλεται "));
    line(QStringLiteral("στον Ο.Α.Ε.Δ. μόνο με την υπογραφή του εργοδότη."));
}

} // namespace reports
