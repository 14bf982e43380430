/*
 * Builds, once for the suite, a Greek-locale working context over a fresh data folder holding a
 * synthetic school with its stored May 2024 and Christmas bonus pays. Each test then runs inside a
 * transaction that `TearDown` drops. `Run` drives the payslip provider with a `RecordingLayout`,
 * so every printed page comes back as keyed lines of column texts. The free helpers pick labels,
 * item rows and hour rows out of those pages, or read and picture PDFs through pdftotext and
 * pdftoppm.
 */
#include "payslip_fixture.h"

#include <QDir>
#include <QProcess>

#include "platform/locale/regional.h"
#include "platform/report/setups.h"
#include "platform/settings/settings.h"

namespace payslipstest {

// Raw suite-wide objects, created in SetUpTestSuite and deleted in TearDownTestSuite; db(),
// context() and school() dereference them, so they are only usable between the two.
fixtures::DataFolder *PayslipTest::data_ = nullptr;
shell::WorkingContext *PayslipTest::context_ = nullptr;
synthetic::SyntheticCompany *PayslipTest::school_ = nullptr;

void PayslipTest::SetUpTestSuite()
{
    regional::SetCurrent(regional::Greek());
    data_ = new fixtures::DataFolder;
    context_ = new shell::WorkingContext;
    // The database folder is set on the context before the database at the fixture's path is
    // opened.
    shell::SetDatabaseFolder(*context_, data_->databaseFolder());
    context_->AppDatabase = db::Database::Open(data_->databasePath());
    context_->CurrentUserId = 1;
    context_->WorkDate = QDate(2024, 6, 3);
    school_ = new synthetic::SyntheticCompany(context_->AppDatabase, {5, 2024, 2024});
    // Stores the term 5 (May) pays, then the term 14 Christmas bonus pays dated 21 December 2024;
    // PayOf finds pays by these same term numbers.
    school_->StoreMonthlyPays(5);
    school_->StorePays(school_->Context(QDate(2024, 12, 21), 14));
    // The company id exists only once the synthetic school has been stored.
    context_->CurrentCompanyId = int(school_->company);
}

void PayslipTest::TearDownTestSuite()
{
    // Deleted in reverse order of creation, the school first, since it was built on the context's
    // database.
    delete school_;
    delete context_;
    delete data_;
}

void PayslipTest::SetUp()
{
    // Opened per test so that whatever a test writes is dropped when TearDown resets it;
    // RunChangesNoRow relies on this being the single open level.
    transaction_ = std::make_unique<db::Transaction>(db());
}

void PayslipTest::TearDown()
{
    transaction_.reset();
}

std::int64_t PayslipTest::PayOf(int n, int term)
{
    // Finds the stored pay row for contract `n` of the synthetic school and term `term`, and
    // returns its id.
    return db()
        .Scalar(QStringLiteral("SELECT PayId FROM TeachersPay WHERE "
                               "PayTeacherRelationId = ? AND PayTermId = ?"),
                {static_cast<long long>(school().contracts[std::size_t(n)].id), term})
        .toInt();
}

std::vector<Page> PayslipTest::Run(const std::vector<std::int64_t> &payIds,
                                   const reports::ReportFilters &filters, bool mailed)
{
    // Filled through the RecordingLayout's reference while Main runs; the layout's Begin clears it
    // first.
    std::vector<Page> pages;
    reports::PayslipProvider provider(context(), host, QStringLiteral(RAVELT_DATA_DIR));
    provider.SetMailedCopy(mailed);
    provider.SetPageLayout(std::make_unique<RecordingLayout>(pages));
    // The result is kept in `outcome` so tests can check Done, Failed or NoRows after the call.
    outcome = provider.Main(reports::kPayslipCode, QStringLiteral("Ανάλυση Μισθοδοσίας"),
                            reports::PayslipSelectionOfPays(payIds), 0, 2, filters);
    return pages;
}

Page PayslipTest::RunOne(std::int64_t payId, const reports::PayslipOptions &options)
{
    const std::vector<Page> pages = Run({payId}, reports::PayslipFilters(options), options.mailed);
    // On a page count other than one, the host's messages are printed to show why.
    EXPECT_EQ(pages.size(), 1u) << host.messages.join(QLatin1Char('\n')).toStdString();
    // Returns an empty page rather than indexing an empty vector, so the failed expectation above
    // is reported instead of a crash.
    return pages.empty() ? Page() : pages.front();
}

QStringList PdfPages(const QString &path, bool simplified)
{
    // pdftotext separates pages with form feeds, and a trailing form feed leaves an empty last
    // piece, which is dropped.
    QStringList pages = PdfLayoutText(path).split(QChar(u'\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    if (simplified)
        for (QString &page : pages)
            page = page.simplified();
    return pages;
}

QStringList SimplifiedPdfPages(const QString &path)
{
    return PdfPages(path, true);
}

bool GrabPdfPage(const QString &path, const QString &name)
{
    // Without this variable no picture is taken, so screenshots are made only on request.
    const QString folder = qEnvironmentVariable("RAVELT_SCREENSHOT_DIR");
    if (folder.isEmpty())
        return false;
    QDir().mkpath(folder);
    // 80 dpi PNG of the first page only; `-singlefile` makes pdftoppm write `name`.png with no
    // page-number suffix.
    const QStringList arguments = {QStringLiteral("-r"),
                                   QStringLiteral("80"),
                                   QStringLiteral("-png"),
                                   QStringLiteral("-singlefile"),
                                   path,
                                   QDir(folder).filePath(name)};
    // Anything but exit code 0, including a program that does not start, yields false.
    return QProcess::execute(QStringLiteral("pdftoppm"), arguments) == 0;
}

void SetPdfPrinter(const QString &cacheName, const QString &path)
{
    // The report named by `cacheName` then prints to this PDF file, as the "pdf:" prefix on the
    // stored printer name selects.
    settings::SetValue(settings::Scope::User, report::PrinterNameKey(cacheName),
                       QStringLiteral("pdf:") + path);
}

void ClearPdfPrinter(const QString &cacheName)
{
    settings::Remove(settings::Scope::User, report::PrinterNameKey(cacheName));
}

std::string Text(const QStringList &lines)
{
    return lines.join(QLatin1Char('\n')).toStdString();
}

QStringList Joined(const Page &page)
{
    QStringList lines;
    for (const Line &line : page)
        lines << line.Joined();
    return lines;
}

QString ValueOf(const Page &page, const QString &label)
{
    for (const Line &line : page)
        if (line.texts.size() >= 2 && line.texts[0] == label)
            return line.texts[1];
    // A sentinel that tells a missing label apart from a label printed with an empty value.
    return QStringLiteral("<none>");
}

std::vector<Line> ItemRows(const Page &page)
{
    std::vector<Line> rows;
    bool inside = false;
    for (const Line &line : page) {
        if (line.key != QLatin1String("D3"))
            continue;
        // `value` gives an empty string for missing columns, so short lines are safe to test. The
        // gross header row opens the item block and is not kept.
        if (line.texts.value(2) == QStringLiteral("[Μικτές Αποδοχές]")) {
            inside = true;
            continue;
        }
        // The totals row ends the block and is excluded. In the monthly payslip this keeps four
        // rows: the three earnings and the row carrying only the tax.
        if (line.texts.value(0) == QStringLiteral("Μικτές Αποδοχές"))
            break;
        if (inside)
            rows.push_back(line);
    }
    return rows;
}

std::vector<Line> HourRows(const Page &page)
{
    std::vector<Line> rows;
    // Takes every D6 line on the page, wherever it prints.
    for (const Line &line : page)
        if (line.key == QLatin1String("D6"))
            rows.push_back(line);
    return rows;
}

} // namespace payslipstest
