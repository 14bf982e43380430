#include "maintenance-tool/tool_program.h"
#include "shell/qt_greek.h"
#include "shell/message_service.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    shell::InstallQtGreekTexts(app);
    QCoreApplication::setOrganizationName(QStringLiteral("Korvane"));
    QCoreApplication::setApplicationName(QStringLiteral("TarvinoPro"));
    QCoreApplication::setApplicationVersion(QStringLiteral(RAVELT_VERSION));
    // The program ends when its menu closes, not when a window happens to be the last one.
    QApplication::setQuitOnLastWindowClosed(false);

    shell::MessageService messages;
    tool::Program program(messages, {});
    QObject::connect(&program, &tool::Program::finished, &app, &QCoreApplication::exit,
                     Qt::QueuedConnection);
    if (!program.Start() || program.ended())
        return program.exitCode();
    return app.exec();
}
