#pragma once

#include <QString>

namespace shell {

// Where the installation keeps its shipped files: the side databases the program reads
// (TReports.db, RPTsReports.db, tempDB.db), and the SQL sources they and a new database are
// built from.
QString ProgramFolder();
QString InstallDataDir();

} // namespace shell
