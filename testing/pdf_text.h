#pragma once

#include <QString>

namespace fixtures {

// The text of a PDF as pdftotext reads it with its layout kept: pages end with a form feed.
// Empty when the file does not read.
QString PdfLayoutText(const QString &path);

} // namespace fixtures
