#pragma once

#include "shell/controls/grid_column.h"
#include "shell/messages/message_service.h"
#include "shell/windows/list_window.h"

#include <QColor>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <exception>

class QFrame;
class QKeyEvent;
class QLabel;
class QPushButton;
class QTabWidget;
class QTableView;

namespace shell {
class RecordList;
class RecordNavigator;
class WorkingContext;
class frmMdi;
} // namespace shell

namespace organisation {

// The browse-and-edit frame of the organisation's record windows: a list `tdbg` over the
// window's list statement, a card `ssNewEdit` on tabs, and the command panel `sspCommand` with
// the counter ("Εγγραφή:", the navigator `dDs`, "Από:" and the count) and the commands
// `cmdNew`, `cmdEdit`, `cmdDelete`, `cmdExit`, `cmdSave`, `cmdCancel`.
//
// The window browses (card locked, list movable) or edits one row (card open, the other
// windows and the menus "Αρχεία", "Εργαλεία", "Παράθυρο" out of reach). The user's rights on
// the window's key decide New, Edit and Delete; the handlers check them as well as the buttons.
// Whether the list or the card shows follows the main window's view button.
//
// A window derives from it, builds its card on tabs from AddCardTab, and calls FinishLoad() at
// the end of its constructor; it gives the hooks below and its own save and delete, which use
// the helpers for refusals, the row written and failures.
class RecordWindow : public QWidget, public shell::ListWindow {
    Q_OBJECT
public:
    struct Names {
        QString window;    // object name and rights key ("frmTypes")
        QString menuEntry; // the main-window entry that opens it, off while it is open
        QString listSql;   // the list statement
    };

    ~RecordWindow() override;

    // --- What the find and sort windows use -----------------------------------------------

    db::Database &ListDatabase() override;
    QTableView *ListGrid() override { return tdbg; }
    std::vector<shell::ListColumn> ListColumns() const override;
    QString ListRecordSource() const override;
    void SetListRecordSource(const QString &sql) override;

    // The list statement.
    QString PgPublicSql() const { return ListRecordSource(); }

    // --- State ----------------------------------------------------------------------------

    QString Rights() const { return rights_; }
    bool Editing() const { return editing_; }
    bool IsLoaded() const { return loaded_; }
    int RecordCount() const { return recordCount_; }
    // The row on the card that a save writes; 0 for a new row.
    std::int64_t CurrentId() const { return currentId_; }
    shell::RecordList &dDs() const { return *list_; }

    // --- Commands (the buttons run them) --------------------------------------------------

    // The first activation: counts the rows, loads the first, locks the card and shows the view
    // of the main window's choice. Later calls do nothing.
    void FirstActivation();
    void cmdNew_Click();
    void cmdEdit_Click();
    void cmdCancel_Click();
    void cmdExit_Click();
    virtual void cmdSave_Click() = 0;
    virtual void cmdDelete_Click() = 0;

    // The card's values as one text, compared on save, cancel and close.
    virtual QString CardSnapshot() const = 0;

    static QColor LockedColour() { return QColor(0xE0, 0xE0, 0xE0); }

signals:
    // The window has closed.
    void unloaded();

protected:
    RecordWindow(Names names, shell::WorkingContext &context, shell::MessageService &messages,
                 shell::frmMdi &mdi, QWidget *parent = nullptr);

    // --- Hooks ----------------------------------------------------------------------------

    virtual QString BrowseCaption() const = 0;
    virtual QString NewCaption() const = 0;
    virtual QString EditCaption() const = 0;
    // Empties the card for a new row; the current id becomes 0. What it proposes is read before
    // the card changes: a read that fails throws with the card as it was. A window whose
    // ClearCard reads gives EmptyCard as well.
    virtual void ClearCard() = 0;
    // Empties the card of any row, reading nothing: the list stands on a row the card could not
    // read. By default ClearCard.
    virtual void EmptyCard() { ClearCard(); }
    // Fills the card from the row the list stands on; false (after ReportRowGone) when that row
    // no longer exists. Everything the card shows of the row is read before any of it changes: a
    // read that fails throws with the card as it was.
    virtual bool LoadCardFromRow() = 0;
    virtual void LockCard(bool locked) = 0;
    // The input that takes the focus on New and Edit.
    virtual QWidget *FirstInput() const = 0;
    // Run after New or Edit has entered edit mode.
    virtual void EditEntered(bool isNew) { (void)isNew; }
    // Whether the row may be edited at all, beyond the window's edit right; a refusal says why.
    virtual bool MayEditRow(std::int64_t id)
    {
        (void)id;
        return true;
    }
    // Leaving edit mode sets the browse caption; a window that sets its own returns false.
    virtual bool SetsBrowseCaptionOnLeave() const { return true; }
    // The toolbar follows the user's barred keys again on activation and mode changes.
    virtual bool FollowsBarredKeys() const { return true; }
    // F1, Page Up and Page Down are discarded while the card shows; with true also in the list.
    virtual bool DiscardsPagingKeysAlways() const { return false; }
    // A key the window takes before its controls; true when it was consumed.
    virtual bool WindowKeyPressed(QKeyEvent *key)
    {
        (void)key;
        return false;
    }
    // Every activation (before the first-activation work).
    virtual void WindowActivated() {}
    // True while a close must be refused without a question (a write is running).
    virtual bool CloseRefused() const { return false; }
    // The title of the window's messages and error boxes.
    virtual QString MessageTitle() const { return windowTitle(); }
    // The window's rows belong to the working company: New waits for one to be chosen.
    virtual bool KeyedByWorkingCompany() const { return false; }

