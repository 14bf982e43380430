#include "schema/creation/data_folder.h"
#include "schema/tables/catalogue.h"
#include "schema/tables/security_code.h"
#include "testing/data_folder_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

using fixtures::DataDir;

// What the comparison sees of one table. Columns are keyed by their lower-case name: the upgrade
// chain appends columns, so their order may differ while the schema is the same.
struct TableShape {
    std::map<QString, QString> columns; // name -> "type|notnull|default|pk"
    std::set<QString> foreignKeys;      // "from->table.to on delete"
    std::set<QString> indexes;          // "unique|col,col"
};

// Keys are lower-case table names, so tables differing only in case compare as one.
std::map<QString, TableShape> Describe(db::Database &database, const QString &schemaName)
{
    std::map<QString, TableShape> shapes;
    // Prefixing the schema gives e.g. "main.sqlite_master", so the same query can read another
    // attached or temp schema.
    const QString prefix = schemaName + QLatin1Char('.');
    // The NOT LIKE filter drops SQLite's own tables such as sqlite_sequence.
    db::Recordset tables =
        database.Query(QStringLiteral("SELECT name FROM %1sqlite_master WHERE type = 'table' "
                                      "AND name NOT LIKE 'sqlite%'")
                           .arg(prefix));
    for (; !tables.Eof(); tables.MoveNext()) {
        const QString table = tables.Field(0).toString();
        TableShape &shape = shapes[table.toLower()];
        db::Recordset columns =
            database.Query(QStringLiteral("SELECT name, type, \"notnull\", dflt_value, pk "
                                          "FROM pragma_table_info(?, ?)"),
                           {table, schemaName});
        // Types are upper-cased so "integer" and "INTEGER" compare equal; a column with no default
        // gives an empty default field.
        for (; !columns.Eof(); columns.MoveNext())
            shape.columns[columns.Field(0).toString().toLower()] =
                QStringList{columns.Field(1).toString().toUpper(), columns.Field(2).toString(),
                            columns.Field(3).toString(), columns.Field(4).toString()}
                    .join(QLatin1Char('|'));
        db::Recordset keys =
            database.Query(QStringLiteral("SELECT \"from\", \"table\", \"to\", on_delete "
                                          "FROM pragma_foreign_key_list(?, ?)"),
                           {table, schemaName});
        // Each key becomes one lower-case text, e.g. MasterId referring to TeachersMaster.Id with
        // on_delete CASCADE gives "masterid->teachersmaster.id cascade".
        for (; !keys.Eof(); keys.MoveNext())
            shape.foreignKeys.insert(QStringLiteral("%1->%2.%3 %4")
                                         .arg(keys.Field(0).toString(), keys.Field(1).toString(),
                                              keys.Field(2).toString(), keys.Field(3).toString())
                                         .toLower());
        // Origin 'c' keeps only indexes made by CREATE INDEX, leaving out those SQLite makes for
        // UNIQUE and PRIMARY KEY constraints. Each index becomes its unique flag and column names,
        // e.g. "1|a,b" for a unique index on (A, B).
        db::Recordset indexes = database.Query(
            QStringLiteral(
                "SELECT l.\"unique\", group_concat(i.name) FROM pragma_index_list(?, ?) l, "
                "pragma_index_info(l.name, ?) i WHERE l.origin = 'c' GROUP BY l.name"),
            {table, schemaName, schemaName});
        for (; !indexes.Eof(); indexes.MoveNext())
            shape.indexes.insert(
                (indexes.Field(0).toString() + QLatin1Char('|') + indexes.Field(1).toString())
                    .toLower());
    }
    return shapes;
}

// Names of what one side has and the other lacks or has differently, for a readable failure.
QStringList Differences(const std::map<QString, TableShape> &made,
                        const std::map<QString, TableShape> &catalogue)
{
    QStringList out;
    // The catalogue side is walked first to find what the made database lacks or has differently,
    // then the made side for tables the catalogue lacks.
    for (const auto &[table, shape] : catalogue) {
        const auto found = made.find(table);
        if (found == made.end()) {
            out << QStringLiteral("missing table %1").arg(table);
            continue;
        }
        for (const auto &[column, info] : shape.columns) {
            const auto other = found->second.columns.find(column);
            if (other == found->second.columns.end())
                out << QStringLiteral("missing column %1.%2").arg(table, column);
            else if (other->second != info)
                out << QStringLiteral("%1.%2 is %3, catalogue %4")
                           .arg(table, column, other->second, info);
        }
        for (const auto &[column, info] : found->second.columns)
            if (!shape.columns.count(column))
                out << QStringLiteral("extra column %1.%2").arg(table, column);
        // Keys and indexes are compared as whole sets, so the message names only the table.
        if (found->second.foreignKeys != shape.foreignKeys)
            out << QStringLiteral("foreign keys of %1 differ").arg(table);
        if (found->second.indexes != shape.indexes)
            out << QStringLiteral("indexes of %1 differ").arg(table);
    }
    for (const auto &[table, shape] : made)
        if (!catalogue.count(table))
            out << QStringLiteral("extra table %1").arg(table);
    return out;
}

