/*
 * Checks the pay window's rules with table-driven cases: which contracts apply to a period, status
 * texts and commands by mode, save checks by term, when a pay saves at once, the shown payable and
 * subsidy, period texts and earlier-pay options. Each row is passed to the rule function, and the
 * result is compared field by field, with the term or mode streamed into the failure message so a
 * failing row can be found. EarlierLeave and ContractReads work on a paytest::PayFixture database,
 * which gtest builds anew for each test. The options test switches the regional settings to Greek
 * before it builds a confirmation dialog.
 */
#include "deduction_fixture.h"
#include "pay/window/pay_dialogs.h"
#include "pay/window/pay_rules.h"
#include "pay/window/pay_store.h"
#include "platform/locale/regional.h"

#include <QRadioButton>
#include <gtest/gtest.h>

using namespace paywindow;

namespace {

// One row of the contract-period table: the pay term, the pay's work date, the contract's start
// and end (rows with an open contract leave the end null), whether the batch asks, and the
// expected answer.
struct PeriodCase {
    int term;
    QDate workDate;
    QDate start;
    QDate end;
    bool batch;
    bool applies;
};

TEST(PayRules, WhichContractsApplyToAPeriod)
{
    // The dated contract runs from 20 March to 10 May 2024. Work dates of 1 March and 31 May still
    // expect true, so a dated contract is matched by month and not by exact day. June expects
    // false, and so does February in the batch.
    const QDate from(2024, 3, 20), to(2024, 5, 10);
    // Terms 34 and 32 flip on the batch flag over the same contract: 34 applies only in the batch
    // and 32 only outside it. Term 14 with a contract that ended in 2015 applies outside the batch
    // but not in it, while one ending June 2024 applies in the batch.
    const std::vector<PeriodCase> cases = {
        // Whole months count: 20/03-10/05 applies to March, April and May.
        {3, QDate(2024, 3, 1), from, to, false, true},
        {4, QDate(2024, 4, 30), from, to, false, true},
        {5, QDate(2024, 5, 31), from, to, false, true},
        {6, QDate(2024, 6, 1), from, to, false, false},
        {2, QDate(2024, 2, 29), from, to, true, false},
        // An open contract compares whole dates.
        {5, QDate(2024, 5, 10), QDate(2024, 5, 20), {}, false, false},
        {5, QDate(2024, 5, 20), QDate(2024, 5, 20), {}, false, true},
        {17, QDate(2024, 12, 31), QDate(2020, 1, 1), {}, false, true},
        // The year-end settlement never takes a dated contract.
        {17, QDate(2024, 12, 31), from, QDate(2030, 1, 1), false, false},
        {17, QDate(2024, 12, 31), from, QDate(2030, 1, 1), true, false},
        // Bonus terms list every dated contract; the batch takes the year rule.
        {14, QDate(2024, 12, 20), QDate(2010, 1, 1), QDate(2015, 6, 30), false, true},
        {14, QDate(2024, 12, 20), QDate(2010, 1, 1), QDate(2015, 6, 30), true, false},
        {14, QDate(2024, 12, 20), QDate(2010, 1, 1), QDate(2024, 6, 30), true, true},
        {34, QDate(2024, 7, 31), from, to, false, false},
        {34, QDate(2024, 7, 31), from, to, true, true},
        {32, QDate(2024, 9, 30), from, to, false, true},
        {32, QDate(2024, 9, 30), from, to, true, false},
    };
    // A failing row reports its term, its ISO work date and " batch" when the batch flag is set.
    for (const PeriodCase &row : cases)
        EXPECT_EQ(ContractApplies(row.term, row.workDate, row.start, row.end, row.batch),
                  row.applies)
            << "term " << row.term << " " << row.workDate.toString(Qt::ISODate).toStdString()
            << (row.batch ? " batch" : "");
}

TEST(PayRules, TermThirtyTwoKeepsTheNewestContractAndTheBatchTakesInactiveOnlyForBonuses)
{
    // All three contracts end on 31 December 2024 and differ only in their start years, 2024, 2023
    // and 2022.
    const std::vector<ContractEntry> contracts = {
        {3, QStringLiteral("Γ"), QDate(2024, 3, 1), QDate(2024, 12, 31)},
        {2, QStringLiteral("Β"), QDate(2023, 3, 1), QDate(2024, 12, 31)},
        {1, QStringLiteral("Α"), QDate(2022, 3, 1), QDate(2024, 12, 31)}};
    // Outside the batch, term 32 is expected to list only id 3, the contract with the latest
    // start, although all three overlap 30 September 2024.
    const auto listed = PeriodContracts(contracts, 32, QDate(2024, 9, 30), false);
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].id, 3);
    // BatchTakesInactiveContracts is expected true for exactly 13, 14, 40 and 41 among the terms
    // checked here.
    for (int term : {13, 14, 40, 41})
        EXPECT_TRUE(BatchTakesInactiveContracts(term)) << term;
    for (int term : {1, 12, 15, 16, 17, 33, 34})
        EXPECT_FALSE(BatchTakesInactiveContracts(term)) << term;
}

