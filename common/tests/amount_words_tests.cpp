/*
 * Checks the routines that write amounts in words and format amounts against fixed tables of
 * inputs and expected texts. SCOPED_TRACE on each row makes a failing case name its expected
 * string. Five forms are tested separately: Greek capitals, Greek title case, bare Greek number
 * words by gender, English words with a currency code, and formatted figures, along with the range
 * limits that raise AppError. The tables fix gender agreement before thousands, the rounding of
 * cents and how texts, non-numbers and no value behave.
 */
#include "common/amount_words.h"
#include "common/app_error.h"

#include <gtest/gtest.h>

namespace {

// Rows marked "corrected" differ from what earlier versions printed: feminine forms before
// "ΧΙΛΙΑΔΕΣ" and the millions spelt with two μ.

TEST(AmountInWords, GreekCapitals)
{
    const struct {
        double amount;
        const char *expected;
    } cases[] = {
        {1234.5, "ΧΙΛΙΑ ΔΙΑΚΟΣΙΑ ΤΡΙΑΝΤΑ ΤΕΣΣΕΡΑ ΕΥΡΩ και ΠΕΝΗΝΤΑ ΛΕΠΤΑ"},
        {1001000, "ΕΝΑ ΕΚΑΤΟΜΜΥΡΙΟ ΧΙΛΙΑ ΕΥΡΩ"}, // corrected: ΕΚΑΤΟΜΜΥΡΙΟ
        {2000000, "ΔΥΟ ΕΚΑΤΟΜΜΥΡΙΑ ΕΥΡΩ"},       // corrected: ΕΚΑΤΟΜΜΥΡΙΑ
        {100000, "ΕΚΑΤΟ ΧΙΛΙΑΔΕΣ ΕΥΡΩ"},
        {21000, "ΕΙΚΟΣΙ ΜΙΑ ΧΙΛΙΑΔΕΣ ΕΥΡΩ"}, // corrected: ΜΙΑ
        {100, "ΕΚΑΤΟ ΕΥΡΩ"},
        {113, "ΕΚΑΤΟΝ ΔΕΚΑ ΤΡΙΑ ΕΥΡΩ"},
        {0, "ΜΗΔΕΝ ΕΥΡΩ"},
        {0.05, "ΜΗΔΕΝ ΕΥΡΩ και ΜΗΔΕΝ ΠΕΝΤΕ ΛΕΠΤΑ"},
        {-12.3, "ΜΕΙΟΝ ΔΩΔΕΚΑ ΕΥΡΩ και ΤΡΙΑΝΤΑ ΛΕΠΤΑ"},
        {-0.5, "ΜΕΙΟΝ ΜΗΔΕΝ ΕΥΡΩ και ΠΕΝΗΝΤΑ ΛΕΠΤΑ"},
        {3000, "ΤΡΕΙΣ ΧΙΛΙΑΔΕΣ ΕΥΡΩ"},             // corrected: ΤΡΕΙΣ
        {4000, "ΤΕΣΣΕΡΙΣ ΧΙΛΙΑΔΕΣ ΕΥΡΩ"},          // corrected: ΤΕΣΣΕΡΙΣ
        {13000, "ΔΕΚΑ ΤΡΕΙΣ ΧΙΛΙΑΔΕΣ ΕΥΡΩ"},       // corrected: ΤΡΕΙΣ
        {200000, "ΔΙΑΚΟΣΙΕΣ ΧΙΛΙΑΔΕΣ ΕΥΡΩ"},       // corrected: ΔΙΑΚΟΣΙΕΣ
        {901000, "ΕΝΝΙΑΚΟΣΙΕΣ ΜΙΑ ΧΙΛΙΑΔΕΣ ΕΥΡΩ"}, // corrected
        {101000, "ΕΚΑΤΟΝ ΜΙΑ ΧΙΛΙΑΔΕΣ ΕΥΡΩ"},      // corrected: ΜΙΑ
        {2000, "ΔΥΟ ΧΙΛΙΑΔΕΣ ΕΥΡΩ"},
        {11000, "ΕΝΤΕΚΑ ΧΙΛΙΑΔΕΣ ΕΥΡΩ"},
        {12012, "ΔΩΔΕΚΑ ΧΙΛΙΑΔΕΣ ΔΩΔΕΚΑ ΕΥΡΩ"},
        {3300000, "ΤΡΙΑ ΕΚΑΤΟΜΜΥΡΙΑ ΤΡΙΑΚΟΣΙΕΣ ΧΙΛΙΑΔΕΣ ΕΥΡΩ"}, // corrected
        {9999999.99, "ΕΝΝΕΑ ΕΚΑΤΟΜΜΥΡΙΑ ΕΝΝΙΑΚΟΣΙΕΣ ΕΝΕΝΗΝΤΑ ΕΝΝΕΑ ΧΙΛΙΑΔΕΣ ΕΝΝΙΑΚΟΣΙΑ "
                     "ΕΝΕΝΗΝΤΑ ΕΝΝΕΑ ΕΥΡΩ και ΕΝΕΝΗΝΤΑ ΕΝΝΕΑ ΛΕΠΤΑ"}, // corrected
        {0.11, "ΜΗΔΕΝ ΕΥΡΩ και ΕΝΤΕΚΑ ΛΕΠΤΑ"},
        {1.01, "ΕΝΑ ΕΥΡΩ και ΜΗΔΕΝ ΕΝΑ ΛΕΠΤΑ"},
        {0.125, "ΜΗΔΕΝ ΕΥΡΩ και ΔΕΚΑ ΤΡΙΑ ΛΕΠΤΑ"},
    };
    // In the capital form, 0.125 rounds up to thirteen cents. Cents below ten carry a leading
    // ΜΗΔΕΝ, as the 0.05 and 1.01 rows show.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(AmountInWords(c.amount, 0), QString::fromUtf8(c.expected));
    }
    // Currency 2 switches to the English form with BGN, matching AmountInWordsEnglish(12.5, 2)
    // below. Currency 1 still gives Greek capitals with ΕΥΡΩ.
    EXPECT_EQ(AmountInWords(12.5, 2), "Twelve and fifty BGN");
    EXPECT_EQ(AmountInWords(7, 1), "ΕΠΤΑ ΕΥΡΩ");
}

