#pragma once

#include "pay/inputs/input_window.h"
#include "pay/inputs/loan_ledger.h"

#include <QString>

class QPushButton;
class QTableView;

namespace payinputs {

// "Δάνεια/Προκαταβολές": the ledger of loans and advances of one employee with the current
// company. The clerk lists the employees, selects one and edits the rows typed here; the rows
// of pays show but never change.
class frmTeachersLoans : public InputWindow {
    Q_OBJECT
public:
    frmTeachersLoans(shell::WorkingContext &context, shell::MessageService &messages,
                     shell::frmMdi *mdi, QWidget *parent = nullptr);
    ~frmTeachersLoans() override;

    LoanLedger &Ledger() const { return *ledger_; }
    bool Editing() const { return editing_; }

    void cmdSelect_Click();
    void cmdSave_Click();
    void cmdCancel_Click();

private:
    void SetLoansEditMode(bool editing);
    void ApplyLoansSaveRight();
    void ReadLedgerAfterRowGone();

    QString mRights;

    LoanLedger *ledger_ = nullptr;

    QLabel *lbGridCaption = nullptr;
    QTableView *tdbgLoans = nullptr;
    QPushButton *cmdExit = nullptr;
    QPushButton *cmdSelect = nullptr;
    QPushButton *cmdSave = nullptr;
    QPushButton *cmdCancel = nullptr;
};

} // namespace payinputs
