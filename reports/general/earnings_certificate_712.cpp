/*
 * Builds the earnings certificate of one employee as a sequence of report lines: the period, the
 * employer and employee details, the taxed income lines with an optional grand total, the exempt
 * income lines, the accountant's details when chosen, and the date and signature lines. The
 * amounts come from the year state's certificate matrices, indexed [column][row], with a row per
 * income type and a column per year slot. AppendIncomeTypeLine nets negative tax and levy cells
 * against later rows before it prints them. The totals are then summed from the netted matrices,
 * which are cleared once the certificate is written.
 */
#include "common/money.h"
#include "common/sql_literals.h"
#include "common/values.h"
#include "platform/locale/regional.h"
#include "platform/report/report_error.h"
#include "reports/general/document_period.h"
#include "reports/general/rpt_teachers_general.h"

namespace reports {

namespace {

// Operator text passed to ComputeDouble for every addition in this file.
const QString kCertAdd = QStringLiteral("+");

// Indexed by income-type row; when row 2 prints as a taxed line, its caption is completed with the
// slot's year text.
const char *const kIncomeTypeCaptions[kCertTypes] = {"ΜΙΣΘΟΣ",
                                                     "ΥΠΕΡΩΡΙΕΣ",
                                                     "ΑΝΑΔΡΟΜΙΚΑ ",
                                                     "ΜΗ ΛΗΦΘΕΙΣΑ ΑΔΕΙΑ",
                                                     "BONUS",
                                                     "ΣΥΜΒΟΥΛΙΑ ΕΠΙΤΡΟΠΕΣ",
                                                     "ΑΠΟΖΗΜΙΩΣΗ",
                                                     "ΑΝΕΙΣΠΡ. ΔΕΔΟΥΛ. ΑΠΟΔ.",
                                                     "ΑΜΟΙΒΕΣ Δ.Σ.",
                                                     "ΠΑΡΟΧΕΣ ΣΕ ΕΙΔΟΣ",
                                                     "ΚΑΤΑΒΛ. ΑΝΕΙΣΠΡ. ΔΕΔ. ΑΠΟΔ.",
                                                     "ΠΡΑΚΤΙΚΗ ΑΣΚΗΣΗ"};

// The taxed rows in the order they print; the others are exempt.
constexpr int kTaxedRows[] = {0, 1, 2, 3, 4, 5, 10, 11};
constexpr int kExemptRows[] = {6, 7, 8, 9};

// Column lists of the line layouts D0 to D5; each list has as many names as the texts passed with
// it, e.g. D3 takes a caption and seven amounts.
const QString kColsD0 = QStringLiteral("wF0");
const QString kColsD1 = QStringLiteral("wF1_1,wF1_2");
const QString kColsD2 = QStringLiteral("wF2_1,wF2_2,wF2_3,wF2_4,wF2_5,wF2_6,wF2_8,wF2_9");
const QString kColsD3 = QStringLiteral("wF3_1,wF3_2,wF3_3,wF3_4,wF3_5,wF3_6,wF3_8,wF3_9");
const QString kColsD4 = QStringLiteral("wF4_1,wF4_2,wF4_3,wF4_4,wF4_5,wF4_6,wF4_7");
const QString kColsD5 = QStringLiteral("wF5_1,wF5_2,wF5_3,wF5_4,wF5_5,wF5_6,wF5_7");

// Amounts print with thousands grouping and two decimals, in the regional format.
QString CertAmount(double value)
{
    return regional::FormatNumber(value, u"#,###,##0.00");
}

// The value shown after a colon, as the right-hand text of a D1 label line.
QString CertLabel(const QString &value)
{
    return QStringLiteral(": ") + value;
}

// Moves the positive amounts of the rows after the cell's, up to row 5, column by column and
// whole, into a negative cell until it is no longer negative.
void NetCertificateCell(CertMatrix &m, int row, int column)
{
    // Example: cell -30 at row 2 of column 0, with 20 at row 3 of column 0 and 50 at row 4 of
    // column 1. Column 0 row 3 brings it to -10, then column 1 row 4 brings it to 40, and both
    // donors become 0. Rows after 5 are never donors, and neither is the cell's own row in other
    // columns.
    double &cell = m[column][row];
    for (int i = 0; i < kYearSlots && cell < 0; ++i)
        for (int j = row + 1; j <= 5 && cell < 0; ++j)
            if (m[i][j] > 0) {
                // The donor is taken whole even when that makes the cell positive; zeroing it
                // keeps the matrix sum unchanged.
                cell = ComputeDouble(cell, kCertAdd, m[i][j]);
                m[i][j] = 0;
            }
}

} // namespace

void cls_RptTeachersGeneral::AppendIncomeTypeLine(int row, int column)
{
    TaxYearState &s = YearAmounts();
    // A correction (negative gross) prints as it is.
    if (s.mCertGrossAmnt[column][row] > 0) {
        // Tax and levy are netted separately, and the other amount matrices are left as they are.
        // Netting only takes from later rows, which print after this one, so no line that has
        // already printed changes.
        NetCertificateCell(s.mCertTaxAmnt, row, column);
        NetCertificateCell(s.mCertLevyAmnt, row, column);
    }
    QString caption = QString::fromUtf8(kIncomeTypeCaptions[row]);
    // Only row 2 gets a year text from mSlotYears.
    if (row == 2)
        caption += s.mSlotYears[column][row];
    AppendTexts(QStringLiteral("D3"), kColsD3,
                {caption, CertAmount(s.mCertGrossAmnt[column][row]),
                 CertAmount(s.mCertFundsAmnt[column][row]),
                 CertAmount(s.mCertStampAmnt[column][row]), CertAmount(s.mCertOutAmnt[column][row]),
                 CertAmount(s.mCertCleanAmnt[column][row]), CertAmount(s.mCertTaxAmnt[column][row]),
                 CertAmount(s.mCertLevyAmnt[column][row])});
}

void cls_RptTeachersGeneral::CacheEarningsCertificate712()
{
    TaxYearState &s = YearAmounts();
    db::Recordset company =
        ctx_.database.Query(QStringLiteral("SELECT * FROM Companies WHERE Id = ?"),
                            {db::Value(qint64(ctx_.companyId))});
    // Without the working company's row there is no employer data, so printing stops with an error
    // asking the user to select the company again.
    if (company.Eof())
        throw report::Error(QStringLiteral("Η εταιρία εργασίας δεν βρέθηκε. Επιλέξτε ξανά την "
                                           "εταιρία και ξαναδοκιμάστε την εκτύπωση."));
    const auto firm = [&company](const char *field) {
        return company.Field(QString::fromLatin1(field)).toString();
    };
    // Slot 3 picks the period: 1 gives the whole year, 2 gives blanks, and anything else,
    // including a non-numeric value, works the period out from the contracts.
    const db::Value mode = Slot(3);
    const std::optional<double> modeNumber = NumericValue(mode);
    const PeriodMode periodMode = modeNumber == 1.0   ? PeriodMode::WholeYear
                                  : modeNumber == 2.0 ? PeriodMode::Blank
                                                      : PeriodMode::FromContracts;
    // The IKA number is passed as a value here, because the company row has been found by this
    // point.
    const DocumentPeriod period =
        FindDocumentPeriod(ctx_.database, firm("IKANo"), Key(QStringLiteral("TeachersMaster.Id")),
                           TaxReportYear(), periodMode);

    // Shorthands for a one-text D0 line and a label/value D1 line.
    const auto d0 = [this](const QString &text) {
        AppendTexts(QStringLiteral("D0"), kColsD0, {text});
    };
    const auto d1 = [this](const QString &label, const QString &value) {
        AppendTexts(QStringLiteral("D1"), kColsD1, {label, value});
    };
    const auto field = [this](const char *name) {
        return Field(QString::fromLatin1(name)).toString();
    };

    AppendTexts(QStringLiteral("D7"), QStringLiteral("wF7"),
                {QStringLiteral("ΒΕΒΑΙΩΣΗ ΑΠΟΔΟΧΩΝ για ποσά που κατεβλήθησαν από ") +
                 period.FromText + QStringLiteral(" έως ") + period.ToText});
    // An empty D0 line acts as a blank spacer.
    d0({});
    d0(QStringLiteral("ΣΤΟΙΧΕΙΑ ΕΡΓΟΔΟΤΗ "));
    d0({});
    d1(QStringLiteral("Επωνυμία Εταιρίας"), CertLabel(firm("Company")));
    d1(QStringLiteral("Είδος Επιχείρησης"), CertLabel(firm("Job")));
    d1(QStringLiteral("Διεύθυνση Εταιρίας"), CertLabel(firm("Address")));
    d1(QStringLiteral("Α.Φ.Μ. / Δ.Ο.Υ."),
       CertLabel(firm("TaxNo") + QStringLiteral(" / ") + firm("TaxOffice")));
    d1(QStringLiteral("Αριθμός Μητρώου ΙΚΑ"), CertLabel(firm("IKANo")));
    d0({});
    d0(QStringLiteral("ΣΤΟΙΧΕΙΑ ΔΙΚΑΙΟΥΧΟΥ ΜΙΣΘΩΤΟΥ"));
    d0({});
    // The label's first letter is a Latin O, as the certificate has always printed it.
    d1(QStringLiteral("Oνοματεπώνυμο"), CertLabel(field("TeachersMaster.surname") +
                                                  QLatin1Char(' ') + field("TeachersMaster.Name")));
    // A woman with a husband's name that is not blank gets that name on the line; everyone else
    // gets the father's name.
    const QString husband = field("TeachersMaster.HusbandsName");
    d1(QStringLiteral("Όνομα Πατρός ή Συζύγου"),
       CertLabel(field("TeachersMaster.Sex") == QStringLiteral("Γυναίκα") &&
                         !husband.trimmed().isEmpty()
                     ? husband
                     : field("TeachersMaster.FathersName")));
    d1(QStringLiteral("Αριθμός Δελτίου Ταυτότητας"), CertLabel(field("TeachersMaster.IdCardNo")));
    d1(QStringLiteral("Α.Φ.Μ. / Δ.Ο.Υ."),
       CertLabel(field("TeachersMaster.TaxNo") + QStringLiteral(" / ") +
                 field("TeachersMaster.TaxOffice")));
    d1(QStringLiteral("Διεύθυνση Κατοικίας"),
       CertLabel(field("TeachersMaster.Address") + QStringLiteral(" - ") +
                 field("TeachersMaster.ZipCode") + QStringLiteral(" - ") +
                 field("TeachersMaster.Area")));
    d1(QStringLiteral("Τηλέφωνο"), CertLabel(field("TeachersMaster.Phone0")));
    d1(QStringLiteral("Είδος Υπηρεσίας"), CertLabel(field("TeachersMaster.Speciality")));
    d0({});
    d0(QStringLiteral("ΑΜΟΙΒΕΣ ΠΟΥ ΦΟΡΟΛΟΓΟΥΝΤΑΙ"));
    AppendTexts(QStringLiteral("D8"), QStringLiteral("wF8"), {QString()});
    AppendTexts(QStringLiteral("D2"), kColsD2,
                {QString(), QStringLiteral("Ποσό ακαθαρίστων"), QString(), QString(), QString(),
                 QString(), QStringLiteral("Φόρος που"), QStringLiteral("Ειδική Εισφορά")});
    AppendTexts(QStringLiteral("D2"), kColsD2,
                {QStringLiteral("ΕΙΔΟΣ ΑΠΟΔΟΧΩΝ"), QStringLiteral("Αποδοχών"),
                 QStringLiteral("Ασφαλιστικά Ταμεία"), QStringLiteral("Χαρτόσημο"),
                 QStringLiteral("Σύνολο Κρατήσεων"), QStringLiteral("Καθαρό Ποσό"),
                 QStringLiteral("Παρακρατήθηκε"), QStringLiteral("Αλληλεγγύης")});

    // Every cell with a gross prints, corrections too, so that the lines add up to the total.
    for (const int row : kTaxedRows)
        for (int column = 0; column < kYearSlots; ++column)
            if (s.mCertGrossAmnt[column][row] != 0)
                AppendIncomeTypeLine(row, column);

    // Summed after the lines above, so the tax and levy totals include the netting done while
    // printing; the cells of every year-slot column of the taxed rows are added.
    std::array<double, 7> totals{};
    for (const int row : kTaxedRows)
        for (int column = 0; column < kYearSlots; ++column) {
            const double cell[7] = {s.mCertGrossAmnt[column][row], s.mCertFundsAmnt[column][row],
                                    s.mCertStampAmnt[column][row], s.mCertOutAmnt[column][row],
                                    s.mCertCleanAmnt[column][row], s.mCertTaxAmnt[column][row],
                                    s.mCertLevyAmnt[column][row]};
            for (int k = 0; k < 7; ++k)
                totals[k] = ComputeDouble(totals[k], kCertAdd, cell[k]);
        }
    // The grand total prints only when a taxed row other than salary has a gross in column 0. A
    // salary-only certificate, or other income found only in later columns, prints no total.
    bool otherThanSalary = false;
    for (const int row : kTaxedRows)
        if (row != 0 && s.mCertGrossAmnt[0][row] != 0)
            otherThanSalary = true;
    if (otherThanSalary) {
        QStringList texts{QStringLiteral("ΓΕΝΙΚΟ ΣΥΝΟΛΟ")};
        for (const double total : totals)
            texts << CertAmount(total);
        AppendTexts(QStringLiteral("D3"), kColsD3, texts);
    }
    d0({});

    // Only column 0 of the exempt rows is checked and printed, and only positive grosses count, so
    // exempt corrections do not print.
    bool exempt = false;
    for (const int row : kExemptRows)
        if (s.mCertGrossAmnt[0][row] > 0)
            exempt = true;
    if (exempt) {
        d0({});
        d0(QStringLiteral("ΑΜΟΙΒΕΣ ΠΟΥ ΑΠΑΛΛΑΣΟΝΤΑΙ ΑΠΟ ΤΟ ΦΟΡΟ ή ΔΕ ΘΕΩΡΟΥΝΤΑΙ ΕΙΣΟΔΗΜΑ ή "
                          "ΦΟΡΟΛΟΓΟΥΝΤΑΙ ΑΥΤΟΤΕΛΩΣ"));
        AppendTexts(QStringLiteral("D8"), QStringLiteral("wF8"), {QString()});
        AppendTexts(QStringLiteral("D4"), kColsD4,
                    {QString(), QStringLiteral("Διάταξη νόμου που παρέχει την απαλλαγή"),
                     QStringLiteral("Ακαθάριστο"), QStringLiteral("Σύνολο κρατήσεων"),
                     QStringLiteral("Καθαρό ποσό"), QStringLiteral("Φόρος "),
                     QStringLiteral("Ειδ. Εισφ. Αλληλ. ")});
        AppendTexts(QStringLiteral("D4"), kColsD4,
                    {QStringLiteral("ΕΙΔΟΣ ΑΜΟΙΒΗΣ"),
                     QStringLiteral("ή επιβάλει αυτοτελή φορολογία"), QStringLiteral("ποσό"),
                     QString(), QString(), QStringLiteral("που παρακρατήθηκε"),
                     QStringLiteral("που παρακρατήθηκε")});
        // The second text, under the law-provision heading, stays empty.
        for (const int row : kExemptRows)
            if (s.mCertGrossAmnt[0][row] > 0)
                AppendTexts(
                    QStringLiteral("D5"), kColsD5,
                    {QString::fromUtf8(kIncomeTypeCaptions[row]), QString(),
                     CertAmount(s.mCertGrossAmnt[0][row]), CertAmount(s.mCertFundsAmnt[0][row]),
                     CertAmount(s.mCertCleanAmnt[0][row]), CertAmount(s.mCertTaxAmnt[0][row]),
                     CertAmount(s.mCertLevyAmnt[0][row])});
    }
    d0({});

    // The stored accountant data has no profession: the name line takes surname and first name,
    // and parts the text lacks count as empty.
    LoadAccountantText();
    // QStringList::value returns an empty string for an index past the end, so a short text prints
    // blanks instead of failing.
    const auto part = [this](int n) { return mAccountantLines.value(n); };
    // The block prints only when slot 1 is 1 and the surname part is not blank.
    if (NumericValue(Slot(1)) == 1.0 && !part(0).trimmed().isEmpty()) {
        d1(QStringLiteral("ΣΤΟΙΧΕΙΑ ΛΟΓΙΣΤΗ"), QString());
        d1(QStringLiteral("Ονοματεπώνυμο"),
           CertLabel(part(0).trimmed() + QLatin1Char(' ') + part(1).trimmed()));
        d1(QStringLiteral("Επάγγελμα"), CertLabel(QString()));
        d1(QStringLiteral("Διεύθυνση"), CertLabel(part(2)));
        d1(QStringLiteral("Α.Φ.Μ. / Δ.Ο.Υ."), CertLabel(part(3) + QStringLiteral(" / ") + part(4)));
        // Part 6 fills the licence number and part 5 the licence class, in that order.
        d1(QStringLiteral("Αρ. Μητρώου Αδείας"), CertLabel(part(6)));
        d1(QStringLiteral("Τάξη Αδείας"), CertLabel(part(5)));
    }
    d0({});
    // A blank typed date leaves a line of 36 dots to fill in by hand.
    const QString typedDate = Slot(2).toString();
    AppendTexts(QStringLiteral("D6"), QStringLiteral("wF6"),
                {QStringLiteral("Ημερομηνία ") +
                 (typedDate.trimmed().isEmpty() ? QString(36, QLatin1Char('.')) : typedDate)});
    d0({});
    d0({});
    AppendTexts(QStringLiteral("D6"), QStringLiteral("wF6"),
                {QStringLiteral("Ο Βεβαιών ") + QString(37, QLatin1Char('.'))});
    // Resets the certificate cells so the next employee starts from empty matrices; the netting
    // above has already changed them.
    s.ClearCertificateCells();
}

} // namespace reports
