#pragma once

#include "inputs_fixture.h"
#include "testing/shell/mdi_fixture.h"

#include <QString>
#include <QStringList>

namespace inputstest {

// The real main window with the hours and loans windows and the employees' own, and one window
// of them open.
class WindowTest : public shelltest::MdiTest {
protected:
    // Opens the main window and then the window of a menu entry.
    QWidget *OpenFromMenu(const QString &entry, const QString &window);
    void Click(const QString &button);
    // "Συνέχεια" on the filters, then "Επιλογή" on the list's first employee.
    void ListAndSelect();
    QStringList MessageTexts() const;
    // The user's New, Edit and Delete rights on a window key.
    void Rights(const QString &key, bool userNew, bool userEdit, bool userDelete);

    QWidget *window = nullptr;
};

} // namespace inputstest
