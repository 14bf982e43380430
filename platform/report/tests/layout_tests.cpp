/*
 * Tests how a PageLayout places one report line: how cells share the printable width, how wrap
 * settings grow, cap or cut a cell's text, how values and engine fields are printed, how fonts,
 * colours and the logo are chosen, and how PlainGlyphs measures text. The Laid fixture parses a
 * script and opens a ReportEngine on the same text, so the layout's LineSpec and the engine's line
 * item come from the one script. It then calls Begin on a PaperSetup with a fixed date, which
 * fills the Document. Each Place asks the layout for the line's height first and passes that
 * height to Place, on a fresh DocumentPage at offset 0.
 */
#include "platform/report/cache_table.h"
#include "platform/report/cell_text.h"
#include "platform/report/pages.h"
#include "platform/report/plain_glyphs.h"
#include "platform/report/script.h"
#include "report_test_support.h"

#include <QFontInfo>
#include <gtest/gtest.h>

using namespace report;

namespace {

// A script laid out on portrait A4 with 10 mm margins (190 mm of printable width); the line
// texts are those an opened engine starts with.
struct Laid {
    reporttest::RecordingHost host;
    // The engine is built from `host`, so `host` must stay declared above it; members are
    // constructed in declaration order.
    ReportEngine engine{host};
    reporttest::ListProvider provider;
    ReportScript script;
    Document document;
    std::unique_ptr<PageLayout> layout = MakePageLayout();

    explicit Laid(const QString &text)
    {
        // The layout reads the parsed script, while the engine is opened below on the same text;
        // both must agree on every line key a test places.
        script = ParseScripts({{QStringLiteral("σενάριο"), text}});
        // A fatal assertion cannot be used in a constructor, so a failed open is only recorded and
        // the test goes on to fail later.
        EXPECT_TRUE(engine.OpenReport(provider, QStringLiteral("Κατάσταση"), text,
                                      QStringLiteral("' κοινό\n"), QStringLiteral("rTG100"),
                                      QString(), 1));
        PaperSetup paper;
        // A fixed date, so the `[date]` field prints 05/03/2024 in the Today case whatever day the
        // test runs.
        paper.today = QDate(2024, 3, 5);
        // Begin has to run before Height or Place; it registers the fonts in `document` that the
        // placed items refer to by index.
        layout->Begin(script, paper, document);
    }

    // The items of line `key` printing `row` on page `pageNo`, and its height.
    std::pair<std::vector<PageItem>, double> Place(const QString &key, const CacheRow &row,
                                                   int pageNo = 1)
    {
        // The key must name a line of the script; the result is dereferenced without a check.
        const LineSpec &spec = *script.Line(key);
        const PrintLine line{spec, engine.Lines().Item(key), row, pageNo};
        DocumentPage page;
        // The height is taken before placing, so a test can see how far a wrapped cell grew the
        // row.
        const double height = layout->Height(line);
        // Placed at offset 0, yet items come back in page coordinates: the wrap test expects the
        // column at 10 + 38 mm and the bottom at 10 mm plus the height, which is the 10 mm margin
        // added.
        layout->Place(line, 0, height, page);
        return {page.items, height};
    }

