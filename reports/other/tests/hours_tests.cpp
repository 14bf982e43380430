/*
 * Tests the hours analysis that a payslip run adds for contract 3 of the fixture school when the
 * hours option is asked. SetUp replaces that contract's May 2024 day rows in TeachersPayHours,
 * adds a K1 work type and sets the weekly timetable sums. The tests then run one pay and compare
 * the joined HourRows lines. They also check the section's place among the other lines and the
 * cases where the section is left out.
 */
#include "payslip_fixture.h"

namespace payslipstest {

namespace {

// One slot of a day row: worked hours, their amount per hour and work type; planned hours, their
// amount and work type.
struct HoursSlot {
    double worked = 0;
    double amount = 0;
    int type = 0;
    double planned = 0;
    double plannedAmount = 0;
    int plannedType = 0;
};

// Inserts one TeachersPayHours row for `date`, with PayOrderNo set to the ISO weekday (Monday is
// 1), PayWeek always 1 and PayTermId equal to the month. Slots beyond `daySlots` are written as
// zeros, so all five groups of six columns always get a value.
void AddDay(db::Database &database, std::int64_t contract, const QDate &date,
            const std::vector<HoursSlot> &daySlots)
{
    QStringList columns = {"TeacherRelationId", "PayDate", "PayOrderNo", "PayWeek",
                           "PayMonth",          "PayYear", "PayTermId"};
    db::Params values = {static_cast<long long>(contract),
                         db::Value(date),
                         date.dayOfWeek(),
                         1,
                         date.month(),
                         date.year(),
                         date.month()};
    for (int n = 0; n < 5; ++n) {
        const HoursSlot slot = n < int(daySlots.size()) ? daySlots[std::size_t(n)] : HoursSlot();
        const QString s = QString::number(n);
        columns << "PayHours" + s << "PayAmnt" + s << "PayTypeId" + s << "PayWorkingHours" + s
                << "PayWorkingAmnt" + s << "PayWorkingTypeId" + s;
        values.insert(values.end(), {slot.worked, slot.amount, slot.type, slot.planned,
                                     slot.plannedAmount, slot.plannedType});
    }
    // One placeholder per column keeps the column list and `values` the same length: 7 + 5 × 6 =
    // 37.
    database.Execute(QStringLiteral("INSERT INTO TeachersPayHours (%1) VALUES (%2)")
                         .arg(columns.join(','), QStringList(columns.size(), "?").join(',')),
                     values);
}

} // namespace

class HoursTest : public PayslipTest {
protected:
    void SetUp() override
    {
        PayslipTest::SetUp();
        contract = school().contracts[3].id;
        const long long id = contract;
        // Removes the contract's fixture day rows so that only the rows added below are summed.
        db().Execute(QStringLiteral("DELETE FROM TeachersPayHours WHERE TeacherRelationId = ?"),
                     {id});
        db().Execute(QStringLiteral("INSERT INTO WorkTypes (WorkTypeCode, WorkTypeDescription) "
                                    "VALUES ('K1', 'Κανονικές ώρες')"));
        // The new work type's key becomes the type of every slot added below.
        const int k1 = int(db().LastInsertId());
        // Sets the timetable sums by weekday order: Monday 5, Tuesday 4, Wednesday 5 and every
        // other day 0. These are the right-hand factors of the expected summary lines; for
        // example, four Mondays give 4 * 5,00=20,00.
        db().Execute(QStringLiteral("UPDATE TeachersWorkingHours SET WorkingSumHours = CASE "
                                    "WorkingOrderNo WHEN 1 THEN 5 WHEN 2 THEN 4 WHEN 3 THEN 5 "
                                    "ELSE 0 END WHERE TeacherRelationId = ?"),
                     {id});
        // The second week of a two-week timetable does not count.
        db().Execute(QStringLiteral("INSERT INTO TeachersWorkingHours (TeacherRelationId, "
                                    "WorkingWeek, WorkingOrderNo, WorkingSumHours) "
                                    "VALUES (?, 2, 1, 9), (?, 2, 2, 9)"),
                     {id, id});
        for (int day : {6, 13, 20, 27}) // Mondays: five hours at 15 as planned
            AddDay(db(), contract, QDate(2024, 5, day), {{5, 15, k1, 5, 15, k1}});
        // Tuesday 7 May has two slots. The expected change lines carry 5 − 3 = 2,00 at 15 and 2.5
        // − 4 = −1,50 at 12.
        AddDay(db(), contract, QDate(2024, 5, 7),
               {{5, 15, k1, 3, 15, k1}, {2.5, 12, k1, 4, 12, k1}});
        AddDay(db(), contract, QDate(2024, 5, 8), {{3, 0, k1, 3, 0, k1}});
        // Thursday 9 May has a timetable sum of 0 and gets no line in the expected output.
        AddDay(db(), contract, QDate(2024, 5, 9), {{0, 0, k1, 2, 0, k1}});
    }

