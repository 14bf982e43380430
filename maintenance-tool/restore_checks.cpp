/*
 * Checks the database files taken from an archive before a restore uses them: a cap on their total
 * size, the start of each file, its tables and columns against the shipped schema, and the report
 * table. DatabaseHeaderFault needs only the first bytes and the declared size, so it can run
 * before a file is opened. MainLayoutAt builds the expected layout by running the shipped scripts
 * in a memory database, and LayoutFault then compares an opened database with that layout. Each
 * check returns a Greek message for the clerk, and an empty string when it passes.
 */
#include "maintenance-tool/restore_checks.h"

#include "schema/tables/catalogue.h"
#include "schema/upgrade/base_database.h"
#include "schema/upgrade/upgrade.h"

#include <QDir>
#include <QHash>
#include <QSet>
#include <algorithm>

namespace tool {

namespace {

// The 16 bytes every SQLite 3 file begins with, the closing zero byte included; the explicit
// length keeps that zero, which a plain C string would drop.
const QByteArray kSqliteMagic("SQLite format 3\0", 16);

// Reads `size` bytes from `at` as one unsigned big-endian number, the way the SQLite header stores
// its fields; for example, the bytes 0x10 0x00 give 4096.
std::uint32_t BigEndian(const QByteArray &bytes, int at, int size)
{
    std::uint32_t value = 0;
    for (int i = 0; i < size; ++i)
        value = (value << 8) | std::uint8_t(bytes[at + i]);
    return value;
}

// The layout a shipped script makes, read back from a database in memory.
Layout LayoutOfSource(const QString &dataDir, const QString &source)
{
    // Each call builds a fresh memory database, so the layout comes from the script alone and from
    // nothing on disk.
    const QString script = schema::ReadSqlSource(dataDir, source);
    db::Database database = db::Database::Open(QStringLiteral(":memory:"));
    database.ExecuteScript(script);
    Layout layout;
    // Ordered by rowid so the tables come back in the order the script made them.
    db::Recordset rs = database.Query(QStringLiteral(
        "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' "
        "ORDER BY rowid"));
    for (; !rs.Eof(); rs.MoveNext()) {
        const QString table = rs.Field(0).toString();
        layout.append({table, database.Columns(table)});
    }
    return layout;
}

// Lower-cased copies, because table and column names are compared without regard to case below.
QSet<QString> Folded(const QStringList &names)
{
    QSet<QString> folded;
    for (const QString &name : names)
        folded.insert(name.toLower());
    return folded;
}

} // namespace

// Hidden files count too. For example, 100 MB of .db files now gives 800 MB, while an empty or
// missing folder gives 0 and so kMinRestoreCap.
std::uint64_t RestoreCap(const QString &folder)
{
    std::uint64_t current = 0;
    const QFileInfoList files =
        QDir(folder).entryInfoList({QStringLiteral("*.db")}, QDir::Files | QDir::Hidden);
    for (const QFileInfo &file : files)
        current += std::uint64_t(file.size());
    return std::max(kMinRestoreCap, current * kRestoreGrowth);
}

QString DatabaseHeaderFault(const QByteArray &start, std::uint64_t declared, bool *notDatabase)
{
    *notDatabase = true;
    // A zero-byte file is refused first, and notDatabase stays true for it.
    if (declared == 0)
        return QStringLiteral("κενό αρχείο");
    if (start.size() < kDatabaseHeaderBytes || !start.startsWith(kSqliteMagic))
        return QStringLiteral("δεν είναι αρχείο Βάσης Δεδομένων");
    // The page size sits at offset 16, where the value 1 stands for 65536.
    std::uint32_t pageSize = BigEndian(start, 16, 2);
    if (pageSize == 1)
        pageSize = 65536;
    // The page size must be a power of two from 512 to 65536; x & (x - 1) is zero only for powers
    // of two.
    if (pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1)) != 0)
        return QStringLiteral("δεν είναι αρχείο Βάσης Δεδομένων");
    *notDatabase = false;
    // The page count in the header holds only when written by a version that keeps it.
    const std::uint32_t pages = BigEndian(start, 28, 4);
    // The page count at offset 28 is trusted only when it is nonzero and the change counter at
    // offset 24 equals the number at offset 92. Otherwise the only check is that the size is a
    // whole number of pages.
    const bool countKept = pages != 0 && BigEndian(start, 24, 4) == BigEndian(start, 92, 4);
    const std::uint64_t expected = std::uint64_t(pageSize) * pages;
    // Example: with a page size of 4096 and a kept count of 10, expected is 40960, so a declared
    // 41000 fails. Without a kept count it also fails, since 41000 % 4096 = 40, and the message
    // then offers 40960.
    if ((countKept && expected != declared) || declared % pageSize != 0)
        return QStringLiteral("το μέγεθος του αρχείου (%1 bytes) δεν συμφωνεί με την κεφαλίδα της "
                              "Βάσης Δεδομένων (%2 bytes)")
            .arg(declared)
            .arg(countKept ? expected : declared - declared % pageSize);
    return {};
}

