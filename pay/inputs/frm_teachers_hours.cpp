/*
 * Drives the hours window of an hourly contract. After the selection panel names an employee,
 * cmdSelect_Click holds the working context, lists the contracts and opens the period card.
 * cmdCompute_Click then checks the contract's timetable flag and the period, and builds the day
 * lines into the HoursDayGrid. cmdSave_Click stores those lines in one transaction. The chosen
 * contract's one- or two-week timetable lives in week1Hours_ and week2Hours_ with
 * timetableContract_, and ContractChosen replaces all three only after its read succeeds.
 * SetHoursEditMode switches between list and card, and SetHoursCardInputs switches between period
 * inputs and grid, so each command relies on the state the previous one left.
 */
#include "pay/inputs/frm_teachers_hours.h"

#include "common/record_gone.h"
#include "pay/engine/day_hours_store.h"
#include "pay/inputs/employee_panel.h"
#include "pay/inputs/engine_context_fill.h"
#include "pay/inputs/hours_period.h"
#include "platform/locale/regional.h"
#include "shell/context/wait_cursor.h"
#include "shell/context/working_context.h"
#include "shell/controls/array_grid.h"
#include "shell/controls/date_box.h"
#include "shell/controls/named_widget.h"
#include "shell/main_window.h"
#include "shell/messages/guard.h"
#include "shell/messages/held_context_told.h"
#include "shell/messages/message_service.h"
#include "shell/user_rights.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace payinputs {

namespace {

// The window name is also the key under which GetUserRights reads this user's rights string.
const QString kName = QStringLiteral("frmTeachersHours");
const QString kCaption = QStringLiteral("Ενημέρωση Ωρών");
const QString kEntry = QStringLiteral("mnuPay_1");
const QString kSaveLocation = QStringLiteral("Αποθήκευση Ενημέρωσης Ωρών Εργαζομένου");
// Passed to the busy and context-changed notices of cmdSave_Click, which say that nothing was
// stored.
const QString kHoursNotSaved = QStringLiteral("οι ώρες του εργαζομένου δεν αποθηκεύτηκαν");
// Told when a save fails on a row deleted elsewhere, just before cmdCompute_Click rebuilds the
// period from the store.
const QString kHoursReadAgain =
    QStringLiteral("Καμία αλλαγή δεν αποθηκεύτηκε· οι ώρες της περιόδου διαβάζονται ξανά.");
// Shown by cmdCompute_Click when ExistTimeTable is false (as an error) or null (as a warning).
const QString kNoTimetable =
    QStringLiteral("Δεν έχετε ορίσει Ωρολόγιο πρόγραμμα για την Σύμβαση του Εργαζομένου!\r\n"
                   "Δεν μπορείτε να συνεχίσετε.");

using shell::Named;

// A date as the contract list shows it: its short date, nothing when there is none.
QString ListDate(const db::Value &value)
{
    // A value that is not a valid date is still shown, as its trimmed text, rather than dropped.
    const QDate date = value.toDate();
    return date.isValid() ? regional::ShortDateText(date) : value.toString().trimmed();
}

} // namespace

frmTeachersHours::frmTeachersHours(shell::WorkingContext &context, shell::MessageService &messages,
                                   shell::frmMdi *mdi, QWidget *parent)
    : InputWindow(context, messages, mdi,
                  {kName, kCaption, kCaption, kEntry, PanelVariant::Hours, 9580, 5600}, parent)
{
    shell::WaitCursor wait;
    // The grid must exist before BuildCard, which binds tdbgHours to its model and connects to its
    // linesChanged signal.
    dayGrid_ = new HoursDayGrid(context_.AppDatabase, this);
    BuildCard();
    BuildCommands();

    // The company keeps one or two weeks; without its row, one week and the design's controls.
    const db::Recordset company = context_.AppDatabase.Query(
        QStringLiteral("SELECT ProgramHours FROM Companies WHERE Id = ?"),
        {db::Value(context_.CurrentCompanyId)});
    if (!company.Eof()) {
        // ProgramHours decides whether cmbWeek gets a second entry in LoadHoursRelations, and it
        // is passed to every timetable read and day build.
        twoWeekHours_ = company.Field(0).toBool();
        lbWeek->setVisible(twoWeekHours_);
        cmbWeek->setVisible(twoWeekHours_);
    }
    dayGrid_->FillWorkTypeLists();
    // The rights string is read once; MaySave reads its second character on each compute and save.
    rights_ = shell::GetUserRights(context_, kName);

    // Runs when the selection panel goes back to its list: it ends any period or grid editing,
    // which unlocks the other windows and shows the list commands again.
    panel_->onListState = [this] {
        SetHoursCardInputs(true);
        SetHoursEditMode(false);
    };
    // An empty list names no employee, so the grid and the period are emptied.
    panel_->onEmptyList = [this] { ClearHoursLines(); };
    connect(panel_, &EmployeeSelectionPanel::headingChanged, this, [this](const QString &heading) {
        lbGeneral->setText(heading);
        // "Επιλογή" acts on the employee named: it waits while the list stands on none.
        cmdSelect->setEnabled(!editing_ && panel_->MasterId() != 0);
    });

    FinishFrame(tdbgHours, {cmdCancel, cmdReturn, cmdExit});
}

