/*
 * Prints the form that accompanies a periodic declaration submitted electronically. It has a
 * summary first page with the employer and the month totals, numbered pages with the declaration
 * fields of each declared pay, and a closing page with the pause statement and the signatures.
 * StartRun reads the options from the tool parameters, FindPages counts the lines so the pages can
 * be numbered, and each CacheNextPage call fills one page starting from the current row until the
 * rows run out. PageState and RowsOnPage track where the run stands. The employer texts and the
 * period set on the first page are reused by every later header, and RptRestart rewinds this state
 * for another pass over the same rows.
 */
#include "reports/other/declaration_disk.h"

#include "common/money.h"
#include "common/values.h"
#include "platform/report/report_host.h"
#include "reports/other/provider_frame.h"
#include "shell/context/working_context.h"

namespace reports {

namespace {

// One caption per declaration field, in the order of RowValues. PrintDetails pairs captions and
// values by index and prints every value from index 20 on as an amount, so inserting a caption
// shifts every later pairing.
const std::array<const char *, kDeclarationFields> kDiskCaptions = {"ΑΡ. ΠΑΡΑΡΤ. /ΚΑΔ:",
                                                                    "ΑΡΙΘΜ. ΜΗΤΡΩΟΥ ΑΣΦ.:",
                                                                    "Α.Μ.Κ.Α.:",
                                                                    "ΕΠΩΝΥΜΟ:",
                                                                    "ΟΝΟΜΑ:",
                                                                    "ΟΝΟΜΑ ΠΑΤΡΟΣ:",
                                                                    "ΟΝΟΜΑ ΜΗΤΡΟΣ:",
                                                                    "ΗΜ/ΝΙΑ ΓΕΝΝΗΣΗΣ:",
                                                                    "Α.Φ.Μ.:",
                                                                    "ΠΛΗΡΕΣ ΩΡΑΡΙΟ:",
                                                                    "ΟΛΕΣ ΕΡΓΑΣΙΜΕΣ:",
                                                                    "ΚΥΡΙΑΚΕΣ:",
                                                                    "ΚΩΔΙΚΟΣ ΕΙΔΙΚΟΤΗΤΑΣ:",
                                                                    "ΕΙΔ.ΠΕΡΙΠΤ.ΑΣΦΑΛ.:",
                                                                    "ΠΑΚΕΤΟ ΚΑΛΥΨΗΣ:",
                                                                    "ΜΙΣΘΟΛ.ΠΕΡΙΟΔΟΣ:",
                                                                    "ΑΠΟ ΗΜ/ΝΙΑ ΑΠΑΣΧ.:",
                                                                    "ΕΩΣ ΗΜ/ΝΙΑ ΑΠΑΣΧ.:",
                                                                    "ΤΥΠΟΣ ΑΠΟΔΟΧΩΝ:",
                                                                    "ΗΜΕΡΕΣ ΑΣΦΑΛΙΣΗΣ:",
                                                                    "ΗΜΕΡΟΜΙΣΘΙΟ:",
                                                                    "ΑΠΟΔΟΧΕΣ:",
                                                                    "ΕΙΣΦΟΡΕΣ ΑΣΦΑΛΙΣΜ.:",
                                                                    "ΕΙΣΦΟΡΕΣ ΕΡΓΟΔΟΤΗ.:",
                                                                    "ΣΥΝΟΛΙΚΕΣ ΕΙΣΦΟΡΕΣ:",
                                                                    "ΕΠΙΔΟΤ.ΑΣΦΑΛ.(ΠΟΣΟ):",
                                                                    "ΕΠΙΔΟΤ.ΕΡΓΟΔ.(%):",
                                                                    "ΕΠΙΔΟΤ.ΕΡΓΟΔ.(ΠΟΣΟ):",
                                                                    "ΚΑΤΑΒΛ. ΕΙΣΦΟΡΕΣ:"};

int SlotNumber(const QVariant &value)
{
    // A missing or non-numeric parameter reads as 0.
    return int(NumericValue(db::Value::fromVariant(value)).value_or(0));
}

// The texts of several columns joined by blanks; a missing column adds nothing.
QString Joined(const db::Recordset &row, std::initializer_list<const char *> names)
{
    QStringList parts;
    for (const char *name : names)
        parts << FieldText(row.Field(QLatin1String(name)));
    return parts.join(QLatin1Char(' ')).trimmed();
}

QString DeclarationTypeText(int code)
{
    static const std::array<const char *, 4> kTypes = {"ΚΑΝΟΝΙΚΗ", "ΕΚΤΑΚΤΗ", "ΕΠΑΝΥΠΟΒΟΛΗ",
                                                       "ΣΥΜΠΛΗΡΩΜΑΤΙΚΗ"};
    // Codes 1 to 4 index the table from 0; any other code gives an empty text.
    return code >= 1 && code <= 4 ? QString::fromUtf8(kTypes[std::size_t(code - 1)]) : QString();
}

ReportFilters FiltersOf(const std::array<QVariant, 11> &toolParams)
{
    ReportFilters filters = EmptyFilters();
    // Only parameters that hold a value replace the filter in their slot; the other slots stay as
    // EmptyFilters made them.
    for (std::size_t i = 0; i < filters.size(); ++i)
        if (toolParams[i].isValid())
            filters[i] = db::Value::fromVariant(toolParams[i]);
    return filters;
}

} // namespace

CoveringOptions CoveringOptionsOf(const std::array<QVariant, 11> &toolParams)
{
    // Reads slots 1, 2, 3, 6, 7, 8 and 10 of the tool parameters; the other slots are not used for
    // the options.
    CoveringOptions options;
    options.declaredMonth = SlotNumber(toolParams[1]);
    options.declaredYear = SlotNumber(toolParams[2]);
    options.declarationType = SlotNumber(toolParams[3]);
    options.periodPayMonth = SlotNumber(toolParams[6]);
    options.auxiliaryBox = db::Value::fromVariant(toolParams[7]).toBool();
    options.bonusBox = db::Value::fromVariant(toolParams[8]).toBool();
    options.fund = SlotNumber(toolParams[10]);
    return options;
}

cls_RptTeachersAPDDisk::cls_RptTeachersAPDDisk(shell::WorkingContext &context,
                                               report::ReportHost &host, QString dataDir)
    : DeclarationForm(context, host, std::move(dataDir), QStringLiteral("rTAPDD"), 6)
{
    // These are the line kinds that this form appends with a single value each.
    singleColumns_ << QStringLiteral("wF1") << QStringLiteral("wF4") << QStringLiteral("wF6")
                   << QStringLiteral("wF8");
}

QString cls_RptTeachersAPDDisk::CacheName()
{
    return ProviderCacheName(QStringLiteral("rTAPDD"), kDeclarationDiskCode);
}

void cls_RptTeachersAPDDisk::FillFieldCaptions()
{
    for (int i = 0; i < kDeclarationFields; ++i)
        FieldCaptions[std::size_t(i)] = QString::fromUtf8(kDiskCaptions[std::size_t(i)]);
}

void cls_RptTeachersAPDDisk::StartRun()
{
    // Must run before FindPages, because Declared reads options_. The month sums start at zero
    // here, and PrintFirstPage fills them.
    FillFieldCaptions();
    options_ = CoveringOptionsOf(context_.ToolParams);
    sums_ = DeclarationMonthSums();
    RowValues.fill(db::Value(QString()));
    PageState = 0;
    RowsOnPage = 0;
}

bool cls_RptTeachersAPDDisk::Declared()
{
    const auto field = [&](const char *name) { return mRst->Field(QLatin1String(name)); };
    // A pay counts as declared when IsDeclaredPay finds it among the contribution codes computed
    // for the pay's own PayMonth and PayYear under the run options. The check queries the database
    // on every call.
    return IsDeclaredPay(context_.AppDatabase, *mRst,
                         CoveringContributionCodes(context_.AppDatabase,
                                                   int(field("PayMonth").toInt()),
                                                   int(field("PayYear").toInt()), options_, 0, 0));
}

// The pay's own line and the extra lines of its contract type, at most five of them.
int cls_RptTeachersAPDDisk::CountLines()
{
    // Counting the distinct ExtraRowAPD values above 0 matches the rows that PrintPayLines
    // queries. The cap of five matches its LIMIT 5, so a pay with seven extra rows counts 6 lines.
    const std::int64_t extra =
        context_.AppDatabase
            .Scalar(QStringLiteral("SELECT COUNT(DISTINCT ExtraRowAPD) FROM RelationsPayOut "
                                   "WHERE ExtraRowAPD > 0 AND Relations_Id = ?"),
                    {mRst->Field(QStringLiteral("RelationId"))})
            .toInt();
    return 1 + int(std::min<std::int64_t>(extra, 5));
}

bool cls_RptTeachersAPDDisk::FindPages()
{
    int lines = 0;
    // Only declared pays add lines. The cursor is rewound afterwards because CacheNextPage starts
    // reading from the first row.
    for (mRst->MoveFirst(); !mRst->Eof(); mRst->MoveNext())
        if (Declared())
            lines += CountLines();
    mRst->MoveFirst();
    if (lines == 0) {
        host_.Message(report::MessageKind::Information, mScriptTitle, NoRowsText());
        return false;
    }
    // The numbered pages: one line on the first, two on each later one, and the closing page.
    PageCount_ = 2 + lines / 2;
    return true;
}

QString cls_RptTeachersAPDDisk::PageText() const
{
    // PageState also counts the summary page, so one is subtracted: the first detail page, printed
    // at PageState 2, shows page 1.
    return QStringLiteral("Σελίδα: %1 από %2").arg(PageState - 1).arg(PageCount_);
}

void cls_RptTeachersAPDDisk::CacheNextPage()
{
    report::ReportEngine &engine = *mEngine;
    // A requested stop returns before anything is cached for this page.
    if (engine.StopRequested())
        return;
    BeginPage();
    // Undeclared rows are stepped over here, because PrintPayLines moves the cursor on only for
    // the pays it prints.
    while (!mRst->Eof() && !PageFull()) {
        if (Declared())
            PrintPayLines();
        else
            mRst->MoveNext();
    }
    if (mRst->Eof()) {
        // The closing section stands on a page of its own.
        engine.NewPage();
        MarkPageFull();
        PrintHeaders2();
        PrintSignatures();
    }
    // The data ends only once the cursor has passed the last row and the closing section has been
    // appended.
    engine.SetEndOfData(mRst->Eof());
}

void cls_RptTeachersAPDDisk::PrintPayLines()
{
    // PageState goes from 0 to 1 for the summary page, and from 1 to 2 on the next call, so the
    // first pay prints after the summary.
    if (PageState == 0 || PageState == 1)
        ++PageState;
    // The summary page fills a page by itself and returns without moving the cursor. The same pay
    // is then printed as the first detail line on the next page.
    if (PageState == 1) {
        PrintFirstPage();
        MarkPageFull();
        mEngine->NewPage();
        return;
    }
    PrintLine(0);
    db::Recordset extra = context_.AppDatabase.Query(
        QStringLiteral("SELECT DISTINCT ExtraRowAPD FROM RelationsPayOut WHERE ExtraRowAPD > 0 "
                       "AND Relations_Id = ? ORDER BY ExtraRowAPD LIMIT 5"),
        {mRst->Field(QStringLiteral("RelationId"))});
    for (; !extra.Eof(); extra.MoveNext())
        PrintLine(int(extra.Field(0).toInt()));
    // The cursor moves on only after the pay's own line and all its extra lines have been printed.
    mRst->MoveNext();
}

void cls_RptTeachersAPDDisk::PrintLine(int line)
{
    // BuildCoveringRow fills every field of this line and adds its amounts to rowTotals_.
    RowValues = BuildCoveringRow(context_.AppDatabase, *mRst, options_, line, rowTotals_);
    // The first detail line stands alone under the long header. PageState then becomes 3 and the
    // page is closed.
    if (PageState == 2) {
        PrintHeaders1();
        PrintDetails();
        ++PageState;
        MarkPageFull();
        mEngine->NewPage();
    } else {
        // A short header opens each later page before its first line.
        if (RowsOnPage == 0)
            PrintHeaders2();
        PrintDetails();
        ++PageState;
        ++RowsOnPage;
    }
    if (RowsOnPage == 2) {
        // A full page ends here, also between the lines of one pay, so that every page's text
        // names its own page.
        MarkPageFull();
        // Each line adds one to PageState, so a page of two lines adds two, and taking one back
        // leaves one step per page. Page 2's lines take it from 3 to 5, it falls back to 4, and
        // page 3's header then shows 3.
        --PageState;
        RowsOnPage = 0;
        mEngine->NewPage();
    }
}

void cls_RptTeachersAPDDisk::PrintFirstPage()
{
    db::Database &database = context_.AppDatabase;
    const std::array<QVariant, 11> &params = context_.ToolParams;
    const QString blank;
    Append(QStringLiteral("D1"), QStringLiteral("wF1"),
           {QStringLiteral("ΣΥΝΟΔΕΥΤΙΚΟ ΕΝΤΥΠΟ Α.Π.Δ.")});
    Append(QStringLiteral("D1"), QStringLiteral("wF1"),
           {QStringLiteral("ΥΠΟΒΑΛΛΟΜΕΝΗΣ ΣΕ ΗΛΕΚΤΡΟΝΙΚΗ ΜΟΡΦΗ (Δισκέτα ή CD)")});
    for (int i = 0; i < 3; ++i)
        Append(QStringLiteral("D0"), QStringLiteral("wF0"), {blank});
    // The type comes from parameter slot 3 and is padded to two digits before its name, e.g. "02"
    // followed by the second name. Code 0 prints "00" once trimmed.
    const int type = SlotNumber(params[3]);
    DeclarationTypeValue = (QStringLiteral("%1").arg(type, 2, 10, QLatin1Char('0')) +
                            QLatin1Char(' ') + DeclarationTypeText(type))
                               .trimmed();
    Append(QStringLiteral("D2"), QStringLiteral("wF2"),
           {QStringLiteral("ΤΥΠΟΣ ΔΗΛΩΣΗΣ:"), DeclarationTypeValue});
    Append(QStringLiteral("D0"), QStringLiteral("wF0"), {blank});

    // The employer is the current company. With no such row the employer block is left out, and
    // the employer texts keep whatever they already held.
    db::Recordset employer = database.Query(QStringLiteral("SELECT * FROM Companies WHERE Id = ?"),
                                            {context_.CurrentCompanyId});
    if (!employer.Eof()) {
        IkaBranchValue = Joined(employer, {"CompanyIKACode", "CompanyIKADescription"});
        EmployerNameValue =
            Joined(employer, {"Company", "CompanyIKAName", "CompanyIKAFathersName"});
        EmployerIkaNo = FieldText(employer.Field(QStringLiteral("IKANo")));
        EmployerTaxNo = FieldText(employer.Field(QStringLiteral("TaxNo")));
        EmployerAddressValue = Joined(employer, {"CompanyIKAAddress", "CompanyIKAAddrNumber"});
        EmployerAreaValue = Joined(employer, {"CompanyIKAZipCode", "CompanyIKAArea"});
        Append(QStringLiteral("D2"), QStringLiteral("wF2"),
               {QStringLiteral("ΥΠΟΚΑΤΑΣΤΗΜΑ ΙΚΑ"), blank});
        Append(QStringLiteral("D2"), QStringLiteral("wF2"),
               {QStringLiteral("ΥΠΟΒΟΛΗΣ:"), IkaBranchValue});
        Append(QStringLiteral("D0"), QStringLiteral("wF0"), {blank});
        Append(QStringLiteral("D3"), QStringLiteral("wF3"),
               {QStringLiteral("ΕΠΩΝΥΜΙΑ ΕΡΓΟΔΟΤΗ:"), EmployerNameValue});
        Append(QStringLiteral("D0"), QStringLiteral("wF0"), {blank});
        Append(QStringLiteral("D4"), QStringLiteral("wF4"),
               {QStringLiteral("Α.Μ.Ε.: ") + EmployerIkaNo});
        Append(QStringLiteral("D4"), QStringLiteral("wF4"),
               {QStringLiteral("Α.Φ.Μ.: ") + EmployerTaxNo});
        Append(QStringLiteral("D0"), QStringLiteral("wF0"), {blank});
        Append(QStringLiteral("D2"), QStringLiteral("wF2"),
               {QStringLiteral("ΔΙΕΥΘΥΝΣΗ:"), EmployerAddressValue});
        Append(QStringLiteral("D2"), QStringLiteral("wF2"), {blank, EmployerAreaValue});
        Append(QStringLiteral("D0"), QStringLiteral("wF0"), {blank});
    }

    const int frequency = SlotNumber(params[0]);
    // Frequencies 1 and 3 are one-month declarations. The month comes from slot 6 unless its text
    // is blank, in which case slot 1 is used, giving e.g. "03/" followed by slot 2's text. The
    // to-period repeats the from-period. Other frequencies leave both period texts untouched.
    const bool oneMonth = frequency == 1 || frequency == 3;
    if (oneMonth) {
        const QString display = FieldText(db::Value::fromVariant(params[6])).trimmed();
        const int month = display.isEmpty() ? SlotNumber(params[1]) : SlotNumber(params[6]);
        PeriodFromValue = QStringLiteral("%1/").arg(month, 2, 10, QLatin1Char('0')) +
                          FieldText(db::Value::fromVariant(params[2]));
        PeriodToValue = PeriodFromValue;
        Append(QStringLiteral("D2"), QStringLiteral("wF2"),
               {QStringLiteral("ΑΠΟ ΜΗΝΑ/ΕΤΟΣ:"), PeriodFromValue});
        Append(QStringLiteral("D2"), QStringLiteral("wF2"),
               {QStringLiteral("ΕΩΣ ΜΗΝΑ/ΕΤΟΣ:"), PeriodToValue});
    }
    Append(QStringLiteral("D0"), QStringLiteral("wF0"), {blank});
    Append(QStringLiteral("D5"), QStringLiteral("wF5"),
           {blank, blank, QStringLiteral("ΗΜΕΡΩΝ"), QStringLiteral("ΑΠΟΔΟΧΩΝ"),
            QStringLiteral("ΚΑΤΑΒΛΗΘΕΙΣΩΝ")});
    Append(QStringLiteral("D5"), QStringLiteral("wF5"),
           {blank, blank, QStringLiteral("ΑΣΦΑΛΙΣΗΣ"), blank, QStringLiteral("ΕΙΣΦΟΡΩΝ")});
    Append(QStringLiteral("D0"), QStringLiteral("wF0"), {blank});

    // The sums, from this first declared pay to the end; a one-month declaration puts every pay
    // in its one month.
    for (; !mRst->Eof(); mRst->MoveNext())
        if (Declared())
            AddPayToMonthTotals(database, *mRst, 0, &options_, sums_);
    // The rewind lets CacheNextPage start again from the first row, where any undeclared rows
    // before this pay are skipped once more.
    mRst->MoveFirst();

    // Per-month lines appear only for a one-month declaration: the first shows its month, the
    // other two show "/".
    if (oneMonth) {
        Append(QStringLiteral("D5"), QStringLiteral("wF5"),
               {QStringLiteral("ΣΥΝΟΛΑ ΑΝΑ ΜΗΝΑ"), PeriodFromValue, PlainNumber(sums_.days[0]),
                AmountText(sums_.earnings[0]), AmountText(sums_.contributions[0])});
        for (int slot = 1; slot <= 2; ++slot)
            Append(QStringLiteral("D5"), QStringLiteral("wF5"),
                   {blank, QStringLiteral("/"), PlainNumber(sums_.days[std::size_t(slot)]),
                    AmountText(sums_.earnings[std::size_t(slot)]),
                    AmountText(sums_.contributions[std::size_t(slot)])});
    }
    double days = 0;
    double earnings = 0;
    double contributions = 0;
    // The totals line adds all three month slots through ComputeDouble, whether or not the
    // per-month lines were printed.
    for (std::size_t s = 0; s < 3; ++s) {
        days = ComputeDouble(days, QStringLiteral("+"), sums_.days[s]);
        earnings = ComputeDouble(earnings, QStringLiteral("+"), sums_.earnings[s]);
        contributions = ComputeDouble(contributions, QStringLiteral("+"), sums_.contributions[s]);
    }
    Append(QStringLiteral("D5"), QStringLiteral("wF5"),
           {blank, QStringLiteral("ΣΥΝΟΛΑ:"), PlainNumber(days), AmountText(earnings),
            AmountText(contributions)});
    for (int i = 0; i < 3; ++i)
        Append(QStringLiteral("D0"), QStringLiteral("wF0"), {blank});
    Append(QStringLiteral("D6"), QStringLiteral("wF6"),
           {QStringLiteral("Δηλώνω υπεύθυνα, ότι τα αναγραφόμενα συγκεντρωτικά στοιχεία του "
                           "παρόντος εντύπου, περιέχονται στο υποβαλλόμενο ηλεκτρονικό μέσο.")});
    for (int i = 0; i < 2; ++i)
        Append(QStringLiteral("D0"), QStringLiteral("wF0"), {blank});
    Append(QStringLiteral("D7"), QStringLiteral("wF7"),
           {QStringLiteral("Ο ΔΗΛΩΝ ΕΡΓΟΔΟΤΗΣ"), QStringLiteral("Ο ΠΑΡΑΛΑΒΩΝ")});
    Append(QStringLiteral("D8"), QStringLiteral("wF8"), {blank});
    Append(QStringLiteral("D4"), QStringLiteral("wF4"), {QStringLiteral("Ημερομηνία Υποβολής")});
}

void cls_RptTeachersAPDDisk::PrintHeaders1()
{
    const QString blank;
    // The long header of the first numbered page carries the title, the page text, the employer
    // and the period.
    Append(QStringLiteral("D16"), QStringLiteral("wF16"),
           {QStringLiteral("ΑΝΑΛΥΤΙΚΗ ΠΕΡΙΟΔΙΚΗ ΔΗΛΩΣΗ"), PageText()});
    Append(QStringLiteral("D0"), QStringLiteral("wF0"), {blank});
    Append(QStringLiteral("D9"), QStringLiteral("wF9"),
           {QStringLiteral("ΤΥΠΟΣ ΔΗΛΩΣΗΣ:"), DeclarationTypeValue});
    Append(QStringLiteral("D0"), QStringLiteral("wF0"), {blank});
    Append(QStringLiteral("D9"), QStringLiteral("wF9"),
           {QStringLiteral("ΥΠΟΚΑΤΑΣΤΗΜΑ ΙΚΑ ΥΠΟΒΟΛΗΣ:"), IkaBranchValue});
    Append(QStringLiteral("D9"), QStringLiteral("wF9"),
           {QStringLiteral("ΕΠΩΝΥΜΙΑ ΕΡΓΟΔΟΤΗ:"), EmployerNameValue});
    Append(QStringLiteral("D0"), QStringLiteral("wF0"), {blank});
    Append(QStringLiteral("D15"), QStringLiteral("wF15"),
           {QStringLiteral("Α.Μ.Ε.:") + EmployerIkaNo, QStringLiteral("ΔΙΕΥΘΥΝΣΗ")});
    Append(QStringLiteral("D11"), QStringLiteral("wF11"),
           {QStringLiteral("Α.Φ.Μ.:") + EmployerTaxNo, EmployerAddressValue});
    Append(QStringLiteral("D11"), QStringLiteral("wF11"), {blank, EmployerAreaValue});
    Append(QStringLiteral("D11"), QStringLiteral("wF11"),
           {blank, QStringLiteral("ΑΠΟ ΜΗΝΑ/ΕΤΟΣ: ") + PeriodFromValue +
                       QStringLiteral(" ΕΩΣ ΜΗΝΑ/ΕΤΟΣ ") + PeriodToValue});
    Append(QStringLiteral("D0"), QStringLiteral("wF0"), {blank});
    QString months[3] = {PeriodFromValue, QStringLiteral("/"), QStringLiteral("/")};
    Append(QStringLiteral("D12"), QStringLiteral("wF12"),
           {QStringLiteral("ΣΥΝΟΛΑ ΑΝΑ ΜΗΝΑ:"), months[0], months[1], months[2],
            QStringLiteral("ΣΥΝΟΛΑ")});
    // Prints a label, the three month sums and their total. For example, days {20, 5, 0} print
    // "20", "5", "0" and "25". Amounts go through AmountText and days through PlainNumber.
    const auto sumsLine = [&](const QString &label, const std::array<double, 3> &sums,
                              bool amounts) {
        QStringList values{label};
        double total = 0;
        for (const double v : sums) {
            values << (amounts ? AmountText(v) : PlainNumber(v));
            total = ComputeDouble(total, QStringLiteral("+"), v);
        }
        values << (amounts ? AmountText(total) : PlainNumber(total));
        Append(QStringLiteral("D12"), QStringLiteral("wF12"), values);
    };
    sumsLine(QStringLiteral("ΗΜΕΡΩΝ ΑΣΦΑΛΙΣΗΣ:"), sums_.days, false);
    sumsLine(QStringLiteral("ΑΠΟΔΟΧΩΝ:"), sums_.earnings, true);
    sumsLine(QStringLiteral("ΚΑΤΑΒ. ΕΙΣΦΟΡΩΝ"), sums_.contributions, true);
    Append(QStringLiteral("D0"), QStringLiteral("wF0"), {blank});
}

void cls_RptTeachersAPDDisk::PrintHeaders2()
{
    const QString blank;
    // The short header of every later page repeats only the page text, the employer numbers and
    // the period.
    Append(QStringLiteral("D16"), QStringLiteral("wF16"), {blank, PageText()});
    Append(QStringLiteral("D0"), QStringLiteral("wF0"), {blank});
    Append(QStringLiteral("D13"), QStringLiteral("wF13"),
           {QStringLiteral("Α.Μ.Ε.:"), EmployerIkaNo, QStringLiteral("Α.Φ.Μ.:"), EmployerTaxNo});
    Append(QStringLiteral("D13"), QStringLiteral("wF13"),
           {QStringLiteral("ΑΠΟ ΜΗΝΑ/ΕΤΟΣ:"), PeriodFromValue, QStringLiteral("ΕΩΣ ΜΗΝΑ/ΕΤΟΣ:"),
            PeriodToValue});
    Append(QStringLiteral("D0"), QStringLiteral("wF0"), {blank});
}

void cls_RptTeachersAPDDisk::PrintDetails()
{
    for (int index = 0; index < kDeclarationFields; ++index) {
        const db::Value &value = RowValues[std::size_t(index)];
        const bool blank = value.isNull() || value.toString().isEmpty();
        // Fields from index 20 on are amounts and print formatted. A Null or empty one goes
        // through FieldText instead, so it stays blank rather than printing an amount.
        const QString text = index >= 20 && !blank ? AmountText(value) : FieldText(value);
        Append(QStringLiteral("D2"), QStringLiteral("wF2"),
               {FieldCaptions[std::size_t(index)], text});
    }
    Append(QStringLiteral("D0"), QStringLiteral("wF0"), {QString()});
    // Cleared after printing, so any field the next line does not set prints blank.
    RowValues.fill(db::Value(QString()));
}

void cls_RptTeachersAPDDisk::PrintSignatures()
{
    const QString blank;
    Append(QStringLiteral("D8"), QStringLiteral("wF8"), {blank});
    Append(QStringLiteral("D6"), QStringLiteral("wF6"),
           {QStringLiteral("ΠΑΥΣΗ ΑΠΑΣΧΟΛΗΣΗΣ ΠΡΟΣΩΠΙΚΟΥ (Συμπληρώνεται μόνο όταν ο τύπος δήλωσης "
                           "είναι 02: Έκτακτη)")});
    Append(QStringLiteral("D0"), QStringLiteral("wF0"), {blank});
    Append(QStringLiteral("D6"), QStringLiteral("wF6"),
           {PauseStatementText(FiltersOf(context_.ToolParams))});
    Append(QStringLiteral("D0"), QStringLiteral("wF0"), {blank});
    Append(QStringLiteral("D0"), QStringLiteral("wF0"), {blank});
    Append(QStringLiteral("D7"), QStringLiteral("wF7"),
           {QStringLiteral("ΗΜΕΡΟΜΗΝΙΑ"), QStringLiteral("ΗΜΕΡΟΜΗΝΙΑ")});
    Append(QStringLiteral("D7"), QStringLiteral("wF7"),
           {QStringLiteral("ΥΠΟΒΟΛΗΣ ΑΠΔ:    /    /"), QStringLiteral("ΠΑΡΑΛΑΒΗΣ ΑΠΔ:    /    /")});
    Append(QStringLiteral("D0"), QStringLiteral("wF0"), {blank});
    Append(QStringLiteral("D14"), QStringLiteral("wF14"),
           {QStringLiteral("Ο ΔΗΛΩΝ"), blank, QStringLiteral("Ο ΠΑΡΑΛΑΒΩΝ")});
    Append(QStringLiteral("D8"), QStringLiteral("wF8"), {blank});
    Append(QStringLiteral("D14"), QStringLiteral("wF14"),
           {QStringLiteral("Σφραγιδα - Υπογραφή"), blank, QStringLiteral("Σφραγιδα - Υπογραφή")});
}

void cls_RptTeachersAPDDisk::RptRestart()
{
    // With no rows there is nothing to reset.
    if (!mRst || mRst->IsEmpty())
        return;
    PageState = 0;
    RowsOnPage = 0;
    // Only these two employer texts are cleared; the others are assigned again when PrintFirstPage
    // finds the company.
    EmployerIkaNo.clear();
    EmployerTaxNo.clear();
    sums_ = DeclarationMonthSums();
    RowValues.fill(db::Value(QString()));
    // Rewinding with PageState at 0 makes the next pass print the summary page again before the
    // first pay.
    mRst->MoveFirst();
}

} // namespace reports
