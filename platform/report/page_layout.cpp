/*
 * Lays out a report script's lines on pages: each line's cells, text, fills and frame rules become
 * PageItems placed in millimetres from the paper's top-left corner. Begin fixes the paper,
 * margins, font family and one LineFormat per script line, so it must run before Height and Place.
 * The formats are keyed by each LineSpec's address, so the script must stay alive and unmoved for
 * the whole pass. Fonts are measured on a 1200-dpi image, and each distinct font becomes a Face
 * registered once in the Document's font list.
 */
#include "platform/report/cell_text.h"
#include "platform/report/pages.h"
#include "platform/report/plain_glyphs.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QTextLayout>
#include <unordered_map>

namespace report {

namespace {

// Text is measured as it prints at this resolution (dots per inch), without hinting, so that
// the preview, the printer and the PDF break lines alike.
constexpr double kMeasureDpi = 1200;
// Blank space between a cell's edge and its text.
constexpr double kCellPadding = 0.8;
// A text line is the font's line spacing and a little air, so that frames clear the letters.
constexpr double kLineAir = 1.15;
// Used when the script names no font family or names one that is not installed.
inline const QString kFallbackFamily = QStringLiteral("DejaVu Sans");

// 1200 measuring pixels make 25.4 mm, so 1 mm is about 47.24 px.
double PxToMm(double px)
{
    return px * kMmPerInch / kMeasureDpi;
}

double MmToPx(double mm)
{
    return mm * kMeasureDpi / kMmPerInch;
}

const QPaintDevice &MeasureDevice()
{
    // Built once. Only its resolution matters: 1200 / 0.0254 rounds to 47244 dots per metre on
    // both axes.
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_Mono);
        const int dotsPerMetre = qRound(kMeasureDpi / 0.0254);
        image.setDotsPerMeterX(dotsPerMetre);
        image.setDotsPerMeterY(dotsPerMetre);
        return image;
    }();
    return device;
}

// A relative size adds to the inherited one and an absolute size replaces it. With 10 pt
// inherited, +2 gives 12 and an absolute 8 gives 8; results below 1 pt become 1.
double SizeAfter(double inherited, const std::optional<FontSize> &size)
{
    if (!size)
        return inherited;
    const double points = size->relative ? inherited + size->points : size->points;
    return std::max(1.0, points);
}

// Any horizontal value other than Right or Center aligns left, and any vertical value other than
// Top or Bottom centres.
int Alignment(HAlign h, VAlign v)
{
    int flags = h == HAlign::Right    ? Qt::AlignRight
                : h == HAlign::Center ? Qt::AlignHCenter
                                      : Qt::AlignLeft;
    flags |= v == VAlign::Top      ? Qt::AlignTop
             : v == VAlign::Bottom ? Qt::AlignBottom
                                   : Qt::AlignVCenter;
    return flags;
}

// One measured font of the document.
struct Face {
    int index = 0; // into Document::fonts
    QFont font;
    // QFontMetricsF has no default constructor; FaceOf replaces this with metrics on the measuring
    // device.
    QFontMetricsF metrics{QFont()};
    PlainGlyphs glyphs;
    double spacing = 0; // one text line, mm

    // The width of a text, in pixels of the measuring resolution.
    double Advance(const QString &text) const
    {
        // A negative width from glyphs means it gave none, and the font metrics measure the text
        // instead.
        const double width = glyphs.Width(text);
        return width >= 0 ? width : metrics.horizontalAdvance(text);
    }
};

// Sets the fields every item kind shares; TextItem adds the text, font and base line.
PageItem Item(PageItem::Kind kind, const QRectF &rect, const QColor &colour, int alignment = 0)
{
    PageItem item;
    item.kind = kind;
    item.rect = rect;
    item.colour = colour;
    item.alignment = alignment;
    return item;
}

struct Cell {
    int column = 0; // index into LineSpec::columns
    double x = 0;   // mm from the paper's left edge
    double width = 0;
    // Index into faces_, not into Document::fonts.
    int face = 0;
    Wrap wrap;
    int alignment = 0;
    QColor colour;
};

struct LineFormat {
    std::vector<Cell> cells;
    // The line's own face, whose spacing is the line's least height.
    int face = 0;
    double left = 0;
    double width = 0;
};

