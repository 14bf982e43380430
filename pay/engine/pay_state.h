#pragma once

#include "pay/engine/day_lines.h"
#include "pay/engine/engine_context.h"
#include "pay/engine/stored_pay_readers.h"
#include "pay/engine/timetable.h"
#include "platform/db/database.h"

#include <QDate>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace pay {

// --- Earnings lines --------------------------------------------------------------------------

// One entry of PayInLineTable.
struct PayInLine {
    QString Code;        // "S01" onwards; empty while the line is free
    bool Active = false; // set whenever the line is written
    double Amount = 0;   // rounded to cents when written
    std::int64_t RelationsPayInId = 0;
    std::int64_t TeachersRelationsPayInId = 0;
    QString Text;
};

constexpr int kPayInColumns = 20; // 0 the whole contract, 1-19 its departments
constexpr int kPayInLines = 50;   // line 0 is never appended to
using PayInLineColumn = std::array<PayInLine, kPayInLines>;
// Indexed [column][line].
using PayInLineArray = std::array<PayInLineColumn, kPayInColumns>;

// The earnings lines of the chosen column as the pay window shows and saves them.
struct PayInGridLine {
    QString Code;
    QString Description;
    double Amount = 0;
    std::int64_t RelationsPayInId = 0;
    std::int64_t TeachersRelationsPayInId = 0;
    QString Comment;
};
constexpr int kPayInGridRows = 21;

// One deduction line. Amounts and percentages are kept as numbers and formatted for display.
struct DeductionLine {
    QString Description; // SystemPayOut.Description
    double EmployeeAmnt = 0;
    double ClientPRC = 0;
    double ExtraAmnt = 0; // the ΕΛΙΓΕ extra amount, or ClientAmnt of any other rule
    double EmployerAmnt = 0;
    double MasterPRC = 0;
    std::int64_t RelationsPayOutId = 0;
};
constexpr int kDeductionLines = 50;

// A contract's own earnings row (TeachersRelationsPayIn joined with its rule and item code), as
// the preparation reads it.
struct ContractPayInRow {
    QString Code;
    std::int64_t RelationsPayIn_Id = 0;
    std::int64_t id = 0; // TeachersRelationsPayIn.ID
    bool Inactive = false;
    bool HasNewAmnt = false; // NewAmnt holds a value
    double NewAmnt = 0;
    bool isWholeAmnt = false;
};

// One row of the contracts window's earnings grid, for amounts of a contract being edited.
struct PayInGridRow {
    std::int64_t RelationsPayInId = 0;
    QString Code;
    bool Active = true;
    double NewAmnt = 0; // 0 when the cell is not numeric
    bool IsWhole = false;
};

// Where the amount routine finds the contract's own earnings values.
struct PayInRuleRows {
    enum class Kind { None, PayRun, Grid };
    Kind kind = Kind::None;
    ContractPayInRow current;       // PayRun: the row the preparation is computing
    std::vector<PayInGridRow> grid; // Grid: the contracts window's rows
};

// The pay window's indicators that the engine sets: the ΕΛΙΓΕ labels, the levy's label and
// input, and the note on an imputed insurance base (caption and tooltip).
struct PayIndicators {
    bool lblNotEligeVisible = false;
    bool lbEEAAmntVisible = false;
    bool lbPayConstAmntVisible = false;
    QString lbPayConstAmntCaption;
    QString lbPayConstAmntToolTip;
};

// --- The pay ---------------------------------------------------------------------------------

// The state of the one pay being prepared, computed, loaded or shown. One object per caller (the
// pay window, a report, a test), never shared between them. Members are read and written
// directly by the engine's routines and their callers; ResetPayState() restores the values a new
// pay starts from and leaves alone the members that belong to the caller (the department choice,
// the batch flag, the earlier-allowance choices) and the line tables.
//
// Members that hold a stored column bear its name. Dates are held as dates (invalid when empty)
// and amounts as numbers; they become texts only for display.
struct PayState {
    void ResetPayState();

