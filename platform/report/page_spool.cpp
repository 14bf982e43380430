#include "platform/report/page_spool.h"

#include "platform/report/report_error.h"

#include <QDir>

namespace report {

namespace {

Error SpoolError(const QString &reason)
{
    return Error(QStringLiteral("Οι σελίδες της εκτύπωσης δεν γράφτηκαν στον προσωρινό φάκελο: %1")
                     .arg(reason));
}

} // namespace

PageSpool::PageSpool() : file_(QDir::temp().filePath(QStringLiteral("ravelt-pages-XXXXXX")))
{
    if (!file_.open())
        throw SpoolError(file_.errorString());
    stream_.setDevice(&file_);
}

void PageSpool::Put(const DocumentPage &page)
{
    offsets_.push_back(file_.pos());
    stream_ << quint32(page.items.size());
    for (const PageItem &item : page.items)
        stream_ << qint8(item.kind) << item.rect << item.text << qint32(item.font) << item.colour
                << qint32(item.alignment) << item.lastPageNo << item.baseline;
    stream_ << quint32(page.rows.size());
    for (const std::int64_t row : page.rows)
        stream_ << qint64(row);
    if (stream_.status() != QDataStream::Ok)
        throw SpoolError(file_.errorString());
}

const DocumentPage &PageSpool::Get(int index)
{
    if (index == currentIndex_)
        return current_;
    if (!file_.seek(offsets_.at(std::size_t(index))))
        throw SpoolError(file_.errorString());
    current_ = DocumentPage();
    quint32 count = 0;
    stream_ >> count;
    current_.items.resize(count);
    for (PageItem &item : current_.items) {
        qint8 kind = 0;
        qint32 font = 0;
        qint32 alignment = 0;
        stream_ >> kind >> item.rect >> item.text >> font >> item.colour >> alignment >>
            item.lastPageNo >> item.baseline;
        item.kind = PageItem::Kind(kind);
        item.font = font;
        item.alignment = alignment;
    }
    stream_ >> count;
    current_.rows.resize(count);
    for (std::int64_t &row : current_.rows) {
        qint64 value = 0;
        stream_ >> value;
        row = value;
    }
    if (stream_.status() != QDataStream::Ok)
        throw SpoolError(file_.errorString());
    // The next page is read from where this one ends; writing goes on at the end.
    currentIndex_ = index;
    file_.seek(file_.size());
    return current_;
}

// --- Document ------------------------------------------------------------------------------

int Document::PageCount() const
{
    return (spool ? spool->Count() : 0) + int(pages.size());
}

const DocumentPage &Document::Page(int index) const
{
    const int spooled = spool ? spool->Count() : 0;
    if (index < spooled)
        return spool->Get(index);
    return pages.at(std::size_t(index - spooled));
}

void Document::SpoolPages()
{
    if (pages.empty())
        return;
    if (!spool)
        spool = std::make_shared<PageSpool>();
    for (const DocumentPage &page : pages)
        spool->Put(page);
    pages.clear();
}

} // namespace report
