/*
 * Checks PreparePay, which reads a contract, its ceilings, dates, department and earnings items
 * into PayState and lays the items out as PayInGridLines from row 0 to PayInLastRow. It also
 * covers ResetPayState, month hours read after a preparation, and SumEarlierPayIns. Prepared
 * bundles a fixture, a state and the collected notices, and Run builds a new engine for each call,
 * so the preparation reads the rows as they stand. A preparation that fails leaves PayInLastRow at
 * -1, and in a bonus term one item per code is handed to the BonusTermRoutines the engine is
 * given.
 */
#include "engine_fixture.h"
#include "pay/engine/month_hours.h"
#include "pay/engine/pay_in_lines.h"
#include "pay/engine/pay_preparation.h"
#include "pay_fixture.h"

#include <gtest/gtest.h>

using namespace paytest;
using PrepareStatus = pay::PrepareResult::Status;

namespace {

// The working date of the monthly cases, paired with term 3.
const QDate kMarch(2024, 3, 31);

Rule Salary(const char *code = "S01", int orderNo = 1)
{
    return RuleFor(code, orderNo);
}

Rule WithParser(const char *code, int orderNo, const char *parser)
{
    return RuleFor(code, orderNo, 0, parser);
}

// A contract whose type has open ceilings and a base salary of 1000.
struct Prepared {
    PayFixture fixture;
    pay::PayState state;
    pay::CollectedNotices notices;

    // By default the contract type gets ceilings open since 2020 (7000 monthly, 280 daily) and an
    // S01 item of 1000; tests that set their own ceilings or salary turn these off.
    explicit Prepared(bool withSalary = true, bool withCeilings = true)
    {
        if (withCeilings)
            fixture.AddCeilings(QDate(2020, 1, 1), {}, 7000, 280);
        if (withSalary)
            fixture.AddRuleWithItem(Salary(), {1000});
    }

    // A contract of 0 means the fixture's own; a null bonus leaves the engine with no bonus
    // routines.
    pay::PrepareResult Run(const QDate &workDate, int term, pay::BonusTermRoutines *bonus = nullptr,
                           std::int64_t contract = 0)
    {
        pay::PayEngine engine(fixture.db(), fixture.Context(workDate, term), state, &notices);
        engine.bonus = bonus;
        return pay::PreparePay(engine, contract ? contract : fixture.contract, false, true, 0, 0,
                               0);
    }

    // Codes of grid rows 0 to PayInLastRow; with PayInLastRow at -1 the list is empty.
    QStringList GridCodes() const
    {
        QStringList codes;
        for (int row = 0; row <= state.PayInLastRow; ++row)
            codes << state.PayInGridLines[row].Code;
        return codes;
    }
};

// Bonus routines that record what the preparation asks of them.
class RecordingBonus : public pay::BonusTermRoutines {
public:
    // The reference period handed to every bonus preparation; its FromMonth of 7 is what a leave
    // allowance keeps when earlier pay is not counted.
    pay::BonusPeriod period{7, 6, 2023, 2024, QStringLiteral("1,2,3")};
    pay::BonusPeriod summedPeriod;
    std::vector<std::int64_t> rows;
    int fractions = 0;

