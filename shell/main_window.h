#pragma once

#include "shell/messages/guard.h"
#include "shell/window_registry.h"
#include "shell/windows/context_host.h"

#include <QDate>
#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <exception>
#include <memory>

class QAction;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QToolBar;

namespace db {
class Database;
class Value;
} // namespace db

namespace report {
class ReportHost;
}

namespace shell {

class MessageService;
class ReportWindowHost;
class WorkingContext;

// Toolbar buttons by number.
enum ToolbarButton {
    kFindButton = 1,
    kSortButton,
    kBrowseButton,
    kChangePayTermButton,
    kChangeCompanyButton,
    kChangeDateButton,
    kChangeUserButton,
    kChangeStationButton,
    kCalendarButton,
    kCalcButton,
};

// Status-bar panels by number.
enum StatusPanel {
    kPayTermPanel = 1,
    kCompanyPanel,
    kStationPanel,
    kUserPanel,
    kDatePanel,
};

// The image of the view button: which view of the active record window the button switches to.
inline constexpr int kCardViewImage = 4;  // the card view is shown
inline constexpr int kTableViewImage = 5; // the table view is shown

// Text of status-bar panel 1: the year of the working date, "/", the pay term's name and, for
// the terms that run over a month, the month's name in brackets.
QString PayTermPanelText(db::Database &database, int payTermId, const QString &payTermName,
                         const QDate &workDate);

// The program's version as stored in System.AppVersion: "major.mm.revision".
QString ProgramFullVersionText();

// True when the scheduled update check is due: checks on, a schedule of 0 (daily), 1 (weekly)
// or 2 (monthly), and `today` on or after the last check plus the interval (never checked: due).
bool UpdateCheckDue(const db::Value &checked, const db::Value &schedule, const db::Value &lastDate,
                    const QDate &today);

// How a menu entry starts: its shortcut, hidden, disabled.
struct MenuEntryOptions {
    QString shortcut;
    bool hidden = false;
    bool disabled = false;
};

// The program's main window: menus through which every window is opened, a toolbar, a status
// bar with the working context, and the MDI area of the child windows. Closing it ends the
// program after the shut-down questions.
//
// Menu entries, toolbar buttons (QAction named by their key: "Find", "Sort" ...) and status-bar
// panels ("mnuStatusBar_1" to "_5") carry their object names, so the other windows reach them.
class frmMdi : public QMainWindow, public ContextHost {
    Q_OBJECT
public:
    frmMdi(WorkingContext &context, MessageService &messages,
           WindowRegistry windows = ShellWindows(), QWidget *parent = nullptr);
    ~frmMdi() override;

    WorkingContext &Context() const { return context_; }
    MessageService &Messages() const { return messages_; }
    const WindowRegistry &Windows() const { return windows_; }

    // Fills the five status-bar panels from the working context.
    void FillStatusBar();

    // The work of the first activation (menus by rights, version, update offer, system flags,
    // calendar of the day); later calls do nothing.
    void Activate();
    bool FirstActivationDone() const { return firstActivationDone_; }

    // --- Windows ------------------------------------------------------------------------------

    // Opens a registered window: a child window already open is activated and returned; a new
    // child window is added to the MDI area and returned; a modal dialog is run and nullptr
    // returned. Nothing happens (nullptr) when the name is not registered, the user is barred, or
    // it is a change dialog while a window holds an edit.
    QWidget *OpenWindow(const QString &name, int caller = 0);
    // Puts a window made elsewhere into the MDI area as a child window. A child window that
    // closes or hides itself (close(), or done() of a dialog) takes its frame with it.
    QMdiSubWindow *AddChildWindow(QWidget *window);
    // The child windows (their inner widgets) in the order they were opened.
    QList<QWidget *> ChildWindows() const;
    QWidget *ChildWindow(const QString &name) const;
    QWidget *ActiveChild() const;
    QMdiArea *MdiArea() const { return mdiArea; }
    // The host of the report engine: previews open here; it lives as long as this window.
    report::ReportHost &ReportHost() const;

    // --- Menus, toolbar, status bar ---------------------------------------------------------

    // A menu entry, a separator or the title entry of a (sub)menu, by object name.
    QAction *MenuEntry(const QString &name) const;
    QMenu *Menu(const QString &name) const;
    // Enables or disables a menu entry. An entry tied to a right the user lacks, or to a window
    // that is not registered, stays disabled whatever is asked.
    void SetEntryEnabled(const QString &name, bool enabled);
    void SetEntryEnabled(QAction *entry, bool enabled);
    // True when the entry would be enabled if asked: its window registered and its rights held
    // as the menus show them (BarredKeysShown).
    bool EntryAllowed(QAction *entry);

