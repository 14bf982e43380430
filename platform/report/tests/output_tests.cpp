/*
 * End-to-end tests of report output: a staff-list script over 30 rows is written to PDF through
 * the file dialog, the print dialog, the preview window and silent printing from a stored printer,
 * and the PDFs are checked with the poppler tools pdfinfo and pdftotext. The RecordingHost records
 * dialogs, messages and windows and answers each dialog with the next queued driver. The
 * ListProvider supplies rows and logs engine calls such as RptTerminate, RptRestart and
 * CacheNextPage. SetUp clears the printer setting stored under the cache name; Open must run
 * before Output, opening report and cache and committing header values. PageSpool round-tripping
 * and the scoped zlib level of FastPdfCompression are tested too.
 */
#include "platform/report/page_spool.h"
#include "platform/report/pdf_compression.h"
#include "platform/report/report_engine.h"
#include "platform/report/setups.h"
#include "platform/settings/settings.h"
#include "report_test_support.h"
#include "testing/window_grab.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <zlib.h>

using namespace report;
using reporttest::Row;

namespace {

// A staff list: company lines from the common script (PH10 hidden there), a title, column
// headings, rows of 20 mm (twelve a page), a total at the end and the footer.
const QString kStaffScript = QStringLiteral(
    "#CacheTable {\"wAA Long\", \"SurName TEXT(40)\", \"DateOfBirth Date\", \"wAmnt Double\"}\n"
    "#page {$$pageDef1}\n"
    "#mcol {key=c1, w=10%, label=Α/Α}\n#mcol {key=c2, w=40%, label=Επώνυμο}\n"
    "#mcol {key=c3, w=25%, label=Ημ. Γέννησης}\n#mcol {key=c4, w=25%, label=Ποσό}\n"
    "#line {$$PH2_Line} #col {$$PH2_col1} #lineEnd {}\n"
    "#line {$$PH4_Line} #col {$$PH4_col1} #col {$$PH4_col2} #lineEnd {}\n"
    "#line {$$PH8_Line} #col {$$PH8_col1} #col {$$PH8_col2} #lineEnd {}\n"
    "#line {$$PH10_Line} #col {$$PH10_col1} #col {$$PH10_col2} #lineEnd {}\n"
    "#line {key=PH50, LineType=PageHeader, FontSize=+2, FontStyle=B} #col {val=Τίτλος} #lineEnd "
    "{}\n"
    "#line {key=PH61, LineType=PageHeader, LB=1, FontStyle=B} #col {mCol=c1, val=Α/Α}\n"
    "  #col {mCol=c2, val=Επώνυμο} #col {mCol=c3, val=Ημ. Γέννησης}\n"
    "  #col {mCol=c4, val=Ποσό, hAlign=right} #lineEnd {}\n"
    "#line {key=D1, H=20mm} #col {mCol=c1, field=wAA} #col {mCol=c2, field=SurName}\n"
    "  #col {mCol=c3, field=DateOfBirth, format=dd/mm/yyyy}\n"
    "  #col {mCol=c4, field=wAmnt, format=#\\,###\\,##0.00, hAlign=right} #lineEnd {}\n"
    "#line {key=T1, H=8mm, LT=1} #col {W=75%, val=Γενικό Σύνολο}\n"
    "  #col {mCol=c4, field=wAmnt, format=#\\,###\\,##0.00, hAlign=right} #lineEnd {}\n"
    "#line {$$PF_line} #col {$$PF_col1} #col {$$PF_col2} #lineEnd {}\n");

// The cache name is also the key of the user settings that hold the stored printer.
const QString kCacheName = QStringLiteral("rTG100");

// `count` employees; the first one's amount is 1.234,56 and every amount after it 10,00.
std::vector<Row> Staff(int count)
{
    // All rows go to line D1; the total is 1234.56 + 29 × 10 = 1524.56, the closing value given in
    // SetUp.
    std::vector<Row> rows;
    for (int i = 1; i <= count; ++i)
        rows.push_back({QStringLiteral("D1"), QStringLiteral("wAA,SurName,DateOfBirth,wAmnt"),
                        QStringLiteral("%1,'Υπάλληλος %1',#11/17/1985#,%2")
                            .arg(i)
                            .arg(i == 1 ? QStringLiteral("1234.56") : QStringLiteral("10"))});
    return rows;
}

QString Tool(const QString &name, const QStringList &arguments)
{
    // A run that times out after 60 s or exits non-zero adds a non-fatal failure and returns empty
    // text, so Shape then reads 0 pages and text checks fail.
    QProcess process;
    process.start(name, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        ADD_FAILURE() << name.toStdString() << " did not run (poppler-utils: "
                      << "tools/install-deps.sh installs it): "
                      << process.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString PageText(const QString &pdf, int page)
{
    // `-f`/`-l` limit the extraction to one page, `-raw` keeps content-stream order, and `-`
    // writes to standard output.
    return Tool(QStringLiteral("pdftotext"),
                {QStringLiteral("-raw"), QStringLiteral("-f"), QString::number(page),
                 QStringLiteral("-l"), QString::number(page), pdf, QStringLiteral("-")});
}

struct PdfShape {
    int pages = 0;
    bool landscape = false;
};

PdfShape Shape(const QString &pdf)
{
    const QString info = Tool(QStringLiteral("pdfinfo"), {pdf});
    PdfShape shape;
    // With no match the page count reads 0, and `landscape` stays false when no size is found.
    shape.pages =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info).captured(1).toInt();
    const auto size =
        QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+)")).match(info);
    // Sizes are in points, width before height; landscape means wider than tall.
    shape.landscape = size.captured(1).toDouble() > size.captured(2).toDouble();
    return shape;
}

class OutputTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A non-ASCII file name inside the temporary folder, so paths with Greek letters are
        // covered.
        pdf = QDir(dir.path()).filePath(QStringLiteral("κατάσταση.pdf"));
        // Clears a printer a previous test may have stored under the same key.
        settings::Remove(settings::Scope::User, kCacheName);
        engine = std::make_unique<ReportEngine>(host);
        // The provider holds the engine so it can call back into it while serving rows.
        provider.engine = engine.get();
        provider.rows = Staff(30);
        // The closing total for T1 matches the sum of the 30 amounts, 1524.56.
        provider.closing = {
            {QStringLiteral("T1"), QStringLiteral("wAmnt"), QStringLiteral("1524.56")}};
    }

    void Open(const QString &dataFolder = QString())
    {
        // The common script text comes from the data folder; the engine's messages are printed if
        // opening fails.
        ASSERT_TRUE(engine->OpenReport(
            provider, QStringLiteral("Κατάσταση Προσωπικού"), kStaffScript,
            ReportScriptText(50, QStringLiteral(RAVELT_DATA_DIR)), kCacheName, dataFolder, 1))
            << host.messages.join(u'\n').toStdString();
        // The cache must be open before header values are set and committed.
        ASSERT_TRUE(engine->OpenCache());
        ReportLines &lines = engine->Lines();
        // Column numbers start at 1; PH10 is set although the common script hides that line, so
        // its value must not print.
        lines.Item(QStringLiteral("PH2")).SetColumnValue(1, QStringLiteral("Άλφα Φροντιστήριο"));
        lines.Item(QStringLiteral("PH4")).SetColumnValue(2, QStringLiteral("Οδός Αθηνάς 5"));
        lines.Item(QStringLiteral("PH8")).SetColumnValue(2, QStringLiteral("094014201"));
        lines.Item(QStringLiteral("PH10")).SetColumnValue(2, QStringLiteral("08:00-16:00"));
        lines.Item(QStringLiteral("PH50"))
            .SetColumnValue(1, QStringLiteral("Κατάσταση Προσωπικού"));
        engine->CommitHeaderLines();
    }

    void StorePrinter(const QString &name)
    {
        ASSERT_TRUE(settings::SetValue(settings::Scope::User, PrinterNameKey(kCacheName), name));
    }

    // A print dialog answered by printing `from`..`to` (0: all) to the PDF file, landscape or not.
    void AnswerPrintDialog(int from, int to, bool landscape)
    {
        // `this` is captured, so `pdf` is read when the dialog appears, not when the driver is
        // queued.
        host.drivers.push_back([=, this](QDialog &dialog) {
            QPrinter *printer = static_cast<QPrintDialog &>(dialog).printer();
            printer->setOutputFileName(pdf);
            // A `from` of 0 leaves the printer's range untouched, which prints all pages.
            if (from > 0) {
                printer->setPrintRange(QPrinter::PageRange);
                printer->setFromTo(from, to);
            }
            if (landscape)
                printer->setPageOrientation(QPageLayout::Landscape);
            return int(QDialog::Accepted);
        });
    }

    QTemporaryDir dir;
    QString pdf;
    reporttest::RecordingHost host;
    std::unique_ptr<ReportEngine> engine;
    reporttest::ListProvider provider;
};