TEST(PayRules, ModesAndTheirStatusTexts)
{
    // The expected texts are built from these three pieces: the saved text, the suffix appended
    // when the fourth protection flag is set, and the prefix used once any of the first three
    // flags is set.
    const QString saved = QStringLiteral("Η Μισθοδοσία ΕΧΕΙ Αποθηκευθεί");
    const QString global = QStringLiteral(" / [Ο Φ.Μ.Υ. και η Ε.Ε.Α. έχουν υπολογιστεί Συνολικά]");
    const QString guarded = QStringLiteral("Η Μισθοδοσία είναι προστατευμένη, έχει: ");
    struct Case {
        PayMode mode;
        PayProtection protection;
        PayStatus status;
    };
    // Without protection, the list and edit modes show nothing, a new pay shows an empty red text,
    // and both department modes show the saved text in red. The third protection flag or the first
    // two switch to the guarded prefix followed by one marker per set flag, and the text turns
    // red. The fourth flag alone only appends the global suffix and leaves a stored pay black.
    const std::vector<Case> cases = {
        {kListMode, {}, {QString(), false, false}},
        {kStoredMode, {}, {saved, true, false}},
        {kEditMode, {}, {QString(), false, false}},
        {kNewPayMode, {}, {QString(), true, true}},
        {kDepartmentTotalMode, {}, {saved, true, true}},
        {kDepartmentMode, {}, {saved, true, true}},
        {kStoredMode, {false, false, false, true}, {saved + global, true, false}},
        {kStoredMode,
         {false, false, true, true},
         {guarded + QStringLiteral(" -[σταλθεί σε Τράπεζα]") + global, true, true}},
        {kDepartmentTotalMode,
         {true, true, false, false},
         {guarded + QStringLiteral(" -[σταλθεί σε ΑΠΔ] -[σταλθεί σε Οριστική Ε7]"), true, true}},
        // A new pay has no saved text to protect.
        {kNewPayMode, {true, false, false, true}, {QString(), true, true}},
    };
    for (const Case &row : cases) {
        // visible and red are compared separately from the text, so a row can fail on colour
        // alone.
        const PayStatus status = PayStatusText(row.mode, row.protection);
        EXPECT_EQ(status.text, row.status.text) << row.mode;
        EXPECT_EQ(status.visible, row.status.visible) << row.mode;
        EXPECT_EQ(status.red, row.status.red) << row.mode;
    }
    // StoredPayMode maps (0, 0) to the stored mode and (2, x) to the department mode when x is 1
    // and to the departments' total mode when x is 0.
    EXPECT_EQ(StoredPayMode(0, 0), kStoredMode);
    EXPECT_EQ(StoredPayMode(2, 1), kDepartmentMode);
    EXPECT_EQ(StoredPayMode(2, 0), kDepartmentTotalMode);
}

// The shown commands as words: "-" marks one made unusable, "?" one whose use is left as it was.
std::string Shown(const PayCommands &c)
{
    // The order here fixes the word order of the expected strings in CommandsByModeTermAndRights.
    const std::pair<const char *, const PayCommand *> named[] = {
        {"compute", &c.compute},     {"batch", &c.batchCompute}, {"continue", &c.continueList},
        {"exit", &c.exit},           {"save", &c.save},          {"delete", &c.remove},
        {"return", &c.back},         {"edit", &c.edit},          {"cancel", &c.cancel},
        {"salary", &c.computeSalary}};
    std::string text;
    for (const auto &[name, command] : named) {
        // Hidden commands leave no word at all, whatever their enabled value.
        if (!command->visible)
            continue;
        text += text.empty() ? "" : " ";
        text += name;
        // enabled is optional: no value gives "?", meaning the rule leaves usability unchanged;
        // false gives "-".
        if (!command->enabled)
            text += "?";
        else if (!*command->enabled)
            text += "-";
    }
    // The navigator flag is appended last, so it shows only in list-mode rows.
    return c.navigator ? text + " +navigator" : text;
}

