#include "schema/reports/system_reports.h"

#include "schema/tables/files.h"

#include <QDir>
#include <QFileInfo>

namespace schema {

namespace {

const QString kDefinitionsAlias = QStringLiteral("rpts");

// Only the master's system rows: a user row of the master would come back once more with
// every run, since only system rows are deleted first.
const QString kMasterScripts = QStringLiteral(
    "SELECT ScriptType, ScriptObject, ScriptMenu, ScriptNo, ScriptOrderNo, ScriptSystem, "
    "ScriptTitle, ScriptStatistic, ScriptFrm FROM Scripts WHERE ScriptSystem <> 0 ORDER BY Id");
const QString kInsertScript = QStringLiteral(
    "INSERT INTO main.Scripts (ScriptType, ScriptObject, ScriptMenu, ScriptNo, ScriptOrderNo, "
    "ScriptSystem, ScriptTitle, ScriptStatistic, ScriptFrm) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");

const QString kMasterDefinitions = QStringLiteral(
    "SELECT id, RptKey, Title, Status, Def, OwnerId, ModDate, Type FROM RS ORDER BY rowid");
const QString kInsertDefinition =
    QStringLiteral("INSERT INTO rpts.RS (id, RptKey, Title, Status, Def, OwnerId, ModDate, Type) "
                   "VALUES (?, ?, ?, ?, ?, ?, ?, ?)");

QString ExistingFile(const QString &folder, const QString &name)
{
    const QString path = QDir(folder).filePath(name);
    if (!QFileInfo(path).isFile())
        throw MissingReportFile(path);
    return path;
}

// The master's rows, read through a read-only connection of its own: a master is never
// written, and a missing one is never created empty.
db::Recordset MasterRows(const QString &path, const QString &sql)
{
    db::Database::OpenOptions readOnly;
    readOnly.readOnly = true;
    db::Database master = db::Database::Open(path, readOnly);
    return master.Query(sql);
}

// RPTs.db stays attached for the run only.
class AttachedDefinitions {
public:
    AttachedDefinitions(db::Database &database, const QString &path) : database_(database)
    {
        database_.Attach(path, kDefinitionsAlias);
    }
    ~AttachedDefinitions()
    {
        try {
            database_.Detach(kDefinitionsAlias);
        } catch (const db::Error &) {
            // The connection closes it at the latest.
        }
    }
    AttachedDefinitions(const AttachedDefinitions &) = delete;
    AttachedDefinitions &operator=(const AttachedDefinitions &) = delete;

private:
    db::Database &database_;
};

db::Params RowValues(const db::Recordset &rows)
{
    db::Params values;
    values.reserve(rows.FieldCount());
    for (int i = 0; i < rows.FieldCount(); ++i)
        values.push_back(rows.Field(i));
    return values;
}

} // namespace

MissingReportFile::MissingReportFile(const QString &path)
    : AppError(kNumber,
               QStringLiteral("Δεν βρέθηκε το αρχείο '%1'.").arg(QDir::toNativeSeparators(path))),
      path_(path)
{
}

EmptyReportMaster::EmptyReportMaster(const QString &file, const QString &table)
    : AppError(kNumber, QStringLiteral("Το αρχείο %1 δεν έχει καμία εκτύπωση συστήματος "
                                       "(πίνακας %2). Δεν έγινε καμία αλλαγή στις εκτυπώσεις.")
                            .arg(file, table))
{
}

RecreationCounts RecreateSystemReports(db::Database &database, const QString &programFolder,
                                       const QString &databaseFolder,
                                       const RecreationProgress &progress)
{
    const QString cataloguePath = ExistingFile(programFolder, files::kMasterReportCatalogue);
    const QString masterDefinitionsPath =
        ExistingFile(programFolder, files::kMasterReportDefinitions);
    const QString definitionsPath = ExistingFile(databaseFolder, files::kReportDefinitions);

    db::Recordset scripts = MasterRows(cataloguePath, kMasterScripts);
    // Without system rows the report window would have nothing left to offer.
    if (scripts.IsEmpty())
        throw EmptyReportMaster(files::kMasterReportCatalogue, QStringLiteral("Scripts"));
    // The definitions are print set-ups over the shipped report scripts; the master ships none,
    // so an empty master brings every report back to its base set-up.
    db::Recordset definitions = MasterRows(masterDefinitionsPath, kMasterDefinitions);

    RecreationCounts counts;
    const int total = scripts.RecordCount() + definitions.RecordCount();
    int done = 0;
    const auto advance = [&] { return !progress || progress(++done, total); };

    AttachedDefinitions attached(database, definitionsPath);
    // The rollback journal commits the main file and RPTs.db together or neither.
    db::Transaction transaction(database);
    database.Execute(QStringLiteral("DELETE FROM main.Scripts WHERE ScriptSystem <> 0"));
    for (; !scripts.Eof(); scripts.MoveNext()) {
        database.Execute(kInsertScript, RowValues(scripts));
        ++counts.scripts;
        if (!advance())
            return {};
    }
    database.Execute(QStringLiteral("DELETE FROM rpts.RS"));
    for (; !definitions.Eof(); definitions.MoveNext()) {
        database.Execute(kInsertDefinition, RowValues(definitions));
        ++counts.definitions;
        if (!advance())
            return {};
    }
    transaction.Commit();
    counts.completed = true;
    return counts;
}

} // namespace schema
