// The declaration tool's choices, checked and handed over without a window.

#include "files/insurance/apd_options.h"

#include <gtest/gtest.h>

namespace {

using insurance::ApdOptions;

TEST(ApdOptions, EachRefusalNamesTheControlToMend)
{
    // One set of choices, with the control its refusal should name.
    struct Case {
        const char *name;
        ApdOptions options;
        const char *control; // "" when the choices pass
    };
    // Each variant is built from defaults or from the one before, so extraTerm is a supplementary
    // pay-period choice at position 12 with no display month.
    ApdOptions payPeriod;
    payPeriod.frequency = insurance::kFrequencyPayPeriod;
    ApdOptions supplementary = payPeriod;
    supplementary.type = insurance::kTypeSupplementary;
    ApdOptions extraTerm = supplementary;
    extraTerm.periodPosition = 12;
    ApdOptions pause;
    pause.type = insurance::kTypeExtraordinary;
    // The pause-date control is marked as shown, but its date is left unset.
    pause.pauseDateShown = true;
    ApdOptions repeat;
    repeat.type = insurance::kTypeResubmission;
    const Case cases[] = {
        {"Normal", ApdOptions{}, ""},
        {"PayPeriodNotSupplementary", payPeriod, "cmbAPD_Type"},
        {"PayPeriodSupplementary", supplementary, ""},
        {"ExtraTermWithoutDisplayMonth", extraTerm, "cmbPayMonths"},
        {"ExtraordinaryWithoutPauseDate", pause, "mhPauseDate"},
        {"ResubmissionWithoutItsType", repeat, "cmbAPD_Repeat_Type"},
    };
    for (const Case &c : cases) {
        const auto refusal = insurance::ApdOptionsRefusal(c.options);
        // When there is no refusal the empty string is compared, which matches the passing cases;
        // the case name is printed on failure.
        EXPECT_EQ(refusal ? refusal->control.toStdString() : std::string(), c.control) << c.name;
    }
}

TEST(ApdOptions, TheToolParametersCarryTheChoices)
{
    ApdOptions options;
    options.type = insurance::kTypeResubmission;
    options.repeatType = insurance::kTypeExtraordinary;
    options.pauseDate = QDate(2024, 3, 15);
    options.year = 2024;
    options.periodValue = 3;
    options.onlyAlternatives = true;
    options.fund = 1;
    // Each checked index holds one choice: 1 the period value, 2 the year, 4 the pause date, 5 the
    // resubmission's type, 7 onlyAlternatives as 1 and 10 the fund.
    insurance::ToolParameters params;
    insurance::FillApdToolParams(options, params);
    EXPECT_EQ(params[1].toInt(), 3);
    EXPECT_EQ(params[2].toInt(), 2024);
    EXPECT_EQ(params[4].toDate(), QDate(2024, 3, 15));
    EXPECT_EQ(params[5].toInt(), insurance::kTypeExtraordinary);
    // Index 6 is expected to hold an empty string.
    EXPECT_EQ(params[6].toString(), QString());
    EXPECT_EQ(params[7].toInt(), 1);
    EXPECT_EQ(params[10].toInt(), 1);
    EXPECT_FALSE(insurance::OnlyAuxiliary(params));
    // Putting the supplementary type at index 3 turns OnlyAuxiliary from false to true.
    params[3] = insurance::kTypeSupplementary;
    EXPECT_TRUE(insurance::OnlyAuxiliary(params));
}

} // namespace
