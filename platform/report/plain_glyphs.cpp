#include "platform/report/plain_glyphs.h"

namespace report {

PlainGlyphs::PlainGlyphs(const QFont &font, double pixelSize) : raw_(QRawFont::fromFont(font))
{
    if (raw_.isValid())
        raw_.setPixelSize(pixelSize);
}

bool PlainGlyphs::Advances(const QString &text, QList<quint32> &glyphs,
                           QList<QPointF> &advances) const
{
    if (!raw_.isValid())
        return false;
    for (const QChar c : text)
        if (c.isSurrogate() || c.category() == QChar::Mark_NonSpacing)
            return false; // needs shaping
    glyphs = raw_.glyphIndexesForString(text);
    if (glyphs.size() != text.size() || glyphs.contains(0u))
        return false;
    advances = raw_.advancesForGlyphIndexes(glyphs, QRawFont::UseDesignMetrics);
    return advances.size() == glyphs.size();
}

bool PlainGlyphs::Glyphs(const QString &text, QList<quint32> &glyphs,
                         QList<QPointF> &positions) const
{
    QList<QPointF> advances;
    if (!Advances(text, glyphs, advances))
        return false;
    positions.resize(advances.size());
    double x = 0;
    for (int i = 0; i < advances.size(); ++i) {
        positions[i] = QPointF(x, 0);
        x += advances[i].x();
    }
    return true;
}

double PlainGlyphs::Width(const QString &text) const
{
    QList<quint32> glyphs;
    QList<QPointF> advances;
    if (!Advances(text, glyphs, advances))
        return -1;
    double width = 0;
    for (const QPointF &advance : advances)
        width += advance.x();
    return width;
}

int PlainGlyphs::Fitting(const QString &text, double width) const
{
    QList<quint32> glyphs;
    QList<QPointF> advances;
    if (!Advances(text, glyphs, advances))
        return -1;
    double used = 0;
    for (int i = 0; i < advances.size(); ++i) {
        used += advances[i].x();
        if (used > width)
            return i;
    }
    return int(text.size());
}

} // namespace report
