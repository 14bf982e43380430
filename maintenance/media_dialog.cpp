/*
 * Builds the shared dialog for media runs: a title label, a read-only help pane, a drive row with
 * Start and Exit, a path label, and a progress row with Stop. Subclasses fill the drive list
 * through FillVolumes and read the choice through Selected. They react through RefreshUserPath and
 * StartClicked, which the combo box and the Start button call. A run brackets itself with
 * SetRunning and reports through ShowProgress. While running_ is set, neither Exit, Escape nor a
 * close request ends the dialog.
 */
#include "maintenance/media_dialog.h"

#include "platform/db/database.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace maintenance {

MediaDialog::MediaDialog(const QString &objectName, VolumeSource volumes, QSize size,
                         QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      volumeSource_(std::move(volumes))
{
    setObjectName(objectName);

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
    // The help pane takes the palette's tooltip colours.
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
    // Exit and Stop turn auto-default off, so Enter presses only Start and never these two.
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
    // Stays off until SetRunning(true).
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
    // The size comes from the subclass, for example 640 by 480 for the backup window.
    setFixedSize(size);

    // Every change of drive calls the subclass's RefreshUserPath, so its path label follows the
    // choice.
    connect(cmbRemovableDrives, &QComboBox::currentIndexChanged, this,
            [this] { RefreshUserPath(); });
    connect(cmdStart, &QPushButton::clicked, this, [this] { StartClicked(); });
    connect(cmdExit, &QPushButton::clicked, this, &MediaDialog::reject);
    // Stop only sets a flag. ShowProgress reads it after handling events, and SetRunning clears it
    // at each start and end.
    connect(cmdStop, &QPushButton::clicked, this, [this] { stopRequested_ = true; });
}

void MediaDialog::FillVolumes()
{
    // volumes_ is the list that Selected maps the combo box's choice back onto, so both are
    // refilled together; without a source both are empty.
    volumes_ = volumeSource_ ? volumeSource_() : std::vector<files::Volume>{};
    FillDriveList(*cmbRemovableDrives, volumes_);
    RefreshUserPath();
}

std::optional<files::Volume> MediaDialog::Selected() const
{
    return SelectedVolume(*cmbRemovableDrives, volumes_);
}

void MediaDialog::SetRunning(bool running)
{
    running_ = running;
    stopRequested_ = false;
    cmdStart->setEnabled(!running);
    cmdExit->setEnabled(!running);
    cmbRemovableDrives->setEnabled(!running);
    cmdStop->setEnabled(running);
    // The bar returns to 0 and shows its text only during a run.
    pbProgress->setValue(0);
    pbProgress->setTextVisible(running);
}

bool MediaDialog::ShowProgress(double done, const QString &text)
{
    // done is a fraction that is truncated, so 0.375 gives 37.
    pbProgress->setValue(int(done * 100));
    // %p% is the bar's own percent placeholder, shown after the step's text.
    pbProgress->setFormat(text + QStringLiteral("  %p%"));
    // One thread: the window repaints and the stop button is heard between steps.
    {
        // The window is modal: nothing else of the program acts while the run holds its files.
        const db::ModalYield modal;
        QCoreApplication::processEvents();
    }
    // The result is true to keep the run going, and false once Stop was clicked during these
    // events or earlier.
    return !stopRequested_;
}

void MediaDialog::reject()
{
    // During a run the window stays: the run ends with its own message.
    if (!running_)
        QDialog::reject();
}

void MediaDialog::closeEvent(QCloseEvent *event)
{
    // While running, the close is ignored, so a run that still holds its files is not cut off.
    if (running_)
        event->ignore();
    else
        QDialog::closeEvent(event);
}

} // namespace maintenance
