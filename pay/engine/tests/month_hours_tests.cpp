/*
 * Tests for the month-hours engine over a fresh data folder, whose work tables SetUp creates.
 * ComputeMonthHours either sums a month's stored TeachersPayHours rows or generates days from the
 * contract's timetable: the working month is stored, other months go into the connection's temp
 * work table. When it does neither, it falls back to weekly hours times the average amount. The
 * tests check the returned amount, the PayWeeklyHours and PayIkaDays left in the state, and the
 * rows written. Some tests call twice on one state to see what carries over, such as
 * PayWrittenMonth. ReadObligationHours factors and FindTeacherPayInId lookups are covered at the
 * end.
 */
#include "engine_fixture.h"
#include "pay/engine/day_hours_store.h"
#include "pay/engine/month_hours.h"
#include "schema/tables/catalogue.h"

#include <gtest/gtest.h>

using namespace enginetest;

namespace {

// Counts one contract's stored day rows.
const QString kStoredCount =
    QStringLiteral("SELECT count(*) FROM TeachersPayHours WHERE TeacherRelationId = ?");
// Counts one contract's rows in the temp work table. A temp table belongs to its connection, which
// TwoConnectionsKeepTheirOwnWorkRows relies on.
const QString kWorkCount =
    QStringLiteral("SELECT count(*) FROM temp.wTeachersPayHours WHERE TeacherRelationId = ?");

class MonthHoursTest : public ::testing::Test {
protected:
    // Created before each test because generated days of other months are written to these work
    // tables.
    void SetUp() override { schema::CreateWorkTables(db()); }
    db::Database &db() { return folder.db(); }

    std::int64_t NewContract(const QDate &start = QDate(2020, 1, 1), const QDate &end = {})
    {
        return AddContract(db(), company, type, start, end);
    }

    // Weekly hours 7 at an average of 12.5 make the fallback amount 87.5. A call that sums days
    // overwrites PayWeeklyHours with the month's hours, so tests reset it or compare against it.
    pay::PayState HourlyState(const QDate &start = QDate(2020, 1, 1), const QDate &end = {})
    {
        pay::PayState state;
        state.PayExistTimetable = true;
        state.PayWeeklyHours = 7;
        state.PayAverageAmnt = 12.5;
        state.PayRelationStartDate = start;
        state.PayRelationEndDate = end;
        return state;
    }