class StandardLayout : public PageLayout {
public:
    void Begin(const ReportScript &script, const PaperSetup &paper, Document &document) override
    {
        script_ = &script;
        paper_ = paper;
        document_ = &document;
        faces_.clear();
        formats_.clear();

        const PageSpec &page = script.page;
        // An orientation chosen in the paper setup overrides the script's.
        landscape_ = paper.landscape.value_or(page.landscape);
        QSizeF size = paper.pageSize.size(QPageSize::Millimeter);
        // Turning the portrait size gives landscape: 210 × 297 becomes 297 × 210.
        if (landscape_)
            size.transpose();
        document.pageSize = paper.pageSize;
        document.landscape = landscape_;
        document.paper = size;
        document.logo = page.logo ? paper.logo : QImage();
        paperSize_ = size;
        // Kept at least 1 mm so column percentages never give zero or negative widths. For
        // example, A4 portrait with 15 mm margins on each side leaves 180 mm.
        printableWidth_ = std::max(1.0, size.width() - page.leftMargin - page.rightMargin);
        bodyHeight_ = std::max(1.0, size.height() - page.topMargin - page.bottomMargin);

        family_ = page.fontFamily;
        if (family_.isEmpty() || !QFontDatabase::families().contains(family_, Qt::CaseInsensitive))
            family_ = kFallbackFamily;
        // The date is written once per pass; a date column with its own mask is written again in
        // Text.
        fieldTexts_.date = page.date
                               ? DateText(paper.today, QStringLiteral("dd/mm/yyyy"), paper.symbols)
                               : QString();
        fieldTexts_.pageNumbers = page.pageNumber;

        // Faces are made while the formats are built, so faces_ is complete before any line is
        // measured.
        for (const LineSpec &line : script.lines)
            formats_.emplace(&line, FormatOf(line));
    }

    double BodyHeight() const override { return bodyHeight_; }

    // Starts from the line's face spacing, or from the script's height given in lines or in
    // millimetres. Each wrapping cell can only raise it, to its line count times its face spacing.
    // For example, with spacing 5 mm and a cell that wraps to 3 lines of 4.2 mm, the height is
    // 12.6 mm. Clipped cells never add height.
    double Height(const PrintLine &line) override
    {
        const LineFormat &format = formats_.at(&line.spec);
        const Face &lineFace = faces_[format.face];
        double height = lineFace.spacing;
        if (line.spec.height)
            height = line.spec.height->inLines ? line.spec.height->value * lineFace.spacing
                                               : line.spec.height->value;
        for (const Cell &cell : format.cells) {
            if (cell.wrap.kind == Wrap::Clip)
                continue;
            const Face &face = faces_[cell.face];
            const int lines = int(Wrapped(Text(line, cell, nullptr), face, cell).size());
            height = std::max(height, lines * face.spacing);
        }
        return height;
    }

    void Place(const PrintLine &line, double top, double height, DocumentPage &page) override
    {
        const LineFormat &format = formats_.at(&line.spec);
        const double y = script_->page.topMargin + top;
        // The fill goes in before the cells and the frame, so it comes first in the page's item
        // list.
        if (line.spec.backColor)
            page.items.push_back(Item(PageItem::Kind::Fill,
                                      QRectF(format.left, y, format.width, height),
                                      Colour(*line.spec.backColor)));
        for (const Cell &cell : format.cells)
            PlaceCell(line, cell, y, height, page);
        // The line frame spans from the first cell's left edge to the last cell's right edge.
        FrameRules(line.spec.frame, QRectF(format.left, y, format.width, height), page);
    }

    // A horizontal rule across the full printable width at `top` below the top margin.
    void PlaceRule(double top, DocumentPage &page) override
    {
        const double y = script_->page.topMargin + top;
        const double left = script_->page.leftMargin;
        page.items.push_back(Item(PageItem::Kind::Rule,
                                  QRectF(QPointF(left, y), QPointF(left + printableWidth_, y)),
                                  Colour(Qt::black)));
    }

private:
    // On a page not printed in colour, each colour becomes its qGray grey: pure red (255, 0, 0)
    // becomes (87, 87, 87).
    QColor Colour(const QColor &colour) const
    {
        if (script_->page.colour)
            return colour;
        const int grey = qGray(colour.rgb());
        return QColor(grey, grey, grey);
    }

