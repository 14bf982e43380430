#pragma once

#include "pay/engine/pay_state.h"

#include <QString>

// The income tax withheld from one pay (deduction "F06"), and the person's other pays of the
// month that the tax and the solidarity levy take into account.
namespace pay {

// The taxable amount of the person's other pays of the month, annualised, and what was withheld
// from them.
struct OtherPays {
    double amount = 0;
    double withheld = 0;
};

enum class WithheldKind { IncomeTax, SolidarityLevy };

// The employee amounts of a stored pay's "F06" (income tax) or "F21" (levy) lines.
double WithheldOfPay(db::Database &database, std::int64_t PayId, WithheldKind Kind);

// The totals (department 0) of the person's other pays of PayCalcMonth of Year at the companies
// that share the current company's tax number, leaving out the pay being computed (PayStoredId)
// and the contract's own stored pay of the month and term, and for a month or a bonus the pay
// terms that do not add to it. The person is found by the tax number of PayMasterId (by the
// employee row itself when it has none); a company without a tax number shares it with none.
// `withheld` sums the "F06" or "F21" lines of those pays. The amount is annualised by 12 for a
// contract of 12 pays a year, else by 14.
OtherPays OtherPaysOfMonth(PayEngine &engine, int Year, int PayTermId, WithheldKind Kind);

// The message shown when the scale of the year needs the employee's age.
QString MissingBirthDateText();

// The income tax of one pay (Annualise: Amount is the pay's taxable amount, annualised before and
// turned back after the computation, other pays of the month counted where the installation asks
// for it) or of a year (Amount is the year's taxable amount and the result the year's tax).
// FMYPrc is the flat rate in percent of the contracts and terms taxed at a flat rate; the scale of
// TaxYear applies to the main employment. Reads PayState and the database, writes neither; the
// missing-birth-date notice goes to the engine's notices.
double IncomeTaxForYear(PayEngine &engine, int Children, bool ChildrenChecked, double Amount,
                        int TaxYear, bool HaveFMYDiscount, bool BasicRelation, double FMYPrc,
                        int PayTermId, bool FMYBaseOnPrc, bool Annualise);

} // namespace pay
