/*
 * Checks how an hourly contract's day lines, built from its weekly timetable for 4 to 10 March
 * 2024, are saved into TeachersPayHours. The checks cover the worked and planned slots of each
 * row, how many lines are written, the in-place update of a line already stored, which timetable
 * week the planned slots come from, and that a faulty line leaves nothing behind. Each test owns
 * one contract on a fresh data folder and passes the lines from TimetableLines to SaveDayHours.
 * DayLineDate, which gives a line its day, is checked on its own.
 */
#include "engine_fixture.h"
#include "pay/engine/day_hours_store.h"
#include "pay/engine/day_lines.h"

#include <gtest/gtest.h>

using namespace enginetest;
using pay::DayLine;
using pay::DayLines;
namespace line = pay::line;

namespace {

class DayHoursTest : public ::testing::Test {
protected:
    db::Database &db() { return folder.db(); }

    // Timetable lines of 4 to 10 March 2024 (Monday to Sunday), week 2 on the Monday.
    DayLines TimetableLines(int startWeek = 1)
    {
        // BuildDayLines fills each day's planned slots from the two weeks loaded here.
        pay::WeekTimetable week1, week2;
        pay::LoadWeeklyTimetable(db(), false, contract, week1, week2, false);
        DayLines lines;
        int lastLine = 0;
        pay::BuildDayLines(db(), contract, QDate(2024, 3, 4), QDate(2024, 3, 10), startWeek,
                           lastLine, false, lines, week1, week2, false);
        return lines;
    }

    db::Recordset StoredRows(const QString &table = QStringLiteral("TeachersPayHours"))
    {
        return db().Query(QStringLiteral("SELECT * FROM %1 ORDER BY PayDate").arg(table));
    }

