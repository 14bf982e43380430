/*
 * Enforces the field rules of a teacher contract card while it is being edited. WireRules installs
 * before-take and after-take hooks on the grids for the two timetable weeks, the school
 * departments and the pay items, and connects the radio buttons, combos, check boxes and buttons
 * to the handlers below. Most handlers do nothing unless mEditing is set, and they show, hide or
 * reset dependent controls when a choice changes. ComputeItemAmount runs the pay engine for a
 * single pay item. The timetable tools clear, copy or overwrite week rows after a confirmation.
 * ShowCodeList and PickCode share mOsykListIndex, mOsykSortField and mOsykShowAll, so a pick
 * writes into the field that belongs to the list last shown.
 */
#include "contracts/employees/contract_help.h"
#include "contracts/employees/contract_rules.h"
#include "contracts/employees/frm_teachers_relations.h"

#include "common/money.h"
#include "contracts/types/engine_context_of.h"
#include "pay/engine/pay_in_lines.h"
#include "pay/engine/pay_state.h"
#include "pay/engine/timetable.h"
#include "platform/locale/regional.h"
#include "shell/authored_texts.h"
#include "shell/context/working_context.h"
#include "shell/controls/array_grid.h"
#include "shell/controls/date_box.h"
#include "shell/controls/locale_inputs.h"
#include "shell/controls/record_list.h"
#include "shell/messages/guard.h"
#include "shell/messages/message_service.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QTableView>
#include <QUrl>

