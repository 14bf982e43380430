#pragma once

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QString>
#include <QWidget>

namespace fixtures {

// Saves a picture of `window` as <name>.png in the folder named by RAVELT_SCREENSHOT_DIR.
// Returns false when no folder is set (the caller skips) or the picture cannot be written.
inline bool GrabWindow(QWidget *window, const QString &name)
{
    const QString folder = qEnvironmentVariable("RAVELT_SCREENSHOT_DIR");
    if (folder.isEmpty() || window == nullptr)
        return false;
    QDir().mkpath(folder);
    window->show();
    QApplication::processEvents();
    return window->grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

// True when the run asks for pictures of the windows.
inline bool GrabsWanted()
{
    return !qEnvironmentVariable("RAVELT_SCREENSHOT_DIR").isEmpty();
}

// For a test that checks behaviour and leaves a picture on the way: true when no picture is
// wanted or it was written.
inline bool GrabIfWanted(QWidget *window, const QString &name)
{
    return !GrabsWanted() || GrabWindow(window, name);
}

// The whole screen (a desktop with its window manager's frames): true when no picture is wanted
// or it was written.
inline bool GrabScreenIfWanted(const QString &name)
{
    if (!GrabsWanted())
        return true;
    const QString folder = qEnvironmentVariable("RAVELT_SCREENSHOT_DIR");
    QDir().mkpath(folder);
    // What the program asked of the window system (a window placed, grown, painted) reaches the
    // screen, and what came back of it is handled, before the picture.
    QGuiApplication::sync();
    QCoreApplication::processEvents();
    return QGuiApplication::primaryScreen()->grabWindow(0).save(
        QDir(folder).filePath(name + QStringLiteral(".png")));
}

} // namespace fixtures
