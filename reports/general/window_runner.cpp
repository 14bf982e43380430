/*
 * Adapts the general report provider to the report window's ReportRunner interface. The runner
 * from MakeGeneralRunner owns a message-notice sink and a cls_RptTeachersGeneral. It hands that
 * provider the database, folders, company and user from the services, and forwards each Main and
 * RptTerminate call to it.
 */
#include "reports/general/window_runner.h"

#include "pay/inputs/engine_context_fill.h"
#include "reports/general/message_notices.h"
#include "reports/general/provider_engine.h"
#include "reports/general/rpt_teachers_general.h"
#include "shell/context/install_folders.h"
#include "shell/context/working_context.h"

#include <QLabel>
#include <QPointer>
#include <QVariantList>

namespace reports {
namespace {

class GeneralRunner : public ReportRunner {
public:
    // The engine-factory and working-context callbacks capture services.host and services.context
    // by reference, so both must outlive the runner. The window is held as a QPointer, so the wait
    // callback does nothing once that window is gone.
    explicit GeneralRunner(const ProviderServices &services)
        : notices_(services.messages),
          provider_(ProviderContext{
              services.context.AppDatabase, notices_, shell::InstallDataDir(),
              services.context.DbFolder, services.context.CurrentCompanyId,
              services.context.CurrentUserId,
              [&host = services.host] { return MakeProviderEngine(host); },
              [window = QPointer<QWidget>(services.window)](bool visible) {
                  if (!window)
                      return;
                  if (auto *wait = window->findChild<QLabel *>(QStringLiteral("lb900Wait")))
                      wait->setVisible(visible);
              },
              [&context = services.context] { return pay::WorkingEngineContext(context); }})
    {
    }

    void Main(const ReportCall &call) override
    {
        // The filters are copied element by element into a QVariantList for the provider.
        provider_.Main(call.scriptCode, call.scriptTitle, call.sql, call.order, call.action,
                       call.rptResId, call.rpt,
                       QVariantList(call.filters.begin(), call.filters.end()));
    }
    void RptTerminate() override { provider_.RptTerminate(); }

private:
    // Declared before provider_ so it is constructed first, because provider_ takes it in its
    // context at construction.
    MessageNotices notices_;
    cls_RptTeachersGeneral provider_;
};

} // namespace

std::unique_ptr<ReportRunner> MakeGeneralRunner(const ProviderServices &services)
{
    return std::make_unique<GeneralRunner>(services);
}

} // namespace reports