frmTeachersHours::~frmTeachersHours() = default;

void frmTeachersHours::BuildCard()
{
    QWidget *page = NewCard();

    lbTeachersRelations = Named(new QLabel(QStringLiteral("Σύμβαση"), page), "lbTeachersRelations");
    cmbTeachersRelations = Named(new QComboBox(page), "cmbTeachersRelations");
    lbStartDate = Named(new QLabel(QStringLiteral("Ημ/νία Ενημέρωσης Από"), page), "lbStartDate");
    mhStartDate = Named(new shell::DateBox(context_, page), "mhStartDate");
    lbEndDate = Named(new QLabel(QStringLiteral("Έως"), page), "lbEndDate");
    mhEndDate = Named(new shell::DateBox(context_, page), "mhEndDate");
    lbWeek = Named(new QLabel(QStringLiteral("Εβδομάδα Ενημέρωσης"), page), "lbWeek");
    cmbWeek = Named(new QComboBox(page), "cmbWeek");
    // Each date box is sized to the width of its sample text plus 16 pixels.
    for (shell::DateBox *box : {mhStartDate, mhEndDate})
        box->setFixedWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) +
                           16);

    lbGridCaption = new QLabel(QStringLiteral("Ωρολόγιο Πρόγραμμα Εργαζόμενου"), page);
    lbGridCaption->setAlignment(Qt::AlignCenter);
    tdbgHours = Named(new QTableView(page), "tdbgHours");
    // The table shows the grid's own model, so every SetLines on dayGrid_ appears in it at once.
    shell::ShowArrayGrid(*tdbgHours, dayGrid_->Model());
    tdbgHours->horizontalHeader()->setDefaultAlignment(
        Qt::Alignment(Qt::AlignCenter | Qt::TextWordWrap));
    // Room for two header lines, since the headers wrap their words.
    tdbgHours->horizontalHeader()->setMinimumHeight(
        2 * tdbgHours->horizontalHeader()->fontMetrics().height() + 8);
    // The date column is sized for a date followed by a weekday name.
    tdbgHours->setColumnWidth(
        pay::line::Date,
        tdbgHours->fontMetrics().horizontalAdvance(QStringLiteral("00/00/0000 Παρασκευή")) + 12);
    // Each of the pay::kWeekSlots slots has its own type, hours, amount and literal columns,
    // addressed through the pay::line helpers.
    for (int slot = 0; slot < pay::kWeekSlots; ++slot) {
        tdbgHours->setColumnWidth(pay::line::TypeOf(slot), 110);
        tdbgHours->setColumnWidth(pay::line::HoursOf(slot), 60);
        tdbgHours->setColumnWidth(pay::line::AmountOf(slot), 70);
        tdbgHours->setColumnWidth(pay::line::LiteralOf(slot), 120);
    }
    // Every column from Weekday up to the last cell of a day line gets the narrow width.
    for (int column = pay::line::Weekday; column < pay::kDayLineCells; ++column)
        tdbgHours->setColumnWidth(column, 40);

    lbHoursSum = Named(new QLabel(QStringLiteral("Σύνολο Ωρών:"), page), "lbHoursSum");
    QFont bold = lbHoursSum->font();
    bold.setBold(true);
    lbHoursSum->setFont(bold);
    lbCopyFromWeeks =
        Named(new QLabel(QStringLiteral("Επανεγγραφή Προγράμματος"), page), "lbCopyFromWeeks");
    cmbMoveFromWeeksHours = Named(new QComboBox(page), "cmbMoveFromWeeksHours");

    auto *inputs = new QGridLayout;
    inputs->addWidget(lbTeachersRelations, 0, 0);
    inputs->addWidget(cmbTeachersRelations, 0, 1, 1, 4);
    inputs->addWidget(lbStartDate, 1, 0);
    inputs->addWidget(mhStartDate, 1, 1);
    inputs->addWidget(lbEndDate, 1, 2);
    inputs->addWidget(mhEndDate, 1, 3);
    inputs->addWidget(lbWeek, 2, 0);
    inputs->addWidget(cmbWeek, 2, 1);
    // Column 4 takes the spare width, so the contract list, which spans columns 1 to 4, grows with
    // the window.
    inputs->setColumnStretch(4, 1);
    auto *commands = new QHBoxLayout;
    commands->addWidget(lbCopyFromWeeks);
    commands->addWidget(cmbMoveFromWeeksHours, 1);

    auto *layout = new QVBoxLayout(page);
    layout->addWidget(lbGeneral);
    layout->addLayout(inputs);
    layout->addWidget(lbGridCaption);
    layout->addWidget(tdbgHours, 1);
    layout->addWidget(lbHoursSum);
    layout->addLayout(commands);
    // The period card, without its grid, keeps its inputs at the top.
    layout->addStretch(0);
    ssNewEdit->addTab(page, kCaption);

    // activated fires only on the clerk's choice, not on setCurrentIndex. That is why
    // LoadHoursRelations and ClearHoursLines call ContractChosen themselves after changing the
    // index.
    connect(cmbTeachersRelations, &QComboBox::activated, this,
            &frmTeachersHours::ContractPickedByClerk);
    connect(cmbMoveFromWeeksHours, &QComboBox::activated, this,
            &frmTeachersHours::cmbMoveFromWeeksHours_Click);
    // Every change of the grid's lines refreshes the total below it.
    connect(dayGrid_, &HoursDayGrid::linesChanged, this, &frmTeachersHours::ShowPeriodTotal);
    connect(ssNewEdit, &QTabWidget::tabBarClicked, this, [this](int tab) {
        if (tab == 0)
            cmbTeachersRelations->setFocus();
    });
}

