/*
 * Checks that values stored in the user's International settings are read back by item number and
 * put into use as the current regional symbols, which then drive number parsing. The fixture
 * removes each written key and makes the Greek symbols current again, so the changed symbols don't
 * reach later tests.
 */
#include "common/locale_settings.h"
#include "common/money.h"
#include "platform/settings/settings.h"

#include <gtest/gtest.h>

namespace {

// Stores the user's values for the test and puts the symbols in use back afterwards.
class LocaleSettingsTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        for (const char *name : {"sDecimal", "sThousand", "sDate", "sTime", "iTime", "sLongDate"})
            settings::Remove(settings::Scope::User, QStringLiteral("International/") + name);
        regional::SetCurrent(regional::Greek());
    }
};

TEST_F(LocaleSettingsTest, ReadsTheStoredValuesAndPutsThemInUse)
{
    ASSERT_TRUE(regional::SetInternationalValue("sDecimal", "."));
    ASSERT_TRUE(regional::SetInternationalValue("sThousand", ","));
    ASSERT_TRUE(regional::SetInternationalValue("sDate", "-"));
    ASSERT_TRUE(regional::SetInternationalValue("sTime", "."));
    ASSERT_TRUE(regional::SetInternationalValue("iTime", "0"));
    ASSERT_TRUE(regional::SetInternationalValue("sLongDate", "dddd, MMMM d, yyyy"));

    // Items are read by number; a number the code doesn't handle, such as 99, gives an empty text.
    EXPECT_EQ(GetLocaleValue(14), ".");
    EXPECT_EQ(GetLocaleValue(34), "0");
    EXPECT_EQ(GetLocaleValue(99), "");

    const regional::Symbols symbols = ReadLocaleSettings();
    EXPECT_EQ(symbols, (regional::Symbols{".", ",", "-", ".", "0", "0"}));
    EXPECT_EQ(regional::Current(), symbols);
    // With the point as decimal symbol and the comma as thousand symbol now current, 1,234.5 is
    // read as 1234.5.
    EXPECT_EQ(ToDouble("1,234.5"), 1234.5);
}

TEST_F(LocaleSettingsTest, AnEmptyItemBecomesOneBlank)
{
    ASSERT_TRUE(regional::SetInternationalValue("sThousand", ""));
    // An empty stored thousand symbol is read as a single blank, not as an empty text.
    EXPECT_EQ(ReadLocaleSettings().thousandSymbol, " ");
}

} // namespace