    // Runs the pay with the second option flag taken from `asked` and returns only the hours rows,
    // each joined into one text.
    QStringList Hours(std::int64_t payId, bool asked = true)
    {
        QStringList rows;
        for (const Line &line : HourRows(RunOne(payId, {false, asked, false, false})))
            rows << line.Joined();
        return rows;
    }

    std::int64_t contract = 0;
};

TEST_F(HoursTest, SummaryAndChangesByWeekday)
{
    const QStringList expected = {
        "D6|Δευτέρα|:4 * 5,00=20,00|20,00Ω * 15,00||||",
        "D6|Τρίτη|:1 * 4,00=4,00|5,00Ω * 15,00|2,50Ω * 12,00|||",
        "D6|||(+) K1 (2,00 * 15,00)|(-) K1 (-1,50 * 12,00)|||",
        "D6|Τετάρτη|:1 * 5,00=5,00|3,00Ω * 0,00||||",
        "D6|||(-) K1 (-2,00 * 0,00)||||",
    };
    // Comparing through Text shows the whole list when any row differs.
    EXPECT_EQ(Text(Hours(PayOf(3, 5))), Text(expected));
    const QStringList lines = Joined(RunOne(PayOf(3, 5), {false, true, false, false}));
    const int heading = int(lines.indexOf(QStringLiteral("D0|ΑΝΑΛΥΣΗ ΩΡΩΝ")));
    ASSERT_GT(heading, 0);
    EXPECT_EQ(lines[heading - 1], QStringLiteral("D5|")); // after the payment receipt
    EXPECT_EQ(lines[heading + 1], QStringLiteral("D5|"));
    // The section closes the run, so its last line is the bare D0 line.
    EXPECT_EQ(lines.back(), QStringLiteral("D0|"));
}

// The section is left out when it is not asked, for pay term 14, and when the contract has
// ExistTimeTable set to 0. Each case runs in a transaction that rolls its setup back.
TEST_F(HoursTest, NoAnalysis)
{
    struct Case {
        const char *name;
        const char *setup;
        int term;
        bool asked;
    };
    const Case cases[] = {
        {"NotAsked", "", 5, false},
        {"ChristmasBonus", "", 14, true},
        {"NoTimetable", "UPDATE TeachersRelations SET ExistTimeTable = 0 WHERE Id = ?", 5, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        db::Transaction scope(db());
        if (*c.setup)
            db().Execute(QString::fromUtf8(c.setup), {static_cast<long long>(contract)});
        const QStringList lines = Joined(RunOne(PayOf(3, c.term), {false, c.asked, false, false}));
        EXPECT_FALSE(lines.contains(QStringLiteral("D0|ΑΝΑΛΥΣΗ ΩΡΩΝ")));
        EXPECT_TRUE(Hours(PayOf(3, c.term), c.asked).isEmpty());
    }
}

// With no day rows the heading still prints, followed only by a D5 spacer and the closing D0 line.
TEST_F(HoursTest, MonthWithoutDayRows)
{
    db().Execute(QStringLiteral("DELETE FROM TeachersPayHours WHERE TeacherRelationId = ?"),
                 {static_cast<long long>(contract)});
    const QStringList lines = Joined(RunOne(PayOf(3, 5), {false, true, false, false}));
    const QStringList tail = lines.mid(lines.size() - 3);
    EXPECT_EQ(Text(tail), Text({"D0|ΑΝΑΛΥΣΗ ΩΡΩΝ", "D5|", "D0|"}));
}

} // namespace payslipstest