// Only "Φίλτρα" and "Επιλογή" start visible; the other four appear as SetHoursCommands and
// cmdCompute_Click switch states.
void frmTeachersHours::BuildCommands()
{
    QFrame *strip = NewCommandStrip();
    cmdExit = Named(new QPushButton(QStringLiteral("Φίλτρα"), strip), "cmdExit");
    cmdSelect = Named(new QPushButton(QStringLiteral("Επιλογή"), strip), "cmdSelect");
    cmdCompute = Named(new QPushButton(QStringLiteral("Ενημέρωση"), strip), "cmdCompute");
    cmdSave = Named(new QPushButton(QStringLiteral("Αποθήκευση"), strip), "cmdSave");
    cmdCancel = Named(new QPushButton(QStringLiteral("Ακύρωση"), strip), "cmdCancel");
    cmdReturn = Named(new QPushButton(QStringLiteral("Επιστροφή"), strip), "cmdReturn");
    LayCommands({cmdSelect, cmdExit, cmdSave, cmdCancel, cmdCompute, cmdReturn});
    cmdSave->hide();
    cmdSave->setEnabled(false);
    cmdCancel->hide();
    cmdCancel->setEnabled(false);
    cmdCompute->hide();
    cmdReturn->hide();

    connect(cmdExit, &QPushButton::clicked, this, &frmTeachersHours::cmdExit_Click);
    connect(cmdSelect, &QPushButton::clicked, this, &frmTeachersHours::cmdSelect_Click);
    connect(cmdCompute, &QPushButton::clicked, this, &frmTeachersHours::cmdCompute_Click);
    connect(cmdSave, &QPushButton::clicked, this, &frmTeachersHours::cmdSave_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmTeachersHours::cmdCancel_Click);
    connect(cmdReturn, &QPushButton::clicked, this, &frmTeachersHours::cmdReturn_Click);
}

// --- Contract and period ----------------------------------------------------------------------

std::int64_t frmTeachersHours::ContractId() const
{
    // No current item gives 0, the same value timetableContract_ uses for none. Each item carries
    // its TeachersRelations.Id as data.
    return cmbTeachersRelations->currentIndex() < 0
               ? 0
               : cmbTeachersRelations->currentData().toLongLong();
}

