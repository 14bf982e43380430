#pragma once

#include "pay/inputs/loan_ledger.h"

#include <QString>
#include <QWidget>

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

class EmployeeSelectionPanel;

// "Δάνεια/Προκαταβολές": the ledger of loans and advances of one employee with the current
// company. The clerk lists the employees, selects one and edits the rows typed here; the rows
// of pays show but never change.
class frmTeachersLoans : public QWidget {
    Q_OBJECT
public:
    frmTeachersLoans(shell::WorkingContext &context, shell::MessageService &messages,
                     shell::frmMdi *mdi, QWidget *parent = nullptr);
    ~frmTeachersLoans() override;

    EmployeeSelectionPanel &Panel() const { return *panel_; }
    LoanLedger &Ledger() const { return *ledger_; }
    bool Editing() const { return mEditing; }

    void cmdSelect_Click();
    void cmdExit_Click();
    void cmdSave_Click();
    void cmdCancel_Click();

signals:
    void unloaded();

protected:
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Activated();
    void SetLoansEditMode(bool editing);
    void ApplyLoansSaveRight();

    shell::WorkingContext &context_;
    shell::MessageService &messages_;
    shell::frmMdi *mdi_;

    bool mEditing = false;
    bool unloaded_ = false;
    bool sized_ = false;
    QString mRights;

    EmployeeSelectionPanel *panel_ = nullptr;
    LoanLedger *ledger_ = nullptr;

    QTabWidget *ssNewEdit = nullptr;
    QLabel *lbGeneral = nullptr;
    QLabel *lbGridCaption = nullptr;
    QTableView *tdbgLoans = nullptr;
    QFrame *sspCommand = nullptr;
    QPushButton *cmdExit = nullptr;
    QPushButton *cmdSelect = nullptr;
    QPushButton *cmdSave = nullptr;
    QPushButton *cmdCancel = nullptr;
};

} // namespace payinputs
