/*
 * Runs the steps of one pay column, without widgets, for both the window and the batch run.
 * ChooseColumn must put the column into the state before ComputeColumnPay calls the engine. A
 * non-zero adjustment for what the period's pays of the contract repay then changes the repayment.
 * For contracts with departments, BuildTotalColumn adds the department columns already held in
 * PayInLineTable into column 0. It takes hours, repayment and insured days from the other stored
 * columns and recomputes. CapTotalRepayment then limits that repayment to the net.
 * StoredDepartmentsTotal loads each stored department pay into one engine to rebuild that total as
 * a record.
 */
#include "pay/window/pay_flow.h"

#include "common/app_error.h"
#include "common/money.h"
#include "pay/engine/deductions.h"
#include "pay/engine/load_stored_pay.h"
#include "pay/engine/pay_in_lines.h"
#include "pay/engine/pay_terms.h"
#include "pay/engine/pay_totals.h"
#include "pay/engine/run_lookups.h"
#include "shell/messages/message_service.h"

#include <algorithm>

namespace paywindow {

using namespace pay::terms;

void ChooseColumn(pay::PayState &state, const Column &column)
{
    state.PayColumn = column.index;
    state.PayDepartmentId = column.schoolId;
    state.PayDepartmentCount = column.departmentCount;
    // The flag follows the count alone: a column whose departmentCount is 0 clears it, whatever
    // index it carries.
    state.PayUsesDepartments = column.departmentCount > 0;
}

pay::ComputePayResult ComputeColumnPay(pay::PayEngine &engine, std::int64_t contractId,
                                       const Column &column, bool checkCoverPackage)
{
    ChooseColumn(engine.state, column);
    pay::ComputePayResult result = pay::ComputePay(engine, contractId, checkCoverPackage);
    if (!result.ok())
        return result;
    const pay::EngineContext &context = engine.context;
    const double adjustment = RepaymentAdjustment(
        engine.db, contractId,
        {context.CurrentPayTermId, context.WorkDate.year(), context.WorkDate.month()},
        column.schoolId, column.departmentCount);
    // Only a non-zero adjustment touches the loan and payable; with 0 the repayment ComputePay set
    // stands.
    if (adjustment != 0) {
        engine.state.PayLoanAmnt = pay::LoanBalance(engine, adjustment);
        engine.state.PayFinalAmnt = pay::PayableAmount(engine);
    }
    return result;
}

void BuildTotalColumn(pay::PayEngine &engine, std::int64_t contractId, const PayPeriod &period)
{
    pay::PayState &state = engine.state;
    const QString plus = QStringLiteral("+");
    pay::ClearPayInLines(state, 0);
    pay::PayInLineColumn &total = state.PayInLineTable[0];
    // The bound on kPayInColumns keeps a department count larger than the table from reading past
    // its last column.
    for (int column = 1; column <= state.PayDepartmentCount && column < pay::kPayInColumns;
         ++column)
        for (int line = 1; line < pay::kPayInLines; ++line) {
            const pay::PayInLine &part =
                state.PayInLineTable[std::size_t(column)][std::size_t(line)];
            pay::PayInLine &sum = total[std::size_t(line)];
            sum.Amount = ComputeDouble(sum.Amount, plus, part.Amount);
            // Code, Active and the ids are overwritten by each department in turn, so for each
            // line the total keeps the last department's values.
            sum.Code = part.Code;
            sum.Active = part.Active;
            sum.RelationsPayInId = part.RelationsPayInId;
            sum.TeachersRelationsPayInId = part.TeachersRelationsPayInId;
        }
    const OtherColumns other = OtherColumnPays(engine.db, contractId, period, 0);
    state.PayLoanAmnt = other.loan;
    state.PayIkaDays = other.maxIkaDays;
    double gross = 0;
    for (int row = 0; row <= state.PayInLastRow && row < pay::kPayInGridRows; ++row) {
        const pay::PayInLine &line = total[std::size_t(row + 1)];
        pay::PayInGridLine &shown = state.PayInGridLines[std::size_t(row)];
        shown.Code = line.Code;
        shown.Description =
            pay::LookUp(engine.lookups, &pay::RunLookups::payInTotalDescriptions, line.Code, [&] {
                return engine.db
                    .Scalar(QStringLiteral("SELECT Description FROM SystemPayIn WHERE Code = ?"),
                            {line.Code})
                    .toString()
                    .trimmed();
            });
        shown.Amount = ComputeDouble(line.Amount, plus, 0);
        shown.RelationsPayInId = line.RelationsPayInId;
        shown.TeachersRelationsPayInId = line.TeachersRelationsPayInId;
        shown.Comment.clear();
        gross = ComputeDouble(gross, plus, shown.Amount);
    }
    // The gross is the sum of the shown rows 0 to PayInLastRow, not of every line summed above.
    state.PayTotalBaseAmnt = gross;
    // Real and weekly hours both take the hours stored in the other columns.
    state.PayRealHours = other.hours;
    state.PayWeeklyHours = other.hours;
    // Column 0 with the department count keeps PayUsesDepartments set while the total is
    // recomputed as the total.
    ChooseColumn(state, {0, 0, state.PayDepartmentCount});
    pay::RecomputePay(engine);
    // The cap runs after RecomputePay because it compares the repayment with the net that
    // recompute produced.
    CapTotalRepayment(engine);
}

void CapTotalRepayment(pay::PayEngine &engine)
{
    // The tax of the whole is above the departments' own, so their repayments may exceed the
    // total's net; the total repays at most its net, as any pay does.
    pay::PayState &state = engine.state;
    // Tax settlement pays are never capped, nor is a repayment already at or below the net.
    // Example: loan 500 against net 420 gives loan 420; against a net of -30 it gives 0, not a
    // negative repayment.
    if (engine.context.CurrentPayTermId == kTaxSettlement ||
        state.PayLoanAmnt <= state.PayTotalAmnt)
        return;
    state.PayLoanAmnt = std::max(state.PayTotalAmnt, 0.0);
    state.PayFinalAmnt = pay::PayableAmount(engine);
}

void ProposeRepayment(pay::PayEngine &engine)
{
    pay::PayState &state = engine.state;
    const pay::EngineContext &context = engine.context;
    const PayPeriod period{context.CurrentPayTermId, context.WorkDate.year(),
                           context.WorkDate.month()};
    // Only the total column of a contract with more than one department takes its departments'
    // repayment; a single-department contract is handled like any other pay.
    if (state.PayDepartmentCount > 1 && state.PayColumn == 0) {
        state.PayLoanAmnt = OtherColumnPays(engine.db, state.PayRelationId, period, 0).loan;
        CapTotalRepayment(engine);
    } else {
        state.PayLoanAmnt = pay::LoanBalance(
            engine, RepaymentAdjustment(engine.db, state.PayRelationId, period,
                                        state.PayDepartmentId, state.PayDepartmentCount));
    }
    // Both branches end with the payable computed again from the new repayment.
    state.PayFinalAmnt = pay::PayableAmount(engine);
}

PayRecord StoredDepartmentsTotal(db::Database &database, const pay::EngineContext &context,
                                 std::int64_t contractId)
{
    const PayPeriod period{context.CurrentPayTermId, context.WorkDate.year(),
                           context.WorkDate.month()};
    const DepartmentList list =
        ContractDepartments(database, contractId, context.CurrentCompanyId, period.payTermId);
    const int count = int(list.departments.size());
    pay::PayState state;
    // Batch mode is set before the engine is built on this state, and set again after each load
    // together with the column, so later steps see batch mode and the current department whatever
    // the load left in the state.
    state.PayBatchMode = true;
    pay::PayEngine engine(database, context, state, nullptr);
    // Departments are numbered from 1 so each lands in its own PayInLineTable column; department n
    // is entry n-1 of the list.
    for (int index = 1; index <= count; ++index) {
        const Column column{index, list.departments[std::size_t(index - 1)].id, count};
        const std::optional<std::int64_t> payId =
            StoredColumnPay(database, contractId, period, column.schoolId);
        ChooseColumn(state, column);
        // A missing stored pay or a failed load throws at once, so no partial total is ever
        // returned.
        if (!payId || !pay::LoadStoredPay(engine, contractId, *payId).ok())
            throw AppError(AppError::kOutOfRange,
                           QStringLiteral("Δεν βρέθηκε αποθηκευμένη μισθοδοσία τμήματος για το "
                                          "σύνολο της σύμβασης."));
        state.PayBatchMode = true;
        ChooseColumn(state, column);
    }
    // The total is built only once every department column has been loaded.
    BuildTotalColumn(engine, contractId, period);
    const SentMarks marks = StoredMarks(database, contractId, period, false);
    state.PaySentToAPD = marks.apd;
    state.PaySentToFMY = marks.fmy;
    state.PaySentToBNK = marks.bank;
    // The record carries the period's term and the working date of the context.
    return RecordFromState(state, period.payTermId, context.WorkDate);
}

void MessagePayNotices::Notice(const QString &title, const QString &text)
{
    // An empty title falls back to the window's caption.
    messages_.Info(title.isEmpty() ? caption_ : title, text);
}

} // namespace paywindow
