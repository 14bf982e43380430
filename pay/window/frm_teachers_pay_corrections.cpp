// The clerk's corrections of the shown pay: amount inputs, flags and the two line grids.
#include "pay/engine/pay_terms.h"
#include "pay/window/frm_teachers_pay.h"

#include "common/money.h"
#include "pay/engine/deductions.h"
#include "pay/engine/pay_totals.h"
#include "pay/window/pay_dialogs.h"
#include "platform/locale/regional.h"
#include "shell/authored_texts.h"
#include "shell/context/working_context.h"
#include "shell/controls/date_box.h"
#include "shell/controls/edit_queue.h"
#include "shell/controls/locale_inputs.h"
#include "shell/messages/guard.h"
#include "shell/messages/message_service.h"
#include "shell/startup/code_checks.h"

#include <QAbstractItemDelegate>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QTableView>
#include <QUrl>
#include <utility>

namespace paywindow {

using namespace pay::terms;

namespace {

const QString kMoney = QStringLiteral("#,###,##0.00");
const QString kCorrectionLocation = QStringLiteral("Διόρθωση Μισθοδοσίας Εργαζομένου");
// Joins the two lines of a recompute question.
const QString kCrLf = QStringLiteral("\r\n");
// Names the deduction recompute in the message shown when it is not taken.
const QString kDeductionsRecomputed = QStringLiteral("η επανάληψη του υπολογισμού των Κρατήσεων");

// A linear search of the list; an empty list holds nothing.
bool TermIn(int term, std::initializer_list<int> terms)
{
    return std::find(terms.begin(), terms.end(), term) != terms.end();
}

// The terms whose insured-days change offers to recompute the base line from the program.
bool MonthlyTerm(int term)
{
    return IsMonthTerm(term) || term == kSickPay || term == kSuspension;
}

// The focus gone to a popup, to the menu bar or to another program leaves the edit going on: the
// clerk comes back to it. A box of the program's own is handled as a leaving, as before.
bool LeavesTheInput(const QFocusEvent &event)
{
    switch (event.reason()) {
    case Qt::PopupFocusReason:
    case Qt::MenuBarFocusReason:
        return false;
    case Qt::ActiveWindowFocusReason:
        // activeWindow is null when another program took the focus; only a window of this program
        // counts as leaving.
        return QApplication::activeWindow() != nullptr;
    default:
        return true;
    }
}

// The menu bar and the popups (menus, lists, the calendar): the clerk goes there and comes back
// to the input.
bool AsideOfTheCard(const QWidget &widget)
{
    return qobject_cast<const QMenuBar *>(&widget) || widget.window()->windowType() == Qt::Popup;
}

} // namespace

void frmTeachersPay::WireCorrections()
{
    // The number inputs and the dates are left alike, and handled in turn.
    for (QWidget *input : CardInputs())
        input->installEventFilter(this);
    // A box ticked is an edit like a value typed: handled in turn with the edits before it, and
    // put back as it was when it is not taken.
    const auto tick = [this](QCheckBox *box, void (frmTeachersPay::*handler)()) {
        // clicked comes only from the clerk, never from setChecked, so putting a box back does not
        // queue another edit.
        connect(box, &QCheckBox::clicked, this, [this, box, handler](bool ticked) {
            // Guarded, so an undo that runs after the box is gone does nothing.
            const QPointer<QCheckBox> clicked(box);
            QueueEdit(
                QStringLiteral("η επιλογή «") + box->text() + QStringLiteral("»"),
                [this, handler] { (this->*handler)(); },
                [clicked, ticked] {
                    if (!clicked)
                        return;
                    const QSignalBlocker block(clicked);
                    // !ticked is the state before the click; the blocker keeps toggled handlers
                    // from running again.
                    clicked->setChecked(!ticked);
                });
            // Run at once, so the tick and every edit queued before it are handled now, in order.
            edits_->Run();
        });
    };
    tick(chkRemoveIKADays, &frmTeachersPay::chkRemoveIKADays_Click);
    tick(chkIsPregnancy, &frmTeachersPay::chkIsPregnancy_Click);
    // toggled also fires on setChecked, so PutBack's restore of this box redraws the final amount
    // to match.
    connect(chkIsNotPayed, &QCheckBox::toggled, this, [this] { chkIsNotPayed_Click(); });
    connect(chkShowComments, &QCheckBox::toggled, this, [this] { chkShowComments_Click(); });
    // The grids filled by the program are no edit of the clerk's: nothing runs before them.
    connect(payInModel_, &QStandardItemModel::itemChanged, this, [this](QStandardItem *item) {
        if (!fillingGrids_)
            Guarded(kCorrectionLocation, [this, item] { PayInCellChanged(item); });
    });
    connect(payOutModel_, &QStandardItemModel::itemChanged, this, [this](QStandardItem *item) {
        if (!fillingGrids_)
            Guarded(kCorrectionLocation, [this, item] { PayOutCellChanged(item); });
    });
    // A left click on these labels opens the tax page (see eventFilter).
    for (QWidget *label : std::initializer_list<QWidget *>{lbFMYAmnt, lbEEAAmnt})
        label->installEventFilter(this);
    tdbgPayOutAnalyze->installEventFilter(this);
    // Enter that closes an editor recomputes too, also when the value stayed.
    connect(tdbgPayOutAnalyze->itemDelegate(), &QAbstractItemDelegate::closeEditor, this,
            [this](QWidget *, QAbstractItemDelegate::EndEditHint hint) {
                // The undo is empty: a failed recompute is already undone by EditWhole putting the
                // card back.
                if (hint == QAbstractItemDelegate::SubmitModelCache && DeductionGridEditable())
                    QueueEdit(kDeductionsRecomputed, [this] { PayOutRecompute(); }, {});
            });
    // The leave type chosen is what the pay holds, so that a redraw shows it and the save stores
    // it; handled in turn with the edits before it.
    connect(cmbWTOType, qOverload<int>(&QComboBox::activated), this, [this](int index) {
        QueueEdit(
            QStringLiteral("η επιλογή «") + cmbWTOType->itemText(index) +
                QStringLiteral("» στο πεδίο «Τύπος Αδείας»"),
            [this, type = cmbWTOType->itemData(index).toLongLong()] { state_.PayWTOTypeId = type; },
            [this] { ShowLeaveType(); });
        edits_->Run();
    });
    // Typing left aside for the menu bar or a popup is taken once the focus goes anywhere else.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        // Focus going back into the same input, or into the menu bar or a popup, leaves the typing
        // set aside.
        if (awayInput_ && now && now != awayInput_ && !AsideOfTheCard(*now))
            TakeTyping();
    });
}

