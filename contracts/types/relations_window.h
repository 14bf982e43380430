#pragma once

#include "contracts/types/relation_lists.h"
#include "contracts/types/relation_stores.h"
#include "contracts/types/relation_writes.h"
#include "shell/controls/record_list.h"

#include <QColor>
#include <QEvent>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class QTimer;
class QToolButton;

namespace shell {
class ArrayGridModel;
class MessageService;
class NumberInput;
class RecordNavigator;
class WorkingContext;
class frmMdi;
} // namespace shell

namespace contracts {

class CeilingsGridRules;
class PayInGridRules;
class PayOutGridRules;
class TabLines;
struct PayInComputationValues;
struct PayOutValues;
struct RuleDates;
enum class RuleEdit;

// The contract-type window "Συμβάσεις": the list of contract types and a card of three tabs with
// the insurance ceilings and their history, the deduction rules with their pay terms, and the
// earnings rules with their pay terms, deduction links and way of computation.
//
// One instance at a time, a child of the main window, which it reaches for its menu entry, its
// toolbar and the view choice. Controls carry the names the rights, view keys and tests use
// (`tdbg`, `ssNewEdit`, `cmdEditIKA`, `lbInfoPayIn_1` for lbInfoPayIn(1) ...).
class frmRelations : public QWidget {
    Q_OBJECT
public:
    frmRelations(shell::WorkingContext &context, shell::MessageService &messages,
                 shell::frmMdi &mdi, QWidget *parent = nullptr);
    ~frmRelations() override;

    // The list statement; other windows read it.
    QString PgPublicSql() const;
    // The answer of the edit-choice dialog.
    void SetPlEdit(bool value) { plEdit = value; }
    void SetPlOption(bool value) { plOption = value; }
    // Shows the edit-choice dialog and keeps its answer in plEdit and plOption (untouched when
    // the dialog is not confirmed); true when the edit goes ahead.
    bool AskEditChoice();

    // --- Operations ------------------------------------------------------------------------

    // The first activation: positions the list, loads the first contract type, locks the card
    // and shows the view of the main window's choice. Later calls do nothing.
    void FirstActivation();
    // Loads the contract type on which the list stands; false when it no longer exists. Everything
    // the card shows of it is read before any of it changes: a read that fails throws with the
    // card as it was.
    bool LoadRelation();
    // The card and the rule tabs show no contract type, with nothing read.
    void ShowNoRelation();
    // The card shows the list's current type.
    bool RelationShown() const;
    void ClearRelationCard();
    void UpdateRecordButtons();
    void LockRelationCard(bool locked);
    void SetCommandPanelMode(bool edit);
    // Record edit mode, for a new contract type: the other windows, the main menus and the
    // toolbar out of reach, the card unlocked, Save and Cancel in the command panel.
    void SetRelationEditMode(bool on);
    // Opens one tab (0 general, 1 deductions, 2 earnings) for editing, or returns it to browse.
    // Reads NewRelation, NewPayOutItem, NewPayInItem, plEdit and plOption.
    void SetRelationFormMode(bool browse, int tabIndex);
    // The checks of a tab before its save; a failure is shown and focused, and gives false.
    bool ValidateRelationRules(int tab, bool newItem, bool inPlace);
    // Starts the blink of the selected tab's error line; each tick of Timer1 runs Timer1_Timer.
    void StartBlink();
    void Timer1_Timer();
    QTimer &Timer1() const { return *timer1; }
    // The card's text for telling whether an edit changed anything.
    QString BuildEditSnapshot() const;
    void ShowHelpText(QWidget *captionSource, QWidget *helpSource);
    void ClearControlHelp();
    // The caption the information line shows for a ceiling box; empty for any other control.
    QString CeilingCaption(const QWidget *control) const;

    void LoadPayOutRuleList();
    void LoadPayInRuleList();
    void LoadPayInComputation();
    void FillFormulaCodeList();
    void LoadPayInDeductionLinks();
    void ClearPayOutTerms();
    void ClearPayInTerms();
    void ClearPayInDeductionLinks();

    // --- State -----------------------------------------------------------------------------

