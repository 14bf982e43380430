#pragma once

#include "files/registry/registry_xml.h"
#include "pay/engine/engine_context.h"

#include <QString>
#include <cstdint>

// The E4 staff table of the labour registry: the company element with its codes, staff counts,
// responsible person, safety technician and doctor, and one record per contract of the contract
// listing (see BuildXML_200 for its columns).
namespace registry {

// The company element and, inside it, the employee list. `count` receives the records written.
BuildOutcome BuildXML_E4(db::Database &db, const pay::EngineContext &context, const QString &sql,
                         RegistryDocument &document, CheckResults &checks, int &count,
                         const RegistryProgress &progress = {});

// One record per row of `sql`, level 3 inside the list; failures listed from position 1.
BuildOutcome BuildXML_E4Employees(db::Database &db, const pay::EngineContext &context,
                                  const QString &sql, RegistryDocument &document,
                                  BuilderChecks &checks, int &count,
                                  const RegistryProgress &progress = {});

ExportResult CreateXML_E4(db::Database &db, const pay::EngineContext &context,
                          const QString &folder, const QString &sql,
                          const RegistryProgress &progress = {});

// The weekly timetable of a contract as the staff table writes it: two-letter weekdays, each day
// followed by a blank, the second week only when it differs; empty when the working time is
// kept in a file or digitally.
QString StaffTableHoursText(db::Database &db, std::int64_t relationId, const db::Recordset &row);

} // namespace registry
