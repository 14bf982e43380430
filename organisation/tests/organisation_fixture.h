#pragma once

#include "organisation/record_window.h"
#include "shell/main_window.h"
#include "testing/shell/mdi_fixture.h"

#include <QString>
#include <QStringList>
#include <ostream>

inline std::ostream &operator<<(std::ostream &os, const QString &text)
{
    return os << text.toStdString();
}
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace orgtest {

using shelltest::Find;

// A logged-in session (see MdiTest) in the real main window with the organisation's windows.
class OrganisationTest : public shelltest::MdiTest {
protected:
    // The main window, shown and activated; the boxes of its start are forgotten. `more` adds
    // windows after the organisation's (a test's stand-in for one of them).
    shell::frmMdi &OpenMain(shell::RegisterWindowsFunction more = nullptr);
    // Opens a window through its menu entry; null when it did not open.
    organisation::RecordWindow *OpenFromMenu(const QString &entry, const QString &window);

    // The rights row of the current user (user 1) on a key.
    void Rights(const QString &key, int userNew, int userEdit, int userDelete);

    // The texts of the boxes shown since the last Clear.
    QStringList MessageTexts() const;

    // Counts the rows written to `table` from now on (inserts, updates, deletes).
    void CountWrites(const QString &table);
    int Writes();

    template <typename T> T *Get(QWidget *window, const QString &name)
    {
        return Find<T>(window, name);
    }
    // Types into a line input as the user does: focus, replace the text, leave.
    void Type(QWidget *window, const QString &name, const QString &text);
    void Click(QWidget *window, const QString &name);
    bool Enabled(QWidget *window, const QString &name);
};

} // namespace orgtest
