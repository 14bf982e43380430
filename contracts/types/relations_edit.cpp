// The edits of the contract-type window: its edit modes and blink, the edit-choice dialog, and
// the new, save, cancel and delete of a contract type with the change of its general tab.

#include "common/money.h"
#include "common/values.h"
#include "contracts/types/edit_confirm_dialog.h"
#include "contracts/types/history_grid_rules.h"
#include "contracts/types/relation_stores.h"
#include "contracts/types/relation_writes.h"
#include "contracts/types/relations_window.h"
#include "contracts/types/relations_window_internal.h"
#include "contracts/types/rule_checks.h"
#include "contracts/types/tab_lines.h"
#include "contracts/types/type_values.h"
#include "shell/context/wait_cursor.h"
#include "shell/context/working_context.h"
#include "shell/controls/array_grid.h"
#include "shell/controls/locale_inputs.h"
#include "shell/controls/record_list.h"
#include "shell/controls/record_navigator.h"
#include "shell/main_window.h"
#include "shell/messages/guard.h"
#include "shell/messages/message_service.h"
#include "shell/messages/repair_messages.h"
#include "shell/user_rights.h"
#include "shell/window_coordination.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>

namespace contracts {

namespace {

using internal::CellNumber;
using internal::kCaption;
using internal::WindowColour;

using internal::Colour;
using internal::kDeleteLetter;
using internal::kEditLetter;
using internal::kNewLetter;
using internal::kWindowName;

// A box whose Value is empty counts as 0, so a blank field gives 0 in CardCeilings.
double BoxValue(const shell::NumberInput *box)
{
    return box->Value().value_or(0);
}

} // namespace

// --- Wiring ----------------------------------------------------------------------------------

void frmRelations::WireEditHandlers()
{
    connect(cmdNew, &QPushButton::clicked, this, &frmRelations::NewClicked);
    connect(cmdSave, &QPushButton::clicked, this, &frmRelations::SaveRelation);
    connect(cmdCancel, &QPushButton::clicked, this, &frmRelations::CancelClicked);
    connect(cmdDelete, &QPushButton::clicked, this, &frmRelations::DeleteClicked);
    connect(cmdEditIKA, &QPushButton::clicked, this, &frmRelations::EditIKAClicked);
    connect(cmdSaveIKA, &QPushButton::clicked, this, &frmRelations::SaveCeilings);
    connect(cmdCancelIKA, &QPushButton::clicked, this, &frmRelations::CancelIKAClicked);
    connect(chkConstIKAAmnt, &QCheckBox::clicked, this, &frmRelations::ConstIKAClicked);
    // The four picture buttons share PictureClicked, and the captured index tells them apart: even
    // indexes tick every term, odd ones clear every term.
    for (int i = 0; i < 4; ++i)
        connect(pbValue[i], &QToolButton::clicked, this, [this, i] { PictureClicked(i); });
}

// --- Rights and messages ---------------------------------------------------------------------

bool frmRelations::CheckRight(int letter, const BusyTeller &toldBusy)
{
    // Rights are read again at every check, so a change to them made while the window is open
    // applies to the next action.
    try {
        UserRights = shell::GetUserRights(context_, kWindowName);
    } catch (const std::exception &error) {
        // The caller's teller gets the first chance to report a busy database in the words of its
        // action. Only when it declines, or when none was given, does the error go to ReportError.
        if (!toldBusy || !toldBusy(error))
            ReportError(QStringLiteral("frmRelations_GetUserRights"), error);
        return false;
    }
    if (Allowed(letter))
        return true;
    messages_.Warning(windowTitle(),
                      QStringLiteral("Δεν έχετε δικαίωμα για αυτή την ενέργεια στις Συμβάσεις."));
    return false;
}

bool frmRelations::CheckSaveRight(int letter, const QString &notSaved)
{
    // The lambda holds notSaved by reference. That is valid because CheckRight runs the lambda
    // before this call returns.
    return CheckRight(letter, [this, &notSaved](const std::exception &error) {
        return ToldBusySave(notSaved, error);
    });
}

bool frmRelations::CheckDeleteRight()
{
    return CheckRight(kDeleteLetter,
                      [this](const std::exception &error) { return ToldBusyDelete(error); });
}

bool frmRelations::CheckEditRight()
{
    return CheckRight(kEditLetter,
                      [this](const std::exception &error) { return ToldEditNotStarted(error); });
}

bool frmRelations::ToldEditNotStarted(const std::exception &error)
{
    return shell::ToldBusy(messages_, windowTitle(), QStringLiteral("η τροποποίηση δεν ξεκίνησε"),
                           error);
}

void frmRelations::EditNotStarted(const EditAnswer &before, const QString &location,
                                  const std::exception &error)
{
    // The dialog's answer goes with the edit it was for: the lists read later as before it.
    plEdit = before.plEdit;
    plOption = before.plOption;
    // A busy database gets its message from ToldEditNotStarted; any other error goes to
    // ReportError under `location`.
    if (!ToldEditNotStarted(error))
        ReportError(location, error);
}

bool frmRelations::AskDanger(const QString &text)
{
    return messages_.DangerQuestion(windowTitle(), text);
}

bool frmRelations::AskEditChoice()
{
    // The dialog is owned by the MDI frame when there is one, and by this window otherwise.
    QWidget *owner = mdi_ ? static_cast<QWidget *>(mdi_.data()) : this;
    frmEditConfirm dialog(messages_, owner);
    // The title bar's close answers as "Ακύρωση" does.
    const bool confirmed = messages_.Exec(dialog) == QDialog::Accepted;
    // plEdit records whether the clerk confirmed. plOption changes only on a confirm, so a cancel
    // keeps the earlier choice between in place and a new validity.
    plEdit = confirmed;
    if (confirmed)
        plOption = dialog.InPlace();
    return confirmed;
}

void frmRelations::FailAndClose(const QString &location, const std::exception &error)
{
    // The edit ends here, so other forms are enabled again before the window closes, as a return
    // to browse mode would do.
    EditMode = false;
    ReportError(location, error);
    if (mdi_)
        shell::EnableOtherForms(*mdi_, kWindowName, true);
    close();
}

bool frmRelations::ToldBusySave(const QString &notSaved, const std::exception &error)
{
    return shell::ToldBusySave(messages_, windowTitle(), notSaved, error);
}

bool frmRelations::ToldBusyDelete(const std::exception &error)
{
    return shell::ToldBusyDelete(messages_, windowTitle(), error);
}

void frmRelations::ShowTab(int tab)
{
    // The tab is enabled first. If it is already current, setCurrentIndex would emit no change, so
    // TabChanged is called directly to run that tab's set-up anyway.
    ssNewEdit->setTabEnabled(tab, true);
    if (ssNewEdit->currentIndex() == tab)
        TabChanged(tab);
    else
        ssNewEdit->setCurrentIndex(tab);
}

void frmRelations::PositionOn(std::int64_t id)
{
    // Off while the list refreshes, so the refresh's own moves do not reload the card; it is back
    // on before MoveTo, whose move should reload it.
    ReloadOnReposition = false;
    dDsList->Refresh();
    RelationCount = dDsList->RecordCount();
    lbRows->setText(QStringLiteral("Από:") + QString::number(RelationCount));
    ReloadOnReposition = true;
    const int row = dDsList->FindRow(QStringLiteral("Id"), id);
    // When the id is not found, or the list already stands on it, MoveTo would signal no move;
    // ListRepositioned is then called directly to load the card.
    if (row < 0 || row == dDsList->CurrentRow())
        ListRepositioned();
    else
        dDsList->MoveTo(row);
}

// After a save's commit: false when the list could not be read again, the clerk told that the
// record is stored all the same, never asked to save it again.
bool frmRelations::ShowStored(std::int64_t id)
{
    try {
        PositionOn(id);
        return true;
    } catch (const std::exception &) {
        // Set back here because the throw may come from Refresh, while PositionOn still has
        // reloading turned off.
        ReloadOnReposition = true;
        shell::ToldStoredNotRefreshed(messages_, windowTitle());
        return false;
    }
}

// --- Edit modes ------------------------------------------------------------------------------

void frmRelations::SetRelationEditMode(bool on)
{
    if (mdi_)
        shell::LockForEdit(*mdi_, kWindowName, on);
    SetCommandPanelMode(on);
    shell::ShowCardForEdit(*tdbg, *ssNewEdit, mdi_, on);
    // The title is reset only on leaving. On entering, the title the caller set just before stays,
    // as in NewClicked.
    if (!on)
        setWindowTitle(kCaption);
    EditMode = on;
    // The card is locked exactly when edit mode is off.
    LockRelationCard(!on);
}

void frmRelations::SetRelationFormMode(bool browse, int tabIndex)
{
    EditMode = !browse;
    if (mdi_) {
        shell::EnableOtherForms(*mdi_, kWindowName, browse);
        mdi_->SetToolbarForForm(kWindowName, browse);
    }
    // For a new type the command panel keeps its current visibility.
    if (!NewRelation)
        sspCommand->setVisible(browse);
    // The two info lines of all three tabs are cleared, whichever tab is being set.
    for (QLabel *line : {lbInfoIKAAmnts[0], lbInfoIKAAmnts[1], lbInfoPayOut[0], lbInfoPayOut[1],
                         lbInfoPayIn[0], lbInfoPayIn[1]})
        line->clear();
    switch (tabIndex) {
    case 0:
        SetGeneralTabMode(browse);
        break;
    case 1:
        SetPayOutTabMode(browse);
        break;
    case 2:
        SetPayInTabMode(browse);
        break;
    default:
        break;
    }
}

void frmRelations::SetGeneralTabMode(bool browse)
{
    const bool editing = !browse;
    const QColor colour = browse ? LockedColour() : WindowColour();
    // A new type has only its name to type. The ceilings button, the history and the tab switch
    // hide while editing, and none of the code below applies to it.
    if (NewRelation) {
        for (QWidget *control : std::initializer_list<QWidget *>{cmdEditIKA, lbPayIKAAmnts,
                                                                 fcPayIKAAmnts, cmdChangeTab[0]})
            control->setVisible(browse);
        tbRelation->setReadOnly(browse);
        Colour(tbRelation, colour);
        return;
    }
    if (browse) {
        UpdateRecordButtons();
    } else {
        cmdEditIKA->setEnabled(false);
        cmdChangeTab[0]->setEnabled(false);
    }
    cmdSaveIKA->setVisible(editing);
    cmdCancelIKA->setVisible(editing);
    // In place (plOption), the card's boxes and name open for typing while the history grid stays
    // locked. With a new validity the boxes are left as they are, and the history grid is edited
    // instead.
    if (plOption) {
        cmdSaveIKA->setEnabled(editing);
        tbRelation->setReadOnly(browse);
        Colour(tbRelation, colour);
        for (shell::NumberInput *box : {mhMaxAmntIKA, mhMaxAmntIKANew, mhMaxDailyAmntIKA,
                                        mhMaxDailyAmntIKANew, mhConstIKAAmnt}) {
            box->setReadOnly(browse);
            Colour(box, colour);
        }
        chkConstIKAAmnt->setEnabled(editing);
        ceilings->SetAllowUpdate(false);
        ceilings->SetBackground(LockedColour());
        Colour(tdbgRelationsPayIKAAmnts, LockedColour());
    } else {
        // The Save follows the history grid: it opens once the newest row has its end.
        cmdSaveIKA->setEnabled(false);
        ceilings->SetAllowUpdate(editing);
        ceilings->SetBackground(colour);
        Colour(tdbgRelationsPayIKAAmnts, colour);
        lbInfoIKAAmnts[0]->setVisible(editing);
        lbInfoIKAAmnts[1]->setVisible(editing);
    }
}

void frmRelations::SetPayOutTabMode(bool browse)
{
    const bool editing = !browse;
    tdbgRelationsPayOutPreview->setEnabled(browse);
    chkShowAllPayOuts->setVisible(browse);
    lbInfoPayOut[0]->setVisible(editing);
    lbInfoPayOut[1]->setVisible(editing);
    // The term controls show only while an existing item is edited (plEdit), whatever the browse
    // state.
    for (QWidget *control : std::initializer_list<QWidget *>{lbTermsPayOut, pbValue[0], pbValue[1]})
        control->setVisible(plEdit);
    tdbgRelationsPayOut->setVisible(editing);
    payOutRows->SetAllowUpdate(editing);
    // The terms grid shows for an edit or for an existing item. Its cells accept changes for an
    // edit or for a new item.
    tdbgRelationsPayOutTerms->setVisible(plEdit || !NewPayOutItem);
    payOutTerms->SetAllowUpdate(plEdit || NewPayOutItem);
    if (browse) {
        SetRuleButtons();
    } else {
        for (QPushButton *button : {cmdDeletePayOut, cmdNewPayOut, cmdEditPayOut})
            button->setEnabled(false);
    }
    cmdChangeTab[1]->setEnabled(browse);
    cmdChangeTab[2]->setEnabled(browse);
    cmdSavePayOut->setVisible(editing);
    cmdCancelPayOut->setVisible(editing);
}

void frmRelations::SetPayInTabMode(bool browse)
{
    const bool editing = !browse;
    tdbgRelationsPayInPreview->setEnabled(browse);
    tdbgRelationsPayInPreview->setVisible(browse);
    chkShowAllPayIn->setVisible(browse);
    lbInfoPayIn[0]->setVisible(editing);
    lbInfoPayIn[1]->setVisible(editing);
    for (QWidget *control : std::initializer_list<QWidget *>{lbTermsPayIn, pbValue[2], pbValue[3]})
        control->setVisible(plEdit);
    tdbgRelationsPayIn->setVisible(editing);
    payInRows->SetAllowUpdate(editing);
    // The compute frame hides for a new item, and also while a new validity is being entered
    // (editing without plOption).
    fcPayInCompute->setVisible(!(NewPayInItem || (editing && !plOption)));

    ShowFormulaParts(editing);

    tdbgRelationsPayInTerms->setVisible(plEdit || !NewPayInItem);
    payInTerms->SetAllowUpdate(plEdit || NewPayInItem);
    tdbgRelationsPayInOut->setVisible(plEdit || !NewPayInItem);
    payInLinks->SetAllowUpdate(plEdit || NewPayInItem);
    cmdCheckResult->setVisible(editing);
    cmdCheckResult->setEnabled(editing);
    if (browse) {
        SetRuleButtons();
    } else {
        for (QPushButton *button : {cmdDeletePayIn, cmdNewPayIn, cmdEditPayIn})
            button->setEnabled(false);
    }
    cmdChangeTab[3]->setEnabled(browse);
    cmdSavePayIn->setVisible(editing);
    cmdCancelPayIn->setVisible(editing);
}

// --- Blink -----------------------------------------------------------------------------------

void frmRelations::StartBlink()
{
    // Ticks every 250 ms; Timer1_Timer stops the timer after six ticks, 1.5 seconds in all.
    timer1->start(250);
}

void frmRelations::Timer1_Timer()
{
    QLabel *line = nullptr;
    // The line that blinks is the second info line of the current tab. A tab past the third
    // returns before the counter moves.
    switch (ssNewEdit->currentIndex()) {
    case 0:
        line = lbInfoIKAAmnts[1];
        break;
    case 1:
        line = lbInfoPayOut[1];
        break;
    case 2:
        line = lbInfoPayIn[1];
        break;
    default:
        return;
    }
    // A counter of its own: the main window's blink of a status panel may run at the same time.
    ++blinkTicks_;
    // The line keeps its room while it blinks, so that the grids above it stay where the clerk
    // types.
    QSizePolicy policy = line->sizePolicy();
    // From the sixth tick on, the line stops keeping its room when hidden; it is shown again just
    // below, so the layout settles back.
    policy.setRetainSizeWhenHidden(blinkTicks_ < 6);
    line->setSizePolicy(policy);
    // Toggles visibility on each tick, so six ticks give three hides and three shows.
    line->setVisible(line->isHidden());
    // The counter resets for the next blink, and the line is left shown whatever the last toggle
    // did.
    if (blinkTicks_ >= 6) {
        timer1->stop();
        blinkTicks_ = 0;
        line->setVisible(true);
    }
}

// --- Ticking every pay term ------------------------------------------------------------------

void frmRelations::PictureClicked(int index)
{
    // Ignored outside edit mode. Only the deduction tab (1) and the earnings tab (2) have term
    // grids.
    if (!EditMode)
        return;
    shell::ArrayGridModel *terms = nullptr;
    QPushButton *save = nullptr;
    switch (ssNewEdit->currentIndex()) {
    case 1:
        terms = payOutTerms;
        save = cmdSavePayOut;
        break;
    case 2:
        terms = payInTerms;
        save = cmdSavePayIn;
        break;
    default:
        return;
    }
    // pbValue 0 and 1 sit on the deduction tab, and 2 and 3 on the earnings tab. Index 0 or 2
    // ticks every term; index 1 or 3 clears every tick.
    const bool ticked = index % 2 == 0;
    for (int row = 0; row < terms->RowCount(); ++row)
        terms->SetCell(kTermTick, row, ticked);
    // One refresh after all the cells are set. The Save opens because the terms have changed.
    terms->Refresh();
    save->setEnabled(true);
}

// --- Checks before a save --------------------------------------------------------------------

bool frmRelations::ValidateRelationRules(int tab, bool newItem, bool inPlace)
{
    // Gathers what CheckRelationRules needs for the tab. The earnings tab adds the formula's tick,
    // its text and the codes held in cmbCode.
    RuleChecksInput input;
    input.tab = tab;
    input.newItem = newItem;
    input.inPlace = inPlace;
    input.relationName = tbRelation->text();
    switch (tab) {
    case 0:
        input.rows = ceilings;
        break;
    case 1:
        input.rows = payOutRows;
        break;
    case 2:
        input.rows = payInRows;
        input.parserTicked = chkParser->isChecked();
        input.parserText = tbParser->text();
        input.codes = FormulaCodesOf(*cmbCode);
        break;
    default:
        // A tab with no rules passes at once.
        return true;
    }
    const std::optional<RuleCheckFailure> failure = CheckRelationRules(input);
    if (!failure)
        return true;
    // Only the first failing rule is shown. Focus moves to the control that rule names; for the
    // formula, selectStart marks the single offending character.
    messages_.Error(windowTitle(), failure->message);
    switch (failure->focus) {
    case RuleFocus::Name:
        tbRelation->setFocus();
        break;
    case RuleFocus::CeilingsGrid:
        tdbgRelationsPayIKAAmnts->setFocus();
        break;
    case RuleFocus::PayOutGrid:
        tdbgRelationsPayOut->setFocus();
        break;
    case RuleFocus::PayInGrid:
        tdbgRelationsPayIn->setFocus();
        break;
    case RuleFocus::Formula:
        tbParser->setFocus();
        if (failure->selectStart >= 0)
            tbParser->setSelection(failure->selectStart, 1);
        break;
    }
    return false;
}

// --- A new contract type ---------------------------------------------------------------------

CeilingValues frmRelations::CardCeilings() const
{
    // Reads the six card values; a blank box gives 0 through BoxValue.
    CeilingValues values;
    values.maxAmnt = BoxValue(mhMaxAmntIKA);
    values.maxAmntNew = BoxValue(mhMaxAmntIKANew);
    values.maxDaily = BoxValue(mhMaxDailyAmntIKA);
    values.maxDailyNew = BoxValue(mhMaxDailyAmntIKANew);
    values.constIKA = chkConstIKAAmnt->isChecked();
    values.constAmnt = BoxValue(mhConstIKAAmnt);
    return values;
}

void frmRelations::ShowCeilings(const CeilingValues &values)
{
    mhMaxAmntIKA->SetValue(values.maxAmnt);
    mhMaxAmntIKANew->SetValue(values.maxAmntNew);
    mhMaxDailyAmntIKA->SetValue(values.maxDaily);
    mhMaxDailyAmntIKANew->SetValue(values.maxDailyNew);
    chkConstIKAAmnt->setChecked(values.constIKA);
    mhConstIKAAmnt->SetValue(values.constAmnt);
}

void frmRelations::NewClicked()
{
    if (!CheckRight(kNewLetter))
        return;
    ClearRelationCard();
    // Taken before the proposed ceilings go in, so that Cancel always asks.
    EditSnapshot = BuildEditSnapshot();
    setWindowTitle(QStringLiteral("Εισαγωγή Νέας Σύμβασης"));
    SetRelationEditMode(true);
    EditMode = true;
    // NewRelation is set before SetRelationFormMode, so SetGeneralTabMode takes its new-type
    // branch. plEdit and plOption are cleared, so that no earlier dialog answer carries over.
    NewRelation = true;
    plEdit = false;
    plOption = false;
    SetRelationFormMode(false, 0);
    ShowTab(0);
    ShowCeilings(ProposedCeilings());
    tbRelation->setFocus();
}

void frmRelations::RefusedName()
{
    ShowTab(0);
    tbRelation->setFocus();
}

void frmRelations::SaveRelation()
{
    const QString notSaved = QStringLiteral("η σύμβαση δεν αποθηκεύτηκε");
    if (!CheckSaveRight(kNewLetter, notSaved))
        return;
    // Nothing typed since the card was cleared: leave as Cancel does, without a question.
    if (BuildEditSnapshot() == EditSnapshot) {
        EndRelationEdit();
        return;
    }
    const QString name = tbRelation->text();
    // A name of blanks alone is refused before any database read.
    if (TrimBlanks(name).isEmpty()) {
        messages_.Warning(windowTitle(),
                          QStringLiteral("Λανθασμένη Περιγραφή Σύμβασης! Παρακαλώ διορθώστε ..."));
        RefusedName();
        return;
    }
    try {
        if (RelationNameTaken(context_.AppDatabase, name, CurrentRelationId)) {
            messages_.Warning(windowTitle(), QStringLiteral("Η Σύμβαση \"") + name +
                                                 QStringLiteral("\" υπάρχει!\nΠαρακαλώ "
                                                                "διορθώστε ..."));
            RefusedName();
            return;
        }
    } catch (const std::exception &error) {
        // A busy database gets the not-saved message; anything else goes to ReportError. In both
        // cases the card stays in edit.
        if (!ToldBusySave(notSaved, error))
            ReportError(QStringLiteral("Αποθήκευση Σύμβασης"), error);
        return;
    }
    {
        shell::WaitCursor wait;
        try {
            // The new id becomes the current one, so that ShowStored can move the list onto the
            // new type.
            CurrentRelationId = std::int32_t(
                InsertRelation(context_.AppDatabase, name, CardCeilings(), QDate::currentDate()));
        } catch (const std::exception &error) {
            // The transaction rolled back whole: the new type stays on the card for another try.
            if (ToldBusySave(notSaved, error))
                return;
            FailAndClose(QStringLiteral("Αποθήκευση Σύμβασης"), error);
            return;
        }
    }
    EditMode = false;
    const bool shown = ShowStored(CurrentRelationId);
    SetRelationEditMode(false);
    SetRelationFormMode(true, 0);
    // When the list could not be read again, no reposition has run, so the record buttons are set
    // here instead.
    if (!shown)
        UpdateRecordButtons();
    // Cleared last: SetRelationFormMode above still saw a new type, so it took the branch that
    // shows the ceilings controls again and left the command panel alone.
    NewRelation = false;
}

void frmRelations::CancelClicked()
{
    // The question comes only when the card differs from the snapshot taken when the edit began.
    if (BuildEditSnapshot() != EditSnapshot &&
        !messages_.Question(windowTitle(), QStringLiteral("Ακύρωση εγγραφής! Είσαστε σίγουροι;")))
        return;
    EndRelationEdit();
}

void frmRelations::EndRelationEdit()
{
    std::optional<RelationRead> stored;
    // The stored record is read before the mode changes. When ReadForCancel returns false, the
    // window stays in edit.
    if (!ReadForCancel(stored))
        return;
    SetRelationEditMode(false);
    EditMode = false;
    try {
        // An empty list leaves a cleared card. Otherwise the record read above is shown without
        // being read again.
        if (dDsList->IsEmpty()) {
            UpdateRecordButtons();
            ClearRelationCard();
        } else {
            ShowReadRelation(std::move(stored));
        }
    } catch (const std::exception &error) {
        ReportError(QStringLiteral("frmRelations_cmdCancel_Click"), error);
    }
    SetRelationFormMode(true, 0);
    NewRelation = false;
}

// --- Deleting a contract type ----------------------------------------------------------------

void frmRelations::DeleteClicked()
{
    if (!CheckDeleteRight() || !RelationShown())
        return;
    // The id and name are taken before any question, so both messages and the delete refer to the
    // same type.
    const std::int64_t id = CurrentRelationId;
    const QString name = lbGeneral[0]->text();
    if (!AskDanger(QStringLiteral("Προσοχή η διαγραφή του στοιχείου είναι μόνιμη!\n\n"
                                  "Εάν διαγράψετε τη Σύμβαση \"") +
                   name +
                   QStringLiteral("\"\nΘα διαγραφούν ΟΛΕΣ οι [ΣΥΜΒΑΣΕΙΣ ΕΡΓΑΖΟΜΕΝΩΝ] και οι "
                                  "[ΜΙΣΘΟΔΟΣΙΕΣ] αυτής της Σύμβασης από ΟΛΕΣ τις Εταιρίες!\n\n"
                                  "Είσαστε σίγουροι για την διαγραφή;")))
        return;
    try {
        // A second warning comes only when employee contracts use the type. A refusal at either
        // question writes nothing.
        if (RelationInUse(context_.AppDatabase, id) &&
            !AskDanger(QStringLiteral("Προσοχή!!!\nΥπάρχουν [Συμβάσεις Εργαζομένων] με αυτή τη "
                                      "[Σύμβαση]!\n\nΕάν διαγράψετε τη [Σύμβαση] ") +
                       name +
                       QStringLiteral("\nΘα διαγραφούν αυτόματα οι [Συμβάσεις Εργαζομένων] και "
                                      "οι Μισθοδοσίες τους!!!\n\nΕίσαστε σίγουροι για την "
                                      "Διαγραφή των [Συμβάσεων Εργαζομένων] και των σχετικών "
                                      "Μισθοδοσιών;")))
            return;
    } catch (const std::exception &error) {
        if (!ToldBusyDelete(error))
            ReportError(QStringLiteral("Διαγραφή Σύμβασης"), error);
        return;
    }

    // The employee-contracts window may show contracts that go with the type.
    if (mdi_)
        if (QWidget *contracts = mdi_->ChildWindow(QStringLiteral("frmTeachersRelations"))) {
            // The employee-contracts window is closed through its MDI frame when it has one, so
            // the frame goes with it.
            QWidget *frame = qobject_cast<QMdiSubWindow *>(contracts->parentWidget());
            (frame ? frame : contracts)->close();
        }

    RelationDeletion outcome = RelationDeletion::Deleted;
    // What the repair after the deletion says is shown once its transaction has ended.
    shell::KeptRepairMessages kept;
    shell::RepairMessages boxes(messages_);
    {
        shell::WaitCursor wait;
        try {
            // `kept` collects what the repair says during its transaction. ShowSaid then shows it
            // through `boxes`, on both the success path and the error path.
            outcome = DeleteRelation(context_.AppDatabase, id, kept);
        } catch (const std::exception &error) {
            kept.ShowSaid(boxes);
            // Refused by another workstation's hold, the deletion rolled back whole.
            if (!ToldBusyDelete(error))
                FailAndClose(QStringLiteral("Διαγραφή Σύμβασης"), error);
            return;
        }
    }
    kept.ShowSaid(boxes);
    // Refused means nothing was deleted, so the list is left as it stands.
    if (outcome == RelationDeletion::RefusedSentPays) {
        messages_.Warning(windowTitle(),
                          QStringLiteral("Η διαγραφή δεν έγινε! Υπάρχουν μισθοδοσίες αυτής της "
                                         "Σύμβασης που έχουν ήδη αποσταλεί (Α.Π.Δ., Εφορία ή "
                                         "Τράπεζα)."));
        return;
    }
    try {
        // The list is read again, so the deleted type leaves it and the row count drops by one.
        dDsList->Refresh();
        RelationCount = dDsList->RecordCount();
        lbRows->setText(QStringLiteral("Από:") + QString::number(RelationCount));
    } catch (const std::exception &) {
        // The type is deleted: never told as a delete to try again.
        shell::ToldDeletedNotRefreshed(messages_, windowTitle());
    }
}

// --- The general tab: name and ceilings ------------------------------------------------------

namespace {

QString AllCeilingsExpiredText()
{
    return QStringLiteral("Προσοχή! Τα Ανώτατα Όρια Κρατήσεων της Σύμβασης έχουν λήξει και δεν "
                          "υπάρχουν τρέχοντα όρια για Καθολική Τροποποίηση.\n\nΕπιλέξτε "
                          "'Τροποποίηση Στοιχείου με Νέα Ισχύ' για να εισάγετε τα νέα όρια.");
}

} // namespace

void frmRelations::EditIKAClicked()
{
    if (!CheckEditRight())
        return;
    const EditAnswer before = CurrentEditAnswer();
    if (!AskEditChoice())
        return;
    // Checked after the dialog answer. The new-validity path skips this check, since it adds a new
    // row rather than changing the open one.
    if (plOption && CurrentCeilingsRowId == 0) {
        // Every ceilings row has ended: there is none to change in place.
        messages_.Warning(windowTitle(), AllCeilingsExpiredText());
        return;
    }
    ArrayRows history;
    if (!plOption) {
        try {
            // Read whole before the tab changes: a hold leaves it as it was.
            history = ReadCeilingsHistory(context_.AppDatabase,
                                          dDsList->Field(QStringLiteral("Id")).toInt());
        } catch (const std::exception &error) {
            EditNotStarted(before, QStringLiteral("frmRelations_cmdEditIKA_Click"), error);
            return;
        }
    }
    // SetRelationFormMode reads plOption, set by the dialog, to decide whether the boxes or the
    // history grid open.
    SetRelationFormMode(false, ssNewEdit->currentIndex());
    if (plOption) {
        // The snapshot is taken after the mode change, and for a new validity after the history is
        // shown, so only the clerk's own typing counts as a change.
        EditSnapshot = BuildEditSnapshot();
        mhMaxAmntIKA->setFocus();
    } else {
        ShowArrayRows(*ceilings, history);
        EditSnapshot = BuildEditSnapshot();
        lbInfoIKAAmnts[0]->setText(EnterEndDateText());
        lbInfoIKAAmnts[1]->clear();
    }
}

void frmRelations::SaveCeilings()
{
    const QString notSaved = QStringLiteral("τα ανώτατα όρια δεν αποθηκεύτηκαν");
    // plOption goes to the rule checks as inPlace, and the name test below runs only when these
    // checks pass.
    if (!CheckSaveRight(kEditLetter, notSaved) || !ValidateRelationRules(0, false, plOption))
        return;
    db::Database &database = context_.AppDatabase;
    const std::int64_t relationId = CurrentRelationId;
    const QString name = tbRelation->text();
    try {
        // A rename meets the same test as a new name.
        if (plOption && RelationNameTaken(database, name, relationId)) {
            messages_.Warning(windowTitle(), QStringLiteral("Η Σύμβαση \"") + name +
                                                 QStringLiteral("\" υπάρχει!\nΠαρακαλώ "
                                                                "διορθώστε ..."));
            tbRelation->setFocus();
            return;
        }
    } catch (const std::exception &error) {
        if (!ToldBusySave(notSaved, error))
            ReportError(QStringLiteral("Αποθήκευση Ανώτατων Ορίων Μισθών ΙΚΑ"), error);
        return;
    }
    {
        shell::WaitCursor wait;
        try {
            if (plOption) {
                // False means the open ceilings row is gone. The edit is then cancelled through
                // CancelIKAClicked, which reads the type again.
                if (!UpdateRelationInPlace(database, relationId, CurrentCeilingsRowId, name,
                                           CardCeilings())) {
                    messages_.Warning(windowTitle(), AllCeilingsExpiredText());
                    CancelIKAClicked();
                    return;
                }
            } else {
                // The history ends with the added empty row. With N rows, the added one is N-1 and
                // the newest stored one, which is being closed, is N-2; for 4 rows, row 2 closes
                // and row 3 becomes the new open row.
                const int newest = ceilings->RowCount() - 2;
                const int added = newest + 1;
                CeilingValues values;
                values.maxAmnt = CellNumber(*ceilings, kCeilingMaxAmnt, added);
                values.maxAmntNew = CellNumber(*ceilings, kCeilingMaxAmntNew, added);
                values.maxDaily = CellNumber(*ceilings, kCeilingMaxDaily, added);
                values.maxDailyNew = CellNumber(*ceilings, kCeilingMaxDailyNew, added);
                values.constIKA = shell::IsTicked(ceilings->Cell(kCeilingConst, added));
                values.constAmnt = CellNumber(*ceilings, kCeilingConstAmnt, added);
                // The closing row's id, end and expiry come from the newest stored row, and the
                // new ceilings from the added row.
                AddCeilingsValidity(
                    database, relationId, ceilings->Cell(kCeilingId, newest).toLongLong(),
                    *DateValue(db::Value::fromVariant(ceilings->Cell(kCeilingValidTo, newest))),
                    shell::IsTicked(ceilings->Cell(kCeilingExpired, newest)), values);
            }
        } catch (const std::exception &error) {
            if (ToldBusySave(notSaved, error))
                return;
            // RecordGone, thrown when the type has been deleted elsewhere, leaves the window
            // through LeaveAfterRecordGone. Any other error closes the window through
            // FailAndClose.
            if (shell::ToldRecordGone(messages_, windowTitle(), error)) {
                LeaveAfterRecordGone(0);
                return;
            }
            FailAndClose(QStringLiteral("Αποθήκευση Ανώτατων Ορίων Μισθών ΙΚΑ"), error);
            return;
        }
    }
    EditMode = false;
    const bool shown = ShowStored(relationId);
    SetRelationFormMode(true, 0);
    if (!shown)
        UpdateRecordButtons();
}

void frmRelations::CancelIKAClicked()
{
    std::optional<RelationRead> stored;
    if (!ReadForCancel(stored))
        return;
    // Also reached from SaveCeilings when the open ceilings row has vanished. Browse mode is set
    // on the general tab before the stored record is shown.
    SetRelationFormMode(true, 0);
    NewRelation = false;
    try {
        ShowReadRelation(std::move(stored));
    } catch (const std::exception &error) {
        ReportError(QStringLiteral("frmRelations_cmdCancelIKA_Click"), error);
    }
}

void frmRelations::MaxAmntLostFocus(bool newRegime)
{
    if (!EditMode)
        return;
    const shell::NumberInput *monthly = newRegime ? mhMaxAmntIKANew : mhMaxAmntIKA;
    shell::NumberInput *daily = newRegime ? mhMaxDailyAmntIKANew : mhMaxDailyAmntIKA;
    // The daily box follows its monthly one, a 25th of it: a monthly 7126.94 gives a daily
    // 285.0776.
    daily->SetValue(ComputeDouble(BoxValue(monthly), QStringLiteral("/"), 25.0));
}

void frmRelations::ConstIKAClicked()
{
    // Only the colour follows the tick: the window colour while ticked, the palette's button
    // colour otherwise.
    Colour(mhConstIKAAmnt, chkConstIKAAmnt->isChecked()
                               ? WindowColour()
                               : QApplication::palette().color(QPalette::Button));
}

} // namespace contracts
