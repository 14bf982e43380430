/*
 * Checks that RegistryTimetableText turns a contract's TeachersWorkingHours rows into one line of
 * text. The fixture's AddContract inserts a bare TeachersRelations row, and AddRow stores one week
 * and weekday row with five From/To/Literal slot columns. Each table case is stored twice, once as
 * listed and once reversed, so the output can depend only on week and weekday and not on insertion
 * order. A second test checks that a full week is cut to at most 200 characters.
 */
#include "files/registry/registry_timetable.h"

#include "testing/data_folder_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// One slot of a day. A null pointer becomes SQL NULL through Text, so a slot can hold only hours,
// only a literal, or nothing.
struct Slot {
    const char *from = nullptr;
    const char *to = nullptr;
    const char *literal = nullptr;
};

// AddRow stores weekday as WorkingOrderNo and reads only the first five slots.
struct Row {
    int week;
    int weekday;
    std::vector<Slot> times;
};

struct TimetableCase {
    const char *label;
    bool digital;
    db::Value freeText;
    std::vector<Row> rows;
    QString expected;
};

// A null pointer gives a null db::Value, so unused slot columns are stored as NULL rather than as
// empty text.
db::Value Text(const char *text)
{
    return text ? db::Value(QString::fromUtf8(text)) : db::Value();
}

class RegistryTimetable : public ::testing::Test {
protected:
    std::int64_t AddContract()
    {
        folder_.db().Execute(QStringLiteral("INSERT INTO TeachersRelations DEFAULT VALUES"));
        return folder_.db().LastInsertId();
    }

    void AddRow(std::int64_t relation, const Row &row)
    {
        // The parameters follow the column list in order: relation, then weekday, then week.
        db::Params params = {db::Value(static_cast<long long>(relation)), row.weekday, row.week};
        QString columns = QStringLiteral("TeacherRelationId, WorkingOrderNo, WorkingWeek");
        QString marks = QStringLiteral("?, ?, ?");
        // All five slot triples are always written. Missing slots are padded with an empty Slot so
        // that every placeholder has a value.
        for (int k = 0; k < 5; ++k) {
            const Slot slot = k < int(row.times.size()) ? row.times[k] : Slot{};
            // The single %1 fills all three names. For example, k = 2 gives WorkingHoursFrom2,
            // WorkingHoursTo2 and WorkingHoursLiteral2.
            columns += QStringLiteral(", WorkingHoursFrom%1, WorkingHoursTo%1, "
                                      "WorkingHoursLiteral%1")
                           .arg(k);
            marks += QStringLiteral(", ?, ?, ?");
            params.push_back(Text(slot.from));
            params.push_back(Text(slot.to));
            params.push_back(Text(slot.literal));
        }
        folder_.db().Execute(
            QStringLiteral("INSERT INTO TeachersWorkingHours (%1) VALUES (%2)").arg(columns, marks),
            params);
    }

    fixtures::DataFolder folder_;
};

TEST_F(RegistryTimetable, WeeksBecomeOneLineInTheOrderOfTheWeek)
{
    const Slot kMorning{"0800", "1400", nullptr};
    const TimetableCase cases[] = {
        {"kept digitally", true, db::Value(QStringLiteral("Πρωί")), {{1, 1, {kMorning}}}, ""},
        {"no rows, no free text", false, db::Value(), {}, "0"},
        {"no rows, free text",
         false,
         db::Value(QStringLiteral("  Πρωινό ωράριο ")),
         {},
         "Πρωινό ωράριο"},
        {"two days",
         false,
         db::Value(),
         {{1, 1, {kMorning}}, {1, 2, {{"0900", "1300"}, {"1500", "1700"}}}},
         "Δευτέρα 0800-1400, Τρίτη 0900-1300 1500-1700,"},
        {"literal before hours",
         false,
         db::Value(),
         {{1, 1, {{nullptr, nullptr, "L"}, kMorning}}},
         "Δευτέρα   L 0800-1400,"},
        {"equal weeks once",
         false,
         db::Value(),
         {{1, 1, {kMorning}}, {2, 1, {kMorning}}},
         "Δευτέρα 0800-1400,"},
        {"empty second week",
         false,
         db::Value(),
         {{1, 1, {kMorning}}, {2, 1, {}}},
         "Δευτέρα 0800-1400,  0"},
        {"free text then a day",
         false,
         db::Value(QStringLiteral("T")),
         {{1, 1, {}}, {1, 2, {kMorning}}},
         "TΤρίτη 0800-1400,"},
    };
    // One unit of work keeps the many small inserts quick.
    db::Transaction work(folder_.db());
    for (const TimetableCase &c : cases) {
        for (const bool reversed : {false, true}) {
            // Each run gets a fresh contract, so rows from earlier cases never mix into this one.
            const std::int64_t relation = AddContract();
            std::vector<Row> rows = c.rows;
            // Reversing makes the later weekday or week get the lower row id.
            if (reversed)
                std::reverse(rows.begin(), rows.end());
            for (const Row &row : rows)
                AddRow(relation, row);
            EXPECT_EQ(
                registry::RegistryTimetableText(folder_.db(), relation, c.digital, c.freeText),
                c.expected)
                << c.label << (reversed ? " (stored out of order)" : "");
        }
    }
}

TEST_F(RegistryTimetable, LongTimetableIsCutAtTwoHundredCharacters)
{
    const std::int64_t relation = AddContract();
    // Seven days with three slots each run past 200 characters, so the cut drops the last day,
    // Sunday.
    for (int day = 1; day <= 7; ++day)
        AddRow(relation, {1, day, {{"08:00", "10:00"}, {"11:00", "13:00"}, {"14:00", "16:00"}}});
    const QString text = registry::RegistryTimetableText(folder_.db(), relation, false, {});
    EXPECT_LE(text.size(), 200);
    // The lower bound shows that the text is cut near the limit and not much earlier.
    EXPECT_GT(text.size(), 190);
    EXPECT_FALSE(text.contains(QStringLiteral("Κυριακή")));
    EXPECT_TRUE(text.startsWith(QStringLiteral("Δευτέρα 08:00-10:00 11:00-13:00")));
}

} // namespace
