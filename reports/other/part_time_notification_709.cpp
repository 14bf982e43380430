/*
 * Builds the part-time contract notification as document lines: an addressee heading, the company
 * block, one table row per contract, then the legal reference and the signature lines. Each local
 * lambda fixes one layout key and its column names, so each call adds one line of that layout. The
 * company fields are read from the first row. The contract table then walks every row from there
 * to the end of the recordset.
 */
#include "reports/other/contract_documents.h"

namespace reports {

void CacheNextPage_709(DocumentContext &document)
{
    db::Recordset &rows = *document.mRst;
    // Reads the named field of the recordset's current row as text, so the same call gives a
    // different value on each loop pass.
    const auto text = [&](const char *field) {
        return FieldText(document.Field(QString::fromUtf8(field)));
    };
    const auto title = [&](const QString &value) {
        AppendTexts(document, QStringLiteral("D0"), {QStringLiteral("wF0")}, {value});
    };
    const auto heading = [&](const QString &value) {
        AppendTexts(document, QStringLiteral("D3"), {QStringLiteral("wF3")}, {value});
    };
    const auto paragraph = [&](const QString &value) {
        AppendTexts(document, QStringLiteral("D2"), {QStringLiteral("wF2")}, {value});
    };
    // The name goes in the first column, and the value in the second column behind ": ".
    const auto label = [&](const QString &name, const QString &value) {
        AppendTexts(document, QStringLiteral("D1"),
                    {QStringLiteral("wF1_1"), QStringLiteral("wF1_2")},
                    {name, QStringLiteral(": ") + value});
    };
    const auto tableRow = [&](const QStringList &texts) {
        AppendTexts(document, QStringLiteral("D5"),
                    {QStringLiteral("wF5_0"), QStringLiteral("wF5_1"), QStringLiteral("wF5_2"),
                     QStringLiteral("wF5_3"), QStringLiteral("wF5_4"), QStringLiteral("wF5_5"),
                     QStringLiteral("wF5_6")},
                    texts);
    };

    // Every company field read before the loop comes from the first row, because the cursor is
    // placed here before any field is read.
    rows.MoveFirst();
    // The addressee comes from filter slot 2, not from the rows.
    heading(QStringLiteral("Προς: ") + FieldText(document.mFilterArray[2]));
    // A title with an empty string stands as a blank line between blocks.
    title(QString());
    title(QString());
    title(QStringLiteral("ΓΝΩΣΤΟΠΟΙΗΣΗ"));
    title(QString());
    heading(QStringLiteral("ΣΤΟΙΧΕΙΑ ΕΠΙΧΕΙΡΗΣΗΣ"));
    label(QStringLiteral("Επωνυμία"), text("Company"));
    label(QStringLiteral("Είδος Επιχείρησης"), text("Job"));
    label(QStringLiteral("Διεύθυνση Εταιρίας"), text("Companies.Address"));
    label(QStringLiteral("Τηλέφωνα"), text("Companies.Phone0") + QLatin1Char(' ') +
                                          text("Companies.Phone1") + QLatin1Char(' ') +
                                          text("Companies.Phone2"));
    label(QStringLiteral("Α.Φ.Μ. / Δ.Ο.Υ."),
          text("Companies.TaxNo") + QStringLiteral(" / ") + text("Companies.TaxOffice"));
    title(QString());
    paragraph(
        QStringLiteral("Σας καταθέτουμε τις παρακάτω ατομικές συμβάσεις ΜΕΡΙΚΗΣ απασχόλησης"));
    title(QString());
    tableRow({QStringLiteral("Α/Α"), QStringLiteral("Επώνυμο"), QStringLiteral("Όνομα"),
              QStringLiteral("Όνομα Πατρός"), QStringLiteral("Α.Μ. ΙΚΑ"),
              QStringLiteral("Ειδικότητα"), QStringLiteral("Σύμβαση Εργασίας")});
    for (; !rows.Eof(); rows.MoveNext()) {
        // The serial number is raised before it is printed and is not reset here, so numbering
        // starts one above the value the context already holds.
        ++document.mSerialNo;
        tableRow({QString::number(document.mSerialNo), text("surname"), text("Name"),
                  text("FathersName"), text("IKANumber"), text("Speciality"),
                  DateText(document.Field(QStringLiteral("startdate"))) + QStringLiteral(" - ") +
                      DateText(document.Field(QStringLiteral("enddate")))});
    }
    // The loop leaves the cursor past the last row; this step puts it back on the last record.
    rows.MovePrevious();
    title(QString());
    paragraph(QStringLiteral("κατ' εφαρμογή των διατάξεων του Ν. 2639/98 (ΦΕΚ 205 / τ.Α. / "
                             "02/09/1998))"));
    title(QString());
    paragraph(QStringLiteral("ΣΦΡΑΓΙΔΑ - ΥΠΟΓΡΑΦΗ"));
    paragraph(QStringLiteral("ΚΑΤΑΘΕΤΗ - ΕΡΓΟΔΟΤΗ"));
}

} // namespace reports
