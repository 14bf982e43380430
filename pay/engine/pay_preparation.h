#pragma once

#include "pay/engine/pay_state.h"
#include "pay/engine/run_lookups.h"
#include "platform/db/database.h"

#include <QString>
#include <cstdint>

// The preparation of one pay: the state filled from the contract, its employee and its contract
// type, the insurance ceilings valid at the working date, the hours and days, and the earnings
// lines of the chosen department column with their gross. Deductions come after it.
namespace pay {

// The months and pays of a bonus term's reference period (inclusive); CountedTerms is a
// comma-separated list of pay-term ids. Empty for terms without one.
struct BonusPeriod {
    int FromMonth = 0;
    int ToMonth = 0;
    int FromYear = 0;
    int ToYear = 0;
    QString CountedTerms;
    bool isEmpty() const { return CountedTerms.isEmpty(); }
};

// The bonus-term routines the preparation calls for the terms that are not regular months.
class BonusTermRoutines {
public:
    virtual ~BonusTermRoutines() = default;
    // The reference period of the pay term.
    virtual BonusPeriod BonusReferencePeriod(PayEngine &engine, int PayTermId) = 0;
    // Adds the insurance days and hours of the contract's stored pays of the period to Days and
    // Hours and sets the bonus sums of the state.
    virtual void SumEarlierPayDays(PayEngine &engine, const BonusPeriod &Period,
                                   std::int64_t TeacherRelationId, std::int64_t DepartmentId,
                                   double &Days, double &Hours) = 0;
    // Scales the obligation days and hours of the state to the bonus term.
    virtual void BonusFraction(PayEngine &engine, int PayTermId) = 0;
    // Appends the bonus line of one earnings row (PayState::PayInRuleRow holds the row).
    virtual void ComputeBonusLines(PayEngine &engine, const ContractPayInRow &Row,
                                   std::int64_t TeacherRelationId, bool UseCurrentPayTerm,
                                   const BonusPeriod &Period) = 0;
};

struct PrepareResult {
    enum class Status {
        Prepared,          // the state holds the pay and its gross
        NoContract,        // the contract row is gone
        DuplicateCeilings, // two ceiling rows valid at the working date (the engine told the user)
        NoCeilings,        // the contract type has no ceiling row at all
        NoPayIns,          // no earnings item applies to the term (PayInLastRow is -1)
        TooManyPayIns,     // more earnings lines than the pay window holds
        FormulaFailed,     // a formula could not be given a value
    };
    Status status = Status::Prepared;
    QString
        message; // for the caller to show; empty where the engine has spoken or the caller words it
    bool ok() const { return status == Status::Prepared; }
};

// The ceiling notice, shown even in a batch run.
inline const QString kDuplicateCeilingsText = QStringLiteral("Βρέθηκαν 2 Συμβάσεις.");

// The ceilings row of a contract type valid at the working date: one whose period holds it, else
// an open one that has started by then, else the newest row.
CeilingLookup FindCeilings(PayEngine &engine, std::int64_t contractTypeId,
                           InsuranceCeilings &ceilings);

// Prepares the pay of contract TeacherRelationId for the working context's pay term (or, when
// UseCurrentPayTerm is false, for ForPayTerm, which then becomes the pay term of the engine's
// context) and the column PayState::PayColumn. TwoWeekFlag: the company keeps a two-week
// timetable. ForMonth, ForYear and ForPayTerm go on to the month hours and the earnings items.
// Reads PayDepartmentId, PayColumn, PayBatchMode and, for a leave allowance, the earlier-allowance
// choices from the state. Every return other than Prepared leaves PayInLastRow at -1.
PrepareResult PreparePay(PayEngine &engine, std::int64_t TeacherRelationId, bool TwoWeekFlag,
                         bool UseCurrentPayTerm, int ForMonth, int ForYear, int ForPayTerm);

// Adds to Sum the stored amounts of an earnings code in the contract's pays of a department, of
// the counted pay terms (a comma-separated list of ids) and of the months FromMonth/FromYear to
// ToMonth/ToYear, counting only lines whose earnings rule applies to the current pay term.
void SumEarlierPayIns(PayEngine &engine, int FromMonth, int ToMonth, int FromYear, int ToYear,
                      const QString &CountedTerms, std::int64_t TeacherRelationId,
                      std::int64_t DepartmentId, const QString &Code, double &Sum);

} // namespace pay
