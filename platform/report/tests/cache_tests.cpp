/*
 * Tests how CacheTable::Append turns a column list and an SQL-literal-like value list into fields
 * typed by each column's declared type. It also tests which inputs Append refuses without adding a
 * row, and how Clear and Forget change row numbering. The columns come from a parsed #CacheTable
 * directive, so the tests go through the same path a script takes.
 */
#include "platform/report/cache_table.h"
#include "platform/report/script.h"
#include "report_test_support.h"

#include <gtest/gtest.h>

using namespace report;

namespace {

std::vector<CacheColumn> Columns()
{
    // The six columns cover every ColumnType: Long, Integer, Text(40), Double, Date and Memo.
    return ParseScripts({{QStringLiteral("σενάριο"),
                          QStringLiteral("#CacheTable {\"wAA Long\", \"Children Integer\", "
                                         "\"SurName TEXT(40)\", \"wAmnt Double\", "
                                         "\"DateOfBirth Date\", \"wNotes MEMO\"}")}})
        .cacheColumns;
}

struct StoreCase {
    const char *name;
    QString columns;
    QString values;
    QString field;
    db::Value expected;
};

class CacheStoreTest : public ::testing::TestWithParam<StoreCase> {};

TEST_P(CacheStoreTest, StoresByDeclaredType)
{
    const StoreCase &c = GetParam();
    CacheTable cache(Columns());
    // Both the row Append returns and the row read back through Rows are checked, so both must
    // carry the same converted value.
    const CacheRow appended = cache.Append(QStringLiteral("D1"), c.columns, c.values);
    // In a fresh cache the first appended row is number 1.
    const std::vector<CacheRow> rows = cache.Rows(1, 1);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Field(c.field), c.expected)
        << rows[0].Field(c.field).toString().toStdString();
    EXPECT_EQ(appended.Field(c.field), c.expected);
    EXPECT_EQ(rows[0].BandKey(), QStringLiteral("D1"));
}

// Text is written in apostrophes, with doubled apostrophes inside it, and dates as
// #month/day/year#. A quoted "'2'" still becomes an Integer, and blank text stored into a number
// or date column becomes null. "'1.234,5'" is read with a dot grouping the thousands and a comma
// as the decimal point, giving 1234.5. A bare number stored into a TEXT column stays the text
// "12.5", and a trailing comma on both lists is accepted.
const StoreCase kStoreCases[] = {
    {"NameInAnotherCase", QStringLiteral("SURNAME"), QStringLiteral("'Παπαδόπουλος'"),
     QStringLiteral("SurName"), db::Value(QStringLiteral("Παπαδόπουλος"))},
    {"CommaInsideQuotesIsOneValue", QStringLiteral("SurName,wAA,"), QStringLiteral("'Α, Β',7,"),
     QStringLiteral("SurName"), db::Value(QStringLiteral("Α, Β"))},
    {"DoubledApostrophe", QStringLiteral("SurName"), QStringLiteral("'O''Brien'"),
     QStringLiteral("SurName"), db::Value(QStringLiteral("O'Brien"))},
    {"TextTwoIntoInteger", QStringLiteral("Children"), QStringLiteral("'2'"),
     QStringLiteral("Children"), db::Value(2)},
    {"BlankIntoNumberIsNull", QStringLiteral("wAmnt"), QStringLiteral("' '"),
     QStringLiteral("wAmnt"), db::Value()},
    {"BlankIntoDateIsNull", QStringLiteral("DateOfBirth"), QStringLiteral("' '"),
     QStringLiteral("DateOfBirth"), db::Value()},
    {"NumberIntoTextIsText", QStringLiteral("SurName"), QStringLiteral("12.5"),
     QStringLiteral("SurName"), db::Value(QStringLiteral("12.5"))},
    {"NumberIntoDouble", QStringLiteral("wAmnt"), QStringLiteral("-1234.56"),
     QStringLiteral("wAmnt"), db::Value(-1234.56)},
    {"RegionalTextIntoDouble", QStringLiteral("wAmnt"), QStringLiteral("'1.234,5'"),
     QStringLiteral("wAmnt"), db::Value(1234.5)},
    {"StoredDate", QStringLiteral("DateOfBirth"), QStringLiteral("'2024-03-05'"),
     QStringLiteral("DateOfBirth"), db::Value(QDate(2024, 3, 5))},
    {"JetDate", QStringLiteral("DateOfBirth"), QStringLiteral("#3/5/2024#"),
     QStringLiteral("DateOfBirth"), db::Value(QDate(2024, 3, 5))},
    {"Null", QStringLiteral("wNotes"), QStringLiteral("null"), QStringLiteral("wNotes"),
     db::Value()},
    {"EmptyListsLeaveEveryColumnEmpty", {}, {}, QStringLiteral("wAA"), db::Value()},
};

// Each case's name becomes its test name.
INSTANTIATE_TEST_SUITE_P(Cache, CacheStoreTest, ::testing::ValuesIn(kStoreCases),
                         [](const auto &info) { return std::string(info.param.name); });

