#pragma once

#include "pay/engine/engine_context.h"
#include "pay/engine/pay_state.h"
#include "platform/db/database.h"

#include <QString>
#include <cstdint>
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
    // Told the percentage done after each employee; false stops the run before the next pay.
    std::function<bool(int percent)> progress;
    // Pays of one commit: a group ends after this many pays or this many milliseconds.
    int groupPays = 500;
    int groupMilliseconds = 250;
    // Called after each stored pay, inside its group (tests use it to break a run).
    std::function<void(std::int64_t payId)> stored;
};

struct BatchResult {
    int stored = 0;  // pays stored
    int skipped = 0; // contracts left without a new pay
    int failed = 0;  // pays that could not be stored (the run stopped at the first)
    bool stopped = false;
    QString error;   // what the failure said
    bool Complete() const { return !stopped && failed == 0; }
};

BatchResult RunPayBatch(db::Database &database, const pay::EngineContext &context,
                        const std::vector<std::int64_t> &masterIds, pay::PayNotices *notices,
                        const BatchOptions &options);

// The texts of the batch command.
QString BatchQuestionText(const QString &payTermName, int year);
QString BatchDoneText(const QString &payTermName, int year);
QString BatchStoppedText(const QString &payTermName, int year, const BatchResult &result);
QString SeveralContractsText(const QStringList &names);
inline const QString kSeveralContractsTitle =
    QStringLiteral("Βρέθηκαν Εργαζόμενοι με πάνω απο μία Ενεργές Συμβάσεις");

} // namespace paywindow