    CacheRow Row(const QString &columns, const QString &values)
    {
        // A fresh table with the script's cache columns; values use the script's literal syntax,
        // such as quoted text, #m/d/y# dates and Null.
        CacheTable cache(script.cacheColumns);
        return cache.Append(QStringLiteral("D1"), columns, values);
    }
};

std::vector<PageItem> Texts(const std::vector<PageItem> &items)
{
    // Keeps only text items, in placement order, dropping rules and pictures.
    std::vector<PageItem> texts;
    for (const PageItem &item : items)
        if (item.kind == PageItem::Kind::Text)
            texts.push_back(item);
    return texts;
}

struct WidthCase {
    const char *name;
    QString masters;
    QString columns;
    std::vector<double> widths; // mm, of the cells placed
};

class LayoutWidthTest : public ::testing::TestWithParam<WidthCase> {};

TEST_P(LayoutWidthTest, SharesThePrintableWidth)
{
    const WidthCase &c = GetParam();
    Laid laid(QStringLiteral("#CacheTable {\"a TEXT(10)\"}\n") + c.masters +
              QStringLiteral("#line {key=D1, LL=1}") + c.columns + QStringLiteral("#lineEnd {}"));
    // An empty row; every cell prints its literal `val`.
    const auto [items, height] = laid.Place(QStringLiteral("D1"), CacheRow());
    std::vector<double> widths;
    for (const PageItem &item : items)
        if (item.kind == PageItem::Kind::Text)
            widths.push_back(item.rect.width() + 1.6); // the cell less its padding
    ASSERT_EQ(widths.size(), c.widths.size());
    for (std::size_t i = 0; i < widths.size(); ++i)
        EXPECT_NEAR(widths[i], c.widths[i], 0.01) << i;
}

// Widths share 190 mm. Percentages of masters give 20% → 38 and 30% → 57, and an unsized column
// takes the rest: 190 − 95 = 95. A column's own W=10% wins over its master's 20%, giving 19 and
// 171. A hidden master's column is not placed at all, so 190 − 38 = 152. W=80% plus W=60% make
// 140%, scaled to 108.57 and 81.43.
const WidthCase kWidthCases[] = {
    {"OwnMasterAndShare",
     QStringLiteral("#mcol {key=c1, w=20%}\n#mcol {key=c2, w=30%}\n"),
     QStringLiteral("#col {mCol=c1, val=α} #col {mCol=c2, val=β} #col {val=γ}"),
     {38, 57, 95}},
    {"OwnWidthBeforeTheMasters",
     QStringLiteral("#mcol {key=c1, w=20%}\n"),
     QStringLiteral("#col {mCol=c1, W=10%, val=α} #col {val=β}"),
     {19, 171}},
    {"HiddenMasterDropsOut",
     QStringLiteral("#mcol {key=c1, w=20%}\n#mcol {key=c2, w=30%, vis=F}\n"),
     QStringLiteral("#col {mCol=c1, val=α} #col {mCol=c2, val=β} #col {val=γ}"),
     {38, 152}},
    {"OverAHundredIsScaled",
     {},
     QStringLiteral("#col {W=80%, val=α} #col {W=60%, val=β}"),
     {190 * 80 / 140.0, 190 * 60 / 140.0}},
};

// Each instance is named after its case, so failures show the case name.
INSTANTIATE_TEST_SUITE_P(Layout, LayoutWidthTest, ::testing::ValuesIn(kWidthCases),
                         [](const auto &info) { return std::string(info.param.name); });

double AdvanceMm(const Document &document, const PageItem &item)
{
    // A 1 × 1 image at 1200 dpi gives metrics independent of the screen; pixels become mm as px ×
    // 25.4 / 1200, so 1200 px is 25.4 mm.
    QImage device(1, 1, QImage::Format_Mono);
    device.setDotsPerMeterX(qRound(1200 / 0.0254));
    device.setDotsPerMeterY(qRound(1200 / 0.0254));
    return QFontMetricsF(document.fonts.at(item.font), &device).horizontalAdvance(item.text) *
           25.4 / 1200;
}

// The cases treat this text as longer than one line of the 57 mm wrapped cell.
const QString kLongText = QStringLiteral(
    "Μεταπτυχιακό δίπλωμα ειδίκευσης στη διδακτική των φυσικών επιστημών και στις νέες "
    "τεχνολογίες της εκπαίδευσης, με πρακτική άσκηση σε σχολεία της δευτεροβάθμιας");

struct WrapCase {
    const char *name;
    QString wrap;
    QString text;
    int lines;  // text items placed; 0: as many as the whole text needs
    bool grows; // taller than the 5 mm of the line
};

class LayoutWrapTest : public ::testing::TestWithParam<WrapCase> {};

TEST_P(LayoutWrapTest, GrowsCapsOrCutsAndStaysInItsCell)
{
    const WrapCase &c = GetParam();
    // The wrapped column starts 38 mm into the printable width (20% of 190) and is 57 mm wide
    // (30%); the line is fixed at 5 mm.
    Laid laid(QStringLiteral("#CacheTable {\"a MEMO\"}\n#line {key=D1, H=5mm} "
                             "#col {W=20%, val=x} #col {W=30%, field=a, wrap=%1} #lineEnd {}")
                  .arg(c.wrap));
    const auto [items, height] =
        laid.Place(QStringLiteral("D1"), laid.Row(QStringLiteral("a"), "'" + c.text + "'"));
    std::vector<PageItem> texts = Texts(items);
    ASSERT_FALSE(texts.empty());
    // Items come in column order, so the first is the fixed "x" cell; only the wrapped column's
    // lines remain.
    texts.erase(texts.begin()); // the first column
    if (c.lines > 0) {
        EXPECT_EQ(int(texts.size()), c.lines);
    }
    // A grown row must be more than half a millimetre over 5 mm, not just rounding above it.
    if (c.grows)
        EXPECT_GT(height, 5.5);
    else
        EXPECT_DOUBLE_EQ(height, 5);
    // 10 mm margin + 38 mm → 48 mm left edge; 48 + 57 → 105 mm right edge.
    const double left = 10 + 38, right = left + 57;
    QString printed;
    for (const PageItem &item : texts) {
        EXPECT_GE(item.rect.left(), left);
        EXPECT_LE(item.rect.right(), right);
        // The text's own measured advance must fit its rect, so no line spills past the cell even
        // though the rect alone already fits.
        EXPECT_LE(AdvanceMm(laid.document, item), item.rect.width() + 1e-6)
            << item.text.toStdString();
        EXPECT_LE(item.rect.bottom(), 10 + height + 1e-6);
        printed += item.text;
    }
    if (c.lines == 0) {
        QStringList joined;
        for (const PageItem &item : texts)
            joined << item.text;
        // Lines joined by single spaces give back the text: breaks fall only at spaces, and each
        // break drops exactly one space.
        EXPECT_EQ(joined.join(u' '), c.text);
    } else if (c.lines == 1 && c.text == kLongText) {
        // A fixed cell prints one line that is a strict prefix of the text: it is cut at the cell
        // edge, with nothing added.
        EXPECT_TRUE(c.text.startsWith(printed) && printed.size() < c.text.size());
    }
}

// `var` grows the row to fit every line, and keeps a short text at one line and 5 mm. A number
// caps the text at that many lines, still growing the row. `fix` keeps 5 mm and one cut line.
const WrapCase kWrapCases[] = {
    {"VarGrowsTheRow", QStringLiteral("var"), kLongText, 0, true},
    {"VarKeepsAShortRow", QStringLiteral("var"), QStringLiteral("Πτυχίο"), 1, false},
    {"ANumberCapsTheLines", QStringLiteral("2"), kLongText, 2, true},
    {"FixCutsAtTheCellEdge", QStringLiteral("fix"), kLongText, 1, false},
};

INSTANTIATE_TEST_SUITE_P(Layout, LayoutWrapTest, ::testing::ValuesIn(kWrapCases),
                         [](const auto &info) { return std::string(info.param.name); });

struct TextCase {
    const char *name;
    QString page;
    QString column;
    QString rowColumns;
    QString rowValues;
    int pageNo;
    QString expected; // "" for no text at all
};

class LayoutTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(LayoutTextTest, PrintsValuesAndEngineFields)
{
    const TextCase &c = GetParam();
    // One full-width column whose settings come from the case, over a cache of one column of each
    // type.
    Laid laid(
        QStringLiteral("#CacheTable {\"n Double\", \"l Long\", \"d Date\", \"t TEXT(30)\"}\n") +
        c.page + QStringLiteral("\n#line {key=D1} #col {W=100%, ") + c.column +
        QStringLiteral("} #lineEnd {}"));
    const CacheRow row = laid.Row(c.rowColumns, c.rowValues);
    const std::vector<PageItem> texts =
        Texts(laid.Place(QStringLiteral("D1"), row, c.pageNo).first);
    if (c.expected.isEmpty()) {
        // The streamed message is built only when the check fails, that is when `texts` is not
        // empty, so front() is then valid.
        EXPECT_TRUE(texts.empty()) << texts.front().text.toStdString();
        return;
    }
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, c.expected);
    // An item is flagged exactly when its printed text still holds the `[LPageNo]` placeholder.
    EXPECT_EQ(texts[0].lastPageNo, c.expected.contains(QStringLiteral("[LPageNo]")));
}

