/*
 * Wraps libzip to write, list, verify and extract zip archives, turning each library failure it
 * checks into an Error of a fitting kind. Handle owns an open archive and discards it unless Close
 * succeeds, so a Write that fails leaves what was on disk before. ReadEntry streams an entry block
 * by block to a sink, which Verify drops and Extract writes through a QSaveFile. Write's progress
 * and cancellation pass through one CallbackState shared by two library callbacks.
 */
#include "platform/archive/archive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <zip.h>

namespace archive {

namespace {

// The deflate level set on each added entry; 9 is the strongest.
constexpr int kCompressionLevel = 9;
constexpr double kProgressPrecision = 0.001;

// For a bare code, as zip_open and zip_fclose give it; the zip_error_t is set up and freed around
// the lookup.
QString ErrorText(int code)
{
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    const QString text = QString::fromUtf8(zip_error_strerror(&error));
    zip_error_fini(&error);
    return text;
}

QString ErrorText(zip_error_t *error)
{
    return QString::fromUtf8(zip_error_strerror(error));
}

QByteArray Encoded(const QString &path)
{
    return QFile::encodeName(path);
}

// An open archive that is discarded unless it was closed.
class Handle {
public:
    // Throws Open with the library's reason, so every Handle that exists holds an open archive.
    Handle(const QString &path, int flags)
    {
        int code = 0;
        zip_ = zip_open(Encoded(path).constData(), flags, &code);
        if (!zip_)
            throw Error(Error::Kind::Open, ErrorText(code) + QStringLiteral(": ") + path);
    }
    // Discarding drops every pending change, so an archive never closed, or whose close failed,
    // writes nothing.
    ~Handle()
    {
        if (zip_)
            zip_discard(zip_);
    }
    Handle(const Handle &) = delete;
    Handle &operator=(const Handle &) = delete;

    zip_t *get() const { return zip_; }
    QString LastError() const { return ErrorText(zip_get_error(zip_)); }
    // The library's code for the last failure, which KindOfWriteFailure maps to a kind.
    int LastCode() const { return zip_error_code_zip(zip_get_error(zip_)); }

