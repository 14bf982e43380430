/*
 * Checks the corrections a clerk makes on a teacher's pay card. The pure paywindow helpers are
 * checked against tables of inputs and expected results. The PayWindowTest cases open
 * frmTeachersPay, type into its inputs and grids, and queue answers to its questions. They then
 * read PayState, the shown inputs and the stored TeachersPay rows. Edits are followed by RunPosted
 * because the window handles an edit after it finishes; the quick-save cases click the save
 * without it, so the save must take a pending edit itself. HeldElsewhere holds the database
 * exclusively from another connection, with a short busy timeout, to show how a held database is
 * reported.
 */
#include "pay_window_fixture.h"

#include "common/money.h"
#include "pay/inputs/engine_context_fill.h"
#include "pay/window/leave_days.h"
#include "pay/window/pay_corrections.h"
#include "platform/locale/regional.h"
#include "shell/controls/date_box.h"
#include "shell/controls/locale_inputs.h"
#include "testing/data_folder_fixture.h"
#include "testing/window_grab.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <functional>

namespace {

using paywindow::frmTeachersPay;

TEST(PayCorrections, WaitingDaysTakeAtMostThreeHalfDays)
{
    // Each row is the days given and the days the helper takes off; zero days takes off none.
    const struct {
        double days;
        double removed;
    } cases[] = {{5, 3.5}, {3, 1.5}, {2.5, 1.5}, {2, 1}, {1, 1}, {0, 0}};
    for (const auto &c : cases)
        EXPECT_EQ(paywindow::WaitingDaysRemoved(c.days), c.removed) << c.days;
}

TEST(PayCorrections, LeaveDaysScaleTheLines)
{
    const struct {
        int way;
        double oldDays;
        double first, second, gross;
    } cases[] = {
        {0, 25, 1200, 80, 1280}, // salaried: every line by 20/25
        {0, 0, 1500, 100, 1600}, // salaried without old days: lines kept
        {1, 25, 750, 50, 800},   // hourly: days × daily wage shared over the lines, 15:1
        {2, 0, 750, 50, 800},
    };
    for (const auto &c : cases) {
        pay::PayState state;
        state.PayWayOfRelation = c.way;
        state.PayInLastRow = 1;
        state.PayInGridLines[0].Amount = 1500;
        state.PayInGridLines[1].Amount = 100;
        // Here 20 is the new days and 40 the daily wage. Salaried with 25 old days gives 1500 ×
        // 20/25 = 1200 and 100 × 20/25 = 80. Hourly gives 20 × 40 = 800, shared 1500:100 as 750
        // and 50. Way 2 with no old days still comes to 800, unlike the salaried way, which keeps
        // its lines.
        paywindow::ScaleLinesByDays(state, 20, c.oldDays, 40);
        EXPECT_EQ(state.PayInGridLines[0].Amount, c.first) << c.way << " " << c.oldDays;
        EXPECT_EQ(state.PayInGridLines[1].Amount, c.second) << c.way << " " << c.oldDays;
        EXPECT_EQ(state.PayTotalBaseAmnt, c.gross) << c.way << " " << c.oldDays;
    }
}

TEST(PayCorrections, OnlyTheStrikeLineTakesEditsInADepartmentTotal)
{
    const struct {
        bool total;
        const char *description;
        bool allowed;
    } cases[] = {{true, "ΑΠΕΡΓΙΑ", true}, {true, "ΙΚΑ", false}, {false, "ΙΚΑ", true}};
    for (const auto &c : cases)
        EXPECT_EQ(paywindow::DeductionEditAllowed(c.total, QString::fromUtf8(c.description)),
                  c.allowed)
            << c.description;
}

TEST(PayCorrections, TypedTaxReachesRowsBeyondTheThirtiethAndTheLevyEveryRow)
{
    pay::PayState state;
    // Rows 40 to 43 lie past the thirtieth, so the typed rows must be searched across the whole
    // table.
    state.DeductionLineTable[40].Description = QStringLiteral("ΦΜΥ");
    state.DeductionLineTable[41].Description = QStringLiteral("ΦΜΥ");
    state.DeductionLineTable[42].Description = QStringLiteral("Ειδική Εισφορά Αλληλεγγύης");
    state.DeductionLineTable[43].Description = QStringLiteral("Ειδική Εισφορά Αλληλεγγύης");
    // The tax lands only in the first row described "ΦΜΥ", leaving the second at 0; the levy is
    // written into every row of its description.
    paywindow::WriteTypedRows(state, paywindow::TypedDeduction::Tax, 12.5);
    paywindow::WriteTypedRows(state, paywindow::TypedDeduction::Levy, 3);
    EXPECT_EQ(state.DeductionLineTable[40].EmployeeAmnt, 12.5);
    EXPECT_EQ(state.DeductionLineTable[41].EmployeeAmnt, 0);
    EXPECT_EQ(state.DeductionLineTable[42].EmployeeAmnt, 3);
    EXPECT_EQ(state.DeductionLineTable[43].EmployeeAmnt, 3);
}

double ShownAmount(frmTeachersPay &window, const char *name)
{
    // Gives -1 for an empty input, so an empty input never passes for 0.
    return window.findChild<shell::NumberInput *>(QString::fromLatin1(name))->Value().value_or(-1);
}

// A typed tax moves the net: the repayment is offered again from the balance, in place of one
// the clerk typed before, and the payable follows.
TEST_F(PayWindowTest, ATaxAboveTheTaxableAmountSnapsBackAndATypedOneOffersTheRepaymentAgain)
{
    frmTeachersPay &payWindow = OpenWindow();
    ShowPay(payWindow);
    ASSERT_TRUE(payWindow.PayIsLive());
    pay::PayState &state = payWindow.State();
    auto *tax = Find<shell::NumberInput>(QStringLiteral("mhFMYAmnt"));
    const double before = state.PayFMYAmnt;

    // A repayment typed by hand, which the typed tax below must replace with the one offered from
    // the balance.
    state.PayLoanAmnt = 50; // typed by the clerk
    tax->SetValue(before);
    // Raised as typing raises it, before the focus-in, so the value on entry is before.
    emit tax->textEdited(tax->text());
    QFocusEvent in(QEvent::FocusIn);
    QCoreApplication::sendEvent(tax, &in);
    // One more than the taxable amount; leaving the input refuses it and puts both the input and
    // PayFMYAmnt back to before.
    tax->SetValue(state.PayCleanAmnt + 1);
    payWindow.TypedDeductionLeft(paywindow::TypedDeduction::Tax);
    EXPECT_EQ(ShownAmount(payWindow, "mhFMYAmnt"), before);
    EXPECT_EQ(state.PayFMYAmnt, before);

    // A tax within range is taken: PayFMYAmnt, the tax rule's deduction row, the repayment offered
    // again (300) and the payable all follow.
    tax->SetValue(10);
    payWindow.TypedDeductionLeft(paywindow::TypedDeduction::Tax);
    EXPECT_EQ(state.PayFMYAmnt, 10);
    bool taxRow = false;
    for (const pay::DeductionLine &line : state.DeductionLineTable)
        taxRow = taxRow || (line.RelationsPayOutId == taxRule && line.EmployeeAmnt == 10);
    EXPECT_TRUE(taxRow);
    EXPECT_EQ(state.PayLoanAmnt, 300);
    EXPECT_EQ(ShownAmount(payWindow, "mhLoanAmnt"), 300);
    EXPECT_EQ(ShownAmount(payWindow, "mhFinalAmnt"),
              paywindow::ShownPayable(state, context.CurrentPayTermId));
    // The payable is the net less the 300 repayment plus the subsidy, worked in ComputeDouble's
    // money arithmetic.
    EXPECT_EQ(paywindow::ShownPayable(state, context.CurrentPayTermId),
              ComputeDouble(ComputeDouble(state.PayTotalAmnt, QStringLiteral("-"), 300),
                            QStringLiteral("+"), paywindow::ShownSubsidy(state)));
}

TEST_F(PayWindowTest, InsuredDaysAnsweredNoKeepTheLinesAndRecomputeTheDeductions)
{
    frmTeachersPay &payWindow = OpenWindow();
    ShowPay(payWindow);
    pay::PayState &state = payWindow.State();
    const double gross = state.PayTotalBaseAmnt;
    const double base = state.PayInGridLines[0].Amount;
    auto *days = Find<shell::NumberInput>(QStringLiteral("mhIKADays"));
    days->SetValue(25);
    // GotFocus sees 25 as the days on entry; LostFocus then sees 20, a change, and asks the single
    // question, answered No.
    payWindow.mhIKADays_GotFocus();
    days->SetValue(20);
    answers.Answer(shell::Answer::No);
    payWindow.mhIKADays_LostFocus();
    ASSERT_EQ(answers.messages().size(), 1u);
    EXPECT_TRUE(answers.messages()[0].text.startsWith(
        QStringLiteral("Προσοχή! Αλλάξατε τα Ασφαλιστικά Ημερομίσθια. \r\nΘέλετε")));
    // No keeps the base line and the gross, yet both the insured and the real days take the 20.
    EXPECT_EQ(state.PayInGridLines[0].Amount, base);
    EXPECT_EQ(state.PayTotalBaseAmnt, gross);
    EXPECT_EQ(state.PayIkaDays, 20);
    EXPECT_EQ(state.PayRealDays, 20);
}

TEST_F(PayWindowTest, EarningsEditsRestoreLettersAndDeductionEditsStayWithinTheGross)
{
    frmTeachersPay &payWindow = OpenWindow();
    ShowPay(payWindow);
    pay::PayState &state = payWindow.State();
    auto *earnings = qobject_cast<QStandardItemModel *>(
        Find<QTableView>(QStringLiteral("tdbgPayAnalyze"))->model());
    auto *deductions = qobject_cast<QStandardItemModel *>(
        Find<QTableView>(QStringLiteral("tdbgPayOutAnalyze"))->model());
    ASSERT_GE(state.PayInLastRow, 1);
    // Column 2 is the amount column of the earnings grid.
    const QString firstAmount = earnings->item(0, 2)->text();
    const double gross = state.PayTotalBaseAmnt;

    // Letters are no number: the cell gets its old text back and nothing is asked.
    earnings->item(0, 2)->setText(QStringLiteral("abc"));
    RunPosted();
    EXPECT_EQ(earnings->item(0, 2)->text(), firstAmount);
    EXPECT_TRUE(answers.messages().empty());

    // The last line asks nothing; the gross follows it.
    const int last = state.PayInLastRow;
    const double lastAmount = state.PayInGridLines[std::size_t(last)].Amount;
    // The last line has nothing below it to recompute, so no question; the gross rises by exactly
    // 10.
    earnings->item(last, 2)->setText(
        regional::FormatNumber(lastAmount + 10, QStringLiteral("0.00")));
    RunPosted();
    EXPECT_TRUE(answers.messages().empty()) << answers.Transcript().toStdString();
    EXPECT_EQ(state.PayTotalBaseAmnt, ComputeDouble(gross, QStringLiteral("+"), 10));
    EXPECT_EQ(ShownAmount(payWindow, "mhTotalBaseAmnt"), state.PayTotalBaseAmnt);

    const double employee = state.DeductionLineTable[0].EmployeeAmnt;
    // Column 1 of the deductions grid is the employee amount of DeductionLineTable; letters there
    // make the amount 0.
    deductions->item(0, 1)->setText(QStringLiteral("xyz"));
    RunPosted();
    EXPECT_EQ(state.DeductionLineTable[0].EmployeeAmnt, 0);
    // An amount above the gross is not taken either, so the 0 stays; the check that the first
    // amount was not 0 shows the edits did change it.
    deductions->item(0, 1)->setText(QStringLiteral("99999"));
    RunPosted();
    EXPECT_EQ(state.DeductionLineTable[0].EmployeeAmnt, 0);
    EXPECT_NE(employee, 0);
}

// The recomputation that follows a grid edit runs after the edit has finished; a database held by
// another workstation then leaves the pay as it was before the edit, the clerk told that the value
// typed was not taken.
TEST_F(PayWindowTest, AGridEditWhileTheDatabaseIsHeldIsNotTaken)
{
    frmTeachersPay &payWindow = OpenWindow();
    ShowPay(payWindow);
    pay::PayState &state = payWindow.State();
    auto *earnings = qobject_cast<QStandardItemModel *>(
        Find<QTableView>(QStringLiteral("tdbgPayAnalyze"))->model());
    auto *deductions = qobject_cast<QStandardItemModel *>(
        Find<QTableView>(QStringLiteral("tdbgPayOutAnalyze"))->model());
    // An exclusive transaction on another connection to the same file, held until other is reset
    // at the end.
    auto other = std::make_unique<HeldElsewhere>(fixture.folder.databasePath(),
                                                 QStringLiteral("BEGIN EXCLUSIVE"));
    // A short wait, so the window's database work fails fast instead of stalling the test.
    db().SetBusyTimeout(50);
    const int last = state.PayInLastRow;
    // A copy taken before any edit; every round compares with it, so an edit that leaked into the
    // state would also fail the next round.
    const pay::PayState before = state;
    const struct {
        const char *grid;
        QStandardItemModel *model;
        int row;
        int column;
        double amount; // as shown before the edit
    } edits[] = {
        {"earnings", earnings, last, 2, state.PayInGridLines[std::size_t(last)].Amount},
        {"deductions", deductions, 0, 1, state.DeductionLineTable[0].EmployeeAmnt},
    };
    for (const auto &edit : edits) {
        SCOPED_TRACE(edit.grid);
        // Each grid is checked against its own message list.
        answers.Clear();
        edit.model->item(edit.row, edit.column)
            ->setText(regional::FormatNumber(edit.amount + 10, QStringLiteral("0.00")));
        RunPosted();
        ASSERT_EQ(answers.messages().size(), 1u) << answers.Transcript().toStdString();
        EXPECT_TRUE(answers.messages().back().text.contains(QStringLiteral("δεν καταχωρήθηκε")))
            << answers.Transcript().toStdString();
        // The cell shows the old amount again, in the grid's display format with thousands
        // separators.
        EXPECT_EQ(edit.model->item(edit.row, edit.column)->text(),
                  regional::FormatNumber(edit.amount, QStringLiteral("#,###,##0.00")));
        EXPECT_EQ(state.PayInGridLines[std::size_t(last)].Amount,
                  before.PayInGridLines[std::size_t(last)].Amount);
        EXPECT_EQ(state.DeductionLineTable[0].EmployeeAmnt,
                  before.DeductionLineTable[0].EmployeeAmnt);
        EXPECT_EQ(state.PayTotalBaseAmnt, before.PayTotalBaseAmnt);
        EXPECT_EQ(state.PayTotalAmnt, before.PayTotalAmnt);
    }
    // Releases the hold before the fixture tears the database down.
    other.reset();
}

// The unlock keys of a typed deduction check the supervisor's code: a held database then is told
// as such and the window stays, its input as it was.
TEST_F(PayWindowTest, AnUnlockWhileTheDatabaseIsHeldIsToldAsBusy)
{
    frmTeachersPay &payWindow = OpenWindow();
    ShowPay(payWindow);
    ASSERT_TRUE(payWindow.PayIsLive());
    // Another workstation's hold: its connection is none of this thread's.
    auto other = std::make_unique<HeldElsewhere>(fixture.folder.databasePath(),
                                                 QStringLiteral("BEGIN EXCLUSIVE"));
    db().SetBusyTimeout(50);
    for (const char *name : {"mhFMYAmnt", "mhEEAAmnt"}) {
        SCOPED_TRACE(name);
        answers.Clear();
        // The code dialog the unlock keys open is filled with the supervisor's code and accepted;
        // checking that code needs the held database.
        answers.Drive([](QDialog &dialog) {
            dialog.findChild<QLineEdit *>(QStringLiteral("txtCode"))
                ->setText(fixtures::kSupervisorCode);
            return int(QDialog::Accepted);
        });
        auto *input = Find<shell::NumberInput>(QLatin1String(name));
        // Whatever read-only state the input had, the failed unlock must leave it as it was.
        const bool locked = input->isReadOnly();
        // Ctrl+Alt+U, sent straight to the input.
        QKeyEvent unlock(QEvent::KeyPress, Qt::Key_U, Qt::ControlModifier | Qt::AltModifier);
        QCoreApplication::sendEvent(input, &unlock);
        ASSERT_EQ(answers.messages().size(), 1u) << answers.Transcript().toStdString();
        // Exactly one message, and it is the fixture's busy text.
        EXPECT_EQ(answers.messages().back().text, fixtures::BusyText());
        EXPECT_EQ(input->isReadOnly(), locked);
    }
    other.reset();
}

} // namespace