// The mask's escaped commas group thousands with dots and use a decimal comma: 1234.56 → 1.234,56,
// and text that reads as a number goes through it ('1234.5' → 1.234,50). Text that does not read
// as a number prints as it is, and a plain Double prints 12,5. The date literal #11/17/1985# is
// month first and prints day first. Null prints nothing. With Date=F or PageNo=F the fields print
// nothing, and placeholders inside a `val` become empty, leaving the double space.
const TextCase kTextCases[] = {
    {"AmountMask",
     {},
     QStringLiteral("field=n, format=#\\,###\\,##0.00"),
     QStringLiteral("n"),
     QStringLiteral("1234.56"),
     1,
     QStringLiteral("1.234,56")},
    {"NumberTextThroughTheMask",
     {},
     QStringLiteral("field=t, format=#\\,###\\,##0.00"),
     QStringLiteral("t"),
     QStringLiteral("'1234.5'"),
     1,
     QStringLiteral("1.234,50")},
    {"WordsThroughTheMask",
     {},
     QStringLiteral("field=t, format=#\\,###\\,##0.00"),
     QStringLiteral("t"),
     QStringLiteral("'Σύνολο'"),
     1,
     QStringLiteral("Σύνολο")},
    {"PlainDouble",
     {},
     QStringLiteral("field=n"),
     QStringLiteral("n"),
     QStringLiteral("12.5"),
     1,
     QStringLiteral("12,5")},
    {"Long",
     {},
     QStringLiteral("field=l"),
     QStringLiteral("l"),
     QStringLiteral("7"),
     1,
     QStringLiteral("7")},
    {"DateMask",
     {},
     QStringLiteral("field=d, format=dd/mm/yyyy"),
     QStringLiteral("d"),
     QStringLiteral("'2024-03-05'"),
     1,
     QStringLiteral("05/03/2024")},
    {"ShortDateMask",
     {},
     QStringLiteral("field=d, format=d/m/yy"),
     QStringLiteral("d"),
     QStringLiteral("'2024-03-05'"),
     1,
     QStringLiteral("5/3/24")},
    {"DateWithoutMask",
     {},
     QStringLiteral("field=d"),
     QStringLiteral("d"),
     QStringLiteral("#11/17/1985#"),
     1,
     QStringLiteral("17/11/1985")},
    {"NoValue", {}, QStringLiteral("field=n"), QStringLiteral("n"), QStringLiteral("Null"), 1, {}},
    {"Today", {}, QStringLiteral("field=[date]"), {}, {}, 1, QStringLiteral("05/03/2024")},
    {"TodayOff", QStringLiteral("#page {Date=F}"), QStringLiteral("field=[date]"), {}, {}, 1, {}},
    {"PageNo", {}, QStringLiteral("field=[PageNo]"), {}, {}, 2, QStringLiteral("2")},
    {"PageNoOff",
     QStringLiteral("#page {PageNo=F}"),
     QStringLiteral("field=[PageNo]"),
     {},
     {},
     2,
     {}},
    {"PageOfPages",
     {},
     QStringLiteral("val=Σελίδα [PageNo] από [LPageNo]"),
     {},
     {},
     2,
     QStringLiteral("Σελίδα 2 από [LPageNo]")},
    {"PageOfPagesOff",
     QStringLiteral("#page {PageNo=F}"),
     QStringLiteral("val=Σελίδα [PageNo] από [LPageNo]"),
     {},
     {},
     2,
     QStringLiteral("Σελίδα  από ")},
};

