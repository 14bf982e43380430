#pragma once

#include "organisation/record_window.h"
#include "organisation/row_writer.h"

#include <QHash>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QRadioButton;
class QToolButton;

namespace shell {
class DateBox;
class NumberInput;
} // namespace shell

namespace organisation {

// The company window "Εταιρίες": the employer companies on five tabs (identity, responsible
// person, technician, doctor and payroll options, the authorities' codes, the payroll bank data
// per bank). Its field rules zero-fill and copy fields as they are left, its look-ups fill four
// codes from the authorities' lists, and a changed gifts/leave option or KAD I can be carried to
// the company's contracts when it is saved.
class frmCompanies : public RecordWindow {
    Q_OBJECT
public:
    frmCompanies(shell::WorkingContext &context, shell::MessageService &messages,
                 shell::frmMdi &mdi, QWidget *parent = nullptr);

    void cmdSave_Click() override;
    void cmdDelete_Click() override;
    QString CardSnapshot() const override;

    // Opens the code look-up `index` (0 ΣΕΠΕ, 1 ΟΑΕΔ, 2 ΚΑΔ, 3 Καλλικράτης); in edit mode only.
    void picFindCodes_Click(int index);
    // The look-up's line `row` chosen by a double-click.
    void lstCodes_DblClick(int row);
    // Whether the bank tab's boxes came from a stored row of the chosen bank.
    bool BankRowExists() const { return mBankRowExists; }

protected:
    QString BrowseCaption() const override;
    QString NewCaption() const override;
    QString EditCaption() const override;
    void ClearCard() override;
    bool LoadCardFromRow() override;
    void LockCard(bool locked) override;
    QWidget *FirstInput() const override;
    void EditEntered(bool isNew) override;
    bool WindowKeyPressed(QKeyEvent *key) override;
    void WindowActivated() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // True when no other running workstation works on company `id`, or the supervisor has
    // released the ones left marked by a crashed copy; otherwise says which hold it.
    bool CompanyFreeOfStations(std::int64_t id);
    QLineEdit *Text(QWidget *parent, const QString &name, int maxLength);
    QLineEdit *Line(const QString &name) const { return texts_.value(name); }
    shell::NumberInput *Number(QWidget *parent, const QString &name, int digits);
    QComboBox *List(QWidget *parent, const QString &name);
    void BuildGeneralTab();
    void BuildResponsibleTab();
    void BuildOtherTab();
    QGroupBox *BuildPersonFrame(QWidget *parent, int index, const QString &title);
    void BuildAuthoritiesTab();
    void BuildBankTab();

    void LoadPersonDetails(int index, const db::Value &stored);
    QString PersonDetails(int index) const;
    RowValues CompanyValues() const;
    // The bank chosen: its stored row is read, then the tab shows it; a read that fails puts the
    // list back on the bank shown.
    void BankChanged();
    int ChosenBank() const;
    void ShowTransferNote();
    void TabChanged(int tab);
    void FieldLeft(QLineEdit *field);
    // The line naming the banks that hold data of the company shown.
    void ShowStoredBanks(const std::vector<int> &banks);
    void Kad1Focused();
    void Kad1Left();

    // Window state of the company card.
    QString mOldKAD1;
    // The text a field held when it took the focus: a responsible-person value equal to it was
    // copied from the company and follows the company's correction.
    QString mTextOnFocus;
    bool mKAD1FirstFocus = true;
    bool mOldPayTermsWithDays = false;
    bool mBankRowExists = false;
    // The bank whose details the tab shows; 0 for the prompt entry.
    int mShownBank = 0;
    int mCodeListIndex = 0;

    QHash<QString, QLineEdit *> texts_;
    // The inputs whose values make the snapshot, in the card's order.
    std::vector<QWidget *> snapshotInputs_;

    shell::NumberInput *mhCompanyCode = nullptr;
    QLabel *lbTEAIGENo = nullptr;
    QButtonGroup *companyType_ = nullptr;
    QRadioButton *obCompanyType[3] = {};
    shell::NumberInput *mhTecYearHours[2] = {};
    shell::DateBox *mhTecProtocolDate[3] = {};
    QComboBox *cmbCompOtherPayTermsWithDays = nullptr;
    QComboBox *cmbProgramHours = nullptr;
    QCheckBox *chkTransfer = nullptr;
    QLabel *lbTransfer = nullptr;
    QToolButton *picFindCodes[4] = {};
    QWidget *fraCodes = nullptr;
    QListWidget *lstCodes = nullptr;

    QComboBox *cmbBankCode = nullptr;
    QGroupBox *fcBank = nullptr;
    QGroupBox *fcOtherInfo = nullptr;
    QLabel *lbBankAccount = nullptr;
    QLabel *lbCRDBCode = nullptr;
    QLabel *lbCRDBCodeInfo = nullptr;
    QLabel *lbBankStore = nullptr;
    QLabel *lbBankStoreInfo = nullptr;
    QLabel *lbStoredBanks = nullptr;
};

} // namespace organisation
