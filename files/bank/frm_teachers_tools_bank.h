#pragma once

#include "files/bank/bank_create.h"
#include "files/bank/bank_selection.h"
#include "files/common/message_notices.h"
#include "platform/files/line_file.h"
#include "reports/window/rpt_dialog_bank.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace shell {
class DateBox;
class MessageService;
class NumberInput;
class WorkingContext;
class frmMdi;
} // namespace shell

namespace bank {

// The bank tool: the clerk chooses the bank, the pay term, the pay date and optionally
// categories or employees, prints the content listing or the covering letter, and makes the
// bank's payroll file. The rules of the lists run explicitly, in the order the window has always
// run them; the writers read its caption and its lock choice while they run.
class frmTeachersTools_Bank : public QDialog, public reports::BankToolChoices {
    Q_OBJECT
public:
    frmTeachersTools_Bank(shell::WorkingContext &context, shell::MessageService &messages,
                          shell::frmMdi *mainWindow, QWidget *parent = nullptr);

    // The SELECT of the pays (`PaysMode`) or of the contracts offered in the employee list; its
    // condition goes to LastReportCondition.
    QString BuildBankSql(bool PaysMode, const QString &OrderPrefix);
    BankChoices Choices() const;

    // The selected bank's code; 0 for none.
    std::int64_t BankCode() const;
    bool LockRecords() const;

    std::int32_t ViewExtra() const override;
    std::optional<std::int32_t> PayMonth() const override;

    // Today as the pay-date rule sees it (tests give a fixed one).
    void SetClock(files::Clock clock);
    // The writers of the create step (tests give recording ones).
    void SetWriterFactory(BankWriterFactory factory) { writers_ = std::move(factory); }
    // The export folder the writers write to; "" for the setting's.
    void SetExportFolder(const QString &folder) { exportFolder_ = folder; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void reject() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void BuildControls();
    QWidget *BuildBankRow();
    QWidget *BuildInfoFrame();
    QWidget *BuildPeriodFrame();
    QWidget *BuildEmployeesFrame();
    QWidget *BuildCoverFrame();
    QWidget *BuildDateRow();
    QWidget *BuildBottomRow();
    void BuildPanels();
    void Wire();
    void Load();

    void cmbBankCode_Click();
    void cmbBankFileType_Click();
    void cmbPayTerm_Click();
    void cmbViewExtra_Click();
    void FillBankFileTypes();
    void PayDateRule();
    // Says in the pay-date frame (and on the grey buttons) what enables them; "" hides it.
    void ExplainDisabled(const QString &note);
    void mhPayDate_LostFocus();
    void OpenLink(const QString &key);
    void ShowLinks(bool show);

    void cmdCategories_Click();
    void cmdCloseCategories_Click();
    void cmdTeachers_Click();
    void cmdCloseTeachers_Click();
    void SetCategoriesPanel(bool hide);
    void SetEmployeePanel(bool hide);
    void cmdShow_Click(int index);
    void cmdCreateDisk_Click();
    bool CreateRefused(const QString &text, QWidget *focus = nullptr);
    void CreateInformation(const QString &text);
    bool OldFormatConfirmed(const QString &format);
    RemarkParts Remark() const;
    void RunWriter(BankFileCall call, db::Recordset &bankRow);

    void SelectPosition(QComboBox *combo, int position);
    void RunComboRule(QComboBox *combo);

    shell::WorkingContext &context_;
    shell::MessageService &messages_;
    filetools::MessageNotices notices_;
    shell::frmMdi *mainWindow_;
    files::Clock clock_;
    BankWriterFactory writers_;
    QString exportFolder_;

    QComboBox *cmbBankCode = nullptr;
    QLabel *lbBankFileType = nullptr;
    QComboBox *cmbBankFileType = nullptr;
    QFrame *fcXMLInfo = nullptr;
    QLabel *lbXMLInfo = nullptr;
    QLabel *lbLinkToBank = nullptr;
    QLabel *lbXMLConversionInfo = nullptr;
    QComboBox *cmbPayTerm = nullptr;
    shell::NumberInput *mhYear = nullptr;
    QLabel *lbPayMonths = nullptr;
    QComboBox *cmbPayMonths = nullptr;
    QComboBox *cmbViewExtra = nullptr;
    QPushButton *cmdCategories = nullptr;
    QPushButton *cmdTeachers = nullptr;
    QCheckBox *chkOrder = nullptr;
    QPushButton *cmdShow_0 = nullptr;
    QPushButton *cmdShow_1 = nullptr;
    QGroupBox *fcPayDate = nullptr;
    shell::DateBox *mhPayDate = nullptr;
    QLabel *lbPayDateNote = nullptr;
    QGroupBox *fcDiskSerial = nullptr;
    QLineEdit *tbDiskSerial = nullptr;
    QGroupBox *fcFileName = nullptr;
    QLineEdit *tbFileName = nullptr;
    QLabel *lbFileName = nullptr;
    QCheckBox *chkLockRecords = nullptr;
    QPushButton *cmdCreateDisk = nullptr;
    QPushButton *cmdExit = nullptr;
    QGroupBox *sspTeachers = nullptr;
    QListWidget *lstTeachers = nullptr;
    QPushButton *cmdSelectTeachers = nullptr;
    QPushButton *cmdClearTeachers = nullptr;
    QPushButton *cmdCloseTeachers = nullptr;
    QGroupBox *sspCategories = nullptr;
    QListWidget *lstCategories = nullptr;
    QPushButton *cmdSelectCategories = nullptr;
    QPushButton *cmdClearCategories = nullptr;
    QPushButton *cmdCloseCategories = nullptr;
};

} // namespace bank
