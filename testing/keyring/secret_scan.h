/*
 * Reads every file under each given folder, subfolders and hidden or system files included, and
 * collects the paths whose bytes contain the secret in either encoding; files that cannot be
 * opened are passed over.
 */
#pragma once

#include <QDirIterator>
#include <QFile>
#include <QStringList>

namespace fixtures {

// The files under `folders` (searched whole) that hold `secret`, as UTF-8 or as UTF-16.
inline QStringList FilesHolding(const QStringList &folders, const QString &secret)
{
    const QByteArray utf8 = secret.toUtf8();
    // The UTF-16 form is the string's code units as stored in memory, so it matches only text in
    // this machine's byte order.
    const QByteArray utf16(reinterpret_cast<const char *>(secret.utf16()),
                           secret.size() * qsizetype(sizeof(char16_t)));
    QStringList found;
    for (const QString &folder : folders) {
        // Empty entries in `folders` are skipped, not searched.
        if (folder.isEmpty())
            continue;
        QDirIterator files(folder, QDir::Files | QDir::Hidden | QDir::System,
                           QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString path = files.next();
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QByteArray bytes = file.readAll();
            if (bytes.contains(utf8) || bytes.contains(utf16))
                found << path;
        }
    }
    return found;
}

} // namespace fixtures
