#pragma once

#include "platform/report/report_host.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QString>
#include <memory>

class QProgressDialog;

namespace shell {

class MessageService;
class WorkingContext;
class frmMdi;

// The report engine's host in the program: boxes and dialogs through the message service,
// preview windows among the main window's child windows (in front of a modal window that is
// open), the system clock, the company's logo of the working context, and a progress box that
// appears when a pass takes more than a second.
class ReportWindowHost : public report::ReportHost {
public:
    ReportWindowHost(WorkingContext &context, MessageService &messages, frmMdi *mainWindow);
    ~ReportWindowHost() override;

    void Message(report::MessageKind kind, const QString &title, const QString &text) override;
    bool ToldHeldElsewhere(const QString &title, const std::exception &error) override;
    bool Question(const QString &title, const QString &text) override;
    int Exec(QDialog &dialog) override;
    void ShowWindow(QWidget *window) override;
    QDate Today() override;
    QString LogoPath() override;
    void ProgressStart(const QString &title) override;
    bool ProgressCancelled(int pages) override;
    void ProgressEnd() override;
    report::ReportOutputs &Outputs() override;
    // How long a pass runs before its progress box comes up.
    void SetProgressDelay(int ms) { progressDelayMs_ = ms; }

private:
    // A preview asked for under a modal window: a window of its own, modal in its turn.
    void ShowInFront(QWidget *window);

    WorkingContext &context_;
    MessageService &messages_;
    QPointer<frmMdi> mainWindow_;
    QString progressTitle_;
    QElapsedTimer progressClock_;
    std::unique_ptr<QProgressDialog> progress_;
    bool cancelled_ = false;
    int progressDelayMs_ = 1000;
};

// The text of report script `number` from the installation's data folder.
QString ReportScriptText(int number);

} // namespace shell
