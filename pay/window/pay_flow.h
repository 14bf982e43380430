#pragma once

#include "pay/engine/compute_pay.h"
#include "pay/window/pay_store.h"

#include <QString>
#include <cstdint>

namespace shell {
class MessageService;
}

// The steps of one pay column that the window and the batch run share, without widgets.
namespace paywindow {

// The department column a pay is computed for.
struct Column {
    int index = 0;             // 0 the total, n the n-th department
    std::int64_t schoolId = 0; // Schools.ID, 0 for the total
    int departmentCount = 0;   // departments of the contract (0 none)
};

// Sets the column into the state (the engine reads it while it prepares and computes).
void ChooseColumn(pay::PayState &state, const Column &column);

// A new pay of one column: prepared, checked, computed (ComputePay).
pay::ComputePayResult ComputeColumnPay(pay::PayEngine &engine, std::int64_t contractId,
                                       const Column &column, bool checkCoverPackage);

// The total column of a contract with departments from the department columns just computed
// (the lines added line by line), the other columns' stored hours, repayments and largest
// insured days, then its deductions and payable.
void BuildTotalColumn(pay::PayEngine &engine, std::int64_t contractId, const PayPeriod &period);
// A total whose departments' repayments exceed its net repays its net.
void CapTotalRepayment(pay::PayEngine &engine);
// The repayment offered again after an edit moved the net, and the payable from it: the total
// of a contract with several departments repays what its departments repay, any other pay the
// employee's balance with what the period's pays of its contract repay (see
// RepaymentAdjustment); each at most its net.
void ProposeRepayment(pay::PayEngine &engine);
// The total of a contract with several departments built again from the department pays stored
// in the period, with the sent marks they carry, ready to store. Throws when one is missing.
PayRecord StoredDepartmentsTotal(db::Database &database, const pay::EngineContext &context,
                                 std::int64_t contractId);

// The engine's notices as information boxes titled with the window's caption.
class MessagePayNotices : public pay::PayNotices {
public:
    MessagePayNotices(shell::MessageService &messages, QString caption)
        : messages_(messages), caption_(std::move(caption))
    {
    }
    void Notice(const QString &title, const QString &text) override;

private:
    shell::MessageService &messages_;
    QString caption_;
};

} // namespace paywindow
