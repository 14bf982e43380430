#pragma once

#include "platform/report/document.h"
#include "platform/report/report_outputs.h"

#include <QString>
#include <utility>

class QPrinter;

namespace report {

// Output(action): 2 preview window, 3 printer (dialog, or silent to the stored printer),
// 6 PDF file named in a save dialog. Throws Error for another action.
void Deliver(const OutputRun &run, int action);

// The outputs of the program's windows: Deliver above and the two print set-up dialogs.
ReportOutputs &WindowOutputs();

// The print dialog for the pages of `document` on `printer`; true when the user accepted.
bool AskPrinter(ReportHost &host, QPrinter &printer, const Document &document);
// The pages the accepted dialog asked for, from 1: all of them unless a range was given.
std::pair<int, int> PrintedRange(const QPrinter &printer, const Document &document);
// A PDF file named in a save dialog (the report's title proposed); "" when the user cancelled.
QString AskPdfPath(ReportHost &host, const QString &title);

// Prints pages `from` to `to` (from 1) on `printer`, each scaled down when the printer's paper is
// smaller than the page. Returns "" or the reason it could not print (Greek).
QString PrintDocument(QPrinter &printer, const Document &document, int from, int to);

} // namespace report
