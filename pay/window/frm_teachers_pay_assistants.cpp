// The assistants of retroactive and sick-leave pays, and a sick-leave pay from the timetable.
#include "pay/engine/pay_terms.h"
#include "pay/window/frm_teachers_pay.h"

#include "common/money.h"
#include "pay/engine/day_hours_store.h"
#include "pay/engine/day_lines.h"
#include "pay/engine/timetable.h"
#include "pay/inputs/engine_context_fill.h"
#include "pay/window/pay_assistants.h"
#include "shell/context/working_context.h"
#include "shell/controls/date_box.h"
#include "shell/controls/locale_inputs.h"
#include "shell/main_window.h"
#include "shell/messages/message_service.h"

#include <QCheckBox>
#include <QTableView>
#include <algorithm>

namespace paywindow {

using namespace pay::terms;

namespace {

const QString kAssistantLocation = QStringLiteral("Αυτόματος Υπολογισμός Αποδοχών");

} // namespace

void frmTeachersPay::SickBenefitToMinusIka()
{
    state_.PayMinusIKA = state_.PaySickAmnt < state_.PayTotalBaseAmnt ? state_.PaySickAmnt : 0;
}

// Only a live pay whose term lies between kBackPayWithDeductions and kSickPay, other than
// kSeverancePay, opens an assistant. The two back-pay terms only take a period from frmANAD. Every
// other term runs frmAST inside EditWhole, so a failure anywhere after it puts the whole card
// back.
void frmTeachersPay::cmdComputeSalary_Click()
{
    const int term = held_.payTermId;
    if (!mPayIsLive || term < kBackPayWithDeductions || term == kSeverancePay || term > kSickPay)
        return;
    if (term == kBackPayWithDeductions || term == kBackPayWithoutDeductions) {
        frmANAD assistant(context_, messages_, state_.PayMasterId, this);
        // Only "Κλείσιμο" after a positive result hands the period back; the inputs take it
        // without running their own leaving handlers.
        if (messages_.Exec(assistant) != QDialog::Accepted)
            return;
        state_.PaySuspendFrom = assistant.FromDate();
        state_.PaySuspendTo = assistant.ToDate();
        mhAbsentStartDate->SetDate(state_.PaySuspendFrom);
        mhAbsentEndDate->SetDate(state_.PaySuspendTo);
        return;
    }

    // The assistant and what follows it change the pay whole or not at all.
    const auto untickWaitingDays = [this] {
        if (chkRemoveIKADays->isChecked()) {
            chkRemoveIKADays->setChecked(false);
            chkRemoveIKADays_Click();
        }
    };
    // Set only when the assistant was accepted and gave a period, so the pay is redrawn only for a
    // change that really happened.
    bool applied = false;
    const bool whole = EditWhole(
        QStringLiteral("η εφαρμογή του «") + kAssistantLocation + QStringLiteral("»"), [&] {
            frmAST assistant(context_, messages_, state_, this);
            if (messages_.Exec(assistant) != QDialog::Accepted)
                return;
            // One valid date is enough to go on; only a period with neither date valid is dropped.
            if (!state_.PaySuspendFrom.isValid() && !state_.PaySuspendTo.isValid())
                return;
            if (state_.PayWayOfRelation == 0 || state_.PayWayOfRelation == 2) {
                // The current days are noted as the old ones, and mAskRecompute is then cleared.
                // The days the assistant put in state_ are placed in the input, so the leaving
                // handler recomputes the base for them without asking.
                mhIKADays_GotFocus();
                mAskRecompute = false;
                mhIKADays->SetValue(state_.PayIkaDays);
                mhRemovedIkaDays->SetValue(PayHolds(mhIKADays));
                untickWaitingDays();
                mhIKADays_LostFocus();
                RecomputeDeductionsAndShow();
                RefreshGrids();
                // Runs after the gross has just been recomputed, so the sick amount is compared
                // with the new total.
                SickBenefitToMinusIka();
            } else if (state_.PayExistTimetable) {
                ComputeSalaryFromHours();
            } else {
                mhIKADays->SetValue(state_.PaySickDays);
                mhRemovedIkaDays->SetValue(PayHolds(mhIKADays));
                untickWaitingDays();
                // As the insured-days input does for an hourly contract: the days only.
                state_.PayIkaDays = PayHolds(mhIKADays);
                // The hours shown are stored first, so the hours handler compares the sick hours
                // with them and asks about recomputing only when they differ.
                state_.PayWeeklyHours = PayHolds(mhWeeklyHours);
                mhWeeklyHours->SetValue(state_.PaySickHours);
                mhWeeklyHours_LostFocus();
                tdbgPayAnalyze->setFocus();
                const double days = PayHolds(mhIKADays);
                // Daily amount = gross / days, or 0 with no days: a gross of 900 over 18 days
                // gives 50.
                state_.PayDayAmnt =
                    days > 0 ? ComputeDouble(PayHolds(mhTotalBaseAmnt), QStringLiteral("/"), days)
                             : 0;
                mhDailyAmnt->SetValue(state_.PayDayAmnt > 0 ? state_.PayDayAmnt : 0);
                SickBenefitToMinusIka();
            }
            applied = true;
        });
    // The form is redrawn only when the edit was kept and the assistant actually applied
    // something.
    if (whole && applied)
        ShowPayOnForm();
}

// Loads the relation's timetable, builds its day lines over the relation period, and saves their
// hours. It then reads the saved rows back and sums days, hours and amount into the base line and
// the insured days.
void frmTeachersPay::ComputeSalaryFromHours()
{
    db::Database &database = context_.AppDatabase;
    const QDate from = state_.PayRelationStartDate;
    const QDate to = state_.PayRelationEndDate;
    pay::LoadWeeklyTimetable(database, mProgramHours, state_.PayRelationId,
                             state_.PayWeek1Timetable, state_.PayWeek2Timetable, false);
    // Built for no contract, so that no stored day takes a line: the period comes from the
    // timetable alone, and the hours the clerk stored stay as they are.
    int week = 1;
    // Starting from -1 means no line is filled yet, so the build fills lines from the first one.
    state_.PayLastDayLine = -1;
    pay::BuildDayLines(database, 0, from, to, week, state_.PayLastDayLine, mProgramHours,
                       state_.PayDayLines, state_.PayWeek1Timetable, state_.PayWeek2Timetable,
                       false);
    pay::ClearHoursWorkTable(database);
    pay::SaveDayHours(database, pay::HeldEngineContext(context_, held_), state_.PayRelationId,
                      state_.PayDayLines, state_.PayLastDayLine, false, true);

    const QString plus = QStringLiteral("+");
    double days = 0;
    double amountTotal = 0;
    double hoursTotal = 0;
    for (db::Recordset rows = database.Query(
             QStringLiteral("SELECT * FROM temp.wTeachersPayHours WHERE TeacherRelationId = ? "
                            "AND PayTermId = ? AND PayYear = ?"),
             {db::Value(qlonglong(state_.PayRelationId)), 22, held_.workDate.year()});
         !rows.Eof(); rows.MoveNext()) {
        const QDate day = rows.Field(QStringLiteral("PayDate")).toDate();
        // Rows dated outside the relation period, or with no valid date, add nothing.
        if (!day.isValid() || day < from || day > to)
            continue;
        double slotAmount = 0;
        // Slots 0 to 4 are read. A slot with no amount is skipped; one with no hours counts its
        // amount as it stands; otherwise amount × hours is counted and its hours are added. For
        // example, 12 × 3 adds 36 to the amount and 3 to the hours.
        for (int slot = 0; slot <= 4; ++slot) {
            const double amount = rows.Field(QStringLiteral("PayAmnt%1").arg(slot)).toDouble();
            if (amount == 0)
                continue;
            const double hours = rows.Field(QStringLiteral("PayHours%1").arg(slot)).toDouble();
            if (hours == 0) {
                slotAmount = amount;
            } else {
                slotAmount = ComputeDouble(amount, QStringLiteral("*"), hours);
                hoursTotal = ComputeDouble(hoursTotal, plus, hours);
            }
            amountTotal = ComputeDouble(amountTotal, plus, slotAmount);
        }
        // slotAmount keeps the last non-zero slot of the row, so a day counts once when that slot
        // is positive, however many slots it used.
        if (slotAmount > 0)
            days = ComputeDouble(days, plus, 1);
    }
    // No cap on the amount: the pay shows what the hours earned.
    state_.PayIkaDays = InsuredDaysFromHours(held_.companyType, days, hoursTotal);
    // The counted days, at most 25, become the days that later edits of the insured-days input are
    // compared with.
    mOldIkaDays = std::min(days, 25.0);
    state_.PayRemovedIkaDays = state_.PayIkaDays;
    ShowTaxPercent();
    state_.PayWeeklyHours = hoursTotal;
    // Guarantees the base line at row 0 exists before it is written.
    if (state_.PayInLastRow < 0)
        state_.PayInLastRow = 0;
    state_.PayInGridLines[0].Description = QStringLiteral("Μισθός");
    state_.PayInGridLines[0].Amount = amountTotal;
    // The gross comes first, since the sick amount is compared with it. The second run computes
    // the deductions again with the new PayMinusIKA.
    RecomputeDeductionsAndShow();
    SickBenefitToMinusIka();
    RecomputeDeductionsAndShow();
    // Daily amount = gross / insured days, 0 with none.
    state_.PayDayAmnt =
        state_.PayIkaDays != 0
            ? ComputeDouble(state_.PayTotalBaseAmnt, QStringLiteral("/"), state_.PayIkaDays)
            : 0;
    RefreshGrids();
}

} // namespace paywindow