std::vector<QWidget *> frmTeachersPay::CardInputs() const
{
    // Fourteen inputs, numbers and dates together. The event filter and CardInput both use this
    // list.
    return {mhIKADays,   mhRemovedIkaDays, mhWeeklyHours,       mhFMYAmnt,      mhEEAAmnt,
            mhLoanAmnt,  mhMinusIKA,       mhClientSupportAmnt, mhPayMonth,     mhDailyAmnt,
            mhBaseAmnt0, mhForYear,        mhAbsentStartDate,   mhAbsentEndDate};
}

bool frmTeachersPay::CardInput(const QObject *object) const
{
    const std::vector<QWidget *> inputs = CardInputs();
    return std::find(inputs.begin(), inputs.end(), object) != inputs.end();
}

bool frmTeachersPay::Typing(const QWidget *input)
{
    // Only number and date inputs can hold typing; any other widget, or null, counts as none.
    if (const auto *number = qobject_cast<const shell::NumberInput *>(input))
        return number->HasTyping();
    if (const auto *date = qobject_cast<const shell::DateBox *>(input))
        return date->HasTyping();
    return false;
}

void frmTeachersPay::TakeTyping()
{
    // The input left aside, then the one the focus is in: what the clerk typed there is handled
    // before anything acts on the pay.
    if (const QPointer<QWidget> away = std::exchange(awayInput_, nullptr); away)
        QueueLeft(away);
    QWidget *focus = QApplication::focusWidget();
    if (CardInput(focus) && Typing(focus))
        QueueLeft(focus);
}

void frmTeachersPay::QueueLeft(QWidget *input)
{
    // A step carries what the clerk typed into its input. Left without typing (a box or a click
    // took the focus as the clerk entered it), it reads the input when its turn comes, after the
    // redraws of the steps before it, never a figure those steps have since replaced.
    const bool typed = Typing(input);
    // The values are carried only when there was typing. Otherwise the step reads the input when
    // its turn comes.
    if (auto *number = qobject_cast<shell::NumberInput *>(input)) {
        // Handled, when its turn comes, compared with what the pay holds for it then; put back to
        // that when an edit before it is not taken.
        const QPointer<shell::NumberInput> left(number);
        std::optional<std::pair<QString, std::optional<double>>> carried;
        if (typed)
            carried.emplace(InputEditText(number), number->Value());
        edits_->Add(
            [this, left, carried] {
                // An input destroyed before its turn counts as taken, so the queue goes on.
                if (!left)
                    return true;
                return carried ? InputLeft(left, carried->first, carried->second)
                               : InputLeft(left, InputEditText(left), left->Value());
            },
            [left] {
                if (left)
                    left->SetValue(left->Kept());
            });
        return;
    }
    auto *date = qobject_cast<shell::DateBox *>(input);
    if (!date)
        return;
    const QPointer<shell::DateBox> left(date);
    // Picks which date handler the step runs.
    const bool start = date == mhAbsentStartDate;
    const std::optional<QString> carried =
        typed ? std::optional<QString>(date->LeftText()) : std::nullopt;
    const QString field = start ? QStringLiteral(" στο πεδίο «Ημ/νία Από»")
                                : QStringLiteral(" στο πεδίο «Ημ/νία Εώς»");
    // Both the text shown and the kept date go back to the kept date.
    const auto putBack = [left] {
        if (left)
            left->PutBack(left->Kept(), left->Kept());
    };
    edits_->Add(
        [this, left, start, carried, field, putBack] {
            if (!left)
                return true;
            const QString text = carried.value_or(left->LeftText());
            // Unlike numbers, a date is not checked against a range; a failing handler puts the
            // card back.
            return EditWhole(
                QStringLiteral("η ημερομηνία ") + text + field,
                [this, left, start, text] {
                    left->Take(text);
                    if (start)
                        mhAbsentStartDate_LostFocus();
                    else
                        mhAbsentEndDate_LostFocus();
                },
                putBack);
        },
        putBack);
}