namespace contracts {

namespace {

// PayWayClicked tests whether the chosen relation type's text contains this marker. If it does,
// some pay way choices leave the sub-relation combo as it is.
const QString kFreeLance = QStringLiteral("ΕΛΕΥΘΕΡΟΙ ΕΠΑΓΓΕΛΜΑΤΙΕΣ -");
// Holds seven phrases in weekday order. CopyFromOtherWeek picks one with entry - 3, so copy-combo
// entries 3 to 9 line up with indexes 0 to 6.
const QStringList kDayPhrases = {
    QStringLiteral("το Πρόγραμμα της Δευτέρας"),   QStringLiteral("το Πρόγραμμα της Τρίτης"),
    QStringLiteral("το Πρόγραμμα της Τετάρτης"),   QStringLiteral("το Πρόγραμμα της Πέμπτης"),
    QStringLiteral("το Πρόγραμμα της Παρασκευής"), QStringLiteral("το Πρόγραμμα του Σάββατου"),
    QStringLiteral("το Πρόγραμμα της Κυριακής")};

// Works on a copy of the widget's font and sets it back. This is how the chosen option in each
// radio group is shown bold.
void SetBold(QWidget *widget, bool bold)
{
    QFont font = widget->font();
    font.setBold(bold);
    widget->setFont(font);
}

// Takes a snapshot of one grid row, in cell order, with CellCount entries. The rule functions
// receive the whole day as a list, and they may change cells other than the one being edited.
QVariantList RowOf(const shell::ArrayGridModel &model, int row)
{
    QVariantList cells;
    for (int cell = 0; cell < model.CellCount(); ++cell)
        cells << model.Cell(cell, row);
    return cells;
}

} // namespace

// Besides sounding the beep, keeps a count of rejected or corrected entries in beeps_.
void frmTeachersRelations::Beep()
{
    ++beeps_;
    QApplication::beep();
}

void frmTeachersRelations::WireRules()
{
    // Reads the kind and amount of a work type by id. If no row matches, exists stays false and
    // kind and amount keep their defaults, so the rules can tell a missing type apart from a type
    // with a zero amount.
    const auto types = [this](std::int64_t id) {
        WorkTypeFacts facts;
        db::Recordset row = context_.AppDatabase.Query(
            QStringLiteral("SELECT WorkTypeType, WorkTypeAmnt FROM WorkTypes WHERE Id = ?"),
            {qlonglong(id)});
        if (!row.Eof()) {
            facts.exists = true;
            facts.kind = row[QStringLiteral("WorkTypeType")].toString().trimmed();
            facts.amount = row[QStringLiteral("WorkTypeAmnt")].toDouble();
        }
        return facts;
    };
    for (int week = 1; week <= 2; ++week) {
        shell::ArrayGridModel &model = Week(week);
        // WeekCellRule may rewrite the edited value and other cells of the row copy. It is also
        // told whether the hourly pay way (option 1) is checked, and it receives the first pay
        // item's new amount, or an empty string when there are no pay items.
        model.SetBeforeTake(
            [this, &model, types](int row, int cell, QVariant &value, const QVariant &) {
                QVariantList cells = RowOf(model, row);
                const bool beep = WeekCellRule(cells, cell, value, types, obPayWay[1]->isChecked(),
                                               mPayItemCells->RowCount() > 0
                                                   ? mPayItemCells->Cell(payitem::NewAmount, 0)
                                                   : QVariant(QString()));
                // Only the other cells are written back here. The edited cell is stored by the
                // model from value, because the hook always returns Take.
                for (int other = 0; other < cells.size(); ++other)
                    if (other != cell)
                        model.SetCell(other, row, cells[other]);
                if (beep)
                    Beep();
                return shell::ArrayGridModel::Take::Take;
            });
    }
    // Only week 1 is coloured. Cells from the first type column onward get a pale red background
    // when IncompleteDay reports the day as incomplete. nullopt keeps the default colours.
    mWeek1Cells->SetCellColours(
        [this, types](int row, int cell) -> std::optional<shell::ArrayGridModel::CellColours> {
            if (cell < pay::week::TypeOf(0) || !IncompleteDay(RowOf(*mWeek1Cells, row), types))
                return std::nullopt;
            return shell::ArrayGridModel::CellColours{palette().color(QPalette::Text),
                                                      QColor(255, 230, 230)};
        });

    mSchoolCells->SetBeforeTake([this](int row, int cell, QVariant &value, const QVariant &) {
        using Take = shell::ArrayGridModel::Take;
        // If the flag is unchanged, it is only normalised to "-1" or "0". A real change is checked
        // against the row's hours and against the other rows' flags first.
        if (cell == school::Valid) {
            const bool valid = CellFlag(mSchoolCells->Cell(school::Valid, row));
            if (CellFlag(value) == valid) {
                value = valid ? QStringLiteral("-1") : QStringLiteral("0");
                return Take::Take;
            }
            // A row is valid only with figures, and one row stays valid.
            if ((!valid && !SchoolRowHasHours(row)) || (valid && !AnyDepartmentValid(row))) {
                Beep();
                return Take::Restore;
            }
            value = CellFlag(value) ? QStringLiteral("-1") : QStringLiteral("0");
            return Take::Take;
        }
        // Only the figure cells from ObligationHours to RealDays are checked. Any other cell is
        // taken as typed.
        if (cell < school::ObligationHours || cell > school::RealDays)
            return Take::Take;
        // The verdict decides what happens. Zero stores 0 with a beep. Restore keeps the old value
        // with a beep. Take rounds the typed number to the shown format.
        switch (SchoolFigureRule(cell, value)) {
        case FigureVerdict::Zero:
            value = 0.0;
            Beep();
            return Take::Take;
        case FigureVerdict::Restore:
            Beep();
            return Take::Restore;
        case FigureVerdict::Take:
            value = regional::RoundedAsShown(*TypedNumber(value), kSchoolFigureFormat);
            return Take::Take;
        }
        // A verdict outside the three handled cases is taken as typed.
        return Take::Take;
    });
    // Recomputes Valid after a figure changes. A row stays valid if it has hours, or if no other
    // row is valid. Example: a row whose figures all become 0 while another row is valid is set to
    // "0".
    mSchoolCells->SetAfterTake([this](int row, int cell) {
        if (cell < school::ObligationHours || cell > school::RealDays)
            return;
        mSchoolCells->SetCell(school::Valid, row,
                              SchoolRowHasHours(row) || !AnyDepartmentValid(row)
                                  ? QStringLiteral("-1")
                                  : QStringLiteral("0"));
    });

    // Flag cells are stored as "-1" or "0". The new amount must read as a number, otherwise the
    // edit is refused with a beep.
    mPayItemCells->SetBeforeTake([this](int row, int cell, QVariant &value, const QVariant &) {
        using Take = shell::ArrayGridModel::Take;
        if (cell == payitem::Active) {
            // The basic salary is always paid.
            if (mPayItemCells->Cell(payitem::Code, row).toString() == QLatin1String("S01"))
                return Take::Restore;
            value = CellFlag(value) ? QStringLiteral("-1") : QStringLiteral("0");
        } else if (cell == payitem::Whole) {
            value = CellFlag(value) ? QStringLiteral("-1") : QStringLiteral("0");
        } else if (cell == payitem::NewAmount) {
            const std::optional<double> number = TypedNumber(value);
            if (!number) {
                Beep();
                return Take::Restore;
            }
            // Kept to the cent it shows, as the money routine rounds it.
            value = RoundedToCents(*number);
        }
        return Take::Take;
    });
    // Clicking a row's result cell computes that row's amount on demand. Clicks on other columns
    // do nothing here.
    connect(tdbgTeachersRelationsPayIn, &QTableView::clicked, this,
            [this](const QModelIndex &index) {
                if (index.column() == payitem::Result)
                    ComputeItemAmount(index.row());
            });

    // Each group has three options, and the option's index is passed to its handler.
    for (int i = 0; i < 3; ++i) {
        connect(obPayWay[i], &QRadioButton::clicked, this, [this, i] { PayWayClicked(i); });
        connect(obRelationType[i], &QRadioButton::clicked, this,
                [this, i] { RelationTypeClicked(i); });
    }
    connect(Control<QComboBox>("cmbComputeOtherPayTermsWithDays"), &QComboBox::activated, this,
            &frmTeachersRelations::BonusBoxRule);
    connect(Control<QComboBox>("cmbBasicRelation"), &QComboBox::activated, this,
            &frmTeachersRelations::BasicRelationRule);
    connect(Control<QCheckBox>("chkGetDaysFromTimetable"), &QCheckBox::clicked, this,
            &frmTeachersRelations::DaysFromTimetableClicked);
    connect(Control<QCheckBox>("chkHaveMinusPRC"), &QCheckBox::clicked, this,
            &frmTeachersRelations::MinusBonusesClicked);
    // Unticking either box while editing clears the code field that goes with it, so no code is
    // left behind without its box ticked.
    const std::pair<const char *, const char *> codeBoxes[] = {
        {"chkHasOaedEpidoma", "tbEpidomaOaedCode"}, {"chkIsByOaed", "tbOaedProgramCode"}};
    for (const auto &[box, code] : codeBoxes) {
        QLineEdit *codeBox = Control<QLineEdit>(code);
        connect(Control<QCheckBox>(box), &QCheckBox::clicked, this, [this, codeBox](bool ticked) {
            if (mEditing && !ticked)
                codeBox->clear();
        });
    }
    // Editing either weekly hours or the hour amount refreshes the earnings label.
    for (const char *number : {"mhWeekHoursForOAED", "mhHourAmntForOAED"})
        connect(Control<QLineEdit>(number), &QLineEdit::textEdited, this,
                &frmTeachersRelations::EarningsChanged);
    // The validator allows only digits and slashes. The date format itself is checked when the
    // field is left, in EmploymentDateLeft.
    Control<QLineEdit>("tbEmploymentDate")
        ->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9/]*")), this));
    // Allows digits only. An empty text is also accepted.
    for (const char *digits : {"tbPrevService", "tbSpecialityCodeOAED"})
        Control<QLineEdit>(digits)->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this));
    connect(lbFMYInfo, &QLabel::linkActivated, this, &frmTeachersRelations::OpenTaxScales);

    // Button i works on week i + 1. Initialize copies the average wage into that week only, asking
    // the plain confirmation rather than the changed-value one.
    for (int i = 0; i < 2; ++i) {
        connect(cmdClearTimetable[i], &QPushButton::clicked, this,
                [this, i] { ClearWeekClicked(i); });
        connect(cmdInitializeTimetable[i], &QPushButton::clicked, this, [this, i] {
            if (mEditing)
                CopyAverageWageToTimetable(false, i + 1);
        });
    }
    // The "from 2nd week" combo fills week 1, and the "from 1st week" combo fills week 2.
    connect(cmbMoveFrom2ndWeekHours, &QComboBox::activated, this,
            [this](int entry) { CopyFromOtherWeek(1, entry); });
    connect(cmbMoveFrom1stWeekHours, &QComboBox::activated, this,
            [this](int entry) { CopyFromOtherWeek(2, entry); });
}

