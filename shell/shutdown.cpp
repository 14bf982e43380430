/*
 * Handles the main window's exit path and database compaction. QueryUnload confirms the exit,
 * marks this workstation unused and closes the database. It may then ask the backup question
 * through frmMessage, and on yes it compacts both databases and opens the backup window.
 * Compaction writes each database into a scratch copy in the same folder, checks the copy's
 * integrity and renames it over the original. The copy is removed whatever the outcome.
 */
#include "shell/shutdown.h"

#include "common/app_error.h"
#include "schema/tables/files.h"
#include "shell/main_window.h"
#include "shell/message_service.h"
#include "shell/program_files.h"
#include "shell/question_box.h"
#include "shell/station_row.h"
#include "shell/working_context.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <filesystem>

namespace shell {

namespace {

// This is the code carried by every AppError thrown in this file.
constexpr int kFileAccessError = 75;
const QString kBackupWindow = QStringLiteral("frmBackup");

// Removes the file when the scope ends, including on a throw. After a successful rename the path
// no longer exists and the remove does nothing.
class RemoveOnExit {
public:
    explicit RemoveOnExit(QString path) : path_(std::move(path)) {}
    ~RemoveOnExit() { QFile::remove(path_); }

private:
    QString path_;
};

// std::filesystem::rename replaces an existing target, which QFile::rename does not. A failure
// becomes an AppError naming the target.
void ReplaceFile(const QString &from, const QString &to)
{
    std::error_code error;
    std::filesystem::rename(QFile::encodeName(from).toStdString(),
                            QFile::encodeName(to).toStdString(), error);
    if (error)
        throw AppError(kFileAccessError,
                       QString::fromStdString(error.message()) + QStringLiteral(": ") + to);
}

// Pops every pushed override cursor, so nested wait cursors cannot leave the pointer busy.
void RestorePointer()
{
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
}

// The cursor stack is cleared before and after, so the backup window opens and closes with a
// normal pointer.
void StartBackup(frmMdi &mdi)
{
    RestorePointer();
    mdi.OpenWindow(kBackupWindow);
    RestorePointer();
}

} // namespace

void CompactDatabaseFile(const QString &path,
                         const std::function<void(const QString &copyPath)> &copied)
{
    const QFileInfo info(path);
    // The copy is made in the database's own folder, so the final rename stays on one file system.
    const QString name = TempDbFileName(info.absolutePath());
    if (name.isEmpty())
        throw AppError(kFileAccessError,
                       QStringLiteral("Path/File access error: ") + info.absolutePath());
    const QString copy = QDir(info.absolutePath()).filePath(name);
    // This is declared outside the block, so any throw below also removes the copy.
    RemoveOnExit removeCopy(copy);
    {
        db::Database source = db::Database::Open(path);
        // No other workstation may read or write while the copy is made.
        source.Execute(QStringLiteral("PRAGMA locking_mode=EXCLUSIVE"));
        source.Execute(QStringLiteral("BEGIN EXCLUSIVE"));
        source.Execute(QStringLiteral("COMMIT"));
        source.VacuumInto(copy);
        // The caller's callback sees the copy before it is checked. A throw from it also removes
        // the copy and leaves the original.
        if (copied)
            copied(copy);
        db::Database::OpenOptions readOnly;
        readOnly.readOnly = true;
        // The check opens the copy read-only. Any verdict but "ok" throws before the original is
        // touched.
        db::Database check = db::Database::Open(copy, readOnly);
        const QString verdict = check.IntegrityCheck();
        if (verdict != QLatin1String("ok"))
            throw AppError(kFileAccessError, verdict);
    }
    // Both connections close at the end of the block, releasing the lock before the copy replaces
    // the original.
    ReplaceFile(copy, path);
}

void CompactDatabases(const QString &folder,
                      const std::function<void(const QString &copyPath)> &copied)
{
    const QString main = QDir(folder).filePath(schema::files::kMainDatabase);
    {
        db::Database database = db::Database::Open(main);
        // QueryUnload has already marked this workstation unused, so any count above zero means
        // another workstation is in.
        const std::int64_t used =
            database.Scalar(QStringLiteral("SELECT count(*) FROM Stations WHERE Used <> 0"))
                .toInt();
        if (used > 0)
            throw AppError(kFileAccessError,
                           QStringLiteral("The database is in use by another workstation."));
    }
    CompactDatabaseFile(main, copied);
    // The main database is done first. If it throws, the report definitions are left alone.
    CompactDatabaseFile(QDir(folder).filePath(schema::files::kReportDefinitions), copied);
}

bool QueryUnload(frmMdi &mdi)
{
    WorkingContext &context = mdi.Context();
    MessageService &messages = mdi.Messages();
    if (!messages.Question(QStringLiteral("'Εξοδος από το ") + context.AppTitle,
                           QStringLiteral("Είσαστε βέβαιοι;"), Answer::Yes))
        return false;

    QString folder;
    try {
        // The workstation is marked unused and the database closed first, so the compaction's
        // in-use count and its exclusive lock can succeed.
        MarkStationUsed(context, false);
        context.AppDatabase.Close();
        folder = context.DbFolder;
        // Without a backup window a "yes" would only look like a backup was made.
        if (!mdi.Windows().Contains(kBackupWindow))
            return true;
        frmMessage question(context, &mdi);
        // False means the question is silenced or its stored state is unreadable: the program
        // exits without a backup.
        if (!question.Init(QStringLiteral("BackupOnExit"),
                           QStringLiteral("Θέλετε να κρατήσετε Αντίγραφα Ασφαλείας των Αρχείων "
                                          "(Backup);"),
                           QStringLiteral("Αντίγραφα Ασφαλείας")))
            return true;
        // No, Esc or closing the window exits without a backup.
        if (messages.Exec(question) != QDialog::Accepted || question.Canceled())
            return true;
    } catch (const db::Error &error) {
        // A database error is reported, but the exit still goes ahead.
        RestorePointer();
        messages.Plain(QString(), QStringLiteral("Error %1 (%2) in procedure MDIForm_QueryUnload "
                                                 "of Form frmMdi")
                                      .arg(error.code())
                                      .arg(error.message()));
        return true;
    }

    // A compaction that fails leaves the files as they were; the backup is offered all the same.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        // Compaction errors are swallowed here, and the backup window opens regardless.
        CompactDatabases(folder);
    } catch (const std::exception &) {
    }
    StartBackup(mdi);
    return true;
}

} // namespace shell
