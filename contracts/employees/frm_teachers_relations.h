#pragma once

#include "contracts/employees/contract_store.h"
#include "shell/after_activation.h"
#include "shell/context/held_context.h"

#include <QHash>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <array>
#include <cstdint>
#include <exception>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableView;
class QToolButton;

namespace shell {
class ArrayGridModel;
class DateBox;
class MessageService;
class NumberInput;
class RecordList;
class RecordNavigator;
class WorkingContext;
class frmMdi;
} // namespace shell

namespace people {
class CurrentEmployee;
}

namespace contracts {

// What the card holds, for telling whether it was changed since the edit began.
struct CardSnapshot {
    ContractRecord record;
    ContractArrays arrays;
    bool operator==(const CardSnapshot &) const = default;
};

// The contracts of the employee on which the employees window's list stands, in the current
// company: a list and a card of seven tabs, with new, edit, save, cancel, delete and re-insert.
// It follows the employee window's list and moves it with its own next and previous buttons.
class frmTeachersRelations : public QWidget {
    Q_OBJECT
public:
    frmTeachersRelations(shell::WorkingContext &context, shell::MessageService &messages,
                         shell::frmMdi &mdi, people::CurrentEmployee &employee,
                         QWidget *parent = nullptr);

    // Shows the employee current in the employee window and lists his contracts. False, with
    // nothing changed, when the list's first contract was deleted before it could be read.
    bool LoadTeachers();
    bool EditMode() const { return mEditing; }
    std::int64_t ContractId() const { return mContractId; }
    QTableView *ListGrid() const { return tdbg; }

    // The arrays behind the card's grids.
    shell::ArrayGridModel &Schools() const { return *mSchoolCells; }
    shell::ArrayGridModel &PayItems() const { return *mPayItemCells; }
    shell::ArrayGridModel &Week(int week) const { return week == 1 ? *mWeek1Cells : *mWeek2Cells; }

    // Commands; each checks the user's right itself.
    void NewClicked();
    void EditClicked();
    void CancelClicked();
    void DeleteClicked();
    void SaveContract();
    void LeaveEditAfterSave();
    void LeaveAfterRecordGone();
    void ReInsertClicked();
    void ReInsertContract();
    void ExitReInsert();

    // Beeps so far: a wrong value in a grid is replaced with a beep.
    int Beeps() const { return beeps_; }
    // The amount the engine gives one earnings item of the listed contract, into its row.
    void ComputeItemAmount(int row);
    // The timetable tools: clear a week, copy into a week from the other, copy the average wage.
    void ClearWeekClicked(int index);
    void CopyFromOtherWeek(int targetWeek, int entry);
    void CopyAverageWageToTimetable(bool askAsChanged, int weeks);
    // The insurance and employment-service code lists (0 to 5).
    void OpenCodeList(int list);
    void PickCode();

    QSize sizeHint() const override;

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Building.
    QWidget *MakeField(const CardField &field);
    QWidget *BuildGeneralTab();
    QWidget *BuildWeekTab(int week);
    QWidget *BuildInsuranceTab();
    QWidget *BuildServiceTab();
    QWidget *BuildDigitalTab();
    QWidget *Group(const QString &title, const QStringList &rows);
    void BuildCard();
    void BuildGrids();
    void BuildReInsertPanel();
    void BuildCodeList();
    void FieldEntered(QWidget *widget);
    // A code list read with its order and whether repeated codes show; what the window keeps of
    // them changes only once the list is read.
    void ShowCodeList(int list, const QString &sortField, bool showAll);
    void FillContractCombos();
    template <typename T> T *Control(const char *name) const
    {
        return qobject_cast<T *>(fields_.value(QString::fromUtf8(name)));
    }