    bool IsFirstActivationDone() const { return FirstActivationDone; }
    bool IsEditMode() const { return EditMode; }
    bool IsNewRelation() const { return NewRelation; }
    bool PlEdit() const { return plEdit; }
    bool PlOption() const { return plOption; }
    bool IsNewPayInItem() const { return NewPayInItem; }
    bool IsNewPayOutItem() const { return NewPayOutItem; }
    // The edit the rule tabs are in, from NewPayInItem/NewPayOutItem, plEdit and plOption.
    RuleEdit CurrentRuleEdit() const;
    std::int32_t CurrentRelation() const { return CurrentRelationId; }
    std::int32_t CurrentCeilingsRow() const { return CurrentCeilingsRowId; }
    int RelationsCount() const { return RelationCount; }
    QString Rights() const { return UserRights; }

    shell::RecordList &dDs() const { return *dDsList; }
    shell::RecordList &dDs_RelationsPayOut() const { return *payOutList; }
    shell::RecordList &dDs_RelationsPayIn() const { return *payInList; }

    shell::ArrayGridModel &mUserRelationsPayIKAAmnts() const { return *ceilings; }
    shell::ArrayGridModel &mUserRelationsPayOut() const { return *payOutRows; }
    shell::ArrayGridModel &mUserRelationsPayIn() const { return *payInRows; }
    shell::ArrayGridModel &mUserRelationsPayOutTerms() const { return *payOutTerms; }
    shell::ArrayGridModel &mUserRelationsPayInTerms() const { return *payInTerms; }
    shell::ArrayGridModel &mUserRelationsPayInOut() const { return *payInLinks; }

    // The cell getters of the grids: no value outside the rows and served cells.
    QVariant GetUserRelationsPayIKAAmnts(const QVariant &bookmark, int column) const;
    QVariant GetUserRelationsPayOut(const QVariant &bookmark, int column) const;
    QVariant GetUserRelationsPayIn(const QVariant &bookmark, int column) const;
    QVariant GetUserRelationsPayOutTerms(const QVariant &bookmark, int column) const;
    QVariant GetUserRelationsPayInTerms(const QVariant &bookmark, int column) const;
    QVariant GetUserRelationsPayInOut(const QVariant &bookmark, int column) const;

    // The colours of the card: locked inputs and grids, and the rows of the check grids.
    static QColor LockedColour() { return QColor(0xE0, 0xE0, 0xE0); }
    static QColor TickedRowColour() { return QColor(114, 255, 194); }
    static QColor UntickedRowColour() { return QColor(252, 189, 189); }

protected:
    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // What the help panel shows when an event reaches a control: nothing, the caption of one
    // control and the help of another (each only when it has one), or a control's own caption
    // and help as they stand.
    enum class HelpShown { Cleared, Help, Both };
    struct HelpRoute {
        QEvent::Type event;
        const QObject *control;
        HelpShown shown;
        QWidget *caption = nullptr;
        QWidget *help = nullptr;
    };
    std::vector<HelpRoute> HelpRoutes() const;
    // Shows the help the table gives for `event` on `control`; false when it gives none.
    bool RouteHelp(QEvent::Type event, const QObject *control);

    void BuildList();
    void BuildGeneralTab();
    void BuildPayOutTab();
    void BuildPayInTab();
    void BuildCommandPanel();
    void BuildHelpTexts();
    void Load();
    void Activated();
    void WatchFrame();

    void ListRepositioned();
    void PayOutListRepositioned();
    void PayInListRepositioned();

