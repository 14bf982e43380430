#include "parameters/parameters_windows.h"
#include "parameters_fixture.h"
#include "shell/main_window.h"
#include "shell/window_registry.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QMdiSubWindow>
#include <memory>

namespace {

class MainWindowEntriesTest : public paramtest::SessionTest {};

TEST_F(MainWindowEntriesTest, TheMenuEntriesOpenTheWindowsOnceEach)
{
    shell::WindowRegistry windows = shell::ShellWindows();
    parameters::RegisterWindows(windows);
    shell::frmMdi mdi(context, messages, std::move(windows));
    mdi.show();
    mdi.Activate();

    const std::pair<const char *, const char *> entries[] = {
        {"mnuParamPay_0", "frmMKlim"},
        {"mnuParamPay_1", "frmMKlimUnified"},
        {"mnuParamPay_2", "frmFamilyBonus"},
        {"mnuParamPay_4", "frmMKlimUnifiedTwo"},
    };
    for (const auto &[name, windowName] : entries) {
        SCOPED_TRACE(name);
        QAction *entry = mdi.MenuEntry(QString::fromLatin1(name));
        ASSERT_NE(entry, nullptr);
        EXPECT_TRUE(entry->isEnabled());
        entry->trigger();
        QWidget *window = mdi.ChildWindow(QString::fromLatin1(windowName));
        ASSERT_NE(window, nullptr);
        EXPECT_FALSE(entry->isEnabled());
        EXPECT_EQ(context.ActiveFormName, QString::fromLatin1(windowName));
        window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(mdi.ChildWindow(QString::fromLatin1(windowName)), nullptr);
        EXPECT_TRUE(entry->isEnabled());
    }
    EXPECT_TRUE(answers.messages().empty()) << answers.Transcript();
}

} // namespace
