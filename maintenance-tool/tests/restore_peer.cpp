// A restore run in a process of its own, for the tests that kill it halfway:
// restore_peer <archive> <database folder> <lock folder> <kill at step> [<failing rename>]
// restore_peer settle <database folder> <kill at step> [<failing rename>]
// restore_peer gather <drive folder> <capacity> <media> <inserted> <kill at request>
// The first runs a restore, the second settles what a killed restore left, as a start does, the
// third puts an archive over several media together in a run folder as the restore window does,
// killing itself when it asks for medium <kill at request>.
// Kills itself (SIGKILL, as kill -9) after the given step of the run, 0 never; the rename of the
// given number fails, 0 none. Prints the number of steps it went through.
#include "maintenance-tool/restore.h"
#include "maintenance-tool/spanned_restore.h"
#include "platform/files/run_folder.h"
#include "testing/files_fixture.h"
#include "testing/program_data.h"

#include <QCoreApplication>
#include <QDir>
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

int Gather(const QStringList &args)
{
    const int media = args[4].toInt();
    fixtures::MediaDrive drive(args[2],
                               std::vector<std::int64_t>(std::size_t(media), args[3].toLongLong()),
                               args[5].toInt());
    const int killAt = args[6].toInt();
    tool::MediaAnswers answers;
    answers.insert = [&](int number) {
        if (number == killAt)
            std::raise(SIGKILL);
        drive.Insert(number);
        return true;
    };
    tool::GatherLimits limits;
    limits.maxBytes = tool::kMaxRestoreBytes;
    const files::RunFolder run;
    const QString name = QStringLiteral("TarvinoPro.tpf");
    const tool::Gathered gathered =
        tool::GatherArchive(QDir(args[2]).filePath(name), run.filePath(name), answers, limits);
    return gathered.status == tool::Gathered::Status::Done ? 0 : 1;
}

} // namespace

int main(int argc, char *argv[])
{
    // The run folders of the test that started it.
    fixtures::UseProgramDataFolder();
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    Faults faults;
    if (args.size() >= 4 && args[1] == QLatin1String("settle")) {
        faults.killAt = args[3].toInt();
        faults.failAt = args.size() > 4 ? args[4].toInt() : 0;
        return Settle(args, faults);
    }
    if (args.size() >= 7 && args[1] == QLatin1String("gather"))
        return Gather(args);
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
