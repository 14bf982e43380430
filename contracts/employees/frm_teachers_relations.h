#pragma once

#include "contracts/employees/contract_store.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <array>
#include <cstdint>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTabWidget;
class QTableView;
class QToolButton;

namespace shell {
class DateBox;
class MessageService;
class NumberInput;
class RecordList;
class WorkingContext;
class frmMdi;
} // namespace shell

namespace people {
class CurrentEmployee;
}

namespace contracts {

// The contracts of the employee on which the employees window's list stands, in the current
// company: a list and a card, with new, edit, save, cancel and delete. It follows the employee
// window's list and moves it with its own next and previous buttons.
class frmTeachersRelations : public QWidget {
    Q_OBJECT
public:
    frmTeachersRelations(shell::WorkingContext &context, shell::MessageService &messages,
                         shell::frmMdi &mdi, people::CurrentEmployee &employee,
                         QWidget *parent = nullptr);

    // Shows the employee current in the employee window and lists his contracts.
    void LoadTeachers();
    bool EditMode() const { return mEditing; }
    std::int64_t ContractId() const { return mContractId; }
    QTableView *ListGrid() const { return tdbg; }

    // Commands; each checks the user's right itself.
    void NewClicked();
    void EditClicked();
    void CancelClicked();
    void DeleteClicked();
    void SaveContract();

    QSize sizeHint() const override;

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void BuildCard();
    void FillContractCombos();
    void LoadCompanyHours();
    void ClearContractForm();
    void ShowFields(const ContractFields &fields);
    ContractFields CardFields() const;
    // Reads the list's current contract again; false (after saying so) when it is gone.
    bool loadRow();
    void ListRepositioned();
    void ApplyContractRights();
    void SetContractEditMode(bool editing);
    void LockContractControls(bool locked);
    void ShowView();
    void EnableRecordNavigation();
    void Activated();
    void EmployeeMoved();
    bool MayDo(int right) const;
    // Goes to the card's tab and field after a failed check.
    void Refuse(const QString &text, int tab, QWidget *focus);
    void FailAndClose(const QString &location, const std::exception &error);

    shell::WorkingContext &context_;
    shell::MessageService &messages_;
    shell::frmMdi &mdi_;
    QPointer<people::CurrentEmployee> employee_;
    shell::RecordList *dDs = nullptr;

    std::int64_t mMasterId = 0;
    std::int64_t mCompanyId = 0;
    std::int64_t mContractId = 0;
    int mRecordCount = 0;
    QString mRights;
    bool mEditing = false;
    ContractFields mSnapshot;
    std::optional<QDate> mStartDateAtEdit;
    bool placed_ = false;

    QLabel *lbGeneral = nullptr;
    QToolButton *cmdPrevious = nullptr;
    QToolButton *cmdNext = nullptr;
    QStackedWidget *views_ = nullptr;
    QTableView *tdbg = nullptr;
    QTabWidget *ssNewEdit = nullptr;
    QComboBox *cmbRelationType = nullptr;
    std::array<QRadioButton *, 3> obPayWay{};
    std::array<QRadioButton *, 3> obRelationType{};
    QComboBox *cmbEnabledRelation = nullptr;
    QComboBox *cmbSubRelation = nullptr;
    QComboBox *cmbBasicRelation = nullptr;
    shell::DateBox *mhStartDate = nullptr;
    shell::DateBox *mhEndDate = nullptr;
    QComboBox *cmbIKABaseOnDay = nullptr;
    QComboBox *cmbFMYBaseOnPrc = nullptr;
    shell::NumberInput *mhWeeklyHours = nullptr;
    shell::NumberInput *mhIKADays = nullptr;
    QLineEdit *tbTWorkingHours = nullptr;
    QLabel *lbRows = nullptr;
    QPushButton *cmdNew = nullptr;
    QPushButton *cmdEdit = nullptr;
    QPushButton *cmdDelete = nullptr;
    QPushButton *cmdSave = nullptr;
    QPushButton *cmdCancel = nullptr;
    QPushButton *cmdExit = nullptr;
};

} // namespace contracts
