#pragma once

#include "maintenance/backup.h"
#include "maintenance/media_dialog.h"

namespace shell {
class MessageService;
}

namespace maintenance {

// The backup window: the database files into one archive on a volume the clerk picks. Shown
// modally by both programs after pStartBackup has given it its job.
class frmBackup : public MediaDialog {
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

private:
    void Load();
    void RefreshUserPath() override;
    void StartClicked() override;
    void Report(const BackupOutcome &outcome, const files::Volume &volume);

    shell::MessageService &messages_;
    BackupJob job_;
};

} // namespace maintenance