namespace {

// Texts CheckLeavePeriod returns, alone or joined; kHint follows kBreak for the term and check
// that append it.
const QString kHint = QStringLiteral(
    "Σε περίπτωση που η περίοδος συνεχίζεται και σε επόμενο μήνα, τότε στο πεδίο (Έως "
    "Η\u00B5/νία) συ\u00B5πληρώνεται η τελευταία η\u00B5έρα του τρέχοντος μήνα.");
const QString kMissing = QStringLiteral("Πρέπει να συμπληρώσετε τις Ημ/νίες Από - Έως");
const QString kOrder = QStringLiteral(
    "Λανθασμένες ημ/νίες. Η ημ/νία 'Από' δεν μπορεί να είναι μεταγεννέστερη της ημ/νίας 'Εώς. "
    "Παρακαλώ διορθώστε");
const QString kMonth = QStringLiteral("Η Περίοδος [από-εώς] πρέπει να ανήκει στον ίδιο μήνα-έτος");
// A blank line between a message and the hint.
const QString kBreak = QStringLiteral("\r\n\r\n");

TEST(LeavePeriod, ChecksByPayTerm)
{
    // No date typed.
    const std::optional<QDate> none;
    const QDate mar3(2025, 3, 3), mar28(2025, 3, 28), apr3(2025, 4, 3);
    const struct {
        int term;
        std::optional<QDate> start, end;
        int forYear;
        QString text; // empty: passes
        paywindow::LeaveFocus focus;
    } cases[] = {
        {35, none, none, 2025, {}, paywindow::LeaveFocus::None},
        {35, none, none, 2026,
         QStringLiteral("Λανθασμένο Έτος που αφορά η μισθοδοσία. Παρακαλώ διορθώστε"),
         paywindow::LeaveFocus::ForYear},
        {35, none, none, 0,
         QStringLiteral("Λανθασμένο Έτος που αφορά η μισθοδοσία. Παρακαλώ διορθώστε"),
         paywindow::LeaveFocus::ForYear},
        {36, none, none, 0, {}, paywindow::LeaveFocus::None},
        {19, none, none, 0, kMissing, paywindow::LeaveFocus::StartDate},
        {22, none, none, 0, kMissing + kBreak + kHint, paywindow::LeaveFocus::StartDate},
        {19, mar3, none, 0, {}, paywindow::LeaveFocus::None},
        {34, mar3, none, 0, kMissing + kBreak + QStringLiteral(" ") + kHint,
         paywindow::LeaveFocus::StartDate},
        {20, mar28, mar3, 0, kOrder, paywindow::LeaveFocus::StartDate},
        {34, mar28, mar3, 0, kOrder, paywindow::LeaveFocus::StartDate},
        {38, mar28, mar3, 0, kOrder + kBreak + kHint, paywindow::LeaveFocus::StartDate},
        {22, mar3, mar3, 0, {}, paywindow::LeaveFocus::None},
        {22, mar28, apr3, 0, kMonth + kBreak + kHint, paywindow::LeaveFocus::StartDate},
        {23, mar28, apr3, 0, {}, paywindow::LeaveFocus::None},
    };
    // Term 19 needs only a start date, while 34 needs both. A start after the end fails for 20, 34
    // and 38, and a period from March into April fails for 22 but not for 23. The hint goes by
    // term and check: 34 appends it, after a space, to the missing-dates text but not to the order
    // text.
    for (const auto &c : cases) {
        const paywindow::LeaveCheck check =
            paywindow::CheckLeavePeriod(c.term, c.start, c.end, c.forYear, 2025);
        EXPECT_EQ(check.ok, c.text.isEmpty()) << c.term;
        EXPECT_EQ(check.text, c.text) << c.term;
        EXPECT_EQ(check.focus, c.focus) << c.term;
    }
}

TEST(LeavePeriod, ADayListsWithItsWeekday)
{
    // Each entry is dd/MM/yyyy, a tab and the bracketed weekday: 3 March 2025 is a Monday, 9 March
    // a Sunday.
    EXPECT_EQ(paywindow::LeaveDayEntry(QDate(2025, 3, 3)), QStringLiteral("03/03/2025\t[Δε]"));
    EXPECT_EQ(paywindow::LeaveDayEntry(QDate(2025, 3, 9)), QStringLiteral("09/03/2025\t[Κυ]"));
}

} // namespace

