/*
 * Test helpers for the system windows. OpenMain builds the main window, clears the boxes shown
 * while it opens and returns it. The other helpers find and click children, let deferred work
 * finish, and read the database for before-and-after checks.
 */
#pragma once

#include "maintenance/system_windows.h"
#include "people/windows.h"
#include "shell/main_window.h"
#include "testing/shell/mdi_fixture.h"
#include "testing/window_grab.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QMdiArea>
#include <QTemporaryDir>

namespace systemtest {

// The main window over the program's employee windows and the system windows, the side
// databases taken from `programFolder` (the data folder's own when empty).
class SystemWindowsTest : public shelltest::MdiTest {
protected:
    shell::frmMdi &OpenMain(const QString &programFolder = QString())
    {
        shell::WindowRegistry windows = shell::ProgramWindows({people::RegisterPeopleWindows});
        maintenance::RegisterSystemWindowsFrom(
            windows, programFolder.isEmpty() ? data.programFolder() : programFolder);
        shell::frmMdi &main = Open(std::move(windows));
        main.show();
        main.Activate();
        answers.Clear();
        return main;
    }

    // A missing child fails the test but returns null, so callers must check the result, as Click
    // does.
    template <typename T> T *Find(QWidget *window, const QString &name)
    {
        T *found = window->findChild<T *>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }

    void Click(QWidget *window, const QString &name)
    {
        if (auto *button = Find<QAbstractButton>(window, name))
            button->click();
        Settle();
    }

    // Handles pending events, then deletes objects queued for deletion so closed windows are
    // really gone, then handles any events those deletions posted.
    static void Settle()
    {
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }

    // A hash of the whole database file, compared before and after a run that must not change it.
    QByteArray Checksum()
    {
        QFile file(data.databasePath());
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
    }

    int Count(const QString &sql) { return int(db().Scalar(sql).toInt()); }

    QString Texts() const { return answers.Transcript(); }
};

} // namespace systemtest
