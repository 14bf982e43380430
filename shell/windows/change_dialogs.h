#pragma once

#include <exception>

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace shell {

class ContextHost;
class DateBox;
class MessageService;
class WorkingContext;

// The frame shared by the dialogs that change one member of the working context: while one is
// open the rest of the program is out of reach; when it closes, whichever way, everything comes
// back and the main window blinks the panel of a change that was applied.
class ChangeDialog : public QDialog {
    Q_OBJECT
public:
    QString windowName() const { return objectName(); }

protected:
    ChangeDialog(const QString &windowName, const QString &caption, WorkingContext &context,
                 MessageService &messages, ContextHost &host, QWidget *parent);

    // Runs once, when the dialog is first shown, after the main window has put the rest of the
    // program out of reach.
    virtual void Activate() {}

    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void done(int result) override;

    // Reports a failure of the database while a change is applied.
    void ReportError(const QString &location, const std::exception &error);

    // A change being applied: the close box is refused meanwhile.
    bool busy_ = false;

    WorkingContext &context_;
    MessageService &messages_;
    ContextHost &host_;

private:
    bool activated_ = false;
    bool restored_ = false;
};

// Common controls of the change dialogs.
QListWidget *NewChoiceList(QWidget *parent, const QString &name);
QPushButton *NewDialogButton(const QString &name, const QString &text, QWidget *parent);
void SelectFirstEntry(QListWidget &list);

class frmChangeCompany : public ChangeDialog {
    Q_OBJECT
public:
    frmChangeCompany(WorkingContext &context, MessageService &messages, ContextHost &host,
                     QWidget *parent = nullptr);

protected:
    void Activate() override;

private:
    void ChangeClicked();

    QListWidget *lstCompanies = nullptr;
    QPushButton *cmdChange = nullptr;
    QPushButton *cmdCancel = nullptr;
};

class frmChangeDate : public ChangeDialog {
    Q_OBJECT
public:
    frmChangeDate(WorkingContext &context, MessageService &messages, ContextHost &host,
                  QWidget *parent = nullptr);

protected:
    void Activate() override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void Apply();

    DateBox *mhDate = nullptr;
    QPushButton *cmdCancel = nullptr;
};

class frmChangeStation : public ChangeDialog {
    Q_OBJECT
public:
    frmChangeStation(WorkingContext &context, MessageService &messages, ContextHost &host,
                     QWidget *parent = nullptr);

    bool pgfrmChangeStationIsBusyNow() const { return busy_; }

protected:
    void Activate() override;

private:
    void ChangeClicked();
    bool Change();

    QListWidget *lstStations = nullptr;
    QPushButton *cmdChange = nullptr;
    QPushButton *cmdCancel = nullptr;
};

class frmChangeUser : public ChangeDialog {
    Q_OBJECT
public:
    frmChangeUser(WorkingContext &context, MessageService &messages, ContextHost &host,
                  QWidget *parent = nullptr);

    bool pgfrmChangeUserIsBusyNow() const { return busy_; }

protected:
    void Activate() override;

private:
    void ChangeClicked();
    bool CheckCode();

    QListWidget *lstUsers = nullptr;
    QLabel *lbCode = nullptr;
    QLineEdit *tbCode = nullptr;
    QPushButton *cmdChange = nullptr;
    QPushButton *cmdCancel = nullptr;
};

} // namespace shell
