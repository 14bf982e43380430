#include "maintenance/backup_window.h"

#include "maintenance/backup_texts.h"
#include "shell/message_service.h"
#include "shell/window_helpers.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace maintenance {

frmBackup::frmBackup(shell::MessageService &messages, VolumeSource volumes, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      messages_(messages), volumeSource_(std::move(volumes))
{
    setObjectName(QStringLiteral("frmBackup"));

    lbWhichSchool = new QLabel(this);
    lbWhichSchool->setObjectName(QStringLiteral("lbWhichSchool"));
    lbWhichSchool->setAlignment(Qt::AlignCenter);
    QFont bold = lbWhichSchool->font();
    bold.setBold(true);
    lbWhichSchool->setFont(bold);

    lbToolTip = new QPlainTextEdit(this);
    lbToolTip->setObjectName(QStringLiteral("lbToolTip"));
    lbToolTip->setReadOnly(true);
    lbToolTip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QPalette tip = lbToolTip->palette();
    tip.setColor(QPalette::Base, tip.color(QPalette::ToolTipBase));
    tip.setColor(QPalette::Text, tip.color(QPalette::ToolTipText));
    lbToolTip->setPalette(tip);

    lbMedia = new QLabel(this);
    lbMedia->setObjectName(QStringLiteral("lbMedia"));
    lbMedia->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    cmbRemovableDrives = new QComboBox(this);
    cmbRemovableDrives->setObjectName(QStringLiteral("cmbRemovableDrives"));
    cmbRemovableDrives->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cmbRemovableDrives->setMinimumContentsLength(18);
    cmdStart = new QPushButton(this);
    cmdStart->setObjectName(QStringLiteral("cmdStart"));
    cmdStart->setDefault(true);
    cmdExit = new QPushButton(this);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    cmdExit->setAutoDefault(false);

    lbUserPath = new QLabel(this);
    lbUserPath->setObjectName(QStringLiteral("lbUserPath"));
    lbUserPath->setTextInteractionFlags(Qt::TextSelectableByMouse);
    pbProgress = new QProgressBar(this);
    pbProgress->setObjectName(QStringLiteral("pbProgress"));
    pbProgress->setRange(0, 100);
    pbProgress->setValue(0);
    pbProgress->setTextVisible(false);
    cmdStop = new QPushButton(this);
    cmdStop->setObjectName(QStringLiteral("cmdStop"));
    cmdStop->setAutoDefault(false);
    cmdStop->setEnabled(false);

    auto *driveRow = new QHBoxLayout;
    driveRow->addWidget(lbMedia, 1);
    driveRow->addWidget(cmbRemovableDrives, 2);
    driveRow->addWidget(cmdStart);
    driveRow->addWidget(cmdExit);
    auto *progressRow = new QHBoxLayout;
    progressRow->addWidget(pbProgress, 1);
    progressRow->addWidget(cmdStop);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lbWhichSchool);
    layout->addWidget(lbToolTip, 1);
    layout->addLayout(driveRow);
    layout->addWidget(lbUserPath);
    layout->addLayout(progressRow);
    setFixedSize(640, 480);

    connect(cmbRemovableDrives, &QComboBox::currentIndexChanged, this, &frmBackup::RefreshUserPath);
    connect(cmdStart, &QPushButton::clicked, this, &frmBackup::StartClicked);
    connect(cmdExit, &QPushButton::clicked, this, &frmBackup::reject);
    connect(cmdStop, &QPushButton::clicked, this, [this] { stopRequested_ = true; });
}

void frmBackup::pStartBackup(const QString &pApplication, const QString &pDataBasePath,
                             const QString &pDataBaseName, const QString &pDatabase,
                             [[maybe_unused]] const QString &pDataBasePathSecond,
                             [[maybe_unused]] const QString &pDataBaseNameSecond,
                             const QString &pUserFileName, const QString &pUserFileNamePath,
                             bool pEnglishLanguage)
{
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
    lbToolTip->setPlainText(job_.english ? QString()
                                         : BackupHelpText(job_.databaseName, job_.databaseFolder));
    volumes_ = volumeSource_ ? volumeSource_() : std::vector<files::Volume>{};
    FillDriveList(*cmbRemovableDrives, volumes_);
    RefreshUserPath();
    shell::CenterForm(*this);
}

void frmBackup::RefreshUserPath()
{
    lbUserPath->clear();
    const std::optional<files::Volume> volume = SelectedVolume(*cmbRemovableDrives, volumes_);
    if (volume && volume->kind != files::VolumeKind::Removable)
        lbUserPath->setText(ArchivePath(*volume, job_));
}

void frmBackup::StartClicked()
{
    const std::optional<files::Volume> volume = SelectedVolume(*cmbRemovableDrives, volumes_);
    if (!volume) {
        messages_.Error(windowTitle(), NoMediaChosenText(job_.english));
        return;
    }
    if (!messages_.Question(windowTitle(), StartQuestionText(job_.english), shell::Answer::No))
        return;
    RunOn(*volume);
}

void frmBackup::RunOn(const files::Volume &volume)
{
    SetRunning(true);
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const BackupOutcome outcome =
        RunBackup(job_, volume, [this](const BackupStep &step) { return ShowStep(step); });
    QGuiApplication::restoreOverrideCursor();
    Report(outcome, volume);
    SetRunning(false);
}

void frmBackup::SetRunning(bool running)
{
    running_ = running;
    stopRequested_ = false;
    cmdStart->setEnabled(!running);
    cmdExit->setEnabled(!running);
    cmbRemovableDrives->setEnabled(!running);
    cmdStop->setEnabled(running);
    pbProgress->setValue(0);
    pbProgress->setTextVisible(running);
}

bool frmBackup::ShowStep(const BackupStep &step)
{
    pbProgress->setValue(int(step.done * 100));
    pbProgress->setFormat(ProgressText(step, job_.english) + QStringLiteral("  %p%"));
    // One thread: the window repaints and the stop button is heard between steps.
    QCoreApplication::processEvents();
    return !stopRequested_;
}

void frmBackup::Report(const BackupOutcome &outcome, const files::Volume &volume)
{
    using Status = BackupOutcome::Status;
    const QString title = windowTitle();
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
    default:
        messages_.Error(title,
                        FailedText(FailureText(outcome, volume.path, job_.english), job_.english));
        return;
    }
}

void frmBackup::reject()
{
    // During a run the window stays: the run ends with its own message.
    if (!running_)
        QDialog::reject();
}

void frmBackup::closeEvent(QCloseEvent *event)
{
    if (running_)
        event->ignore();
    else
        QDialog::closeEvent(event);
}

} // namespace maintenance
