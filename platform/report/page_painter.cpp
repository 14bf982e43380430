/*
 * Paints laid-out pages onto any QPainter device, turning the document's millimetre coordinates
 * into device units from the device's logical DPI. A PagePainter builds glyph tables for each
 * document font only when a page first uses it and keeps them for later pages, so WritePdf paints
 * its whole range with one instance while PaintPage uses a new one per call. WritePdf sets up a
 * zero-margin PDF writer over a save file, and RenderPage sets up a white image whose resolution
 * matches the requested DPI. Items are painted in list order, so later items cover earlier ones.
 */
#include "platform/report/page_painter.h"

#include "platform/report/cell_text.h"
#include "platform/report/pdf_compression.h"

#include <QDir>
#include <QGlyphRun>
#include <QPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

namespace report {

namespace {

constexpr double kRuleWidth = 0.2; // millimetres

// Builds the message WritePdf returns on failure, with the path in the platform's native
// separators.
QString CannotWrite(const QString &path, const QString &reason)
{
    return QStringLiteral("Το αρχείο «%1» δεν γράφτηκε: %2")
        .arg(QDir::toNativeSeparators(path), reason);
}

} // namespace

// glyphs_ and made_ both hold one slot per document font at construction, indexed by font index;
// made_ marks which slots have been built.
PagePainter::PagePainter(QPainter &painter, const Document &document)
    : painter_(painter), document_(document), glyphs_(document.fonts.size()),
      made_(document.fonts.size(), false)
{
}

PagePainter::~PagePainter() = default;

// Builds a font's glyph table on first use only. Its pixel size is point size × vertical logical
// DPI / 72 points per inch, so a 10 pt font at 300 dpi gives 41.67.
const PlainGlyphs &PagePainter::Glyphs(int font)
{
    if (!made_[font]) {
        const QFont &f = document_.fonts[font];
        glyphs_[font] = PlainGlyphs(f, f.pointSizeF() * painter_.device()->logicalDpiY() / 72);
        made_[font] = true;
    }
    return glyphs_[font];
}

void PagePainter::Paint(int index)
{
    // The page may come from the spool, whose Get returns a reference that holds only until its
    // next call, so nothing in this loop reads another page.
    const DocumentPage &page = document_.Page(index);
    QPainter &painter = painter_;
    // sx and sy are device units per millimetre; every rect, baseline and rule width is scaled by
    // them.
    const double sx = painter.device()->logicalDpiX() / kMmPerInch;
    const double sy = painter.device()->logicalDpiY() / kMmPerInch;
    const auto device = [&](const QRectF &mm) {
        return QRectF(mm.x() * sx, mm.y() * sy, mm.width() * sx, mm.height() * sy);
    };
    const QString lastPageNo = QString::number(document_.PageCount());
    // save and restore keep the render hints, pen and font set here from leaking into the caller's
    // painter.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // -1 means no font has been set yet, so the first text item always sets one; later items
    // change fonts only when the index differs.
    int font = -1;
    QList<quint32> glyphs;
    QList<QPointF> positions;
    for (const PageItem &item : page.items) {
        switch (item.kind) {
        case PageItem::Kind::Text: {
            if (item.font != font) {
                font = item.font;
                painter.setFont(document_.fonts.at(font));
            }
            if (painter.pen().color() != item.colour)
                painter.setPen(item.colour);
            const QPointF baseline(item.baseline.x() * sx, item.baseline.y() * sy);
            // Text carrying the last-page field is laid out by drawText inside its rect with its
            // alignment, not at the stored baseline, and TextDontClip lets it run past the rect.
            if (item.lastPageNo) {
                QString text = item.text;
                text.replace(kLastPageNoField, lastPageNo, Qt::CaseInsensitive);
                painter.drawText(device(item.rect), item.alignment | Qt::TextDontClip, text);
            } else if (Glyphs(font).Glyphs(item.text, glyphs, positions)) {
                QGlyphRun run;
                run.setRawFont(Glyphs(font).Raw());
                run.setGlyphIndexes(glyphs);
                run.setPositions(positions);
                // Underline is taken from the document font, because the glyph run is drawn from
                // the raw font rather than the QFont.
                run.setUnderline(document_.fonts[font].underline());
                painter.drawGlyphRun(baseline, run);
            } else {
                painter.drawText(baseline, item.text);
            }
            break;
        }
        case PageItem::Kind::Rule: {
            painter.setPen(QPen(item.colour, kRuleWidth * sx));
            const QRectF r = device(item.rect);
            painter.drawLine(r.topLeft(), r.bottomRight());
            font = -1;
            break;
        }
        case PageItem::Kind::Fill:
            painter.fillRect(device(item.rect), item.colour);
            break;
        // The logo is scaled to fit the box with its aspect ratio kept, set left, right or centred
        // by the alignment, and always centred vertically. A 200×100 logo in a 60×60 box becomes
        // 60×30, placed 15 below the box top.
        case PageItem::Kind::Picture: {
            const QRectF box = device(item.rect);
            QSizeF size = QSizeF(document_.logo.size()).scaled(box.size(), Qt::KeepAspectRatio);
            QRectF target(box.topLeft(), size);
            if (item.alignment & Qt::AlignRight)
                target.moveRight(box.right());
            else if (item.alignment & Qt::AlignHCenter)
                target.moveLeft(box.left() + (box.width() - size.width()) / 2);
            target.moveTop(box.top() + (box.height() - size.height()) / 2);
            painter.drawImage(target, document_.logo);
            break;
        }
        }
    }
    painter.restore();
}

void PaintPage(QPainter &painter, const Document &document, int index)
{
    PagePainter(painter, document).Paint(index);
}

// from and to are 1-based and inclusive, while Paint takes 0-based indexes, hence page - 1.
QString WritePdf(const Document &document, const QString &path, int from, int to)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return CannotWrite(path, file.errorString());
    {
        // The inner scope ends the writer, painter and FastPdfCompression object before commit
        // renames the file into place.
        const FastPdfCompression fast;
        QPdfWriter writer(&file);
        writer.setTitle(document.title);
        writer.setCreator(QStringLiteral("Ravelt"));
        writer.setPageSize(document.pageSize);
        writer.setPageOrientation(document.landscape ? QPageLayout::Landscape
                                                     : QPageLayout::Portrait);
        // Zero margins make the painter's origin the paper's top-left corner, as PagePainter
        // expects.
        writer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
        QPainter painter;
        if (!painter.begin(&writer)) {
            // Cancelling makes QSaveFile drop the partial file instead of replacing the target.
            file.cancelWriting();
            return CannotWrite(path, QStringLiteral("η σελίδα PDF δεν άνοιξε."));
        }
        PagePainter pages(painter, document);
        for (int page = from; page <= to; ++page) {
            // The writer already holds a first page once the painter begins, so newPage is called
            // only between pages.
            if (page > from)
                writer.newPage();
            pages.Paint(page - 1);
        }
        painter.end();
    }
    if (!file.commit())
        return CannotWrite(path, file.errorString());
    return {};
}

QImage RenderPage(const Document &document, int index, double dpi)
{
    // Pixel size is paper millimetres × dpi / kMmPerInch, rounded.
    const QSize size(qRound(document.paper.width() * dpi / kMmPerInch),
                     qRound(document.paper.height() * dpi / kMmPerInch));
    QImage image(size, QImage::Format_RGB32);
    // Dots per metre = dpi / 0.0254 metres per inch, so 300 dpi gives 11811. The image then
    // reports this dpi as its logical DPI, so PagePainter scales to the same resolution.
    const int dotsPerMetre = qRound(dpi / 0.0254);
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    // Format_RGB32 images start uninitialised, so the paper is filled white before painting.
    image.fill(Qt::white);
    QPainter painter(&image);
    PaintPage(painter, document, index);
    return image;
}

} // namespace report
