#include "reports/other/special_runs.h"

#include "reports/other/accounting_entry.h"
#include "reports/other/bank_letters.h"
#include "reports/other/insurance_certificate.h"
#include "reports/other/month_hours.h"
#include "reports/other/subsidy_statement.h"
#include "shell/first_run.h"

namespace reports {

void RunAccountingEntry(shell::WorkingContext &context, report::ReportHost &host,
                        const SpecialRun &run)
{
    cls_RptTeachersLogistic provider(context, host, shell::InstallDataDir());
    provider.Main(run.code, run.title, {run.sql, {}}, run.action, FiltersOfVariants(run.filters),
                  {run.sql2, {}}, {run.sql3, {}});
}

void RunMonthHours(shell::WorkingContext &context, report::ReportHost &host,
                   const SpecialRun &run)
{
    cls_RptTeachersMH provider(context, host, shell::InstallDataDir());
    provider.Main(run.code, run.title, {run.sql, {}}, run.action, FiltersOfVariants(run.filters));
}

void RunSubsidyStatement(shell::WorkingContext &context, report::ReportHost &host,
                         const SpecialRun &run)
{
    cls_RptTeachers518 provider(context, host, shell::InstallDataDir());
    provider.Main(run.code, run.title, {run.sql, {}}, run.action, FiltersOfVariants(run.filters));
}

void RunInsuranceCertificate(shell::WorkingContext &context, report::ReportHost &host,
                             const SpecialRun &run)
{
    cls_RptTeachers722 provider(context, host, shell::InstallDataDir());
    provider.Main(run.code, run.title, {run.sql, {}}, run.action, FiltersOfVariants(run.filters));
}

void RunBankCoverLetter(shell::WorkingContext &context, report::ReportHost &host,
                        const SpecialRun &run)
{
    if (run.code == kAlphaBankLetterCode) {
        cls_RptTeachersBankDskA provider(context, host, shell::InstallDataDir());
        provider.Main(run.code, run.title, {run.sql, {}}, run.action,
                      FiltersOfVariants(run.filters));
        return;
    }
    cls_RptTeachersBankDisk provider(context, host, shell::InstallDataDir());
    provider.Main(run.code, run.title, {run.sql, {}}, run.action, FiltersOfVariants(run.filters));
}

} // namespace reports