void frmTeachersHours::LoadHoursRelations()
{
    // The list is cleared first, so an employee without contracts leaves it empty.
    cmbTeachersRelations->clear();
    db::Recordset rows = context_.AppDatabase.Query(
        QStringLiteral("SELECT Relations.RelationType, Relations.Relation, "
                       "TeachersRelations.StartDate, TeachersRelations.EndDate, "
                       "TeachersRelations.RelationId, TeachersRelations.Id FROM Relations INNER "
                       "JOIN TeachersRelations ON Relations.Id = TeachersRelations.RelationId "
                       "WHERE MasterId = ? AND CompanyId = ? ORDER BY StartDate DESC"),
        {db::Value(static_cast<long long>(panel_->MasterId())), db::Value(held_.companyId)});
    if (rows.Eof()) {
        messages_.Info(windowTitle(),
                       QStringLiteral("Ο Εργαζόμενος που έχετε επιλέξει δεν έχει καμία σύμβαση"));
        hasRelations_ = false;
        return;
    }
    hasRelations_ = true;
    // relationStart_ and relationEnd_ come from the first row, the contract with the latest
    // StartDate, and feed SetHoursPeriodDefault. Picking another contract does not change them.
    relationStart_ = rows.Field(QStringLiteral("StartDate")).toDate();
    relationEnd_ = rows.Field(QStringLiteral("EndDate")).toDate();
    for (; !rows.Eof(); rows.MoveNext()) {
        // Each item reads as type - relation - start - end, every part trimmed.
        const QString text = rows.Field(0).toString().trimmed() + QStringLiteral(" - ") +
                             rows.Field(1).toString().trimmed() + QStringLiteral(" - ") +
                             ListDate(rows.Field(2)) + QStringLiteral(" - ") +
                             ListDate(rows.Field(3));
        // Item data is field 5, the TeachersRelations.Id, stored as int; ContractId reads it back
        // as a 64-bit value.
        cmbTeachersRelations->addItem(text, QVariant::fromValue(rows.Field(5).toInt()));
    }
    cmbTeachersRelations->setCurrentIndex(0);
    // setCurrentIndex does not emit activated, so the first contract's timetable is loaded here.
    // If that read throws, it leaves before the week list is rebuilt.
    ContractChosen();

    // Week entries carry 1 or 2 as data; the second is added only with a two-week timetable.
    cmbWeek->clear();
    cmbWeek->addItem(QStringLiteral("1η Εβδομάδα"), 1);
    if (twoWeekHours_)
        cmbWeek->addItem(QStringLiteral("2η Εβδομάδα"), 2);
    cmbWeek->setCurrentIndex(0);
}

void frmTeachersHours::ContractChosen()
{
    const std::int64_t contract = ContractId();
    // The timetable is read into locals so that a throwing load leaves week1Hours_ and week2Hours_
    // untouched.
    pay::WeekTimetable week1{};
    pay::WeekTimetable week2{};
    try {
        pay::LoadWeeklyTimetable(context_.AppDatabase, twoWeekHours_, contract, week1, week2,
                                 false);
    } catch (const std::exception &) {
        // Nothing changed: the list goes back to the contract whose timetable the window keeps.
        const QSignalBlocker quiet(cmbTeachersRelations);
        // If timetableContract_ is 0 or no longer listed, findData gives -1 and the list shows no
        // current item.
        cmbTeachersRelations->setCurrentIndex(
            cmbTeachersRelations->findData(QVariant::fromValue(timetableContract_)));
        throw;
    }
    // Only after a successful read are the timetable, its contract and the grid's contract
    // replaced together.
    week1Hours_ = week1;
    week2Hours_ = week2;
    timetableContract_ = contract;
    dayGrid_->SetContract(contract);
    ShowPeriodTotal();
    // A new contract empties the period dates and resets the rewrite list, so dates chosen for one
    // contract are not carried to another.
    mhStartDate->clear();
    mhEndDate->clear();
    FillHoursCommandList();
}

void frmTeachersHours::ContractPickedByClerk()
{
    try {
        ContractChosen();
    } catch (const std::exception &error) {
        // A busy database gets its own notice, and any other failure the general exception report.
        // In both cases ContractChosen has already put the list back.
        if (!shell::ToldBusy(messages_, windowTitle(),
                             QStringLiteral("η επιλογή Σύμβασης δεν άλλαξε"), error))
            shell::ShowException(messages_, windowTitle(),
                                 QStringLiteral("frmTeachersHours_cmbTeachersRelations_Click"),
                                 error);
    }
}