    fixtures::DataFolder folder;
    // Initialised in declaration order, so folder must stay declared above these two members.
    std::int64_t company = AddCompany(folder.db());
    std::int64_t type = AddContractType(folder.db(), QStringLiteral("Ωρομίσθιοι"));
};

TEST_F(MonthHoursTest, StoredDaysAreSummedByTheirPaidSlots)
{
    struct Case {
        const char *name;
        std::vector<std::pair<QDate, Slot>> days;
        double amount, hours, days_;
    };
    // 4 March 2024, a Monday.
    const QDate d(2024, 3, 4);
    // Traced cases. Two and three hours at 10 give 50 over 5 hours and 2 days. Work types 3 and 4
    // add nothing, so only the 1 hour at 10 counts. Hours with no amount add nothing. A slot with
    // no hours counts as a fixed 35.5 and one day with 0 hours. The April row is left out. 1000
    // hours at 20000 would be 20,000,000 and is capped at 9999999.
    const Case cases[] = {
        {"hours times amount", {{d, {2, 10}}, {d.addDays(1), {3, 10}}}, 50, 5, 2},
        {"unpaid work types add nothing",
         {{d, {2, 10, 4}}, {d.addDays(1), {3, 10, 3}}, {d.addDays(2), {1, 10}}},
         10,
         1,
         1},
        {"a slot without an amount adds nothing", {{d, {4, 0}}, {d.addDays(1), {1, 10}}}, 10, 1, 1},
        {"a slot without hours is a fixed amount", {{d, {0, 35.5}}}, 35.5, 0, 1},
        {"a day of another month is not counted",
         {{d, {2, 10}}, {QDate(2024, 4, 1), {2, 10}}},
         20,
         2,
         1},
        {"the amount stops at 9999999", {{d, {1000, 20000}}}, 9999999, 1000, 1},
    };
    for (const Case &c : cases) {
        // A new contract for each case keeps the cases' rows apart.
        const std::int64_t contract = NewContract();
        for (const auto &[day, slot] : c.days) {
            // Stored under the month of the row, as the store writes it.
            AddDayHours(db(), contract, day, slot);
        }
        // Every row is forced to month 3, including the 1 April one. Leaving that day out must
        // therefore come from its date, not from the stored month.
        db().Execute(QStringLiteral("UPDATE TeachersPayHours SET PayMonth = 3 WHERE "
                                    "TeacherRelationId = ?"),
                     {contract});
        pay::PayState state = HourlyState();
        const double amount = pay::ComputeMonthHours(db(), Context(QDate(2024, 3, 31)), state, true,
                                                     contract, false, 3, 2024, 3, false, true);
        EXPECT_DOUBLE_EQ(amount, c.amount) << c.name;
        EXPECT_DOUBLE_EQ(state.PayWeeklyHours, c.hours) << c.name;
        EXPECT_DOUBLE_EQ(state.PayIkaDays, c.days_) << c.name;
    }
}

TEST_F(MonthHoursTest, InsuranceDaysStopAt25)
{
    const std::int64_t contract = NewContract();
    // Thirty days of 1 hour at 10 give 300, while insurance days stop at 25.
    for (int day = 1; day <= 30; ++day)
        AddDayHours(db(), contract, QDate(2024, 4, day), Slot{1, 10});
    pay::PayState state = HourlyState();
    const double amount = pay::ComputeMonthHours(db(), Context(QDate(2024, 4, 30)), state, true,
                                                 contract, false, 4, 2024, 4, false, true);
    EXPECT_DOUBLE_EQ(amount, 300);
    EXPECT_DOUBLE_EQ(state.PayIkaDays, 25);
}

// A contract whose month has no stored days: generated from its timetable.
TEST_F(MonthHoursTest, MonthsWithoutStoredDays)
{
    struct Case {
        const char *name;
        bool useWorkDate;
        QDate workDate;
        int month, year;
        QDate start, end;
        bool twoWeeks;
        double amount, hours, days;
        int storedRows, workRows;
    };
    const QDate workDate(2024, 3, 10); // a Sunday
    // Working-month cases store one row per day from the contract start or the 1st up to the
    // working date: 10 rows for 1 to 10 March. Other months write every day in range to the work
    // table only: February has 29 rows and 21 weekdays, so 21 × 20 = 420. With the contract ending
    // 9 February, 7 weekdays in 9 rows give 140. Starting 6 March gives 6 to 8 March, so 60 and 5
    // rows. In May, 10 days at 3 hours plus 13 at 2 hours give 56 hours and 560. A contract
    // starting after February leaves hours 7 and days -1 untouched.
    const Case cases[] = {
        // 1 and 4 to 8 March: six weekdays of 2 hours at 10.
        {"working month up to the working date",
         true,
         workDate,
         0,
         0,
         QDate(2020, 1, 1),
         {},
         false,
         120,
         12,
         6,
         10,
         0},
        {"working month from a later contract start",
         true,
         workDate,
         0,
         0,
         QDate(2024, 3, 6),
         {},
         false,
         60,
         6,
         3,
         5,
         0},
        {"another month, whole",
         false,
         workDate,
         2,
         2024,
         QDate(2020, 1, 1),
         {},
         false,
         420,
         42,
         21,
         0,
         29},
        {"another month, up to the contract end", false, workDate, 2, 2024, QDate(2020, 1, 1),
         QDate(2024, 2, 9), false, 140, 14, 7, 0, 9},
        // May 2024 starts on a Wednesday: the weeks from Monday 6 and Monday 20 are week 2
        // (3 hours a day), the rest week 1 (2 hours).
        {"two-week timetable",
         false,
         workDate,
         5,
         2024,
         QDate(2020, 1, 1),
         {},
         true,
         560,
         56,
         23,
         0,
         31},
        {"another month, contract starting after it",
         false,
         workDate,
         2,
         2024,
         QDate(2024, 3, 1),
         {},
         false,
         0,
         7,
         -1,
         0,
         0},
        {"working month, contract starting after the working date",
         true,
         workDate,
         0,
         0,
         QDate(2024, 3, 20),
         {},
         false,
         0,
         0,
         0,
         0,
         0},
        {"working month, contract ended before it", true, workDate, 0, 0, QDate(2020, 1, 1),
         QDate(2024, 2, 28), false, 0, 0, 0, 0, 0},
    };
    for (const Case &c : cases) {
        const std::int64_t contract = NewContract(c.start, c.end);
        AddWeek(db(), contract, 1, OfficeWeek(2, 10));
        AddWeek(db(), contract, 2, OfficeWeek(3, 10));
        pay::PayState state = HourlyState(c.start, c.end);
        state.PayIkaDays = -1; // to see whether it is set
        const double amount =
            pay::ComputeMonthHours(db(), Context(c.workDate, 3), state, c.useWorkDate, contract,
                                   c.twoWeeks, c.month, c.year, 3, false, true);
        EXPECT_DOUBLE_EQ(amount, c.amount) << c.name;
        EXPECT_DOUBLE_EQ(state.PayWeeklyHours, c.hours) << c.name;
        EXPECT_DOUBLE_EQ(state.PayIkaDays, c.days) << c.name;
        EXPECT_EQ(CountRows(db(), kStoredCount, {contract}), c.storedRows) << c.name;
        EXPECT_EQ(CountRows(db(), kWorkCount, {contract}), c.workRows) << c.name;
    }
}

TEST_F(MonthHoursTest, WithoutTimetableOrLeaveToGenerateTheMonthIsWeeklyHoursTimesRate)
{
    struct Case {
        const char *name;
        bool existTimetable, buildDayLines, batch, useWorkDate;
        double days;
    };
    // Without a timetable PayIkaDays stays -1. The other two cases skip generation but still set
    // it to 0. None of them stores rows.
    const Case cases[] = {
        {"no timetable", false, true, false, false, -1},
        {"working month not to be generated", true, false, false, true, 0},
        {"another month in a batch", true, false, true, false, 0},
    };
    for (const Case &c : cases) {
        const std::int64_t contract = NewContract();
        AddWeek(db(), contract, 1, OfficeWeek());
        pay::PayState state = HourlyState();
        state.PayExistTimetable = c.existTimetable;
        state.PayBatchMode = c.batch;
        state.PayIkaDays = -1;
        const double amount =
            pay::ComputeMonthHours(db(), Context(QDate(2024, 3, 31)), state, c.useWorkDate,
                                   contract, false, 2, 2024, 3, false, c.buildDayLines);
        EXPECT_DOUBLE_EQ(amount, 87.5) << c.name; // 7 hours at 12.50
        EXPECT_DOUBLE_EQ(state.PayIkaDays, c.days) << c.name;
        EXPECT_EQ(CountRows(db(), kStoredCount, {contract}), 0) << c.name;
    }
}

// Whether a month is generated is the call's own choice: nothing of it stays for the next call.
TEST_F(MonthHoursTest, AnotherMonthOutsideABatchIsGeneratedAndNothingStays)
{
    // February is generated here (420) although buildDayLines is false, because it is another
    // month outside a batch.
    const std::int64_t contract = NewContract();
    AddWeek(db(), contract, 1, OfficeWeek());
    pay::PayState state = HourlyState();
    EXPECT_DOUBLE_EQ(pay::ComputeMonthHours(db(), Context(QDate(2024, 3, 31)), state, false,
                                            contract, false, 2, 2024, 3, false, false),
                     420);
    // The first call left February's 42 hours in PayWeeklyHours, so it is reset before checking
    // the fallback of 7 × 12.5.
    state.PayWeeklyHours = 7;
    EXPECT_DOUBLE_EQ(pay::ComputeMonthHours(db(), Context(QDate(2024, 3, 31)), state, true,
                                            contract, false, 2, 2024, 3, false, false),
                     87.5);
    EXPECT_EQ(CountRows(db(), kStoredCount, {contract}), 0);
}

TEST_F(MonthHoursTest, AnotherMonthIsReadBackUnderTheTermItWasAskedFor)
{
    const std::int64_t contract = NewContract();
    AddWeek(db(), contract, 1, OfficeWeek());
    pay::PayState state = HourlyState();
    // The working context is on term 3, the month is valued for term 22.
    const double amount = pay::ComputeMonthHours(db(), Context(QDate(2024, 3, 31), 3), state, false,
                                                 contract, false, 2, 2024, 22, false, true);
    EXPECT_DOUBLE_EQ(amount, 420);
    // All 29 February rows carry the asked term 22, not the context's term 3.
    EXPECT_EQ(CountRows(db(), QStringLiteral("SELECT count(*) FROM temp.wTeachersPayHours WHERE "
                                             "PayTermId = 22")),
              29);
}

TEST_F(MonthHoursTest, RegenerationReplacesTheUsersDaysAndCountsDaysByHours)
{
    const std::int64_t contract = NewContract();
    // Monday: 2 hours without an hourly amount; Tuesday to Friday 2 hours at 10.
    std::array<Slot, 7> week = OfficeWeek(2, 10);
    week[0].amount = 0;
    AddWeek(db(), contract, 1, week);
    // A user row for 5 March of 8 hours at 50 is replaced by the regeneration. The February row is
    // outside the month and stays, so exactly one changed-by-user row remains.
    AddDayHours(db(), contract, QDate(2024, 3, 5), Slot{8, 50}, 3, true);
    AddDayHours(db(), contract, QDate(2024, 2, 5), Slot{8, 50}, 2, true); // another month stays

    pay::PayState state = HourlyState();
    // Days counted: 1 March and 5 to 8 March give 5 × 20 = 100, and the unpaid Monday still counts
    // as a day, making 6. Ten rows are stored for 1 to 10 March.
    const double amount = pay::ComputeMonthHours(db(), Context(QDate(2024, 3, 10), 3), state, true,
                                                 contract, false, 3, 2024, 3, true, true);
    // 1 March (Friday) and 5 to 8 March at 20, Monday 4 March with hours only.
    EXPECT_DOUBLE_EQ(amount, 100);
    EXPECT_DOUBLE_EQ(state.PayIkaDays, 6);
    EXPECT_DOUBLE_EQ(state.PayWeeklyHours, 7); // left as it was
    EXPECT_EQ(
        CountRows(db(), kStoredCount + QStringLiteral(" AND PayChangeByUser <> 0"), {contract}), 1);
    EXPECT_EQ(CountRows(db(), kStoredCount + QStringLiteral(" AND PayMonth = 3"), {contract}), 10);
}

// A month regenerated again keeps its rows when they already are what the timetable writes;
// any difference writes the month anew.
TEST_F(MonthHoursTest, RegeneratingAnUnchangedMonthKeepsItsRows)
{
    struct Case {
        const char *name;
        const char *change; // run between the two regenerations, ?1 the contract
        bool kept;
    };
    const Case cases[] = {
        {"nothing changed", "SELECT ?1", true},
        {"the timetable changed",
         "UPDATE TeachersWorkingHours SET WorkingHours0 = 3 WHERE TeacherRelationId = ?1", false},
        {"a day changed by the user",
         "UPDATE TeachersPayHours SET PayChangeByUser = -1 WHERE TeacherRelationId = ?1 AND "
         "PayDate = '2024-03-05'",
         false},
        {"a day's hours changed",
         "UPDATE TeachersPayHours SET PayHours0 = 5 WHERE TeacherRelationId = ?1 AND "
         "PayDate = '2024-03-05'",
         false},
        {"a day missing",
         "DELETE FROM TeachersPayHours WHERE TeacherRelationId = ?1 AND PayDate = '2024-03-05'",
         false},
        {"a day kept under another month",
         "INSERT INTO TeachersPayHours (TeacherRelationId, PayDate, PayMonth, PayYear) VALUES "
         "(?1, '2024-03-06 08:00', 2, 2024)",
         false},
    };
    // The ordered list of row ids tells whether the rows were kept or written anew.
    const QString ids = QStringLiteral(
        "SELECT group_concat(PayHoursId) FROM (SELECT PayHoursId FROM TeachersPayHours WHERE "
        "TeacherRelationId = ? AND PayMonth = 3 ORDER BY PayDate)");
    const pay::EngineContext context = Context(QDate(2024, 3, 10), 3);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::int64_t contract = NewContract();
        AddWeek(db(), contract, 1, OfficeWeek(2, 10));
        pay::PayState first = HourlyState();
        const double firstAmount = pay::ComputeMonthHours(db(), context, first, true, contract,
                                                          false, 3, 2024, 3, true, true);
        const QString firstIds = db().Scalar(ids, {contract}).toString();
        // "SELECT ?1" binds the contract but changes nothing, so it serves as the no-change case.
        db().Execute(QString::fromUtf8(c.change), {contract});

        pay::PayState again = HourlyState();
        const double amount = pay::ComputeMonthHours(db(), context, again, true, contract, false, 3,
                                                     2024, 3, true, true);
        EXPECT_EQ(db().Scalar(ids, {contract}).toString() == firstIds, c.kept);
        EXPECT_EQ(CountRows(db(), kStoredCount + QStringLiteral(" AND PayMonth = 3"), {contract}),
                  10);
        // PayLastDayLine is the same whether the rows were kept or rewritten. Lines, amount and
        // days are compared only when they were kept.
        EXPECT_EQ(again.PayLastDayLine, first.PayLastDayLine);
        if (c.kept) {
            EXPECT_DOUBLE_EQ(amount, firstAmount);
            EXPECT_DOUBLE_EQ(again.PayIkaDays, first.PayIkaDays);
            EXPECT_EQ(again.PayDayLines, first.PayDayLines);
        }
    }
}

