#pragma once

#include "platform/report/document.h"
#include "platform/report/report_outputs.h"

#include <QString>
#include <functional>
#include <optional>
#include <utility>

class QPrinter;

namespace report {

// Whether a printer of that name is installed on this computer now.
using PrinterCheck = std::function<bool(const QString &name)>;
// The computer's own printers.
bool PrinterInstalled(const QString &name);

// Before the rows are read: the PDF's name for action 6 (save dialog), the stored printer of a
// silent print (checked with `installed`); nothing when the run ends here.
std::optional<QString> Prepare(const OutputRun &run, int action,
                               const PrinterCheck &installed = PrinterInstalled);
// Output(action): 2 preview window, 3 printer (dialog, or silent to the printer Prepare
// checked, checked again with `installed` once the pages are made), 6 the PDF file Prepare
// named. Throws Error for another action.
void Deliver(const OutputRun &run, int action, const PrinterCheck &installed = PrinterInstalled);

// The outputs of the program's windows: Prepare and Deliver above, with the printers as
// `installed` finds them, and the two print set-up dialogs. It keeps no state.
class WindowOutputSet final : public ReportOutputs {
public:
    explicit WindowOutputSet(PrinterCheck installed = PrinterInstalled);
    std::optional<QString> Prepare(const OutputRun &run, int action) override;
    void Deliver(const OutputRun &run, int action) override;
    void EditPrintDetails(ReportHost &host, const ReportIdentity &report,
                          const std::vector<ScriptSource> &sources) override;
    void EditPrintParameters(ReportHost &host, const ReportIdentity &report) override;

private:
    PrinterCheck installed_;
};

// The program's outputs, over the computer's printers.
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
