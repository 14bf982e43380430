#pragma once

#include "organisation/record_window.h"
#include "shell/context/held_context.h"

class QLabel;
class QLineEdit;

namespace shell {
class NumberInput;
}

namespace organisation {

// The departments window "Τμήματα/Τομείς": the departments of the current company, in the order
// of their sort numbers. A department that a stored pay names cannot be deleted; one that only
// contracts name goes with the contracts' rows for it.
class frmSchools : public RecordWindow {
    Q_OBJECT
public:
    frmSchools(shell::WorkingContext &context, shell::MessageService &messages, shell::frmMdi &mdi,
               QWidget *parent = nullptr);

    void cmdSave_Click() override;
    void cmdDelete_Click() override;
    QString CardSnapshot() const override;

protected:
    QString BrowseCaption() const override;
    QString NewCaption() const override;
    QString EditCaption() const override;
    QString MessageTitle() const override { return BrowseCaption(); }
    bool KeyedByWorkingCompany() const override { return true; }
    void ClearCard() override;
    void EmptyCard() override;
    bool LoadCardFromRow() override;
    void LockCard(bool locked) override;
    QWidget *FirstInput() const override;

private:
    void BuildCard();

    shell::NumberInput *mhSchoolAA = nullptr;
    QLineEdit *tbSchoolCode = nullptr;
    QLineEdit *tbSchoolDescription = nullptr;
    QLabel *lbDescription[2] = {};
    // The company whose departments the list shows: saves and deletes are refused once the
    // working company is another.
    shell::HeldContext held_;
};

} // namespace organisation
