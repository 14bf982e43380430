#pragma once

#include <QString>
#include <QVariant>
#include <cstdint>

class QWidget;

namespace shell {

class WorkingContext;

// --- Text settings ---------------------------------------------------------------------------
// `subKey` is a path of sub-keys such as "\TarvinoPro" or "\TarvinoPro\rTFEmail12\Prn"; the
// program's settings live under "\" + AppTitle.

// The stored text, trimmed; `defaultValue` when it is missing, empty or blank.
QString GetSettingString(bool currentUserKey, const QString &subKey, const QString &valueName,
                         const QString &defaultValue);

// Stores a per-user text (an empty text as one blank); false when it cannot be written.
bool SaveSettingString(const QString &subKey, const QString &valueName, const QString &value);

// Sub-keys come into being with their first value: true when the per-user store is writable.
bool CreateRegistryKey(const QString &subKey);

// The program's settings section: "\" + AppTitle.
QString SettingsSection(const WorkingContext &context);

// --- Files -----------------------------------------------------------------------------------

// The per-user folder where the program writes (the logo, logs, temporary files).
QString UserDataFolder();

// The temporary folder, ending in "/".
QString TempPath();

// Creates a new empty file with a unique "~BS...db" name in `folder` and returns its name
// (without the folder); the caller uses it and removes it. "" when no file can be made.
QString TempDbFileName(const QString &folder);

// Removes what a killed creation or compaction leaves in the database folder: the scratch
// databases ".TarvinoPro.db.*", ".RPTs.db.*" and "~BS*.db" with their journals. The databases
// themselves and their own journals are never touched.
void RemoveScratchFiles(const QString &folder);

// True when `path` is a file that can be opened for reading.
bool FileExists(const QString &path);

// A number from the digits of a value: "-" when its first character is "-", then every digit.
double DigitsToNumber(const QVariant &value);

// --- Company logo and web page ---------------------------------------------------------------

// Writes the company's stored logo as "Logo.<extension>" in `folder` (the per-user data folder by
// default) and sets context.LogoPath; LogoPath stays empty when the company has no picture with a
// known picture extension. A file that cannot be written throws AppError.
void ExportCompanyLogo(WorkingContext &context, std::int64_t companyId,
                       const QString &folder = UserDataFolder());

// Closes the update-check window when one is given, then opens the upgrade page named by the
// machine settings ("UpgradePage") in the default browser.
void OpenUpgradeWebPage(QWidget *autoUpdateWindow = nullptr);

} // namespace shell