// The working month just regenerated is read from its lines, and sums as its rows do.
TEST_F(MonthHoursTest, AMonthJustRegeneratedIsReadAsItsRows)
{
    struct Case {
        const char *name;
        std::array<Slot, 7> week;
        bool regeneratedTwice; // the second time the rows are found unchanged
    };
    std::array<Slot, 7> mixed = OfficeWeek(2, 10);
    // Monday to Wednesday and Saturday cover hours without an amount, an unpaid work type, a fixed
    // amount and a weekend slot.
    mixed[0] = Slot{3, 0};     // hours without an amount
    mixed[1] = Slot{2, 10, 4}; // an unpaid work type
    mixed[2] = Slot{0, 35.5};  // a fixed amount
    mixed[5] = Slot{1, 12.25}; // Saturday
    const Case cases[] = {
        {"a new month", OfficeWeek(2, 10), false},
        {"an unchanged month", OfficeWeek(2, 10), true},
        {"mixed slots, new", mixed, false},
        {"mixed slots, unchanged", mixed, true},
    };
    const pay::EngineContext context = Context(QDate(2024, 3, 20), 3);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::int64_t contract = NewContract();
        AddWeek(db(), contract, 1, c.week);
        pay::PayState state = HourlyState();
        // On a second run the rows are found unchanged and kept, which is the path the "unchanged"
        // cases test.
        for (int run = 0; run < (c.regeneratedTwice ? 2 : 1); ++run)
            pay::ComputeMonthHours(db(), context, state, true, contract, false, 3, 2024, 3, true,
                                   true);
        ASSERT_TRUE(state.PayWrittenMonth.has_value());

        // A fresh state without regeneration reads March from the stored rows. This gives the
        // expected figures that the state which has just regenerated must match.
        pay::PayState fromRows = HourlyState();
        const double expected = pay::ComputeMonthHours(db(), context, fromRows, true, contract,
                                                       false, 3, 2024, 3, false, true);
        const double amount = pay::ComputeMonthHours(db(), context, state, true, contract, false, 3,
                                                     2024, 3, false, true);
        EXPECT_DOUBLE_EQ(amount, expected);
        EXPECT_DOUBLE_EQ(state.PayWeeklyHours, fromRows.PayWeeklyHours);
        EXPECT_DOUBLE_EQ(state.PayIkaDays, fromRows.PayIkaDays);
        EXPECT_TRUE(state.PayWrittenMonth.has_value());

        // Another month is read and generated as before, and the lines no longer stand for March.
        pay::ComputeMonthHours(db(), context, state, false, contract, false, 2, 2024, 3, false,
                               true);
        EXPECT_FALSE(state.PayWrittenMonth.has_value());
    }
}

