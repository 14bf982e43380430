#include "maintenance-tool/restore.h"

#include "common/texts.h"
#include "maintenance-tool/database_care.h"
#include "maintenance-tool/restore_checks.h"
#include "maintenance/backup.h"
#include "maintenance/backup_texts.h"
#include "platform/archive/archive.h"
#include "platform/db/database.h"
#include "schema/tables/catalogue.h"
#include "schema/tables/files.h"
#include "schema/upgrade/upgrade.h"
#include "shell/context/install_folders.h"
#include "shell/startup/startup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <vector>

namespace tool {

namespace {

using Status = RestoreOutcome::Status;

// The modes the first run gives the database folder and the creation its databases.
constexpr QFile::Permissions kRestoredFolderPermissions =
    QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
constexpr QFile::Permissions kRestoredFilePermissions =
    QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup;

RestoreOutcome Outcome(Status status, const QString &detail = {})
{
    RestoreOutcome outcome;
    outcome.status = status;
    outcome.detail = detail;
    return outcome;
}

RestoreOutcome InFolder(Status status, const QString &folder, const QString &detail = {})
{
    RestoreOutcome outcome = Outcome(status, detail);
    outcome.folder = QDir::toNativeSeparators(folder);
    return outcome;
}

// A lock not had: another holder's is the payroll program in use; anything else is told with
// its reason.
RestoreOutcome LockNotHad(const files::FileLock &lock)
{
    if (lock.failure() == files::FileLock::Failure::HeldElsewhere)
        return Outcome(Status::InUse);
    RestoreOutcome outcome = InFolder(Status::LockFailed, lock.path());
    outcome.lockFailure = lock.failure();
    outcome.errorNumber = lock.error();
    return outcome;
}

// The archive itself does not read as one.
RestoreOutcome ArchiveDamaged(const QString &archivePath)
{
    return Outcome(Status::Damaged, QFileInfo(archivePath).fileName());
}

// Only database files of the folder come back, a few, each under a bare name, once; the main
// database among them.
QString RefusedEntry(const std::vector<archive::Entry> &entries, const QString &databaseName,
                     QStringList &names)
{
    if (entries.size() > std::size_t(kMaxRestoreEntries))
        return QStringLiteral("%1 αρχεία, ενώ η επαναφορά δέχεται έως %2")
            .arg(entries.size())
            .arg(kMaxRestoreEntries);
    QSet<QString> seen;
    for (const archive::Entry &entry : entries) {
        if (!archive::IsBareName(entry.name) ||
            !entry.name.endsWith(QLatin1String(".db"), Qt::CaseInsensitive) ||
            seen.contains(entry.name.toLower()))
            return entry.name;
        seen.insert(entry.name.toLower());
        names << entry.name;
    }
    return names.contains(databaseName) ? QString() : databaseName;
}

struct Verdict {
    Status status = Status::Done;
    QString detail;
};

Verdict Judged(Status status, const QString &name, const QString &reason)
{
    return {status, name + QStringLiteral(": ") + reason};
}

// A marker the upgrade chain starts from, or the current one.
bool MarkerTaken(const QString &marker)
{
    if (marker == schema::kCurrentMarker)
        return true;
    for (const schema::UpgradeStep &step : schema::UpgradeSteps())
        if (step.fromMarker == marker || (!step.legacyFrom.isEmpty() && step.legacyFrom == marker))
            return true;
    return false;
}

// What makes the main database this program's: the settings row at the layout version the
// start-up requires, with a marker the upgrade chain takes, and the tables of that marker's
// layout with their columns, which the start-up and the windows read. The start-up reads the first
// row as stored and the upgrade chain the lowest Id: every row must agree, so that both read the
// same.
QString NotOurMainDatabase(db::Database &database)
{
    if (!database.TableExists(QStringLiteral("System")))
        return QStringLiteral("δεν έχει τον πίνακα ρυθμίσεων της εφαρμογής");
    if (database
            .Scalar(QStringLiteral("SELECT count(*) FROM (SELECT DISTINCT UpdateVersion, "
                                   "CheckVersion FROM System)"))
            .toInt() > 1)
        return QStringLiteral("οι γραμμές ρυθμίσεων της εφαρμογής δεν συμφωνούν μεταξύ τους");
    db::Recordset rs =
        database.Query(QStringLiteral("SELECT UpdateVersion, CheckVersion FROM System"));
    if (rs.Eof())
        return QStringLiteral("δεν έχει τη γραμμή ρυθμίσεων της εφαρμογής");
    const db::Value version = rs.Field(0);
    if (version.isNull() || version.toDouble() != shell::kRequiredUpdateVersion)
        return QStringLiteral("έκδοση Βάσης Δεδομένων ") + version.toString() +
               QStringLiteral(" αντί για ") + QString::number(shell::kRequiredUpdateVersion);
    const QString marker = rs.Field(1).toString();
    if (!MarkerTaken(marker))
        return QStringLiteral("σήμανση έκδοσης «") + marker +
               QStringLiteral("» που δεν αναγνωρίζεται από την εφαρμογή");
    return LayoutFault(database, MainLayoutAt(marker, shell::InstallDataDir()));
}

// A restored file: a database that opens, passes the integrity check and, for the program's own
// files, carries their layout.
Verdict CheckRestored(const QString &path, const QString &name, const QString &databaseName)
{
    if (QFileInfo(path).size() == 0)
        return Judged(Status::Foreign, name, QStringLiteral("κενό αρχείο"));
    db::Database::OpenOptions readOnly;
    readOnly.readOnly = true;
    try {
        db::Database database = db::Database::Open(path, readOnly);
        if (database.IntegrityCheck() != QLatin1String("ok"))
            return Judged(Status::Damaged, name,
                          QStringLiteral("δεν περνά τον έλεγχο ακεραιότητας της Βάσης Δεδομένων"));
        QString foreign;
        if (name.compare(databaseName, Qt::CaseInsensitive) == 0)
            foreign = NotOurMainDatabase(database);
        else if (name.compare(schema::files::kReportDefinitions, Qt::CaseInsensitive) == 0)
            foreign = ReportTableFault(database);
        if (!foreign.isEmpty())
            return Judged(Status::Foreign, name, foreign);
    } catch (const db::Error &) {
        return Judged(Status::Damaged, name, QStringLiteral("δεν διαβάζεται ως Βάση Δεδομένων"));
    } catch (const schema::CreationError &error) {
        return Judged(Status::Failed, name, error.message());
    }
    return {};
}

// Each database's header, read from the archive before anything is written: a database file,
// as large as its header says.
Verdict CheckHeaders(const QString &archivePath, const std::vector<archive::Entry> &entries)
{
    const std::vector<QByteArray> starts = archive::Starts(archivePath, kDatabaseHeaderBytes);
    for (std::size_t i = 0; i < entries.size() && i < starts.size(); ++i) {
        bool notDatabase = false;
        const QString fault = DatabaseHeaderFault(starts[i], entries[i].size, &notDatabase);
        if (!fault.isEmpty())
            return Judged(notDatabase ? Status::Foreign : Status::Damaged, entries[i].name, fault);
    }
    return {};
}

// The declared sizes against the cap and the free space of the database volume. `entries` are
// the names taken, every one.
RestoreOutcome CheckSizes(const std::vector<archive::Entry> &entries, const RestoreRequest &request,
                          std::uint64_t cap)
{
    std::uint64_t total = 0;
    for (const archive::Entry &entry : entries) {
        total += entry.size;
        if (entry.size > cap || total > cap)
            return Outcome(Status::TooLarge, entry.name);
    }
    QString existing = request.databaseFolder;
    while (!QFileInfo(existing).isDir() && QFileInfo(existing).absolutePath() != existing)
        existing = QFileInfo(existing).absolutePath();
    const std::int64_t free = request.freeBytes ? request.freeBytes(existing) : -1;
    if (free >= 0 && total + kRestoreSpareBytes > std::uint64_t(free))
        return Outcome(Status::NoSpace,
                       maintenance::RoomText(std::int64_t(total + kRestoreSpareBytes), free));
    return Outcome(Status::Done);
}

// The workstation rows of the current main database marked in use. A database that cannot be
// read names none: restoring it may be the very cure.
std::vector<shell::StationInUse> StationsMarked(const QString &mainDatabase)
{
    if (!QFileInfo(mainDatabase).isFile())
        return {};
    db::Database::OpenOptions readOnly;
    readOnly.readOnly = true;
    try {
        db::Database database = db::Database::Open(mainDatabase, readOnly);
        return shell::StationsInUse(database);
    } catch (const db::Error &) {
        return {};
    }
}

} // namespace

QString Date2YyMmDd(const QString &text)
{
    return DateKey(db::Value(text));
}

QString ArchiveFolder(const files::Volume &volume, const RestoreJob &job)
{
    if (volume.kind == files::VolumeKind::Removable || job.userFolder.trimmed().isEmpty())
        return QDir::cleanPath(volume.path);
    return QDir::cleanPath(QDir(volume.path).filePath(job.userFolder.trimmed()));
}

QString FindArchive(const files::Volume &volume, const RestoreJob &job)
{
    const QDir folder(ArchiveFolder(volume, job));
    QString path = folder.filePath(maintenance::ArchiveFileName(job.databaseName));
    if (!job.allTpf)
        return path;
    QString best = Date2YyMmDd(QStringLiteral("01/01/1900"));
    const QFileInfoList candidates = folder.entryInfoList(QDir::Files, QDir::Unsorted);
    for (const QFileInfo &file : candidates) {
        const QString key = Date2YyMmDd(file.fileName().left(10).replace(u'-', u'/'));
        if (!key.isEmpty() && key >= best) {
            best = key;
            path = file.absoluteFilePath();
        }
    }
    return QFileInfo(path).isFile() ? path : QString();
}

std::int64_t FreeBytes(const QString &folder)
{
    const QStorageInfo info(folder);
    return info.isValid() && info.isReady() ? info.bytesAvailable() : -1;
}

RestoreOutcome RestoreArchive(const RestoreRequest &request, const RestoreProgress &progress)
{
    if (!QFileInfo(request.archivePath).isFile())
        return Outcome(Status::NoArchive);
    std::vector<archive::Entry> entries;
    try {
        entries = archive::Entries(request.archivePath);
    } catch (const archive::Error &) {
        return ArchiveDamaged(request.archivePath);
    }
    QStringList names;
    const QString refused = RefusedEntry(entries, request.databaseName, names);
    if (!refused.isEmpty())
        return Outcome(Status::Refused, refused);
    const std::uint64_t cap = std::min(request.maxBytes, RestoreCap(request.databaseFolder));
    if (RestoreOutcome sizes = CheckSizes(entries, request, cap); sizes.status != Status::Done)
        return sizes;
    try {
        if (const Verdict headers = CheckHeaders(request.archivePath, entries);
            headers.status != Status::Done)
            return Outcome(headers.status, headers.detail);
    } catch (const archive::Error &) {
        return ArchiveDamaged(request.archivePath);
    }

    // The payroll program of this user cannot start while the files are swapped.
    shell::SingleCopyLock payroll(request.payrollLockFolder);
    if (!payroll.Acquire())
        return LockNotHad(payroll.lock());
    const QDir folder(request.databaseFolder);
    RestoreOutcome marked = Outcome(Status::StationsInUse);
    marked.stations = StationsMarked(folder.filePath(request.databaseName));
    if (!marked.stations.empty()) {
        marked.detail = shell::StationsInUseText(marked.stations);
        return marked;
    }
    // A new installation may not have its database folder yet: made as the first run makes it.
    if (!folder.exists()) {
        QDir().mkpath(folder.path());
        QFile::setPermissions(folder.path(), kRestoredFolderPermissions);
    }
    // Every running payroll program shares the folder's lock: it must be free to have alone.
    files::FileLock folderLock(shell::FolderLockPath(folder.path()), shell::kFolderLockMode);
    if (!folderLock.TryAlone())
        return LockNotHad(folderLock);
    for (const QString &name : names)
        if (QFileInfo(folder.filePath(name)).isFile() &&
            DatabaseInUse(folder.filePath(name), request.busyTimeoutMs))
            return Outcome(Status::InUse);
    const shell::SwapRecovery earlier = shell::FinishUnfinishedSwap(folder.path());
    if (earlier.result == shell::SwapRecovery::Result::Stuck)
        return InFolder(Status::Failed, folder.path(), earlier.detail);

    QTemporaryDir work(folder.filePath(shell::kRestoreWorkPrefix + QStringLiteral("XXXXXX")));
    if (!work.isValid() || !QDir(work.path()).mkpath(QStringLiteral("new")))
        return InFolder(Status::Unwritable, folder.path(), work.errorString());
    const QDir incoming(work.filePath(QStringLiteral("new")));

    const int count = int(names.size());
    std::uint64_t budget = cap;
    for (int i = 0; i < count; ++i) {
        if (progress && !progress({i, count, names[i]}))
            return Outcome(Status::Stopped);
        try {
            archive::Extract(request.archivePath, names[i], incoming.path(),
                             std::max<std::uint64_t>(budget, 1));
        } catch (const archive::Error &error) {
            if (error.kind() == archive::Error::Kind::TooLarge)
                return Outcome(Status::TooLarge, names[i]);
            if (error.kind() == archive::Error::Kind::Write)
                return InFolder(Status::Unwritable, folder.path(), error.detail());
            return Outcome(Status::Damaged, names[i]);
        }
        const QString path = incoming.filePath(names[i]);
        budget -= std::min<std::uint64_t>(budget, std::uint64_t(QFileInfo(path).size()));
        const Verdict verdict = CheckRestored(path, names[i], request.databaseName);
        if (verdict.status != Status::Done)
            return Outcome(verdict.status, verdict.detail);
        QFile::setPermissions(path, kRestoredFilePermissions);
    }
    if (progress && !progress({count, count, QString()}))
        return Outcome(Status::Stopped);
    if (request.afterStep)
        request.afterStep();

    // From here the recorded plan, not this object, decides what becomes of the folder.
    work.setAutoRemove(false);
    shell::SwapHooks hooks;
    hooks.rename = request.rename;
    hooks.afterStep = request.afterStep;
    QString error;
    switch (shell::SwapFiles(folder.path(), work.path(), names, hooks, &error)) {
    case shell::SwapResult::Done:
        return Outcome(Status::Done);
    case shell::SwapResult::Undone:
        QDir(work.path()).removeRecursively();
        return InFolder(Status::Failed, folder.path(), error);
    case shell::SwapResult::Stuck:
        break;
    }
    return InFolder(Status::Failed, folder.path(),
                    error + QStringLiteral(" (") + work.path() + QLatin1Char(')'));
}

bool ClearStations(const QString &databaseFolder, const QString &databaseName,
                   const std::vector<shell::StationInUse> &stations, shell::CodeThrottle &throttle,
                   const QString &code)
{
    db::Database database = db::Database::Open(QDir(databaseFolder).filePath(databaseName));
    return shell::ClearStationsInUse(database, stations, throttle, code);
}

} // namespace tool
