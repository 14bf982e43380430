/*
 * Helpers for the window tests. OpenFromMenu has to come first: it builds the main window with the
 * hours and loans windows and the people windows registered, triggers a menu entry, and keeps the
 * opened child in `window`. Click, ListAndSelect and the tests then use that `window`, and
 * MessageTexts reads the messages collected in answers.
 */
#include "windows_fixture.h"

#include "pay/inputs/hours_loans_windows.h"
#include "people/windows.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>

namespace inputstest {

QWidget *WindowTest::OpenFromMenu(const QString &entry, const QString &name)
{
    shell::frmMdi &main = Open(shell::ProgramWindows(
        {payinputs::RegisterHoursAndLoansWindows, people::RegisterPeopleWindows}));
    // The main window is given a size, then shown and activated before the menu is triggered, so
    // the child opens inside a visible area.
    main.resize(1200, 800);
    main.show();
    main.Activate();
    QApplication::processEvents();
    // Clears the messages from opening the main window, so that only those from the entry itself
    // are counted.
    answers.Clear();
    main.MenuEntry(entry)->trigger();
    QApplication::processEvents();
    // Null if no child of that name opened.
    window = main.ChildWindow(name);
    return window;
}

void WindowTest::Click(const QString &button)
{
    auto *found = shelltest::Find<QPushButton>(window, button);
    ASSERT_NE(found, nullptr);
    // A failed ASSERT here returns from this helper only; the calling test goes on with the
    // failure recorded.
    ASSERT_TRUE(found->isVisible() && found->isEnabled()) << button.toStdString();
    found->click();
    QApplication::processEvents();
}

void WindowTest::ListAndSelect()
{
    Click(QStringLiteral("cmdContinueSelect"));
    Click(QStringLiteral("cmdSelect"));
}

QStringList WindowTest::MessageTexts() const
{
    QStringList texts;
    for (const shell::Message &message : answers.messages())
        texts << message.text;
    return texts;
}

void WindowTest::Rights(const QString &key, bool userNew, bool userEdit, bool userDelete)
{
    // Adds a rights row for user 1 on the given key; db::YesNo converts each bool to the stored
    // form.
    db().Execute(QStringLiteral("INSERT INTO UsersAuthorities (Userid, UserObject, UserUse, "
                                "UserNew, UserEdit, UserDelete) VALUES (1, ?, -1, ?, ?, ?)"),
                 {key, db::YesNo(userNew), db::YesNo(userEdit), db::YesNo(userDelete)});
}

} // namespace inputstest