// --- Field rules -------------------------------------------------------------------------------

void frmTeachersRelations::ApplyPayWayLook(int index)
{
    // An index below 0 only clears the bold from all options. The hourly way (index 1) hides the
    // working hours field and the timetable-days box, and shows the initialize buttons.
    for (int i = 0; i < 3; ++i)
        SetBold(obPayWay[i], i == index);
    if (index < 0)
        return;
    const bool hourly = index == 1;
    QWidget *hours = Control<QWidget>("tbTWorkingHours");
    hours->setVisible(!hourly);
    // The label is looked up by name and may be absent, so it is only changed when found.
    if (QWidget *label = findChild<QWidget *>(QStringLiteral("lbTWorkingHours")))
        label->setVisible(!hourly);
    Control<QWidget>("chkGetDaysFromTimetable")->setVisible(!hourly);
    for (QPushButton *button : cmdInitializeTimetable)
        button->setVisible(hourly);
}

void frmTeachersRelations::PayWayClicked(int index)
{
    // Hidden first. ApplyPayWayLook shows it again for the non-hourly ways.
    Control<QWidget>("chkGetDaysFromTimetable")->hide();
    for (QRadioButton *option : obPayWay)
        SetBold(option, false);
    if (cmbRelationType->currentIndex() < 0) {
        // No pay way before a contract type.
        obPayWay[index]->setAutoExclusive(false);
        obPayWay[index]->setChecked(false);
        obPayWay[index]->setAutoExclusive(true);
        cmbRelationType->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Hidden here. BonusBoxRule at the end decides whether it is shown.
    Control<QCheckBox>("chkBonusBasedOnCalendarDays")->hide();
    const bool freeLance = cmbRelationType->currentText().contains(kFreeLance);
    auto *subRelation = Control<QComboBox>("cmbSubRelation");
    // Non-freelance hourly sets sub-relation 1. While editing, way 0, or way 2 for non-freelance,
    // sets 0. Freelance with way 1 leaves the sub-relation as it is.
    if (index == 1 && !freeLance)
        subRelation->setCurrentIndex(1);
    if (mEditing && (index == 0 || (index == 2 && !freeLance)))
        subRelation->setCurrentIndex(0);
    // Only way 0 fills the company working hours; the other ways clear the field. The compute
    // combo follows the same split: 0 for way 0, 1 otherwise.
    Control<QLineEdit>("tbTWorkingHours")->setText(index == 0 ? mCompanyWorkingHours : QString());
    Control<QComboBox>("cmbComputeOtherPayTermsWithDays")->setCurrentIndex(index == 0 ? 0 : 1);
    if (index == 1)
        Control<QCheckBox>("chkGetDaysFromTimetable")->setChecked(false);
    ApplyPayWayLook(index);
    // While editing, a new pay way resets the dependent combos and clears the relation type
    // choice, so the relation type has to be chosen again.
    if (mEditing) {
        Control<QComboBox>("cmbHaveFMY")->setCurrentIndex(0);
        Control<QComboBox>("cmbEnabledRelation")->setCurrentIndex(1);
        for (QRadioButton *option : obRelationType) {
            option->setAutoExclusive(false);
            option->setChecked(false);
            option->setAutoExclusive(true);
            SetBold(option, false);
        }
        Control<QComboBox>("cmbBasicRelation")->setCurrentIndex(1);
        Control<QComboBox>("cmbFMYBaseOnPrc")->setCurrentIndex(0);
        Control<QComboBox>("cmbIKABaseOnDay")->setCurrentIndex(index == 2 ? 1 : 0);
    }
    // setCurrentIndex does not emit activated, so the rules that depend on the combos set above
    // are run by hand.
    BonusBoxRule();
    BasicRelationRule();
}

void frmTeachersRelations::RelationTypeClicked(int index)
{
    // The minus-bonuses box appears only for the third relation type. While editing, the
    // extra-bonus box is ticked for the other two types, and the chosen option's help is shown.
    Control<QWidget>("chkHaveMinusPRC")->setVisible(index == 2);
    BonusBoxRule();
    for (int i = 0; i < 3; ++i)
        SetBold(obRelationType[i], i == index);
    if (mEditing) {
        Control<QCheckBox>("chkHaveExtraPRC")->setChecked(index != 2);
        ShowFieldHelp(obRelationType[index]->text(),
                      FieldHelp(obRelationType[index]->objectName()));
    }
}

void frmTeachersRelations::BonusBoxRule()
{
    auto *box = Control<QCheckBox>("chkBonusBasedOnCalendarDays");
    // The box is shown only for pay way 0 with compute combo entry 1, and only when the third
    // relation type is not chosen. When hidden it is also unticked, so a hidden box never keeps a
    // tick.
    const bool shown = !obRelationType[2]->isChecked() && obPayWay[0]->isChecked() &&
                       Control<QComboBox>("cmbComputeOtherPayTermsWithDays")->currentIndex() == 1;
    if (!shown)
        box->setChecked(false);
    box->setVisible(shown);
}

void frmTeachersRelations::BasicRelationRule()
{
    // Sets the FMY base combo to the opposite choice: basic relation entry 1 gives entry 0, and
    // any other entry gives 1.
    Control<QComboBox>("cmbFMYBaseOnPrc")
        ->setCurrentIndex(Control<QComboBox>("cmbBasicRelation")->currentIndex() == 1 ? 0 : 1);
}

void frmTeachersRelations::EndDateLeft()
{
    if (!mEditing)
        return;
    // With an end date, FMY combo goes to 0 and sub-relation to 1. Without one, sub-relation goes
    // to 0.
    if (Control<shell::DateBox>("mhEndDate")->Date()) {
        Control<QComboBox>("cmbHaveFMY")->setCurrentIndex(0);
        Control<QComboBox>("cmbSubRelation")->setCurrentIndex(1);
    } else {
        Control<QComboBox>("cmbSubRelation")->setCurrentIndex(0);
    }
}

void frmTeachersRelations::AverageAmountLeft()
{
    if (!mEditing || !obPayWay[1]->isChecked())
        return;
    // Only a change from the value saved when the field got focus, with a missing value counted as
    // 0, offers to copy the wage. Weeks 0 means every week the timetable uses.
    if (Control<shell::NumberInput>("mhAverageAmnt")->Value().value_or(0) != mAverageAmntOnFocus)
        CopyAverageWageToTimetable(true, 0);
}

void frmTeachersRelations::DaysFromTimetableClicked()
{
    if (!mEditing)
        return;
    // Adds up the SumHours cells of week 1 only. The sum is kept in mWeekHoursSum.
    double sum = 0;
    for (int day = 0; day < mWeek1Cells->RowCount(); ++day)
        sum = ComputeDouble(
            sum, QStringLiteral("+"),
            ToDouble(db::Value::fromVariant(mWeek1Cells->Cell(pay::week::SumHours, day))));
    mWeekHoursSum = sum;
    auto *box = Control<QCheckBox>("chkGetDaysFromTimetable");
    // Days cannot come from an empty timetable, so the tick is removed and the user is asked to
    // fill the timetable in.
    if (sum == 0 && box->isChecked()) {
        box->setChecked(false);
        messages_.Info(context_.AppTitle,
                       QStringLiteral("Παρακαλώ συμπληρώστε Ωρολόγιο Πρόγραμμα"));
    }
}

void frmTeachersRelations::MinusBonusesClicked()
{
    // Only warns; the tick stays. No warning is given when the box is unticked or when the third
    // relation type is chosen.
    if (!mEditing || !Control<QCheckBox>("chkHaveMinusPRC")->isChecked() ||
        obRelationType[2]->isChecked())
        return;
    messages_.Warning(context_.AppTitle,
                      QStringLiteral("Επιλέξατε να εφαρμοστεί η μείωση των Επιδομάτων σε "
                                     "εργαζόμενο που δεν έχει την ιδιότητα ") +
                          obRelationType[2]->text() +
                          QStringLiteral("\r\n\r\nΠαρακαλώ επιβεβαιώστε την επιλογή σας."));
}

void frmTeachersRelations::EmploymentDateLeft()
{
    if (!mEditing)
        return;
    const QString text = Control<QLineEdit>("tbEmploymentDate")->text().trimmed();
    // An empty date is accepted. A date that does not parse with the regional symbols only raises
    // a warning, and the text is left as typed.
    if (!text.isEmpty() && !regional::ParseDate(text, context_.Symbols()))
        messages_.Warning(windowTitle(), QStringLiteral("Λανθασμένη μορφή ημερομηνίας. Παρακαλώ "
                                                        "διορθώστε με μορφή [ηη/μμ/εεεε]"));
}

void frmTeachersRelations::PrevServiceLeft()
{
    if (!mEditing)
        return;
    auto *box = Control<QLineEdit>("tbPrevService");
    // A valid whole number is written back in its normalised form. Anything else becomes "0" with
    // a warning, and focus returns to the field.
    if (const std::optional<QString> whole = WholeNumberText(box->text())) {
        box->setText(*whole);
        return;
    }
    box->setText(QStringLiteral("0"));
    messages_.Warning(windowTitle(),
                      QStringLiteral("Συμπληρώστε την προϋπηρεσία με ακέραιο αριθμό."));
    box->setFocus(Qt::OtherFocusReason);
}

void frmTeachersRelations::OpenTaxScales()
{
    // A setting may hold anything: only a web page is opened.
    const QString address = shell::WebAddress(QStringLiteral("TaxScales"));
    if (shell::IsWebAddress(address))
        QDesktopServices::openUrl(QUrl(address.trimmed()));
}

void frmTeachersRelations::EarningsChanged()
{
    if (!mEditing)
        return;
    // Missing values count as 0. Unless both figures are positive, the label keeps its last text.
    const double hours = Control<shell::NumberInput>("mhWeekHoursForOAED")->Value().value_or(0);
    const double amount = Control<shell::NumberInput>("mhHourAmntForOAED")->Value().value_or(0);
    if (hours <= 0 || amount <= 0)
        return;
    // The last checked option wins, and -1 means no pay way is chosen.
    int payWay = -1;
    for (int i = 0; i < 3; ++i)
        if (obPayWay[i]->isChecked())
            payWay = i;
    lbApodoxes->setText(EarningsText(payWay, hours, amount));
}

bool frmTeachersRelations::SchoolRowHasHours(int row) const
{
    // Example: a row whose figures are all empty or 0 has no hours.
    for (int cell = school::ObligationHours; cell <= school::RealDays; ++cell)
        if (ToDouble(db::Value::fromVariant(mSchoolCells->Cell(cell, row))) > 0)
            return true;
    return false;
}

// Pass -1 to check every row. Pass a row to ask whether some other row is still valid.
bool frmTeachersRelations::AnyDepartmentValid(int skipRow) const
{
    for (int row = 0; row < mSchoolCells->RowCount(); ++row)
        if (row != skipRow && CellFlag(mSchoolCells->Cell(school::Valid, row)))
            return true;
    return false;
}

// --- The amount of an earnings item ------------------------------------------------------------

void frmTeachersRelations::ComputeItemAmount(int row)
{
    // Returns quietly when there is no stored record, when the row is out of range, or when the
    // row has no rule id.
    if (dDs->IsEmpty() || row < 0 || row >= mPayItemCells->RowCount() ||
        mPayItemCells->Cell(payitem::RuleId, row).toString().isEmpty())
        return;
    pay::PayState state;
    state.ResetPayState();
    // The contract as stored, not the card's unsaved entries.
    const auto field = [this](const char *name) { return dDs->Field(QString::fromUtf8(name)); };
    // Both factors are 1.0, so the item is computed in full.
    state.PayHoursFactor = 1.0;
    state.PayDaysFactor = 1.0;
    state.PayMasterId = field("MasterId").toInt();
    state.PayWayOfRelation = int(field("PayWay").toInt());
    state.PayIkaDays = field("IKADays").toDouble();
    state.PayWeeklyHours = field("WeeklyHours").toDouble();
    state.PayExistTimetable = field("ExistTimeTable").toBool();
    state.PayRelationStartDate = field("StartDate").toDate();
    state.PayRelationEndDate = field("EndDate").toDate();
    state.PayRelationId = field("Id").toInt();
    // Earlier lines in the pay column are cleared first, so only this computation's line is set
    // below.
    pay::ClearPayInLines(state, state.PayColumn);
    // Unlike the contract fields, the pay item rows come from the grid as shown. An unsaved flag
    // or amount is used, and an amount that is not a number counts as 0.
    state.PayInRuleRow.kind = pay::PayInRuleRows::Kind::Grid;
    for (int item = 0; item < mPayItemCells->RowCount(); ++item)
        state.PayInRuleRow.grid.push_back(
            {std::int64_t(
                 ToDouble(db::Value::fromVariant(mPayItemCells->Cell(payitem::RuleId, item)))),
             mPayItemCells->Cell(payitem::Code, item).toString(),
             CellFlag(mPayItemCells->Cell(payitem::Active, item)),
             TypedNumber(mPayItemCells->Cell(payitem::NewAmount, item)).value_or(0),
             CellFlag(mPayItemCells->Cell(payitem::Whole, item))});
    // The rule id is read as a number and truncated to an integer.
    const std::int64_t rule =
        std::int64_t(ToDouble(db::Value::fromVariant(mPayItemCells->Cell(payitem::RuleId, row))));
    state.PayInRuleId = rule;
    const QString code = mPayItemCells->Cell(payitem::Code, row).toString();
    try {
        // A missing or non-numeric child count counts as 0.
        const std::optional<double> children = TypedNumber(
            context_.AppDatabase
                .Scalar(QStringLiteral("SELECT Children FROM TeachersMaster WHERE Id = ?"),
                        {qlonglong(state.PayMasterId)})
                .toVariant());
        state.PayChildren = int(children.value_or(0));
        pay::PayEngine engine(context_.AppDatabase, EngineContextOf(context_), state);
        const double amount = pay::ComputePayInAmount(
            engine, false, false, code, rule, state.PayRelationId, context_.TwoWeekTimetable,
            context_.WorkDate.month(), context_.WorkDate.year(), context_.CurrentPayTermId, row, 0);
        // The result is written into the grid cell in angle brackets, formatted with two decimals
        // and the regional symbols. The stored amounts are not changed.
        pay::SetPayInLine(state, code, amount, 0, 0, QString(), 0);
        mPayItemCells->SetCell(payitem::Result, row,
                               QStringLiteral("<") +
                                   regional::FormatNumber(amount, u"#0.00", context_.Symbols()) +
                                   QStringLiteral(">"));
        mPayItemCells->Refresh();
    } catch (const db::Error &error) {
        shell::ShowException(messages_, windowTitle(),
                             QStringLiteral("frmTeachersRelations_ComputeItemAmount"), error);
    } catch (const std::exception &error) {
        messages_.Error(windowTitle(), QString::fromUtf8(error.what()));
    }
}

// --- Timetable tools ---------------------------------------------------------------------------

void frmTeachersRelations::ClearWeekClicked(int index)
{
    if (!mEditing)
        return;
    if (!messages_.Question(QStringLiteral("Καθαρισμός Προγράμματος"),
                            QStringLiteral("Προσοχή! Με την επιλογή αυτή θα διαγραφεί\r\n"
                                           "ολόκληρο το Πρόγραμμα από την Εβδομάδα!\r\n"
                                           "Είσαστε σίγουροι;")))
        return;
    // Every cell except cell 0 is cleared, so the day column stays, and the week total is
    // recomputed.
    const int week = index == 0 ? 1 : 2;
    shell::ArrayGridModel &model = Week(week);
    for (int day = 0; day < model.RowCount(); ++day)
        for (int cell = 1; cell < model.CellCount(); ++cell)
            model.SetCell(cell, day, QString());
    model.Refresh();
    WeekTotal(week);
}

void frmTeachersRelations::CopyFromOtherWeek(int targetWeek, int entry)
{
    const int sourceWeek = targetWeek == 1 ? 2 : 1;
    shell::ArrayGridModel &target = Week(targetWeek);
    const shell::ArrayGridModel &source = Week(sourceWeek);
    const QString from = sourceWeek == 2 ? QStringLiteral("2η") : QStringLiteral("1η");
    const QString into = targetWeek == 2 ? QStringLiteral("2η") : QStringLiteral("1η");
    // The day selected in the target week's grid, or -1 when none is selected. Only single-day
    // copies need it.
    const int targetDay = tdbgWeek[targetWeek - 1]->currentIndex().isValid()
                              ? tdbgWeek[targetWeek - 1]->currentIndex().row()
                              : -1;
    // Copies every cell except cell 0, keeping the target's own day text.
    const auto copyRow = [&](int sourceDay, int day) {
        for (int cell = 1; cell < target.CellCount(); ++cell)
            target.SetCell(cell, day, source.Cell(cell, sourceDay));
    };
    // Entry 1 clears the target week. Entry 2 copies the whole source week. Entries 3 to 9 copy
    // one source day into the selected target day. For example, entry 5 copies source row 2. Any
    // other entry only resets the combo.
    if (mEditing && entry == 1) {
        if (messages_.Question(QStringLiteral("Καθαρισμός Προγράμματος"),
                               QStringLiteral("Προσοχή! Με την επιλογή αυτή θα διαγραφεί\r\n"
                                              "ολόκληρο το Πρόγραμμα απο την %1 Εβδομάδα!\r\n"
                                              "Είσαστε σίγουροι;")
                                   .arg(into)))
            for (int day = 0; day < target.RowCount(); ++day)
                for (int cell = 1; cell < target.CellCount(); ++cell)
                    target.SetCell(cell, day, QString());
    } else if (mEditing && entry == 2) {
        if (messages_.Question(QStringLiteral("Επανεγγραφή Ωρολογίου Προγράμματος"),
                               QStringLiteral("Προσοχή! Με την επιλογή αυτή θα επανεγγραφεί\r\n"
                                              "ολόκληρο το Πρόγραμμα απο την %1 Εβδομάδα στην "
                                              "%2!\r\nΕίσαστε σίγουροι;")
                                   .arg(from, into)))
            for (int day = 0; day < target.RowCount(); ++day)
                copyRow(day, day);
    } else if (mEditing && entry >= 3 && entry <= 9 && targetDay >= 0) {
        const QString dayName = target.Cell(0, targetDay).toString();
        if (messages_.Question(QStringLiteral("Επανεγγραφή Προγράμματος"),
                               QStringLiteral("Προσοχή! Με την επιλογή αυτή θα επανεγγραφεί\r\n") +
                                   kDayPhrases.at(entry - 3) +
                                   QStringLiteral("\r\nαπο την %1 Εβδομάδα στη ημέρα %2 της %3ς "
                                                  "Εβδομάδας!\r\nΕίσαστε σίγουροι;")
                                       .arg(from, dayName, into.left(1) + QStringLiteral("η"))))
            copyRow(entry - 3, targetDay);
    }
    // Putting the combo back on its first entry means each choice starts from a clean state,
    // whether or not the user confirmed.
    QComboBox *combo = targetWeek == 1 ? cmbMoveFrom2ndWeekHours : cmbMoveFrom1stWeekHours;
    combo->setCurrentIndex(0);
    target.Refresh();
    WeekTotal(targetWeek);
}

void frmTeachersRelations::CopyAverageWageToTimetable(bool askAsChanged, int weeks)
{
    // Clears the saved focus value, so the next check compares against 0.
    mAverageAmntOnFocus = 0;
    const double average = Control<shell::NumberInput>("mhAverageAmnt")->Value().value_or(0);
    const QString shown = regional::PlainNumberText(average, context_.Symbols());
    const bool yes =
        askAsChanged
            ? messages_.Question(QStringLiteral("Αντιγραφή Ωρομισθίου"),
                                 QStringLiteral("Έχετε αλλάξει το [Μέσο Ωρομίσθιο: ") + shown +
                                     QStringLiteral("] θέλετε να αντιγραφεί \r\nσε ολόκληρο το Ωρ. "
                                                    "Πρόγραμμα (μόνο σε όσες ώρες έχουν ποσά);"))
            : messages_.Question(QStringLiteral("Αρχικοποίηση Ωρομισθίου"),
                                 QStringLiteral("Προσοχή! Με την επιλογή αυτή θα αντιγραφεί το "
                                                "[Μέσο Ωρομίσθιο: ") +
                                     shown +
                                     QStringLiteral("] από την [Ανάλυση Μισθού]\r\nσε ολόκληρο το "
                                                    "Ωρ. Πρόγραμμα (μόνο σε όσες ώρες έχουν "
                                                    "ποσά).\r\n\r\nΕίσαστε σίγουροι;"));
    if (!yes)
        return;
    for (int week = 1; week <= 2; ++week) {
        // Weeks 0 covers both weeks, 1 only week 1 and 2 only week 2. Week 2 is also skipped when
        // the timetable has a single week.
        if ((week == 1 && weeks == 2) || (week == 2 && (weeks == 1 || !context_.TwoWeekTimetable)))
            continue;
        shell::ArrayGridModel &model = Week(week);
        for (int day = 0; day < model.RowCount(); ++day)
            for (int slot = 0; slot < pay::kWeekSlots; ++slot) {
                const std::optional<double> amount =
                    TypedNumber(model.Cell(pay::week::AmountOf(slot), day));
                // Only slots that already hold a positive amount are overwritten. Example: with an
                // average of 12, slots 10, empty and 0 become 12, empty and 0.
                if (amount && *amount > 0)
                    model.SetCell(pay::week::AmountOf(slot), day, average);
            }
        model.Refresh();
    }
    // Set after the user confirms, even if no slot held an amount.
    mAverageWageCopied = true;
}

// --- Code lists --------------------------------------------------------------------------------

void frmTeachersRelations::OpenCodeList(int list)
{
    // Reopens the list with the sort field and show-all choice of the last one shown.
    ShowCodeList(list, mOsykSortField, mOsykShowAll);
}

void frmTeachersRelations::ShowCodeList(int list, const QString &sortField, bool showAll)
{
    // Lists 0 to 5 index queries here and the target fields in this method and in PickCode, so the
    // three arrays must stay in the same order.
    if (!mEditing || list < 0 || list > 5)
        return;
    struct ListQuery {
        const char *select;
        const char *table;
        const char *defaultSort;
    };
    const ListQuery queries[] = {
        {" * ", "Osyk_kad", "Description"},
        {" Code, Description ", "Osyk_eid", "code"},
        {" Code,Description, cPRC, mPRC, aPRC, Osyk_kpk.DateFrom ", "Osyk_kpk", "code"},
        {" * ", "Speciality", "code"},
        {" * ", "OaedProgram", "code"},
        {" * ", "Oaed", "code"}};
    const ListQuery &query = queries[list];
    // The sort column comes from the fixed pair; the filter codes are bound values.
    const QString sort =
        sortField == QLatin1String("Code") || sortField == QLatin1String("Description")
            ? sortField
            : QString::fromUtf8(query.defaultSort);
    QString join;
    db::Params params;
    const QString kad = Control<QLineEdit>("tbTKAD")->text();
    const QString speciality = Control<QLineEdit>("tbTSpecialityCode")->text();
    // List 1 is narrowed to the typed KAD, and list 2 to the typed speciality code. With a join,
    // DISTINCT removes rows repeated by Osyk_All.
    if (list == 1 && !kad.trimmed().isEmpty()) {
        join = QStringLiteral(" INNER JOIN Osyk_All ON Osyk_Eid.Code = Osyk_All.Eid_Code "
                              " Where Osyk_All.Kad_Code = ? ");
        params.push_back(kad);
    }
    if (list == 2) {
        if (!speciality.trimmed().isEmpty()) {
            join = QStringLiteral(" INNER JOIN Osyk_All ON Osyk_kpk.Code = Osyk_All.kpk_Code "
                                  " Where Osyk_All.Eid_Code = ? ");
            params.push_back(speciality);
        }
    }
    QString order = QStringLiteral(" order By ") + sort + QStringLiteral(" asc");
    // For the same code, the newest DateFrom comes first. When show-all is off, that newest row is
    // the one kept for each code.
    if (list == 2)
        order += QStringLiteral(", Osyk_kpk.DateFrom desc");
    const QString sql = QStringLiteral("Select ") +
                        (join.isEmpty() ? QString() : QStringLiteral("DISTINCT")) +
                        QString::fromUtf8(query.select) + QStringLiteral(" From ") +
                        QString::fromUtf8(query.table) + join + order;
    db::Recordset rows = context_.AppDatabase.Query(sql, params);
    // Read first: a read that fails leaves the list, its order and its links as they were.
    mOsykListIndex = list;
    mOsykSortField = sortField;
    mOsykShowAll = showAll;
    // Also on an empty result, the new list index and sort are kept, while the old lines and frame
    // stay as they were.
    lbAll->setVisible(list == 2);
    if (rows.Eof())
        return;
    lstOsyk->clear();
    // Each list preselects the line of its own field's code.
    const char *targets[] = {"tbTKAD",
                             "tbTSpecialityCode",
                             "tbTCoverPackCode",
                             "tbSpecialityCodeOAED",
                             "tbOaedProgramCode",
                             "tbEpidomaOaedCode"};
    // If several lines carry the current code, the last one is preselected. If none does, the
    // first line is.
    const QString current = Control<QLineEdit>(targets[list])->text();
    QStringList seen;
    int selected = 0;
    for (; !rows.Eof(); rows.MoveNext()) {
        const QString code = rows[QStringLiteral("Code")].toString();
        QStringList pieces = {code, rows[QStringLiteral("Description")].toString()};
        // Only list 2 drops repeated codes and adds its three percentage columns and the date to
        // the line.
        if (list == 2) {
            if (!showAll && seen.contains(code))
                continue;
            seen << code;
            for (const char *more : {"cPRC", "mPRC", "aPRC", "DateFrom"})
                pieces << rows[QString::fromUtf8(more)].toString();
        }
        lstOsyk->addItem(pieces.join(QStringLiteral(" : ")));
        if (code == current)
            selected = lstOsyk->count() - 1;
    }
    fraOsyk->show();
    fraOsyk->raise();
    lstOsyk->setFocus(Qt::OtherFocusReason);
    lstOsyk->setCurrentRow(selected);
}

void frmTeachersRelations::PickCode()
{
    QListWidgetItem *item = lstOsyk->currentItem();
    if (!item)
        return;
    const QString line = item->text();
    QString code;
    // Reads the code back from the line's text. Lists 0 and 5 take fixed widths of 4 and 6
    // characters, and list 1 also takes 6. List 2 takes the first four characters without the
    // colon. Lists 3 and 4 take the text before the first colon.
    switch (mOsykListIndex) {
    case 0:
        code = line.left(4);
        break;
    case 1:
        code = line.left(6);
        break;
    case 2:
        code = line.left(4).trimmed().remove(QLatin1Char(':'));
        break;
    case 3:
    case 4:
        code = line.section(QLatin1Char(':'), 0, 0).trimmed();
        break;
    default:
        code = line.left(6);
        break;
    }
    const char *targets[] = {"tbTKAD",
                             "tbTSpecialityCode",
                             "tbTCoverPackCode",
                             "tbSpecialityCodeOAED",
                             "tbOaedProgramCode",
                             "tbEpidomaOaedCode"};
    Control<QLineEdit>(targets[mOsykListIndex])->setText(code);
    lstOsyk->clear();
    // Show-all is reset, so the next opening shows one line per code. The sort field is kept.
    mOsykShowAll = false;
    fraOsyk->hide();
}

} // namespace contracts