    // Reuses a face whose QFont compares equal, and otherwise measures a new one and registers it
    // with the document.
    int FaceOf(double points, const FontStyle &style)
    {
        QFont font(family_);
        font.setPointSizeF(points);
        font.setBold(style.bold);
        font.setItalic(style.italic);
        font.setUnderline(style.underline);
        // No hinting and no kerning, so widths measured here match on the preview, the printer and
        // the PDF.
        font.setHintingPreference(QFont::PreferNoHinting);
        font.setKerning(false);
        for (int i = 0; i < int(faces_.size()); ++i)
            if (faces_[i].font == font)
                return i;
        Face face;
        face.index = document_->FontIndex(font);
        face.font = font;
        face.metrics = QFontMetricsF(font, &MeasureDevice());
        // The font's size in measuring pixels: 10 pt is 10 × 1200 / 72, about 166.7 px.
        face.glyphs = PlainGlyphs(font, points * kMeasureDpi / 72);
        face.spacing = PxToMm(face.metrics.lineSpacing()) * kLineAir;
        faces_.push_back(face);
        return int(faces_.size()) - 1;
    }

    LineFormat FormatOf(const LineSpec &line)
    {
        LineFormat format;
        // The line's size follows from the page's font size, and each column's size below follows
        // from the line's.
        const double linePoints = SizeAfter(script_->page.fontSize, line.fontSize);
        const FontStyle lineStyle = line.fontStyle.value_or(FontStyle{});
        format.face = FaceOf(linePoints, lineStyle);
        format.left = script_->page.leftMargin;

        // Widths: the column's own, else its master column's, else a share of what is left.
        struct Share {
            int column;
            std::optional<double> percent;
        };
        std::vector<Share> shares;
        double assigned = 0;
        int unassigned = 0;
        for (int i = 0; i < int(line.columns.size()); ++i) {
            const ColumnSpec &column = line.columns[i];
            const MasterColumn *master =
                column.masterKey.isEmpty() ? nullptr : script_->Master(column.masterKey);
            // A column whose master is hidden gets no cell, so the cells after it move left.
            if (master && !master->visible)
                continue;
            std::optional<double> percent = column.width;
            if (!percent && master)
                percent = master->width;
            if (percent)
                assigned += *percent;
            else
                ++unassigned;
            shares.push_back({i, percent});
        }
        const double lineShare = line.width.value_or(100);
        // Columns without a width share what the line has left. With a line of 100, widths 30 and
        // 20 and two columns without one, each gets 25.
        const double rest = unassigned > 0 ? std::max(0.0, lineShare - assigned) / unassigned : 0;
        const double total = assigned + rest * unassigned;
        // Scaling only ever shrinks. With widths 30 and 90 and one column without a width, the
        // total is 120 and the scale is 100 / 120, so 30 becomes 25.
        const double scale = total > lineShare && total > 0 ? lineShare / total : 1;

        double x = format.left;
        for (const Share &share : shares) {
            const ColumnSpec &column = line.columns[share.column];
            Cell cell;
            cell.column = share.column;
            cell.x = x;
            // Percent of the printable width: 25 % of 180 mm is 45 mm.
            cell.width = share.percent.value_or(rest) * scale * printableWidth_ / 100;
            cell.face = FaceOf(SizeAfter(linePoints, column.fontSize),
                               column.fontStyle.value_or(lineStyle));
            // The column's wrap wins over the line's, and the line's over the default Wrap.
            cell.wrap = column.wrap.value_or(line.wrap.value_or(Wrap{}));
            cell.alignment = Alignment(column.hAlign.value_or(HAlign::Left),
                                       column.vAlign.value_or(line.vAlign));
            cell.colour = Colour(column.foreColor.value_or(QColor(Qt::black)));
            x += cell.width;
            format.cells.push_back(cell);
        }
        // Can be less than the printable width when the line's width is below 100.
        format.width = x - format.left;
        return format;
    }

