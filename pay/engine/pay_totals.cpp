/*
 * Turns the filled deduction lines of the engine's PayState into the pay's totals: employee
 * deductions and taxable amount, withheld tax and levy, net, a loan repayment proposal, the
 * payable amount and a year-end tax difference. Each routine reads the current pay term from the
 * engine's context and works on the shared state. SumEmployeeDeductions must run first, because
 * the tax and levy routines read the PayCleanAmnt it leaves. Term 32 keeps the taxable amount it
 * is given and lets the clean, net and payable amounts fall below zero.
 */
#include "pay/engine/pay_totals.h"
#include "pay/engine/engine_values.h"

#include "common/money.h"
#include "pay/engine/income_tax.h"
#include "pay/engine/pay_terms.h"
#include "pay/engine/solidarity_levy.h"
#include "pay/engine/year_tax_base.h"

#include <algorithm>

namespace pay {

using namespace pay::terms;

namespace {

constexpr int kRetroactiveTerm = kBackContributions;

int Term(const PayEngine &engine)
{
    return engine.context.CurrentPayTermId;
}

// Terms that repay no loan.
bool RepaysNoLoan(int term)
{
    // For these terms LoanBalance proposes no repayment at all.
    return IsOneOf(term, {kTaxSettlement, kExtraEarnings, kBackPayWithDeductions,
                          kBackPayWithoutDeductions, kSeverancePay, kBonusWithDeductions,
                          kBonusWithoutDeductions});
}

// Sums loan-in minus loan-out over every loan of the lowest-id link between the employee and the
// current company; with no link the balance is 0. Example: loans of 1000/400 and 500/0 give 1100.
double OutstandingLoans(PayEngine &engine)
{
    db::Recordset link = engine.db.Query(
        QStringLiteral("SELECT TeachersCompaniesId FROM TeachersCompanies "
                       "WHERE TeachersCompaniesMasterId = ? AND TeachersCompaniesCompanyId = ? "
                       "ORDER BY TeachersCompaniesId LIMIT 1"),
        {Id(engine.state.PayMasterId), Id(engine.context.CurrentCompanyId)});
    if (link.Eof())
        return 0;
    db::Recordset loans =
        engine.db.Query(QStringLiteral("SELECT LoanInAmnt, LoanOutAmnt FROM TeachersLoans "
                                       "WHERE LoanTeachersCompaniesId = ? ORDER BY LoanId"),
                        {link.Field(0)});
    double balance = 0;
    for (; !loans.Eof(); loans.MoveNext())
        balance = ComputeDouble(
            balance, kPlus,
            ComputeDouble(ToDouble(loans.Field(0)), kMinus, ToDouble(loans.Field(1))));
    return balance;
}

} // namespace

void SumEmployeeDeductions(PayEngine &engine)
{
    PayState &state = engine.state;
    const int term = Term(engine);
    state.PayOutAmnt = 0;
    // Clamped to the table size; a last row of -1 runs no iteration.
    const int last = std::min(state.PayDeductionLastRow, kDeductionLines - 1);
    for (int row = 0; row <= last; ++row) {
        const DeductionLine &line = state.DeductionLineTable[std::size_t(row)];
        // A line whose description is kElige adds neither its employee amount nor its extra
        // amount.
        if (line.Description == kElige)
            continue;
        state.PayOutAmnt = ComputeDouble(state.PayOutAmnt, kPlus, line.EmployeeAmnt);
        state.PayOutAmnt = ComputeDouble(state.PayOutAmnt, kPlus, line.ExtraAmnt);
    }
    if (term != kRetroactiveTerm) {
        // Example: a base of 1000 and deductions of 150 give a taxable amount of 850.
        state.PayCleanAmnt = ComputeDouble(state.PayTotalBaseAmnt, kMinus, state.PayOutAmnt);
    } else {
        // The amount this routine left last time stands for the kept amount; any other value
        // was set since and is the new one.
        if (!state.PayCleanBaseKept || state.PayCleanAmnt != state.PayCleanResultAmnt)
            state.PayCleanBaseAmnt = state.PayCleanAmnt;
        state.PayCleanBaseKept = true;
        // Example: a kept 800 with PayMinusCleanAmnt 50 leaves 750, which is recorded as the
        // result. A later call that still sees 750 starts again from 800, so the 50 is taken off
        // only once.
        state.PayCleanAmnt = state.PayCleanBaseAmnt;
    }
    if (state.PayMinusCleanAmnt > 0)
        state.PayCleanAmnt = ComputeDouble(state.PayCleanAmnt, kMinus, state.PayMinusCleanAmnt);
    if (state.PayCleanAmnt < 0 && term != kRetroactiveTerm)
        state.PayCleanAmnt = 0;
    if (term == kRetroactiveTerm)
        state.PayCleanResultAmnt = state.PayCleanAmnt;
}

double ComputeWithheldTax(PayEngine &engine)
{
    const PayState &state = engine.state;
    if (Term(engine) == kTaxSettlement)
        return state.PayFMYAmnt;
    // The year comes from the working date.
    return IncomeTaxForYear(engine, state.PayChildren, state.PayChildrenChecked, state.PayCleanAmnt,
                            engine.context.WorkDate.year(), state.PayHaveFMYDiscount,
                            state.PayBasicRelation, state.PayFMYPrc, Term(engine),
                            state.PayFMYBaseOnPrc, true);
}

double ComputeSolidarityLevy(PayEngine &engine)
{
    return SolidarityLevyForYear(engine, engine.state.PayCleanAmnt, Term(engine));
}

double NetAmount(const PayEngine &engine)
{
    const PayState &state = engine.state;
    // Example: a base of 1000 less 150 deductions, 80 tax and 20 levy gives 750.
    double deductions = ComputeDouble(state.PayOutAmnt, kPlus, state.PayFMYAmnt);
    deductions = ComputeDouble(deductions, kPlus, state.PayEEAAmnt);
    const double net = ComputeDouble(state.PayTotalBaseAmnt, kMinus, deductions);
    if (net < 0 && Term(engine) != kRetroactiveTerm)
        return 0;
    return net;
}

double LoanBalance(PayEngine &engine, double adjustment)
{
    const int term = Term(engine);
    // The outstanding balance plus the adjustment is floored at 0. A term that repays no loan
    // skips the loan query and proposes 0.
    const double balance =
        RepaysNoLoan(term)
            ? 0
            : std::max(0.0, ComputeDouble(OutstandingLoans(engine), kPlus, adjustment));
    // A proposal never exceeds the net and never adds to the loans.
    return std::max(0.0, std::min(balance, engine.state.PayTotalAmnt));
}

double PayableAmount(const PayEngine &engine)
{
    const PayState &state = engine.state;
    double amount = ComputeDouble(state.PayTotalAmnt, kMinus, state.PayLoanAmnt);
    amount = ComputeDouble(amount, kMinus, state.PayMinusIKA);
    if (amount < 0 && Term(engine) != kRetroactiveTerm)
        amount = 0;
    // The client support is added after the floor at 0, so it is paid even when the loan and
    // PayMinusIKA exceed the total.
    return ComputeDouble(amount, kPlus, state.PayClientSupportAmnt);
}

std::optional<double> YearEndTaxDifference(PayEngine &engine, const QString &Code)
{
    // F06 compares income tax and F21 the solidarity levy. Any other code has no difference.
    const bool tax = Code == QLatin1String("F06");
    if (!tax && Code != QLatin1String("F21"))
        return std::nullopt;
    const PayState &state = engine.state;
    const int year = engine.context.WorkDate.year();
    double yearBase = 0;
    double withheldTax = 0;
    double withheldLevy = 0;
    YearTaxBase(engine, year, yearBase, withheldTax, withheldLevy);

    const double due =
        tax ? IncomeTaxForYear(engine, state.PayChildren, state.PayChildrenChecked, yearBase, year,
                               state.PayHaveFMYDiscount, state.PayBasicRelation, state.PayFMYPrc,
                               Term(engine), state.PayFMYBaseOnPrc, false)
            : SolidarityLevyForYear(engine, yearBase, Term(engine));
    const double withheld = tax ? withheldTax : withheldLevy;
    // Equal amounts give no value. Otherwise the result is due minus withheld. For example, 1200
    // due and 1000 withheld give 200.
    if (due == withheld)
        return std::nullopt;
    return ComputeDouble(due, kMinus, withheld);
}

} // namespace pay
