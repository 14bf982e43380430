/*
 * Rethrows a busy error unchanged; any other error marks the run failed and is shown in the
 * application error box with the routine and step.
 */
#include "schema/repairs/step_failures.h"

#include "common/error_box_text.h"

namespace schema::repairs_detail {

void StepFailures::Report(const db::Error &error, int line)
{
    if (error.kind() == db::Error::Kind::Busy)
        throw;
    failed_ = true;
    const MessageBoxText box =
        ApplicationErrorBoxText(error.message(), QStringLiteral("Utility"), procedure_, line);
    reporter_.Message(RepairReporter::Icon::Warning, box.title, box.text);
}

} // namespace schema::repairs_detail
