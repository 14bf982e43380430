#pragma once

#include "parameters/salary_scale_rules.h"

#include <QStringList>
#include <QWidget>
#include <exception>
#include <optional>
#include <vector>

class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QTableView;

namespace shell {
class ContextHost;
class MessageService;
class NumberInput;
class WorkingContext;
} // namespace shell

namespace parameters {

class ScaleGridModel;

// A salary scale window of one generation: frmMKlim (old scale), frmMKlimUnified (2011) or
// frmMKlimUnifiedTwo (from 2016). The user picks a year, a category and, where the year holds
// several, a month range, and sees that set's steps; a stored set is edited in place (amounts
// and months), a new one is entered from the template of its category.
class SalaryScaleWindow : public QWidget {
    Q_OBJECT
public:
    SalaryScaleWindow(ScaleGeneration generation, shell::WorkingContext &context,
                      shell::MessageService &messages, shell::ContextHost &host,
                      QWidget *parent = nullptr);
    ~SalaryScaleWindow() override;

    // The window's name for the generation.
    static QString WindowName(ScaleGeneration generation);

    ScaleGeneration Generation() const { return generation_; }
    bool NewScaleMode() const { return newScaleMode_; }
    bool Editing() const { return editing_; }

signals:
    // The window has closed (its menu entry may open it again).
    void unloaded();

protected:
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void BuildControls();
    void LayOut();

    // The years of the mode (the stored ones, or those a new set may take), the first one
    // chosen with its categories when browsing.
    void FillScaleYears();
    // The years in the year lists, none chosen; in browse the first one chosen.
    void ShowYears(const std::vector<int> &years);
    void YearChosen();
    // The year chosen in the list, with its categories (all of them for a new set), none chosen.
    void ShowYearCategories(const QStringList &stored);
    void CategoryChosen();
    void ClearChoice();
    // The months list's choice: its set read, then shown.
    void ShowChosenScale();
    // A choice whose read failed: `list` back on its entry `shown`, the clerk told.
    void ChoiceNotTaken(QComboBox *list, int shown, const QString &location,
                        const std::exception &error);
    // The stored set of the chosen year and category (in `range`, or the only one); none while a
    // new set is entered. Throws what the read meets.
    std::vector<ScaleRow> ReadScaleRows(std::optional<MonthRange> range) const;
    // The set read (a template when none is stored) in the grid, and Edit offered.
    void ShowScale(std::vector<ScaleRow> rows);
    void ShowScaleRows(std::vector<ScaleRow> rows);
    void ClearScaleGrid();
    void SetScaleEditMode(bool browse);
    void ShowAutoFill(bool newSet);
    void PresetEntrySalary();
    // The stored years and the first one's categories, read before the window changes: what
    // browsing shows after an edit. Throws what the read meets.
    struct BrowseLists {
        std::vector<int> years;
        QStringList categories;
    };
    BrowseLists ReadBrowseLists() const;
    // Leaves the edit and shows `lists`, nothing chosen below the year.
    void ReturnToBrowse(const BrowseLists &lists);

    void NewClicked();
    void EditClicked();
    void SaveClicked();
    void CancelClicked();
    void AutoFillClicked();
    void TablesClicked();

    int ChosenYear() const;
    QString ChosenCategory() const;
    MonthRange EnteredRange() const;
    void SetEnteredRange(const MonthRange &range);

    ScaleGeneration generation_;
    shell::WorkingContext &context_;
    shell::MessageService &messages_;
    shell::ContextHost &host_;
    ScaleGridModel *model_ = nullptr;
    bool newScaleMode_ = false;
    bool editing_ = false;
    bool restored_ = false;
    // The range of the stored set last loaded; none while a new set is entered.
    std::optional<MonthRange> loadedRange_;
    // The year, category and months entry whose scale the window shows.
    int shownYear_ = 0;
    QString shownCategory_;
    int shownMonths_ = -1;

    QComboBox *cmbMKYear = nullptr;
    QComboBox *cmbMKCategory = nullptr;
    QComboBox *cmbMonths = nullptr;
    QLabel *lbMonths = nullptr;
    QLabel *lbShow = nullptr;
    QLabel *lbInfo = nullptr;
    QTableView *tdbgMKlim = nullptr;
    QLabel *lbMonthFromTo = nullptr;
    shell::NumberInput *mhMonthFrom = nullptr;
    shell::NumberInput *mhMonthTo = nullptr;
    QFrame *pbComputeMklim = nullptr;
    QLabel *lbYE = nullptr;
    shell::NumberInput *mhYEAmnt = nullptr;
    QComboBox *cmbYearFor = nullptr;
    QPushButton *cmdAction[7] = {};
};

} // namespace parameters
