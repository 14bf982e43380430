#pragma once

#include <QDate>
#include <QString>
#include <cstdint>

namespace pay {

// The values of the working context that the engine reads. The shell owns the real context and
// fills one of these for each call; tests fill their own.
struct EngineContext {
    std::int64_t CurrentCompanyId = 0;
    int CurrentCompanyType = 0;
    int CurrentPayTermId = 0;
    QDate WorkDate;
    std::int64_t CurrentUserId = 0;
    int StationCode = 0;
    // The current company keeps a two-week timetable (Companies.ProgramHours).
    bool TwoWeekTimetable = false;

    // Read by the withheld tax and the solidarity levy.
    QString CurrentCompanyTaxNo;
    // Tax and levy are withheld over all of a person's pays of the month at the companies that
    // share the current company's tax number (System.FMYIsGlobal).
    bool SysFMYIsGlobal = false;
};

} // namespace pay
