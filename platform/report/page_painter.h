#pragma once

#include "platform/report/document.h"
#include "platform/report/plain_glyphs.h"

#include <QImage>
#include <QString>
#include <vector>

class QPainter;

namespace report {

// Paints pages of `document` with the resolution of the painter's device; the painter's origin is
// the paper's top-left corner. Keeps the fonts it made for the device from page to page.
class PagePainter {
public:
    PagePainter(QPainter &painter, const Document &document);
    ~PagePainter();
    PagePainter(const PagePainter &) = delete;
    PagePainter &operator=(const PagePainter &) = delete;

    // Page `index`, from 0.
    void Paint(int index);

private:
    const PlainGlyphs &Glyphs(int font);

    QPainter &painter_;
    const Document &document_;
    std::vector<PlainGlyphs> glyphs_;
    std::vector<bool> made_;
};

// One page, as above.
void PaintPage(QPainter &painter, const Document &document, int index);

// The page as a picture at `dpi` dots per inch, on white paper.
QImage RenderPage(const Document &document, int index, double dpi);

// Writes pages `from` to `to` (from 1) to a PDF file that appears under its name only whole
// (written beside it and renamed). Returns "" or the reason it could not be written (Greek).
QString WritePdf(const Document &document, const QString &path, int from, int to);

} // namespace report
