#pragma once

#include <QColor>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <cstdint>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class QToolButton;

namespace shell {
class ArrayGridModel;
class MessageService;
class NumberInput;
class RecordList;
class RecordNavigator;
class WorkingContext;
class frmMdi;
} // namespace shell

namespace contracts {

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

    // --- Operations ------------------------------------------------------------------------

    // The first activation: positions the list, loads the first contract type, locks the card
    // and shows the view of the main window's choice. Later calls do nothing.
    void FirstActivation();
    // Loads the contract type on which the list stands; false when it no longer exists.
    bool LoadRelation();
    void ClearRelationCard();
    void UpdateRecordButtons();
    void LockRelationCard(bool locked);
    void SetCommandPanelMode(bool edit);
    // The card's text for telling whether an edit changed anything.
    QString BuildEditSnapshot() const;
    void ShowHelpText(QWidget *captionSource, QWidget *helpSource);
    void ClearControlHelp();

    void LoadPayOutRuleList();
    void LoadPayInRuleList();
    void LoadPayInComputation();
    void FillFormulaCodeList();
    void LoadCeilingsHistory();
    void LoadPayOutHistory();
    void LoadPayInHistory();
    void LoadPayOutTerms();
    void LoadPayInTerms();
    void LoadPayInDeductionLinks();
    void ClearPayOutTerms();
    void ClearPayInTerms();
    void ClearPayInDeductionLinks();

    // --- State -----------------------------------------------------------------------------

    bool IsFirstActivationDone() const { return FirstActivationDone; }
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
    void TabChanged(int tab);
    void ChangeTabClicked(int index);
    void EditClicked();
    void ExitClicked();
    bool Allowed(int letter) const;
    void SetRuleButtons();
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
    bool unloaded_ = false;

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
