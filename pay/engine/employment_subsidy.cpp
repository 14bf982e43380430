/*
 * Computes the employer's subsidy on a stored pay under an employment-support programme.
 * SupportPayOf copies the pay and contract columns from the current recordset row into a
 * SupportPay. ComputeSupportAmount then checks the programme's period and type, the pay term and
 * the category, and picks the amount to be subsidised. It scales that amount down to the share
 * that falls within the contract's earnings ceiling. The ceilings are read from
 * RelationsPayIKAAmnts, and for a bonus pay covering part of a period, the regular pay's earnings
 * are read from TeachersPay.
 */
#include "pay/engine/employment_subsidy.h"
#include "pay/engine/engine_values.h"

#include "common/money.h"
#include "common/values.h"
#include "pay/engine/pay_terms.h"

#include <QDate>
#include <algorithm>
#include <optional>

namespace pay {

using namespace pay::terms;

namespace {

// Month pays and the bonus, leave-allowance, sick-pay and other-period-5 terms can carry a
// subsidy. Any other term gets 0 without SupportPrc being changed.
bool CanCarrySubsidy(int term)
{
    return IsMonthTerm(term) ||
           IsOneOf(term, {kEasterBonus, kChristmasBonus, kLeaveAllowance, kSickPay, kOtherPeriod5});
}

// For these three terms, the part-period share is measured against the regular pay's earnings
// rather than against the ceiling spread over days.
bool IsSubsidyBonusTerm(int term)
{
    return term == kEasterBonus || term == kChristmasBonus || term == kLeaveAllowance;
}

// The number of pays of the term that make up a full period.
double FullPeriodDivisor(int term)
{
    // A full period of the term has PayObligationIKADays / divisor days. For example, 200
    // obligation days make a full Easter bonus at 25 days and a full leave allowance at about 8.3
    // days.
    switch (term) {
    case kEasterBonus:
    case kChristmasBonus:
        return 8;
    case kLeaveAllowance:
        return 24;
    default:
        return 1;
    }
}

// In force on the last day of the pay's month.
bool IsEligible(const SupportPay &pay, bool onlyProgramTypeOne)
{
    // An invalid year or month, such as 0, makes the pay ineligible.
    const QDate first(pay.payYear, pay.payMonth, 1);
    if (!first.isValid())
        return false;
    // The month's last day is the first day of the next month less one day, so month lengths and
    // leap years come from QDate.
    const QDate monthEnd = first.addMonths(1).addDays(-1);
    const std::optional<QDate> from = DateValue(pay.SupportFromDate);
    const std::optional<QDate> to = DateValue(pay.SupportToDate);
    // A bound that does not read as a date is open. Otherwise the programme must have started by
    // the month's last day and must not end before it.
    if ((from && *from > monthEnd) || (to && *to < monthEnd))
        return false;
    // With OnlyProgramTypeOne, a null programme type still passes, and any value other than 1
    // fails.
    return !onlyProgramTypeOne || pay.SupportProgramType.isNull() ||
           pay.SupportProgramType.toInt() == 1;
}

// Both ceilings are 0 when no row was read. The code below treats a value that is not positive as
// no ceiling.
struct Ceilings {
    double monthly = 0;
    double daily = 0;
};

// The ceilings of the contract type's current row (the first not expired).
Ceilings ReadCeilings(db::Database &database, std::int64_t contractTypeId)
{
    // Only the unexpired row with the lowest id is read, so further unexpired rows are ignored
    // here.
    db::Recordset row = database.Query(
        QStringLiteral("SELECT MaxAmntIKA, MaxDailyAmntIKA FROM RelationsPayIKAAmnts "
                       "WHERE Relations_ID = ? AND Expired = 0 ORDER BY id LIMIT 1"),
        {db::Value(static_cast<long long>(contractTypeId))});
    if (row.Eof())
        return {};
    // Columns that are null or not numeric read as 0.
    return {NumericValue(row.Field(0)).value_or(0), NumericValue(row.Field(1)).value_or(0)};
}

// The earnings of the employee's regular pay of the same month, for a bonus pay.
std::optional<double> RegularPayEarnings(db::Database &database, const SupportPay &pay)
{
    // count(*) separates "no regular pay" from "a regular pay of 0 earnings", because SQLite's
    // total() gives 0.0 over no rows.
    db::Recordset sum = database.Query(
        QStringLiteral("SELECT count(*), total(PayTotalBaseAmnt) FROM TeachersPay "
                       "WHERE PayMasterId = ? AND PaySchools_ID = 0 AND PayMonth = ? "
                       "AND PayYear = ? AND PayTermId = ?"),
        {db::Value(static_cast<long long>(pay.PayMasterId)), pay.payMonth, pay.payYear,
         pay.payMonth});
    // Without a matching pay, the caller keeps its own estimate of the full-period earnings.
    if (sum.Field(0).toInt() == 0)
        return std::nullopt;
    return sum.Field(1).toDouble();
}

double Subsidy(double amount, double prc)
{
    // The amount times the percentage, divided by 100, each step through ComputeDouble. For
    // example, 250 at 35 gives 87.5.
    return ComputeDouble(ComputeDouble(amount, kTimes, prc), kDivide, 100);
}

} // namespace

SupportPay SupportPayOf(const db::Recordset &PayRst)
{
    // Every column is read by name from the recordset's current row, so the caller must position
    // the recordset first.
    auto field = [&](const char *name) { return PayRst.Field(QLatin1String(name)); };
    SupportPay pay;
    pay.SupportFromDate = field("SupportFromDate");
    pay.SupportToDate = field("SupportToDate");
    pay.SupportProgramType = field("SupportProgramType");
    pay.SupportOAEDCategory = field("SupportOAEDCategory");
    pay.SupportIsForBaseAmnt = field("SupportIsForBaseAmnt").toBool();
    pay.HasMaxLimit = field("HasMaxLimit").toBool();
    pay.MaxLimit = field("MaxLimit");
    pay.RelationId = field("RelationId").toInt();
    pay.PayTermId = int(field("PayTermId").toInt());
    pay.payYear = int(field("PayYear").toInt());
    pay.payMonth = int(field("PayMonth").toInt());
    pay.payIkaDays = field("PayIkaDays").toDouble();
    pay.PayObligationIKADays = field("PayObligationIKADays").toDouble();
    pay.PayMasterId = field("PayMasterId").toInt();
    return pay;
}

double ComputeSupportAmount(db::Database &database, const SupportPay &Pay, double SupportBaseAmnt,
                            double EmployerAmnt, double EmployeeAmnt, double &SupportPrc,
                            bool OnlyProgramTypeOne)
{
    if (!IsEligible(Pay, OnlyProgramTypeOne)) {
        // The percentage is zeroed only here. The later early returns leave it as passed.
        SupportPrc = 0;
        return 0;
    }
    if (!CanCarrySubsidy(Pay.PayTermId))
        return 0;
    const bool hasCategory = !Pay.SupportOAEDCategory.isNull();
    const std::int64_t category = Pay.SupportOAEDCategory.toInt();
    // Category 0 means no subsidy. A null category goes on with nothing subsidised unless the
    // base-amount flag is set.
    if (hasCategory && category == 0)
        return 0;

    double subsidised = 0;
    // Category 1 subsidises the employer's contributions, 2 the employee's, and 3 both summed. Any
    // other value leaves 0.
    if (hasCategory && category == 1)
        subsidised = EmployerAmnt;
    else if (hasCategory && category == 2)
        subsidised = EmployeeAmnt;
    else if (hasCategory && category == 3)
        subsidised = ComputeDouble(EmployerAmnt, QStringLiteral("+"), EmployeeAmnt);
    // The base-amount flag overrides the category, so the subsidy falls on the earnings instead.
    if (Pay.SupportIsForBaseAmnt)
        subsidised = SupportBaseAmnt;

    // A ceiling on the subsidised earnings needs an amount to be one.
    const bool hasMaxLimit = Pay.HasMaxLimit && IsNumeric(Pay.MaxLimit);
    const double maxLimit = hasMaxLimit ? NumericValue(Pay.MaxLimit).value_or(0) : 0;
    // The ceiling row is queried only when there is a usable limit.
    const Ceilings ceilings = hasMaxLimit ? ReadCeilings(database, Pay.RelationId) : Ceilings{};

    // The share of the subsidised amount that falls on the capped earnings.
    double fullPeriodShare = subsidised;
    // Only a limit below the earnings cuts the share. For example, subsidised 100, limit 800,
    // earnings 1000 and no monthly ceiling give 100 × 800 / 1000 = 80.
    if (hasMaxLimit && maxLimit < SupportBaseAmnt) {
        const double base =
            ceilings.monthly > 0 ? std::min(ceilings.monthly, SupportBaseAmnt) : SupportBaseAmnt;
        // A base of 0 would divide by zero, so the share stays whole.
        if (base > 0)
            fullPeriodShare = subsidised * maxLimit / base;
    }
    const double divisor = FullPeriodDivisor(Pay.PayTermId);
    const double days = Pay.payIkaDays;
    // Pays without days, full-period pays and pays without a ceiling are subsidised on the
    // full-period share. With 200 obligation days, a Christmas bonus of 30 days is full, since 30
    // ≥ 25.
    if (days <= 0 || days >= Pay.PayObligationIKADays / divisor || !hasMaxLimit)
        return Subsidy(fullPeriodShare, SupportPrc);

    // Part of a period: the earnings of the whole period, the ceiling's share of them for the
    // days of the pay, against the earnings the contributions were taken on.
    double fullEarnings = Pay.PayObligationIKADays / divisor * SupportBaseAmnt / days;
    double capped = 0;
    if (IsSubsidyBonusTerm(Pay.PayTermId)) {
        // A bonus term takes the regular pay's recorded earnings when that pay exists.
        fullEarnings = RegularPayEarnings(database, Pay).value_or(fullEarnings);
        capped = fullEarnings > 0 ? maxLimit * SupportBaseAmnt / fullEarnings : 0;
    } else {
        // Other terms take the lower of the full earnings and the limit, prorated by days. For
        // example, min(1000, 800) × 100 / 200 = 400.
        capped = std::min(fullEarnings, maxLimit) * days / Pay.PayObligationIKADays;
    }
    double contributionBase = SupportBaseAmnt;
    if (ceilings.daily > 0)
        contributionBase = std::min(ceilings.daily * days, SupportBaseAmnt);
    double share = contributionBase > 0 ? capped * subsidised / contributionBase : 0;
    // A zero share, or one above the subsidised amount, falls back to the whole subsidised amount.
    if (share == 0 || share > subsidised)
        share = subsidised;
    return Subsidy(share, SupportPrc);
}

double ComputeSupportAmount(db::Database &database, const db::Recordset &PayRst,
                            double SupportBaseAmnt, double EmployerAmnt, double EmployeeAmnt,
                            double &SupportPrc, bool OnlyProgramTypeOne)
{
    // Same computation on the columns of the recordset's current row.
    return ComputeSupportAmount(database, SupportPayOf(PayRst), SupportBaseAmnt, EmployerAmnt,
                                EmployeeAmnt, SupportPrc, OnlyProgramTypeOne);
}

} // namespace pay
