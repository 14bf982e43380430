/*
 * Loads a stored pay into the engine's PayState so that it can be shown and computed again as it
 * was computed. LoadStoredPay resets the state and checks the contract, its single ceiling row,
 * and that the pay belongs to the contract. It then fills the state in a fixed order: leave dates,
 * department hours, the pay row, the retroactive net base, the contract's settings, the ceilings,
 * the employee, the earnings lines and the deduction lines, and last the imputed-wage indicator.
 * Row reads the current recordset row: its required readers throw an AppError on null, while the
 * other readers convert the value as it stands. Missing arguments, contract, ceilings or pay
 * return a status, while a null required column or too many lines throws.
 */
#include "pay/engine/load_stored_pay.h"
#include "pay/engine/engine_values.h"

#include "common/app_error.h"
#include "common/lookups.h"
#include "common/money.h"
#include "common/values.h"
#include "pay/engine/month_hours.h"
#include "pay/engine/pay_in_lines.h"
#include "pay/engine/pay_preparation.h"
#include "pay/engine/pay_terms.h"
#include "pay/engine/tax_scales.h"
#include "platform/locale/regional.h"

namespace pay {

using namespace pay::terms;

namespace {

using LoadStatus = LoadResult::Status;

// The texts that identify the tax, ΕΛΙΓΕ and levy lines when their code does not match.
const QString kTaxText = QStringLiteral("ΦΜΥ");
const QString kEligeText = QStringLiteral("ΕΛΙΓΕ");
const QString kLevyText = QStringLiteral("Ειδική Εισφορά Αλληλεγγύης");

// A required column without a value fails the load.
db::Value Required(const db::Value &value, const char *table, const char *column)
{
    // The message names the table and column, so the failing stored value can be found.
    if (value.isNull())
        throw AppError(AppError::kInvalidUseOfNull,
                       QStringLiteral("Invalid use of Null: %1.%2")
                           .arg(QLatin1String(table), QLatin1String(column)));
    return value;
}

// Reads the columns of one row.
class Row {
public:
    // Keeps a reference to the recordset, so each read follows the recordset's current row, and a
    // Row must not outlive its recordset.
    Row(const db::Recordset &rs, const char *table) : rs_(rs), table_(table) {}

    db::Value Required(const char *column) const
    {
        return pay::Required(rs_.Field(QLatin1String(column)), table_, column);
    }
    bool Flag(const char *column) const { return Required(column).toBool(); }
    std::int64_t Integer(const char *column) const { return Required(column).toInt(); }
    double Number(const char *column) const { return Required(column).toDouble(); }

