// The batch run in processes of its own, for the tests that kill it. Started once, it reads one
// run a line from its standard input ("FILE GROUPPAYS"), forks a child that runs the real batch
// on that database file and writes one byte to descriptor 3 after each stored pay, writes the
// child's pid (four bytes) to its standard output, and once the child has ended (or was killed)
// one byte more. Forking this small process costs little; starting a new one costs much.
//
// pay_batch_child COMPANY TERM WORKDATE MASTER[,MASTER...]
#include "pay/window/batch_run.h"
#include "platform/locale/regional.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <cstdio>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int kMarks = 3;

void WriteAll(int fd, const void *data, std::size_t size)
{
    if (write(fd, data, size) != ssize_t(size))
        _exit(3);
}

[[noreturn]] void RunBatch(const pay::EngineContext &context,
                           const std::vector<std::int64_t> &masters, const QString &file,
                           int groupPays)
{
    paywindow::BatchOptions options;
    options.groupPays = groupPays;
    options.groupMilliseconds = 1 << 30; // groups by count alone
    options.stored = [](std::int64_t) {
        const char mark = 'p';
        WriteAll(kMarks, &mark, 1);
    };
    db::Database database = db::Database::Open(file);
    const paywindow::BatchResult result =
        paywindow::RunPayBatch(database, context, masters, nullptr, options);
    // No exit handlers: the run is all that is tested here.
    _exit(result.Complete() ? 0 : 1);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 5)
        return 2;
    regional::SetCurrent(regional::Greek());
    pay::EngineContext context;
    context.CurrentCompanyId = QString::fromLocal8Bit(argv[1]).toLongLong();
    context.CurrentPayTermId = QString::fromLocal8Bit(argv[2]).toInt();
    context.WorkDate = QDate::fromString(QString::fromLocal8Bit(argv[3]), Qt::ISODate);
    context.CurrentUserId = 1;
    context.StationCode = 1;
    context.CurrentCompanyTaxNo = QStringLiteral("094000001");
    std::vector<std::int64_t> masters;
    for (const QString &id : QString::fromLocal8Bit(argv[4]).split(QLatin1Char(',')))
        masters.push_back(id.toLongLong());

    char line[4096];
    while (fgets(line, sizeof line, stdin)) {
        const QStringList run = QString::fromLocal8Bit(line).trimmed().split(QLatin1Char(' '));
        if (run.size() != 2)
            return 2;
        const pid_t child = fork();
        if (child < 0)
            return 4;
        if (child == 0)
            RunBatch(context, masters, run[0], run[1].toInt());
        const std::int32_t pid = child;
        WriteAll(STDOUT_FILENO, &pid, sizeof pid);
        int status = 0;
        waitpid(child, &status, 0);
        const char ended = 'e';
        WriteAll(STDOUT_FILENO, &ended, 1);
    }
    _exit(0);
}
