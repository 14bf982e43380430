#pragma once

#include "pay/engine/pay_preparation.h"
#include "pay/engine/pay_state.h"

#include <QString>
#include <cstdint>

// One pay from its contract to the payable amount, in the order the pay window runs the engine.
namespace pay {

struct ComputePayResult {
    enum class Status {
        Computed,
        NotPrepared,         // the preparation refused the pay (see `prepared`)
        CoverPackageRefused, // the contribution rates differ from the coverage package's
    };
    Status status = Status::Computed;
    PrepareResult prepared;
    QString message; // the coverage-package check's reason
    bool ok() const { return status == Status::Computed; }
};

// A new pay of contract TeacherRelationId for the engine's context and PayState::PayColumn:
// the preparation (the bonus terms through BonusTerms unless the engine has its own), the
// coverage-package check when CheckCoverPack (the installation's SysCheckCoverPackCode), the
// deductions and totals, the proposed loan repayment and the payable amount.
ComputePayResult ComputePay(PayEngine &engine, std::int64_t TeacherRelationId,
                            bool CheckCoverPack = false);

// A prepared or loaded pay computed again after the user's edits (or none): the deductions,
// totals and payable amount. The loan repayment stays as the pay has it.
void RecomputePay(PayEngine &engine);

} // namespace pay
