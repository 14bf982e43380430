#pragma once

#include "platform/files/file_lock.h"
#include "shell/startup/login_data.h"
#include "shell/startup/startup.h"
#include "shell/startup/upgrade_runner.h"
#include "shell/window_registry.h"

#include <QDate>
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

namespace shell {

class MessageService;
class WorkingContext;
class frmInitial;
class frmMdi;
class frmWrongRegionalSettings;

struct ProgramOptions {
    // Folder of the single-copy lock; empty: the account's application-data folder.
    QString lockFolder;
    // How long a database file locked by another workstation is waited for at start-up.
    int openBusyTimeoutMs = 5000;
    UpgradeRunner upgrade;
    std::function<QDate()> today = [] { return QDate::currentDate(); };
    // The login's check of a code against a stored hash, and its wait after wrong codes;
    // empty: the real ones.
    CodeVerifier verifyCode;
    std::function<void(int ms)> loginWait;
    // The windows the main window opens by name: the shell's own, and those the program adds.
    WindowRegistry windows = ShellWindows();
};

// The running program: start-up, the regional-settings window when the settings don't fit (its
// fix lets the start go on), the login window and the main window after it. The program ends
// when `finished` is emitted.
class Program : public QObject {
    Q_OBJECT
public:
    Program(WorkingContext &context, MessageService &messages, ProgramOptions options);
    ~Program() override;

    // Runs the start-up up to the window it shows. False when the program has ended already
    // (a message told why); exitCode() then holds the process's exit code.
    bool Start();

    bool ended() const { return ended_; }
    int exitCode() const { return exitCode_; }

    frmWrongRegionalSettings *regionalWindow() const;
    frmInitial *loginWindow() const;
    frmMdi *mainWindow() const;

signals:
    void finished(int exitCode);

private:
    bool OpenDatabaseAndLogin();
    void RegionalSettingsFixed();
    bool StartLogin();
    void OpenMainWindow();
    void End(int exitCode);

    WorkingContext &context_;
    MessageService &messages_;
    ProgramOptions options_;
    SingleCopyLock lock_;
    std::unique_ptr<files::FileLock> folderLock_; // the database folder's, shared
    QPointer<frmWrongRegionalSettings> regional_;
    QPointer<frmInitial> login_;
    QPointer<frmMdi> main_;
    bool ended_ = false;
    int exitCode_ = 0;
};

} // namespace shell