TEST_F(MonthHoursTest, AFailedRegenerationLeavesTheMonthAsItWas)
{
    const std::int64_t contract = NewContract();
    AddWeek(db(), contract, 1, OfficeWeek());
    AddDayHours(db(), contract, QDate(2024, 3, 5), Slot{8, 50}, 3, true);
    AddDayHours(db(), contract, QDate(2024, 3, 6), Slot{4, 50}, 3, true);
    const QString snapshot = QStringLiteral(
        "SELECT group_concat(PayHoursId || ':' || PayDate || ':' || PayHours0, ';') FROM "
        "(SELECT * FROM TeachersPayHours ORDER BY PayHoursId)");
    const QString before = db().Scalar(snapshot).toString();

    // The regeneration fails after the deletion has run.
    db().Execute(QStringLiteral("CREATE TEMP TRIGGER fail_regeneration BEFORE INSERT ON "
                                "main.TeachersPayHours BEGIN SELECT RAISE(ABORT, 'injected'); "
                                "END"));
    pay::PayState state = HourlyState();
    EXPECT_THROW(pay::ComputeMonthHours(db(), Context(QDate(2024, 3, 10), 3), state, true, contract,
                                        false, 3, 2024, 3, true, true),
                 db::Error);
    EXPECT_EQ(db().TransactionDepth(), 0);
    EXPECT_EQ(db().Scalar(snapshot).toString(), before);
}

