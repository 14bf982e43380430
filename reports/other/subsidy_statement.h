#pragma once

#include "reports/other/framed_provider.h"

#include <array>
#include <cstdint>

// The statement of an employment-support programme (518): for a month or a quarter, one line
// per subsidised contract with its insured days, insurable earnings and subsidy of each month,
// the subsidy of the bonuses and of the leave allowance and its total; a totals line closes it.
// Filters: 0 frequency (1 a month, 2 a quarter), 1 the month or the quarter, 2 the year.
namespace reports {

inline constexpr int kSubsidyStatementCode = 518;

class cls_RptTeachers518 : public FramedProvider {
public:
    cls_RptTeachers518(shell::WorkingContext &context, report::ReportHost &host, QString dataDir);

    void CacheNextPage() override;
    static QString CacheName();

protected:
    void ResetRun() override;
    bool HasPageHeaders() const override { return true; }
    QString PeriodText() const override;

private:
    bool CollectQuarterPay();
    void ClearContract();

    // Index 0 the statement so far, 1 the contract being collected; months by position in the
    // quarter.
    std::array<std::array<double, 3>, 2> QuarterDays{};
    std::array<std::array<double, 3>, 2> QuarterEarnings{};
    std::array<std::array<double, 3>, 2> QuarterSupport{};
    std::array<double, 2> BonusSupport{};
    std::array<double, 2> AllowanceSupport{};
    std::array<double, 2> SupportTotal{};
    std::int32_t rowNo_ = 0;
};

} // namespace reports
