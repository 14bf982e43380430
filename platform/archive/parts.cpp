/*
 * Stores a file as a series of part files, each a fixed-size header followed by a slice of the
 * file's data. A header records the part's number, a nonzero count only on the last part, a shared
 * id, the slice's offset and length within the whole, the whole's total size, and SHA-256 digests
 * of the slice and the whole. WritePart writes one part from a source device; CopyPartInto writes
 * a part's slice back at its offset in a target and checks its digest. Part names derive from the
 * archive name, the last part bearing that name itself.
 */
#include "platform/archive/parts.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>
#include <algorithm>

namespace archive {

namespace {

const QByteArray kMagic = QByteArrayLiteral("RVLTPART");
constexpr quint16 kVersion = 1;
// The size of a SHA-256 result; a shorter digest is padded with zeros and a longer one cut to this
// in the header.
constexpr int kDigestSize = 32;
constexpr std::int64_t kChunk = 1 << 16;

// Big-endian layout: 8 magic bytes, then version, number, count and a zero reserved field as
// 16-bit values, 16 id bytes, offset, length and total as 64-bit values and the two digests, 120
// bytes in all, padded with zeros to kPartHeaderSize.
QByteArray EncodeHeader(const PartHeader &header)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::BigEndian);
    out.writeRawData(kMagic.constData(), int(kMagic.size()));
    out << kVersion << quint16(header.number) << quint16(header.count) << quint16(0);
    out.writeRawData(header.id.leftJustified(16, '\0', true).constData(), 16);
    out << quint64(header.offset) << quint64(header.length) << quint64(header.total);
    out.writeRawData(header.digest.leftJustified(kDigestSize, '\0', true).constData(), kDigestSize);
    out.writeRawData(header.wholeDigest.leftJustified(kDigestSize, '\0', true).constData(),
                     kDigestSize);
    return bytes.leftJustified(kPartHeaderSize, '\0');
}

std::optional<PartHeader> DecodeHeader(const QByteArray &bytes)
{
    if (bytes.size() != kPartHeaderSize || !bytes.startsWith(kMagic))
        return std::nullopt;
    QDataStream in(bytes);
    in.setByteOrder(QDataStream::BigEndian);
    in.skipRawData(int(kMagic.size()));
    quint16 version = 0, number = 0, count = 0, reserved = 0;
    in >> version >> number >> count >> reserved;
    // Number 0 is refused, as PartNumberOfName also uses 0 for no part.
    if (version != kVersion || number == 0)
        return std::nullopt;
    PartHeader header;
    header.number = number;
    header.count = count;
    header.id.resize(16);
    in.readRawData(header.id.data(), 16);
    quint64 offset = 0, length = 0, total = 0;
    in >> offset >> length >> total;
    header.offset = offset;
    header.length = length;
    header.total = total;
    header.digest.resize(kDigestSize);
    in.readRawData(header.digest.data(), kDigestSize);
    header.wholeDigest.resize(kDigestSize);
    in.readRawData(header.wholeDigest.data(), kDigestSize);
    // Offset and length must lie within total, tested by subtraction so large values cannot
    // overflow, e.g. offset 10, length 5, total 12 fails as 5 > 2; a nonzero count is accepted
    // only where number equals it.
    if (in.status() != QDataStream::Ok || offset > total || length > total - offset ||
        (count != 0 && number != count))
        return std::nullopt;
    return header;
}

} // namespace

QByteArray NewPartsId()
{
    // 16 random bytes, exactly the header's id field.
    return QUuid::createUuid().toRfc4122();
}

// e.g. "data.zip" gives "data.t03" for part 3 and "data.zip" itself for the last; numbers above 99
// take more digits.
QString PartFileName(const QString &archiveName, int number, bool last)
{
    if (last)
        return archiveName;
    return QFileInfo(archiveName).completeBaseName() +
           QStringLiteral(".t%1").arg(number, 2, 10, QLatin1Char('0'));
}

int PartNumberOfName(const QString &archiveName, const QString &fileName)
{
    const QString stem = QFileInfo(archiveName).completeBaseName() + QStringLiteral(".t");
    if (!fileName.startsWith(stem, Qt::CaseSensitive))
        return 0;
    const QString digits = fileName.mid(stem.size());
    bool number = false;
    const int value = digits.toInt(&number);
    // The round trip through PartFileName refuses forms toInt accepts but the writer never makes,
    // such as "data.t3" for part 3.
    if (!number || value < 1 || PartFileName(archiveName, value, false) != fileName)
        return 0;
    return value;
}

