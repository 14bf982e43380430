#include "shell/stations/restore_swap.h"

#include "platform/files/files.h"
#include "shell/messages/message_service.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

namespace shell {

namespace {

const QString kJournal = QStringLiteral("-journal");
const QString kPlanHeader = QStringLiteral("restore-plan 1");
const QString kForward = QStringLiteral("forward");
const QString kBack = QStringLiteral("back");
const QString kOver = QStringLiteral("over");

// What a swap records before its first rename: where the files wait, which files, and which
// way the swap goes (a failed swap turns back before it undoes anything), and whether the
// folder is whole again so that only the private folder is left to remove.
struct Plan {
    QString work; // the private folder's name, inside the database folder
    QStringList names;
    bool back = false;
    bool over = false;
};

QString PlanPath(const QDir &folder)
{
    return folder.filePath(kSwapPlanName);
}

bool WritePlan(const QDir &folder, const Plan &plan, QString *error)
{
    const QString scratch = PlanPath(folder) + QStringLiteral(".new");
    QFile file(scratch);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        *error = file.errorString() + QStringLiteral(": ") + scratch;
        return false;
    }
    QTextStream out(&file);
    out << kPlanHeader << '\n'
        << "work " << plan.work << '\n'
        << "direction " << (plan.back ? kBack : kForward) << '\n';
    if (plan.over)
        out << kOver << '\n';
    for (const QString &name : plan.names)
        out << "file " << name << '\n';
    out.flush();
    file.close();
    if (file.error() != QFileDevice::NoError) {
        *error = file.errorString() + QStringLiteral(": ") + scratch;
        return false;
    }
    return files::CommitFile(scratch, PlanPath(folder), error);
}

// The recorded plan; false when there is none or it cannot be read as one.
bool ReadPlan(const QDir &folder, Plan *plan)
{
    QFile file(PlanPath(folder));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QTextStream in(&file);
    if (in.readLine() != kPlanHeader)
        return false;
    while (!in.atEnd()) {
        const QString line = in.readLine();
        const QString key = line.section(u' ', 0, 0);
        const QString value = line.section(u' ', 1);
        if (key == QLatin1String("work"))
            plan->work = value;
        else if (key == QLatin1String("direction"))
            plan->back = value == kBack;
        else if (key == QLatin1String("file"))
            plan->names << value;
        else if (line == kOver)
            plan->over = true;
    }
    // Only a private folder of this folder, only bare names.
    const auto bare = [](const QString &name) {
        return !name.isEmpty() && !name.contains(u'/') && !name.contains(u'\\') &&
               name != QLatin1String(".") && name != QLatin1String("..");
    };
    if (!bare(plan->work) || !plan->work.startsWith(kRestoreWorkPrefix))
        return false;
    for (const QString &name : plan->names)
        if (!bare(name))
            return false;
    return true;
}

// Tells the hooks that a step changed the folder.
void AfterStep(const SwapHooks &hooks)
{
    if (hooks.afterStep)
        hooks.afterStep();
}

// Carries out a recorded plan, whichever state an interrupted run left it in. Each file is in
// one known place at every moment, since every move is a rename: an incoming file still in
// "new" has not been placed; once it left "new" it is the folder's file. An earlier file is in
// the folder until it is moved to "old".
class PlanRun {
public:
    PlanRun(const QDir &folder, const Plan &plan, const SwapHooks &hooks)
        : folder_(folder), work_(folder.filePath(plan.work)), plan_(plan), hooks_(hooks)
    {
    }

    bool Forward(QString *error)
    {
        for (const QString &name : plan_.names) {
            const QString incoming = New(name);
            if (!QFileInfo::exists(incoming))
                continue; // placed already
            for (const QString &suffix : {kJournal, QString()}) {
                const QString target = folder_.filePath(name + suffix);
                if (QFileInfo::exists(target) && !Move(target, Old(name + suffix), error))
                    return false;
            }
            if (!Move(incoming, folder_.filePath(name), error))
                return false;
        }
        return true;
    }

    bool Back(QString *error)
    {
        for (auto it = plan_.names.crbegin(); it != plan_.names.crend(); ++it) {
            const QString &name = *it;
            const QString target = folder_.filePath(name);
            if (!QFileInfo::exists(New(name)) && QFileInfo::exists(target) &&
                !Move(target, New(name), error))
                return false;
            for (const QString &suffix : {QString(), kJournal}) {
                if (QFileInfo::exists(Old(name + suffix)) &&
                    !Move(Old(name + suffix), folder_.filePath(name + suffix), error))
                    return false;
            }
        }
        return true;
    }

