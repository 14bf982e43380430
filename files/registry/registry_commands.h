#pragma once

#include "files/registry/registry_xml.h"

#include <QString>
#include <QVariantList>

namespace shell {
class MessageService;
class WorkingContext;
} // namespace shell

// The labour-registry exports as the report window's file command runs them: progress that can
// be stopped, then the outcome shown to the clerk.
namespace registry {

// Runs the export of `reportText` over the rows of `sql` when the report code and text name one:
// on the contract listing (200) "WSC", "WTOW", "WTO" or any other text ("E3", "E7") for the
// announcements; on the pay book (517) "WTOHoliday". False when they name none, nothing done.
// `filterValues` are the report window's eleven filter slots.
bool RunRegistryFileExport(shell::WorkingContext &context, shell::MessageService &messages,
                           int reportCode, const QString &reportText, const QString &sql,
                           const QVariantList &filterValues = {});

// Shows how a run ended: the success box, the no-rows box, the check-results window (headings
// by `checks.formName`) or the error.
void ShowExportResult(shell::WorkingContext &context, shell::MessageService &messages,
                      const ExportResult &result);

} // namespace registry
