#pragma once

#include "platform/db/database.h"

#include <QString>
#include <vector>

// Every stored pay whose lines do not add up to its stored totals, one text per mismatch (empty
// when all agree): the earnings rows to the gross; the deduction rows but tax, levy and ΕΛΙΓΕ to
// the employee's contributions; contributions plus the tax and levy rows to the total deductions;
// the net and the payable from them; the repayment not above the net; and the repayment rows to
// the repayment (only a total column carries them, a department column none).
std::vector<QString> StoredPayMismatches(db::Database &database);

// Every stored total of a contract with two or more department pays in its period whose gross or
// repayment differ from the sum of its departments'.
std::vector<QString> DepartmentTotalMismatches(db::Database &database);
