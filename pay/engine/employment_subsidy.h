#pragma once

#include "platform/db/database.h"

#include <cstdint>

// The employer's subsidy of a stored pay under a public employment-support programme: a
// percentage of the pay's contributions (employer's, employee's or both) or of its earnings,
// within the programme's period and the ceiling the contract sets on subsidised earnings.
namespace pay {

// The pay and contract columns the subsidy reads.
struct SupportPay {
    db::Value SupportFromDate;
    db::Value SupportToDate;
    db::Value SupportProgramType;  // empty passes the programme-type test
    db::Value SupportOAEDCategory; // 0 none, 1 employer, 2 employee, 3 both
    bool SupportIsForBaseAmnt = false;
    bool HasMaxLimit = false;
    db::Value MaxLimit;
    std::int64_t RelationId = 0; // the contract type
    int PayTermId = 0;
    int payYear = 0;
    int payMonth = 0;
    double payIkaDays = 0;
    double PayObligationIKADays = 0;
    std::int64_t PayMasterId = 0;
};

// The columns of the current row of a recordset of a TeachersPay row joined with its contract.
SupportPay SupportPayOf(const db::Recordset &PayRst);

// The subsidy of the pay, rounded to cents; 0 when there is none. SupportBaseAmnt: the pay's
// insurable earnings as the caller counts them; EmployerAmnt, EmployeeAmnt: the contributions
// the caller's document covers. SupportPrc (the contract's percentage) becomes 0 when the
// programme is not in force on the last day of the pay's month or, with OnlyProgramTypeOne, is
// of another type. A pay of part of a period is subsidised on its share of the earnings
// ceiling, when the contract has one.
double ComputeSupportAmount(db::Database &database, const SupportPay &Pay, double SupportBaseAmnt,
                            double EmployerAmnt, double EmployeeAmnt, double &SupportPrc,
                            bool OnlyProgramTypeOne);
double ComputeSupportAmount(db::Database &database, const db::Recordset &PayRst,
                            double SupportBaseAmnt, double EmployerAmnt, double EmployeeAmnt,
                            double &SupportPrc, bool OnlyProgramTypeOne);

} // namespace pay
