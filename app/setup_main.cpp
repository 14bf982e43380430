// First-run set-up of a new installation. Without arguments it creates a database folder in the
// user's data location, asking for the supervisor's code, and records it in the machine settings.
// When those cannot be written by this user it prints the folder and exits with 3, so that the
// caller records it with "--record <folder> [<station code>]" under an account that can.
#include "platform/db/database.h"
#include "platform/files/run_folder.h"
#include "platform/settings/settings.h"
#include "schema/creation/data_folder.h"
#include "shell/application.h"
#include "shell/context/install_folders.h"
#include "shell/messages/message_service.h"
#include "shell/startup/first_run.h"
#include "shell/startup/qt_greek.h"

#include <QDir>
#include <QTextStream>

namespace {

constexpr int kNeedsMachineRights = 3;

int Record(const QStringList &arguments)
{
    const QString folder = arguments.value(2);
    if (folder.isEmpty() || !QFileInfo::exists(QDir(folder).filePath(schema::files::kMainDatabase)))
        return 1;
    std::optional<std::int16_t> station;
    bool numeric = false;
    const int code = arguments.value(3).toInt(&numeric);
    if (numeric)
        station = static_cast<std::int16_t>(code);
    return shell::RecordDatabaseFolder(folder, station) ? 0 : 1;
}

} // namespace

int main(int argc, char *argv[])
{
    const QStringList arguments = [&] {
        QStringList list;
        for (int i = 0; i < argc; ++i)
            list.append(QString::fromLocal8Bit(argv[i]));
        return list;
    }();
    if (arguments.value(1) == QLatin1String("--record")) {
        QCoreApplication app(argc, argv);
        return Record(arguments);
    }

    shell::Application app(argc, argv);
    shell::InstallQtGreekTexts(app);
    QCoreApplication::setOrganizationName(QStringLiteral("Korvane"));
    QCoreApplication::setApplicationName(QStringLiteral("TarvinoPro"));
    QCoreApplication::setApplicationVersion(QStringLiteral(RAVELT_VERSION));
    db::SetTemporaryFolder(files::RunFoldersRoot());
    if (shell::DatabaseFolderConfigured())
        return 0;

    shell::MessageService messages;
    schema::DataFolderSetup setup;
    setup.databaseFolder = shell::DefaultDataFolder();
    setup.programFolder = shell::ProgramFolder();
    setup.dataDir = shell::InstallDataDir();
    std::optional<std::int16_t> station;
    if (!shell::CreateFirstDataFolder(messages, setup, station))
        return 1;
    if (shell::RecordDatabaseFolder(setup.databaseFolder, station))
        return 0;
    QTextStream(stdout) << setup.databaseFolder << '\n' << (station ? *station : 0) << '\n';
    return kNeedsMachineRights;
}
