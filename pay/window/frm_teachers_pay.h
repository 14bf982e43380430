#pragma once

#include "pay/engine/pay_state.h"
#include "pay/window/pay_corrections.h"
#include "pay/window/pay_flow.h"
#include "pay/window/pay_rules.h"
#include "pay/window/pay_store.h"
#include "shell/after_activation.h"
#include "shell/context/held_context.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <exception>
#include <functional>
#include <initializer_list>
#include <optional>
#include <utility>
#include <vector>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QListWidget;
class QToolButton;
class QProgressBar;
class QPushButton;
class QStandardItem;
class QStandardItemModel;
class QTabWidget;
class QTableView;

namespace shell {
class DateBox;
class EditQueue;
class MessageService;
class NumberInput;
class WorkingContext;
class frmMdi;
} // namespace shell

namespace payinputs {
class EmployeeSelectionPanel;
}

namespace paywindow {

// What the pay holds for an input of the card: the value the program last gave it or an edit of it
// last took. A figure typed and not yet taken counts for nothing until its edit's turn comes.
double PayHolds(const shell::NumberInput *input);

// "Ενημέρωση Μισθοδοσίας": the pay of an employee's contract for the current pay term and month,
// per department column: chosen from the employee list, computed or loaded, shown, stored,
// corrected or deleted; and the batch run over the list.
class frmTeachersPay : public QWidget {
    Q_OBJECT
public:
    frmTeachersPay(shell::WorkingContext &context, shell::MessageService &messages,
                   shell::frmMdi *mdi, QWidget *parent = nullptr);
    ~frmTeachersPay() override;

    payinputs::EmployeeSelectionPanel &Panel() const { return *panel_; }
    pay::PayState &State() { return state_; }
    bool PayIsLive() const { return mPayIsLive; }
    bool HasRelations() const { return mHasRelations; }
    PayMode Mode() const { return mode_; }

    // Form_Activate.
    void Activate(shell::ActivatedBy by = shell::ActivatedBy::Program);
    // The list read again when it may have changed since it was read, on the clerk's row. False
    // when it is still to be read: another workstation's hold stopped the read, or the clerk's own
    // work under way put it off.
    bool ReadListIfChanged();

    // Frame (the modes, locks and displays).
    void ShowPayPanel(bool show);
    // The list read again, if it changed, once the list is back in front of the card.
    void ReadListWhenBack();
    void LockPayInputs(bool locked);
    void SetPayCommands(PayMode mode);
    void ClearPayDisplay();
    void ApplyPayRights();
    QString PaySnapshotText() const;

    // Contracts, columns and showing a pay.
    void cmdContinue_Click();
    void cmdReturn_Click();
    void LoadTeacherRelations();
    void ContractSelected();
    void SchoolSelected();
    void ComputedPaySelected();
    void ShowPayOnForm();
    void ShowTaxPercent();
    // The leave type the pay holds, chosen in its list.
    void ShowLeaveType();

    // Storing, correcting, deleting, the batch run.
    void cmdCompute_Click();
    void cmdSave_Click();
    // After a Christmas bonus is stored, offers the employee's other contracts theirs. Whatever
    // it meets, nothing stored is left to store again; false when a contract's pay, never stored,
    // stays on the card for another try, or the window closed.
    bool OfferChristmasBonuses();
    void cmdEdit_Click();
    void cmdCancel_Click();
    void cmdDelete_Click();
    void cmdBatchCompute_Click();
    // Asks for a stop of a batch run between two pays.
    void StopBatch() { stopRequested_ = true; }
    // Told the percentage after each employee of a batch run, while its progress shows.
    std::function<void(int percent)> batchProgressed;
    // Pays of one commit of a batch run.
    int batchGroupPays = 500;

    // Corrections of the shown pay.
    void mhIKADays_GotFocus();
    void mhIKADays_LostFocus();
    void mhRemovedIkaDays_GotFocus();
    void mhRemovedIkaDays_LostFocus();
    void chkRemoveIKADays_Click();
    void mhWeeklyHours_LostFocus();
    void TypedDeductionLeft(TypedDeduction which);
    void UnlockTypedDeduction(TypedDeduction which);
    // The tax-law labels: the page of the machine setting "TaxCircular", http(s) only.
    void lbFMYAmnt_Click();
    void lbEEAAmnt_Click();
    void chkIsNotPayed_Click();
    void chkIsPregnancy_Click();
    // Stores the shown earnings row and recomputes the rows below it (asking first while the
    // change is the clerk's); the gross follows.
    void RecomputeLinesBelow(int row);
    // Totals the earnings rows into the gross, then recomputes the deductions and shows the pay.
    void RecomputeDeductionsAndShow();
    void chkShowComments_Click();
    // Enter in the deduction grid recomputes the totals, changed or not.
    void PayOutRecompute();

