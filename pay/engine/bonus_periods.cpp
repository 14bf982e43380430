/*
 * Finds the months a bonus or leave pay looks back on, counts the earlier pays in them and writes
 * each earnings line's amount. BonusReferencePeriod gives the months and the pay terms that count.
 * SumEarlierPayDays reads the TeachersPay rows of that range and fills the state's month,
 * obligation-day and hour counters. BonusFraction turns those counters into obligation days for
 * the whole period, and CappedBonusDays limits leave days by what earlier pays gave.
 * ComputeBonusLines fixes the pay's days, sums the code's earlier earnings and passes them to the
 * term's routine in bonus_amounts; the BonusTerms methods only forward to these functions.
 */
#include "pay/engine/bonus_periods.h"
#include "pay/engine/engine_values.h"

#include "common/app_error.h"
#include "common/money.h"
#include "pay/engine/bonus_amounts.h"
#include "pay/engine/pay_in_lines.h"
#include "pay/engine/pay_terms.h"

#include <QSet>
#include <QStringList>
#include <algorithm>

namespace pay {

using namespace pay::terms;

namespace {

// Comma-separated term ids; SumEarlierPayDays binds one query placeholder per id.
const QString kMonthlyTerms = QStringLiteral("1,2,3,4,5,6,7,8,9,10,11,12,22,34");
const QString kSuspensionTerm = QStringLiteral("38");
const QString kTwelveMonthTerms = QStringLiteral("1,2,3,4,5,6,7,8,9,10,11,12,22,34,38");

constexpr int kSicknessPayTerm = kSickPay;

bool IsBonusTerm(int term)
{
    switch (term) {
    case kEasterBonus:
    case kChristmasBonus:
    case kLeaveAllowance:
    case kUntakenLeave:
    case kUntakenLeaveInsured:
    case kLeaveTaken:
    case kSuspensionEasterBonus:
    case kSuspensionChristmasBonus:
        return true;
    default:
        return false;
    }
}

// Full length in months of each bonus term's period; BonusFraction scales the counted months up to
// this, and other terms get 0.
int MonthsOfTerm(int term)
{
    switch (term) {
    case kEasterBonus:
    case kSuspensionEasterBonus:
        return 4;
    case kChristmasBonus:
    case kSuspensionChristmasBonus:
        return 8;
    case kLeaveAllowance:
    case kUntakenLeave:
    case kUntakenLeaveInsured:
    case kLeaveTaken:
        return 12;
    default:
        return 0;
    }
}

// A counted pay must carry this column; a null stops the whole run with an error naming the column
// and the PayId.
double Required(const db::Recordset &pay, const QString &column)
{
    const db::Value value = pay.Field(column);
    if (value.isNull())
        throw AppError(AppError::kInvalidUseOfNull,
                       QStringLiteral("Invalid use of Null: TeachersPay.%1 of pay %2")
                           .arg(column, pay.Field(QStringLiteral("PayId")).toString()));
    return value.toDouble();
}

} // namespace

// Easter covers January to April and Christmas May to December of the work year. The leave terms
// cover the twelve months that end with the work month, e.g. a March 2024 work date gives April
// 2023 to March 2024. Other terms get a default period.
BonusPeriod BonusReferencePeriod(const QDate &WorkDate, int PayTermId)
{
    const int year = WorkDate.year();
    switch (PayTermId) {
    case kEasterBonus:
        return {1, 4, year, year, kMonthlyTerms};
    case kSuspensionEasterBonus:
        return {1, 4, year, year, kSuspensionTerm};
    case kChristmasBonus:
        return {5, 12, year, year, kMonthlyTerms};
    case kSuspensionChristmasBonus:
        return {5, 12, year, year, kSuspensionTerm};
    case kLeaveAllowance:
    case kUntakenLeave:
    case kUntakenLeaveInsured:
    case kLeaveTaken: {
        const QDate first = QDate(year, WorkDate.month(), 1).addMonths(-11);
        return {first.month(), WorkDate.month(), first.year(), year, kTwelveMonthTerms};
    }
    default:
        return {};
    }
}

void SumEarlierPayDays(PayEngine &engine, const BonusPeriod &Period, std::int64_t RelationId,
                       std::int64_t SchoolId, double &RealDays, double &RealHours)
{
    PayState &state = engine.state;
    // The outputs and the state's counters are reset before any early return, so an empty term
    // list leaves them all at zero and PayBonusAllMonths true.
    RealDays = 0;
    RealHours = 0;
    state.PayBonusMonths = 0;
    state.PayBonusObligationDays = 0;
    state.PayBonusHours = 0;
    state.PayBonusAllMonths = true;

    // Months are compared as year * 12 + month so a range can cross a year end, e.g. April 2023 is
    // 24280 and March 2024 is 24291.
    db::Params params{db::Value(static_cast<long long>(RelationId)),
                      db::Value(static_cast<long long>(SchoolId)),
                      Period.FromYear * 12 + Period.FromMonth, Period.ToYear * 12 + Period.ToMonth};
    QStringList placeholders;
    for (const QString &term : Period.CountedTerms.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        placeholders << QStringLiteral("?");
        params.emplace_back(term.trimmed().toInt());
    }
    if (placeholders.isEmpty())
        return;
    db::Recordset pays = engine.db.Query(
        QStringLiteral("SELECT PayId, PayTermId, PayMonth, PayIkaDays, PayHours, "
                       "PayObligationHours, PayObligationIKADays FROM TeachersPay "
                       "WHERE PayTeacherRelationId = ? AND PaySchools_ID = ? "
                       "AND PayYear * 12 + PayMonth BETWEEN ? AND ? AND PayTermId IN (%1) "
                       // a month's regular pay comes before its sickness pay
                       "ORDER BY PayTermId, PayYear, PayMonth, PayId")
            .arg(placeholders.join(QLatin1Char(','))),
        params);

    const int term = engine.context.CurrentPayTermId;
    QSet<int> countedMonths;
    auto count = [&](const db::Recordset &pay) {
        ++state.PayBonusMonths;
        // Hours come from PayObligationHours when days follow the timetable, otherwise from
        // PayHours.
        RealHours = ComputeDouble(RealHours, kPlus,
                                  pay.Field(state.PayDaysFromTimetable
                                                ? QStringLiteral("PayObligationHours")
                                                : QStringLiteral("PayHours"))
                                      .toDouble());
        state.PayBonusObligationDays += Required(pay, QStringLiteral("PayObligationIKADays"));
        state.PayBonusHours += Required(pay, QStringLiteral("PayObligationHours"));
    };
    for (; !pays.Eof(); pays.MoveNext()) {
        // Every row's days go into RealDays, whether or not the row counts as a month below.
        const double ikaDays = pays.Field(QStringLiteral("PayIkaDays")).toDouble();
        const int payTerm = int(pays.Field(QStringLiteral("PayTermId")).toInt());
        const int payMonth = int(pays.Field(QStringLiteral("PayMonth")).toInt());
        // For a daily-paid contract, a single pay of fewer than 19 days means the period is not
        // full for DailyFullPeriod.
        if (state.PayWayOfRelation == 2 && ikaDays < 19)
            state.PayBonusAllMonths = false;
        RealDays = ComputeDouble(RealDays, kPlus, ikaDays);

        const bool suspensionCounted =
            (term == kSuspensionEasterBonus || term == kSuspensionChristmasBonus) &&
            payTerm == kSuspension && payMonth >= Period.FromMonth && payMonth <= Period.ToMonth;
        // A regular month or a suspension pay of the period counts as a month; countedMonths
        // records its month so that a later sickness pay of the same month is not counted twice.
        if (payTerm <= kDecember || suspensionCounted) {
            count(pays);
            countedMonths.insert(payTerm == kSuspension ? payMonth : payTerm);
        } else if (payTerm == kSicknessPayTerm && !countedMonths.contains(payMonth)) {
            // A sickness pay counts for a month that has no regular pay.
            count(pays);
        }
    }
}

void BonusFraction(PayState &state, int PayTermId)
{
    // With no counted months the state keeps its own obligation days and hours, and the division
    // below cannot be by zero.
    if (state.PayBonusMonths <= 0)
        return;
    // Obligation days counted so far are scaled to the whole period, e.g. Easter with 3 counted
    // months and 66 obligation days gives 4 / 3 * 66 = 88.
    state.PayObligationIKADays =
        double(MonthsOfTerm(PayTermId)) / state.PayBonusMonths * state.PayBonusObligationDays;
    state.PayObligationHours = state.PayBonusHours;
}

double CappedBonusDays(const PayState &state, int PayTermId, double Days)
{
    // Earlier pays reduce the days only when the contract counts them.
    if (!state.PayCountEarlier)
        return Days;
    if (PayTermId == kLeaveAllowance) {
        if (!state.PaySubtractEarlier)
            return Days;
        // The leave allowance tops out at 12.5 days for salaried contracts and 13 otherwise, e.g.
        // 8 earlier days plus 6 against 12.5 leaves 6 - 1.5 = 4.5, and never less than 0.
        const double cap = state.PayWayOfRelation == 0 ? 12.5 : 13;
        const double total = state.PayEarlierDays + Days;
        if (total > cap)
            Days = std::max(0.0, Days - (total - cap));
        return Days;
    }
    if (PayTermId == kUntakenLeave || PayTermId == kUntakenLeaveInsured || PayTermId == kLeaveTaken)
        return std::clamp(Days - state.PayEarlierDays, 0.0, 25.0);
    return Days;
}

void CapBonusDays(PayState &state, int PayTermId)
{
    state.PayIkaDays = CappedBonusDays(state, PayTermId, state.PayIkaDays);
}

void ComputeBonusLines(PayEngine &engine, const ContractPayInRow &Row, const BonusPeriod &Period)
{
    PayState &state = engine.state;
    const int term = engine.context.CurrentPayTermId;
    // The amount routines read the current row from PayInRuleRow, so it must be set before they
    // run.
    state.PayInRuleRow.kind = PayInRuleRows::Kind::PayRun;
    state.PayInRuleRow.current = Row;

    double earlier = 0;
    if (IsBonusTerm(term)) {
        // The pay's days are fixed as the term gives them to "S01", before the code's earlier
        // earnings are summed.
        SetBonusPayDays(engine, term);
        SumEarlierPayIns(engine, Period.FromMonth, Period.ToMonth, Period.FromYear, Period.ToYear,
                         Period.CountedTerms, state.PayRelationId, state.PayDepartmentId, Row.Code,
                         earlier);
    }
    double amount = 0;
    // Without earlier earnings, whether from a non-bonus term or from none in the period, the line
    // is still written, with 0.
    if (earlier != 0) {
        const bool payRun = true;
        switch (term) {
        case kEasterBonus:
        case kSuspensionEasterBonus:
            amount = ComputeEasterBonus(engine, earlier, term, Row.Code, Row, payRun);
            break;
        case kChristmasBonus:
        case kSuspensionChristmasBonus:
            amount = ComputeChristmasBonus(engine, earlier, term, Row.Code, Row, payRun);
            break;
        case kLeaveAllowance:
            amount = ComputeLeaveAllowance(engine, earlier, term, Row.Code, Row, payRun);
            break;
        default:
            // Only bonus terms can reach here with earlier earnings, so this branch takes the
            // untaken-leave and leave-taken terms.
            amount = ComputeTwelveMonthBonus(engine, earlier, term, Row.Code, Row, payRun);
            break;
        }
    }
    SetPayInLine(state, Row.Code, amount, Row.RelationsPayIn_Id, Row.id, QString(), 0);
}

BonusPeriod BonusTerms::BonusReferencePeriod(PayEngine &engine, int PayTermId)
{
    return pay::BonusReferencePeriod(engine.context.WorkDate, PayTermId);
}

void BonusTerms::SumEarlierPayDays(PayEngine &engine, const BonusPeriod &Period,
                                   std::int64_t TeacherRelationId, std::int64_t DepartmentId,
                                   double &Days, double &Hours)
{
    pay::SumEarlierPayDays(engine, Period, TeacherRelationId, DepartmentId, Days, Hours);
}

void BonusTerms::BonusFraction(PayEngine &engine, int PayTermId)
{
    pay::BonusFraction(engine.state, PayTermId);
}

// The relation id and the flag are not used; the row and the period carry all the function needs.
void BonusTerms::ComputeBonusLines(PayEngine &engine, const ContractPayInRow &Row, std::int64_t,
                                   bool, const BonusPeriod &Period)
{
    pay::ComputeBonusLines(engine, Row, Period);
}

} // namespace pay
