#pragma once

#include "reports/window/filter_controls.h"
#include "reports/window/report_dispatch.h"
#include "reports/window/report_selection.h"

#include <QDate>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace report {
class PrintSetupStore;
}

namespace shell {
class MessageService;
class WorkingContext;
class frmMdi;
} // namespace shell

namespace reports {

// "Εκτυπώσεις - Εργαζομένων": the report catalogue and the filter panel of the opened report.
// It only reads. The main window's labour-registry commands drive it through its tree and the
// buttons found by name.
class frmTeachersReports0 : public QWidget {
    Q_OBJECT
public:
    frmTeachersReports0(shell::WorkingContext &context, shell::MessageService &messages,
                        shell::frmMdi &mdi, ReportProviders providers = {},
                        QWidget *parent = nullptr);
    ~frmTeachersReports0() override;

    void TreeView1_NodeClick(QTreeWidgetItem *node);
    void cmdContinue_Click();
    void cmdOtherFilters_Click();
    // True: back to the catalogue; false: the filter panel of the opened report.
    void ShowMainFilters(bool backToCatalogue);
    // Shows or hides the display month by the pay term chosen in From.
    void ShowPayMonthChoice();
    void RefreshSetupTitles();
    QString ReportTitleWithSetup() const;
    // The statement of the opened report (true) or of its employee list (false); empty when it
    // cannot be built, the clerk told why. `statementCode`: another report's statement, built
    // from the opened report's panels.
    QString FixBrowseSql(bool pScript, int statementCode = 0);
    // Runs the opened report: 2 screen, 3 printer, 6 file, 7 print parameters, 8 print details.
    void RunReport(int action, const QString &pdfPrinterName, const QString &reportText);
    // The filter slots the file command hands to a labour-registry export.
    FileExportCall FileExportSlots(int code, const QString &reportText, const QString &sql) const;
    // Shows (false) or closes (true) the additional-filter panel of the opened report.
    void ShowOtherFilters(bool hide);
    // The date the file options of 200 start from; today unless a test sets another clock.
    void SetClock(std::function<QDate()> today) { today_ = std::move(today); }
    // Shows (false) or closes (true) one of the four list panels over the filter panel.
    void ToggleListPanel(QGroupBox *which, bool hide);
    // The filters as the controls of the opened report's panels hold them now; what another
    // report left in a shared control it does not offer is not read.
    FilterSnapshot ReadFilters() const;

    std::int64_t wScriptId = 0;
    int ReportCode() const { return wRptCode; }

    QSize sizeHint() const override;

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BuildCatalogue();
    void BuildMainFilters();
    void BuildListPanels();
    void BuildOtherFilterPanels();
    QGroupBox *OtherFiltersPanel() const;
    void SetOtherFiltersOfCode(bool hide);
    void XmlOptionChosen();
    // The declaration's frequency chosen: its periods read, then listed; a read that fails puts
    // the frequency back on the one the periods are of, and throws.
    void ApdFreqChosen();
    void ApdTypeChosen();
    // The declaration type's own controls as its current choices ask.
    void ShowApdTypeControls();
    void ApdRepeatTypeChosen();
    void CloseOtherFilters(int panel);
    void BuildPayPanel();
    void SetPayPanelOfCode(bool hide);
    void ApplyLeaveFileOption();
    void UseValuesFromPayChosen();
    void PayTermFromChosen();
    void PayTermToChosen();
    void ViewExtraChosen();
    void ShowChosenPayTerms();
    void ClosePayPanel();
    void PlaceListPanels();
    void cmdTeachers_Click();
    void FillTeacherList();
    void OpenFilterList(int which);
    void CloseList(int which);
    void ApplyDefaults();
    void ArrangeStack();
    void SetPayTermFrom(int index);
    void PlaceWarning();
    void FillAccountantBoxes(QLineEdit *const *boxes);
    void OpenSetupStore();
    void FillSetupList();
    void SetupChosen();
    void ReportTypeChanged();
    bool SettlementChecked(const SelectionScope &scope);
    // The file command's own runs; each tells the clerk how it ended.
    void ExportStaffTable();
    void ExportAnnualLeave(FileExportCall call);
    void ExportFundFiles();
    // False when no export served the call (the clerk told so).
    bool HandToFileExport(const FileExportCall &call);
    void RunOpenedReport(int action, const QString &pdfPrinterName, const QString &reportText);
    void ClickRun(const char *handler, int action, const QString &reportText);
    void Activated();
    int CheckedIndex(QRadioButton *const *options, int count) const;
    // Runs a handler; a failure shows the common error box with the handler's name.
    void Guarded(const char *location, const std::function<void()> &handler);

    shell::WorkingContext &context_;
    shell::MessageService &messages_;
    shell::frmMdi &mdi_;
    ReportProviders providers_;
    bool placed_ = false;

    int wRptCode = 0;
    QString wScriptTitle;
    int wScriptKind = 0;
    std::unique_ptr<report::PrintSetupStore> wSetupStore;
    bool wSetupClickArmed = false;
    // The frequency whose periods the declaration's period list holds.
    int apdFreqShown_ = -1;
    QString wSqlCondition;
    QString wSqlOrder;
    QString wTeacherIdList;
    QString wSchoolNames;
    QString wCategoryList;
    QString wLogisticFundSql;
    QString wLogisticAdjustSql;
    bool wLogisticByYear = false;

    QGroupBox *sspReports = nullptr;
    QTreeWidget *TreeView1 = nullptr;
    QPushButton *cmdContinue = nullptr;
    QPushButton *cmdExit = nullptr;

    QGroupBox *sspMainFilters = nullptr;
    QWidget *stackArea_ = nullptr;
    QComboBox *cmbBranch = nullptr;
    QLabel *lbBranch = nullptr;
    QPushButton *cmdSchools = nullptr;
    QPushButton *cmdRelations = nullptr;
    QPushButton *cmdCategories = nullptr;
    QPushButton *cmdTeachers = nullptr;
    QLabel *lbfor510 = nullptr;
    QComboBox *cmbOrder = nullptr;
    QComboBox *cmbPause = nullptr;
    QComboBox *cmbReportType = nullptr;
    QGroupBox *fcPParam = nullptr;
    QComboBox *cmbSetupTitles = nullptr;
    QPushButton *cmdEdit = nullptr;
    QPushButton *cmdOtherFilters = nullptr;
    QPushButton *cmdPrintParameters = nullptr;
    QPushButton *cmdShow = nullptr;
    QPushButton *cmdPrint = nullptr;
    QPushButton *cmdFile = nullptr;
    QPushButton *cmdEmail = nullptr;
    QPushButton *cmdCloseMainFilters = nullptr;
    QGroupBox *frFMY = nullptr;
    QWidget *otherFilters_ = nullptr;
    QRadioButton *obXML[6] = {};
    QRadioButton *ob517XML[3] = {};
    QLineEdit *tbAccountantText[7] = {};
    QLineEdit *tbAccountant712[7] = {};
    FilterControls f_;
    // The list panels of the employees, contract types, departments and categories.
    struct ListPanel {
        QGroupBox *panel = nullptr;
        QListWidget *list = nullptr;
        QPushButton *opener = nullptr;
        QPushButton *close = nullptr;
    };
    ListPanel lists_[4];
    // The additional-filter panels: 300, 400, 402, 513, 703, 720.
    QGroupBox *otherPanels_[6] = {};
    // The pay panel of the pay reports and the leave book, and its frame of extra pay terms.
    QGroupBox *payPanel_ = nullptr;
    QGroupBox *fraPayTerms_ = nullptr;
    std::function<QDate()> today_;
};

} // namespace reports
