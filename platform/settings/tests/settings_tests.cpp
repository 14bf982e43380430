/*
 * Tests the settings functions against a fresh temporary folder for each test. SetUp points both
 * scopes at that folder, so no test reads another test's files or the real settings. The tests
 * check where each scope's file lives, that the two scopes stay apart, that a missing key differs
 * from an empty value, that backslash keys form sub-keys, that removal works on both values and
 * sub-keys, and that Greek text survives the file.
 */
#include "platform/settings/settings.h"

#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A temporary folder that could not be made would send the stores to an invalid path, so
        // the test stops here.
        ASSERT_TRUE(folder_.isValid());
        settings::SetBaseFolder(folder_.path());
    }
    // QTemporaryDir removes the folder, and both INI files in it, when the fixture is destroyed.
    QTemporaryDir folder_;
};

TEST_F(SettingsTest, BothScopesLiveUnderTheBaseFolder)
{
    ASSERT_TRUE(settings::SetValue(settings::Scope::Machine, "DBPath", "/srv/ravelt"));
    ASSERT_TRUE(settings::SetValue(settings::Scope::User, "BackupOnExit", "1"));

    const QString machine = settings::FilePath(settings::Scope::Machine);
    const QString user = settings::FilePath(settings::Scope::User);
    EXPECT_TRUE(machine.startsWith(folder_.path() + "/machine/"));
    EXPECT_TRUE(user.startsWith(folder_.path() + "/user/"));
    // The file sits at <scope folder>/Korvane/TarvinoPro.ini, taken from the organisation and
    // application names.
    EXPECT_TRUE(machine.endsWith("Korvane/TarvinoPro.ini"));
    // The files exist only because SetValue syncs before it returns.
    EXPECT_TRUE(QFileInfo::exists(machine));
    EXPECT_TRUE(QFileInfo::exists(user));
}

TEST_F(SettingsTest, UserScopeDoesNotSeeMachineValues)
{
    ASSERT_TRUE(settings::SetValue(settings::Scope::Machine, "DBPath", "/srv/ravelt"));
    // With fallbacks off, a machine value does not show through in the user scope, even as a
    // default.
    EXPECT_FALSE(settings::Contains(settings::Scope::User, "DBPath"));
    EXPECT_EQ(settings::Text(settings::Scope::User, "DBPath", "?"), "?");
    EXPECT_EQ(settings::Text(settings::Scope::Machine, "DBPath", "?"), "/srv/ravelt");
}

TEST_F(SettingsTest, MissingAndEmptyValuesDiffer)
{
    // An empty text is still a stored key: Contains sees it and Text returns "" rather than the
    // default.
    ASSERT_TRUE(settings::SetValue(settings::Scope::User, "Blank", QString()));
    EXPECT_TRUE(settings::Contains(settings::Scope::User, "Blank"));
    EXPECT_EQ(settings::Text(settings::Scope::User, "Blank", "default"), "");
    EXPECT_EQ(settings::Text(settings::Scope::User, "Missing", "default"), "default");
}

TEST_F(SettingsTest, BackslashSeparatesSubKeys)
{
    // The comma in the value checks that a stored text comes back as one text, not as a list.
    ASSERT_TRUE(
        settings::SetValue(settings::Scope::User, "rTFEmail12\\Prn\\PrnName", "Λέιζερ, 2ος"));
    EXPECT_EQ(settings::Text(settings::Scope::User, "rTFEmail12/Prn/PrnName"), "Λέιζερ, 2ος");

    auto store = settings::Open(settings::Scope::User);
    store->beginGroup("rTFEmail12");
    // The backslash key was stored as nested groups, so the store sees "Prn" as a child group of
    // "rTFEmail12".
    EXPECT_EQ(store->childGroups(), QStringList{"Prn"});
}

TEST_F(SettingsTest, RemoveDeletesValueOrSubKey)
{
    ASSERT_TRUE(settings::SetValue(settings::Scope::User, "A\\B", "1"));
    ASSERT_TRUE(settings::SetValue(settings::Scope::User, "A\\C", "2"));
    ASSERT_TRUE(settings::Remove(settings::Scope::User, "A\\B"));
    EXPECT_FALSE(settings::Contains(settings::Scope::User, "A/B"));
    EXPECT_TRUE(settings::Contains(settings::Scope::User, "A/C"));
    // Removing a group name removes every key under it.
    ASSERT_TRUE(settings::Remove(settings::Scope::User, "A"));
    EXPECT_FALSE(settings::Contains(settings::Scope::User, "A/C"));
}

TEST_F(SettingsTest, GreekTextSurvivesTheFile)
{
    ASSERT_TRUE(settings::SetValue(settings::Scope::User, "Σημείωση", "Καλημέρα σας"));
    settings::SetBaseFolder(folder_.path()); // a fresh store reads the file back
    // Both the Greek key and the Greek value must come back from the INI file unchanged.
    EXPECT_EQ(settings::Text(settings::Scope::User, "Σημείωση"), "Καλημέρα σας");
}

} // namespace
