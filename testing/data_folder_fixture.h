#pragma once

#include "platform/db/database.h"
#include "schema/creation/data_folder.h"

#include <QString>
#include <QTemporaryDir>

namespace fixtures {

// The supervisor's security code of the fixture's database.
inline const QString kSupervisorCode = QStringLiteral("4711");

// The shipped data directory of the source tree.
QString DataDir();

// A new data folder, made by the real creation routine in a temporary directory and opened.
// The folder and its files go when the object goes.
class DataFolder {
public:
    explicit DataFolder(const QString &supervisorCode = kSupervisorCode);
    DataFolder(const DataFolder &) = delete;
    DataFolder &operator=(const DataFolder &) = delete;

    db::Database &db() { return database_; }
    // TarvinoPro.db and RPTs.db.
    QString databaseFolder() const;
    // TReports.db, RPTsReports.db and tempDB.db.
    QString programFolder() const;
    QString databasePath() const;
    schema::DataFolderSetup setup() const;

private:
    QTemporaryDir dir_;
    db::Database database_;
};

} // namespace fixtures
