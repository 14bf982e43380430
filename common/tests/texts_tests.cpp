/*
 * GoogleTest cases for the text helpers: every date form from dates, date-times, texts and
 * non-dates, the padded ISO timestamp, the Greek names, the pads and their AppError cases,
 * zero-padded digits, file amounts and joining. The expectations assume regional settings in which
 * "5/3/2021" reads as 5 March and a decimal is written with ",".
 */
#include "common/app_error.h"
#include "common/texts.h"
#include "platform/locale/regional.h"

#include <QDateTime>
#include <gtest/gtest.h>

namespace {

TEST(DateTexts, EachFormOfOneDate)
{
    // One row per input; `key` is what both DateKey and DateToYyyymmdd must give. In the 1899 row
    // DateKey floors the year to 19000315 while DateYYYYMMDD keeps 18990315, and the two-digit
    // forms use 1899 % 100 = 99. The integer 20210305 is no date, since only date, date-time and
    // text values are read as dates.
    const struct {
        db::Value value;
        const char *key, *yyyymmdd, *yymmdd, *ddmmyy, *ddmmyyyy;
    } cases[] = {
        {QDate(2021, 3, 5), "20210305", "20210305", "210305", "050321", "05032021"},
        {"5/3/2021", "20210305", "20210305", "210305", "050321", "05032021"},
        {"2021-03-05", "20210305", "20210305", "210305", "050321", "05032021"},
        {QDateTime(QDate(2021, 3, 5), QTime(23, 59)), "20210305", "20210305", "210305", "050321",
         "05032021"},
        {QDate(2000, 2, 29), "20000229", "20000229", "000229", "290200", "29022000"},
        {QDate(1899, 3, 15), "19000315", "18990315", "990315", "150399", "15031899"},
        {"όχι", "", "", "", "", ""},
        {"", "", "", "", "", ""},
        {db::Value(), "", "", "", "", ""},
        {20210305, "", "", "", "", ""},
    };
    for (const auto &c : cases) {
        // The four non-date rows all share the empty label.
        SCOPED_TRACE(c.key);
        EXPECT_EQ(DateKey(c.value), QString::fromUtf8(c.key));
        EXPECT_EQ(DateToYyyymmdd(c.value), QString::fromUtf8(c.key));
        EXPECT_EQ(DateYYYYMMDD(c.value), QString::fromUtf8(c.yyyymmdd));
        EXPECT_EQ(DateYYMMDD(c.value), QString::fromUtf8(c.yymmdd));
        EXPECT_EQ(DateDDMMYY(c.value), QString::fromUtf8(c.ddmmyy));
        EXPECT_EQ(DateDDMMYYYY(c.value), QString::fromUtf8(c.ddmmyyyy));
    }
}

TEST(DateTexts, DateToYyyymmddReadsBackWithTheDateSymbol)
{
    // The EXPECT checks don't stop the test, so the earlier symbols are put back even when one
    // fails.
    const regional::Symbols greek = regional::Current();
    regional::Symbols dotted = greek;
    dotted.dateSymbol = ".";
    regional::SetCurrent(dotted);
    // With "." the date is written "5.3.2021" and read back, and a text in that form parses as 5
    // March.
    EXPECT_EQ(DateToYyyymmdd(QDate(2021, 3, 5)), "20210305");
    EXPECT_EQ(DateKey("5.3.2021"), "20210305");
    regional::SetCurrent(greek);
}

TEST(LocalTimestampIso, AllPartsPadded)
{
    const QDateTime moment(QDate(2021, 3, 5), QTime(9, 7, 3, 45));
    EXPECT_EQ(LocalTimestampIso(moment), "2021-03-05T09:07:03.045");
    // 8 date digits, 6 time digits, 3 of milliseconds and 6 separators make 23.
    EXPECT_EQ(LocalTimestampIso().size(), 23);
}

TEST(WeekdayAndMonthNames, GreekNames)
{
    EXPECT_EQ(WeekdayName(1), "Δευτέρα");
    EXPECT_EQ(WeekdayName(7), "Κυριακή");
    // 3 cuts the name, 20 is longer than any name and leaves it whole, and day 0 or 8 gives ""
    // whatever the length.
    EXPECT_EQ(WeekdayName(3, 3), "Τετ");
    EXPECT_EQ(WeekdayName(5, 20), "Παρασκευή");
    EXPECT_EQ(WeekdayName(0, 0), "");
    EXPECT_EQ(WeekdayName(8, 3), "");

    // 1 January 2024 was a Monday; "7/1/2024" reads day first as 7 January 2024, a Sunday.
    EXPECT_EQ(WeekdayNameOf(QDate(2024, 1, 1)), "Δευτέρα");
    EXPECT_EQ(WeekdayNameOf("7/1/2024"), "Κυριακή");
    EXPECT_EQ(WeekdayNameOf(db::Value()), "");
    EXPECT_EQ(WeekdayNameOf("όχι"), "");

    const char *months[] = {"Ιαν",  "Φεβ", "Μαρ", "Απρ", "Μαι", "Ιουν",
                            "Ιουλ", "Αυγ", "Σεπ", "Οκτ", "Νοε", "Δεκ"};
    for (int m = 1; m <= 12; ++m)
        EXPECT_EQ(MonthAbbrev(m), QString::fromUtf8(months[m - 1]));
    EXPECT_EQ(MonthAbbrev(0), "");
    EXPECT_EQ(MonthAbbrev(13), "");
    EXPECT_EQ(MonthAbbrev(1.5), "");
    EXPECT_EQ(MonthAbbrev(db::Value()), "");
}

TEST(Pads, FixedWidths)
{
    // Holding the pad function lets rows of all three pads share one loop; " Αβγ " with "-+" pads
    // with "-" only, the fill's first character.
    const struct {
        QString (*pad)(const QString &, int, const QString &);
        const char *text;
        int length;
        const char *fill;
        const char *expected;
    } cases[] = {
        {PadLeft, "12345", 3, "0", "345"},
        {PadLeft, " 42 ", 5, "0", "00042"},
        {PadLeft, "Όνομα", 8, " ", "   Όνομα"},
        {PadLeft, "x", 0, "0", ""},
        {PadRight, "12345", 3, " ", "123"},
        {PadRight, "", 4, "*", "****"},
        {PadRight, " Αβγ ", 5, "-+", "Αβγ--"},
        {PadLeftChecked, "12345678", 9, "0", "012345678"},
        {PadLeftChecked, "123456789", 9, "0", "123456789"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(c.pad(QString::fromUtf8(c.text), c.length, QString::fromUtf8(c.fill)),
                  QString::fromUtf8(c.expected));
    }
    // PadLeftChecked refuses ten figures in nine places where PadLeft would drop the first.
    EXPECT_THROW(PadLeft("1", 3, ""), AppError);
    EXPECT_THROW(PadRight("1", 3, ""), AppError);
    EXPECT_THROW(PadRight("1", -1, " "), AppError);
    EXPECT_THROW(PadLeftChecked("1234567890", 9, "0"), AppError);
}

TEST(ZeroPadDigits, LastDigitsRightAligned)
{
    // "12-34" in 6: digits are copied from the right and "-" keeps its place as "0", giving
    // "012034".
    EXPECT_EQ(ZeroPadDigits("12-34", 6), "012034");
    EXPECT_EQ(ZeroPadDigits("1234567", 4), "4567");
    EXPECT_EQ(ZeroPadDigits(db::Value(), 5), "00000");
    EXPECT_EQ(ZeroPadDigits("  ", 0), "");
    EXPECT_EQ(ZeroPadDigits(" 7 ", 3), "007");
    EXPECT_EQ(ZeroPadDigits(123, 5), "00123");
    EXPECT_EQ(ZeroPadDigits("1", 40).size(), 40);
    EXPECT_THROW(ZeroPadDigits("1", 41), AppError);
    EXPECT_THROW(ZeroPadDigits("1", -1), AppError);
}

TEST(FixedAmountText, CentsZeroFilled)
{
    const struct {
        double value;
        int length;
        const char *expected;
    } cases[] = {
        {1234.5, 12, "000000123450"}, {0, 5, "00000"},      {0.004, 5, "00000"},
        {1234567.89, 9, "123456789"}, {0.125, 6, "000013"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(FixedAmountText(c.value, "#,###,##0.00", c.length),
                  QString::fromUtf8(c.expected));
    }
}

TEST(FixedAmountText, NegativeOrTooLongAmountsAreRefused)
{
    // A file must not carry "0000000-1250" or an amount that lost its leading digits.
    const struct {
        double value;
        int length;
    } cases[] = {{-12.5, 12}, {-0.01, 5}, {1234567.89, 8}, {100000, 5}};
    // 1234567.89 gives nine figures for eight places, and 100000 gives "10000000", eight figures
    // for five.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value);
        try {
            FixedAmountText(c.value, "#,###,##0.00", c.length);
            FAIL() << "accepted";
        } catch (const AppError &error) {
            EXPECT_EQ(error.number(), AppError::kInvalidArgument);
            EXPECT_FALSE(error.description().isEmpty());
        }
    }
}

TEST(JoinNonEmpty, SkipsBlankValues)
{
    // The null and the one-blank value drop out; 12.5 is written "12,5", the regional number text.
    EXPECT_EQ(JoinNonEmpty(", ", {"Οδός", db::Value(), " ", "12"}), "Οδός, 12");
    EXPECT_EQ(JoinNonEmpty(", ", {" ", db::Value(), ""}), "");
    EXPECT_EQ(JoinNonEmpty(" - ", {"  μόνο  "}), "μόνο");
    EXPECT_EQ(JoinNonEmpty("/", {12.5, 3}), "12,5/3");
    EXPECT_EQ(JoinNonEmpty("", {}), "");
}

} // namespace
