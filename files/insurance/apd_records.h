#pragma once

#include "files/insurance/apd_options.h"
#include "platform/db/database.h"

namespace pay {
struct RunLookups;
}

#include <QDate>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

// The records of the declaration file CSL01: the employer with the file's totals (record 1),
// the insured employee (record 2) and one insurance period (record 3), with the rules that say
// which stored pays are declared and how a period is typed. The paper forms keep their own rules.
// Each builder reads the current row of the declaration's selection. A field that cannot be
// written as the format asks throws files::FieldRefused, naming the employee and the field.
// A run gives its `lookups` to every builder, so that the codes of the rules are read once.
namespace insurance {

inline constexpr int kRecord1Length = 414;
inline constexpr int kRecord2Length = 178;
inline constexpr int kRecord3Length = 139;

// The deduction codes whose amounts make up the row's contribution.
QString ApdRowCodes(db::Database &database, const db::Recordset &row, const ToolParameters &params);
// True when the row takes part in the declaration: it carries a contribution of its codes and
// is of a declared term (not 16, 17, 20, 21, 24, 37, nor board fees before 2017).
bool ApdPayRowRule(db::Database &database, const db::Recordset &row, const ToolParameters &params,
                   pay::RunLookups *lookups = nullptr);

// The totals of record 1, gathered over every declared row of the selection.
struct ApdTotals {
    double days = 0;
    double earnings = 0;
    double contributions = 0;
    int rows = 0; // of the selection, whether a line or not
};
ApdTotals GatherApdTotals(db::Database &database, db::Recordset &rows, const ToolParameters &params,
                          pay::RunLookups *lookups = nullptr);

// A record that cannot be built: the message the clerk gets, and whether it is a stop.
struct ApdStop {
    QString text;
    bool critical = false;
};

// Record 1 of the current company; none with `refusal` set (M1, M2, no company row).
std::optional<QString> BuildRecord1(db::Database &database, std::int64_t companyId,
                                    const ToolParameters &params, const ApdTotals &totals,
                                    const QDate &today, ApdStop &refusal);

// Record 2 of the row's employee. `nameCase` is set (and no line given) when a name holds other
// than letters and blanks; none with `refusal` set for M3 and M4.
std::optional<QString> BuildRecord2(const db::Recordset &row, bool &nameCase, ApdStop &refusal);

// True when the row's employee has no AMKA (none, or zeros only), as record 2 would write it.
bool AmkaMissing(const db::Recordset &row);

// One insurance period, as the rules leave it (for tests of the rules and for record 3).
struct ApdPeriod {
    QString month; // 2 digits
    QString year;  // 4 digits
    QString from;  // DDMMYYYY or 8 blanks
    QString to;    // DDMMYYYY or 8 blanks
    QString type;  // ApdEarningsType, 3 digits once finished
    QString days;  // 3 digits
    QString fullTime;
    QString specialInsurance;
};

// Record 3 of the row's line `extraRow` (0 the pay's own line, 1 to 5 an extra line).
struct ApdLine3 {
    QString line; // 139 characters
    ApdPeriod period;
    QString activity;    // as written, zero-filled
    QString speciality;  // as written, zero-filled
    QString coverChosen; // the package as chosen, before its zero fill and any remap
    double subsidy = 0;
};
std::optional<ApdLine3> FillRow3(db::Database &database, const db::Recordset &row,
                                 const ToolParameters &params, int extraRow, ApdStop &refusal,
                                 pay::RunLookups *lookups = nullptr);

// The extra-line numbers of the row's contract type, ascending; a number outside 1 to 5 throws
// files::FieldRefused.
std::vector<int> ExtraLineNumbers(db::Database &database, const db::Recordset &row,
                                  pay::RunLookups *lookups = nullptr);

// "Επώνυμο Όνομα" of the row's employee, for the messages.
QString EmployeeOf(const db::Recordset &row);

} // namespace insurance
