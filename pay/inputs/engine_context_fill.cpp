#include "pay/inputs/engine_context_fill.h"

#include "shell/context/working_context.h"

namespace pay {

EngineContext WorkingEngineContext(shell::WorkingContext &context)
{
    EngineContext engine;
    engine.CurrentCompanyId = context.CurrentCompanyId;
    engine.CurrentCompanyType = context.CurrentCompanyType;
    engine.CurrentPayTermId = context.CurrentPayTermId;
    engine.WorkDate = context.WorkDate;
    engine.CurrentUserId = context.CurrentUserId;
    engine.StationCode = context.StationCode;
    engine.CurrentCompanyTaxNo = context.CurrentCompanyTaxNo;
    engine.SysFMYIsGlobal = context.SysFMYIsGlobal;
    engine.TwoWeekTimetable =
        context.AppDatabase
            .Scalar(QStringLiteral("SELECT ProgramHours FROM Companies WHERE Id = ?"),
                    {db::Value(context.CurrentCompanyId)})
            .toBool();
    return engine;
}

} // namespace pay