bool frmTeachersPay::eventFilter(QObject *watched, QEvent *event)
{
    // A left-button release on either label opens the tax page and is not passed on.
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        if (watched == lbFMYAmnt) {
            lbFMYAmnt_Click();
            return true;
        }
        if (watched == lbEEAAmnt) {
            lbEEAAmnt_Click();
            return true;
        }
    }
    if (event->type() == QEvent::KeyPress && watched == tdbgPayOutAnalyze) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Enter is swallowed only when the deduction grid may be edited; otherwise the grid
        // handles it as usual.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && DeductionGridEditable()) {
            QueueEdit(kDeductionsRecomputed, [this] { PayOutRecompute(); }, {});
            return true;
        }
    }
    if (event->type() == QEvent::KeyPress && (watched == mhFMYAmnt || watched == mhEEAAmnt)) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Only Ctrl+Alt+U with Shift up unlocks. Ctrl+Shift+Alt+U masks to all three modifiers,
        // which is not equal, so it is ignored.
        if (key->key() == Qt::Key_U &&
            (key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) ==
                (Qt::ControlModifier | Qt::AltModifier)) {
            const TypedDeduction which =
                watched == mhFMYAmnt ? TypedDeduction::Tax : TypedDeduction::Levy;
            Guarded(kCorrectionLocation, [this, which] { UnlockTypedDeduction(which); });
            return true;
        }
    }
    if (event->type() == QEvent::FocusIn && CardInput(watched)) {
        // Back from aside: the same edit goes on.
        if (watched == awayInput_)
            awayInput_ = nullptr;
        // Noted again when its edit's turn comes, with what the pay holds for it then.
        if (auto *input = qobject_cast<shell::NumberInput *>(watched))
            NoteEntered(input, input->Kept().value_or(0));
    } else if (event->type() == QEvent::FocusOut && CardInput(watched)) {
        // The event is never swallowed: the base result is returned on both paths.
        const bool handled = QWidget::eventFilter(watched, event);
        auto *input = static_cast<QWidget *>(watched);
        if (!LeavesTheInput(static_cast<const QFocusEvent &>(*event))) {
            // Taken once the focus goes elsewhere, or by the next command.
            if (Typing(input))
                awayInput_ = input;
            return handled;
        }
        // A real leaving ends any aside state for this input and queues its step.
        if (awayInput_ == input)
            awayInput_ = nullptr;
        QueueLeft(input);
        return handled;
    }
    return QWidget::eventFilter(watched, event);
}

// The step runs the handler inside EditWhole and reports whether it was kept. The same undo goes
// both to EditWhole, for this step's own failure, and to the queue.
void frmTeachersPay::QueueEdit(const QString &edit, std::function<void()> handler,
                               std::function<void()> undo)
{
    edits_->Add(
        [this, edit, handler = std::move(handler), undo] { return EditWhole(edit, handler, undo); },
        undo);
}

bool frmTeachersPay::FinishPendingEdits()
{
    // Typing is taken first, so the queue run holds every edit the clerk made; the result is what
    // the run reports.
    TakeTyping();
    return edits_->Run();
}

// Snapshots everything an edit can change: the pay state, the old-value fields, each number
// input's shown and kept values, both dates, three boxes, the read-only flag and the leave type.
frmTeachersPay::CardBefore frmTeachersPay::CardNow() const
{
    CardBefore card;
    card.state = state_;
    card.askRecompute = mAskRecompute;
    card.oldIkaDays = mOldIkaDays;
    card.oldRemovedIkaDays = mOldRemovedIkaDays;
    card.oldFmyAmnt = mOldFmyAmnt;
    card.oldEeaAmnt = mOldEeaAmnt;
    for (shell::NumberInput *input : findChildren<shell::NumberInput *>())
        card.numbers.push_back({input, input->Value(), input->Kept()});
    int which = 0;
    for (const shell::DateBox *date : {mhAbsentStartDate, mhAbsentEndDate})
        card.dates[which++] = {date->text(), date->Kept()};
    card.removeWaitingDays = chkRemoveIKADays->isChecked();
    card.pregnancy = chkIsPregnancy->isChecked();
    card.notPaid = chkIsNotPayed->isChecked();
    card.removedDaysReadOnly = mhRemovedIkaDays->isReadOnly();
    card.leaveType = cmbWTOType->currentIndex();
    return card;
}

void frmTeachersPay::PutBack(const CardBefore &before)
{
    state_ = before.state;
    mAskRecompute = before.askRecompute;
    mOldIkaDays = before.oldIkaDays;
    mOldRemovedIkaDays = before.oldRemovedIkaDays;
    mOldFmyAmnt = before.oldFmyAmnt;
    mOldEeaAmnt = before.oldEeaAmnt;
    // What follows from the state (the lines, the totals, the labels), then what the inputs
    // showed.
    RefreshGrids();
    ShowTaxPercent();
    ShowPayOnForm();
    // Inputs gone since the snapshot are skipped.
    for (const auto &[input, shown, kept] : before.numbers)
        if (input)
            input->PutBack(shown, kept);
    int which = 0;
    for (shell::DateBox *date : {mhAbsentStartDate, mhAbsentEndDate}) {
        const auto &[shown, kept] = before.dates[which++];
        date->PutBack(shown, kept);
    }
    for (const auto &[box, ticked] : {std::pair{chkRemoveIKADays, before.removeWaitingDays},
                                      std::pair{chkIsPregnancy, before.pregnancy}}) {
        // Blocked, so restoring a tick runs no handler on the restored state.
        const QSignalBlocker block(box);
        box->setChecked(ticked);
    }
    // Not blocked: its toggled handler sets the flag in state_ and the final amount's colours to
    // match.
    chkIsNotPayed->setChecked(before.notPaid);
    mhRemovedIkaDays->setReadOnly(before.removedDaysReadOnly);
    cmbWTOType->setCurrentIndex(before.leaveType);
}

