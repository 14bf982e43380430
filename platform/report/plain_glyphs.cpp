/*
 * Looks up each character's glyph index and design advance in a QRawFont once and caches them in a
 * Table that copies of the object share, so the const measuring calls can fill it. Glyphs, Width
 * and Fitting walk the text through Of and give up with false or -1 at the first character that
 * has no plain glyph.
 */
#include "platform/report/plain_glyphs.h"

namespace report {

// When the font yields no valid QRawFont, the table is still made but never read, because every
// public call stops at its isValid check.
PlainGlyphs::PlainGlyphs(const QFont &font, double pixelSize)
    : raw_(QRawFont::fromFont(font)), table_(std::make_shared<Table>())
{
    if (raw_.isValid())
        raw_.setPixelSize(pixelSize);
}

const PlainGlyphs::Glyph &PlainGlyphs::Of(QChar c) const
{
    // Code units below 0x400 index the vector directly; any other code unit gets an entry in the
    // hash, created by operator[] on first use.
    Glyph &glyph =
        c.unicode() < table_->low.size() ? table_->low[c.unicode()] : table_->high[c.unicode()];
    if (glyph.known)
        return glyph;
    // Marked known before any early return, so a character that failed is not looked up again.
    glyph.known = true;
    if (c.isSurrogate() || c.category() == QChar::Mark_NonSpacing)
        return glyph; // needs shaping
    quint32 index = 0;
    int count = 1;
    // Glyph index 0 is the font's missing-glyph index, so it counts as absent.
    if (!raw_.glyphIndexesForChars(&c, 1, &index, &count) || count != 1 || index == 0)
        return glyph;
    QPointF advance;
    if (!raw_.advancesForGlyphIndexes(&index, &advance, 1, QRawFont::UseDesignMetrics))
        return glyph;
    glyph.plain = true;
    glyph.index = index;
    glyph.advance = advance.x();
    return glyph;
}

bool PlainGlyphs::Glyphs(const QString &text, QList<quint32> &glyphs,
                         QList<QPointF> &positions) const
{
    if (!raw_.isValid())
        return false;
    glyphs.resize(text.size());
    positions.resize(text.size());
    double x = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const Glyph &glyph = Of(text[i]);
        if (!glyph.plain)
            return false;
        glyphs[i] = glyph.index;
        // Each position is the sum of the advances before it: advances 5.5 and 6 give positions 0
        // and 5.5.
        positions[i] = QPointF(x, 0);
        x += glyph.advance;
    }
    return true;
}

double PlainGlyphs::Width(const QString &text) const
{
    if (!raw_.isValid())
        return -1;
    double width = 0;
    for (const QChar c : text) {
        const Glyph &glyph = Of(c);
        if (!glyph.plain)
            return -1;
        width += glyph.advance;
    }
    return width;
}

int PlainGlyphs::Fitting(const QString &text, double width) const
{
    if (!raw_.isValid())
        return -1;
    double used = 0;
    int fitting = -1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const Glyph &glyph = Of(text[i]);
        if (!glyph.plain)
            return -1;
        used += glyph.advance;
        // The loop keeps going after the first overflow so that a later character without a glyph
        // still returns -1. With advances of 10 and width 25, "abc" overflows at index 2, and 2 is
        // returned.
        if (used > width && fitting < 0)
            fitting = int(i);
    }
    return fitting < 0 ? int(text.size()) : fitting;
}

} // namespace report
