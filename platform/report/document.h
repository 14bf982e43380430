#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPageSize>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

namespace report {

constexpr double kMmPerInch = 25.4;

// One thing drawn on a page. Positions are millimetres from the paper's top-left corner.
struct PageItem {
    enum class Kind { Text, Rule, Fill, Picture };
    Kind kind = Kind::Text;
    QRectF rect; // a rule runs from the rect's top-left to its bottom-right
    QString text;
    int font = 0; // index into Document::fonts
    QColor colour = Qt::black;
    int alignment = 0;       // Qt::Alignment of the text in its rect
    bool lastPageNo = false; // the text holds [LPageNo], filled in when the page is painted
    QPointF baseline;        // where a text starts on its base line, placed as `alignment` asks
};

struct DocumentPage {
    std::vector<PageItem> items;
    std::vector<std::int64_t> rows; // the cache rows the page prints, in order
};

class PageSpool;

// The laid-out pages of one pass: what the preview shows and the printer and PDF receive.
// A pass that goes straight to a file moves its pages to a spool on disk as they are made, so
// that the memory it takes does not grow with the pages: the first pages are then in the spool,
// the rest in `pages`.
struct Document {
    QString title;
    QPageSize pageSize = QPageSize(QPageSize::A4);
    bool landscape = false;
    QSizeF paper{210, 297}; // millimetres, as the pages stand
    std::vector<QFont> fonts;
    QImage logo;
    std::vector<DocumentPage> pages;
    std::shared_ptr<PageSpool> spool;

    int PageCount() const;
    // Page `index`, from 0, wherever it is kept; valid until the next call.
    const DocumentPage &Page(int index) const;
    // Moves the pages held in memory to the spool, made on first use. Throws Error when the
    // spool cannot be written.
    void SpoolPages();
    // The index of `font`, added when it is new.
    int FontIndex(const QFont &font);
};

} // namespace report