    // The absence period and the leave days panel.
    bool CheckLeavePeriod();
    bool CheckLeaveType();
    bool CheckLeaveDays();
    // Whether every day chosen lies within the period the card shows: else told, naming the days,
    // and the panel opened to correct them.
    bool CheckLeaveDaysInPeriod();
    // Lists the days of `start` to `end`, those chosen marked.
    void FillLeaveDayList(const QDate &start, const QDate &end);
    // The list of the period the pay holds, the chosen days marked; marks the clerk is changing
    // in the open panel stay while the period does.
    void ShowLeaveDays();
    // The days marked in the list are the days chosen, counted in "[n]".
    void TakeLeaveMarks();
    // Marks changed in the open panel of a leave pay and not confirmed, taken as "ΟΚ" takes
    // them: a save stores and counts what the clerk sees marked.
    void TakeOpenLeaveMarks();
    void picHolidays_Click();
    void chkSelStatus_Click();
    void lstHolidays_Click();
    void cmdOKHolidays_Click();
    void cmdCancelHolidays_Click();
    void mhAbsentStartDate_LostFocus();
    void mhAbsentEndDate_LostFocus();

    // The assistants of retroactive and sick-leave pays, and the sick-leave pay of a timetable
    // contract from its timetable's hours.
    void cmdComputeSalary_Click();
    void ComputeSalaryFromHours();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    // A read of what the window shows that failed: told once, another workstation's hold as
    // busy.
    void TellShownUnread(const QString &notRead, const QString &meanwhile,
                         const std::exception &error);
    // The focus on the employee list, after the card and its commands were hidden.
    void KeepFocusOnList();
    void BuildWidgets();
    QWidget *BuildPayTab();
    // The least size at which the pay card shows every caption whole.
    QSize CardSize();
    QWidget *BuildCommandBar();
    void WireCommands();

    pay::PayEngine Engine();
    PayPeriod Period() const;
    QString MonthName(int month) const;
    std::int64_t ContractId() const;
    std::int64_t ShownStoredPayId() const;
    bool Right(int letter) const; // 0 new, 1 edit, 2 delete
    // What the commands table is asked for the card in `mode`.
    PayCommandsInput CommandsInput(PayMode mode) const;
    // A command acts only when the current mode takes it and the user has its right, whoever
    // calls it.
    bool Works(PayCommand PayCommands::*command) const;
    bool PayProtected() const;
    bool PassProtection(const QString &prompt, const QString &title);

