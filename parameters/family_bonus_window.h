#pragma once

#include "parameters/family_bonus_store.h"

#include <QWidget>
#include <optional>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace shell {
class ContextHost;
class MessageService;
class NumberInput;
class WorkingContext;
} // namespace shell

namespace parameters {

// The family-allowance amounts of one year at a time. A year without a row can only be entered,
// a stored year only corrected; while editing, the year stays fixed until the edit ends.
class frmFamilyBonus : public QWidget {
    Q_OBJECT
public:
    frmFamilyBonus(shell::WorkingContext &context, shell::MessageService &messages,
                   shell::ContextHost &host, QWidget *parent = nullptr);
    ~frmFamilyBonus() override;

    bool Editing() const { return editing_; }

signals:
    // The window has closed (its menu entry may open it again).
    void unloaded();

protected:
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void BuildControls();
    void LayOut();
    void YearChanged();
    // The year's amounts, or none stored, with the commands and the note that go with them.
    void ShowYear(const std::optional<FamilyBonusAmounts> &stored);
    // No year's amounts could be read: none shown, none offered for a change.
    void ShowNoYear();
    void SetEditMode(bool editing);
    void StartEditing();
    void SaveClicked();
    void CancelClicked();
    int ChosenYear() const;
    FamilyBonusAmounts ShownAmounts() const;
    void ShowAmounts(const FamilyBonusAmounts &amounts);

    shell::WorkingContext &context_;
    shell::MessageService &messages_;
    shell::ContextHost &host_;
    bool editing_ = false;
    bool restored_ = false;
    // The year whose amounts are shown; 0 for none.
    int shownYear_ = 0;
    FamilyBonusAmounts snapshot_{};

    QComboBox *cmbYear = nullptr;
    QLabel *lbInfo = nullptr;
    QGroupBox *fcValues = nullptr;
    shell::NumberInput *mhCondition[6] = {};
    QPushButton *cmdAction[5] = {};
};

} // namespace parameters
