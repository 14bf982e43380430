/*
 * Fills an EngineContext from two sources. Company, type, pay term, date and tax number come from
 * a held context, and user, station and the global tax flag from the live one. The timetable flag
 * comes from a query.
 */
#include "pay/inputs/engine_context_fill.h"

#include "shell/context/held_context.h"
#include "shell/context/working_context.h"

namespace pay {

EngineContext WorkingEngineContext(shell::WorkingContext &context)
{
    return HeldEngineContext(context, shell::HoldContext(context));
}

EngineContext HeldEngineContext(shell::WorkingContext &context, const shell::HeldContext &held)
{
    EngineContext engine;
    engine.CurrentCompanyId = held.companyId;
    engine.CurrentCompanyType = held.companyType;
    engine.CurrentPayTermId = held.payTermId;
    engine.WorkDate = held.workDate;
    engine.CurrentUserId = context.CurrentUserId;
    engine.StationCode = context.StationCode;
    engine.CurrentCompanyTaxNo = held.companyTaxNo;
    engine.SysFMYIsGlobal = context.SysFMYIsGlobal;
    // This reads ProgramHours for the held company, so a record with its own company gets that
    // company's setting.
    engine.TwoWeekTimetable =
        context.AppDatabase
            .Scalar(QStringLiteral("SELECT ProgramHours FROM Companies WHERE Id = ?"),
                    {db::Value(held.companyId)})
            .toBool();
    return engine;
}

} // namespace pay
