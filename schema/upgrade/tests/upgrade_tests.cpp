/*
 * Tests the database upgrade chain from start to finish. Each test gets a fresh base database and
 * data folder from the UpgradeChain fixture. It then runs schema::UpgradeDatabase or
 * schema::RunStepsUntil and checks the result, the marker and the data. The helpers turn a schema
 * and its contents into text that does not depend on order (column definitions, index SQL, sorted
 * rows), so two databases built in different ways can be compared as strings. Some tests swap one
 * step's run function for a wrapper that throws after the real work, to check that a failed step
 * is undone, also in the reports side database, and that the next run resumes at that step.
 */
#include "schema/tables/catalogue.h"
#include "schema/upgrade/base_database.h"
#include "schema/upgrade/upgrade.h"
#include "testing/data_folder_fixture.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>
#include <memory>

namespace {

using schema::UpgradeStatus;

// Gives the value that database.Scalar returns for sql, converted to text, so tests can compare
// single results as strings; for example, a count(*) of nothing compares as "0".
QString Text(db::Database &database, const QString &sql)
{
    return database.Scalar(sql).toString();
}

// Every column's definition as the table's CREATE statement holds it (after any ALTER TABLE),
// one line per column in name order: type, constraints, default, collation and reference alike.
std::string ColumnDefinitions(db::Database &database, const QString &table)
{
    // Reads the stored CREATE statement, matching the table name regardless of case, so callers
    // may pass the name in any case.
    QString sql = database
                      .Scalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' "
                                             "AND name = ? COLLATE NOCASE"),
                              {table})
                      .toString();
    // Strips SQL line comments first, so a comma or parenthesis inside a comment cannot split or
    // unbalance the column list.
    sql.remove(QRegularExpression(QStringLiteral("--[^\n]*")));
    const qsizetype open = sql.indexOf(QLatin1Char('('));
    // Keeps only the text between the first '(' and the last ')'; for "CREATE TABLE T (a INT, b
    // TEXT)" the body is "a INT, b TEXT".
    const QString body = sql.mid(open + 1, sql.lastIndexOf(QLatin1Char(')')) - open - 1);
    std::map<QString, QString> columns;
    // Counts open parentheses so that a comma nested in something like DECIMAL(10,2) or a
    // CHECK(...) does not end the column.
    int depth = 0;
    QString current;
    // Collapses whitespace, then takes the first word, with double quotes removed and lowercased,
    // as the key and the rest, uppercased, as the definition. `"PayId"  integer NOT NULL` becomes
    // "payid" -> "INTEGER NOT NULL". A table constraint such as PRIMARY KEY (a) is stored under
    // its first word like a column. A lone word with no space maps to itself, uppercased.
    auto finish = [&] {
        const QString definition = current.simplified();
        current.clear();
        if (definition.isEmpty())
            return;
        const qsizetype space = definition.indexOf(QLatin1Char(' '));
        QString name = definition.left(space);
        name.remove(QLatin1Char('"'));
        // The std::map keeps keys sorted, which is what puts the output in name order.
        columns[name.toLower()] = definition.mid(space + 1).toUpper();
    };
    for (const QChar c : body) {
        if (c == QLatin1Char('('))
            ++depth;
        if (c == QLatin1Char(')'))
            --depth;
        // Only top-level commas separate entries; every other character, nested commas included,
        // collects into current.
        if (c == QLatin1Char(',') && depth == 0)
            finish();
        else
            current += c;
    }
    // The last entry has no trailing comma, so it is flushed once more after the loop.
    finish();
    std::string lines;
    for (const auto &[name, definition] : columns)
        lines += (name + QStringLiteral(": ") + definition + QLatin1Char('\n')).toStdString();
    return lines;
}

// Gives each explicit index's CREATE statement, whitespace-collapsed and uppercased, one line each
// in lowercase index-name order. The "sql IS NOT NULL" filter leaves out the indexes SQLite makes
// itself for PRIMARY KEY and UNIQUE, which have no SQL text.
std::string Indexes(db::Database &database, const QString &table)
{
    std::map<QString, QString> indexes;
    for (db::Recordset rs = database.Query(
             QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'index' "
                            "AND tbl_name = ? COLLATE NOCASE AND sql IS NOT NULL"),
             {table});
         !rs.Eof(); rs.MoveNext())
        indexes[rs.Field(0).toString().toLower()] = rs.Field(1).toString().simplified().toUpper();
    std::string lines;
    for (const auto &[name, sql] : indexes)
        lines += (sql + QLatin1Char('\n')).toStdString();
    return lines;
}