namespace {

TEST_F(PayWindowTest, LeaveCancelPutsBackTheMarksOfTheLastOkGrab)
{
    // A leave-taken period (term 34) of July 2024 with a stored pay, so Edit has a card to
    // correct.
    SetPeriod(34, QDate(2024, 7, 31), QStringLiteral("Άδεια Ληφθείσα"));
    deductiontest::AddStoredPay(fixture, {fixture.contract, 34, 7, 2024, 500});
    frmTeachersPay &payWindow = OpenWindow();
    ShowPay(payWindow);
    payWindow.cmdEdit_Click();
    ASSERT_EQ(payWindow.Mode(), paywindow::kEditMode) << answers.Transcript().toStdString();
    Find<shell::DateBox>(QStringLiteral("mhAbsentStartDate"))->SetDate(QDate(2024, 7, 1));
    Find<shell::DateBox>(QStringLiteral("mhAbsentEndDate"))->SetDate(QDate(2024, 7, 5));
    // The panel lists one row per day of 1 to 5 July, so five rows.
    payWindow.picHolidays_Click();
    auto *list = Find<QListWidget>(QStringLiteral("lstHolidays"));
    ASSERT_EQ(list->count(), 5);
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("01/07/2024\t[Δε]"));
    list->item(0)->setSelected(true);
    list->item(2)->setSelected(true);
    // The count label follows the marks as they are made, before any OK.
    EXPECT_EQ(Find<QLabel>(QStringLiteral("lbDaysCount"))->text(),
              QStringLiteral("Πλήθος ημερών αδείας:2"));
    payWindow.cmdOKHolidays_Click();
    // OK carries the count to the card's "[n]" label.
    EXPECT_EQ(Find<QLabel>(QStringLiteral("lbHolidayDays"))->text(), QStringLiteral("[2]"));
    ASSERT_EQ(payWindow.State().PayLeaveDates.size(), 3u);
    EXPECT_EQ(payWindow.State().PayLeaveDates[2], QStringLiteral("03/07/2024"));

    // Marks changed in the reopened panel and then cancelled go back to those of the last OK, and
    // the leave dates do not move.
    payWindow.picHolidays_Click();
    list->item(4)->setSelected(true);
    list->item(0)->setSelected(false);
    payWindow.cmdCancelHolidays_Click();
    EXPECT_TRUE(list->item(0)->isSelected());
    EXPECT_FALSE(list->item(4)->isSelected());
    EXPECT_EQ(payWindow.State().PayLeaveDates.size(), 3u);

    payWindow.picHolidays_Click();
    // The size and show only serve the optional screenshot GrabIfWanted takes.
    payWindow.resize(980, 760);
    payWindow.show();
    EXPECT_TRUE(fixtures::GrabIfWanted(&payWindow, QStringLiteral("frmTeachersPay_leave")));
}