void frmTeachersHours::FillHoursCommandList()
{
    cmbMoveFromWeeksHours->clear();
    // Index 0 is the blank resting entry; cmbMoveFromWeeksHours_Click relies on 1 meaning clear
    // and 2 meaning rewrite.
    cmbMoveFromWeeksHours->addItems(
        {QString(), QStringLiteral("Καθαρισμός Ωρολογίου Προγράμματος"),
         QStringLiteral("Επανεγγραφή Ολόκληρου Προγράμματος από το Ωρολόγιο του Εκπαιδευτικού")});
    cmbMoveFromWeeksHours->setCurrentIndex(0);
}

void frmTeachersHours::ClearHoursLines()
{
    // Empties the grid with last line -1, the same call cmdCompute_Click makes when the contract
    // has no row.
    dayGrid_->SetLines({}, -1);
    // With several contracts the first is chosen again and its timetable reloaded. A failure there
    // throws out of this method.
    if (cmbTeachersRelations->count() > 1) {
        cmbTeachersRelations->setCurrentIndex(0);
        ContractChosen();
    }
    mhStartDate->clear();
    mhEndDate->clear();
    ShowPeriodTotal();
}

void frmTeachersHours::SetHoursPeriodDefault()
{
    // The default span comes from the held work date and the first listed contract's dates;
    // HoursPeriodDefault decides it.
    const HoursPeriod period = HoursPeriodDefault(held_.workDate, relationStart_, relationEnd_);
    mhStartDate->SetDate(period.start);
    mhEndDate->SetDate(period.end);
}

void frmTeachersHours::ShowPeriodTotal()
{
    // Sums the grid's lines up to LastLine and formats the result with the regional number text.
    const double total = PeriodTotalHours(dayGrid_->Lines(), dayGrid_->LastLine());
    lbHoursSum->setText(QStringLiteral("Σύνολο Ωρών: ") + regional::PlainNumberText(total));
}

// --- States -----------------------------------------------------------------------------------

void frmTeachersHours::SetHoursEditMode(bool editing)
{
    // editing true opens the period card: other windows locked, Return and Compute shown, inputs
    // enabled and grid hidden. false reverses each step.
    LockOtherWindows(editing);
    SetHoursCommands(editing);
    ShowCard(editing);
    SetHoursCardInputs(!editing);
}

void frmTeachersHours::SetHoursCardInputs(bool linesShown)
{
    // Period inputs and grid are exclusive. linesShown true disables contract, dates and week, and
    // shows an editable grid with its total and rewrite list; false does the opposite.
    for (QWidget *input :
         std::initializer_list<QWidget *>{cmbTeachersRelations, mhStartDate, mhEndDate, cmbWeek,
                                          lbTeachersRelations, lbStartDate, lbEndDate, lbWeek})
        input->setEnabled(!linesShown);
    dayGrid_->SetEditable(linesShown);
    for (QWidget *shown : std::initializer_list<QWidget *>{tdbgHours, lbGridCaption, lbHoursSum,
                                                           lbCopyFromWeeks, cmbMoveFromWeeksHours})
        shown->setVisible(linesShown);
}

void frmTeachersHours::SetHoursCommands(bool editing)
{
    panel_->Navigator()->setVisible(!editing);
    panel_->Navigator()->setEnabled(!editing);
    for (QPushButton *button : {cmdExit, cmdSelect}) {
        button->setVisible(!editing);
        button->setEnabled(!editing);
    }
    // cmdSelect is re-enabled only while an employee is named, as the headingChanged handler also
    // does.
    cmdSelect->setEnabled(!editing && panel_->MasterId() != 0);
    for (QPushButton *button : {cmdReturn, cmdCompute}) {
        button->setVisible(editing);
        button->setEnabled(editing);
    }
    // Save and Cancel belong to the grid state, which only cmdCompute_Click opens, so both states
    // of this method hide them.
    for (QPushButton *button : {cmdSave, cmdCancel}) {
        button->hide();
        button->setEnabled(false);
    }
}

// --- Commands ---------------------------------------------------------------------------------

