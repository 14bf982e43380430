#pragma once

#include "pay/engine/pay_state.h"

#include <cstdint>
#include <optional>

// A stored pay brought back into the pay state as it was saved: its earnings, deduction and
// absence rows, the contract, the contract type's ceilings at the working date and the employee,
// with the pay window's indicators. Nothing is computed and nothing is written.
namespace pay {

struct LoadResult {
    enum class Status {
        Loaded,
        NoArguments,       // no contract or no pay given
        NoContract,        // the contract row is gone
        DuplicateCeilings, // two ceiling rows valid at the working date (the engine told the user)
        NoCeilings,        // the contract type has no ceiling row at all
        NoPay,             // no such pay of the contract
    };
    Status status = Status::Loaded;
    bool ok() const { return status == Status::Loaded; }
};

// Loads pay PayId of contract TeacherRelationId into the column PayState::PayColumn, the
// department PayDepartmentId. Every return but Loaded leaves the state reset (with only
// PayRelationId set once the contract is known) and the indicators as they were. A required
// column without a value raises AppError 94; more earnings rows than the pay window holds (21)
// or deduction rows than the table holds (50) raise AppError 9.
LoadResult LoadStoredPay(PayEngine &engine, std::optional<std::int64_t> TeacherRelationId,
                         std::optional<std::int64_t> PayId);

} // namespace pay
