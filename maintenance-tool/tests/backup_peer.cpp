// A backup over several media in a process of its own, for the tests that kill it halfway:
// backup_peer <database folder> <drive folder> <capacity> <media> <inserted> <kill at request>
//             [<kill at commit>]
// The drive's media all have the given capacity, medium <inserted> in the drive. The run kills
// itself (SIGKILL, as kill -9) when it asks for medium <kill at request>, or just before it gives
// a file on a medium its name for the <kill at commit>th time (0 never); other requests are
// answered by putting that medium in.
#include "maintenance/media_backup.h"
#include "testing/files_fixture.h"
#include "testing/program_data.h"

#include <QCoreApplication>
#include <csignal>

int main(int argc, char *argv[])
{
    // The run folders of the test that started it.
    fixtures::UseProgramDataFolder();
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 7)
        return 2;
    const int media = args[4].toInt();
    fixtures::MediaDrive drive(args[2],
                               std::vector<std::int64_t>(std::size_t(media), args[3].toLongLong()),
                               args[5].toInt());
    const int killAt = args[6].toInt();
    maintenance::BackupJob job;
    job.application = QStringLiteral("TarvinoPro");
    job.databaseFolder = args[1];
    job.databaseName = QStringLiteral("TarvinoPro.db");
    job.label = QStringLiteral("TarvinoPro");
    maintenance::MediaRequests requests;
    requests.insert = [&](int number) {
        if (number == killAt)
            std::raise(SIGKILL);
        drive.Insert(number);
        return true;
    };
    const int killAtCommit = args.size() > 7 ? args[7].toInt() : 0;
    int commits = 0;
    requests.beforeCommit = [&] {
        if (++commits == killAtCommit)
            std::raise(SIGKILL);
    };
    const bool small = drive.BytesTotal() < maintenance::kSmallMediumBytes;
    requests.query = [small](std::int64_t &bytes) {
        if (small)
            bytes = 0;
    };
    const maintenance::BackupOutcome outcome =
        maintenance::RunMediaBackup(job, drive.AsVolume(), drive, requests);
    return outcome.status == maintenance::BackupOutcome::Status::Done ? 0 : 1;
}