    // Writes the archive out; false on failure, leaving the handle to be discarded.
    bool Close()
    {
        if (zip_close(zip_) != 0)
            return false;
        // Cleared only on success: after a failed zip_close the archive is still open and the
        // destructor must discard it.
        zip_ = nullptr;
        return true;
    }

private:
    zip_t *zip_ = nullptr;
};

// OnProgress records the caller's stop request here, and OnCancel reports it to the library at its
// next check.
struct CallbackState {
    const Progress *progress = nullptr;
    bool stopped = false;
};

void OnProgress(zip_t *, double done, void *state)
{
    auto *s = static_cast<CallbackState *>(state);
    // An empty Progress is never called; a false return sets stopped, which OnCancel turns into a
    // nonzero cancel request.
    if (*s->progress && !(*s->progress)(done))
        s->stopped = true;
}

int OnCancel(zip_t *, void *state)
{
    return static_cast<CallbackState *>(state)->stopped ? 1 : 0;
}

// ZIP_ER_CANCELLED comes from OnCancel; the read-side codes mean a source file could not be
// opened, read or found, or changed; any other code is a failure writing the archive.
Error::Kind KindOfWriteFailure(int code)
{
    switch (code) {
    case ZIP_ER_CANCELLED:
        return Error::Kind::Cancelled;
    case ZIP_ER_READ:
    case ZIP_ER_OPEN:
    case ZIP_ER_NOENT:
    case ZIP_ER_CHANGED:
        return Error::Kind::Read;
    default:
        return Error::Kind::Write;
    }
}

QString EntryName(zip_t *zip, zip_uint64_t index)
{
    // The library converts the stored name to UTF-8; a name it cannot give becomes an empty
    // string.
    const char *name = zip_get_name(zip, index, ZIP_FL_ENC_GUESS);
    return name ? QString::fromUtf8(name) : QString();
}

// Reads an entry to its end, handing each block to `sink`; the library checks the checksum when
// the end is reached.
template <typename Sink>
void ReadEntry(zip_t *zip, zip_uint64_t index, const QString &name, Sink sink)
{
    zip_file_t *file = zip_fopen_index(zip, index, 0);
    if (!file)
        throw Error(Error::Kind::Damaged,
                    ErrorText(zip_get_error(zip)) + QStringLiteral(": ") + name);
    // Closed on every way out, the sink's own throws included.
    struct Closer {
        // A reference, so setting file to null after the explicit close keeps the destructor from
        // closing it a second time.
        zip_file_t *&file;
        ~Closer()
        {
            if (file)
                zip_fclose(file);
        }
    } closer{file};
    // 64 KiB per read; the sink sees blocks of at most this size.
    QByteArray buffer(1 << 16, Qt::Uninitialized);
    for (;;) {
        const zip_int64_t read = zip_fread(file, buffer.data(), zip_uint64_t(buffer.size()));
        if (read < 0)
            throw Error(Error::Kind::Damaged,
                        ErrorText(zip_file_get_error(file)) + QStringLiteral(": ") + name);
        if (read == 0)
            break;
        sink(buffer.constData(), read);
    }
    // zip_fclose returns a libzip error code rather than -1, which is why ErrorText(int) gives its
    // message.
    const int closed = zip_fclose(file);
    file = nullptr;
    if (closed != 0)
        throw Error(Error::Kind::Damaged, ErrorText(closed) + QStringLiteral(": ") + name);
}

} // namespace

Error::Error(Kind kind, const QString &detail)
    : std::runtime_error(detail.toStdString()), kind_(kind), detail_(detail)
{
}

void Write(const QString &path, const QStringList &files, const Progress &progress)
{
    // The library removes an archive left with no entries: there is always something to write.
    if (files.isEmpty())
        throw Error(Error::Kind::Read, QStringLiteral("no files: ") + path);
    // ZIP_TRUNCATE starts with no entries even when path already holds an archive; the old file
    // stays until Close succeeds.
    Handle archive(path, ZIP_CREATE | ZIP_TRUNCATE);
    for (const QString &file : files) {
        zip_error_t error;
        zip_error_init(&error);
        // Offset 0 and length -1 take each file whole; the file is read only during Close, which
        // is why read failures there map to Read.
        zip_source_t *source = zip_source_file_create(Encoded(file).constData(), 0, -1, &error);
        if (!source) {
            const QString reason = ErrorText(&error);
            zip_error_fini(&error);
            throw Error(Error::Kind::Read, reason + QStringLiteral(": ") + file);
        }
        zip_error_fini(&error);
        // Entries keep only the file name, so two files of one name from different folders make
        // zip_file_add fail, giving Write.
        const QByteArray name = QFileInfo(file).fileName().toUtf8();
        const zip_int64_t index =
            zip_file_add(archive.get(), name.constData(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            // Freed only when zip_file_add refused it; once added, the archive owns the source.
            zip_source_free(source);
            throw Error(Error::Kind::Write, archive.LastError() + QStringLiteral(": ") + file);
        }
        if (zip_set_file_compression(archive.get(), zip_uint64_t(index), ZIP_CM_DEFLATE,
                                     kCompressionLevel) != 0)
            throw Error(Error::Kind::Write, archive.LastError());
    }
    // state lives in this frame, which outlives the callbacks: they can only run inside Close
    // below.
    CallbackState state{&progress};
    if (zip_register_progress_callback_with_state(archive.get(), kProgressPrecision, OnProgress,
                                                  nullptr, &state) != 0 ||
        zip_register_cancel_callback_with_state(archive.get(), OnCancel, nullptr, &state) != 0)
        throw Error(Error::Kind::Write, archive.LastError());
    // On failure the Handle destructor discards the archive when it leaves scope.
    if (!archive.Close())
        throw Error(KindOfWriteFailure(archive.LastCode()),
                    archive.LastError() + QStringLiteral(": ") + path);
}

std::vector<Entry> Entries(const QString &path)
{
    // ZIP_CHECKCONS has the library check the archive's consistency on opening, so a damaged
    // directory fails here as Open.
    Handle archive(path, ZIP_RDONLY | ZIP_CHECKCONS);
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    if (count < 0)
        throw Error(Error::Kind::Open, archive.LastError() + QStringLiteral(": ") + path);
    std::vector<Entry> entries;
    entries.reserve(std::size_t(count));
    for (zip_int64_t index = 0; index < count; ++index) {
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(archive.get(), zip_uint64_t(index), 0, &stat) != 0)
            throw Error(Error::Kind::Damaged, archive.LastError() + QStringLiteral(": ") + path);
        Entry entry;
        entry.name = EntryName(archive.get(), zip_uint64_t(index));
        // size and comp_size are the sizes the archive declares, not bytes read back.
        entry.size = stat.size;
        entry.compressedSize = stat.comp_size;
        entry.deflated = stat.comp_method == ZIP_CM_DEFLATE;
        entry.crc = stat.crc;
        entries.push_back(entry);
    }
    return entries;
}

namespace {

// Reads up to `bytes` bytes of one entry; the checksum is left to the entry's whole reading.
QByteArray StartOfEntry(zip_t *zip, zip_uint64_t index, int bytes)
{
    zip_file_t *file = zip_fopen_index(zip, index, 0);
    if (!file)
        throw Error(Error::Kind::Damaged,
                    ErrorText(zip_get_error(zip)) + QStringLiteral(": ") + EntryName(zip, index));
    QByteArray start(bytes, Qt::Uninitialized);
    zip_int64_t got = 0;
    // zip_fread may return fewer bytes than asked, so reading repeats until bytes are in or the
    // entry ends or fails; the array is then cut to what arrived, e.g. 100 bytes asked of a
    // 40-byte entry gives 40.
    while (got < bytes) {
        const zip_int64_t read = zip_fread(file, start.data() + got, zip_uint64_t(bytes - got));
        if (read <= 0)
            break;
        got += read;
    }
    zip_fclose(file);
    start.truncate(got);
    return start;
}

} // namespace

std::vector<QByteArray> Starts(const QString &path, int bytes)
{
    Handle archive(path, ZIP_RDONLY | ZIP_CHECKCONS);
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    if (count < 0)
        throw Error(Error::Kind::Open, archive.LastError() + QStringLiteral(": ") + path);
    std::vector<QByteArray> starts;
    starts.reserve(std::size_t(count));
    for (zip_int64_t index = 0; index < count; ++index)
        starts.push_back(StartOfEntry(archive.get(), zip_uint64_t(index), bytes));
    return starts;
}

void Verify(const QString &path)
{
    Handle archive(path, ZIP_RDONLY | ZIP_CHECKCONS);
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    if (count < 0)
        throw Error(Error::Kind::Open, archive.LastError() + QStringLiteral(": ") + path);
    // The sink drops each block; only reading to the end, and with it the checksum check, matters.
    for (zip_int64_t index = 0; index < count; ++index)
        ReadEntry(archive.get(), zip_uint64_t(index), EntryName(archive.get(), zip_uint64_t(index)),
                  [](const char *, zip_int64_t) {});
}

bool IsBareName(const QString &name)
{
    // Any "..", even inside a name such as "a..b", is refused.
    if (name.isEmpty() || name.contains(QLatin1String("..")))
        return false;
    for (const QChar c : name) {
        // Slash and backslash refuse folder parts, the colon drive prefixes, and characters below
        // 0x20 are control characters.
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') ||
            c.unicode() < 0x20)
            return false;
    }
    // "." alone names the folder itself.
    return name != QLatin1String(".");
}

