#include "app/program_windows.h"
#include "mail/smtp_settings.h"
#include "platform/db/database.h"
#include "platform/files/run_folder.h"
#include "platform/support/allocator.h"
#include "shell/application.h"
#include "shell/context/install_folders.h"
#include "shell/context/working_context.h"
#include "shell/messages/message_service.h"
#include "shell/startup/program.h"
#include "shell/startup/qt_greek.h"
#include "shell/startup/upgrade_runner.h"

int main(int argc, char *argv[])
{
    platformsupport::KeepFreedMemory();
    shell::Application app(argc, argv);
    shell::InstallQtGreekTexts(app);
    QCoreApplication::setOrganizationName(QStringLiteral("Korvane"));
    QCoreApplication::setApplicationName(QStringLiteral("TarvinoPro"));
    QCoreApplication::setApplicationVersion(QStringLiteral(RAVELT_VERSION));
    db::SetTemporaryFolder(files::RunFoldersRoot());
    // The program ends when its shell says so, not when a window happens to be the last one.
    QApplication::setQuitOnLastWindowClosed(false);

    shell::WorkingContext context;
    shell::MessageService messages;
    // What escapes every window's own handling ends in the common error box.
    app.SetMessages(&messages);
    shell::ProgramOptions options;
    options.upgrade = shell::ChainUpgradeRunner(shell::ProgramFolder());
    options.windows = app::AllProgramWindows();
    // A mail password that an earlier version left in a file leaves the disk at once; one that
    // cannot is the clerk's to know.
    if (const QString stuck = mail::MoveOldSmtpPassword(); !stuck.isEmpty())
        messages.Warning(QStringLiteral("Ηλεκτρονικό Ταχυδρομείο"), stuck);
    shell::Program program(context, messages, options);
    QObject::connect(&program, &shell::Program::finished, &app, &QCoreApplication::exit,
                     Qt::QueuedConnection);
    if (!program.Start() || program.ended())
        return program.exitCode();
    return app.exec();
}
