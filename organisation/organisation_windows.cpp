/*
 * Registers the organisation's windows by name with the shell's window registry, each as a child
 * window built from the request's context, message service and main window. A template helper
 * covers every window with the common three-argument constructor. The stations window is
 * registered separately because its constructor also takes a printer list.
 */
#include "organisation/organisation_windows.h"

#include "organisation/companies_window.h"
#include "organisation/labels_window.h"
#include "organisation/pay_terms_window.h"
#include "organisation/schools_window.h"
#include "organisation/stations.h"
#include "organisation/stations_window.h"
#include "organisation/users_window.h"
#include "organisation/work_types_window.h"
#include "shell/window_registry.h"

namespace organisation {

namespace {

template <typename Window> void Register(shell::WindowRegistry &registry, const QString &name)
{
    registry.Register(name, shell::WindowMode::Child, [](const shell::WindowRequest &request) {
        return new Window(request.context, request.messages, request.mainWindow);
    });
}

} // namespace

void RegisterOrganisationWindows(shell::WindowRegistry &registry)
{
    Register<frmTypes>(registry, QStringLiteral("frmTypes"));
    Register<frmCompanies>(registry, QStringLiteral("frmCompanies"));
    Register<frmSchools>(registry, QStringLiteral("frmSchools"));
    Register<frmLabels>(registry, QStringLiteral("frmLabels"));
    Register<frmPayTerms>(registry, QStringLiteral("frmPayTerms"));
    Register<frmUsers>(registry, QStringLiteral("frmUsers"));
    registry.Register(QStringLiteral("frmStations"), shell::WindowMode::Child,
                      [](const shell::WindowRequest &request) {
                          // A function-local static: it is built when the first stations window is
                          // opened, and every stations window after that shares it.
                          static const SystemPrinters printers;
                          return new frmStations(request.context, request.messages,
                                                 request.mainWindow, printers);
                      });
}

} // namespace organisation