bool frmTeachersPay::EditWhole(const QString &edit, const std::function<void()> &handler,
                               const std::function<void()> &undo)
{
    // Taken before the handler, so a throw at any depth returns the card to this exact point.
    const CardBefore before = CardNow();
    // handling_ is one higher while the handler runs, and drops back even when it throws.
    const QScopedValueRollback<int> handling(handling_, handling_ + 1);
    try {
        handler();
        return true;
    } catch (const std::exception &error) {
        // The card goes back before the box, so that the box stands over what is kept: the edits
        // after this one from the newest, then this one, so that an input edited again since ends
        // at what it held before this edit.
        PutBack(before);
        // Read before the drop, so the message can say that later edits were lost too.
        const bool later = edits_->Queued() > 0;
        edits_->DropQueued();
        if (undo)
            undo();
        TellNotTaken(edit, later, error);
        return false;
    }
}

void frmTeachersPay::TellNotTaken(const QString &edit, bool later, const std::exception &error)
{
    // Names this edit and, when later edits were dropped, says that they were dropped too.
    const QString notTaken =
        edit + QStringLiteral(" δεν καταχωρήθηκε") +
        (later ? QStringLiteral(", ούτε όσα αλλάξατε μετά από αυτήν") : QString());
    const QString kept =
        later ? QStringLiteral("Η μισθοδοσία έμεινε όπως ήταν πριν από αυτές τις αλλαγές· "
                               "καταχωρήστε τις ξανά σε λίγο.")
              : QStringLiteral("Η μισθοδοσία έμεινε όπως ήταν πριν από αυτή την αλλαγή· "
                               "καταχωρήστε την ξανά σε λίγο.");
    // The full exception is shown only when ToldBusyRead did not report it.
    if (!shell::ToldBusyRead(messages_, caption_, notTaken, kept, error))
        shell::ShowException(messages_, caption_, kCorrectionLocation, error);
}

QString frmTeachersPay::InputEditText(const shell::NumberInput *input) const
{
    // The caption comes from the range table when the name has an entry there, and from the object
    // name otherwise.
    const std::optional<InputRange> range = PayInputRange(input->objectName());
    // As the input shows the value once left, which it may not show yet.
    const std::optional<double> value = input->Value();
    // With no value, the number part is empty.
    return QStringLiteral("η τιμή ") +
           (value ? regional::FormatNumber(*value, input->DisplayFormat()) : QString()) +
           QStringLiteral(" στο πεδίο «") + (range ? range->caption : input->objectName()) +
           QStringLiteral("»");
}

// The days inputs set mAskRecompute, so their handlers ask before recomputing. The hours are
// written into state_ because mhWeeklyHours_LostFocus compares with state_.PayWeeklyHours. Tax and
// levy keep the snapshot that TypedDeductionLeft compares with.
void frmTeachersPay::NoteEntered(shell::NumberInput *input, double before)
{
    if (input == mhIKADays) {
        mAskRecompute = true;
        mOldIkaDays = before;
    } else if (input == mhRemovedIkaDays) {
        mAskRecompute = true;
        mOldRemovedIkaDays = before;
    } else if (input == mhWeeklyHours) {
        state_.PayWeeklyHours = before;
    } else if (input == mhFMYAmnt) {
        mOldFmyAmnt = before;
    } else if (input == mhEEAAmnt) {
        mOldEeaAmnt = before;
    }
}

bool frmTeachersPay::InputLeft(shell::NumberInput *input, const QString &edit,
                               std::optional<double> typed)
{
    // What the pay holds for the input now, after the edits before this one: a figure typed over
    // a value an earlier edit changed is compared with that value.
    const std::optional<double> before = input->Kept();
    // A value outside the input's range goes back to what the pay holds before the clerk is told,
    // so that the focus returns to it.
    if (!input->isReadOnly() && !InputInRange(input, typed, before))
        return false;
    // The old value is what the pay holds now, so the handler compares the typed figure with it.
    NoteEntered(input, before.value_or(0));
    const QPointer<shell::NumberInput> left(input);
    return EditWhole(
        edit,
        [this, input, typed] {
            // The pay holds the value left while it is handled; another input's typing still to
            // be taken counts for nothing here.
            input->Take(typed);
            // Each input either runs its own handler or writes its field into state_; others are
            // only taken.
            InputLeftHandler(input);
        },
        [left] {
            if (left)
                left->SetValue(left->Kept());
        });
}

void frmTeachersPay::InputLeftHandler(shell::NumberInput *input)
{
    if (input == mhIKADays) {
        mhIKADays_LostFocus();
    } else if (input == mhRemovedIkaDays) {
        mhRemovedIkaDays_LostFocus();
    } else if (input == mhWeeklyHours) {
        mhWeeklyHours_LostFocus();
    } else if (input == mhFMYAmnt) {
        TypedDeductionLeft(TypedDeduction::Tax);
    } else if (input == mhEEAAmnt) {
        TypedDeductionLeft(TypedDeduction::Levy);
    } else if (input == mhPayMonth) {
        state_.PayCalcMonth = int(PayHolds(mhPayMonth));
    } else if (input == mhForYear) {
        // A figure no handler of its own recomputes from is held by the pay all the same, so
        // that a redraw shows it, the save stores it and the steps that read it (the daily wage
        // for the leave terms' days, the hourly wage for the hours) compute with it.
        state_.PayCalcYear = int(PayHolds(mhForYear));
    } else if (input == mhDailyAmnt) {
        state_.PayDayAmnt = PayHolds(mhDailyAmnt);
    } else if (input == mhBaseAmnt0) {
        state_.PayAverageAmnt = PayHolds(mhBaseAmnt0);
    } else if (mPayIsLive && input == mhLoanAmnt) {
        state_.PayLoanAmnt = PayHolds(mhLoanAmnt);
        ShowPayOnForm();
    } else if (mPayIsLive && input == mhMinusIKA) {
        state_.PayMinusIKA = PayHolds(mhMinusIKA);
        // Only the deductions are recomputed here; the gross stays as it is.
        pay::PayEngine engine = Engine();
        pay::ComputeDeductions(engine);
        RefreshGrids();
        ShowPayOnForm();
    } else if (mPayIsLive && input == mhClientSupportAmnt) {
        state_.PayClientSupportAmnt = PayHolds(mhClientSupportAmnt);
        ShowPayOnForm();
    }
}

