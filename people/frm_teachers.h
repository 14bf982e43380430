#pragma once

#include "platform/db/database.h"
#include "shell/context/held_context.h"
#include "shell/windows/list_window.h"

#include <QColor>
#include <QHash>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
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
struct TeacherField;

// The employees window: the persons linked to the current company, chosen on a filter panel,
// listed in a grid and shown on a five-tab card, where a person is added or corrected. A person
// is one row for all companies; the link to the company makes the person an employee here.
class frmTeachers : public QWidget, public shell::ListWindow {
    Q_OBJECT
public:
    frmTeachers(shell::WorkingContext &context, shell::MessageService &messages, shell::frmMdi &mdi,
                QWidget *parent = nullptr);
    ~frmTeachers() override;

    // The employee on which the list stands, for the contracts and personal-notes windows.
    CurrentEmployee &Employee() { return *employee_; }

    // The list statement in force.
    QString PgPublicSql() const;
    // Refills the lists of the card that come from the system parameters, and the captions of
    // the free fields (the system-parameters window calls it after a save).
    void PlCombosSystem();
    // A cell of the free-fields grid: row by bookmark, column 0 caption, 1 value.
    QVariant GetUserFree(const QVariant &bookmark, int column) const;

    // --- What the find and sort windows use (ListWindow) -------------------------------------
    db::Database &ListDatabase() override;
    QTableView *ListGrid() override;
    std::vector<shell::ListColumn> ListColumns() const override;
    QString ListRecordSource() const override;
    void SetListRecordSource(const QString &sql) override;
    void ListRowFound() override;

    // --- Commands ------------------------------------------------------------------------------
    // Each checks the user's right itself, whatever state its button is in.
    void ContinueSelectClicked(); // "Συνέχεια" of the filter panel
    void FiltersClicked();        // "Φίλτρα"
    void NewClicked();            // "Νέα Εγγραφή"
    void EditClicked();           // "Διόρθωση"
    void CancelClicked();         // "Ακύρωση"
    void SaveClicked();           // "Αποθήκευση"
    void DeleteClicked();         // "Διαγραφή"
    void ReInsertClicked(); // "Επανεγγραφή": the chooser of persons of other companies
    void ReInsertChosen(); // "Επανεγγραφή" of the chooser: the chosen person on the card
    void ExitReInsertClicked(); // "Ακύρωση" of the chooser

    // --- The card ------------------------------------------------------------------------------
    // Loads the card from the person on which the list stands; false when the person is gone
    // (told, and the list read again).
    bool LoadTeacherRecord();
    // Shows the person read for the list's current row; none: told as gone, the list read again.
    bool ShowTeacherRecord(std::optional<db::Recordset> person);
    void ClearTeacherCard();
    void LockTeacherCard(bool locked);
    QString TakeTeacherSnapshot() const;
    // Browse mode (false) or edit mode (true).
    void SetTeacherEditMode(bool editing);
    bool EditMode() const { return mEditMode; }
    int RecordCount() const { return mRecordCount; }

    QSize sizeHint() const override;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum Right { kNewRight = 0, kEditRight = 1, kDeleteRight = 2 };

    // Building.
    void BuildFilterPanel();
    void BuildList();
    void BuildCommandBar();
    void BuildCard();
    void CreateFieldControls();
    QWidget *BuildGeneralTab();
    QWidget *BuildOtherTab();
    QWidget *BuildInsuranceTab();
    QWidget *BuildFreeFieldsTab();
    QWidget *BuildDutyTab();
    QWidget *Heading(int tab);
    void BuildSynonymousPanel();
    void BuildReInsertPanel();
    void ShowReInsertPanel(bool show);
    void EnterReInsertEditMode();
    void BuildCodePicker(QWidget *tab);
    void WireFieldRules();
    // A card control by object name.
    template <typename T> T *Control(const char *name) const
    {
        return qobject_cast<T *>(controls_.value(QString::fromLatin1(name)));
    }

    // The lists.
    void FillTeacherFilterLists();
    void FillMKlimList();
    void FillMKlimUnifiedList();
    void FillMKlimUnifiedTwoList();
    void FillMKlimCategoryList();
    void FillCompanyExtraGradeList();

