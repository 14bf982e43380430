#pragma once

#include "platform/files/files.h"

#include <QDir>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

namespace maintenancetest {

// The per-user regional settings the main window requires.
void UseGreekRegionalSettings();

QByteArray FileBytes(const QString &path);

// Every name in a folder, hidden ones too, sorted.
QStringList FilesIn(const QString &folder);

// Runs an outside tool to its end; its exit code, or -1 when it did not end normally.
int RunTool(const QString &program, const QStringList &arguments);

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

// A child of `window` found by object name; fails the test when missing.
template <typename T> T *Find(QWidget *window, const QString &name)
{
    T *child = window ? window->findChild<T *>(name) : nullptr;
    EXPECT_NE(child, nullptr) << name.toStdString();
    return child;
}

} // namespace maintenancetest
