#pragma once

#include "pay/engine/day_lines.h"
#include "pay/engine/timetable.h"
#include "platform/db/database.h"

#include <QObject>
#include <QString>
#include <cstdint>
#include <optional>

namespace shell {
class ArrayGridModel;
}

namespace payinputs {

using pay::DayLine;
using pay::DayLines;
using pay::WeekTimetable;

// The rules of a value typed into a cell of a day line. Work types and the contract's hourly
// amount are read when a rule needs them.
class HoursCellRules {
public:
    HoursCellRules(db::Database &database, std::int64_t contractId);

    // Applies the rule of `value` typed into `column` of `dayLine`: `value` becomes what the cell
    // keeps, and the other cells of its slot change where the rule says. True asks for a beep.
    // A work type on an empty slot brings one hour at the type's amount, or at the contract's
    // "S01" amount when the type has none; hours and amounts must be numbers of 0 or more in a
    // slot with a work type, else they become 0. Hours are kept to the decimals the grid shows,
    // an amount to the cent.
    bool Apply(DayLine &dayLine, int column, QString &value);

private:
    double ContractHourlyAmount();

    db::Database &database_;
    std::int64_t contractId_;
    std::optional<double> hourlyAmount_;
};

// The hours of a day: the sum of its five slots.
QString DayTotalText(const DayLine &dayLine);
// The hours of lines 0 to lastLine.
double PeriodTotalHours(const DayLines &lines, int lastLine);

// Empties every slot of lines 0 to lastLine (remarks too); dates, weekdays, weeks and stored ids
// stay, so stored days are written again empty.
void ClearDaySlots(DayLines &lines, int lastLine);
// Gives lines 0 to lastLine the day total and the slots' work types, hours and amounts of their
// weekday in the timetable (week 2 for a line of week 2 when the company keeps two weeks).
// Remarks stay.
void RewriteFromTimetable(DayLines &lines, int lastLine, bool twoWeeks, const WeekTimetable &week1,
                          const WeekTimetable &week2);

// The day grid of the hours window: the window's day lines in an array grid, one row per day.
// Columns 0 and 1 are locked; the slots' cells go through HoursCellRules, after which the day's
// total follows. Days not stored yet show blue.
class HoursDayGrid : public QObject {
    Q_OBJECT
public:
    explicit HoursDayGrid(db::Database &database, QObject *parent = nullptr);

    shell::ArrayGridModel &Model() const { return *model_; }

    // The work-type lists of the five slots, from WorkTypes.
    void FillWorkTypeLists();
    // The contract whose hourly amount the rules take.
    void SetContract(std::int64_t contractId);

    // Shows lines 0 to lastLine, each slot's hours to the decimals shown and its amount to the
    // cent, the day's total the sum of those hours where they changed: what a save stores.
    void SetLines(const DayLines &lines, int lastLine);
    // Every line shown (0 to LastLine()).
    DayLines Lines() const;
    int LastLine() const;
    // Empties every line shown; the rows stay.
    void ClearLines();

    void SetEditable(bool editable);

signals:
    // A cell was taken (the period total may have changed).
    void linesChanged();

private:
    db::Database &database_;
    shell::ArrayGridModel *model_;
    std::optional<HoursCellRules> rules_;
};

} // namespace payinputs
