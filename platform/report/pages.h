#pragma once

#include "platform/locale/regional.h"
#include "platform/report/document.h"
#include "platform/report/report_engine.h"
#include "platform/report/script.h"

#include <QDate>
#include <QImage>
#include <QPageSize>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace report {

class CacheTable;

// A line as it prints: its definition, its texts and visibility now, the row it prints and the
// page it is on (0 while the page's number is not known yet).
struct PrintLine {
    const LineSpec &spec;
    const ReportLine &texts;
    const CacheRow &row;
    int pageNo = 0;
};

// What a pass is laid out on.
struct PaperSetup {
    QPageSize pageSize = QPageSize(QPageSize::A4);
    std::optional<bool> landscape; // unset: as the script says
    QImage logo;
    QDate today;
    regional::Symbols symbols = regional::Greek();
};

// The page layout the engine measures and places lines with. Heights are millimetres.
class PageLayout {
public:
    virtual ~PageLayout() = default;

    // Begins a pass of `script` on `paper`; records the paper and the fonts in `document`.
    virtual void Begin(const ReportScript &script, const PaperSetup &paper, Document &document) = 0;
    // The height between the top and bottom margins.
    virtual double BodyHeight() const = 0;
    // The height of a visible line.
    virtual double Height(const PrintLine &line) = 0;
    // Adds the items of a visible line whose top is `top` below the top margin.
    virtual void Place(const PrintLine &line, double top, double height, DocumentPage &page) = 0;
    // A frame rule across the printable width, `top` below the top margin.
    virtual void PlaceRule(double top, DocumentPage &page) = 0;
};

// The page layout of printed reports: widths in % of the printable width, heights in mm or text
// lines, fonts, frames, colours and the texts of the values.
std::unique_ptr<PageLayout> MakePageLayout();

// The rows of one page as the provider filled it: cache rows first to last.
struct CachePage {
    std::int64_t first = 0;
    std::int64_t last = 0;
};

// Splits the appended rows into pages as they arrive, and answers page full. Breaks are lazy:
// a page begins only with a row, so no page is empty.
class Paginator {
public:
    Paginator(PageLayout &layout, const ReportScript &script, ReportLines &lines);

    // Places a row; true when the page is full (the row began the next page, or less room is
    // left than its height).
    bool Append(std::int64_t row, const LineSpec &band, const CacheRow &values);
    void NewPage();
    void ResetPage();

    // The pages that can take no more rows (all of them with `all`), each once.
    std::vector<CachePage> TakeClosed(bool all);

private:
    void Begin(std::int64_t row, bool overflow);
    double Room();

    PageLayout &layout_;
    const ReportScript &script_;
    ReportLines &lines_;
    std::vector<CachePage> pages_;
    std::size_t taken_ = 0;
    double room_ = 0;
    bool breakPending_ = true;
    bool begunByOverflow_ = false;
};

// Makes the printed pages of a provider's page: header lines with the page's first row, the
// rows, footer lines with its last row, each after the provider's SetAllColumnValues. Rows that
// no longer fit (the header grew) go on to a page of their own.
class Composer {
public:
    using LineCallback = std::function<void(const QString &key, int pageNo, const CacheRow &row)>;

    Composer(PageLayout &layout, const ReportScript &script, ReportLines &lines, CacheTable &cache,
             Document &document, LineCallback callback);

    void Compose(const CachePage &page);

private:
    double Stack(LineType type, const CacheRow &row, int pageNo, DocumentPage *page, double top);

    PageLayout &layout_;
    const ReportScript &script_;
    ReportLines &lines_;
    CacheTable &cache_;
    Document &document_;
    LineCallback callback_;
    std::size_t itemsPerPage_ = 0;
};

} // namespace report
