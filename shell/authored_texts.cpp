/*
 * Reads text files shipped in the data folder's "texts" subfolder and looks up web addresses. A
 * machine setting overrides the shipped ini file, and OpenWebPage builds on WebAddress to open one
 * page of the site.
 */
#include "shell/authored_texts.h"

#include "platform/settings/settings.h"
#include "shell/context/install_folders.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QUrl>

namespace shell {

QString AuthoredTextPath(const QString &name)
{
    return QDir(InstallDataDir()).filePath(QStringLiteral("texts/") + name);
}

QString AuthoredText(const QString &name)
{
    QFile file(AuthoredTextPath(name));
    // A missing or unreadable file gives an empty string, not an error.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

bool IsWebAddress(const QString &address)
{
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    // A relative or hostless address fails the host check. The scheme is lower-cased first, so
    // "HTTPS" passes as well as "https".
    return url.isValid() && !url.host().isEmpty() &&
           (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

QString WebAddress(const QString &key)
{
    const QString machine = settings::Text(settings::Scope::Machine, key).trimmed();
    if (!machine.isEmpty())
        return machine;
    const QSettings shipped(AuthoredTextPath(QStringLiteral("web_addresses.ini")),
                            QSettings::IniFormat);
    // A key missing from the ini file gives an invalid variant, whose text is empty.
    return shipped.value(key).toString().trimmed();
}

void OpenWebPage(const QString &page)
{
    QString site = WebAddress(QStringLiteral("WebSite"));
    if (site.isEmpty())
        return;
    if (!site.endsWith(QLatin1Char('/')))
        site += QLatin1Char('/');
    QDesktopServices::openUrl(QUrl(site + page));
}

} // namespace shell
