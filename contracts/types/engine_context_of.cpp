/*
 * Copies the working context's company, pay term, work date, user, station, timetable and
 * tax-number fields one by one into a new engine context. Any other engine field keeps what
 * default construction gives it.
 */
#include "contracts/types/engine_context_of.h"

#include "shell/context/working_context.h"

namespace contracts {

pay::EngineContext EngineContextOf(const shell::WorkingContext &context)
{
    pay::EngineContext engine;
    engine.CurrentCompanyId = context.CurrentCompanyId;
    engine.CurrentCompanyType = context.CurrentCompanyType;
    engine.CurrentPayTermId = context.CurrentPayTermId;
    engine.WorkDate = context.WorkDate;
    engine.CurrentUserId = context.CurrentUserId;
    engine.StationCode = context.StationCode;
    engine.TwoWeekTimetable = context.TwoWeekTimetable;
    engine.CurrentCompanyTaxNo = context.CurrentCompanyTaxNo;
    engine.SysFMYIsGlobal = context.SysFMYIsGlobal;
    return engine;
}

} // namespace contracts
