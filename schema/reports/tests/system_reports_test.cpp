/*
 * Tests RecreateSystemReports against small masters. The fixture copies TReports.db and
 * RPTsReports.db from the data folder's program folder into a temporary folder and fills them with
 * known rows. It also adds one user row to the main Scripts table and records the highest id. Each
 * test snapshots Scripts and RPTs.db as strings before and after a run. The runs cover a full copy
 * and a repeat, a failing insert, a stop from the progress callback, missing files, and empty
 * masters.
 */
#include "schema/reports/system_reports.h"
#include "schema/tables/files.h"
#include "testing/data_folder_fixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <vector>

namespace {

using schema::RecreateSystemReports;

// A data folder whose program folder holds small masters: three system catalogue rows (one a
// form), one user row of the master, four definitions.
class SystemReportsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(masters.isValid());
        // The copies are what Run reads, so the tests can rewrite and rename them while the data
        // folder's program folder stays as it is.
        for (const QString &name :
             {schema::files::kMasterReportCatalogue, schema::files::kMasterReportDefinitions}) {
            const QString target = MasterPath(name);
            ASSERT_TRUE(QFile::copy(QDir(folder.programFolder()).filePath(name), target));
            // Owner read and write, so the rewrites below can open the copies for writing.
            QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
        }
        db::Database catalogue =
            db::Database::Open(MasterPath(schema::files::kMasterReportCatalogue));
        catalogue.Execute(QStringLiteral("DELETE FROM Scripts"));
        // Ids 5 to 7 are system rows (ScriptSystem -1), and 7 is the form (ScriptFrm -1). Id 8 has
        // ScriptSystem 0, so it is the master's user row, which a run must not copy.
        catalogue.Execute(QStringLiteral(
            "INSERT INTO Scripts (Id, ScriptType, ScriptObject, ScriptMenu, ScriptNo, "
            "ScriptOrderNo, ScriptSystem, ScriptTitle, ScriptStatistic, ScriptFrm) VALUES "
            "(5, 1, 'Teachers', 1, 0, 1, -1, 'Κατάλογος Εργαζομένων', 0, 0), "
            "(6, 1, 'Teachers', 5, 4, 1, -1, 'Μισθολογική Κατάσταση', 0, 0), "
            "(7, 1, 'Teachers', 7, 10, 1, -1, 'Απόδειξη Πληρωμής', 0, -1), "
            "(8, 1, 'Teachers', 1, 50, 9, 0, 'Δική μου', 0, 0)"));
        db::Database definitions =
            db::Database::Open(MasterPath(schema::files::kMasterReportDefinitions));
        definitions.Execute(QStringLiteral("DELETE FROM RS"));
        // Four definitions with distinct ids. The failure test refuses id 205, the third of them.
        definitions.Execute(QStringLiteral(
            "INSERT INTO RS (id, RptKey, Title, Status, Def, OwnerId, ModDate, Type) VALUES "
            "(101, 'rTB100', 'Κατάλογος', 1, 'def a', 0, '2024-01-02', 1), "
            "(102, 'rTB504', 'Μισθολογική', 1, 'def b', 0, '2024-01-02', 1), "
            "(205, 'rTB710', 'Απόδειξη', 2, 'def c', 3, '2024-03-04', 1), "
            "(300, 'rTR200', 'Σύμβαση', 1, 'def d', 0, '2023-12-31', 2)"));
        // A user row of the main catalogue, which each run must leave in place.
        database.Execute(QStringLiteral(
            "INSERT INTO Scripts (ScriptObject, ScriptMenu, ScriptNo, ScriptOrderNo, "
            "ScriptSystem, ScriptTitle) VALUES ('Teachers', 1, 60, 10, 0, 'Του χρήστη')"));
        userRow = database.LastInsertId();
        // Read after the user row, so it is at least that row's id.
        highestId = database.Scalar(QStringLiteral("SELECT max(Id) FROM Scripts")).toInt();
    }

    QString MasterPath(const QString &name) const { return QDir(masters.path()).filePath(name); }
    QString DefinitionsPath() const
    {
        return QDir(folder.databaseFolder()).filePath(schema::files::kReportDefinitions);
    }

    // The temporary folder stands as the program folder, so the function reads the rewritten
    // copies. RPTs.db is still the data folder's.
    schema::RecreationCounts Run(const schema::RecreationProgress &progress = {})
    {
        return RecreateSystemReports(database, masters.path(), folder.databaseFolder(), progress);
    }

    // Every row of Scripts as Id:ScriptSystem:ScriptTitle:ScriptFrm, joined by '|' in Id order.
    // Equal strings mean equal catalogues.
    QString Catalogue()
    {
        return database
            .Scalar(QStringLiteral("SELECT group_concat(Id || ':' || ScriptSystem || ':' || "
                                   "ScriptTitle || ':' || ScriptFrm, '|') FROM "
                                   "(SELECT * FROM Scripts ORDER BY Id)"))
            .toString();
    }
    // Opens its own connection, so it can read RPTs.db and the master alike. Ordering by id makes
    // the same rows give the same string. An empty RS gives a null group_concat, which the last
    // test compares to an empty QString.
    QString Definitions(const QString &path)
    {
        db::Database file = db::Database::Open(path);
        return file
            .Scalar(QStringLiteral("SELECT group_concat(id || ':' || RptKey || ':' || Title || "
                                   "':' || Status || ':' || Def || ':' || OwnerId || ':' || "
                                   "ModDate || ':' || Type, '|') FROM "
                                   "(SELECT * FROM RS ORDER BY id)"))
            .toString();
    }

    fixtures::DataFolder folder;
    db::Database &database = folder.db();
    QTemporaryDir masters;
    std::int64_t userRow = 0;
    std::int64_t highestId = 0;
};