    // Identity of the pay.
    int PayCalcMonth = 0;
    int PayCalcYear = 0;
    double PayCalcTermPrc = 0;
    std::int64_t PayStoredId = 0;
    bool PaySentToAPD = false;
    bool PaySentToFMY = false;
    bool PaySentToBNK = false;
    bool PayStoredFMYIsGlobal = false;
    std::int64_t PayMasterId = 0;
    std::int64_t PayRelationId = 0;
    std::int64_t PayContractTypeId = 0;

    // Contract and employee.
    QDate PayRelationStartDate;
    QDate PayRelationEndDate;
    bool PaySubRelation = false;
    bool PayBasicRelation = false;
    int PayRelationType = 0;
    int PayWayOfRelation = 0; // 0 monthly, 1 by the hour, 2 by the day
    bool PayFMYBaseOnPrc = false;
    bool PayExistTimetable = false;
    bool PayComputeOtherTermsWithDays = false;
    double PayAverageAmnt = 0;
    bool PayDaysFromTimetable = false;
    bool PayHaveFMYDiscount = true;
    bool PayHaveExtraPRC = true;
    bool PayIsGetting12Wages = false;
    bool PayHasRaisedAllowance = false;
    bool PayHaveMinusPRC = false;
    bool PayBonusOnCalendarDays = false;
    QString PayCoverPackCode;
    double PayClientSupportAmnt = 0;
    QDate PayDateOfBirth;
    int PayChildren = 0;
    bool PayChildrenChecked = true;
    bool PayIsNewInsurance = false;

    // Insurance ceilings of the contract type valid at the working date.
    double PayMaxAmntIKA = 0;
    double PayMaxDailyAmntIKA = 0;
    bool PayConstIKA = false;
    double PayConstIKAAmnt = 0;
    double PayConstAmnt = 0;

    // Days and hours.
    double PayObligationHours = 0;
    double PayRealHours = 0;
    double PayObligationIKADays = 0;
    double PayRealDays = 0;
    double PayHoursFactor = 1.0; // real over obligation hours
    double PayDaysFactor = 1.0;  // real over obligation days
    double PayWeeklyHours = 0;
    double PayIkaDays = 0;
    double PayRemovedIkaDays = 0;
    double PayCalendarDays = 0;

    // Amounts of the pay.
    double PayTotalBaseAmnt = 0;
    double PayDayAmnt = 0;
    double PayOutAmnt = 0; // kept by the reset
    double PayMinusCleanAmnt = 0;
    double PayCleanAmnt = 0;
    double PayFMYAmnt = 0;
    double PayEEAAmnt = 0;
    double PayFMYPrc = 0;
    double PayTotalAmnt = 0; // kept by the reset
    double PayLoanAmnt = 0;
    double PayMinusIKA = 0;
    bool PayIsNotPayed = false;
    bool PayRemoveIkaDays = false;
    bool PayIsPregnancy = false;
    QDate PaySuspendFrom;
    QDate PaySuspendTo;
    std::int64_t PayWTOTypeId = 0;
    std::vector<QString> PayLeaveDates; // kept by the reset; element 0 holds nothing

    // Working values of the deduction computation.
    int PayDeductionRow = 0;
    double PayInsurableAmnt = 0;
    double PayEmployerAmnt = 0;
    double PayEmployeeAmnt = 0;

    // Line tables (kept by the reset; their writers clear them).
    PayInLineArray PayInLineTable{};
    int PayInLineCount = 0;
    std::array<PayInGridLine, kPayInGridRows> PayInGridLines{};
    int PayInLastRow = -1;
    int PayInGridColumns = 6;
    std::array<DeductionLine, kDeductionLines> DeductionLineTable{};
    int PayDeductionLastRow = -1;
    int PayDeductionColumns = 7;

    // The timetable and the day lines of a period.
    WeekTimetable PayWeek1Timetable{};
    WeekTimetable PayWeek2Timetable{};
    DayLines PayDayLines;
    int PayLastDayLine = -1;

    // The contract's month whose stored day hours are exactly lines 0 to PayLastDayLine, as the
    // month hours left them during one preparation; the next reading of that month sums the lines
    // instead of the rows. Cleared when the preparation ends.
    struct WrittenMonth {
        std::int64_t relationId = 0;
        int month = 0;
        int year = 0;
    };
    std::optional<WrittenMonth> PayWrittenMonth;