// 30 rows at twelve a page make three pages (12, 12, 6); the total prints only on the last.
TEST_F(OutputTest, APdfShowsTheCompanyLinesHeadingsValuesAndPagesAsWritten)
{
    host.drivers.push_back([this](QDialog &dialog) {
        static_cast<QFileDialog &>(dialog).selectFile(pdf);
        return int(QDialog::Accepted);
    });
    Open();
    engine->Output(kFile);
    // Exactly one dialog was shown, and it was the file dialog.
    ASSERT_EQ(host.dialogs, QStringList{"QFileDialog"});
    ASSERT_TRUE(QFile::exists(pdf)) << host.messages.join(u'\n').toStdString();
    ASSERT_EQ(Shape(pdf).pages, 3);
    // The PDF is copied aside only when screenshots are wanted.
    if (fixtures::GrabsWanted()) // for a look at the pages
        QFile::copy(pdf, QDir(qEnvironmentVariable("RAVELT_SCREENSHOT_DIR"))
                             .filePath(QStringLiteral("report_staff_list.pdf")));

    const QString first = PageText(pdf, 1);
    for (const QString &text : {QStringLiteral("Άλφα Φροντιστήριο"), QStringLiteral("Δ/νση"),
                                QStringLiteral("Οδός Αθηνάς 5"), QStringLiteral("094014201"),
                                QStringLiteral("Κατάσταση Προσωπικού"), QStringLiteral("Επώνυμο"),
                                QStringLiteral("Ημ. Γέννησης"), QStringLiteral("Υπάλληλος 12"),
                                QStringLiteral("1.234,56"), QStringLiteral("17/11/1985"),
                                QStringLiteral("05/03/2024"), QStringLiteral("Σελίδα 1 από 3")})
        EXPECT_TRUE(first.contains(text)) << text.toStdString() << "\n" << first.toStdString();
    for (const QString &hidden : {QStringLiteral("08:00-16:00"), QStringLiteral("Ωράριο Εργασίας"),
                                  QStringLiteral("Υπάλληλος 13"), QStringLiteral("Γενικό Σύνολο")})
        EXPECT_FALSE(first.contains(hidden)) << hidden.toStdString();

    const QString second = PageText(pdf, 2);
    EXPECT_TRUE(second.contains(QStringLiteral("Σελίδα 2 από 3")));
    EXPECT_TRUE(second.contains(QStringLiteral("Άλφα Φροντιστήριο")));
    EXPECT_FALSE(second.contains(QStringLiteral("Γενικό Σύνολο")));

    const QString last = PageText(pdf, 3);
    EXPECT_TRUE(last.contains(QStringLiteral("Γενικό Σύνολο")));
    EXPECT_TRUE(last.contains(QStringLiteral("1.524,56")));
    EXPECT_TRUE(last.contains(QStringLiteral("Σελίδα 3 από 3")));
}

