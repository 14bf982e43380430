/*
 * Writes a fixed notice of delivery of the employment contract's terms into a DocumentContext, one
 * call per printed line, so the order of the calls is the order on the page. Four local helpers
 * each add one row kind: D0 a single title cell, D1 a name with its value, D2 a paragraph and D3
 * two side-by-side signature cells. Employer and employee details come from the document's fields
 * through FieldText, while dates and signatures are left as dotted blanks.
 */
#include "reports/other/contract_documents.h"

namespace reports {

namespace {

// Put before every value, so an empty field still prints the separator after its name.
const QString kSeparator = QStringLiteral(": ");
// A dotted blank for a date written by hand, used in the opening paragraph and under both
// signatures.
const QString kDate = QStringLiteral("......../......../................");

} // namespace

void CacheTermsDelivery701(DocumentContext &document)
{
    const auto text = [&](const char *field) {
        return FieldText(document.Field(QString::fromUtf8(field)));
    };
    const auto title = [&](const QString &value) {
        AppendTexts(document, QStringLiteral("D0"), {QStringLiteral("wF0")}, {value});
    };
    const auto label = [&](const QString &name, const QString &value) {
        AppendTexts(document, QStringLiteral("D1"),
                    {QStringLiteral("wF1_1"), QStringLiteral("wF1_2")}, {name, kSeparator + value});
    };
    const auto paragraph = [&](const QString &value) {
        AppendTexts(document, QStringLiteral("D2"), {QStringLiteral("wF2")}, {value});
    };
    const auto signatures = [&](const QString &left, const QString &right) {
        AppendTexts(document, QStringLiteral("D3"),
                    {QStringLiteral("wF3_1"), QStringLiteral("wF3_2")}, {left, right});
    };

    title(QStringLiteral("ΑΠΟΔΕΙΚΤΙΚΟ ΕΠΙΔΟΣΕΩΣ ΤΗΣ ΓΝΩΣΤΟΠΟΙΗΣΕΩΣ"));
    title(QStringLiteral("ΤΩΝ ΩΡΩΝ ΤΗΣ ΑΤΟΜΙΚΗΣ ΣΥΜΒΑΣΗΣ ΕΡΓΑΣΙΑΣ"));
    // An empty title row serves as vertical space, as do the runs of them further down.
    title(QString());
    title(QStringLiteral("ΣΤΟΙΧΕΙΑ ΕΡΓΟΔΟΤΗ - ΦΟΡΕΑ"));
    title(QString());
    label(QStringLiteral("Επωνυμία Εταιρίας"), text("Company"));
    label(QStringLiteral("Είδος Επιχείρησης"), text("Job"));
    label(QStringLiteral("Έδρα Εταιρίας"), text("Companies.Address"));
    label(QStringLiteral("Αριθμός Φορολογικού Μητρώου"), text("Companies.TaxNo"));
    label(QStringLiteral("Αριθμός Μητρώου ΙΚΑ"), text("IKANo"));
    label(QStringLiteral("Αριθμός Μητρώου ΤΕΑΧ"), text("TeaxNo"));
    label(QStringLiteral("Αριθμός Μητρώου ΤΕΑΙΓΕ"), text("TeaigeNo"));
    label(QStringLiteral("Υπεύθυνος για το Νόμο"), text("Responsible"));
    label(QStringLiteral("Διεύθυνση Κατοικίας"), text("ResponsibleAddress"));
    label(QStringLiteral("Στοιχεία Ταυτότητας"), text("ResponsibleIdNo"));
    title(QString());
    title(QString());
    paragraph(QStringLiteral("Σήμερα ") + kDate +
              QStringLiteral(" επιδίδεται  η  γνωστοποίηση  των  όρων της Ατομικής Σύμβασης "
                             "Εργασίας παρά του κάτωθι υπογραφόντος εργοδότου ή νομίμου "
                             "εκπροσώπου"));
    label(QStringLiteral("της Επιχειρήσεως μας "), text("Responsible"));
    // The employee's line joins surname and name with one space, then the father's name after
    // three.
    label(QStringLiteral("στον εργαζόμενο αυτής "), text("surname") + QLatin1Char(' ') +
                                                        text("Name") + QStringLiteral("   ") +
                                                        text("FathersName"));
    paragraph(
        QStringLiteral("προκειμένου να λάβει γνώση, ως ορίζουν οι διατάξεις του Π.Δ. 156/94"));
    title(QString());
    title(QString());
    signatures(kDate, kDate);
    title(QString());
    title(QString());
    signatures(QStringLiteral("Ο Επιδίδων Εργοδότης ή Εκπρόσωπος"),
               QStringLiteral("Ο Παραλαμβάνων Εργαζόμενος"));
    signatures(QStringLiteral("Επιχειρήσεως"), QString());
    title(QString());
    title(QString());
    title(QString());
    // Two lines of 60 dots for the signatures themselves.
    signatures(QString(60, QLatin1Char('.')), QString(60, QLatin1Char('.')));
}

} // namespace reports
