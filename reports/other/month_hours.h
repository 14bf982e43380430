#pragma once

#include "pay/engine/engine_context.h"
#include "reports/other/framed_provider.h"

#include <array>
#include <cstdint>

// A month's hours of every hourly contract, day by day (406). A contract without stored day
// hours in the month has them generated from its timetable and stored, so that the sheet and the
// pays see the same hours; only a user who may edit the hours window stores them, for anyone
// else they are printed unstored. Filters: 0 the month, 1 the year.
namespace reports {

inline constexpr int kMonthHoursCode = 406;

class cls_RptTeachersMH : public FramedProvider {
public:
    cls_RptTeachersMH(shell::WorkingContext &context, report::ReportHost &host, QString dataDir);

    void CacheNextPage() override;
    static QString CacheName();

protected:
    void ResetRun() override;
    bool HasPageHeaders() const override { return true; }
    QString PeriodText() const override;
    bool BeforeOutput() override;

private:
    bool FillMonthHours();
    void PrintWeekdayRow();
    void AddUpStored(db::Recordset &rows);
    void GenerateHours(std::int64_t relationId, const QDate &start, const QDate &end);
    db::Recordset StoredRows(std::int64_t relationId);

    pay::EngineContext engine_;
    bool mayStore_ = false;
    std::array<double, 31> dayHours_{};
    std::array<QString, 31> weekdayLetters_;
    bool firstLine_ = true;
    std::int32_t rowNo_ = 0;
    double grandTotal_ = 0;
};

} // namespace reports
