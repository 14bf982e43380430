#pragma once

#include "platform/report/document.h"

#include <QImage>

class QPainter;

namespace report {

// Paints page `index` (from 0) of `document` with the resolution of the painter's device; the
// painter's origin is the paper's top-left corner.
void PaintPage(QPainter &painter, const Document &document, int index);

// The page as a picture at `dpi` dots per inch, on white paper.
QImage RenderPage(const Document &document, int index, double dpi);

} // namespace report
