/*
 * Lays report rows out in two stages. Paginator splits cache rows into provider pages as they are
 * appended, keeping the room left after header and footer lines. Composer turns each such page
 * into document pages, placing header lines, band rows, frame rules and footer lines through
 * PageLayout. The callback runs before each line is measured, so its values are current. kSlack
 * lets rows that sum to the exact room still fit.
 */
#include "platform/report/pages.h"

#include "platform/report/cache_table.h"

namespace report {

namespace {

// Room is compared with this slack, so that rows of equal height fill a page exactly.
constexpr double kSlack = 1e-6;

} // namespace

// Equal fonts share one index; new fonts are appended, so indexes already handed out stay valid.
int Document::FontIndex(const QFont &font)
{
    for (int i = 0; i < int(fonts.size()); ++i)
        if (fonts[i] == font)
            return i;
    fonts.push_back(font);
    return int(fonts.size()) - 1;
}

// --- Paginator -----------------------------------------------------------------------------

Paginator::Paginator(PageLayout &layout, const ReportScript &script, ReportLines &lines)
    : layout_(layout), script_(script), lines_(lines)
{
}

bool Paginator::Append(std::int64_t row, const LineSpec &band, const CacheRow &values)
{
    const ReportLine &texts = lines_.Item(band.key);
    // Hidden lines count as height 0, so they never start a page by overflow.
    const double height = texts.Visible() ? layout_.Height({band, texts, values, 0}) : 0;
    bool full = false;
    // A pending break or the first row starts a page without reporting it full. A row taller than
    // the room left starts a new page marked as begun by overflow, and reports full.
    if (breakPending_ || pages_.empty()) {
        Begin(row, false);
    } else if (height > room_ + kSlack) {
        Begin(row, true);
        full = true;
    }
    pages_.back().last = row;
    room_ -= height;
    // Also full when the room left is less than this row's height. With room 10 and rows of 4, the
    // second row leaves 2 < 4 and returns true.
    return full || (height > 0 && room_ + kSlack < height);
}

void Paginator::NewPage()
{
    breakPending_ = true;
    begunByOverflow_ = false;
}

// A reset right after an overflow break is absorbed once instead of breaking again; otherwise it
// requests a break like NewPage.
void Paginator::ResetPage()
{
    if (begunByOverflow_)
        begunByOverflow_ = false;
    else
        breakPending_ = true;
}

std::vector<CachePage> Paginator::TakeClosed(bool all)
{
    std::size_t closed = pages_.size();
    // Without `all`, the last page is held back unless a break is pending, since it may still take
    // rows; taken_ makes each page returned once.
    if (!all && !breakPending_ && closed > 0)
        --closed;
    std::vector<CachePage> result;
    for (; taken_ < closed; ++taken_)
        result.push_back(pages_[taken_]);
    return result;
}

void Paginator::Begin(std::int64_t row, bool overflow)
{
    pages_.push_back({row, row});
    room_ = Room();
    breakPending_ = false;
    begunByOverflow_ = overflow;
}

// The room for rows on a new page, with the header and footer lines as they are now.
double Paginator::Room()
{
    // Header and footer lines are measured with an empty row and page number 0, and every non-band
    // line counts against the body height.
    const CacheRow none;
    double room = layout_.BodyHeight();
    for (const LineSpec &spec : script_.lines) {
        if (spec.type == LineType::Band)
            continue;
        const ReportLine &texts = lines_.Item(spec.key);
        if (texts.Visible())
            room -= layout_.Height({spec, texts, none, 0});
    }
    return room;
}

// --- Composer ------------------------------------------------------------------------------

Composer::Composer(PageLayout &layout, const ReportScript &script, ReportLines &lines,
                   CacheTable &cache, Document &document, LineCallback callback)
    : layout_(layout), script_(script), lines_(lines), cache_(cache), document_(document),
      callback_(std::move(callback))
{
}

// Sums the heights of the visible lines of `type` in script order; with a null page it only
// measures, otherwise it places each line below the previous one starting at `top`.
double Composer::Stack(LineType type, const CacheRow &row, int pageNo, DocumentPage *page,
                       double top)
{
    double height = 0;
    for (const LineSpec &spec : script_.lines) {
        if (spec.type != type)
            continue;
        const ReportLine &texts = lines_.Item(spec.key);
        if (!texts.Visible())
            continue;
        const PrintLine line{spec, texts, row, pageNo};
        const double h = layout_.Height(line);
        if (page)
            layout_.Place(line, top + height, h, *page);
        height += h;
    }
    return height;
}

void Composer::Compose(const CachePage &cachePage)
{
    const std::vector<CacheRow> rows = cache_.Rows(cachePage.first, cachePage.last);
    std::size_t next = 0;
    while (next < rows.size()) {
        // Numbers continue from every page already in the document, spooled or not.
        const int pageNo = document_.PageCount() + 1;
        DocumentPage page;
        page.items.reserve(itemsPerPage_);
        const CacheRow &first = rows[next];

        for (const LineSpec &spec : script_.lines)
            if (spec.type == LineType::PageHeader)
                callback_(spec.key, pageNo, first);
        double top = Stack(LineType::PageHeader, first, pageNo, &page, 0);
        if (script_.pageFrame.top)
            layout_.PlaceRule(top, page);
        // The body limit uses the footer measured with the first row's values; the footer is
        // measured again with the last row below.
        const double bottom =
            layout_.BodyHeight() - Stack(LineType::PageFooter, first, pageNo, nullptr, 0);

        int placed = 0;
        std::size_t row = next;
        for (; row < rows.size(); ++row) {
            const LineSpec *spec = script_.Line(rows[row].BandKey());
            callback_(spec->key, pageNo, rows[row]);
            const ReportLine &texts = lines_.Item(spec->key);
            if (texts.Visible()) {
                const PrintLine line{*spec, texts, rows[row], pageNo};
                const double height = layout_.Height(line);
                // The first visible row is placed even when it is taller than the room, so each
                // pass advances and the loop ends.
                if (placed > 0 && top + height > bottom + kSlack)
                    break;
                layout_.Place(line, top, height, page);
                top += height;
                ++placed;
            }
            // Hidden rows are still recorded on the page they fall in.
            page.rows.push_back(cachePage.first + std::int64_t(row));
        }
        if (script_.pageFrame.bottom)
            layout_.PlaceRule(top, page);

        // At least one row is always consumed, so row - 1 is a row of this page.
        const CacheRow &last = rows[row - 1];
        for (const LineSpec &spec : script_.lines)
            if (spec.type == LineType::PageFooter)
                callback_(spec.key, pageNo, last);
        const double footer = Stack(LineType::PageFooter, last, pageNo, nullptr, 0);
        // The footer sits flush with the bottom of the body, with its height from the last row's
        // values.
        Stack(LineType::PageFooter, last, pageNo, &page, layout_.BodyHeight() - footer);

        // The largest item count so far is kept to reserve space for the next page.
        itemsPerPage_ = std::max(itemsPerPage_, page.items.size());
        document_.pages.push_back(std::move(page));
        next = row;
    }
}

} // namespace report