    // The text of a cell; `lastPageNo` (when given) tells whether it holds [LPageNo].
    QString Text(const PrintLine &line, const Cell &cell, bool *lastPageNo) const
    {
        bool last = false;
        const ColumnSpec &column = line.spec.columns[cell.column];
        QString text;
        switch (column.engineField) {
        case EngineField::Date: {
            const PageSpec &page = script_->page;
            text = page.date ? DateText(paper_.today,
                                        column.format.isEmpty() ? QStringLiteral("dd/mm/yyyy")
                                                                : column.format,
                                        paper_.symbols)
                             : QString();
            break;
        }
        case EngineField::PageNo:
            // No number is shown while page numbering is off or the line has no page number above
            // 0.
            text = script_->page.pageNumber && line.pageNo > 0 ? QString::number(line.pageNo)
                                                               : QString();
            break;
        case EngineField::LastPageNo:
            // The placeholder stays in the text and is replaced when the page is painted.
            last = script_->page.pageNumber;
            text = last ? kLastPageNoField : QString();
            break;
        case EngineField::Logo:
            break;
        case EngineField::None:
            if (!column.field.isEmpty()) {
                // A line without a current row, or a row without that field, prints the cell
                // blank.
                if (!line.row.Eof() && line.row.HasField(column.field))
                    text =
                        ValueText(line.row.Field(column.field), script_->Column(column.field)->type,
                                  column.format, paper_.symbols);
            } else {
                // Starts from the pass's field texts and adds this line's page number. The line's
                // texts are asked for by column number from 1.
                FieldTexts fields = fieldTexts_;
                fields.pageNo = script_->page.pageNumber && line.pageNo > 0
                                    ? QString::number(line.pageNo)
                                    : QString();
                text = FixedText(line.texts.ColumnValue(cell.column + 1), fields, &last);
            }
            break;
        }
        if (lastPageNo)
            *lastPageNo = last;
        return text;
    }

