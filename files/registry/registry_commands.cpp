/*
 * Turns the report window's file command into one of the labour-registry XML exports and shows how
 * the run ended. RunRegistryFileExport picks the builder by report code and text and wraps it in a
 * lambda. RunWithProgress finds the export folder, runs the lambda under an hourglass and a
 * progress box, and passes the ExportResult to ShowExportResult. A std::exception thrown by a
 * builder is shown as an error, and no result box follows it.
 */
#include "files/registry/registry_commands.h"

#include "contracts/types/engine_context_of.h"
#include "files/common/run_progress.h"
#include "files/registry/announcements.h"
#include "files/registry/annual_leave.h"
#include "files/registry/staff_table.h"
#include "files/registry/working_time.h"
#include "platform/files/files.h"
#include "shell/context/wait_cursor.h"
#include "shell/context/working_context.h"
#include "shell/controls/run_progress.h"
#include "shell/messages/error_box.h"
#include "shell/messages/message_service.h"
#include "shell/windows/check_results.h"

#include <functional>

namespace registry {

namespace {

using Run = std::function<ExportResult(const QString &folder, const RegistryProgress &)>;

// Runs an export under the hourglass with a progress box that shows on a long run; its button
// stops the run.
void RunWithProgress(shell::WorkingContext &context, shell::MessageService &messages,
                     const QString &location, const Run &run)
{
    // An empty export folder stops the run here with a warning, before any builder, hourglass or
    // progress box is set up.
    const QString folder = files::ExportFolder();
    if (folder.isEmpty()) {
        messages.Warning(ExportTitle(), QStringLiteral("Ο φάκελος εξαγωγής δεν είναι διαθέσιμος. "
                                                       "Δεν γράφτηκε αρχείο."));
        return;
    }
    ExportResult result;
    {
        // The hourglass and progress box live only in this block, so both are gone before the
        // result box opens. The early return on an exception unwinds them too.
        shell::WaitCursor wait;
        shell::RunProgress progress(ExportTitle(), QStringLiteral("Δημιουργία αρχείου XML..."),
                                    "registryProgress");
        const RegistryProgress report = progress.Reporter();
        // Only std::exception is caught, and `location` names the builder in the error box.
        // Anything else thrown passes on to the caller.
        try {
            result = run(folder, report);
        } catch (const std::exception &error) {
            shell::ShowError(messages, ExportTitle(), location, error);
            return;
        }
    }
    ShowExportResult(context, messages, result);
}

} // namespace

void ShowExportResult(shell::WorkingContext &context, shell::MessageService &messages,
                      const ExportResult &result)
{
    switch (result.outcome) {
    case ExportOutcome::Written:
        messages.Info(ExportTitle(), result.successText);
        return;
    case ExportOutcome::NoRows:
        // The title is the report's, which an export does not have.
        messages.Info(QString(), NoRowsText());
        return;
    case ExportOutcome::Failures: {
        shell::frmTeachersResults window(context, messages, result.checks.formName);
        // Lines are numbered from 1 in list order, because the first line is given the
        // pre-incremented position.
        int position = 0;
        for (const CheckLine &line : result.checks.lines)
            window.AddCheckResult(line.surname, line.name, line.fathersName, ++position,
                                  line.fieldText);
        messages.Exec(window);
        return;
    }
    case ExportOutcome::Stopped:
        messages.Info(ExportTitle(),
                      QStringLiteral("Η δημιουργία του αρχείου διακόπηκε. Δεν γράφτηκε αρχείο."));
        return;
    case ExportOutcome::Error:
        messages.Warning(ExportTitle(), result.message);
        return;
    }
}

bool RunRegistryFileExport(shell::WorkingContext &context, shell::MessageService &messages,
                           int reportCode, const QString &reportText, const QString &sql,
                           const QVariantList &filterValues)
{
    db::Database &db = context.AppDatabase;
    const std::int64_t company = context.CurrentCompanyId;
    using Export = ExportResult (*)(db::Database &, std::int64_t, const QString &, const QString &,
                                    const QVariantList &, const RegistryProgress &);
    // Runs one of the exports that share the Export signature, with the company and the filter
    // values. It reports the command as handled whatever the export's outcome.
    const auto working = [&](const char *location, Export run) {
        RunWithProgress(context, messages, QLatin1String(location),
                        [&](const QString &folder, const RegistryProgress &progress) {
                            return run(db, company, folder, sql, filterValues, progress);
                        });
        return true;
    };
    if (reportCode == 517 && reportText == QLatin1String("WTOHoliday"))
        return working("CreateXML_WTOHoliday", CreateXML_WTOHoliday);
    if (reportCode == 517 && reportText == QLatin1String("EA"))
        return working("CreateXML_517", CreateXML_517);
    // The engine context is built only after the two 517 texts are ruled out, since only E4 and
    // the 200 fallback take it. A 517 code with any other text falls through and returns false at
    // the 200 test.
    const pay::EngineContext engine = contracts::EngineContextOf(context);
    // Code 404 runs E4 whatever the text, and E4 gets neither the company nor the filter values.
    if (reportCode == 404) {
        RunWithProgress(context, messages, QStringLiteral("CreateXML_E4"),
                        [&](const QString &folder, const RegistryProgress &progress) {
                            return CreateXML_E4(db, engine, folder, sql, progress);
                        });
        return true;
    }
    if (reportCode != 200 || reportText.isEmpty())
        return false;
    if (reportText == QLatin1String("WSC"))
        return working("CreateXML_WSC", CreateXML_WSC);
    if (reportText == QLatin1String("WTOW"))
        return working("CreateXML_WTOWEEKLY", CreateXML_WTOWEEKLY);
    if (reportText == QLatin1String("WTO"))
        return working("CreateXML_WTO", CreateXML_WTO);
    // Any other non-empty text under code 200 goes to CreateXML_200, which is passed the text
    // itself.
    RunWithProgress(context, messages, QStringLiteral("CreateXML_200"),
                    [&](const QString &folder, const RegistryProgress &progress) {
                        return CreateXML_200(db, engine, folder, sql, reportText, progress);
                    });
    return true;
}

} // namespace registry