bool frmTeachersPay::InputInRange(shell::NumberInput *input, std::optional<double> value,
                                  std::optional<double> putBack)
{
    const std::optional<InputRange> range = PayInputRange(input->objectName());
    // No range for the input, or an empty value, passes. The bounds count as inside: with a range
    // of 1 to 10, both 1 and 10 pass and 10.5 fails.
    if (!range || !value || (*value >= range->low && *value <= range->high))
        return true;
    if (putBack)
        input->SetValue(*putBack);
    messages_.Warning(caption_, OutOfRangeText(*range));
    // The focus goes back to the input so the clerk corrects it there.
    input->setFocus();
    return false;
}

bool frmTeachersPay::InputsInRange()
{
    // Only visible, editable inputs are checked, and the check stops at the first failure. No
    // put-back is given, so the wrong figure stays for the clerk to correct.
    for (shell::NumberInput *input : findChildren<shell::NumberInput *>())
        if (!input->isReadOnly() && input->isVisibleTo(this) &&
            !InputInRange(input, input->Value()))
            return false;
    return true;
}

LineInputs frmTeachersPay::Lines() const
{
    return {mProgramHours, held_.workDate.month(), held_.workDate.year(), held_.payTermId};
}

bool frmTeachersPay::AskRecompute(const QString &first, const QString &second)
{
    // No is the default, so only an explicit Yes recomputes.
    return messages_.Show({shell::MessageIcon::Question, shell::MessageButtons::YesNo, caption_,
                           first + kCrLf + second, shell::Answer::No}) == shell::Answer::Yes;
}

bool frmTeachersPay::DepartmentTotalShown() const
{
    // True when there is more than one entry and the first one is chosen.
    return cmbSchools->count() > 1 && cmbSchools->currentIndex() == 0;
}

bool frmTeachersPay::DeductionGridEditable() const
{
    return CurrentGridEdits().deductions;
}

void frmTeachersPay::ComputeDeductionsAndShow()
{
    pay::PayEngine engine = Engine();
    pay::ComputeDeductions(engine);
    RefreshGrids();
    ShowPayOnForm();
}

void frmTeachersPay::RecomputeDeductionsAndShow()
{
    // No cap: a gross above 9.999.999 is stored as it is.
    state_.PayTotalBaseAmnt = GrossOfRows(state_);
    ComputeDeductionsAndShow();
}

// --- Days and hours ----------------------------------------------------------------------------

void frmTeachersPay::mhIKADays_GotFocus()
{
    NoteEntered(mhIKADays, PayHolds(mhIKADays));
}

void frmTeachersPay::mhIKADays_LostFocus()
{
    const double days = PayHolds(mhIKADays);
    const int term = held_.payTermId;
    // The days are stored as they are, and only the deductions follow.
    const auto noRecompute = [&] {
        state_.PayRealDays = days;
        state_.PayIkaDays = days;
        ComputeDeductionsAndShow();
    };
    // The program's recompute is offered only when the days changed, the term is monthly and the
    // relation way is not 1. A cleared mAskRecompute takes the recompute as accepted without
    // asking.
    if (days != mOldIkaDays && MonthlyTerm(term) && state_.PayWayOfRelation != 1) {
        const bool yes =
            !mAskRecompute ||
            AskRecompute(QStringLiteral("Προσοχή! Αλλάξατε τα Ασφαλιστικά Ημερομίσθια. "),
                         QStringLiteral("Θέλετε να ξαναϋπολογισθεί ο Βασικός Μισθός με βάση τα νέα "
                                        "Ασφαλιστικά Ημερομίσθια;"));
        if (yes) {
            state_.PayTotalBaseAmnt = 0;
            state_.PayInRuleId = 0;
            state_.PayInLineCount = 0;
            state_.PayRealDays = days;
            state_.PayIkaDays = days;
            // The waiting-days removal is unticked, since the removed days are reset to the new
            // days below.
            if (chkRemoveIKADays->isChecked()) {
                chkRemoveIKADays->setChecked(false);
                chkRemoveIKADays_Click();
            }
            mhRemovedIkaDays->SetValue(days);
            state_.PayRealHours = PayHolds(mhWeeklyHours);
            if (state_.PayWayOfRelation != 1 && state_.PayInLastRow >= 0) {
                pay::PayEngine engine = Engine();
                if (!state_.PayDaysFromTimetable)
                    RecomputeBaseLine(engine, Lines());
                else if (mOldIkaDays > 0)
                    state_.PayInGridLines[0].Amount = ComputeDouble(
                        state_.PayInGridLines[0].Amount / mOldIkaDays, QStringLiteral("*"), days);
            }
            // Recomputes from the earnings grid's current row, or from the top when no row is
            // current.
            RecomputeLinesBelow(tdbgPayAnalyze->currentIndex().isValid()
                                    ? tdbgPayAnalyze->currentIndex().row()
                                    : 0);
            ComputeDeductionsAndShow();
        } else {
            noRecompute();
        }
    } else if (days != mOldIkaDays &&
               TermIn(term, {kLeaveAllowance, kUntakenLeave, kUntakenLeaveInsured, kLeaveTaken})) {
        if (AskRecompute(QStringLiteral("Προσοχή! Αλλάξατε τα Ασφαλιστικά Ημερομίσθια. "),
                         QStringLiteral("Θέλετε να ξαναϋπολογισθεί ο Βασικός Μισθός με βάση τα "
                                        "νέα Ασφαλιστικά Ημερομίσθια;"))) {
            state_.PayRealDays = days;
            state_.PayIkaDays = days;
            state_.PayRealHours = PayHolds(mhWeeklyHours);
            ScaleLinesByDays(state_, days, mOldIkaDays, PayHolds(mhDailyAmnt));
            ComputeDeductionsAndShow();
        } else {
            noRecompute();
        }
    }
    // Stored on every path, including no change or a refused recompute.
    state_.PayIkaDays = days;
}

