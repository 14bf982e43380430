#pragma once

#include <QDate>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <optional>

// The pay window's rules that need no database and no widget: which contracts apply to a period,
// the texts built from the period, when a computed pay is stored at once, which commands a
// stored pay offers, and the earlier-leave window.
namespace paywindow {

// Whether a contract applies to the pay period of `workDate` under `payTermId`: the
// interactive listing (batch false) or the batch walk (batch true). An invalid `end` is an open
// contract.
bool ContractApplies(int payTermId, const QDate &workDate, const QDate &start, const QDate &end,
                     bool batch);

// The batch walk takes inactive contracts only for these terms.
bool BatchTakesInactiveContracts(int payTermId);

// Stored pays of the period are looked up by month as well as year for these terms.
bool LookUpByMonth(int payTermId);

// "Ο Εργαζόμενος που έχετε επιλέξει δεν έχει καμία σύμβαση για την περίοδο "..." ".
QString NoContractForPeriodText(int payTermId, const QString &payTermName, int year,
                                const QString &monthName);

// The caption of a new pay: year "/" term name, with the month's name for the terms that run
// over a month.
QString NewPayCaption(int payTermId, const QString &payTermName, int year,
                      const QString &monthName);

// An entry of the stored pays: term name " - " year, with the stored month's name (and the leave
// dates for term 34) for the terms above the months.
QString StoredPayEntryText(int payTermId, const QString &payTermName, int payYear,
                           const QString &payMonthName, const QString &absentFrom,
                           const QString &absentTo);

// Whether a computed pay is stored as soon as it is shown.
struct SaveAtOnceInput {
    int payTermId = 0;
    int departmentIndex = 0; // the chosen department column, 0 the total
    int departmentCount = 0;
    bool batch = false;
    double payable = 0; // what the payable input shows
};
bool SaveAtOnce(const SaveAtOnceInput &input);

// What the pay card is doing, which decides the commands it offers.
enum PayMode : int {
    kListMode = 1,            // the employee list, no pay shown
    kStoredMode = 2,          // a stored pay of a contract without departments
    kEditMode = 3,            // a stored pay open for changes
    kNewPayMode = 4,          // a computed pay not yet stored
    kDepartmentTotalMode = 5, // the stored total of a contract with departments
    kDepartmentMode = 6,      // a department column of a stored pay
};

// The command mode of a shown stored pay.
PayMode StoredPayMode(int departmentCount, int departmentIndex);

// A command button: shown or not, and made usable or unusable (none leaves it as it is). A
// command acts (`works`) when its mode takes it and the user has its right, whether a term
// shows its button or not.
struct PayCommand {
    bool visible = false;
    std::optional<bool> enabled;
    bool works = false;
};
struct PayCommands {
    PayCommand compute, batchCompute, continueList, exit, save, remove, back, edit, cancel,
        computeSalary;
    bool navigator = false;
};
struct PayCommandsInput {
    PayMode mode = kListMode;
    int payTermId = 0;
    bool departmentTotalShown = false; // departments kept and their total chosen
    bool mayCompute = false;
    bool mayEdit = false;
    bool mayDelete = false;
};
// The commands of the pay card by mode, term and rights: a command shows by mode and is usable
// only with its right. The card's buttons and its command slots both follow it.
PayCommands PayCommandsFor(const PayCommandsInput &input);

// The status text of the commands and its colour for a mode; empty text for modes without it.
struct PayStatus {
    QString text;
    bool visible = false;
    bool red = false;
};
struct PayProtection {
    bool sentToApd = false;
    bool sentToFmy = false;
    bool sentToBank = false;
    bool taxIsGlobal = false;
    bool Protected() const { return sentToApd || sentToFmy || sentToBank; }
};
PayStatus PayStatusText(PayMode mode, const PayProtection &protection);

// The first month of the earlier-leave search (eleven months before the pay month), as a month
// count year * 12 + month - 1 that SQL compares with PayYear * 12 + PayMonth - 1; the pay month
// itself is the exclusive end.
struct MonthWindow {
    int from = 0; // inclusive
    int to = 0;   // exclusive
};
MonthWindow EarlierLeaveWindow(int year, int month);

// The answer of the existing-pay dialog, by the chosen option (0 to 2).
struct EarlierPayChoice {
    bool deduct = false;
    bool capToHalf = false;
    bool found = true;
};
EarlierPayChoice EarlierPayChoiceOf(int option, bool foundBefore);

// The first day after the earlier allowance's month.
QDate RestartDate(int priorYear, int priorMonth);

// A payable of 0 may be stored for these terms.
bool ZeroPayableAllowed(int payTermId);

// The terms whose pay concerns a period (for term 35 a year) that the save checks.
bool IsPeriodTerm(int payTermId);

// The checks a pay of `payTermId` passes before it is stored, in the order they are made (after
// the ranges of the inputs).
struct SaveChecks {
    bool periodMismatch = false;   // a month's pay outside the working date's month: refused
    bool leaveDays = false;        // the chosen leave days
    bool leavePeriod = false;      // the period (or year) the pay concerns
    bool daysAgainstLeave = false; // insured days that differ from the leave days are confirmed
    bool nonZeroPayable = false;   // a payable of 0 is refused
};
SaveChecks SaveChecksFor(int payTermId, int workMonth);

// The leave days that the insured days of a leave pay are compared with: the chosen dates less
// one, none below zero.
int LeaveDayCount(std::size_t chosenDates);

// Which cells of the line grids take edits, one decision for every view: the card's lock, a
// live pay and whether the total of a contract with departments is shown.
struct GridEdits {
    bool earnings = false;   // the earnings amounts and comments
    bool deductions = false; // the deduction amounts
    bool strikeOnly = false; // of the deductions, the strike line "ΑΠΕΡΓΙΑ" alone
};
GridEdits GridEditsFor(bool locked, bool live, bool departmentTotal);
// Whether the deduction row `description` takes an edit under `edits`.
bool DeductionRowEditable(const GridEdits &edits, const QString &description);

// The range a number input of the pay card holds; none for an input without one.
struct InputRange {
    QString caption; // the input's label
    double low = 0;
    double high = 0;
};
std::optional<InputRange> PayInputRange(const QString &objectName);
// "Το πεδίο «caption» δέχεται τιμές από low έως high. Παρακαλώ διορθώστε."
QString OutOfRangeText(const InputRange &range);

} // namespace paywindow