TEST_F(OutputTest, APdfDialogCancelledWritesNothingAndAsksForNoRows)
{
    // No driver is queued, so the file dialog is not accepted; only RptTerminate is logged,
    // meaning no rows were asked for.
    Open();
    engine->Output(kFile);
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_EQ(provider.log, QStringList{"RptTerminate"});
}

TEST_F(OutputTest, ThePrintDialogPrintsThePagesAskedFor)
{
    AnswerPrintDialog(2, 3, false);
    Open();
    engine->Output(kPrinter);
    // The PDF holds only pages 2 and 3, yet its first page still reads "Σελίδα 2 από 3"; the
    // report's own numbering is kept, and keeping the orientation needs no restart.
    EXPECT_EQ(host.dialogs, QStringList{"QPrintDialog"});
    const PdfShape shape = Shape(pdf);
    EXPECT_EQ(shape.pages, 2);
    EXPECT_FALSE(shape.landscape);
    EXPECT_TRUE(PageText(pdf, 1).contains(QStringLiteral("Σελίδα 2 από 3")));
    EXPECT_EQ(provider.log.count(QStringLiteral("RptRestart")), 0);
}

TEST_F(OutputTest, AnotherOrientationInThePrintDialogLaysTheReportOutAgain)
{
    // Choosing landscape lays the report out again, which shows as one RptRestart.
    AnswerPrintDialog(0, 0, true);
    Open();
    engine->Output(kPrinter);
    EXPECT_EQ(provider.log.count(QStringLiteral("RptRestart")), 1);
    const PdfShape shape = Shape(pdf);
    EXPECT_TRUE(shape.landscape);
    EXPECT_GT(shape.pages, 3); // fewer rows fit a landscape page
    EXPECT_TRUE(PageText(pdf, shape.pages).contains(QStringLiteral("Γενικό Σύνολο")));
}