void frmTeachersPay::mhRemovedIkaDays_GotFocus()
{
    NoteEntered(mhRemovedIkaDays, PayHolds(mhRemovedIkaDays));
}

void frmTeachersPay::mhRemovedIkaDays_LostFocus()
{
    const double removed = PayHolds(mhRemovedIkaDays);
    const double insured = PayHolds(mhIKADays);
    // Only a sick-pay term whose removed days changed does anything; the days are stored below
    // either way.
    if (held_.payTermId == kSickPay && removed != mOldRemovedIkaDays) {
        const bool yes =
            !mAskRecompute ||
            AskRecompute(QStringLiteral("Προσοχή! Αλλάξατε τα Πραγματικά Ημερομίσθια Ασθενείας. "),
                         QStringLiteral("Θέλετε να ξαναϋπολογισθεί ο Βασικός Μισθός με βάση τα "
                                        "νέα Ασφαλιστικά Ημερομίσθια Ασθενείας;"));
        // Set before the answer, so the deductions computed below use the removed days whether or
        // not the base is recomputed.
        state_.PayRealDays = removed;
        state_.PayIkaDays = removed;
        if (yes) {
            state_.PayTotalBaseAmnt = 0;
            state_.PayInRuleId = 0;
            state_.PayInLineCount = 0;
            state_.PayRealHours = PayHolds(mhWeeklyHours);
            if (state_.PayInLastRow >= 0) {
                if (chkRemoveIKADays->isChecked() && state_.PayWayOfRelation == 1) {
                    // No insured days leave the base line as it is.
                    if (insured != 0)
                        state_.PayInGridLines[0].Amount =
                            ComputeDouble(state_.PayInGridLines[0].Amount, QStringLiteral("*"),
                                          removed / insured);
                } else {
                    pay::PayEngine engine = Engine();
                    RecomputeBaseLine(engine, Lines());
                }
            }
            RecomputeLinesBelow(0);
        }
        ComputeDeductionsAndShow();
    }
    state_.PayRemovedIkaDays = removed;
    // PayIkaDays goes back to the insured days once the computation above is done.
    state_.PayIkaDays = insured;
}

void frmTeachersPay::chkRemoveIKADays_Click()
{
    const bool ticked = chkRemoveIKADays->isChecked();
    // The removed-days input can be edited only while the box is ticked.
    mhRemovedIkaDays->setReadOnly(!ticked);
    // Notes the current removed days as the old ones, so the handler below sees the new value as a
    // change.
    mhRemovedIkaDays_GotFocus();
    const double insured = PayHolds(mhIKADays);
    mhRemovedIkaDays->SetValue(ticked ? WaitingDaysRemoved(insured) : insured);
    state_.PayRemoveIkaDays = ticked;
    // Cleared after the note sets it, so the recompute runs without asking.
    mAskRecompute = false;
    mhRemovedIkaDays_LostFocus();
}

void frmTeachersPay::mhWeeklyHours_LostFocus()
{
    const int term = held_.payTermId;
    // Only a live pay with a month term or sick pay recomputes from the hours.
    if (!mPayIsLive || !(IsMonthTerm(term) || term == kSickPay))
        return;
    const double hours = PayHolds(mhWeeklyHours);
    // Set by NoteEntered when the input was entered, so this is the value before the edit.
    const double oldHours = state_.PayWeeklyHours;
    if (hours != oldHours &&
        AskRecompute(QStringLiteral("Προσοχή! Αλλάξατε τις Ώρες Απασχόλησης. "),
                     QStringLiteral("Θέλετε να ξαναϋπολογισθεί ο Βασικός Μισθός με βάση τις νέες "
                                    "Ώρες Απασχόλησης;"))) {
        state_.PayTotalBaseAmnt = 0;
        state_.PayInRuleId = 0;
        state_.PayInLineCount = 0;
        state_.PayRealHours = hours;
        state_.PayRealDays = PayHolds(mhIKADays);
        if (state_.PayInLastRow >= 0) {
            pay::PayInGridLine &base = state_.PayInGridLines[0];
            if (state_.PayWayOfRelation == 1) {
                base.Amount = ComputeDouble(hours, QStringLiteral("*"), PayHolds(mhBaseAmnt0));
            } else if (!state_.PayDaysFromTimetable) {
                pay::PayEngine engine = Engine();
                RecomputeBaseLine(engine, Lines());
            } else if (oldHours > 0) {
                base.Amount = ComputeDouble(base.Amount / oldHours, QStringLiteral("*"), hours);
            }
        }
        RecomputeLinesBelow(0);
        state_.PayWeeklyHours = hours;
        ComputeDeductionsAndShow();
    }
    // Stored even when the recompute is refused.
    state_.PayWeeklyHours = hours;
}