// A stored pay of a period corrected: the period typed, for leave taken the days chosen in it,
// then a figure typed whose handling draws the card again (the insured days, recomputed; the
// repayment). The card shows, and the save stores, the period typed and the days chosen.
TEST_F(PayWindowTest, ACorrectedPeriodIsShownAndStoredAsTypedGrab)
{
    const struct {
        int term;
        const char *name;
        const char *input;
        double typed;
        std::size_t questions; // answered "Ναι": the recompute, and the save's
    } cases[] = {{34, "Άδεια Ληφθείσα", "mhIKADays", 5, 2},
                 {32, "Αναδρομικές Εισφορές", "mhLoanAmnt", 0, 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.term);
        const bool leave = c.term == 34;
        // Opens the stored pay of the case's term for correction; the helper reports through the
        // test, hence the HasFailure check.
        frmTeachersPay &payWindow = StoredPeriodPayCorrected(c.term, QString::fromUtf8(c.name));
        ASSERT_FALSE(HasFailure());
        auto *start = Find<shell::DateBox>(QStringLiteral("mhAbsentStartDate"));
        auto *end = Find<shell::DateBox>(QStringLiteral("mhAbsentEndDate"));
        TypeDate(start, QStringLiteral("15/07/2024"));
        // Eight digits alone must still show as 19/07/2024, as checked below.
        TypeDate(end, QStringLiteral("19072024")); // its digits alone
        if (leave) {
            payWindow.picHolidays_Click();
            auto *list = Find<QListWidget>(QStringLiteral("lstHolidays"));
            ASSERT_EQ(list->count(), 5);
            // The 15th, 16th and 17th of July, the dates expected in TeachersPayDates.
            for (int row : {0, 1, 2})
                list->item(row)->setSelected(true);
            payWindow.cmdOKHolidays_Click();
            // Another leave type chosen.
            auto *type = Find<QComboBox>(QStringLiteral("cmbWTOType"));
            type->setCurrentIndex(1);
            // setCurrentIndex does not emit activated, so it is emitted as a user's choice would;
            // the save must store the second leave type by Id.
            emit type->activated(1);
            RunPosted();
        }
        answers.Clear();
        // One Yes per question the case expects; term 32 queues none.
        for (std::size_t question = 0; question < c.questions; ++question)
            answers.Answer(shell::Answer::Yes);
        // The typed figure's handling draws the card again; the period shown must survive it.
        TypeOver(Find<shell::NumberInput>(QLatin1String(c.input)), c.typed);
        EXPECT_EQ(start->text(), QStringLiteral("15/07/2024"))
            << answers.Transcript().toStdString();
        EXPECT_EQ(end->text(), QStringLiteral("19/07/2024"));
        if (leave) {
            payWindow.picHolidays_Click();
            EXPECT_TRUE(fixtures::GrabIfWanted(&payWindow,
                                               QStringLiteral("frmTeachersPay_leave_corrected")));
            payWindow.cmdCancelHolidays_Click();
        }
        Find<QPushButton>(QStringLiteral("cmdSave"))->click();
        RunPosted();
        // Exactly the queued questions were asked, no more.
        EXPECT_EQ(answers.messages().size(), c.questions) << answers.Transcript().toStdString();
        ASSERT_EQ(payWindow.Mode(), paywindow::kListMode) << answers.Transcript().toStdString();
        EXPECT_EQ(db().Scalar(QStringLiteral("SELECT PayAbsentStartDate || ' ' || "
                                             "PayAbsentEndDate FROM TeachersPay"))
                      .toString(),
                  QStringLiteral("2024-07-15 2024-07-19"));
        EXPECT_EQ(db().Scalar(QStringLiteral("SELECT group_concat(AbsentDate, ' ') FROM (SELECT "
                                             "AbsentDate FROM TeachersPayDates ORDER BY 1)"))
                      .toString(),
                  leave ? QStringLiteral("2024-07-15 2024-07-16 2024-07-17") : QString());
        if (leave) {
            EXPECT_EQ(db().Scalar(QStringLiteral("SELECT PayWTOTypeId FROM TeachersPay")).toInt(),
                      db().Scalar(QStringLiteral("SELECT Id FROM WTOTypes WHERE Category = "
                                                 "'Αδειών' ORDER BY Id LIMIT 1 OFFSET 1"))
                          .toInt());
        }
        // Drops the fixture's window so the next term opens a fresh card.
        window.reset();
    }
}

// A date typed and left for a popup or another program is the same edit going on: no step runs
// meanwhile; the save takes it before it stores.
TEST_F(PayWindowTest, ADateLeftAsideIsTakenByTheSave)
{
    // A retroactive-contributions pay (term 32) stored with the period 1 to 5 July.
    SetPeriod(32, QDate(2024, 7, 31), QStringLiteral("Αναδρομικές Εισφορές"));
    deductiontest::AddStoredPay(fixture, {fixture.contract, 32, 7, 2024, 500});
    db().Execute(QStringLiteral("UPDATE TeachersPay SET PayAbsentStartDate = '2024-07-01', "
                                "PayAbsentEndDate = '2024-07-05'"));
    frmTeachersPay &payWindow = OpenShownWindow();
    ShowPay(payWindow);
    payWindow.cmdEdit_Click();
    ASSERT_EQ(payWindow.Mode(), paywindow::kEditMode) << answers.Transcript().toStdString();
    auto *start = Find<shell::DateBox>(QStringLiteral("mhAbsentStartDate"));
    start->setFocus(Qt::TabFocusReason);
    // Ctrl+A selects the old text so the typed date replaces it.
    QTest::keyClick(start, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(start, QStringLiteral("03/07/2024"));
    // Focus leaving for a popup or the menu bar does not end the edit: the state keeps 1 July
    // after each.
    for (const Qt::FocusReason aside : {Qt::PopupFocusReason, Qt::MenuBarFocusReason}) {
        QFocusEvent out(QEvent::FocusOut, aside);
        QCoreApplication::sendEvent(start, &out);
        RunPosted();
        EXPECT_EQ(payWindow.State().PaySuspendFrom, QDate(2024, 7, 1)) << aside;
    }
    answers.Clear();
    // The save itself takes the typed 3 July before it stores.
    Find<QPushButton>(QStringLiteral("cmdSave"))->click();
    RunPosted();
    ASSERT_EQ(payWindow.Mode(), paywindow::kListMode) << answers.Transcript().toStdString();
    EXPECT_EQ(db().Scalar(QStringLiteral("SELECT PayAbsentStartDate FROM TeachersPay")).toString(),
              QStringLiteral("2024-07-03"));
}

// A figure that the save reads and no step computes with, typed, then the repayment typed, whose
// handling draws the card again: the card shows, and the save stores, the figure typed.
TEST_F(PayWindowTest, AFigureOnlyTheSaveReadsIsShownAndStoredAsTyped)
{
    const struct {
        const char *input;
        double typed;
        const char *stored;
        int payWay;
        int term;
    } cases[] = {{"mhDailyAmnt", 70, "PayDayAmnt", 0, 5},
                 {"mhBaseAmnt0", 15, "BaseAmnt", 1, 5},
                 {"mhForYear", 2020, "PayForYear", 0, 35}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.input);
        // Loans tied to a pay are deleted before the pays, both before each round, so PayCount
        // sees only this round's pay.
        db().Execute(QStringLiteral("DELETE FROM TeachersLoans WHERE LoanPayId IS NOT NULL"));
        db().Execute(QStringLiteral("DELETE FROM TeachersPay"));
        fixture.SetContract(QStringLiteral("PayWay"), c.payWay);
        // Terms other than 5 get a May 2024 period; term 5 runs on the fixture's own.
        if (c.term != 5)
            SetPeriod(c.term, QDate(2024, 5, 31), QStringLiteral("Ανείσπρακτες Αποδοχές"));
        frmTeachersPay &payWindow = OpenShownWindow();
        ShowPay(payWindow);
        ASSERT_TRUE(payWindow.PayIsLive()) << answers.Transcript().toStdString();
        auto *input = Find<shell::NumberInput>(QLatin1String(c.input));
        ASSERT_TRUE(input->isVisible() && !input->isReadOnly());
        TypeOver(input, c.typed);
        // The repayment typed as 0 makes the window draw the card again, which the typed figure
        // must outlive.
        TypeOver(Find<shell::NumberInput>(QStringLiteral("mhLoanAmnt")), 0);
        EXPECT_EQ(input->Value(), c.typed);
        answers.Clear();
        // The one question asked before the pay stores is answered Yes.
        answers.Answer(shell::Answer::Yes);
        Find<QPushButton>(QStringLiteral("cmdCompute"))->click();
        RunPosted();
        ASSERT_EQ(PayCount(), 1) << answers.Transcript().toStdString();
        EXPECT_EQ(
            db().Scalar(QStringLiteral("SELECT %1 FROM TeachersPay").arg(c.stored)).toDouble(),
            c.typed);
        window.reset();
    }
}

