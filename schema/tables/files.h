#pragma once

#include <QString>

namespace schema {

// File names of the databases (one SQLite file each).
namespace files {
inline const QString kMainDatabase = QStringLiteral("TarvinoPro.db");
inline const QString kReportDefinitions = QStringLiteral("RPTs.db");
inline const QString kMasterReportDefinitions = QStringLiteral("RPTsReports.db");
inline const QString kMasterReportCatalogue = QStringLiteral("TReports.db");
inline const QString kTempDb = QStringLiteral("tempDB.db");
} // namespace files

struct DataFolderSetup {
    // The database folder: TarvinoPro.db and RPTs.db.
    QString databaseFolder;
    // The shipped, read-only side files: TReports.db, RPTsReports.db, tempDB.db.
    QString programFolder;
    // Where the SQL sources lie (the installation's data directory).
    QString dataDir;
};

} // namespace schema
