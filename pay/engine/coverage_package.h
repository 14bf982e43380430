#pragma once

#include "pay/engine/pay_state.h"
#include "platform/db/database.h"

#include <QString>
#include <cstdint>

// The employee's coverage package (ΚΠΚ) against the contract type's contribution rates, and the
// deduction codes that make up the main social-security contribution.
namespace pay {

// True when the pay may be computed: no package code (Message asks for one), or the employee
// and employer percentages of the contribution rules that apply to the pay add up exactly to
// those of the package in force in the month of the working date, or the rules have none. False,
// with the reason in Message, for a package that is not in the list or whose rates differ.
// Message is left alone when there is nothing to say.
bool CheckCoverPackage(PayEngine &engine, const QString &CoverPackCode, QString &Message);

// The deduction codes of the main contribution for a month, "#"-separated (QuotedList: each code
// quoted for an SQL list, "'F01','F02'"). Before December 2013 the old set; later the codes of the
// contract type's contribution rules of declaration row ExtraRowAPD (never "F28", nor the
// reduction "F19", which the declarations count as a subsidy), or without a contract type
// the full set (ReducedSet: the reduced set; WithF29F30: the full set and "F29", "F30").
// RowKind 1 gives "F28" whatever the month.
QString IkaContributionCodes(db::Database &database, int CodesMonth, int CodesYear, bool QuotedList,
                             bool ReducedSet, const db::Value &RowKind, int ExtraRowAPD,
                             std::int64_t CodesContractTypeId, bool WithF29F30);

} // namespace pay
