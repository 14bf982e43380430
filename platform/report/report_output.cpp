/*
 * Turns a report run into a preview window, a printed job or a PDF file. Prepare runs before any
 * row is read: for a file it asks for the path, for a silent print it checks the stored printer,
 * and otherwise it settles an empty destination, while nullopt ends the run. Deliver then chooses
 * the output by action. Each output calls Pages, which runs a pass through run.pass and turns an
 * empty document into a message. WindowOutputSet binds a printer check to both steps, and the
 * dialog and painting helpers are shared by these outputs.
 */
#include "platform/report/report_output.h"

#include "platform/files/files.h"
#include "platform/report/page_painter.h"
#include "platform/report/print_dialogs.h"
#include "platform/report/report_engine.h"
#include "platform/report/report_error.h"
#include "platform/report/report_host.h"
#include "platform/report/report_preview.h"
#include "platform/report/setups.h"
#include "platform/settings/settings.h"

#include <QDir>
#include <QFileDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <algorithm>

namespace report {

namespace {

const QString kNoPagesText = QStringLiteral("Η εκτύπωση δεν έχει σελίδες.");
const QString kPdfPrefix = QStringLiteral("pdf:");

// A null document from the pass (stopped or closed) passes through silently; a document with no
// pages is reported once and also becomes null, so callers need only check for null.
std::shared_ptr<Document> Pages(const OutputRun &run, const PaperSetup &paper, bool toFile = false)
{
    std::shared_ptr<Document> document = run.pass(paper, toFile);
    if (document && document->PageCount() == 0) {
        run.host.Message(MessageKind::Information, run.title, kNoPagesText);
        return nullptr;
    }
    return document;
}

// An empty reason means success, as PrintDocument and WritePdf return nothing on success.
void Fail(const OutputRun &run, const QString &reason)
{
    if (!reason.isEmpty())
        run.host.Message(MessageKind::Error, run.title, reason);
}

void Preview(const OutputRun &run)
{
    // The window is created here and handed to the host, which owns it from then on.
    if (const std::shared_ptr<Document> document = Pages(run, run.paper()))
        run.host.ShowWindow(new frmReportPreview(document, run.host));
}

void SetPage(QPrinter &printer, const Document &document)
{
    // Zero margins, together with setFullPage in PrintDocument, let the page fill the whole sheet.
    printer.setPageSize(document.pageSize);
    printer.setPageOrientation(document.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

// Through the print dialog; another paper or orientation there lays the report out again.
void PrintWithDialog(const OutputRun &run, const PrinterCheck &installed)
{
    // The pages are made before the dialog opens so that it knows the page count for its range.
    PaperSetup paper = run.paper();
    std::shared_ptr<Document> document = Pages(run, paper);
    if (!document)
        return;
    QPrinter printer(QPrinter::HighResolution);
    const QString stored = settings::Text(settings::Scope::User, PrinterNameKey(run.cacheName));
    // The stored printer is preselected only if the check accepts it; otherwise the dialog opens
    // with its own default.
    if (!stored.isEmpty() && installed(stored))
        printer.setPrinterName(stored);
    SetPage(printer, *document);
    if (!AskPrinter(run.host, printer, *document))
        return;
    const QPageLayout chosen = printer.pageLayout();
    const bool landscape = chosen.orientation() == QPageLayout::Landscape;
    // Another paper or orientation chosen in the dialog needs a second pass at the new size; the
    // page range is then taken against the new document.
    if (!chosen.pageSize().isEquivalentTo(document->pageSize) || landscape != document->landscape) {
        paper.pageSize = chosen.pageSize();
        paper.landscape = landscape;
        document = Pages(run, paper);
        if (!document)
            return;
    }
    const auto [from, to] = PrintedRange(printer, *document);
    // Applied again because the document may have been remade at another size.
    SetPage(printer, *document);
    Fail(run, PrintDocument(printer, *document, from, to));
}

const QString kNoPrinterText = QStringLiteral(
    "Δεν έχει οριστεί εκτυπωτής για την εκτύπωση. Ορίστε τον στις «Παράμετροι Εκτύπωσης».");

QString NotInstalledText(const QString &printer)
{
    return QStringLiteral("Ο εκτυπωτής «%1» δεν είναι εγκατεστημένος σε αυτόν τον υπολογιστή. Η "
                          "εκτύπωση δεν έγινε.")
        .arg(printer);
}

// The printer stored for the report, checked before any row is read; nothing when the clerk was
// told why it cannot be used.
std::optional<QString> SilentDestination(const OutputRun &run, const PrinterCheck &installed)
{
    const QString stored =
        settings::Text(settings::Scope::User, PrinterNameKey(run.cacheName)).trimmed();
    // The "pdf:" prefix matches regardless of case and is checked before emptiness.
    // "pdf:/tmp/r.pdf" is returned whole, prefix included, and PrintSilently strips it; "pdf:"
    // alone leaves an empty path, which is not absolute, so it fails.
    if (stored.startsWith(kPdfPrefix, Qt::CaseInsensitive)) {
        const QString path = stored.mid(kPdfPrefix.size());
        if (QDir::isAbsolutePath(path))
            return stored;
        Fail(run,
             QStringLiteral("Το αρχείο PDF «%1» της εκτύπωσης δεν έχει πλήρη διαδρομή.").arg(path));
        return std::nullopt;
    }
    if (stored.isEmpty()) {
        Fail(run, kNoPrinterText);
        return std::nullopt;
    }
    if (!installed(stored)) {
        Fail(run, NotInstalledText(stored));
        return std::nullopt;
    }
    return stored;
}

// To the printer that SilentDestination checked, with no dialog, once it is checked again: it
// may have gone while the pages were made, and a printer that is not there would be the
// toolkit's default printer.
void PrintSilently(const OutputRun &run, const PrinterCheck &installed)
{
    // The document is made with toFile set, so its pages are spooled as they are composed.
    const QString &destination = run.destination;
    if (destination.startsWith(kPdfPrefix, Qt::CaseInsensitive)) {
        if (const std::shared_ptr<Document> document = Pages(run, run.paper(), true))
            Fail(run,
                 WritePdf(*document, destination.mid(kPdfPrefix.size()), 1, document->PageCount()));
        return;
    }
    // An empty destination is turned down before any pass runs.
    if (destination.isEmpty()) {
        Fail(run, kNoPrinterText);
        return;
    }
    const std::shared_ptr<Document> document = Pages(run, run.paper(), true);
    if (!document)
        return;
    // A name that the check rejects yields a null info, so both cases share one message.
    const QPrinterInfo info =
        installed(destination) ? QPrinterInfo::printerInfo(destination) : QPrinterInfo();
    if (info.isNull()) {
        Fail(run, NotInstalledText(destination));
        return;
    }
    QPrinter printer(info, QPrinter::HighResolution);
    SetPage(printer, *document);
    Fail(run, PrintDocument(printer, *document, 1, document->PageCount()));
}

// To the PDF file named before the rows were read.
void SaveFile(const OutputRun &run)
{
    // run.destination is the path AskPdfPath returned during Prepare; all pages are written.
    if (const std::shared_ptr<Document> document = Pages(run, run.paper(), true))
        Fail(run, WritePdf(*document, run.destination, 1, document->PageCount()));
}

} // namespace

bool PrinterInstalled(const QString &name)
{
    // An empty name is false without querying the system.
    return !name.isEmpty() && !QPrinterInfo::printerInfo(name).isNull();
}

std::optional<QString> Prepare(const OutputRun &run, int action, const PrinterCheck &installed)
{
    // Cancelling the save dialog gives an empty path, which becomes nullopt and ends the run
    // before any row is read.
    if (action == kFile) {
        const QString path = AskPdfPath(run.host, run.title);
        if (path.isEmpty())
            return std::nullopt;
        return path;
    }
    if (action == kPrinter && run.silent)
        return SilentDestination(run, installed);
    return QString();
}

void Deliver(const OutputRun &run, int action, const PrinterCheck &installed)
{
    switch (action) {
    // The case values equal kPreview, kPrinter and kFile; any other action throws, and Output
    // rethrows it after RptTerminate.
    case 2:
        Preview(run);
        return;
    case 3:
        run.silent ? PrintSilently(run, installed) : PrintWithDialog(run, installed);
        return;
    case 6:
        SaveFile(run);
        return;
    default:
        throw Error(QStringLiteral("Άγνωστη ενέργεια εκτύπωσης %1.").arg(action));
    }
}

WindowOutputSet::WindowOutputSet(PrinterCheck installed) : installed_(std::move(installed)) {}

std::optional<QString> WindowOutputSet::Prepare(const OutputRun &run, int action)
{
    return report::Prepare(run, action, installed_);
}

void WindowOutputSet::Deliver(const OutputRun &run, int action)
{
    report::Deliver(run, action, installed_);
}

void WindowOutputSet::EditPrintDetails(ReportHost &host, const ReportIdentity &report,
                                       const std::vector<ScriptSource> &sources)
{
    frmPrintDetails dialog(host, report, sources);
    host.Exec(dialog);
}

void WindowOutputSet::EditPrintParameters(ReportHost &host, const ReportIdentity &report)
{
    frmPrintParameters dialog(host, report);
    host.Exec(dialog);
}

ReportOutputs &WindowOutputs()
{
    // A function-local static: one instance is shared by every caller and made on the first call.
    static WindowOutputSet outputs;
    return outputs;
}

bool AskPrinter(ReportHost &host, QPrinter &printer, const Document &document)
{
    QPrintDialog dialog(&printer);
    dialog.setObjectName(QStringLiteral("dlgPrint"));
    dialog.setWindowTitle(QStringLiteral("Εκτύπωση: %1").arg(document.title));
    // The page range is offered only between 1 and the document's page count.
    dialog.setOption(QAbstractPrintDialog::PrintPageRange);
    dialog.setMinMax(1, document.PageCount());
    return host.Exec(dialog) == QDialog::Accepted;
}

std::pair<int, int> PrintedRange(const QPrinter &printer, const Document &document)
{
    const int count = document.PageCount();
    // With 10 pages, a range 3..0 gives {3, 10}, since 0 means up to the last page; 12..15 clamps
    // to {10, 10}. Printing everything, or a start of 0 or below, gives all pages.
    if (printer.printRange() != QPrinter::PageRange || printer.fromPage() <= 0)
        return {1, count};
    const int from = std::clamp(printer.fromPage(), 1, count);
    const int to = std::clamp(printer.toPage() <= 0 ? count : printer.toPage(), from, count);
    return {from, to};
}

QString AskPdfPath(ReportHost &host, const QString &title)
{
    QString name = title.trimmed();
    // Characters that a file name cannot hold become "-", so "A/B: 1" suggests "A-B- 1.pdf"; a
    // title that is empty after trimming falls back to a default name.
    name.replace(QRegularExpression(QStringLiteral("[\\\\/:*?\"<>|]")), QStringLiteral("-"));
    if (name.isEmpty())
        name = QStringLiteral("Εκτύπωση");
    // The export folder, where the clerk finds every file the program makes.
    const QString folder = files::ExportFolder();
    QFileDialog dialog(nullptr, QStringLiteral("Αποθήκευση ως PDF"),
                       QDir(folder).filePath(name + QStringLiteral(".pdf")),
                       QStringLiteral("Αρχεία PDF (*.pdf)"));
    dialog.setObjectName(QStringLiteral("dlgSavePdf"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    // Cancelling or selecting nothing returns an empty path, which Prepare reads as ending the
    // run.
    if (host.Exec(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

QString PrintDocument(QPrinter &printer, const Document &document, int from, int to)
{
    printer.setDocName(document.title);
    printer.setFullPage(true);
    QPainter painter;
    // If the printer refuses the painter, the error names the printer, or the output file when no
    // printer name is set.
    if (!painter.begin(&printer))
        return QStringLiteral("Ο εκτυπωτής «%1» δεν δέχτηκε την εκτύπωση.")
            .arg(printer.printerName().isEmpty() ? printer.outputFileName()
                                                 : printer.printerName());
    const QSizeF paper = printer.pageLayout().fullRectPoints().size();
    const QSizeF page = document.paper * (72 / kMmPerInch);
    // The scale shrinks the page to fit the sheet but never enlarges it: a 600 pt wide page on a
    // 540 pt sheet gets 0.9, and a smaller page gets 1.
    const double scale =
        std::min({1.0, paper.width() / page.width(), paper.height() / page.height()});
    PagePainter pages(painter, document);
    // from and to count from 1 while Paint takes a 0-based index; a new sheet starts before every
    // page except the first.
    for (int index = from; index <= to; ++index) {
        if (index > from)
            printer.newPage();
        painter.save();
        painter.scale(scale, scale);
        pages.Paint(index - 1);
        painter.restore();
    }
    painter.end();
    return {};
}

} // namespace report
