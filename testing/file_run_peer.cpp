// A writer of a file for others killed in the middle of its write, as a power cut or kill -9
// would stop it: file_run_peer <folder> <file name>
// Takes the file's run, writes part of the content into its temporary file and kills itself
// (SIGKILL), leaving what a killed run of the bank, registry or text writers leaves.
#include "platform/files/file_run.h"

#include <QCoreApplication>
#include <QTemporaryFile>
#include <csignal>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 3)
        return 2;
    const files::FileRun run(args[1], args[2]);
    if (!run.held())
        return 3;
    QTemporaryFile temporary(run.TemporaryPattern());
    if (!temporary.open())
        return 4;
    temporary.write("<Document><CstmrCdtTrfInitn><PmtInf><CdtTrfTxInf><Cdtr><Nm>ΠΑΠΑ");
    temporary.flush();
    // The writers name their file for its rename: from then on it shows in the folder.
    if (temporary.fileName().isEmpty())
        return 5;
    std::raise(SIGKILL);
    return 5;
}