void frmTeachersHours::cmdSelect_Click()
{
    // With no employee named there is nothing to select.
    if (panel_->MasterId() == 0)
        return;
    try {
        // held_ snapshots the working context. The contract query, the default period and the save
        // use it, and the save checks it against the live context.
        held_ = shell::HoldContext(context_);
        LoadHoursRelations();
        if (!hasRelations_)
            return;
        // This must come before SetHoursPeriodDefault, because ContractChosen, reached through
        // ClearHoursLines, empties the date boxes.
        ClearHoursLines();
        SetHoursEditMode(true);
        SetHoursPeriodDefault();
        cmbTeachersRelations->setFocus();
    } catch (const std::exception &error) {
        shell::ShowException(messages_, windowTitle(), QStringLiteral("frmTeachersHours_cmdSelect"),
                             error);
    }
}

void frmTeachersHours::cmdReturn_Click()
{
    // Leaves the card for the list without saving anything.
    SetHoursEditMode(false);
}

void frmTeachersHours::cmdCompute_Click()
{
    const std::int64_t contract = ContractId();
    // This is a lambda because the flag is read twice: before the period check, and again after it
    // to handle a deleted row or a null flag.
    const auto timetableFlag = [this, contract] {
        return context_.AppDatabase.Query(
            QStringLiteral("SELECT ExistTimeTable FROM TeachersRelations WHERE Id = ?"),
            {db::Value(static_cast<long long>(contract))});
    };
    try {
        db::Recordset flag = timetableFlag();
        // Only an explicit false stops here. For example, ExistTimeTable = 0 shows kNoTimetable as
        // an error and closes the card, while NULL passes on and is refused later as a warning.
        if (!flag.Eof() && !flag.Field(0).isNull() && !flag.Field(0).toBool()) {
            messages_.Error(windowTitle(), kNoTimetable);
            SetHoursEditMode(false);
            return;
        }
        shell::WaitCursor wait;
        // An empty date box gives an invalid QDate, which CheckHoursPeriod judges. After the check
        // both dates are written back to the boxes as it leaves them.
        QDate start = mhStartDate->Date().value_or(QDate());
        QDate end = mhEndDate->Date().value_or(QDate());
        const pay::HoursPeriodCheck check =
            pay::CheckHoursPeriod(context_.AppDatabase, contract, start, end);
        if (!check.accepted) {
            messages_.Show({shell::MessageIcon::Warning, shell::MessageButtons::Ok, check.title,
                            check.message});
            (check.focus == pay::HoursPeriodCheck::Focus::EndDate ? mhEndDate : mhStartDate)
                ->setFocus();
            return;
        }
        mhStartDate->SetDate(start);
        mhEndDate->SetDate(end);
        // From here the card is in its grid state, with Save shown but disabled until the lines
        // are built.
        SetHoursCardInputs(true);
        for (QPushButton *button : {cmdExit, cmdSelect, cmdReturn, cmdCompute})
            button->hide();
        cmdSave->show();
        cmdSave->setEnabled(false);
        cmdCancel->show();
        cmdCancel->setEnabled(true);

        flag = timetableFlag();
        // If the contract's row was deleted since selection, the grid stays empty and Cancel is
        // the way back.
        if (flag.Eof()) {
            dayGrid_->SetLines({}, -1);
            return;
        }
        if (flag.Field(0).isNull()) {
            messages_.Warning(windowTitle(), kNoTimetable);
            SetHoursEditMode(false);
            return;
        }
        // No current week item means week 1.
        int week = cmbWeek->currentIndex() < 0 ? 1 : cmbWeek->currentData().toInt();
        int lastLine = 0;
        pay::DayLines lines;
        // BuildDayLines fills both lines and lastLine, which go to the grid together.
        pay::BuildDayLines(context_.AppDatabase, contract, start, end, week, lastLine,
                           twoWeekHours_, lines, week1Hours_, week2Hours_, false);
        dayGrid_->SetLines(lines, lastLine);
        ShowPeriodTotal();
        // Save is enabled only after a successful build, and only with the save right.
        cmdSave->setEnabled(MaySave());
    } catch (const std::exception &error) {
        shell::ShowException(messages_, windowTitle(),
                             QStringLiteral("frmTeachersHours_cmdCompute"), error);
    }
}

bool frmTeachersHours::MaySave() const
{
    // Takes the second character of the rights string: "f" refuses, and any other character
    // allows, as does a string shorter than two, which gives an empty mid.
    return rights_.mid(1, 1) != QLatin1String("f");
}

