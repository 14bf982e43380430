#pragma once

#include "maintenance/volume_list.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace maintenance {

// What the backup and restore windows share: the job's name on top, the help box, the drive row
// with its two buttons, the destination line, and the progress of a run with its stop button.
// A fixed dialog without a close box: during a run it cannot be left, and otherwise only through
// cmdExit (or Esc).
class MediaDialog : public QDialog {
    Q_OBJECT
public:
    MediaDialog(const QString &objectName, VolumeSource volumes, QSize size, QWidget *parent);

protected:
    void reject() override;
    void closeEvent(QCloseEvent *event) override;

    // Fills the drive list from the volume source, the first entry selected.
    void FillVolumes();
    std::optional<files::Volume> Selected() const;

    // Buttons and list off, stop on, for the length of a run.
    void SetRunning(bool running);
    // Shows how far the run is and lets the window handle its events; false once stop was
    // clicked.
    bool ShowProgress(double done, const QString &text);

    // Called when the selected drive changes.
    virtual void RefreshUserPath() = 0;
    virtual void StartClicked() = 0;

    QLabel *lbWhichSchool = nullptr;
    QPlainTextEdit *lbToolTip = nullptr;
    QLabel *lbMedia = nullptr;
    QComboBox *cmbRemovableDrives = nullptr;
    QPushButton *cmdStart = nullptr;
    QPushButton *cmdExit = nullptr;
    QLabel *lbUserPath = nullptr;
    QProgressBar *pbProgress = nullptr;
    QPushButton *cmdStop = nullptr;

private:
    VolumeSource volumeSource_;
    std::vector<files::Volume> volumes_;
    bool running_ = false;
    bool stopRequested_ = false;
};

} // namespace maintenance