QStringList PartFilesIn(const QString &folder, const QString &archiveName)
{
    const QDir dir(folder);
    QStringList parts;
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (PartNumberOfName(archiveName, name) == 0)
            continue;
        const QString path = dir.filePath(name);
        // Only files whose header decodes and whose data length matches it are kept.
        if (ReadPartHeader(path))
            parts << path;
    }
    return parts;
}

std::optional<PartHeader> ReadPartHeader(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    std::optional<PartHeader> header = DecodeHeader(file.read(kPartHeaderSize));
    // The data after the header must be exactly length bytes, so a cut or extended part reads as
    // no part.
    if (header && std::uint64_t(file.size() - kPartHeaderSize) != header->length)
        return std::nullopt;
    return header;
}

// header must have offset and length set; its digest is filled in here and reaches the caller
// through the reference.
void WritePart(QIODevice &source, PartHeader &header, QIODevice &target)
{
    if (!source.seek(qint64(header.offset)))
        throw Error(Error::Kind::Read, source.errorString());
    // The digest goes into the header, so the header is written last.
    const QByteArray blank(kPartHeaderSize, '\0');
    if (target.write(blank) != kPartHeaderSize)
        throw Error(Error::Kind::Write, target.errorString());
    QCryptographicHash hash(QCryptographicHash::Sha256);
    std::uint64_t left = header.length;
    while (left > 0) {
        const QByteArray chunk = source.read(qint64(std::min<std::uint64_t>(left, kChunk)));
        // An empty read before length bytes are in means the source ended early or failed.
        if (chunk.isEmpty())
            throw Error(Error::Kind::Read, source.errorString());
        hash.addData(chunk);
        if (target.write(chunk) != chunk.size())
            throw Error(Error::Kind::Write, target.errorString());
        left -= std::uint64_t(chunk.size());
    }
    header.digest = hash.result();
    // target must be seekable; it is left positioned just after the header.
    if (!target.seek(0) || target.write(EncodeHeader(header)) != kPartHeaderSize)
        throw Error(Error::Kind::Write, target.errorString());
}

void CopyPartInto(const QString &path, const PartHeader &header, QFile &target)
{
    QFile part(path);
    if (!part.open(QIODevice::ReadOnly) || !part.seek(kPartHeaderSize))
        throw Error(Error::Kind::Open, part.errorString() + QStringLiteral(": ") + path);
    if (!target.seek(qint64(header.offset)))
        throw Error(Error::Kind::Write, target.errorString());
    QCryptographicHash hash(QCryptographicHash::Sha256);
    std::uint64_t left = header.length;
    while (left > 0) {
        const QByteArray chunk = part.read(qint64(std::min<std::uint64_t>(left, kChunk)));
        if (chunk.isEmpty())
            throw Error(Error::Kind::Damaged, path);
        hash.addData(chunk);
        if (target.write(chunk) != chunk.size())
            throw Error(Error::Kind::Write, target.errorString());
        left -= std::uint64_t(chunk.size());
    }
    // A full or failing disk shows now, before the clerk is asked for another medium.
    // A full disk may also take part of a write and report no error: the size on disk tells.
    if (!target.flush() || std::uint64_t(target.size()) < header.offset + header.length)
        throw Error(Error::Kind::Write, target.errorString());
    // Compared only after the slice is in target, so a damaged part has already written its bytes
    // there.
    if (hash.result() != header.digest)
        throw Error(Error::Kind::Damaged, path);
}

void VerifyPart(const QString &path)
{
    const std::optional<PartHeader> header = ReadPartHeader(path);
    if (!header)
        throw Error(Error::Kind::Damaged, path);
    QFile part(path);
    if (!part.open(QIODevice::ReadOnly) || !part.seek(kPartHeaderSize))
        throw Error(Error::Kind::Damaged, part.errorString() + QStringLiteral(": ") + path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // The hash reads from just after the header to the end, so it covers the data alone, whose
    // length ReadPartHeader has already matched.
    if (!hash.addData(&part) || hash.result() != header->digest)
        throw Error(Error::Kind::Damaged, path);
}

// A 32-byte SHA-256 of a whole file, the size of a header's digest fields.
QByteArray FileDigest(const QString &path)
{
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file))
        throw Error(Error::Kind::Read, file.errorString() + QStringLiteral(": ") + path);
    return hash.result();
}

} // namespace archive
