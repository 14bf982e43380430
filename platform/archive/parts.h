#pragma once

#include "platform/archive/archive.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

class QFile;
class QIODevice;

// An archive cut into parts, one per removable medium. Each part is a small header followed by
// its stretch of the archive's bytes. The last part carries the archive's own name, the others
// the name with ".t01", ".t02" ... for its extension; every header names the archive it belongs
// to, its number and the digest of its bytes, the last one also the number of parts and the
// digest of the whole archive.
namespace archive {

inline constexpr std::int64_t kPartHeaderSize = 128;

struct PartHeader {
    QByteArray id;            // 16 bytes shared by every part of one archive
    int number = 0;           // from 1
    int count = 0;            // the number of parts: on the last part only, else 0
    std::uint64_t offset = 0; // where the part's bytes lie in the whole archive
    std::uint64_t length = 0;
    std::uint64_t total = 0; // the whole archive's size
    QByteArray digest;       // SHA-256 of the part's bytes
    QByteArray wholeDigest;  // SHA-256 of the whole archive: on the last part only
};

// A fresh archive identity.
QByteArray NewPartsId();

// The file name of part `number` of the archive named `archiveName` ("TarvinoPro.tpf"): the
// archive's name for the last part, ".t01" and so on in place of its extension for the others.
QString PartFileName(const QString &archiveName, int number, bool last);

// The number in `fileName` when it names a part other than the last of the archive named
// `archiveName` exactly as PartFileName does, letter case and all; 0 when it does not.
int PartNumberOfName(const QString &archiveName, const QString &fileName);

// The paths of the files in `folder` that are parts of an archive named `archiveName` other than
// its last: named exactly as PartFileName names them, with a header that reads as a part's. Any
// other file there is not the program's.
QStringList PartFilesIn(const QString &folder, const QString &archiveName);

// The header of a part; nothing when the file is no part (a whole archive, say) or cannot be
// read.
std::optional<PartHeader> ReadPartHeader(const QString &path);

// Writes a part to `target`: the header, then `header.length` bytes of `source` from
// `header.offset`. Fills in the header's digest (the whole digest is the caller's). Throws Error
// (Read or Write).
void WritePart(QIODevice &source, PartHeader &header, QIODevice &target);

// Copies the bytes of the part at `path` into `target` at the header's offset, checking them
// against the header's digest. Throws Error (Damaged for bytes that do not match).
void CopyPartInto(const QString &path, const PartHeader &header, QFile &target);

// Reads a part back whole: its header and bytes must agree. Throws Error (Damaged).
void VerifyPart(const QString &path);

// SHA-256 of a file's bytes. Throws Error(Read).
QByteArray FileDigest(const QString &path);

} // namespace archive
