#include "platform/db/database.h"
#include "platform/files/run_folder.h"
#include "platform/locale/regional.h"
#include "platform/settings/settings.h"
#include "testing/program_data.h"

#include <QGuiApplication>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// The main of the test programs of a library without widgets: the program's settings in a
// folder of their own, an English system locale with the Greek regional settings the program
// requires, the GUI application that fonts and PDFs need, and the boxes watched for held reads.
int main(int argc, char **argv)
{
    qputenv("LC_ALL", "en_US.UTF-8");
    qputenv("LANG", "en_US.UTF-8");
    QTemporaryDir settingsDir;
    settings::SetBaseFolder(settingsDir.path());
    // The account's folders (home, application data, runtime) are the test program's own
    // (testing/test_home.cpp); the programs these tests start share them.
    fixtures::UseProgramDataFolder();
    QGuiApplication app(argc, argv);
    db::SetTemporaryFolder(files::RunFoldersRoot());
    regional::SetCurrent(regional::Greek());
    // No box or dialog comes up while a connection holds a read: every other workstation's save
    // would wait on the clerk.
    db::WatchBoxes([](const QString &path) {
        ADD_FAILURE() << "a box came up over a read held of " << path.toStdString();
    });
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
