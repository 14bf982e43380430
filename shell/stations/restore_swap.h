#pragma once

#include "platform/files/file_lock.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace shell {

class MessageService;

// The hidden names a restore uses in the database folder: the folder's lock, the record of a
// swap in progress, and the private folders ("<prefix>XXXXXX") that hold the incoming files
// ("new") and the earlier ones ("old") while they are swapped.
inline const QString kFolderLockName = QStringLiteral(".restore.lock");
inline const QString kSwapPlanName = QStringLiteral(".restore.plan");
inline const QString kRestoreWorkPrefix = QStringLiteral(".restore-");

// The lock of a database folder: every running payroll program holds it shared, a restore holds
// it alone while it puts files in place, so that no file is swapped under a running copy. Its
// file has the databases' modes, so that every account that may open them shares it.
QString FolderLockPath(const QString &databaseFolder);
inline constexpr int kFolderLockMode = 0660;

// Renames a file over another, as one step; false with the reason when it cannot.
using Renamer = std::function<bool(const QString &from, const QString &to, QString *error)>;
bool RenameFile(const QString &from, const QString &to, QString *error);

struct SwapHooks {
    Renamer rename = RenameFile;
    // Called after each step that changes the folder (the record written, each rename, the
    // private folder removed).
    std::function<void()> afterStep;
};

enum class SwapResult {
    Done,   // every incoming file is in place; the earlier ones are gone
    Undone, // a rename failed; the earlier files are back and the incoming ones gone
    Stuck,  // even putting the earlier files back failed: the record stays for the next start
};

// Puts the files `names` of `workFolder`/new in place in `databaseFolder`, each earlier file
// (and its journal) kept in `workFolder`/old until every file is in place. The plan is recorded
// in the folder before the first rename, so that an interrupted swap is finished at the next
// start (FinishUnfinishedSwap). The caller holds the folder's lock alone. `error` tells why a
// rename failed.
SwapResult SwapFiles(const QString &databaseFolder, const QString &workFolder,
                     const QStringList &names, const SwapHooks &hooks, QString *error);

struct SwapRecovery {
    enum class Result {
        None,     // no swap was left unfinished
        Finished, // the swap was completed: the folder holds the restored files
        Undone,   // the swap was undone: the folder holds the files it had before
        Stuck,    // neither could be done: the record stays; `detail` tells why
    };
    Result result = Result::None;
    QString detail;
};

// Finishes (or, when that fails, undoes) a swap that a killed or failed run left recorded, and
// removes the private folders of runs that never reached the swap. The caller holds the
// folder's lock alone.
SwapRecovery FinishUnfinishedSwap(const QString &databaseFolder, const SwapHooks &hooks = {});

// The start of either program on a database folder: takes the folder's lock, finishes or
// undoes an unfinished restore (telling the user), and keeps the lock shared when `keepShared`
// (the payroll program, for as long as it runs), else releases it. False, after a message
// titled `title`, when the program must not go on: a restore is putting files in place right
// now, or an unfinished one could not be settled.
bool SettleDatabaseFolder(const QString &databaseFolder, files::FileLock &lock,
                          MessageService &messages, const QString &title, bool keepShared);

} // namespace shell
