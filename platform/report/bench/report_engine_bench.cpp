// Prints 2,000 one-page payslip-like documents of about 50 rows each to one PDF, through the
// whole engine (cache rows, pages, layout, PDF), and reports pages, seconds and peak memory.

#include "platform/locale/regional.h"
#include "platform/report/bench/bench_measures.h"
#include "platform/report/report_engine.h"
#include "platform/report/report_host.h"
#include "platform/report/report_output.h"
#include "platform/settings/settings.h"
#include "platform/support/allocator.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cstdio>
#include <ctime>

namespace {

// The run prints 2,000 documents unless its first argument gives another count.
constexpr int kDefaultDocuments = 2000;
// 20 earning rows and 20 deduction rows make the 40 D1 rows of each payslip.
constexpr int kEarnings = 20;
constexpr int kDeductions = 20;

// The report script: a cache table with the fields the rows fill, page header lines that main
// fills in, and the lines keyed H1, H2, D1 and T1 that CacheNextPage appends rows for.
const QString kScript = QStringLiteral(
    "#CacheTable {\"wCode TEXT(5)\", \"wDescription TEXT(60)\", \"wAmnt Double\", "
    "\"wPrc Double\", \"SurName TEXT(40)\", \"Name TEXT(30)\", \"TaxNo TEXT(10)\", "
    "\"AMKA TEXT(20)\", \"PayDate Date\"}\n"
    "#page {$$pageDef1}\n"
    "#line {$$PH2_Line} #col {$$PH2_col1} #lineEnd {}\n"
    "#line {$$PH3_Line} #col {$$PH3_col1} #lineEnd {}\n"
    "#line {$$PH4_Line} #col {$$PH4_col1} #col {$$PH4_col2} #lineEnd {}\n"
    "#line {$$PH8_Line} #col {$$PH8_col1} #col {$$PH8_col2} #lineEnd {}\n"
    "#line {key=PH50, LineType=PageHeader, FontSize=+2, FontStyle=B} #col {val=Τίτλος} #lineEnd "
    "{}\n"
    "#line {key=H1, LT=1} #col {W=15%, val=Επώνυμο:} #col {W=35%, field=SurName}\n"
    "  #col {W=15%, val=Όνομα:} #col {W=35%, field=Name} #lineEnd {}\n"
    "#line {key=H2, LB=1} #col {W=15%, val=Α.Φ.Μ.:} #col {W=35%, field=TaxNo}\n"
    "  #col {W=15%, val=ΑΜΚΑ:} #col {W=20%, field=AMKA}\n"
    "  #col {W=15%, field=PayDate, format=dd/mm/yyyy, hAlign=right} #lineEnd {}\n"
    "#line {key=D1} #col {W=10%, field=wCode} #col {W=50%, field=wDescription}\n"
    "  #col {W=15%, field=wPrc, format=##0.00, hAlign=right}\n"
    "  #col {W=25%, field=wAmnt, format=#\\,###\\,##0.00, hAlign=right} #lineEnd {}\n"
    "#line {key=T1, FontStyle=B, LT=1} #col {W=75%, field=wDescription}\n"
    "  #col {W=25%, field=wAmnt, format=#\\,###\\,##0.00, hAlign=right} #lineEnd {}\n"
    "#line {$$PF_line} #col {$$PF_col1} #col {$$PF_col2} #lineEnd {}\n");

// A host with no user behind it: messages go to stderr, questions are answered no, progress is
// never cancelled, and Today is fixed, so every run prints the same dates.
class BenchHost : public report::ReportHost {
public:
    void Message(report::MessageKind, const QString &title, const QString &text) override
    {
        std::fprintf(stderr, "%s: %s\n", qPrintable(title), qPrintable(text));
    }
    bool Question(const QString &, const QString &) override { return false; }
    int Exec(QDialog &) override { return 0; }
    void ShowWindow(QWidget *) override {}
    QDate Today() override { return QDate(2025, 1, 31); }
    QString LogoPath() override { return {}; }
    void ProgressStart(const QString &) override {}
    bool ProgressCancelled(int) override { return false; }
    bool ToldHeldElsewhere(const QString &, const std::exception &) override { return false; }
    void ProgressEnd() override {}
    report::ReportOutputs &Outputs() override { return report::WindowOutputs(); }
};

// One payslip a page: the employee, earnings and deductions, totals.
class Payslips : public report::ReportProvider {
public:
    // Each call caches one payslip, with two header rows, 40 detail rows and 8 total rows, then
    // starts a new page; those 50 rows make up one page of the layout.
    void CacheNextPage() override
    {
        if (engine->StopRequested())
            return;
        engine->ResetPage();
        // Numbers start at 1. For n = 7 the surname is "Παπαδόπουλος 7", the tax number 100000007
        // and the AMKA 01018500007.
        const int n = ++document;
        const QString who = QStringLiteral("'Παπαδόπουλος %1','Γεώργιος','%2','%3',#1/31/2025#")
                                .arg(n)
                                .arg(100000000 + n)
                                .arg(QStringLiteral("0101850%1").arg(n, 4, 10, QLatin1Char('0')));
        const QString person = QStringLiteral("SurName,Name,TaxNo,AMKA,PayDate");
        engine->AppendCacheRow(QStringLiteral("H1"), person, who);
        engine->AppendCacheRow(QStringLiteral("H2"), person, who);
        for (int i = 1; i <= kEarnings + kDeductions; ++i) {
            // Rows 1 to 20 are earnings coded S01 to S20 with rate 0; rows 21 to 40 are deductions
            // coded F21 to F40 at 15.33. Row i has the amount 12.5·i plus n mod 100, so row 3 of
            // document 7 gives 44.50.
            const bool earning = i <= kEarnings;
            engine->AppendCacheRow(
                QStringLiteral("D1"), QStringLiteral("wCode,wDescription,wPrc,wAmnt"),
                QStringLiteral("'%1%2','%3 %4',%5,%6")
                    .arg(earning ? QLatin1Char('S') : QLatin1Char('F'))
                    .arg(i, 2, 10, QLatin1Char('0'))
                    .arg(earning ? QStringLiteral("Αποδοχές") : QStringLiteral("Κράτηση"))
                    .arg(i)
                    .arg(earning ? 0 : 15.33)
                    .arg(12.5 * i + n % 100, 0, 'f', 2));
        }
        for (const char *total :
             {"Σύνολο αποδοχών", "Σύνολο κρατήσεων", "Καθαρές αποδοχές", "Πληρωτέο",
              "Υπόλοιπο δανείων", "Ημέρες ασφάλισης", "Ώρες εργασίας", "Υπογραφή"})
            engine->AppendCacheRow(
                QStringLiteral("T1"), QStringLiteral("wDescription,wAmnt"),
                QStringLiteral("'%1',%2").arg(QString::fromUtf8(total)).arg(n * 1.5));
        engine->NewPage();
        // The last document marks the end of data, so no page is asked for after document number
        // `documents`.
        engine->SetEndOfData(document >= documents);
    }
    // Resetting the counter makes a rerun print the same numbers again.
    void RptRestart() override { document = 0; }
    void RptTerminate() override { engine->CloseReport(); }

