#pragma once

#include "reports/window/report_dispatch.h"

#include <memory>

// The document, declaration and e-mail providers as the report window and the print-choice
// dialogs run them. The window's statement chooses the rows and their order; each provider reads
// those rows again through its own columns.
namespace app {

// The general provider, or the document provider for the documents, the receipts and the
// annual-leave list.
std::unique_ptr<reports::ReportRunner>
MakeGeneralOrDocumentRunner(const reports::ProviderServices &services);
// The insurance declaration on paper (720).
std::unique_ptr<reports::ReportRunner>
MakePaperDeclarationRunner(const reports::ProviderServices &services);
// The covering form of a declaration submitted as a file (721), from the declaration tool's
// statement and hand-over slots.
std::unique_ptr<reports::ReportRunner>
MakeDeclarationFileFormRunner(const reports::ProviderServices &services);
// The payslip e-mail run, through the e-mail panel the report window hosts.
std::unique_ptr<reports::ReportRunner> MakeEmailRunner(const reports::ProviderServices &services);
// Hosts the e-mail panel in the report window.
void HostEmailPanel(QWidget *window, shell::WorkingContext &context,
                    shell::MessageService &messages, std::function<QString()> reportTitle,
                    std::function<void(const QString &)> runReport);

} // namespace app
