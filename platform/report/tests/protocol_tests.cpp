/*
 * Drives a ReportEngine through whole preview runs, using a ListProvider and a RecordingHost. It
 * checks the order of provider callbacks, how cached rows break into pages, and how stops,
 * failures, closing and repeated output end a run. The fixture builds the engine over a RowLayout
 * whose five-unit body makes page breaks easy to count. It opens the fixed script below, runs
 * Output into a preview, and reads back each page's items. RowLayout::Place writes each line's key
 * as the item text, so the pages come back as lists of keys.
 */
#include "platform/report/report_engine.h"
#include "platform/report/report_preview.h"
#include "report_test_support.h"

#include <gtest/gtest.h>

using namespace report;
using reporttest::ListProvider;
using reporttest::NumberedRows;
using reporttest::Row;

namespace {

// PH50 and PH51 are page headers, and vis=F hides PH51 from the start. D1 and D2 are bands over
// the cache columns wAA and SurName, T1 and LT serve as closing bands, and PF1 is the footer. No
// line is keyed D9, which the failing-callback test relies on.
const QString kScript =
    QStringLiteral("#CacheTable {\"wAA Long\", \"SurName TEXT(40)\"}\n"
                   "#line {key=PH50, LineType=PageHeader} #col {val=Κατάσταση} #lineEnd {}\n"
                   "#line {key=PH51, LineType=PageHeader, vis=F} #col {val=Σύμβαση} #lineEnd {}\n"
                   "#line {key=D1} #col {field=wAA} #col {field=SurName} #lineEnd {}\n"
                   "#line {key=D2} #col {field=wAA} #lineEnd {}\n"
                   "#line {key=T1} #col {val=Σύνολο} #lineEnd {}\n"
                   "#line {key=LT} #lineEnd {}\n"
                   "#line {key=PF1, LineType=PageFooter} #col {val=[PageNo]} #lineEnd {}\n");

using Pages = std::vector<std::vector<QString>>;

class ProtocolTest : public ::testing::Test {
protected:
    // The engine takes ownership of the layout, so the raw pointer kept in layout is valid only
    // while engine lives; tests change heights and tall lines through it before running.
    void SetUp() override
    {
        engine = std::make_unique<ReportEngine>(host);
        auto rowLayout = std::make_unique<reporttest::RowLayout>();
        layout = rowLayout.get();
        engine->SetPageLayout(std::move(rowLayout));
        // The provider appends rows through this pointer, so it must be set before any Output.
        provider.engine = engine.get();
    }

    // Holds for every test: SetAllColumnValues must never come from within a CacheNextPage.
    void TearDown() override { EXPECT_EQ(provider.callsInsideCacheNextPage, 0); }

    void Open()
    {
        // OpenReport, OpenCache and CommitHeaderLines run in this order. When the open fails, the
        // host's messages become the assertion text, so the script error shows in the test output.
        ASSERT_TRUE(engine->OpenReport(provider, QStringLiteral("Κατάσταση"), kScript,
                                       QStringLiteral("' κοινό\n"), QStringLiteral("rTG100"),
                                       QString(), 1))
            << host.messages.join(u'\n').toStdString();
        ASSERT_TRUE(engine->OpenCache());
        engine->CommitHeaderLines();
    }

    // Opens, runs a preview and gives the band keys of each page's rows.
    Pages Run()
    {
        Open();
        // Output runs the whole pass; tests that expect it to throw call Open and Output
        // themselves instead.
        engine->Output(kPreview);
        return Shown();
    }

    Pages Shown() const
    {
        Pages pages;
        // A run that threw or was stopped opens no window, so an empty result means nothing was
        // shown.
        if (host.windows.empty())
            return pages;
        // The last window belongs to the latest Output.
        auto *preview = dynamic_cast<frmReportPreview *>(host.windows.back().get());
        for (const DocumentPage &page : preview->Pages().pages) {
            std::vector<QString> keys;
            for (const PageItem &item : page.items)
                keys.push_back(item.text);
            pages.push_back(keys);
        }
        return pages;
    }

