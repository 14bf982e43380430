#pragma once

#include "platform/files/files.h"
#include "testing/shell/shell_test_support.h"

#include <QDir>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace maintenancetest {

using shelltest::FileBytes;
using shelltest::Find;

// Every name in a folder, hidden ones too, sorted.
inline QStringList FilesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::Dirs | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

// Runs an outside tool to its end; its exit code, or -1 when it did not end normally.
inline int RunTool(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return -1;
    return process.exitCode();
}

// Folders that stand in for mounted volumes.
class Volumes {
public:
    files::Volume Add(const QString &name, files::VolumeKind kind)
    {
        QDir(dir_.path()).mkpath(name);
        return {dir_.filePath(name), QString(), kind, std::int64_t(1) << 30};
    }
    QString Path(const QString &name) const { return dir_.filePath(name); }

private:
    QTemporaryDir dir_;
};

} // namespace maintenancetest
