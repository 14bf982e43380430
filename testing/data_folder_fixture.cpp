/*
 * Makes temporary data folders for tests. Each DataFolder gets data and program subfolders in its
 * own temporary directory and then opens the main database there. For the default supervisor code,
 * the files are copied from a template folder built once per test program. Any other code runs the
 * creation routine afresh.
 */
#include "testing/data_folder_fixture.h"

#include <QDir>
#include <QFile>
#include <stdexcept>

namespace fixtures {
namespace {

schema::DataFolderSetup SetupIn(const QString &root)
{
    return {QDir(root).filePath(QStringLiteral("data")),
            QDir(root).filePath(QStringLiteral("program")), DataDir()};
}

// Copies top-level files only. A failed copy throws, including when the target file already
// exists.
void CopyFolder(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    const QDir source(from);
    for (const QString &name : source.entryList(QDir::Files))
        if (!QFile::copy(source.filePath(name), QDir(to).filePath(name)))
            throw std::runtime_error("cannot copy the template data folder");
}

// Creating a folder hashes the supervisor's code and loads every code row; the default folder is
// made once per test program and copied.
const QTemporaryDir &DefaultTemplate()
{
    static QTemporaryDir dir;
    // A static initialiser runs the creation once, on first use. If it throws, the initialisation
    // is not complete and the next call tries again.
    static const bool made = [] {
        schema::CreateDataFolder(SetupIn(dir.path()), kSupervisorCode);
        return true;
    }();
    (void)made;
    return dir;
}

} // namespace

QString DataDir()
{
    return QStringLiteral(RAVELT_DATA_DIR);
}

DataFolder::DataFolder(const QString &supervisorCode)
{
    if (!dir_.isValid())
        throw std::runtime_error("cannot create a temporary directory");
    const schema::DataFolderSetup target = setup();
    if (supervisorCode == kSupervisorCode) {
        const schema::DataFolderSetup source = SetupIn(DefaultTemplate().path());
        CopyFolder(source.databaseFolder, target.databaseFolder);
        CopyFolder(source.programFolder, target.programFolder);
    } else {
        schema::CreateDataFolder(target, supervisorCode);
    }
    // The database is opened only once its files are in place.
    database_ = db::Database::Open(databasePath());
}

QString DataFolder::databaseFolder() const
{
    return setup().databaseFolder;
}
QString DataFolder::programFolder() const
{
    return setup().programFolder;
}

QString DataFolder::databasePath() const
{
    return QDir(databaseFolder()).filePath(schema::files::kMainDatabase);
}

schema::DataFolderSetup DataFolder::setup() const
{
    return SetupIn(dir_.path());
}

} // namespace fixtures
