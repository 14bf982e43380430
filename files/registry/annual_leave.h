#pragma once

#include "files/registry/registry_xml.h"

#include <QString>
#include <QVariantList>
#include <cstdint>

// The yearly annual-leave declaration of the labour registry: per employee the days of regular
// leave due and granted and the leave earnings of the year's pays.
// `sql` gives one row per employee with the columns of TeachersMaster. `filters` are the report
// window's eleven slots: 1 year, 2 reference pay term, and the switches (1 on) 5 count the days
// of leave not taken, 6 add its earnings, 7 describe it in the comments, 8 read days and earnings
// from the reference term (5 to 7 then off), 9 granted days are the days due less those not
// taken.
namespace registry {

// The company element and its employee list. NoRows when there is no company or no employee.
BuildOutcome BuildXML_517(db::Database &db, std::int64_t companyId, const QString &sql,
                          const QVariantList &filters, RegistryDocument &document,
                          CheckResults &checks, const RegistryProgress &progress = {});

BuildOutcome BuildXML_517Employees(db::Database &db, std::int64_t companyId, const QString &sql,
                                   const QVariantList &filters, RegistryDocument &document,
                                   BuilderChecks &checks, const RegistryProgress &progress = {});

// Refuses, writing nothing, a year, or with slot 8 a pay term, that is not a whole number.
ExportResult CreateXML_517(db::Database &db, std::int64_t companyId, const QString &folder,
                           const QString &sql, const QVariantList &filters,
                           const RegistryProgress &progress = {});

} // namespace registry
