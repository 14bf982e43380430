#pragma once

#include "pay/engine/pay_state.h"
#include "platform/db/database.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <cstdint>
#include <exception>
#include <map>
#include <optional>
#include <stdexcept>
#include <vector>

// The pay window's reads and writes of stored pays, without widgets: the contracts and
// departments of a period, the stored pays of a column, the earlier leave, and the writer and
// the deletion of pays. Every value is bound.
namespace paywindow {

// The period a pay belongs to: the pay term and the year and month of the working date.
struct PayPeriod {
    int payTermId = 0;
    int year = 0;
    int month = 0;
    bool operator==(const PayPeriod &) const = default;
};

// --- Contracts and departments -------------------------------------------------------------

struct ContractEntry {
    std::int64_t id = 0;
    QString relation; // the contract type's name
    QDate start;
    QDate end;
    QString Text() const; // "type - start - end" in the short date form
};

// The employee's contracts at the company, newest start first; only active ones when asked.
std::vector<ContractEntry> EmployeeContracts(db::Database &database, std::int64_t masterId,
                                             std::int64_t companyId, bool activeOnly);

// The contracts that apply to the period (see ContractApplies); under term 32 the listing keeps
// only the newest.
std::vector<ContractEntry> PeriodContracts(const std::vector<ContractEntry> &contracts,
                                           int payTermId, const QDate &workDate, bool batch);

// The contract's way of pay (1 by the hour); 0 for a contract not found.
int ContractPayWay(db::Database &database, std::int64_t contractId);

struct Department {
    std::int64_t id = 0;
    QString description;
};
struct DepartmentList {
    bool shown = false; // the company keeps departments and the term is not 17
    std::vector<Department> departments;
};
// The contract's departments in display order; for the terms that count departments no longer
// valid (13, 14, 15, 16, 33, 40, 41) those too.
DepartmentList ContractDepartments(db::Database &database, std::int64_t contractId,
                                   std::int64_t companyId, int payTermId);
// The departments a stored pay of the period was stored with, by descending id.
std::vector<Department> StoredDepartments(db::Database &database, std::int64_t contractId,
                                          const PayPeriod &period, std::int64_t companyId);

// --- Stored pays ---------------------------------------------------------------------------

struct StoredPayEntry {
    std::int64_t payId = 0;
    int payYear = 0;
    int payMonth = 0;
    QDate absentFrom;
    QDate absentTo;
};
// The stored total pays of the period (by month too for the terms LookUpByMonth names).
std::vector<StoredPayEntry> StoredTotalPays(db::Database &database, std::int64_t contractId,
                                            const PayPeriod &period);
// The stored pay of one column of the period's month.
std::optional<std::int64_t> StoredColumnPay(db::Database &database, std::int64_t contractId,
                                            const PayPeriod &period, std::int64_t schoolId);
// A total pay of the contract for the term anywhere in the year (the batch walk's test).
bool TotalStoredInYear(db::Database &database, std::int64_t contractId, int payTermId, int year);
// Every pay of the contract in the period's month, all columns, by PayId.
std::vector<std::int64_t> PeriodPayIds(db::Database &database, std::int64_t contractId,
                                       const PayPeriod &period);

// What the other columns' stored pays of the month add to a total column.
struct OtherColumns {
    double hours = 0;
    double loan = 0;
    double maxIkaDays = 0;
};
OtherColumns OtherColumnPays(db::Database &database, std::int64_t contractId,
                             const PayPeriod &period, std::int64_t schoolId);

// What the contract's pays of the period move the employee's loan balance by for a new pay of
// column `schoolId`: their repayment rows come back (the new pay replaces them), and in a
// department of a contract with several departments the repayments the other departments
// already carry (their total will repay them) go.
double RepaymentAdjustment(db::Database &database, std::int64_t contractId, const PayPeriod &period,
                           std::int64_t schoolId, int departmentCount);

// The sent marks of the contract's stored total of the period, or with `total` false of its
// stored department pays together (none without such pays).
struct SentMarks {
    bool apd = false;
    bool fmy = false;
    bool bank = false;
    bool Any() const { return apd || fmy || bank; }
    bool operator==(const SentMarks &) const = default;
};
SentMarks StoredMarks(db::Database &database, std::int64_t contractId, const PayPeriod &period,
                      bool total);

// The earlier pay of the same leave kind in the eleven months before the pay month, into the
// state's earlier-pay members (term 15: the newest allowance; 16, 33, 34: all leave pays).
void FindEarlierLeave(db::Database &database, std::int64_t contractId, const PayPeriod &period,
                      pay::PayState &state);

// --- What a writer read ------------------------------------------------------------------------

// The stored pays of a contract's period, every column, as a writer read them when it opened or
// prepared a pay, with the marks that protect each. Several workstations share the file: a writer
// stores, replaces or deletes only over exactly these, so that a pay changed, deleted, stored or
// marked sent elsewhere meanwhile is told, never stored beside or stored again unmarked. The
// period is the one the window looks stored pays up in: the term, the year, and the month for the
// terms that StoredTotalPays looks up by month.
struct ReadPay {
    std::int64_t id = 0;
    SentMarks marks;
    std::int64_t schoolId = 0; // the column: 0 the total, else the department
    bool operator==(const ReadPay &) const = default;
};
struct PeriodPays {
    std::int64_t contractId = 0;
    PayPeriod period;
    std::vector<ReadPay> pays; // by ascending id
};
PeriodPays ReadPeriodPays(db::Database &database, std::int64_t contractId, const PayPeriod &period);

// What another workstation did to the period's pays, or to what they belong to, since they were
// read.
enum class ChangedElsewhere {
    Corrected,       // a pay read is gone and another came in its place
    Deleted,         // pays read are gone, none came
    Stored,          // a pay came beside those read
    MarkedSent,      // a pay read was put into a file for the fund, the tax office or a bank
    ContractDeleted, // the contract is gone, its employee still at the company
    EmployeeDeleted, // the employee is gone from the company, with the contract
    AlreadyStored,   // the column has its pay already, stored here or elsewhere: never a second
};
// Thrown by a writer, inside its transaction and before it writes anything, when the period's
// stored pays are no longer those it read. Nothing of the write is left.
class PaysChangedElsewhere : public std::exception {
public:
    explicit PaysChangedElsewhere(ChangedElsewhere change);
    ChangedElsewhere change() const { return change_; }
    const char *what() const noexcept override { return text_.constData(); }

private:
    ChangedElsewhere change_;
    QByteArray text_;
};

// What another workstation did between `read` and `now`, two reads of one contract's period;
// nothing when they are the same.
std::optional<ChangedElsewhere> ChangeSince(const PeriodPays &read, const PeriodPays &now);

// The write that was refused, for the words that tell it.
enum class RefusedWrite {
    Save,        // the clerk's save: what was typed stays on the card
    SaveAsShown, // a column stored as it was computed: the list comes back
    Delete,      // the clerk's "Διαγραφή"
    DropUnsaved, // department pays without their total, dropped as the contract is left
};
// What the clerk is told: what the other workstation did, what did not happen, and how to see
// what is stored now.
QString PaysChangedElsewhereText(ChangedElsewhere change, RefusedWrite write);

// What the clerk is told when the stored pay shown is no longer there to show again.
QString StoredPayGoneText();

// --- Writing ---------------------------------------------------------------------------------

// Everything a stored pay row holds, as the window shows it.
struct PayRecord {
    std::int64_t masterId = 0;
    std::int64_t relationId = 0;
    int payMonth = 0;
    int forYear = 0;
    double ikaDays = 0;
    double removedIkaDays = 0;
    double hours = 0;
    double dayAmnt = 0;
    double totalBaseAmnt = 0;
    double outAmnt = 0;
    double cleanAmnt = 0;
    double minusCleanAmnt = 0;
    double fmyAmnt = 0;
    double eeaAmnt = 0;
    double totalAmnt = 0;
    double loanAmnt = 0;
    double minusIka = 0;
    bool isNotPayed = false;
    bool removeIkaDays = false;
    bool isPregnancy = false;
    double finalAmnt = 0;
    double clientSupportAmnt = 0;
    QDate absentFrom;
    QDate absentTo;
    std::int64_t wtoTypeId = 0;
    double baseAmnt = 0;
    double obligationHours = 0;
    double obligationDays = 0;
    bool sentToApd = false;
    bool sentToFmy = false;
    bool sentToBank = false;
    double constAmnt = 0;
    std::vector<pay::PayInGridLine> payIns;
    std::vector<pay::DeductionLine> payOuts;
    std::vector<QDate> absentDates;
};

// The pay as the window shows it from the state: the amounts, the lines (the deduction lines up
// to the last in use and the levy and tax lines right after it) and the leave days last chosen.
// The payable is the shown one (ShownPayable).
PayRecord RecordFromState(const pay::PayState &state, int payTermId, const QDate &workDate);

// The payable the window shows: net less the repayment and the insurer's payment, not below 0
// but for term 32, plus the subsidy unless it exceeds the employee's contributions.
double ShownPayable(const pay::PayState &state, int payTermId);
// The subsidy the window shows: 0 when it exceeds the employee's contributions.
double ShownSubsidy(const pay::PayState &state);

struct SaveRequest {
    PayRecord record;
    PayPeriod period; // the term and the working date's year and month
    QDate workDate;
    QString payTermName;
    std::int64_t companyId = 0;
    bool fmyIsGlobal = false; // the installation's setting, for terms 1 to 12
    // PaySchools_ID of each row to store: one row, or the total (0) and the one department.
    std::vector<std::int64_t> schoolIds{0};
    // Pays replaced by this one, deleted in the same transaction: pays of `read` only.
    std::vector<std::int64_t> replaces;
    // The contract's pays of the period as the writer read them (the record's contract and the
    // request's period): stored over only when they are still these.
    PeriodPays read;
    // The look-ups of the run the save belongs to (a batch), which keep the codes of its deduction
    // rules; null reads them for this save alone.
    pay::RunLookups *lookups = nullptr;
};

// What a save stored: the PayId of each row, and the period's pays after it, which the writer's
// next save, correction or delete of the period stores over.
struct SavedPays {
    std::vector<std::int64_t> payIds;
    PeriodPays after;
};

// A pay the writer will not store as it is: it would repay more than its net, its totals do not
// add up to its own lines, or its column holds two pays already. Nothing of it is written; text()
// says why in the clerk's words, and the window keeps the card for the clerk to put it right.
class PayRefused : public std::runtime_error {
public:
    explicit PayRefused(const QString &text);
    QString text() const { return text_; }

private:
    QString text_;
};

// What the clerk is told of a pay that was not stored: whose, of which contract, and why.
QString PayNotStoredText(const QString &employee, const QString &contract, const QString &why);

// Whether a pay repays at most its net (a repayment of 0 or less always does).
bool RepaymentWithinNet(double loanAmnt, double netAmnt);
// Why a pay that would repay more than its net is not stored, naming both amounts.
QString RepaymentAboveNetText(double loanAmnt, double netAmnt);
// Throws PayRefused, with that text, for a pay that would repay more than its net, so that the
// ledger never takes more than a pay leaves (the writer asks it first).
void RefuseRepaymentAboveNet(const PayRecord &record);

// Stores the pay: its rows with their earnings, deduction, absence and (on the first row) loan
// repayment rows, after deleting the pays it replaces, in one transaction (a savepoint inside
// the caller's). A failure throws and leaves nothing of it; PaysChangedElsewhere when the
// period's pays are no longer `request.read`, the contract is gone, or a column it stores has a
// pay it does not replace (one pay per contract, period and column); PayRefused for a pay that
// does not add up to its own lines (RefusePayNotAddingUp) or a column that holds two pays.
SavedPays SaveTeachersPay(db::Database &database, const SaveRequest &request);

// Deletes pays of `read` with their repayment and absence rows, in one transaction, and returns
// the period's pays after it. Throws PaysChangedElsewhere, deleting nothing, when the period's
// pays are no longer those read. With no pay to delete it touches nothing and returns `read`.
PeriodPays DeletePeriodPays(db::Database &database, const PeriodPays &read,
                            const std::vector<std::int64_t> &payIds);

// The department pays of a contract with several departments whose total of the month was never
// stored (none marked sent); nothing when a total is stored. Returns the period's pays after it.
// Throws PaysChangedElsewhere, deleting nothing, when the period's pays are no longer `read`.
PeriodPays DropUnsavedDepartmentPays(db::Database &database, const PeriodPays &read);

} // namespace paywindow