    // What a rule tab shows of its list's current row, read whole before the tab changes.
    struct PayOutTabRead {
        ArrayRows terms;
    };
    struct PayInTabRead {
        ArrayRows terms;
        ArrayRows links;
        std::vector<ListEntry> codes;
    };
    // A rule list of a contract type with what its tab shows of its first row.
    struct PayOutListRead {
        QString sql;
        shell::RecordList::Rows rows;
        PayOutTabRead tab;
    };
    struct PayInListRead {
        QString sql;
        shell::RecordList::Rows rows;
        PayInTabRead tab;
    };
    // Both rule lists of a contract type.
    struct RulesRead {
        PayOutListRead payOut;
        PayInListRead payIn;
    };
    // A contract type as the card shows it, read whole.
    struct RelationRead {
        std::int32_t id = 0;
        QString name;
        std::int32_t ceilingsRowId = 0; // the unexpired ceilings row; 0 when every row has ended
        CeilingValues current;          // that row's ceilings, all 0 without it
        ArrayRows ceilings;
        RulesRead rules;
    };
    // None when another workstation deleted the type. `changing`: as plEdit, for the links and
    // codes of the earnings tab. Throws what the reads meet.
    std::optional<RelationRead> ReadRelation(std::int64_t id, bool changing) const;
    void ShowRelation(RelationRead read);
    // Shows the type read, or says that it was deleted and reads the list again (false).
    bool ShowReadRelation(std::optional<RelationRead> read);
    // Before a cancel leaves its edit: reads the list's type into `stored`, or tells why it could
    // not and gives false, the edit kept.
    bool ReadForCancel(std::optional<RelationRead> &stored);
    RulesRead ReadRules(std::int64_t relationId, bool changing) const;
    void ShowRules(RulesRead read);
    static std::optional<std::int64_t> FirstId(const shell::RecordList::Rows &rows);
    PayOutTabRead ReadPayOutTab(std::optional<std::int64_t> row) const;
    PayInTabRead ReadPayInTab(std::int64_t relationId, std::optional<std::int64_t> row,
                              bool changing, const QString &ownCode) const;
    void ShowPayOutTab(const PayOutTabRead &read);
    void ShowPayInTab(const PayInTabRead &read);
    PayOutListRead ReadPayOutList(std::int64_t relationId) const;
    // `changing`: as plEdit, for the links and codes of the earnings tab.
    PayInListRead ReadPayInList(std::int64_t relationId, bool changing) const;
    void ShowPayOutList(PayOutListRead read);
    void ShowPayInList(PayInListRead read);
    void RuleNotChosen(shell::RecordList &list, std::int64_t shown, const QString &notChosen,
                       const QString &location, const std::exception &error);
    void ShowAllRulesClicked(QCheckBox *box);
    // The code of the earnings row on which the list stands; "" for none.
    QString OwnCode() const;
    void ShowFormulaCodes(const std::vector<ListEntry> &codes);
    void TabChanged(int tab);
    void ChangeTabClicked(int index);
    void EditClicked();
    void ExitClicked();
    bool Allowed(int letter) const;
    // Reads the user's rights again: an action runs only with its letter, else a warning. A read
    // that another workstation's hold refuses is told by `toldBusy` when it takes it (true), else
    // in the error box.
    using BusyTeller = std::function<bool(const std::exception &)>;
    bool CheckRight(int letter, const BusyTeller &toldBusy = {});
    // The same before a save, whose refusal by a hold says that `notSaved`, before a delete, and
    // before a change ("Τροποποίηση").
    bool CheckSaveRight(int letter, const QString &notSaved);
    bool CheckDeleteRight();
    bool CheckEditRight();
    // A change starts only once all it shows is read: a read that fails tells why, once, and the
    // window stays as it was, the edit-choice answer as `before` it.
    struct EditAnswer {
        bool plEdit = false;
        bool plOption = false;
    };
    EditAnswer CurrentEditAnswer() const { return {plEdit, plOption}; }
    bool ToldEditNotStarted(const std::exception &error);
    void EditNotStarted(const EditAnswer &before, const QString &location,
                        const std::exception &error);
    void SetRuleButtons();
    // The tab of a rule list shows its current row, `shown`.
    static bool RuleShown(const shell::RecordList &list, std::int64_t shown);
    void ShowTab(int tab);
    // Refreshes the list of contract types and loads the one with `id`.
    void PositionOn(std::int64_t id);
    bool ShowStored(std::int64_t id);
    // A save or delete failed: the error box, the other windows back, and the window closes.
    void FailAndClose(const QString &location, const std::exception &error);
    // A save refused because another workstation holds the file: says that `notSaved` and that
    // the clerk may save again, and true; the window stays as it was. Otherwise false.
    bool ToldBusySave(const QString &notSaved, const std::exception &error);
    // The same for a delete: nothing was deleted and the window stays as it was.
    bool ToldBusyDelete(const std::exception &error);
    bool AskDanger(const QString &text);

