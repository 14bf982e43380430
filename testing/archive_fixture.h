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

// An archive of empty stored entries, written byte by byte: many thousands in a moment, where
// the zip library takes its time over each.
inline void WriteEmptyEntries(const QString &path, const QList<QByteArray> &names)
{
    QByteArray local;
    QByteArray central;
    const auto put = [](QByteArray &to, std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            to.append(char((value >> (8 * i)) & 0xff));
    };
    // Version 2.0, no flags, stored, 1980-01-01, CRC and sizes 0.
    const auto common = [&put](QByteArray &to, const QByteArray &name) {
        put(to, 20, 2);
        put(to, 0, 2);
        put(to, 0, 2);
        put(to, 0, 2);
        put(to, 0x21, 2);
        put(to, 0, 4);
        put(to, 0, 4);
        put(to, 0, 4);
        put(to, std::uint32_t(name.size()), 2);
        put(to, 0, 2);
    };
    for (const QByteArray &name : names) {
        const std::uint32_t offset = std::uint32_t(local.size());
        put(local, 0x04034b50, 4);
        common(local, name);
        local.append(name);
        put(central, 0x02014b50, 4);
        put(central, 20, 2);
        common(central, name);
        put(central, 0, 2); // comment
        put(central, 0, 2); // disk
        put(central, 0, 2); // internal attributes
        put(central, 0, 4); // external attributes
        put(central, offset, 4);
        central.append(name);
    }
    QByteArray end;
    put(end, 0x06054b50, 4);
    put(end, 0, 2);
    put(end, 0, 2);
    put(end, std::uint32_t(names.size()), 2);
    put(end, std::uint32_t(names.size()), 2);
    put(end, std::uint32_t(central.size()), 4);
    put(end, std::uint32_t(local.size()), 4);
    put(end, 0, 2);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(local + central + end), local.size() + central.size() + end.size());
}

} // namespace fixtures
