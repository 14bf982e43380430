#pragma once

#include "maintenance/backup.h"
#include "maintenance/media_dialog.h"
#include "platform/files/medium.h"

#include <memory>

namespace shell {
class MessageService;
}

namespace maintenance {

// The medium in a removable volume's drive; tests give media of their own.
using MediumSource = std::function<std::unique_ptr<files::Medium>(const files::Volume &)>;

// The backup window: the database files into one archive on a volume the clerk picks. Shown
// modally by both programs after pStartBackup has given it its job.
class frmBackup : public MediaDialog {
    Q_OBJECT
public:
    explicit frmBackup(shell::MessageService &messages,
                       VolumeSource volumes = files::MountedVolumes, QWidget *parent = nullptr,
                       MediumSource media = files::MediumOf);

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
    // The run on a removable volume: the first medium asked for, its size checked, further
    // media asked for as the archive needs them.
    BackupOutcome RunOnMedia(const files::Volume &volume, const BackupProgress &progress);
    void Report(const BackupOutcome &outcome, const files::Volume &volume);

    shell::MessageService &messages_;
    MediumSource media_;
    BackupJob job_;
    bool smallMedium_ = false;
};

} // namespace maintenance
