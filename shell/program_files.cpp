/*
 * Helpers for the text settings store, scratch files in the database folder, and the company logo.
 * Each settings key is a sub-key path, split on either slash, with the value name appended. Reads
 * trim the text and fall back to a default, and writes always go to the user scope. The file
 * helpers make and clear uniquely named scratch databases. The logo export writes one picture file
 * and records its path in the working context.
 */
#include "shell/program_files.h"

#include "common/app_error.h"
#include "platform/settings/settings.h"
#include "schema/tables/files.h"
#include "shell/context/working_context.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QUrl>
#include <QWidget>

namespace shell {

namespace {

// Example: subKey "\App\Prn" with valueName "X" splits to ["App","Prn"] and joins to "App/Prn/X".
// Empty segments from leading or doubled separators are dropped, so "\App" and "App/" give the
// same key.
QString SettingsKey(const QString &subKey, const QString &valueName)
{
    QStringList parts = QString(subKey)
                            .replace(QLatin1Char('\\'), QLatin1Char('/'))
                            .split(QLatin1Char('/'), Qt::SkipEmptyParts);
    parts.append(valueName);
    return parts.join(QLatin1Char('/'));
}

// Picture types a report can print; a stored extension names the file, so nothing else passes.
const QStringList kLogoExtensions = {QStringLiteral("png"), QStringLiteral("jpg"),
                                     QStringLiteral("jpeg"), QStringLiteral("gif"),
                                     QStringLiteral("bmp")};

} // namespace

QString GetSettingString(bool currentUserKey, const QString &subKey, const QString &valueName,
                         const QString &defaultValue)
{
    const settings::Scope scope = currentUserKey ? settings::Scope::User : settings::Scope::Machine;
    const QString value = settings::Text(scope, SettingsKey(subKey, valueName)).trimmed();
    // A value that is only blanks counts as missing, so the default is returned.
    return value.isEmpty() ? defaultValue : value;
}

bool SaveSettingString(const QString &subKey, const QString &valueName, const QString &value)
{
    // An empty text is stored as one blank. Reads trim it, so it reads back as the caller's
    // default.
    return settings::SetValue(settings::Scope::User, SettingsKey(subKey, valueName),
                              value.isEmpty() ? QStringLiteral(" ") : value);
}

// The sub-key is ignored, because keys need no creating in this store.
bool CreateRegistryKey(const QString &)
{
    return settings::Open(settings::Scope::User)->isWritable();
}

QString SettingsSection(const WorkingContext &context)
{
    // SettingsKey drops the leading backslash, so the section's key is just AppTitle.
    return QStringLiteral("\\") + context.AppTitle;
}

QString UserDataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
}

QString TempPath()
{
    return QDir::tempPath() + QLatin1Char('/');
}

QString TempDbFileName(const QString &folder)
{
    // QTemporaryFile replaces the XXXXXX with unique characters. With auto-remove off, the empty
    // file outlives this object and keeps the name reserved until the caller removes it.
    QTemporaryFile file(QDir(folder).filePath(QStringLiteral("~BSXXXXXX.db")));
    file.setAutoRemove(false);
    if (!file.open())
        return {};
    return QFileInfo(file.fileName()).fileName();
}

void RemoveScratchFiles(const QString &folder)
{
    const QDir dir(folder);
    // QDir::Hidden is needed because the names that start with a dot are hidden files on Unix-like
    // systems.
    const QStringList scratch =
        dir.entryList({QLatin1Char('.') + schema::files::kMainDatabase + QStringLiteral(".*"),
                       QLatin1Char('.') + schema::files::kReportDefinitions + QStringLiteral(".*"),
                       QStringLiteral("~BS*.db"), QStringLiteral("~BS*.db-journal")},
                      QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : scratch)
        QFile::remove(dir.filePath(name));
}

bool FileExists(const QString &path)
{
    // isFile rejects folders and missing paths. The open checks that the file can actually be
    // read.
    if (!QFileInfo(path).isFile())
        return false;
    QFile file(path);
    return file.open(QIODevice::ReadOnly);
}

double DigitsToNumber(const QVariant &value)
{
    if (value.isNull() || !value.isValid())
        return 0;
    const QString text = value.toString();
    QString digits = text.startsWith(QLatin1Char('-')) ? QStringLiteral("-") : QStringLiteral("0");
    for (const QChar c : text)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits.append(c);
    bool ok = false;
    const double number = digits.toDouble(&ok);
    return ok ? number : 0;
}

void ExportCompanyLogo(WorkingContext &context, std::int64_t companyId, const QString &folder)
{
    // LogoPath is cleared first, so each early return leaves it empty.
    context.LogoPath.clear();
    db::Recordset rs = context.AppDatabase.Query(
        QStringLiteral("SELECT Photo, PhotoExtension FROM Companies WHERE Id = ?"), {companyId});
    if (rs.Eof())
        return;
    const QString extension =
        rs.Field(QStringLiteral("PhotoExtension")).toString().trimmed().toLower();
    // The extension is checked against the list before it becomes part of a file name.
    if (!kLogoExtensions.contains(extension))
        return;

    const QDir dir(folder);
    // This creates the folder when it is missing.
    dir.mkpath(QStringLiteral("."));
    // One logo at a time: an earlier company's picture of another type goes too.
    for (const QString &other : kLogoExtensions)
        QFile::remove(dir.filePath(QStringLiteral("Logo.") + other));
    const QString path = dir.filePath(QStringLiteral("Logo.") + extension);

    // QSaveFile writes to a temporary file and renames it only on commit, so a failed write leaves
    // no partial file at path.
    QSaveFile file(path);
    const QByteArray picture = rs.Field(QStringLiteral("Photo")).toBytes();
    if (!file.open(QIODevice::WriteOnly) || file.write(picture) != picture.size() || !file.commit())
        throw AppError(AppError::kFileAccessError,
                       QStringLiteral("Path/File access error: ") + path);
    // LogoPath is set only after a successful commit.
    context.LogoPath = path;
}

void OpenUpgradeWebPage(QWidget *autoUpdateWindow)
{
    if (autoUpdateWindow)
        autoUpdateWindow->close();
    const QString page =
        settings::Text(settings::Scope::Machine, QStringLiteral("UpgradePage")).trimmed();
    if (!page.isEmpty())
        QDesktopServices::openUrl(QUrl(page));
}

} // namespace shell
