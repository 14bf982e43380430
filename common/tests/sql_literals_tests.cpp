/*
 * Checks the functions that build SQL text. SqlText, SqlNumber and SqlDate turn values into
 * literals and keep input from changing the statement. NumberText extracts the digits of a value.
 * A temporary database file with two small tables backs the checks of GetFieldValues and
 * RecordExists. Those checks show that database errors reach the caller as db::Error, and that a
 * table name that isn't a plain identifier is refused with AppError.
 */
#include "common/amount_words.h"
#include "common/app_error.h"
#include "common/sql_literals.h"
#include "common/texts.h"

#include <QDateTime>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <limits>

namespace {

TEST(SqlText, QuotesTrimsAndDropsApostrophes)
{
    // Blanks are trimmed and every apostrophe removed, so a value can't close the literal early.
    // An empty or blank value becomes a quoted blank, and a number uses the comma decimal. The
    // blank check comes before apostrophe removal, which is why a text of apostrophes ends as the
    // empty literal. removeNewLines drops only CR LF pairs.
    const struct {
        db::Value value;
        bool removeNewLines;
        const char *expected;
    } cases[] = {
        {db::Value(), false, "' '"},
        {"", false, "' '"},
        {"   ", false, "' '"},
        {"  it's ok ", false, "'its ok'"},
        {"'''", false, "''"}, // a text of apostrophes only becomes the empty literal
        {12.5, false, "'12,5'"},
        {"πρώτη\r\nδεύτερη", true, "'πρώτηδεύτερη'"},
        {"πρώτη\r\nδεύτερη", false, "'πρώτη\r\nδεύτερη'"},
        {"μόνο\nLF και\rCR", true, "'μόνο\nLF και\rCR'"},
        {"x'); DROP TABLE Users; --", false, "'x); DROP TABLE Users; --'"},
        {"\tτab ", false, "'\tτab'"}, // only blanks are trimmed
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(SqlText(c.value, c.removeNewLines), QString::fromUtf8(c.expected));
    }
}

TEST(SqlNumber, PointAsDecimalNoGrouping)
{
    // Text is read with comma decimals and point grouping, and written with a point and no
    // grouping. Unreadable text, a date or no value gives 0, and true gives -1. Large values are
    // written in full, without an exponent.
    const struct {
        db::Value value;
        const char *expected;
    } cases[] = {
        {1234.56, "1234.56"},
        {"1.234,56", "1234.56"},
        {-3, "-3"},
        {0.5, "0.5"},
        {"", "0"},
        {db::Value(), "0"},
        {"δέκα", "0"},
        {"12,50", "12.5"},
        {1e-5, "0.00001"},
        {1.5e20, "150000000000000000000"},
        {true, "-1"},
        {db::Value(QDate(2020, 3, 5)), "0"},
        {"1); DELETE FROM x", "0"},
        {9007199254740993LL, "9007199254740993"}, // whole numbers stay exact
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(SqlNumber(c.value), QString::fromUtf8(c.expected));
    }
}

// A NUL anywhere in the text is refused with the invalid-argument number rather than quoted.
TEST(SqlText, RefusesATextWithANul)
{
    for (const QString &text : {QStringLiteral("ab\u0000cd"), QStringLiteral("\u0000"),
                                QStringLiteral("x'\u0000); DELETE FROM Users; --")}) {
        try {
            SqlText(text);
            FAIL() << "accepted";
        } catch (const AppError &error) {
            EXPECT_EQ(error.number(), AppError::kInvalidArgument);
        }
    }
}

// What is not a finite number has no figures, no words and no literal.
TEST(NotAFiniteNumber, IsAnOverflowEverywhere)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        const char *name;
        std::function<void()> call;
    } cases[] = {
        {"AmountInWords NaN", [&] { AmountInWords(nan); }},
        {"AmountInWords +inf", [&] { AmountInWords(inf); }},
        {"AmountInWords -inf", [&] { AmountInWords(-inf); }},
        {"AmountInWords NaN in English", [&] { AmountInWords(nan, 2); }},
        {"FixedAmountText NaN", [&] { FixedAmountText(nan, "#,###,##0.00", 12); }},
        {"FixedAmountText +inf", [&] { FixedAmountText(inf, "#,###,##0.00", 12); }},
        {"FixedAmountText -inf", [&] { FixedAmountText(-inf, "#,###,##0.00", 12); }},
        {"SqlNumber NaN", [&] { SqlNumber(nan); }},
        {"SqlNumber +inf", [&] { SqlNumber(inf); }},
        {"SqlNumber -inf", [&] { SqlNumber(-inf); }},
    };
    // A call that returns is recorded as a failure, and the loop goes on to the remaining cases.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        try {
            c.call();
            ADD_FAILURE() << "accepted";
        } catch (const AppError &error) {
            EXPECT_EQ(error.number(), AppError::kOverflow);
        }
    }
}

TEST(NumberText, DigitsAsTyped)
{
    // Only digits and separators are kept, so the minus sign is dropped. Each comma becomes a
    // point, and no digits gives 0.
    EXPECT_EQ(NumberText("-5"), "5");
    EXPECT_EQ(NumberText("12,50"), "12.50");
    EXPECT_EQ(NumberText("1.234,5"), "1.234.5");
    EXPECT_EQ(NumberText(""), "0");
    EXPECT_EQ(NumberText(db::Value()), "0");
    EXPECT_EQ(NumberText("abc"), "0");
    EXPECT_EQ(NumberText(7), "7");
}

