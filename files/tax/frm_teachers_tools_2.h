#pragma once

#include "files/tax/tax_run.h"
#include "files/tax/tax_selection.h"
#include "reports/window/rpt_dialog_fmy.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace shell {
class MessageService;
class NumberInput;
class WorkingContext;
class frmMdi;
} // namespace shell

namespace tax {

// "Στοιχεία Διπλοτύπου": the receipt numbers and dates of the six two-month periods and whether
// the accountant's data are printed, handed to the printout through OtherFilters513. It is
// hidden, not closed, so that its entries stay until the program ends.
class frmTeachersTools_2_Filters : public QDialog {
    Q_OBJECT
public:
    frmTeachersTools_2_Filters(shell::WorkingContext &context, QWidget *parent = nullptr);

    void FillAccountantBoxes();
    void cmdCloseOtherFilters513_Click();

private:
    shell::WorkingContext &context_;
    QLineEdit *tbNum[6] = {};
    QLineEdit *tbDate[6] = {};
    QLineEdit *tbAccountantText[7] = {};
    QCheckBox *chkAccountant = nullptr;
};

// The tax-office tool: the clerk picks the yearly income certificates or the monthly tax
// remittance, the period, the special pay terms and the employees, prints the declaration for
// a check and writes the compressed file.
class frmTeachersTools_2 : public QDialog, public reports::TaxToolChoices {
    Q_OBJECT
public:
    // `caller` 0 names the yearly file "-E7", any other value "-BEBAIOSEIS".
    frmTeachersTools_2(shell::WorkingContext &context, shell::MessageService &messages,
                       shell::frmMdi *mainWindow, int caller, QWidget *parent = nullptr);

    // The pay rows of the choices with their side effects (employee list, year-end check,
    // hand-over values, mRefused), or, not pScript, the employees' contracts.
    QString FixBrowseSql(bool pScript);

    TaxOptions Options() const;
    bool Refused() const { return mRefused; }
    double PrcDiscountValue() const { return mPrcDiscount; }

    // The clock of the file's creation date and the archive writer (tests give their own).
    void SetClock(files::Clock clock) { clock_ = std::move(clock); }
    void SetArchiver(Archiver archiver) { archiver_ = std::move(archiver); }
    void SetBeforeMarking(filetools::BeforeMarking hook) { beforeMarking_ = std::move(hook); }

    // reports::TaxToolChoices
    int PeriodIndex() const override;
    int Year(int box) const override;

protected:
    void reject() override;
    void resizeEvent(QResizeEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    void BuildControls();
    QWidget *BuildTypeFrame();
    QWidget *BuildPeriodFrames();
    QWidget *BuildEmployeesFrame();
    QWidget *BuildPrintFrame();
    QWidget *BuildBottomRow();
    void BuildEmployeePanel();
    void Load();

    void obPeriod_Click(int index);
    void cmdTeachers_Click();
    void cmdCloseTeachers_Click();
    void cmdShow_Click();
    void cmdOtherFilters_Click();
    void cmdCreateDisk_Click();
    void SetEmployeePanel(bool hide);
    void FillEmployeeList();
    // The employee list and the year-end check of a pay selection; false, having said why,
    // when the selection is refused.
    bool SelectionAccepted();
    // The statement of the choices, without checks.
    QString Browse(bool pScript, bool pDisk);
    std::vector<std::int64_t> ListedIds() const;
    void ShowTaxRun(const TaxRunResult &result, const QString &folder);

    shell::WorkingContext &context_;
    shell::MessageService &messages_;
    shell::frmMdi *mainWindow_;
    int Caller = 1;
    int mPeriod = 1;
    double mPrcDiscount = 100.0;
    bool mRefused = false;
    files::Clock clock_ = files::SystemClock();
    Archiver archiver_ = ZipArchiver();
    filetools::BeforeMarking beforeMarking_;

    QRadioButton *obPeriod[2] = {};
    QGroupBox *frPeriod[2] = {};
    shell::NumberInput *mhFMY_Year[2] = {};
    QComboBox *cmbAPD_Month = nullptr;
    QCheckBox *chkIncludeType07 = nullptr;
    QCheckBox *chkIncludeAnastoli = nullptr;
    QCheckBox *chkSplitAnadromika = nullptr;
    QLabel *Label3 = nullptr;
    QPushButton *cmdTeachers = nullptr;
    QPushButton *cmdShow = nullptr;
    QPushButton *cmdOtherFilters = nullptr;
    QCheckBox *chkLockRecords = nullptr;
    QPushButton *cmdCreateDisk = nullptr;
    QPushButton *cmdExit = nullptr;
    QGroupBox *sspTeachers = nullptr;
    QListWidget *lstTeachers = nullptr;
    QPushButton *cmdSelectTeachers = nullptr;
    QPushButton *cmdClearTeachers = nullptr;
    QPushButton *cmdCloseTeachers = nullptr;
};

} // namespace tax