INSTANTIATE_TEST_SUITE_P(Layout, LayoutTextTest, ::testing::ValuesIn(kTextCases),
                         [](const auto &info) { return std::string(info.param.name); });

// Page size 8, line +1 → 9, the first cell's #7 sets 7 outright, and the second's +1 gives 10.
// With Color=F red (255, 0, 0) becomes qGray = (255·11)/32 = 87, so grey (87, 87, 87).
TEST(Layout, MissingFamilyIsDejaVuSizesAddUpAndColoursTurnGrey)
{
    Laid laid(
        QStringLiteral("#page {Font=Arial Greek, FontSize=8, Color=F}\n"
                       "#line {key=D1, FontSize=+1} #col {W=30%, val=α, FontSize=#7}\n"
                       "  #col {W=30%, val=β, FontSize=+1, FontStyle=B, ForeColor=(255:0:0)}\n"
                       "#lineEnd {}"));
    const std::vector<PageItem> texts = Texts(laid.Place(QStringLiteral("D1"), CacheRow()).first);
    ASSERT_EQ(texts.size(), 2u);
    const QFont first = laid.document.fonts.at(texts[0].font);
    const QFont second = laid.document.fonts.at(texts[1].font);
    // QFontInfo reports the family actually matched; Arial Greek is expected to be unavailable and
    // to resolve to DejaVu Sans.
    EXPECT_EQ(QFontInfo(first).family(), QStringLiteral("DejaVu Sans"));
    EXPECT_DOUBLE_EQ(first.pointSizeF(), 7);
    EXPECT_DOUBLE_EQ(second.pointSizeF(), 10);
    EXPECT_TRUE(second.bold());
    const int grey = qGray(qRgb(255, 0, 0));
    EXPECT_EQ(texts[1].colour, QColor(grey, grey, grey));
}

