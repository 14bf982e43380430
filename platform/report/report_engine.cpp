/*
 * Runs one report for a provider. OpenReport parses the common script, the report script and the
 * user's print set-up into one script and builds a line for each of its lines. Output hands a run
 * description to the host's outputs, and their pass callback drives RunPass. RunPass calls the
 * provider's CacheNextPage until end of data, while the provider feeds rows back through
 * AppendCacheRow, ResetPage and NewPage into the cache table and the paginator. Closed pages are
 * composed into a Document and their cache rows are dropped. All run state lives in Impl, and a
 * CloseReport made during a pass waits until EndPass.
 */
#include "platform/report/report_engine.h"

#include "platform/db/error.h"
#include "platform/report/cache_table.h"
#include "platform/report/pages.h"
#include "platform/report/report_host.h"
#include "platform/report/report_outputs.h"
#include "platform/report/script.h"
#include "platform/report/setups.h"

#include <exception>

namespace report {

namespace {

// The label under which the common script is parsed; it is always the first source, ahead of the
// report script.
const QString kCommonScriptName = QStringLiteral("κοινό σενάριο");

} // namespace

// --- Lines ---------------------------------------------------------------------------------

void ReportProvider::SetAllColumnValues(const QString &, int, const CacheRow &) {}

// The default settles nothing in advance: an empty destination that has a value lets Output go on,
// while nullopt would end the run.
std::optional<QString> ReportOutputs::Prepare(const OutputRun &, int)
{
    return QString();
}

// Columns count from 1, so column 1 writes texts_[0]; column 0 or ColumnCount()+1 throws, naming
// the line's key and the column.
void ReportLine::SetColumnValue(int column, const QString &text)
{
    if (column < 1 || column > ColumnCount())
        throw Error(QStringLiteral("Η γραμμή «%1» δεν έχει στήλη %2.").arg(key_).arg(column));
    texts_[column - 1] = text;
}

// Same 1-based bounds as SetColumnValue; an out-of-range column throws rather than returning an
// empty text.
QString ReportLine::ColumnValue(int column) const
{
    if (column < 1 || column > ColumnCount())
        throw Error(QStringLiteral("Η γραμμή «%1» δεν έχει στήλη %2.").arg(key_).arg(column));
    return texts_[column - 1];
}

// Linear search with case-insensitive matching, so "ph50" finds "PH50"; if two keys match, the
// first one wins; an unknown key throws instead of returning a null line.
ReportLine &ReportLines::Item(const QString &key)
{
    for (ReportLine &line : lines_)
        if (line.key_.compare(key, Qt::CaseInsensitive) == 0)
            return line;
    throw Error(QStringLiteral("Η γραμμή «%1» δεν υπάρχει στο σενάριο της εκτύπωσης.").arg(key));
}

// Same matching as Item, but reports absence instead of throwing.
bool ReportLines::Contains(const QString &key) const
{
    for (const ReportLine &line : lines_)
        if (line.key_.compare(key, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// --- Engine --------------------------------------------------------------------------------

struct ReportEngine::Impl {
    explicit Impl(ReportHost &h) : host(h) {}

    ReportHost &host;
    // Set only after the scripts parse, and reset by Close; Output copies it before EndPass can
    // clear it.
    ReportProvider *provider = nullptr;
    QString title;
    QString cacheName;
    QString dataFolder;
    int userId = 0;
    QImage logo;
    std::vector<ScriptSource> sources; // common and report script, without the set-up
    // Its presence is what makes the report count as open (IsOpen).
    std::optional<ReportScript> script;
    ReportLines lines;
    // A snapshot of the lines as the provider left them when the first pass began; each later pass
    // starts again from these texts.
    std::vector<ReportLine> linesFoundByOutput;
    // Made by OpenCache, or lazily by RunPass; it is kept across passes and cleared between them.
    std::unique_ptr<CacheTable> cache;
    // When set, every pass uses it instead of a new layout; Close keeps it.
    std::unique_ptr<PageLayout> testLayout;
    // Lasts until Close, so it applies to every Output of the open report.
    bool silent = false;
    // The action and destination that PrepareOutput settled.
    std::optional<std::pair<int, QString>> prepared;

    // The pass under way.
    std::unique_ptr<PageLayout> layout;
    std::unique_ptr<Paginator> paginator;
    std::shared_ptr<Document> document;
    // True from the start of RunPass until the pass finishes or EndPass runs; it gates the
    // provider's calls and defers CloseReport.
    bool inPass = false;
    bool endOfData = false;
    bool stopped = false;
    bool closeRequested = false;
    // 0 means the next pass is the first, which takes the line snapshot instead of restarting the
    // provider.
    int passes = 0;

    bool IsOpen() const { return script.has_value(); }

    void RequireOpen() const
    {
        if (!IsOpen())
            throw Error(QStringLiteral("Δεν έχει ανοίξει εκτύπωση."));
    }

    void RequirePass() const
    {
        if (!inPass)
            throw Error(QStringLiteral("Γραμμές εκτύπωσης δίνονται μόνο όταν τις ζητά η "
                                       "εκτύπωση."));
    }

    // Releases everything of the run except the host, the identity fields, the logo and
    // testLayout; the next OpenReport overwrites those. Resetting script makes IsOpen false.
    void Close()
    {
        provider = nullptr;
        script.reset();
        sources.clear();
        lines.lines_.clear();
        linesFoundByOutput.clear();
        cache.reset();
        layout.reset();
        paginator.reset();
        document.reset();
        silent = false;
        prepared.reset();
        inPass = endOfData = stopped = closeRequested = false;
        passes = 0;
    }

    // A logo passed to OpenReport wins; otherwise the host's file is loaded, and an empty path
    // leaves a null logo. The page size is the one stored for cacheName.
    PaperSetup Paper() const
    {
        PaperSetup paper;
        paper.pageSize = StoredPaper(cacheName);
        paper.logo = logo;
        if (paper.logo.isNull()) {
            const QString path = host.LogoPath();
            if (!path.isEmpty())
                paper.logo = QImage(path);
        }
        paper.today = host.Today();
        paper.symbols = regional::Current();
        return paper;
    }

    // Produces the report once: asks the provider for pages until the end of the data and lays
    // them out. Null when the user stopped it or the provider closed the run. The cache rows of
    // a laid-out page are dropped, and with `toFile` the page goes to the spool.
    std::shared_ptr<Document> RunPass(const PaperSetup &paper, bool toFile)
    {
        // Covers a provider that never called OpenCache.
        if (!cache)
            cache = std::make_unique<CacheTable>(script->cacheColumns);
        // First pass: snapshot the lines. Later pass (another paper or orientation): empty the
        // cache, restore the snapshot, then RptRestart, so the provider refills from the first row
        // against the lines as Output found them.
        if (passes == 0) {
            linesFoundByOutput = lines.lines_;
        } else {
            cache->Clear();
            lines.lines_ = linesFoundByOutput;
            provider->RptRestart();
        }
        ++passes;

        // A fresh layout for each pass unless a test layout was set.
        layout = testLayout ? nullptr : MakePageLayout();
        PageLayout &pageLayout = testLayout ? *testLayout : *layout;
        document = std::make_shared<Document>();
        document->title = title;
        pageLayout.Begin(*script, paper, *document);
        paginator = std::make_unique<Paginator>(pageLayout, *script, lines);
        // The lambda captures the provider pointer's value, not Impl, so it needs only the
        // provider to be alive.
        ReportProvider *callee = provider;
        Composer composer(pageLayout, *script, lines, *cache, *document,
                          [callee](const QString &key, int pageNo, const CacheRow &row) {
                              callee->SetAllColumnValues(key, pageNo, row);
                          });

        inPass = true;
        endOfData = stopped = false;
        // Two CacheNextPage calls in a row that add no rows and do not set end of data throw. A
        // call that adds rows, or that ends the data, resets the count: 0 rows then 0 rows throws,
        // but 0 rows then 5 rows then 0 rows does not.
        int emptyCalls = 0;
        while (!endOfData) {
            const std::int64_t before = cache->RowCount();
            provider->CacheNextPage();
            // Returns null and leaves inPass set; EndPass clears it and runs any close that was
            // asked for.
            if (stopped || closeRequested)
                return nullptr;
            if (cache->RowCount() == before && !endOfData) {
                if (++emptyCalls == 2)
                    throw Error(QStringLiteral("Η εκτύπωση «%1» σταμάτησε: δεν δόθηκαν γραμμές "
                                               "σε δύο διαδοχικές σελίδες.")
                                    .arg(title));
            } else {
                emptyCalls = 0;
            }
            // Pages closed so far are composed after every call, so their cache rows are freed
            // before the next page of rows arrives.
            Compose(composer, paginator->TakeClosed(false), toFile);
            // The host may stop the pass after any page call; the page count feeds its progress
            // box.
            if (host.ProgressCancelled(document->PageCount()))
                return nullptr;
        }
        // With end of data, the paginator gives up the remaining pages too (true).
        Compose(composer, paginator->TakeClosed(true), toFile);
        inPass = false;
        // Moving leaves the member null, so the caller alone holds the finished document.
        return std::move(document);
    }

    // Each page's cache rows up to page.last are forgotten once it is composed; with toFile, the
    // batch is spooled after all its pages are composed.
    void Compose(Composer &composer, const std::vector<CachePage> &pages, bool toFile)
    {
        for (const CachePage &page : pages) {
            composer.Compose(page);
            cache->Forget(page.last);
        }
        if (toFile)
            document->SpoolPages();
    }

    // The paper and pass callbacks capture this, so the run is valid only while the engine lives.
    // Every pass, including a second one for a re-layout, calls ProgressStart; the destination
    // starts empty and Output fills it in.
    OutputRun Run()
    {
        return {host,
                title,
                cacheName,
                silent,
                [this] { return Paper(); },
                [this](const PaperSetup &paper, bool toFile) {
                    host.ProgressStart(title);
                    return RunPass(paper, toFile);
                },
                {}};
    }

    // The destination PrepareOutput settled for `action`, else what the outputs settle now.
    std::optional<QString> Destination(const OutputRun &run, int action)
    {
        // The swap consumes prepared, so a prepared destination serves at most one Output.
        // PrepareOutput(kFile) followed by Output(kPreview) drops the path and asks the outputs
        // afresh for kPreview.
        std::optional<std::pair<int, QString>> settled;
        settled.swap(prepared);
        if (settled && settled->first == action)
            return settled->second;
        return host.Outputs().Prepare(run, action);
    }

    void EndPass()
    {
        // Runs after every Output, whether or not the pass ended normally; a close that was
        // deferred during the pass happens last.
        inPass = false;
        paginator.reset();
        layout.reset();
        document.reset();
        host.ProgressEnd();
        if (closeRequested)
            Close();
    }
};

ReportEngine::ReportEngine(ReportHost &host) : d(std::make_unique<Impl>(host)) {}

ReportEngine::~ReportEngine() = default;

bool ReportEngine::OpenReport(ReportProvider &provider, const QString &title, const QString &script,
                              const QString &commonScript, const QString &cacheName,
                              const QString &dataFolder, int userId, const QImage &logo)
{
    // If this is called during a pass, CloseReport only sets the close flag.
    CloseReport();
    // The stored sources leave out the set-up, so EditPrintDetails gets the scripts without the
    // user's overrides.
    d->sources = {{kCommonScriptName, commonScript},
                  {QStringLiteral("σενάριο της εκτύπωσης «%1»").arg(title), script}};
    try {
        std::vector<ScriptSource> all = d->sources;
        // The set-up goes last so that its definitions come after both scripts; reading it may
        // throw db::Error.
        if (const std::optional<SetupRow> setup = CurrentSetup(dataFolder, cacheName, userId))
            all.push_back({QStringLiteral("ρυθμίσεις «%1»").arg(setup->title), setup->def});
        d->script = ParseScripts(all);
    } catch (const Error &error) {
        // A parse failure is shown once and the engine stays closed, with no provider stored.
        d->host.Message(MessageKind::Error, title, error.text());
        d->Close();
        return false;
    } catch (const db::Error &error) {
        // The host reports a hold on the shared file in its own words; any other database fault
        // gets the generic message.
        if (!d->host.ToldHeldElsewhere(title, error))
            d->host.Message(
                MessageKind::Error, title,
                QStringLiteral("Οι ρυθμίσεις εκτύπωσης δεν διαβάζονται: %1").arg(error.message()));
        d->Close();
        return false;
    }
    d->provider = &provider;
    d->title = title;
    d->cacheName = cacheName;
    d->dataFolder = dataFolder;
    d->userId = userId;
    d->logo = logo;
    // Each line starts with the column values its script gives, in #col order, and with the
    // script's visibility.
    for (const LineSpec &spec : d->script->lines) {
        ReportLine line;
        line.key_ = spec.key;
        line.visible_ = spec.visible;
        for (const ColumnSpec &column : spec.columns)
            line.texts_.push_back(column.value);
        d->lines.lines_.push_back(std::move(line));
    }
    return true;
}

void ReportEngine::EditPrintDetails()
{
    d->RequireOpen();
    d->host.Outputs().EditPrintDetails(d->host, {d->title, d->cacheName, d->dataFolder, d->userId},
                                       d->sources);
}

void ReportEngine::EditPrintParameters()
{
    d->RequireOpen();
    d->host.Outputs().EditPrintParameters(d->host,
                                          {d->title, d->cacheName, d->dataFolder, d->userId});
}

// Returns false when no report is open or the table cannot be made; any earlier cache is replaced.
bool ReportEngine::OpenCache()
{
    if (!d->IsOpen())
        return false;
    try {
        d->cache = std::make_unique<CacheTable>(d->script->cacheColumns);
        return true;
    } catch (const db::Error &) {
        return false;
    }
}

ReportLines &ReportEngine::Lines()
{
    d->RequireOpen();
    return d->lines;
}

void ReportEngine::CommitHeaderLines()
{
    // Checks only that a report is open; header texts already take effect when they are set.
    d->RequireOpen();
}

void ReportEngine::Output(int action)
{
    d->RequireOpen();
    // A nested Output from inside a pass callback is refused.
    if (d->inPass)
        throw Error(QStringLiteral("Η εκτύπωση «%1» είναι ήδη σε εξέλιξη.").arg(d->title));
    // Kept locally because EndPass may run a deferred Close that clears d->provider.
    ReportProvider *provider = d->provider;
    std::exception_ptr failure;
    try {
        OutputRun run = d->Run();
        if (const std::optional<QString> destination = d->Destination(run, action)) {
            run.destination = *destination;
            d->host.Outputs().Deliver(run, action);
        }
    } catch (...) {
        // Any exception is held so that EndPass and RptTerminate always run; it is rethrown only
        // after both.
        failure = std::current_exception();
    }
    d->EndPass();
    // The provider may close or release this engine here: nothing of it is touched after.
    provider->RptTerminate();
    if (failure)
        std::rethrow_exception(failure);
}

bool ReportEngine::PrepareOutput(int action)
{
    d->RequireOpen();
    // A preparation that ends the run (nullopt) leaves nothing behind for the next Output.
    d->prepared.reset();
    const std::optional<QString> destination = d->host.Outputs().Prepare(d->Run(), action);
    if (destination)
        d->prepared.emplace(action, *destination);
    return destination.has_value();
}

bool ReportEngine::StopRequested()
{
    // Polls the host only during a pass and until the first stop; after that it stays true for the
    // pass. Before a document exists it reports 0 pages.
    if (d->inPass && !d->stopped)
        d->stopped = d->host.ProgressCancelled(d->document ? d->document->PageCount() : 0);
    return d->stopped;
}

bool ReportEngine::ResetPage()
{
    d->RequirePass();
    d->paginator->ResetPage();
    // Always returns false: a page begun here is never full.
    return false;
}

bool ReportEngine::AppendCacheRow(const QString &band, const QString &columns,
                                  const QString &values)
{
    d->RequirePass();
    const LineSpec *spec = d->script->Line(band);
    // Only a line of type Band can take rows; header and footer keys are rejected like unknown
    // ones.
    if (!spec || spec->type != LineType::Band)
        throw Error(QStringLiteral("Η ζώνη «%1» δεν υπάρχει στο σενάριο της εκτύπωσης «%2».")
                        .arg(band, d->title));
    // The row goes into the cache first; the paginator gets the new row count as the row's
    // position.
    const CacheRow row = d->cache->Append(spec->key, columns, values);
    return d->paginator->Append(d->cache->RowCount(), *spec, row);
}

void ReportEngine::NewPage()
{
    d->RequirePass();
    d->paginator->NewPage();
}

void ReportEngine::SetEndOfData(bool endOfData)
{
    d->RequirePass();
    // Once true, a later false does not clear it; RunPass clears it at the start of each pass.
    d->endOfData = d->endOfData || endOfData;
}

void ReportEngine::SetSilentPrint(bool silent)
{
    d->silent = silent;
}

void ReportEngine::CloseReport()
{
    // Inside a pass the close waits for EndPass, so the pass objects in use are not destroyed
    // under it.
    if (d->inPass) {
        d->closeRequested = true;
        return;
    }
    d->Close();
}

void ReportEngine::SetPageLayout(std::unique_ptr<PageLayout> layout)
{
    // Kept across Close and reused by every later pass.
    d->testLayout = std::move(layout);
}

} // namespace report