TEST_F(OutputTest, ThePreviewKeepsItsPagesToPrintAndSave)
{
    Open();
    engine->Output(kPreview);
    ASSERT_EQ(host.windows.size(), 1u);
    // The engine is destroyed before the buttons are clicked, so the window must print and save
    // from its own copy of the pages.
    engine.reset(); // the run is over; the window keeps its pages
    QWidget &preview = *host.windows.front();
    host.drivers.push_back([this](QDialog &dialog) {
        static_cast<QFileDialog &>(dialog).selectFile(pdf);
        return int(QDialog::Accepted);
    });
    preview.findChild<QPushButton *>(QStringLiteral("cmdPdf"))->click();
    EXPECT_EQ(Shape(pdf).pages, 3);

    // A new path before queueing the print driver, which reads `pdf` when it runs.
    pdf = QDir(dir.path()).filePath(QStringLiteral("σελίδα.pdf"));
    AnswerPrintDialog(3, 3, false);
    preview.findChild<QPushButton *>(QStringLiteral("cmdPrint"))->click();
    EXPECT_EQ(Shape(pdf).pages, 1);
    EXPECT_TRUE(PageText(pdf, 1).contains(QStringLiteral("Γενικό Σύνολο")));
    EXPECT_TRUE(host.messages.isEmpty()) << host.messages.join(u'\n').toStdString();
}

TEST_F(OutputTest, SilentPrintToAPdfAsksNothing)
{
    // A stored printer name starting with `pdf:` names a PDF file to write instead of a printer.
    StorePrinter(QStringLiteral("pdf:") + pdf);
    Open();
    engine->SetSilentPrint(true);
    engine->Output(kPrinter);
    EXPECT_TRUE(host.dialogs.isEmpty());
    EXPECT_TRUE(host.messages.isEmpty()) << host.messages.join(u'\n').toStdString();
    EXPECT_EQ(Shape(pdf).pages, 3);
}

struct SilentFailureCase {
    const char *name;
    QString printer; // "%1" stands for the test's folder
    QString words;   // in the message
    bool asksForRows;
};

class SilentFailureTest : public OutputTest,
                          public ::testing::WithParamInterface<SilentFailureCase> {};

