#pragma once

#include "platform/db/database.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>

namespace tool {

// The most entries an archive of the program's databases holds: its few files, with room.
inline constexpr int kMaxRestoreEntries = 32;
// What a restore takes whatever the current databases: a new installation has none.
inline constexpr std::uint64_t kMinRestoreCap = std::uint64_t(512) << 20;
// How many times the current databases a restored set may be.
inline constexpr std::uint64_t kRestoreGrowth = 8;
// The bytes of a database file's start that the checks read.
inline constexpr int kDatabaseHeaderBytes = 100;

// What the files of a restore may take together: a multiple of the databases of `folder` now,
// at least kMinRestoreCap.
std::uint64_t RestoreCap(const QString &folder);

// "" when `start` begins a database file of `declared` bytes; else why not, for the clerk.
// `notDatabase` tells whether the file is no database at all rather than one of a wrong size.
QString DatabaseHeaderFault(const QByteArray &start, std::uint64_t declared, bool *notDatabase);

// A table of a database's layout with its columns.
struct TableLayout {
    QString table;
    QStringList columns;
};
using Layout = QList<TableLayout>;

// The tables a main database at `marker` holds, in the order they are made, with their columns:
// the base layout at the first marker, the catalogue at the current one, and in between the
// tables and columns both have. Throws schema::CreationError when the shipped sources cannot be
// read.
Layout MainLayoutAt(const QString &marker, const QString &dataDir);

// "" when `database` holds every table of `layout` with every column of it (more do no harm);
// else why not, for the clerk.
QString LayoutFault(db::Database &database, const Layout &layout);

// "" when the report definitions table has the columns the report engine reads; else why not.
QString ReportTableFault(db::Database &database);

} // namespace tool
