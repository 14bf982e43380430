#pragma once

#include "platform/db/database.h"
#include "reports/other/document_lines.h"
#include "reports/other/payslip_provider.h"

#include <QString>
#include <exception>
#include <functional>
#include <memory>

namespace report {
class ReportEngine;
class ReportHost;
} // namespace report
namespace shell {
class WorkingContext;
}

// What the providers of the special reports and declaration forms share: the cache name, the
// opening of the report's rows and the one message of an empty selection.
namespace reports {

// The script every report's own script is read with.
inline constexpr int kCommonScriptCode = 50;

// "Δεν υπάρχουν εγγραφές που να ικανοποιούν τα φίλτρα! Παρακαλώ διορθώστε...".
QString NoRowsText();

// The message of a run that stopped on an error: the one sentence, then `reason`.
QString RunFailureText(const QString &reason);

// Runs `steps`; a report, database or program error they throw ends the run through `fail`
// with the error's text, unless `held` tells a database error as another workstation's hold
// (and returns true): then the run ends as failed without more.
RunOutcome GuardedRun(const std::function<RunOutcome()> &steps,
                      const std::function<RunOutcome(const QString &)> &fail,
                      const std::function<bool(const std::exception &)> &held);

// The set-up actions, which end a run once its report is open: 1 open only, 7 the print
// parameters, 8 the print details (their dialogs shown). False for every other action.
bool RunSetupAction(report::ReportEngine &engine, int action);

// The document state of a run whose rows are open: from its first row, nothing on the page yet.
DocumentContext RunDocument(db::Recordset &rst, const ReportFilters &filters,
                            report::ReportEngine &engine, shell::WorkingContext &context);

// The cache name of a run: the provider's prefix and the report code ("rTAPD720").
QString ProviderCacheName(const QString &prefix, int scriptCode);

// Opens the report's rows into `rst`. An empty selection tells the user so (information, the
// title as caption); a SELECT the database refuses shows its error under the title. Either way
// `rst` is left empty and the result is false.
bool OpenReportData(db::Database &database, report::ReportHost &host, const QString &title,
                    const RowSelection &selection, std::unique_ptr<db::Recordset> &rst);

// The first `count` slots of the launcher's filters, each as it was; the others empty texts.
ReportFilters CopyFilterSlots(const ReportFilters &filters, int count);

// The page-header lines of the report from the current company's row: PH2 and PH3 always, PH4
// and PH5 hidden when empty; with allCompanyLines also PH6 to PH25 (no PH19), each hidden when
// empty. PH50 takes the title, PH52 the period text (PH51 hidden with hidePeriodTitle, PH53
// hidden). A missing company row leaves the company lines as the script has them.
void FillPageHeaders(report::ReportEngine &engine, db::Database &database, int companyId,
                     const QString &title, const QString &periodText, bool allCompanyLines,
                     bool hidePeriodTitle);

} // namespace reports
