#include "platform/db/database.h"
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
    // No box or dialog comes up while a connection holds a read: every other workstation's save
    // would wait on the clerk.
    db::WatchBoxes([](const QString &path) {
        ADD_FAILURE() << "a box came up over a read held of " << path.toStdString();
    });
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
