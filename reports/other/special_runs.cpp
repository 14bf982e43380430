/*
 * Runs the folder's special reports from a SpecialRun. Each entry point builds its provider on the
 * working context, the report host and the installation's data folder, then calls its Main once
 * with the run's code, title, statement, action and filters. The accounting entry passes two more
 * statements, the others share one template, and the bank letter picks its provider by code.
 */
#include "reports/other/special_runs.h"

#include "reports/other/accounting_entry.h"
#include "reports/other/bank_letters.h"
#include "reports/other/insurance_certificate.h"
#include "reports/other/month_hours.h"
#include "reports/other/subsidy_statement.h"
#include "shell/context/install_folders.h"

namespace reports {

namespace {

// A report of one statement, run with the installation's scripts.
template <typename Provider>
void RunFramedReport(shell::WorkingContext &context, report::ReportHost &host,
                     const SpecialRun &run)
{
    Provider provider(context, host, shell::InstallDataDir());
    // Each statement goes with an empty parameter list, so its text must already carry its values;
    // the eleven QVariant slots reach Main through FiltersOfVariants.
    provider.Main(run.code, run.title, {run.sql, {}}, run.action, FiltersOfVariants(run.filters));
}

} // namespace

void RunAccountingEntry(shell::WorkingContext &context, report::ReportHost &host,
                        const SpecialRun &run)
{
    cls_RptTeachersLogistic provider(context, host, shell::InstallDataDir());
    provider.Main(run.code, run.title, {run.sql, {}}, run.action, FiltersOfVariants(run.filters),
                  {run.sql2, {}}, {run.sql3, {}});
}

void RunMonthHours(shell::WorkingContext &context, report::ReportHost &host, const SpecialRun &run)
{
    RunFramedReport<cls_RptTeachersMH>(context, host, run);
}

void RunSubsidyStatement(shell::WorkingContext &context, report::ReportHost &host,
                         const SpecialRun &run)
{
    RunFramedReport<cls_RptTeachers518>(context, host, run);
}

void RunInsuranceCertificate(shell::WorkingContext &context, report::ReportHost &host,
                             const SpecialRun &run)
{
    RunFramedReport<cls_RptTeachers722>(context, host, run);
}

void RunBankCoverLetter(shell::WorkingContext &context, report::ReportHost &host,
                        const SpecialRun &run)
{
    // Only kAlphaBankLetterCode takes the cls_RptTeachersBankDskA layout; every other code falls
    // through to cls_RptTeachersBankDisk.
    if (run.code == kAlphaBankLetterCode) {
        RunFramedReport<cls_RptTeachersBankDskA>(context, host, run);
        return;
    }
    RunFramedReport<cls_RptTeachersBankDisk>(context, host, run);
}

} // namespace reports