void frmTeachersHours::cmdSave_Click()
{
    if (!MaySave()) {
        messages_.Warning(windowTitle(),
                          QStringLiteral("Δεν έχετε δικαίωμα για αυτή την ενέργεια."));
        return;
    }
    // Stops when the held company or period no longer matches the live context.
    if (shell::ToldContextChangedSave(messages_, windowTitle(), held_, context_,
                                      shell::HeldKey::CompanyAndPeriod, kHoursNotSaved))
        return;
    {
        shell::WaitCursor wait;
        try {
            db::Transaction transaction(context_.AppDatabase);
            // Another workstation may have deleted the employee or the contract meanwhile.
            RequireEmployeeAtCompany(context_.AppDatabase, panel_->MasterId(), held_.companyId);
            // ContractId() reads the list, which stays disabled while the grid is shown, so it is
            // the contract the lines were built for.
            RequireRecord(context_.AppDatabase, QStringLiteral("TeachersRelations"),
                          QStringLiteral("Id = ?"), {static_cast<long long>(ContractId())},
                          EmployeeContractGoneText());
            pay::SaveDayHours(context_.AppDatabase, pay::HeldEngineContext(context_, held_),
                              ContractId(), dayGrid_->Lines(), dayGrid_->LastLine(), true, false);
            transaction.Commit();
        } catch (const std::exception &error) {
            // Nothing of the period is stored. Refused while another workstation holds the file,
            // the days stay as typed for the next save; otherwise they are lost with the window.
            if (shell::ToldBusySave(messages_, windowTitle(), kHoursNotSaved, error))
                return;
            // A day deleted elsewhere: the period is read again as it stands now.
            if (shell::ToldRowGone(messages_, windowTitle(), kHoursReadAgain, error)) {
                // Rebuilds the grid from the store for the same contract and period, dropping the
                // days the clerk typed.
                cmdCompute_Click();
                return;
            }
            if (shell::ToldRecordGone(messages_, windowTitle(), error)) {
                // The employee or contract is gone, so the card closes and the list is read again.
                SetHoursEditMode(false);
                ReadListAfterRecordGone();
                return;
            }
            // Any other failure ends in CloseAfterFailedSave.
            CloseAfterFailedSave(kSaveLocation, error);
            return;
        }
    }
    // Reached only after Commit returned.
    StoredInThisEvent();
    SetHoursEditMode(false);
}

void frmTeachersHours::cmdCancel_Click()
{
    // Cancel drops the typed lines and returns to the period inputs of the same card rather than
    // to the list.
    dayGrid_->ClearLines();
    SetHoursEditMode(true);
}

void frmTeachersHours::cmbMoveFromWeeksHours_Click(int index)
{
    // Index 1 clears every day slot and index 2 rewrites them from the kept timetable; index 0 or
    // -1 only resets the list.
    if (index == 1 || index == 2) {
        const bool clear = index == 1;
        const QString text =
            clear ? QStringLiteral("Προσοχή! Με την επιλογή αυτή θα διαγραφεί ολόκληρο το "
                                   "Ωρολόγιο Πρόγραμμα!\r\n\r\nΕίσαστε σίγουροι;")
                  : QStringLiteral("Προσοχή! Με την επιλογή αυτή θα επανεγγραφεί\r\nολόκληρο το "
                                   "Πρόγραμμα απο το Ωρολόγιο του Εργαζόμενου!\r\n\r\nΕίσαστε "
                                   "σίγουροι;");
        const QString title = clear ? QStringLiteral("Καθαρισμός Προγράμματος")
                                    : QStringLiteral("Επανεγγραφή Ωρολογίου Προγράμματος");
        // The question defaults to No; if declined, the lines stay as they are.
        if (messages_.Question(title, text, shell::Answer::No)) {
            // Works on a copy of the lines and hands it back whole with the same last line.
            pay::DayLines lines = dayGrid_->Lines();
            if (clear)
                ClearDaySlots(lines, dayGrid_->LastLine());
            else
                RewriteFromTimetable(lines, dayGrid_->LastLine(), twoWeekHours_, week1Hours_,
                                     week2Hours_);
            dayGrid_->SetLines(lines, dayGrid_->LastLine());
        }
    }
    // Back to the blank entry, so the same command can be chosen again.
    cmbMoveFromWeeksHours->setCurrentIndex(0);
    ShowPeriodTotal();
    tdbgHours->setFocus();
}

} // namespace payinputs
