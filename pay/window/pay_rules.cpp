/*
 * Decides, from the pay term and a few flags, how the pay window behaves: whether a contract
 * applies to a period, which captions and texts show, which commands each mode shows and enables,
 * the status line, what the earlier-pay options mean, the checks before saving, which grid cells
 * may be edited and the ranges of the numeric inputs. Several rules compare term ids as ranges
 * (kEasterBonus to kTraineeship, kUntakenLeaveInsured to kSuspension and others), so the order of
 * the ids in pay::terms is part of their meaning. PayCommandsFor applies the mode first and the
 * clerk's permissions last, so permissions override what the mode offers.
 */
#include "pay/window/pay_rules.h"

#include "pay/engine/pay_terms.h"
#include "pay/window/pay_corrections.h"
#include "platform/locale/regional.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>
#include <vector>

namespace paywindow {

using namespace pay::terms;

namespace {

// A plain linear search over the listed terms; an empty list gives false.
bool OneOf(int value, std::initializer_list<int> values)
{
    for (int v : values)
        if (v == value)
            return true;
    return false;
}

QDate FirstOfMonth(const QDate &date)
{
    return QDate(date.year(), date.month(), 1);
}

// Months are compared at their first day, so the day inside a month is ignored. Example: work date
// 15 March, contract 20 January to 3 March → 1 March lies within 1 January to 1 March, so the
// contract applies.
bool MonthRule(const QDate &workDate, const QDate &start, const QDate &end)
{
    const QDate month = FirstOfMonth(workDate);
    return month >= FirstOfMonth(start) && month <= FirstOfMonth(end);
}

// Only the end year counts. Example: a contract ending 30 June 2020 applies to work in December
// 2020 but not in January 2021.
bool YearRule(const QDate &workDate, const QDate &end)
{
    return workDate.year() <= end.year();
}

} // namespace

bool ContractApplies(int payTermId, const QDate &workDate, const QDate &start, const QDate &end,
                     bool batch)
{
    // With no end date a contract applies from its start on, for every term including the tax
    // settlement; with no start it never does.
    if (!end.isValid())
        return start.isValid() && workDate >= start;
    if (!start.isValid())
        return false;
    // Once a contract has an end date, the tax settlement never applies to it.
    if (payTermId == kTaxSettlement)
        return false;
    // The batch takes bonuses and leave terms by the end year, so a contract ended earlier in the
    // year still gets them; other terms need the working month inside the contract.
    if (batch) {
        if (OneOf(payTermId, {kEasterBonus, kChristmasBonus, kLeaveAllowance, kUntakenLeave,
                              kUntakenLeaveInsured, kLeaveTaken, kSuspensionEasterBonus,
                              kSuspensionChristmasBonus}))
            return YearRule(workDate, end);
        return MonthRule(workDate, start, end);
    }
    // In the window these terms apply to any ended contract whatever its dates; leave taken is not
    // among them, so the window checks its month while the batch checks its year.
    if (OneOf(payTermId,
              {kEasterBonus, kChristmasBonus, kLeaveAllowance, kUntakenLeave, kUntakenLeaveInsured,
               kSuspensionEasterBonus, kSuspensionChristmasBonus, kBackPayWithDeductions,
               kBackPayWithoutDeductions, kSeverancePay, kBackContributions}))
        return true;
    return MonthRule(workDate, start, end);
}

bool BatchTakesInactiveContracts(int payTermId)
{
    return OneOf(payTermId, {kEasterBonus, kChristmasBonus, kSuspensionEasterBonus,
                             kSuspensionChristmasBonus});
}

// The same term range and exclusions as the month shown in StoredPayEntryText.
bool LookUpByMonth(int payTermId)
{
    return payTermId >= kEasterBonus && payTermId <= kTraineeship && payTermId != kTaxSettlement &&
           payTermId != kUnusedTerm;
}

QString NoContractForPeriodText(int payTermId, const QString &payTermName, int year,
                                const QString &monthName)
{
    QString text =
        QStringLiteral("Ο Εργαζόμενος που έχετε επιλέξει δεν έχει καμία σύμβαση για την περίοδο ") +
        QLatin1Char('"') + payTermName + QLatin1Char(' ') + QString::number(year);
    // The month is added only for the terms listed; others show the year alone.
    const bool withMonth =
        OneOf(payTermId, {kLeaveAllowance, kUntakenLeave}) ||
        (payTermId >= kExtraEarnings && payTermId <= kBackPayWithoutDeductions) ||
        (payTermId >= kSickPay && payTermId <= kLastOtherPeriod) ||
        (payTermId >= kUntakenLeaveInsured && payTermId <= kSuspension);
    if (withMonth)
        text += QStringLiteral(" (") + monthName + QStringLiteral(") ");
    return text + QLatin1Char('"');
}

QString NewPayCaption(int payTermId, const QString &payTermName, int year, const QString &monthName)
{
    QString caption = QString::number(year) + QLatin1Char('/') + payTermName;
    // These ranges differ from NoContractForPeriodText's, so a term can show its month in one text
    // and not in the other.
    const bool withMonth = (payTermId >= kEasterBonus && payTermId <= kUntakenLeave) ||
                           payTermId == kExtraEarnings ||
                           (payTermId >= kSeverancePay && payTermId <= kLastOtherPeriod) ||
                           (payTermId >= kUntakenLeaveInsured && payTermId <= kSuspension) ||
                           (payTermId >= kSuspensionEasterBonus && payTermId <= kTraineeship);
    if (withMonth)
        caption += QStringLiteral(" (") + monthName + QLatin1Char(')');
    return caption;
}

QString StoredPayEntryText(int payTermId, const QString &payTermName, int payYear,
                           const QString &payMonthName, const QString &absentFrom,
                           const QString &absentTo)
{
    QString text = payTermName + QStringLiteral(" - ") + QString::number(payYear);
    // Leave taken returns early with its month and the absence dates, skipping the general month
    // rule below.
    if (payTermId == kLeaveTaken)
        return text + QStringLiteral(" (") + payMonthName + QStringLiteral(") [άδεια:") +
               absentFrom + QStringLiteral(" - ") + absentTo + QLatin1Char(']');
    if (payTermId >= kEasterBonus && payTermId <= kTraineeship && payTermId != kTaxSettlement &&
        payTermId != kUnusedTerm)
        text += QStringLiteral(" (") + payMonthName + QLatin1Char(')');
    return text;
}

bool SaveAtOnce(const SaveAtOnceInput &input)
{
    // The tax settlement is saved at once only in the batch, whatever its department column.
    if (input.payTermId == kTaxSettlement)
        return input.batch;
    // A department column of a contract with several departments is saved at once in both window
    // and batch; its total is not (index 0).
    if (input.departmentIndex > 0 && input.departmentCount > 1)
        return true;
    // The batch skips saving a zero payable except for sick pay and back contributions. Example:
    // batch, Easter bonus, payable 0 → false.
    if (input.batch)
        return !(input.payable == 0 && input.payTermId != kSickPay &&
                 input.payTermId != kBackContributions);
    return false;
}

PayMode StoredPayMode(int departmentCount, int departmentIndex)
{
    // No departments gives the stored mode; index 0 is the total of a contract with departments,
    // any other index a department.
    if (departmentCount < 1)
        return kStoredMode;
    return departmentIndex != 0 ? kDepartmentMode : kDepartmentTotalMode;
}

PayCommands PayCommandsFor(const PayCommandsInput &input)
{
    PayCommands commands;
    const int term = input.payTermId;
    // The compute-salary command shows for back pay terms, and for sick pay except on the
    // department total.
    commands.computeSalary.visible = term == kBackPayWithDeductions ||
                                     term == kBackPayWithoutDeductions ||
                                     (term == kSickPay && !input.departmentTotalShown);
    // Batch compute starts disabled; the list mode enables it below through the table, other modes
    // leave it so.
    commands.batchCompute.enabled = false;
    // Which command works in which mode.
    using Command = PayCommand PayCommands::*;
    static const std::vector<std::pair<PayMode, std::vector<Command>>> byMode = {
        {kListMode, {&PayCommands::batchCompute, &PayCommands::continueList, &PayCommands::exit}},
        {kStoredMode, {&PayCommands::edit, &PayCommands::remove, &PayCommands::back}},
        {kDepartmentMode, {&PayCommands::edit, &PayCommands::back}},
        {kEditMode, {&PayCommands::cancel, &PayCommands::save}},
        {kNewPayMode, {&PayCommands::compute, &PayCommands::back}},
        {kDepartmentTotalMode, {&PayCommands::remove, &PayCommands::back}},
    };
    // Each command listed for the input mode becomes visible, enabled and working; commands of
    // other modes keep what they had.
    for (const auto &[mode, shown] : byMode)
        if (mode == input.mode)
            for (Command command : shown)
                commands.*command = {true, true, true};
    if (input.mode == kListMode) {
        commands.navigator = true;
        // The list shows the batch command for the months and the bonuses alone.
        if (term > kChristmasBonus) {
            commands.batchCompute.visible = false;
            commands.batchCompute.enabled = false;
        }
    }
    const auto refuse = [](std::initializer_list<PayCommand *> commands) {
        for (PayCommand *command : commands) {
            command->enabled = false;
            command->works = false;
        }
    };
    // Refused commands keep their visibility but are disabled and stop working, whatever the mode
    // allowed.
    if (!input.mayCompute)
        refuse({&commands.compute, &commands.batchCompute});
    if (!input.mayEdit)
        refuse({&commands.edit, &commands.save});
    if (!input.mayDelete)
        refuse({&commands.remove});
    return commands;
}

PayStatus PayStatusText(PayMode mode, const PayProtection &protection)
{
    const QString saved = QStringLiteral("Η Μισθοδοσία ΕΧΕΙ Αποθηκευθεί");
    PayStatus status;
    switch (mode) {
    case kStoredMode:
        status = {saved, true, false};
        break;
    case kNewPayMode:
        status = {QString(), true, true};
        break;
    case kDepartmentTotalMode:
    case kDepartmentMode:
        status = {saved, true, true};
        break;
    // The list and edit modes return the default status untouched.
    default:
        return status;
    }
    // Only the saved texts go on to the protection notes; a new pay keeps its empty text.
    if (status.text != saved)
        return status;
    // Protection replaces the saved text, turns it red and lists each sent mark in turn.
    if (protection.Protected()) {
        status.red = true;
        status.text = QStringLiteral("Η Μισθοδοσία είναι προστατευμένη, έχει: ");
        if (protection.sentToApd)
            status.text += QStringLiteral(" -[σταλθεί σε ΑΠΔ]");
        if (protection.sentToFmy)
            status.text += QStringLiteral(" -[σταλθεί σε Οριστική Ε7]");
        if (protection.sentToBank)
            status.text += QStringLiteral(" -[σταλθεί σε Τράπεζα]");
    }
    // The note on globally computed tax and levy is added to the saved or the protected text
    // alike.
    if (protection.taxIsGlobal)
        status.text += QStringLiteral(" / [Ο Φ.Μ.Υ. και η Ε.Ε.Α. έχουν υπολογιστεί Συνολικά]");
    return status;
}

MonthWindow EarlierLeaveWindow(int year, int month)
{
    // Months are counted as year*12 + month-1, and the window covers the twelve months ending at
    // the pay month. Example: March 2023 → 24278, window 24267 to 24278, April 2022 to March 2023.
    const int payMonth = year * 12 + month - 1;
    return {payMonth - 11, payMonth};
}

EarlierPayChoice EarlierPayChoiceOf(int option, bool foundBefore)
{
    // Option 2 answers all false whatever foundBefore; options 0 and 1 differ only in the second
    // field and pass foundBefore through; any other number is treated as option 0.
    switch (option) {
    case 1:
        return {true, false, foundBefore};
    case 2:
        return {false, false, false};
    default:
        return {true, true, foundBefore};
    }
}

QDate RestartDate(int priorYear, int priorMonth)
{
    // Adding priorMonth months to 1 January gives the first of the month after the prior one.
    // Example: 2023, 6 → 1 July 2023; 2023, 12 → 1 January 2024.
    return QDate(priorYear, 1, 1).addMonths(priorMonth);
}

bool ZeroPayableAllowed(int payTermId)
{
    return OneOf(payTermId,
                 {kTaxSettlement, kSickPay, kBackContributions, kLeaveTaken, kTraineeship});
}

bool IsPeriodTerm(int payTermId)
{
    return OneOf(payTermId, {kBackPayWithDeductions, kBackPayWithoutDeductions, kSickPay,
                             kBonusWithDeductions, kBonusWithoutDeductions, kBackContributions,
                             kLeaveTaken, kArrearsPaid, kBoardFees, kSuspension});
}

SaveChecks SaveChecksFor(int payTermId, int workMonth)
{
    SaveChecks checks;
    // The term id is compared with the working month number itself, so a month term whose id is
    // not the working month is flagged.
    checks.periodMismatch = IsMonthTerm(payTermId) && payTermId != workMonth;
    // Leave taken checks its chosen days instead of a period.
    checks.leaveDays = payTermId == kLeaveTaken;
    // Period terms other than leave taken check their period; leave taken checks its chosen days
    // instead.
    checks.leavePeriod = payTermId != kLeaveTaken && IsPeriodTerm(payTermId);
    checks.daysAgainstLeave = payTermId == kLeaveTaken;
    checks.nonZeroPayable = !ZeroPayableAllowed(payTermId);
    return checks;
}

int LeaveDayCount(std::size_t chosenDates)
{
    // One less than the chosen dates, never below 0: none or one date gives 0, five give 4.
    return int(std::max<std::size_t>(chosenDates, 1) - 1);
}

GridEdits GridEditsFor(bool locked, bool live, bool departmentTotal)
{
    GridEdits edits;
    // Earnings cells are open only on an unlocked pay that is not the department total; deductions
    // stay open on a locked pay when it is live, and on the total only the strike line may change.
    edits.earnings = !locked && !departmentTotal;
    edits.deductions = !locked || live;
    edits.strikeOnly = departmentTotal;
    return edits;
}

bool DeductionRowEditable(const GridEdits &edits, const QString &description)
{
    return edits.deductions && DeductionEditAllowed(edits.strikeOnly, description);
}

// Looks up the allowed range of an input by its widget's object name; a name not in the table has
// no range and no check.
std::optional<InputRange> PayInputRange(const QString &objectName)
{
    struct Entry {
        const char *name;
        const char *caption;
        double low;
        double high;
    };
    static const Entry entries[] = {
        {"mhIKADays", "Ασφ. Ημερομίσθια", 0, 31},
        {"mhRemovedIkaDays", "Πραγματικά Ημερομίσθια Ασθενείας", 0, 31},
        {"mhWeeklyHours", "Ωρες Απασχόλησης", 0, 300},
        {"mhDailyAmnt", "Μέσο Ημερομίσθιο", 0, 9999999},
        {"mhBaseAmnt0", "Μέσο Ωρομίσθιο", 0, 9999999},
        {"mhPayMonth", "Μήνας Ενημέρωσης", 1, 12},
        {"mhForYear", "Έτος που αφορά", 0, 2050},
        {"mhFMYAmnt", "Φόρος", -9999999, 9999999},
        {"mhEEAAmnt", "Ειδική Εισφορά Αλληλεγγύης", -9999999, 9999999},
        {"mhLoanAmnt", "(-) Δάνεια/Προκαταβολές", -999999, 9999999},
        {"mhMinusIKA", "(-) Είσπραξη από ΙΚΑ", -999999, 9999999},
        {"mhClientSupportAmnt", "(+) Ποσό Επιδότ. Ασφαλισμένου", -999999, 9999999},
    };
    // The first entry whose name matches the object name gives the caption and limits.
    for (const Entry &entry : entries)
        if (objectName == QLatin1String(entry.name))
            return InputRange{QString::fromUtf8(entry.caption), entry.low, entry.high};
    return std::nullopt;
}

QString OutOfRangeText(const InputRange &range)
{
    // Days, months and years without grouping; amounts with it.
    const auto number = [](double value) {
        // Example: the days limit 31 shows as 31, the amount limit 9999999 with the regional group
        // separators; negative limits are grouped by their absolute value.
        return regional::FormatNumber(value, std::abs(value) < 10000 ? QStringLiteral("###0")
                                                                     : QStringLiteral("#,###,##0"));
    };
    return QStringLiteral("Το πεδίο «") + range.caption + QStringLiteral("» δέχεται τιμές από ") +
           number(range.low) + QStringLiteral(" έως ") + number(range.high) +
           QStringLiteral(". Παρακαλώ διορθώστε.");
}

} // namespace paywindow