// Leave days chosen, then the period typed shorter: the save names the days outside it, stores
// nothing and keeps the card.
TEST_F(PayWindowTest, LeaveDaysOutsideThePeriodAreRefusedByName)
{
    SetPeriod(34, QDate(2024, 7, 31), QStringLiteral("Άδεια Ληφθείσα"));
    deductiontest::AddStoredPay(fixture, {fixture.contract, 34, 7, 2024, 500});
    // Three insured days and the first leave-category type, so the save gets as far as checking
    // the days.
    db().Execute(QStringLiteral("UPDATE TeachersPay SET PayIkaDays = 3, PayWTOTypeId = (SELECT "
                                "MIN(Id) FROM WTOTypes WHERE Category = 'Αδειών')"));
    frmTeachersPay &payWindow = OpenShownWindow();
    ShowPay(payWindow);
    payWindow.cmdEdit_Click();
    ASSERT_EQ(payWindow.Mode(), paywindow::kEditMode) << answers.Transcript().toStdString();
    auto *end = Find<shell::DateBox>(QStringLiteral("mhAbsentEndDate"));
    Find<shell::DateBox>(QStringLiteral("mhAbsentStartDate"))->SetDate(QDate(2024, 7, 15));
    end->SetDate(QDate(2024, 7, 19));
    payWindow.picHolidays_Click();
    auto *list = Find<QListWidget>(QStringLiteral("lstHolidays"));
    // Rows of 15 to 19 July: the 15th, 17th and 18th.
    for (int row : {0, 2, 3})
        list->item(row)->setSelected(true);
    payWindow.cmdOKHolidays_Click();
    // Shortened to 15 and 16 July, so the 17th and 18th fall outside while the 15th stays in; only
    // those two are named.
    end->SetDate(QDate(2024, 7, 16));
    // The stored pays as they are, which the refused save must leave untouched.
    const QString stored = StoredPays();
    answers.Clear();
    answers.Answer(shell::Answer::Yes);
    Find<QPushButton>(QStringLiteral("cmdSave"))->click();
    RunPosted();
    ASSERT_FALSE(answers.messages().empty());
    EXPECT_EQ(answers.messages().front().text,
              QStringLiteral("Οι ημέρες αδείας 17/07/2024, 18/07/2024 δεν ανήκουν στην Περίοδο "
                             "15/07/2024 - 16/07/2024. Παρακαλώ διορθώστε τις ημέρες στην "
                             "«Ανάλυση Άδειας»."));
    // The refusal keeps the card in edit mode with the shortened end.
    EXPECT_EQ(payWindow.Mode(), paywindow::kEditMode);
    EXPECT_EQ(end->text(), QStringLiteral("16/07/2024"));
    EXPECT_EQ(StoredPays(), stored);
}

// A quick click on the save comes before the queued handling of the input it left: the pay is
// stored with the tax the clerk typed, never with the one shown before it.
TEST_F(PayWindowTest, AQuickSaveStoresTheTaxTypedJustBefore)
{
    frmTeachersPay &payWindow = OpenWindow();
    ShowPay(payWindow);
    ASSERT_TRUE(payWindow.PayIsLive());
    auto *tax = Find<shell::NumberInput>(QStringLiteral("mhFMYAmnt"));
    QFocusEvent in(QEvent::FocusIn);
    QCoreApplication::sendEvent(tax, &in);
    // Selects all so the typed 10 replaces the shown tax.
    tax->selectAll();
    QTest::keyClicks(tax, QStringLiteral("10"));
    QFocusEvent out(QEvent::FocusOut);
    QCoreApplication::sendEvent(tax, &out);
    // Clicked with no RunPosted in between: the focus-out's queued handling has not run yet, so
    // the save must take the 10 itself.
    Find<QPushButton>(QStringLiteral("cmdCompute"))->click();
    // Only now does the event loop run, letting queued work finish before the stored row is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(db().Scalar(QStringLiteral("SELECT ClientPayOutAmnt FROM TeachersPayOut WHERE "
                                         "RelationsPayOut_ID = ?"),
                          {static_cast<long long>(taxRule)})
                  .toDouble(),
              10)
        << answers.Transcript().toStdString();
}

// The same for an earnings line: the gross stored is the one the edited line makes.
TEST_F(PayWindowTest, AQuickSaveStoresTheGrossOfALineEditedJustBefore)
{
    frmTeachersPay &payWindow = OpenWindow();
    ShowPay(payWindow);
    pay::PayState &state = payWindow.State();
    auto *earnings = qobject_cast<QStandardItemModel *>(
        Find<QTableView>(QStringLiteral("tdbgPayAnalyze"))->model());
    const int last = state.PayInLastRow;
    // The expected gross: the shown gross plus the 10 added to the last line, which asks no
    // question.
    const double gross = ComputeDouble(state.PayTotalBaseAmnt, QStringLiteral("+"), 10);
    earnings->item(last, 2)->setText(regional::FormatNumber(
        state.PayInGridLines[std::size_t(last)].Amount + 10, QStringLiteral("0.00")));
    // Again without RunPosted, so the save comes before the edit's queued recomputation.
    Find<QPushButton>(QStringLiteral("cmdCompute"))->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(db().Scalar(QStringLiteral("SELECT PayTotalBaseAmnt FROM TeachersPay")).toDouble(),
              gross)
        << answers.Transcript().toStdString();
}

TEST_F(PayWindowTest, AnUnpaidPayStrikesOutTheFinalAmountGrab)
{
    frmTeachersPay &payWindow = OpenWindow();
    ShowPay(payWindow);
    auto *tax = Find<shell::NumberInput>(QStringLiteral("mhFMYAmnt"));
    payWindow.mhIKADays_GotFocus();
    QFocusEvent in(QEvent::FocusIn);
    QCoreApplication::sendEvent(tax, &in);
    tax->SetValue(10);
    payWindow.TypedDeductionLeft(paywindow::TypedDeduction::Tax);
    // Ticking the unpaid box must strike out the payable amount's font.
    Find<QCheckBox>(QStringLiteral("chkIsNotPayed"))->setChecked(true);
    EXPECT_TRUE(Find<shell::NumberInput>(QStringLiteral("mhFinalAmnt"))->font().strikeOut());
    payWindow.resize(980, 620);
    payWindow.show();
    EXPECT_TRUE(fixtures::GrabIfWanted(&payWindow, QStringLiteral("frmTeachersPay_corrected")));
}

} // namespace

namespace {

TEST(PayFromHours, InsuredDaysByCompanyType)
{
    // Rows are company type, days, hours and the insured days expected. With 16 days, type 0 gets
    // 25 from 90 hours but keeps 16 at 80, while type 1 gets 25 already at 72. With 12 days, 48
    // hours gives 16 for types 0 and 1, but 47 keeps 12. Type 2 gets 25 from 30 days with no
    // hours, yet keeps 12 for 12 days and 48 hours.
    const struct {
        int type;
        double days, hours, insured;
    } cases[] = {{0, 16, 90, 25}, {0, 16, 80, 16}, {1, 16, 72, 25}, {0, 12, 48, 16},
                 {1, 12, 48, 16}, {0, 12, 47, 12}, {2, 30, 0, 25},  {2, 12, 48, 12}};
    for (const auto &c : cases)
        EXPECT_EQ(paywindow::InsuredDaysFromHours(c.type, c.days, c.hours), c.insured)
            << c.type << " " << c.days << " " << c.hours;
}

} // namespace