TEST(Layout, TheLogoPrintsUnlessThePageSwitchesItOff)
{
    // Built without Laid because the paper must carry the logo before Begin runs; both settings of
    // the page's Logo flag are tried.
    for (const bool on : {true, false}) {
        const QString page = on ? QString() : QStringLiteral("#page {Logo=F}\n");
        ReportScript script =
            ParseScripts({{QStringLiteral("σενάριο"),
                           page + QStringLiteral("#line {key=PH1, LineType=PageHeader, H=15mm} "
                                                 "#col {W=30%, field=[LOGO1]} #lineEnd {}")}});
        QImage logo(40, 20, QImage::Format_RGB32);
        logo.fill(Qt::blue);
        PaperSetup paper;
        paper.logo = logo;
        Document document;
        std::unique_ptr<PageLayout> layout = MakePageLayout();
        layout->Begin(script, paper, document);
        reporttest::RecordingHost host;
        ReportEngine engine(host);
        reporttest::ListProvider provider;
        ASSERT_TRUE(
            engine.OpenReport(provider, QStringLiteral("Τ"),
                              page + QStringLiteral("#line {key=PH1, LineType=PageHeader, H=15mm} "
                                                    "#col {W=30%, field=[LOGO1]} #lineEnd {}"),
                              QStringLiteral("' κοινό\n"), QStringLiteral("rT1"), {}, 1));
        DocumentPage placed;
        const CacheRow row;
        // PH1 is the script's only line, so it is lines[0].
        const PrintLine line{script.lines[0], engine.Lines().Item(QStringLiteral("PH1")), row, 1};
        layout->Place(line, 0, layout->Height(line), placed);
        const bool picture =
            std::any_of(placed.items.begin(), placed.items.end(),
                        [](const PageItem &i) { return i.kind == PageItem::Kind::Picture; });
        EXPECT_EQ(picture, on);
        // With Logo=F the document keeps no logo at all, not only an unplaced picture.
        EXPECT_EQ(document.logo.isNull(), !on);
    }
}

// Measured a character at a time from a table, a text gives the glyphs and widths the font gives
// the whole text; a text that needs shaping, or a character the font lacks, is refused.
TEST(PlainGlyphs, MeasuresEveryTextAsTheFontDoes)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(9);
    const PlainGlyphs glyphs(font, 37.5);
    const QRawFont &raw = glyphs.Raw();
    ASSERT_TRUE(raw.isValid());
    const QString texts[] = {QStringLiteral("Απόδειξη Πληρωμής"), QStringLiteral("1.234,56 €"),
                             QStringLiteral("ΑΦΜ: 094014201"), QStringLiteral(""),
                             QStringLiteral("Ωω Ωω Ωω")};
    // The expected glyphs and positions come straight from QRawFont: each glyph sits at the sum of
    // the advances before it, at y 0.
    for (const QString &text : texts) {
        const QList<quint32> indexes = raw.glyphIndexesForString(text);
        const QList<QPointF> advances =
            raw.advancesForGlyphIndexes(indexes, QRawFont::UseDesignMetrics);
        double width = 0;
        QList<QPointF> positions;
        for (const QPointF &advance : advances) {
            positions.append(QPointF(width, 0));
            width += advance.x();
        }
        QList<quint32> shown;
        QList<QPointF> at;
        ASSERT_TRUE(glyphs.Glyphs(text, shown, at)) << text.toStdString();
        EXPECT_EQ(shown, indexes) << text.toStdString();
        EXPECT_EQ(at, positions) << text.toStdString();
        EXPECT_DOUBLE_EQ(glyphs.Width(text), width) << text.toStdString();
        // At exactly the full width every character fits; the empty text fits 0.
        EXPECT_EQ(glyphs.Fitting(text, width), text.size()) << text.toStdString();
        if (!text.isEmpty()) {
            // Half of the last glyph's advance less leaves room for every character but the last.
            EXPECT_EQ(glyphs.Fitting(text, width - advances.last().x() / 2), text.size() - 1)
                << text.toStdString();
        }
    }
    // A combining accent needs shaping, a Chinese character has no glyph in the font: neither is
    // measured, the first time or the next.
    for (const QString &text : {QStringLiteral("Α\u0301λφα"), QStringLiteral("x\u4E00y")}) {
        // Asked twice, so a second call is refused just like the first.
        for (int time = 0; time < 2; ++time) {
            QList<quint32> shown;
            QList<QPointF> at;
            EXPECT_FALSE(glyphs.Glyphs(text, shown, at));
            // A negative width and a Fitting of −1 mark refused text.
            EXPECT_LT(glyphs.Width(text), 0);
            EXPECT_EQ(glyphs.Fitting(text, 1000), -1);
        }
    }
}

} // namespace
