#pragma once

#include "contracts/employees/contract_record.h"
#include "platform/db/database.h"
#include "platform/locale/regional.h"

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <optional>

// The rules of the contract card's grids and fields that need no window: each takes the cells
// or texts it judges and says what becomes of them. A wrong value is never refused: it is
// replaced, and the caller beeps when the rule says so.
namespace contracts {

// A number as the user typed it (regional symbols); none for anything else.
std::optional<double> TypedNumber(const QVariant &value);

// --- Timetable ---------------------------------------------------------------------------------

// How the timetable shows a slot's hours and its hourly amount, and so the decimals they keep.
inline constexpr QStringView kTimetableNumberFormat = u"#,###,##0.00";
// How the departments grid shows a department's hours and days, and so the decimals they keep.
inline constexpr QStringView kSchoolFigureFormat = u"#,###,##0.00";

// What the timetable needs of a work type.
struct WorkTypeFacts {
    bool exists = false;
    QString kind; // "ΕΡΓ", "ΤΗΛ", "ΜΕ", "ΑΝ", ...
    double amount = 0;
};
using WorkTypeLookup = std::function<WorkTypeFacts(std::int64_t id)>;

// The rule of a value typed into cell `cell` of a timetable day row: the row is the day as it
// stands (other cells of the slot may be rewritten); `value` becomes what is kept, hours and
// amounts as the timetable shows them (the amount to the cent, as money is rounded). `hourly`:
// the contract is paid by the hour, and `firstItemAmount` is the other amount of its first
// earnings item. True when the window beeps.
bool WeekCellRule(QVariantList &row, int cell, QVariant &value, const WorkTypeLookup &types,
                  bool hourly, const QVariant &firstItemAmount);

// The day's hours: the five slots' hours added as they stand.
double DaySum(const QVariantList &row);

// A day of the first week that is not complete: its first slot without a work type, a working
// first slot without both times, a rest first slot with a time, or a later slot with times but
// no type or a type without both times.
bool IncompleteDay(const QVariantList &row, const WorkTypeLookup &types);

// --- Departments -------------------------------------------------------------------------------

enum class FigureVerdict { Take, Zero, Restore };
// Hours (cells 4 and 5) up to 250, days (6 and 7) up to 30; not a number or below 0 is 0.
FigureVerdict SchoolFigureRule(int cell, const QVariant &value);

// --- Fields ------------------------------------------------------------------------------------

// Previous service as a whole number ("007" gives "7", 2.5 gives "2"); none when the text is
// not a number.
std::optional<QString> WholeNumberText(const QString &text);

// The monthly earnings of the employment-service block: factor × hours × amount to cents, as
// text ("833,2"); empty unless the contract is hourly (1) or daily (2).
QString EarningsText(int payWay, double weekHours, double hourAmount);

// --- Checks before a save ------------------------------------------------------------------

// The card's tabs, in order.
enum class CardTab { General = 0, Pay, Week1, Week2, Insurance, Service, Digital };

// A refused contract: the message, the tab to show and the control (object name) to go to.
struct ContractFault {
    QString text;
    CardTab tab = CardTab::General;
    QString control;
};

// What the checks read from the card beside its record.
struct ContractCardFacts {
    bool fixedTerm = false;  // the sub-type list stands on its second entry
    int subsidiesTicked = 0; // of the three subsidy boxes
    bool anyDepartmentValid = false;
    bool statusChosen = false; // an employment status is chosen
};

// The checks of the type, dates, subsidy, departments and hiring date, in order: the first
// fault. The hiring date is read with `symbols`.
std::optional<ContractFault> CheckContractCard(const ContractRecord &record,
                                               const ContractCardFacts &facts,
                                               const regional::Symbols &symbols);
// The checks of the employment-service fields, run once the lists left empty have their usual
// entry: the first fault.
std::optional<ContractFault> CheckContractService(const ContractRecord &record,
                                                  const ContractCardFacts &facts);

// The timetable, day by day: times in pairs, no hourly amount on a rest or idle slot ("ΑΝ",
// "ΜΕ"). The message of the first fault. `workTypeKind` gives the kind of a work type id.
using WorkTypeKindLookup = std::function<QString(std::int64_t id)>;
std::optional<QString> CheckContractTimetable(const CellRows &week1, const CellRows &week2,
                                              bool twoWeeks,
                                              const WorkTypeKindLookup &workTypeKind);

} // namespace contracts