    double NumberOr0(const char *column) const
    {
        // Optional number columns have no null check.
        return rs_.Field(QLatin1String(column)).toDouble();
    }
    bool FlagOrFalse(const char *column) const { return rs_.Field(QLatin1String(column)).toBool(); }
    QDate Date(const char *column) const
    {
        // When DateValue finds no date, the result is a default, invalid QDate.
        return DateValue(rs_.Field(QLatin1String(column))).value_or(QDate());
    }
    QString Text(const char *column) const { return rs_.Field(QLatin1String(column)).toString(); }

private:
    const db::Recordset &rs_;
    const char *table_;
};

// Everything the preparation copies from the contract, so that a loaded pay computes again as
// it was computed.
void LoadContract(PayEngine &engine, const Row &contract)
{
    PayState &state = engine.state;
    state.PayContractTypeId = contract.Integer("RelationId");
    state.PayWayOfRelation = int(contract.Integer("PayWay"));
    state.PayBasicRelation = contract.Flag("BasicRelation");
    state.PaySubRelation = contract.Flag("SubRelation");
    state.PayFMYBaseOnPrc = contract.Flag("FMYBaseOnPrc");
    state.PayHaveFMYDiscount = contract.Flag("HaveFMYDiscount");
    state.PayHaveExtraPRC = contract.Flag("HaveExtraPRC");
    state.PayIsGetting12Wages = contract.Flag("IsGetting12Wages");
    state.PayHasRaisedAllowance = contract.Flag("HasRaisedAllowance");
    state.PayDaysFromTimetable = contract.Flag("GetDaysFromTimetable");
    state.PayHaveMinusPRC = contract.Flag("HaveMinusPRC");
    state.PayBonusOnCalendarDays = contract.Flag("BonusBasedOnCalendarDays");
    state.PayExistTimetable = contract.Flag("ExistTimeTable");
    state.PayAverageAmnt = contract.NumberOr0("AverageAmnt");
    state.PayRelationStartDate = contract.Date("StartDate");
    state.PayRelationEndDate = contract.Date("EndDate");
    // The cover-pack code is trimmed, so comparisons on it ignore surrounding spaces.
    state.PayCoverPackCode = contract.Text("TCoverPackCode").trimmed();
    state.PayRelationType = int(contract.NumberOr0("RelationType"));
    state.PayComputeOtherTermsWithDays = contract.FlagOrFalse("ComputeOtherPayTermsWithDays");
    // The percentage is that of the context's current term, not a column of the pay. It is cached
    // in the run's lookups and queried only when not yet looked up.
    const int term = engine.context.CurrentPayTermId;
    state.PayCalcTermPrc = LookUp(engine.lookups, &RunLookups::termPercents, term,
                                  [&] { return PayTermPercent(engine.db, term); });
}

void LoadCeilings(PayState &state, const InsuranceCeilings &ceilings)
{
    state.PayMaxAmntIKA = ceilings.MaxAmntIKA.toDouble();
    state.PayMaxDailyAmntIKA = ceilings.MaxDailyAmntIKA.toDouble();
    // ConstIKA is the only ceiling column that must not be null; the amounts are converted as they
    // stand.
    state.PayConstIKA = Required(ceilings.ConstIKA, "RelationsPayIKAAmnts", "ConstIKA").toBool();
    state.PayConstIKAAmnt = ceilings.ConstIKAAmnt.toDouble();
}

void LoadPayRow(PayState &state, const Row &pay)
{
    // PayStoredId and PayMasterId are keyed on by the later loaders and by OtherPaysOfMonth, so
    // this row must be read before them.
    state.PayStoredId = pay.Integer("PayId");
    state.PayMasterId = pay.Integer("PayMasterId");
    state.PayCalcMonth = int(pay.Integer("PayMonth"));
    state.PayCalcYear = int(pay.NumberOr0("PayForYear"));
    state.PayStoredFMYIsGlobal = pay.Flag("PayFMYIsGlobal");
    state.PaySentToAPD = pay.Flag("PayIsSendToAPD");
    state.PaySentToFMY = pay.Flag("PayIsSendToFMY");
    state.PaySentToBNK = pay.Flag("PayIsSendToBNK");
    state.PayConstAmnt = pay.NumberOr0("PayConstAmnt");
    state.PayObligationIKADays = pay.NumberOr0("PayObligationIKADays");
    state.PayObligationHours = pay.NumberOr0("PayObligationHours");
    state.PayIkaDays = pay.NumberOr0("PayIkaDays");
    state.PayRemovedIkaDays = pay.NumberOr0("RemovedIkaDays");
    state.PayWeeklyHours = pay.NumberOr0("PayHours");
    state.PayDayAmnt = pay.NumberOr0("PayDayAmnt");
    state.PayLoanAmnt = pay.NumberOr0("PayLoanAmnt");
    state.PayMinusIKA = pay.NumberOr0("PayMinusIKA");
    state.PayIsNotPayed = pay.FlagOrFalse("IsNotPayed");
    state.PayRemoveIkaDays = pay.FlagOrFalse("RemoveIkaDays");
    state.PayIsPregnancy = pay.FlagOrFalse("IsPregnancy");
    state.PayTotalBaseAmnt = pay.NumberOr0("PayTotalBaseAmnt");
    state.PayOutAmnt = pay.NumberOr0("PayOutAmnt");
    state.PayCleanAmnt = pay.NumberOr0("PayCleanAmnt");
    state.PayMinusCleanAmnt = pay.NumberOr0("PayMinusCleanAmnt");
    state.PayTotalAmnt = pay.NumberOr0("PayTotalAmnt");
    state.PayClientSupportAmnt = pay.NumberOr0("PayClientSupportAmnt");
    state.PayFinalAmnt = pay.NumberOr0("PayFinalAmnt");
    state.PaySuspendFrom = pay.Date("PayAbsentStartDate");
    state.PaySuspendTo = pay.Date("PayAbsentEndDate");
    state.PayWTOTypeId = std::int64_t(pay.NumberOr0("PayWTOTypeId"));
}

// A retroactive-contributions pay stores its net less the untaxed part the user took off; the
// net routine must start again from the amount before that part, as it did when it computed.
void KeepRetroactiveNetBase(PayEngine &engine)
{
    constexpr int kRetroactiveContributionsTerm = kBackContributions;
    // Only the back-contributions term keeps a separate net base.
    if (engine.context.CurrentPayTermId != kRetroactiveContributionsTerm)
        return;
    PayState &state = engine.state;
    state.PayCleanBaseKept = true;
    state.PayCleanResultAmnt = state.PayCleanAmnt;
    // For example, a stored net of 900 with 100 taken off gives a base of 1000 and a result of
    // 900. When nothing was taken off, both are the stored net.
    state.PayCleanBaseAmnt =
        state.PayMinusCleanAmnt > 0
            ? ComputeDouble(state.PayCleanAmnt, QStringLiteral("+"), state.PayMinusCleanAmnt)
            : state.PayCleanAmnt;
}

// The employee's children, birth date and whether the new-insured ceilings apply.
void LoadEmployee(PayEngine &engine, const InsuranceCeilings &ceilings)
{
    PayState &state = engine.state;
    db::Recordset master = engine.db.Query(
        QStringLiteral("SELECT Children, ChildrenChecked, IsNewInsurance, DateOfBirth "
                       "FROM TeachersMaster WHERE Id = ?"),
        {Id(state.PayMasterId)});
    // Without an employee row, children, birth date and the new-insured flag keep their reset
    // values, and the contract's ceilings stay.
    if (master.Eof())
        return;
    // Children is set only when the column is numeric.
    if (const std::optional<double> children =
            NumericValue(master.Field(QStringLiteral("Children"))))
        state.PayChildren = int(*children);
    state.PayChildrenChecked = master.Field(QStringLiteral("ChildrenChecked")).toBool();
    state.PayDateOfBirth = DateValue(master.Field(QStringLiteral("DateOfBirth"))).value_or(QDate());
    state.PayIsNewInsurance = master.Field(QStringLiteral("IsNewInsurance")).toBool();
    // The new-insured ceilings replace the contract's only when the new monthly ceiling is
    // positive, and the daily one is taken along with it.
    if (state.PayIsNewInsurance && ceilings.MaxAmntIKANew.toDouble() > 0) {
        state.PayMaxAmntIKA = ceilings.MaxAmntIKANew.toDouble();
        state.PayMaxDailyAmntIKA = ceilings.MaxDailyAmntIKANew.toDouble();
    }
}

void LoadLeaveDates(PayEngine &engine, std::int64_t payId)
{
    PayState &state = engine.state;
    // Slot 0 holds an empty string, so the dates start at index 1.
    state.PayLeaveDates = {QString()};
    db::Recordset dates = engine.db.Query(
        QStringLiteral("SELECT AbsentDate FROM TeachersPayDates WHERE AbsentDate IS NOT NULL "
                       "AND PayId = ? ORDER BY Id"),
        {Id(payId)});
    for (; !dates.Eof(); dates.MoveNext()) {
        const db::Value value = dates.Field(0);
        const std::optional<QDate> date = DateValue(value);
        // A value that does not read as a date is kept as its text.
        state.PayLeaveDates.push_back(date ? date->toString(Qt::ISODate) : value.toString());
    }
}

void LoadPayIns(PayEngine &engine)
{
    PayState &state = engine.state;
    db::Recordset rows = engine.db.Query(
        QStringLiteral("SELECT TeachersPayIn.RelationsPayIn_ID, TeachersPayIn.PayIn_ID, "
                       "TeachersPayIn.PayInAmnt, TeachersPayIn.PayInComments, "
                       "SystemPayIn.Code AS ItemCode, "
                       "SystemPayIn.Description AS ItemDescription FROM TeachersPayIn "
                       "LEFT JOIN RelationsPayIn ON RelationsPayIn.ID = "
                       "TeachersPayIn.RelationsPayIn_ID LEFT JOIN SystemPayIn ON "
                       "SystemPayIn.ID = RelationsPayIn.SystemPayIn_ID "
                       "WHERE TeachersPay_PayID = ? ORDER BY TeachersPayIn.ID"),
        {Id(state.PayStoredId)});
    // Only the current pay column is cleared and refilled.
    ClearPayInLines(state, state.PayColumn);
    PayInLineColumn &column = state.PayInLineTable[std::size_t(state.PayColumn)];
    int loaded = 0;
    for (; !rows.Eof(); rows.MoveNext(), ++loaded) {
        // Loading more than kPayInGridRows lines throws before any write outside the grid.
        if (loaded >= kPayInGridRows)
            throw AppError::OutOfRange();
        const Row row(rows, "TeachersPayIn");
        const db::Value code = rows.Field(QStringLiteral("ItemCode"));
        const double amount = row.Number("PayInAmnt");

        PayInGridLine &grid = state.PayInGridLines[std::size_t(loaded)];
        // An earnings line whose item no longer joins gets placeholder code and description
        // instead of failing the load.
        grid.Code = code.isNull() ? QStringLiteral("ErrorCode") : code.toString();
        grid.Description =
            code.isNull() ? QStringLiteral("ErrorDescr") : row.Text("ItemDescription");
        // The grid amount is rounded through ComputeDouble, while the column line keeps the stored
        // amount as read.
        grid.Amount = ComputeDouble(amount, QStringLiteral("+"), 0);
        grid.RelationsPayInId = row.Integer("RelationsPayIn_ID");
        grid.TeachersRelationsPayInId = row.Integer("PayIn_ID");
        grid.Comment = row.Text("PayInComments");

        // Column lines start at index 1 and grid lines at 0, so grid line n is column entry n + 1.
        PayInLine &line = column[std::size_t(loaded + 1)];
        line.Code = grid.Code;
        line.Active = true;
        line.Amount = amount;
        line.RelationsPayInId = grid.RelationsPayInId;
        line.TeachersRelationsPayInId = grid.TeachersRelationsPayInId;
        line.Text = grid.Comment;
    }
    // The last row index is -1 when nothing was loaded; for example, 3 lines give 2.
    state.PayInLastRow = loaded - 1;
    state.PayInLineCount = 0;
}

void LoadPayOuts(PayEngine &engine)
{
    PayState &state = engine.state;
    db::Recordset rows = engine.db.Query(
        QStringLiteral("SELECT TeachersPayOut.ClientPayOutAmnt, TeachersPayOut.ClientPayOutPRC, "
                       "TeachersPayOut.ClientPayOutExtraAmnt, TeachersPayOut.MasterPayOutAmnt, "
                       "TeachersPayOut.MasterPayOutPRC, TeachersPayOut.RelationsPayOut_ID, "
                       "SystemPayOut.Code AS ItemCode, "
                       "SystemPayOut.Description AS ItemDescription FROM TeachersPayOut "
                       "LEFT JOIN RelationsPayOut ON RelationsPayOut.ID = "
                       "TeachersPayOut.RelationsPayOut_ID LEFT JOIN SystemPayOut ON "
                       "SystemPayOut.ID = RelationsPayOut.SystemPayOut_ID "
                       "WHERE TeachersPay_PayID = ? AND TeachersPayOut.RelationsPayOut_ID > 0 "
                       "ORDER BY TeachersPayOut.ID"),
        {Id(state.PayStoredId)});
    // Every deduction line is cleared, since the lines are loaded from row 0.
    state.DeductionLineTable = {};
    int loaded = 0;
    int taxAndLevy = 0;
    bool hasElige = false;
    bool hasLevy = false;
    for (; !rows.Eof(); rows.MoveNext(), ++loaded) {
        if (loaded >= kDeductionLines)
            throw AppError::OutOfRange();
        const Row row(rows, "TeachersPayOut");
        const QString code = row.Text("ItemCode").trimmed().toUpper();
        DeductionLine &line = state.DeductionLineTable[std::size_t(loaded)];
        // A missing item description gets a placeholder text, and the code still decides the
        // line's role.
        line.Description = rows.Field(QStringLiteral("ItemDescription")).isNull()
                               ? QStringLiteral("Λάθος Περιγραφή Κράτησης")
                               : row.Text("ItemDescription");
        line.EmployeeAmnt = row.Number("ClientPayOutAmnt");
        line.ClientPRC = row.Number("ClientPayOutPRC");
        line.ExtraAmnt = row.Number("ClientPayOutExtraAmnt");
        line.EmployerAmnt = row.Number("MasterPayOutAmnt");
        line.MasterPRC = row.Number("MasterPayOutPRC");
        line.RelationsPayOutId = row.Integer("RelationsPayOut_ID");

        // The roles go by code; the description is the shipped one, which may have been renamed.
        const bool isTax = code == kTaxCode || line.Description == kTaxText;
        const bool isLevy = code == kLevyCode || line.Description == kLevyText;
        if (isTax)
            state.PayFMYAmnt = line.EmployeeAmnt;
        if (isLevy)
            state.PayEEAAmnt = line.EmployeeAmnt;
        if (isTax || isLevy)
            ++taxAndLevy;
        hasLevy = hasLevy || isLevy;
        hasElige = hasElige || code == kEligeCode || line.Description == kEligeText;
    }
    // The last row leaves out the tax and levy lines. For example, 6 lines with one tax and one
    // levy line give 3.
    state.PayDeductionLastRow = loaded - taxAndLevy - 1;
    state.Indicators.lblNotEligeVisible = hasElige;
    state.Indicators.lbEEAAmntVisible = hasLevy;
}

void SetConstAmntIndicator(PayState &state, int payYear)
{
    // The imputed daily wage of the pay's year is kept in the state for the tooltip.
    state.ImputedDailyWage = ImputedDailyWageForYear(payYear);
    const QString amount = regional::FormatNumber(state.PayConstAmnt, u"#,###,##0.00");
    PayIndicators &indicators = state.Indicators;
    // Caption and tooltip are always filled; only the visibility depends on a positive imputed
    // amount.
    indicators.lbPayConstAmntVisible = state.PayConstAmnt > 0;
    indicators.lbPayConstAmntCaption =
        QStringLiteral("Οι Εισφορές υπολογίστηκαν με βάση τον Τεκμαρτό Μισθό: ") + amount;
    indicators.lbPayConstAmntToolTip =
        QStringLiteral("=> Τεκμαρτό ημερομίσθιο 1ης κλάσης * Ημέρες Εργασίας => ") +
        regional::PlainNumberText(state.ImputedDailyWage) + QStringLiteral(" * ") +
        regional::PlainNumberText(state.PayIkaDays) + QStringLiteral(" => ") + amount;
}

} // namespace

LoadResult LoadStoredPay(PayEngine &engine, std::optional<std::int64_t> TeacherRelationId,
                         std::optional<std::int64_t> PayId)
{
    PayState &state = engine.state;
    // The state is reset before any check, so even an early return leaves the reset state, and row
    // counters of -1 mean no lines.
    state.ResetPayState();
    state.PayInLastRow = -1;
    state.PayDeductionLastRow = -1;
    state.PayInRuleRow = PayInRuleRows{};
    state.PayInRuleId = 0;
    // Both ids are needed; either one missing returns NoArguments.
    if (!TeacherRelationId || !PayId)
        return {LoadStatus::NoArguments};
    state.PayRelationId = *TeacherRelationId;

    db::Recordset contract = engine.db.Query(
        QStringLiteral("SELECT RelationId, PayWay, BasicRelation, SubRelation, FMYBaseOnPrc, "
                       "HaveFMYDiscount, HaveExtraPRC, IsGetting12Wages, HasRaisedAllowance, "
                       "GetDaysFromTimetable, HaveMinusPRC, BonusBasedOnCalendarDays, "
                       "ExistTimeTable, AverageAmnt, StartDate, EndDate, TCoverPackCode, "
                       "RelationType, ComputeOtherPayTermsWithDays FROM TeachersRelations "
                       "WHERE Id = ?"),
        {Id(*TeacherRelationId)});
    if (contract.Eof())
        return {LoadStatus::NoContract};
    const Row contractRow(contract, "TeachersRelations");

    InsuranceCeilings ceilings;
    // Exactly one ceiling row is needed. Duplicates raise a notice when notices are attached and
    // fail, and no row fails without a notice.
    switch (FindCeilings(engine, contractRow.Integer("RelationId"), ceilings)) {
    case CeilingLookup::Duplicate:
        if (engine.notices)
            engine.notices->Notice(QString(), kDuplicateCeilingsText);
        return {LoadStatus::DuplicateCeilings};
    case CeilingLookup::None:
        return {LoadStatus::NoCeilings};
    case CeilingLookup::Found:
        break;
    }

    // The pay must belong to the contract: another contract's lines would be saved under it.
    db::Recordset pay = engine.db.Query(
        QStringLiteral("SELECT PayId, PayMasterId, PayMonth, PayYear, PayForYear, PayFMYIsGlobal, "
                       "PayIsSendToAPD, PayIsSendToFMY, PayIsSendToBNK, PayConstAmnt, "
                       "PayObligationIKADays, PayObligationHours, PayIkaDays, RemovedIkaDays, "
                       "PayHours, PayDayAmnt, PayLoanAmnt, PayMinusIKA, IsNotPayed, "
                       "RemoveIkaDays, IsPregnancy, PayTotalBaseAmnt, PayOutAmnt, PayCleanAmnt, "
                       "PayMinusCleanAmnt, PayTotalAmnt, PayClientSupportAmnt, PayFinalAmnt, "
                       "PayAbsentStartDate, PayAbsentEndDate, PayWTOTypeId FROM TeachersPay "
                       "WHERE PayId = ? AND PayTeacherRelationId = ?"),
        {Id(*PayId), Id(*TeacherRelationId)});
    // The pay id must also carry this contract, or the load stops with NoPay.
    if (pay.Eof())
        return {LoadStatus::NoPay};
    const Row payRow(pay, "TeachersPay");

    LoadLeaveDates(engine, *PayId);

    // The department hours go by the state's current PayDepartmentId, and a missing row passes
    // null to ReadObligationHours.
    db::Recordset department = engine.db.Query(
        QStringLiteral("SELECT ObligationHours, RealHours, ObligationDays, RealDays "
                       "FROM TeachersRelationsSchools WHERE TeachersRelations_Id = ? "
                       "AND Schools_ID = ?"),
        {Id(*TeacherRelationId), Id(state.PayDepartmentId)});
    ReadObligationHours(engine.context, state, department.Eof() ? nullptr : &department, false);

    // Order matters here. The pay row must come before the net base, the employee and the line
    // loaders that read it, and LoadEmployee must follow LoadCeilings so that the new-insured
    // ceilings are not overwritten.
    LoadPayRow(state, payRow);
    KeepRetroactiveNetBase(engine);
    LoadContract(engine, contractRow);
    LoadCeilings(state, ceilings);
    LoadEmployee(engine, ceilings);
    LoadPayIns(engine);
    LoadPayOuts(engine);
    // A PayYear of 0 or less falls back to the work date's year.
    const int payYear = int(pay.Field(QStringLiteral("PayYear")).toInt());
    SetConstAmntIndicator(state, payYear > 0 ? payYear : engine.context.WorkDate.year());
    return {};
}

} // namespace pay