    // The rows of a stored pay, as the readers load them.
    std::vector<PayInItem> PayInItems;
    std::vector<PayOutItem> PayOutItems;

    // The earnings rows the amount routines read (set by the preparation or the contracts
    // window) and the rule whose amount comes from the rule alone.
    PayInRuleRows PayInRuleRow;
    std::int64_t PayInRuleId = 0;

    // Inputs the caller sets before PreparePay; the reset keeps them.
    bool PayBatchMode = false; // a batch computation is running: no message boxes
    int PayDepartmentCount = 0;
    std::int64_t PayDepartmentId = 0; // Schools.Id, 0 for the whole contract
    int PayColumn = 0;                // column of PayInLineTable being computed
    bool PayUsesDepartments = false;
    bool PayEarlierFound = false;
    bool PayEarlierIsAllowance = false;
    bool PayCountEarlier = false;
    bool PaySubtractEarlier = false;
    int PayEarlierYear = 0;
    int PayEarlierMonth = 0;
    double PayEarlierDays = 0;
    double PaySickAmnt = 0;
    double PaySickHours = 0;
    double PaySickDays = 0;
    double PayDepartmentHoursSum = 0;

    // Sums of a bonus reference period (kept by the reset).
    int PayBonusMonths = 0;
    bool PayBonusAllMonths = false;
    double PayBonusObligationDays = 0;
    double PayBonusHours = 0;

    // The imputed daily wage of the first insurance class by the year of the working date.
    double ImputedDailyWage = 0;

    // What the pay window shows beside the amounts, as the engine last left it.
    PayIndicators Indicators;

    // --- Totals of the deduction step (reset by ResetPayState) --------------------------------
    double PayFinalAmnt = 0; // payable amount
    // Pay term 32 keeps the taxable amount it is given. The deduction totals remember that amount
    // and the result they made of it, so that recomputing takes the untaxed part off once; a new
    // PayCleanAmnt set by the caller becomes the kept amount.
    bool PayCleanBaseKept = false;
    double PayCleanBaseAmnt = 0;
    double PayCleanResultAmnt = 0;
};

// --- What the engine tells the pay window ----------------------------------------------------

// Message boxes of the engine. The pay window shows them; a batch run or a test collects them.
// The engine itself decides which notices a batch run suppresses.
class PayNotices {
public:
    virtual ~PayNotices() = default;
    // An information box with an OK button; an empty title means the window's own caption.
    virtual void Notice(const QString &title, const QString &text) = 0;
};

// Keeps the notices it is given, in order.
class CollectedNotices : public PayNotices {
public:
    struct Entry {
        QString title;
        QString text;
    };
    void Notice(const QString &title, const QString &text) override
    {
        entries.push_back({title, text});
    }
    std::vector<Entry> entries;
};

// One item of the formula box's code list: its text (the code padded to five characters, then
// " (" and its description and ")") and the RelationsPayIn id it stands for. Entry 0 is blank.
struct FormulaCode {
    QString text;
    std::int64_t relationsPayInId = 0;
};
using FormulaCodeList = std::vector<FormulaCode>;

class BonusTermRoutines;
struct RunLookups;

// What the engine's routines work with: the database, the working context of the call, the pay
// and where its notices go. The caller fills one and passes it to each routine.
struct PayEngine {
    PayEngine(db::Database &database, const EngineContext &workingContext, PayState &payState,
              PayNotices *payNotices = nullptr)
        : db(database), context(workingContext), state(payState), notices(payNotices)
    {
    }

    db::Database &db;
    EngineContext context; // the preparation may set the pay term of this copy
    PayState &state;
    PayNotices *notices = nullptr;
    // The bonus-term routines; without them every line of a bonus-type term is 0.
    BonusTermRoutines *bonus = nullptr;
    // The look-ups of the run this pay belongs to; without them every look-up is read afresh.
    RunLookups *lookups = nullptr;
    // The formula box's code list, in which test-mode amounts look codes up.
    const FormulaCodeList *formulaCodes = nullptr;
    // Codes whose amounts are being worked out through formulas, outermost first.
    std::vector<QString> formulaChain;
};

} // namespace pay
