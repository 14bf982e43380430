/*
 * Runs the maintenance program's start in order: the single-copy lock, cleanup of abandoned run
 * folders, the machine-wide database folder setting, settling that folder, then the menu. Each
 * failure shows one message and ends with code 1; closing the menu ends with 0.
 */
#include "maintenance-tool/tool_program.h"

#include "maintenance-tool/error_boxes.h"
#include "maintenance-tool/locate.h"
#include "platform/files/run_folder.h"
#include "platform/settings/settings.h"
#include "shell/messages/message_service.h"
#include "shell/stations/restore_swap.h"

namespace tool {

namespace {

QString LockFolder(const QString &folder)
{
    // An empty folder option means the lock's default folder.
    return folder.isEmpty() ? shell::SingleCopyLock::DefaultFolder() : folder;
}

} // namespace

Program::Program(shell::MessageService &messages, ToolOptions options)
    : messages_(messages), options_(std::move(options)),
      lock_(LockFolder(options_.lockFolder), QString::fromLatin1(kToolLockName))
{
    // Unless the environment names one, the restore looks for the payroll lock in this program's
    // lock folder.
    if (options_.environment.restore.payrollLockFolder.isEmpty())
        options_.environment.restore.payrollLockFolder = LockFolder(options_.lockFolder);
}

Program::~Program()
{
    // menu_ is a QPointer, so this deletes nothing if the menu is already gone.
    delete menu_;
}

bool Program::Start()
{
    // The lock comes first, so a second copy is refused before it reads settings or touches the
    // database folder.
    if (!lock_.Acquire()) {
        messages_.Warning(StartTitle(), lock_.RefusalText());
        End(1);
        return false;
    }
    // Scratch copies of the payroll data that a killed backup or restore left behind.
    files::RemoveAbandonedRunFolders();
    const QString value =
        settings::Text(settings::Scope::Machine, QString::fromLatin1(kDatabaseFolderKey),
                       QStringLiteral("?"))
            .trimmed();
    // An empty value would name the root folder: it counts as missing.
    if (value.isEmpty() || value.startsWith(QLatin1Char('?'))) {
        messages_.Error(StartTitle(), QStringLiteral("Δεν βρέθηκαν τα δεδομένα της εφαρμογής! "
                                                     "Παρακαλώ σιγουρευτείτε οτι τρέξατε το "
                                                     "πρόγραμμα εγκατάστασης"));
        End(1);
        return false;
    }
    dbFolder_ = DatabaseFolderFromSetting(value);
    // A restore that a crash or a kill left halfway is settled before anything else.
    files::FileLock folderLock(shell::FolderLockPath(dbFolder_), shell::kFolderLockMode);
    if (!shell::SettleDatabaseFolder(dbFolder_, folderLock, messages_, StartTitle(), false)) {
        End(1);
        return false;
    }
    try {
        menu_ = new frmInitial(messages_, dbFolder_, options_.environment);
        // Closing the menu, whatever its result, ends the program with 0.
        connect(menu_, &QDialog::finished, this, [this] { End(0); });
        messages_.SetParentWindow(menu_);
        menu_->show();
    } catch (const std::exception &error) {
        messages_.Error(StartTitle(), StartupErrorText(0, QString::fromLocal8Bit(error.what())));
        End(1);
        return false;
    }
    return true;
}

void Program::End(int exitCode)
{
    // End runs once: a later call keeps the first exit code and emits nothing.
    if (ended_)
        return;
    ended_ = true;
    exitCode_ = exitCode;
    messages_.SetParentWindow(nullptr);
    emit finished(exitCode);
}

} // namespace tool