    // The card.
    void LoadCompanyHours();
    void ClearContractForm();
    void ShowRecord(const ContractRecord &record);
    ContractRecord CardRecord() const;
    void SetField(const CardField &field, const QVariant &value);
    QVariant FieldValue(const CardField &field) const;
    ContractArrays CardArrays() const;
    CardSnapshot TakeFieldsSnapshot() const;
    void SetRows(shell::ArrayGridModel &model, const CellRows &rows);
    // The departments of the company with the figures of the contract the list stands on.
    CellRows ReadSchools() const;
    // A type chosen while editing brings its earnings rules and the departments, all or none.
    void ContractTypeChosen();
    void WeekTotal(int week);
    void ShowEarningsHint();
    std::optional<int> ListPayWay() const;

    // Rules of the card's fields, called by the user's edits and, in their order, by the
    // clearing and the load.
    void WireRules();
    void PayWayClicked(int index);
    void ApplyPayWayLook(int index);
    void RelationTypeClicked(int index);
    void BonusBoxRule();
    void BasicRelationRule();
    void EndDateLeft();
    void AverageAmountLeft();
    void DaysFromTimetableClicked();
    void MinusBonusesClicked();
    void EmploymentDateLeft();
    void PrevServiceLeft();
    void OpenTaxScales();
    void EarningsChanged();
    // A field's help; a daily contract's average wage also says where the daily wage goes.
    QString HelpOf(const QString &control) const;
    void ShowFieldHelp(const QString &heading, const QString &text);
    void Beep();
    bool SchoolRowHasHours(int row) const;
    bool AnyDepartmentValid(int skipRow) const;

    // The list's current contract as stored, with its grids, read whole before anything of the
    // card changes; none when another workstation deleted it. Throws what the reads meet.
    struct StoredRow {
        ContractRecord record;
        CellRows items;
        CellRows week1;
        CellRows week2;
        CellRows schools;
    };
    std::optional<StoredRow> ReadRow() const;
    // The same for contract `id`, of pay way `payWay`, of the company `companyId`.
    std::optional<StoredRow> ReadRow(std::int64_t id, std::optional<int> payWay,
                                     std::int64_t companyId) const;
    void ShowRow(const StoredRow &row);
    // Reads the list's current contract again; false (after saying so) when it is gone or the
    // load failed.
    bool loadRow();
    // The card shows the list's current contract; `read` when it has been read already.
    void ListRepositioned(const std::optional<StoredRow> &read = std::nullopt);
    void ApplyContractRights();
    // The card shows the list's current contract.
    bool ContractShown() const;
    void SetContractEditMode(bool editing);
    void ShowBrowseButtons(bool editing);
    void LockContractControls(bool locked);
    void ShowView();
    // The list, the card and the re-insert panel, which share one place.
    std::array<QWidget *, 3> Pages() const;
    // Shows one of them in that place.
    void SetPage(QWidget *page);
    void EnableRecordNavigation();
    void Activated(shell::ActivatedBy by);
    void EmployeeMoved();
    // The contracts of the employee on which the list stands, read as a read of what the window
    // shows that the clerk did not ask for; false when another workstation's hold stopped it, or
    // the list's first contract was deleted meanwhile: it is still to be read. Nothing while a
    // contract is edited.
    bool ReadEmployeesContracts(const char *location);
    bool MayDo(int right) const;
    void ShowReInsertPanel(bool show);
    void PressCancelKey();
    // Goes to the card's tab and field after a failed check.
    void Refuse(const QString &text, int tab, QWidget *focus);
    bool CheckContract(const ContractRecord &record, bool &existTimetable);
    void FillEmptyLists();
    // What the save changes on the card before it writes, put back when another workstation's
    // hold on the file refuses the save.
    struct BeforeSave {
        std::vector<int> listEntries;
    };
    BeforeSave StateBeforeSave() const;
    void RestoreBeforeSave(const BeforeSave &before);
    // Whether `error` is another workstation's hold on the file: then it says so and that the
    // clerk may save again, and true.
    bool ToldBusy(const std::exception &error);
    void FailAndClose(const QString &location, const std::exception &error);

