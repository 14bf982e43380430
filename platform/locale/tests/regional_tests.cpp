/*
 * Checks the regional functions against two symbol sets, the Greek settings from Greek() and the
 * English() set, so that each row shows how the same text reads under both. The table-driven tests
 * run each row under SCOPED_TRACE, so a failure names its input. The StoredValuesTest fixture
 * gives each test an empty temporary settings folder before it writes or reads stored values.
 * Those tests also use Reload and Current, whose symbols are kept for the whole process.
 */
#include "platform/locale/regional.h"
#include "platform/settings/settings.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using regional::Symbols;

// A set opposite to the Greek one: "." as the decimal symbol, "," for grouping, month-day-year
// order ("0") and the 12-hour clock ("0").
Symbols English()
{
    // The fields go in the order of Symbols: decimal, thousand, date, time, long date order,
    // 24-hour flag.
    return Symbols{".", ",", "/", ":", "0", "0"};
}

// --- Numbers ---------------------------------------------------------------------------------

struct ParseCase {
    const char *text;
    // The expected value under Greek() and under English(); std::nullopt means the text must be
    // rejected.
    std::optional<double> greek;
    std::optional<double> english;
};

TEST(ParseNumber, ReadsTheRegionalForm)
{
    // Under English the comma is the grouping symbol, so "12,5" reads 125 and "1,5E3" reads 15E3 =
    // 15000, where Greek gives 12.5 and 1500. "1e999" overflows a double and must be rejected, not
    // read as infinity.
    const ParseCase cases[] = {
        {"12,5", 12.5, 125},
        {"1.234,56", 1234.56, std::nullopt},
        {"1,234.56", std::nullopt, 1234.56},
        {"  -3 ", -3, -3},
        {"+7", 7, 7},
        {",5", 0.5, std::nullopt},
        {"5,", 5, 5},
        {"12.5", 125, 12.5}, // the grouping symbol may stand anywhere in the whole part
        {"1,5E3", 1500, 15000},
        {"2e-2", 0.02, 0.02},
        {"", std::nullopt, std::nullopt},
        {"   ", std::nullopt, std::nullopt},
        {"-", std::nullopt, std::nullopt},
        {",", std::nullopt, std::nullopt},
        {".5", std::nullopt, 0.5},
        {"12a", std::nullopt, std::nullopt},
        {"1 2", std::nullopt, std::nullopt},
        {"1e", std::nullopt, std::nullopt},
        {"1e999", std::nullopt, std::nullopt},
        {"١٢", std::nullopt, std::nullopt}, // only ASCII digits
    };
    for (const ParseCase &c : cases) {
        // Puts the input text into every failure message from this pass of the loop.
        SCOPED_TRACE(c.text);
        EXPECT_EQ(regional::ParseNumber(QString::fromUtf8(c.text), regional::Greek()), c.greek);
        EXPECT_EQ(regional::ParseNumber(QString::fromUtf8(c.text), English()), c.english);
    }
}

TEST(PlainNumberText, FifteenDigitsWithoutExponent)
{
    // The rows are written for Greek(). 0.1 + 0.2 gives "0,3" because 15 significant digits drop
    // the binary error. 123456789012345678 keeps 15 digits and fills the rest with zeros instead
    // of switching to an exponent. -0.0 is written without a sign.
    const struct {
        double value;
        const char *greek;
    } cases[] = {
        {0, "0"},
        {-0.0, "0"},
        {12.5, "12,5"},
        {-12.5, "-12,5"},
        {1234.56, "1234,56"},
        {0.1 + 0.2, "0,3"},
        {1e-5, "0,00001"},
        {1.5e20, "150000000000000000000"},
        {123456789012345678.0, "123456789012346000"},
        {1.0 / 3.0, "0,333333333333333"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.greek);
        EXPECT_EQ(regional::PlainNumberText(c.value, regional::Greek()),
                  QString::fromUtf8(c.greek));
    }
    // Under English only the decimal symbol changes.
    EXPECT_EQ(regional::PlainNumberText(-12.5, English()), "-12.5");
}

