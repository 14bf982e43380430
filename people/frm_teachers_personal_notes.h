#pragma once

#include "shell/after_activation.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <cstdint>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace shell {
class MessageService;
class WorkingContext;
class frmMdi;
} // namespace shell

namespace people {

class CurrentEmployee;

// The personal notes of the employee on which the employees window's list stands: one free text
// per person, the same in every company. It follows the list and moves it with its own next and
// previous buttons.
class frmTeachersPersonalNotes : public QWidget {
    Q_OBJECT
public:
    frmTeachersPersonalNotes(shell::WorkingContext &context, shell::MessageService &messages,
                             shell::frmMdi &mdi, CurrentEmployee &employee,
                             QWidget *parent = nullptr);

    // Shows the note of the employee on which the list stands.
    void LoadTeachers();
    // The note of the employee the list stands on, as stored ("" for none), and its showing.
    QString ReadNote() const;
    void ShowNote(const QString &note);
    // True while a save runs.
    bool pgfrmTeachersPersonalNotesIsBusyNow() const { return mNoteBusy; }
    bool EditMode() const { return editing_; }

    // Commands; each checks the user's right itself.
    void EditClicked();
    void SaveTeacherNote();
    void CancelClicked();
    void NextClicked();
    void PreviousClicked();

    QSize sizeHint() const override;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void SetNoteBrowseMode(bool browse);
    void EnableNoteMoves();
    void ApplyNoteEditRight();
    void Activated(shell::ActivatedBy by);
    void EmployeeMoved();
    // The note of the employee on which the list stands, read as a read of what the window shows
    // that the clerk did not ask for; false when another workstation's hold stopped it. Nothing
    // while the note is edited.
    bool ReadEmployeesNote(const char *location);
    void ShowStoredNote();
    void NoteTyped();

    shell::WorkingContext &context_;
    shell::MessageService &messages_;
    shell::frmMdi &mdi_;
    QPointer<CurrentEmployee> employee_;

    std::int64_t mNoteMasterId = 0;
    bool mNoteChanged = false;
    bool mNoteBusy = false;
    QString mNoteRights;
    bool editing_ = false;
    bool loading_ = false;
    // The list's employee moved and a hold stopped the read: the note shown is due.
    bool noteUnread_ = false;
    bool placed_ = false;

    QLabel *lbGeneral = nullptr;
    QPlainTextEdit *tbPersonalNotes = nullptr;
    QToolButton *cmdPrevious = nullptr;
    QToolButton *cmdNext = nullptr;
    QPushButton *cmdEdit = nullptr;
    QPushButton *cmdSave = nullptr;
    QPushButton *cmdCancel = nullptr;
    QPushButton *cmdExit = nullptr;
};

} // namespace people
