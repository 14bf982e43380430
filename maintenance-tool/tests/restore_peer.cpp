// A restore run in a process of its own, for the tests that kill it halfway:
// restore_peer <archive> <database folder> <lock folder> <kill at step> [<failing rename>]
// restore_peer settle <database folder> <kill at step> [<failing rename>]
// The first runs a restore, the second settles what a killed restore left, as a start does.
// Kills itself (SIGKILL, as kill -9) after the given step of the run, 0 never; the rename of the
// given number fails, 0 none. Prints the number of steps it went through.
#include "maintenance-tool/restore.h"

#include <QCoreApplication>
#include <csignal>
#include <cstdio>

namespace {

struct Faults {
    int killAt = 0;
    int failAt = 0;
    int steps = 0;
    int renames = 0;

    void Step()
    {
        if (++steps == killAt)
            std::raise(SIGKILL);
    }

    bool Rename(const QString &from, const QString &to, QString *error)
    {
        if (++renames == failAt) {
            *error = QStringLiteral("Input/output error");
            return false;
        }
        return tool::RenameFile(from, to, error);
    }
};

int Settle(const QStringList &args, Faults &faults)
{
    shell::SwapHooks hooks;
    hooks.afterStep = [&] { faults.Step(); };
    hooks.rename = [&](const QString &from, const QString &to, QString *error) {
        return faults.Rename(from, to, error);
    };
    const shell::SwapRecovery recovery = shell::FinishUnfinishedSwap(args[2], hooks);
    std::printf("%d\n", faults.steps);
    return recovery.result == shell::SwapRecovery::Result::Stuck ? 1 : 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    Faults faults;
    if (args.size() >= 4 && args[1] == QLatin1String("settle")) {
        faults.killAt = args[3].toInt();
        faults.failAt = args.size() > 4 ? args[4].toInt() : 0;
        return Settle(args, faults);
    }
    if (args.size() < 5)
        return 2;
    tool::RestoreRequest request;
    request.archivePath = args[1];
    request.databaseFolder = args[2];
    request.databaseName = QStringLiteral("TarvinoPro.db");
    request.payrollLockFolder = args[3];
    request.busyTimeoutMs = 100;
    faults.killAt = args[4].toInt();
    faults.failAt = args.size() > 5 ? args[5].toInt() : 0;
    request.afterStep = [&] { faults.Step(); };
    request.rename = [&](const QString &from, const QString &to, QString *error) {
        return faults.Rename(from, to, error);
    };
    const tool::RestoreOutcome outcome = tool::RestoreArchive(request);
    std::printf("%d\n", faults.steps);
    return outcome.status == tool::RestoreOutcome::Status::Done ? 0 : 1;
}
