#pragma once

#include <QString>
#include <QVariant>
#include <memory>

class QSettings;

// The program's settings in INI files: a machine scope (the database folder and the like) and a
// per-user scope (the user's choices), both under organisation "Korvane", application "TarvinoPro".
//
// Keys may use "\" or "/" between sub-keys ("rTFEmail12\Prn\PrnName"); both mean a sub-key.
// The per-user scope does not fall back to machine values: a key missing for the user is missing.
namespace settings {

enum class Scope { Machine, User };

inline constexpr const char *kOrganisation = "Korvane";
inline constexpr const char *kApplication = "TarvinoPro";

// Points both scopes at `folder` (machine values in folder/machine, user values in folder/user).
// For tests and portable set-ups; call it before the first read.
void SetBaseFolder(const QString &folder);

// The file that holds a scope's values.
QString FilePath(Scope scope);

// An open store of a scope, for callers that walk groups; the others use the functions below.
std::unique_ptr<QSettings> Open(Scope scope);

bool Contains(Scope scope, const QString &key);

// The stored value, or `defaultValue` when the key is missing.
QVariant Value(Scope scope, const QString &key, const QVariant &defaultValue = {});

// The stored text, or `defaultValue` when the key is missing. Texts are stored as written:
// callers that keep "an empty text as one blank" do so themselves.
QString Text(Scope scope, const QString &key, const QString &defaultValue = {});

// Writes and flushes one value; false when the store cannot be written.
bool SetValue(Scope scope, const QString &key, const QVariant &value);

// Removes a value or a whole sub-key; false when the store cannot be written.
bool Remove(Scope scope, const QString &key);

} // namespace settings
