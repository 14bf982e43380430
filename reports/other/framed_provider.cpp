/*
 * Runs a special report from start to end for its subclass. Main closes any earlier run, makes a
 * fresh engine and loads the report's script with the common one. It then handles set-up actions,
 * opens the rows, builds the DocumentContext that page builders write into, opens the cache and
 * produces the output. Every failure path goes through RptTerminate, which frees the rows and
 * closes the engine. The subclass hooks ResetRun, HasPageHeaders, PeriodText and BeforeOutput
 * shape the run.
 */
#include "reports/other/framed_provider.h"

#include "platform/report/pages.h"
#include "platform/report/report_host.h"
#include "reports/other/provider_frame.h"
#include "shell/context/working_context.h"

namespace reports {

FramedProvider::FramedProvider(shell::WorkingContext &context, report::ReportHost &host,
                               QString dataDir, QString prefix, int filterSlots)
    : context_(context), host_(host), dataDir_(std::move(dataDir)), prefix_(std::move(prefix)),
      filterSlots_(filterSlots)
{
}

FramedProvider::~FramedProvider()
{
    // The engine calls back into the provider: it ends while the provider is whole.
    if (mEngine)
        mEngine->CloseReport();
}

void FramedProvider::SetPageLayout(std::unique_ptr<report::PageLayout> layout)
{
    // Kept until the next Main, which moves it into that run's engine; later runs use the real
    // layout again.
    testLayout_ = std::move(layout);
}

RunOutcome FramedProvider::Main(int pScriptCode, const QString &pScriptTitle,
                                const RowSelection &pSql, int pAction,
                                const ReportFilters &pFilterArray, bool silentPrint)
{
    // Closes the earlier run's rows and engine before mEngine is replaced.
    RptTerminate();
    mScriptTitle = pScriptTitle;
    mFilterArray = CopyFilterSlots(pFilterArray, filterSlots_);
    ResetRun();
    mEngine = std::make_unique<report::ReportEngine>(host_);
    if (testLayout_)
        mEngine->SetPageLayout(std::move(testLayout_));
    const auto fail = [&](const QString &reason) {
        host_.Message(report::MessageKind::Error, pScriptTitle, RunFailureText(reason));
        RptTerminate();
        return RunOutcome::Failed;
    };
    // Another workstation's hold is told once, as such, and ends the run.
    const auto held = [&](const std::exception &error) {
        // False when the host does not report the error as a hold elsewhere; true means the run
        // has been ended here.
        if (!host_.ToldHeldElsewhere(pScriptTitle, error))
            return false;
        RptTerminate();
        return true;
    };

    QString script;
    QString common;
    try {
        // A report::Error from either script ends the run through fail, with the error's text.
        script = report::ReportScriptText(pScriptCode, dataDir_);
        common = report::ReportScriptText(kCommonScriptCode, dataDir_);
    } catch (const report::Error &error) {
        return fail(error.text());
    }
    if (!mEngine->OpenReport(*this, pScriptTitle, script, common,
                             ProviderCacheName(prefix_, pScriptCode), context_.DbFolder,
                             context_.CurrentUserId, Emblem())) {
        RptTerminate();
        return RunOutcome::Failed;
    }
    // When a set-up action handles pAction, the run ends as Done without opening rows; action 1
    // also closes the engine.
    if (RunSetupAction(*mEngine, pAction)) {
        if (pAction == 1)
            RptTerminate();
        return RunOutcome::Done;
    }

    if (!OpenReportData(context_.AppDatabase, host_, mScriptTitle, pSql, mRst)) {
        RptTerminate();
        return RunOutcome::NoRows;
    }
    // Built after the rows open, so its mRst points at this run's recordset.
    document_ = RunDocument(*mRst, mFilterArray, *mEngine, context_);
    if (!mEngine->OpenCache())
        return fail(QStringLiteral("Ο προσωρινός πίνακας της εκτύπωσης δεν δημιουργήθηκε."));
    return GuardedRun(
        [&] {
            FillHeaders();
            if (!BeforeOutput()) {
                RptTerminate();
                return RunOutcome::NoRows;
            }
            mEngine->SetSilentPrint(silentPrint);
            mEngine->Output(pAction);
            return RunOutcome::Done;
        },
        fail, held);
}

void FramedProvider::FillHeaders()
{
    if (HasPageHeaders())
        FillPageHeaders(*mEngine, context_.AppDatabase, context_.CurrentCompanyId, mScriptTitle,
                        PeriodText(), AllCompanyLines(), AllCompanyLines());
    else
        mEngine->CommitHeaderLines();
}

void FramedProvider::RptRestart()
{
    ResetRun();
    // Without rows there is nothing to rewind and no headers to fill.
    if (!mRst)
        return;
    FillHeaders();
    mRst->MoveFirst();
}

void FramedProvider::RptTerminate()
{
    mRst.reset();
    // Clears the document's pointer to the freed recordset so later lines cannot reach it.
    document_.mRst = nullptr;
    if (mEngine)
        mEngine->CloseReport();
}

bool FramedProvider::BeginPage()
{
    // Uses the same -1/0 encoding as AppendDocumentLine, so PageFull reads both alike.
    document_.mPageFull = mEngine->ResetPage() ? -1 : 0;
    return PageFull();
}

void FramedProvider::Append(const QString &key, const std::vector<DocumentCell> &cells)
{
    AppendDocumentLine(document_, key, cells);
}

void FramedProvider::AppendTexts(const QString &key, const QStringList &columns,
                                 const QStringList &texts)
{
    reports::AppendTexts(document_, key, columns, texts);
}

ReportFilters FiltersOfVariants(const std::array<QVariant, 11> &params)
{
    ReportFilters filters = EmptyFilters();
    // Each variant replaces the slot of the same index.
    for (std::size_t i = 0; i < params.size(); ++i)
        filters[i] = db::Value::fromVariant(params[i]);
    return filters;
}

} // namespace reports
