#pragma once

#include "platform/db/database_files.h"

#include <QString>

namespace schema {

// File names of the databases (one SQLite file each).
namespace files = db::filenames;

struct DataFolderSetup {
    // The database folder: TarvinoPro.db and RPTs.db.
    QString databaseFolder;
    // The shipped, read-only side files: TReports.db, RPTsReports.db, tempDB.db.
    QString programFolder;
    // Where the SQL sources lie (the installation's data directory).
    QString dataDir;
};

} // namespace schema