    shell::WorkingContext &context_;
    shell::MessageService &messages_;
    shell::frmMdi &mdi_;
    QPointer<people::CurrentEmployee> employee_;
    shell::RecordList *dDs = nullptr;
    shell::RecordList *dDsReInsert = nullptr;

    std::int64_t mMasterId = 0;
    std::int64_t mCompanyId = 0;
    // The working context of the employee's company, taken with the list: a save or delete is
    // refused once the working company is another.
    shell::HeldContext held_;
    std::int64_t mContractId = 0;
    // The list takes rows read whole, and the contract shown with them.
    bool mTakingRows = false;
    // The contract type whose earnings rows and departments the card shows; 0 for none.
    qlonglong mTypeOfRows = 0;
    int mRecordCount = 0;
    QString mRights;
    QString mCompanyWorkingHours;
    bool mEditing = false;
    // The list's employee moved and a hold stopped the read: what the window shows is due.
    bool mEmployeeUnread = false;
    bool mAverageWageCopied = false;
    double mWeekHoursSum = 0;
    // A re-insert always asks before its card is dropped.
    std::optional<CardSnapshot> mSnapshot;
    std::optional<QDate> mStartDateAtEdit;
    bool placed_ = false;
    int beeps_ = 0;
    double mAverageAmntOnFocus = 0;
    int mOsykListIndex = 0;
    QString mOsykSortField;
    bool mOsykShowAll = false;
    QWidget *fraOsyk = nullptr;
    QListWidget *lstOsyk = nullptr;
    QLabel *lbAll = nullptr;

    shell::ArrayGridModel *mSchoolCells = nullptr;
    shell::ArrayGridModel *mPayItemCells = nullptr;
    shell::ArrayGridModel *mWeek1Cells = nullptr;
    shell::ArrayGridModel *mWeek2Cells = nullptr;

    QHash<QString, QWidget *> fields_;
    QLabel *lbGeneral = nullptr;
    QToolButton *cmdPrevious = nullptr;
    QToolButton *cmdNext = nullptr;
    QWidget *views_ = nullptr;
    QTableView *tdbg = nullptr;
    QTabWidget *ssNewEdit = nullptr;
    QTableView *tdbgSchools = nullptr;
    QTableView *tdbgTeachersRelationsPayIn = nullptr;
    std::array<QTableView *, 2> tdbgWeek{};
    std::array<QLabel *, 2> lbHoursSum{};
    std::array<QPushButton *, 2> cmdClearTimetable{};
    std::array<QPushButton *, 2> cmdInitializeTimetable{};
    QComboBox *cmbMoveFrom2ndWeekHours = nullptr;
    QComboBox *cmbMoveFrom1stWeekHours = nullptr;
    QLabel *lbCopyFrom2nd = nullptr;
    QLabel *lbApodoxes = nullptr;
    QLabel *lbFMYInfo = nullptr;
    std::array<QLabel *, 2> lbInfo{};
    QComboBox *cmbRelationType = nullptr;
    std::array<QRadioButton *, 3> obPayWay{};
    std::array<QRadioButton *, 3> obRelationType{};
    QLabel *lbRowsFrom = nullptr;
    shell::RecordNavigator *dDsNavigator = nullptr;
    QLabel *lbRows = nullptr;
    QPushButton *cmdNew = nullptr;
    QPushButton *cmdEdit = nullptr;
    QPushButton *cmdDelete = nullptr;
    QPushButton *cmdSave = nullptr;
    QPushButton *cmdCancel = nullptr;
    QPushButton *cmdReInsert = nullptr;
    QPushButton *cmdExit = nullptr;
    QWidget *sspReInsert = nullptr;
    QTableView *tdbgReInsert = nullptr;
    QPushButton *cmdNewReInsert = nullptr;
    QPushButton *cmdExitReInsert = nullptr;
};

} // namespace contracts
