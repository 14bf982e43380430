#pragma once

#include "platform/report/document.h"
#include "platform/report/pages.h"

#include <QPageSize>
#include <QString>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QPrinter;

namespace report {

class ReportHost;

// What the outputs need of a run: the host, the report's names and a way to produce the pages.
struct OutputRun {
    ReportHost &host;
    QString title;
    QString cacheName;
    bool silent = false;
    // The paper the report is laid out on at first.
    std::function<PaperSetup()> paper;
    // Produces the pages on `paper`; null when the user stopped the pass. `toFile`: the pages
    // go straight to a file or printer, in order, and need not stay in memory.
    std::function<std::shared_ptr<Document>(const PaperSetup &paper, bool toFile)> pass;
};

// Output(action): 2 preview window, 3 printer (dialog, or silent to the stored printer),
// 6 PDF file named in a save dialog. Throws Error for another action.
void Deliver(const OutputRun &run, int action);

// The paper stored for a report in the user's settings; A4 when none is.
QPageSize StoredPaper(const QString &cacheName);
// The papers a report may be set to print on.
std::vector<QPageSize::PageSizeId> OfferedPapers();

// The print dialog for the pages of `document` on `printer`; true when the user accepted.
bool AskPrinter(ReportHost &host, QPrinter &printer, const Document &document);
// The pages the accepted dialog asked for, from 1: all of them unless a range was given.
std::pair<int, int> PrintedRange(const QPrinter &printer, const Document &document);
// A PDF file named in a save dialog (the report's title proposed); "" when the user cancelled.
QString AskPdfPath(ReportHost &host, const QString &title);

} // namespace report
