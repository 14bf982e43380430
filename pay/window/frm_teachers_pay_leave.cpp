// The absence period of the shown pay and the leave days panel.
#include "pay/engine/pay_terms.h"
#include "pay/window/frm_teachers_pay.h"

#include "pay/engine/pay_totals.h"
#include "pay/window/leave_days.h"
#include "pay/window/pay_corrections.h"
#include "pay/window/pay_rules.h"
#include "shell/context/working_context.h"
#include "shell/controls/date_box.h"
#include "shell/controls/locale_inputs.h"
#include "shell/messages/message_service.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QToolButton>

namespace paywindow {

using namespace pay::terms;

namespace {

// Location name handed to Guarded along with each panel button handler.
const QString kLeaveLocation = QStringLiteral("Ανάλυση Άδειας");

// True only for the two retroactive-pay terms; the period handlers below keep only dates that read
// as dates for these terms and, for the end date, recompute the totals.
bool BackPay(int term)
{
    return term == kBackPayWithDeductions || term == kBackPayWithoutDeductions;
}

} // namespace

// Builds the hidden leave-days group: a select-all box, a multi-selection day list, a count label
// and OK/Cancel in a grid. It also wires picHolidays, which must already exist when this runs,
// together with the panel's own controls. The caller places the returned group.
QWidget *frmTeachersPay::BuildLeavePanel(QWidget *parent)
{
    fraHolidays = new QGroupBox(QStringLiteral("Ανάλυση Άδειας"), parent);
    fraHolidays->setObjectName(QStringLiteral("fraHolidays"));
    chkSelStatus = new QCheckBox(QStringLiteral("Επιλογή/Αποεπιλογή"), fraHolidays);
    chkSelStatus->setObjectName(QStringLiteral("chkSelStatus"));
    chkSelStatus->setToolTip(QStringLiteral("Επιλέξτε για επιλογή ή αποεπιλογή όλων"));
    lstHolidays = new QListWidget(fraHolidays);
    lstHolidays->setObjectName(QStringLiteral("lstHolidays"));
    lstHolidays->setSelectionMode(QAbstractItemView::MultiSelection);
    lbDaysCount = new QLabel(QStringLiteral("Πλήθος ημερών:"), fraHolidays);
    lbDaysCount->setObjectName(QStringLiteral("lbDaysCount"));
    cmdOKHolidays = new QPushButton(QStringLiteral("ΟΚ"), fraHolidays);
    cmdOKHolidays->setObjectName(QStringLiteral("cmdOKHolidays"));
    cmdCancelHolidays = new QPushButton(QStringLiteral("Ακύρωση"), fraHolidays);
    cmdCancelHolidays->setObjectName(QStringLiteral("cmdCancelHolidays"));
    auto *layout = new QGridLayout(fraHolidays);
    layout->addWidget(chkSelStatus, 0, 0, 1, 2);
    layout->addWidget(lstHolidays, 1, 0, 1, 2);
    layout->addWidget(lbDaysCount, 2, 0, 1, 2);
    layout->addWidget(cmdOKHolidays, 3, 0);
    layout->addWidget(cmdCancelHolidays, 3, 1);
    lstHolidays->setMinimumHeight(120);
    // The panel only appears through picHolidays_Click, after the period passes CheckLeavePeriod.
    fraHolidays->hide();
    // The clerk's clicks come after what the edits before them left to do.
    const auto click = [this](auto *button, void (frmTeachersPay::*handler)()) {
        // Each button runs its member handler inside Guarded, under the panel's location name.
        connect(button, &QAbstractButton::clicked, this, [this, handler] {
            Guarded(kLeaveLocation, [this, handler] { (this->*handler)(); });
        });
    };
    click(picHolidays, &frmTeachersPay::picHolidays_Click);
    click(chkSelStatus, &frmTeachersPay::chkSelStatus_Click);
    // Every selection change, whether from the clerk, chkSelStatus_Click or code, refreshes the
    // count and the select-all box. Only changes made outside FillLeaveDayList flag unconfirmed
    // marks, which ShowLeaveDays and TakeOpenLeaveMarks rely on.
    connect(lstHolidays, &QListWidget::itemSelectionChanged, this, [this] {
        lstHolidays_Click();
        if (!fillingLeaveList_)
            leaveMarksChanged_ = true;
        ShowSelectAll();
    });
    click(cmdOKHolidays, &frmTeachersPay::cmdOKHolidays_Click);
    click(cmdCancelHolidays, &frmTeachersPay::cmdCancelHolidays_Click);
    return fraHolidays;
}

bool frmTeachersPay::CheckLeavePeriod()
{
    // An empty for-year box is passed as 0. The working year is taken from the held work date.
    const LeaveCheck check = paywindow::CheckLeavePeriod(
        held_.payTermId, mhAbsentStartDate->Date(), mhAbsentEndDate->Date(),
        int(mhForYear->Value().value_or(0)), held_.workDate.year());
    if (check.ok)
        return true;
    messages_.Warning(caption_, check.text);
    // A refusal warns and then focuses whichever field the check names.
    if (check.focus == LeaveFocus::ForYear)
        mhForYear->setFocus();
    else
        mhAbsentStartDate->setFocus();
    return false;
}

bool frmTeachersPay::CheckLeaveType()
{
    // A negative index means no leave type is chosen in the combo.
    if (cmbWTOType->currentIndex() >= 0)
        return true;
    messages_.Warning(caption_, QStringLiteral("Λανθασμένος Τύπος Άδειας. Παρακαλώ διορθώστε"));
    cmbWTOType->setFocus();
    return false;
}

bool frmTeachersPay::CheckLeaveDays()
{
    // The type is checked before the period, and a refusal stops the later checks.
    if (!CheckLeaveType() || !CheckLeavePeriod())
        return false;
    // PayLeaveDates keeps an empty element 0, so a size above 1 means at least one chosen day.
    if (state_.PayLeaveDates.size() > 1)
        return true;
    messages_.Error(caption_,
                    QStringLiteral("Δεν έχετε επιλέξει τις ημέρες. Παρακαλώ επιλέξτε!\r\n"));
    // Opening the panel here rechecks the period before listing its days.
    picHolidays_Click();
    return false;
}

bool frmTeachersPay::CheckLeaveDaysInPeriod()
{
    const std::optional<QDate> from = mhAbsentStartDate->Date();
    const std::optional<QDate> to = mhAbsentEndDate->Date();
    // Empty date boxes pass this check; CheckLeavePeriod reports them.
    if (!from || !to)
        return true;
    // The chosen days are what the save stores; the list shows only those of the period.
    const std::vector<QDate> outside =
        DaysOutside(ChosenLeaveDays(state_.PayLeaveDates), *from, *to);
    // Example: with the period 03/05 to 10/05 and chosen days 02/05 and 04/05, only 02/05 is
    // reported and the panel is reopened.
    if (outside.empty())
        return true;
    messages_.Warning(caption_, DaysOutsideText(outside, *from, *to));
    picHolidays_Click();
    return false;
}

void frmTeachersPay::FillLeaveDayList(const QDate &start, const QDate &end)
{
    // The rollback keeps fillingLeaveList_ true for the whole body and restores it on every
    // return, so selections made while filling never flag changed marks.
    const QScopedValueRollback<bool> filling(fillingLeaveList_, true);
    leaveMarksChanged_ = false;
    // The listed period is recorded even when it is invalid, so ShowLeaveDays can compare it with
    // the held period later.
    leaveListed_ = {start, end};
    lstHolidays->clear();
    ShowSelectAll();
    // With an invalid end the list stays empty and the select-all box unchecked.
    if (!start.isValid() || !end.isValid())
        return;
    // Days are taken from start's month and year, from start's day to end's day. For example,
    // 03/05 to 06/05 gives four entries. The break stops at a day number the month lacks.
    for (int day = start.day(); day <= end.day(); ++day) {
        const QDate date(start.year(), start.month(), day);
        if (!date.isValid())
            break;
        auto *entry = new QListWidgetItem(LeaveDayEntry(date), lstHolidays);
        // The day of the month is kept on the item under Qt::UserRole.
        entry->setData(Qt::UserRole, day);
        // Chosen days come as list text, stored ones as ISO dates: compared as dates.
        for (std::size_t n = 1; n < state_.PayLeaveDates.size(); ++n)
            if (LeaveDayDate(state_.PayLeaveDates[n]) == date)
                entry->setSelected(true);
    }
    // This moves the current row to the first day without selecting it or changing the marks.
    if (lstHolidays->count() > 0)
        lstHolidays->setCurrentRow(0, QItemSelectionModel::NoUpdate);
    // Days added unmarked after marked ones change no selection: the box is looked at again.
    ShowSelectAll();
}

// Lists the period held in the date boxes' kept text, not what is being typed.
void frmTeachersPay::ListPeriodHeld()
{
    const auto [from, to] = LeavePeriodHeld();
    FillLeaveDayList(from, to);
}

void frmTeachersPay::ShowSelectAll()
{
    int chosen = 0;
    for (int row = 0; row < lstHolidays->count(); ++row)
        chosen += lstHolidays->item(row)->isSelected() ? 1 : 0;
    // An empty list always shows the box unchecked.
    chkSelStatus->setChecked(lstHolidays->count() > 0 && chosen == lstHolidays->count());
}

void frmTeachersPay::ShowLeaveDays()
{
    // Marks the clerk is changing in the open panel stay while it lists the period; a period
    // taken meanwhile takes them first, as "ΟΚ" would, so that nothing marked is lost.
    if (!fraHolidays->isHidden() && leaveMarksChanged_) {
        // If the open panel already lists the held period, the clerk's unconfirmed marks are left
        // as they are.
        if (leaveListed_ == LeavePeriodHeld())
            return;
        TakeLeaveMarks();
    }
    ListPeriodHeld();
}

std::pair<QDate, QDate> frmTeachersPay::LeavePeriodHeld() const
{
    const auto held = [](const shell::DateBox *date) {
        // Kept text that does not read as a date gives an invalid QDate, which FillLeaveDayList
        // lists as nothing.
        return date->DateOf(date->Kept()).value_or(QDate());
    };
    return {held(mhAbsentStartDate), held(mhAbsentEndDate)};
}

void frmTeachersPay::TakeLeaveMarks()
{
    // PayLeaveDates is rebuilt with an empty element 0, then the first ten characters (the
    // dd/MM/yyyy part) of each selected entry in row order. For example, three selected days show
    // "[3]" in lbHolidayDays.
    state_.PayLeaveDates.assign(1, QString());
    for (int row = 0; row < lstHolidays->count(); ++row)
        if (lstHolidays->item(row)->isSelected())
            state_.PayLeaveDates.push_back(lstHolidays->item(row)->text().left(10));
    leaveMarksChanged_ = false;
    lbHolidayDays->setText(QLatin1Char('[') + QString::number(state_.PayLeaveDates.size() - 1) +
                           QLatin1Char(']'));
}

void frmTeachersPay::TakeOpenLeaveMarks()
{
    // This applies only to the leave-taken term with the panel open and marks changed. Otherwise
    // PayLeaveDates is left untouched.
    if (held_.payTermId == kLeaveTaken && !fraHolidays->isHidden() && leaveMarksChanged_)
        TakeLeaveMarks();
}

void frmTeachersPay::CloseLeavePanel()
{
    // Marks left unconfirmed belong to the pay shown before.
    fraHolidays->hide();
    // Invalid dates empty the list, reset leaveListed_ and clear the changed flag.
    FillLeaveDayList(QDate(), QDate());
}

void frmTeachersPay::picHolidays_Click()
{
    // If the period is refused, the panel keeps its current list and visibility.
    if (!CheckLeavePeriod())
        return;
    ListPeriodHeld();
    // The count label is refreshed explicitly, since relisting may leave the selection unchanged
    // and emit no signal.
    lstHolidays_Click();
    fraHolidays->show();
}

void frmTeachersPay::chkSelStatus_Click()
{
    const bool all = chkSelStatus->isChecked();
    // Each setSelected can emit itemSelectionChanged, so ticking or unticking the box counts as
    // the clerk's change of marks.
    for (int row = 0; row < lstHolidays->count(); ++row)
        lstHolidays->item(row)->setSelected(all);
    if (lstHolidays->count() > 0)
        lstHolidays->setCurrentRow(0, QItemSelectionModel::NoUpdate);
    ShowSelectAll();
}

void frmTeachersPay::lstHolidays_Click()
{
    // The count follows the list's current selection rather than PayLeaveDates, so it includes
    // unconfirmed marks.
    lbDaysCount->setText(QStringLiteral("Πλήθος ημερών αδείας:") +
                         QString::number(lstHolidays->selectedItems().size()));
}

void frmTeachersPay::cmdOKHolidays_Click()
{
    TakeLeaveMarks();
    fraHolidays->hide();
}

void frmTeachersPay::cmdCancelHolidays_Click()
{
    // The marks go back to the days chosen, which the save stores.
    fraHolidays->hide();
    // Relisting reselects the days from PayLeaveDates and resets the changed flag.
    ListPeriodHeld();
}

// --- The period inputs ---------------------------------------------------------------------------

void frmTeachersPay::mhAbsentStartDate_LostFocus()
{
    const int term = held_.payTermId;
    // Nothing is written to the pay state unless mPayIsLive is set.
    if (!mPayIsLive)
        return;
    // A period's dates are held as the card shows them, so that a redraw shows and the save
    // stores the period typed; a retroactive pay's only when they read as dates.
    const std::optional<QDate> date = mhAbsentStartDate->DateOf(mhAbsentStartDate->Kept());
    if (BackPay(term)) {
        if (date)
            state_.PaySuspendFrom = *date;
    } else if (IsPeriodTerm(term)) {
        // Period terms take an invalid QDate when the text does not read as a date; the
        // leave-taken term then relists its days.
        state_.PaySuspendFrom = date.value_or(QDate());
        if (term == kLeaveTaken)
            ShowLeaveDays();
    }
}

void frmTeachersPay::mhAbsentEndDate_LostFocus()
{
    const int term = held_.payTermId;
    if (!mPayIsLive)
        return;
    const std::optional<QDate> date = mhAbsentEndDate->DateOf(mhAbsentEndDate->Kept());
    // Terms that are not retroactive are handled as in the start-date handler.
    if (!BackPay(term)) {
        if (IsPeriodTerm(term))
            state_.PaySuspendTo = date.value_or(QDate());
        if (term == kLeaveTaken)
            ShowLeaveDays();
        return;
    }
    // A retroactive pay whose end date does not read as a date leaves the state unchanged.
    if (!date)
        return;
    state_.PaySuspendTo = *date;
    // An end date outside the working year only stores the date, with no recomputation.
    if (date->year() != held_.workDate.year())
        return;
    // Retroactive pay of the working year: no tax is withheld; net, repayment (none for these
    // terms) and payable follow.
    pay::PayEngine engine = Engine();
    mhFMYAmnt->SetValue(0);
    WriteTypedRows(state_, TypedDeduction::Tax, 0, TypedRuleIds(engine.db, TypedDeduction::Tax));
    state_.PayFMYAmnt = 0;
    // The net is computed only after the tax rows and PayFMYAmnt have been zeroed. The repayment
    // proposal and the redraw come after the totals.
    state_.PayTotalAmnt = pay::NetAmount(engine);
    SubtractElige(state_);
    ProposeRepayment(engine);
    RefreshGrids();
    ShowPayOnForm();
}

} // namespace paywindow
