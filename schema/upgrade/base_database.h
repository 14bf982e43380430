#pragma once

#include "platform/db/database.h"

#include <QString>

namespace schema {

// The shipped sources of a database at the first marker of the upgrade chain, relative to the
// data directory.
inline const QString kBaseSchemaSource = QStringLiteral("schema/base.sql");
inline const QString kBaseRowsSource = QStringLiteral("schema/base_rows.sql");

// Fills an empty database with the tables and rows of layout version 4 at the first marker, from
// which UpgradeDatabase builds the current schema. All or nothing; throws CreationError when a
// source cannot be read and db::Error when a statement fails.
void CreateBaseDatabase(db::Database &database, const QString &dataDir);

} // namespace schema
