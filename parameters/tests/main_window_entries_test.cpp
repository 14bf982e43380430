/*
 * Opens the main window with the parameter windows registered, then triggers four menu entries in
 * turn. For each entry it checks that the named child window opens, that the entry is disabled
 * while the window is open, and that it becomes the active form. After the child is closed and
 * destroyed, the entry must be enabled again.
 */
#include "parameters/parameters_windows.h"
#include "parameters_fixture.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>

namespace {

class MainWindowEntriesTest : public paramtest::SessionTest {};

TEST_F(MainWindowEntriesTest, TheMenuEntriesOpenTheWindowsOnceEach)
{
    shell::frmMdi &window = Open(shell::ProgramWindows({parameters::RegisterParameterWindows}));
    window.show();
    window.Activate();

    const std::pair<const char *, const char *> entries[] = {
        {"mnuParamPay_0", "frmMKlim"},
        {"mnuParamPay_1", "frmMKlimUnified"},
        {"mnuParamPay_2", "frmFamilyBonus"},
        {"mnuParamPay_4", "frmMKlimUnifiedTwo"},
    };
    for (const auto &[name, windowName] : entries) {
        SCOPED_TRACE(name);
        QAction *entry = window.MenuEntry(QString::fromLatin1(name));
        ASSERT_NE(entry, nullptr);
        EXPECT_TRUE(entry->isEnabled());
        entry->trigger();
        QWidget *child = window.ChildWindow(QString::fromLatin1(windowName));
        ASSERT_NE(child, nullptr);
        EXPECT_FALSE(entry->isEnabled());
        EXPECT_EQ(context.ActiveFormName, QString::fromLatin1(windowName));
        child->close();
        // Closing only schedules deletion, so pending deferred deletes are run before checking
        // that the child is gone and its entry is re-enabled.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(window.ChildWindow(QString::fromLatin1(windowName)), nullptr);
        EXPECT_TRUE(entry->isEnabled());
    }
    // No message box may appear for any of the four entries.
    EXPECT_TRUE(answers.messages().empty()) << answers.Transcript().toStdString();
}

} // namespace
