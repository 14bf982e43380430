#pragma once

#include "platform/db/database.h"

#include <QString>
#include <QStringList>
#include <stdexcept>

namespace schema {

// A data file that is missing or unreadable, or a folder that cannot be created or written.
class CreationError : public std::runtime_error {
public:
    explicit CreationError(const QString &message);
    QString message() const { return message_; }

private:
    QString message_;
};

// The shipped SQL sources, relative to the data directory of the installation (RAVELT_DATA_DIR
// in the source tree).
namespace sources {
inline const QString kCatalogue = QStringLiteral("schema/catalogue.sql");
inline const QString kReportDefinitions = QStringLiteral("schema/side_report_definitions.sql");
inline const QString kReportCatalogue = QStringLiteral("schema/side_report_catalogue.sql");
inline const QString kTempDb = QStringLiteral("tempdb/tempdb.sql");
inline const QString kRowsFromTempDb = QStringLiteral("schema/rows/from_tempdb.sql");
// The code-table rows of the current schema, in load order.
inline const QStringList kCodeRows = {
    QStringLiteral("schema/rows/pay_items.sql"),
    QStringLiteral("schema/rows/pay_terms.sql"),
    QStringLiteral("schema/rows/settings.sql"),
    QStringLiteral("schema/rows/labour_registry.sql"),
    QStringLiteral("schema/rows/matching_kpk.sql"),
};
} // namespace sources

// The text of one shipped SQL source; throws CreationError when it cannot be read.
QString ReadSqlSource(const QString &dataDir, const QString &relativePath);

// Creates every table of the current schema (empty) in `database`.
void LoadCatalogue(db::Database &database, const QString &dataDir);

// Inserts the code-table rows of the current schema into a database that holds the catalogue:
// the shipped rows, then the insurance codes and authority code lists of the tempDB file at
// `tempDbPath`.
void LoadCodeRows(db::Database &database, const QString &dataDir, const QString &tempDbPath);

// Creates this connection's work copy of the day hours, wTeachersPayHours: a TEMP table with the
// columns of TeachersPayHours, so that each workstation sees and empties only its own rows.
// Does nothing when it exists.
void CreateWorkTables(db::Database &database);

} // namespace schema
