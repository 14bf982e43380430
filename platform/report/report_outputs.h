#pragma once

#include "platform/report/document.h"
#include "platform/report/pages.h"
#include "platform/report/script.h"

#include <QPageSize>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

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
    // Where the pages go, as Prepare settled it: the PDF's path of a file, the stored printer
    // (or "pdf:" and a path) of a silent print.
    QString destination;
};

// What the print set-up dialogs know of the report.
struct ReportIdentity {
    QString title;
    QString cacheName;
    QString dataFolder;
    int userId = 0;
};

// Where a run's pages go and where its print set-ups are edited: the preview window, the print
// and save dialogs and the set-up dialogs. The engine knows no widgets; the program's window
// library gives these (report::WindowOutputs).
class ReportOutputs {
public:
    virtual ~ReportOutputs() = default;

    // What an output asks or checks before the provider reads its rows (the PDF's name, the
    // stored printer), so that no dialog or box waits on the clerk while the rows are held: the
    // run's destination, or nothing when the run ends here (cancelled, or the clerk was told
    // why).
    virtual std::optional<QString> Prepare(const OutputRun &run, int action);
    // Output(action): 2 preview window, 3 printer (dialog, or silent to the printer Prepare
    // checked), 6 the PDF file Prepare named. Throws Error for another action.
    virtual void Deliver(const OutputRun &run, int action) = 0;
    // "Στοιχεία Εκτύπωσης": the print set-ups of the report (modal).
    virtual void EditPrintDetails(ReportHost &host, const ReportIdentity &report,
                                  const std::vector<ScriptSource> &sources) = 0;
    // "Παράμετροι Εκτύπωσης": printer and paper of the report for this user (modal).
    virtual void EditPrintParameters(ReportHost &host, const ReportIdentity &report) = 0;
};

// The paper stored for a report in the user's settings; A4 when none is.
QPageSize StoredPaper(const QString &cacheName);
// The papers a report may be set to print on.
std::vector<QPageSize::PageSizeId> OfferedPapers();

} // namespace report