    // The record says the folder is whole before anything of the private folder goes: once
    // files of "new" or "old" are missing, no step may read their absence as "put in place".
    // The record goes last: a record without its folder is a swap that was over.
    bool Close(Plan plan, QString *error)
    {
        if (!plan.over) {
            plan.over = true;
            if (!WritePlan(folder_, plan, error))
                return false;
            AfterStep(hooks_);
        }
        RemoveWorkFolder();
        QFile::remove(PlanPath(folder_));
        return true;
    }

private:
    QString New(const QString &name) const
    {
        return QDir(work_).filePath(QStringLiteral("new/") + name);
    }
    QString Old(const QString &name) const
    {
        return QDir(work_).filePath(QStringLiteral("old/") + name);
    }

    // File by file, so that each removal is a step of its own.
    void RemoveWorkFolder()
    {
        for (const QString &part : {QStringLiteral("new"), QStringLiteral("old")}) {
            QDir dir(QDir(work_).filePath(part));
            const QStringList names = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                                    QDir::NoDotAndDotDot);
            for (const QString &name : names) {
                if (QFileInfo(dir.filePath(name)).isDir())
                    QDir(dir.filePath(name)).removeRecursively();
                else
                    QFile::remove(dir.filePath(name));
                AfterStep(hooks_);
            }
        }
        QDir(work_).removeRecursively();
        AfterStep(hooks_);
    }

    bool Move(const QString &from, const QString &to, QString *error)
    {
        if (!hooks_.rename(from, to, error))
            return false;
        AfterStep(hooks_);
        return true;
    }

    QDir folder_;
    QString work_;
    Plan plan_;
    const SwapHooks &hooks_;
};

// Forward, or back when forward fails (recorded before the first step back). `error` keeps the
// first failure.
SwapResult Carry(const QDir &folder, Plan plan, const SwapHooks &hooks, QString *error)
{
    PlanRun run(folder, plan, hooks);
    QString reason;
    if (plan.over)
        return run.Close(plan, error) ? (plan.back ? SwapResult::Undone : SwapResult::Done)
                                      : SwapResult::Stuck;
    if (!plan.back) {
        if (run.Forward(error))
            return run.Close(plan, error) ? SwapResult::Done : SwapResult::Stuck;
        plan.back = true;
        if (!WritePlan(folder, plan, &reason))
            return SwapResult::Stuck;
        AfterStep(hooks);
    }
    if (!run.Back(&reason)) {
        if (error->isEmpty())
            *error = reason;
        return SwapResult::Stuck;
    }
    if (!run.Close(plan, &reason)) {
        if (error->isEmpty())
            *error = reason;
        return SwapResult::Stuck;
    }
    return SwapResult::Undone;
}

// Private folders of runs that never reached the swap hold incoming files only.
void RemoveIdleWorkFolders(const QDir &folder)
{
    const QStringList names = folder.entryList({kRestoreWorkPrefix + QLatin1Char('*')},
                                               QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString &name : names)
        QDir(folder.filePath(name)).removeRecursively();
    QFile::remove(PlanPath(folder) + QStringLiteral(".new"));
}

QString StuckText(const QString &detail)
{
    return QStringLiteral("Προσοχή!\n\nΗ Επαναφορά Αντιγράφων Ασφαλείας που είχε διακοπεί δεν "
                          "μπόρεσε ούτε να ολοκληρωθεί ούτε να αναιρεθεί.\n\n") +
           detail +
           QStringLiteral("\n\nΤα αρχεία της Βάσης Δεδομένων δεν άλλαξαν από τότε. Επικοινωνήστε "
                          "με τον Korvane!");
}

// The lock file named and why it cannot be had, nothing before the reason.
QString LockUnavailableText(const files::FileLock &lock)
{
    const QString reason = files::LockFailureReason(lock);
    return QStringLiteral("Δεν είναι δυνατό το κλείδωμα του φακέλου της Βάσης Δεδομένων στο "
                          "αρχείο:\n\n") +
           QDir::toNativeSeparators(lock.path()) +
           (reason.isEmpty() ? QString() : QStringLiteral("\n\n") + reason);
}

} // namespace

QString FolderLockPath(const QString &databaseFolder)
{
    return QDir(databaseFolder).filePath(kFolderLockName);
}

bool RenameFile(const QString &from, const QString &to, QString *error)
{
    return files::CommitFile(from, to, error);
}

