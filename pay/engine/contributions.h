#pragma once

#include "pay/engine/pay_state.h"
#include "platform/db/database.h"

#include <QString>
#include <cstdint>
#include <vector>

// The insurance contributions of one deduction rule: whether the rule applies to the pay, its
// contribution amounts on the earnings linked to it, and its deduction line.
namespace pay {

// A deduction rule of a contract type: a RelationsPayOut row with its SystemPayOut item.
struct DeductionRule {
    std::int64_t id = 0; // RelationsPayOut.ID
    QString Code;        // "F01" ...
    QString Description; // SystemPayOut.Description
    int OrderNo = 0;
    double MasterPRC = 0; // employer's percentage
    double ClientPRC = 0; // employee's percentage
    double ClientAmnt = 0;
    double FictitiousSalaryAmount = 0;
    bool maxAmntIKA = false; // the insurance ceiling applies to the item
    bool Expired = false;
};

// The deduction rules of a contract type, in OrderNo order.
std::vector<DeductionRule> ReadDeductionRules(db::Database &database, std::int64_t ContractTypeId);
// The same, read once per run when the engine works for a run.
std::vector<DeductionRule> DeductionRulesOfType(PayEngine &engine, std::int64_t ContractTypeId);

// The rule is linked to the pay term and valid at the working date; "F19" only for a contract
// with HasMinusIKA.
bool IsDeductionValidForTerm(PayEngine &engine, std::int64_t RelationsPayOutId, int PayTermId,
                             const QString &Code);

inline const QString kDailyCeilingTitle = QStringLiteral("Κρατήσεις ΙΚΑ");

// The ceiling notice for the insurance days, the limit they give and the earnings it caps.
QString DailyCeilingText(double IkaDays, double Limit, double Base);

// Sets ImputedDailyWage by the year of the working date.
void SetImputedDailyWage(PayEngine &engine);

// Employer and employee contributions of Rule on Base: the insurance ceiling, a fixed base or
// fictitious salary, and the imputed-wage floor, then the percentages. Base becomes the base
// used; the amounts are written only where a contribution is computed (nothing at all for terms
// 16, 17, 20, 21 and 24). For "ΕΛΙΓΕ" ExtraAmnt becomes ClientAmnt percent of the employee
// amount. Sets PayConstAmnt and the imputed-base note of the pay's indicators; the daily-ceiling
// notice goes to the engine's notices outside a batch run.
void ComputeInsuranceBase(PayEngine &engine, int PayTermId, const DeductionRule &Rule, double &Base,
                          double &EmployerAmnt, double &EmployeeAmnt, double &ExtraAmnt);

// Writes line LineIndex of Table from the rule and its amounts (the extra column holds ExtraAmnt
// for "ΕΛΙΓΕ", the rule's ClientAmnt for every other rule). A line beyond the table raises
// AppError 9.
void StoreDeductionLine(std::array<DeductionLine, kDeductionLines> &Table,
                        const DeductionRule &Rule, double EmployerAmnt, double EmployeeAmnt,
                        int LineIndex, double ExtraAmnt);

} // namespace pay
