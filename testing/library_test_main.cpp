#include "platform/db/database.h"
#include "platform/files/run_folder.h"
#include "platform/locale/regional.h"
#include "platform/settings/settings.h"

#include <QGuiApplication>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// The main of the test programs of a library without widgets: the program's settings in a
// folder of their own, an English system locale with the Greek regional settings the program
// requires, and the GUI application that fonts and PDFs need.
int main(int argc, char **argv)
{
    qputenv("LC_ALL", "en_US.UTF-8");
    qputenv("LANG", "en_US.UTF-8");
    QStandardPaths::setTestModeEnabled(true);
    QTemporaryDir settingsDir;
    settings::SetBaseFolder(settingsDir.path());
    QGuiApplication app(argc, argv);
    db::SetTemporaryFolder(files::RunFoldersRoot());
    regional::SetCurrent(regional::Greek());
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