// --- Tax and levy typed by hand ------------------------------------------------------------------

shell::NumberInput *frmTeachersPay::TypedInput(TypedDeduction which) const
{
    return which == TypedDeduction::Tax ? mhFMYAmnt : mhEEAAmnt;
}

void frmTeachersPay::TypedDeductionLeft(TypedDeduction which)
{
    shell::NumberInput *input = TypedInput(which);
    const double snapshot = which == TypedDeduction::Tax ? mOldFmyAmnt : mOldEeaAmnt;
    const double value = PayHolds(input);
    // Nothing happens when the pay is not live or the value equals the snapshot taken on entry.
    if (!mPayIsLive || value == snapshot)
        return;
    pay::PayEngine engine = Engine();
    const TypedOutcome outcome = ApplyTypedDeduction(engine, which, value, snapshot);
    // A refused value goes back to the snapshot. Only the no-line outcome warns the clerk; other
    // refusals just redraw.
    if (outcome != TypedOutcome::Applied) {
        input->SetValue(snapshot);
        RefreshGrids();
        if (outcome == TypedOutcome::NoLine)
            messages_.Warning(caption_, NoTypedRowText(which));
        return;
    }
    RefreshGrids();
    ShowPayOnForm();
}

void frmTeachersPay::UnlockTypedDeduction(TypedDeduction which)
{
    if (!mPayIsLive)
        return;
    const QString twoBreaks = kCrLf + kCrLf;
    const QString back =
        QStringLiteral("για να επιστρέψετε, κλείστε το παράθυρο (χωρίς να εισάγετε κωδικό).");
    const bool tax = which == TypedDeduction::Tax;
    const QString prompt =
        tax ? QStringLiteral("ΠΡΟΣΟΧΗ! Έχετε επιλέξει το ξεκλείδωμα του πεδίου του ΦΜΥ ") +
                  twoBreaks +
                  QStringLiteral("για να συνεχίσετε εισάγετε τον σχετικό κωδικό του Χρήστη "
                                 "Supervisor της εφαρμογής") +
                  twoBreaks + back
            : QStringLiteral("ΠΡΟΣΟΧΗ! Έχετε επιλέξει το ξεκλείδωμα του πεδίου της Ειδικής "
                             "Εισφοράς Αλληλεγγύης") +
                  twoBreaks +
                  QStringLiteral("για να συνεχίσετε εισάγετε τον κωδικό ασφαλείας του Χρήστη "
                                 "Supervisor της εφαρμογής") +
                  twoBreaks + back;
    const QString title = tax ? QStringLiteral("Ξεκλείδωμα πεδίου ΦΜΥ")
                              : QStringLiteral("Ξεκλείδωμα πεδίου Ειδικής Εισφοράς Αλληλεγγύης");
    // The input stays locked unless the supervisor check reports Passed.
    if (shell::CheckSupervisorCode(messages_, this, context_.AppDatabase, context_.CodeChecks,
                                   title, prompt) != shell::SupervisorCheck::Passed)
        return;
    shell::NumberInput *input = TypedInput(which);
    input->setReadOnly(false);
    QPalette palette = input->palette();
    // The background is set to the window colour of the application palette.
    palette.setColor(QPalette::Base, QApplication::palette().color(QPalette::Window));
    input->setPalette(palette);
}

// --- Tax-law labels ------------------------------------------------------------------------------

void frmTeachersPay::lbFMYAmnt_Click()
{
    OpenTaxLawPage();
}

void frmTeachersPay::lbEEAAmnt_Click()
{
    OpenTaxLawPage();
}

void frmTeachersPay::OpenTaxLawPage()
{
    // Nothing is shipped: the installation names the page, and only a web page is opened.
    const QString address = shell::WebAddress(QStringLiteral("TaxCircular"));
    // The address is trimmed before opening.
    if (shell::IsWebAddress(address))
        QDesktopServices::openUrl(QUrl(address.trimmed()));
}

// --- Flags ---------------------------------------------------------------------------------------

void frmTeachersPay::chkIsNotPayed_Click()
{
    const bool ticked = chkIsNotPayed->isChecked();
    state_.PayIsNotPayed = ticked;
    QPalette palette = mhFinalAmnt->palette();
    // When ticked, the final amount is shown in red and struck out; when unticked, in black and
    // not struck.
    palette.setColor(QPalette::Text, ticked ? QColor(Qt::red) : QColor(Qt::black));
    mhFinalAmnt->setPalette(palette);
    QPalette labelPalette = lbFinalAmnt->palette();
    labelPalette.setColor(QPalette::WindowText, ticked ? QColor(Qt::red) : QColor(Qt::black));
    lbFinalAmnt->setPalette(labelPalette);
    QFont font = mhFinalAmnt->font();
    font.setStrikeOut(ticked);
    mhFinalAmnt->setFont(font);
}

void frmTeachersPay::chkIsPregnancy_Click()
{
    state_.PayIsPregnancy = chkIsPregnancy->isChecked();
    ComputeDeductionsAndShow();
}

void frmTeachersPay::chkShowComments_Click()
{
    // Column 5 holds each earnings line's comment (see PayInCellChanged).
    tdbgPayAnalyze->setColumnHidden(5, !chkShowComments->isChecked());
}

// --- The line grids ------------------------------------------------------------------------------

