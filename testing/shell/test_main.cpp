#include "platform/db/database.h"
#include "platform/files/run_folder.h"
#include "platform/settings/settings.h"
#include "shell/application.h"
#include "testing/program_data.h"

#include <QDir>
#include <QFile>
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
    // The account's application-data folder, where the programs keep their own files and the
    // scratch copies of their runs, is the tests' own; the programs these tests start share it.
    fixtures::UseHomeIn(settingsDir.path());
    // The session's runtime folder, where the programs keep their single-copy locks, is the
    // tests' own; the programs these tests start inherit it.
    const QString runtimeDir = settingsDir.filePath(QStringLiteral("runtime"));
    QDir().mkpath(runtimeDir);
    QFile::setPermissions(runtimeDir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtimeDir));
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
