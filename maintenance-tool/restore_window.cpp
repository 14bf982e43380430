/*
 * Runs a restore from the window. The clerk picks a volume and confirms; StartClicked then finds
 * the archive and, on removable media, gathers its parts into a run folder. It runs RestoreArchive
 * with progress in the window and reports the outcome in message boxes. When workstations are
 * marked in use, the clerk may clear them under the supervisor's code, and the restore is run once
 * more. Every exit from StartClicked after SetRunning(true) calls SetRunning(false) again.
 */
#include "maintenance-tool/restore_window.h"

#include "maintenance-tool/error_boxes.h"
#include "maintenance-tool/restore_checks.h"
#include "maintenance-tool/restore_texts.h"
#include "maintenance-tool/spanned_restore.h"
#include "maintenance/backup_texts.h"
#include "platform/files/run_folder.h"
#include "shell/controls/window_helpers.h"
#include "shell/messages/guard.h"
#include "shell/messages/message_service.h"
#include "shell/startup/code_checks.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace tool {

// The window's name, its size and the environment's volumes go to MediaDialog. The environment is
// moved in and kept for the lock folder, the busy timeout and the code throttle.
frmRestore::frmRestore(shell::MessageService &messages, RestoreEnvironment environment,
                       QWidget *parent)
    : MediaDialog(QStringLiteral("frmRestore"), environment.volumes, QSize(640, 360), parent),
      messages_(messages), environment_(std::move(environment))
{
}

void frmRestore::pStartBackup(const QString &pApplication, const QString &pDataBasePath,
                              const QString &pDataBaseName, const QString &pDatabase, bool pAllTpf,
                              const QString &pUserFileNamePath, bool pEnglishLanguage)
{
    // The arguments follow RestoreJob's field order: pDatabase becomes the label of the media, and
    // pUserFileNamePath becomes the user folder.
    job_ = {pApplication, pDataBasePath,     pDataBaseName,   pDatabase,
            pAllTpf,      pUserFileNamePath, pEnglishLanguage};
    // Load runs only after job_ is set, because every text it sets depends on the job's language.
    Load();
}

void frmRestore::Load()
{
    lbWhichSchool->setText(job_.label);
    setWindowTitle(RestoreCaption(job_.application, job_.english));
    const maintenance::BackupLabels labels = maintenance::BackupWindowLabels(job_.english);
    lbMedia->setText(labels.media);
    cmdStart->setText(labels.start);
    cmdExit->setText(labels.exit);
    cmdStop->setText(labels.stop);
    lbToolTip->setPlainText(job_.english ? QString() : RestoreHelpText());
    FillVolumes();
    shell::CenterForm(*this);
}

void frmRestore::RefreshUserPath()
{
    lbUserPath->clear();
    const std::optional<files::Volume> volume = Selected();
    // A removable volume holds the archive at its root, so only other kinds show a folder.
    if (volume && volume->kind != files::VolumeKind::Removable)
        lbUserPath->setText(ArchiveFolder(*volume, job_));
}

void frmRestore::StartClicked()
{
    const QString title = windowTitle();
    const std::optional<files::Volume> volume = Selected();
    if (!volume) {
        messages_.Error(title, RestoreNoMediaChosenText(job_.english));
        return;
    }
    if (!messages_.Question(title, RestoreQuestionText(job_.english), shell::Answer::Yes))
        return;

    SetRunning(true);
    // Clears what earlier runs left behind before this run may make a folder of its own.
    files::RemoveAbandonedRunFolders();
    const QString archivePath = FindArchive(*volume, job_);
    if (archivePath.isEmpty()) {
        messages_.Error(title, RestoreFailedText(QString(), job_.english));
        SetRunning(false);
        return;
    }
    const bool removable = volume->kind == files::VolumeKind::Removable;
    const QString prompt =
        removable ? LastMediumPromptText(archivePath, job_.label, volume->path, job_.english)
                  : RestorePromptText(archivePath, job_.english);
    if (!messages_.Confirm(title, prompt)) {
        SetRunning(false);
        return;
    }

    std::unique_ptr<files::RunFolder> gathering;
    QString readPath = archivePath;
    QString failure;
    // Only removable volumes are gathered. `gathering` lives in this function, so the gathered
    // copy lasts through the run and the report and goes when StartClicked returns.
    if (removable && !GatherFromMedia(archivePath, volume->path, gathering, &readPath, &failure)) {
        messages_.Error(title, RestoreFailedText(failure, job_.english));
        SetRunning(false);
        return;
    }
    RestoreOutcome outcome = Run(readPath);
    // Only one retry is made: if stations are still marked, the second outcome is reported as it
    // stands.
    if (outcome.status == RestoreOutcome::Status::StationsInUse && ClearStationsInUse(outcome))
        outcome = Run(readPath);
    Report(outcome, archivePath);
    SetRunning(false);
}

