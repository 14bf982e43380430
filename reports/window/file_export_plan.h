#pragma once

#include <QString>
#include <QVariant>
#include <cstdint>
#include <optional>
#include <vector>

// The statements and names of the file command's own exports.
namespace reports {

struct FundMonth {
    int year = 0;
    int month = 0;
};

// The months from `fromMonth` of `yearFrom` to `toMonth` of `yearTo` in order; none when the
// start lies after the end.
std::vector<FundMonth> FundFileMonths(int yearFrom, int fromMonth, int yearTo, int toMonth);

// "ΤΕΑΧ" for F03, "ΤΕΑΕΙΓΕ" for the other fund.
QString FundName(const QString &fundCode);

// An employer number a file may be named by: one to nine digits once trimmed.
bool EmployerNumberFitsFileName(const QString &number);

// "K" + year's last two digits + month in two + "01" + the employer number in nine, zeros in
// front: 2023, 5, "12345" give "K230501000012345". The number must fit (see above).
QString FundFileName(int year, int month, const QString &employerNumber);

// The pay rows of one month: the contribution columns over the run's condition (ending with a
// connector) and order.
QString FundMonthSql(const QString &condition, int year, int month, const QString &order);

// The employees of the annual-leave declaration: those of `companyId` (of `teacherIds` when the
// clerk chose some, ids joined by ",") with leave pays in `year`, or with pays of `payTerm`
// when the declaration reads its values from a pay period.
QString AnnualLeaveSql(const QString &teacherIds, std::int64_t companyId, int year,
                       const std::optional<QVariant> &payTerm);

} // namespace reports
