/*
 * Turns a selection of pay rows into certificate pages, one person at a time, with up to three
 * declared periods on a page. CacheNextPage skips rows that IsDeclaredPay rejects, then calls the
 * print steps in a fixed order. Both header blocks read the current row of mRst before
 * FillTeachersArray moves it past that person's next declared rows. PrintDetails then prints the
 * PagePeriods those rows filled and blanks them; ResetRun blanks them together with the employer
 * numbers and PageMasterId. A person with five declared periods gets two pages, one of three
 * periods and one of two.
 */
#include "reports/other/insurance_certificate.h"

#include "common/values.h"
#include "reports/other/provider_frame.h"
#include "shell/context/working_context.h"

namespace reports {

namespace {

const QString kCertificatePrefix = QStringLiteral("rT722");

// The first of a declaration row's fields that a period of the certificate shows.
constexpr int kFirstPeriodField = 9;

// A dotted blank of count dots: 20 of them stand for a missing branch, 107 for the use of the
// certificate and 47 for the signature line.
QString CertificateDots(int count)
{
    return QString(count, QLatin1Char('.'));
}

} // namespace

cls_RptTeachers722::cls_RptTeachers722(shell::WorkingContext &context, report::ReportHost &host,
                                       QString dataDir)
    : FramedProvider(context, host, std::move(dataDir), kCertificatePrefix, 6)
{
    FillRowCaptions();
}

QString cls_RptTeachers722::CacheName()
{
    return ProviderCacheName(kCertificatePrefix, kInsuranceCertificateCode);
}

void cls_RptTeachers722::FillRowCaptions()
{
    // The order matches PrintDetails: caption i heads the line of period value i for i from 0 to
    // 15, and caption 16 heads value 19.
    static const std::array<const char *, 17> kCaptions = {
        "ΠΛΗΡΕΣ ΩΡΑΡΙΟ",       "ΟΛΕΣ ΕΡΓΑΣΙΜΕΣ",      "ΚΥΡΙΑΚΕΣ",
        "ΚΩΔΙΚΟΣ ΕΙΔΙΚΟΤΗΤΑΣ", "ΕΙΔ.ΠΕΡΙΠΤ.ΑΣΦΑΛ.",   "ΠΑΚΕΤΟ ΚΑΛΥΨΗΣ",
        "ΜΙΣΘΟΛ.ΠΕΡΙΟΔΟΣ",     "ΑΠΟ ΗΜ/ΝΙΑ ΑΠΑΣΧ.",   "ΕΩΣ ΗΜ/ΝΙΑ ΑΠΑΣΧ.",
        "ΤΥΠΟΣ ΑΠΟΔΟΧΩΝ",      "ΗΜΕΡΕΣ ΑΣΦΑΛΙΣΗΣ",    "ΗΜΕΡΟΜΙΣΘΙΟ*",
        "ΑΠΟΔΟΧΕΣ*",           "ΕΙΣΦΟΡΕΣ ΑΣΦΑΛΙΣΜ.*", "ΕΙΣΦΟΡΕΣ ΕΡΓΟΔΟΤΗ.*",
        "ΣΥΝΟΛΙΚΕΣ ΕΙΣΦΟΡΕΣ*", "ΚΑΤΑΒΛ.ΕΙΣΦΟΡΕΣ*"};
    for (std::size_t i = 0; i < kCaptions.size(); ++i)
        RowCaptions[i] = QString::fromUtf8(kCaptions[i]);
}

// Blanks the per-run state, so the employer numbers, every period slot and the page's person start
// empty and nothing carries over from an earlier run.
void cls_RptTeachers722::ResetRun()
{
    EmployerIkaNo.clear();
    EmployerTaxNo.clear();
    for (auto &slot : PagePeriods)
        slot.fill(db::Value(QString()));
    PageMasterId = 0;
}

void cls_RptTeachers722::SetAllColumnValues(const QString &, int, const report::CacheRow &) {}

bool cls_RptTeachers722::Declared() const
{
    return IsDeclaredPay(context_.AppDatabase, *mRst);
}

void cls_RptTeachers722::CacheNextPage()
{
    // On a stop request no page is begun and the end-of-data flag is left unchanged.
    if (mEngine->StopRequested())
        return;
    BeginPage();
    // A page begins only with a declared pay: a person whose pays left are all undeclared gets
    // no page, and the end of data comes with the last row.
    while (!mRst->Eof() && !Declared())
        mRst->MoveNext();
    if (!mRst->Eof()) {
        PrintHeaders1();
        PrintHeaders2();
        FillTeachersArray();
        PrintDetails();
        PrintSignatures();
        // Trailing undeclared rows are skipped here too, so a new page is asked for only when a
        // declared row follows; otherwise this page is the last.
        while (!mRst->Eof() && !Declared())
            mRst->MoveNext();
        if (!mRst->Eof())
            mEngine->NewPage();
    }
    mEngine->SetEndOfData(mRst->Eof());
}

void cls_RptTeachers722::PrintHeaders1()
{
    // Names one column per value from the key without its first character: key D4 with four values
    // gives wF4_1 to wF4_4.
    const auto texts = [&](const QString &key, const QStringList &values) {
        QStringList columns;
        for (int i = 0; i < values.size(); ++i)
            columns << QStringLiteral("wF%1_%2").arg(key.mid(1)).arg(i + 1);
        AppendTexts(key, columns, values);
    };
    {
        db::Recordset company = context_.AppDatabase.Query(
            QStringLiteral("SELECT * FROM Companies WHERE Id = ?"), {context_.CurrentCompanyId});
        // With no company row the employer block is left out, and EmployerIkaNo and EmployerTaxNo
        // keep the values they already had.
        if (!company.Eof()) {
            const auto text = [&](const char *name) {
                return FieldText(company.Field(QLatin1String(name)));
            };
            texts(QStringLiteral("D1"), {QStringLiteral("ΕΠΩΝΥΜΙΑ ΕΡΓΟΔΟΤΗ"), text("Company")});
            EmployerIkaNo = text("IKANo");
            EmployerTaxNo = text("TaxNo");
            texts(QStringLiteral("D2"), {QStringLiteral("ΑΡΙΘΜΟΣ ΜΗΤΡΩΟΥ"), EmployerIkaNo,
                                         QStringLiteral("Α.Φ.Μ."), EmployerTaxNo});
            texts(QStringLiteral("D3"), {QStringLiteral("ΑΡΜΟΔΙΟ ΥΠΟΚΑΤΑΣΤΗΜΑ ΙΚΑ ΕΛΕΓΧΟΥ")});
            texts(QStringLiteral("D4"),
                  {QStringLiteral("ΚΩΔΙΚΟΣ"), text("CompanyIKACode"), QStringLiteral("ΟΝΟΜΑΣΙΑ"),
                   text("CompanyIKADescription")});
        }
    }
    const QString d10 = QStringLiteral("D10");
    AppendTexts(d10, {QStringLiteral("wF10")}, {QStringLiteral("Βεβαιώνουμε ότι:")});
    AppendTexts(QStringLiteral("D0"), {QStringLiteral("wF0")}, {QString()});
    // The branch comes from the person's current row; a null branch prints as 20 dots.
    const db::Value branch = mRst->Field(QStringLiteral("TBranch"));
    AppendTexts(d10, {QStringLiteral("wF10")},
                {QStringLiteral("Ο/Η Ασφαλισμένος/η με τα κάτωθι ατομικά και ασφαλιστικά στοιχεία "
                                "απασχολήθηκε στην επιχείρηση μας ") +
                 QStringLiteral("και συγκεκριμένα στην Έδρα/ στο Παράρτημα με Α/Α ") +
                 (branch.isNull() ? CertificateDots(20) : FieldText(branch)) +
                 QStringLiteral(" κατά τις μισθολογικές περιόδους που ακολουθούν.")});
}

void cls_RptTeachers722::PrintHeaders2()
{
    const auto text = [&](const char *name) { return FieldText(mRst->Field(QLatin1String(name))); };
    const auto line = [&](const QString &caption, const QString &value) {
        AppendTexts(QStringLiteral("D1"), {QStringLiteral("wF1_1"), QStringLiteral("wF1_2")},
                    {caption, value});
    };
    AppendTexts(QStringLiteral("D0"), {QStringLiteral("wF0")}, {QString()});
    line(QStringLiteral("ΑΡ. ΠΑΡΑΡΤ./ΚΑΔ"), text("TBranch") + QStringLiteral(" / ") + text("TKAD"));
    // Only the first 9 characters of the insurance number are printed.
    line(QStringLiteral("ΑΡΙΘΜ. ΜΗΤΡΩΟΥ ΑΣΦ."), text("IKANumber").left(9));
    line(QStringLiteral("Α.Μ.Κ.Α."), text("AMKA"));
    line(QStringLiteral("ΕΠΩΝΥΜΟ"), text("SurName"));
    line(QStringLiteral("ΟΝΟΜΑ"), text("Name"));
    line(QStringLiteral("ΟΝΟΜΑ ΠΑΤΡΟΣ"), text("FathersName"));
    line(QStringLiteral("ΟΝΟΜΑ ΜΗΤΡΟΣ"), text("MothersName"));
    line(QStringLiteral("ΗΜ/ΝΙΑ ΓΕΝΝΗΣΗΣ"), DateText(mRst->Field(QStringLiteral("DateOfBirth"))));
    line(QStringLiteral("Α.Φ.Μ."), text("TaxNo"));
    AppendTexts(QStringLiteral("D0"), {QStringLiteral("wF0")}, {QString()});
}

void cls_RptTeachers722::FillTeachersArray()
{
    // The page's person is taken from the current row, which CacheNextPage has left on a declared
    // pay.
    PageMasterId = mRst->Field(QStringLiteral("PayMasterId")).toInt();
    int slot = 0;
    while (slot <= 2) {
        // At end of data or on the next person's row, no slot is filled. The slot count still
        // rises without a move, so the loop ends within three passes and the cursor stays on that
        // person's first row for the next page.
        if (mRst->Eof() || mRst->Field(QStringLiteral("PayMasterId")).toInt() != PageMasterId) {
            ++slot; // the page ends with the person
            continue;
        }
        // An undeclared row of the same person takes no slot and is only passed over.
        if (Declared()) {
            BuildApdRows(slot);
            ++slot;
        }
        // The move also follows the row that filled the third slot, so the next page of the same
        // person starts after it.
        mRst->MoveNext();
    }
}

void cls_RptTeachers722::BuildApdRows(int slot)
{
    // The qualified name calls the namespace-level function, not this member of the same name.
    const DeclarationRow row =
        reports::BuildApdRows(context_.AppDatabase, *mRst, rowTotals_, {true});
    // Row fields 9 to 28 become the slot's values 0 to 19: value 0 comes from field 9 and value 19
    // from field 28.
    for (int value = 0; value < kCertificateValues; ++value)
        PagePeriods[std::size_t(slot)][std::size_t(value)] =
            row[std::size_t(value + kFirstPeriodField)];
}

void cls_RptTeachers722::PrintDetails()
{
    const QStringList columns{QStringLiteral("wF5_1"), QStringLiteral("wF5_2"),
                              QStringLiteral("wF5_3"), QStringLiteral("wF5_4")};
    // Each line holds its caption and the three slots' texts. Amounts are formatted only when the
    // value is neither null nor an empty text, so a blank slot stays blank.
    const auto periodLine = [&](int caption, int value, bool amount) {
        QStringList texts{RowCaptions[std::size_t(caption)]};
        for (const auto &slot : PagePeriods) {
            const db::Value &v = slot[std::size_t(value)];
            const bool blank = v.isNull() || v.toString().isEmpty();
            texts << (amount && !blank ? AmountText(v) : FieldText(v));
        }
        AppendTexts(QStringLiteral("D5"), columns, texts);
    };
    // Values 0 to 15 print under the caption of the same index, and values 11 to 15 print as
    // amounts.
    for (int value = 0; value <= 15; ++value)
        periodLine(value, value, value >= 11);
    periodLine(16, 19, true);
    AppendTexts(QStringLiteral("D0"), {QStringLiteral("wF0")}, {QString()});
    // Blanking after printing keeps a page with fewer than three periods from showing the slots of
    // the page before.
    for (auto &slot : PagePeriods)
        slot.fill(db::Value(QString()));
}

void cls_RptTeachers722::PrintSignatures()
{
    const QString d10 = QStringLiteral("D10");
    const QStringList text{QStringLiteral("wF10")};
    const QStringList signature{QStringLiteral("wF6_1"), QStringLiteral("wF6_2")};
    AppendTexts(d10, text,
                {QStringLiteral("Η παραπάνω βεβαίωση χορηγείται για απόδειξη της ασφάλισης στις "
                                "προαναφερόμενες περιόδους.")});
    AppendTexts(d10, text, {QStringLiteral("Θα χρησιμοποιηθεί στο ") + CertificateDots(107)});
    AppendTexts(QStringLiteral("D0"), {QStringLiteral("wF0")}, {QString()});
    AppendTexts(d10, text, {QStringLiteral("ΠΑΡΑΤΗΡΗΣΗ")});
    AppendTexts(d10, text,
                {QStringLiteral("Τα αναγραφόμενα στην παρούσα βεβαίωση ασφαλιστικά στοιχεία "
                                "λαμβάνονται υπόψη μέχρι την επεξεργασία ") +
                 QStringLiteral("της Αναλυτικής Περιοδικής Δήλωσης των συγκεκριμένων μισθολογικών "
                                "περιόδων και την υποβολή και έκδοση ") +
                 QStringLiteral("απο το ΙΚΑ του αντίστοιχου Αποσπάσματος Ατομικού Λογαριασμού "
                                "Ασφάλισης.")});
    AppendTexts(QStringLiteral("D0"), {QStringLiteral("wF0")}, {QString()});
    AppendTexts(QStringLiteral("D6"), signature, {QString(), CertificateDots(47)});
    AppendTexts(QStringLiteral("D6"), signature,
                {QString(), QStringLiteral("/        /                 (Σφραγίδα - Υπογραφή)")});
}

} // namespace reports