TEST(AmountInWords, TenMillionsAndMoreAreAnOverflow)
{
    // The limit holds in both signs. 9999999.995 is expected to fail as well, while 9999999.99
    // above is written out in full.
    EXPECT_THROW(AmountInWords(10000000, 0), AppError);
    EXPECT_THROW(AmountInWords(-10000000, 0), AppError);
    EXPECT_THROW(AmountInWords(9999999.995, 0), AppError);
}

TEST(AmountInWordsGreek, TitleCase)
{
    // Title case drops the sign (-25 gives the words of 25) and writes cents alone when there are
    // no euros. It reads a regional text such as "1.500,25". It returns "" instead of throwing for
    // a non-number, no value, or a magnitude of a billion or more.
    const struct {
        db::Value amount;
        const char *expected;
    } cases[] = {
        {0, "Μηδέν Ευρώ"},
        {0.01, "Ένα Λεπτό"},
        {0.5, "Πενήντα Λεπτά"},
        {1234.56, "Χίλια Διακόσια Τριάντα Τέσσερα Ευρώ και Πενήντα Έξι Λεπτά"},
        {1001000, "Ένα Εκατομμύριο Χίλια Ευρώ"}, // corrected: Εκατομμύριο
        {2000000, "Δύο Εκατομμύρια Ευρώ"},       // corrected: Εκατομμύρια
        {21000, "Είκοσι Μία Χιλιάδες Ευρώ"},
        {300000, "Τριακόσιες Χιλιάδες Ευρώ"},
        {1, "Ένα Ευρώ"},
        {1001, "Χίλια Ένα Ευρώ"},
        {-25, "Είκοσι Πέντε Ευρώ"},
        {1000000000, ""},
        {"όχι αριθμός", ""},
        {db::Value(), ""},
        {13000, "Δεκατρείς Χιλιάδες Ευρώ"},    // corrected: Δεκατρείς
        {14000, "Δεκατέσσερις Χιλιάδες Ευρώ"}, // corrected: Δεκατέσσερις
        {1.01, "Ένα Ευρώ και Ένα Λεπτό"},
        {2.02, "Δύο Ευρώ και Δύο Λεπτά"},
        {"1.500,25", "Χίλια Πεντακόσια Ευρώ και Είκοσι Πέντε Λεπτά"},
        {999999999.99, "Εννιακόσια Ενενήντα Εννέα Εκατομμύρια Εννιακόσιες Ενενήντα Εννέα "
                       "Χιλιάδες Εννιακόσια Ενενήντα Εννέα Ευρώ και Ενενήντα Εννέα Λεπτά"},
        {999999999.995, ""},
        {-1000000000, ""},
        {5000001, "Πέντε Εκατομμύρια Ένα Ευρώ"},
        {0.125, "Δώδεκα Λεπτά"}, // cents rounded half to even
    };
    // Unlike the capital form, 0.125 gives twelve cents here, ties going to the even cent. One
    // cent is written Ένα Λεπτό, with no zero word before it.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(AmountInWordsGreek(c.amount), QString::fromUtf8(c.expected));
    }
}

