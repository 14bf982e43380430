#pragma once

#include "files/registry/registry_xml.h"
#include "pay/engine/engine_context.h"

#include <QString>
#include <QVariantList>
#include <cstdint>

// The staff list of the labour registry: one record per contract with the employee, the
// contract's dates and codes, its timetable and its monthly wage. `filters` are eleven slots:
// 0 month and 1 year of the wage, 2 not 0 for the sum of every current item instead of the base
// salary alone.
namespace registry {

// The enabled contracts of the company with their employee, the company's two-week flag and
// their timetable rows (one row each, none giving one row without them), a contract's rows
// together in week and weekday order. The keys are RelationKey and MasterKey, the employee's tax
// number MasterTaxNo.
QString StaffListSql(std::int64_t companyId);

// One record per run of rows of one contract in `sql` (the columns of StaffListSql).
BuildOutcome BuildXML_404(db::Database &db, const pay::EngineContext &context, const QString &sql,
                          const QVariantList &filters, RegistryDocument &document,
                          CheckResults &checks, const RegistryProgress &progress = {});

ExportResult CreateXML_404(db::Database &db, const pay::EngineContext &context,
                           const QString &folder, const QString &sql, const QVariantList &filters,
                           const RegistryProgress &progress = {});

} // namespace registry
