#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QPair>
#include <QString>
#include <cstdint>
#include <gtest/gtest.h>
#include <zip.h>

// Crafted archives: entries of any name and content, and sizes that lie.
namespace fixtures {

inline void WriteRawArchive(const QString &path,
                            const QList<QPair<QByteArray, QByteArray>> &entries)
{
    int code = 0;
    zip_t *zip = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    ASSERT_NE(zip, nullptr);
    for (const auto &[name, content] : entries) {
        zip_source_t *source = zip_source_buffer(zip, content.constData(), content.size(), 0);
        ASSERT_NE(source, nullptr);
        ASSERT_GE(zip_file_add(zip, name.constData(), source, ZIP_FL_ENC_RAW), 0);
    }
    ASSERT_EQ(zip_close(zip), 0);
}

// Rewrites the uncompressed size that the archive declares for every entry, in the local
// headers and in the central directory alike, leaving the content as it is.
inline void DeclareSize(const QString &path, std::uint32_t size)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    const auto patch = [&bytes, size](const QByteArray &signature, int offset) {
        int found = 0;
        for (qsizetype at = bytes.indexOf(signature); at >= 0;
             at = bytes.indexOf(signature, at + 4)) {
            for (int i = 0; i < 4; ++i)
                bytes[at + offset + i] = char((size >> (8 * i)) & 0xff);
            ++found;
        }
        return found;
    };
    ASSERT_GT(patch(QByteArray("PK\x03\x04", 4), 22), 0);
    ASSERT_GT(patch(QByteArray("PK\x01\x02", 4), 24), 0);
    file.seek(0);
    ASSERT_EQ(file.write(bytes), bytes.size());
}

} // namespace fixtures
