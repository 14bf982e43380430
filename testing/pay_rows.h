#pragma once

#include "pay/window/pay_store.h"
#include "platform/db/database.h"

#include <cstdint>
#include <vector>

namespace fixtures {

// The rows of a pay as given, with its lines and, on the total, its repayment, inside the
// caller's transaction and checking nothing; the ids of the pay rows. The program stores every pay
// through SaveTeachersPay: this writes test data of shapes no window stores (two pays of a month,
// totals set apart from their lines) for the tests of what reads them.
std::vector<std::int64_t> InsertPayRows(db::Database &database,
                                        const paywindow::SaveRequest &request);

} // namespace fixtures
