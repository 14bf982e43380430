#pragma once

#include <QString>

namespace shell {

// What the context-change dialogs, the calendar and the calculator ask of the main window.
// The main window implements it; the dialogs call it by their own window names
// ("frmChangePayTerm", "frmChangeCompany", "frmChangeDate", "frmChangeStation",
// "frmChangeUser", "frmCalendar", "frmCalculator").
class ContextHost {
public:
    virtual ~ContextHost() = default;

    // Rewrites a status-bar panel: 1 pay term, 2 company, 3 workstation, 4 user, 5 working date.
    virtual void SetPanelText(int panel, const QString &text) = 0;

    // A change dialog is open: the toolbar, the other windows and the menus "Αρχεία",
    // "Εργαλεία" and "Παράθυρο" go out of reach; for "frmChangeDate" also "Για την εφαρμογή".
    virtual void ChangeDialogOpened(const QString &windowName) = 0;

    // A change dialog, the calendar or the calculator has closed, whichever way: the toolbar
    // (for a change dialog), the windows its opening put out of reach and the menus come back
    // (the menus once no other window holds them), toolbar buttons 1 to 3 are hidden and 4 to 8
    // shown as the user's rights allow. When the context's ContextChanged is set, the main window
    // clears it and blinks the dialog's panel.
    virtual void RestoreAfterChangeDialog(const QString &windowName) = 0;

    // Closes every other open window but the main window and the pay window; for
    // "frmChangeCompany" the pay window too.
    virtual void UnloadOtherForms(const QString &windowName) = 0;

    // Enables the menus anew and applies the current user's rights (after a user change).
    virtual void EnableAllMenus() = 0;

    // The calendar or the calculator became active: the toolbar is arranged for it (buttons 1
    // to 8 hidden) and the user's toolbar restrictions applied.
    virtual void SetToolbarForForm(const QString &windowName, bool show) = 0;
};

// A host that does nothing, for a window opened without a main window.
class NoContextHost : public ContextHost {
public:
    void SetPanelText(int, const QString &) override {}
    void ChangeDialogOpened(const QString &) override {}
    void RestoreAfterChangeDialog(const QString &) override {}
    void UnloadOtherForms(const QString &) override {}
    void EnableAllMenus() override {}
    void SetToolbarForForm(const QString &, bool) override {}
};

} // namespace shell