TEST(PayRules, CommandsByModeTermAndRights)
{
    struct Case {
        PayCommandsInput input;
        const char *shown;
    };
    // PayCommandsInput is filled positionally as mode, term, then four flags. In these rows, the
    // third flag is set only for the departments' total. A false fourth flag marks batch or
    // compute with "-". A false fifth flag marks save and edit. Delete is marked only when the
    // fifth and sixth flags are both false.
    const std::vector<Case> cases = {
        {{kListMode, 5, false, true, true, true}, "batch continue exit +navigator"},
        {{kListMode, 14, false, true, true, true}, "batch continue exit +navigator"},
        {{kListMode, 15, false, true, true, true}, "continue exit +navigator"},
        {{kListMode, 5, false, false, true, true}, "batch- continue exit +navigator"},
        {{kStoredMode, 5, false, true, true, true}, "delete return edit"},
        {{kStoredMode, 5, false, true, false, false}, "delete- return edit-"},
        {{kEditMode, 5, false, true, true, true}, "save cancel"},
        {{kEditMode, 5, false, true, false, true}, "save- cancel"},
        {{kNewPayMode, 5, false, true, true, true}, "compute return"},
        {{kNewPayMode, 5, false, false, true, true}, "compute- return"},
        {{kDepartmentTotalMode, 5, true, true, true, true}, "delete return"},
        {{kDepartmentMode, 5, false, true, true, true}, "return edit"},
        // Back pay always offers the salary computation; sick pay not on a departments' total.
        {{kNewPayMode, 19, false, true, true, true}, "compute return salary?"},
        {{kStoredMode, 20, false, true, true, true}, "delete return edit salary?"},
        {{kNewPayMode, 22, false, true, true, true}, "compute return salary?"},
        {{kDepartmentTotalMode, 22, true, true, true, true}, "delete return"},
        {{kNewPayMode, 21, false, true, true, true}, "compute return"},
    };
    for (const Case &row : cases)
        EXPECT_EQ(Shown(PayCommandsFor(row.input)), row.shown)
            << "mode " << row.input.mode << " term " << row.input.payTermId;
    // The batch command is made unusable whenever it is hidden.
    const PayCommands edit = PayCommandsFor({kEditMode, 5, false, true, true, true});
    // A hidden batch command still carries a definite false, not an empty optional, so nothing can
    // leave it usable behind a hidden button.
    ASSERT_TRUE(edit.batchCompute.enabled.has_value());
    EXPECT_FALSE(*edit.batchCompute.enabled);
}

// The commands that act, as words.
std::string Working(const PayCommands &c)
{
    // Unlike Shown, this helper ignores visibility and the enabled optional and reports only the
    // works flag, so a hidden command can still be listed.
    const std::pair<const char *, const PayCommand *> named[] = {
        {"compute", &c.compute},     {"batch", &c.batchCompute}, {"continue", &c.continueList},
        {"exit", &c.exit},           {"save", &c.save},          {"delete", &c.remove},
        {"return", &c.back},         {"edit", &c.edit},          {"cancel", &c.cancel},
        {"salary", &c.computeSalary}};
    std::string text;
    for (const auto &[name, command] : named)
        if (command->works)
            text += (text.empty() ? "" : " ") + std::string(name);
    return text;
}