TEST(FormatNumber, PlaceholdersGroupingAndRounding)
{
    // 9.995 with "0.00" carries into "10,00". 999.5 with "#,##0" first rounds to 1000 and is then
    // grouped as "1.000", so rounding comes before grouping. A "#" before the point shows nothing
    // for 0.5, which gives ",50". The text after the last placeholder (" €") is copied.
    const struct {
        double value;
        const char *format;
        const char *greek;
    } cases[] = {
        {1234.5, "#,###,##0.00", "1.234,50"},
        {1234.5, "###,###,##0.00", "1.234,50"},
        {1234567890.5, "###,###,##0.00", "1.234.567.890,50"},
        {0, "#,###,##0.00", "0,00"},
        {-12.5, "#,###,##0.00", "-12,50"},
        {0.125, "0.00", "0,13"}, // half away from zero on the decimal digits
        {2.675, "0.00", "2,68"}, // judged on "2.675", not on the binary value below it
        {-0.125, "0.00", "-0,13"},
        {-0.001, "0.00", "0,00"}, // no sign on a zero
        {9.995, "0.00", "10,00"},
        {12, "0000000", "0000012"},
        {-12, "0000000", "-0000012"},
        {12.5, "0.##", "12,5"},
        {12, "0.##", "12"},
        {0.5, "#.00", ",50"},
        {999.5, "#,##0", "1.000"},
        {5, "0.00 €", "5,00 €"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.format) + " " + c.greek);
        EXPECT_EQ(regional::FormatNumber(c.value, QString::fromUtf8(c.format), regional::Greek()),
                  QString::fromUtf8(c.greek));
    }
    // The format's own "," and "." are placeholders, not output symbols: under English the same
    // format writes "," for grouping and "." for the point.
    EXPECT_EQ(regional::FormatNumber(1234.5, u"#,##0.00", English()), "1,234.50");
}

TEST(RoundedAsShown, KeepsTheDecimalsTheFormatShows)
{
    // EXPECT_EQ compares doubles exactly, so each kept value must be the very double its literal
    // gives. 13.37255 with "0.00##" keeps four decimals, 13.3726, while 13.5 gains no digits. 22.5
    // and -2.5 with no decimals go away from zero, to 23 and -3.
    const struct {
        double value;
        const char *format;
        double kept;
    } cases[] = {
        {22.129, "#,##0.00", 22.13},
        {13.37255, "#,##0.00##", 13.3726},
        {13.5, "#,##0.00##", 13.5},
        {0.005, "#,##0.00", 0.01},
        {-22.125, "#,##0.00", -22.13}, // half away from zero
        {-0.001, "0.00", 0},
        {22.5, "#,##0", 23},
        {-2.5, "#,##0", -3},
        {4.015, "0.00", 4.02}, // judged on "4.015", not on the binary value below it
        {1.005, "0.##", 1.01},
        {5.555, "0.00 €", 5.56},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.format) + " " + std::to_string(c.value));
        EXPECT_EQ(regional::RoundedAsShown(c.value, QString::fromUtf8(c.format)), c.kept);
    }
}

// --- Dates -----------------------------------------------------------------------------------

TEST(ParseDate, ReadsTheRegionalOrderAndTheStoredForm)
{
    // Greek reads day-month-year and English reads month-day-year, and a four-digit first number
    // is year-first under both. QDate() marks a text that must be rejected; it is compared through
    // value_or. English rejects "15/11/2021 10:30" because there is no month 15. A trailing time
    // is still checked: "abc" or "25:00" after the date fails, while "9:05" with a marker after it
    // passes.
    const struct {
        const char *text;
        QDate greek;
        QDate english;
    } cases[] = {
        {"5/3/2020", QDate(2020, 3, 5), QDate(2020, 5, 3)},
        {"05/03/2020", QDate(2020, 3, 5), QDate(2020, 5, 3)},
        {"5-3-2020", QDate(2020, 3, 5), QDate(2020, 5, 3)},
        {"5.3.2020", QDate(2020, 3, 5), QDate(2020, 5, 3)},
        {"2020-03-05", QDate(2020, 3, 5), QDate(2020, 3, 5)},
        {"2021-11-15 10:30:00", QDate(2021, 11, 15), QDate(2021, 11, 15)},
        {"2021-11-15T10:30:00.250", QDate(2021, 11, 15), QDate(2021, 11, 15)},
        {"15/11/2021 10:30", QDate(2021, 11, 15), QDate()},
        {"3/4/21 9:05 ΜΜ", QDate(2021, 4, 3), QDate(2021, 3, 4)},
        {"1/1/29", QDate(2029, 1, 1), QDate(2029, 1, 1)},
        {"1/1/30", QDate(1930, 1, 1), QDate(1930, 1, 1)},
        {"29/2/2000", QDate(2000, 2, 29), QDate()},
        {"29/2/2001", QDate(), QDate()},
        {"31/4/2020", QDate(), QDate()},
        {"", QDate(), QDate()},
        {"12", QDate(), QDate()},
        {"5/3", QDate(), QDate()},
        {"abc", QDate(), QDate()},
        {"5/3/2020 abc", QDate(), QDate()},
        {"5/3/2020 25:00", QDate(), QDate()},
        {"5/3/0020x", QDate(), QDate()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(
            regional::ParseDate(QString::fromUtf8(c.text), regional::Greek()).value_or(QDate()),
            c.greek);
        EXPECT_EQ(regional::ParseDate(QString::fromUtf8(c.text), English()).value_or(QDate()),
                  c.english);
    }
}

TEST(ShortDateText, OrderAndSeparatorWithoutLeadingZeros)
{
    EXPECT_EQ(regional::ShortDateText(QDate(2020, 9, 1), regional::Greek()), "1/9/2020");
    EXPECT_EQ(regional::ShortDateText(QDate(2020, 9, 1), English()), "9/1/2020");
    // Long date order "2" puts the year first, and "-" joins the parts without leading zeros,
    // giving "2020-9-1".
    Symbols isoLike{",", ".", "-", ":", "2", "1"};
    EXPECT_EQ(regional::ShortDateText(QDate(2020, 9, 1), isoLike), "2020-9-1");
    // An invalid date writes empty text.
    EXPECT_EQ(regional::ShortDateText(QDate(), regional::Greek()), "");
}

// --- Symbols from a locale and from the stored values -----------------------------------------

TEST(FromLocale, GreekAndUnitedStates)
{
    // These expectations come from Qt's locale data, not from stored values.
    const Symbols greek = regional::FromLocale(QLocale(QLocale::Greek, QLocale::Greece));
    EXPECT_EQ(greek.decimalSymbol, ",");
    EXPECT_EQ(greek.thousandSymbol, ".");
    EXPECT_EQ(greek.dateSymbol, "/");
    EXPECT_EQ(greek.timeSymbol, ":");
    EXPECT_EQ(greek.longDateOrder, "1");

    const Symbols us = regional::FromLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(us.decimalSymbol, ".");
    EXPECT_EQ(us.thousandSymbol, ",");
    EXPECT_EQ(us.longDateOrder, "0");
    EXPECT_EQ(us.timeFormat24, "0");
}

class StoredValuesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Stops the test when no temporary folder could be made, before the settings are pointed
        // at it.
        ASSERT_TRUE(folder_.isValid());
        settings::SetBaseFolder(folder_.path());
    }
    // A new folder for each test, removed by QTemporaryDir when the fixture is destroyed.
    QTemporaryDir folder_;
};