    void LoadContractDepartments();
    void LoadStoredDepartments(const std::vector<Department> &departments);
    void SelectSchool(int index);
    void ShowStoredPay(std::int64_t payId);
    void ShowComputedColumn();
    void ReturnToList(const QString &message);
    // Runs `show`, which reads and shows a pay of the employee: another workstation's hold stops
    // it whole, told once, and the window goes back to its list, where nothing half-read shows.
    void ShowUnlessHeld(const std::function<void()> &show);
    void RefreshGrids();
    // The grids' cells take edits by the card's lock, a live pay and the shown column.
    GridEdits CurrentGridEdits() const;
    void ApplyGridEdits();
    // Runs a handler of the clerk's; a failure shows the common error box.
    void Guarded(const QString &location, const std::function<void()> &handler);
    // A number input outside its range is refused with a message, the focus back in it, and gets
    // back `putBack` when given.
    bool InputInRange(shell::NumberInput *input, std::optional<double> value,
                      std::optional<double> putBack = std::nullopt);
    bool InputsInRange();
    // What the handling of a number input's edit notes of it: its value before the edit, and for
    // the days that a change of them asks before it recomputes.
    void NoteEntered(shell::NumberInput *input, double before);
    // What leaving a number input of the card does, in turn with the other edits, `typed` being
    // the value the clerk left in it and `edit` naming it: its value before is what the pay holds
    // for it when its turn comes (NumberInput::Kept); a value outside the input's range is refused
    // (put back, told, the focus back in it) and false.
    bool InputLeft(shell::NumberInput *input, const QString &edit, std::optional<double> typed);
    // The inputs of the card whose leaving is an edit of the pay: the number inputs and dates.
    std::vector<QWidget *> CardInputs() const;
    bool CardInput(const QObject *object) const;
    static bool Typing(const QWidget *input);
    // Queues the leaving of a card input with what it shows now.
    void QueueLeft(QWidget *input);
    // Queues what the clerk typed and has not had taken: in the input left for the menu bar, a
    // popup or another program, and in the input the focus is in.
    void TakeTyping();
    void InputLeftHandler(shell::NumberInput *input);
    // What an edit may change, taken before its handling runs.
    struct CardBefore {
        pay::PayState state;
        bool askRecompute = false;
        double oldIkaDays = 0;
        double oldRemovedIkaDays = 0;
        double oldFmyAmnt = 0;
        double oldEeaAmnt = 0;
        struct Number {
            QPointer<shell::NumberInput> input;
            std::optional<double> shown;
            std::optional<double> kept;
        };
        std::vector<Number> numbers;
        std::pair<QString, QString> dates[2]; // the absence dates shown and kept
        bool removeWaitingDays = false;
        bool pregnancy = false;
        bool notPaid = false;
        bool removedDaysReadOnly = true;
        int leaveType = -1;
    };
    CardBefore CardNow() const;
    // The pay state and the card back as they were: the lines and totals from the state, the
    // inputs as they showed (a value typed into another input, still to be handled, included).
    void PutBack(const CardBefore &before);
    // Runs `handler`, the handling of one edit, whole or not at all. When another workstation's
    // hold or a fault stops it, at whatever statement, the pay and the card go back to what they
    // were before it, `undo` puts the edit itself back (the input to the value it kept), the edits
    // made after it go back too, the clerk is told that `edit` (such as "η τιμή 20,00 στο πεδίο
    // «Ασφ. Ημερομίσθια»") was not taken, and the result is false, which stops the command that
    // ran the queue.
    bool EditWhole(const QString &edit, const std::function<void()> &handler,
                   const std::function<void()> &undo = {});
    void TellNotTaken(const QString &edit, bool later, const std::exception &error);
    // Queues the handling of an edit (an input or a date left, a grid cell changed, a box ticked)
    // after the edits before it (edits_), whole or not at all; `undo` puts the edit back when it
    // is not taken.
    void QueueEdit(const QString &edit, std::function<void()> handler, std::function<void()> undo);
    // What the clerk changed, as the input shows it, in the words of the box that tells it was
    // not taken.
    QString InputEditText(const shell::NumberInput *input) const;
    void EarningsCellEdited(int row, double typed);
    void DeductionCellEdited(int row, int column, const QString &text);
    // Runs what the edits queued; false when an input left was out of range (told, and put back).
    bool FinishPendingEdits();
    // The list commands and the window's close are off while a batch runs.
    void SetBatchRunning(bool running);
    // The contract's pays of the period read again as a stored pay of it is shown.
    void ReadWhatIsShown();
    void MergeTotalMarks();
    bool DropUnsaved(const QString &prompt, std::int64_t relationId);
    bool SavePay(const std::vector<std::int64_t> &replaces);
    // Kept: nothing stored, told, and the window as it was for another try.
    enum class SaveOutcome { Stored, Kept, Failed };
    // Stores the shown pay; with `withTotal` the total built again from the stored departments
    // too, in the same transaction. With `keepOnBusy` a save that another workstation's hold on
    // the file, another workstation's change of the pays or the writer refuses stores nothing,
    // says so and keeps the window as it was (Kept); any other failure shows the error box and
    // closes the window. A working company or period that is no longer the pay's stores nothing
    // either, says so and keeps the window as it was (Kept).
    SaveOutcome StorePays(const std::vector<std::int64_t> &replaces, bool withTotal,
                          bool keepOnBusy);
    // What a save command changes before it writes, put back when the save is refused as busy.
    struct BeforeSave {
        bool saveRequested = false;
        bool storedPayChanged = false;
        bool payIsLive = false;
        std::vector<bool> combosEnabled;
    };
    BeforeSave StateBeforeSave() const;
    void RestoreBeforeSave(const BeforeSave &before);
    // Whether `error` is another workstation's hold on the file: then it says so and that the
    // clerk may store again, and true.
    bool ToldBusy(const std::exception &error);
    // That the bonus stored stays stored, what stopped the offers, and the contracts from
    // `fromEntry` on that were not looked at.
    void TellBonusesOwed(int fromEntry, const std::exception &error);
    // Whether `error` says that another workstation changed, deleted, stored or marked sent the
    // contract's pays of the period since this window read them: then it says so, in the words
    // of the refused `write`, and true.
    bool ToldChangedElsewhere(const std::exception &error, RefusedWrite write);
    void TellChangedElsewhere(ChangedElsewhere change, RefusedWrite write);
    // What the writer refused, naming the employee and the contract (and the total, when it was
    // the total built from the departments); `cardKept`: the clerk's card stays.
    void TellRefused(const PayRefused &refused, bool total, bool cardKept);
    // Whether the working company or period is no longer the shown pay's: then it says so, and
    // true.
    bool ToldPeriodChangedSave();
    bool ToldPeriodChangedDelete();
    SaveRequest RequestFromInputs(const std::vector<std::int64_t> &replaces) const;
    PayRecord RecordFromInputs() const;
    bool PassSaveChecks();
    void Fail(const QString &location, const std::exception &error);
    void CloseByProgram();
    void WireCorrections();
    QWidget *BuildLeavePanel(QWidget *parent);
    // The select-all box ticked when every day listed is marked.
    void ShowSelectAll();
    // The leave panel closed and its list emptied, as another pay is shown.
    void CloseLeavePanel();
    // The period the date inputs hold (what their edits took, or what the program gave them).
    std::pair<QDate, QDate> LeavePeriodHeld() const;
    // The list of that period, the chosen days marked.
    void ListPeriodHeld();
    LineInputs Lines() const;
    bool AskRecompute(const QString &first, const QString &second);
    bool DepartmentTotalShown() const;
    bool DeductionGridEditable() const;
    void ComputeDeductionsAndShow();
    void OpenTaxLawPage();
    void SickBenefitToMinusIka();
    void PayInCellChanged(QStandardItem *item);
    void PayOutCellChanged(QStandardItem *item);
    void RestoreCell(QStandardItem *item, const QString &text);
    shell::NumberInput *TypedInput(TypedDeduction which) const;

