/*
 * Computes one pay's solidarity levy in three steps: it annualises the taxable amount, passes the
 * annual figure to SolidarityLevyScale, then brings the result back to one pay's share. How the
 * amount is annualised depends on the pay term. Bonuses use their own factors, and some special
 * terms add the contract's latest monthly clean amount. For a global installation, the month's
 * other pays from OtherPaysOfMonth also join the base. For a whole pay, the levy already withheld
 * on those pays, and in one branch on the latest monthly pay, is subtracted, with that subtraction
 * floored at 0.
 */
#include "pay/engine/solidarity_levy.h"
#include "pay/engine/engine_values.h"

#include "common/money.h"
#include "common/values.h"
#include "pay/engine/income_tax.h"
#include "pay/engine/pay_terms.h"
#include "pay/engine/tax_scales.h"

#include <initializer_list>
#include <optional>

namespace pay {

using namespace pay::terms;

namespace {

struct LatestMonthlyPay {
    std::optional<double> cleanAmnt; // no value when the pay has none or there is no pay
    std::int64_t payId = 0;
};

// The contract's latest monthly pay (whole contract), of any year.
LatestMonthlyPay FindLatestMonthlyPay(PayEngine &engine)
{
    // The statement is formatted once, on the first call, because its term bound is a constant.
    // Ordering by year and then month takes the most recent pay.
    static const QString sql =
        QStringLiteral("SELECT PayCleanAmnt, PayId FROM TeachersPay WHERE PaySchools_ID = 0 "
                       "AND PayTeacherRelationId = ? AND PayTermId <= %1 "
                       "ORDER BY PayYear DESC, PayMonth DESC LIMIT 1")
            .arg(kDecember);
    db::Recordset pay = engine.db.Query(sql, {Id(engine.state.PayRelationId)});
    LatestMonthlyPay latest;
    if (pay.Eof())
        return latest;
    latest.cleanAmnt = NumericValue(pay.Field(0));
    latest.payId = pay.Field(1).toInt();
    // payId 0 means no pay was found; the caller checks this before reading the pay's withheld
    // levy.
    return latest;
}

// A daily-paid secondary contract of less than a year pays no levy.
bool IsShortDailySecondary(const PayState &state)
{
    // All conditions must hold. An invalid start or end date means the levy applies. Example:
    // start 2023-03-01 and end 2024-01-31; start plus a year is 2024-03-01, which is later than
    // the end, so there is no levy.
    return state.PayWayOfRelation == 2 && state.PaySubRelation &&
           state.PayRelationStartDate.isValid() && state.PayRelationEndDate.isValid() &&
           state.PayRelationStartDate.addYears(1) > state.PayRelationEndDate;
}

} // namespace

double SolidarityLevyForYear(PayEngine &engine, double Amount, int PayTermId)
{
    const PayState &state = engine.state;
    const int year = engine.context.WorkDate.year();
    // These cases return 0 without touching the database.
    if (year < 2012 || Amount == 0 ||
        IsOneOf(PayTermId, {kSeverancePay, kBackContributions, kSuspension, kSuspensionEasterBonus,
                            kSuspensionChristmasBonus}))
        return 0;
    if (IsShortDailySecondary(state))
        return 0;

    // wholePay means the pay is not split by column, or has a single department. Only then are
    // other pays, and any subtraction of withheld amounts, considered.
    const bool wholePay = state.PayColumn == 0 || state.PayDepartmentCount == 1;
    const bool overAllPays = engine.context.SysFMYIsGlobal && wholePay;
    OtherPays others;
    // The year-end total already holds every pay of the year at the companies that share the
    // tax number: the month's other pays would count twice.
    if (overAllPays &&
        !IsOneOf(PayTermId, {kUntakenLeave, kTaxSettlement, kExtraEarnings, kBackPayWithDeductions,
                             kBackPayWithoutDeductions, kBonusWithDeductions,
                             kBonusWithoutDeductions, kUntakenLeaveInsured}))
        others = OtherPaysOfMonth(engine, year, PayTermId, WithheldKind::SolidarityLevy);
    // Starts from the other pays' withheld levy. It is 0 when those pays were not read.
    double withheld = others.withheld;

    // The same divisor first annualises the amount and later divides the annual levy back to one
    // pay.
    const double divisor = state.PayIsGetting12Wages || state.PayHaveMinusPRC ? 12 : 14;
    double annual = 0;
    if (PayTermId == kTaxSettlement) {
        annual = Amount;
    } else if (IsOneOf(PayTermId, {kEasterBonus, kChristmasBonus, kLeaveAllowance}) &&
               state.PayHaveMinusPRC) {
        // Example: latest clean amount 1200 and a bonus of 600 give 1200 × 12 + 600 = 15000. With
        // no positive latest amount the base is 600 × 12.
        const LatestMonthlyPay latest = FindLatestMonthlyPay(engine);
        if (latest.cleanAmnt && *latest.cleanAmnt > 0)
            annual = ComputeDouble(ComputeDouble(*latest.cleanAmnt, kTimes, 12), kPlus, Amount);
        else
            annual = ComputeDouble(Amount, kTimes, 12);
    } else if (PayTermId == kEasterBonus || PayTermId == kLeaveAllowance) {
        // Example: 500 gives 500 × 2 × 14 = 14000. The levy is later divided by 14 and then
        // halved.
        annual = ComputeDouble(ComputeDouble(Amount, kTimes, 2), kTimes, 14);
    } else if (PayTermId == kChristmasBonus) {
        annual = ComputeDouble(Amount, kTimes, 14);
    } else if (PayTermId > kDecember && !IsOneOf(PayTermId, {kSickPay, kArrearsPaid, kBoardFees,
                                                             kBenefitsInKind, kSuspension})) {
        std::optional<double> latestAmount;
        // The latest monthly pay is used only when the month's other pays add nothing; its
        // withheld levy is then also subtracted. Example: latest 1000, amount 300 and divisor 14
        // give 1000 × 14 + 300 = 14300.
        if (others.amount == 0) {
            const LatestMonthlyPay latest = FindLatestMonthlyPay(engine);
            latestAmount = latest.cleanAmnt;
            if (latest.payId != 0)
                withheld = ComputeDouble(
                    withheld, kPlus,
                    WithheldOfPay(engine.db, latest.payId, WithheldKind::SolidarityLevy));
        }
        annual = latestAmount
                     ? ComputeDouble(ComputeDouble(*latestAmount, kTimes, divisor), kPlus, Amount)
                     : ComputeDouble(Amount, kTimes, divisor);
    } else {
        annual = ComputeDouble(Amount, kTimes, divisor);
    }
    // The other pays' amount is added as is, after the divisor has been applied.
    if (overAllPays)
        annual = ComputeDouble(annual, kPlus, others.amount);

    const LevyScale scale = SolidarityLevyScale(year, annual, Amount);
    double result = scale.levy;
    // Term 17 keeps the scale's levy whole, because its amount is already the year's.
    if (scale.annual && PayTermId != kTaxSettlement) {
        result = ComputeDouble(scale.levy, kDivide, divisor);
        if (PayTermId == kEasterBonus || PayTermId == kLeaveAllowance)
            result = ComputeDouble(result, kDivide, 2);
    }
    // Example: a levy of 40 with 55 already withheld gives 0.
    if (wholePay && (withheld > 0 || engine.context.SysFMYIsGlobal)) {
        result = ComputeDouble(result, kMinus, withheld);
        if (result < 0)
            result = 0;
    }
    return result;
}

} // namespace pay
