#pragma once

#include "schema/tables/files.h"

#include <QString>

namespace schema {

// Builds the shipped side files of the program folder that are missing from their SQL sources;
// files that exist are left as they are.
void CreateProgramFiles(const QString &dataDir, const QString &programFolder);

// Creates a new database folder: TarvinoPro.db made as an old database is upgraded (the shipped
// base schema, then the whole upgrade chain) with the supervisor (user 1) whose security code is
// `supervisorCode`, and RPTs.db from the master definitions; builds the program folder's side files
// that are missing. Refuses a folder that already holds TarvinoPro.db and a blank supervisor code.
// Throws CreationError or db::Error; on failure no TarvinoPro.db is left behind.
void CreateDataFolder(const DataFolderSetup &setup, const QString &supervisorCode);

} // namespace schema