TEST_P(SilentFailureTest, ShowsAMessageAndLeavesNoFile)
{
    const SilentFailureCase &c = GetParam();
    // The blocker serves two checks: it is the file standing in the folder path of one case, and
    // afterwards it must be the only file left.
    QFile blocker(QDir(dir.path()).filePath(QStringLiteral("file.txt")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString printer =
        c.printer.contains(QStringLiteral("%1")) ? c.printer.arg(dir.path()) : c.printer;
    // With no value stored, SetUp's removal leaves no printer at all.
    if (!printer.isEmpty())
        StorePrinter(printer);
    Open();
    engine->SetSilentPrint(true);
    engine->Output(kPrinter);
    EXPECT_TRUE(host.dialogs.isEmpty());
    ASSERT_EQ(host.messages.size(), 1);
    EXPECT_TRUE(host.messages[0].contains(c.words)) << host.messages[0].toStdString();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot),
              QStringList{"file.txt"});
    // Only the unwritable-PDF case gets far enough to ask for pages; the others fail before any
    // rows are requested.
    EXPECT_EQ(provider.log.contains(QStringLiteral("CacheNextPage")), c.asksForRows);
}

const SilentFailureCase kSilentFailures[] = {
    {"NoPrinterStored", {}, QStringLiteral("Παράμετροι Εκτύπωσης"), false},
    {"UnknownPrinter", QStringLiteral("Λογιστήριο HP"),
     QStringLiteral("«Λογιστήριο HP» δεν είναι εγκατεστημένος"), false},
    {"PdfWhoseFolderIsAFile", QStringLiteral("pdf:%1/file.txt/κατάσταση.pdf"),
     QStringLiteral("δεν γράφτηκε"), true},
    {"PdfWithoutAFullPath", QStringLiteral("pdf:κατάσταση.pdf"), QStringLiteral("πλήρη διαδρομή"),
     false},
};

INSTANTIATE_TEST_SUITE_P(Output, SilentFailureTest, ::testing::ValuesIn(kSilentFailures),
                         [](const auto &info) { return std::string(info.param.name); });

