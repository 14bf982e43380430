// The start of either program in a process of its own, with the account's folders as the
// program has them, for the tests of copies started in different sessions of the account:
// start_peer ravelt|raveltu [stay]
// Prints each message the start showed, one a line, then "--". With "stay" it goes on running
// until its input closes; it ends with the program's exit code (0 when it started).
#include "maintenance-tool/tool_program.h"
#include "platform/settings/settings.h"
#include "shell/context/working_context.h"
#include "shell/messages/message_service.h"
#include "shell/startup/program.h"
#include "testing/program_data.h"

#include <QApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>

namespace {

int Run(const std::function<bool()> &start, const std::function<int()> &exitCode,
        const shell::RecordingAnswerer &answers, bool stay)
{
    const bool started = start();
    for (const shell::Message &message : answers.messages())
        std::printf("%s\n", message.text.toUtf8().constData());
    std::printf("--\n");
    std::fflush(stdout);
    if (stay)
        while (std::getchar() != EOF) {
        }
    return started ? 0 : exitCode();
}

} // namespace

int main(int argc, char *argv[])
{
    // The settings are the process's own: the start refuses a second copy before it reads any.
    QTemporaryDir settingsDir;
    settings::SetBaseFolder(settingsDir.path());
    fixtures::UseProgramDataFolder();
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    const QStringList args = QApplication::arguments();
    const bool stay = args.size() > 2 && args[2] == QLatin1String("stay");
    shell::MessageService messages;
    shell::RecordingAnswerer answers(messages);
    if (args.size() > 1 && args[1] == QLatin1String("ravelt")) {
        shell::WorkingContext context;
        shell::Program program(context, messages, {});
        return Run([&] { return program.Start(); }, [&] { return program.exitCode(); }, answers,
                   stay);
    }
    if (args.size() > 1 && args[1] == QLatin1String("raveltu")) {
        tool::Program program(messages, {});
        return Run([&] { return program.Start(); }, [&] { return program.exitCode(); }, answers,
                   stay);
    }
    return 2;
}