namespace {

using paywindow::frmTeachersPay;

double InputValue(frmTeachersPay &window, const char *name)
{
    // Like ShownAmount, gives -1 for an empty input.
    return window.findChild<shell::NumberInput *>(QString::fromLatin1(name))->Value().value_or(-1);
}

TEST_F(PayWindowTest, InsuredDaysAnsweredYesRecomputeTheBaseLineByTheDaysFactor)
{
    // A ticked waiting-days box is unticked first, which leaves the lines below unasked.
    const struct {
        bool waitingTicked;
        std::size_t questions;
    } cases[] = {{false, 2}, {true, 1}};
    for (const auto &c : cases) {
        frmTeachersPay &payWindow = OpenWindow();
        ShowPay(payWindow);
        pay::PayState &state = payWindow.State();
        ASSERT_EQ(state.PayInGridLines[0].Amount, 1500);
        auto *days = Find<shell::NumberInput>(QStringLiteral("mhIKADays"));
        auto *waiting = Find<QCheckBox>(QStringLiteral("chkRemoveIKADays"));
        waiting->setChecked(c.waitingTicked);
        days->SetValue(25);
        payWindow.mhIKADays_GotFocus();
        days->SetValue(20);
        answers.Clear();
        answers.Answer(shell::Answer::Yes); // the base salary
        answers.Answer(shell::Answer::Yes); // the lines below it
        payWindow.mhIKADays_LostFocus();
        ASSERT_EQ(answers.messages().size(), c.questions) << answers.Transcript().toStdString();
        // Only with the box unticked beforehand is the second question, about the lines below,
        // asked; with it ticked the lines below still come out 120.
        if (c.questions == 2) {
            EXPECT_TRUE(answers.messages()[1].text.startsWith(
                QStringLiteral("Προσοχή! Αλλάξατε το ποσό κάποιας Αμοιβής.")));
        }
        EXPECT_EQ(state.PayInGridLines[0].Amount, 1200); // 1.500,00 × 20 / 25
        EXPECT_EQ(state.PayInGridLines[1].Amount, 120);
        EXPECT_EQ(state.PayTotalBaseAmnt, 1320);
        EXPECT_EQ(InputValue(payWindow, "mhTotalBaseAmnt"), 1320);
        // The removed-days input shows 20, and the waiting box ends unticked in both cases.
        EXPECT_EQ(InputValue(payWindow, "mhRemovedIkaDays"), 20);
        EXPECT_FALSE(waiting->isChecked());
        EXPECT_EQ(state.PayIkaDays, 20);
        EXPECT_EQ(InputValue(payWindow, "mhTotalAmnt"), state.PayTotalAmnt);
    }
}

TEST_F(PayWindowTest, AnHourlyMonthlyPayChangesOnlyItsDaysAndTakesHoursTimesTheHourlyWage)
{
    // PayWay 1 on the contract gives the card pay way 1, asserted below.
    fixture.SetContract(QStringLiteral("PayWay"), 1);
    frmTeachersPay &payWindow = OpenWindow();
    ShowPay(payWindow);
    ASSERT_TRUE(payWindow.PayIsLive()) << answers.Transcript().toStdString();
    pay::PayState &state = payWindow.State();
    ASSERT_EQ(state.PayWayOfRelation, 1);
    const double base = state.PayInGridLines[0].Amount;
    const double gross = state.PayTotalBaseAmnt;

    auto *days = Find<shell::NumberInput>(QStringLiteral("mhIKADays"));
    days->SetValue(25);
    payWindow.mhIKADays_GotFocus();
    days->SetValue(20);
    answers.Clear();
    payWindow.mhIKADays_LostFocus();
    // For this pay way, changing the insured days asks nothing and moves no line, only the days.
    EXPECT_TRUE(answers.messages().empty()) << answers.Transcript().toStdString();
    EXPECT_EQ(state.PayIkaDays, 20);
    EXPECT_EQ(state.PayInGridLines[0].Amount, base);
    EXPECT_EQ(state.PayTotalBaseAmnt, gross);

    // Hours 20 to 25: No keeps the lines, Yes takes 25 × the average hourly wage (12,50). The
    // days' focus left the clerk's mark: the lines below are asked about too.
    const struct {
        shell::Answer answer;
        double base;
        std::size_t questions;
    } cases[] = {{shell::Answer::No, base, 1}, {shell::Answer::Yes, 312.5, 2}};
    auto *hours = Find<shell::NumberInput>(QStringLiteral("mhWeeklyHours"));
    for (const auto &c : cases) {
        hours->SetValue(20);
        QFocusEvent in(QEvent::FocusIn);
        // The focus-in records 20 as the hours on entry.
        QCoreApplication::sendEvent(hours, &in);
        hours->SetValue(25);
        answers.Clear();
        answers.Answer(c.answer);
        // The second Yes answers the lines-below question, asked only after a Yes; after No it is
        // left over.
        answers.Answer(shell::Answer::Yes);
        payWindow.mhWeeklyHours_LostFocus();
        ASSERT_EQ(answers.messages().size(), c.questions) << answers.Transcript().toStdString();
        EXPECT_EQ(answers.messages()[0].text,
                  QStringLiteral("Προσοχή! Αλλάξατε τις Ώρες Απασχόλησης. \r\nΘέλετε να "
                                 "ξαναϋπολογισθεί ο Βασικός Μισθός με βάση τις νέες Ώρες "
                                 "Απασχόλησης;"));
        EXPECT_EQ(state.PayInGridLines[0].Amount, c.base);
        EXPECT_EQ(state.PayWeeklyHours, 25);
    }
}

TEST_F(PayWindowTest, AMiddleEarningsLineRecomputesTheLinesBelowOnlyOnYes)
{
    const struct {
        shell::Answer answer;
        double below, gross;
    } cases[] = {{shell::Answer::Yes, 200, 2200}, {shell::Answer::No, 150, 2150}};
    for (const auto &c : cases) {
        frmTeachersPay &payWindow = OpenWindow();
        ShowPay(payWindow);
        pay::PayState &state = payWindow.State();
        // Two lines, so row 0 has a line below it and the question is asked.
        ASSERT_EQ(state.PayInLastRow, 1);
        auto *earnings = qobject_cast<QStandardItemModel *>(
            Find<QTableView>(QStringLiteral("tdbgPayAnalyze"))->model());
        answers.Clear();
        answers.Answer(c.answer);
        earnings->item(0, 2)->setText(QStringLiteral("2000,00"));
        RunPosted();
        ASSERT_EQ(answers.messages().size(), 1u) << answers.Transcript().toStdString();
        EXPECT_EQ(answers.messages()[0].text,
                  QStringLiteral("Προσοχή! Αλλάξατε το ποσό κάποιας Αμοιβής.\r\nΘέλετε να "
                                 "ξαναϋπολογιστούν όλες οι Αμοιβές που βρίσκονται κάτω από "
                                 "αυτήν;"));
        EXPECT_EQ(state.PayInGridLines[0].Amount, 2000);
        EXPECT_EQ(state.PayInGridLines[1].Amount, c.below);
        EXPECT_EQ(state.PayTotalBaseAmnt, c.gross);
        EXPECT_EQ(InputValue(payWindow, "mhTotalBaseAmnt"), c.gross);
        // The cell below shows its amount in the grid's display format.
        EXPECT_EQ(earnings->item(1, 2)->text(),
                  regional::FormatNumber(c.below, QStringLiteral("#,###,##0.00")));
    }
}

TEST(PayCorrections, DeductionsAboveTheGrossAreRefusedButForTerm32)
{
    pay::PayState state;
    // A gross of 100 with lines of 30 and 20.
    state.PayTotalBaseAmnt = 100;
    state.PayDeductionLastRow = 1;
    state.DeductionLineTable[0].EmployeeAmnt = 30;
    state.DeductionLineTable[1].EmployeeAmnt = 20;
    const struct {
        double employee, extra;
        int term;
        bool within;
    } cases[] = {{80, 0, 5, true}, {80, 0.01, 5, false}, {70, 20, 5, false}, {900, 0, 32, true}};
    for (const auto &c : cases)
        EXPECT_EQ(paywindow::DeductionsWithinGross(state, 0, c.employee, c.extra, c.term), c.within)
            << c.employee << " " << c.term;
}

TEST_F(PayWindowTest, InTheTotalOfAContractWithDepartmentsOnlyTheStrikeLineTakesEdits)
{
    // An extra deduction rule and two departments make the card a department total.
    deductiontest::AddDeductionRule(fixture, {.code = QStringLiteral("F18"), .orderNo = 5}, {s01});
    AddDepartments(2);
    frmTeachersPay &payWindow = OpenWindow();
    ShowPay(payWindow);
    ASSERT_EQ(payWindow.Mode(), paywindow::kNewPayMode) << answers.Transcript().toStdString();
    auto *earnings = qobject_cast<QStandardItemModel *>(
        Find<QTableView>(QStringLiteral("tdbgPayAnalyze"))->model());
    auto *deductions = qobject_cast<QStandardItemModel *>(
        Find<QTableView>(QStringLiteral("tdbgPayOutAnalyze"))->model());
    ASSERT_GT(earnings->rowCount(), 0);
    // Columns 2 and 5 of every earnings row are read-only in the total.
    for (int row = 0; row < earnings->rowCount(); ++row)
        for (int column : {2, 5})
            EXPECT_FALSE(earnings->item(row, column)->isEditable()) << row;
    int strikeRows = 0;
    for (int row = 0; row < deductions->rowCount(); ++row) {
        const bool strike = deductions->item(row, 0)->text() == QStringLiteral("ΑΠΕΡΓΙΑ");
        strikeRows += strike ? 1 : 0;
        // Columns 1, 3 and 4 of a deduction row are editable exactly on the strike line, and there
        // is exactly one such line.
        for (int column : {1, 3, 4})
            EXPECT_EQ(deductions->item(row, column)->isEditable(), strike)
                << deductions->item(row, 0)->text().toStdString();
    }
    EXPECT_EQ(strikeRows, 1);
}

TEST_F(PayWindowTest, EnterInTheDeductionGridRecomputesTheTotals)
{
    frmTeachersPay &payWindow = OpenWindow();
    ShowPay(payWindow);
    pay::PayState &state = payWindow.State();
    const double out = state.PayOutAmnt;
    // A change the grid did not see: Enter recomputes from the lines as they stand.
    state.DeductionLineTable[0].EmployeeAmnt =
        ComputeDouble(state.DeductionLineTable[0].EmployeeAmnt, QStringLiteral("+"), 10);
    auto *grid = Find<QTableView>(QStringLiteral("tdbgPayOutAnalyze"));
    // Return sent to the grid itself, not a cell editor, recomputes; the deductions total rises by
    // the 10 the grid never saw.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(grid, &enter);
    RunPosted();
    EXPECT_EQ(state.PayOutAmnt, ComputeDouble(out, QStringLiteral("+"), 10));
    EXPECT_EQ(InputValue(payWindow, "mhOutAmnt"), state.PayOutAmnt);
}

TEST_F(PayWindowTest, BonusLinesWithoutAFormulaTakeTheTermPercentageWhenRecomputed)
{
    fixture.AddRuleWithItem(paytest::RuleFor("S04", 3), {100});
    frmTeachersPay &payWindow = OpenWindow();
    ShowPay(payWindow);
    pay::PayState &state = payWindow.State();
    ASSERT_EQ(state.PayInLastRow, 2);
    const struct {
        int term;
        bool extra;
        double percent;
        double formulaLine, plainLine;
    } cases[] = {{13, true, 1.04, 150, 104},
                 {41, true, 1.04, 150, 104},
                 {13, false, 1.04, 150, 100},
                 {13, true, 0, 150, 100},
                 {5, true, 1.04, 150, 100}};
    // The plain line becomes 104 = 100 × 1.04 only for terms 13 and 41, with the extra flag set
    // and a nonzero percentage. Without the flag, with 0 percent or with term 5 it stays 100.
    for (const auto &c : cases) {
        state.PayHaveExtraPRC = c.extra;
        state.PayCalcTermPrc = c.percent;
        // A new engine each round over the same state, so each case's flag and percentage are
        // read.
        pay::PayEngine engine(db(), pay::WorkingEngineContext(context), state);
        // Recomputes the lines below row 0; the braced argument carries the case's term.
        paywindow::RecomputeLinesBelow(engine, {false, 5, 2024, c.term}, 0, true);
        EXPECT_EQ(state.PayInGridLines[1].Amount, c.formulaLine) << c.term;
        EXPECT_EQ(state.PayInGridLines[2].Amount, c.plainLine) << c.term << " " << c.extra;
    }
}

} // namespace

