/*
 * Runs the maintenance tests in one QApplication under a fixed en_US UTF-8 locale, with Qt's
 * test-mode standard paths and the settings folder kept in a temporary directory. The helpers give
 * tests the Greek regional values, a file's bytes, a folder's entries and a child program's exit
 * code.
 */
#include "maintenance_test_support.h"

#include "platform/locale/regional.h"
#include "platform/settings/settings.h"
#include "shell/regional_window.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace maintenancetest {

void UseGreekRegionalSettings()
{
    // A value that fails to apply fails the test; ASSERT_TRUE in a void helper returns only from
    // this helper, so the caller goes on unless it checks for a fatal failure.
    for (const auto &[name, value] : shell::GreekRegionalValues())
        ASSERT_TRUE(regional::SetInternationalValue(name, value));
}

QByteArray FileBytes(const QString &path)
{
    QFile file(path);
    // A missing or unreadable file gives an empty array, the same as an empty file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList FilesIn(const QString &folder)
{
    // Subfolders and hidden entries are listed too, sorted by name; only "." and ".." are left
    // out.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::Dirs | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

int RunTool(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    // A run that does not end within 60 seconds, or never starts, gives -1, and so does a crash,
    // so none of them can pass for exit code 0.
    if (!process.waitForFinished(60000))
        return -1;
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

} // namespace maintenancetest

int main(int argc, char **argv)
{
    // Set before QApplication is made, so the application's locale comes from these values.
    qputenv("LC_ALL", "en_US.UTF-8");
    qputenv("LANG", "en_US.UTF-8");
    QStandardPaths::setTestModeEnabled(true);
    // settingsDir lives until main returns, so the folder stays for every test and is removed
    // afterwards.
    QTemporaryDir settingsDir;
    settings::SetBaseFolder(settingsDir.path());
    QApplication app(argc, argv);
    // Tests open and close windows; without this, closing the last one would quit the application
    // during the run.
    QApplication::setQuitOnLastWindowClosed(false);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
