#include "pay/engine/bonus_amounts.h"
#include "pay/engine/engine_values.h"

#include "common/money.h"
#include "common/texts.h"
#include "pay/engine/bonus_periods.h"
#include "pay/engine/month_hours.h"
#include "pay/engine/pay_in_lines.h"
#include "pay/engine/pay_terms.h"

#include <algorithm>

namespace pay {

using namespace pay::terms;

namespace {

const QString kBaseSalary = QStringLiteral("S01");

constexpr double kEasterFixedBase = 250;
constexpr double kChristmasFixedBase = 500;
constexpr double kLeaveFixedBase = 250;

enum Way { Salaried = 0, Hourly = 1, Daily = 2 };
enum Role { TutoringTeacher = 0, OtherRole = 1, SchoolTeacher = 2 };

bool IsEasterTerm(int term)
{
    return IsEasterBonusTerm(term);
}

bool IsChristmasTerm(int term)
{
    return IsChristmasBonusTerm(term);
}

bool IsTwelveMonthTerm(int term)
{
    return term == kUntakenLeave || term == kUntakenLeaveInsured || term == kLeaveTaken;
}

// --- What the days and the amounts are made of ----------------------------------------------

double DailyRate(const PayState &state, double earlier)
{
    return state.PayRealDays == 0 ? 0 : ComputeDouble(earlier, kDivide, state.PayRealDays);
}

// The line's days at the period's daily rate; the rate is rounded to cents first.
double PerDayAmount(const PayState &state, double earlier, double days)
{
    return ComputeDouble(days, kTimes, DailyRate(state, earlier));
}

double TwoPerThirteen(const PayState &state)
{
    return ComputeDouble(ComputeDouble(state.PayRealDays, kTimes, 2), kDivide, 13);
}

double TwoPerNineteen(const PayState &state)
{
    return ComputeDouble(ComputeDouble(state.PayRealDays, kTimes, 2), kDivide, 19);
}

double OnePerEight(const PayState &state)
{
    return ComputeDouble(state.PayRealDays, kDivide, 8);
}

// Two leave days for every 25 insurance days (2.5 with the raised allowance), less what an
// earlier pay of the term already gave.
double LeaveDays(const PayState &state, int term)
{
    const double perTwentyFive = state.PayHasRaisedAllowance ? 2.5 : 2;
    const double days =
        ComputeDouble(ComputeDouble(state.PayRealDays, kTimes, perTwentyFive), kDivide, 25);
    return CappedBonusDays(state, term, days);
}

// "S01" of a contract whose bonus terms start from a fixed base.
bool HasFixedBase(const PayState &state, const QString &code)
{
    return code == kBaseSalary && state.PayHaveMinusPRC;
}

bool HasFormula(PayEngine &engine, const ContractPayInRow &row)
{
    return !engine.db
                .Scalar(QStringLiteral("SELECT 1 FROM RelationsPayIn WHERE ID = ? AND "
                                       "trim(coalesce(Parser, '')) <> ''"),
                        {db::Value(static_cast<long long>(row.RelationsPayIn_Id))})
                .isNull();
}

// Both Easter and Christmas: the period ran whole from its first month for a salaried main
// contract with a pay counted in each of its months.
bool WholePeriod(const PayEngine &engine, int firstMonth, int months)
{
    const PayState &state = engine.state;
    const QString firstDay = QString::number(engine.context.WorkDate.year()) +
                             QStringLiteral("%1").arg(firstMonth, 2, 10, QLatin1Char('0')) +
                             QStringLiteral("01");
    return DateKey(db::Value(state.PayRelationStartDate)) <= firstDay &&
           state.PayBonusMonths >= months && state.PayWayOfRelation == Salaried &&
           !state.PaySubRelation;
}

bool DailyFullPeriod(const PayState &state, double days, int months)
{
    return state.PayRealDays >= days && state.PayBonusMonths >= months && state.PayBonusAllMonths;
}

// The hours and days factors of the reference period (the share of it that was worked) in
// place of the contract's own, for as long as the guard lives.
class PeriodFactors {
public:
    explicit PeriodFactors(PayEngine &engine)
        : state_(engine.state), hours_(engine.state.PayHoursFactor),
          days_(engine.state.PayDaysFactor)
    {
        ReadObligationHours(engine.context, engine.state, nullptr, false);
    }
    ~PeriodFactors()
    {
        state_.PayHoursFactor = hours_;
        state_.PayDaysFactor = days_;
    }
    PeriodFactors(const PeriodFactors &) = delete;
    PeriodFactors &operator=(const PeriodFactors &) = delete;

private:
    PayState &state_;
    double hours_;
    double days_;
};

// The month's amount of the code's rule and contract row, scaled by the period's factors, or
// with RefreshFactors false by the factors the preparation left (the contract's own share).
double RuleAmount(PayEngine &engine, const ContractPayInRow &row, bool payRun,
                  bool refreshFactors = true)
{
    auto amount = [&] {
        return ComputePayInAmount(engine, false, payRun, row.Code, row.RelationsPayIn_Id,
                                  engine.state.PayRelationId, false, 0, 0, 0, -1, -1);
    };
    if (!refreshFactors)
        return amount();
    PeriodFactors factors(engine);
    return amount();
}

// A fixed base scaled to the part of the period worked.
double FixedBase(PayEngine &engine, double base)
{
    PeriodFactors factors(engine);
    return ApplyBonusFraction(engine.state, base, false);
}

// A share of the period's earnings, scaled to the part of the period worked.
double ScaledShare(PayEngine &engine, double share)
{
    PeriodFactors factors(engine);
    return ApplyBonusFraction(engine.state, share, false);
}

// The amount a formula code of a daily-paid contract gives itself.
double FormulaAmount(PayEngine &engine, const ContractPayInRow &row, bool payRun)
{
    return ComputePayInAmount(engine, false, payRun, row.Code, row.RelationsPayIn_Id, 0, false, 0,
                              0, 0, -1, 0);
}

// A daily-paid line: "S01" is the daily wage for the line's days, a formula code its own
// amount, any other code the period's daily rate for the line's days.
double DailyLine(PayEngine &engine, double earlier, const ContractPayInRow &row, bool payRun,
                 double days)
{
    const PayState &state = engine.state;
    if (row.Code == kBaseSalary)
        return ComputeDouble(state.PayAverageAmnt, kTimes, days);
    if (HasFormula(engine, row))
        return FormulaAmount(engine, row, payRun);
    return PerDayAmount(state, earlier, days);
}

// Easter and Christmas of a contract counted in days: a salaried school teacher gets the whole
// bonus, an hourly one the fixed base or the line's days at the period's daily rate, other
// teachers the line's days at that rate.
double DaysCountedBonus(PayEngine &engine, double earlier, double days, bool fixedBase, double base,
                        const auto &wholeBonus)
{
    const PayState &state = engine.state;
    switch (state.PayRelationType) {
    case SchoolTeacher:
        if (state.PayWayOfRelation == Salaried)
            return wholeBonus();
        return fixedBase ? FixedBase(engine, base) : PerDayAmount(state, earlier, days);
    case TutoringTeacher:
    case OtherRole:
        return PerDayAmount(state, earlier, days);
    default:
        return 0;
    }
}

double WithExtraPercent(const PayState &state, double amount)
{
    if (state.PayHaveExtraPRC && state.PayCalcTermPrc > 0)
        return ComputeDouble(amount * state.PayCalcTermPrc, kPlus, 0);
    return amount;
}

// --- The days of each term and code ----------------------------------------------------------
//
// Each code is paid for the days the term gives it. Where the term gives a code no days of its
// own (a formula code, a role without a bonus), the line keeps the pay's days.

// A code of a daily-paid contract other than "S01" that is paid by the period's daily rate.
bool PaidByDailyRate(PayEngine &engine, const QString &code, const ContractPayInRow &row)
{
    return code != kBaseSalary && !HasFormula(engine, row);
}

// Easter or Christmas of a daily-paid contract: the term's share of the days worked until the
// period is full; then "S01" gets its fixed days and codes paid at the daily rate that share.
double DailyBonusDays(PayEngine &engine, const QString &code, const ContractPayInRow &row,
                      bool fullPeriod, double share, double baseDays)
{
    if (!fullPeriod)
        return share;
    if (code == kBaseSalary)
        return baseDays;
    return PaidByDailyRate(engine, code, row) ? share : engine.state.PayIkaDays;
}

double EasterDays(PayEngine &engine, const QString &code, const ContractPayInRow &row)
{
    const PayState &state = engine.state;
    const bool fixedBase = HasFixedBase(state, code);
    if (state.PayWayOfRelation == Daily)
        return DailyBonusDays(engine, code, row, DailyFullPeriod(state, 76, 4), OnePerEight(state),
                              15);
    if (state.PayWayOfRelation != Salaried && state.PayWayOfRelation != Hourly)
        return state.PayIkaDays;
    const double days = TwoPerThirteen(state);
    if (state.PayComputeOtherTermsWithDays) {
        switch (state.PayRelationType) {
        case SchoolTeacher:
            if (state.PayWayOfRelation == Salaried)
                return days;
            return std::min(days, fixedBase ? 12.5 : 13.0);
        case TutoringTeacher:
        case OtherRole:
            return std::min(days, 13.0);
        default:
            return state.PayIkaDays;
        }
    }
    if (fixedBase && !WholePeriod(engine, 1, 4))
        return std::min(days, 12.5);
    return days;
}

double ChristmasDays(PayEngine &engine, const QString &code, const ContractPayInRow &row)
{
    const PayState &state = engine.state;
    if (state.PayWayOfRelation == Daily)
        return DailyBonusDays(engine, code, row, DailyFullPeriod(state, 152, 8),
                              TwoPerNineteen(state), 25);
    if (state.PayWayOfRelation != Salaried && state.PayWayOfRelation != Hourly)
        return state.PayIkaDays;
    const double days = OnePerEight(state);
    if (state.PayComputeOtherTermsWithDays) {
        switch (state.PayRelationType) {
        case SchoolTeacher:
            return state.PayWayOfRelation == Salaried ? days : std::min(days, 25.0);
        case TutoringTeacher:
        case OtherRole:
            return std::min(state.PayBonusOnCalendarDays
                                ? ComputeDouble(2 * state.PayCalendarDays, kDivide, 19)
                                : days,
                            25.0);
        default:
            return state.PayIkaDays;
        }
    }
    if (HasFixedBase(state, code) && !WholePeriod(engine, 5, 8))
        return std::min(days, 25.0);
    return days;
}

double LeaveAllowanceDays(PayEngine &engine, const QString &code, const ContractPayInRow &row)
{
    const PayState &state = engine.state;
    const double days = LeaveDays(state, 15);
    if (state.PayRelationType == SchoolTeacher && state.PayComputeOtherTermsWithDays) {
        switch (state.PayWayOfRelation) {
        case Salaried:
            return std::min(days, 12.5);
        case Hourly:
            return std::min(days, 13.0);
        case Daily:
            return PaidByDailyRate(engine, code, row) ? OnePerEight(state) : std::min(days, 13.0);
        default:
            return days;
        }
    }
    if (days < 12.5)
        return days;
    return state.PayWayOfRelation == Hourly || state.PayWayOfRelation == Daily ? 13 : 12.5;
}

double LineDays(PayEngine &engine, int term, const QString &code, const ContractPayInRow &row)
{
    if (IsEasterTerm(term))
        return EasterDays(engine, code, row);
    if (IsChristmasTerm(term))
        return ChristmasDays(engine, code, row);
    if (term == kLeaveAllowance)
        return LeaveAllowanceDays(engine, code, row);
    if (IsTwelveMonthTerm(term))
        return LeaveDays(engine.state, term);
    return engine.state.PayIkaDays;
}

// The line's days stand in PayIkaDays while its amount is worked out (a daily wage of "S01" is
// paid for them); the pay's days come back afterwards, whatever the amount routines left there.
class LineDaysInState {
public:
    LineDaysInState(PayState &state, double days) : state_(state), payDays_(state.PayIkaDays)
    {
        state_.PayIkaDays = days;
    }
    ~LineDaysInState() { state_.PayIkaDays = payDays_; }
    LineDaysInState(const LineDaysInState &) = delete;
    LineDaysInState &operator=(const LineDaysInState &) = delete;

private:
    PayState &state_;
    double payDays_;
};

} // namespace

void SetBonusPayDays(PayEngine &engine, int PayTermId)
{
    ContractPayInRow baseSalary;
    baseSalary.Code = kBaseSalary;
    engine.state.PayIkaDays = LineDays(engine, PayTermId, kBaseSalary, baseSalary);
}

double BonusLineDays(PayEngine &engine, int PayTermId, const QString &Code,
                     const ContractPayInRow &Row)
{
    return LineDays(engine, PayTermId, Code, Row);
}

double ComputeEasterBonus(PayEngine &engine, double Earlier, int PayTermId, const QString &Code,
                          const ContractPayInRow &Row, bool PayRun)
{
    const PayState &state = engine.state;
    const double days = LineDays(engine, PayTermId, Code, Row);
    LineDaysInState lineDays(engine.state, days);
    const bool fixedBase = HasFixedBase(state, Code);
    double amount = 0;
    if (state.PayWayOfRelation == Daily) {
        amount = DailyLine(engine, Earlier, Row, PayRun, days);
    } else if (state.PayWayOfRelation == Salaried || state.PayWayOfRelation == Hourly) {
        // A quarter of the period's earnings is a month; the bonus is half of it.
        auto fullAmount = [&] {
            double full =
                fixedBase ? FixedBase(engine, kEasterFixedBase) : RuleAmount(engine, Row, PayRun);
            if (full == 0 && Earlier != 0)
                full = fixedBase ? FixedBase(engine, kEasterFixedBase)
                                 : ScaledShare(engine, ComputeDouble(Earlier, kDivide, 4));
            return fixedBase ? full : ComputeDouble(full, kDivide, 2);
        };
        if (state.PayComputeOtherTermsWithDays) {
            amount =
                DaysCountedBonus(engine, Earlier, days, fixedBase, kEasterFixedBase, fullAmount);
        } else if (WholePeriod(engine, 1, 4)) {
            amount = fullAmount();
        } else {
            amount = fixedBase ? FixedBase(engine, kEasterFixedBase)
                               : ComputeDouble(ComputeDouble(Earlier, kDivide, 4), kDivide, 2);
        }
    }
    return WithExtraPercent(state, amount);
}

double ComputeChristmasBonus(PayEngine &engine, double Earlier, int PayTermId, const QString &Code,
                             const ContractPayInRow &Row, bool PayRun)
{
    const PayState &state = engine.state;
    const double days = LineDays(engine, PayTermId, Code, Row);
    LineDaysInState lineDays(engine.state, days);
    const bool fixedBase = HasFixedBase(state, Code);
    double amount = 0;
    if (state.PayWayOfRelation == Daily) {
        if (Code == kBaseSalary && DailyFullPeriod(state, 152, 8)) {
            amount = RuleAmount(engine, Row, PayRun, false);
            if (amount == 0)
                amount = ComputeDouble(Earlier, kDivide, 8);
        } else {
            amount = DailyLine(engine, Earlier, Row, PayRun, days);
        }
    } else if (state.PayWayOfRelation == Salaried || state.PayWayOfRelation == Hourly) {
        // An eighth of the period's earnings is a month, and the bonus is a month.
        auto fullAmount = [&] {
            double full = fixedBase ? FixedBase(engine, kChristmasFixedBase)
                                    : RuleAmount(engine, Row, PayRun);
            if (full == 0 && Earlier != 0)
                full = fixedBase ? FixedBase(engine, kChristmasFixedBase)
                                 : ScaledShare(engine, ComputeDouble(Earlier, kDivide, 8));
            return full;
        };
        if (state.PayComputeOtherTermsWithDays) {
            amount =
                DaysCountedBonus(engine, Earlier, days, fixedBase, kChristmasFixedBase, fullAmount);
        } else if (WholePeriod(engine, 5, 8)) {
            amount = fullAmount();
        } else {
            amount = fixedBase ? FixedBase(engine, kChristmasFixedBase)
                               : ComputeDouble(Earlier, kDivide, 8);
        }
    }
    return WithExtraPercent(state, amount);
}

double ComputeLeaveAllowance(PayEngine &engine, double Earlier, int PayTermId, const QString &Code,
                             const ContractPayInRow &Row, bool PayRun)
{
    const PayState &state = engine.state;
    const double days = LineDays(engine, PayTermId, Code, Row);
    LineDaysInState lineDays(engine.state, days);
    const bool fixedBase = HasFixedBase(state, Code);
    // Leave days before the line's own limit: above 12.5 a salaried allowance is half a month.
    const double leaveDays = LeaveDays(state, PayTermId);
    double amount = 0;
    if (state.PayRelationType == SchoolTeacher && state.PayComputeOtherTermsWithDays) {
        switch (state.PayWayOfRelation) {
        case Salaried:
            amount =
                fixedBase ? FixedBase(engine, kLeaveFixedBase) : RuleAmount(engine, Row, PayRun);
            if (leaveDays > 12.5 && !fixedBase)
                amount = amount * days / 25;
            if (amount == 0 && Earlier != 0)
                amount = PerDayAmount(state, Earlier, days);
            break;
        case Hourly:
            amount = PerDayAmount(state, Earlier, days);
            break;
        case Daily:
            amount = DailyLine(engine, Earlier, Row, PayRun, days);
            break;
        default:
            break;
        }
        return amount;
    }
    if (leaveDays < 12.5)
        return fixedBase ? FixedBase(engine, kLeaveFixedBase) : PerDayAmount(state, Earlier, days);
    if (state.PayWayOfRelation == Hourly || state.PayWayOfRelation == Daily)
        return PerDayAmount(state, Earlier, days);
    amount = fixedBase ? FixedBase(engine, kLeaveFixedBase)
                       : RuleAmount(engine, Row, PayRun, false) * days / 25;
    if (amount == 0 && Earlier != 0)
        amount = PerDayAmount(state, Earlier, days);
    return amount;
}

double ComputeTwelveMonthBonus(PayEngine &engine, double Earlier, int PayTermId,
                               const QString &Code, const ContractPayInRow &Row, bool PayRun)
{
    const PayState &state = engine.state;
    const double days = LineDays(engine, PayTermId, Code, Row);
    LineDaysInState lineDays(engine.state, days);
    if (state.PayRelationType != SchoolTeacher || !state.PayComputeOtherTermsWithDays)
        return PerDayAmount(state, Earlier, days);
    switch (state.PayWayOfRelation) {
    case Salaried: {
        const double amount = RuleAmount(engine, Row, PayRun);
        return amount == 0 && Earlier != 0 ? PerDayAmount(state, Earlier, days) : amount;
    }
    case Hourly:
        return PerDayAmount(state, Earlier, days);
    case Daily:
        return Code == kBaseSalary ? ComputeDouble(state.PayAverageAmnt, kTimes, days)
                                   : PerDayAmount(state, Earlier, days);
    default:
        return 0;
    }
}

} // namespace pay
