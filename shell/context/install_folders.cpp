/*
 * Finds the shared folder relative to the executable, and falls back to a fixed data folder when
 * the installed one is absent.
 */
#include "shell/context/install_folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace shell {

QString ProgramFolder()
{
    return QDir(QCoreApplication::applicationDirPath())
        .absoluteFilePath(QStringLiteral("../share/ravelt"));
}

QString InstallDataDir()
{
    const QString installed = QDir(ProgramFolder()).filePath(QStringLiteral("data"));
    if (QFileInfo::exists(installed))
        return installed;
    // This path comes from the RAVELT_SOURCE_DATA_DIR macro.
    return QStringLiteral(RAVELT_SOURCE_DATA_DIR);
}

} // namespace shell