// A silent print whose printer is removed while the pages are made prints nothing, not even on
// the default printer, and says why.
TEST_F(OutputTest, SilentPrintToAPrinterGoneByDeliveryPrintsNothing)
{
    // The printer counts as installed until the provider is first asked for a page, so it vanishes
    // after the check but before the pages are delivered.
    bool installed = true;
    WindowOutputSet outputs([&installed](const QString &name) {
        return installed && name == QStringLiteral("Λογιστήριο HP");
    });
    host.outputs = &outputs;
    StorePrinter(QStringLiteral("Λογιστήριο HP"));
    // The hook runs before the provider's usual page work.
    provider.page = [&installed](reporttest::ListProvider &p) {
        installed = false;
        p.DefaultPage();
    };
    Open();
    engine->SetSilentPrint(true);
    engine->Output(kPrinter);
    EXPECT_TRUE(provider.log.contains(QStringLiteral("CacheNextPage")));
    EXPECT_TRUE(host.dialogs.isEmpty());
    EXPECT_EQ(host.messages.join(u'\n').toStdString(),
              "Κατάσταση Προσωπικού: Ο εκτυπωτής «Λογιστήριο HP» δεν είναι εγκατεστημένος σε "
              "αυτόν τον υπολογιστή. Η εκτύπωση δεν έγινε.");
    // Nothing at all may be written to the folder, not even a fallback file.
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

// Pages kept on disk come back, in any order, exactly as they went in.
TEST(PageSpool, PagesComeBackAsWritten)
{
    // Three pages, the middle one empty, so an empty page must round-trip too.
    std::vector<DocumentPage> pages(3);
    PageItem text;
    text.rect = QRectF(10.25, 20.5, 180.125, 4.75);
    text.text = QStringLiteral("Σελίδα [PageNo] από [LPageNo] — «Άλφα»");
    text.font = 2;
    text.colour = QColor(12, 34, 56, 78);
    text.alignment = int(Qt::AlignRight | Qt::AlignVCenter);
    text.lastPageNo = true;
    text.baseline = QPointF(11.5, 23.875);
    PageItem rule;
    rule.kind = PageItem::Kind::Rule;
    rule.rect = QRectF(QPointF(10, 30), QPointF(200, 30));
    rule.colour = QColor(); // none given
    // A default PageItem carries a null text, set beside one with an empty text.
    PageItem empty;         // a null text beside an empty one
    empty.text = QString(QLatin1String(""));
    pages[0].items = {text, rule, PageItem(), empty};
    pages[0].rows = {1, 2, 3};
    pages[2].items = {rule};
    // A row number of 2^40, above 32 bits, must survive storage.
    pages[2].rows = {std::int64_t(1) << 40};

    PageSpool spool;
    for (const DocumentPage &page : pages)
        spool.Put(page);
    ASSERT_EQ(spool.Count(), 3);
    // Reads out of order and repeated, so an earlier Get must not disturb a later one.
    for (const int index : {2, 0, 1, 0, 2}) {
        const DocumentPage &back = spool.Get(index);
        const DocumentPage &page = pages[std::size_t(index)];
        ASSERT_EQ(back.items.size(), page.items.size()) << index;
        EXPECT_EQ(back.rows, page.rows) << index;
        for (std::size_t i = 0; i < page.items.size(); ++i) {
            const PageItem &a = back.items[i];
            const PageItem &b = page.items[i];
            EXPECT_EQ(a.kind, b.kind);
            EXPECT_EQ(a.rect, b.rect);
            EXPECT_EQ(a.text, b.text);
            // QString's equality treats null and empty as equal, so nullness is compared on its
            // own.
            EXPECT_EQ(a.text.isNull(), b.text.isNull()) << index << " " << i;
            EXPECT_EQ(a.font, b.font);
            EXPECT_EQ(a.colour, b.colour) << index << " " << i;
            EXPECT_EQ(a.alignment, b.alignment);
            EXPECT_EQ(a.lastPageNo, b.lastPageNo);
            EXPECT_EQ(a.baseline, b.baseline);
        }
    }
}

// Compressed as a stream that asks for zlib's default level, inside and outside the scope.
QByteArray DefaultLevelStream(const QByteArray &data)
{
    z_stream stream{};
    EXPECT_EQ(deflateInit(&stream, Z_DEFAULT_COMPRESSION), Z_OK);
    // Sized by deflateBound so a single Z_FINISH call can finish the stream.
    QByteArray out(int(deflateBound(&stream, uLong(data.size()))), Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    stream.avail_in = uInt(data.size());
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = uInt(out.size());
    EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
    out.resize(qsizetype(stream.total_out));
    deflateEnd(&stream);
    return out;
}

QByteArray AtLevel(const QByteArray &data, int level)
{
    uLongf size = compressBound(uLong(data.size()));
    QByteArray out(qsizetype(size), Qt::Uninitialized);
    EXPECT_EQ(compress2(reinterpret_cast<Bytef *>(out.data()), &size,
                        reinterpret_cast<const Bytef *>(data.constData()), uLong(data.size()),
                        level),
              Z_OK);
    out.resize(qsizetype(size));
    return out;
}

TEST(FastPdfCompression, TheDefaultLevelIsTheFastestOnlyWhileAScopeLives)
{
    QByteArray page;
    // 4000 varied lines, so levels 1 and 6 give different output; the ASSERT_NE below guards that
    // the later checks mean something.
    for (int i = 0; i < 4000; ++i)
        page += QByteArray::number(i * 7919 % 1000) + " 0 Td <00" + QByteArray::number(i % 97) +
                "> Tj\n";
    const QByteArray fastest = AtLevel(page, Z_BEST_SPEED);
    const QByteArray level6 = AtLevel(page, 6); // zlib's default
    ASSERT_NE(fastest, level6);
    // Outside any scope, asking for the default level gives level 6.
    EXPECT_EQ(DefaultLevelStream(page), level6);
    {
        // While this lives, a stream asking for the default compresses as level 1, and a stream
        // naming level 6 keeps level 6.
        const FastPdfCompression fast;
        EXPECT_EQ(DefaultLevelStream(page), fastest);
        EXPECT_EQ(AtLevel(page, 6), level6); // a level named is kept
    }
    // Once the scope ends, the default is level 6 again.
    EXPECT_EQ(DefaultLevelStream(page), level6);
}

} // namespace
