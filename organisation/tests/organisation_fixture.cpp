/*
 * Implements the OrganisationTest helpers on top of an MdiTest session. They open the main window
 * with the organisation's windows registered, open windows through menu entries, and seed rights
 * rows for user 1. They also collect the texts of shown boxes, count table writes with temporary
 * triggers, and drive line inputs and buttons the way a user would.
 */
#include "organisation_fixture.h"

#include "organisation/organisation_windows.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

namespace orgtest {

shell::frmMdi &OrganisationTest::OpenMain(shell::RegisterWindowsFunction more)
{
    // The `more` registrar comes after the organisation's in the list.
    shell::frmMdi &window =
        Open(more ? shell::ProgramWindows({organisation::RegisterOrganisationWindows, more})
                  : shell::ProgramWindows({organisation::RegisterOrganisationWindows}));
    window.resize(1100, 760);
    window.show();
    window.Activate();
    QApplication::processEvents();
    // Forgets the boxes shown while the window started, so a test sees only its own.
    answers.Clear();
    return window;
}

organisation::RecordWindow *OrganisationTest::OpenFromMenu(const QString &entry,
                                                           const QString &window)
{
    if (!mdi)
        OpenMain();
    // Triggers the entry's action as a click would. The result is null when the window is not open
    // or is not a RecordWindow.
    mdi->MenuEntry(entry)->trigger();
    QApplication::processEvents();
    return qobject_cast<organisation::RecordWindow *>(mdi->ChildWindow(window));
}

void OrganisationTest::Rights(const QString &key, int userNew, int userEdit, int userDelete)
{
    // UserUse is always -1. The three flags come from the caller.
    db().Execute(QStringLiteral("INSERT INTO UsersAuthorities (Userid, UserObject, UserUse, "
                                "UserNew, UserEdit, UserDelete) VALUES (1, ?, -1, ?, ?, ?)"),
                 {key, userNew, userEdit, userDelete});
}

QStringList OrganisationTest::MessageTexts() const
{
    QStringList texts;
    for (const shell::Message &message : answers.messages())
        texts << message.text;
    return texts;
}

void OrganisationTest::CountWrites(const QString &table)
{
    // The temporary table and triggers exist only on this connection. The table is never emptied,
    // so Writes() counts every row written since the first CountWrites call. For example, two
    // accepted list edits give 2.
    db().Execute(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS TestWrites (N INTEGER)"));
    for (const char *event : {"INSERT", "UPDATE", "DELETE"})
        db().Execute(QStringLiteral("CREATE TEMP TRIGGER TestWrites_%1_%2 AFTER %2 ON %1 "
                                    "BEGIN INSERT INTO TestWrites VALUES (1); END")
                         .arg(table, QLatin1String(event)));
}

int OrganisationTest::Writes()
{
    return int(db().Scalar(QStringLiteral("SELECT COUNT(*) FROM TestWrites")).toInt());
}

void OrganisationTest::Type(QWidget *window, const QString &name, const QString &text)
{
    // setModified marks the text as typed, and clearFocus produces the focus-out that ends an
    // edit, so the window handles the text as a user's entry.
    auto *input = Get<QLineEdit>(window, name);
    input->setFocus();
    input->setText(text);
    input->setModified(true);
    input->clearFocus();
}

void OrganisationTest::Click(QWidget *window, const QString &name)
{
    Get<QPushButton>(window, name)->click();
    // Lets work queued by the click run before the test checks results.
    QApplication::processEvents();
}

bool OrganisationTest::Enabled(QWidget *window, const QString &name)
{
    return Get<QWidget>(window, name)->isEnabled();
}

} // namespace orgtest
