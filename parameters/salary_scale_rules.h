#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// Rules of the salary scales that need no window and no database: the generations, the
// new-set templates, the month ranges and the automatic filling of a category's amounts.
namespace parameters {

// The three generations of salary scale kept side by side in MKlim.
enum class ScaleGeneration {
    Old,        // "01", frmMKlim
    Unified,    // "02", frmMKlimUnified (2011)
    UnifiedTwo, // "03", frmMKlimUnifiedTwo (from 2016)
};

// The stored klimType of a generation.
QString KlimType(ScaleGeneration generation);

// The nine staff categories, in the order of their item data 1 to 9.
const QStringList &ScaleCategoryNames();

// One step of a set: a row of MKlim as the scale windows show it. Months are 0 while not set.
struct ScaleRow {
    qint64 id = 0;
    QString category;
    int year = 0;
    int yearPrev = 0;
    QString description;
    double amount = 0;
    int monthFrom = 0;
    int monthTo = 0;
};

// The empty set offered for a new year and category: its steps with their prior-service years
// and labels, amounts 0. The labels of the 2011 scale come from `gradeStepCodes`, those of the
// new scale from `numberList` (both with their empty entry 0, as the working context keeps them).
std::vector<ScaleRow> ScaleTemplate(ScaleGeneration generation, const QString &category, int year,
                                    const QStringList &numberList,
                                    const QStringList &gradeStepCodes);

// The years a new set may be entered for, ascending.
std::vector<int> NewSetYears(ScaleGeneration generation, int currentYear);

// --- Month ranges --------------------------------------------------------------------------

struct MonthRange {
    int from = 0;
    int to = 0;
    bool operator==(const MonthRange &other) const = default;
};

// True when the two ranges share a month.
bool MonthRangesMeet(const MonthRange &entered, const MonthRange &stored);

enum class MonthRangeCheck {
    Valid,
    AskDelete, // a 0 while editing a stored set: the set is to be deleted when the user agrees
    Refused,   // outside 1 to 12, a 0 in a new set, or from after to
};
MonthRangeCheck CheckMonthRange(const MonthRange &range, bool newSet);

// --- Automatic filling -----------------------------------------------------------------------

// A double rounded to a whole number, a half going to the even neighbour (651.5 gives 652,
// 678.5 gives 678).
double RoundHalfEven(double value);

// The entry salary offered when editing begins or a new set's category is chosen; 0 when the
// generation offers none for the year.
double DefaultEntrySalary(ScaleGeneration generation, int year);

// Whether the automatic filling is offered for a set of the year and category; `newSet` tells a
// new set from a stored one being edited.
bool AutoFillOffered(ScaleGeneration generation, int year, const QString &category, bool newSet);

// The amounts of the `rows` steps of a category from the entry salary of category ΥΕ, in the
// order of the set's rows. The old scale's row 0 is its highest step; the new scale adds the
// yearly amounts of `additionsYear` (70 in 2024, 100 in 2025). Unknown categories give zeros.
std::vector<double> OldScaleAmounts(const QString &category, double entrySalary, int rows);
std::vector<double> NewScaleAmounts(const QString &category, double entrySalary, int rows,
                                    int additionsYear);

} // namespace parameters