SwapResult SwapFiles(const QString &databaseFolder, const QString &workFolder,
                     const QStringList &names, const SwapHooks &hooks, QString *error)
{
    const QDir folder(databaseFolder);
    Plan plan{QFileInfo(workFolder).fileName(), names, false};
    QDir(workFolder).mkpath(QStringLiteral("new"));
    QDir(workFolder).mkpath(QStringLiteral("old"));
    if (!WritePlan(folder, plan, error))
        return SwapResult::Undone; // nothing was moved
    AfterStep(hooks);
    return Carry(folder, plan, hooks, error);
}

SwapRecovery FinishUnfinishedSwap(const QString &databaseFolder, const SwapHooks &hooks)
{
    const QDir folder(databaseFolder);
    SwapRecovery recovery;
    Plan plan;
    if (QFileInfo::exists(PlanPath(folder))) {
        if (!ReadPlan(folder, &plan)) {
            recovery.result = SwapRecovery::Result::Stuck;
            recovery.detail = PlanPath(folder);
            return recovery;
        }
        if (!QFileInfo(folder.filePath(plan.work)).isDir()) {
            // Killed between removing the private folder and the record: the swap was over.
            QFile::remove(PlanPath(folder));
        } else {
            QString error;
            switch (Carry(folder, plan, hooks, &error)) {
            case SwapResult::Done:
                recovery.result = SwapRecovery::Result::Finished;
                break;
            case SwapResult::Undone:
                recovery.result = SwapRecovery::Result::Undone;
                break;
            case SwapResult::Stuck:
                recovery.result = SwapRecovery::Result::Stuck;
                recovery.detail =
                    error + QStringLiteral(" (") + folder.filePath(plan.work) + QLatin1Char(')');
                return recovery;
            }
        }
    }
    RemoveIdleWorkFolders(folder);
    return recovery;
}

bool SettleDatabaseFolder(const QString &databaseFolder, files::FileLock &lock,
                          MessageService &messages, const QString &title, bool keepShared)
{
    // No folder yet: the opening of the database tells what is wrong. A folder whose lock this
    // account cannot hold could be swapped under it: no start without it.
    if (!lock.Open()) {
        if (!QFileInfo(databaseFolder).isDir())
            return true;
        messages.Error(title, LockUnavailableText(lock));
        return false;
    }
    if (!lock.TryAlone()) {
        // A lock file this account may only read still gives the shared hold.
        const bool readOnly = lock.failure() == files::FileLock::Failure::ReadOnly;
        if (!readOnly && lock.failure() != files::FileLock::Failure::HeldElsewhere) {
            messages.Error(title, LockUnavailableText(lock));
            return false;
        }
        // Other copies share it (then nothing is being swapped), or a restore has it alone.
        if (lock.TryShare()) {
            if (!QFileInfo::exists(PlanPath(QDir(databaseFolder)))) {
                if (!keepShared)
                    lock.Release();
                return true;
            }
            // A restore left halfway, which only the lone hold may finish: none to wait for.
            if (readOnly) {
                lock.TryAlone(); // refused again, for the message's reason
                lock.Release();
                messages.Error(title, LockUnavailableText(lock));
                return false;
            }
        } else if (lock.failure() != files::FileLock::Failure::HeldElsewhere) {
            messages.Error(title, LockUnavailableText(lock));
            return false;
        }
        lock.Release();
        messages.Warning(title, QStringLiteral("Εκτελείται Επαναφορά Αντιγράφων Ασφαλείας στη "
                                               "Βάση Δεδομένων. Παρακαλώ περιμένετε να "
                                               "ολοκληρωθεί και προσπαθήστε ξανά."));
        return false;
    }
    const SwapRecovery recovery = FinishUnfinishedSwap(databaseFolder);
    if (recovery.result == SwapRecovery::Result::Stuck) {
        lock.Release();
        messages.Error(title, StuckText(recovery.detail));
        return false;
    }
    if (keepShared)
        lock.TryShare();
    else
        lock.Release();
    if (recovery.result == SwapRecovery::Result::Finished)
        messages.Info(title, QStringLiteral("Η Επαναφορά Αντιγράφων Ασφαλείας που είχε διακοπεί "
                                            "ολοκληρώθηκε. Η Βάση Δεδομένων είναι αυτή του "
                                            "αντιγράφου ασφαλείας."));
    else if (recovery.result == SwapRecovery::Result::Undone)
        messages.Info(title, QStringLiteral("Η Επαναφορά Αντιγράφων Ασφαλείας που είχε διακοπεί "
                                            "αναιρέθηκε. Τα αρχεία της Βάσης Δεδομένων είναι όπως "
                                            "πριν από αυτήν."));
    return true;
}

} // namespace shell