    QToolBar *Toolbar() const { return mnuToolbar; }
    QAction *Button(int number) const;
    // True while the button shows; a hidden one keeps its place on the toolbar, empty.
    bool ButtonShown(int number) const;
    // Shows (enabled and visible) or hides a toolbar button. A change-dialog button the user is
    // barred from, or any while a window holds an edit, stays hidden; a button whose window is
    // not registered shows disabled.
    void SetButtonShown(int number, bool shown);
    void HideButton(int number);
    int BrowseImage() const { return browseImage_; }
    void SetBrowseImage(int image);

    QLabel *Panel(int number) const;

    // --- What the change dialogs, the calendar and the calculator ask (ContextHost) ---------

    void SetPanelText(int panel, const QString &text) override;
    void ChangeDialogOpened(const QString &windowName) override;
    void RestoreAfterChangeDialog(const QString &windowName) override;
    void UnloadOtherForms(const QString &windowName) override;
    void EnableAllMenus() override;
    void SetToolbarForForm(const QString &windowName, bool show) override;

    // --- Routines of the menus --------------------------------------------------------------

    void ShowChangeDate();
    void ShowChangePayTerm();
    void ShowChangeStation();
    void ShowChangeCompany();
    void ShowChangeUser();
    void ReadSystemFlags();
    void DeleteTermPays();
    void CloseAll();

    // --- Blink of a status-bar panel after a context change ---------------------------------

    QTimer &BlinkTimer() { return tmrMDITimer; }
    void StartBlink(int panel);
    // One tick of the blink timer.
    void tmrMDITimer_Timer();

signals:
    void programEnded(int exitCode);

protected:
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ShowButtonWidget(int number, bool shown);
    using EntryOptions = MenuEntryOptions;

    void BuildMenus();
    void BuildFilesMenu();
    void BuildToolsMenus();
    void BuildWindowMenus();
    void BuildToolbar();
    void BuildStatusBar();
    void BuildShortcuts();

    QMenu *AddMenu(QMenu *parent, const QString &name, const QString &caption,
                   const QString &rightsKey = QString());
    QAction *AddEntry(QMenu *menu, const QString &name, const QString &caption,
                      const EntryOptions &options = {});
    // An entry that opens `window`, or runs `onClick` instead when one is given.
    QAction *AddWindowEntry(QMenu *menu, const QString &name, const QString &caption,
                            const QString &window, const EntryOptions &options = {},
                            std::function<void()> onClick = {});
    QAction *AddSeparator(QMenu *menu, const QString &name, bool hidden = false);
    void Handle(QAction *entry, const std::function<void()> &work);
    bool Reachable(const QAction *entry) const;
    // EntryAllowed with the rights read afresh for the entry's own work (`afresh`: a rights
    // table that cannot be read throws) or as the menus show them.
    bool EntryRightsHeld(QAction *entry, bool afresh);
    // True for a change dialog while a window holds an edit: the context stays as the edit had it.
    bool ContextLocked(const QString &window) const;
    bool FollowChildWindow(QObject *watched, QEvent *event);
    // After a change dialog closed: the window the clerk worked in before it opened is active
    // again, or the last one active of those still open.
    void ActivateAfterChange();

    void OpenFromMenu(const QString &window, int caller = 0);
    void ShowChangeDialog(const QString &window, const QString &othersSql, const db::Value &key,
                          const QString &noneText, const QString &noneTitle);
    void OpenContracts();
    void OpenRetroactiveContributions();
    void OpenLabourRegistryFile(int item);
    void ShowTip();
    void ToolbarClicked(int number);
    void FillWindowList();
    void ArrangeIcons();
    void Tile(Qt::Orientation orientation);
    void ReadStartState();
    void WriteProgramVersion();
    void ShowCalendarOfTheDay();

    WorkingContext &context_;
    MessageService &messages_;
    WindowRegistry windows_;
    std::unique_ptr<ReportWindowHost> reportHost_;

    QMdiArea *mdiArea = nullptr;
    QToolBar *mnuToolbar = nullptr;
    QList<QAction *> buttons_;
    QLabel *panels_[5] = {};
    QMenu *mnuWindows = nullptr;
    QList<QAction *> windowListEntries_;
    QTimer tmrMDITimer;
    int browseImage_ = kTableViewImage;
    // The child window active when a change dialog opened.
    QPointer<QMdiSubWindow> beforeChange_;

    bool firstActivationDone_ = false;
    bool showCalendarAtStart_ = false;
    bool ended_ = false;
};

} // namespace shell
