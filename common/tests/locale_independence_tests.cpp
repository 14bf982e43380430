/*
 * Checks that several functions give the same text whatever the C and Qt process locales are.
 * These are the number and date conversions, the SQL literals and the amounts in words. Results
 * collects one output from each call. ProcessLocale switches both locales for one scope and puts
 * the previous ones back when the scope ends. The same expected list must match under the C
 * locale, three spellings of a Greek locale and a US English one, so no output may depend on the
 * process locale.
 */
#include "common/amount_words.h"
#include "common/money.h"
#include "common/sql_literals.h"
#include "common/texts.h"

#include <QLocale>
#include <QStringList>
#include <clocale>
#include <gtest/gtest.h>

namespace {

// Results of a spread of calls that read or write numbers and dates as text.
QStringList Results()
{
    return {
        QString::number(ComputeDouble("12,5", "*", 2)),
        QString::number(ComputeDouble("1.234,56", "+", 0.125)),
        QString::number(ComputeDouble(-2.675, "+", 0)),
        QString::number(ToDouble("1,5E3")),
        CleanNumberText(-0.5),
        SqlText(12.5),
        SqlNumber("1.234,56"),
        SqlNumber(1e-5),
        NumberText("12,50"),
        SqlDate("15/11/2021 10:30"),
        DateKey("5/3/1899"),
        DateToYyyymmdd("29/2/2000"),
        WeekdayNameOf("7/1/2024"),
        FixedAmountText(1234.5, "#,###,##0.00", 12),
        JoinNonEmpty(", ", {"Οδός", 12.5}),
        FormatAmount(1234567.5, true, true, true, 0),
        AmountInWords(21345.67),
        AmountInWordsGreek("1.234,56"),
        AmountInWordsEnglish(12.5, 2),
    };
}

class ProcessLocale {
public:
    ProcessLocale(const char *cLocale, const QLocale &qtLocale)
        : savedC_(std::setlocale(LC_ALL, nullptr)), savedQt_(QLocale())
    {
        // A locale that isn't installed leaves the C locale as it was; Qt's default still changes.
        std::setlocale(LC_ALL, cLocale);
        QLocale::setDefault(qtLocale);
    }
    ~ProcessLocale()
    {
        std::setlocale(LC_ALL, savedC_.c_str());
        QLocale::setDefault(savedQt_);
    }

private:
    // The name is copied into a std::string because the pointer setlocale returns may be
    // overwritten by the next setlocale call.
    std::string savedC_;
    QLocale savedQt_;
};

TEST(LocaleIndependence, SameResultsUnderCAndGreekProcessLocales)
{
    // Entries follow the order of Results. Comma-decimal inputs such as 12,5 are read the same way
    // under every locale, so 12,5 times 2 is always 25. SqlText keeps the comma inside its quotes,
    // while SqlNumber writes a point.
    const QStringList expected = {
        "25",
        "1234.69",
        "-2.68",
        "1500",
        "-0.5",
        "'12,5'",
        "1234.56",
        "0.00001",
        "12.50",
        "'2021-11-15'",
        "19000305",
        "20000229",
        "Κυριακή",
        "000000123450",
        "Οδός, 12,5",
        "1.234.567,50 ΕΥΡΩ",
        "ΕΙΚΟΣΙ ΜΙΑ ΧΙΛΙΑΔΕΣ ΤΡΙΑΚΟΣΙΑ ΣΑΡΑΝΤΑ ΠΕΝΤΕ ΕΥΡΩ και ΕΞΗΝΤΑ ΕΠΤΑ ΛΕΠΤΑ",
        "Χίλια Διακόσια Τριάντα Τέσσερα Ευρώ και Πενήντα Έξι Λεπτά",
        "Twelve and fifty BGN",
    };
    {
        ProcessLocale c("C", QLocale::c());
        EXPECT_EQ(Results(), expected);
    }
    // The name of the Greek locale differs between systems, so all three spellings are tried.
    // Whichever one is installed runs the check under a Greek C locale. A name that isn't
    // installed still runs it with the Greek Qt default.
    for (const char *greek : {"el_GR.UTF-8", "el_GR.utf8", "el_GR"}) {
        ProcessLocale el(greek, QLocale(QLocale::Greek, QLocale::Greece));
        EXPECT_EQ(Results(), expected) << greek;
    }
    {
        ProcessLocale us("en_US.UTF-8", QLocale(QLocale::English, QLocale::UnitedStates));
        EXPECT_EQ(Results(), expected);
    }
}

} // namespace