TEST(GreekNumberWords, NeuterAndFeminine)
{
    // Gender 0 gives neuter forms and 1 feminine ones; the 999 row shows gender 2 giving the
    // neuter forms. Zero gives an empty text.
    const struct {
        int number;
        int gender;
        const char *expected;
    } cases[] = {
        {125, 0, "Εκατό Είκοσι Πέντε"},
        {21, 1, "Είκοσι Μία"},
        {300, 1, "Τριακόσιες"},
        {113, 0, "Εκατό Δεκατρία"},
        {0, 0, ""},
        {20, 0, "Είκοσι"},
        {30, 1, "Τριάντα"},
        {204, 1, "Διακόσιες Τέσσερις"},
        {204, 0, "Διακόσια Τέσσερα"},
        {999, 2, "Εννιακόσια Ενενήντα Εννέα"},
        {13, 1, "Δεκατρείς"},           // corrected
        {114, 1, "Εκατό Δεκατέσσερις"}, // corrected
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(GreekNumberWords(c.number, c.gender), QString::fromUtf8(c.expected));
    }
    // Only 0 to 999 are accepted; 1000 and -1 raise AppError.
    EXPECT_THROW(GreekNumberWords(1000, 0), AppError);
    EXPECT_THROW(GreekNumberWords(-1, 0), AppError);
}

TEST(AmountInWordsEnglish, WordsAndCurrency)
{
    // Currency codes 0, 2 and 3 add EURO, BGN and RON, and code 7 adds nothing. Cents follow "and"
    // with no unit word of their own.
    EXPECT_EQ(AmountInWordsEnglish(12.5, 2), "Twelve and fifty BGN");
    EXPECT_EQ(AmountInWordsEnglish(12.05, 3), "Twelve and five RON");
    EXPECT_EQ(AmountInWordsEnglish(100, 0), "One hundred EURO");
    EXPECT_EQ(AmountInWordsEnglish(21.99, 7), "Twenty-one and ninety-nine");
    EXPECT_EQ(AmountInWordsEnglish(-3, 2), "Negative three BGN");
    EXPECT_EQ(AmountInWordsEnglish(2147483647, 2),
              "Two billion one hundred forty-seven million four hundred eighty-three thousand six "
              "hundred forty-seven BGN");
    // 2147483647 is written in full, and one more raises AppError.
    EXPECT_THROW(AmountInWordsEnglish(2147483648.0, 2), AppError);
}

TEST(NumberWordsEnglish, Scales)
{
    // Every result starts with a blank, zero included. Negative numbers start with " negative",
    // and long long input reaches trillions.
    EXPECT_EQ(NumberWordsEnglish(0), " zero");
    EXPECT_EQ(NumberWordsEnglish(1234567),
              " one million two hundred thirty-four thousand five hundred sixty-seven");
    EXPECT_EQ(NumberWordsEnglish(100), " one hundred");
    EXPECT_EQ(NumberWordsEnglish(2000), " two thousand");
    EXPECT_EQ(NumberWordsEnglish(-15), " negative fifteen");
    EXPECT_EQ(NumberWordsEnglish(1000000000001LL), " one trillion one");
}

TEST(FormatAmount, FiguresAndCurrency)
{
    const struct {
        db::Value value;
        // The fields are filled in the order FormatAmount takes its arguments. Currency 9 adds no
        // code.
        bool showZero, formatted, withCurrency;
        int currency;
        const char *expected;
    } cases[] = {
        {0, false, true, true, 0, ""},
        {1234.5, true, true, true, 3, "1.234,50 RON"},
        {1234.5, true, true, true, 0, "1.234,50 ΕΥΡΩ"},
        {1234.5, true, true, true, 2, "1.234,50 BGN"},
        {1234.5, true, true, true, 9, "1.234,50"},
        {1234.5, true, true, false, 0, "1.234,50"},
        {0, true, true, false, 0, "0,00"},
        {db::Value(), true, true, true, 0, "0,00 ΕΥΡΩ"},
        {"", false, true, true, 0, ""},
        {"12,5", true, true, false, 0, "12,50"},
        {1234.5, true, false, true, 0, "1234,5"},
        {-1234567.891, true, true, false, 0, "-1.234.567,89"},
    };
    // A zero or empty value with showZero false gives "", while no value with showZero true prints
    // 0,00. Unformatted output keeps the regional comma but has no grouping and no fixed decimals,
    // and -1234567.891 is shown with two decimals.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(FormatAmount(c.value, c.showZero, c.formatted, c.withCurrency, c.currency),
                  QString::fromUtf8(c.expected));
    }
}

} // namespace
