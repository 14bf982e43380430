#pragma once

#include <QString>
#include <cstdint>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QWidget;

namespace db {
class Database;
}

namespace shell {
class DateBox;
class NumberInput;
class WorkingContext;
} // namespace shell

namespace reports {

// The filter controls that the opened report sets on opening and its run reads: the selection
// lists, and the inputs of the additional panels, which live hidden until their panels show them.
struct FilterControls {
    QListWidget *lstTeachers = nullptr;
    QListWidget *lstRelations = nullptr;
    QListWidget *lstSchools = nullptr;
    QListWidget *lstCategories = nullptr;
    QListWidget *lstPayTerms = nullptr;
    QListWidget *lstSystemPayOut = nullptr;

    QComboBox *cmbPayTermFrom = nullptr;
    QComboBox *cmbPayTermTo = nullptr;
    QComboBox *cmbPayMonths = nullptr;
    QLabel *lbPayMonths = nullptr;
    QComboBox *cmbViewExtra = nullptr;
    QLabel *lbViewExtra = nullptr;
    QComboBox *cmbSecondPage = nullptr;
    QComboBox *cmbReceiptText = nullptr;
    QComboBox *cmbHours = nullptr;
    QComboBox *cmbReport = nullptr;
    QComboBox *cmbBaseAmnt = nullptr;
    QComboBox *cmbAPD_Type = nullptr;
    QComboBox *cmbAPD_Repeat_Type = nullptr;
    QComboBox *cmbAPD_Freq = nullptr;
    QComboBox *cmbAPD_Month = nullptr;
    QComboBox *cmbFMY_Month = nullptr;

    QSpinBox *mhYearFrom = nullptr;
    QSpinBox *mhYearTo = nullptr;
    QSpinBox *mhYear = nullptr;
    QSpinBox *mhMonth = nullptr;
    QSpinBox *mhFMY_Year = nullptr;
    QSpinBox *mhAPD_Year = nullptr;
    shell::NumberInput *mhTotalLoanAmntFrom = nullptr;
    shell::NumberInput *mhTotalLoanAmntTo = nullptr;
    shell::DateBox *mhDateFrom = nullptr;
    shell::DateBox *mhDateTo = nullptr;
    shell::DateBox *mhStartDateFrom = nullptr;
    shell::DateBox *mhStartDateTo = nullptr;
    shell::DateBox *mhExpireDateFrom = nullptr;
    shell::DateBox *mhExpireDateTo = nullptr;
    shell::DateBox *mhPauseDate = nullptr;
    shell::DateBox *mhWSCDate = nullptr;
    shell::DateBox *mhWtowFrom = nullptr;
    shell::DateBox *mhWtowTo = nullptr;
    shell::DateBox *mhWTOFrom = nullptr;
    shell::DateBox *mhWTOTo = nullptr;
    QLabel *lbStartDateFrom = nullptr;
    QLabel *lbExpireDateFrom = nullptr;
    QLabel *lbInfo = nullptr;

    QCheckBox *chkExtraIKADays = nullptr;
    QCheckBox *chkVirtualFMY = nullptr;
    QCheckBox *chkPerTeacher = nullptr;
    QCheckBox *chkAccountant = nullptr;
    QCheckBox *chkSplitAnadromika514 = nullptr;
    QCheckBox *chkIncludeType07514 = nullptr;
    QCheckBox *chkSplitAmnts = nullptr;
    QCheckBox *chkReceiptText = nullptr;
    QCheckBox *chkShowMK = nullptr;
    QCheckBox *chkAccountant712 = nullptr;
    QCheckBox *chkSplitAnadromika712 = nullptr;
    QCheckBox *chkIncludeType07 = nullptr;
    QCheckBox *chkCopyAmnts = nullptr;
    QLabel *lbSelectExtra = nullptr;
    QLineEdit *tbNum[6] = {};
    QLineEdit *tbDate[6] = {};
    QLineEdit *tbBKDate = nullptr;
    QLineEdit *txtHeader = nullptr;
    QRadioButton *obAutoDates[3] = {};
};

// Creates the controls as hidden children of `host`, named as the window's other parts find them.
void CreateFilterControls(FilterControls &controls, QWidget &host,
                          const shell::WorkingContext &context);

// The fixed lists: each clears its combo and fills it with its entries and item data.
void FillApdTypeCombo(QComboBox &combo);
void FillApdRepeatTypeCombo(QComboBox &combo);
void FillApdFreqCombo(QComboBox &combo);
void FillReceiptTextCombo(QComboBox &combo);
void FillHoursCombo(QComboBox &combo);
void FillViewExtraCombo(QComboBox &combo);
void FillSecondPageCombo(QComboBox &combo);
void FillContractFormCombo(QComboBox &combo);
void FillBaseAmntCombo(QComboBox &combo);
void FillReportTypeCombo(QComboBox &combo);

// The pay terms of `code`: the twelve months for the codes of a month range, every term else.
void FillPayTermCombos(db::Database &db, int code, QComboBox &from, QComboBox &to);
// The prompt, then the twelve months.
void FillPayMonthsCombo(db::Database &db, QComboBox &combo);
// The months, the six two-month periods for 513, then the month of `month` chosen.
void FillFmyMonthCombo(db::Database &db, int code, int month, QComboBox &combo);
// The special pay terms, by name, none ticked.
void FillExtraPayTerms(db::Database &db, QListWidget &list);
// The branch codes of every company's contracts after "Όλοι οι κωδικοί"; no value is skipped.
void FillBranchCombo(db::Database &db, QComboBox &combo);
// The lists a report opens with: the funds for 510, the contract types, the departments of the
// company and the categories, each read with bound values.
void FillFilterLists(db::Database &db, int code, std::int32_t companyId,
                     const FilterControls &controls);

} // namespace reports