    static std::vector<QString> Keys(int count, const QString &key = QStringLiteral("D1"))
    {
        return std::vector<QString>(count, key);
    }

    // The band keys of each page's rows (header and footer lines left out).
    static Pages Bands(const Pages &pages)
    {
        Pages bands;
        for (const auto &page : pages) {
            std::vector<QString> keys;
            for (const QString &key : page)
                if (!key.startsWith(QLatin1String("PH")) && !key.startsWith(QLatin1String("PF")))
                    keys.push_back(key);
            bands.push_back(keys);
        }
        return bands;
    }

    reporttest::RecordingHost host;
    std::unique_ptr<ReportEngine> engine;
    reporttest::RowLayout *layout = nullptr;
    ListProvider provider;
};

TEST_F(ProtocolTest, CallsInTheOrderOfARun)
{
    provider.rows = NumberedRows(7);
    Run();
    // Seven rows on five-row pages: the first CacheNextPage appends rows 1 to 4 and the fifth
    // append reports full, then the second call takes rows 6 and 7. Only after every page is
    // cached does filling begin, page by page: both headers (PH51 although hidden), one call per
    // band row, the footer, and then RptTerminate.
    QStringList expected{QStringLiteral("CacheNextPage")};
    for (int i = 0; i < 4; ++i)
        expected << QStringLiteral("Append D1");
    expected << QStringLiteral("Append D1 full") << QStringLiteral("CacheNextPage")
             << QStringLiteral("Append D1") << QStringLiteral("Append D1");
    for (const int page : {1, 2}) {
        expected << QStringLiteral("SetAllColumnValues PH50 %1").arg(page)
                 << QStringLiteral("SetAllColumnValues PH51 %1").arg(page);
        for (int i = 0; i < (page == 1 ? 5 : 2); ++i)
            expected << QStringLiteral("SetAllColumnValues D1 %1").arg(page);
        expected << QStringLiteral("SetAllColumnValues PF1 %1").arg(page);
    }
    expected << QStringLiteral("RptTerminate");
    EXPECT_EQ(provider.log, expected);
    // One run ends the progress exactly once.
    EXPECT_EQ(host.progressEnds, 1);
}

TEST_F(ProtocolTest, HeaderLinesSeeThePageFirstRowAndFooterLinesItsLast)
{
    provider.rows = NumberedRows(7);
    QStringList seen;
    // Records which row's wAA each non-band line was given.
    provider.onLine = [&](ListProvider &, const QString &key, int page, const CacheRow &row) {
        if (key != QLatin1String("D1"))
            seen << QStringLiteral("%1 %2 %3")
                        .arg(key)
                        .arg(page)
                        .arg(row.Field(QStringLiteral("wAA")).toInt());
    };
    Run();
    // Page 1 holds rows 1 to 5 and page 2 holds rows 6 and 7, so the headers see 1 and 6 and the
    // footers see 5 and 7.
    EXPECT_EQ(seen,
              (QStringList{"PH50 1 1", "PH51 1 1", "PF1 1 5", "PH50 2 6", "PH51 2 6", "PF1 2 7"}));
}

// The number of D1 rows, documentRows to force a NewPage after every so many rows (0 for none),
// bands appended after the last row, and the expected band keys per page.
struct PagingCase {
    const char *name;
    int rows;
    int documentRows;
    std::vector<Row> closing;
    Pages bands;
};

class PagingTest : public ProtocolTest, public ::testing::WithParamInterface<PagingCase> {};

TEST_P(PagingTest, MakesThePages)
{
    const PagingCase &c = GetParam();
    provider.rows = NumberedRows(c.rows);
    provider.documentRows = c.documentRows;
    provider.closing = c.closing;
    EXPECT_EQ(Bands(Run()), c.bands);
}

const Row kTotal{QStringLiteral("T1"), {}, {}};
const Row kClosingLine{QStringLiteral("LT"), {}, {}};

// With five-row pages: 12 rows give pages of 5, 5 and 2, and 10 rows end on a full page with no
// blank one after it. Closing bands that follow a full fifth row go to a new page, while after 3
// rows they fit as rows 4 and 5. documentRows 3 puts each group of three rows on its own page. A
// NewPage that falls on a full page adds no blank page. With no rows, the closing band still makes
// one page.
const PagingCase kPagingCases[] = {
    {"TwelveRowsThreePages",
     12,
     0,
     {},
     {{"D1", "D1", "D1", "D1", "D1"}, {"D1", "D1", "D1", "D1", "D1"}, {"D1", "D1"}}},
    {"TenRowsNoBlankPage",
     10,
     0,
     {},
     {{"D1", "D1", "D1", "D1", "D1"}, {"D1", "D1", "D1", "D1", "D1"}}},
    {"ClosingBandsAfterPageFull",
     5,
     0,
     {kTotal, kClosingLine},
     {{"D1", "D1", "D1", "D1", "D1"}, {"T1", "LT"}}},
    {"ClosingBandsThatFit", 3, 0, {kTotal, kClosingLine}, {{"D1", "D1", "D1", "T1", "LT"}}},
    {"OneDocumentAPage", 9, 3, {}, {{"D1", "D1", "D1"}, {"D1", "D1", "D1"}, {"D1", "D1", "D1"}}},
    {"FullDocumentsNoBlankPage",
     10,
     5,
     {},
     {{"D1", "D1", "D1", "D1", "D1"}, {"D1", "D1", "D1", "D1", "D1"}}},
    {"EmptyListsPlaceTheBandAlone", 0, 0, {kClosingLine}, {{"LT"}}},
};

INSTANTIATE_TEST_SUITE_P(Protocol, PagingTest, ::testing::ValuesIn(kPagingCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(ProtocolTest, ARowThatDoesNotFitBeginsTheNextPageAndResetPageKeepsIt)
{
    // D2 is three units tall, so after three D1 rows it would need 3 + 3 = 6 of the 5 units.
    layout->heights[QStringLiteral("D2")] = 3;
    provider.rows = NumberedRows(5);
    provider.rows.insert(provider.rows.begin() + 3,
                         Row{QStringLiteral("D2"), QStringLiteral("wAA"), QStringLiteral("9")});
    // D2 is reported full and begins page 2, and the next CacheNextPage's ResetPage keeps it; 3 +
    // 1 + 1 then fills that page.
    EXPECT_EQ(Bands(Run()), (Pages{{"D1", "D1", "D1"}, {"D2", "D1", "D1"}}));
    EXPECT_TRUE(provider.log.contains(QStringLiteral("Append D2 full")));
}

TEST_F(ProtocolTest, AHeaderThatGrewPushesRowsOn)
{
    // PH51 takes one unit when shown. It is hidden while caching, so the pages are cached with
    // five rows each.
    layout->tall << QStringLiteral("PH51");
    provider.rows = NumberedRows(10);
    // Showing PH51 only on page 1, during filling, leaves room there for just four rows.
    provider.onLine = [&](ListProvider &p, const QString &key, int page, const CacheRow &) {
        if (key == QLatin1String("PH51"))
            p.engine->Lines().Item(key).SetVisible(page == 1);
    };
    const Pages pages = Run();
    // The fifth row, pushed off page 1, gets a page of its own instead of joining the second
    // cached page.
    EXPECT_EQ(Bands(pages), (Pages{Keys(4), Keys(1), Keys(5)}));
    EXPECT_EQ(pages[0][1], QStringLiteral("PH51"));
    // PH51 is not placed where it is hidden, so D1 follows PH50 directly.
    EXPECT_EQ(pages[1][1], QStringLiteral("D1"));
}

TEST_F(ProtocolTest, EndOfDataHoldsForThePass)
{
    provider.rows = NumberedRows(3);
    // Sets end of data and clears it again within the same call.
    provider.page = [](ListProvider &p) {
        p.engine->ResetPage();
        p.Append(p.rows[p.next++]);
        p.engine->SetEndOfData(true);
        p.engine->SetEndOfData(false);
    };
    EXPECT_EQ(Bands(Run()), (Pages{Keys(1)}));
    // The clear does not undo the end of data, since no second CacheNextPage follows.
    EXPECT_EQ(provider.log.count(QStringLiteral("CacheNextPage")), 1);
}

TEST_F(ProtocolTest, OneEmptyCallIsAllowed)
{
    provider.rows = NumberedRows(2);
    int calls = 0;
    // The first call appends nothing and asks for a new page; the run goes on and no blank page
    // results.
    provider.page = [&](ListProvider &p) {
        if (++calls == 1) {
            p.engine->ResetPage();
            p.engine->NewPage();
            return;
        }
        p.DefaultPage();
    };
    EXPECT_EQ(Bands(Run()), (Pages{Keys(2)}));
}

TEST_F(ProtocolTest, TwoEmptyCallsInARowEndTheRunWithNothingShown)
{
    // Never appends and never sets end of data.
    provider.page = [](ListProvider &p) { p.engine->ResetPage(); };
    Open();
    EXPECT_THROW(engine->Output(kPreview), Error);
    // The second empty call in a row ends the run with an Error, and RptTerminate is still called.
    EXPECT_EQ(provider.log, (QStringList{"CacheNextPage", "CacheNextPage", "RptTerminate"}));
    EXPECT_TRUE(host.windows.empty());
}

TEST_F(ProtocolTest, AFailingCallbackEndsTheRunWithNothingShown)
{
    // No line is keyed D9, so the pass fails on this row.
    provider.rows = {Row{QStringLiteral("D9"), QStringLiteral("wAA"), QStringLiteral("1")}};
    Open();
    EXPECT_THROW(engine->Output(kPreview), Error);
    EXPECT_EQ(provider.log.back(), QStringLiteral("RptTerminate"));
    EXPECT_TRUE(host.windows.empty());
}

TEST_F(ProtocolTest, AStoppedPassShowsNothing)
{
    provider.rows = NumberedRows(30);
    // Reports the pass cancelled once at least one page is counted.
    host.cancelAtPages = 1;
    provider.page = [](ListProvider &p) {
        if (p.engine->StopRequested()) {
            p.log << QStringLiteral("stopped");
            return;
        }
        p.DefaultPage();
    };
    Run();
    EXPECT_TRUE(host.windows.empty());
    EXPECT_EQ(provider.log.back(), QStringLiteral("RptTerminate"));
    // Thirty rows would make six pages; the stop ends caching sooner, and Output returns without
    // throwing but shows no window.
    EXPECT_LT(provider.log.count(QStringLiteral("CacheNextPage")), 6);
}

TEST_F(ProtocolTest, StopRequestedTellsTheProviderToAppendNothing)
{
    provider.rows = NumberedRows(3);
    // Cancelled from the first call, since any page count is at least 0.
    host.cancelAtPages = 0;
    provider.page = [](ListProvider &p) {
        if (p.engine->StopRequested()) {
            p.log << QStringLiteral("stopped");
            return;
        }
        p.DefaultPage();
    };
    Run();
    // A call that appends nothing because of the stop is not treated as an empty call;
    // RptTerminate follows directly.
    EXPECT_EQ(provider.log, (QStringList{"CacheNextPage", "stopped", "RptTerminate"}));
    EXPECT_TRUE(host.windows.empty());
}

TEST_F(ProtocolTest, CloseReportTwiceAndReleasingTheEngineInRptTerminateAreSafe)
{
    // Closing when nothing is open, and closing twice, must not throw.
    engine->CloseReport();
    engine->CloseReport();
    provider.rows = NumberedRows(2);
    // Destroys the engine from inside RptTerminate, the last callback of Output, and clears the
    // provider's pointer along with it.
    provider.onTerminate = [this](ListProvider &p) {
        p.engine->CloseReport();
        p.engine->CloseReport();
        engine.reset();
        p.engine = nullptr;
    };
    Run();
    EXPECT_FALSE(engine);
    // The host holds the preview window, so its pages remain after the engine is gone.
    EXPECT_EQ(Bands(Shown()), (Pages{Keys(2)}));
}

TEST_F(ProtocolTest, ASecondOutputRestartsWithAnEmptyCacheAndTheHeadersAsFound)
{
    provider.rows = NumberedRows(7);
    // Writes the page number into PH50's first column during filling.
    provider.onLine = [](ListProvider &p, const QString &key, int page, const CacheRow &) {
        if (key == QLatin1String("PH50"))
            p.engine->Lines().Item(key).SetColumnValue(1, QStringLiteral("σελίδα %1").arg(page));
    };
    QString headerAtRestart;
    // Captures that column when the second Output restarts.
    provider.onRestart = [&](ListProvider &p) {
        headerAtRestart = p.engine->Lines().Item(QStringLiteral("PH50")).ColumnValue(1);
    };
    Open();
    // Set after Open, before any Output.
    engine->Lines().Item(QStringLiteral("PH50")).SetColumnValue(1, QStringLiteral("Τίτλος"));
    engine->Output(kPreview);
    engine->Output(kPreview);
    // The restart restores the header as it stood before the first pass, not the per-page value
    // that filling left behind.
    EXPECT_EQ(headerAtRestart, QStringLiteral("Τίτλος"));
    // RptRestart comes only on the second Output, and the provider rewinds next to 0 so the rows
    // are read again.
    EXPECT_EQ(provider.log.count(QStringLiteral("RptRestart")), 1);
    // The latest window again shows seven rows, so the cache was emptied rather than added to.
    EXPECT_EQ(Bands(Shown()), (Pages{Keys(5), Keys(2)}));
}

TEST_F(ProtocolTest, LinesAndColumnsAreFoundAsTheScriptNumbersThem)
{
    Open();
    ReportLines &lines = engine->Lines();
    // Keys are matched regardless of case.
    EXPECT_TRUE(lines.Contains(QStringLiteral("ph50")));
    EXPECT_EQ(lines.Item(QStringLiteral("D1")).ColumnCount(), 2);
    // Column numbers start at 1.
    EXPECT_EQ(lines.Item(QStringLiteral("PH50")).ColumnValue(1), QStringLiteral("Κατάσταση"));
    EXPECT_FALSE(lines.Item(QStringLiteral("PH51")).Visible());
    // Unknown keys and column numbers past the line's count throw, as does appending a row outside
    // a pass.
    EXPECT_THROW(lines.Item(QStringLiteral("PH99")), Error);
    EXPECT_THROW(lines.Item(QStringLiteral("PH50")).SetColumnValue(2, QString()), Error);
    EXPECT_THROW(engine->AppendCacheRow(QStringLiteral("D1"), {}, {}), Error); // not in a pass
}

TEST_F(ProtocolTest, AScriptThatDoesNotReadShowsOneMessage)
{
    // #cal on the second line is no directive, so the open fails.
    EXPECT_FALSE(engine->OpenReport(
        provider, QStringLiteral("Κατάσταση"), QStringLiteral("#line {key=D1}\n#cal {}"),
        QStringLiteral("' κοινό\n"), QStringLiteral("rTG100"), QString(), 1));
    ASSERT_EQ(host.messages.size(), 1);
    EXPECT_TRUE(host.messages[0].contains(QStringLiteral("γραμμή 2")))
        << host.messages[0].toStdString();
    // After a failed open there are no lines to give.
    EXPECT_THROW(engine->Lines(), Error);
}

} // namespace