TEST_F(SystemReportsTest, SystemRowsAndDefinitionsComeFromTheMasters)
{
    // More than three system rows exist beforehand, so the later checks show the old ones were
    // deleted and not kept beside the three copies.
    ASSERT_GT(
        database.Scalar(QStringLiteral("SELECT count(*) FROM Scripts WHERE ScriptSystem")).toInt(),
        3);
    std::vector<std::pair<int, int>> calls;
    const schema::RecreationCounts counts = Run([&](int done, int total) {
        calls.emplace_back(done, total);
        return true;
    });

    EXPECT_TRUE(counts.completed);
    EXPECT_EQ(counts.scripts, 3);
    EXPECT_EQ(counts.definitions, 4);
    // Three catalogue rows plus four definitions give seven calls, from (1, 7) to (7, 7).
    ASSERT_EQ(calls.size(), 7u);
    EXPECT_EQ(calls.front(), std::make_pair(1, 7));
    EXPECT_EQ(calls.back(), std::make_pair(7, 7));

    // With highestId 40 the new system rows must be 41, 42 and 43. No old system id survives, and
    // the rows keep the master's order.
    const QString ids = QString::number(highestId + 1) + QLatin1Char(',') +
                        QString::number(highestId + 2) + QLatin1Char(',') +
                        QString::number(highestId + 3);
    EXPECT_EQ(database
                  .Scalar(QStringLiteral("SELECT group_concat(Id) FROM (SELECT Id FROM Scripts "
                                         "WHERE ScriptSystem <> 0 ORDER BY Id)"))
                  .toString(),
              ids);
    // The form flag travels with its row; the master's own user row is not copied.
    EXPECT_EQ(database
                  .Scalar(QStringLiteral("SELECT ScriptFrm FROM Scripts WHERE ScriptTitle = "
                                         "'Απόδειξη Πληρωμής'"))
                  .toInt(),
              -1);
    // The only row with ScriptSystem 0 is the fixture's user row; master row 8 was not copied.
    EXPECT_EQ(database.Scalar(QStringLiteral("SELECT count(*) FROM Scripts WHERE ScriptSystem = 0"))
                  .toInt(),
              1);
    EXPECT_EQ(database
                  .Scalar(QStringLiteral("SELECT ScriptTitle FROM Scripts WHERE Id = ?"),
                          {qint64(userRow)})
                  .toString(),
              QStringLiteral("Του χρήστη"));
    // RPTs.db now holds the master's rows with the master's ids.
    EXPECT_EQ(Definitions(DefinitionsPath()),
              Definitions(MasterPath(schema::files::kMasterReportDefinitions)));
    // main still lists Scripts after rpts has been attached and detached.
    EXPECT_TRUE(database.Tables(QStringLiteral("main")).contains(QStringLiteral("Scripts")));

    // Again: the same rows, new ids again.
    const schema::RecreationCounts again = Run();
    // A repeat copies the same numbers of rows.
    EXPECT_EQ(again.scripts, 3);
    EXPECT_EQ(again.definitions, 4);
    // Three system rows and the one user row. The first run's system rows were replaced, not added
    // to.
    EXPECT_EQ(database.Scalar(QStringLiteral("SELECT count(*) FROM Scripts")).toInt(), 4);
    // Ids continue after the first run even though those rows were deleted: with highestId 40, the
    // first run used 41 to 43 and this one starts at 44.
    EXPECT_EQ(
        database.Scalar(QStringLiteral("SELECT min(Id) FROM Scripts WHERE ScriptSystem")).toInt(),
        highestId + 4);
    EXPECT_EQ(Definitions(DefinitionsPath()),
              Definitions(MasterPath(schema::files::kMasterReportDefinitions)));
}

