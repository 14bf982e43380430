#pragma once

#include "pay/engine/engine_context.h"
#include "platform/db/database.h"

#include <QSet>
#include <QString>
#include <cstdint>
#include <vector>

namespace pay {

struct RunLookups;

// One earnings row of a stored pay, with the code of its rule ("S01" ...; "ErrorCode" when the
// rule is gone).
struct PayInItem {
    std::int64_t RelationsPayIn_Id = 0;
    std::int64_t PayIn_ID = 0;
    double PayInAmnt = 0;
    QString Code;
};

// One deduction row of a stored pay, with the code of its rule ("F01" ...; empty when the rule
// is gone).
struct PayOutItem {
    std::int64_t RelationsPayOut_ID = 0;
    double MasterPayOutAmnt = 0;
    double ClientPayOutAmnt = 0;
    double ClientPayOutExtraAmnt = 0;
    double MasterPayOutPRC = 0;
    double ClientPayOutPRC = 0;
    QString Code;
};

// The earnings and deduction rows of a stored pay, in the order they were written; as many as
// the pay has. With a run's `lookups`, the codes of the rules are read once per run.
std::vector<PayInItem> LoadPayInsOfPay(db::Database &database, std::int64_t PayId,
                                       RunLookups *lookups = nullptr);
std::vector<PayOutItem> LoadPayOutsOfPay(db::Database &database, std::int64_t PayId,
                                         RunLookups *lookups = nullptr);

// Code and description of a rule's earnings item joined by "#"; "ErrorCode#ErrorDescr" when
// there is no such rule or item.
QString PayInCodeText(db::Database &database, std::int64_t RelationsPayInId,
                      RunLookups *lookups = nullptr);
// Description of a rule's deduction item; "Λάθος Περιγραφή Κράτησης" when there is none.
QString DeductionDescription(db::Database &database, std::int64_t RelationsPayOutId,
                             RunLookups *lookups = nullptr);
// Code of a rule's deduction item; "" when there is none.
QString DeductionCode(db::Database &database, std::int64_t RelationsPayOutId,
                      RunLookups *lookups = nullptr);

// The earnings rules (RelationsPayIn ids) a deduction rule is taken from (RelationsPayInOut).
QSet<std::int64_t> PayInsOfDeductionRule(db::Database &database, std::int64_t RelationsPayOutId,
                                         RunLookups *lookups = nullptr);

// The part of a pay's earnings that at least one of its contributions does not take in: the sum
// of the earnings rows that are not linked (RelationsPayInOut) to every contribution of the pay
// whose code is in Codes ("#"-separated; empty for every contribution). Withheld tax "F06", the
// levy "F21", "ΕΛΙΓΕ" "F10" and "F18" never count as contributions here.
double InsurableAmount(db::Database &database, const std::vector<PayInItem> &PayIns,
                       const std::vector<PayOutItem> &PayOuts, const QString &Codes,
                       RunLookups *lookups = nullptr);

// Employer and employee (with the extra amount) totals of a stored pay's deductions whose code
// is one of Codes ("#"-separated, whole codes). Rows whose three amounts are all 0 and rows
// without a code count nothing.
void DeductionTotalsByCodes(db::Database &database, std::int64_t PayId, const QString &Codes,
                            double &EmployerTotal, double &EmployeeTotal,
                            RunLookups *lookups = nullptr);
// Employer plus employee total of DeductionTotalsByCodes.
double ContributionTotalByCodes(db::Database &database, std::int64_t PayId, const QString &Codes,
                                RunLookups *lookups = nullptr);
// The same two of a pay's deduction rows already read.
void DeductionTotalsByCodes(const std::vector<PayOutItem> &PayOuts, const QString &Codes,
                            double &EmployerTotal, double &EmployeeTotal);
double ContributionTotalByCodes(const std::vector<PayOutItem> &PayOuts, const QString &Codes);

// True when the contract type has a deduction rule with one of Codes that applies to the pay:
// at once for "F06" and "F21", otherwise when the pay stores a non-zero amount for it. False for
// a type, codes or pay of 0 / empty.
bool HasDeductionAmounts(db::Database &database, std::int64_t RelationsId, const QString &Codes,
                         std::int64_t PayId, RunLookups *lookups = nullptr);

// Appends to a statement over TeachersPay joined to Companies the condition that the pay is
// this employer's: of the current company, or of any company that shares its tax number.
void AddSameEmployerCondition(const EngineContext &context, QString &sql, db::Params &params);

} // namespace pay
