/*
 * Connects the report window's fund-file call to cls_FileExport510. MakeFundFileWriter captures an
 * optional finder and a clock. Each invocation wraps the message service in notice adapters,
 * builds a fresh writer and returns its Main result.
 */
#include "files/insurance/fund_file_dispatch.h"

#include "files/common/message_notices.h"
#include "reports/general/message_notices.h"
#include "reports/window/report_dispatch.h"
#include "shell/context/working_context.h"

namespace insurance {

std::function<bool(shell::WorkingContext &, shell::MessageService &, reports::FundFileCall &)>
MakeFundFileWriter(Fund510Finder finder, files::Clock clock)
{
    return [finder = std::move(finder), clock = std::move(clock)](shell::WorkingContext &context,
                                                                  shell::MessageService &messages,
                                                                  reports::FundFileCall &call) {
        filetools::MessageNotices notices(messages);
        reports::MessageNotices providerNotices(messages);
        // An empty finder falls back to GeneralProviderFinder, which holds providerNotices by
        // reference. The notices and the writer live only for this call.
        cls_FileExport510 writer(notices, context.AppTitle,
                                 finder ? finder : GeneralProviderFinder(context, providerNotices),
                                 clock);
        return writer.Main(call.rows, call.company, call.folder, call.fileName, call.fundCode,
                           call.year, call.month, call.copyAmnts);
    };
}

} // namespace insurance
