#pragma once

#include "pay/inputs/employee_panel.h"

#include <QString>
#include <QWidget>
#include <exception>
#include <vector>

class QFrame;
class QLabel;
class QPushButton;
class QTabWidget;
class QTableView;

namespace shell {
class MessageService;
class WorkingContext;
class frmMdi;
} // namespace shell

namespace payinputs {

// What the hours and loans windows share: the employee selection panel, the card of the selected
// employee under its heading, the command strip, and the window's life in the main window (its
// first size, its toolbar when activated, its keys, the close question while editing).
class InputWindow : public QWidget {
    Q_OBJECT
public:
    EmployeeSelectionPanel &Panel() const { return *panel_; }

    // "Φίλτρα": the filter panel again, its order list focused.
    void cmdExit_Click();

signals:
    void unloaded();

protected:
    struct Frame {
        QString name;    // object name, rights and toolbar key
        QString caption; // the panel's and the card's caption
        QString title;   // the window title at first
        QString entry;   // the menu entry that stays off while the window is open
        PanelVariant variant;
        int widthTwips;
        int heightTwips;
    };

    InputWindow(shell::WorkingContext &context, shell::MessageService &messages, shell::frmMdi *mdi,
                Frame frame, QWidget *parent);
    ~InputWindow() override;

    // The card's tab widget and its one page, headed by the employee's label; returns the page.
    QWidget *NewCard();
    // The command strip; its buttons are created on it and laid out by LayCommands.
    QFrame *NewCommandStrip();
    // The list's navigator, then the buttons to the right, in order.
    void LayCommands(std::initializer_list<QPushButton *> buttons);
    // Once the window's widgets stand: the layout, the card and strip hidden, the menu entry off
    // and every key through eventFilter. Enter steps through `grid`; Esc clicks the first shown
    // and enabled of `escapeButtons`, then the filter panel's exit.
    void FinishFrame(QTableView *grid, std::vector<QPushButton *> escapeButtons);

    // Editing: the other windows and the main toolbar locked (false: released).
    void LockOtherWindows(bool editing);
    // Editing: the card instead of the panel.
    void ShowCard(bool editing);
    // After a save's commit: what the rest of the click meets is told as the record stored, also
    // when the save only took rows away (a ledger line removed), which the commit alone would tell
    // as a delete.
    void StoredInThisEvent();
    // A store that failed: told under `location`, nothing kept, the window closed.
    void CloseAfterFailedSave(const QString &location, const std::exception &error);
    // After a save refused for a record that another workstation deleted, already told: the list
    // is read again, so that an employee deleted goes from it.
    void ReadListAfterRecordGone();

    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    shell::WorkingContext &context_;
    shell::MessageService &messages_;
    shell::frmMdi *mdi_;
    // While editing, a close asks the cancel question.
    bool editing_ = false;
    // The working company and period when "Επιλογή" opened the employee's card: the card is
    // read and stored under these, and a save is refused once the working context is another.
    shell::HeldContext held_;

    EmployeeSelectionPanel *panel_ = nullptr;
    QTabWidget *ssNewEdit = nullptr;
    QLabel *lbGeneral = nullptr;
    QFrame *sspCommand = nullptr;

private:
    void Activated();

    Frame frame_;
    bool unloaded_ = false;
    bool sized_ = false;
    QTableView *grid_ = nullptr;
    std::vector<QPushButton *> escapeButtons_;
};

} // namespace payinputs