TEST_F(MonthHoursTest, TwoConnectionsKeepTheirOwnWorkRows)
{
    const std::int64_t first = NewContract();
    const std::int64_t second = NewContract();
    AddWeek(db(), first, 1, OfficeWeek(2, 10));
    AddWeek(db(), second, 1, OfficeWeek(3, 10));
    // A second connection on the same database file, with its own temp schema.
    db::Database other = db::Database::Open(folder.databasePath());

    pay::PayState firstState = HourlyState();
    pay::PayState secondState = HourlyState();
    const pay::EngineContext context = Context(QDate(2024, 3, 31));
    // Three hours a day on the second contract gives 21 × 30 = 630 against 420 for the first.
    EXPECT_DOUBLE_EQ(pay::ComputeMonthHours(db(), context, firstState, false, first, false, 2, 2024,
                                            3, false, true),
                     420);
    // The second workstation computes while the first still holds its work rows.
    EXPECT_DOUBLE_EQ(pay::ComputeMonthHours(other, context, secondState, false, second, false, 2,
                                            2024, 3, false, true),
                     630);

    EXPECT_EQ(CountRows(db(), kWorkCount, {first}), 29);
    EXPECT_EQ(CountRows(db(), kWorkCount, {second}), 0);
    EXPECT_EQ(CountRows(other, kWorkCount, {second}), 29);
    EXPECT_EQ(CountRows(other, kWorkCount, {first}), 0);

    // A new computation on the first connection empties only its own rows.
    pay::ClearHoursWorkTable(db());
    EXPECT_EQ(CountRows(other, kWorkCount, {second}), 29);
}

