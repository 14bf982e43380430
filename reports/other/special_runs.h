#pragma once

#include <QString>
#include <QVariant>
#include <array>

namespace report {
class ReportHost;
}
namespace shell {
class WorkingContext;
}

// The special reports of this folder as a launcher runs them from plain values: the statements
// as the report window writes them and its eleven filter slots.
namespace reports {

struct SpecialRun {
    int code = 0;
    QString title;
    QString sql;
    QString sql2; // the accounting entry's deductions
    QString sql3; // the accounting entry's adjustments
    int action = 0;
    std::array<QVariant, 11> filters;
};

// With the installation's scripts; failures are shown through the host.
void RunAccountingEntry(shell::WorkingContext &context, report::ReportHost &host,
                        const SpecialRun &run);
void RunMonthHours(shell::WorkingContext &context, report::ReportHost &host, const SpecialRun &run);
void RunSubsidyStatement(shell::WorkingContext &context, report::ReportHost &host,
                         const SpecialRun &run);
void RunInsuranceCertificate(shell::WorkingContext &context, report::ReportHost &host,
                             const SpecialRun &run);
// The bank print dialog's covering letter: 600 the Alpha Bank order, any other the covering note.
void RunBankCoverLetter(shell::WorkingContext &context, report::ReportHost &host,
                        const SpecialRun &run);

} // namespace reports