    // Edit modes of the tabs.
    void SetGeneralTabMode(bool browse);
    void SetPayOutTabMode(bool browse);
    void SetPayInTabMode(bool browse);
    void WireEditHandlers();

    // The contract type as a whole, and its general tab.
    void NewClicked();
    void SaveRelation();
    void CancelClicked();
    void EndRelationEdit();
    void DeleteClicked();
    void EditIKAClicked();
    void SaveCeilings();
    void CancelIKAClicked();
    void MaxAmntLostFocus(bool newRegime);
    void ConstIKAClicked();
    void PictureClicked(int index);
    CeilingValues CardCeilings() const;
    void ShowCeilings(const CeilingValues &values);
    void RefusedName();

    // The rule tabs: deductions and earnings.
    void WireRuleHandlers();
    void NewPayOutClicked();
    void EditPayOutClicked();
    void CancelPayOutClicked();
    void SavePayOutRules();
    void DeletePayOutRule();
    void NewPayInClicked();
    void EditPayInClicked();
    void CancelPayInClicked();
    void SavePayInRules();
    void DeletePayInRule();
    // The flags of a rule's edit cleared, the list to be read again at the next reposition.
    void LeaveRuleEditState();
    void EndRuleEdit(int tab);
    void LeaveAfterRecordGone(int tab);
    // The rows the saves read: the last of the history, and the one before it.
    RuleDates PayInRowDates(int row) const;
    RuleDates PayOutRowDates(int row) const;
    PayOutValues PayOutRowValues(int row) const;
    PayInComputationValues BoxComputation() const;
    std::vector<std::int64_t> TickedIds(const shell::ArrayGridModel &array, int tickCell,
                                        int idCell) const;
    bool ConfirmRuleDelete(const QString &title, const QString &text);

    // The formula box.
    void ShowFormulaParts(bool editing);
    void ValueClicked();
    void ParserClicked();
    void TableClicked();
    void CodeChosen();
    void AddSelected();
    void CheckParser();
    void CheckResult();
    void ShowFormulaError(const QString &reason, int position);
    // A failure of the database while the window loads or moves: the common error box.
    void ReportError(const QString &location, const std::exception &error);

    shell::WorkingContext &context_;
    shell::MessageService &messages_;
    QPointer<shell::frmMdi> mdi_;

    // Window state.
    QString UserRights = QStringLiteral("ttt");
    bool EditMode = false;
    bool NewRelation = false;
    bool NewPayOutItem = false;
    bool NewPayInItem = false;
    bool plEdit = false;
    bool plOption = false;
    bool RuleEditInProgress = false;
    bool ReloadOnReposition = false;
    bool FirstActivationDone = false;
    QString EditSnapshot;
    int RelationCount = 0;
    std::int32_t CurrentRelationId = 0;
    std::int32_t CurrentCeilingsRowId = 0;
    std::int16_t MaxOrderNo = 0;
    std::int32_t PayInRowId = 0;
    std::int32_t PayOutRowId = 0;
    // The rows of the rule lists whose terms the tabs show; 0 for none.
    std::int64_t payOutShown_ = 0;
    std::int64_t payInShown_ = 0;
    // The rule lists take rows read whole, with what their tabs show of them.
    bool showingRules_ = false;
    bool unloaded_ = false;
    int blinkTicks_ = 0;
    std::unique_ptr<TabLines> tabLines_[3];
    std::unique_ptr<CeilingsGridRules> ceilingsRules_;
    std::unique_ptr<PayOutGridRules> payOutRules_;
    std::unique_ptr<PayInGridRules> payInRules_;

    // Lists and arrays.
    shell::RecordList *dDsList = nullptr;
    shell::RecordList *payOutList = nullptr;
    shell::RecordList *payInList = nullptr;
    shell::ArrayGridModel *ceilings = nullptr;
    shell::ArrayGridModel *payOutRows = nullptr;
    shell::ArrayGridModel *payInRows = nullptr;
    shell::ArrayGridModel *payOutTerms = nullptr;
    shell::ArrayGridModel *payInTerms = nullptr;
    shell::ArrayGridModel *payInLinks = nullptr;