    pay::BonusPeriod BonusReferencePeriod(pay::PayEngine &, int) override { return period; }
    // Records the period it was asked about and adds 10 days and 5 hours, which the bonus test
    // finds again as PayRealDays.
    void SumEarlierPayDays(pay::PayEngine &, const pay::BonusPeriod &Period, std::int64_t,
                           std::int64_t, double &Days, double &Hours) override
    {
        summedPeriod = Period;
        Days += 10;
        Hours += 5;
    }
    void BonusFraction(pay::PayEngine &, int) override { ++fractions; }
    // Records the item and appends a line of 7 for its code, so two items give a base total of 14.
    void ComputeBonusLines(pay::PayEngine &engine, const pay::ContractPayInRow &Row, std::int64_t,
                           bool, const pay::BonusPeriod &) override
    {
        rows.push_back(Row.id);
        pay::SetPayInLine(engine.state, Row.Code, 7, Row.RelationsPayIn_Id, Row.id, QString(), 0);
    }
};

TEST(PayState, ResetKeepsTheCallersInputs)
{
    pay::PayState state;
    // Each member is set away from the value the reset gives it, so each expectation on these
    // shows that the reset touched it.
    state.PayHaveFMYDiscount = state.PayHaveExtraPRC = state.PayChildrenChecked = false;
    state.PayHoursFactor = state.PayDaysFactor = 0.5;
    state.PayRelationId = state.PayMasterId = 9;
    state.PayTotalBaseAmnt = state.PayIkaDays = state.PayConstAmnt = 12;
    state.PayRelationStartDate = state.PaySuspendTo = QDate(2024, 1, 1);
    state.PayCoverPackCode = QStringLiteral("101");
    state.PayBatchMode = state.PayCountEarlier = true;
    state.PayDepartmentId = 4;
    state.PayColumn = 2;
    state.PayOutAmnt = 30;
    state.PayTotalAmnt = 40;
    state.PayCalcMonth = 5;

    state.ResetPayState();

    EXPECT_TRUE(state.PayHaveFMYDiscount && state.PayHaveExtraPRC && state.PayChildrenChecked);
    EXPECT_EQ(state.PayHoursFactor, 1.0);
    EXPECT_EQ(state.PayDaysFactor, 1.0);
    EXPECT_EQ(state.PayRelationId + state.PayMasterId, 0);
    EXPECT_EQ(state.PayTotalBaseAmnt + state.PayIkaDays + state.PayConstAmnt, 0);
    EXPECT_FALSE(state.PayRelationStartDate.isValid() || state.PaySuspendTo.isValid());
    EXPECT_TRUE(state.PayCoverPackCode.isEmpty());
    // The caller's inputs and the members the reset leaves alone.
    EXPECT_TRUE(state.PayBatchMode && state.PayCountEarlier);
    EXPECT_EQ(state.PayDepartmentId, 4);
    EXPECT_EQ(state.PayColumn, 2);
    EXPECT_EQ(state.PayOutAmnt, 30);
    EXPECT_EQ(state.PayTotalAmnt, 40);
    EXPECT_EQ(state.PayCalcMonth, 5);
}

// The day lines stand for the stored month only during the preparation: hours the clerk stores
// afterwards are read from the rows.
TEST(PayPreparation, DayHoursStoredAfterThePreparationAreRead)
{
    Prepared prepared;
    PayFixture &fixture = prepared.fixture;
    fixture.SetContract(QStringLiteral("PayWay"), 1);
    fixture.SetContract(QStringLiteral("ExistTimeTable"), -1);
    fixture.SetContract(QStringLiteral("GetDaysFromTimetable"), -1);
    enginetest::AddWeek(fixture.db(), fixture.contract, 1, enginetest::OfficeWeek(2, 10));
    ASSERT_TRUE(prepared.Run(kMarch, 3).ok());
    // PayWrittenMonth is empty once the preparation returns, so the hours computed below come from
    // the stored rows.
    EXPECT_FALSE(prepared.state.PayWrittenMonth.has_value());

    // March 1 goes from 2 to 5 hours after the preparation.
    fixture.db().Execute(QStringLiteral("UPDATE TeachersPayHours SET PayHours0 = 5 WHERE "
                                        "TeacherRelationId = ? AND PayDate = '2024-03-01'"),
                         {fixture.contract});
    const double amount =
        pay::ComputeMonthHours(fixture.db(), fixture.Context(kMarch, 3), prepared.state, true,
                               fixture.contract, false, 3, 2024, 3, false, true);
    // 21 working days of March at 2 hours and 10 an hour, one of them now at 5 hours.
    EXPECT_DOUBLE_EQ(amount, 20 * 20 + 50);
}

TEST(PayPreparation, CeilingsValidAtTheWorkingDate)
{
    struct Ceiling {
        QDate from, to;
        double monthly, daily, newMonthly = 0, newDaily = 0;
    };
    // The rules the cases pin down: a closed row holding the working date wins over an open one,
    // and with none holding it the newest row is used. Two open rows, or two closed ones holding
    // the date, are a duplicate, and no row at all fails. The new-regime values apply only to a
    // newly insured employee, and only when they are present.
    struct Case {
        const char *name;
        std::vector<Ceiling> rows;
        bool newlyInsured;
        PrepareStatus status;
        double monthly, daily;
    };
    const QDate y2020(2020, 1, 1), y2023(2023, 1, 1), y2024(2024, 1, 1), end2024(2024, 12, 31);
    // clang-format off
    const Case cases[] = {
        {"one closed row holds the date", {{y2024, end2024, 7000, 280}}, false, PrepareStatus::Prepared, 7000, 280},
        {"one open row", {{y2020, {}, 6500, 260}}, false, PrepareStatus::Prepared, 6500, 260},
        {"a closed row that holds the date before an open one",
         {{y2024, end2024, 7000, 280}, {y2020, {}, 6500, 260}}, false, PrepareStatus::Prepared, 7000, 280},
        {"none valid: the newest row",
         {{y2020, QDate(2020, 12, 31), 5000, 200}, {QDate(2025, 1, 1), {}, 8000, 320}}, false, PrepareStatus::Prepared, 8000, 320},
        {"two open rows", {{y2020, {}, 6500, 260}, {y2023, {}, 7000, 280}}, false, PrepareStatus::DuplicateCeilings, 0, 0},
        {"two closed rows hold the date",
         {{y2024, end2024, 6500, 260}, {y2023, end2024, 7000, 280}}, false, PrepareStatus::DuplicateCeilings, 0, 0},
        {"no row at all", {}, false, PrepareStatus::NoCeilings, 0, 0},
        {"newly insured", {{y2020, {}, 6500, 260, 7500, 300}}, true, PrepareStatus::Prepared, 7500, 300},
        {"newly insured without ceilings of the new regime", {{y2020, {}, 6500, 260}}, true, PrepareStatus::Prepared, 6500, 260},
        {"new-regime ceilings of an older insured", {{y2020, {}, 6500, 260, 7500, 300}}, false, PrepareStatus::Prepared, 6500, 260},
    };
    // clang-format on
    for (const Case &c : cases) {
        // Salary but no default ceilings, so each case's rows are the only ones.
        Prepared pay(true, false);
        for (const Ceiling &row : c.rows)
            pay.fixture.AddCeilings(row.from, row.to, row.monthly, row.daily, row.newMonthly,
                                    row.newDaily);
        // IsNewInsurance picks between the two sets of ceilings.
        pay.fixture.SetEmployee(QStringLiteral("IsNewInsurance"), db::YesNo(c.newlyInsured));
        pay.state.PayBatchMode = true; // the ceiling notice shows all the same

        const pay::PrepareResult result = pay.Run(kMarch, 3);

        EXPECT_EQ(result.status, c.status) << c.name;
        // On failure both ceilings stay 0.
        EXPECT_EQ(pay.state.PayMaxAmntIKA, c.monthly) << c.name;
        EXPECT_EQ(pay.state.PayMaxDailyAmntIKA, c.daily) << c.name;
        const bool duplicate = c.status == PrepareStatus::DuplicateCeilings;
        // Only the duplicate case leaves a notice, even in batch mode, and it names the count of
        // 2.
        ASSERT_EQ(pay.notices.entries.size(), duplicate ? 1u : 0u) << c.name;
        if (duplicate) {
            EXPECT_EQ(pay.notices.entries[0].text, QStringLiteral("Βρέθηκαν 2 Συμβάσεις."));
        }
        // A success lays out the one S01 row, so PayInLastRow is 0; a failure leaves -1.
        EXPECT_EQ(pay.state.PayInLastRow, result.ok() ? 0 : -1) << c.name;
    }
}

// For term 14 the count moves with the working date: 233 at December 20 and 237.5 at December 31.
// A contract starting after the working date gets 0, a contract ended on the working date gets the
// same 233 as an open one, and term 13 gets none.
TEST(PayPreparation, CalendarDaysOfTheChristmasBonus)
{
    struct Case {
        QDate start, end, workDate;
        int term;
        double days;
    };
    const Case cases[] = {
        {QDate(2024, 3, 1), {}, QDate(2024, 12, 20), 14, 233},
        {QDate(2024, 3, 1), {}, QDate(2024, 12, 31), 14, 237.5}, // 244 days
        {QDate(2024, 9, 10), {}, QDate(2024, 12, 20), 14, 101},
        {QDate(2020, 1, 1), QDate(2024, 11, 30), QDate(2024, 12, 20), 41, 213},
        {QDate(2020, 1, 1), QDate(2024, 12, 20), QDate(2024, 12, 20), 14, 233},
        {QDate(2024, 12, 22), {}, QDate(2024, 12, 20), 14, 0},
        {QDate(2024, 3, 1), {}, QDate(2024, 4, 20), 13, 0}, // no calendar days for Easter
    };
    for (const Case &c : cases) {
        Prepared pay;
        pay.fixture.SetContract(QStringLiteral("StartDate"), db::Value(c.start));
        // A null end date keeps the contract open.
        pay.fixture.SetContract(QStringLiteral("EndDate"),
                                c.end.isValid() ? db::Value(c.end) : db::Value());
        EXPECT_TRUE(pay.Run(c.workDate, c.term).ok());
        EXPECT_DOUBLE_EQ(pay.state.PayCalendarDays, c.days)
            << qPrintable(c.start.toString(Qt::ISODate)) << " "
            << qPrintable(c.workDate.toString(Qt::ISODate));
    }
}

TEST(PayPreparation, SuspensionIsClippedToTheMonth)
{
    struct Case {
        QDate from, to;
        int term;
        QDate expectedFrom, expectedTo;
    };
    // The suspension is clipped to March 2024, the month of the working date. A bound outside the
    // month moves to its first or last day, a bound inside stays, and an open end stays invalid. A
    // term other than 38 leaves both dates invalid.
    const QDate march1(2024, 3, 1), march31(2024, 3, 31);
    const Case cases[] = {
        {QDate(2024, 1, 15), QDate(2024, 6, 30), 38, march1, march31},
        {QDate(2023, 12, 15), QDate(2024, 3, 10), 38, march1, QDate(2024, 3, 10)},
        {QDate(2024, 3, 10), QDate(2024, 3, 20), 38, QDate(2024, 3, 10), QDate(2024, 3, 20)},
        {QDate(2024, 3, 5), {}, 38, QDate(2024, 3, 5), {}},
        {QDate(2024, 1, 15), QDate(2024, 6, 30), 3, {}, {}}, // only the suspension term
    };
    for (const Case &c : cases) {
        Prepared pay;
        pay.fixture.SetContract(QStringLiteral("SuspendDateFrom"), db::Value(c.from));
        pay.fixture.SetContract(QStringLiteral("SuspendDateTo"),
                                c.to.isValid() ? db::Value(c.to) : db::Value());
        EXPECT_TRUE(pay.Run(QDate(2024, 3, 20), c.term).ok());
        EXPECT_EQ(pay.state.PaySuspendFrom, c.expectedFrom);
        EXPECT_EQ(pay.state.PaySuspendTo, c.expectedTo);
    }
}

TEST(PayPreparation, ABonusTermHasOneLinePerCode)
{
    // No default salary, so the items below are the contract's only ones.
    Prepared pay(false);
    PayFixture &f = pay.fixture;
    // Expired and ended before 2024, so its item of 900 is not handed to the bonus routines.
    Rule closedSalary = Salary();
    closedSalary.validTo = QDate(2023, 12, 31);
    closedSalary.expired = true;
    f.AddRuleWithItem(closedSalary, {900});
    Rule openSalary = Salary();
    openSalary.validFrom = QDate(2024, 1, 1);
    const std::int64_t openRule = f.AddRule(openSalary);
    const std::int64_t openItem = f.AddItem(openRule, {1000});
    const std::int64_t s02Rule = f.AddRule(Salary("S02", 2));
    const std::int64_t s02Item = f.AddItem(s02Rule, {0, true}); // inactive items count here
    // A second S02 item under another rule: the term keeps one line per code, and only the first
    // S02 item, the inactive one, reaches the routines.
    f.AddItem(f.AddRule(Salary("S02", 2)), {50});

    RecordingBonus bonus;
    ASSERT_TRUE(pay.Run(QDate(2024, 12, 20), 14, &bonus).ok());
    EXPECT_EQ(bonus.rows, (std::vector<std::int64_t>{openItem, s02Item}));
    EXPECT_EQ(pay.GridCodes(), (QStringList{"S01", "S02"}));
    // Two lines of 7 from ComputeBonusLines.
    EXPECT_EQ(pay.state.PayTotalBaseAmnt, 14);
    // BonusFraction runs once for the whole preparation.
    EXPECT_EQ(bonus.fractions, 1);
    EXPECT_EQ(pay.state.PayRealDays, 10); // the bonus period's days replace the department's

    // Without bonus routines the lines are there, each of 0.
    Prepared plain(false);
    plain.fixture.AddRuleWithItem(Salary(), {1000});
    plain.fixture.AddRuleWithItem(Salary("S02", 2), {50});
    ASSERT_TRUE(plain.Run(QDate(2024, 12, 20), 17).ok());
    EXPECT_EQ(plain.GridCodes(), (QStringList{"S01", "S02"}));
    EXPECT_EQ(plain.state.PayTotalBaseAmnt, 0);
}

TEST(PayPreparation, ALeaveAllowanceCountedAfterAnEarlierOneStartsTheMonthAfterIt)
{
    Prepared pay;
    // An earlier leave allowance stored for July 2023 under term 15.
    pay.fixture.db().Execute(
        QStringLiteral("INSERT INTO TeachersPay (PayTeacherRelationId, PaySchools_ID, PayTermId, "
                       "PayMonth, PayYear) VALUES (?, 0, 15, 7, 2023)"),
        {db::Value(static_cast<long long>(pay.fixture.contract))});
    // PayEarlierYear and PayEarlierMonth point at that pay, so the new period starts the month
    // after it: August 2023, which is also the relation start date the state keeps.
    pay.state.PayCountEarlier = true;
    pay.state.PayEarlierFound = true;
    pay.state.PayEarlierYear = 2023;
    pay.state.PayEarlierMonth = 7;

    RecordingBonus bonus;
    ASSERT_TRUE(pay.Run(QDate(2024, 6, 30), 15, &bonus).ok());
    EXPECT_EQ(bonus.summedPeriod.FromMonth, 8);
    EXPECT_EQ(bonus.summedPeriod.FromYear, 2023);
    EXPECT_EQ(pay.state.PayRelationStartDate, QDate(2023, 8, 1));

    // Not counting it: the whole period.
    Prepared whole;
    // Without counting earlier pay, the period from the bonus routines is summed unchanged, from
    // month 7.
    whole.state.PayCountEarlier = false;
    RecordingBonus all;
    ASSERT_TRUE(whole.Run(QDate(2024, 6, 30), 15, &all).ok());
    EXPECT_EQ(all.summedPeriod.FromMonth, 7);
}

TEST(PayPreparation, AMonthlyPayTakesTheItemsValidForItsTerm)
{
    Prepared pay;
    PayFixture &f = pay.fixture;
    // A department row of 20 and 10 hours and of 25 and 20 days gives a hours factor of 10/20 =
    // 0.5 and a days factor of 20/25 = 0.8, as the checks below show.
    f.SetDepartment(20, 10, 25, 20);
    f.AddRuleWithItem(WithParser("S03", 3, "S01*0,1"));
    f.AddRuleWithItem(Salary("S02", 2), {80, true}); // inactive: left out of a month
    // Linked only to term 4, so the March pay of term 3 leaves it out.
    Rule april = Salary("S04", 4);
    april.terms = {4};
    f.AddRuleWithItem(april, {30});

    const pay::PrepareResult result = pay.Run(kMarch, 3);

    ASSERT_TRUE(result.ok());
    const pay::PayState &s = pay.state;
    EXPECT_EQ(pay.GridCodes(), (QStringList{"S01", "S03"}));
    EXPECT_EQ(s.PayInGridLines[0].Description, QStringLiteral("Βασικός Μισθός"));
    EXPECT_DOUBLE_EQ(s.PayInGridLines[0].Amount, 400); // 1000 × 10/20 × 20/25
    EXPECT_DOUBLE_EQ(s.PayInGridLines[1].Amount, 40);  // S01 of the pay × 0,1
    EXPECT_DOUBLE_EQ(s.PayTotalBaseAmnt, 440);
    EXPECT_EQ(s.PayInLastRow, 1);
    // The line table ends with a count of 0; the amounts are read from the grid.
    EXPECT_EQ(s.PayInLineCount, 0);
    EXPECT_DOUBLE_EQ(s.PayHoursFactor, 0.5);
    EXPECT_DOUBLE_EQ(s.PayDaysFactor, 0.8);
    EXPECT_DOUBLE_EQ(s.PayWeeklyHours, 10);
    EXPECT_DOUBLE_EQ(s.PayIkaDays, 20);
    EXPECT_EQ(s.PayCalcMonth, 3);
    EXPECT_EQ(s.PayCalcYear, 2024);
    // The remaining members come from the fixture's contract, employee and department rows.
    EXPECT_EQ(s.PayMasterId, f.master);
    EXPECT_EQ(s.PayContractTypeId, f.type);
    EXPECT_EQ(s.PayRelationType, 2);
    EXPECT_EQ(s.PayChildren, 2);
    EXPECT_EQ(s.PayDateOfBirth, QDate(1980, 4, 12));
    EXPECT_EQ(s.PayRelationStartDate, QDate(2020, 9, 1));
    EXPECT_DOUBLE_EQ(s.PayAverageAmnt, 12.5);
    EXPECT_DOUBLE_EQ(s.PayClientSupportAmnt, 15);
    EXPECT_EQ(s.PayLeaveDates.size(), 1u);
}

TEST(PayPreparation, FailuresAreReportedAndLeaveNoLines)
{
    struct Case {
        const char *name;
        std::function<void(Prepared &)> setUp;
        PrepareStatus status;
        const char *message;
    };
    const Case cases[] = {
        {"every item inactive",
         [](Prepared &p) {
             p.fixture.db().Execute(
                 QStringLiteral("UPDATE TeachersRelationsPayIn SET Inactive = -1"));
         },
         PrepareStatus::NoPayIns, ""},
        {"the contract is gone", [](Prepared &p) { p.fixture.contract = 999; },
         PrepareStatus::NoContract, "Δεν βρέθηκε η Σύμβαση του Εργαζομένου."},
        {"formulas that refer to each other",
         [](Prepared &p) {
             // Each formula names the other's code, and the message traces the loop.
             p.fixture.AddRuleWithItem(WithParser("S02", 2, "S03*2"));
             p.fixture.AddRuleWithItem(WithParser("S03", 3, "S02/2"));
         },
         PrepareStatus::FormulaFailed, "S02 -> S03 -> S02"},
        {"a stored formula longer than the language allows",
         [](Prepared &p) {
             // A valid formula padded with a hundred zeros, past the length the formula language
             // accepts; the message names the code.
             const QString tooLong = QStringLiteral("S01*1") + QString(100, QLatin1Char('0'));
             p.fixture.AddRuleWithItem(RuleFor("S02", 2, 0, tooLong.toUtf8().constData()));
         },
         PrepareStatus::FormulaFailed, "'S02'"},
        {"more lines than the pay window holds",
         [](Prepared &p) {
             // 21 more items on top of the default S01 overflow the grid, and the message carries
             // the number 21.
             for (int i = 0; i < 21; ++i)
                 p.fixture.AddRuleWithItem(Salary("S02", 2), {10});
         },
         PrepareStatus::TooManyPayIns, "21"},
    };
    // Every failure must reset PayInLastRow from the 5 that an earlier pay left.
    for (const Case &c : cases) {
        Prepared pay;
        c.setUp(pay);
        pay.state.PayInLastRow = 5; // from an earlier pay
        // The contract is passed as it stands after set-up, so the missing contract 999 is the one
        // read.
        const pay::PrepareResult result = pay.Run(kMarch, 3, nullptr, pay.fixture.contract);
        EXPECT_EQ(result.status, c.status) << c.name;
        EXPECT_TRUE(result.message.contains(QString::fromUtf8(c.message)))
            << c.name << ": " << qPrintable(result.message);
        EXPECT_EQ(pay.state.PayInLastRow, -1) << c.name;
    }
}

TEST(PayPreparation, DepartmentHoursAndDays)
{
    struct Case {
        const char *name;
        int term;
        std::int64_t department;
        double hoursFactor, daysFactor, realHours, realDays;
    };
    const Case cases[] = {
        {"the department row", 3, 0, 0.5, 0.8, 10, 20},
        {"no row for the department", 3, 5, 1, 1, 0, 0},
        {"retroactive contributions read no row", 32, 0, 1, 1, 0, 0},
    };
    for (const Case &c : cases) {
        Prepared pay;
        // An item linked to term 32, so the retroactive case has an item for its term.
        Rule retroactive = Salary("S02", 2);
        retroactive.terms = {32};
        pay.fixture.AddRuleWithItem(retroactive, {10});
        pay.fixture.SetDepartment(20, 10, 25, 20);
        // Department 0 is the one SetDepartment fills. Department 5 has no row, which leaves both
        // factors at 1 and the real hours and days at 0.
        pay.state.PayDepartmentId = c.department;
        ASSERT_TRUE(pay.Run(kMarch, c.term).ok()) << c.name;
        EXPECT_DOUBLE_EQ(pay.state.PayHoursFactor, c.hoursFactor) << c.name;
        EXPECT_DOUBLE_EQ(pay.state.PayDaysFactor, c.daysFactor) << c.name;
        EXPECT_DOUBLE_EQ(pay.state.PayRealHours, c.realHours) << c.name;
        EXPECT_DOUBLE_EQ(pay.state.PayRealDays, c.realDays) << c.name;
    }
}

// SumEarlierPayIns adds to the sum it is given the stored amounts of one code, for one contract
// and department, over a month range and a list of terms. It counts only items linked to the
// engine's term, 14 here.
TEST(PayPreparation, EarlierAmountsOfACodeOverABonusPeriod)
{
    PayFixture f;
    Rule salary = Salary();
    salary.terms = {1, 2, 3, 14};
    const std::int64_t counted = f.AddRule(salary);
    const std::int64_t notForChristmas = f.AddRule(Salary()); // not linked to term 14
    const std::int64_t other = f.AddRule(Salary("S02", 2));
    // Stores one pay header for the contract and one earnings amount of a rule under it, linked
    // through the header's new id.
    auto storePay = [&](int term, int month, int year, std::int64_t department, std::int64_t rule,
                        double amount) {
        f.db().Execute(QStringLiteral("INSERT INTO TeachersPay (PayTeacherRelationId, "
                                      "PaySchools_ID, PayTermId, PayMonth, PayYear) "
                                      "VALUES (?, ?, ?, ?, ?)"),
                       {db::Value(static_cast<long long>(f.contract)),
                        db::Value(static_cast<long long>(department)), term, month, year});
        const auto pay = f.db().LastInsertId();
        f.db().Execute(QStringLiteral("INSERT INTO TeachersPayIn (TeachersPay_PayID, "
                                      "RelationsPayIn_ID, PayInAmnt) VALUES (?, ?, ?)"),
                       {db::Value(static_cast<long long>(pay)),
                        db::Value(static_cast<long long>(rule)), amount});
    };
    storePay(5, 5, 2024, 0, counted, 1000.10);   // counted
    storePay(12, 12, 2024, 0, counted, 1000.20); // counted: the period's last month
    storePay(4, 4, 2024, 0, counted, 1);         // before the period
    storePay(13, 5, 2024, 0, counted, 2);        // a term not counted
    storePay(6, 6, 2024, 3, counted, 4);         // another department
    storePay(6, 6, 2024, 0, notForChristmas, 8); // an item that does not count for term 14
    storePay(6, 6, 2024, 0, other, 16);          // another code

    pay::PayState state;
    pay::PayEngine engine(f.db(), f.Context(QDate(2024, 12, 20), 14), state);
    // The sum starts at 0.5 to show that the amounts are added, not assigned: 0.5 + 1000.10 +
    // 1000.20 = 2000.80, with every other row left out.
    double sum = 0.5;
    // Months 5 to 12 of 2024, terms 1 to 12, department 0, code S01.
    pay::SumEarlierPayIns(engine, 5, 12, 2024, 2024, QStringLiteral("1,2,3,4,5,6,7,8,9,10,11,12"),
                          f.contract, 0, QStringLiteral("S01"), sum);
    EXPECT_DOUBLE_EQ(sum, 2000.80);
}

} // namespace
