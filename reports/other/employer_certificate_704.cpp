/*
 * Builds an employer certificate in three parts. It starts with a heading and the company's
 * details, read from the first row. A sworn statement follows, then a six-column table with one
 * row per employee in the recordset. The recordset is walked to its end, so every selected row
 * becomes a table row.
 */
#include "reports/other/contract_documents.h"

namespace reports {

void CacheEmployerCertificate704(DocumentContext &document)
{
    db::Recordset &rows = *document.mRst;
    // Reads from whatever row the recordset stands on, which changes as the table loop moves.
    const auto text = [&](const char *field) {
        return FieldText(document.Field(QString::fromUtf8(field)));
    };
    const auto title = [&](const QString &value) {
        AppendTexts(document, QStringLiteral("D0"), {QStringLiteral("wF0")}, {value});
    };
    const auto heading = [&](const QString &value) {
        AppendTexts(document, QStringLiteral("D3"), {QStringLiteral("wF3")}, {value});
    };
    // The value column always starts with ": ", so an empty field still prints the colon.
    const auto label = [&](const QString &name, const QString &value) {
        AppendTexts(document, QStringLiteral("D1"),
                    {QStringLiteral("wF1_1"), QStringLiteral("wF1_2")},
                    {name, QStringLiteral(": ") + value});
    };
    const auto tableRow = [&](const QStringList &texts) {
        AppendTexts(document, QStringLiteral("D4"),
                    {QStringLiteral("wF4_1"), QStringLiteral("wF4_2"), QStringLiteral("wF4_3"),
                     QStringLiteral("wF4_4"), QStringLiteral("wF4_5"), QStringLiteral("wF4_6")},
                    texts);
    };

    // Starts on the first row so the company lines and the first table row both come from it.
    rows.MoveFirst();
    heading(QStringLiteral("Προς: ΟΑΕΔ ") + QString(52, QLatin1Char('.')));
    title(QString());
    title(QString());
    title(QStringLiteral("ΒΕΒΑΙΩΣΗ ΕΡΓΟΔΟΤΗ"));
    title(QString());
    label(QStringLiteral("Ο Εργοδότης"), text("Company"));
    label(QStringLiteral("Είδος Επιχείρησης"), text("Job"));
    label(QStringLiteral("Διεύθυνση Εταιρίας"), text("Companies.Address"));
    // The three phones are joined by single spaces; missing ones still leave their spaces.
    label(QStringLiteral("Τηλέφωνα"), text("Companies.Phone0") + QLatin1Char(' ') +
                                          text("Companies.Phone1") + QLatin1Char(' ') +
                                          text("Companies.Phone2"));
    label(QStringLiteral("Αριθμός Μητρώου ΙΚΑ"), text("IKANo"));
    label(QStringLiteral("Αριθμός Μητρώου ΤΕΑΧ"), text("TeaxNo"));
    label(QStringLiteral("Αριθμός Μητρώου ΤΕΑΙΓΕ"), text("TeaigeNo"));
    label(QStringLiteral("Αριθμός Φορολογικού Μητρώου"), text("Companies.TaxNo"));
    label(QStringLiteral("Δ.Ο.Υ."), text("Companies.TaxOffice"));
    title(QString());
    AppendTexts(document, QStringLiteral("D2"), {QStringLiteral("wF2")},
                {QStringLiteral("ΒΕΒΑΙΩΝΩ και δηλώνω υπεύθυνα, με την παρούσα Βεβαίωση/Δήλωση και "
                                "έχοντας γνώση των συνεπειών για ψευδή δήλωση, ότι οι παρακάτω "
                                "ασφαλισμένοι απασχολήθηκαν στην επιχείρησή μου με σχέση εργασίας "
                                "ορισμένου χρόνου και απολύθηκαν επειδή έλειξε ο συμπεφωνημένος "
                                "χρόνος.")});
    title(QString());
    // The first D4 row holds the table's column headings; each employee row fills the same six
    // columns in the same order.
    tableRow({QStringLiteral("Επώνυμο"), QStringLiteral("Όνομα"), QStringLiteral("Όνομα Πατρός"),
              QStringLiteral("Α.Μ. ΙΚΑ"), QStringLiteral("Ειδικότητα"),
              QStringLiteral("Σύμβαση Εργασίας")});
    for (; !rows.Eof(); rows.MoveNext())
        tableRow({text("surname"), text("Name"), text("FathersName"), text("IKANumber"),
                  text("Speciality"),
                  DateText(document.Field(QStringLiteral("startdate"))) + QStringLiteral(" - ") +
                      DateText(document.Field(QStringLiteral("enddate")))});
    // Steps back from past the end onto the last row, so the recordset is left on a row when the
    // builder returns.
    rows.MovePrevious();
    title(QString());
    heading(QStringLiteral("Ο ΕΡΓΟΔΟΤΗΣ"));
}

} // namespace reports