QString Extract(const QString &path, const QString &name, const QString &folder,
                std::uint64_t maxBytes)
{
    if (!IsBareName(name))
        throw Error(Error::Kind::UnsafeName, name);
    Handle archive(path, ZIP_RDONLY | ZIP_CHECKCONS);
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    zip_int64_t found = -1;
    // The first entry with the name wins; a later duplicate is never read.
    for (zip_int64_t index = 0; index < count && found < 0; ++index)
        if (EntryName(archive.get(), zip_uint64_t(index)) == name)
            found = index;
    if (found < 0)
        throw Error(Error::Kind::NotFound, name);
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive.get(), zip_uint64_t(found), 0, &stat) != 0 ||
        !(stat.valid & ZIP_STAT_SIZE))
        throw Error(Error::Kind::Damaged, archive.LastError() + QStringLiteral(": ") + name);
    // maxBytes 0 means no limit; e.g. a declared 5 MB with maxBytes of 1 MB throws TooLarge before
    // a byte is read.
    if (maxBytes != 0 && stat.size > maxBytes)
        throw Error(Error::Kind::TooLarge, name);

    const QString target = QDir(folder).filePath(name);
    QSaveFile out(target);
    // Without the fallback, open fails when QSaveFile cannot use a temporary file, instead of
    // writing into target directly and losing the earlier file.
    out.setDirectWriteFallback(false);
    if (!out.open(QIODevice::WriteOnly))
        throw Error(Error::Kind::Write, out.errorString() + QStringLiteral(": ") + target);
    const QString wrongSize = QStringLiteral("size differs from the declared size: ") + name;
    std::uint64_t written = 0;
    // written counts every byte so far and is checked before each block is written, so a block
    // taking it past maxBytes or the declared size is never written; a throw leaves out
    // uncommitted, and QSaveFile discards its temporary file.
    ReadEntry(archive.get(), zip_uint64_t(found), name, [&](const char *data, zip_int64_t size) {
        written += std::uint64_t(size);
        if (maxBytes != 0 && written > maxBytes)
            throw Error(Error::Kind::TooLarge, name);
        if (written > stat.size)
            throw Error(Error::Kind::Damaged, wrongSize);
        if (out.write(data, size) != size)
            throw Error(Error::Kind::Write, out.errorString() + QStringLiteral(": ") + target);
    });
    // Content shorter than declared is damage too; e.g. 900 bytes read for a declared 1000.
    if (written != stat.size)
        throw Error(Error::Kind::Damaged, wrongSize);
    // A full disk may take part of a write and report no error: the size on disk tells.
    if (!out.flush() || std::uint64_t(out.size()) != stat.size)
        throw Error(Error::Kind::Write, out.errorString() + QStringLiteral(": ") + target);
    // Only commit puts the file at target, replacing any earlier file there.
    if (!out.commit())
        throw Error(Error::Kind::Write, out.errorString() + QStringLiteral(": ") + target);
    return target;
}

} // namespace archive