void frmTeachersPay::RecomputeLinesBelow(int row)
{
    // A row outside 0 to PayInLastRow does nothing.
    if (row < 0 || row > state_.PayInLastRow)
        return;
    // The last row has nothing below it, so it never asks. Otherwise the clerk is asked only when
    // mAskRecompute is set. The engine call runs even when recompute is false.
    const bool recompute =
        row < state_.PayInLastRow &&
        (!mAskRecompute ||
         AskRecompute(QStringLiteral("Προσοχή! Αλλάξατε το ποσό κάποιας Αμοιβής."),
                      QStringLiteral("Θέλετε να ξαναϋπολογιστούν όλες οι Αμοιβές που βρίσκονται "
                                     "κάτω από αυτήν;")));
    pay::PayEngine engine = Engine();
    paywindow::RecomputeLinesBelow(engine, Lines(), row, recompute);
}

void frmTeachersPay::RestoreCell(QStandardItem *item, const QString &text)
{
    // The flag makes the itemChanged handler ignore this write back.
    fillingGrids_ = true;
    item->setText(text);
    fillingGrids_ = false;
    QApplication::beep();
}

void frmTeachersPay::PayInCellChanged(QStandardItem *item)
{
    const int row = item->row();
    // Rows past the last earnings line are not pay lines and are ignored.
    if (fillingGrids_ || row > state_.PayInLastRow)
        return;
    pay::PayInGridLine &line = state_.PayInGridLines[std::size_t(row)];
    // When earnings may not be edited, the cell goes back to what the line holds.
    if (!CurrentGridEdits().earnings) {
        RestoreCell(item, item->column() == 5 ? line.Comment
                                              : regional::FormatNumber(line.Amount, kMoney));
        return;
    }
    if (item->column() == 5) {
        // A comment is kept up to its first 100 characters, with no recompute.
        line.Comment = item->text().left(100);
        return;
    }
    // Only column 2, the amount, changes the pay.
    if (item->column() != 2)
        return;
    const std::optional<double> typed = ParseAmount(item->text());
    if (!typed) {
        RestoreCell(item, regional::FormatNumber(line.Amount, kMoney));
        return;
    }
    // The amount is taken, and the rest done, once the edit has finished: the question whether
    // to recompute the lines below comes after the click that ended the edit, and its command
    // goes on after the answer.
    QueueEdit(
        QStringLiteral("η τιμή ") + item->text() + QStringLiteral(" στην Αμοιβή «") +
            line.Description.trimmed() + QStringLiteral("»"),
        [this, row, amount = *typed] { EarningsCellEdited(row, amount); },
        [this] { RefreshGrids(); });
}

void frmTeachersPay::EarningsCellEdited(int row, double typed)
{
    // Checked again, since the edits before this one may have removed the row.
    if (row > state_.PayInLastRow)
        return;
    pay::PayInGridLine &line = state_.PayInGridLines[std::size_t(row)];
    // A line with a blank code holds 0, whatever was typed.
    const double amount =
        line.Code.trimmed().isEmpty() ? 0 : ComputeDouble(typed, QStringLiteral("+"), 0);
    const bool changed = amount != line.Amount;
    line.Amount = amount;
    if (changed) {
        // Set, so RecomputeLinesBelow asks before changing the lines below.
        mAskRecompute = true;
        RecomputeLinesBelow(row);
    }
    RecomputeDeductionsAndShow();
}

void frmTeachersPay::PayOutCellChanged(QStandardItem *item)
{
    const int row = item->row();
    // Only rows within the deduction table count, and only columns 1, 3 and 4 can be edited.
    if (fillingGrids_ || row >= pay::kDeductionLines)
        return;
    const int column = item->column();
    if (column != 1 && column != 3 && column != 4)
        return;
    // The text is captured now; it is parsed when the edit's turn comes.
    QueueEdit(
        QStringLiteral("η τιμή ") + item->text() + QStringLiteral(" στην Κράτηση «") +
            state_.DeductionLineTable[std::size_t(row)].Description.trimmed() + QStringLiteral("»"),
        [this, row, column, text = item->text()] { DeductionCellEdited(row, column, text); },
        [this] { RefreshGrids(); });
}

void frmTeachersPay::DeductionCellEdited(int row, int column, const QString &text)
{
    pay::DeductionLine &line = state_.DeductionLineTable[std::size_t(row)];
    std::optional<double> typed = ParseAmount(text);
    // An employee or extra amount that does not parse, or that is on a line with no description,
    // becomes 0. An employer amount that does not parse also ends up 0.
    if (column != 4 && (!typed || line.Description.trimmed().isEmpty()))
        typed = 0;
    // The cell shows cents: the pay holds what it shows.
    const double amount = RoundedToCents(typed.value_or(0));
    if (column == 4) {
        // The employer amount is taken without the gross check.
        line.EmployerAmnt = amount;
    } else {
        // The column edited takes the new amount and the other keeps its own, so both are checked
        // together against the gross.
        const double employee = column == 1 ? amount : line.EmployeeAmnt;
        const double extra = column == 3 ? amount : line.ExtraAmnt;
        if (!DeductionsWithinGross(state_, row, employee, extra, held_.payTermId)) {
            // The old amount back, with a beep, as the grid's own rule does.
            RefreshGrids();
            QApplication::beep();
            return;
        }
        line.EmployeeAmnt = employee;
        line.ExtraAmnt = extra;
    }
    PayOutRecompute();
}

void frmTeachersPay::PayOutRecompute()
{
    pay::PayEngine engine = Engine();
    // The levy input's visibility is passed to the recompute.
    RecomputeAfterDeductionEdit(engine, mhEEAAmnt->isVisible());
    RefreshGrids();
    ShowPayOnForm();
}

} // namespace paywindow