TEST(SqlDate, StoredFormOrNull)
{
    // Dates, date-times and texts in day/month/year or ISO form, with or without a time, become a
    // quoted year-month-day literal with the time dropped. Anything else gives the unquoted Null
    // keyword. This includes an impossible date like 31/2/2020 and a number.
    const struct {
        db::Value value;
        const char *expected;
    } cases[] = {
        {QDate(2020, 3, 5), "'2020-03-05'"},
        {QDateTime(QDate(2021, 11, 15), QTime(10, 30)), "'2021-11-15'"},
        {"5/3/2020", "'2020-03-05'"},
        {"15/11/2021 10:30", "'2021-11-15'"},
        {"2021-11-15", "'2021-11-15'"},
        {db::Value(), "Null"},
        {"", "Null"},
        {"31/2/2020", "Null"},
        {"1'; DROP TABLE x; --", "Null"},
        {12.5, "Null"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(SqlDate(c.value), QString::fromUtf8(c.expected));
    }
}

class SingleRowReadTest : public ::testing::Test {
protected:
    // Each test gets a new temporary directory and a database file created on open.
    void SetUp() override
    {
        ASSERT_TRUE(folder_.isValid());
        db::Database::OpenOptions options;
        options.create = true;
        database_ = db::Database::Open(folder_.filePath("test.db"), options);
        // Row 1 has a description with blanks around it and a NULL in B, row 2 has a NULL in C,
        // and Empty has no rows.
        database_.ExecuteScript(
            "CREATE TABLE Schools (ID INTEGER PRIMARY KEY, SchoolDescription TEXT, A INTEGER, "
            "B TEXT, C REAL);"
            "INSERT INTO Schools VALUES (1, '  Λύκειο Άλφα ', 1, NULL, 12.5);"
            "INSERT INTO Schools VALUES (2, 'Γυμνάσιο', 2, 'β', NULL);"
            "CREATE TABLE Empty (ID INTEGER PRIMARY KEY);");
    }
    QTemporaryDir folder_;
    db::Database database_;
};

TEST_F(SingleRowReadTest, GetFieldValuesJoinsTheFirstRow)
{
    // Only the first matching row is read. Its fields are joined by the separator, with NULL as an
    // empty text, text trimmed and REAL values shown with the comma decimal. An empty field list
    // reads every column, and an empty condition reads row 1 here. No match gives an empty text.
    EXPECT_EQ(
        GetFieldValues(database_, "Schools", "ID=" + SqlNumber(1), "SchoolDescription", false, ""),
        "Λύκειο Άλφα");
    EXPECT_EQ(GetFieldValues(database_, "Schools", "ID=1", "A,B", false, ","), "1,");
    EXPECT_EQ(GetFieldValues(database_, "Schools", "ID=2", "A,B", false, ""), "2β");
    EXPECT_EQ(GetFieldValues(database_, "Schools", "ID=1", "", false, "#"),
              "1#Λύκειο Άλφα#1##12,5");
    EXPECT_EQ(GetFieldValues(database_, "Schools", "ID=99", "A", false, ","), "");
    EXPECT_EQ(GetFieldValues(database_, "Schools", "", "ID", false, ""), "1");
    // This overload binds the values to the ? placeholders instead of putting them into the
    // condition text.
    EXPECT_EQ(GetFieldValues(database_, "Schools", "ID = ?", {db::Value(2)}, "B", false, ""), "β");
    EXPECT_EQ(GetFieldValues(database_, "Schools", "ID=1", "SchoolDescription", true, ""),
              "Λύκειο Άλφα");
}

TEST_F(SingleRowReadTest, RecordExists)
{
    // Conditions built from SqlText or SqlNumber work, as do bound values and a condition followed
    // by ORDER BY.
    EXPECT_TRUE(RecordExists(database_, "Schools", "SchoolDescription=" + SqlText("Γυμνάσιο")));
    EXPECT_FALSE(RecordExists(database_, "Schools", "ID=" + SqlNumber(3)));
    EXPECT_FALSE(RecordExists(database_, "Empty", "1=1"));
    EXPECT_TRUE(RecordExists(database_, "Schools", "B = ?", {db::Value("β")}));
    EXPECT_TRUE(RecordExists(database_, "Schools", "ID > 0 ORDER BY ID DESC"));
}

TEST_F(SingleRowReadTest, DatabaseErrorsReachTheCaller)
{
    // Unlike in GetFieldValues, an empty condition is a database error here. A missing table, an
    // unknown column and a broken condition are database errors too.
    EXPECT_THROW(RecordExists(database_, "Schools", ""), db::Error);
    EXPECT_THROW(RecordExists(database_, "Missing", "1=1"), db::Error);
    EXPECT_THROW(GetFieldValues(database_, "Schools", "ID=1", "Nope", false, ""), db::Error);
    EXPECT_THROW(GetFieldValues(database_, "Schools", "ID=", "A", false, ""), db::Error);
}

TEST_F(SingleRowReadTest, TableNameMustBeAPlainIdentifier)
{
    // Quotes, blanks, comment marks, a leading digit, an empty name and a name with two dots are
    // refused, while one dot for a schema, as in main.Schools, is accepted.
    const char *badNames[] = {"Schools; DROP TABLE Schools",
                              "Schools s",
                              "",
                              "1Schools",
                              "Schools--",
                              "\"Schools\"",
                              "a.b.c"};
    for (const char *name : badNames) {
        SCOPED_TRACE(name);
        try {
            RecordExists(database_, name, "1=1");
            FAIL() << "accepted";
        } catch (const AppError &error) {
            EXPECT_EQ(error.number(), AppError::kInvalidArgument);
        }
        EXPECT_THROW(GetFieldValues(database_, name, "", "", false, ""), AppError);
    }
    EXPECT_TRUE(RecordExists(database_, "main.Schools", "ID=1"));
    // The refused names, including the one carrying a DROP, left the Schools table in place.
    EXPECT_TRUE(database_.TableExists("Schools"));
}

} // namespace
