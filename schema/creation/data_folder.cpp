/*
 * Creates a new data folder along with the program folder's shared side files. Every database file
 * is made by BuildFile, which fills a temporary database beside the target, sets its permissions
 * and then renames it into place. If the fill throws, only the temporary file exists, and
 * QTemporaryFile removes it. CreateDataFolder calls CreateProgramFiles first, because the report
 * definitions copy rows from the master definitions that it builds; it then makes the report
 * definitions and, last, the main database.
 */
#include "schema/creation/data_folder.h"

#include "platform/db/database.h"
#include "schema/tables/catalogue.h"
#include "schema/tables/security_code.h"
#include "schema/upgrade/base_database.h"
#include "schema/upgrade/upgrade.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

namespace schema {
namespace {

const QString kSupervisorName = QStringLiteral("Supervisor");

// The shared database files are for the users of the installation only.
constexpr QFile::Permissions kDatabasePermissions =
    QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup;
// The shipped side files are read by every account of the machine: whoever sets up first builds
// them, and the next account's set-up reads them.
constexpr QFile::Permissions kShippedPermissions =
    QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
// Folders also get the execute bits, which other accounts need to enter them and reach the files
// inside.
constexpr QFile::Permissions kShippedFolderPermissions =
    kShippedPermissions | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;

// A blank or whitespace-only path is refused before mkpath runs; mkpath also creates any missing
// parent folders.
void MakeFolder(const QString &folder)
{
    if (folder.trimmed().isEmpty() || !QDir().mkpath(folder))
        throw CreationError(
            QStringLiteral("Δεν ήταν δυνατή η δημιουργία του φακέλου '%1'.").arg(folder));
}

CreationError CannotWrite(const QString &folder)
{
    return CreationError(QStringLiteral("Δεν ήταν δυνατή η εγγραφή στον φάκελο '%1'.").arg(folder));
}

// Builds a database file through a temporary file in the same folder and moves it into place only
// when it is whole and has its `permissions`, so that a failure leaves no half-made file under the
// final name. `fill` gets the open database. Returns false when the final name was taken meanwhile.
template <typename Fill>
bool BuildFile(const QString &finalPath, QFile::Permissions permissions, Fill fill)
{
    const QFileInfo target(finalPath);
    // The scratch name starts with a dot and sits in the target's folder, so the final rename
    // stays within one folder.
    QTemporaryFile scratch(target.absolutePath() + QStringLiteral("/.") + target.fileName() +
                           QStringLiteral(".XXXXXX"));
    if (!scratch.open())
        throw CannotWrite(target.absolutePath());
    // Only the unique name is needed here; the handle is closed so that the database can open the
    // file itself.
    scratch.close();
    {
        // The inner scope closes the database before the permission change and the rename touch
        // the file. If fill throws, scratch is destroyed while auto-removal is on and deletes the
        // half-made file.
        db::Database database = db::Database::Open(scratch.fileName(), {.create = true});
        fill(database);
        database.Close();
    }
    if (!QFile::setPermissions(scratch.fileName(), permissions))
        throw CannotWrite(target.absolutePath());
    // QFile::rename refuses a target that already exists. A file that appeared under finalPath
    // after the caller's check is therefore kept, false is returned, and scratch removes the
    // temporary file.
    if (!QFile::rename(scratch.fileName(), finalPath))
        return false;
    // From here on the file lives under finalPath; auto-removal is turned off so that scratch does
    // not try to delete it.
    scratch.setAutoRemove(false);
    return true;
}

void BuildFromScript(const QString &path, const QString &script)
{
    // A false return, meaning another set-up placed the file first, is ignored, and that file is
    // kept.
    BuildFile(path, kShippedPermissions,
              [&](db::Database &database) { database.ExecuteScript(script); });
}

QString AlreadyExistsText(const QString &path)
{
    return QStringLiteral("Υπάρχει ήδη βάση δεδομένων '%1'. Η δημιουργία νέας βάσης ακυρώθηκε.")
        .arg(QDir::toNativeSeparators(path));
}

} // namespace

void CreateProgramFiles(const QString &dataDir, const QString &programFolder)
{
    if (!QFileInfo::exists(programFolder)) {
        MakeFolder(programFolder);
        // Only a folder created here gets these permissions; an existing folder keeps its own.
        QFile::setPermissions(programFolder, kShippedFolderPermissions);
    }
    const QDir folder(programFolder);
    const struct {
        QString file;
        QString source;
    } sideFiles[] = {
        {files::kTempDb, sources::kTempDb},
        {files::kMasterReportCatalogue, sources::kReportCatalogue},
        {files::kMasterReportDefinitions, sources::kReportDefinitions},
    };
    for (const auto &side : sideFiles) {
        const QString path = folder.filePath(side.file);
        // Existing side files are kept whatever their content; only the missing ones are built.
        if (!QFile::exists(path))
            BuildFromScript(path, ReadSqlSource(dataDir, side.source));
    }
}

void CreateDataFolder(const DataFolderSetup &setup, const QString &supervisorCode)
{
    const QString mainPath = QDir(setup.databaseFolder).filePath(files::kMainDatabase);
    // Both refusals come before any folder or file is made, so a refused call changes nothing on
    // disk.
    if (QFileInfo::exists(mainPath))
        throw CreationError(AlreadyExistsText(mainPath));
    if (supervisorCode.trimmed().isEmpty())
        throw CreationError(
            QStringLiteral("Ο κωδικός του Supervisor Χρήστη δεν μπορεί να είναι κενός."));

    MakeFolder(setup.databaseFolder);
    // The master definitions attached below are built here if they are missing.
    CreateProgramFiles(setup.dataDir, setup.programFolder);
    const QDir programFolder(setup.programFolder);

    // The report definitions start as a copy of the master definitions.
    const QString reportsPath = QDir(setup.databaseFolder).filePath(files::kReportDefinitions);
    // This file is built only when it is missing and before the main database. A later failure of
    // the main database leaves it in place, and a rerun reuses it.
    if (!QFile::exists(reportsPath)) {
        const QString script = ReadSqlSource(setup.dataDir, sources::kReportDefinitions);
        BuildFile(reportsPath, kDatabasePermissions, [&](db::Database &database) {
            database.ExecuteScript(script);
            // The master copy is attached only for the INSERT and is detached before BuildFile
            // closes and moves the file.
            database.Attach(programFolder.filePath(files::kMasterReportDefinitions),
                            QStringLiteral("master"));
            database.Execute(QStringLiteral(
                "INSERT INTO RS (id, RptKey, Title, Status, Def, OwnerId, ModDate, Type) "
                "SELECT id, RptKey, Title, Status, Def, OwnerId, ModDate, Type FROM master.RS"));
            database.Detach(QStringLiteral("master"));
        });
    }

    const bool placed = BuildFile(mainPath, kDatabasePermissions, [&](db::Database &database) {
        // The base schema and the whole upgrade run inside the fill, so any throw, including the
        // one for a non-Current status below, discards the temporary file.
        CreateBaseDatabase(database, setup.dataDir);
        UpgradeOptions options;
        options.programFolder = setup.programFolder;
        options.databaseFolder = setup.databaseFolder;
        const UpgradeResult result = UpgradeDatabase(database, options);
        if (result.status != UpgradeStatus::Current)
            throw CreationError(result.message.text);
        // The supervisor always gets Id 1, and only the hash of the code is stored.
        database.Execute(
            QStringLiteral("INSERT INTO Users (Id, Code, Description, NewRowForKorvane) "
                           "VALUES (1, ?, ?, 0)"),
            {HashSecurityCode(supervisorCode), kSupervisorName});
    });
    // Another creator placed the main database after the check at the top; the file built here is
    // dropped and the same refusal is raised.
    if (!placed)
        throw CreationError(AlreadyExistsText(mainPath));
}

} // namespace schema