TEST(Catalogue, NewDataFolderHasExactlyTheCatalogueTables)
{
    fixtures::DataFolder folder;
    // The catalogue alone, loaded into a fresh in-memory database, is the reference the built
    // folder is measured against.
    db::Database scratch = db::Database::Open(QStringLiteral(":memory:"), {.create = true});
    schema::LoadCatalogue(scratch, DataDir());

    const auto catalogue = Describe(scratch, QStringLiteral("main"));
    const auto made = Describe(folder.db(), QStringLiteral("main"));
    // Comparing the joined text with "" makes a failure print every difference, one per line.
    EXPECT_EQ(Differences(made, catalogue).join(QLatin1Char('\n')).toStdString(), "");
    // Guards against a pass where both sides are empty or nearly so.
    EXPECT_GT(catalogue.size(), 50u);
}

TEST(Catalogue, NewDataFolderIsConsistent)
{
    fixtures::DataFolder folder;
    // SQLite's integrity check answers the single text "ok" when it finds nothing, and
    // foreign_key_check returns no rows when every declared key has its parent.
    EXPECT_EQ(folder.db().IntegrityCheck(), QStringLiteral("ok"));
    EXPECT_TRUE(folder.db().Query(QStringLiteral("PRAGMA foreign_key_check")).IsEmpty());
}

TEST(Catalogue, WorkTablesBelongToTheConnection)
{
    fixtures::DataFolder folder;
    // The work copy must have as many columns as TeachersPayHours, live in the temp schema and be
    // absent from main.
    schema::CreateWorkTables(folder.db());
    EXPECT_EQ(
        folder.db().Columns(QStringLiteral("wTeachersPayHours"), QStringLiteral("temp")).size(),
        folder.db().Columns(QStringLiteral("TeachersPayHours")).size());
    EXPECT_FALSE(folder.db().TableExists(QStringLiteral("wTeachersPayHours")));

    // A second connection to the same file has its own temp schema, so the work table made above
    // must not be visible there.
    db::Database other = db::Database::Open(folder.databasePath());
    EXPECT_FALSE(other.TableExists(QStringLiteral("wTeachersPayHours"), QStringLiteral("temp")));
}

