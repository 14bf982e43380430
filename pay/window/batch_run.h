#pragma once

#include "pay/engine/engine_context.h"
#include "pay/engine/pay_state.h"
#include "platform/db/database.h"

#include <QString>
#include <cstdint>
#include <exception>
#include <functional>
#include <vector>

// The batch run of a pay term over the employee list, without widgets: every contract of the
// period without a stored total gets its pays computed and stored as the window would store
// them, without questions.
namespace paywindow {

// The employees of the company with more than one active contract, each named once as
// "surname name", in employee order; empty when there is none.
QStringList EmployeesWithSeveralActiveContracts(db::Database &database, std::int64_t companyId);

struct BatchOptions {
    QString payTermName;
    bool fmyIsGlobal = false;
    // Told the percentage done after each employee, inside the open group: it must not run the
    // event loop. False stops the run before the next pay.
    std::function<bool(int percent)> progress;
    // Called between two groups, with no transaction open and the lock handed over to whoever
    // waits for it: the place to run the event loop.
    std::function<void()> betweenGroups;
    // Pays of one commit: a group ends after this many pays or this many milliseconds.
    int groupPays = 500;
    int groupMilliseconds = 250;
    // Called after each stored pay, inside its group (tests use it to break a run).
    std::function<void(std::int64_t payId)> stored;
};

struct BatchResult {
    int stored = 0;  // pays stored for good (their group committed)
    int skipped = 0; // contracts left without a pay of the period
    int failed = 0;  // contracts whose pays could not be stored (the run stopped at the first)
    bool stopped = false;
    QString error;              // what the failure said
    std::exception_ptr failure; // the first error of the run, for the common error box
    bool Complete() const { return !stopped && failed == 0 && !failure; }
};

// Runs the batch: each contract of the period without a stored total gets its department pays
// and its total in one savepoint of a group, or none of them; a failure stops the run and keeps
// the contracts before it. Errors are told in the result, never thrown.
BatchResult RunPayBatch(db::Database &database, const pay::EngineContext &context,
                        const std::vector<std::int64_t> &masterIds, pay::PayNotices *notices,
                        const BatchOptions &options);

// The texts of the batch command.
QString BatchQuestionText(const QString &payTermName, int year);
QString BatchDoneText(const QString &payTermName, int year);
// The closing text of a run: how it ended, then the pays stored, the contracts skipped and failed.
QString BatchResultText(const QString &payTermName, int year, const BatchResult &result);
QString SeveralContractsText(const QStringList &names);
inline const QString kSeveralContractsTitle =
    QStringLiteral("Βρέθηκαν Εργαζόμενοι με πάνω απο μία Ενεργές Συμβάσεις");

} // namespace paywindow