TEST(PayRules, CommandsThatActByModeAndRights)
{
    struct Case {
        PayCommandsInput input;
        const char *working;
    };
    // A "-" in the Shown table matches a missing word here. For example, the stored pay with its
    // fifth and sixth flags false keeps only "return". In the departments' total, a false sixth
    // flag removes delete, and in the department mode a false fifth flag removes edit.
    const std::vector<Case> cases = {
        {{kListMode, 5, false, true, true, true}, "batch continue exit"},
        // A term whose list hides the batch command still takes it.
        {{kListMode, 17, false, true, true, true}, "batch continue exit"},
        {{kListMode, 5, false, false, true, true}, "continue exit"},
        {{kStoredMode, 5, false, true, true, true}, "delete return edit"},
        {{kStoredMode, 5, false, true, false, false}, "return"},
        {{kEditMode, 5, false, true, true, true}, "save cancel"},
        {{kEditMode, 5, false, true, false, true}, "cancel"},
        {{kNewPayMode, 5, false, true, true, true}, "compute return"},
        {{kNewPayMode, 19, false, false, true, true}, "return"},
        {{kDepartmentTotalMode, 5, true, true, true, true}, "delete return"},
        {{kDepartmentTotalMode, 5, true, true, true, false}, "return"},
        {{kDepartmentMode, 5, false, true, true, true}, "return edit"},
        {{kDepartmentMode, 5, false, true, false, true}, "return"},
    };
    for (const Case &row : cases)
        EXPECT_EQ(Working(PayCommandsFor(row.input)), row.working)
            << "mode " << row.input.mode << " term " << row.input.payTermId;
}

TEST(PayRules, SaveChecksByTerm)
{
    struct Case {
        int term;
        int workMonth;
        SaveChecks checks; // mismatch, leave days, period, days against leave, non-zero payable
    };
    // For term 5, work month 5 passes and month 6 sets the period mismatch. Term 12 with month 1
    // mismatches too. Only term 34 asks for leave days and days against leave, while 17, 22, 32,
    // 34 and 42 drop the non-zero payable check.
    const std::vector<Case> cases = {
        {5, 5, {false, false, false, false, true}},  {5, 6, {true, false, false, false, true}},
        {12, 1, {true, false, false, false, true}},  {13, 5, {false, false, false, false, true}},
        {15, 5, {false, false, false, false, true}}, {17, 12, {false, false, false, false, false}},
        {19, 5, {false, false, true, false, true}},  {22, 5, {false, false, true, false, false}},
        {32, 5, {false, false, true, false, false}}, {34, 5, {false, true, false, true, false}},
        {35, 5, {false, false, true, false, true}},  {37, 5, {false, false, false, false, true}},
        {38, 5, {false, false, true, false, true}},  {42, 5, {false, false, false, false, false}},
    };
    for (const Case &row : cases) {
        const SaveChecks checks = SaveChecksFor(row.term, row.workMonth);
        EXPECT_EQ(checks.periodMismatch, row.checks.periodMismatch) << row.term;
        EXPECT_EQ(checks.leaveDays, row.checks.leaveDays) << row.term;
        EXPECT_EQ(checks.leavePeriod, row.checks.leavePeriod) << row.term;
        EXPECT_EQ(checks.daysAgainstLeave, row.checks.daysAgainstLeave) << row.term;
        EXPECT_EQ(checks.nonZeroPayable, row.checks.nonZeroPayable) << row.term;
    }
    // LeaveDayCount gives one less than the number of dates, and zero dates give 0, not -1. For
    // example, 9 dates give 8 and 1 date gives 0.
    for (const auto &[dates, days] : {std::pair<std::size_t, int>{0, 0}, {1, 0}, {2, 1}, {9, 8}})
        EXPECT_EQ(LeaveDayCount(dates), days) << dates;
}

TEST(PayRules, SaveAtOnce)
{
    struct Case {
        SaveAtOnceInput input;
        bool save;
    };
    // The input is term, department index, department count, batch and payable. Outside the batch,
    // only a department of two or more saves at once. In the batch, term 5 waits on a zero
    // payable, while terms 17, 22 and 32 save with a zero payable.
    const std::vector<Case> cases = {
        {{5, 0, 0, false, 100}, false}, // no departments: only by the save command
        {{17, 0, 0, false, 100}, false}, {{17, 0, 0, true, 0}, true},
        {{5, 1, 2, false, 100}, true}, // a department of several: at once
        {{5, 1, 1, false, 100}, false},  {{5, 1, 1, true, 100}, true},
        {{5, 0, 0, true, 0}, false}, // a zero payable waits
        {{22, 0, 0, true, 0}, true},     {{32, 0, 2, true, 0}, true},
    };
    for (const Case &row : cases)
        EXPECT_EQ(SaveAtOnce(row.input), row.save)
            << row.input.payTermId << "/" << row.input.departmentIndex << "/"
            << row.input.departmentCount << "/" << row.input.batch;
}