struct RefuseCase {
    const char *name;
    QString columns;
    QString values;
};

class CacheRefuseTest : public ::testing::TestWithParam<RefuseCase> {};

// One row is appended first, so a count still at 1 after the refused call shows that nothing was
// partly added.
TEST_P(CacheRefuseTest, ThrowsAndAppendsNothing)
{
    const RefuseCase &c = GetParam();
    CacheTable cache(Columns());
    cache.Append(QStringLiteral("D1"), QStringLiteral("wAA"), QStringLiteral("1"));
    EXPECT_THROW(cache.Append(QStringLiteral("D1"), c.columns, c.values), Error);
    EXPECT_EQ(cache.RowCount(), 1);
    EXPECT_EQ(cache.Rows(1, 10).size(), 1u);
}

// WAA counts as a repeat of wAA because names are matched without regard to case. #2/30/2024# is
// refused because 30 February does not exist, read in the same month/day order as the JetDate
// case.
const RefuseCase kRefuseCases[] = {
    {"UnknownColumn", QStringLiteral("wAA,Nothing"), QStringLiteral("1,2")},
    {"RepeatedColumn", QStringLiteral("wAA,WAA"), QStringLiteral("1,2")},
    {"MoreValues", QStringLiteral("wAA"), QStringLiteral("1,2")},
    {"FewerValues", QStringLiteral("wAA,SurName"), QStringLiteral("1")},
    {"Expression", QStringLiteral("wAA"), QStringLiteral("1+1")},
    {"Subquery", QStringLiteral("SurName"), QStringLiteral("(SELECT Code FROM Users)")},
    {"UnquotedText", QStringLiteral("SurName"), QStringLiteral("Παπαδόπουλος")},
    {"OpenQuote", QStringLiteral("SurName"), QStringLiteral("'x")},
    {"TextIntoNumber", QStringLiteral("wAmnt"), QStringLiteral("'δέκα'")},
    {"NumberIntoDate", QStringLiteral("DateOfBirth"), QStringLiteral("20240305")},
    {"NoSuchJetDate", QStringLiteral("DateOfBirth"), QStringLiteral("#2/30/2024#")},
};

INSTANTIATE_TEST_SUITE_P(Cache, CacheRefuseTest, ::testing::ValuesIn(kRefuseCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(CacheTable, ClearStartsTheNumbersAgain)
{
    CacheTable cache(Columns());
    cache.Append(QStringLiteral("D1"), QStringLiteral("wAA"), QStringLiteral("1"));
    cache.Append(QStringLiteral("T1"), QStringLiteral("wAA"), QStringLiteral("2"));
    // After Clear, the next appended row is numbered 1 again, so Rows(1, 5) finds exactly that one
    // row.
    cache.Clear();
    EXPECT_EQ(cache.RowCount(), 0);
    cache.Append(QStringLiteral("D1"), QStringLiteral("wAA"), QStringLiteral("3"));
    const std::vector<CacheRow> rows = cache.Rows(1, 5);
    ASSERT_EQ(rows.size(), 1u);
    // Field lookup ignores case, and an unknown field name throws Error.
    EXPECT_EQ(rows[0].Field(QStringLiteral("waa")).toInt(), 3);
    EXPECT_THROW(rows[0].Field(QStringLiteral("Nothing")), Error);
}

TEST(CacheTable, ForgottenRowsGoAndTheNumbersGoOn)
{
    CacheTable cache(Columns());
    for (int i = 1; i <= 5; ++i)
        cache.Append(QStringLiteral("D1"), QStringLiteral("wAA"), QString::number(i));
    // Forget(3) drops the rows numbered 1 to 3. RowCount then still reports 6, because it counts
    // the numbers given out, not the rows kept. The kept rows keep their numbers: row 5 is still
    // found at 5, and Rows(2, 3) is empty.
    cache.Forget(3);
    cache.Append(QStringLiteral("D1"), QStringLiteral("wAA"), QStringLiteral("6"));
    EXPECT_EQ(cache.RowCount(), 6);
    std::vector<int> kept;
    for (const CacheRow &row : cache.Rows(1, 10))
        kept.push_back(int(row.Field(QStringLiteral("wAA")).toInt()));
    EXPECT_EQ(kept, (std::vector<int>{4, 5, 6}));
    EXPECT_EQ(cache.Rows(5, 5).at(0).Field(QStringLiteral("wAA")).toInt(), 5);
    EXPECT_TRUE(cache.Rows(2, 3).empty());
    // Forgetting past the last number drops every row, yet the next row appended still gets number
    // 7.
    cache.Forget(10);
    EXPECT_TRUE(cache.Rows(1, 10).empty());
    cache.Append(QStringLiteral("D1"), QStringLiteral("wAA"), QStringLiteral("7"));
    EXPECT_EQ(cache.Rows(7, 7).at(0).Field(QStringLiteral("wAA")).toInt(), 7);
}

} // namespace
