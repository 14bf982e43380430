#pragma once

#include "platform/report/document.h"
#include "platform/report/report_outputs.h"

#include <QString>
#include <optional>
#include <utility>

class QPrinter;

namespace report {

// Before the rows are read: the PDF's name for action 6 (save dialog), the stored printer of a
// silent print (checked); nothing when the run ends here.
std::optional<QString> Prepare(const OutputRun &run, int action);
// Output(action): 2 preview window, 3 printer (dialog, or silent to the printer Prepare
// checked), 6 the PDF file Prepare named. Throws Error for another action.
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