    shell::WorkingContext &context_;
    // The company and period of the shown pay, the working ones when "Συνέχεια" opened the
    // employee's pays: the card computes, stores and deletes under these whatever the working
    // context says later.
    shell::HeldContext held_;
    shell::MessageService &messages_;
    QPointer<shell::frmMdi> mdi_;
    QString caption_;
    pay::PayState state_;
    MessagePayNotices notices_;
    // What the clerk's edits left to do, one step per edit in the order made: each input left
    // with the value it had when entered, each grid edit's recompute.
    shell::EditQueue *edits_ = nullptr;
    // The chosen contract's pays of the period as read when it was chosen or a stored pay of it
    // was last shown, and as this window's own saves and deletes left them since: every write
    // stores over these only.
    PeriodPays read_;

    bool mPayIsLive = false;
    bool mHasRelations = false;
    bool mProgramHours = false;
    QString mRights;
    std::int32_t rightsUser_ = 0; // the user mRights were read for
    int handling_ = 0;            // handlers of the clerk's under way
    bool mStoredPayChanged = false;
    bool mSaveRequested = false;
    QString mPaySnapshot;
    double mMaxDeptIkaDays = 0;
    std::int64_t mLastRelationId = 0;
    PayMode mode_ = kListMode;
    bool batchRunning_ = false;
    bool stopRequested_ = false;
    bool closingByProgram_ = false;
    // The departments shown again after a save's commit: a failure there leaves the pays
    // stored, told so, never as a save to try again.
    bool reReadAfterCommit_ = false;
    bool reReadFailed_ = false;
    bool schoolsShown_ = false;
    bool activating_ = false;
    bool emptyListTold_ = false;
    bool mAskRecompute = false;
    double mOldIkaDays = 0;
    double mOldRemovedIkaDays = 0;
    double mOldFmyAmnt = 0;
    double mOldEeaAmnt = 0;
    bool fillingGrids_ = false;
    bool inputsLocked_ = true;
    // A card input the focus left for the menu bar, a popup or another program with typing not
    // yet taken: the same edit goes on when the focus comes back to it.
    QPointer<QWidget> awayInput_;
    // The period the leave list lists, and whether the clerk changed its marks since it was
    // filled; the days chosen are the pay's (PayLeaveDates).
    std::pair<QDate, QDate> leaveListed_;
    bool leaveMarksChanged_ = false;
    bool fillingLeaveList_ = false;