TEST_F(SystemReportsTest, AFailedDefinitionCopyLeavesBothTablesAsTheyWere)
{
    const QString catalogue = Catalogue();
    const QString definitions = Definitions(DefinitionsPath());
    {
        db::Database file = db::Database::Open(DefinitionsPath());
        // Id 205 comes third, so the four catalogue rows and two definitions are already written
        // in the transaction when the insert fails. The block closes this connection before Run.
        file.Execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON RS WHEN NEW.id = 205 "
                                    "BEGIN SELECT RAISE(ABORT, 'κλειδωμένο'); END"));
    }
    EXPECT_THROW(Run(), db::Error);
    EXPECT_EQ(Catalogue(), catalogue);
    EXPECT_EQ(Definitions(DefinitionsPath()), definitions);
    // The failure leaves no transaction open on the connection.
    EXPECT_EQ(database.TransactionDepth(), 0);
}

TEST_F(SystemReportsTest, AStopChangesNothing)
{
    const QString catalogue = Catalogue();
    const QString definitions = Definitions(DefinitionsPath());
    // The callback returns false when done reaches stopAt. A stop at 2 comes during the catalogue
    // rows (2 of 3). A stop at 5 comes during the definitions (3 scripts plus 2 definitions).
    for (const int stopAt : {2, 5}) {
        SCOPED_TRACE(stopAt);
        const schema::RecreationCounts counts =
            Run([stopAt](int done, int) { return done < stopAt; });
        EXPECT_FALSE(counts.completed);
        EXPECT_EQ(Catalogue(), catalogue);
        EXPECT_EQ(Definitions(DefinitionsPath()), definitions);
    }
}

TEST_F(SystemReportsTest, MissingFilesAndEmptyMastersChangeNothing)
{
    const QString catalogue = Catalogue();
    const QString definitions = Definitions(DefinitionsPath());
    // Each case spoils the files, then names the path the exception must carry.
    struct Case {
        const char *name;
        std::function<void()> spoil;
        QString missing; // the file named, or empty for an empty master
    };
    const QString masterCatalogue = MasterPath(schema::files::kMasterReportCatalogue);
    const QString masterDefinitions = MasterPath(schema::files::kMasterReportDefinitions);
    // The cases run in order and their renames add up. The first lacks RPTs.db. The second also
    // lacks the master definitions, which are checked before RPTs.db. The third lacks all three
    // files, and TReports.db is checked first.
    const std::vector<Case> cases = {
        {"definitions", [&] { QFile::rename(DefinitionsPath(), DefinitionsPath() + "~"); },
         DefinitionsPath()},
        {"master definitions", [&] { QFile::rename(masterDefinitions, masterDefinitions + "~"); },
         masterDefinitions},
        {"master catalogue", [&] { QFile::rename(masterCatalogue, masterCatalogue + "~"); },
         masterCatalogue},
        {"catalogue master without system rows",
         [&] {
             // Puts back every file renamed by the earlier cases.
             for (const QString &path : {masterCatalogue, masterDefinitions, DefinitionsPath()})
                 QFile::rename(path + "~", path);
             // Leaves only the master's user row 8.
             db::Database::Open(masterCatalogue)
                 .Execute(QStringLiteral("DELETE FROM Scripts WHERE ScriptSystem <> 0"));
         },
         {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.spoil();
        if (c.missing.isEmpty()) {
            EXPECT_THROW(Run(), schema::EmptyReportMaster);
        } else {
            try {
                Run();
                // Reached only when Run returned without throwing.
                ADD_FAILURE() << "no failure";
            } catch (const schema::MissingReportFile &missing) {
                EXPECT_EQ(missing.path(), c.missing);
                EXPECT_EQ(missing.number(), 3024);
            }
            // Run must report a missing file, not create it by opening it.
            EXPECT_FALSE(QFile::exists(c.missing)) << "a missing file was created";
        }
        EXPECT_EQ(Catalogue(), catalogue);
    }
    // Compared once the files are back: no case changed RPTs.db.
    EXPECT_EQ(Definitions(DefinitionsPath()), definitions);
}

TEST_F(SystemReportsTest, AnEmptyDefinitionsMasterTakesEverySetUpAway)
{
    // The first run fills RPTs.db with the four master definitions.
    Run();
    ASSERT_FALSE(Definitions(DefinitionsPath()).isEmpty());
    // The master catalogue keeps its system rows, so only the definitions master is empty and the
    // run goes on.
    db::Database::Open(MasterPath(schema::files::kMasterReportDefinitions))
        .Execute(QStringLiteral("DELETE FROM RS"));
    const schema::RecreationCounts counts = Run();
    EXPECT_TRUE(counts.completed);
    EXPECT_EQ(counts.scripts, 3);
    EXPECT_EQ(counts.definitions, 0);
    // Every definition is gone, so the snapshot is empty.
    EXPECT_EQ(Definitions(DefinitionsPath()), QString());
}

} // namespace
