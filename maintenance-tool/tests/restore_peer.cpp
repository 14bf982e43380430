// A restore run in a process of its own, for the tests that kill it halfway:
// restore_peer <archive> <database folder> <lock folder> <kill at step> [<failing rename>]
// Kills itself (SIGKILL, as kill -9) after the given step of the run, 0 never; the rename of the
// given number fails, 0 none. Prints the number of steps it went through.
#include "maintenance-tool/restore.h"

#include <QCoreApplication>
#include <csignal>
#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 5)
        return 2;
    tool::RestoreRequest request;
    request.archivePath = args[1];
    request.databaseFolder = args[2];
    request.databaseName = QStringLiteral("TarvinoPro.db");
    request.payrollLockFolder = args[3];
    request.busyTimeoutMs = 100;
    const int killAt = args[4].toInt();
    const int failAt = args.size() > 5 ? args[5].toInt() : 0;
    int steps = 0;
    int renames = 0;
    request.afterStep = [&] {
        if (++steps == killAt)
            std::raise(SIGKILL);
    };
    request.rename = [&](const QString &from, const QString &to, QString *error) {
        if (++renames == failAt) {
            *error = QStringLiteral("Input/output error");
            return false;
        }
        return tool::RenameFile(from, to, error);
    };
    const tool::RestoreOutcome outcome = tool::RestoreArchive(request);
    std::printf("%d\n", steps);
    return outcome.status == tool::RestoreOutcome::Status::Done ? 0 : 1;
}