    fixtures::DataFolder folder;
    std::int64_t contract =
        AddContract(folder.db(), AddCompany(folder.db()),
                    AddContractType(folder.db(), QStringLiteral("Ωρομίσθιοι")), QDate(2020, 1, 1));
};

TEST_F(DayHoursTest, InsertedRowsCarryTheWorkedAndThePlannedSlots)
{
    // Every day plans 2 hours worth 10; Tuesday's literal is replaced so the planned literal can
    // be told apart in the stored row.
    std::array<Slot, 7> planned = OfficeWeek(2, 10);
    planned[1].literal = QStringLiteral("09:00-11:00");
    AddWeek(db(), contract, 1, planned);
    DayLines lines = TimetableLines();
    // Tuesday gets a second worked slot. "1,5" is read with a decimal comma as 1.5, and slot 0's
    // literal loses its apostrophe, line break and outer spaces when stored.
    lines[1][line::HoursOf(1)] = QStringLiteral("1,5");
    lines[1][line::AmountOf(1)] = QStringLiteral("8.25");
    lines[1][line::TypeOf(1)] = QStringLiteral("2");
    lines[1][line::LiteralOf(0)] = QStringLiteral("  απ' το\r\nσπίτι ");

    pay::SaveDayHours(db(), Context(QDate(2024, 3, 31), 7), contract, lines, 2, false, false);

    db::Recordset rows = StoredRows();
    ASSERT_EQ(rows.RecordCount(), 3); // lines 0 to 2
    // Rows are ordered by date, so Move(1) reaches 5 March.
    rows.Move(1);
    EXPECT_EQ(rows["PayDate"].toString(), QStringLiteral("2024-03-05"));
    EXPECT_EQ(rows["TeacherRelationId"].toInt(), contract);
    EXPECT_EQ(rows["PayChangeByUser"].toInt(), 0);
    EXPECT_EQ(rows["PayOrderNo"].toInt(), 2);
    EXPECT_EQ(rows["PayWeek"].toInt(), 1);
    EXPECT_EQ(rows["PayTypeId0"].toInt(), 1);
    EXPECT_EQ(rows["PayHours0"].toDouble(), 2);
    EXPECT_EQ(rows["PayAmnt0"].toDouble(), 10);
    EXPECT_EQ(rows["PayHoursLiteral0"].toString(), QStringLiteral("απ τοσπίτι"));
    EXPECT_EQ(rows["PayTypeId1"].toInt(), 2);
    EXPECT_EQ(rows["PayHours1"].toDouble(), 1.5);
    EXPECT_EQ(rows["PayAmnt1"].toDouble(), 8.25);
    // An empty literal is stored as a single space.
    EXPECT_EQ(rows["PayHoursLiteral1"].toString(), QStringLiteral(" "));
    EXPECT_EQ(rows["PayMonth"].toInt(), 3);
    EXPECT_EQ(rows["PayYear"].toInt(), 2024);
    EXPECT_EQ(rows["PayTermId"].toInt(), 7); // the context's term
    EXPECT_EQ(rows["PayWorkingTypeId0"].toInt(), 1);
    EXPECT_EQ(rows["PayWorkingHours0"].toDouble(), 2);
    EXPECT_EQ(rows["PayWorkingAmnt0"].toDouble(), 10);
    EXPECT_EQ(rows["PayWorkingHoursLiteral0"].toString(), QStringLiteral("09:00-11:00"));
}

TEST_F(DayHoursTest, LastLineChoosesHowManyLinesAreWritten)
{
    AddWeek(db(), contract, 1, OfficeWeek());
    const DayLines lines = TimetableLines();
    struct Case {
        int lastLine;
        int rows;
    };
    // -1 writes nothing, and a lastLine past the seven lines still writes only 7 rows.
    for (const Case c : {Case{-1, 0}, Case{0, 1}, Case{6, 7}, Case{30, 7}}) {
        db().Execute(QStringLiteral("DELETE FROM TeachersPayHours"));
        pay::SaveDayHours(db(), Context(QDate(2024, 3, 31)), contract, lines, c.lastLine, false,
                          false);
        EXPECT_EQ(StoredRows().RecordCount(), c.rows) << c.lastLine;
    }
}

TEST_F(DayHoursTest, StoredLinesAreUpdatedInPlaceAndMarkedAsTheUsers)
{
    AddWeek(db(), contract, 1, OfficeWeek());
    // The stored 5 March row takes Tuesday's place in the built lines and gives it its PayHoursId.
    const std::int64_t stored =
        AddDayHours(db(), contract, QDate(2024, 3, 5), Slot{6, 15}, 3, false);
    DayLines lines = TimetableLines(); // the stored day suppresses the timetable
    ASSERT_EQ(lines[1][line::PayHoursId], QString::number(stored));
    lines[1][line::HoursOf(0)] = QStringLiteral("4");

    // Even towards the work copy and with ChangeByUser false.
    pay::SaveDayHours(db(), Context(QDate(2024, 3, 31), 3), contract, lines, 1, false, true);

    // The row is updated in place and marked -1 even though ChangeByUser was false and the work
    // copy was asked for.
    const db::Recordset row =
        db().Query(QStringLiteral("SELECT * FROM TeachersPayHours WHERE PayHoursId = ?"), {stored});
    EXPECT_EQ(row["PayHours0"].toDouble(), 4);
    EXPECT_EQ(row["PayChangeByUser"].toInt(), -1);
    EXPECT_EQ(StoredRows().RecordCount(), 1);
    // Line 0 was not stored and went to the work copy.
    EXPECT_EQ(StoredRows(QStringLiteral("temp.wTeachersPayHours")).RecordCount(), 1);
}

TEST_F(DayHoursTest, PlannedSlotsComeFromTheWeekOfTheCompanysTimetable)
{
    AddWeek(db(), contract, 1, OfficeWeek(2));
    std::array<Slot, 7> second = OfficeWeek(3);
    second[0] = Slot{}; // no Monday in week 2
    AddWeek(db(), contract, 2, second);
    // Removing the working-hours rows of order 2 leaves Tuesday with no planned slot in either
    // week.
    db().Execute(QStringLiteral("DELETE FROM TeachersWorkingHours WHERE WorkingOrderNo = 2"));
    const DayLines lines = TimetableLines(2);

    struct Case {
        bool twoWeekCompany;
        double mondayPlanned, tuesdayPlanned;
    };
    // A company without two-week timetables takes Monday's 2 hours from week 1; a two-week company
    // uses week 2, which has no Monday.
    for (const Case c : {Case{false, 2, 0}, Case{true, 0, 0}}) {
        db().Execute(QStringLiteral("DELETE FROM TeachersPayHours"));
        pay::EngineContext context = Context(QDate(2024, 3, 31));
        context.TwoWeekTimetable = c.twoWeekCompany;
        pay::SaveDayHours(db(), context, contract, lines, 1, true, false);

        db::Recordset rows = StoredRows();
        EXPECT_EQ(rows["PayWeek"].toInt(), 2); // the line's week is kept either way
        EXPECT_EQ(rows["PayChangeByUser"].toInt(), -1);
        EXPECT_EQ(rows["PayWorkingHours0"].toDouble(), c.mondayPlanned) << c.twoWeekCompany;
        rows.MoveNext();
        // No timetable row for Tuesday: zeros and one blank.
        EXPECT_EQ(rows["PayWorkingHours0"].toDouble(), c.tuesdayPlanned);
        EXPECT_EQ(rows["PayWorkingAmnt0"].toDouble(), 0);
        EXPECT_EQ(rows["PayWorkingHoursLiteral0"].toString(), QStringLiteral(" "));
        EXPECT_EQ(rows["PayWorkingTypeId0"].toInt(), 0);
    }
}

// A line's day is its first ten characters in the written form, whatever follows them.
TEST(DayLineDate, ReadsTheWrittenFormOnly)
{
    // Only zero-padded dd/MM/yyyy is read; an impossible date, unpadded or ISO text, and an empty
    // line give a null date.
    const struct {
        const char *text;
        QDate date;
    } cases[] = {
        {"05/03/2024 Τρίτη", {2024, 3, 5}},
        {"31/12/2024 ", {2024, 12, 31}},
        {"31/02/2024", {}},
        {"5/3/2024", {}},
        {"2024-03-05", {}},
        {"", {}},
    };
    for (const auto &c : cases) {
        DayLine dayLine;
        dayLine[line::Date] = QString::fromUtf8(c.text);
        EXPECT_EQ(pay::DayLineDate(dayLine), c.date) << c.text;
    }
}

TEST_F(DayHoursTest, AFaultyLineLeavesNothingWritten)
{
    AddWeek(db(), contract, 1, OfficeWeek());
    const DayLines good = TimetableLines();
    struct Case {
        int column;
        QString text;
    };
    for (const Case &c :
         {Case{line::Date, QStringLiteral("31/02/2024")}, Case{line::PayHoursId, QString()},
          Case{line::PayHoursId, QStringLiteral("x")}}) {
        DayLines lines = good;
        lines[3][c.column] = c.text;
        EXPECT_ANY_THROW(
            pay::SaveDayHours(db(), Context(QDate(2024, 3, 31)), contract, lines, 6, false, false));
        EXPECT_EQ(StoredRows().RecordCount(), 0) << c.text.toStdString();
        EXPECT_EQ(db().TransactionDepth(), 0);
    }
}

} // namespace
