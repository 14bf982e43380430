#pragma once

#include "pay/engine/pay_terms.h"

#include <QDate>
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

namespace db {
class Database;
class Recordset;
} // namespace db

namespace insurance {

inline constexpr int kRetroPayTerm = pay::terms::kBackContributions;

// One stored pay of April 2002 to September 2003 as the retroactive contributions read it.
struct RetroRow {
    double clientIkaPrc = 0; // the employee's ΙΚΑ percentage of the contract type
    double masterIkaPrc = 0; // the total ΙΚΑ percentage (employer and employee)
    double typeCeiling = 0;  // the contract type's insurable ceiling; 0 or less: none
    double contractCeiling = 0;
    int payYear = 0;
    int payTermId = 0;
    double storedEmployer = 0; // PayMasterIKAAmnt
    double storedEmployee = 0; // PayClientIKAAmnt
    double totalBase = 0;      // PayTotalBaseAmnt
};

RetroRow RetroRowOf(const db::Recordset &rows);

// The two sums of one employee in one company.
struct RetroTotals {
    double employee = 0;
    double employer = 0;
};

// Adds the row's difference between the raised rates and the stored contributions; a
// difference above the expected one (plus a tenth) adds the expected one only.
void AccumulateRetroRow(const RetroRow &row, RetroTotals &totals);

// The companies of the current company's ΙΚΑ registration number; none when it has none.
std::vector<std::int64_t> EmployerCompanyIds(db::Database &database, std::int64_t companyId);

// The pays of the period, grouped by employee and company in the order the run walks them.
QString RetroRowsSql(const std::vector<std::int64_t> &companies);

// Writes the group's row of pay term 32 in the working month on the employee's latest contract
// in the company; returns the new PayId.
std::int64_t InsertRetroPay(db::Database &database, std::int64_t masterId, std::int64_t companyId,
                            const QDate &workDate, const RetroTotals &totals);

struct RetroRunInput {
    std::int64_t companyId = 0;
    QDate workDate;
    // Told the rows done and their number; false stops the run.
    std::function<bool(int done, int total)> progress;
};

struct RetroRunResult {
    enum class Kind { Done, NoCompanies, Stopped } kind = Kind::Done;
    int rowsWritten = 0;
};

// The whole run in one transaction: the earlier rows of the tool (term 32 of 2003) go, a row per
// group with a positive sum comes, the companies are marked done. A stop or a failure (thrown
// db::Error / AppError) leaves the database as it was.
RetroRunResult RunRetroContributions(db::Database &database, const RetroRunInput &input);

} // namespace insurance
