/*
 * Keeps laid-out pages in a temporary file so that only one spooled page is held in memory at a
 * time. Put encodes a page into one byte block with BlockWriter, appends it, and records where it
 * begins. Get seeks to a block, reads it, and decodes it with BlockReader into a single cached
 * page. The decoding must read the fields in exactly the order and types Put writes them. Document
 * counts spooled pages before its in-memory pages, and SpoolPages moves the in-memory ones into
 * the spool.
 */
#include "platform/report/page_spool.h"

#include "platform/report/report_error.h"

#include <QDir>

#include <cstring>

namespace report {

namespace {

Error SpoolError(const QString &reason)
{
    return Error(QStringLiteral("Οι σελίδες της εκτύπωσης δεν γράφτηκαν στον προσωρινό φάκελο: %1")
                     .arg(reason));
}

// A page's block: its values one after the other in the machine's own byte order, read back by
// the same program while it runs.
class BlockWriter {
public:
    explicit BlockWriter(QByteArray &block) : block_(block) {}

    // Copies the value's raw bytes, which suits the trivially copyable numbers used here; the
    // bytes are only read back by this same process.
    template <typename T> void Put(T value)
    {
        block_.append(reinterpret_cast<const char *>(&value), sizeof value);
    }
    // A string is a qint32 count of UTF-16 units, -1 for a null string so null and empty stay
    // distinct, then the units themselves; "abc" takes 4 + 6 bytes.
    void Put(const QString &text)
    {
        Put(qint32(text.isNull() ? -1 : text.size()));
        block_.append(reinterpret_cast<const char *>(text.constData()),
                      text.size() * qsizetype(sizeof(QChar)));
    }
    void Put(const QColor &colour)
    {
        // A validity byte comes first so that an invalid colour reads back as invalid rather than
        // as its RGBA value.
        Put(quint8(colour.isValid()));
        Put(quint64(colour.rgba64()));
    }

private:
    QByteArray &block_;
};

class BlockReader {
public:
    explicit BlockReader(const QByteArray &block)
        : next_(block.constData()), end_(block.constData() + block.size())
    {
    }

    bool Ok() const { return ok_; }

    // After any failed read this returns a value-initialised T, and ok_ stays false for the rest
    // of the block.
    template <typename T> T Get()
    {
        T value{};
        if (!Take(&value, sizeof value))
            return T{};
        return value;
    }
    QString Text()
    {
        const qint32 size = Get<qint32>();
        // A negative count is the null-string marker written by BlockWriter.
        if (size < 0)
            return QString();
        QString text(size, Qt::Uninitialized);
        if (!Take(text.data(), std::size_t(size) * sizeof(QChar)))
            return QString();
        return text;
    }
    QColor Colour()
    {
        const bool valid = Get<quint8>() != 0;
        const QRgba64 rgba = QRgba64::fromRgba64(Get<quint64>());
        return valid ? QColor::fromRgba64(rgba) : QColor();
    }

private:
    // Fails, and keeps failing, once fewer than `size` bytes remain, so callers can check Ok once
    // after a run of reads.
    bool Take(void *to, std::size_t size)
    {
        if (!ok_ || std::size_t(end_ - next_) < size) {
            ok_ = false;
            return false;
        }
        std::memcpy(to, next_, size);
        next_ += size;
        return true;
    }

