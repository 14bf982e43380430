#pragma once

#include "files/insurance/fund_file_510.h"

#include <functional>

namespace shell {
class MessageService;
class WorkingContext;
} // namespace shell
namespace reports {
struct FundFileCall;
}

namespace insurance {

// The report window's writer of the fund files; without a finder, the general provider's.
std::function<bool(shell::WorkingContext &, shell::MessageService &, reports::FundFileCall &)>
MakeFundFileWriter(Fund510Finder finder = {}, files::Clock clock = files::SystemClock());

} // namespace insurance
