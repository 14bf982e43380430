#pragma once

#include "pay/engine/timetable.h"
#include "pay/inputs/hours_day_grid.h"
#include "pay/inputs/input_window.h"

#include <QDate>
#include <QString>
#include <cstdint>

class QComboBox;
class QLabel;
class QPushButton;
class QTableView;

namespace shell {
class DateBox;
}

namespace payinputs {

// "Ενημέρωση Ωρών": the day-by-day hours of a period of an hourly contract. The clerk lists the
// employees, selects one, chooses a contract, the week of the timetable and the period, builds
// the days ("Ενημέρωση") from the stored days or the timetable, edits them and stores them.
//
// States: filters and list (the selection panel), then the card: the period (other windows
// disabled), then the day grid.
class frmTeachersHours : public InputWindow {
    Q_OBJECT
public:
    frmTeachersHours(shell::WorkingContext &context, shell::MessageService &messages,
                     shell::frmMdi *mdi, QWidget *parent = nullptr);
    ~frmTeachersHours() override;

    HoursDayGrid &DayGrid() const { return *dayGrid_; }
    bool HoursEditMode() const { return editing_; }
    bool TwoWeekHours() const { return twoWeekHours_; }

    // The commands, as their buttons run them.
    void cmdSelect_Click();
    void cmdReturn_Click();
    void cmdCompute_Click();
    void cmdSave_Click();
    void cmdCancel_Click();
    void cmbMoveFromWeeksHours_Click(int index);

private:
    void BuildCard();
    void BuildCommands();

    void LoadHoursRelations();
    // Reads the timetable of the contract chosen, then takes it; a read that fails puts the
    // choice back on the contract whose timetable is kept, changes nothing else and throws, so
    // that the listing or the selection that chose it stops as it would at its own read.
    void ContractChosen();
    // The clerk's choice: a failure is told, the window as it was.
    void ContractPickedByClerk();
    void ClearHoursLines();
    void SetHoursPeriodDefault();
    void FillHoursCommandList();
    void SetHoursEditMode(bool editing);
    void SetHoursCardInputs(bool linesShown);
    void SetHoursCommands(bool editing);
    void ShowPeriodTotal();
    std::int64_t ContractId() const;
    bool MaySave() const;

    bool twoWeekHours_ = false;
    bool hasRelations_ = false;
    QString rights_;
    pay::WeekTimetable week1Hours_{};
    pay::WeekTimetable week2Hours_{};
    // The contract of the timetable above; 0 for none.
    std::int64_t timetableContract_ = 0;
    QDate relationStart_;
    QDate relationEnd_;

    HoursDayGrid *dayGrid_ = nullptr;

    QLabel *lbTeachersRelations = nullptr;
    QComboBox *cmbTeachersRelations = nullptr;
    QLabel *lbStartDate = nullptr;
    shell::DateBox *mhStartDate = nullptr;
    QLabel *lbEndDate = nullptr;
    shell::DateBox *mhEndDate = nullptr;
    QLabel *lbWeek = nullptr;
    QComboBox *cmbWeek = nullptr;
    QLabel *lbGridCaption = nullptr;
    QTableView *tdbgHours = nullptr;
    QLabel *lbHoursSum = nullptr;
    QLabel *lbCopyFromWeeks = nullptr;
    QComboBox *cmbMoveFromWeeksHours = nullptr;

    QPushButton *cmdExit = nullptr;
    QPushButton *cmdSelect = nullptr;
    QPushButton *cmdCompute = nullptr;
    QPushButton *cmdSave = nullptr;
    QPushButton *cmdCancel = nullptr;
    QPushButton *cmdReturn = nullptr;
};

} // namespace payinputs
