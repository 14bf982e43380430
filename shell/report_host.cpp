#include "shell/report_host.h"

#include "platform/report/report_engine.h"
#include "platform/report/report_output.h"
#include "shell/context/install_folders.h"
#include "shell/context/working_context.h"
#include "shell/main_window.h"
#include "shell/messages/guard.h"
#include "shell/messages/message_service.h"
#include "shell/window_coordination.h"

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QMdiSubWindow>
#include <QProgressDialog>
#include <QScreen>
#include <algorithm>

namespace shell {

ReportWindowHost::ReportWindowHost(WorkingContext &context, MessageService &messages,
                                   frmMdi *mainWindow)
    : context_(context), messages_(messages), mainWindow_(mainWindow)
{
}

ReportWindowHost::~ReportWindowHost() = default;

void ReportWindowHost::Message(report::MessageKind kind, const QString &title, const QString &text)
{
    switch (kind) {
    case report::MessageKind::Information:
        messages_.Info(title, text);
        break;
    case report::MessageKind::Warning:
        messages_.Warning(title, text);
        break;
    case report::MessageKind::Error:
        messages_.Error(title, text);
        break;
    }
}

bool ReportWindowHost::ToldHeldElsewhere(const QString &title, const std::exception &error)
{
    return ToldBusy(messages_, title, QStringLiteral("η εκτύπωση δεν ολοκληρώθηκε"), error);
}

bool ReportWindowHost::Question(const QString &title, const QString &text)
{
    return messages_.Question(title, text);
}

int ReportWindowHost::Exec(QDialog &dialog)
{
    // A dialog asked for from a window in front (a preview over a file tool) belongs to that
    // window, so that the desktop keeps the window above the tool while the dialog is open.
    QWidget *owner = QApplication::activeModalWidget();
    if (!owner)
        owner = mainWindow_;
    if (!dialog.parentWidget() && owner)
        dialog.setParent(owner, dialog.windowFlags() | Qt::Dialog);
    return messages_.Exec(dialog);
}

void ReportWindowHost::ShowWindow(QWidget *window)
{
    // The pass that laid the window out is over: its own progress box must not pass for a modal
    // window that the preview has to come in front of.
    ProgressEnd();
    // Under a modal window (a file tool and its print dialog) a child window of the main window
    // would open behind it, out of reach: the preview then comes in front of them, as a window
    // of its own that keeps them waiting until it is closed.
    if (QApplication::activeModalWidget()) {
        ShowInFront(window);
        return;
    }
    if (mainWindow_) {
        mainWindow_->AddChildWindow(window)->show();
        return;
    }
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
}

void ReportWindowHost::ShowInFront(QWidget *window)
{
    window->setParent(mainWindow_, Qt::Window);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowModality(Qt::ApplicationModal);
    const QWidget *over = mainWindow_ ? mainWindow_.data() : QApplication::activeModalWidget();
    if (const QScreen *screen = over ? over->screen() : QGuiApplication::primaryScreen()) {
        const QRect room = screen->availableGeometry();
        window->resize(window->size().boundedTo(room.size()));
        QRect place(QPoint(), window->size());
        place.moveCenter(over ? over->frameGeometry().center() : room.center());
        window->move(PlaceInside(place, room));
    }
    window->show();
    window->raise();
    window->activateWindow();
}

QDate ReportWindowHost::Today()
{
    return QDate::currentDate();
}

QString ReportWindowHost::LogoPath()
{
    return context_.LogoPath;
}

void ReportWindowHost::ProgressStart(const QString &title)
{
    progressTitle_ = title;
    progressClock_.start();
    cancelled_ = false;
}

bool ReportWindowHost::ProgressCancelled(int pages)
{
    if (!progressClock_.isValid())
        return false;
    if (!progress_ && progressClock_.elapsed() >= progressDelayMs_) {
        progress_ = std::make_unique<QProgressDialog>(mainWindow_);
        progress_->setObjectName(QStringLiteral("dlgReportProgress"));
        progress_->setWindowTitle(progressTitle_);
        progress_->setCancelButtonText(QStringLiteral("Διακοπή"));
        progress_->setRange(0, 0);
        progress_->setMinimumDuration(0);
        progress_->setWindowModality(Qt::WindowModal);
        QObject::connect(progress_.get(), &QProgressDialog::canceled,
                         [this] { cancelled_ = true; });
        progress_->show();
    }
    if (progress_)
        progress_->setLabelText(QStringLiteral("Σελίδες: %1").arg(pages));
    // A pass may hold its rows: until the modal box shows, the clerk's input waits, so that no
    // other window brings up a box while every other workstation's save waits on the rows.
    QCoreApplication::processEvents(progress_ ? QEventLoop::AllEvents
                                              : QEventLoop::ExcludeUserInputEvents);
    return cancelled_;
}

void ReportWindowHost::ProgressEnd()
{
    progress_.reset();
    progressClock_.invalidate();
}

report::ReportOutputs &ReportWindowHost::Outputs()
{
    return report::WindowOutputs();
}

QString ReportScriptText(int number)
{
    return report::ReportScriptText(number, InstallDataDir());
}

} // namespace shell
