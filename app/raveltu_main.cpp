#include "maintenance-tool/tool_program.h"
#include "platform/db/database.h"
#include "platform/files/run_folder.h"
#include "shell/application.h"
#include "shell/messages/message_service.h"
#include "shell/startup/qt_greek.h"

int main(int argc, char *argv[])
{
    shell::Application app(argc, argv);
    shell::InstallQtGreekTexts(app);
    QCoreApplication::setOrganizationName(QStringLiteral("Korvane"));
    QCoreApplication::setApplicationName(QStringLiteral("TarvinoPro"));
    QCoreApplication::setApplicationVersion(QStringLiteral(RAVELT_VERSION));
    db::SetTemporaryFolder(files::RunFoldersRoot());
    // The program ends when its menu closes, not when a window happens to be the last one.
    QApplication::setQuitOnLastWindowClosed(false);

    shell::MessageService messages;
    // What escapes every window's own handling ends in the common error box.
    app.SetMessages(&messages);
    tool::Program program(messages, {});
    QObject::connect(&program, &tool::Program::finished, &app, &QCoreApplication::exit,
                     Qt::QueuedConnection);
    if (!program.Start() || program.ended())
        return program.exitCode();
    return app.exec();
}
