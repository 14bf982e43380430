#pragma once

#include <QFont>
#include <QHash>
#include <QList>
#include <QPointF>
#include <QRawFont>
#include <QString>

#include <memory>
#include <vector>

namespace report {

// Text set in one font without shaping: a glyph per character at the font's design advances,
// which is all that Greek and Latin text needs. Measuring and painting this way costs a table
// look-up per character instead of a text layout, and every resolution gives the same widths.
class PlainGlyphs {
public:
    PlainGlyphs() = default;
    // The font at `pixelSize` pixels of the device it measures or paints on.
    PlainGlyphs(const QFont &font, double pixelSize);

    // The glyphs of `text` and where each begins, from 0, in pixels; false when a character has
    // no glyph in the font (the caller then lays the text out the ordinary way).
    bool Glyphs(const QString &text, QList<quint32> &glyphs, QList<QPointF> &positions) const;
    // The width of `text` in pixels; a negative number when a character has no glyph.
    double Width(const QString &text) const;
    // The number of leading characters of `text` that fit `width` pixels; -1 as for Width.
    int Fitting(const QString &text, double width) const;

    const QRawFont &Raw() const { return raw_; }

private:
    struct Glyph {
        bool known = false; // looked up already
        bool plain = false; // set without shaping, and the font has it
        quint32 index = 0;
        double advance = 0;
    };
    // Each character is looked up in the font once; the same texts recur on every page.
    struct Table {
        std::vector<Glyph> low = std::vector<Glyph>(0x400); // Latin and Greek
        QHash<char16_t, Glyph> high;
    };

    const Glyph &Of(QChar c) const;

    QRawFont raw_;
    std::shared_ptr<Table> table_;
};

} // namespace report
