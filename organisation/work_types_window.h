#pragma once

#include "organisation/record_window.h"

class QComboBox;
class QGroupBox;
class QLineEdit;

namespace shell {
class NumberInput;
}

namespace organisation {

// The work types window "Απασχολήσεις": the kinds of hours that timetable and day-hours slots
// refer to, each with a code, a description, an average hourly amount and a kind. Deleting one
// empties every slot that holds it.
class frmTypes : public RecordWindow {
    Q_OBJECT
public:
    frmTypes(shell::WorkingContext &context, shell::MessageService &messages, shell::frmMdi &mdi,
             QWidget *parent = nullptr);

    void cmdSave_Click() override;
    void cmdDelete_Click() override;
    QString CardSnapshot() const override;

protected:
    QString BrowseCaption() const override;
    QString NewCaption() const override;
    QString EditCaption() const override;
    void ClearCard() override;
    bool LoadCardFromRow() override;
    void LockCard(bool locked) override;
    QWidget *FirstInput() const override;

private:
    void BuildCard();

    QGroupBox *Frame1 = nullptr;
    QLineEdit *tbTypeCode = nullptr;
    QLineEdit *tbTypeDescription = nullptr;
    shell::NumberInput *mhTypeAmnt = nullptr;
    QComboBox *cmbWorktypeType = nullptr;
};

} // namespace organisation
