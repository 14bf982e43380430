#pragma once

#include "files/registry/registry_xml.h"

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <cstdint>

// The working-time declarations of the labour registry: working-status changes (WSC), the fixed
// weekly timetable (WTOW), the timetable day by day (WTO) and the leave days stored with the pays.
// `filters` are the report window's eleven filter slots:
//   WSC: 1 date of effect, 2 branch chosen ("" for none);
//   weekly and daily: 1 first day, 2 last day;
//   leave days: 3 correction (1 ticked), 4 protocol number, 5 protocol date of the declaration
//   corrected.
// The contract exports read the contract listing (see BuildXML_200); the leave days read pays
// with their employee's columns (PayId, PayAbsentStartDate, PayAbsentEndDate, PayWTOTypeId).
namespace registry {

ExportResult CreateXML_WSC(db::Database &db, std::int64_t companyId, const QString &folder,
                           const QString &sql, const QVariantList &filters,
                           const RegistryProgress &progress = {});
ExportResult CreateXML_WTOWEEKLY(db::Database &db, std::int64_t companyId, const QString &folder,
                                 const QString &sql, const QVariantList &filters,
                                 const RegistryProgress &progress = {});
// Refuses, writing nothing, a period whose bounds are not dates, that ends before it starts or
// that leaves its first month.
ExportResult CreateXML_WTO(db::Database &db, std::int64_t companyId, const QString &folder,
                           const QString &sql, const QVariantList &filters,
                           const RegistryProgress &progress = {});
ExportResult CreateXML_WTOHoliday(db::Database &db, std::int64_t companyId, const QString &folder,
                                  const QString &sql, const QVariantList &filters,
                                  const RegistryProgress &progress = {});

// A date filter as the registry writes it: dd/mm/yyyy when it reads as a date, else as given.
QString FilterDateText(const QVariant &value);
// A slot time stored as four characters hhmm becomes hh:mm; anything else stays as stored.
QString SlotTimeText(const QString &stored);

} // namespace registry
