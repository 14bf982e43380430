#pragma once

#include "pay/engine/pay_preparation.h"
#include "pay/engine/pay_state.h"

#include <QDate>
#include <cstdint>

// The reference periods of the bonus and allowance terms (Easter 13 and 40, Christmas 14 and 41,
// leave allowance 15, the twelve-month terms 16, 33 and 34): the months and the stored pays that
// count, their days and hours, the obligation days and hours of the whole period, and the bonus
// line of each earnings code.
namespace pay {

// The period of a term, with the year and month of the working date; empty for any other term.
BonusPeriod BonusReferencePeriod(const QDate &WorkDate, int PayTermId);

// Reads the contract's stored pays of the period in a department: sets RealDays (the insurance
// days of every pay read), RealHours (the hours of the counted pays) and the bonus sums of the
// state (PayBonusMonths, PayBonusAllMonths, PayBonusObligationDays, PayBonusHours). A counted pay
// whose obligation days or hours are empty raises AppError 94.
void SumEarlierPayDays(PayEngine &engine, const BonusPeriod &Period, std::int64_t RelationId,
                       std::int64_t SchoolId, double &RealDays, double &RealHours);

// The obligation days and hours of the whole period, from the average of the counted pays; left
// alone when no pay was counted.
void BonusFraction(PayState &state, int PayTermId);

// Lowers PayIkaDays by the days of an earlier pay of the term that the user chose to count:
// the leave allowance to at most 12.5 days together (13 unless salaried), the twelve-month terms
// to what is left of 25.
void CapBonusDays(PayState &state, int PayTermId);
// The same limit applied to Days, without touching the state.
double CappedBonusDays(const PayState &state, int PayTermId, double Days);

// Appends the bonus line of one earnings row: the term's bonus of the code's earnings in the
// period, 0 when it earned nothing there. Sets the pay's days first; the line is paid for the
// days the term gives its code.
void ComputeBonusLines(PayEngine &engine, const ContractPayInRow &Row, const BonusPeriod &Period);

// The bonus routines as the preparation calls them.
class BonusTerms final : public BonusTermRoutines {
public:
    BonusPeriod BonusReferencePeriod(PayEngine &engine, int PayTermId) override;
    void SumEarlierPayDays(PayEngine &engine, const BonusPeriod &Period,
                           std::int64_t TeacherRelationId, std::int64_t DepartmentId, double &Days,
                           double &Hours) override;
    void BonusFraction(PayEngine &engine, int PayTermId) override;
    void ComputeBonusLines(PayEngine &engine, const ContractPayInRow &Row,
                           std::int64_t TeacherRelationId, bool UseCurrentPayTerm,
                           const BonusPeriod &Period) override;
};

} // namespace pay
