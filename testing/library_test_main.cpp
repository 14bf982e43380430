#include "platform/locale/regional.h"
#include "platform/settings/settings.h"
#include "testing/program_data.h"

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
    QTemporaryDir settingsDir;
    settings::SetBaseFolder(settingsDir.path());
    // The account's application-data folder, where the programs keep their own files and the
    // scratch copies of their runs, is the tests' own; the programs these tests start share it.
    fixtures::UseHomeIn(settingsDir.path());
    QGuiApplication app(argc, argv);
    regional::SetCurrent(regional::Greek());
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
