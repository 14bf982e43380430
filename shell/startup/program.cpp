/*
 * Drives start-up as a chain of steps. Start takes the single-copy lock, clears abandoned run
 * folders and then either shows the regional-settings window or goes straight on to
 * OpenDatabaseAndLogin. RegionalSettingsFixed resumes the chain once the settings fit.
 * OpenDatabaseAndLogin reads the folder, holds the folder lock, opens and checks the database, and
 * StartLogin then shows the login window, whose success opens the main window. Every failure, and
 * each window's programEnded signal, goes through End, which acts only once: it closes the
 * database, releases the folder lock and emits finished.
 */
#include "shell/startup/program.h"

#include "platform/files/run_folder.h"
#include "shell/context/working_context.h"
#include "shell/main_window.h"
#include "shell/messages/message_service.h"
#include "shell/program_files.h"
#include "shell/startup/login_window.h"
#include "shell/stations/restore_swap.h"
#include "shell/windows/regional_window.h"

namespace shell {

// lock_ reads options_.lockFolder after the move. This works only because options_ is declared
// before lock_, so it is constructed first; reordering those members would hand an emptied string
// to the lock.
Program::Program(WorkingContext &context, MessageService &messages, ProgramOptions options)
    : context_(context), messages_(messages), options_(std::move(options)),
      lock_(options_.lockFolder.isEmpty() ? SingleCopyLock::DefaultFolder() : options_.lockFolder)
{
}

// Windows that removed themselves by deleteLater have already nulled their QPointer, so these
// deletes then act on null and do nothing.
Program::~Program()
{
    delete main_;
    delete login_;
    delete regional_;
}

frmWrongRegionalSettings *Program::regionalWindow() const
{
    return regional_;
}
frmInitial *Program::loginWindow() const
{
    return login_;
}
frmMdi *Program::mainWindow() const
{
    return main_;
}

bool Program::Start()
{
    // The title is set before the lock is tried because the refusal message uses it.
    context_.AppTitle = QString::fromLatin1(kDefaultAppTitle);
    ReadLocaleSettings(context_);

    if (!lock_.Acquire()) {
        messages_.Warning(LoginTitle(context_.AppTitle), lock_.RefusalText());
        End(1);
        return false;
    }
    // Scratch copies of the payroll data that a killed backup or restore left behind.
    files::RemoveAbandonedRunFolders();

    // When the settings don't fit, Start returns true with only that window shown; the rest of the
    // start waits for its settingsFixed or programEnded.
    if (IsWrongRegionalSettings(context_)) {
        regional_ = new frmWrongRegionalSettings(context_, messages_);
        connect(regional_, &frmWrongRegionalSettings::programEnded, this, &Program::End);
        connect(regional_, &frmWrongRegionalSettings::settingsFixed, this,
                &Program::RegionalSettingsFixed);
        regional_->show();
        return true;
    }
    return OpenDatabaseAndLogin();
}

void Program::RegionalSettingsFixed()
{
    // deleteLater rather than delete: this slot runs inside the regional window's own signal.
    if (regional_)
        regional_->deleteLater();
    // The settings just written are the ones the rest of the run reads.
    ReadLocaleSettings(context_);
    // Still wrong after the re-read: the program ends with code 1 without a further message from
    // here.
    if (IsWrongRegionalSettings(context_)) {
        End(1);
        return;
    }
    OpenDatabaseAndLogin();
}

bool Program::OpenDatabaseAndLogin()
{
    const QString folder = ReadDatabaseFolder(messages_, context_.AppTitle);
    // An empty folder means ReadDatabaseFolder has already told the user why.
    if (folder.isEmpty()) {
        End(1);
        return false;
    }
    SetDatabaseFolder(context_, folder);
    // Held shared for the whole run: no restore swaps the files under this copy.
    folderLock_ =
        std::make_unique<files::FileLock>(FolderLockPath(context_.DbFolder), kFolderLockMode);
    if (!SettleDatabaseFolder(context_.DbFolder, *folderLock_, messages_,
                              LoginTitle(context_.AppTitle), true)) {
        End(1);
        return false;
    }
    // The version is checked only when the open succeeded, because the check queries the open
    // database.
    if (!OpenMainDatabase(context_, messages_, options_.openBusyTimeoutMs) ||
        !CheckUpdateVersion(context_, messages_, kRequiredUpdateVersion)) {
        End(1);
        return false;
    }
    // The database opens, so its creation is over: what a killed creation or compaction left
    // behind can go.
    RemoveScratchFiles(context_.DbFolder);
    // These run only once the database is open and its version matches.
    FillDayNames(context_);
    InitSalaryGradeList(context_);
    InitNumberList(context_);
    return StartLogin();
}

bool Program::StartLogin()
{
    frmInitial::Options loginOptions;
    loginOptions.upgrade = options_.upgrade;
    loginOptions.today = options_.today;
    loginOptions.verify = options_.verifyCode;
    loginOptions.wait = options_.loginWait;
    login_ = new frmInitial(context_, messages_, loginOptions);
    connect(login_, &frmInitial::programEnded, this, &Program::End);
    connect(login_, &frmInitial::loginSucceeded, this, &Program::OpenMainWindow);
    // A false Load means the login window has already shown its message and ended the program, so
    // Start reports false too.
    if (!login_->Load())
        return false;
    login_->show();
    return true;
}

void Program::OpenMainWindow()
{
    // Deferred, because this slot runs from the login window's own loginSucceeded signal.
    if (login_)
        login_->deleteLater();
    main_ = new frmMdi(context_, messages_, options_.windows);
    connect(main_, &frmMdi::programEnded, this, &Program::End);
    main_->FillStatusBar();
    messages_.SetParentWindow(main_);
    main_->show();
}

void Program::End(int exitCode)
{
    // Several paths can reach End, for example a failure followed by a window closing; only the
    // first call's exit code is kept.
    if (ended_)
        return;
    ended_ = true;
    exitCode_ = exitCode;
    // Detached first, so no message is parented to a window that is about to go.
    messages_.SetParentWindow(nullptr);
    if (context_.AppDatabase.isOpen())
        context_.AppDatabase.Close();
    if (folderLock_)
        folderLock_->Release();
    emit finished(exitCode);
}

} // namespace shell