    // --- For the windows' constructors ----------------------------------------------------

    // A new tab of the card.
    QWidget *AddCardTab(const QString &title);
    // The list's columns.
    void SetListColumns(std::vector<shell::GridColumn> columns);
    // The window's size at load from its size in twips (the original's unit).
    void ResizeTwips(int width, int height) { twips_ = QSize(width, height); }
    // Reads the rights, opens the list and takes the menu entry; the window's own load work
    // (fixed lists) is done before it.
    void FinishLoad();

    // --- For saves and deletes ------------------------------------------------------------

    enum Letter { kNewLetter = 0, kEditLetter = 1, kDeleteLetter = 2 };
    bool Allowed(Letter letter) const;
    // The right that a save of the card needs: New for a new row, Edit for a stored one.
    bool SaveAllowed() const;
    // The list's current row's Id; 0 on an empty list.
    std::int64_t ListId() const;
    void SetCurrentId(std::int64_t id) { currentId_ = id; }
    bool CardUnchanged() const { return CardSnapshot() == snapshot_; }
    // A save of an unchanged card: edit mode ends, nothing is written.
    void LeaveUnchanged();
    // A refused input: the message (the window's caption as title), the focus on the input.
    void Refuse(QWidget *input, const QString &text,
                shell::MessageIcon icon = shell::MessageIcon::Warning);
    // After a save that wrote row `id`: the list is read again and stands on the row, edit mode
    // ends. A list that cannot be read again is told here: the row is stored all the same.
    void ShowSaved(std::int64_t id);
    // A save whose row another workstation deleted meanwhile: the message, nothing written,
    // edit mode ends and the list is read again.
    void SaveFoundRowGone(const QString &message);
    // A save that failed: the common error box with `location`, or, refused by another
    // workstation's hold, the warning that says so; the window stays as it was, in edit mode with
    // what the clerk typed.
    void SaveFailed(const QString &location, const std::exception &error);
    // The same for a delete: nothing was deleted and the window stays as it was.
    void DeleteFailed(const QString &location, const std::exception &error);
    // After a delete: the list is read again and the count goes down (a list that cannot be read
    // again is told here).
    void ShowDeleted();
    // A row the list shows is gone: the message, and the list is read again.
    void ReportRowGone(const QString &message);
    void SetEditMode(bool editing);
    void ApplyRightsToButtons();
    void ShowCount();

    shell::WorkingContext &context_;
    shell::MessageService &messages_;
    QPointer<shell::frmMdi> mdi_;

    // List, card and command panel.
    QTableView *tdbg = nullptr;
    QTabWidget *ssNewEdit = nullptr;
    QFrame *sspCommand = nullptr;
    QLabel *lbRowsFrom = nullptr;
    shell::RecordNavigator *dDsNavigator = nullptr;
    QLabel *lbRows = nullptr;
    QPushButton *cmdNew = nullptr;
    QPushButton *cmdEdit = nullptr;
    QPushButton *cmdDelete = nullptr;
    QPushButton *cmdExit = nullptr;
    QPushButton *cmdSave = nullptr;
    QPushButton *cmdCancel = nullptr;

protected:
    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BuildFrame();
    void WatchFrame();
    void Activated();
    void ListRepositioned();
    // LoadCardFromRow, and the row it showed kept as the one the card shows.
    bool ShowListRow();
    // The row the card showed is no longer in the list: the card shows none (and Edit and Delete,
    // which act on the list's row, wait for a row read and shown).
    void ShowNoRow();
    void ShowModeButtons(bool editing);
    bool CardInView() const;
    void ShowViewOfChoice();

    Names names_;
    QSize twips_;
    bool sized_ = false;
    shell::RecordList *list_ = nullptr;
    QString rights_ = QStringLiteral("fff");
    QString snapshot_;
    bool editing_ = false;
    bool loaded_ = false;
    bool loadOnReposition_ = false;
    // The list and card read again after a save's commit: a failure there is told once, as a
    // record stored and not shown.
    bool reReadAfterCommit_ = false;
    bool reReadFailed_ = false;
    bool unloaded_ = false;
    int recordCount_ = 0;
    std::int64_t currentId_ = 0;
    // The row whose record the card shows; 0 for none.
    std::int64_t shownId_ = 0;
};

// Sizes a window shown in the main window's area to its size in twips (the original's unit), at
// most the area's, and with `mdi` puts it at the cascade's next place, wholly inside the area.
void ResizeInFrame(QWidget &window, const QSize &twips, const shell::frmMdi *mdi = nullptr);

// Input helpers of the cards.

// Locks an input (read-only, or disabled for a list) and gives it the locked or open colour.
void LockInput(QWidget *input, bool locked);

} // namespace organisation
