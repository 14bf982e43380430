#pragma once

#include "maintenance-tool/menu_window.h"
#include "shell/startup/startup.h"

#include <QObject>
#include <QPointer>

namespace shell {
class MessageService;
}

namespace tool {

inline constexpr const char *kToolLockName = "raveltu.lock";

struct ToolOptions {
    // Folder of the single-copy locks of both programs; "" the account's application-data
    // folder.
    QString lockFolder;
    MenuEnvironment environment;
};

// The running maintenance program: the start checks, then the menu until it closes. The
// program ends when `finished` is emitted.
class Program : public QObject {
    Q_OBJECT
public:
    Program(shell::MessageService &messages, ToolOptions options);
    ~Program() override;

    // Runs the start checks and shows the menu. False when the program has ended already (a
    // message told why); exitCode() then holds the process's exit code.
    bool Start();

    bool ended() const { return ended_; }
    int exitCode() const { return exitCode_; }
    QString DbFolder() const { return dbFolder_; }
    frmInitial *menu() const { return menu_; }

signals:
    void finished(int exitCode);

private:
    void End(int exitCode);

    shell::MessageService &messages_;
    ToolOptions options_;
    shell::SingleCopyLock lock_;
    QString dbFolder_;
    QPointer<frmInitial> menu_;
    bool ended_ = false;
    int exitCode_ = 0;
};

} // namespace tool