    // Faces, buttons, menus.
    void ShowTeacherFilters(bool show);
    void SetupTeacherListColumns();
    void SetTeacherButtonsByRights();
    void SetTeacherCommandButtons(bool editing);
    void EnableTeacherMenus(bool enabled);
    void ListRepositioned();
    void ShowRecordCount();
    void Activated();
    void TabChanged(int tab);
    void FocusFieldOfTab();
    bool Allowed(Right right) const;
    QPushButton *CancelButton() const;

    // The card's values.
    void FillCard(const db::Recordset &person);
    std::vector<db::Value> CardValues() const;
    void RefreshHeadingLabels();
    bool CheckCard();
    void RefuseSave(const QString &text, QWidget *field);
    void MoveListTo(std::int64_t masterId);
    void CloseAfterFailure(const QString &location, const std::exception &error);
    void ShowStoredPerson();
    void LeaveAfterPersonGone();

    // Rules of single fields.
    void FieldLeft(QWidget *field);
    void TaxNoLeft();
    bool NameRule(QLineEdit *box);
    void SurNameLeft();
    void SynonymousContinue();
    void ShowCodePicker(int index);
    void CodeChosen(QListWidgetItem *item);

    shell::WorkingContext &context_;
    // The company whose list the window shows, taken when the list is built: the card and the
    // delete write and remove under it, and refuse once the working company is another.
    shell::HeldContext held_;
    shell::MessageService &messages_;
    shell::frmMdi &mdi_;

    // Window state.
    QString mRights;
    bool mFollowList = false;
    int mRecordCount = 0;
    bool mEditMode = false;
    QString mSnapshot;
    std::int64_t mMasterId = 0;
    std::int64_t mLinkId = 0;
    bool filtersDefault_ = false; // Enter runs "Συνέχεια" (back on the panel through "Φίλτρα")
    bool closingByProgram_ = false;
    bool placed_ = false;
    int pickerIndex_ = 0;
    QString surNameOnEntry_;

    shell::RecordList *list_ = nullptr;
    shell::RecordList *reInsertList_ = nullptr; // the chooser's rows (dDsReInsert)
    CurrentEmployee *employee_ = nullptr;
    shell::ArrayGridModel *freeFields_ = nullptr;
    std::vector<std::pair<const TeacherField *, QWidget *>> fields_;
    QHash<QString, QWidget *> controls_;
    QColor lockedColour_{224, 224, 224};

    // Filter panel.
    QGroupBox *sspFilters = nullptr;
    QComboBox *cmbOrder = nullptr;
    QComboBox *cmbPause = nullptr;
    QPushButton *cmdContinueSelect = nullptr;
    QPushButton *cmdExitFilters = nullptr;
    // List and card.
    QTableView *tdbg = nullptr;
    QTabWidget *ssNewEdit = nullptr;
    QLabel *lbGeneral[5] = {};
    QTableView *tdbgFree = nullptr;
    QGroupBox *fraCodes = nullptr;
    QListWidget *lstCodes = nullptr;
    QToolButton *picFindCodes[2] = {};
    // Same-surname panel.
    QFrame *sspSynonymous = nullptr;
    QListWidget *lstSynonymous = nullptr;
    QPushButton *cmdContinueSynonymous = nullptr;
    // Re-insert chooser.
    QFrame *sspReInsert = nullptr;
    QTableView *tdbgReInsert = nullptr;
    QPushButton *cmdNewReInsert = nullptr;
    QPushButton *cmdExitReInsert = nullptr;
    // Command bar.
    QFrame *sspCommand = nullptr;
    QLabel *lbRowsFrom = nullptr;
    shell::RecordNavigator *dDs = nullptr;
    QLabel *lbRows = nullptr;
    QPushButton *cmdNew = nullptr;
    QPushButton *cmdEdit = nullptr;
    QPushButton *cmdDelete = nullptr;
    QPushButton *cmdReInsert = nullptr;
    QPushButton *cmdExit = nullptr;
    QPushButton *cmdSave = nullptr;
    QPushButton *cmdCancel = nullptr;
};

} // namespace people