TEST(PayRules, ShownPayableNeverNegativeButForTermThirtyTwo)
{
    pay::PayState state;
    state.PayTotalAmnt = 100;
    state.PayLoanAmnt = 150;
    // 100 − 150 = −50 is clamped to 0 for term 5 but shown as −50 for term 32.
    EXPECT_EQ(ShownPayable(state, 5), 0);
    EXPECT_EQ(ShownPayable(state, 32), -50);
    state.PayLoanAmnt = 0;
    state.PayMinusIKA = 30;
    state.PayOutAmnt = 20;
    state.PayClientSupportAmnt = 15;
    // The expected values fit total − loan − PayMinusIKA + subsidy: 100 − 0 − 30 + 15 = 85.
    // PayOutAmnt does not enter the sum.
    EXPECT_EQ(ShownPayable(state, 5), 85);
    state.PayClientSupportAmnt = 25; // above the contributions: neither shown nor added
    EXPECT_EQ(ShownSubsidy(state), 0);
    // With the subsidy at 25 it drops to 0, so the payable is 100 − 30 = 70.
    EXPECT_EQ(ShownPayable(state, 5), 70);
}

TEST(PayRules, TextsOfThePeriod)
{
    // For terms 15, 14 and 34 the month name follows the term name in parentheses. For terms 1 and
    // 5 only the name and year are used. The expected no-contract text for term 15 keeps a space
    // before its closing quote.
    EXPECT_EQ(NoContractForPeriodText(15, QStringLiteral("Επίδομα Αδείας"), 2024,
                                      QStringLiteral("Ιούνιος")),
              QStringLiteral("Ο Εργαζόμενος που έχετε επιλέξει δεν έχει καμία σύμβαση για την "
                             "περίοδο \"Επίδομα Αδείας 2024 (Ιούνιος) \""));
    EXPECT_EQ(NoContractForPeriodText(1, QStringLiteral("Ιανουάριος"), 2024,
                                      QStringLiteral("Ιανουάριος")),
              QStringLiteral("Ο Εργαζόμενος που έχετε επιλέξει δεν έχει καμία σύμβαση για την "
                             "περίοδο \"Ιανουάριος 2024\""));
    EXPECT_EQ(
        NewPayCaption(14, QStringLiteral("Δώρο Χριστουγέννων"), 2024, QStringLiteral("Δεκέμβριος")),
        QStringLiteral("2024/Δώρο Χριστουγέννων (Δεκέμβριος)"));
    EXPECT_EQ(NewPayCaption(5, QStringLiteral("Μάιος"), 2024, QStringLiteral("Μάιος")),
              QStringLiteral("2024/Μάιος"));
    EXPECT_EQ(StoredPayEntryText(34, QStringLiteral("Άδεια"), 2024, QStringLiteral("Ιούλιος"),
                                 QStringLiteral("01/07/2024"), QStringLiteral("05/07/2024")),
              QStringLiteral("Άδεια - 2024 (Ιούλιος) [άδεια:01/07/2024 - 05/07/2024]"));
    // With no month and no leave dates, the stored entry is just the name and year, with neither
    // parentheses nor the bracketed leave range.
    EXPECT_EQ(StoredPayEntryText(5, QStringLiteral("Μάιος"), 2024, QString(), {}, {}),
              QStringLiteral("Μάιος - 2024"));
}

