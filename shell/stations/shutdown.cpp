/*
 * Runs the main window's shut-down: QueryUnload asks for confirmation, closes the child windows
 * newest first, releases the workstation row and closes the application database. Then, when a
 * backup window is registered and the user accepts the backup question, it compacts the data
 * folder's two database files and opens the backup window. The compaction opens each file on a
 * fresh connection with the busy time-out read before the application database closed, so it waits
 * for other copies as the program's own writes do. Once the confirmation and the window closing
 * pass, every path returns true: a Locked compaction or a db::Error ends in a message, not in
 * staying open.
 */
#include "shell/stations/shutdown.h"

#include "schema/tables/files.h"
#include "shell/context/working_context.h"
#include "shell/main_window.h"
#include "shell/messages/guard.h"
#include "shell/messages/message_service.h"
#include "shell/messages/question_box.h"
#include "shell/stations/station_row.h"

#include <QDir>
#include <QGuiApplication>
#include <QMdiSubWindow>

namespace shell {

namespace {

const QString kCompactionTitle = QStringLiteral("Αντίγραφα Ασφαλείας");
// The name under which the backup window is both looked up in mdi.Windows() and opened.
const QString kBackupWindow = QStringLiteral("frmBackup");

void RestorePointer()
{
    // Override cursors stack, and one restoreOverrideCursor undoes only the top one, so the loop
    // pops them until none is left and the pointer shows normally before a message or window.
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
}

// The cursor is cleared before the backup window opens and again after, so any cursor left stacked
// while it opened is cleared too.
void StartBackup(frmMdi &mdi)
{
    RestorePointer();
    mdi.OpenWindow(kBackupWindow);
    RestorePointer();
}

// The child windows closed, the newest first; false when one stays open (a run that goes on).
bool CloseChildWindows(frmMdi &mdi)
{
    QList<QWidget *> children = mdi.ChildWindows();
    // Walking the list backwards closes the newest window first; the first refusal stops the loop
    // and leaves the older windows open.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        // A child shown in the MDI area sits inside a QMdiSubWindow frame, which is the one closed
        // so the frame goes with it; a child without a frame is closed itself.
        QWidget *frame = qobject_cast<QMdiSubWindow *>((*it)->parentWidget());
        if (!(frame ? frame : *it)->close())
            return false;
    }
    return true;
}

} // namespace

Compaction CompactDatabaseFile(const QString &path, int busyTimeoutMs)
{
    db::Database::OpenOptions options;
    options.busyTimeoutMs = busyTimeoutMs;
    // The connection is this function's own, so the Vacuum waits up to busyTimeoutMs for locks
    // held by other copies.
    db::Database database = db::Database::Open(path, options);
    try {
        database.Vacuum();
    } catch (const db::Error &error) {
        // Only a busy failure becomes Locked; any other db::Error is rethrown to the caller
        // unchanged.
        if (error.kind() == db::Error::Kind::Busy)
            return Compaction::Locked;
        throw;
    }
    return Compaction::Done;
}

Compaction CompactDatabases(const QString &folder, int busyTimeoutMs)
{
    // The main database is compacted first; when it is Locked the report definitions are not tried
    // at all.
    for (const QString &file : {schema::files::kMainDatabase, schema::files::kReportDefinitions}) {
        if (CompactDatabaseFile(QDir(folder).filePath(file), busyTimeoutMs) == Compaction::Locked)
            return Compaction::Locked;
    }
    return Compaction::Done;
}

bool QueryUnload(frmMdi &mdi)
{
    WorkingContext &context = mdi.Context();
    MessageService &messages = mdi.Messages();
    // Declining returns false before any window closes or any row is written.
    if (!messages.Question(QStringLiteral("'Εξοδος από το ") + context.AppTitle,
                           QStringLiteral("Είσαστε βέβαιοι;"), Answer::Yes))
        return false;
    // The windows go while the database is open: their closing, and the activation of the window
    // below each, read it.
    if (!CloseChildWindows(mdi))
        return false;

    // Copied from the context after the database has closed, and used by the compaction below,
    // which runs outside this try block.
    QString folder;
    // The compaction waits for another copy's lock as long as every other write of the program.
    const int busyTimeoutMs = context.AppDatabase.BusyTimeout();
    try {
        // The workstation row is released (Used false, stamped with the current company, user and
        // pay term) while the database is still open, so this must come before Close.
        MarkStationUsed(context, false);
        context.AppDatabase.Close();
        folder = context.DbFolder;
        // Without a backup window a "yes" would only look like a backup was made.
        if (!mdi.Windows().Contains(kBackupWindow))
            return true;
        frmMessage question(context, &mdi);
        // When Init returns false the question is not shown, and the shut-down ends without
        // compaction or backup.
        if (!question.Init(QStringLiteral("BackupOnExit"),
                           QStringLiteral("Θέλετε να κρατήσετε Αντίγραφα Ασφαλείας των Αρχείων "
                                          "(Backup);"),
                           QStringLiteral("Αντίγραφα Ασφαλείας")))
            return true;
        // A rejected dialog and one marked canceled both end without compaction or backup.
        if (messages.Exec(question) != QDialog::Accepted || question.Canceled())
            return true;
    } catch (const db::Error &error) {
        RestorePointer();
        // When ToldBusy returns false, the error's code and message are shown instead; either way
        // the result is true and the program closes.
        if (!ToldBusy(messages, context.AppTitle,
                      QStringLiteral("η αποχώρηση του σταθμού εργασίας δεν καταγράφηκε"), error))
            messages.Plain(QString(),
                           QStringLiteral("Error %1 (%2) in procedure MDIForm_QueryUnload "
                                          "of Form frmMdi")
                               .arg(error.code())
                               .arg(error.message()));
        return true;
    }

    // A compaction that fails leaves the files as they were; the backup is offered all the same.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        // Locked means a file stayed held by another copy past the time-out; the user is warned
        // and the backup still follows.
        if (CompactDatabases(folder, busyTimeoutMs) == Compaction::Locked) {
            RestorePointer();
            messages.Warning(kCompactionTitle,
                             QStringLiteral("Η συμπίεση των αρχείων δεν έγινε, γιατί τα αρχεία "
                                            "χρησιμοποιούνται από άλλο σταθμό εργασίας."));
        }
    } catch (const db::Error &error) {
        RestorePointer();
        if (!ToldBusy(messages, kCompactionTitle,
                      QStringLiteral("η συμπίεση των αρχείων δεν έγινε"), error))
            messages.Warning(
                kCompactionTitle,
                QStringLiteral("Η συμπίεση των αρχείων απέτυχε. Τα αρχεία έμειναν όπως "
                               "ήταν.\n%1")
                    .arg(error.message()));
    }
    // This line is reached after success, after a Locked warning or after an error warning alike,
    // so once the user asked for a backup the backup window opens.
    StartBackup(mdi);
    return true;
}

} // namespace shell