Layout MainLayoutAt(const QString &marker, const QString &dataDir)
{
    const Layout base = LayoutOfSource(dataDir, schema::kBaseSchemaSource);
    // At the base marker only the base script is run; at the current marker the catalogue is
    // returned; any other marker gets the intersection below.
    if (marker == schema::kBaseMarker)
        return base;
    const Layout current = LayoutOfSource(dataDir, schema::sources::kCatalogue);
    if (marker == schema::kCurrentMarker)
        return current;
    // Between the two markers: the tables both layouts have, in base order and base spelling, each
    // keeping only the columns both have. A table or column that only one side has is left out, so
    // it is never demanded.
    QHash<QString, QSet<QString>> later;
    for (const TableLayout &table : current)
        later.insert(table.table.toLower(), Folded(table.columns));
    Layout both;
    for (const TableLayout &table : base) {
        const auto found = later.constFind(table.table.toLower());
        if (found == later.constEnd())
            continue;
        TableLayout kept{table.table, {}};
        for (const QString &column : table.columns)
            if (found->contains(column.toLower()))
                kept.columns << column;
        both.append(kept);
    }
    return both;
}

QString LayoutFault(db::Database &database, const Layout &layout)
{
    // Every table name, lower-cased, to match the folded comparison below.
    QSet<QString> present;
    db::Recordset rs = database.Query(
        QStringLiteral("SELECT lower(name) FROM sqlite_master WHERE type = 'table'"));
    for (; !rs.Eof(); rs.MoveNext())
        present.insert(rs.Field(0).toString());
    // Every table is checked for presence before any column is checked, so a missing table is
    // reported ahead of a missing column in an earlier table.
    for (const TableLayout &table : layout)
        if (!present.contains(table.table.toLower()))
            return QStringLiteral("δεν έχει τον πίνακα ") + table.table;
    for (const TableLayout &table : layout) {
        const QSet<QString> columns = Folded(database.Columns(table.table));
        for (const QString &column : table.columns)
            if (!columns.contains(column.toLower()))
                return QStringLiteral("ο πίνακας ") + table.table +
                       QStringLiteral(" δεν έχει τη στήλη ") + column;
    }
    return {};
}

QString ReportTableFault(db::Database &database)
{
    if (!database.TableExists(QStringLiteral("RS")))
        return QStringLiteral("δεν έχει τον πίνακα των εκτυπώσεων");
    try {
        // LIMIT 0 reads no rows; the statement works only when every named column exists, so a
        // missing one raises db::Error, which becomes the message below.
        database.Query(QStringLiteral("SELECT id, RptKey, Title, Status, Def, OwnerId, ModDate, "
                                      "Type FROM RS LIMIT 0"));
    } catch (const db::Error &) {
        return QStringLiteral("ο πίνακας των εκτυπώσεων δεν έχει τις στήλες που διαβάζει η "
                              "εφαρμογή");
    }
    return {};
}

} // namespace tool