    // The lines of a wrapping cell's text, at most as many as the cell allows.
    std::vector<QString> Wrapped(const QString &text, const Face &face, const Cell &cell) const
    {
        std::vector<QString> lines;
        // Empty text gives no lines, so the cell adds no height.
        if (text.isEmpty())
            return lines;
        QString prepared = text;
        // Newlines become Unicode line separators so that QTextLayout breaks there; carriage
        // returns are dropped.
        prepared.replace(QLatin1Char('\n'), QChar::LineSeparator);
        prepared.remove(QLatin1Char('\r'));
        QTextLayout layout(prepared, face.font, &MeasureDevice());
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        // The cell width less padding on both sides, at least 0.1 mm, in measuring pixels.
        const double width = MmToPx(std::max(0.1, cell.width - 2 * kCellPadding));
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            // A Capped wrap stops after `lines` lines, and any text beyond them is dropped.
            if (cell.wrap.kind == Wrap::Capped && int(lines.size()) == cell.wrap.lines)
                break;
            // Trimming removes the blanks left at each break.
            lines.push_back(prepared.mid(line.textStart(), line.textLength()).trimmed());
        }
        layout.endLayout();
        return lines;
    }

    // The longest beginning of `text` that fits `width` mm.
    static QString CutToWidth(const QString &text, const Face &face, double width)
    {
        // Uses glyphs when they give an answer (0 or more) and falls back to the font metrics when
        // they do not.
        const double limit = MmToPx(width);
        const int fitting = face.glyphs.Fitting(text, limit);
        if (fitting >= 0)
            return fitting == text.size() ? text : text.left(fitting);
        if (face.metrics.horizontalAdvance(text) <= limit)
            return text;
        // A binary search for the longest prefix whose advance fits. `middle` rounds up so that
        // `low = middle` always moves forward; if not even one character fits, the result is "".
        int low = 0, high = int(text.size());
        while (low < high) {
            const int middle = (low + high + 1) / 2;
            if (face.metrics.horizontalAdvance(text.left(middle)) <= limit)
                low = middle;
            else
                high = middle - 1;
        }
        return text.left(low);
    }

    void PlaceCell(const PrintLine &line, const Cell &cell, double y, double height,
                   DocumentPage &page)
    {
        const ColumnSpec &column = line.spec.columns[cell.column];
        const QRectF box(cell.x, y, cell.width, height);
        // Padding is only horizontal; the text keeps the cell's full height.
        const QRectF inner = box.adjusted(kCellPadding, 0, -kCellPadding, 0);
        if (column.engineField == EngineField::Logo) {
            // A logo cell adds a picture only when the document has a logo.
            if (!document_->logo.isNull())
                page.items.push_back(Item(PageItem::Kind::Picture, box, {}, cell.alignment));
        } else {
            const Face &face = faces_[cell.face];
            bool lastPageNo = false;
            QString text = Text(line, cell, &lastPageNo);
            if (cell.wrap.kind == Wrap::Clip) {
                // A clipped cell prints on one line, so its line breaks become spaces.
                text.replace(QLatin1Char('\n'), QLatin1Char(' '));
                text.remove(QLatin1Char('\r'));
                // A text holding the placeholder is not cut, because its number is filled in only
                // when the page is painted.
                if (!lastPageNo)
                    text = CutToWidth(text, face, inner.width());
                if (!text.isEmpty())
                    page.items.push_back(
                        TextItem(inner, text, face, cell.alignment, cell.colour, lastPageNo));
            } else {
                PlaceLines(Wrapped(text, face, cell), face, cell, inner, page);
            }
        }
        // The column's frame comes after its text in the item list.
        FrameRules(column.frame, box, page);
    }

    void PlaceLines(const std::vector<QString> &lines, const Face &face, const Cell &cell,
                    const QRectF &inner, DocumentPage &page)
    {
        // The block of lines is placed by the cell's vertical alignment. When it is taller than
        // the cell, it starts at the top.
        const double used = double(lines.size()) * face.spacing;
        double top = inner.top();
        if (cell.alignment & Qt::AlignVCenter)
            top += std::max(0.0, (inner.height() - used) / 2);
        else if (cell.alignment & Qt::AlignBottom)
            top += std::max(0.0, inner.height() - used);
        // Each line keeps the cell's horizontal alignment and is centred in its own box one
        // spacing high, and is cut again to that box's width.
        const int horizontal = cell.alignment & Qt::AlignHorizontal_Mask;
        for (const QString &text : lines) {
            const QRectF box(inner.left(), top, inner.width(), face.spacing);
            page.items.push_back(TextItem(box, CutToWidth(text, face, box.width()), face,
                                          horizontal | Qt::AlignVCenter, cell.colour, false));
            top += face.spacing;
        }
    }

    // A text item with its base line worked out here, so that painting needs no text layout.
    static PageItem TextItem(const QRectF &box, const QString &text, const Face &face,
                             int alignment, const QColor &colour, bool lastPageNo)
    {
        PageItem item = Item(PageItem::Kind::Text, box, colour, alignment);
        item.text = text;
        item.font = face.index;
        item.lastPageNo = lastPageNo;
        // Horizontal alignment uses the face's measured advance, so right-aligned text wider than
        // its box starts left of the box.
        const double advance = PxToMm(face.Advance(text));
        const double ascent = PxToMm(face.metrics.ascent());
        const double descent = PxToMm(face.metrics.descent());
        double x = box.left();
        if (alignment & Qt::AlignRight)
            x = box.right() - advance;
        else if (alignment & Qt::AlignHCenter)
            x = box.left() + (box.width() - advance) / 2;
        // Centred by default: with box height 5, ascent 3 and descent 1 (mm), the base line is 3.5
        // below the box top.
        double y = box.top() + (box.height() - ascent - descent) / 2 + ascent;
        if (alignment & Qt::AlignTop)
            y = box.top() + ascent;
        else if (alignment & Qt::AlignBottom)
            y = box.bottom() - descent;
        item.baseline = QPointF(x, y);
        return item;
    }

    // Each side of the box becomes a separate Rule item, drawn in black or its grey.
    void FrameRules(const Frame &frame, const QRectF &box, DocumentPage &page) const
    {
        const QColor colour = Colour(Qt::black);
        const auto rule = [&](QPointF from, QPointF to) {
            page.items.push_back(Item(PageItem::Kind::Rule, QRectF(from, to), colour));
        };
        if (frame.top)
            rule(box.topLeft(), box.topRight());
        if (frame.bottom)
            rule(box.bottomLeft(), box.bottomRight());
        if (frame.left)
            rule(box.topLeft(), box.bottomLeft());
        if (frame.right)
            rule(box.topRight(), box.bottomRight());
    }

    // Set in Begin; neither the script nor the document is owned here.
    const ReportScript *script_ = nullptr;
    PaperSetup paper_;
    Document *document_ = nullptr;
    bool landscape_ = false;
    QSizeF paperSize_;
    double printableWidth_ = 0;
    double bodyHeight_ = 0;
    QString family_;
    FieldTexts fieldTexts_;
    std::vector<Face> faces_;
    // Keyed by the address of each line in the script given to Begin.
    std::unordered_map<const LineSpec *, LineFormat> formats_;
};

} // namespace

// Each call gives a fresh layout that needs Begin before use.
std::unique_ptr<PageLayout> MakePageLayout()
{
    return std::make_unique<StandardLayout>();
}

} // namespace report
