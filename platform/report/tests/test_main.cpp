#include "platform/locale/regional.h"
#include "platform/settings/settings.h"

#include <QApplication>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    qputenv("LC_ALL", "en_US.UTF-8");
    QStandardPaths::setTestModeEnabled(true);
    QTemporaryDir settingsDir;
    settings::SetBaseFolder(settingsDir.path());
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    regional::SetCurrent(regional::Greek());
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
