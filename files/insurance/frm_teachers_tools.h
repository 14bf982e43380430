#pragma once

#include "files/common/pay_marks.h"
#include "files/insurance/apd_options.h"
#include "files/insurance/apd_run.h"
#include "files/insurance/apd_selection.h"
#include "platform/db/database.h"
#include "platform/files/line_file.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace shell {
class DateBox;
class MessageService;
class NumberInput;
class WorkingContext;
class frmMdi;
} // namespace shell

namespace insurance {

// The declaration tool: the clerk sets up the social-insurance declaration (fund, frequency and
// period, year, type, bonuses, employees), counts the employees it holds and prints its covering
// form. The option rules run explicitly, in the order the window has always run them.
class frmTeachersTools : public QDialog {
    Q_OBJECT
public:
    // `mainWindow` gives the icon, the Alt shortcuts and the covering-form dialog by name.
    frmTeachersTools(shell::WorkingContext &context, shell::MessageService &messages,
                     shell::frmMdi *mainWindow, QWidget *parent = nullptr);

    // The selection of the current options and ticked employees.
    QString FixBrowseSql(bool pScript, bool pDisk);
    // Checks the options and fills ToolParams; true to go on.
    bool ValidateApdOptions();

    // The options as the controls hold them now.
    ApdOptions Options() const;
    ApdScope Scope() const;

    // The clock of the file's creation date (tests give a fixed one).
    void SetClock(files::Clock clock) { clock_ = std::move(clock); }
    void SetBeforeMarking(filetools::BeforeMarking hook) { beforeMarking_ = std::move(hook); }

    bool CheckOSYK() const { return mCheckOSYK; }
    bool CheckAMKA() const { return mCheckAMKA; }
    bool LockRecords() const { return mLockRecords; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void reject() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void BuildControls();
    QWidget *BuildOptionsFrame();
    QWidget *BuildEmployeesFrame();
    QWidget *BuildCoverFrame();
    QWidget *BuildBottomRow();
    QWidget *BuildEmployeePanel();
    void Wire();
    void Load();

    // The rules of the controls, run by a user's choice and by SelectPosition / SetChecked.
    void cmbAPDType_Click();
    void cmbAPD_Freq_Click();
    void ApplyPeriodChoice();
    void cmbAPD_Type_Click();
    void cmbAPD_Repeat_Type_Click();
    void chkIncludeDX_Click();
    void chkIncludeDXAnastolis_Click();
    void chkShowOnlyAlternatives_Click();
    void lbAPDInfo_Click();

    void cmdTeachers_Click();
    void cmdCloseTeachers_Click();
    void cmdTeachersCount_Click();
    void cmdShow_Click();
    void cmdCreateDisk_Click();
    void ShowCheckResults(const std::vector<ApdCase> &cases);
    void SetEmployeePanel(bool hide);

    void SelectPosition(QComboBox *combo, int position);
    void SetChecked(QCheckBox *box, bool checked);
    void RunComboRule(QComboBox *combo);
    void RunCheckRule(QCheckBox *box);

    // The periods read for the frequency chosen, into the period list.
    void ShowPeriods(db::Recordset &terms);
    // Reads the months before it changes their list.
    void FillDisplayMonths();
    // Refuses with the contract types that lack one current ceiling row; true to go on.
    bool CeilingRowsAreSound();
    bool CoverFormRegistered() const;
    void Refuse(const QString &text);

    shell::WorkingContext &context_;
    shell::MessageService &messages_;
    shell::frmMdi *mainWindow_;

    bool mCheckOSYK = false;
    bool mCheckAMKA = false;
    bool mLockRecords = false;
    // The frequency whose periods the period list holds, and the period whose options show.
    int freqShown_ = -1;
    int periodShown_ = -1;
    files::Clock clock_ = files::SystemClock();
    filetools::BeforeMarking beforeMarking_;

    QComboBox *cmbAPDType = nullptr;
    QLabel *lbAPDTypeInfo = nullptr;
    QComboBox *cmbAPD_Freq = nullptr;
    QLabel *lbAPD_MHNAS = nullptr;
    QComboBox *cmbAPD_Month = nullptr;
    shell::NumberInput *mhAPD_Year = nullptr;
    QComboBox *cmbAPD_Type = nullptr;
    QLabel *lbAPD_Repeat_Type = nullptr;
    QComboBox *cmbAPD_Repeat_Type = nullptr;
    QLabel *lbRepeatDescription = nullptr;
    QLabel *lbPauseDate = nullptr;
    shell::DateBox *mhPauseDate = nullptr;
    QLabel *lbPauseDescription = nullptr;
    QCheckBox *chkIncludeDX = nullptr;
    QCheckBox *chkIncludeDXAnastolis = nullptr;
    QLabel *lbPayMonths = nullptr;
    QComboBox *cmbPayMonths = nullptr;
    QCheckBox *chkShowOnlyAlternatives = nullptr;
    QLabel *lbAdditionalInfo = nullptr;
    QPushButton *cmdTeachers = nullptr;
    QPushButton *cmdShow = nullptr;
    QPushButton *cmdTeachersCount = nullptr;
    QLabel *lbAPDInfo = nullptr;
    QCheckBox *chkAMKA = nullptr;
    QCheckBox *chkOSYK = nullptr;
    QCheckBox *chkLockRecords = nullptr;
    QPushButton *cmdCreateDisk = nullptr;
    QPushButton *cmdExit = nullptr;
    QGroupBox *sspTeachers = nullptr;
    QListWidget *lstTeachers = nullptr;
    QPushButton *cmdSelectTeachers = nullptr;
    QPushButton *cmdClearTeachers = nullptr;
    QPushButton *cmdCloseTeachers = nullptr;
};

} // namespace insurance