    // Set by main before the report opens; CacheNextPage uses it without a check.
    report::ReportEngine *engine = nullptr;
    int documents = kDefaultDocuments;
    int document = 0;
};

using benchmeasures::PdfPages;
using benchmeasures::PeakMemoryKb;

} // namespace

int main(int argc, char **argv)
{
    platformsupport::KeepFreedMemory();
    // The offscreen platform lets QApplication run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir folder;
    // Settings live in the temporary folder, so the run neither reads nor leaves any user
    // settings; the printer setting for rTRC710 names a PDF file in that folder.
    settings::SetBaseFolder(folder.path());
    regional::SetCurrent(regional::Greek());
    const QString pdf = QDir(folder.path()).filePath(QStringLiteral("payslips.pdf"));
    settings::SetValue(settings::Scope::User, QStringLiteral("rTRC710\\Prn\\PrnName"),
                       QStringLiteral("pdf:") + pdf);

    BenchHost host;
    report::ReportEngine engine(host);
    Payslips provider;
    provider.engine = &engine;
    // A count below 1, or text that is not a number (toInt gives 0), becomes 1.
    if (argc > 1) // another number of documents
        provider.documents = std::max(1, QString::fromLocal8Bit(argv[1]).toInt());
    QElapsedTimer clock;
    clock.start();
    // std::clock gives the process's processor time, measured alongside the wall clock.
    const std::clock_t cpuStart = std::clock();
    if (!engine.OpenReport(provider, QStringLiteral("Μισθοδοσία Ιανουαρίου 2025"), kScript,
                           report::ReportScriptText(50, QStringLiteral(RAVELT_DATA_DIR)),
                           QStringLiteral("rTRC710"), QString(), 1))
        return 1;
    engine.OpenCache();
    report::ReportLines &lines = engine.Lines();
    // The page header values are set by line key and column number in the lines the script
    // declared.
    lines.Item(QStringLiteral("PH2")).SetColumnValue(1, QStringLiteral("Άλφα Φροντιστήριο"));
    lines.Item(QStringLiteral("PH3"))
        .SetColumnValue(1, QStringLiteral("Φροντιστήριο Ξένων Γλωσσών"));
    lines.Item(QStringLiteral("PH4")).SetColumnValue(2, QStringLiteral("Ερμού 12, Αθήνα"));
    lines.Item(QStringLiteral("PH8")).SetColumnValue(2, QStringLiteral("094014201"));
    lines.Item(QStringLiteral("PH50")).SetColumnValue(1, QStringLiteral("Απόδειξη Πληρωμής"));
    engine.SetSilentPrint(true);
    engine.Output(report::kPrinter);
    // The measured time covers everything from OpenReport up to the end of the output.
    const double seconds = clock.elapsed() / 1000.0;
    // On a busy machine the wall time says little: the processor time is printed beside it.
    const double cpuSeconds = double(std::clock() - cpuStart) / CLOCKS_PER_SEC;

    const long peakKb = PeakMemoryKb(); // before the PDF is read back to count its pages
    // Pages are counted from the written PDF itself, by scanning it for page objects.
    const int pages = PdfPages(pdf);
    std::printf("report_engine_bench: %d documents, %d pages, %.2f s (processor %.2f s), peak "
                "memory %.1f MB, PDF %.1f MB\n",
                provider.documents, pages, seconds, cpuSeconds, peakKb / 1024.0,
                QFile(pdf).size() / (1024.0 * 1024.0));
    // The exit status is 0 only when the PDF has exactly one page per document, so a payslip that
    // spills onto a second page fails the run.
    return pages == provider.documents ? 0 : 1;
}
