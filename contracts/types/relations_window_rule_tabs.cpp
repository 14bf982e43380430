// The rule tabs of the contract-type window: new, change, cancel, save and delete of deduction
// and earnings items, their grids' rules, and the formula box.

#include "common/texts.h"
#include "common/values.h"
#include "contracts/types/engine_context_of.h"
#include "contracts/types/formula_box.h"
#include "contracts/types/relation_lists.h"
#include "contracts/types/relation_stores.h"
#include "contracts/types/relation_writes.h"
#include "contracts/types/relations_window.h"
#include "contracts/types/relations_window_internal.h"
#include "contracts/types/rule_checks.h"
#include "contracts/types/rule_grids.h"
#include "contracts/types/rule_writes.h"
#include "contracts/types/tab_lines.h"
#include "contracts/types/type_values.h"
#include "pay/engine/pay_formula.h"
#include "shell/context/wait_cursor.h"
#include "shell/context/working_context.h"
#include "shell/controls/array_grid.h"
#include "shell/controls/locale_inputs.h"
#include "shell/controls/record_list.h"
#include "shell/messages/guard.h"
#include "shell/messages/message_service.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>

namespace contracts {

namespace {

using internal::CellNumber;
using internal::CellValue;
using internal::kCaption;
using internal::WindowColour;

using internal::Colour;
using internal::kDeleteLetter;
using internal::kEditLetter;
using internal::kNewLetter;

// Reads the cell as a number and cuts it to an int, so 3.7 becomes 3; when NumericValue gives no
// value the result is 0, so a blank order cell reaches the save calls as 0.
int CellInt(const shell::ArrayGridModel &array, int cell, int row)
{
    return int(NumericValue(CellValue(array, cell, row)).value_or(0));
}

// Only an empty cell or the exact text "0" counts, after trimming: " 0 " is refused, but "00" or
// "0.0" passes, because the text is compared and not its number.
bool BlankOrZero(const shell::ArrayGridModel &array, int cell, int row)
{
    const QString text = shell::GridCellText(array.Cell(cell, row)).trimmed();
    return text.isEmpty() || text == QLatin1String("0");
}

// A row of a rule list whose end lies before `day` shows in light red.
std::function<std::optional<QColor>(int)> EndedBefore(const shell::RecordList &list,
                                                      std::function<QDate()> day)
{
    // The list is captured by reference, so it must outlive the returned function; `day` is called
    // again for each row, so the date is read when a row is painted, not when the colour is set.
    // An end that is not a date never colours a row.
    return [&list, day](int row) -> std::optional<QColor> {
        const db::Value end = list.Value(row, QStringLiteral("ValidTo"));
        if (IsDate(end) && DateKey(end) < DateKey(day()))
            return frmRelations::UntickedRowColour();
        return std::nullopt;
    };
}

} // namespace

// --- Wiring ----------------------------------------------------------------------------------

RuleEdit frmRelations::CurrentRuleEdit() const
{
    // plEdit decides first: while it is false the save is a new item whatever plOption holds; only
    // in an edit does plOption choose between changing the row in place and opening a new
    // validity.
    if (!plEdit)
        return RuleEdit::NewItem;
    return plOption ? RuleEdit::InPlace : RuleEdit::NewValidity;
}

void frmRelations::WireRuleHandlers()
{
    db::Database *database = &context_.AppDatabase;
    // The mode is read through a function, so the grid rules see the mode of the moment they act,
    // not the one at wiring.
    const auto edit = [this] { return CurrentRuleEdit(); };
    payOutRules_ = std::make_unique<PayOutGridRules>(
        *payOutRows, *tabLines_[1],
        RuleGridContext{database, payOutList, edit, [this] { return std::int64_t(PayOutRowId); },
                        &MaxOrderNo});
    payOutRules_->Wire();
    // The earnings tab line is given the formula box and its amount input, which deductions do not
    // have.
    tabLines_[2]->SetFormulaBox(fcPayInCompute, mhValueAmnt);
    const RuleGridContext payInContext{database, payInList, edit,
                                       [this] { return std::int64_t(PayInRowId); }, &MaxOrderNo};
    payInRules_ = std::make_unique<PayInGridRules>(*payInRows, *tabLines_[2], payInContext);
    payInRules_->Wire();
    // Links are keyed on the id in column 0 of the earnings row under the grid's cursor; with no
    // current row, row() is -1 and is clamped to row 0.
    WireLinkRules(*payInLinks, *tabLines_[2], payInContext, [this] {
        const int row = std::max(0, tdbgRelationsPayIn->currentIndex().row());
        return payInRows->Cell(0, row).toLongLong();
    });
    WireTickSave(*payInTerms, *tabLines_[2]);
    WireTickSave(*payOutTerms, *tabLines_[1]);

    // Earnings rows are greyed against the working date of the context, deductions against the
    // computer's date; both are read anew at each paint.
    payInList->SetRowColour(EndedBefore(*payInList, [this] { return context_.WorkDate; }));
    payOutList->SetRowColour(EndedBefore(*payOutList, [] { return QDate::currentDate(); }));

    connect(cmdNewPayOut, &QPushButton::clicked, this, &frmRelations::NewPayOutClicked);
    connect(cmdEditPayOut, &QPushButton::clicked, this, &frmRelations::EditPayOutClicked);
    connect(cmdCancelPayOut, &QPushButton::clicked, this, &frmRelations::CancelPayOutClicked);
    connect(cmdSavePayOut, &QPushButton::clicked, this, &frmRelations::SavePayOutRules);
    connect(cmdDeletePayOut, &QPushButton::clicked, this, &frmRelations::DeletePayOutRule);
    connect(cmdNewPayIn, &QPushButton::clicked, this, &frmRelations::NewPayInClicked);
    connect(cmdEditPayIn, &QPushButton::clicked, this, &frmRelations::EditPayInClicked);
    connect(cmdCancelPayIn, &QPushButton::clicked, this, &frmRelations::CancelPayInClicked);
    connect(cmdSavePayIn, &QPushButton::clicked, this, &frmRelations::SavePayInRules);
    connect(cmdDeletePayIn, &QPushButton::clicked, this, &frmRelations::DeletePayInRule);

    connect(chkValue, &QCheckBox::clicked, this, &frmRelations::ValueClicked);
    connect(chkParser, &QCheckBox::clicked, this, &frmRelations::ParserClicked);
    connect(chkTable, &QCheckBox::clicked, this, &frmRelations::TableClicked);
    connect(cmbCode, &QComboBox::activated, this, &frmRelations::CodeChosen);
    connect(cmdAddSelected, &QPushButton::clicked, this, &frmRelations::AddSelected);
    connect(cmdCheckParser, &QPushButton::clicked, this, &frmRelations::CheckParser);
    connect(cmdCheckResult, &QPushButton::clicked, this, &frmRelations::CheckResult);
    // Typing in the amount, the formula or picking a table turns save on only in edit mode;
    // textEdited fires only on the user's own typing, so text set by code never turns it on.
    const auto saveOn = [this] {
        if (EditMode)
            cmdSavePayIn->setEnabled(true);
    };
    connect(mhValueAmnt, &QLineEdit::textEdited, this, saveOn);
    connect(tbParser, &QLineEdit::textEdited, this, saveOn);
    connect(cmbTableDef, &QComboBox::activated, this, saveOn);
    // Only what a formula is written with can be typed; the decimal separator is the comma.
    tbParser->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9CSsc#%()*+,\\-/]*")), tbParser));
}

// --- Reading the rows ------------------------------------------------------------------------

RuleDates frmRelations::PayInRowDates(int row) const
{
    // An earnings row keeps its two dates in cells 4 and 5 and its tick in cell 6; a deduction row
    // keeps the same three in cells 6, 7 and 8.
    return {DateValue(CellValue(*payInRows, 4, row)), DateValue(CellValue(*payInRows, 5, row)),
            shell::IsTicked(payInRows->Cell(6, row))};
}

RuleDates frmRelations::PayOutRowDates(int row) const
{
    return {DateValue(CellValue(*payOutRows, 6, row)), DateValue(CellValue(*payOutRows, 7, row)),
            shell::IsTicked(payOutRows->Cell(8, row))};
}

// Cells 3 to 5 and 9 are read as numbers, 10 to 12 as plain text, and 13 as an int that falls back
// to 0.
PayOutValues frmRelations::PayOutRowValues(int row) const
{
    PayOutValues values;
    values.masterPrc = CellNumber(*payOutRows, 3, row);
    values.clientPrc = CellNumber(*payOutRows, 4, row);
    values.clientAmnt = CellNumber(*payOutRows, 5, row);
    values.fictitiousSalary = CellNumber(*payOutRows, 9, row);
    values.kad = shell::GridCellText(payOutRows->Cell(10, row));
    values.specialityCode = shell::GridCellText(payOutRows->Cell(11, row));
    values.coverPackCode = shell::GridCellText(payOutRows->Cell(12, row));
    values.extraRowApd = CellInt(*payOutRows, 13, row);
    return values;
}

// Each part counts only while its box is ticked; an unticked part is stored as empty text, amount
// 0 or table id 0. A ticked amount with an empty input also gives 0.
PayInComputationValues frmRelations::BoxComputation() const
{
    PayInComputationValues computation;
    computation.parser = chkParser->isChecked() ? StoredText(tbParser->text()) : StoredText({});
    computation.valueAmnt = chkValue->isChecked() ? mhValueAmnt->Value().value_or(0) : 0;
    computation.tableId = chkTable->isChecked() ? cmbTableDef->currentData().toLongLong() : 0;
    return computation;
}

// Walks every row in order and keeps the id of each ticked one; an empty grid gives an empty list,
// and repeated ids are kept as they are.
std::vector<std::int64_t> frmRelations::TickedIds(const shell::ArrayGridModel &array, int tickCell,
                                                  int idCell) const
{
    std::vector<std::int64_t> ids;
    for (int row = 0; row < array.RowCount(); ++row)
        if (shell::IsTicked(array.Cell(tickCell, row)))
            ids.push_back(array.Cell(idCell, row).toLongLong());
    return ids;
}

// Clears every flag of a rule edit in one place, so both ways out of a save leave the same state;
// ReloadOnReposition is set before either caller calls PositionOn.
void frmRelations::LeaveRuleEditState()
{
    EditMode = false;
    plEdit = false;
    NewPayInItem = false;
    NewPayOutItem = false;
    RuleEditInProgress = false;
    ReloadOnReposition = true;
}

// Runs only after a save that stored the rule; a failure to show the card again is told as stored
// but not refreshed, so the clerk does not save the same rule twice. The window then goes back to
// browsing on the given tab.
void frmRelations::EndRuleEdit(int tab)
{
    LeaveRuleEditState();
    try {
        PositionOn(CurrentRelationId);
    } catch (const std::exception &) {
        // The rule is stored: never told as a save to try again.
        shell::ToldStoredNotRefreshed(messages_, windowTitle());
    }
    SetRelationFormMode(true, tab);
    // The caption of a change in place does not outlive it.
    setWindowTitle(kCaption);
}

// A save refused for what another workstation deleted, already told: the edit ends with nothing
// stored, and the list is read again, on the contract type while it is still there.
void frmRelations::LeaveAfterRecordGone(int tab)
{
    LeaveRuleEditState();
    try {
        PositionOn(CurrentRelationId);
    } catch (const std::exception &error) {
        // Set again after a failed positioning, so it holds true whatever PositionOn did with it
        // before it threw; unlike EndRuleEdit, the failure here is reported as an error.
        ReloadOnReposition = true;
        ReportError(QStringLiteral("frmRelations_dDs_Reposition"), error);
    }
    SetRelationFormMode(true, tab);
    setWindowTitle(kCaption);
}

// --- Deductions ------------------------------------------------------------------------------

void frmRelations::NewPayOutClicked()
{
    // A rule belongs to the contract type the card shows: none shown, none is added.
    if (!CheckRight(kNewLetter) || !RelationShown())
        return;
    // The descriptions are read before anything on the card is touched, so a failed read returns
    // with the card and flags unchanged.
    std::vector<shell::GridValueItem> descriptions;
    try {
        // Read before the card changes: a hold leaves it as it was.
        descriptions = PayOutDescriptions(context_.AppDatabase);
    } catch (const std::exception &error) {
        ReportError(QStringLiteral("frmRelations_cmdNewPayOut_Click"), error);
        return;
    }
    // The grid keeps a single row, the blank one the new deduction is typed into; the save reads
    // it as the last row.
    payOutRows->SetRowCount(1);
    ClearRelationCard();
    // The rule is tied to the contract type at the current record of dDsList, whatever id was held
    // before.
    CurrentRelationId = std::int32_t(dDsList->Field(QStringLiteral("Id")).toInt());
    RuleEditInProgress = true;
    NewPayOutItem = true;
    // Both flags are cleared, so CurrentRuleEdit answers NewItem when the save runs.
    plEdit = false;
    plOption = false;
    // Column 1 offers the descriptions as choices; the save stores the value chosen there as the
    // description id.
    payOutRows->SetValueItems(1, std::move(descriptions));
    // Save stays off until an edit turns it on, so an untouched blank row cannot be saved.
    cmdSavePayOut->setEnabled(false);
    SetRelationFormMode(false, ssNewEdit->currentIndex());
    // The snapshot is taken after the form enters edit mode and the row is set up, so it records
    // the starting point of this edit.
    EditSnapshot = BuildEditSnapshot();
    tdbgRelationsPayOut->setFocus();
    // The cursor starts on row 0 in the description column.
    tdbgRelationsPayOut->setCurrentIndex(payOutRows->index(0, 1));
    // The new row starts at its first column, however far the last item was scrolled.
    tdbgRelationsPayOut->horizontalScrollBar()->setValue(0);
    lbInfoPayOut[0]->setText(QStringLiteral("Παρακαλώ εισάγετε τα στοιχεία της Νέας Κράτησης στη "
                                            "κενή γραμμή του παραπάνω πίνακα."));
    lbInfoPayOut[1]->clear();
}

void frmRelations::EditPayOutClicked()
{
    // Both need a deduction selected and the right to edit; the answer before asking is kept so a
    // failed read can put it back.
    if (!CheckEditRight() || !RuleShown(*payOutList, payOutShown_))
        return;
    const EditAnswer before = CurrentEditAnswer();
    // AskEditChoice may end the edit here, before anything is read.
    if (!AskEditChoice())
        return;
    // The history is read whole before the tab changes, so a failure leaves the window as it was
    // and EditNotStarted restores the earlier answer.
    HistoryRead history;
    try {
        // Read whole before the tab changes: a hold leaves it as it was.
        history = ReadPayOutHistory(context_.AppDatabase, CurrentRelationId, *payOutList, plOption);
    } catch (const std::exception &error) {
        EditNotStarted(before, QStringLiteral("frmRelations_cmdEditPayOut_Click"), error);
        return;
    }
    // The row id is taken only after the read succeeds, so a failed start leaves PayOutRowId as it
    // was.
    PayOutRowId = std::int32_t(payOutList->Field(QStringLiteral("ID")).toInt());
    cmdSavePayOut->setEnabled(false);
    RuleEditInProgress = true;
    SetRelationFormMode(false, ssNewEdit->currentIndex());
    ShowPayOutHistory(*payOutRows, history);
    EditSnapshot = BuildEditSnapshot();
    // A change in place shows its own caption until the edit ends; a new validity asks for an end
    // date instead.
    if (plOption) {
        setWindowTitle(QStringLiteral("Διόρθωση Κράτησης"));
    } else {
        lbInfoPayOut[0]->setText(EnterEndDateText());
        lbInfoPayOut[1]->clear();
    }
}

void frmRelations::CancelPayOutClicked()
{
    // The stored contract type is read first; if that fails, the edit goes on and no flag is
    // touched.
    std::optional<RelationRead> stored;
    if (!ReadForCancel(stored))
        return;
    RuleEditInProgress = false;
    plEdit = false;
    NewPayOutItem = false;
    // The form returns to browsing before the stored values are shown; a failure in showing them
    // is reported, but the edit stays ended.
    SetRelationFormMode(true, ssNewEdit->currentIndex());
    setWindowTitle(kCaption);
    try {
        ShowReadRelation(std::move(stored));
    } catch (const std::exception &error) {
        ReportError(QStringLiteral("frmRelations_cmdCancelPayOut_Click"), error);
    }
}

void frmRelations::SavePayOutRules()
{
    const QString notSaved = QStringLiteral("η κράτηση δεν αποθηκεύτηκε");
    // Saving a change needs the edit right and a new item the new right; the rules of the tab are
    // checked before any row is read.
    if (!CheckSaveRight(plEdit ? kEditLetter : kNewLetter, notSaved) ||
        !ValidateRelationRules(ssNewEdit->currentIndex(), NewPayOutItem, plOption))
        return;
    const RuleEdit edit = CurrentRuleEdit();
    // The last row is the one being saved: the blank row of a new item, or the newest row of the
    // history in an edit.
    const int last = payOutRows->RowCount() - 1;
    // Only a new item is checked here: it needs a description, and an order number that is neither
    // blank nor 0.
    if (edit == RuleEdit::NewItem) {
        QString refusal;
        if (shell::GridCellText(payOutRows->Cell(1, last)).trimmed().isEmpty())
            refusal = QStringLiteral("Λανθασμένη Περιγραφή Κράτησης! Παρακαλώ διορθώστε ...");
        else if (BlankOrZero(*payOutRows, 2, last))
            refusal = QStringLiteral("Λανθασμένος Α/Α Ταξινόμησης! Παρακαλώ διορθώστε ...");
        if (!refusal.isEmpty()) {
            messages_.Warning(windowTitle(), refusal);
            tdbgRelationsPayOut->setFocus();
            return;
        }
    }
    // The flag is off while the save runs, and put back only when a busy refusal lets the edit go
    // on.
    const bool ruleEdit = RuleEditInProgress;
    RuleEditInProgress = false;
    {
        // The wait cursor lives only for this block, so it is gone before EndRuleEdit or any
        // message that follows.
        shell::WaitCursor wait;
        db::Database &database = context_.AppDatabase;
        try {
            switch (edit) {
            case RuleEdit::NewItem:
                SavePayOutNewItem(database, CurrentRelationId,
                                  payOutRows->Cell(1, last).toLongLong(),
                                  CellInt(*payOutRows, 2, last), MaxOrderNo, PayOutRowDates(last),
                                  PayOutRowValues(last));
                break;
            case RuleEdit::InPlace: {
                // The listed row is found by PayOutRowId, and its stored SystemPayOut_Id and
                // OrderNo go in along with the order number typed in cell 2.
                const int listed = payOutList->FindRow(QStringLiteral("ID"), PayOutRowId);
                SavePayOutInPlace(
                    database, CurrentRelationId, PayOutRowId,
                    payOutList->Value(listed, QStringLiteral("SystemPayOut_Id")).toInt(),
                    int(payOutList->Value(listed, QStringLiteral("OrderNo")).toInt()),
                    CellInt(*payOutRows, 2, last), PayOutRowDates(last), PayOutRowValues(last),
                    TickedIds(*payOutTerms, kTermTick, kTermId));
                break;
            }
            case RuleEdit::NewValidity: {
                // A new validity needs at least two rows: the one being closed sits just above the
                // new one. With three history rows, row 2 is new and row 1 is closed.
                const int closing = last - 1;
                // Every earnings id in the list is collected, not only the selected one.
                std::vector<std::int64_t> listedPayIns;
                for (int row = 0; row < payInList->RecordCount(); ++row)
                    listedPayIns.push_back(payInList->Value(row, QStringLiteral("ID")).toInt());
                SavePayOutNewValidity(
                    database, CurrentRelationId, payOutRows->Cell(0, closing).toLongLong(),
                    PayOutRowDates(closing), payOutRows->Cell(1, closing).toLongLong(),
                    CellInt(*payOutRows, 2, closing), PayOutRowDates(last), PayOutRowValues(last),
                    TickedIds(*payOutTerms, kTermTick, kTermId), listedPayIns);
                break;
            }
            }
        } catch (const std::exception &error) {
            // Nothing was stored: the edit goes on with what the clerk typed.
            if (ToldBusySave(notSaved, error)) {
                RuleEditInProgress = ruleEdit;
                return;
            }
            // The deleted record was already told; the edit ends with nothing stored and the list
            // is read again on deductions.
            if (shell::ToldRecordGone(messages_, windowTitle(), error)) {
                LeaveAfterRecordGone(1);
                return;
            }
            // Any other failure closes the window after it is reported.
            FailAndClose(QStringLiteral("Αποθήκευση Κρατήσεων ΙΚΑ"), error);
            return;
        }
    }
    // Reached only when the save stored the rule.
    EndRuleEdit(1);
}

// --- Earnings --------------------------------------------------------------------------------

void frmRelations::NewPayInClicked()
{
    // A rule belongs to the contract type the card shows: none shown, none is added.
    if (!CheckRight(kNewLetter) || !RelationShown())
        return;
    // Read before the card changes, for the same reason as for deductions.
    std::vector<shell::GridValueItem> descriptions;
    try {
        // Read before the card changes: a hold leaves it as it was.
        descriptions = PayInDescriptions(context_.AppDatabase);
    } catch (const std::exception &error) {
        ReportError(QStringLiteral("frmRelations_cmdNewPayIn_Click"), error);
        return;
    }
    // One blank row takes the new earning; unlike deductions, the formula box is hidden while it
    // is added.
    payInRows->SetRowCount(1);
    ClearRelationCard();
    CurrentRelationId = std::int32_t(dDsList->Field(QStringLiteral("Id")).toInt());
    RuleEditInProgress = true;
    NewPayInItem = true;
    plEdit = false;
    plOption = false;
    // Earnings offer their descriptions in column 2, one to the right of deductions, and the save
    // reads the description id from there.
    payInRows->SetValueItems(2, std::move(descriptions));
    cmdSavePayIn->setEnabled(false);
    fcPayInCompute->hide();
    SetRelationFormMode(false, ssNewEdit->currentIndex());
    EditSnapshot = BuildEditSnapshot();
    tdbgRelationsPayIn->setFocus();
    tdbgRelationsPayIn->setCurrentIndex(payInRows->index(0, 2));
    tdbgRelationsPayIn->horizontalScrollBar()->setValue(0);
    lbInfoPayIn[0]->setText(QStringLiteral("Παρακαλώ εισάγετε τα στοιχεία της Νεας Αμοιβής στην "
                                           "κενή γραμμή του παραπάνω πίνακα."));
    lbInfoPayIn[1]->clear();
}

void frmRelations::EditPayInClicked()
{
    // Both need an earning selected and the right to edit; the earlier answer is kept for a failed
    // start.
    if (!CheckEditRight() || !RuleShown(*payInList, payInShown_))
        return;
    const EditAnswer before = CurrentEditAnswer();
    if (!AskEditChoice())
        return;
    db::Database &database = context_.AppDatabase;
    // The earning's id is read once and serves the links, the formula codes and the row id.
    const std::int64_t payInRow = payInList->Field(QStringLiteral("ID")).toInt();
    ArrayRows links;
    std::vector<ListEntry> codes;
    HistoryRead history;
    try {
        // Read whole before the tab changes: a hold leaves it as it was. Expired deductions are
        // listed too while an item changes.
        links = ReadPayInDeductionLinks(database, CurrentRelationId, payInRow, plEdit);
        codes = FormulaCodeEntries(database, CurrentRelationId, plEdit, OwnCode());
        history = ReadPayInHistory(database, CurrentRelationId, *payInList, plOption);
    } catch (const std::exception &error) {
        EditNotStarted(before, QStringLiteral("frmRelations_cmdEditPayIn_Click"), error);
        return;
    }
    // Links and codes are shown before the form mode changes, and the history after it, as with
    // deductions.
    ShowArrayRows(*payInLinks, links);
    ShowFormulaCodes(codes);
    PayInRowId = std::int32_t(payInRow);
    cmdSavePayIn->setEnabled(false);
    RuleEditInProgress = true;
    SetRelationFormMode(false, ssNewEdit->currentIndex());
    ShowPayInHistory(*payInRows, history);
    EditSnapshot = BuildEditSnapshot();
    if (plOption) {
        setWindowTitle(QStringLiteral("Διόρθωση Αμοιβής"));
    } else {
        lbInfoPayIn[0]->setText(EnterEndDateText());
        lbInfoPayIn[1]->clear();
    }
}

void frmRelations::CancelPayInClicked()
{
    // If the stored contract type cannot be read, the edit goes on untouched.
    std::optional<RelationRead> stored;
    if (!ReadForCancel(stored))
        return;
    RuleEditInProgress = false;
    plEdit = false;
    NewPayInItem = false;
    SetRelationFormMode(true, ssNewEdit->currentIndex());
    setWindowTitle(kCaption);
    try {
        ShowReadRelation(std::move(stored));
    } catch (const std::exception &error) {
        ReportError(QStringLiteral("frmRelations_cmdCancelPayIn_Click"), error);
    }
}

void frmRelations::SavePayInRules()
{
    const QString notSaved = QStringLiteral("η αμοιβή δεν αποθηκεύτηκε");
    // The right and the tab rules are checked as for deductions, with the earnings flag.
    if (!CheckSaveRight(plEdit ? kEditLetter : kNewLetter, notSaved) ||
        !ValidateRelationRules(ssNewEdit->currentIndex(), NewPayInItem, plOption))
        return;
    const RuleEdit edit = CurrentRuleEdit();
    const int last = payInRows->RowCount() - 1;
    // A new earning needs a description and an order number in cell 3 that is neither blank nor 0.
    if (edit == RuleEdit::NewItem) {
        QString refusal;
        if (shell::GridCellText(payInRows->Cell(1, last)).trimmed().isEmpty())
            refusal = QStringLiteral("Λανθασμένη Περιγραφή Αμοιβής! Παρακαλώ διορθώστε ...");
        else if (BlankOrZero(*payInRows, 3, last))
            refusal = QStringLiteral("Λανθασμένος Α/Α Ταξινόμησης! Παρακαλώ διορθώστε ...");
        if (!refusal.isEmpty()) {
            messages_.Warning(windowTitle(), refusal);
            tdbgRelationsPayIn->setFocus();
            return;
        }
    }
    const bool ruleEdit = RuleEditInProgress;
    RuleEditInProgress = false;
    {
        shell::WaitCursor wait;
        db::Database &database = context_.AppDatabase;
        // The formula box is read once before the store, and the same values go to whichever of
        // the three saves runs.
        const PayInComputationValues computation = BoxComputation();
        try {
            switch (edit) {
            case RuleEdit::NewItem:
                SavePayInNewItem(database, CurrentRelationId, payInRows->Cell(2, last).toLongLong(),
                                 CellInt(*payInRows, 3, last), MaxOrderNo, PayInRowDates(last),
                                 computation);
                break;
            case RuleEdit::InPlace: {
                // The listed row gives the stored SystemPayIn_Id and OrderNo; the typed order
                // number comes from cell 3.
                const int listed = payInList->FindRow(QStringLiteral("ID"), PayInRowId);
                SavePayInInPlace(database, CurrentRelationId, PayInRowId,
                                 payInList->Value(listed, QStringLiteral("SystemPayIn_Id")).toInt(),
                                 int(payInList->Value(listed, QStringLiteral("OrderNo")).toInt()),
                                 CellInt(*payInRows, 3, last), PayInRowDates(last), computation,
                                 TickedIds(*payInTerms, kTermTick, kTermId),
                                 TickedIds(*payInLinks, kLinkTick, kLinkPayOutId));
                break;
            }
            case RuleEdit::NewValidity: {
                // As with deductions, the closed row is the one just above the new last row.
                const int closing = last - 1;
                SavePayInNewValidity(
                    database, CurrentRelationId, payInRows->Cell(0, closing).toLongLong(),
                    PayInRowDates(closing), payInRows->Cell(2, closing).toLongLong(),
                    CellInt(*payInRows, 3, closing), PayInRowDates(last), computation,
                    TickedIds(*payInTerms, kTermTick, kTermId),
                    TickedIds(*payInLinks, kLinkTick, kLinkPayOutId));
                break;
            }
            }
        } catch (const std::exception &error) {
            // Nothing was stored: the edit goes on with what the clerk typed.
            if (ToldBusySave(notSaved, error)) {
                RuleEditInProgress = ruleEdit;
                return;
            }
            if (shell::ToldRecordGone(messages_, windowTitle(), error)) {
                // Leaves on the earnings tab with nothing stored.
                LeaveAfterRecordGone(2);
                return;
            }
            FailAndClose(QStringLiteral("Αποθήκευση Αμοιβών"), error);
            return;
        }
    }
    EndRuleEdit(2);
}

// --- Deleting a row --------------------------------------------------------------------------

bool frmRelations::ConfirmRuleDelete(const QString &title, const QString &text)
{
    // Returns the clerk's answer to a warning that the deletion is permanent.
    return messages_.DangerQuestion(title, text);
}

void frmRelations::DeletePayInRule()
{
    // An earning must be selected and the delete right held before the question is asked.
    if (!CheckDeleteRight() || !RuleShown(*payInList, payInShown_))
        return;
    const QString title = QStringLiteral("Διαγραφή Αμοιβής");
    if (!ConfirmRuleDelete(title, QStringLiteral("Προσοχή η διαγραφή της Αμοιβής: '") +
                                      payInList->Field(QStringLiteral("Description")).toString() +
                                      QStringLiteral("' είναι μόνιμη!\n\nΕίσαστε σίγουροι;")))
        return;
    // Used only when the delete call returns; every failure returns from inside the catch.
    RuleDeletion outcome = RuleDeletion::Deleted;
    {
        shell::WaitCursor wait;
        try {
            // Returns one of the three outcomes; only Deleted reaches the list reload.
            outcome = DeletePayInRow(context_.AppDatabase, CurrentRelationId,
                                     payInList->Field(QStringLiteral("ID")).toInt());
        } catch (const std::exception &error) {
            // Refused by another workstation's hold, the deletion rolled back whole.
            if (!ToldBusyDelete(error))
                FailAndClose(title, error);
            return;
        }
    }
    // Each refusal shows its own reason and leaves the list as it stands.
    switch (outcome) {
    case RuleDeletion::UsedByPays:
        messages_.Error(title, QStringLiteral("Προσοχή!!!\nΥπάρχουν αποθηκευμένες Μισθοδοσίες που "
                                              "περιέχουν αυτή την Αμοιβή!\n\nΗ Αμοιβή δεν μπορεί "
                                              "να διαγραφεί\nΘα πρέπει να διαγράψετε πρώτα τις "
                                              "Μισθοδοσίες!!!"));
        return;
    case RuleDeletion::LastBaseSalary:
        messages_.Error(title, QStringLiteral("Προσοχή!!!\nΔεν μπορείτε να διαγράψετε την Αμοιβή "
                                              "'Βασικός Μισθός' γιατί θα πρέπει να υπάρχει πάντα "
                                              "στην Σύμβαση.\n\nΗ Αμοιβή δεν μπορεί να "
                                              "διαγραφεί"));
        return;
    case RuleDeletion::Deleted:
        break;
    }
    try {
        // The list is read again only after an earning was deleted; a failed read is reported, not
        // fatal.
        LoadPayInRuleList();
    } catch (const std::exception &error) {
        ReportError(title, error);
    }
}

void frmRelations::DeletePayOutRule()
{
    // A deduction must be selected and the delete right held before the question is asked.
    if (!CheckDeleteRight() || !RuleShown(*payOutList, payOutShown_))
        return;
    const QString title = QStringLiteral("Διαγραφή Κράτησης");
    if (!ConfirmRuleDelete(title, QStringLiteral("Προσοχή η διαγραφή της Κράτησης: '") +
                                      payOutList->Field(QStringLiteral("Description")).toString() +
                                      QStringLiteral("' είναι μόνιμη!\n\nΕίσαστε σίγουροι;")))
        return;
    RuleDeletion outcome = RuleDeletion::Deleted;
    {
        shell::WaitCursor wait;
        try {
            outcome = DeletePayOutRow(context_.AppDatabase, CurrentRelationId,
                                      payOutList->Field(QStringLiteral("ID")).toInt());
        } catch (const std::exception &error) {
            // Refused by another workstation's hold, the deletion rolled back whole.
            if (!ToldBusyDelete(error))
                FailAndClose(title, error);
            return;
        }
    }
    // Deductions check only that payrolls use them; any other outcome reloads the list.
    if (outcome == RuleDeletion::UsedByPays) {
        messages_.Error(title, QStringLiteral("Προσοχή!!!\nΥπάρχουν αποθηκευμένες Μισθοδοσίες που "
                                              "περιέχουν αυτή τη κράτηση!\n\nΗ κράτηση δεν μπορεί "
                                              "να διαγραφεί\nΘα πρέπει να διαγράψετε πρώτα τις "
                                              "Μισθοδοσίες!!!"));
        return;
    }
    try {
        LoadPayOutRuleList();
    } catch (const std::exception &error) {
        ReportError(title, error);
    }
}

// --- The formula box -------------------------------------------------------------------------

void frmRelations::ShowFormulaParts(bool editing)
{
    const bool browse = !editing;
    // In browse every input takes the locked colour; in edit the window colour.
    const QColor colour = browse ? LockedColour() : WindowColour();
    chkValue->setEnabled(editing);
    // Each part can be typed into only while its box is enabled and ticked; an unticked part is
    // locked and coloured as locked even in edit mode.
    const bool value = chkValue->isEnabled() && chkValue->isChecked();
    mhValueAmnt->setReadOnly(!value);
    Colour(mhValueAmnt, value ? colour : LockedColour());

    chkParser->setEnabled(editing);
    const bool parser = chkParser->isEnabled() && chkParser->isChecked();
    // The formula is read-only unless ticked and editing; its picker, selection label, symbols and
    // buttons are shown only while the formula is ticked.
    tbParser->setReadOnly(!parser || browse);
    Colour(tbParser, parser ? colour : LockedColour());
    cmbCode->setVisible(parser);
    cmbCode->setEnabled(parser && editing);
    // The code picker always takes the mode colour, ticked or not.
    Colour(cmbCode, colour);
    lbSelection->setVisible(parser);
    for (QLabel *symbol : lbSymbols) {
        symbol->setVisible(parser);
        symbol->setEnabled(editing);
    }
    for (QPushButton *button : {cmdAddSelected, cmdCheckParser}) {
        button->setVisible(parser);
        button->setEnabled(editing);
    }

    chkTable->setEnabled(editing);
    const bool table = chkTable->isEnabled() && chkTable->isChecked();
    cmbTableDef->setEnabled(table && editing);
    Colour(cmbTableDef, table ? colour : LockedColour());
}

void frmRelations::ValueClicked()
{
    // Clicks count only in edit mode; unticking empties the amount to 0 before the box is redrawn.
    if (!EditMode)
        return;
    if (!chkValue->isChecked())
        mhValueAmnt->SetValue(0);
    ShowFormulaParts(true);
}

void frmRelations::ParserClicked()
{
    // Unticking clears the formula text, so BoxComputation stores it empty.
    if (!EditMode)
        return;
    if (!chkParser->isChecked())
        tbParser->clear();
    ShowFormulaParts(true);
}

void frmRelations::TableClicked()
{
    if (!EditMode)
        return;
    // Ticking picks the first table, unticking clears the choice.
    cmbTableDef->setCurrentIndex(chkTable->isChecked() ? 0 : -1);
    ShowFormulaParts(true);
}

void frmRelations::CodeChosen()
{
    // Keeps the first five characters of the entry, trimmed, as the code to insert: an entry "AB1
    // text" gives "AB1".
    lbSelection->setText(cmbCode->currentText().left(5).trimmed());
}

void frmRelations::AddSelected()
{
    // Inserts the chosen code at the cursor; no result means nothing happens.
    const std::optional<FormulaInsertion> insertion =
        InsertIntoFormula(tbParser->text(), tbParser->cursorPosition(), lbSelection->text());
    if (!insertion)
        return;
    // A refused insertion shows why and resets the picker, leaving the formula as it was.
    if (insertion->refused) {
        messages_.Error(windowTitle(), CodeTwiceText(lbSelection->text()));
        cmbCode->setCurrentIndex(0);
        return;
    }
    // The new text replaces the formula and the cursor goes where InsertIntoFormula put it; save
    // turns on only in edit mode.
    tbParser->setText(insertion->text);
    tbParser->setFocus();
    tbParser->setCursorPosition(insertion->cursor);
    lbSelection->clear();
    cmbCode->setCurrentIndex(0);
    if (EditMode)
        cmdSavePayIn->setEnabled(true);
}

void frmRelations::ShowFormulaError(const QString &reason, int position)
{
    // The reason is shown in the second info line, which blinks.
    lbInfoPayIn[1]->setText(
        QStringLiteral("Προσοχή! Ο Τύπος που έχετε συμπληρώσει επιστρέφει λάθος αποτέλεσμα. ") +
        reason + QStringLiteral(" Παρακαλώ διορθώστε."));
    StartBlink();
    tbParser->setFocus();
    // The position counts from 1, so position 4 selects the character at index 3; 0 or less
    // selects nothing.
    if (position >= 1)
        tbParser->setSelection(position - 1, 1);
}

void frmRelations::CheckParser()
{
    // A blank formula is not checked at all.
    if (tbParser->text().trimmed().isEmpty())
        return;
    // The formula is passed as a local copy, leaving the input's text untouched whatever the check
    // does with it.
    QString formula = tbParser->text();
    QString reason;
    int position = 0;
    // The codes the picker offers are the only codes the check accepts.
    if (pay::ValidatePayFormula(formula, reason, position, FormulaCodesOf(*cmbCode))) {
        lbInfoPayIn[0]->setText(QStringLiteral("Ο Τύπος που έχετε συμπληρώσει είναι Σωστός."));
        lbInfoPayIn[1]->clear();
        return;
    }
    lbInfoPayIn[0]->clear();
    ShowFormulaError(reason, position);
}

void frmRelations::CheckResult()
{
    // Each trial runs on a fresh state that the engine uses and that is dropped when the trial
    // ends.
    auto state = std::make_unique<pay::PayState>();
    pay::PayEngine engine(context_.AppDatabase, EngineContextOf(context_), *state);
    FormulaTrial trial;
    try {
        // Each part is passed only while its box is ticked, so an unticked amount or formula stays
        // out of the trial.
        trial = TryComputation(
            engine,
            chkValue->isChecked() ? std::optional<double>(mhValueAmnt->Value().value_or(0))
                                  : std::nullopt,
            chkParser->isChecked() ? std::optional<QString>(tbParser->text()) : std::nullopt,
            FormulaCodesOf(*cmbCode));
    } catch (const pay::FormulaError &error) {
        // A formula error shows its message in the blinking line; any other failure is reported.
        lbInfoPayIn[0]->clear();
        lbInfoPayIn[1]->setText(error.message());
        StartBlink();
        return;
    } catch (const std::exception &error) {
        ReportError(QStringLiteral("frmRelations_cmdCheckResult_Click"), error);
        return;
    }
    // An invalid trial marks its error position as CheckParser does; a valid one shows its total
    // and its breakdown.
    if (!trial.valid) {
        lbInfoPayIn[0]->clear();
        ShowFormulaError(trial.error, trial.errorPosition);
        return;
    }
    lbInfoPayIn[0]->setText(TrialTotalText(trial));
    lbInfoPayIn[1]->setText(TrialAnalysisText(trial));
}

} // namespace contracts
