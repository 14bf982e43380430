#include "platform/db/database.h"
#include "platform/files/run_folder.h"
#include "platform/settings/settings.h"
#include "shell/application.h"
#include "testing/program_data.h"

#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// The main of the test programs that show windows: the programs' application, the program's
// settings in a folder of their own, an English system locale, the event loop watched for open
// transactions and the boxes for held reads.
int main(int argc, char **argv)
{
    // The system locale of these tests is English; the program's own settings are stored per user.
    qputenv("LC_ALL", "en_US.UTF-8");
    qputenv("LANG", "en_US.UTF-8");
    QTemporaryDir settingsDir;
    settings::SetBaseFolder(settingsDir.path());
    // The account's folders (home, application data, runtime) are the test program's own
    // (testing/test_home.cpp); the programs these tests start share them.
    fixtures::UseProgramDataFolder();
    shell::Application app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    db::SetTemporaryFolder(files::RunFoldersRoot());
    // The event loop never runs while a connection of the program holds a transaction: what a
    // window did meanwhile would share the transaction's fate.
    db::WatchEventLoop([](const QString &path) {
        ADD_FAILURE() << "the event loop ran inside a transaction of " << path.toStdString();
    });
    // Nor does a box or a dialog come up while one holds a read: every other workstation's save
    // would wait on the clerk.
    db::WatchBoxes([](const QString &path) {
        ADD_FAILURE() << "a box came up over a read held of " << path.toStdString();
    });
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
