#pragma once

#include "reports/window/report_dispatch.h"

#include <memory>

namespace reports {

// The general provider as the report window runs it, over the program's report host.
std::unique_ptr<ReportRunner> MakeGeneralRunner(const ProviderServices &services);

} // namespace reports