TEST(Catalogue, SideFilesHoldTheirTables)
{
    fixtures::DataFolder folder;
    // Report definitions lie next to the database and the other side files in the program folder;
    // tempDB is checked for two tables.
    const struct {
        QString folder;
        QString file;
        QString table;
    } cases[] = {
        {folder.databaseFolder(), schema::files::kReportDefinitions, QStringLiteral("RS")},
        {folder.programFolder(), schema::files::kMasterReportDefinitions, QStringLiteral("RS")},
        {folder.programFolder(), schema::files::kMasterReportCatalogue, QStringLiteral("Scripts")},
        {folder.programFolder(), schema::files::kTempDb, QStringLiteral("Dn_kadeidkpk")},
        {folder.programFolder(), schema::files::kTempDb, QStringLiteral("KalCommunity")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        db::Database side = db::Database::Open(QDir(c.folder).filePath(c.file));
        EXPECT_TRUE(side.TableExists(c.table));
    }
}

// The insurance code tables of a new database are exactly the rows of the tempDB source.
TEST(Catalogue, InsuranceCodesComeFromTempDb)
{
    fixtures::DataFolder folder;
    db::Database &database = folder.db();
    // The tempDB side file is attached as "src" so its tables can be queried in the same
    // statements as main's.
    database.Attach(QDir(folder.programFolder()).filePath(schema::files::kTempDb),
                    QStringLiteral("src"));
    const struct {
        const char *main;
        const char *source;
    } pairs[] = {
        {"SELECT Code, Description FROM Osyk_Kad", "SELECT Field1, Field2 FROM src.Dn_kad"},
        {"SELECT Code, Description FROM Osyk_Eid", "SELECT Field1, Field2 FROM src.Dn_eid"},
        {"SELECT Code, Description, cPRC, mPRC, aPRC, DateFrom FROM Osyk_Kpk",
         "SELECT Field1, Field2, Field3, Field4, Field5, Field6 FROM src.Dn_kpk"},
        {"SELECT Kad_Code, Eid_Code, Kpk_Code, DateFrom, DateTo FROM Osyk_All",
         "SELECT Field1, Field2, Field3, Field4, Field5 FROM src.Dn_kadeidkpk"},
    };
    for (const auto &p : pairs) {
        SCOPED_TRACE(p.main);
        const QString main = QString::fromUtf8(p.main);
        const QString source = QString::fromUtf8(p.source);
        // A non-empty main table plus two empty EXCEPTs means both queries give the same set of
        // distinct rows. EXCEPT drops duplicates, so differing row counts would not show.
        EXPECT_GT(database.Scalar(QStringLiteral("SELECT count(*) FROM (%1)").arg(main)).toInt(),
                  0);
        EXPECT_EQ(
            database.Scalar(QStringLiteral("SELECT count(*) FROM (%1 EXCEPT %2)").arg(main, source))
                .toInt(),
            0);
        EXPECT_EQ(
            database.Scalar(QStringLiteral("SELECT count(*) FROM (%1 EXCEPT %2)").arg(source, main))
                .toInt(),
            0);
    }
    database.Detach(QStringLiteral("src"));
}

TEST(Catalogue, SupervisorIsUserOneWithHashedCode)
{
    // A non-ASCII code checks that it round-trips through the hash. The clear text must not appear
    // in the stored value, and the fixture's usual code must not match.
    fixtures::DataFolder folder(QStringLiteral("Κωδικός 9"));
    db::Recordset users = folder.db().Query(QStringLiteral("SELECT Id, Code FROM Users"));
    ASSERT_EQ(users.RecordCount(), 1);
    EXPECT_EQ(users.Field(QStringLiteral("Id")).toInt(), 1);
    const QString stored = users.Field(QStringLiteral("Code")).toString();
    EXPECT_FALSE(stored.contains(QStringLiteral("Κωδικός")));
    EXPECT_TRUE(schema::VerifySecurityCode(QStringLiteral("Κωδικός 9"), stored));
    EXPECT_FALSE(schema::VerifySecurityCode(fixtures::kSupervisorCode, stored));
}

TEST(Catalogue, SecondCreationRefusesAndKeepsTheDatabase)
{
    fixtures::DataFolder folder;
    // A company row marks the existing database, so the test can tell afterwards that it was not
    // replaced.
    folder.db().Execute(QStringLiteral("INSERT INTO Companies (Id, CompanyCode, Company) "
                                       "VALUES (1, 1, 'Α')"));
    try {
        schema::CreateDataFolder(folder.setup(), QStringLiteral("0000"));
        FAIL() << "a second creation over an existing database";
    } catch (const schema::CreationError &error) {
        // The error must name the main database file.
        EXPECT_TRUE(error.message().contains(schema::files::kMainDatabase));
    }
    // The company row and the original supervisor hash must survive the refused creation.
    EXPECT_EQ(folder.db().Scalar(QStringLiteral("SELECT count(*) FROM Companies")).toInt(), 1);
    const QString stored =
        folder.db().Scalar(QStringLiteral("SELECT Code FROM Users WHERE Id = 1")).toString();
    EXPECT_TRUE(schema::VerifySecurityCode(fixtures::kSupervisorCode, stored));
}

// Copies the shipped sources, then spoils one of them.
QString SpoiledDataDir(const QTemporaryDir &dir, const QString &file, const QByteArray &content)
{
    // Sources are copied under "sources" with their relative paths, so each spoiled copy lies
    // where the shipped one would.
    const QString root = dir.filePath(QStringLiteral("sources"));
    QStringList all{schema::sources::kCatalogue, schema::sources::kTempDb,
                    schema::sources::kReportCatalogue, schema::sources::kReportDefinitions,
                    schema::sources::kRowsFromTempDb};
    // kCodeRows is a list of files and is appended whole.
    all += schema::sources::kCodeRows;
    for (const QString &relative : all) {
        const QString target = QDir(root).filePath(relative);
        QDir().mkpath(QFileInfo(target).absolutePath());
        QFile::copy(QDir(DataDir()).filePath(relative), target);
    }
    // An empty file name spoils nothing. Otherwise the copy is removed and, unless content is
    // null, written again with the given bytes, so null content leaves the file missing.
    if (!file.isEmpty()) {
        QFile spoiled(QDir(root).filePath(file));
        spoiled.remove();
        if (!content.isNull() && spoiled.open(QIODevice::WriteOnly))
            spoiled.write(content);
    }
    return root;
}

TEST(Catalogue, FailedCreationLeavesNoDatabase)
{
    // Each case makes creation throw: a supervisor code of spaces only, a missing or broken
    // code-rows file, or a missing catalogue.
    const struct {
        const char *name;
        QString file;
        QByteArray content; // null: the file is missing
        QString code;
    } cases[] = {
        {"blank supervisor code", {}, {}, QStringLiteral("   ")},
        {"missing rows file", schema::sources::kCodeRows.at(1), QByteArray(), QStringLiteral("1")},
        {"broken rows file", schema::sources::kCodeRows.at(2),
         QByteArray("INSERT INTO NoSuchTable VALUES (1);"), QStringLiteral("1")},
        {"missing catalogue", schema::sources::kCatalogue, QByteArray(), QStringLiteral("1")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        // The database and program folders are fresh paths inside the temporary folder, so no case
        // sees another's leftovers.
        const schema::DataFolderSetup setup{dir.filePath(QStringLiteral("data")),
                                            dir.filePath(QStringLiteral("program")),
                                            SpoiledDataDir(dir, c.file, c.content)};
        EXPECT_ANY_THROW(schema::CreateDataFolder(setup, c.code));
        const QStringList left =
            QDir(setup.databaseFolder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
        EXPECT_FALSE(left.contains(schema::files::kMainDatabase));
        // Besides the main database itself, no file carrying its name stem may remain; the failure
        // message lists what was left.
        EXPECT_TRUE(left.filter(QStringLiteral("TarvinoPro")).isEmpty())
            << left.join(' ').toStdString();
    }
}

} // namespace