TEST_F(StoredValuesTest, MissingValuesComeFromTheSystemLocale)
{
    // With nothing stored, each item falls back to the system locale of whatever machine runs the
    // test, so the expected values come from FromLocale(QLocale::system()) rather than fixed text.
    // Item 1 is none of the six known items and must read "".
    const Symbols system = regional::FromLocale(QLocale::system());
    EXPECT_EQ(regional::GetLocaleValue(regional::kDecimalSeparator), system.decimalSymbol);
    EXPECT_EQ(regional::GetLocaleValue(regional::kThousandSeparator), system.thousandSymbol);
    EXPECT_EQ(regional::GetLocaleValue(regional::kLongDateOrder), system.longDateOrder);
    EXPECT_EQ(regional::GetLocaleValue(regional::kTimeFormat), system.timeFormat24);
    EXPECT_EQ(regional::GetLocaleValue(1), "");
}

TEST_F(StoredValuesTest, StoredGreekValuesAreRead)
{
    const struct {
        const char *name;
        const char *value;
    } greekValues[] = {{"sDecimal", ","}, {"sThousand", "."}, {"sDate", "/"},
                       {"sTime", ":"},    {"iTime", "1"},     {"sLongDate", "dddd, d MMMM yyyy"}};
    // The long date format "dddd, d MMMM yyyy" puts the day before the month and the year, so the
    // order read back is "1".
    for (const auto &v : greekValues)
        ASSERT_TRUE(regional::SetInternationalValue(v.name, QString::fromUtf8(v.value)));

    EXPECT_EQ(regional::GetLocaleValue(regional::kLongDateOrder), "1");
    EXPECT_EQ(regional::ReadSymbols(), regional::Greek());

    // Current() keeps the symbols from its first use, which an earlier test may already have made.
    // Reload rereads the values just stored, so ParseNumber without symbols then takes "." as
    // grouping. The Greek symbols stay current for any later test in the process.
    regional::Reload();
    EXPECT_EQ(regional::Current(), regional::Greek());
    EXPECT_EQ(regional::ParseNumber(u"1.234,5"), 1234.5);
}

TEST_F(StoredValuesTest, OrderFollowsTheLongDateFormat)
{
    // The order follows where day, month and year first appear. In the last row the quoted literal
    // 'Day' holds a "y" that must not count as the year.
    const struct {
        const char *format;
        const char *order;
    } cases[] = {{"dddd, d MMMM yyyy", "1"},
                 {"dddd, MMMM d, yyyy", "0"},
                 {"yyyy MMMM d", "2"},
                 {"'Day' d 'of' MMMM yyyy", "1"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.format);
        ASSERT_TRUE(regional::SetInternationalValue("sLongDate", c.format));
        EXPECT_EQ(regional::GetLocaleValue(regional::kLongDateOrder), c.order);
    }
}

TEST_F(StoredValuesTest, AnEmptyValueReadsAsOneBlank)
{
    // Storing "" keeps one blank, and both GetLocaleValue and ReadSymbols read it back as " ".
    ASSERT_TRUE(regional::SetInternationalValue("sThousand", ""));
    EXPECT_EQ(regional::GetLocaleValue(regional::kThousandSeparator), " ");
    EXPECT_EQ(regional::ReadSymbols().thousandSymbol, " ");
}

} // namespace
