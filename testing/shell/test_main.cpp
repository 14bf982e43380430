#include "platform/settings/settings.h"
#include "shell/application.h"

#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// The main of the test programs that show windows: the programs' application, the program's
// settings in a folder of their own, an English system locale.
int main(int argc, char **argv)
{
    // The system locale of these tests is English; the program's own settings are stored per user.
    qputenv("LC_ALL", "en_US.UTF-8");
    qputenv("LANG", "en_US.UTF-8");
    QStandardPaths::setTestModeEnabled(true);
    QTemporaryDir settingsDir;
    settings::SetBaseFolder(settingsDir.path());
    shell::Application app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