    payinputs::EmployeeSelectionPanel *panel_ = nullptr;
    QTabWidget *ssNewEdit = nullptr;
    QLabel *lbGeneral = nullptr;
    QLabel *lbTeachersRelations = nullptr;
    QComboBox *cmbTeachersRelations = nullptr;
    QComboBox *cmbSchools = nullptr;
    QLabel *lbComputedPay = nullptr;
    QComboBox *cmbComputedPay = nullptr;
    QLabel *lbNewPay = nullptr;
    QLabel *lbForYear = nullptr;
    shell::NumberInput *mhForYear = nullptr;
    QGroupBox *Frame1 = nullptr;
    QLabel *lbIKADays = nullptr;
    shell::NumberInput *mhIKADays = nullptr;
    shell::NumberInput *mhRemovedIkaDays = nullptr;
    QCheckBox *chkRemoveIKADays = nullptr;
    QLabel *lbDailyAmnt = nullptr;
    shell::NumberInput *mhDailyAmnt = nullptr;
    QLabel *lbWeeklyHours = nullptr;
    shell::NumberInput *mhWeeklyHours = nullptr;
    QLabel *lbBaseAmnt0 = nullptr;
    shell::NumberInput *mhBaseAmnt0 = nullptr;
    QLabel *lbPayMonth = nullptr;
    shell::NumberInput *mhPayMonth = nullptr;
    QCheckBox *chkIsPregnancy = nullptr;
    QTableView *tdbgPayAnalyze = nullptr;
    QStandardItemModel *payInModel_ = nullptr;
    QCheckBox *chkShowComments = nullptr;
    QGroupBox *fcCompute = nullptr;
    QTableView *tdbgPayOutAnalyze = nullptr;
    QStandardItemModel *payOutModel_ = nullptr;
    shell::NumberInput *mhTotalBaseAmnt = nullptr;
    shell::NumberInput *mhOutAmnt = nullptr;
    shell::NumberInput *mhMinusCleanAmnt = nullptr;
    shell::NumberInput *mhCleanAmnt = nullptr;
    QLabel *lbFMYAmnt = nullptr;
    shell::NumberInput *mhFMYAmnt = nullptr;
    QLabel *lbFMYPrc = nullptr;
    QLabel *lbEEAAmnt = nullptr;
    shell::NumberInput *mhEEAAmnt = nullptr;
    QLabel *lbPayConstAmnt = nullptr;
    QLabel *lbKPK = nullptr;
    QLabel *lblNotElige[2] = {};
    QGroupBox *fcFinalCompute = nullptr;
    shell::NumberInput *mhTotalAmnt = nullptr;
    shell::NumberInput *mhLoanAmnt = nullptr;
    QLabel *lbMinusIKA = nullptr;
    shell::NumberInput *mhMinusIKA = nullptr;
    QLabel *lbClientSupportAmnt = nullptr;
    shell::NumberInput *mhClientSupportAmnt = nullptr;
    QLabel *lbFinalAmnt = nullptr;
    shell::NumberInput *mhFinalAmnt = nullptr;
    QCheckBox *chkIsNotPayed = nullptr;
    QLabel *lbLeaveType = nullptr;
    QComboBox *cmbWTOType = nullptr;
    QLabel *lbAbsentStartDate = nullptr;
    shell::DateBox *mhAbsentStartDate = nullptr;
    shell::DateBox *mhAbsentEndDate = nullptr;
    QLabel *lbHolidayDays = nullptr;
    QToolButton *picHolidays = nullptr;
    QGroupBox *fraHolidays = nullptr;
    QCheckBox *chkSelStatus = nullptr;
    QListWidget *lstHolidays = nullptr;
    QLabel *lbDaysCount = nullptr;
    QPushButton *cmdOKHolidays = nullptr;
    QPushButton *cmdCancelHolidays = nullptr;
    QPushButton *cmdComputeSalary = nullptr;
    QFrame *sspProgress = nullptr;
    QProgressBar *ProgBarBatch = nullptr;
    QPushButton *cmdStopBatch = nullptr;
    QFrame *sspCommand = nullptr;
    QPushButton *cmdCompute = nullptr;
    QPushButton *cmdBatchCompute = nullptr;
    QPushButton *cmdContinue = nullptr;
    QPushButton *cmdExit = nullptr;
    QPushButton *cmdSave = nullptr;
    QPushButton *cmdDelete = nullptr;
    QPushButton *cmdReturn = nullptr;
    QPushButton *cmdEdit = nullptr;
    QPushButton *cmdCancel = nullptr;
    QLabel *lbPayIsSaved = nullptr;
};

} // namespace paywindow