TEST_F(MonthHoursTest, ObligationHours)
{
    struct Case {
        const char *name;
        int payTerm;
        bool readRow;
        double obligationHours, realHours, obligationDays, realDays;
        double expectHoursFactor, expectDaysFactor, expectRealDays;
    };
    // Worked factors. Real over obligation hours: 10/20 = 0.5 and 15/20 = 0.75. Days: 20/25 = 0.8.
    // With no obligation hours both factors are 1 and the real days become 25. Term 14 keeps the
    // state's 5 real days, so the days factor is 5/25 = 0.2. With no row, the state's 10/20 and
    // 5/25 are used.
    const Case cases[] = {
        {"both factors", 3, true, 20, 10, 25, 20, 0.5, 0.8, 20},
        {"no obligation hours", 3, true, 0, 10, 25, 25, 1, 1, 25},
        {"a bonus term keeps the days", 14, true, 20, 15, 25, 20, 0.75, 0.2, 5},
        {"without a row the members are kept", 3, false, 20, 15, 25, 20, 0.5, 0.2, 5},
    };
    const std::int64_t contract = NewContract();
    for (const Case &c : cases) {
        // The table is emptied for each case so the query finds only that case's row.
        db().Execute(QStringLiteral("DELETE FROM TeachersRelationsSchools"));
        db().Execute(QStringLiteral("INSERT INTO TeachersRelationsSchools (TeachersRelations_Id, "
                                    "Schools_ID, ObligationHours, RealHours, ObligationDays, "
                                    "RealDays) VALUES (?, 0, ?, ?, ?, ?)"),
                     {contract, c.obligationHours, c.realHours, c.obligationDays, c.realDays});
        pay::PayState state;
        // What an earlier pay left: 10 of 20 hours, 5 of 25 days.
        state.PayObligationHours = 20;
        state.PayRealHours = 10;
        state.PayObligationIKADays = 25;
        state.PayRealDays = 5;
        db::Recordset row = db().Query(
            QStringLiteral(
                "SELECT * FROM TeachersRelationsSchools WHERE TeachersRelations_Id = ? AND "
                "Schools_Id = 0"),
            {contract});
        pay::ReadObligationHours(Context(QDate(2024, 3, 31), c.payTerm), state,
                                 c.readRow ? &row : nullptr, false);
        EXPECT_DOUBLE_EQ(state.PayHoursFactor, c.expectHoursFactor) << c.name;
        EXPECT_DOUBLE_EQ(state.PayDaysFactor, c.expectDaysFactor) << c.name;
        EXPECT_DOUBLE_EQ(state.PayRealDays, c.expectRealDays) << c.name;
    }

    // The totals over the departments, and a missing value.
    db::Recordset totals = db().Query(
        QStringLiteral("SELECT avg(ObligationHours) AS sObligationHours, sum(RealHours) AS "
                       "sRealHours, sum(ObligationDays) AS sObligationDays, sum(RealDays) AS "
                       "sRealDays FROM TeachersRelationsSchools WHERE TeachersRelations_Id = ?"),
        {contract});
    pay::PayState state;
    pay::ReadObligationHours(Context(QDate(2024, 3, 31)), state, &totals, true);
    EXPECT_DOUBLE_EQ(state.PayHoursFactor, 0.75);
    // A NULL RealDays makes ReadObligationHours throw.
    db().Execute(QStringLiteral("UPDATE TeachersRelationsSchools SET RealDays = NULL"));
    db::Recordset empty = db().Query(QStringLiteral("SELECT * FROM TeachersRelationsSchools"));
    EXPECT_ANY_THROW(pay::ReadObligationHours(Context(QDate(2024, 3, 31)), state, &empty, false));
}

