/*
 * Lays out the paper analytic periodic declaration. FindPages counts the declared pays among the
 * open rows to fix the page count. CacheNextPage then builds one page per call: the first page
 * gets the employer header and month totals from PrintHeaders1, and later pages get the short
 * header from PrintHeaders2. Each page takes up to three declared pays from the shared recordset
 * cursor through FillTeachersArray and lays them out in PrintDetails. Once the cursor reaches the
 * end, the signature section follows. PageRows, sums_ and the employer numbers carry state between
 * calls, and RptRestart puts them back.
 */
#include "reports/other/declaration_paper.h"

#include "common/app_error.h"
#include "common/money.h"
#include "common/values.h"
#include "pay/engine/employment_subsidy.h"
#include "pay/engine/stored_pay_readers.h"
#include "platform/db/error.h"
#include "platform/report/pages.h"
#include "platform/report/report_host.h"
#include "reports/other/provider_frame.h"
#include "shell/context/working_context.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>

namespace reports {

namespace {

// One caption per declaration field, indices 0 to 28, printed as form fields 18 to 46.
const std::array<const char *, kDeclarationFields> kCaptions = {"ΑΡ. ΠΑΡΑΡΤ. /Κ.Α.Δ.",
                                                                "ΑΡΙΘΜ.ΜΗΤΡΩΟΥ ΑΣΦ.",
                                                                "Α.Μ.Κ.Α",
                                                                "ΕΠΩΝΥΜΟ",
                                                                "ΟΝΟΜΑ",
                                                                "ΟΝΟΜΑ ΠΑΤΡΟΣ",
                                                                "ΟΝΟΜΑ ΜΗΤΡΟΣ",
                                                                "ΗΜ/ΝΙΑ ΓΕΝΝΗΣΗΣ",
                                                                "Α.Φ.Μ.",
                                                                "ΠΛΗΡΕΣ ΩΡΑΡΙΟ",
                                                                "ΟΛΕΣ ΕΡΓΑΣΙΜΕΣ",
                                                                "ΚΥΡΙΑΚΕΣ",
                                                                "ΚΩΔΙΚΟΣ ΕΙΔΙΚΟΤΗΤΑΣ",
                                                                "ΕΙΔ.ΠΕΡΙΠΤ.ΑΣΦΑΛ.",
                                                                "ΠΑΚΕΤΟ ΚΑΛΥΨΗΣ",
                                                                "ΜΙΣΘΟΛ.ΠΕΡΙΟΔΟΣ",
                                                                "ΑΠΟ ΗΜ/ΝΙΑ ΑΠΑΣΧ.",
                                                                "ΕΩΣ ΗΜ/ΝΙΑ ΑΠΑΣΧ.",
                                                                "ΤΥΠΟΣ ΑΠΟΔΟΧΩΝ",
                                                                "ΗΜΕΡΕΣ ΑΣΦΑΛΙΣΗΣ",
                                                                "ΗΜΕΡΟΜΙΣΘΙΟ*",
                                                                "ΑΠΟΔΟΧΕΣ*",
                                                                "ΕΙΣΦΟΡΕΣ ΑΣΦΑΛΙΣΜ.*",
                                                                "ΕΙΣΦΟΡΕΣ ΕΡΓΟΔΟΤΗ.*",
                                                                "ΣΥΝΟΛΙΚΕΣ ΕΙΣΦΟΡΕΣ*",
                                                                "ΕΠΙΔΟΤ.ΑΣΦΑΛ.(ΠΟΣΟ)*",
                                                                "ΕΠΙΔΟΤ.ΕΡΓΟΔ.(%)",
                                                                "ΕΠΙΔΟΤ.ΕΡΓΟΔ.(ΠΟΣΟ)*",
                                                                "ΚΑΤΑΒΛ.ΕΙΣΦΟΡΕΣ*"};

bool AmountField(int index)
{
    // Indices 20 to 25, 27 and 28 (form fields 38 to 43, 45 and 46) get money formatting. Index
    // 26, whose caption marks a percentage, and every other field print as plain text.
    return (index >= 20 && index <= 25) || index == 27 || index == 28;
}

} // namespace

QString DeclarationFieldCaption(int index)
{
    // at() throws std::out_of_range for an index outside 0 to 28.
    return QString::fromUtf8(kCaptions.at(std::size_t(index)));
}

RowSelection DeclarationSelectionOfPays(const std::vector<std::int64_t> &payIds)
{
    // The ids go as one JSON text parameter that json_each expands into rows, so any number of ids
    // needs a single placeholder. An empty list gives "[]" and selects no pay.
    QJsonArray ids;
    for (const std::int64_t id : payIds)
        ids.append(qint64(id));
    return {DeclarationSelectFrom() +
                QStringLiteral(" WHERE TeachersPay.PayId IN (SELECT value FROM json_each(?))") +
                DeclarationOrderBy(),
            {QString::fromUtf8(QJsonDocument(ids).toJson(QJsonDocument::Compact))}};
}

cls_RptTeachersAPD::cls_RptTeachersAPD(shell::WorkingContext &context, report::ReportHost &host,
                                       QString dataDir)
    : DeclarationForm(context, host, std::move(dataDir), QStringLiteral("rTAPD"), 6)
{
}

QString cls_RptTeachersAPD::CacheName()
{
    return ProviderCacheName(QStringLiteral("rTAPD"), kDeclarationPaperCode);
}

void cls_RptTeachersAPD::StartRun()
{
    // Called before FindPages, so the first CacheNextPage numbers its page 1.
    PageCounter = 0;
}

bool cls_RptTeachersAPD::Declared() const
{
    return IsDeclaredPay(context_.AppDatabase, *mRst);
}

bool cls_RptTeachersAPD::FindPages()
{
    int declared = 0;
    // Only declared pays are counted. The cursor is then rewound because the pages read from the
    // start.
    for (mRst->MoveFirst(); !mRst->Eof(); mRst->MoveNext())
        if (Declared())
            ++declared;
    mRst->MoveFirst();
    if (declared == 0) {
        host_.Message(report::MessageKind::Information, mScriptTitle, NoRowsText());
        return false;
    }
    // Up to six declared pays give two pages. The first page holds three, and if that ends the
    // rows, CacheNextPage adds a second page of blank columns. Beyond six there is one page per
    // three pays, rounded up: seven pays give (7 + 2) / 3 = 3 pages.
    PageCount_ = declared <= 6 ? 2 : (declared + 2) / 3;
    return true;
}

void cls_RptTeachersAPD::FillTeachersArray()
{
    int slot = 0;
    // Fills slots 0 to 2 with the next declared pays. At the end of the rows, the remaining slots
    // keep the blanks PrintDetails left, so a page with two pays shows an empty third column.
    while (slot <= 2) {
        if (mRst->Eof()) {
            ++slot;
            continue;
        }
        if (Declared()) {
            // BuildApdRows also adds into rowTotals_, whose contribution totals RptRestart zeroes.
            PageRows[std::size_t(slot)] = BuildApdRows(context_.AppDatabase, *mRst, rowTotals_);
            ++slot;
        }
        mRst->MoveNext();
    }
    // The undeclared rows after the page's last declared pay belong to no page: passing them
    // here lets the closing section follow the last declared pay.
    while (!mRst->Eof() && !Declared())
        mRst->MoveNext();
}

void cls_RptTeachersAPD::CacheNextPage()
{
    report::ReportEngine &engine = *mEngine;
    // On a stop request no page is built and this call does not report end of data.
    if (engine.StopRequested())
        return;
    BeginPage();
    // A page not yet full takes the next slice of pays, and the first page also gets the note
    // below its columns.
    if (!mRst->Eof() && !PageFull()) {
        ++PageCounter;
        if (PageCounter == 1)
            PrintHeaders1();
        else
            PrintHeaders2();
        FillTeachersArray();
        PrintDetails();
        if (PageCounter == 1) {
            std::vector<DocumentCell> note{
                {QStringLiteral("wF10"),
                 QStringLiteral("Σημείωση: Τα πεδία 14,15 και 16 συμπληρώνονται αφού πρώτα "
                                "συμπληρωθούν τα πεδία απο 18 έως 46.") +
                     QStringLiteral(" Μεταφέρονται τα σύνολα που προκύπτουν για κάθε μισθολογική "
                                    "περίοδο, για όλους τους ασφαλισμένους που αναφέρονται σε "
                                    "αυτή και για όλους τους τύπους αποδοχών") +
                     QStringLiteral(" που μπορεί να έχει ο κάθε ασφαλιζόμενος για την ίδια "
                                    "μισθολογική περίοδο."),
                 DocumentCell::Kind::Text}};
            Append(QStringLiteral("D10"), note);
        }
        MarkPageFull();
    }
    if (mRst->Eof()) {
        // Only one page was output, so a second page with the short header and three blank columns
        // comes before the signatures, matching the two pages FindPages counted.
        if (PageCounter == 1) {
            MarkPageFull();
            engine.NewPage();
            PrintHeaders2();
            PrintDetails();
        }
        PrintSignatures();
    }
    // End of data is set only in the call that has printed the signatures.
    engine.SetEndOfData(mRst->Eof());
}

void cls_RptTeachersAPD::PrintDetails()
{
    for (int field = 0; field < kDeclarationFields; ++field) {
        // Each field becomes one line: its form number (index + 18), its caption and the three
        // pays' values.
        QStringList values{QString::number(field + 18), DeclarationFieldCaption(field)};
        for (const DeclarationRow &row : PageRows) {
            const db::Value &value = row[std::size_t(field)];
            // Null or empty values skip amount formatting and print as plain text, so blank slots
            // stay blank.
            const bool blank = value.isNull() || value.toString().isEmpty();
            values << (AmountField(field) && !blank ? AmountText(value) : FieldText(value));
        }
        Append(QStringLiteral("D9"), QStringLiteral("wF9"), values);
    }
    Append(QStringLiteral("D0"), QStringLiteral("wF0"), {QString()});
    // Clearing the slots after output is what makes the unfilled slots of the last page, and the
    // extra blank page, print empty.
    for (DeclarationRow &row : PageRows)
        row.fill(db::Value(QString()));
}

namespace {

// The first and last month of the declared period, "m / yyyy" for a month.
std::pair<QString, QString> PeriodMonths(const ReportFilters &filters)
{
    const QString year = FieldText(filters[2]);
    // Filter 0 equal to 1 means a single month: filter 1's text is used as given, not zero-padded,
    // and both ends get the same label.
    if (FilterIs(filters, 0, 1)) {
        const QString month = FieldText(filters[1]) + QStringLiteral(" / ") + year;
        return {month, month};
    }
    // For quarter 2 the ends are months 3·2 − 2 = 4 and 3·2 = 6, printed as "04 / " and "06 / "
    // followed by the year. A quarter outside 1 to 4 gives empty labels.
    const int quarter = int(filters[1].toInt());
    if (quarter < 1 || quarter > 4)
        return {QString(), QString()};
    const auto label = [&](int month) {
        return QStringLiteral("%1 / ").arg(month, 2, 10, QLatin1Char('0')) + year;
    };
    return {label(3 * quarter - 2), label(3 * quarter)};
}

} // namespace

void cls_RptTeachersAPD::PrintHeaders2()
{
    // The employer numbers come from PrintHeaders1's query. Without a company row they keep their
    // earlier value, which is empty at the start or after RptRestart.
    Append(QStringLiteral("D11"), QStringLiteral("wF11"),
           {QStringLiteral("Α.Μ.Ε."), EmployerIkaNo, QStringLiteral("Α.Φ.Μ."), EmployerTaxNo,
            QString()});
    const auto [first, last] = PeriodMonths(mFilterArray);
    Append(
        QStringLiteral("D11"), QStringLiteral("wF11"),
        {QStringLiteral("ΑΠΟ ΜΗΝΑ/ΕΤΟΣ"), first, QStringLiteral("ΕΩΣ ΜΗΝΑ/ΕΤΟΣ"), last, QString()});
    Append(QStringLiteral("D0"), QStringLiteral("wF0"), {QString()});
    Append(QStringLiteral("D0"), QStringLiteral("wF0"), {QString()});
}

void cls_RptTeachersAPD::PrintSignatures()
{
    Append(QStringLiteral("D12"), QStringLiteral("wF12"),
           {QStringLiteral("47"),
            QStringLiteral("ΠΑΥΣΗ ΑΠΑΣΧΟΛΗΣΗΣ ΠΡΟΣΩΠΙΚΟΥ (Συμπληρώνεται μόνο όταν ο τύπος δήλωσης "
                           "είναι 02:Έκτακτη)")});
    const QString statement = PauseStatementText(mFilterArray);
    Append(QStringLiteral("D13"), {{QStringLiteral("wF13"), statement, DocumentCell::Kind::Text}});
    Append(QStringLiteral("D0"), QStringLiteral("wF0"), {QString()});
    const QString dateTemplate = QStringLiteral("/       /         ");
    Append(QStringLiteral("D14"), QStringLiteral("wF14"),
           {QStringLiteral("ΗΜΕΡΟΜΗΝΙΑ ΥΠΟΒΟΛΗΣ ΑΠΔ"), dateTemplate, QString(),
            QStringLiteral("ΗΜΕΡΟΜΗΝΙΑ ΠΑΡΑΛΑΒΗΣ ΑΠΔ"), dateTemplate});
    Append(QStringLiteral("D15"), QStringLiteral("wF15"),
           {QStringLiteral("Ο ΔΗΛΩΝ"), QStringLiteral("Ο ΠΑΡΑΛΑΒΩΝ")});
    Append(QStringLiteral("D16"), QStringLiteral("wF16"), {QString(), QString()});
    Append(QStringLiteral("D17"), QStringLiteral("wF17"),
           {QStringLiteral("(Σφραγίδα - Υπογραφή)"), QStringLiteral("(Σφραγίδα - Υπογραφή)")});
}

void cls_RptTeachersAPD::PrintHeaders1()
{
    // Sums start from zero on each first page, so a repeated run does not add the pays twice.
    sums_ = DeclarationMonthSums();
    db::Database &database = context_.AppDatabase;
    static const std::array<const char *, 4> kTypes = {"ΚΑΝΟΝΙΚΗ", "ΕΚΤΑΚΤΗ", "ΕΠΑΝΥΠΟΒΟΛΗ",
                                                       "ΣΥΜΠΛΗΡΩΜΑΤΙΚΗ"};
    const std::optional<double> type = NumericValue(mFilterArray[3]);
    // Without a numeric type the code cell stays empty, and typeNo 0 finds no description. Type 2
    // prints as "02" with the second entry of kTypes.
    const int typeNo = type ? int(*type) : 0;
    Append(QStringLiteral("D1"), QStringLiteral("wF1"),
           {QStringLiteral("ΤΥΠΟΣ ΔΗΛΩΣΗΣ"), QStringLiteral("Κωδικος"),
            type ? QStringLiteral("%1").arg(typeNo, 2, 10, QLatin1Char('0')) : QString(),
            QStringLiteral("Περιγραφή"),
            typeNo >= 1 && typeNo <= 4 ? QString::fromUtf8(kTypes[std::size_t(typeNo - 1)])
                                       : QString()});
    Append(QStringLiteral("D0"), QStringLiteral("wF0"), {QString()});

    db::Recordset employer = database.Query(QStringLiteral("SELECT * FROM Companies WHERE Id = ?"),
                                            {context_.CurrentCompanyId});
    const bool quarterly = !FilterIs(mFilterArray, 0, 1);
    const auto [first, last] = PeriodMonths(mFilterArray);
    // When there is no company row, every employer line and the period line are left out.
    if (!employer.Eof()) {
        const auto text = [&](const char *name) {
            return FieldText(employer.Field(QLatin1String(name)));
        };
        Append(QStringLiteral("D2"), QStringLiteral("wF2"),
               {QStringLiteral("ΥΠΟΚΑΤΑΣΤΗΜΑ ΙΚΑ ΥΠΟΒΟΛΗΣ"), QStringLiteral("Κωδικός"),
                text("CompanyIKACode"), QStringLiteral("Ονομασία"), text("CompanyIKADescription")});
        Append(QStringLiteral("D3"), QStringLiteral("wF3"),
               {QStringLiteral("ΕΠΩΝΥΜΙΑ ΕΡΓΟΔΟΤΗ"), text("Company")});
        Append(QStringLiteral("D0"), QStringLiteral("wF0"), {QString()});
        EmployerIkaNo = text("IKANo");
        EmployerTaxNo = text("TaxNo");
        Append(QStringLiteral("D4"), QStringLiteral("wF4"),
               {QStringLiteral("Α.Μ.Ε."), EmployerIkaNo, QStringLiteral("ΔΙΕΥΘΥΝΣΗ")});
        Append(QStringLiteral("D5"), QStringLiteral("wF5"),
               {QStringLiteral("Α.Φ.Μ."), EmployerTaxNo, QStringLiteral("Οδός"),
                text("CompanyIKAAddress"), QStringLiteral("Αριθμός"),
                text("CompanyIKAAddrNumber")});
        Append(QStringLiteral("D6"), QStringLiteral("wF6"),
               {QString(), QStringLiteral("Τ.Κ."), text("CompanyIKAZipCode"),
                QStringLiteral("Πόλη"), text("CompanyIKAArea")});
        Append(QStringLiteral("D7"), QStringLiteral("wF7"),
               {QString(), QStringLiteral("ΑΠΟ ΜΗΝΑ/ΕΤΟΣ"), first, QStringLiteral("ΕΩΣ ΜΗΝΑ/ΕΤΟΣ"),
                last});
        Append(QStringLiteral("D0"), QStringLiteral("wF0"), {QString()});
    }

    const int quarter = int(mFilterArray[1].toInt());
    // The totals cover every declared pay, not only those on this page. In a quarter, the slot is
    // the month's position within it: for quarter 2, a pay of month 5 goes to slot 5 − 4 = 1, and
    // a pay outside the quarter is skipped. A month declaration puts every pay in slot 0.
    for (mRst->MoveFirst(); !mRst->Eof(); mRst->MoveNext()) {
        if (!Declared())
            continue;
        int slot = 0;
        if (quarterly) {
            slot = int(mRst->Field(QStringLiteral("PayMonth")).toInt()) - (3 * quarter - 2);
            if (slot < 0 || slot > 2)
                continue;
        }
        AddPayToMonthTotals(database, *mRst, slot, nullptr, sums_);
    }
    // The rewind is needed because FillTeachersArray, which CacheNextPage calls next, reads the
    // first page's pays from the cursor.
    mRst->MoveFirst();

    QStringList labels{QStringLiteral("ΣΥΝΟΛΑ ΑΝΑ ΜΗΝΑ")};
    // The line always has three month columns and a total. A valid quarter gets month labels, an
    // invalid one gets blanks, and a single month gets its label in the first column only.
    if (quarterly && quarter >= 1 && quarter <= 4) {
        const QString year = FieldText(mFilterArray[2]);
        for (int m = 3 * quarter - 2; m <= 3 * quarter; ++m)
            labels << QStringLiteral("%1 / ").arg(m, 2, 10, QLatin1Char('0')) + year;
    } else if (quarterly) {
        labels << QString() << QString() << QString();
    } else {
        labels << first << QString() << QString();
    }
    labels << QStringLiteral("ΣΥΝΟΛΑ");
    Append(QStringLiteral("D8"), QStringLiteral("wF8"), labels);

    const auto totalsLine = [&](const QString &label, const std::array<double, 3> &sums,
                                bool days) {
        const auto format = [&](double v) { return days ? PlainNumber(v) : AmountText(v); };
        QStringList values{label};
        // A quarter lists the three months and their sum. A month fills the first column and
        // repeats it as the total, so every line has the same five cells.
        if (quarterly) {
            double total = 0;
            for (const double v : sums) {
                values << format(v);
                total = ComputeDouble(total, QStringLiteral("+"), v);
            }
            values << format(total);
        } else {
            values << format(sums[0]) << QString() << QString() << format(sums[0]);
        }
        Append(QStringLiteral("D8"), QStringLiteral("wF8"), values);
    };
    totalsLine(QStringLiteral("ΗΜΕΡΩΝ ΑΣΦΑΛΙΣΗΣ"), sums_.days, true);
    totalsLine(QStringLiteral("ΑΠΟΔΟΧΩΝ"), sums_.earnings, false);
    totalsLine(QStringLiteral("ΚΑΤΑΒΛ.ΕΙΣΦΟΡΩΝ"), sums_.contributions, false);
    Append(QStringLiteral("D0"), QStringLiteral("wF0"), {QString()});
}

void cls_RptTeachersAPD::SetAllColumnValues(const QString &lineKey, int, const report::CacheRow &)
{
    // Line PF1, matched without regard to case, gets FindPages' page count in its column 5. Other
    // lines are left as the cache has them.
    if (lineKey.compare(QLatin1String("PF1"), Qt::CaseInsensitive) == 0)
        mEngine->Lines().Item(QStringLiteral("PF1")).SetColumnValue(5, QString::number(PageCount_));
}

void cls_RptTeachersAPD::RptRestart()
{
    // Without open rows there is nothing to rewind, and the state is left as it is.
    if (!mRst || mRst->IsEmpty())
        return;
    PageCounter = 0;
    EmployerIkaNo.clear();
    EmployerTaxNo.clear();
    sums_ = DeclarationMonthSums();
    // Only the two contribution totals of rowTotals_ are zeroed here.
    rowTotals_.RowEmployerContribution = 0;
    rowTotals_.RowEmployeeContribution = 0;
    for (DeclarationRow &row : PageRows)
        row.fill(db::Value(QString()));
    // Rewinding makes the next CacheNextPage start again with the first page and its header.
    mRst->MoveFirst();
}

} // namespace reports
