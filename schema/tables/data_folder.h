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

// Builds the shipped side files of the program folder that are missing from their SQL sources;
// files that exist are left as they are.
void CreateProgramFiles(const QString &dataDir, const QString &programFolder);

// Creates a new database folder: TarvinoPro.db at the current schema with its code-table rows and
// the supervisor (user 1) whose security code is `supervisorCode`, and RPTs.db from the master
// definitions; builds the program folder's side files that are missing. Refuses a folder that
// already holds TarvinoPro.db and a blank supervisor code. Throws CreationError or db::Error;
// on failure no TarvinoPro.db is left behind.
void CreateDataFolder(const DataFolderSetup &setup, const QString &supervisorCode);

} // namespace schema
