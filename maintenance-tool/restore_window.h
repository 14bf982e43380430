#pragma once

#include "maintenance-tool/restore.h"
#include "maintenance/media_dialog.h"

#include <memory>

namespace files {
class RunFolder;
}

namespace shell {
class MessageService;
}

namespace tool {

// Where the restore window looks and how long it waits for another copy's lock.
struct RestoreEnvironment {
    maintenance::VolumeSource volumes = files::MountedVolumes;
    QString payrollLockFolder; // the payroll program's single-copy lock folder
    int busyTimeoutMs = 5000;
    // The waits of the session's code checks; none: the window keeps its own.
    shell::CodeThrottle *codeChecks = nullptr;
};

// The restore window: the database files back from an archive on a volume the clerk picks.
// Shown modally by the maintenance menu after pStartBackup has given it its job.
class frmRestore : public maintenance::MediaDialog {
    Q_OBJECT
public:
    frmRestore(shell::MessageService &messages, RestoreEnvironment environment,
               QWidget *parent = nullptr);

    // Takes the job and loads the window with it (texts, help, drive list).
    void pStartBackup(const QString &pApplication, const QString &pDataBasePath,
                      const QString &pDataBaseName, const QString &pDatabase, bool pAllTpf,
                      const QString &pUserFileNamePath, bool pEnglishLanguage);

private:
    void Load();
    void RefreshUserPath() override;
    void StartClicked() override;
    // Puts an archive over several removable media together in a folder of the run's own
    // (`gathering`, made here when needed), asking for each medium; false when the run ends
    // (the clerk cancelled or offered a wrong medium, or the archive cannot be put together),
    // with the reason in `failure` when there is one.
    bool GatherFromMedia(const QString &archivePath, const QString &volume,
                         std::unique_ptr<files::RunFolder> &gathering, QString *readPath,
                         QString *failure);
    RestoreOutcome Run(const QString &archivePath);
    // Asks to clear workstation rows left marked; true when they were cleared.
    bool ClearStationsInUse(const RestoreOutcome &outcome);
    shell::CodeThrottle &CodeChecks();
    void Report(const RestoreOutcome &outcome, const QString &archivePath);

    shell::MessageService &messages_;
    RestoreEnvironment environment_;
    RestoreJob job_;
    shell::CodeThrottle ownCodeChecks_;
};

} // namespace tool