namespace {

TEST(PayCorrections, ADaysPayIsSharedOverTheLinesToTheCent)
{
    const struct {
        std::vector<double> lines;
        double total;
        std::vector<double> shared;
    } cases[] = {
        {{900, 90}, 880, {800, 80}},                   // the shares a salaried pay scales to
        {{100, 100, 100}, 100, {33.34, 33.33, 33.33}}, // the cent left over in the first line
        {{1000, -100}, 450, {500, -50}},               // a line that takes off keeps its share
        {{0, 0}, 500, {500, 0}},                       // nothing to share by: the first line
    };
    for (const auto &c : cases) {
        pay::PayState state;
        state.PayInLastRow = int(c.lines.size()) - 1;
        for (std::size_t row = 0; row < c.lines.size(); ++row)
            state.PayInGridLines[row].Amount = c.lines[row];
        // Each line's share follows its part of the lines' sum. For example, 1000 and -100 sum to
        // 900, so 450 × 1000 / 900 = 500 and 450 × (-100) / 900 = -50. For 900 and 90, 880 × 900 /
        // 990 = 800.
        paywindow::ShareOverRows(state, c.total);
        for (std::size_t row = 0; row < c.lines.size(); ++row)
            EXPECT_EQ(state.PayInGridLines[row].Amount, c.shared[row]) << c.total << " " << row;
    }
}

// A leave or allowance pay of an hourly or daily contract whose insured days change: the days'
// pay at the daily wage shown is shared over the lines, the gross is their sum, and it stores.
TEST_F(PayWindowTest, ALeavePayOfAnHourlyOrDailyContractAddsUpAfterItsDaysChange)
{
    const struct {
        int way;
        int term;
        const char *name;
    } cases[] = {{1, 15, "Επίδομα Αδείας"},
                 {2, 15, "Επίδομα Αδείας"},
                 {1, 34, "Άδεια Ληφθείσα"},
                 {2, 34, "Άδεια Ληφθείσα"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "way " << c.way << ", term " << c.term);
        // As elsewhere, loans tied to pays and then the pays go before each round.
        db().Execute(QStringLiteral("DELETE FROM TeachersLoans WHERE LoanPayId IS NOT NULL"));
        db().Execute(QStringLiteral("DELETE FROM TeachersPay"));
        fixture.SetContract(QStringLiteral("PayWay"), c.way);
        SetPeriod(c.term, QDate(2024, 5, 31), QString::fromUtf8(c.name));
        frmTeachersPay &payWindow = OpenShownWindow();
        ShowPay(payWindow);
        ASSERT_TRUE(payWindow.PayIsLive()) << answers.Transcript().toStdString();
        const pay::PayState &state = payWindow.State();
        ASSERT_EQ(state.PayInLastRow, 1) << answers.Transcript().toStdString();
        // 18 days, then the basic salary 900,00 (the line below kept) and a second line of
        // 90,00: the card proposes the daily wage 990,00 / 18 = 55,00.
        answers.Clear();
        // Three answers in order: the No keeps the line below when the basic salary is typed.
        // Three questions in all are checked once the days become 16.
        for (const shell::Answer answer :
             {shell::Answer::Yes, shell::Answer::No, shell::Answer::Yes})
            answers.Answer(answer);
        auto *days = Find<shell::NumberInput>(QStringLiteral("mhIKADays"));
        TypeOver(days, 18);
        auto *earnings = qobject_cast<QStandardItemModel *>(
            Find<QTableView>(QStringLiteral("tdbgPayAnalyze"))->model());
        earnings->item(0, 2)->setText(QStringLiteral("900,00"));
        RunPosted();
        earnings->item(1, 2)->setText(QStringLiteral("90,00"));
        RunPosted();
        ASSERT_EQ(InputValue(payWindow, "mhDailyAmnt"), 55) << answers.Transcript().toStdString();
        // 16 days × the daily wage 55 = 880, shared 900:90 as 800 and 80.
        TypeOver(days, 16);
        EXPECT_EQ(answers.messages().size(), 3u) << answers.Transcript().toStdString();
        EXPECT_EQ(state.PayInGridLines[0].Amount, 800) << answers.Transcript().toStdString();
        EXPECT_EQ(state.PayInGridLines[1].Amount, 80);
        EXPECT_EQ(state.PayTotalBaseAmnt, 880);
        EXPECT_EQ(InputValue(payWindow, "mhTotalBaseAmnt"), 880);
        if (c.term == 34) {
            // For leave taken, the period 1 to 16 May, the first leave type and the days are
            // filled in before the compute; the box that shows every day marked is clicked before
            // OK.
            auto *start = Find<shell::DateBox>(QStringLiteral("mhAbsentStartDate"));
            start->setFocus(Qt::TabFocusReason);
            QTest::keyClicks(start, QStringLiteral("01/05/2024"));
            auto *end = Find<shell::DateBox>(QStringLiteral("mhAbsentEndDate"));
            end->setFocus(Qt::TabFocusReason);
            QTest::keyClicks(end, QStringLiteral("16/05/2024"));
            // Tab ends the end date's edit, and RunPosted lets its handling run.
            QTest::keyClick(end, Qt::Key_Tab);
            RunPosted();
            auto *type = Find<QComboBox>(QStringLiteral("cmbWTOType"));
            type->setCurrentIndex(0);
            emit type->activated(0);
            payWindow.picHolidays_Click();
            Find<QCheckBox>(QStringLiteral("chkSelStatus"))->click();
            payWindow.cmdOKHolidays_Click();
        }
        answers.Clear();
        Find<QPushButton>(QStringLiteral("cmdCompute"))->click();
        RunPosted();
        ASSERT_EQ(PayCount(), 1) << answers.Transcript().toStdString();
        // The compute stores without any question or message.
        EXPECT_TRUE(answers.messages().empty()) << answers.Transcript().toStdString();
        EXPECT_EQ(
            db().Scalar(QStringLiteral("SELECT PayTotalBaseAmnt FROM TeachersPay")).toDouble(),
            880);
        window.reset();
    }
}

// Retroactive contributions compute no tax or levy: a figure typed into the row of either is
// the tax or levy the pay holds, shown in its input and counted by the net, and the pay stores.
TEST_F(PayWindowTest, ATaxOrLevyTypedIntoItsRowIsWhatARetroactivePayHolds)
{
    for (const bool tax : {true, false}) {
        const char *input = tax ? "mhFMYAmnt" : "mhEEAAmnt";
        // The fixture's rule id, matched against column 6 of the deductions grid to find the row.
        const std::int64_t rule = tax ? taxRule : levyRule;
        SCOPED_TRACE(input);
        db().Execute(QStringLiteral("DELETE FROM TeachersLoans WHERE LoanPayId IS NOT NULL"));
        db().Execute(QStringLiteral("DELETE FROM TeachersPay"));
        SetPeriod(32, QDate(2024, 5, 31), QStringLiteral("Αναδρομικές Εισφορές"));
        frmTeachersPay &payWindow = OpenShownWindow();
        ShowPay(payWindow);
        ASSERT_TRUE(payWindow.PayIsLive()) << answers.Transcript().toStdString();
        const pay::PayState &state = payWindow.State();
        auto *deductions = qobject_cast<QStandardItemModel *>(
            Find<QTableView>(QStringLiteral("tdbgPayOutAnalyze"))->model());
        int row = -1;
        for (int r = 0; r < deductions->rowCount(); ++r)
            if (deductions->item(r, 6)->text().toLongLong() == rule)
                row = r;
        ASSERT_GE(row, 0);
        const double before = state.PayTotalAmnt;
        // What the input held before, so the net's fall is 33 less it: with 12 held, the net falls
        // by 21.
        const double held = paywindow::PayHolds(Find<shell::NumberInput>(QLatin1String(input)));
        deductions->item(row, 1)->setText(QStringLiteral("33,00"));
        RunPosted();
        EXPECT_EQ(InputValue(payWindow, input), 33) << answers.Transcript().toStdString();
        EXPECT_EQ(state.PayTotalAmnt, ComputeDouble(before, QStringLiteral("-"),
                                                    ComputeDouble(33, QStringLiteral("-"), held)));
        EXPECT_EQ(InputValue(payWindow, "mhTotalAmnt"), state.PayTotalAmnt);
        // Both dates are typed as 1 May 2024, so the period is filled before the compute.
        for (const char *name : {"mhAbsentStartDate", "mhAbsentEndDate"}) {
            auto *date = Find<shell::DateBox>(QLatin1String(name));
            date->setFocus(Qt::TabFocusReason);
            QTest::keyClicks(date, QStringLiteral("01/05/2024"));
        }
        // Tab from whichever date box has focus ends its edit before the compute.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        RunPosted();
        answers.Clear();
        Find<QPushButton>(QStringLiteral("cmdCompute"))->click();
        RunPosted();
        ASSERT_EQ(PayCount(), 1) << answers.Transcript().toStdString();
        EXPECT_EQ(db().Scalar(QStringLiteral("SELECT ClientPayOutAmnt FROM TeachersPayOut WHERE "
                                             "RelationsPayOut_ID = ?"),
                              {static_cast<long long>(rule)})
                      .toDouble(),
                  33);
        window.reset();
    }
}

// A leave pay of 1-5 July with the days 1-3 chosen, corrected: whatever the clerk does with the
// period and the panel, the days the save stores are those "[n]", the days question and the list
// count, and only those are named when they fall outside the period.
TEST_F(PayWindowTest, TheLeaveDaysStoredAreTheDaysTheCardCounts)
{
    // Types both period dates through the fixture's typing helper.
    const auto typePeriod = [&](const QString &from, const QString &to) {
        TypeDate(Find<shell::DateBox>(QStringLiteral("mhAbsentStartDate")), from);
        TypeDate(Find<shell::DateBox>(QStringLiteral("mhAbsentEndDate")), to);
    };
    const auto list = [&] { return Find<QListWidget>(QStringLiteral("lstHolidays")); };
    const auto save = [&] {
        Find<QPushButton>(QStringLiteral("cmdSave"))->click();
        RunPosted();
    };
    const struct {
        const char *name;
        std::function<void(frmTeachersPay &)> gestures;
        std::vector<shell::Answer> answers;
        const char *count;  // "[n]" after the gestures
        const char *asked;  // the days question's count of days, when it is asked
        const char *stored; // the days stored
    } cases[] = {
        {"the period typed away, the days recomputed, the period typed back",
         [&](frmTeachersPay &) {
             // Both Yes answers are used here: one for the days recompute, the other for the final
             // save's days question, which must still count the three days first chosen.
             typePeriod(QStringLiteral("15/07/2024"), QStringLiteral("19/07/2024"));
             TypeOver(Find<shell::NumberInput>(QStringLiteral("mhIKADays")), 5);
             typePeriod(QStringLiteral("01/07/2024"), QStringLiteral("05/07/2024"));
         },
         {shell::Answer::Yes, shell::Answer::Yes},
         "[3]",
         "[3]",
         "2024-07-01 2024-07-02 2024-07-03"},
        {"every day marked in the open panel, not confirmed",
         [&](frmTeachersPay &payWindow) {
             // The panel is left open and unconfirmed, yet the final save counts the five marked
             // days and asks about five.
             payWindow.picHolidays_Click();
             // The box starts unticked with three of five days marked, and ticks itself once rows
             // 3 and 4 make all five.
             EXPECT_FALSE(Find<QCheckBox>(QStringLiteral("chkSelStatus"))->isChecked());
             list()->item(3)->setSelected(true);
             list()->item(4)->setSelected(true);
             EXPECT_TRUE(Find<QCheckBox>(QStringLiteral("chkSelStatus"))->isChecked());
         },
         {shell::Answer::Yes},
         "[5]",
         "[5]",
         "2024-07-01 2024-07-02 2024-07-03 2024-07-04 2024-07-05"},
        {"a mark changed, then \"Ακύρωση\"",
         [&](frmTeachersPay &payWindow) {
             payWindow.picHolidays_Click();
             // Cancel after unmarking restores the three days, so the final save asks nothing.
             list()->item(0)->setSelected(false);
             Find<QPushButton>(QStringLiteral("cmdCancelHolidays"))->click();
         },
         {},
         "[3]",
         nullptr,
         "2024-07-01 2024-07-02 2024-07-03"},
        {"refused outside the period, then the period typed back",
         [&](frmTeachersPay &payWindow) {
             typePeriod(QStringLiteral("15/07/2024"), QStringLiteral("19/07/2024"));
             answers.Clear();
             // The first save refuses all three days by name and keeps edit mode. After the panel
             // is cancelled and 1 to 5 July typed back, the final save stores the three days
             // without a question.
             save();
             ASSERT_EQ(answers.messages().size(), 1u) << answers.Transcript().toStdString();
             EXPECT_EQ(answers.messages()[0].text,
                       QStringLiteral("Οι ημέρες αδείας 01/07/2024, 02/07/2024, 03/07/2024 δεν "
                                      "ανήκουν στην Περίοδο 15/07/2024 - 19/07/2024. Παρακαλώ "
                                      "διορθώστε τις ημέρες στην «Ανάλυση Άδειας»."));
             EXPECT_EQ(payWindow.Mode(), paywindow::kEditMode);
             Find<QPushButton>(QStringLiteral("cmdCancelHolidays"))->click();
             typePeriod(QStringLiteral("01/07/2024"), QStringLiteral("05/07/2024"));
         },
         {},
         "[3]",
         nullptr,
         "2024-07-01 2024-07-02 2024-07-03"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        frmTeachersPay &payWindow = StoredPeriodPayCorrected(34, QStringLiteral("Άδεια Ληφθείσα"));
        ASSERT_FALSE(HasFailure());
        // Queued before the gestures because some questions come during them.
        for (const shell::Answer answer : c.answers)
            answers.Answer(answer);
        c.gestures(payWindow);
        ASSERT_FALSE(HasFailure()) << answers.Transcript().toStdString();
        // Only the final save's messages are checked below.
        answers.Clear();
        save();
        const QString count = Find<QLabel>(QStringLiteral("lbHolidayDays"))->text();
        EXPECT_EQ(count, QString::fromUtf8(c.count));
        if (c.asked) {
            ASSERT_FALSE(answers.messages().empty());
            EXPECT_TRUE(answers.messages().back().text.contains(
                QStringLiteral("επιλεγμένες ημέρες αδείας:") + QString::fromUtf8(c.asked)))
                << answers.Transcript().toStdString();
        } else {
            EXPECT_TRUE(answers.messages().empty()) << answers.Transcript().toStdString();
        }
        ASSERT_EQ(payWindow.Mode(), paywindow::kListMode) << answers.Transcript().toStdString();
        EXPECT_EQ(db().Scalar(QStringLiteral("SELECT group_concat(AbsentDate, ' ') FROM (SELECT "
                                             "AbsentDate FROM TeachersPayDates ORDER BY 1)"))
                      .toString(),
                  QString::fromUtf8(c.stored));
        window.reset();
    }
}

} // namespace
