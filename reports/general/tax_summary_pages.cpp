/*
 * Writes the summary pages of statement 524 and return 514 as text bands, each a list of literals
 * under a comma-separated column list. Both pages read the company's row once through CompanyRow.
 * Each company field becomes a labelled text, a blank form or a missing-row form, taken from the
 * CompanyText constants. CacheNextPage_524B totals the per-row type sums into the month's table
 * and adds the row 8 and row 6 tables when those rows have gross pay. CacheNextPage_514B prints
 * the year's recapitulation from the running mFMYSum fields, then the two-monthly payments read
 * after FindFMYTwoMonthAmnts, then the signature block, filled from the accountant's text when
 * slot 3 asks for it.
 */
#include "common/lookups.h"
#include "common/money.h"
#include "common/sql_literals.h"
#include "common/texts.h"
#include "common/values.h"
#include "platform/locale/regional.h"
#include "reports/general/rpt_teachers_general.h"

namespace reports {

namespace {

// Wraps a page text as an SQL text literal, with the same true flag that the field values use.
QString Quoted(const QString &text)
{
    return SqlText(db::Value(text), true);
}

// Formats an amount as an SQL number literal for a band value.
QString Figure(double value)
{
    return SqlNumber(db::Value(value));
}

// A company field with its label, its blank form when it has no value, and the form printed
// when the company's row is missing.
struct CompanyText {
    const char *field;
    const char *label;
    const char *blank;
    const char *missing;
};

// Holds the result of a query on Companies by id, opened in the constructor. Text and Name only
// read fields and never move the recordset, so both always see its first row.
class CompanyRow {
public:
    // The id is bound as a parameter instead of being pasted into the SQL.
    CompanyRow(db::Database &database, std::int64_t companyId)
        : row_(database.Query(QStringLiteral("SELECT * FROM Companies WHERE Id = ?"),
                              {db::Value(companyId)}))
    {
    }

    // False when the query returned no row for the id.
    bool Found() const { return !row_.Eof(); }

