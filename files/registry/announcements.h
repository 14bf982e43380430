#pragma once

#include "files/registry/registry_xml.h"
#include "pay/engine/engine_context.h"

#include <QString>
#include <cstdint>

// The hire (E3) and departure (E7) announcements of the labour registry.
namespace registry {

// The records of the contracts of `sql`, one per row in the statement's order. The rows carry
// the columns of TeachersCompanies, TeachersRelations, TeachersMaster and Relations with the
// contract's columns before any other table's `Id` (the contract listing's statement); the
// employee is the contract's `MasterId`. `report` "E3" (exactly) writes hires, anything else
// departures.
BuildOutcome BuildXML_200(db::Database &db, const pay::EngineContext &context,
                          std::int64_t companyId, const QString &sql, const QString &report,
                          RegistryDocument &document, CheckResults &checks,
                          const RegistryProgress &progress = {});

// The form of an announcement file: "AnaggeliesE3" in the namespace's "E3", "-AnaggeliesE3.xml".
RegistryExport AnnouncementForm(const QString &report);

// The whole export into `folder`; nothing is written unless every required value is there.
ExportResult CreateXML_200(db::Database &db, const pay::EngineContext &context,
                           const QString &folder, const QString &sql, const QString &report,
                           const RegistryProgress &progress = {});

// The second line of the success message.
QString AnnouncementWrittenLine(const QString &path);

} // namespace registry
