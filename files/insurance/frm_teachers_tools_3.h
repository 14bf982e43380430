#pragma once

#include <QDialog>

class QCheckBox;
class QFrame;
class QProgressBar;
class QPushButton;

namespace shell {
class MessageService;
class WindowRegistry;
class WorkingContext;
class frmMdi;
} // namespace shell

namespace insurance {

// The one-off tool of the retroactive ΙΚΑ contributions of April 2002 to September 2003: once the
// clerk confirms that the contract types carry the raised rates, it writes a pay row of term 32
// per employee and company with the differences.
class frmTeachersTools_3 : public QDialog {
    Q_OBJECT
public:
    // `mainWindow` gives the caption (its status bar's first panel) and the icon.
    frmTeachersTools_3(shell::WorkingContext &context, shell::MessageService &messages,
                       shell::frmMdi *mainWindow, QWidget *parent = nullptr);

private:
    void BuildControls();
    void Check1_Click();
    void cmdComputeIKA_Click();
    void cmdStop_Click();
    // The run after the question.
    void Run();

    shell::WorkingContext &context_;
    shell::MessageService &messages_;
    shell::frmMdi *mainWindow_;
    QCheckBox *Check1 = nullptr;
    QPushButton *cmdComputeIKA = nullptr;
    QPushButton *cmdExit = nullptr;
    QFrame *sspProgress = nullptr;
    QProgressBar *ProgBarBatch = nullptr;
    QPushButton *cmdStop = nullptr;
    bool stopAsked_ = false;
};

// Adds "frmTeachersTools_3" (modal), which the hidden ΙΚΑ retroactive-contributions entry opens.
void RegisterRetroContributionsWindow(shell::WindowRegistry &registry);

} // namespace insurance
