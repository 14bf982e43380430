/*
 * Drives the backup window. pStartBackup stores the job, and Load fills the texts, the help and
 * the drive list. Choosing a drive shows where the archive will go, Start runs the backup, and
 * Report tells the outcome. The chosen volume's kind picks the path: removable volumes go through
 * RunOnMedia and RunMediaBackup, which ask the clerk for media through the message service, and
 * every other kind goes to RunBackup. Progress goes through ShowProgress, whose false result asks
 * the run to stop.
 */
#include "maintenance/backup_window.h"

#include "maintenance/backup_texts.h"
#include "maintenance/media_backup.h"
#include "platform/files/run_folder.h"
#include "shell/controls/window_helpers.h"
#include "shell/messages/message_service.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace maintenance {

frmBackup::frmBackup(shell::MessageService &messages, VolumeSource volumes, QWidget *parent,
                     MediumSource media)
    : MediaDialog(QStringLiteral("frmBackup"), std::move(volumes), QSize(640, 480), parent),
      messages_(messages), media_(std::move(media))
{
}

void frmBackup::pStartBackup(const QString &pApplication, const QString &pDataBasePath,
                             const QString &pDataBaseName, const QString &pDatabase,
                             [[maybe_unused]] const QString &pDataBasePathSecond,
                             [[maybe_unused]] const QString &pDataBaseNameSecond,
                             const QString &pUserFileName, const QString &pUserFileNamePath,
                             bool pEnglishLanguage)
{
    // The second database pair is dropped here. job_ is what Load, RefreshUserPath, the run and
    // Report read afterwards, so it is set before Load.
    job_ = {pApplication,  pDataBasePath,     pDataBaseName,   pDatabase,
            pUserFileName, pUserFileNamePath, pEnglishLanguage};
    Load();
}

void frmBackup::Load()
{
    lbWhichSchool->setText(job_.label);
    setWindowTitle(BackupCaption(job_.application, job_.english));
    const BackupLabels labels = BackupWindowLabels(job_.english);
    lbMedia->setText(labels.media);
    cmdStart->setText(labels.start);
    cmdExit->setText(labels.exit);
    cmdStop->setText(labels.stop);
    // Only a job that is not in English gets the help text; an English job leaves the pane empty.
    lbToolTip->setPlainText(job_.english ? QString()
                                         : BackupHelpText(job_.databaseName, job_.databaseFolder));
    // FillVolumes ends with RefreshUserPath, so the path label is set from the job just stored.
    FillVolumes();
    shell::CenterForm(*this);
}

void frmBackup::RefreshUserPath()
{
    // Cleared first, so that no selection or a removable volume leaves the label empty.
    lbUserPath->clear();
    const std::optional<files::Volume> volume = Selected();
    if (volume && volume->kind != files::VolumeKind::Removable)
        lbUserPath->setText(ArchivePath(*volume, job_));
}

void frmBackup::StartClicked()
{
    const std::optional<files::Volume> volume = Selected();
    if (!volume) {
        messages_.Error(windowTitle(), NoMediaChosenText(job_.english));
        return;
    }
    // No is passed as the question's default answer; any other answer than yes returns before
    // anything is locked or touched.
    if (!messages_.Question(windowTitle(), StartQuestionText(job_.english), shell::Answer::No))
        return;

    // Locks the drive list, Start and Exit and clears any earlier stop request. SetRunning(false)
    // comes only after Report, so the window cannot close while the outcome box is up.
    SetRunning(true);
    files::RemoveAbandonedRunFolders();
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // The lambda's result is ShowProgress's, which is false once Stop was clicked; the run reads
    // that as a request to end.
    const BackupProgress progress = [this](const BackupStep &step) {
        return ShowProgress(step.done, ProgressText(step, job_.english));
    };
    const BackupOutcome outcome = volume->kind == files::VolumeKind::Removable
                                      ? RunOnMedia(*volume, progress)
                                      : RunBackup(job_, *volume, progress);
    // The wait cursor is restored before any outcome box is shown.
    QGuiApplication::restoreOverrideCursor();
    // When media were used, their count replaces the path label, for example 3 for an archive cut
    // over three media.
    if (outcome.media > 0)
        lbUserPath->setText(MediaUsedText(outcome.media, job_.english));
    Report(outcome, *volume);
    SetRunning(false);
}

BackupOutcome frmBackup::RunOnMedia(const files::Volume &volume, const BackupProgress &progress)
{
    // Copied once, because the request lambdas below capture it by reference and are called during
    // the run.
    const QString title = windowTitle();
    messages_.Info(title, FirstMediumText(job_.label, volume.path, job_.english));
    const std::unique_ptr<files::Medium> medium = media_(volume);
    // A negative total size means no medium could be read, so the run ends as NoMedium before
    // anything is written.
    if (medium->BytesTotal() < 0) {
        BackupOutcome none;
        none.status = BackupOutcome::Status::NoMedium;
        return none;
    }
    // A medium below kSmallMediumBytes (2000000 bytes) is small. For a small medium the query
    // below lowers the least room per part from kSmallestPart to 0.
    smallMedium_ = medium->BytesTotal() < kSmallMediumBytes;
    MediaRequests requests;
    // Called for media numbered from 2. A false answer from Confirm ends the run as cancelled.
    requests.insert = [&](int number) {
        return messages_.Confirm(title,
                                 NextMediumText(number, job_.label, volume.path, job_.english));
    };
    requests.unusable = [&] {
        messages_.Error(title, UnusableMediumText(volume.path, job_.english));
    };
    requests.query = [this](std::int64_t &bytes) {
        if (smallMedium_)
            bytes = 0;
    };
    return RunMediaBackup(job_, volume, *medium, requests, progress);
}

void frmBackup::Report(const BackupOutcome &outcome, const files::Volume &volume)
{
    using Status = BackupOutcome::Status;
    const QString title = windowTitle();
    // Each status gets one box, except MissingDatabase, which names the missing file and then adds
    // the general failure box with no detail.
    switch (outcome.status) {
    case Status::Done:
        messages_.Info(title, DoneText(job_.english));
        return;
    case Status::FolderNotMade:
        messages_.Error(title,
                        FolderNotMadeText(outcome.errorNumber, outcome.detail, job_.english));
        return;
    case Status::MissingDatabase:
        messages_.Error(title,
                        MissingDatabaseText(job_.databaseName, job_.databaseFolder, job_.english));
        messages_.Error(title, FailedText(QString(), job_.english));
        return;
    case Status::DatabaseHeld:
        // Another workstation's hold is no fault: told as the program tells every hold.
        messages_.Warning(
            title, FailedText(FailureText(outcome, volume.path, job_.english), job_.english));
        return;
    // Every other status gets an error box naming its failure together with the volume's path.
    default:
        messages_.Error(title,
                        FailedText(FailureText(outcome, volume.path, job_.english), job_.english));
        return;
    }
}

} // namespace maintenance