bool frmRestore::GatherFromMedia(const QString &archivePath, const QString &volume,
                                 std::unique_ptr<files::RunFolder> &gathering, QString *readPath,
                                 QString *failure)
{
    const QString title = windowTitle();
    const QString name = QFileInfo(archivePath).fileName();
    // The drive must hold the last medium; otherwise nothing is read and the wrong-medium box is
    // shown.
    if (NotTheLastMedium(QFileInfo(archivePath).absolutePath(), name)) {
        messages_.Error(title, WrongMediumText(volume, job_.english));
        return false;
    }
    // A whole archive on one medium is read where it lies: no run folder.
    if (!QFileInfo(archivePath).isFile() || !IsArchivePart(archivePath))
        return true;
    MediaAnswers answers;
    // Each further medium is confirmed by its number, and a wrong one is reported in its own box.
    answers.insert = [&](int number) {
        return messages_.Confirm(title,
                                 RestoreMediumText(number, job_.label, volume, job_.english));
    };
    answers.wrongMedium = [&] { messages_.Error(title, WrongMediumText(volume, job_.english)); };
    GatherLimits limits;
    // The cap is the lesser of the fixed maximum and RestoreCap: 100 MB of databases now gives 800
    // MB, below the 4 GiB maximum.
    limits.maxBytes = std::min(kMaxRestoreBytes, RestoreCap(job_.databaseFolder));
    limits.freeBytes = files::FreeBytes;
    // The reasons name the root, which is still there when the clerk reads them; the run's own
    // folder goes with the run. Its room is looked at before the folder is made.
    const QString root = files::RunFoldersRoot();
    Gathered gathered;
    gathered.needed = RoomToGather(archivePath, limits);
    gathered.free = files::FreeBytes(root);
    // A negative need or free count means unknown, and gathering is then tried anyway; only a
    // known shortfall stops it before the run folder is made.
    if (gathered.needed >= 0 && gathered.free >= 0 && gathered.needed > gathered.free) {
        gathered.status = Gathered::Status::NoRoom;
    } else {
        gathering = std::make_unique<files::RunFolder>(root);
        if (gathering->isValid()) {
            const QString target = gathering->filePath(name);
            gathered = GatherArchive(archivePath, target, answers, limits);
            // readPath moves to the gathered copy only on Done; Whole leaves it at the archive on
            // the medium.
            if (gathered.status == Gathered::Status::Done)
                *readPath = target;
        } else {
            gathered.status = Gathered::Status::Unwritable;
        }
    }
    switch (gathered.status) {
    case Gathered::Status::Whole:
    case Gathered::Status::Done:
        return true;
    default:
        break;
    }
    gathered.folder = root;
    *failure = GatherFailureReason(gathered, job_.english);
    return false;
}

RestoreOutcome frmRestore::Run(const QString &archivePath)
{
    // The wait cursor covers the whole run and is restored before the outcome is returned.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    RestoreRequest request;
    request.archivePath = archivePath;
    request.databaseFolder = job_.databaseFolder;
    request.databaseName = job_.databaseName;
    // The cap, the free-space check and the rename keep the request's defaults.
    request.payrollLockFolder = environment_.payrollLockFolder;
    request.busyTimeoutMs = environment_.busyTimeoutMs;
    const RestoreOutcome outcome = RestoreArchive(request, [this](const RestoreStep &step) {
        // The fraction is file over files, and max guards against zero files; the swap step, where
        // file equals files, shows 1.0. ShowProgress's answer is passed back, so stopping in the
        // window ends the restore before the swap.
        return ShowProgress(double(step.file) / std::max(step.files, 1),
                            RestoreProgressText(step, job_.english));
    });
    QGuiApplication::restoreOverrideCursor();
    return outcome;
}

bool frmRestore::ClearStationsInUse(const RestoreOutcome &outcome)
{
    const QString title = windowTitle();
    if (!messages_.DangerQuestion(
            title, StationsInUseQuestion(outcome.detail, job_.application, job_.english)))
        return false;
    const std::optional<QString> code =
        shell::AskSupervisorCode(messages_, this, title, SupervisorCodePrompt(job_.english));
    if (!code)
        return false;
    try {
        // Uses the throttle from CodeChecks, so wrong codes count in the session's throttle when
        // the environment gives one.
        if (ClearStations(job_.databaseFolder, job_.databaseName, outcome.stations, CodeChecks(),
                          *code))
            return true;
        messages_.Error(title, WrongCodeText(job_.english));
    } catch (const db::Error &error) {
        // ToldBusy covers a busy database with its own text; when it does not, the system's error
        // code and message are shown.
        if (!shell::ToldBusy(messages_, title,
                             QStringLiteral("οι σταθμοί εργασίας δεν αποδεσμεύτηκαν"), error))
            ShowSystemError(messages_, title, QStringLiteral("Αποδέσμευση Σταθμών Εργασίας"),
                            error.code(), error.message());
    }
    return false;
}

shell::CodeThrottle &frmRestore::CodeChecks()
{
    // The environment's throttle when it has one, so other windows share the wait between tries;
    // otherwise this window's own.
    return environment_.codeChecks ? *environment_.codeChecks : ownCodeChecks_;
}

void frmRestore::Report(const RestoreOutcome &outcome, const QString &archivePath)
{
    using Status = RestoreOutcome::Status;
    const QString title = windowTitle();
    if (outcome.status == Status::Done) {
        messages_.Info(title, RestoreDoneText(job_.english));
        return;
    }
    // NoArchive and InUse get their own box first; R5 then follows for every failure, with an
    // empty reason for those two.
    if (outcome.status == Status::NoArchive)
        messages_.Error(title, ArchiveMissingText(archivePath, job_.english));
    else if (outcome.status == Status::InUse)
        messages_.Error(title, ProgramOpenText(job_.databaseName, job_.application, job_.english));
    messages_.Error(title,
                    RestoreFailedText(RestoreFailureReason(outcome, job_.english), job_.english));
}

} // namespace tool