    // List view and command panel.
    QLabel *lbGridInfo = nullptr;
    QTableView *tdbg = nullptr;
    QFrame *sspCommand = nullptr;
    QLabel *lbRowsFrom = nullptr;
    shell::RecordNavigator *dDsNavigator = nullptr;
    QLabel *lbRows = nullptr;
    QPushButton *cmdEdit = nullptr;
    QPushButton *cmdNew = nullptr;
    QPushButton *cmdDelete = nullptr;
    QPushButton *cmdExit = nullptr;
    QPushButton *cmdSave = nullptr;
    QPushButton *cmdCancel = nullptr;
    QLabel *lbInfo[2] = {};
    QTimer *timer1 = nullptr;

    // Card.
    QTabWidget *ssNewEdit = nullptr;
    QPushButton *cmdChangeTab[4] = {};

    // Tab 0.
    QLabel *lbRelation = nullptr;
    QLineEdit *tbRelation = nullptr;
    QLabel *lbInfoGeneral = nullptr;
    QGroupBox *fcMaxAmntIKA = nullptr;
    shell::NumberInput *mhMaxAmntIKA = nullptr;
    shell::NumberInput *mhMaxAmntIKANew = nullptr;
    shell::NumberInput *mhMaxDailyAmntIKA = nullptr;
    shell::NumberInput *mhMaxDailyAmntIKANew = nullptr;
    QCheckBox *chkConstIKAAmnt = nullptr;
    QLabel *lbConstIKAAmnt = nullptr;
    shell::NumberInput *mhConstIKAAmnt = nullptr;
    QGroupBox *fcPayIKAAmnts = nullptr;
    QLabel *lbPayIKAAmnts = nullptr;
    QTableView *tdbgRelationsPayIKAAmnts = nullptr;
    QLabel *lbInfoIKAAmnts[2] = {};
    QPushButton *cmdEditIKA = nullptr;
    QPushButton *cmdSaveIKA = nullptr;
    QPushButton *cmdCancelIKA = nullptr;

    // Tab 1.
    QLabel *lbGeneral[2] = {};
    QTableView *tdbgRelationsPayOutPreview = nullptr;
    QCheckBox *chkShowAllPayOuts = nullptr;
    QTableView *tdbgRelationsPayOut = nullptr;
    QTableView *tdbgRelationsPayOutTerms = nullptr;
    QLabel *lbTermsPayOut = nullptr;
    QToolButton *pbValue[4] = {};
    QLabel *lbInfoPayOut[2] = {};
    QPushButton *cmdNewPayOut = nullptr;
    QPushButton *cmdEditPayOut = nullptr;
    QPushButton *cmdDeletePayOut = nullptr;
    QPushButton *cmdSavePayOut = nullptr;
    QPushButton *cmdCancelPayOut = nullptr;

    // Tab 2.
    QTableView *tdbgRelationsPayInPreview = nullptr;
    QCheckBox *chkShowAllPayIn = nullptr;
    QTableView *tdbgRelationsPayIn = nullptr;
    QTableView *tdbgRelationsPayInTerms = nullptr;
    QTableView *tdbgRelationsPayInOut = nullptr;
    QLabel *lbTermsPayIn = nullptr;
    QGroupBox *fcPayInCompute = nullptr;
    QLabel *lbRelationPayInDescription = nullptr;
    QCheckBox *chkValue = nullptr;
    shell::NumberInput *mhValueAmnt = nullptr;
    QCheckBox *chkParser = nullptr;
    QLineEdit *tbParser = nullptr;
    QComboBox *cmbCode = nullptr;
    QLabel *lbSymbols[7] = {};
    QLabel *lbSelection = nullptr;
    QPushButton *cmdAddSelected = nullptr;
    QPushButton *cmdCheckParser = nullptr;
    QCheckBox *chkTable = nullptr;
    QComboBox *cmbTableDef = nullptr;
    QPushButton *cmdCheckResult = nullptr;
    QLabel *lbInfoPayIn[2] = {};
    QPushButton *cmdNewPayIn = nullptr;
    QPushButton *cmdEditPayIn = nullptr;
    QPushButton *cmdDeletePayIn = nullptr;
    QPushButton *cmdSavePayIn = nullptr;
    QPushButton *cmdCancelPayIn = nullptr;
};

} // namespace contracts
