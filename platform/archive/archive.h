#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <vector>

// Zip archives: the backup archives of the database files and other compressed files the program
// writes. Entries are stored under bare file names, deflated at the strongest level, without
// password; the reading side takes bare names only.
namespace archive {

// A failed archive operation. `detail` is the reason as the system or the zip library gives it.
class Error : public std::runtime_error {
public:
    enum class Kind {
        Open,       // the archive cannot be opened or is not an archive
        Read,       // a file to be archived cannot be read
        Write,      // the archive (or an extracted file) cannot be written
        Cancelled,  // stopped through the progress callback
        Damaged,    // an entry does not read back whole or its checksum differs
        UnsafeName, // an entry name that is not a bare file name
        NotFound,   // no entry of that name
        TooLarge,   // an entry larger than the caller allows
    };

    Error(Kind kind, const QString &detail);

    Kind kind() const { return kind_; }
    QString detail() const { return detail_; }

private:
    Kind kind_;
    QString detail_;
};

struct Entry {
    QString name;
    std::uint64_t size = 0;
    std::uint64_t compressedSize = 0;
    bool deflated = false;
    std::uint32_t crc = 0;
};

// Told how far the work is, as a fraction of the whole (0 to 1); returns false to stop it.
using Progress = std::function<bool(double done)>;

// Writes the archive `path` anew from `files`, each under its bare file name, in the given order.
// The archive appears at `path` only once it is complete: on any failure a file that was there
// before stays as it was. Throws Error.
void Write(const QString &path, const QStringList &files, const Progress &progress = {});

// The entries of an archive, in their order. Throws Error.
std::vector<Entry> Entries(const QString &path);

// The first `bytes` bytes of every entry (fewer for a shorter one), in the entries' order, read
// without extracting anything: what a caller checks before it writes an entry out. Throws Error.
std::vector<QByteArray> Starts(const QString &path, int bytes);

// Reads every entry of an archive whole, which checks each entry's checksum. Throws Error
// (Damaged for an entry that does not read back).
void Verify(const QString &path);

// True for a name that can be a file directly in a folder: no folder part, no "..", no drive or
// root prefix, no control character.
bool IsBareName(const QString &name);

// Extracts the entry `name` of the archive into `folder`, under that name, and returns the path
// written. A name that is not bare is refused before anything is read. The file appears only
// once its content has read back with the right checksum and the size the archive declares for
// it; an earlier file of that name is then replaced. Reading stops as soon as the content runs
// past the declared size (Damaged) or past `maxBytes` when it is not 0 (TooLarge), so an entry
// that lies about its size never fills the disk. Throws Error.
QString Extract(const QString &path, const QString &name, const QString &folder,
                std::uint64_t maxBytes = 0);

} // namespace archive
