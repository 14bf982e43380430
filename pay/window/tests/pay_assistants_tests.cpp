/*
 * Tests the pay window's assistants: the retroactive-hours dialog, the sick-leave dialog, the
 * tax-law labels and how the absence period inputs act when focus leaves them. Each window test
 * opens the pay window and shows a live pay. It queues a callback with answers.Drive that fills
 * the modal dialog opened by cmdComputeSalary_Click and presses one of its buttons. It then checks
 * the window's PayState, its inputs and the recorded messages. Screen grabs are required only when
 * fixtures::GrabsWanted says so.
 */
#include "pay_window_fixture.h"

#include "common/money.h"
#include "engine_fixture.h"
#include "pay/window/pay_assistants.h"
#include "platform/settings/settings.h"
#include "shell/controls/date_box.h"
#include "shell/controls/locale_inputs.h"
#include "testing/shell/shell_test_support.h"
#include "testing/window_grab.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFocusEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QUrl>

namespace {

using paywindow::frmTeachersPay;

// The text shown when an assistant refuses its dates; the retroactive and sick-leave assistants
// share it.
const QString kWrongDates = QStringLiteral("Λανθασμένες Ημ/νίες. Παρακαλώ διορθώστε");

// The input left, and what leaving it queued run, as the event loop runs it.
void LeaveInput(QWidget *input)
{
    // sendEvent delivers the focus-out at once, and sendPostedEvents then runs whatever its
    // handler posted, so the checks that follow see the finished result.
    QFocusEvent out(QEvent::FocusOut);
    QCoreApplication::sendEvent(input, &out);
    QCoreApplication::sendPostedEvents();
}

template <typename T> T *In(QWidget &parent, const char *name)
{
    // A missing child records a test failure naming it and still returns null to the caller.
    T *child = parent.findChild<T *>(QString::fromLatin1(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
}

double ValueIn(QWidget &parent, const char *name)
{
    // An empty input reads as -1, so it cannot be mistaken for a real 0.
    return In<shell::NumberInput>(parent, name)->Value().value_or(-1);
}

// --- Retroactive pay -------------------------------------------------------------------------

class RetroAssistant : public PayWindowTest {
protected:
    // A stored pay of the fixture's employee with its hours.
    void AddHours(std::int64_t contract, int year, int month, std::int64_t department, double hours)
    {
        // Each row binds the fixture's master, the given contract, month, year, department and
        // hours; department 0 marks a total row.
        db().Execute(QStringLiteral("INSERT INTO TeachersPay (PayMasterId, PayTeacherRelationId, "
                                    "PayTermId, PayMonth, PayYear, PaySchools_ID, PayHours) "
                                    "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                     {db::Value(qlonglong(fixture.master)), db::Value(qlonglong(contract)), month,
                      month, year, db::Value(qlonglong(department)), hours});
    }
    void AddPeriodHours()
    {
        // A contract in a second company, so its hours must not count toward the fixture's
        // company.
        const std::int64_t elsewhere = deductiontest::AddContract(
            fixture, deductiontest::AddCompany(fixture, QStringLiteral("Άλλη"),
                                               QStringLiteral("094000002")));
        AddHours(fixture.contract, 2023, 11, 0, 1000); // before the period
        AddHours(fixture.contract, 2023, 12, 0, 10);
        AddHours(fixture.contract, 2023, 12, 7, 10); // a department repeats its total
        AddHours(fixture.contract, 2024, 1, 0, 20);
        AddHours(elsewhere, 2024, 1, 0, 500);         // another company
        AddHours(fixture.contract, 2024, 2, 0, 2000); // after the period
    }
};

TEST_F(RetroAssistant, HoursAreTheTotalRowsOfTheCompanyInTheMonthsOfThePeriod)
{
    AddPeriodHours();
    // Only department-0 rows of the fixture's company in the period's months count: December 2023
    // plus January 2024 gives 10 + 20 = 30. The department-7 row, the 500 elsewhere and the
    // November and February rows are left out. Mid-January to mid-February takes both whole
    // months, 20 + 2000 = 2020.
    const struct {
        QDate from, to;
        double hours;
    } cases[] = {
        {QDate(2023, 12, 1), QDate(2024, 1, 31), 30},   // across the year
        {QDate(2023, 12, 15), QDate(2023, 12, 20), 10}, // the days play no part
        {QDate(2024, 1, 15), QDate(2024, 2, 14), 2020},
        {QDate(2022, 1, 1), QDate(2022, 12, 31), 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(paywindow::RetroHours(db(), fixture.master, fixture.company, c.from, c.to),
                  c.hours)
            << c.from.toString().toStdString();
}

TEST_F(RetroAssistant, ComputesHoursTimesDifferenceAndHandsThePeriodBackGrab)
{
    AddPeriodHours();
    SetPeriod(19, QDate(2024, 5, 31), QStringLiteral("Αναδρομικά"));
    frmTeachersPay &payWindow = OpenWindow();
    ShowPay(payWindow);
    ASSERT_TRUE(payWindow.PayIsLive()) << answers.Transcript().toStdString();
    const double gross = payWindow.State().PayTotalBaseAmnt;
    bool grabbed = false;
    // The callback runs when the assistant opens as a modal dialog, and its return value becomes
    // that dialog's result.
    answers.Drive([&](QDialog &dialog) {
        EXPECT_EQ(dialog.objectName(), QStringLiteral("frmANAD"));
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Υπολογισμός Αναδρομικών"));
        auto *from = In<shell::DateBox>(dialog, "mhFromDate");
        auto *to = In<shell::DateBox>(dialog, "mhToDate");
        auto *compute = In<QPushButton>(dialog, "cmdAction_1");
        // Equal dates are refused.
        from->SetDate(QDate(2024, 1, 10));
        // With equal dates the hours field stays 0 and Compute shows the dates message under the
        // assistant's title, leaving the result frame hidden.
        to->SetDate(QDate(2024, 1, 10));
        LeaveInput(to);
        EXPECT_EQ(ValueIn(dialog, "mhHours"), 0);
        compute->click();
        EXPECT_EQ(answers.messages().back().text, kWrongDates);
        EXPECT_EQ(answers.messages().back().title, QStringLiteral("Υπολογισμός Αναδρομικών"));
        EXPECT_FALSE(In<QWidget>(dialog, "fraResult")->isVisibleTo(&dialog));

        from->SetDate(QDate(2023, 12, 1));
        to->SetDate(QDate(2024, 1, 31));
        LeaveInput(to);
        // Leaving the end date fills the hours from the stored rows: 10 + 20 = 30 for December and
        // January.
        EXPECT_EQ(ValueIn(dialog, "mhHours"), 30);
        // Hours typed over the computed ones are used: 120 hours at 0.75 give 90.
        In<shell::NumberInput>(dialog, "mhHours")->SetValue(120);
        In<shell::NumberInput>(dialog, "mhAmnt")->SetValue(0.75);
        compute->click();
        EXPECT_EQ(ValueIn(dialog, "mhANADAmnt"), 90);
        EXPECT_TRUE(In<QWidget>(dialog, "fraResult")->isVisibleTo(&dialog));
        EXPECT_EQ(compute->text(), QStringLiteral("Υπολογισμός"));
        // Grabbed while the result frame is shown, before the dialog closes.
        grabbed = fixtures::GrabWindow(&dialog, QStringLiteral("frmANAD"));
        In<QPushButton>(dialog, "cmdAction_0")->click();
        return dialog.result();
    });
    // Opens the assistant, which the callback above answers.
    payWindow.cmdComputeSalary_Click();
    ASSERT_EQ(answers.dialogs().size(), 1u);
    EXPECT_EQ(Find<shell::DateBox>(QStringLiteral("mhAbsentStartDate"))->Date(),
              QDate(2023, 12, 1));
    EXPECT_EQ(Find<shell::DateBox>(QStringLiteral("mhAbsentEndDate"))->Date(), QDate(2024, 1, 31));
    EXPECT_EQ(payWindow.State().PaySuspendFrom, QDate(2023, 12, 1));
    EXPECT_EQ(payWindow.State().PaySuspendTo, QDate(2024, 1, 31));
    // Handing the period back sets both absence dates and the suspension dates but leaves the
    // gross as it was.
    EXPECT_EQ(payWindow.State().PayTotalBaseAmnt, gross);

    // A difference of 0 hands nothing back.
    answers.Drive([&](QDialog &dialog) {
        // No amount is typed here, so the computed difference is 0.
        In<shell::DateBox>(dialog, "mhFromDate")->SetDate(QDate(2024, 2, 1));
        In<shell::DateBox>(dialog, "mhToDate")->SetDate(QDate(2024, 3, 31));
        In<QPushButton>(dialog, "cmdAction_1")->click();
        EXPECT_EQ(ValueIn(dialog, "mhANADAmnt"), 0);
        In<QPushButton>(dialog, "cmdAction_0")->click();
        return dialog.result();
    });
    payWindow.cmdComputeSalary_Click();
    // The dates from the first run remain, because a zero result hands nothing back.
    EXPECT_EQ(payWindow.State().PaySuspendFrom, QDate(2023, 12, 1));
    EXPECT_TRUE(grabbed || !fixtures::GrabsWanted());
}

// A retroactive pay repays no loan: the end that removes the tax offers the repayment again,
// which for these terms is none; an end in an earlier year leaves the pay as it was.
TEST_F(PayWindowTest, ARetroactiveEndInTheWorkingYearRemovesTheTaxAndTheRepayment)
{
    const struct {
        QDate end;
        bool taxRemoved;
    } cases[] = {{QDate(2024, 3, 31), true}, {QDate(2023, 12, 31), false}};
    // Both cases share one period setting, and each case opens its own window.
    SetPeriod(19, QDate(2024, 5, 31), QStringLiteral("Αναδρομικά"));
    for (const auto &c : cases) {
        frmTeachersPay &payWindow = OpenWindow();
        ShowPay(payWindow);
        ASSERT_TRUE(payWindow.PayIsLive()) << answers.Transcript().toStdString();
        pay::PayState &state = payWindow.State();
        // A tax on the retroactive pay, typed as the clerk would on its taxable amount.
        const double tax = 25;
        // The taxable amount the typed tax applies to.
        state.PayCleanAmnt = 500;
        auto *taxInput = Find<shell::NumberInput>(QStringLiteral("mhFMYAmnt"));
        // Focus enters the tax input before the value is typed, so leaving it is handled as a
        // typed tax.
        QFocusEvent in(QEvent::FocusIn);
        QCoreApplication::sendEvent(taxInput, &in);
        taxInput->SetValue(tax);
        payWindow.TypedDeductionLeft(paywindow::TypedDeduction::Tax);
        ASSERT_EQ(state.PayFMYAmnt, tax);
        state.PayLoanAmnt = 40; // typed by the clerk
        auto *end = Find<shell::DateBox>(QStringLiteral("mhAbsentEndDate"));
        end->SetDate(c.end);
        LeaveInput(end);
        EXPECT_EQ(state.PaySuspendTo, c.end);
        // The end in 2024 sets the tax to 0 and keeps a tax row holding 0. The end in 2023 keeps
        // the 25 in both the state and the row.
        EXPECT_EQ(state.PayFMYAmnt, c.taxRemoved ? 0 : tax);
        bool taxRow = false;
        for (const pay::DeductionLine &line : state.DeductionLineTable)
            taxRow = taxRow || (line.RelationsPayOutId == taxRule &&
                                line.EmployeeAmnt == (c.taxRemoved ? 0 : tax));
        EXPECT_TRUE(taxRow);
        // The typed loan repayment goes with the tax only in the working-year case.
        EXPECT_EQ(state.PayLoanAmnt, c.taxRemoved ? 0 : 40);
        if (c.taxRemoved) {
            // After the removal, the payable the window computes agrees with the one its input
            // shows.
            EXPECT_EQ(
                paywindow::ShownPayable(state, 19),
                Find<shell::NumberInput>(QStringLiteral("mhFinalAmnt"))->Value().value_or(-1));
        }
    }
}

// --- Sick-leave pay --------------------------------------------------------------------------

TEST(SickLeave, ThePeriodIsLimitedToTheWorkingMonth)
{
    // A null date marks an absence bound that is not set.
    const QDate none;
    const struct {
        QDate from, to, work;
        QDate periodFrom, periodTo, absentFrom, absentTo;
    } cases[] = {
        // into the next month: from the first date to the month's end
        {QDate(2025, 3, 20), QDate(2025, 4, 10), QDate(2025, 3, 31), QDate(2025, 3, 20),
         QDate(2025, 3, 31), QDate(2025, 3, 20), none},
        // from the month before
        {QDate(2025, 2, 25), QDate(2025, 3, 5), QDate(2025, 3, 31), QDate(2025, 3, 1),
         QDate(2025, 3, 5), none, QDate(2025, 3, 5)},
        // a leap-year February
        {QDate(2024, 2, 10), QDate(2024, 3, 5), QDate(2024, 2, 29), QDate(2024, 2, 10),
         QDate(2024, 2, 29), QDate(2024, 2, 10), none},
        // the same month of another year is outside it
        {QDate(2024, 3, 10), QDate(2025, 3, 15), QDate(2025, 3, 31), QDate(2025, 3, 1),
         QDate(2025, 3, 15), none, QDate(2025, 3, 15)},
        // the whole month is the month, not nothing
        {QDate(2025, 2, 20), QDate(2025, 4, 10), QDate(2025, 3, 31), QDate(2025, 3, 1),
         QDate(2025, 3, 31), QDate(2025, 3, 1), QDate(2025, 3, 31)},
        // one day
        {QDate(2025, 3, 4), QDate(2025, 3, 4), QDate(2025, 3, 31), QDate(2025, 3, 4),
         QDate(2025, 3, 4), QDate(2025, 3, 4), QDate(2025, 3, 4)},
    };
    // The period is cut to the working month. An absence bound is set only where the given date
    // falls inside the month, so 20 March to 10 April gives 20–31 March with only the start set. A
    // period spanning the whole month sets both bounds.
    for (const auto &c : cases) {
        const paywindow::SickPeriod period = paywindow::ClipSickPeriod(c.from, c.to, c.work);
        const std::string label = c.from.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(period.from, c.periodFrom) << label;
        EXPECT_EQ(period.to, c.periodTo) << label;
        EXPECT_EQ(period.absentFrom, c.absentFrom) << label;
        EXPECT_EQ(period.absentTo, c.absentTo) << label;
    }
}

class SickAssistant : public PayWindowTest {
protected:
    // Every test in this fixture works on the pay term with this id and this working date.
    SickAssistant() { SetPeriod(22, QDate(2024, 5, 31), QStringLiteral("Ασθένεια")); }

    // Fills the assistant and presses `button` (1 "Υπολογισμός", 0 "Ακύρωση", -1 the close box).
    void Answer(const QDate &from, const QDate &to, double amount, double days, double hours,
                int button, const QString &grabName = {})
    {
        // Captured by value, because the callback runs after Answer has returned.
        answers.Drive([=, this](QDialog &dialog) {
            EXPECT_EQ(dialog.objectName(), QStringLiteral("frmAST"));
            In<shell::DateBox>(dialog, "mhFromDate")->SetDate(from);
            In<shell::DateBox>(dialog, "mhToDate")->SetDate(to);
            In<shell::NumberInput>(dialog, "mhAmnt")->SetValue(amount);
            In<shell::NumberInput>(dialog, "mhDays")->SetValue(days);
            In<shell::NumberInput>(dialog, "mhHours")->SetValue(hours);
            if (!grabName.isEmpty())
                grabbed_ = fixtures::GrabWindow(&dialog, grabName);
            // Rejecting the dialog stands for the close box.
            if (button < 0)
                dialog.reject();
            else
                In<QPushButton>(dialog, button == 1 ? "cmdAction_1" : "cmdAction_0")->click();
            return dialog.result();
        });
    }
    bool grabbed_ = false;
};

TEST_F(SickAssistant, SalariedDaysRecomputeThePayAndTheFundAmountComesOffGrab)
{
    frmTeachersPay &payWindow = OpenWindow();
    ShowPay(payWindow);
    ASSERT_TRUE(payWindow.PayIsLive()) << answers.Transcript().toStdString();
    pay::PayState &state = payWindow.State();
    const double base = state.PayInGridLines[0].Amount;

    // Wrong dates keep the assistant open; cancel and the close box change nothing.
    answers.Drive([&](QDialog &dialog) {
        // A start after the end keeps the dialog open with result 0 and the hours label hidden;
        // the cancel button then closes it.
        In<shell::DateBox>(dialog, "mhFromDate")->SetDate(QDate(2024, 5, 14));
        In<shell::DateBox>(dialog, "mhToDate")->SetDate(QDate(2024, 5, 10));
        In<QPushButton>(dialog, "cmdAction_1")->click();
        EXPECT_EQ(answers.messages().back().text, kWrongDates);
        EXPECT_EQ(answers.messages().back().title,
                  QStringLiteral("Υπολογισμός Αποδοχών Ασθενείας"));
        EXPECT_EQ(dialog.result(), 0);
        EXPECT_FALSE(In<QLabel>(dialog, "lbHours")->isVisibleTo(&dialog));
        In<QPushButton>(dialog, "cmdAction_0")->click();
        return dialog.result();
    });
    payWindow.cmdComputeSalary_Click();
    // Closed with the close box: the base line and the suspension start stay untouched.
    Answer(QDate(2024, 5, 10), QDate(2024, 5, 14), 100, 5, 0, -1);
    payWindow.cmdComputeSalary_Click();
    EXPECT_EQ(state.PayInGridLines[0].Amount, base);
    EXPECT_FALSE(state.PaySuspendFrom.isValid());

    Answer(QDate(2024, 5, 10), QDate(2024, 5, 14), 100, 5, 0, 1, QStringLiteral("frmAST"));
    payWindow.cmdComputeSalary_Click();
    // Two earlier dialogs plus this one.
    EXPECT_EQ(answers.dialogs().size(), 3u);
    EXPECT_EQ(state.PaySuspendFrom, QDate(2024, 5, 10));
    EXPECT_EQ(state.PaySuspendTo, QDate(2024, 5, 14));
    EXPECT_EQ(state.PayIkaDays, 5);
    // The base line by the days factor, the line below from it; no question asked.
    EXPECT_EQ(state.PayInGridLines[0].Amount, 300);
    EXPECT_EQ(state.PayInGridLines[1].Amount, 30);
    EXPECT_EQ(state.PayTotalBaseAmnt, 330);
    // The fund's amount, 100, is taken off and shown in the window along with the 5 days.
    EXPECT_EQ(state.PayMinusIKA, 100);
    EXPECT_EQ(ValueIn(payWindow, "mhMinusIKA"), 100);
    EXPECT_EQ(ValueIn(payWindow, "mhRemovedIkaDays"), 5);
    // The recompute asks no question.
    for (const shell::Message &message : answers.messages())
        EXPECT_NE(message.icon, shell::MessageIcon::Question) << message.text.toStdString();

    // Collected as much as the gross: nothing comes off.
    Answer(QDate(2024, 5, 10), QDate(2024, 5, 14), 330, 5, 0, 1);
    payWindow.cmdComputeSalary_Click();
    // Given 330, the whole gross of 330, so nothing comes off.
    EXPECT_EQ(state.PayMinusIKA, 0);
    EXPECT_TRUE(grabbed_ || !fixtures::GrabsWanted());
}

TEST_F(SickAssistant, APeriodInputLeftEmptyEmptiesItsDate)
{
    frmTeachersPay &payWindow = OpenWindow();
    ShowPay(payWindow);
    ASSERT_TRUE(payWindow.PayIsLive()) << answers.Transcript().toStdString();
    pay::PayState &state = payWindow.State();
    auto *start = Find<shell::DateBox>(QStringLiteral("mhAbsentStartDate"));
    auto *end = Find<shell::DateBox>(QStringLiteral("mhAbsentEndDate"));
    start->SetDate(QDate(2024, 5, 6));
    end->SetDate(QDate(2024, 5, 8));
    LeaveInput(start);
    LeaveInput(end);
    EXPECT_EQ(state.PaySuspendFrom, QDate(2024, 5, 6));
    EXPECT_EQ(state.PaySuspendTo, QDate(2024, 5, 8));
    // Clearing the start and leaving it empties only the start date; the end keeps its value.
    start->clear();
    LeaveInput(start);
    EXPECT_FALSE(state.PaySuspendFrom.isValid());
    EXPECT_EQ(state.PaySuspendTo, QDate(2024, 5, 8));
}

TEST_F(SickAssistant, ATimetableContractIsPaidFromItsTimetableKeepingTheStoredHours)
{
    // A contract paid by timetable, with a weekly timetable and stored day hours for 7 May.
    fixture.SetContract(QStringLiteral("PayWay"), 1);
    fixture.SetContract(QStringLiteral("ExistTimeTable"), db::kYes);
    enginetest::AddWeek(db(), fixture.contract, 1, enginetest::OfficeWeek(2, 10));
    enginetest::AddDayHours(db(), fixture.contract, QDate(2024, 5, 7), {6, 10}, 22);
    // The stored timetable hours flattened to one string, so that any change to them shows up.
    const auto storedHours = [this] {
        return db()
            .Scalar(QStringLiteral("SELECT GROUP_CONCAT(PayDate || ':' || PayHours0) "
                                   "FROM TeachersPayHours"))
            .toString();
    };
    const QString before = storedHours();
    ASSERT_FALSE(before.isEmpty());

    frmTeachersPay &payWindow = OpenWindow();
    ShowPay(payWindow);
    ASSERT_TRUE(payWindow.PayIsLive()) << answers.Transcript().toStdString();
    pay::PayState &state = payWindow.State();
    // Monday 6 to Friday 10 May: five days of two hours at 10.
    Answer(QDate(2024, 5, 6), QDate(2024, 5, 10), 20, 0, 0, 1);
    // One dialog only, with the contract dates set to the sick period.
    payWindow.cmdComputeSalary_Click();
    ASSERT_EQ(answers.dialogs().size(), 1u);
    EXPECT_EQ(state.PayRelationStartDate, QDate(2024, 5, 6));
    EXPECT_EQ(state.PayRelationEndDate, QDate(2024, 5, 10));
    EXPECT_EQ(state.PayIkaDays, 5);
    EXPECT_EQ(state.PayWeeklyHours, 10);
    EXPECT_EQ(state.PayInGridLines[0].Description, QStringLiteral("Μισθός"));
    // Five days of two hours at 10 give 100. The 20 given by the fund comes off, and the day
    // amount is the gross divided over the 5 days.
    EXPECT_EQ(state.PayInGridLines[0].Amount, 100);
    EXPECT_EQ(state.PayMinusIKA, 20);
    EXPECT_EQ(state.PayDayAmnt, ComputeDouble(state.PayTotalBaseAmnt, QStringLiteral("/"), 5));
    EXPECT_EQ(ValueIn(payWindow, "mhIKADays"), 5);
    // The recomputed hours go to the temporary working table, one row per day.
    EXPECT_EQ(db().Scalar(QStringLiteral("SELECT COUNT(*) FROM temp.wTeachersPayHours")).toInt(),
              5);

    // Leaving with Yes to the question stores nothing and leaves the stored hours unchanged.
    answers.Answer(shell::Answer::Yes);
    payWindow.cmdReturn_Click();
    EXPECT_EQ(storedHours(), before);
    EXPECT_EQ(PayCount(), 0);
}

// --- Tax-law labels --------------------------------------------------------------------------

TEST_F(PayWindowTest, TheTaxLawLabelsOpenOnlyAWebPageOfTheSetting)
{
    // Records pages opened with these schemes instead of opening them.
    shelltest::PageRecorder recorder(
        {QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("file")});
    frmTeachersPay &payWindow = OpenWindow();
    ShowPay(payWindow);
    const struct {
        const char *setting; // null: none
        const char *label;
        const char *opened; // null: nothing
    } cases[] = {
        {nullptr, "lbFMYAmnt", nullptr},
        {"file:///bin/sh", "lbFMYAmnt", nullptr},
        {"https://www.aade.gr/egkyklios", "lbFMYAmnt", "https://www.aade.gr/egkyklios"},
        {"http://www.aade.gr/", "lbEEAAmnt", "http://www.aade.gr/"},
    };
    // The setting carries over between cases, so the first case relies on none being set yet.
    for (const auto &c : cases) {
        recorder.opened.clear();
        if (c.setting)
            settings::SetValue(settings::Scope::Machine, QStringLiteral("TaxCircular"),
                               QString::fromLatin1(c.setting));
        auto *label = Find<QLabel>(QString::fromLatin1(c.label));
        // A left click at one point inside the label: a press, then a release.
        const QPointF at(2, 2);
        QMouseEvent press(QEvent::MouseButtonPress, at, label->mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, at, label->mapToGlobal(at), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(label, &press);
        QCoreApplication::sendEvent(label, &release);
        // A file URL opens nothing, while http and https settings open exactly that address.
        if (c.opened) {
            ASSERT_EQ(recorder.opened.size(), 1u) << c.setting;
            EXPECT_EQ(recorder.opened[0], QString::fromLatin1(c.opened));
        } else {
            EXPECT_TRUE(recorder.opened.empty()) << (c.setting ? c.setting : "none");
        }
    }
    // Removed so that later tests start with no setting.
    settings::Remove(settings::Scope::Machine, QStringLiteral("TaxCircular"));
}

} // namespace