    QString Text(const CompanyText &t) const
    {
        // A missing row comes before every other case: no field is read and the missing form is
        // returned as it is.
        if (row_.Eof())
            return QString::fromUtf8(t.missing);
        const db::Value value = row_.Field(QString::fromLatin1(t.field));
        // Only a null field gives the blank form; an empty but non-null value still prints the
        // label followed by nothing.
        if (value.isNull())
            return QString::fromUtf8(t.blank);
        return QString::fromUtf8(t.label) + value.toString();
    }
    // A name cut to 180 characters with its label; no name fills its blank form with "_".
    QString Name(const CompanyText &t) const
    {
        if (row_.Eof())
            return QString::fromUtf8(t.missing);
        const db::Value value = row_.Field(QString::fromLatin1(t.field));
        // The blank form is padded with underscores and a present name with spaces; the missing
        // form above is returned unpadded.
        if (value.isNull())
            return PadRight(QString::fromUtf8(t.blank), 180, QStringLiteral("_"));
        return PadRight(QString::fromUtf8(t.label) + value.toString(), 180, QStringLiteral(" "));
    }

private:
    // Lives as long as the CompanyRow; each page scopes its CompanyRow to a block, so the
    // recordset goes once the texts are copied out.
    db::Recordset row_;
};

// --- Statement 524 -----------------------------------------------------------------------------

const CompanyText k524Name{
    "Company", "Ονοματεπώνυμο ή επωνυμία ",
    "Ονοματεπώνυμο ή επωνυμία) ________________________________________________",
    "Ονοματεπώνυμο ή επωνυμία: ________________________________________________"};
// Each entry lists field, label, blank and missing in that order. In some entries the blank and
// missing forms differ, so an empty field and a missing row can print differently.
const CompanyText k524Job{
    "Job", "Αντικείμενο εργασιών: ", "Αντικείμενο εργασιών: ____________________________________",
    "Αντικείμενο εργασιών: ____________________________________"};
const CompanyText k524Address{
    "Address",
    "Διεύθυνση: ", "Διεύθυνση: __________________________________________________________",
    "Διεύθυνση: __________________________________________________________"};
const CompanyText k524TaxNo{"TaxNo", "Α.Φ.Μ.: ", "Α.Φ.Μ.: __________________________",
                            "Α.Φ.Μ.: __________________________"};
const CompanyText k524Phone{"Phone0", "Τηλέφωνο: ", "Τηλέφωνο: ___________________________",
                            "Τηλέφωνο: ____________________________________"};
const CompanyText k524Responsible{
    "Responsible",
    "Ονοματεπώνυμο: ", "Ονοματεπώνυμο: ________________________________________________",
    "Ονοματεπώνυμο: ________________________________________________"};
const CompanyText k524ResponsibleAddress{
    "ResponsibleAddress",
    "Διεύθυνση: ", "Διεύθυνση: ____________________________________________________________",
    "Διεύθυνση: ____________________________________________________________"};
const CompanyText k524ResponsiblePhone{
    "ResponsiblePhone0", "Τηλέφωνο: ", "Τηλέφωνο: ____________________________________",
    "Τηλέφωνο: ____________________________________"};
const CompanyText k524ResponsibleTaxNo{"ResponsibleTaxNo",
                                       "Α.Φ.Μ.: ", "Α.Φ.Μ.: ___________________________",
                                       "Α.Φ.Μ. ___________________________"};
const CompanyText k524ResponsibleProperty{"ResponsibleProperty",
                                          "Επάγγελμα: ", "Επάγγελμα: ___________________________",
                                          "Επάγγελμα: ____________________________"};

// --- Return 514 --------------------------------------------------------------------------------

const CompanyText k514Name{
    "Company", "Ονοματεπώνυμο (Επωνυμία) ",
    "Ονοματεπώνυμο (Επωνυμία) ________________________________________________",
    "Ονοματεπώνυμο (Επωνυμία) ________________________________________________"};
// The 514 set has no ResponsibleProperty entry, and its page takes the father-or-spouse and
// identity texts from the functions below instead of from fields.
const CompanyText k514Job{"Job", "Είδος  Επιχείρησης ",
                          "Είδος  Επιχείρησης ____________________________________",
                          "Είδος  Επιχείρησης ____________________________________"};
const CompanyText k514Address{
    "Address", "Διεύθυνση ", "Διεύθυνση __________________________________________________________",
    "Διεύθυνση __________________________________________________________"};
const CompanyText k514TaxNo{"TaxNo", "Αριθμός Φορολ. Μητρώου ",
                            "Αριθμός Φορολ. Μητρώου __________________________",
                            "Αριθμός Φορολ. Μητρώου __________________________"};
const CompanyText k514Phone{"Phone0", "Αριθ. τηλεφ. ", "Αριθ. τηλεφ. ___________________________",
                            "Αριθ. τηλεφ. ____________________________________"};
const CompanyText k514Responsible{
    "Responsible", "Ονοματεπώνυμο (Επωνυμία) ",
    "Ονοματεπώνυμο (Επωνυμία) ________________________________________________",
    "Ονοματεπώνυμο (Επωνυμία) ________________________________________________"};
const CompanyText k514ResponsibleAddress{
    "ResponsibleAddress", "Διεύθυνση ",
    "Διεύθυνση ____________________________________________________________",
    "Διεύθυνση ____________________________________________________________"};
const CompanyText k514ResponsiblePhone{"ResponsiblePhone0", "Αριθ. τηλεφ. ",
                                       "Αριθ. τηλεφ. ____________________________________",
                                       "Αριθ. τηλεφ. ____________________________________"};
const CompanyText k514ResponsibleTaxNo{"ResponsibleTaxNo", "Α.Φ.Μ. ",
                                       "Α.Φ.Μ. ___________________________",
                                       "Α.Φ.Μ. ___________________________"};

// Texts without a field: the father's or spouse's name and the identity card.
QString FatherOrSpouse(bool found)
{
    // Only whether the company row was found changes the wording; no field is read.
    return found ? QStringLiteral("Όνομα του πατέρα ή συζύγου ____________________")
                 : QStringLiteral("Όνομα πατέρα ή συζύγου ____________________");
}

QString IdentityCard(bool found)
{
    // Same rule as FatherOrSpouse: the found form simply has a shorter dotted line.
    return found ? QStringLiteral("Αριθμός ταυτότητας _________________")
                 : QStringLiteral("Αριθμός ταυτότητας ______________________________");
}

// The part of a "#"-separated slot; "" when the slot or the part is empty or missing.
QString SlotPart(const QString &slot, int index)
{
    // value gives an empty string for an index past the parts: "12#34" gives "34" for index 1 and
    // "" for index 5.
    if (slot.isEmpty())
        return {};
    return slot.split(QLatin1Char('#')).value(index).trimmed();
}

} // namespace

// Every text becomes a quoted literal, even an empty one, so there are exactly as many values as
// texts; the caller has to give one text per name in columns.
void cls_RptTeachersGeneral::AppendTexts(const QString &band, const QString &columns,
                                         const QStringList &texts)
{
    QStringList values;
    for (const QString &text : texts)
        values << Quoted(text);
    AppendBand(band, columns, values.join(QLatin1Char(',')));
}

// The statement's summary: period, obligor, legal representative and the month's table, with
// the stamp-duty and severance tables when the month has such income.
void cls_RptTeachersGeneral::CacheNextPage_524B()
{
    const int year = TaxReportYear();
    // Slot 6 holds the statement's month number. The period runs from its first day to one day
    // before the next month's first, so month 2 of a leap year ends on the 29th.
    const int month = int(Slot(6).toInt());
    const QDate first(year, month, 1);
    const QString period = QStringLiteral("Περίοδος Παρακράτησης ΑΠΟ: ") +
                           regional::ShortDateText(first) + QStringLiteral(" ΕΩΣ: ") +
                           regional::ShortDateText(first.addMonths(1).addDays(-1));
    QString name, job, address, taxNo, phone, responsible, responsibleAddress, responsiblePhone,
        responsibleTaxNo, responsibleProperty;
    {
        // The block ends the CompanyRow, and its recordset with it, before any band is written.
        const CompanyRow company(ctx_.database, ctx_.companyId);
        name = company.Name(k524Name);
        job = company.Text(k524Job);
        address = company.Text(k524Address);
        taxNo = company.Text(k524TaxNo);
        phone = company.Text(k524Phone);
        responsible = company.Text(k524Responsible);
        responsibleAddress = company.Text(k524ResponsibleAddress);
        responsiblePhone = company.Text(k524ResponsiblePhone);
        responsibleTaxNo = company.Text(k524ResponsibleTaxNo);
        responsibleProperty = company.Text(k524ResponsibleProperty);
    }
    // D8 lines have three cells; this page leaves the middle cell empty on each of them.
    const QString d8 = QStringLiteral("wF8_1,wF8_2,wF8_3");
    const QString d14 = QStringLiteral("wF14_1,wF14_2");
    AppendTexts(QStringLiteral("D8"), d8, {period, QString(), QString()});
    AppendTexts(QStringLiteral("D8"), d8,
                {QStringLiteral("Δ.Ο.Υ: ..............."), QString(),
                 QStringLiteral("Αριθ. Φακέλου:.................")});
    AppendTexts(QStringLiteral("D8"), d8,
                {QStringLiteral("Αρ. Δήλωσης:................."), QString(),
                 QStringLiteral("Αρ. Πρωτ:.................")});
    // The title takes two single-cell lines, D9 and then D10.
    AppendTexts(QStringLiteral("D9"), QStringLiteral("wF9"),
                {QStringLiteral("Δήλωση Παρακρατούμενων Φόρων")});
    AppendTexts(QStringLiteral("D10"), QStringLiteral("wF10"),
                {QStringLiteral("από Μισθωτή  Εργασία και Συντάξεις")});
    AppendTexts(QStringLiteral("D13"), QStringLiteral("wF13"),
                {QStringLiteral("ΣΤΟΙΧΕΙΑ ΥΠΟΧΡΕΟΥ")});
    // D14 lines pair two texts: tax number with name, a fixed legal-form label with the Job text,
    // and address with phone.
    AppendTexts(QStringLiteral("D14"), d14, {taxNo, name});
    AppendTexts(QStringLiteral("D14"), d14, {QStringLiteral("Νομική Μορφή: "), job});
    AppendTexts(QStringLiteral("D14"), d14, {address, phone});
    AppendTexts(QStringLiteral("D13"), QStringLiteral("wF13"),
                {QStringLiteral("ΣΤΟΙΧΕΙΑ ΝΟΜΙΜΟΥ ΕΚΠΡΟΣΩΠΟΥ")});
    AppendTexts(QStringLiteral("D14"), d14, {responsibleTaxNo, responsible});
    AppendTexts(QStringLiteral("D14"), d14, {responsibleProperty, QString()});
    AppendTexts(QStringLiteral("D14"), d14, {responsibleAddress, responsiblePhone});
    // An empty D0 line separates the company block from the month's tables.
    AppendTexts(QStringLiteral("D0"), QStringLiteral("wF0"), {QString()});

    // The month's totals leave severance out: it has a table of its own.
    mFMYSumGrossAmnt = mFMYSumTaxAmnt = mFMYSumLevyAmnt = 0;
    mFMYSumXartosimoAmnt = mFMYSumXartosimoOGAAmnt = 0;
    for (int row = 0; row < kReturnRows; ++row) {
        // Every row other than 6, row 8 included, goes into the month's total, so row 8's amounts
        // appear both there and in their own table.
        if (row == 6)
            continue;
        mFMYSumGrossAmnt =
            ComputeDouble(mFMYSumGrossAmnt, QStringLiteral("+"), mFMYTypeSumGrossAmnt[row]);
        mFMYSumTaxAmnt =
            ComputeDouble(mFMYSumTaxAmnt, QStringLiteral("+"), mFMYTypeSumTaxAmnt[row]);
        mFMYSumLevyAmnt =
            ComputeDouble(mFMYSumLevyAmnt, QStringLiteral("+"), mFMYTypeSumLevyAmnt[row]);
        mFMYSumXartosimoAmnt =
            ComputeDouble(mFMYSumXartosimoAmnt, QStringLiteral("+"), mFMYTypeSumXartosimoAmnt[row]);
        mFMYSumXartosimoOGAAmnt = ComputeDouble(mFMYSumXartosimoOGAAmnt, QStringLiteral("+"),
                                                mFMYTypeSumXartosimoOGAAmnt[row]);
    }
    // The month's name comes from PayTermName, read from the database; every D2 line of this page
    // shows it.
    const QString monthName = PayTermName(ctx_.database, month);
    const QString six = QStringLiteral("wF2_1,wF2_2,wF2_3,wF2_4,wF2_5,wF2_6");
    const QString four = QStringLiteral("wF2_1,wF2_2,wF2_3,wF2_4");
    // Each D2 line starts with the fixed label and the month name, then one figure per amount.
    // columns must therefore list two more names than there are amounts: six for four amounts,
    // four for two.
    const auto monthLine = [&](const QString &columns, std::initializer_list<double> amounts) {
        QStringList values{Quoted(QStringLiteral("Μήνας")), Quoted(monthName)};
        for (const double amount : amounts)
            values << Figure(amount);
        AppendBand(QStringLiteral("D2"), columns, values.join(QLatin1Char(',')));
    };
    AppendTexts(QStringLiteral("D11"), QStringLiteral("wF11"),
                {QStringLiteral("Εισόδημα από μισθωτή εργασία (άρθρα 12, 13 ν. 4172/2013)")});
    // Header of six cells, matching the six columns monthLine fills below.
    AppendTexts(QStringLiteral("H2"), six,
                {QStringLiteral("ΕΝΔΕΙΞΗ ΠΕΡΙΟΔΟΥ"), QStringLiteral("ΠΕΡΙΟΔΟΣ ΑΠΟΔΟΣΗΣ"),
                 QStringLiteral("ΑΚΑΘΑΡΙΣΤΕΣ ΑΜΟΙΒΕΣ"), QStringLiteral("ΠΟΣΟ ΦΟΡΟΥ"),
                 QStringLiteral("ΠΟΣΟ ΕΙΔΙΚΗΣ ΕΙΣΦΟΡΑΣ ΑΛΛΗΛΕΓΓΥΗΣ"), QStringLiteral("ΣΥΝΟΛΟ")});
    // The last figure is tax plus levy: 120 of tax and 30 of levy print 150.
    monthLine(six, {mFMYSumGrossAmnt, mFMYSumTaxAmnt, mFMYSumLevyAmnt,
                    ComputeDouble(mFMYSumTaxAmnt, QStringLiteral("+"), mFMYSumLevyAmnt)});
    // Printed only when row 8 has positive gross pay; its last figure adds the two stamp amounts
    // of that row.
    if (mFMYTypeSumGrossAmnt[8] > 0) {
        AppendTexts(QStringLiteral("D0"), QStringLiteral("wF0"), {QString()});
        AppendTexts(
            QStringLiteral("D11"), QStringLiteral("wF11"),
            {QStringLiteral("Αμοιβές που υπόκεινται σε τέλος χαρτοσήμου πλέον εισφοράς υπέρ ΟΓΑ")});
        AppendTexts(QStringLiteral("H2"), six,
                    {QStringLiteral("ΕΝΔΕΙΞΗ ΠΕΡΙΟΔΟΥ"), QStringLiteral("ΠΕΡΙΟΔΟΣ ΑΠΟΔΟΣΗΣ"),
                     QStringLiteral("ΑΚΑΘΑΡΙΣΤΕΣ ΑΜΟΙΒΕΣ"), QStringLiteral("ΧΑΡΤΟΣΗΜΟ 1%"),
                     QStringLiteral("ΟΓΑ ΧΑΡΤΟΣΗΜΟΥ 20% επί του χαρτοσήμου"),
                     QStringLiteral("ΣΥΝΟΛΟ ΧΑΡΤΟΣΗΜΟΥ ΚΑΙ ΟΓΑ ΧΑΡΤΟΣΗΜΟΥ")});
        monthLine(six, {mFMYTypeSumGrossAmnt[8], mFMYTypeSumXartosimoAmnt[8],
                        mFMYTypeSumXartosimoOGAAmnt[8],
                        ComputeDouble(mFMYTypeSumXartosimoAmnt[8], QStringLiteral("+"),
                                      mFMYTypeSumXartosimoOGAAmnt[8])});
    }
    // Row 6 prints only with positive gross pay and shows gross and tax alone, under a four-column
    // header.
    if (mFMYTypeSumGrossAmnt[6] > 0) {
        AppendTexts(QStringLiteral("D0"), QStringLiteral("wF0"), {QString()});
        AppendTexts(QStringLiteral("D11"), QStringLiteral("wF11"),
                    {QStringLiteral("Αποζημίωση Απολυόμενων (άρθ. 15, παρ. 3, ω. 4172/2013)")});
        AppendTexts(QStringLiteral("H2"), four,
                    {QStringLiteral("ΕΝΔΕΙΞΗ ΠΕΡΙΟΔΟΥ"), QStringLiteral("ΠΕΡΙΟΔΟΣ ΑΠΟΔΟΣΗΣ"),
                     QStringLiteral("ΑΚΑΘΑΡΙΣΤΕΣ ΑΜΟΙΒΕΣ"), QStringLiteral("ΠΟΣΟ ΦΟΡΟΥ")});
        monthLine(four, {mFMYTypeSumGrossAmnt[6], mFMYTypeSumTaxAmnt[6]});
    }
}

// The return's cover and summary: heading, obligor and representative, the recapitulation,
// the balance against the two-monthly payments, those payments with their receipts, and the
// signatures with the accountant's block.
void cls_RptTeachersGeneral::CacheNextPage_514B()
{
    const int year = TaxReportYear();
    const QString yearText = QString::number(year);
    const QString d8 = QStringLiteral("wF8_1,wF8_2,wF8_3");
    // The second heading line shows the report year plus one, and the third spans the report year
    // from 1/1 to 31/12.
    AppendTexts(QStringLiteral("D8"), d8,
                {QStringLiteral("Προς τον Προϊστάμενο ΔΟΥ "
                                "............................................................."),
                 QString(),
                 QStringLiteral("Αριθ. Δήλωσης........................................")});
    AppendTexts(QStringLiteral("D8"), d8,
                {QStringLiteral("Οικονομικό Έτος: ") + QString::number(year + 1), QString(),
                 QStringLiteral("Αριθ. Φακέλλου.......................................")});
    AppendTexts(
        QStringLiteral("D8"), d8,
        {QStringLiteral("Αποδοχές από 1/1/") + yearText + QStringLiteral(" έως 31/12/") + yearText,
         QString(), QString()});
    AppendTexts(QStringLiteral("D9"), QStringLiteral("wF9"), {QStringLiteral("ΟΡΙΣΤΙΚΗ ΔΗΛΩΣΗ")});
    AppendTexts(QStringLiteral("D10"), QStringLiteral("wF10"),
                {QStringLiteral("Εκκαθάρισης των ποσών φόρου, τελών χαρτοσήμου και εισφοράς ΟΓΑ")});
    AppendTexts(QStringLiteral("D10"), QStringLiteral("wF10"),
                {QStringLiteral("που οφείλονται σε εισοδήματα από μισθωτές υπηρεσίες")});

    QString name, fatherOrSpouse, job, address, identity, taxNo, phone, responsible,
        responsibleAddress, responsiblePhone, responsibleTaxNo;
    {
        const CompanyRow company(ctx_.database, ctx_.companyId);
        // found only picks the wording of the two texts that have no field behind them.
        const bool found = company.Found();
        name = company.Name(k514Name);
        fatherOrSpouse = FatherOrSpouse(found);
        job = company.Text(k514Job);
        address = company.Text(k514Address);
        identity = IdentityCard(found);
        taxNo = company.Text(k514TaxNo);
        phone = company.Text(k514Phone);
        responsible = company.Text(k514Responsible);
        responsibleAddress = company.Text(k514ResponsibleAddress);
        responsiblePhone = company.Text(k514ResponsiblePhone);
        responsibleTaxNo = company.Text(k514ResponsibleTaxNo);
    }
    const QString d14 = QStringLiteral("wF14_1,wF14_2");
    const QString d15 = QStringLiteral("wF15_1,wF15_2");
    AppendTexts(QStringLiteral("D13"), QStringLiteral("wF13"),
                {QStringLiteral("ΣΤΟΙΧΕΙΑ ΥΠΟΧΡΕΟΥ")});
    // The father-or-spouse text fills the obligor's line, and is used again on the
    // representative's line.
    AppendTexts(QStringLiteral("D14"), d14, {name, fatherOrSpouse});
    // The Job text is followed by an empty bracket; address takes the second cell.
    AppendTexts(QStringLiteral("D15"), d15, {job + QStringLiteral(" *[           ] "), address});
    AppendTexts(QStringLiteral("D14"), d14, {identity + QLatin1Char(' ') + taxNo, phone});
    AppendTexts(QStringLiteral("D13"), QStringLiteral("wF13"),
                {QStringLiteral("ΣΤΟΙΧΕΙΑ ΝΟΜΙΜΟΥ ΕΚΠΡΟΣΩΠΟΥ")});
    AppendTexts(QStringLiteral("D14"), d14, {responsible, fatherOrSpouse});
    AppendTexts(QStringLiteral("D15"), d15,
                {responsibleAddress, responsiblePhone + QLatin1Char(' ') + responsibleTaxNo});

    // Recapitulation: every beneficiary is an employee.
    AppendTexts(QStringLiteral("D0"), QStringLiteral("wF0"),
                {QStringLiteral("ΑΝΑΚΕΦΑΛΑΙΩΣΗ ΑΠΟΔΟΧΩΝ ΚΑΙ ΛΟΙΠΩΝ ΣΤΟΙΧΕΙΩΝ")});
    // The fifth header cell inserts TaxDiscountText for the report year into its fixed wording.
    AppendTexts(
        QStringLiteral("D2"), QStringLiteral("wF2_1,wF2_2,wF2_3,wF2_4,wF2_6,wF2_7"),
        {QStringLiteral("Δικαιούχοι των αποδοχών"), QStringLiteral("Σύνολο ακαθαρίστων αποδοχών "),
         QStringLiteral("Συνολο κρατήσεων"), QStringLiteral("Καθαρές φορολογητέες αποδοχές"),
         QStringLiteral(
             "Ποσά φόρου που οφείλονται και πρέπει να αποδοθούν στο δημόσιο, μετά την έκπτωση ") +
             TaxDiscountText(year) + QStringLiteral("% από τα αντίστοιχα ποσά που αναλογούν"),
         QStringLiteral("Ποσά Έκτακτης Εισφοράς Αλληλεγγύης που οφείλονται και πρέπει να αποδοθούν "
                        "στο δημόσιο σύμφωνα με το άρθρο 29 του ν. 3986/2011")});
    // Sub-header of eight cells; only the first three carry text.
    AppendTexts(QStringLiteral("D11"),
                QStringLiteral("wF11_1,wF11_2,wF11_3,wF11_4,wF11_5,wF11_6,wF11_8,wF11_9"),
                {QStringLiteral("Κατηγορία"), QStringLiteral("Κωδ."), QStringLiteral("Αριθμός"),
                 QString(), QString(), QString(), QString(), QString()});
    const QString d3 = QStringLiteral("wF3_1,wF3_2,wF3_3,wF3_4,wF3_5,wF3_6,wF3_8,wF3_9");
    // The count column takes mSerialNo as it stands after the employee pages. The same six figures
    // fill both the first category line and the sum line.
    const QString sums =
        QStringList{Figure(double(mSerialNo)), Figure(mFMYSumGrossAmnt), Figure(mFMYSumOutAmnt),
                    Figure(mFMYSumCleanAmnt),  Figure(mFMYSumTaxAmnt),   Figure(mFMYSumLevyAmnt)}
            .join(QLatin1Char(','));
    // Codes 1 to 4 are written as quoted texts; only codes 1 and 4 carry figures, while codes 2
    // and 3 stay empty.
    AppendBand(QStringLiteral("D3"), d3,
               Quoted(QStringLiteral("Υπάλληλοι")) + QLatin1Char(',') +
                   Quoted(QStringLiteral("1")) + QLatin1Char(',') + sums);
    AppendTexts(QStringLiteral("D3"), d3,
                {QStringLiteral("Εργάτες"), QStringLiteral("2"), QString(), QString(), QString(),
                 QString(), QString(), QString()});
    AppendTexts(QStringLiteral("D3"), d3,
                {QStringLiteral("Συνταξιούχοι"), QStringLiteral("3"), QString(), QString(),
                 QString(), QString(), QString(), QString()});
    AppendBand(QStringLiteral("D3"), d3,
               Quoted(QStringLiteral("Άθροισμα")) + QLatin1Char(',') + Quoted(QStringLiteral("4")) +
                   QLatin1Char(',') + sums);

    // What the two-monthly returns paid, and the balance against the year.
    mRst->MoveFirst();
    // The recordset is rewound before FindFMYTwoMonthAmnts(true); the bands below read the
    // mFMYLine and mFMYPeriod fields after this call.
    FindFMYTwoMonthAmnts(true);
    const QString d4 = QStringLiteral("wF4_1,wF4_2,wF4_3,wF4_4,wF4_5");
    const QString dots = QStringLiteral("........................");
    // Code 5 subtracts what the provisional returns paid, in tax and in levy.
    AppendBand(QStringLiteral("D4"), d4,
               QStringList{Quoted(QStringLiteral(
                               "Αφαιρούνται τα ποσά που αποδόθηκαν με προσωρινές δηλώσεις")),
                           Quoted(dots), Quoted(QStringLiteral("5")), Figure(mFMYLineTaxAmnt),
                           Figure(mFMYLineLevyAmnt)}
                   .join(QLatin1Char(',')));
    // TaxBalance weighs the year's tax against what was paid. Its first value prints on code 6 and
    // its second on code 7, each with an empty levy cell.
    const auto [debit, credit] = TaxBalance(mFMYSumTaxAmnt, mFMYLineTaxAmnt);
    AppendBand(QStringLiteral("D4"), d4,
               QStringList{Quoted(QStringLiteral("Υπόλοιπο [ Χρεωστικό ]")), Quoted(dots),
                           Quoted(QStringLiteral("6")), Figure(debit), Quoted(QString())}
                   .join(QLatin1Char(',')));
    AppendBand(QStringLiteral("D4"), d4,
               QStringList{Quoted(QStringLiteral(" [ Πιστωτικό ]")), Quoted(dots),
                           Quoted(QStringLiteral("7")), Figure(credit), Quoted(QString())}
                   .join(QLatin1Char(',')));
    // Codes 8 to 11 print only their labels and dots; their amount cells stay empty.
    AppendTexts(QStringLiteral("D4"), d4,
                {QStringLiteral("Πρόσθετος Φόρος ............% λόγω εκπροθέσμου"), dots,
                 QStringLiteral("8"), QString(), QString()});
    AppendTexts(QStringLiteral("D4"), d4,
                {QStringLiteral("Πρόσθετο τέλος χαρτοσήμου ............% λόγω εκπροθέσμου"), dots,
                 QStringLiteral("9"), QString(), QString()});
    AppendTexts(QStringLiteral("D4"), d4,
                {QStringLiteral("Πρόσθετη εισφορά ΟΓΑ χαρτοσήμου ............% λόγω εκπροθέσμου"),
                 dots, QStringLiteral("10"), QString(), QString()});
    AppendTexts(QStringLiteral("D4"), d4,
                {QStringLiteral("Σύνολο"), dots, QStringLiteral("11"), QString(), QString()});

    // The two-monthly payments with their receipts.
    AppendTexts(QStringLiteral("D0"), QStringLiteral("wF0"), {QString()});
    AppendTexts(QStringLiteral("D0"), QStringLiteral("wF0"),
                {QStringLiteral("ΑΝΑΛΥΣΗ ΤΩΝ ΠΟΣΩΝ ΦΟΡΟΥ ΚΑΙ ΤΗΣ ΕΙΔΙΚΗΣ ΕΙΣΦΟΡΑΣ ΑΛΛΗΛΕΓΓΥΗΣ ΤΟΥ "
                                "ΑΡΘΡΟΥ 29 ΤΟΥ Ν.3986/2011 ΠΟΥ ΑΠΟΔΟΘΗΚΑΝ ΚΑΤΑ ΔΙΜΗΝΟ Ή ΜΗΝΑ")});
    // Two header lines, D12 and then D5, sit above the six period lines.
    AppendTexts(QStringLiteral("D12"), QStringLiteral("wF12_1,wF12_2,wF12_3,wF12_4,wF12_5"),
                {QStringLiteral("Δίμηνα"), QStringLiteral("Ακαθάριστες"),
                 QStringLiteral("Ποσά που παρακρατήθηκαν και αποδόθηκαν"),
                 QStringLiteral("Άθροισμα"), QStringLiteral("Στοιχεία διπλότυπου")});
    AppendTexts(QStringLiteral("D5"), QStringLiteral("wF5_1,wF5_2,wF5_3,wF5_4,wF5_6,wF5_7,wF5_8"),
                {QString(), QStringLiteral("Αποδοχές"), QStringLiteral("Φόρου"),
                 QStringLiteral("Έκτακτη Εισφορά Αλληλεγγύης"), QString(),
                 QStringLiteral("Αριθμός"), QStringLiteral("Χρονολογία")});
    // Letters and the '#'-separated parts are indexed from 0, the period amounts from 1. Period i
    // therefore pairs letters[i-1] with mFMYPeriodBaseAmnt[i].
    static const char *const letters[] = {"Α", "Β", "Γ", "Δ", "Ε", "ΣΤ"};
    // Slots 1 and 2 hold the numbers and the dates, '#'-separated in period order. With "101#102"
    // in slot 1, the first two periods show 101 and 102 and the rest show nothing.
    const QString numbers = Slot(1).toString();
    const QString dates = Slot(2).toString();
    for (int i = 1; i <= 6; ++i)
        AppendBand(QStringLiteral("D6"),
                   QStringLiteral("wF6_1,wF6_2,wF6_3,wF6_4,wF6_6,wF6_7,wF6_8"),
                   QStringList{Quoted(QString::fromUtf8(letters[i - 1])),
                               Figure(mFMYPeriodBaseAmnt[i]), Figure(mFMYPeriodTaxAmnt[i]),
                               Figure(mFMYPeriodLevyAmnt[i]), Figure(mFMYPeriodTotalAmnt[i]),
                               Quoted(SlotPart(numbers, i - 1)), Quoted(SlotPart(dates, i - 1))}
                       .join(QLatin1Char(',')));
    // The total line has five columns and no number or date cells.
    AppendBand(QStringLiteral("D6"), QStringLiteral("wF6_1,wF6_2,wF6_3,wF6_4,wF6_6"),
               QStringList{Quoted(QStringLiteral("Σύνολο")), Figure(mFMYLineBaseAmnt),
                           Figure(mFMYLineTaxAmnt), Figure(mFMYLineLevyAmnt),
                           Figure(mFMYLineTotalAmnt)}
                   .join(QLatin1Char(',')));

    // Signatures and the accountant's block.
    AppendTexts(QStringLiteral("D0"), QStringLiteral("wF0"), {QString()});
    const QString d7 = QStringLiteral("wF7_1,wF7_2,wF7_3,wF7_4,wF7_5");
    // The first D7 line is fixed text; the accountant's entries fill the first column of the lines
    // below.
    AppendTexts(QStringLiteral("D7"), d7,
                {QStringLiteral("Ο ΛΟΓΙΣΤΗΣ"), QStringLiteral("ΠΑΡΑΛΗΦΘΗΚΕ"),
                 QStringLiteral("ΑΦΕΚ............................"),
                 QStringLiteral("........................................................"),
                 QStringLiteral("................................20......")});
    // Only a slot 3 value of exactly 1 loads the accountant's text. Otherwise seven empty lines
    // stand in, and entry returns empty in any case.
    const bool accountant = NumericValue(Slot(3)).value_or(0) == 1;
    if (accountant)
        LoadAccountantText();
    else
        mAccountantLines = QStringList(7, QString());
    // An entry the accountant's text lacks prints its dotted form.
    const auto entry = [&](int index) {
        // value gives an empty string for an index past the list, so a short accountant text
        // leaves the later entries in their dotted form.
        return accountant ? mAccountantLines.value(index).trimmed() : QString();
    };
    // A present entry prints after its label; an empty one prints the whole dotted form, which
    // already holds the label.
    const auto first = [&](int index, const QString &label, const QString &dotted) {
        const QString value = entry(index);
        return value.isEmpty() ? dotted : label + value;
    };
    // Entries 0 to 4 go down the first column in order, one per line.
    AppendTexts(
        QStringLiteral("D7"), d7,
        {first(
             0, QStringLiteral("Επών.: "),
             QStringLiteral(
                 "Επών.: "
                 ".............................................................................")),
         QStringLiteral("Εμπρόθεσμα-Εκπρόθεσμα"), QString(), QStringLiteral("(Τόπος"),
         QStringLiteral("Ημερομηνία)")});
    AppendTexts(
        QStringLiteral("D7"), d7,
        {first(
             1, QStringLiteral("Ονομ.: "),
             QStringLiteral(
                 "Ονομ.: "
                 ".............................................................................")),
         QStringLiteral("...........................20......"), QString(),
         QStringLiteral("Ο  ΔΗΛΩΝ"), QString()});
    AppendTexts(
        QStringLiteral("D7"), d7,
        {first(2, QStringLiteral("Δ/νση.: "),
               QStringLiteral(
                   "Δ/νση.: "
                   "............................................................................")),
         QStringLiteral("(ημερομηνία παραλαβής)"), QStringLiteral("ΒΕΒΑΙΩΘΗΚΕ"), QString(),
         QStringLiteral("ΚΑΤΑΒΛΗΘΗΚΕ")});
    AppendTexts(
        QStringLiteral("D7"), d7,
        {first(3, QStringLiteral("Α.Φ.Μ..: "),
               QStringLiteral(
                   "Α.Φ.Μ..: "
                   "............................................................................")),
         QStringLiteral("Ο Παραλαβών"),
         QStringLiteral("Ποσό  .........................................................."),
         QString(),
         QStringLiteral("Ποσό  ..........................................................")});
    AppendTexts(
        QStringLiteral("D7"), d7,
        {first(4, QStringLiteral("Αρμόδια Δ.Ο.Υ..: "),
               QStringLiteral(
                   "Αρμόδια Δ.Ο.Υ..: "
                   "....................................................................")),
         QString(),
         QStringLiteral(
             "Αριθμ.χρημ.καταλ  ........................................................"),
         QString(),
         QStringLiteral(
             "Διπλοτύπου [Αριθμός]  ........................................................")});
    AppendTexts(
        QStringLiteral("D7"), d7,
        {QString(), QString(),
         QStringLiteral("Χρον.Βεβαίωσης ....................................................."),
         QString(),
         QStringLiteral(
             "Διπλοτύπου [Χρονόλ.] .....................................................")});
    // A non-empty entry 6 drops the dots after the third cell's text on this line.
    const bool signatory = !entry(6).isEmpty();
    AppendTexts(
        QStringLiteral("D7"), d7,
        {first(6, QStringLiteral("Αρ. Μητρ. αδ. άσκ. επαγγ/τος : "),
               QStringLiteral("Αρ. Μητρ. αδ. άσκ. επαγγ/τος : "
                              ".....................................................")),
         QString(),
         signatory
             ? QStringLiteral("Ο Βεβαιώσας")
             : QStringLiteral("Ο Βεβαιώσας ....................................................."),
         QString(), QStringLiteral("Ο Επιμελητής Είσπραξης")});
    // Entry 5 prints after entry 6, on the block's last line, with its other four cells empty.
    AppendTexts(
        QStringLiteral("D7"), d7,
        {first(5, QStringLiteral("Κατηγορία άδειας. :"),
               QStringLiteral("Κατηγορία άδειας. : "
                              ".................................................................")),
         QString(), QString(), QString(), QString()});
}

} // namespace reports