TEST(PayRules, ExistingPayOptionsToFlags)
{
    struct Case {
        int option;
        EarlierPayChoice choice;
    };
    // Option 0 sets all three flags, option 1 drops only capToHalf, and option 2 clears them all.
    // Each is read with the second argument true.
    const std::vector<Case> cases = {
        {0, {true, true, true}}, {1, {true, false, true}}, {2, {false, false, false}}};
    for (const Case &row : cases) {
        const EarlierPayChoice choice = EarlierPayChoiceOf(row.option, true);
        EXPECT_EQ(choice.deduct, row.choice.deduct) << row.option;
        EXPECT_EQ(choice.capToHalf, row.choice.capToHalf) << row.option;
        EXPECT_EQ(choice.found, row.choice.found) << row.option;
    }
    // RestartDate gives the first day of the following month and rolls the year over: December
    // 2023 gives 1 January 2024.
    EXPECT_EQ(RestartDate(2023, 12), QDate(2024, 1, 1));
    // The Greek regional settings must be current before the dialog is built, since its option
    // text is checked for the date written as 1/1/2024.
    regional::SetCurrent(regional::Greek());
    EXPECT_EQ(RestartDate(2024, 6), QDate(2024, 7, 1));

    // Closed without a choice: the first option.
    frmPayConfirm dialog({15, QStringLiteral("Επίδομα Αδείας"), 2024, QStringLiteral("Ιούνιος"),
                          2023, QStringLiteral("Δεκέμβριος"), RestartDate(2023, 12)});
    // Rejecting the dialog without a choice must leave option 0 selected.
    dialog.reject();
    EXPECT_EQ(dialog.SelectedOption(), 0);
    EXPECT_TRUE(dialog.findChild<QRadioButton *>(QStringLiteral("Option1_0"))
                    ->text()
                    .contains(QStringLiteral("1/1/2024")));
    // A term 34 pay with no earlier year, month or restart date hides the second option.
    frmPayConfirm leave(
        {34, QStringLiteral("Άδεια"), 2024, QStringLiteral("Ιούλιος"), 0, QString(), QDate()});
    EXPECT_TRUE(leave.findChild<QRadioButton *>(QStringLiteral("Option1_1"))->isHidden());
}

class EarlierLeave : public ::testing::Test {
protected:
    void Store(int term, int year, int month, double days)
    {
        // Store relies on the newly added pay having the highest PayId, so that the following
        // UPDATE sets PayIkaDays on that pay alone.
        deductiontest::AddStoredPay(fixture, {fixture.contract, term, month, year});
        fixture.db().Execute(QStringLiteral("UPDATE TeachersPay SET PayIkaDays = ? WHERE PayId = "
                                            "(SELECT MAX(PayId) FROM TeachersPay)"),
                             {days});
    }
    paytest::PayFixture fixture;
};

TEST_F(EarlierLeave, ElevenMonthsBackCountTwelveDoNot)
{
    // July 2023 is eleven months before June 2024 and is found, with its year, month and days
    // copied into the state. From July 2024 it is twelve months back and is not found.
    Store(15, 2023, 7, 6); // eleven months before June 2024
    pay::PayState state;
    FindEarlierLeave(fixture.db(), fixture.contract, {15, 2024, 6}, state);
    EXPECT_TRUE(state.PayEarlierFound);
    EXPECT_EQ(state.PayEarlierYear, 2023);
    EXPECT_EQ(state.PayEarlierMonth, 7);
    EXPECT_EQ(state.PayEarlierDays, 6);
    pay::PayState later;
    FindEarlierLeave(fixture.db(), fixture.contract, {15, 2024, 7}, later);
    EXPECT_FALSE(later.PayEarlierFound);
}

TEST_F(EarlierLeave, LeaveTermsAddTheirDaysTogether)
{
    // The term 16 and term 33 pays add up to 3 + 2.5 = 5.5 days. The term 34 pay in July 2024, the
    // pay month itself, adds nothing.
    Store(16, 2024, 2, 3);
    Store(33, 2024, 4, 2.5);
    Store(34, 2024, 7, 9); // the pay month itself is outside
    pay::PayState state;
    FindEarlierLeave(fixture.db(), fixture.contract, {34, 2024, 7}, state);
    EXPECT_TRUE(state.PayEarlierFound);
    EXPECT_EQ(state.PayEarlierDays, 5.5);
}

class ContractReads : public ::testing::Test {
protected:
    paytest::PayFixture fixture;
};

TEST_F(ContractReads, PayWayOfTheContract)
{
    // A contract id that does not exist gives 0. The loop then sets PayWay on the fixture's
    // contract and expects each of 0, 1 and 2 to be read back as written.
    EXPECT_EQ(ContractPayWay(fixture.db(), fixture.contract + 1000), 0);
    for (int payWay : {0, 1, 2}) {
        fixture.db().Execute(QStringLiteral("UPDATE TeachersRelations SET PayWay = ? WHERE Id = ?"),
                             {payWay, static_cast<long long>(fixture.contract)});
        EXPECT_EQ(ContractPayWay(fixture.db(), fixture.contract), payWay);
    }
}

} // namespace
