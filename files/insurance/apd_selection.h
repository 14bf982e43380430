#pragma once

#include "files/common/employee_entries.h"
#include "files/insurance/apd_options.h"
#include "platform/db/database.h"

#include <QString>
#include <cstdint>
#include <vector>

// The stored pays a declaration takes: one SELECT built from the window's options, read by the
// count, the covering form and the file.
namespace insurance {

// What the selection reads besides the options: the current company (its insurance number
// brings the other companies that share it) and the ticked employees (none: everyone).
struct ApdScope {
    std::int64_t companyId = 0;
    std::vector<std::int64_t> employeeIds;
};

// The SELECT of the declaration. pScript: the pay rows of the period with their employee,
// company link, contract and the contract type's current ceiling row; otherwise the contracts of
// the employees, for the employee list. pDisk: the file's order (tax number first); otherwise
// the covering form's (month, then names). The values enter through the literal builders, since
// the text is handed to the covering form as it is.
QString FixBrowseSql(db::Database &database, const ApdOptions &options, const ApdScope &scope,
                     bool pScript, bool pDisk);

// A selected pay comes once only when its contract type has exactly one current ceiling row.
// The refusal naming the contract types that have none or several; "" when every type has one.
QString CeilingRowsRefusal(db::Database &database, const ApdOptions &options,
                           const ApdScope &scope);

// One entry of the employee list: the names with the registry number, and the employee.
using ApdEmployeeItem = filetools::EmployeeEntry;

// The employees of the companies of the insurance number, once each, sorted by name; two
// namesakes are told apart by their tax numbers.
std::vector<ApdEmployeeItem> ApdEmployeeItems(db::Database &database, const ApdScope &scope);

// The employees the file will hold: distinct tax numbers among the selected rows that carry a
// contribution of the declaration's codes.
int CountApdEmployees(db::Database &database, const QString &selectionSql,
                      const ToolParameters &params);

// "Δεν υπάρχουν εγγραφές που να ικανοποιούν τα φίλτρα! Παρακαλώ διορθώστε..."
QString NoApdRowsText();

} // namespace insurance
