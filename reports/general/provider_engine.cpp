/*
 * Puts report::ReportEngine behind the ProviderEngine interface that the general provider drives.
 * Most calls go straight through. The header-line calls skip a line key the engine's line list
 * lacks, and opening a report applies the silent-print choice fixed at creation again.
 * MakeProviderEngine hands the adapter out as an owned pointer.
 */
#include "reports/general/provider_engine.h"

#include "platform/report/report_engine.h"

namespace reports {

namespace {

class EngineAdapter : public ProviderEngine {
public:
    EngineAdapter(report::ReportHost &host, bool silentPrint)
        : engine_(host), silentPrint_(silentPrint)
    {
    }

    bool OpenReport(report::ReportProvider &provider, const QString &title, const QString &script,
                    const QString &commonScript, const QString &cacheName,
                    const QString &dataFolder, int userId) override
    {
        if (!engine_.OpenReport(provider, title, script, commonScript, cacheName, dataFolder,
                                userId))
            return false;
        // Opening a report forgets the last run's way of printing.
        engine_.SetSilentPrint(silentPrint_);
        return true;
    }
    void EditPrintDetails() override { engine_.EditPrintDetails(); }
    void EditPrintParameters() override { engine_.EditPrintParameters(); }
    bool OpenCache() override { return engine_.OpenCache(); }

    void SetColumnValue(const QString &line, int column, const QString &text) override
    {
        // Looked up first, so an unknown line is passed over rather than fetched.
        if (engine_.Lines().Contains(line))
            engine_.Lines().Item(line).SetColumnValue(column, text);
    }
    void SetVisible(const QString &line, bool visible) override
    {
        if (engine_.Lines().Contains(line))
            engine_.Lines().Item(line).SetVisible(visible);
    }
    void CommitHeaderLines() override { engine_.CommitHeaderLines(); }

    // Replaces the interface's default of true with the engine's own answer.
    bool PrepareOutput(int action) override { return engine_.PrepareOutput(action); }
    void Output(int action) override { engine_.Output(action); }

    bool StopRequested() override { return engine_.StopRequested(); }
    bool ResetPage() override { return engine_.ResetPage(); }
    bool AppendCacheRow(const QString &band, const QString &columns, const QString &values) override
    {
        return engine_.AppendCacheRow(band, columns, values);
    }
    void NewPage() override { engine_.NewPage(); }
    void SetEndOfData(bool endOfData) override { engine_.SetEndOfData(endOfData); }
    void CloseReport() override { engine_.CloseReport(); }

private:
    report::ReportEngine engine_;
    // Kept so that every OpenReport can apply it again.
    bool silentPrint_;
};

} // namespace

std::unique_ptr<ProviderEngine> MakeProviderEngine(report::ReportHost &host, bool silentPrint)
{
    return std::make_unique<EngineAdapter>(host, silentPrint);
}

} // namespace reports
