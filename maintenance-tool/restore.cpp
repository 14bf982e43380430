#include "maintenance-tool/restore.h"

#include "common/texts.h"
#include "maintenance-tool/database_care.h"
#include "maintenance/backup.h"
#include "platform/archive/archive.h"
#include "platform/db/database.h"
#include "shell/startup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <vector>

namespace tool {

namespace {

using Status = RestoreOutcome::Status;

const QString kJournal = QStringLiteral("-journal");

RestoreOutcome Outcome(Status status, const QString &detail = {})
{
    return {status, detail};
}

// Only database files of the folder come back, each under a bare name, once; the main database
// among them.
QString RefusedEntry(const std::vector<archive::Entry> &entries, const QString &databaseName,
                     QStringList &names)
{
    for (const archive::Entry &entry : entries) {
        if (!archive::IsBareName(entry.name) ||
            !entry.name.endsWith(QLatin1String(".db"), Qt::CaseInsensitive) ||
            names.contains(entry.name, Qt::CaseInsensitive))
            return entry.name;
        names << entry.name;
    }
    return names.contains(databaseName) ? QString() : databaseName;
}

// A database that opens and passes the integrity check; else what is wrong with it.
QString Unsound(const QString &path)
{
    db::Database::OpenOptions readOnly;
    readOnly.readOnly = true;
    try {
        db::Database database = db::Database::Open(path, readOnly);
        const QString verdict = database.IntegrityCheck();
        return verdict == QLatin1String("ok") ? QString() : verdict.section(u'\n', 0, 4);
    } catch (const db::Error &error) {
        return error.message();
    }
}

// The swap of the extracted files into the database folder, with the earlier files kept aside
// until every file is in place.
class Swap {
public:
    Swap(const QString &folder, const QString &incoming, const QString &aside,
         const Renamer &rename)
        : folder_(folder), incoming_(incoming), aside_(aside), rename_(rename)
    {
    }

    // False with the reason when a file could not be put in place; the earlier files are then
    // back where they were (`restored` false when even that failed).
    bool Run(const QStringList &names, QString *error, bool *restored)
    {
        for (const QString &name : names) {
            Moved moved;
            moved.name = name;
            const QString target = folder_.filePath(name);
            for (const QString &suffix : {QString(), kJournal}) {
                if (!QFileInfo::exists(target + suffix))
                    continue;
                if (!rename_(target + suffix, aside_.filePath(name + suffix), error)) {
                    done_.push_back(moved);
                    *restored = Undo();
                    return false;
                }
                moved.aside << suffix;
            }
            done_.push_back(moved);
            if (!rename_(incoming_.filePath(name), target, error)) {
                *restored = Undo();
                return false;
            }
            done_.back().placed = true;
        }
        return true;
    }

private:
    struct Moved {
        QString name;
        QStringList aside; // suffixes of the earlier files moved aside
        bool placed = false;
    };

    bool Undo()
    {
        bool restored = true;
        QString ignored;
        for (auto it = done_.rbegin(); it != done_.rend(); ++it) {
            const QString target = folder_.filePath(it->name);
            if (it->placed)
                restored &= rename_(target, incoming_.filePath(it->name), &ignored);
            for (const QString &suffix : it->aside)
                restored &= rename_(aside_.filePath(it->name + suffix), target + suffix, &ignored);
        }
        return restored;
    }

    QDir folder_;
    QDir incoming_;
    QDir aside_;
    const Renamer &rename_;
    std::vector<Moved> done_;
};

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

bool RenameFile(const QString &from, const QString &to, QString *error)
{
    return files::CommitFile(from, to, error);
}

RestoreOutcome RestoreArchive(const RestoreRequest &request, const RestoreProgress &progress)
{
    if (!QFileInfo(request.archivePath).isFile())
        return Outcome(Status::NoArchive);
    std::vector<archive::Entry> entries;
    try {
        entries = archive::Entries(request.archivePath);
    } catch (const archive::Error &error) {
        return Outcome(Status::Damaged, error.detail());
    }
    QStringList names;
    const QString refused = RefusedEntry(entries, request.databaseName, names);
    if (!refused.isEmpty())
        return Outcome(Status::Refused, refused);

    // The payroll program of this user cannot start while the files are swapped.
    shell::SingleCopyLock payroll(request.payrollLockFolder);
    if (!payroll.Acquire())
        return Outcome(Status::InUse);
    const QDir folder(request.databaseFolder);
    for (const QString &name : names)
        if (QFileInfo(folder.filePath(name)).isFile() &&
            DatabaseInUse(folder.filePath(name), request.busyTimeoutMs))
            return Outcome(Status::InUse);

    // A new installation may not have its database folder yet.
    QDir().mkpath(folder.path());
    QTemporaryDir work(folder.filePath(QStringLiteral(".restore-XXXXXX")));
    if (!work.isValid() || !QDir(work.path()).mkpath(QStringLiteral("new")) ||
        !QDir(work.path()).mkpath(QStringLiteral("old")))
        return Outcome(Status::Failed, work.errorString());
    const QDir incoming(work.filePath(QStringLiteral("new")));

    const int count = int(names.size());
    for (int i = 0; i < count; ++i) {
        if (progress && !progress({i, count, names[i]}))
            return Outcome(Status::Stopped);
        try {
            archive::Extract(request.archivePath, names[i], incoming.path());
        } catch (const archive::Error &error) {
            const bool written = error.kind() == archive::Error::Kind::Write;
            return Outcome(written ? Status::Failed : Status::Damaged, error.detail());
        }
        const QString unsound = Unsound(incoming.filePath(names[i]));
        if (!unsound.isEmpty())
            return Outcome(Status::Damaged, names[i] + QStringLiteral(": ") + unsound);
        const QFileInfo earlier(folder.filePath(names[i]));
        if (earlier.isFile())
            QFile::setPermissions(incoming.filePath(names[i]), earlier.permissions());
    }
    if (progress && !progress({count, count, QString()}))
        return Outcome(Status::Stopped);

    Swap swap(folder.path(), incoming.path(), work.filePath(QStringLiteral("old")), request.rename);
    QString error;
    bool restored = true;
    if (swap.Run(names, &error, &restored))
        return Outcome(Status::Done);
    if (!restored) {
        // The earlier files are still in the private folder: it must not go.
        work.setAutoRemove(false);
        error += QStringLiteral(" (") + work.path() + QLatin1Char(')');
    }
    return Outcome(Status::Failed, error);
}

} // namespace tool
