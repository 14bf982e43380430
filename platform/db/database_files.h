#pragma once

#include <QString>

namespace db::filenames {

// File names of the databases (one SQLite file each): the schema creates them, the report
// engine keeps its print set-ups in the report definitions.
inline const QString kMainDatabase = QStringLiteral("TarvinoPro.db");
inline const QString kReportDefinitions = QStringLiteral("RPTs.db");
inline const QString kMasterReportDefinitions = QStringLiteral("RPTsReports.db");
inline const QString kMasterReportCatalogue = QStringLiteral("TReports.db");
inline const QString kTempDb = QStringLiteral("tempDB.db");

} // namespace db::filenames