TEST_F(MonthHoursTest, FindTeacherPayInId)
{
    // Adds a pay-in rule for the contract type's code and returns its id; an unknown code inserts
    // nothing.
    const auto ruleOf = [this](const char *code, bool expired) {
        return Insert(db(),
                      QStringLiteral("INSERT INTO RelationsPayIn (Relations_ID, SystemPayIn_ID, "
                                     "OrderNo, Expired) SELECT ?, ID, 1, ? FROM SystemPayIn "
                                     "WHERE Code = ?"),
                      {type, db::YesNo(expired), QString::fromUtf8(code)});
    };
    const std::int64_t contract = NewContract();
    const std::int64_t s01 = ruleOf("S01", false);
    ruleOf("S02", false);
    ruleOf("S03", true);
    // Only S01 is given a row of the contract's own, so S01 alone resolves.
    db().Execute(QStringLiteral("INSERT INTO TeachersRelationsPayIn (TeachersRelations_ID, "
                                "RelationsPayIn_ID, NewAmnt) VALUES (?, ?, 0)"),
                 {contract, s01});
    struct Case {
        const char *code;
        std::int64_t contract;
        std::int64_t expected;
    };
    // The padded " S01 " still finds the rule, so the code is trimmed before the lookup. Each
    // failing lookup gives 0.
    const Case cases[] = {
        {"S01", contract, s01}, {" S01 ", contract, s01},
        {"S02", contract, 0}, // the contract has no row of its own
        {"S03", contract, 0}, // only an expired rule
        {"S99", contract, 0}, // no such item
        {"S01", 999999, 0},   // no such contract
    };
    for (const Case &c : cases) {
        EXPECT_EQ(pay::FindTeacherPayInId(db(), QString::fromUtf8(c.code), c.contract), c.expected)
            << c.code;
    }
}

} // namespace
