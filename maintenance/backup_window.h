#pragma once

#include "maintenance/backup.h"
#include "maintenance/volume_list.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace shell {
class MessageService;
}

namespace maintenance {

// The backup window: the database files into one archive on a volume the clerk picks. Shown
// modally by both programs after pStartBackup has given it its job; left only through cmdExit.
class frmBackup : public QDialog {
    Q_OBJECT
public:
    explicit frmBackup(shell::MessageService &messages,
                       VolumeSource volumes = files::MountedVolumes, QWidget *parent = nullptr);

    // Takes the job and loads the window with it (texts, help, drive list). The second database
    // pair has no use in this system: both programs leave it empty.
    void pStartBackup(const QString &pApplication, const QString &pDataBasePath,
                      const QString &pDataBaseName, const QString &pDatabase,
                      const QString &pDataBasePathSecond, const QString &pDataBaseNameSecond,
                      const QString &pUserFileName, const QString &pUserFileNamePath,
                      bool pEnglishLanguage);

    const BackupJob &job() const { return job_; }

protected:
    void reject() override;
    void closeEvent(QCloseEvent *event) override;

private:
    void Load();
    void RefreshUserPath();
    void StartClicked();
    void RunOn(const files::Volume &volume);
    void SetRunning(bool running);
    bool ShowStep(const BackupStep &step);
    void Report(const BackupOutcome &outcome, const files::Volume &volume);

    shell::MessageService &messages_;
    VolumeSource volumeSource_;
    std::vector<files::Volume> volumes_;
    BackupJob job_;
    bool running_ = false;
    bool stopRequested_ = false;

    QLabel *lbWhichSchool = nullptr;
    QPlainTextEdit *lbToolTip = nullptr;
    QLabel *lbMedia = nullptr;
    QComboBox *cmbRemovableDrives = nullptr;
    QPushButton *cmdStart = nullptr;
    QPushButton *cmdExit = nullptr;
    QLabel *lbUserPath = nullptr;
    QProgressBar *pbProgress = nullptr;
    QPushButton *cmdStop = nullptr;
};

} // namespace maintenance