    const char *next_;
    const char *end_;
    bool ok_ = true;
};

} // namespace

// QTemporaryFile replaces the XXXXXX with unique characters in the system temp directory; a
// failure to open throws.
PageSpool::PageSpool() : file_(QDir::temp().filePath(QStringLiteral("ravelt-pages-XXXXXX")))
{
    if (!file_.open())
        throw SpoolError(file_.errorString());
}

// Each page goes to the file as one block, written and read back in one call.
void PageSpool::Put(const DocumentPage &page)
{
    QByteArray block;
    // The reservation is an estimate of about 96 bytes per item and 8 per row, plus the two
    // counts.
    block.reserve(qsizetype(page.items.size()) * 96 + qsizetype(page.rows.size()) * 8 + 8);
    BlockWriter out(block);
    out.Put(quint32(page.items.size()));
    for (const PageItem &item : page.items) {
        out.Put(qint8(item.kind));
        // Each item's fields are written in the order Get reads them back.
        out.Put(item.rect.x());
        out.Put(item.rect.y());
        out.Put(item.rect.width());
        out.Put(item.rect.height());
        out.Put(item.text);
        out.Put(qint32(item.font));
        out.Put(item.colour);
        out.Put(qint32(item.alignment));
        out.Put(quint8(item.lastPageNo));
        out.Put(item.baseline.x());
        out.Put(item.baseline.y());
    }
    out.Put(quint32(page.rows.size()));
    for (const std::int64_t row : page.rows)
        out.Put(qint64(row));
    // Get moves the file position by reading, so the file seeks back to end_ before appending.
    if ((file_.pos() != end_ && !file_.seek(end_)) || file_.write(block) != block.size())
        throw SpoolError(file_.errorString());
    // The offset is recorded only after a full write, so a page that throws is not counted.
    offsets_.push_back(end_);
    end_ += block.size();
}

const DocumentPage &PageSpool::Get(int index)
{
    // Asking again for the cached page skips the file entirely.
    if (index == currentIndex_)
        return current_;
    const qint64 offset = offsets_.at(std::size_t(index));
    // A block runs to the next block's offset, or to end_ for the last block. With offsets {0,
    // 300, 520} and end_ 800, page 2 is 280 bytes.
    const qint64 size =
        (std::size_t(index) + 1 < offsets_.size() ? offsets_[std::size_t(index) + 1] : end_) -
        offset;
    if (!file_.seek(offset))
        throw SpoolError(file_.errorString());
    const QByteArray block = file_.read(size);
    if (block.size() != size)
        throw SpoolError(file_.errorString());
    BlockReader in(block);
    current_ = DocumentPage();
    current_.items.resize(in.Get<quint32>());
    for (PageItem &item : current_.items) {
        item.kind = PageItem::Kind(in.Get<qint8>());
        // Fields are read into locals one by one because the order in which arguments are
        // evaluated is unspecified, and x must come off the block before y.
        const double x = in.Get<double>();
        const double y = in.Get<double>();
        const double width = in.Get<double>();
        const double height = in.Get<double>();
        item.rect = QRectF(x, y, width, height);
        item.text = in.Text();
        item.font = in.Get<qint32>();
        item.colour = in.Colour();
        item.alignment = in.Get<qint32>();
        item.lastPageNo = in.Get<quint8>() != 0;
        const double baseX = in.Get<double>();
        item.baseline = QPointF(baseX, in.Get<double>());
        // Decoding stops at the first failed read; the check below reports it.
        if (!in.Ok())
            break;
    }
    current_.rows.resize(in.Get<quint32>());
    for (std::int64_t &row : current_.rows)
        row = in.Get<qint64>();
    if (!in.Ok()) {
        current_ = DocumentPage();
        throw SpoolError(QStringLiteral("η σελίδα %1 δεν διαβάζεται.").arg(index + 1));
    }
    currentIndex_ = index;
    return current_;
}

// --- Document ------------------------------------------------------------------------------

int Document::PageCount() const
{
    // Spooled pages come first, so the total is the spool's count plus the in-memory pages.
    return (spool ? spool->Count() : 0) + int(pages.size());
}

// Indexes below the spooled count come from the file; the rest are offset into pages. With 10
// spooled and 3 in memory, index 11 is pages[1].
const DocumentPage &Document::Page(int index) const
{
    const int spooled = spool ? spool->Count() : 0;
    if (index < spooled)
        return spool->Get(index);
    return pages.at(std::size_t(index - spooled));
}

void Document::SpoolPages()
{
    // Returning early means no temporary file is created while there is nothing to spool.
    if (pages.empty())
        return;
    if (!spool)
        spool = std::make_shared<PageSpool>();
    for (const DocumentPage &page : pages)
        spool->Put(page);
    pages.clear();
}

} // namespace report