// Gives the lowercased, sorted names of the tables database.Tables reports, without SQLite's own
// sqlite_ tables, so two databases compare equal whatever the name case or listing order.
QStringList UserTables(db::Database &database)
{
    QStringList tables;
    for (const QString &table : database.Tables())
        if (!table.startsWith(QLatin1String("sqlite_")))
            tables << table.toLower();
    tables.sort();
    return tables;
}

// The rows of a table as sorted lines, the columns in name order, so that two databases whose
// columns stand in different places compare equal.
QString Rows(db::Database &database, const QString &table)
{
    QStringList columns = database.Columns(table);
    // A case-insensitive sort, so the column order depends neither on where a column sits in the
    // table nor on the case of its name.
    std::sort(columns.begin(), columns.end(), [](const QString &a, const QString &b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    QStringList quoted;
    for (const QString &column : columns)
        quoted << QLatin1Char('"') + column + QLatin1Char('"');
    QStringList lines;
    for (db::Recordset rs = database.Query(
             QStringLiteral("SELECT %1 FROM \"%2\"").arg(quoted.join(QLatin1Char(',')), table));
         !rs.Eof(); rs.MoveNext()) {
        QStringList values;
        for (int i = 0; i < rs.FieldCount(); ++i)
            values << (rs.Field(i).isNull() ? QStringLiteral("<null>") : rs.Field(i).toString());
        lines << values.join(QLatin1Char('|'));
    }
    // Rows are sorted as text, so the order in which the query returns them does not affect the
    // comparison.
    lines.sort();
    return lines.join(QLatin1Char('\n'));
}

// Each user table's name followed by its sorted rows. Used as a before/after snapshot to show that
// a run changed no data.
QString AllRows(db::Database &database)
{
    QString dump;
    for (const QString &table : UserTables(database))
        dump += table + QLatin1Char('\n') + Rows(database, table) + QLatin1Char('\n');
    return dump;
}

// The step names from index from to the end. With from = 0 it is the whole chain in order, which
// is how stepsRun is expected to list them.
QStringList Names(const std::vector<schema::UpgradeStep> &steps, std::size_t from = 0)
{
    QStringList names;
    for (std::size_t i = from; i < steps.size(); ++i)
        names << steps[i].name;
    return names;
}

// Gives the position of the named step in schema::UpgradeSteps(). If the name is absent it records
// a non-fatal test failure and returns 0, so the caller carries on with the first step.
std::size_t IndexOf(const QString &stepName)
{
    const auto &steps = schema::UpgradeSteps();
    for (std::size_t i = 0; i < steps.size(); ++i)
        if (steps[i].name == stepName)
            return i;
    ADD_FAILURE() << "no step " << stepName.toStdString();
    return 0;
}

// A database at the first marker beside a data folder made by the real creation routine, whose
// side files the steps read and write.
class UpgradeChain : public ::testing::Test {
protected:
    // Every test starts from Fresh; tests that loop over cases call it again for each case,
    // because steps change both the database and the side files.
    void SetUp() override { Fresh(); }

    // A new data folder and a new database at the first marker.
    void Fresh()
    {
        // The old database handle is released first, before the reassignments below destroy the
        // old temporary directory that holds its file.
        base_ = db::Database();
        folder_ = std::make_unique<fixtures::DataFolder>();
        dir_ = std::make_unique<QTemporaryDir>();
        // A fatal assertion in this helper returns only from Fresh, not from the test that called
        // it.
        ASSERT_TRUE(dir_->isValid());
        db::Database::OpenOptions create;
        create.create = true;
        // The create option makes a new file in the new temporary directory; CreateBaseDatabase
        // then builds the starting layout from the fixture's data directory.
        base_ = db::Database::Open(QDir(dir_->path()).filePath(QStringLiteral("TarvinoPro.db")),
                                   create);
        schema::CreateBaseDatabase(base_, fixtures::DataDir());
        options_.programFolder = folder_->programFolder();
        options_.databaseFolder = folder_->databaseFolder();
        // This version is the one the version-mismatch texts show as "(v.1.00)".
        options_.programVersion = QStringLiteral("1.00");
    }

    QString ReportsPath() const
    {
        return QDir(folder_->databaseFolder()).filePath(QStringLiteral("RPTs.db"));
    }
    // Opens the reports file anew on each call, so it sees what the steps committed there; the row
    // count comes back as text.
    QString ReportCount()
    {
        db::Database reports = db::Database::Open(ReportsPath());
        return Text(reports, QStringLiteral("SELECT count(*) FROM RS"));
    }

    // The data folder whose side files the steps read and write; options_ points into it.
    std::unique_ptr<fixtures::DataFolder> folder_;
    // Holds the base database file; it is replaced on each Fresh.
    std::unique_ptr<QTemporaryDir> dir_;
    // The database under upgrade, created at the first marker.
    db::Database base_;
    schema::UpgradeOptions options_;
};

TEST_F(UpgradeChain, BaseAndChainGiveTheCatalogue)
{
    // The oracle: the catalogue and its code rows, loaded directly.
    db::Database catalogue = db::Database::Open(
        QDir(dir_->path()).filePath(QStringLiteral("catalogue.db")), {.create = true});
    // Code rows come from the tempDB.db in the program folder, the same file the fixture supplies
    // to the steps.
    schema::LoadCatalogue(catalogue, fixtures::DataDir());
    schema::LoadCodeRows(catalogue, fixtures::DataDir(),
                         QDir(folder_->programFolder()).filePath(QStringLiteral("tempDB.db")));

    // A full run from the first marker must end Current at kCurrentMarker, with every step run in
    // chain order and no notices.
    const schema::UpgradeResult result = schema::UpgradeDatabase(base_, options_);
    ASSERT_EQ(result.status, UpgradeStatus::Current) << result.message.text.toStdString();
    EXPECT_EQ(result.marker, schema::kCurrentMarker);
    EXPECT_EQ(result.stepsRun, Names(schema::UpgradeSteps()));
    EXPECT_TRUE(result.notices.empty());

    // Fatal, because the per-table loop below assumes both databases have the same set of tables.
    ASSERT_EQ(UserTables(base_), UserTables(catalogue));
    for (const QString &table : UserTables(catalogue)) {
        SCOPED_TRACE(table.toStdString());
        // Definitions are compared by column name, so a column added at the end by ALTER TABLE
        // still matches one declared in the middle of the catalogue.
        EXPECT_EQ(ColumnDefinitions(base_, table), ColumnDefinitions(catalogue, table));
        EXPECT_EQ(Indexes(base_, table), Indexes(catalogue, table));
        // The supervisor is made with the folder, not by the upgrade.
        if (table != QLatin1String("users")) {
            EXPECT_EQ(Rows(base_, table).toStdString(), Rows(catalogue, table).toStdString());
        }
    }
}

TEST_F(UpgradeChain, SecondRunRunsNoStepAndChangesNothing)
{
    ASSERT_EQ(schema::UpgradeDatabase(base_, options_).status, UpgradeStatus::Current);
    const QString before = AllRows(base_);
    // Once at the current marker, a second run must run no step and leave every row as it was.
    const schema::UpgradeResult again = schema::UpgradeDatabase(base_, options_);
    EXPECT_EQ(again.status, UpgradeStatus::Current);
    EXPECT_TRUE(again.stepsRun.isEmpty());
    EXPECT_EQ(AllRows(base_), before);
}

// A fault after a step's work: the step leaves no trace, also in a side database, and the box
// carries the chain's texts.
TEST_F(UpgradeChain, FailedStepLeavesNoTraceAndTheNextRunCompletes)
{
    const struct {
        const char *step;
        db::Error::Kind kind;
        const char *trace; // a query that gives 0 when the step left no trace
        // Each text must be a suffix of the failure message; the third case checks only the
        // error-code line.
        QStringList texts;
    } cases[] = {
        {"UpgradeStep_ad_ae",
         db::Error::Kind::General,
         "SELECT (SELECT count(*) FROM PayTerms WHERE Id = 35) + "
         "(SELECT count(*) FROM pragma_table_info('TeachersPay') WHERE name = 'PayForYear')",
         {QStringLiteral("Προσοχή!\n\nΣημειώθηκε σφάλμα στα αρχεία του συστήματος!\n\n"
                         "Σημειώστε τον κωδικό λάθους και επικοινωνήστε με τον Korvane!\n\n"
                         "Όνομα Αρχείου: New Application\n\nΚωδικός Λάθους: 1 - injected")}},
        {"UpgradeStep_bb_bc",
         db::Error::Kind::DuplicateColumn,
         "SELECT count(*) FROM sqlite_master WHERE name IN ('Nationality', 'OaedProgram')",
         {QStringLiteral("Προσοχή!\n\nΥπάρχει ασυμφωνία Έκδοσης μεταξύ της Βάσης Δεδομένων "
                         "(v.1.00.0) και της Εφαρμογής (v.1.00)\n\nΠαρακαλώ εγκαταστήστε μία "
                         "αναβάθμιση του TarvinoPro με έκδοση 1.00.0 και πάνω!\n\n"
                         "Κωδικός Λάθους: 1 - injected")}},
        {"UpgradeStep_0026_0027",
         db::Error::Kind::General,
         "SELECT (SELECT count(*) FROM pragma_table_info('WorkTypes') "
         "WHERE name = 'WorkTypeType') + (SELECT count(*) FROM WorkTypes)",
         {QStringLiteral("Κωδικός Λάθους: 1 - injected")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.step);
        Fresh();
        {
            // Seeds the reports file with one row: a count of 1 after the failure shows the step's
            // change there was undone, and 0 after the next run shows the later steps removed it.
            // The block closes the handle before the upgrade.
            db::Database reports = db::Database::Open(ReportsPath());
            reports.Execute(QStringLiteral("DELETE FROM RS"));
            reports.Execute(QStringLiteral("INSERT INTO RS (id, RptKey) VALUES (1, 'rTR200')"));
        }
        // A copy of the chain; only this copy's failing entry is replaced, and the next run below
        // uses the real chain.
        std::vector<schema::UpgradeStep> steps = schema::UpgradeSteps();
        const std::size_t failing = IndexOf(QString::fromUtf8(c.step));
        const auto work = steps[failing].run;
        const db::Error::Kind kind = c.kind;
        // The wrapper does all the step's real work and then throws, so the rollback has actual
        // changes to undo. work and kind are captured by value and outlive this iteration's
        // locals.
        steps[failing].run = [work, kind](schema::StepContext &ctx) {
            work(ctx);
            throw db::Error(kind, 1, QStringLiteral("injected"));
        };

        const schema::UpgradeResult failed = schema::UpgradeDatabase(base_, options_, steps);
        EXPECT_EQ(failed.status, UpgradeStatus::StepFailed);
        EXPECT_EQ(failed.failedStep, QString::fromUtf8(c.step));
        // The marker stays at the failing step's fromMarker, and stepsRun lists only the steps
        // before it; a failure at index 5 lists steps 0 to 4.
        EXPECT_EQ(failed.marker, steps[failing].fromMarker);
        EXPECT_EQ(schema::ReadMarker(base_), steps[failing].fromMarker);
        EXPECT_EQ(failed.stepsRun, Names(steps).mid(0, int(failing)));
        EXPECT_EQ(failed.message.title, QStringLiteral("Έλεγχος Έκδοσης"));
        for (const QString &text : c.texts)
            EXPECT_TRUE(failed.message.text.endsWith(text)) << failed.message.text.toStdString();
        // The trace query counts what the step would have added, so it must come back as 0.
        EXPECT_EQ(Text(base_, QString::fromUtf8(c.trace)), QStringLiteral("0"));
        EXPECT_EQ(ReportCount(), QStringLiteral("1"));

        // Resumes at the failing step: stepsRun runs from that index to the end.
        const schema::UpgradeResult next = schema::UpgradeDatabase(base_, options_);
        EXPECT_EQ(next.status, UpgradeStatus::Current);
        EXPECT_EQ(next.stepsRun, Names(steps, failing));
        EXPECT_EQ(ReportCount(), QStringLiteral("0"));
    }
}

TEST_F(UpgradeChain, DatabasesStoppedAtEarlierMarkersReachTheCurrentOne)
{
    const struct {
        const char *stopAt;
        const char *rewriteTo; // an older spelling of the same state, or nothing
    } cases[] = {
        {"B", nullptr},   {"N", nullptr},     {"^9", nullptr},   {"^9+", nullptr},
        {"ak", nullptr},  {"am", nullptr},    {"bw", nullptr},   {"0009", nullptr},
        {"0009", "0010"}, {"0022+", nullptr}, {"0034", nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stopAt);
        Fresh();
        const QString stopAt = QString::fromUtf8(c.stopAt);
        // Runs steps until the database reaches stopAt and reports Stopped, giving a database as
        // an earlier release would have left it.
        const schema::UpgradeResult stopped = schema::RunStepsUntil(base_, stopAt, options_);
        ASSERT_EQ(stopped.status, UpgradeStatus::Stopped);
        EXPECT_EQ(schema::ReadMarker(base_), stopAt);
        // Replaces the marker text in System.CheckVersion; the upgrade must still resume from
        // there and finish the chain.
        if (c.rewriteTo)
            base_.Execute(QStringLiteral("UPDATE System SET CheckVersion = ?"), {c.rewriteTo});

        const schema::UpgradeResult finished = schema::UpgradeDatabase(base_, options_);
        ASSERT_EQ(finished.status, UpgradeStatus::Current) << finished.message.text.toStdString();
        // Together the two runs must list every step exactly once, in chain order.
        EXPECT_EQ(stopped.stepsRun + finished.stepsRun, Names(schema::UpgradeSteps()));
    }
}

TEST_F(UpgradeChain, UnknownMarkerRefusesTheLogin)
{
    // The marker a later release would leave: one past the chain's last.
    const QString later =
        QStringLiteral("%1").arg(schema::kCurrentMarker.toInt() + 1, 4, 10, QLatin1Char('0'));
    // Guards against a padding that would yield a marker of another width, which would not test
    // the intended case.
    ASSERT_EQ(later.size(), schema::kCurrentMarker.size());
    // Each of these markers must be refused with UnknownMarker, and the data must be left
    // untouched.
    for (const QString &marker : {QStringLiteral(""), QStringLiteral("al_"), later,
                                  QStringLiteral("b"), QStringLiteral("ΑΑ")}) {
        SCOPED_TRACE(marker.toStdString());
        base_.Execute(QStringLiteral("UPDATE System SET CheckVersion = ?"), {marker});
        const QString before = AllRows(base_);
        const schema::UpgradeResult result = schema::UpgradeDatabase(base_, options_);
        EXPECT_EQ(result.status, UpgradeStatus::UnknownMarker);
        EXPECT_EQ(result.marker, marker);
        EXPECT_EQ(result.message.title, QStringLiteral("Έλεγχος Έκδοσης"));
        EXPECT_TRUE(result.message.text.startsWith(
            QStringLiteral("Προσοχή!\n\nΥπάρχει ασυμφωνία Έκδοσης μεταξύ της Βάσης Δεδομένων "
                           "(v.1.00.0) και της Εφαρμογής (v.1.00)")));
        EXPECT_EQ(AllRows(base_), before);
    }
    // A NULL marker is refused the same way.
    base_.Execute(QStringLiteral("UPDATE System SET CheckVersion = NULL"));
    EXPECT_EQ(schema::UpgradeDatabase(base_, options_).status, UpgradeStatus::UnknownMarker);

    // With no System row at all the result is StepFailed, not UnknownMarker, and the message
    // carries the general file-error text.
    base_.Execute(QStringLiteral("DELETE FROM System"));
    const schema::UpgradeResult noRow = schema::UpgradeDatabase(base_, options_);
    EXPECT_EQ(noRow.status, UpgradeStatus::StepFailed);
    EXPECT_TRUE(noRow.message.text.contains(QStringLiteral("Όνομα Αρχείου: New Application")));
}

// Rows that a layout-4 database brings along keep their values and get the steps' links and
// defaults.
TEST_F(UpgradeChain, ExistingRowsAreCarriedThrough)
{
    // Seeds rows as a layout-4 database would hold them, including a pay-in rule for item 99,
    // which has no matching item, and a pay-out rule for item 6 with no terms.
    base_.ExecuteScript(QStringLiteral(R"(
        INSERT INTO Companies (Id, CompanyCode, Company) VALUES (1, 1, 'Σχολή');
        INSERT INTO Schools (Id, SchoolCode, SchoolDescription) VALUES (1, '01', 'Κεντρικό');
        INSERT INTO Relations (Id, Relation) VALUES (1, 'Καθηγητές');
        INSERT INTO RelationsPayIn (ID, Relations_ID, SystemPayIn_ID, Expired) VALUES
            (1, 1, 1, 0), (2, 1, 2, 0), (3, 1, 99, 0);
        INSERT INTO RelationsPayInTerms (RelationsPayIn_ID, PayTerm_Id)
            VALUES (1, 1), (2, 1), (3, 1);
        INSERT INTO RelationsPayOut (ID, Relations_ID, SystemPayOut_ID, Expired) VALUES
            (1, 1, 1, 0), (2, 1, 6, 0);
        INSERT INTO RelationsPayOutTerms (RelationsPayOut_ID, PayTerm_Id) VALUES (1, 1);
        INSERT INTO TeachersMaster (Id, SurName, TeachersCategory) VALUES (1, 'Παπά', 'Α');
        INSERT INTO TeachersRelations (Id, MasterId, CompanyId, RelationId, RelationType,
            TWorkingHours, TCoverPackCode, RestHours, MasterSupportPrc) VALUES
            (1, 1, 1, 1, 0, '08:00-14:00', '101', '10:00', 10),
            (2, 1, 1, 1, 2, ' ', ' ', ' ', 0);
        INSERT INTO TeachersPay (PayId, PayTeacherRelationId, "PayHοurs", "PayObligationΙΚΑDays",
            PayTotalBaseAmnt, PayOutAmnt, PayCleanAmnt) VALUES
            (1, 1, 12.5, 25, 1000.10, 200.05, 800.03), (2, 2, 3, 4, 100, 0, 0);
        INSERT INTO WorkTypes (Id, WorkTypeCode, WorkTypeDescription) VALUES (1, 'ΕΡΓΑΣΙΑ', 'Δική');
    )"));
    ASSERT_EQ(schema::UpgradeDatabase(base_, options_).status, UpgradeStatus::Current);

    // Each query is read as text through Text and must equal expected exactly; a failure prints
    // the query.
    const struct {
        const char *query;
        const char *expected;
    } cases[] = {
        {"SELECT Companies_ID FROM Schools", "1"},
        {"SELECT PayHours || '/' || PayObligationIKADays FROM TeachersPay WHERE PayId = 1",
         "12.5/25.0"},
        {"SELECT TWorkingHours || '/' || TCoverPackCode || '/' || RestHours FROM "
         "TeachersRelations WHERE Id = 1",
         "08:00-14:00/101/10:00"},
        {"SELECT TeachersCategory || '/' || IdCardType FROM TeachersMaster",
         "Α/ΔAT - ΔΕΛΤΙΟ ΑΣΤΥΝΟΜΙΚΗΣ ΤΑΥΤΟΤΗΤΑΣ"},
        {"SELECT group_concat(HaveExtraPRC || SupportOAEDCategory || HaveFMYDiscount, ',') FROM "
         "(SELECT * FROM TeachersRelations ORDER BY Id)",
         "-11-1,00-1"},
        {"SELECT EmploymentDate || '|' || CommentsForOAED || '|' || CharacterizationForOAED "
         "FROM TeachersRelations WHERE Id = 1",
         "||1"},
        // the S01 rule: terms 1, 22, 31 to 35, 38, 40, 41; the other item's rule: no 31 to 34
        {"SELECT group_concat(PayTerm_Id) FROM (SELECT PayTerm_Id FROM RelationsPayInTerms "
         "WHERE RelationsPayIn_ID = 1 ORDER BY rowid)",
         "1,22,31,32,33,34,35,38,40,41"},
        {"SELECT group_concat(PayTerm_Id) FROM (SELECT PayTerm_Id FROM RelationsPayInTerms "
         "WHERE RelationsPayIn_ID = 2 ORDER BY rowid)",
         "1,22,35,38,40,41"},
        // a rule whose item does not exist gets only the term 22 of every earnings rule
        {"SELECT group_concat(PayTerm_Id) FROM (SELECT PayTerm_Id FROM RelationsPayInTerms "
         "WHERE RelationsPayIn_ID = 3 ORDER BY rowid)",
         "1,22"},
        {"SELECT group_concat(PayTerm_Id) FROM (SELECT PayTerm_Id FROM RelationsPayOutTerms "
         "WHERE RelationsPayOut_ID = 1 ORDER BY rowid)",
         "1,33,34,35,38,40,41"},
        {"SELECT count(*) FROM RelationsPayOutTerms WHERE RelationsPayOut_ID = 2", "0"},
        {"SELECT PayCleanAmnt || '/' || PayMinusCleanAmnt FROM TeachersPay WHERE PayId = 1",
         "800.03/0.02"},
        {"SELECT PayCleanAmnt || '/' || PayMinusCleanAmnt FROM TeachersPay WHERE PayId = 2",
         "100.0/0.0"},
        {"SELECT group_concat(WorkTypeCode || ':' || WorkTypeDescription || ':' || WorkTypeType) "
         "FROM (SELECT * FROM WorkTypes ORDER BY Id)",
         "ΕΡΓΑΣΙΑ:Δική:ΕΡΓ,ΤΗΛΕΡΓΑΣΙΑ:ΤΗΛΕΡΓΑΣΙΑ:ΤΗΛ,ΜΗ ΕΡΓΑΣΙΑ:ΜΗ ΕΡΓΑΣΙΑ:ΜΕ,"
         "ΑΝΑΠ./ΡΕΠ.:ΑΝΑΠΑΥΣΗ / ΡΕΠΟ:ΑΝ"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Text(base_, QString::fromUtf8(c.query)), QString::fromUtf8(c.expected))
            << c.query;
}

// The report definitions that steps take from the master file: copied when missing, refreshed in
// place, and one dropped.
TEST_F(UpgradeChain, ReportDefinitionsFollowTheMasterFile)
{
    // Whether the reports file already has its own rTFMYA514 definition, and whether it has its
    // own rTB517.
    const struct {
        bool reportsHaveFmyDefinition;
        bool reportsHaveLeaveBook;
    } cases[] = {{true, false}, {false, false}, {false, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.reportsHaveFmyDefinition);
        SCOPED_TRACE(c.reportsHaveLeaveBook);
        Fresh();
        {
            // Replaces the master file's rows with three definitions that the steps copy or
            // refresh from.
            db::Database master = db::Database::Open(
                QDir(options_.programFolder).filePath(QStringLiteral("RPTsReports.db")));
            master.ExecuteScript(QStringLiteral(
                "DELETE FROM RS;"
                "INSERT INTO RS (id, RptKey, Title, Status, Def, OwnerId, ModDate, Type) VALUES "
                "(7, 'rTB517', 'Βιβλίο', 1, 'def517', 2, '2019-01-01', 3),"
                "(8, 'rT518518', 'Επιχορηγούμενοι', 1, 'def518', 2, '2019-01-01', 3),"
                "(9, 'rTFMYA514', 'Νέος Τίτλος', 1, 'new514', 4, '2019-01-01', 5);"));
            db::Database reports = db::Database::Open(ReportsPath());
            reports.Execute(QStringLiteral("DELETE FROM RS"));
            // rTR200 is always present before the upgrade and absent from the expected result, so
            // the chain must drop it.
            reports.Execute(
                QStringLiteral("INSERT INTO RS (id, RptKey, Def) VALUES (1, 'rTR200', 'x')"));
            if (c.reportsHaveFmyDefinition)
                reports.Execute(QStringLiteral(
                    "INSERT INTO RS (id, RptKey, Title, Status, Def, OwnerId, ModDate, Type) "
                    "VALUES (3, 'rTFMYA514', 'Παλαιός', 6, 'old514', 1, '2010-01-01', 1)"));
            if (c.reportsHaveLeaveBook)
                reports.Execute(QStringLiteral(
                    "INSERT INTO RS (id, RptKey, Def) VALUES (7, 'rTB517', 'own517')"));
        }
        ASSERT_EQ(schema::UpgradeDatabase(base_, options_).status, UpgradeStatus::Current);

        db::Database reports = db::Database::Open(ReportsPath());
        // Master definitions missing from the reports file are copied in, and rTFMYA514 is
        // refreshed from the master. An rTB517 the reports file already holds keeps its own Def.
        EXPECT_EQ(Text(reports, QStringLiteral("SELECT group_concat(RptKey || ':' || Def) FROM "
                                               "(SELECT * FROM RS ORDER BY RptKey)")),
                  QStringLiteral("rT518518:def518,rTB517:%1,rTFMYA514:new514")
                      .arg(c.reportsHaveLeaveBook ? "own517" : "def517"));
        // A refreshed definition keeps its own id and status and takes the master's texts.
        EXPECT_EQ(Text(reports, QStringLiteral("SELECT id || '/' || Status || '/' || Title || "
                                               "'/' || OwnerId || '/' || Type || '/' || "
                                               "(ModDate > '2019-01-01') FROM RS "
                                               "WHERE RptKey = 'rTFMYA514'")),
                  c.reportsHaveFmyDefinition ? QStringLiteral("3/6/Νέος Τίτλος/4/5/1")
                                             : QStringLiteral("9/1/Νέος Τίτλος/4/5/1"));
    }
}

// The insurance codes are reloaded from tempDB.db at two places: the first fails its step, the
// last reports and goes on; either way the six tables stay whole.
TEST_F(UpgradeChain, FailedInsuranceCodeReloadLeavesTheTablesWhole)
{
    // Where to stop before the reload, the status the damaged reload must give, and the marker it
    // must leave.
    const struct {
        const char *stopAt;
        UpgradeStatus status;
        QString marker;
    } cases[] = {
        {"0022+", UpgradeStatus::StepFailed, QStringLiteral("0022+")},
        {"0034", UpgradeStatus::Current, schema::kCurrentMarker},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stopAt);
        Fresh();
        // Stops just before the reload under test, so the next run performs it against the damaged
        // source.
        ASSERT_EQ(schema::RunStepsUntil(base_, QString::fromUtf8(c.stopAt), options_).status,
                  UpgradeStatus::Stopped);
        QString tables;
        for (const char *table :
             {"Osyk_Kad", "Osyk_Eid", "Osyk_Kpk", "Osyk_All", "Osyk_Spc", "Osyk_Spcdesc"})
            tables += Rows(base_, QString::fromUtf8(table));
        // Osyk_Kpk must hold rows, so the emptied Dn_kpk below would visibly change it if the
        // replacement were kept.
        ASSERT_FALSE(Rows(base_, QStringLiteral("Osyk_Kpk")).isEmpty());

        // A source that lacks its last list fails after the other five have been replaced.
        QTemporaryDir broken;
        // Copies the real source, then damages the copy: Dn_kpk is emptied and Dn_Spc_desc is
        // dropped.
        QFile::copy(QDir(options_.programFolder).filePath(QStringLiteral("tempDB.db")),
                    QDir(broken.path()).filePath(QStringLiteral("tempDB.db")));
        {
            db::Database source =
                db::Database::Open(QDir(broken.path()).filePath(QStringLiteral("tempDB.db")));
            source.Execute(QStringLiteral("DELETE FROM Dn_kpk"));
            source.Execute(QStringLiteral("DROP TABLE Dn_Spc_desc"));
        }
        // A copy of the options with programFolder pointing at the damaged copy; options_ itself
        // is left unchanged.
        schema::UpgradeOptions options = options_;
        options.programFolder = broken.path();

        const schema::UpgradeResult result = schema::UpgradeDatabase(base_, options);
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(schema::ReadMarker(base_), c.marker);
        QString after;
        for (const char *table :
             {"Osyk_Kad", "Osyk_Eid", "Osyk_Kpk", "Osyk_All", "Osyk_Spc", "Osyk_Spcdesc"})
            after += Rows(base_, QString::fromUtf8(table));
        // In both cases the six tables end exactly as before the run: replaced contents must not
        // remain.
        EXPECT_EQ(after, tables);
        // The last reload goes on to Current and reports a single notice naming
        // UpdateOSYKFromTempDB.
        if (c.status == UpgradeStatus::Current) {
            ASSERT_EQ(result.notices.size(), 1u);
            EXPECT_EQ(result.notices[0].title, QStringLiteral("Σφάλμα Εφαρμογής"));
            EXPECT_TRUE(result.notices[0].text.contains(
                QStringLiteral("\nΘέση: UpdateOSYKFromTempDB\nΠαρακαλώ σημειώστε τα παραπάνω")));
        }
    }
}

} // namespace
