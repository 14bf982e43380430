/*
 * Reads and writes the program's settings in INI stores for two scopes. Every call opens a new
 * QSettings store for the scope, so each read or write goes through the scope's file and picks up
 * the folder last given to SetBaseFolder. Keys are rewritten to slash form before use. Writes and
 * removals sync at once and report the store's status.
 */
#include "platform/settings/settings.h"

#include <QDir>
#include <QSettings>

namespace settings {

namespace {

QSettings::Scope QtScope(Scope scope)
{
    // Any scope other than Machine opens the user store.
    return scope == Scope::Machine ? QSettings::SystemScope : QSettings::UserScope;
}

QString KeyPath(const QString &key)
{
    QString path = key;
    // Only the separator changes: "rTFEmail12\Prn\PrnName" becomes "rTFEmail12/Prn/PrnName", the
    // form in which QSettings nests groups.
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return path;
}

} // namespace

void SetBaseFolder(const QString &folder)
{
    const QDir base(folder);
    // setPath only affects stores opened afterwards; this works because Open makes a new store on
    // every call.
    QSettings::setPath(QSettings::IniFormat, QSettings::SystemScope, base.filePath("machine"));
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, base.filePath("user"));
}

std::unique_ptr<QSettings> Open(Scope scope)
{
    auto store = std::make_unique<QSettings>(QSettings::IniFormat, QtScope(scope),
                                             QString::fromLatin1(kOrganisation),
                                             QString::fromLatin1(kApplication));
    // With fallbacks off, a read stays in this scope's own file, so a user read never returns a
    // machine value.
    store->setFallbacksEnabled(false);
    return store;
}

QString FilePath(Scope scope)
{
    // A store is opened only to ask for its file name, which follows from the paths SetBaseFolder
    // set.
    return Open(scope)->fileName();
}

bool Contains(Scope scope, const QString &key)
{
    return Open(scope)->contains(KeyPath(key));
}

QVariant Value(Scope scope, const QString &key, const QVariant &defaultValue)
{
    return Open(scope)->value(KeyPath(key), defaultValue);
}

QString Text(Scope scope, const QString &key, const QString &defaultValue)
{
    const QVariant value = Value(scope, key);
    // Value is called with no default, so an invalid variant here means the key is missing; a
    // stored empty text stays valid and returns "".
    if (!value.isValid())
        return defaultValue;
    // An INI line edited by hand with commas reads back as a list.
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(QLatin1Char(','));
    return value.toString();
}

bool SetValue(Scope scope, const QString &key, const QVariant &value)
{
    auto store = Open(scope);
    // Nothing is written to a read-only store, so no change is made and none is reported as made.
    if (!store->isWritable())
        return false;
    store->setValue(KeyPath(key), value);
    // sync writes the file now, so status() reflects any failure of this write.
    store->sync();
    return store->status() == QSettings::NoError;
}

bool Remove(Scope scope, const QString &key)
{
    auto store = Open(scope);
    if (!store->isWritable())
        return false;
    store->remove(KeyPath(key));
    store->sync();
    return store->status() == QSettings::NoError;
}

} // namespace settings
