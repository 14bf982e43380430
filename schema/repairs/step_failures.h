#pragma once

#include "platform/db/error.h"
#include "schema/repairs/repair_reporter.h"

#include <QString>

namespace schema::repairs_detail {

// The failures of one run of a repair: each is shown in the application error box with the
// routine's place and the number of the failed step, and the run is marked failed. Another
// workstation's hold is no failure of the step: it goes on as itself, to be told as busy where
// the repair was asked for.
class StepFailures {
public:
    StepFailures(RepairReporter &reporter, const char *procedure)
        : reporter_(reporter), procedure_(QString::fromLatin1(procedure))
    {
    }

    // Called inside the handler of `error`.
    void Report(const db::Error &error, int line);
    bool any() const { return failed_; }

private:
    RepairReporter &reporter_;
    QString procedure_;
    bool failed_ = false;
};

} // namespace schema::repairs_detail
